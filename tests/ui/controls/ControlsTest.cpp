// The custom controls paint what they should: rendered into images and checked by pixel.
#include "ui/CBitmapPage.h"
#include "ui/DialogUnits.h"
#include "ui/controls/CColorBkLabel.h"
#include "ui/controls/CColorLabel.h"
#include "ui/controls/CHoverButton2.h"
#include "ui/controls/CSegmentLabel.h"
#include "ui/controls/CTransparentButton.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

const QColor Backdrop(40, 160, 90);

// A parent that paints a flat colour where a page would paint its picture.
class Backdropped : public CBitmapPage
{
public:
    // Sized 200 x 80 so that every child the tests place, reaching at most x 190 and y 70, lies
    // inside the painted area.
    Backdropped() : CBitmapPage(0, nullptr, Window) { resize(200, 80); }

protected:
    // Fills the whole rectangle and paints nothing else, so inside a child's area any pixel that
    // is not Backdrop was drawn by the child.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Backdrop); }
};

// The image starts white, so a pixel the widget leaves unpainted stays white; tests count white
// pixels to catch areas a control failed to cover. render() also draws the widget's children.
QImage Render(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}

// Both ends of each range are inclusive, and QRect's right() and bottom() are left + width - 1 and
// top + height - 1, so QRect(10, 10, 180, 60) visits exactly 180 * 60 pixels. Alpha is ignored,
// and tolerance applies to each channel on its own: with 40, (20, 30, 180) still matches (0, 0,
// 150), which admits antialiased edges of text.
int CountColour(const QImage &image, const QRect &area, const QColor &colour, int tolerance = 0)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance &&
                std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    return count;
}

TEST(ColorLabel, DrawsOnlyItsTextOverWhatLiesBehind)
{
    Backdropped page;
    auto *label = new CColorLabel(QStringLiteral("WWW"), &page);
    label->setGeometry(10, 10, 180, 60);
    label->setAlignment(Qt::AlignCenter);
    label->SetBold(true);
    label->SetFontFace(QString(), 20);
    label->SetLabelColor(QColor(0, 0, 150));
    // The page renders with its child, so the label's pixels are seen over the backdrop just as
    // they would be on a page.
    const QImage image = Render(page);
    const QRect area(10, 10, 180, 60);
    // The backdrop shows around and between the letters, the text is in its colour.
    EXPECT_GT(CountColour(image, area, Backdrop), 180 * 60 / 2);
    EXPECT_GT(CountColour(image, area, QColor(0, 0, 150), 40), 20);
    EXPECT_EQ(CountColour(image, area, Qt::white), 0);
}

TEST(ColorLabel, BackgroundLabelFillsItsWholeArea)
{
    Backdropped page;
    auto *label = new CColorBkLabel(QStringLiteral("x"), &page);
    label->setGeometry(10, 10, 100, 40);
    label->SetBackgroundColor(QColor(250, 240, 10));
    const QImage image = Render(page);
    // The background label covers its 100 x 40 area completely, while a point outside it, (150,
    // 50), keeps the parent's colour.
    EXPECT_EQ(CountColour(image, QRect(10, 10, 100, 40), Backdrop), 0);
    EXPECT_EQ(image.pixelColor(12, 12), QColor(250, 240, 10));
    EXPECT_EQ(image.pixelColor(150, 50), Backdrop);
}

TEST(ColorLabel, FontSizeIsInPointsOfTheDisplayAndBoldFollowsTheFlag)
{
    CColorLabel label;
    label.SetFontFace(QStringLiteral("Arial"), 12);
    // Points become pixels as points * dpi / 72, with + 36 rounding to the nearest pixel: 12 pt at
    // 96 dpi gives (1152 + 36) / 72 = 16.
    EXPECT_EQ(label.LabelFont().pixelSize(), (12 * label.logicalDpiY() + 36) / 72);
    EXPECT_EQ(label.LabelFont().weight(), QFont::Normal);
    label.SetBold(true);
    EXPECT_EQ(label.LabelFont().weight(), QFont::Bold);
    // An empty face name keeps the family set before, and a new size keeps the bold flag.
    label.SetFontFace(QString(), 30);
    EXPECT_EQ(label.LabelFont().weight(), QFont::Bold);
    EXPECT_EQ(label.LabelFont().family(), QStringLiteral("Arial"));
}

