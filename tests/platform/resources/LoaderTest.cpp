// The loader over compiled entries: finding by type, name and language; bitmaps, icon and
// cursor groups, LoadImage sizes, the version record; and truncated or inconsistent entries
// refused without reading outside them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ImageFiles.h"
#include "Testing.h"
#include "Win32.h"
#include "display/Display.h"
#include "gdi/Gdi.h"
#include "rc/Rc.h"
#include "resources/Resources.h"

namespace {

using rctest::Bytes;

// A set of entries registered for one test and forgotten after it.
class Registered {
 public:
  // An empty set: a test queues entries with Add and registers them all at once with Commit.
  Registered() = default;
  // Keeps the compiler result and queues each of its entries through Add; nothing is registered
  // until Commit is called.
  explicit Registered(rc::Output out) : m_out(std::move(out)) {
    for (const auto& e : m_out.entries)
      Add(e.typeId, e.typeName, e.nameId, e.nameString, e.language, e.data);
  }
  // Hands Unregister the same array start that Commit gave Register. This runs whenever anything
  // was added, even if Commit failed. The bytes and names the entries point into stay alive during
  // the call, because members are destroyed only after this body.
  ~Registered() {
    if (!m_entries.empty()) resources::Unregister(m_entries.data());
  }
  // Each data block and name lives in its own heap allocation, so when the owning vectors grow,
  // only the unique_ptrs move. The pointers stored in earlier entries therefore stay valid.
  void Add(WORD type, const std::string& typeName, WORD name, const std::string& nameString, WORD lang, Bytes data) {
    // The data is moved into its own allocation; the entry below points at that copy, not at the
    // caller's vector.
    m_data.push_back(std::make_unique<Bytes>(std::move(data)));
    m_strings.push_back(std::make_unique<std::string>(typeName));
    // An empty type name becomes a null pointer, not a pointer to an empty C string, so only the
    // numeric type is given.
    const char* t = typeName.empty() ? nullptr : m_strings.back()->c_str();
    m_strings.push_back(std::make_unique<std::string>(nameString));
    // The name string is treated the same way: empty becomes null, otherwise it points at the
    // string just stored.
    const char* n = nameString.empty() ? nullptr : m_strings.back()->c_str();
    // Field order is type, type name, name, name string, language, data pointer and byte count.
    // The size is narrowed to DWORD.
    m_entries.push_back({type, t, name, n, lang, m_data.back()->data(), static_cast<DWORD>(m_data.back()->size())});
  }
  // Passes the whole array in one call; the result is Register's, which is false for a duplicate
  // key (see DuplicateRegistrationKeepsTheFirst).
  bool Commit() { return resources::Register(m_entries.data(), m_entries.size()); }
  const rc::Output& Output() const { return m_out; }

 private:
  // Held only so Output() can return it; the entries themselves point into m_data and m_strings,
  // not into this.
  rc::Output m_out;
  // Owners of the resource bytes that each Entry's data pointer refers to.
  std::vector<std::unique_ptr<Bytes>> m_data;
  // Owners of the type and name strings that Entry's char pointers refer to; two are pushed for
  // every Add, even when empty.
  std::vector<std::unique_ptr<std::string>> m_strings;
  // The contiguous array given to both Register and Unregister; its address must not change
  // between the two.
  std::vector<resources::Entry> m_entries;
};

// Each test gets a fresh temporary folder and at most one registered set, replaced or reset as the
// test goes.
class LoaderTest : public ::testing::Test {
 protected:
  // Writes the script into the test's folder as t.rc, compiles it and registers the result. A
  // failed ASSERT here returns only from this helper, so callers go on after it.
  void Compile(const std::string& script) {
    // The script sits in the same folder as any files written earlier with dir.Write.
    m_set = std::make_unique<Registered>(rc::CompileFile(dir.Write("t.rc", script)));
    ASSERT_TRUE(m_set->Commit());
  }
  // Forgets the registered entries at the end of each test, so no later test sees them.
  void TearDown() override { m_set.reset(); }
  // The running program's handle, under which every registered entry is looked up.
  HMODULE Module() { return GetModuleHandleA(nullptr); }

