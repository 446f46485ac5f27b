#pragma once

#include <QWidget>
#include <array>
#include <functional>

class CBitmapPage;
class QTabBar;

// The tab host: a row of tabs over the six pages of the main window. Choosing a tab, by
// mouse, keyboard or assistive technology, shows its page. Notifications reach the pages
// synchronously, in index order.
class CPageTabCtrl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PageCount = 6;
    // Page indexes in tab order.
    enum { ReportPage, TotalsPage, MissionPage, ProfilePage, MaintainPage, OptionPage };

    // Builds one page for an index, as a child of parent.
    using PageFactory = std::function<CBitmapPage *(int index, QWidget *parent)>;

    // The pages are made by `pages`; empty: the program's own pages.
    explicit CPageTabCtrl(QWidget *parent = nullptr, PageFactory pages = {});
    ~CPageTabCtrl() override;

    // Inserts or renames the six tabs with their catalogue captions.
    void RetitleTabs();
    // Creates the pages and shows the first (or the profile page while the profile lacks
    // height, weight or step length).
    // Only the page shown is made at once; the others follow right after the first
    // paint, or as soon as anything asks for them, whichever comes first.
    void CreatePages(int language);
    // Places every page in the area under the tabs.
    void LayoutPages();
    // Shows page index instead of the current one.
    void SelectPage(int index);

    // Tell every page, in index order (pages still to come are made first).
    void DataChanged();
    void SettingsChanged();
    void DateSelected();

    // The page at index (made first if it is still to come); nullptr out of range.
    CBitmapPage *Page(int index);
    int Current() const { return m_current; }
    int Language() const { return m_language; }
    // The rectangle a page occupies, in this control's coordinates.
    QRect PageArea() const;

    // The pages the program builds.
    static PageFactory DefaultPageFactory();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void OnTabSelected();
    // Shows the page `step` tabs further on, round from the last to the first.
    void StepPage(int step);
    // Hides the current page (the options page is told so) and shows page index.
    void ShowPageInstead(int index);
    void CreatePage(int index);
    // Puts the controls of a page just made after the tab bar in the Tab key's order.
    void FollowTheTabsInFocusChain(CBitmapPage *page);
    // Makes the pages still to come, hidden, in index order.
    void CompletePages();
    // Calls a notification on every page, in index order.
    void TellEveryPage(void (CBitmapPage::*notification)());

    PageFactory m_factory;
    QTabBar *m_tabs;
    std::array<CBitmapPage *, PageCount> m_pages{};
    int m_current = 0;
    int m_language = 0;
    bool m_pagesToCome = false;
    bool m_completionQueued = false;
};
