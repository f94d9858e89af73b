"""The picker's window as a screen reader meets it, read over the
accessibility bus of the session.

  accessible_tree.py outline TITLE
      prints the window or dialog titled TITLE and, one line each, its menu items,
      lists, list items and push buttons, as ROLE "NAME" followed by the
      key binding where there is one, indented under the nearest such
      ancestor.
  accessible_tree.py press TITLE ROLE NAME
      does the first action of the first object of that role and name in
      the window, as a screen reader's "activate" does.
  accessible_tree.py current TITLE NAME
      waits until the one selected list item of the window is named NAME
      and has the focus, as a screen reader finds the entry the user is on.
  accessible_tree.py selected TITLE NAME
      waits until the window's list answers that its one selected entry is
      NAME, asked as a table and, where the list offers it, through its
      selection; prints the interfaces that answered, "Table" and then
      "Selection" where it is there.
  accessible_tree.py read TITLE NAME
      prints the text of the list item named NAME, as its text interface
      gives it, and on a second line its description.
  accessible_tree.py tip TEXT
      waits until the picker shows a tooltip that reads TEXT.

Each waits for the window to appear on the bus (an application registers
some time after its window is shown), and fails with status 1 and a message
on standard error when it does not, or when no such object is found.
"""

import sys
import time

import pyatspi

# Roles by their numbers, named here: the library's own names for them
# change between releases ("push button" became "button").
SHOWN_ROLES = {
    pyatspi.ROLE_MENU_ITEM: "menu item",
    pyatspi.ROLE_LIST: "list",
    pyatspi.ROLE_LIST_ITEM: "list item",
    pyatspi.ROLE_PUSH_BUTTON: "push button",
}
WINDOW_ROLES = {pyatspi.ROLE_FRAME: "frame", pyatspi.ROLE_DIALOG: "dialog"}
ROLE_NAMES = {**SHOWN_ROLES, **WINDOW_ROLES}


def role_name(accessible):
    return ROLE_NAMES.get(accessible.getRole(), accessible.getRoleName())
WAIT_SECONDS = 30


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def children(accessible):
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield child


def find_window(title):
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        # Nothing here runs the event loop that would bring the news of an
        # application registering, so each look asks the registry afresh.
        desktop = pyatspi.Registry.getDesktop(0)
        desktop.clearCache()
        for application in children(desktop):
            for window in children(application):
                if window.getRole() in WINDOW_ROLES and window.name == title:
                    return window
        time.sleep(0.2)
    seen = [
        f'{application.name} ({", ".join(repr(window.name) for window in children(application))})'
        for application in children(pyatspi.Registry.getDesktop(0))
    ]
    fail(f'no window titled "{title}" on the accessibility bus; it has {"; ".join(seen) or "no applications"}')


def key_binding(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return ""
    return action.getKeyBinding(0) if action.nActions > 0 else ""


def outline(accessible, depth):
    role = accessible.getRole()
    if role in SHOWN_ROLES:
        print(f'{"  " * depth}{SHOWN_ROLES[role]} "{accessible.name}" {key_binding(accessible)}'.rstrip())
        depth += 1
    for child in children(accessible):
        outline(child, depth)


def find(accessible, role, name=None):
    """The first accessible of the role below, named NAME where given."""
    if role_name(accessible) == role and name in (None, accessible.name):
        return accessible
    for child in children(accessible):
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def press(window, role, name):
    target = find(window, role, name)
    if target is None:
        fail(f'no {role} "{name}" in the window')
    action = target.queryAction()
    if action.nActions == 0:
        fail(f'the {role} "{name}" has no action')
    if not action.doAction(0):
        fail(f'the {role} "{name}" refused its action "{action.getName(0)}"')


def current_items(window):
    """The window's selected list items, each with whether it has the focus."""
    found = []

    def walk(accessible):
        if accessible.getRole() == pyatspi.ROLE_LIST_ITEM:
            state = accessible.getState()
            if state.contains(pyatspi.STATE_SELECTED):
                found.append((accessible.name, state.contains(pyatspi.STATE_FOCUSED)))
        for child in children(accessible):
            walk(child)

    walk(window)
    return found


def wait_for(title, read, accepted, complaint):
    """Reads the window titled TITLE with READ until ACCEPTED takes what it
    reads, and returns that; fails with COMPLAINT of the last reading when
    the wait runs out."""
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        window = find_window(title)
        window.clearCache()
        reading = read(window)
        if accepted(reading):
            return reading
        if time.monotonic() > deadline:
            fail(complaint(reading))
        time.sleep(0.2)


def current(title, name):
    wait_for(
        title,
        current_items,
        lambda items: items == [(name, True)],
        lambda items: f'the current item is not "{name}" with the focus; the selected items are {items}',
    )


def find_list(window):
    found = find(window, "list")
    if found is None:
        fail("the window has no list")
    return found


def selected_names(entries):
    """The names of the selected entries, as a table and as a selection."""
    table = entries.queryTable()
    answers = {"Table": [table.getAccessibleAt(row, 0).name for row in table.getSelectedRows()]}
    if "Selection" in entries.get_interfaces():
        selection = entries.querySelection()
        answers["Selection"] = [
            selection.getSelectedChild(index).name for index in range(selection.nSelectedChildren)
        ]
    return answers


def selected(title, name):
    answers = wait_for(
        title,
        lambda window: selected_names(find_list(window)),
        lambda answers: all(names == [name] for names in answers.values()),
        lambda answers: f'the list does not answer that "{name}" is selected: {answers}',
    )
    print("\n".join(answers))


def read(title, name):
    item = find(find_window(title), "list item", name)
    if item is None:
        fail(f'no list item "{name}" in the window')
    text = item.queryText()
    print(text.getText(0, text.characterCount))
    print(item.description)


def tip(text):
    deadline = time.monotonic() + WAIT_SECONDS
    shown = []
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        desktop.clearCache()
        shown = [
            window.name
            for application in children(desktop)
            if application.name == "Zarnopicker"
            for window in children(application)
            if window.getRole() == pyatspi.ROLE_TOOL_TIP
        ]
        if text in shown:
            return
        time.sleep(0.2)
    fail(f"no tooltip reads the text; the tooltips shown are {shown}")


def main(arguments):
    if len(arguments) == 2 and arguments[0] == "outline":
        window = find_window(arguments[1])
        print(f'{role_name(window)} "{window.name}"')
        for child in children(window):
            outline(child, 1)
    elif len(arguments) == 4 and arguments[0] == "press":
        press(find_window(arguments[1]), arguments[2], arguments[3])
    elif len(arguments) == 3 and arguments[0] == "current":
        current(arguments[1], arguments[2])
    elif len(arguments) == 3 and arguments[0] == "selected":
        selected(arguments[1], arguments[2])
    elif len(arguments) == 3 and arguments[0] == "read":
        read(arguments[1], arguments[2])
    elif len(arguments) == 2 and arguments[0] == "tip":
        tip(arguments[1])
    else:
        fail(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
