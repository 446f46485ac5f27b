#pragma once

#include <QString>
#include <QWidget>

// Every control of a window carries its dialog id ("1278") as its object name: tests and
// accessibility tools find it by that.
inline void SetDialogId(QWidget *control, int id)
{
    control->setObjectName(QString::number(id));
}
