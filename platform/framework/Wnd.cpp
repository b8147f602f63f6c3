// CWnd's core: the handle maps, attaching and subclassing, the creation hook, the window
// procedure, message-map dispatch and reflection.
#pragma GCC diagnostic ignored "-Wcast-function-type"

#include <new>
#include <unordered_map>

#include "Internal.h"

namespace afx {

ThreadState& State() {
  static ThreadState state;
  return state;
}

namespace {

// Never destroyed, so that objects with static storage can still detach at exit.
std::unordered_map<HWND, CWnd*>& PermanentMap() {
  static auto* map = new std::unordered_map<HWND, CWnd*>();
  return *map;
}

TempMap<HWND, CWnd>& TempWindows() {
  static TempMap<HWND, CWnd> map;
  return map;
}

struct MessageScope {
  explicit MessageScope(const MSG& msg) : saved(State().lastSentMsg) {
    State().lastSentMsg = msg;
    ++State().dispatchDepth;
  }
  ~MessageScope() {
    --State().dispatchDepth;
    State().lastSentMsg = saved;
  }
  MSG saved;
};

LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  ThreadState& st = State();
  if (code == HCBT_CREATEWND && st.pWndInit != nullptr) {
    HWND hWnd = (HWND)wParam;
    CWnd* pWnd = st.pWndInit;
    st.pWndInit = nullptr;
    if (pWnd->Attach(hWnd)) {
      pWnd->PreSubclassWindow();
      WNDPROC old = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
      if (old != NULL && old != &AfxWndProc) pWnd->m_pfnSuper = old;
      else if (pWnd->m_pfnSuper == NULL) pWnd->m_pfnSuper = &::DefWindowProcA;
    }
  }
  return ::CallNextHookEx(st.hHookOldCbtFilter, code, wParam, lParam);
}

}  // namespace

template <>
void TempMap<HWND, CWnd>::Release(CWnd* p) {
  p->m_hWnd = NULL;
  delete p;
}

void PurgeDeadWindows() {
  TempWindows().Purge([](HWND h, CWnd* p) { return p->m_hWnd != h || !::IsWindow(h); });
}

int TempWindowCount() { return TempWindows().Count(); }
bool HasTempWindow(HWND hWnd) { return TempWindows().Find(hWnd) != nullptr; }

void PurgeDeadTemporaries() {
  if (State().dispatchDepth != 0) return;
  PurgeDeadWindows();
  PurgeDeadDCs();
  PurgeDeadGdiObjects();
}

}  // namespace afx

using afx::State;

// ---------------------------------------------------------------------------------------
// Construction and the handle maps
// ---------------------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd() : m_hWnd(NULL), m_pfnSuper(NULL), m_nFlags(0), m_hWndOwner(NULL), m_nModalResult(-1) {}

CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_pfnSuper(NULL), m_nFlags(0), m_hWndOwner(NULL), m_nModalResult(-1) {}

CWnd::~CWnd() {
  if (CWinThread* thread = AfxGetThread()) {
    // Nothing may keep pointing at an object that is gone.
    if (thread->m_pMainWnd == this) thread->m_pMainWnd = NULL;
    if (thread->m_pActiveWnd == this) thread->m_pActiveWnd = NULL;
  }
  if (m_hWnd != NULL && FromHandlePermanent(m_hWnd) == this) {
    if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    if (m_hWnd != NULL) Detach();
  }
}

CWnd::operator HWND() const { return GetSafeHwnd(); }

