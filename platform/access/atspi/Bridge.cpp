/*
 * Exposes the program's windows and controls to screen readers over the AT-SPI accessibility bus,
 * with libdbus loaded at run time. A background thread finds the bus, through the session bus's
 * org.a11y.Bus unless AT_SPI_BUS_ADDRESS is set. It hands the connection to the event loop through
 * the mutex-guarded Shared record, then only watches the socket and wakes the display when data
 * arrives. All reading, answering and signalling happens on the loop's thread in BeforeWait, which
 * Install registers as the before-wait hook. Object paths encode window handles and each call
 * resolves its path against the live windows again, so nothing is cached; Shutdown stops the
 * thread and closes the connection.
 */
#include "access/atspi/Bridge.h"

#include <dbus/dbus.h>
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Win32.h"
#include "access/Accessible.h"
#include "display/Display.h"
#include "user/Hooks.h"

namespace a11y {
namespace atspi {

namespace {

// ---------------------------------------------------------------------------------------------
// libdbus, opened at run time: the header gives the types, the library comes from the user's
// system when accessibility is on.

#define WELCOME_DBUS_FUNCTIONS(X)                                                                         \
  X(dbus_error_init) X(dbus_error_free) X(dbus_connection_open_private) X(dbus_connection_close)        \
  X(dbus_connection_unref) X(dbus_connection_send_with_reply_and_block) X(dbus_connection_send)         \
  X(dbus_connection_read_write) X(dbus_connection_dispatch) X(dbus_connection_add_filter)               \
  X(dbus_connection_get_unix_fd) X(dbus_connection_has_messages_to_send)                                \
  X(dbus_connection_get_is_connected) X(dbus_connection_set_exit_on_disconnect)                         \
  X(dbus_bus_set_unique_name) X(dbus_bus_get_unique_name) X(dbus_message_new_method_call)               \
  X(dbus_message_new_method_return) X(dbus_message_new_error) X(dbus_message_new_signal)                \
  X(dbus_message_unref) X(dbus_message_get_type) X(dbus_message_get_path) X(dbus_message_get_interface) \
  X(dbus_message_get_member) X(dbus_message_get_no_reply) X(dbus_message_set_no_reply)                  \
  X(dbus_message_iter_init) X(dbus_message_iter_init_append) X(dbus_message_iter_append_basic)          \
  X(dbus_message_iter_open_container) X(dbus_message_iter_close_container)                              \
  X(dbus_message_iter_get_arg_type) X(dbus_message_iter_get_basic) X(dbus_message_iter_recurse)         \
  X(dbus_message_iter_next) X(dbus_threads_init_default) X(dbus_connection_get_dispatch_status)

// Holds one pointer per libdbus function named in the list above, each typed by decltype of the
// header's declaration, so every call through D is checked against the real signature. Load opens
// the library with RTLD_LOCAL and resolves every name, returning false at the first missing symbol
// with the earlier pointers already filled; the handle is never closed, so resolved pointers stay
// valid for the rest of the process.
struct Dbus {
#define WELCOME_DBUS_MEMBER(name) decltype(&::name) name = nullptr;
  WELCOME_DBUS_FUNCTIONS(WELCOME_DBUS_MEMBER)
#undef WELCOME_DBUS_MEMBER

