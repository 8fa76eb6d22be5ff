// The collector upload against a real HTTP server on 127.0.0.1: recorded lines survive a collector that
// fails, hangs and is away across a restart, each line arrives exactly once when it accepts, a pause sends at
// once, and the pending file keeps to its cap (oldest dropped, also under a batch in flight) without losing
// count.
#include "sdk/analytics/EventUploader.h"

#include "engine/core/World.h"
#include "engine/io/Json.h"
#include "sdk/analytics/EventRecorder.h"
#include "sdk/analytics/PendingEvents.h"
#include "sdk/config/SdkConfig.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using sdk::EventUploader;
using sdk::PendingEvents;
using testing_support::LocalHttpServer;
using testing_support::LogCapture;
using testing_support::TestWorld;
using Route = LocalHttpServer::Route;

namespace {

std::string Line(int id, size_t padding = 0) {
    return engine::Json::Dump(
        nlohmann::ordered_json{{"service", "analytics"}, {"id", id}, {"pad", std::string(padding, 'x')}});
}

void Configure(const std::string& collector, double seconds = 0.2) {
    auto& config = sdk::SdkConfig::Instance();
    config.Configure(nullptr);
    config.Set("analytics.collector", collector);
    config.Set("analytics.uploadSeconds", seconds);
    config.Set("analytics.timeoutSeconds", 0.5);
    config.Set("analytics.batchLines", 4);
}

// How often each id arrived in a request the collector answered 2xx.
std::map<int, int> Accepted(const LocalHttpServer& server) {
    std::map<int, int> seen;
    for (const auto& request : server.Requests("/collect")) {
        if (!request.answered || request.status / 100 != 2) {
            continue;
        }
        EXPECT_EQ(request.method, "POST");
        size_t at = 0;
        while (at < request.body.size()) {
            size_t end = request.body.find('\n', at);
            auto line = engine::Json::Parse(request.body.substr(at, end - at));
            EXPECT_TRUE(line.has_value());
            if (line) {
                ++seen[(*line)["id"].get<int>()];
            }
            at = end + 1;
        }
    }
    return seen;
}

PendingEvents& Pending() {
    return engine::World::Current().Service<EventUploader>().Pending();
}

std::vector<int> PendingIds() {
    std::vector<int> ids;
    for (const auto& text : Pending().Front(100000)) {
        ids.push_back((*engine::Json::Parse(text))["id"].get<int>());
    }
    return ids;
}

} // namespace

TEST(EventUploader, EveryLineArrivesExactlyOnceAfterTheCollectorFailsHangsAndAccepts) {
    TestWorld world("upload");
    LocalHttpServer server;
    server.Serve("/collect", Route::Body("down").Status(500));
    Configure(server.Url("/collect"));
    LogCapture log;
    for (int id = 0; id < 10; ++id) {
        sdk::EventRecorder::Instance().Record("analytics", "event", {{"name", "zoom"}, {"id", id}});
    }
    ASSERT_TRUE(world.RunRealTimeUntil([&] { return server.Requests("/collect").size() >= 2; }));
    EXPECT_EQ(Pending().Count(), 10u) << "a 500 keeps every line";
    EXPECT_EQ(log.Count("Failed to upload analytics events"), 1) << "one line per failing streak";

    server.Serve("/collect", Route().NeverAnswer());
    for (int id = 10; id < 13; ++id) {
        EventUploader::Offer(Line(id));
    }
    ASSERT_TRUE(world.RunRealTimeUntil([&] { return server.AbandonedConnections() >= 2; }));
    EXPECT_EQ(Pending().Count(), 13u) << "a request that timed out keeps its lines";

    server.Serve("/collect", Route::Body("ok"));
    ASSERT_TRUE(world.RunRealTimeUntil([&] { return Pending().Count() == 0; }));
    ASSERT_TRUE(world.RunRealTimeUntil([&] { return server.OpenConnections() == 0; }))
        << "the server noted its answers";
    // A collector that took a batch but whose answer was lost sees it again, with the same uids to tell the
    // copy.
    std::map<std::string, int> uids;
    for (const auto& request : server.Requests("/collect")) {
        for (size_t at = 0; at < request.body.size();) {
            size_t end = request.body.find('\n', at);
            auto line = engine::Json::Parse(request.body.substr(at, end - at));
            ASSERT_TRUE(line && (*line).contains("uid"));
            uids[(*line)["uid"].get<std::string>()] += request.answered && request.status == 200 ? 1 : 0;
            at = end + 1;
        }
    }
    EXPECT_EQ(uids.size(), 13u);
    for (const auto& [uid, accepted] : uids) {
        EXPECT_EQ(accepted, 1) << uid;
    }
    world.Run(1.0); // more timer ticks: nothing is sent again
    std::map<int, int> seen = Accepted(server);
    ASSERT_EQ(seen.size(), 13u);
    for (const auto& [id, times] : seen) {
        EXPECT_EQ(times, 1) << "line " << id;
    }
    EXPECT_TRUE(log.Contains("Analytics upload works again."));
}

