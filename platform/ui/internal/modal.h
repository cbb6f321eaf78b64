// Modal runs (inside platform/ui only): which windows are up modally, and
// which owners they disable.
#pragma once

#include <QPointer>
#include <QWidget>

// For the lifetime of one modal run of pModal: the owner's window counts as
// disabled (and Qt blocks its input), and pModal is the innermost modal
// window; owned and without a minimize button, it is kept from minimising
// (KeepFromMinimizing). When the run ends, pModal hidden by then, the owner
// is active again with its keyboard focus, as the platform makes it: no
// window manager may be there to hand the focus back.
class ModalScope {
 public:
  ModalScope(QWidget* pModal, QWidget* pOwner);
  ~ModalScope();
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  const QWidget* m_pKey;       // the owner's window as a key: valid or not
  QPointer<QWidget> m_pOwner;  // the same, null once it is gone
};

// pWindow, which cannot be minimised (no minimize box), comes back at once
// when a window manager minimises it all the same: some give every dialog
// the button (openbox) and take the owner along, leaving no window of the
// program on screen; the owner comes back with it. Its own handlers never
// see it minimised. Once per window.
void KeepFromMinimizing(QWidget* pWindow);

// Whether a modal window owned by pWindow is up.
bool IsDisabledByModal(const QWidget* pWindow);
// The innermost modal window that is shown, or null.
QWidget* InnermostModalWindow();