TEST(ColorLabel, AlignmentAndWrapGiveTheDrawingFlags)
{
    struct Case {
        Qt::Alignment align;
        bool wrap;
        int expected;
    };
    // Without wrap the text is centred vertically on a single line; with wrap it starts at the top
    // and breaks at words. Only the horizontal part follows the alignment, and AlignCenter maps to
    // AlignHCenter.
    const Case cases[] = {
        {Qt::AlignLeft, false, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine},
        {Qt::AlignCenter, false, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine},
        {Qt::AlignRight, true, Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap},
        {Qt::AlignHCenter, true, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap},
    };
    for (const Case &c : cases) {
        CColorLabel label;
        label.setAlignment(c.align);
        label.setWordWrap(c.wrap);
        EXPECT_EQ(label.TextFlags(), c.expected) << int(c.align) << " " << c.wrap;
    }
    CColorLabel moved;
    moved.resize(50, 20);
    moved.SetTextOffset(3, 4);
    // The text rectangle is the label's own size moved by the offset: 50 x 20 at (3, 4).
    EXPECT_EQ(moved.TextRect(), QRect(3, 4, 50, 20));
}

TEST(ColorLabel, FitToWidthShrinksALongLineInsteadOfCuttingIt)
{
    const QString text = QString::fromUtf8("Kein Pasu-Gerät gefunden");
    for (bool fit : {false, true}) {
        Backdropped page;
        // Both runs use the same page font, so the only difference between them is the fit flag.
        page.setFont(DialogUnits::DialogFont()); // the label's face resolves against it
        auto *label = new CColorLabel(text, &page);
        label->setGeometry(20, 10, 160, 40);
        label->setAlignment(Qt::AlignCenter);
        label->SetBold(true);
        label->SetFontFace(QStringLiteral("Arial"), 20);
        label->SetLabelColor(QColor(0, 0, 150));
        label->SetFitToWidth(fit);
        const QImage image = Render(page);
        // Text pixels at the label's outer columns mean the line was cut.
        const int atEdges = CountColour(image, QRect(20, 10, 2, 40), QColor(0, 0, 150), 90) +
                            CountColour(image, QRect(178, 10, 2, 40), QColor(0, 0, 150), 90);
        // The label spans x 20 to 179, so the two 2-pixel strips checked above are its outermost
        // columns. A tolerance of 90 also counts the faint, antialiased pixels of a cut glyph.
        if (fit) {
            EXPECT_EQ(atEdges, 0);
            // Fitting works by painting in a smaller font than the one set, not by clipping.
            EXPECT_LT(label->PaintFont().pixelSize(), label->LabelFont().pixelSize());
            EXPECT_GT(CountColour(image, QRect(20, 10, 160, 40), QColor(0, 0, 150), 90), 30);
        } else {
            EXPECT_GT(atEdges, 0);
        }
    }
    CColorLabel shortText(QStringLiteral("Q7"));
    shortText.resize(160, 40);
    shortText.SetFontFace(QString(), 20);
    shortText.SetFitToWidth(true);
    // A text that already fits is painted in the font as set; shrinking only happens when the line
    // is too wide.
    EXPECT_EQ(shortText.PaintFont().pixelSize(), shortText.LabelFont().pixelSize());
}

// A line too narrow is cut inside the names put into it, so that the words around them
// stay; without names, or when the words alone do not fit, it is cut at its end.
TEST(ColorLabel, ElideCutsTheNamesFirst)
{
    const QString head = QStringLiteral("Lost ");
    const QString names = QStringLiteral("a.dat, b.dat, c.dat, d.dat, e.dat, f.dat, g.dat");
    const QString tail = QStringLiteral(" for good.");
    const QString text = head + names + tail;
    const QChar ellipsis(0x2026);
    struct Case {
        const char *what;
        qsizetype namesFrom, namesLength;
        int width; // how much narrower than the text the line is
        bool wordsStay;
    };
    // The widths are measured with a default label's paint font, so they match what the labels
    // below draw with.
    const QFontMetrics metrics(CColorLabel().PaintFont());
    const int whole = metrics.horizontalAdvance(text);
    // This is the narrowest line that still holds both words around an ellipsis standing in for
    // all the names.
    const int words = metrics.horizontalAdvance(head + ellipsis + tail);
    // Halfway between the whole text and the words alone is too narrow for everything but leaves
    // room for some names. Four pixels less than the words leaves no room even for them. A names
    // span running past the end of the text is expected to give up on the names and cut at the
    // end.
    for (const Case c : {Case{"names", head.size(), names.size(), (whole + words) / 2, true},
                         Case{"no names", 0, 0, (whole + words) / 2, false},
                         Case{"no room for the words", head.size(), names.size(), words - 4, false},
                         Case{"names past the end", head.size(), text.size(), whole / 2, false}}) {
        SCOPED_TRACE(c.what);
        CColorLabel label;
        label.resize(c.width, 20);
        label.SetElideToWidth(true);
        label.ShowText(text, c.namesFrom, c.namesLength);
        const QString shown = label.ShownText();
        EXPECT_LE(metrics.horizontalAdvance(shown), c.width) << shown.toStdString();
        // Whatever is cut, the full text stays available as the tool tip and the accessible name.
        EXPECT_EQ(label.toolTip(), text);
        EXPECT_EQ(label.accessibleName(), text);
        if (c.wordsStay) {
            EXPECT_TRUE(shown.startsWith(head + QStringLiteral("a.dat"))) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(QStringLiteral(".dat, ") + ellipsis + tail))
                << shown.toStdString();
        } else {
            EXPECT_TRUE(shown.endsWith(ellipsis)) << shown.toStdString();
            // chopped(1) drops the ellipsis; what is left must be the text's own beginning.
            EXPECT_TRUE(text.startsWith(shown.chopped(1))) << shown.toStdString();
        }
    }
    // Names belong to the text they came with.
    CColorLabel label;
    label.resize((whole + words) / 2, 20);
    label.SetElideToWidth(true);
    label.ShowText(text, head.size(), names.size());
    // setText replaces the text, and the names span given with the old text is not applied to it,
    // so the line is cut at its end.
    label.setText(text + QStringLiteral("!"));
    EXPECT_TRUE(label.ShownText().endsWith(ellipsis)) << label.ShownText().toStdString();
}

