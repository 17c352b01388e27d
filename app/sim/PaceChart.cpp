/*
 * Builds an SVG chart, as one string, of the wave the bot runs had reached by each minute of play.
 * It first scans the runs for the highest wave and the boss waves, which fixes the scales; a Plot
 * then turns minutes and waves into pixel positions. Parts are appended back to front, since SVG
 * paints in document order: boss bands, grid, labels, percentile band, median, failures and
 * legend. The percentile band and the median come from the summary, the boss bands and failure
 * dots from the runs.
 */
#include "app/sim/PaceChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace sim {

namespace {

// The margins leave a plot area of 872 by 436 pixels; title and legend sit in the top one, axis
// labels in the left and bottom ones.
constexpr double kWidth = 960.0;
constexpr double kHeight = 540.0;
constexpr double kLeft = 64.0;
constexpr double kRight = 24.0;
constexpr double kTop = 48.0;
constexpr double kBottom = 56.0;

// Fixed two decimals: the same runs write the same bytes.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// A round step for about eight grid lines over `span`.
double GridStep(double span) {
    // The floor of 1 keeps steps whole, which the integer labels rely on. A span of 37 gives rough
    // 4.625 and power 1, so the step is 5; a span of 120 gives 15 and 10, so it is 20.
    const double rough = std::max(span / 8.0, 1.0);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= rough) {
            return factor * power;
        }
    }
    return 10.0 * power;
}

// Both maxima are divisors and must be above zero. SVG's y grows downward, so waves are subtracted
// from the bottom edge: with 60 minutes and 40 waves, minute 30 is at x 500 and wave 10 at y 375.
class Plot {
public:
    Plot(double minutes, double waves) : minutes_(minutes), waves_(waves) {}
    double X(double minute) const { return kLeft + minute / minutes_ * (kWidth - kLeft - kRight); }
    double Y(double wave) const {
        return kHeight - kBottom - wave / waves_ * (kHeight - kTop - kBottom);
    }
    std::string Point(double minute, double wave) const {
        return Number(X(minute)) + "," + Number(Y(wave));
    }

private:
    double minutes_;
    double waves_;
};

}  // namespace

