/*
 * Shows and edits the program-wide profile values: birthday, height, weight and step size, in
 * metric or imperial units. The constructor builds every widget, then lays them out from design
 * rectangles and fills them with Refresh, which reads Settings and turns the stored values into
 * texts for the current unit mode. Save reads the fields back, writes the values to Settings and
 * the settings file, and tells every page to show them again. A click on a unit button changes and
 * stores the mode at once. The drop-down calendar is dressed only after the event filter first
 * sees the user reach for the date field.
 */
#include "ui/pages/CProfilePage.h"

#include "app/AddedTexts.h"
#include "app/Msg.h"
#include "app/ProfileFile.h"
#include "app/SettingsSchema.h"
#include "app/ShellHooks.h"
#include "app/WorkPaths.h"
#include "archive/ProfileUnits.h"
#include "state/SettingsValues.h"
#include "ui/CatalogueText.h"
#include "ui/DialogId.h"
#include "ui/DialogUnits.h"
#include "ui/LanguageLocale.h"
#include "ui/controls/CColorLabel.h"
#include "ui/controls/CTransparentButton.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace
{

constexpr int ProfileTemplate = 166;
constexpr int BackgroundPicture = 207;

// The page as designed, in dialog units.
constexpr QRect FrameRect(60, 16, 333, 196);
constexpr QRect BirthdayLabelRect(66, 34, 116, 14);
constexpr QRect BirthdayRect(188, 34, 84, 14);
constexpr QRect HeightLabelRect(66, 60, 116, 14);
constexpr QRect HeightCmRect(188, 60, 56, 14);
constexpr QRect HeightCmUnitRect(248, 60, 60, 14);
// The feet and inches fields share the height row with the centimetre field; Refresh shows only
// one set at a time, so their rectangles may overlap.
constexpr QRect FeetRect(188, 60, 32, 14);
constexpr QRect FeetUnitRect(223, 60, 32, 14);
constexpr QRect InchesRect(258, 60, 32, 14);
constexpr QRect InchesUnitRect(293, 60, 60, 14);
constexpr QRect WeightLabelRect(66, 86, 116, 14);
constexpr QRect WeightRect(188, 86, 56, 14);
constexpr QRect WeightUnitRect(248, 86, 60, 14);
constexpr QRect StepLabelRect(66, 112, 116, 14);
constexpr QRect StepRect(188, 112, 56, 14);
constexpr QRect StepUnitRect(248, 112, 60, 14);
constexpr QRect MetricRect(188, 140, 196, 12);
constexpr QRect ImperialRect(188, 156, 196, 12);
constexpr QRect SaveRect(188, 184, 80, 16);

const QColor LabelColour(20, 60, 50);
// The border colour Mark puts around a field whose stored value fails the plausibility check.
const QColor ImplausibleFrame(204, 0, 0);

QString Text(int index)
{
    return CatalogueText(index);
}

// Simplified Chinese has unit words of its own for centimetres and kilograms.
QString CentimetreWord()
{
    return Text(Settings.Language == 2 ? Msg::LogCmUnit : Msg::CmUnit);
}

QString KilogramWord()
{
    return Text(Settings.Language == 2 ? Msg::LogKgUnit : Msg::KgUnit);
}

std::string Typed(const QLineEdit *edit)
{
    // The field's text in the std::string form that the ProfileTexts fields hold.
    return ToLowBytes(edit->text().toStdU16String());
}

// The date form of the language, always with a four-digit year: a birthday is far
// enough back for two digits to be ambiguous.
QString BirthdayFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Without this check a format already holding "yyyy" would grow to eight y's; a format such as
    // "M/d/yy" becomes "M/d/yyyy".
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

CColorLabel *MakeLabel(int id, Qt::Alignment alignment, QWidget *parent)
{
    auto *label = new CColorLabel(parent);
    SetDialogId(label, id);
    // Callers give only the horizontal side; every label is centred vertically.
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->SetFontFace(QString(), 10);
    label->SetLabelColor(LabelColour);
    label->SetFitToWidth(true);
    return label;
}

QLineEdit *MakeEdit(int id, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    SetDialogId(edit, id);
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

// The red frame and the tool tip of a field whose stored value no person can have.
void Mark(QLineEdit *edit, bool implausible, const QString &largest)
{
    // Calling Mark with false clears the style sheet and tool tip, so each refresh undoes a mark
    // left by an earlier value.
    edit->setProperty("implausible", implausible);
    if (implausible) {
        edit->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid %1; padding: 0px; }")
                                .arg(ImplausibleFrame.name()));
        // The tool tip text takes the largest plausible value, with its unit, as its %1.
        edit->setToolTip(QString::fromStdU16String(GetAddedText(AddedText::ImplausibleProfileValue))
                             .arg(largest));
    } else {
        edit->setStyleSheet(QString());
        edit->setToolTip(QString());
    }
}

} // namespace

