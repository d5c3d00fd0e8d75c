// The reflux drum: registration, defaults, the liquid sub-model's
// selection, the equations (refluxdrum_equations.h) and its exports.
#include "models/petroleum/refluxdrum.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "models/common/outflow_bounds.h"
#include "platform/zek/zek_guesses.h"
#include "platform/zek/zek_messages.h"

#include "models/common/entering_starts.h"

#include "models/petroleum/refluxdrum_equations.h"

template <class R>
void ZQ_REFLUXDRUM::members(R& r) {
  r(DEL_VL, "DEL_VL", nullptr);
  r(DEL_VU, "DEL_VU", nullptr);
  r(DELTA_T, "DELTA_T", nullptr);
  r(EPS, "EPS", nullptr);
  r(F_MAX, "F_MAX", "Flow rate upper limit (kmol/hr)");
  r(F_MIN, "F_MIN", nullptr);
  r(GLOBALTIMESCALER, "GLOBALTIMESCALER", "Seconds per model time unit");
  r(LARGE, "LARGE", nullptr);
  r(ONE, "ONE", nullptr);
  r(P_MAX, "P_MAX", "Pressure upper limit (bar)");
  r(P_MIN, "P_MIN", "Pressure lower limit (bar)");
  r(PI, "PI", nullptr);
  r(T_MAX, "T_MAX", "Temperature upper limit (C)");
  r(T_MIN, "T_MIN", "Temperature lower limit (C)");
  r(TAMB, "TAMB", "Ambient Temperature");
  r(UCF1, "UCF1", nullptr);
  r(UCF12, "UCF12", nullptr);
  r(UCF13, "UCF13", nullptr);
  r(UCF18, "UCF18", nullptr);
  r(UCF2, "UCF2", nullptr);
  r(UCF6, "UCF6", nullptr);
  r(UCF8, "UCF8", nullptr);
  r(UEC1, "UEC1", nullptr);
  r(UEC4, "UEC4", nullptr);
  r(UEC6, "UEC6", nullptr);
  r(UEC7, "UEC7", nullptr);
  r(V_HEEL, "V_HEEL", nullptr);
  r(ZERO, "ZERO", nullptr);
  r(TIMESCALER, "TIMESCALER", nullptr);
  r(DEL_VL1, "DEL_VL1", "Lower liquid 1 volume limit (fraction of range)");
  r(DEL_VL2, "DEL_VL2", "Lower liquid 2 volume limit (fraction of range)");
  r(ORIENTATION, "ORIENTATION", "Vessel Type");
  r(H_TYPE, "H_TYPE", "Head type");
  r(LIQUIDHEAD, "LIQUIDHEAD", "Liquid outlet pressure includes hydrostatic head");
  r(ONEDUM, "ONEDUM", nullptr);
  r(ENVHTTRANS, "ENVHTTRANS", "Model heat transfer with environment");
  r(VALIDPHASES, "VALIDPHASES", "Valid phases");
  r(EQHEATCAP, "EQHEATCAP", "Model equipment heat capacity");
  r(TOTALREFLUX, "TOTALREFLUX", "Total reflux");
  r(REFLUX_OVER, "REFLUX_OVER", "Reflux overflow rate");
  r(LD_OVER, "LD_OVER", "Liquid distillate overflow rate");
  r(WD_OVER, "WD_OVER", "Water draw overflow rate");
  r(Q, "Q", "Actual duty ");
  r(E, "E", "Internal energy");
  r(T, "T", "Temperature");
  r(P, "P", "Pressure");
  r(PHEAD, "PHEAD", "Liquid head pressure");
  r(VESHEAD, "VESHEAD", "Outlet stream elevation change");
  r(ML, "ML", "Liquid molar holdup");
  r(ML1, "ML1", "Liquid 1 molar holdup");
  r(ML2, "ML2", "Liquid 2 molar holdup");
  r(RHOL, "RHOL", "Liquid molar density");
  r(RHOL1, "RHOL1", "Liquid 1 molar density");
  r(RHOL2, "RHOL2", "Liquid 2 molar density");
  r(RHOML, "RHOML", "Liquid mass density");
  r(MWL, "MWL", "Liquid molecular weight");
  r(MWL1, "MWL1", "Liquid 1 molecular weight");
  r(MWL2, "MWL2", "Liquid 2 molecular weight");
  r(V, "V", "Total volume");
  r(VL, "VL", "Liquid volume");
  r(VL1, "VL1", "Liquid 1 volume");
  r(VL2, "VL2", "Liquid 2 volume");
  r(QR, "QR", "Specified duty");
  r(QRT, "QRT", "Q after limiting T");
  r(HEATCP, "HEATCP", "Medium specific heat capacity");
  r(FL_MED, "FL_MED", "Medium flow rate");
  r(LEVELL1, "LEVELL1", "Liquid 1 level");
  r(LEVELL2, "LEVELL2", "Liquid 2 level");
  r(STAGEAREA, "STAGEAREA", "Active area");
  r(LEVEL, "LEVEL", "Liquid level");
  r(DIAM, "DIAM", "Diameter of vessel");
  r(HT, "HT", "Height of vessel");
  r(P_DIFFV, "P_DIFFV", "Pressure drop due to vapor");
  r(P_DIFFVP, "P_DIFFVP", "Positive P_diffv");
  r(MC, "MC", "Component molar holdups");
  r(X, "X", "Liquid mole fraction");
  r(X1, "X1", "Liquid 1 mole fraction");
  r(X2, "X2", "Liquid 2 mole fraction");
  r(HL, "HL", "Liquid molar enthalpy");
  r(HL1, "HL1", "Liquid 1 molar enthalpy");
  r(HL2, "HL2", "Liquid 2 molar enthalpy");
  r(LF1, "LF1", "Liquid 1 fraction");
  r(LF2, "LF2", "Liquid 2 fraction");
  r(EQUIPMASS, "EQUIPMASS", "Mass of stage");
  r(EQUIPCP, "EQUIPCP", "Specific heat capacity of stage");
  r(QENV, "QENV", "Rate of heat transfer to environment");
  r(UENV, "UENV", "Heat trans. coeff. for heat transfer to environment");
  r(AENV, "AENV", "Area for heat transfer to environment");
  r.port(IN_LIQ, "IN_LIQ", nullptr, ZQ_DirInput);
  r.port(OUT_REFLUX, "OUT_REFLUX", nullptr, ZQ_DirOutput);
  r.port(OUT_LD, "OUT_LD", nullptr, ZQ_DirOutput);
  r.port(OUT_WD, "OUT_WD", nullptr, ZQ_DirOutput);
  r.port(IN_HS, "IN_HS", nullptr, ZQ_DirInput);
  r.port(OUT_HS, "OUT_HS", nullptr, ZQ_DirOutput);
  r(ZQ_PLIQ_SET1, "ZQ_PLIQ_SET1", nullptr);
  r(PLIQ, "PLIQ", nullptr);
  r(ZQ_PLW_SET1, "ZQ_PLW_SET1", nullptr);
  r(PLW, "PLW", nullptr);
}
template void ZQ_REFLUXDRUM::members<vandor::Registrar>(vandor::Registrar&);

