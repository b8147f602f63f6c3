// Dialog templates: the extended DLGTEMPLATEEX and the old DLGTEMPLATE, parsed into one
// plain description that the dialog manager creates windows from. Strings come out as
// UTF-8; predefined class atoms come out as their class names.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Win32.h"

namespace dialog {

// A name field of a template (sz_Or_Ord): absent, a 16-bit ordinal, or a string.
struct NameOrOrdinal {
  bool present = false;
  bool isOrdinal = false;
  WORD ordinal = 0;
  std::string text;  // UTF-8
};

struct DialogItem {
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  std::string className;  // predefined atoms resolved to "Button", "Static", ...
  NameOrOrdinal title;
  // The creation data as CreateWindowExA's last argument wants it: the address of the
  // 16-bit size that leads the data, or null when there is none. Points into the template.
  const void* creationData = nullptr;
};

struct DialogTemplate {
  bool extended = false;
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal windowClass;
  std::string title;
  bool hasFont = false;
  int pointSize = 0;
  int weight = 0;
  bool italic = false;
  int charset = DEFAULT_CHARSET;
  std::string face;
  std::vector<DialogItem> items;
};

// Size to pass when the caller does not know how large the template is (the Indirect
// functions): parsing then relies on the template's own consistency.
constexpr size_t kUnknownTemplateSize = size_t(1) << 20;

// Parses `size` bytes at `data`. Returns false, with `out` unspecified, for a truncated or
// inconsistent template; never reads outside the given bytes.
bool ParseTemplate(const void* data, size_t size, DialogTemplate& out);

// The class name of a predefined control atom (0x0080 "Button" ... 0x0085 "ComboBox"), or
// null for another value.
const char* PredefinedClassName(WORD atom);

// UTF-16LE code units to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const WORD* units, size_t count);

}  // namespace dialog
