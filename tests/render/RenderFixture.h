// Render tests: a real app with a window on SDL's offscreen video driver (Mesa's EGL, no display), the
// renderer installed, and helpers to build a sample, run frames, grab the drawn frame and write it as a PNG
// under <build>/render-output/. A machine that cannot give a GL context fails these tests, naming the reason.
#pragma once

#include "engine/app/App.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"

#include <filesystem>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace render_tests {

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The "3d" sample with the test models (known colours).
    void BuildSample3d();
    void RunFrames(int frames);
    // Runs one more frame and returns what it drew; also written to render-output/<test>-<label>.png.
    engine::Image Capture(const std::string& label);

    // 0..1 colour of a pixel, at screen coordinates with the origin at the bottom-left (Camera's space).
    static glm::vec3 PixelAt(const engine::Image& image, glm::vec2 screen);
    // Where a world point lands on screen through the main camera.
    static glm::vec2 Project(const glm::vec3& world);
    static float Luminance(const glm::vec3& color) {
        return glm::dot(color, glm::vec3(0.299f, 0.587f, 0.114f));
    }
    static float Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }

    // The window the next SetUp opens, "WxH"; a test sets it before SetUp (in its constructor).
    std::string windowSize = "540x960";
    // Likewise: the fixed frame time (0: the wall clock's, as a player's window runs) and the --seconds
    // limit.
    double fixedFrameTime = 1.0 / 60.0;
    double runSeconds = -1.0;
    std::unique_ptr<engine::App> app;
    engine::Renderer* renderer = nullptr;
    std::filesystem::path outputDir;

private:
    engine::Image lastFrame;
    int overlay = 0;
};

} // namespace render_tests
