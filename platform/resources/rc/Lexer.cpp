#include "rc/Lexer.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace rc {

namespace {

constexpr int kMaxIncludeDepth = 32;
constexpr int kMaxExpandDepth = 32;

[[noreturn]] void Fail(const std::string& path, int line, const std::string& what) {
  throw Error(path + ":" + std::to_string(line) + ": error: " + what);
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool IsHeaderName(const std::string& path) {
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == "h" || ext == "hh" || ext == "hpp" || ext == "hxx";
}

// Headers of the real platform that scripts traditionally include; their names are built in.
bool IsStandardHeader(const std::string& name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::set<std::string> kNames = {"windows.h", "winres.h", "winresrc.h", "afxres.h",
                                                "winuser.h", "winver.h",  "commctrl.h", "win32.h"};
  return kNames.count(lower) != 0;
}

// Removes comments, keeping newlines (so line numbers stay) and string literals intact.
std::string StripComments(const std::string& text, const std::string& path) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  int line = 1;
  while (i < text.size()) {
    char c = text[i];
    if (c == '"') {
      out += c;
      ++i;
      while (i < text.size() && text[i] != '\n') {
        out += text[i];
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] != '\n') {
          out += text[i + 1];
          i += 2;
          continue;
        }
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {  // "" stands for one quote
            out += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      int startLine = line;
      i += 2;
      while (i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/')) {
        if (text[i] == '\n') {
          out += '\n';
          ++line;
        }
        ++i;
      }
      if (i + 1 >= text.size()) Fail(path, startLine, "unterminated comment");
      i += 2;
      out += ' ';
      continue;
    }
    if (c == '\n') ++line;
    out += c;
    ++i;
  }
  return out;
}

// Splits into logical lines (joining backslash continuations), each with its first line number.
std::vector<std::pair<std::string, int>> LogicalLines(const std::string& text) {
  std::vector<std::pair<std::string, int>> lines;
  std::string current;
  int line = 1;
  int start = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') continue;
    if (c == '\\' && (i + 1 < text.size()) &&
        (text[i + 1] == '\n' || (text[i + 1] == '\r' && i + 2 < text.size() && text[i + 2] == '\n'))) {
      i += text[i + 1] == '\r' ? 2 : 1;
      ++line;
      continue;
    }
    if (c == '\n') {
      lines.emplace_back(current, start);
      current.clear();
      ++line;
      start = line;
      continue;
    }
    current += c;
  }
  if (!current.empty()) lines.emplace_back(current, start);
  return lines;
}

bool ParseNumber(const std::string& spelling, uint32_t* value, bool* isLong) {
  size_t end = spelling.size();
  *isLong = false;
  while (end > 0 && (spelling[end - 1] == 'L' || spelling[end - 1] == 'l' || spelling[end - 1] == 'U' ||
                     spelling[end - 1] == 'u')) {
    if (spelling[end - 1] == 'L' || spelling[end - 1] == 'l') *isLong = true;
    --end;
  }
  if (end == 0) return false;
  uint64_t v = 0;
  size_t i = 0;
  int base = 10;
  if (end > 2 && spelling[0] == '0' && (spelling[1] == 'x' || spelling[1] == 'X')) {
    base = 16;
    i = 2;
  } else if (end > 1 && spelling[0] == '0') {
    base = 8;
    i = 1;
  }
  for (; i < end; ++i) {
    int c = static_cast<unsigned char>(spelling[i]);
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    if (d >= base) return false;
    v = v * base + d;
    if (v > 0xFFFFFFFFull) return false;
  }
  *value = static_cast<uint32_t>(v);
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string* out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text;
  char buffer[1 << 14];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) text.append(buffer, static_cast<size_t>(in.gcount()));
  if (in.bad()) return false;
  *out = std::move(text);
  return true;
}

std::string Where(const Token& token) { return token.file + ":" + std::to_string(token.line); }

Preprocessor::Preprocessor(const Options& options) : m_options(options) {}

std::vector<Token> Preprocessor::Run(const std::string& text, const std::string& path) {
  m_tokens.clear();
  m_files.push_back(path);
  ReadFile(text, path, IsHeaderName(path), 0);
  return m_tokens;
}

bool Preprocessor::Lookup(const std::string& name, std::vector<Token>* body) const {
  auto it = m_macros.find(name);
  if (it == m_macros.end()) return false;
  *body = it->second.body;
  return true;
}

void Preprocessor::ReadFile(const std::string& text, const std::string& path, bool header, int depth) {
  std::string stripped = StripComments(text, path);
  std::vector<Condition> conditions;
  for (const auto& [line, lineNo] : LogicalLines(stripped)) {
    size_t first = line.find_first_not_of(" \t\f\v");
    if (first != std::string::npos && line[first] == '#') {
      Directive(line.substr(first + 1), path, lineNo, header, depth, &conditions);
      continue;
    }
    if (!conditions.empty() && !conditions.back().taking) continue;
    if (header || first == std::string::npos) continue;
    Expand(Tokenize(line, path, lineNo), &m_tokens, 0);
  }
  if (!conditions.empty()) Fail(path, static_cast<int>(LogicalLines(stripped).size()), "#if without #endif");
}

