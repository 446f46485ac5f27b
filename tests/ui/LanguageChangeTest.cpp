// Changing the language while the program runs: a choice on the user options page
// renews the tab captions, the main window and every text of every page.
#include "app/DialogService.h"
#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "app/ProfileFile.h"
#include "app/ShellHooks.h"
#include "app/WorkPaths.h"
#include "state/DeviceState.h"
#include "state/SettingsValues.h"
#include "support/ProgramStateGuard.h"
#include "support/TempDir.h"
#include "ui/CBitmapPage.h"
#include "ui/CMainDlg.h"
#include "ui/CPageTabCtrl.h"
#include "ui/MainWindowControls.h"
#include "ui/WhenShown.h"
#include "ui/controls/CColorLabel.h"
#include "ui/dialogs/CQuestionDlg.h"
#include "ui/report/CReportList.h"
#include "ui/report/CReportPage.h"
#include "ui/report/ReportListModel.h"
#include "ui/report/ReportPageControls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

QString Text(int language, int index)
{
    return QString::fromStdU16String(GetMessageText(language, index));
}

QSet<QString> CatalogueTexts(int language)
{
    QSet<QString> texts;
    for (int index = 0; index < MessageCount; ++index)
        texts.insert(Text(language, index).trimmed());
    texts.remove(QString());
    return texts;
}

// A control counts while it and everything up to its page are shown, whether or not
// its page is the one on top.
bool ShownOnItsPage(const QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget->isHidden())
            return false;
        if (qobject_cast<const CBitmapPage *>(widget))
            return true;
    }
    return true;
}

// Everything a user reads or hears of a control.
QStringList TextsOf(const QWidget *widget)
{
    QStringList texts{widget->accessibleName()};
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        texts << label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        texts << button->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        texts << group->title();
    if (const auto *tabs = qobject_cast<const QTabBar *>(widget)) {
        for (int tab = 0; tab < tabs->count(); ++tab)
            texts << tabs->tabText(tab);
    }
    return texts;
}

struct LanguageChange : ::testing::Test {
    LanguageChange()
    {
        Settings = SettingsValues{};
        Device = DeviceState{};
        Paths = MakeWorkPaths(folder.Path());
        ProfileFile profile(Paths.SettingsPath);
        profile.WriteString("Personal", "Height", "175");
        profile.WriteString("Personal", "Weight_g", "70000");
        profile.WriteString("Personal", "StepSize", "70");
    }
    ~LanguageChange() override {}

    // Shows the options page after a device was seen, so that all six languages are
    // offered, and clicks the radio button of a language.
    static void Choose(CMainDlg &window, int language)
    {
        Device.DeviceSeen = true;
        TabHost(window).DataChanged();
        TabHost(window).SelectPage(CPageTabCtrl::OptionPage);
        QApplication::processEvents();
        auto *radio = window.findChild<QAbstractButton *>(QString::number(1440 + language));
        ASSERT_NE(radio, nullptr);
        ASSERT_TRUE(radio->isVisible());
        QTest::mouseClick(radio, Qt::LeftButton);
    }

    TempDir folder;
    ProgramStateGuard guard;
};

TEST_F(LanguageChange, RenewsTabsWindowAndReportPage)
{
    CMainDlg window;
    window.show();
    auto *report = qobject_cast<CReportPage *>(TabHost(window).Page(CPageTabCtrl::ReportPage));
    ASSERT_NE(report, nullptr);
    const int tabCaptions[] = {23, 24, 25, 26, 59, 99};
    // From English through every language and back.
    for (int language : {3, 1, 4, 2, 5, 0}) {
        Choose(window, language);
        ASSERT_EQ(Settings.Language, language);
        EXPECT_EQ(ProfileFile(Paths.SettingsPath).ReadInt("Advance", "Language", -1), language);

        QTabBar *tabs = &TabBar(window);
        for (int tab = 0; tab < CPageTabCtrl::PageCount; ++tab)
            EXPECT_EQ(tabs->tabText(tab), Text(language, tabCaptions[tab])) << language;
        EXPECT_EQ(
            window.windowTitle(),
            QStringLiteral("Q7 %1, Ver 1.012   2015/05/27").arg(Text(language, Msg::AppName)));
        EXPECT_EQ(Label(window, CMainDlg::DeviceLabelId).text(), Text(language, Msg::NoDevice));

        EXPECT_EQ(ReportModeButton(*report, 0).text(), Text(language, Msg::MonthReport));
        EXPECT_EQ(ReportModeButton(*report, 2).text(), Text(language, Msg::DayReport));
        EXPECT_EQ(ReportButton(*report, CReportPage::DeleteId).text(), Text(language, Msg::Delete));
        EXPECT_EQ(
            ReportList(*report).Model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
            Text(language, Msg::Steps));
    }
}

// The texts of the English catalogue that `language` words differently and that a
// control of the window still shows or is named by.
QStringList EnglishLeft(const CMainDlg &window, int language)
{
    static const QSet<QString> english = CatalogueTexts(0);
    const QSet<QString> current = CatalogueTexts(language);
    QStringList left;
    const auto widgets = window.findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        if (!ShownOnItsPage(widget))
            continue;
        for (const QString &text : TextsOf(widget)) {
            const QString trimmed = text.trimmed();
            if (english.contains(trimmed) && !current.contains(trimmed))
                left << widget->objectName() + QLatin1Char(':') + trimmed;
        }
    }
    if (english.contains(window.windowTitle().trimmed()))
        left << QStringLiteral("title:") + window.windowTitle();
    return left;
}

