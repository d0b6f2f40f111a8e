/*
 * Condenses benchmark samples into medians and quartiles and prints them to standard output as
 * Markdown rows, with a verdict where a limit applies. RatioRow divides the two sample lists pair
 * by pair, so both must be in the same run order, and its rows belong under the heading that
 * TableHeader prints. GrowthTable prints its own heading and passes usage figures to GrowthRow,
 * which compares two readings. Nothing is kept between calls.
 */
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

namespace {

// Growth from the 100th to the 1,000th run that still counts as noise: a
// transient handle or two, and 64 KiB, under 75 bytes a run.
constexpr long kCountNoise = 2;
constexpr double kBytesNoiseKiB = 64;
// A round trip slower than this is a window that a user sees hang.
constexpr double kResponsiveMs = 100;

const char* Verdict(bool met)
{
    return met ? "met" : "**missed**";
}

// A row of the growth table: the readings, and the growth that is judged.
template <typename Value>
void GrowthRow(const std::string& name, Value Usage::*value, const Growth& growth, Value noise, const char* format)
{
    std::string row = "| " + name + " |";
    char cell[32];
    for (const Usage& reading : growth.readings) {
        snprintf(cell, sizeof cell, format, reading.*value);
        row += std::string(" ") + cell + " |";
    }
    // With reading 0 taken after start-up, this is reading 3 less reading 2; the earlier ones are
    // shown but not judged.
    const Value grown = growth.After(kManyRuns).*value - growth.After(kSettledRuns).*value;
    snprintf(cell, sizeof cell, format, grown);
    // A negative number brings its own minus sign, so only zero and growth get a plus. Shrinking
    // counts as met.
    printf("%s %s%s | %s |\n", row.c_str(), grown >= 0 ? "+" : "", cell, Verdict(grown <= noise));
}

} // namespace

Spread Quartiles(std::vector<double> values)
{
    // Sorts the function's own copy; the caller's list keeps the run order that Ratios pairs by.
    std::sort(values.begin(), values.end());
    auto at = [&](double q) {
        const double position = q * static_cast<double>(values.size() - 1);
        const size_t below = static_cast<size_t>(position);
        const double above = position - static_cast<double>(below);
        // Interpolates between neighbours: for 1, 2, 3, 10 the lower quartile sits at position
        // 0.75, giving 1 × 0.25 + 2 × 0.75 = 1.75. The last value has no neighbour above and is
        // taken as it is.
        return below + 1 < values.size() ? values[below] * (1 - above) + values[below + 1] * above : values[below];
    };
    return {at(0.5), at(0.25), at(0.75)};
}

std::vector<double> Ratios(const std::vector<double>& ours, const std::vector<double>& baseline)
{
    // Paired by index, so baseline needs at least as many values as ours.
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size(); ++i)
        ratios.push_back(ours[i] / baseline[i]);
    return ratios;
}

std::string Number(double value, int decimals)
{
    char text[32];
    snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Cell(const Spread& spread, int decimals)
{
    return Number(spread.median, decimals) + " (" + Number(spread.low, decimals) + "–" +
           Number(spread.high, decimals) + ")";
}

void TableHeader()
{
    printf("| Figure | Brimwell | Floor | Ratio | Floor against itself | Goal | |\n"
           "|---|---|---|---|---|---|---|\n");
}

void RatioRow(const char* figure, const std::vector<double>& ours, const std::vector<double>& floor,
              const std::vector<double>& floorAgainstItself, int decimals, Goal goal)
{
    // The median of the paired ratios, not the ratio of the medians: 1, 2, 9 over 1, 4, 3 gives 1,
    // 0.5, 3 and so 1, where the medians would give 0.67.
    const Spread ratio = Quartiles(Ratios(ours, floor));
    const bool spread = !floorAgainstItself.empty();
    const Spread itself = spread ? Quartiles(floorAgainstItself) : Spread{};
    std::string target;
    bool met = false;
    if (goal.kind == Goal::Kind::AtMost) {
        target = "≤ " + Number(goal.bound, 2);
        met = ratio.median <= goal.bound;
    } else if (goal.kind == Goal::Kind::WithinSpread && spread) {
        target = "within the floor's spread (≤ " + Number(itself.high, 3) + ")";
        met = ratio.median <= itself.high;
    }
    printf("| %s | %s | %s | %s | %s | %s | %s |\n", figure, Cell(Quartiles(ours), decimals).c_str(),
           Cell(Quartiles(floor), decimals).c_str(), Cell(ratio, 3).c_str(), spread ? Cell(itself, 3).c_str() : "–",
           target.c_str(), target.empty() ? "" : Verdict(met));
}

std::string Count(long value)
{
    return value < 0 ? "n/a" : std::to_string(value);
}

void GrowthTable(const char* runs, const Growth& growth)
{
    printf("| | after start-up |");
    for (int after : kReadAfter)
        printf(" after %d %s |", after, runs);
    printf(" growth %d→%d | ≤ +%ld, +%.0f KiB |\n|---|---|", kSettledRuns, kManyRuns, kCountNoise, kBytesNoiseKiB);
    // Two separators are already printed; these five make up the seven columns.
    for (size_t i = 0; i < std::size(kReadAfter) + 2; ++i)
        printf("---|");
    printf("\n");
    GrowthRow("Handles", &Usage::handles, growth, kCountNoise, "%ld");
    // An uncounted figure would otherwise subtract -1 from -1 and pass as zero growth.
    for (const auto& [name, count] : {std::pair{"GDI objects", &Usage::gdiObjects}, std::pair{"USER objects", &Usage::userObjects}})
        if (growth.readings.back().*count < 0)
            printf("| %s | n/a (not counted by the system) |\n", name);
        else
            GrowthRow(name, count, growth, kCountNoise, "%ld");
    GrowthRow("Windows (part of the USER objects)", &Usage::windows, growth, kCountNoise, "%ld");
    GrowthRow("Private bytes (KiB)", &Usage::privateKiB, growth, kBytesNoiseKiB, "%.0f");
    const Spread trips = Quartiles(growth.roundTrips);
    // One slow trip is enough to miss the goal, however good the median.
    const double slowest = *std::max_element(growth.roundTrips.begin(), growth.roundTrips.end());
    printf("\nA WM_NULL round trip after each of the %d %s: median %s ms, slowest %s ms; responsive "
           "(all under %.0f ms): %s.\n\n",
           kManyRuns, runs, Cell(trips, 3).c_str(), Number(slowest, 2).c_str(), kResponsiveMs,
           Verdict(slowest < kResponsiveMs));
}

