// The whole update thread against servers on 127.0.0.1: the question, the download with
// its progress, the proofs a download must pass, and what is left behind.
#include "update/UpdateThread.h"
#include "app/AddedTexts.h"
#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "update/UpdateFixture.h"

#include <QElapsedTimer>
#include <QTcpServer>

namespace
{

using Texts = std::vector<std::string>;

// SetUp leaves AutoConfirm on and points the update address at the program path on the fixture's
// server. A test therefore asks no question and needs no address of its own unless it changes
// these.
class UpdateThreadTest : public UpdateFixture
{
protected:
    void SetUp() override
    {
        UpdateFixture::SetUp();
        context.AutoConfirm = 1;
        SetUpdateUrl(server.Url("Stridon_Q7.exe"));
    }

    // Runs the update thread as the program does, letting this thread's events run.
    void Run()
    {
        // While the update thread runs, this thread's events are pumped in 20 ms slices for up to
        // 60 seconds, so anything handed to this thread is handled meanwhile. Afterwards, every
        // recorded status report must have come from another thread.
        UpdateThread thread(context, status);
        thread.start(QThread::HighPriority);
        QElapsedTimer clock;
        clock.start();
        while (!thread.isFinished() && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(thread.wait(1000)) << "the update thread did not end";
        for (QThread *from : recorder.Threads())
            EXPECT_NE(from, QThread::currentThread()) << "a report from the test's thread";
    }
};

TEST_F(UpdateThreadTest, NoAddressSetAsksNothingOfTheNetwork)
{
    dir.Write("work/Stridon2.INI", "[Advance]\nAutoUpgrade=1\n");
    context.ForceUpgrade = 1;
    Offer("Stridon_Q7.exe", LocalStamp + 1);
    Run();
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_TRUE(recorder.Events().empty()) << "the status bar says nothing";
    EXPECT_FALSE(UpdateReady);
    EXPECT_FALSE(std::filesystem::exists(work / "tmp"));
}

TEST_F(UpdateThreadTest, AutoConfirmDownloadsANewerBuildWithoutQuestionOrNotice)
{
    const std::string offered = Offer("Stridon_Q7.exe", LocalStamp + 1, 30000, {1, 13, 2, 7});
    Run();
    EXPECT_TRUE(UpdateReady);
    EXPECT_TRUE(DialogService::Log().empty());
    EXPECT_EQ(TempDir::Read(Download()), offered);
    EXPECT_EQ(TempDir::Read(Signature()), TestUpdateKey::Sign(offered));
    EXPECT_FALSE(std::filesystem::exists(Partial()));
    const Texts texts = recorder.Only("text");
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[texts.size() - 3], "New Version available");
    EXPECT_EQ(texts[texts.size() - 2], "Download New Version");
    EXPECT_EQ(texts.back(), "New Ver 1.13.2.7 (30000)");
    EXPECT_EQ(recorder.Only("pos").front(), "0");
    EXPECT_EQ(recorder.Only("pos").back(), "100");
    EXPECT_EQ(RequestedPaths(),
              (Texts{"/Stridon_Q7.exe", "/Stridon_Q7.exe", "/Stridon_Q7.exe.sig"}));
}

TEST_F(UpdateThreadTest, AsksFirstAndEndsWithTheNotice)
{
    context.AutoConfirm = 0;
    Offer("Stridon_Q7.exe", LocalStamp + 1);
    // Pre-answers are taken in order: Yes to the question, then Ok to the notice that ends the
    // run.
    DialogService::PreAnswer(Answer::Yes);
    DialogService::PreAnswer(Answer::Ok);
    Run();
    EXPECT_TRUE(UpdateReady);
    const std::vector<DialogRequest> asked = DialogService::Log();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].Kind, DialogKind::Question);
    EXPECT_EQ(asked[0].Title, GetMessageText(0, 95));
    EXPECT_EQ(asked[0].Text, GetMessageText(0, 96));
    EXPECT_EQ(asked[1].Kind, DialogKind::Message);
    EXPECT_EQ(asked[1].Text, GetMessageText(0, 97));
    // Only the button bits of Style are compared, so other style flags may vary.
    EXPECT_EQ(asked[1].Style & MessageButtonMask, MessageOkOnly);
}

