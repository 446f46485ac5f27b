/*
 * Lists texts that do not fit the controls showing them in a window. CutTexts walks every child
 * widget visible to the window and hands it to the first check whose type cast succeeds. Each
 * check measures the text with the control's font metrics or style against the room the control
 * gives it. Checks report through Findings, which appends one readable line per problem to the
 * caller's vector, and Lines joins those lines into one string. Color labels drawn smaller to fit
 * are reported too, as are chart labels that leave the chart or overlap another label.
 */
#include "ui/WholeText.h"

#include "ui/controls/CColorLabel.h"
#include "ui/controls/CPercentBar.h"
#include "ui/controls/CTransparentButton.h"
#include "ui/report/CCurveChart.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>

namespace
{

// Holds a reference to the caller's vector, so it must not outlive that vector; each call appends
// at most one line.
class Findings
{
public:
    explicit Findings(std::vector<std::string> &out) : m_out(out) {}

    // Reports `text` of `control` when `needed` pixels are more than `available`.
    void Fit(const QWidget &control, const QString &text, const char *what, int needed,
             int available)
    {
        // Equal sizes fit: a text exactly as wide as its room passes.
        if (needed <= available)
            return;
        Add(control, text,
            QStringLiteral("%1 needs %2 px, has %3")
                .arg(QLatin1String(what))
                .arg(needed)
                .arg(available));
    }

