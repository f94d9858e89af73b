// Menu strips built from a NewMenu template, and the items of a pick.
#pragma once

#include <vector>

#include "window_object.h"

namespace zp {

// Builds the window's strip: a Menu for each NM_TITLE, a MenuItem for
// each NM_ITEM after it, labels and command keys as given (the very
// pointers, which may be catalog texts).
void BuildMenuStrip(WindowObject& window, const struct NewMenu* menuTemplate);
struct MenuItem* FindMenuItem(const struct Menu* strip, UWORD code);
// Links the picks of one menu operation through NextSelect.
void ChainPicks(const struct Menu* strip, const std::vector<UWORD>& picks);

}  // namespace zp
