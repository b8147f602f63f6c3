// The IAccessible of a window of the program (its client object, OBJID_CLIENT), answered from
// the shared model (access/Accessible.h) each time a reader asks: the dialog is a dialog whose
// children are the controls the model presents, in reading order, each a full object of its own
// window; an icon button is a push button named by its title and described by the text beside
// it, the link a link whose value is its address. What the model does not present (a hidden
// control, a picture) and what it does not answer (help, keyboard shortcut, selection, focus
// taken through accSelect) is the system's standard object's answer (CreateStdAccessibleObject).
//
// An object is the window's as long as the window lives: Disconnect() is called when the window
// goes, after which every call answers RPC_E_DISCONNECTED (what a reader is told of an object
// whose control was dismissed) and the object holds nothing of the window or the system; it is
// freed when the last reader that kept a reference releases it.
#pragma once

#include <string>

#include "Win32.h"
#include "access/Accessible.h"

#include <oleacc.h>

namespace a11y {

// The functions of the system's accessibility and COM runtimes that the objects call, loaded
// at run time (windows/Accessible.cpp).
struct Runtime {
  HRESULT(WINAPI* createStdAccessibleObject)(HWND, LONG, REFIID, void**) = nullptr;
  LRESULT(WINAPI* lresultFromObject)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
  BSTR(WINAPI* sysAllocStringLen)(const OLECHAR*, UINT) = nullptr;
};

class CAccessibleObject final : public IAccessible, public IOleWindow {
 public:
  // The object of `hwnd` with one reference, the caller's; null when the system's standard
  // object cannot be had or memory runs out.
  static CAccessibleObject* Create(HWND hwnd, const Runtime& runtime);

  // The window went: every later call answers RPC_E_DISCONNECTED.
  void Disconnect();

  // The objects alive in the process, and the references held on them (the program's own
  // included), for a tool that checks that nothing is left behind.
  static LONG LiveObjects();
  static LONG HeldReferences();

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IDispatch: no type information; readers call IAccessible's methods directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

  // IOleWindow: the window of the object (WindowFromAccessibleObject asks for it).
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) override;
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override;

 private:
  class Target;

  CAccessibleObject(HWND hwnd, IAccessible* standard, const Runtime& runtime);
  ~CAccessibleObject();
  CAccessibleObject(const CAccessibleObject&) = delete;
  CAccessibleObject& operator=(const CAccessibleObject&) = delete;

  HRESULT Resolve(const VARIANT& child, Target& target);
  HRESULT AnswerText(const VARIANT& child, BSTR* out, const std::string Node::*field,
                     HRESULT (STDMETHODCALLTYPE IAccessible::*system)(VARIANT, BSTR*));
  HRESULT Sibling(HWND from, int step, VARIANT* end);

  HWND hwnd_;
  IAccessible* standard_;
  const Runtime& runtime_;
  LONG references_ = 1;
};

// The object of a window that answers WM_GETOBJECT through windows/Accessible.cpp, made on the
// first ask and kept until the window goes (no reference is given); null for another window.
CAccessibleObject* ObjectOfWindow(HWND hwnd);

}  // namespace a11y
