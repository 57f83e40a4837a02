// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Clock.h"

#include <optional>

// When a run's picture reaches the screen, and which frame it shows there. During a run the frame
// changes every few microseconds and a screen shows a new picture once per refresh, so painting
// more often is never seen. The first change of each refresh interval paints, on a beat of its
// own from the run's first paint; it paints the frame that was on until then, not the one it
// brings, so that frames are seen for as long as each is shown (the new one would favour the
// frames that follow a long one). Outside runs every frame is painted at once.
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
