#include "game/match/MatchSound.h"

#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/io/Settings.h"

namespace game {
namespace {

std::map<std::string, int, std::less<>>& Counts() {
    static std::map<std::string, int, std::less<>> counts;
    return counts;
}

} // namespace

void MatchSound::Play(std::string_view name, float pitch) {
    ++Counts()[std::string(name)];
    // AUDIO: AudioManager::Instance()->PlayAudio(name, pitch) once the app-wide manager exists.
    if (engine::Settings::GetInt("muteSfx", 0) != 0) {
        return;
    }
    engine::AudioSystem& audio = engine::AudioSystem::Current();
    if (auto clip = audio.LoadClip(name)) {
        audio.Play(*clip, 1.0f, pitch, false);
    }
}

int MatchSound::PlayedCount(std::string_view name) {
    auto it = Counts().find(name);
    return it == Counts().end() ? 0 : it->second;
}

void MatchSound::ResetCounts() {
    Counts().clear();
}

} // namespace game
