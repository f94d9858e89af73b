// Typing in a list jumps to the next entry whose text starts with what
// has been typed, letters compared as letter_case.h compares them and
// entries read as shown_text.h shows them. While the typing goes on the
// highlighted entry itself still counts, so "c" then "h" stays on
// "cherry" rather than passing it; after a pause, or once another key has
// been used, the next letter starts a new search below the highlighted
// entry. The search wraps around the end of the list. Both screens keep
// one of these per list.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace zp {

// Typing that pauses longer than this starts a new search.
inline constexpr std::chrono::milliseconds typingPause{1000};

class TypeToFind {
public:
    using Clock = std::chrono::steady_clock;
    // The UTF-8 text of an entry, or null when it has none.
    using TextAt = std::function<const char*(long row)>;

    // The row to highlight once `character` has been typed at `now`, with
    // `current` highlighted in a list of `count` entries; nothing when no
    // entry starts with what has been typed.
    std::optional<long> Type(char32_t character, Clock::time_point now, long current, long count, const TextAt& textAt);
    // Another key or a click: the next character starts a new search.
    void Forget() { typed_.clear(); }

private:
    std::u32string typed_;  // case-folded
    Clock::time_point lastTyped_{};
};

// True when the text, as it is shown, starts with the case-folded prefix.
bool StartsWithFolded(const char* text, std::u32string_view prefix);

}  // namespace zp
