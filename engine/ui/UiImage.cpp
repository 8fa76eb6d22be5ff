#include "engine/ui/UiImage.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;

UiShade ShadeFor(const Sprite* sprite) {
    UiShade shade;
    shade.mode = sprite != nullptr ? UiShadeMode::Texture : UiShadeMode::Solid;
    return shade;
}

glm::vec2 UvOf(const Sprite* sprite, glm::vec2 fraction) {
    return sprite != nullptr ? UiSprites::Uv(*sprite, fraction) : fraction;
}

// The point where a ray from the centre of the square [-1, 1]^2 at `angle` leaves it.
glm::vec2 SquareEdge(float angle) {
    glm::vec2 d(std::cos(angle), std::sin(angle));
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

} // namespace

void UiImage::SetFillAmount(float value) {
    float clamped = std::clamp(value, 0.0f, 1.0f);
    if (clamped != fillAmount) {
        fillAmount = clamped;
        NoteVisualChange();
    }
}

void UiImage::SetNativeSize() {
    if (sprite) {
        GetRectTransform().SetSize(UiSprites::Size(*sprite));
    }
}

Rect UiImage::DrawRect(const UiMesh& mesh) const {
    const RectTransform* rt = RectIfAny();
    Rect rect = mesh.GetState().hasRect ? mesh.GetState().rect : rt != nullptr ? rt->LocalRect() : Rect{};
    if (!preserveAspect || !sprite || rect.size.x <= 0.0f || rect.size.y <= 0.0f) {
        return rect;
    }
    // Fit the sprite inside the rectangle, keeping the pivot's place in it.
    float aspect = UiSprites::Aspect(*sprite);
    glm::vec2 size = rect.size;
    if (size.x / size.y > aspect) {
        size.x = size.y * aspect;
    } else {
        size.y = size.x / aspect;
    }
    glm::vec2 pivot = rt->Pivot();
    glm::vec2 pivotAt = rect.min + rect.size * pivot;
    return Rect{pivotAt - size * pivot, size};
}

void UiImage::Populate(UiMesh& mesh) {
    Rect rect = DrawRect(mesh);
    if (rect.size.x <= 0.0f || rect.size.y <= 0.0f || DrawColor().w <= 0.0f) {
        return;
    }
    mesh.BeginItem(sprite ? sprite->GetTexture().get() : nullptr);
    switch (type) {
    case ImageType::Simple:
        PopulateSimple(mesh, rect);
        break;
    case ImageType::Sliced:
        PopulateSliced(mesh, rect);
        break;
    case ImageType::Filled:
        if (fillMethod == FillMethod::Radial360) {
            PopulateRadial(mesh, rect);
        } else {
            PopulateFilled(mesh, rect);
        }
        break;
    }
}

void UiImage::PopulateSimple(UiMesh& mesh, const Rect& rect) {
    const Sprite* s = sprite.get();
    mesh.AddRect(rect.min, rect.Max(), UvOf(s, {0.0f, 0.0f}), UvOf(s, {1.0f, 1.0f}), DrawColor(),
                 ShadeFor(s));
}

void UiImage::PopulateSliced(UiMesh& mesh, const Rect& rect) {
    const Sprite* s = sprite.get();
    if (s == nullptr || !UiSprites::HasBorder(*s)) {
        PopulateSimple(mesh, rect);
        return;
    }
    glm::vec2 size = UiSprites::Size(*s);
    float left = UiSprites::BorderLeft(*s) * borderScale, right = UiSprites::BorderRight(*s) * borderScale;
    float bottom = UiSprites::BorderBottom(*s) * borderScale, top = UiSprites::BorderTop(*s) * borderScale;
    // A rectangle smaller than its borders shrinks the borders alike instead of folding them over.
    if (left + right > rect.size.x && left + right > 0.0f) {
        float k = rect.size.x / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > rect.size.y && bottom + top > 0.0f) {
        float k = rect.size.y / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {rect.min.x, rect.min.x + left, rect.Max().x - right, rect.Max().x};
    const float ys[4] = {rect.min.y, rect.min.y + bottom, rect.Max().y - top, rect.Max().y};
    const float us[4] = {0.0f, UiSprites::BorderLeft(*s) / size.x, 1.0f - UiSprites::BorderRight(*s) / size.x,
                         1.0f};
    const float vs[4] = {0.0f, UiSprites::BorderBottom(*s) / size.y, 1.0f - UiSprites::BorderTop(*s) / size.y,
                         1.0f};
    UiShade shade = ShadeFor(s);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) {
                continue;
            }
            if (xs[x + 1] - xs[x] <= 0.0f || ys[y + 1] - ys[y] <= 0.0f) {
                continue;
            }
            mesh.AddRect({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, UiSprites::Uv(*s, {us[x], vs[y]}),
                         UiSprites::Uv(*s, {us[x + 1], vs[y + 1]}), DrawColor(), shade);
        }
    }
}

void UiImage::PopulateFilled(UiMesh& mesh, const Rect& rect) {
    if (fillAmount <= 0.0f) {
        return;
    }
    glm::vec2 from(0.0f), to(1.0f); // fractions of the rectangle that show
    int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    if (static_cast<int>(fillOrigin) == 0) {
        to[axis] = fillAmount;
    } else {
        from[axis] = 1.0f - fillAmount;
    }
    const Sprite* s = sprite.get();
    mesh.AddRect(rect.min + rect.size * from, rect.min + rect.size * to, UvOf(s, from), UvOf(s, to),
                 DrawColor(), ShadeFor(s));
}

void UiImage::PopulateRadial(UiMesh& mesh, const Rect& rect) {
    if (fillAmount <= 0.0f) {
        return;
    }
    if (fillAmount >= 1.0f) {
        PopulateSimple(mesh, rect);
        return;
    }
    // Work on the square [-1, 1]^2 that maps onto the rectangle, so the sweep follows the rectangle's shape.
    const float startAngles[4] = {-PI * 0.5f, 0.0f, PI * 0.5f, PI}; // bottom, right, top, left
    float start = startAngles[std::clamp(static_cast<int>(fillOrigin), 0, 3)];
    float sweep = fillAmount * 2.0f * PI;
    float low = fillClockwise ? start - sweep : start;
    float high = low + sweep;
    std::vector<glm::vec2> outline{SquareEdge(low)};
    // Corners of the square lie at 45 + 90k degrees; take those strictly inside the sweep, in order.
    float firstCorner = PI * 0.25f + std::ceil((low - PI * 0.25f) / (PI * 0.5f)) * PI * 0.5f;
    for (float corner = firstCorner; corner < high; corner += PI * 0.5f) {
        if (corner > low) {
            outline.push_back(SquareEdge(corner));
        }
    }
    outline.push_back(SquareEdge(high));
    const Sprite* s = sprite.get();
    UiShade shade = ShadeFor(s);
    auto local = [&](glm::vec2 q) { return rect.min + (q + 1.0f) * 0.5f * rect.size; };
    auto uv = [&](glm::vec2 q) { return UvOf(s, (q + 1.0f) * 0.5f); };
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        const glm::vec2 corners[3] = {local({0.0f, 0.0f}), local(outline[i]), local(outline[i + 1])};
        const glm::vec2 uvs[3] = {uv({0.0f, 0.0f}), uv(outline[i]), uv(outline[i + 1])};
        mesh.AddTriangle(corners, uvs, DrawColor(), shade);
    }
}

} // namespace engine