  // Declared before m_set, so the folder outlives the set when the fixture is destroyed.
  rctest::TempDir dir;
  std::unique_ptr<Registered> m_set;
};

// Copies exactly n bytes into a string, so resource contents, which have no terminator, can be
// compared with a C string literal.
std::string Bytes8(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

// A null name gives the program's own handle, the same value on every call and equal to
// resources::ProgramModule(); an unknown module name gives null.
TEST_F(LoaderTest, ModuleHandle) {
  HMODULE m = GetModuleHandleA(nullptr);
  EXPECT_NE(m, nullptr);
  EXPECT_EQ(m, GetModuleHandleA(nullptr));
  EXPECT_EQ(m, resources::ProgramModule());
  EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);
}

// Type 10 is RT_RCDATA. Id 5 exists in three languages, id 6 only in 0x0409, and id 7 in 0x0009
// and neutral. There is also one string-named entry and one entry with a string type.
TEST_F(LoaderTest, FindByTypeNameAndLanguage) {
  m_set = std::make_unique<Registered>();
  m_set->Add(10, "", 5, "", 0x0809, {'u', 'k'});
  m_set->Add(10, "", 5, "", 0x0409, {'u', 's'});
  m_set->Add(10, "", 5, "", 0x0000, {'n', 'e', 'u'});
  m_set->Add(10, "", 6, "", 0x0409, {'o', 'n', 'l', 'y'});
  m_set->Add(10, "", 0, "THING", 0x0809, {'s', 't', 'r'});
  m_set->Add(0, "MYTYPE", 0, "OTHER", 0x0809, {'t', 'y', 'p', 'e'});
  m_set->Add(10, "", 7, "", 0x0009, {'e', 'n'});
  m_set->Add(10, "", 7, "", 0x0000, {'n'});
  ASSERT_TRUE(m_set->Commit());

  struct Case {
    const char* what;
    LPCSTR type;
    LPCSTR name;
    int language;  // -1: FindResourceA
    const char* content;  // null: not found
  };
  // Language order traced: 0x0C09 with id 7 has no exact match, but its primary language 0x0C09 &
  // 0x3FF = 0x009 matches the 0x0009 entry, giving "en". With id 5 there is no such entry, so the
  // neutral "neu" wins. String names and types match regardless of case, and "#5" is read as the
  // number 5, while "#5x" is refused.
  const Case cases[] = {
      {"exact uk", RT_RCDATA, MAKEINTRESOURCEA(5), 0x0809, "uk"},
      {"exact us", RT_RCDATA, MAKEINTRESOURCEA(5), 0x0409, "us"},
      {"other english falls to neutral", RT_RCDATA, MAKEINTRESOURCEA(5), 0x0C09, "neu"},
      {"primary language before neutral", RT_RCDATA, MAKEINTRESOURCEA(7), 0x0C09, "en"},
      {"german falls to neutral", RT_RCDATA, MAKEINTRESOURCEA(7), 0x0407, "n"},
      {"no neutral: any language", RT_RCDATA, MAKEINTRESOURCEA(6), 0x0809, "only"},
      {"FindResourceA prefers neutral", RT_RCDATA, MAKEINTRESOURCEA(5), -1, "neu"},
      {"FindResourceA takes any", RT_RCDATA, MAKEINTRESOURCEA(6), -1, "only"},
      {"string name", RT_RCDATA, "thing", -1, "str"},
      {"string name exact case", RT_RCDATA, "THING", 0x0809, "str"},
      {"#number name", RT_RCDATA, "#5", 0x0409, "us"},
      {"string type", "MyType", "other", -1, "type"},
      {"#number type", "#10", MAKEINTRESOURCEA(6), -1, "only"},
      {"missing name", RT_RCDATA, MAKEINTRESOURCEA(8), -1, nullptr},
      {"missing string", RT_RCDATA, "THINGS", -1, nullptr},
      {"wrong type", RT_BITMAP, MAKEINTRESOURCEA(5), -1, nullptr},
      {"bad #number", RT_RCDATA, "#5x", -1, nullptr},
      {"empty name", RT_RCDATA, "", -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // FindResourceA takes the name before the type, while FindResourceExA takes the type first and
    // then the name.
    HRSRC r = c.language < 0 ? FindResourceA(Module(), c.name, c.type)
                             : FindResourceExA(Module(), c.type, c.name, static_cast<WORD>(c.language));
    if (c.content == nullptr) {
      EXPECT_EQ(r, nullptr);
      continue;
    }
    ASSERT_NE(r, nullptr);
    HGLOBAL g = LoadResource(Module(), r);
    ASSERT_NE(g, nullptr);
    // The locked pointer goes straight into the registered bytes, and SizeofResource gives their
    // count for the comparison.
    const void* p = LockResource(g);
    ASSERT_NE(p, nullptr);
    DWORD size = SizeofResource(Module(), r);
    EXPECT_EQ(Bytes8(p, size), c.content);
    // FreeResource is expected to report FALSE; the data handle needs no release.
    EXPECT_FALSE(FreeResource(g));
  }
  // NULL is this program too; another module has nothing.
  EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(5), RT_RCDATA), nullptr);
  // A made-up module handle finds nothing, even for an id that is registered.
  EXPECT_EQ(FindResourceA(reinterpret_cast<HMODULE>(0x1234), MAKEINTRESOURCEA(5), RT_RCDATA), nullptr);
  // A null name is refused rather than matched against any entry.
  EXPECT_EQ(FindResourceA(Module(), nullptr, RT_RCDATA), nullptr);
}

TEST_F(LoaderTest, HandlesAreChecked) {
  m_set = std::make_unique<Registered>();
  m_set->Add(10, "", 1, "", 0, {1, 2, 3});
  ASSERT_TRUE(m_set->Commit());
  HRSRC r = FindResourceA(Module(), MAKEINTRESOURCEA(1), RT_RCDATA);
  ASSERT_NE(r, nullptr);
  // Kept for the checks below, which swap it with the resource handle to see that each kind is
  // told apart.
  HGLOBAL g = LoadResource(Module(), r);
  // A data handle is no resource handle and the other way round; made-up values are refused.
  EXPECT_EQ(SizeofResource(Module(), reinterpret_cast<HRSRC>(g)), 0u);
  EXPECT_EQ(LockResource(reinterpret_cast<HGLOBAL>(r)), nullptr);
  EXPECT_EQ(LockResource(reinterpret_cast<HGLOBAL>(0x1000)), nullptr);
  EXPECT_EQ(LoadResource(Module(), reinterpret_cast<HRSRC>(0x52530000 + 0xFFF0)), nullptr);
  EXPECT_EQ(LockResource(nullptr), nullptr);
  // Forgotten entries leave stale handles behind.
  m_set.reset();
  // The handles taken before the reset are refused afterwards, even though the bytes they named
  // were freed along with the set.
  EXPECT_EQ(SizeofResource(Module(), r), 0u);
  EXPECT_EQ(LoadResource(Module(), r), nullptr);
  EXPECT_EQ(LockResource(g), nullptr);
  EXPECT_EQ(FindResourceA(Module(), MAKEINTRESOURCEA(1), RT_RCDATA), nullptr);
}

// Two entries with the same type, name and language in one array.
TEST_F(LoaderTest, DuplicateRegistrationKeepsTheFirst) {
  m_set = std::make_unique<Registered>();
  m_set->Add(10, "", 1, "", 0, {'a'});
  m_set->Add(10, "", 1, "", 0, {'b'});
  // Register reports the duplicate by returning false, yet the first entry stays findable; the
  // set's destructor still unregisters the array.
  EXPECT_FALSE(m_set->Commit());
  HRSRC r = FindResourceA(Module(), MAKEINTRESOURCEA(1), RT_RCDATA);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(*static_cast<const char*>(LockResource(LoadResource(Module(), r))), 'a');
}

// The 32-bit colour of a bitmap's pixel, through a memory DC.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  // The bitmap is selected into a fresh memory DC. The previous object is put back before the DC
  // is deleted, so the bitmap is not left selected into a deleted DC.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

