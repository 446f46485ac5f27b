#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// How long the updater watches the new program after starting it: one that ends with a
// failure within this time cannot run (a library missing, a build for another system),
// and the old program is put back.
inline constexpr std::chrono::milliseconds StartSettleTime{3000};

// The work of the updater that the program starts at exit: replace the program file by
// the downloaded new version and start it.
struct UpdateJob {
    std::filesystem::path workFolder; // where "tmp/" lies; the new program starts here
    std::filesystem::path program;    // the program file to replace
    int parentPid = 0;                // the program's process; waited for while it runs
    std::chrono::milliseconds waitLimit{60000};
    std::chrono::milliseconds settleTime = StartSettleTime;
    // Whether a signature proves the downloaded bytes; without it nothing is installed.
    std::function<bool(std::string_view program, std::string_view signature)> verifySignature;
};

enum class UpdateResult {
    Installed,          // replaced and started
    ParentStillRunning, // the program did not end within the wait limit
    NoProgram,          // no program file named, or it cannot be read
    NoDownload,         // no "tmp/Stridon_Q7_TMP.BIN"
    IncompleteDownload, // it is not a whole program
    BadSignature,       // its signature is missing or does not prove it
    BackupFailed,       // the backup could not be written or flushed; the program is
                        // unchanged (a backup in place stays, a copy of it)
    ReplaceFailed,      // the program could not be replaced; the old one stays
    StartFailed,        // the new program did not start or ended at once with a failure;
                        // the old one was put back and started
};

// The job as the exit hand-over passes it: the program's process id and file in the
// environment, the working folder as the current directory.
UpdateJob UpdateJobFromEnvironment(const std::filesystem::path &workFolder);

// Waits until the program has ended, checks that the download is complete and that its
// signature ("tmp/Stridon_Q7_TMP.BIN.sig") verifies, keeps the
// program as "<program>.bak", moves the new version into place atomically with the
// executable bit and starts it in the working folder; the download and its signature
// are removed once the new program runs. A new program that cannot be started, or ends
// with a failure within the settle time, is replaced by the old one again, which is
// started in its stead. On any failure the old program stays (or is put back) and a line
// saying what went wrong is appended to "tmp/updater.log". A program file that took its
// new bytes but whose folder could not be flushed afterwards holds them all the same: the
// log says so, and the updater goes on from there. A backup whose folder could not be
// flushed stops it before the program is touched; that copy stays, and the log names it.
UpdateResult InstallUpdate(const UpdateJob &job);

// The backup beside the program.
std::filesystem::path BackupPath(const std::filesystem::path &program);