void ZQ_REFLUXDRUM::dims() {
  (*MC).SetDim(*ComponentList);
  (*X).SetDim(*ComponentList);
  (*X1).SetDim(*ComponentList);
  (*X2).SetDim(*ComponentList);
  (*PLIQ).SetDim(ZQ_PLIQ_SET1);
  (*PLW).SetDim(ZQ_PLW_SET1);
}

template <class A>
void ZQ_REFLUXDRUM::globalDefaults(A& a) {
  a(1, *DEL_VL, -0.005);
  a(2, *DEL_VU, -0.005);
  a(3, *DELTA_T, 5.0);
  a(4, *EPS, 1e-5);
  a(5, *F_MAX, 1000000.0);
  a(6, *F_MIN, 0.0);
  a(7, *GLOBALTIMESCALER, 3600.0);
  a(8, *LARGE, 1e30);
  a(9, *ONE, 1.0);
  a(10, *P_MAX, 500.0);
  a(11, *P_MIN, 1e-5);
  a(12, *PI, 3.141593);
  a(13, *T_MAX, 1995.0);
  a(14, *T_MIN, -214.0);
  a(15, *TAMB, 10.0);
  a(16, (*TAMB).SPEC(), ZQ_Fixed);
  a(17, *UCF1, 3600.0);
  a(18, *UCF12, 273.15);
  a(19, *UCF13, 0.0001);
  a(20, *UCF18, 1000000.0);
  a(21, *UCF2, 1000.0);
  a(22, *UCF6, 0.0036);
  a(23, *UCF8, 1e-5);
  a(24, *UEC1, 9.80665);
  a(25, *UEC4, 8.31433);
  a(26, *UEC6, 1.2747e-8);
  a(27, *UEC7, 0.2104);
  a(28, *V_HEEL, -0.001);
  a(29, *ZERO, 0.0);
}

