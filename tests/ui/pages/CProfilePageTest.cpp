// The personal information page, driven through its controls as a user drives them.
#include "ui/pages/CProfilePage.h"

#include "app/AddedTexts.h"
#include "app/MessageCatalogue.h"
#include "app/ShellHooks.h"
#include "app/WorkPaths.h"
#include "platform/FileIo.h"
#include "state/SettingsValues.h"
#include "support/ProgramStateGuard.h"
#include "support/TempDir.h"
#include "ui/WholeText.h"
#include "ui/controls/CColorLabel.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Failures show texts as text.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace
{

// Takes the language explicitly, so an expectation does not depend on Settings.Language at the
// moment of the check.
QString Text(int language, int index)
{
    return QString::fromStdU16String(GetMessageText(language, index));
}

// A settings file with more in it than the page touches, so that a test sees whatever
// else a write would change.
constexpr char StoredFile[] = "; written by hand\n"
                              "[Advance]\n"
                              "Language=0\n"
                              "[Personal]\n"
                              "Birthday=19800101\n"
                              "Height=170\n"
                              "Weight_g=70000\n"
                              "StepSize=70\n"
                              "[Current]\n"
                              "UnitMode=0\n"
                              "ReportMode=2\n";

// Fixture for the profile page tests. It points the paths at a temporary folder holding
// StoredFile, sets the in-memory personal values and records the order of shell notifications.
struct ProfilePage : ::testing::Test {
    TempDir dir;
    std::unique_ptr<CProfilePage> page;
    // What the page told: "pages" (the tab host), "window" (the main window).
    std::vector<std::string> told;
    ProgramStateGuard guard;

    ProfilePage()
    {
        // The constructor body runs after the members, so dir and guard exist before the paths and
        // settings are replaced.
        Paths = MakeWorkPaths(dir.Path());
        Settings = SettingsValues{};
        // These match the [Personal] values of StoredFile, so saving unchanged metric fields
        // leaves the file byte for byte as stored.
        Settings.Birthday = 19800101;
        Settings.Height = 170;
        Settings.Weight = 70000;
        Settings.StepSize = 70;
        dir.Write("Stridon2.INI", StoredFile);
        // As the tab host does: every page, this one included, is told.
        ShellHooks::Install(&ShellHooks::SettingsChanged, [this] {
            told.push_back("pages");
            // page is null until Open. After that, a save's pages notification reaches the page
            // itself, and the save test relies on this to see the stored values back in the edits.
            if (page)
                page->SettingsChanged();
        });
        ShellHooks::Install(&ShellHooks::WindowSettingsChanged,
                            [this] { told.push_back("window"); });
    }
    // The destructor body runs before any member is destroyed, so the page goes before guard and
    // dir.
    ~ProfilePage() override { page.reset(); }

    void Open()
    {
        page = std::make_unique<CProfilePage>();
        page->resize(793, 500);
        page->show();
        QApplication::processEvents();
    }

    template <class T> T *Control(int id)
    {
        // Controls are found by an object name equal to their decimal id. A missing one fails the
        // test with the id.
        T *control = page->findChild<T *>(QString::number(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    QLineEdit *Edit(int id) { return Control<QLineEdit>(id); }
    QString Label(int id) { return Control<CColorLabel>(id)->text(); }
    bool Shown(int id) { return Control<QWidget>(id)->isVisibleTo(page.get()); }

    void Type(int id, const QString &text)
    {
        QLineEdit *edit = Edit(id);
        // Select-all and Delete empty the edit through the keyboard. The ASSERT then ends the
        // helper with a failure if the edit refused or altered any typed character.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        ASSERT_EQ(edit->text(), text);
    }
    void Click(int id) { QTest::mouseClick(Control<QAbstractButton>(id), Qt::LeftButton); }
    void ClickSave() { Click(1291); }

    std::string SettingsFile() const { return TempDir::Read(Paths.SettingsPath); }
    // The stored file with the [Personal] values replaced.
    static std::string WithPersonal(const std::string &birthday, const std::string &height,
                                    const std::string &weight, const std::string &stepSize)
    {
        // Only the four [Personal] values vary. The comment line, Language, UnitMode and
        // ReportMode must survive a save unchanged.
        return "; written by hand\n[Advance]\nLanguage=0\n[Personal]\nBirthday=" + birthday +
               "\nHeight=" + height + "\nWeight_g=" + weight + "\nStepSize=" + stepSize +
               "\n[Current]\nUnitMode=0\nReportMode=2\n";
    }
};

TEST_F(ProfilePage, ShowsTheStoredValuesInTheUnitsAndLanguage)
{
    struct Case {
        int unitMode, language;
        int height, weight, stepSize;
        // Texts of the edits shown; the centimetre edit in metric mode, feet and inches in
        // imperial mode.
        const char *heightCm, *feet, *inches, *weightText, *stepText;
        int heightUnit, weightUnit, stepUnit; // catalogue entries of the unit labels
    };
    // Imperial mode shows 170 cm as 5 ft 7 in (67 in), 70000 g as 154.2 lb (70000 / 454 = 154.19)
    // and a 70 cm step as 27 in. Metric weight has one decimal: 81260 g shows as 81.3.
    const Case cases[] = {
        {0, 0, 170, 70000, 70, "170", nullptr, nullptr, "70.0", "70", 140, 139, 140},
        {1, 0, 170, 70000, 70, nullptr, "5", "7", "154.2", "27", 0, 135, 136},
        // 0 cm + 2.53 is just under an inch.
        {1, 0, 0, 0, 0, nullptr, "0", "0", "0.0", "0", 0, 135, 136},
        {0, 3, 183, 81260, 78, "183", nullptr, nullptr, "81.3", "78", 140, 139, 140},
        // Simplified Chinese has unit words of its own for centimetres and kilograms.
        {0, 2, 170, 70000, 70, "170", nullptr, nullptr, "70.0", "70", 144, 143, 144},
        {1, 2, 170, 70000, 70, nullptr, "5", "7", "154.2", "27", 0, 135, 136},
    };
    for (const Case &c : cases) {
        Settings.UnitMode = c.unitMode;
        Settings.Language = c.language;
        Settings.Height = c.height;
        Settings.Weight = c.weight;
        Settings.StepSize = c.stepSize;
        Open();
        const bool imperial = c.unitMode == 1;
        SCOPED_TRACE(testing::Message() << "mode " << c.unitMode << " language " << c.language);
        // Metric shows the centimetre edit and its unit label. Imperial hides them and shows the
        // feet and inches edits and their labels instead.
        EXPECT_EQ(Shown(1272), !imperial);
        EXPECT_EQ(Shown(1280), !imperial);
        for (int id : {1278, 1279, 1281, 1285})
            EXPECT_EQ(Shown(id), imperial) << id;
        if (imperial) {
            EXPECT_EQ(Edit(1278)->text(), c.feet);
            EXPECT_EQ(Edit(1279)->text(), c.inches);
            EXPECT_EQ(Label(1281), Text(c.language, 137));
            EXPECT_EQ(Label(1285), Text(c.language, 136));
        } else {
            EXPECT_EQ(Edit(1272)->text(), c.heightCm);
            EXPECT_EQ(Label(1280), Text(c.language, c.heightUnit));
        }
        EXPECT_EQ(Edit(1275)->text(), c.weightText);
        EXPECT_EQ(Edit(1277)->text(), c.stepText);
        EXPECT_EQ(Label(1283), Text(c.language, c.weightUnit));
        EXPECT_EQ(Label(1284), Text(c.language, c.stepUnit));
        EXPECT_EQ(Label(1282), Text(c.language, 9));
        EXPECT_EQ(Label(1273), Text(c.language, 1));
        EXPECT_EQ(Label(1274), Text(c.language, 2));
        EXPECT_EQ(Label(1276), Text(c.language, 3));
        EXPECT_EQ(Control<QAbstractButton>(2027)->text(), Text(c.language, 133));
        EXPECT_EQ(Control<QAbstractButton>(2028)->text(), Text(c.language, 134));
        EXPECT_EQ(Control<QPushButton>(1291)->text(), Text(c.language, 41));
        EXPECT_EQ(Control<QAbstractButton>(2027)->isChecked(), !imperial);
        EXPECT_EQ(Control<QAbstractButton>(2028)->isChecked(), imperial);
        EXPECT_EQ(SettingsFile(), StoredFile); // showing writes nothing
    }
}

TEST_F(ProfilePage, EveryControlIsNamedAsItReadsAndRenamedWithTheLanguage)
{
    Open();
    // Languages change through SettingsChanged on one open page, so names must be refreshed by the
    // notification, not only when the page is made.
    for (int language : {0, 3, 2}) {
        Settings.Language = language;
        page->SettingsChanged();
        SCOPED_TRACE(language);
        EXPECT_EQ(Control<QDateEdit>(1290)->accessibleName(), Text(language, 9));
        EXPECT_EQ(Edit(1272)->accessibleName(), Text(language, 1));
        // The unit label's current text doubles as the edit's accessible description.
        EXPECT_EQ(Edit(1272)->accessibleDescription(), Label(1280));
        EXPECT_EQ(Edit(1278)->accessibleName(), Text(language, 1));
        EXPECT_EQ(Edit(1275)->accessibleName(), Text(language, 2));
        EXPECT_EQ(Edit(1275)->accessibleDescription(), Label(1283));
        EXPECT_EQ(Edit(1277)->accessibleName(), Text(language, 3));
        for (int id : {1282, 1273, 1274, 1276, 1280, 1283, 1284})
            EXPECT_EQ(Control<QWidget>(id)->accessibleName(), Label(id)) << id;
        for (int id : {2027, 2028, 1291})
            EXPECT_EQ(Control<QAbstractButton>(id)->accessibleName(),
                      Control<QAbstractButton>(id)->text())
                << id;
    }
}

TEST_F(ProfilePage, BirthdayGoesBetweenThePickerAndYyyymmdd)
{
    Settings.Birthday = 20000201;
    Open();
    auto *picker = Control<QDateEdit>(1290);
    // 20000201 reads as year 2000, month 02, day 01.
    EXPECT_EQ(picker->date(), QDate(2000, 2, 1));
    // The picker shows a four-digit year in every language.
    for (int language : {0, 2, 3}) {
        Settings.Language = language;
        page->SettingsChanged();
        EXPECT_TRUE(picker->text().contains(QStringLiteral("2000")))
            << picker->text().toStdString();
    }

    // 1985 * 10000 + 7 * 100 + 23 = 19850723, saved in the same yyyymmdd form.
    picker->setDate(QDate(1985, 7, 23));
    ClickSave();
    EXPECT_EQ(Settings.Birthday, 19850723);
    EXPECT_EQ(SettingsFile(), WithPersonal("19850723", "170", "70000", "70"));

    // A stored value that is no date leaves the picker as it was.
    Settings.Birthday = 20001345;
    page->SettingsChanged();
    EXPECT_EQ(picker->date(), QDate(1985, 7, 23));
}

TEST_F(ProfilePage, SaveStoresWhatWasTypedAndTellsEveryPage)
{
    struct Case {
        const char *what;
        int unitMode;
        // Typed into 1272 (or 1278 and 1279), 1275 and 1277; nullptr leaves a field as shown.
        const char *height, *feet, *inches, *weight, *stepSize;
        int expectHeight, expectWeight, expectStepSize;
    };
    // 'Formatted input' shows leading blanks and trailing unit words are ignored: '  172 cm' gives
    // 172 and '71.25kg' gives 71250 g. For '6 ft': 72 in is 182.88 cm, stored as 182. 176.0 lb x
    // 454 is 79904 g. 30 in x 2.54 + 2.5 is 78.7 cm, stored as 78.
    const Case cases[] = {
        {"metric", 0, "183", nullptr, nullptr, "81.5", "78", 183, 81500, 78},
        // Parsed in double precision and rounded: 70.1 kg is 70100 g.
        {"70.1 kg", 0, nullptr, nullptr, nullptr, "70.1", nullptr, 170, 70100, 70},
        {"64.1 kg", 0, nullptr, nullptr, nullptr, "64.1", nullptr, 170, 64100, 70},
        {"formatted input", 0, "  172 cm", nullptr, nullptr, "71.25kg", "68cm", 172, 71250, 68},
        {"unchanged metric", 0, nullptr, nullptr, nullptr, nullptr, nullptr, 170, 70000, 70},
        // 5 ft 7 in is 170.18 cm: 170; 154.2 lb x 454 g is 70006.8 g: 70007;
        // 27 in x 2.54 + 2.5 is 71.08 cm: 71.
        {"imperial", 1, nullptr, "5", "7", "154.2", "27", 170, 70007, 71},
        {"6 ft", 1, nullptr, "6", "0", "176.0", "30", 182, 79904, 78},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Settings.UnitMode = c.unitMode;
        Settings.Height = 170;
        Settings.Weight = 70000;
        Settings.StepSize = 70;
        // The file is rewritten for each case, so every comparison starts from StoredFile.
        dir.Write("Stridon2.INI", StoredFile);
        told.clear();
        Open();
        if (c.height)
            Type(1272, c.height);
        if (c.feet)
            Type(1278, c.feet);
        if (c.inches)
            Type(1279, c.inches);
        if (c.weight)
            Type(1275, c.weight);
        if (c.stepSize)
            Type(1277, c.stepSize);
        ClickSave();
        EXPECT_EQ(Settings.Height, c.expectHeight);
        EXPECT_EQ(Settings.Weight, c.expectWeight);
        EXPECT_EQ(Settings.StepSize, c.expectStepSize);
        EXPECT_EQ(Settings.UnitMode, c.unitMode);
        EXPECT_EQ(SettingsFile(),
                  WithPersonal("19800101", std::to_string(c.expectHeight),
                               std::to_string(c.expectWeight), std::to_string(c.expectStepSize)));
        // A save sends the pages notification and, in these cases, not the window one.
        EXPECT_EQ(told, std::vector<std::string>{"pages"});
        // The page shows what was stored, in the same units.
        if (c.unitMode == 0) {
            // The fixture hook passed the save's notification back to the page, so the edit shows
            // the stored number.
            EXPECT_EQ(Edit(1272)->text(), QString::number(c.expectHeight));
        }
    }
}

TEST_F(ProfilePage, SaveWritesBirthdayHeightWeightAndStepSizeInThisOrder)
{
    // Only the first n writes succeed: the file shows which keys came first.
    const char *const expected[] = {
        "",
        "[Personal]\nBirthday=19800101\n",
        "[Personal]\nBirthday=19800101\nHeight=183\n",
        "[Personal]\nBirthday=19800101\nHeight=183\nWeight_g=81500\n",
        "[Personal]\nBirthday=19800101\nHeight=183\nWeight_g=81500\nStepSize=78\n",
    };
    for (int n = 0; n <= 4; ++n) {
        // Removing the file first leaves it holding only what the successful writes created.
        std::filesystem::remove(Paths.SettingsPath);
        Open();
        Type(1272, "183");
        Type(1275, "81.5");
        Type(1277, "78");
        // Writes fail after the first n; the faults are cleared before the file is read back.
        FileIo::FailAfter(n, true);
        ClickSave();
        FileIo::ClearFaults();
        EXPECT_EQ(SettingsFile(), expected[n]) << n;
    }
}

TEST_F(ProfilePage, AFieldWithoutANumberKeepsTheStoredValue)
{
    struct Case {
        int unitMode;
        int field;
        const char *typed;
    };
    // Every field, in both modes: empty, blanks, letters, a sign alone.
    std::vector<Case> cases;
    // Metric cases cover the centimetre, weight and step edits. Imperial cases cover weight and
    // step only.
    for (const char *typed : {"", "   ", "abc", "-"}) {
        for (int field : {1272, 1275, 1277})
            cases.push_back({0, field, typed});
        for (int field : {1275, 1277})
            cases.push_back({1, field, typed});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.unitMode << " field " << c.field << " \"" << c.typed << '"');
        Settings.UnitMode = c.unitMode;
        Settings.Height = 170;
        Settings.Weight = 70000;
        Settings.StepSize = 70;
        dir.Write("Stridon2.INI", StoredFile);
        Open();
        Type(c.field, c.typed);
        ClickSave();
        // In imperial mode the unchanged step length field saves 27 in as 71 cm.
        const int stepSize = c.unitMode == 1 && c.field != 1277 ? 71 : 70;
        // Likewise, the unchanged 154.2 lb saves as 70007 g (154.2 x 454 = 70006.8, rounded)
        // instead of the stored 70000.
        const int weight = c.unitMode == 1 && c.field != 1275 ? 70007 : 70000;
        EXPECT_EQ(Settings.Height, 170);
        EXPECT_EQ(Settings.Weight, weight);
        EXPECT_EQ(Settings.StepSize, stepSize);
        EXPECT_EQ(SettingsFile(), WithPersonal("19800101", "170", std::to_string(weight),
                                               std::to_string(stepSize)));
    }
}

TEST_F(ProfilePage, FeetAndInchesWithoutANumberCountAs0BesideANumber)
{
    struct Case {
        const char *feet, *inches;
        int height;
    };
    // Each expected height comes from the inch total times 2.54 with the fraction dropped: 72 in
    // gives 182.88 and is stored as 182, 70 in gives 177.8 and 177, 60 in gives 152.4 and 152.
    const Case cases[] = {
        {"6", "", 182},  // 72 in
        {"", "70", 177}, // 70 in
        {"5", "x", 152}, // 60 in
        {"", "", 170},   // neither: the stored height stays
        {"ft", "in", 170},
    };
    for (const Case &c : cases) {
        Settings.UnitMode = 1;
        Settings.Height = 170;
        Open();
        Type(1278, c.feet);
        Type(1279, c.inches);
        ClickSave();
        EXPECT_EQ(Settings.Height, c.height) << c.feet << "/" << c.inches;
    }
}

TEST_F(ProfilePage, AUnitChangeStoresOnlyTheModeAndDropsWhatWasTyped)
{
    Open();
    Type(1272, "180");
    Type(1275, "99.9");
    Click(2028);
    EXPECT_EQ(Settings.UnitMode, 1);
    // A unit click sends both notifications, pages first.
    EXPECT_EQ(told, (std::vector<std::string>{"pages", "window"}));
    std::string expected = StoredFile;
    // 'UnitMode=0' is 10 characters and is replaced in place, so the rest of the file must be
    // identical.
    expected.replace(expected.find("UnitMode=0"), 10, "UnitMode=1");
    EXPECT_EQ(SettingsFile(), expected);
    // The stored values, in the new units.
    EXPECT_EQ(Settings.Height, 170);
    // The typed 180 cm and 99.9 kg are gone. The edits show the stored 170 cm as 5 ft 7 in and
    // 70000 g as 154.2 lb.
    EXPECT_EQ(Edit(1278)->text(), "5");
    EXPECT_EQ(Edit(1279)->text(), "7");
    EXPECT_EQ(Edit(1275)->text(), "154.2");
    EXPECT_TRUE(Control<QAbstractButton>(2028)->isChecked());
    EXPECT_FALSE(Control<QAbstractButton>(2027)->isChecked());

    told.clear();
    Type(1278, "6");
    // Switching back also drops the typed 6 ft and returns the file to StoredFile.
    Click(2027);
    EXPECT_EQ(Settings.UnitMode, 0);
    EXPECT_EQ(told, (std::vector<std::string>{"pages", "window"}));
    EXPECT_EQ(SettingsFile(), StoredFile);
    EXPECT_EQ(Edit(1272)->text(), "170");
    EXPECT_EQ(Settings.Height, 170);
}

TEST_F(ProfilePage, AStoredModeOtherThan0Or1ShowsMetricWithNoRadioChecked)
{
    Settings.UnitMode = 7;
    Open();
    EXPECT_TRUE(Shown(1272));
    EXPECT_FALSE(Control<QAbstractButton>(2027)->isChecked());
    EXPECT_FALSE(Control<QAbstractButton>(2028)->isChecked());
    Type(1272, "175");
    ClickSave();
    EXPECT_EQ(Settings.Height, 175);
    EXPECT_EQ(Settings.UnitMode, 7); // no radio to take a mode from
}

TEST_F(ProfilePage, ImplausibleValuesAreStoredAndMarkedWithoutBlockingASave)
{
    struct Case {
        int unitMode, language;
        int field;
        const char *typed;
        std::vector<int> marked; // the edits with a red frame after the save
        const char *largest;     // put into the tool tip
    };
    // Height 300 cm is accepted, while 0 and 301 are marked. Weight 500 kg is accepted, while 0
    // and 500.1 are marked. Steps -4 and 350 are marked. In imperial mode 11 ft marks both feet
    // and inches, and the tip names 9 ft 10 in (118 in, 299.72 cm). 1200 lb exceeds the 1101 lb
    // named (1101 x 454 = 499854 g).
    const Case cases[] = {
        {0, 0, 1272, "0", {1272}, "300 cm"},
        {0, 0, 1272, "301", {1272}, "300 cm"},
        {0, 0, 1275, "0", {1275}, "500 Kg"},
        {0, 0, 1275, "500.1", {1275}, "500 Kg"},
        {0, 0, 1277, "-4", {1277}, "300 cm"},
        {0, 3, 1277, "350", {1277}, "300 cm"},
        {1, 0, 1278, "11", {1278, 1279}, "9 Feet 10 Inch"},
        {1, 0, 1275, "1200", {1275}, "1101 Pound"},
        {1, 2, 1277, "120", {1277}, nullptr},
        // Plausible values leave every field unmarked.
        {0, 0, 1272, "300", {}, nullptr},
        {0, 0, 1275, "500", {}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.field << " \"" << c.typed << "\" language " << c.language);
        Settings.UnitMode = c.unitMode;
        Settings.Language = c.language;
        Settings.Height = 170;
        Settings.Weight = 70000;
        Settings.StepSize = 70;
        Open();
        // A fresh page starts with no mark on any edit.
        for (int id : {1272, 1278, 1279, 1275, 1277})
            EXPECT_FALSE(Edit(id)->property("implausible").toBool()) << id;
        Type(c.field, c.typed);
        ClickSave();
        // The last notification is the pages one, so the save went through despite the value.
        EXPECT_EQ(told.back(), "pages");
        for (int id : {1272, 1278, 1279, 1275, 1277}) {
            const bool marked = std::find(c.marked.begin(), c.marked.end(), id) != c.marked.end();
            QLineEdit *edit = Edit(id);
            EXPECT_EQ(edit->property("implausible").toBool(), marked) << id;
            // A marked edit has a true 'implausible' property, a style sheet with a border and a
            // non-empty tool tip. An unmarked edit has none of these.
            EXPECT_EQ(edit->styleSheet().contains(QStringLiteral("border")), marked) << id;
            EXPECT_EQ(edit->toolTip().isEmpty(), !marked) << id;
            if (!marked)
                continue;
            const QString tip = QString::fromStdU16String(
                GetAddedText(c.language, AddedText::ImplausibleProfileValue));
            // The tip must start with the catalogue text up to its %1 placeholder, the part that
            // does not depend on the value.
            EXPECT_TRUE(edit->toolTip().startsWith(tip.left(tip.indexOf(QStringLiteral("%1")))))
                << edit->toolTip().toStdString();
            if (c.largest) {
                EXPECT_TRUE(edit->toolTip().contains(QString::fromUtf8(c.largest)))
                    << edit->toolTip().toStdString();
            }
            // The accessible description carries the tool tip, so the mark is not only visual.
            EXPECT_TRUE(edit->accessibleDescription().contains(edit->toolTip()));
        }
    }
    // The value was stored all the same, and a plausible one clears the mark.
    Settings.UnitMode = 0;
    Settings.Language = 0;
    Open();
    Type(1272, "0");
    ClickSave();
    EXPECT_EQ(Settings.Height, 0);
    EXPECT_NE(SettingsFile().find("Height=0\n"), std::string::npos);
    // The stored 0 is still marked after the save.
    EXPECT_TRUE(Edit(1272)->property("implausible").toBool());
    Type(1272, "168");
    ClickSave();
    EXPECT_EQ(Settings.Height, 168);
    // 168 is plausible, so the mark and the tool tip both go.
    EXPECT_FALSE(Edit(1272)->property("implausible").toBool());
    EXPECT_TRUE(Edit(1272)->toolTip().isEmpty());
}

TEST_F(ProfilePage, Screenshots)
{
    const QString out = QStringLiteral(STRIDON_BINARY_DIR "/screenshots");
    QDir().mkpath(out);
    struct Shot {
        int language, unitMode, height;
        const char *name;
    };
    // Five imperial shots, one per language listed, then one metric shot with a stored height of
    // 0.
    const Shot shots[] = {{0, 1, 170, "profile-0-imperial"}, {3, 1, 170, "profile-3-imperial"},
                          {2, 1, 170, "profile-2-imperial"}, {4, 1, 170, "profile-4-imperial"},
                          {5, 1, 170, "profile-5-imperial"}, {0, 0, 0, "profile-0-implausible"}};
    for (const Shot &shot : shots) {
        Settings.Language = shot.language;
        Settings.UnitMode = shot.unitMode;
        Settings.Height = shot.height;
        Open();
        // Each page must give an empty Lines(CutTexts(...)) before its image is saved under the
        // shot's name.
        EXPECT_EQ(Lines(CutTexts(*page)), "") << shot.name;
        const QImage image = page->grab().toImage();
        EXPECT_TRUE(image.save(QStringLiteral("%1/%2.png").arg(out, shot.name)));
    }
}

} // namespace
