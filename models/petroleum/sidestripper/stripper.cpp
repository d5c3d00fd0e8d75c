#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "models/petroleum/sidestripper/stripper.h"
#include "models/common/entering_starts.h"
#include "models/common/outflow_bounds.h"
#include "models/petroleum/petroleum_starts.h"
#include "platform/zek/zek_messages.h"

#include "models/petroleum/sidestripper/stripper_equations.h"

using vandor::dsl::each;

template <class R>
void ZQ_STRIPPER::members(R& r) {
  r(EPS, "EPS", nullptr);
  r(GLOBALLIQHEAD, "GLOBALLIQHEAD", "Liquid outlet pressure includes hydrostatic head");
  r(GLOBALPDRIVEN, "GLOBALPDRIVEN", "Simulation is pressure driven");
  r(LARGE, "LARGE", nullptr);
  r(ZERO, "ZERO", nullptr);
  r(REVERSEFLOW, "REVERSEFLOW", nullptr);
  r(PDRIVEN, "PDRIVEN", "Model is pressure driven");
  r(NSTAGE, "NSTAGE", "Number of stages");
  r(LIQUIDHEADRB, "LIQUIDHEADRB", "Reboiler liquid outlet pressure includes hydrostatic head");
  r(FLOOD_CALC, "FLOOD_CALC", "Perform flooding calculations for simple trays/packing");
  r(PACK_FLOOD_CALC_METH, "PACK_FLOOD_CALC_METH", "Flooding calculation method for packed stages");
  r(TRAY_FLOOD_CALC_METH, "TRAY_FLOOD_CALC_METH", "Flooding calculation method for simple trays");
  r(REBOILERTYPE, "REBOILERTYPE", "Reboiler type");
  r(ZQ_REBOILER_SET1, "ZQ_REBOILER_SET1", nullptr);
  r(REBOILER, "REBOILER", nullptr);
  r(STAGES, "STAGES", nullptr);
  r(STAGE, "STAGE", nullptr);
  r(ZQ_STAGETEMP_SET1, "ZQ_STAGETEMP_SET1", nullptr);
  r(STAGETEMP, "STAGETEMP", "Stage temperature");
  r(ZQ_STAGEPRES_SET1, "ZQ_STAGEPRES_SET1", nullptr);
  r(STAGEPRES, "STAGEPRES", "Stage pressure");
  r(MAINCOLDRAWSTAGES, "MAINCOLDRAWSTAGES", nullptr);
  r(ADDFEEDSTAGES, "ADDFEEDSTAGES", nullptr);
  r(OVHDRETURNSTAGE, "OVHDRETURNSTAGE", nullptr);
  r(LIQRETURNSTAGE, "LIQRETURNSTAGE", "Liquid return stage");
  r(BACKFLOW_C0, "BACKFLOW_C0", "Size coefficient");
  r(BACKFLOW_DPX, "BACKFLOW_DPX", nullptr);
  r(BACKFLOW_DP, "BACKFLOW_DP", "Pressure drop across condenser for backflow");
  r(STEAMSTRIPPER, "STEAMSTRIPPER", "Stripper uses stripping steam");
  r.port(IN_SF, "IN_SF", "Feed (Required)", ZQ_DirInput);
  r.port(OUT_B, "OUT_B", "Bottoms (Required)", ZQ_DirOutput);
  r.port(OUT_OVERHEAD, "OUT_OVERHEAD", "Over head product", ZQ_DirOutput);
  r.port(OUT_RELIEF, "OUT_RELIEF", "Top Relief (Optional; any number)", ZQ_DirOutput);
  r.port(IN_STEAM, "IN_STEAM", "Stripping steam", ZQ_DirInput);
  r.port(IN_RHS, "IN_RHS", "Reboiler Heat Stream (Optional)", ZQ_DirInput);
  r.port(OUT_RHS, "OUT_RHS", "Reboiler Heat Stream (Optional)", ZQ_DirOutput);
  r.port(INPUTSIGNAL2, "INPUTSIGNAL2", nullptr, ZQ_DirInput);
  r.port(INPUTSIGNAL3, "INPUTSIGNAL3", nullptr, ZQ_DirInput);
  r.port(INPUTSIGNAL4, "INPUTSIGNAL4", nullptr, ZQ_DirInput);
  r.port(OUTPUTSIGNAL2, "OUTPUTSIGNAL2", nullptr, ZQ_DirOutput);
  r.port(OUTPUTSIGNAL3, "OUTPUTSIGNAL3", nullptr, ZQ_DirOutput);
  r.port(OUTPUTSIGNAL4, "OUTPUTSIGNAL4", nullptr, ZQ_DirOutput);
  r(P_DROP, "P_DROP", "Feed pressure drop");
  r(PRODPHASEB, "PRODPHASEB", "Bottom product phase");
  r(BACKFLOW, "BACKFLOW", nullptr);
  r(K_THERMO, "K_THERMO", "Thermosyphon reboiler constant");
  r(QREBR, "QREBR", "Specified reboiler duty");
  r(QREB, "QREB", "Reboiler duty");
  r(TMEDREB, "TMEDREB", "Reboiler heating medium temperature");
  r(TMED_INREB, "TMED_INREB", "Reboiler inlet heating medium temperature");
  r(TMED_OUTREB, "TMED_OUTREB", "Reboiler heating medium outlet temperature");
  r(FL_MEDREB, "FL_MEDREB", "Heating medium flow rate");
  r(MASS_MEDREB, "MASS_MEDREB", "Mass holdup of heating/cooling medium");
  r(THIN, "THIN", nullptr);
  r(TREB, "TREB", "Reboiler temperature");
  r(FVREB, "FVREB", "Reboiler vapor flow");
  r(FON, "FON", nullptr);
  r(STEAM, "STEAM", nullptr);
  r(OVHD, "OVHD", nullptr);
  r(IS0, "IS0", nullptr);
  r(IS1, "IS1", nullptr);
  r(BOT, "BOT", nullptr);
  r(IS2, "IS2", nullptr);
  r(HFR, "HFR", nullptr);
  r(IS3, "IS3", nullptr);
  r(HPR, "HPR", nullptr);
  r(IS4, "IS4", nullptr);
  r(IS5, "IS5", nullptr);
  r(ZQ_IS6_SET1, "ZQ_IS6_SET1", nullptr);
  r(IS6, "IS6", nullptr);
  r(ZQ_IS7_SET1, "ZQ_IS7_SET1", nullptr);
  r(IS7, "IS7", nullptr);
  r(IS8, "IS8", nullptr);
  r(IS9, "IS9", nullptr);
  r(IS10, "IS10", nullptr);
  r(IS11, "IS11", nullptr);
}

