// The version check against servers on 127.0.0.1: its texts, its result, the stamps it
// records, and what it asks of the server.
#include "update/CUpdateChecker.h"
#include "update/UpdateFixture.h"
#include "update/net/QtUpdateHttp.h"
#include "updater/RefusedBuild.h"
#include "updater/checks/ReadBuildStamp.h"

#include <QTcpServer>

#include <cstdlib>
#include <ctime>

namespace
{

using Texts = std::vector<std::string>;

// These are the status texts every check shows before the served program is judged; cases that
// stop early end with this list or add one text to it.
const Texts UpToTheRead = {"Check ...", "Check ... ...", "Check New Version"};

// The list is taken by value, so each case gets its own copy with its closing texts appended.
Texts Then(Texts texts, std::initializer_list<std::string> more)
{
    texts.insert(texts.end(), more);
    return texts;
}

class CheckNewVersion : public UpdateFixture
{
protected:
    // A fresh HTTP client and checker are built over the fixture's context and status on each
    // call, so a change to the context between two checks takes effect on the next one.
    bool Check(const QString &address)
    {
        QtUpdateHttp http(context.Network);
        CUpdateChecker checker(context, status, http);
        return checker.CheckNewVersion(address);
    }
    std::string SettingsText() const { return TempDir::Read(context.SettingsPath); }
};

// One served file and what the check must make of it: its result, the texts shown, whether an
// [Update] section appears in the settings file, and whether the display was switched off.
struct CheckCase {
    const char *name;
    std::function<void(UpdateFixture &, ServedFile &)> serve; // what "Stridon_Q7.exe" is
    bool newer;
    Texts texts;
    bool stampsRecorded;
    bool displayOff; // the text display was switched off at the end
};

// Cases print as their names.
void PrintTo(const CheckCase &c, std::ostream *out)
{
    *out << c.name;
}

class CheckCases : public CheckNewVersion, public ::testing::WithParamInterface<CheckCase>
{
};

ServedFile Program(uint32_t stamp, std::array<uint16_t, 4> version = {1, 0, 0, 0})
{
    CraftedProgram p;
    p.Stamp = stamp;
    p.Version = version;
    ServedFile file;
    file.Body = QByteArray::fromStdString(p.Bytes());
    return file;
}

TEST_P(CheckCases, ShowsItsStepsAndDecidesByTheStamps)
{
    const CheckCase &c = GetParam();
    ServedFile file;
    c.serve(*this, file);
    // A case that sets Status to 0 leaves the name unserved, so the request finds no file.
    if (file.Status != 0)
        server.Serve("Stridon_Q7.exe", file);
    const bool newer = Check(server.Url("Stridon_Q7.exe"));

    EXPECT_EQ(newer, c.newer);
    EXPECT_EQ(recorder.Only("text"), c.texts);
    const Texts events = recorder.Events();
    // Every run begins with show and display on, and its fourth event is cursor on; the cursor
    // goes off exactly once, and the display goes off only in the cases marked for it.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], "show");
    EXPECT_EQ(events[1], "display on");
    EXPECT_EQ(events[3], "cursor on");
    EXPECT_EQ(std::count(events.begin(), events.end(), "cursor off"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "display off"), c.displayOff ? 1 : 0);
    EXPECT_EQ(SettingsText().find("[Update]") != std::string::npos, c.stampsRecorded)
        << SettingsText();
}

// The local program's stamp is recorded as 0x5565A1B0, so 0x5565A1B1 is newer, 0x5565A1B0 is equal
// and 0x5565A1AF is older; the result follows the stamps even when the served version is higher.
const CheckCase checkCases[] = {
    {"newerBuild", [](UpdateFixture &, ServedFile &f) { f = Program(0x5565A1B1); }, true,
     Then(UpToTheRead, {"Check Signature", "New Version available"}), true, false},
    // A build the updater had to put back is not fetched again; a later one is.
    {"newerBuildThatCouldNotRunHere",
     [](UpdateFixture &t, ServedFile &f) {
         f = Program(0x5565A1B1);
         // Refusing the very stamp the server offers turns a newer build into no new version, yet
         // the texts still reach the signature check and the stamps are still recorded.
         RefuseBuild(t.context.WorkFolder, 0x5565A1B1);
     },
     false, Then(UpToTheRead, {"Check Signature", "No new version"}), true, false},
    {"buildLaterThanTheOneRefused",
     [](UpdateFixture &t, ServedFile &f) {
         f = Program(0x5565A1B2);
         RefuseBuild(t.context.WorkFolder, 0x5565A1B1);
     },
     true, Then(UpToTheRead, {"Check Signature", "New Version available"}), true, false},
    {"equalStamp", [](UpdateFixture &, ServedFile &f) { f = Program(0x5565A1B0); }, false,
     Then(UpToTheRead, {"Check Signature", "No new version"}), true, false},
    {"olderBuildWithHigherVersion",
     [](UpdateFixture &, ServedFile &f) {
         f = Program(0x5565A1AF, {9, 9, 9, 9});
     },
     false, Then(UpToTheRead, {"Check Signature", "No new version"}), true, false},
    {"fileWithoutHeaderSignature",
     [](UpdateFixture &, ServedFile &f) { f.Body = QByteArray(8000, 'z'); }, false, UpToTheRead,
     false, false},
    {"emptyFile", [](UpdateFixture &, ServedFile &f) { f.Body.clear(); }, false, UpToTheRead, false,
     false},
    {"notFound",
     [](UpdateFixture &, ServedFile &f) { f.Status = 0; },
     false,
     {"Check ...", "Check ... ...", ".."},
     false,
     true},
    {"cutBeforeTheStamp",
     [](UpdateFixture &, ServedFile &f) {
         f = Program(0x5565A1B1);
         // The body ends after 100 bytes, before the stamp, so the read fails: a single dot
         // follows and the display is switched off.
         f.CutAfter = 100;
     },
     false, Then(UpToTheRead, {"."}), false, true},
    {"stalledBeforeTheStamp",
     [](UpdateFixture &t, ServedFile &f) {
         f = Program(0x5565A1B1);
         f.StallAfter = 100;
         // The server stops sending after 100 bytes, and the short stall timeout ends the wait
         // within the test.
         t.context.Network.StallTimeout = UpdateFixture::ShortStall;
     },
     false, Then(UpToTheRead, {"."}), false, true},
    {"stampBeyondTheFirstBytesRead",
     [](UpdateFixture &, ServedFile &f) {
         f = Program(0x5565A1B1);
         // BuildStampWindow filler bytes push the stamp past the part the checker reads, and with
         // HonourRange false the server sends the whole body, so the stamp is present but outside
         // the window and nothing is recorded.
         f.Body = QByteArray(int(BuildStampWindow), 'z') + f.Body;
         f.HonourRange = false;
     },
     false, UpToTheRead, false, false},
};

// The fourth argument names each instantiated test after its case.
INSTANTIATE_TEST_SUITE_P(Servers, CheckCases, ::testing::ValuesIn(checkCases),
                         [](const ::testing::TestParamInfo<CheckCase> &param) {
                             return std::string(param.param.name);
                         });

TEST_F(CheckNewVersion, AsksForTheFirstBytesOnlyAsUpdateSearchAndNeverFromACache)
{
    server.Serve("Stridon_Q7.exe", Program(0x5565A1B1));
    ASSERT_TRUE(Check(server.Url("Stridon_Q7.exe")));
    const QList<ServedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].Line, "GET /Stridon_Q7.exe HTTP/1.1");
    // Only bytes 0 to 4095, 4096 in all, are asked for, with this user agent and both no-cache
    // headers.
    EXPECT_EQ(requests[0].Headers.value("range"), "bytes=0-4095");
    EXPECT_EQ(requests[0].Headers.value("user-agent"), "Update search");
    EXPECT_EQ(requests[0].Headers.value("pragma"), "no-cache");
    EXPECT_EQ(requests[0].Headers.value("cache-control"), "no-cache");
}

