// welcome-rc: scripts in, binary resources out; and bad scripts and files refused with a
// message that names the file, the line and the entry.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "ImageFiles.h"
#include "TemplateReader.h"
#include "rc/Rc.h"

namespace {

using rctest::Bytes;
using rctest::TempDir;

// Matches only entries whose type and name are both ordinals, skipping any with a string type or
// name. Returns the first such entry, or nullptr if there is none.
const rc::CompiledEntry* Find(const rc::Output& out, uint16_t type, uint16_t name) {
  for (const auto& e : out.entries)
    if (e.typeId == type && e.typeName.empty() && e.nameId == name && e.nameString.empty()) return &e;
  return nullptr;
}

// Parses an entry's bytes as a dialog template. A parse failure is reported through EXPECT_TRUE,
// and whatever was read is returned anyway.
rctest::Template ReadTemplate(const rc::CompiledEntry& e) {
  rctest::Template t;
  rctest::TemplateReader reader(e.data.data(), e.data.size());
  EXPECT_TRUE(reader.Read(&t));
  return t;
}

class CompilerTest : public ::testing::Test {
 protected:
  // Every call rewrites test.rc in the test's own temporary directory and compiles it, so image
  // files and headers the script names are written beside it.
  rc::Output Compile(const std::string& script) { return rc::CompileFile(dir.Write("test.rc", script)); }
  TempDir dir;
};

TEST_F(CompilerTest, DialogTemplateHeaderAndControls) {
  // The include guard makes the second #include add nothing, and IDC_SECOND must come out as 1001.
  // The struct line must not stop compilation.
  dir.Write("ids.h",
            "// identifiers\n#ifndef IDS_H\n#define IDS_H\n#define IDD_TEST 200\n#define IDC_FIRST 1000\n"
            "#define IDC_SECOND (IDC_FIRST + 1)\nstruct Ignored { int x; };\n#endif\n");
  rc::Output out = Compile(
      "#include \"ids.h\"\n"
      "#include \"ids.h\"  /* guarded: included twice */\n"
      "LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_UK\n"
      "IDD_TEST DIALOGEX 10, 20, 300, 150, 77\n"
      "STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION\n"
      "EXSTYLE WS_EX_APPWINDOW\n"
      "CAPTION \"Odd\"\n"
      "FONT 9, \"Tahoma\", 700, 1, 0x1\n"
      "BEGIN\n"
      "  PUSHBUTTON \"Go\", IDC_FIRST, 1, 2, 3, 4\n"
      "  DEFPUSHBUTTON \"OK\", IDOK, 5, 6, 7, 8, WS_GROUP\n"
      "  LTEXT \"left\", IDC_SECOND, 9, 10, 11, 12, NOT WS_VISIBLE\n"
      "  CTEXT \"centre\", -1, 0, 0, 1, 1\n"
      "  RTEXT \"right\", IDC_STATIC, 0, 0, 1, 1, SS_NOTIFY, WS_EX_TRANSPARENT\n"
      "  ICON 137, IDC_STATIC, 5, 5, 20, 20, SS_REALSIZEIMAGE\n"
      "  ICON \"named\", 7, 1, 1\n"
      "  CONTROL \"custom\", 42, \"MyClass\", WS_TABSTOP | 0x3, -5, -6, 70, 80, WS_EX_TOPMOST, 99\n"
      "  CONTROL \"btn\", 43, \"button\", BS_OWNERDRAW, 1, 1, 1, 1\n"
      "  CONTROL 12, 44, STATIC, SS_ICON | NOT WS_VISIBLE, 1, 1, 1, 1\n"
      "END\n");
  // Type 5 is the dialog resource type, and 200 is the value IDD_TEST expands to.
  const rc::CompiledEntry* e = Find(out, 5, 200);
  ASSERT_NE(e, nullptr);
  // LANG_ENGLISH and SUBLANG_ENGLISH_UK pack as primary 0x09 with sublanguage 2 shifted up 10
  // bits, which gives 0x0809.
  EXPECT_EQ(e->language, 0x0809);
  rctest::Template t = ReadTemplate(*e);
  EXPECT_EQ(t.version, 1);
  // Version 1 and signature 0xFFFF mark the extended template that DIALOGEX produces.
  EXPECT_EQ(t.signature, 0xFFFF);
  // The fifth number after DIALOGEX, 77, becomes the help id.
  EXPECT_EQ(t.helpId, 77u);
  EXPECT_EQ(t.style, 0x80C000C0u);  // CAPTION adds nothing new here: WS_CAPTION was named
  EXPECT_EQ(t.exStyle, 0x00040000u);
  EXPECT_EQ(t.x, 10);
  EXPECT_EQ(t.y, 20);
  EXPECT_EQ(t.cx, 300);
  EXPECT_EQ(t.cy, 150);
  EXPECT_TRUE(t.menu.isOrdinal && t.menu.ordinal == 0);
  EXPECT_TRUE(t.windowClass.isOrdinal && t.windowClass.ordinal == 0);
  EXPECT_EQ(t.caption, "Odd");
  // The FONT arguments fill the point size, face, weight, italic flag and charset, in that order.
  EXPECT_EQ(t.pointSize, 9);
  EXPECT_EQ(t.weight, 700);
  EXPECT_EQ(t.italic, 1);
  EXPECT_EQ(t.charset, 1);
  EXPECT_EQ(t.face, "Tahoma");
  ASSERT_EQ(t.count, 10);
  ASSERT_EQ(t.items.size(), 10u);

  struct Want {
    uint32_t id;
    uint16_t atom;  // 0: a class name
    const char* className;
    bool titleOrdinal;
    uint16_t titleId;
    const char* title;
    uint32_t style, exStyle, helpId;
    int x, y, cx, cy;
  };
  // Both -1 and IDC_STATIC are stored as 0xFFFFFFFF. CONTROL with "button" gets the same atom 0x80
  // as PUSHBUTTON, while an unknown class name stays text. ICON 137 and CONTROL 12 store an
  // ordinal title, and ICON without width and height gets 0 for both. NOT WS_VISIBLE leaves "left"
  // and control 44 without the 0x10000000 bit the other controls carry.
  const Want want[] = {
      {1000, 0x80, "", false, 0, "Go", 0x50010000, 0, 0, 1, 2, 3, 4},
      {1, 0x80, "", false, 0, "OK", 0x50030001, 0, 0, 5, 6, 7, 8},
      {1001, 0x82, "", false, 0, "left", 0x40020000, 0, 0, 9, 10, 11, 12},
      {0xFFFFFFFF, 0x82, "", false, 0, "centre", 0x50020001, 0, 0, 0, 0, 1, 1},
      {0xFFFFFFFF, 0x82, "", false, 0, "right", 0x50020102, 0x20, 0, 0, 0, 1, 1},
      {0xFFFFFFFF, 0x82, "", true, 137, "", 0x50000803, 0, 0, 5, 5, 20, 20},
      {7, 0x82, "", false, 0, "named", 0x50000003, 0, 0, 1, 1, 0, 0},
      {42, 0, "MyClass", false, 0, "custom", 0x50010003, 0x8, 99, -5, -6, 70, 80},
      {43, 0x80, "", false, 0, "btn", 0x5000000B, 0, 0, 1, 1, 1, 1},
      {44, 0x82, "", true, 12, "", 0x40000003, 0, 0, 1, 1, 1, 1},
  };
  for (size_t i = 0; i < t.items.size(); ++i) {
    SCOPED_TRACE("control " + std::to_string(i + 1));
    const rctest::Item& it = t.items[i];
    const Want& w = want[i];
    // Every control record must start on a 4-byte boundary within the template.
    EXPECT_EQ(it.offset % 4, 0u);
    EXPECT_EQ(it.id, w.id);
    if (w.atom) {
      EXPECT_TRUE(it.windowClass.isOrdinal);
      EXPECT_EQ(it.windowClass.ordinal, w.atom);
    } else {
      EXPECT_FALSE(it.windowClass.isOrdinal);
      EXPECT_EQ(it.windowClass.text, w.className);
    }
    EXPECT_EQ(it.title.isOrdinal, w.titleOrdinal);
    if (w.titleOrdinal) EXPECT_EQ(it.title.ordinal, w.titleId);
    else EXPECT_EQ(it.title.text, w.title);
    EXPECT_EQ(it.style, w.style);
    EXPECT_EQ(it.exStyle, w.exStyle);
    EXPECT_EQ(it.helpId, w.helpId);
    EXPECT_EQ(it.x, w.x);
    EXPECT_EQ(it.y, w.y);
    EXPECT_EQ(it.cx, w.cx);
    EXPECT_EQ(it.cy, w.cy);
    // An extra value of 0 means no creation data follows any control.
    EXPECT_EQ(it.extra, 0);
  }
  // The script and the header it includes are dependencies.
  ASSERT_GE(out.dependencies.size(), 2u);
  // The second dependency must name the included header.
  EXPECT_NE(out.dependencies[1].find("ids.h"), std::string::npos);
}

TEST_F(CompilerTest, DialogDefaultsCaptionAndFontAddStyles) {
  rc::Output out = Compile(
      "1 DIALOGEX 0, 0, 10, 10\nCAPTION \"\xC3\xA9t\xC3\xA9\"\nFONT 8, \"MS Sans Serif\"\nMENU 5\nCLASS \"Cls\"\n"
      "BEGIN\nEND\n"
      "2 DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\n");
  rctest::Template t1 = ReadTemplate(*Find(out, 5, 1));
  EXPECT_EQ(t1.style, 0x80C80040u);  // WS_POPUP | WS_BORDER | WS_SYSMENU, WS_CAPTION, DS_SETFONT
  EXPECT_EQ(t1.caption, "\xC3\xA9t\xC3\xA9");  // UTF-8 in, UTF-16 in the template, UTF-8 back
  // With FONT giving only size and face, the weight stays 0 and the charset takes 1.
  EXPECT_EQ(t1.weight, 0);
  EXPECT_EQ(t1.charset, 1);
  EXPECT_TRUE(t1.menu.isOrdinal);
  EXPECT_EQ(t1.menu.ordinal, 5);
  EXPECT_EQ(t1.windowClass.text, "Cls");
  EXPECT_EQ(t1.count, 0);
  rctest::Template t2 = ReadTemplate(*Find(out, 5, 2));
  EXPECT_EQ(t2.style, 0x80880000u);  // no font: no font fields follow the caption
  // With no font, the template is the 26-byte fixed header followed by three empty 2-byte fields
  // for menu, class and caption.
  EXPECT_EQ(Find(out, 5, 2)->data.size(), 26u + 2 + 2 + 2);
  // With no LANGUAGE statement, the language is 0.
  EXPECT_EQ(Find(out, 5, 2)->language, 0);
}

TEST_F(CompilerTest, Expressions) {
  struct Case {
    const char* expr;
    uint32_t value;
  };
  // "010" is octal 8, "-1" wraps to 0xFFFFFFFF, "3 - 1 - 1" associates left to give 1, "100 / 7"
  // truncates to 14, and "2 * 3 + 1" binds * first to give 7. The L and u suffixes are accepted.
  const Case cases[] = {
      {"1 | 2", 3},        {"(4 + 4) - 1", 7},     {"2 * 3 + 1", 7},          {"0x10L", 16},
      {"010", 8},          {"-1", 0xFFFFFFFF},     {"~0x0F & 0xFF", 0xF0},     {"NOT 0 & 5", 5},
      {"IDCANCEL + 1", 3}, {"WS_CHILD", 0x40000000}, {"3 - 1 - 1", 1},         {"7u", 7},
      {"(1 | 4) & (4 | 2)", 4}, {"100 / 7", 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    // Each expression becomes the id of a single control, which is read back from the template.
    rc::Output out = Compile(std::string("1 DIALOGEX 0,0,1,1\nBEGIN\n CONTROL \"\", ") + c.expr +
                             ", \"Static\", 0, 0, 0, 1, 1\nEND\n");
    rctest::Template t = ReadTemplate(*Find(out, 5, 1));
    ASSERT_EQ(t.items.size(), 1u);
    EXPECT_EQ(t.items[0].id, c.value);
  }
}

TEST_F(CompilerTest, Preprocessor) {
  rc::Output out = Compile(
      "#define A 1\n"
      "#define B 2\n"
      "#if defined(A) && B > 1\n"
      "#define PICK 10\n"
      "#elif 1\n"
      "#define PICK 20\n"
      "#else\n"
      "#define PICK 30\n"
      "#endif\n"
      "#ifdef NOT_DEFINED\n"
      "#error not taken\n"
      "#else\n"
      "#  define OTHER (PICK + \\\n"
      "    5)\n"
      "#endif\n"
      "#undef A\n"
      "#ifndef A\n"
      "#define THIRD 3\n"
      "#endif\n"
      "#define MACRO(x) x\n"
      "/* a comment\n over lines */ PICK DIALOGEX 0,0,1,1 // trailing\n"
      "BEGIN\n CONTROL \"a//b /* c */\", OTHER, \"Static\", 0, 0, 0, 1, 1\n"
      " CONTROL \"\", THIRD, \"Static\", 0, 0, 0, 1, 1\nEND\n");
  // The #if chain picks 10, because A is defined and B is 2, so the dialog is named 10.
  const rc::CompiledEntry* e = Find(out, 5, 10);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->origin.substr(e->origin.size() - 3), ":22");  // the line of the statement
  rctest::Template t = ReadTemplate(*e);
  ASSERT_EQ(t.items.size(), 2u);
  // Comment markers inside a string literal stay part of the text.
  EXPECT_EQ(t.items[0].title.text, "a//b /* c */");
  // OTHER continues over two lines through the backslash and expands to 10 + 5 = 15. THIRD exists
  // only because #undef A made #ifndef A true.
  EXPECT_EQ(t.items[0].id, 15u);
  EXPECT_EQ(t.items[1].id, 3u);
}

// #if arithmetic wraps around in 64 bits: no overflow, and INT64_MIN / -1 does not trap.
TEST_F(CompilerTest, ConditionArithmeticWrapsAround) {
  // Negating 1 << 62 and subtracting it again gives -2^63, the smallest 64-bit value.
  const std::string kMin = "(-(1 << 62) - (1 << 62))";
  // Each condition holds only with two's-complement wrapping: -2^63 / -1 and its negation wrap
  // back to -2^63, and -2^63 - 1 wraps to the largest value. In the last case, (2^32 - 1)^3 = 2^96
  // - 3*2^64 + 3*2^32 - 1, which is 3*2^32 - 1 modulo 2^64, the right-hand side.
  const std::string cases[] = {
      "-1 << 3 == -8",
      kMin + " / -1 == " + kMin,
      kMin + " % -1 == 0",
      "-" + kMin + " < 0",
      kMin + " - 1 > 0",
      "4294967295 * 4294967295 * 4294967295 == 3 * 4294967295 + 2",
  };
  for (const std::string& expr : cases) {
    SCOPED_TRACE(expr);
    // A true condition defines PICK as 1, so finding dialog 1 proves the condition held; a false
    // one would name the dialog 2.
    rc::Output out = Compile("#if " + expr + "\n#define PICK 1\n#else\n#define PICK 2\n#endif\n"
                             "PICK DIALOGEX 0,0,1,1\nBEGIN\nEND\n");
    EXPECT_NE(Find(out, 5, 1), nullptr);
  }
}

TEST_F(CompilerTest, NamesLanguagesAndStrings) {
  rc::Output out = Compile(
      "LANGUAGE 0x09, 0x01\n"
      "MYDIALOG DIALOGEX 0,0,1,1\nBEGIN\nEND\n"
      "\"quoted\" DIALOGEX 0,0,1,1\nLANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL\nBEGIN\nEND\n"
      "LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_UK\n"
      "3 DIALOGEX 0,0,1,1\nCAPTION \"say \"\"hi\"\"\\tnow\" \" joined\"\nBEGIN\nEND\n");
  ASSERT_EQ(out.entries.size(), 3u);
  EXPECT_EQ(out.entries[0].nameString, "MYDIALOG");
  // LANGUAGE 0x09, 0x01 packs the same way, sublanguage 1 above the 10-bit primary, to give
  // 0x0409.
  EXPECT_EQ(out.entries[0].language, 0x0409);
  // A quoted name is stored in upper case without its quotes.
  EXPECT_EQ(out.entries[1].nameString, "QUOTED");
  // A LANGUAGE option inside a dialog's header sets that entry's language, here neutral, 0.
  EXPECT_EQ(out.entries[1].language, 0);
  EXPECT_EQ(out.entries[2].language, 0x0809);
  // Inside a string, a doubled quote gives one quote and \t gives a tab, and adjacent strings join
  // into one.
  EXPECT_EQ(ReadTemplate(out.entries[2]).caption, "say \"hi\"\tnow joined");
}

TEST_F(CompilerTest, BitmapLosesItsFileHeader) {
  // Each pixel gets a distinct colour from its position, so a reordered or shifted copy would not
  // compare equal.
  Bytes dib = rctest::MakeDib(3, 2, 24, {}, [](int x, int y) { return static_cast<uint32_t>(0x010203 * (x + 3 * y + 1)); });
  dir.Write("a.bmp", rctest::MakeBmpFile(dib, 40));
  // The same pixels with a gap between the header and the pixels: packed together again.
  Bytes gapped = rctest::MakeBmpFile(dib, 40);
  // A BMP file puts 14 bytes of file header before the 40-byte info header, so the pixels start at
  // 54. Four filler bytes go there, and the size and pixel offset at bytes 2 and 10 are patched so
  // the header points past the gap to 58.
  gapped.insert(gapped.begin() + 54, {0xEE, 0xEE, 0xEE, 0xEE});
  rctest::Set32(&gapped, 2, static_cast<uint32_t>(gapped.size()));
  rctest::Set32(&gapped, 10, 58);
  dir.Write("b.bmp", gapped);
  rc::Output out = Compile("1 BITMAP \"a.bmp\"\n2 BITMAP DISCARDABLE \"b.bmp\"\n");
  ASSERT_NE(Find(out, 2, 1), nullptr);
  // Both compiled bitmaps must equal the bare DIB: the file header is dropped and the gap skipped.
  EXPECT_EQ(Find(out, 2, 1)->data, dib);
  EXPECT_EQ(Find(out, 2, 2)->data, dib);
  // Dependencies are full paths in the temporary directory, with the last file read coming last.
  EXPECT_EQ(out.dependencies.back(), dir.Path() + "/b.bmp");
}

TEST_F(CompilerTest, IconGroupNamesItsImages) {
  Bytes small = rctest::SquareIconDib(16, 16, 0xFF0000, 4);
  Bytes large = rctest::SquareIconDib(32, 32, 0x00FF00, 8);
  dir.Write("two.ico", rctest::MakeIconFile({{16, 16, small}, {32, 32, large}}, false));
  dir.Write("one.ico", rctest::MakeIconFile({{32, 32, large}}, false));
  rc::Output out = Compile("107 ICON \"two.ico\"\n108 ICON \"one.ico\"\n");
  // Images get RT_ICON ids 1, 2 and 3 in order; the groups name them.
  ASSERT_NE(Find(out, 3, 1), nullptr);
  EXPECT_EQ(Find(out, 3, 1)->data, small);
  EXPECT_EQ(Find(out, 3, 2)->data, large);
  // The large image appears twice, as ids 2 and 3, because each icon file's images are stored
  // again.
  EXPECT_EQ(Find(out, 3, 3)->data, large);
  const rc::CompiledEntry* g = Find(out, 14, 107);
  ASSERT_NE(g, nullptr);
  // The group is a 6-byte header (reserved, type 1, count 2) followed by one 14-byte entry per
  // image.
  ASSERT_EQ(g->data.size(), 6u + 2 * 14);
  const uint8_t* d = g->data.data();
  EXPECT_EQ(rctest::Get16(d), 0);
  EXPECT_EQ(rctest::Get16(d + 2), 1);
  EXPECT_EQ(rctest::Get16(d + 4), 2);
  // Each entry holds width, height, colour count and a reserved byte, then 16-bit planes at 4, bit
  // count at 6, a 32-bit byte size at 8 and a 16-bit image id at 12.
  const uint8_t* e0 = d + 6;
  EXPECT_EQ(e0[0], 16);
  EXPECT_EQ(e0[1], 16);
  EXPECT_EQ(e0[2], 16);  // colours of a 4-bit image
  EXPECT_EQ(rctest::Get16(e0 + 4), 1);
  EXPECT_EQ(rctest::Get16(e0 + 6), 4);
  EXPECT_EQ(rctest::Get32(e0 + 8), small.size());
  EXPECT_EQ(rctest::Get16(e0 + 12), 1);
  const uint8_t* e1 = d + 20;
  EXPECT_EQ(e1[0], 32);
  // 256 colours do not fit the byte, so the 8-bit image records a colour count of 0.
  EXPECT_EQ(e1[2], 0);
  EXPECT_EQ(rctest::Get16(e1 + 6), 8);
  EXPECT_EQ(rctest::Get16(e1 + 12), 2);
  // The second group names image 3, the third image compiled.
  EXPECT_EQ(rctest::Get16(Find(out, 14, 108)->data.data() + 6 + 12), 3);
}

TEST_F(CompilerTest, CursorGroupCarriesHotSpot) {
  std::function<bool(int, int)> clear = [](int x, int y) { return x > y; };
  Bytes dib = rctest::MakeDib(32, 32, 1, {0x000000, 0xFFFFFF}, [](int x, int) { return static_cast<uint32_t>(x & 1); }, &clear);
  // The last two values, 5 and 1, are the hot spot for this image.
  rctest::IconImage img{32, 32, dib, 5, 1};
  dir.Write("hand.cur", rctest::MakeIconFile({img}, true));
  rc::Output out = Compile("233 CURSOR \"hand.cur\"\n");
  const rc::CompiledEntry* image = Find(out, 1, 1);
  ASSERT_NE(image, nullptr);
  // The cursor image is the DIB with a 4-byte prefix holding the hot spot's x and then y.
  ASSERT_EQ(image->data.size(), 4 + dib.size());
  EXPECT_EQ(rctest::Get16(image->data.data()), 5);
  EXPECT_EQ(rctest::Get16(image->data.data() + 2), 1);
  EXPECT_TRUE(std::equal(dib.begin(), dib.end(), image->data.begin() + 4));
  const rc::CompiledEntry* g = Find(out, 12, 233);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->data.size(), 20u);
  const uint8_t* e = g->data.data() + 6;
  // Type 2 marks a cursor group; its single entry makes 6 + 14 = 20 bytes.
  EXPECT_EQ(rctest::Get16(g->data.data() + 2), 2);
  // Cursor entries store width and height as 16-bit values rather than bytes, followed by planes,
  // bit count, byte size and image id.
  EXPECT_EQ(rctest::Get16(e), 32);
  EXPECT_EQ(rctest::Get16(e + 2), 64);  // the DIB's doubled height
  EXPECT_EQ(rctest::Get16(e + 4), 1);
  EXPECT_EQ(rctest::Get16(e + 6), 1);
  // The size counts the 4-byte hot-spot prefix as well as the DIB.
  EXPECT_EQ(rctest::Get32(e + 8), 4 + dib.size());
  EXPECT_EQ(rctest::Get16(e + 12), 1);
}

