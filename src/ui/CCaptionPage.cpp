#include "ui/CCaptionPage.h"

#include "app/MessageCatalogue.h"
#include "app/WindowMessages.h"
#include "ui/CColorLabel.h"

CCaptionPage::CCaptionPage(int templateId, int backgroundId, int captionIndex, QWidget *parent)
    : CBitmapPage(templateId, parent), m_captionIndex(captionIndex)
{
    SetBackground(backgroundId);
    SetDrawMode(2);
    m_caption = new CColorLabel(this);
    m_caption->setAlignment(Qt::AlignLeft);
    m_caption->SetBold(true);
    m_caption->SetFontFace(QString(), 16);
    m_caption->SetLabelColor(QColor(0, 0, 150));
    m_caption->SetTextOffset(24, 0);
    m_caption->setText(QString::fromStdU16String(GetMessageText(m_captionIndex)));
}

int CCaptionPage::OnMessage(int message, qintptr, qintptr)
{
    if (message != MSG_SETTINGS_CHANGED)
        return 0;
    m_caption->ShowText(QString::fromStdU16String(GetMessageText(m_captionIndex)));
    return 1;
}

QString CCaptionPage::Caption() const
{
    return m_caption->text();
}

void CCaptionPage::resizeEvent(QResizeEvent *event)
{
    CBitmapPage::resizeEvent(event);
    m_caption->setGeometry(0, 16, width(), 40);
}
