#pragma once

#include <QAnyStringView>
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

protected:
    ~RowFields() = default;
};
