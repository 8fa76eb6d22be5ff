// What the mediation SDK tells about one ad with each of its events: which network filled it, the placement
// it was shown for, the ad unit, the format and what the impression paid (US dollars).
#pragma once

#include <string>

namespace sdk {

struct AdInfo {
    std::string NetworkName;
    std::string Placement;
    std::string AdUnitIdentifier;
    std::string AdFormat;
    double Revenue = 0.0;
};

// Where the consent flow places the user.
enum class ConsentFlowUserGeography { Unknown, Gdpr, Other };

} // namespace sdk
