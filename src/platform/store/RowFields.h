#pragma once

#include <QAnyStringView>
#include <QList>
#include <QString>

#include <optional>

// One row's fields as ModelContext::visitRows reads them, valid during the visit only.
// `i` counts the fields the visit asked for, from 0.
class RowFields {
public:
    virtual QAnyStringView key() const = 0; // the stored key text
    // No value for NULL. Numbers: integers, flags 0/1, dates in ms UTC.
    virtual std::optional<qint64> number(int i) const = 0;
    virtual std::optional<QString> text(int i) const = 0;
    // The same text where the row holds it, with no string of its own: for a reader that
    // copies it anyway. Valid until the next read of this row.
    virtual std::optional<QAnyStringView> textView(int i) const = 0;

protected:
    ~RowFields() = default;
};

class PersistentModel;

// An object's fields read as the store would hold them: a visit reads the rows a context
// changed this way, and a reader of rows reads one object through the same path.
class ObjectFields final : public RowFields {
public:
    // `fields` must outlive the reader.
    explicit ObjectFields(const QList<int> &fields) : m_fields(fields) {}
    void hold(const PersistentModel *object);
    QAnyStringView key() const override { return m_keyText; }
    std::optional<qint64> number(int i) const override;
    std::optional<QString> text(int i) const override;
    std::optional<QAnyStringView> textView(int i) const override;

private:
    const QList<int> &m_fields;
    const PersistentModel *m_object = nullptr;
    QString m_keyText;
    mutable QString m_viewed; // what textView last gave
};
