// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Clock.h"
#include "RunView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Records what a run asks of the window.
class FakeRunView : public RunView {
public:
    std::vector<std::string> Calls; // in order, e.g. "frame 3", "events", "count 1"
    std::vector<int> Frames;
    std::vector<std::string> CountTexts;
    std::vector<std::string> ButtonTexts;
    int EventCalls = 0;
    int CallsAfterGone = 0;
    bool RecordCalls = true;
    int GoneAtEventCall = 0; // 0: never; n: the n-th ProcessPendingEvents closes the window

    void SetButtonText(std::string_view text) override
    {
        Note("button " + std::string(text));
        ButtonTexts.emplace_back(text);
    }
    void ShowFrame(int frame) override
    {
        Note("frame " + std::to_string(frame));
        Frames.push_back(frame);
    }
    bool ProcessPendingEvents() override
    {
        Note("events");
        ++EventCalls;
        if (GoneAtEventCall != 0 && EventCalls >= GoneAtEventCall) {
            gone = true;
            return false;
        }
        return true;
    }
    void SetCountText(std::string_view text) override
    {
        Note("count " + std::string(text));
        CountTexts.emplace_back(text);
    }

private:
    bool gone = false;
    void Note(std::string call)
    {
        if (gone)
            ++CallsAfterGone;
        if (RecordCalls)
            Calls.push_back(std::move(call));
    }
};

// A clock for a run of exactly `iterations` loop iterations: the start reading fixes the
// target from `start`, and the iterations' readings show `start` until the last, which shows
// `end`. `during(i)`, when given, is called at reading i, so a test can act inside the run.
inline TimeSource ScriptedRun(int iterations, std::function<void(int)> during = {},
    const char* start = "12:34:56", const char* end = "12:35:06")
{
    auto reads = std::make_shared<int>(0);
    const TimeText startText = TimeText::From(start);
    const TimeText endText = TimeText::From(end);
    return [=] {
        const int i = (*reads)++;
        if (during)
            during(i);
        return i < iterations ? startText : endText;
    };
}
