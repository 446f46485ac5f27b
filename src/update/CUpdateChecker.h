#pragma once

#include "update/UpdateContext.h"

#include <QString>

#include <cstdint>
#include <string>

class UpdateHttp;
class UpdateStatus;

// Finds out whether the update server holds a newer build than the running program, by
// comparing the build stamps at the start of both files.
class CUpdateChecker
{
public:
    CUpdateChecker(const UpdateContext &context, UpdateStatus &status, UpdateHttp &http);

    // True when the file at the address has a later build stamp than the running
    // program. Shows its progress on the status bar and records both stamps in the
    // [Update] section of the settings file.
    bool CheckNewVersion(const QString &address);

    // The text recorded with a stamp: "0x%08X --> " and the stamp as local time in the
    // 24-character date form ("Thu Jan 01 00:00:00 1970") with a line feed.
    static std::string StampText(uint32_t stamp);

private:
    const UpdateContext &m_context;
    UpdateStatus &m_status;
    UpdateHttp &m_http;
};
