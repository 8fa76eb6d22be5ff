/*
 * Starts a fresh windowed app with a renderer for each test and hands the drawn pixels back to it.
 * SetUp adds an overlay that copies every drawn frame into lastFrame, and Capture runs a frame,
 * then saves and returns that copy. Project and PixelAt use the same screen space, so a test can
 * ask what colour a world point shows. The other helpers need a SetUp that succeeded, and TearDown
 * ends the app while the fixture is still alive.
 */
#include "tests/render/RenderFixture.h"

#include "engine/app/AppRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "samples/Sample3d.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <climits>
#include <dlfcn.h>

namespace render_tests {
namespace {

// The GL driver stack is loaded and unloaded at run time (SDL, libglvnd and Mesa all dlopen their parts). A
// library that is gone by exit shows its leftover allocations as "<unknown module>", which no suppression can
// name; kept resident, they carry their library's name and tests/lsan.supp matches exactly those.
void KeepDriversResident() {
    // A static local runs the lambda once per process, so later tests pay nothing.
    static const bool done = [] {
        const char* libraries[] = {"libEGL.so.1",      "libEGL_mesa.so.0", "libGLESv2.so.2", "libGL.so.1",
                                   "libGLX_mesa.so.0", "libglapi.so.0",    "libgbm.so.1"};
        for (const char* library : libraries) {
            // The result is ignored on purpose: a library this machine lacks just gives null, and
            // RTLD_NODELETE keeps a loaded one mapped even after others close it.
            dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        }
        const char* drivers[] = {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                 "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so",
                                 "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so"};
        for (const char* driver : drivers) {
            dlopen(driver, RTLD_NOW | RTLD_NODELETE);
        }
        return true;
    }();
    (void)done;
}

// The name becomes part of file and folder names, where a slash would start a subfolder. Outside a
// running test it is "render".
std::string TestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "render";
    std::replace(name.begin(), name.end(), '/', '-'); // parameterised tests: "Languages/Suite.Test/DE"
    return name;
}

} // namespace

// FAIL and ASSERT only leave this function, so a derived SetUp must check HasFatalFailure before
// it uses app or renderer.
void RenderFixture::SetUp() {
    KeepDriversResident();
    outputDir = std::filesystem::path(BRELLO_BINARY_DIR) / "render-output";
    std::filesystem::path dataDir =
        std::filesystem::path(BRELLO_BINARY_DIR) / "test-data" / "render" / TestName();
    // With an error code these calls do not throw, for example when the data folder does not exist
    // yet. Only the test's own data is cleared; outputDir is shared by all tests.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    std::filesystem::create_directories(outputDir, ec);

    engine::AppOptions options;
    options.dataDir = dataDir;
    options.assetsDir = BRELLO_SOURCE_DIR "/assets";
    options.seed = 7;
    options.fixedFrameTime = fixedFrameTime;
    options.seconds = runSeconds;
    options.extra["window"] = windowSize;
    options.extra["sample-models"] = "test";
    // The capture has to exist before the app is built, since the lines about the window explain a
    // fall back to headless.
    testing_support::LogCapture log;
    app = std::make_unique<engine::App>(options);
    if (app->GetPlatform().IsHeadless()) {
        std::string reason;
        for (const std::string& line : log.Lines()) {
            if (line.find("window") != std::string::npos) {
                reason += line + " ";
            }
        }
        FAIL() << "No GL context for the render tests (SDL_VIDEODRIVER="
               << (std::getenv("SDL_VIDEODRIVER") != nullptr ? std::getenv("SDL_VIDEODRIVER") : "unset")
               << "): " << (reason.empty() ? "the app fell back to headless" : reason)
               << "— install Mesa's EGL/GLES drivers (deps/apt-test.txt).";
    }
    renderer = engine::AppRenderer::Install(*app);
    ASSERT_NE(renderer, nullptr) << "The renderer did not install on a window app.";
    // The callback holds this fixture and writes to lastFrame, so it must not outlive the fixture.
    overlay = renderer->AddOverlay(INT_MAX, [this](engine::Renderer::OverlayContext& context) {
        lastFrame = context.renderer.ReadPixels();
    });
}

void RenderFixture::TearDown() {
    // The pointer does not own the renderer and is cleared before the app goes. Both steps also
    // work after a SetUp that failed early.
    renderer = nullptr;
    app.reset();
}

void RenderFixture::BuildSample3d() {
    engine::World::BuildScope scope(app->GetWorld());
    samples::Sample3d::Build(app->GetWorld(), app->Options());
}

void RenderFixture::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        app->RunFrame();
    }
}

// The image is returned as a copy, so a later frame does not change it. Repeating a label within
// one test overwrites its PNG.
engine::Image RenderFixture::Capture(const std::string& label) {
    app->RunFrame();
    engine::ImageCodec::WritePng(outputDir / (TestName() + "-" + label + ".png"), lastFrame);
    return lastFrame;
}

glm::vec3 RenderFixture::PixelAt(const engine::Image& image, glm::vec2 screen) {
    int x = std::clamp(static_cast<int>(screen.x), 0, image.width - 1);
    // Screen y counts up from the bottom and image rows count down from the top: in a 960 high
    // image, y = 957 reads row 2. Points off the screen read the nearest edge pixel, and the image
    // must not be empty.
    int y = std::clamp(image.height - 1 - static_cast<int>(screen.y), 0, image.height - 1);
    const uint8_t* p = image.At(x, y);
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

glm::vec2 RenderFixture::Project(const glm::vec3& world) {
    engine::Camera* camera = engine::Camera::Main();
    // Without a main camera the answer is the bottom-left corner. Depth is dropped, so the result
    // does not tell whether the point is hidden.
    return camera != nullptr ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(0.0f);
}

} // namespace render_tests
