// The airfoil plot: the order and values of its drawing operations, what it reads for odd
// counts, and the picture it leaves in an image.
#include "respacing/along_x/module_common.h"
#include "ui/airfoil_plot.h"
#include "ui/drawing_surface.h"

#include <QTest>
#include <cmath>
#include <limits>
#include <vector>

namespace {
struct Op {
    enum Kind { Clear, Window, Segment, Circle } kind;
    std::vector<float> args;
    QColor colour;
    bool operator==(const Op& other) const {
        return kind == other.kind && args == other.args && colour == other.colour;
    }
};

class RecordingSurface : public DrawingSurface {
public:
    void clear() override { ops.push_back({Op::Clear, {}, {}}); }
    void setWindow(float l, float t, float r, float b) override {
        ops.push_back({Op::Window, {l, t, r, b}, {}});
    }
    void segment(float x1, float y1, float x2, float y2, QColor c) override {
        ops.push_back({Op::Segment, {x1, y1, x2, y2}, c});
    }
    void circle(float cx, float cy, float r, QColor c) override {
        ops.push_back({Op::Circle, {cx, cy, r}, c});
    }
    std::vector<Op> ops;
};

const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);
const QColor grey150(150, 150, 150);
const QColor grey200(200, 200, 200);
const QColor yellow(255, 255, 192);

// The pixel of a view point on the 800 x 200 picture.
QPoint pixelOf(double vx, double vy) {
    return {static_cast<int>(std::lround((vx + 0.6) / 1.2 * 800.0)),
            static_cast<int>(std::lround((0.15 - vy) / 0.3 * 200.0))};
}

