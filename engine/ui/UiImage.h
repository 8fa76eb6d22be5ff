// A sprite drawn in a rectangle, tinted by the graphic's colour: the UI's image (named UiImage to keep it
// apart from the image codec's pixel buffer). Without a sprite it is a plain coloured rectangle (a backdrop,
// a fade).
//   Simple   the sprite stretched over the rectangle (or fitted into it, keeping its aspect, with
//   PreserveAspect) Sliced   nine-patch: the sprite's borders keep their size, the edges and centre stretch
//   Filled   only the share FillAmount (0..1) shows: horizontally, vertically, or as a radial sweep (360
//   degrees)
//            from an origin edge, clockwise or not; the timer bar and progress fills use it
// The Filled modes crop the sprite rather than squeeze it, so a bar's rounded end stays round only at full
// fill; a sliced fill is Sliced with the rectangle's width animated instead.
#pragma once

#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

class Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: Left, Right. Vertical: Bottom, Top. Radial: the edge the sweep starts from.
enum class FillOrigin {
    Left = 0,
    Right = 1,
    Bottom = 0,
    Top = 1,
    RadialBottom = 0,
    RadialRight = 1,
    RadialTop = 2,
    RadialLeft = 3
};

class UiImage : public Graphic {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) {
        sprite = std::move(value);
        NoteVisualChange();
    }

    ImageType Type() const { return type; }
    void SetType(ImageType value) {
        type = value;
        NoteVisualChange();
    }
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value) {
        fillMethod = value;
        NoteVisualChange();
    }
    FillOrigin GetFillOrigin() const { return fillOrigin; }
    void SetFillOrigin(FillOrigin value) {
        fillOrigin = value;
        NoteVisualChange();
    }
    bool FillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool value) {
        fillClockwise = value;
        NoteVisualChange();
    }
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value) {
        preserveAspect = value;
        NoteVisualChange();
    }
    bool FillCenter() const { return fillCenter; }
    void SetFillCenter(bool value) {
        fillCenter = value;
        NoteVisualChange();
    }
    // Sliced: canvas units per sprite pixel of the borders (0.5 draws the corners at half size).
    float BorderScale() const { return borderScale; }
    void SetBorderScale(float value) {
        borderScale = value;
        NoteVisualChange();
    }

    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    void Populate(UiMesh& mesh) override;

private:
    Rect DrawRect(const UiMesh& mesh) const;
    void PopulateSimple(UiMesh& mesh, const Rect& rect);
    void PopulateSliced(UiMesh& mesh, const Rect& rect);
    void PopulateFilled(UiMesh& mesh, const Rect& rect);
    void PopulateRadial(UiMesh& mesh, const Rect& rect);
    // The nine-slice lines of `rect` (local x and y) and the sprite fractions they show (u and v).
    void SliceLines(const Rect& rect, float xs[4], float ys[4], float us[4], float vs[4]) const;
    // Tells the mesh which part of `rect` this image paints opaque for sure (UiMesh::AddOccluder).
    void AddOpaqueArea(UiMesh& mesh, const Rect& rect) const;

    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    bool fillCenter = true;
    float borderScale = 1.0f;
};

} // namespace engine