  bool Load() {
    void* lib = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
#define WELCOME_DBUS_LOAD(name)                                           \
  name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name));          \
  if (!name) return false;
    WELCOME_DBUS_FUNCTIONS(WELCOME_DBUS_LOAD)
#undef WELCOME_DBUS_LOAD
    return true;
  }
};

Dbus g_dbus;
// D is the read-only view every call goes through; only Look touches g_dbus itself, to load it.
const Dbus& D = g_dbus;

// ---------------------------------------------------------------------------------------------
// The protocol's names.

const char kRegistryName[] = "org.a11y.atspi.Registry";
const char kRootPath[] = "/org/a11y/atspi/accessible/root";
const char kObjectPrefix[] = "/org/a11y/atspi/accessible/";
const char kNullPath[] = "/org/a11y/atspi/null";
const char kCachePath[] = "/org/a11y/atspi/cache";
const char kIfaceAccessible[] = "org.a11y.atspi.Accessible";
const char kIfaceApplication[] = "org.a11y.atspi.Application";
const char kIfaceComponent[] = "org.a11y.atspi.Component";
const char kIfaceAction[] = "org.a11y.atspi.Action";
const char kIfaceHyperlink[] = "org.a11y.atspi.Hyperlink";
const char kIfaceCache[] = "org.a11y.atspi.Cache";
const char kIfaceSocket[] = "org.a11y.atspi.Socket";
const char kIfaceProperties[] = "org.freedesktop.DBus.Properties";
const char kEventObject[] = "org.a11y.atspi.Event.Object";
const char kEventFocus[] = "org.a11y.atspi.Event.Focus";
const char kEventWindow[] = "org.a11y.atspi.Event.Window";
// Signature of the Cache.GetItems reply.
const char kCacheItems[] = "a((so)(so)(so)iiassusau)";
const char kErrorUnknownMethod[] = "org.freedesktop.DBus.Error.UnknownMethod";
const char kErrorUnknownObject[] = "org.freedesktop.DBus.Error.UnknownObject";
const char kErrorInvalidArgs[] = "org.freedesktop.DBus.Error.InvalidArgs";
const char kToolkitName[] = "welcome";
const char kToolkitVersion[] = "1.0";
const char kAtspiVersion[] = "2.1";

// AtspiRole of the application object; AtspiStateType and AtspiRelationType numbers; the
// layers of AtspiComponentLayer; AtspiCoordType.
constexpr uint32_t kRoleApplication = 75;
// Bit numbers in the two-word state set: GetState puts state s into word s / 32 at bit s % 32, so
// kIsDefault (39) lands in the second word at bit 7.
enum State : uint32_t {
  kActive = 1, kEnabled = 8, kFocusable = 11, kFocused = 12, kSensitive = 24, kShowing = 25, kVisible = 30,
  kIsDefault = 39
};
enum Relation : uint32_t { kLabelFor = 1, kLabelledBy = 2, kDescriptionFor = 17, kDescribedBy = 18 };
constexpr uint32_t kLayerWidget = 3, kLayerWindow = 7;
// ExtentsOf takes kCoordWindow as relative to the top-level window and kCoordParent as relative to
// the parent, which for a Top is the screen itself.
constexpr uint32_t kCoordScreen = 0, kCoordWindow = 1, kCoordParent = 2;

// Bounds of the calls the bridge's thread makes while it looks for the bus.
constexpr int kCallTimeoutMs = 5000;
// Rounds of reading and answering in one turn of the loop.
constexpr int kPumpRounds = 8;
// While connected the loop looks at the bus at least this often. The watching thread wakes it
// at once through the display (SDL_PushEvent), but SDL 2.26 on X11 does not always deliver
// that wakeup from another thread: the loop was seen to stay in SDL's poll of the X socket
// after it, and a reader's call to wait out its timeout (0.8 s in libatspi).
constexpr int kLookAgainMs = 100;

// ---------------------------------------------------------------------------------------------
// Text on the bus must be UTF-8: bytes that are not are shown as '?'.

std::string Utf8(const std::string& text) {
  std::string out;
  size_t i = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  while (i < text.size()) {
    unsigned char c = p[i];
    // n stays 0 for a stray continuation byte (10xxxxxx) and for lead bytes 0xF8 and above.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // 0xC0 and 0xC1 can only start overlong two-byte forms, and leads above 0xF4 would give code
    // points past 10FFFF.
    bool ok = n > 0 && i + n <= text.size() && c != 0xC0 && c != 0xC1 && c <= 0xF4;
    for (size_t k = 1; ok && k < n; ++k) ok = (p[i + k] & 0xC0) == 0x80;
    if (ok && n == 3) {
      uint32_t cp = ((c & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
      ok = cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF);
    }
    if (ok && n == 4) {
      uint32_t cp = ((c & 0x07u) << 18) | ((p[i + 1] & 0x3Fu) << 12) | ((p[i + 2] & 0x3Fu) << 6) | (p[i + 3] & 0x3Fu);
      ok = cp >= 0x10000 && cp <= 0x10FFFF;
    }
    // An embedded NUL is replaced too: PutString passes the result on as a C string, which a NUL
    // would cut short.
    if (ok && c == 0) ok = false;
    if (ok) {
      out.append(text, i, n);
      i += n;
    } else {
      out += '?';
      ++i;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Writing messages.

void PutString(DBusMessageIter* it, const std::string& text) {
  // Every string goes through Utf8 first, since the bus carries only valid UTF-8 in string
  // arguments; the pointer handed over stays valid for the whole append because `valid` outlives
  // the call.
  std::string valid = Utf8(text);
  const char* p = valid.c_str();
  D.dbus_message_iter_append_basic(it, DBUS_TYPE_STRING, &p);
}
void PutPath(DBusMessageIter* it, const std::string& path) {
  // Paths skip Utf8: the ones written here come from kObjectPrefix plus decimal digits or from the
  // fixed path constants.
  const char* p = path.c_str();
  D.dbus_message_iter_append_basic(it, DBUS_TYPE_OBJECT_PATH, &p);
}
void PutU32(DBusMessageIter* it, uint32_t v) { D.dbus_message_iter_append_basic(it, DBUS_TYPE_UINT32, &v); }
void PutI32(DBusMessageIter* it, int32_t v) { D.dbus_message_iter_append_basic(it, DBUS_TYPE_INT32, &v); }
void PutI16(DBusMessageIter* it, int16_t v) { D.dbus_message_iter_append_basic(it, DBUS_TYPE_INT16, &v); }
void PutBool(DBusMessageIter* it, bool b) {
  dbus_bool_t v = b ? TRUE : FALSE;
  D.dbus_message_iter_append_basic(it, DBUS_TYPE_BOOLEAN, &v);
}
void PutDouble(DBusMessageIter* it, double v) { D.dbus_message_iter_append_basic(it, DBUS_TYPE_DOUBLE, &v); }

// An object's reference as the bus carries it, the (so) struct: the owning connection's unique
// name and the object path.
struct Ref {
  std::string bus;
  std::string path;
};
void PutRef(DBusMessageIter* it, const Ref& ref) {
  DBusMessageIter s;
  D.dbus_message_iter_open_container(it, DBUS_TYPE_STRUCT, nullptr, &s);
  PutString(&s, ref.bus);
  PutPath(&s, ref.path);
  D.dbus_message_iter_close_container(it, &s);
}

// ---------------------------------------------------------------------------------------------
// The bridge's state, shared by the loop's thread and the bridge's own.

struct Shared {
  // Guards every field below; the condition variable is notified when the loop arms the watch and
  // when stop is set.
  std::mutex mutex;
  std::condition_variable changed;
  display::Display* display = nullptr;  // woken while not null
  DBusConnection* handed = nullptr;     // the connection, until the loop takes it
  // Set by the bridge's thread once Look returns, found or not; Shutdown reads it to choose
  // between joining and detaching the thread.
  bool lookDone = false;
  bool armed = false;    // the thread watches the connection's socket
  bool wantOut = false;  // ... also for room to write
  // Set by Drop or Shutdown; the thread checks it before waiting and again after each poll
  // returns.
  bool stop = false;
  // Created by Start before the thread exists; a byte written to [1] makes the thread's poll on
  // [0] return at once.
  int stopPipe[2] = {-1, -1};
};

Shared& G() {
  static Shared* shared = new Shared;  // the thread may outlive static destruction
  return *shared;
}

// Written from both threads and read through CurrentStatus: Idle until the first BeforeWait,
// Looking while the thread searches, Connected once the loop takes the connection, Off when there
// is none or it was dropped.
std::atomic<Status> g_status{Status::Idle};
// Never destroyed: a program that ends through exit() (its display gone) must not meet a
// joinable thread among the static objects.
std::thread& Thread() {
  static std::thread* thread = new std::thread;
  return *thread;
}
// Makes a repeated Install register the hook only once, and makes Shutdown do nothing unless
// Install ran.
bool g_installed = false;

// The loop's side.
DBusConnection* g_conn = nullptr;
// The unique name the bus gave at Hello, used as the bus half of every Ref this program hands out;
// empty until BeforeWait takes the connection.
std::string g_busName;
// The focused and active windows TellChanges last reported, compared with the current ones on each
// turn so that each change is signalled once.
HWND g_lastFocus = nullptr;
HWND g_lastActive = nullptr;

// Only called with the mutex held, so Shutdown, which clears display under the same mutex, keeps
// the thread from waking a display that is going away.
void WakeLoop() {
  Shared& g = G();
  if (g.display) g.display->Wake();
}

// ---------------------------------------------------------------------------------------------
// Looking for the bus (the bridge's thread). Every call is bounded.

DBusMessage* Call(DBusConnection* conn, DBusMessage* msg) {
  // Takes ownership of msg and unrefs it whatever happens. The reply is null on error or after
  // kCallTimeoutMs, and the caller must unref a reply that is not null; the error's text is
  // dropped because each caller only needs to know whether an answer came.
  DBusError err;
  D.dbus_error_init(&err);
  DBusMessage* reply = D.dbus_connection_send_with_reply_and_block(conn, msg, kCallTimeoutMs, &err);
  D.dbus_message_unref(msg);
  D.dbus_error_free(&err);
  return reply;
}

// A private connection to the bus at `address`, registered (its Hello answered in time).
DBusConnection* Open(const char* address) {
  // Opens a connection of its own, not shared with other users of libdbus in the process, and
  // registers it by sending Hello itself; the unique name from the reply is recorded on the
  // connection, and without a name in time the connection is closed and null returned.
  DBusError err;
  D.dbus_error_init(&err);
  DBusConnection* conn = D.dbus_connection_open_private(address, &err);
  D.dbus_error_free(&err);
  if (!conn) return nullptr;
  // Losing this bus must not end the program.
  D.dbus_connection_set_exit_on_disconnect(conn, FALSE);
  DBusMessage* hello =
      D.dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello");
  DBusMessage* reply = hello ? Call(conn, hello) : nullptr;
  const char* name = nullptr;
  DBusMessageIter it;
  if (reply && D.dbus_message_iter_init(reply, &it) && D.dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_STRING)
    D.dbus_message_iter_get_basic(&it, &name);
  // The connection counts as registered only once its unique name is recorded; BeforeWait later
  // reads that name back through dbus_bus_get_unique_name.
  bool ok = name != nullptr && D.dbus_bus_set_unique_name(conn, name);
  if (reply) D.dbus_message_unref(reply);
  if (!ok) {
    D.dbus_connection_close(conn);
    D.dbus_connection_unref(conn);
    return nullptr;
  }
  return conn;
}

// org.a11y.Bus's property `name` of org.a11y.Status: true when the desktop says so in time.
bool StatusSays(DBusConnection* session, const char* name) {
  // Calls Properties.Get(org.a11y.Status, name) on org.a11y.Bus and takes the value only when the
  // reply holds a variant wrapping a boolean; a missing service, a timeout or a reply of any other
  // shape reads as false.
  DBusMessage* msg = D.dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", kIfaceProperties, "Get");
  if (!msg) return false;
  DBusMessageIter it;
  D.dbus_message_iter_init_append(msg, &it);
  PutString(&it, "org.a11y.Status");
  PutString(&it, name);
  DBusMessage* reply = Call(session, msg);
  bool on = false;
  DBusMessageIter r, v;
  if (reply && D.dbus_message_iter_init(reply, &r) && D.dbus_message_iter_get_arg_type(&r) == DBUS_TYPE_VARIANT) {
    D.dbus_message_iter_recurse(&r, &v);
    if (D.dbus_message_iter_get_arg_type(&v) == DBUS_TYPE_BOOLEAN) {
      dbus_bool_t b = FALSE;
      D.dbus_message_iter_get_basic(&v, &b);
      on = b != FALSE;
    }
  }
  if (reply) D.dbus_message_unref(reply);
  return on;
}

std::string AccessibilityBusAddress(DBusConnection* session) {
  // The address stays empty when the call fails or the reply's first argument is not a string, and
  // Look treats empty as no bus.
  DBusMessage* msg = D.dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
  DBusMessage* reply = msg ? Call(session, msg) : nullptr;
  std::string address;
  DBusMessageIter it;
  const char* text = nullptr;
  if (reply && D.dbus_message_iter_init(reply, &it) && D.dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_STRING) {
    D.dbus_message_iter_get_basic(&it, &text);
    if (text) address = text;
  }
  if (reply) D.dbus_message_unref(reply);
  return address;
}

// The accessibility bus when the desktop's accessibility is on; null otherwise. An address in
// AT_SPI_BUS_ADDRESS is taken as it stands (whoever set it wants the bus used).
// Start saw one of the two addresses before it started the thread.
DBusConnection* Look() {
  // Runs on the bridge's thread, so its blocking calls never stall the loop. Each failing step
  // gives null: no libdbus, no session connection, both status properties false, or no address.
  // Example: with AT_SPI_BUS_ADDRESS unset, IsEnabled false and ScreenReaderEnabled true, the
  // session bus is asked for GetAddress and that address is opened.
  const char* direct = std::getenv("AT_SPI_BUS_ADDRESS");
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!g_dbus.Load()) return nullptr;
  // The connection is opened on this thread and used later on the loop's, so libdbus must be set
  // up for threads before any connection exists.
  D.dbus_threads_init_default();
  std::string address = direct && *direct ? direct : "";
  if (address.empty()) {
    DBusConnection* bus = Open(session);
    if (!bus) return nullptr;
    if (StatusSays(bus, "IsEnabled") || StatusSays(bus, "ScreenReaderEnabled")) address = AccessibilityBusAddress(bus);
    // The session connection serves only the status and address questions and is closed before the
    // accessibility bus is opened.
    D.dbus_connection_close(bus);
    D.dbus_connection_unref(bus);
  }
  return address.empty() ? nullptr : Open(address.c_str());
}

void BridgeThread() {
  // Look runs without the mutex, so Shutdown can set stop meanwhile; the check below then closes a
  // found connection that nobody will take.
  DBusConnection* conn = Look();
  Shared& g = G();
  std::unique_lock<std::mutex> lock(g.mutex);
  g.lookDone = true;
  if (!conn || g.stop) {
    g_status = Status::Off;
    if (conn) {
      D.dbus_connection_close(conn);
      D.dbus_connection_unref(conn);
    }
    return;
  }
  int fd = -1;
  // After the handoff this thread never touches conn again: it keeps only the descriptor, for
  // poll.
  D.dbus_connection_get_unix_fd(conn, &fd);
  g.handed = conn;
  WakeLoop();
  // Watches the socket for the loop: wakes it when a reader's call arrives (or the socket can
  // take what waits to be written), then waits until the loop has read and armed it again.
  for (;;) {
    // Waits without polling while the loop has not armed the watch: a socket the loop has not read
    // yet stays readable, and polling it would return at once over and over.
    g.changed.wait(lock, [&] { return g.armed || g.stop; });
    if (g.stop) return;
    // POLLOUT is asked for only when the loop left messages queued, so the loop is woken to flush
    // them once the socket can take them; the second entry is the stop pipe.
    pollfd fds[2] = {{fd, static_cast<short>(POLLIN | (g.wantOut ? POLLOUT : 0)), 0}, {g.stopPipe[0], POLLIN, 0}};
    lock.unlock();
    // poll runs unlocked so the loop can arm and Shutdown can stop meanwhile; waiting without a
    // bound is enough because a stop also writes a byte to the pipe.
    int n = poll(fds, 2, -1);
    lock.lock();
    if (g.stop) return;
    // Any event on the socket, a hang-up included, disarms the watch and wakes the loop; the loop
    // re-arms after it has read, which sends this thread back to poll.
    if (n > 0 && fds[0].revents) {
      g.armed = false;
      WakeLoop();
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The objects: the application (the root), its top-level windows and their controls.

enum class Kind { None, App, Top, Child };

// A path resolved against the live windows for the length of one call: App has only its kind set,
// while Top and Child also carry their top-level window and the Node describing them. Kind None
// means the path names nothing current, and OnMessage answers such a call with UnknownObject
// before any other lookup.
struct Obj {
  Kind kind = Kind::None;
  HWND top = nullptr;
  Node node;  // Top and Child
};

// GetClassNameA truncates to the buffer, which has room for the 16-character class name compared
// here.
bool IsTooltip(HWND hwnd) {
  char cls[32] = "";
  ::GetClassNameA(hwnd, cls, sizeof(cls));
  return std::strcmp(cls, "tooltips_class32") == 0;
}

// The program's shown windows with a caption: the menu, and a message box over it.
std::vector<HWND> Tops() {
  // Walks the desktop's children in the order GetWindow gives them (GW_CHILD, then GW_HWNDNEXT),
  // and that order is also the App's child order and each Top's index in parent. A window counts
  // only when it is visible, not a tooltip, and carries every bit of WS_CAPTION, not just one.
  std::vector<HWND> tops;
  for (HWND w = ::GetWindow(::GetDesktopWindow(), GW_CHILD); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(w) || IsTooltip(w)) continue;
    if ((::GetWindowLongA(w, GWL_STYLE) & WS_CAPTION) != WS_CAPTION) continue;
    tops.push_back(w);
  }
  return tops;
}

// The handle's value in decimal after kObjectPrefix: handle 123 gives the prefix followed by
// "123". The prefix's 27 characters plus at most 20 digits fit the 64-byte buffer, and Resolve
// reverses the mapping.
std::string PathOf(HWND hwnd) {
  char text[64];
  std::snprintf(text, sizeof(text), "%s%llu", kObjectPrefix,
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hwnd)));
  return text;
}

Ref RefOf(HWND hwnd) { return Ref{g_busName, PathOf(hwnd)}; }
Ref RootRef() { return Ref{g_busName, kRootPath}; }
Ref NullRef() { return Ref{g_busName, kNullPath}; }
Ref DesktopRef() { return Ref{kRegistryName, kRootPath}; }

// Enumerates Tops again on each call, so a window hidden or closed since a reader got its path
// stops counting at once.
bool IsTop(HWND hwnd) {
  for (HWND t : Tops())
    if (t == hwnd) return true;
  return false;
}

// Maps a path back to a live object. The root path is the App; any other path must be
// kObjectPrefix followed by a non-empty run of decimal digits that fits 64 bits and names an
// existing window. That window is a Top when Tops lists it, else a Child when its root window is a
// Top and DescribeChild returns a Node with a handle; anything else, null included, is Kind None.
Obj Resolve(const char* path) {
  Obj obj;
  if (!path) return obj;
  if (std::strcmp(path, kRootPath) == 0) {
    obj.kind = Kind::App;
    return obj;
  }
  size_t prefix = std::strlen(kObjectPrefix);
  if (std::strncmp(path, kObjectPrefix, prefix) != 0) return obj;
  const char* digits = path + prefix;
  if (!*digits) return obj;
  unsigned long long value = 0;
  for (const char* p = digits; *p; ++p) {
    // Stops before value * 10 + 9 could pass 2^64 - 1, so an overlong number is refused instead of
    // wrapping to some other handle.
    if (*p < '0' || *p > '9' || value > (~0ULL - 9) / 10) return obj;
    value = value * 10 + static_cast<unsigned>(*p - '0');
  }
  HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
  // The number comes from the reader's path, so it must still name an existing window before
  // anything is asked of it.
  if (!::IsWindow(hwnd)) return obj;
  if (IsTop(hwnd)) {
    obj.kind = Kind::Top;
    obj.top = hwnd;
    obj.node = DescribeTop(hwnd);
    return obj;
  }
  HWND top = ::GetAncestor(hwnd, GA_ROOT);
  if (!top || !IsTop(top)) return obj;
  obj.node = DescribeChild(top, hwnd);
  if (!obj.node.hwnd) return obj;
  obj.kind = Kind::Child;
  obj.top = top;
  return obj;
}

// The App's children are the Tops and a Top's are the Nodes DescribeChildren lists; a Child has
// none, so the tree is App, Top, Child and no deeper.
std::vector<Ref> ChildrenOf(const Obj& obj) {
  std::vector<Ref> refs;
  if (obj.kind == Kind::App) {
    for (HWND t : Tops()) refs.push_back(RefOf(t));
  } else if (obj.kind == Kind::Top) {
    for (const Node& n : DescribeChildren(obj.top)) refs.push_back(RefOf(n.hwnd));
  }
  return refs;
}

// The App's parent is the registry's desktop root; a Child's parent is its top-level window,
// however deep it sits among the real windows.
Ref ParentOf(const Obj& obj) {
  switch (obj.kind) {
    case Kind::App: return DesktopRef();
    case Kind::Top: return RootRef();
    case Kind::Child: return RefOf(obj.top);
    default: return NullRef();
  }
}

// Rebuilds the parent's child list and finds this object's path in it; -1 for the App, for None,
// or when the object is no longer listed. Example: the second of two Tops gives 1.
int IndexInParent(const Obj& obj) {
  Obj parent;
  if (obj.kind == Kind::Top) {
    parent.kind = Kind::App;
  } else if (obj.kind == Kind::Child) {
    parent.kind = Kind::Top;
    parent.top = obj.top;
  } else {
    return -1;
  }
  std::vector<Ref> siblings = ChildrenOf(parent);
  std::string mine = PathOf(obj.node.hwnd);
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].path == mine) return static_cast<int>(i);
  return -1;
}

std::string NameOf(const Obj& obj) {
  if (obj.kind == Kind::App) return kToolkitName;
  return obj.node.name;
}

uint32_t RoleOf(const Obj& obj) { return obj.kind == Kind::App ? kRoleApplication : RowOf(obj.node.role).atspi; }

std::string RoleNameOf(const Obj& obj) { return obj.kind == Kind::App ? "application" : RowOf(obj.node.role).atspiName; }

// Translates the model's flags into AT-SPI states, and the App and None get an empty set. Showing
// also needs the top window not to be minimized, Active is given only to the Top that is the
// active window, and Focused only to Children.
std::vector<uint32_t> StatesOf(const Obj& obj) {
  std::vector<uint32_t> states;
  if (obj.kind == Kind::Top || obj.kind == Kind::Child) {
    const a11y::States model = a11y::StatesOf(obj.node);
    if (model.enabled) {
      states.push_back(kEnabled);
      states.push_back(kSensitive);
    }
    if (model.visible) {
      states.push_back(kVisible);
      if (!::IsIconic(obj.top)) states.push_back(kShowing);
    }
    if (obj.kind == Kind::Top && ::GetActiveWindow() == obj.node.hwnd) states.push_back(kActive);
    if (model.focusable) states.push_back(kFocusable);
    if (obj.kind == Kind::Child && model.focused) states.push_back(kFocused);
    if (model.isDefault) states.push_back(kIsDefault);
  }
  return states;
}

// The list GetInterfaces reports and HasInterface checks before OnMessage routes a call, so a call
// on an interface missing here is answered with UnknownMethod.
std::vector<std::string> InterfacesOf(const Obj& obj) {
  std::vector<std::string> list{kIfaceAccessible};
  if (obj.kind == Kind::App) {
    list.push_back(kIfaceApplication);
    return list;
  }
  list.push_back(kIfaceComponent);
  if (HasAction(obj.node)) list.push_back(kIfaceAction);
  if (obj.node.role == Role::Link) list.push_back(kIfaceHyperlink);
  return list;
}

// The control's rectangle in the coordinates a reader asks for. The program draws at the
// desktop's density, so its pixels are the screen's.
RECT ExtentsOf(const Obj& obj, uint32_t coordType) {
  // Starts from the window's screen rectangle and subtracts the origin of the requested frame.
  // Example: a control at screen (110, 220)-(210, 250) whose top-level window starts at (100, 200)
  // gives (10, 20)-(110, 50) for kCoordWindow and kCoordParent. A Top asked for kCoordParent, and
  // any unknown coordType, keep a zero origin and so stay in screen coordinates.
  RECT r{0, 0, 0, 0};
  if (obj.kind != Kind::Top && obj.kind != Kind::Child) return r;
  ::GetWindowRect(obj.node.hwnd, &r);
  RECT origin{0, 0, 0, 0};
  if (coordType == kCoordWindow || (coordType == kCoordParent && obj.kind == Kind::Child)) {
    ::GetWindowRect(obj.top, &origin);
  }
  if (coordType != kCoordScreen) ::OffsetRect(&r, -origin.left, -origin.top);
  return r;
}

// ---------------------------------------------------------------------------------------------
// Answering calls (the loop's thread).

void Send(DBusMessage* msg) {
  // Takes ownership of msg, accepts null from a failed constructor, and only queues the message:
  // the bytes go out on a later dbus_connection_read_write in BeforeWait.
  if (!msg) return;
  D.dbus_connection_send(g_conn, msg, nullptr);
  D.dbus_message_unref(msg);
}

void ReplyError(DBusMessage* call, const char* name, const char* text) {
  // Nothing is sent when the caller asked for no reply.
  if (D.dbus_message_get_no_reply(call)) return;
  Send(D.dbus_message_new_error(call, name, text));
}

// A variant of the given signature, its value written by put.
template <typename Put>
void PutVariant(DBusMessageIter* it, const char* signature, Put put) {
  // The signature names the single value put writes inside the variant; the helpers below pair
  // each signature with its writer: s, i, n (int16) and (so).
  DBusMessageIter v;
  D.dbus_message_iter_open_container(it, DBUS_TYPE_VARIANT, signature, &v);
  put(&v);
  D.dbus_message_iter_close_container(it, &v);
}
void PutVariantString(DBusMessageIter* it, const std::string& s) {
  PutVariant(it, "s", [&](DBusMessageIter* v) { PutString(v, s); });
}
void PutVariantI32(DBusMessageIter* it, int32_t n) {
  PutVariant(it, "i", [&](DBusMessageIter* v) { PutI32(v, n); });
}
void PutVariantI16(DBusMessageIter* it, int16_t n) {
  PutVariant(it, "n", [&](DBusMessageIter* v) { PutI16(v, n); });
}
void PutVariantRef(DBusMessageIter* it, const Ref& ref) {
  PutVariant(it, "(so)", [&](DBusMessageIter* v) { PutRef(v, ref); });
}

// The number the registry assigns through Properties.Set on Application.Id, reported by Get and
// GetAll; 0 until it is set.
int32_t g_appId = 0;

// Writes the property as a variant; false when the object has no such property.
bool PutProperty(DBusMessageIter* it, const Obj& obj, const std::string& iface, const std::string& name) {
  // Writes nothing when it returns false, so callers can fall back on an error or a placeholder.
  // Application properties exist only on the App, and Action and Hyperlink ones only on Children
  // that offer them; Locale, AccessibleId and HelpText are answered by Get but are not in GetAll's
  // table.
  if (iface == kIfaceAccessible) {
    if (name == "Name") PutVariantString(it, NameOf(obj));
    else if (name == "Description") PutVariantString(it, obj.node.description);
    else if (name == "Parent") PutVariantRef(it, ParentOf(obj));
    else if (name == "ChildCount") PutVariantI32(it, static_cast<int32_t>(ChildrenOf(obj).size()));
    else if (name == "Locale") PutVariantString(it, "en_GB");
    else if (name == "AccessibleId" || name == "HelpText") PutVariantString(it, "");
    else return false;
    return true;
  }
  if (iface == kIfaceApplication && obj.kind == Kind::App) {
    if (name == "ToolkitName") PutVariantString(it, kToolkitName);
    else if (name == "Version") PutVariantString(it, kToolkitVersion);
    else if (name == "AtspiVersion") PutVariantString(it, kAtspiVersion);
    else if (name == "Id") PutVariantI32(it, g_appId);
    else return false;
    return true;
  }
  if (iface == kIfaceAction && obj.kind == Kind::Child && HasAction(obj.node)) {
    if (name != "NActions") return false;
    PutVariantI32(it, 1);
    return true;
  }
  if (iface == kIfaceHyperlink && obj.kind == Kind::Child && obj.node.role == Role::Link) {
    if (name == "NAnchors") PutVariantI16(it, 1);
    else if (name == "StartIndex") PutVariantI32(it, 0);
    else if (name == "EndIndex") PutVariantI32(it, static_cast<int32_t>(obj.node.name.size()));
    else return false;
    return true;
  }
  return false;
}

// What GetAll reports for each interface: the interface in column 0, then up to four names, with
// nullptr ending a shorter row.
const char* const kPropertyNames[][5] = {
    {kIfaceAccessible, "Name", "Description", "Parent", "ChildCount"},
    {kIfaceApplication, "ToolkitName", "Version", "AtspiVersion", "Id"},
    {kIfaceAction, "NActions", nullptr, nullptr, nullptr},
    {kIfaceHyperlink, "NAnchors", "StartIndex", "EndIndex", nullptr},
};

// Each reader checks the type, takes the value and advances; on a mismatch it returns false and
// leaves the iterator where it was.
bool ReadString(DBusMessageIter* it, std::string& out) {
  if (D.dbus_message_iter_get_arg_type(it) != DBUS_TYPE_STRING) return false;
  const char* s = nullptr;
  D.dbus_message_iter_get_basic(it, &s);
  out = s ? s : "";
  D.dbus_message_iter_next(it);
  return true;
}
bool ReadInt(DBusMessageIter* it, int type, void* out) {
  if (D.dbus_message_iter_get_arg_type(it) != type) return false;
  D.dbus_message_iter_get_basic(it, out);
  D.dbus_message_iter_next(it);
  return true;
}

// The call's first argument as an int32: an index (-1 when there is none).
int32_t FirstIndex(DBusMessage* call) {
  // A missing argument or one of another type leaves -1, which each caller treats as out of range.
  DBusMessageIter in;
  int32_t index = -1;
  if (D.dbus_message_iter_init(call, &in)) ReadInt(&in, DBUS_TYPE_INT32, &index);
  return index;
}

// Serves Get, Set and, for any other member, GetAll, each of which needs the interface argument
// first. Set succeeds only for Application.Id on the App with a variant argument; a variant
// holding something other than an int32 is still acknowledged but leaves g_appId unchanged.
// Example: GetAll on Application for a Top lists the row's four names, each with an empty string.
void AnswerProperties(DBusMessage* call, const Obj& obj, const std::string& member) {
  DBusMessageIter in;
  std::string iface, name;
  bool hasArgs = D.dbus_message_iter_init(call, &in);
  if (!hasArgs || !ReadString(&in, iface)) return ReplyError(call, kErrorInvalidArgs, "interface expected");
  if (member == "Set") {
    // The registry numbers the application; nothing else is writable.
    if (obj.kind == Kind::App && iface == kIfaceApplication && ReadString(&in, name) && name == "Id" &&
        D.dbus_message_iter_get_arg_type(&in) == DBUS_TYPE_VARIANT) {
      DBusMessageIter v;
      D.dbus_message_iter_recurse(&in, &v);
      int32_t id = 0;
      if (ReadInt(&v, DBUS_TYPE_INT32, &id)) g_appId = id;
      if (!D.dbus_message_get_no_reply(call)) Send(D.dbus_message_new_method_return(call));
      return;
    }
    return ReplyError(call, kErrorInvalidArgs, "read-only property");
  }
  DBusMessage* reply = D.dbus_message_new_method_return(call);
  if (!reply) return;
  DBusMessageIter out;
  D.dbus_message_iter_init_append(reply, &out);
  if (member == "Get") {
    if (!ReadString(&in, name) || !PutProperty(&out, obj, iface, name)) {
      D.dbus_message_unref(reply);
      return ReplyError(call, kErrorInvalidArgs, "no such property");
    }
  } else {  // GetAll
    DBusMessageIter dict;
    D.dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "{sv}", &dict);
    for (const auto& row : kPropertyNames) {
      if (iface != row[0]) continue;
      for (int i = 1; i < 5 && row[i]; ++i) {
        DBusMessageIter entry;
        D.dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        PutString(&entry, row[i]);
        // A name the object lacks still gets an entry, holding an empty string, so the dictionary
        // always lists the whole row.
        if (!PutProperty(&entry, obj, iface, row[i])) PutVariantString(&entry, "");
        D.dbus_message_iter_close_container(&dict, &entry);
      }
    }
    D.dbus_message_iter_close_container(&out, &dict);
  }
  Send(reply);
}

// Writes the a(ua(so)) relation set, skipping relations with no targets; only Children can have
// any, so the App and a Top answer an empty array.
void PutRelations(DBusMessageIter* out, const Obj& obj) {
  DBusMessageIter set;
  D.dbus_message_iter_open_container(out, DBUS_TYPE_ARRAY, "(ua(so))", &set);
  auto one = [&](uint32_t type, const std::vector<HWND>& targets) {
    if (targets.empty()) return;
    DBusMessageIter rel, list;
    D.dbus_message_iter_open_container(&set, DBUS_TYPE_STRUCT, nullptr, &rel);
    PutU32(&rel, type);
    D.dbus_message_iter_open_container(&rel, DBUS_TYPE_ARRAY, "(so)", &list);
    for (HWND t : targets) PutRef(&list, RefOf(t));
    D.dbus_message_iter_close_container(&rel, &list);
    D.dbus_message_iter_close_container(&set, &rel);
  };
  if (obj.kind == Kind::Child) {
    const Node& n = obj.node;
    if (n.labelledBy) one(kLabelledBy, {n.labelledBy});
    one(kDescribedBy, n.describedBy);
    if (n.labelFor) one(kLabelFor, {n.labelFor});
    if (n.descriptionFor) one(kDescriptionFor, {n.descriptionFor});
  }
  D.dbus_message_iter_close_container(out, &set);
}

// A reader asked for the focus: the dialog manager moves it, as Tab does.
bool GrabFocus(const Obj& obj) {
  // Only focusable Children can take focus. WM_NEXTDLGCTL with a nonzero lParam takes wParam as
  // the control to focus, and the result reports whether focus really landed there; the
  // TellChanges after the round then signals the move.
  if (obj.kind != Kind::Child || !obj.node.focusable) return false;
  ::SetActiveWindow(obj.top);
  ::SendMessageA(obj.top, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(obj.node.hwnd), TRUE);
  return ::GetFocus() == obj.node.hwnd;
}

// Each branch writes the reply body for one Accessible method and returns true; an unknown member
// returns false with nothing written, so OnMessage can try the other interfaces or answer
// UnknownMethod. GetChildAtIndex with an index out of range, -1 included, answers the null
// reference instead of an error.
bool AnswerAccessible(DBusMessage* call, const Obj& obj, const std::string& member, DBusMessageIter* out) {
  if (member == "GetChildAtIndex") {
    int32_t index = FirstIndex(call);
    std::vector<Ref> children = ChildrenOf(obj);
    PutRef(out, index >= 0 && static_cast<size_t>(index) < children.size() ? children[index] : NullRef());
  } else if (member == "GetChildren") {
    DBusMessageIter list;
    D.dbus_message_iter_open_container(out, DBUS_TYPE_ARRAY, "(so)", &list);
    for (const Ref& r : ChildrenOf(obj)) PutRef(&list, r);
    D.dbus_message_iter_close_container(out, &list);
  } else if (member == "GetIndexInParent") {
    PutI32(out, IndexInParent(obj));
  } else if (member == "GetRelationSet") {
    PutRelations(out, obj);
  } else if (member == "GetRole") {
    PutU32(out, RoleOf(obj));
  } else if (member == "GetRoleName" || member == "GetLocalizedRoleName") {
    PutString(out, RoleNameOf(obj));
  } else if (member == "GetState") {
    uint32_t words[2] = {0, 0};
    // s / 32 picks the word and s % 32 the bit: kFocusable (11) sets bit 11 of the first word. The
    // largest state used, 39, keeps the word index within the two words.
    for (uint32_t s : StatesOf(obj)) words[s / 32] |= 1u << (s % 32);
    DBusMessageIter list;
    D.dbus_message_iter_open_container(out, DBUS_TYPE_ARRAY, "u", &list);
    PutU32(&list, words[0]);
    PutU32(&list, words[1]);
    D.dbus_message_iter_close_container(out, &list);
  } else if (member == "GetAttributes") {
    DBusMessageIter dict, entry;
    D.dbus_message_iter_open_container(out, DBUS_TYPE_ARRAY, "{ss}", &dict);
    D.dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    PutString(&entry, "toolkit");
    PutString(&entry, kToolkitName);
    D.dbus_message_iter_close_container(&dict, &entry);
    D.dbus_message_iter_close_container(out, &dict);
  } else if (member == "GetApplication") {
    PutRef(out, RootRef());
  } else if (member == "GetInterfaces") {
    DBusMessageIter list;
    D.dbus_message_iter_open_container(out, DBUS_TYPE_ARRAY, "s", &list);
    for (const std::string& i : InterfacesOf(obj)) PutString(&list, i);
    D.dbus_message_iter_close_container(out, &list);
  } else {
    return false;
  }
  return true;
}

bool AnswerComponent(DBusMessage* call, const Obj& obj, const std::string& member, DBusMessageIter* out) {
  // Arguments are read leniently: a missing or mistyped coordinate type leaves kCoordScreen, and
  // missing x or y leave 0, so such a call is answered for the point (0, 0).
  DBusMessageIter in;
  bool hasArgs = D.dbus_message_iter_init(call, &in);
  int32_t x = 0, y = 0;
  uint32_t coord = kCoordScreen;
  if (member == "GetExtents" || member == "GetPosition") {
    if (hasArgs) ReadInt(&in, DBUS_TYPE_UINT32, &coord);
    RECT r = ExtentsOf(obj, coord);
    DBusMessageIter s;
    D.dbus_message_iter_open_container(out, DBUS_TYPE_STRUCT, nullptr, &s);
    PutI32(&s, r.left);
    PutI32(&s, r.top);
    if (member == "GetExtents") {
      PutI32(&s, r.right - r.left);
      PutI32(&s, r.bottom - r.top);
    }
    D.dbus_message_iter_close_container(out, &s);
  } else if (member == "GetSize") {
    RECT r = ExtentsOf(obj, kCoordScreen);
    PutI32(out, r.right - r.left);
    PutI32(out, r.bottom - r.top);
  } else if (member == "Contains" || member == "GetAccessibleAtPoint") {
    // The coordinate type follows x and y in the call, so it is read only once both were read.
    if (hasArgs && ReadInt(&in, DBUS_TYPE_INT32, &x) && ReadInt(&in, DBUS_TYPE_INT32, &y))
      ReadInt(&in, DBUS_TYPE_UINT32, &coord);
    POINT p{x, y};
    if (member == "Contains") {
      RECT r = ExtentsOf(obj, coord);
      PutBool(out, ::PtInRect(&r, p) != FALSE);
    } else {
      // Only direct children are tested, in list order, and a later match replaces an earlier one;
      // a Child has no children, so it always answers the null reference.
      Ref hit = NullRef();
      for (const Ref& child : ChildrenOf(obj)) {
        Obj c = Resolve(child.path.c_str());
        RECT r = ExtentsOf(c, coord);
        if (c.kind != Kind::None && ::PtInRect(&r, p)) hit = child;
      }
      PutRef(out, hit);
    }
  } else if (member == "GetLayer") {
    // Top-level windows sit on the window layer and everything else on the widget layer.
    PutU32(out, obj.kind == Kind::Top ? kLayerWindow : kLayerWidget);
  } else if (member == "GetMDIZOrder") {
    PutI16(out, 0);
  } else if (member == "GrabFocus") {
    PutBool(out, GrabFocus(obj));
  } else if (member == "GetAlpha") {
    PutDouble(out, 1.0);
  } else {
    return false;
  }
  return true;
}

// Each object offers one action, at index 0: GetName and DoAction refuse any other index, and
// GetActions lists just that one with an empty description and key binding.
bool AnswerAction(DBusMessage* call, const Obj& obj, const std::string& member, DBusMessageIter* out) {
  int32_t index = FirstIndex(call);
  if (member == "GetActions") {
    DBusMessageIter list, s;
    D.dbus_message_iter_open_container(out, DBUS_TYPE_ARRAY, "(sss)", &list);
    D.dbus_message_iter_open_container(&list, DBUS_TYPE_STRUCT, nullptr, &s);
    PutString(&s, ActionName(obj.node));
    PutString(&s, "");
    PutString(&s, "");
    D.dbus_message_iter_close_container(&list, &s);
    D.dbus_message_iter_close_container(out, &list);
  } else if (member == "GetName" || member == "GetLocalizedName") {
    PutString(out, index == 0 ? ActionName(obj.node) : "");
  } else if (member == "GetDescription" || member == "GetKeyBinding") {
    PutString(out, "");
  } else if (member == "DoAction") {
    // The && runs DoAction only when the index is 0.
    PutBool(out, index == 0 && DoAction(obj.node));
  } else {
    return false;
  }
  return true;
}

// A link has one anchor, index 0, whose URI is the Node's address and whose object is the link
// itself; other indexes get an empty URI or the null reference.
bool AnswerHyperlink(DBusMessage* call, const Obj& obj, const std::string& member, DBusMessageIter* out) {
  int32_t index = FirstIndex(call);
  if (member == "GetURI") PutString(out, index == 0 ? obj.node.address : "");
  else if (member == "GetObject") PutRef(out, index == 0 ? RefOf(obj.node.hwnd) : NullRef());
  else if (member == "IsValid") PutBool(out, true);
  else return false;
  return true;
}

bool HasInterface(const Obj& obj, const std::string& iface) {
  for (const std::string& i : InterfacesOf(obj))
    if (i == iface) return true;
  return false;
}

// BeforeWait installs this as the connection's filter, so it sees every incoming message. Only
// method calls are taken, and signals and replies pass on as not handled. The cache path is served
// first; any other path is resolved, and an object that no longer resolves gets UnknownObject,
// while every remaining call is answered or refused here.
DBusHandlerResult OnMessage(DBusConnection*, DBusMessage* msg, void*) {
  if (D.dbus_message_get_type(msg) != DBUS_MESSAGE_TYPE_METHOD_CALL) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  const char* path = D.dbus_message_get_path(msg);
  const char* ifaceText = D.dbus_message_get_interface(msg);
  const char* memberText = D.dbus_message_get_member(msg);
  std::string iface = ifaceText ? ifaceText : "";
  std::string member = memberText ? memberText : "";

  if (path && std::strcmp(path, kCachePath) == 0) {
    if (iface == kIfaceCache && member == "GetItems") {
      // Nothing is cached ahead: readers ask the live objects.
      DBusMessage* reply = D.dbus_message_new_method_return(msg);
      DBusMessageIter out, list;
      D.dbus_message_iter_init_append(reply, &out);
      // kCacheItems + 1 skips the leading array type, leaving the element signature the container
      // is opened with.
      D.dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, kCacheItems + 1, &list);
      D.dbus_message_iter_close_container(&out, &list);
      Send(reply);
    } else {
      ReplyError(msg, kErrorUnknownMethod, "unknown method");
    }
    return DBUS_HANDLER_RESULT_HANDLED;
  }

