/*
 * Lays out parsed text items in lines inside a rectangle and maps between item indices and caret
 * positions. Advances gives one width per item, BreakLines groups the items into lines from those
 * widths, and both Measure and Build use this pair, so a measured block matches the built one for
 * the same style and width. FitFontSize repeats Measure to search for a size. Build keeps one
 * placed entry per item, drawn or not, which is what lets CaretPosition and IndexAt work with
 * plain item indices.
 */
#include "engine/ui/TextLayout.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSprites.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool IsSpace(const TextItem& item) {
    return !item.IsSprite() && (item.codePoint == U' ' || item.codePoint == U'\t');
}
bool IsNewline(const TextItem& item) {
    return !item.IsSprite() && item.codePoint == U'\n';
}

// Gives null for a character, a missing sprite list or an index past its end; callers treat that
// as an item without width.
const Sprite* SpriteOf(const TextItem& item, const SpriteList* sprites) {
    if (!item.IsSprite() || sprites == nullptr || static_cast<size_t>(item.sprite) >= sprites->size()) {
        return nullptr;
    }
    return (*sprites)[static_cast<size_t>(item.sprite)].get();
}

} // namespace

// Falls back to the regular face when the font has no bold one; Advances then widens the character
// to make room for synthetic bold.
Font& TextLayout::FaceFor(Font& font, const TextItem& item) {
    return item.bold && font.Bold() ? *font.Bold() : font;
}

glm::vec2 TextLayout::SpriteSize(const Sprite* sprite, float fontSize) {
    if (sprite == nullptr) {
        return glm::vec2(0.0f);
    }
    float height = SPRITE_HEIGHT * fontSize;
    return glm::vec2(height * UiSprites::Aspect(*sprite), height);
}

std::vector<float> TextLayout::Advances(const std::vector<TextItem>& items, Font& font,
                                        const SpriteList* sprites, const TextStyle& style) {
    std::vector<float> advances(items.size(), 0.0f);
    float size = style.fontSize;
    for (size_t i = 0; i < items.size(); ++i) {
        const TextItem& item = items[i];
        // A newline keeps its entry with width 0, so the indices stay in step with the items.
        if (IsNewline(item)) {
            continue;
        }
        if (item.IsSprite()) {
            const Sprite* sprite = SpriteOf(item, sprites);
            // The extra 0.08 of the font size is a gap after the sprite; a sprite that can't be
            // found gets neither width nor gap.
            advances[i] = sprite != nullptr ? SpriteSize(sprite, size).x + 0.08f * size : 0.0f;
            continue;
        }
        Font& face = FaceFor(font, item);
        float advance = face.Advance(item.codePoint) + style.characterSpacing;
        if (item.bold && !font.Bold()) {
            advance += SYNTHETIC_BOLD_ADVANCE;
        }
        // Kerning is looked up within one face, so it is skipped next to a sprite or where the
        // weight changes.
        if (i + 1 < items.size() && !items[i + 1].IsSprite() && items[i + 1].bold == item.bold) {
            advance += face.Kerning(item.codePoint, items[i + 1].codePoint);
        }
        // The sums above are relative to the font size and are scaled once here, character spacing
        // included.
        advances[i] = advance * size;
    }
    return advances;
}

