/* winaccess: what a screen reader on Windows is told about the running menu, read as a reader
 * reads it (AccessibleObjectFromWindow on each window, then the IAccessible of the window's
 * client object), for the tests that run welcome.exe under Wine. A console program: its lines
 * reach the terminal that runs it, texts in UTF-8.
 *   winaccess menu [SECONDS]   one line for the menu and one for each of its child windows,
 *                              fields separated by tabs:
 *                                window ID CLASS visible|hidden ROLE NAME DESCRIPTION
 *                                       HRESULTS (of AccessibleObjectFromWindow, get_accRole,
 *                                       get_accName, get_accDescription)
 *                              ROLE in hex (0x2b a push button), ID "top" for the menu
 *   winaccess focus [SECONDS]  the control that has the keyboard focus in the menu's thread:
 *                                focus ID CLASS NAME
 *   winaccess annotate         the system's annotation service tried on a window of this
 *                              program's own: each call and its result, then what a reader is
 *                              told (lines "call WHAT HRESULT" and "read WHAT HRESULT VALUE"),
 *                              and last "honoured yes|no": whether the annotated name, description
 *                              and role are what get_accName, get_accDescription and get_accRole
 *                              answer
 * menu and focus wait up to SECONDS (default 15) for the menu; exit status 1 when it never
 * comes or a call fails, 0 otherwise. */
#define COBJMACROS
#include <windows.h>
#include <initguid.h>
#include <oleacc.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char kCaption[] = "Welcome To Quillmoor";
enum { kProductButton = 1000 };

static BOOL CALLBACK visitTopLevel(HWND window, LPARAM parameter) {
  char text[64] = "";
  GetWindowTextA(window, text, sizeof text);
  if (strcmp(text, kCaption) != 0 || !IsWindowVisible(window) || GetDlgItem(window, kProductButton) == NULL) return TRUE;
  *(HWND*)parameter = window;
  return FALSE;
}

