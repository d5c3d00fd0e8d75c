// A holder's steady state with nothing flowing into it: every inflow
// given at 0, and the holdup's derivative held at 0 (a steady solve, or a
// run that starts steady).  Its component balances then read 0 = 0
// whatever it holds, and nothing leaves it either: the composition it
// holds, and with it its temperature and phases, is not determined by the
// given values, and Newton's method ends on a singular Jacobian naming
// none of them.  The solve is refused before any Newton step, naming the
// holder and the flows given at 0 (m.refuseGiven: where a solve finds any
// inflow, or a run starts from a state, whose holdup's derivative the run
// finds, nothing is said).  A holder of one component holds that
// component at any holdup, and one whose reactions are at least its
// components less one may be settled by them: neither is weighed by
// that.  For one component what is left open is the state: with nothing
// entering or leaving, a steady energy balance holds no duty but 0 and
// fixes no temperature, so only the given values and the phases fix the
// state (RefuseUndeterminedPureState).  RefuseAtRest takes the condition
// and what is said from its caller: the distributed pipes' elements at
// rest, given their flow at 0 or their ends' pressures alike, each saying
// what their balances leave undetermined.  The other way about, a holder
// fed with every product flow given at 0 and its level free has nothing
// but its overflow to pass the feed, flat over its band, so that no
// steady level is the given values' either (RefuseShutWithFreeLevel).
// Include only where a model's equations are defined.
#pragma once
#include <string>
#include <vector>

#include "boundary/dsl.h"

