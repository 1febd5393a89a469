// Titles of any bytes become well-formed XML text, for the pictures and the outlines written.

#include "core/xml_text.h"

#include <gtest/gtest.h>
#include <string>

namespace {
const std::string kReplacement = "\xEF\xBF\xBD"; // U+FFFD
} // namespace

TEST(XmlText, KeepsUtf8EscapesMarkupAndMendsOtherBytes) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"NACA 4412", "NACA 4412"},
        {"a&b<c>\"d'", "a&amp;b&lt;c&gt;&quot;d&apos;"},
        {"&amp;", "&amp;amp;"},
        {"caf\xC3\xA9 \xE2\x80\x93 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x80\x93 \xF0\x9F\x98\x80"},
        {"caf\xE9", "caf\xC3\xA9"},                   // Latin-1 e acute
        {"\xFF", "\xC3\xBF"},                         // Latin-1 y diaeresis
        {"SCH\x81TTE", "SCH" + kReplacement + "TTE"}, // a C1 control byte
        {"\xC3", "\xC3\x83"},             // a sequence cut short: the byte read as Latin-1
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"}, // an overlong form: each byte read as Latin-1
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0" + kReplacement}, // a surrogate
        {"\xF4\x90\x80\x80", "\xC3\xB4" + kReplacement + kReplacement + kReplacement},
        {"\xEF\xBF\xBF", kReplacement}, // U+FFFF, not a character of XML
        {"a\tb", "a b"},
        {std::string("a\x01z\rq\0", 6),
         "a" + kReplacement + "z" + kReplacement + "q" + kReplacement},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xmlText(c.bytes), c.text) << c.bytes;
    }
}