TEST(TransparentButton, ShowsThePageBehindItsText)
{
    Backdropped page;
    auto *check =
        new CTransparentButton(QStringLiteral("Check"), CTransparentButton::CheckBox, &page);
    check->setGeometry(10, 10, 180, 25);
    auto *radio =
        new CTransparentButton(QStringLiteral("Radio"), CTransparentButton::RadioButton, &page);
    radio->setGeometry(10, 45, 180, 25);
    const QImage image = Render(page);
    // Right of the short texts nothing but the backdrop is drawn.
    EXPECT_EQ(CountColour(image, QRect(150, 12, 35, 20), Backdrop), 35 * 20);
    EXPECT_EQ(CountColour(image, QRect(150, 47, 35, 20), Backdrop), 35 * 20);
    // Only the indicators and the letters cover it; most of the text area is backdrop.
    EXPECT_GT(CountColour(image, QRect(40, 10, 100, 60), Backdrop), 100 * 60 * 7 / 10);
}

TEST(TransparentButton, RadioButtonsOfOnePageAreExclusive)
{
    Backdropped page;
    auto *first =
        new CTransparentButton(QStringLiteral("A"), CTransparentButton::RadioButton, &page);
    auto *second =
        new CTransparentButton(QStringLiteral("B"), CTransparentButton::RadioButton, &page);
    first->setGeometry(0, 0, 80, 20);
    second->setGeometry(0, 30, 80, 20);
    first->setChecked(true);
    // Clicking the second radio button clears the first, with no group set up by the test.
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_FALSE(first->isChecked());
    EXPECT_TRUE(second->isChecked());
    // A second click on the checked radio button does not uncheck it.
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_TRUE(second->isChecked());
}

QPixmap Quadrants()
{
    // Four 20 x 20 quadrants in distinct colours, so a single pixel tells which part of the
    // picture was drawn at that spot.
    QPixmap picture(40, 40);
    QPainter p(&picture);
    p.fillRect(0, 0, 20, 20, Qt::red);
    p.fillRect(20, 0, 20, 20, Qt::green);
    p.fillRect(0, 20, 20, 20, Qt::blue);
    p.fillRect(20, 20, 20, 20, Qt::yellow);
    return picture;
}