void ZQ_STRIPPER::dims() {
  REBOILER.SetDim(ZQ_REBOILER_SET1);
  STAGE.SetDim(STAGES);
  STAGETEMP.SetDim(ZQ_STAGETEMP_SET1);
  STAGEPRES.SetDim(ZQ_STAGEPRES_SET1);
  FON.SetDim(IN_SF.ConnectionNames());
  IS0.SetDim(OUT_RELIEF.ConnectionNames());
  IS6.SetDim(ZQ_IS6_SET1);
  IS7.SetDim(ZQ_IS7_SET1);
}

int ZQ_STRIPPER::HeatOption() {
  if (!WithReboiler() || REBOILER(1).IsSentinel()) return -1;
  for (int k = 0; k < 4; ++k)
    if (vandor::dsl::is(REBOILER(1).HEATOPT, kHeatOptions[k])) return k;
  return -1;
}

template <class A>
void ZQ_STRIPPER::globalDefaults(A& a) {
  a(1, *EPS, 1e-5);
  a(2, *GLOBALLIQHEAD, "No");
  a(3, *GLOBALPDRIVEN, false);
  a(4, *LARGE, 1e30);
  a(5, *ZERO, 0.0);
}

// The middle stages, 3 to N - 1 with or without a reboiler: STAGES minus
// {1, 2} united with N.
template <class A>
void ZQ_STRIPPER::internalSets(A& a) {
  const int n = N();
  a.presence(6, ZQ_REBOILER_SET1, WithReboiler());
  a.set(7, ZQ_STAGETEMP_SET1, ZQ_IntSetValue(1, n));
  a.set(8, ZQ_STAGEPRES_SET1, ZQ_IntSetValue(1, n));
  const auto middle = [n](int k) { return k != 1 && k != 2 && k != n; };
  a.set(9, ZQ_IS6_SET1, vandor::dsl::Filter(STAGES, middle));
  a.set(10, ZQ_IS7_SET1, vandor::dsl::Filter(STAGES, middle));
}

