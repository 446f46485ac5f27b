#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Builds comma-separated text as RFC 4180 lays it down: records end with CR LF, fields
// are separated by commas, and a field that holds a comma, a double quote, CR or LF is
// put in double quotes with its own quotes doubled. Texts are UTF-8 and kept byte for
// byte; numbers are written with a point whatever the user's locale says.
class CsvWriter
{
public:
    void AddRow(std::initializer_list<std::string_view> fields);
    void AddRow(const std::vector<std::string> &fields);

    const std::string &Text() const { return m_text; }
    // Records written, the header row included.
    std::size_t Rows() const { return m_rows; }

    // A number with a fixed count of decimals and a decimal point.
    static std::string Number(double value, int decimals);

private:
    void AddField(std::string_view field, bool first);
    void EndRow();

    std::string m_text;
    std::size_t m_rows = 0;
};
