#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QString>

#include <vector>

// A framed plot with a left and a right value axis, axis labels and unit texts, on
// which the owner draws a line or bar curve segment by segment. The chart keeps no
// points: the grid and the curve live in two off-screen layers that are combined on
// paint (the curve ORed over the grid). Every setter redraws the grid and clears the
// curve, so the owner adds the segments after the last setter. When the chart is
// resized, both layers are made again at the new size and LayersRemade() asks the
// owner to draw its curve again.
class CCurveChart : public QFrame
{
    Q_OBJECT
public:
    // One label under the X axis: its value, its text and the x of its centre.
    struct XLabel {
        int value;
        QString text;
        int x;
    };

    explicit CCurveChart(QWidget *parent = nullptr);
    ~CCurveChart() override;

    // Places the chart over a rectangle of the parent, shows it and draws the grid.
    bool Create(const QRect &rect, QWidget *parent);

    void SetYRanges(double leftLower, double leftUpper, double rightLower, double rightUpper,
                    int decimals);
    // X label mode 1 gives weekday names, any other mode numbers.
    void SetXRange(double lower, double upper, int labelMode);
    void SetXUnits(const QString &text);
    void SetYUnits(const QString &left, const QString &right);
    void SetGridColor(const QColor &color);
    void SetBackgroundColor(const QColor &color);
    // With redraw false the curve drawn so far stays; later segments use the new colour.
    void SetLineColor(const QColor &color, bool redraw);
    // Draws one line in data units into the curve layer; not clipped to the plot frame.
    void AddSegment(double x1, double y1, double x2, double y2);

    // Where the X labels go for a range, label mode and plot edges.
    static std::vector<XLabel> XLabelPositions(double lower, double upper, int labelMode,
                                               int plotLeft, int plotRight);

    // Inspection for tests and the owner's layout.
    QRect PlotRect() const;
    QSize ClientSize() const { return {m_clientWidth, m_clientHeight}; }
    const QImage &GridLayer() const;
    const QImage &PlotLayer() const;
    // The picture a paint puts into the client area.
    QImage Composed() const;
    int XPixel(double x) const;
    int YPixel(double y) const;
    // Every text the grid shows and where it is drawn, in client pixels.
    struct DrawnText {
        QString text;
        QRect rect;
    };
    std::vector<DrawnText> DrawnTexts() const;

signals:
    void LayersRemade();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Placement;
    // The texts of the grid, placed as PaintGrid draws them.
    std::vector<Placement> Placements() const;
    void Layout();
    void MakeLayers();
    void RedrawGrid();
    void PaintGrid() const;
    void ClearPlotIfDirty() const;
    void UpdateXScale();
    void UpdateYScale();
    // A line between two points in the widget's units, into the curve layer.
    void DrawLine(int x0, int y0, int x1, int y1);
    void DrawPixelLine(int x0, int y0, int x1, int y1);
    int DevicePixel(int logical) const;

    QString m_xUnits = QStringLiteral("Samples");
    QString m_leftUnits = QStringLiteral("Y units");
    QString m_rightUnits = QStringLiteral("Y units");
    QColor m_background{0, 0, 0};
    QColor m_gridColor{0, 255, 255};
    QColor m_lineColor{255, 255, 255};
    QColor m_rightLabelColor{200, 100, 100};
    int m_decimals = 3;
    double m_leftLower = 0.0;
    double m_leftUpper = 100.0;
    double m_leftSpan = 100.0;
    double m_yScale = 0.0;
    double m_xLower = 0.0;
    double m_xUpper = 24.0;
    double m_xSpan = 24.0;
    double m_xScale = 0.0;
    int m_xLabelMode = 0;
    double m_rightLower = 0.0;
    double m_rightUpper = 100.0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_plotLeft = 20;
    int m_plotTop = 10;
    int m_plotRight = 0;
    int m_plotBottom = 0;
    int m_plotWidth = 0;
    int m_plotHeight = 0;
    QFont m_font;
    qreal m_ratio = 1.0; // screen pixels per unit of the widget
    QSize m_layerSize;   // the layers' size in the widget's units
    mutable QImage m_grid;
    mutable bool m_gridDirty = false;
    mutable QImage m_plot;
    // The curve layer is cleared when it is next drawn on or shown, not before: a chart
    // on a page not yet shown never touches its pixels.
    mutable bool m_plotDirty = false;
};
