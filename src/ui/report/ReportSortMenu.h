#pragma once

class CReportList;
class QMenu;

// Adds to a context menu the keyboard's way to what a click on a heading of the report
// list does: a submenu "Sort by" with one entry per column heading, the sorted column
// checked, and the two directions, the one shown checked. Choosing another column sorts
// by it ascending and choosing the other direction sorts the same column again, each
// exactly as a click on that heading would.
void AddReportSortMenu(QMenu &menu, CReportList &list);
