/*
 * Declares the sdk's command-line options in one table, built on the first call and shared
 * afterwards. SdkConfig::Configure reads the same names, so a rename must be made in both.
 */
#include "sdk/config/SdkOptions.h"

namespace sdk {

const engine::OptionLayer& SdkOptions::Layer() {
    static const engine::OptionLayer layer{
        "sdk",
        {
            {"cloud", "URL", "the cloud's address (file:// or http://)"},
            {"reachability", "MODE", "the network as the services see it: online, offline or auto"},
            {"ads-fill", "F", "the share (0..1) of ad requests the ad stand-in fills"},
            {"ads-delay", "SECONDS", "how long the ad stand-in takes to load an ad"},
        }};
    return layer;
}

} // namespace sdk
