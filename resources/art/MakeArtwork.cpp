// Draws the program's pictures into ../bitmaps and ../icons. Run once after a change of
// the artwork and commit the results; the program itself never needs a font for them.
//
//   g++ -std=c++20 -fPIC MakeArtwork.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make-artwork
//   QT_QPA_PLATFORM=offscreen /tmp/make-artwork <resources folder>
//
// The build turns these PNGs into ready-to-draw pixels (PackPictures.cpp). The page
// backgrounds are not pictures: the program draws them at the page's size
// (src/ui/Backdrop.cpp).
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <cmath>

// Folder that Save writes into; main sets it to the bitmaps folder and later to the icons folder,
// so each Save goes to whichever was set last.
static QString g_out;
// Pixels per unit of the drawings: 2 for the pictures of scaled screens ("@2x").
static int g_scale = 1;

// QImage::save picks the file format from the name's suffix, so every name passed here must end in
// ".png".
static void Save(const QImage &image, const QString &name)
{
    image.save(g_out + QLatin1Char('/') + name);
}

// Allocates w and h times g_scale pixels but sets the device pixel ratio to g_scale, so painters
// keep drawing in w by h units. For example, Canvas(96, 96) at scale 2 is 192 by 192 pixels, and a
// point at (96, 96) lands on its far corner. The fill is needed because a fresh QImage holds no
// defined pixels.
static QImage Canvas(int w, int h)
{
    QImage image(w * g_scale, h * g_scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(g_scale);
    image.fill(Qt::transparent);
    return image;
}

// Each shape is laid out around the origin with the toes at negative y, and the transform places,
// turns (in degrees) and sizes it. save and restore give the caller back its transform, pen and
// brush.
static void FootPrint(QPainter &p, QPointF at, double scale, double angle, QColor colour)
{
    p.save();
    p.translate(at);
    p.rotate(angle);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(-9, -16, 18, 26)); // sole
    p.drawEllipse(QRectF(-7, 12, 14, 12));  // heel
    for (int i = 0; i < 5; ++i) {
        const double r = 3.2 - i * 0.35;
        // The five toes run from x -8 to 8.8, and their radius shrinks from 3.2 to 1.8. Their y is
        // -20 + |i - 1.5| * 1.6, giving -17.6, -19.2, -19.2, -17.6 and -16, so the two middle toes
        // sit highest.
        p.drawEllipse(QPointF(-8 + i * 4.2, -20 + std::abs(i - 1.5) * 1.6), r, r);
    }
    p.restore();
}

// Each character gets an equal cell of the box. The stroke is 14% of a cell's width and a
// segment's length is 55%. For example, "8426" in a box 100 wide gives cells of 25, a stroke of
// 3.5 and segments of 13.75.
static void Digit7(QPainter &p, QRectF box, const char *text, QColor on)
{
    // Seven-segment figures in the style of the device display.
    static const int codes[10] = {0xFC, 0x60, 0xDA, 0xF2, 0x66, 0xB6, 0xBE, 0xE0, 0xFE, 0xF6};
    // Every caller passes a non-empty text, which keeps cw finite.
    const int n = int(std::strlen(text));
    const double cw = box.width() / n;
    const double t = cw * 0.14, s = cw * 0.55;
    QPen pen(on, t, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        // The glyph is s + 2t wide and 2s + 2t tall, and these offsets centre it in its cell and
        // in the box's height.
        const double x = box.left() + i * cw + (cw - s - 2 * t) / 2,
                     y = box.top() + (box.height() - 2 * s - 2 * t) / 2;
        if (c == ':') {
            // With the round cap and a pen as wide as a stroke, each drawPoint becomes a round
            // dot.
            p.drawPoint(QPointF(x + s / 2 + t, y + s * 0.6));
            p.drawPoint(QPointF(x + s / 2 + t, y + s * 1.4 + t));
            continue;
        }
        // Any other character draws nothing but still uses up its cell, so the figures after it
        // keep their places.
        if (c < '0' || c > '9')
            continue;
        const int code = codes[c - '0'];
        // The six corners are top left and right, middle left and right, and bottom left and
        // right. Below, bits 0x80 to 0x02 draw in turn the top bar, upper right, lower right,
        // bottom, lower left, upper left and middle bar.
        const QPointF a(x + t, y), b(x + t + s, y), cc(x + t, y + s + t), d(x + t + s, y + s + t),
            e(x + t, y + 2 * s + 2 * t), f(x + t + s, y + 2 * s + 2 * t);
        if (code & 0x80)
            p.drawLine(a, b);
        if (code & 0x40)
            p.drawLine(b, d);
        if (code & 0x20)
            p.drawLine(d, f);
        if (code & 0x10)
            p.drawLine(e, f);
        if (code & 0x08)
            p.drawLine(cc, e);
        if (code & 0x04)
            p.drawLine(a, cc);
        if (code & 0x02)
            p.drawLine(cc, d);
    }
}

