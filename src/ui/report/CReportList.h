#pragma once

#include <QColor>
#include <QString>
#include <QTableView>

#include <vector>

class ReportListModel;

// The report list: a table of rows with a background and text colour for every cell,
// sorting of all rows by a column on a click of its heading (numbers and dates are
// recognised), and row bookkeeping that keeps the colours with their rows.
class CReportList : public QTableView
{
    Q_OBJECT
public:
    // Filters for DeleteAllItems and GetItemCount. A filter other than EveryRow matches
    // a row that has every state its bits name.
    enum RowFilter {
        EveryRow = 1,
        Selected = 2,
        NotSelected = 4,
        Checked = 8,
        NotChecked = 16,
        Focused = 32,
        NotFocused = 64,
    };

    explicit CReportList(QWidget *parent = nullptr);
    ~CReportList() override;

    void SetGridLines(bool on);

    // Inserts a column; every existing row gets default colours for it. Returns its
    // index or -1.
    int InsertColumn(int index, const QString &heading, Qt::Alignment alignment, int width);
    bool DeleteColumn(int index);
    int GetColumnCount() const;
    // The width that shows every text of the column whole, its margins and grid line
    // included.
    int ColumnTextWidth(int column) const { return sizeHintForColumn(column); }
    QString ColumnHeading(int column) const;

    // Inserts a row holding the text in column 0; returns its index or -1.
    int InsertItem(int index, const QString &text);
    bool SetItemText(int row, int column, const QString &text);
    QString GetItemText(int row, int column) const;

    // An invalid colour stands for the system window colour. A row or column out of
    // range means every row or every column.
    void SetItemBkColor(int row, int column, const QColor &color = QColor(), bool redraw = true);
    void SetItemTextColor(int row, int column, const QColor &color = QColor(), bool redraw = true);
    QColor GetItemBkColor(int row, int column) const;
    QColor GetItemTextColor(int row, int column) const;
    void SetCheck(int row, bool checked);

    int DeleteAllItems(int filter = EveryRow);
    int GetItemCount(int filter = EveryRow) const;
    // The first selected row, -1 when none.
    int GetFirstSelectedItem() const;

    // Sorts by a column as a click on its heading does; the heading's sort indicator
    // (kept hidden, as the list always was) records it.
    void SortByColumn(int column);
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_sortAscending; }

    ReportListModel *Model() const { return m_model; }

    // Where a context menu opened from the keyboard points, in viewport coordinates as a
    // mouse's menu request is: the middle of the current cell, scrolled into sight first,
    // or the middle of the rows shown when there is no current cell.
    QPoint KeyboardMenuPoint();

signals:
    void ItemClicked(int row, int column);
    void Sorted(int column, bool ascending);

protected:
    // A context menu the menu key asks for opens at KeyboardMenuPoint().
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // While the list is hidden, header and scroll-bar geometry is laid out once when it
    // is shown instead of after every column insert (each measures every heading).
    void updateGeometries() override;
    void showEvent(QShowEvent *event) override;

private:
    bool RowMatches(int row, int filter) const;
    void ResetSortState();
    void Redraw();

    ReportListModel *m_model;
    bool m_geometryStale = false;
    int m_sortColumn = -1;
    bool m_sortAscending = false;
};