TEST_F(UpdateThreadTest, QuestionInTheUsersLanguage)
{
    context.AutoConfirm = 0;
    context.Language = 3;
    Offer("Stridon_Q7.exe", LocalStamp + 1);
    // Answering No to the question ends the run, so exactly one dialog is logged.
    DialogService::PreAnswer(Answer::No);
    Run();
    ASSERT_EQ(DialogService::Log().size(), 1u);
    EXPECT_EQ(DialogService::Log()[0].Text, GetMessageText(3, 96));
}

// The language chosen while the update runs, not the one it began with, is the one its
// questions and messages speak.
TEST_F(UpdateThreadTest, QuestionsAndMessagesSpeakTheLanguageChosenSinceTheStart)
{
    struct Case {
        NewVersionRoute route;
        std::vector<std::u16string> texts; // title and text of the question, texts of messages
    };
    const int chosen = 4;
    // The download route logs the question's title and text and then the notice; the other two
    // routes each log a single message.
    const Case cases[] = {
        {NewVersionRoute::Download,
         {GetMessageText(chosen, Msg::Upgrade), GetMessageText(chosen, Msg::NewVersionQuestion),
          GetMessageText(chosen, Msg::ToolUpdated)}},
        {NewVersionRoute::PackageManager,
         {GetAddedText(chosen, AddedText::NewerVersionFromPackageManager)}},
        {NewVersionRoute::Reinstall, {GetAddedText(chosen, AddedText::NewerVersionToReinstall)}},
    };
    context.AutoConfirm = 0;
    context.Language = 3;
    // The context starts in language 3, but the status is switched to 4 before any run, and every
    // text must come out in 4.
    status.SetLanguage(chosen);
    for (const Case &c : cases) {
        DialogService::Reset();
        context.Route = c.route;
        Offer("Stridon_Q7.exe", LocalStamp + 1);
        DialogService::PreAnswer(Answer::Yes);
        DialogService::PreAnswer(Answer::Ok);
        Run();
        std::vector<std::u16string> texts;
        for (const DialogRequest &asked : DialogService::Log()) {
            if (asked.Kind == DialogKind::Question)
                texts.push_back(asked.Title);
            texts.push_back(asked.Text);
        }
        EXPECT_EQ(texts, c.texts) << static_cast<int>(c.route);
    }
    // What the check found, first said on the status bar.
    context.Route = NewVersionRoute::Download;
    Offer("Stridon_Q7.exe", LocalStamp);
    Run();
    EXPECT_EQ(recorder.LastText(),
              QString::fromStdU16String(GetMessageText(chosen, Msg::NoNewVersion)).toStdString());
}

TEST_F(UpdateThreadTest, AnswerOtherThanYesDownloadsNothing)
{
    context.AutoConfirm = 0;
    // A No and a closed dialog both count as not yes; the status bar keeps the text shown before
    // the question.
    for (Answer answer : {Answer::No, Answer::Closed}) {
        Offer("Stridon_Q7.exe", LocalStamp + 1);
        DialogService::PreAnswer(answer);
        Run();
        EXPECT_FALSE(UpdateReady) << static_cast<int>(answer);
        EXPECT_TRUE(NothingDownloaded()) << static_cast<int>(answer);
        EXPECT_EQ(recorder.LastText(), "Download New Version");
    }
    // Each run requests the program once, for the check; neither goes on to the download.
    EXPECT_EQ(RequestedPaths(), (Texts{"/Stridon_Q7.exe", "/Stridon_Q7.exe"})) << "checks only";
}

