// Command targets: the message-map walk and the dispatch of commands and notifications.
#pragma GCC diagnostic ignored "-Wcast-function-type"

#include "Framework.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0}};
  static const AFX_MSGMAP map = {NULL, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                                   UINT nID) {
  for (; lpEntry != NULL && lpEntry->nSig != AfxSig_end; ++lpEntry) {
    if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID && nID <= lpEntry->nLastID)
      return lpEntry;
  }
  return NULL;
}

namespace {

BOOL DispatchCmdMsg(CCmdTarget* pTarget, UINT nID, const AFX_MSGMAP_ENTRY* e, void* pExtra) {
  switch (e->nSig) {
    case AfxSig_cmd_v:
      (pTarget->*e->pfn)();
      return TRUE;
    case AfxSig_cmd_b: {
      auto pfn = reinterpret_cast<BOOL (CCmdTarget::*)()>(e->pfn);
      return (pTarget->*pfn)();
    }
    case AfxSig_cmd_range: {
      auto pfn = reinterpret_cast<void (CCmdTarget::*)(UINT)>(e->pfn);
      (pTarget->*pfn)(nID);
      return TRUE;
    }
    case AfxSig_notify_v: {
      AFX_NOTIFY* notify = (AFX_NOTIFY*)pExtra;
      if (notify == NULL) return FALSE;
      auto pfn = reinterpret_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(e->pfn);
      LRESULT dummy = 0;
      (pTarget->*pfn)(notify->pNMHDR, notify->pResult != NULL ? notify->pResult : &dummy);
      return TRUE;
    }
    case AfxSig_notify_b: {
      AFX_NOTIFY* notify = (AFX_NOTIFY*)pExtra;
      if (notify == NULL) return FALSE;
      auto pfn = reinterpret_cast<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(e->pfn);
      LRESULT dummy = 0;
      return (pTarget->*pfn)(notify->pNMHDR, notify->pResult != NULL ? notify->pResult : &dummy);
    }
    default:
      return FALSE;
  }
}

}  // namespace

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO*) {
  UINT nMsg = 0;
  UINT code = (UINT)nCode;
  if (code != CN_UPDATE_COMMAND_UI) {
    nMsg = HIWORD(code);
    code = LOWORD(code);
  }
  if (nMsg == 0) nMsg = WM_COMMAND;
  for (const AFX_MSGMAP* map = GetMessageMap(); map != NULL;
       map = map->pfnGetBaseMap != NULL ? map->pfnGetBaseMap() : NULL) {
    const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(map->lpEntries, nMsg, code, nID);
    if (e != NULL) return DispatchCmdMsg(this, nID, e, pExtra);
  }
  return FALSE;
}

void CCmdTarget::BeginWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1);
}

void CCmdTarget::RestoreWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(0);
}
