/*
 * Builds the two-day dialog. Each date edit gets a dialog id, a calendar popup and a
 * year-month-day format, and is labelled by a buddy label whose text is also its accessible name.
 * The two dateChanged handlers keep the first day at or before the last.
 */
#include "ui/dialogs/CDayRangeDlg.h"

#include "app/AddedTexts.h"
#include "ui/DialogId.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace
{

QDateEdit *DayEdit(QWidget *parent, int id)
{
    auto *edit = new QDateEdit(parent);
    SetDialogId(edit, id);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return edit;
}

QString Text(AddedText text)
{
    return QString::fromStdU16String(GetAddedText(text));
}

} // namespace

CDayRangeDlg::CDayRangeDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Text(AddedText::ExportDaysTitle));
    m_first = DayEdit(this, FirstDayId);
    m_last = DayEdit(this, LastDayId);
    m_firstLabel = new QLabel(Text(AddedText::ExportFirstDay), this);
    m_firstLabel->setBuddy(m_first);
    m_lastLabel = new QLabel(Text(AddedText::ExportLastDay), this);
    m_lastLabel->setBuddy(m_last);
    m_first->setAccessibleName(m_firstLabel->text());
    m_last->setAccessibleName(m_lastLabel->text());

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *ok = m_buttons->button(QDialogButtonBox::Ok);
    QPushButton *cancel = m_buttons->button(QDialogButtonBox::Cancel);
    SetDialogId(ok, OkId);
    SetDialogId(cancel, CancelId);
    ok->setAccessibleName(ok->text());
    cancel->setAccessibleName(cancel->text());
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Moving one edit only ever pushes the other to the same day, so the other edit's handler then
    // finds its condition false and the pair never loops.
    connect(m_first, &QDateEdit::dateChanged, this, [this](QDate first) {
        if (m_last->date() < first)
            m_last->setDate(first);
    });
    connect(m_last, &QDateEdit::dateChanged, this, [this](QDate last) {
        if (m_first->date() > last)
            m_first->setDate(last);
    });

    auto *layout = new QFormLayout(this);
    layout->addRow(m_firstLabel, m_first);
    layout->addRow(m_lastLabel, m_last);
    layout->addRow(m_buttons);
}

void CDayRangeDlg::SetDays(const QDate &first, const QDate &last)
{
    m_first->setDate(first);
    // The first day is set before the last. If it moves past the old last day, the handler raises
    // the last; a last day before the first is then replaced by the first.
    m_last->setDate(last < first ? first : last);
}

QDate CDayRangeDlg::FirstDay() const
{
    return m_first->date();
}

QDate CDayRangeDlg::LastDay() const
{
    return m_last->date();
}
