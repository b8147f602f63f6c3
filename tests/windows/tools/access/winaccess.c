/* winaccess: the running menu as a screen reader on Windows reads it (MSAA through oleacc), for
 * the tests that run welcome.exe under Wine. A console program: lines on standard output,
 * fields separated by tabs, texts in UTF-8. The menu is the shown window captioned
 * "Welcome To Quillmoor" that has the product's button; every command waits up to 15 s for it.
 *
 *   winaccess tree          the menu's client object (AccessibleObjectFromWindow) and its
 *                           children (AccessibleChildren), one line each:
 *                             object ID ROLE NAME DESCRIPTION STATES ACTION VALUE X Y W H HRESULTS
 *                           ID "top" for the menu, else the control's id (its window through
 *                           WindowFromAccessibleObject); ROLE in hex; STATES as words; X Y W H
 *                           from accLocation, inside the menu's client area (its origin 0 0);
 *                           HRESULTS of get_accName, get_accRole, get_accState, accLocation.
 *                           Then "children COUNT HRESULT", "navigate ID ID ..." (first child,
 *                           then next to the end), "parent ID ID" (get_accParent of each child,
 *                           read as the window it is), "hit ID ID" (accHitTest of the menu at the
 *                           centre of each child), "focus ID" (get_accFocus of the menu), and
 *                           "window ID ROLE STATES" for each hidden child window.
 *   winaccess events COUNT SECONDS
 *                           prints "ready", then one line "focus ID ROLE NAME STATES" for each
 *                           EVENT_OBJECT_FOCUS of the menu's process and "state ID ROLE NAME
 *                           STATES" for each EVENT_OBJECT_STATECHANGE (SetWinEventHook, out of
 *                           context, read through AccessibleObjectFromEvent), until COUNT focus
 *                           events came or SECONDS passed.
 *   winaccess do NAME       accDoDefaultAction of the menu's child named NAME: "do NAME HRESULT".
 *   winaccess box           the failure box over the menu: its tree ("object" lines as above,
 *                           ID the control's id), then presses its default button through
 *                           accDoDefaultAction and, once the box is gone, asks the references it
 *                           kept again: "after WHAT HRESULT" for the box and each child.
 *   winaccess closed        keeps the menu's object and its children's, presses Close through
 *                           accDoDefaultAction, waits for the program to end, and asks them
 *                           again: "after WHAT HRESULT".
 *   winaccess rename ID TEXT
 *                           sets the text of the menu's control ID (WM_SETTEXT from outside) and
 *                           prints "name ID ROLE NAME STATES" for each EVENT_OBJECT_NAMECHANGE of
 *                           the menu's process until one comes for another control.
 *   winaccess count         "count now OBJECTS REFERENCES GDI" (below).
 *   winaccess soak ROUNDS   one round of every reading call (below) on the menu and each child
 *                           window, then "count before OBJECTS REFERENCES GDI" (the program's
 *                           accessible objects and the references held on them, the framework's
 *                           GDI handles), ROUNDS rounds, and
 *                           "count after ..." and "calls N".
 * Exit status 0 when the command ran, 1 when the menu never came or a step could not be taken. */
#define COBJMACROS
#include <windows.h>
#include <initguid.h>
#include <oleacc.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char kCaption[] = "Welcome To Quillmoor";
enum { kProductButton = 1000, kWaitSeconds = 15 };

static HWND g_menu;
static DWORD g_menuProcess;
static long g_calls;

static BOOL CALLBACK visitTopLevel(HWND window, LPARAM parameter) {
  char text[64] = "";
  GetWindowTextA(window, text, sizeof text);
  if (strcmp(text, kCaption) != 0 || !IsWindowVisible(window) || GetDlgItem(window, kProductButton) == NULL) return TRUE;
  *(HWND*)parameter = window;
  return FALSE;
}

static HWND waitForMenu(void) {
  for (int i = 0; i <= kWaitSeconds * 10; ++i) {
    HWND menu = NULL;
    EnumWindows(visitTopLevel, (LPARAM)&menu);
    if (menu != NULL) return menu;
    Sleep(100);
  }
  return NULL;
}

