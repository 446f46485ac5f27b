#include "ui/report/CCurveChart.h"

#include "app/Msg.h"
#include "ui/CatalogueText.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{

// Keeps data-unit arithmetic inside int range; far-off points still land far off.
int ToPixel(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), -1.0e6, 1.0e6));
}

// Digits before the decimal point of an axis limit, as the label room counts them.
int LimitDigits(double limit)
{
    if (limit == 0.0 || !std::isfinite(limit))
        return 0;
    const double digits = std::trunc(std::log10(std::fabs(limit)));
    return static_cast<int>(std::min(std::fabs(digits), 400.0));
}

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Baseline };

// The X units text begins this far right of the plot frame and ends at least this far
// from the chart's edge.
constexpr int XUnitsGap = 10;
constexpr int XUnitsMargin = 2;

// Where a text anchored at (x, y) is drawn.
QRect LabelRect(const QFontMetrics &metrics, int x, int y, const QString &text, HAlign h, VAlign v)
{
    const int width = metrics.horizontalAdvance(text);
    int left = x;
    if (h == HAlign::Centre)
        left = x - width / 2;
    else if (h == HAlign::Right)
        left = x - width;
    const int top = v == VAlign::Top ? y : y - metrics.ascent();
    return QRect(left, top, width, metrics.height());
}

// Where a text rotated to read upwards, centred on its baseline at (x, y), is drawn.
QRect UpwardLabelRect(const QFontMetrics &metrics, int x, int y, const QString &text)
{
    const int width = metrics.horizontalAdvance(text);
    return QRect(x - metrics.ascent(), y - width / 2, metrics.height(), width);
}

// Text drawn opaque on the background colour over the rectangle LabelRect gave it.
void DrawLabel(QPainter &painter, const QRect &rect, const QString &text, const QColor &color,
               const QColor &background)
{
    painter.fillRect(rect, background);
    painter.setPen(color);
    painter.drawText(rect.left(), rect.top() + painter.fontMetrics().ascent(), text);
}

// Text reading upwards over the rectangle UpwardLabelRect gave it.
void DrawUpwardLabel(QPainter &painter, const QRect &rect, const QString &text, const QColor &color,
                     const QColor &background)
{
    const QFontMetrics metrics = painter.fontMetrics();
    painter.save();
    painter.translate(rect.left() + metrics.ascent(), rect.top() + rect.height() / 2);
    painter.rotate(-90.0);
    painter.fillRect(QRect(-rect.height() / 2, -metrics.ascent(), rect.height(), rect.width()),
                     background);
    painter.setPen(color);
    painter.drawText(-rect.height() / 2, 0, text);
    painter.restore();
}

} // namespace

struct CCurveChart::Placement {
    DrawnText Drawn;
    QColor Color;
    bool Upward;
};

CCurveChart::CCurveChart(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_font = QFont(QStringLiteral("Arial"));
    m_font.setPixelSize(12);
    m_font.setWeight(QFont::Light);
    m_font.setStyleHint(QFont::SansSerif);
}

CCurveChart::~CCurveChart() = default;

bool CCurveChart::Create(const QRect &rect, QWidget *parent)
{
    if (!parent || rect.width() <= 0 || rect.height() <= 0)
        return false;
    setParent(parent);
    setGeometry(rect);
    Layout();
    MakeLayers();
    RedrawGrid();
    show();
    return true;
}

void CCurveChart::Layout()
{
    const QRect client = contentsRect();
    m_clientWidth = std::max(client.width(), 0);
    m_clientHeight = std::max(client.height(), 0);
    m_plotLeft = 20;
    m_plotTop = 10;
    m_plotRight = m_clientWidth - 10;
    m_plotBottom = m_clientHeight - 25;
    m_plotHeight = m_plotBottom - m_plotTop;
    m_plotWidth = m_plotRight - m_plotLeft;
    UpdateYScale();
}

void CCurveChart::MakeLayers()
{
    // The layers have the screen's pixels, so that labels and the curve stay sharp on a
    // scaled screen; everything is placed in the widget's own units.
    m_ratio = std::max(devicePixelRatioF(), 1.0);
    m_layerSize = QSize(std::max(m_clientWidth, 1), std::max(m_clientHeight, 1));
    const QSize pixels = (QSizeF(m_layerSize) * m_ratio).toSize();
    m_grid = QImage(pixels, QImage::Format_RGB32);
    m_plot = QImage(pixels, QImage::Format_RGB32);
    m_grid.setDevicePixelRatio(m_ratio);
    m_plot.setDevicePixelRatio(m_ratio);
}

