// The stage's notes on a given duty (ZQ_ModelType::NoteGiven).
//
// What a duty can do to the stage is bounded by what enters it: no more
// heat than takes every inflow from liquid at 0 °C to vapour well past
// the highest critical temperature of the list (200 K past it), and no
// more cooling than takes it all back.  Per kmol that is at most, over
// the components, the heat of vaporisation at 0 °C (the Watson form's
// largest in the package's range) and the ideal gas's enthalpy rise from
// 0 °C to that temperature.  A duty beyond it leaves the stage no liquid
// to hold (its LEVEL falls to 0), or condenses more than enters: the
// answer's level is at its bound, and the solve's failure is the duty's.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "models/column/stage/stage.h"
#include "platform/base/components.h"

namespace {
// Past the highest critical temperature of the list: nothing is liquid.
constexpr double kPastCritical = 200.0;  // K
constexpr double kColdLiquid = 0.0;      // °C

std::string Shown(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", x);
  return text;
}
}  // namespace

void ZQ_STAGE::noteDuty(std::string& notes, const ZQ_GivenTest& given) {
  if (!given.Given(QR) || !std::isfinite(QR.v()) || QR.v() == 0.0) return;
  // What enters: the feeds, the liquid from above, the vapour from below.
  // An inflow that another model brings (a column's neighbour) is unknown
  // before the solve, and then nothing bounds the duty; one that no
  // connection joins is the stage's own, and enters only as given.
  double flow = 0.0;
  auto enters = [&](ZQ_REALVARIABLE& f) {
    if (given.Given(f)) {
      flow += std::max(f.v(), 0.0);
      return true;
    }
    return !f.ISCONNECTED().v();
  };
  for (const char* j : vandor::dsl::each(FON.ConnectionNames()))
    if (!enters(FON.CONNECTION(j).F)) return;
  if (!enters(LIQIN.F) || !enters(VAPIN.F)) return;
  if (!(flow > 0.0)) return;
  std::vector<const ferrant::ComponentData*> comps;
  for (const char* c : vandor::dsl::each(ComponentList)) {
    const ferrant::ComponentData* d = ferrant::FindComponent(c);
    if (d == nullptr) return;
    comps.push_back(d);
  }
  if (comps.empty()) return;
  double hot = -HUGE_VAL;
  for (const auto* c : comps) hot = std::max(hot, c->tc - 273.15 + kPastCritical);
  double perKmol = 0.0;  // GJ/kmol
  for (const auto* c : comps)
    perKmol = std::max(perKmol, ferrant::HeatOfVaporisation(*c, kColdLiquid) + ferrant::IdealGasEnthalpy(*c, hot) -
                                    ferrant::IdealGasEnthalpy(*c, kColdLiquid));
  const double bound = flow * perKmol, q = QR.v();
  if (std::fabs(q) <= bound) return;
  const std::string what = PathName() + ": the duty QR = " + Shown(q) + " GJ/h ";
  const std::string flows = Shown(flow) + " kmol/h ";
  const std::string liquid = "liquid at " + Shown(kColdLiquid) + " C", vapour = "vapour at " + Shown(hot) + " C";
  const std::string most = Shown(bound) + " GJ/h";
  if (q > 0.0)
    notes += "\n  " + what + "is more than boiling the whole inflow away takes (" + flows + "from " + liquid +
             " to " + vapour + " takes at most " + most + "): it empties the stage of its liquid (LEVEL to 0); " +
             "give a QR below " + most + " (a duty in GJ/h, not kW or MJ/h)";
  else
    notes += "\n  " + what + "is more cooling than condensing the whole inflow takes (" + flows + "from " +
             vapour + " to " + liquid + " gives at most " + most + "): it floods the stage with liquid; give a " +
             "QR above -" + most + " (a duty in GJ/h, not kW or MJ/h)";
}
