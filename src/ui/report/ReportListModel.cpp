/*
 * Holds the data behind a report list as a Qt table model in which each row keeps its own texts,
 * text colours and background colours by column, plus a checked flag. Views read cells through
 * data and headerData. The owner edits them through the column, row, text and colour methods, and
 * the structural changes are wrapped in Qt's begin/end notifications. A row's arrays may be
 * shorter than the column count, and every reader treats a missing entry as an empty text or the
 * default colour. Reorder moves whole row records and carries the persistent indexes with them.
 */
#include "ui/report/ReportListModel.h"

#include <QBrush>
#include <QColor>

ReportListModel::ReportListModel(QObject *parent) : QAbstractTableModel(parent) {}

int ReportListModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so any valid parent gives zero.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ReportListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ReportListModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    const int column = index.column();
    // An out-of-range index gives an empty QVariant for every role.
    if (!ValidRow(row) || !ValidColumn(column))
        return {};
    const Row &r = m_rows[static_cast<std::size_t>(row)];
    const auto c = static_cast<std::size_t>(column);
    switch (role) {
    case Qt::DisplayRole:
        return c < r.texts.size() ? r.texts[c] : QString();
    case Qt::TextAlignmentRole:
        // The column's horizontal alignment is combined with vertical centring.
        return QVariant::fromValue(m_columns[c].alignment | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // Cells past the end of the row's colour arrays use the default colours current at the
        // time of the call.
        return QBrush(QColor(c < r.textColors.size() ? r.textColors[c] : m_defaultText));
    case Qt::BackgroundRole:
        return QBrush(QColor(c < r.backColors.size() ? r.backColors[c] : m_defaultBack));
    default:
        return {};
    }
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !ValidColumn(section))
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[static_cast<std::size_t>(section)].heading;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[static_cast<std::size_t>(section)].alignment |
                                   Qt::AlignVCenter);
    return {};
}

void ReportListModel::SetDefaultColors(QRgb text, QRgb back)
{
    // Only columns and rows added later store these; colours already stored in cells stay as they
    // are.
    m_defaultText = text;
    m_defaultBack = back;
}

int ReportListModel::InsertColumn(int index, const QString &heading, Qt::Alignment alignment)
{
    const int count = static_cast<int>(m_columns.size());
    if (index < 0)
        return -1;
    // An index past the end appends, which is why the position actually used is returned; a
    // negative index inserts nothing and gives -1.
    if (index > count)
        index = count;
    beginInsertColumns(QModelIndex(), index, index);
    m_columns.insert(m_columns.begin() + index, Column{heading, alignment});
    for (Row &r : m_rows) {
        // Arrays made when fewer columns existed grow only where they reach.
        if (static_cast<int>(r.texts.size()) >= index)
            r.texts.insert(r.texts.begin() + index, QString());
        // With three columns, inserting at index 2 grows a texts array of size 2 to 3 but leaves
        // one of size 1 alone, since its missing entries already read as empty.
        if (static_cast<int>(r.textColors.size()) >= index)
            r.textColors.insert(r.textColors.begin() + index, m_defaultText);
        if (static_cast<int>(r.backColors.size()) >= index)
            r.backColors.insert(r.backColors.begin() + index, m_defaultBack);
    }
    endInsertColumns();
    return index;
}

bool ReportListModel::DeleteColumn(int index)
{
    if (!ValidColumn(index))
        return false;
    beginRemoveColumns(QModelIndex(), index, index);
    m_columns.erase(m_columns.begin() + index);
    for (Row &r : m_rows) {
        // Only arrays reaching the removed column lose an entry; shorter ones already end before
        // it.
        if (static_cast<int>(r.texts.size()) > index)
            r.texts.erase(r.texts.begin() + index);
        if (static_cast<int>(r.textColors.size()) > index)
            r.textColors.erase(r.textColors.begin() + index);
        if (static_cast<int>(r.backColors.size()) > index)
            r.backColors.erase(r.backColors.begin() + index);
    }
    endRemoveColumns();
    return true;
}

int ReportListModel::InsertRow(int index, const QString &text)
{
    const int count = static_cast<int>(m_rows.size());
    if (index < 0)
        return -1;
    if (index > count)
        index = count;
    Row r;
    const std::size_t columns = m_columns.size();
    // texts always has at least one entry so the first text can be stored even with no columns;
    // the colour arrays match the column count exactly.
    r.texts.resize(std::max<std::size_t>(columns, 1));
    r.texts[0] = text;
    r.textColors.assign(columns, m_defaultText);
    r.backColors.assign(columns, m_defaultBack);
    beginInsertRows(QModelIndex(), index, index);
    m_rows.insert(m_rows.begin() + index, std::move(r));
    endInsertRows();
    return index;
}

