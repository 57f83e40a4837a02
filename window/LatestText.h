// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// The text last given, kept as given (UTF-8). A run gives the count's text in every iteration and
// it changes once per eating cycle, so telling that it has not changed must cost next to nothing:
// a text of 4 to 16 bytes is compared as two overlapping words from each end, which between them
// cover every byte (the run writes its count's digits in one word, from which such reads are
// answered at once).
class LatestText {
public:
    LatestText() { held.reserve(64); }

    // Keeps `text`; false where it is the text already held.
    bool Update(std::string_view text)
    {
        if (text.size() == held.size() && Same(text))
            return false;
        Keep(text);
        return true;
    }

    std::string_view View() const { return held; }

private:
    // Apart, so that what runs in every iteration stays small enough to be inlined.
    [[gnu::noinline]] void Keep(std::string_view text) { held.assign(text); }

    template <typename Word> static Word Load(const char* at)
    {
        Word word;
        std::memcpy(&word, at, sizeof word);
        return word;
    }

    template <typename Word> static bool SameEnds(const char* a, const char* b, std::size_t size)
    {
        return Load<Word>(a) == Load<Word>(b)
            && Load<Word>(a + size - sizeof(Word)) == Load<Word>(b + size - sizeof(Word));
    }

    // `text` is as long as the one held.
    bool Same(std::string_view text) const
    {
        const std::size_t size = text.size();
        const char* a = text.data();
        const char* b = held.data();
        if (size >= 8)
            return size <= 16 ? SameEnds<std::uint64_t>(a, b, size) : std::memcmp(a, b, size) == 0;
        if (size >= 4)
            return SameEnds<std::uint32_t>(a, b, size);
        for (std::size_t i = 0; i < size; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

    std::string held;
};