template <class A>
void ZQ_STRIPPER::assignments(A& a) {
  // Without reverse flow the feeds only enter, as they do the stages they
  // are joined to, and so does the steam: held at 0 or above where the
  // user gives it (the port not connected), given on a stub refused below
  // 0.
  const bool forward = !(*REVERSEFLOW).v();
  for (const char* j : each(IN_SF.ConnectionNames())) IN_SF.CONNECTION(j).F.RequireNotNegative(forward);
  IN_STEAM.F.RequireNotNegative(forward && !IN_STEAM.LINKED.v());
  IN_STEAM.F.RequireGivenNotNegative(forward);
  a(11, PDRIVEN, (*GLOBALPDRIVEN).v());
  a(12, NSTAGE, 3);
  a(13, LIQUIDHEADRB, (*GLOBALLIQHEAD).v());
  a(14, FLOOD_CALC, "No");
  a(15, REBOILERTYPE, "None");
  const int n = N();
  const bool reb = WithReboiler();
  a(16, STAGES, ZQ_IntSetValue(1, n - (reb ? 1 : 0)));
  a(17, LIQRETURNSTAGE, 0);
  a(18, BACKFLOW_C0.SPEC(), ZQ_Fixed);
  a(19, BACKFLOW_C0, 0.01);
  a(20, BACKFLOW_DP, 0);
  a(21, STEAMSTRIPPER, "Yes");
  a(22, P_DROP, 0.0);
  a(23, P_DROP.SPEC(), ZQ_Fixed);
  a(24, PRODPHASEB, "L");
  for (int k : each(STAGES)) {
    a(25, STAGE(k).FLOOD_CALC, FLOOD_CALC.v());
    a(26, STAGE(k).PACK_FLOOD_CALC_METH, PACK_FLOOD_CALC_METH.v());
    a(27, STAGE(k).TRAY_FLOOD_CALC_METH, TRAY_FLOOD_CALC_METH.v());
  }
  for (const char* s : each(IN_SF.ConnectionNames())) a.connect(28, FON(s), IN_SF.CONNECTION(s), STAGE(1).FON);
  if (!reb) a.connect(29, STEAM, IN_STEAM, STAGE(n).FON);
  if (OUT_OVERHEAD.IsConnected()) a.connect(30, OVHD, STAGE(1).VAPDRAW, OUT_OVERHEAD);
  for (const char* s : each(OUT_RELIEF.ConnectionNames()))
    if (OUT_RELIEF.CONNECTION(s).IsConnected()) a.connect(31, IS0(s), STAGE(1).RELIEF, OUT_RELIEF.CONNECTION(s));
  if (!reb)
    a.connect(32, IS1, STAGE(n).LIQDRAW, OUT_B);
  else
    a.connect(33, BOT, REBOILER(1).OUT_B, OUT_B);
  if (IN_RHS.IsConnected()) {
    if (!reb)
      a.connect(34, IS2, IN_RHS, STAGE(n).IN_HS);
    else
      a.connect(35, HFR, IN_RHS, REBOILER(1).IN_HS);
  }
  if (OUT_RHS.IsConnected()) {
    if (!reb)
      a.connect(36, IS3, STAGE(n).OUT_HS, OUT_RHS);
    else
      a.connect(37, HPR, REBOILER(1).OUT_HS, OUT_RHS);
  }
  if (n > 2) {
    a.connect(38, IS4, STAGE(2).OUT_VAP, STAGE(1).IN_VAP);
    a.connect(39, IS5, STAGE(1).OUT_LIQ, STAGE(2).IN_LIQ);
  }
  for (int k : each(ZQ_IS6_SET1)) {
    a.connect(40, IS6(k), STAGE(k - 1).OUT_LIQ, STAGE(k).IN_LIQ);
    a.connect(41, IS7(k), STAGE(k).OUT_VAP, STAGE(k - 1).IN_VAP);
  }
  if (!reb) {
    a.connect(42, IS8, STAGE(n - 1).OUT_LIQ, STAGE(n).IN_LIQ);
    a.connect(43, IS9, STAGE(n).OUT_VAP, STAGE(n - 1).IN_VAP);
  } else {
    a.connect(44, IS10, STAGE(n - 1).OUT_LIQ, REBOILER(1).IN_LIQ);
    a.connect(45, IS11, REBOILER(1).OUT_VAP, STAGE(n - 1).IN_VAP);
  }
  a(46, K_THERMO.SPEC(), ZQ_Fixed);
  a(47, QREBR, 0.0);
  a(48, QREBR.SPEC(), ZQ_Fixed);
  a(49, TMEDREB.SPEC(), ZQ_Fixed);
  a(50, TMED_INREB.SPEC(), ZQ_Fixed);
  a(51, TMED_OUTREB.SPEC(), ZQ_Free);
  a(52, FL_MEDREB.SPEC(), ZQ_Fixed);
  a(53, MASS_MEDREB.SPEC(), ZQ_Fixed);
  if (reb) {
    ZQ_REBOILERZOR& r = REBOILER(1);
    switch (HeatOption()) {
      case kConstantDuty:
        a(54, r.QR.SPEC(), ZQ_Free);
        break;
      case kConstantTemperature:
        a(55, r.TMED.SPEC(), ZQ_Free);
        break;
      case kLmtd:
        a(56, r.TMED_IN.SPEC(), ZQ_Free);
        a(57, r.FL_MED.SPEC(), ZQ_Free);
        break;
      case kDynamic:
        a(58, r.TMED_IN.SPEC(), ZQ_Free);
        a(59, r.FL_MED.SPEC(), ZQ_Free);
        a(60, r.MASS_MED.SPEC(), ZQ_Free);
        break;
      default:
        break;
    }
    a(61, r.LIQUIDHEAD, LIQUIDHEADRB.v());
  } else {
    a(62, STAGE(n).LIQUIDHEAD, LIQUIDHEADRB.v());
  }
  // Each stage learns its place, so that only the end stages take their end
  // forms (see models/petroleum/README.md).
  for (int k : each(STAGES)) {
    a(63, STAGE(k).STAGENUMBER, k);
    a(64, STAGE(k).NSTAGE, n);
  }
  // The products only leave the stripper (its stages bound their own).
  vandor::NotNegative(true, OUT_B.F, OUT_OVERHEAD.F, FVREB);
  vandor::EachConnectionNotNegative(true, OUT_RELIEF);
}