  Obj obj = Resolve(path);
  if (obj.kind == Kind::None) {
    ReplyError(msg, kErrorUnknownObject, "no such object");
    return DBUS_HANDLER_RESULT_HANDLED;
  }
  if (iface == kIfaceProperties) {
    AnswerProperties(msg, obj, member);
    return DBUS_HANDLER_RESULT_HANDLED;
  }
  DBusMessage* reply = D.dbus_message_new_method_return(msg);
  // NEED_MEMORY asks libdbus to dispatch the call again later.
  if (!reply) return DBUS_HANDLER_RESULT_NEED_MEMORY;
  DBusMessageIter out;
  D.dbus_message_iter_init_append(reply, &out);
  bool answered = false;
  // A call without an interface is tried as Accessible only.
  if (iface == kIfaceAccessible || iface.empty()) {
    answered = AnswerAccessible(msg, obj, member, &out);
  }
  if (!answered && iface == kIfaceApplication && obj.kind == Kind::App) {
    if (member == "GetLocale") {
      PutString(&out, "en_GB");
      answered = true;
    } else if (member == "GetApplicationBusAddress") {
      PutString(&out, "");  // no private connections: everything goes over the bus
      answered = true;
    }
  }
  if (!answered && iface == kIfaceComponent && HasInterface(obj, iface)) answered = AnswerComponent(msg, obj, member, &out);
  if (!answered && iface == kIfaceAction && HasInterface(obj, iface)) answered = AnswerAction(msg, obj, member, &out);
  if (!answered && iface == kIfaceHyperlink && HasInterface(obj, iface)) answered = AnswerHyperlink(msg, obj, member, &out);
  if (!answered) {
    D.dbus_message_unref(reply);
    ReplyError(msg, kErrorUnknownMethod, "unknown method");
    return DBUS_HANDLER_RESULT_HANDLED;
  }
  // The body is built even when no reply is wanted, so the call's effect, such as GrabFocus or
  // DoAction, still happens before the reply is dropped.
  if (D.dbus_message_get_no_reply(msg)) {
    D.dbus_message_unref(reply);
  } else {
    Send(reply);
  }
  return DBUS_HANDLER_RESULT_HANDLED;
}

