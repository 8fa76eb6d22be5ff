// Starts the play-analytics SDK on its first frame. On an iPhone the SDK would first ask for tracking
// authorisation and start on any answer; this build runs on no iPhone, so it starts the SDK at once.
// A component of the splash scene.
#pragma once

#include "engine/core/Component.h"

namespace game {

class AnalyticsSdkInitter : public engine::Component {
public:
    void OnStart() override;
};

} // namespace game
