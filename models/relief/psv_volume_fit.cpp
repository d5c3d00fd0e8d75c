// Specific-volume fit: members, assignments, equations and exports.
#include "models/relief/psv_volume_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "boundary/starts.h"
#include "models/common/common_components.h"
#include "models/common/polymer_ties.h"
#include "procedures/utilities.h"

template class ZQ_External<ZQ_PSV_SPECVOLC>;
template class ZQ_Virtual<ZQ_PSV_SPECVOLC>;

template <class R>
void ZQ_PSV_SPECVOLC::members(R& r) {
  constantMembers(r);
  r(VALIDPHASES, "VALIDPHASES", "Valid phases");
  r(P, "P", "Inlet pressure");
  r(Z, "Z", nullptr);
  r(S_IN, "S_IN", nullptr);
  r(MW, "MW", nullptr);
  r(POUT, "POUT", "Outlet pressure");
  r(P_T0, "P_T0", "Inlet vapor pressure");
  r(VFACTOR, "VFACTOR", nullptr);
  r(LFACTOR, "LFACTOR", nullptr);
  r(L1FACTOR, "L1FACTOR", nullptr);
  r(L2FACTOR, "L2FACTOR", nullptr);
  r(SIM_ALPHA, "SIM_ALPHA", "Simpson alpha factor");
  r(SIM_BETA, "SIM_BETA", "Simpson beta factor");
  r(SIM_ALPHA_X, "SIM_ALPHA_X", nullptr);
  r(SIM_BETA_X, "SIM_BETA_X", nullptr);
  r(V_E0, "V_E0", "Specific molar volume");
  r(V_A, "V_A", "Specific mass volume");
  r(DV1_X, "DV1_X", nullptr);
  r(DV2_X, "DV2_X", nullptr);
  r(DV1, "DV1", nullptr);
  r(DV2, "DV2", nullptr);
  r(DERIV, "DERIV", nullptr);
  r(RESID, "RESID", nullptr);
  static const char* const kPointNames[3][12] = {
      {"P1", "T1", "V_E1", "LFE1", "LF1E1", "LF2E1", "VFE1", "RHOVE1", "RHOLE1", "RHOL1E1",
       "RHOL2E1", "BETAE1"},
      {"P2", "T2", "V_E2", "LFE2", "LF1E2", "LF2E2", "VFE2", "RHOVE2", "RHOLE2", "RHOL1E2",
       "RHOL2E2", "BETAE2"},
      {"P3", "T3", "V_E3", "LFE3", "LF1E3", "LF2E3", "VFE3", "RHOVE3", "RHOLE3", "RHOL1E3",
       "RHOL2E3", "BETAE3"}};
  for (int k = 1; k <= 3; ++k) {
    const Point pt = point(k);
    const char* const* name = kPointNames[k - 1];
    r(pt.P, name[0], "Pressure");
    r(pt.T, name[1], "Temperature");
    r(pt.V_E, name[2], "Specific molar volume");
    r(pt.LFE, name[3], "Liquid fraction");
    r(pt.LF1E, name[4], "Liquid fraction");
    r(pt.LF2E, name[5], "Liquid fraction");
    r(pt.VFE, name[6], "Vapor fraction");
    r(pt.RHOVE, name[7], "Vapor density");
    r(pt.RHOLE, name[8], "Liquid density");
    r(pt.RHOL1E, name[9], "Liquid density");
    r(pt.RHOL2E, name[10], "Liquid density");
    r(pt.BETAE, name[11], "Molar ratio of first liquid phase to total liquid");
  }
  r(TRUECOMPS, "TRUECOMPS", "Flash uses True Components");
  r(CHEMISTRYNAME, "CHEMISTRYNAME",
    "Name of the Global Structure of Electrolyte Chemistry Information");
  r(FP1, "FP1", "Internal true flow at point 1");
  r(FP2, "FP2", "Internal true flow at point 2");
  r(FP3, "FP3", "Internal true flow at point 3");
  r(FIN, "FIN", "Internal true flow");
  r(GENP1, "GENP1", "Electrolyte chemistry component generation rate at point 1");
  r(GENP2, "GENP2", "Electrolyte chemistry component generation rate at point 2");
  r(GENP3, "GENP3", "Electrolyte chemistry component generation rate at point 3");
  r(S_INO, "S_INO", nullptr);
  r(S_INP1, "S_INP1", nullptr);
  r(S_INP2, "S_INP2", nullptr);
  r(S_INP3, "S_INP3", nullptr);
  r(ZIN, "ZIN", nullptr);
  r(ZP1, "ZP1", nullptr);
  r(ZP2, "ZP2", nullptr);
  r(ZP3, "ZP3", nullptr);
  // Each internal index set just before its array.
  r(ZQ_ENTR_2P1_SET1, "ZQ_ENTR_2P1_SET1", nullptr);
  r(ENTR_2P1, "ENTR_2P1", nullptr);
  r(ZQ_ENTR_2EP1_SET1, "ZQ_ENTR_2EP1_SET1", nullptr);
  r(ENTR_2EP1, "ENTR_2EP1", nullptr);
  r(ZQ_ENTR_3P1_SET1, "ZQ_ENTR_3P1_SET1", nullptr);
  r(ENTR_3P1, "ENTR_3P1", nullptr);
  r(ZQ_ENTR_2P2_SET1, "ZQ_ENTR_2P2_SET1", nullptr);
  r(ENTR_2P2, "ENTR_2P2", nullptr);
  r(ZQ_ENTR_2EP2_SET1, "ZQ_ENTR_2EP2_SET1", nullptr);
  r(ENTR_2EP2, "ENTR_2EP2", nullptr);
  r(ZQ_ENTR_3P2_SET1, "ZQ_ENTR_3P2_SET1", nullptr);
  r(ENTR_3P2, "ENTR_3P2", nullptr);
  r(ZQ_ENTR_2P3_SET1, "ZQ_ENTR_2P3_SET1", nullptr);
  r(ENTR_2P3, "ENTR_2P3", nullptr);
  r(ZQ_ENTR_2EP3_SET1, "ZQ_ENTR_2EP3_SET1", nullptr);
  r(ENTR_2EP3, "ENTR_2EP3", nullptr);
  r(ZQ_ENTR_3P3_SET1, "ZQ_ENTR_3P3_SET1", nullptr);
  r(ENTR_3P3, "ENTR_3P3", nullptr);
  r(POLYMERPROP, "POLYMERPROP", nullptr);
  r(SEGMENTS, "SEGMENTS", nullptr);
  r(ZMOMC, "ZMOMC", nullptr);
  r(SFLOWC, "SFLOWC", nullptr);
  r(SMOMC, "SMOMC", nullptr);
}
template void ZQ_PSV_SPECVOLC::members<vandor::Registrar>(vandor::Registrar&);

