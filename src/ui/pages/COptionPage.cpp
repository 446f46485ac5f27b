/*
 * Builds the user options page and keeps its controls and the stored settings in step.
 * CreateControls makes every widget and gives it a dialog id, and the constructor fills the
 * controls from Settings and from the settings file. Refresh renews the catalogue texts, the
 * accessible names and the languages offered, then commits the typed threshold, while LayOut
 * places everything from rectangles in dialog units through DesignRect. ShowChoices and
 * TakeChoices carry the language and the unit mode between Settings and the two radio groups. Each
 * click handler changes one field of Settings and writes that key to the settings file at once,
 * and the language and unit handlers also tell the other pages.
 */
#include "ui/pages/COptionPage.h"

#include "app/AddedTexts.h"
#include "app/DialogService.h"
#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "app/ProfileFile.h"
#include "app/SettingsSchema.h"
#include "app/ShellHooks.h"
#include "app/WorkPaths.h"
#include "platform/Desktop.h"
#include "state/DeviceState.h"
#include "state/SettingsValues.h"
#include "ui/CPageTabCtrl.h"
#include "ui/CatalogueText.h"
#include "ui/DialogId.h"
#include "ui/controls/CColorLabel.h"
#include "ui/controls/CHoverButton2.h"
#include "ui/controls/CTransparentButton.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <cctype>
#include <climits>
#include <optional>
#include <string_view>

