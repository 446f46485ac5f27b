/*
 * Turns argument bytes into QString and back without losing any. Well-formed UTF-8 characters are
 * decoded one at a time. Each other byte is mapped to 0xDC00 plus that byte. ArgumentBytes
 * reverses this by re-encoding the text between escaped units as UTF-8 and putting each escaped
 * unit back as its raw byte.
 */
#include "ArgumentBytes.h"

namespace
{

// Only bytes 0x80 to 0xFF are ever escaped, because every ASCII byte decodes as itself, so escapes
// fall in U+DC80 to U+DCFF.
constexpr char16_t EscapedByte = 0xDC00;

// The length of the UTF-8 character at the start of `bytes`, or 0 when none begins
// there: the well-formed sequences of RFC 3629 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
std::size_t CharacterLength(std::string_view bytes)
{
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const auto follows = [&](std::size_t i, unsigned char low, unsigned char high) {
        return i < bytes.size() && at(i) >= low && at(i) <= high;
    };
    const unsigned char first = at(0);
    if (first < 0x80)
        return 1;
    if (first >= 0xC2 && first <= 0xDF)
        return follows(1, 0x80, 0xBF) ? 2 : 0;
    if (first >= 0xE0 && first <= 0xEF) {
        // After 0xE0 the second byte must be at least 0xA0, which rules out overlong forms. After
        // 0xED it may be at most 0x9F, which rules out the surrogates U+D800 to U+DFFF.
        const unsigned char low = first == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = first == 0xED ? 0x9F : 0xBF;
        return follows(1, low, high) && follows(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (first >= 0xF0 && first <= 0xF4) {
        // After 0xF0 the second byte must be at least 0x90 (no overlong form). After 0xF4 it may
        // be at most 0x8F (nothing above U+10FFFF).
        const unsigned char low = first == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = first == 0xF4 ? 0x8F : 0xBF;
        return follows(1, low, high) && follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

bool IsEscapedByte(char16_t unit)
{
    return unit >= EscapedByte + 0x80 && unit <= EscapedByte + 0xFF;
}

} // namespace

QStringList ArgumentTexts(int argc, char **argv)
{
    QStringList texts;
    for (int i = 0; i < argc; ++i)
        texts.push_back(ArgumentText(argv[i]));
    return texts;
}

QString ArgumentText(std::string_view bytes)
{
    QString text;
    while (!bytes.empty()) {
        const std::size_t length = CharacterLength(bytes);
        if (length == 0) {
            // For example, a lone Latin-1 0xE9 becomes U+DCE9. A truncated sequence is escaped one
            // byte at a time, and scanning resumes at the next byte.
            text.push_back(QChar(EscapedByte + static_cast<unsigned char>(bytes[0])));
            bytes.remove_prefix(1);
            continue;
        }
        text += QString::fromUtf8(bytes.data(), static_cast<qsizetype>(length));
        bytes.remove_prefix(length);
    }
    return text;
}

std::string ArgumentBytes(const QString &text)
{
    std::string bytes;
    const QStringView units(text);
    qsizetype run = 0; // the start of the text not yet written
    for (qsizetype i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i].unicode();
        // A surrogate pair is one character, whatever its second half looks like.
        if (QChar::isHighSurrogate(unit) && i + 1 < units.size() &&
            QChar::isLowSurrogate(units[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (!IsEscapedByte(unit))
            continue;
        // Worked case: the text "caf" followed by U+DCE9 writes "caf" as UTF-8, then the single
        // byte 0xE9, and run moves past the escape.
        bytes += units.mid(run, i - run).toUtf8().toStdString();
        bytes.push_back(static_cast<char>(unit - EscapedByte));
        run = i + 1;
    }
    bytes += units.mid(run).toUtf8().toStdString();
    return bytes;
}
