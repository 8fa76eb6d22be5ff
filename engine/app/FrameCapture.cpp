/*
 * Collects the reasons to save the frame just drawn and writes PNG files for them.
 * RequestScreenshot and F12 queue file paths, SetFrameDumps sets up a periodic dump, and
 * AfterFrame serves both from one pixel read.
 */
#include "engine/app/FrameCapture.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/Paths.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

namespace engine {
namespace {

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
    return text;
}

} // namespace

void FrameCapture::RequestScreenshot(std::filesystem::path file) {
    pending.push_back(std::move(file));
}

void FrameCapture::SetFrameDumps(std::filesystem::path folder, int every) {
    dumpFolder = std::move(folder);
    // Kept at 1 or more because AfterFrame divides the frame number by it.
    dumpEvery = std::max(1, every);
}

void FrameCapture::AfterFrame(Renderer& renderer, long long frame) {
    // With `dumpEvery` at 5, frames 5, 10 and 15 are due.
    bool dumpDue = !dumpFolder.empty() && frame % dumpEvery == 0;
    if (Input::GetKeyDown(Key::F12)) {
        std::filesystem::path folder = !dumpFolder.empty() ? dumpFolder : Paths::DataDir() / "screenshots";
        pending.push_back(folder / ("screenshot-" + TimeStamp() + "-" + std::to_string(frame) + ".png"));
    }
    // Leaves before the pixel read, so a frame nobody asked for does not pay for one.
    if (pending.empty() && !dumpDue) {
        return;
    }
    Image image = renderer.ReadPixels();
    if (dumpDue) {
        char name[32];
        std::snprintf(name, sizeof(name), "frame_%06lld.png", frame);
        ImageCodec::WritePng(dumpFolder / name, image);
    }
    for (const auto& file : pending) {
        if (ImageCodec::WritePng(file, image)) {
            Log::Info("Saved screenshot '" + file.string() + "'.");
        }
    }
    // Paths whose write failed are dropped too, so they are not tried again on the next frame.
    pending.clear();
}

} // namespace engine
