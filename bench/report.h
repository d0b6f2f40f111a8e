// The benchmark's statistics and its report: medians and quartiles, ratios
// of paired runs, and the Markdown rows and tables they are printed in.
#pragma once

#include "probes.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// The median and the quartiles of a set of samples.
struct Spread {
    double median, low, high;
};

Spread Quartiles(std::vector<double> values);

// One figure of every record: a member (&Launch::ms) or what a function picks.
template <typename Record, typename Pick>
std::vector<double> Field(const std::vector<Record>& records, Pick pick)
{
    std::vector<double> values;
    for (const Record& record : records)
        values.push_back(std::invoke(pick, record));
    return values;
}
std::vector<double> Ratios(const std::vector<double>& ours, const std::vector<double>& baseline);

// The growth runs: counts read after start-up and after these many runs.
// Growth is judged from the 100th on: in the first runs Wine's COM settles,
// and within the first fifty drops its heap takes one more MiB, once.
constexpr int kReadAfter[] = {10, 100, 1000};
constexpr int kSettledRuns = 100;
constexpr int kManyRuns = 1000;

// The counts after start-up and after each of kReadAfter runs, with a round
// trip timed after every run.
struct Growth {
    std::vector<Usage> readings;
    std::vector<double> roundTrips;

    const Usage& After(int runs) const
    {
        return readings[std::find(std::begin(kReadAfter), std::end(kReadAfter), runs) - std::begin(kReadAfter) + 1];
    }
};

std::string Number(double value, int decimals);
// A median with its quartiles in brackets.
std::string Cell(const Spread& spread, int decimals);
// A count, or n/a for one the system does not give (-1).
std::string Count(long value);

// How a ratio is judged: not at all (for reference or the record), against
// a bound, or against the floor's own spread: met when the ratio is no more
// than the upper quartile of the floor against itself, which an identical
// program exceeded in a quarter of its pairs in the same run.
struct Goal {
    enum class Kind { None, AtMost, WithinSpread } kind;
    double bound;
    static Goal None() { return {Kind::None, 0}; }
    static Goal AtMost(double ratio) { return {Kind::AtMost, ratio}; }
    static Goal WithinSpread() { return {Kind::WithinSpread, 0}; }
};

// The head of the table of ratio rows.
void TableHeader();

// A row: ours, the floor, the ratio of the pairs, and beside it the ratios
// of the floor against itself (none: a dash).
void RatioRow(const char* figure, const std::vector<double>& ours, const std::vector<double>& floor,
              const std::vector<double>& floorAgainstItself, int decimals, Goal goal);

// The growth table of a run of `runs` (presses, drops), with the round trips.
void GrowthTable(const char* runs, const Growth& growth);
