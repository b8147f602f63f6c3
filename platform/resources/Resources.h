// The door of resources/: the record of one embedded resource and the call that makes a set
// of them known to the loader. The sources that welcome-rc writes call Register at static
// initialisation; the Win32 loaders (FindResourceA, LoadImageA, ...) read what was registered.
#pragma once

#include <cstddef>

#include "Win32.h"

namespace resources {

// One resource: its type and its name, each either a 16-bit ordinal (the string null) or an
// upper-case string (the ordinal 0), its language (MAKELANGID), and its bytes, which live as
// long as the program (the generated sources keep them in static arrays, 8-byte aligned).
// A packed entry (`packed` not 0) holds `packed` bytes at `data` that decode (Unpack.h) into
// the `size` bytes of the resource: the loader decodes it once, at its first use, and every
// call sees the decoded bytes as it sees those of any other entry.
struct Entry {
  WORD typeId;
  const char* typeName;
  WORD nameId;
  const char* nameString;
  WORD language;
  const BYTE* data;
  DWORD size;
  DWORD packed = 0;
};

// Makes `count` entries known to the loader. The array must outlive every use of the loader
// (static storage). An entry whose type, name and language are already registered is ignored
// (the first one stays). Returns true when every entry was taken.
bool Register(const Entry* entries, size_t count);

// Forgets the entries of an array given to Register (tests register short-lived sets).
// Handles found in it become stale: the loaders then fail as for a missing resource.
void Unregister(const Entry* entries);

// The module handle of the program, the one GetModuleHandleA(NULL) gives.
HMODULE ProgramModule();

}  // namespace resources
