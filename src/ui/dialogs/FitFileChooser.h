#pragma once

class QFileDialog;

// Qt's own file chooser opens at a size of its own, in which the places on its left and
// the column headings of its file list are cut as soon as their words are longer than
// the English ones. Widens the places and the columns that need it and the chooser
// with them, no wider than the screen; the user may still resize it. Call before the
// chooser is shown; a chooser of the desktop's own is left alone.
void FitFileChooser(QFileDialog &chooser);
