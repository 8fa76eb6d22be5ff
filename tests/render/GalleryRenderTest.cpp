// The "gallery" sample through the real renderer, one frame per clip, side by side in a contact sheet
// (render-output/gallery-contact-sheet.png) for a person to look at. The checks are what that person would
// say: every figure and name is inside the picture and clear of its neighbours, each character shows its own
// colour, the cast is colourful, the clips visibly change the poses and the title marks the clip playing.
//
// Figures are measured as drawn: a character's box comes from its skinned vertices in the current pose plus
// the rigid meshes it carries (its hat), projected through the gallery's camera.
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "samples/SampleGallery.h"
#include "samples/SampleGalleryDirector.h"
#include "tests/render/RenderFixture.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace render_tests {
namespace {

using engine::GameObject;
using samples::SampleGallery;
using samples::SampleGalleryDirector;

struct Box {
    glm::vec2 min{FLT_MAX};
    glm::vec2 max{-FLT_MAX};

    void Add(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool Empty() const { return min.x > max.x; }
    glm::vec2 Size() const { return Empty() ? glm::vec2(0.0f) : max - min; }
    bool Overlaps(const Box& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
    // How far into `other` this box reaches from above or below, as a share of its height.
    float VerticalOverlap(const Box& other) const {
        if (!Overlaps(other)) {
            return 0.0f;
        }
        return (std::min(max.y, other.max.y) - std::max(min.y, other.min.y)) / std::max(other.Size().y, 1.0f);
    }
};

struct Figure {
    std::string name;
    GameObject* object = nullptr;
    bool character = false;
    float feet = 0.0f; // the top of its shelf
};

GameObject* Find(const std::string& path) {
    GameObject* object = GameObject::Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object;
}

// A pixel of this colour under the toon bands: the colour scaled by the light (shade to full) plus its glow,
// a little off.
bool LitShadeOf(const glm::vec3& pixel, const glm::vec3& color, const glm::vec3& emission = glm::vec3(0.0f)) {
    for (float k = 0.6f; k <= 1.15f; k += 0.025f) {
        if (glm::length(pixel - glm::min(color * k + emission, glm::vec3(1.0f))) < 0.07f) {
            return true;
        }
    }
    return false;
}

float Hue(const glm::vec3& c) {
    float hi = std::max({c.x, c.y, c.z});
    float lo = std::min({c.x, c.y, c.z});
    if (hi - lo < 1e-4f) {
        return 0.0f;
    }
    float h = hi == c.x   ? std::fmod((c.y - c.z) / (hi - lo), 6.0f)
              : hi == c.y ? (c.z - c.x) / (hi - lo) + 2.0f
                          : (c.x - c.y) / (hi - lo) + 4.0f;
    return std::fmod(h * 60.0f + 360.0f, 360.0f);
}

// The looks a renderer's parts are drawn with: the material colour times each part's vertex colour (parts
// that differ only in colour share one material and keep theirs in the vertices), with its glow.
std::vector<std::pair<glm::vec3, glm::vec3>> PartLooks(const engine::Renderable& renderer,
                                                       const engine::Mesh& mesh) {
    std::vector<std::pair<glm::vec3, glm::vec3>> looks;
    for (const auto& material : renderer.SharedMaterials()) {
        const glm::vec3 color(material->Color());
        const glm::vec3 glow(material->GetColor("_Emission"));
        for (size_t v = 0; v < std::max<size_t>(mesh.Colors.size(), 1); ++v) {
            std::pair<glm::vec3, glm::vec3> look{
                color * (mesh.Colors.empty() ? glm::vec3(1.0f) : glm::vec3(mesh.Colors[v])),
                glow + (mesh.Emissions.empty() ? glm::vec3(0.0f) : glm::vec3(mesh.Emissions[v]))};
            if (std::find(looks.begin(), looks.end(), look) == looks.end()) {
                looks.push_back(look);
            }
        }
    }
    return looks;
}

// The body's colour: the one most of the body mesh wears.
glm::vec3 BodyColour(const GameObject& character) {
    if (auto* body = character.GetComponentInChildren<engine::SkinnedMeshRenderer>();
        body != nullptr && body->GetMesh() && body->MaterialCount() > 0) {
        const engine::Mesh& mesh = *body->GetMesh();
        std::vector<std::pair<glm::vec4, int>> counts;
        for (const glm::vec4& c : mesh.Colors) {
            auto it =
                std::find_if(counts.begin(), counts.end(), [&c](const auto& e) { return e.first == c; });
            if (it == counts.end()) {
                counts.emplace_back(c, 1);
            } else {
                ++it->second;
            }
        }
        auto most = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
        const glm::vec3 tint = most != counts.end() ? glm::vec3(most->first) : glm::vec3(1.0f);
        return glm::vec3(body->SharedMaterial(0)->Color()) * tint;
    }
    ADD_FAILURE() << character.Name() << " has no body";
    return glm::vec3(-1.0f);
}

class GalleryRender : public RenderFixture {
protected:
    static bool IsBackground(const glm::vec3& pixel) {
        return Distance(pixel, glm::vec3(SampleGallery::BACKGROUND)) < 0.05f;
    }
    // Where the figure's geometry lands on screen now.
    // What sinks into the shelf top at height `feet` (a tail swinging low) is hidden by the shelf.
    static Box ScreenBox(const GameObject& figure, float feet) {
        Box box;
        auto add = [&box, feet](const glm::vec3& world) {
            if (world.y > feet - 0.02f || world.y < feet - SampleGallery::SHELF_THICKNESS) {
                box.Add(Project(world));
            }
        };
        for (auto* skinned : figure.GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
            skinned->UpdateJoints();
            const std::vector<glm::vec4>& rows = skinned->JointRows();
            const engine::Mesh& mesh = *skinned->GetMesh();
            for (size_t v = 0; v < mesh.Positions.size(); ++v) {
                glm::vec4 p(mesh.Positions[v], 1.0f);
                glm::vec3 world(0.0f);
                for (int k = 0; k < 4; ++k) {
                    size_t joint = mesh.Joints[v][k];
                    float weight = mesh.Weights[v][k];
                    if (weight > 0.0f && joint * 3 + 2 < rows.size()) {
                        world +=
                            weight * glm::vec3(glm::dot(rows[joint * 3], p), glm::dot(rows[joint * 3 + 1], p),
                                               glm::dot(rows[joint * 3 + 2], p));
                    }
                }
                add(world);
            }
        }
        for (auto* rigid : figure.GetComponentsInChildren<engine::MeshRenderer>()) {
            const engine::Mesh& mesh = *rigid->GetMesh();
            const glm::mat4& toWorld = rigid->GetTransform().LocalToWorld();
            for (const glm::vec3& p : mesh.Positions) {
                add(glm::vec3(toWorld * glm::vec4(p, 1.0f)));
            }
        }
        return box;
    }

    // The block of text a label draws (not its whole rectangle), on screen.
    static Box TextBox(const GameObject* canvas) {
        auto* label = canvas != nullptr ? canvas->GetComponentInChildren<engine::Label>() : nullptr;
        Box box;
        if (label == nullptr) {
            return box;
        }
        const engine::RectTransform& rect = label->GetRectTransform();
        glm::vec2 center = rect.LocalRect().Center();
        glm::vec2 half = label->Layout().Size() * 0.5f;
        for (glm::vec2 corner :
             {center - half, center + half, glm::vec2(center.x - half.x, center.y + half.y),
              glm::vec2(center.x + half.x, center.y - half.y)}) {
            box.Add(Project(glm::vec3(rect.LocalToWorld() * glm::vec4(corner, 0.0f, 1.0f))));
        }
        return box;
    }

    // Pixels of the box (inset by a pixel) that `match` accepts, as a share of all of them, and how many.
    template <class Match>
    std::pair<float, int> Coverage(const engine::Image& frame, const Box& box, Match match) {
        int hits = 0;
        int total = 0;
        for (float y = std::floor(box.min.y) + 1.0f; y < box.max.y - 1.0f; y += 1.0f) {
            for (float x = std::floor(box.min.x) + 1.0f; x < box.max.x - 1.0f; x += 1.0f) {
                ++total;
                hits += match(PixelAt(frame, {x, y})) ? 1 : 0;
            }
        }
        return {total > 0 ? static_cast<float>(hits) / static_cast<float>(total) : 0.0f, hits};
    }

    void SetUp() override {
        RenderFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        {
            engine::World::BuildScope scope(app->GetWorld());
            SampleGallery::Build(app->GetWorld(), app->Options());
        }
        GameObject* root = Find(SampleGallery::ROOT);
        ASSERT_NE(root, nullptr);
        director = root->GetComponent<SampleGalleryDirector>();
        ASSERT_NE(director, nullptr);
        director->SetAutoPlay(false);
        auto add = [this](const std::string& name, const std::string& path, bool character) {
            GameObject* object = Find(path);
            if (object != nullptr) {
                figures.push_back({name, object, character, object->GetTransform().Position().y});
            }
        };
        for (const char* name : SampleGallery::CAST) {
            add(name, std::string("Gallery/Cast/") + name, true);
            add(std::string(name) + "WithHat", std::string("Gallery/Cast/") + name + "WithHat", true);
        }
        for (const char* hat : SampleGallery::HATS) {
            add(hat, std::string("Gallery/Hats/") + hat + "Stand", false);
        }
        ASSERT_EQ(figures.size(), 2 * SampleGallery::CAST.size() + SampleGallery::HATS.size());
        RunFrames(2);
        engine::Time::SetTimeScale(0.0f);
        ASSERT_EQ(director->CharacterCount(), 2 * SampleGallery::CAST.size())
            << "every character has an animator";
    }

    // Switches everyone to clip `index` and plays it, in steps of 1/60 s, until the pose is well under way
    // (past the cross-fade; a fall lying still, a cheer at the top of its jump), then draws that frame. Game
    // time stands still, so slow frames of the software driver do not move the poses on.
    engine::Image Pose(int index) {
        constexpr std::array<float, 4> AT = {0.3f, 0.2f, 1.1f, 0.42f};
        const std::string clip = SampleGalleryDirector::CLIPS[static_cast<size_t>(index)];
        director->Show(index);
        for (const Figure& figure : figures) {
            auto* animator = figure.character ? figure.object->GetComponent<engine::Animator>() : nullptr;
            if (animator == nullptr) {
                continue;
            }
            auto ready = [&] {
                return animator->CurrentState() == clip && !animator->IsInTransition() &&
                       animator->StateTime() >= AT[static_cast<size_t>(index)];
            };
            for (int step = 0; step < 300 && !ready(); ++step) {
                animator->Update(1.0f / 60.0f);
            }
            EXPECT_TRUE(ready()) << figure.name << " did not get into " << clip;
        }
        return Capture(clip);
    }

    std::vector<Box> Boxes() const {
        std::vector<Box> boxes;
        for (const Figure& figure : figures) {
            boxes.push_back(ScreenBox(*figure.object, figure.feet));
        }
        return boxes;
    }

    SampleGalleryDirector* director = nullptr;
    std::vector<Figure> figures;
};

TEST_F(GalleryRender, ContactSheetShowsTheWholeCastClearlyInEveryClip) {
    std::vector<engine::Image> frames;
    std::vector<std::vector<Box>> poses;
    std::vector<float> highlight; // where the title's highlighted word sits, left to right
    for (int clip = 0; clip < 4; ++clip) {
        SCOPED_TRACE(SampleGalleryDirector::CLIPS[static_cast<size_t>(clip)]);
        engine::Image frame = Pose(clip);
        std::vector<Box> boxes = Boxes();
        std::vector<std::pair<std::string, Box>> texts;
        for (const Figure& figure : figures) {
            if (figure.name.find("WithHat") == std::string::npos) {
                texts.emplace_back(figure.name, TextBox(Find("Gallery/Labels/" + figure.name + "Label")));
            }
        }
        const glm::vec2 size(frame.width, frame.height);
        for (size_t i = 0; i < figures.size(); ++i) {
            const Box& box = boxes[i];
            EXPECT_TRUE(box.min.x >= 0.0f && box.min.y >= 0.0f && box.max.x <= size.x && box.max.y <= size.y)
                << figures[i].name << " is cut off by the frame's edge";
            EXPECT_GT(box.Size().y, size.y * 0.03f) << figures[i].name << " is too small to make out";
            // Drawn, not a hole: a good share of its box is figure rather than backdrop.
            EXPECT_GT(Coverage(frame, box, [](const glm::vec3& p) { return !IsBackground(p); }).first, 0.3f)
                << figures[i].name;
            for (size_t j = i + 1; j < figures.size(); ++j) {
                EXPECT_FALSE(box.Overlaps(boxes[j])) << figures[i].name << " runs into " << figures[j].name;
            }
            for (const auto& [name, text] : texts) {
                // A kicking foot may touch the top of its name plate; nothing may cover the letters.
                EXPECT_LT(box.VerticalOverlap(text), 0.2f) << figures[i].name << " covers the name " << name;
            }
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            const Box& text = texts[i].second;
            EXPECT_TRUE(text.min.x >= 0.0f && text.max.x <= size.x && text.min.y >= 0.0f &&
                        text.max.y <= size.y)
                << "the name " << texts[i].first << " is cut off";
            for (size_t j = i + 1; j < texts.size(); ++j) {
                EXPECT_FALSE(text.Overlaps(texts[j].second)) << texts[i].first << " and " << texts[j].first;
            }
            // Dark letters on the light plate.
            auto [ink, inkPixels] = Coverage(frame, text, [](const glm::vec3& p) {
                return Distance(p, glm::vec3(SampleGallery::INK)) < 0.25f;
            });
            auto [plate, platePixels] =
                Coverage(frame, text, [](const glm::vec3& p) { return Luminance(p) > 0.7f; });
            EXPECT_GT(ink, 0.12f) << "the name " << texts[i].first << " is hard to read";
            EXPECT_GT(plate, 0.3f) << "the name " << texts[i].first << " is hard to read";
        }
        glm::vec3 gold(1.0f, 0.824f, 0.247f); // the title's highlight, #ffd23f
        Box title = TextBox(Find(SampleGallery::TITLE));
        float sum = 0.0f;
        int count = 0;
        for (float y = title.min.y; y < title.max.y; y += 1.0f) {
            for (float x = title.min.x; x < title.max.x; x += 1.0f) {
                if (Distance(PixelAt(frame, {x, y}), gold) < 0.12f) {
                    sum += x;
                    ++count;
                }
            }
        }
        EXPECT_GT(count, 30) << "the clip playing is marked in the title";
        highlight.push_back(count > 0 ? sum / static_cast<float>(count) : 0.0f);
        frames.push_back(std::move(frame));
        poses.push_back(std::move(boxes));
    }

    // The four frames side by side.
    engine::Image sheet;
    sheet.width = frames[0].width * 4;
    sheet.height = frames[0].height;
    sheet.rgba.resize(static_cast<size_t>(sheet.width) * sheet.height * 4);
    for (int f = 0; f < 4; ++f) {
        for (int y = 0; y < sheet.height; ++y) {
            std::copy_n(frames[f].At(0, y), frames[f].width * 4,
                        &sheet.rgba[(static_cast<size_t>(y) * sheet.width + f * frames[f].width) * 4]);
        }
    }
    EXPECT_TRUE(engine::ImageCodec::WritePng(outputDir / "gallery-contact-sheet.png", sheet));

    for (int clip = 1; clip < 4; ++clip) {
        EXPECT_GT(highlight[clip], highlight[clip - 1]) << "the mark moves along the title with the clips";
    }
    // What the clips do to the characters, as seen: lying down after a fall, off the shelf mid-cheer.
    int fallen = 0;
    int inTheAir = 0;
    int characters = 0;
    for (size_t i = 0; i < figures.size(); ++i) {
        if (!figures[i].character) {
            continue;
        }
        ++characters;
        const Box& idle = poses[0][i];
        fallen += poses[2][i].Size().y < idle.Size().y * 0.85f ? 1 : 0;
        inTheAir += poses[3][i].min.y > idle.min.y + idle.Size().y * 0.1f ? 1 : 0;
    }
    EXPECT_GE(fallen, characters * 3 / 4);
    EXPECT_GE(inTheAir, characters * 3 / 4);
}

TEST_F(GalleryRender, EveryCharacterShowsItsOwnColourAndTheCastIsColourful) {
    engine::Image frame = Pose(0);
    for (glm::vec2 corner : {glm::vec2(2.0f, 2.0f), glm::vec2(frame.width - 3.0f, frame.height - 3.0f)}) {
        EXPECT_TRUE(IsBackground(PixelAt(frame, corner))) << "the backdrop shows at the corners";
    }
    std::vector<bool> hues(12, false);
    for (const Figure& figure : figures) {
        if (!figure.character) {
            continue;
        }
        glm::vec3 body = BodyColour(*figure.object);
        auto [share, pixels] = Coverage(frame, ScreenBox(*figure.object, figure.feet),
                                        [&](const glm::vec3& p) { return LitShadeOf(p, body); });
        EXPECT_GT(pixels, 40) << figure.name << " does not show its body colour where it stands";
        float saturation = std::max({body.x, body.y, body.z}) - std::min({body.x, body.y, body.z});
        if (pixels > 40 && saturation > 0.25f) {
            hues[static_cast<size_t>(Hue(body) / 30.0f) % 12] = true;
        }
    }
    EXPECT_GE(std::count(hues.begin(), hues.end(), true), 6) << "the cast spans the colour wheel";

    // A worn hat replaces the character's own one and shows above its head.
    for (size_t i = 0; i < SampleGallery::CAST.size(); ++i) {
        GameObject* face = Find(std::string("Gallery/Cast/") + SampleGallery::CAST[i] + "WithHat/" +
                                SampleGallery::HAT_BONE);
        ASSERT_NE(face, nullptr);
        if (GameObject* own = face->FindChild("DefaultHat")) {
            EXPECT_FALSE(own->ActiveInHierarchy()) << SampleGallery::CAST[i];
        }
        GameObject* hat = face->FindChild(SampleGallery::HatOf(i));
        ASSERT_NE(hat, nullptr) << SampleGallery::CAST[i];
        auto* renderer = hat->GetComponentInChildren<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        const auto looks = PartLooks(*renderer, *renderer->GetMesh());
        auto [share, pixels] = Coverage(frame, ScreenBox(*hat, -FLT_MAX), [&](const glm::vec3& p) {
            for (const auto& [color, glow] : looks) {
                if (LitShadeOf(p, color, glow)) {
                    return true;
                }
            }
            return false;
        });
        EXPECT_GT(pixels, 10) << SampleGallery::HatOf(i) << " on " << SampleGallery::CAST[i];
    }
}

} // namespace
} // namespace render_tests
