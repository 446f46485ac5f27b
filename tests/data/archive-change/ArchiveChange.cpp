// Changes an archive as the program's pages do, for the test that kills it before each
// of its file steps: archive-change delete|reset|recover <working folder>
//   delete   the report page's delete of days 10 to 20 of January to April 2015
//   reset    the totals page's reset
//   recover  what the program does at start
// STRIDON_STOP_AT_STEP=n kills it (SIGKILL) before its n-th step; STRIDON_STEP_LOG names
// a file that gets a line for each step.
#include "app/ProfileFile.h"
#include "app/WorkPaths.h"
#include "archive/ArchiveTransaction.h"
#include "archive/ClearArchiveRanges.h"
#include "archive/ResetArchive.h"
#include "archive/StepArchive.h"
#include "platform/StepWatch.h"
#include "state/SummaryMissions.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const std::string what = argv[1];
    const std::filesystem::path work = argv[2];
    const char *stop = std::getenv("STRIDON_STOP_AT_STEP");
    const int stopAt = stop ? std::atoi(stop) : -1;
    const char *logPath = std::getenv("STRIDON_STEP_LOG");
    std::FILE *log = logPath ? std::fopen(logPath, "w") : nullptr;
    StepWatch::Install([stopAt, log](int number, std::string_view step) {
        if (log) {
            std::fprintf(log, "%d %.*s\n", number, static_cast<int>(step.size()), step.data());
            std::fflush(log);
        }
        if (number == stopAt)
            std::raise(SIGKILL);
    });

    const StepArchive archive(work);
    ProfileFile settings(MakeWorkPaths(work).SettingsPath);
    SummaryMissions summary;
    if (what == "recover") {
        ArchiveTransaction transaction(archive, settings);
        return RecoverArchive(transaction, summary) ? 0 : 1;
    }
    if (what == "delete") {
        std::vector<ArchiveRange> ranges;
        for (int month = 1; month <= 4; ++month)
            for (int day = 10; day <= 20; ++day)
                ranges.push_back({2015, month, day, 0, 24 * 60 - 1});
        return ClearArchiveRanges(archive, settings, summary, ranges) ? 0 : 1;
    }
    if (what == "reset")
        return ResetArchive(archive, settings, summary) == ArchiveTransaction::Stage::Applied ? 0
                                                                                              : 1;
    return 2;
}
