#pragma once

#include <QDate>
#include <QWidget>

// The main window's month calendar: a bar with the month and year between two arrows,
// the weekday names and six weeks of days, drawn in one pass. It picks one date.
//
// Mouse: the arrows and the wheel (a month per notch) turn the month, a click on the title opens a
// menu of months and years, a click on a day selects it (a day of the month before or after also
// turns to that month). Keys: arrows move by a day or a week, Page Up/Down by a month, with Ctrl by
// a year, Home/End to the first/last day of the month. Turning the month by mouse takes the
// selection along, as Page Up/Down do, so that whatever shows the selected date follows the page.
// Weekday and month names follow the widget's locale(); Saturday and Sunday are red.
// Assistive technology sees it as a table of days (CMonthCalendarAccessible).
class CMonthCalendar : public QWidget
{
    Q_OBJECT
public:
    explicit CMonthCalendar(QWidget *parent = nullptr);

    QDate selectedDate() const { return m_selected; }
    // Selects date and turns to its month; dates outside the range are ignored.
    void setSelectedDate(QDate date);
    int yearShown() const { return m_year; }
    int monthShown() const { return m_month; }
    // Shows a month without changing the selection.
    void setCurrentPage(int year, int month);
    // The month after or before the one shown, with the selection moved to it.
    void showNextMonth();
    void showPreviousMonth();
    Qt::DayOfWeek firstDayOfWeek() const { return m_firstDay; }
    void setFirstDayOfWeek(Qt::DayOfWeek day);

    static QDate MinimumDate() { return QDate(1900, 1, 1); }
    static QDate MaximumDate() { return QDate(9999, 12, 31); }

    // The layout, for the mouse and for tests.
    QString Title() const;
    QString WeekdayHeading(int column) const;
    QDate DateInCell(int row, int column) const; // row 0..5, column 0..6
    QRect CellRect(int row, int column) const;
    QRect PreviousArrowRect() const;
    QRect NextArrowRect() const;
    QRect TitleRect() const;
    QDate DateAt(QPoint point) const; // invalid outside the day grid

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void selectionChanged();
    void currentPageChanged(int year, int month);
    void clicked(QDate date);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int BarHeight() const;
    // The day of the week (1 Monday .. 7 Sunday) shown in column.
    int DayOfWeekIn(int column) const;
    QRect ColumnSpan(int column, int top, int height) const;
    int HeadingHeight() const;
    QDate FirstCellDate() const;
    void SelectAndShow(QDate date);
    // Tells assistive technology the new selected date and its cell.
    void AnnounceSelection();
    // Tells assistive technology that the names and the value are in another language.
    void AnnounceLanguage();
    // Tells assistive technology that every day's cell has a new name.
    void AnnounceDayNames();
    // Selects the selected day in that month (its last day when the month is shorter).
    void PageTo(QDate firstOfMonth);
    void OpenTitleMenu();
    void PaintBar(QPainter &painter) const;
    void PaintArrow(QPainter &painter, const QRect &box, bool pointsLeft) const;

    QDate m_selected;
    int m_year;
    int m_month;
    Qt::DayOfWeek m_firstDay = Qt::Sunday;
    // Wheel turning not yet worth a month, in eighths of a degree.
    int m_wheelRest = 0;
};
