// A sound the game can play, by name: the file it comes from and whether it is streamed (music) or held in
// memory whole (effects). Clips are light: the playing backend decodes the file when first asked and keeps
// the decoded sound until the device closes, so a clip is safe to keep and share for as long as anyone likes.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::filesystem::path file, bool streamed)
        : name(std::move(name)), file(std::move(file)), streamed(streamed) {}

    const std::string& Name() const { return name; }
    const std::filesystem::path& File() const { return file; }
    // Streamed clips are read from the file as they play (long music); only one plays at a time.
    bool IsStreamed() const { return streamed; }

private:
    std::string name;
    std::filesystem::path file;
    bool streamed;
};

} // namespace engine
