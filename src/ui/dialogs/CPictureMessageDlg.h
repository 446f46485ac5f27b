#pragma once

#include "ui/CBitmapPage.h"
#include "ui/DialogUnits.h"

class QLabel;
class QPushButton;

// What the notice and the question share: a modal window of 167 x 49 dialog units in
// Arial over background 206, a picture on the left and a word-wrapped text centred on
// the right. The dialogs add their buttons in Units().
class CPictureMessageDlg : public CBitmapPage
{
    Q_OBJECT
public:
    // Dialog ids of the shared controls (their object names).
    enum ControlId { PictureId = 1315, TextId = 1314 };

protected:
    CPictureMessageDlg(int templateId, int fontPoints, QWidget *parent);

    const DialogUnits &Units() const { return m_units; }
    QLabel *Picture() const { return m_picture; }
    QLabel *Text() const { return m_text; }
    // Enlarges a button whose words need more room than its place in the design gives:
    // wider towards the left when keepRightEdge, else towards the right, and taller.
    static void FitToText(QPushButton *button, bool keepRightEdge);

private:
    DialogUnits m_units{6, 13};
    QLabel *m_picture;
    QLabel *m_text;
};