CProfilePage::CProfilePage(QWidget *parent) : CBitmapPage(ProfileTemplate, parent)
{
    m_frame = new QGroupBox(this);

    m_birthdayLabel = MakeLabel(1282, Qt::AlignRight, this);
    m_birthday = new QDateEdit(this);
    SetDialogId(m_birthday, 1290);
    m_birthday->setAlignment(Qt::AlignRight);
    m_birthday->setCalendarPopup(true);
    // Lets eventFilter see the first press on the date field, before any calendar exists.
    m_birthday->installEventFilter(this);

    m_heightLabel = MakeLabel(1273, Qt::AlignRight, this);
    m_heightCm = MakeEdit(1272, this);
    m_heightCmUnit = MakeLabel(1280, Qt::AlignLeft, this);
    m_feet = MakeEdit(1278, this);
    m_feetUnit = MakeLabel(1281, Qt::AlignLeft, this);
    m_inches = MakeEdit(1279, this);
    m_inchesUnit = MakeLabel(1285, Qt::AlignLeft, this);
    m_weightLabel = MakeLabel(1274, Qt::AlignRight, this);
    m_weight = MakeEdit(1275, this);
    m_weightUnit = MakeLabel(1283, Qt::AlignLeft, this);
    m_stepLabel = MakeLabel(1276, Qt::AlignRight, this);
    m_stepSize = MakeEdit(1277, this);
    m_stepUnit = MakeLabel(1284, Qt::AlignLeft, this);

    m_metric = new CTransparentButton(QString(), CTransparentButton::RadioButton, this);
    SetDialogId(m_metric, 2027);
    m_imperial = new CTransparentButton(QString(), CTransparentButton::RadioButton, this);
    SetDialogId(m_imperial, 2028);
    m_units = new QButtonGroup(this);
    // The button ids match the stored UnitMode values, so idClicked passes OnUnitClicked the new
    // mode directly.
    m_units->addButton(m_metric, 0);
    m_units->addButton(m_imperial, 1);
    connect(m_units, &QButtonGroup::idClicked, this, &CProfilePage::OnUnitClicked);

    m_save = new QPushButton(this);
    SetDialogId(m_save, 1291);
    connect(m_save, &QPushButton::clicked, this, &CProfilePage::Save);

    // Every widget exists before this point, because LayOut and Refresh touch all of them.
    ShowUnitMode();
    SetBackground(BackgroundPicture);
    SetDrawMode(2);
    LayOut();
    Refresh();
}

void CProfilePage::SettingsChanged()
{
    // Refresh runs before the buttons are set again, so the fields already match the mode the
    // buttons then show.
    Refresh();
    ShowUnitMode();
}

void CProfilePage::ShowUnitMode()
{
    // A stored mode other than 0 or 1 leaves both buttons unchecked.
    m_units->setExclusive(false);
    m_metric->setChecked(Settings.UnitMode == 0);
    m_imperial->setChecked(Settings.UnitMode == 1);
    // Exclusivity returns so that a click on one button still unchecks the other.
    m_units->setExclusive(true);
}