// Yields at least one line, even for no items, which the callers rely on when they compute
// lines.size() - 1. Each line is the range from begin up to, but not including, end.
std::vector<TextLayout::Line> TextLayout::BreakLines(const std::vector<TextItem>& items,
                                                     const std::vector<float>& advances, bool wrap,
                                                     float maxWidth) {
    std::vector<Line> out;
    const size_t count = items.size();
    bool limited = wrap && maxWidth > 0.0f;
    size_t start = 0;
    while (true) {
        float x = 0.0f;
        size_t i = start;
        size_t lineEnd = count;
        // A next beyond count ends the outer loop. A newline as the last item sets next to count
        // instead, so "a\n" gives a second, empty line.
        size_t next = count + 1;
        size_t breakAt = count; // a space the line may end before
        for (; i < count; ++i) {
            if (IsNewline(items[i])) {
                lineEnd = i;
                next = i + 1;
                break;
            }
            bool space = IsSpace(items[i]);
            // Requiring i > start puts at least one item on each line; without it, an item wider
            // than the limit would loop forever. Spaces never cause a wrap, and the 0.01 absorbs
            // rounding.
            if (limited && !space && i > start && x + advances[i] > maxWidth + 0.01f) {
                if (breakAt < count) {
                    // With items 10 wide and a limit of 35, "ab cd" overflows at c (30 + 10): the
                    // line ends before the space at index 2 and the next one starts at index 3.
                    lineEnd = breakAt;
                    next = breakAt + 1;
                    while (next < count && IsSpace(items[next])) {
                        ++next; // the spaces at a wrap are swallowed
                    }
                } else {
                    lineEnd = i; // one word longer than the line: break between letters
                    next = i;
                }
                break;
            }
            // Remembers the latest space; one at the very start is passed over, since breaking
            // there would give an empty line.
            if (space && i > start) {
                breakAt = i;
            }
            x += advances[i];
        }
        if (i == count) {
            lineEnd = count;
            next = count + 1;
        }
        Line line;
        line.begin = start;
        line.end = lineEnd;
        // Trailing spaces stay in the line's range but not in its width, so they don't shift
        // centred or right-aligned text.
        size_t visibleEnd = lineEnd;
        while (visibleEnd > start && IsSpace(items[visibleEnd - 1])) {
            --visibleEnd; // trailing spaces take no width
        }
        for (size_t k = start; k < visibleEnd; ++k) {
            line.width += advances[k];
        }
        out.push_back(line);
        if (next > count) {
            break;
        }
        start = next;
    }
    return out;
}

glm::vec2 TextLayout::Measure(const std::vector<TextItem>& items, Font& font, const SpriteList* sprites,
                              const TextStyle& style, float maxWidth) {
    auto advances = Advances(items, font, sprites, style);
    auto lines = BreakLines(items, advances, style.wrap, maxWidth);
    float width = 0.0f;
    for (const auto& line : lines) {
        width = std::max(width, line.width);
    }
    float lineAdvance = font.LineHeight() * style.lineSpacing * style.fontSize;
    // One full ascender-to-descender box plus one line advance for each further line: three lines
    // take one box and two advances.
    float height = (font.Ascender() - font.Descender()) * style.fontSize +
                   lineAdvance * static_cast<float>(lines.size() - 1);
    return glm::vec2(width, height);
}

// The style is taken by value because the probe below overwrites its font size. The size limits
// may come in either order.
float TextLayout::FitFontSize(const std::vector<TextItem>& items, Font& font, const SpriteList* sprites,
                              TextStyle style, const Rect& rect, float minSize, float maxSize) {
    if (maxSize < minSize) {
        std::swap(minSize, maxSize);
    }
    auto fits = [&](float size) {
        style.fontSize = size;
        glm::vec2 block = Measure(items, font, sprites, style, rect.size.x);
        return block.x <= rect.size.x + 0.01f && block.y <= rect.size.y + 0.01f;
    };
    if (fits(maxSize)) {
        return maxSize;
    }
    // Even the smallest size may not fit; it is returned anyway and the text then exceeds the
    // rectangle.
    if (!fits(minSize)) {
        return minSize;
    }
    // Bisection where low has been tested to fit and high has not fitted. Between 10 and 40 it
    // tries 25 first and needs ten halvings to bring the gap below 0.05. Returning low gives a
    // size that passed the test.
    float low = minSize, high = maxSize;
    for (int step = 0; step < 14 && high - low > 0.05f; ++step) {
        float mid = (low + high) * 0.5f;
        (fits(mid) ? low : high) = mid;
    }
    return low;
}

