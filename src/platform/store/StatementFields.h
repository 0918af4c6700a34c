#pragma once

// How the store's readers (its contexts and StoreRowReader) read a statement's rows.

#include "platform/store/RowFields.h"
#include "platform/store/SqliteStatement.h"

#include <QByteArray>
#include <QString>

// Rows repeat many texts (colours, raw enumeration values, board names): a
// column keeps its few latest distinct texts so a repeat shares one string
// instead of allocating its own.
struct TextReuse {
    static constexpr int capacity = 4;
    QByteArray bytes[capacity];
    QString text[capacity];
    int used = 0;
    int next = 0;
    int misses = 0;

    QString get(QByteArrayView utf8)
    {
        // A column whose texts keep differing (the note text) is not worth comparing.
        if (misses > 32)
            return QString::fromUtf8(utf8);
        for (int i = 0; i < used; ++i) {
            if (utf8 == QByteArrayView(bytes[i])) {
                if (misses > 0)
                    --misses;
                return text[i];
            }
        }
        ++misses;
        int slot = next;
        if (used < capacity)
            slot = used++;
        else
            next = (next + 1) % capacity;
        bytes[slot] = utf8.toByteArray();
        text[slot] = QString::fromUtf8(utf8);
        return text[slot];
    }
};

// A stored row, read column by column as asked for; column 0 is the key.
class StatementFields final : public RowFields {
public:
    StatementFields(const SqliteStatement &row, TextReuse *reuse) : m_row(row), m_reuse(reuse) {}
    QAnyStringView key() const override
    {
        QByteArrayView utf8;
        m_row.readText(0, &utf8);
        return QUtf8StringView(utf8.data(), utf8.size());
    }
    std::optional<qint64> number(int i) const override
    {
        qint64 value = 0;
        if (!m_row.readInt(i + 1, &value))
            return std::nullopt;
        return value;
    }
    std::optional<QString> text(int i) const override
    {
        QByteArrayView utf8;
        if (!m_row.readText(i + 1, &utf8))
            return std::nullopt;
        return m_reuse[i].get(utf8);
    }
    std::optional<QAnyStringView> textView(int i) const override
    {
        QByteArrayView utf8;
        if (!m_row.readText(i + 1, &utf8))
            return std::nullopt;
        return QUtf8StringView(utf8.data(), utf8.size());
    }

private:
    const SqliteStatement &m_row;
    TextReuse *m_reuse;
};