ZQ_PSV_SPECVOLC::Point ZQ_PSV_SPECVOLC::point(int k) {
  switch (k) {
    case 1:
      return {ENTR_2P1, ENTR_2EP1, ENTR_3P1, ZQ_ENTR_2P1_SET1, ZQ_ENTR_2EP1_SET1, ZQ_ENTR_3P1_SET1,
              P1, T1, V_E1, LFE1, LF1E1, LF2E1, VFE1, RHOVE1, RHOLE1, RHOL1E1, RHOL2E1, BETAE1,
              FP1, GENP1, S_INP1, ZP1};
    case 2:
      return {ENTR_2P2, ENTR_2EP2, ENTR_3P2, ZQ_ENTR_2P2_SET1, ZQ_ENTR_2EP2_SET1, ZQ_ENTR_3P2_SET1,
              P2, T2, V_E2, LFE2, LF1E2, LF2E2, VFE2, RHOVE2, RHOLE2, RHOL1E2, RHOL2E2, BETAE2,
              FP2, GENP2, S_INP2, ZP2};
    default:
      return {ENTR_2P3, ENTR_2EP3, ENTR_3P3, ZQ_ENTR_2P3_SET1, ZQ_ENTR_2EP3_SET1, ZQ_ENTR_3P3_SET1,
              P3, T3, V_E3, LFE3, LF1E3, LF2E3, VFE3, RHOVE3, RHOLE3, RHOL1E3, RHOL2E3, BETAE3,
              FP3, GENP3, S_INP3, ZP3};
  }
}

