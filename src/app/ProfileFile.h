#pragma once

#include "platform/FileResult.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A private-profile settings file: "[Section]" lines followed by "Key=Value" lines.
// Reads and writes single keys with the results of the classic profile functions:
// an absent key gives the default, section and key names match without regard to case,
// the first of duplicate sections or keys wins, and every other line of the file
// (comments, unknown keys, garbage) survives a write untouched. Texts are UTF-8.
// A missing or unreadable file reads as a file in which every key is absent.
class ProfileFile
{
public:
    explicit ProfileFile(std::filesystem::path path);

    const std::filesystem::path &Path() const { return m_path; }

    // A signed decimal integer: leading blanks, an optional sign, digits; text after
    // the digits is ignored and a value without digits reads as 0. An absent key or an
    // empty value gives the default.
    int ReadInt(std::string_view section, std::string_view key, int defaultValue) const;

    // The value cut to bufferSize - 1 bytes (never inside a UTF-8 character), as a
    // buffer of that size would hold it. Surrounding blanks and one pair of enclosing
    // quotes are removed.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue, std::size_t bufferSize) const;
    // A path, read as ReadString reads a text, except that one the buffer would cut
    // reads as empty (and the log says so): a cut path names another file.
    std::string ReadPath(std::string_view section, std::string_view key,
                         std::size_t bufferSize) const;

    // Replaces the key's value, or appends the key to its section, or appends the
    // section. The file is created by the first write and always replaced atomically;
    // writes from several threads take turns; a failure leaves the old file as it was
    // (also when the old file cannot be read, so
    // that it is never replaced by a file holding just this key). A value is cut at
    // its first line break, which would otherwise start a line of its own.
    // A failure is reported to the log with its reason.
    FileResult WriteString(std::string_view section, std::string_view key, std::string_view value);
    FileResult WriteInt(std::string_view section, std::string_view key, int value);

    // Brings the file to a state that a change of several files prepared (the archive's
    // journal), taking turns with WriteString so that no key written meanwhile is lost.
    // `decide` sees what the file holds now (nothing: no file) and chooses to keep it,
    // to put the whole file `prepared` (written beside it) in its place, or to write what
    // `rewrite` makes of the present content.
    enum class Settle { Keep, Replace, Rewrite };
    FileResult SettleWith(const std::filesystem::path &prepared,
                          const std::function<Settle(const std::optional<std::string> &)> &decide,
                          const std::function<std::string(std::string_view)> &rewrite);

    // The same rules on file contents held in memory: the (unquoted, trimmed) value of
    // a key, and the contents after a write.
    static bool Lookup(std::string_view content, std::string_view section, std::string_view key,
                       std::string &value);
    static std::string Rewrite(std::string_view content, std::string_view section,
                               std::string_view key, std::string_view value);
    // The integer reading of a value text, as ReadInt does it.
    static int ParseInt(std::string_view value);

private:
    std::filesystem::path m_path;
};
