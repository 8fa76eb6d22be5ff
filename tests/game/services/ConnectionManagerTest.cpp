// The connectivity watchdog against a real HTTP server on 127.0.0.1 that answers, stops answering and comes
// back: the freeze on the first failed probe after a good one, the resume 1.5 s of real time after the first
// good one, the 5 s between probes, a hanging probe cut off after 5 s, and no probing at all without an
// address.
#include "game/services/ConnectionManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/services/ConnectionPopup.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using game::ConnectionManager;
using testing_support::LocalHttpServer;
using testing_support::TestWorld;
using Route = LocalHttpServer::Route;
using Status = ConnectionManager::ConnectionStatus;

namespace {

struct Watchdog {
    ConnectionManager* manager = nullptr;
    game::ConnectionPopup* popup = nullptr;
    int lost = 0;
    int back = 0;
};

Watchdog Make(const std::string& address, bool withPopup = true) {
    Watchdog w;
    engine::World::BuildScope scope(engine::World::Current());
    if (withPopup) {
        auto& root =
            engine::UiFactory::CreateElement(engine::UiFactory::CreateCanvas("C", 0).Owner(), "Popup");
        w.popup = &root.Owner().AddComponent<game::ConnectionPopup>();
        auto& panel = engine::UiFactory::CreateElement(root.Owner(), "Panel");
        w.popup->_popup = &panel;
        w.popup->_waitingForConnectionContainer =
            &engine::UiFactory::CreateElement(panel.Owner(), "Waiting").Owner();
        w.popup->_gotConnectedContainer =
            &engine::UiFactory::CreateElement(panel.Owner(), "Connected").Owner();
        root.Owner().SetActive(false);
    }
    w.manager = &engine::GameObject::Create("ConnectionManager").AddComponent<ConnectionManager>();
    w.manager->probeAddress = address;
    w.manager->_popup = w.popup;
    return w;
}

bool PopupShown(const Watchdog& w) {
    return w.popup->Owner().ActiveSelf();
}
bool Waiting(const Watchdog& w) {
    return w.popup->_waitingForConnectionContainer->ActiveSelf();
}

TEST(ConnectionManager, FreezesOnceWhenTheServerGoesAndRunsOnWhenItComesBack) {
    LocalHttpServer server;
    server.Serve("/ping", Route::Body("ok"));
    TestWorld world;
    Watchdog w = Make(server.Url("/ping"));
    w.manager->ConnectionLost = [&] { ++w.lost; };
    w.manager->Reconnected = [&] { ++w.back; };
    engine::Time::SetTimeScale(0.5f); // whatever it was, the resume sets 1

    ASSERT_TRUE(world.RunRealTimeUntil([&] { return w.manager->ProbeCount() == 1; }));
    EXPECT_EQ(w.manager->Status(), Status::Connected) << "a good first probe changes nothing";
    EXPECT_FALSE(PopupShown(w));

    // The next probe starts 5 s of real time after the first one ended.
    double firstEnd = engine::Time::RealTime();
    server.Serve("/ping", Route::Body("down").Status(503));
    ASSERT_TRUE(world.RunRealTimeUntil([&] { return w.manager->ProbeCount() == 2; }, 12.0));
    EXPECT_GE(engine::Time::RealTime() - firstEnd, 5.0);
    EXPECT_EQ(w.manager->Status(), Status::Failed);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(engine::AudioSystem::Current().IsPaused());
    EXPECT_TRUE(PopupShown(w));
    EXPECT_TRUE(Waiting(w));
    // The popup rises on real time although the game stands still.
    world.Step(70);
    EXPECT_NEAR(w.popup->_popup->AnchoredPosition().y, 0.0f, 1.0f);

    // Two more failures: still one freeze, no new entry.
    ASSERT_TRUE(world.RunRealTimeUntil([&] { return w.manager->ProbeCount() == 4; }, 20.0));
    EXPECT_EQ(w.lost, 1);
    EXPECT_NEAR(w.popup->_popup->AnchoredPosition().y, 0.0f, 1.0f);

    server.Serve("/ping", Route::Body("ok"));
    ASSERT_TRUE(world.RunRealTimeUntil([&] { return w.manager->ProbeCount() == 5; }, 12.0));
    double backAt = engine::Time::RealTime();
    EXPECT_EQ(w.manager->Status(), Status::Connected);
    EXPECT_FALSE(Waiting(w)) << "the connected view at once";
    EXPECT_TRUE(w.popup->_gotConnectedContainer->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "still frozen during the 1.5 s";
    ASSERT_TRUE(world.StepUntil([&] { return w.back == 1; }, 200));
    EXPECT_NEAR(engine::Time::RealTime() - backAt, ConnectionManager::RESUME_DELAY, 2.5 / 60.0);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioSystem::Current().IsPaused());
    EXPECT_FALSE(PopupShown(w));
    EXPECT_EQ(w.lost, 1);
}

TEST(ConnectionManager, AHangingProbeIsCutOffAfterFiveSecondsAndCountsAsFailed) {
    LocalHttpServer server;
    server.Serve("/ping", Route::Body("").NeverAnswer());
    TestWorld world;
    Watchdog w = Make(server.Url("/ping"), false); // no popup: the freeze still happens, unseen
    ASSERT_TRUE(world.RunRealTimeUntil([&] { return w.manager->ProbeCount() == 1; }, 9.0));
    EXPECT_GE(engine::Time::RealTime(), ConnectionManager::PROBE_TIMEOUT - 0.2);
    EXPECT_EQ(w.manager->Status(), Status::Failed);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    engine::Time::SetTimeScale(1.0f);
}

TEST(ConnectionManager, WithoutAnAddressOrWithAnotherSchemeNothingIsProbed) {
    for (const char* address : {"", "file:///etc/hostname", "ftp://127.0.0.1/"}) {
        LocalHttpServer server;
        TestWorld world;
        Watchdog w = Make(address);
        world.Run(12.0);
        EXPECT_EQ(w.manager->ProbeCount(), 0) << address;
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << address;
        EXPECT_FALSE(PopupShown(w)) << address;
    }
}

} // namespace