bool ReportListModel::SetText(int row, int column, const QString &text)
{
    if (!ValidRow(row) || !ValidColumn(column))
        return false;
    Row &r = m_rows[static_cast<std::size_t>(row)];
    const auto c = static_cast<std::size_t>(column);
    // A short texts array is extended with empty strings up to the column written.
    if (r.texts.size() <= c)
        r.texts.resize(c + 1);
    r.texts[c] = text;
    const QModelIndex at = index(row, column);
    // Only DisplayRole is reported changed, since colours and alignment stay as they were.
    emit dataChanged(at, at, {Qt::DisplayRole});
    return true;
}

QString ReportListModel::Text(int row, int column) const
{
    if (!ValidRow(row) || !ValidColumn(column))
        return {};
    const Row &r = m_rows[static_cast<std::size_t>(row)];
    const auto c = static_cast<std::size_t>(column);
    return c < r.texts.size() ? r.texts[c] : QString();
}

template <typename F> void ReportListModel::ForCells(int row, int column, F f)
{
    const int rows = static_cast<int>(m_rows.size());
    const int columns = static_cast<int>(m_columns.size());
    // An out-of-range row or column widens the loops to every row or every column; with no rows
    // lastRow is -1 and nothing runs.
    const int firstRow = ValidRow(row) ? row : 0;
    const int lastRow = ValidRow(row) ? row : rows - 1;
    const int firstColumn = ValidColumn(column) ? column : 0;
    const int lastColumn = ValidColumn(column) ? column : columns - 1;
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c)
            f(m_rows[static_cast<std::size_t>(r)], static_cast<std::size_t>(c));
}

void ReportListModel::SetBackColor(int row, int column, QRgb color)
{
    // Cells whose colour array does not reach the column keep reading as the default colour.
    ForCells(row, column, [color](Row &r, std::size_t c) {
        if (c < r.backColors.size())
            r.backColors[c] = color;
    });
}

void ReportListModel::SetTextColor(int row, int column, QRgb color)
{
    ForCells(row, column, [color](Row &r, std::size_t c) {
        if (c < r.textColors.size())
            r.textColors[c] = color;
    });
}

QRgb ReportListModel::BackColor(int row, int column) const
{
    // An out-of-range cell reads as the default colour.
    if (!ValidRow(row) || !ValidColumn(column))
        return m_defaultBack;
    const Row &r = m_rows[static_cast<std::size_t>(row)];
    const auto c = static_cast<std::size_t>(column);
    return c < r.backColors.size() ? r.backColors[c] : m_defaultBack;
}

QRgb ReportListModel::TextColor(int row, int column) const
{
    if (!ValidRow(row) || !ValidColumn(column))
        return m_defaultText;
    const Row &r = m_rows[static_cast<std::size_t>(row)];
    const auto c = static_cast<std::size_t>(column);
    return c < r.textColors.size() ? r.textColors[c] : m_defaultText;
}

bool ReportListModel::SetChecked(int row, bool checked)
{
    if (!ValidRow(row))
        return false;
    // The flag is kept for the owner only; data answers no CheckStateRole, so views do not draw
    // it.
    m_rows[static_cast<std::size_t>(row)].checked = checked;
    return true;
}

bool ReportListModel::Checked(int row) const
{
    return ValidRow(row) && m_rows[static_cast<std::size_t>(row)].checked;
}

void ReportListModel::RemoveAll()
{
    // A reset makes views drop every row at once; the columns are kept.
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

bool ReportListModel::RemoveRow(int row)
{
    if (!ValidRow(row))
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    return true;
}

void ReportListModel::Reorder(const std::vector<int> &order)
{
    // A list of another length is ignored; order must hold each old index 0..n-1 once.
    if (order.size() != m_rows.size())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // newIndexOf inverts order: for order {2,0,1}, old row 2 becomes row 0, old row 0 row 1 and
    // old row 1 row 2, so newIndexOf is {1,2,0}.
    std::vector<int> newIndexOf(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        newIndexOf[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    // Persistent indexes are remapped between layoutAboutToBeChanged and layoutChanged, while rows
    // still have their old positions, so selection and current index follow their rows.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before)
        after.append(index(newIndexOf[static_cast<std::size_t>(old.row())], old.column()));
    changePersistentIndexList(before, after);
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    // Rows are moved into their new places and m_rows is then replaced whole.
    for (int from : order)
        sorted.push_back(std::move(m_rows[static_cast<std::size_t>(from)]));
    m_rows = std::move(sorted);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
