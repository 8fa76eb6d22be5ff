/*
 * Splits UTF-8 text into items, one per character or inline sprite, each carrying the bold and
 * colour state in force at that point. Parse finds a tag's end, and ReadTag decides what the
 * lowercased body means. A recognised tag changes the state or adds a sprite and is not shown;
 * anything else stays as text, so malformed markup never fails.
 */
#include "engine/ui/RichText.h"

#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {
namespace {

// Longest tag looked at; a longer run after '<' is plain text.
constexpr size_t MAX_TAG_LENGTH = 64;

// Characters outside ASCII become '?', which no known tag contains, so such a tag ends up as plain
// text.
std::string Lower(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        out.push_back(c < 0x80 ? static_cast<char>(std::tolower(static_cast<int>(c))) : '?');
    }
    return out;
}

// Only a matching pair is removed; a lone or mismatched quote stays and makes the value invalid.
std::string_view TrimQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

enum class TagKind { None, Sprite, Color, EndColor, Bold, EndBold };

struct Tag {
    TagKind kind = TagKind::None;
    int sprite = -1;
    glm::vec4 color{1.0f};
};

Tag ReadTag(const std::string& body) {
    Tag tag;
    if (body == "b") {
        tag.kind = TagKind::Bold;
    } else if (body == "/b") {
        tag.kind = TagKind::EndBold;
    } else if (body == "/color") {
        tag.kind = TagKind::EndColor;
    } else if (body.rfind("sprite=", 0) == 0) {
        std::string_view value = TrimQuotes(std::string_view(body).substr(7));
        // Six digits at most keep std::stoi within range: the largest value is 999999.
        if (!value.empty() && value.size() <= 6 &&
            std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            tag.kind = TagKind::Sprite;
            tag.sprite = std::stoi(std::string(value));
        }
    } else if (body.rfind("color=", 0) == 0) {
        if (RichText::ParseColor(TrimQuotes(std::string_view(body).substr(6)), tag.color)) {
            tag.kind = TagKind::Color;
        }
    }
    return tag;
}

} // namespace

// Leaves color untouched when it returns false. Names must be lowercase here; Parse lowers the tag
// body before it gets this far.
bool RichText::ParseColor(std::string_view text, glm::vec4& color) {
    if (!text.empty() && text[0] == '#') {
        std::string_view hex = text.substr(1);
        // Checking every digit first means the arithmetic below never sees -1.
        for (char c : hex) {
            if (HexDigit(c) < 0) {
                return false;
            }
        }
        auto pair = [&](size_t i) { return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
        if (hex.size() == 6 || hex.size() == 8) {
            // For example, #ff8000 gives 1, 128 / 255 = 0.502 and 0, with alpha 1.
            color = {pair(0), pair(2), pair(4), hex.size() == 8 ? pair(6) : 1.0f};
            return true;
        }
        if (hex.size() == 3) {
            // Dividing by 15 equals doubling the digit: 8 / 15 is the same as 0x88 / 255.
            color = {HexDigit(hex[0]) / 15.0f, HexDigit(hex[1]) / 15.0f, HexDigit(hex[2]) / 15.0f, 1.0f};
            return true;
        }
        return false;
    }
    struct Named {
        const char* name;
        glm::vec4 value;
    };
    static const Named NAMES[] = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}},     {"purple", {0.63f, 0.13f, 0.94f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const auto& named : NAMES) {
        if (text == named.name) {
            color = named.value;
            return true;
        }
    }
    return false;
}

std::vector<TextItem> RichText::Parse(std::string_view utf8, bool richText) {
    std::u32string text = Utf8::Decode(utf8);
    std::vector<TextItem> items;
    items.reserve(text.size());
    // A stack, so that closing an inner colour brings back the outer one: in
    // "<color=red>a<color=blue>b</color>c" the c is red again.
    std::vector<glm::vec4> colors;
    int boldDepth = 0;

    auto emit = [&](char32_t c) {
        TextItem item;
        item.codePoint = c;
        item.bold = boldDepth > 0;
        if (!colors.empty()) {
            item.hasColor = true;
            item.color = colors.back();
        }
        items.push_back(item);
    };

    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (!richText || c != U'<') {
            emit(c);
            continue;
        }
        size_t close = text.find(U'>', i + 1);
        size_t nextOpen = text.find(U'<', i + 1);
        // A '<' before the next '>' means this one opens no tag: in "1 < 2 <b>x</b>" the first '<'
        // is text and the second still starts bold.
        bool closed = close != std::u32string::npos && close - i - 1 <= MAX_TAG_LENGTH &&
                      (nextOpen == std::u32string::npos || nextOpen > close);
        Tag tag;
        if (closed) {
            tag = ReadTag(Lower(std::u32string_view(text).substr(i + 1, close - i - 1)));
        }
        switch (tag.kind) {
        case TagKind::None:
            emit(c); // not a tag we know: the '<' and what follows are text
            // Continues the outer loop one character on, so the rest of the would-be tag is read
            // as text.
            continue;
        case TagKind::Sprite: {
            TextItem item;
            item.sprite = tag.sprite;
            item.bold = boldDepth > 0;
            items.push_back(item);
            break;
        }
        case TagKind::Color:
            colors.push_back(tag.color);
            break;
        case TagKind::EndColor:
            // A closing tag with nothing open is swallowed without effect; the bold depth likewise
            // stops at 0.
            if (!colors.empty()) {
                colors.pop_back();
            }
            break;
        case TagKind::Bold:
            ++boldDepth;
            break;
        case TagKind::EndBold:
            boldDepth = std::max(0, boldDepth - 1);
            break;
        }
        // Lands on the '>', and the loop's increment then steps past it.
        i = close;
    }
    return items;
}

} // namespace engine
