// What a screen reader is told of the list browser: a list, named as its
// widget is, whose items are the entries; the current entry is the
// selected item and, while the list has the focus, the focused one. An
// item is made only when a reader asks for it, so a list of any length
// costs nothing until one walks it.
#pragma once

namespace zp::desktop {

// Has the toolkit describe every EntryListView so; calls after the first
// do nothing.
void InstallListAccessibility();

}  // namespace zp::desktop