// The device: a rounded wrist unit with a strap and a display showing steps.
static void DrawDevice(QPainter &p, QRectF body, bool withStrap)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The strap is drawn first so that the shell covers its middle. The band is 62% of the body's
    // width and reaches 0.45 body heights beyond both the top and the bottom. The three faint dots
    // near its lower end are its holes.
    if (withStrap) {
        QLinearGradient strap(body.left(), 0, body.right(), 0);
        strap.setColorAt(0, QColor(38, 70, 110));
        strap.setColorAt(0.5, QColor(62, 104, 150));
        strap.setColorAt(1, QColor(38, 70, 110));
        const double sw = body.width() * 0.62;
        const QRectF band(body.center().x() - sw / 2, body.top() - body.height() * 0.45, sw,
                          body.height() * 1.9);
        p.setPen(Qt::NoPen);
        p.setBrush(strap);
        p.drawRoundedRect(band, sw * 0.25, sw * 0.25);
        p.setBrush(QColor(255, 255, 255, 40));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(band.center().x(), band.bottom() - sw * (0.25 + 0.22 * i)),
                          sw * 0.06, sw * 0.06);
    }
    QLinearGradient shell(body.topLeft(), body.bottomRight());
    shell.setColorAt(0, QColor(236, 242, 248));
    shell.setColorAt(1, QColor(170, 186, 204));
    // The outline is 2% of the body's width and the corner radius is 22%, so the device keeps its
    // shape at any size.
    p.setPen(QPen(QColor(70, 90, 115), body.width() * 0.02));
    p.setBrush(shell);
    p.drawRoundedRect(body, body.width() * 0.22, body.width() * 0.22);
    // The screen is inset 12% of the width at each side and 16% of the height at top and bottom.
    const QRectF screen = body.adjusted(body.width() * 0.12, body.height() * 0.16,
                                        -body.width() * 0.12, -body.height() * 0.16);
    QLinearGradient glass(screen.topLeft(), screen.bottomLeft());
    glass.setColorAt(0, QColor(22, 36, 44));
    glass.setColorAt(1, QColor(10, 18, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(glass);
    p.drawRoundedRect(screen, screen.width() * 0.1, screen.width() * 0.1);
    // The figures take the top of the screen; the lowest 30% is left for the bars.
    Digit7(p,
           screen.adjusted(screen.width() * 0.08, screen.height() * 0.12, -screen.width() * 0.08,
                           -screen.height() * 0.3),
           "8426", QColor(90, 230, 140));
    // a row of small step bars under the figures
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        // A bar's height is 5% to 17% of the screen's height, following |sin| with a fixed phase,
        // so every run draws the same bars. The twelve slots span 80% of the width from 10% in,
        // and each bar fills 70% of its slot.
        const double bh = screen.height() * (0.05 + 0.12 * std::abs(std::sin(i * 0.9 + 0.4)));
        const double bw = screen.width() * 0.8 / 12;
        p.setBrush(QColor(90, 230, 140, 200));
        p.drawRect(QRectF(screen.left() + screen.width() * 0.1 + i * bw + bw * 0.15,
                          screen.bottom() - screen.height() * 0.08 - bh, bw * 0.7, bh));
    }
    // the button on the side
    p.setBrush(QColor(70, 90, 115));
    // The button starts just inside the right edge, sticks out 4% of the width and covers the
    // middle 20% of the height.
    p.drawRoundedRect(QRectF(body.right() - body.width() * 0.01,
                             body.center().y() - body.height() * 0.1, body.width() * 0.05,
                             body.height() * 0.2),
                      3, 3);
}

