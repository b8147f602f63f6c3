// The script's statements: LANGUAGE, DIALOGEX with its controls, BITMAP, ICON, CURSOR and
// VERSIONINFO, each compiled into its binary format.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "Win32.h"
#include "rc/Binary.h"
#include "rc/Lexer.h"
#include "rc/Rc.h"

namespace rc {

namespace {

constexpr uint16_t kRtCursor = 1, kRtBitmap = 2, kRtIcon = 3, kRtDialog = 5, kRtGroupCursor = 12,
                   kRtGroupIcon = 14, kRtVersion = 16;
constexpr uint16_t kAtomButton = 0x0080, kAtomEdit = 0x0081, kAtomStatic = 0x0082, kAtomListBox = 0x0083,
                   kAtomScrollBar = 0x0084, kAtomComboBox = 0x0085;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// A resource name or type, a class or a title: an ordinal or a string.
struct NameOrOrdinal {
  bool isOrdinal = true;
  uint16_t ordinal = 0;
  std::string text;
};

void WriteNameOrOrdinal(ByteWriter* w, const NameOrOrdinal& n, bool emptyIsNone) {
  if (n.isOrdinal) {
    if (emptyIsNone && n.ordinal == 0) {
      w->U16(0);
      return;
    }
    w->U16(0xFFFF);
    w->U16(n.ordinal);
  } else {
    w->WideString(n.text);
  }
}

struct DialogItem {
  uint32_t helpId = 0, exStyle = 0, style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t id = 0;
  NameOrOrdinal windowClass;
  NameOrOrdinal title;
};

struct VersionNode {
  std::string key;
  bool text = true;
  std::vector<uint8_t> value;
  uint16_t valueLength = 0;
  std::vector<VersionNode> children;
};

void WriteVersionNode(ByteWriter* w, const VersionNode& node) {
  size_t start = w->Size();
  w->U16(0);  // wLength, filled in below
  w->U16(node.valueLength);
  w->U16(node.text ? 1 : 0);
  w->WideString(node.key);
  w->Align4();
  w->Bytes(node.value);
  for (const VersionNode& child : node.children) {
    w->Align4();
    WriteVersionNode(w, child);
  }
  w->PutU16At(start, static_cast<uint32_t>(w->Size() - start));
}

class Compiler {
 public:
  Compiler(std::vector<Token> tokens, Output* out) : m_t(std::move(tokens)), m_out(out) {}

  void Run() {
    while (!AtEnd()) Statement();
  }

 private:
  // ---- tokens ----
  bool AtEnd() const { return m_i >= m_t.size(); }
  const Token& Peek() const {
    static const Token kEnd = [] {
      Token t;
      t.kind = TokenKind::End;
      t.text = "end of file";
      return t;
    }();
    return AtEnd() ? kEnd : m_t[m_i];
  }
  const Token& Last() const { return m_t[m_i == 0 ? 0 : m_i - 1]; }
  Token Next() {
    if (AtEnd()) Fail(m_t.empty() ? Token() : m_t.back(), "unexpected end of file");
    return m_t[m_i++];
  }
  bool IsPunct(const char* p) const {
    return !AtEnd() && m_t[m_i].kind == TokenKind::Punct && m_t[m_i].text == p;
  }
  bool IsWord(const char* w) const {
    return !AtEnd() && m_t[m_i].kind == TokenKind::Identifier && Upper(m_t[m_i].text) == w;
  }
  bool IsBegin() const { return IsWord("BEGIN") || IsPunct("{"); }
  bool IsEndBlock() const { return IsWord("END") || IsPunct("}"); }

