/*
 * Builds RFC 4180 text in a single growing string. Both AddRow forms pass each field to AddField,
 * which writes the separator and any quoting, and then EndRow closes the record and counts it.
 */
#include "archive/CsvWriter.h"

#include <charconv>

void CsvWriter::AddRow(std::initializer_list<std::string_view> fields)
{
    bool first = true;
    for (std::string_view field : fields) {
        AddField(field, first);
        first = false;
    }
    EndRow();
}

void CsvWriter::AddRow(const std::vector<std::string> &fields)
{
    bool first = true;
    for (const std::string &field : fields) {
        AddField(field, first);
        first = false;
    }
    EndRow();
}

void CsvWriter::AddField(std::string_view field, bool first)
{
    if (!first)
        m_text += ',';
    // A field without a comma, quote, CR or LF is copied as it is. Any other field is quoted with
    // its quotes doubled, so say "hi" becomes "say ""hi""".
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        m_text += field;
        return;
    }
    m_text += '"';
    for (char c : field) {
        if (c == '"')
            m_text += '"';
        m_text += c;
    }
    m_text += '"';
}

void CsvWriter::EndRow()
{
    m_text += "\r\n";
    ++m_rows;
}

std::string CsvWriter::Number(double value, int decimals)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // When the text does not fit the 64-byte buffer, such as a very large value in fixed notation,
    // the result is 0.
    if (result.ec != std::errc())
        return "0";
    return std::string(buffer, result.ptr);
}
