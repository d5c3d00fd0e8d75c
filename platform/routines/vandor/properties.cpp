// Standard molar enthalpies of the components of a list (spenth_molar) at
// a temperature (°C) and pressure (bar): phase flag 1 gives the vapour
// values (HV), 0 the liquid values (HL).
//
// Values come from the base library's component table on its reference,
// the ideal gas at 25 °C and 1.01325 bar on a heat-of-formation basis:
//   HV = dhf + ∫ Cp dT (ideal gas at T),  HL = HV − ΔHvap(T)   [GJ/kmol].
// The pressure is not used: the ideal gas does not depend on it, and the
// pressure effect on a liquid near its standard state is neglected.  Above
// a component's critical temperature ΔHvap is 0, so HL equals HV there.
//
// Component names.  The routine's arguments carry no names: the model
// hands over its component list through the host's properties bracket
// around the call (zek::PropertyComponents while it is open), and the
// routine returns one value per output element in list order.  A call
// outside a bracket, whose output count differs from the list, or that
// names a component the table does not know, is refused with a message
// rather than answered with values of other components.
#include <string>
#include <vector>

#include "platform/routines/package/components.h"
#include "platform/routines/routine_support.h"
#include "platform/zek/zek_container.h"
#include "platform/zek/zek_record.h"

namespace {
void Refused(routines::Args& a, const std::string& why) {
  routines::Refuse(a, "spenth_molar", why);
}
}  // namespace

VR_ROUTINE(KR55IF_spenth_molar) {
  routines::Args a = VR_ROUTINE_ARGS;
  const double t = a.Real(0);
  const int phase = a.Integer(2);
  if (phase != 0 && phase != 1)
    return Refused(a, "phase flag " + std::to_string(phase) + " (0 liquid, 1 vapour)");
  const KRValue* list = zek::PropertyComponents();
  const int listed = list ? list->SetSize() : 0;
  const int n = a.OutputCount();
  if (listed != n)
    return Refused(a, "the properties call is open for " + std::to_string(listed) +
                          " components, the call asks for " + std::to_string(n));
  for (int k = 0; k < n; ++k) {
    const ferrant::ComponentData* c = ferrant::FindComponent(list->String(k));
    if (!c) return Refused(a, std::string("unknown component \"") + list->String(k) + "\"");
    double h = ferrant::IdealGasEnthalpy(*c, t);
    if (phase == 0) h -= ferrant::HeatOfVaporisation(*c, t);
    a.Out(k) = h;
  }
  a.Succeed();
}
