#include "ui/dialogs/FitFileChooser.h"

#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace
{

// The width the list of places needs to show every place whole.
int PlacesWidth(QListView &places)
{
    int widest = 0;
    const QAbstractItemModel *model = places.model();
    for (int row = 0; model && row < model->rowCount(places.rootIndex()); ++row)
        widest = std::max(widest, places.sizeHintForIndex(model->index(row, 0)).width());
    const int scrollBar = places.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &places);
    return widest + 2 * places.frameWidth() + scrollBar;
}

// Widens every column narrower than its heading; returns the width all columns take.
int WidenColumns(QHeaderView &headings)
{
    int total = 0;
    for (int column = 0; column < headings.count(); ++column) {
        if (headings.isSectionHidden(column))
            continue;
        const int needed = headings.sectionSizeHint(column);
        if (headings.sectionSize(column) < needed)
            headings.resizeSection(column, needed);
        // A last column stretched over what is left needs only its heading.
        total += column == headings.count() - 1 && headings.stretchLastSection()
                     ? needed
                     : headings.sectionSize(column);
    }
    return total;
}

// Fits the chooser once it is laid out for its first showing, before it appears.
class Fitter : public QObject
{
public:
    explicit Fitter(QFileDialog &chooser) : QObject(&chooser), m_chooser(chooser) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_chooser && event->type() == QEvent::Show) {
            m_chooser.removeEventFilter(this);
            Fit();
            deleteLater();
        }
        return false;
    }

private:
    void Fit();

    QFileDialog &m_chooser;
};

void Fitter::Fit()
{
    auto *places = m_chooser.findChild<QListView *>(QStringLiteral("sidebar"));
    auto *splitter = m_chooser.findChild<QSplitter *>(QStringLiteral("splitter"));
    auto *files = m_chooser.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!places || !splitter || !files || splitter->count() != 2)
        return;
    QWidget *fileSide = splitter->widget(1); // the file list, in detail or list view

    const int placesWidth = PlacesWidth(*places);
    // The file list in detail view: its columns, its frame and a scroll bar.
    const int filesWidth = WidenColumns(*files->header()) + 2 * files->frameWidth() +
                           files->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, files);
    // Around the two lists: the margins and the splitter's handle.
    const int around = m_chooser.width() - places->width() - fileSide->width();
    int width = std::max(m_chooser.width(), around + placesWidth + filesWidth);
    int height = m_chooser.height();
    if (const QScreen *screen = m_chooser.screen()) {
        const QRect room = screen->availableGeometry();
        width = std::min(width, room.width());
        height = std::min(height, room.height());
    }
    m_chooser.resize(width, height);
    const int handle = splitter->handleWidth();
    splitter->setSizes({placesWidth, std::max(0, splitter->width() - placesWidth - handle)});
}

} // namespace

void FitFileChooser(QFileDialog &chooser)
{
    if (!chooser.findChild<QListView *>(QStringLiteral("sidebar")))
        return; // the desktop's own chooser
    chooser.setSizeGripEnabled(true);
    chooser.setMinimumSize(chooser.minimumSizeHint());
    chooser.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    chooser.installEventFilter(new Fitter(chooser));
}
