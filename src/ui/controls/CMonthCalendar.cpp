/*
 * Draws and drives a month calendar. Every layout helper (cells, arrows, title) works from the
 * widget's current size and font, so painting, mouse hit-testing and the accessible table all
 * share one geometry. A selection change goes through setSelectedDate, which first turns the page
 * with setCurrentPage, then repaints, tells assistive technology and emits selectionChanged.
 * Arrows, wheel, keys, day clicks and the title menu all end in PageTo or SelectAndShow, which
 * keep dates within MinimumDate..MaximumDate before selecting. The shown year and month, the
 * selected date and the first weekday are the state that every helper reads.
 */
#include "ui/controls/CMonthCalendar.h"

#include "ui/controls/AccessibleControls.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

namespace
{

// Six weeks of seven days give 42 cells. FirstCellDate puts one to seven days of the previous
// month first, so even a 31-day month uses at most 38 of them.
constexpr int Rows = 6;
constexpr int Columns = 7;
constexpr int WheelNotch = 120;
const QColor WeekendInk(0xd0, 0x10, 0x10);

bool IsWeekend(int dayOfWeek)
{
    return dayOfWeek == Qt::Saturday || dayOfWeek == Qt::Sunday;
}

// Moves a date outside the range to the nearer end, for example 1899-12-31 to 1900-01-01.
QDate Clamped(QDate date)
{
    if (date < CMonthCalendar::MinimumDate())
        return CMonthCalendar::MinimumDate();
    if (date > CMonthCalendar::MaximumDate())
        return CMonthCalendar::MaximumDate();
    return date;
}

} // namespace

// m_year and m_month are read from m_selected, which is declared before them and so is already set
// to today.
CMonthCalendar::CMonthCalendar(QWidget *parent)
    : QWidget(parent), m_selected(QDate::currentDate()), m_year(m_selected.year()),
      m_month(m_selected.month())
{
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole rectangle with the Base colour first, so Qt does not need to
    // erase the background before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    InstallAccessibleControls();
}

void CMonthCalendar::setSelectedDate(QDate date)
{
    // Out-of-range or invalid dates change nothing and emit no signal.
    if (!date.isValid() || date < MinimumDate() || date > MaximumDate())
        return;
    // The page is turned before the equality test, so setting the already selected date again
    // still brings its month into view.
    setCurrentPage(date.year(), date.month());
    if (date == m_selected)
        return;
    m_selected = date;
    update();
    AnnounceSelection();
    emit selectionChanged();
}

void CMonthCalendar::setCurrentPage(int year, int month)
{
    // The month is bounded to 1..12 and the first of the month is kept within the range, so
    // nothing earlier than January 1900 is ever shown.
    const QDate first = Clamped(QDate(year, qBound(1, month, 12), 1));
    // Showing the same month again causes no repaint, no events and no signal.
    if (first.year() == m_year && first.month() == m_month)
        return;
    m_year = first.year();
    m_month = first.month();
    update();
    // A calendar on the screen tells its new names even when the platform cannot say
    // whether a reader listens; one set up before it is shown has nobody to tell yet.
    if (isVisible() || QAccessible::isActive()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
        // Every cell now holds another date, and is named by it.
        AnnounceDayNames();
    }
    emit currentPageChanged(m_year, m_month);
}

void CMonthCalendar::showNextMonth()
{
    // Goes through PageTo, so the selection moves to the new month along with the page.
    PageTo(QDate(m_year, m_month, 1).addMonths(1));
}

void CMonthCalendar::showPreviousMonth()
{
    PageTo(QDate(m_year, m_month, 1).addMonths(-1));
}

void CMonthCalendar::PageTo(QDate firstOfMonth)
{
    // The check uses the first of the month. For example, turning forward from December 9999 gives
    // 10000-01-01, which is past MaximumDate, so nothing happens.
    if (!firstOfMonth.isValid() || firstOfMonth < MinimumDate() || firstOfMonth > MaximumDate())
        return;
    // The same day of the month, or the month's last day when it is shorter.
    const int day = qMin(m_selected.day(), firstOfMonth.daysInMonth());
    // Example: with 31 January selected, the next month gives February's last day, 28 or 29.
    SelectAndShow(QDate(firstOfMonth.year(), firstOfMonth.month(), day));
}

void CMonthCalendar::setFirstDayOfWeek(Qt::DayOfWeek day)
{
    if (day == m_firstDay)
        return;
    m_firstDay = day;
    update();
}

