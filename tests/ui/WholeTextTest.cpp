// Every text of the main window, its pages and the program's dialogs shows whole in all
// six languages: nothing cut, nothing squeezed. The windows are drawn offscreen into
// build/screenshots/ on the way, to be looked at. CTest runs them again on screens scaled
// to 150 % and 200 % (tests/CMakeLists.txt), whose pictures end in -scaled-150 and -scaled-200.
#include "ui/WholeText.h"
#include "app/DialogService.h"
#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "app/ProfileFile.h"
#include "app/WorkPaths.h"
#include "archive/MonthBuffer.h"
#include "archive/StepArchive.h"
#include "platform/Clock.h"
#include "state/DeviceState.h"
#include "state/SettingsValues.h"
#include "support/ProgramStateGuard.h"
#include "support/RecordingDesktop.h"
#include "support/TempDir.h"
#include "ui/CMainDlg.h"
#include "ui/CPageTabCtrl.h"
#include "ui/FormatMessageText.h"
#include "ui/MainWindowControls.h"
#include "ui/controls/CColorLabel.h"
#include "ui/controls/CPercentBar.h"
#include "ui/controls/CTransparentButton.h"
#include "ui/dialogs/CNoticeDlg.h"
#include "ui/dialogs/CQuestionDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

namespace
{

const QString ScreenshotFolder = QStringLiteral(STRIDON_BINARY_DIR "/screenshots");

QString Text(int index)
{
    return QString::fromStdU16String(GetMessageText(Settings.Language, index));
}

void Save(QWidget &window, const QString &name)
{
    QDir().mkpath(ScreenshotFolder);
    // On a scaled screen the picture has the screen's pixels, named by the scale.
    const QImage shot = window.grab().toImage();
    const qreal ratio = window.devicePixelRatio();
    ASSERT_EQ(shot.size(), window.size() * ratio);
    const QString scaled =
        ratio == 1.0 ? QString() : QStringLiteral("-scaled-%1").arg(std::lround(ratio * 100));
    const QString path = QStringLiteral("%1/%2%3.png").arg(ScreenshotFolder, name, scaled);
    EXPECT_TRUE(shot.save(path)) << path.toStdString();
}

// The checker itself: each control is given too little room for its text, which must
// be found, and then enough, which must pass.
struct TightControl {
    const char *name;
    std::function<QWidget *(QWidget *parent, const QString &text)> make;
};

TEST(WholeText, FindsEveryKindOfControlThatCutsItsText)
{
    const QString text = QStringLiteral("Geschwindigkeit (km/h)");
    const TightControl controls[] = {
        {"label", [](QWidget *p, const QString &t) { return new QLabel(t, p); }},
        {"wrapped label",
         [](QWidget *p, const QString &t) {
             auto *label = new QLabel(t + QLatin1Char(' ') + t + QLatin1Char(' ') + t, p);
             label->setWordWrap(true);
             return label;
         }},
        {"own label", [](QWidget *p, const QString &t) { return new CColorLabel(t, p); }},
        {"own label that shrinks its font",
         [](QWidget *p, const QString &t) {
             auto *label = new CColorLabel(t, p);
             label->SetFitToWidth(true);
             return label;
         }},
        {"push button", [](QWidget *p, const QString &t) { return new QPushButton(t, p); }},
        {"radio button", [](QWidget *p, const QString &t) { return new QRadioButton(t, p); }},
        {"check box", [](QWidget *p, const QString &t) { return new QCheckBox(t, p); }},
        {"own radio button",
         [](QWidget *p, const QString &t) {
             return new CTransparentButton(t, CTransparentButton::RadioButton, p);
         }},
        {"group box", [](QWidget *p, const QString &t) { return new QGroupBox(t, p); }},
        {"list heading",
         [](QWidget *p, const QString &t) {
             auto *list = new QTableView(p);
             auto *model = new QStandardItemModel(1, 2, list);
             model->setHorizontalHeaderLabels({QStringLiteral("No"), t});
             list->setModel(model);
             list->horizontalHeader()->setStretchLastSection(false);
             list->setColumnWidth(0, 30);
             list->setColumnWidth(1, 60);
             return list;
         }},
        {"percent bar",
         [](QWidget *p, const QString &t) {
             auto *bar = new CPercentBar(p);
             bar->SetWindowText(t);
             return bar;
         }},
    };
    for (const TightControl &c : controls) {
        QWidget window;
        window.resize(1200, 400);
        QWidget *control = c.make(&window, text);
        control->setObjectName(QStringLiteral("7"));
        control->setGeometry(10, 10, 60, 40);
        window.show();
        QApplication::processEvents();
        const auto tight = CutTexts(window);
        ASSERT_FALSE(tight.empty()) << c.name;
        for (const std::string &finding : tight) {
            EXPECT_NE(finding.find("Geschwindigkeit"), std::string::npos) << c.name << finding;
            EXPECT_NE(finding.find(" 7 "), std::string::npos) << c.name << finding;
        }

        control->setGeometry(10, 10, 1100, 300);
        if (auto *list = qobject_cast<QTableView *>(control))
            list->setColumnWidth(1, 400);
        QApplication::processEvents();
        EXPECT_EQ(Lines(CutTexts(window)), "") << c.name;

        control->hide();
        control->setGeometry(10, 10, 20, 20);
        EXPECT_EQ(Lines(CutTexts(window)), "") << c.name << ": hidden controls do not count";
    }
}

struct WholeTextInEveryLanguage : ::testing::TestWithParam<int> {
    WholeTextInEveryLanguage()
    {
        Settings = SettingsValues{};
        Device = DeviceState{};
        Paths = MakeWorkPaths(folder.Path());
        ProfileFile profile(Paths.SettingsPath);
        profile.WriteInt("Advance", "Language", GetParam());
        profile.WriteString("Personal", "Height", "175");
        profile.WriteString("Personal", "Weight_g", "70000");
        profile.WriteString("Personal", "StepSize", "70");
        profile.WriteString("Summary", "TotalSteps", "1234567");
        profile.WriteString("Summary", "TotalPeriod", "14321");
        // Mission A runs towards a distance and B, past its goal, towards a time: their
        // bars, percentages and running times are shown.
        profile.WriteString("Mission", "A_Mode", "1");
        profile.WriteString("Mission", "A_Status", "1");
        profile.WriteString("Mission", "A_Goes", "5.000000");
        profile.WriteString("Mission", "A_CurSteps", "3572");
        profile.WriteString("Mission", "A_CurPeriodM", "40");
        profile.WriteString("Mission", "B_Mode", "2");
        profile.WriteString("Mission", "B_Status", "1");
        profile.WriteString("Mission", "B_Goes", "2.000000");
        profile.WriteString("Mission", "B_CurPeriodM", "150");
        WriteSampleMonth();
    }

