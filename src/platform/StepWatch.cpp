/*
 * Numbers every step with an atomic counter and passes each one to an optional watcher that is
 * kept behind a mutex. Install replaces the watcher and restarts the numbering.
 */
#include "platform/StepWatch.h"

#include <atomic>
#include <mutex>

namespace
{

std::atomic<int> steps{0};
std::mutex guard;
StepWatch::Watcher watcher;

} // namespace

void StepWatch::Step(std::string_view what)
{
    const int number = ++steps;
    Watcher current;
    {
        const std::lock_guard lock(guard);
        if (!watcher)
            return;
        // The watcher is copied so it runs outside the lock; it can then call Step or Install
        // without blocking on the non-recursive mutex.
        current = watcher;
    }
    current(number, what);
}

int StepWatch::Count()
{
    return steps;
}

void StepWatch::Install(Watcher w)
{
    const std::lock_guard lock(guard);
    watcher = std::move(w);
    steps = 0;
}

StepWatch::Watcher StepWatch::Installed()
{
    const std::lock_guard lock(guard);
    return watcher;
}