  [[noreturn]] void Fail(const Token& at, const std::string& what) const {
    std::string where = at.file.empty() ? (m_t.empty() ? std::string("script") : Where(m_t.back())) : Where(at);
    std::string entry = m_entry.empty() ? std::string() : m_entry + ": ";
    throw Error(where + ": error: " + entry + what);
  }
  void Expect(const char* punct) {
    if (!IsPunct(punct)) Fail(Peek(), std::string("expected '") + punct + "', found '" + Peek().text + "'");
    ++m_i;
  }
  void ExpectBegin() {
    if (!IsBegin()) Fail(Peek(), "expected BEGIN, found '" + Peek().text + "'");
    ++m_i;
  }
  // A string that is written zero-terminated or names a file: a NUL inside would cut it short
  // (and make the fields after it read wrongly), so it is refused.
  std::string ExpectString(const char* what) {
    const Token& first = Peek();
    std::string s = ExpectBytes(what);
    if (s.find('\0') != std::string::npos) Fail(first, std::string(what) + " holds a NUL character");
    return s;
  }
  // Any string, NUL characters included (the text of a version VALUE, written with its length).
  std::string ExpectBytes(const char* what) {
    if (Peek().kind != TokenKind::String) Fail(Peek(), std::string("expected ") + what + " (a string), found '" + Peek().text + "'");
    std::string s = Next().text;
    while (Peek().kind == TokenKind::String) s += Next().text;  // adjacent strings join
    return s;
  }

  // ---- expressions ----
  uint32_t Primary() {
    const Token& t = Peek();
    if (t.kind == TokenKind::Number) {
      ++m_i;
      return t.value;
    }
    if (t.kind == TokenKind::Punct) {
      if (t.text == "(") {
        ++m_i;
        uint32_t v = Or();
        Expect(")");
        return v;
      }
      if (t.text == "-") {
        ++m_i;
        return 0u - Primary();
      }
      if (t.text == "~") {
        ++m_i;
        return ~Primary();
      }
      if (t.text == "+") {
        ++m_i;
        return Primary();
      }
    }
    if (t.kind == TokenKind::Identifier) {
      if (Upper(t.text) == "NOT") {
        ++m_i;
        return ~Primary();
      }
      uint32_t v;
      if (BuiltinConstant(t.text, &v)) {
        ++m_i;
        return v;
      }
      Fail(t, "unknown name '" + t.text + "'");
    }
    if (t.kind == TokenKind::End) Fail(t, "expected a number, found end of file");
    Fail(t, "expected a number, found '" + t.text + "'");
  }
  uint32_t Mul() {
    uint32_t v = Primary();
    while (IsPunct("*") || IsPunct("/")) {
      bool div = Next().text == "/";
      uint32_t r = Primary();
      if (div) {
        if (r == 0) Fail(Last(), "division by zero");
        v /= r;
      } else {
        v *= r;
      }
    }
    return v;
  }
  uint32_t Add() {
    uint32_t v = Mul();
    while (IsPunct("+") || IsPunct("-")) {
      bool minus = Next().text == "-";
      uint32_t r = Mul();
      v = minus ? v - r : v + r;
    }
    return v;
  }
  uint32_t And() {
    uint32_t v = Add();
    while (IsPunct("&")) {
      ++m_i;
      v &= Add();
    }
    return v;
  }
  uint32_t Or() {
    uint32_t v = And();
    while (IsPunct("|")) {
      ++m_i;
      v |= And();
    }
    return v;
  }
  uint32_t Number() { return Or(); }
  int16_t Coordinate(const char* what) {
    const Token& at = Peek();
    int32_t v = static_cast<int32_t>(Number());
    if (v < -32768 || v > 32767) Fail(at, std::string(what) + " " + std::to_string(v) + " is out of range");
    return static_cast<int16_t>(v);
  }
  uint16_t Word(const char* what) {
    const Token& at = Peek();
    uint32_t v = Number();
    if (v > 0xFFFF) Fail(at, std::string(what) + " " + std::to_string(v) + " does not fit in 16 bits");
    return static_cast<uint16_t>(v);
  }
  // A style: `base` with each `| term` added and each `NOT term` taken away.
  uint32_t Style(uint32_t base) {
    uint32_t v = base;
    bool first = true;
    while (first || IsPunct("|")) {
      if (!first) ++m_i;
      first = false;
      if (IsWord("NOT")) {
        ++m_i;
        v &= ~Primary();
      } else {
        v |= And();
      }
    }
    return v;
  }

