#pragma once

#include <QAccessibleWidget>

#include <array>

class CMonthCalendar;

// What assistive technology sees of the month calendar: a table named by the month
// shown, whose value is the selected date in the calendar's language, with one cell
// for each of the 42 days shown. A cell is named by its whole date, says whether it is
// the selected one, and selects its date when pressed.
class CMonthCalendarAccessible : public QAccessibleWidget
{
public:
    explicit CMonthCalendarAccessible(CMonthCalendar *calendar);
    ~CMonthCalendarAccessible() override;

    QString text(QAccessible::Text kind) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    CMonthCalendar *Calendar() const;
    // The long date of a day, in the calendar's language.
    QString DayName(QDate date) const;

private:
    mutable std::array<QAccessible::Id, 42> m_cells{};
};