template <class A>
void ZQ_REFLUXDRUM::internalSets(A& a) {
  using vandor::dsl::is;
  a.presence(30, ZQ_PLIQ_SET1, is(VALIDPHASES, "Vapor-Liquid"));
  a.presence(31, ZQ_PLW_SET1, is(VALIDPHASES, "Vapor-Liquid-FreeWater"));
}

template <class A>
void ZQ_REFLUXDRUM::assignments(A& a) {
  // The vessel's size is only ever above 0, and the condensate only
  // enters: held at 0 or above where the user gives it (the port not
  // connected), given on a stub refused below 0 all the same.  The active
  // area no equation of the drum reads is a tray's, only ever above 0 as
  // on every stage that reads it: refused at 0 here too, so that a drum's
  // list copied to a stage never carries it.
  DIAM.RequireAboveLower(), HT.RequireAboveLower(), V.RequireAboveLower(), STAGEAREA.RequireAboveLower();
  IN_LIQ.F.RequireNotNegative(!IN_LIQ.LINKED.v());
  IN_LIQ.F.RequireGivenNotNegative(true);
  using vandor::dsl::each;
  a(32, TIMESCALER, static_cast<double>((*GLOBALTIMESCALER).v()));
  a(33, DEL_VL1, static_cast<double>((*DEL_VL).v()));
  a(34, DEL_VL2, static_cast<double>((*DEL_VL).v()));
  a(35, ORIENTATION, "Vertical");
  a(36, H_TYPE, "Flat");
  a(37, LIQUIDHEAD.VALUE(), "No");
  a(38, ONEDUM, 1);
  a(39, ENVHTTRANS, "No");
  a(40, VALIDPHASES, "Vapor-Liquid");
  a(41, EQHEATCAP, "No");
  a(42, TOTALREFLUX, "Yes");
  a(43, REFLUX_OVER, 0.0);
  a(44, LD_OVER, 0.0);
  a(45, WD_OVER, 0.0);
  a(46, E.SPEC(), ZQ_Initial);
  a(47, PHEAD, 0.0);
  a(48, PHEAD.LOWER(), 0);
  a(49, VESHEAD.SPEC(), ZQ_Fixed);
  a(50, VESHEAD.VALUE(), 0);
  a(51, V.SPEC(), ZQ_Fixed);
  a(52, QR, 0.0);
  a(53, QR.SPEC(), ZQ_Fixed);
  a(54, HEATCP.SPEC(), ZQ_Fixed);
  a(55, FL_MED.SPEC(), ZQ_Fixed);
  a(56, STAGEAREA.SPEC(), ZQ_Fixed);
  a(57, DIAM.SPEC(), ZQ_Fixed);
  a(58, HT.SPEC(), ZQ_Fixed);
  // Even start fractions, the count taken afresh for every element.
  auto even = [&] { return 1.0 / vandor::SizeOfSet((*ComponentList).Components.v()); };
  for (const char* c : each(ComponentList)) a(59, MC(c).SPEC(), ZQ_Initial);
  for (const char* c : each(ComponentList)) a(60, X(c), even());
  for (const char* c : each(ComponentList)) a(61, X1(c), even());
  for (const char* c : each(ComponentList)) a(62, X2(c), even());
  a(63, EQUIPMASS.SPEC(), ZQ_Fixed);
  a(64, EQUIPMASS, 0.0);
  a(65, EQUIPCP.SPEC(), ZQ_Fixed);
  a(66, EQUIPCP, 0.5);
  a(67, QENV, 0.0);
  a(68, UENV.SPEC(), ZQ_Fixed);
  a(69, UENV, 0.0005);
  // Heat from upstream with nowhere to pass it on: the specified duty is
  // free (it is in no equation).
  if (IN_HS.ConnectionNames().v().SetSize() > 0 && vandor::logical_not(OUT_HS.LINKED.v()))
    a(70, QR.SPEC(), ZQ_Free);
  // The reflux, the distillate and the water only leave the drum.
  vandor::NotNegative(true, OUT_REFLUX.F, OUT_LD.F, OUT_WD.F);
}
template void ZQ_REFLUXDRUM::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_REFLUXDRUM::internalSets<vandor::Assigner>(vandor::Assigner&);
template void ZQ_REFLUXDRUM::assignments<vandor::Assigner>(vandor::Assigner&);

