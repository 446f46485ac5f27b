#pragma once

#include <QString>

#include <string>
#include <vector>

class QWidget;

// Every text a person reads in a window, measured in the font it is drawn with against
// the room its control gives it: labels, push buttons, radio buttons, check boxes,
// group box titles, tabs, list headings, progress bar texts and the texts a chart draws
// (which must also keep clear of each other). Only what is shown counts: controls hidden
// below `window` are passed over.
//
// A text must fit the width its control draws it in, and the height of the control.
// Each text that does not fit whole is one line naming the control (its dialog id), the
// text, and the pixels it needs against those it has. A label that makes its font smaller
// to squeeze a text in counts as not fitting: the user reads a shrunken text.
std::vector<std::string> CutTexts(const QWidget &window);

// One line per finding, for a test's failure message.
std::string Lines(const std::vector<std::string> &findings);
