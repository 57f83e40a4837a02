// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

// Room for any int64 in decimal, its sign included.
using DecimalBuffer = std::array<char, 20>;

// The eight decimal digits of `value`, below 10^8, one a byte from 0 to 9, the first digit in
// the lowest byte. Each step splits every lane at once in two lanes of half its width, x / d in
// the lower, x % d in the upper: (x << width) - (x / d) * ((d << width) - 1). Four digits, then
// two, then one: the same few steps whatever the value.
constexpr std::uint64_t EightDigits(std::uint32_t value)
{
    const std::uint64_t high = value / 10000;
    const std::uint64_t quads = (std::uint64_t(value) << 32) - high * ((10000ULL << 32) - 1);
    // In every lane, x / 100 is x * 10486 >> 20 below 10^4, and x / 10 is x * 103 >> 10 below 100.
    const std::uint64_t hundreds = (quads * 10486 >> 20) & 0x0000'007F'0000'007F;
    const std::uint64_t pairs = (quads << 16) - hundreds * ((100 << 16) - 1);
    const std::uint64_t tens = (pairs * 103 >> 10) & 0x000F'000F'000F'000F;
    return (pairs << 8) - tens * ((10 << 8) - 1);
}

static_assert(EightDigits(0) == 0 && EightDigits(12345678) == 0x0807'0605'0403'0201
    && EightDigits(99'999'999) == 0x0909'0909'0909'0909
    && EightDigits(1000) == 0x0000'0001'0000'0000);

// Any value in decimal, at the end of `buffer`, a digit at a time.
std::string_view WriteLongDecimal(std::int64_t value, DecimalBuffer& buffer);

// Decimal without leading zeros, at the end of `buffer`. This runs once per iteration of a run, so
// for every count a run can reach, below 10^8, it costs the same at any number of digits: the
// eight digits written at once, the leading zeros left out of the view.
inline std::string_view WriteDecimal(std::int64_t value, DecimalBuffer& buffer)
{
    if constexpr (std::endian::native == std::endian::little) {
        if (std::uint64_t(value) < 100'000'000) {
            const std::uint64_t digits = EightDigits(std::uint32_t(value));
            // Leading zeros are the lowest zero bytes; a value of 0 keeps its one digit.
            const int zeros = std::countr_zero(digits | std::uint64_t(1) << 56) / 8;
            const std::uint64_t text = digits | 0x3030'3030'3030'3030;
            char* const eight = buffer.data() + buffer.size() - 8;
            std::memcpy(eight, &text, 8);
            return { eight + zeros, std::size_t(8 - zeros) };
        }
    }
    return WriteLongDecimal(value, buffer);
}
