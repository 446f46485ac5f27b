#pragma once

#include "update/UpdateContext.h"

#include <QString>

class UpdateHttp;
class UpdateStatus;

// How a download ended.
enum class DownloadEnd {
    Ready,        // the new program and its signature are in "tmp/", proven sound
    NotStarted,   // the running program or the download file could not be opened
    Failed,       // the address did not open or the transfer broke off
    Stalled,      // nothing arrived for the stall time-out
    Incomplete,   // fewer or more bytes than the server announced
    NotSaved,     // the file could not be written
    NoSignature,  // no signature at "<address>.sig"
    BadSignature, // the signature is not one of the trusted key for these bytes
    Stopped,      // the thread was asked to end
};

struct DownloadResult {
    DownloadEnd End = DownloadEnd::NotStarted;
    qint64 Received = 0; // bytes of the program received
};

// Downloads the program at the address into a temporary file below "tmp/", showing the
// progress on the status bar measured against the running program's own length (at most
// 99 until the transfer ends, then 100). Only a download that is complete and whose
// signature, fetched from the address with ".sig" appended, verifies against the trusted
// key becomes "tmp/Stridon_Q7_TMP.BIN" with its signature beside it; anything else
// leaves no download behind and says why on the status bar.
DownloadResult DownloadNewVersion(const UpdateContext &context, UpdateStatus &status,
                                  UpdateHttp &http, const QString &address);

// The status bar text for a download that did not end Ready, in `language`; empty for
// the ends that are not reported.
QString DownloadEndText(DownloadEnd end, int language);