TEST(HoverButton, DrawsThePictureUnscaledFromTheTopLeftInEveryState)
{
    Backdropped page;
    auto *button = new CHoverButton2(&page);
    button->setGeometry(10, 10, 30, 30);
    button->SetDrawSize(30, 30);
    button->SetPicture(Quadrants().toImage());
    const QImage normal = Render(*button);
    // Unscaled: 30 x 30 of the 40 x 40 picture, so the bottom-right quadrant is 10 x 10.
    EXPECT_EQ(normal.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(normal.pixelColor(25, 5), QColor(Qt::green));
    EXPECT_EQ(normal.pixelColor(5, 25), QColor(Qt::blue));
    EXPECT_EQ(normal.pixelColor(25, 25), QColor(Qt::yellow));
    // Only the 10 x 10 corner of the yellow quadrant fits into the 30 x 30 area, giving exactly
    // 100 yellow pixels; a scaled picture would give a different count.
    EXPECT_EQ(CountColour(normal, normal.rect(), QColor(Qt::yellow)), 100);
    button->setDown(true);
    // Pressed and disabled render the same image as the normal state.
    EXPECT_EQ(Render(*button), normal);
    button->setDown(false);
    button->setEnabled(false);
    EXPECT_EQ(Render(*button), normal);
}

TEST(HoverButton, DrawsNoMoreThanTheStoredArea)
{
    // An area without width or height, before its owner has set one or after it set
    // nothing, shows nothing of the picture.
    const struct {
        int width, height;
        QColor topLeft;
    } cases[] = {{20, 20, Qt::red}, {0, 0, Backdrop},   {0, 20, Backdrop},
                 {20, 0, Backdrop}, {-5, 20, Backdrop}, {20, -5, Backdrop}};
    for (const auto &c : cases) {
        Backdropped page;
        auto *button = new CHoverButton2(&page);
        button->setGeometry(0, 0, 40, 40);
        button->SetDrawSize(c.width, c.height);
        button->SetPicture(Quadrants().toImage());
        const QImage image = Render(page);
        EXPECT_EQ(image.pixelColor(5, 5), c.topLeft) << c.width << " x " << c.height;
        EXPECT_EQ(image.pixelColor(25, 5), Backdrop) << c.width << " x " << c.height;
        EXPECT_EQ(image.pixelColor(25, 25), Backdrop) << c.width << " x " << c.height;
    }
}

TEST(HoverButton, ShowsTheHandCursorOverItselfOnly)
{
    Backdropped page;
    auto *button = new CHoverButton2(&page);
    button->setGeometry(0, 0, 40, 40);
    page.show();
    // The hand cursor is set on the button alone; the page keeps the arrow.
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(page.cursor().shape(), Qt::ArrowCursor);
}

TEST(SegmentLabel, FortyPixelLabelHasTwoPixelSegmentsTwelveLong)
{
    EXPECT_EQ(CSegmentLabel::Thickness(40), 2);
    EXPECT_EQ(CSegmentLabel::Length(40), 12);
    // Thickness never drops below 1, and Length(3) is also expected to be 1.
    EXPECT_EQ(CSegmentLabel::Thickness(10), 1); // at least 1
    EXPECT_EQ(CSegmentLabel::Length(3), 1);
    // 12:34 is centred as five characters of 3 * 2 + 12 = 18 pixels.
    EXPECT_EQ(CSegmentLabel::StartX(5, 200, 40), (200 - 90) / 2);
}

TEST(SegmentLabel, LinesFollowTheSegmentTable)
{
    // "8" lights all seven segments, at the offsets of the table (t = 2, s = 12).
    const auto lines = CSegmentLabel::SegmentLines(QStringLiteral("8"), 18, 40);
    // One character is 3t + s = 18 pixels wide, the same as the label, so centring leaves x at 0;
    // lines start 1 pixel down.
    const int x = 0, y = 1, t = 2, s = 12;
    const std::vector<QLine> expected = {
        {x + 2 * t, y + t, x + s, y + t},
        {x + t + s, y + 2 * t, x + t + s, y + 2 * t + s},
        {x + t + s, y + 4 * t + s, x + t + s, y + 4 * t + 2 * s},
        {x + 2 * t, y + 5 * t + 2 * s, x + s, y + 5 * t + 2 * s},
        {x + t, y + 4 * t + s, x + t, y + 4 * t + 2 * s},
        {x + t, y + 2 * t, x + t, y + 2 * t + s},
        {x + 2 * t, y + 3 * t + s, x + s, y + 3 * t + s},
    };
    EXPECT_EQ(lines, expected);

    struct Code {
        char c;
        int code;
    };
    const Code codes[] = {{'0', 0xFC}, {'1', 0x60}, {'2', 0xDA}, {'3', 0xF2}, {'4', 0x66},
                          {'5', 0xB6}, {'6', 0xBE}, {'7', 0xE0}, {'8', 0xFE}, {'9', 0xF6},
                          {'-', 0x02}, {'A', 0},    {' ', 0}};
    for (const Code &c : codes) {
        EXPECT_EQ(CSegmentLabel::SegmentCode(QLatin1Char(c.c)), c.code) << c.c;
        int bits = 0;
        // b &= b - 1 clears the lowest set bit on each pass, so the loop counts set bits: 0b1010
        // becomes 0b1000, then 0, which is two passes.
        for (int b = c.code; b; b &= b - 1)
            ++bits;
        // Each set bit of a code yields exactly one line, so a character with code 0, such as 'A'
        // or ' ', draws no line.
        EXPECT_EQ(int(CSegmentLabel::SegmentLines(QString(QLatin1Char(c.c)), 18, 40).size()), bits)
            << c.c;
    }
}

TEST(SegmentLabel, ColonAdvancesLessAndDrawsTwoDots)
{
    // 12:34 in a 200 x 40 label: x starts at 55; "1" and "2" take 18 each, the colon 14.
    const auto lines = CSegmentLabel::SegmentLines(QStringLiteral("12:34"), 200, 40);
    const int t = 2, s = 12;
    // colonX = 55 + 18 + 18 = 91. Both dots are 2-pixel vertical lines at x = 91 + 2t = 95, one
    // from y 13 to 15 and one from y 27 to 29.
    const int colonX = 55 + 2 * 18;
    const QLine dot1(colonX + 2 * t, 1 + s, colonX + 2 * t, 1 + s + 2);
    const QLine dot2(colonX + 2 * t, 1 + t + 2 * s, colonX + 2 * t, 1 + t + 2 * s + 2);
    EXPECT_NE(std::find(lines.begin(), lines.end(), dot1), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), dot2), lines.end());
    // "3" begins after the colon's t + s.
    const int threeX = colonX + t + s;
    const QLine threeTop(threeX + 2 * t, 1 + t, threeX + s, 1 + t);
    EXPECT_NE(std::find(lines.begin(), lines.end(), threeTop), lines.end());
}

