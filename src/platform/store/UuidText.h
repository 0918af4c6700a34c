#pragma once

#include <QString>
#include <QUuid>

// The one form of a UUID as text wherever one is stored or forms a key:
// 36 characters, upper case, without braces (QUuid::toString is lower case).
inline QString uuidText(const QUuid &uuid) { return uuid.toString(QUuid::WithoutBraces).toUpper(); }