TEST_F(UpdateThreadTest, AProgramThatCannotReplaceItselfOnlySaysThatANewerVersionExists)
{
    context.Route = NewVersionRoute::PackageManager;
    context.AutoConfirm = 0;
    context.Language = 3;
    // Neither the user's yes nor a forced upgrade brings a download: the package manager
    // installs new versions.
    for (int force : {0, 1}) {
        context.ForceUpgrade = force;
        DialogService::Reset();
        Offer("Stridon_Q7.exe", LocalStamp + 1);
        DialogService::PreAnswer(Answer::Yes);
        Run();
        EXPECT_FALSE(UpdateReady);
        EXPECT_TRUE(NothingDownloaded());
        EXPECT_FALSE(std::filesystem::exists(work / "tmp"));
        EXPECT_EQ(recorder.LastText(), "New Version available");
        EXPECT_EQ(recorder.Events().back(), "display on");
        const std::vector<DialogRequest> asked = DialogService::Log();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].Kind, DialogKind::Message);
        EXPECT_EQ(asked[0].Text, GetAddedText(3, AddedText::NewerVersionFromPackageManager));
        EXPECT_EQ(asked[0].Style & MessageButtonMask, MessageOkOnly);
    }
    // No newer build: nothing to say; with AutoConfirm the status bar alone says it.
    DialogService::Reset();
    context.ForceUpgrade = 0;
    Offer("Stridon_Q7.exe", LocalStamp);
    Run();
    EXPECT_TRUE(DialogService::Log().empty());
    context.AutoConfirm = 1;
    Offer("Stridon_Q7.exe", LocalStamp + 1);
    Run();
    EXPECT_TRUE(DialogService::Log().empty());
    EXPECT_EQ(recorder.LastText(), "New Version available");
    EXPECT_FALSE(UpdateReady);
    // Four checks with one request each: the two runs of the loop, the equal stamp and the
    // AutoConfirm run.
    EXPECT_EQ(RequestedPaths(), (Texts(4, "/Stridon_Q7.exe"))) << "checks only";

    // A program the user may not change is reinstalled the way it came.
    DialogService::Reset();
    // There is no new Offer: the newer build offered just above is still served.
    context.Route = NewVersionRoute::Reinstall;
    context.AutoConfirm = 0;
    DialogService::PreAnswer(Answer::Yes);
    Run();
    EXPECT_TRUE(NothingDownloaded());
    const std::vector<DialogRequest> asked = DialogService::Log();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Text, GetAddedText(3, AddedText::NewerVersionToReinstall));
}

// A stamp equal to the running program's is not newer, so the check's single request is all that
// is sent.
TEST_F(UpdateThreadTest, EqualStampIsNoNewVersion)
{
    Offer("Stridon_Q7.exe", LocalStamp);
    Run();
    EXPECT_FALSE(UpdateReady);
    EXPECT_EQ(recorder.LastText(), "No new version");
    EXPECT_EQ(recorder.Events().back(), "display on");
    EXPECT_EQ(RequestedPaths(), (Texts{"/Stridon_Q7.exe"}));
}

TEST_F(UpdateThreadTest, OlderBuildWithHigherVersionOnlyWhenForced)
{
    // The stamp is below the running program's but the version is 9.0.0.0. Unforced, nothing is
    // fetched, so the stamp, not the version, decides.
    const std::string offered = Offer("Stridon_Q7.exe", LocalStamp - 1, 30000, {9, 0, 0, 0});
    Run();
    EXPECT_FALSE(UpdateReady);
    EXPECT_TRUE(NothingDownloaded());

    context.ForceUpgrade = 1;
    // Forced without AutoConfirm: no question is asked, and only the closing notice takes the Ok.
    context.AutoConfirm = 0; // forced: no question either
    DialogService::PreAnswer(Answer::Ok);
    Run();
    EXPECT_TRUE(UpdateReady);
    EXPECT_EQ(TempDir::Read(Download()), offered);
    EXPECT_EQ(DialogService::Log().size(), 1u);
    EXPECT_EQ(DialogService::Log()[0].Kind, DialogKind::Message);
}

TEST_F(UpdateThreadTest, ForcedDownloadAlsoWhenTheCheckFails)
{
    // A server file without header signature is never newer; forced, it is fetched and
    // must still be signed.
    ServedFile file;
    // 5000 bytes with no header at all; the bracketed figure in the last status text is this
    // length.
    file.Body = QByteArray(5000, 'q');
    server.Serve("Stridon_Q7.exe", file);
    ServedFile signature;
    signature.Body = QByteArray::fromStdString(TestUpdateKey::Sign(file.Body.toStdString()));
    server.Serve("Stridon_Q7.exe.sig", signature);
    context.ForceUpgrade = 1;
    Run();
    EXPECT_TRUE(UpdateReady);
    // No version note: the version reads as zeros.
    EXPECT_EQ(recorder.LastText(), "New Ver 0.0.0.0 (5000)");
}

