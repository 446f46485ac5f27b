#pragma once

#include "archive/ImportContext.h"

class ScsiTransport;

// Takes over the pages of a vendor-command device (variant other than 'E') through its
// open handle: pages 8, 10, 12 and 14, and only when they hold no valid record at all,
// pages 96 to 124; within each run of pages the first invalid record ends the reading.
// Pending window messages run before each page read and each record. A page that cannot
// be read (the device is gone) takes nothing: the device keeps all its data. Otherwise
// the months and the counters go into the archive as one change (FinishDeviceImport);
// only when it is safely on disk is the device told that the transfer ended (so that it
// forgets its data). When the archive cannot take it, or no record was valid, the device
// keeps its data; a failed write shows text 79 and changes nothing. Returns the
// collection steps and minutes.
ImportResult ImportDevicePages(ScsiTransport &transport, int handle, ImportContext &context);
