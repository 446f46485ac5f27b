/*
 * Shows the calendar to assistive technology as a table of 42 DayCell interfaces, created only
 * when first asked for. A cell holds just a pointer to the table and its index. Its date, name,
 * rectangle and state are worked out from the calendar on every call, so a turned page needs no
 * rebuilding, only the NameChanged events the calendar sends. Registered cell ids are cached in
 * m_cells and released by the table's destructor. Index i maps to row i/7 and column i%7, the same
 * order the calendar uses when it names a child in its events.
 */
#include "ui/controls/CMonthCalendarAccessible.h"

#include "ui/controls/CMonthCalendar.h"

#include <QAccessible>

namespace
{

// Must match the calendar's column count, or indexes would map to the wrong cells.
constexpr int Columns = 7;

// One day of the six weeks shown.
class DayCell : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    DayCell(const CMonthCalendarAccessible *table, int index) : m_table(table), m_index(index) {}

    bool isValid() const override { return m_table->isValid(); }
    // A cell has no QObject of its own; events about it are sent on the calendar, with the cell
    // named by setChild.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_table->window(); }
    QAccessibleInterface *parent() const override
    {
        // parent() is const but must return a non-const interface, hence the cast.
        return const_cast<CMonthCalendarAccessible *>(m_table);
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return {};
        return m_table->DayName(Date());
    }

    QRect rect() const override
    {
        const CMonthCalendar *calendar = m_table->Calendar();
        const QRect cell = calendar->CellRect(m_index / Columns, m_index % Columns);
        // CellRect is in widget coordinates, but assistive technology expects screen coordinates.
        return QRect(calendar->mapToGlobal(cell.topLeft()), cell.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        const CMonthCalendar *calendar = m_table->Calendar();
        const QDate date = Date();
        state.selected = date == calendar->selectedDate();
        // A cell is focused only when it is the selected one and the calendar has focus, which
        // matches the Focus event AnnounceSelection sends.
        state.focused = state.selected && calendar->hasFocus();
        state.invisible = !calendar->isVisible();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            m_table->Calendar()->setSelectedDate(Date());
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QDate Date() const
    {
        return m_table->Calendar()->DateInCell(m_index / Columns, m_index % Columns);
    }

    const CMonthCalendarAccessible *m_table;
    int m_index;
};

} // namespace

CMonthCalendarAccessible::CMonthCalendarAccessible(CMonthCalendar *calendar)
    : QAccessibleWidget(calendar, QAccessible::Table)
{
}

CMonthCalendarAccessible::~CMonthCalendarAccessible()
{
    // An id of 0 marks a cell that was never created, so there is nothing to release.
    for (QAccessible::Id id : m_cells) {
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    }
}

CMonthCalendar *CMonthCalendarAccessible::Calendar() const
{
    return static_cast<CMonthCalendar *>(widget());
}

QString CMonthCalendarAccessible::DayName(QDate date) const
{
    return Calendar()->locale().toString(date, QLocale::LongFormat);
}

QString CMonthCalendarAccessible::text(QAccessible::Text kind) const
{
    switch (kind) {
    case QAccessible::Name:
        return Calendar()->Title();
    case QAccessible::Value:
        return DayName(Calendar()->selectedDate());
    default:
        return QAccessibleWidget::text(kind);
    }
}

int CMonthCalendarAccessible::childCount() const
{
    return static_cast<int>(m_cells.size());
}

QAccessibleInterface *CMonthCalendarAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // A reference into the mutable array lets the const child() fill the cache. The first call
    // registers a new cell, and later calls return the same one.
    QAccessible::Id &id = m_cells[static_cast<std::size_t>(index)];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(new DayCell(this, index));
    return QAccessible::accessibleInterface(id);
}

int CMonthCalendarAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (int index = 0; index < childCount(); ++index) {
        const QAccessible::Id id = m_cells[static_cast<std::size_t>(index)];
        if (id != 0 && QAccessible::accessibleInterface(id) == child)
            return index;
    }
    return -1;
}

QAccessibleInterface *CMonthCalendarAccessible::childAt(int x, int y) const
{
    // Assistive technology passes screen coordinates; they are mapped into the calendar before the
    // cell rectangles are tested.
    const QPoint at = Calendar()->mapFromGlobal(QPoint(x, y));
    for (int index = 0; index < childCount(); ++index) {
        if (Calendar()->CellRect(index / Columns, index % Columns).contains(at))
            return child(index);
    }
    return nullptr;
}
