#include "ui/report/CReportList.h"
#include "ui/report/ReportTextCompare.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct ListFixture : ::testing::Test {
    CReportList list;

    void SetUp() override
    {
        list.resize(400, 300);
        list.InsertColumn(0, "No", Qt::AlignHCenter, 60);
        list.InsertColumn(1, "Name", Qt::AlignLeft, 120);
    }

    void AddRows(const std::vector<QString> &names)
    {
        for (const QString &name : names) {
            const int row = list.InsertItem(list.GetItemCount(), QString::number(row0++));
            list.SetItemText(row, 1, name);
        }
    }

    std::vector<QString> Column(int column) const
    {
        std::vector<QString> out;
        for (int row = 0; row < list.GetItemCount(); ++row)
            out.push_back(list.GetItemText(row, column));
        return out;
    }

    int row0 = 1;
};

TEST(CompareReportTexts, FollowsTheFourRulesInOrder)
{
    struct Case {
        const char *a;
        const char *b;
        int sign;
    };
    const Case cases[] = {
        {"9", "A", -1},       // base 16: 9 < 0xA
        {"A", "10", -1},      // base 16: 0xA < 0x10
        {"   12", "   3", 1}, // leading blanks accepted, 0x12 > 0x3
        {"ff", "FF", 0},      // equal as numbers though the texts differ
        {"1.5", "1.25", 1},   // not base 16: decimal numbers
        {"50%", "7.5%", 1},   // decimal with one "%"
        {"5%%", "7%", -1},    // two "%" fall through to text: '5' < '7'
        {"12   ", "9   ", 1}, // trailing blanks accepted as leading ones: 0x12 > 0x9
        {"2.5", "zebra", -1}, // only one side is a number: text order
        {"", "0", -1},        // empty is never a number
        {"abc", "abd", -1},   // plain text
        {"Zoo", "apple", -1}, // code unit order: 'Z' (0x5A) < 'a' (0x61)
    };
    for (const Case &c : cases) {
        const int got = CompareReportTexts(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    }
}

// The report writes its number columns with trailing blanks ("%d   ", "%.3f   "); they
// compare as numbers whatever their widths. Blanks or other text inside still make text.
TEST(CompareReportTexts, NumbersWithTrailingWhiteSpaceCompareAsNumbers)
{
    struct Case {
        const char *a;
        const char *b;
        int sign;
    };
    const Case cases[] = {
        {"1000   ", "999   ", 1},     // steps of mixed widths (as text "1" < "9")
        {"7   ", "10000   ", -1},     // as text "7" > "1"
        {"A   ", "10   ", -1},        // still base 16: 0xA < 0x10
        {"999", "1000   ", -1},       // one side without the blanks
        {"370   ", "370", 0},         // equal values
        {"12\t", "9 \t ", 1},         // tabs and blanks mixed
        {"   5   ", "   40   ", -1},  // blanks at both ends
        {"10.000   ", "9.000   ", 1}, // distances (as text "1" < "9")
        {"0.50   ", "0.5", 0},        // equal values written differently
        {"9.99   ", "10.00   ", -1},  // steps per second
        {"50%   ", "7.5%", 1},        // "%" then blanks
        {"50 %", "7%", -1},           // a blank before the "%": text order
        {"10   x", "9   ", -1},       // text after the blanks: text order
        {"9 1", "10", 1},             // a blank inside: text order ('9' > '1')
        {"  ", "0   ", -1},           // white space alone is no number
        {"", "0   ", -1},             // empty is never a number
    };
    for (const Case &c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        const int got = CompareReportTexts(a, b);
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
        const int back = CompareReportTexts(b, a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

TEST(CompareReportTexts, LocaleDatesCompareAsMoments)
{
    const QLocale locale;
    const QString earlier = locale.toString(QDate(2015, 12, 2), QLocale::ShortFormat);
    const QString later = locale.toString(QDate(2016, 1, 1), QLocale::ShortFormat);
    ASSERT_TRUE(locale.toDate(earlier, QLocale::ShortFormat).isValid());
    EXPECT_LT(CompareReportTexts(earlier, later), 0);
    EXPECT_GT(CompareReportTexts(later, earlier), 0);
}

TEST_F(ListFixture, ColourArraysStayAlignedWithColumns)
{
    AddRows({"a", "b"});
    list.SetItemBkColor(0, 1, QColor(1, 2, 3));
    list.SetItemBkColor(1, 0, QColor(4, 5, 6));
    // A column inserted between the two shifts the later column's colours with it.
    ASSERT_EQ(list.InsertColumn(1, "Middle", Qt::AlignRight, 50), 1);
    const QColor base = list.palette().color(QPalette::Base);
    EXPECT_EQ(list.GetItemBkColor(0, 2), QColor(1, 2, 3));
    EXPECT_EQ(list.GetItemBkColor(0, 1), base);
    EXPECT_EQ(list.GetItemBkColor(1, 0), QColor(4, 5, 6));
    EXPECT_EQ(list.GetItemText(0, 2), "a");
    ASSERT_TRUE(list.DeleteColumn(0));
    EXPECT_EQ(list.GetItemBkColor(0, 1), QColor(1, 2, 3));
    EXPECT_EQ(list.GetItemBkColor(1, 0), base);
    EXPECT_FALSE(list.DeleteColumn(5));
    // A row inserted now has exactly the two remaining columns.
    const int row = list.InsertItem(2, "x");
    list.SetItemBkColor(row, 1, QColor(7, 8, 9));
    EXPECT_EQ(list.GetItemBkColor(row, 1), QColor(7, 8, 9));
    EXPECT_EQ(list.GetItemBkColor(row, 0), base);
}

TEST_F(ListFixture, MinusOneMeansEveryRowEveryColumnAndTheWindowColour)
{
    AddRows({"a", "b", "c"});
    list.SetItemBkColor(-1, -1, QColor(10, 20, 30));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(list.GetItemBkColor(row, column), QColor(10, 20, 30));
    list.SetItemBkColor(1, 99, QColor(1, 1, 1)); // column out of range: the whole row
    EXPECT_EQ(list.GetItemBkColor(1, 0), QColor(1, 1, 1));
    EXPECT_EQ(list.GetItemBkColor(1, 1), QColor(1, 1, 1));
    EXPECT_EQ(list.GetItemBkColor(0, 0), QColor(10, 20, 30));
    list.SetItemBkColor(-1, 0, QColor()); // no colour: the system window colour
    EXPECT_EQ(list.GetItemBkColor(2, 0), list.palette().color(QPalette::Base));
    EXPECT_EQ(list.GetItemBkColor(2, 1), QColor(10, 20, 30));
}

TEST_F(ListFixture, HeadingClicksSortAscendingThenDescendingAndInsertResets)
{
    AddRows({"10", "9", "A"});
    list.SortByColumn(1);
    EXPECT_TRUE(list.SortAscending());
    EXPECT_EQ(Column(1), (std::vector<QString>{"9", "A", "10"}));
    list.SortByColumn(1);
    EXPECT_FALSE(list.SortAscending());
    EXPECT_EQ(Column(1), (std::vector<QString>{"10", "A", "9"}));
    AddRows({"1"});
    list.SortByColumn(1);
    EXPECT_TRUE(list.SortAscending());
    EXPECT_EQ(Column(1), (std::vector<QString>{"1", "9", "A", "10"}));
    // Another column always starts ascending.
    list.SortByColumn(0);
    EXPECT_EQ(list.SortColumn(), 0);
    EXPECT_TRUE(list.SortAscending());
    // An invalid column changes nothing.
    list.SortByColumn(7);
    EXPECT_EQ(list.SortColumn(), 0);
}

TEST_F(ListFixture, AHeadingClickOnScreenSorts)
{
    AddRows({"b", "c", "a"});
    list.show();
    QHeaderView *header = list.horizontalHeader();
    const QPoint at(header->sectionViewportPosition(1) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(Column(1), (std::vector<QString>{"a", "b", "c"}));
}

TEST_F(ListFixture, ColoursTextsAndSelectionTravelWithTheirRowsOnScreen)
{
    const QColor colours[] = {QColor(220, 200, 255), QColor(220, 255, 200), QColor(255, 230, 180)};
    AddRows({"c", "a", "b"});
    for (int row = 0; row < 3; ++row)
        list.SetItemBkColor(row, -1, colours[row]);
    list.selectRow(0); // "c"
    list.SortByColumn(1);
    ASSERT_EQ(Column(1), (std::vector<QString>{"a", "b", "c"}));
    EXPECT_EQ(Column(0), (std::vector<QString>{"2", "3", "1"}));
    EXPECT_EQ(list.GetFirstSelectedItem(), 2);
    list.clearSelection();

    list.show();
    const QImage shot = list.viewport()->grab().toImage();
    const QColor expected[] = {colours[1], colours[2], colours[0]};
    for (int row = 0; row < 3; ++row) {
        const QRect cell = list.visualRect(list.model()->index(row, 1));
        // Right end of the cell, clear of the text and the grid.
        const QColor got = shot.pixelColor(cell.right() - 3, cell.center().y());
        EXPECT_EQ(got, expected[row]) << "row " << row;
    }
}

TEST_F(ListFixture, FiltersCountAndDeleteMatchingRows)
{
    AddRows({"a", "b", "c", "d"});
    list.SetCheck(1, true);
    list.SetCheck(3, true);
    list.selectRow(3);
    EXPECT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(list.GetItemCount(CReportList::Selected), 1);
    EXPECT_EQ(list.GetItemCount(CReportList::NotSelected), 3);
    EXPECT_EQ(list.GetItemCount(CReportList::Checked), 2);
    EXPECT_EQ(list.GetItemCount(CReportList::Checked | CReportList::NotSelected), 1);
    EXPECT_EQ(list.GetItemCount(CReportList::Focused), 1);
    EXPECT_EQ(list.DeleteAllItems(CReportList::Checked | CReportList::NotFocused), 1);
    EXPECT_EQ(Column(1), (std::vector<QString>{"a", "c", "d"}));
    EXPECT_EQ(list.DeleteAllItems(), 3);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetFirstSelectedItem(), -1);
}

TEST_F(ListFixture, SpaceKeyIsSwallowed)
{
    AddRows({"a", "b"});
    list.show();
    list.setFocus();
    list.selectionModel()->setCurrentIndex(list.model()->index(1, 0),
                                           QItemSelectionModel::NoUpdate);
    ASSERT_EQ(list.GetFirstSelectedItem(), -1);
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(list.GetFirstSelectedItem(), -1);
    // Other keys still reach the table: moving up selects the first row.
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(list.GetFirstSelectedItem(), 0);
}

} // namespace
