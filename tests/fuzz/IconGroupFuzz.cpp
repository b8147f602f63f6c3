// Fuzz target: icon and cursor groups. The bytes hold a group directory and its images:
//   mode (bit 0 cursor, bit 1 LR_MONOCHROME, bit 2 LR_DEFAULTSIZE, bit 3 also the shared
//   LoadIconA/LoadCursorA), cx, cy (each taken modulo 80),
//   u16 length + the RT_GROUP_ICON/RT_GROUP_CURSOR directory (name 1),
//   then up to four images: u16 name, u16 length + the RT_ICON/RT_CURSOR bytes,
// all little-endian, a short field taking what is left. The directory goes through
// LookupIconIdFromDirectoryEx, each image through CreateIconFromResourceEx, the group through
// LoadImageA (and the shared loaders). An image is made exactly when the decoder takes it, at
// the size asked; the group's icon is the image the directory lookup chooses; every icon and
// object made is given back.
#include <cstdint>
#include <vector>

#include "FuzzInput.h"
#include "LoaderEntries.h"
#include "Testing.h"
#include "Win32.h"
#include "display/Display.h"
#include "gdi/Gdi.h"
#include "resources/Internal.h"

namespace {

constexpr size_t kImages = 4;
// Entries 0 and 1: the icon and the cursor group; 2..5 icon images, 6..9 cursor images.
constexpr WORD kTypes[2 + 2 * kImages] = {14, 12, 3, 3, 3, 3, 1, 1, 1, 1};
constexpr WORD kIds[2 + 2 * kImages] = {1, 1, 0xF001, 0xF002, 0xF003, 0xF004, 0xF001, 0xF002, 0xF003, 0xF004};
constexpr int kMaxSide = 80;

struct Image {
  WORD id;
  const uint8_t* data;
  size_t size;
};

display::Image Pixels(HICON icon) {
  display::Image image;
  FUZZ_CHECK(gdi::IconImage(icon, &image));
  return image;
}

bool SameImage(const display::Image& a, const display::Image& b) {
  return a.width == b.width && a.height == b.height && a.hotX == b.hotX && a.hotY == b.hotY && a.argb == b.argb;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::LoaderEntries<2 + 2 * kImages> entries(kTypes, kIds);
  FUZZ_CHECK(entries.Registered());

  fuzz::Input in(data, size);
  const uint8_t mode = in.U8();
  const bool cursor = (mode & 1) != 0;
  const UINT flags = ((mode & 2) ? LR_MONOCHROME : 0) | ((mode & 4) ? LR_DEFAULTSIZE : 0);
  const bool shared = (mode & 8) != 0;
  const int cx = in.U8() % kMaxSide, cy = in.U8() % kMaxSide;
  size_t groupSize = 0;
  const uint8_t* group = in.Take(in.U16(), &groupSize);
  std::vector<Image> images;
  while (!in.Empty() && images.size() < kImages) {
    Image image;
    image.id = in.U16();
    image.data = in.Take(in.U16(), &image.size);
    images.push_back(image);
  }

  entries.ClearAll();
  const size_t groupEntry = cursor ? 1 : 0, firstImage = cursor ? 2 + kImages : 2;
  entries.Set(groupEntry, group, groupSize);
  for (size_t i = 0; i < kImages; ++i) {
    entries.Rename(firstImage + i, i < images.size() ? images[i].id : 0);
    if (i < images.size()) entries.Set(firstImage + i, images[i].data, images[i].size);
  }
  // The registered copy of the directory (the loaders bound it by its entry).
  const BYTE* dir = entries.Data(groupEntry);

  const int objectsBefore = platform_test::LiveGdiObjects();
  const int iconsBefore = platform_test::LiveIcons();
  const DWORD kVersion = 0x00030000;

  // Each image on its own: made when it decodes, at the size asked.
  std::vector<HICON> made(images.size(), nullptr);
  for (size_t i = 0; i < images.size(); ++i) {
    const Image& image = images[i];
    resources::Picture pic;
    const bool decodes = cursor ? image.size >= 4 && resources::DecodeIconImage(image.data + 4, image.size - 4, &pic)
                                : resources::DecodeIconImage(image.data, image.size, &pic);
    made[i] = CreateIconFromResourceEx(image.size ? image.data : nullptr, static_cast<DWORD>(image.size), !cursor,
                                       kVersion, cx, cy, flags);
    FUZZ_CHECK((made[i] != nullptr) == decodes);
    if (made[i]) {
      const int defaultW = GetSystemMetrics(cursor ? SM_CXCURSOR : SM_CXICON);
      const int defaultH = GetSystemMetrics(cursor ? SM_CYCURSOR : SM_CYICON);
      const display::Image got = Pixels(made[i]);
      FUZZ_CHECK(got.width == (cx ? cx : (flags & LR_DEFAULTSIZE) ? defaultW : pic.width));
      FUZZ_CHECK(got.height == (cy ? cy : (flags & LR_DEFAULTSIZE) ? defaultH : pic.height));
      FUZZ_CHECK(got.hotX >= 0 && got.hotX <= got.width && got.hotY >= 0 && got.hotY <= got.height);
    }
  }

  // The directory's choice, and the group loaded through it.
  // An empty entry holds no directory the lookup could be bounded by (it would trust the
  // count of a directory from elsewhere): only registered bytes are looked up.
  const int chosen = groupSize > 0 ? LookupIconIdFromDirectoryEx(dir, !cursor, cx, cy, flags) : 0;
  if (chosen != 0) {
    bool listed = false;
    const size_t count = groupSize >= 6 ? static_cast<size_t>(group[4] | (group[5] << 8)) : 0;
    for (size_t i = 0; i < count && 6 + 14 * (i + 1) <= groupSize; ++i)
      listed = listed || (group[6 + 14 * i + 12] | (group[6 + 14 * i + 13] << 8)) == chosen;
    FUZZ_CHECK(listed);
  }
  HICON loaded =
      static_cast<HICON>(LoadImageA(fuzz::Module(), MAKEINTRESOURCEA(1), cursor ? IMAGE_CURSOR : IMAGE_ICON, cx, cy, flags));
  if (loaded) {
    // The image of the name the directory chooses for the size asked, the first one registered
    // under it. A size of 0 without LR_DEFAULTSIZE asks for the size of the group's first image.
    int wantX = cx, wantY = cy;
    if (!(flags & LR_DEFAULTSIZE) && (cx == 0 || cy == 0)) {
      FUZZ_CHECK(groupSize >= 6 + 14);
      const uint8_t* first = group + 6;
      const int firstW = cursor ? (first[0] | (first[1] << 8)) : (first[0] ? first[0] : 256);
      const int firstH = cursor ? (first[2] | (first[3] << 8)) / 2 : (first[1] ? first[1] : 256);
      if (cx == 0) wantX = firstW;
      if (cy == 0) wantY = firstH;
    }
    const int expected = LookupIconIdFromDirectoryEx(dir, !cursor, wantX, wantY, flags);
    FUZZ_CHECK(expected != 0);
    size_t k = 0;
    while (k < images.size() && images[k].id != expected) ++k;
    FUZZ_CHECK(k < images.size() && made[k] != nullptr);
    FUZZ_CHECK(SameImage(Pixels(loaded), Pixels(made[k])));
    FUZZ_CHECK(cursor ? DestroyCursor(loaded) : DestroyIcon(loaded));
  }
  if (shared) {
    HICON first = cursor ? LoadCursorA(fuzz::Module(), MAKEINTRESOURCEA(1)) : LoadIconA(fuzz::Module(), MAKEINTRESOURCEA(1));
    HICON again = cursor ? LoadCursorA(fuzz::Module(), MAKEINTRESOURCEA(1)) : LoadIconA(fuzz::Module(), MAKEINTRESOURCEA(1));
    FUZZ_CHECK(first == again);
    if (first) {
      const display::Image got = Pixels(first);
      FUZZ_CHECK(got.width == GetSystemMetrics(cursor ? SM_CXCURSOR : SM_CXICON));
      // Destroyed, so that the next input's group is loaded afresh.
      FUZZ_CHECK(DestroyIcon(first));
    }
  }
  for (HICON icon : made)
    if (icon) FUZZ_CHECK(DestroyIcon(icon));

  entries.ClearAll();
  FUZZ_CHECK(platform_test::LiveIcons() == iconsBefore);
  FUZZ_CHECK(platform_test::LiveGdiObjects() == objectsBefore);
  return 0;
}
