/*
 * Runs the picture jobs one after another in a routine that spans frames, while a renderer overlay
 * hands finished frames back to it. The routine raises a flag, waits for the next frame and then
 * picks up the image the overlay has stored. Two such frames, over different backgrounds, give one
 * picture. Each job ends in a single call that counts and logs it, so a failure never stops the
 * rest of the list.
 */
#include "tools/icons/IconCapture.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "tools/icons/IconMatte.h"
#include "tools/icons/IconSubject.h"
#include "tools/icons/NoHatPicture.h"

#include <climits>

namespace icons {

IconCapture::IconCapture(std::vector<IconJob> list, int size) : jobs(std::move(list)), pictureSize(size) {}

void IconCapture::OnStart() {
    stage.Build();
    if (engine::Renderer* renderer = engine::Renderer::Current()) {
        // Last of all overlays: the frame exactly as it will be presented.
        overlay = renderer->AddOverlay(INT_MAX, [this](engine::Renderer::OverlayContext& context) {
            // One request gives one image: the flag is cleared at once, so frames nobody asked for
            // are not read back.
            if (grabNext) {
                grabbed = context.renderer.ReadPixels();
                grabNext = false;
            }
        });
    }
    // Started even without a renderer, so that jobs which need one are reported as failed and the
    // app is still asked to quit.
    StartRoutine(CaptureAll());
}

void IconCapture::OnDestroy() {
    if (engine::Renderer* renderer = engine::Renderer::Current(); renderer != nullptr && overlay != 0) {
        // The overlay's callback uses this component, so it must not outlive it.
        renderer->RemoveOverlay(overlay);
    }
}

void IconCapture::Finish(const IconJob& job, bool ok, const std::string& reason) {
    if (ok) {
        ++written;
        engine::Log::Info("Icons: wrote '" + job.file.string() + "'.");
    } else {
        ++failures;
        engine::Log::Error("Failed to make shop picture '" + job.name + "': " + reason + ".");
    }
}

engine::Routine IconCapture::CaptureAll() {
    bool drawing = engine::Renderer::Current() != nullptr;
    // The reference stays in use across the waits, so the job list must not change while the
    // routine runs.
    for (const IconJob& job : jobs) {
        // Comes before the renderer check because this picture is drawn without one.
        if (job.kind == IconKind::NoHat) {
            Finish(job, engine::ImageCodec::WritePng(job.file, NoHatPicture::Draw(pictureSize)),
                   "cannot write it");
            continue;
        }
        if (!drawing) {
            Finish(job, false,
                   "no renderer (the tool needs a GL window: SDL_VIDEODRIVER=offscreen or xvfb-run)");
            continue;
        }
        std::string error;
        engine::GameObject* subject = IconSubject::Show(job, error);
        if (subject == nullptr) {
            Finish(job, false, error);
            continue;
        }
        std::vector<glm::vec3> points = IconSubject::Points(*subject);
        if (!stage.Frame(points, job.kind, IconSubject::OutlineShare(*subject))) {
            engine::Object::Destroy(subject);
            Finish(job, false, "it has nothing to draw");
            co_await engine::NextFrame{};
            continue;
        }
        // This frame draws over black; the next over white (the overlay grabs each before it is presented).
        stage.SetBackground(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        grabNext = true;
        co_await engine::NextFrame{};
        // Moved out before the second request, as both frames arrive in the same member.
        engine::Image overBlack = std::move(grabbed);
        stage.SetBackground(glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
        grabNext = true;
        co_await engine::NextFrame{};
        engine::Image overWhite = std::move(grabbed);
        engine::Object::Destroy(subject);

        engine::Image picture = IconMatte::Extract(overBlack, overWhite, SUPERSAMPLE);
        // A picture of 128 needs frames of 512 square at a supersample of 4. A frame of another
        // size fails the job instead of writing a picture with the wrong dimensions.
        if (picture.width != pictureSize || picture.height != pictureSize) {
            Finish(job, false,
                   "the frame came out " + std::to_string(overBlack.width) + "x" +
                       std::to_string(overBlack.height) + ", not " +
                       std::to_string(pictureSize * SUPERSAMPLE) + " square");
            continue;
        }
        Finish(job, engine::ImageCodec::WritePng(job.file, picture), "cannot write it");
    }
    // Reached with an empty list too. By now written and failed jobs add up to the whole list.
    done = true;
    if (engine::App* app = engine::App::Current()) {
        app->RequestQuit();
    }
}

} // namespace icons
