// Parsing of dialog templates: fields, strings, ordinals, alignment, creation data, the old
// format, and the refusal of truncated and inconsistent templates.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "TemplateBuilder.h"
#include "user/dialog/Template.h"

namespace {

using dialog::DialogTemplate;
using dialog::ParseTemplate;
using dlgtest::ItemSpec;
using dlgtest::Name;
using dlgtest::TemplateBuilder;

// A copy in a block of exactly the template's size, so that a read past it is a fault that
// the sanitizers report. The parsed template points into the block (creation data), so the
// block of the latest parse is kept until the next one.
bool ParseExact(const std::vector<uint8_t>& bytes, DialogTemplate& out, size_t size) {
  // The block is static because the parsed template's creationData points into it, so it must
  // outlive this call; each new parse frees the previous block, which leaves pointers from the
  // earlier result dangling.
  static std::unique_ptr<uint8_t[]> block;
  block.reset(new uint8_t[size ? size : 1]);
  // Only the first `size` bytes are copied, so every cut is an exact prefix of the valid template.
  if (size) std::memcpy(block.get(), bytes.data(), size);
  return ParseTemplate(block.get(), size, out);
}

// An extended template with a font and three items: a button, a static with a text title, and a
// static whose title is an ordinal. The truncation and inconsistency tests start from it.
TemplateBuilder MenuLike() {
  TemplateBuilder b(0x90C800C0, 0, 0, 352, 226, "Welcome To Quillmoor", WS_EX_APPWINDOW);
  b.Font(8, "MS Sans Serif", 0, false, 1);
  b.Button(IDCANCEL, "Close", WS_TABSTOP, 290, 200, 50, 14);
  b.Static(1003, "Install Quillmoor", WS_GROUP, 101, 45, 150, 14);
  b.Static(static_cast<uint32_t>(-1), Name::Ordinal(137), SS_ICON | SS_REALSIZEIMAGE, 5, 5, 20, 20);
  return b;
}

TEST(DialogTemplate, ExtendedHeaderAndItems) {
  std::vector<uint8_t> bytes = MenuLike().Build();
  DialogTemplate t;
  ASSERT_TRUE(ParseExact(bytes, t, bytes.size()));
  EXPECT_TRUE(t.extended);
  EXPECT_EQ(t.style, 0x90C800C0u);
  EXPECT_EQ(t.exStyle, static_cast<DWORD>(WS_EX_APPWINDOW));
  EXPECT_EQ(t.cx, 352);
  EXPECT_EQ(t.cy, 226);
  EXPECT_EQ(t.title, "Welcome To Quillmoor");
  EXPECT_FALSE(t.menu.present);
  EXPECT_FALSE(t.windowClass.present);
  EXPECT_TRUE(t.hasFont);
  EXPECT_EQ(t.pointSize, 8);
  EXPECT_EQ(t.weight, 0);
  EXPECT_FALSE(t.italic);
  EXPECT_EQ(t.charset, 1);
  EXPECT_EQ(t.face, "MS Sans Serif");
  ASSERT_EQ(t.items.size(), 3u);

  EXPECT_EQ(t.items[0].className, "Button");
  EXPECT_EQ(t.items[0].id, static_cast<DWORD>(IDCANCEL));
  EXPECT_EQ(t.items[0].style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_TABSTOP));
  EXPECT_EQ(t.items[0].x, 290);
  EXPECT_EQ(t.items[0].cy, 14);
  EXPECT_EQ(t.items[0].title.text, "Close");
  // An item with no extra bytes has a null creationData.
  EXPECT_EQ(t.items[0].creationData, nullptr);

  EXPECT_EQ(t.items[1].className, "Static");
  EXPECT_EQ(t.items[1].title.text, "Install Quillmoor");

  EXPECT_EQ(t.items[2].id, 0xFFFFFFFFu);
  EXPECT_TRUE(t.items[2].title.isOrdinal);
  EXPECT_EQ(t.items[2].title.ordinal, 137);
}

