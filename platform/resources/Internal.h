// Inside resources/: the entry table's lookups and the decoded form of a DIB that the image
// loaders share.
#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "NoThrow.h"
#include "Win32.h"
#include "resources/Resources.h"

namespace resources {

using platform::NoThrow;

// The entry behind a handle of FindResourceA; null for a stale or foreign handle.
const Entry* EntryOf(HRSRC res);
// The bytes of an entry: its own, or for a packed entry those it decodes into (once; null when
// they do not decode or memory ran out).
const BYTE* BytesOf(const Entry* e);
// The bytes of a resource by type and name (any language, the neutral one preferred).
bool FindData(HMODULE module, LPCSTR type, LPCSTR name, const BYTE** data, DWORD* size);
// The bytes from `p` to the end of the registered entry that holds it; 0 when none does.
size_t BoundOf(const void* p);

// A picture decoded from a DIB: 0x00RRGGBB words, rows top-down. For icon images `mask`
// holds one byte a pixel, 1 where the AND mask keeps the screen (transparent).
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> mask;
  bool hasAlpha = false;  // 32-bit icon images with an alpha channel: the top byte of `pixels`
};

// Decodes a plain DIB (bitmaps) or an icon image (colour and mask). False for anything
// truncated, inconsistent or of a format the loaders do not read.
bool DecodeBitmap(const BYTE* data, size_t size, Picture* out);
bool DecodeIconImage(const BYTE* data, size_t size, Picture* out);

// The picture resampled to width x height (box filter when reducing, bilinear when
// enlarging; the mask by nearest pixel).
Picture Scale(const Picture& in, int width, int height);

}  // namespace resources