// ---------------------------------------------------------------------------------------------
// Events: what changed since the loop last looked.

void Emit(HWND hwnd, const char* iface, const char* member, const char* detail, int32_t detail1) {
  // Sends an AT-SPI event signal from the window's object path with the body (s detail, i detail1,
  // i detail2, v data, a{sv} properties); detail2 and the data are always 0 and the properties are
  // empty. Example: focus moving onto a control gives StateChanged with detail "focused" and
  // detail1 1 on that control's path.
  DBusMessage* sig = D.dbus_message_new_signal(PathOf(hwnd).c_str(), iface, member);
  if (!sig) return;
  DBusMessageIter out, v, props;
  D.dbus_message_iter_init_append(sig, &out);
  PutString(&out, detail);
  PutI32(&out, detail1);
  PutI32(&out, 0);
  D.dbus_message_iter_open_container(&out, DBUS_TYPE_VARIANT, "i", &v);
  PutI32(&v, 0);
  D.dbus_message_iter_close_container(&out, &v);
  D.dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "{sv}", &props);
  D.dbus_message_iter_close_container(&out, &props);
  Send(sig);
}

// True only for a window a reader could resolve right now: a Top, or a control that DescribeChild
// accepts under a Top, so events only name paths that resolve.
bool Presented(HWND hwnd) {
  if (!hwnd || !::IsWindow(hwnd)) return false;
  HWND top = ::GetAncestor(hwnd, GA_ROOT);
  return top && IsTop(top) && (top == hwnd || DescribeChild(top, hwnd).hwnd == hwnd);
}

