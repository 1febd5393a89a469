/*
 * Rewrites file names for two uses: showing them within a one-line message, and comparing them
 * regardless of case. needsQuotes decides for both shownName and withShownName, so a name that
 * needs no quotes passes through them unchanged. foldedName walks the bytes of a name as UTF-8 and
 * hands each two-byte letter to folded, without using any locale.
 */
#include "cli/file_names.h"

#include <cstdint>

namespace cli {

namespace {

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

bool needsQuotes(std::string_view name) {
    // Only an opening double quote forces quoting: a"b is shown as it is, since its first
    // character already tells it from a quoted name.
    if (!name.empty() && name.front() == '"') {
        return true;
    }
    for (const char c : name) {
        // The cast matters where char is signed: a byte of a UTF-8 letter such as 0xC3 would be
        // negative there and pass for a control character.
        if (isControl(static_cast<unsigned char>(c))) {
            return true;
        }
    }
    return false;
}

// The simple case folding of a letter of U+0080 to U+07FF, or the letter itself.
char32_t folded(char32_t c) {
    // Capitals at even distances from first, each followed by its small letter. Parity counts from
    // first, so odd ranges work too: 0x139 becomes 0x13A, while 0x13A itself, at distance 1, is
    // kept.
    const auto evenUp = [&](char32_t first, char32_t last) {
        return c >= first && c <= last && (c - first) % 2 == 0;
    };
    // The exceptions 0xD7 (the multiplication sign) and 0x3A2 (unassigned) lie among the capitals
    // but are no letters.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F)) {
        return c + 0x20;
    }
    // The gaps between the ranges are needed: 0x130, for one, has no such neighbour as its small
    // letter and is kept.
    if (evenUp(0x100, 0x12E) || evenUp(0x132, 0x136) || evenUp(0x139, 0x147) ||
        evenUp(0x14A, 0x176) || evenUp(0x179, 0x17D) || evenUp(0x460, 0x480) ||
        evenUp(0x48A, 0x4BE) || evenUp(0x4C1, 0x4CD) || evenUp(0x4D0, 0x52E)) {
        return c + 1;
    }
    if (c >= 0x400 && c <= 0x40F) {
        return c + 0x50;
    }
    switch (c) {
    case 0x178:
        return 0xFF; // Ÿ
    case 0x386:
        return 0x3AC; // Ά
    case 0x388:
        return 0x3AD; // Έ
    case 0x389:
        return 0x3AE; // Ή
    case 0x38A:
        return 0x3AF; // Ί
    case 0x38C:
        return 0x3CC; // Ό
    case 0x38E:
        return 0x3CD; // Ύ
    case 0x38F:
        return 0x3CE; // Ώ
    case 0x3C2:
        return 0x3C3; // final sigma
    case 0x4C0:
        return 0x4CF; // palochka
    default:
        return c;
    }
}

} // namespace

std::string shownName(std::string_view name) {
    if (!needsQuotes(name)) {
        return std::string(name);
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown = "\"";
    for (const char c : name) {
        switch (c) {
        case '\n':
            shown += "\\n";
            break;
        case '\t':
            shown += "\\t";
            break;
        case '\r':
            shown += "\\r";
            break;
        case '"':
            shown += "\\\"";
            break;
        case '\\':
            shown += "\\\\";
            break;
        default:
            // Bytes from 0x80 up are copied, so UTF-8 letters stay readable; 0x1B becomes \x1B.
            if (const auto byte = static_cast<unsigned char>(c); isControl(byte)) {
                shown += "\\x";
                shown += kHex[byte >> 4];
                shown += kHex[byte & 15];
            } else {
                shown += c;
            }
        }
    }
    return shown + "\"";
}

std::string withShownName(std::string text, std::string_view name) {
    if (name.empty() || !needsQuotes(name)) {
        return text;
    }
    const std::string shown = shownName(name);
    const std::string quoted = "'" + std::string(name) + "'";
    // The form between apostrophes goes first; were the bare name replaced first, the apostrophes
    // would be left standing around the double quotes.
    for (const std::string& raw : {quoted, std::string(name)}) {
        for (std::size_t at = text.find(raw); at != std::string::npos;
             at = text.find(raw, at + shown.size())) {
            text.replace(at, raw.size(), shown);
        }
    }
    return text;
}

std::string foldedName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto lead = static_cast<unsigned char>(name[i]);
        if (lead >= 'A' && lead <= 'Z') {
            out += static_cast<char>(lead + ('a' - 'A'));
            continue;
        }
        // A two-byte UTF-8 sequence: U+0080 to U+07FF.
        if (lead >= 0xC2 && lead <= 0xDF && i + 1 < name.size() &&
            (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80) {
            // Ç is C3 87: 3 << 6 | 7 gives U+00C7, folded to U+00E7 and written back as C3 A7.
            // What folded returns for such a letter stays below U+0800, so two bytes are enough
            // and the length is kept.
            const char32_t letter = folded(static_cast<char32_t>(
                ((lead & 0x1F) << 6) | (static_cast<unsigned char>(name[i + 1]) & 0x3F)));
            out += static_cast<char>(0xC0 | (letter >> 6));
            out += static_cast<char>(0x80 | (letter & 0x3F));
            ++i;
            continue;
        }
        // Longer sequences pass through one byte at a time; their continuation bytes lie below
        // 0xC0 and are never mistaken for a lead byte.
        out += name[i];
    }
    return out;
}

} // namespace cli
