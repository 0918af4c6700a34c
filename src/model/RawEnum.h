#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string_view>

// The one raw-text conversion shared by every stored enumeration: a case's raw
// value is its name, cases are numbered from 0 in declaration order, and a text
// that names no case gives no value. Each enumeration specialises EnumNames.
template <typename E>
struct EnumNames;

template <typename E>
constexpr auto enumCount()
{
    return EnumNames<E>::names.size();
}

template <typename E>
QString rawValue(E value)
{
    const auto index = static_cast<std::size_t>(value);
    const auto &names = EnumNames<E>::names;
    if (index >= names.size())
        return QString();
    return QString::fromLatin1(names[index].data(), qsizetype(names[index].size()));
}

template <typename E>
std::optional<E> fromRawValue(const QString &raw)
{
    const auto &names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (raw == QLatin1String(names[i].data(), qsizetype(names[i].size())))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

// The case for a raw text, or `fallback` when the text is absent or names no case.
template <typename E>
E fromRawValue(const std::optional<QString> &raw, E fallback)
{
    if (!raw)
        return fallback;
    return fromRawValue<E>(*raw).value_or(fallback);
}

template <typename E>
constexpr auto allCases()
{
    std::array<E, EnumNames<E>::names.size()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i] = static_cast<E>(i);
    return cases;
}