namespace {
// Whether the section's heat balance closes over the feed alone: the
// reboiler's duty given ("Constant duty", no heat through IN_RHS), each
// stage and the reboiler at equilibrium (one liquid, no thermal
// efficiency, no Murphree efficiency) and losing no heat to the
// environment, each stage's duty given (their sum in `duties`), the top
// stage's P known.
bool HeatBalanceCloses(ZQ_STRIPPER& m, vandor::Starter& s, double& duties) {
  using vandor::dsl::is;
  ZQ_REBOILERZOR& r = m.REBOILER(1);
  auto atEquilibrium = [](auto& stage) {
    return stage.VapourLiquid() && stage.NoThermalEfficiency() && !is(stage.EFFTYPE, "Murphree") &&
           !is(stage.ENVHTTRANS, "Yes");
  };
  if (m.HeatOption() != ZQ_STRIPPER::kConstantDuty || m.IN_RHS.IsConnected() || !s.known(m.QREBR) ||
      !atEquilibrium(r) || !s.known(m.STAGE(1).P))
    return false;
  duties = 0.0;
  for (int k : each(m.STAGES)) {
    ZQ_STAGEZOR& st = m.STAGE(k);
    if (!atEquilibrium(st) || !is(st.HEATOPT, "Constant duty") || !s.known(st.QR)) return false;
    duties += st.QR.v();
  }
  return true;
}

// The duty that boils the whole feed up to the overhead, where the
// section's balances give it in closed form (HeatBalanceCloses): the
// bottoms at 0, every component of the feed leaves in the top stage's
// vapour, which stands in equilibrium with that stage's liquid, so at the
// feed's dew point at the stage's P (`dew`, C), and the heat balance over
// the section is QREBR = F (HV(dew, z) - H) less the stages' duties.  NaN
// otherwise, or where the package has no dew point.  The dew point is
// the package's search, to within its bracket of kTemperatureBracket:
// `doubt` is the heat that bracket holds of the feed's vapour either side.
double DryDuty(ZQ_STRIPPER& m, vandor::Starter& s, const vandor::Entering& feed, double& dew, double& doubt) {
  double duties = 0.0;
  if (!HeatBalanceCloses(m, s, duties)) return NAN;
  const std::vector<double> z = feed.composition();
  const double hv = vandor::VapourAtDewPoint(m.ComponentList, z, m.STAGE(1).P.v(), dew);
  const std::optional<ferrant::PropertyPackage> package = vandor::PackageOver(m.ComponentList, z.size());
  doubt = !package || !std::isfinite(dew)
              ? INFINITY
              : feed.total * std::fabs(package->VapourEnthalpy(dew + ferrant::kTemperatureBracket, z).v -
                                       package->VapourEnthalpy(dew - ferrant::kTemperatureBracket, z).v);
  return feed.total * hv - feed.enthalpy - duties;
}

// What the refusals below weigh from outside the section's own rows: each
// feed's flow on IN_SF and, where it flows, its composition and enthalpy
// (what Entering reads of it), and each stage's duty.
std::vector<const ZQ_VarParam*> FeedAndDuties(ZQ_STRIPPER& m) {
  std::vector<const ZQ_VarParam*> from;
  for (const char* j : each(m.IN_SF.ConnectionNames())) {
    auto& c = m.IN_SF.CONNECTION(j);
    from.push_back(&c.F);
    if (c.F.v() == 0.0) continue;
    from.push_back(&c.H);
    for (const char* i : each(m.ComponentList)) from.push_back(&c.Z(i));
  }
  for (int k : each(m.STAGES)) from.push_back(&m.STAGE(k).QR);
  return from;
}
// `from` with `more`.
std::vector<const ZQ_VarParam*> With(std::vector<const ZQ_VarParam*> from,
                                     std::initializer_list<const ZQ_VarParam*> more) {
  from.insert(from.end(), more);
  return from;
}

// The least duty of a steady state, in the same closed form: the reboiler
// holds its vapour beside its liquid, so its bottoms leave at their bubble
// point at its pressure, no lower than the top stage's, and the least the
// section's outflows hold is the whole feed leaving so, at its bubble
// point (`bubble`, C) at the top stage's P (what boils up to the overhead
// takes its latent heat with it, and the heavier bottoms it leaves boil
// the hotter): QREBR = F HL(bubble, z) - H less the stages' duties.
// Short of it a feed
// that enters cold keeps the section below its bubble point, and no
// vapour stands above the reboiler's liquid.  NaN as DryDuty.  The
// bubble point is the package's search, to within its bracket of
// kTemperatureBracket: `doubt` is the heat that bracket holds of the feed
// (a feed given at its bubble point is short of it by no more); `hl` the
// feed's molar enthalpy there.
double BubbleDuty(ZQ_STRIPPER& m, vandor::Starter& s, const vandor::Entering& feed, double& bubble, double& doubt,
                  double& hl) {
  double duties = 0.0;
  if (!HeatBalanceCloses(m, s, duties)) return NAN;
  const std::vector<double> z = feed.composition();
  hl = vandor::LiquidAtBubblePoint(m.ComponentList, z, m.STAGE(1).P.v(), bubble);
  const std::optional<ferrant::PropertyPackage> package = vandor::PackageOver(m.ComponentList, z.size());
  if (!package || !std::isfinite(bubble)) return NAN;
  doubt = feed.total * std::fabs(package->LiquidEnthalpy(bubble + ferrant::kTemperatureBracket, z).v - hl);
  return feed.total * hl - feed.enthalpy - duties;
}
}  // namespace

