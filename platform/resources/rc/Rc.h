// welcome-rc: the resource compiler. It reads a resource script (with the headers it
// includes and the image files it names) and produces the resources in their binary
// formats, which EmitSource turns into a C++ source registering them with the loader.
// This is a host library: it uses Win32.h only for constant values.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

// A failure of the script or of a file it names. The message names the file, the line and,
// where there is one, the entry ("menu.rc:12: error: ...").
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// One compiled resource: an ordinal type or name (its string empty) or a string one
// (upper case, its ordinal 0).
struct CompiledEntry {
  uint16_t typeId = 0;
  std::string typeName;
  uint16_t nameId = 0;
  std::string nameString;
  uint16_t language = 0;
  std::vector<uint8_t> data;
  std::string origin;  // "file:line" of the statement, for messages
};

struct Output {
  std::vector<CompiledEntry> entries;
  std::vector<std::string> dependencies;  // every file read: the script, headers, assets
};

struct Options {
  std::vector<std::string> includeDirs;  // searched after the including file's folder
};

// Compiles the script at `path`. Throws Error.
Output CompileFile(const std::string& path, const Options& options = {});
// Compiles script text as if read from `path` (files it names are read relative to the
// folder of `path`). Throws Error.
Output CompileText(const std::string& text, const std::string& path, const Options& options = {});

// The C++ source that registers the entries at static initialisation.
std::string EmitSource(const Output& output, const std::string& scriptName);
// The entries as a standard resource file (.res, the 32-bit format that Windows linkers and
// resource tools read): an empty first entry, then each entry's header and its data, both
// aligned to four bytes.
std::vector<uint8_t> EmitResFile(const Output& output);
// A make-style dependency file: "target: dep dep ...".
std::string EmitDepfile(const Output& output, const std::string& target);

}  // namespace rc
