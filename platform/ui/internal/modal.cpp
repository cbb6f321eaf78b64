#include "platform/ui/internal/modal.h"

#include <QHash>
#include <vector>

namespace {

std::vector<QPointer<QWidget>>& Stack() {
  static std::vector<QPointer<QWidget>> s_stack;
  return s_stack;
}

QHash<const QWidget*, int>& DisabledCounts() {
  static QHash<const QWidget*, int> s_counts;
  return s_counts;
}

}  // namespace

ModalScope::ModalScope(QWidget* pModal, QWidget* pOwner)
    : m_pKey(pOwner ? pOwner->window() : nullptr), m_pOwner(pOwner ? pOwner->window() : nullptr) {
  Stack().push_back(pModal);
  if (m_pKey) ++DisabledCounts()[m_pKey];
}

ModalScope::~ModalScope() {
  Stack().pop_back();
  if (m_pKey == nullptr) return;
  auto it = DisabledCounts().find(m_pKey);
  if (it != DisabledCounts().end() && --it.value() == 0) DisabledCounts().erase(it);
  if (m_pOwner && m_pOwner->isVisible()) m_pOwner->activateWindow();
}

bool IsDisabledByModal(const QWidget* pWindow) { return pWindow && DisabledCounts().contains(pWindow->window()); }

QWidget* InnermostModalWindow() {
  for (auto it = Stack().rbegin(); it != Stack().rend(); ++it) {
    if (*it && (*it)->isVisible()) return it->data();
  }
  return nullptr;
}
