// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Clock.h"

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