TEST(SegmentLabel, PaintsCentredSegmentsOnItsBackground)
{
    CSegmentLabel label;
    label.resize(200, 40);
    label.SetText(QStringLiteral("12:34"));
    const QImage image = Render(label);
    // The upper right segment of "1" is a vertical line at x = 55 + t + s = 69.
    EXPECT_EQ(image.pixelColor(69, 10), QColor(0, 255, 0));
    // (62, 10) lies inside the "1"'s character cell but on no segment, so it shows the black
    // background.
    EXPECT_EQ(image.pixelColor(62, 10), QColor(0, 0, 0));
    // Nothing is lit left of the text or right of it.
    EXPECT_EQ(CountColour(image, QRect(0, 0, 50, 40), QColor(0, 255, 0)), 0);
    // The text runs from 55 to 55 + 18 + 18 + 14 + 18 + 18 = 141, so both side strips stay unlit.
    // No white anywhere means the background covers the whole label.
    EXPECT_EQ(CountColour(image, QRect(150, 0, 50, 40), QColor(0, 255, 0)), 0);
    EXPECT_EQ(CountColour(image, image.rect(), Qt::white), 0);
}

TEST(SegmentLabel, UnknownCharactersLeaveAGap)
{
    // "1A2": the A takes its place and draws nothing.
    CSegmentLabel label;
    // Three 18-pixel characters fill 54 pixels exactly, so the text starts at 0 and the 'A'
    // occupies x 18 to 35.
    label.resize(54, 40);
    label.SetText(QStringLiteral("1A2"));
    const QImage image = Render(label);
    EXPECT_EQ(CountColour(image, QRect(19, 0, 17, 40), QColor(0, 255, 0)), 0);
    EXPECT_GT(CountColour(image, QRect(0, 0, 18, 40), QColor(0, 255, 0)), 0);
    EXPECT_GT(CountColour(image, QRect(36, 0, 18, 40), QColor(0, 255, 0)), 0);
}

TEST(SegmentLabel, TextWiderThanTheLabelStartsAtItsLeftEdge)
{
    // Ten characters need 180 pixels; instead of a negative start, (100 - 180) / 2 = -40, the text
    // is clamped to 0.
    EXPECT_EQ(CSegmentLabel::StartX(10, 100, 40), 0);
    CSegmentLabel label;
    label.resize(100, 40);
    label.SetText(QStringLiteral("8888888888"));
    const QImage image = Render(label);
    // The first 8's left segments are at x = t = 2.
    EXPECT_EQ(image.pixelColor(2, 10), QColor(0, 255, 0));
}

TEST(SegmentLabel, ColoursFollowTheSetters)
{
    CSegmentLabel label;
    label.resize(60, 40);
    label.SetText(QStringLiteral("8"));
    label.SetBackgroundColor(QColor(10, 20, 30));
    label.SetSegmentColor(QColor(200, 100, 0));
    const QImage image = Render(label);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(10, 20, 30));
    EXPECT_GT(CountColour(image, image.rect(), QColor(200, 100, 0)), 50);
    label.SetBackgroundColor(QColor());
    // An invalid colour is not stored as such; the label falls back to the palette's Button
    // colour.
    EXPECT_EQ(label.BackgroundColor(), label.palette().color(QPalette::Button));
}

} // namespace
