#pragma once

#include "archive/CalendarDay.h"

#include <optional>

class StepArchive;

// The first and the last day of the archive that hold any steps.
struct StepDays {
    CalendarDay First;
    CalendarDay Last;
};

// Looks through the month files "PasuYYYYMM.BIN" of the archive; nothing when none of
// them holds a step.
std::optional<StepDays> ArchiveStepDays(const StepArchive &archive);
