// Starts the cloud services: once their dependencies check out, remote config is initialised and uncaught
// errors are reported as fatal. One instance, surviving scene loads.
#pragma once

#include "engine/core/Handle.h"
#include "game/content/RemoteConfigManager.h"
#include "game/core/Singleton.h"

namespace game {

class CloudServicesManager : public Singleton<CloudServicesManager> {
public:
    engine::Handle<::game::RemoteConfigManager> _remoteConfigManager;
    ::game::RemoteConfigManager* RemoteConfigManager() const { return _remoteConfigManager.Get(); }

protected:
    void OnCreate() override;
};

} // namespace game
