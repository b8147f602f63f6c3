#include "display/headless/Png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace headless {

namespace {

struct File {
  FILE* f = nullptr;
  ~File() {
    if (f) std::fclose(f);
  }
};

// libpng reports errors by longjmp; nothing with a destructor may live between setjmp and
// the calls that can jump, so the rows are prepared by the caller.
bool WriteRows(FILE* f, const std::vector<png_bytep>& rows, int w, int h) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const uint32_t* pixels, int w, int h, int stride) {
  // A PNG cannot be empty: nothing is written for a window without pixels.
  if (w <= 0 || h <= 0 || !pixels || stride < w) return false;
  std::vector<png_byte> rgb(static_cast<size_t>(w) * h * 3);
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = pixels + static_cast<size_t>(y) * stride;
    png_bytep dst = rgb.data() + static_cast<size_t>(y) * w * 3;
    rows[y] = dst;
    for (int x = 0; x < w; ++x) {
      dst[3 * x] = static_cast<png_byte>(src[x] >> 16);
      dst[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
      dst[3 * x + 2] = static_cast<png_byte>(src[x]);
    }
  }
  File file;
  file.f = std::fopen(path.c_str(), "wb");
  if (!file.f) return false;
  if (!WriteRows(file.f, rows, w, h)) return false;
  bool ok = std::fflush(file.f) == 0 && !std::ferror(file.f);
  ok = (std::fclose(file.f) == 0) && ok;
  file.f = nullptr;
  return ok;
}

}  // namespace headless