    // Names the control by its object name, else by its nearest named ancestor as "in" plus that
    // name, else "(no id)". An unnamed heading with text Date in a table named list reports as:
    // QHeaderView in list "Date": heading width needs 90 px, has 80. Newlines become | so each
    // finding stays on one line.
    void Add(const QWidget &control, const QString &text, const QString &why)
    {
        // A part of a control (a list's heading) is named by the control it belongs to.
        QString name = control.objectName();
        for (const QWidget *owner = control.parentWidget(); name.isEmpty() && owner;
             owner = owner->parentWidget())
            name = owner->objectName().isEmpty() ? QString()
                                                 : QStringLiteral("in ") + owner->objectName();
        if (name.isEmpty())
            name = QStringLiteral("(no id)");
        m_out.push_back(QStringLiteral("%1 %2 \"%3\": %4")
                            .arg(QLatin1String(control.metaObject()->className()), name,
                                 QString(text).replace(QLatin1Char('\n'), QLatin1Char('|')), why)
                            .toStdString());
    }

private:
    std::vector<std::string> &m_out;
};

// The width and height a one-line or multi-line text takes, without wrapping.
QSize TextSize(const QFontMetrics &metrics, const QString &text)
{
    // TextShowMnemonic leaves an ampersand marker out of the width, and each newline starts a new
    // line, so the size is the widest line by the height of all lines.
    return metrics.size(Qt::TextShowMnemonic, text);
}

void CheckColorLabel(const CColorLabel &label, Findings &findings)
{
    const QString text = label.text();
    if (text.isEmpty())
        return;
    // The label's own font, before any squeezing: a text that only fits smaller is cut.
    const QFont font = label.LabelFont().resolve(label.font());
    // Shrinking is reported on its own and ends the check, so such a label yields no width or
    // height finding as well.
    if (label.FitToWidth() &&
        QFontInfo(label.PaintFont()).pixelSize() < QFontInfo(font).pixelSize()) {
        findings.Add(label, text,
                     QStringLiteral("drawn smaller (%1 px instead of %2 px) to fit")
                         .arg(QFontInfo(label.PaintFont()).pixelSize())
                         .arg(QFontInfo(font).pixelSize()));
        return;
    }
    const QFontMetrics metrics(font);
    // Only the part of the text rectangle inside the label counts as room, so a rectangle reaching
    // past the edge gains nothing.
    const QRect room = label.TextRect().intersected(label.rect());
    if (label.wordWrap()) {
        // Wrapped text is laid out in the room's width under a 10000 px tall limit, so height
        // never constrains the layout; the height found is then set against the label's whole
        // height.
        const QRect used =
            metrics.boundingRect(QRect(0, 0, room.width(), 10000), label.TextFlags(), text);
        findings.Fit(label, text, "width", used.width(), room.width());
        findings.Fit(label, text, "height", used.height(), label.height());
        return;
    }
    const QSize used = TextSize(metrics, text);
    findings.Fit(label, text, "width", used.width(), room.width());
    findings.Fit(label, text, "height", used.height(), label.height());
}

void CheckLabel(const QLabel &label, Findings &findings)
{
    const QString text = label.text();
    // Labels with a pixmap, and rich text whether set or guessed by AutoText, are skipped, since
    // plain font metrics do not give their drawn size.
    if (text.isEmpty() || !label.pixmap().isNull() || label.textFormat() == Qt::RichText ||
        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return;
    // The contents rectangle is shrunk by the margin on all four sides, so a margin of 4 takes 8
    // px from the width.
    const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(),
                                                     -label.margin(), -label.margin());
    const QFontMetrics metrics = label.fontMetrics();
    if (label.wordWrap()) {
        const QRect used = metrics.boundingRect(QRect(0, 0, room.width(), 10000),
                                                Qt::TextWordWrap | int(label.alignment()), text);
        findings.Fit(label, text, "width", used.width(), room.width());
        findings.Fit(label, text, "height", used.height(), label.height());
        return;
    }
    const QSize used = TextSize(metrics, text);
    findings.Fit(label, text, "width", used.width(), room.width());
    findings.Fit(label, text, "height", used.height(), label.height());
}

// Copies what the style needs from the button, so subElementRect gives the contents rectangle the
// style would paint into.
QStyleOptionButton ButtonOption(const QAbstractButton &button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    return option;
}

void CheckButton(const QAbstractButton &button, QStyle::SubElement contents, Findings &findings)
{
    const QString text = button.text();
    if (text.isEmpty())
        return;
    QStyleOptionButton option = ButtonOption(button);
    // A default push button is flagged as such, so the style sizes its contents as it paints them.
    if (const auto *push = qobject_cast<const QPushButton *>(&button); push && push->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    const QSize used = TextSize(button.fontMetrics(), text);
    findings.Fit(button, text, "width", used.width(), room.width());
    // Height is checked against the whole button, not the contents rectangle.
    findings.Fit(button, text, "height", used.height(), button.height());
}

void CheckGroupBox(const QGroupBox &box, Findings &findings)
{
    const QString title = box.title();
    if (title.isEmpty())
        return;
    // The option is built as for painting, with a one-pixel frame and both the frame and label
    // parts.
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = title;
    option.lineWidth = 1;
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label =
        box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    // The label's rectangle is as wide as its text; it must lie inside the box.
    findings.Fit(box, title, "title end", label.right(), box.rect().right());
    // Checked as -left against 0, so a label starting at -3 reports title start needs 3 px, has 0;
    // one starting at 0 or later passes.
    findings.Fit(box, title, "title start", -label.left(), 0);
}

void CheckTabs(const QTabBar &tabs, Findings &findings)
{
    // The style's horizontal padding per tab, asked for without an option, is added to each text's
    // width before comparing.
    const int space = tabs.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &tabs);
    for (int i = 0; i < tabs.count(); ++i) {
        const QString text = tabs.tabText(i);
        const QRect tab = tabs.tabRect(i);
        findings.Fit(tabs, text, "tab width", TextSize(tabs.fontMetrics(), text).width() + space,
                     tab.width());
        // A tab whose right edge passes the bar's right edge is cut off.
        findings.Fit(tabs, text, "tab end", tab.right(), tabs.rect().right());
    }
}

void CheckHeadings(const QHeaderView &header, Findings &findings)
{
    // Only horizontal headers with a model have headings to measure.
    if (header.orientation() != Qt::Horizontal || !header.model())
        return;
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const QFontMetrics metrics(header.font());
    for (int i = 0; i < header.count(); ++i) {
        if (header.isSectionHidden(i))
            continue;
        const QString text = header.model()->headerData(i, Qt::Horizontal).toString();
        const int width = header.sectionSize(i);
        // Each visible heading needs its text plus the header margin on both sides: with text 60
        // px wide and a margin of 4, a section under 68 px is too narrow.
        findings.Fit(header, text, "heading width", metrics.horizontalAdvance(text) + 2 * margin,
                     width);
        // A section at viewport position 300 and 120 px wide ends at 420, which a 400 px viewport
        // reports as heading end needs 420 px, has 400.
        findings.Fit(header, text, "heading end", header.sectionViewportPosition(i) + width,
                     header.viewport()->width());
    }
}

void CheckPercentBar(const CPercentBar &bar, Findings &findings)
{
    // A bar that shows no text has nothing to check.
    if (!bar.ShowText())
        return;
    const QString text = bar.DisplayText();
    const QSize used = TextSize(bar.fontMetrics(), text);
    // The text is measured against the whole bar, with no inner margin.
    findings.Fit(bar, text, "width", used.width(), bar.width());
    findings.Fit(bar, text, "height", used.height(), bar.height());
}

// The chart draws its labels itself: each must lie whole inside the chart and clear of
// the others.
void CheckChart(const CCurveChart &chart, Findings &findings)
{
    // The room is the chart's client size, measured from its origin.
    const QRect client(QPoint(0, 0), chart.ClientSize());
    const std::vector<CCurveChart::DrawnText> texts = chart.DrawnTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const CCurveChart::DrawnText &text = texts[i];
        if (text.text.isEmpty())
            continue;
        if (!client.contains(text.rect))
            findings.Add(chart, text.text,
                         QStringLiteral("drawn at %1,%2 %3x%4, outside the chart's %5x%6")
                             .arg(text.rect.x())
                             .arg(text.rect.y())
                             .arg(text.rect.width())
                             .arg(text.rect.height())
                             .arg(client.width())
                             .arg(client.height()));
        // Each pair is compared once, i before j, so with three texts the pairs are 0-1, 0-2 and
        // 1-2, and an overlap is reported under the earlier text.
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            if (!texts[j].text.isEmpty() && text.rect.intersects(texts[j].rect))
                findings.Add(chart, text.text,
                             QStringLiteral("overlaps \"%1\"").arg(texts[j].text));
        }
    }
}

} // namespace

