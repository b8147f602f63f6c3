// The pictures themselves. Each icon function draws on a canvas `s` times the icon's size
// (coordinates below are in icon pixels, multiplied by s).
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

namespace assets {

void DrawBackground(Canvas* c);  // 640 x 430, white with a pale film reel on the right

void DrawReelIcon16(Canvas* c, float s);
void DrawReelIcon32(Canvas* c, float s);
void DrawDialogIcon32(Canvas* c, float s);
void DrawReelIconLarge(Canvas* c, float s);
void DrawReelIconSmall256(Canvas* c, float s);
void DrawMediaDisc(Canvas* c, float s);
void DrawMoviePlayer(Canvas* c, float s);
void DrawTutorial(Canvas* c, float s);
void DrawProductBox(Canvas* c, float s);
void DrawMoviesFolder(Canvas* c, float s);
void DrawBanner(Canvas* c, float s);

constexpr int kHandHotX = 5;
constexpr int kHandHotY = 1;
std::vector<std::string> HandCursorArt();

}  // namespace assets
