/*
 * Implements each window's IAccessible by turning every call's child id into a Target: the model's
 * node for this window, or another object that answers in its place. Each IAccessible method
 * checks its out pointers, runs inside Guarded (or AnswerText's own try), calls Resolve, forwards
 * to target.forward when one is set, and otherwise builds its answer from the node, the dialog's
 * children or the window's geometry. Children reach readers through ChildObject, which prefers the
 * window's own object from ObjectOfWindow and otherwise makes a standard one. Two process-wide
 * counters track objects and references for the count message answered in windows/Accessible.cpp.
 * After Disconnect, Resolve fails with RPC_E_DISCONNECTED, so every method that resolves answers
 * that.
 */
#include "windows/AccessibleObject.h"

#include <new>
#include <vector>

namespace a11y {

namespace {

// Objects constructed and not yet deleted; incremented in the constructor and decremented in the
// destructor, with interlocked calls so a count read from the window procedure is never torn.
LONG g_liveObjects = 0;
// Sum of all references on all objects, the creator's first one included: the constructor counts
// it, AddRef and Release move it with references_.
LONG g_heldReferences = 0;

// The child id that means the object itself; it is the default forwardChild and what is passed
// when a call is about this window rather than one of its children.
VARIANT Self() {
  VARIANT self;
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

// The client object's rectangle in screen pixels: a dialog's client area, a control's window.
RECT LocationOf(HWND hwnd, bool isTop) {
  RECT rect = {0, 0, 0, 0};
  // A control's whole window rectangle is already in screen coordinates; only the dialog's client
  // rectangle needs mapping.
  if (!isTop) {
    ::GetWindowRect(hwnd, &rect);
    return rect;
  }
  ::GetClientRect(hwnd, &rect);
  ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  // MapWindowPoints treats the RECT as two points: a client rectangle 0,0,300,200 whose origin
  // sits at screen 100,50 becomes 100,50,400,250.
  return rect;
}

}  // namespace

// What a call about a child id is about, once resolved: this window as the model presents it
// (node), or another object that answers for it (forward, asked about forwardChild): the
// object of one of the dialog's children, or the system's standard object of this window when
// the model does not present it. `system` is the standard object, held for the call.
class CAccessibleObject::Target {
 public:
  // With forwardChild defaulting to Self, a call forwarded to a child window's own object asks
  // that object about itself.
  Target() : forwardChild(Self()) {}
  // Both pointers hold one reference each for the length of the call; the destructor gives them
  // back on every return path, exceptions included.
  ~Target() {
    if (forward != nullptr) forward->Release();
    if (system != nullptr) system->Release();
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  Node node;
  bool isTop = false;
  std::vector<Node> children;  // the dialog's, when this window is the dialog
  // Set when another object answers: the standard object of this window, the dialog child's own
  // object, or a standard object made for that child.
  IAccessible* forward = nullptr;
  VARIANT forwardChild;
  IAccessible* system = nullptr;
};

// The standard object is made first so the new object always has one to fall back on; failure here
// makes ObjectOfWindow return null and the window procedure lets the system answer.
CAccessibleObject* CAccessibleObject::Create(HWND hwnd, const Runtime& runtime) {
  void* standard = nullptr;
  if (runtime.createStdAccessibleObject == nullptr ||
      FAILED(runtime.createStdAccessibleObject(hwnd, OBJID_CLIENT, IID_IAccessible, &standard)) || standard == nullptr)
    return nullptr;
  CAccessibleObject* object = new (std::nothrow) CAccessibleObject(hwnd, static_cast<IAccessible*>(standard), runtime);
  // The nothrow allocation failed: the standard object's only reference is dropped here, since no
  // object took it over.
  if (object == nullptr) static_cast<IAccessible*>(standard)->Release();
  return object;
}

// references_ starts at 1 (see the header), the reference returned to Create's caller, so
// g_heldReferences is raised to match.
CAccessibleObject::CAccessibleObject(HWND hwnd, IAccessible* standard, const Runtime& runtime)
    : hwnd_(hwnd), standard_(standard), runtime_(runtime) {
  ::InterlockedIncrement(&g_liveObjects);
  ::InterlockedIncrement(&g_heldReferences);
}

CAccessibleObject::~CAccessibleObject() {
  // standard_ is already null when Disconnect ran first, so it is released once only.
  if (standard_ != nullptr) standard_->Release();
  ::InterlockedDecrement(&g_liveObjects);
}

LONG CAccessibleObject::LiveObjects() { return g_liveObjects; }
LONG CAccessibleObject::HeldReferences() { return g_heldReferences; }

void CAccessibleObject::Disconnect() {
  // A second call does nothing; hwnd_ set to null is the mark every later call tests.
  if (hwnd_ == nullptr) return;
  hwnd_ = nullptr;
  // The member is cleared before Release so nothing reached from that Release can see a pointer
  // being let go.
  IAccessible* standard = standard_;
  standard_ = nullptr;
  standard->Release();
}

// --- IUnknown and IDispatch ----------------------------------------------------------------

HRESULT CAccessibleObject::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // IUnknown, IDispatch and IAccessible all return the same IAccessible pointer, so asking for
  // IUnknown through either base gives one identity.
  if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(IDispatch)) || IsEqualIID(iid, IID_IAccessible))
    *object = static_cast<IAccessible*>(this);
  else if (IsEqualIID(iid, __uuidof(IOleWindow)))
    *object = static_cast<IOleWindow*>(this);
  else
    return E_NOINTERFACE;
  // Each successful query hands out a reference of its own, which the caller must Release.
  AddRef();
  return S_OK;
}