VR_DEFINE_EQUATIONS(ZQ_REFLUXDRUM)

namespace {

// The level in [lo, hi] where `balance` (below 0 at lo, above it at hi,
// rising between) changes sign, by halving until the bracket holds no
// double between its ends: the end whose balance is the smaller.  False
// where the ends do not bracket a change or a trial gives no value.
template <class Balance>
bool HalvedToTheBalance(double lo, double hi, Balance balance, double& level) {
  double rLo = balance(lo), rHi = balance(hi);
  if (!(rLo < 0.0 && rHi > 0.0)) return false;
  for (;;) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    const double r = balance(mid);
    if (!std::isfinite(r)) return false;
    if (r == 0.0) {
      level = mid;
      return true;
    }
    (r < 0.0 ? lo : hi) = mid;
    (r < 0.0 ? rLo : rHi) = r;
  }
  level = -rLo < rHi ? lo : hi;
  return true;
}

// `level` set where the balance of the component `most` changes sign in
// [lo, hi] (HalvedToTheBalance), each trial running `steps` from the
// level.  False where it does not change sign there.
template <class Steps>
bool LevelOnTheBalance(vandor::Starter& s, ZQ_VarParam& level, const ZQ_VarParam& most, double lo, double hi,
                       Steps&& steps) {
  auto balance = [&](double at) {
    const std::vector<double> r = s.along(level, most, {at}, steps);
    return r.size() == 1 ? r[0] : NAN;
  };
  double found = 0.0;
  if (!HalvedToTheBalance(lo, hi, balance, found)) return false;
  s.set(level, found);
  return true;
}