static QImage PictureButton()
{
    // The button is 183 x 142 dialog units, 320 x 248 pixels with the dialog font; the
    // drawing keeps its 300 x 240 design centred in that.
    const int w = 320, h = 248;
    // The canvas is taken at the full button size, and the halo fills all of it before any shift.
    QImage image = Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient halo(w * 0.5, h * 0.48, w * 0.55);
    halo.setColorAt(0, QColor(255, 255, 255, 200));
    halo.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), halo);
    // This centres the 300 x 240 design: (320 - 300) / 2 = 10 and (248 - 240) / 2 = 4.
    p.translate(10, 4);
    const QColor print(60, 110, 160, 70);
    // The prints are drawn at alpha 70 of 255, two at the lower left and two at the upper right,
    // turned more steeply as they rise, so a trail passes behind the device.
    FootPrint(p, QPointF(40, 200), 0.9, -18, print);
    FootPrint(p, QPointF(70, 150), 0.9, -10, print);
    FootPrint(p, QPointF(238, 92), 0.9, 18, print);
    FootPrint(p, QPointF(262, 40), 0.9, 24, print);
    DrawDevice(p, QRectF(95, 62, 118, 104), true);
    return image;
}

// The disc is inset 6% on every side. The gradient's centre sits up and to the left of the middle,
// giving a highlight, and the rim is a darker shade of the outer colour.
static QImage RoundBadge(int size, QColor inner, QColor outer)
{
    QImage image = Canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient fill(size * 0.4, size * 0.35, size * 0.6);
    fill.setColorAt(0, inner);
    fill.setColorAt(1, outer);
    p.setPen(QPen(outer.darker(130), size * 0.03));
    p.setBrush(fill);
    p.drawEllipse(QRectF(size * 0.06, size * 0.06, size * 0.88, size * 0.88));
    return image;
}

static QImage QuestionPicture()
{
    // The mark's coordinates assume the badge's size of 96, whose centre line is x = 48.
    QImage image = RoundBadge(96, QColor(120, 180, 240), QColor(30, 90, 170));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // a question mark drawn as a path, no font needed
    QPainterPath mark;
    // Two cubic curves make the hook, running from (36, 36) over the top down to (48, 58). The dot
    // below it is drawn separately.
    mark.moveTo(36, 36);
    mark.cubicTo(36, 20, 62, 18, 62, 34);
    mark.cubicTo(62, 44, 48, 46, 48, 58);
    p.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mark);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(48, 72), 5.5, 5.5);
    return image;
}

static void Star(QPainter &p, QPointF c, double r, QColor colour)
{
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        // The ten points alternate between the outer radius and 0.45 of it and are 36 degrees
        // apart. Starting at -pi/2 puts the first tip straight up.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 ? r * 0.45 : r;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(QPen(colour.darker(140), 1.5));
    p.setBrush(colour);
    p.drawPath(star);
}

