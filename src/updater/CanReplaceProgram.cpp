/*
 * Decides whether this user could replace the program, by asking access(2) about the file and its
 * folder.
 */
#include "updater/CanReplaceProgram.h"

#include <unistd.h>

bool UserMayWrite(const std::filesystem::path &path)
{
    return ::access(path.c_str(), W_OK) == 0;
}

bool CanReplaceProgram(const std::filesystem::path &program,
                       const std::function<bool(const std::filesystem::path &)> &mayWrite)
{
    // Relative paths and paths without a file name fail before anything is asked.
    if (!program.is_absolute() || !program.has_filename())
        return false;
    return mayWrite(program) && mayWrite(program.parent_path());
}