  // ---- names ----
  NameOrOrdinal ResourceName(const char* what) {
    const Token& t = Peek();
    NameOrOrdinal n;
    if (t.kind == TokenKind::String) {
      n.isOrdinal = false;
      n.text = Upper(Next().text);
      if (n.text.empty()) Fail(t, std::string("empty ") + what);
      return n;
    }
    uint32_t v;
    if (t.kind == TokenKind::Identifier && Upper(t.text) != "NOT" && !BuiltinConstant(t.text, &v)) {
      n.isOrdinal = false;
      n.text = Upper(Next().text);
      return n;
    }
    n.ordinal = Word(what);
    if (n.ordinal == 0) Fail(t, std::string(what) + " 0 is not allowed");
    return n;
  }
  static std::string Describe(const NameOrOrdinal& n) {
    return n.isOrdinal ? std::to_string(n.ordinal) : "\"" + n.text + "\"";
  }

  // ---- entries ----
  void Add(uint16_t type, const NameOrOrdinal& name, uint16_t language, std::vector<uint8_t> data, const Token& at) {
    auto key = std::make_tuple(type, name.isOrdinal ? name.ordinal : 0, name.isOrdinal ? std::string() : name.text,
                               language);
    auto found = m_seen.find(key);
    if (found != m_seen.end()) Fail(at, "duplicate resource (first defined at " + found->second + ")");
    m_seen[key] = Where(at);
    CompiledEntry e;
    e.typeId = type;
    if (name.isOrdinal) e.nameId = name.ordinal;
    else e.nameString = name.text;
    e.language = language;
    e.data = std::move(data);
    e.origin = Where(at);
    m_out->entries.push_back(std::move(e));
  }

  std::vector<uint8_t> ReadAsset(const Token& at, const std::string& name) {
    std::string path = name.empty() || name[0] == '/' ? name : FolderOf(at.file) + "/" + name;
    std::string bytes;
    if (!ReadWholeFile(path, &bytes)) Fail(at, "cannot open file '" + name + "' (looked for " + path + ")");
    m_out->dependencies.push_back(path);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }

  void SkipMemoryFlags() {
    static const std::set<std::string> kFlags = {"PRELOAD", "LOADONCALL", "FIXED",    "MOVEABLE", "DISCARDABLE",
                                                 "PURE",    "IMPURE",     "SHARED",   "NONSHARED"};
    while (!AtEnd() && Peek().kind == TokenKind::Identifier && kFlags.count(Upper(Peek().text))) ++m_i;
  }

  uint16_t LanguagePair() {
    uint32_t primary = Number();
    Expect(",");
    uint32_t sub = Number();
    if (primary > 0x3FF || sub > 0x3F) Fail(Last(), "language " + std::to_string(primary) + ", " + std::to_string(sub) + " is out of range");
    return static_cast<uint16_t>((sub << 10) | primary);
  }

  void Statement() {
    m_entry.clear();
    const Token start = Peek();
    if (IsWord("LANGUAGE")) {
      ++m_i;
      m_language = LanguagePair();
      return;
    }
    if (start.kind == TokenKind::Punct) Fail(start, "unexpected '" + start.text + "'");
    NameOrOrdinal name = ResourceName("resource name");
    if (Peek().kind != TokenKind::Identifier) Fail(Peek(), "expected a resource type after " + Describe(name) + ", found '" + Peek().text + "'");
    Token typeTok = Next();
    std::string type = Upper(typeTok.text);
    m_entry = type + " " + Describe(name);
    if (type == "DIALOGEX") return Dialog(name, start);
    if (type == "BITMAP") return Bitmap(name, start);
    if (type == "ICON") return IconGroup(name, start, false);
    if (type == "CURSOR") return IconGroup(name, start, true);
    if (type == "VERSIONINFO") return Version(name, start);
    if (type == "DIALOG") Fail(typeTok, "DIALOG templates are not supported (write DIALOGEX)");
    m_entry.clear();
    Fail(typeTok, "unknown keyword '" + typeTok.text + "'");
  }

  void Bitmap(const NameOrOrdinal& name, const Token& at) {
    SkipMemoryFlags();
    std::string file = ExpectString("file name");
    std::vector<uint8_t> bytes = ReadAsset(Last(), file);
    std::vector<uint8_t> dib;
    try {
      dib = ReadBitmapFile(bytes, "'" + file + "'");
    } catch (const Error& e) {
      Fail(at, e.what());
    }
    Add(kRtBitmap, name, m_language, std::move(dib), at);
  }