// Mission pictures: a trophy for the first goal, a medal for the second.
static QImage TrophyPicture()
{
    QImage image = Canvas(96, 96);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gold(20, 0, 76, 0);
    gold.setColorAt(0, QColor(200, 140, 20));
    gold.setColorAt(0.5, QColor(255, 215, 90));
    gold.setColorAt(1, QColor(190, 130, 20));
    p.setPen(QPen(QColor(150, 100, 10), 2));
    p.setBrush(Qt::NoBrush);
    // Qt takes arc angles in sixteenths of a degree. These two spans draw the left and right
    // half-circles as handles, and the cup drawn after them hides the handles' inner ends.
    p.drawArc(QRectF(10, 20, 22, 24), 90 * 16, 180 * 16);
    p.drawArc(QRectF(64, 20, 22, 24), -90 * 16, 180 * 16);
    QPainterPath cup;
    // The rim runs along y = 14, and the two curves meet at the bottom point (48, 58), where the
    // stem starts.
    cup.moveTo(22, 14);
    cup.lineTo(74, 14);
    cup.cubicTo(74, 46, 60, 56, 48, 58);
    cup.cubicTo(36, 56, 22, 46, 22, 14);
    p.setBrush(gold);
    p.drawPath(cup);
    // The stem, foot and dark base are stacked without gaps: 58 to 70, 70 to 80, and 80 to 88.
    p.drawRect(QRectF(44, 58, 8, 12));
    p.drawRoundedRect(QRectF(30, 70, 36, 10), 3, 3);
    p.setBrush(QColor(90, 60, 30));
    p.drawRoundedRect(QRectF(26, 80, 44, 8), 2, 2);
    Star(p, QPointF(48, 32), 10, QColor(255, 250, 220));
    return image;
}

static QImage MedalPicture()
{
    QImage image = Canvas(96, 96);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 60, 70));
    // The two ribbons cross, and the red one is drawn first so that the blue one lies over it.
    p.drawPolygon(QPolygonF({QPointF(28, 4), QPointF(44, 4), QPointF(56, 44), QPointF(40, 44)}));
    p.setBrush(QColor(40, 100, 180));
    p.drawPolygon(QPolygonF({QPointF(68, 4), QPointF(52, 4), QPointF(40, 44), QPointF(56, 44)}));
    // The gradient's centre sits up and to the left of the disc's centre at (48, 62), which lights
    // the disc from that side.
    QRadialGradient silver(42, 56, 30);
    silver.setColorAt(0, QColor(250, 250, 255));
    silver.setColorAt(1, QColor(150, 160, 180));
    p.setPen(QPen(QColor(100, 110, 130), 2));
    p.setBrush(silver);
    p.drawEllipse(QPointF(48, 62), 26, 26);
    Star(p, QPointF(48, 62), 14, QColor(70, 160, 230));
    return image;
}

static QImage FactoryPicture()
{
    const int w = 240, h = 180;
    QImage image = Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // a gear behind the device: the production line's set-up
    QPainterPath gear;
    const QPointF c(78, 90);
    // Twenty-four vertices 15 degrees apart alternate between radius 70 and 58, which makes twelve
    // flat-topped teeth.
    for (int i = 0; i < 24; ++i) {
        const double a = i * M_PI / 12;
        const double r = (i % 2) ? 58 : 70;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 24, 24);
    p.setPen(QPen(QColor(90, 100, 115), 2));
    p.setBrush(QColor(170, 180, 195));
    // The subtraction cuts the hole out of the path, so the canvas stays transparent there rather
    // than being painted over.
    p.drawPath(gear.subtracted(hole));
    DrawDevice(p, QRectF(112, 52, 96, 84), false);
    // a cable to the PC side
    p.setPen(QPen(QColor(60, 70, 90), 4, Qt::SolidLine, Qt::RoundCap));
    // The cable starts at the device's bottom edge (52 + 84 = 136), then turns right near the
    // canvas's bottom.
    p.drawLine(QPointF(160, 136), QPointF(160, 170));
    p.drawLine(QPointF(160, 170), QPointF(225, 170));
    return image;
}