TEST_F(CompilerTest, VersionRecordLayout) {
  rc::Output out = Compile(
      "VS_VERSION_INFO VERSIONINFO\n FILEVERSION 1,2,3,4\n PRODUCTVERSION 5,6\n FILEFLAGSMASK 0x3fL\n"
      " FILEFLAGS 0x2\n FILEOS VOS__WINDOWS32\n FILETYPE VFT_APP\n FILESUBTYPE 0\n"
      "BEGIN\n BLOCK \"StringFileInfo\"\n BEGIN\n  BLOCK \"080904b0\"\n  BEGIN\n"
      "   VALUE \"ProductName\", \"Quill\\0\"\n  END\n END\n"
      " BLOCK \"VarFileInfo\"\n BEGIN\n  VALUE \"Translation\", 0x809, 1200\n END\nEND\n");
  const rc::CompiledEntry* e = Find(out, 16, 1);
  ASSERT_NE(e, nullptr);
  const uint8_t* d = e->data.data();
  // The first word is the whole record's length, followed by a value length of 52 (thirteen 32-bit
  // fields) and type 0 for binary.
  EXPECT_EQ(rctest::Get16(d), e->data.size());
  EXPECT_EQ(rctest::Get16(d + 2), 52);
  EXPECT_EQ(rctest::Get16(d + 4), 0);
  // "VS_VERSION_INFO" (15 characters and the zero) from offset 6, then padding to 40.
  const uint8_t* fixed = d + 40;
  // FILEVERSION 1,2,3,4 packs as 0x00010002 and 0x00030004, and PRODUCTVERSION 5,6 gives
  // 0x00050006 and 0 for the parts not given. Mask, flags, OS and type follow, and the subtype and
  // two date fields are 0.
  const uint32_t want[13] = {0xFEEF04BD, 0x00010000, 0x00010002, 0x00030004, 0x00050006, 0, 0x3F, 2, 4, 1, 0, 0, 0};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(rctest::Get32(fixed + 4 * i), want[i]) << "field " << i;
  // The translation value is the last 4 bytes.
  EXPECT_EQ(rctest::Get16(d + e->data.size() - 4), 0x0809);
  EXPECT_EQ(rctest::Get16(d + e->data.size() - 2), 1200);
}