TEST_F(CheckNewVersion, RecordsBothStampsWithTheirLocalTime)
{
    // The local time of the stamps in a fixed zone.
    const char *zone = std::getenv("TZ");
    const std::string savedZone = zone ? zone : "";
    // With TZ set to UTC, the stamp texts no longer depend on the machine's zone: stamp 0 prints
    // as the start of 1970.
    setenv("TZ", "UTC", 1);
    tzset();
    server.Serve("Stridon_Q7.exe", Program(0x5565A1B1));
    ASSERT_TRUE(Check(server.Url("Stridon_Q7.exe")));
    EXPECT_EQ(CUpdateChecker::StampText(0), "0x00000000 --> Thu Jan 01 00:00:00 1970\n");
    // The previous TZ, or its absence, is put back before the settings text is read.
    if (zone)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    // The line feed ends the value in the file.
    EXPECT_NE(SettingsText().find("[Update]\nLocal = 0x5565A1B0 --> Wed May 27 10:51:28 2015\n"
                                  "Server=0x5565A1B1 --> Wed May 27 10:51:29 2015\n"),
              std::string::npos)
        << SettingsText();
    // A second check replaces both values instead of adding keys.
    ASSERT_TRUE(Check(server.Url("Stridon_Q7.exe")));
    // Each key appears once after the second check, so its first and last positions in the text
    // are equal.
    const std::string settings = SettingsText();
    EXPECT_EQ(settings.find("Local ="), settings.rfind("Local ="));
    EXPECT_EQ(settings.find("Server="), settings.rfind("Server="));
}

