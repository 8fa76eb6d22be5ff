/*
 * Turns the object trees of the root canvases into meshes, keeps those until something they depend
 * on changes, and draws them in two passes: world-space canvases against the scene's depth, then
 * screen canvases in pixels. A separate step lays the opaque boxes of screen canvases into the
 * depth buffer before the scene, so that covered fragments are not shaded. Both entry points, Draw
 * and DrawOccluders, refresh the layout, prune the kept geometry and then fetch it through
 * Geometry, so whichever runs second can reuse the first one's work. GL objects are made on first
 * use, and are either deleted or, after a context change, simply forgotten.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Sprite.h"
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

// The locations must match the attribute setup in Upload; location 1 is not used. Clip box and
// parameters are flat because they are the same on every vertex of a primitive, and an
// interpolated mode number could round to the wrong mode.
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
// Modes: 0 picture times colour, 1 distance-field glyph, 2 plain colour. Glyph fields hold the distance in
// alpha, 0.5 at the edge; the edge is smoothed over about one pixel on screen whatever the scale. params.x
// also carries the unit of the vertex's texture (mode + 4 x slot, see UiDrawList): one program variant per
// number of units, so a draw of one texture reads just that one.
std::string FragmentShader(int textures) {
    // Writes one sampler per unit and a Sample function that picks among them with a chain of ifs.
    // The last unit has no condition, so the function always returns a value: with two units, slot
    // 0 reads uTexture0 and any other slot reads uTexture1.
    std::string samplers;
    std::string sample = "vec4 Sample(int slot, vec2 uv) {\n";
    for (int i = 0; i < textures; ++i) {
        std::string name = "uTexture" + std::to_string(i);
        samplers += "uniform sampler2D " + name + ";\n";
        if (i + 1 < textures) {
            sample += "    if (slot == " + std::to_string(i) + ") {\n        return texture(" + name +
                      ", uv);\n    }\n";
        } else {
            sample += "    return texture(" + name + ", uv);\n}\n";
        }
    }
    // The code in params.x is unpacked with bit operations: 6 gives mode 6 & 3 = 2 and slot 6 >> 2
    // = 1. For glyphs, `dilate` lowers the distance at which the face begins and `outline` lowers
    // it further for the outer edge: 0.1 each puts them at 0.4 and 0.3. The output is not
    // premultiplied by alpha, which the blend function in Draw relies on.
    return samplers + sample + R"(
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
    int code = int(vParams.x + 0.5);
    int mode = code & 3;
    // One fetch for every mode, outside the branches: a rasteriser that runs both sides of a branch (a CPU
    // one) pays for one texture read a pixel, not one per side.
    vec4 sampled = Sample(code >> 2, vUv);
    vec4 color;
    if (mode == 2) {
        color = vColor;
    } else if (mode == 0) {
        color = sampled * vColor;
    } else {
        float d = sampled.a;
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
}

// Depth only, at the near plane: the scene's fragments there fail their depth test before shading.
constexpr const char* OCCLUDER_VERTEX_SHADER = R"(
layout(location = 0) in vec3 aPosition;
void main() {
    vec4 p = uViewProj * vec4(aPosition, 1.0);
    gl_Position = vec4(p.xy, -p.w, p.w);
}
)";
// The colour is masked off in DrawOccluders; only the depth matters.
constexpr const char* OCCLUDER_FRAGMENT_SHADER = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(0.0);
}
)";

// How far inside a box's edge a pixel's centre must lie to count as covered (of a screen pixel): the UI's
// own quads decide an edge pixel with the same rule, but their corners come out of other sums.
constexpr float OCCLUDER_INSET = 1.0f / 32.0f;

// Tells whether a clip box is not inverted. A box of zero width or height still passes.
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
    // Groups multiply: a parent alpha of 0.5 and a group of 0.8 give 0.4. A group that ignores its
    // parents starts again from 1, which also drops the groups handled before it on the same
    // object, and gives 0.8.
    for (const CanvasGroup* group : rect->Groups()) {
        if (group->Enabled()) {
            alpha = (group->IgnoreParentGroups() ? 1.0f : alpha) * group->Alpha();
        }
    }
    if (alpha <= 0.0f) {
        return; // a faded-out group draws nothing below it
    }
    RectTransform::Frame frame = rect->ComputeFrame(parentFrame != nullptr ? &parentFrame->rect : nullptr);
    // Canvas space is the root's own local space, so the root's frame enters the world matrix but
    // not the canvas matrix. Clipping therefore does not depend on where the canvas stands.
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
            // Set again for each graphic, since Populate receives the mesh itself and could leave
            // another state behind.
            mesh.SetState(state);
            graphic->Populate(mesh);
        }
    }
    // The mask narrows the box for the children only; the graphics of the masking object were
    // added above with the inherited box.
    glm::vec4 childClip = clip;
    if (const auto* mask = rect->Mask(); mask != nullptr && mask->Enabled()) {
        // Takes the box around the four transformed corners, so a rotated mask clips to its
        // enclosing upright box rather than to its exact outline.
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
        // Two nested masks that do not meet give an inverted box, for example low x = 200 and high
        // x = 100.
        if (!Contains(childClip)) {
            return; // everything below is clipped away
        }
    }
    // Children come after their parent's graphics and in sibling order, which is what puts later
    // ones on top.
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        BuildTree(*object.Child(i), &frame, toWorld, toCanvas, alpha, childClip, false, mesh);
    }
}

} // namespace

UiRenderer::UiRenderer() {
    contextListener = GlContext::OnReplaced([this] { ForgetGl(); });
}

UiRenderer::~UiRenderer() {
    // The listener captures `this`, so it has to be gone before the object is.
    GlContext::Unsubscribe(contextListener);
    *alive = false; // the renderer may outlive this service while the world is torn down
    ReleaseGl();
}

void UiRenderer::Install(Renderer& target) {
    // A non-zero id means the callbacks are already registered; adding them again would draw the
    // UI twice.
    if (overlayId != 0) {
        return;
    }
    // The callback holds its own copy of `alive` and tests it before touching `this`, which may
    // already be destroyed.
    overlayId = target.AddOverlay(OVERLAY_ORDER, [this, flag = alive](Renderer::OverlayContext& context) {
        if (*flag) {
            Draw(context.renderer, context.width, context.height);
        }
    });
    occluderId = target.AddOccluder([this, flag = alive](Renderer::OverlayContext& context) {
        if (*flag) {
            DrawOccluders(context.renderer, context.width, context.height);
        }
    });
}

void UiRenderer::BuildCanvas(Canvas& canvas, UiMesh& mesh) {
    mesh.Clear();
    const glm::vec4 noClip(-UiMesh::NO_CLIP, -UiMesh::NO_CLIP, UiMesh::NO_CLIP, UiMesh::NO_CLIP);
    BuildTree(canvas.Owner(), nullptr, glm::mat4(1.0f), glm::mat4(1.0f), 1.0f, noClip, true, mesh);
}

// Building the one-texture program doubles as the test of whether the UI can be drawn at all.
bool UiRenderer::EnsureGl(Renderer& target) {
    return !failed && Program(target, 1) != nullptr;
}

// Returns the variant for this number of units, building it the first time it is asked for; index
// 0 holds the one for a single texture. A failed build sets `failed`, after which EnsureGl turns
// the whole UI off instead of compiling again every frame.
ShaderProgram* UiRenderer::Program(Renderer& target, int textures) {
    const int units = std::clamp(textures, 1, UiDrawList::MAX_TEXTURES);
    auto& program = programs[static_cast<size_t>(units - 1)];
    if (program || failed) {
        return program.get();
    }
    std::string error;
    program = ShaderProgram::Build(units == 1 ? "UI" : "UI/" + std::to_string(units), VERTEX_SHADER,
                                   FragmentShader(units), "", error, target.Programs().BinaryStore());
    if (!program) {
        Log::Error("Failed to build the UI shader: " + error + ".");
        failed = true;
        return nullptr;
    }
    // glUniform1i acts on the program in use, so this must come before the loop. Sampler i reads
    // unit i for good, which is the layout DrawPass binds to.
    program->Use();
    for (int i = 0; i < units; ++i) {
        glUniform1i(glGetUniformLocation(program->GlName(), ("uTexture" + std::to_string(i)).c_str()), i);
    }
    return program.get();
}

// Upload makes the array and both buffers together, so the array's name stands for all three. The
// packed list is kept, and clearing `uploaded` makes the next Upload send it again.
void UiRenderer::ReleaseGl(Pass& pass) {
    if (pass.vertexArray != 0) {
        GLuint buffers[2] = {pass.vertexBuffer, pass.indexBuffer};
        glDeleteBuffers(2, buffers);
        GLuint arrays = pass.vertexArray;
        glDeleteVertexArrays(1, &arrays);
    }
    pass.vertexArray = pass.vertexBuffer = pass.indexBuffer = 0;
    pass.uploaded = false;
}

void UiRenderer::ReleaseGl() {
    ReleaseGl(worldPass);
    ReleaseGl(screenPass);
    if (occluderArray != 0) {
        GLuint buffers[2] = {occluderBuffer, occluderIndices};
        glDeleteBuffers(2, buffers);
        GLuint arrays = occluderArray;
        glDeleteVertexArrays(1, &arrays);
    }
    occluderArray = occluderBuffer = occluderIndices = 0;
    occluderUploaded = false;
    occluderProgram.reset();
    for (auto& program : programs) {
        program.reset();
    }
}

// For a replaced context: the old names mean nothing in the new one and could even match new
// objects there, so they are zeroed without a delete call. The geometry in main memory stays, and
// is uploaded again at the next draw.
void UiRenderer::ForgetGl() {
    for (Pass* pass : {&worldPass, &screenPass}) {
        pass->vertexArray = pass->vertexBuffer = pass->indexBuffer = 0;
        pass->uploaded = false;
    }
    for (auto& program : programs) {
        if (program) {
            program->Abandon();
            program.reset();
        }
    }
    if (occluderProgram) {
        occluderProgram->Abandon();
        occluderProgram.reset();
    }
    occluderArray = occluderBuffer = occluderIndices = 0;
    occluderUploaded = false;
    boundTextures.fill(0);
}

// Creates the GL objects if there are none, binds the vertex array for the draw that follows, and
// sends the data only if the list was packed again or the objects are new.
void UiRenderer::Upload(Pass& pass) {
    if (pass.vertexArray == 0) {
        GLuint arrays = 0;
        GLuint names[2] = {0, 0};
        glGenVertexArrays(1, &arrays);
        glGenBuffers(2, names);
        pass.vertexArray = arrays;
        pass.vertexBuffer = names[0];
        pass.indexBuffer = names[1];
        glBindVertexArray(pass.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, pass.vertexBuffer);
        // Bound while the vertex array is bound, so the array remembers it. That is why the index
        // upload below needs no bind of its own.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pass.indexBuffer);
        auto attribute = [](GLuint location, GLint size, GLenum type, GLboolean normalized, size_t offset) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, type, normalized, sizeof(UiVertex),
                                  reinterpret_cast<const void*>(offset));
        };
        attribute(0, 3, GL_FLOAT, GL_FALSE, offsetof(UiVertex, position));
        attribute(2, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, uv));
        // Normalised bytes: 255 reaches the shader as 1.0. Together with the byte order of Pack,
        // red arrives in the first component on a little-endian machine.
        attribute(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, color));
        attribute(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, outlineColor));
        attribute(5, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, canvas));
        attribute(6, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, clip));
        attribute(7, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, params));
    } else {
        glBindVertexArray(pass.vertexArray);
    }
    if (!pass.uploaded) {
        const auto& vertices = pass.list.Vertices();
        const auto& indices = pass.list.Indices();
        glBindBuffer(GL_ARRAY_BUFFER, pass.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        pass.uploaded = true;
    }
}

// Returns the kept mesh and batches of a canvas, rebuilding them when the UI stamp, the screen
// size, the safe-area insets or the sprites' opacity generation differ from those of the last
// build. The map is keyed by address, so the creation index is compared too: a new canvas may sit
// where a destroyed one was.
const UiRenderer::CanvasGeometry& UiRenderer::Geometry(Canvas& canvas) {
    auto& slot = kept[&canvas];
    if (!slot) {
        slot = std::make_unique<CanvasGeometry>();
    }
    CanvasGeometry& geometry = *slot;
    // Read before the build and stored after it, so a change noted while the graphics populate
    // leads to another build at the next call.
    const unsigned long long stamp = canvas.Owner().GetWorld().UiStamp();
    const glm::vec2 screen(Screen::Width(), Screen::Height());
    const glm::vec4 insets = SafeArea::ScreenInsets();
    const unsigned long long opacity = Sprite::OpacityGeneration();
    if (geometry.creation == canvas.CreationIndex() && geometry.stamp == stamp && geometry.screen == screen &&
        geometry.insets == insets && geometry.opacity == opacity) {
        return geometry;
    }
    BuildCanvas(canvas, geometry.mesh);
    FontAtlas::FlushAll(); // glyphs rendered while collecting reach their textures before the draw
    geometry.batches = geometry.mesh.BuildBatches(geometry.indices);
    geometry.creation = canvas.CreationIndex();
    geometry.stamp = stamp;
    geometry.screen = screen;
    geometry.insets = insets;
    geometry.opacity = opacity;
    // The counter is shared by all canvases, so a build number never stands for two different
    // meshes. Prepare and DrawOccluders compare it to notice a rebuild behind an unchanged canvas
    // pointer.
    geometry.build = ++geometryBuilds;
    return geometry;
}

// Drops the geometry of canvases that are no longer roots. It does the search only when the
// world's structure stamp has moved, and compares the keys as addresses without dereferencing
// them, since a canvas may already be gone.
void UiRenderer::Prune(const std::vector<Canvas*>& roots) {
    const unsigned long long structure = World::Current().StructureStamp();
    if (structure == prunedAt) {
        return;
    }
    prunedAt = structure;
    for (auto it = kept.begin(); it != kept.end();) {
        if (std::find(roots.begin(), roots.end(), it->first) == roots.end()) {
            it = kept.erase(it);
        } else {
            ++it;
        }
    }
}

// Joins the canvases of a pass into one list. If the same canvases come in the same order with the
// same builds and cameras, the packed list and its GL buffers are used again as they are.
void UiRenderer::Prepare(Pass& pass, std::vector<PassEntry> entries) {
    if (pass.packed && entries == pass.entries) {
        return;
    }
    pass.entries = std::move(entries);
    pass.list.Clear();
    pass.cameras.clear();
    for (const PassEntry& entry : pass.entries) {
        // Neighbouring canvases with the same camera share a group: cameras A, A, B give groups 0,
        // 0, 1. Screen canvases all have a null camera and end up together in group 0.
        if (pass.cameras.empty() || pass.cameras.back() != entry.camera) {
            pass.cameras.push_back(entry.camera);
        }
        // The entry exists because Draw called Geometry for each canvas it put into the pass.
        const CanvasGeometry& geometry = *kept[entry.canvas];
        pass.list.Add(geometry.mesh, geometry.indices, geometry.batches,
                      static_cast<int>(pass.cameras.size()) - 1);
    }
    pass.packed = true;
    pass.uploaded = false;
}

void UiRenderer::Draw(Renderer& target, int width, int height) {
    frameDrawCalls = 0;
    frameTriangles = 0;
    // Comes before any geometry is fetched, because the meshes are built from the laid-out
    // rectangles.
    UiSystem::Current().Layout();
    const auto& canvases = UiSystem::Current().RootCanvases();
    Prune(canvases);
    if (canvases.empty() || !EnsureGl(target)) {
        lastDrawCalls = lastTriangles = 0;
        return;
    }
    std::vector<PassEntry> world;
    std::vector<PassEntry> screen;
    for (Canvas* canvas : canvases) {
        if (!canvas->IsVisible()) {
            continue;
        }
        const bool inWorld = canvas->GetRenderMode() == CanvasRenderMode::WorldSpace;
        const Camera* camera = inWorld ? canvas->WorldCamera() : nullptr;
        // Without a camera there is no matrix to draw a world-space canvas with, so it is left
        // out.
        if (inWorld && camera == nullptr) {
            continue;
        }
        const CanvasGeometry& geometry = Geometry(*canvas);
        (inWorld ? world : screen).push_back(PassEntry{canvas, geometry.creation, geometry.build, camera});
    }
    Prepare(worldPass, std::move(world));
    Prepare(screenPass, std::move(screen));

    glEnable(GL_BLEND);
    // Alpha has factors of its own so that the target collects coverage: 0.5 drawn over 0.5 gives
    // 0.5 + 0.5 * 0.5 = 0.75. With the colour's factors it would come to 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // UI items rely on draw order alone. If they wrote depth, coplanar or nearby world-space items
    // could hide ones drawn after them.
    glDepthMask(GL_FALSE);
    // Other code may have bound textures since the last UI draw, so what was remembered is
    // dropped. Zero matches no real texture name and forces a bind.
    boundTextures.fill(0);
    // World-space canvases stand in the scene: tested against its depth, drawn before the screen's layers.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    DrawPass(target, worldPass, nullptr);
    glDisable(GL_DEPTH_TEST);
    // One unit is one pixel, with the origin at the bottom left.
    glm::mat4 pixels =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    DrawPass(target, screenPass, &pixels);
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    lastDrawCalls = frameDrawCalls;
    lastTriangles = frameTriangles;
}

bool UiRenderer::EnsureOccluderGl(Renderer& target) {
    if (!occluderProgram && !failed) {
        std::string error;
        occluderProgram =
            ShaderProgram::Build("UI/Occluder", OCCLUDER_VERTEX_SHADER, OCCLUDER_FRAGMENT_SHADER, "", error,
                                 target.Programs().BinaryStore()); // kept across runs: see Program()
        if (!occluderProgram) {
            Log::Error("Failed to build the UI occluder shader: " + error + ".");
            failed = true;
        }
    }
    if (!occluderProgram) {
        return false;
    }
    if (occluderArray == 0) {
        GLuint arrays = 0;
        GLuint names[2] = {0, 0};
        glGenVertexArrays(1, &arrays);
        glGenBuffers(2, names);
        occluderArray = arrays;
        occluderBuffer = names[0];
        occluderIndices = names[1];
        glBindVertexArray(occluderArray);
        glBindBuffer(GL_ARRAY_BUFFER, occluderBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, occluderIndices);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
        // The buffers are new and empty, so boxes computed earlier must be sent again.
        occluderUploaded = false;
    }
    return true;
}

void UiRenderer::DrawOccluders(Renderer& target, int width, int height) {
    if (!occluding) {
        occluderRects.clear();
        return;
    }
    // The 3D comes first, so the layout must be current now (the UI's own draw finds it done).
    UiSystem::Current().Layout();
    const auto& canvases = UiSystem::Current().RootCanvases();
    Prune(canvases);
    std::vector<PassEntry> entries;
    for (Canvas* canvas : canvases) {
        // World-space canvases are left out: their boxes are in world units, not in pixels of the
        // screen.
        if (canvas->IsVisible() && canvas->GetRenderMode() != CanvasRenderMode::WorldSpace) {
            const CanvasGeometry& geometry = Geometry(*canvas);
            entries.push_back(PassEntry{canvas, geometry.creation, geometry.build, nullptr});
        }
    }
    const glm::ivec2 screen(width, height);
    // The boxes are gathered again only when a canvas was rebuilt, the set of canvases changed or
    // the target was resized.
    if (entries != occluderEntries || screen != occluderScreen) {
        occluderEntries = std::move(entries);
        occluderScreen = screen;
        occluderRects.clear();
        for (const PassEntry& entry : occluderEntries) {
            for (const glm::vec4& box : kept[entry.canvas]->mesh.Occluders()) {
                glm::vec4 inner(glm::max(glm::vec2(box.x, box.y) + OCCLUDER_INSET, glm::vec2(0.0f)),
                                glm::min(glm::vec2(box.z, box.w) - OCCLUDER_INSET, glm::vec2(screen)));
                // After the inset a box must still be a full pixel wide and high. One from 10 to
                // 11 shrinks to 0.9375 and is dropped; one from 10 to 12 becomes 10.03125 to
                // 11.96875 and covers the pixel centres 10.5 and 11.5.
                if (inner.z - inner.x >= 1.0f && inner.w - inner.y >= 1.0f) { // covers a pixel's centre
                    occluderRects.push_back(inner);
                }
            }
        }
        occluderUploaded = false;
    }
    if (occluderRects.empty() || !EnsureOccluderGl(target)) {
        return;
    }
    glBindVertexArray(occluderArray);
    if (!occluderUploaded) {
        std::vector<glm::vec2> corners;
        std::vector<uint32_t> indices;
        corners.reserve(occluderRects.size() * 4);
        indices.reserve(occluderRects.size() * 6);
        for (const glm::vec4& box : occluderRects) {
            const auto first = static_cast<uint32_t>(corners.size());
            corners.insert(corners.end(), {{box.x, box.y}, {box.z, box.y}, {box.z, box.w}, {box.x, box.w}});
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
        glBindBuffer(GL_ARRAY_BUFFER, occluderBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(glm::vec2)),
                     corners.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        occluderIndexCount = static_cast<int>(indices.size());
        occluderUploaded = true;
    }
    occluderProgram->Use();
    occluderProgram->Set(ShaderProgram::VIEW_PROJ,
                         glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height)));
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // GL writes depth only while the depth test is enabled, so the test is switched on and made to
    // pass always instead of being switched off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDrawElements(GL_TRIANGLES, occluderIndexCount, GL_UNSIGNED_INT, nullptr);
    // Colour writes and the depth function are put back at once; left as they were, what is drawn
    // next would write no colour and ignore depth.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(0);
    target.CountDraw(occluderIndexCount / 3);
}

// Draws the list of one pass. With `pixels` given, that matrix serves every draw; with null, each
// draw takes the matrix of its group's camera, so a world pass must not hold null cameras.
void UiRenderer::DrawPass(Renderer& target, Pass& pass, const glm::mat4* pixels) {
    if (pass.list.Draws().empty()) {
        return;
    }
    Upload(pass);
    for (const auto& draw : pass.list.Draws()) {
        ShaderProgram* program = Program(target, draw.textureCount);
        if (program == nullptr) {
            return;
        }
        program->Use();
        const Camera* camera = pass.cameras[static_cast<size_t>(draw.group)];
        program->Set(ShaderProgram::VIEW_PROJ, pixels != nullptr ? *pixels : camera->ViewProjectionMatrix());
        for (int unit = 0; unit < draw.textureCount; ++unit) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            // Named first: a texture changed since its last upload is copied again on this unit.
            const unsigned name = target.Gpu().TextureName(*draw.textures[static_cast<size_t>(unit)]);
            // Consecutive draws often share an atlas, so a unit that already holds the texture is
            // not bound again.
            if (boundTextures[static_cast<size_t>(unit)] != name) {
                glBindTexture(GL_TEXTURE_2D, name);
                boundTextures[static_cast<size_t>(unit)] = name;
            }
        }
        // The last argument is a byte offset into the bound index buffer: a first index of 300
        // becomes 1200.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(draw.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(draw.firstIndex) * sizeof(uint32_t)));
        int triangles = static_cast<int>(draw.indexCount / 3);
        target.CountDraw(triangles);
        ++frameDrawCalls;
        frameTriangles += triangles;
    }
}

} // namespace engine
