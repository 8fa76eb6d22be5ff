// The rich-text markup of labels, parsed into one item per character or inline sprite. Known tags:
//   <sprite=N>          sprite N of the label's sprite set, drawn on the text line
//   <color=#RRGGBB>, <color=#RRGGBBAA>, <color=red> ... </color>   text colour (nested colours stack)
//   <b> ... </b>        bold
// Anything else that looks like a tag ("<3", "<i>", "a < b") is shown as the text it is, so player names and
// question texts never lose characters. Text is UTF-8; invalid bytes show as U+FFFD.
#pragma once

#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

namespace engine {

struct TextItem {
    char32_t codePoint = 0; // 0 for an inline sprite
    int sprite = -1;        // index into the label's sprite set, or -1 for a character
    bool bold = false;
    bool hasColor = false; // false: the label's own colour
    glm::vec4 color{1.0f};

    bool IsSprite() const { return sprite >= 0; }
};

class RichText {
public:
    // With `richText` false every character is literal (input fields, plain labels).
    static std::vector<TextItem> Parse(std::string_view utf8, bool richText = true);
    // "#RRGGBB", "#RRGGBBAA", "#RGB" or a colour name; false when the text is not a colour.
    static bool ParseColor(std::string_view text, glm::vec4& color);
};

} // namespace engine
