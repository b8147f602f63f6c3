// The front of welcome-rc: the preprocessor (#include, #define, #if/#ifdef/#ifndef/#elif/
// #else/#endif, comments, line continuations) and the tokens of the script after it, with
// object-like macros replaced.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rc/Rc.h"

namespace rc {

enum class TokenKind { Identifier, Number, String, Punct, End };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;       // identifier, punctuation, the number's spelling, or the string's bytes
  uint32_t value = 0;     // numbers
  bool isLong = false;    // a number with an L suffix
  std::string file;       // where the token was read
  int line = 0;
};

std::string Where(const Token& token);  // "file:line"

// The bytes of the regular file at `path`. False for a missing file, for anything that is no
// regular file (a folder opens like a file but cannot be read) and for a read that fails.
bool ReadWholeFile(const std::string& path, std::string* out);

class Preprocessor {
 public:
  explicit Preprocessor(const Options& options);

  // Reads the script and everything it includes into tokens. Throws Error.
  std::vector<Token> Run(const std::string& text, const std::string& path);
  const std::vector<std::string>& Files() const { return m_files; }
  // The value of a defined name, when it is a plain constant expression.
  bool Lookup(const std::string& name, std::vector<Token>* body) const;

 private:
  struct Macro {
    std::vector<Token> body;
  };
  struct Condition {
    bool taking;      // this branch's lines are read
    bool anyTaken;    // some branch of this #if was taken
    bool parentTaking;
    bool seenElse;
  };

  void ReadFile(const std::string& text, const std::string& path, bool header, int depth);
  void Directive(const std::string& line, const std::string& path, int lineNo, bool header, int depth,
                 std::vector<Condition>* conditions);
  std::vector<Token> Tokenize(const std::string& text, const std::string& path, int lineNo) const;
  void Expand(const std::vector<Token>& in, std::vector<Token>* out, int depth) const;
  bool EvalCondition(const std::string& text, const std::string& path, int lineNo) const;
  std::string FindInclude(const std::string& name, const std::string& from, bool angled) const;

  Options m_options;
  std::map<std::string, Macro> m_macros;
  std::vector<Token> m_tokens;
  std::vector<std::string> m_files;
};

// The names every script knows without an include: window, dialog, control and version
// styles, languages and the like, with their documented values.
bool BuiltinConstant(const std::string& name, uint32_t* value);

}  // namespace rc