void CCurveChart::UpdateYScale()
{
    // A zero span would divide by zero: the curve then lies on the lower edge.
    m_yScale = m_leftSpan != 0.0 ? m_plotHeight / m_leftSpan : 0.0;
}

void CCurveChart::UpdateXScale()
{
    m_xScale = m_xSpan != 0.0 ? m_plotWidth / m_xSpan : 0.0;
}

void CCurveChart::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (m_grid.isNull())
        return;
    const QSize client = contentsRect().size();
    if (client == m_layerSize && devicePixelRatioF() == m_ratio)
        return;
    Layout();
    MakeLayers();
    RedrawGrid();
    emit LayersRemade();
}

void CCurveChart::SetYRanges(double leftLower, double leftUpper, double rightLower,
                             double rightUpper, int decimals)
{
    m_leftLower = leftLower;
    m_leftUpper = leftUpper;
    m_rightLower = rightLower;
    m_rightUpper = rightUpper;
    m_decimals = std::clamp(decimals, 0, 12);
    m_leftSpan = leftUpper - leftLower;
    UpdateYScale();
    RedrawGrid();
}

void CCurveChart::SetXRange(double lower, double upper, int labelMode)
{
    m_xLower = lower;
    m_xUpper = upper;
    m_xLabelMode = labelMode;
    m_xSpan = upper - lower;
    RedrawGrid();
}

void CCurveChart::SetXUnits(const QString &text)
{
    m_xUnits = text;
    RedrawGrid();
}

void CCurveChart::SetYUnits(const QString &left, const QString &right)
{
    m_leftUnits = left;
    m_rightUnits = right;
    RedrawGrid();
}

void CCurveChart::SetGridColor(const QColor &color)
{
    m_gridColor = color;
    RedrawGrid();
}

void CCurveChart::SetBackgroundColor(const QColor &color)
{
    m_background = color;
    RedrawGrid();
}

void CCurveChart::SetLineColor(const QColor &color, bool redraw)
{
    // Without a redraw the grid keeps the old colour of the right units text.
    if (!redraw)
        PaintGrid();
    m_lineColor = color;
    if (redraw)
        RedrawGrid();
}

std::vector<CCurveChart::XLabel>
CCurveChart::XLabelPositions(double lower, double upper, int labelMode, int plotLeft, int plotRight)
{
    std::vector<XLabel> labels;
    const double span = upper - lower;
    auto at = [&](double t) {
        if (span == 0.0)
            return plotLeft;
        return ToPixel((t - lower) * (plotRight - plotLeft) / span + plotLeft);
    };
    if (labelMode == 1) {
        for (int t = 0; t <= 6; ++t)
            labels.push_back({t, CatalogueText(Msg::Sunday + t), at(t)});
        return labels;
    }
    if (!std::isfinite(lower) || !std::isfinite(upper))
        return labels;
    const double lo = std::clamp(lower, -1.0e9, 1.0e9);
    const double hi = std::clamp(upper, -1.0e9, 1.0e9);
    const long long step = std::max(1LL, static_cast<long long>((hi - lo) * 0.1));
    for (long long t = static_cast<long long>(lo); t <= static_cast<long long>(hi); t += step)
        labels.push_back({static_cast<int>(t), QString::number(t), at(static_cast<double>(t))});
    return labels;
}

void CCurveChart::RedrawGrid()
{
    if (m_grid.isNull())
        return;
    // Room for the left labels and the right labels, from the digits of the left limits.
    const int digits = std::max(LimitDigits(m_leftLower), LimitDigits(m_leftUpper));
    const int k = digits + m_decimals + 4;
    m_plotLeft = 6 * k;
    // The right room also takes the X units text whole, as longer words of some
    // languages need.
    const int unitsRoom =
        XUnitsGap + QFontMetrics(m_font).horizontalAdvance(m_xUnits) + XUnitsMargin;
    m_plotRight = m_clientWidth - std::max(8 * k, unitsRoom);
    m_plotWidth = m_plotRight - m_plotLeft;
    // The curve spans the plot as it is now, whichever setter changed its width.
    UpdateXScale();
    // The grid picture itself is painted once before it is next shown, however many
    // settings change before that.
    m_gridDirty = true;
    // A fresh grid means an empty curve layer.
    m_plotDirty = true;
    update();
}

