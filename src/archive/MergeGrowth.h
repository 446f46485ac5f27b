#pragma once

#include <functional>
#include <string_view>

class MonthMerge;
struct CounterDelta;

// Merges the bytes of one source (a day file, what a device handed over) as one part;
// false, with nothing merged, when they do not read.
using SourceMerger =
    std::function<bool(std::string_view bytes, MonthMerge &merge, CounterDelta &delta)>;

// A source an earlier collection took and that stayed on the device may since have
// grown: hours or lines added, the current hour or day counted on. Merges into `merge`
// and `delta` only what `now` holds beyond `before`, cell by cell and count by count.
// False, with nothing merged, when `now` is not `before` grown (a cell or a count of
// `before` is larger: the device started afresh) or either does not read.
bool MergeGrowth(const SourceMerger &merger, std::string_view before, std::string_view now,
                 MonthMerge &merge, CounterDelta &delta);
