#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

// The control with a dialog id below a window, found as a user's tool would find it: by
// the id it carries as its object name. A missing control fails the test.
template <class Control> Control &FindControl(const QObject &window, int id)
{
    Control *found = window.findChild<Control *>(QString::number(id));
    if (!found)
        throw std::runtime_error("no control " + std::to_string(id) + " of that kind");
    return *found;
}