void CProfilePage::ShowBirthday()
{
    const int birthday = Settings.Birthday;
    // The birthday is stored as one number, year*10000 + month*100 + day: 19850317 gives 1985, 3
    // and 17.
    const QDate date(birthday / 10000, (birthday / 100) % 100, birthday % 100);
    // A stored value that is no calendar date leaves the picker as it was.
    if (date.isValid())
        m_birthday->setDate(date);
}

// The calendar that drops down is made only when the user first reaches for it: making
// it loads Qt's image plugins for its buttons, which would cost every start of the
// program. It is dressed as the main window's calendar then, and on every refresh after.
bool CProfilePage::eventFilter(QObject *watched, QEvent *event)
{
    // Once m_calendarMade is set, later presses skip the check, so the calendar is dressed only
    // once here.
    if (watched == m_birthday && !m_calendarMade &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
        DressCalendar();
    // The event is never swallowed: the date field still receives the press that opens the
    // calendar.
    return CBitmapPage::eventFilter(watched, event);
}

void CProfilePage::DressCalendar()
{
    // The flag is set first, so Refresh dresses this calendar again whenever the language changes.
    m_calendarMade = true;
    QCalendarWidget *calendar = m_birthday->calendarWidget();
    calendar->setLocale(LocaleOfLanguage(Settings.Language));
    calendar->setFirstDayOfWeek(Qt::Sunday);
}

void CProfilePage::Refresh()
{
    const QLocale locale = LocaleOfLanguage(Settings.Language);
    m_birthday->setLocale(locale);
    m_birthday->setDisplayFormat(BirthdayFormat(locale));
    // Before the first press there is no calendar to dress, and asking for one here would make it.
    if (m_calendarMade)
        DressCalendar();

    m_birthdayLabel->ShowText(Text(Msg::Birthday));
    ShowBirthday();
    m_heightLabel->ShowText(Text(Msg::Height));

    // ShowProfile turns the stored values into the texts of the given unit mode.
    const ProfileValues stored{Settings.Height, Settings.Weight, Settings.StepSize};
    const ProfileTexts shown = ShowProfile(stored, Settings.UnitMode);
    const bool imperial = Settings.UnitMode == 1;
    // Fields of the other mode are hidden, not emptied, and keep whatever text they last had.
    m_heightCm->setVisible(!imperial);
    m_heightCmUnit->setVisible(!imperial);
    m_feet->setVisible(imperial);
    m_inches->setVisible(imperial);
    m_feetUnit->setVisible(imperial);
    m_inchesUnit->setVisible(imperial);
    if (imperial) {
        m_feetUnit->ShowText(Text(Msg::FeetUnit));
        m_inchesUnit->ShowText(Text(Msg::InchUnit));
        m_feet->setText(QString::fromStdString(shown.Feet));
        m_inches->setText(QString::fromStdString(shown.Inches));
    } else {
        m_heightCm->setText(QString::fromStdString(shown.Height));
        m_heightCmUnit->ShowText(CentimetreWord());
    }
    m_weightLabel->ShowText(Text(Msg::Weight));
    m_weight->setText(QString::fromStdString(shown.Weight));
    m_weightUnit->ShowText(imperial ? Text(Msg::PoundUnit) : KilogramWord());
    m_stepLabel->ShowText(Text(Msg::StepSize));
    m_stepSize->setText(QString::fromStdString(shown.StepSize));
    m_stepUnit->ShowText(imperial ? Text(Msg::InchUnit) : CentimetreWord());

    m_metric->setText(Text(Msg::MetricUnits));
    m_imperial->setText(Text(Msg::ImperialUnits));
    m_save->setText(Text(Msg::Save));

    // What a screen reader says for each control: the label a sighted user reads
    // beside it, and the unit it is in.
    m_birthday->setAccessibleName(m_birthdayLabel->text());
    // These read the label texts, so they must come after the ShowText calls above.
    m_heightCm->setAccessibleName(m_heightLabel->text());
    m_heightCm->setAccessibleDescription(m_heightCmUnit->text());
    m_feet->setAccessibleName(m_heightLabel->text());
    m_feet->setAccessibleDescription(m_feetUnit->text());
    m_inches->setAccessibleName(m_heightLabel->text());
    m_inches->setAccessibleDescription(m_inchesUnit->text());
    m_weight->setAccessibleName(m_weightLabel->text());
    m_weight->setAccessibleDescription(m_weightUnit->text());
    m_stepSize->setAccessibleName(m_stepLabel->text());
    m_stepSize->setAccessibleDescription(m_stepUnit->text());
    for (CColorLabel *label : {m_birthdayLabel, m_heightLabel, m_heightCmUnit, m_feetUnit,
                               m_inchesUnit, m_weightLabel, m_weightUnit, m_stepLabel, m_stepUnit})
        label->setAccessibleName(label->text());
    m_metric->setAccessibleName(m_metric->text());
    m_imperial->setAccessibleName(m_imperial->text());
    m_save->setAccessibleName(m_save->text());

    // Runs last because it appends to the accessible descriptions set just above; setting those
    // again afterwards would drop the tool tip text.
    MarkImplausible();
}

void CProfilePage::MarkImplausible()
{
    const bool imperial = Settings.UnitMode == 1;
    // The largest plausible values in the units shown.
    const int heightInches = static_cast<int>(LargestHeightCm / 2.54);
    const QString tallest =
        imperial ? QStringLiteral("%1 %2 %3 %4")
                       .arg(heightInches / 12)
                       .arg(Text(Msg::FeetUnit))
                       .arg(heightInches % 12)
                       .arg(Text(Msg::InchUnit))
                 : QStringLiteral("%1 %2").arg(LargestHeightCm).arg(CentimetreWord());
    const QString heaviest =
        imperial ? QStringLiteral("%1 %2")
                       .arg(static_cast<int>(LargestWeightGrams / 454.0))
                       .arg(Text(Msg::PoundUnit))
                 : QStringLiteral("%1 %2").arg(LargestWeightGrams / 1000).arg(KilogramWord());
    const QString longest =
        imperial ? QStringLiteral("%1 %2")
                       .arg(static_cast<int>(LargestStepSizeCm / 2.54))
                       .arg(Text(Msg::InchUnit))
                 : QStringLiteral("%1 %2").arg(LargestStepSizeCm).arg(CentimetreWord());

    // Only the height fields of the mode shown are marked; the hidden ones are cleared, so no
    // stale frame appears after a switch.
    const bool height = !PlausibleHeight(Settings.Height);
    Mark(m_heightCm, height && !imperial, tallest);
    Mark(m_feet, height && imperial, tallest);
    Mark(m_inches, height && imperial, tallest);
    Mark(m_weight, !PlausibleWeight(Settings.Weight), heaviest);
    Mark(m_stepSize, !PlausibleStepSize(Settings.StepSize), longest);
    for (QLineEdit *edit : {m_heightCm, m_feet, m_inches, m_weight, m_stepSize}) {
        // Only marked fields carry a tool tip, so only they get the extra sentence on the unit
        // description set by Refresh.
        if (!edit->toolTip().isEmpty())
            edit->setAccessibleDescription(edit->accessibleDescription() + QStringLiteral(". ") +
                                           edit->toolTip());
    }
}

void CProfilePage::Save()
{
    // checkedId is -1 when neither button is checked, and the stored mode then stays as it was.
    if (m_units->checkedId() >= 0)
        Settings.UnitMode = m_units->checkedId();
    ProfileFile settings(Paths.SettingsPath);

    const QDate date = m_birthday->date();
    // The inverse of ShowBirthday: 17 March 1985 is stored as 19850317.
    Settings.Birthday = date.year() * 10000 + date.month() * 100 + date.day();
    settings.WriteString(Ini::Personal, Ini::Birthday, Ini::FormatInt(Settings.Birthday));
    // Shows the birthday again from Settings, the value just written.
    ShowBirthday();

    ProfileTexts typed;
    // All five fields are read, hidden ones included; TakeProfile gets the unit mode and the
    // stored values beside them.
    typed.Height = Typed(m_heightCm);
    typed.Feet = Typed(m_feet);
    typed.Inches = Typed(m_inches);
    typed.Weight = Typed(m_weight);
    typed.StepSize = Typed(m_stepSize);
    const ProfileValues stored{Settings.Height, Settings.Weight, Settings.StepSize};
    const ProfileValues taken = TakeProfile(typed, Settings.UnitMode, stored);
    // Each value goes to Settings first and then to the settings file under the same section.
    Settings.Height = taken.Height;
    settings.WriteString(Ini::Personal, Ini::Height, Ini::FormatInt(Settings.Height));
    Settings.Weight = taken.Weight;
    settings.WriteString(Ini::Personal, Ini::WeightGrams, Ini::FormatInt(Settings.Weight));
    Settings.StepSize = taken.StepSize;
    settings.WriteString(Ini::Personal, Ini::StepSize, Ini::FormatInt(Settings.StepSize));

    // Every page, this one included, shows the new values.
    NotifySettingsChanged();
}

void CProfilePage::OnUnitClicked(int mode)
{
    // The mode is set before the notices so every page redraws in the new units.
    Settings.UnitMode = mode;
    // The pages show the stored values in the new units; what was typed and not saved
    // is dropped with them.
    NotifySettingsChanged();
    NotifyWindowSettingsChanged();
    // Written after the pages have redrawn, and under a different section from the profile values
    // that Save writes.
    ProfileFile(Paths.SettingsPath)
        .WriteString(Ini::Current, Ini::UnitMode, Ini::FormatInt(Settings.UnitMode));
}

void CProfilePage::LayOut()
{
    // Dialog units are measured on the dialog font, so field heights follow the text size and not
    // the page size.
    const DialogUnits units(DialogUnits::DialogFont());
    // Fields and buttons keep the height of their text; only their places follow the page.
    auto fixedHeight = [&](const QRect &design) {
        // DesignRect places and scales the design rectangle on the page; its height is then
        // replaced by the design height converted for the font.
        QRect r = DesignRect(design);
        r.setHeight(units.Y(design.height()));
        return r;
    };
    // Only the frame takes the scaled height as it stands, so it stretches with the page.
    m_frame->setGeometry(DesignRect(FrameRect));
    m_birthdayLabel->setGeometry(fixedHeight(BirthdayLabelRect));
    m_birthday->setGeometry(fixedHeight(BirthdayRect));
    m_heightLabel->setGeometry(fixedHeight(HeightLabelRect));
    m_heightCm->setGeometry(fixedHeight(HeightCmRect));
    m_heightCmUnit->setGeometry(fixedHeight(HeightCmUnitRect));
    m_feet->setGeometry(fixedHeight(FeetRect));
    m_feetUnit->setGeometry(fixedHeight(FeetUnitRect));
    m_inches->setGeometry(fixedHeight(InchesRect));
    m_inchesUnit->setGeometry(fixedHeight(InchesUnitRect));
    m_weightLabel->setGeometry(fixedHeight(WeightLabelRect));
    m_weight->setGeometry(fixedHeight(WeightRect));
    m_weightUnit->setGeometry(fixedHeight(WeightUnitRect));
    m_stepLabel->setGeometry(fixedHeight(StepLabelRect));
    m_stepSize->setGeometry(fixedHeight(StepRect));
    m_stepUnit->setGeometry(fixedHeight(StepUnitRect));
    m_metric->setGeometry(fixedHeight(MetricRect));
    m_imperial->setGeometry(fixedHeight(ImperialRect));
    m_save->setGeometry(fixedHeight(SaveRect));
}

void CProfilePage::resizeEvent(QResizeEvent *event)
{
    CBitmapPage::resizeEvent(event);
    // The base class resizes first, so the rectangles are computed for the new size.
    LayOut();
}
