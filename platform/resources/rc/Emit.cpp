// The C++ source that carries the compiled entries into the program, and the make-style
// dependency file for the build.
#include <cstdio>
#include <sstream>

#include "rc/Binary.h"
#include "rc/Pack.h"
#include "rc/Rc.h"

namespace rc {

namespace {

std::string QuotedName(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The bytes as string literals of octal escapes (three digits each, so no escape can run into
// the next character); the literal's own terminating zero is not counted in the size.
void WriteBytes(std::ostringstream& out, const std::vector<uint8_t>& data) {
  constexpr size_t kPerLine = 24;
  char buf[8];
  if (data.empty()) out << "    \"\"";
  for (size_t i = 0; i < data.size(); ++i) {
    if (i % kPerLine == 0) out << (i ? "\"\n    \"" : "    \"");
    std::snprintf(buf, sizeof buf, "\\%03o", data[i]);
    out << buf;
  }
  if (!data.empty()) out << "\"";
}

std::string EscapeDepPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

}  // namespace

// Large entries go into the program packed (rc/Pack.h) when that saves a quarter of them: the
// loader decodes such an entry once, at its first use, into exactly these bytes.
std::string EmitSource(const Output& output, const std::string& scriptName) {
  std::ostringstream out;
  out << "// Made by welcome-rc from " << scriptName << "; do not edit.\n";
  out << "#include \"resources/Resources.h\"\n\n";
  out << "namespace {\n\n";
  std::vector<size_t> packedSizes(output.entries.size(), 0);
  for (size_t i = 0; i < output.entries.size(); ++i) {
    const CompiledEntry& e = output.entries[i];
    std::vector<uint8_t> packed;
    if (e.data.size() >= kPackFrom) packed = Pack(e.data);
    const bool usePacked = WorthPacking(e.data.size(), packed.size());
    out << "// " << e.origin << (usePacked ? ", packed" : "") << "\n";
    out << "alignas(8) const char kData" << i << "[] =\n";
    WriteBytes(out, usePacked ? packed : e.data);
    out << ";\n\n";
    if (usePacked) packedSizes[i] = packed.size();
  }
  out << "const resources::Entry kEntries[] = {\n";
  for (size_t i = 0; i < output.entries.size(); ++i) {
    const CompiledEntry& e = output.entries[i];
    out << "    {" << e.typeId << ", " << (e.typeName.empty() ? std::string("nullptr") : QuotedName(e.typeName)) << ", "
        << e.nameId << ", " << (e.nameString.empty() ? std::string("nullptr") : QuotedName(e.nameString)) << ", 0x"
        << std::hex << e.language << std::dec << ", reinterpret_cast<const BYTE*>(kData" << i << "), "
        << e.data.size() << "u, " << packedSizes[i] << "u},\n";
  }
  if (output.entries.empty()) out << "    {0, nullptr, 0, nullptr, 0, nullptr, 0u, 0u},\n";
  out << "};\n\n";
  out << "[[maybe_unused]] const bool kRegistered = resources::Register(kEntries, " << output.entries.size()
      << ");\n\n";
  out << "}  // namespace\n";
  return out.str();
}

namespace {

// One entry of a resource file: DataSize, HeaderSize, TYPE, NAME (ordinal or string), the
// header aligned to four bytes, DataVersion, MemoryFlags, LanguageId, Version and
// Characteristics; then the data, aligned to four bytes.
void WriteResEntry(ByteWriter* w, uint16_t typeId, const std::string& typeName, uint16_t nameId,
                   const std::string& nameString, uint16_t memoryFlags, uint16_t language,
                   const std::vector<uint8_t>& data) {
  ByteWriter header;
  auto nameOrOrdinal = [&](uint16_t id, const std::string& text) {
    if (text.empty()) {
      header.U16(0xFFFF);
      header.U16(id);
    } else {
      header.WideString(text);
    }
  };
  nameOrOrdinal(typeId, typeName);
  nameOrOrdinal(nameId, nameString);
  header.Align4();
  header.U32(0);  // DataVersion
  header.U16(memoryFlags);
  header.U16(language);
  header.U32(0);  // Version
  header.U32(0);  // Characteristics
  w->U32(static_cast<uint32_t>(data.size()));
  w->U32(static_cast<uint32_t>(header.Size() + 8));
  w->Bytes(header.Data());
  w->Bytes(data);
  w->Align4();
}

constexpr uint16_t kMoveable = 0x0010, kPure = 0x0020, kDiscardable = 0x1000;

}  // namespace

std::vector<uint8_t> EmitResFile(const Output& output) {
  ByteWriter w;
  WriteResEntry(&w, 0, std::string(), 0, std::string(), 0, 0, {});
  for (const CompiledEntry& e : output.entries) {
    WriteResEntry(&w, e.typeId, e.typeName, e.nameId, e.nameString, kMoveable | kPure | kDiscardable, e.language,
                  e.data);
  }
  return w.Take();
}

std::string EmitDepfile(const Output& output, const std::string& target) {
  std::string out = EscapeDepPath(target) + ":";
  for (const std::string& d : output.dependencies) out += " \\\n  " + EscapeDepPath(d);
  return out + "\n";
}

}  // namespace rc
