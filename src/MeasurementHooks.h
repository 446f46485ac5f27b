#pragma once

class QWidget;

// Lets the benchmarks time the whole program from outside:
//   STRIDON_QUIT_AFTER_FIRST_PAINT=1  ends the program once the window has been painted
//   STRIDON_FIRST_PAINT_STAMP=<file>  writes the steady-clock time (nanoseconds) at which
//                                     the window's first paint had finished into <file>
//   STRIDON_QUIT_AFTER_MS=<n>         ends it after n milliseconds
// Without these variables nothing changes.
void InstallMeasurementHooks(QWidget *window);
