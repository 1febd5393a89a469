// The remedy of a refusal: what it names takes the airfoil, and what it does not name does
// not, tried with the real choices on a fixture of each kind of refusal and on every refusal
// of the database.

#include "core/airfoil_io.h"
#include "respacing/respace.h"
#include "tests/geometry/naca_sections.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The two settings of a Request that a remedy can change. The count is no part of it, since
// takes() keeps the one that was asked.
struct Choice {
    Method method;
    bool normalize;
};

std::string nameOf(const Choice& c) {
    return std::string(c.method == Method::AlongX ? "x" : "contour") +
           (c.normalize ? " normalized" : "");
}

Method otherMethod(Method method) {
    return method == Method::AlongX ? Method::AlongContour : Method::AlongX;
}

// What a remedy of a refusal of asked says takes the airfoil: the choices it names, each alone.
std::vector<Choice> namedBy(Remedy remedy, const Request& asked) {
    // The three ways to differ from the request. If it was normalized already, normalized equals
    // the request itself and both equals other.
    const Choice other{otherMethod(asked.method), asked.normalize};
    const Choice normalized{asked.method, true};
    const Choice both{otherMethod(asked.method), true};
    const bool alongX = asked.method == Method::AlongX;
    switch (remedy) {
    case Remedy::None:
        return {};
    case Remedy::AlongContour:
        // A remedy that names a method is valid only for a request of the other method. The check
        // fails the test but still returns the choices, so the caller goes on to try them.
        EXPECT_TRUE(alongX);
        return {other};
    case Remedy::AlongX:
        EXPECT_FALSE(alongX);
        return {other};
    case Remedy::Normalize:
        // Fits only a request that was not normalized. Otherwise the choice returned is the
        // refused request itself, and expectTrueRemedy reports that it does not take the airfoil.
        return {normalized};
    case Remedy::NormalizeOrAlongContour:
        EXPECT_TRUE(alongX);
        return {normalized, other};
    case Remedy::NormalizeOrAlongX:
        EXPECT_FALSE(alongX);
        return {normalized, other};
    case Remedy::NormalizedAlongContour:
        EXPECT_TRUE(alongX);
        return {both};
    case Remedy::NormalizedAlongX:
        EXPECT_FALSE(alongX);
        return {both};
    }
    return {};
}

bool takes(const Airfoil& airfoil, const Request& asked, const Choice& c) {
    return respace(airfoil, Request{asked.count, c.method, c.normalize}).ok();
}

// The remedy of the refusal of asked is true: every choice it names takes the airfoil; the
// single changes it does not name (the other method, the normalization when asked did not
// normalize) do not; and None means that neither they nor both together do.
void expectTrueRemedy(const Airfoil& airfoil, const Request& asked, Remedy remedy,
                      const std::string& what) {
    const std::vector<Choice> named = namedBy(remedy, asked);
    for (const Choice& c : named) {
        EXPECT_TRUE(takes(airfoil, asked, c)) << what << ": " << nameOf(c) << " refuses it";
    }
    // For a request along x without normalization and the remedy AlongContour, named holds the
    // contour choice and this list gets x normalized, which must then be refused. That both
    // changes together might work too is not tested, since one change is enough.
    std::vector<Choice> unnamed;
    const Choice other{otherMethod(asked.method), asked.normalize};
    const bool bothNamed =
        remedy == Remedy::NormalizedAlongContour || remedy == Remedy::NormalizedAlongX;
    // Compares both settings, because the same method with a different normalization is a
    // different choice.
    const auto isNamed = [&](const Choice& c) {
        for (const Choice& n : named) {
            if (n.method == c.method && n.normalize == c.normalize) {
                return true;
            }
        }
        return false;
    };
    if (!isNamed(other)) {
        unnamed.push_back(other);
    }
    // A request that was normalized has no such choice left: it would be the refused request
    // again.
    if (!asked.normalize) {
        if (const Choice normalized{asked.method, true}; !isNamed(normalized)) {
            unnamed.push_back(normalized);
        }
        // None promises that nothing helps, so the double change is tried as well. For a
        // normalized request, other already is that double change.
        if (remedy == Remedy::None) {
            unnamed.push_back({otherMethod(asked.method), true});
        }
    }
    for (const Choice& c : unnamed) {
        if (bothNamed && c.normalize && c.method != asked.method) {
            continue;
        }
        EXPECT_FALSE(takes(airfoil, asked, c)) << what << ": " << nameOf(c) << " takes it";
    }
}

std::vector<Point> noseSection(int perSurface) {
    return naca::contour(naca::fromDigits("4412"), perSurface);
}

