#pragma once

#include "ui/CBitmapPage.h"

class CColorLabel;

// A page that shows its background and its caption and nothing else; it stands in for a
// page whose controls are not there yet. The caption follows the language on 109.
class CCaptionPage : public CBitmapPage
{
    Q_OBJECT
public:
    CCaptionPage(int templateId, int backgroundId, int captionIndex, QWidget *parent);

    int OnMessage(int message, qintptr wParam = 0, qintptr lParam = 0) override;
    QString Caption() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_captionIndex;
    CColorLabel *m_caption;
};
