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
    AddOpaqueArea(mesh, rect);
}

void UiImage::AddOpaqueArea(UiMesh& mesh, const Rect& rect) const {
    // Only what is drawn in alpha exactly 1 covers the pixels below whatever they hold: a fade, a group
    // fading or a translucent colour occludes nothing.
    if (DrawColor().w * mesh.GetState().colorMultiplier.w != 1.0f) {
        return;
    }
    const bool filled = type == ImageType::Filled;
    const bool radial = filled && fillMethod == FillMethod::Radial360;
    if ((radial && fillAmount < 1.0f) || (filled && fillAmount <= 0.0f)) {
        return; // a part of a sweep is no box
    }
    // Lines of the drawn geometry (local space) and the sprite fractions they show, per axis.
    float xs[4] = {rect.min.x, rect.Max().x}, ys[4] = {rect.min.y, rect.Max().y};
    float us[4] = {0.0f, 1.0f}, vs[4] = {0.0f, 1.0f};
    int lines = 2;
    if (type == ImageType::Sliced && sprite && UiSprites::HasBorder(*sprite)) {
        if (!fillCenter) {
            return;
        }
        SliceLines(rect, xs, ys, us, vs);
        lines = 4;
    }
    glm::vec2 low(0.0f), high(1.0f); // the opaque part, as fractions of the sprite from its bottom-left
    if (filled && !radial) {
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        if (static_cast<int>(fillOrigin) == 0) {
            high[axis] = fillAmount;
        } else {
            low[axis] = 1.0f - fillAmount;
        }
    }
    if (sprite) {
        const glm::vec4 opaque = sprite->OpaqueRect(); // pixels from the sprite's top-left
        const glm::vec2 size = UiSprites::Size(*sprite);
        if (opaque.z <= 0.0f || opaque.w <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) {
            return;
        }
        // Texels per screen pixel, the most any drawn piece shows: it picks the mip levels sampled.
        const glm::vec2 scale = mesh.WorldScale();
        float density = 0.0f;
        for (int i = 0; i + 1 < lines; ++i) {
            if (xs[i + 1] > xs[i] && scale.x > 0.0f) {
                density = std::max(density, (us[i + 1] - us[i]) * size.x / ((xs[i + 1] - xs[i]) * scale.x));
            }
            if (ys[i + 1] > ys[i] && scale.y > 0.0f) {
                density = std::max(density, (vs[i + 1] - vs[i]) * size.y / ((ys[i + 1] - ys[i]) * scale.y));
            }
        }
        // A pixel reads the texels around its point, on two mip levels when minified (each level's texel
        // spans twice the last's): the box keeps that far from any texel that is not opaque.
        const float margin =
            density * 1.5f < 1.0f ? 1.0f : 4.0f * std::exp2(std::floor(std::log2(density * 1.5f))) + 1.0f;
        low = glm::max(low, glm::vec2(opaque.x + margin, size.y - opaque.y - opaque.w + margin) / size);
        high = glm::min(high, glm::vec2(opaque.x + opaque.z - margin, size.y - opaque.y - margin) / size);
    }
    if (high.x <= low.x || high.y <= low.y) {
        return;
    }
    // Fractions to local space through the same pieces the geometry uses (a nine-slice's borders keep
    // their size, its middle stretches).
    auto place = [lines](const float* at, const float* fractions, float f) {
        for (int i = 0; i + 1 < lines; ++i) {
            if (f <= fractions[i + 1] || i + 2 == lines) {
                const float span = fractions[i + 1] - fractions[i];
                return span > 0.0f ? at[i] + (at[i + 1] - at[i]) * (f - fractions[i]) / span : at[i];
            }
        }
        return at[0];
    };
    mesh.AddOccluder({place(xs, us, low.x), place(ys, vs, low.y)},
                     {place(xs, us, high.x), place(ys, vs, high.y)});
}

void UiImage::PopulateSimple(UiMesh& mesh, const Rect& rect) {
    const Sprite* s = sprite.get();
    mesh.AddRect(rect.min, rect.Max(), UvOf(s, {0.0f, 0.0f}), UvOf(s, {1.0f, 1.0f}), DrawColor(),
                 ShadeFor(s));
}

void UiImage::SliceLines(const Rect& rect, float xs[4], float ys[4], float us[4], float vs[4]) const {
    const Sprite& s = *sprite;
    glm::vec2 size = UiSprites::Size(s);
    float left = UiSprites::BorderLeft(s) * borderScale, right = UiSprites::BorderRight(s) * borderScale;
    float bottom = UiSprites::BorderBottom(s) * borderScale, top = UiSprites::BorderTop(s) * borderScale;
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
    const float x[4] = {rect.min.x, rect.min.x + left, rect.Max().x - right, rect.Max().x};
    const float y[4] = {rect.min.y, rect.min.y + bottom, rect.Max().y - top, rect.Max().y};
    const float u[4] = {0.0f, UiSprites::BorderLeft(s) / size.x, 1.0f - UiSprites::BorderRight(s) / size.x,
                        1.0f};
    const float v[4] = {0.0f, UiSprites::BorderBottom(s) / size.y, 1.0f - UiSprites::BorderTop(s) / size.y,
                        1.0f};
    std::copy_n(x, 4, xs);
    std::copy_n(y, 4, ys);
    std::copy_n(u, 4, us);
    std::copy_n(v, 4, vs);
}

void UiImage::PopulateSliced(UiMesh& mesh, const Rect& rect) {
    const Sprite* s = sprite.get();
    if (s == nullptr || !UiSprites::HasBorder(*s)) {
        PopulateSimple(mesh, rect);
        return;
    }
    float xs[4], ys[4], us[4], vs[4];
    SliceLines(rect, xs, ys, us, vs);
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