void ZQ_PSV_SPECVOLC::dims() {
  Z.SetDim(*ComponentList);
  for (Rates* g : {&GENP1, &GENP2, &GENP3}) g->SetDim(*ComponentList);
  for (Composition* x : {&ZIN, &ZP1, &ZP2, &ZP3}) x->SetDim(*ComponentList);
  for (int k = 1; k <= 3; ++k) {
    const Point pt = point(k);
    (*pt.two).SetDim(pt.twoSet);
    (*pt.electrolyte).SetDim(pt.electrolyteSet);
    (*pt.three).SetDim(pt.threeSet);
  }
  (*SFLOWC).SetDim(SEGMENTS);
}

ZQ_PSV_SPECVOLC::Layout ZQ_PSV_SPECVOLC::CurrentLayout(bool final) const {
  return vandor::relief::FlashOptions(*this, final);
}

template <class A>
void ZQ_PSV_SPECVOLC::globalDefaults(A& a) {
  constantDefaults(a);
}
template void ZQ_PSV_SPECVOLC::globalDefaults<vandor::Assigner>(vandor::Assigner&);

// The point flash sets of both passes, from the options as they stand:
// statements 7 to 15, three per point.
template <class A>
void ZQ_PSV_SPECVOLC::internalSets(A& a) {
  const Flash f = vandor::relief::SelectedFlash(*this, false);
  for (int k = 1; k <= 3; ++k) {
    const Point pt = point(k);
    const int seq = 4 + 3 * k;
    a.presence(seq, pt.twoSet, f == Flash::TwoPhase);
    a.presence(seq + 1, pt.electrolyteSet, f == Flash::Electrolyte);
    a.presence(seq + 2, pt.threeSet, f == Flash::ThreePhase);
  }
}
template void ZQ_PSV_SPECVOLC::internalSets<vandor::Assigner>(vandor::Assigner&);

