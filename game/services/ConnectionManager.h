// The connectivity watchdog. Every 5 s of real time after the last probe ended it sends a GET to the probe
// address (5 s timeout). The first failed probe after a good one freezes the game (time scale 0, the audio
// paused) behind the ConnectionPopup; the first good probe after a failure switches the popup to its
// connected view, and 1.5 s of real time later the game runs on (time scale 1, audio back) and the popup
// goes. Probes of the same result in a row change nothing. A probe fails on no connection, a timeout or an
// error status. The address is the setting "connectivityProbe" (`--probe URL`); empty means the game is
// offline by design and the watchdog never probes, so it never freezes anyone. Only http(s) addresses are
// probed. Placed in the splash scene with its popup; both survive scene loads. The builder sets `_popup` (may
// be absent: the freeze still happens, unseen) and `probeAddress`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>

namespace game {

class ConnectionPopup;

class ConnectionManager : public engine::Component {
public:
    enum class ConnectionStatus : int { Connected = 0, Failed = 1 };

    static constexpr float PROBE_TIMEOUT = 5.0f;
    static constexpr float RESUME_DELAY = 1.5f;

    std::function<void()> ConnectionLost;
    std::function<void()> Reconnected;
    engine::Handle<ConnectionPopup> _popup;
    std::string probeAddress;
    const float _checkIntervalInSeconds = 5.0f;

    ConnectionStatus Status() const { return _status; }
    // Probes finished so far (for tests and the log).
    int ProbeCount() const { return probes; }

    void PauseGame();
    void ResumeGame();
    void PauseGameManually() { PauseGame(); }
    void ResumeGameManually() { ResumeGame(); }

    void OnStart() override;

private:
    engine::Routine CheckLoop();
    engine::Routine Probe();
    engine::Routine ResumeAfterDelay();

    ConnectionStatus _status = ConnectionStatus::Connected;
    int probes = 0;
};

} // namespace game
