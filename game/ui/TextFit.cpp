#include "game/ui/TextFit.h"

#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace game {
namespace {
// Measuring and rounding slack in canvas units: a text exactly as wide as its box fits.
constexpr float SLACK = 0.5f;
} // namespace

bool TextFit::Overflows(engine::Label& label) {
    glm::vec2 box = label.GetRectTransform().Size();
    glm::vec2 needed = label.Layout().Size();
    return needed.x > box.x + SLACK || needed.y > box.y + SLACK;
}

bool TextFit::Fit(engine::Label& label) {
    if (!Overflows(label)) {
        return true;
    }
    if (!label.AutoSize()) {
        float authored = label.FontSize();
        label.SetAutoSize(true, std::min(MIN_SIZE, authored), authored);
    }
    return !Overflows(label);
}

} // namespace game