template <class A>
void ZQ_PSV_SPECVOLC::assignments(A& a) {
  using vandor::dsl::each;
  using vandor::dsl::range;
  using vandor::relief::EvenShares;
  using vandor::relief::FlashRoles;
  using vandor::relief::Reads;
  unitFactors(a, 16);
  EvenShares(a, 19, *this, Z);
  a(20, SIM_BETA.LOWER(), kLeastExponent);
  a(21, SIM_ALPHA_X.LOWER(), 1e-5);
  a(22, SIM_BETA_X.LOWER(), kLeastExponent);
  a(23, SIM_BETA_X.UPPER(), kLargestExponent);
  a(24, SIM_BETA_X, 1.0);
  a(25, DV1.LOWER(), 0);
  a(26, DV2.LOWER(), 0);
  a(27, TRUECOMPS, "No");
  int seq = 28;
  for (Rates* g : {&GENP1, &GENP2, &GENP3}) {
    for (const char* c : each(ComponentList)) a(seq, (*g)(c), 0.0);
    ++seq;
  }
  for (Composition* x : {&ZIN, &ZP1, &ZP2, &ZP3}) EvenShares(a, seq++, *this, *x);
  // 35 to 43: each point's electrolyte flash takes VALIDPHASES, the
  // chemistry and the true basis.
  using EFlash = FlashRoles<ZQ_PROPS_EFLASH>;
  const Flash f = vandor::relief::SelectedFlash(*this, false);
  const int e = f == Flash::Electrolyte ? 1 : 0;
  for (int k = 1; k <= 3; ++k) {
    FlashE& flash = point(k).electrolyte;
    const int s = 32 + 3 * k;
    for (int j : each(range(1, e))) a(s, flash(j).*EFlash::VALIDPHASES, VALIDPHASES.v());
    for (int j : each(range(1, e))) a(s + 1, flash(j).*EFlash::CHEMID, CHEMISTRYNAME.v());
    for (int j : each(range(1, e))) a(s + 2, flash(j).*EFlash::TRUEFLAG, "Yes");
  }
  a(44, POLYMERPROP, "No");
  // 45 to 56: the polymer of the two-phase or the three-phase flashes, the
  // latter under its own numbers whether or not the former were made.  The
  // electrolyte flashes have none.
  using F2 = FlashRoles<ZQ_PROPS_FLASH2_ENTR>;
  using F3 = FlashRoles<ZQ_PROPS_FLASH3_ENTR>;
  const bool polymer = Reads(POLYMERPROP, "Yes", false);
  if (polymer && Reads(VALIDPHASES, "Vapor-Liquid", false)) {
    for (int k = 1; k <= 3; ++k)
      for (int j : each(range(1, f == Flash::TwoPhase ? 1 : 0))) {
        a(43 + 2 * k, point(k).two(j).*F2::POLYMER_FLAG, "yes");
        a(44 + 2 * k, point(k).two(j).*F2::POLYMER_SET, SEGMENTS.v());
      }
  } else if (polymer && Reads(VALIDPHASES, "Vapor-Liquid-Liquid", false)) {
    for (int k = 1; k <= 3; ++k)
      for (int j : each(range(1, f == Flash::ThreePhase ? 1 : 0))) {
        a(49 + 2 * k, point(k).three(j).*F3::POLYMER_FLAG, "yes");
        a(50 + 2 * k, point(k).three(j).*F3::POLYMER_SET, SEGMENTS.v());
      }
  }
}
template void ZQ_PSV_SPECVOLC::assignments<vandor::Assigner>(vandor::Assigner&);

