/*
 * Reads strict CSV into a table. ParseCsvStrictly refuses empty text, then ParseRecords walks the
 * text once with a byte index, splitting fields and records, and finally every record is checked
 * to hold as many fields as the first. A failure returns false or nullopt and, when the caller
 * passed an error string, a reason with the byte offset.
 */
#include "support/CsvParser.h"

namespace
{

// Writes "reason at byte N" only when the caller asked for it, and always returns false so callers
// can return it directly.
bool Fail(std::string *error, std::string reason, std::size_t at)
{
    if (error)
        *error = reason + " at byte " + std::to_string(at);
    return false;
}

bool ParseRecords(std::string_view text, CsvTable &table, std::string *error)
{
    std::size_t at = 0;
    std::vector<std::string> record;
    std::string field;
    while (true) {
        // Each round of the loop reads one field, then decides from the byte after it whether the
        // record goes on, ends, or the text is bad.
        field.clear();
        if (at < text.size() && text[at] == '"') {
            ++at;
            while (true) {
                if (at >= text.size())
                    return Fail(error, "unclosed quoted field", at);
                if (text[at] == '"') {
                    // A doubled quote inside quotes stands for one quote: "a""b" yields a"b.
                    if (at + 1 < text.size() && text[at + 1] == '"') {
                        field += '"';
                        at += 2;
                        continue;
                    }
                    // A closing quote must be followed by a comma, CR LF or the end; anything else
                    // fails the CR LF check below.
                    ++at;
                    break;
                }
                field += text[at++];
            }
        } else {
            // An unquoted field stops at a comma or at any CR or LF, and a lone CR or LF then
            // fails the CR LF check.
            while (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
                if (text[at] == '"')
                    return Fail(error, "quote inside an unquoted field", at);
                field += text[at++];
            }
        }
        record.push_back(field);
        // The text may end without CR LF. After a trailing comma, as in "a,", the next round reads
        // an empty field, giving the record two fields.
        if (at >= text.size()) {
            table.Records.push_back(record);
            return true;
        }
        if (text[at] == ',') {
            ++at;
            continue;
        }
        if (text.substr(at, 2) != "\r\n")
            return Fail(error, "a record must end with CR LF", at);
        at += 2;
        table.Records.push_back(record);
        record.clear();
        // Text that ends right after CR LF ends there, so "a\r\n" is one record with no empty
        // record after it.
        if (at == text.size())
            return true;
    }
}

} // namespace

std::optional<CsvTable> ParseCsvStrictly(std::string_view text, std::string *error)
{
    CsvTable table;
    if (text.empty()) {
        if (error)
            *error = "no record";
        return std::nullopt;
    }
    if (!ParseRecords(text, table, error))
        return std::nullopt;
    // front() is safe here because every true return from ParseRecords pushes a record first.
    const std::size_t fields = table.Records.front().size();
    for (std::size_t i = 0; i < table.Records.size(); ++i) {
        if (table.Records[i].size() != fields) {
            if (error)
                *error = "record " + std::to_string(i + 1) + " has " +
                         std::to_string(table.Records[i].size()) + " fields, the first has " +
                         std::to_string(fields);
            return std::nullopt;
        }
    }
    return table;
}
