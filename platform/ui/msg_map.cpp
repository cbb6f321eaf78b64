/*
 * Message lookup starts at the object's own map and follows pfnGetBaseMap from base to base until
 * it is null. The empty root map defined here has no base and so ends every chain.
 */
#include "platform/ui/msg_map.h"

namespace {
constexpr MessageMapEntry kNoEntries[] = {{0, 0, nullptr}};
constexpr MessageMap kRootMap = {nullptr, kNoEntries};
}  // namespace

const MessageMap* CCmdTarget::GetThisMessageMap() { return &kRootMap; }
const MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const MessageMapEntry* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nId) const {
  for (const MessageMap* pMap = GetMessageMap(); pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
    // Each entry list ends at its first entry with a null handler, as kNoEntries does.
    for (const MessageMapEntry* pEntry = pMap->pEntries; pEntry->pfnHandler; ++pEntry) {
      // WM_COMMAND entries must also match the id; others match on the message alone. The first
      // match wins, so a derived map hides its bases.
      if (pEntry->nMessage == nMessage && (nMessage != WM_COMMAND || pEntry->nId == nId)) return pEntry;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nId) {
  const MessageMapEntry* pEntry = FindMessageEntry(WM_COMMAND, nId);
  if (pEntry == nullptr) return FALSE;
  // Commands reach the handler with wParam and lParam both 0.
  pEntry->pfnHandler(this, 0, 0);
  return TRUE;
}