  void IconGroup(const NameOrOrdinal& name, const Token& at, bool cursor) {
    SkipMemoryFlags();
    std::string file = ExpectString("file name");
    std::vector<uint8_t> bytes = ReadAsset(Last(), file);
    std::vector<IconFileImage> images;
    try {
      images = ReadIconFile(bytes, cursor, "'" + file + "'");
    } catch (const Error& e) {
      Fail(at, e.what());
    }
    ByteWriter group;
    group.U16(0);
    group.U16(cursor ? 2 : 1);
    group.U16(static_cast<uint32_t>(images.size()));
    for (IconFileImage& img : images) {
      uint16_t id = cursor ? ++m_nextCursorId : ++m_nextIconId;
      NameOrOrdinal imageName;
      imageName.ordinal = id;
      std::vector<uint8_t> data;
      if (cursor) {  // the hot spot comes before the DIB
        ByteWriter w;
        w.U16(static_cast<uint32_t>(img.hotX));
        w.U16(static_cast<uint32_t>(img.hotY));
        w.Bytes(img.dib);
        data = w.Take();
        group.U16(static_cast<uint32_t>(img.width));
        group.U16(static_cast<uint32_t>(img.height * 2));
      } else {
        data = img.dib;
        group.U8(img.width >= 256 ? 0 : img.width);
        group.U8(img.height >= 256 ? 0 : img.height);
        group.U8(static_cast<uint32_t>(img.colorCount));
        group.U8(0);
      }
      group.U16(1);
      group.U16(static_cast<uint32_t>(img.bitCount));
      group.U32(static_cast<uint32_t>(data.size()));
      group.U16(id);
      Add(cursor ? kRtCursor : kRtIcon, imageName, m_language, std::move(data), at);
    }
    Add(cursor ? kRtGroupCursor : kRtGroupIcon, name, m_language, group.Take(), at);
  }

