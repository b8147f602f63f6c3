// The peer of the desktop benchmark: a plain SDL software window of the menu's size that
// paints one frame from the CPU (a gradient, through the window surface) and waits for the
// end. Usage: sdl_window WIDTH HEIGHT [no-input-method]
// With no-input-method it asks our SDL build not to open the X input method, as the menu does
// (tools/sdl/x11-input-method-hint.patch); without it the window starts as SDL's default.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  int w = argc > 2 ? std::atoi(argv[1]) : 528, h = argc > 2 ? std::atoi(argv[2]) : 339;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (argc > 3 && std::strcmp(argv[3], "no-input-method") == 0) SDL_SetHint("SDL_VIDEO_X11_INPUT_METHOD", "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("plain SDL window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) return 1;
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) row[x] = SDL_MapRGB(surface->format, x & 0xFF, y & 0xFF, 0x80);
  }
  SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window);
  SDL_Event e;
  while (SDL_WaitEvent(&e)) {
    if (e.type == SDL_QUIT) break;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) SDL_UpdateWindowSurface(window);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
