#!/usr/bin/python3
"""x_client.py COMMAND WINDOW ...: does to a window what the window manager
or another program does, over the X server, and reports how it answered.

  ping WINDOW SUFFIX [LIMIT]: while the window's caption ends in SUFFIX,
      sends it the window manager's _NET_WM_PING every 0.1 s and times each
      answer; prints every answer time. Exits 1 when an answer seen while
      the caption still ends in SUFFIX took longer than LIMIT seconds, or
      when fewer than 3 such answers came (without LIMIT: only prints).
  close WINDOW: asks the window to close, as the close box does
      (WM_PROTOCOLS / WM_DELETE_WINDOW).
  drop WINDOW PATH: drags the file PATH over the window and drops it, as a
      file manager does (XDND); exits 1 when the window does not take it.
"""
import select
import sys
import time
import urllib.parse

from Xlib import X, Xatom, display, protocol

d = display.Display()
root = d.screen().root


def atom(name):
    return d.intern_atom(name)


def caption(window):
    for name in ("_NET_WM_NAME", "WM_NAME"):
        prop = window.get_full_property(atom(name), X.AnyPropertyType)
        if prop is not None:
            value = prop.value
            return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)
    return ""


def client_message(window, kind, data, to=None):
    event = protocol.event.ClientMessage(window=window, client_type=kind, data=(32, data + [0] * (5 - len(data))))
    (to or window).send_event(event, event_mask=0)
    d.flush()


def next_event(deadline):
    """The next event before the deadline (time.monotonic()), or None."""
    while True:
        if d.pending_events():
            return d.next_event()
        left = deadline - time.monotonic()
        if left <= 0:
            return None
        select.select([d.fileno()], [], [], left)


def ping(window, suffix, limit):
    # The answer goes to the root window, to those who listen to its
    # structure (the window manager redirects it).
    root.change_attributes(event_mask=X.SubstructureNotifyMask | X.StructureNotifyMask)
    protocols, net_wm_ping = atom("WM_PROTOCOLS"), atom("_NET_WM_PING")
    during, stamp = [], 1
    while caption(window).endswith(suffix) or stamp == 1:
        stamp += 1
        sent = time.monotonic()
        client_message(window, protocols, [net_wm_ping, stamp, window.id])
        answered = None
        while answered is None:
            event = next_event(sent + 30)
            if event is None:
                print("no answer to a ping within 30 s")
                return 1
            if (event.type == X.ClientMessage and event.client_type == protocols and
                    event.data[1][0] == net_wm_ping and event.data[1][1] == stamp):
                answered = time.monotonic() - sent
        now = caption(window)
        still = now.endswith(suffix)
        print(f"ping answered in {answered:.3f} s, caption then: {now}")
        if still:
            during.append(answered)
        time.sleep(0.1)
    if limit is None:
        return 0
    if len(during) < 3:
        print(f"only {len(during)} answers came while the caption ended in '{suffix}'")
        return 1
    worst = max(during)
    print(f"{len(during)} answers during the work, the slowest in {worst:.3f} s")
    return 0 if worst <= limit else 1


def close(window):
    client_message(window, atom("WM_PROTOCOLS"), [atom("WM_DELETE_WINDOW"), X.CurrentTime])
    return 0


def drop(window, path):
    """The source side of XDND, version 5, offering text/uri-list."""
    source = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    selection, uri_list = atom("XdndSelection"), atom("text/uri-list")
    source.set_selection_owner(selection, X.CurrentTime)
    data = ("file://" + urllib.parse.quote(path) + "\r\n").encode()
    geometry = window.get_geometry()
    position = root.translate_coords(window, geometry.width // 2, geometry.height // 2)
    point = (position.x << 16) | position.y
    client_message(window, atom("XdndEnter"), [source.id, 5 << 24, uri_list], to=window)
    client_message(window, atom("XdndPosition"), [source.id, 0, point, X.CurrentTime, atom("XdndActionCopy")])
    deadline = time.monotonic() + 10
    accepted = dropped = finished = False
    while not finished:
        event = next_event(deadline)
        if event is None:
            break
        if event.type == X.ClientMessage and event.client_type == atom("XdndStatus"):
            accepted = bool(event.data[1][1] & 1)
            if not accepted:
                break
            if not dropped:
                client_message(window, atom("XdndDrop"), [source.id, 0, X.CurrentTime])
                dropped = True
        elif event.type == X.ClientMessage and event.client_type == atom("XdndFinished"):
            finished = True
        elif event.type == X.SelectionRequest:
            requestor = event.requestor
            requestor.change_property(event.property, event.target, 8, data)
            notify = protocol.event.SelectionNotify(time=event.time, requestor=requestor, selection=event.selection,
                                                    target=event.target, property=event.property)
            requestor.send_event(notify)
            d.flush()
    print(f"drop of {path}: accepted {accepted}, finished {finished}")
    return 0 if accepted and finished else 1


command, window = sys.argv[1], d.create_resource_object("window", int(sys.argv[2], 0))
if command == "ping":
    sys.exit(ping(window, sys.argv[3], float(sys.argv[4]) if len(sys.argv) > 4 else None))
elif command == "close":
    sys.exit(close(window))
elif command == "drop":
    sys.exit(drop(window, sys.argv[3]))
sys.exit(2)
