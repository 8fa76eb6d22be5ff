#include "engine/input/Input.h"

#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"

namespace engine {
namespace {

using ButtonState = InputState::Button;

// Read without a world: nothing is held, nothing was typed.
const InputState& Read() {
    static const InputState none;
    return World::HasCurrent() ? World::Current().Service<InputState>() : none;
}

// Fed without a world (a platform made before its app's world): the event has no frame to belong to.
InputState* Feed() {
    ENGINE_GUARD_RETURN(World::HasCurrent(), nullptr, "Input was fed with no world.");
    World::Current().NoteInput(); // any touch, key or text wakes ambient motion that came to rest
    return &World::Current().Service<InputState>();
}

// The frame now running (queries) and the frame that events fed now belong to (the next one, unless a frame
// is running: events are fed between frames, so "now" during a frame is its own number).
unsigned long long CurrentFrame() {
    return World::HasCurrent() ? Time::FrameCount() : 0;
}
unsigned long long FeedFrame() {
    return CurrentFrame() + 1;
}

const ButtonState* KeyState(const InputState& s, Key key) {
    auto index = static_cast<size_t>(key);
    return index < s.keys.size() ? &s.keys[index] : nullptr;
}

void Press(ButtonState& button) {
    if (!button.held) {
        button.held = true;
        button.downFrame = FeedFrame();
    }
}

void Release(ButtonState& button) {
    if (button.held) {
        button.held = false;
        button.upFrame = FeedFrame();
    }
}

} // namespace

bool Input::GetPointerDown() {
    return Read().pointer.downFrame == CurrentFrame();
}
bool Input::GetPointerUp() {
    return Read().pointer.upFrame == CurrentFrame();
}
bool Input::GetPointer() {
    return Read().pointer.held || GetPointerDown();
}
glm::vec2 Input::PointerPosition() {
    return Read().position;
}
glm::vec2 Input::PointerDownPosition() {
    return Read().downPosition;
}

bool Input::GetKeyDown(Key key) {
    const ButtonState* state = KeyState(Read(), key);
    return state != nullptr && state->downFrame == CurrentFrame();
}

bool Input::GetKeyUp(Key key) {
    const ButtonState* state = KeyState(Read(), key);
    return state != nullptr && state->upFrame == CurrentFrame();
}

bool Input::GetKey(Key key) {
    const ButtonState* state = KeyState(Read(), key);
    return state != nullptr && (state->held || state->downFrame == CurrentFrame());
}

bool Input::BackPressed() {
    return GetKeyDown(Key::Escape) || GetKeyDown(Key::Back);
}

const std::string& Input::TextThisFrame() {
    static const std::string none;
    const InputState& s = Read();
    return s.textFrame == CurrentFrame() ? s.text : none;
}

void Input::SetTextInputActive(bool active) {
    if (InputState* s = Feed()) {
        s->textInputActive = active;
    }
}
bool Input::TextInputActive() {
    return Read().textInputActive;
}

void Input::PointerPressed(glm::vec2 position) {
    if (InputState* s = Feed()) {
        s->position = position;
        s->downPosition = position;
        Press(s->pointer);
    }
}

void Input::PointerMoved(glm::vec2 position) {
    if (InputState* s = Feed()) {
        s->position = position;
    }
}

void Input::PointerReleased(glm::vec2 position) {
    if (InputState* s = Feed()) {
        s->position = position;
        Release(s->pointer);
    }
}

void Input::KeyPressed(Key key) {
    if (InputState* s = Feed(); s != nullptr && static_cast<size_t>(key) < s->keys.size()) {
        Press(s->keys[static_cast<size_t>(key)]);
    }
}

void Input::KeyReleased(Key key) {
    if (InputState* s = Feed(); s != nullptr && static_cast<size_t>(key) < s->keys.size()) {
        Release(s->keys[static_cast<size_t>(key)]);
    }
}

void Input::TextEntered(std::string_view utf8) {
    InputState* s = Feed();
    if (s == nullptr) {
        return;
    }
    if (s->textFrame != FeedFrame()) {
        s->text.clear();
        s->textFrame = FeedFrame();
    }
    s->text.append(utf8);
}

void Input::Reset() {
    if (World::HasCurrent()) { // with no world there is nothing to forget
        World::Current().Service<InputState>().Clear();
    }
}

} // namespace engine
