#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// The working folder (the current directory at start) and the paths derived from it.
// Every file the program keeps lies below the working folder.
struct WorkPaths {
    std::filesystem::path WorkFolder; // as found at start, never changed
    std::string WorkFolderA;          // 8-bit form, trailing separator trimmed
    std::filesystem::path SettingsPath;
    std::filesystem::path FetchLogPath;
};

// The program-wide paths, fixed once at start.
extern WorkPaths Paths;

// Builds the paths for a working folder. A folder of any length is accepted.
WorkPaths MakeWorkPaths(const std::filesystem::path &workFolder);

// Narrows UTF-16 text by keeping the low byte of each unit, up to the first zero or
// at most 512 units. No code-page conversion: characters above U+00FF lose their
// high byte. Returned by value, so no caller ever sees a reused buffer.
std::string ToLowBytes(std::u16string_view text);

// Resolves a name relative to the working folder. Both separators are accepted, and a
// leading "data" folder (or the name "data" alone) in any case reaches the one archive
// folder "Data".
std::filesystem::path WorkFile(const std::filesystem::path &workFolder, std::string_view name);

// True when `file` lies among the files the program keeps in the working folder: anything
// in the archive folder or among the local copies of day files, and the settings, log,
// lock, journal and record files ("Stridon2.*"). An export written there would take
// their place. The folder of `file` is compared as resolved (links, "..").
bool IsAmongProgramFiles(const std::filesystem::path &workFolder,
                         const std::filesystem::path &file);

// Creates a folder below the working folder; an existing folder is no error.
bool MakeWorkSubfolder(const std::filesystem::path &workFolder, std::string_view name);

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file below the working folder, "wb" when write is true, else "rb".
// Empty when it cannot be opened.
FilePtr OpenWorkFile(const std::filesystem::path &workFolder, std::string_view name, bool write);
