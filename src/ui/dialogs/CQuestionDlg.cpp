/*
 * A Yes/No question that stays above other windows. Both buttons and a close go through Finish.
 * Finish records the answer and ends the dialog with Accepted only for Yes.
 */
#include "ui/dialogs/CQuestionDlg.h"

#include "ui/DialogId.h"
#include "ui/LoadBitmapResource.h"
#include "ui/dialogs/StandardButtonText.h"

#include <QLabel>
#include <QPushButton>

CQuestionDlg::CQuestionDlg(QWidget *parent) : CPictureMessageDlg(181, 12, parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Unlike the notice, the picture is fixed and loaded once.
    Picture()->setPixmap(LoadBitmapResource(212));

    // The buttons say what message boxes say in the program's language.
    m_yes = new QPushButton(StandardButtonText(QDialogButtonBox::Yes), this);
    SetDialogId(m_yes, YesId);
    m_yes->setGeometry(Units().Rect(82, 35, 28, 9));
    m_yes->setDefault(true);
    m_no = new QPushButton(StandardButtonText(QDialogButtonBox::No), this);
    SetDialogId(m_no, NoId);
    m_no->setGeometry(Units().Rect(115, 35, 28, 9));
    // The buttons are fitted after both exist. Yes grows left and No grows right, so the gap
    // between them is kept.
    FitToText(m_yes, true);
    FitToText(m_no, false);
    connect(m_yes, &QPushButton::clicked, this, [this] { Finish(Answer::Yes); });
    connect(m_no, &QPushButton::clicked, this, [this] { Finish(Answer::No); });
}

void CQuestionDlg::SetTitle(const QString &title)
{
    setWindowTitle(title);
}

void CQuestionDlg::SetQuestion(const QString &question)
{
    Text()->setText(question);
}

QString CQuestionDlg::Question() const
{
    return Text()->text();
}

void CQuestionDlg::Finish(Answer answer)
{
    m_answer = answer;
    // No and Closed both end as Rejected; only m_answer tells them apart.
    done(answer == Answer::Yes ? Accepted : Rejected);
}

void CQuestionDlg::reject()
{
    // Escape and the window's close button land here.
    Finish(Answer::Closed);
}

void CQuestionDlg::showEvent(QShowEvent *event)
{
    // After the base show, the question is brought to the front and Yes takes focus.
    CPictureMessageDlg::showEvent(event);
    raise();
    activateWindow();
    m_yes->setFocus();
}