void Preprocessor::Directive(const std::string& rest, const std::string& path, int lineNo, bool header, int depth,
                             std::vector<Condition>* conditions) {
  size_t i = rest.find_first_not_of(" \t");
  if (i == std::string::npos) return;  // a lone '#'
  size_t j = i;
  while (j < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[j])) || rest[j] == '_')) ++j;
  std::string name = rest.substr(i, j - i);
  std::string args = rest.substr(j);
  size_t a = args.find_first_not_of(" \t");
  args = a == std::string::npos ? std::string() : args.substr(a);
  while (!args.empty() && (args.back() == ' ' || args.back() == '\t')) args.pop_back();

  bool taking = conditions->empty() || conditions->back().taking;
  if (name == "ifdef" || name == "ifndef" || name == "if") {
    bool value = false;
    if (taking) {
      if (name == "if") {
        value = EvalCondition(args, path, lineNo);
      } else {
        std::vector<Token> words = Tokenize(args, path, lineNo);
        if (words.empty() || words[0].kind != TokenKind::Identifier) Fail(path, lineNo, "#" + name + " needs a name");
        bool defined = m_macros.count(words[0].text) != 0;
        value = name == "ifdef" ? defined : !defined;
      }
    }
    conditions->push_back({taking && value, taking && value, taking, false});
    return;
  }
  if (name == "elif") {
    if (conditions->empty() || conditions->back().seenElse) Fail(path, lineNo, "#elif without #if");
    Condition& c = conditions->back();
    bool value = false;
    if (c.parentTaking && !c.anyTaken) value = EvalCondition(args, path, lineNo);
    c.taking = c.parentTaking && !c.anyTaken && value;
    c.anyTaken = c.anyTaken || c.taking;
    return;
  }
  if (name == "else") {
    if (conditions->empty() || conditions->back().seenElse) Fail(path, lineNo, "#else without #if");
    Condition& c = conditions->back();
    c.taking = c.parentTaking && !c.anyTaken;
    c.anyTaken = true;
    c.seenElse = true;
    return;
  }
  if (name == "endif") {
    if (conditions->empty()) Fail(path, lineNo, "#endif without #if");
    conditions->pop_back();
    return;
  }
  if (!taking) return;

  if (name == "define") {
    size_t n = 0;
    while (n < args.size() && (std::isalnum(static_cast<unsigned char>(args[n])) || args[n] == '_')) ++n;
    if (n == 0 || std::isdigit(static_cast<unsigned char>(args[0]))) Fail(path, lineNo, "#define needs a name");
    std::string macro = args.substr(0, n);
    if (n < args.size() && args[n] == '(') {
      m_macros.erase(macro);  // function-like macros are not used by scripts; leave the name undefined
      return;
    }
    Macro m;
    m.body = Tokenize(args.substr(n), path, lineNo);
    m_macros[macro] = m;
    return;
  }
  if (name == "undef") {
    std::vector<Token> words = Tokenize(args, path, lineNo);
    if (words.empty() || words[0].kind != TokenKind::Identifier) Fail(path, lineNo, "#undef needs a name");
    m_macros.erase(words[0].text);
    return;
  }
  if (name == "include") {
    if (depth >= kMaxIncludeDepth) Fail(path, lineNo, "#include nested too deeply");
    bool angled = !args.empty() && args[0] == '<';
    char close = angled ? '>' : '"';
    if (args.empty() || (args[0] != '<' && args[0] != '"')) Fail(path, lineNo, "#include needs \"file\" or <file>");
    size_t end = args.find(close, 1);
    if (end == std::string::npos) Fail(path, lineNo, "unterminated #include name");
    std::string file = args.substr(1, end - 1);
    std::string found = FindInclude(file, path, angled);
    if (found.empty()) {
      if (IsStandardHeader(file)) return;  // its names are built in
      Fail(path, lineNo, "cannot open include file '" + file + "'");
    }
    std::string text;
    if (!ReadWholeFile(found, &text)) Fail(path, lineNo, "cannot read include file '" + found + "'");
    m_files.push_back(found);
    ReadFile(text, found, header || IsHeaderName(found), depth + 1);
    return;
  }
  if (name == "pragma" || name == "line") return;
  if (name == "error") Fail(path, lineNo, "#error " + args);
  Fail(path, lineNo, "unknown directive '#" + name + "'");
}

