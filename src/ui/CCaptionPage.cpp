/*
 * Builds a page with a stretched background and one bold dark-blue caption, which is reloaded from
 * the message catalogue whenever settings change.
 */
#include "ui/CCaptionPage.h"

#include "app/MessageCatalogue.h"
#include "ui/CColorLabel.h"

CCaptionPage::CCaptionPage(int templateId, int backgroundId, Msg::Id caption, QWidget *parent)
    : CBitmapPage(templateId, parent), m_captionIndex(caption)
{
    SetBackground(backgroundId);
    // Stretched mode makes the page paint opaquely.
    SetDrawMode(2);
    m_caption = new CColorLabel(this);
    m_caption->setAlignment(Qt::AlignLeft);
    m_caption->SetBold(true);
    m_caption->SetFontFace(QString(), 16);
    m_caption->SetLabelColor(QColor(0, 0, 150));
    m_caption->SetTextOffset(24, 0);
    m_caption->setText(QString::fromStdU16String(GetMessageText(m_captionIndex)));
}

void CCaptionPage::SettingsChanged()
{
    // The text is fetched again, so it shows the new language.
    m_caption->ShowText(QString::fromStdU16String(GetMessageText(m_captionIndex)));
}

QString CCaptionPage::Caption() const
{
    return m_caption->text();
}

void CCaptionPage::resizeEvent(QResizeEvent *event)
{
    CBitmapPage::resizeEvent(event);
    // The caption band is 40 px high, 16 px down and full width, and is laid out again on every
    // resize.
    m_caption->setGeometry(0, 16, width(), 40);
}
