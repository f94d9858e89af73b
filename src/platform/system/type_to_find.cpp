/*
 * Finds the next list row whose shown text begins with the characters typed so far, folding the
 * case of each before it is stored or compared.
 */
#include "type_to_find.h"

#include <cstring>

#include "letter_case.h"
#include "shown_text.h"

namespace zp {

bool StartsWithFolded(const char* text, std::u32string_view prefix)
{
    if (text == nullptr)
        return prefix.empty();
    // Only as much of the text is looked at as the prefix needs: an entry
    // may be a very long line.
    const char* at = text;
    for (const char32_t wanted : prefix) {
        if (*at == '\0')
            return false;
        // Four bytes hold the longest UTF-8 character, and strnlen keeps the view from running
        // past the terminator.
        const ShownCharacter shown = ShownCharacterAt(std::string_view(at, ::strnlen(at, 4)), 0);
        if (FoldCase(shown.code) != wanted)
            return false;
        at += shown.length;
    }
    return true;
}

std::optional<long> TypeToFind::Type(char32_t character, Clock::time_point now, long current, long count,
                                     const TextAt& textAt)
{
    const bool fresh = typed_.empty() || now - lastTyped_ > typingPause;
    lastTyped_ = now;
    if (fresh)
        typed_.clear();
    typed_ += FoldCase(character);
    if (count <= 0)
        return std::nullopt;
    const long start = fresh ? current + 1 : current;
    for (long step = 0; step < count; ++step) {
        // The second modulo keeps a negative start in range: with current -1, 5 entries and typing
        // under way, the first row tried is 4.
        const long row = ((start + step) % count + count) % count;
        if (StartsWithFolded(textAt(row), typed_))
            return row;
    }
    return std::nullopt;
}

}  // namespace zp
