// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Clock.h"

#include <optional>

// When a run's picture reaches the screen, and which frame it shows there. During a run the frame
// changes every few microseconds and a screen shows a new picture once per refresh, so painting
// more often is never seen. At a frame change, once a refresh has passed since the last paint, the
// screen gets the frame that was on at that moment: the one since the previous change, not the one
// this change brings, so that frames are seen for as long as each is shown (the new one would
// favour the frames that follow a long one, and the rest pose would hardly be seen). Outside runs
// every frame is painted at once.
class RefreshBeat {
public:
    explicit RefreshBeat(MonotonicTime interval)
        : interval(interval)
    {
    }

    void SetInterval(MonotonicTime refresh) { interval = refresh; }

    // The first frame change of the run paints.
    void BeginRun()
    {
        running = true;
        next = MonotonicTime::min();
    }
    void EndRun() { running = false; }

    // `frame` is shown from `now` on. Returns the frame to paint now, if a paint is due.
    std::optional<int> Show(int frame, MonotonicTime now)
    {
        std::optional<int> paint;
        if (!running) {
            paint = frame;
        } else if (now >= next) {
            paint = current;
            // Refreshes keep their own beat rather than starting again from this change: when a
            // cycle takes about as long as a refresh, restarting from each paint would find the
            // same change every time, and the picture would stand still. After a stall, and at a
            // run's first paint, the beat starts afresh rather than paint at every change to
            // catch up.
            next += interval;
            if (next <= now)
                next = now + interval;
        }
        current = frame;
        return paint;
    }

    // The frame shown last: painted when a run ends, whenever the last refresh was.
    int Current() const { return current; }

private:
    MonotonicTime interval;
    MonotonicTime next = MonotonicTime::min();
    int current = 0;
    bool running = false;
};

// How often a run lets the window handle its queued events: handling them costs a microsecond or
// two even when nothing is queued, and at a fast machine's pace a frame changes every few
// microseconds. Once per `spacing` is sooner than anyone can tell.
class EventBeat {
public:
    explicit EventBeat(MonotonicTime spacing)
        : spacing(spacing)
    {
    }

    // The next Due() says yes.
    void Reset() { last = MonotonicTime::min(); }

    bool Due(MonotonicTime now)
    {
        if (last != MonotonicTime::min() && now >= last && now - last < spacing)
            return false;
        last = now;
        return true;
    }

private:
    MonotonicTime spacing;
    MonotonicTime last = MonotonicTime::min();
};
