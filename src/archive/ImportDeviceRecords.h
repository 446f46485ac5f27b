#pragma once

#include "archive/ImportContext.h"

class ScsiTransport;

// Takes over the records of a vendor-command device of variant 'E' through its open
// handle, one after another, pending window messages running before each read. An
// invalid record ends the reading; a record marked as the last ends it after being
// merged. Then it finishes as the page import does. A record that cannot be read (the
// device is gone) takes nothing: the device keeps all its data. At most 99 records are read: when
// 99 arrive without a last one, "Q9E Data Capture Error" is shown and the import ends
// without writing anything and without ending the transfer, so the counters stay as
// they were and the device keeps its data for the next collection. Returns the
// collection steps and minutes.
ImportResult ImportDeviceRecords(ScsiTransport &transport, int handle, ImportContext &context);
