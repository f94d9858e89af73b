// When two characters are the same letter: for typing to find an entry,
// for a menu item's command key, a button's marked key and a requester's
// button, on every screen. Letters of every alphabet compare without
// regard to case, by the one mapping that holds in every language: the
// user's locale plays no part, so that "I" and "i" are one letter under
// a Turkish locale too, as the menus' keys are written.
#pragma once

namespace zp {

// The character as its case-blind comparisons see it.
char32_t FoldCase(char32_t character);

bool SameLetter(char32_t a, char32_t b);

}  // namespace zp