static HWND waitForMenu(int seconds) {
  for (int i = 0; i <= seconds * 10; ++i) {
    HWND menu = NULL;
    EnumWindows(visitTopLevel, (LPARAM)&menu);
    if (menu != NULL) return menu;
    Sleep(100);
  }
  return NULL;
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

struct Reading {
  HRESULT object, role, name, description;
  long roleValue;
  BSTR nameValue, descriptionValue;
};

/* What a reader is told about the client object of `window` itself (CHILDID_SELF). */
static void readWindow(HWND window, struct Reading* reading) {
  IAccessible* accessible = NULL;
  VARIANT self, role;
  memset(reading, 0, sizeof *reading);
  reading->role = reading->name = reading->description = E_FAIL;
  reading->roleValue = -1;
  reading->object = AccessibleObjectFromWindow(window, (DWORD)OBJID_CLIENT, &IID_IAccessible, (void**)&accessible);
  if (FAILED(reading->object) || accessible == NULL) return;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  VariantInit(&role);
  reading->role = IAccessible_get_accRole(accessible, self, &role);
  if (SUCCEEDED(reading->role) && role.vt == VT_I4) reading->roleValue = role.lVal;
  VariantClear(&role);
  reading->name = IAccessible_get_accName(accessible, self, &reading->nameValue);
  reading->description = IAccessible_get_accDescription(accessible, self, &reading->descriptionValue);
  IAccessible_Release(accessible);
}

static void freeReading(struct Reading* reading) {
  SysFreeString(reading->nameValue);
  SysFreeString(reading->descriptionValue);
}

static void describeWindow(HWND window, const char* id) {
  struct Reading reading;
  char className[64] = "";
  GetClassNameA(window, className, sizeof className);
  readWindow(window, &reading);
  printf("window\t%s\t%s\t%s\t0x%lx\t", id, className, IsWindowVisible(window) ? "visible" : "hidden",
         (unsigned long)reading.roleValue);
  printText(reading.nameValue);
  putchar('\t');
  printText(reading.descriptionValue);
  printf("\t0x%08lx 0x%08lx 0x%08lx 0x%08lx\n", (unsigned long)reading.object, (unsigned long)reading.role,
         (unsigned long)reading.name, (unsigned long)reading.description);
  freeReading(&reading);
}

static int describeMenu(HWND menu) {
  describeWindow(menu, "top");
  for (HWND child = GetWindow(menu, GW_CHILD); child != NULL; child = GetWindow(child, GW_HWNDNEXT)) {
    char id[16];
    snprintf(id, sizeof id, "%d", GetDlgCtrlID(child));
    describeWindow(child, id);
  }
  return 0;
}

static int describeFocus(HWND menu, int seconds) {
  GUITHREADINFO info;
  memset(&info, 0, sizeof info);
  info.cbSize = sizeof info;
  DWORD thread = GetWindowThreadProcessId(menu, NULL);
  for (int i = 0; i <= seconds * 10; ++i) {
    if (GetGUIThreadInfo(thread, &info) && info.hwndFocus != NULL) break;
    Sleep(100);
  }
  if (info.hwndFocus == NULL) {
    fprintf(stderr, "no window of the menu's thread has the focus\n");
    return 1;
  }
  struct Reading reading;
  char className[64] = "";
  GetClassNameA(info.hwndFocus, className, sizeof className);
  readWindow(info.hwndFocus, &reading);
  printf("focus\t%d\t%s\t", GetDlgCtrlID(info.hwndFocus), className);
  printText(reading.nameValue);
  putchar('\n');
  freeReading(&reading);
  return 0;
}

/* --- The annotation service tried on a window of the probe's own --------------------------- */

static const WCHAR kAnnotatedName[] = L"Annotated name";
static const WCHAR kAnnotatedDescription[] = L"Annotated description";
static const WCHAR kServedName[] = L"Served name";

static void call(const char* what, HRESULT result) { printf("call %s 0x%08lx\n", what, (unsigned long)result); }

static void read(const char* what, const struct Reading* reading) {
  printf("read %s object 0x%08lx role 0x%08lx 0x%lx name 0x%08lx \"", what, (unsigned long)reading->object,
         (unsigned long)reading->role, (unsigned long)reading->roleValue, (unsigned long)reading->name);
  printText(reading->nameValue);
  printf("\" description 0x%08lx \"", (unsigned long)reading->description);
  printText(reading->descriptionValue);
  printf("\"\n");
}

static BOOL same(BSTR text, const WCHAR* expected) { return text != NULL && lstrcmpW(text, expected) == 0; }

/* A callback server that names every element it is asked about kServedName, and counts. */
struct Server {
  IAccPropServer iface;
  LONG calls;
};

static HRESULT WINAPI serverQueryInterface(IAccPropServer* self, REFIID iid, void** object) {
  if (IsEqualIID(iid, &IID_IUnknown) || IsEqualIID(iid, &IID_IAccPropServer)) {
    *object = self;
    return S_OK;
  }
  *object = NULL;
  return E_NOINTERFACE;
}
static ULONG WINAPI serverAddRef(IAccPropServer* self) { (void)self; return 2; }
static ULONG WINAPI serverRelease(IAccPropServer* self) { (void)self; return 1; }
static HRESULT WINAPI serverGetPropValue(IAccPropServer* self, const BYTE* identity, DWORD length, MSAAPROPID property,
                                         VARIANT* value, BOOL* has) {
  (void)identity, (void)length;
  ((struct Server*)self)->calls++;
  VariantInit(value);
  *has = FALSE;
  if (IsEqualGUID(&property, &PROPID_ACC_NAME)) {
    value->vt = VT_BSTR;
    value->bstrVal = SysAllocString(kServedName);
    *has = TRUE;
  }
  return S_OK;
}
static IAccPropServerVtbl serverVtbl = {serverQueryInterface, serverAddRef, serverRelease, serverGetPropValue};

static int tryAnnotations(void) {
  HRESULT initialised = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
  call("CoInitializeEx", initialised);
  IAccPropServices* services = NULL;
  HRESULT created = CoCreateInstance(&CLSID_AccPropServices, NULL, CLSCTX_INPROC_SERVER, &IID_IAccPropServices,
                                     (void**)&services);
  call("CoCreateInstance(CLSID_AccPropServices)", created);
  HWND plain = CreateWindowA("BUTTON", "", WS_OVERLAPPEDWINDOW | BS_PUSHBUTTON, 0, 0, 80, 30, NULL, NULL, NULL, NULL);
  HWND served = CreateWindowA("BUTTON", "", WS_OVERLAPPEDWINDOW | BS_PUSHBUTTON, 0, 0, 80, 30, NULL, NULL, NULL, NULL);
  if (plain == NULL || served == NULL) {
    fprintf(stderr, "no window of its own: %lu\n", GetLastError());
    return 1;
  }
  struct Reading before, after, serverReading;
  readWindow(plain, &before);
  read("before", &before);
  BOOL honoured = FALSE;
  if (SUCCEEDED(created) && services != NULL) {
    VARIANT role;
    VariantInit(&role);
    role.vt = VT_I4;
    role.lVal = ROLE_SYSTEM_LINK;
    call("SetHwndPropStr(PROPID_ACC_NAME)",
         IAccPropServices_SetHwndPropStr(services, plain, (DWORD)OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME, kAnnotatedName));
    call("SetHwndPropStr(PROPID_ACC_DESCRIPTION)",
         IAccPropServices_SetHwndPropStr(services, plain, (DWORD)OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                                         kAnnotatedDescription));
    call("SetHwndProp(PROPID_ACC_ROLE)",
         IAccPropServices_SetHwndProp(services, plain, (DWORD)OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_ROLE, role));
    readWindow(plain, &after);
    read("annotated", &after);
    honoured = same(after.nameValue, kAnnotatedName) && same(after.descriptionValue, kAnnotatedDescription) &&
               after.roleValue == ROLE_SYSTEM_LINK;
    freeReading(&after);

    struct Server server = {{&serverVtbl}, 0};
    MSAAPROPID props[] = {PROPID_ACC_NAME};
    call("SetHwndPropServer(PROPID_ACC_NAME)",
         IAccPropServices_SetHwndPropServer(services, served, (DWORD)OBJID_CLIENT, CHILDID_SELF, props, 1, &server.iface,
                                            ANNO_THIS));
    readWindow(served, &serverReading);
    read("served", &serverReading);
    printf("server calls %ld\n", server.calls);
    honoured = honoured && same(serverReading.nameValue, kServedName) && server.calls > 0;
    freeReading(&serverReading);
    call("ClearHwndProps", IAccPropServices_ClearHwndProps(services, plain, (DWORD)OBJID_CLIENT, CHILDID_SELF, props, 1));
    call("ClearHwndProps(served)",
         IAccPropServices_ClearHwndProps(services, served, (DWORD)OBJID_CLIENT, CHILDID_SELF, props, 1));
    IAccPropServices_Release(services);
  }
  freeReading(&before);
  DestroyWindow(plain);
  DestroyWindow(served);
  printf("honoured %s\n", honoured ? "yes" : "no");
  if (SUCCEEDED(initialised)) CoUninitialize();
  return 0;
}

int main(int argc, char** argv) {
  const char* command = argc > 1 ? argv[1] : "";
  int seconds = argc > 2 ? atoi(argv[2]) : 15;
  int status = 2;
  if (strcmp(command, "annotate") == 0) {
    status = tryAnnotations();
  } else if (strcmp(command, "menu") == 0 || strcmp(command, "focus") == 0) {
    HWND menu = waitForMenu(seconds);
    if (menu == NULL) {
      fprintf(stderr, "no menu window\n");
      return 1;
    }
    CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    status = strcmp(command, "menu") == 0 ? describeMenu(menu) : describeFocus(menu, seconds);
  } else {
    fprintf(stderr, "usage: winaccess menu|focus [SECONDS] | winaccess annotate\n");
  }
  fflush(stdout);
  return status;
}
