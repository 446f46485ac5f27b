// The tab host: the start page, switching by mouse, keyboard or assistive technology,
// and the page notifications.
#include "state/SettingsValues.h"
#include "support/ProgramStateGuard.h"
#include "ui/CBitmapPage.h"
#include "ui/CPageTabCtrl.h"
#include "ui/RecordingPage.h"

#include <QAccessible>
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace
{

// Cleared when the fixture is built and again at the end of Create, so tests see only the
// notifications their own actions caused.
auto &Delivered = RecordingPage::Delivered;

QTabBar *TabBar(const CPageTabCtrl &host)
{
    return host.findChild<QTabBar *>();
}

// Members are destroyed in reverse order, so guard outlives window, which as parent deletes
// whatever host is current at the end.
struct TabHost : ::testing::Test {
    TabHost()
    {
        Delivered.clear();
        // All three values positive make the host start on page 0; the start-page test shows that
        // any zero or negative one gives page 3.
        Settings.Height = 175;
        Settings.Weight = 70000;
        Settings.StepSize = 70;
        window.resize(700, 500);
        MakeHost(RecordingPages());
    }
    // Deleting nullptr on the first call is a no-op; each new host gets its tab titles before any
    // page is made.
    void MakeHost(CPageTabCtrl::PageFactory pages)
    {
        delete host;
        host = new CPageTabCtrl(&window, std::move(pages));
        host->setGeometry(10, 10, 600, 400);
        host->RetitleTabs();
    }
    // The record is cleared after the pages are made and shown, so notifications sent meanwhile do
    // not count.
    void Create()
    {
        host->CreatePages(0);
        window.show();
        Delivered.clear();
    }
    void ClickTab(int index)
    {
        QTabBar *tabs = TabBar(*host);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }
    // Returns the visible page's index, or -1 if none is visible; a second visible page fails the
    // test.
    int ShownPage() const
    {
        int shown = -1;
        for (int i = 0; i < CPageTabCtrl::PageCount; ++i) {
            if (host->Page(i)->isVisible()) {
                EXPECT_EQ(shown, -1) << "two pages shown";
                shown = i;
            }
        }
        return shown;
    }

    ProgramStateGuard guard;
    QWidget window;
    CPageTabCtrl *host = nullptr;
};

// Page 3 is expected whenever any of height, weight or step size is not positive, including when
// all three are zero.
TEST_F(TabHost, StartsOnTheProfilePageWhileTheProfileIsIncomplete)
{
    struct Case {
        int height, weight, stepSize, start;
    };
    const Case cases[] = {
        {175, 70000, 70, 0}, {0, 70000, 70, 3},  {175, 0, 70, 3},
        {175, 70000, 0, 3},  {-1, 70000, 70, 3}, {0, 0, 0, 3},
    };
    for (const Case &c : cases) {
        Settings.Height = c.height;
        Settings.Weight = c.weight;
        Settings.StepSize = c.stepSize;
        QWidget parent;
        // tabs is declared after parent, so it is destroyed first, before the parent would delete
        // it.
        CPageTabCtrl tabs(&parent, RecordingPages());
        tabs.resize(600, 400);
        tabs.RetitleTabs();
        tabs.CreatePages(0);
        parent.show();
        EXPECT_EQ(tabs.Current(), c.start) << c.height << " " << c.weight << " " << c.stepSize;
        EXPECT_EQ(TabBar(tabs)->currentIndex(), c.start);
        for (int i = 0; i < CPageTabCtrl::PageCount; ++i)
            EXPECT_EQ(tabs.Page(i)->isVisible(), i == c.start) << i;
    }
}

// Weight 0 starts the host on page 3 even though CreatePages got 0, so tab 0 must not already
// count as current, or this click would do nothing.
TEST_F(TabHost, AfterStartingOnTheProfileAClickOnTheFirstTabShowsTheReport)
{
    Settings.Weight = 0;
    Create();
    ASSERT_EQ(ShownPage(), 3);
    ClickTab(0);
    EXPECT_EQ(ShownPage(), 0);
    EXPECT_EQ(host->Current(), 0);
}

// This order never leaves page 5, the only page whose leaving is announced in these tests, so
// nothing may be delivered.
TEST_F(TabHost, ClickOnATabShowsItsPage)
{
    Create();
    for (int index : {2, 4, 1, 3, 0}) {
        ClickTab(index);
        EXPECT_EQ(host->Current(), index);
        EXPECT_EQ(ShownPage(), index);
    }
    EXPECT_TRUE(Delivered.empty());
}

// Right goes from 0 to 1, four more presses reach 5, and Left returns to 4, leaving page 5.
TEST_F(TabHost, KeyboardShowsTheChosenTabsPage)
{
    Create();
    QTabBar *tabs = TabBar(*host);
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_Right);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(host->Current(), 1);
    EXPECT_EQ(ShownPage(), 1);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(tabs, Qt::Key_Right);
    EXPECT_EQ(ShownPage(), 5);
    QTest::keyClick(tabs, Qt::Key_Left);
    EXPECT_EQ(ShownPage(), 4);
    // Leaving the options page by keyboard tells it, as a click does.
    EXPECT_EQ(Delivered, (std::vector<std::pair<int, Note>>{{5, Note::SettingsChanged}}));
}