ULONG CAccessibleObject::AddRef() {
  ::InterlockedIncrement(&g_heldReferences);
  return static_cast<ULONG>(::InterlockedIncrement(&references_));
}

ULONG CAccessibleObject::Release() {
  ::InterlockedDecrement(&g_heldReferences);
  // The object deletes itself when the last reference, the program's or a reader's, goes; the
  // returned count is read before that deletion can matter.
  LONG left = ::InterlockedDecrement(&references_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT CAccessibleObject::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_INVALIDARG;
  *count = 0;
  return S_OK;
}
HRESULT CAccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}
HRESULT CAccessibleObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
HRESULT CAccessibleObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}

// --- Resolving a child id ------------------------------------------------------------------

HRESULT CAccessibleObject::Resolve(const VARIANT& child, Target& target) {
  // Disconnected, or the window destroyed before WM_NCDESTROY reached Forget: readers are told the
  // object is gone.
  if (hwnd_ == nullptr || !::IsWindow(hwnd_)) return RPC_E_DISCONNECTED;
  // The standard object is held for the call, so a Disconnect during a nested call cannot free it
  // underneath.
  target.system = standard_;
  standard_->AddRef();
  HWND top = ::GetAncestor(hwnd_, GA_ROOT);
  // GA_ROOT of a dialog is itself, so only the dialog sees its list of children; a control gets
  // its node from its parent dialog.
  target.isTop = top == hwnd_;
  if (target.isTop) {
    target.node = DescribeTop(top);
    target.children = DescribeChildren(top);
  } else if (top != nullptr && ::GetParent(hwnd_) == top) {
    target.node = DescribeChild(top, hwnd_);
  }
  // The node is checked before the child id, so whatever the id is, the standard object judges it
  // when the model does not present this window.
  if (target.node.hwnd == nullptr) {  // not presented: the system's answer, about the same child
    target.forward = standard_;
    standard_->AddRef();
    target.forwardChild = child;
    return S_OK;
  }
  if (child.vt != VT_I4) return E_INVALIDARG;
  if (child.lVal == CHILDID_SELF) return S_OK;
  // Child ids are 1-based positions in reading order: id 3 picks children[2], and id 0 or one past
  // the end fails.
  if (!target.isTop || child.lVal < 1 || child.lVal > static_cast<LONG>(target.children.size())) return E_INVALIDARG;
  HWND hwnd = target.children[static_cast<size_t>(child.lVal - 1)].hwnd;
  // Cleared so no later step mistakes the dialog's node for the chosen child's.
  target.node = Node();
  if (CAccessibleObject* object = ObjectOfWindow(hwnd)) {
    target.forward = object;
    object->AddRef();
    return S_OK;
  }
  void* standard = nullptr;
  // A window with no object of ours, for instance one that was never subclassed, gets a standard
  // object whose one reference the Target now owns.
  HRESULT result = runtime_.createStdAccessibleObject(hwnd, OBJID_CLIENT, IID_IAccessible, &standard);
  if (FAILED(result)) return result;
  target.forward = static_cast<IAccessible*>(standard);
  return S_OK;
}

