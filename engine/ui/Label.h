// A text label: rich text (see RichText) in a font, laid out in the element's rectangle (see TextLayout) and
// drawn from the font's distance-field atlas, optionally restyled by a FontMaterial (outline, shadow). Inline
// "<sprite=N>" tags draw sprite N of the label's sprite set on the line, untinted.
// Auto-size picks the largest font size between two limits that fits the rectangle.
// The layout is kept until the text, the style or the rectangle's size changes.
#pragma once

#include "engine/ui/FontMaterial.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <memory>
#include <string>

namespace engine {

class Font;

class Label : public Graphic {
public:
    Label();

    const std::string& Text() const { return text; }
    void SetText(std::string value);
    const std::shared_ptr<Font>& GetFont() const { return font; }
    void SetFont(std::shared_ptr<Font> value);
    float FontSize() const { return style.fontSize; }
    void SetFontSize(float value);
    TextAlign Align() const { return style.align; }
    TextVerticalAlign VerticalAlign() const { return style.verticalAlign; }
    void SetAlignment(TextAlign horizontal, TextVerticalAlign vertical);
    bool Wrap() const { return style.wrap; }
    void SetWrap(bool value);
    float LineSpacing() const { return style.lineSpacing; }
    void SetLineSpacing(float value);
    float CharacterSpacing() const { return style.characterSpacing; }
    void SetCharacterSpacing(float value);
    // Off: tags are shown as typed (input fields, player names).
    bool RichTextEnabled() const { return richText; }
    void SetRichTextEnabled(bool value);
    bool AutoSize() const { return autoSize; }
    void SetAutoSize(bool enabled, float minSize = 18.0f, float maxSize = 72.0f);

    const std::shared_ptr<FontMaterial>& Material() const { return material; }
    void SetMaterial(std::shared_ptr<FontMaterial> value) {
        material = std::move(value);
        NoteVisualChange();
    }
    const SpriteList& SpriteSet() const { return sprites; }
    void SetSpriteSet(SpriteList value);

    // The parsed text and its layout in the current rectangle.
    const std::vector<TextItem>& Items();
    const TextLayout& Layout();
    // The layout in a given rectangle (the drawing walk knows it already).
    const TextLayout& LayoutIn(const Rect& rect);
    // The size the text needs: one line per paragraph, or wrapped at the rectangle's width when wrapping.
    glm::vec2 PreferredSize();
    // The font size drawn (the auto-size result when auto-size is on).
    float DrawnFontSize() { return Layout().FontSize(); }

    void Populate(UiMesh& mesh) override;

private:
    void Invalidate() {
        layoutValid = false;
        NoteVisualChange();
    }
    void EmitGlyphs(UiMesh& mesh, const TextLayout& layout, bool shadowPass);

    std::string text;
    std::shared_ptr<Font> font;
    TextStyle style;
    bool richText = true;
    bool autoSize = false;
    float autoMin = 18.0f;
    float autoMax = 72.0f;
    std::shared_ptr<FontMaterial> material;
    SpriteList sprites;

    std::vector<TextItem> items;
    bool itemsValid = false;
    TextLayout layout;
    bool layoutValid = false;
    glm::vec2 layoutRectSize{-1.0f};
    glm::vec2 layoutRectMin{0.0f};
};

} // namespace engine
