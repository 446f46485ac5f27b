#include "ui/CQuestionDlg.h"

#include "app/DialogService.h"
#include "ui/DialogUnits.h"
#include "ui/LoadBitmapResource.h"

#include <QLabel>
#include <QPushButton>

CQuestionDlg::CQuestionDlg(QWidget *parent) : CBitmapPage(181, parent, Window)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    QFont dialogFont(QStringLiteral("Arial"));
    dialogFont.setPixelSize(MulDiv(12, logicalDpiY() > 0 ? logicalDpiY() : 96, 72));
    setFont(dialogFont);
    const DialogUnits units(dialogFont);
    setFixedSize(units.X(167), units.Y(49));
    SetBackground(206);
    SetDrawMode(2);

    m_picture = new QLabel(this);
    m_picture->setGeometry(units.Rect(7, 4, 45, 40));
    m_picture->setPixmap(LoadBitmapResource(212));
    m_picture->setScaledContents(true);

    m_question = new QLabel(QStringLiteral("Mesage"), this);
    m_question->setGeometry(units.Rect(54, 4, 106, 29));
    m_question->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_question->setWordWrap(true);

    m_yes = new QPushButton(QStringLiteral("&Yes"), this);
    m_yes->setGeometry(units.Rect(82, 35, 28, 9));
    m_yes->setDefault(true);
    m_no = new QPushButton(QStringLiteral("&No"), this);
    m_no->setGeometry(units.Rect(115, 35, 28, 9));
    connect(m_yes, &QPushButton::clicked, this, [this] { done(QuestionYes); });
    connect(m_no, &QPushButton::clicked, this, [this] { done(QuestionNo); });
    setWindowTitle(QStringLiteral("Dialog"));
}

void CQuestionDlg::SetTitle(const QString &title)
{
    setWindowTitle(title);
}

void CQuestionDlg::SetQuestion(const QString &question)
{
    m_question->setText(question);
}

QString CQuestionDlg::Question() const
{
    return m_question->text();
}

void CQuestionDlg::reject()
{
    done(QuestionClosed);
}

void CQuestionDlg::showEvent(QShowEvent *event)
{
    CBitmapPage::showEvent(event);
    raise();
    activateWindow();
    m_yes->setFocus();
}
