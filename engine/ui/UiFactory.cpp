/*
 * Assembles widgets as small object trees, the larger ones out of the smaller. CreateElement
 * supplies a sized child, CreateImage and CreateLabel put one visual component on it, and the
 * button, input field and slider add their behaviour to the object of a background image. Parts
 * that a behaviour refers to are created before they are handed to it. Nothing is kept between
 * calls; each returns a reference to the main component, whose Owner leads to the object for
 * further changes.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"

namespace engine {

Canvas& UiFactory::CreateCanvas(std::string name, int sortOrder, float match) {
    GameObject& object = GameObject::Create(std::move(name));
    object.AddComponent<RectTransform>();
    auto& canvas = object.AddComponent<Canvas>();
    canvas.SetSortOrder(sortOrder);
    canvas.SetMatchWidthOrHeight(match);
    return canvas;
}

// The size stays in canvas units on the RectTransform, while the object's scale converts it to
// world units.
Canvas& UiFactory::CreateWorldCanvas(std::string name, glm::vec2 size, float unitsPerWorldUnit,
                                     bool faceCamera, GameObject* parent) {
    GameObject& object = GameObject::Create(std::move(name), parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    auto& canvas = object.AddComponent<Canvas>();
    canvas.SetRenderMode(CanvasRenderMode::WorldSpace);
    canvas.SetFaceCamera(faceCamera);
    // At 100 units per world unit the scale is 0.01, so a canvas 200 wide spans 2 world units.
    // Zero or a negative density falls back to scale 1 instead of dividing by zero or mirroring
    // the canvas.
    float scale = unitsPerWorldUnit > 0.0f ? 1.0f / unitsPerWorldUnit : 1.0f;
    object.GetTransform().SetLocalScale(glm::vec3(scale));
    return canvas;
}

RectTransform& UiFactory::CreateElement(GameObject& parent, std::string name, glm::vec2 size) {
    GameObject& object = parent.CreateChild(std::move(name));
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    return rect;
}

UiImage& UiFactory::CreateImage(GameObject& parent, std::string name, std::shared_ptr<Sprite> sprite,
                                glm::vec2 size, glm::vec4 color) {
    RectTransform& rect = CreateElement(parent, std::move(name), size);
    auto& image = rect.Owner().AddComponent<UiImage>();
    // The borders are read before the sprite is moved into the image, because the local pointer is
    // empty afterwards. A null or borderless sprite leaves the image's default type in place.
    if (sprite && UiSprites::HasBorder(*sprite)) {
        image.SetType(ImageType::Sliced);
    }
    image.SetSprite(std::move(sprite));
    image.SetColor(color);
    return image;
}

Label& UiFactory::CreateLabel(GameObject& parent, std::string name, std::string text, float fontSize,
                              glm::vec2 size, TextAlign align, TextVerticalAlign verticalAlign) {
    RectTransform& rect = CreateElement(parent, std::move(name), size);
    auto& label = rect.Owner().AddComponent<Label>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetAlignment(align, verticalAlign);
    // Captions stay out of raycasts, so a press on a button's text is left to the image behind it.
    // Call SetRaycastTarget(true) on a label that has to receive hits itself.
    label.SetRaycastTarget(false);
    return label;
}

Button& UiFactory::CreateButton(GameObject& parent, std::string name, std::shared_ptr<Sprite> sprite,
                                glm::vec2 size, std::string text, float fontSize) {
    UiImage& image = CreateImage(parent, std::move(name), std::move(sprite), size);
    auto& button = image.Owner().AddComponent<Button>();
    // Without text there is no child at all, so code that looks up "Label" must expect it to be
    // absent.
    if (!text.empty()) {
        Label& label = CreateLabel(image.Owner(), "Label", std::move(text), fontSize, size);
        // Stretching ties the label to the button's rectangle in place of the fixed size passed
        // above. Insets of 24 at the sides and 12 above and below leave 372 x 126 for text in a
        // 420 x 150 button.
        label.GetRectTransform().Stretch(glm::vec4(24.0f, 12.0f, 24.0f, 12.0f));
    }
    return button;
}

InputField& UiFactory::CreateInputField(GameObject& parent, std::string name,
                                        std::shared_ptr<Sprite> background, glm::vec2 size,
                                        std::string placeholder, float fontSize) {
    UiImage& image = CreateImage(parent, std::move(name), std::move(background), size);
    auto& field = image.Owner().AddComponent<InputField>();
    // Both labels share these insets, the font size and the left alignment, so typed text begins
    // where the placeholder did.
    glm::vec4 insets(36.0f, 10.0f, 36.0f, 10.0f);
    Label& hint =
        CreateLabel(image.Owner(), "Placeholder", std::move(placeholder), fontSize, size, TextAlign::Left);
    hint.GetRectTransform().Stretch(insets);
    hint.SetColor(glm::vec4(0.5f, 0.52f, 0.6f, 1.0f));
    Label& text = CreateLabel(image.Owner(), "Text", "", fontSize, size, TextAlign::Left);
    text.GetRectTransform().Stretch(insets);
    text.SetColor(glm::vec4(0.17f, 0.18f, 0.29f, 1.0f));
    // The field receives plain pointers to labels on its own child objects; replace them here as
    // well if either child is swapped.
    field.SetTextLabel(&text);
    field.SetPlaceholder(&hint);
    return field;
}

Slider& UiFactory::CreateSlider(GameObject& parent, std::string name, std::shared_ptr<Sprite> track,
                                std::shared_ptr<Sprite> fill, glm::vec2 size) {
    UiImage& back = CreateImage(parent, std::move(name), std::move(track), size);
    UiImage& fillImage = CreateImage(back.Owner(), "Fill", std::move(fill), size);
    // The fill lies over the track, so it is kept out of raycasts to leave hits to the track's
    // object, which carries the slider.
    fillImage.SetRaycastTarget(false);
    auto& slider = back.Owner().AddComponent<Slider>();
    slider.SetFillRect(&fillImage.GetRectTransform());
    return slider;
}

// Builds three levels: the root holds the scrolling and the drag catcher, the viewport clips, and
// the content carries the grid.
ScrollRect& UiFactory::CreateScrollGrid(GameObject& parent, std::string name, glm::vec2 size,
                                        glm::vec2 cellSize, int columns, glm::vec2 spacing) {
    RectTransform& root = CreateElement(parent, std::move(name), size);
    // A clear image catches the drags that start between cells.
    auto& catcher = root.Owner().AddComponent<UiImage>();
    // Zero alpha makes UiImage::Populate return before it adds geometry, so the catcher costs no
    // drawing.
    catcher.SetColor(glm::vec4(0.0f));
    RectTransform& viewport = CreateElement(root.Owner(), "Viewport", size);
    viewport.Stretch();
    viewport.Owner().AddComponent<RectMask>();
    RectTransform& content = CreateElement(viewport.Owner(), "Content", size);
    // Anchors along the parent's top edge, with the pivot at the top too, keep the first row in
    // place while added rows extend the content downwards.
    content.SetAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f));
    content.SetPivot(glm::vec2(0.5f, 1.0f));
    // Between horizontally spread anchors the delta is relative to the parent's width, so 0 means
    // exactly as wide as the viewport. The height is only a starting value, as the grid fits it to
    // its rows.
    content.SetSizeDelta(glm::vec2(0.0f, size.y));
    content.SetAnchoredPosition(glm::vec2(0.0f));
    auto& grid = content.Owner().AddComponent<GridLayout>();
    grid.SetCellSize(cellSize);
    grid.SetSpacing(spacing);
    grid.SetColumns(columns);
    // The outer margin equals the gap between cells: three columns of 200 with spacing 24 need 3 x
    // 200 + 2 x 24 + 2 x 24 = 696 units of width.
    grid.SetPadding(glm::vec4(spacing.x, spacing.y, spacing.x, spacing.y));
    grid.SetFitHeight(true);
    auto& scroll = root.Owner().AddComponent<ScrollRect>();
    scroll.SetContent(&content);
    scroll.SetViewport(&viewport);
    return scroll;
}

} // namespace engine
