// Modal runs (inside platform/ui only): which windows are up modally, and
// which owners they disable.
#pragma once

#include <vector>

class QWidget;

// For the lifetime of one modal run of pModal: the owner's window counts as
// disabled (and Qt blocks its input), and pModal is the innermost modal window.
class ModalScope {
 public:
  ModalScope(QWidget* pModal, QWidget* pOwner);
  ~ModalScope();
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  const QWidget* m_pOwner;  // only a key: it may be gone at the end
};

// Whether a modal window owned by pWindow is up.
bool IsDisabledByModal(const QWidget* pWindow);
// The modal windows up now, outermost first.
std::vector<QWidget*> ModalWindows();
// The innermost modal window that is shown, or null.
QWidget* InnermostModalWindow();
