#pragma once

#include <QIconEngine>
#include <QImage>

// The signs of the message boxes (information, question, warning, error), drawn at
// whatever size a screen asks for: sharp on a scaled screen, where the desktop's own
// pictures may exist in one small size only.
class MessageIconEngine final : public QIconEngine
{
public:
    enum class Sign {
        Information, // a blue disc with an "i"
        Question,    // a blue disc with a question mark
        Warning,     // an amber triangle with an exclamation mark
        Error,       // a red disc with a cross
    };

    explicit MessageIconEngine(Sign sign);

    // The sign drawn into a clear square of `size` pixels.
    static QImage Draw(Sign sign, int size);

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QString key() const override;
    QIconEngine *clone() const override;

private:
    Sign m_sign;
};
