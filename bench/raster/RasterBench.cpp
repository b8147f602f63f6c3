// The raster of gdi/ against pixman on the same sizes, single-threaded: the stretched
// background picture (640x430, 24 bits, onto a window-sized 32-bit surface), the icon
// button's 68x68 snapshot copy, a whole-surface fill and one line of text.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <pixman.h>

#include <cstring>
#include <random>
#include <vector>

#include "Win32.h"
#include "gdi/Gdi.h"

namespace {

constexpr int kSrcW = 640, kSrcH = 430;    // the menu's picture
constexpr int kDstW = 1024, kDstH = 700;   // a window-sized surface
constexpr int kButton = 68;                // the largest icon button
constexpr const char* kLine = "Install the tutorial files and the sample movies";

struct Surface {
  std::vector<uint32_t> px;
  display::Surface s;
  HDC dc = nullptr;
  Surface(int w, int h) : px(static_cast<size_t>(w) * h, 0x00FFFFFF) {
    s.pixels = px.data();
    s.width = w;
    s.height = h;
    s.stride = w;
    dc = gdi::CreateSurfaceDC(&s, 0, 0, nullptr, 0);
  }
  ~Surface() { DeleteDC(dc); }
};

struct Picture24 {
  BITMAPINFO info{};
  std::vector<uint8_t> bits;
  int stride = ((kSrcW * 3 + 3) & ~3);
  Picture24() : bits(static_cast<size_t>(((kSrcW * 3 + 3) & ~3)) * kSrcH) {
    std::mt19937 rng(7);
    for (auto& b : bits) b = static_cast<uint8_t>(rng());
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kSrcW;
    info.bmiHeader.biHeight = kSrcH;  // bottom-up, as the image library keeps it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
  }
};

void BM_Gdi_StretchDIBits24(benchmark::State& state) {
  Picture24 pic;
  Surface dst(kDstW, kDstH);
  SetStretchBltMode(dst.dc, COLORONCOLOR);
  for (auto _ : state) {
    StretchDIBits(dst.dc, 0, 0, kDstW, kDstH, 0, 0, kSrcW, kSrcH, pic.bits.data(), &pic.info, DIB_RGB_COLORS,
                  SRCCOPY);
    benchmark::DoNotOptimize(dst.px.data());
  }
  state.SetItemsProcessed(state.iterations() * kDstW * kDstH);
}
BENCHMARK(BM_Gdi_StretchDIBits24);

void PixmanStretch(benchmark::State& state, pixman_format_code_t format, int bpp) {
  Picture24 pic;
  std::vector<uint32_t> src32;
  void* srcBits = pic.bits.data();
  int srcStride = pic.stride;
  if (bpp == 32) {
    src32.assign(static_cast<size_t>(kSrcW) * kSrcH, 0x00808080);
    srcBits = src32.data();
    srcStride = kSrcW * 4;
  }
  std::vector<uint32_t> dstPx(static_cast<size_t>(kDstW) * kDstH);
  pixman_image_t* src = pixman_image_create_bits(format, kSrcW, kSrcH, static_cast<uint32_t*>(srcBits), srcStride);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kDstW, kDstH, dstPx.data(), kDstW * 4);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(static_cast<double>(kSrcW) / kDstW),
                              pixman_double_to_fixed(static_cast<double>(kSrcH) / kDstH));
  pixman_image_set_transform(src, &t);
  pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kDstW, kDstH);
    benchmark::DoNotOptimize(dstPx.data());
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  state.SetItemsProcessed(state.iterations() * kDstW * kDstH);
}
void BM_Pixman_Nearest_r8g8b8(benchmark::State& state) { PixmanStretch(state, PIXMAN_r8g8b8, 24); }
void BM_Pixman_Nearest_x8r8g8b8(benchmark::State& state) { PixmanStretch(state, PIXMAN_x8r8g8b8, 32); }
BENCHMARK(BM_Pixman_Nearest_r8g8b8);
BENCHMARK(BM_Pixman_Nearest_x8r8g8b8);

void BM_Gdi_BitBlt68(benchmark::State& state) {
  Surface dst(kDstW, kDstH);
  HDC mem = CreateCompatibleDC(dst.dc);
  HBITMAP bmp = CreateCompatibleBitmap(dst.dc, kButton, kButton);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, kButton, kButton, dst.dc, 100, 100, SRCCOPY);
  for (auto _ : state) {
    BitBlt(dst.dc, 300, 200, kButton, kButton, mem, 0, 0, SRCCOPY);
    benchmark::DoNotOptimize(dst.px.data());
  }
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  state.SetItemsProcessed(state.iterations() * kButton * kButton);
}
BENCHMARK(BM_Gdi_BitBlt68);

void BM_Pixman_Blit68(benchmark::State& state) {
  std::vector<uint32_t> srcPx(kButton * kButton, 0x00123456), dstPx(static_cast<size_t>(kDstW) * kDstH);
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_x8r8g8b8, kButton, kButton, srcPx.data(), kButton * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kDstW, kDstH, dstPx.data(), kDstW * 4);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 300, 200, kButton, kButton);
    benchmark::DoNotOptimize(dstPx.data());
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  state.SetItemsProcessed(state.iterations() * kButton * kButton);
}
BENCHMARK(BM_Pixman_Blit68);

