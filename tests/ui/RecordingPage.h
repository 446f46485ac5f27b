#pragma once

#include "ui/CBitmapPage.h"

#include <utility>
#include <vector>

// A tab page that records every program message it receives, with its page index.
class RecordingPage : public CBitmapPage
{
public:
    RecordingPage(int index, QWidget *parent) : CBitmapPage(164 + index, parent), m_index(index) {}
    int OnMessage(int message, qintptr, qintptr) override
    {
        Delivered.emplace_back(m_index, message);
        return 0;
    }

    // Page index and message, in the order received, by all recording pages.
    inline static std::vector<std::pair<int, int>> Delivered;

private:
    int m_index;
};