void CCurveChart::PaintGrid() const
{
    if (!m_gridDirty || m_grid.isNull())
        return;
    m_gridDirty = false;
    m_grid.fill(m_background);
    const QRgb grid = m_gridColor.rgb();
    // The frame fills whole units: the top and left edges lie on the plot's first units,
    // the bottom and right edges on the units just outside it. A pen would centre the
    // edges on the units' corners, half a unit off on a scaled screen.
    const auto fillUnits = [&](int left, int top, int right, int bottom) {
        const int x1 = std::min(DevicePixel(right + 1), m_grid.width());
        const int y1 = std::min(DevicePixel(bottom + 1), m_grid.height());
        for (int y = std::max(DevicePixel(top), 0); y < y1; ++y) {
            auto *line = reinterpret_cast<QRgb *>(m_grid.scanLine(y));
            for (int x = std::max(DevicePixel(left), 0); x < x1; ++x)
                line[x] = grid;
        }
    };
    fillUnits(m_plotLeft, m_plotTop, m_plotRight + 1, m_plotTop);
    fillUnits(m_plotLeft, m_plotBottom + 1, m_plotRight + 1, m_plotBottom + 1);
    fillUnits(m_plotLeft, m_plotTop, m_plotLeft, m_plotBottom + 1);
    fillUnits(m_plotRight + 1, m_plotTop, m_plotRight + 1, m_plotBottom + 1);
    {
        QPainter painter(&m_grid);

        const int mid = (m_plotBottom + m_plotTop) / 2;
        const int q = m_plotHeight / 4;
        const int dot = std::max(1, qRound(m_ratio));
        for (int x = m_plotLeft; x < m_plotRight; x += 4) {
            for (int y : {mid - q, mid, mid + q}) {
                for (int dx = 0; dx < dot; ++dx) {
                    for (int dy = 0; dy < dot; ++dy) {
                        const int px = DevicePixel(x) + dx;
                        const int py = DevicePixel(y) + dy;
                        if (m_grid.valid(px, py))
                            m_grid.setPixel(px, py, grid);
                    }
                }
            }
        }

        painter.setFont(m_font);
        for (const Placement &p : Placements()) {
            if (p.Upward)
                DrawUpwardLabel(painter, p.Drawn.rect, p.Drawn.text, p.Color, m_background);
            else
                DrawLabel(painter, p.Drawn.rect, p.Drawn.text, p.Color, m_background);
        }
    }
}

std::vector<CCurveChart::Placement> CCurveChart::Placements() const
{
    const QFontMetrics metrics(m_font);
    std::vector<Placement> texts;
    auto put = [&](int x, int y, const QString &text, HAlign h, VAlign v, const QColor &color) {
        texts.push_back({{text, LabelRect(metrics, x, y, text, h, v)}, color, false});
    };
    auto putUpward = [&](int x, int y, const QString &text, const QColor &color) {
        texts.push_back({{text, UpwardLabelRect(metrics, x, y, text)}, color, true});
    };
    put(m_plotLeft - 4, m_plotTop, QString::number(m_leftUpper, 'f', m_decimals), HAlign::Right,
        VAlign::Top, m_gridColor);
    put(m_plotLeft - 4, m_plotBottom, QString::number(m_leftLower, 'f', m_decimals), HAlign::Right,
        VAlign::Baseline, m_gridColor);
    for (const XLabel &label :
         XLabelPositions(m_xLower, m_xUpper, m_xLabelMode, m_plotLeft, m_plotRight))
        put(label.x, m_plotBottom + 4, label.text, HAlign::Centre, VAlign::Top, m_gridColor);
    put(m_plotRight + XUnitsGap, m_plotBottom + 4, m_xUnits, HAlign::Left, VAlign::Top,
        m_gridColor);
    put(m_plotRight + 4, m_plotTop, QString::number(m_rightUpper, 'f', 1), HAlign::Left,
        VAlign::Top, m_rightLabelColor);
    put(m_plotRight + 4, m_plotBottom, QString::number(m_rightLower, 'f', 1), HAlign::Left,
        VAlign::Baseline, m_rightLabelColor);
    const int middle = (m_plotBottom + m_plotTop) / 2;
    putUpward(m_plotLeft / 2, middle, m_leftUnits, m_gridColor);
    putUpward((m_plotRight + m_clientWidth) / 2, middle, m_rightUnits, m_lineColor);
    return texts;
}

