// Frames read back to pictures: the F12 screenshot and the frame dumps of --screenshot-dir.
#include "engine/app/FrameCapture.h"
#include "engine/input/Input.h"
#include "engine/io/Paths.h"
#include "tests/render/RenderFixture.h"

namespace render_tests {
namespace {

// Runs frames through the fixture, then judges the capture service by the PNG files it leaves on
// disk. One test compares the F12 picture byte for byte with the frame the fixture captured; the
// other checks which frames a periodic dump wrote. Both list a folder in sorted order, since
// directory iteration promises none.
std::vector<std::filesystem::path> Pictures(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    // With the error code, a folder that was never created yields an empty list instead of
    // throwing, so the caller's count check fails.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".png") {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

class ScreenshotRender : public RenderFixture {};

TEST_F(ScreenshotRender, F12WritesTheFrameAsItWasDrawn) {
    BuildSample3d();
    RunFrames(3);
    // Pressed before Capture, which runs a frame itself, so the reference image comes from the
    // frame that sees the key.
    engine::Input::KeyPressed(engine::Key::F12);
    engine::Image drawn = Capture("f12");
    engine::Input::KeyReleased(engine::Key::F12);
    RunFrames(2);
    auto shots = Pictures(engine::Paths::DataDir() / "screenshots");
    ASSERT_EQ(shots.size(), 1u) << "one picture for one press";
    engine::Image saved;
    std::string error;
    ASSERT_TRUE(engine::ImageCodec::DecodeFile(shots[0], saved, error)) << error;
    ASSERT_EQ(saved.width, drawn.width);
    ASSERT_EQ(saved.height, drawn.height);
    EXPECT_EQ(saved.rgba, drawn.rgba);
}

TEST_F(ScreenshotRender, FrameDumpsGoToTheirFolderEveryNthFrame) {
    std::filesystem::path folder = outputDir / "dumps";
    // Pictures left by an earlier run would upset the count below.
    std::filesystem::remove_all(folder);
    app->GetWorld().Service<engine::FrameCapture>().SetFrameDumps(folder, 2);
    BuildSample3d();
    RunFrames(5);
    auto dumps = Pictures(folder);
    // With an interval of 2, five frames dump the 2nd and 4th; zero-padded names sort in frame
    // order.
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0].filename(), "frame_000002.png");
    EXPECT_EQ(dumps[1].filename(), "frame_000004.png");
}

} // namespace
} // namespace render_tests
