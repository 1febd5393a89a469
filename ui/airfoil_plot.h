#pragma once

#include "respacing/along_x/module_common.h"
#include "ui/drawing_surface.h"

#include <QColor>

// The look of the airfoil plot.
namespace airfoil_plot {
inline const QColor background{255, 255, 192};
inline const QColor horizontalCentreLine{150, 150, 150};
inline const QColor verticalCentreLine{200, 200, 200};
inline const QColor newPoints{0, 0, 255};
inline const QColor inputPoints{255, 0, 0};
inline constexpr float newPointRadius = 0.002F;
inline constexpr float inputPointRadius = 0.005F;
// The view window: 1.2 by 0.3 view units, the 4 : 1 shape of the 800 x 200 picture.
inline constexpr float windowLeft = -0.6F;
inline constexpr float windowTop = 0.15F;
inline constexpr float windowRight = 0.6F;
inline constexpr float windowBottom = -0.15F;

// The number of points of a set that the plot draws for a count: its whole part, held to the
// 0 to 1000 that the point tables have room for.
int drawnCount(double count);
} // namespace airfoil_plot

// Draws the input points (N, X, Y) in red over the new points (NI, XI, YI) in blue, each as a
// chain of segments with a circle at every point, over the two centre lines, with the view
// settings Olcek, X0 and Y0 of view (unset ones count as 0). Reads nothing past the point
// tables whatever the counts hold (see airfoil_plot::drawnCount); writes nothing into the state.
void drawAirfoil(DrawingSurface& surface, const CommonState& view, double N, const PointTable& X,
                 const PointTable& Y, double NI, const PointTable& XI, const PointTable& YI);
