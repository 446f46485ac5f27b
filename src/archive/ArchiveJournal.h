#pragma once

#include "archive/TakenRecord.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The counters a change of the archive leaves in the settings file.
struct JournalCounters {
    int TotalSteps = 0;
    int TotalPeriod = 0;
    struct MissionCounters {
        int Status = 0; // the counters are written only while the mission runs
        int CurSteps = 0;
        int CurPeriodM = 0;
        bool operator==(const MissionCounters &) const = default;
    } Missions[2];
    bool operator==(const JournalCounters &) const = default;
};

// What one change of the archive (a collection, a delete on the report page, a reset
// of the totals) is about to do, written and flushed before the first month file is
// replaced. While it exists, the change may be half done; recovery finishes it.
//
// The file "Stridon2.journal" in the working folder is text, one item a line:
//   Stridon2 journal 1
//   change collection|delete|reset
//   month <yyyy> <mm> <sha256>          the month file's content after the change; the
//                                       new file waits beside it, "Data/.PasuYYYYMM.BIN.new"
//   settings <sha256|none> <sha256>     the settings file before and after; the new one
//                                       waits as ".Stridon2.INI.new"
//   counters <TotalSteps> <TotalPeriod> <A_Status> <A_CurSteps> <A_CurPeriodM>
//            <B_Status> <B_CurSteps> <B_CurPeriodM>   (on one line)
//   taken <sha256>                      the record of taken sources after the change; the
//                                       new one waits as ".Stridon2.taken.new"
//   source <kind> <size> <sha256> <name>   what the collection takes, one line each
//   held <hexadecimal bytes>            the source's bytes, right after its source line:
//                                       the device holds them until it lets go, so that
//                                       recovery can keep them (TakenContents)
//   end <sha256 of every byte before this line>
// A journal without its end line, or whose end does not match, was cut short while it
// was written: nothing of its change has reached the archive, and it is dropped.
struct ArchiveJournal {
    enum class Change { Collection, Delete, Reset };
    struct Month {
        int Year = 0;
        int MonthNumber = 0;
        std::string Hash;
        bool operator==(const Month &) const = default;
    };

    Change What = Change::Collection;
    std::vector<Month> Months;
    std::string SettingsBefore; // empty: there was no settings file
    std::string SettingsAfter;  // empty: the settings file is not changed
    std::optional<JournalCounters> Counters;
    std::string TakenAfter; // empty: the record is not changed
    std::vector<TakenSource> Sources;
    // The bytes of each source, in the order of Sources; a journal written before they
    // were carried has none.
    std::vector<std::string> Held;

    std::string Serialize() const;
    // Empty when the text is not a whole journal.
    static std::optional<ArchiveJournal> Parse(std::string_view text);

    bool operator==(const ArchiveJournal &) const = default;
};