std::string PaceChartSvg(const PaceSummary& summary, const std::vector<SimRun>& runs) {
    // At least one minute and one wave keep the scales valid when there are no runs.
    const double minutes = std::max(1.0, summary.seconds / 60.0);
    double highest = 1.0;
    std::set<int> bossWaves;
    for (const SimRun& run : runs) {
        for (const WaveRecord& wave : run.waves) {
            highest = std::max(highest, static_cast<double>(wave.wave));
            if (wave.boss) {
                // The set gives one band per boss wave however many runs met it, so translucent
                // bands do not stack.
                bossWaves.insert(wave.wave);
            }
        }
    }
    const double waveStep = GridStep(highest);
    // Rounding up to a whole step puts a grid line on the top edge and leaves room above the
    // highest wave: 37 with step 5 gives 40.
    const double waves = std::ceil((highest + 1.0) / waveStep) * waveStep;
    const Plot plot(minutes, waves);

    // Only numbers and fixed text are inserted below, so nothing needs XML escaping.
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(kWidth) + "\" height=\"" +
           Number(kHeight) + "\" viewBox=\"0 0 " + Number(kWidth) + " " + Number(kHeight) +
           "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    svg += "<text x=\"" + Number(kLeft) + "\" y=\"28\" font-size=\"16\" font-weight=\"bold\">" +
           "Wave reached by minute of play: " + std::to_string(summary.runs) + " bot runs</text>\n";

    svg += "<g id=\"bosses\" fill=\"#f4b6b6\" fill-opacity=\"0.55\">\n";
    for (int wave : bossWaves) {
        // A band is one wave tall and centred on its wave; wave + 0.5 is the upper edge because y
        // is flipped.
        svg += "<rect x=\"" + Number(plot.X(0)) + "\" y=\"" + Number(plot.Y(wave + 0.5)) +
               "\" width=\"" + Number(plot.X(minutes) - plot.X(0)) + "\" height=\"" +
               Number(plot.Y(wave - 0.5) - plot.Y(wave + 0.5)) + "\"><title>boss wave " +
               std::to_string(wave) + "</title></rect>\n";
    }
    svg += "</g>\n";

    svg += "<g id=\"grid\" stroke=\"#dddddd\" stroke-width=\"1\">\n";
    const double minuteStep = GridStep(minutes);
    // The small tolerance keeps a line that falls on the far edge despite rounding.
    for (double m = 0; m <= minutes + 1e-9; m += minuteStep) {
        svg += "<line x1=\"" + Number(plot.X(m)) + "\" y1=\"" + Number(plot.Y(0)) + "\" x2=\"" +
               Number(plot.X(m)) + "\" y2=\"" + Number(plot.Y(waves)) + "\"/>\n";
    }
    for (double w = 0; w <= waves + 1e-9; w += waveStep) {
        svg += "<line x1=\"" + Number(plot.X(0)) + "\" y1=\"" + Number(plot.Y(w)) + "\" x2=\"" +
               Number(plot.X(minutes)) + "\" y2=\"" + Number(plot.Y(w)) + "\"/>\n";
    }
    svg += "</g>\n<g id=\"labels\" fill=\"#333333\">\n";
    for (double m = 0; m <= minutes + 1e-9; m += minuteStep) {
        svg += "<text x=\"" + Number(plot.X(m)) + "\" y=\"" + Number(plot.Y(0) + 18) +
               "\" text-anchor=\"middle\">" + std::to_string(std::lround(m)) + "</text>\n";
    }
    for (double w = 0; w <= waves + 1e-9; w += waveStep) {
        svg += "<text x=\"" + Number(kLeft - 8) + "\" y=\"" + Number(plot.Y(w) + 4) +
               "\" text-anchor=\"end\">" + std::to_string(std::lround(w)) + "</text>\n";
    }
    svg += "<text x=\"" + Number((plot.X(0) + plot.X(minutes)) / 2) + "\" y=\"" +
           Number(kHeight - 12) + "\" text-anchor=\"middle\">minutes of play</text>\n";
    svg += "<text transform=\"translate(18 " + Number((plot.Y(0) + plot.Y(waves)) / 2) +
           ") rotate(-90)\" text-anchor=\"middle\">wave</text>\n</g>\n";

    // The band and the line start at minute 0 on wave 1, where every run starts.
    std::string upper = plot.Point(0, 1);
    // Points are put in front of this string, so it runs right to left; upper followed by lower
    // then walks once around the band's outline.
    std::string lower = plot.Point(0, 1);
    std::string median = plot.Point(0, 1);
    for (const MinuteSummary& minute : summary.minutes) {
        // A last minute beyond the end of the time axis is drawn on the right edge: minute 3 of
        // 2.5 lands at 2.5.
        const double m = std::min(static_cast<double>(minute.minute), minutes);
        // A minute lacking one of the three values is left out of all the curves, so band and
        // median cover the same minutes.
        if (minute.wave.p90 && minute.wave.p10 && minute.wave.p50) {
            upper += " " + plot.Point(m, *minute.wave.p90);
            lower = plot.Point(m, *minute.wave.p10) + " " + lower;
            median += " " + plot.Point(m, *minute.wave.p50);
        }
    }
    svg += "<polygon id=\"band\" fill=\"#7fa7d9\" fill-opacity=\"0.35\" stroke=\"none\" points=\"" +
           upper + " " + lower + "\"/>\n";
    svg +=
        "<polyline id=\"median\" fill=\"none\" stroke=\"#1f4e96\" stroke-width=\"2.5\" "
        "points=\"" +
        median + "\"/>\n";

    svg += "<g id=\"failures\" fill=\"#d62728\" fill-opacity=\"0.6\">\n";
    for (const SimRun& run : runs) {
        for (const WaveRecord& wave : run.waves) {
            if (wave.outcome == "failed") {
                // endTime is divided by 60 to match the axis in minutes; dots are translucent, so
                // places where many runs failed look darker.
                svg += "<circle cx=\"" + Number(plot.X(wave.endTime / 60.0)) + "\" cy=\"" +
                       Number(plot.Y(wave.wave)) + "\" r=\"2.5\"/>\n";
            }
        }
    }
    svg += "</g>\n";

    // These come to x 516 and y 40, just above the plot's top edge at 48; the entries are placed
    // by fixed offsets from there.
    const double legendY = kTop - 8;
    const double legendX = kWidth - kRight - 420;
    svg += "<g id=\"legend\">\n";
    svg += "<line x1=\"" + Number(legendX) + "\" y1=\"" + Number(legendY) + "\" x2=\"" +
           Number(legendX + 24) + "\" y2=\"" + Number(legendY) +
           "\" stroke=\"#1f4e96\" stroke-width=\"2.5\"/><text x=\"" + Number(legendX + 30) +
           "\" y=\"" + Number(legendY + 4) + "\">median</text>\n";
    svg += "<rect x=\"" + Number(legendX + 90) + "\" y=\"" + Number(legendY - 6) +
           "\" width=\"24\" height=\"12\" fill=\"#7fa7d9\" fill-opacity=\"0.35\"/><text x=\"" +
           Number(legendX + 120) + "\" y=\"" + Number(legendY + 4) + "\">10-90 %</text>\n";
    svg += "<circle cx=\"" + Number(legendX + 190) + "\" cy=\"" + Number(legendY) +
           "\" r=\"3\" fill=\"#d62728\"/><text x=\"" + Number(legendX + 198) + "\" y=\"" +
           Number(legendY + 4) + "\">failed wave</text>\n";
    svg += "<rect x=\"" + Number(legendX + 290) + "\" y=\"" + Number(legendY - 6) +
           "\" width=\"24\" height=\"12\" fill=\"#f4b6b6\"/><text x=\"" + Number(legendX + 320) +
           "\" y=\"" + Number(legendY + 4) + "\">boss wave</text>\n</g>\n";
    svg += "</svg>\n";
    return svg;
}

}  // namespace sim
