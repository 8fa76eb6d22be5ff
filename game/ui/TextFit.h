// Keeping a label's text inside its box in every language: a text that needs more room than its rectangle
// shrinks (auto-size between a floor and its authored size); a wrapping label wraps first and shrinks only
// when its lines do not fit. LocalizedLabel fits its label after localising it; screens that set texts from
// code (a round number, a player name) call Fit after SetText when the text may be long.
#pragma once

namespace engine {
class Label;
}

namespace game {

class TextFit {
public:
    static constexpr float MIN_SIZE = 20.0f;

    // Whether the text, at the size it is drawn, is wider or taller than the label's rectangle.
    static bool Overflows(engine::Label& label);
    // Turns auto-size on (from MIN_SIZE, or the authored size when it is smaller, up to the authored size)
    // when the text overflows. Returns whether it fits now.
    static bool Fit(engine::Label& label);
};

} // namespace game
