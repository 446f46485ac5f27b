#pragma once

// Hands the core's reports to Qt's logging: each area under its category
// (stridon.settings, stridon.archive, stridon.device, stridon.update) as a warning, which
// Qt writes to standard error unless QT_LOGGING_RULES says otherwise.
void RouteCoreLogToQt();