QString CMonthCalendar::Title() const
{
    // Chinese names the year first: 2026年12月.
    if (locale().language() == QLocale::Chinese)
        return QStringLiteral("%1\u5e74%2\u6708").arg(m_year).arg(m_month);
    // Other languages show the standalone month name and then the year, such as "December 2026" in
    // English.
    return QStringLiteral("%1 %2").arg(locale().standaloneMonthName(m_month),
                                       QString::number(m_year));
}

int CMonthCalendar::DayOfWeekIn(int column) const
{
    // Qt numbers Monday 1 to Sunday 7. With m_firstDay Sunday (7), column 0 gives (6+0)%7+1 = 7
    // (Sunday) and column 1 gives (6+1)%7+1 = 1 (Monday).
    return (int(m_firstDay) - 1 + column) % Columns + 1;
}

QString CMonthCalendar::WeekdayHeading(int column) const
{
    return locale().dayName(DayOfWeekIn(column), QLocale::ShortFormat);
}

QDate CMonthCalendar::FirstCellDate() const
{
    const QDate first(m_year, m_month, 1);
    // The number of days shown before the 1st. For a month starting on Wednesday (3) with weeks
    // starting on Sunday (7), this is (3-7+7)%7 = 3: Sunday, Monday and Tuesday.
    int before = (first.dayOfWeek() - int(m_firstDay) + Columns) % Columns;
    // A month that starts on the first weekday still shows the week before it.
    if (before == 0)
        before = Columns;
    return first.addDays(-before);
}

QDate CMonthCalendar::DateInCell(int row, int column) const
{
    // Returns an invalid date outside the grid; DateAt and the accessible cells rely on this.
    if (row < 0 || row >= Rows || column < 0 || column >= Columns)
        return QDate();
    return FirstCellDate().addDays(row * Columns + column);
}

int CMonthCalendar::BarHeight() const
{
    // Bar and heading heights come from the font, so a font change only needs a repaint to re-lay
    // everything out.
    return fontMetrics().height() + 8;
}

int CMonthCalendar::HeadingHeight() const
{
    return fontMetrics().height() + 6;
}

QRect CMonthCalendar::ColumnSpan(int column, int top, int height) const
{
    // Integer division spreads the spare pixels across the columns, so they touch without gaps. At
    // width 100 the edges fall at 0, 14, 28, 42, 57, 71, 85 and 100.
    const int left = column * width() / Columns;
    const int right = (column + 1) * width() / Columns;
    return QRect(left, top, right - left, height);
}

QRect CMonthCalendar::CellRect(int row, int column) const
{
    const int top = BarHeight() + HeadingHeight();
    // When the widget is shorter than the bar and headings, the rows get zero height rather than a
    // negative one.
    const int gridHeight = qMax(0, height() - top);
    const int y0 = top + row * gridHeight / Rows;
    const int y1 = top + (row + 1) * gridHeight / Rows;
    return ColumnSpan(column, y0, y1 - y0);
}

QRect CMonthCalendar::PreviousArrowRect() const
{
    return QRect(0, 0, BarHeight() + 4, BarHeight());
}

QRect CMonthCalendar::NextArrowRect() const
{
    // Mirrors PreviousArrowRect at the right edge: a box one bar high and four pixels wider.
    return QRect(width() - BarHeight() - 4, 0, BarHeight() + 4, BarHeight());
}

QRect CMonthCalendar::TitleRect() const
{
    const QRect previous = PreviousArrowRect();
    const QRect next = NextArrowRect();
    // The title fills the space between the arrows, and its width drops to zero when the widget is
    // narrower than both arrows together.
    return QRect(previous.right() + 1, 0, qMax(0, next.left() - previous.right() - 1), BarHeight());
}

QDate CMonthCalendar::DateAt(QPoint point) const
{
    // A linear search over the 42 cells. The cell rectangles touch but do not overlap, so at most
    // one cell contains the point.
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            if (CellRect(row, column).contains(point))
                return DateInCell(row, column);
        }
    }
    return QDate();
}

QSize CMonthCalendar::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // The cell width is the width of a sample weekday abbreviation plus padding. The minimum size
    // only leaves room for two digits per column.
    const int cellWidth = metrics.horizontalAdvance(QStringLiteral("Wed")) + 12;
    const int cellHeight = metrics.height() + 6;
    return QSize(cellWidth * Columns, BarHeight() + HeadingHeight() + cellHeight * Rows);
}

QSize CMonthCalendar::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return QSize(metrics.horizontalAdvance(QStringLiteral("00")) * Columns,
                 BarHeight() + HeadingHeight() + metrics.height() * Rows);
}

