#pragma once

#include "ui/CPictureMessageDlg.h"

class QPushButton;

// The yes/no question: a picture on the left, the question centred on the right. Runs
// modally above every other window; exec() gives 1 for Yes, 7 for No and 2 when the
// dialog is closed otherwise (close box, Escape).
class CQuestionDlg : public CPictureMessageDlg
{
    Q_OBJECT
public:
    explicit CQuestionDlg(QWidget *parent = nullptr);

    void SetTitle(const QString &title);
    void SetQuestion(const QString &question);
    QString Question() const;

    QPushButton *YesButton() const { return m_yes; }
    QPushButton *NoButton() const { return m_no; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *m_yes;
    QPushButton *m_no;
};
