// The table of registered resources and the functions that find and read them:
// FindResourceA/ExA, LoadResource, LockResource, SizeofResource, FreeResource,
// GetModuleHandleA.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "resources/Internal.h"
#include "resources/Resources.h"
#include "resources/Unpack.h"

namespace resources {

namespace {

// Handles carry the slot of the entry under a tag, so a handle of another kind or a made-up
// value is refused. Slots are never reused: a handle of an unregistered entry stays stale.
constexpr uintptr_t kResourceTag = 0x52530000u;  // HRSRC
constexpr uintptr_t kDataTag = 0x52440000u;      // HGLOBAL of LoadResource
constexpr uintptr_t kSlotMask = 0xFFFFu;
constexpr size_t kMaxSlots = 0xFFFF;

// The decoded bytes of a packed entry, made at its first use and kept while it is registered;
// made again should the entry's bytes change (the fuzz targets point theirs at each input:
// the packed bytes are kept to compare, a few percent of the decoded ones).
struct Unpacked {
  const Entry* entry;
  std::vector<BYTE> from;
  DWORD size;
  std::unique_ptr<BYTE[]> bytes;
};

struct Table {
  std::vector<const Entry*> slots;  // null once unregistered
  std::vector<const Entry*> arrays;
  std::vector<size_t> arrayCounts;
  std::vector<Unpacked> unpacked;
};

Table& TheTable() {
  static Table table;  // made on first use: the generated sources register at static initialisation
  return table;
}

bool SameName(const char* stored, const char* asked) {
  for (; *stored && *asked; ++stored, ++asked)
    if (std::toupper(static_cast<unsigned char>(*stored)) != std::toupper(static_cast<unsigned char>(*asked))) return false;
  return *stored == *asked;
}

// A name or type as asked: an ordinal, a "#123" string (the ordinal 123) or a string.
struct Key {
  bool ordinal = true;
  WORD id = 0;
  const char* text = nullptr;
};

bool MakeKey(LPCSTR value, Key* key) {
  if (value == nullptr) return false;
  if (IS_INTRESOURCE(value)) {
    key->ordinal = true;
    key->id = LOWORD(value);
    return key->id != 0;
  }
  if (value[0] == '#') {
    char* end = nullptr;
    unsigned long v = std::strtoul(value + 1, &end, 10);
    if (end == value + 1 || *end != '\0' || v == 0 || v > 0xFFFF) return false;
    key->ordinal = true;
    key->id = static_cast<WORD>(v);
    return true;
  }
  key->ordinal = false;
  key->text = value;
  return value[0] != '\0';
}

bool Matches(WORD storedId, const char* storedText, const Key& key) {
  if (key.ordinal) return storedText == nullptr && storedId == key.id;
  return storedText != nullptr && SameName(storedText, key.text);
}

bool IsOurModule(HMODULE module) { return module == nullptr || module == ProgramModule(); }

HRSRC Find(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
  if (!IsOurModule(module)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  Key typeKey, nameKey;
  if (!MakeKey(type, &typeKey)) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  if (!MakeKey(name, &nameKey)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  const Table& table = TheTable();
  // Preference: the language asked for, its primary language with a neutral sub-language,
  // the neutral language, then any.
  const WORD primaryNeutral = MAKELANGID(PRIMARYLANGID(language), SUBLANG_NEUTRAL);
  const WORD neutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
  int best = -1, bestRank = 4;
  bool typeSeen = false;
  for (size_t i = 0; i < table.slots.size(); ++i) {
    const Entry* e = table.slots[i];
    if (e == nullptr || !Matches(e->typeId, e->typeName, typeKey)) continue;
    typeSeen = true;
    if (!Matches(e->nameId, e->nameString, nameKey)) continue;
    int rank = e->language == language ? 0 : e->language == primaryNeutral ? 1 : e->language == neutral ? 2 : 3;
    if (rank < bestRank) {
      best = static_cast<int>(i);
      bestRank = rank;
      if (rank == 0) break;
    }
  }
  if (best < 0) {
    SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HRSRC>(kResourceTag | static_cast<uintptr_t>(best));
}

const Entry* Decode(uintptr_t handle, uintptr_t tag) {
  if ((handle & ~kSlotMask) != tag) return nullptr;
  size_t slot = handle & kSlotMask;
  const Table& table = TheTable();
  return slot < table.slots.size() ? table.slots[slot] : nullptr;
}

}  // namespace

const BYTE* BytesOf(const Entry* e) {
  if (e == nullptr) return nullptr;
  if (e->packed == 0) return e->data;
  Table& table = TheTable();
  Unpacked* slot = nullptr;
  for (Unpacked& u : table.unpacked) {
    if (u.entry != e) continue;
    if (u.size == e->size && u.from.size() == e->packed && std::memcmp(u.from.data(), e->data, e->packed) == 0)
      return u.bytes.get();
    slot = &u;
    break;
  }
  std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[e->size ? e->size : 1]);
  if (!bytes || !welcome_unpack(e->data, e->packed, bytes.get(), e->size)) return nullptr;
  try {
    std::vector<BYTE> from(e->data, e->data + e->packed);
    if (slot == nullptr) {
      table.unpacked.push_back(Unpacked{e, {}, 0, nullptr});
      slot = &table.unpacked.back();
    }
    slot->from = std::move(from);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  slot->size = e->size;
  slot->bytes = std::move(bytes);
  return slot->bytes.get();
}

bool Register(const Entry* entries, size_t count) {
  Table& table = TheTable();
  bool all = true;
  table.arrays.push_back(entries);
  table.arrayCounts.push_back(count);
  for (size_t i = 0; i < count; ++i) {
    const Entry& e = entries[i];
    bool duplicate = false;
    for (const Entry* s : table.slots) {
      if (s && s->typeId == e.typeId && s->nameId == e.nameId && s->language == e.language &&
          ((s->typeName == nullptr) == (e.typeName == nullptr)) && (!s->typeName || SameName(s->typeName, e.typeName)) &&
          ((s->nameString == nullptr) == (e.nameString == nullptr)) &&
          (!s->nameString || SameName(s->nameString, e.nameString))) {
        duplicate = true;
        break;
      }
    }
    if (duplicate || table.slots.size() >= kMaxSlots || (e.data == nullptr && (e.size != 0 || e.packed != 0))) {
      all = false;
      continue;
    }
    table.slots.push_back(&e);
  }
  return all;
}

void Unregister(const Entry* entries) {
  Table& table = TheTable();
  for (size_t a = 0; a < table.arrays.size(); ++a) {
    if (table.arrays[a] != entries) continue;
    const Entry* end = entries + table.arrayCounts[a];
    for (const Entry*& s : table.slots)
      if (s >= entries && s < end) s = nullptr;
    for (size_t u = table.unpacked.size(); u-- > 0;)
      if (table.unpacked[u].entry >= entries && table.unpacked[u].entry < end)
        table.unpacked.erase(table.unpacked.begin() + static_cast<long>(u));
    table.arrays.erase(table.arrays.begin() + static_cast<long>(a));
    table.arrayCounts.erase(table.arrayCounts.begin() + static_cast<long>(a));
    return;
  }
}

HMODULE ProgramModule() { return reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x00400000)); }

const Entry* EntryOf(HRSRC res) { return Decode(reinterpret_cast<uintptr_t>(res), kResourceTag); }

bool FindData(HMODULE module, LPCSTR type, LPCSTR name, const BYTE** data, DWORD* size) {
  HRSRC res = Find(module, type, name, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
  const Entry* e = EntryOf(res);
  const BYTE* bytes = BytesOf(e);
  if (bytes == nullptr) return false;
  *data = bytes;
  *size = e->size;
  return true;
}

size_t BoundOf(const void* p) {
  const BYTE* b = static_cast<const BYTE*>(p);
  for (const Entry* e : TheTable().slots) {
    if (e && e->packed == 0 && e->data && b >= e->data && b < e->data + e->size)
      return static_cast<size_t>(e->data + e->size - b);
  }
  // The decoded bytes of packed entries (only those in use can be pointed into).
  for (const Unpacked& u : TheTable().unpacked) {
    if (u.bytes && b >= u.bytes.get() && b < u.bytes.get() + u.size) return static_cast<size_t>(u.bytes.get() + u.size - b);
  }
  return 0;
}

}  // namespace resources

using resources::Entry;

HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  return resources::Find(module, type, name, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
}

HRSRC WINAPI FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
  return resources::Find(module, type, name, language);
}

HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC res) {
  if (!resources::IsOurModule(module)) return nullptr;
  uintptr_t h = reinterpret_cast<uintptr_t>(res);
  if (resources::Decode(h, resources::kResourceTag) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return reinterpret_cast<HGLOBAL>(resources::kDataTag | (h & resources::kSlotMask));
}

LPVOID WINAPI LockResource(HGLOBAL data) {
  const Entry* e = resources::Decode(reinterpret_cast<uintptr_t>(data), resources::kDataTag);
  return const_cast<BYTE*>(resources::BytesOf(e));
}

DWORD WINAPI SizeofResource(HMODULE module, HRSRC res) {
  if (!resources::IsOurModule(module)) return 0;
  const Entry* e = resources::EntryOf(res);
  if (e == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return e->size;
}

BOOL WINAPI FreeResource(HGLOBAL data) {
  return FALSE;  // resources live as long as the program; nothing to free
}

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
  if (moduleName == nullptr) return resources::ProgramModule();
  SetLastError(126);  // ERROR_MOD_NOT_FOUND: the program loads no other modules
  return nullptr;
}
