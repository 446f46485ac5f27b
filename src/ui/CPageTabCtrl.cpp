#include "ui/CPageTabCtrl.h"

#include "app/Msg.h"
#include "app/ReadStartupSettings.h"
#include "state/SettingsValues.h"
#include "ui/CBitmapPage.h"
#include "ui/CatalogueText.h"
#include "ui/pages/CMaintainPage.h"
#include "ui/pages/CMissionPage.h"
#include "ui/pages/COptionPage.h"
#include "ui/pages/CProfilePage.h"
#include "ui/pages/CTotalsPage.h"
#include "ui/report/CReportPage.h"

#include <QAccessible>
#include <QPainter>
#include <QShortcut>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTimer>

#include <vector>

namespace
{

// Tab captions, by catalogue index, in tab order.
constexpr Msg::Id TabCaptions[CPageTabCtrl::PageCount] = {Msg::ReportTab,   Msg::DayLifeTab,
                                                          Msg::MissionTab,  Msg::ProfileTab,
                                                          Msg::MaintainTab, Msg::OptionTab};

} // namespace

CPageTabCtrl::PageFactory CPageTabCtrl::DefaultPageFactory()
{
    return [](int index, QWidget *parent) -> CBitmapPage * {
        switch (index) {
        case ReportPage:
            return new CReportPage(parent);
        case TotalsPage:
            return new CTotalsPage(parent);
        case MissionPage:
            return new CMissionPage(parent);
        case ProfilePage:
            return new CProfilePage(parent);
        case MaintainPage:
            return new CMaintainPage(parent);
        case OptionPage:
            return new COptionPage(parent);
        default:
            return nullptr;
        }
    };
}

