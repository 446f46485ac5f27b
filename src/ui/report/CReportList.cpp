/*
 * Implements the report list as a table view over a ReportListModel that the view creates and
 * parents to itself. Row, cell, colour and check operations go straight to the model. The view
 * adds the row filters, sorting on a heading click, deferred header layout and placement of the
 * keyboard context menu. A sort builds one key per row from the clicked column's text, orders the
 * row indexes with a local quicksort, hands the order to the model's Reorder and then emits
 * Sorted. Inserting a row or setting a text forgets the recorded sort, so the next heading click
 * sorts ascending.
 */
#include "ui/report/CReportList.h"

#include "ui/report/ReportListModel.h"
#include "ui/report/ReportTextCompare.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <numeric>

namespace
{

// In-place quicksort of row indexes with the middle element as the pivot; not stable,
// as the list has always sorted.
template <typename Less> void QuickSort(std::vector<int> &v, int lo, int hi, Less less)
{
    while (lo < hi) {
        // The pivot is a row index, not a position; less compares the rows' keys. Example: with lo
        // 0 and hi 4, the pivot is whatever row index sits at v[2].
        const int pivot = v[static_cast<std::size_t>(lo + (hi - lo) / 2)];
        int i = lo;
        int j = hi;
        // When the scan ends, j < i. Entries in [lo, j] are not ordered after the pivot, and
        // entries in [i, hi] are not ordered before it.
        while (i <= j) {
            while (less(v[static_cast<std::size_t>(i)], pivot))
                ++i;
            while (less(pivot, v[static_cast<std::size_t>(j)]))
                --j;
            // The two inner scans can cross, so the swap happens only while i has not passed j.
            if (i <= j) {
                std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        }
        // Recurse into the smaller part, loop over the larger: bounded stack depth.
        if (j - lo < hi - i) {
            // The left part [lo, j] is sorted by recursion, and the loop continues with the right
            // part [i, hi].
            QuickSort(v, lo, j, less);
            lo = i;
        } else {
            QuickSort(v, i, hi, less);
            hi = j;
        }
    }
}

} // namespace

// Default cell colours come from the palette's text and base colours when the list is built, so
// new cells look like an ordinary table.
CReportList::CReportList(QWidget *parent) : QTableView(parent), m_model(new ReportListModel(this))
{
    m_model->SetDefaultColors(palette().color(QPalette::Text).rgb(),
                              palette().color(QPalette::Base).rgb());
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setShowGrid(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font height plus 4 pixels and cannot be resized.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSortIndicatorShown(false);
    // Column -1 marks no column as sorted; the indicator is hidden anyway.
    horizontalHeader()->setSortIndicator(-1, Qt::DescendingOrder);
    // A click on a heading sorts by that column. A click on a cell is passed on as ItemClicked
    // with its row and column.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CReportList::SortByColumn);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &at) { emit ItemClicked(at.row(), at.column()); });
}

CReportList::~CReportList() = default;

void CReportList::updateGeometries()
{
    // While the list is hidden, the layout is only marked stale. Otherwise each column insert
    // would measure every heading again.
    if (!isVisible()) {
        m_geometryStale = true;
        return;
    }
    m_geometryStale = false;
    QTableView::updateGeometries();
}

void CReportList::showEvent(QShowEvent *event)
{
    // The skipped layout runs once, before the base class shows the list.
    if (m_geometryStale)
        updateGeometries();
    QTableView::showEvent(event);
}

void CReportList::SetGridLines(bool on)
{
    setShowGrid(on);
}

int CReportList::InsertColumn(int index, const QString &heading, Qt::Alignment alignment, int width)
{
    // The model returns -1 when it cannot insert the column, and then no width is set.
    const int at = m_model->InsertColumn(index, heading, alignment);
    if (at >= 0)
        setColumnWidth(at, width);
    return at;
}

bool CReportList::DeleteColumn(int index)
{
    return m_model->DeleteColumn(index);
}

int CReportList::GetColumnCount() const
{
    return m_model->columnCount();
}

QString CReportList::ColumnHeading(int column) const
{
    return m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void CReportList::ResetSortState()
{
    // With the column at -1, the next click on any heading counts as a new column and sorts
    // ascending.
    m_sortColumn = -1;
    m_sortAscending = true;
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

int CReportList::InsertItem(int index, const QString &text)
{
    // A new row breaks the sorted order, so the sort record is cleared.
    ResetSortState();
    return m_model->InsertRow(index, text);
}

bool CReportList::SetItemText(int row, int column, const QString &text)
{
    ResetSortState();
    return m_model->SetText(row, column, text);
}

QString CReportList::GetItemText(int row, int column) const
{
    return m_model->Text(row, column);
}

void CReportList::Redraw()
{
    viewport()->update();
}

void CReportList::SetItemBkColor(int row, int column, const QColor &color, bool redraw)
{
    // An invalid colour is replaced by the palette's base colour at the time of the call, not
    // stored as invalid.
    m_model->SetBackColor(row, column,
                          color.isValid() ? color.rgb() : palette().color(QPalette::Base).rgb());
    if (redraw)
        Redraw();
}

void CReportList::SetItemTextColor(int row, int column, const QColor &color, bool redraw)
{
    m_model->SetTextColor(row, column,
                          color.isValid() ? color.rgb() : palette().color(QPalette::Text).rgb());
    if (redraw)
        Redraw();
}

QColor CReportList::GetItemBkColor(int row, int column) const
{
    return QColor(m_model->BackColor(row, column));
}

QColor CReportList::GetItemTextColor(int row, int column) const
{
    return QColor(m_model->TextColor(row, column));
}

void CReportList::SetCheck(int row, bool checked)
{
    m_model->SetChecked(row, checked);
}

// The filter bits are combined with AND. Selected|Checked matches only rows that are both selected
// and checked, and Selected|NotSelected matches no row. The EveryRow bit itself is not tested
// here.
bool CReportList::RowMatches(int row, int filter) const
{
    const QModelIndex at = m_model->index(row, 0);
    const bool selected = selectionModel()->isRowSelected(row, QModelIndex());
    const bool checked = m_model->Checked(row);
    // A row counts as focused when it holds the selection model's current index.
    const bool focused = selectionModel()->currentIndex().isValid() &&
                         selectionModel()->currentIndex().row() == at.row();
    if ((filter & Selected) && !selected)
        return false;
    if ((filter & NotSelected) && selected)
        return false;
    if ((filter & Checked) && !checked)
        return false;
    if ((filter & NotChecked) && checked)
        return false;
    if ((filter & Focused) && !focused)
        return false;
    if ((filter & NotFocused) && focused)
        return false;
    return true;
}

int CReportList::DeleteAllItems(int filter)
{
    const int count = m_model->rowCount();
    // Only a filter exactly equal to EveryRow takes the fast path; EveryRow combined with other
    // bits is filtered row by row.
    if (filter == EveryRow) {
        // One reset for all rows: a rebuild of hundreds of rows repaints once.
        const bool wasEnabled = updatesEnabled();
        setUpdatesEnabled(false);
        m_model->RemoveAll();
        setUpdatesEnabled(wasEnabled);
        return count;
    }
    int deleted = 0;
    // Rows are removed from the last one up, so the indexes still to be tested stay valid after
    // each removal. Only rows the model really removed are counted.
    for (int row = count - 1; row >= 0; --row) {
        if (RowMatches(row, filter) && m_model->RemoveRow(row))
            ++deleted;
    }
    return deleted;
}

int CReportList::GetItemCount(int filter) const
{
    const int count = m_model->rowCount();
    if (filter == EveryRow)
        return count;
    int matching = 0;
    for (int row = 0; row < count; ++row)
        matching += RowMatches(row, filter) ? 1 : 0;
    return matching;
}

int CReportList::GetFirstSelectedItem() const
{
    const int count = m_model->rowCount();
    for (int row = 0; row < count; ++row) {
        // The list allows a single selection, so the first selected row found is the only one.
        if (selectionModel()->isRowSelected(row, QModelIndex()))
            return row;
    }
    return -1;
}

void CReportList::SortByColumn(int column)
{
    // A click on a new column sorts ascending, and a second click on the same column flips the
    // direction. Example: after column 2 ascending, clicking 2 gives descending and clicking 3
    // gives ascending.
    const bool ascending = column != m_sortColumn || !m_sortAscending;
    // Requests for a column out of range, or while the header is hidden or not clickable, are
    // ignored even when they come from code.
    if (column < 0 || column >= m_model->columnCount() || horizontalHeader()->isHidden() ||
        !horizontalHeader()->sectionsClickable())
        return;
    m_sortColumn = column;
    m_sortAscending = ascending;
    // The heading's own record of the sort follows the list's, however it was asked for.
    horizontalHeader()->setSortIndicator(column,
                                         ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    const int count = m_model->rowCount();
    // With fewer than two rows, the sort record and indicator change, but nothing is reordered and
    // Sorted is not emitted.
    if (count < 2)
        return;
    // Each row's text is turned into a key once, so comparisons during the sort do not parse the
    // text again.
    std::vector<ReportSortKey> keys(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row)
        keys[static_cast<std::size_t>(row)] = MakeReportSortKey(m_model->Text(row, column));
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    QuickSort(order, 0, count - 1, [&](int a, int b) {
        const int c = CompareReportSortKeys(keys[static_cast<std::size_t>(a)],
                                            keys[static_cast<std::size_t>(b)]);
        // A descending sort flips the comparison instead of reversing an ascending result.
        return ascending ? c < 0 : c > 0;
    });
    // order lists the old row indexes in their new sequence; the model moves texts and colours
    // with it.
    m_model->Reorder(order);
    emit Sorted(column, ascending);
}

QPoint CReportList::KeyboardMenuPoint()
{
    const QModelIndex current = currentIndex();
    // With no current cell, the menu goes to the centre of the viewport.
    if (!current.isValid())
        return viewport()->rect().center();
    // The menu is about the current row: the user sees it beside the menu.
    scrollTo(current);
    return visualRect(current).center();
}

bool CReportList::event(QEvent *event)
{
    // The window system asks for the menu at the middle of the current cell as the view
    // reports it: outside the list while the row is scrolled away, at the corner when
    // there is no current row. The list answers with its own point.
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        // A new keyboard event is built at the list's own point. The original event's modifiers
        // are kept.
        const auto *asked = static_cast<QContextMenuEvent *>(event);
        const QPoint at = KeyboardMenuPoint();
        QContextMenuEvent atCell(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at),
                                 asked->modifiers());
        const bool handled = QTableView::event(&atCell);
        // The inner event's acceptance is copied back, so whoever sent the original sees whether
        // the menu was handled.
        event->setAccepted(atCell.isAccepted());
        return handled;
    }
    return QTableView::event(event);
}

void CReportList::keyPressEvent(QKeyEvent *event)
{
    // Space toggles nothing in this list; it is swallowed.
    if (event->key() == Qt::Key_Space) {
        // Accepting the key stops the base table view from handling Space.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