// This is the only picture drawn with a font, so its look depends on which fonts are installed
// where the tool runs.
static QImage LanguagePicture(const QString &name, QColor accent, const QString &family)
{
    const int w = 102, h = 31;
    QImage image = Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0, QColor(250, 252, 255));
    fill.setColorAt(1, QColor(222, 232, 244));
    p.setPen(QPen(QColor(120, 140, 170), 1));
    p.setBrush(fill);
    // The half-pixel offset puts the 1-pixel border on pixel centres, so it stays sharp instead of
    // blurring over two rows.
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRoundedRect(QRectF(5, 7, 6, h - 14), 2, 2);
    QFont font(family);
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(20, 40, 80));
    // The name is centred in the area to the right of the accent bar, which ends at x = 11.
    p.drawText(QRectF(14, 0, w - 18, h), Qt::AlignCenter, name);
    return image;
}

// The program icon: the device's round display with a footprint, on a blue tile.
static QImage Icon(int size)
{
    // Everything is drawn on a 256-unit grid and scaled to the requested size, so Icon(16) draws
    // at 1/16 of those numbers.
    QImage image = Canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    QLinearGradient tile(0, 0, 0, 256);
    tile.setColorAt(0, QColor(0x3d, 0x8b, 0xd8));
    tile.setColorAt(1, QColor(0x1d, 0x4f, 0x91));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 52, 52);
    p.setBrush(QColor(0xf4, 0xf8, 0xfc));
    p.drawEllipse(QPointF(128, 128), 84, 84);
    p.setPen(QPen(QColor(0x2e, 0xc2, 0x7e), 14, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The arc starts at 12 o'clock; its negative span of 250 degrees runs clockwise around the
    // display, like a progress ring.
    p.drawArc(QRectF(62, 62, 132, 132), 90 * 16, -250 * 16);
    FootPrint(p, QPointF(128, 134), 2.2, 12, QColor(0x1d, 0x4f, 0x91));
    return image;
}

int main(int argc, char **argv)
{
    // Fonts and text drawing need a QGuiApplication; QT_QPA_PLATFORM=offscreen lets it start
    // without a display.
    QGuiApplication app(argc, argv);
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("..");
    g_out = root + QStringLiteral("/bitmaps");
    // The pictures shown at their own size come twice: for plain and for scaled screens.
    for (int scale : {1, 2}) {
        // g_scale is set before any Canvas call in this pass, so every picture of the pass gets
        // the same scale.
        g_scale = scale;
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        auto save = [&](const QImage &image, const char *id) {
            Save(image, QString::fromLatin1(id) + suffix + QStringLiteral(".png"));
        };
        save(PictureButton(), "165");
        save(QuestionPicture(), "212");
        save(TrophyPicture(), "178");
        save(MedalPicture(), "179");
        save(FactoryPicture(), "186");
        const QString latin = QStringLiteral("DejaVu Sans");
        const QString han = QStringLiteral("Droid Sans Fallback");
        save(LanguagePicture(QStringLiteral("English"), QColor(40, 90, 170), latin), "200");
        save(LanguagePicture(QString::fromUtf8("繁體中文"), QColor(200, 50, 50), han), "201");
        save(LanguagePicture(QString::fromUtf8("简体中文"), QColor(220, 120, 30), han), "202");
        save(LanguagePicture(QStringLiteral("Deutsch"), QColor(30, 30, 30), latin), "203");
        save(LanguagePicture(QString::fromUtf8("Français"), QColor(30, 80, 200), latin), "204");
        save(LanguagePicture(QString::fromUtf8("Español"), QColor(210, 160, 20), latin), "205");
    }
    // The icons have only one scale, and their pixel size is their name's size. Without this reset
    // Icon(16) would be left at g_scale 2 and come out 32 pixels.
    g_scale = 1;
    g_out = root + QStringLiteral("/icons");
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        Save(Icon(size), QStringLiteral("stridon2-%1.png").arg(size));
    return 0;
}
