/*
 * Tracks modal runs in two shared tables: a stack of modal windows and, per owner window, how many
 * runs currently disable it. ModalScope pushes onto the stack and counts the owner on
 * construction, and undoes both on destruction, so scopes must end in reverse order of creation.
 * IsDisabledByModal and InnermostModalWindow only read these tables.
 */
#include "platform/ui/internal/modal.h"

#include <QEvent>
#include <QHash>
#include <vector>

namespace {

// QPointer entries turn null if a modal widget is destroyed while still stacked.
std::vector<QPointer<QWidget>>& Stack() {
  static std::vector<QPointer<QWidget>> s_stack;
  return s_stack;
}

// Nested runs over one owner count up: two give 2, and the owner stays disabled until both end.
QHash<const QWidget*, int>& DisabledCounts() {
  static QHash<const QWidget*, int> s_counts;
  return s_counts;
}

// Undoes a minimisation of the window it watches, once the window manager
// is done with it.
class UnminimizeFilter : public QObject {
 public:
  explicit UnminimizeFilter(QWidget* pWindow) : QObject(pWindow) { setObjectName(kName); }
  static constexpr const char* kName = "veldrin_unminimize";

 protected:
  bool eventFilter(QObject* pObject, QEvent* pEvent) override {
    auto* pWindow = static_cast<QWidget*>(pObject);
    if (pEvent->type() != QEvent::WindowStateChange || !pWindow->isMinimized()) return false;
    // Queued so the window manager finishes minimising first; returning true hides the change from
    // the window's own handlers.
    QMetaObject::invokeMethod(
        pWindow, [pWindow]() { pWindow->setWindowState(pWindow->windowState() & ~Qt::WindowMinimized); },
        Qt::QueuedConnection);
    return true;
  }
};

}  // namespace

void KeepFromMinimizing(QWidget* pWindow) {
  // The object name lets a second call find the existing filter and add none.
  if (pWindow->findChild<UnminimizeFilter*>(UnminimizeFilter::kName, Qt::FindDirectChildrenOnly)) return;
  pWindow->installEventFilter(new UnminimizeFilter(pWindow));
}

ModalScope::ModalScope(QWidget* pModal, QWidget* pOwner)
    : m_pKey(pOwner ? pOwner->window() : nullptr), m_pOwner(pOwner ? pOwner->window() : nullptr) {
  Stack().push_back(pModal);
  if (m_pKey) ++DisabledCounts()[m_pKey];
  if (m_pKey && !(pModal->windowFlags() & Qt::WindowMinimizeButtonHint)) KeepFromMinimizing(pModal);
}

ModalScope::~ModalScope() {
  Stack().pop_back();
  if (m_pKey == nullptr) return;
  auto it = DisabledCounts().find(m_pKey);
  // The entry is erased at zero, so contains() in IsDisabledByModal means a count of at least one.
  if (it != DisabledCounts().end() && --it.value() == 0) DisabledCounts().erase(it);
  if (m_pOwner && m_pOwner->isVisible()) m_pOwner->activateWindow();
}

bool IsDisabledByModal(const QWidget* pWindow) { return pWindow && DisabledCounts().contains(pWindow->window()); }

QWidget* InnermostModalWindow() {
  // Searches from the top so nested runs win; destroyed or hidden entries are skipped.
  for (auto it = Stack().rbegin(); it != Stack().rend(); ++it) {
    if (*it && (*it)->isVisible()) return it->data();
  }
  return nullptr;
}
