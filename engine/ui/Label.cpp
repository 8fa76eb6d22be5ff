/*
 * Turns text into parsed items, the items into a layout, and the layout into textured rectangles
 * in a mesh. The setters store a value and mark what depends on it as stale; Items() and
 * LayoutIn() rebuild on the next read, so a run of setters costs one layout. Parsing depends on
 * the text and the rich-text switch alone, while the layout also depends on the font, style,
 * sprites and rectangle. Populate fetches the layout and hands it to EmitGlyphs, which matches
 * items and placements by index, so both must come from the same parse.
 */
#include "engine/ui/Label.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiSprites.h"

namespace engine {
namespace {

// Distance-field units a thickened (synthetic) bold face grows by.
constexpr float SYNTHETIC_BOLD_DILATE = 0.07f;

} // namespace

Label::Label() : font(Font::Default()) {}

// Setting the text it already has does nothing, so a caller may repeat it every frame without a
// new parse or layout.
void Label::SetText(std::string value) {
    if (value != text) {
        text = std::move(value);
        itemsValid = false;
        Invalidate();
    }
}

// Null selects the default font. The parsed items stay valid, because parsing does not look at the
// font.
void Label::SetFont(std::shared_ptr<Font> value) {
    font = value ? std::move(value) : Font::Default();
    Invalidate();
}

void Label::SetFontSize(float value) {
    style.fontSize = value;
    Invalidate();
}

void Label::SetAlignment(TextAlign horizontal, TextVerticalAlign vertical) {
    style.align = horizontal;
    style.verticalAlign = vertical;
    Invalidate();
}

void Label::SetWrap(bool value) {
    style.wrap = value;
    Invalidate();
}

void Label::SetLineSpacing(float value) {
    style.lineSpacing = value;
    Invalidate();
}

void Label::SetCharacterSpacing(float value) {
    style.characterSpacing = value;
    Invalidate();
}

void Label::SetRichTextEnabled(bool value) {
    richText = value;
    itemsValid = false;
    Invalidate();
}

void Label::SetAutoSize(bool enabled, float minSize, float maxSize) {
    autoSize = enabled;
    autoMin = minSize;
    autoMax = maxSize;
    Invalidate();
}

void Label::SetSpriteSet(SpriteList value) {
    sprites = std::move(value);
    Invalidate();
}

const std::vector<TextItem>& Label::Items() {
    if (!itemsValid) {
        items = RichText::Parse(text, richText);
        itemsValid = true;
    }
    return items;
}

const TextLayout& Label::Layout() {
    const RectTransform* rt = RectIfAny();
    return LayoutIn(rt != nullptr ? rt->LocalRect() : Rect{});
}

// One layout is cached, for one rectangle. The result refers to that cache, so a call with another
// rectangle overwrites what an earlier caller still holds. The rectangle's min is compared too: a
// pivot change can move it while the size stays the same.
const TextLayout& Label::LayoutIn(const Rect& rect) {
    if (layoutValid && rect.size == layoutRectSize && rect.min == layoutRectMin) {
        return layout;
    }
    const auto& parsed = Items();
    // The fitted size goes into a copy, so FontSize() still reports the size that was set.
    TextStyle used = style;
    if (autoSize && font) {
        used.fontSize = TextLayout::FitFontSize(parsed, *font, &sprites, style, rect, autoMin, autoMax);
    }
    layout = font ? TextLayout::Build(parsed, *font, &sprites, used, rect) : TextLayout{};
    layoutRectSize = rect.size;
    layoutRectMin = rect.min;
    layoutValid = true;
    return layout;
}

glm::vec2 Label::PreferredSize() {
    if (!font) {
        return glm::vec2(0.0f);
    }
    const RectTransform* rt = RectIfAny();
    // The style is measured as set, so the auto-size result plays no part here.
    float width = style.wrap && rt != nullptr ? rt->LocalRect().size.x : 0.0f;
    return TextLayout::Measure(Items(), *font, &sprites, style, width);
}

// The shadow pass reads the material without a null check, so it may be asked for only when there
// is a material.
void Label::EmitGlyphs(UiMesh& mesh, const TextLayout& placed, bool shadowPass) {
    const auto& parsed = Items();
    float size = placed.FontSize();
    glm::vec4 base = DrawColor();
    const FontMaterial* m = material.get();
    Texture* current = nullptr;
    bool started = false;
    for (size_t i = 0; i < parsed.size(); ++i) {
        const TextItem& item = parsed[i];
        const TextLayout::Placed& at = placed.Items()[i];
        if (!at.drawn) {
            continue;
        }
        if (item.IsSprite()) {
            // A tag may name a sprite the set does not have: with 3 sprites, number 3 or above
            // draws nothing.
            if (shadowPass || static_cast<size_t>(item.sprite) >= sprites.size() || !sprites[item.sprite]) {
                continue;
            }
            const Sprite& sprite = *sprites[static_cast<size_t>(item.sprite)];
            glm::vec2 box = TextLayout::SpriteSize(&sprite, size);
            glm::vec2 min(at.pen.x + 0.04f * size,
                          at.pen.y + TextLayout::SPRITE_CENTER * size - box.y * 0.5f);
            mesh.BeginItem(sprite.GetTexture().get());
            // The sprite began an item with its own texture, so the next glyph must begin another,
            // even on the page used before.
            started = false;
            UiShade shade;
            // Inline sprites keep their own colours; only the label's alpha applies.
            mesh.AddRect(min, min + box, UiSprites::Uv(sprite, {0.0f, 0.0f}),
                         UiSprites::Uv(sprite, {1.0f, 1.0f}), glm::vec4(1.0f, 1.0f, 1.0f, base.w), shade);
            continue;
        }
        Font& face = TextLayout::FaceFor(*font, item);
        const Glyph& glyph = face.GetGlyph(item.codePoint);
        if (glyph.page < 0) {
            continue;
        }
        Texture* page = face.Atlas().PageTexture(glyph.page);
        if (!started || page != current) {
            mesh.BeginItem(page);
            current = page;
            started = true;
        }
        // A tag's colour replaces the label's, but its alpha is multiplied: 0.5 in the tag and 0.5
        // on the label give 0.25.
        glm::vec4 color = item.hasColor ? glm::vec4(glm::vec3(item.color), item.color.w * base.w) : base;
        if (item.hasColor) {
            color *= glm::vec4(glm::vec3(Tint()), 1.0f);
        }
        UiShade shade;
        shade.mode = UiShadeMode::Sdf;
        shade.dilate = (item.bold && !font->Bold() ? SYNTHETIC_BOLD_DILATE : 0.0f) +
                       (m != nullptr ? m->faceDilate * Font::FIELD_PER_EM : 0.0f);
        glm::vec2 offset(0.0f);
        if (shadowPass) {
            offset = m->shadowOffset * size;
            shade.softness = m->shadowSoftness * Font::FIELD_PER_EM;
            // Grows the shadow by the outline's width, so that it matches the outlined shape and
            // not just the bare face.
            shade.dilate += m->outlineWidth * Font::FIELD_PER_EM;
            color = glm::vec4(glm::vec3(m->shadowColor), m->shadowColor.w * color.w);
        } else if (m != nullptr && m->outlineWidth > 0.0f) {
            shade.outline = m->outlineWidth * Font::FIELD_PER_EM;
            shade.outlineColor = glm::vec4(glm::vec3(m->outlineColor), m->outlineColor.w * color.w);
        }
        // The glyph's plane box is scaled by the font size: an edge at 0.05 lies 2 units from the
        // pen at size 40.
        glm::vec2 min = at.pen + glm::vec2(glyph.plane.x, glyph.plane.y) * size + offset;
        glm::vec2 max = at.pen + glm::vec2(glyph.plane.z, glyph.plane.w) * size + offset;
        mesh.AddRect(min, max, glyph.uvMin, glyph.uvMax, color, shade);
    }
}

void Label::Populate(UiMesh& mesh) {
    if (!font || text.empty() || DrawColor().w <= 0.0f) {
        return;
    }
    const TextLayout& placed = mesh.GetState().hasRect ? LayoutIn(mesh.GetState().rect) : Layout();
    // All shadows go into the mesh before any face, so a glyph's shadow does not come after its
    // neighbour's face.
    if (material && material->shadow) {
        EmitGlyphs(mesh, placed, true);
    }
    EmitGlyphs(mesh, placed, false);
}

} // namespace engine