TEST_F(LanguageChange, LeavesNoTextOfTheLanguageBefore)
{
    CMainDlg window;
    window.show();
    for (int language = 1; language < LanguageCount; ++language) {
        Choose(window, language);
        ASSERT_EQ(Settings.Language, language);
        // A text of the English catalogue that this language words differently must be
        // gone from every control of every page and from the window.
        const QStringList left = EnglishLeft(window, language);
        EXPECT_TRUE(left.isEmpty())
            << language << ": " << left.join(QStringLiteral(", ")).toStdString();
        Choose(window, 0);
    }
}

// A mission past its goal is congratulated again after a change of language: once, in
// the new language, when the whole window speaks it, never halfway through the change.
TEST_F(LanguageChange, CongratulationComesWhenTheWholeWindowHasChanged)
{
    ProfileFile profile(Paths.SettingsPath);
    for (const auto &[key, value] :
         {std::pair{"A_Mode", "0"}, std::pair{"A_Status", "1"}, std::pair{"A_Goes", "100.000000"},
          std::pair{"A_CurSteps", "150"}})
        profile.WriteString("Mission", key, value);
    CMainDlg window;
    window.show();
    // The missions page, made with the others once they are wanted, congratulates at
    // opening; that notice is answered unattended.
    ASSERT_NE(TabHost(window).Page(CPageTabCtrl::MissionPage), nullptr);
    QApplication::processEvents();

    struct Seen {
        std::u16string notice;
        QString title;
        QStringList englishLeft;
    };
    std::vector<Seen> seen;
    const int german = 3;
    DialogService::SetUnattended(false);
    DialogService::Install([&](const DialogRequest &request) {
        if (request.Kind == DialogKind::Notice)
            seen.push_back({request.Text, window.windowTitle(), EnglishLeft(window, german)});
        return DialogService::DefaultAnswer(request);
    });
    Choose(window, german);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !seen.empty(); }, 2000));
    QApplication::processEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].notice, GetMessageText(german, Msg::MissionCompleted) + u"-A");
    EXPECT_EQ(seen[0].title.toStdString(), QStringLiteral("Q7 %1, Ver 1.012   2015/05/27")
                                               .arg(Text(german, Msg::AppName))
                                               .toStdString());
    EXPECT_TRUE(seen[0].englishLeft.isEmpty())
        << seen[0].englishLeft.join(QStringLiteral(", ")).toStdString();
}

// The words on the buttons of the question dialog and of a message box: Yes and No.
QStringList AnswerWords(bool question)
{
    QStringList words;
    WhenShown([&](QDialog *dialog) {
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            if (button->isVisible())
                words << button->text();
        }
        words.sort();
        dialog->reject();
    });
    if (question)
        DialogService::Question(u"Data Collection", u"?");
    else
        DialogService::Message(u"?", u"Stridon", MessageYesNo);
    return words;
}

TEST_F(LanguageChange, StandardButtonsSpeakTheLanguageFromStartAndAfterEveryChange)
{
    DialogService::SetUnattended(false);
    ProfileFile(Paths.SettingsPath).WriteInt("Advance", "Language", 3);
    CMainDlg window;
    window.show();
    const struct {
        int language;
        QStringList words; // sorted
    } cases[] = {
        {3, {QStringLiteral("&Ja"), QStringLiteral("&Nein")}},
        {4, {QStringLiteral("&Non"), QStringLiteral("&Oui")}},
        {5, {QStringLiteral("&No"), QStringLiteral("&S\u00ED")}},
        {1, {QStringLiteral("\u5426(&N)"), QStringLiteral("\u662F(&Y)")}},
        {2, {QStringLiteral("\u5426(&N)"), QStringLiteral("\u662F(&Y)")}},
        {0, {QStringLiteral("&No"), QStringLiteral("&Yes")}},
    };
    for (const auto &c : cases) {
        if (c.language != 3)
            Choose(window, c.language);
        ASSERT_EQ(Settings.Language, c.language);
        EXPECT_EQ(AnswerWords(true), c.words) << "question, language " << c.language;
        EXPECT_EQ(AnswerWords(false), c.words) << "message box, language " << c.language;
    }
}

TEST_F(LanguageChange, StoredLanguageAndDeviceVisibilityAtStart)
{
    // Device discovery's reset at start marks the device as seen; the window clears it
    // again, so the languages offered after a device stay hidden until one comes.
    Device.DeviceSeen = true;
    {
        CMainDlg window;
        window.show();
        TabHost(window).SelectPage(CPageTabCtrl::OptionPage);
        QApplication::processEvents();
        EXPECT_FALSE(Device.DeviceSeen);
        for (int language = 0; language < LanguageCount; ++language) {
            auto *radio = window.findChild<QWidget *>(QString::number(1440 + language));
            ASSERT_NE(radio, nullptr);
            EXPECT_EQ(radio->isVisible(), language < 3) << language;
        }
        Device.DeviceSeen = true; // a device came and went
        TabHost(window).DataChanged();
        for (int language = 0; language < LanguageCount; ++language)
            EXPECT_TRUE(window.findChild<QWidget *>(QString::number(1440 + language))->isVisible());
    }
}

} // namespace