TEST_F(LoaderTest, LoadBitmapDecodesEveryDepth) {
  // A 5 x 3 picture whose pixel (x, y) has palette index or colour from these functions.
  const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF,
                                         0x808080, 0x123456, 0xABCDEF, 0x010203, 0xFEDCBA, 0x777777, 0x102030,
                                         0x405060, 0xFFFFFF};
  // The index wraps at 2, 16 or 13 to stay inside the table given below. For example, at 4 bits
  // the pixel (3, 2) gives 3 + 4 = 7; at 8 bits, (4, 2) gives 8 % 13 = 8.
  auto index = [](int bits) {
    return [bits](int x, int y) { return static_cast<uint32_t>((x + 2 * y) % (bits == 1 ? 2 : bits == 4 ? 16 : 13)); };
  };
  // Worked example: (4, 2) gives 0x102030 * 5 = 0x50A0F0, plus 0x001E00, which is 0x50BEF0. Since
  // x is at most 4, the sum stays within 24 bits.
  auto rgb = [](int x, int y) { return static_cast<uint32_t>(0x102030 * (x + 1) + 0x000F00 * y) & 0xFFFFFF; };
  struct Case {
    int bits;
    bool paletted;
  };
  for (Case c : {Case{1, true}, Case{4, true}, Case{8, true}, Case{24, false}, Case{32, false}}) {
    SCOPED_TRACE(c.bits);
    std::vector<uint32_t> pal;
    // One bit takes two entries, while four and eight bits take sixteen. MakeDib writes the
    // table's length into the header, so a short 8-bit table is described as such.
    if (c.paletted) pal.assign(palette.begin(), palette.begin() + (c.bits == 1 ? 2 : 16));
    // The two lambdas have different types, so both are wrapped in std::function for the
    // conditional.
    auto value = c.paletted ? std::function<uint32_t(int, int)>(index(c.bits)) : std::function<uint32_t(int, int)>(rgb);
    Bytes dib = rctest::MakeDib(5, 3, c.bits, pal, value);
    // Assigning a fresh set destroys the previous one, so the last depth's bitmap 129 is
    // unregistered before this one is committed.
    m_set = std::make_unique<Registered>();
    // Type 2 is RT_BITMAP. It is registered in 0x0809 only, and LoadBitmapA still finds it without
    // naming a language.
    m_set->Add(2, "", 129, "", 0x0809, dib);
    ASSERT_TRUE(m_set->Commit());
    HBITMAP b = LoadBitmapA(Module(), MAKEINTRESOURCEA(129));
    ASSERT_NE(b, nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObjectA(b, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 5);
    EXPECT_EQ(info.bmHeight, 3);
    // Every source depth comes back as a 32-bit bitmap.
    EXPECT_EQ(info.bmBitsPixel, 32);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        // Paletted depths look the index up in the table, and direct depths use the value itself.
        // The 0x00RRGGBB value is split into RGB() for comparison with GetPixel's COLORREF.
        uint32_t want = c.paletted ? pal[value(x, y)] : value(x, y);
        EXPECT_EQ(PixelOf(b, x, y), RGB((want >> 16) & 0xFF, (want >> 8) & 0xFF, want & 0xFF)) << x << "," << y;
      }
    DeleteObject(b);
  }
}

