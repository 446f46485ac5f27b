#pragma once

#include <string>
#include <string_view>
#include <system_error>

// The outcome of a file operation: success, or the system's reason for the failure and
// a line that says what failed ("rename /home/ann/Data/Pasu202612.BIN: Permission
// denied").
struct FileResult {
    std::error_code Error;
    std::string What; // empty on success

    explicit operator bool() const { return !Error; }

    static FileResult Done() { return {}; }
    // A failure of `step` ("write", "rename" ...) on the file at `path`.
    static FileResult Failed(std::string_view step, const std::string &path, std::error_code error)
    {
        return {error, std::string(step) + " " + path + ": " + error.message()};
    }
};