TEST_F(CheckNewVersion, ProgramWithoutAStampIsNeverOlder)
{
    CraftedProgram local;
    // A local program without a stamp note is recorded as 0xFFFFFFFF, above any served stamp such
    // as 0xFFFFFFFE, so no build counts as newer.
    local.Stamp.reset();
    local.Size = LocalSize;
    dir.Write("bin/stridon2", local.Bytes());
    server.Serve("Stridon_Q7.exe", Program(0xFFFFFFFE));
    EXPECT_FALSE(Check(server.Url("Stridon_Q7.exe")));
    EXPECT_EQ(recorder.LastText(), "No new version");
    EXPECT_NE(SettingsText().find("Local = 0xFFFFFFFF --> "), std::string::npos);
}

TEST_F(CheckNewVersion, UnreadableOwnProgramEndsTheCheckBeforeAnythingIsShown)
{
    server.Serve("Stridon_Q7.exe", Program(0x5565A1B1));
    // A missing file and a 100-byte file both end the check before the status shows anything and
    // before any request reaches the server.
    context.ProgramPath = dir / "bin/missing";
    EXPECT_FALSE(Check(server.Url("Stridon_Q7.exe")));
    dir.Write("bin/short", std::string(100, 'x'));
    context.ProgramPath = dir / "bin/short";
    EXPECT_FALSE(Check(server.Url("Stridon_Q7.exe")));
    EXPECT_TRUE(recorder.Events().empty());
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(CheckNewVersion, RefusedConnectionOrAddressOfAnotherKindDoesNotOpen)
{
    // A port that was just free: nothing listens on it.
    QTcpServer probe;
    // Port 0 lets the system pick a free port, and closing the listener leaves that port with
    // nothing on it.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    const QString addresses[] = {
        QStringLiteral("http://127.0.0.1:%1/Stridon_Q7.exe").arg(closedPort),
        QStringLiteral("file:///etc/hostname"),
        QStringLiteral("not an address"),
    };
    for (const QString &address : addresses) {
        // A recorder for each address, so each address's texts are checked on their own.
        StatusRecorder one(status);
        EXPECT_FALSE(Check(address));
        EXPECT_EQ(one.Only("text"), (Texts{"Check ...", "Check ... ...", ".."}))
            << address.toStdString();
    }
}

TEST_F(CheckNewVersion, ChecksOverHttpsWithATrustedCertificateOnly)
{
    UpdateTestServer secure(true);
    ASSERT_TRUE(secure.Listening()) << "openssl could not make a certificate";
    secure.Serve("Stridon_Q7.exe", Program(0x5565A1B1));

    // Without the test's certificate among the authorities, the server is not trusted.
    EXPECT_FALSE(Check(secure.Url("Stridon_Q7.exe")));
    EXPECT_EQ(recorder.LastText(), "..");

    // Adding the server's own certificate as an extra authority makes the same check succeed.
    context.Network.ExtraCaCertificatesPem = {secure.Certificate().toPem()};
    EXPECT_TRUE(Check(secure.Url("Stridon_Q7.exe")));
    EXPECT_EQ(recorder.LastText(), "New Version available");
}

TEST_F(CheckNewVersion, TestKeyBuildMarksItsTexts)
{
    // A status built with true appends " [test key]" to every text, including the final verdict.
    UpdateStatus marked(true);
    StatusRecorder seen(marked);
    server.Serve("Stridon_Q7.exe", Program(0x5565A1B0));
    QtUpdateHttp http(context.Network);
    CUpdateChecker checker(context, marked, http);
    EXPECT_FALSE(checker.CheckNewVersion(server.Url("Stridon_Q7.exe")));
    const Texts texts = seen.Only("text");
    ASSERT_FALSE(texts.empty());
    for (const std::string &text : texts)
        EXPECT_TRUE(text.ends_with(" [test key]")) << text;
    EXPECT_EQ(texts.back(), "No new version [test key]");
}

} // namespace
