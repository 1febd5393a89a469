#pragma once

#include <string>
#include <string_view>

// Text for an XML document: valid UTF-8 is kept, & < > " ' become entities, any other byte of
// 0xA0 to 0xFF is read as Latin-1 (the usual encoding of older coordinate files), and a byte
// or character that XML cannot hold (control characters, stray bytes of 0x80 to 0x9F, U+FFFE,
// U+FFFF) becomes U+FFFD. A tab becomes a blank.
std::string xmlText(std::string_view bytes);