void BM_Gdi_FillRectSurface(benchmark::State& state) {
  Surface dst(kDstW, kDstH);
  HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
  RECT r{0, 0, kDstW, kDstH};
  for (auto _ : state) {
    FillRect(dst.dc, &r, brush);
    benchmark::DoNotOptimize(dst.px.data());
  }
  DeleteObject(brush);
  state.SetItemsProcessed(state.iterations() * kDstW * kDstH);
}
BENCHMARK(BM_Gdi_FillRectSurface);

void BM_Pixman_FillSurface(benchmark::State& state) {
  std::vector<uint32_t> dstPx(static_cast<size_t>(kDstW) * kDstH);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kDstW, kDstH, dstPx.data(), kDstW * 4);
  pixman_color_t grey{0xC0C0, 0xC0C0, 0xC0C0, 0xFFFF};
  pixman_rectangle16_t rect{0, 0, kDstW, kDstH};
  for (auto _ : state) {
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst, &grey, 1, &rect);
    benchmark::DoNotOptimize(dstPx.data());
  }
  pixman_image_unref(dst);
  state.SetItemsProcessed(state.iterations() * kDstW * kDstH);
}
BENCHMARK(BM_Pixman_FillSurface);

void BM_Gdi_DrawTextLine(benchmark::State& state) {
  Surface dst(kDstW, 64);
  LOGFONTA lf{};
  lf.lfHeight = -13;
  std::strcpy(lf.lfFaceName, "Tahoma");
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ old = SelectObject(dst.dc, font);
  SetBkMode(dst.dc, TRANSPARENT);
  RECT r{4, 4, kDstW, 60};
  DrawTextA(dst.dc, kLine, -1, &r, DT_SINGLELINE);  // glyphs cached
  for (auto _ : state) {
    DrawTextA(dst.dc, kLine, -1, &r, DT_SINGLELINE);
    benchmark::DoNotOptimize(dst.px.data());
  }
  SelectObject(dst.dc, old);
  DeleteObject(font);
}
BENCHMARK(BM_Gdi_DrawTextLine);

// pixman's glyph compositing with the same glyphs rendered once by FreeType.
void BM_Pixman_CompositeGlyphsLine(benchmark::State& state) {
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) != 0 ||
      FT_New_Face(lib, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face) != 0) {
    state.SkipWithError("no font");
    return;
  }
  FT_Set_Pixel_Sizes(face, 0, 13);
  pixman_glyph_cache_t* cache = pixman_glyph_cache_create();
  std::vector<pixman_glyph_t> glyphs;
  std::vector<pixman_image_t*> images;
  int pen = 4;
  pixman_glyph_cache_freeze(cache);
  for (const char* p = kLine; *p; ++p) {
    FT_Load_Char(face, static_cast<unsigned char>(*p), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT);
    FT_GlyphSlot g = face->glyph;
    void* key = reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<unsigned char>(*p)));
    const void* g_ptr = pixman_glyph_cache_lookup(cache, key, nullptr);
    if (g_ptr == nullptr && g->bitmap.width > 0) {
      int w = static_cast<int>(g->bitmap.width), h = static_cast<int>(g->bitmap.rows);
      int stride = (w + 3) & ~3;
      pixman_image_t* img = pixman_image_create_bits(PIXMAN_a8, w, h, nullptr, stride);
      uint8_t* bits = reinterpret_cast<uint8_t*>(pixman_image_get_data(img));
      for (int y = 0; y < h; ++y) std::memcpy(bits + y * stride, g->bitmap.buffer + y * g->bitmap.pitch, static_cast<size_t>(w));
      g_ptr = pixman_glyph_cache_insert(cache, key, nullptr, -g->bitmap_left, g->bitmap_top, img);
      images.push_back(img);
    }
    if (g_ptr != nullptr) glyphs.push_back(pixman_glyph_t{pen, 4 + 12, g_ptr});
    pen += static_cast<int>(g->advance.x >> 6);
  }
  pixman_glyph_cache_thaw(cache);
  std::vector<uint32_t> dstPx(static_cast<size_t>(kDstW) * 64, 0x00FFFFFF);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kDstW, 64, dstPx.data(), kDstW * 4);
  pixman_color_t black{0, 0, 0, 0xFFFF};
  pixman_image_t* solid = pixman_image_create_solid_fill(&black);
  for (auto _ : state) {
    pixman_composite_glyphs(PIXMAN_OP_OVER, solid, dst, PIXMAN_a8, 0, 0, 0, 0, 0, 0, kDstW, 64, cache,
                            static_cast<int>(glyphs.size()), glyphs.data());
    benchmark::DoNotOptimize(dstPx.data());
  }
  pixman_image_unref(solid);
  pixman_image_unref(dst);
  pixman_glyph_cache_destroy(cache);
  for (pixman_image_t* img : images) pixman_image_unref(img);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}
BENCHMARK(BM_Pixman_CompositeGlyphsLine);

}  // namespace

BENCHMARK_MAIN();