TEST(Remedy, EachKindOfRefusalNamesWhatTakesTheAirfoil) {
    struct Case {
        const char* what;
        std::vector<Point> points;
        Request request;
        Remedy remedy;
    };
    const Request x{51, Method::AlongX, false};
    const Request xNormalized{51, Method::AlongX, true};
    const Request contour{51, Method::AlongContour, false};
    const Request contourNormalized{51, Method::AlongContour, true};
    // Stretches x alone by 1.1, so the chord ends near 1.1. Normalizing scales it back, hence two
    // remedies for this case.
    std::vector<Point> longChord = noseSection(40);
    for (Point& p : longChord) {
        p.x *= 1.1;
    }
    std::vector<Point> repeated = noseSection(40);
    // Makes points 6 and 7 the same. The inserted value is a reference into the vector itself,
    // which vector::insert allows.
    repeated.insert(repeated.begin() + 5, repeated[5]);
    std::vector<Point> naca250 = noseSection(126);
    naca250.erase(naca250.begin() + 10);
    // One shape for three remedies. The contour spacing refuses this nose too, so a request along
    // x is left with Normalize, one along the contour needs both changes, and one along the
    // contour that is already normalized needs only the other method.
    const std::vector<Point> blunt = {{1, 0},     {0.5, 0.05},  {0, 0.01},
                                      {0, -0.01}, {0.5, -0.05}, {1, 0}};
    // After the nose x rises by just 1e-5 while y drops by 0.02. That is still a rise, so the
    // spacing along x takes it.
    const std::vector<Point> sharpNose = {{1, 0},        {0.5, 0.05},  {0.01, 0.02}, {0, 0},
                                          {1e-5, -0.02}, {0.5, -0.05}, {1, 0}};
    // The lower surface stops at x = 0.9 while the upper one starts at 1. Normalizing does not
    // cure that: expectTrueRemedy tries it and expects a refusal.
    const std::vector<Point> cutShort = {{1, 0}, {0.5, 0.05}, {0, 0}, {0.5, -0.05}, {0.9, -0.01}};
    // Asked with normalization, so None is tested by one more run, the normalized spacing along
    // the contour.
    const std::vector<Point> slanted = {
        {1, 0.02}, {0.5, 0.06}, {0, 0}, {0.5, -0.04}, {0.95, -0.02}};
    const std::vector<Case> cases = {
        // Method 1 takes at most 250 points; the spacing along the contour takes these 301.
        {"more points than the fit takes", noseSection(150), x, Remedy::AlongContour},
        {"more points than the fit takes, normalized", noseSection(150), xNormalized,
         Remedy::AlongContour},
        {"250 points and a leading edge between two", naca250, xNormalized, Remedy::AlongContour},
        {"a chord longer than 1", longChord, x, Remedy::NormalizeOrAlongContour},
        {"a repeated point", repeated, x, Remedy::NormalizeOrAlongContour},
        {"a trailing edge cut short", cutShort, x, Remedy::AlongContour},
        {"x turning back before the leading edge",
         {{1, 0}, {0.6, 0.04}, {0.7, 0.05}, {0.3, 0.05}, {0, 0}, {0.5, -0.05}, {1, 0}},
         x,
         Remedy::AlongContour},
        {"a blunt nose", blunt, x, Remedy::Normalize},
        {"a blunt nose along the contour", blunt, contour, Remedy::NormalizedAlongX},
        {"a blunt nose along the contour, normalized", blunt, contourNormalized, Remedy::AlongX},
        {"a sharp nose the curve swings round", sharpNose, contour, Remedy::AlongX},
        {"a slanted trailing edge, normalized", slanted, xNormalized, Remedy::None},
        {"points one above the other",
         {{1, 0}, {0.5, 0.05}, {0.5, 0.04}, {0, 0}, {0.5, -0.05}, {1, 0}},
         x,
         Remedy::None},
        {"one surface only", {{0, 0}, {0.25, 0.04}, {0.5, 0.05}, {1, 0}}, x, Remedy::None},
        {"y too large", {{1, 0}, {0.5, 1e200}, {0, 0}, {0.5, -0.05}, {1, 0}}, x, Remedy::None},
    };
    for (const Case& c : cases) {
        const Airfoil airfoil{"Section", c.points, {}};
        const Result<Respacing> refused = respace(airfoil, c.request);
        ASSERT_FALSE(refused.ok()) << c.what;
        EXPECT_EQ(refused.remedy(), c.remedy) << c.what << ": " << refused.reason();
        // Tries the remedy that was returned, not the one in the table, so a wrong table entry and
        // an untrue remedy show up as separate failures.
        expectTrueRemedy(airfoil, c.request, refused.remedy(), c.what);
    }
}

// Every refusal of the database, the wild files and the curated sets, by either method,
// normalized or not.
TEST(Remedy, EveryRefusalOfTheFilesNamesWhatTakesThem) {
    const std::filesystem::path root(TAVELO_AIRFOILS_DIR);
    // Only uiuc decides whether the test is skipped. The other three directories must then exist
    // too, since directory_iterator throws on a missing one.
    if (!std::filesystem::is_directory(root / "uiuc")) {
        GTEST_SKIP() << "no airfoil database at " << root;
    }
    std::vector<Airfoil> airfoils;
    std::vector<std::string> names;
    for (const char* set : {"uiuc", "wild", "dat", "arf"}) {
        for (const auto& entry : std::filesystem::directory_iterator(root / set)) {
            // A file that does not read is left out of both vectors, so names[i] keeps belonging
            // to airfoils[i].
            if (Result<Airfoil> read = readAirfoilFile(entry.path().string())) {
                airfoils.push_back(std::move(*read));
                names.push_back(entry.path().filename().string());
            }
        }
    }
    std::size_t refusals = 0;
    for (const Method method : {Method::AlongX, Method::AlongContour}) {
        for (const bool normalize : {false, true}) {
            const Request request{51, method, normalize};
            for (std::size_t i = 0; i < airfoils.size(); ++i) {
                const Result<Respacing> result = respace(airfoils[i], request);
                if (!result) {
                    ++refusals;
                    // Each refusal costs up to three further runs of respace(): the other method,
                    // the normalization and both together when the remedy is None.
                    expectTrueRemedy(airfoils[i], request, result.remedy(),
                                     names[i] + " (" + nameOf({method, normalize}) +
                                         "): " + result.reason());
                }
            }
        }
    }
    // Without this count the test would pass with nothing checked if no file were refused.
    EXPECT_GT(refusals, 100u); // the files hold refusals of every method
}

} // namespace
