#pragma once

#include "ui/CBitmapPage.h"

#include <array>

class CColorLabel;
class QGroupBox;
class QPushButton;

// The totals page, the second tab: total steps, distance, active time and calories of
// everything collected since the last reset. Its one button resets the totals and
// empties the step archive and the fetch log. It keeps nothing of its own.
class CTotalsPage : public CBitmapPage
{
    Q_OBJECT
public:
    explicit CTotalsPage(QWidget *parent = nullptr);

    // Both show the totals again: a collection advanced them, or the language, the
    // units or the profile changed.
    void DataChanged() override;
    void SettingsChanged() override;

    // What the reset button does.
    void Reset();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Refresh();
    void LayOut();

    QGroupBox *m_frame;
    std::array<CColorLabel *, 4> m_names{};
    std::array<CColorLabel *, 4> m_values{};
    QPushButton *m_reset;
};
