/*
 * Draws a progress bar that may be driven from worker threads. Each setter checks whether it runs
 * on the widget's thread and, if not, posts itself again as a queued call, so widget state is
 * changed only on that thread. The position alone is an atomic: SetPos swaps it at once, which
 * lets it return the previous value to any caller, and then ApplyPosition runs on the widget's
 * thread. Painting splits the width into a filled part and the rest, and draws the text twice,
 * each time clipped to one part in a contrasting colour.
 */
#include "ui/controls/CPercentBar.h"

#include "ui/controls/AccessibleControls.h"

#include <QAccessible>

#include <QPainter>
#include <QPixmap>
#include <QThread>
#include <algorithm>
#include <climits>
#include <cmath>

CPercentBar::CPercentBar(QWidget *parent) : QWidget(parent)
{
    // Text over the unfilled part uses the bar colour, and text over the bar uses the background
    // colour, so the text always contrasts with what lies under it.
    const QPalette colours = palette();
    m_barColor = colours.color(QPalette::Highlight);
    m_restColor = colours.color(QPalette::Base);
    m_textOverRest = colours.color(QPalette::Highlight);
    m_textOverBar = colours.color(QPalette::Base);
    setAttribute(Qt::WA_NoSystemBackground);
    InstallAccessibleControls();
    RenewAccessibleName();
}

bool CPercentBar::OnOtherThread() const
{
    return QThread::currentThread() != thread();
}

void CPercentBar::SetShowText(bool show)
{
    if (OnOtherThread()) {
        QMetaObject::invokeMethod(
            this, [this, show] { SetShowText(show); }, Qt::QueuedConnection);
        return;
    }
    // The comparison comes before the assignment, so a repaint is scheduled only when the setting
    // really changes.
    if (show != m_showText)
        update();
    m_showText = show;
    RenewAccessibleName();
}

int CPercentBar::SetPos(int position)
{
    // The swap happens on the caller's thread, so the returned value is right even when several
    // threads call. A queued ApplyPosition later reads whatever value is newest.
    const int previous = m_position.exchange(position);
    if (OnOtherThread())
        QMetaObject::invokeMethod(
            this, [this] { ApplyPosition(); }, Qt::QueuedConnection);
    else
        ApplyPosition();
    return previous;
}

int CPercentBar::BarWidth() const
{
    // An empty or inverted range gives an empty bar.
    if (m_lower >= m_upper)
        return 0;
    const double fraction =
        (double(m_position.load()) - m_lower) / (double(m_upper) - double(m_lower));
    // Beyond the range the bar is empty or full as it is at its ends; a position far
    // outside (a mission's negative target gives one) would not fit an int.
    return int(std::trunc(std::clamp(fraction, 0.0, 1.0) * width()));
}

void CPercentBar::ApplyPosition()
{
    RenewAccessibleName();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent moved(this, m_position.load());
        QAccessible::updateAccessibility(&moved);
    }
    const int barWidth = BarWidth();
    // A repaint happens only when the filled width changes by a whole pixel. With range 0..10000
    // on a 100-pixel bar, that is once every 100 steps; the accessible name and value are still
    // updated each time.
    if (barWidth == m_lastBarWidth)
        return;
    m_lastBarWidth = barWidth;
    ++m_redraws;
    // repaint() paints at once instead of scheduling a paint as update() does.
    repaint();
}

void CPercentBar::SetRange(int lower, int upper)
{
    if (OnOtherThread()) {
        QMetaObject::invokeMethod(
            this, [this, lower, upper] { SetRange(lower, upper); }, Qt::QueuedConnection);
        return;
    }
    m_lower = lower;
    m_upper = upper;
    RenewAccessibleName();
}

// Generates the four colour setters, each with the same hop to the widget's thread.
#define STRIDON_COLOUR_SETTER(name, member)                                                        \
    void CPercentBar::name(const QColor &color)                                                    \
    {                                                                                              \
        if (OnOtherThread()) {                                                                     \
            QMetaObject::invokeMethod(                                                             \
                this, [this, color] { name(color); }, Qt::QueuedConnection);                       \
            return;                                                                                \
        }                                                                                          \
        member = color;                                                                            \
    }

STRIDON_COLOUR_SETTER(SetBarColor, m_barColor)
STRIDON_COLOUR_SETTER(SetTextColor, m_textOverRest)
STRIDON_COLOUR_SETTER(SetBkColor, m_restColor)
STRIDON_COLOUR_SETTER(SetTextBkColor, m_textOverBar)
#undef STRIDON_COLOUR_SETTER

void CPercentBar::SetWindowText(const QString &text)
{
    if (OnOtherThread()) {
        QMetaObject::invokeMethod(
            this, [this, text] { SetWindowText(text); }, Qt::QueuedConnection);
        return;
    }
    if (text != m_text) {
        m_text = text;
        update();
    }
    RenewAccessibleName();
}

void CPercentBar::ShowBar(bool show)
{
    if (OnOtherThread()) {
        QMetaObject::invokeMethod(
            this, [this, show] { ShowBar(show); }, Qt::QueuedConnection);
        return;
    }
    setVisible(show);
}

QString CPercentBar::DisplayText() const
{
    // Text that has been set replaces the percentage.
    if (!m_text.isEmpty())
        return m_text;
    return Percentage();
}

QString CPercentBar::Percentage() const
{
    if (m_lower >= m_upper)
        return QString();
    const double fraction =
        (double(m_position.load()) - m_lower) / (double(m_upper) - double(m_lower));
    // Far outside a narrow range the percentage would not fit the number shown.
    const double percent = std::clamp(std::trunc(fraction * 100), double(INT_MIN), double(INT_MAX));
    return QStringLiteral("%1%").arg(int(percent));
}

void CPercentBar::RenewAccessibleName()
{
    // A screen reader hears the text on the bar, or how full it is when no text shows;
    // only a change is announced.
    const QString name = m_showText ? DisplayText() : Percentage();
    if (name != accessibleName())
        setAccessibleName(name);
}

void CPercentBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No width is ever -1, so the next ApplyPosition always repaints at the new size.
    m_lastBarWidth = -1;
}

void CPercentBar::paintEvent(QPaintEvent *)
{
    if (m_lower >= m_upper)
        return;
    // The buffer is sized in device pixels with the matching ratio, so the bar is drawn sharply on
    // scaled screens and reaches the window in one drawing.
    QPixmap buffer(size() * devicePixelRatioF());
    buffer.setDevicePixelRatio(devicePixelRatioF());
    {
        QPainter painter(&buffer);
        const QRect client = rect();
        const int barWidth = BarWidth();
        const QRect bar(client.left(), client.top(), qMax(0, barWidth), client.height());
        const QRect rest(client.left() + qMax(0, barWidth), client.top(),
                         qMax(0, client.width() - qMax(0, barWidth)), client.height());
        painter.fillRect(bar, m_barColor);
        painter.fillRect(rest, m_restColor);
        if (m_showText) {
            const QString text = DisplayText();
            painter.setFont(font());
            // Both passes draw the whole centred text, and only the clip differs, so a letter
            // crossing the bar's edge is split between the two colours.
            painter.setClipRect(bar);
            painter.setPen(m_textOverBar);
            painter.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, text);
            painter.setClipRect(rest);
            painter.setPen(m_textOverRest);
            painter.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, text);
        }
    }
    QPainter window(this);
    window.drawPixmap(0, 0, buffer);
}
