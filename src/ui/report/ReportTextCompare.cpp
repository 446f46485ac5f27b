#include "ui/report/ReportTextCompare.h"

#include <QDateTime>
#include <QLocale>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace
{

// Latin-1 form; any character outside it becomes a byte no number parser accepts.
std::string Narrow(const QString &text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text)
        out.push_back(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\x01');
    return out;
}

std::size_t SkipSpace(const std::string &s)
{
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    return i;
}

// The text without the white space at its end: the report pads its number columns
// ("%d   "), and a number is a number however it is padded.
std::string WithoutTrailingSpace(std::string s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    return s;
}

// An unsigned base-16 integer with optional leading white space, an optional sign and
// an optional "0x", as the C conversion reads it; nothing but white space may follow
// the digits.
std::optional<std::uint64_t> ParseHex(const std::string &padded)
{
    const std::string s = WithoutTrailingSpace(padded);
    std::size_t i = SkipSpace(s);
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (s.size() - i > 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2])))
        i += 2;
    std::uint64_t value = 0;
    const char *first = s.data() + i;
    const char *last = s.data() + s.size();
    auto [end, ec] = std::from_chars(first, last, value, 16);
    if (end == first || end != last)
        return std::nullopt;
    if (ec == std::errc::result_out_of_range)
        value = UINT64_MAX;
    return negative ? std::uint64_t(0) - value : value;
}

// A decimal number followed by nothing or by one "%", then by nothing but white space.
std::optional<double> ParseNumber(const std::string &padded)
{
    const std::string s = WithoutTrailingSpace(padded);
    std::size_t i = SkipSpace(s);
    if (i < s.size() && s[i] == '+')
        ++i;
    double value = 0;
    const char *first = s.data() + i;
    const char *last = s.data() + s.size();
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (end == first || ec == std::errc::invalid_argument)
        return std::nullopt;
    if (end != last && !(end + 1 == last && *end == '%'))
        return std::nullopt;
    return value;
}

std::optional<QDateTime> ParseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QLocale locale;
    for (auto format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        QDateTime moment = locale.toDateTime(t, format);
        if (moment.isValid())
            return moment;
        const QDate date = locale.toDate(t, format);
        if (date.isValid())
            return QDateTime(date, QTime(0, 0));
    }
    return std::nullopt;
}

template <typename T> int Order(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

ReportSortKey MakeReportSortKey(const QString &text)
{
    ReportSortKey key;
    key.Text = text;
    if (!text.isEmpty()) {
        const std::string narrow = Narrow(text);
        key.Hex = ParseHex(narrow);
        key.Number = ParseNumber(narrow);
    }
    if (!key.Hex && !key.Number)
        key.Moment = ParseDateTime(text);
    return key;
}

int CompareReportSortKeys(const ReportSortKey &a, const ReportSortKey &b)
{
    if (a.Hex && b.Hex)
        return Order(*a.Hex, *b.Hex);
    if (a.Number && b.Number)
        return Order(*a.Number, *b.Number);
    // A text that is a number is no date; parse it as one only when the other side
    // needs the comparison.
    const auto da =
        a.Moment ? a.Moment : (a.Hex || a.Number ? ParseDateTime(a.Text) : std::nullopt);
    const auto db =
        da ? (b.Moment ? b.Moment : (b.Hex || b.Number ? ParseDateTime(b.Text) : std::nullopt))
           : std::nullopt;
    if (da && db)
        return Order(*da, *db);
    return a.Text.compare(b.Text, Qt::CaseSensitive);
}

int CompareReportTexts(const QString &a, const QString &b)
{
    return CompareReportSortKeys(MakeReportSortKey(a), MakeReportSortKey(b));
}
