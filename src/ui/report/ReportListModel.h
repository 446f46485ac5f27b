#pragma once

#include <QAbstractTableModel>
#include <QRgb>
#include <QString>

#include <vector>

// The rows and columns behind a CReportList. Every row carries its own record: the
// cell texts and, per column, a text colour and a background colour, so that the
// colours travel with the row when the rows are reordered.
class ReportListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Row {
        std::vector<QString> texts;
        std::vector<QRgb> textColors;
        std::vector<QRgb> backColors;
        bool checked = false;
    };

    explicit ReportListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The colours a new row or column starts with.
    void SetDefaultColors(QRgb text, QRgb back);
    QRgb DefaultTextColor() const { return m_defaultText; }
    QRgb DefaultBackColor() const { return m_defaultBack; }

    // Column bookkeeping keeps every row's arrays aligned with the columns.
    int InsertColumn(int index, const QString &heading, Qt::Alignment alignment);
    bool DeleteColumn(int index);

    int InsertRow(int index, const QString &text);
    bool SetText(int row, int column, const QString &text);
    QString Text(int row, int column) const;
    // Colours of one cell; a row or column out of range means every row or column.
    void SetBackColor(int row, int column, QRgb color);
    void SetTextColor(int row, int column, QRgb color);
    QRgb BackColor(int row, int column) const;
    QRgb TextColor(int row, int column) const;
    bool SetChecked(int row, bool checked);
    bool Checked(int row) const;

    void RemoveAll();
    bool RemoveRow(int row);

    // Puts the rows in the given order (order[i] = old index of the new row i). Selection
    // and current row follow their rows through the persistent indexes.
    void Reorder(const std::vector<int> &order);

private:
    bool ValidRow(int row) const { return row >= 0 && row < static_cast<int>(m_rows.size()); }
    bool ValidColumn(int column) const
    {
        return column >= 0 && column < static_cast<int>(m_columns.size());
    }
    template <typename F> void ForCells(int row, int column, F f);

    struct Column {
        QString heading;
        Qt::Alignment alignment;
    };
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    QRgb m_defaultText = qRgb(0, 0, 0);
    QRgb m_defaultBack = qRgb(255, 255, 255);
};
