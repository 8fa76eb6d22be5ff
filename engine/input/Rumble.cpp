/*
 * Finds a rumble-capable controller on demand and keeps it open in `controller` between calls.
 * Both public calls go through `FindController`, which checks the cached device, replaces it after
 * an unplug, and returns null when there is nothing to use. Nothing is polled in between, so a
 * newly plugged controller is noticed at the next request.
 */
#include "engine/input/Rumble.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <algorithm>
#include <string>

namespace engine {
namespace {

SDL_GameController* controller = nullptr;
// Stays set for the rest of the run, so a failed start is tried and warned about once.
bool subsystemFailed = false;

// Out-of-range strengths are clamped before the cast, since a larger value would not fit 16 bits.
// 0.5 becomes 32767.
Uint16 Strength(float value) {
    return static_cast<Uint16>(std::clamp(value, 0.0f, 1.0f) * 65535.0f);
}

SDL_GameController* FindController() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || subsystemFailed) {
        return nullptr; // no window: nothing of SDL's devices is used
    }
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        subsystemFailed = true;
        Log::Warning(std::string("Failed to start game controllers: ") + SDL_GetError() + ".");
        return nullptr;
    }
    if (controller != nullptr && SDL_GameControllerGetAttached(controller) == SDL_TRUE) {
        return controller;
    }
    if (controller != nullptr) {
        // An unplugged controller's handle still has to be closed before the search for another.
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) != SDL_TRUE) {
            continue;
        }
        SDL_GameController* candidate = SDL_GameControllerOpen(i);
        if (candidate != nullptr && SDL_GameControllerHasRumble(candidate) == SDL_TRUE) {
            controller = candidate;
            Log::Info(std::string("Haptics: rumble of '") + SDL_GameControllerName(candidate) + "'.");
            return controller;
        }
        // Opened only to ask about rumble, so it is closed again here.
        if (candidate != nullptr) {
            SDL_GameControllerClose(candidate);
        }
    }
    return nullptr;
}

} // namespace

bool Rumble::Available() {
    return FindController() != nullptr;
}

bool Rumble::Play(float low, float high, int milliseconds) {
    SDL_GameController* device = FindController();
    return device != nullptr && SDL_GameControllerRumble(device, Strength(low), Strength(high),
                                                         static_cast<Uint32>(std::max(0, milliseconds))) == 0;
}

} // namespace engine
