// What assistive technology and the keyboard get of the main window: a name in the
// user's language on every control, the calendar's days, the chart's sums, and pages
// reached without a mouse.
#include "archive/MonthBuffer.h"
#include "archive/StepArchive.h"
#include "state/SettingsValues.h"
#include "ui/CMainDlg.h"
#include "ui/HeardAccessibility.h"
#include "ui/MainWindowControls.h"
#include "ui/MainWindowFixture.h"
#include "ui/report/CCurveChart.h"
#include "ui/report/CReportPage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace
{

QAccessibleInterface *Accessible(QObject *object)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    if (!face)
        throw std::runtime_error("no accessible interface");
    return face;
}

QString NameOf(QObject *object)
{
    return Accessible(object)->text(QAccessible::Name);
}

// A control a user acts on or reads a value from.
bool IsControl(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) ||
           qobject_cast<const QLineEdit *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QAbstractItemView *>(widget) ||
           qobject_cast<const QAbstractSlider *>(widget) ||
           qobject_cast<const CMonthCalendar *>(widget) ||
           qobject_cast<const CCurveChart *>(widget);
}

QString Describe(const QWidget *widget)
{
    return QStringLiteral("%1 #%2").arg(QString::fromLatin1(widget->metaObject()->className()),
                                        widget->objectName());
}

struct Accessibility : MainWindowFixture {
    Accessibility() { CompleteProfile(); }
};

TEST_F(Accessibility, EveryControlOfEveryPageHasANameInTheUsersLanguage)
{
    for (int language = 0; language < 6; ++language) {
        SCOPED_TRACE(language);
        SetLanguage(language);
        CMainDlg window;
        window.show();
        for (int page = 0; page < CPageTabCtrl::PageCount; ++page) {
            TabHost(window).SelectPage(page);
            SCOPED_TRACE(page);
            int checked = 0;
            for (QWidget *widget : window.findChildren<QWidget *>()) {
                // Parts of a control (a spin box's edit, a table's header) go with it.
                if (!IsControl(widget) || !widget->isVisible() ||
                    (widget->parentWidget() && IsControl(widget->parentWidget())) ||
                    qobject_cast<QHeaderView *>(widget))
                    continue;
                ++checked;
                const QString name = NameOf(widget);
                EXPECT_FALSE(name.trimmed().isEmpty()) << Describe(widget).toStdString();
                // A button is called what it says.
                auto *button = qobject_cast<QAbstractButton *>(widget);
                if (button && !button->text().isEmpty()) {
                    EXPECT_EQ(name, QString(button->text()).remove(QLatin1Char('&')))
                        << Describe(widget).toStdString();
                }
            }
            EXPECT_GE(checked, 3);
        }
        // The tabs are named by their captions.
        QAccessibleInterface *tabs = Accessible(&TabBar(window));
        for (int tab = 0; tab < TabBar(window).count(); ++tab)
            EXPECT_EQ(tabs->child(tab)->text(QAccessible::Name), TabBar(window).tabText(tab));
    }
}

TEST_F(Accessibility, ThePictureButtonIsNamedAndReachedByKeyOnlyWhereItOpensTheHomePage)
{
    struct Case {
        int language;
        bool opens;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, false}}) {
        SetLanguage(c.language);
        CMainDlg window;
        CHoverButton2 &button = PictureButton(window);
        EXPECT_EQ(NameOf(&button), QStringLiteral("Q7 Stridon_2")) << c.language;
        EXPECT_EQ(bool(button.focusPolicy() & Qt::TabFocus), c.opens) << c.language;
        if (c.opens) {
            window.show();
            button.setFocus();
            QTest::keyClick(&button, Qt::Key_Space);
            EXPECT_EQ(desktop.Opened.size(), 1u) << c.language;
            desktop.Opened.clear();
        }
    }
}