// What the start says where nothing enters the section: the feeds
// on IN_SF at 0 kmol/h and, `besides`, what else is cut; `holder` holds
// its liquid at its given LEVEL at rest, of a composition and enthalpy
// that only its past sets.
std::string ZQ_STRIPPER::NothingEnters(const std::string& besides, const std::string& holder) {
  return PathName() + ": nothing enters the section, the feeds on IN_SF at 0 kmol/h and " + besides +
         ": at rest " + holder + " holds at its LEVEL whatever it held, which no steady state determines; solve "
         "the section fed, then cut its feed in a run";
}

// Said after a failed solve where the feeds on IN_SF are at 0 kmol/h
// while the stripping vapour goes on and `holder` is held at a given
// LEVEL: the vapour, superheated at the stage's pressure below its own,
// takes up the liquid held there, and no liquid enters to replace it.
std::string ZQ_STRIPPER::StrippedUnfed(const std::string& holder) {
  return PathName() + ": the feeds on IN_SF at 0 kmol/h while the stripping vapour IN_STEAM.F = " +
         zek::ShownNumber(IN_STEAM.F.v()) + " kmol/h goes on: no liquid enters to replace what the vapour takes "
         "up of " + holder + " held at its LEVEL, so no steady state holds that LEVEL; give a feed, or cut the "
         "stripping vapour with it, or cut the feed in a run";
}

// The largest weeping onset COF_WEEP_PT (FV_IN_NORM + EPS) over the
// section's trays that weep (their liquid passed on over a weir, one pass
// or panels), and the tray it is on (`tray`); 0 where none weeps.
double ZQ_STRIPPER::WeepingOnset(std::string& tray) {
  double onset = 0.0;
  for (int k : each(STAGES)) {
    ZQ_STAGEZOR& st = STAGE(k);
    if (!st.NotLastStage() || vandor::dsl::is(st.TOTALLIQDRAW, "Yes") || st.NHYPASS.v() >= 5) continue;
    const double own = st.COF_WEEP_PT.v() * (st.FV_IN_NORM.v() + (*EPS).v());
    if (own > onset) {
      onset = own;
      tray = "STAGE(" + std::to_string(k) + ")";
    }
  }
  return onset;
}

// Whether nothing but what rises from below brings vapour to the trays:
// each stage's duty given at 0 under "Constant duty", no heat through
// IN_RHS or a stage's heat port, no heat lost to the environment.  (A
// feed on IN_SF enters the top stage, whose vapour leaves as the
// overhead.)
bool ZQ_STRIPPER::TraysUnheated(vandor::Starter& s) {
  if (IN_RHS.IsConnected()) return false;
  for (int k : each(STAGES)) {
    ZQ_STAGEZOR& st = STAGE(k);
    if (!vandor::dsl::is(st.HEATOPT, "Constant duty") || !s.known(st.QR) || st.QR.v() != 0.0 ||
        vandor::dsl::is(st.ENVHTTRANS, "Yes") || st.IN_HS.IsConnected())
      return false;
  }
  return true;
}

// Said after a failed solve where the vapour that rises through the trays
// (`rising`, at most `vapour` kmol/h) is none, or no more than their
// weeping onset, beside the section's flows of `flows` kmol/h; `instead`
// names what brings vapour up.  Under the onset a tray's weeping ratio
// RATIO_FV_INX is the vapour over the onset flow, and the vapour a
// difference of the section's flows, so that the ratio carries their
// rounding by the flows over the onset (at the type's FV_IN_NORM of 0,
// 1e-6 kmol/h, and 100 kmol/h through the section, 1e8 times): Newton's
// step test on it is not met, though the residuals are.  With no vapour
// at all each tray's orifice stands besides at its clip, its drop
// P_DIFFVP at 0, where the pressure below is tied to the rest only
// through the vapour the orifice passes, C0 (F + EPS) F = P_DIFFVP
// RHOVIN, at RHOVIN / (C0 EPS) kmol/h a bar.
std::string ZQ_STRIPPER::VapourUnderTheOnset(double vapour, const std::string& rising, const std::string& instead,
                                             double flows) {
  std::string tray;
  const double onset = WeepingOnset(tray);
  if (!(flows > 0.0) || !(vapour <= onset)) return std::string();
  const std::string weeping = "each tray's weeping ratio RATIO_FV_INX, the vapour through it over its weeping onset "
                              "COF_WEEP_PT (FV_IN_NORM + EPS) = " + zek::ShownNumber(onset) + " kmol/h on " + tray +
                              ", carries the rounding of the section's flows of " + zek::ShownNumber(flows) +
                              " kmol/h " + zek::ShownNumber(flows / onset) + " times over";
  const std::string normal = "the trays' normal vapour flow FV_IN_NORM";
  if (vapour <= 0.0)
    return PathName() + ": no vapour rises through the trays, " + rising + ": each tray's orifice stands at its "
           "clip, its drop P_DIFFVP at 0, where the pressure below it is tied to the rest only through the vapour "
           "the orifice passes (C0 (F + EPS) F = P_DIFFVP RHOVIN), none at any drop at or below 0, so that each "
           "stage's pressure below the top may stand anywhere up to the top's and the liquid's heads above it (no "
           "one steady state), and " + weeping + "; give " + instead +
           " past the onset";
  return PathName() + ": the vapour that rises through the trays, " + rising + ", is no more than their weeping "
         "onset: " + weeping + "; give " + normal + ", or " + instead + " past the onset";
}

