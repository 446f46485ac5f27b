#pragma once

#include <QProxyStyle>

// The desktop's style with two things of the program's own:
// - Fusion's group box frame drawn directly. Fusion draws that frame from a picture file,
//   and the first picture file read makes Qt look through every image-format plugin and
//   load three of them with their libraries: several milliseconds and a few hundred KiB
//   before the first window is on the screen, for a rounded line. Other styles keep theirs.
// - The signs of the message boxes, drawn at the screen's size in any style: the desktop
//   may have them as small pictures only, blurred on a scaled screen. They are shown at
//   the size those pictures had, 32 units.
class ProgramStyle : public QProxyStyle
{
public:
    // Wraps the style the application would use.
    ProgramStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    bool m_fusion;
};