std::vector<CCurveChart::DrawnText> CCurveChart::DrawnTexts() const
{
    std::vector<DrawnText> texts;
    for (const Placement &p : Placements())
        texts.push_back(p.Drawn);
    return texts;
}

int CCurveChart::XPixel(double x) const
{
    return ToPixel((x - m_xLower) * m_xScale) + m_plotLeft;
}

int CCurveChart::YPixel(double y) const
{
    return m_plotBottom - ToPixel((y - m_leftLower) * m_yScale);
}

void CCurveChart::ClearPlotIfDirty() const
{
    if (!m_plotDirty || m_plot.isNull())
        return;
    m_plotDirty = false;
    m_plot.fill(m_background);
}

const QImage &CCurveChart::PlotLayer() const
{
    ClearPlotIfDirty();
    return m_plot;
}

void CCurveChart::AddSegment(double x1, double y1, double x2, double y2)
{
    if (m_plot.isNull())
        return;
    ClearPlotIfDirty();
    DrawLine(XPixel(x1), YPixel(y1), XPixel(x2), YPixel(y2));
}

int CCurveChart::DevicePixel(int logical) const
{
    return qRound(logical * m_ratio);
}

void CCurveChart::DrawLine(int x0, int y0, int x1, int y1)
{
    // On a scaled screen the line is as many pixels wide as a unit of the widget.
    const int thickness = std::max(1, qRound(m_ratio));
    for (int ox = 0; ox < thickness; ++ox) {
        for (int oy = 0; oy < thickness; ++oy)
            DrawPixelLine(DevicePixel(x0) + ox, DevicePixel(y0) + oy, DevicePixel(x1) + ox,
                          DevicePixel(y1) + oy);
    }
}

// Bresenham from (x0, y0) towards (x1, y1) in the layer's pixels; the end pixel itself
// is not set, so joined segments never set their shared point twice. Pixels outside the
// layer are skipped.
void CCurveChart::DrawPixelLine(int x0, int y0, int x1, int y1)
{
    const QRgb color = m_lineColor.rgb();
    const int width = m_plot.width();
    const int height = m_plot.height();
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0;
    int y = y0;
    while (x != x1 || y != y1) {
        if (x >= 0 && x < width && y >= 0 && y < height)
            reinterpret_cast<QRgb *>(m_plot.scanLine(y))[x] = color;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

QRect CCurveChart::PlotRect() const
{
    return QRect(QPoint(m_plotLeft, m_plotTop), QPoint(m_plotRight, m_plotBottom));
}

const QImage &CCurveChart::GridLayer() const
{
    PaintGrid();
    return m_grid;
}

QImage CCurveChart::Composed() const
{
    PaintGrid();
    ClearPlotIfDirty();
    if (m_grid.isNull())
        return {};
    QImage out = m_grid.copy();
    out.setDevicePixelRatio(m_grid.devicePixelRatio());
    const int height = std::min(out.height(), m_plot.height());
    const int width = std::min(out.width(), m_plot.width());
    for (int y = 0; y < height; ++y) {
        auto *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        const auto *src = reinterpret_cast<const QRgb *>(m_plot.constScanLine(y));
        for (int x = 0; x < width; ++x)
            dst[x] |= src[x];
    }
    return out;
}

void CCurveChart::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    PaintGrid();
    ClearPlotIfDirty();
    if (m_grid.isNull())
        return;
    // The curve's pixels are OR-ed onto the grid, as Composed() does, straight onto the
    // screen: no third picture is made for each paint.
    QPainter painter(this);
    const QPoint at = contentsRect().topLeft();
    painter.drawImage(at, m_grid);
    painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    painter.drawImage(at, m_plot);
}
