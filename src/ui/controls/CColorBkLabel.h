#pragma once

#include "ui/controls/CColorLabel.h"

// A coloured label that always draws its text on an opaque background, the button-face
// colour until another is set.
class CColorBkLabel : public CColorLabel
{
    Q_OBJECT
public:
    explicit CColorBkLabel(QWidget *parent = nullptr);
    explicit CColorBkLabel(const QString &text, QWidget *parent = nullptr);

    void SetBackgroundColor(const QColor &color, bool redraw = false);

protected:
    bool Opaque() const override { return true; }
};
