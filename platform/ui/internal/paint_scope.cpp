/*
 * Records the widget whose paint event is being handled; nested scopes each restore the one they
 * replaced on destruction.
 */
#include "platform/ui/internal/paint_scope.h"

namespace {
QWidget* g_pPainting = nullptr;
}  // namespace

PaintScope::PaintScope(QWidget* pWidget) : m_pPrevious(g_pPainting) { g_pPainting = pWidget; }
PaintScope::~PaintScope() { g_pPainting = m_pPrevious; }
QWidget* PaintScope::Current() { return g_pPainting; }
