// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Clock.h"

#include <QString>

#include <ctime>
#include <optional>
#include <utility>

inline QString Text(const TimeText& t) { return QString::fromLatin1(t.View().data(), t.Length); }

// One reading of the wall clock and the second it was taken in, where that second did not turn
// over around it; none when it did in three tries.
inline std::optional<std::pair<std::time_t, TimeText>> ReadingInOneSecond()
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t before = std::time(nullptr);
        const TimeText t = TimeOfDayText();
        if (std::time(nullptr) == before)
            return std::pair { before, t };
    }
    return std::nullopt;
}