TEST_F(Accessibility, TheCalendarShowsItsDaysAndFollowsTheKeyboard)
{
    SetLanguage(3); // German
    CMainDlg window;
    window.show();
    QApplication::setActiveWindow(&window);
    CMonthCalendar &calendar = Calendar(window);
    calendar.setSelectedDate(QDate(2015, 6, 3));
    QAccessibleInterface *table = Accessible(&calendar);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), calendar.Title());
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(table->text(QAccessible::Value),
              german.toString(QDate(2015, 6, 3), QLocale::LongFormat));
    ASSERT_EQ(table->childCount(), 42);

    // Each day is a cell named by its whole date; the selected one says so.
    int selected = -1;
    for (int index = 0; index < table->childCount(); ++index) {
        QAccessibleInterface *cell = table->child(index);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->parent(), table);
        EXPECT_EQ(table->indexOfChild(cell), index);
        const QDate date = calendar.DateInCell(index / 7, index % 7);
        EXPECT_EQ(cell->text(QAccessible::Name), german.toString(date, QLocale::LongFormat));
        if (cell->state().selected) {
            EXPECT_EQ(selected, -1) << "two selected days";
            selected = index;
        }
    }
    ASSERT_GE(selected, 0);
    EXPECT_EQ(calendar.DateInCell(selected / 7, selected % 7), QDate(2015, 6, 3));
    EXPECT_EQ(table->childAt(table->child(selected)->rect().center().x(),
                             table->child(selected)->rect().center().y()),
              table->child(selected));

    // The keyboard moves the selection, and the report's date with it.
    calendar.setFocus();
    QTest::keyClick(&calendar, Qt::Key_Right);
    EXPECT_EQ(calendar.selectedDate(), QDate(2015, 6, 4));
    EXPECT_TRUE(table->child(selected + 1)->state().selected);
    EXPECT_TRUE(table->child(selected + 1)->state().focused);
    EXPECT_EQ(SelectedDate.Day, 4);
    QTest::keyClick(&calendar, Qt::Key_PageDown);
    EXPECT_EQ(calendar.selectedDate(), QDate(2015, 7, 4));
    EXPECT_EQ(table->text(QAccessible::Name), calendar.Title());

    // Pressing a cell selects its day.
    const QDate firstShown = calendar.DateInCell(0, 0);
    table->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(calendar.selectedDate(), firstShown);
}

TEST_F(Accessibility, TheChartDescribesTheReportsSums)
{
    // Two days of June 2015: 1000 steps in 10 minutes and 500 steps in 5 minutes.
    MonthBuffer month;
    for (int minute = 0; minute < 10; ++minute)
        month.SetCell(1, 8 * 60 + minute, 100);
    for (int minute = 0; minute < 5; ++minute)
        month.SetCell(2, 9 * 60 + minute, 100);
    ASSERT_TRUE(StepArchive(Paths.WorkFolder).WriteMonth(2015, 6, month));

    SetLanguage(0);
    CMainDlg window;
    window.show();
    Calendar(window).setSelectedDate(QDate(2015, 6, 3));
    auto *chart = window.findChild<CCurveChart *>();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(NameOf(chart), QStringLiteral("Month Report"));
    const QString description = Accessible(chart)->text(QAccessible::Description);
    EXPECT_TRUE(description.startsWith(
        QStringLiteral("Total Steps: 1500, Total Distance: 1.050 Km, Total KCal: ")))
        << description.toStdString();

    // In another language the words follow.
    Settings.Language = 3;
    window.SettingsChanged();
    TabHost(window).SettingsChanged();
    EXPECT_NE(Accessible(chart)->text(QAccessible::Description), description);
    EXPECT_TRUE(Accessible(chart)->text(QAccessible::Description).contains(QStringLiteral("1500")));
    // With the colon as the language writes it.
    Settings.Language = 4;
    window.SettingsChanged();
    TabHost(window).SettingsChanged();
    EXPECT_TRUE(Accessible(chart)
                    ->text(QAccessible::Description)
                    .startsWith(QStringLiteral("Total des pas\u00A0: 1500, ")))
        << Accessible(chart)->text(QAccessible::Description).toStdString();
}

