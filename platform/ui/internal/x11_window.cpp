/*
 * Talks to an X11 window manager through the xcb connection Qt uses, per EWMH. It checks which
 * hints are supported, requests a new window's frame extents and polls for them, and starts
 * keyboard-driven moves and resizes. Each entry point first gets the connection and answers empty
 * or false when Qt runs without X11. Atoms are interned on every call, each with a round trip to
 * the server.
 */
#include "platform/ui/internal/x11_window.h"

#include <xcb/xcb.h>

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// Directions of _NET_WM_MOVERESIZE: led by the keyboard.
constexpr uint32_t kSizeKeyboard = 9;
constexpr uint32_t kMoveKeyboard = 10;
// How long the window manager may take to tell a new window's frame.
constexpr int kFrameExtentsWaitMs = 250;

// xcb replies are allocated with malloc and must be released with std::free.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* Connection() {
  // The native interface is null when Qt runs on a platform other than X11.
  auto* pX11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return pX11 ? pX11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* pConnection) {
  // The first screen's root window.
  return xcb_setup_roots_iterator(xcb_get_setup(pConnection)).data->root;
}

xcb_atom_t Atom(xcb_connection_t* pConnection, const char* pszName) {
  Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(pConnection, xcb_intern_atom(pConnection, 0, static_cast<uint16_t>(strlen(pszName)), pszName),
                            nullptr),
      &std::free);
  // On error the reply is null and the answer is XCB_ATOM_NONE, which the callers treat as
  // unsupported.
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of a window's property, or none.
std::vector<uint32_t> Property(xcb_connection_t* pConnection, xcb_window_t window, xcb_atom_t property,
                               xcb_atom_t type) {
  // Reads at most 1024 32-bit units of the property.
  Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(pConnection, xcb_get_property(pConnection, 0, window, property, type, 0, 1024), nullptr),
      &std::free);
  // A missing property, or one of another format or type, yields an empty vector.
  if (!reply || reply->format != 32 || reply->type != type) return {};
  const auto* pValues = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // The value length is in bytes, hence the division by four for 32-bit values.
  return std::vector<uint32_t>(pValues, pValues + xcb_get_property_value_length(reply.get()) / 4);
}

// Whether the running window manager says it understands pszHint.
bool Supported(xcb_connection_t* pConnection, const char* pszHint) {
  const xcb_atom_t hint = Atom(pConnection, pszHint);
  const std::vector<uint32_t> supported =
      Property(pConnection, RootWindow(pConnection), Atom(pConnection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
  // False when the hint can't be interned or the root has no _NET_SUPPORTED list.
  return hint != XCB_ATOM_NONE && std::find(supported.begin(), supported.end(), hint) != supported.end();
}

// Sends an EWMH request about window to the window manager.
void SendToWindowManager(xcb_connection_t* pConnection, xcb_window_t window, const char* pszRequest,
                         std::initializer_list<uint32_t> data) {
  // Zero-initialised, so unused data words go out as zero; data may hold at most the five values
  // data32 has room for.
  xcb_client_message_event_t event = {};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = Atom(pConnection, pszRequest);
  int i = 0;
  for (uint32_t value : data) event.data.data32[i++] = value;
  // EWMH requests go to the root window with the substructure masks, where the window manager
  // receives them.
  xcb_send_event(pConnection, 0, RootWindow(pConnection),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  // Flushes so the request leaves at once rather than waiting in xcb's buffer.
  xcb_flush(pConnection);
}

}  // namespace

QMargins RequestFrameExtents(QWidget* pWindow) {
  xcb_connection_t* pConnection = Connection();
  // Empty margins tell CenterWindow to place by the frame as it stands.
  if (pConnection == nullptr || !Supported(pConnection, "_NET_REQUEST_FRAME_EXTENTS")) return {};
  const auto window = static_cast<xcb_window_t>(pWindow->winId());
  const xcb_atom_t extents = Atom(pConnection, "_NET_FRAME_EXTENTS");
  SendToWindowManager(pConnection, window, "_NET_REQUEST_FRAME_EXTENTS", {});
  QElapsedTimer waited;
  waited.start();
  std::vector<uint32_t> values;
  // Polls every 2 ms for up to 250 ms, blocking the thread, until the window manager sets the four
  // values.
  while ((values = Property(pConnection, window, extents, XCB_ATOM_CARDINAL)).size() != 4 &&
         waited.elapsed() < kFrameExtentsWaitMs) {
    QThread::msleep(2);
  }
  if (values.size() != 4) return {};
  // Left, right, top, bottom, in the screen's pixels.
  const qreal ratio = pWindow->devicePixelRatioF();
  // EWMH gives left, right, top, bottom, while QMargins takes left, top, right, bottom, hence
  // indices 0, 2, 1, 3. With ratio 2, {4, 4, 60, 8} becomes QMargins(2, 30, 2, 4).
  return QMargins(qRound(values[0] / ratio), qRound(values[2] / ratio), qRound(values[1] / ratio),
                  qRound(values[3] / ratio));
}

void FlushWindowSystem() {
  if (xcb_connection_t* pConnection = Connection()) xcb_flush(pConnection);
}

bool CanMoveResizeWindows() {
  xcb_connection_t* pConnection = Connection();
  return pConnection && Supported(pConnection, "_NET_WM_MOVERESIZE");
}

bool StartKeyboardMoveResize(QWidget* pWindow, bool bSize) {
  xcb_connection_t* pConnection = Connection();
  if (pConnection == nullptr || !Supported(pConnection, "_NET_WM_MOVERESIZE")) return false;
  // QCursor::pos is in device-independent pixels; it is scaled to the screen pixels the window
  // manager uses.
  const QPoint pointer = QCursor::pos() * pWindow->devicePixelRatioF();
  // Releases any pointer grab this client holds, so that the window manager can take it.
  xcb_ungrab_pointer(pConnection, XCB_CURRENT_TIME);
  // Sends root x, root y, direction, button 0 (none, the keyboard leads) and source 1, a normal
  // application.
  SendToWindowManager(pConnection, static_cast<xcb_window_t>(pWindow->winId()), "_NET_WM_MOVERESIZE",
                      {static_cast<uint32_t>(pointer.x()), static_cast<uint32_t>(pointer.y()),
                       bSize ? kSizeKeyboard : kMoveKeyboard, 0, 1});
  return true;
}