namespace {

// A child of the dialog as a reader gets it: its own object (ours, or the system's for a window
// that has none of ours).
HRESULT ChildObject(HWND hwnd, const Runtime& runtime, VARIANT* out) {
  // vt is set first so a failure below leaves an empty VARIANT rather than stale contents.
  out->vt = VT_EMPTY;
  IDispatch* dispatch = nullptr;
  if (CAccessibleObject* object = ObjectOfWindow(hwnd)) {
    dispatch = static_cast<IAccessible*>(object);
    // Our object is kept by its window without a reference for readers, so the VARIANT takes one
    // of its own.
    dispatch->AddRef();
  } else {
    HRESULT result = runtime.createStdAccessibleObject(hwnd, OBJID_CLIENT, __uuidof(IDispatch),
                                                       reinterpret_cast<void**>(&dispatch));
    if (FAILED(result)) return result;
  }
  out->vt = VT_DISPATCH;
  out->pdispVal = dispatch;
  return S_OK;
}

// The model's text (the program's code page) as a BSTR.
HRESULT ToBstr(const std::string& text, const Runtime& runtime, BSTR* out) {
  // The length is given explicitly, so no terminating null is counted; SysAllocStringLen adds its
  // own.
  int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  // Empty text gives length 0 and E_FAIL rather than an empty BSTR; AnswerText checks for empty
  // text before coming here.
  if (length <= 0) return E_FAIL;
  std::vector<wchar_t> wide(static_cast<size_t>(length));
  ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  *out = runtime.sysAllocStringLen(wide.data(), static_cast<UINT>(length));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

// One body for name, description and value: field picks the node's text, system picks the same
// getter on whichever object answers instead.
HRESULT CAccessibleObject::AnswerText(const VARIANT& child, BSTR* out, const std::string Node::*field,
                                      HRESULT (STDMETHODCALLTYPE IAccessible::*system)(VARIANT, BSTR*)) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  try {
    Target target;
    HRESULT result = Resolve(child, target);
    if (FAILED(result)) return result;
    if (target.forward != nullptr) return (target.forward->*system)(target.forwardChild, out);
    const std::string& text = target.node.*field;
    // The model has no text for this: the standard object's answer for the window itself is used,
    // e.g. the window text as a name.
    if (text.empty()) return (target.system->*system)(Self(), out);
    return ToBstr(text, runtime_, out);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

// Every answer that reads the model runs inside this: memory running out is the reader's
// E_OUTOFMEMORY, never an exception through the system's code.
template <class Answer>
HRESULT Guarded(Answer answer) {
  try {
    return answer();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

// --- IAccessible ---------------------------------------------------------------------------

HRESULT CAccessibleObject::get_accName(VARIANT child, BSTR* name) {
  return AnswerText(child, name, &Node::name, &IAccessible::get_accName);
}

HRESULT CAccessibleObject::get_accDescription(VARIANT child, BSTR* description) {
  return AnswerText(child, description, &Node::description, &IAccessible::get_accDescription);
}

// A link's value is its address, as the system's own links have it.
HRESULT CAccessibleObject::get_accValue(VARIANT child, BSTR* value) {
  return AnswerText(child, value, &Node::address, &IAccessible::get_accValue);
}

HRESULT CAccessibleObject::get_accRole(VARIANT child, VARIANT* role) {
  if (role == nullptr) return E_POINTER;
  role->vt = VT_EMPTY;
  return Guarded([&]() -> HRESULT {
    Target target;
    HRESULT result = Resolve(child, target);
    if (FAILED(result)) return result;
    if (target.forward != nullptr) return target.forward->get_accRole(target.forwardChild, role);
    role->vt = VT_I4;
    // The model's role is mapped through its row to the MSAA role constant.
    role->lVal = RowOf(target.node.role).msaa;
    return S_OK;
  });
}

HRESULT CAccessibleObject::get_accState(VARIANT child, VARIANT* state) {
  if (state == nullptr) return E_POINTER;
  state->vt = VT_EMPTY;
  return Guarded([&]() -> HRESULT {
    Target target;
    HRESULT result = Resolve(child, target);
    if (FAILED(result)) return result;
    if (target.forward != nullptr) return target.forward->get_accState(target.forwardChild, state);
    States states = StatesOf(target.node);
    LONG bits = 0;
    // Each model state sets one MSAA bit; a hidden, disabled default button gives UNAVAILABLE,
    // INVISIBLE and DEFAULT together.
    if (!states.enabled) bits |= STATE_SYSTEM_UNAVAILABLE;
    if (!states.visible) bits |= STATE_SYSTEM_INVISIBLE;
    if (states.focusable) bits |= STATE_SYSTEM_FOCUSABLE;
    if (states.focused) bits |= STATE_SYSTEM_FOCUSED;
    if (states.isDefault) bits |= STATE_SYSTEM_DEFAULT;
    if (target.node.role == Role::Link) bits |= STATE_SYSTEM_LINKED;
    state->vt = VT_I4;
    state->lVal = bits;
    return S_OK;
  });
}

HRESULT CAccessibleObject::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (action == nullptr) return E_POINTER;
  *action = nullptr;
  return Guarded([&]() -> HRESULT {
    Target target;
    HRESULT result = Resolve(child, target);
    if (FAILED(result)) return result;
    if (target.forward != nullptr) return target.forward->get_accDefaultAction(target.forwardChild, action);
    // S_FALSE with a null string tells the reader there is no default action, as distinct from a
    // failure.
    if (!HasAction(target.node)) return S_FALSE;
    return ToBstr(RowOf(target.node.role).msaaAction, runtime_, action);
  });
}

// What a click does, posted (a11y::DoAction): the reader's call returns at once, the launch
// and its pause run in the program's own loop.
HRESULT CAccessibleObject::accDoDefaultAction(VARIANT child) {
  return Guarded([&]() -> HRESULT {
    Target target;
    HRESULT result = Resolve(child, target);
    if (FAILED(result)) return result;
    if (target.forward != nullptr) return target.forward->accDoDefaultAction(target.forwardChild);
    // Asking to act on something without an action is answered as a member the object does not
    // have.
    if (!HasAction(target.node)) return DISP_E_MEMBERNOTFOUND;
    return DoAction(target.node) ? S_OK : E_FAIL;
  });
}

HRESULT CAccessibleObject::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) {
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
  *left = *top = *width = *height = 0;
  return Guarded([&]() -> HRESULT {
    Target target;
    HRESULT result = Resolve(child, target);
    if (FAILED(result)) return result;
    if (target.forward != nullptr) return target.forward->accLocation(left, top, width, height, target.forwardChild);
    RECT rect = LocationOf(hwnd_, target.isTop);
    *left = rect.left;
    *top = rect.top;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return S_OK;
  });
}

// A control never has children of its own here; the dialog's count is the number of controls the
// model presents.
HRESULT CAccessibleObject::get_accChildCount(LONG* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return Guarded([&]() -> HRESULT {
    Target target;
    HRESULT result = Resolve(Self(), target);
    if (FAILED(result)) return result;
    if (target.forward != nullptr) return target.forward->get_accChildCount(count);
    *count = target.isTop ? static_cast<LONG>(target.children.size()) : 0;
    return S_OK;
  });
}

HRESULT CAccessibleObject::get_accChild(VARIANT child, IDispatch** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  return Guarded([&]() -> HRESULT {
    Target target;
    HRESULT result = Resolve(Self(), target);
    if (FAILED(result)) return result;
    if (target.forward != nullptr) return target.forward->get_accChild(child, object);
    // Checked after forwarding, so a window the model does not present lets the system judge the
    // id.
    if (!target.isTop || child.vt != VT_I4 || child.lVal < 1 || child.lVal > static_cast<LONG>(target.children.size()))
      return E_INVALIDARG;
    VARIANT found;
    result = ChildObject(target.children[static_cast<size_t>(child.lVal - 1)].hwnd, runtime_, &found);
    if (FAILED(result)) return result;
    *object = found.pdispVal;
    return S_OK;
  });
}

HRESULT CAccessibleObject::get_accParent(IDispatch** parent) {
  if (parent == nullptr) return E_POINTER;
  *parent = nullptr;
  return Guarded([&]() -> HRESULT {
    Target target;
    HRESULT result = Resolve(Self(), target);
    if (FAILED(result)) return result;
    if (target.forward != nullptr) return target.forward->get_accParent(parent);
    // The dialog's parent lies outside the model, so the standard object's answer is used.
    if (target.isTop) return target.system->get_accParent(parent);
    VARIANT found;
    // A control's parent is the dialog, returned as the dialog's own object when it has one.
    result = ChildObject(::GetParent(hwnd_), runtime_, &found);
    if (FAILED(result)) return result;
    *parent = found.pdispVal;
    return S_OK;
  });
}

HRESULT CAccessibleObject::get_accFocus(VARIANT* focus) {
  if (focus == nullptr) return E_POINTER;
  focus->vt = VT_EMPTY;
  return Guarded([&]() -> HRESULT {
    Target target;
    HRESULT result = Resolve(Self(), target);
    if (FAILED(result)) return result;
    if (target.forward != nullptr) return target.forward->get_accFocus(focus);
    HWND focused = ::GetFocus();
    if (focused == hwnd_) {
      *focus = Self();
      return S_OK;
    }
    // Only the presented controls are searched; focus on any other window answers S_FALSE, as does
    // focus outside the dialog.
    for (const Node& node : target.children)
      if (node.hwnd == focused) return ChildObject(node.hwnd, runtime_, focus);
    return S_FALSE;
  });
}

HRESULT CAccessibleObject::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (child == nullptr) return E_POINTER;
  child->vt = VT_EMPTY;
  return Guarded([&]() -> HRESULT {
    Target target;
    HRESULT result = Resolve(Self(), target);
    if (FAILED(result)) return result;
    if (target.forward != nullptr) return target.forward->accHitTest(x, y, child);
    POINT point = {x, y};
    // Children are tested in reading order and the first rectangle holding the point wins, ahead
    // of the window itself.
    for (const Node& node : target.children) {
      RECT rect;
      if (::GetWindowRect(node.hwnd, &rect) && ::PtInRect(&rect, point)) return ChildObject(node.hwnd, runtime_, child);
    }
    RECT own = LocationOf(hwnd_, target.isTop);
    if (!::PtInRect(&own, point)) return S_FALSE;
    *child = Self();
    return S_OK;
  });
}

// The next (step 1) or previous (-1) control of the dialog in reading order from `from`.
HRESULT CAccessibleObject::Sibling(HWND from, int step, VARIANT* end) {
  // The list is rebuilt from the dialog each time, so order follows the model as it is now.
  std::vector<Node> children = DescribeChildren(::GetAncestor(from, GA_ROOT));
  for (size_t i = 0; i < children.size(); ++i) {
    if (children[i].hwnd != from) continue;
    size_t next = i + static_cast<size_t>(step);
    // With step -1 from index 0 the unsigned sum wraps to the largest size_t, so both ends answer
    // S_FALSE.
    if (next >= children.size()) return S_FALSE;  // wraps below zero too
    return ChildObject(children[next].hwnd, runtime_, end);
  }
  return S_FALSE;
}

HRESULT CAccessibleObject::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (end == nullptr) return E_POINTER;
  end->vt = VT_EMPTY;
  return Guarded([&]() -> HRESULT {
    Target target;
    HRESULT result = Resolve(start, target);
    if (FAILED(result)) return result;
    if (target.forward != nullptr) return target.forward->accNavigate(direction, target.forwardChild, end);
    switch (direction) {
      case NAVDIR_FIRSTCHILD:
      case NAVDIR_LASTCHILD:
        if (target.children.empty()) return S_FALSE;
        // For a control children is empty, so first and last child answer S_FALSE.
        return ChildObject((direction == NAVDIR_FIRSTCHILD ? target.children.front() : target.children.back()).hwnd,
                           runtime_, end);
      case NAVDIR_NEXT:
      case NAVDIR_PREVIOUS:
        // A dialog's next or previous is among the top-level windows, left to the system below.
        if (!target.isTop) return Sibling(hwnd_, direction == NAVDIR_NEXT ? 1 : -1, end);
        break;
      default:
        break;
    }
    // Among the program's top-level windows, and the directions on the screen: the system's.
    return target.system->accNavigate(direction, Self(), end);
  });
}

// What the model leaves to the system: help, the keyboard shortcut, the selection, accSelect.
HRESULT CAccessibleObject::get_accHelp(VARIANT child, BSTR* help) {
  if (help == nullptr) return E_POINTER;
  *help = nullptr;
  return Guarded([&]() -> HRESULT {
    Target target;
    HRESULT result = Resolve(child, target);
    if (FAILED(result)) return result;
    // The standard object answers: forwardChild is the child id when the model does not present
    // this window, otherwise Self about this window or the forwarded child's own object.
    IAccessible* answer = target.forward != nullptr ? target.forward : target.system;
    return answer->get_accHelp(target.forwardChild, help);
  });
}

HRESULT CAccessibleObject::get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) {
  if (file == nullptr || topic == nullptr) return E_POINTER;
  *file = nullptr;
  *topic = 0;
  return Guarded([&]() -> HRESULT {
    Target target;
    HRESULT result = Resolve(child, target);
    if (FAILED(result)) return result;
    IAccessible* answer = target.forward != nullptr ? target.forward : target.system;
    return answer->get_accHelpTopic(file, target.forwardChild, topic);
  });
}

