// What a screen reader is told of the list browser: a list, named as its
// widget is, whose items are the entries; the current entry is the
// selected item and, while the list has the focus, the focused one. The
// list answers what is selected as a table of one column and, where the
// toolkit offers it, as a selection; each item is the entry's text, with
// a "pick" action that chooses it, and a row the view cuts describes
// itself with its whole text. An item is made only when a reader asks for
// it, so a list of any length costs nothing until one walks it.
#pragma once

namespace zp::desktop {

// Has the toolkit describe every EntryListView so; calls after the first
// do nothing.
void InstallListAccessibility();

}  // namespace zp::desktop