static VARIANT self(void) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = CHILDID_SELF;
  return v;
}

/* A BSTR as UTF-8, tabs and line ends as spaces (one field of a line); "" for none. */
static void printText(BSTR text) {
  if (text == NULL) return;
  int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
  char* bytes = length > 0 ? (char*)malloc((size_t)length) : NULL;
  if (bytes == NULL) return;
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, length, NULL, NULL);
  for (char* c = bytes; *c != '\0'; ++c)
    if (*c == '\t' || *c == '\r' || *c == '\n') *c = ' ';
  fputs(bytes, stdout);
  free(bytes);
}

static void printStates(long states) {
  static const struct {
    long bit;
    const char* word;
  } kWords[] = {{STATE_SYSTEM_FOCUSABLE, "focusable"}, {STATE_SYSTEM_FOCUSED, "focused"},
                {STATE_SYSTEM_DEFAULT, "default"},     {STATE_SYSTEM_UNAVAILABLE, "unavailable"},
                {STATE_SYSTEM_INVISIBLE, "invisible"}, {STATE_SYSTEM_LINKED, "linked"}};
  int first = 1;
  for (size_t i = 0; i < sizeof kWords / sizeof kWords[0]; ++i) {
    if (!(states & kWords[i].bit)) continue;
    printf("%s%s", first ? "" : " ", kWords[i].word);
    first = 0;
  }
  if (first) fputs("none", stdout);
}

/* The id of the window an object stands for: "top" for the menu, the control's id, "?". */
static const char* idOf(IDispatch* object) {
  static char id[16];
  HWND window = NULL;
  IAccessible* accessible = NULL;
  strcpy(id, "?");
  if (object == NULL || FAILED(IDispatch_QueryInterface(object, &IID_IAccessible, (void**)&accessible))) return id;
  if (SUCCEEDED(WindowFromAccessibleObject(accessible, &window)) && window != NULL)
    snprintf(id, sizeof id, window == g_menu || GetParent(window) == NULL ? "top" : "%d", GetDlgCtrlID(window));
  IAccessible_Release(accessible);
  return id;
}

static const char* idOfVariant(VARIANT* v) {
  if (v->vt == VT_DISPATCH) return idOf(v->pdispVal);
  if (v->vt == VT_I4 && v->lVal == CHILDID_SELF) return "self";
  return v->vt == VT_EMPTY ? "none" : "?";
}

/* One "object" line for `accessible` (its own element), located against `origin`. */
static void printObject(IAccessible* accessible, const char* id, POINT origin) {
  VARIANT me = self(), role, state;
  BSTR name = NULL, description = NULL, action = NULL, value = NULL;
  long x = 0, y = 0, w = 0, h = 0;
  VariantInit(&role);
  VariantInit(&state);
  HRESULT hName = IAccessible_get_accName(accessible, me, &name);
  HRESULT hRole = IAccessible_get_accRole(accessible, me, &role);
  HRESULT hState = IAccessible_get_accState(accessible, me, &state);
  HRESULT hLocation = IAccessible_accLocation(accessible, &x, &y, &w, &h, me);
  IAccessible_get_accDescription(accessible, me, &description);
  IAccessible_get_accDefaultAction(accessible, me, &action);
  IAccessible_get_accValue(accessible, me, &value);
  printf("object\t%s\t0x%lx\t", id, role.vt == VT_I4 ? (unsigned long)role.lVal : 0ul);
  printText(name);
  putchar('\t');
  printText(description);
  putchar('\t');
  printStates(state.vt == VT_I4 ? state.lVal : 0);
  putchar('\t');
  printText(action);
  putchar('\t');
  printText(value);
  printf("\t%ld %ld %ld %ld\t0x%08lx 0x%08lx 0x%08lx 0x%08lx\n", x - origin.x, y - origin.y, w, h, (unsigned long)hName,
         (unsigned long)hRole, (unsigned long)hState, (unsigned long)hLocation);
  SysFreeString(name);
  SysFreeString(description);
  SysFreeString(action);
  SysFreeString(value);
  VariantClear(&role);
  VariantClear(&state);
}

