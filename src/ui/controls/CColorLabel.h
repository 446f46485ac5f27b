#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

// A label that draws its text in its own font and colour straight onto whatever lies
// behind it (the page picture). Alignment comes from the label's alignment; without word
// wrap the text is one line centred vertically, with word wrap it is wrapped at word
// boundaries from the top.
class CColorLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CColorLabel(QWidget *parent = nullptr);
    explicit CColorLabel(const QString &text, QWidget *parent = nullptr);

    void SetBold(bool bold, bool redraw = false);
    // A face of at most 31 characters (empty keeps the current face) and a size in
    // points, converted with the display's vertical resolution.
    void SetFontFace(const QString &face, int points, bool redraw = false);
    void SetFontFrom(const QFont &font, bool redraw = false);
    void SetLabelColor(const QColor &color, bool redraw = false);
    void SetTextOffset(int x, int y, bool redraw = false);

    // A one-line text wider than the label is drawn in a smaller font until it fits,
    // instead of being cut at both ends (long translations in a narrow label).
    void SetFitToWidth(bool fit) { m_fitToWidth = fit; }
    bool FitToWidth() const { return m_fitToWidth; }
    // The font a paint uses for the current text and size.
    QFont PaintFont() const;
    // A one-line text wider than the label is cut where "…" shows it: inside the names
    // given with ShowText, else at its end. The whole text is then its tooltip, and
    // always its accessible name (texts set with ShowText).
    void SetElideToWidth(bool elide);
    // The text a paint draws: the text, or with ElideToWidth its cut form.
    QString ShownText() const;

    // Sets the text the way owners do over a picture: hide, set, show again. The names
    // put into the text, if any, are the namesLength characters from namesFrom.
    void ShowText(const QString &text, qsizetype namesFrom = 0, qsizetype namesLength = 0);

    bool Bold() const { return m_bold; }
    QColor LabelColor() const { return m_textColor; }
    QColor BackgroundColor() const { return m_backgroundColor; }
    const QFont &LabelFont() const { return m_font; }
    // The text rectangle and drawing flags a paint uses.
    QRect TextRect() const;
    int TextFlags() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void Redraw(bool redraw);
    // A background colour of 0 (black) means none: the text is drawn transparently.
    virtual bool Opaque() const { return m_backgroundColor != QColor(0, 0, 0); }

    QColor m_textColor;
    QFont m_font;
    QColor m_backgroundColor{0, 0, 0};
    bool m_bold = false;
    bool m_fitToWidth = false;
    bool m_elideToWidth = false;
    // The names inside the text they were given with.
    QString m_namesIn;
    qsizetype m_namesFrom = 0;
    qsizetype m_namesLength = 0;
    int m_offsetX = 0;
    int m_offsetY = 0;

private:
    // The whole text is its tooltip while only part of it is drawn.
    void RenewElidedText();
};
