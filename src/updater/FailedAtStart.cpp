/*
 * Polls waitpid without blocking until the started child ends or the settle time runs out, and
 * turns a failed ending into text.
 */
#include "updater/FailedAtStart.h"

#include <cerrno>
#include <thread>

#include <sys/wait.h>

std::string FailedAtStart(int pid, std::chrono::milliseconds settleTime)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + settleTime;
    for (;;) {
        int status = 0;
        // With WNOHANG, 0 means still running; a match collects the child.
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            if (WIFSIGNALED(status))
                return "signal " + std::to_string(WTERMSIG(status));
            if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
                return "exit status " + std::to_string(WEXITSTATUS(status));
            return {};
        }
        // Not a child of this process: nothing here can see it fail.
        if (ended < 0 && errno != EINTR)
            return {};
        if (steady_clock::now() >= deadline)
            return {};
        // With a 3000 ms settle time this makes about 150 checks.
        std::this_thread::sleep_for(milliseconds(20));
    }
}