TEST_F(UpdateThreadTest, UpdateUrlIsUsedForCheckAndDownload)
{
    Offer("releases/q7/latest.bin", LocalStamp + 1);
    Offer("Stridon_Q7.exe", LocalStamp + 2);
    // Only this address is set, so the other offered path, though newer still, must never be
    // requested. The signature is looked for at this address plus ".sig".
    SetUpdateUrl(server.Url("releases/q7/latest.bin"));
    Run();
    EXPECT_TRUE(UpdateReady);
    EXPECT_EQ(RequestedPaths(), (Texts{"/releases/q7/latest.bin", "/releases/q7/latest.bin",
                                       "/releases/q7/latest.bin.sig"}));
}

struct RedirectCase {
    const char *name;
    // Where "/Stridon_Q7.exe" and its ".sig" send the client (a path on the server, or an
    // address); an empty one is served as usual.
    QByteArray program, signature;
    bool ready;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const RedirectCase &c, std::ostream *out)
{
    *out << c.name;
}

class Redirected : public UpdateThreadTest, public ::testing::WithParamInterface<RedirectCase>
{
};

// Update servers hand files out from elsewhere; what counts is the file at the end, and
// its signature still decides.
TEST_P(Redirected, FollowsToTheFileButNeverAwayFromTheWeb)
{
    const RedirectCase &c = GetParam();
    const std::string offered = Offer("moved/Stridon_Q7.exe", LocalStamp + 1);
    // An empty target serves the real bytes, or their signature for a ".sig" path. A target
    // starting with "/" becomes an address on this server; any other target, such as the file
    // address below, is used as it stands. Each redirect is a 302.
    const auto redirect = [&](const QString &path, const QByteArray &to) {
        if (to.isEmpty()) {
            ServedFile file;
            file.Body = QByteArray::fromStdString(
                path.endsWith(".sig") ? TestUpdateKey::Sign(offered) : offered);
            server.Serve(path, file);
            return;
        }
        ServedFile moved;
        moved.Status = 302;
        moved.Location =
            to.startsWith("/") ? server.Url(QString::fromUtf8(to.mid(1))).toUtf8() : to;
        moved.Body = "moved";
        server.Serve(path, moved);
    };
    redirect("Stridon_Q7.exe", c.program);
    redirect("Stridon_Q7.exe.sig", c.signature);
    Run();
    EXPECT_EQ(UpdateReady, c.ready) << recorder.LastText();
    if (!c.ready) {
        EXPECT_TRUE(NothingDownloaded());
        return;
    }
    EXPECT_EQ(TempDir::Read(Download()), offered);
    // The check still asks for the first bytes only where it was sent.
    const QList<ServedRequest> requests = server.Requests();
    // Request 0 is the check at the original path; request 1 is where its redirect led, and it
    // still carries the check's range.
    ASSERT_GE(requests.size(), 2);
    EXPECT_EQ(requests[1].Path, "/moved/Stridon_Q7.exe");
    EXPECT_EQ(requests[1].Headers.value("range"), "bytes=0-4095");
}

// signatureOfAnotherFile points the signature at the program itself, whose bytes are not a valid
// signature. loop sends the program path back to itself, and the last case leaves the web for a
// local file.
const RedirectCase redirects[] = {
    {"bothMoved", "/moved/Stridon_Q7.exe", "/moved/Stridon_Q7.exe.sig", true},
    {"programMoved", "/moved/Stridon_Q7.exe", "", true},
    {"signatureOfAnotherFile", "", "/moved/Stridon_Q7.exe", false},
    {"loop", "/Stridon_Q7.exe", "", false},
    {"toALocalFile", "file:///etc/hostname", "", false},
};

