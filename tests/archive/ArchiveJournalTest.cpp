// The journal that makes every change of the archive all or nothing.
#include "archive/ArchiveJournal.h"
#include "archive/ArchiveTransaction.h"
#include "archive/ClearArchiveRanges.h"
#include "archive/Sha256.h"
#include "archive/TakenContents.h"
#include "archive/TakenRecord.h"

#include "ImportFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <sys/stat.h>

namespace
{

// Each digest is checked with the SHA instructions refused, then allowed. AllowAcceleration
// returns whether they are in use, and that names the trace, so a processor without them runs the
// portable rounds in both passes.
TEST(Sha256, KnownDigestsWithAndWithoutTheProcessorsInstructions)
{
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(Sha256::AllowAcceleration(allowed) ? "SHA instructions" : "portable");
        EXPECT_EQ(Sha256::Of(""),
                  "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
        EXPECT_EQ(Sha256::Of("abc"),
                  "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        EXPECT_EQ(Sha256::Of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
                  "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
        // A million a's, given in pieces that do not fall on the block boundaries.
        Sha256 hash;
        const std::string piece(1000, 'a');
        // Odd i feeds 999 bytes and even i feeds 1000: 500 of each make 999500, and the 500 after
        // the loop bring the total to exactly one million, with the split points drifting across
        // the blocks.
        for (int i = 0; i < 1000; ++i)
            hash.Update(std::string_view(piece).substr(0, i % 2 ? 999 : 1000));
        hash.Update(std::string(500, 'a'));
        EXPECT_EQ(hash.HexDigest(),
                  "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    }
    // The setting is process-wide, so it is left allowed for the tests that follow.
    Sha256::AllowAcceleration(true);
}

// Lengths 0 to 699 walk the input across more than ten 64-byte blocks and every point where
// padding can start. The fixed seed makes a mismatch reproducible, and each byte is appended after
// hashing, so the first pass hashes the empty string.
TEST(Sha256, ProcessorsInstructionsAgreeWithThePortableRounds)
{
    std::mt19937 random(18);
    std::string bytes;
    for (int size = 0; size < 700; ++size) {
        Sha256::AllowAcceleration(false);
        const std::string portable = Sha256::Of(bytes);
        if (!Sha256::AllowAcceleration(true))
            GTEST_SKIP() << "this processor has no SHA instructions";
        ASSERT_EQ(Sha256::Of(bytes), portable) << size << " bytes";
        bytes.push_back(static_cast<char>(random()));
    }
}

// Every field differs from its default, including a negative mission value and two sources of
// different kinds, so a round trip that drops or swaps a field shows.
ArchiveJournal SampleJournal()
{
    ArchiveJournal journal;
    journal.Months = {{2015, 5, Sha256::Of("may")}, {2016, 1, Sha256::Of("january")}};
    journal.SettingsBefore = Sha256::Of("before");
    journal.SettingsAfter = Sha256::Of("after");
    JournalCounters counters;
    counters.TotalSteps = 123456;
    counters.TotalPeriod = 789;
    counters.Missions[1] = {1, 55, -3};
    journal.Counters = counters;
    journal.TakenAfter = Sha256::Of("taken");
    journal.Sources = {{TakenSource::DayFile, 3072, Sha256::Of("x"), "20150527.PSO"},
                       {TakenSource::DevicePages, 64, Sha256::Of("y"), "pages"}};
    // Bytes of every value, and nothing at all.
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    // The first held entry ends in newlines and "end ", which starts the seal line, so held bytes
    // must be encoded rather than copied; the second entry is empty.
    journal.Held = {bytes + "\n\nend ", ""};
    return journal;
}

TEST(ArchiveJournal, ReadsBackWhatItWrote)
{
    const ArchiveJournal journal = SampleJournal();
    EXPECT_EQ(ArchiveJournal::Parse(journal.Serialize()), journal);
    ArchiveJournal reset;
    reset.What = ArchiveJournal::Change::Reset;
    EXPECT_EQ(ArchiveJournal::Parse(reset.Serialize()), reset);
    // Only the first source's bytes are carried; a journal of before carries none.
    for (const std::size_t held : {1u, 0u}) {
        ArchiveJournal fewer = journal;
        fewer.Held.resize(held);
        EXPECT_EQ(ArchiveJournal::Parse(fewer.Serialize()), fewer) << held;
    }
}

TEST(ArchiveJournal, HeldBytesBelongToTheSourceBeforeThem)
{
    // Closes a body with "end ", the digest of the body and a newline, so the whole-text check
    // passes and only the held lines decide.
    const auto sealed = [](std::string body) { return body + "end " + Sha256::Of(body) + "\n"; };
    const std::string head = "Stridon2 journal 1\nchange collection\n";
    const std::string source = "source F 2 " + Sha256::Of("ab") + " 20150527.txt\n";
    // Held bytes are two hex digits each, so 6162 reads back as the two bytes of "ab".
    const auto parsed = ArchiveJournal::Parse(sealed(head + source + "held 6162\n"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Held, std::vector<std::string>{"ab"});
    // These are refused in turn: held with no source before it, two held lines for one source, an
    // odd digit count, a non-hex character, and held with no digits.
    for (const std::string &body :
         {head + "held 6162\n", head + source + "held 61\nheld 62\n", head + source + "held 616\n",
          head + source + "held 6g\n", head + source + "held\n"})
        EXPECT_FALSE(ArchiveJournal::Parse(sealed(body))) << body;
}

TEST(ArchiveJournal, AJournalCutShortOrChangedIsNoJournal)
{
    const std::string text = SampleJournal().Serialize();
    // Every length short of the whole, as a crash while it was written leaves it.
    for (std::size_t length = 0; length < text.size(); ++length)
        EXPECT_FALSE(ArchiveJournal::Parse(text.substr(0, length))) << length;
    std::string changed = text;
    // Changing the first digit of 123456 to 9 leaves a well-formed counter line, so only the check
    // over the whole text can refuse it.
    changed[text.find("123456")] = '9';
    EXPECT_FALSE(ArchiveJournal::Parse(changed));
}

TEST(TakenRecord, KeepsTheLastCollectionsOnly)
{
    TakenRecord record;
    const auto source = [](int n) {
        return TakenSource{TakenSource::DayFile, 10, Sha256::Of(std::to_string(n)),
                           "2015010" + std::to_string(n % 10) + ".txt"};
    };
    record.AddCollection({source(0), source(1)});
    // Counting from 2 to KeptCollections adds KeptCollections - 1 collections to the first one,
    // which fills the record exactly. So source(0) is still held until one more collection pushes
    // the first out.
    for (int n = 2; n < 2 + int(TakenRecord::KeptCollections) - 1; ++n)
        record.AddCollection({source(n)});
    EXPECT_TRUE(record.Contains(source(0)));
    // A source found again moves to the newest collection and outlives its first one.
    record.AddCollection({source(1)});
    EXPECT_FALSE(record.Contains(source(0)));
    EXPECT_TRUE(record.Contains(source(1)));
    const TakenRecord read = TakenRecord::Parse(record.Serialize());
    EXPECT_EQ(read.Serialize(), record.Serialize());
    EXPECT_TRUE(read.Contains(source(1)));
    // Same size, digest and name but another kind is not the same source.
    EXPECT_FALSE(read.Contains({TakenSource::DeviceRecords, 10, Sha256::Of("1"), "20150101.txt"}));
    // Without the expected header as its first line, the text yields an empty record, even when a
    // later line looks like an entry.
    EXPECT_EQ(TakenRecord::Parse("garbage\n1 F 1 2 3\n").Size(), 0u);
}

TEST(TakenRecord, LatestIsTheNewestCollectionOfThatKindAndName)
{
    const std::string older(64, 'a'), newer(64, 'b'), other(64, 'c');
    // Lines out of order, as a hand-edited file may have them.
    const TakenRecord record = TakenRecord::Parse("Stridon2 taken 1\n"
                                                  "7 P 64 " +
                                                  newer +
                                                  " pages\n"
                                                  "3 P 64 " +
                                                  older +
                                                  " pages\n"
                                                  "9 R 512 " +
                                                  other + " records\n");
    // Collection 7 wins over 3 although its line comes first, so Latest goes by the leading
    // number, not by file order.
    ASSERT_TRUE(record.Latest(TakenSource::DevicePages, "pages"));
    EXPECT_EQ(record.Latest(TakenSource::DevicePages, "pages")->Hash, newer);
    EXPECT_EQ(record.Latest(TakenSource::DeviceRecords, "records")->Hash, other);
    // Kind and name must both match: no day file is called "pages".
    EXPECT_FALSE(record.Latest(TakenSource::DayFile, "pages"));
}

TEST(TakenContents, KeepsPlainNamesAndAnswersOnlyForTheSameBytes)
{
    TempDir dir;
    const TakenContents kept(dir.Path() / "kept");
    const std::string bytes = "10:00~10:04 50\n";
    const TakenSource source{TakenSource::DayFile, bytes.size(), Sha256::Of(bytes), "20150527.txt"};
    ASSERT_TRUE(kept.Keep(source, bytes));
    EXPECT_EQ(kept.Read(source), bytes);
    // Kept under kind and name: other bytes of that name are not these.
    TakenSource grown = source;
    grown.Hash = Sha256::Of(bytes + "x");
    EXPECT_FALSE(kept.Read(grown));
    // A name from the device never leaves the folder or hides in it.
    for (const char *name : {"../x.txt", ".hidden", "a/b.txt", ""}) {
        TakenSource odd = source;
        odd.Name = name;
        EXPECT_FALSE(kept.Keep(odd, bytes)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "x.txt"));
    kept.Forget(source);
    EXPECT_FALSE(kept.Read(source));
    // is_empty needs the folder to exist, so Forget removes the kept file but leaves the folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "kept"));
}

class Transaction : public ImportFixture
{
protected:
    // Cell (1, 0) of April and May 2015 gets steps plus the month, so Update(200) leaves 204 and
    // 205. The counters and mission 0 get the same steps, and one one-byte day file, held as "a",
    // is taken.
    static ArchiveUpdate Update(int steps)
    {
        ArchiveUpdate update;
        for (int month : {4, 5}) {
            ArchiveUpdate::Month m{2015, month, {}};
            m.Content.SetCell(1, 0, static_cast<uint16_t>(steps + month));
            update.Months.push_back(m);
        }
        JournalCounters counters;
        counters.TotalSteps = steps;
        counters.Missions[0] = {1, steps, 2};
        update.Counters = counters;
        update.Taken = {{TakenSource::DayFile, 1, Sha256::Of("a"), "20150401.txt"}};
        update.Held = {"a"};
        return update;
    }
    // What is kept of the day file the update takes.
    std::optional<std::string> Kept() const
    {
        // Taken does not depend on steps, so Update(0) names the same day file that every update
        // takes.
        return TakenContents(transaction.TakenContentsFolder()).Read(Update(0).Taken[0]);
    }
    ArchiveTransaction transaction{archive, settingsFile};
};

// A clean commit counts the file operations a change needs. Each later commit is stopped after n
// of them and recovered, and must leave either the last committed steps or the new ones, never a
// mix.
TEST_F(Transaction, ACommittedChangeIsRolledForwardFromAnyPoint)
{
    settingsFile.WriteString("Mission", "A_Status", "1");
    summary.Missions[0].Status = 1;
    // Stops the change after each of its operations, and lets recovery finish it.
    int operations = 0;
    {
        FileIo::ClearFaults();
        ASSERT_EQ(transaction.Commit(Update(100)).Reached, ArchiveTransaction::Stage::Applied);
        operations = FileIo::OperationCount();
        transaction.Finish();
        // The device let go at once: nothing is kept on the way.
        EXPECT_FALSE(std::filesystem::exists(transaction.TakenContentsFolder()));
    }
    // Holds the last committed steps: 100 from the clean run, then 200 + n for each stop past the
    // commit point, so n = 7 leaves 207 and cells of 211 and 212.
    int steps = 100;
    for (int n = 0; n < operations; ++n) {
        SCOPED_TRACE(n);
        FileIo::FailAfter(n, true);
        const auto outcome = transaction.Commit(Update(200 + n));
        FileIo::ClearFaults();
        const bool committed = outcome.Reached != ArchiveTransaction::Stage::NotCommitted;
        // Committed once the journal is in place (the seventh operation) and cannot be
        // taken back, or once its folder entry was flushed (the eighth).
        EXPECT_EQ(committed, n >= 7);
        if (committed)
            steps = 200 + n;
        // An update never sets -1, so if it stays there, recovery rolled nothing forward.
        summary.TotalSteps = -1;
        ASSERT_TRUE(RecoverArchive(transaction, summary));
        EXPECT_EQ(Cell(2015, 4, 1, 0), steps + 4);
        EXPECT_EQ(Cell(2015, 5, 1, 0), steps + 5);
        EXPECT_EQ(settingsFile.ReadInt("Summary", "TotalSteps", 0), steps);
        EXPECT_EQ(settingsFile.ReadInt("Mission", "A_CurSteps", 0), steps);
        if (committed) {
            EXPECT_EQ(summary.TotalSteps, steps);
            EXPECT_EQ(summary.Missions[0].CurSteps, steps);
        } else {
            EXPECT_EQ(summary.TotalSteps, -1) << "nothing to roll forward";
        }
        EXPECT_FALSE(std::filesystem::exists(transaction.JournalPath()));
        // The device may still hold what a committed change took: it is kept, so that
        // the next collection takes only what the device added to it.
        EXPECT_EQ(Kept() == "a", committed);
        // Nothing is left beside the archive.
        for (const auto &entry : std::filesystem::directory_iterator(work / "Data"))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
    }
}

// Stopped after eight operations, the change is committed but not in place. A settings key written
// before recovery must still be there beside the rolled-forward steps.
TEST_F(Transaction, KeysWrittenMeanwhileSurviveTheRollForward)
{
    FileIo::FailAfter(8, true); // committed, nothing renamed into place yet
    ASSERT_EQ(transaction.Commit(Update(300)).Reached, ArchiveTransaction::Stage::Committed);
    FileIo::ClearFaults();
    settingsFile.WriteString("Update", "LastCheck", "today");
    ASSERT_TRUE(RecoverArchive(transaction, summary));
    EXPECT_EQ(settingsFile.ReadInt("Summary", "TotalSteps", 0), 300);
    EXPECT_EQ(settingsFile.ReadString("Update", "LastCheck", "", 64), "today");
    EXPECT_EQ(Cell(2015, 5, 1, 0), 305);
    EXPECT_TRUE(transaction.Taken().Contains(Update(0).Taken[0]));
}

// Both files get the case's mode first, so a mode that survives is the one just set: 0600 where
// the commit runs through, 0640 where recovery finishes it.
TEST_F(Transaction, ReplacedFilesKeepTheirModesWhetherAppliedOrRolledForward)
{
    const auto modeOf = [](const std::filesystem::path &path) {
        struct stat st = {};
        // Only the permission bits are compared; 0 stands for a file that stat cannot reach.
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    };
    archive.WriteMonth(2015, 4, MonthBuffer());
    settingsFile.WriteString("Mission", "A_Status", "1");
    const std::filesystem::path files[] = {archive.MonthPath(2015, 4), settingsFile.Path()};
    struct Case {
        const char *name;
        int okCount; // operations before the change stops; -1: it runs through
        mode_t mode;
        int steps;
    };
    const Case cases[] = {{"applied", -1, 0600, 500}, {"rolledForward", 8, 0640, 600}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto &path : files)
            ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        if (c.okCount >= 0)
            FileIo::FailAfter(c.okCount, true);
        const bool applied =
            transaction.Commit(Update(c.steps)).Reached == ArchiveTransaction::Stage::Applied;
        FileIo::ClearFaults();
        EXPECT_EQ(applied, c.okCount < 0);
        ASSERT_TRUE(RecoverArchive(transaction, summary));
        EXPECT_EQ(Cell(2015, 4, 1, 0), c.steps + 4);
        for (const auto &path : files)
            EXPECT_EQ(modeOf(path), c.mode) << path << " " << std::oct << modeOf(path);
    }
}

TEST_F(Transaction, AJournalThatCarriesNoBytesStillRecovers)
{
    // As a journal written before the bytes were carried: the same lines, no held ones.
    ArchiveUpdate update = Update(400);
    update.Held.clear();
    FileIo::FailAfter(8, true); // committed, nothing renamed into place yet
    ASSERT_EQ(transaction.Commit(update).Reached, ArchiveTransaction::Stage::Committed);
    FileIo::ClearFaults();
    const std::string text = TempDir::Read(transaction.JournalPath());
    EXPECT_EQ(text.find("held"), std::string::npos);
    ASSERT_TRUE(RecoverArchive(transaction, summary));
    EXPECT_EQ(summary.TotalSteps, 400);
    EXPECT_EQ(Cell(2015, 5, 1, 0), 405);
    EXPECT_TRUE(transaction.Taken().Contains(update.Taken[0]));
    // With no bytes carried, recovery records the source but keeps nothing of it.
    EXPECT_FALSE(Kept());
}

// A journal cut to its first 60 characters does not parse, so recovery drops it and deletes the
// half-written month file, which never becomes the month.
TEST_F(Transaction, AJournalCutShortIsDropped)
{
    dir.Write("work/Stridon2.journal", SampleJournal().Serialize().substr(0, 60));
    dir.Write("work/Data/.Pasu201505.BIN.new", "half");
    EXPECT_EQ(transaction.Recover().Result, ArchiveRecovery::Outcome::Dropped);
    EXPECT_FALSE(std::filesystem::exists(transaction.JournalPath()));
    EXPECT_FALSE(std::filesystem::exists(work / "Data/.Pasu201505.BIN.new"));
    EXPECT_FALSE(std::filesystem::exists(archive.MonthPath(2015, 5)));
}

// Recovery finishes a reset journal found on disk: totals go to 0 in the summary and the settings,
// the month file and the log are deleted, and another file in Data stays.
TEST_F(Transaction, AnInterruptedResetIsFinished)
{
    archive.WriteMonth(2015, 5, MonthBuffer());
    dir.Write("work/Data/notes.txt", "kept");
    dir.Write("work/Stridon2.LOG", "\nrecord");
    settingsFile.WriteString("Summary", "TotalSteps", "500");
    ArchiveJournal reset;
    reset.What = ArchiveJournal::Change::Reset;
    dir.Write("work/Stridon2.journal", reset.Serialize());
    summary.TotalSteps = 500;
    ASSERT_TRUE(RecoverArchive(transaction, summary));
    EXPECT_EQ(summary.TotalSteps, 0);
    EXPECT_EQ(settingsFile.ReadInt("Summary", "TotalSteps", -1), 0);
    EXPECT_FALSE(std::filesystem::exists(archive.MonthPath(2015, 5)));
    EXPECT_FALSE(std::filesystem::exists(work / "Stridon2.LOG"));
    EXPECT_TRUE(std::filesystem::exists(work / "Data/notes.txt"));
    EXPECT_FALSE(std::filesystem::exists(transaction.JournalPath()));
}

} // namespace

namespace
{

// SetUp puts a 9 at minute 600 of days 1 to 28 in January and February 2015, so each delete below
// hits one file and untouched days can be checked.
class RangeDelete : public ImportFixture
{
protected:
    void SetUp() override
    {
        for (int month : {1, 2}) {
            MonthBuffer buffer;
            for (int day = 1; day <= 28; ++day)
                buffer.SetCell(day, 600, 9);
            ASSERT_TRUE(archive.WriteMonth(2015, month, buffer));
        }
    }
    // Each range is year, month, day and a span of minutes. January 31 holds no data, so only
    // minute 600 of January 5 and all of February 1 hold something to clear.
    const std::vector<ArchiveRange> ranges = {{2015, 1, 31, 0, 1439},
                                              {2015, 1, 5, 600, 600},
                                              {2015, 2, 1, 0, 1439},
                                              {2015, 3, 1, 0, 1439}}; // no file: left alone
};

TEST_F(RangeDelete, ADeleteAcrossMonthsIsAllOrNothing)
{
    int operations = 0;
    {
        FileIo::ClearFaults();
        SummaryMissions ignored;
        // A dry run on a copy of the archive counts the operations of the change.
        std::filesystem::copy(work, dir / "probe", std::filesystem::copy_options::recursive);
        const StepArchive copied(dir / "probe");
        ProfileFile copiedSettings(dir / "probe" / "Stridon2.INI");
        ASSERT_TRUE(ClearArchiveRanges(copied, copiedSettings, ignored, ranges));
        operations = FileIo::OperationCount();
    }
    ASSERT_GT(operations, 5);
    // When n equals operations the limit is never reached and the change completes, so the
    // deletion is done by the last pass at the latest.
    for (int n = 0; n <= operations; ++n) {
        SCOPED_TRACE(n);
        FileIo::FailAfter(n, true);
        // The result is ignored: a stopped change is expected to fail, and recovery decides what
        // stays.
        ClearArchiveRanges(archive, settingsFile, summary, ranges);
        FileIo::ClearFaults();
        // A new transaction on each pass recovers from what is on disk, as a fresh start would.
        ArchiveTransaction transaction(archive, settingsFile);
        ASSERT_TRUE(RecoverArchive(transaction, summary));
        const bool january = Cell(2015, 1, 5, 600) == 0;
        const bool february = Cell(2015, 2, 1, 600) == 0;
        EXPECT_EQ(january, february) << "one month changed without the other";
        EXPECT_EQ(Cell(2015, 1, 6, 600), 9);
        EXPECT_FALSE(std::filesystem::exists(archive.MonthPath(2015, 3)));
        if (january)
            break; // done: later tries have nothing left to delete
    }
    EXPECT_EQ(Cell(2015, 1, 5, 600), 0);
    EXPECT_EQ(Cell(2015, 2, 1, 600), 0);
}

} // namespace
