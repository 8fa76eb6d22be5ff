/*
 * Runs an endless probe loop and turns its results into freezing and resuming the whole game.
 * Probe compares each result with _status and acts only on a change, so a long outage freezes the
 * game once. The waits count real seconds because PauseGame sets the time scale to 0, which would
 * stall a wait on game time.
 */
#include "game/services/ConnectionManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/WaitForRequest.h"
#include "game/services/ConnectionPopup.h"

namespace game {

void ConnectionManager::OnStart() {
    if (probeAddress.empty()) {
        engine::Log::Info("Connection check: off (no probe address).");
        return;
    }
    // rfind from position 0 can match only at the start, so this is a case-sensitive prefix test.
    if (probeAddress.rfind("http://", 0) != 0 && probeAddress.rfind("https://", 0) != 0) {
        engine::Log::Error("Failed to start the connection check '" + probeAddress +
                           "': only http and https addresses are probed.");
        return;
    }
    engine::Log::Info("Connection check: probing '" + probeAddress + "' every " +
                      std::to_string(static_cast<int>(_checkIntervalInSeconds)) + " s.");
    StartRoutine(CheckLoop());
}

engine::Routine ConnectionManager::CheckLoop() {
    for (;;) {
        // Awaiting the probe keeps the loop's requests from overlapping; one that times out after
        // 5 s puts the next about 10 s after its own start.
        co_await Probe();
        co_await engine::WaitRealSeconds{_checkIntervalInSeconds};
    }
}

engine::Routine ConnectionManager::Probe() {
    engine::WebRequest request = engine::WebRequest::Get(
        probeAddress, engine::WebRequestOptions().Timeout(PROBE_TIMEOUT).MaxBytes(64 * 1024).Owner(this));
    engine::WebResponse response = co_await engine::WaitForRequest{request};
    ++probes;
    if (response.Succeeded()) {
        if (_status == ConnectionStatus::Failed) {
            _status = ConnectionStatus::Connected;
            ResumeGame();
        }
    } else if (_status == ConnectionStatus::Connected) {
        // Set before PauseGame, so a ConnectionLost callback that reads Status() already sees
        // Failed.
        _status = ConnectionStatus::Failed;
        PauseGame();
    }
}

void ConnectionManager::PauseGame() {
    engine::Time::SetTimeScale(0.0f);
    engine::AudioSystem::Current().SetPaused(true);
    if (_popup) {
        _popup->Owner().SetActive(true);
    }
    if (ConnectionLost) {
        ConnectionLost();
    }
}

void ConnectionManager::ResumeGame() {
    if (_popup) {
        _popup->ActivateGotConnected();
    }
    // The 1.5 s delay is shorter than the 5 s between probes, so the game resumes before the loop
    // probes again.
    StartRoutine(ResumeAfterDelay());
}

engine::Routine ConnectionManager::ResumeAfterDelay() {
    co_await engine::WaitRealSeconds{RESUME_DELAY};
    engine::Time::SetTimeScale(1.0f);
    engine::AudioSystem::Current().SetPaused(false);
    if (_popup) {
        _popup->Owner().SetActive(false);
    }
    if (Reconnected) {
        Reconnected();
    }
}

} // namespace game