TextLayout TextLayout::Build(const std::vector<TextItem>& items, Font& font, const SpriteList* sprites,
                             const TextStyle& style, const Rect& rect) {
    TextLayout layout;
    layout.fontSize = style.fontSize;
    auto advances = Advances(items, font, sprites, style);
    layout.lines = BreakLines(items, advances, style.wrap, rect.size.x);
    float size = style.fontSize;
    float lineAdvance = font.LineHeight() * style.lineSpacing * size;
    float blockHeight = (font.Ascender() - font.Descender()) * size +
                        lineAdvance * static_cast<float>(layout.lines.size() - 1);
    // Y grows upwards, so lines are placed down from the block's top edge. For a block 40 high in
    // a rectangle from 0 to 100, top is 100, 70 or 40 for top, middle and bottom alignment.
    float top = rect.Max().y;
    if (style.verticalAlign == TextVerticalAlign::Middle) {
        top = rect.Center().y + blockHeight * 0.5f;
    } else if (style.verticalAlign == TextVerticalAlign::Bottom) {
        top = rect.min.y + blockHeight;
    }
    layout.placed.assign(items.size(), Placed{});
    float widest = 0.0f;
    for (size_t l = 0; l < layout.lines.size(); ++l) {
        Line& line = layout.lines[l];
        // The first baseline lies one ascender below the top, and each later line one line advance
        // lower.
        line.baseline = top - font.Ascender() * size - lineAdvance * static_cast<float>(l);
        line.x = rect.min.x;
        if (style.align == TextAlign::Center) {
            line.x = rect.min.x + (rect.size.x - line.width) * 0.5f;
        } else if (style.align == TextAlign::Right) {
            line.x = rect.Max().x - line.width;
        }
        widest = std::max(widest, line.width);
        float x = line.x;
        for (size_t i = line.begin; i < line.end; ++i) {
            Placed& p = layout.placed[i];
            p.pen = glm::vec2(x, line.baseline);
            p.advance = advances[i];
            p.line = static_cast<int>(l);
            p.drawn = !IsNewline(items[i]);
            x += advances[i];
        }
        // Items between this line's end and the next line's start (a newline, swallowed spaces) sit at the
        // end.
        size_t nextBegin = l + 1 < layout.lines.size() ? layout.lines[l + 1].begin : items.size();
        // These items are not drawn and have no width, but they need a position because a caret
        // can stand before them.
        for (size_t i = line.end; i < nextBegin; ++i) {
            layout.placed[i] = Placed{glm::vec2(x, line.baseline), 0.0f, static_cast<int>(l), false};
        }
    }
    layout.size = glm::vec2(widest, blockHeight);
    return layout;
}

// An index from 0 to the item count is a caret place; at or past the count, the caret stands after
// the last item's advance.
glm::vec2 TextLayout::CaretPosition(size_t index) const {
    if (placed.empty()) {
        return lines.empty() ? glm::vec2(0.0f) : glm::vec2(lines[0].x, lines[0].baseline);
    }
    if (index < placed.size()) {
        return placed[index].pen;
    }
    const Placed& last = placed.back();
    return last.pen + glm::vec2(last.advance, 0.0f);
}

// Tries each caret place, including the one after the last item, and keeps the nearest; on a tie
// the lower index wins. Without items the answer is 0.
size_t TextLayout::IndexAt(glm::vec2 local) const {
    size_t best = 0;
    float bestDistance = 1.0e30f;
    for (size_t i = 0; i <= placed.size(); ++i) {
        glm::vec2 caret = CaretPosition(i);
        float lineHeight = fontSize;
        float dy = std::abs(local.y - (caret.y + lineHeight * 0.3f));
        // Vertical distance counts four times, so a caret 30 units away on the pointer's own line
        // beats one straight above it that is 10 units off in height (30 against 40).
        float distance = std::abs(local.x - caret.x) + dy * 4.0f;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

} // namespace engine