// Compares the active and focused windows with the last ones reported and signals the difference,
// the old window losing its state before the new one gains it. The last values are stored even
// when a window is not presented. Focus that rests on the active window itself is told only
// through its active state and Activate.
void TellChanges() {
  HWND active = ::GetActiveWindow();
  if (active != g_lastActive) {
    if (Presented(g_lastActive)) {
      Emit(g_lastActive, kEventObject, "StateChanged", "active", 0);
      Emit(g_lastActive, kEventWindow, "Deactivate", "", 0);
    }
    if (Presented(active)) {
      Emit(active, kEventObject, "StateChanged", "active", 1);
      Emit(active, kEventWindow, "Activate", "", 0);
    }
    g_lastActive = active;
  }
  HWND focus = ::GetFocus();
  if (focus != g_lastFocus) {
    if (Presented(g_lastFocus)) Emit(g_lastFocus, kEventObject, "StateChanged", "focused", 0);
    if (Presented(focus) && focus != active) {
      Emit(focus, kEventObject, "StateChanged", "focused", 1);
      Emit(focus, kEventFocus, "Focus", "", 0);
    }
    g_lastFocus = focus;
  }
}

// ---------------------------------------------------------------------------------------------
// The loop's hook.

void Drop() {
  // Used when the bus goes away. The thread is told to stop through both the condition variable
  // and the pipe, whichever it waits on. The loop forgets the connection and status becomes Off,
  // so later BeforeWait calls return at once.
  Shared& g = G();
  std::lock_guard<std::mutex> lock(g.mutex);
  g.stop = true;
  g.changed.notify_all();
  if (g.stopPipe[1] >= 0) (void)!write(g.stopPipe[1], "x", 1);
  g_conn = nullptr;  // left to the process's end: the thread may still poll its socket
  g_status = Status::Off;
}