  // ---- dialogs ----
  void Dialog(const NameOrOrdinal& name, const Token& at) {
    SkipMemoryFlags();
    int16_t x = Coordinate("x");
    Expect(",");
    int16_t y = Coordinate("y");
    Expect(",");
    int16_t cx = Coordinate("width");
    Expect(",");
    int16_t cy = Coordinate("height");
    uint32_t helpId = 0;
    if (IsPunct(",")) {
      ++m_i;
      helpId = Number();
    }
    uint16_t language = m_language;
    uint32_t style = WS_POPUP | WS_BORDER | WS_SYSMENU, exStyle = 0;
    bool hasCaption = false, hasFont = false;
    std::string caption, face;
    uint16_t pointSize = 0, weight = 0;
    uint8_t italic = 0, charset = 1;
    NameOrOrdinal menu, windowClass;
    while (!IsBegin()) {
      if (AtEnd()) Fail(Peek(), "expected BEGIN");
      Token key = Next();
      std::string k = key.kind == TokenKind::Identifier ? Upper(key.text) : std::string();
      if (k == "STYLE") {
        style = Style(0);
      } else if (k == "EXSTYLE") {
        exStyle = Style(0);
      } else if (k == "CAPTION") {
        caption = ExpectString("caption");
        hasCaption = true;
      } else if (k == "FONT") {
        hasFont = true;
        pointSize = Word("point size");
        Expect(",");
        face = ExpectString("font face");
        if (IsPunct(",")) {
          ++m_i;
          weight = Word("font weight");
          if (IsPunct(",")) {
            ++m_i;
            italic = static_cast<uint8_t>(Number() ? 1 : 0);
            if (IsPunct(",")) {
              ++m_i;
              const Token& ct = Peek();
              uint32_t c = Number();
              if (c > 0xFF) Fail(ct, "character set " + std::to_string(c) + " is out of range");
              charset = static_cast<uint8_t>(c);
            }
          }
        }
      } else if (k == "MENU") {
        menu = ResourceName("menu name");
      } else if (k == "CLASS") {
        if (Peek().kind == TokenKind::String) {
          windowClass.isOrdinal = false;
          windowClass.text = ExpectString("class");
        } else {
          windowClass.ordinal = Word("class");
        }
      } else if (k == "LANGUAGE") {
        language = LanguagePair();
      } else if (k == "CHARACTERISTICS" || k == "VERSION") {
        Number();
      } else {
        Fail(key, "unknown keyword '" + key.text + "'");
      }
    }
    if (hasCaption) style |= WS_CAPTION;
    if (hasFont) style |= DS_SETFONT;
    ExpectBegin();
    std::vector<DialogItem> items;
    while (!IsEndBlock()) {
      if (AtEnd()) Fail(Peek(), "expected END");
      items.push_back(Control());
      if (items.size() > 0xFFFF) Fail(Last(), "too many controls");
    }
    ++m_i;

    ByteWriter w;
    w.U16(1);
    w.U16(0xFFFF);
    w.U32(helpId);
    w.U32(exStyle);
    w.U32(style);
    w.U16(static_cast<uint32_t>(items.size()));
    w.U16(static_cast<uint16_t>(x));
    w.U16(static_cast<uint16_t>(y));
    w.U16(static_cast<uint16_t>(cx));
    w.U16(static_cast<uint16_t>(cy));
    WriteNameOrOrdinal(&w, menu, true);
    WriteNameOrOrdinal(&w, windowClass, true);
    w.WideString(caption);
    if (style & (DS_SETFONT | DS_SHELLFONT)) {
      w.U16(pointSize);
      w.U16(weight);
      w.U8(italic);
      w.U8(charset);
      w.WideString(face);
    }
    for (const DialogItem& item : items) {
      w.Align4();
      w.U32(item.helpId);
      w.U32(item.exStyle);
      w.U32(item.style);
      w.U16(static_cast<uint16_t>(item.x));
      w.U16(static_cast<uint16_t>(item.y));
      w.U16(static_cast<uint16_t>(item.cx));
      w.U16(static_cast<uint16_t>(item.cy));
      w.U32(item.id);
      WriteNameOrOrdinal(&w, item.windowClass, false);
      WriteNameOrOrdinal(&w, item.title, false);
      w.U16(0);  // no creation data
    }
    Add(kRtDialog, name, language, w.Take(), at);
  }

  NameOrOrdinal ControlText() {
    NameOrOrdinal t;
    if (Peek().kind == TokenKind::String) {
      t.isOrdinal = false;
      t.text = ExpectString("text");
    } else {
      t.ordinal = Word("text ordinal");
    }
    return t;
  }

  NameOrOrdinal ClassName() {
    static const std::map<std::string, uint16_t> kAtoms = {{"BUTTON", kAtomButton},   {"EDIT", kAtomEdit},
                                                           {"STATIC", kAtomStatic},   {"LISTBOX", kAtomListBox},
                                                           {"SCROLLBAR", kAtomScrollBar}, {"COMBOBOX", kAtomComboBox}};
    NameOrOrdinal c;
    const Token& t = Peek();
    if (t.kind == TokenKind::String || t.kind == TokenKind::Identifier) {
      std::string text = t.kind == TokenKind::String ? ExpectString("class") : Next().text;
      auto atom = kAtoms.find(Upper(text));
      if (atom != kAtoms.end()) {
        c.ordinal = atom->second;
      } else if (t.kind == TokenKind::Identifier) {
        Fail(t, "unknown control class '" + text + "'");
      } else {
        c.isOrdinal = false;
        c.text = text;
      }
      return c;
    }
    c.ordinal = Word("class");
    return c;
  }

  void Rectangle(DialogItem* item) {
    item->x = Coordinate("x");
    Expect(",");
    item->y = Coordinate("y");
    Expect(",");
    item->cx = Coordinate("width");
    Expect(",");
    item->cy = Coordinate("height");
  }

