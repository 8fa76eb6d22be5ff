// Helpers shared by the UI tests: a headless world with a screen of a chosen size, canvases, and the
// on-screen box of an element.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ui_test {

// The screen is process-wide: every test sets its own and puts the phone's shape back afterwards.
class ScreenSize {
public:
    ScreenSize(int width, int height) { engine::Screen::SetSize(width, height); }
    ~ScreenSize() {
        engine::Screen::SetSize(engine::Screen::HEADLESS_WIDTH, engine::Screen::HEADLESS_HEIGHT);
    }
};

// The axis-aligned box an element covers on the screen (pixels, origin bottom-left): min x, min y, max x, max
// y.
inline glm::vec4 ScreenBox(const engine::RectTransform& rect) {
    engine::Rect local = rect.LocalRect();
    glm::mat4 m = rect.LocalToWorld();
    glm::vec2 low(1e9f), high(-1e9f);
    const glm::vec2 corners[4] = {
        local.min, {local.Max().x, local.min.y}, local.Max(), {local.min.x, local.Max().y}};
    for (const auto& c : corners) {
        glm::vec2 p = glm::vec2(m * glm::vec4(c, 0.0f, 1.0f));
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return glm::vec4(low, high);
}

inline glm::vec2 ScreenCenter(const engine::RectTransform& rect) {
    glm::vec4 box = ScreenBox(rect);
    return glm::vec2(box.x + box.z, box.y + box.w) * 0.5f;
}

inline void ExpectBox(const glm::vec4& actual, const glm::vec4& expected, float eps = 0.05f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
    EXPECT_NEAR(actual.w, expected.w, eps);
}

// Writes what the pointer did to it into a shared log, as "<name>:<event>".
class PointerRecorder : public engine::Component,
                        public engine::PointerDownHandler,
                        public engine::PointerUpHandler,
                        public engine::PointerClickHandler {
public:
    PointerRecorder(std::vector<std::string>& log, std::string name) : log(&log), name(std::move(name)) {}
    void OnPointerDown(const engine::PointerEvent&) override { log->push_back(name + ":down"); }
    void OnPointerUp(const engine::PointerEvent&) override { log->push_back(name + ":up"); }
    void OnPointerClick(const engine::PointerEvent&) override { log->push_back(name + ":click"); }

private:
    std::vector<std::string>* log;
    std::string name;
};

} // namespace ui_test