// Runs on the loop's thread at the first BeforeWait. It gives up without a thread when there is no
// display, the display is headless, neither bus variable is set, or the pipe cannot be made, and
// each case sets Off, which keeps Start from running again. On success the display to wake is
// recorded before the thread starts, since the thread may wake it as soon as it finds the bus.
void Start() {
  Shared& g = G();
  display::Display* d = display::Current();
  if (!d || d->IsHeadless()) {  // no desktop, no readers
    g_status = Status::Off;
    return;
  }
  const char* direct = std::getenv("AT_SPI_BUS_ADDRESS");
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if ((!direct || !*direct) && (!session || !*session)) {
    g_status = Status::Off;
    return;
  }
  // The pipe exists before the thread starts, so the thread's poll always has a stop descriptor to
  // watch.
  if (pipe(g.stopPipe) != 0) {
    g_status = Status::Off;
    return;
  }
  g.display = d;
  g_status = Status::Looking;
  try {
    Thread() = std::thread(BridgeThread);
  } catch (...) {
    g.display = nullptr;
    g_status = Status::Off;
  }
}

// Joins the program to the registry's desktop: the registry answers nothing the bridge waits for.
void Embed() {
  // Calls Socket.Embed on the registry with the root reference, marked no-reply and only queued,
  // so the loop never blocks on the registry.
  DBusMessage* msg = D.dbus_message_new_method_call(kRegistryName, kRootPath, kIfaceSocket, "Embed");
  if (!msg) return;
  DBusMessageIter it;
  D.dbus_message_iter_init_append(msg, &it);
  PutRef(&it, RootRef());
  D.dbus_message_set_no_reply(msg, TRUE);
  Send(msg);
}