TEST(DialogTemplate, StringsBecomeUtf8) {
  // The four-byte form becomes a surrogate pair in UTF-16, so the round trip also covers pairs.
  const std::string title = "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x8E\xAC";  // two-, three- and four-byte forms
  TemplateBuilder b(WS_POPUP, 0, 0, 10, 10, title);
  b.Static(5, title, 0, 0, 0, 5, 5);
  std::vector<uint8_t> bytes = b.Build();
  DialogTemplate t;
  ASSERT_TRUE(ParseExact(bytes, t, bytes.size()));
  EXPECT_EQ(t.title, title);
  EXPECT_EQ(t.items[0].title.text, title);
}

TEST(DialogTemplate, UnpairedSurrogatesBecomeReplacementCharacters) {
  // 0xD800 is followed by 'b' rather than a low surrogate, and 0xDC00 stands alone at the end.
  // Each becomes U+FFFD, whose UTF-8 form is EF BF BD.
  const WORD units[] = {'a', 0xD800, 'b', 0xDC00};
  EXPECT_EQ(dialog::Utf16ToUtf8(units, 4), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(DialogTemplate, ItemsAreDwordAligned) {
  // Titles of odd and even lengths put the next item at every alignment remainder.
  TemplateBuilder b(WS_POPUP, 0, 0, 10, 10, "");
  // With two bytes per UTF-16 unit plus the terminator, these titles take 2, 4, 6, 8 and 10 bytes.
  const char* titles[] = {"", "a", "ab", "abc", "abcd"};
  // x is set to the index, so an item read from a misaligned offset would show up as a wrong id, x
  // or title.
  for (int i = 0; i < 5; ++i) b.Static(100 + i, titles[i], 0, static_cast<int16_t>(i), 0, 5, 5);
  std::vector<uint8_t> bytes = b.Build();
  DialogTemplate t;
  ASSERT_TRUE(ParseExact(bytes, t, bytes.size()));
  ASSERT_EQ(t.items.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(t.items[i].id, static_cast<DWORD>(100 + i));
    EXPECT_EQ(t.items[i].x, i);
    EXPECT_EQ(t.items[i].title.text, titles[i]);
  }
}

TEST(DialogTemplate, ClassNamesAndCreationData) {
  TemplateBuilder b(WS_POPUP, 0, 0, 10, 10, "");
  ItemSpec custom;
  custom.cls = Name("MyControl");
  custom.title = Name("x");
  custom.id = 7;
  // The size word plus five bytes makes seven, an odd length, so the Button after it checks that
  // parsing continues correctly past the data.
  custom.extra = {1, 2, 3, 4, 5};
  b.Item(custom);
  b.Button(8, "after", 0, 1, 2, 3, 4);
  std::vector<uint8_t> bytes = b.Build();
  DialogTemplate t;
  ASSERT_TRUE(ParseExact(bytes, t, bytes.size()));
  ASSERT_EQ(t.items.size(), 2u);
  EXPECT_EQ(t.items[0].className, "MyControl");
  ASSERT_NE(t.items[0].creationData, nullptr);
  // The block starts with its size, the bytes follow.
  const uint8_t* data = static_cast<const uint8_t*>(t.items[0].creationData);
  WORD size;
  std::memcpy(&size, data, 2);
  EXPECT_EQ(size, 5);
  // The data starts after the two-byte size word: data[2] is the first extra byte and data[6] (2 +
  // 4) is the last.
  EXPECT_EQ(data[2], 1);
  EXPECT_EQ(data[6], 5);
  EXPECT_EQ(t.items[1].className, "Button");
  EXPECT_EQ(t.items[1].title.text, "after");
}

TEST(DialogTemplate, PredefinedAtoms) {
  struct Case {
    WORD atom;
    const char* name;
  } cases[] = {{0x80, "Button"}, {0x81, "Edit"}, {0x82, "Static"}, {0x83, "ListBox"}, {0x84, "ScrollBar"}, {0x85, "ComboBox"}};
  // Atoms 0x80 to 0x85 have names; 0x7F and 0x86, just outside that range, get null.
  for (const Case& c : cases) EXPECT_STREQ(dialog::PredefinedClassName(c.atom), c.name);
  EXPECT_EQ(dialog::PredefinedClassName(0x86), nullptr);
  EXPECT_EQ(dialog::PredefinedClassName(0x7F), nullptr);
}

TEST(DialogTemplate, OldFormat) {
  TemplateBuilder b(WS_POPUP | WS_CAPTION, 3, 4, 100, 50, "Old");
  b.Font(10, "Tahoma");
  b.Button(IDOK, "OK", BS_DEFPUSHBUTTON, 10, 20, 30, 12);
  b.Static(9, Name::Ordinal(42), SS_ICON, 1, 1, 2, 2);
  // The same items are written in the old, non-extended layout.
  std::vector<uint8_t> bytes = b.BuildOld();
  DialogTemplate t;
  ASSERT_TRUE(ParseExact(bytes, t, bytes.size()));
  EXPECT_FALSE(t.extended);
  EXPECT_EQ(t.style, static_cast<DWORD>(WS_POPUP | WS_CAPTION | DS_SETFONT));
  EXPECT_EQ(t.x, 3);
  EXPECT_EQ(t.title, "Old");
  EXPECT_EQ(t.pointSize, 10);
  EXPECT_EQ(t.face, "Tahoma");
  ASSERT_EQ(t.items.size(), 2u);
  EXPECT_EQ(t.items[0].id, static_cast<DWORD>(IDOK));
  EXPECT_EQ(t.items[0].className, "Button");
  // Only the button type bits are compared, because the item's style also holds the child and
  // visibility bits.
  EXPECT_EQ(t.items[0].style & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
  EXPECT_EQ(t.items[1].title.ordinal, 42);
}

// Every cut of a valid template is refused, without a read past the cut.
TEST(DialogTemplate, EveryTruncationIsRefused) {
  for (bool old : {false, true}) {
    TemplateBuilder b = MenuLike();
    ItemSpec withData;
    withData.cls = Name("Custom");
    // An item with creation data, so the cuts also fall inside a data block.
    withData.extra = {9, 9, 9};
    b.Item(withData);
    std::vector<uint8_t> bytes = old ? b.BuildOld() : b.Build();
    DialogTemplate t;
    ASSERT_TRUE(ParseExact(bytes, t, bytes.size()));
    // n runs from 0 to size - 1, covering every strict prefix including the empty one.
    for (size_t n = 0; n < bytes.size(); ++n) {
      EXPECT_FALSE(ParseExact(bytes, t, n)) << (old ? "old" : "extended") << " template cut at " << n;
    }
  }
}

TEST(DialogTemplate, InconsistentTemplatesAreRefused) {
  std::vector<uint8_t> good = MenuLike().Build();
  DialogTemplate t;
  struct Case {
    const char* what;
    size_t offset;
    uint8_t value;
  } cases[] = {
      {"dialog version 2", 0, 2},
      {"more items than the bytes hold", TemplateBuilder::kExCountOffset, 4},
      {"item count far beyond the limit", TemplateBuilder::kExCountOffset + 1, 0xFF},
  };
  // Each case changes one byte of a fresh copy. With three items the count's low byte is 3, so
  // setting the high byte to 0xFF gives 0xFF03 items.
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    bad[c.offset] = c.value;
    EXPECT_FALSE(ParseExact(bad, t, bad.size())) << c.what;
  }
  // A null pointer is refused even when a nonzero size is given.
  EXPECT_FALSE(ParseTemplate(nullptr, 100, t));

  // An unknown predefined class atom, and an item without a class.
  TemplateBuilder unknown(WS_POPUP, 0, 0, 1, 1, "");
  ItemSpec it;
  it.cls = Name::Ordinal(0x0099);
  unknown.Item(it);
  std::vector<uint8_t> bytes = unknown.Build();
  EXPECT_FALSE(ParseExact(bytes, t, bytes.size()));
  TemplateBuilder noClass(WS_POPUP, 0, 0, 1, 1, "");
  // A default ItemSpec sets no class.
  noClass.Item(ItemSpec());
  bytes = noClass.Build();
  EXPECT_FALSE(ParseExact(bytes, t, bytes.size()));
}

TEST(DialogTemplate, UnterminatedStringIsRefused) {
  TemplateBuilder b(WS_POPUP, 0, 0, 1, 1, "abc");
  std::vector<uint8_t> bytes = b.Build();
  // Drop the terminator of the title (the last two bytes).
  bytes.resize(bytes.size() - 2);
  DialogTemplate t;
  EXPECT_FALSE(ParseExact(bytes, t, bytes.size()));
}

}  // namespace
