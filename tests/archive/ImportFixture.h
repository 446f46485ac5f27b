/*
 * Shared base for the import tests: a temporary folder holding a work folder with the archive and
 * its settings file, a drive folder for day files, and the summary, settings and messages an
 * import works on. Context() hands an import references to these members, plus callbacks that
 * record shown messages and count message pumps. Cell() reads one archive cell back, and BinaryDay
 * builds the bytes of a binary day file.
 */
#pragma once

#include "app/ProfileFile.h"
#include "archive/ImportContext.h"
#include "archive/MonthBuffer.h"
#include "archive/StepArchive.h"
#include "platform/FileIo.h"
#include "state/SettingsValues.h"
#include "state/SummaryMissions.h"
#include "support/ProgramStateGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

// A binary day file with the given counts (minute of the day -> count).
inline std::string BinaryDay(const std::map<int, int> &counts)
{
    // Six 512-byte blocks of four hours each. An hour takes 120 bytes, two per minute big-endian,
    // which leaves 32 bytes of each block unused. Minute 600 (10:00) lands in block 2 as its hour
    // 2: 2*512 + 2*120 = 1264.
    std::string bytes(3072, '\0');
    for (const auto &[minute, count] : counts) {
        const int h = minute / 60, m = minute % 60;
        const std::size_t at = static_cast<std::size_t>(h / 4) * 512 + (h % 4) * 120 + 2 * m;
        bytes[at] = static_cast<char>(count >> 8);
        bytes[at + 1] = static_cast<char>(count & 0xFF);
    }
    return bytes;
}

// A working folder with its archive and settings file, a drive root folder, the
// counters and the messages an import showed.
class ImportFixture : public ::testing::Test
{
protected:
    // dir is declared before work, drive, archive and settingsFile, so it is built before their
    // initializers use it.
    ImportFixture()
        : work(dir / "work"), drive(dir / "drive"), archive(work),
          settingsFile(work / "Stridon2.INI")
    {
        std::filesystem::create_directories(work);
        std::filesystem::create_directories(drive);
    }

    ImportContext Context()
    {
        // A fresh context on each call; a test may replace its PumpMessages afterwards.
        return ImportContext{archive,
                             settingsFile,
                             summary,
                             settings,
                             [this](const std::u16string &text) { messages.push_back(text); },
                             [this] { ++pumps; }};
    }

    std::filesystem::path OnDrive(const std::string &name, const std::string &bytes) const
    {
        return dir.Write("drive/" + name, bytes);
    }

    uint16_t Cell(int year, int month, int day, int minute) const
    {
        MonthBuffer buffer;
        // ReadMonth's result is not checked; the cell comes from whatever the buffer then holds.
        archive.ReadMonth(year, month, buffer);
        return buffer.Cell(day, minute);
    }

    ProgramStateGuard guard;
    TempDir dir;
    std::filesystem::path work;
    std::filesystem::path drive;
    StepArchive archive;
    ProfileFile settingsFile;
    SettingsValues settings;
    SummaryMissions summary;
    std::vector<std::u16string> messages;
    int pumps = 0;
};
