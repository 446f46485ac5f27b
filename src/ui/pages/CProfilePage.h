#pragma once

#include "ui/CBitmapPage.h"

class CColorLabel;
class CTransparentButton;
class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The personal information page, the fourth tab: birthday, height, weight and step
// length, in metric or imperial units. The values feed the distances and calories of
// every other page. The page keeps nothing of its own: it shows the program-wide
// profile values, and Save stores what was typed.
class CProfilePage : public CBitmapPage
{
    Q_OBJECT
public:
    explicit CProfilePage(QWidget *parent = nullptr);

    // Shows the stored values again, in the units and language now set.
    void SettingsChanged() override;

    // What the Save button does.
    void Save();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Refresh();
    void DressCalendar();
    void ShowUnitMode();
    void OnUnitClicked(int mode);
    void ShowBirthday();
    void MarkImplausible();
    void LayOut();

    QGroupBox *m_frame;
    CColorLabel *m_birthdayLabel;
    QDateEdit *m_birthday;
    bool m_calendarMade = false;
    CColorLabel *m_heightLabel;
    QLineEdit *m_heightCm;
    CColorLabel *m_heightCmUnit;
    QLineEdit *m_feet;
    CColorLabel *m_feetUnit;
    QLineEdit *m_inches;
    CColorLabel *m_inchesUnit;
    CColorLabel *m_weightLabel;
    QLineEdit *m_weight;
    CColorLabel *m_weightUnit;
    CColorLabel *m_stepLabel;
    QLineEdit *m_stepSize;
    CColorLabel *m_stepUnit;
    QButtonGroup *m_units;
    CTransparentButton *m_metric;
    CTransparentButton *m_imperial;
    QPushButton *m_save;
};
