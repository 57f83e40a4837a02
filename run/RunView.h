// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

// What a run needs of the window. Texts are UTF-8.
class RunView {
public:
    virtual ~RunView() = default;

    virtual void SetButtonText(std::string_view text) = 0;
    // Frame index 0 to 6; switches to an already loaded picture.
    virtual void ShowFrame(int frame) = 0;
    // Handles every event queued at this moment. Returns false once the view has gone (the
    // window was closed in there); after that the run calls nothing more on it.
    virtual bool ProcessPendingEvents() = 0;
    // A run gives the count in every iteration, and keeps each text unchanged and in place until
    // its next call on the view: a view may look at it only then, once per cue rather than once
    // per iteration.
    virtual void SetCountText(std::string_view text) = 0;
};
