#pragma once

#include "app/DialogService.h"
#include "ui/CPictureMessageDlg.h"

class QPushButton;

// The yes/no question: a picture on the left, the question centred on the right. Runs
// modally above every other window; its answer is Yes, No, or Closed when the dialog is
// closed otherwise (close box, Escape).
class CQuestionDlg : public CPictureMessageDlg
{
    Q_OBJECT
public:
    explicit CQuestionDlg(QWidget *parent = nullptr);

    void SetTitle(const QString &title);
    void SetQuestion(const QString &question);
    QString Question() const;
    // The answer given; Closed until a button was pressed.
    Answer GivenAnswer() const { return m_answer; }

    QPushButton *YesButton() const { return m_yes; }
    QPushButton *NoButton() const { return m_no; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Finish(Answer answer);

    Answer m_answer = Answer::Closed;
    QPushButton *m_yes;
    QPushButton *m_no;
};