INSTANTIATE_TEST_SUITE_P(Servers, Redirected, ::testing::ValuesIn(redirects),
                         [](const ::testing::TestParamInfo<RedirectCase> &param) {
                             return std::string(param.param.name);
                         });

TEST_F(UpdateThreadTest, DownloadLargerThanTheProgramShows99UntilTheEnd)
{
    // Three times the running program's length, in pieces, so the progress can be seen.
    const std::string offered = Offer("Stridon_Q7.exe", LocalStamp + 1, 3 * LocalSize);
    ServedFile slow;
    slow.Body = QByteArray::fromStdString(offered);
    // Pieces of a quarter of the running program's length, 50 ms apart.
    slow.PieceSize = LocalSize / 4;
    slow.PieceDelayMs = 50;
    server.Serve("Stridon_Q7.exe", slow);
    Run();
    ASSERT_TRUE(UpdateReady);
    std::vector<int> positions;
    for (const std::string &p : recorder.Only("pos"))
        positions.push_back(std::stoi(p));
    ASSERT_GE(positions.size(), 4u);
    EXPECT_EQ(positions.front(), 0);
    EXPECT_EQ(positions.back(), 100);
    // Measured against the running program, one piece is worth 25, so on the way the bar reads 25,
    // 50 or 75. From the fourth piece on it holds at 99, and only the finished download shows 100.
    EXPECT_EQ(positions[positions.size() - 2], 99);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    // Steps on the way, measured against the running program: the pieces are a quarter
    // of its length each, so every position before 99 is a multiple of 25.
    const auto onTheWay =
        std::count_if(positions.begin(), positions.end(), [](int p) { return p > 0 && p < 99; });
    EXPECT_GE(onTheWay, 1);
    for (int p : positions)
        EXPECT_TRUE(p % 25 == 0 || p == 99) << p;
}

TEST_F(UpdateThreadTest, OlderDownloadIsReplaced)
{
    // Files left from an earlier run under the download's own names must be overwritten.
    dir.Write("work/" + DownloadFileName(), "an older download");
    dir.Write("work/" + DownloadSignatureName(), "its signature");
    const std::string offered = Offer("Stridon_Q7.exe", LocalStamp + 1);
    Run();
    EXPECT_EQ(TempDir::Read(Download()), offered);
    EXPECT_EQ(TempDir::Read(Signature()), TestUpdateKey::Sign(offered));
}

struct FailureCase {
    const char *name;
    // arrange changes the two served files, or the fixture, before anything is served.
    std::function<void(UpdateFixture &, ServedFile &program, ServedFile &signature)> arrange;
    std::string text; // the last status text
};

// Cases print as their names.
void PrintTo(const FailureCase &c, std::ostream *out)
{
    *out << c.name;
}

class DownloadFailure : public UpdateThreadTest, public ::testing::WithParamInterface<FailureCase>
{
};

// Whatever goes wrong, no download is left and UpdateReady stays clear.
TEST_P(DownloadFailure, LeavesNothingAndSaysWhy)
{
    const FailureCase &c = GetParam();
    // An older download is put in place first, so every case also covers what becomes of it.
    dir.Write("work/" + DownloadFileName(), "an older download");
    CraftedProgram offered;
    offered.Stamp = LocalStamp + 1;
    offered.Size = 40000;
    ServedFile program, signature;
    program.Body = QByteArray::fromStdString(offered.Bytes());
    signature.Body = QByteArray::fromStdString(TestUpdateKey::Sign(offered.Bytes()));
    c.arrange(*this, program, signature);
    // The check reads the first bytes whole; what goes wrong happens after them.
    server.Serve("Stridon_Q7.exe", program);
    // A null body stands for no signature at all: the ".sig" path is then not served, and the
    // server answers it with 404.
    if (!signature.Body.isNull())
        server.Serve("Stridon_Q7.exe.sig", signature);
    Run();
    EXPECT_FALSE(UpdateReady);
    EXPECT_TRUE(NothingDownloaded());
    EXPECT_EQ(recorder.LastText(), c.text);
}

