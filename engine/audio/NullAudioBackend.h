// The backend of headless runs, of a window without a sound device, and of tests: no device, nothing is
// heard, but every request is accepted. A test that switches the record on (SetRecording) can ask what the
// game played, how loud, and how often it stopped; otherwise nothing is kept, as such runs play for hours
// (the soak's thousand matches played some hundred thousand sounds).
// A sound that does not loop ends at once (there is no clock to play it against); looping sounds, music
// included, play until stopped.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    struct Sound {
        std::string clip;
        int voice;
        float volume;
        float pitch;
        bool loop;
        bool streamed;
        bool startedPaused;
    };

    bool IsDevice() const override { return false; }
    bool Prepare(const AudioClip&) override { return true; }
    bool Play(const PlayRequest& request) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    void SetPaused(bool value) override { paused = value; }

    // Off at first. Switching it off forgets what was recorded.
    void SetRecording(bool on);
    bool Recording() const { return recording; }

    // Everything played while recording, oldest first.
    const std::vector<Sound>& Played() const { return played; }
    std::vector<std::string> PlayedNames() const;
    // The clip of the last sound played, or "" when none was.
    std::string LastPlayed() const { return played.empty() ? std::string() : played.back().clip; }
    // The volume a voice has now (after mutes and volume changes); -1 for a voice not played while recording.
    float VolumeOf(int voice) const;
    bool IsPaused() const { return paused; }
    // Stop requests for voices played while recording (stopping an ended one-shot counts too).
    int StopCount() const { return stops; }
    void ClearRecord() { played.clear(); }

private:
    std::vector<Sound> played;
    std::map<int, float> volumes;
    std::map<int, bool> looping; // voices that play until stopped (kept whether recording or not)
    bool recording = false;
    bool paused = false;
    int stops = 0;
};

} // namespace engine