namespace
{

constexpr int BackgroundPicture = 206;
constexpr int FirstLanguagePicture = 200;

// Dialog ids.
constexpr int FirstLanguageRadioId = 1440;
constexpr int FirstLanguagePictureId = 1430;
constexpr int MetricId = 2027;
constexpr int ImperialId = 2028;
constexpr int AutoUpgradeId = 1401;
constexpr int AutoUpgradeLabelId = 2036;
constexpr int AutoConfirmId = 1398;
constexpr int AutoConfirmLabelId = 2037;
constexpr int FetchLogId = 1399;
constexpr int FetchLogLabelId = 2038;
constexpr int ExternalToolId = 1400;
constexpr int ExternalToolLabelId = 2039;
constexpr int ToolPathId = 2031;
constexpr int SelectId = 2029;
constexpr int ThresholdLabelId = 2021;
constexpr int ThresholdId = 2022;
constexpr int ThresholdUnitId = 2023;
constexpr int LocaleInformationId = 1417;
constexpr int FrameId = 1369;
constexpr int DefaultButtonId = 1379;
constexpr int FetchDataId = 2030;

// Languages 3 to 5 are offered only once a device has been seen.
constexpr int FirstLanguageAfterDevice = 3;

// The page as designed, in dialog units. The languages stand in two rows of three, so
// that the row offered later does not move the first.
constexpr QRect FrameRect(6, 4, 441, 276);
// The x of a language cell comes from language % 3 and its y from language / 3, so language 4 sits
// at (160, 42) and language 2 at (298, 16).
constexpr int LanguageColumns[3] = {22, 160, 298};
constexpr int LanguageRows[2] = {16, 42};
constexpr QSize LanguageRadioSize(10, 12);
constexpr int PictureOffset = 13; // from the radio button to its picture
constexpr QRect MetricRect(22, 72, 130, 12);
constexpr QRect ImperialRect(160, 72, 130, 12);
constexpr QRect AutoUpgradeRect(298, 72, 10, 12);
constexpr QRect AutoUpgradeLabelRect(311, 72, 130, 12);
constexpr QRect AutoConfirmRect(22, 96, 10, 12);
constexpr QRect AutoConfirmLabelRect(35, 96, 250, 12);
constexpr QRect FetchLogRect(22, 114, 10, 12);
constexpr QRect FetchLogLabelRect(35, 114, 250, 12);
constexpr QRect ExternalToolRect(22, 132, 10, 12);
constexpr QRect ExternalToolLabelRect(35, 132, 250, 12);
constexpr QRect ToolPathRect(35, 148, 330, 14);
constexpr QRect SelectRect(371, 148, 60, 14);
constexpr QRect ThresholdLabelRect(22, 178, 120, 12);
constexpr QRect ThresholdRect(146, 177, 36, 14);
constexpr QRect ThresholdUnitRect(188, 178, 120, 12);
constexpr QRect LocaleInformationRect(200, 214, 240, 60);
constexpr QRect DefaultButtonRect(380, 258, 50, 14);
constexpr QRect FetchDataRect(320, 258, 50, 14);
// Without the external tool the threshold moves up into its place.
constexpr int ThresholdRiseWithoutTool = 46;

// Each language's name in that language, as its picture shows it.
const char *const LanguageNames[LanguageCount] = {"English", "繁體中文", "简体中文",
                                                  "Deutsch", "Français", "Español"};

QString Text(int index)
{
    return CatalogueText(index);
}

// Each call opens the settings file anew, so every handler reads or writes through its own
// short-lived ProfileFile.
ProfileFile SettingsFile()
{
    return ProfileFile(Paths.SettingsPath);
}

// A decimal integer at the start of a text: blanks, a sign and digits, as "%d" reads
// it. A text that does not start with a number, or a number beyond an int, gives none.
std::optional<int> LeadingInteger(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    long long value = 0;
    std::size_t digits = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        // Stopping once the value passes INT_MAX + 1 keeps the long long from overflowing on a
        // long run of digits; INT_MAX + 1 itself is let through so that "-2147483648" can still
        // become INT_MIN.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return std::nullopt;
        ++digits;
    }
    // Blanks alone, a lone sign or a sign followed by a letter, as in "  -x", read no digits and
    // give none.
    if (digits == 0)
        return std::nullopt;
    value = negative ? -value : value;
    // Only a positive value can still exceed INT_MAX here: "2147483648" is refused, while
    // "-2147483648" has become INT_MIN.
    if (value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// "\n<name>:\t<language>" lines for the locales the system knows; a locale without a
// name repeats the name before it.
QString LocaleLines()
{
    Desktop &desktop = Desktop::Current();
    const std::string system = desktop.LanguageName();
    const std::string user = desktop.UserLanguageName();
    const struct {
        const char *name;
        const std::string &language;
    } lines[] = {
        {"System", system}, {"User      ", user}, {"Local System", system}, {"Local User", user}};
    QString text;
    std::string previous;
    for (const auto &line : lines) {
        std::string language = line.language;
        // With an empty user language, the User line repeats the system language and the Local
        // User line repeats the Local System one.
        if (language.empty())
            language = previous;
        previous = language;
        text += QStringLiteral("\n%1:\t%2")
                    .arg(QString::fromLatin1(line.name), QString::fromStdString(language));
    }
    return text;
}

// Shows a checked state without sending a click.
void SetChecked(QButtonGroup *group, int id)
{
    // An exclusive group will not let every button go unchecked, so exclusivity is lifted while
    // the buttons are set; an id outside the group then checks none. setChecked sends no clicked
    // signal, so neither ChooseLanguage nor OnUnitChanged runs again from here.
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons())
        button->setChecked(group->id(button) == id);
    group->setExclusive(true);
}

} // namespace

COptionPage::COptionPage(QWidget *parent) : CBitmapPage(182, parent)
{
    SetBackground(BackgroundPicture);
    SetDrawMode(2);
    CreateControls();
    ShowChoices();

    const ProfileFile settings = SettingsFile();
    // Read from the file rather than from Settings and kept for the page's whole life; it must be
    // known before Refresh, which fills the tool label according to it.
    m_toolControlsHidden = settings.ReadInt(Ini::Advance, Ini::EnableRunExtraEXE, 0) == 0;
    const bool debug = settings.ReadInt(Ini::Advance, Ini::Debug, 0) != 0;

    m_threshold->setText(QString::number(Settings.SlightMoving));
    m_autoUpgrade->setChecked(Settings.AutoUpgrade != 0);
    m_autoConfirm->setChecked(Settings.AutoConfirm != 0);
    m_fetchLog->setChecked(Settings.FetchingLog != 0);
    m_externalTool->setChecked(Settings.ExtraEXE != 0);
    // The path edit and Select button are usable only while the external tool is switched on.
    EnableToolPath(Settings.ExtraEXE != 0);
    m_toolPath->setText(QString::fromStdString(Settings.ExtraEXEFileName));
    // The automatic update is set elsewhere; the page only carries its state.
    m_autoUpgrade->setEnabled(false);
    m_autoUpgradeLabel->setEnabled(false);
    if (debug)
        ShowLocaleInformation();
    else
        m_localeInformation->hide();
    Refresh();
    if (m_toolControlsHidden) {
        m_externalTool->hide();
        m_externalToolLabel->hide();
        m_select->hide();
        m_toolPath->hide();
    }
    Refresh();
    // Laid out last, once m_toolControlsHidden is known, so that without the tool controls the
    // threshold row is placed at its raised position.
    LayOut();
}