HRESULT CAccessibleObject::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  if (shortcut == nullptr) return E_POINTER;
  *shortcut = nullptr;
  return Guarded([&]() -> HRESULT {
    Target target;
    HRESULT result = Resolve(child, target);
    if (FAILED(result)) return result;
    IAccessible* answer = target.forward != nullptr ? target.forward : target.system;
    return answer->get_accKeyboardShortcut(target.forwardChild, shortcut);
  });
}

HRESULT CAccessibleObject::get_accSelection(VARIANT* selection) {
  if (selection == nullptr) return E_POINTER;
  selection->vt = VT_EMPTY;
  return Guarded([&]() -> HRESULT {
    Target target;
    HRESULT result = Resolve(Self(), target);
    if (FAILED(result)) return result;
    // Selection is always the standard object's answer about this window, whatever the model
    // holds.
    return target.system->get_accSelection(selection);
  });
}

HRESULT CAccessibleObject::accSelect(LONG flags, VARIANT child) {
  return Guarded([&]() -> HRESULT {
    Target target;
    HRESULT result = Resolve(child, target);
    if (FAILED(result)) return result;
    IAccessible* answer = target.forward != nullptr ? target.forward : target.system;
    return answer->accSelect(flags, target.forwardChild);
  });
}

// Setting a name or value is no longer part of the interface (the documentation says so).
HRESULT CAccessibleObject::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }
HRESULT CAccessibleObject::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }

// --- IOleWindow ----------------------------------------------------------------------------

HRESULT CAccessibleObject::GetWindow(HWND* hwnd) {
  if (hwnd == nullptr) return E_POINTER;
  *hwnd = hwnd_;
  // The window is written even when null, so a disconnected object gives a null window along with
  // the error.
  return hwnd_ != nullptr ? S_OK : RPC_E_DISCONNECTED;
}

HRESULT CAccessibleObject::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

}  // namespace a11y
