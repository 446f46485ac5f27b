#pragma once

#include <functional>

class QWidget;

// Runs work once, from the event loop, after window has first been painted: for what
// the window needs soon but not on its first frame. Nothing runs if the window is
// destroyed first.
void RunAfterFirstPaint(QWidget *window, std::function<void()> work);
