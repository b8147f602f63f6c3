// The fuzz targets of the run-time loaders hand the fuzzer's bytes to the loaders as
// registered resources. Registering and forgetting a set per input would fill the loader's
// table (its slots are never reused), so each target registers its entries once and points
// them at the current input's bytes before every run; between runs they hold an empty entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Win32.h"
#include "display/Display.h"
#include "resources/Resources.h"

namespace fuzz {

template <size_t N>
class LoaderEntries {
 public:
  // `ids[i]` is the ordinal name of entry i; `types[i]` its ordinal type.
  LoaderEntries(const WORD (&types)[N], const WORD (&ids)[N]) {
    display::UseHeadless();
    for (size_t i = 0; i < N; ++i) m_entries[i] = resources::Entry{types[i], nullptr, ids[i], nullptr, 0, &kNone, 0};
    m_registered = resources::Register(m_entries, N);
  }
  bool Registered() const { return m_registered; }
  // Entry i now holds `size` bytes at `data` (none for a null pointer).
  void Set(size_t i, const uint8_t* data, size_t size) {
    m_entries[i].data = data && size ? data : &kNone;
    m_entries[i].size = data ? static_cast<DWORD>(size) : 0;
    m_entries[i].packed = 0;
  }
  // Entry i now holds the packed block of `packedSize` bytes at `data`, which decodes into the
  // `size` bytes of the resource (resources/Unpack.h).
  // No block (a null pointer or no bytes) leaves the entry empty.
  void SetPacked(size_t i, const uint8_t* data, size_t packedSize, size_t size) {
    if (data == nullptr || packedSize == 0) return Set(i, nullptr, 0);
    m_entries[i].data = data;
    m_entries[i].packed = static_cast<DWORD>(packedSize);
    m_entries[i].size = static_cast<DWORD>(size);
  }
  // Renames entry i (0: no name, so the loaders never find it).
  void Rename(size_t i, WORD id) { m_entries[i].nameId = id; }
  void ClearAll() {
    for (size_t i = 0; i < N; ++i) Set(i, nullptr, 0);
  }
  const BYTE* Data(size_t i) const { return m_entries[i].data; }

 private:
  static constexpr BYTE kNone = 0;
  resources::Entry m_entries[N];
  bool m_registered = false;
};

inline HMODULE Module() { return GetModuleHandleA(nullptr); }

}  // namespace fuzz
