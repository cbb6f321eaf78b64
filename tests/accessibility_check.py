"""What a screen reader finds over AT-SPI in the running program's window.

Run by accessibility_e2e.sh once the program shows a file of ROWS rows, all
selected, whose rows MATCHES (comma-separated indexes) contain the text
NEEDLE:
    accessibility_check.py FILE ROWS MATCHES NEEDLE TREE_DUMP
Drives the program with xdotool, reads it with pyatspi, prints one line per
check and exits non-zero when any failed. Writes the accessible tree after
Find to TREE_DUMP.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

path, row_count, matches, needle, dump_path = sys.argv[1:6]
row_count = int(row_count)
matches = [int(n) for n in matches.split(",")]
failures = []
events = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def pump(seconds):
    """Lets AT-SPI events arrive for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_until(predicate, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            value = predicate()
        except Exception:  # the tree changes while it is read
            value = None
        if value:
            return value
        pump(0.1)
    return None


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=True)
    pump(0.3)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)
    pump(0.2)


def descendants(obj, depth=0, limit=40):
    """obj and what lies below it, depth first; at most limit children of each."""
    yield obj, depth
    for i in range(min(obj.childCount, limit)):
        child = obj.getChildAtIndex(i)
        if child is not None:
            yield from descendants(child, depth + 1, limit)


def find(root, role, name=None):
    for obj, _ in descendants(root):
        if obj.getRole() == role and (name is None or obj.name == name):
            return obj
    return None


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name.lower() == "veldrin":
            return app
    return None


def top_window(app, name_end):
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.name.endswith(name_end):
            return window
    return None


def selected_rows(table):
    return sorted(table.queryTable().getSelectedRows())


def dump(root, out, depth=0):
    """root and what lies below it; of a table, its headers and the cells of
    its first row and of its selected rows."""
    states = root.getState().getStates()
    marks = [s for s in ("selected", "focused", "active") if getattr(pyatspi, "STATE_" + s.upper()) in states]
    out.write("%s[%s] %r%s\n" % ("  " * depth, root.getRoleName(), root.name, (" " + " ".join(marks)) if marks else ""))
    if root.getRole() == pyatspi.ROLE_TABLE:
        table = root.queryTable()
        out.write("%s  (%d rows, %d columns; selected rows %s)\n" % (
            "  " * depth, table.nRows, table.nColumns, list(table.getSelectedRows())))
        for column in range(table.nColumns):
            dump(table.getColumnHeader(column), out, depth + 1)
        for row in sorted({0} | set(table.getSelectedRows())):
            for column in range(table.nColumns):
                dump(table.getAccessibleAt(row, column), out, depth + 1)
        return
    for i in range(root.childCount):
        child = root.getChildAtIndex(i)
        if child is not None:
            dump(child, out, depth + 1)


def selection_events():
    """Whether a selection event came: the table's selection change, or a
    cell's "selected" state change (all that Qt 6.4's bridge sends)."""
    return bool(wait_until(lambda: [e for e in events if e[0] in (
        "object:selection-changed", "object:state-changed:selected")], 3))


def on_event(event):
    # The name a property change carries is the source's name as the event
    # left it.
    events.append((event.type, event.source_name, event.any_data))


listener = Atspi.EventListener.new(on_event)
for kind in ("object:property-change:accessible-name", "object:selection-changed", "object:state-changed:selected"):
    listener.register(kind)

app = wait_until(program)
check(app is not None, "the program is on the AT-SPI bus")
if app is None:
    sys.exit(1)
main = wait_until(lambda: top_window(app, " - Done"))
check(main is not None, "its window is named by its caption")
if main is None:
    sys.exit(1)

# Roles and names.
# Every row was selected before the screen reader looked at the list.
table = wait_until(lambda: find(main, pyatspi.ROLE_TABLE))
check(table is not None and bool(wait_until(lambda: table.queryTable().nSelectedRows == row_count, 5)),
      "the rows selected before the screen reader looked are reported (%s)"
      % (table.queryTable().nSelectedRows if table else None))

