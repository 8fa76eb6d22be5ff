// The one owner of sound and vibration for the whole run. It plays short effects by name on one source (as
// overlapping one-shots), keeps the music track running outside matches (stopped when the match scene loads,
// started when the home scene loads), and sends haptic pulses through the haptics service. The player's three
// switches live in the settings store ("muteSfx", "muteMusic", "vibration") and are read on every access.
//
// Placed in the splash scene's content with its two sources; the first copy is the live instance (Instance())
// and survives scene loads, a later copy destroys itself on creation.
// Effects are thinned to one per 0.2 s of game time, the first winning: while the game is frozen (time scale
// 0) only the first request plays. A name without a sound plays nothing; its empty result is cached (logged
// once by the audio system). The rewarded-ad flow stops and starts `musicSource` itself around an ad.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/WorldInstance.h"
#include "game/ui/VibrationType.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class AudioClip;
class AudioSource;
class Scene;
} // namespace engine

namespace game {

class AudioManager : public engine::Component {
public:
    static constexpr double MIN_INTERVAL = 0.2;
    // The name of the music track that the splash scene sets on the music source.
    static constexpr const char* MUSIC_TRACK = "Music";

    static AudioManager* Instance() { return WorldInstance<AudioManager>::Get(); }

    engine::Handle<engine::AudioSource> audioSource;
    engine::Handle<engine::AudioSource> musicSource;
    std::shared_ptr<engine::AudioClip> latestClip;
    // Sound name -> clip (null for a name without a sound); only grows.
    std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> loadedClips;
    // Game time of the last accepted PlayAudio.
    double latestPlayTime = 0.0;

    // Stored switches.
    static bool MuteSfx();
    static void SetMuteSfx(bool value);
    static bool MuteMusic();
    static void SetMuteMusic(bool value);
    static bool Vibration();
    static void SetVibration(bool value);

    void PlayAudio(const std::string& id, float pitch = 1.0f);
    std::shared_ptr<engine::AudioClip> LoadAudio(const std::string& id);
    bool ToggleMuteSfx();
    bool ToggleMuteMusic();
    bool ToggleVibration();
    // A pulse of this strength when the vibration switch is on.
    void Vibrate(VibrationType vibration);
    // Stops every effect playing.
    void Stop();
    // Starts (true) or stops (false) the music.
    void ToggleMusic(bool value);

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(engine::Scene& scene);

    int sceneListener = 0;
};

} // namespace game
