// The pieces of the host's start walk (RunStartWalk, zek_assembly.h), a
// sequential-modular start before Newton's method: every top-level model
// walks its starts (ExecuteStarts), upstream models first, and what it
// starts crosses its connections and signals to the next.  A recycle
// (models that feed one another round a loop) is torn, and gone round from
// its tears' values by direct substitution accelerated by Wegstein's
// method until they settle; then it walks once more, for good.  What the
// user gave stays given throughout.  Off (UseModelStarts(false)), a solve
// starts from the values as they stand.
//
// The steps on plain numbers and plain graphs (the parts' order, a loop's
// order, Wegstein's rounds) are declared here so that each is tested on
// its own; the steps over a flowsheet's models are declared beside them.
#pragma once
#include <cmath>
#include <functional>
#include <vector>

#include "zek_assembly.h"

namespace zek {
namespace start_walk {

// A link between two top-level models (indices into the flowsheet's
// models), upstream end first.
struct Edge {
  int from, to;
};

// The order the parts (strongly connected sets of models, each sorted)
// walk in: each after the parts whose models feed it, and among those
// ready the one whose first model was added first, so that the order
// follows the user's where the links leave it open.
std::vector<int> PartOrder(const std::vector<std::vector<int>>& parts, const std::vector<Edge>& links);

// The order a recycle's models (`part`, sorted) walk in once torn:
// `open` holds the links inside it that a round carries (all but its
// tears).  Each model walks after those that feed it by an open link, the
// first added among those ready; a loop the tears leave uncut (none
// should be) walks last, in the order added.
std::vector<int> LoopOrder(const std::vector<int>& part, const std::vector<Edge>& open);

// How the tears' values settle: a change of no more than kTearTolerance
// against the larger of 1 and the value, within kMaxTearRounds rounds.
// Wegstein's factor q lies within [kWegsteinLowest, kWegsteinHighest]: 0
// is direct substitution, below it an acceleration, above it a damping.
// The damping departs from the acceleration-only bound of 0 (Pyomo's and
// the usual flowsheeting default): a column torn at every tray swings
// from round to round between a tray's vapour and none (a secant slope
// near -1), which a damping of up to a half settles.  Over the generated
// family of columns (120 plants, five fluid systems, 3 to 30 trays) the
// bound 0.5 solves 80 from their defaults, 0 solves 74.
inline constexpr double kTearTolerance = 1e-6;
inline constexpr int kMaxTearRounds = 50;
inline constexpr double kWegsteinLowest = -5.0, kWegsteinHighest = 0.5;

// One torn value in the rounds: what the next round starts from, the
// variable's bounds, and Wegstein's last point (x, g(x)), NaN before the
// first round or after a take-back.
struct TornValue {
  double x = 0.0;
  double lower = -INFINITY, upper = INFINITY;
  double previousX = NAN, previousG = NAN;
};

// Wegstein's factor from the secant through the last point and (x, g):
// q = s / (s - 1) of the slope s, within its bounds; 0 (direct
// substitution) without a last point, with x where it was, or with a
// slope that is not finite or is 1.
double WegsteinFactor(const TornValue& v, double g);

// The value the next round starts from: q x + (1 - q) g within the
// variable's bounds; g itself where that is not finite.
double WegsteinNext(const TornValue& v, double g, double q);

// Whether a torn flow's values round by round (`came`, what came round
// each round) grow steadily: over the last kGrowthRounds rounds each
// rose, and by no less than kGrowthSteadiness of the largest rise, as a
// loop that takes in more than it lets out does round after round; a loop
// settling, however slowly, rises by less each round.  `perRound`: the
// mean rise over those rounds.
inline constexpr int kGrowthRounds = 10;
inline constexpr double kGrowthSteadiness = 0.8;
bool GrowsSteadily(const std::vector<double>& came, double& perRound);

// One round from the values' x: writes per value what came round (g, or
// x itself where nothing came round to it) and returns whether anything
// came round to any of them.  `round` counts from 1.
using TearRound = std::function<bool(int round, const std::vector<TornValue>& values, std::vector<double>& came)>;

// Goes round until the values settle, nothing comes round, or the rounds
// run out, and fills the report's rounds, change, outcome and settled.  A
// Wegstein step after which a round changed the values more than the
// round before it is taken back: the next round starts from what the
// round before the step gave, and the rounds go on by direct substitution
// (the tears' values are coupled, so one's secant is no slope of the
// others').  The values end at the last round's own (g), not a step
// beyond them.
void GoRound(std::vector<TornValue>& values, const TearRound& round, TearReport& report,
             double tolerance = kTearTolerance, int maxRounds = kMaxTearRounds);

// The steps over a flowsheet's models (zek_start_walk.cpp).  The walker
// walks a model (ExecuteStarts) and then carries what it started across
// the joined pairs (a connection's like variables, a signal's ends): where
// one end is started or given and the other is not known, the other
// starts at its value.  A model already walked whose own variables a
// carry then starts walks again from them.
struct Sheet;      // the models, their joined pairs and the links between them
struct Walker;     // walks models and carries what they start
struct Parts;      // each model's strongly connected part and its place in it
struct Recycle;    // one recycle's models, links, tears, order and pairs
struct TearValue;  // one torn variable: its two ends and its values

// The links Flowsheet::Tear names, per link of the sheet.
std::vector<char> UserTears(const Flowsheet& flowsheet, const Sheet& sheet);

// Part `p`'s links, tears, order and the pairs a round carries; its
// tears close in `open` (per link, whether a round carries it).  A
// recycle is torn at the links Flowsheet::Tear names and, where they
// leave a loop uncut, at the link that cuts the most loops not yet cut
// per value it tears (into the model first added among equals), and so on,
// so that as few values as a greedy choice finds are guessed.
Recycle TornLoop(const Sheet& sheet, const Parts& parts, int p, const std::vector<char>& userTorn,
                 std::vector<char>& open);

// The tears' first values: the downstream ends not known, from the
// upstream end where that is known, else as they stand; the recycle's
// feed for a torn stream the loop gives nothing (that feed found by a
// round on trial where a model of the loop gives it); and for a torn
// stream whose flow died out in a trial round from those, the state that
// round brought round to it, trial after trial while one states a stream
// the ones before could not (its upstream model started nothing in them).
// Names the tears in the report.
std::vector<TearValue> FirstTearValues(Walker& walker, Recycle& loop, TearReport& report);

// The rounds from the first values (GoRound), on trial: what they start is
// taken back.  Each round walks and carries only the loop's models and
// pairs.  Marks the report taken back where the rounds' values are no
// start (a model of the loop without residuals there, a torn flow guessed
// positive dead in them).
void TearRounds(Walker& walker, const Recycle& loop, std::vector<TearValue>& values, TearReport& report);

// Where nothing came round from the first values: the rounds again with
// each torn stream's flow, composition, enthalpy and temperature the loop
// gave nothing for guessed as the recycle's feed (a stream carried by
// signals as well as one joined port to port), kept where something then
// comes round.
void RoundsFromTheFeed(Walker& walker, Recycle& loop, std::vector<TearValue>& values, TearReport& report);

// The loop's last walk: for good from the tears' last values, or, the
// rounds taken back, once without rounds from the tears' own values.
void FinalWalk(Walker& walker, const Recycle& loop, const std::vector<TearValue>& values,
               const TearReport& report);

}  // namespace start_walk
}  // namespace zek