// With the length announced, a body cut at 20000 of 40000 bytes is a failed download. Without it,
// the short file looks whole and only its signature gives it away. A stall needs the short stall
// timeout to end in time.
const FailureCase failures[] = {
    {"cutInTheMiddle", [](UpdateFixture &, ServedFile &p, ServedFile &) { p.CutAfter = 20000; },
     "Download failed"},
    {"cutWithoutAnnouncedLength",
     [](UpdateFixture &, ServedFile &p, ServedFile &) {
         p.CutAfter = 20000;
         p.AnnounceLength = false;
     },
     "Signature not valid"},
    {"stalledInTheMiddle",
     [](UpdateFixture &t, ServedFile &p, ServedFile &) {
         p.StallAfter = 20000;
         t.context.Network.StallTimeout = UpdateFixture::ShortStall;
     },
     "Download stalled"},
    {"noSignature", [](UpdateFixture &, ServedFile &, ServedFile &s) { s.Body = QByteArray(); },
     "Download not signed"},
    {"wrongSignature",
     [](UpdateFixture &, ServedFile &, ServedFile &s) { s.Body[5] = char(s.Body[5] ^ 1); },
     "Signature not valid"},
    {"signatureOfAnotherFile",
     [](UpdateFixture &, ServedFile &, ServedFile &s) {
         // A valid signature, but over other bytes.
         s.Body = QByteArray::fromStdString(TestUpdateKey::Sign("another file"));
     },
     "Signature not valid"},
    {"signedWithAnotherKey",
     [](UpdateFixture &, ServedFile &p, ServedFile &s) {
         s.Body = QByteArray::fromStdString(SignUpdate(p.Body.toStdString(), *MakeUpdateKeyPair()));
     },
     "Signature not valid"},
    {"signatureTooShort", [](UpdateFixture &, ServedFile &, ServedFile &s) { s.Body.truncate(40); },
     "Signature not valid"},
    {"downloadCannotBeWritten",
     [](UpdateFixture &f, ServedFile &, ServedFile &) {
         // A file where the folder "tmp" belongs.
         std::filesystem::remove_all(f.work / "tmp");
         // With a file named tmp, the download has nowhere to go, and the status bar still shows
         // the text from before the download.
         f.dir.Write("work/tmp", "not a folder");
     },
     "Download New Version"},
};

INSTANTIATE_TEST_SUITE_P(Servers, DownloadFailure, ::testing::ValuesIn(failures),
                         [](const ::testing::TestParamInfo<FailureCase> &param) {
                             return std::string(param.param.name);
                         });

// The reason a download was dropped speaks the user's language, as the rest of the
// program does.
TEST_F(UpdateThreadTest, SaysWhyADownloadWasDroppedInTheUsersLanguage)
{
    struct Case {
        int language;
        const char *text;
    };
    // Each language gets its own StatusRecorder, so only this run's reports count. Forgetting the
    // ".sig" path makes the server answer it with 404.
    for (const Case c : {Case{0, "Download not signed"}, Case{3, "Download nicht signiert"},
                         Case{4, "Téléchargement non signé"}, Case{2, "下载没有签名"}}) {
        SCOPED_TRACE(c.language);
        StatusRecorder seen(status);
        context.Language = c.language;
        Offer("Stridon_Q7.exe", LocalStamp + 1);
        server.Forget("Stridon_Q7.exe.sig");
        Run();
        EXPECT_FALSE(UpdateReady);
        EXPECT_TRUE(NothingDownloaded());
        EXPECT_EQ(seen.LastText(), c.text);
    }
}

// Nothing is offered, so the server answers 404. Because the upgrade is forced, the download is
// still tried, and it fails.
TEST_F(UpdateThreadTest, ForcedDownloadFromAnAddressThatDoesNotOpen)
{
    context.ForceUpgrade = 1;
    Run();
    EXPECT_FALSE(UpdateReady);
    EXPECT_TRUE(NothingDownloaded());
    EXPECT_EQ(recorder.LastText(), "Download failed");
}