// A steady drum of one liquid whose level is free and whose given draws
// carry off less than what enters fills to its overflow and stands in the
// overflow's band, a hair past V, where the overflow (REFLUX_OVER, and
// LD_OVER beside it) takes the rest.  Below the band and above it the
// overflow is flat, 0 and F_MAX: from a level there (the type's 1 m)
// Newton finds the holdup's slope 0 and ends in the empty drum whose
// fractions the balances alone tie.  The level comes from the component
// balance of what enters most, each trial its volume by the level
// routine and the overflows by theirs: that balance rises with the level
// (the volume rises, and the overflow with it), below 0 at the level's
// lower bound and above it at the upper one, so halving the bounds on its
// sign finds the level to the last digit.  A secant from inside the band
// can overshoot onto a plateau, where nothing slopes back (a horizontal
// drum, whose volume grows slowly past its top).  The holdups then follow
// from the volume.  A run's initial holdups, a level or volume the user gives
// or starts, or draws that are not all given leave the level to the
// walk's order, but for a LEVEL the user only started (zek::UserStartOnly): the
// volume is then found on the same balance in its place, each trial the
// overflows by their routines, and Newton's first step takes the level
// to it through the level routine, the one equation that ties them (from
// the guess kept as the start, a user's 0.5 m, 1 m, 1.9 m or 3 m in a
// 2 m drum, Newton ended in the empty drum the refusal names).  A VL or
// ML the user only started is such a guess too (from half V Newton ended
// in the same empty drum): set aside (zek::GuessesAside), the volume
// found replaces it and the walk's order gives the holdup from it.
//
// Draws given above a given feed drain the drum: no steady state.  Newton
// ends in the empty drum the refusal names, or, at a small feed, where
// the balances' residuals weigh little beside the holdup's, stalls short
// of it: the note says why such a solve failed.
void StartAtOverflow(ZQ_REFLUXDRUM& d, vandor::Starter& s, const vandor::Entering& in) {
  using vandor::GivenValue;
  using vandor::dsl::each;
  using vandor::dsl::is;
  s.noAnswer("");
  const bool guessed = zek::UserStartOnly(d.LEVEL);
  auto kept = [&](const ZQ_VarParam& v) { return s.known(v) && !zek::UserStartOnly(v); };
  if (kept(d.LEVEL) || kept(d.VL) || kept(d.ML)) return;
  for (const char* c : each(d.ComponentList))
    if (s.known(d.MC(c))) return;
  const bool distillate = is(d.TOTALREFLUX, "No");
  if (!GivenValue(d.OUT_REFLUX.F) || (distillate && !GivenValue(d.OUT_LD.F))) return;
  const double drawn = d.OUT_REFLUX.F.v() + (distillate ? static_cast<double>(d.OUT_LD.F.v()) : 0.0);
  if (GivenValue(d.IN_LIQ.F) && d.IN_LIQ.F.v() < drawn) {
    s.noAnswer(d.PathName() + ": the draws given, OUT_REFLUX.F = " + zek::ShownNumber(d.OUT_REFLUX.F.v()) +
               " kmol/h" + (distillate ? " and OUT_LD.F = " + zek::ShownNumber(d.OUT_LD.F.v()) + " kmol/h" : "") +
               ", take more than the feed IN_LIQ.F = " + zek::ShownNumber(d.IN_LIQ.F.v()) +
               " kmol/h brings, so the drum runs dry and has no steady state: give draws that carry off at most "
               "what enters, or give LEVEL and leave the reflux flow free");
    return;
  }
  if (!in.any() || !in.complete || !(in.total > drawn)) return;
  // The balance of the component the drum holds most of.
  ZQ_VarParam* most = nullptr;
  double largest = 0.0;
  for (const char* c : each(d.ComponentList)) {
    if (!s.known(d.X(c))) return;
    if (d.X(c).v() > largest) {
      largest = d.X(c).v();
      most = &d.X(c);
    }
  }
  if (most == nullptr) return;
  // Each trial and the level found: its volume and the overflows from
  // their routines (the walk's order would give the reflux's overflow
  // from the balance once the trials are done, not the routine's).
  auto overflows = [&] {
    s.call(d.REFLUX_OVER);
    if (distillate) s.call(d.LD_OVER);
  };
  // A user's start of the volume or the holdup is a guess the volume found
  // replaces, the holdup following from it while the guesses stand aside.
  zek::GuessesAside guesses;
  guesses.add(d.VL);
  guesses.add(d.ML);
  auto steps = [&] {
    s.call(d.VL);
    overflows();
  };
  const bool found = guessed ? LevelOnTheBalance(s, d.VL, *most, d.VL.m_lower, d.VL.m_upper, overflows)
                             : LevelOnTheBalance(s, d.LEVEL, *most, d.LEVEL.m_lower, d.LEVEL.m_upper, steps);
  if (!found) return;
  guessed ? overflows() : steps();
  if (guesses.any()) s.follow();
}

