#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

// Orders two cell texts of the report list for sorting: both base-16 integers compare
// as numbers, then both decimal numbers (optionally followed by one "%"), white space
// before and after allowed, then both dates and times as the user's locale writes them,
// else code unit by code unit.
// Negative when a sorts before b, 0 when equal, positive after.
int CompareReportTexts(const QString &a, const QString &b);

// A text with what it parses as, read once so that sorting many rows parses every text
// once instead of at every comparison.
struct ReportSortKey {
    QString Text;
    std::optional<std::uint64_t> Hex;
    std::optional<double> Number;
    std::optional<QDateTime> Moment;
};

ReportSortKey MakeReportSortKey(const QString &text);
int CompareReportSortKeys(const ReportSortKey &a, const ReportSortKey &b);
