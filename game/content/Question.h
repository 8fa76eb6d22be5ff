// One quiz question. `imageSprite` is the loaded picture, set by the level manager's image loader (empty
// until then, and for questions without a picture); it is never read from or written to JSON.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

namespace game {

struct Question {
    int id = 0;
    int type = 0;
    std::string title;
    std::string image;
    std::vector<std::string> answers;
    int correctAnswer = 0;
    std::string countryCode;
    std::shared_ptr<const engine::Sprite> imageSprite;

    // The picture resource a reference names: "Images/" + the stem of its last path segment, cut at "?"
    // ("folder/pic.png?x=1" -> "Images/pic"). Empty for "" and for a name without an extension.
    static std::string ImageResourcePath(const std::string& image);
};

} // namespace game
