// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "Decimal.h"

std::string_view WriteLongDecimal(std::int64_t value, DecimalBuffer& buffer)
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