TEST_F(LoaderTest, LoadBitmapReadsTopDownAnd16Bits) {
  // A 2 x 2, 24-bit image with a red top left and blue elsewhere. Each row is Stride(2, 24) = 8
  // bytes, so the bottom row sits at 40 and the top row at 48.
  Bytes dib = rctest::MakeDib(2, 2, 24, {}, [](int x, int y) { return x == 0 && y == 0 ? 0xFF0000u : 0x0000FFu; });
  // Turn the bottom-up rows into top-down ones by flipping the height's sign and the rows.
  Bytes topDown = dib;
  // The height field is at offset 8; making it negative marks the rows as top-down.
  rctest::Set32(&topDown, 8, static_cast<uint32_t>(-2));
  // The two 8-byte rows are swapped, so the first stored row is now the top one, red pixel first.
  std::copy(dib.begin() + 40, dib.begin() + 48, topDown.begin() + 48);
  std::copy(dib.begin() + 48, dib.begin() + 56, topDown.begin() + 40);
  // 16 bits, 5-5-5: white, red / green, blue.
  Bytes d16 = rctest::MakeDib(2, 2, 24, {}, [](int, int) { return 0u; });
  rctest::Set16(&d16, 14, 16);
  d16.resize(40 + 2 * 4);
  // In 5-5-5, 0x03E0 is full green, 0x001F blue, 0x7FFF white and 0x7C00 red. So the bottom row is
  // green, blue and the top row is white, red, which matches the checks below.
  const uint16_t px[4] = {0x03E0, 0x001F, 0x7FFF, 0x7C00};  // bottom row first
  for (int i = 0; i < 4; ++i) rctest::Set16(&d16, 40 + 2 * i, px[i]);
  m_set = std::make_unique<Registered>();
  m_set->Add(2, "", 1, "", 0, topDown);
  m_set->Add(2, "", 2, "", 0, d16);
  ASSERT_TRUE(m_set->Commit());
  HBITMAP a = LoadBitmapA(Module(), MAKEINTRESOURCEA(1));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(PixelOf(a, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(a, 1, 1), RGB(0, 0, 255));
  HBITMAP b = LoadBitmapA(Module(), MAKEINTRESOURCEA(2));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(PixelOf(b, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(PixelOf(b, 1, 0), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(b, 0, 1), RGB(0, 255, 0));
  EXPECT_EQ(PixelOf(b, 1, 1), RGB(0, 0, 255));
  // LoadImage stretches a bitmap when asked for a size.
  HBITMAP big = static_cast<HBITMAP>(LoadImageA(Module(), MAKEINTRESOURCEA(2), IMAGE_BITMAP, 6, 4, 0));
  ASSERT_NE(big, nullptr);
  BITMAP info{};
  GetObjectA(big, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 6);
  EXPECT_EQ(info.bmHeight, 4);
  // LoadBitmapA and LoadImageA each returned a new bitmap, so the test deletes all three.
  for (HBITMAP h : {a, b, big}) DeleteObject(h);
}

// Bitmaps whose header and size disagree: each is refused and nothing is read beyond it.
TEST_F(LoaderTest, BadBitmapEntriesGiveNull) {
  // A 4 x 4, 8-bit image with a full 256-entry table takes 40 + 1024 + 16 = 1080 bytes. Each case
  // below spoils one header field or the length of a copy of it.
  Bytes good = rctest::MakeDib(4, 4, 8, std::vector<uint32_t>(256, 0x123456), [](int, int) { return 1u; });
  struct Case {
    const char* what;
    std::function<void(Bytes*)> spoil;
  };
  const Case cases[] = {
      {"one byte short", [](Bytes* b) { b->pop_back(); }},
      {"header only", [](Bytes* b) { b->resize(40); }},
      {"shorter than a header", [](Bytes* b) { b->resize(20); }},
      {"empty", [](Bytes* b) { b->clear(); }},
      {"header size", [](Bytes* b) { rctest::Set32(b, 0, 64); }},
      {"core header", [](Bytes* b) { rctest::Set32(b, 0, 12); }},
      {"zero width", [](Bytes* b) { rctest::Set32(b, 4, 0); }},
      {"negative width", [](Bytes* b) { rctest::Set32(b, 4, static_cast<uint32_t>(-4)); }},
      {"huge width", [](Bytes* b) { rctest::Set32(b, 4, 0x7FFFFFFF); }},
      {"huge height", [](Bytes* b) { rctest::Set32(b, 8, 0x40000000); }},
      {"zero height", [](Bytes* b) { rctest::Set32(b, 8, 0); }},
      {"planes", [](Bytes* b) { rctest::Set16(b, 12, 2); }},
      {"bit depth", [](Bytes* b) { rctest::Set16(b, 14, 3); }},
      {"run-length compression", [](Bytes* b) { rctest::Set32(b, 16, 1); }},
      {"bit fields on 8 bits", [](Bytes* b) { rctest::Set32(b, 16, 3); }},
      {"colour table too long", [](Bytes* b) { rctest::Set32(b, 32, 257); }},
      {"colour table past the end", [](Bytes* b) { rctest::Set32(b, 32, 256); b->resize(40 + 1000); }},
      {"deeper than the data", [](Bytes* b) { rctest::Set16(b, 14, 32); }},
  };
  // Header offsets used by the cases: 0 size, 4 width, 8 height, 12 planes, 14 bit count, 16
  // compression and 32 colours used. In "colour table past the end", the 1024-byte table no longer
  // fits in 1000 bytes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bad = good;
    c.spoil(&bad);
    // Every case replaces the set, so bitmap 1 is always the spoiled copy alone.
    m_set = std::make_unique<Registered>();
    m_set->Add(2, "", 1, "", 0, bad);
    ASSERT_TRUE(m_set->Commit());
    EXPECT_EQ(LoadBitmapA(Module(), MAKEINTRESOURCEA(1)), nullptr);
    // LoadImageA must refuse the same bytes as LoadBitmapA, even with no size asked for.
    EXPECT_EQ(LoadImageA(Module(), MAKEINTRESOURCEA(1), IMAGE_BITMAP, 0, 0, 0), nullptr);
  }
  m_set.reset();
  // Once the set is gone, id 1 is simply missing.
  EXPECT_EQ(LoadBitmapA(Module(), MAKEINTRESOURCEA(1)), nullptr);  // missing
  // A null module gives null too, because the program's entries are not searched under it.
  EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
}

// The centre pixel of an icon as 0xAARRGGBB, and its size.
uint32_t Centre(HICON icon, int* w = nullptr, int* h = nullptr) {
  // gdi::IconImage converts the icon to 0xAARRGGBB pixels, which are read below as rows of
  // img.width.
  display::Image img;
  // No expected centre in these tests equals this value, so an icon that cannot be converted shows
  // up as a mismatch.
  if (!gdi::IconImage(icon, &img)) return 0xDEADBEEF;
  if (w) *w = img.width;
  if (h) *h = img.height;
  // The middle row times the width plus the middle column; for 32 x 32 that is 16 * 32 + 16 = 528,
  // which falls inside the filled square.
  return img.argb[static_cast<size_t>(img.height / 2) * img.width + img.width / 2];
}

class IconTest : public LoaderTest {
 protected:
  // three.ico holds 16 (8-bit red), 32 (4-bit green) and 48 (8-bit blue) images, and big.ico holds
  // a single 64. The files are written first because the script below names them.
  void SetUp() override {
    dir.Write("three.ico", rctest::MakeIconFile({{16, 16, rctest::SquareIconDib(16, 16, 0xFF0000)},
                                                  {32, 32, rctest::SquareIconDib(32, 32, 0x00FF00, 4)},
                                                  {48, 48, rctest::SquareIconDib(48, 48, 0x0000FF)}},
                                                 false));
    dir.Write("big.ico", rctest::MakeIconFile({{64, 64, rctest::SquareIconDib(64, 64, 0x808000)}}, false));
    // The mask lets the screen through right of x = 15 and below y = 19, so the shape is the
    // top-left 16 x 20 block.
    std::function<bool(int, int)> clear = [](int x, int y) { return x >= 16 || y >= 20; };
    // White inside the shape; black (no inversion) where the mask lets the screen through.
    Bytes hand = rctest::MakeDib(32, 32, 1, {0x000000, 0xFFFFFF}, [=](int x, int y) { return clear(x, y) ? 0u : 1u; },
                                 &clear);
    // For a cursor, MakeIconFile writes the hot spot (5, 1) where an icon keeps planes and bit
    // count.
    dir.Write("hand.cur", rctest::MakeIconFile({{32, 32, hand, 5, 1}}, true));
    // The script declares icon groups 10 and 11 and cursor group 233.
    Compile("10 ICON \"three.ico\"\n11 ICON \"big.ico\"\n233 CURSOR \"hand.cur\"\n");
  }
  void TearDown() override { LoaderTest::TearDown(); }
};

TEST_F(IconTest, LoadIconPicksTheSystemSize) {
  // The expected sizes below rely on a 32-pixel system icon size.
  ASSERT_EQ(GetSystemMetrics(SM_CXICON), 32);
  HICON icon = LoadIconA(Module(), MAKEINTRESOURCEA(10));
  ASSERT_NE(icon, nullptr);
  int w = 0, h = 0;
  EXPECT_EQ(Centre(icon, &w, &h), 0xFF00FF00u);  // the 32 x 32 image
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 32);
  // LoadIconA gives back the same handle for the same resource.
  EXPECT_EQ(LoadIconA(Module(), MAKEINTRESOURCEA(10)), icon);  // a shared handle
  // A group without that size: its image scaled to 32 x 32.
  HICON big = LoadIconA(Module(), MAKEINTRESOURCEA(11));
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(Centre(big, &w, &h), 0xFF808000u);
  EXPECT_EQ(w, 32);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(big, &info));
  EXPECT_TRUE(info.fIcon);
  BITMAP bm{};
  GetObjectA(info.hbmColor, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 32);
  // GetIconInfo hands the caller copies of its bitmaps, which the caller deletes.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  // Id 12 is not registered.
  EXPECT_EQ(LoadIconA(Module(), MAKEINTRESOURCEA(12)), nullptr);
}