// Every name assistive technology reads in the window: of each control, and of the parts
// that are no widgets of their own (tabs, the calendar's days), by their control and
// index. Left out: a control hidden on its own (nothing reads it), and the rows of
// tables, which come and go with the model, as Qt tells of itself.
std::map<std::pair<const QObject *, int>, QString> NamesInWindow(QWidget &window)
{
    std::map<std::pair<const QObject *, int>, QString> names;
    QList<QWidget *> widgets = window.findChildren<QWidget *>();
    widgets.prepend(&window);
    for (QWidget *widget : widgets) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        if (!face || widget->isHidden())
            continue;
        names[{widget, -1}] = face->text(QAccessible::Name);
        if (qobject_cast<QAbstractItemView *>(widget))
            continue;
        for (int index = 0; index < face->childCount(); ++index) {
            QAccessibleInterface *part = face->child(index);
            if (part && !part->object())
                names[{widget, index}] = part->text(QAccessible::Name);
        }
    }
    return names;
}

// A language picked on the options page renames what a screen reader read before; each
// renamed control or part is told to it as renamed, or the reader keeps the old name.
TEST_F(Accessibility, EveryNameANewLanguageChangesIsToldAsChanged)
{
    SetLanguage(0);
    CMainDlg window;
    window.show();
    QApplication::processEvents();
    for (int index = 0; index < CPageTabCtrl::PageCount; ++index)
        ASSERT_NE(TabHost(window).Page(index), nullptr);
    // Once a device was seen all six languages are offered.
    Device.DeviceSeen = true;
    TabHost(window).DataChanged();
    TabHost(window).SelectPage(CPageTabCtrl::OptionPage);
    QWidget *options = TabHost(window).Page(CPageTabCtrl::OptionPage);

    HeardAccessibility heard;
    for (const int language : {3, 1, 4}) {
        SCOPED_TRACE(language);
        const auto before = NamesInWindow(window);
        heard.Clear();
        auto &radio = FindControl<QAbstractButton>(*options, 1440 + language);
        ASSERT_TRUE(radio.isVisible());
        QTest::mouseClick(&radio, Qt::LeftButton);
        ASSERT_EQ(Settings.Language, language);
        const auto after = NamesInWindow(window);
        int renamed = 0;
        for (const auto &[where, name] : after) {
            const auto was = before.find(where);
            if (was == before.end() || was->second == name)
                continue;
            ++renamed;
            const QObject *object = where.first;
            EXPECT_TRUE(heard.Heard(object, where.second, QAccessible::NameChanged))
                << QStringLiteral("%1 #%2 part %3: \"%4\" became \"%5\"")
                       .arg(QString::fromLatin1(object->metaObject()->className()),
                            object->objectName())
                       .arg(where.second)
                       .arg(was->second, name)
                       .toStdString();
        }
        // The language did rename things: the tabs, the options, the calendar's month.
        EXPECT_GE(renamed, 10);
        // The calendar's value, the selected date, is in words of the language too.
        EXPECT_TRUE(heard.Heard(&Calendar(window), -1, QAccessible::ValueChanged));
    }
}

// Turning the calendar's month gives every day's cell another date: a screen reader that
// reads the cells is told each new name, not only the calendar's new title.
TEST_F(Accessibility, TurningTheMonthRenamesEveryDay)
{
    SetLanguage(0);
    CMainDlg window;
    window.show();
    CMonthCalendar &calendar = Calendar(window);
    calendar.setSelectedDate(QDate(2015, 6, 3));
    QAccessibleInterface *table = Accessible(&calendar);
    HeardAccessibility heard;
    calendar.showNextMonth();
    ASSERT_EQ(calendar.selectedDate(), QDate(2015, 7, 3));
    EXPECT_TRUE(heard.Heard(&calendar, -1, QAccessible::NameChanged));
    for (int index = 0; index < table->childCount(); ++index)
        EXPECT_TRUE(heard.Heard(&calendar, index, QAccessible::NameChanged)) << index;
}

