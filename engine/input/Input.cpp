#include "engine/input/Input.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <array>

namespace engine {
namespace {

constexpr unsigned long long NEVER = ~0ull;

struct ButtonState {
    bool held = false;
    unsigned long long downFrame = NEVER;
    unsigned long long upFrame = NEVER;
};

struct State {
    ButtonState pointer;
    glm::vec2 position{0.0f};
    glm::vec2 downPosition{0.0f};
    std::array<ButtonState, static_cast<size_t>(Key::Count)> keys{};
    std::string text;
    unsigned long long textFrame = NEVER;
    bool textInputActive = false;
};

State& S() {
    static State state;
    return state;
}

// The frame now running (queries) and the frame that events fed now belong to (the next one, unless a frame
// is running: events are fed between frames, so "now" during a frame is its own number).
unsigned long long CurrentFrame() {
    return World::HasCurrent() ? Time::FrameCount() : 0;
}
unsigned long long FeedFrame() {
    return CurrentFrame() + 1;
}

ButtonState* KeyState(Key key) {
    auto index = static_cast<size_t>(key);
    return index < S().keys.size() ? &S().keys[index] : nullptr;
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
    return S().pointer.downFrame == CurrentFrame();
}
bool Input::GetPointerUp() {
    return S().pointer.upFrame == CurrentFrame();
}
bool Input::GetPointer() {
    return S().pointer.held || GetPointerDown();
}
glm::vec2 Input::PointerPosition() {
    return S().position;
}
glm::vec2 Input::PointerDownPosition() {
    return S().downPosition;
}

bool Input::GetKeyDown(Key key) {
    ButtonState* state = KeyState(key);
    return state != nullptr && state->downFrame == CurrentFrame();
}

bool Input::GetKeyUp(Key key) {
    ButtonState* state = KeyState(key);
    return state != nullptr && state->upFrame == CurrentFrame();
}

bool Input::GetKey(Key key) {
    ButtonState* state = KeyState(key);
    return state != nullptr && (state->held || state->downFrame == CurrentFrame());
}

bool Input::BackPressed() {
    return GetKeyDown(Key::Escape) || GetKeyDown(Key::Back);
}

const std::string& Input::TextThisFrame() {
    static const std::string none;
    return S().textFrame == CurrentFrame() ? S().text : none;
}

void Input::SetTextInputActive(bool active) {
    S().textInputActive = active;
}
bool Input::TextInputActive() {
    return S().textInputActive;
}

void Input::PointerPressed(glm::vec2 position) {
    S().position = position;
    S().downPosition = position;
    Press(S().pointer);
}

void Input::PointerMoved(glm::vec2 position) {
    S().position = position;
}

void Input::PointerReleased(glm::vec2 position) {
    S().position = position;
    Release(S().pointer);
}

void Input::KeyPressed(Key key) {
    if (ButtonState* state = KeyState(key)) {
        Press(*state);
    }
}

void Input::KeyReleased(Key key) {
    if (ButtonState* state = KeyState(key)) {
        Release(*state);
    }
}

void Input::TextEntered(std::string_view utf8) {
    State& s = S();
    if (s.textFrame != FeedFrame()) {
        s.text.clear();
        s.textFrame = FeedFrame();
    }
    s.text.append(utf8);
}

void Input::Reset() {
    bool textActive = S().textInputActive;
    S() = State();
    S().textInputActive = textActive;
}

} // namespace engine
