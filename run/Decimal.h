// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Room for any int64 in decimal and the result suffix.
using DecimalBuffer = std::array<char, 32>;

// Decimal without leading zeros, by hand, at the end of `buffer`: this runs once per iteration.
inline std::string_view WriteDecimal(std::int64_t value, DecimalBuffer& buffer)
{
    char* const end = buffer.data() + buffer.size();
    char* p = end;
    const bool negative = value < 0;
    // Work in the negative range so that the most negative value does not overflow.
    std::int64_t rest = negative ? value : -value;
    do {
        *--p = char('0' - rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative)
        *--p = '-';
    return { p, std::size_t(end - p) };
}