void CMonthCalendar::AnnounceSelection()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent value(this, locale().toString(m_selected, QLocale::LongFormat));
    QAccessible::updateAccessibility(&value);
    // The selected cell's index in 0..41, in the same row-by-row order as the accessible table's
    // children. The bounds test skips the event when the date is not on the grid.
    const int index = static_cast<int>(FirstCellDate().daysTo(m_selected));
    if (index >= 0 && index < Rows * Columns) {
        // A Focus event when the calendar has the keyboard focus, so a reader follows the moving
        // day; otherwise only a Selection event.
        QAccessibleEvent moved(this, hasFocus() ? QAccessible::Focus : QAccessible::Selection);
        moved.setChild(index);
        QAccessible::updateAccessibility(&moved);
    }
}

void CMonthCalendar::AnnounceLanguage()
{
    // The month in the title, the selected date and every day's name are words of the
    // language: a screen reader asks for them again only when told.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleValueChangeEvent value(this, locale().toString(m_selected, QLocale::LongFormat));
    QAccessible::updateAccessibility(&value);
    AnnounceDayNames();
}

void CMonthCalendar::AnnounceDayNames()
{
    // Sends one NameChanged event per cell index, 0 to 41, because every cell's name is its date.
    for (int index = 0; index < Rows * Columns; ++index) {
        QAccessibleEvent day(this, QAccessible::NameChanged);
        day.setChild(index);
        QAccessible::updateAccessibility(&day);
    }
}

void CMonthCalendar::SelectAndShow(QDate date)
{
    // Dates out of range are clamped rather than dropped. For example, pressing Left on 1900-01-01
    // gives 1899-12-31, which is clamped back to the same day and so changes nothing.
    if (!date.isValid())
        return;
    setSelectedDate(Clamped(date));
}

void CMonthCalendar::PaintArrow(QPainter &painter, const QRect &box, bool pointsLeft) const
{
    // The triangle's side is 36% of the box's shorter side. The sign of tip flips which side
    // carries the point.
    const qreal side = qMin(box.width(), box.height()) * 0.36;
    const QPointF centre = QRectF(box).center();
    QPainterPath head;
    const qreal tip = pointsLeft ? -side / 2 : side / 2;
    head.moveTo(centre.x() - tip, centre.y() - side / 2);
    head.lineTo(centre.x() + tip, centre.y());
    head.lineTo(centre.x() - tip, centre.y() + side / 2);
    head.closeSubpath();
    painter.fillPath(head, palette().color(QPalette::HighlightedText));
}

void CMonthCalendar::PaintBar(QPainter &painter) const
{
    const QRect bar(0, 0, width(), BarHeight());
    painter.fillRect(bar, palette().color(QPalette::Highlight));
    // Antialiasing is on only for the triangles and is turned off before the title is drawn.
    painter.setRenderHint(QPainter::Antialiasing);
    PaintArrow(painter, PreviousArrowRect(), true);
    PaintArrow(painter, NextArrowRect(), false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // In the calendar's own font: a bold one would be one more font to load at start.
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(TitleRect(), Qt::AlignCenter, Title());
}

void CMonthCalendar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette colours = palette();
    // A full fill is needed because WA_OpaquePaintEvent leaves the old contents in place.
    painter.fillRect(rect(), colours.color(QPalette::Base));
    PaintBar(painter);

    const QRect headings(0, BarHeight(), width(), HeadingHeight());
    painter.fillRect(headings, colours.color(QPalette::Base).darker(104));
    for (int column = 0; column < Columns; ++column) {
        painter.setPen(IsWeekend(DayOfWeekIn(column)) ? WeekendInk : colours.color(QPalette::Text));
        painter.drawText(ColumnSpan(column, headings.top(), headings.height()), Qt::AlignCenter,
                         WeekdayHeading(column));
    }

    const QDate today = QDate::currentDate();
    const QColor otherMonth = colours.color(QPalette::Disabled, QPalette::Text);
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            const QDate date = DateInCell(row, column);
            const QRect cell = CellRect(row, column);
            const bool selected = date == m_selected;
            QColor ink = colours.color(QPalette::Text);
            // Days of other months are greyed even on weekends; red applies only inside the shown
            // month. A selected day overrides both.
            if (date.month() != m_month)
                ink = otherMonth;
            else if (IsWeekend(date.dayOfWeek()))
                ink = WeekendInk;
            if (selected) {
                painter.fillRect(cell, colours.color(QPalette::Highlight));
                ink = colours.color(QPalette::HighlightedText);
                // The dotted focus frame and today's frame are inset by one pixel at the top-left
                // and two at the bottom-right, so the one-pixel pen stays inside the cell.
                if (hasFocus()) {
                    painter.setPen(QPen(ink, 1, Qt::DotLine));
                    painter.drawRect(cell.adjusted(1, 1, -2, -2));
                }
            } else if (date == today) {
                painter.setPen(colours.color(QPalette::Highlight));
                painter.drawRect(cell.adjusted(1, 1, -2, -2));
            }
            painter.setPen(ink);
            painter.drawText(cell, Qt::AlignCenter, QString::number(date.day()));
        }
    }
}