TEST_F(IconTest, LoadImageSizes) {
  struct Case {
    const char* what;
    int id, cx, cy;
    UINT flags;
    int wantSize;
    uint32_t wantCentre;
  };
  // With zero size and no flag, the result takes the first image's size (16). A size of 24 picks
  // the next larger image, 32 (green), scaled down. A size of 96 takes the largest, 48 (blue),
  // scaled up.
  const Case cases[] = {
      {"exact 16", 10, 16, 16, 0, 16, 0xFFFF0000},
      {"exact 48", 10, 48, 48, 0, 48, 0xFF0000FF},
      {"own size: the size of the group's first image", 10, 0, 0, 0, 16, 0xFFFF0000},
      {"default size", 11, 0, 0, LR_DEFAULTSIZE, 32, 0xFF808000},
      {"own size of a lone 64", 11, 0, 0, 0, 64, 0xFF808000},
      {"between sizes: the larger, scaled", 10, 24, 24, 0, 24, 0xFF00FF00},
      {"enlarged", 10, 96, 96, 0, 96, 0xFF0000FF},
      {"shared", 10, 16, 16, LR_SHARED, 16, 0xFFFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HANDLE a = LoadImageA(Module(), MAKEINTRESOURCEA(c.id), IMAGE_ICON, c.cx, c.cy, c.flags);
    // Loaded twice to compare the handles: only LR_SHARED gives the same one back.
    HANDLE b = LoadImageA(Module(), MAKEINTRESOURCEA(c.id), IMAGE_ICON, c.cx, c.cy, c.flags);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    if (c.flags & LR_SHARED) {
      EXPECT_EQ(a, b);
    } else {
      EXPECT_NE(a, b);  // each call a new handle
    }
    int w = 0, h = 0;
    EXPECT_EQ(Centre(static_cast<HICON>(a), &w, &h), c.wantCentre);
    EXPECT_EQ(w, c.wantSize);
    EXPECT_EQ(h, c.wantSize);
    // The ground around the square stays transparent at every size.
    display::Image img;
    ASSERT_TRUE(gdi::IconImage(static_cast<HICON>(a), &img));
    // Pixel 0 is a corner, which lies in the one-pixel transparent border of every SquareIconDib
    // image, so its alpha stays 0 after scaling.
    EXPECT_EQ(img.argb[0] >> 24, 0u);
    // Shared handles are not destroyed by the caller.
    if (!(c.flags & LR_SHARED)) {
      EXPECT_TRUE(DestroyIcon(static_cast<HICON>(a)));
      EXPECT_TRUE(DestroyIcon(static_cast<HICON>(b)));
    }
  }
}

TEST_F(IconTest, NoLeakFromLoadImage) {
  // Counts live icon and cursor handles before the loads, so the checks compare against this
  // test's own changes.
  int before = platform_test::LiveIcons();
  HANDLE a = LoadImageA(Module(), MAKEINTRESOURCEA(10), IMAGE_ICON, 0, 0, 0);
  HANDLE b = LoadImageA(Module(), MAKEINTRESOURCEA(233), IMAGE_CURSOR, 0, 0, 0);
  // IconTest registers no bitmap 129, so this load fails and adds nothing.
  HANDLE c = LoadImageA(Module(), MAKEINTRESOURCEA(129), IMAGE_BITMAP, 0, 0, 0);  // none
  EXPECT_EQ(platform_test::LiveIcons(), before + 2);
  EXPECT_EQ(c, nullptr);
  DestroyIcon(static_cast<HICON>(a));
  DestroyCursor(static_cast<HCURSOR>(b));
  EXPECT_EQ(platform_test::LiveIcons(), before);
  // A zero count means no bitmap made while loading the icon and cursor is still alive.
  EXPECT_EQ(platform_test::LiveGdiObjects(OBJ_BITMAP), 0);
}

TEST_F(IconTest, CursorHotSpot) {
  // Both loaders must give the cursor its file's hot spot and shape.
  for (HCURSOR cursor : {LoadCursorA(Module(), MAKEINTRESOURCEA(233)),
                         static_cast<HCURSOR>(LoadImageA(Module(), MAKEINTRESOURCEA(233), IMAGE_CURSOR, 0, 0, 0))}) {
    ASSERT_NE(cursor, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 5u);
    EXPECT_EQ(info.yHotspot, 1u);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    display::Image img;
    ASSERT_TRUE(gdi::IconImage(cursor, &img));
    EXPECT_EQ(img.width, 32);
    // Pixel 0 is (0, 0), inside the opaque white block.
    EXPECT_EQ(img.argb[0], 0xFFFFFFFFu);        // white inside the shape
    // Pixel 31 is (31, 0); x is at least 16 there, so the mask makes it transparent.
    EXPECT_EQ(img.argb[31] >> 24, 0u);          // transparent outside
  }
  // A cursor asked for at twice the size keeps its hot spot on the same place.
  HCURSOR big = static_cast<HCURSOR>(LoadImageA(Module(), MAKEINTRESOURCEA(233), IMAGE_CURSOR, 64, 64, 0));
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(big, &info));
  EXPECT_EQ(info.xHotspot, 10u);
  EXPECT_EQ(info.yHotspot, 2u);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyCursor(big);
}

