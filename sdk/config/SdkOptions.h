// The command-line options the outside services read (the cloud's address, the network's reachability, the ad
// stand-in's fill and delay). Declare a new sdk option with one line in SdkOptions.cpp; read it with
// `AppOptions::Extra`.
#pragma once

#include "engine/core/OptionSpec.h"

namespace sdk {

class SdkOptions {
public:
    static const engine::OptionLayer& Layer();
};

} // namespace sdk