// The section's stages hold one another's inlets: the liquid from above
// and the vapour from below close a loop that no stage starts alone (each
// starts its flash at what enters only once all of it is known), and the
// stages below the top have no pressure before their vapour's: the type's
// 1 atm stands for every lower stage, 9 bar under a top at 10, and a
// section stripped at 3 to 30 bar does not solve.  Each stage's vapour from
// below starts at the stage's pressure (the orifice's drop is small
// against it).  Stripped by a vapour on IN_STEAM, top down, the vapour
// from below starts at the stripping vapour, which rises through the
// section; the stage then starts at what enters (its feeds joined to it),
// its liquid going down to the next.  Over a reboiler the vapour from
// below is the boil-up: the reboiler starts on trial from the section's
// feed as its liquid with its duty, and what it boils stands for each
// stage's vapour from below (the section's molar overflow held), top down
// as under a stripping vapour.  Without it the reboiler's duty starts at
// the negative of the one given, and a kettle under light hydrocarbons at
// 20 to 40 bar, ammonia or water does not solve.  A duty past the one that
// boils the whole feed (DryDuty) leaves the section no steady state, and
// the start says so; so it does of a duty given with no feed, of nothing
// entering at all (NothingEnters), and of the feed cut while the
// stripping vapour goes on (StrippedUnfed).  Where the given values
// settle it (`refuse`), the solve is refused before Newton's first step,
// which had run 21 to 50 iterations to the same refusal; the feed cut
// under a stripping vapour waits for the solve, as its vapour's state at
// the bottom stage's pressure (the trays' drops set it) decides whether
// it takes up the liquid held there, and so does a section with no
// vapour through its trays, whose given values solve under water and
// ammonia (VapourUnderTheOnset).
// Where the reboiler boils nothing on trial (no duty, or one short of the
// liquid's bubble point) no vapour rises: the stages start from none, as
// they then stand, and not from the type's 10 kmol/h, from which a kettle
// at no duty under n-butane with n-hexane at 3 bar did not solve.  A feed
// that enters below its bubble point is warmed to it on the top stage by
// what rises and condenses there, and goes down at it: the reboiler's
// trial takes it at its bubble point, so that it boils near all its duty
// over its latent heat.  Fed at -20 C it boiled on trial no more than the
// duty left over the feed's sensible heat, the top stage started
// subcooled with the overhead at its bound 0, propane with n-pentane at
// 10 bar did not solve just past the duty that brings the feed to its
// bubble point, and the rows that did took 5 to 12 iterations, 3 to 5
// now.  (Going round on trial besides, as near dry below, cost the side
// stripper's plant, fed a tray's liquid a little below its bubble point
// at the section's top, an iteration.)  Short of that duty (BubbleDuty)
// the section has no steady state, and the start says so for a failed
// solve's message.
void ZQ_STRIPPER::starts(vandor::Starter& s) {
  s.follow();
  const int n = N();
  for (int k = 1; k < n; ++k) {
    ZQ_STAGEZOR& st = STAGE(k);
    vandor::column::StartAtStartOf(s, st.IN_VAP.P, st.P);
    s.follow();
  }
  vandor::Entering feed;
  feed.connections(s, ComponentList, IN_SF);
  const bool unfed = feed.complete && !feed.any();
  const bool fed = feed.complete && feed.any();
  // Each feed given or started at 0 exactly, not one running back.
  bool stopped = feed.complete;
  for (const char* j : each(IN_SF.ConnectionNames())) stopped = stopped && IN_SF.CONNECTION(j).F.v() == 0.0;
  // A refusal the values it reads settle (`settled`): weighed again before
  // Newton's first step from `operands`, and where each is given or met at
  // the start the solve is refused by it at once; else said after a failed
  // solve.  Each is of a steady state: a run's initialisation from given
  // initial values (the walk's initialGiven) need not stand at one, and
  // there the note follows a failed initialisation alone.
  auto refuse = [&](const std::string& why, bool settled, const std::vector<const ZQ_VarParam*>& operands) {
    if (settled && !zek::g_startWalkState.initialGiven)
      s.noAnswer(why, operands);
    else
      s.noAnswer(why);
  };
  if (!WithReboiler()) {
    // Nothing entering, the steam cut with the feed: the bottom stage
    // holds at its LEVEL whatever it held.
    // The feed cut while the stripping vapour goes on: what enters is
    // vapour alone, which takes up the liquid the bottom stage holds at
    // its LEVEL and nothing replaces it.
    const bool steamless = s.known(IN_STEAM.F) && IN_STEAM.F.v() <= 0.0;
    const bool stripped = s.known(IN_STEAM.F) && IN_STEAM.F.v() > 0.0;
    const std::string bottom = "the bottom stage STAGE(" + std::to_string(n) + ")";
    // At rest a mixture's held composition is the bottom stage's past
    // alone, whatever the feed's was; one component's is its own.
    const int components = each(ComponentList).size();
    if (unfed && steamless)
      refuse(NothingEnters("the stripping vapour IN_STEAM.F = " + zek::ShownNumber(IN_STEAM.F.v()) + " kmol/h",
                           bottom),
             stopped && IN_STEAM.F.v() == 0.0 && components > 1 && vandor::GivenValue(STAGE(n).LEVEL) &&
                 TraysUnheated(s),
             With(FeedAndDuties(*this), {&IN_STEAM.F, &STAGE(n).LEVEL}));
    else if (unfed && stripped && vandor::GivenValue(STAGE(n).LEVEL))
      s.noAnswer(StrippedUnfed(bottom));
    else if (fed && s.known(IN_STEAM.F) && TraysUnheated(s))
      s.noAnswer(VapourUnderTheOnset(
          IN_STEAM.F.v(), "the stripping vapour IN_STEAM.F = " + zek::ShownNumber(IN_STEAM.F.v()) + " kmol/h",
          "a stripping vapour", feed.total + IN_STEAM.F.v()));
    else
      s.noAnswer(std::string());
    for (int k = 1; k < n; ++k) {
      auto& v = STAGE(k).IN_VAP;
      if (s.known(IN_STEAM.F) && s.known(IN_STEAM.H) && !s.known(v.F))
        vandor::column::StreamStartsAt(s, ComponentList, v, IN_STEAM.F.v(), IN_STEAM.H.v(), [&](const char* c) {
          return s.known(IN_STEAM.Z(c)) ? IN_STEAM.Z(c).v() : NAN;
        });
      s.follow();
    }
    s.follow();
    return;
  }
  ZQ_REBOILERZOR& r = REBOILER(1);
  if (r.IsSentinel()) return;
  // A duty past the one that boils the whole feed leaves no steady state:
  // said by the start, and no state to go round to below.  With
  // no feed at all the section's balances hold no duty but 0, and at 0
  // the reboiler holds at its LEVEL whatever it held.
  double dew = NAN, dryDoubt = INFINITY;
  const double dry = fed ? DryDuty(*this, s, feed, dew, dryDoubt) : NAN;
  const bool pastDry = std::isfinite(dry) && QREBR.v() > dry;
  double bubble = NAN, doubt = 0.0, hlBubble = NAN;
  const double least = fed ? BubbleDuty(*this, s, feed, bubble, doubt, hlBubble) : NAN;
  const bool shortOfBubble = std::isfinite(least) && QREBR.v() < least - doubt;
  // Fed below its bubble point (`cold`, by more than the bubble point's
  // doubt): the top stage warms the feed to it by condensing what rises,
  // and the liquid the stages send down stands at their bubble point, so
  // the reboiler boils near all its duty over its latent heat.
  const bool cold = std::isfinite(least) && feed.total * hlBubble - feed.enthalpy > doubt;
  const bool givenDuty = HeatOption() == kConstantDuty && !IN_RHS.IsConnected() && s.known(QREBR);
  // The refusals over the reboiler are the given values' to settle where
  // no heat but the reboiler's duty enters or leaves the section
  // (`sealed`: those with no feed) and the reboiler holds liquid at a
  // given LEVEL (`held`: those that read its liquid), past dry by more
  // than the dew point's bracket holds.  Each reads the feeds and the
  // stages' duties with QREBR (`duty`), the LEVEL (`atRest`), and the top
  // stage's P where it reads a flash there (`closed`).
  const bool sealed = TraysUnheated(s) && !vandor::dsl::is(r.ENVHTTRANS, "Yes");
  const bool held = vandor::GivenValue(r.LEVEL) && r.LEVEL.v() > 0.0;
  const std::vector<const ZQ_VarParam*> duty = With(FeedAndDuties(*this), {&QREBR});
  const std::vector<const ZQ_VarParam*> atRest = With(duty, {&r.LEVEL});
  const std::vector<const ZQ_VarParam*> closed = With(atRest, {&STAGE(1).P});
  if (unfed && givenDuty && QREBR.v() != 0.0)
    refuse(PathName() + ": the reboiler's duty QREBR = " + zek::ShownNumber(QREBR.v()) +
               " GJ/h is given with no feed, the feeds on IN_SF at 0 kmol/h: with nothing entering the section to "
               "take it up no steady state holds a duty but 0 (it would boil the reboiler's liquid away, or cool "
               "it without end); give a feed, or QREBR 0",
           stopped && sealed, duty);
  else if (unfed && givenDuty)
    refuse(NothingEnters("the reboiler's duty QREBR 0", "the reboiler REBOILER(1)"), stopped && sealed && held,
           atRest);
  else if (shortOfBubble)
    refuse(PathName() + ": the section stays below its bubble point: the reboiler's duty QREBR = " +
               zek::ShownNumber(QREBR.v()) + " GJ/h falls short of the " + zek::ShownNumber(least) +
               " GJ/h that bring the whole feed of " + zek::ShownNumber(feed.total) + " kmol/h, entering at " +
               zek::ShownNumber(feed.enthalpy) + " GJ/h, to its bubble point of " + zek::ShownNumber(bubble) +
               " C at the top stage's P = " + zek::ShownNumber(STAGE(1).P.v()) +
               " bar, and below it no vapour stands above the reboiler's liquid at its LEVEL.  Give a duty above " +
               zek::ShownNumber(least) + " GJ/h, or the feed warmer",
           held, closed);
  else if (fed && givenDuty && QREBR.v() == 0.0 && TraysUnheated(s))
    s.noAnswer(VapourUnderTheOnset(0.0, "the reboiler's duty QREBR 0", "a duty QREBR that boils", feed.total));
  else if (!pastDry)
    s.noAnswer(std::string());
  else
    refuse(PathName() + ": the reboiler boils the bottoms dry: its duty QREBR = " + zek::ShownNumber(QREBR.v()) +
               " GJ/h passes the " + zek::ShownNumber(dry) + " GJ/h that boil the whole feed of " +
               zek::ShownNumber(feed.total) + " kmol/h up to the overhead, all of it vapour at its dew point of " +
               zek::ShownNumber(dew) + " C at the top stage's P = " + zek::ShownNumber(STAGE(1).P.v()) +
               " bar; the bottoms OUT_B.F would be below 0.  Give a duty below " + zek::ShownNumber(dry) +
               " GJ/h, or more feed",
           held && QREBR.v() > dry + dryDoubt, closed);
  for (int k = 1; k < n; ++k)
    if (s.known(STAGE(k).IN_VAP.F)) return;  // the user's, or a solve's
  if (!fed) return;
  // What the reboiler boils, by its own start's split: the vapour's flow,
  // molar enthalpy and composition.
  // Where it boils nothing (a duty short of the liquid's bubble point, or
  // none), `still`: no vapour rises, and the stages start from none.
  struct Boilup {
    bool boiled = false, still = false, dry = false;
    double v = 0.0, hv = 0.0;
    std::vector<double> y;
  };
  auto boiled = [&] {
    Boilup b;
    vandor::Entering in;
    in.stream(s, r.ComponentList, r.IN_LIQ.F, r.IN_LIQ.Z, r.IN_LIQ.H);
    in.connections(s, r.ComponentList, r.FAB);
    in.connections(s, r.ComponentList, r.FON);
    const bool flashed = in.complete && in.any() && s.known(r.VF) && s.known(r.HV);
    b.boiled = flashed && r.VF.v() > 0.0;
    b.still = flashed && !b.boiled;
    if (!flashed) return b;
    b.v = b.boiled ? r.VF.v() * in.total : 0.0;
    b.dry = r.VF.v() >= 1.0;
    b.hv = r.HV.v();
    for (const char* c : each(ComponentList)) b.y.push_back(s.known(r.Y(c)) ? r.Y(c).v() : NAN);
    return b;
  };
  // Each stage's vapour from below at the boil-up (the section's molar
  // overflow held), top down, each stage starting at what enters.
  auto rising = [&](const Boilup& b) {
    for (int k = 1; k < n; ++k) {
      std::size_t i = 0;
      vandor::column::StreamStartsAt(s, ComponentList, STAGE(k).IN_VAP, b.v, b.hv,
                                     [&](const char*) { return b.y[i++]; });
      s.follow();
    }
    s.follow();
  };
  // The boil-up of the reboiler fed a liquid (its flow, molar enthalpy and
  // composition): its own start on trial, with its duty.
  auto boilupOf = [&](double f, double h, const std::vector<double>& x) {
    std::size_t i = 0;
    vandor::column::StreamStartsAt(s, ComponentList, r.IN_LIQ, f, h, [&](const char*) { return x[i++]; });
    s.follow();
    return boiled();
  };
  // First fed the section's feed as its liquid, which stands for the
  // liquid the stages send down only roughly: the reboiler's vapour then
  // comes too light and too cool, and at a duty near the one that boils the
  // whole feed the stages send down less than it boils.  The reboiler fed
  // that would start past dry, its bottoms at their bound of 0, a start
  // Newton's method does not leave.  Where it would, the section goes round
  // on trial (the stages from the boil-up, the reboiler alone from the
  // liquid they send down) until the boil-up settles.
  zek::BeginStartTrial();
  Boilup b = boilupOf(feed.total, cold ? hlBubble : feed.molarEnthalpy(), feed.composition());
  for (int round = 1; b.boiled && !pastDry && round <= kBoilupRounds; ++round) {
    zek::NextStartTrial();
    rising(b);
    bool down = s.known(r.IN_LIQ.F) && s.known(r.IN_LIQ.H) && r.IN_LIQ.F.v() > 0.0;
    std::vector<double> x;
    for (const char* c : each(ComponentList)) {
      down = down && s.known(r.IN_LIQ.Z(c));
      x.push_back(r.IN_LIQ.Z(c).v());
    }
    if (!down) break;
    const double f = r.IN_LIQ.F.v(), h = r.IN_LIQ.H.v();
    zek::NextStartTrial();
    const Boilup next = boilupOf(f, h, x);
    if (!next.boiled || (round == 1 && !next.dry)) break;
    const bool settled = std::fabs(next.v - b.v) <= kBoilupSettled * std::max(1.0, b.v);
    b = next;
    if (settled) break;
  }
  zek::EndStartTrial();
  if (b.boiled || b.still) rising(b);
}

VR_DEFINE_EQUATIONS(ZQ_STRIPPER)
VR_MODEL_EXPORTS(STRIPPER)
