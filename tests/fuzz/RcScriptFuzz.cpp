// Fuzz target: the resource compiler's input. The bytes are a resource script, compiled in
// memory as if it lay in the folder rc_files/ (whose small headers and image files it may
// name), then written out as a source and a dependency file. Inputs that start like an image
// file (a .bmp, .ico or .cur header) go to the readers of those files instead, which see
// every file a script names.
//
// The compiler may refuse an input only with rc::Error; any other exception, a crash or a
// bad read is a fault. What it compiles must be readable by the run-time loaders: dialogs by
// the template reader, bitmaps and icon images by the DIB decoder, version records by
// VerQueryValueA.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "Win32.h"
#include "rc/Binary.h"
#include "rc/Rc.h"
#include "resources/Internal.h"
#include "user/dialog/Template.h"

#ifndef WELCOME_FUZZ_RC_FILES
#error "WELCOME_FUZZ_RC_FILES names the folder of the files scripts may use"
#endif

namespace {

constexpr uint16_t kRtCursor = 1, kRtBitmap = 2, kRtIcon = 3, kRtDialog = 5, kRtVersion = 16;

void CheckEntry(const rc::CompiledEntry& e) {
  const BYTE* data = e.data.data();
  const size_t size = e.data.size();
  if (!e.typeName.empty()) return;
  switch (e.typeId) {
    case kRtDialog: {
      dialog::DialogTemplate t;
      FUZZ_CHECK(dialog::ParseTemplate(data, size, t));
      break;
    }
    case kRtBitmap: {
      resources::Picture pic;
      FUZZ_CHECK(resources::DecodeBitmap(data, size, &pic));
      break;
    }
    case kRtIcon: {
      resources::Picture pic;
      FUZZ_CHECK(resources::DecodeIconImage(data, size, &pic));
      break;
    }
    case kRtCursor: {
      resources::Picture pic;
      FUZZ_CHECK(size >= 4 && resources::DecodeIconImage(data + 4, size - 4, &pic));
      break;
    }
    case kRtVersion: {
      // Not registered: the record's own length bounds the reading, so it must be right.
      FUZZ_CHECK(size >= 6 && static_cast<size_t>(data[0] | (data[1] << 8)) <= size);
      void* fixed = nullptr;
      UINT len = 0;
      FUZZ_CHECK(VerQueryValueA(data, "\\", &fixed, &len));
      FUZZ_CHECK(len == 52 && static_cast<const BYTE*>(fixed) + len <= data + size);
      break;
    }
    default:
      break;
  }
}

bool StartsWith(const uint8_t* data, size_t size, const char* prefix, size_t n) {
  return size >= n && std::memcmp(data, prefix, n) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = WELCOME_FUZZ_RC_FILES;
  try {
    if (StartsWith(data, size, "BM", 2)) {
      std::vector<uint8_t> dib = rc::ReadBitmapFile(std::vector<uint8_t>(data, data + size), "fuzz.bmp");
      resources::Picture pic;
      FUZZ_CHECK(resources::DecodeBitmap(dib.data(), dib.size(), &pic));
      return 0;
    }
    const bool icon = StartsWith(data, size, "\0\0\1\0", 4), cursor = StartsWith(data, size, "\0\0\2\0", 4);
    if (icon || cursor) {
      for (const rc::IconFileImage& image :
           rc::ReadIconFile(std::vector<uint8_t>(data, data + size), cursor, "fuzz.ico")) {
        resources::Picture pic;
        FUZZ_CHECK(resources::DecodeIconImage(image.dib.data(), image.dib.size(), &pic));
        FUZZ_CHECK(pic.width == image.width && pic.height == image.height);
      }
      return 0;
    }
    rc::Options options;
    options.includeDirs.push_back(folder);
    rc::Output out = rc::CompileText(std::string(reinterpret_cast<const char*>(data), size), folder + "/fuzz.rc",
                                     options);
    const std::string source = rc::EmitSource(out, "fuzz.rc");
    FUZZ_CHECK(out.entries.empty() || !source.empty());
    rc::EmitDepfile(out, "fuzz_rc.cpp");
    for (const rc::CompiledEntry& e : out.entries) CheckEntry(e);
  } catch (const rc::Error&) {
    // A refused script or file: the compiler's answer to bad input.
  }
  return 0;
}