/* The children of `parent` through AccessibleChildren: up to `max` into `children`; the count. */
static long childrenOf(IAccessible* parent, VARIANT* children, long max, HRESULT* result) {
  long count = 0, got = 0;
  *result = IAccessible_get_accChildCount(parent, &count);
  if (FAILED(*result)) return 0;
  if (count > max) count = max;
  *result = AccessibleChildren(parent, 0, count, children, &got);
  return FAILED(*result) ? 0 : got;
}

static void clearAll(VARIANT* values, long count) {
  for (long i = 0; i < count; ++i) VariantClear(&values[i]);
}

static POINT clientOrigin(HWND window) {
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  return origin;
}

static IAccessible* objectOf(HWND window) {
  IAccessible* accessible = NULL;
  if (FAILED(AccessibleObjectFromWindow(window, (DWORD)OBJID_CLIENT, &IID_IAccessible, (void**)&accessible))) return NULL;
  return accessible;
}

static IAccessible* asAccessible(VARIANT* v) {
  IAccessible* accessible = NULL;
  if (v->vt == VT_DISPATCH && v->pdispVal != NULL)
    IDispatch_QueryInterface(v->pdispVal, &IID_IAccessible, (void**)&accessible);
  return accessible;
}

/* The "object" lines of a dialog and its children; the children stay in `children`. */
static long printTree(HWND dialog, IAccessible* top, VARIANT* children, long max) {
  POINT origin = clientOrigin(dialog);
  HRESULT result;
  printObject(top, "top", origin);
  long count = childrenOf(top, children, max, &result);
  for (long i = 0; i < count; ++i) {
    IAccessible* child = asAccessible(&children[i]);
    if (child == NULL) {
      printf("object\t?\tnot an object (vt %d)\n", children[i].vt);
      continue;
    }
    printObject(child, idOf(children[i].pdispVal), origin);
    IAccessible_Release(child);
  }
  printf("children\t%ld\t0x%08lx\n", count, (unsigned long)result);
  return count;
}

static int tree(void) {
  IAccessible* top = objectOf(g_menu);
  if (top == NULL) return 1;
  VARIANT children[32];
  long count = printTree(g_menu, top, children, 32);

  fputs("navigate", stdout);
  VARIANT me = self(), at;
  VariantInit(&at);
  IAccessible_accNavigate(top, NAVDIR_FIRSTCHILD, me, &at);
  for (int steps = 0; at.vt == VT_DISPATCH && steps < 32; ++steps) {
    printf("\t%s", idOf(at.pdispVal));
    IAccessible* current = asAccessible(&at);
    VariantClear(&at);
    if (current == NULL) break;
    IAccessible_accNavigate(current, NAVDIR_NEXT, me, &at);
    IAccessible_Release(current);
  }
  VariantClear(&at);
  putchar('\n');

  fputs("parent", stdout);
  for (long i = 0; i < count; ++i) {
    IAccessible* child = asAccessible(&children[i]);
    IDispatch* parent = NULL;
    if (child != NULL) IAccessible_get_accParent(child, &parent);
    printf("\t%s", parent != NULL ? idOf(parent) : "none");
    if (parent != NULL) IDispatch_Release(parent);
    if (child != NULL) IAccessible_Release(child);
  }
  putchar('\n');

  fputs("hit", stdout);
  for (long i = 0; i < count; ++i) {
    IAccessible* child = asAccessible(&children[i]);
    long x = 0, y = 0, w = 0, h = 0;
    VARIANT hit;
    VariantInit(&hit);
    if (child != NULL) IAccessible_accLocation(child, &x, &y, &w, &h, me);
    IAccessible_accHitTest(top, x + w / 2, y + h / 2, &hit);
    printf("\t%s", idOfVariant(&hit));
    VariantClear(&hit);
    if (child != NULL) IAccessible_Release(child);
  }
  putchar('\n');

  VARIANT focus;
  VariantInit(&focus);
  IAccessible_get_accFocus(top, &focus);
  printf("focus\t%s\n", idOfVariant(&focus));
  VariantClear(&focus);

  for (HWND window = GetWindow(g_menu, GW_CHILD); window != NULL; window = GetWindow(window, GW_HWNDNEXT)) {
    if (IsWindowVisible(window)) continue;
    IAccessible* hidden = objectOf(window);
    VARIANT role, state;
    VariantInit(&role);
    VariantInit(&state);
    if (hidden != NULL) {
      IAccessible_get_accRole(hidden, me, &role);
      IAccessible_get_accState(hidden, me, &state);
      IAccessible_Release(hidden);
    }
    printf("window\t%d\t0x%lx\t", GetDlgCtrlID(window), role.vt == VT_I4 ? (unsigned long)role.lVal : 0ul);
    printStates(state.vt == VT_I4 ? state.lVal : 0);
    putchar('\n');
  }
  clearAll(children, count);
  IAccessible_Release(top);
  return 0;
}