template <class M>
void ZQ_PSV_SPECVOLC::equationsBody(M& m) {
  using namespace vandor::dsl;
  using vandor::column::CommonComponents;
  using vandor::relief::FlashRoles;
  using R2 = FlashRoles<ZQ_PROPS_FLASH2_ENTR>;
  using RE = FlashRoles<ZQ_PROPS_EFLASH>;
  using R3 = FlashRoles<ZQ_PROPS_FLASH3_ENTR>;
  const Layout& l = vandor::relief::TakeLayout(
      m, m_layout, m_decided, [this](bool final) { return CurrentLayout(final); });
  ZQ_REALPARAMETER& eps = *EPS;
  const Point points[3] = {point(1), point(2), point(3)};

  // Blocks 1 to 84: three runs of 28, point q's run position r in block
  // r + 28 (q - 1) under the name "ZQ_Eqn" r + 30 (q - 1); the point flash
  // member first.
  vandor::column::SubModelLinks links{m, l.flash};
  const Flash two = Flash::TwoPhase, el = Flash::Electrolyte, three = Flash::ThreePhase;
  for (int q = 0; q < 3; ++q) {
    const Point& pt = points[q];
    const int block = 28 * q, name = 30 * q;
    auto tie = [&](int r, auto& array, Flash which, auto of, auto& to) {
      links.over(block + r, array, which, [&](auto& flash) { m.eq(name + r, flash.*of == to); });
    };
    auto tieEach = [&](int r, auto& array, Flash which, auto of, auto& to) {
      links.over(block + r, array, which, [&](auto& flash) {
        for (const char* c : CommonComponents(m, flash.ComponentList, ComponentList))
          m.eq(name + r, (flash.*of)(c) == to(c));
      });
    };
    tie(1, pt.two, two, R2::T, pt.T);
    tie(2, pt.two, two, R2::P, pt.P);
    tieEach(3, pt.two, two, R2::Z, Z);
    tie(4, pt.two, two, R2::VF, pt.VFE);
    tie(5, pt.two, two, R2::LF, pt.LFE);
    tie(6, pt.two, two, R2::S, S_IN);
    tie(7, pt.two, two, R2::RHOV, pt.RHOVE);
    tie(8, pt.two, two, R2::RHOL, pt.RHOLE);
    tie(9, pt.electrolyte, el, RE::T, pt.T);
    tie(10, pt.electrolyte, el, RE::P, pt.P);
    tieEach(11, pt.electrolyte, el, RE::Z, pt.ZP);
    tie(12, pt.electrolyte, el, RE::VF, pt.VFE);
    tie(13, pt.electrolyte, el, RE::LF, pt.LFE);
    tie(14, pt.electrolyte, el, RE::S, pt.S_INP);
    tie(15, pt.electrolyte, el, RE::RHOV, pt.RHOVE);
    tie(16, pt.electrolyte, el, RE::RHOL, pt.RHOLE);
    tieEach(17, pt.electrolyte, el, RE::GEN, pt.GENP);
    tie(18, pt.three, three, R3::T, pt.T);
    tie(19, pt.three, three, R3::P, pt.P);
    tieEach(20, pt.three, three, R3::Z, Z);
    tie(21, pt.three, three, R3::VF, pt.VFE);
    tie(22, pt.three, three, R3::LF1, pt.LF1E);
    tie(23, pt.three, three, R3::LF2, pt.LF2E);
    tie(24, pt.three, three, R3::S, S_IN);
    tie(25, pt.three, three, R3::RHOV, pt.RHOVE);
    tie(26, pt.three, three, R3::RHOL1, pt.RHOL1E);
    tie(27, pt.three, three, R3::RHOL2, pt.RHOL2E);
    // Run position 28: the point's two liquids as one.
    m.block(block + 28, [&] {
      if (!l.threePhase) return;
      m.eq(name + 28, pt.LFE == pt.LF1E + pt.LF2E);
      m.template call<ZQProc_PDIVIDE>(name + 29, kDivideCalls[q], 0, 20, nullptr,
                                      [&](ZQProc_PDIVIDE& p) {
                                        p.Argument(pt.LF1E);
                                        p.Argument(pt.LFE);
                                        p.Argument(pt.BETAE);
                                      });
      m.eq(name + 30, 1.0 == pt.RHOLE * (pt.BETAE / pt.RHOL1E + (1 - pt.BETAE) / pt.RHOL2E));
    });
  }

  // Block 85: the inlet vapour pressure from the inlet phase factors.
  m.block(85, [&] {
    if (l.vapourLiquid) m.eq(91, P_T0 * (1 - LFACTOR) == P * (1 - VFACTOR));
    if (l.threePhase)
      m.eq(92, P_T0 * (1 - L1FACTOR) * (1 - L2FACTOR) == P * (1 - VFACTOR));
  });
  // Blocks 86 to 88: the three pressures.  Point 3 stays at least half of
  // P1 and, near the inlet, 0.1 below it (but at 0.001 or above), so that
  // the three points stay apart and positive.
  m.block(86, [&] { m.eq(93, P1 == min(P, P_T0)); });
  m.block(87, [&] { m.eq(94, P2 == 0.5 * (P1 + P3)); });
  m.block(88, [&] {
    m.cond(
        6, POUT < 0.5 * P1, [&] { m.eq(95, P3 == 0.5 * P1); },
        [&] {
          m.cond(
              7, P1 - POUT < 0.1, [&] { m.eq(96, P3 == max(-0.1 + P1, 0.001)); },
              [&] { m.eq(97, P3 == POUT); });
        });
  });
  // Block 89: the inlet's true flow, entropy and composition carried to
  // each point with that point's generation.
  m.block(89, [&] {
    if (!l.trueComponents) return;
    for (int q = 0; q < 3; ++q) {
      const Point& pt = points[q];
      const int name = 98 + 3 * q;
      m.eq(name, FIN * S_INO == pt.FP * pt.S_INP);
      m.eq(name + 1, FIN == pt.FP * (1.0 - sum(ComponentList, [&](const char* c) -> auto& {
                                       return pt.GENP(c);
                                     })));
      for (const char* c : each(ComponentList))
        m.eq(name + 2, FIN * ZIN(c) == pt.FP * (pt.ZP(c) - pt.GENP(c)));
    }
  });
  // Blocks 90 to 93: the homogeneous volumes.
  m.block(90, [&] {
    m.eq("SpecificVolumeMass", V_A == (LFE1 / RHOLE1 + VFE1 / RHOVE1) / MW);
  });
  static const char* const kVolumeNames[3] = {"SpecificVolume1", "SpecificVolume2",
                                              "SpecificVolume3"};
  for (int q = 0; q < 3; ++q) {
    const Point& pt = points[q];
    m.block(91 + q, [&] {
      m.eq(kVolumeNames[q], pt.V_E == pt.LFE / pt.RHOLE + pt.VFE / pt.RHOVE);
    });
  }
  // Blocks 94 to 99: the fit.  The rises are kept positive and apart, so
  // DV1 / DV2 lies in (0, 1).
  m.block(94, [&] { m.eq(111, DV1 == max(V_E2 - V_E1, eps)); });
  m.block(95, [&] { m.eq(112, DV2 == max(V_E3 - V_E1, DV1 + eps)); });
  m.block(96, [&] {
    m.eq("sim_alpha_x_fit", DV1 == V_E1 * SIM_ALPHA_X * (-1.0 + pow(P1 / P2, SIM_BETA_X)));
  });
  m.block(97, [&] {
    m.eq("sim_beta_x_fit_resid", RESID + ((-1.0 + pow(P1 / P2, SIM_BETA_X)) -
                                          DV1 / DV2 * (-1.0 + pow(P1 / P3, SIM_BETA_X))));
  });
  m.block(98, [&] {
    m.eq("sim_beta_x_fit_deriv",
         DERIV + (pow(P1 / P2, SIM_BETA_X) * ln(P1 / P2) -
                  DV1 / DV2 * pow(P1 / P3, SIM_BETA_X) * ln(P1 / P3)));
  });
  // The share of its rise to P3 the curve has made at P2,
  // ((P1 / P2)^b - 1) / ((P1 / P3)^b - 1), falls as the exponent b rises,
  // from ln(P1 / P2) / ln(P1 / P3) at b = 0 (a volume linear in ln p)
  // towards 0, so the points' share DV1 / DV2 meets it at one exponent
  // alone.  Where the points' share lies above the curve's at the least
  // exponent, that exponent is below its bound (at or below 0 where the
  // volume is concave in ln p, as when the last liquid boils off along the
  // isentrope just below the inlet); where it lies below the curve's at
  // the largest, above that bound: RESID cannot reach 0 within the bounds
  // (pastBound, in the header).  A root of RESID where it falls with
  // SIM_BETA_X (SIM_BETA_X = 0 among them) leaves max(-DERIV, 0)
  // positive.
  // Where the expansion to the outlet stays above P1 (a subcooled liquid
  // into an outlet at or above its bubble pressure, POUT >= P1) the
  // points lie below the path by the form above (P3 0.1 below P1), and
  // the flux of the liquid down to the outlet reads no factor: points
  // past the curve's reach there hold the exponent at that bound, the
  // factor from point 2 as ever, a curve through points 1 and 2 but not
  // 3.  Where the expansion falls below P1 the factors give the flux, and
  // such points are refused (below).  Held only there, so that a solve
  // whose points pass by the bounds' tests on its way (a gas's, a
  // two-phase inlet's, P1 = P above the outlet) keeps the root's row.
  // The tests read the points' own rises, V_E2 - V_E1 and V_E3 - V_E1,
  // which are DV1 and DV2 wherever the volume rises along the points:
  // before the walk has flashed the points their volumes stand at one
  // default, where neither test holds, while DV1 and DV2 stand at theirs
  // (a share of 1), and the walk's order, which takes what a branch in
  // force reads alone as soon as it may, held the exponent at its least
  // from there.
  const auto rise2 = V_E2 - V_E1, rise3 = V_E3 - V_E1;
  m.block(99, [&] {
    m.cond(
        "ExponentAtItsLeast", POUT >= P1 && pastBound(rise2, rise3, kLeastExponent, true),
        [&] { m.eq("sim_beta_x_least", SIM_BETA_X == kLeastExponent); },
        [&] {
          m.cond(
              "ExponentAtItsLargest", POUT >= P1 && pastBound(rise2, rise3, kLargestExponent, false),
              [&] { m.eq("sim_beta_x_largest", SIM_BETA_X == kLargestExponent); },
              [&] { m.eq("resid_zero", abs(RESID) + max(-DERIV, 0)); });
        });
  });
  // The refusal at the exponent's bound `b` (`below`: the points' share
  // past the curve's at its least, `more`; else short of it at its
  // largest, `less`) where the expansion to the outlet falls below P1,
  // naming the three points and what to use instead.
  auto refuseAtBound = [&](double b, bool below) {
    auto share = [&](double e) { return (-1.0 + pow(P1 / P2, e)) / (-1.0 + pow(P1 / P3, e)); };
    m.refuseAnswer(
        POUT < P1 && pastBound(b, below),
        [&, b, below] {
          char bound[32];
          std::snprintf(bound, sizeof bound, "%g", b);
          std::string why = PathName();
          why += ": the specific volume along the inlet's isentrope (P = {} bar; T1 = {} C and vapour "
                 "fraction VFE1 = {} at P1 = {} bar, VFE3 = {} at P3 = {} bar) has made DV1 / DV2 = {} of its "
                 "rise to P3 by P2 = {} bar, ";
          why += below ? "more" : "less";
          why += " than the {} the fitted curve V_E1 (1 + SIM_ALPHA ((P1 / p)^SIM_BETA - 1)) makes at its ";
          why += below ? "least exponent: only a SIM_BETA below its lower bound "
                       : "largest exponent: only a SIM_BETA above its upper bound ";
          why += bound;
          why += " meets the three points, and the fit, held at that bound, has no answer";
          static const std::string advice =
              "relieve this inlet by a method that does not fit the volume by these factors, such as the "
              "relief block's FLOW_CALC \"Ideal HEM (DIERS)\", whose omega comes from two points of the same "
              "isentrope";
          why += vandor::eq::InsteadAtAnswer(advice);
          return why;
        },
        P, T1, VFE1, P1, VFE3, P3, DV1 / DV2, P2, share(b));
  };
  refuseAtBound(kLeastExponent, true);
  // Likewise where the points' share lies below the curve's at the largest
  // exponent: RESID stays positive up to that bound, and its root, where
  // it falls through 0, lies above it.  A volume that rises ever more
  // steeply as the pressure falls (a trace of toluene flashing off a
  // water-rich liquid just below its bubble pressure under two liquids,
  // the water boiling only further down: 60 to 100 C at 3 bar, points
  // 0.05 and 0.1 bar apart) is not met by any curve of an exponent up to
  // the bound; into 1 bar up to 95 C the liquid reaches the outlet
  // unflashed, and the answer stands.
  refuseAtBound(kLargestExponent, false);
  // Blocks 100 and 101: the factors handed out.
  m.block(100, [&] {
    m.template call<ZQProc_PCOPY1>("sim_alpha_eqn", kAlphaCall, 1, 0, nullptr,
                                   [&](ZQProc_PCOPY1& p) {
                                     p.Argument(SIM_ALPHA_X);
                                     p.Argument(SIM_ALPHA);
                                   });
  });
  m.block(101, [&] {
    m.template call<ZQProc_PCOPY1>("sim_beta_eqn", kBetaCall, 1, 0, nullptr,
                                   [&](ZQProc_PCOPY1& p) {
                                     p.Argument(SIM_BETA_X);
                                     p.Argument(SIM_BETA);
                                   });
  });
  // Block 102: the polymer attributes of the point flashes.
  m.block(102, [&] {
    if (!l.polymer) return;
    for (int q = 0; q < 3; ++q) {
      if (l.flash == Flash::TwoPhase)
        vandor::relief::PolymerTies<R2>(m, 119 + 3 * q, points[q].two(1), *this);
      if (l.flash == Flash::ThreePhase)
        vandor::relief::PolymerTies<R3>(m, 128 + 3 * q, points[q].three(1), *this);
    }
  });
}

