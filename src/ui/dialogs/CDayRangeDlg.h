#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;
class QDialogButtonBox;
class QLabel;

// Asks for the first and the last day of a range, each with a calendar to pick from.
// The last day never lies before the first: moving one past the other moves both.
class CDayRangeDlg : public QDialog
{
    Q_OBJECT
public:
    // Dialog ids of the controls (their object names).
    enum ControlId {
        OkId = 1,
        CancelId = 2,
        FirstDayId = 2101,
        LastDayId = 2102,
    };

    explicit CDayRangeDlg(QWidget *parent = nullptr);

    void SetDays(const QDate &first, const QDate &last);
    QDate FirstDay() const;
    QDate LastDay() const;

private:
    QLabel *m_firstLabel;
    QLabel *m_lastLabel;
    QDateEdit *m_first;
    QDateEdit *m_last;
    QDialogButtonBox *m_buttons;
};