// Answers what the readers asked since the last turn and tells what changed. Returns how long
// the loop may wait (the hook's contract): 0 when calls are left that were read but not
// answered (they are no longer on the socket, which is all the watching thread sees), else
// kLookAgainMs while connected.
int BeforeWait() {
  // Works in three phases on the loop's thread: the first call starts the search, a later call
  // takes the connection once the thread hands it over, and every call after that pumps. Taking
  // the connection installs OnMessage as the filter and queues Embed before the first read, so
  // Embed goes out with the first write.
  if (g_status == Status::Idle) {
    Start();
    return -1;
  }
  if (g_status == Status::Off) return -1;
  Shared& g = G();
  if (!g_conn) {
    std::lock_guard<std::mutex> lock(g.mutex);
    // Still looking: nothing to do until the thread hands a connection over and wakes the loop.
    if (!g.handed) return -1;
    g_conn = g.handed;
    g.handed = nullptr;
    // Reads back the name Open recorded after Hello; empty only if there is none.
    g_busName = D.dbus_bus_get_unique_name(g_conn) ? D.dbus_bus_get_unique_name(g_conn) : "";
    D.dbus_connection_add_filter(g_conn, OnMessage, nullptr, nullptr);
    g_status = Status::Connected;
    Embed();
  }
  // Each round writes what is queued and reads what came; it ends when a read brings no whole
  // call (a reader waiting for an answer sends its next call only after it).
  TellChanges();
  bool left = true;
  for (int round = 0; round < kPumpRounds && left; ++round) {
    D.dbus_connection_read_write(g_conn, 0);
    // Measured after the read and before dispatching: true when this read brought at least one
    // message. Example: a read that brings two calls sets left, both are dispatched and another
    // round reads; a read that brings nothing ends the loop, and eight busy rounds end it with
    // left still true.
    left = D.dbus_connection_get_dispatch_status(g_conn) != DBUS_DISPATCH_COMPLETE;
    while (D.dbus_connection_dispatch(g_conn) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    TellChanges();
  }
  // A lost bus is noticed after the pump, and Drop ends the bridge for the rest of the run.
  if (!D.dbus_connection_get_is_connected(g_conn)) {
    Drop();
    return -1;
  }
  std::lock_guard<std::mutex> lock(g.mutex);
  // Arming under the mutex after the pump hands the socket back to the watching thread; wantOut
  // has it also wake the loop when queued messages can be written.
  g.wantOut = D.dbus_connection_has_messages_to_send(g_conn) != FALSE;
  g.armed = true;
  g.changed.notify_all();
  return left ? 0 : kLookAgainMs;
}

}  // namespace