// Whether a pixel of the colour lies within `reach` pixels of p.
bool colourNear(const QImage& image, QPoint p, QColor colour, int reach) {
    for (int y = p.y() - reach; y <= p.y() + reach; ++y) {
        for (int x = p.x() - reach; x <= p.x() + reach; ++x) {
            if (image.valid(x, y) && image.pixelColor(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

// The picture of the state's point sets, drawn with its view settings.
QImage render(const CommonState& m) {
    QImage image(800, 200, QImage::Format_RGB32);
    image.fill(Qt::black); // the plot must clear it
    {
        ImageSurface surface(image, yellow);
        drawAirfoil(surface, m, m.N, m.X, m.Y, m.NI, m.XI, m.YI);
    }
    return image;
}

void setPoints(PointTable& x, PointTable& y, const std::vector<std::pair<double, double>>& pts) {
    for (std::size_t i = 0; i < pts.size(); ++i) {
        x(i + 1) = pts[i].first;
        y(i + 1) = pts[i].second;
    }
}
} // namespace

class PlotTest : public QObject {
    Q_OBJECT
private slots:
    void drawsInOrderWithTheViewTransform() {
        CommonState m;
        // Values chosen to be exact in binary, so each view coordinate can be checked by hand:
        // vx = 2 ((x - 0.25) - 0.5), vy = 2 (y - 0.5).
        m.Olcek = 2.0;
        m.X0 = 0.25;
        m.Y0 = 0.5;
        m.N = 3;
        setPoints(m.X, m.Y, {{1.0, 0.5}, {0.5, 0.625}, {0.75, 0.25}});
        m.NI = 2;
        setPoints(m.XI, m.YI, {{0.75, 0.75}, {1.25, 0.5}});

        RecordingSurface surface;
        drawAirfoil(surface, m, m.N, m.X, m.Y, m.NI, m.XI, m.YI);

        const std::vector<Op> expected = {
            {Op::Clear, {}, {}},
            {Op::Window, {-0.6F, 0.15F, 0.6F, -0.15F}, {}},
            {Op::Segment, {-0.6F, 0.0F, 0.6F, 0.0F}, grey150},
            {Op::Segment, {0.0F, -0.15F, 0.0F, 0.15F}, grey200},
            {Op::Segment, {0.0F, 0.5F, 1.0F, 0.0F}, blue},
            {Op::Circle, {0.0F, 0.5F, 0.002F}, blue},
            {Op::Circle, {1.0F, 0.0F, 0.002F}, blue},
            {Op::Segment, {0.5F, 0.0F, -0.5F, 0.25F}, red},
            {Op::Circle, {0.5F, 0.0F, 0.005F}, red},
            {Op::Segment, {-0.5F, 0.25F, 0.0F, -0.5F}, red},
            {Op::Circle, {-0.5F, 0.25F, 0.005F}, red},
            {Op::Circle, {0.0F, -0.5F, 0.005F}, red},
        };
        QCOMPARE(surface.ops.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            QVERIFY2(surface.ops[k] == expected[k], qPrintable(QString("operation %1").arg(k)));
        }
    }

    // What each set draws for a count: the segments it joins and where its closing circle goes.
    void countsAreReadWithinTheTables_data() {
        QTest::addColumn<double>("count");
        QTest::addColumn<int>("segments");
        QTest::addColumn<float>("closingX"); // view x of the closing circle
        QTest::newRow("unset: closing circle from index 0") << 0.0 << 0 << 0.0F;
        QTest::newRow("one point: a circle, no segment") << 1.0 << 0 << 0.5F;
        QTest::newRow("fraction: the whole part") << 2.75 << 1 << 1.5F;
        QTest::newRow("negative: as 0") << -3.0 << 0 << 0.0F;
        QTest::newRow("above the tables: held at 1000") << 5000.0 << 999 << 999.5F;
        QTest::newRow("1000 fits") << 1000.0 << 999 << 999.5F;
        QTest::newRow("not a number: as 0")
            << std::numeric_limits<double>::quiet_NaN() << 0 << 0.0F;
    }
    void countsAreReadWithinTheTables() {
        QFETCH(double, count);
        QFETCH(int, segments);
        QFETCH(float, closingX);
        CommonState m;
        m.Olcek = 1.0;
        for (int i = 1; i <= 1000; ++i) {
            m.XI(i) = i; // vx = i - 0.5
        }
        RecordingSurface surface;
        drawAirfoil(surface, m, 0.0, m.X, m.Y, count, m.XI, m.YI);

        int blueSegments = 0;
        std::vector<const Op*> blueCircles;
        for (const Op& op : surface.ops) {
            if (op.colour == blue && op.kind == Op::Segment) {
                ++blueSegments;
            } else if (op.colour == blue && op.kind == Op::Circle) {
                blueCircles.push_back(&op);
            }
        }
        QCOMPARE(blueSegments, segments);
        QCOMPARE(static_cast<int>(blueCircles.size()), segments + 1);
        // Index 0 of a work table is never written: its circle sits at the view centre.
        QCOMPARE(blueCircles.back()->args[0], closingX);
    }

    // Before any file: centre lines, and one blue and one red circle at the view centre.
    void emptyPlotAtAnyView_data() {
        QTest::addColumn<double>("olcek");
        QTest::addColumn<double>("x0");
        QTest::addColumn<double>("y0");
        QTest::newRow("unset view") << 0.0 << 0.0 << 0.0;
        QTest::newRow("zoomed and moved") << 11.0 << 0.3 << -1.2;
    }
    void emptyPlotAtAnyView() {
        QFETCH(double, olcek);
        QFETCH(double, x0);
        QFETCH(double, y0);
        CommonState m;
        m.Olcek = olcek;
        m.X0 = x0;
        m.Y0 = y0;
        const QImage image = render(m);
        QCOMPARE(image.pixelColor(100, 100), grey150);
        QCOMPARE(image.pixelColor(400, 20), grey200);
        QCOMPARE(image.pixelColor(400, 180), grey200);
        QVERIFY(colourNear(image, {400, 100}, red, 4));
        QVERIFY(!colourNear(image, {400, 100}, red, 0)); // an outline, not a disc
        QCOMPARE(image.pixelColor(10, 10), yellow);
        QCOMPARE(image.pixelColor(790, 190), yellow);
        QCOMPARE(image.pixelColor(0, 0), yellow);
        QCOMPARE(image.pixelColor(799, 199), yellow);
    }

    // One input point and one new point, far apart, drawn at three views; each must be where
    // the transform puts it and nowhere else.
    void markersAtTheirPixels_data() {
        QTest::addColumn<double>("olcek");
        QTest::addColumn<double>("x0");
        QTest::addColumn<double>("y0");
        QTest::newRow("magnification 1") << 1.0 << 0.0 << 0.0;
        QTest::newRow("magnification 3") << 3.0 << 0.0 << 0.0;
        QTest::newRow("magnification 1, offsets") << 1.0 << 0.2 << -0.05;
    }
    void markersAtTheirPixels() {
        QFETCH(double, olcek);
        QFETCH(double, x0);
        QFETCH(double, y0);
        CommonState m;
        m.Olcek = olcek;
        m.X0 = x0;
        m.Y0 = y0;
        const double xr = 0.56, yr = 0.02;  // the input point
        const double xb = 0.45, yb = -0.01; // the new point
        m.N = 1;
        m.X(1) = xr;
        m.Y(1) = yr;
        m.NI = 1;
        m.XI(1) = xb;
        m.YI(1) = yb;
        const QImage image = render(m);

        const QPoint r = pixelOf(olcek * ((xr - x0) - 0.5), olcek * (yr - y0));
        const QPoint b = pixelOf(olcek * ((xb - x0) - 0.5), olcek * (yb - y0));
        QVERIFY2(colourNear(image, r, red, 4),
                 qPrintable(QString("red at %1,%2").arg(r.x()).arg(r.y())));
        QVERIFY2(colourNear(image, b, blue, 2),
                 qPrintable(QString("blue at %1,%2").arg(b.x()).arg(b.y())));
        // Where the points would be at magnification 1 without offsets, unless that is here.
        const QPoint r1 = pixelOf(xr - 0.5, yr);
        if ((r1 - r).manhattanLength() > 12) {
            QVERIFY(!colourNear(image, r1, red, 4));
        }
        // The marker keeps its size: the red ring lies 3 to 4 pixels from its centre.
        QVERIFY(!colourNear(image, r, red, 1));
        QVERIFY(!colourNear(image, r + QPoint(12, 0), red, 4));
        // The centre lines do not move with the view.
        QCOMPARE(image.pixelColor(200, 100), grey150);
        QCOMPARE(image.pixelColor(400, 40), grey200);
        QCOMPARE(image.pixelColor(700, 30), yellow);
    }

    void redDrawnOverBlue() {
        CommonState m;
        m.Olcek = 1.0;
        m.N = 2;
        setPoints(m.X, m.Y, {{0.2, 0.06}, {0.8, 0.06}});
        m.NI = 2;
        setPoints(m.XI, m.YI, {{0.2, 0.06}, {0.8, 0.06}});
        const QImage image = render(m);
        // Along the shared chain, away from the markers, only red shows.
        for (const int x : {300, 450, 550}) {
            QVERIFY(colourNear(image, {x, 60}, red, 1));
            QVERIFY(!colourNear(image, {x, 60}, blue, 2));
        }
    }

    void farPointsAreCutAtTheEdge() {
        CommonState m;
        m.Olcek = 11.0;
        m.N = 2;
        setPoints(m.X, m.Y, {{-1.0e300, 0.0}, {1.0e300, 0.0}}); // beyond a float once magnified
        m.NI = 2;
        setPoints(m.XI, m.YI, {{0.5, -1.0e6}, {0.5, 1.0e6}});
        const QImage image = render(m);
        QCOMPARE(image.pixelColor(10, 100), red); // the horizontal chain across the picture
        QCOMPARE(image.pixelColor(790, 100), red);
        QCOMPARE(image.pixelColor(400, 10), blue); // the vertical one over the centre line
        QCOMPARE(image.pixelColor(10, 10), yellow);
    }
};

QTEST_MAIN(PlotTest)
#include "plot_test.moc"