COptionPage::~COptionPage() = default;

void COptionPage::CreateControls()
{
    m_frame = new QGroupBox(this);
    SetDialogId(m_frame, FrameId);

    m_languages = new QButtonGroup(this);
    for (int language = 0; language < LanguageCount; ++language) {
        const QString name = QString::fromUtf8(LanguageNames[language]);
        // Each radio button's id in the group is its language index, so the group's idClicked
        // hands the language straight to ChooseLanguage; the picture's lambda passes the same
        // index.
        auto *radio = new CTransparentButton(QString(), CTransparentButton::RadioButton, this);
        SetDialogId(radio, FirstLanguageRadioId + language);
        radio->setAccessibleName(name);
        m_languages->addButton(radio, language);
        m_languageRadios[static_cast<std::size_t>(language)] = radio;

        auto *picture = new CHoverButton2(this);
        SetDialogId(picture, FirstLanguagePictureId + language);
        picture->setAccessibleName(name);
        picture->LoadPicture(FirstLanguagePicture + language);
        // deviceIndependentSize divides out the device pixel ratio, so the picture keeps its
        // logical size on high-density screens.
        const QSize size = picture->Picture().deviceIndependentSize().toSize();
        picture->SetDrawSize(size.width(), size.height());
        picture->resize(size);
        connect(picture, &CHoverButton2::clicked, this,
                [this, language] { ChooseLanguage(language); });
        m_languagePictures[static_cast<std::size_t>(language)] = picture;
    }
    connect(m_languages, &QButtonGroup::idClicked, this, &COptionPage::ChooseLanguage);

    m_units = new QButtonGroup(this);
    m_metric = new CTransparentButton(QString(), CTransparentButton::RadioButton, this);
    m_imperial = new CTransparentButton(QString(), CTransparentButton::RadioButton, this);
    SetDialogId(m_metric, MetricId);
    SetDialogId(m_imperial, ImperialId);
    // Ids 0 and 1 are the unit mode values that ShowChoices checks and TakeChoices reads back.
    m_units->addButton(m_metric, 0);
    m_units->addButton(m_imperial, 1);
    // The id sent with the click is ignored: OnUnitChanged reads the checked buttons of both
    // groups instead.
    connect(m_units, &QButtonGroup::idClicked, this, [this](int) { OnUnitChanged(); });

    // The option boxes carry no text of their own; a separate label beside each shows it, and
    // Refresh copies each label's accessible name onto its box.
    auto checkBox = [this](int id) {
        auto *box = new CTransparentButton(this);
        SetDialogId(box, id);
        return box;
    };
    auto label = [this](int id) {
        auto *text = new CColorLabel(this);
        SetDialogId(text, id);
        text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return text;
    };
    m_autoUpgrade = checkBox(AutoUpgradeId);
    m_autoUpgradeLabel = label(AutoUpgradeLabelId);
    m_autoConfirm = checkBox(AutoConfirmId);
    m_autoConfirmLabel = label(AutoConfirmLabelId);
    m_fetchLog = checkBox(FetchLogId);
    m_fetchLogLabel = label(FetchLogLabelId);
    m_externalTool = checkBox(ExternalToolId);
    m_externalToolLabel = label(ExternalToolLabelId);
    connect(m_autoConfirm, &QAbstractButton::clicked, this, &COptionPage::OnAutoConfirmClicked);
    connect(m_fetchLog, &QAbstractButton::clicked, this, &COptionPage::OnFetchLogClicked);
    connect(m_externalTool, &QAbstractButton::clicked, this, &COptionPage::OnExternalToolClicked);

    // The path is shown, never typed: only a chosen file becomes the tool.
    m_toolPath = new QLineEdit(this);
    SetDialogId(m_toolPath, ToolPathId);
    m_toolPath->setReadOnly(true);
    m_select = new QPushButton(QStringLiteral("Select"), this);
    SetDialogId(m_select, SelectId);
    m_select->setAccessibleName(m_select->text());
    // Without autoDefault the Select button does not become the default button while it has focus.
    m_select->setAutoDefault(false);
    connect(m_select, &QPushButton::clicked, this, &COptionPage::SelectExternalTool);

    m_thresholdLabel = label(ThresholdLabelId);
    m_thresholdLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_threshold = new QLineEdit(this);
    SetDialogId(m_threshold, ThresholdId);
    m_threshold->setAlignment(Qt::AlignCenter);
    m_thresholdUnit = label(ThresholdUnitId);

    m_localeInformation = label(LocaleInformationId);
    m_localeInformation->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_localeInformation->setWordWrap(true);
    m_localeInformation->setEnabled(false);

    // Two buttons of the page's design without a task; they stay out of sight.
    m_defaultButton = new QPushButton(this);
    SetDialogId(m_defaultButton, DefaultButtonId);
    m_defaultButton->setDefault(true);
    m_defaultButton->hide();
    m_fetchData = new QPushButton(QStringLiteral("Fetch Data"), this);
    SetDialogId(m_fetchData, FetchDataId);
    m_fetchData->setEnabled(false);
    m_fetchData->hide();
}

