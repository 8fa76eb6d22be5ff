// Where the characters and inline sprites of a label go: measured with the font's advances (and kerning),
// broken into lines at spaces when wrapping (a word longer than the line is broken between letters), aligned
// in the label's rectangle, and, for auto-size, the largest font size between two limits that fits.
// Coordinates are the label's local space (y up); each item's pen is its origin on the baseline.
#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

class Font;
class Sprite;

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    float fontSize = 36.0f;
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    bool wrap = true;
    float lineSpacing = 1.0f;      // multiple of the font's line height
    float characterSpacing = 0.0f; // em added after every character
};

using SpriteList = std::vector<std::shared_ptr<Sprite>>;

class TextLayout {
public:
    // Extra advance of bold text drawn by thickening (fonts without a bold face), in em.
    static constexpr float SYNTHETIC_BOLD_ADVANCE = 0.04f;
    // An inline sprite is this many ems high, centred this high above the baseline.
    static constexpr float SPRITE_HEIGHT = 1.1f;
    static constexpr float SPRITE_CENTER = 0.36f;

    struct Placed {
        glm::vec2 pen{0.0f};
        float advance = 0.0f;
        int line = 0;
        bool drawn = false; // false for line breaks and the spaces a wrap swallowed
    };
    struct Line {
        size_t begin = 0;
        size_t end = 0; // one past the last item of the line
        float width = 0.0f;
        float x = 0.0f;
        float baseline = 0.0f;
    };

    static TextLayout Build(const std::vector<TextItem>& items, Font& font, const SpriteList* sprites,
                            const TextStyle& style, const Rect& rect);
    // The size of the text block at this style, wrapped at `maxWidth` when the style wraps (<= 0: no limit).
    static glm::vec2 Measure(const std::vector<TextItem>& items, Font& font, const SpriteList* sprites,
                             const TextStyle& style, float maxWidth);
    // The largest size in [minSize, maxSize] at which the text fits the rectangle (minSize when none does).
    static float FitFontSize(const std::vector<TextItem>& items, Font& font, const SpriteList* sprites,
                             TextStyle style, const Rect& rect, float minSize, float maxSize);

    const std::vector<Placed>& Items() const { return placed; }
    const std::vector<Line>& Lines() const { return lines; }
    float FontSize() const { return fontSize; }
    // Width of the widest line and height of the block.
    glm::vec2 Size() const { return size; }
    // The pen position before item `index` (after the last item when index == count), on its baseline.
    glm::vec2 CaretPosition(size_t index) const;
    // The caret index nearest to a local point.
    size_t IndexAt(glm::vec2 local) const;

    // The font that draws an item (the bold face for bold text when there is one).
    static Font& FaceFor(Font& font, const TextItem& item);
    static glm::vec2 SpriteSize(const Sprite* sprite, float fontSize);

private:
    static std::vector<float> Advances(const std::vector<TextItem>& items, Font& font,
                                       const SpriteList* sprites, const TextStyle& style);
    static std::vector<Line> BreakLines(const std::vector<TextItem>& items,
                                        const std::vector<float>& advances, bool wrap, float maxWidth);

    std::vector<Placed> placed;
    std::vector<Line> lines;
    float fontSize = 0.0f;
    glm::vec2 size{0.0f};
    glm::vec2 emptyCaret{0.0f};
};

} // namespace engine
