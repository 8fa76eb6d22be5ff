/*
 * Counts each request by name, then passes it on to the AudioManager if there is one.
 */
#include "game/match/MatchSound.h"

#include "game/ui/AudioManager.h"

#include <map>
#include <string>

namespace game {
namespace {

// The transparent comparator lets PlayedCount search by string_view without building a string;
// only Play adds names.
std::map<std::string, int, std::less<>>& Counts() {
    static std::map<std::string, int, std::less<>> counts;
    return counts;
}

} // namespace

void MatchSound::Play(std::string_view name, float pitch) {
    ++Counts()[std::string(name)];
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayAudio(std::string(name), pitch);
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