// Only registers the hook; the search starts when the loop first calls BeforeWait.
void Install() {
  if (g_installed) return;
  g_installed = true;
  user::SetBeforeWaitHook(BeforeWait);
}

// Unhooks first so no BeforeWait runs during teardown, then stops the thread: clearing display
// under the mutex keeps the thread from waking it, and the pipe byte breaks a poll in progress. A
// thread past Look is joined, since it is waiting on the condition variable or in poll and both
// return at once. Then any connection, taken or only handed, is closed and released.
void Shutdown() {
  if (!g_installed) return;
  user::SetBeforeWaitHook(nullptr);
  Shared& g = G();
  {
    std::lock_guard<std::mutex> lock(g.mutex);
    g.display = nullptr;
    g.stop = true;
    g.changed.notify_all();
    if (g.stopPipe[1] >= 0) (void)!write(g.stopPipe[1], "x", 1);
  }
  std::thread& thread = Thread();
  if (thread.joinable()) {
    // While it still looks for the bus it may wait out a call's bound: it is let go, and
    // finds the stop when the call returns.
    bool looking;
    {
      std::lock_guard<std::mutex> lock(g.mutex);
      looking = !g.lookDone;
    }
    if (looking) {
      thread.detach();
    } else {
      thread.join();
    }
  }
  {
    std::lock_guard<std::mutex> lock(g.mutex);
    if (g.handed && !g_conn) g_conn = g.handed;  // found, but never taken by the loop
    g.handed = nullptr;
  }
  if (g_conn) {
    D.dbus_connection_close(g_conn);
    D.dbus_connection_unref(g_conn);
    g_conn = nullptr;
  }
  g_installed = false;
}

// Readable from any thread, since g_status is atomic.
Status CurrentStatus() { return g_status; }

}  // namespace atspi
}  // namespace a11y
