#pragma once

#include "ui/CBitmapPage.h"
#include "ui/CPageTabCtrl.h"

#include <utility>
#include <vector>

// Which notification a page received.
enum class Note { DataChanged, SettingsChanged, DateSelected };

// A tab page that records every notification it receives, with its page index.
class RecordingPage : public CBitmapPage
{
public:
    RecordingPage(int index, QWidget *parent) : CBitmapPage(164 + index, parent), m_index(index) {}
    void DataChanged() override { Delivered.emplace_back(m_index, Note::DataChanged); }
    void SettingsChanged() override { Delivered.emplace_back(m_index, Note::SettingsChanged); }
    void DateSelected() override { Delivered.emplace_back(m_index, Note::DateSelected); }

    // Page index and notification, in the order received, by all recording pages.
    inline static std::vector<std::pair<int, Note>> Delivered;

private:
    int m_index;
};

// A notification as every page receives it, in index order.
inline std::vector<std::pair<int, Note>> EveryPage(Note note)
{
    std::vector<std::pair<int, Note>> all;
    for (int i = 0; i < CPageTabCtrl::PageCount; ++i)
        all.emplace_back(i, note);
    return all;
}
