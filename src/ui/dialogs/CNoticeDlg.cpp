/*
 * A modal notice with an OK button on the shared picture-and-text layout. The text can be set at
 * any time. The title and picture are loaded in showEvent, so a picture kind set before showing
 * takes effect.
 */
#include "ui/dialogs/CNoticeDlg.h"

#include "app/Msg.h"
#include "ui/CatalogueText.h"
#include "ui/DialogId.h"
#include "ui/LoadBitmapResource.h"
#include "ui/dialogs/StandardButtonText.h"

#include <QLabel>
#include <QPushButton>

CNoticeDlg::CNoticeDlg(QWidget *parent) : CPictureMessageDlg(169, 16, parent)
{
    m_ok = new QPushButton(StandardButtonText(QDialogButtonBox::Ok), this);
    SetDialogId(m_ok, OkId);
    m_ok->setGeometry(Units().Rect(115, 35, 45, 9));
    // With keepRightEdge, a longer translation widens the button leftwards, and its right edge
    // stays at 160 units.
    FitToText(m_ok, true);
    m_ok->setDefault(true);
    // Accepting is the only way the button ends the dialog.
    connect(m_ok, &QPushButton::clicked, this, [this] { accept(); });
}

void CNoticeDlg::SetNotice(const QString &notice)
{
    Text()->setText(notice);
}

void CNoticeDlg::SetPictureKind(int kind)
{
    m_kind = kind;
}

QString CNoticeDlg::Notice() const
{
    return Text()->text();
}

void CNoticeDlg::showEvent(QShowEvent *event)
{
    setWindowTitle(CatalogueText(Msg::Congratulation));
    // PictureResource is read at each showing, so the current m_kind decides the picture.
    Picture()->setPixmap(LoadBitmapResource(PictureResource()));
    Picture()->update();
    CPictureMessageDlg::showEvent(event);
}
