// The online update in the running main window: started by the window, reported on its
// status bar, stopped at exit.
#include "UpdateService.h"
#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "app/ShellHooks.h"
#include "app/WorkPaths.h"
#include "state/SettingsValues.h"
#include "support/ProgramStateGuard.h"
#include "ui/CMainDlg.h"
#include "ui/MainWindowControls.h"
#include "ui/controls/CPercentBar.h"
#include "update/UpdateFixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

namespace
{

// Proxy settings of the environment would send the loopback requests elsewhere.
class NoProxyEnvironment
{
public:
    NoProxyEnvironment()
    {
        for (const char *name : Names)
            if (qEnvironmentVariableIsSet(name)) {
                m_saved.emplace_back(name, qgetenv(name));
                qunsetenv(name);
            }
    }
    ~NoProxyEnvironment()
    {
        for (const auto &[name, value] : m_saved)
            qputenv(name, value);
    }

private:
    static constexpr const char *Names[] = {"http_proxy",  "HTTP_PROXY", "https_proxy",
                                            "HTTPS_PROXY", "all_proxy",  "ALL_PROXY"};
    std::vector<std::pair<const char *, QByteArray>> m_saved;
};

class MainWindowUpdate : public UpdateFixture
{
public:
    void SetUp() override
    {
        UpdateFixture::SetUp();
        if (!TestUpdateKey::BuildTrustsTestKey())
            GTEST_SKIP() << "this build trusts another key than the test key";
        Paths = MakeWorkPaths(work);
        Settings = SettingsValues{};
        InstallUpdateService();
    }
    void TearDown() override
    {
        StopUpdateService();
        UpdateFixture::TearDown();
    }