TEST_F(IconTest, SystemIconsAndCursors) {
  // A null module with a system id gives the same shared handles that gdi keeps for system icons
  // and cursors.
  EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION), gdi::SystemIcon(IDI_APPLICATION));
  EXPECT_NE(LoadIconA(nullptr, IDI_ERROR), nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), gdi::SystemCursor(IDC_ARROW));
  EXPECT_EQ(LoadCursorA(nullptr, IDC_HAND), gdi::SystemCursor(IDC_HAND));
  EXPECT_EQ(LoadImageA(nullptr, IDC_WAIT, IMAGE_CURSOR, 0, 0, LR_SHARED), gdi::SystemCursor(IDC_WAIT));
  // Under a null module, only system ids are found, not the program's own.
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(233)), nullptr);  // not a system cursor
  EXPECT_EQ(LoadIconA(Module(), nullptr), nullptr);
}

TEST_F(IconTest, LookupAndCreateFromResource) {
  // The group directory lists its images by id; judging by the lookups below, these are 1, 2 and 3
  // in the file's order (16, 32, 48).
  HRSRC group = FindResourceA(Module(), MAKEINTRESOURCEA(10), RT_GROUP_ICON);
  ASSERT_NE(group, nullptr);
  const BYTE* dir = static_cast<const BYTE*>(LockResource(LoadResource(Module(), group)));
  EXPECT_EQ(LookupIconIdFromDirectoryEx(dir, TRUE, 16, 16, 0), 1);
  EXPECT_EQ(LookupIconIdFromDirectoryEx(dir, TRUE, 32, 32, 0), 2);
  // With zero size and LR_DEFAULTCOLOR the lookup uses the system size, 32, and so gives id 2.
  EXPECT_EQ(LookupIconIdFromDirectoryEx(dir, TRUE, 0, 0, LR_DEFAULTCOLOR), 2);
  // No image reaches 100, so the largest one, 3, is chosen.
  EXPECT_EQ(LookupIconIdFromDirectoryEx(dir, TRUE, 100, 100, 0), 3);
  EXPECT_EQ(LookupIconIdFromDirectoryEx(dir, FALSE, 32, 32, 0), 0);  // not a cursor directory
  HRSRC image = FindResourceA(Module(), MAKEINTRESOURCEA(3), RT_ICON);
  const BYTE* bits = static_cast<const BYTE*>(LockResource(LoadResource(Module(), image)));
  DWORD size = SizeofResource(Module(), image);
  // Version 0x00030000 is accepted and the image keeps its own 48-pixel size; with LR_DEFAULTSIZE
  // it comes out at 32.
  HICON icon = CreateIconFromResourceEx(bits, size, TRUE, 0x00030000, 0, 0, 0);
  int w = 0;
  EXPECT_EQ(Centre(icon, &w), 0xFF0000FFu);
  EXPECT_EQ(w, 48);
  DestroyIcon(icon);
  HICON sized = CreateIconFromResourceEx(bits, size, TRUE, 0x00030000, 0, 0, LR_DEFAULTSIZE);
  Centre(sized, &w);
  EXPECT_EQ(w, 32);
  DestroyIcon(sized);
  // A version of 0x00010000 is refused, as is a size one byte short, a three-byte cursor, and null
  // data.
  EXPECT_EQ(CreateIconFromResourceEx(bits, size, TRUE, 0x00010000, 0, 0, 0), nullptr);
  EXPECT_EQ(CreateIconFromResourceEx(bits, size - 1, TRUE, 0x00030000, 0, 0, 0), nullptr);
  EXPECT_EQ(CreateIconFromResourceEx(bits, 3, FALSE, 0x00030000, 0, 0, 0), nullptr);
  EXPECT_EQ(CreateIconFromResourceEx(nullptr, size, TRUE, 0x00030000, 0, 0, 0), nullptr);
}

TEST_F(LoaderTest, IconImagesOfEveryDepth) {
  // A 4 x 4 image: the top left pixel takes colour A, the others colour B (black for one
  // bit); the bottom right is transparent, black under its mask.
  const uint32_t A = 0xC03020, B = 0x2040E0;
  // Only (3, 3) is masked, so pixel 15 in the 4 x 4 result must be transparent.
  std::function<bool(int, int)> clear = [](int x, int y) { return x == 3 && y == 3; };
  for (int bits : {1, 4, 8, 24, 32}) {
    SCOPED_TRACE(bits);
    std::vector<uint32_t> pal;
    // At one bit the table is {black, A}, so every pixel but the first is black.
    const uint32_t others = bits == 1 ? 0x000000 : B;
    if (bits <= 8) {
      pal = bits == 1 ? std::vector<uint32_t>{0x000000, A} : std::vector<uint32_t>{0x000000, A, B};
      // The table is padded with black to 2, 16 or 256 entries to fill the depth.
      pal.resize(size_t(1) << bits, 0x000000);
    }
    auto value = [&](int x, int y) -> uint32_t {
      bool first = x == 0 && y == 0;
      // Masked pixels get value 0, which is black at every depth.
      if (clear(x, y)) return 0;
      if (bits <= 8) return first ? 1 : (bits == 1 ? 0 : 2);
      return first ? A : B;
    };
    Bytes dib = rctest::MakeDib(4, 4, bits, pal, value, &clear);
    // The DIB is given as icon resource data without any group; MakeDib already doubled its height
    // because a mask was given.
    HICON icon = CreateIconFromResourceEx(dib.data(), static_cast<DWORD>(dib.size()), TRUE, 0x00030000, 0, 0, 0);
    ASSERT_NE(icon, nullptr);
    display::Image img;
    ASSERT_TRUE(gdi::IconImage(icon, &img));
    ASSERT_EQ(img.width, 4);
    // Pixel 0 is the top left, which must be opaque A at every depth.
    EXPECT_EQ(img.argb[0], 0xFF000000u | A);
    EXPECT_EQ(img.argb[1], 0xFF000000u | others);
    EXPECT_EQ(img.argb[15] >> 24, 0u);
    DestroyIcon(icon);
  }
}

