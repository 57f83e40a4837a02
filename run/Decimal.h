// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

// Room for any int64 in decimal and the result suffix.
using DecimalBuffer = std::array<char, 32>;

// Decimal without leading zeros, by hand, at the end of `buffer`: this runs once per iteration.
// The last eight digits are gathered in one word and stored at once, so that a reader comparing
// the text a word at a time takes it straight from that store; digit by digit, each such read
// would wait for the bytes' stores to drain first.
inline std::string_view WriteDecimal(std::int64_t value, DecimalBuffer& buffer)
{
    char* const end = buffer.data() + buffer.size();
    const bool negative = value < 0;
    // Work in the negative range so that the most negative value does not overflow.
    std::int64_t rest = negative ? value : -value;
    std::uint64_t word = 0;
    int digits = 0;
    do {
        word |= std::uint64_t('0' - rest % 10) << (8 * (7 - digits));
        rest /= 10;
        ++digits;
    } while (rest != 0 && digits < 8);
    std::memcpy(end - 8, &word, sizeof word);
    char* p = end - digits;
    for (; rest != 0; rest /= 10)
        *--p = char('0' - rest % 10);
    if (negative)
        *--p = '-';
    return { p, std::size_t(end - p) };
}
