#pragma once

#include <QAbstractButton>
#include <QImage>

// The main window's picture button: draws its picture unscaled from the picture's
// top-left corner, the same in every state, and shows the hand cursor while the mouse
// is over it.
class CHoverButton2 : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CHoverButton2(QWidget *parent = nullptr);

    // Loads picture resource id.
    bool LoadPicture(int id);
    void SetPicture(const QImage &picture);
    // The area to draw, set by the owner (usually the button's own size).
    void SetDrawSize(int width, int height);

    const QImage &Picture() const { return m_picture; }
    QSize DrawSize() const { return QSize(m_width, m_height); }
    QSize sizeHint() const override { return QSize(m_width, m_height); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Drawn straight from the pixels the program carries, never copied.
    QImage m_picture;
    int m_width = 0;
    int m_height = 0;
};