CPageTabCtrl::CPageTabCtrl(QWidget *parent, PageFactory pages)
    : QWidget(parent), m_factory(pages ? std::move(pages) : DefaultPageFactory())
{
    m_tabs = new QTabBar(this);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->move(2, 0);
    // A tab chosen by mouse, keyboard or assistive technology shows its page.
    connect(m_tabs, &QTabBar::currentChanged, this, &CPageTabCtrl::OnTabSelected);
    // As in other tabbed windows, from anywhere on the pages: Ctrl+Tab or Ctrl+Page Down
    // shows the next page, Ctrl+Shift+Tab or Ctrl+Page Up the one before.
    const struct {
        QKeySequence keys;
        int step;
    } switches[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                    {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                    {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                    {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
                    {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
    for (const auto &pageSwitch : switches) {
        auto *shortcut = new QShortcut(pageSwitch.keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this, step = pageSwitch.step] { StepPage(step); });
    }
}

void CPageTabCtrl::StepPage(int step)
{
    const int count = m_tabs->count();
    if (count > 0)
        m_tabs->setCurrentIndex(((m_tabs->currentIndex() + step) % count + count) % count);
}

CPageTabCtrl::~CPageTabCtrl()
{
    for (CBitmapPage *&page : m_pages) {
        delete page;
        page = nullptr;
    }
}

void CPageTabCtrl::RetitleTabs()
{
    bool renamed = false;
    for (int index = 0; index < PageCount; ++index) {
        const QString caption = CatalogueText(TabCaptions[index]);
        if (index >= m_tabs->count()) {
            m_tabs->insertTab(index, caption);
        } else if (m_tabs->tabText(index) != caption) {
            m_tabs->setTabText(index, caption);
            // The tab bar tells assistive technology nothing of a new caption itself.
            QAccessibleEvent tab(m_tabs, QAccessible::NameChanged);
            tab.setChild(index);
            QAccessible::updateAccessibility(&tab);
            renamed = true;
        }
    }
    if (renamed) {
        // The bar is named by the current tab.
        QAccessibleEvent bar(m_tabs, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&bar);
    }
    m_tabs->resize(m_tabs->sizeHint().boundedTo(QSize(width() - 4, m_tabs->sizeHint().height())));
    LayoutPages();
}

CBitmapPage *CPageTabCtrl::Page(int index)
{
    if (index < 0 || index >= PageCount)
        return nullptr;
    if (!m_pages[index] && m_pagesToCome)
        CompletePages();
    return m_pages[index];
}

void CPageTabCtrl::CreatePage(int index)
{
    if (m_pages[index])
        return;
    m_pages[index] = m_factory(index, this);
    if (m_pages[index]) {
        m_pages[index]->setGeometry(PageArea());
        m_pages[index]->setVisible(false);
        FollowTheTabsInFocusChain(m_pages[index]);
    }
}

void CPageTabCtrl::FollowTheTabsInFocusChain(CBitmapPage *page)
{
    // A page made after the window's other controls would come after them in the
    // order of the Tab key; its controls belong right after the tab bar and the pages
    // made before it.
    std::vector<QWidget *> controls;
    for (QWidget *next = page->nextInFocusChain(); page->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        if (next->focusPolicy() != Qt::NoFocus)
            controls.push_back(next);
    }
    QWidget *after = m_tabs;
    for (QWidget *next = after->nextInFocusChain();
         isAncestorOf(next) && next != page && !page->isAncestorOf(next);
         next = next->nextInFocusChain())
        after = next;
    for (QWidget *control : controls) {
        QWidget::setTabOrder(after, control);
        after = control;
    }
}

void CPageTabCtrl::CompletePages()
{
    m_pagesToCome = false;
    for (int index = 0; index < PageCount; ++index)
        CreatePage(index);
}

void CPageTabCtrl::CreatePages(int language)
{
    m_language = language;
    // An incomplete profile: start on the personal information page. The current index
    // follows, so that a later click on the first tab switches back.
    m_current = PersonalInfoMissing(Settings) ? ProfilePage : ReportPage;
    {
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(m_current);
    }
    CreatePage(m_current);
    m_pagesToCome = true;
    LayoutPages();
    if (CBitmapPage *page = m_pages[m_current]) {
        page->show();
        if (m_current == ProfilePage)
            page->setFocus();
    }
    update();
}

QRect CPageTabCtrl::PageArea() const
{
    const QRect tab0 = m_tabs->tabRect(0).translated(m_tabs->pos());
    const int tabBottom = m_tabs->count() > 0 ? tab0.top() + tab0.height()
                                              : m_tabs->y() + m_tabs->sizeHint().height();
    const int x = m_tabs->count() > 0 ? tab0.left() : m_tabs->x();
    const int y = tabBottom + 1;
    return QRect(x, y, qMax(0, width() - x - 1), qMax(0, height() - tabBottom - 2));
}

void CPageTabCtrl::LayoutPages()
{
    const QRect area = PageArea();
    for (CBitmapPage *page : m_pages) {
        if (page)
            page->setGeometry(area);
    }
}

void CPageTabCtrl::SelectPage(int index)
{
    if (index < 0 || index >= PageCount)
        return;
    m_current = m_tabs->currentIndex();
    if (index == m_current && m_pages[index] && m_pages[index]->isVisible())
        return;
    {
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    ShowPageInstead(index);
}

void CPageTabCtrl::OnTabSelected()
{
    const int selected = m_tabs->currentIndex();
    if (selected == m_current || selected < 0)
        return;
    ShowPageInstead(selected);
}

void CPageTabCtrl::ShowPageInstead(int index)
{
    // A user moving through the tabs with the arrow keys stays on the tab bar; a tab
    // chosen otherwise hands the keyboard to its page.
    const bool onTheTabs = m_tabs->hasFocus();
    if (CBitmapPage *leaving = Page(m_current)) {
        leaving->hide();
        // The user options page shows the stored values again when it is left.
        if (m_current == OptionPage)
            leaving->SettingsChanged();
    }
    m_current = index;
    if (CBitmapPage *page = Page(index)) {
        page->show();
        if (!onTheTabs)
            page->setFocus();
    }
}

void CPageTabCtrl::TellEveryPage(void (CBitmapPage::*notification)())
{
    CompletePages();
    for (CBitmapPage *page : m_pages) {
        if (page)
            (page->*notification)();
    }
}

void CPageTabCtrl::DataChanged()
{
    TellEveryPage(&CBitmapPage::DataChanged);
}

void CPageTabCtrl::SettingsChanged()
{
    TellEveryPage(&CBitmapPage::SettingsChanged);
}

void CPageTabCtrl::DateSelected()
{
    TellEveryPage(&CBitmapPage::DateSelected);
}

void CPageTabCtrl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_tabs->resize(m_tabs->sizeHint().boundedTo(QSize(width() - 4, m_tabs->sizeHint().height())));
    LayoutPages();
}

void CPageTabCtrl::paintEvent(QPaintEvent *)
{
    if (m_pagesToCome && !m_completionQueued) {
        // The pages not shown are made once this first frame is on the screen.
        m_completionQueued = true;
        QTimer::singleShot(0, this, [this] {
            if (m_pagesToCome)
                CompletePages();
        });
    }
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = PageArea().adjusted(-1, -1, 1, 1);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarRect = m_tabs->geometry();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}
