/*
 * Switches go through two local helpers to the settings store, while playback goes through two
 * source handles that are checked before use. OnCreate claims the per-world slot, applies the
 * stored mutes and adds the scene listener; OnDestroy undoes this only for the copy that holds the
 * slot. An effect passes from PlayAudio's time gate to LoadAudio, which tries the last clip, then
 * the map, then the audio system. The mute toggles write the setting first and give the source the
 * value read back, so the two agree.
 */
#include "game/ui/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Settings.h"
#include "game/core/GameScene.h"
#include "sdk/haptics/Haptics.h"

namespace game {
namespace {

// Only a stored 1 counts as on; 2 or -1 reads as off. The fallback decides for a key that was
// never written: vibration starts on, both mutes start off.
bool ReadSwitch(std::string_view key, int fallback) {
    return engine::Settings::GetInt(key, fallback) == 1;
}
void WriteSwitch(std::string_view key, bool value) {
    engine::Settings::SetInt(key, value ? 1 : 0);
}

} // namespace

bool AudioManager::MuteSfx() {
    return ReadSwitch("muteSfx", 0);
}
void AudioManager::SetMuteSfx(bool value) {
    WriteSwitch("muteSfx", value);
}
bool AudioManager::MuteMusic() {
    return ReadSwitch("muteMusic", 0);
}
void AudioManager::SetMuteMusic(bool value) {
    WriteSwitch("muteMusic", value);
}
bool AudioManager::Vibration() {
    return ReadSwitch("vibration", 1);
}
void AudioManager::SetVibration(bool value) {
    WriteSwitch("vibration", value);
}

void AudioManager::OnCreate() {
    engine::Handle<AudioManager>& instance = WorldInstance<AudioManager>::Held(Owner().GetWorld());
    // A second copy leaves here before it takes the slot or adds a listener, so it has nothing to
    // undo later.
    if (instance && instance.Get() != this) {
        engine::Object::Destroy(&Owner());
        return;
    }
    instance = this;
    Owner().SurviveSceneLoads();
    if (audioSource) {
        audioSource->SetMute(MuteSfx());
    }
    if (musicSource) {
        musicSource->SetMute(MuteMusic());
    }
    // The listener holds a handle instead of a bare pointer, so a call that comes after this
    // component is gone does nothing.
    engine::Handle<AudioManager> self(this);
    sceneListener = Owner().GetWorld().Scenes().AddSceneLoadedListener([self](engine::Scene& scene) {
        if (self) {
            self->OnSceneLoaded(scene);
        }
    });
}

void AudioManager::OnDestroy() {
    engine::Handle<AudioManager>& instance = WorldInstance<AudioManager>::Held(Owner().GetWorld());
    // Without this check, the destruction of a duplicate would empty the slot of the live
    // instance.
    if (instance.Get() != this) {
        return;
    }
    Owner().GetWorld().Scenes().RemoveSceneLoadedListener(sceneListener);
    instance.Reset();
}

void AudioManager::PlayAudio(const std::string& id, float pitch) {
    double now = engine::Time::GameTime();
    // After a play at 10.0 a request at 10.1 is dropped and one at 10.25 is accepted. As
    // latestPlayTime starts at 0, requests at game times below 0.2 are dropped too.
    if (now - latestPlayTime < MIN_INTERVAL) {
        return;
    }
    // Stamped before the clip is looked up, so a name without a sound also uses up the interval.
    latestPlayTime = now;
    std::shared_ptr<engine::AudioClip> clip = LoadAudio(id);
    if (audioSource && clip) {
        audioSource->PlayOneShot(clip);
        audioSource->SetPitch(pitch);
    }
}

std::shared_ptr<engine::AudioClip> AudioManager::LoadAudio(const std::string& id) {
    // A repeat of the last sound skips the map search. A null latestClip falls through to the map,
    // which returns the stored null without loading again.
    if (latestClip && latestClip->Name() == id) {
        return latestClip;
    }
    if (auto cached = loadedClips.find(id); cached != loadedClips.end()) {
        latestClip = cached->second;
        return latestClip;
    }
    latestClip = engine::AudioSystem::Current().LoadClip(id);
    loadedClips[id] = latestClip;
    return latestClip;
}

bool AudioManager::ToggleMuteSfx() {
    SetMuteSfx(!MuteSfx());
    if (audioSource) {
        audioSource->SetMute(MuteSfx());
    }
    return MuteSfx();
}

bool AudioManager::ToggleMuteMusic() {
    SetMuteMusic(!MuteMusic());
    if (musicSource) {
        musicSource->SetMute(MuteMusic());
    }
    return MuteMusic();
}

bool AudioManager::ToggleVibration() {
    SetVibration(!Vibration());
    return Vibration();
}

void AudioManager::Vibrate(VibrationType vibration) {
    if (!Vibration()) {
        return;
    }
    switch (vibration) {
    case VibrationType::Light:
        sdk::Haptics::Instance().Impact(sdk::HapticImpact::Light);
        break;
    case VibrationType::Medium:
        sdk::Haptics::Instance().Impact(sdk::HapticImpact::Medium);
        break;
    case VibrationType::Heavy:
        sdk::Haptics::Instance().Impact(sdk::HapticImpact::Heavy);
        break;
    }
}

void AudioManager::Stop() {
    if (audioSource) {
        audioSource->Stop();
    }
}

void AudioManager::ToggleMusic(bool value) {
    if (!musicSource) {
        return;
    }
    if (value) {
        musicSource->Play();
    } else {
        musicSource->Stop();
    }
}

void AudioManager::OnSceneLoaded(engine::Scene& scene) {
    if (!audioSource || !musicSource) {
        return;
    }
    // Checking the state first keeps a running track from being started again on entering Home.
    // Scenes other than Game and Home leave the music as it is.
    bool playing = musicSource->IsPlaying();
    if (playing && scene.BuildIndex() == static_cast<int>(GameScene::Game)) {
        musicSource->Stop();
    } else if (!playing && scene.BuildIndex() == static_cast<int>(GameScene::Home)) {
        musicSource->Play();
    }
}

} // namespace game
