#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A strict reader of RFC 4180 text, independent of the program's writer: records end
// with CR LF (the last one may end without), fields are separated by commas, a quoted
// field may hold commas, CR, LF and doubled quotes, an unquoted field holds none of
// them, and every record has as many fields as the first. Anything else is refused,
// with the reason in `error`.
struct CsvTable {
    std::vector<std::vector<std::string>> Records;
};

std::optional<CsvTable> ParseCsvStrictly(std::string_view text, std::string *error = nullptr);
