/*
 * A notice dialog with a picture and one default OK button that accepts it. The notice text is set
 * before showing. The window title and the picture are loaded at each show, before the base class
 * shows the dialog.
 */
#include "ui/CNoticeDlg.h"

#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "ui/LoadBitmapResource.h"

#include <QLabel>
#include <QPushButton>

CNoticeDlg::CNoticeDlg(QWidget *parent) : CPictureMessageDlg(169, 16, parent)
{
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setGeometry(Units().Rect(115, 35, 45, 9));
    m_ok->setDefault(true);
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
    // The title comes from the Congratulation catalogue entry. The picture is looked up again each
    // time the dialog is shown.
    setWindowTitle(QString::fromStdU16String(GetMessageText(Msg::Congratulation)));
    Picture()->setPixmap(LoadBitmapResource(PictureId()));
    Picture()->update();
    CPictureMessageDlg::showEvent(event);
}