TEST(EventUploader, LinesWaitOnDiskForTheNextRunAndAPauseSendsAtOnce) {
    LocalHttpServer server;
    server.Serve("/collect", Route::Body("ok"));
    {
        TestWorld first("upload-runs");
        Configure("http://127.0.0.1:1/collect"); // nothing listens there
        for (int id = 0; id < 3; ++id) {
            EventUploader::Offer(Line(id));
        }
        first.RunRealTimeUntil([] { return false; }, 0.6);
        EXPECT_EQ(Pending().Count(), 3u);
    }
    TestWorld second("upload-runs", /*keepData*/ true);
    Configure(server.Url("/collect"), /*seconds*/ 1000.0); // only the pause sends
    EventUploader::Offer(Line(3));
    second.Step();
    EXPECT_TRUE(server.Requests("/collect").empty());
    second.World().BroadcastPause(true);
    ASSERT_TRUE(second.RunRealTimeUntil([&] { return Pending().Count() == 0; }, 5.0));
    ASSERT_TRUE(second.RunRealTimeUntil([&] { return server.OpenConnections() == 0; }));
    EXPECT_EQ(Accepted(server), (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
}

TEST(EventUploader, ThePendingFileKeepsToItsCapAlsoUnderABatchInFlight) {
    TestWorld world("upload-cap");
    LocalHttpServer server;
    server.Serve("/collect", Route::Body("ok").Delay(0.3));
    Configure(server.Url("/collect"));
    sdk::SdkConfig::Instance().Set("analytics.pendingMaxBytes", 8192);
    LogCapture log;
    int next = 0;
    for (; next < 20; ++next) {
        EventUploader::Offer(Line(next, 150));
    }
    auto& uploader = world.World().Service<EventUploader>();
    ASSERT_TRUE(world.RunRealTimeUntil([&] { return uploader.InFlight(); }));
    // While the first batch (ids 0..3) is away, enough lines come to push the oldest out.
    for (; next < 120; ++next) {
        EventUploader::Offer(Line(next, 150));
        EXPECT_LE(std::filesystem::file_size(Pending().FilePath()), 8192u);
    }
    EXPECT_TRUE(log.Contains("Dropped the "));
    std::vector<int> waiting = PendingIds();
    ASSERT_FALSE(waiting.empty());
    EXPECT_EQ(waiting.back(), 119) << "the newest line is kept";
    // The batch's own lines were dropped while it was away: its success must not take unsent lines with it.
    ASSERT_TRUE(world.RunRealTimeUntil([&] { return Pending().Count() == 0; }, 20.0));
    ASSERT_TRUE(world.RunRealTimeUntil([&] { return server.OpenConnections() == 0; }));
    std::map<int, int> seen = Accepted(server);
    for (int id : waiting) {
        EXPECT_EQ(seen[id], 1) << "line " << id;
    }
    for (const auto& [id, times] : seen) {
        EXPECT_EQ(times, 1) << "line " << id;
    }
}

TEST(EventUploader, WithoutACollectorNothingIsKept) {
    TestWorld world("upload-off");
    Configure("");
    EventUploader::Offer(Line(1));
    world.Step(5);
    EXPECT_FALSE(std::filesystem::exists(world.DataDir() / "events-pending.jsonl"));
    EXPECT_EQ(world.World().FindService<EventUploader>(), nullptr);
}
