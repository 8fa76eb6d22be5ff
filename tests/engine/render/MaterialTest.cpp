// Shared materials, per-renderer instances and per-renderer overrides, as game code sees them.
#include "engine/render/Material.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProgram.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Material;
using engine::MaterialPropertyBlock;
using engine::MeshRenderer;

// Each test starts with two renderers drawing from one shared Toon material, then changes a look
// through the shared material, a renderer's own instance or a property block. The outline width
// resolved for each renderer shows whether the change reached the other renderer or leaked back
// into the shared material. The last test leaves the renderers aside and reads materials with
// nothing set.
class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        shared = Material::Create("Toon", "Body");
        shared->SetColor(glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
        shared->SetFloat("_OtlWidth", 0.02f);
        // Goes through the addresses of the members, since a loop over the pointers' values would
        // fill copies and leave a and b null.
        for (MeshRenderer** renderer : {&a, &b}) {
            *renderer = &engine::GameObject::Create("Model").AddComponent<MeshRenderer>();
            (*renderer)->SetSharedMaterial(shared);
        }
    }
    // What the renderer draws a renderer's slot 0 with: overrides over its material over the shader defaults.
    static float DrawnOutline(const MeshRenderer& r) {
        const Material& m = *r.SharedMaterial(0);
        return engine::ShaderProgram::ResolveFloat(engine::ShaderProperty::OutlineWidth(), r.Overrides(),
                                                   m.Values(), m.GetShader()->Defaults(), -1.0f);
    }

    // Declared first, so it is built before the other members and destroyed after them, when the
    // fixture's hold on the material is already gone.
    testing_support::TestWorld world{"material"};
    std::shared_ptr<Material> shared;
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
};

TEST_F(MaterialTest, ChangingTheSharedMaterialChangesEveryRendererThatUsesIt) {
    shared->SetColor(glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(a->SharedMaterial()->Color(), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(b->SharedMaterial()->Color(), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(a->HasMaterialInstance());
}

TEST_F(MaterialTest, AnInstanceIsMadeOnceAndChangesOnlyItsRenderer) {
    Material& own = a->GetMaterial();
    EXPECT_TRUE(a->HasMaterialInstance());
    EXPECT_EQ(&a->GetMaterial(), &own) << "the same instance on every call";
    // From here SharedMaterial returns the instance, which is how DrawnOutline, reading slot 0
    // through it, sees the 2.0 set below.
    EXPECT_NE(a->SharedMaterial().get(), shared.get());
    EXPECT_FLOAT_EQ(own.GetFloat("_OtlWidth"), 0.02f) << "it starts as a copy";
    own.SetFloat("_OtlWidth", 2.0f);
    EXPECT_FLOAT_EQ(DrawnOutline(*a), 2.0f);
    EXPECT_FLOAT_EQ(DrawnOutline(*b), 0.02f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_OtlWidth"), 0.02f);
    // Later changes to the shared material no longer reach the instance.
    shared->SetColor(glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(own.Color(), glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
}

TEST_F(MaterialTest, AnOverrideChangesOneRendererAndKeepsTheMaterialShared) {
    MaterialPropertyBlock block;
    block.SetFloat("_OtlWidth", 3.0f);
    a->SetPropertyBlock(block);
    block.SetFloat("_OtlWidth", 9.0f); // the renderer kept its own copy
    EXPECT_EQ(a->SharedMaterial().get(), shared.get());
    EXPECT_FALSE(a->HasMaterialInstance());
    EXPECT_FLOAT_EQ(DrawnOutline(*a), 3.0f);
    EXPECT_FLOAT_EQ(DrawnOutline(*b), 0.02f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_OtlWidth"), 0.02f);

    MaterialPropertyBlock read;
    a->GetPropertyBlock(read);
    EXPECT_FLOAT_EQ(read.GetFloat("_OtlWidth"), 3.0f);
    // The material does have a colour, so getting the impossible -1 fallback back shows that the
    // block holds no copy of it.
    EXPECT_EQ(read.GetColor("_Color", glm::vec4(-1.0f)), glm::vec4(-1.0f)) << "only what was overridden";
    a->ClearPropertyBlock();
    // Falls back to the material's 0.02, not to the shader's default of 0.
    EXPECT_FLOAT_EQ(DrawnOutline(*a), 0.02f);
}

TEST_F(MaterialTest, UnsetPropertiesReadAsTheShadersDefaults) {
    auto fresh = Material::Create("Toon");
    EXPECT_EQ(fresh->Color(), glm::vec4(1.0f));
    EXPECT_FLOAT_EQ(fresh->GetFloat("_OtlWidth"), 0.0f);
    // True although nothing was set on this material: the property counts because the shader has
    // it.
    EXPECT_TRUE(fresh->HasProperty("_OtlColor"));
    EXPECT_FALSE(fresh->HasProperty("_Nothing"));
    EXPECT_NE(fresh->MainTexture(), nullptr) << "a white picture, not none";
    // Must exist before the Create call below, whose message it is to catch.
    testing_support::LogCapture log;
    auto missing = Material::Create("No/Such/Shader");
    EXPECT_EQ(missing->GetShader()->Name(), "Unlit");
    EXPECT_TRUE(log.Contains("No/Such/Shader"));
}

} // namespace
