#pragma once

#include "platform/store/PersistentModel.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

// A piece of copied text with where it came from. Kept in the store's schema
// only: nothing creates, reads or deletes one.
class ClipboardItem : public PersistentModel {
    Q_OBJECT
public:
    enum class Field : int { id, content, contentTypeRaw, copiedAt, sourceBundleID, isPinned };

    static const EntitySchema &entitySchema();

    QUuid id() const;
    QString content() const;
    std::optional<QString> contentTypeRaw() const;
    QDateTime copiedAt() const;
    std::optional<QString> sourceBundleID() const;
    std::optional<bool> isPinned() const;

private:
    ClipboardItem();
};