/* --- Focus events ---------------------------------------------------------------------------- */

/* The events heard, read in the order they came: the callback only queues them, since reading
 * an object calls into the menu and lets the next event in while the call waits. */
struct Heard {
  DWORD event;
  HWND window;
  LONG object, child;
};
static struct Heard g_heard[256];
static int g_queued, g_focusEvents;

static void CALLBACK onEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child, DWORD thread,
                             DWORD time) {
  if (g_queued == (int)(sizeof g_heard / sizeof g_heard[0])) return;
  struct Heard heard = {event, window, object, child};
  g_heard[g_queued++] = heard;
  if (event == EVENT_OBJECT_FOCUS) ++g_focusEvents;
}

static void printHeard(const struct Heard* heard) {
  IAccessible* accessible = NULL;
  VARIANT which, role, state;
  BSTR name = NULL;
  VariantInit(&which);
  VariantInit(&role);
  VariantInit(&state);
  const char* kind = heard->event == EVENT_OBJECT_FOCUS ? "focus" : heard->event == EVENT_OBJECT_NAMECHANGE ? "name" : "state";
  printf("%s\t%d\t", kind, GetDlgCtrlID(heard->window));
  if (FAILED(AccessibleObjectFromEvent(heard->window, (DWORD)heard->object, (DWORD)heard->child, &accessible, &which))) {
    puts("no object");
  } else {
    IAccessible_get_accRole(accessible, which, &role);
    IAccessible_get_accName(accessible, which, &name);
    IAccessible_get_accState(accessible, which, &state);
    printf("0x%lx\t", role.vt == VT_I4 ? (unsigned long)role.lVal : 0ul);
    printText(name);
    putchar('\t');
    printStates(state.vt == VT_I4 ? state.lVal : 0);
    putchar('\n');
    SysFreeString(name);
    VariantClear(&state);
    IAccessible_Release(accessible);
  }
  fflush(stdout);
}

static int events(int wanted, int seconds) {
  HWINEVENTHOOK focus = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, NULL, onEvent, g_menuProcess, 0,
                                        WINEVENT_OUTOFCONTEXT);
  HWINEVENTHOOK state = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE, NULL, onEvent,
                                        g_menuProcess, 0, WINEVENT_OUTOFCONTEXT);
  if (focus == NULL || state == NULL) return 1;
  puts("ready");
  fflush(stdout);
  DWORD end = GetTickCount() + (DWORD)seconds * 1000;
  int printed = 0;
  while ((g_focusEvents < wanted || printed < g_queued) && (LONG)(end - GetTickCount()) > 0) {
    MsgWaitForMultipleObjects(0, NULL, FALSE, 100, QS_ALLINPUT);
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    while (printed < g_queued) printHeard(&g_heard[printed++]);
  }
  UnhookWinEvent(focus);
  UnhookWinEvent(state);
  return 0;
}

/* Sets the text of the menu's control `id` from outside (WM_SETTEXT) and prints the name
 * changes heard until one comes for another control than `id` (the button it names). */