// Each kind of bad input, with what the message must name.
struct BadCase {
  const char* name;
  std::string script;
  int line;
  const char* entry;  // "" when the error comes before any entry
  const char* message;
  const char* file = "test.rc";  // where the error is
};

// Combines the compile fixture with a parameter, so each BadCase runs as a separately named test
// with its own directory.
class CompilerErrorTest : public CompilerTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(CompilerErrorTest, RefusedWithFileLineAndEntry) {
  const BadCase& c = GetParam();
  // Image files the bad cases name.
  Bytes good = rctest::MakeDib(2, 2, 24, {}, [](int, int) { return 0u; });
  dir.Write("good.bmp", rctest::MakeBmpFile(good, 40));
  Bytes truncated = rctest::MakeBmpFile(good, 40);
  // Three bytes are cut and the size field is patched to match, so only the pixel data is short.
  truncated.resize(truncated.size() - 3);
  rctest::Set32(&truncated, 2, static_cast<uint32_t>(truncated.size()));
  dir.Write("truncated.bmp", truncated);
  Bytes offset = rctest::MakeBmpFile(good, 40);
  // The pixel offset at byte 10 points far beyond the file, which must give the same truncation
  // message as a short file.
  rctest::Set32(&offset, 10, 0x7FFFFFF0);
  dir.Write("offset.bmp", offset);
  Bytes depth = rctest::MakeBmpFile(good, 40);
  // Byte 28 is 14 bytes into the info header, past its size, width, height and planes, so the 7
  // lands in the bit count.
  rctest::Set16(&depth, 14 + 14, 7);
  dir.Write("depth.bmp", depth);
  Bytes sized = rctest::MakeBmpFile(good, 40);
  // The size field claims 100000 bytes for a much smaller file.
  rctest::Set32(&sized, 2, 100000);
  dir.Write("sized.bmp", sized);
  Bytes icon = rctest::SquareIconDib(16, 16, 0xFF0000);
  Bytes ico = rctest::MakeIconFile({{16, 16, icon}}, false);
  Bytes countIco = ico;
  // Offset 4 of the 6-byte directory header is the image count, here set to 200.
  rctest::Set16(&countIco, 4, 200);
  dir.Write("count.ico", countIco);
  Bytes sizeIco = ico;
  // Byte 6 is the width of the first directory entry.
  sizeIco[6] = 32;  // the directory says 32 x 16
  dir.Write("size.ico", sizeIco);
  Bytes shortIco = ico;
  // Dropping 10 bytes leaves the directory pointing past the end of the file.
  shortIco.resize(shortIco.size() - 10);
  dir.Write("short.ico", shortIco);
  // A cursor-format file is saved under an icon name. The next file puts its hot spot at x = 16,
  // one past the last column of a 16-wide image.
  dir.Write("cursor.ico", rctest::MakeIconFile({{16, 16, icon, 0, 0}}, true));
  dir.Write("hot.cur", rctest::MakeIconFile({{16, 16, icon, 16, 3}}, true));
  dir.Write("inc.h", "#define BROKEN 12x\n");

