#include "engine/ui/UiRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstddef>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// After the scene's own overlays of low order (debug lines ...), before anything drawn over the UI.
constexpr int OVERLAY_ORDER = 100;

constexpr const char* VERTEX_SHADER = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aOutline;
layout(location = 5) in vec2 aCanvas;
layout(location = 6) in vec4 aClip;
layout(location = 7) in vec4 aParams;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec2 vCanvas;
flat out vec4 vClip;
flat out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vCanvas = aCanvas;
    vClip = aClip;
    vParams = aParams;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Modes: 0 picture times colour, 1 distance-field glyph, 2 plain colour. Glyph fields hold the distance in
// alpha, 0.5 at the edge; the edge is smoothed over about one pixel on screen whatever the scale.
constexpr const char* FRAGMENT_SHADER = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec2 vCanvas;
flat in vec4 vClip;
flat in vec4 vParams;
out vec4 fragColor;
void main() {
    if (vCanvas.x < vClip.x || vCanvas.y < vClip.y || vCanvas.x > vClip.z || vCanvas.y > vClip.w) {
        discard;
    }
    int mode = int(vParams.x + 0.5);
    vec4 color;
    if (mode == 2) {
        color = vColor;
    } else if (mode == 0) {
        color = texture(uTexture, vUv) * vColor;
    } else {
        float d = texture(uTexture, vUv).a;
        float aa = max(fwidth(d) * 0.7, 0.002) + vParams.w;
        float edge = 0.5 - vParams.y;
        float face = smoothstep(edge - aa, edge + aa, d);
        if (vParams.z > 0.0) {
            float outer = smoothstep(edge - vParams.z - aa, edge - vParams.z + aa, d);
            vec4 inside = mix(vOutline, vColor, face);
            color = vec4(inside.rgb, inside.a * outer);
        } else {
            color = vec4(vColor.rgb, vColor.a * face);
        }
    }
    if (color.a <= 0.002) {
        discard;
    }
    fragColor = color;
}
)";

bool Contains(const glm::vec4& clip) {
    return clip.x <= clip.z && clip.y <= clip.w;
}

// Walks a canvas's tree once, parents before children, carrying the matrices, group alpha and clip box.
void BuildTree(GameObject& object, const RectTransform::Frame* parentFrame, const glm::mat4& parentWorld,
               const glm::mat4& parentCanvas, float parentAlpha, glm::vec4 clip, bool isRoot, UiMesh& mesh) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const auto* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) {
        return; // not a UI object: nothing below it is laid out in this canvas
    }
    if (!isRoot && rect->OwnCanvas() != nullptr && !rect->OwnCanvas()->Enabled()) {
        return; // a nested canvas switched off hides its subtree
    }
    float alpha = parentAlpha;
    for (const CanvasGroup* group : rect->Groups()) {
        if (group->Enabled()) {
            alpha = (group->IgnoreParentGroups() ? 1.0f : alpha) * group->Alpha();
        }
    }
    if (alpha <= 0.0f) {
        return; // a faded-out group draws nothing below it
    }
    RectTransform::Frame frame = rect->ComputeFrame(parentFrame != nullptr ? &parentFrame->rect : nullptr);
    glm::mat4 toWorld = isRoot ? frame.local : parentWorld * frame.local;
    glm::mat4 toCanvas = isRoot ? glm::mat4(1.0f) : parentCanvas * frame.local;

    UiMesh::State state;
    state.toWorld = toWorld;
    state.toCanvas = toCanvas;
    state.colorMultiplier = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
    state.clip = clip;
    state.rect = frame.rect;
    state.hasRect = true;
    for (Graphic* graphic : rect->Graphics()) {
        if (graphic->Enabled() && !graphic->IsDestroying()) {
            mesh.SetState(state);
            graphic->Populate(mesh);
        }
    }
    glm::vec4 childClip = clip;
    if (const auto* mask = rect->Mask(); mask != nullptr && mask->Enabled()) {
        glm::vec2 low(1.0e9f), high(-1.0e9f);
        const glm::vec2 corners[4] = {frame.rect.min,
                                      {frame.rect.Max().x, frame.rect.min.y},
                                      frame.rect.Max(),
                                      {frame.rect.min.x, frame.rect.Max().y}};
        for (const auto& corner : corners) {
            glm::vec2 p = glm::vec2(toCanvas * glm::vec4(corner, 0.0f, 1.0f));
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        childClip =
            glm::vec4(glm::max(glm::vec2(clip.x, clip.y), low), glm::min(glm::vec2(clip.z, clip.w), high));
        if (!Contains(childClip)) {
            return; // everything below is clipped away
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        BuildTree(*object.Child(i), &frame, toWorld, toCanvas, alpha, childClip, false, mesh);
    }
}

} // namespace

