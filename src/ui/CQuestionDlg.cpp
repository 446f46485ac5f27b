/*
 * A yes/no dialog that stays on top and records which way it ended. Yes gives Accepted; No and any
 * other close give Rejected.
 */
#include "ui/CQuestionDlg.h"

#include "ui/LoadBitmapResource.h"

#include <QLabel>
#include <QPushButton>

CQuestionDlg::CQuestionDlg(QWidget *parent) : CPictureMessageDlg(181, 12, parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Picture()->setPixmap(LoadBitmapResource(212));

    m_yes = new QPushButton(QStringLiteral("&Yes"), this);
    m_yes->setGeometry(Units().Rect(82, 35, 28, 9));
    m_yes->setDefault(true);
    m_no = new QPushButton(QStringLiteral("&No"), this);
    m_no->setGeometry(Units().Rect(115, 35, 28, 9));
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

// The answer is stored before done, so GivenAnswer is already set when a modal run returns.
void CQuestionDlg::Finish(Answer answer)
{
    m_answer = answer;
    done(answer == Answer::Yes ? Accepted : Rejected);
}

// Escape and the close box end here as Closed, so GivenAnswer tells them apart from No, although
// both give Rejected.
void CQuestionDlg::reject()
{
    Finish(Answer::Closed);
}

void CQuestionDlg::showEvent(QShowEvent *event)
{
    // After the base class shows the dialog, it is raised and activated so it comes to the front,
    // and the Yes button gets the keyboard.
    CPictureMessageDlg::showEvent(event);
    raise();
    activateWindow();
    m_yes->setFocus();
}
