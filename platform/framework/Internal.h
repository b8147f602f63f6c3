// State shared by the framework's own sources: the message being processed, the creation
// hook, the notification lock-out, and the handle maps of temporary objects.
#pragma once

#include <new>
#include <unordered_map>

#include "Framework.h"
#include "framework/FrameworkTest.h"

namespace afx {

struct ThreadState {
  MSG lastSentMsg{};              // the message whose handler is running (Default())
  CWnd* pWndInit = nullptr;       // the object the next created window is attached to
  HHOOK hHookOldCbtFilter = nullptr;
  int hookDepth = 0;
  HWND hLockoutNotifyWindow = nullptr;  // UpdateData is running: no notifications
  int dispatchDepth = 0;          // window procedures running on the stack
};
ThreadState& State();

// A map from handles to temporary objects made by FromHandle. Objects are deleted at idle
// time, or earlier when their handle is no longer valid and nothing is being dispatched.
template <class Handle, class Object>
class TempMap {
 public:
  ~TempMap() { Clear(); }
  Object* Find(Handle h) const {
    auto it = m_map.find(h);
    return it == m_map.end() ? nullptr : it->second;
  }
  // Takes `p` over; when memory runs out it is released and CMemoryException thrown.
  void Add(Handle h, Object* p) {
    try {
      m_map[h] = p;
    } catch (const std::bad_alloc&) {
      Release(p);
      AfxThrowMemoryException();
    }
  }
  void Remove(Handle h) { m_map.erase(h); }
  template <class Dead>
  void Purge(Dead isDead) {
    for (auto it = m_map.begin(); it != m_map.end();) {
      if (isDead(it->first, it->second)) {
        Object* p = it->second;
        it = m_map.erase(it);
        Release(p);
      } else {
        ++it;
      }
    }
  }
  void Clear() {
    auto map = std::move(m_map);
    m_map.clear();
    for (auto& e : map) Release(e.second);
  }
  int Count() const { return (int)m_map.size(); }

 private:
  static void Release(Object* p);
  std::unordered_map<Handle, Object*> m_map;
};

// Deletes the temporary objects of dead handles when no window procedure is running.
void PurgeDeadTemporaries();
void PurgeDeadWindows();
void PurgeDeadDCs();
void PurgeDeadGdiObjects();
int TempWindowCount();
bool HasTempWindow(HWND hWnd);
int TempDCCount();
int TempGdiCount();
// The platform's GDI handles that CGdiObject objects hold now (temporary objects included).
int HeldGdiHandles();

// A registered message that the framework's window procedure answers itself, for any of its
// windows and before their own handlers: set by the entry point of a system that lets other
// processes ask the running program (0 and NULL: none).
using MessageAnswer = LRESULT (*)();
void SetMessageAnswer(UINT message, MessageAnswer answer);

// Asks the system's help viewer for `data` in `helpFile` (WinHelpA). Each system has its own
// (framework/HelpViewer.cpp, windows/HelpViewer.cpp).
BOOL CallHelpViewer(HWND hWnd, LPCSTR helpFile, UINT command, ULONG_PTR data);

// The CTLCOLOR kind of a WM_CTLCOLOR* message, or -1.
inline int CtlColorType(UINT message) {
  return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ? (int)(message - WM_CTLCOLORMSGBOX) : -1;
}

// Handles a CException* (or an allocation failure) that a handler let out.
LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);

}  // namespace afx

// Null-safe handle reads for the framework's own code.
inline HWND SafeHwnd(const CWnd* p) { return p != nullptr ? p->m_hWnd : NULL; }
inline HGDIOBJ SafeHandle(const CGdiObject* p) { return p != nullptr ? p->m_hObject : NULL; }
inline HDC SafeHdc(const CDC* p) { return p != nullptr ? p->m_hDC : NULL; }