// With free water the reflux (and the distillate) draws liquid 1 and the
// water draw liquid 2; what enters splits by the package (the liquids'
// model started at the feed), and at steady state each liquid leaves as
// it enters.  Draws given below each liquid's share fill the drum to its
// overflow, which each outlet takes in its liquid's share of the volume
// (the reflux and the distillate alike from liquid 1): liquid 1's rest o1
// is n1 s1 O and liquid 2's o2 is s2 O, n1 the outlets drawing liquid 1,
// so the volume's share s1 = o1 / (o1 + n1 o2).  The layers' levels stand
// in that share (each measured from the bottom: the volumes' share in a
// flat vertical vessel, near it in another shape, which Newton settles,
// the total volume staying in the band), and the water layer's level is
// found on the balance of the component liquid 2 holds most of, each
// trial the walk's order from both layers' levels (their volumes and the
// overflows by their routines), by halving its bounds on the balance's
// sign as for one liquid (the band is as narrow, the overflow as flat on
// either side of it).  A run's initial
// holdups, a level, volume or holdup the user gives or an earlier solve
// left, or draws that are not all given leave the levels to the walk's
// order.  The total LEVEL only started by the user is a guess the layers'
// levels replace through LEVEL = LEVELL1 + LEVELL2 at Newton's first
// step; a layer's level, volume or holdup (or the total volume or
// holdup) only started by the user is a guess set aside
// (zek::GuessesAside) for the trials to give as the rest.  Kept, the
// walk took the whole holdup from that one part through the feed's split
// LF1, LF2 (the other layer in the feed's molar ratio, not the rests'),
// left LEVEL and the other layer's level at the type's 1 m, and put the
// volume off the overflow's band, where Newton met a singular Jacobian
// on the flat overflow, even from the layer's own answer.  Draws
// above a liquid's share run that layer dry: no steady state, said by
// name after the failed solve.
void StartFreeWaterAtOverflow(ZQ_REFLUXDRUM& d, vandor::Starter& s, const vandor::Entering& in) {
  using vandor::GivenValue;
  using vandor::dsl::each;
  using vandor::dsl::is;
  s.noAnswer("");
  if (s.known(d.LEVEL) && !zek::UserStartOnly(d.LEVEL)) return;
  const std::initializer_list<ZQ_VarParam*> layers = {&d.LEVELL1, &d.LEVELL2, &d.VL, &d.VL1,
                                                      &d.VL2,     &d.ML,      &d.ML1, &d.ML2};
  for (const ZQ_VarParam* v : layers)
    if (s.known(*v) && !zek::UserStartOnly(*v)) return;
  for (const char* c : each(d.ComponentList))
    if (s.known(d.MC(c))) return;
  const bool distillate = is(d.TOTALREFLUX, "No");
  if (!GivenValue(d.OUT_REFLUX.F) || !GivenValue(d.OUT_WD.F) || (distillate && !GivenValue(d.OUT_LD.F))) return;
  auto& liquids = d.PLW(1);
  if (!in.any() || !in.complete || !s.known(liquids.LF1) || !s.known(liquids.LF2)) return;
  const double drawn1 = d.OUT_REFLUX.F.v() + (distillate ? static_cast<double>(d.OUT_LD.F.v()) : 0.0);
  const double drawn2 = d.OUT_WD.F.v();
  const double share1 = liquids.LF1.v() / (liquids.LF1.v() + liquids.LF2.v());
  const double enters1 = in.total * share1, enters2 = in.total * (1.0 - share1);
  auto dry = [&](const char* liquid, const std::string& draws, double enters) {
    s.noAnswer(d.PathName() + ": the draws given of " + liquid + ", " + draws + ", take more than the " +
               zek::ShownNumber(enters) + " kmol/h of it the feed IN_LIQ.F = " + zek::ShownNumber(in.total) +
               " kmol/h brings (the package's split), so its layer runs dry and the drum has no steady state: give "
               "draws that carry off at most what enters of each liquid, or give LEVEL and LEVELL2 and leave the "
               "draws free");
  };
  if (GivenValue(d.IN_LIQ.F) && drawn1 > enters1) {
    dry("liquid 1",
        "OUT_REFLUX.F = " + zek::ShownNumber(d.OUT_REFLUX.F.v()) + " kmol/h" +
            (distillate ? " and OUT_LD.F = " + zek::ShownNumber(d.OUT_LD.F.v()) + " kmol/h" : ""),
        enters1);
    return;
  }
  if (GivenValue(d.IN_LIQ.F) && drawn2 > enters2) {
    dry("the free water (liquid 2)", "OUT_WD.F = " + zek::ShownNumber(drawn2) + " kmol/h", enters2);
    return;
  }
  const double rest1 = enters1 - drawn1, rest2 = enters2 - drawn2;
  if (!(rest1 > 0.0 && rest2 > 0.0)) return;
  const double volumeShare1 = rest1 / (rest1 + (distillate ? 2.0 : 1.0) * rest2);
  const double ratio = volumeShare1 / (1.0 - volumeShare1);  // LEVELL1 over LEVELL2
  // The balance of the component liquid 2 holds most of.
  ZQ_VarParam* most = nullptr;
  double largest = 0.0;
  for (const char* c : each(d.ComponentList)) {
    if (!s.known(d.X1(c)) || !s.known(d.X2(c))) return;
    if (d.X2(c).v() > largest) {
      largest = d.X2(c).v();
      most = &d.X2(c);
    }
  }
  if (most == nullptr) return;
  // A user's start of a layer's level, volume or holdup is a guess the
  // levels found replace, the rest following from them in the trials.
  zek::GuessesAside guesses;
  for (ZQ_VarParam* v : layers) guesses.add(*v);
  auto steps = [&] {
    s.set(d.LEVELL1, ratio * d.LEVELL2.v());
    s.follow();
  };
  // Both layers within the levels' bounds.
  const double lo = std::max(d.LEVELL2.m_lower, d.LEVELL1.m_lower / ratio);
  const double hi = std::min(d.LEVELL2.m_upper, d.LEVELL1.m_upper / ratio);
  if (lo < hi && LevelOnTheBalance(s, d.LEVELL2, *most, lo, hi, steps)) steps();
}

