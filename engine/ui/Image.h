// The UI image under its short name, for screen code: engine::Image is engine::UiImage. (The image codec's pixel
// buffer in engine/render is also called Image; a file that includes both headers fails to compile, which is
// the point: the two must never be mixed up.)
#pragma once

#include "engine/ui/UiImage.h"

namespace engine {

using Image = UiImage;

} // namespace engine