namespace vandor::held {

// The path of `v` below the model `model` ("LIQIN.F",
// "FON.CONNECTION(\"f1\").F").
inline std::string Below(const ZQ_ModelType& model, const ZQ_VarParam& v) {
  const std::string path = v.PathName(), top = model.PathName() + ".";
  return path.compare(0, top.size(), top) == 0 ? path.substr(top.size()) : path;
}

// The text for the flows given at 0: "LIQIN.F = 0, FON.CONNECTION(\"f1\").F = 0".
inline std::string ZeroFlows(const ZQ_ModelType& model, const std::vector<const ZQ_VarParam*>& flows) {
  std::string text;
  for (const ZQ_VarParam* f : flows) text += (text.empty() ? "" : ", ") + Below(model, *f) + " = 0";
  return text;
}

// What a refusal at rest says: the given values that hold the holder at
// rest, what its balances then read, what they leave to no equation and
// what a flow through it takes.
struct AtRest {
  std::string given, why, contents, instead;
};

// Refuses a steady state at rest of the holder whose holdup `holdup` is a
// state (its derivative held at 0 in a steady state): `rest` a condition
// on given values that holds where nothing flows through it, `texts()`
// what the refusal says (each "{}" in its given values the value of the
// next of `shown`), formed only where the refusal is recorded.
template <class M, class Rest, class Holdup, class Texts, class... Shown>
void RefuseAtRest(M& m, const Rest& rest, Holdup& holdup, Texts&& texts, const Shown&... shown) {
  using namespace vandor::dsl;
  m.refuseGiven(
      rest && abs(holdup.DERIVATIVE()) <= 0.0,
      [&] {
        const AtRest t = texts();
        return m.model.PathName() + ": no flow passes through it (" + t.given + " given): " + t.why +
               ", so its steady contents (" + t.contents + ") are not determined by the given values; give " +
               t.instead + ", or run it from a state";
      },
      shown...);
}

// Refuses a steady state of the holder whose inflows are `flows` (each
// the flow of an inlet, at most 0 being none in), `inflow` the sum of
// their sizes, and whose holdup `holdup` is a state (its derivative held
// at 0 in a steady state).  Nothing where `components` is below 2.
template <class M, class Inflow, class Holdup>
void RefuseNothingThrough(M& m, const Inflow& inflow, Holdup& holdup, const std::vector<const ZQ_VarParam*>& flows,
                          int components) {
  if (components < 2 || flows.empty()) return;
  RefuseAtRest(m, inflow <= 0.0, holdup, [&] {
    return AtRest{ZeroFlows(m.model, flows),
                  "in a steady state nothing leaves it either, and any composition it holds balances",
                  "composition, temperature, phases", "a flow into it"};
  });
}

// Refuses a steady state of a holder of one component fed nothing
// (`inflow`, `holdup` and `flows` as above) whose given values leave its
// state open.  Two phases of one component stand at its saturation, so a
// given temperature or pressure fixes the other; one phase takes both.
// `phases` is the holder's phase option (VALIDPHASES), `onePhase` whether
// it holds one phase; `temperatureGiven`, `pressureGiven` whether T and P
// are given or follow from given values (a pressure-driven holder's P).
// The caller weighs only a duty given by the user: a medium's duty,
// held at 0, sets the temperature.  Nothing where `components` is not 1
// or the state is fixed; the texts are made only for the message.
template <class M, class Inflow, class Holdup>
void RefuseUndeterminedPureState(M& m, const Inflow& inflow, Holdup& holdup,
                                 const std::vector<const ZQ_VarParam*>& flows, int components, const char* phases,
                                 bool onePhase, bool temperatureGiven, bool pressureGiven) {
  using namespace vandor::dsl;
  if (components != 1 || flows.empty()) return;
  const bool open = onePhase ? !(temperatureGiven && pressureGiven) : !(temperatureGiven || pressureGiven);
  if (!open) return;
  m.refuseGiven(inflow <= 0.0 && abs(holdup.DERIVATIVE()) <= 0.0, [&] {
    std::string what = "its temperature and pressure are", give = "T and P";
    if (!onePhase) {
      what = "its temperature and pressure (at saturation, either one fixes the other) are";
      give = "T or P";
    } else if (pressureGiven) {
      what = "its temperature is", give = "T";
    } else if (temperatureGiven) {
      what = "its pressure is", give = "P";
    }
    return m.model.PathName() + ": no flow passes through it (" + ZeroFlows(m.model, flows) +
           " given) and it holds one component in " + (onePhase ? "one phase" : "two phases") + ", VALIDPHASES \"" +
           phases + "\": in a steady state nothing enters or leaves it and no duty but 0 balances, so " + what +
           " not determined by the given values; give " + give + ", a flow into it, or run it from a state";
  });
}

// What leaves a stage's level open where it holds one component fed
// nothing (standing at saturation, nothing leaving): a simple weir that
// passes nothing, a tray's that weeps not or a drum's, over which no crest
// flows at any level up to its top, or a vessel whose draws are given at
// 0 with its LEVEL left open.  A tray of panels holds no level at all: its
// weeping drains it to none, while the panels' volumes take in their
// downcomers' backups, which the tray rating gives above 0 at any flow
// (its clear liquid over its own weir, twice); without weeping its panels
// balance at any level up to their weirs.
enum class OpenLevel { UnweepingTray, Weir, Vessel, PanelTray };

// Whether a stage's level is given: by LEVEL, or by the liquid's volume
// VL or holdup ML that stands in its place.
template <class Stage>
bool LevelGiven(Stage& stage) {
  return stage.LEVEL.Spec() == ZQ_Fixed || stage.VL.Spec() == ZQ_Fixed || stage.ML.Spec() == ZQ_Fixed;
}

// Refuses a steady state of such a stage where `rest` holds (a condition
// on given values that holds where nothing flows through it, `flows` the
// inflows at 0): its level and so its holdup are not the given values'.
template <class M, class Rest, class Holdup>
void RefuseOpenLevel(M& m, const Rest& rest, Holdup& holdup, const std::vector<const ZQ_VarParam*>& flows,
                     OpenLevel open) {
  RefuseAtRest(m, rest, holdup, [&] {
    const std::string over = "its liquid balances at any level from the floor to its weir's top HT_WEIR, over which "
                             "no crest flows";
    const std::string why =
        open == OpenLevel::UnweepingTray ? "with no weeping (COF_WEEP_RATE 0) " + over
        : open == OpenLevel::Weir        ? over
        : open == OpenLevel::PanelTray
            ? std::string("on a tray of panels its weeping drains its level to 0 while its panels' volumes hold their "
                          "downcomers' backups HT_BACKUPM, which the tray rating gives above 0, and with no weeping "
                          "(COF_WEEP_RATE 0) its panels balance at any level up to their weirs' tops HT_WEIRM")
            : "with its draws at 0 its liquid balances at any level";
    const char* instead = open == OpenLevel::UnweepingTray ? "COF_WEEP_RATE above 0 (it then weeps dry), a flow into it"
                          : open == OpenLevel::Weir        ? "a flow into it"
                          : open == OpenLevel::PanelTray   ? "a flow into it, a simple tray or packing (NHYPASS 0 or 7)"
                                                           : "LEVEL in place of a draw's flow, a flow into it";
    return AtRest{ZeroFlows(m.model, flows), "it holds one component at saturation and nothing leaves it: " + why,
                  "level and holdup", instead};
  });
}

// Refuses a steady state of a holder fed through its balances whose
// product outflows `outflows` are all given at 0 (`shut`, a condition on
// those given values that holds then) while its LEVEL is left free: what
// is fed can then leave only by the overflow, whose law is flat over its
// band, so the steady system is singular there and no steady state has a
// level.  `holdup` is a state (its derivative held at 0 in a steady
// state): a run from a state fills the holder and is not weighed.
template <class M, class Shut, class Holdup>
void RefuseShutWithFreeLevel(M& m, const Shut& shut, Holdup& holdup, const std::vector<const ZQ_VarParam*>& outflows) {
  using namespace vandor::dsl;
  if (outflows.empty()) return;
  m.refuseGiven(shut && abs(holdup.DERIVATIVE()) <= 0.0, [&] {
    return m.model.PathName() + ": its product outflows are given at 0 (" + ZeroFlows(m.model, outflows) +
           ") with its LEVEL free: in a steady state what it is fed leaves only by the overflow, whose law is flat "
           "over its band, so no steady state has a level; give LEVEL in place of a product flow, or run it from a "
           "state";
  });
}

}  // namespace vandor::held
