#!/usr/bin/python3
"""Reads or presses the download bar of a running program through the accessibility tree, as a
screen reader would.

  download_bar.py <pid> text            prints the bar's line
  download_bar.py <pid> press <button>  presses the bar's button of that name
  download_bar.py <pid> where text      prints "x y", a point of the screen on the bar's line
  download_bar.py <pid> where <button>  prints "x y", the middle of that button on the screen

Exit status: 0 done, 3 the program's window shows no bar, 1 the program is not reachable (yet).
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def program(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def find(node, pid, role):
    """The first showing node of the role in the program's own widgets; the page's tree lives in
    another process and is not searched."""
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None or child.get_process_id() != pid or not showing(child):
            continue
        if child.get_role() == role:
            return child
        found = find(child, pid, role)
        if found is not None:
            return found
    return None


def nodes(node, role):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None or not showing(child):
            continue
        if child.get_role() == role:
            yield child
        yield from nodes(child, role)


def middle(node):
    box = node.get_extents(Atspi.CoordType.SCREEN)
    return box.x + box.width // 2, box.y + box.height // 2


def on_text(label):
    """Inside the third character of the line: on the text itself, not the label's empty end."""
    box = label.get_character_extents(2, Atspi.CoordType.SCREEN)
    return box.x + box.width // 2, box.y + box.height // 2


def button(bar, name):
    for node in nodes(bar, Atspi.Role.PUSH_BUTTON):
        if node.get_name() == name:
            return node
    return None


def main():
    pid, command = int(sys.argv[1]), sys.argv[2]
    try:
        app = program(pid)
        if app is None:
            return 1
        bar = find(app, pid, Atspi.Role.INFO_BAR)
        if bar is None:
            return 3
        if command == "text":
            print("\n".join(label.get_name() for label in nodes(bar, Atspi.Role.LABEL)))
            return 0
        if command == "press":
            found = button(bar, sys.argv[3])
            if found is None:
                return 3
            found.do_action(0)
            return 0
        if command == "where":
            if sys.argv[3] == "text":
                found = next(nodes(bar, Atspi.Role.LABEL), None)
                point = on_text(found) if found is not None else None
            else:
                found = button(bar, sys.argv[3])
                point = middle(found) if found is not None else None
            if point is None:
                return 3
            print(*point)
            return 0
    except GLib.Error as error:
        print(error, file=sys.stderr)
        return 1
    print(f"unknown command {command}", file=sys.stderr)
    return 2


sys.exit(main())