HWND CWnd::GetSafeHwnd() const {
  // Framework code calls this on a null pointer (GetDlgItem(id)->GetSafeHwnd()).
  const CWnd* self = this;
  asm volatile("" : "+r"(self));
  return self == nullptr ? NULL : self->m_hWnd;
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
  if (hWnd == NULL) return NULL;
  auto& map = afx::PermanentMap();
  auto it = map.find(hWnd);
  return it == map.end() ? NULL : it->second;
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd) {
  if (hWnd == NULL) return NULL;
  if (CWnd* p = FromHandlePermanent(hWnd)) return p;
  auto& temps = afx::TempWindows();
  if (CWnd* p = temps.Find(hWnd)) {
    if (p->m_hWnd == hWnd) return p;
    // A stale entry (its object was detached or destroyed its window): make a new one.
    temps.Remove(hWnd);
    p->m_hWnd = NULL;
    delete p;
  }
  CWnd* p = NULL;
  try {
    p = new CWnd;
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  p->m_hWnd = hWnd;
  p->m_nFlags |= WF_TEMPORARY;
  temps.Add(hWnd, p);
  return p;
}

void PASCAL CWnd::DeleteTempMap() { afx::TempWindows().Clear(); }

BOOL CWnd::Attach(HWND hWndNew) {
  if (hWndNew == NULL) return FALSE;
  if (m_hWnd != NULL && m_hWnd != hWndNew) return FALSE;
  auto& map = afx::PermanentMap();
  auto it = map.find(hWndNew);
  if (it != map.end() && it->second != this) return FALSE;
  map[hWndNew] = this;
  m_hWnd = hWndNew;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd == NULL) return NULL;
  auto& map = afx::PermanentMap();
  auto it = map.find(hWnd);
  if (it != map.end() && it->second == this) {
    map.erase(it);
    // A window left with our procedure and no object would lose its own behaviour.
    if (m_pfnSuper != NULL && ::IsWindow(hWnd) &&
        (WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC) == &AfxWndProc) {
      ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    }
  }
  m_pfnSuper = NULL;
  m_hWnd = NULL;
  return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (hWnd == NULL || !::IsWindow(hWnd)) return FALSE;
  if (!Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  if (m_hWnd != hWnd) return FALSE;  // the hook detached or destroyed it
  WNDPROC old = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
  if (old == NULL) {
    Detach();
    return FALSE;
  }
  if (old != &AfxWndProc) m_pfnSuper = old;
  else if (m_pfnSuper == NULL) m_pfnSuper = &::DefWindowProcA;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  HWND hParent = SafeHwnd(pParent);
  if (hParent == NULL) return FALSE;
  HWND hWndControl = ::GetDlgItem(hParent, (int)nID);
  if (hWndControl == NULL) return FALSE;
  return SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow() {
  if (m_hWnd == NULL) return NULL;
  if (m_pfnSuper != NULL && (WNDPROC)::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) == &AfxWndProc)
    ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
  m_pfnSuper = NULL;
  return Detach();
}

// ---------------------------------------------------------------------------------------
// The creation hook
// ---------------------------------------------------------------------------------------
void AFXAPI AfxHookWindowCreate(CWnd* pWnd) {
  afx::ThreadState& st = State();
  // The depth counts only once the hook is set (setting it may throw when memory runs out).
  if (st.hookDepth == 0) {
    st.hHookOldCbtFilter = ::SetWindowsHookExA(WH_CBT, &afx::CbtFilterHook, NULL, ::GetCurrentThreadId());
  }
  ++st.hookDepth;
  st.pWndInit = pWnd;
}

BOOL AFXAPI AfxUnhookWindowCreate() {
  afx::ThreadState& st = State();
  BOOL consumed = st.pWndInit == nullptr;
  st.pWndInit = nullptr;
  if (st.hookDepth > 0 && --st.hookDepth == 0 && st.hHookOldCbtFilter != nullptr) {
    ::UnhookWindowsHookEx(st.hHookOldCbtFilter);
    st.hHookOldCbtFilter = nullptr;
  }
  return consumed;
}

// ---------------------------------------------------------------------------------------
// The window procedure
// ---------------------------------------------------------------------------------------
WNDPROC AFXAPI AfxGetAfxWndProc() { return &AfxWndProc; }

namespace {
UINT g_answeredMessage = 0;
afx::MessageAnswer g_answer = nullptr;
}  // namespace

void afx::SetMessageAnswer(UINT message, MessageAnswer answer) {
  g_answeredMessage = answer != nullptr ? message : 0;
  g_answer = message != 0 ? answer : nullptr;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (nMsg == g_answeredMessage && g_answer != nullptr) return g_answer();
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (pWnd == NULL) return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
  return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  MSG msg{};
  msg.hwnd = hWnd;
  msg.message = nMsg;
  msg.wParam = wParam;
  msg.lParam = lParam;
  afx::MessageScope scope(msg);
  try {
    return pWnd->WindowProc(nMsg, wParam, lParam);
  } catch (CException* e) {
    return afx::ProcessWndProcException(e, &msg);
  } catch (const std::bad_alloc&) {
    try {
      AfxThrowMemoryException();
    } catch (CException* e) {
      return afx::ProcessWndProcException(e, &msg);
    }
  }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
  return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper != NULL && m_pfnSuper != &AfxWndProc)
    return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  const MSG& msg = State().lastSentMsg;
  return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MSG* PASCAL CWnd::GetCurrentMessage() { return &State().lastSentMsg; }

namespace {

// Calls the handler of a window-message entry with the arguments unpacked from the message.
LRESULT DispatchWndMsg(CWnd* w, const AFX_MSGMAP_ENTRY* e, UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_PMSGW pfn = (AFX_PMSGW)e->pfn;
  auto point = [&] { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); };
  switch (e->nSig) {
    case AfxSig_v_v:
      (w->*pfn)();
      return 0;
    case AfxSig_i_s:
      return (w->*reinterpret_cast<int (CWnd::*)(LPCREATESTRUCT)>(pfn))((LPCREATESTRUCT)lParam);
    case AfxSig_b_s:
      return (w->*reinterpret_cast<BOOL (CWnd::*)(LPCREATESTRUCT)>(pfn))((LPCREATESTRUCT)lParam);
    case AfxSig_b_D:
      return (w->*reinterpret_cast<BOOL (CWnd::*)(CDC*)>(pfn))(CDC::FromHandle((HDC)wParam));
    case AfxSig_v_D:
      (w->*reinterpret_cast<void (CWnd::*)(CDC*)>(pfn))(CDC::FromHandle((HDC)wParam));
      return 0;
    case AfxSig_h_DWu: {
      int type = afx::CtlColorType(message);
      if (type < 0) return 0;
      return (LRESULT)(w->*reinterpret_cast<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(pfn))(
          CDC::FromHandle((HDC)wParam), CWnd::FromHandle((HWND)lParam), (UINT)type);
    }
    case AfxSig_h_Du: {
      AFX_CTLCOLOR* ctl = (AFX_CTLCOLOR*)lParam;
      if (ctl == NULL) return 0;
      return (LRESULT)(w->*reinterpret_cast<HBRUSH (CWnd::*)(CDC*, UINT)>(pfn))(CDC::FromHandle(ctl->hDC),
                                                                               ctl->nCtlType);
    }
    case AfxSig_hc_v:
      return (LRESULT)(w->*reinterpret_cast<HCURSOR (CWnd::*)()>(pfn))();
    case AfxSig_v_up:
      (w->*reinterpret_cast<void (CWnd::*)(UINT, CPoint)>(pfn))((UINT)wParam, point());
      return 0;
    case AfxSig_v_W:
      (w->*reinterpret_cast<void (CWnd::*)(CWnd*)>(pfn))(
          CWnd::FromHandle(message == WM_CAPTURECHANGED ? (HWND)lParam : (HWND)wParam));
      return 0;
    case AfxSig_b_Wuu:
      return (w->*reinterpret_cast<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(
          CWnd::FromHandle((HWND)wParam), (UINT)(int)(short)LOWORD(lParam), (UINT)HIWORD(lParam));
    case AfxSig_i_Wuu:
      return (w->*reinterpret_cast<int (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(
          CWnd::FromHandle((HWND)wParam), (UINT)(int)(short)LOWORD(lParam), (UINT)HIWORD(lParam));
    case AfxSig_v_ptr:
      (w->*reinterpret_cast<void (CWnd::*)(UINT_PTR)>(pfn))((UINT_PTR)wParam);
      return 0;
    case AfxSig_v_uii:
      (w->*reinterpret_cast<void (CWnd::*)(UINT, int, int)>(pfn))((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case AfxSig_v_ii:
      (w->*reinterpret_cast<void (CWnd::*)(int, int)>(pfn))(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case AfxSig_v_iDIS:
      (w->*reinterpret_cast<void (CWnd::*)(int, LPDRAWITEMSTRUCT)>(pfn))((int)wParam, (LPDRAWITEMSTRUCT)lParam);
      return TRUE;
    case AfxSig_v_DIS:
      (w->*reinterpret_cast<void (CWnd::*)(LPDRAWITEMSTRUCT)>(pfn))((LPDRAWITEMSTRUCT)lParam);
      return TRUE;
    case AfxSig_l_wl:
      return (w->*reinterpret_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
    case AfxSig_v_bu:
      (w->*reinterpret_cast<void (CWnd::*)(BOOL, UINT)>(pfn))((BOOL)wParam, (UINT)lParam);
      return 0;
    case AfxSig_v_uuu:
      (w->*reinterpret_cast<void (CWnd::*)(UINT, UINT, UINT)>(pfn))((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case AfxSig_u_v:
      return (LRESULT)(w->*reinterpret_cast<UINT (CWnd::*)()>(pfn))();
    case AfxSig_l_p:
      return (w->*reinterpret_cast<LRESULT (CWnd::*)(CPoint)>(pfn))(point());
    case AfxSig_v_b:
      (w->*reinterpret_cast<void (CWnd::*)(BOOL)>(pfn))((BOOL)wParam);
      return 0;
    case AfxSig_v_uWb:
      (w->*reinterpret_cast<void (CWnd::*)(UINT, CWnd*, BOOL)>(pfn))(LOWORD(wParam), CWnd::FromHandle((HWND)lParam),
                                                                     (BOOL)HIWORD(wParam));
      return 0;
    case AfxSig_v_ul:
      (w->*reinterpret_cast<void (CWnd::*)(UINT, LPARAM)>(pfn))((UINT)wParam, lParam);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT local = 0;
  if (pResult == NULL) pResult = &local;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *pResult = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    NMHDR* pNMHDR = (NMHDR*)lParam;
    if (pNMHDR == NULL || pNMHDR->hwndFrom == NULL) return FALSE;
    return OnNotify(wParam, lParam, pResult);
  }
  if (message == WM_CTLCOLOR) return FALSE;  // only the WM_CTLCOLOR* family carries the arguments
  // The colour messages all go to the one WM_CTLCOLOR entry.
  UINT lookup = afx::CtlColorType(message) >= 0 ? (UINT)WM_CTLCOLOR : message;
  for (const AFX_MSGMAP* map = GetMessageMap(); map != NULL;
       map = map->pfnGetBaseMap != NULL ? map->pfnGetBaseMap() : NULL) {
    const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(map->lpEntries, lookup, 0, 0);
    if (e == NULL) continue;
    *pResult = DispatchWndMsg(this, e, message, wParam, lParam);
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------------------------------
// Commands, notifications and reflection
// ---------------------------------------------------------------------------------------
namespace {

BOOL ReflectToChild(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  CWnd* pChild = CWnd::FromHandlePermanent(hWndChild);
  if (pChild == NULL) return FALSE;
  return pChild->OnChildNotify(message, wParam, lParam, pResult);
}

}  // namespace

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  HWND hWndCtrl = (HWND)lParam;
  int nCode = HIWORD(wParam);
  if (hWndCtrl == NULL) {
    nCode = CN_COMMAND;  // a menu or accelerator command
  } else {
    if (State().hLockoutNotifyWindow == m_hWnd) return TRUE;  // UpdateData is running
    // The control gets the first chance at its own notification.
    if (ReflectToChild(hWndCtrl, WM_COMMAND, wParam, lParam, NULL)) return TRUE;
    if (nID == 0) return FALSE;
  }
  return OnCmdMsg(nID, nCode, NULL, NULL);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  NMHDR* pNMHDR = (NMHDR*)lParam;
  if (pNMHDR == NULL) return FALSE;
  if (State().hLockoutNotifyWindow == m_hWnd) return TRUE;
  if (ReflectToChild(pNMHDR->hwndFrom, WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
  AFX_NOTIFY notify{pResult, pNMHDR};
  return OnCmdMsg((UINT)pNMHDR->idFrom, (int)MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, NULL);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_DRAWITEM:
      return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
      int nCode = HIWORD(wParam);
      if (CWnd::OnCmdMsg(0, (int)MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), NULL, NULL)) {
        if (pResult != NULL) *pResult = 1;
        return TRUE;
      }
      return FALSE;
    }
    case WM_NOTIFY: {
      NMHDR* pNMHDR = (NMHDR*)lParam;
      if (pNMHDR == NULL) return FALSE;
      AFX_NOTIFY notify{pResult, pNMHDR};
      return CWnd::OnCmdMsg(0, (int)MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, NULL);
    }
    default:
      break;
  }
  int type = afx::CtlColorType(message);
  if (type >= 0) {
    AFX_CTLCOLOR ctl{m_hWnd, (HDC)wParam, (UINT)type};
    LRESULT brush = 0;
    BOOL handled = CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, (LPARAM)&ctl, &brush);
    if (brush == 0) return FALSE;  // no brush: not handled, the parent answers
    if (pResult != NULL) *pResult = brush;
    return handled;
  }
  return FALSE;
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
  const MSG& msg = State().lastSentMsg;
  return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  CWnd* pWnd = FromHandlePermanent(hWndChild);
  if (pWnd == NULL) return FALSE;
  return pWnd->SendChildNotifyLastMsg(pResult);
}

namespace {

// The current message when it is `message` for `hWnd`; otherwise the one given.
LRESULT DefaultFor(CWnd* w, UINT message, WPARAM wParam, LPARAM lParam) {
  const MSG& cur = State().lastSentMsg;
  if (cur.hwnd == w->m_hWnd && cur.message == message) return w->Default();
  return w->DefWindowProc(message, wParam, lParam);
}

}  // namespace

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  UINT message = WM_CTLCOLORMSGBOX + (nCtlColor < CTLCOLOR_MAX ? nCtlColor : (UINT)CTLCOLOR_STATIC);
  WPARAM wParam = (WPARAM)SafeHdc(pDC);
  if (pWnd != NULL && pWnd->m_hWnd != NULL) {
    LRESULT brush = 0;
    if (pWnd->OnChildNotify(message, wParam, (LPARAM)pWnd->m_hWnd, &brush)) return (HBRUSH)brush;
  }
  const MSG& cur = State().lastSentMsg;
  if (cur.hwnd == m_hWnd && afx::CtlColorType(cur.message) >= 0) return (HBRUSH)Default();
  return (HBRUSH)DefWindowProc(message, wParam, (LPARAM)SafeHwnd(pWnd));
}

void CWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (lpDrawItemStruct != NULL && lpDrawItemStruct->CtlType != ODT_MENU &&
      ReflectToChild(lpDrawItemStruct->hwndItem, WM_DRAWITEM, (WPARAM)nIDCtl, (LPARAM)lpDrawItemStruct, NULL))
    return;
  DefaultFor(this, WM_DRAWITEM, (WPARAM)nIDCtl, (LPARAM)lpDrawItemStruct);
}

void CWnd::OnNcDestroy() {
  if (CWinThread* thread = AfxGetThread()) {
    if (thread->m_pMainWnd == this) {
      AfxPostQuitMessage(0);
      thread->m_pMainWnd = NULL;
    }
    if (thread->m_pActiveWnd == this) thread->m_pActiveWnd = NULL;
  }
  DefaultFor(this, WM_NCDESTROY, 0, 0);
  Detach();
  PostNcDestroy();
}

void CWnd::PostNcDestroy() {}

void CWnd::OnSysColorChange() {
  // Top-level windows pass the change on to their controls.
  if (m_hWnd != NULL && !(GetStyle() & WS_CHILD)) SendMessageToDescendants(WM_SYSCOLORCHANGE, 0, 0, TRUE, TRUE);
  DefaultFor(this, WM_SYSCOLORCHANGE, 0, 0);
}

LRESULT CWnd::OnHelpMessage(WPARAM wParam, LPARAM lParam) {
  // F1 (WM_HELP) in a top-level window becomes the application's help command.
  if (!(GetStyle() & WS_CHILD) && ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_CONTROL) >= 0 &&
      ::GetKeyState(VK_MENU) >= 0) {
    CWnd* pMain = AfxGetMainWnd();
    if (pMain == NULL || pMain->m_hWnd == NULL) pMain = this;
    pMain->SendMessage(WM_COMMAND, ID_HELP, 0);
    return TRUE;
  }
  return DefaultFor(this, WM_HELP, wParam, lParam);
}

namespace {

void SendToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
  for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != NULL;) {
    HWND hNext = ::GetWindow(hChild, GW_HWNDNEXT);
    if (bOnlyPerm) {
      if (CWnd* p = CWnd::FromHandlePermanent(hChild)) AfxCallWndProc(p, hChild, message, wParam, lParam);
    } else {
      ::SendMessageA(hChild, message, wParam, lParam);
    }
    if (bDeep && ::IsWindow(hChild)) SendToDescendants(hChild, message, wParam, lParam, bDeep, bOnlyPerm);
    hChild = hNext;
  }
}

}  // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
  if (m_hWnd != NULL) SendToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_CTLCOLOR()
  ON_WM_DRAWITEM()
  ON_WM_NCDESTROY()
  ON_WM_SYSCOLORCHANGE()
  ON_MESSAGE(WM_HELP, OnHelpMessage)
END_MESSAGE_MAP()

namespace framework_test {
int TempWindowObjects() { return afx::TempWindowCount(); }
bool HasTempWindowObject(HWND hWnd) { return afx::HasTempWindow(hWnd); }
}  // namespace framework_test