    static bool WaitUntil(const std::function<bool()> &done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    // Offers a newer program of `length` bytes that comes in pieces of `pieceSize`, 20 ms
    // apart, and leaves settings that fetch it at once; `advance` adds to them. Gives the
    // bytes offered.
    std::string OfferSlowly(std::size_t length, std::size_t pieceSize, const std::string &advance)
    {
        const std::string offered = Offer("Stridon_Q7.exe", LocalStamp + 1, length);
        ServedFile slow;
        slow.Body = QByteArray::fromStdString(offered);
        slow.PieceSize = static_cast<qint64>(pieceSize);
        slow.PieceDelayMs = 20;
        server.Serve("Stridon_Q7.exe", slow);
        dir.Write("work/Stridon2.INI",
                  "[Advance]\nAutoUpgrade=1\nForceUpgrade=1\n" + advance +
                      "UpdateURL=" + server.Url("Stridon_Q7.exe").toStdString() + "\n");
        return offered;
    }

    ProgramStateGuard guard;
    NoProxyEnvironment noProxies;
};

TEST_F(MainWindowUpdate, StatusBarShowsTheDownloadAndItsEnd)
{
    // The tests' own program carries no build stamp, so it is never older: the download
    // is forced. The progress is measured against that program's length; the offer is a
    // little longer and comes slowly, so the bar can be seen on its way.
    const auto own = static_cast<std::size_t>(std::filesystem::file_size("/proc/self/exe"));
    const std::string offered = OfferSlowly(own + own / 5, own / 50, "AutoConfirm=1\n");

    CMainDlg window;
    window.show();
    CPercentBar *bar = &ProgressBar(window);
    ASSERT_TRUE(WaitUntil([&] { return bar->Pos() > 0 && bar->Pos() < 99; }))
        << bar->DisplayText().toStdString();
    EXPECT_TRUE(bar->isVisible());
    const QString out = QStringLiteral(STRIDON_BINARY_DIR "/screenshots");
    QDir().mkpath(out);
    window.grab().save(out + QStringLiteral("/main-update-downloading.png"));

    ASSERT_TRUE(WaitUntil([&] { return bar->WindowText().startsWith("New Ver"); }))
        << bar->DisplayText().toStdString();
    EXPECT_TRUE(UpdateReady);
    EXPECT_EQ(bar->Pos(), 100);
    EXPECT_TRUE(bar->ShowText());
    EXPECT_EQ(bar->WindowText(),
              QStringLiteral("New Ver 1.13.0.7 (%1) [test key]").arg(offered.size()));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor ended with the check";
    window.grab().save(out + QStringLiteral("/main-update-ready.png"));
    EXPECT_EQ(TempDir::Read(Download()), offered);
}

// What the check found stays on the status bar; it speaks every language chosen later,
// also one chosen while the check was still on its way.
TEST_F(MainWindowUpdate, CheckResultOnTheStatusBarFollowsTheLanguage)
{
    // The tests' own program carries no build stamp: no offer is newer.
    Offer("Stridon_Q7.exe", LocalStamp + 1);
    dir.Write("work/Stridon2.INI", "[Advance]\nAutoUpgrade=1\nUpdateURL=" +
                                       server.Url("Stridon_Q7.exe").toStdString() + "\n");
    CMainDlg window;
    window.show();
    // Chosen before the answer came.
    Settings.Language = 3;
    window.SettingsChanged();
    CPercentBar &bar = ProgressBar(window);
    const auto shown = [&](int language) {
        return QString::fromStdU16String(GetMessageText(language, Msg::NoNewVersion)) +
               UpdateStatus::TestKeyMark();
    };
    ASSERT_TRUE(WaitUntil([&] { return bar.WindowText() == shown(3); }))
        << bar.WindowText().toStdString();
    StopUpdateService();
    QCoreApplication::processEvents();
    for (const int language : {4, 1, 0}) {
        Settings.Language = language;
        window.SettingsChanged();
        EXPECT_EQ(bar.WindowText(), shown(language)) << language;
        EXPECT_TRUE(bar.isVisible());
    }
}

// The message at the end of a download speaks the language chosen while it came, not
// the one the program started with.
TEST_F(MainWindowUpdate, MessageAfterTheDownloadSpeaksTheLanguageChosenMeanwhile)
{
    const auto own = static_cast<std::size_t>(std::filesystem::file_size("/proc/self/exe"));
    OfferSlowly(own, own / 20, "AutoConfirm=0\n");
    CMainDlg window;
    window.show();
    CPercentBar &bar = ProgressBar(window);
    ASSERT_TRUE(WaitUntil([&] { return bar.Pos() > 0; }));
    ASSERT_FALSE(UpdateReady) << "the download ended before the language changed";
    Settings.Language = 3;
    window.SettingsChanged();
    ASSERT_TRUE(WaitUntil([&] { return !DialogService::Log().empty(); }));
    const DialogRequest told = DialogService::Log().back();
    EXPECT_EQ(told.Kind, DialogKind::Message);
    EXPECT_EQ(told.Text, GetMessageText(3, Msg::ToolUpdated));
    EXPECT_TRUE(UpdateReady);
}

TEST_F(MainWindowUpdate, NotStartedWhenUpgradesAreOff)
{
    Offer("Stridon_Q7.exe", LocalStamp + 1);
    dir.Write("work/Stridon2.INI", "[Advance]\nAutoUpgrade=0\nForceUpgrade=0\nUpdateURL=" +
                                       server.Url("Stridon_Q7.exe").toStdString() + "\n");
    CMainDlg window;
    QCoreApplication::processEvents();
    StopUpdateService();
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_FALSE(ProgressBar(window).isVisible());
}

TEST_F(MainWindowUpdate, ClosingTheProgramDuringADownloadLeavesNothing)
{
    CraftedProgram offered;
    offered.Stamp = LocalStamp + 1;
    offered.Size = 40000;
    ServedFile stalled;
    stalled.Body = QByteArray::fromStdString(offered.Bytes());
    stalled.StallAfter = 20000;
    server.Serve("Stridon_Q7.exe", stalled);
    dir.Write("work/Stridon2.INI", "[Advance]\nAutoUpgrade=1\nForceUpgrade=1\nUpdateURL=" +
                                       server.Url("Stridon_Q7.exe").toStdString() + "\n");
    {
        CMainDlg window;
        ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(Partial()); }));
    }
    QElapsedTimer clock;
    clock.start();
    StopUpdateService();
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_FALSE(UpdateReady);
    EXPECT_TRUE(NothingDownloaded());
}

} // namespace
