// The pace chart of `tierfall simulate` as SVG: wave reached against minutes of play, the median
// as a line over the 10-90 % band of the runs, every failed wave as a red mark where it ended,
// and the boss waves as shaded rows. Our own writer rather than a plotting library: one chart of
// a few hundred elements is a page of text, the output is byte-for-byte the same for the same
// runs, and the project takes no new package for it. Opened in any browser.
#pragma once

#include <string>
#include <vector>

#include "app/sim/PaceSummary.h"

namespace sim {

std::string PaceChartSvg(const PaceSummary& summary, const std::vector<SimRun>& runs);

}  // namespace sim
