#pragma once

#include <QString>

// Orders two cell texts of the report list for sorting: both base-16 integers compare
// as numbers, then both decimal numbers (optionally followed by one "%"), then both
// dates and times as the user's locale writes them, else code unit by code unit.
// Negative when a sorts before b, 0 when equal, positive after.
int CompareReportTexts(const QString &a, const QString &b);
