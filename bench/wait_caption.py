#!/usr/bin/python3
"""wait_caption.py [--change] SUFFIX: waits on the X display for a top-level
window whose caption ends in SUFFIX and prints the moment it saw it, as seconds
since the epoch with microseconds (the clock of bash's EPOCHREALTIME). With
--change, only a caption that changes to it, or a window that comes up with
it, after the start counts; captions already showing are passed over.

It prints "ready" once it listens, so that the program to time can be started
after that: then no caption change can slip by. It learns of each change from
the X server's events as they happen, with no polling. Exits 1 after a minute.
"""
import select
import sys
import time

from Xlib import X, display

change_only = sys.argv[1] == "--change"
suffix = sys.argv[-1]
d = display.Display()
root = d.screen().root
names = [d.intern_atom(n) for n in ("_NET_WM_NAME", "WM_NAME")]


def caption(window):
    for atom in names:
        try:
            prop = window.get_full_property(atom, X.AnyPropertyType)
        except Exception:  # the window went away meanwhile
            return ""
        if prop is not None:
            value = prop.value
            return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)
    return ""


def watch(window):
    """Listens to the window's changes; answers whether its caption is already it."""
    try:
        window.change_attributes(event_mask=X.PropertyChangeMask)
    except Exception:
        return False
    return caption(window).endswith(suffix)


def seen():
    print(f"{time.time():.6f}", flush=True)
    sys.exit(0)


root.change_attributes(event_mask=X.SubstructureNotifyMask)
d.sync()
for child in root.query_tree().children:
    if watch(child) and not change_only:
        seen()
print("ready", flush=True)

deadline = time.time() + 60
while time.time() < deadline:
    if not d.pending_events():
        select.select([d.fileno()], [], [], 0.5)
        if not d.pending_events():
            continue
    event = d.next_event()
    if event.type == X.CreateNotify:
        if watch(event.window):
            seen()
    elif event.type == X.PropertyNotify and event.atom in names:
        if caption(event.window).endswith(suffix):
            seen()
sys.exit(1)
