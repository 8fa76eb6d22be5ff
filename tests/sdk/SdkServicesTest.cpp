// The seam of the outside services: the settings pick desktop or null implementations per service, each world
// has services of its own, a test can install its own, and the null implementations answer as a build without
// the service would (quietly, or unavailable on the next frame).
#include "sdk/core/SdkServices.h"

#include "sdk/analytics/EventAnalytics.h"
#include "sdk/analytics/EventRecorder.h"
#include "sdk/analytics/NullEventAnalytics.h"
#include "sdk/analytics/PlayAnalytics.h"
#include "sdk/cloud/CloudApp.h"
#include "sdk/cloud/CloudStorage.h"
#include "sdk/cloud/CrashReporter.h"
#include "sdk/cloud/RemoteConfig.h"
#include "sdk/net/Reachability.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using sdk::SdkBackend;
using sdk::SdkServices;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// The choice is made per service: an entry in "sdkBackends" wins over the general "sdkBackend",
// and with neither set the desktop one is used. Here the general setting is null, so analytics
// turns null while reachability keeps the desktop entry of its own.
TEST(SdkServices, TheSettingsPickTheBackendOfEachService) {
    TestWorld world;
    auto& services = SdkServices::Current();
    auto& config = services.Config();
    EXPECT_EQ(services.BackendOf("analytics"), SdkBackend::Desktop);
    config.Set("sdkBackend", "null");
    config.Set("sdkBackends", {{"reachability", "desktop"}});
    EXPECT_EQ(services.BackendOf("analytics"), SdkBackend::Null);
    EXPECT_EQ(services.BackendOf("reachability"), SdkBackend::Desktop);

    // The capture starts before the bad name is set, so the message is caught whichever of the
    // next two calls logs it.
    LogCapture log;
    config.Set("sdkBackend", "carrier-pigeon");
    EXPECT_EQ(services.BackendOf("analytics"), SdkBackend::Desktop);
    EXPECT_TRUE(
        log.Contains("Failed to choose the implementation of 'analytics': unknown backend 'carrier-pigeon', "
                     "using the desktop one."));
}

TEST(SdkServices, DesktopAnalyticsRecordAndNullAnalyticsDropEvents) {
    TestWorld world;
    // Only play_analytics goes null, and before its first use. Of the two events logged below,
    // just the analytics one reaches the recorder.
    SdkServices::Current().Config().Set("sdkBackends", {{"play_analytics", "null"}});
    sdk::EventAnalytics::Instance().LogEvent("level1_completed");
    sdk::PlayAnalytics::Instance().Initialize();
    sdk::PlayAnalytics::Instance().ProgressionEvent(sdk::ProgressionStatus::Complete, "Level_1");
    // The null service still reports itself initialized, so callers that wait for that are not
    // held up.
    EXPECT_TRUE(sdk::PlayAnalytics::Instance().IsInitialized());
    auto lines = sdk::EventRecorder::Instance().ReadAll();
    // An assert, because the lines below index the first entry.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["service"], "analytics");
    EXPECT_EQ(lines[0]["name"], "level1_completed");

    // A service installed before its first use replaces the configured one.
    TestWorld another("another");
    // The first world is still alive and has a recorded line, yet the recorder reads empty below:
    // Current() and Instance() answer for the world created last.
    SdkServices::Current().Install<sdk::EventAnalytics>(std::make_unique<sdk::NullEventAnalytics>());
    sdk::EventAnalytics::Instance().LogEvent("dropped");
    EXPECT_TRUE(sdk::EventRecorder::Instance().ReadAll().empty());
}

// Each callback fills an optional, so an empty one means "not answered yet". The callbacks hold
// references to these locals, which therefore have to outlive the step that delivers the answers.
TEST(SdkServices, NullCloudServicesAnswerUnavailableOnTheNextFrame) {
    TestWorld world;
    SdkServices::Current().Config().Set("sdkBackend", "null");
    std::optional<sdk::DependencyStatus> status;
    sdk::CloudApp::CheckAndFixDependenciesAsync([&](sdk::DependencyStatus s) { status = s; });
    std::optional<sdk::StorageResult> stored;
    sdk::CloudStorage::DefaultInstance().GetBytesAsync("brello_country_en.zip", 1024,
                                                       [&](sdk::StorageResult r) { stored = std::move(r); });
    auto& remote = sdk::RemoteConfig::Instance();
    remote.SetDefaultsAsync({{"q_version", "3"}});
    std::optional<sdk::FetchTask> fetched;
    remote.FetchAsync(0.0, [&](const sdk::FetchTask& task) { fetched = task; });
    EXPECT_FALSE(status || stored || fetched); // never at once

    // A single frame delivers all three answers.
    world.Step();
    EXPECT_EQ(status, sdk::DependencyStatus::UnavailableMissing);
    ASSERT_TRUE(stored && fetched);
    EXPECT_FALSE(stored->ok);
    EXPECT_EQ(stored->error, "cloud storage is not available");
    // A failed fetch still counts as completed; the failure shows in the error and in the last
    // fetch status.
    EXPECT_TRUE(fetched->IsCompleted);
    EXPECT_EQ(fetched->error, "remote config is not available");
    EXPECT_EQ(remote.LastFetchStatus(), sdk::FetchStatus::Failure);
    // The failed fetch leaves the defaults in place, so "3" is still served.
    EXPECT_EQ(remote.GetString("q_version"), "3");

    sdk::CrashReporter::SetReportUncaughtExceptionsAsFatal(true);
    EXPECT_TRUE(sdk::CrashReporter::ReportsUncaughtExceptionsAsFatal());

    auto& config = SdkServices::Current().Config();
    // With the null backend still chosen, reachability follows the "reachability" setting. The
    // change is seen at once, without a frame in between.
    EXPECT_FALSE(sdk::Reachability::IsReachable());
    config.Set("reachability", "online");
    EXPECT_TRUE(sdk::Reachability::IsReachable());
}

// The server is declared first so that it outlives both worlds, and the inner block destroys the
// first world before the second is created.
TEST(SdkServices, EachWorldHasItsOwnServicesAndSettings) {
    testing_support::LocalHttpServer server;
    server.Serve("/cloud/remote_config.json",
                 testing_support::LocalHttpServer::Route::Body(R"({"q_version":"7"})"));
    {
        TestWorld world("first");
        SdkServices::Current().Config().Set("cloudAddress", server.Url("/cloud"));
        auto& remote = sdk::RemoteConfig::Instance();
        bool done = false;
        remote.FetchAsync(0.0, [&](const sdk::FetchTask&) { done = true; });
        // The fetch goes over a real connection, so the wait is on real time instead of a fixed
        // number of steps.
        ASSERT_TRUE(world.RunRealTimeUntil([&] { return done; }));
        remote.ActivateAsync();
        EXPECT_EQ(remote.GetString("q_version"), "7");
    }
    TestWorld world("second");
    // Neither the fetched "7", the fetch status nor the changed cloudAddress carries over from the
    // first world.
    EXPECT_EQ(sdk::RemoteConfig::Instance().GetString("q_version"), "");
    EXPECT_EQ(sdk::RemoteConfig::Instance().LastFetchStatus(), sdk::FetchStatus::Pending);
    EXPECT_EQ(SdkServices::Current().Config().GetString("cloudAddress"), "Cloud");
}

} // namespace