    // A month of everyday activity up to today: walks in the morning, at noon and in the
    // evening, a little different every day.
    void WriteSampleMonth()
    {
        const QDate today = QDate::currentDate();
        MonthBuffer month;
        for (int day = 1; day <= today.day(); ++day) {
            const struct {
                int start, length, pace;
            } walks[] = {{7 * 60 + 20 + day % 15, 25 + day % 20, 95},
                         {12 * 60 + 10, 15 + (day * 7) % 20, 85},
                         {18 * 60 + (day * 13) % 40, 30 + (day * 11) % 45, 110}};
            for (const auto &walk : walks)
                for (int m = 0; m < walk.length; ++m)
                    month.SetCell(day, walk.start + m,
                                  uint16_t(walk.pace + (m * 37 + day * 17) % 30));
        }
        StepArchive(folder.Path()).WriteMonth(today.year(), today.month(), month);
    }

    // Shows every page in turn; each must show its texts whole.
    void CheckEveryPage(CMainDlg &window, const QString &suffix)
    {
        for (int page = 0; page < CPageTabCtrl::PageCount; ++page) {
            TabHost(window).SelectPage(page);
            QApplication::processEvents();
            EXPECT_EQ(Lines(CutTexts(window)), "") << "page " << page << suffix.toStdString();
            Save(window, QStringLiteral("main-%1-page%2%3").arg(GetParam()).arg(page).arg(suffix));
        }
    }

    ProgramStateGuard guard;
    TempDir folder;
    RecordingDesktop desktop;
};

TEST_P(WholeTextInEveryLanguage, OnEveryPageOfTheMainWindow)
{
    CMainDlg window;
    ASSERT_EQ(Settings.Language, GetParam());
    // After a device was seen, so that the options page offers all six languages.
    Device.DeviceSeen = true;
    TabHost(window).DataChanged();
    window.OnTimer(1);
    window.show();
    CheckEveryPage(window, QString());

    // The units the profile, report and missions pages name change with the unit mode.
    Settings.UnitMode = 1;
    TabHost(window).SettingsChanged();
    window.SettingsChanged();
    CheckEveryPage(window, QStringLiteral("-imperial"));
}

TEST_P(WholeTextInEveryLanguage, InTheQuestionAndNoticeDialogs)
{
    // The main window loads the language, Qt's own texts included.
    CMainDlg window;
    const int language = GetParam();
    const struct {
        const char *name;
        QString title, question;
    } questions[] = {
        {"collect", Text(Msg::DataCollection),
         FormatMessageText(Text(Msg::CollectQuestion), {QStringLiteral("E")})},
        {"upgrade", Text(Msg::Upgrade), Text(Msg::NewVersionQuestion)},
    };
    for (const auto &q : questions) {
        CQuestionDlg dialog;
        dialog.SetTitle(q.title);
        dialog.SetQuestion(q.question);
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(Lines(CutTexts(dialog)), "") << q.name;
        Save(dialog, QStringLiteral("question-%1-%2").arg(language).arg(QLatin1String(q.name)));
        dialog.hide();
    }
    for (int mission = 0; mission < 2; ++mission) {
        CNoticeDlg dialog;
        dialog.SetNotice(Text(Msg::MissionCompleted) + QLatin1String(mission == 0 ? "-A" : "-B"));
        dialog.SetPictureKind(mission + 1);
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(Lines(CutTexts(dialog)), "") << "mission " << mission;
        Save(dialog, QStringLiteral("notice-%1-%2").arg(language).arg(mission == 0 ? 'A' : 'B'));
        dialog.hide();
    }
}

TEST_P(WholeTextInEveryLanguage, OnTheReportPageOfADayWithoutSteps)
{
    // A date with nothing in the archive keeps the left axis at 0 to 100, which leaves
    // the least room right of the chart; each report names its own X units there.
    std::filesystem::remove_all(folder.Path() / "Data");
    for (int mode : {0, 1, 2}) {
        ProfileFile(Paths.SettingsPath).WriteInt("Current", "ReportMode", mode);
        CMainDlg window;
        window.show();
        TabHost(window).SelectPage(0);
        QApplication::processEvents();
        EXPECT_EQ(Lines(CutTexts(window)), "") << "report mode " << mode;
        Save(window, QStringLiteral("report-empty-%1-mode%2").arg(GetParam()).arg(mode));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, WholeTextInEveryLanguage, ::testing::Values(0, 1, 2, 3, 4, 5));

} // namespace