std::vector<std::string> CutTexts(const QWidget &window)
{
    std::vector<std::string> out;
    Findings findings(out);
    for (const QWidget *control : window.findChildren<QWidget *>()) {
        // findChildren reaches all descendants. Separate windows are skipped, and isVisibleTo
        // judges visibility relative to window, so controls of a window not yet shown are checked
        // as if it were shown.
        if (control->isWindow() || !control->isVisibleTo(&window))
            continue;
        // The first cast that succeeds picks the check, so each control is checked at most once;
        // other types are ignored.
        if (const auto *label = qobject_cast<const CColorLabel *>(control))
            CheckColorLabel(*label, findings);
        else if (const auto *plain = qobject_cast<const QLabel *>(control))
            CheckLabel(*plain, findings);
        else if (const auto *push = qobject_cast<const QPushButton *>(control))
            CheckButton(*push, QStyle::SE_PushButtonContents, findings);
        else if (const auto *own = qobject_cast<const CTransparentButton *>(control))
            CheckButton(*own,
                        own->ButtonKind() == CTransparentButton::RadioButton
                            ? QStyle::SE_RadioButtonContents
                            : QStyle::SE_CheckBoxContents,
                        findings);
        else if (const auto *check = qobject_cast<const QCheckBox *>(control))
            CheckButton(*check, QStyle::SE_CheckBoxContents, findings);
        else if (const auto *radio = qobject_cast<const QRadioButton *>(control))
            CheckButton(*radio, QStyle::SE_RadioButtonContents, findings);
        else if (const auto *box = qobject_cast<const QGroupBox *>(control))
            CheckGroupBox(*box, findings);
        else if (const auto *tabs = qobject_cast<const QTabBar *>(control))
            CheckTabs(*tabs, findings);
        else if (const auto *header = qobject_cast<const QHeaderView *>(control))
            CheckHeadings(*header, findings);
        else if (const auto *bar = qobject_cast<const CPercentBar *>(control))
            CheckPercentBar(*bar, findings);
        else if (const auto *chart = qobject_cast<const CCurveChart *>(control))
            CheckChart(*chart, findings);
    }
    return out;
}

// Each finding goes on its own line, indented by two spaces; no findings give an empty string.
std::string Lines(const std::vector<std::string> &findings)
{
    std::string text;
    for (const std::string &finding : findings)
        text += "\n  " + finding;
    return text;
}
