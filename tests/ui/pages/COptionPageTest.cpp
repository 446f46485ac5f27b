// The user options page: languages, units, the three options, the external tool, the
// slight-movement threshold and the locale information, driven through its controls.
#include "ui/pages/COptionPage.h"

#include "app/DialogService.h"
#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "app/ShellHooks.h"
#include "app/WorkPaths.h"
#include "state/DeviceState.h"
#include "state/SettingsValues.h"
#include "support/ProgramStateGuard.h"
#include "support/TempDir.h"
#include "ui/WholeText.h"
#include "ui/controls/CColorLabel.h"
#include "ui/controls/CHoverButton2.h"
#include "ui/controls/CTransparentButton.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// Reads the catalogue entry in whatever language Settings holds at the moment of the call, so an
// expectation built after a language click compares against the newly chosen language.
QString Text(int index)
{
    return QString::fromStdU16String(GetMessageText(Settings.Language, index));
}

// Fixture shared by the option page tests. It resets the global settings, device state and paths
// onto a fresh temporary folder, and counts the two shell notifications the page sends.
struct OptionPage : ::testing::Test {
    OptionPage()
    {
        // The constructor body runs after every member, guard included, has been constructed, so
        // these resets happen with the guard already in place.
        Settings = SettingsValues{};
        Device = DeviceState{};
        // StoreSettings writes Stridon2.INI into this same folder, and the tests read the page's
        // writes back through Paths.SettingsPath.
        Paths = MakeWorkPaths(folder.Path());
        // Reset here, and again before each select case, so the size checks on DialogService::Log
        // count only the dialogs of that test or case.
        DialogService::Reset();
        // Each SettingsChanged call bumps pagesTold and each WindowSettingsChanged call bumps
        // windowTold. Tests zero both before opening a page and compare them after one action.
        ShellHooks::Install(&ShellHooks::SettingsChanged, [this] { ++pagesTold; });
        ShellHooks::Install(&ShellHooks::WindowSettingsChanged, [this] { ++windowTold; });
    }
    // The destructor body runs before members are destroyed, so the page is gone before guard, the
    // counters and the temporary folder are torn down.
    ~OptionPage() override { page.reset(); }

    // Replaces the whole settings file. The threshold cases use an empty string as a file with no
    // keys at all.
    void StoreSettings(const std::string &content) { folder.Write("Stridon2.INI", content); }
    std::string StoredSettings() const { return TempDir::Read(Paths.SettingsPath); }

    void Open()
    {
        // Each call makes a new page and destroys the previous one, so a loop over cases gets a
        // fresh page per case. The fixed size and processEvents let it lay out and show before any
        // check.
        page = std::make_unique<COptionPage>();
        page->resize(793, 500);
        page->show();
        QApplication::processEvents();
    }

