// The menu's own resources, compiled from app/menu.rc into this test: the dialog template
// control by control, and every other resource's identifier, size, depth and language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageFiles.h"
#include "TemplateReader.h"
#include "Win32.h"
#include "display/Display.h"
#include "gdi/Gdi.h"
#include "resource.h"
#include "resources/Internal.h"

namespace {

// The language every resource must carry: English (United Kingdom). The version test below also
// expects this identifier in its string block and translation table.
constexpr WORD kUk = 0x0809;

HMODULE Module() { return GetModuleHandleA(nullptr); }

// The bytes of a resource that must exist in English (United Kingdom).
std::vector<uint8_t> Data(LPCSTR type, int id) {
  // The lookup is by type and integer id only. The language is checked afterwards against the
  // entry the lookup returned, so a resource compiled under another language fails the check
  // instead of going unnoticed.
  HRSRC r = FindResourceA(Module(), MAKEINTRESOURCEA(id), type);
  EXPECT_NE(r, nullptr) << "resource " << id;
  // A missing resource yields an empty vector, so the caller's size or parse assertion fails
  // rather than dereferencing a null handle.
  if (r == nullptr) return {};
  const resources::Entry* e = resources::EntryOf(r);
  EXPECT_EQ(e->language, kUk) << "resource " << id;
  const uint8_t* p = static_cast<const uint8_t*>(LockResource(LoadResource(Module(), r)));
  // Copies exactly the resource's bytes, so size checks in the tests compare against what was
  // compiled in.
  return std::vector<uint8_t>(p, p + SizeofResource(Module(), r));
}

TEST(MenuResources, DialogTemplate102) {
  std::vector<uint8_t> d = Data(RT_DIALOG, IDD_MENU);
  rctest::Template t;
  // Version 1 with signature 0xFFFF marks the extended dialog template layout, which the reader
  // parses into a header and per-control items.
  ASSERT_TRUE(rctest::TemplateReader(d.data(), d.size()).Read(&t));
  EXPECT_EQ(t.version, 1);
  EXPECT_EQ(t.signature, 0xFFFF);
  EXPECT_EQ(t.style, 0x90C800C0u);
  EXPECT_EQ(t.exStyle, 0x00040000u);
  EXPECT_EQ(t.helpId, 0u);
  EXPECT_EQ(t.x, 0);
  EXPECT_EQ(t.y, 0);
  EXPECT_EQ(t.cx, 352);
  EXPECT_EQ(t.cy, 226);
  EXPECT_TRUE(t.menu.isOrdinal && t.menu.ordinal == 0);
  EXPECT_TRUE(t.windowClass.isOrdinal && t.windowClass.ordinal == 0);
  EXPECT_EQ(t.caption, "Welcome To Quillmoor");
  EXPECT_EQ(t.pointSize, 8);
  EXPECT_EQ(t.face, "MS Sans Serif");
  EXPECT_EQ(t.weight, 0);
  EXPECT_EQ(t.italic, 0);
  EXPECT_EQ(t.charset, 1);

  // Each control kind is a full style word compared exactly. The hidden variants differ from the
  // visible ones by one high bit (for example 0x50010000 against 0x40010000). kNone is the id
  // carried by unnamed static labels.
  constexpr uint32_t kButton = 0x50010000, kHiddenButton = 0x40010000, kText = 0x50020000, kHiddenText = 0x40020000,
                     kIcon = 0x50000803, kNone = 0xFFFFFFFF;
  struct Row {
    uint32_t id;
    uint16_t atom;
    const char* text;  // null: the placeholder caption of an action button
    int x, y, cx, cy;
    uint32_t style;
  };
  // Rows are listed in template order, not grouped by kind. Each button is followed later by its
  // heading and description, and the last label continues the first description paragraph.
  const Row rows[] = {
      {2, 0x80, "Close", 290, 200, 50, 14, kButton},
      {1000, 0x80, nullptr, 45, 50, 50, 40, kButton},
      {1002, 0x80, nullptr, 90, 5, 35, 30, kHiddenButton},
      {1004, 0x80, nullptr, 40, 115, 35, 30, kButton},
      {1006, 0x80, nullptr, 45, 150, 35, 30, kButton},
      {1007, 0x80, nullptr, 55, 185, 35, 30, kButton},
      {1003, 0x82, "Install Quillmoor", 101, 45, 150, 14, kText},
      {kNone, 0x82, "Installs Quillmoor and Grablet, along with all of the online", 101, 65, 182, 8, kText},
      {kNone, 0x82, "documentation. Also installs DirectX Media and HTML help,", 101, 75, 188, 8, kText},
      {1008, 0x82, "Install DirectX Media", 130, 5, 150, 14, kHiddenText},
      {kNone, 0x82, "Allows Quillmoor to read and write a wide range of file formats", 130, 20, 196, 8, kHiddenText},
      {1009, 0x82, "Install QuickTime", 80, 115, 150, 14, kText},
      {kNone, 0x82, "Allows Quillmoor to create and play QuickTime movies", 80, 130, 174, 8, kText},
      {1010, 0x82, "Install Tutorial", 85, 150, 150, 14, kText},
      {kNone, 0x82, "Copies the files required for the tutorial movie to your hard disk. (50MB required)", 85, 165, 249,
       8, kText},
      {1011, 0x82, "Explore Movies", 95, 185, 150, 14, kText},
      {kNone, 0x82, "Opens the folder on the CD which contains sample movies", 95, 200, 184, 8, kText},
      {kNone, 0x82, "", 5, 5, 20, 20, kIcon},
      {1005, 0x82, "www.quillmoor.example", 5, 215, 69, 8, kText},
      {kNone, 0x82, " if required. (20MB disk space required)", 100, 85, 124, 8, kText},
  };
  // The header's declared count and the number of items actually parsed are both checked, so a
  // truncated template fails here before the row loop indexes past the end.
  ASSERT_EQ(t.count, 20);
  ASSERT_EQ(t.items.size(), 20u);
  for (size_t i = 0; i < 20; ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    const rctest::Item& it = t.items[i];
    const Row& r = rows[i];
    // Each extended item template must start on a 4-byte boundary within the resource; a
    // misaligned item would be misread by the dialog manager.
    EXPECT_EQ(it.offset % 4, 0u);
    EXPECT_EQ(it.id, r.id);
    // 0x80 and 0x82 are the predefined button and static class ordinals, so every control uses a
    // system class rather than a named one.
    EXPECT_TRUE(it.windowClass.isOrdinal);
    EXPECT_EQ(it.windowClass.ordinal, r.atom);
    EXPECT_EQ(it.style, r.style);
    EXPECT_EQ(it.exStyle, 0u);
    EXPECT_EQ(it.helpId, 0u);
    EXPECT_EQ(it.x, r.x);
    EXPECT_EQ(it.y, r.y);
    EXPECT_EQ(it.cx, r.cx);
    EXPECT_EQ(it.cy, r.cy);
    EXPECT_EQ(it.extra, 0);
    // The icon static's title is not text but an ordinal naming the banner icon resource. It is
    // matched by style because its text field in the table is an empty string, not null.
    if (r.style == kIcon) {
      EXPECT_TRUE(it.title.isOrdinal);
      EXPECT_EQ(it.title.ordinal, IDI_BANNER);
    } else if (r.text == nullptr) {
      EXPECT_FALSE(it.title.isOrdinal);
      EXPECT_FALSE(it.title.text.empty());
      EXPECT_LE(it.title.text.size(), 12u);  // a short placeholder
    } else {
      EXPECT_FALSE(it.title.isOrdinal);
      EXPECT_EQ(it.title.text, r.text);
    }
  }
  // No control is a default push button, and none has the OK id.
  for (const rctest::Item& it : t.items) {
    EXPECT_NE(it.id, 1u);
    if (it.windowClass.ordinal == 0x80) {
      // The low four style bits of a button select its type; zero is a plain push button, so no
      // button carries the default push button type.
      EXPECT_EQ(it.style & 0xF, 0u);
    }
  }
}

TEST(MenuResources, Bitmap129) {
  std::vector<uint8_t> d = Data(RT_BITMAP, IDB_BACKGROUND);
  // 640 pixels at 3 bytes each gives 1920 bytes per row, already a multiple of 4, so 430 rows make
  // 825600 bytes of pixels. The 40-byte header brings the total to 825640.
  ASSERT_EQ(d.size(), 825640u);
  const uint8_t* h = d.data();
  EXPECT_EQ(rctest::Get32(h), 40u);
  EXPECT_EQ(rctest::Get32(h + 4), 640u);
  // A positive height means rows are stored bottom-up, which is why the pixel loop below reads row
  // 429 - y.
  EXPECT_EQ(rctest::Get32(h + 8), 430u);  // bottom-up
  EXPECT_EQ(rctest::Get16(h + 12), 1);
  EXPECT_EQ(rctest::Get16(h + 14), 24);
  EXPECT_EQ(rctest::Get32(h + 16), 0u);
  EXPECT_EQ(rctest::Get32(h + 20), 825600u);
  EXPECT_EQ(rctest::Get32(h + 24), 2800u);
  EXPECT_EQ(rctest::Get32(h + 28), 2800u);
  EXPECT_EQ(rctest::Get32(h + 32), 0u);
  EXPECT_EQ(rctest::Get32(h + 36), 0u);

  HBITMAP b = LoadBitmapA(Module(), MAKEINTRESOURCEA(IDB_BACKGROUND));
  ASSERT_NE(b, nullptr);
  BITMAP info{};
  GetObjectA(b, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 640);
  EXPECT_EQ(info.bmHeight, 430);
  DeleteObject(b);

  // White with a pale reel on the right: every pixel light enough for black text, the left
  // part plain white, and the reel visible on the right.
  int darkest = 255, rightMarked = 0;
  for (int y = 0; y < 430; ++y) {
    // Skips the 40-byte header with no palette (24-bit, zero colours used). Screen row 0 is the
    // last stored row.
    const uint8_t* row = h + 40 + static_cast<size_t>(429 - y) * 1920;
    for (int x = 0; x < 640; ++x) {
      // Pixels are stored blue, green, red, so offset 2 is red. Pure white gives (255*30 + 255*59
      // + 255*11) / 100 = 255 exactly, which the left-region check relies on.
      int lum = (row[3 * x + 2] * 30 + row[3 * x + 1] * 59 + row[3 * x] * 11) / 100;
      darkest = std::min(darkest, lum);
      if (x < 100 && y < 300) {
        EXPECT_EQ(lum, 255) << x << "," << y;
      }
      if (x > 320 && lum < 245) ++rightMarked;
    }
  }
  EXPECT_GE(darkest, 190);
  // Counts pixels in the right half dimmer than 245 across all rows, showing the reel is present.
  EXPECT_GT(rightMarked, 20000);
}

TEST(MenuResources, IconGroups) {
  struct Image {
    int size_w, size_h, bits;
  };
  struct Group {
    int id;
    std::vector<Image> images;
  };
  const Group groups[] = {
      {IDI_SMALL_APP, {{16, 16, 4}, {32, 32, 4}}}, {IDI_DIALOG, {{32, 32, 4}}},        {IDI_LARGE_APP, {{64, 64, 8}}},
      {IDI_MEDIA_RUNTIME, {{40, 40, 8}}},          {IDI_MOVIE_PLAYER, {{40, 40, 8}}},  {IDI_TUTORIAL, {{40, 40, 8}}},
      {IDI_PRODUCT, {{64, 64, 8}}},                {IDI_MOVIES_FOLDER, {{40, 40, 8}}}, {IDI_BANNER, {{184, 32, 8}}},
      {IDI_SMALL_256, {{16, 16, 8}}},
  };
  for (const Group& g : groups) {
    SCOPED_TRACE("icon " + std::to_string(g.id));
    std::vector<uint8_t> dir = Data(RT_GROUP_ICON, g.id);
    // A group directory is a 6-byte header plus one 14-byte entry per image. Two images, for
    // example, give 34 bytes.
    ASSERT_EQ(dir.size(), 6 + 14 * g.images.size());
    EXPECT_EQ(rctest::Get16(&dir[2]), 1);
    ASSERT_EQ(rctest::Get16(&dir[4]), g.images.size());
    for (size_t i = 0; i < g.images.size(); ++i) {
      const uint8_t* e = &dir[6 + 14 * i];
      const Image& want = g.images[i];
      EXPECT_EQ(e[0], want.size_w);
      EXPECT_EQ(e[1], want.size_h);
      // The entry's colour count byte is 16 for 4-bit images and 0 for 8-bit ones, where 256
      // colours do not fit in a byte.
      EXPECT_EQ(e[2], want.bits == 4 ? 16 : 0);
      EXPECT_EQ(rctest::Get16(e + 4), 1);
      EXPECT_EQ(rctest::Get16(e + 6), want.bits);
      // The last field of each entry is the id of the separate icon image resource, which must
      // also exist in the UK language.
      std::vector<uint8_t> dib = Data(RT_ICON, rctest::Get16(e + 12));
      ASSERT_GE(dib.size(), 40u);
      EXPECT_EQ(rctest::Get32(e + 8), dib.size());
      EXPECT_EQ(rctest::Get32(&dib[4]), static_cast<uint32_t>(want.size_w));
      // An icon image's stored height is twice its visible height because the colour and mask
      // bitmaps are stacked. For example, 32x32 stores 64.
      EXPECT_EQ(rctest::Get32(&dib[8]), static_cast<uint32_t>(want.size_h * 2));
      EXPECT_EQ(rctest::Get16(&dib[12]), 1);
      EXPECT_EQ(rctest::Get16(&dib[14]), want.bits);
      // Loaded at its own size: transparent corners, an opaque middle.
      HICON icon = CreateIconFromResourceEx(dib.data(), static_cast<DWORD>(dib.size()), TRUE, 0x00030000, 0, 0, 0);
      ASSERT_NE(icon, nullptr);
      display::Image img;
      ASSERT_TRUE(gdi::IconImage(icon, &img));
      EXPECT_EQ(img.width, want.size_w);
      EXPECT_EQ(img.height, want.size_h);
      EXPECT_EQ(img.argb[0] >> 24, 0u);
      EXPECT_EQ(img.argb.back() >> 24, 0u);
      int opaque = 0;
      for (uint32_t p : img.argb) opaque += (p >> 24) != 0;
      // More than a fifth of the pixels must be opaque. For a 40x40 image that means over 320 of
      // 1600.
      EXPECT_GT(opaque, want.size_w * want.size_h / 5);
      DestroyIcon(icon);
    }
  }
  // The banner at its real size for the icon control with SS_REALSIZEIMAGE.
  HICON banner = static_cast<HICON>(LoadImageA(Module(), MAKEINTRESOURCEA(IDI_BANNER), IMAGE_ICON, 0, 0, 0));
  display::Image img;
  ASSERT_TRUE(gdi::IconImage(banner, &img));
  EXPECT_EQ(img.width, 184);
  EXPECT_EQ(img.height, 32);
  DestroyIcon(banner);
  // The standard size of the dialog's icons.
  for (int id : {IDI_SMALL_APP, IDI_DIALOG}) {
    HICON icon = LoadIconA(Module(), MAKEINTRESOURCEA(id));
    ASSERT_TRUE(gdi::IconImage(icon, &img));
    // Loaded this way the icon is picked for the system icon size. The small application group
    // offers 16 and 32 images, and only the width is compared.
    EXPECT_EQ(img.width, GetSystemMetrics(SM_CXICON));
  }
}

TEST(MenuResources, HandCursor233) {
  std::vector<uint8_t> dir = Data(RT_GROUP_CURSOR, IDC_HAND_CURSOR);
  // A single-image cursor directory: a 6-byte header plus one 14-byte entry. Type 2 marks cursors,
  // and the image id sits at offset 12 of the entry.
  ASSERT_EQ(dir.size(), 20u);
  EXPECT_EQ(rctest::Get16(&dir[2]), 2);
  EXPECT_EQ(rctest::Get16(&dir[4]), 1);
  std::vector<uint8_t> image = Data(RT_CURSOR, rctest::Get16(&dir[6 + 12]));
  ASSERT_GE(image.size(), 44u);
  // A cursor image resource begins with its hot spot, x then y, and the bitmap header follows at
  // offset 4. The width is 32 and the doubled height is 64.
  EXPECT_EQ(rctest::Get16(&image[0]), 5);
  EXPECT_EQ(rctest::Get16(&image[2]), 1);
  EXPECT_EQ(rctest::Get32(&image[4 + 4]), 32u);
  EXPECT_EQ(rctest::Get32(&image[4 + 8]), 64u);
  EXPECT_EQ(rctest::Get16(&image[4 + 14]), 1);
  HCURSOR hand = LoadCursorA(Module(), MAKEINTRESOURCEA(IDC_HAND_CURSOR));
  ASSERT_NE(hand, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(hand, &info));
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 5u);
  EXPECT_EQ(info.yHotspot, 1u);
  // GetIconInfo hands back new bitmaps, so both are deleted here.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  display::Image img;
  ASSERT_TRUE(gdi::IconImage(hand, &img));
  EXPECT_EQ(img.width, 32);
  EXPECT_EQ(img.height, 32);
  // Row 1, column 5 is index 37, the same point as the hot spot (5, 1) read above.
  EXPECT_EQ(img.argb[1 * 32 + 5], 0xFF000000u);  // the fingertip's outline is the hot spot
  EXPECT_EQ(img.argb[0] >> 24, 0u);
  // Every pixel is fully transparent, opaque black or opaque white, so the cursor uses no other
  // colours or partial alpha.
  for (uint32_t p : img.argb) EXPECT_TRUE(p == 0 || p == 0xFF000000u || p == 0xFFFFFFFFu);
}