static int rename_(int id, const char* text) {
  HWND control = GetDlgItem(g_menu, id);
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, NULL, onEvent, g_menuProcess,
                                       0, WINEVENT_OUTOFCONTEXT);
  DWORD_PTR answer = 0;
  if (control == NULL || hook == NULL ||
      !SendMessageTimeoutA(control, WM_SETTEXT, 0, (LPARAM)text, SMTO_ABORTIFHUNG, 5000, &answer))
    return 1;
  DWORD end = GetTickCount() + kWaitSeconds * 1000;
  int printed = 0, other = 0;
  while (!other && (LONG)(end - GetTickCount()) > 0) {
    MsgWaitForMultipleObjects(0, NULL, FALSE, 100, QS_ALLINPUT);
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    for (; printed < g_queued; ++printed) {
      printHeard(&g_heard[printed]);
      other = other || g_heard[printed].window != control;
    }
  }
  UnhookWinEvent(hook);
  return 0;
}

static void printCounts(const char* when);

/* --- Default actions and kept references -------------------------------------------------- */

/* The child of `top` named `name` that has a default action (a reference), or NULL: a button
 * and the label that names it share the name, and a reader presses the button. */
static IAccessible* childNamed(IAccessible* top, const char* name) {
  VARIANT children[32];
  HRESULT result;
  long count = childrenOf(top, children, 32, &result);
  WCHAR wide[128];
  MultiByteToWideChar(CP_UTF8, 0, name, -1, wide, 128);
  IAccessible* found = NULL;
  for (long i = 0; i < count && found == NULL; ++i) {
    IAccessible* child = asAccessible(&children[i]);
    BSTR text = NULL, action = NULL;
    if (child != NULL && SUCCEEDED(IAccessible_get_accName(child, self(), &text)) && text != NULL &&
        lstrcmpW(text, wide) == 0 && IAccessible_get_accDefaultAction(child, self(), &action) == S_OK)
      found = child;
    else if (child != NULL)
      IAccessible_Release(child);
    SysFreeString(text);
    SysFreeString(action);
  }
  clearAll(children, count);
  return found;
}

static int doAction(const char* name) {
  IAccessible* top = objectOf(g_menu);
  IAccessible* child = top != NULL ? childNamed(top, name) : NULL;
  if (child == NULL) {
    fprintf(stderr, "no child named \"%s\"\n", name);
    return 1;
  }
  printf("do\t%s\t0x%08lx\n", name, (unsigned long)IAccessible_accDoDefaultAction(child, self()));
  IAccessible_Release(child);
  IAccessible_Release(top);
  return 0;
}

/* Asks each kept reference again: "after WHAT HRESULT" (get_accName, then accLocation). */
static void askAgain(const char* what, IAccessible* accessible) {
  BSTR name = NULL;
  long x, y, w, h;
  HRESULT named = IAccessible_get_accName(accessible, self(), &name);
  HRESULT located = IAccessible_accLocation(accessible, &x, &y, &w, &h, self());
  printf("after\t%s\t0x%08lx\t0x%08lx\n", what, (unsigned long)named, (unsigned long)located);
  SysFreeString(name);
}

static void askAllAgain(IAccessible* top, VARIANT* children, long count) {
  askAgain("top", top);
  for (long i = 0; i < count; ++i) {
    IAccessible* child = asAccessible(&children[i]);
    if (child == NULL) continue;
    askAgain("child", child);
    IAccessible_Release(child);
  }
}

/* The failure box: another shown dialog of the menu's process. */
static BOOL CALLBACK visitBox(HWND window, LPARAM parameter) {
  char className[16] = "";
  DWORD process = 0;
  GetClassNameA(window, className, sizeof className);
  GetWindowThreadProcessId(window, &process);
  if (window == g_menu || process != g_menuProcess || strcmp(className, "#32770") != 0 || !IsWindowVisible(window))
    return TRUE;
  *(HWND*)parameter = window;
  return FALSE;
}

