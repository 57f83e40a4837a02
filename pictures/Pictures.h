// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include "FrameSchedule.h"

#include <array>

inline constexpr int FramePixels = 120;

// Built into the executable; names of the resources.
QString FrameResource(int frame);
QString IconResource();

// The pictures as stored, read afresh at each call.
QImage ReadFrame(int frame);
QImage ReadIconImage();

// The seven frames, decoded once; a frame is switched to by sharing the pixmap, never copied.
using FrameSet = std::array<QPixmap, FrameCount>;
FrameSet LoadFrames();

// ChangedArea[a][b]: the smallest rectangle outside which frames a and b are the same, so that
// switching from one to the other repaints only what changes.
using FrameChanges = std::array<std::array<QRect, FrameCount>, FrameCount>;
FrameChanges ChangedAreas(const FrameSet& frames);
QIcon LoadIcon();
