#include "access/Accessible.h"

#include <algorithm>
#include <cstring>

namespace a11y {

namespace {

// AT-SPI2's roles (its Role enumeration) and MSAA's (ROLE_SYSTEM_*), by number: each system
// fixes them in its protocol, and the bridge must not depend on either system's headers.
// MSAA's action names are the system's own for its controls: a button is pressed, a link
// jumped to.
const RoleRow kRoleTable[] = {
    {Role::Dialog, 16, 0x12, "dialog", ""},
    {Role::Alert, 2, 0x08, "alert", ""},
    {Role::PushButton, 43, 0x2B, "push button", "Press"},
    {Role::Link, 88, 0x1E, "link", "Jump"},
    {Role::Label, 29, 0x29, "label", ""},
};

const char kButtonClass[] = "Button";
const char kStaticClass[] = "Static";
const char kTooltipClass[] = "tooltips_class32";
const char kClickAction[] = "click";
constexpr int kClassNameMax = 64;
constexpr int kAddressMax = 2048;
constexpr int kToolTextMax = 80;  // what a tool's enumeration copies; the address is read whole after
constexpr int kMessageBoxTextId = 0xFFFF;

std::string ClassOf(HWND hwnd) {
  char name[kClassNameMax] = "";
  ::GetClassNameA(hwnd, name, kClassNameMax);
  return name;
}

std::string WindowText(HWND hwnd) {
  int length = ::GetWindowTextLengthA(hwnd);
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int got = ::GetWindowTextA(hwnd, &text[0], length + 1);
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

// Runs of white space become one space; none at either end.
std::string Collapse(const std::string& text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

bool LooksLikeAddress(const std::string& text) {
  return text.find("://") != std::string::npos || text.compare(0, 7, "mailto:") == 0;
}

// The address the tooltip of `control` shows: the text of a tool for the control in a tooltip
// that `top` owns. Only the tooltips of `top` are asked (on Windows the desktop's list holds
// other programs' windows too, which are never sent a message).
std::string TooltipAddress(HWND top, HWND control) {
  for (HWND tip = ::GetWindow(::GetDesktopWindow(), GW_CHILD); tip != nullptr; tip = ::GetWindow(tip, GW_HWNDNEXT)) {
    if (::GetWindow(tip, GW_OWNER) != top || ClassOf(tip) != kTooltipClass) continue;
    int count = static_cast<int>(::SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char shortText[kToolTextMax] = "";
      TOOLINFOA tool;
      std::memset(&tool, 0, sizeof(tool));
      tool.cbSize = sizeof(tool);
      tool.lpszText = shortText;
      if (!::SendMessageA(tip, TTM_ENUMTOOLSA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tool))) continue;
      bool forControl = tool.hwnd == control ||
                        ((tool.uFlags & TTF_IDISHWND) && reinterpret_cast<HWND>(tool.uId) == control);
      if (!forControl) continue;
      std::vector<char> text(kAddressMax, '\0');
      tool.lpszText = text.data();
      ::SendMessageA(tip, TTM_GETTEXTA, kAddressMax, reinterpret_cast<LPARAM>(&tool));
      text.back() = '\0';
      std::string address = Collapse(text.data());
      if (LooksLikeAddress(address)) return address;
    }
  }
  return std::string();
}

// The kind of a child window, and whether a reader presents it at all.
bool Classify(HWND top, HWND child, Node& node) {
  if (!::IsWindowVisible(child)) return false;
  LONG style = ::GetWindowLongA(child, GWL_STYLE);
  std::string cls = ClassOf(child);
  node.hwnd = child;
  if (cls == kButtonClass) {
    node.role = Role::PushButton;
    node.name = PlainText(child);
    node.focusable = (style & WS_TABSTOP) != 0 && ::IsWindowEnabled(child);
    return true;
  }
  if (cls != kStaticClass) return false;
  LONG type = style & SS_TYPEMASK;
  if (type == SS_ICON || type == SS_BITMAP) return false;  // pictures: decoration here
  node.name = Collapse((style & SS_NOPREFIX) ? WindowText(child) : PlainText(child));
  if ((style & SS_NOTIFY) && (style & WS_TABSTOP)) {
    node.address = TooltipAddress(top, child);
    if (!node.address.empty()) {
      node.role = Role::Link;
      node.focusable = ::IsWindowEnabled(child) != FALSE;
      return true;
    }
  }
  node.role = Role::Label;
  return true;
}

bool ReadsBefore(const Node& a, const Node& b) {
  RECT ra, rb;
  ::GetWindowRect(a.hwnd, &ra);
  ::GetWindowRect(b.hwnd, &rb);
  if (ra.top != rb.top) return ra.top < rb.top;
  return ra.left < rb.left;
}

// Ties each label to the button it stands beside: the nearest button to its left whose height
// it shares. The first such label of a button without text names it, the others describe it.
void TieLabels(std::vector<Node>& nodes) {
  std::vector<RECT> rects(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) ::GetWindowRect(nodes[i].hwnd, &rects[i]);
  for (size_t l = 0; l < nodes.size(); ++l) {
    if (nodes[l].role != Role::Label || nodes[l].name.empty()) continue;
    const RECT& label = rects[l];
    size_t best = nodes.size();
    for (size_t b = 0; b < nodes.size(); ++b) {
      if (nodes[b].role != Role::PushButton) continue;
      const RECT& button = rects[b];
      if (button.right > label.left || label.top >= button.bottom || label.bottom <= button.top) continue;
      if (best == nodes.size() || button.right > rects[best].right) best = b;
    }
    if (best == nodes.size()) continue;
    Node& button = nodes[best];
    if (button.name.empty() && button.labelledBy == nullptr) {
      button.name = nodes[l].name;
      button.labelledBy = nodes[l].hwnd;
      nodes[l].labelFor = button.hwnd;
    } else {
      if (!button.description.empty()) button.description += ' ';
      button.description += nodes[l].name;
      button.describedBy.push_back(nodes[l].hwnd);
      nodes[l].descriptionFor = button.hwnd;
    }
  }
}

}  // namespace

const RoleRow& RowOf(Role role) {
  for (const RoleRow& row : kRoleTable)
    if (row.role == role) return row;
  return kRoleTable[0];
}

std::string PlainText(HWND hwnd) {
  std::string text = WindowText(hwnd);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;  // "&x" reads "x", "&&" reads "&"
    out += text[i];
  }
  return out;
}

Node DescribeTop(HWND top) {
  Node node;
  node.hwnd = top;
  node.role = Role::Dialog;
  node.name = PlainText(top);
  // The message box's text is its control 0xFFFF, on both systems.
  if (HWND text = ::GetDlgItem(top, kMessageBoxTextId)) {
    node.role = Role::Alert;
    node.description = PlainText(text);
  }
  return node;
}

std::vector<Node> DescribeChildren(HWND top) {
  std::vector<Node> nodes;
  for (HWND child = ::GetWindow(top, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    Node node;
    if (Classify(top, child, node)) nodes.push_back(node);
  }
  // Labels are tied in reading order, so that a button's title is the label read first.
  std::stable_sort(nodes.begin(), nodes.end(), ReadsBefore);
  TieLabels(nodes);
  return nodes;
}

Node DescribeChild(HWND top, HWND child) {
  for (Node& node : DescribeChildren(top))
    if (node.hwnd == child) return node;
  return Node();
}

States StatesOf(const Node& node) {
  States states;
  if (node.hwnd == nullptr) return states;
  states.enabled = ::IsWindowEnabled(node.hwnd) != FALSE;
  states.visible = ::IsWindowVisible(node.hwnd) != FALSE;
  states.focusable = node.focusable;
  states.focused = ::GetFocus() == node.hwnd;
  if (node.role == Role::PushButton) {
    DWORD type = static_cast<DWORD>(::GetWindowLongA(node.hwnd, GWL_STYLE)) & BS_TYPEMASK;
    states.isDefault = type == BS_DEFPUSHBUTTON;
  }
  return states;
}

bool HasAction(const Node& node) { return node.role == Role::PushButton || node.role == Role::Link; }

const char* ActionName(const Node& node) { return HasAction(node) ? kClickAction : ""; }

bool DoAction(const Node& node) {
  if (!::IsWindow(node.hwnd) || !::IsWindowEnabled(node.hwnd)) return false;
  if (node.role == Role::PushButton) return ::PostMessageA(node.hwnd, BM_CLICK, 0, 0) != FALSE;
  if (node.role == Role::Link) {
    // What a click on a notifying static tells its parent.
    HWND parent = ::GetParent(node.hwnd);
    WPARAM command = MAKEWPARAM(::GetDlgCtrlID(node.hwnd), STN_CLICKED);
    return parent != nullptr && ::PostMessageA(parent, WM_COMMAND, command, reinterpret_cast<LPARAM>(node.hwnd)) != FALSE;
  }
  return false;
}

}  // namespace a11y