TEST_F(UpdateThreadTest, DownloadOverHttps)
{
    // A second server with a certificate of its own; Listening is false if openssl could not make
    // one. ExtraCaCertificatesPem adds that certificate to the authorities the download trusts.
    UpdateTestServer secure(true);
    ASSERT_TRUE(secure.Listening());
    CraftedProgram offered;
    offered.Stamp = LocalStamp + 1;
    ServedFile program, signature;
    program.Body = QByteArray::fromStdString(offered.Bytes());
    signature.Body = QByteArray::fromStdString(TestUpdateKey::Sign(offered.Bytes()));
    secure.Serve("Stridon_Q7.exe", program);
    secure.Serve("Stridon_Q7.exe.sig", signature);
    context.Network.ExtraCaCertificatesPem = {secure.Certificate().toPem()};
    SetUpdateUrl(secure.Url("Stridon_Q7.exe"));
    Run();
    EXPECT_TRUE(UpdateReady);
    EXPECT_EQ(TempDir::Read(Download()), offered.Bytes());
}

TEST_F(UpdateThreadTest, GoesThroughTheSystemProxy)
{
    // The test server stands in for a proxy; the address names a loopback host that
    // nothing serves, so only the proxy can answer.
    Offer("Stridon_Q7.exe", LocalStamp + 1);
    const QByteArray saved = qgetenv("http_proxy"), savedNo = qgetenv("no_proxy");
    // http_proxy points at the test server, and no_proxy is cleared so no exemption applies. Both
    // are restored right after Run, before any assertion can end the test.
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(server.Port()).toUtf8());
    qunsetenv("no_proxy");
    context.Network.SystemProxies = true;
    SetUpdateUrl(QStringLiteral("http://127.0.0.2:9/Stridon_Q7.exe"));
    Run();
    saved.isNull() ? qunsetenv("http_proxy") : qputenv("http_proxy", saved);
    if (!savedNo.isNull())
        qputenv("no_proxy", savedNo);
    EXPECT_TRUE(UpdateReady) << recorder.LastText();
    const QList<ServedRequest> requests = server.Requests();
    ASSERT_FALSE(requests.isEmpty());
    // The request is sent as to a proxy, with the absolute address, and the server answers it by
    // path.
    EXPECT_EQ(requests[0].Line, "GET http://127.0.0.2:9/Stridon_Q7.exe HTTP/1.1");
}

TEST_F(UpdateThreadTest, StopDropsADownloadInProgress)
{
    CraftedProgram offered;
    offered.Stamp = LocalStamp + 1;
    offered.Size = 40000;
    ServedFile program;
    program.Body = QByteArray::fromStdString(offered.Bytes());
    // The server stops after 20000 bytes, and the five-minute stall timeout cannot fire within the
    // test, so only Stop can end the download.
    program.StallAfter = 20000;
    server.Serve("Stridon_Q7.exe", program);
    context.Network.StallTimeout = std::chrono::minutes(5);

    UpdateThread thread(context, status);
    thread.start();
    QElapsedTimer clock;
    clock.start();
    // The partial file shows the download is under way before Stop is called.
    while (!std::filesystem::exists(Partial()) && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(std::filesystem::exists(Partial()));
    clock.restart();
    // Stop is given five seconds but must return well inside two.
    EXPECT_TRUE(thread.Stop(std::chrono::seconds(5)));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_FALSE(UpdateReady);
    EXPECT_TRUE(NothingDownloaded());
}

TEST_F(UpdateThreadTest, TestKeyBuildMarksEveryText)
{
    // A status built with true appends " [test key]" to every text, and each text the run reports
    // is checked for it.
    UpdateStatus marked(true);
    StatusRecorder seen(marked);
    Offer("Stridon_Q7.exe", LocalStamp + 1);
    UpdateThread thread(context, marked);
    thread.start();
    // wait() instead of Run(): the test thread's events are not pumped here.
    ASSERT_TRUE(thread.wait(60000));
    const Texts texts = seen.Only("text");
    ASSERT_FALSE(texts.empty());
    for (const std::string &text : texts)
        EXPECT_TRUE(text.ends_with(" [test key]")) << text;
    EXPECT_TRUE(texts.back().starts_with("New Ver 1.13.0.7 ("));
}

} // namespace