void COptionPage::ShowLocaleInformation()
{
    // The lines come from the desktop's language names, so the text is set once, when the debug
    // setting asks for it.
    m_localeInformation->SetLabelColor(QColor(200, 200, 200));
    m_localeInformation->setText(LocaleLines());
    m_localeInformation->setAccessibleName(m_localeInformation->text().trimmed());
}

void COptionPage::DataChanged()
{
    // Both notifications do the same work: texts, accessible names and threshold first, then the
    // radio buttons.
    Refresh();
    ShowChoices();
}

void COptionPage::SettingsChanged()
{
    Refresh();
    ShowChoices();
}

void COptionPage::Refresh()
{
    // Every refresh hides the automatic update controls again, whatever state they are in.
    m_autoUpgradeLabel->hide();
    m_autoUpgrade->hide();

    m_autoUpgradeLabel->setText(Text(Msg::EnableUpgradeCheck));
    m_autoConfirmLabel->ShowText(Text(Msg::AutoConfirmed));
    m_fetchLogLabel->ShowText(Text(Msg::SaveLog));
    // Either way the label receives its text, because its accessible name is passed on to the tool
    // box and the path edit below.
    if (m_toolControlsHidden)
        m_externalToolLabel->setText(Text(Msg::RunExternalTool));
    else
        m_externalToolLabel->ShowText(Text(Msg::RunExternalTool));
    m_thresholdLabel->ShowText(Text(Msg::SlightMove));
    m_thresholdUnit->ShowText(Text(Msg::StepsPerMinute));
    m_metric->setText(Text(Msg::MetricUnits));
    m_imperial->setText(Text(Msg::ImperialUnits));

    // What a sighted user reads on or beside each control.
    for (CColorLabel *text : {m_autoUpgradeLabel, m_autoConfirmLabel, m_fetchLogLabel,
                              m_externalToolLabel, m_thresholdLabel, m_thresholdUnit})
        text->setAccessibleName(text->text().trimmed());
    m_autoUpgrade->setAccessibleName(m_autoUpgradeLabel->accessibleName());
    m_autoConfirm->setAccessibleName(m_autoConfirmLabel->accessibleName());
    m_fetchLog->setAccessibleName(m_fetchLogLabel->accessibleName());
    m_externalTool->setAccessibleName(m_externalToolLabel->accessibleName());
    m_toolPath->setAccessibleName(m_externalToolLabel->accessibleName());
    m_threshold->setAccessibleName(m_thresholdLabel->accessibleName());
    m_metric->setAccessibleName(m_metric->text());
    m_imperial->setAccessibleName(m_imperial->text());
    m_frame->setAccessibleName(Text(Msg::OptionTab));

    for (int language = FirstLanguageAfterDevice; language < LanguageCount; ++language) {
        const auto at = static_cast<std::size_t>(language);
        // Checked at every refresh, so languages 3 to 5 appear as soon as a refresh runs after a
        // device has been seen.
        m_languageRadios[at]->setVisible(Device.DeviceSeen);
        m_languagePictures[at]->setVisible(Device.DeviceSeen);
    }

    // Every refresh, and so every data or settings change and every language choice, stores
    // whatever number the threshold edit holds.
    CommitThreshold();
}

