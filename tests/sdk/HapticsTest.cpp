// The haptics service: without a controller (always, headless) the desktop one records each pulse with its
// strength; the null one drops them.
#include "sdk/haptics/Haptics.h"

#include "engine/input/Rumble.h"
#include "sdk/analytics/EventRecorder.h"
#include "sdk/core/SdkServices.h"
#include "sdk/haptics/DesktopHaptics.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using sdk::HapticImpact;
using testing_support::TestWorld;

namespace {

std::vector<std::string> Recorded() {
    std::vector<std::string> strengths;
    for (const auto& line : sdk::EventRecorder::Instance().ReadAll()) {
        if (line["service"] == "haptics" && line["kind"] == "impact") {
            strengths.push_back(line["strength"]);
        }
    }
    return strengths;
}

TEST(Haptics, WithoutAControllerTheDesktopServiceRecordsEachPulse) {
    TestWorld world;
    EXPECT_FALSE(engine::Rumble::Available()); // headless: the device is never touched
    for (HapticImpact strength : {HapticImpact::Light, HapticImpact::Heavy, HapticImpact::Medium}) {
        sdk::Haptics::Instance().Impact(strength);
    }
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"light", "heavy", "medium"}));
}

TEST(Haptics, TheNullServiceDropsPulses) {
    TestWorld world;
    sdk::SdkServices::Current().Config().Set("sdkBackends", {{"haptics", "null"}});
    sdk::Haptics::Instance().Impact(HapticImpact::Heavy);
    EXPECT_TRUE(Recorded().empty());
}

} // namespace
