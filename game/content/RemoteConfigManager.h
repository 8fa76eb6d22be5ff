// Sets the default "q_version", fetches and activates the remote values, and says when that has ended
// (successfully or not) through IsReady. After a failed fetch the defaults stay as they were ("0").
#pragma once

#include "engine/core/Component.h"

#include <map>
#include <string>

namespace sdk {
struct FetchTask;
}

namespace game {

class RemoteConfigManager : public engine::Component {
public:
    static constexpr double CACHE_EXPIRATION_SECONDS = 60.0;

    bool IsReady = false;
    const std::map<std::string, std::string>& Defaults() const { return _defaults; }

    void Initialize();

private:
    void FetchDataAsync();
    void FetchComplete(const sdk::FetchTask& fetchTask);

    std::map<std::string, std::string> _defaults;
};

} // namespace game