TEST_F(TabHost, ArrowKeysWalkTheTabsWhileTheFocusStaysOnTheTabBar)
{
    Create();
    // Making the window active lets setFocus below make the tab bar the application's focus
    // widget, which each step checks.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTabBar *tabs = TabBar(*host);
    tabs->setFocus();
    // Each key goes where the keyboard focus is, as a user's key press does.
    struct Step {
        Qt::Key key;
        int page;
    };
    for (const Step step : {Step{Qt::Key_Right, 1}, Step{Qt::Key_Right, 2}, Step{Qt::Key_Right, 3},
                            Step{Qt::Key_Left, 2}, Step{Qt::Key_Left, 1}}) {
        // Checked before each key: a switch that pulled the focus into the page would send the
        // next key there.
        ASSERT_EQ(QApplication::focusWidget(), tabs) << step.page;
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(ShownPage(), step.page);
    }
    EXPECT_EQ(QApplication::focusWidget(), tabs);

    // A tab clicked while the keyboard is on a page hands the keyboard to its page.
    host->Page(1)->setFocus();
    ClickTab(4);
    EXPECT_EQ(QApplication::focusWidget(), host->Page(4));
}

// Ctrl+Tab and Ctrl+PageDown step forward, while Ctrl+Shift+Backtab, Ctrl+Shift+Tab and
// Ctrl+PageUp step back. Both ends wrap: PageUp from page 0 reaches the last page, and Tab from
// there reaches 0.
TEST_F(TabHost, CtrlTabAndCtrlPageKeysSwitchPagesFromInsideAPage)
{
    Create();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    host->Page(0)->setFocus();
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    };
    const Step steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 2},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {Qt::Key_Tab, Qt::ControlModifier, 2},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 1}, // as X11 sends it
        {Qt::Key_PageUp, Qt::ControlModifier, 0},
        {Qt::Key_PageUp, Qt::ControlModifier, CPageTabCtrl::PageCount - 1}, // round
        {Qt::Key_Tab, Qt::ControlModifier, 0},
    };
    for (const Step &step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        EXPECT_EQ(ShownPage(), step.page);
        EXPECT_EQ(TabBar(*host)->currentIndex(), step.page);
        // The keyboard goes with the page shown.
        EXPECT_EQ(QApplication::focusWidget(), host->Page(step.page)) << step.page;
    }
}

// Tabs are pressed through the accessibility interface, not input events, and the host must follow
// just as it follows a click.
TEST_F(TabHost, AssistiveTechnologyPressingATabShowsItsPage)
{
    Create();
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(TabBar(*host));
    ASSERT_NE(bar, nullptr);
    // The tabs come first, then the bar's scroll buttons.
    ASSERT_GE(bar->childCount(), CPageTabCtrl::PageCount);
    for (int index : {3, 1, 5, 0}) {
        QAccessibleInterface *tab = bar->child(index);
        ASSERT_NE(tab, nullptr);
        ASSERT_NE(tab->actionInterface(), nullptr);
        tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(host->Current(), index);
        EXPECT_EQ(ShownPage(), index);
        EXPECT_EQ(TabBar(*host)->currentIndex(), index);
    }
}

// The record is cleared after the first click so only the repeat counts; pressing the shown tab is
// not leaving page 5.
TEST_F(TabHost, ClickOnTheShownTabChangesNothing)
{
    Create();
    ClickTab(5);
    Delivered.clear();
    ClickTab(5);
    EXPECT_EQ(ShownPage(), 5);
    EXPECT_TRUE(Delivered.empty());
}

// Going from 5 to 2 tells page 5 alone; then moving from 2 to 4 and from 4 to 0 tells no page.
TEST_F(TabHost, LeavingTheOptionsPageTellsItToShowTheStoredValues)
{
    Create();
    ClickTab(5);
    ClickTab(2);
    EXPECT_EQ(Delivered, (std::vector<std::pair<int, Note>>{{5, Note::SettingsChanged}}));
    Delivered.clear();
    ClickTab(4); // leaving any other page sends nothing
    ClickTab(0);
    EXPECT_TRUE(Delivered.empty());
}

// The programmatic switch must move the tab bar too, and leaving page 5 through it notifies just
// like a click.
TEST_F(TabHost, SelectPageShowsThePageAndMovesTheTab)
{
    Create();
    host->SelectPage(5);
    EXPECT_EQ(ShownPage(), 5);
    EXPECT_EQ(TabBar(*host)->currentIndex(), 5);
    host->SelectPage(1);
    EXPECT_EQ(ShownPage(), 1);
    EXPECT_EQ(host->Current(), 1);
    EXPECT_EQ(Delivered, (std::vector<std::pair<int, Note>>{{5, Note::SettingsChanged}}));
}

