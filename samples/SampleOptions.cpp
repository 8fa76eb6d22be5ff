/*
 * Builds the samples' option table once, on the first call, and returns that same object by
 * reference every time.
 */
#include "samples/SampleOptions.h"

namespace samples {

const engine::OptionLayer& SampleOptions::Layer() {
    static const engine::OptionLayer layer{
        "samples",
        {
            {"sample-models", "SET", "the 3d sample's models: project (default) or test"},
            {"gallery-clip", "CLIP", "the gallery holds every figure in CLIP"},
        }};
    return layer;
}

} // namespace samples