    template <typename Control = QWidget> Control *Find(int id) const
    {
        // Controls are found by an object name equal to their decimal id. A missing one is
        // reported as a failure naming the id.
        auto *control = page->findChild<Control *>(QString::number(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    // isVisibleTo the page answers whether the control would be visible whenever the page is,
    // regardless of the window being on screen.
    bool Shown(int id) const { return Find(id)->isVisibleTo(page.get()); }
    void Click(int id) { QTest::mouseClick(Find(id), Qt::LeftButton); }
    void Type(int id, const QString &text)
    {
        auto *edit = Find<QLineEdit>(id);
        // Clearing first makes the typed text replace what the edit started with instead of being
        // appended; keyClicks then sends it key by key as a user would.
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    TempDir folder;
    std::unique_ptr<COptionPage> page;
    int pagesTold = 0;
    int windowTold = 0;
    ProgramStateGuard guard;
};

// Languages 0 to 2 are shown in every case listed. Languages 3 to 5 are shown when the device was
// seen before the page opened. They are also shown when it is seen afterwards and DataChanged or
// SettingsChanged follows. A later DeviceSeen with no notification leaves them hidden. The radio
// buttons (1440 + language) and their pictures (1430 + language) follow the same rule.
TEST_F(OptionPage, LanguagesThreeToFiveAppearFromTheFirstRefreshAfterADeviceEvent)
{
    enum Event { None, Data, SettingsNote };
    struct Case {
        bool seenBefore;
        bool seenAfter;
        Event event;
        bool laterShown;
    };
    // Each case reads: device seen when opened, seen afterwards, the notification that follows,
    // and whether languages 3 to 5 must then be shown.
    const Case cases[] = {
        {false, false, None, false}, {false, false, Data, false},       {false, true, None, false},
        {false, true, Data, true},   {false, true, SettingsNote, true}, {true, true, None, true},
    };
    for (const Case &c : cases) {
        Device.DeviceSeen = c.seenBefore;
        Open();
        Device.DeviceSeen = c.seenAfter;
        if (c.event == Data)
            page->DataChanged();
        else if (c.event == SettingsNote)
            page->SettingsChanged();
        for (int language = 0; language < 6; ++language) {
            const bool expected = language < 3 || c.laterShown;
            EXPECT_EQ(Shown(1440 + language), expected) << language << " " << c.event;
            EXPECT_EQ(Shown(1430 + language), expected) << language << " " << c.event;
        }
    }
}

TEST_F(OptionPage, PictureClickActsAsItsRadioButton)
{
    Device.DeviceSeen = true;
    for (int language = 0; language < 6; ++language) {
        std::string stored[2];
        int told[2][2];
        for (int picture = 0; picture < 2; ++picture) {
            StoreSettings("[Personal]\nHeight=170\n");
            // Starting from a different language makes each click a real change: language 0 starts
            // from 1, every other from 0.
            Settings.Language = language == 0 ? 1 : 0;
            pagesTold = windowTold = 0;
            Open();
            // Run 0 clicks the radio button, run 1 its picture. Both runs must leave the same file
            // and the same notification counts.
            Click((picture ? 1430 : 1440) + language);
            EXPECT_EQ(Settings.Language, language);
            EXPECT_TRUE(Find<QAbstractButton>(1440 + language)->isChecked()) << language;
            // The units radio is read after the click, and Text uses the new Settings.Language, so
            // this checks that the page relabelled itself.
            EXPECT_EQ(Find<QAbstractButton>(2027)->text(), Text(Msg::MetricUnits));
            stored[picture] = StoredSettings();
            told[picture][0] = pagesTold;
            told[picture][1] = windowTold;
            Settings.Language = 0;
        }
        // The click writes only the Language key, appended in a new [Advance] section after the
        // existing [Personal] content, and sends one notification of each kind.
        EXPECT_EQ(stored[0],
                  "[Personal]\nHeight=170\n[Advance]\nLanguage=" + std::to_string(language) + "\n");
        EXPECT_EQ(stored[1], stored[0]);
        EXPECT_EQ(told[0][0], 1);
        EXPECT_EQ(told[0][1], 1);
        EXPECT_EQ(told[1][0], told[0][0]);
        EXPECT_EQ(told[1][1], told[0][1]);
    }
}

TEST_F(OptionPage, ThresholdIsStoredOnlyAtARefreshAndOnlyWhenItDiffers)
{
    enum Action { Nothing, Data, SettingsNote, Language };
    struct Case {
        const char *stored;
        int inMemory;
        const char *typed;
        Action action;
        int threshold;
        const char *after;
    };
    // Nothing is stored until DataChanged, SettingsChanged or a language click. Leading blanks are
    // skipped and reading stops at the first non-digit, so '  12 steps' gives 12. A missing key
    // counts as 0, so typing 0 writes nothing. 'abc' keeps the in-memory 4, which differs from the
    // missing key and so is written. '99999999999' gives 0 and writes nothing. A stored ' 7'
    // matches a typed 7, so the file keeps its spacing. A language click writes the threshold
    // first: [Sleep] comes before [Advance].
    const Case cases[] = {
        {"", 0, "5", Nothing, 0, ""},
        {"", 0, "5", Data, 5, "[Sleep]\nSlightMoving=5\n"},
        {"", 0, "5", SettingsNote, 5, "[Sleep]\nSlightMoving=5\n"},
        {"", 0, "5", Language, 5, "[Sleep]\nSlightMoving=5\n[Advance]\nLanguage=1\n"},
        {"", 0, "  12 steps", Data, 12, "[Sleep]\nSlightMoving=12\n"},
        {"", 0, "-3", Data, -3, "[Sleep]\nSlightMoving=-3\n"},
        {"", 0, "0", Data, 0, ""},
        {"", 4, "abc", Data, 4, "[Sleep]\nSlightMoving=4\n"},
        {"", 0, "99999999999", Data, 0, ""},
        {"[Sleep]\nSlightMoving= 7\n", 7, "7", Data, 7, "[Sleep]\nSlightMoving= 7\n"},
        {"[Sleep]\nSlightMoving=7\n", 7, "", Data, 7, "[Sleep]\nSlightMoving=7\n"},
        {"[Sleep]\nSlightMoving=7\n", 7, "9", Data, 9, "[Sleep]\nSlightMoving=9\n"},
    };
    for (const Case &c : cases) {
        StoreSettings(c.stored);
        Settings.SlightMoving = c.inMemory;
        Settings.Language = 0;
        Open();
        Type(2022, QString::fromLatin1(c.typed));
        switch (c.action) {
        case Nothing:
            break;
        case Data:
            page->DataChanged();
            break;
        case SettingsNote:
            page->SettingsChanged();
            break;
        case Language:
            Click(1441);
            break;
        }
        // Memory and file are checked after the single action, with the typed text printed on a
        // failure.
        EXPECT_EQ(Settings.SlightMoving, c.threshold) << c.typed;
        EXPECT_EQ(StoredSettings(), c.after) << c.typed;
    }
}

TEST_F(OptionPage, ThresholdEditStartsWithTheThreshold)
{
    Settings.SlightMoving = 6;
    StoreSettings("[Sleep]\nSlightMoving=6\n");
    Open();
    EXPECT_EQ(Find<QLineEdit>(2022)->text(), QStringLiteral("6"));
    // Masking out the vertical flags makes only horizontal centring count.
    EXPECT_EQ(Find<QLineEdit>(2022)->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
}

TEST_F(OptionPage, ExternalToolControlsAreNeverVisibleWithoutEnableRunExtraEXE)
{
    struct Case {
        const char *settings;
        int extraExe;
        bool shown;
    };
    // Only the stored EnableRunExtraEXE key decides visibility. A missing key or 0 hides the tool
    // controls whatever ExtraEXE holds; 1 and 2 both show them.
    const Case cases[] = {
        {"", 0, false},
        {"", 1, false},
        {"[Advance]\nEnableRunExtraEXE=0\n", 1, false},
        {"[Advance]\nEnableRunExtraEXE=1\n", 0, true},
        {"[Advance]\nEnableRunExtraEXE=2\n", 1, true},
    };
    // The ExtraEXE box, its label, the select button clicked by the select test, and the path
    // edit.
    const int tool[] = {1400, 2039, 2029, 2031};
    for (const Case &c : cases) {
        StoreSettings(c.settings);
        Settings.ExtraEXE = c.extraExe;
        Device.DeviceSeen = false;
        Open();
        auto check = [&](const char *when) {
            for (int id : tool)
                EXPECT_EQ(Shown(id), c.shown) << c.settings << " " << id << " " << when;
            // Visibility and enabled state are separate. The select button and path edit follow
            // the in-memory ExtraEXE flag even while hidden.
            EXPECT_EQ(Find(2029)->isEnabled(), Settings.ExtraEXE != 0) << when;
            EXPECT_EQ(Find(2031)->isEnabled(), Settings.ExtraEXE != 0) << when;
        };
        check("opened");
        page->DataChanged();
        check("data");
        Device.DeviceSeen = true;
        page->SettingsChanged();
        check("settings");
        // Toggling AutoConfirm and switching language, after the device was seen and a settings
        // note was sent, must not change the tool controls either.
        Click(1398);
        Click(1441);
        check("language");
        // Once the page is made, a change of the setting does not bring them back.
        StoreSettings("[Advance]\nEnableRunExtraEXE=1\n");
        page->SettingsChanged();
        check("enabled later");
    }
}

TEST_F(OptionPage, CheckBoxesStoreTheirFlagsAtEachClick)
{
    struct Case {
        int box;
        int SettingsValues::*value;
        const char *key;
    };
    // Member pointers let one loop check each box against its own field and key.
    const Case cases[] = {
        {1398, &SettingsValues::AutoConfirm, "AutoConfirm"},
        {1399, &SettingsValues::FetchingLog, "FetchingLog"},
        {1400, &SettingsValues::ExtraEXE, "ExtraEXE"},
    };
    for (const Case &c : cases) {
        Settings = SettingsValues{};
        // The stored EnableRunExtraEXE=1 keeps box 1400 visible and clickable.
        StoreSettings("[Advance]\nEnableRunExtraEXE=1\n");
        Open();
        // The settings were just reset, so each box starts unchecked.
        EXPECT_FALSE(Find<QAbstractButton>(c.box)->isChecked());
        Click(c.box);
        EXPECT_EQ(Settings.*c.value, 1) << c.key;
        // Each click writes at once. The key is appended under the existing [Advance] section as
        // 1, then rewritten in place as 0 on the second click.
        EXPECT_EQ(StoredSettings(),
                  std::string("[Advance]\nEnableRunExtraEXE=1\n") + c.key + "=1\n");
        Click(c.box);
        EXPECT_EQ(Settings.*c.value, 0) << c.key;
        EXPECT_EQ(StoredSettings(),
                  std::string("[Advance]\nEnableRunExtraEXE=1\n") + c.key + "=0\n");
        // Only the external tool switches its path and button.
        Click(c.box);
        // The third click sets the flag back to 1. Only box 1400 sets ExtraEXE, so only it enables
        // the select button and path edit; for the other boxes ExtraEXE stays 0 from the reset.
        EXPECT_EQ(Find(2029)->isEnabled(), c.box == 1400) << c.key;
        EXPECT_EQ(Find(2031)->isEnabled(), c.box == 1400) << c.key;
        // None of these clicks sends either shell notification.
        EXPECT_EQ(pagesTold + windowTold, 0);
    }
}

TEST_F(OptionPage, CheckBoxesStartWithTheStoredOptions)
{
    for (int on = 0; on < 2; ++on) {
        Settings.AutoUpgrade = on;
        Settings.AutoConfirm = on;
        // FetchingLog is set opposite to the others, so a box showing the wrong flag fails the
        // check.
        Settings.FetchingLog = 1 - on;
        Settings.ExtraEXE = on;
        Settings.ExtraEXEFileName = on ? "/opt/tools/report-mailer" : "";
        StoreSettings("[Advance]\nEnableRunExtraEXE=1\n");
        Open();
        EXPECT_EQ(Find<QAbstractButton>(1401)->isChecked(), on == 1);
        EXPECT_EQ(Find<QAbstractButton>(1398)->isChecked(), on == 1);
        EXPECT_EQ(Find<QAbstractButton>(1399)->isChecked(), on == 0);
        EXPECT_EQ(Find<QAbstractButton>(1400)->isChecked(), on == 1);
        EXPECT_EQ(Find<QLineEdit>(2031)->text(), QString::fromStdString(Settings.ExtraEXEFileName));
    }
}

TEST_F(OptionPage, AutoUpgradeIsCarriedButCannotBeChanged)
{
    for (int autoUpgrade : {0, 1}) {
        Settings.AutoUpgrade = autoUpgrade;
        StoreSettings("");
        Open();
        for (int id : {1401, 2036}) {
            EXPECT_FALSE(Shown(id)) << id;
            EXPECT_FALSE(Find(id)->isEnabled()) << id;
        }
        EXPECT_EQ(Find<QAbstractButton>(1401)->isChecked(), autoUpgrade == 1);
        // Showing the hidden box by hand and clicking it changes nothing, since Qt delivers no
        // mouse clicks to a disabled widget. The next SettingsChanged hides it again.
        Find(1401)->show();
        Click(1401);
        page->SettingsChanged();
        EXPECT_FALSE(Shown(1401));
        EXPECT_EQ(Find<QAbstractButton>(1401)->isChecked(), autoUpgrade == 1);
        EXPECT_EQ(Settings.AutoUpgrade, autoUpgrade);
        EXPECT_EQ(StoredSettings(), "");
    }
}

TEST_F(OptionPage, UnitChoiceIsStoredAndToldToEveryPageAndTheWindow)
{
    struct Case {
        int start;
        int click;
        int unit;
    };
    // The third case clicks the radio that is already checked; it still stores UnitMode=0 and
    // sends both notifications once.
    const Case cases[] = {{0, 2028, 1}, {1, 2027, 0}, {0, 2027, 0}};
    for (const Case &c : cases) {
        Settings.UnitMode = c.start;
        // Language 2 is set so the check below shows that a unit click leaves the language alone.
        Settings.Language = 2;
        StoreSettings("");
        pagesTold = windowTold = 0;
        Open();
        EXPECT_TRUE(Find<QAbstractButton>(c.start == 0 ? 2027 : 2028)->isChecked());
        Click(c.click);
        EXPECT_EQ(Settings.UnitMode, c.unit);
        EXPECT_EQ(Settings.Language, 2);
        EXPECT_EQ(pagesTold, 1);
        EXPECT_EQ(windowTold, 1);
        // The file started empty, so it holds only the [Current] section with UnitMode.
        EXPECT_EQ(StoredSettings(), "[Current]\nUnitMode=" + std::to_string(c.unit) + "\n");
    }
}

TEST_F(OptionPage, NotificationsShowTheLanguageAndUnitsChosenElsewhere)
{
    Open();
    // Freshly reset settings check language 0 and metric units.
    EXPECT_TRUE(Find<QAbstractButton>(1440)->isChecked());
    EXPECT_TRUE(Find<QAbstractButton>(2027)->isChecked());
    Settings.Language = 2;
    Settings.UnitMode = 1;
    page->SettingsChanged();
    EXPECT_TRUE(Find<QAbstractButton>(1442)->isChecked());
    EXPECT_TRUE(Find<QAbstractButton>(2028)->isChecked());
    // The label is relabelled in language 2 by the same notification.
    EXPECT_EQ(Find<CColorLabel>(2037)->text(), Text(Msg::AutoConfirmed));
    // A language number outside the six leaves every language unchecked.
    Settings.Language = 7;
    page->DataChanged();
    for (int language = 0; language < 6; ++language)
        EXPECT_FALSE(Find<QAbstractButton>(1440 + language)->isChecked());
}

TEST_F(OptionPage, SelectChoosesAProgramAndStoresItsPath)
{
    struct Case {
        Answer answer;
        std::string chosen;
        std::string shown;
        std::string stored;
        bool tooLong = false;
    };
    // The settings keep 511 bytes of it; a path cut short would name another program.
    const std::string longest = "/opt/" + std::string(506, 't');
    const Case cases[] = {
        {Answer::Ok, "/opt/tools/report-mailer", "/opt/tools/report-mailer",
         "[Advance]\nEnableRunExtraEXE=1\nExtraEXEFileName=/opt/tools/report-mailer\n"},
        {Answer::Cancel, "", "/usr/bin/old-tool", "[Advance]\nEnableRunExtraEXE=1\n"},
        {Answer::Ok, longest, longest,
         "[Advance]\nEnableRunExtraEXE=1\nExtraEXEFileName=" + longest + "\n"},
        {Answer::Ok, longest + "x", "/usr/bin/old-tool", "[Advance]\nEnableRunExtraEXE=1\n", true},
    };
    for (const Case &c : cases) {
        Settings.ExtraEXE = 1;
        Settings.ExtraEXEFileName = "/usr/bin/old-tool";
        StoreSettings("[Advance]\nEnableRunExtraEXE=1\n");
        Open();
        // The edit text is overwritten with text the page must ignore. The dialog still starts
        // from the stored path, and after a cancel the old path is back in the edit.
        Find<QLineEdit>(2031)->setText(QStringLiteral("typed, never read"));
        DialogService::Reset();
        DialogService::PreAnswer(c.answer, c.chosen);
        Click(2029);
        const auto asked = DialogService::Log();
        // ASSERT ends the case before asked[1] is read when fewer dialogs were logged.
        ASSERT_EQ(asked.size(), c.tooLong ? 2u : 1u);
        if (c.tooLong) {
            EXPECT_EQ(asked[1].Kind, DialogKind::Message);
            EXPECT_NE(asked[1].Text.find(u"511"), std::u16string::npos);
        }
        EXPECT_EQ(asked[0].Kind, DialogKind::OpenFile);
        EXPECT_EQ(asked[0].Title, u"Select Extra Tools ... ...");
        // The open-file dialog is asked to offer programs only and to start at the stored path.
        EXPECT_TRUE(asked[0].ProgramsOnly);
        EXPECT_EQ(asked[0].Path, "/usr/bin/old-tool");
        EXPECT_EQ(Find<QLineEdit>(2031)->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(Settings.ExtraEXEFileName, c.shown);
        EXPECT_EQ(StoredSettings(), c.stored);
    }
}

TEST_F(OptionPage, TheToolChooserStartsInTheWorkingFolderWithoutATool)
{
    Settings.ExtraEXE = 1;
    StoreSettings("[Advance]\nEnableRunExtraEXE=1\n");
    Open();
    page->SelectExternalTool();
    const auto asked = DialogService::Log();
    ASSERT_EQ(asked.size(), 1u);
    // The reset settings hold no tool path, so the chooser starts in the working folder the paths
    // were made from.
    EXPECT_EQ(asked[0].Path, folder.Path().string());
    // With no pre-set answer the dialog leaves the stored file unchanged.
    EXPECT_EQ(StoredSettings(), "[Advance]\nEnableRunExtraEXE=1\n");
}

TEST_F(OptionPage, LocaleInformationOnlyWithDebug)
{
    for (const char *settings : {"", "[Advance]\nDebug=0\n", "[Advance]\nDebug=1\n"}) {
        StoreSettings(settings);
        Open();
        // Only Debug=1 counts. Debug=0 and a missing key both hide the label.
        const bool debug = std::string(settings).find("Debug=1") != std::string::npos;
        auto *information = Find<CColorLabel>(1417);
        EXPECT_EQ(Shown(1417), debug) << settings;
        // The label is disabled in every case, shown or not.
        EXPECT_FALSE(information->isEnabled());
        if (!debug)
            continue;
        const QStringList lines = information->text().split(QLatin1Char('\n'));
        // The label holds five lines: an empty first one, then four entries of a label, a tab and
        // a value. Only the text up to each tab is compared.
        ASSERT_EQ(lines.size(), 5);
        EXPECT_TRUE(lines[0].isEmpty());
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("System:\t")));
        EXPECT_TRUE(lines[2].startsWith(QStringLiteral("User      :\t")));
        EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Local System:\t")));
        EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Local User:\t")));
        EXPECT_EQ(information->LabelColor(), QColor(200, 200, 200));
    }
}

TEST_F(OptionPage, TextsAndAccessibleNamesFollowTheLanguage)
{
    struct Expect {
        int id;
        int text;
    };
    const Expect labels[] = {{2037, Msg::AutoConfirmed},
                             {2038, Msg::SaveLog},
                             {2039, Msg::RunExternalTool},
                             {2021, Msg::SlightMove},
                             {2023, Msg::StepsPerMinute}};
    // The check boxes, the path edit, the threshold edit and the unit radios take their accessible
    // names from catalogue entries, compared after trimming surrounding blanks.
    const Expect named[] = {{1398, Msg::AutoConfirmed},   {1399, Msg::SaveLog},
                            {1400, Msg::RunExternalTool}, {2031, Msg::RunExternalTool},
                            {2022, Msg::SlightMove},      {2027, Msg::MetricUnits},
                            {2028, Msg::ImperialUnits}};
    StoreSettings("[Advance]\nEnableRunExtraEXE=1\n");
    Device.DeviceSeen = true;
    Open();
    // The device is seen before opening, so all six language radios are present. Each click
    // relabels the open page before the checks.
    for (int language = 0; language < 6; ++language) {
        Click(1440 + language);
        ASSERT_EQ(Settings.Language, language);
        for (const Expect &e : labels) {
            EXPECT_EQ(Find<CColorLabel>(e.id)->text(), Text(e.text)) << e.id;
            EXPECT_EQ(Find(e.id)->accessibleName(), Text(e.text).trimmed()) << e.id;
        }
        for (const Expect &e : named)
            EXPECT_EQ(Find(e.id)->accessibleName(), Text(e.text).trimmed()) << e.id;
        EXPECT_EQ(Find<QAbstractButton>(2027)->text(), Text(Msg::MetricUnits));
        EXPECT_EQ(Find<QAbstractButton>(2028)->text(), Text(Msg::ImperialUnits));
    }
    // Each language name is written in its own language whatever language the page shows, and each
    // picture button must hold a picture.
    const char *names[] = {"English", "繁體中文", "简体中文", "Deutsch", "Français", "Español"};
    for (int language = 0; language < 6; ++language) {
        EXPECT_EQ(Find(1440 + language)->accessibleName(), QString::fromUtf8(names[language]));
        EXPECT_EQ(Find(1430 + language)->accessibleName(), QString::fromUtf8(names[language]));
        EXPECT_FALSE(Find<CHoverButton2>(1430 + language)->Picture().isNull());
    }
}

TEST_F(OptionPage, ScreenshotsInEveryLanguage)
{
    // The build directory macro is joined to the literal at compile time.
    const QString out = QStringLiteral(STRIDON_BINARY_DIR "/screenshots");
    QDir().mkpath(out);
    Device.DeviceSeen = true;
    Settings.ExtraEXE = 1;
    Settings.ExtraEXEFileName = "/home/walker/bin/send-steps";
    StoreSettings("[Advance]\nEnableRunExtraEXE=1\nDebug=1\n");
    for (int language = 0; language < 6; ++language) {
        Settings.Language = language;
        Open();
        // Each page must give an empty Lines(CutTexts(...)) before its grab is saved as
        // options-<language>.png.
        EXPECT_EQ(Lines(CutTexts(*page)), "") << language;
        const QImage shot = page->grab().toImage();
        // The grab must match the page's 793 by 500 size.
        ASSERT_EQ(shot.size(), page->size());
        const QString name = QStringLiteral("%1/options-%2.png").arg(out).arg(language);
        EXPECT_TRUE(shot.save(name)) << name.toStdString();
    }
}

} // namespace
