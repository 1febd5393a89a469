#pragma once

#include "core/airfoil.h"
#include "core/result.h"
#include "respacing/quality_report.h"
#include "respacing/respace.h"
#include "respacing/trailing_edge_gap.h"

#include <optional>

// What is done to the new points after the respacing, on their way to the next tool: the
// trailing-edge gap set by XFOIL's law (respacing/trailing_edge_gap.h), then the chord. Both
// are asked for; without them the new points pass through untouched, bit for bit.

struct Finishing {
    std::optional<TrailingEdgeGap> trailingEdgeGap;
    // The points scaled by this about the origin: 150 for a section of 150 mm (with the
    // normalization, the leading edge at (0, 0) and the trailing edge at (150, 0)).
    std::optional<double> chord;
};

// Refuses a chord that is not a finite number above 0.
Status checkChord(double chord);

// Refuses what checkTrailingEdgeGap and checkChord refuse.
Status checkFinishing(const Finishing& finishing);

// A respacing made ready for the next tool.
struct Section {
    Respacing respacing; // as the respacing made it
    // The new points with their trailing-edge gap set, in chord units; the respacing's own new
    // points when no gap was asked for.
    Airfoil gapped;
    // What is written: the gapped points scaled by the chord when one was asked for.
    Airfoil written;
    // Whether the points were placed like a reference section rather than by the request's
    // method.
    bool like = false;
};

// The respacing finished as asked: the gap set, then the chord applied. Refuses what
// checkFinishing and withTrailingEdgeGap refuse.
Result<Section> finish(Respacing respacing, const Finishing& finishing);

// The whole road from an airfoil as read to the points written, the one that the tool, the
// window and the Python package take: respace() by request, or respaceLike() the reference
// like (with the request's normalization) when one is given, then finish().
Result<Section> respaceSection(const Airfoil& input, const Request& request,
                               const Finishing& finishing, const Airfoil* like = nullptr);

// The check for poor panels of a section (checkPanels), on the respacing before the gap and the
// chord; points placed like a reference are checked as spaced along the contour.
PanelCheck sectionCheck(const Request& request, const Section& section);

// The quality report of a section (qualityReport), measured on the respacing before the gap
// and the chord; te_gap is the gap of the gapped points when a gap was asked for. Points placed
// like a reference are reported as spaced along the contour.
QualityReport sectionReport(const Airfoil& input, const Request& request, const Section& section,
                            const Finishing& finishing);