  // Compile must throw rc::Error; returning normally fails the test, and any other exception
  // escapes the catch.
  try {
    Compile(c.script);
    FAIL() << "compiled";
  } catch (const rc::Error& e) {
    std::string m = e.what();
    // The message must hold the location as directory/file:line: error:, for example
    // ".../test.rc:3: error: ".
    EXPECT_NE(m.find(dir.Path() + "/" + c.file + ":" + std::to_string(c.line) + ": error: "), std::string::npos) << m;
    // An empty entry is found anywhere, so cases raised before any entry check nothing here.
    EXPECT_NE(m.find(c.entry), std::string::npos) << m;
    EXPECT_NE(m.find(c.message), std::string::npos) << m;
  }
}

const std::string kDialog = "5 DIALOGEX 0, 0, 10, 10\nBEGIN\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, CompilerErrorTest,
    ::testing::Values(
        BadCase{"TopKeyword", "\n1 FOOBAR \"x\"\n", 2, "", "unknown keyword 'FOOBAR'"},
        BadCase{"BodyKeyword", kDialog + "  BOGUS \"x\", 1, 0, 0, 1, 1\nEND\n", 3, "DIALOGEX 5",
                "unknown keyword 'BOGUS'"},
        BadCase{"OptionKeyword", "5 DIALOGEX 0,0,1,1\nSHAPE 3\nBEGIN\nEND\n", 2, "DIALOGEX 5", "unknown keyword 'SHAPE'"},
        BadCase{"BadNumber", kDialog + "  PUSHBUTTON \"x\", 12x, 0, 0, 1, 1\nEND\n", 3, "", "bad number '12x'"},
        BadCase{"BadHex", "\n\n0xZZ DIALOGEX 0,0,1,1\nBEGIN\nEND\n", 3, "", "bad number '0xZZ'"},
        BadCase{"UnknownName", kDialog + "  PUSHBUTTON \"x\", IDC_NOPE, 0, 0, 1, 1\nEND\n", 3, "DIALOGEX 5",
                "unknown name 'IDC_NOPE'"},
        BadCase{"MissingComma", kDialog + "  PUSHBUTTON \"x\" 1, 0, 0, 1, 1\nEND\n", 3, "DIALOGEX 5", "expected ','"},
        BadCase{"MissingEnd", kDialog + "  PUSHBUTTON \"x\", 1, 0, 0, 1, 1\n", 3, "DIALOGEX 5", "expected END"},
        BadCase{"Unterminated", "1 DIALOGEX 0,0,1,1\nCAPTION \"open\nBEGIN\nEND\n", 2, "", "unterminated string"},
        BadCase{"CoordinateRange", kDialog + "  LTEXT \"x\", 1, 40000, 0, 1, 1\nEND\n", 3, "DIALOGEX 5",
                "x 40000 is out of range"},
        BadCase{"Duplicate", "\n5 DIALOGEX 0,0,1,1\nBEGIN\nEND\n5 DIALOGEX 0,0,2,2\nBEGIN\nEND\n", 5, "DIALOGEX 5",
                "duplicate resource (first defined at"},
        BadCase{"DuplicateBitmap", "7 BITMAP \"good.bmp\"\n7 BITMAP \"good.bmp\"\n", 2, "BITMAP 7", "duplicate"},
        BadCase{"MissingFile", "\n129 BITMAP \"nope.bmp\"\n", 2, "BITMAP 129", "cannot open file 'nope.bmp'"},
        BadCase{"MissingIcon", "12 ICON \"nope.ico\"\n", 1, "ICON 12", "cannot open file 'nope.ico'"},
        // A folder opens like a file but cannot be read: it is no image file, header or script.
        BadCase{"FolderAsBitmap", "\n2 BITMAP \".\"\n", 2, "BITMAP 2", "cannot open file '.'"},
        BadCase{"FolderAsIcon", "2 ICON \".\"\n", 1, "ICON 2", "cannot open file '.'"},
        BadCase{"FolderAsCursor", "2 CURSOR \"..\"\n", 1, "CURSOR 2", "cannot open file '..'"},
        // A NUL would end a zero-terminated field early (and shift the fields after it).
        BadCase{"NulInCaption", "1 DIALOGEX 0,0,1,1\nCAPTION \"a\\0b\"\nBEGIN\nEND\n", 2, "DIALOGEX 1",
                "caption holds a NUL character"},
        BadCase{"NulInControlText", kDialog + "  PUSHBUTTON \"\\0v\", 1, 0, 0, 1, 1\nEND\n", 3, "DIALOGEX 5",
                "text holds a NUL character"},
        BadCase{"NulInBlockName", "1 VERSIONINFO\nBEGIN\n BLOCK \"a\\0b\"\n BEGIN\n END\nEND\n", 3, "VERSIONINFO 1",
                "block name holds a NUL character"},
        BadCase{"NulInFileName", "2 ICON \"good.bmp\\0x\"\n", 1, "ICON 2", "file name holds a NUL character"},
        BadCase{"FolderAsInclude", "\n#include \".\"\n", 2, "", "cannot open include file '.'"},
        BadCase{"TruncatedBitmap", "\n\n3 BITMAP \"truncated.bmp\"\n", 3, "BITMAP 3", "pixels are truncated"},
        BadCase{"BitmapOffset", "3 BITMAP \"offset.bmp\"\n", 1, "BITMAP 3", "pixels are truncated"},
        BadCase{"BitmapDepth", "3 BITMAP \"depth.bmp\"\n", 1, "BITMAP 3", "bit depth 7 is not supported"},
        BadCase{"BitmapFileSize", "3 BITMAP \"sized.bmp\"\n", 1, "BITMAP 3", "header says 100000 bytes"},
        BadCase{"NotABitmap", "3 BITMAP \"inc.h\"\n", 1, "BITMAP 3", "truncated"},
        BadCase{"IconCount", "4 ICON \"count.ico\"\n", 1, "ICON 4", "directory of 200 entries is truncated"},
        BadCase{"IconSize", "4 ICON \"size.ico\"\n", 1, "ICON 4", "directory says 32x16, image is 16x16"},
        BadCase{"IconShort", "4 ICON \"short.ico\"\n", 1, "ICON 4", "lies outside the file"},
        BadCase{"CursorAsIcon", "4 ICON \"cursor.ico\"\n", 1, "ICON 4", "not an icon file"},
        BadCase{"HotSpot", "4 CURSOR \"hot.cur\"\n", 1, "CURSOR 4", "hot spot (16, 3) lies outside"},
        BadCase{"BadNumberInHeader", "\n#include \"inc.h\"\n", 1, "", "bad number '12x'", "inc.h"},
        BadCase{"MissingInclude", "\n#include \"absent.h\"\n", 2, "", "cannot open include file 'absent.h'"},
        BadCase{"UnbalancedIf", "#if 1\n#else\n#else\n#endif\n", 3, "", "#else without #if"},
        BadCase{"ErrorDirective", "\n#error stop here\n", 2, "", "#error stop here"},
        BadCase{"MixedValue", "1 VERSIONINFO\nBEGIN\n VALUE \"x\", \"a\", 1\nEND\n", 3, "VERSIONINFO 1",
                "mixes strings and numbers"},
        BadCase{"VersionKeyword", "1 VERSIONINFO\nFILEKIND 3\nBEGIN\nEND\n", 2, "VERSIONINFO 1", "unknown keyword 'FILEKIND'"},
        BadCase{"OldDialog", "1 DIALOG 0,0,1,1\nBEGIN\nEND\n", 1, "DIALOG 1", "not supported"},
        BadCase{"UnknownClass", kDialog + "  CONTROL \"\", 1, WIDGET, 0, 0, 0, 1, 1\nEND\n", 3, "DIALOGEX 5",
                "unknown control class 'WIDGET'"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST_F(CompilerTest, FolderIsNoScript) {
  try {
    // The directory itself is passed as the script and must be refused with its own message.
    rc::CompileFile(dir.Path());
    FAIL() << "compiled";
  } catch (const rc::Error& e) {
    EXPECT_NE(std::string(e.what()).find("cannot open the script"), std::string::npos) << e.what();
  }
}

// The program itself: a bad script gives exit status 1, a message and no output file.
TEST_F(CompilerTest, ProgramWritesNothingOnError) {
  std::string bad = dir.Write("bad.rc", "1 BITMAP \"missing.bmp\"\n");
  std::string out = dir.Path() + "/out.cpp";
  std::string err = dir.Path() + "/err.txt";
  // Each path is single-quoted for the shell, and stderr goes to err.txt so that the message can
  // be read back.
  std::string cmd = std::string("'") + WELCOME_RC_PATH + "' '" + bad + "' -o '" + out + "' 2>'" + err + "'";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  struct stat st;
  // A failing stat shows that no output file was left behind.
  EXPECT_NE(stat(out.c_str(), &st), 0);
  std::ifstream in(err);
  std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(message.find("bad.rc:1: error: BITMAP 1: cannot open file 'missing.bmp'"), std::string::npos) << message;

  std::string good = dir.Write("good.rc", "1 DIALOGEX 0,0,1,1\nBEGIN\nEND\n");
  std::string dep = dir.Path() + "/out.d";
  // This run uses the same output path as the failed run, so a file found afterwards comes from
  // this run.
  cmd = std::string("'") + WELCOME_RC_PATH + "' '" + good + "' -o '" + out + "' -d '" + dep + "'";
  status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream source(out);
  std::string text((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
  // The script has one dialog entry, so the registration call passes a count of 1.
  EXPECT_NE(text.find("resources::Register(kEntries, 1)"), std::string::npos);
  std::ifstream deps(dep);
  std::string depText((std::istreambuf_iterator<char>(deps)), std::istreambuf_iterator<char>());
  EXPECT_NE(depText.find("good.rc"), std::string::npos);
}

}  // namespace