// Each host method is called through a member pointer. EveryPage expects one pair per page, in
// index order, so a page told twice, skipped or out of order fails.
TEST_F(TabHost, NotificationsReachThePagesInIndexOrder)
{
    Create();
    ClickTab(3); // which page is shown does not matter
    struct Case {
        void (CPageTabCtrl::*tell)();
        Note note;
    };
    const Case cases[] = {
        {&CPageTabCtrl::DataChanged, Note::DataChanged},
        {&CPageTabCtrl::SettingsChanged, Note::SettingsChanged},
        {&CPageTabCtrl::DateSelected, Note::DateSelected},
    };
    for (const Case &c : cases) {
        Delivered.clear();
        (host->*c.tell)();
        EXPECT_EQ(Delivered, EveryPage(c.note)) << static_cast<int>(c.note);
    }
}

// The area starts at tab 0's left edge, one pixel below the tab. It is the host width minus that
// edge minus 1 wide, and the host height minus the tab bottom minus 2 tall: a tab at 2,0 sized 80
// by 24 in a 600 by 400 host gives 597 by 374 at 2,25.
TEST_F(TabHost, PagesFillTheAreaUnderTheTabs)
{
    Create();
    const QRect tab0 = TabBar(*host)->tabRect(0).translated(TabBar(*host)->pos());
    const int bottom = tab0.top() + tab0.height();
    const QRect expected(tab0.left(), bottom + 1, host->width() - tab0.left() - 1,
                         host->height() - bottom - 2);
    for (int i = 0; i < CPageTabCtrl::PageCount; ++i)
        EXPECT_EQ(host->Page(i)->geometry(), expected) << i;
    host->resize(500, 300);
    EXPECT_EQ(host->Page(2)->height(), 300 - bottom - 2);
}

TEST_F(TabHost, EmbeddedPageIgnoresEscape)
{
    Create();
    CBitmapPage *page = host->Page(0);
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_TRUE(page->isVisible());
}

} // namespace

namespace
{

int PagesMade = 0;

// Counts each call in PagesMade and makes a RecordingPage, so tests can see when the host builds
// its pages.
CPageTabCtrl::PageFactory CountingFactory()
{
    return [](int index, QWidget *parent) {
        ++PagesMade;
        return new RecordingPage(index, parent);
    };
}

// CreatePages(0) alone makes only the start page: one call, and one page under the host.
TEST_F(TabHost, PagesNotShownAreMadeRightAfterTheFirstPaint)
{
    PagesMade = 0;
    MakeHost(CountingFactory());
    host->CreatePages(0);
    EXPECT_EQ(PagesMade, 1);
    EXPECT_EQ(host->findChildren<CBitmapPage *>().size(), 1);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Up to 100 waits of 10 ms, about a second, let events run until the other pages are made
    // after the first paint.
    for (int tries = 0; tries < 100 && PagesMade < CPageTabCtrl::PageCount; ++tries)
        QTest::qWait(10);
    EXPECT_EQ(PagesMade, CPageTabCtrl::PageCount);
    EXPECT_EQ(ShownPage(), 0);
    for (int i = 0; i < CPageTabCtrl::PageCount; ++i)
        EXPECT_EQ(host->Page(i)->geometry(), host->PageArea()) << i;
    // Repeated after the Page calls above, this shows that asking for pages already made builds no
    // more.
    EXPECT_EQ(PagesMade, CPageTabCtrl::PageCount);
}

// Each case starts a fresh host holding only its start page. The action must make the rest at
// once, without painting, and notifications must reach the new pages too. SelectPage(2) comes from
// page 0, not 5, so it delivers nothing.
TEST_F(TabHost, AnythingThatNeedsThePagesMakesThemAtOnce)
{
    struct Case {
        const char *what;
        std::function<void(CPageTabCtrl &)> act;
        std::vector<std::pair<int, Note>> delivered;
    };
    const Case cases[] = {
        {"a page asked for", [](CPageTabCtrl &tabs) { EXPECT_NE(tabs.Page(4), nullptr); }, {}},
        {"a notification", [](CPageTabCtrl &tabs) { tabs.SettingsChanged(); },
         EveryPage(Note::SettingsChanged)},
        {"a date picked", [](CPageTabCtrl &tabs) { tabs.DateSelected(); },
         EveryPage(Note::DateSelected)},
        {"a page selected", [](CPageTabCtrl &tabs) { tabs.SelectPage(2); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PagesMade = 0;
        CPageTabCtrl tabs(&window, CountingFactory());
        tabs.setGeometry(10, 10, 600, 400);
        tabs.RetitleTabs();
        tabs.CreatePages(0);
        ASSERT_EQ(PagesMade, 1);
        Delivered.clear();
        c.act(tabs);
        EXPECT_EQ(PagesMade, CPageTabCtrl::PageCount);
        EXPECT_EQ(Delivered, c.delivered);
        for (int i = 0; i < CPageTabCtrl::PageCount; ++i)
            EXPECT_EQ(tabs.Page(i)->geometry(), tabs.PageArea()) << i;
    }
}

} // namespace