  // The optional tail ", style, exstyle, helpid" of the control statements.
  void Tail(DialogItem* item, bool withStyle) {
    if (withStyle && IsPunct(",")) {
      ++m_i;
      item->style = Style(item->style);
    }
    if (IsPunct(",")) {
      ++m_i;
      item->exStyle = Style(0);
      if (IsPunct(",")) {
        ++m_i;
        item->helpId = Number();
      }
    }
  }

  DialogItem Control() {
    Token key = Next();
    if (key.kind != TokenKind::Identifier) Fail(key, "expected a control statement, found '" + key.text + "'");
    std::string k = Upper(key.text);
    DialogItem item;
    const uint32_t child = WS_CHILD | WS_VISIBLE;
    struct Simple {
      uint16_t atom;
      uint32_t style;
    };
    static const std::map<std::string, Simple> kSimple = {
        {"PUSHBUTTON", {kAtomButton, WS_TABSTOP | BS_PUSHBUTTON}},
        {"DEFPUSHBUTTON", {kAtomButton, WS_TABSTOP | BS_DEFPUSHBUTTON}},
        {"GROUPBOX", {kAtomButton, BS_GROUPBOX}},
        {"LTEXT", {kAtomStatic, WS_GROUP | SS_LEFT}},
        {"CTEXT", {kAtomStatic, WS_GROUP | SS_CENTER}},
        {"RTEXT", {kAtomStatic, WS_GROUP | SS_RIGHT}},
    };
    auto simple = kSimple.find(k);
    if (simple != kSimple.end()) {
      item.windowClass.ordinal = simple->second.atom;
      item.style = child | simple->second.style;
      item.title = ControlText();
      Expect(",");
      item.id = Number();
      Expect(",");
      Rectangle(&item);
      Tail(&item, true);
      return item;
    }
    if (k == "ICON") {
      item.windowClass.ordinal = kAtomStatic;
      item.style = child | SS_ICON;
      if (Peek().kind == TokenKind::String) {
        item.title.isOrdinal = false;
        item.title.text = ExpectString("icon name");
      } else if (Peek().kind == TokenKind::Identifier && !BuiltinConstant(Peek().text, &m_scratch)) {
        item.title.isOrdinal = false;
        item.title.text = Upper(Next().text);
      } else {
        item.title.ordinal = Word("icon");
      }
      Expect(",");
      item.id = Number();
      Expect(",");
      item.x = Coordinate("x");
      Expect(",");
      item.y = Coordinate("y");
      if (IsPunct(",")) {
        ++m_i;
        item.cx = Coordinate("width");
        Expect(",");
        item.cy = Coordinate("height");
        Tail(&item, true);
      }
      return item;
    }
    if (k == "CONTROL") {
      item.title = ControlText();
      Expect(",");
      item.id = Number();
      Expect(",");
      item.windowClass = ClassName();
      Expect(",");
      item.style = Style(child);
      Expect(",");
      Rectangle(&item);
      Tail(&item, false);
      return item;
    }
    Fail(key, "unknown keyword '" + key.text + "'");
  }

  // ---- version record ----
  void Version(const NameOrOrdinal& name, const Token& at) {
    uint32_t fileMS = 0, fileLS = 0, productMS = 0, productLS = 0;
    uint32_t flagsMask = 0, flags = 0, os = 0, fileType = 0, subtype = 0;
    auto fourPart = [&](uint32_t* ms, uint32_t* ls) {
      uint32_t parts[4] = {0, 0, 0, 0};
      for (int i = 0; i < 4; ++i) {
        parts[i] = Word("version part");
        if (!IsPunct(",")) break;
        ++m_i;
      }
      *ms = (parts[0] << 16) | parts[1];
      *ls = (parts[2] << 16) | parts[3];
    };
    while (!IsBegin()) {
      if (AtEnd()) Fail(Peek(), "expected BEGIN");
      Token key = Next();
      std::string k = key.kind == TokenKind::Identifier ? Upper(key.text) : std::string();
      if (k == "FILEVERSION") fourPart(&fileMS, &fileLS);
      else if (k == "PRODUCTVERSION") fourPart(&productMS, &productLS);
      else if (k == "FILEFLAGSMASK") flagsMask = Number();
      else if (k == "FILEFLAGS") flags = Number();
      else if (k == "FILEOS") os = Number();
      else if (k == "FILETYPE") fileType = Number();
      else if (k == "FILESUBTYPE") subtype = Number();
      else Fail(key, "unknown keyword '" + key.text + "'");
    }
    VersionNode root;
    root.key = "VS_VERSION_INFO";
    root.text = false;
    ByteWriter fixed;
    for (uint32_t v : {static_cast<uint32_t>(VS_FFI_SIGNATURE), 0x00010000u, fileMS, fileLS, productMS, productLS,
                       flagsMask, flags, os, fileType, subtype, 0u, 0u})
      fixed.U32(v);
    root.value = fixed.Take();
    root.valueLength = static_cast<uint16_t>(root.value.size());
    ExpectBegin();
    root.children = VersionBlockBody(0);
    WriteVersion(name, at, root);
  }

