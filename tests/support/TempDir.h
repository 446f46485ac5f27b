#pragma once

#include <filesystem>
#include <string_view>

// A fresh folder below the system's temporary folder, removed with everything in it
// when the object ends.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &Path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

    // Writes a file below the folder (folders created), returns its path.
    std::filesystem::path Write(std::string_view name, std::string_view bytes) const;
    // The whole content of a file, empty when missing.
    static std::string Read(const std::filesystem::path &path);

private:
    std::filesystem::path m_path;
};