static int box(void) {
  HWND found = NULL;
  for (int i = 0; i <= kWaitSeconds * 10 && found == NULL; ++i) {
    EnumWindows(visitBox, (LPARAM)&found);
    if (found == NULL) Sleep(100);
  }
  IAccessible* top = found != NULL ? objectOf(found) : NULL;
  if (top == NULL) {
    fprintf(stderr, "no failure box\n");
    return 1;
  }
  printCounts("before");
  VARIANT children[16];
  long count = printTree(found, top, children, 16);
  printCounts("read");
  HRESULT pressed = E_FAIL;
  for (long i = 0; i < count; ++i) {
    IAccessible* child = asAccessible(&children[i]);
    VARIANT state;
    VariantInit(&state);
    if (child != NULL && SUCCEEDED(IAccessible_get_accState(child, self(), &state)) && state.vt == VT_I4 &&
        (state.lVal & STATE_SYSTEM_DEFAULT))
      pressed = IAccessible_accDoDefaultAction(child, self());
    if (child != NULL) IAccessible_Release(child);
  }
  printf("pressed\t0x%08lx\n", (unsigned long)pressed);
  for (int i = 0; i < 100 && IsWindow(found); ++i) Sleep(100);
  printf("gone\t%s\n", IsWindow(found) ? "no" : "yes");
  askAllAgain(top, children, count);
  clearAll(children, count);
  IAccessible_Release(top);
  printCounts("released");
  return 0;
}

static int closed(void) {
  IAccessible* top = objectOf(g_menu);
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, g_menuProcess);
  if (top == NULL || process == NULL) return 1;
  VARIANT children[32];
  HRESULT result;
  long count = childrenOf(top, children, 32, &result);
  IAccessible* close = childNamed(top, "Close");
  if (close == NULL) return 1;
  printf("do\tClose\t0x%08lx\n", (unsigned long)IAccessible_accDoDefaultAction(close, self()));
  printf("ended\t%s\n", WaitForSingleObject(process, kWaitSeconds * 1000) == WAIT_OBJECT_0 ? "yes" : "no");
  askAgain("close", close);
  askAllAgain(top, children, count);
  IAccessible_Release(close);
  clearAll(children, count);
  IAccessible_Release(top);
  CloseHandle(process);
  return 0;
}

/* --- A thousand rounds of every reading call ---------------------------------------------- */

static void count(HRESULT ignored) {
  (void)ignored;
  ++g_calls;
}

static void readElement(IAccessible* accessible, VARIANT child) {
  BSTR text = NULL;
  VARIANT v;
  long x, y, w, h, topic;
  VariantInit(&v);
  count(IAccessible_get_accName(accessible, child, &text)), SysFreeString(text), text = NULL;
  count(IAccessible_get_accValue(accessible, child, &text)), SysFreeString(text), text = NULL;
  count(IAccessible_get_accDescription(accessible, child, &text)), SysFreeString(text), text = NULL;
  count(IAccessible_get_accHelp(accessible, child, &text)), SysFreeString(text), text = NULL;
  count(IAccessible_get_accKeyboardShortcut(accessible, child, &text)), SysFreeString(text), text = NULL;
  count(IAccessible_get_accDefaultAction(accessible, child, &text)), SysFreeString(text), text = NULL;
  count(IAccessible_get_accHelpTopic(accessible, &text, child, &topic)), SysFreeString(text), text = NULL;
  count(IAccessible_get_accRole(accessible, child, &v)), VariantClear(&v);
  count(IAccessible_get_accState(accessible, child, &v)), VariantClear(&v);
  count(IAccessible_accLocation(accessible, &x, &y, &w, &h, child));
  for (long direction = NAVDIR_UP; direction <= NAVDIR_LASTCHILD; ++direction)
    count(IAccessible_accNavigate(accessible, direction, child, &v)), VariantClear(&v);
}