TEST(MenuResources, VersionRecord1) {
  std::vector<uint8_t> d = Data(RT_VERSION, IDR_VERSION);
  ASSERT_FALSE(d.empty());
  HRSRC r = FindResourceA(Module(), MAKEINTRESOURCEA(IDR_VERSION), RT_VERSION);
  const void* block = LockResource(LoadResource(Module(), r));
  void* value;
  UINT len;
  // The root path returns the fixed-size version block.
  ASSERT_TRUE(VerQueryValueA(block, "\\", &value, &len));
  VS_FIXEDFILEINFO f;
  std::memcpy(&f, value, sizeof f);
  EXPECT_EQ(f.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(f.dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(f.dwFileVersionLS, 0x00010000u);
  EXPECT_EQ(f.dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(f.dwProductVersionLS, 0x00010000u);
  EXPECT_EQ(f.dwFileFlagsMask, 0x3Fu);
  EXPECT_EQ(f.dwFileFlags, 0u);
  EXPECT_EQ(f.dwFileOS, 4u);
  EXPECT_EQ(f.dwFileType, 1u);
  const std::pair<const char*, const char*> texts[] = {{"CompanyName", "Quillmoor Software"},
                                                       {"ProductName", "Quillmoor"},
                                                       {"FileVersion", "1, 0, 1, 0"},
                                                       {"ProductVersion", "1, 0, 1, 0"}};
  for (auto [key, text] : texts) {
    // The string block key is the language 0809 followed by code page 04b0, which is 1200 in
    // hexadecimal. That must agree with the translation pair checked at the end.
    std::string path = std::string("\\StringFileInfo\\080904b0\\") + key;
    ASSERT_TRUE(VerQueryValueA(block, path.c_str(), &value, &len)) << key;
    EXPECT_STREQ(static_cast<const char*>(value), text);
  }
  ASSERT_TRUE(VerQueryValueA(block, "\\VarFileInfo\\Translation", &value, &len));
  // Exactly one language and code page pair of two 16-bit values.
  ASSERT_EQ(len, 4u);
  EXPECT_EQ(rctest::Get16(static_cast<uint8_t*>(value)), 0x0809);
  EXPECT_EQ(rctest::Get16(static_cast<uint8_t*>(value) + 2), 1200);
}

}  // namespace