// The controls the Tab key reaches on a page, in the order it reaches them.
std::vector<QWidget *> TabChain(QWidget *page)
{
    std::vector<QWidget *> chain;
    QWidget *at = page;
    for (int guard = 0; guard < 500; ++guard) {
        at = at->nextInFocusChain();
        if (at == page)
            break;
        if (page->isAncestorOf(at) && at->isVisible() && at->isEnabled() &&
            (at->focusPolicy() & Qt::TabFocus))
            chain.push_back(at);
    }
    return chain;
}

TEST_F(Accessibility, TheTabKeyFollowsTheVisualOrderOfEveryPage)
{
    CMainDlg window;
    window.show();
    for (int index = 0; index < CPageTabCtrl::PageCount; ++index) {
        TabHost(window).SelectPage(index);
        QWidget *page = TabHost(window).Page(index);
        const std::vector<QWidget *> chain = TabChain(page);
        EXPECT_GE(chain.size(), 1u) << index;
        // Reading order: each control is on the row of the one before, further right,
        // on a row further down, or at the head of a column further right.
        for (std::size_t i = 1; i < chain.size(); ++i) {
            const QRect before(chain[i - 1]->mapTo(page, QPoint()), chain[i - 1]->size());
            const QRect after(chain[i]->mapTo(page, QPoint()), chain[i]->size());
            const bool sameRow = after.top() < before.bottom() && before.top() < after.bottom();
            const bool inOrder = sameRow
                                     ? after.left() > before.left()
                                     : after.top() > before.top() || after.left() > before.right();
            EXPECT_TRUE(inOrder) << "page " << index << " "
                                 << QStringLiteral("(%1,%2) (%3,%4)")
                                        .arg(before.x())
                                        .arg(before.y())
                                        .arg(after.x())
                                        .arg(after.y())
                                        .toStdString()
                                 << ": " << Describe(chain[i - 1]).toStdString() << " then "
                                 << Describe(chain[i]).toStdString();
        }
    }
}

// The Tab key goes from the tab bar through the page shown, then to the controls beside
// the pages (the picture button where it opens the home page, then the calendar), and
// round to the tab bar again.
TEST_F(Accessibility, TheTabKeyGoesFromTheTabsThroughThePageThenToTheCalendar)
{
    struct Case {
        int language;
        bool pictureReached;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SetLanguage(c.language);
        CMainDlg window;
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QApplication::processEvents(); // the pages not shown are made after the first paint
        for (int index = 0; index < CPageTabCtrl::PageCount; ++index) {
            SCOPED_TRACE(testing::Message() << "language " << c.language << " page " << index);
            TabHost(window).SelectPage(index);
            QWidget *page = TabHost(window).Page(index);
            TabBar(window).setFocus();
            // Where each press of Tab lands, a control held over several presses (the
            // parts of a date) counted once.
            std::vector<QWidget *> reached;
            for (int press = 0; press < 60; ++press) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget *now = QApplication::focusWidget();
                ASSERT_NE(now, nullptr);
                if (reached.empty() || reached.back() != now)
                    reached.push_back(now);
                if (now == &TabBar(window))
                    break;
            }
            std::vector<QWidget *> expectedEnd;
            if (c.pictureReached)
                expectedEnd.push_back(&PictureButton(window));
            expectedEnd.push_back(&Calendar(window));
            expectedEnd.push_back(&TabBar(window));
            ASSERT_GT(reached.size(), expectedEnd.size());
            const std::size_t pageControls = reached.size() - expectedEnd.size();
            for (std::size_t i = 0; i < pageControls; ++i)
                EXPECT_TRUE(page->isAncestorOf(reached[i]))
                    << i << " " << Describe(reached[i]).toStdString();
            EXPECT_EQ(
                std::vector<QWidget *>(reached.begin() + static_cast<std::ptrdiff_t>(pageControls),
                                       reached.end()),
                expectedEnd);
        }
    }
}

} // namespace
