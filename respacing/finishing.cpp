/*
 * Takes a respaced contour through its last steps: an optional trailing-edge gap, then an optional
 * scaling by the chord. The section keeps the respacing, the gapped points and the scaled points
 * side by side. Options are checked before points are made, and a failure at one step ends the run
 * with that step's reason.
 */
#include "respacing/finishing.h"

#include "core/number_format.h"
#include "geometry/contour_geometry.h"
#include "respacing/matched_sections.h"

#include <cmath>
#include <utility>

Status checkChord(double chord) {
    // NaN fails chord > 0, so the negated test refuses it along with 0 and negative values;
    // isfinite is left to catch infinity.
    if (!(chord > 0.0) || !std::isfinite(chord)) {
        return Status::failure("The chord " + formatGeneral(chord) +
                               " is not a length: give a number above 0");
    }
    return Status::success();
}

Status checkFinishing(const Finishing& finishing) {
    if (finishing.trailingEdgeGap) {
        if (Status gap = checkTrailingEdgeGap(*finishing.trailingEdgeGap); !gap) {
            return gap;
        }
    }
    if (finishing.chord) {
        return checkChord(*finishing.chord);
    }
    return Status::success();
}

Result<Section> finish(Respacing respacing, const Finishing& finishing) {
    if (Status checked = checkFinishing(finishing); !checked) {
        return checked.failure();
    }
    Section section;
    // Copied, not moved: respacing is read again below and goes whole into the section at the end,
    // still without the gap.
    section.gapped = respacing.respaced;
    if (finishing.trailingEdgeGap) {
        Result<std::vector<Point>> gapped =
            withTrailingEdgeGap(respacing.respaced.points, *finishing.trailingEdgeGap);
        if (!gapped) {
            return gapped.failure();
        }
        section.gapped.points = std::move(*gapped);
    }
    // Scaling works on a second copy, so gapped stays unscaled: with chord 200, (0.5, 0.06) is
    // written as (100, 12).
    section.written = section.gapped;
    if (finishing.chord) {
        const double chord = *finishing.chord;
        for (Point& p : section.written.points) {
            p = {chord * p.x, chord * p.y};
        }
    }
    section.respacing = std::move(respacing);
    return section;
}

Result<Section> respaceSection(const Airfoil& input, const Request& request,
                               const Finishing& finishing, const Airfoil* like) {
    // Checked here as well as in finish, so that a bad option is refused before the respacing
    // runs.
    if (Status checked = checkFinishing(finishing); !checked) {
        return checked.failure();
    }
    Result<Respacing> respacing =
        like != nullptr ? respaceLike(input, *like, request.normalize) : respace(input, request);
    if (!respacing) {
        return respacing.failure();
    }
    Result<Section> section = finish(std::move(*respacing), finishing);
    if (section) {
        section->like = like != nullptr;
    }
    return section;
}

namespace {

// The request as the section's points were placed: along the contour when placed like a
// reference.
Request placedBy(const Request& request, const Section& section) {
    Request placed = request;
    if (section.like) {
        placed.method = Method::AlongContour;
    }
    return placed;
}

} // namespace

PanelCheck sectionCheck(const Request& request, const Section& section) {
    return checkPanels(placedBy(request, section), section.respacing);
}

QualityReport sectionReport(const Airfoil& input, const Request& request, const Section& section,
                            const Finishing& finishing) {
    QualityReport report = qualityReport(input, placedBy(request, section), section.respacing);
    // Measured before the chord scaling, in the units the gap was applied in; without a requested
    // gap the report keeps its own value.
    if (finishing.trailingEdgeGap && !section.gapped.points.empty()) {
        report.trailingEdgeGap = geometry::trailingEdgeGap(section.gapped.points);
    }
    return report;
}
