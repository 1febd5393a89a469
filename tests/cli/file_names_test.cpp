// File names as the tool shows them in its lines, and as a folder that does not tell case apart
// compares them.

#include "cli/file_names.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(ShownName, APlainNameStandsAsItIsAndAnyOtherIsQuotedWithEscapes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"e387.dat", "e387.dat"},
        {"dir with blanks/naca 4412.dat", "dir with blanks/naca 4412.dat"},
        {"back\\slash 'quoted\".dat", "back\\slash 'quoted\".dat"}, // no control character
        {"Çizgi ğ.dat", "Çizgi ğ.dat"},                             // UTF-8 is no control
        {"bad\nname.dat", "\"bad\\nname.dat\""},
        {"a\tb\rc.dat", "\"a\\tb\\rc.dat\""},
        {std::string("nul\0.dat", 8), "\"nul\\x00.dat\""},
        {"\x1b[31mred\x7f", "\"\\x1B[31mred\\x7F\""},
        {"line\n\\n\"q\".dat", "\"line\\n\\\\n\\\"q\\\".dat\""},
        // A name that begins like a quoted one is quoted, so that the two are never confused.
        {"\"bad\\nname.dat\"", "\"\\\"bad\\\\nname.dat\\\"\""},
        {"", ""},
    };
    for (const auto& [name, shown] : cases) {
        EXPECT_EQ(cli::shownName(name), shown) << name;
        EXPECT_EQ(cli::shownName(name).find('\n'), std::string::npos) << name;
    }
}

TEST(ShownName, EveryMentionOfTheNameInAReasonIsShown) {
    const std::string name = "a\nb.dat";
    EXPECT_EQ(cli::withShownName("Cannot open 'a\nb.dat': No such file or directory", name),
              "Cannot open \"a\\nb.dat\": No such file or directory");
    EXPECT_EQ(cli::withShownName("a\nb.dat: Line 3: 'a\nb.dat'", name),
              "\"a\\nb.dat\": Line 3: \"a\\nb.dat\"");
    // A plain name, or a reason without the name, is left alone.
    EXPECT_EQ(cli::withShownName("Cannot open 'e387.dat': x", "e387.dat"),
              "Cannot open 'e387.dat': x");
    EXPECT_EQ(cli::withShownName("no name here", name), "no name here");
}

TEST(FoldedName, LettersOfEitherCaseFoldToOne) {
    const std::vector<std::pair<std::string, std::string>> same = {
        {"E387.arf", "e387.arf"},   {"NACA4412.DAT", "naca4412.dat"},
        {"ÇİZGİ.arf", "çİzgİ.arf"}, // İ has no simple folding: it stays
        {"ĞÜŞÖÇ.arf", "ğüşöç.arf"}, {"ÀÉÎÕÜÝÞ.arf", "àéîõüýþ.arf"},
        {"ŁŃŒŸŽ.arf", "łńœÿž.arf"}, {"ΣΟΦΊΑ.arf", "σοφία.arf"},
        {"ΣΟΦΟΣ.arf", "σοφος.arf"}, // final sigma folds to sigma
        {"ДЁЖ.arf", "дёж.arf"},     {"ЄЇЎ.arf", "єїў.arf"},
    };
    for (const auto& [a, b] : same) {
        EXPECT_EQ(cli::foldedName(a), cli::foldedName(b)) << a << " / " << b;
    }
    const std::vector<std::pair<std::string, std::string>> apart = {
        {"e387.arf", "e388.arf"},  {"I.arf", "ı.arf"}, // dotless i is no other case of I
        {"ß.arf", "ss.arf"},                           // only simple foldings
        {"×.arf", "÷.arf"},                            // signs of Latin-1 that are no letters
        {"e387.arf", "e387.ARF "},
    };
    for (const auto& [a, b] : apart) {
        EXPECT_NE(cli::foldedName(a), cli::foldedName(b)) << a << " / " << b;
    }
    // Bytes that are no UTF-8 letter are kept as they are.
    const std::string broken = "a\xC3\xff\x80Z";
    EXPECT_EQ(cli::foldedName(broken), "a\xC3\xff\x80z");
    EXPECT_EQ(cli::foldedName("×÷µ"), "×÷µ");
}

} // namespace
