// The SVG picture's text and frame: titles of any bytes become well-formed XML text, and points
// that cannot be drawn are refused instead of giving numbers no reader takes.

#include "cli/svg_plot.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

const std::string kReplacement = "\xEF\xBF\xBD"; // U+FFFD

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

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

TEST(AirfoilPlotSvg, RefusesPointsThatCannotBeDrawn) {
    const double inf = std::numeric_limits<double>::infinity();
    const AirfoilPlot cases[] = {
        {"nan", {{0.0, 0.0}, {1.0, std::nan("")}}, {}},
        {"inf", {{0.0, 0.0}}, {{inf, 0.0}}},
        {"too far apart", {{0.0, -1.7e308}, {1.0, 1.7e308}}, {}},
    };
    for (const AirfoilPlot& plot : cases) {
        std::string svg = "left over";
        EXPECT_FALSE(formatAirfoilPlot(plot, svg).ok()) << plot.title;
        EXPECT_EQ(svg, "") << plot.title;
    }
}

TEST(AirfoilPlotSvg, DrawsEveryPointOfOddButFiniteSets) {
    // Empty sets, a single point, a flat contour (no height), a very tall one.
    const AirfoilPlot cases[] = {
        {"empty", {}, {}},
        {"one", {{0.5, 0.0}}, {}},
        {"flat", {{1.0, 0.0}, {0.0, 0.0}, {1.0, 0.0}}, {{1.0, 0.0}, {0.5, 0.0}}},
        {"tall", {{1.0, 0.0}, {0.0, 1e150}, {1.0, -1e150}}, {{0.5, 5e149}}},
    };
    for (const AirfoilPlot& plot : cases) {
        std::string svg;
        ASSERT_TRUE(formatAirfoilPlot(plot, svg).ok()) << plot.title;
        EXPECT_EQ(occurrences(svg, "<circle "), plot.input.size() + plot.respaced.size())
            << plot.title;
        EXPECT_EQ(svg.find("nan"), std::string::npos) << plot.title;
        EXPECT_EQ(svg.find("inf"), std::string::npos) << plot.title;
        EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
        EXPECT_TRUE(svg.ends_with("</svg>\n"));
    }
}