// Group directories and images that do not hold together.
TEST_F(LoaderTest, BadIconEntriesGiveNull) {
  Bytes image = rctest::SquareIconDib(32, 32, 0xFF0000);
  // The header is reserved, type and count, followed by one 14-byte entry with width, height,
  // colour count, reserved, planes 1, bits 8, byte count and image id. The count can claim more
  // entries than are written.
  auto group = [&](uint16_t count, uint16_t id, uint16_t type) {
    Bytes g;
    rctest::Put16(&g, 0);
    rctest::Put16(&g, type);
    rctest::Put16(&g, count);
    g.push_back(32);
    g.push_back(32);
    g.push_back(0);
    g.push_back(0);
    rctest::Put16(&g, 1);
    rctest::Put16(&g, 8);
    rctest::Put32(&g, static_cast<uint32_t>(image.size()));
    rctest::Put16(&g, id);
    return g;
  };
  struct Case {
    const char* what;
    Bytes group;
    Bytes image;
  };
  // The image is 40 + 1024 + 1024 + 128 = 2216 bytes, so dropping one byte cuts into its mask.
  Bytes shortImage(image.begin(), image.end() - 1);
  Bytes notDoubled = image;
  // A 32 x 32 icon image must give height 64 to cover its mask; here it says 32.
  rctest::Set32(&notDoubled, 8, 32);
  Bytes oddHeight = image;
  rctest::Set32(&oddHeight, 8, 63);
  Bytes wideBits = image;
  rctest::Set16(&wideBits, 14, 16);
  Bytes bigTable = image;
  rctest::Set32(&bigTable, 32, 300);
  const Case cases[] = {
      {"count beyond the directory", group(3, 1, 1), image},
      {"no images", group(0, 1, 1), image},
      {"names a missing image", group(1, 9, 1), image},
      {"cursor type", group(1, 1, 2), image},
      {"short directory", Bytes{0, 0, 1, 0}, image},
      {"image one byte short", group(1, 1, 1), shortImage},
      {"height not doubled", group(1, 1, 1), notDoubled},
      {"odd height", group(1, 1, 1), oddHeight},
      {"16-bit icon image", group(1, 1, 1), wideBits},
      {"colour table too long", group(1, 1, 1), bigTable},
      {"empty image", group(1, 1, 1), Bytes{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_set = std::make_unique<Registered>();
    // Types 14, 3, 12 and 1 are the icon group, icon, cursor group and cursor. The same group
    // bytes serve as icon group 50 and cursor group 51.
    m_set->Add(14, "", 50, "", 0, c.group);
    m_set->Add(3, "", 1, "", 0, c.image);
    m_set->Add(12, "", 51, "", 0, c.group);
    // Cursor group 51 names image 1, which here is this two-byte entry, so loading the cursor must
    // fail in every case.
    m_set->Add(1, "", 1, "", 0, Bytes{5, 0});  // a cursor image without room for its hot spot
    ASSERT_TRUE(m_set->Commit());
    EXPECT_EQ(LoadIconA(Module(), MAKEINTRESOURCEA(50)), nullptr);
    EXPECT_EQ(LoadImageA(Module(), MAKEINTRESOURCEA(50), IMAGE_ICON, 0, 0, 0), nullptr);
    // The shared path with a size is checked as well as the unshared one.
    EXPECT_EQ(LoadImageA(Module(), MAKEINTRESOURCEA(50), IMAGE_ICON, 16, 16, LR_SHARED), nullptr);
    EXPECT_EQ(LoadCursorA(Module(), MAKEINTRESOURCEA(51)), nullptr);
  }
}

TEST_F(LoaderTest, VersionRecord) {
  Compile(
      "LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_UK\n"
      "1 VERSIONINFO\n FILEVERSION 1,0,1,0\n PRODUCTVERSION 1,0,1,0\n FILEFLAGSMASK 0x3fL\n FILEFLAGS 0x0L\n"
      " FILEOS VOS__WINDOWS32\n FILETYPE VFT_APP\n FILESUBTYPE 0x0L\n"
      "BEGIN\n BLOCK \"StringFileInfo\"\n BEGIN\n  BLOCK \"080904b0\"\n  BEGIN\n"
      "   VALUE \"CompanyName\", \"Quillmoor Software\\0\"\n   VALUE \"ProductName\", \"Quillmoor\\0\"\n"
      "   VALUE \"Empty\", \"\"\n  END\n END\n"
      " BLOCK \"VarFileInfo\"\n BEGIN\n  VALUE \"Translation\", 0x809, 1200\n END\nEND\n");
  HRSRC r = FindResourceA(Module(), MAKEINTRESOURCEA(1), RT_VERSION);
  ASSERT_NE(r, nullptr);
  const void* block = LockResource(LoadResource(Module(), r));
  void* value = nullptr;
  UINT len = 0;
  ASSERT_TRUE(VerQueryValueA(block, "\\", &value, &len));
  ASSERT_EQ(len, sizeof(VS_FIXEDFILEINFO));
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, value, sizeof fixed);
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  // FILEVERSION 1,0,1,0 puts 1 << 16 | 0 = 0x00010000 into both the high and low words.
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed.dwFileVersionLS, 0x00010000u);
  EXPECT_EQ(fixed.dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed.dwFileFlagsMask, 0x3Fu);
  // VOS__WINDOWS32 is 4 and VFT_APP is 1.
  EXPECT_EQ(fixed.dwFileOS, 4u);
  EXPECT_EQ(fixed.dwFileType, 1u);
  struct Case {
    const char* path;
    const char* text;
  };
  // The block key and value name are matched regardless of case. A value written with an explicit
  // "\0" comes back as the same text, and its length counts one terminator.
  for (Case c : {Case{"\\StringFileInfo\\080904b0\\ProductName", "Quillmoor"},
                 Case{"\\StringFileInfo\\080904B0\\companyname", "Quillmoor Software"},
                 Case{"\\StringFileInfo\\080904b0\\Empty", ""}}) {
    SCOPED_TRACE(c.path);
    ASSERT_TRUE(VerQueryValueA(block, c.path, &value, &len));
    EXPECT_STREQ(static_cast<const char*>(value), c.text);
    EXPECT_EQ(len, std::strlen(c.text) + 1);
  }
  ASSERT_TRUE(VerQueryValueA(block, "\\VarFileInfo\\Translation", &value, &len));
  // The Translation value is two 16-bit words: the language 0x0809 and the code page 1200.
  ASSERT_EQ(len, 4u);
  EXPECT_EQ(rctest::Get16(static_cast<const uint8_t*>(value)), 0x0809);
  EXPECT_EQ(rctest::Get16(static_cast<const uint8_t*>(value) + 2), 1200);
  // A language block not in the record, a missing name, a path past a value, and a missing root
  // child all fail.
  for (const char* missing : {"\\StringFileInfo\\040904b0\\ProductName", "\\StringFileInfo\\080904b0\\Nope",
                              "\\VarFileInfo\\Translation\\More", "\\Nothing"}) {
    EXPECT_FALSE(VerQueryValueA(block, missing, &value, &len)) << missing;
  }
  // Null for the block or for the path is refused.
  EXPECT_FALSE(VerQueryValueA(nullptr, "\\", &value, &len));
  EXPECT_FALSE(VerQueryValueA(block, nullptr, &value, &len));
}

