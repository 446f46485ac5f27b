#pragma once

#include <QProxyStyle>

// The desktop's style with its group box frame drawn directly. Fusion draws that frame
// from a picture file, and the first picture file read makes Qt look through every
// image-format plugin and load three of them with their libraries: several
// milliseconds and a few hundred KiB before the first window is on the screen, for a
// rounded line. Other styles pass through unchanged.
class ProgramStyle : public QProxyStyle
{
public:
    // Wraps the style the application would use.
    ProgramStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    bool m_fusion;
};
