// UTF-8 helpers for the UI: decoding text into code points for layout and editing, and encoding back. Invalid
// bytes decode to U+FFFD one byte at a time, so broken text still shows (as a replacement mark) instead of
// swallowing the rest of the line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Utf8 {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    // Decodes the code point at `offset` and moves `offset` past it.
    static char32_t Next(std::string_view text, size_t& offset);
    static std::u32string Decode(std::string_view text);
    static void Append(std::string& out, char32_t codePoint);
    static std::string Encode(std::u32string_view codePoints);
    // Number of code points.
    static size_t Length(std::string_view text);
    // Byte offset of the code point with index `index` (the size of the text when past the end).
    static size_t OffsetOf(std::string_view text, size_t index);
};

} // namespace engine
