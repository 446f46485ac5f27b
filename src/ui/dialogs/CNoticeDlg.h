#pragma once

#include "ui/dialogs/CPictureMessageDlg.h"

class QPushButton;

// The notice with a picture: picture kind 2 shows the second picture, any other kind the
// first. Its title is catalogue text 56.
class CNoticeDlg : public CPictureMessageDlg
{
    Q_OBJECT
public:
    enum { OkId = 1 };

    explicit CNoticeDlg(QWidget *parent = nullptr);

    void SetNotice(const QString &notice);
    void SetPictureKind(int kind);
    QString Notice() const;
    int PictureKind() const { return m_kind; }
    // Resource number of the picture shown: 179 for kind 2, else 178.
    int PictureResource() const { return m_kind == 2 ? 179 : 178; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *m_ok;
    int m_kind = 1;
};
