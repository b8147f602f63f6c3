// Fuzz target: bitmap resources. The bytes are an RT_BITMAP entry (a DIB without its file
// header) read through the decoder and through LoadBitmapA and LoadImageA (the size and the
// monochrome flag taken from the input's last bytes). A bitmap loads exactly when the decoder
// takes the DIB, has the decoded size and pixels, and every object made is given back.
// The same bytes also go in packed, as the build packs a large picture for the Linux program
// (rc::Pack): that entry gives the same bitmap and the same resource bytes, sizes and results.
// And the bytes themselves, taken as a packed block, go through the decoder of packed entries
// and, as a packed entry, through the loaders: a block that does not decode loads nothing.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzInput.h"
#include "LoaderEntries.h"
#include "Testing.h"
#include "Win32.h"
#include "rc/Pack.h"
#include "resources/Internal.h"
#include "resources/Unpack.h"

namespace {

constexpr WORD kTypes[3] = {2, 2, 2};  // RT_BITMAP
constexpr WORD kIds[3] = {1, 2, 3};    // the bytes, the bytes packed, the bytes as a block

// The pixels of a bitmap as 0x00RRGGBB words, rows top-down.
std::vector<uint32_t> PixelsOf(HBITMAP bitmap, int width, int height) {
  std::vector<uint32_t> out(static_cast<size_t>(width) * height, 0xFFFFFFFFu);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = width;
  bmi.bmiHeader.biHeight = -height;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  HDC dc = CreateCompatibleDC(nullptr);
  FUZZ_CHECK(dc != nullptr);
  FUZZ_CHECK(GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), out.data(), &bmi, DIB_RGB_COLORS) == height);
  DeleteDC(dc);
  return out;
}

void CheckSize(HBITMAP bitmap, int width, int height) {
  BITMAP bm{};
  FUZZ_CHECK(GetObjectA(bitmap, sizeof(bm), &bm) == sizeof(bm));
  FUZZ_CHECK(bm.bmWidth == width && bm.bmHeight == height);
}

// The resource's bytes as FindResourceA, SizeofResource and LockResource give them.
std::vector<uint8_t> ResourceBytes(WORD id) {
  HRSRC res = FindResourceA(fuzz::Module(), MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));
  FUZZ_CHECK(res != nullptr);
  const DWORD size = SizeofResource(fuzz::Module(), res);
  const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(fuzz::Module(), res)));
  if (bytes == nullptr) return {};
  return std::vector<uint8_t>(bytes, bytes + size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::LoaderEntries<3> entries(kTypes, kIds);
  FUZZ_CHECK(entries.Registered());
  entries.Set(0, data, size);
  const std::vector<uint8_t> input(data, data + size);
  const std::vector<uint8_t> packed = rc::Pack(input);  // it checks that the block decodes back
  FUZZ_CHECK(packed.empty() == input.empty());
  entries.SetPacked(1, packed.data(), packed.size(), size);
  const int objectsBefore = platform_test::LiveGdiObjects();

  resources::Picture pic;
  const bool decoded = resources::DecodeBitmap(data, size, &pic);
  const size_t count = static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height);
  if (decoded) {
    FUZZ_CHECK(pic.width > 0 && pic.height > 0 && pic.pixels.size() == count && pic.mask.empty() && !pic.hasAlpha);
    for (uint32_t p : pic.pixels) FUZZ_CHECK((p >> 24) == 0);
  }

  // The packed entry's bytes are the input's, read through every call.
  if (!input.empty()) {
    FUZZ_CHECK(ResourceBytes(2) == input);
    FUZZ_CHECK(ResourceBytes(1) == input);
  }

  const uint8_t a = size > 0 ? data[size - 1] : 0, b = size > 1 ? data[size - 2] : 0;
  const int cx = a % 48, cy = b % 48;
  const UINT flags = (a & 0x80) ? LR_MONOCHROME : 0;
  for (WORD id : {WORD{1}, WORD{2}}) {
    HBITMAP plain = LoadBitmapA(fuzz::Module(), MAKEINTRESOURCEA(id));
    FUZZ_CHECK((plain != nullptr) == decoded);
    if (plain) {
      CheckSize(plain, pic.width, pic.height);
      if (count <= 65536) FUZZ_CHECK(PixelsOf(plain, pic.width, pic.height) == pic.pixels);
      DeleteObject(plain);
    }

    HBITMAP sized = static_cast<HBITMAP>(LoadImageA(fuzz::Module(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, cx, cy, flags));
    FUZZ_CHECK((sized != nullptr) == decoded);
    if (sized) {
      const int w = cx ? cx : pic.width, h = cy ? cy : pic.height;
      CheckSize(sized, w, h);
      if (flags & LR_MONOCHROME && static_cast<size_t>(w) * h <= 65536)
        for (uint32_t p : PixelsOf(sized, w, h)) FUZZ_CHECK(p == 0 || p == 0x00FFFFFF);
      DeleteObject(sized);
    }
  }

  // The input as a packed block, of a size taken from its first bytes: the decoder stays inside
  // both buffers (the sanitizers watch), gives the same answer twice, and the packed entry
  // loads exactly when the block decodes into a DIB the decoder takes.
  const size_t claimed = size > 2 ? (static_cast<size_t>(data[0]) | (static_cast<size_t>(data[1]) << 8)) * 4 : 0;
  std::vector<uint8_t> first(claimed + 1, 0xA5), second(claimed + 1, 0x5A);
  const int unpacked = welcome_unpack(data, size, first.data(), claimed);
  FUZZ_CHECK(first[claimed] == 0xA5);  // nothing past the end
  FUZZ_CHECK(welcome_unpack(data, size, second.data(), claimed) == unpacked);
  if (unpacked) FUZZ_CHECK(std::memcmp(first.data(), second.data(), claimed) == 0);
  entries.SetPacked(2, data, size, claimed);
  resources::Picture fromBlock;
  const bool blockDecoded = unpacked && resources::DecodeBitmap(first.data(), claimed, &fromBlock);
  HBITMAP block = LoadBitmapA(fuzz::Module(), MAKEINTRESOURCEA(3));
  FUZZ_CHECK((block != nullptr) == blockDecoded);
  if (block) {
    CheckSize(block, fromBlock.width, fromBlock.height);
    DeleteObject(block);
  }

  entries.ClearAll();
  FUZZ_CHECK(platform_test::LiveGdiObjects() == objectsBefore);
  return 0;
}