static void readObject(IAccessible* accessible) {
  VARIANT v, children[32];
  IDispatch* dispatch = NULL;
  long x = 0, y = 0, w = 0, h = 0, n = 0;
  UINT types;
  HWND window;
  HRESULT result;
  VariantInit(&v);
  readElement(accessible, self());
  count(IAccessible_get_accChildCount(accessible, &n));
  long got = childrenOf(accessible, children, 32, &result);
  count(result);
  for (long i = 1; i <= got; ++i) {
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = i;
    readElement(accessible, id);
    count(IAccessible_get_accChild(accessible, id, &dispatch));
    if (dispatch != NULL) IDispatch_Release(dispatch), dispatch = NULL;
  }
  clearAll(children, got);
  count(IAccessible_get_accParent(accessible, &dispatch));
  if (dispatch != NULL) IDispatch_Release(dispatch), dispatch = NULL;
  count(IAccessible_get_accFocus(accessible, &v)), VariantClear(&v);
  count(IAccessible_get_accSelection(accessible, &v)), VariantClear(&v);
  IAccessible_accLocation(accessible, &x, &y, &w, &h, self());
  count(IAccessible_accHitTest(accessible, x + w / 2, y + h / 2, &v)), VariantClear(&v);
  count(IAccessible_accHitTest(accessible, x - 1000, y - 1000, &v)), VariantClear(&v);
  count(WindowFromAccessibleObject(accessible, &window));
  count(IAccessible_GetTypeInfoCount(accessible, &types));
}

static void round_(void) {
  for (HWND window = g_menu; window != NULL;
       window = window == g_menu ? GetWindow(g_menu, GW_CHILD) : GetWindow(window, GW_HWNDNEXT)) {
    IAccessible* accessible = objectOf(window);
    count(accessible != NULL ? S_OK : E_FAIL);
    if (accessible == NULL) continue;
    readObject(accessible);
    IAccessible_Release(accessible);
  }
}

static LRESULT ask(const char* message, WPARAM parameter) {
  DWORD_PTR answer = (DWORD_PTR)-1;
  if (!SendMessageTimeoutA(g_menu, RegisterWindowMessageA(message), parameter, 0, SMTO_ABORTIFHUNG, 5000, &answer))
    return -1;
  return (LRESULT)answer;
}

static void printCounts(const char* when) {
  printf("count\t%s\t%ld\t%ld\t%ld\n", when, (long)ask("WelcomeAccessibleObjects", 0),
         (long)ask("WelcomeAccessibleObjects", 1), (long)ask("WelcomeFrameworkGdiObjects", 0));
  fflush(stdout);
}

static int soak(int rounds) {
  round_();
  printCounts("before");
  g_calls = 0;
  for (int i = 0; i < rounds; ++i) round_();
  printCounts("after");
  printf("calls\t%ld\n", g_calls);
  return 0;
}

int main(int argc, char** argv) {
  const char* command = argc > 1 ? argv[1] : "";
  g_menu = waitForMenu();
  if (g_menu == NULL) {
    fprintf(stderr, "no menu window\n");
    return 1;
  }
  GetWindowThreadProcessId(g_menu, &g_menuProcess);
  CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
  int status = 2;
  if (strcmp(command, "tree") == 0)
    status = tree();
  else if (strcmp(command, "events") == 0 && argc == 4)
    status = events(atoi(argv[2]), atoi(argv[3]));
  else if (strcmp(command, "do") == 0 && argc == 3)
    status = doAction(argv[2]);
  else if (strcmp(command, "box") == 0)
    status = box();
  else if (strcmp(command, "closed") == 0)
    status = closed();
  else if (strcmp(command, "rename") == 0 && argc == 4)
    status = rename_(atoi(argv[2]), argv[3]);
  else if (strcmp(command, "count") == 0)
    printCounts("now"), status = 0;
  else if (strcmp(command, "soak") == 0 && argc == 3)
    status = soak(atoi(argv[2]));
  else
    fprintf(stderr, "usage: winaccess tree | events COUNT SECONDS | do NAME | box | closed | rename ID TEXT | count | "
                    "soak ROUNDS\n");
  fflush(stdout);
  CoUninitialize();
  return status;
}
