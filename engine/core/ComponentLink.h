// A component's place in one of the world's ordered hook lists (see ComponentList). Carried by the component.
#pragma once

#include <cstdint>

namespace engine {

class Component;

enum class HookList { All, Start, Update, LateUpdate, Count };

struct ComponentLink {
    Component* prev = nullptr;
    Component* next = nullptr;
    bool linked = false;
};

// Which every-frame hooks a component has: the world calls only these.
enum FrameHook : uint8_t { FRAME_HOOK_UPDATE = 1, FRAME_HOOK_LATE_UPDATE = 2, FRAME_HOOKS_ALL = 3 };

} // namespace engine