std::string Preprocessor::FindInclude(const std::string& name, const std::string& from, bool angled) const {
  std::vector<std::string> dirs;
  if (!name.empty() && name[0] == '/') dirs.push_back("");
  if (!angled) dirs.push_back(FolderOf(from));
  for (const std::string& d : m_options.includeDirs) dirs.push_back(d);
  for (const std::string& d : dirs) {
    std::string candidate = d.empty() ? name : d + "/" + name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

std::vector<Token> Preprocessor::Tokenize(const std::string& text, const std::string& path, int lineNo) const {
  std::vector<Token> out;
  size_t i = 0;
  auto make = [&](TokenKind kind, std::string t) {
    Token tok;
    tok.kind = kind;
    tok.text = std::move(t);
    tok.file = path;
    tok.line = lineNo;
    return tok;
  };
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isspace(c)) {
      ++i;
      continue;
    }
    if (c == '"' || (c == 'L' && i + 1 < text.size() && text[i + 1] == '"')) {
      if (c == 'L') ++i;
      ++i;
      std::string value;
      bool closed = false;
      while (i < text.size()) {
        char s = text[i];
        if (s == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            value += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        if (s == '\\' && i + 1 < text.size()) {
          char e = text[i + 1];
          i += 2;
          switch (e) {
            case 'n': value += '\n'; break;
            case 't': value += '\t'; break;
            case 'r': value += '\r'; break;
            case 'a': value += '\a'; break;
            case '\\': value += '\\'; break;
            case '"': value += '"'; break;
            case 'x': {
              int v = 0, n = 0;
              while (n < 2 && i < text.size() && HexDigit(text[i]) >= 0) {
                v = v * 16 + HexDigit(text[i++]);
                ++n;
              }
              if (n == 0) Fail(path, lineNo, "bad escape '\\x' in string");
              value += static_cast<char>(v);
              break;
            }
            default:
              if (e >= '0' && e <= '7') {
                int v = e - '0', n = 1;
                while (n < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7') {
                  v = v * 8 + (text[i++] - '0');
                  ++n;
                }
                value += static_cast<char>(v & 0xFF);
              } else {
                value += '\\';
                value += e;
              }
          }
          continue;
        }
        value += s;
        ++i;
      }
      if (!closed) Fail(path, lineNo, "unterminated string");
      out.push_back(make(TokenKind::String, value));
      continue;
    }
    if (std::isalpha(c) || c == '_') {
      size_t j = i;
      while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
      out.push_back(make(TokenKind::Identifier, text.substr(i, j - i)));
      i = j;
      continue;
    }
    if (std::isdigit(c)) {
      size_t j = i;
      while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
      Token tok = make(TokenKind::Number, text.substr(i, j - i));
      if (!ParseNumber(tok.text, &tok.value, &tok.isLong)) Fail(path, lineNo, "bad number '" + tok.text + "'");
      out.push_back(tok);
      i = j;
      continue;
    }
    static const char* kTwo[] = {"&&", "||", "==", "!=", "<=", ">=", "<<", ">>"};
    bool two = false;
    for (const char* t : kTwo) {
      if (text.compare(i, 2, t) == 0) {
        out.push_back(make(TokenKind::Punct, t));
        i += 2;
        two = true;
        break;
      }
    }
    if (two) continue;
    if (std::string(",|+-(){}~!&*/^<>=%").find(static_cast<char>(c)) != std::string::npos) {
      out.push_back(make(TokenKind::Punct, std::string(1, static_cast<char>(c))));
      ++i;
      continue;
    }
    Fail(path, lineNo, std::string("unexpected character '") + static_cast<char>(c) + "'");
  }
  return out;
}

void Preprocessor::Expand(const std::vector<Token>& in, std::vector<Token>* out, int depth) const {
  for (const Token& t : in) {
    if (t.kind == TokenKind::Identifier) {
      auto it = m_macros.find(t.text);
      if (it != m_macros.end()) {
        if (depth >= kMaxExpandDepth) Fail(t.file, t.line, "macro '" + t.text + "' expands into itself");
        std::vector<Token> body = it->second.body;
        for (Token& b : body) {  // the expansion is reported where it is used
          b.file = t.file;
          b.line = t.line;
        }
        Expand(body, out, depth + 1);
        continue;
      }
    }
    out->push_back(t);
  }
}

namespace {

// The C expression of #if over already expanded tokens; unknown names count as 0. The
// arithmetic is 64-bit two's complement that wraps around, so that no script can make it
// overflow (or trap, as INT64_MIN / -1 does).
class ConditionParser {
 public:
  ConditionParser(const std::vector<Token>& tokens, const std::string& path, int line)
      : m_t(tokens), m_path(path), m_line(line) {}
  int64_t Parse() {
    int64_t v = Binary(0);
    if (m_i != m_t.size()) Fail(m_path, m_line, "unexpected '" + m_t[m_i].text + "' in #if");
    return v;
  }

 private:
  bool Is(const char* p) const {
    return m_i < m_t.size() && m_t[m_i].kind == TokenKind::Punct && m_t[m_i].text == p;
  }
  static int Precedence(const std::string& op) {
    static const std::map<std::string, int> kOps = {{"||", 1}, {"&&", 2}, {"|", 3},  {"^", 4},  {"&", 5},
                                                    {"==", 6}, {"!=", 6}, {"<", 7},  {">", 7},  {"<=", 7},
                                                    {">=", 7}, {"<<", 8}, {">>", 8}, {"+", 9},  {"-", 9},
                                                    {"*", 10}, {"/", 10}, {"%", 10}};
    auto it = kOps.find(op);
    return it == kOps.end() ? -1 : it->second;
  }
  int64_t Binary(int minPrec) {
    int64_t left = Unary();
    while (m_i < m_t.size() && m_t[m_i].kind == TokenKind::Punct) {
      std::string op = m_t[m_i].text;
      int prec = Precedence(op);
      if (prec < 0 || prec < minPrec) break;
      ++m_i;
      int64_t right = Binary(prec + 1);
      left = Apply(op, left, right);
    }
    return left;
  }
  int64_t Apply(const std::string& op, int64_t a, int64_t b) {
    if (op == "||") return a || b;
    if (op == "&&") return a && b;
    if (op == "|") return a | b;
    if (op == "^") return a ^ b;
    if (op == "&") return a & b;
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == ">") return a > b;
    if (op == "<=") return a <= b;
    if (op == ">=") return a >= b;
    if (op == "<<") return (b < 0 || b > 62) ? 0 : Wrap(static_cast<uint64_t>(a) << b);
    if (op == ">>") return (b < 0 || b > 62) ? 0 : a >> b;
    if (op == "+") return Wrap(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
    if (op == "-") return Wrap(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
    if (op == "*") return Wrap(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
    if (b == 0) Fail(m_path, m_line, "division by zero in #if");
    if (b == -1) return op == "/" ? Negate(a) : 0;
    return op == "/" ? a / b : a % b;
  }
  static int64_t Wrap(uint64_t v) { return static_cast<int64_t>(v); }
  static int64_t Negate(int64_t v) { return Wrap(0 - static_cast<uint64_t>(v)); }
  int64_t Unary() {
    if (m_i >= m_t.size()) Fail(m_path, m_line, "incomplete #if expression");
    const Token& t = m_t[m_i];
    if (t.kind == TokenKind::Punct) {
      ++m_i;
      if (t.text == "!") return !Unary();
      if (t.text == "~") return ~Unary();
      if (t.text == "-") return Negate(Unary());
      if (t.text == "+") return Unary();
      if (t.text == "(") {
        int64_t v = Binary(0);
        if (!Is(")")) Fail(m_path, m_line, "missing ')' in #if");
        ++m_i;
        return v;
      }
      Fail(m_path, m_line, "unexpected '" + t.text + "' in #if");
    }
    ++m_i;
    if (t.kind == TokenKind::Number) return t.value;
    if (t.kind == TokenKind::Identifier) return 0;
    Fail(m_path, m_line, "a string in #if");
  }
  const std::vector<Token>& m_t;
  size_t m_i = 0;
  std::string m_path;
  int m_line;
};

}  // namespace

bool Preprocessor::EvalCondition(const std::string& text, const std::string& path, int lineNo) const {
  std::vector<Token> raw = Tokenize(text, path, lineNo);
  std::vector<Token> resolved;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i].kind == TokenKind::Identifier && raw[i].text == "defined") {
      size_t k = i + 1;
      bool paren = k < raw.size() && raw[k].kind == TokenKind::Punct && raw[k].text == "(";
      if (paren) ++k;
      if (k >= raw.size() || raw[k].kind != TokenKind::Identifier) Fail(path, lineNo, "defined needs a name");
      Token v = raw[k];
      v.kind = TokenKind::Number;
      v.value = m_macros.count(raw[k].text) ? 1 : 0;
      ++k;
      if (paren) {
        if (k >= raw.size() || raw[k].text != ")") Fail(path, lineNo, "missing ')' after defined");
        ++k;
      }
      resolved.push_back(v);
      i = k - 1;
      continue;
    }
    resolved.push_back(raw[i]);
  }
  std::vector<Token> expanded;
  Expand(resolved, &expanded, 0);
  for (Token& t : expanded) {
    uint32_t v;
    if (t.kind == TokenKind::Identifier && BuiltinConstant(t.text, &v)) {
      t.kind = TokenKind::Number;
      t.value = v;
    }
  }
  if (expanded.empty()) Fail(path, lineNo, "#if needs an expression");
  return ConditionParser(expanded, path, lineNo).Parse() != 0;
}

}  // namespace rc
