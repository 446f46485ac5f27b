#pragma once

#include "app/Msg.h"
#include "ui/CBitmapPage.h"

class CColorLabel;

// A page that shows its background and its caption and nothing else; it stands in for a
// page whose controls are not there yet. The caption follows the language.
class CCaptionPage : public CBitmapPage
{
    Q_OBJECT
public:
    CCaptionPage(int templateId, int backgroundId, Msg::Id caption, QWidget *parent);

    void SettingsChanged() override;
    QString Caption() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Msg::Id m_captionIndex;
    CColorLabel *m_caption;
};
