/*
 * Splits mountinfo text into lines and blank-separated fields, finds the lone "-" that ends the
 * optional fields, and builds a MountEntry from the fixed fields around it, undoing octal escapes
 * in the paths and the source.
 */
#include "platform/MountInfo.h"

#include <charconv>

namespace
{

std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t pos = 0;
    // Runs of blanks and tabs count as one separator and no empty field is produced: "  a\tb "
    // gives "a" and "b".
    while (pos < line.size()) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
        size_t end = pos;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        if (end > pos)
            fields.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return fields;
}

bool ParseDevice(std::string_view text, unsigned &major, unsigned &minor)
{
    size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return false;
    auto first = std::from_chars(text.data(), text.data() + colon, major);
    auto second = std::from_chars(text.data() + colon + 1, text.data() + text.size(), minor);
    // Both numbers must fill their parts wholly: "8:17" gives 8 and 17, while "8:", ":1" and
    // "8:1x" fail.
    return first.ec == std::errc() && first.ptr == text.data() + colon &&
           second.ec == std::errc() && second.ptr == text.data() + text.size();
}

} // namespace

std::string UnescapeMountPath(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Needs three characters after the backslash; a value of 0 or above 255, such as \400, is
        // not a byte and stays as written.
        if (text[i] == '\\' && i + 3 < text.size()) {
            int value = 0;
            bool octal = true;
            for (size_t k = 1; k <= 3; ++k) {
                char c = text[i + k];
                if (c < '0' || c > '7') {
                    octal = false;
                    break;
                }
                value = value * 8 + (c - '0');
            }
            if (octal && value > 0 && value < 256) {
                out.push_back(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::vector<MountEntry> ParseMountInfo(std::string_view text)
{
    std::vector<MountEntry> entries;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        // id parent major:minor root mount-point options [optional...] - type source super
        auto fields = SplitFields(line);
        size_t dash = 0;
        // The search starts at field 6 because fields 0 to 5 are fixed, so a dash index of 0 means
        // none was found; an empty line has no fields and is skipped this way.
        for (size_t i = 6; i < fields.size(); ++i) {
            if (fields[i] == "-") {
                dash = i;
                break;
            }
        }
        // Type and source must follow the dash: "22 1 8:1 / /media/usb rw - vfat /dev/sdb1 rw" has
        // its dash at 6, type vfat, source /dev/sdb1.
        if (dash == 0 || dash + 2 >= fields.size())
            continue;
        MountEntry entry;
        if (!ParseDevice(fields[2], entry.Major, entry.Minor))
            continue;
        entry.Root = UnescapeMountPath(fields[3]);
        entry.MountPoint = UnescapeMountPath(fields[4]);
        entry.FsType = std::string(fields[dash + 1]);
        entry.Source = UnescapeMountPath(fields[dash + 2]);
        entries.push_back(std::move(entry));
    }
    return entries;
}
