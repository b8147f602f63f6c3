// What a screen reader is told about a top-level window and its controls, derived from the
// live windows each time it is asked (no second copy of the tree is kept). The same code runs
// over our Linux layer, where the AT-SPI2 bridge (atspi/) speaks it on the accessibility bus,
// and over the system on Windows, where each window's own IAccessible answers from it
// (windows/AccessibleObject.cpp).
//
// Names are what a sighted user reads: a window's caption, a button's own text, or for a
// button without text (an icon button) the first label to its right at its height, the rest
// of those labels being its description; a link's address is what its tooltip shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Win32.h"

namespace a11y {

enum class Role { Dialog, Alert, PushButton, Link, Label };

// One row per kind of control: its role in each system's accessibility interface.
struct RoleRow {
  Role role;
  uint32_t atspi;  // AT-SPI2's role number (the Role that GetRole answers)
  long msaa;       // MSAA's ROLE_SYSTEM_* value
  const char* atspiName;  // the role's name as AT-SPI2 spells it (GetRoleName)
  const char* msaaAction;  // MSAA's name of the role's default action ("Press", "Jump"); "" for none
};
const RoleRow& RowOf(Role role);

struct Node {
  HWND hwnd = nullptr;
  Role role = Role::Label;
  std::string name;
  std::string description;
  std::string address;             // a link's address
  HWND labelledBy = nullptr;       // the label that names a button
  std::vector<HWND> describedBy;   // the labels that describe a button
  HWND labelFor = nullptr;         // the button a label names
  HWND descriptionFor = nullptr;   // the button a label describes
  bool focusable = false;
};

// The top-level window itself: a dialog named by its caption; a message box (a dialog with the
// box's text, control 0xFFFF) is an alert, described by its text.
Node DescribeTop(HWND top);
// The shown controls of a top-level window that a reader presents, in reading order (top to
// bottom, then left to right). Decorative pictures (icon statics) are left out.
std::vector<Node> DescribeChildren(HWND top);
// One control of DescribeChildren (empty node with hwnd null when it is not one).
Node DescribeChild(HWND top, HWND child);

// What a reader is told of a node's state, read from its window when asked.
struct States {
  bool enabled = false;    // the window takes input
  bool visible = false;    // the window and its parents are shown
  bool focusable = false;  // the node's focusable
  bool focused = false;    // the window has the keyboard focus
  bool isDefault = false;  // the dialog's default push button (Enter presses it)
};
States StatesOf(const Node& node);

// The default action of a node: "click" for buttons and links (AT-SPI2's name; MSAA names it
// by the role, RowOf(role).msaaAction), none for the rest.
bool HasAction(const Node& node);
const char* ActionName(const Node& node);
// Runs the action as a click would, later (posted): the reader's call returns at once and the
// launch, with its pause, runs in the window's own loop.
bool DoAction(const Node& node);

// A window's text with the dialog manager's '&' mnemonics taken out ("&&" stays one '&').
std::string PlainText(HWND hwnd);

}  // namespace a11y