  std::vector<VersionNode> VersionBlockBody(int depth) {
    std::vector<VersionNode> nodes;
    while (!IsEndBlock()) {
      if (AtEnd()) Fail(Peek(), "expected END");
      Token key = Next();
      std::string k = key.kind == TokenKind::Identifier ? Upper(key.text) : std::string();
      VersionNode node;
      if (k == "BLOCK") {
        if (depth > 8) Fail(key, "version blocks nested too deeply");
        node.key = ExpectString("block name");
        ExpectBegin();
        node.children = VersionBlockBody(depth + 1);
      } else if (k == "VALUE") {
        node.key = ExpectString("value name");
        VersionValue(&node);
      } else {
        Fail(key, "unknown keyword '" + key.text + "'");
      }
      nodes.push_back(std::move(node));
    }
    ++m_i;
    return nodes;
  }

  void VersionValue(VersionNode* node) {
    bool anyString = false, anyNumber = false;
    std::string text;
    ByteWriter binary;
    while (IsPunct(",")) {
      ++m_i;
      if (Peek().kind == TokenKind::String) {
        anyString = true;
        text += ExpectBytes("value");
      } else {
        const Token& t = Peek();
        anyNumber = true;
        bool isLong = t.kind == TokenKind::Number && t.isLong;
        uint32_t v = Number();
        if (isLong) binary.U32(v);
        else {
          if (v > 0xFFFF) Fail(t, "value " + std::to_string(v) + " does not fit in a word (write it with L)");
          binary.U16(v);
        }
      }
    }
    if (anyString && anyNumber) Fail(Last(), "VALUE \"" + node->key + "\" mixes strings and numbers");
    if (anyString) {
      while (!text.empty() && text.back() == '\0') text.pop_back();  // the terminator is written once
      ByteWriter w;
      w.WideString(text);
      node->text = true;
      node->value = w.Take();
      node->valueLength = static_cast<uint16_t>(node->value.size() / 2);
    } else {
      node->text = false;
      node->value = binary.Take();
      node->valueLength = static_cast<uint16_t>(node->value.size());
    }
  }

  void WriteVersion(const NameOrOrdinal& name, const Token& at, const VersionNode& root) {
    ByteWriter w;
    WriteVersionNode(&w, root);
    if (w.Size() > 0xFFFF) Fail(at, "version record is larger than 64 KB");
    Add(kRtVersion, name, m_language, w.Take(), at);
  }

  std::vector<Token> m_t;
  size_t m_i = 0;
  Output* m_out;
  uint16_t m_language = 0;
  uint16_t m_nextIconId = 0, m_nextCursorId = 0;
  uint32_t m_scratch = 0;
  std::string m_entry;
  std::map<std::tuple<uint16_t, uint16_t, std::string, uint16_t>, std::string> m_seen;
};

}  // namespace

Output CompileText(const std::string& text, const std::string& path, const Options& options) {
  Preprocessor pp(options);
  std::vector<Token> tokens = pp.Run(text, path);
  Output out;
  out.dependencies = pp.Files();
  Compiler(std::move(tokens), &out).Run();
  return out;
}

Output CompileFile(const std::string& path, const Options& options) {
  std::string text;
  if (!ReadWholeFile(path, &text)) throw Error(path + ": error: cannot open the script");
  return CompileText(text, path, options);
}

}  // namespace rc
