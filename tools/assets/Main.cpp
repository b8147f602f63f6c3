// welcome-assets OUTDIR [PREVIEWDIR]
// Draws the welcome menu's background picture, icons and hand cursor and writes them as
// .bmp, .ico and .cur files into OUTDIR (app/res/ of the source tree); with PREVIEWDIR it
// also writes enlarged PNG previews there.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Art.h"
#include "Canvas.h"
#include "Writers.h"

using namespace assets;

namespace {

// The matte that semi-transparent pixels are flattened over when images are quantised or written.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kSuper = 4;  // icons are drawn four times larger and reduced

// One .ico file; its images become directory entries in this order.
struct Job {
  std::string file;
  std::vector<Indexed> images;
};

// Draws at kSuper times the size, averages 4x4 blocks back down, then quantises. For example, a
// 16x16 icon is drawn on 64x64. With bits 4 it uses the fixed 16-colour table, otherwise an 8-bit
// median-cut palette. Pixels with alpha under threshold become mask-transparent.
Indexed Icon(int w, int h, int bits, void (*draw)(Canvas*, float), float threshold = 0.5f) {
  Canvas big(w * kSuper, h * kSuper);
  draw(&big, static_cast<float>(kSuper));
  Canvas small = big.Reduced(kSuper);
  return bits == 4 ? ToStandard16(small, kWhite, threshold) : To256(small, kWhite, threshold);
}

}  // namespace

// Exits with 2 on bad usage, 1 if any write failed and 0 otherwise. ok collects results with &=,
// so later files are still attempted after a failure.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: welcome-assets OUTDIR [PREVIEWDIR]\n");
    return 2;
  }
  std::string out = argv[1];
  std::string preview = argc > 2 ? argv[2] : "";
  bool ok = true;

  Canvas background(640, 430);
  DrawBackground(&background);
  // 2800 is the pixels-per-metre resolution stored in the BMP header.
  ok &= WriteBmp24(out + "/background.bmp", background, kWhite, 2800);
  if (!preview.empty()) ok &= WritePreview(preview + "/background.png", background, 1, kWhite);

  // The banner uses a lower threshold of 0.45, so fainter edge pixels stay opaque than with the
  // default 0.5.
  std::vector<Job> jobs = {
      {"app_small.ico", {Icon(16, 16, 4, DrawReelIcon16), Icon(32, 32, 4, DrawReelIcon32)}},
      {"dialog.ico", {Icon(32, 32, 4, DrawDialogIcon32)}},
      {"app_large.ico", {Icon(64, 64, 8, DrawReelIconLarge)}},
      {"media_runtime.ico", {Icon(40, 40, 8, DrawMediaDisc)}},
      {"movie_player.ico", {Icon(40, 40, 8, DrawMoviePlayer)}},
      {"tutorial.ico", {Icon(40, 40, 8, DrawTutorial)}},
      {"product.ico", {Icon(64, 64, 8, DrawProductBox)}},
      {"movies_folder.ico", {Icon(40, 40, 8, DrawMoviesFolder)}},
      {"banner.ico", {Icon(184, 32, 8, DrawBanner, 0.45f)}},
      {"small_256.ico", {Icon(16, 16, 8, DrawReelIconSmall256)}},
  };
  for (const Job& job : jobs) {
    ok &= WriteIco(out + "/" + job.file, job.images);
    if (preview.empty()) continue;
    for (const Indexed& img : job.images) {
      // Drops the four-character ".ico" and appends the width, so the 32-pixel image of
      // app_small.ico previews as app_small_32.png.
      std::string name = job.file.substr(0, job.file.size() - 4) + "_" + std::to_string(img.width) + ".png";
      // Wider than 100 zooms ×4 (banner 184→736), 40 or more ×8 (64→512), smaller ×12 (16→192,
      // 32→384).
      int zoom = img.width > 100 ? 4 : img.width >= 40 ? 8 : 12;
      ok &= WritePreview(preview + "/" + name, img, zoom);
    }
  }

  // The hand is built from character art, not drawn, and written with its hotspot.
  Indexed hand = FromArt(HandCursorArt());
  ok &= WriteCur(out + "/hand.cur", hand, kHandHotX, kHandHotY);
  if (!preview.empty()) ok &= WritePreview(preview + "/hand.png", hand, 12);

  if (!ok) {
    std::fprintf(stderr, "welcome-assets: could not write every file\n");
    return 1;
  }
  return 0;
}