UiRenderer::UiRenderer() {
    contextListener = GlContext::OnReplaced([this] { ForgetGl(); });
}

UiRenderer::~UiRenderer() {
    GlContext::Unsubscribe(contextListener);
    *alive = false; // the renderer may outlive this service while the world is torn down
    ReleaseGl();
}

void UiRenderer::Install(Renderer& target) {
    if (overlayId != 0) {
        return;
    }
    overlayId = target.AddOverlay(OVERLAY_ORDER, [this, flag = alive](Renderer::OverlayContext& context) {
        if (*flag) {
            Draw(context.renderer, context.width, context.height);
        }
    });
}

void UiRenderer::BuildCanvas(Canvas& canvas, UiMesh& mesh) {
    mesh.Clear();
    const glm::vec4 noClip(-UiMesh::NO_CLIP, -UiMesh::NO_CLIP, UiMesh::NO_CLIP, UiMesh::NO_CLIP);
    BuildTree(canvas.Owner(), nullptr, glm::mat4(1.0f), glm::mat4(1.0f), 1.0f, noClip, true, mesh);
}

bool UiRenderer::EnsureGl() {
    if (failed) {
        return false;
    }
    if (program) {
        return true;
    }
    std::string error;
    program = ShaderProgram::Build("UI", VERTEX_SHADER, FRAGMENT_SHADER, "", error);
    if (!program) {
        Log::Error("Failed to build the UI shader: " + error + ".");
        failed = true;
        return false;
    }
    textureLocation = glGetUniformLocation(program->GlName(), "uTexture");
    return true;
}

void UiRenderer::ReleaseGl(CanvasGeometry& geometry) {
    if (geometry.vertexArray != 0) {
        GLuint buffers[2] = {geometry.vertexBuffer, geometry.indexBuffer};
        glDeleteBuffers(2, buffers);
        GLuint arrays = geometry.vertexArray;
        glDeleteVertexArrays(1, &arrays);
    }
    geometry.vertexArray = geometry.vertexBuffer = geometry.indexBuffer = 0;
    geometry.uploaded = false;
}

void UiRenderer::ReleaseGl() {
    for (auto& [canvas, geometry] : kept) {
        ReleaseGl(*geometry);
    }
    program.reset();
}

void UiRenderer::ForgetGl() {
    for (auto& [canvas, geometry] : kept) {
        geometry->vertexArray = geometry->vertexBuffer = geometry->indexBuffer = 0;
        geometry->uploaded = false;
    }
    if (program) {
        program->Abandon();
        program.reset();
    }
}

bool UiRenderer::Upload(CanvasGeometry& geometry) {
    if (geometry.vertexArray == 0) {
        GLuint arrays = 0;
        GLuint names[2] = {0, 0};
        glGenVertexArrays(1, &arrays);
        glGenBuffers(2, names);
        geometry.vertexArray = arrays;
        geometry.vertexBuffer = names[0];
        geometry.indexBuffer = names[1];
        glBindVertexArray(geometry.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, geometry.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, geometry.indexBuffer);
        auto attribute = [](GLuint location, GLint size, GLenum type, GLboolean normalized, size_t offset) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, type, normalized, sizeof(UiVertex),
                                  reinterpret_cast<const void*>(offset));
        };
        attribute(0, 3, GL_FLOAT, GL_FALSE, offsetof(UiVertex, position));
        attribute(2, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, uv));
        attribute(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, color));
        attribute(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, outlineColor));
        attribute(5, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, canvas));
        attribute(6, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, clip));
        attribute(7, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, params));
    } else {
        glBindVertexArray(geometry.vertexArray);
    }
    if (!geometry.uploaded) {
        const auto& vertices = geometry.mesh.Vertices();
        glBindBuffer(GL_ARRAY_BUFFER, geometry.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(uint32_t)),
                     geometry.indices.data(), GL_STATIC_DRAW);
        geometry.uploaded = true;
    }
    return true;
}

