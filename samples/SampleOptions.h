// The command-line options the samples read (which models the 3d sample shows, the clip the gallery holds).
// Declare a new sample option with one line in SampleOptions.cpp; read it with `AppOptions::Extra`.
#pragma once

#include "engine/core/OptionSpec.h"

namespace samples {

class SampleOptions {
public:
    static const engine::OptionLayer& Layer();
};

} // namespace samples