void COptionPage::CommitThreshold()
{
    // "12 steps" reads as 12 and becomes the threshold; "abc" or "3000000000" read as none and
    // Settings.SlightMoving keeps its value. The edit's text is left as typed either way.
    const std::string typed = ToLowBytes(m_threshold->text().toStdU16String());
    if (const std::optional<int> threshold = LeadingInteger(typed))
        Settings.SlightMoving = *threshold;
    ProfileFile settings = SettingsFile();
    // The file is written only when its stored value differs, so a refresh with an unchanged
    // threshold leaves the file untouched.
    if (settings.ReadInt(Ini::Sleep, Ini::SlightMoving, 0) != Settings.SlightMoving)
        settings.WriteInt(Ini::Sleep, Ini::SlightMoving, Settings.SlightMoving);
}

void COptionPage::ShowChoices()
{
    SetChecked(m_languages, Settings.Language);
    SetChecked(m_units, Settings.UnitMode);
}

void COptionPage::TakeChoices()
{
    // Each field takes the id of the checked button in its group, the language index or the unit
    // mode.
    Settings.Language = m_languages->checkedId();
    Settings.UnitMode = m_units->checkedId();
}

void COptionPage::ChooseLanguage(int language)
{
    // Settings changes first, so the refresh, the notifications and the retitled tabs that follow
    // all work with the new language; the file is written last.
    Settings.Language = language;
    ShowChoices();
    Refresh();
    NotifySettingsChanged();
    NotifyWindowSettingsChanged();
    // The tabs are renamed only when the page sits directly in a CPageTabCtrl.
    if (auto *host = qobject_cast<CPageTabCtrl *>(parentWidget()))
        host->RetitleTabs();
    update();
    SettingsFile().WriteInt(Ini::Advance, Ini::Language, Settings.Language);
}

void COptionPage::OnUnitChanged()
{
    // TakeChoices also takes the language back from its group, not only the unit mode.
    TakeChoices();
    NotifySettingsChanged();
    NotifyWindowSettingsChanged();
    // The unit mode is written under the Current section, unlike the other options on this page.
    SettingsFile().WriteInt(Ini::Current, Ini::UnitMode, Settings.UnitMode);
}

void COptionPage::OnAutoConfirmClicked()
{
    Settings.AutoConfirm = m_autoConfirm->isChecked() ? 1 : 0;
    SettingsFile().WriteInt(Ini::Advance, Ini::AutoConfirm, Settings.AutoConfirm);
}

void COptionPage::OnFetchLogClicked()
{
    Settings.FetchingLog = m_fetchLog->isChecked() ? 1 : 0;
    SettingsFile().WriteInt(Ini::Advance, Ini::FetchingLog, Settings.FetchingLog);
}

void COptionPage::OnExternalToolClicked()
{
    Settings.ExtraEXE = m_externalTool->isChecked() ? 1 : 0;
    // Turning the tool off only disables the path controls; the chosen file name is kept.
    EnableToolPath(Settings.ExtraEXE != 0);
    SettingsFile().WriteInt(Ini::Advance, Ini::ExtraEXE, Settings.ExtraEXE);
}

void COptionPage::EnableToolPath(bool enable)
{
    m_select->setEnabled(enable);
    m_toolPath->setEnabled(enable);
}

