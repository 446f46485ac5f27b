#pragma once

// The program's own window messages. Page notifications travel as direct,
// synchronous calls (the sender waits until every receiver has handled them).
inline constexpr int MSG_DATA_CHANGED = 108;     // archive or device state changed
inline constexpr int MSG_SETTINGS_CHANGED = 109; // a setting or the device changed
inline constexpr int MSG_DATE_SELECTED = 114;    // the calendar selection changed
inline constexpr int MSG_HOVER_CURSOR = 1030;    // word parameter 0: hand cursor, else arrow