check(main.getRole() == pyatspi.ROLE_FRAME, "the main window is a frame (it is a %s)" % main.getRoleName())
table = wait_until(lambda: find(main, pyatspi.ROLE_TABLE))
check(table is not None, "the list is a table")
check(table is not None and table.name != "", "the list is named (%r)" % (table.name if table else None))

# The menu bar holds every pop-up, Help at its right end too.
bar = find(main, pyatspi.ROLE_MENU_BAR)
names = [c.name for c in bar if c.getRole() != pyatspi.ROLE_SEPARATOR] if bar else []
check(names == ["File", "Edit", "Options", "Help"], "the menu bar's pop-ups: %s" % names)

# A caption change is announced: File > Open... scans the file again.
subprocess.run(["xdotool", "windowfocus", "--sync", str(subprocess.check_output(
    ["xdotool", "search", "--name", " - Done$"]).split()[0].decode())], check=False)
events.clear()
key("alt+f", "Return")
opened = wait_until(lambda: top_window(app, "Open"))
check(opened is not None and opened.getRole() == pyatspi.ROLE_DIALOG,
      "File > Open... shows a dialog (%s)" % (opened.getRoleName() if opened else "none"))
type_text(path)
key("Return")
announced = wait_until(lambda: [e for e in events if e[0].endswith("accessible-name") and e[1].endswith(" - Done")])
check(bool(announced), "the caption change to ' - Done' is announced")
# Each change, not only the last: " - Opening file", " - Scanning", " - Done".
frame_changes = [e for e in events if e[0].endswith("accessible-name") and e[1].startswith("Veldrin - ")]
check(len(frame_changes) >= 3, "each caption change is announced (%d announced)" % len(frame_changes))

# Edit > Find... selects the matching rows; the prompt is a dialog.
key("alt+e", "Return")
prompt = wait_until(lambda: top_window(app, "Text to find?"))
check(prompt is not None and prompt.getRole() == pyatspi.ROLE_DIALOG,
      "Find's prompt is a dialog (%s)" % (prompt.getRoleName() if prompt else "none"))
type_text(needle)
events.clear()
key("Return")
wait_until(lambda: top_window(app, "Text to find?") is None, 5)
table = wait_until(lambda: find(main, pyatspi.ROLE_TABLE))
rows = wait_until(lambda: selected_rows(table) == matches and matches, 5)
check(bool(rows), "after Find the list reports the rows %s selected (it reports %s)" % (matches, selected_rows(table)))
cell = table.queryTable().getAccessibleAt(matches[0], 0)
check(cell.getState().contains(pyatspi.STATE_SELECTED), "a found row's cell is in the selected state")
other = table.queryTable().getAccessibleAt(matches[0] + 1 if matches[0] + 1 not in matches else 0, 0)
check(not other.getState().contains(pyatspi.STATE_SELECTED), "a row not found is not selected")
check(selection_events(), "Find sends a selection event")
with open(dump_path, "w") as out:
    dump(app, out)

# The keyboard's selection: Shift+Down adds the next row; Ctrl+A selects all.
events.clear()
key("shift+Down")
after = wait_until(lambda: selected_rows(table) if selected_rows(table) != matches else None, 5)
check(bool(after), "Shift+Down changes the selection the list reports (%s)" % after)
check(selection_events(), "Shift+Down sends a selection event")
events.clear()
key("ctrl+a")
check(bool(wait_until(lambda: table.queryTable().nSelectedRows == row_count, 5)),
      "Ctrl+A: all %d rows selected (the list reports %d)" % (row_count, table.queryTable().nSelectedRows))
check(selection_events(), "Ctrl+A sends a selection event")

listener.deregister("object:property-change:accessible-name")
sys.exit(1 if failures else 0)
