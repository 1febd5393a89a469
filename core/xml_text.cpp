/*
 * Turns bytes of uncertain encoding into text that can stand in an XML document, in one pass from
 * left to right. ASCII is handled byte by byte; at a higher byte the decoder is asked for a whole
 * UTF-8 sequence first, and only when it finds none is that single byte judged alone. No input is
 * refused, and each step consumes at least one byte, so the loop ends.
 */
#include "core/xml_text.h"

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// The length of the well-formed UTF-8 sequence at the start of bytes, or 0 when there is none.
std::size_t utf8Length(std::string_view bytes, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // Needs at least one byte; the caller's loop condition sees to that.
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong form
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;  // no overlong form
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (bytes.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(i);
        // Only the second byte has the narrowed range: E0 80 80 fails here, as 0x80 is below 0xA0.
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
            return 0;
        }
        // On a later failure code is left half built, so it counts only when the length returned
        // is not 0.
        code = (code << 6) | (next & 0x3F);
    }
    return length;
}

} // namespace

std::string xmlText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            switch (c) {
            case '&':
                text += "&amp;";
                break;
            case '<':
                text += "&lt;";
                break;
            case '>':
                text += "&gt;";
                break;
            case '"':
                text += "&quot;";
                break;
            case '\'':
                text += "&apos;";
                break;
            case '\t':
                text += ' ';
                break;
            default:
                // Line feeds and carriage returns are below 0x20 too, so a line break becomes
                // U+FFFD.
                text += c < 0x20 ? kReplacement : std::string(1, static_cast<char>(c));
            }
            ++i;
            continue;
        }
        char32_t code = 0;
        if (const std::size_t length = utf8Length(bytes.substr(i), code); length > 0) {
            if (code == 0xFFFE || code == 0xFFFF) {
                text += kReplacement;
            } else {
                text.append(bytes.substr(i, length));
            }
            i += length;
            continue;
        }
        // Latin-1 values equal their code points, so two UTF-8 bytes hold them: 0xE9 gives 0xC3
        // 0xA9.
        if (c >= 0xA0) {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += kReplacement;
        }
        ++i;
    }
    return text;
}
