// Whether the device has a network it could reach the internet through (the phone's reachability flag).
// Desktop: true when a network interface other than loopback is up. The setting "reachability" ("online",
// "offline", "auto"; --reachability on the command line) forces it, for tests and offline play.
#pragma once

namespace sdk {

class Reachability {
public:
    static bool IsReachable();
};

} // namespace sdk
