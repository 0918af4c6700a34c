#pragma once

#include <QAnyStringView>
#include <QString>
#include <QUuid>

// A note's stored key held in 16 bytes when it is a UUID in the store's own text (upper
// case, no braces), else as the text itself: every such key names a note of its own.
struct NoteKey {
    QUuid uuid;
    QString text; // null for a UUID key

    static NoteKey of(QAnyStringView key);
    // Whether `key` is this key's text: NoteKey::of(key) == *this, without reading it.
    bool isText(QAnyStringView key) const;
    QString toString() const;
    bool operator==(const NoteKey &other) const = default;
};

size_t qHash(const NoteKey &key, size_t seed = 0) noexcept;