// A drum of one component fed nothing (IN_LIQ.F given at 0), losing heat
// to its surroundings and heated through no IN_HS: at steady state nothing
// leaves it and no heat is lost, so it stands at the surroundings' TAMB.
// With no mix to start the liquid's model at, T kept the type's 25 C and
// the draws their 10 kmol/h: water, n-hexane, methanol and ammonia at 1 to
// 10 bar ran T past 200 C on Newton's way, where their liquids' properties
// give no step back.  So the drum starts as it stands: T at TAMB, the
// draws that are free at 0.  Nothing where T is known, anything enters,
// or the drum holds more than one component.
void StartUnfedAtAmbient(ZQ_REFLUXDRUM& d, vandor::Starter& s, const vandor::Entering& in) {
  using vandor::dsl::each;
  using vandor::dsl::is;
  if (in.any() || !in.complete || s.known(d.T) || !is(d.ENVHTTRANS, "Yes")) return;
  if (vandor::SizeOfSet(d.IN_HS.ConnectionNames().v()) > 0) return;
  if (vandor::SizeOfSet((*d.ComponentList).Components.v()) != 1) return;
  s.set(d.T, (*d.TAMB).v());
  vandor::SetWhereUnknown(s, d.OUT_REFLUX.F, 0.0);
  if (is(d.TOTALREFLUX, "No")) vandor::SetWhereUnknown(s, d.OUT_LD.F, 0.0);
}

}  // namespace

// The drum's state is its liquid model's, which no statement gives before
// the solve: from the types' 25 C the solve settles slowly for water,
// ammonia and methanol with water, and a liquid of propane and butane at
// 20 bar fails its evaluation at every step.  At steady state
// the drum holds what enters, at its enthalpy: the liquid's model starts
// there (entering_starts.h), and with total reflux the reflux (and with
// free water the water draw) leaves in its share of it.  A free level
// whose draws are given below the feed starts at the overflow that takes
// the rest: with one liquid StartAtOverflow, with free water, each liquid's
// draws below its share, StartFreeWaterAtOverflow.  One component fed
// nothing and losing heat starts at the surroundings' temperature
// (StartUnfedAtAmbient).
void ZQ_REFLUXDRUM::starts(vandor::Starter& s) {
  s.give(P);
  vandor::Entering in;
  in.stream(s, ComponentList, IN_LIQ.F, IN_LIQ.Z, IN_LIQ.H);
  const bool total = !vandor::dsl::is(TOTALREFLUX, "No");
  if (vandor::dsl::is(VALIDPHASES, "Vapor-Liquid-FreeWater")) {
    if (vandor::StartAtWhatEnters(s, PLW(1), T, P, in)) {
      auto& liquids = PLW(1);
      if (total && s.known(liquids.LF1)) in.leaves(s, liquids.LF1.v(), OUT_REFLUX.F);
      if (s.known(liquids.LF2)) in.leaves(s, liquids.LF2.v(), OUT_WD.F);
    }
    StartFreeWaterAtOverflow(*this, s, in);
  } else {
    if (vandor::StartAtWhatEnters(s, PLIQ(1), T, P, in) && total) in.leaves(s, 1.0, OUT_REFLUX.F);
    StartUnfedAtAmbient(*this, s, in);
    StartAtOverflow(*this, s, in);
  }
  s.follow();
}

VR_MODEL_EXPORTS(REFLUXDRUM)
