#pragma once

#include "platform/CoreLog.h"

#include <string>
#include <utility>
#include <vector>

// Takes the core's reports while it lives, instead of the sink installed before.
class RecordingLog
{
public:
    RecordingLog() : m_before(CoreLog::Installed())
    {
        CoreLog::Install(
            [this](LogArea area, const std::string &line) { Lines.emplace_back(area, line); });
    }
    ~RecordingLog() { CoreLog::Install(m_before); }
    RecordingLog(const RecordingLog &) = delete;
    RecordingLog &operator=(const RecordingLog &) = delete;

    // True when a line of the area holds every one of the texts.
    bool Has(LogArea area, std::initializer_list<std::string> texts) const
    {
        for (const auto &[lineArea, line] : Lines) {
            bool all = lineArea == area;
            for (const std::string &text : texts)
                all = all && line.find(text) != std::string::npos;
            if (all)
                return true;
        }
        return false;
    }

    std::vector<std::pair<LogArea, std::string>> Lines;

private:
    CoreLog::Sink m_before;
};