// A record that the loader does not hold (a copy in the caller's memory), read, then replaced
// in the same memory by another record: the text values handed out are the new record's.
TEST_F(LoaderTest, VersionTextFollowsTheRecordInTheSameMemory) {
  rc::Output out = rc::CompileFile(dir.Write(
      "v.rc", "1 VERSIONINFO\nBEGIN\n BLOCK \"StringFileInfo\"\n BEGIN\n  BLOCK \"080904b0\"\n  BEGIN\n"
              "   VALUE \"ProductName\", \"Quillmoor\"\n  END\n END\nEND\n"));
  // The compiled version record's bytes, copied out of the compiler result.
  Bytes first = out.entries[0].data;
  // The same record with another name of the same length.
  Bytes second = first;
  // The new name has the same length, so the record's lengths and layout stay the same.
  const std::u16string from = u"Quillmoor", to = u"Grablet!!";
  const std::string fromBytes(reinterpret_cast<const char*>(from.data()), 2 * from.size());
  // Looks for the UTF-16 bytes of the old name in host byte order inside the record.
  const size_t at = std::string(second.begin(), second.end()).find(fromBytes);
  ASSERT_NE(at, std::string::npos);
  std::memcpy(second.data() + at, to.data(), 2 * to.size());

  Bytes memory = first;
  const char* path = "\\StringFileInfo\\080904b0\\ProductName";
  void* value = nullptr;
  UINT len = 0;
  // Queries a block in the test's own buffer, not one the loader registered.
  ASSERT_TRUE(VerQueryValueA(memory.data(), path, &value, &len));
  EXPECT_STREQ(static_cast<const char*>(value), "Quillmoor");
  // Overwrites the same buffer in place, so the block address given to the next query is
  // unchanged.
  std::memcpy(memory.data(), second.data(), second.size());
  ASSERT_TRUE(VerQueryValueA(memory.data(), path, &value, &len));
  EXPECT_STREQ(static_cast<const char*>(value), "Grablet!!");
  // Nine characters plus the terminator; the converted text comes from the new bytes, not reused
  // for the same address.
  EXPECT_EQ(len, 10u);
}

TEST_F(LoaderTest, TruncatedVersionRecords) {
  // A valid record, then cut and altered copies registered as their own entries.
  rc::Output out = rc::CompileFile(dir.Write(
      "v.rc", "1 VERSIONINFO\nBEGIN\n BLOCK \"StringFileInfo\"\n BEGIN\n  BLOCK \"080904b0\"\n  BEGIN\n"
              "   VALUE \"ProductName\", \"Quillmoor\"\n  END\n END\nEND\n"));
  // The record's root header (6 bytes), its padded 16-character key and the 52-byte fixed record
  // end at offset 92, where the first child begins.
  Bytes good = out.entries[0].data;
  struct Case {
    const char* what;
    std::function<void(Bytes*)> spoil;
    bool rootReadable, nameReadable;
  };
  const Case cases[] = {
      {"intact", [](Bytes*) {}, true, true},
      {"cut in the fixed record", [](Bytes* b) { b->resize(60); }, false, false},
      {"length past the entry", [](Bytes* b) { rctest::Set16(b, 0, static_cast<uint32_t>(b->size() + 40)); }, false,
       false},
      {"value past the node", [](Bytes* b) { rctest::Set16(b, 2, 0x4000); }, false, false},
      {"cut in a child", [](Bytes* b) { b->resize(100); rctest::Set16(b, 0, 100); }, true, false},
      {"child length zero", [](Bytes* b) { rctest::Set16(b, 92, 0); }, true, false},
      {"child longer than its parent", [](Bytes* b) { rctest::Set16(b, 92, static_cast<uint32_t>(b->size())); }, true,
       false},
      {"tiny", [](Bytes* b) { b->resize(4); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bad = good;
    c.spoil(&bad);
    m_set = std::make_unique<Registered>();
    // Type 16 is RT_VERSION.
    m_set->Add(16, "", 1, "", 0, bad);
    ASSERT_TRUE(m_set->Commit());
    HRSRC r = FindResourceA(Module(), MAKEINTRESOURCEA(1), RT_VERSION);
    const void* block = LockResource(LoadResource(Module(), r));
    void* value = nullptr;
    UINT len = 0;
    // BOOL is turned into bool before the comparison with the expected outcome.
    EXPECT_EQ(VerQueryValueA(block, "\\", &value, &len) != FALSE, c.rootReadable);
    if (c.rootReadable) {
      // 52 bytes is the size of VS_FIXEDFILEINFO: thirteen DWORDs.
      EXPECT_EQ(len, 52u);
      // The fixed record handed out must end within the registered bytes.
      EXPECT_LE(static_cast<const uint8_t*>(value) + len, static_cast<const uint8_t*>(block) + bad.size());
    }
    bool name = VerQueryValueA(block, "\\StringFileInfo\\080904b0\\ProductName", &value, &len) != FALSE;
    EXPECT_EQ(name, c.nameReadable);
    // Whenever the name is found, it must be the intact text.
    if (name) {
      EXPECT_STREQ(static_cast<const char*>(value), "Quillmoor");
    }
  }
}

}  // namespace