VR_DEFINE_EQUATIONS(ZQ_PSV_SPECVOLC)

void ZQ_PSV_SPECVOLC::starts(vandor::Starter& s) {
  // The equations' order gives the pressures, each point's flash and
  // volume (with true components the flash's generation first, then the
  // point's true flow, composition and entropy, then the flash again) and
  // the rises the fit reads.
  s.follow();
  // The fit's residual vanishes at its root; the exponent is that root,
  // the factor follows from it.  The residual is 0 at an exponent of 0 as
  // well and rises from there to a crest before it falls through the root
  // sought; a curve as steep as a bubbling liquid's with a light component
  // (a crest above the exponent's start 1) sends a search from the start
  // down to 0.  Beyond the root the residual falls without end, so the
  // search comes from above it: from the top of the exponent's range, or
  // lower where the points tell that no root lies between.  The curve's
  // share of its rise to P3 made by P2, ((P1 / P2)^b - 1) / ((P1 / P3)^b -
  // 1), lies below (P3 / P2)^b at every exponent b, so above the exponent
  // where that power falls to the points' share DV1 / DV2 the residual is
  // negative.  From the top a residual that falls as steeply as (P1 /
  // P3)^b (points far apart in pressure: a water-rich liquid at 25 C
  // with P3 at 0.001 bar, 70 times below P1) took the secant some 0.16
  // of an exponent a trial, and the trials ran out short of the root.
  s.guess("resid_zero", RESID);  // a guess: the shot's statement reads RESID, 0 at the root
  double from = kLargestExponent;
  if (s.known(P1) && s.known(P2) && s.known(P3) && s.known(DV1) && s.known(DV2)) {
    const double share = DV1.v() / DV2.v(), apart = P3.v() / P2.v();
    const double above = std::log(share) / std::log(apart);
    if (share > 0.0 && share < 1.0 && apart > 0.0 && apart < 1.0 && std::isfinite(above))
      from = std::clamp(above, kLeastExponent, kLargestExponent);
  }
  s.shoot("sim_beta_x_fit_resid", SIM_BETA_X, from, [] {});  // a shot: the root sought
  // The slope, the factor and the copies handed out follow from it.
  // Points whose volumes no exponent within its bounds meets (the
  // refusals beside "resid_zero") leave the solve no answer: said after a
  // failed solve's message, with what to give instead (nothing where the
  // points have their exponent, taking back an earlier round's note).
  // Where the points rest on the inlet's given state and the outlet's
  // pressure alone, and the rows that give them (the inlet's flash, the
  // point flashes, the pressures and the volumes) are met at the start,
  // no solve moves them and the solve is refused before its first step;
  // the exponent's row, which no value within its bounds meets, is left
  // untried.
  s.refuseWhereSettled();
}
VR_MODEL_EXPORTS(PSV_SPECVOLC)
VR_SHARED_MODEL_HOME(ZQ_PSV_SPECVOLC)
