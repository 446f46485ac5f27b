/*
 * Derives the program's file paths from the working folder, and resolves, checks, creates and
 * opens names below it. WorkFile is the one resolver behind MakeWorkSubfolder and OpenWorkFile, so
 * every name they take gets the same separator and "Data" handling.
 */
#include "app/WorkPaths.h"

#include <algorithm>
#include <cctype>
#include <system_error>

WorkPaths Paths;

WorkPaths MakeWorkPaths(const std::filesystem::path &workFolder)
{
    WorkPaths paths;
    paths.WorkFolder = workFolder;
    paths.WorkFolderA = workFolder.string();
    // A trailing separator goes, unless it is the root itself.
    if (paths.WorkFolderA.size() > 1 && paths.WorkFolderA.back() == '/')
        paths.WorkFolderA.pop_back();
    paths.SettingsPath = workFolder / "Stridon2.INI";
    paths.FetchLogPath = workFolder / "Stridon2.LOG";
    return paths;
}

std::string ToLowBytes(std::u16string_view text)
{
    constexpr std::size_t limit = 512;
    std::string out;
    // Stops at whichever comes first: the end of the view, 512 units or a zero unit, so u"AB\0C"
    // gives "AB".
    for (std::size_t i = 0; i < text.size() && i < limit && text[i] != 0; ++i)
        out.push_back(static_cast<char>(text[i] & 0xFF));
    return out;
}

std::filesystem::path WorkFile(const std::filesystem::path &workFolder, std::string_view name)
{
    std::string relative(name);
    // Backslashes become slashes first, so "data\x.bin" and "data/x.bin" split at the same place
    // below.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const auto slash = relative.find('/');
    // Only a first component of exactly four characters is compared: "DATA/x" and "data" become
    // "Data/x" and "Data", while "database/x" keeps its name.
    if (slash == 4 || (slash == std::string::npos && relative.size() == 4)) {
        std::string first = relative.substr(0, 4);
        std::transform(first.begin(), first.end(), first.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (first == "data")
            relative.replace(0, 4, "Data");
    }
    return workFolder / relative;
}

bool IsAmongProgramFiles(const std::filesystem::path &workFolder, const std::filesystem::path &file)
{
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(workFolder, ec);
    if (ec)
        return false;
    const std::filesystem::path place = std::filesystem::weakly_canonical(file.parent_path(), ec);
    if (ec)
        return false;
    if (place == folder && file.filename().string().starts_with("Stridon2."))
        return true;
    for (const char *kept : {"Data", "Stridon2"}) {
        const std::filesystem::path below = place.lexically_relative(folder / kept);
        // lexically_relative gives "." for the kept folder itself, a path starting with ".."
        // outside it, and empty when the paths cannot be related, so only the first case and paths
        // below it count.
        if (!below.empty() && *below.begin() != "..")
            return true;
    }
    return false;
}

bool MakeWorkSubfolder(const std::filesystem::path &workFolder, std::string_view name)
{
    std::error_code ec;
    const auto folder = WorkFile(workFolder, name);
    // The error is not looked at; the directory check decides, so an already existing folder also
    // gives true.
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

FilePtr OpenWorkFile(const std::filesystem::path &workFolder, std::string_view name, bool write)
{
    const auto path = WorkFile(workFolder, name);
    return FilePtr(std::fopen(path.c_str(), write ? "wb" : "rb"));
}
