/*
 * Builds the child's environment from this process's environ. Variables named in setEnvironment or
 * unsetEnvironment are dropped, then the new values are appended. Null-terminated argv and envp
 * arrays are made pointing into local strings, which stay alive until posix_spawn has copied them.
 * The program is then spawned in a new session with workFolder as its current directory.
 */
#include "updater/StartDetached.h"

#include <cstring>
#include <spawn.h>
#include <unistd.h>

extern char **environ;

namespace
{

// The name is the text before the first '='; an entry without '=' is taken whole as its name.
std::string VariableName(const char *entry)
{
    const char *equals = std::strchr(entry, '=');
    return equals ? std::string(entry, equals) : std::string(entry);
}

} // namespace

int StartDetached(const std::filesystem::path &program, const std::vector<std::string> &arguments,
                  const std::filesystem::path &workFolder,
                  const std::map<std::string, std::string> &setEnvironment,
                  const std::vector<std::string> &unsetEnvironment)
{
    std::vector<std::string> environment;
    for (char **entry = environ; entry && *entry; ++entry) {
        const std::string name = VariableName(*entry);
        // Dropped here so that a replaced variable appears only once, with the value appended
        // below.
        if (setEnvironment.count(name) > 0)
            continue;
        bool drop = false;
        for (const std::string &unset : unsetEnvironment)
            drop = drop || unset == name;
        if (!drop)
            environment.emplace_back(*entry);
    }
    for (const auto &[name, value] : setEnvironment)
        environment.push_back(name + "=" + value);

    std::vector<std::string> argumentTexts;
    // argv[0] is the program path itself, followed by the caller's arguments.
    argumentTexts.push_back(program.string());
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv, envp;
    for (std::string &text : argumentTexts)
        argv.push_back(text.data());
    // Both arrays end with a null pointer, as posix_spawn requires.
    argv.push_back(nullptr);
    for (std::string &text : environment)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    // If either setup step fails, the spawn is not attempted, but both objects made above are
    // still destroyed below.
    bool ready = posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str()) == 0;
    ready = ready && posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID) == 0;
    pid_t pid = -1;
    // The C library reports a program that cannot be executed as a failure here.
    const bool started = ready && posix_spawn(&pid, program.c_str(), &actions, &attributes,
                                              argv.data(), envp.data()) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return started ? static_cast<int>(pid) : -1;
}