void CMonthCalendar::OpenTitleMenu()
{
    // The menu is built anew on each click, so its check marks and years match the current page;
    // WA_DeleteOnClose frees it afterwards.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int month = 1; month <= 12; ++month) {
        QAction *action = menu->addAction(locale().standaloneMonthName(month), this,
                                          [this, month] { PageTo(QDate(m_year, month, 1)); });
        action->setCheckable(true);
        action->setChecked(month == m_month);
    }
    menu->addSeparator();
    for (const int step : {-1, 1}) {
        const int year = m_year + step;
        QAction *action = menu->addAction(QString::number(year), this,
                                          [this, year] { PageTo(QDate(year, m_month, 1)); });
        // Only the neighbouring years are offered; for example, 1899 is disabled while January
        // 1900 is shown.
        action->setEnabled(year >= MinimumDate().year() && year <= MaximumDate().year());
    }
    menu->popup(mapToGlobal(TitleRect().bottomLeft()));
}

void CMonthCalendar::mousePressEvent(QMouseEvent *event)
{
    // Other buttons are passed to QWidget unchanged.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    if (PreviousArrowRect().contains(at)) {
        showPreviousMonth();
    } else if (NextArrowRect().contains(at)) {
        showNextMonth();
    } else if (TitleRect().contains(at)) {
        OpenTitleMenu();
    } else if (const QDate date = DateAt(at); date.isValid()) {
        SelectAndShow(date);
        // Emits the date actually selected. A December 1899 day on the January 1900 grid is
        // clamped, so the signal carries 1900-01-01.
        emit clicked(m_selected);
    }
}

void CMonthCalendar::wheelEvent(QWheelEvent *event)
{
    // A notch of a common wheel is 120; touchpads and fine wheels send many smaller
    // steps, which turn a month only once they add up to a notch.
    const int delta = event->angleDelta().y();
    // Reversing direction drops the leftover from the other way, so a reverse turn does not first
    // have to cancel it.
    if ((delta > 0 && m_wheelRest < 0) || (delta < 0 && m_wheelRest > 0))
        m_wheelRest = 0;
    m_wheelRest += delta;
    // Positive deltas (the wheel turned away from the user) go back in time. A delta of 240 turns
    // back two months and leaves 0.
    for (; m_wheelRest >= WheelNotch; m_wheelRest -= WheelNotch)
        showPreviousMonth();
    for (; m_wheelRest <= -WheelNotch; m_wheelRest += WheelNotch)
        showNextMonth();
    event->accept();
}

void CMonthCalendar::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        SelectAndShow(m_selected.addDays(-1));
        break;
    case Qt::Key_Right:
        SelectAndShow(m_selected.addDays(1));
        break;
    case Qt::Key_Up:
        // Moving by a week can cross into the neighbouring month; setSelectedDate then turns the
        // page.
        SelectAndShow(m_selected.addDays(-Columns));
        break;
    case Qt::Key_Down:
        SelectAndShow(m_selected.addDays(Columns));
        break;
    case Qt::Key_PageUp:
        // QDate::addMonths and addYears cut the day to the target month's length, so 31 January
        // becomes the last day of February.
        SelectAndShow(ctrl ? m_selected.addYears(-1) : m_selected.addMonths(-1));
        break;
    case Qt::Key_PageDown:
        SelectAndShow(ctrl ? m_selected.addYears(1) : m_selected.addMonths(1));
        break;
    case Qt::Key_Home:
        SelectAndShow(QDate(m_selected.year(), m_selected.month(), 1));
        break;
    case Qt::Key_End:
        SelectAndShow(QDate(m_selected.year(), m_selected.month(), m_selected.daysInMonth()));
        break;
    default:
        // Unhandled keys, such as Tab, go to QWidget so focus moves on; the early return leaves
        // the event unaccepted.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CMonthCalendar::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::LocaleChange:
        update();
        // The language given while the window is made has nobody to tell yet.
        if (isVisible())
            AnnounceLanguage();
        break;
    // Every size comes from fontMetrics and every colour from the palette, so a repaint is all
    // these changes need.
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        update();
        break;
    default:
        break;
    }
    // QWidget still gets every change event after the calendar has handled it.
    QWidget::changeEvent(event);
}
