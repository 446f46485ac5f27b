/*
 * Extracts one entry from a UTF-16 little-endian translation text. FindQuotedEntry counts
 * catalogue quote characters to reach the entry, copies units up to the next quote, and hands the
 * copy to ExpandLineEscapes, which rewrites backslash pairs in place.
 */
#include "app/FindQuotedEntry.h"

bool IsCatalogueQuote(char16_t unit)
{
    switch (unit) {
    case u'\u0022': // "
    case u'\u00AB': // «
    case u'\u00BB': // »
    case u'\u201C': // “
    case u'\u201D': // ”
    case u'\u201E': // „
        return true;
    default:
        return false;
    }
}

namespace
{

char16_t UnitAt(const unsigned char *text, std::size_t unit)
{
    // The lower-addressed byte is the low half, so bytes 0x22 0x00 give a straight quote. The
    // byte-order mark reads as 0xFEFF, which is no quote and is passed over.
    return static_cast<char16_t>(text[2 * unit] | (text[2 * unit + 1] << 8));
}

} // namespace

std::optional<std::u16string> FindQuotedEntry(const unsigned char *text, std::size_t sizeInBytes,
                                              int index)
{
    if (text == nullptr || index < 0)
        return std::nullopt;
    const std::size_t units = sizeInBytes / 2;
    // Index 0 needs one quote passed and index 2 needs five. The scan stops right after that
    // quote, leaving pos on the entry's first unit.
    const std::size_t wanted = 2 * static_cast<std::size_t>(index) + 1;

    std::size_t quotes = 0;
    std::size_t pos = 0;
    while (pos < units && quotes < wanted) {
        if (IsCatalogueQuote(UnitAt(text, pos)))
            ++quotes;
        ++pos;
    }
    if (quotes < wanted)
        return std::nullopt;

    std::u16string entry;
    for (; pos < units && entry.size() < MaxEntryUnits; ++pos) {
        const char16_t unit = UnitAt(text, pos);
        // A zero unit ends the entry as it ends any zero-terminated text.
        if (unit == 0 || IsCatalogueQuote(unit))
            break;
        entry.push_back(unit);
    }
    ExpandLineEscapes(entry, entry.size());
    return entry;
}

void ExpandLineEscapes(std::u16string &text, std::size_t limit)
{
    const std::size_t end = text.size() < limit ? text.size() : limit;
    for (std::size_t i = 0; i + 1 < end; ++i) {
        if (text[i] != u'\\')
            continue;
        if (text[i + 1] == u'n') {
            text[i] = u'\r';
            text[i + 1] = u'\n';
            ++i;
        } else if (text[i + 1] == u't') {
            text[i] = u' ';
            text[i + 1] = u'\t';
            ++i;
        }
    }
}