const UiRenderer::CanvasGeometry& UiRenderer::Geometry(Canvas& canvas) {
    auto& slot = kept[&canvas];
    if (!slot) {
        slot = std::make_unique<CanvasGeometry>();
    }
    CanvasGeometry& geometry = *slot;
    const unsigned long long stamp = canvas.Owner().GetWorld().UiStamp();
    const glm::vec2 screen(Screen::Width(), Screen::Height());
    const glm::vec4 insets = SafeArea::ScreenInsets();
    if (geometry.creation == canvas.CreationIndex() && geometry.stamp == stamp && geometry.screen == screen &&
        geometry.insets == insets) {
        return geometry;
    }
    BuildCanvas(canvas, geometry.mesh);
    FontAtlas::FlushAll(); // glyphs rendered while collecting reach their textures before the draw
    geometry.batches = geometry.mesh.BuildBatches(geometry.indices);
    geometry.creation = canvas.CreationIndex();
    geometry.stamp = stamp;
    geometry.screen = screen;
    geometry.insets = insets;
    geometry.uploaded = false;
    ++geometryBuilds;
    return geometry;
}

void UiRenderer::Prune(const std::vector<Canvas*>& roots) {
    const unsigned long long structure = World::Current().StructureStamp();
    if (structure == prunedAt) {
        return;
    }
    prunedAt = structure;
    for (auto it = kept.begin(); it != kept.end();) {
        if (std::find(roots.begin(), roots.end(), it->first) == roots.end()) {
            ReleaseGl(*it->second);
            it = kept.erase(it);
        } else {
            ++it;
        }
    }
}

void UiRenderer::Draw(Renderer& target, int width, int height) {
    frameDrawCalls = 0;
    frameTriangles = 0;
    UiSystem::Current().Layout();
    const auto& canvases = UiSystem::Current().RootCanvases();
    Prune(canvases);
    if (canvases.empty() || !EnsureGl()) {
        lastDrawCalls = lastTriangles = 0;
        return;
    }
    program->Use();
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(textureLocation, 0);
    // World-space canvases stand in the scene: tested against its depth, drawn before the screen's layers.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    for (Canvas* canvas : canvases) {
        if (canvas->GetRenderMode() == CanvasRenderMode::WorldSpace && canvas->IsVisible()) {
            if (const Camera* camera = canvas->WorldCamera()) {
                DrawCanvas(target, *canvas, camera->ViewProjectionMatrix(), true);
            }
        }
    }
    glDisable(GL_DEPTH_TEST);
    glm::mat4 pixels =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    for (Canvas* canvas : canvases) {
        if (canvas->GetRenderMode() == CanvasRenderMode::ScreenSpace && canvas->IsVisible()) {
            DrawCanvas(target, *canvas, pixels, false);
        }
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    lastDrawCalls = frameDrawCalls;
    lastTriangles = frameTriangles;
}

void UiRenderer::DrawCanvas(Renderer& target, Canvas& canvas, const glm::mat4& viewProjection, bool) {
    Geometry(canvas);
    CanvasGeometry& geometry = *kept[&canvas];
    if (geometry.batches.empty()) {
        return;
    }
    program->Set(ShaderProgram::VIEW_PROJ, viewProjection);
    Upload(geometry);
    for (const auto& batch : geometry.batches) {
        Texture* texture = batch.texture != nullptr ? batch.texture : Texture::White().get();
        glBindTexture(GL_TEXTURE_2D, target.Gpu().TextureName(*texture));
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(batch.firstIndex) * sizeof(uint32_t)));
        int triangles = static_cast<int>(batch.indexCount / 3);
        target.CountDraw(triangles);
        ++frameDrawCalls;
        frameTriangles += triangles;
    }
}

} // namespace engine
