/*
 * Converts between UTF-8 bytes and code points. Decoding, counting and finding offsets all step
 * through the text with the same decoder, so they agree on what one character is even in broken
 * text. Encoding builds its result one code point at a time and puts the replacement mark in place
 * of values that UTF-8 may not hold.
 */
#include "engine/ui/Utf8.h"

namespace engine {

// `offset` must be below the text's size, as the lead byte is read unchecked. The bytes E2 82 AC
// start with value 2, become 0x82 after the second byte and 0x20AC after the third.
char32_t Utf8::Next(std::string_view text, size_t& offset) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(offset);
    int extra = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++offset;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++offset;
        return REPLACEMENT;
    }
    for (int i = 1; i <= extra; ++i) {
        if (offset + i >= text.size() || (byte(offset + i) & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded
            // afresh: E2 82 41 gives two replacement marks and then 'A'.
            ++offset;
            return REPLACEMENT;
        }
        value = (value << 6) | (byte(offset + i) & 0x3F);
    }
    // `minimum` is the smallest value that needs this many bytes; C0 80 decodes to 0, below 0x80,
    // and is refused.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++offset;
        return REPLACEMENT; // overlong forms and surrogates are not text
    }
    offset += static_cast<size_t>(extra) + 1;
    return value;
}

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string out;
    // Enough for any input, as each code point takes at least one byte.
    out.reserve(text.size());
    for (size_t offset = 0; offset < text.size();) {
        out.push_back(Next(text, offset));
    }
    return out;
}

void Utf8::Append(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = REPLACEMENT;
    }
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Utf8::Encode(std::u32string_view codePoints) {
    std::string out;
    // Exact for ASCII only; other text makes the string grow.
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) {
        Append(out, c);
    }
    return out;
}

size_t Utf8::Length(std::string_view text) {
    size_t count = 0;
    for (size_t offset = 0; offset < text.size(); ++count) {
        Next(text, offset);
    }
    return count;
}

size_t Utf8::OffsetOf(std::string_view text, size_t index) {
    size_t offset = 0;
    for (size_t i = 0; i < index && offset < text.size(); ++i) {
        Next(text, offset);
    }
    return offset;
}

} // namespace engine