void COptionPage::SelectExternalTool()
{
    // The chooser opens at the tool chosen before, or else in the working folder.
    const std::string start =
        Settings.ExtraEXEFileName.empty() ? Paths.WorkFolder.string() : Settings.ExtraEXEFileName;
    const std::string chosen = DialogService::OpenProgram(u"Select Extra Tools ... ...", start);
    // The settings keep no longer path; the tool would not be found at the next start.
    const std::size_t longest = Ini::ExtraEXEFileNameSize - 1;
    // A path longer than the settings can keep is refused with a warning, and the tool chosen
    // before stays in place.
    if (chosen.size() > longest) {
        std::u16string text = GetAddedText(AddedText::ToolPathTooLong);
        const std::string bytes = std::to_string(longest);
        // The catalogue text carries a "%1" that is replaced by the longest length allowed.
        text.replace(text.find(u"%1"), 2, std::u16string(bytes.begin(), bytes.end()));
        DialogService::Message(text, u"Select Extra Tools ... ...",
                               MessageOkOnly | MessageIconWarning);
    } else if (!chosen.empty()) {
        Settings.ExtraEXEFileName = chosen;
        SettingsFile().WriteString(Ini::Advance, Ini::ExtraEXEFileName, Settings.ExtraEXEFileName);
    }
    // The edit always shows the stored path, so after a refused choice it still shows the tool
    // chosen before.
    m_toolPath->setText(QString::fromStdString(Settings.ExtraEXEFileName));
}

void COptionPage::LayOut()
{
    // Only the scaled size of the design radio rectangle is needed; its origin is zero.
    const QSize radioSize = DesignRect(QRect(QPoint(0, 0), LanguageRadioSize)).size();
    for (int language = 0; language < LanguageCount; ++language) {
        const auto at = static_cast<std::size_t>(language);
        const QRect cell = DesignRect(QRect(LanguageColumns[language % 3],
                                            LanguageRows[language / 3], PictureOffset + 60, 18));
        CHoverButton2 *picture = m_languagePictures[at];
        const int pictureX = cell.x() + DesignRect(QRect(PictureOffset, 0, 0, 0)).x();
        picture->move(pictureX, cell.y() + (cell.height() - picture->height()) / 2);
        m_languageRadios[at]->setGeometry(cell.x(),
                                          cell.y() + (cell.height() - radioSize.height()) / 2,
                                          radioSize.width(), radioSize.height());
    }

    // Without the tool controls the threshold label moves from y 178 to 132, the row of the
    // external tool box, and the edit from 177 to 131.
    const int rise = m_toolControlsHidden ? ThresholdRiseWithoutTool : 0;
    auto place = [this](QWidget *control, const QRect &design, int up = 0) {
        // The shift is applied in design units, before DesignRect scales the rectangle.
        control->setGeometry(DesignRect(design.translated(0, -up)));
    };
    place(m_frame, FrameRect);
    place(m_metric, MetricRect);
    place(m_imperial, ImperialRect);
    place(m_autoUpgrade, AutoUpgradeRect);
    place(m_autoUpgradeLabel, AutoUpgradeLabelRect);
    place(m_autoConfirm, AutoConfirmRect);
    place(m_autoConfirmLabel, AutoConfirmLabelRect);
    place(m_fetchLog, FetchLogRect);
    place(m_fetchLogLabel, FetchLogLabelRect);
    place(m_externalTool, ExternalToolRect);
    place(m_externalToolLabel, ExternalToolLabelRect);
    place(m_toolPath, ToolPathRect);
    place(m_select, SelectRect);
    place(m_thresholdLabel, ThresholdLabelRect, rise);
    place(m_threshold, ThresholdRect, rise);
    place(m_thresholdUnit, ThresholdUnitRect, rise);
    place(m_localeInformation, LocaleInformationRect);
    place(m_defaultButton, DefaultButtonRect);
    place(m_fetchData, FetchDataRect);
}

void COptionPage::resizeEvent(QResizeEvent *event)
{
    CBitmapPage::resizeEvent(event);
    // Every resize places all the controls again.
    LayOut();
}
