#include "ui/report/ReportSortMenu.h"

#include "app/AddedTexts.h"
#include "ui/report/CReportList.h"

#include <QActionGroup>
#include <QMenu>
#include <QPointer>

namespace
{

QString Text(AddedText text)
{
    return QString::fromStdU16String(GetAddedText(text));
}

// A heading as a menu entry: without its padding, and an "&" shown as itself.
QString EntryText(const QString &heading)
{
    return heading.trimmed().replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

void AddReportSortMenu(QMenu &menu, CReportList &list)
{
    QMenu *sort = menu.addMenu(Text(AddedText::SortBy));
    sort->setObjectName(QStringLiteral("SortMenu"));
    sort->menuAction()->setObjectName(QStringLiteral("SortBy"));
    // The menu outlives nothing it is shown for, but the list may go first.
    const QPointer<CReportList> target(&list);
    const int sorted = list.SortColumn();

    auto *columns = new QActionGroup(sort);
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        QAction *entry = sort->addAction(EntryText(list.ColumnHeading(column)));
        entry->setObjectName(QStringLiteral("SortColumn%1").arg(column));
        entry->setCheckable(true);
        entry->setChecked(column == sorted);
        entry->setActionGroup(columns);
        QObject::connect(entry, &QAction::triggered, sort, [target, column] {
            // The column already sorted keeps its order; a click would reverse it, which
            // the direction entries do here.
            if (target && target->SortColumn() != column)
                target->SortByColumn(column);
        });
    }

    sort->addSeparator();
    auto *directions = new QActionGroup(sort);
    for (const bool ascending : {true, false}) {
        QAction *entry =
            sort->addAction(Text(ascending ? AddedText::SortAscending : AddedText::SortDescending));
        entry->setObjectName(ascending ? QStringLiteral("SortAscending")
                                       : QStringLiteral("SortDescending"));
        entry->setCheckable(true);
        entry->setActionGroup(directions);
        // Rows in the order they were built have no direction to turn.
        entry->setEnabled(sorted >= 0);
        entry->setChecked(sorted >= 0 && list.SortAscending() == ascending);
        QObject::connect(entry, &QAction::triggered, sort, [target, ascending] {
            // A second click on the sorted heading reverses the order.
            if (target && target->SortColumn() >= 0 && target->SortAscending() != ascending)
                target->SortByColumn(target->SortColumn());
        });
    }
}
