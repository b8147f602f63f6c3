// Translation of SDL's keys and modifiers to the platform's virtual-key codes.
#pragma once

#include <SDL.h>

namespace sdl {

// The virtual-key code of a key, 0 for keys the platform has no code for.
int VirtualKey(SDL_Keycode key, SDL_Scancode scancode);
// kModShift | kModCtrl | kModAlt of SDL's modifier state.
unsigned Modifiers(Uint16 sdlMods);

}  // namespace sdl
