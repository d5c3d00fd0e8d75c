// The petroleum-column stage: its dimensions and exports.
#include "models/petroleum/stagezor/stagezor.h"

#include <cmath>
#include <type_traits>

#include "models/common/dry_at_level.h"
#include "models/common/entering_starts.h"
#include "models/common/saturated_start.h"
#include "models/petroleum/petroleum_starts.h"

// Every array's index sets, one SetDim each, in declaration order; the
// component list's set and the multiports' connection sets are fetched
// afresh for each array.
void ZQ_STAGEZOR::dims() {
  auto comps = [this]() -> ZQ_STRINGSET& { return *ComponentList; };
  (*FL_OVER).SetDim(*LIQDRAW.ConnectionNames());
  (*FV_OVER).SetDim(*VAPDRAW.ConnectionNames());
  (*MC).SetDim(comps());
  (*HT_WEIRM).SetDim(*HYPASS);
  (*A_ACTFRACM).SetDim(*HYPASS);
  (*L_WEIRM).SetDim(*HYPASS);
  (*DCE_AREAM).SetDim(*HYPASS);
  (*LEVELPM).SetDim(*HYPASS);
  (*LEVELPM0).SetDim(*HYPASS);
  (*QL_OUTM).SetDim(*HYPASS);
  (*VLP).SetDim(*HYPASS);
  (*HT_BACKUPM).SetDim(*HYPASS);
  (*HT_BACKUP_FRACM).SetDim(*HYPASS);
  (*HT_DOWNCOMERM).SetDim(*HYPASS);
  (*FLOOD_FACM).SetDim(*HYPASS);
  (*Y).SetDim(comps());
  (*Y_EQ).SetDim(comps());
  (*X).SetDim(comps());
  (*X_EQ).SetDim(comps());
  (*X1).SetDim(comps());
  (*X1_EQ).SetDim(comps());
  (*X2).SetDim(comps());
  (*X2_EQ).SetDim(comps());
  (*MWS).SetDim(comps());
  (*INTV).SetDim(ZQ_INTV_SET1);
  (*REALV).SetDim(ZQ_REALV_SET1);
  (*INTBV).SetDim(ZQ_INTBV_SET1);
  (*REALBV).SetDim(ZQ_REALBV_SET1);
  (*FL_AB).SetDim(*ABOVES);
  (*X_AB).SetDim(comps(), *ABOVES);
  (*X1_AB).SetDim(comps(), *ABOVES);
  (*X2_AB).SetDim(comps(), *ABOVES);
  (*HL_AB).SetDim(*ABOVES);
  (*HL1_AB).SetDim(*ABOVES);
  (*HL2_AB).SetDim(*ABOVES);
  (*FV_AB).SetDim(*ABOVES);
  (*Y_AB).SetDim(comps(), *ABOVES);
  (*HV_AB).SetDim(*ABOVES);
  (*VFAB).SetDim(*ABOVES);
  (*LFAB).SetDim(*ABOVES);
  (*LF1AB).SetDim(*ABOVES);
  (*LF2AB).SetDim(*ABOVES);
  (*BETAAB).SetDim(*ABOVES);
  (*H_ABC).SetDim(*ABOVES);
  (*T_ABC).SetDim(*ABOVES);
  (*P_ABC).SetDim(*ABOVES);
  (*P_RATAB).SetDim(*ABOVES);
  (*FL_ON).SetDim(*ONS);
  (*X_ON).SetDim(comps(), *ONS);
  (*X1_ON).SetDim(comps(), *ONS);
  (*X2_ON).SetDim(comps(), *ONS);
  (*HL_ON).SetDim(*ONS);
  (*HL1_ON).SetDim(*ONS);
  (*HL2_ON).SetDim(*ONS);
  (*FV_ON).SetDim(*ONS);
  (*Y_ON).SetDim(comps(), *ONS);
  (*HV_ON).SetDim(*ONS);
  (*VFON).SetDim(*ONS);
  (*LFON).SetDim(*ONS);
  (*LF1ON).SetDim(*ONS);
  (*LF2ON).SetDim(*ONS);
  (*BETAON).SetDim(*ONS);
  (*H_ONC).SetDim(*ONS);
  (*T_ONC).SetDim(*ONS);
  (*P_RATON).SetDim(*ONS);
  (*P_ONC).SetDim(*ONS);
  (*Y_HYT).SetDim(*COMPKELMA);
  (*FML).SetDim(*LIQDRAW.ConnectionNames());
  (*PFLASH2).SetDim(ZQ_PFLASH2_SET1);
  (*PFLASH2EQ).SetDim(ZQ_PFLASH2EQ_SET1);
  (*PFLASH2W).SetDim(ZQ_PFLASH2W_SET1);
  (*PFLASH2WEQ).SetDim(ZQ_PFLASH2WEQ_SET1);
  (*PVAPOUT).SetDim(ZQ_PVAPOUT_SET1);
  (*PVAPOUT2).SetDim(ZQ_PVAPOUT2_SET1);
  (*PLIQOUT).SetDim(ZQ_PLIQOUT_SET1);
  (*TRAY_FLOOD).SetDim(ZQ_TRAY_FLOOD_SET1);
  (*PACK_FLOOD).SetDim(ZQ_PACK_FLOOD_SET1);
  (*PVAPHYT).SetDim(ZQ_PVAPHYT_SET1);
  (*PFLASH2AB).SetDim(ZQ_PFLASH2AB_SET1, *ABOVES);
  (*PFLASH2WAB).SetDim(ZQ_PFLASH2WAB_SET1, *ABOVES);
  (*PFLASH2ON).SetDim(ZQ_PFLASH2ON_SET1, *ONS);
  (*PFLASH2WON).SetDim(ZQ_PFLASH2WON_SET1, *ONS);
}

VR_MODEL_EXPORTS(STAGEZOR)
void ZQ_STAGEZOR::starts(vandor::Starter& s) {
  s.only("the list starts the pressures top down and each stage's state from what enters it or from its "
         "holdups, calling the walk's order itself where a step needs it; what it leaves is the solve's, not "
         "started by that order from those first values");
  if (vandor::dsl::is(HEATOPT, "LMTD")) vandor::column::StartAtStartOf(s, TMED_OUT, TMED_IN);
  // The column's pressures, top down.  A stage whose pressure is free
  // stands at the pressure the stage above reads at its vapour inlet (that
  // stage's IN_VAP is this one's OUT_VAP).  A stage whose pressure is known
  // gives the stage below the pressure its vapour needs to pass the
  // orifice at the flow as it stands: the orifice's drop, through the
  // limit's band (where the drop passes unchanged), the liquid's head and
  // the vapour inlet's pressure.  Without it every free pressure keeps the
  // type's 1.01325 bar below a higher given top: the profile stands
  // inverted, every orifice shut and every vapour flow at zero.
  s.give(P);
  // The drop the stage's pressures read, P_DIFF, from the orifice's own
  // drop P_DIFFV through the limit.
  auto dropThroughTheLimit = [&] { s.guess(P_DIFF, P_DIFFV); };
  const int panels = NHYPASS.v();
  if ((panels == 0 || panels == 7) && NotLastStage() && !(*REVERSEFLOW).v() && s.known(P) && !s.known(IN_VAP.P)) {
    // The orifice's own coefficient and density, where given: the type's
    // C0 of 1 would ask a drop of bars at the type's flow.  The vapour
    // inlet's pressure is then the walk's order's.
    if (s.known(C0) && s.known(RHOVIN)) {
      s.guess(P_DIFFVP);
      vandor::column::StartAtStartOf(s, P_DIFFV, P_DIFFVP);
      dropThroughTheLimit();
    }
  }
  // Where the vapour runs back down through the orifice (IN_VAP.F below
  // 0, the signed law's), it leaves as the stage's own, and what keeps it
  // comes from above: the vapour above's reverse state, drawn in.  How
  // much the stage's flash says (keepRunningBack, before its start): the
  // draw at which the mix of what enters holds as vapour the flow that
  // runs back, or, where the feeds alone hold more, the rest rising
  // (vandor::ReversibleOutletFlow).  Without a draw the mix was the liquid
  // alone, subcooled, and from there Newton found no vapour to run back
  // (water beside toluene at 1 atm).  Drawn in at the flow that runs back
  // whatever the feed, the start's balances were off by what the feed
  // boils or condenses: 1e5 kmol/h stood subcooled, thousands of kmol/h
  // short of the draw that heats it to its bubble point, and at 1e-3
  // kmol/h beside free water (toluene, n-hexane at 1 atm) Newton did not
  // converge from there in 50 iterations.  Elsewhere (under an
  // efficiency) it is drawn in at the flow that runs back.
  const bool drawnFromAbove = (*REVERSEFLOW).v() && !StreamsFromAbove();
  auto runsBack = [&] { return drawnFromAbove && s.known(IN_VAP.F) && IN_VAP.F.v() < 0.0; };
  // What enters, the draw from above where `drawn` and its flow known.
  auto entering = [&](vandor::Entering& in, bool drawn) {
    in.stream(s, ComponentList, IN_LIQ.F, IN_LIQ.Z, IN_LIQ.H);
    in.stream(s, ComponentList, IN_VAP.F, IN_VAP.Z, IN_VAP.H);
    if (drawn && runsBack()) {
      vandor::SetWhereUnknown(s, FV_OUT, IN_VAP.F.v());
      in.back(s, ComponentList, FV_OUT, OUT_VAP.Z_REV, OUT_VAP.H_REV);
    }
    in.connections(s, ComponentList, FAB);
    in.connections(s, ComponentList, FON);
    in.duty(s, Q, QR);
  };
  auto enters = [&](vandor::Entering& in) { entering(in, true); };
  // FV_OUT where the vapour runs back and it has no start, by the flash's
  // share of vapour `share(mix)`.
  auto keepRunningBack = [&](auto&& share) {
    if (!runsBack() || s.known(FV_OUT)) return;
    vandor::Entering beside;
    entering(beside, false);
    std::vector<double> z;
    for (const char* c : vandor::dsl::each(ComponentList)) {
      if (!s.known(OUT_VAP.Z_REV(c))) return;
      z.push_back(OUT_VAP.Z_REV(c).v());
    }
    if (!s.known(OUT_VAP.H_REV)) return;
    const double f = vandor::ReversibleOutletFlow(beside, z, OUT_VAP.H_REV.v(), -IN_VAP.F.v(), share);
    if (std::isfinite(f)) s.set(FV_OUT, f);
  };
  // The weeping, none while the vapour keeps above its weep point, breaks
  // the loop of the liquid's level through the weir: the level follows
  // from the outflow rather than from the orifice's head at the type's
  // level.
  //
  // Under the weep point (the vapour from below short of the onset, the
  // weeping ratio RATIO_FV_IN below 1) the tray weeps: its liquid leaves
  // both over the weir and through its weep, each at the level, and the
  // level is shot on the outflow's split (FL_OUT = QL_OUT RHOL + FL_WEEP),
  // each trial the walk's order giving the weir's flow and the weep from
  // it.  On a stage whose vapour from below comes from the stage or
  // reboiler under it, the weep is left until the ratio is known, that
  // vapour still to come: guessed at the ratio's default of 1 (none), a section
  // with no vapour rising (a side stripper's kettle at no duty under
  // n-butane with n-hexane) started with all its liquid over the weir and
  // none weeping, where 36 of its 100 kmol/h weep, and Newton's method walked
  // the ratio down from near 1 over some thirty iterations.
  const bool weepsOverWeir =
      NotLastStage() && vandor::dsl::is(TOTALLIQDRAW, "No") && panels == 0 && IN_VAP.LINKED.v();
  // Where the root leaves the level below the weir (a trickle, all of it
  // weeping) the tray would start holding next to nothing, from which a
  // trickle of feed over a kettle at no duty under n-butane with n-hexane
  // did not solve: there the weep starts at none, as over its weep point,
  // and the level over the weir.
  auto weep = [&] {
    if (weepsOverWeir && !s.known(FL_WEEP)) {
      if (!s.known(RATIO_FV_IN) && !s.known(IN_VAP.F)) return;
      if (s.known(RATIO_FV_IN) && RATIO_FV_IN.v() < 1.0 && s.known(FL_OUT) && !s.known(LEVEL)) {
        auto split = [&] { return s.shoot(202, LEVEL, [&] { s.follow(); }) == vandor::Starter::Outcome::Started; };
        zek::BeginStartTrial();
        const bool overTheWeir = split() && s.known(QL_OUT) && QL_OUT.v() > 0.0;
        zek::EndStartTrial();
        if (overTheWeir && split()) return;
        vandor::SetWhereUnknown(s, FL_WEEP, 0.0);
      }
    }
    s.guess(FL_WEEP, COF_WEEP_RATE);
  };
  // A shot on statement `number` (from `from`, NaN: from the unknown's
  // value), each trial the walk's order from the unknown.
  auto shotOnTheWalk = [&](int number, ZQ_VarParam& unknown, double from = NAN) {
    s.shoot(number, unknown, from, [&] { s.follow(); });
  };
  // The vapour from below through the orifice reads the liquid's head,
  // which the stage's state gives: the orifice's drop first, at the head
  // as it stands, then the equations' own order.
  // Where the vapour may run back, the orifice's signed law reads the
  // drop both ways through one quantity, DP_RHO: the forward drop over
  // the entering vapour's density beside the backward one (the liquid's
  // head overcome) over the stage's own vapour, whose density, like the
  // head, the stage's state gives.  DP_RHO is guessed on its statement at
  // the head and the stage's vapour as they stand (while the vapour from
  // below is driven up, the backward term is none): without it the walk
  // never reaches the vapour's flow IN_VAP.F, the flash gets no mix of
  // what enters and keeps its types' start, from which Newton ends
  // singular with free water.
  const bool reversible = (*REVERSEFLOW).v() && (panels == 0 || panels == 7) && NotLastStage();
  // A stage whose pressure is still to come from the stage above leaves
  // the orifice to that walk (`toCome`): at the drop's default its vapour
  // from below started at zero.
  const bool pressureToCome = !s.known(P) && !s.known(P_DIFF) && OUT_VAP.LINKED.v();
  // Where the vapour is driven back (P_DIFFV not above 0, DP_RHO's
  // forward term none) the stage's vapour density that DP_RHO reads is
  // the flashed vapour's, which the flash's start gives only once the flow
  // that runs back has said how much is drawn from above: orifice, draw
  // and flash are one loop.  There DP_RHO is shot on its statement, each
  // trial the walk's order through the orifice's flow and then `flash`
  // (the draw, the flash's start at what enters and the walk's order on
  // to the vapour's density and the liquid's head); it returns whether
  // the shot found DP_RHO, `flash` then run at the root.  Guessed at the
  // density as it stood (the type's, before the flash), the start sent
  // 22 kmol/h back where 18 to 60 run back, and Newton took up to five
  // more iterations to walk it (propane with n-butane at 10 bar; at 1e-3
  // kmol/h beside free water twice as many).  Without `flash` (nullptr),
  // or where the shot finds none, DP_RHO is guessed as it stands.
  auto orificeFirst = [&](bool toCome, auto&& flash) {
    s.give(P_DIFF);
    if (!toCome) s.guess(P_DIFFV);
    bool shot = false;
    if constexpr (!std::is_same_v<std::decay_t<decltype(flash)>, std::nullptr_t>)
      if (!toCome && reversible && s.known(P_DIFFV) && !(P_DIFFV.v() > 0.0))
        shot = s.shoot(258, DP_RHO, [&] {
                 s.follow();
                 flash();
               }) == vandor::Starter::Outcome::Started;
    if (!toCome && reversible && !shot) s.guess(258, DP_RHO);
    s.follow();
    return shot;
  };
  const bool liquidEff = VapourLiquid() && vandor::dsl::is(THERMALEFFTYPE, "Liquid");
  const bool vapourEff = VapourLiquid() && vandor::dsl::is(THERMALEFFTYPE, "Vapor") && s.known(EFF_THERMAL_VAP);
  if (liquidEff || vapourEff) {
    // The equilibrium flash has no tie to the stage's holdups, and no
    // statement gives the outflows before the solve: from the types'
    // starts the flash's phases stand at one composition (the Jacobian is
    // singular there) and the outflows at 10 kmol/h beside the bypass the
    // inputs give, and Newton holds the equilibrium liquid at its bound 0
    // while the vapour outflow runs off (liquid efficiency), or settles
    // slowly (vapour efficiency).  The flash starts at the mix of what
    // reaches the equilibrium with the duty (the vapour from below through
    // the orifice at the head as it stands): all that enters, less under a
    // vapour efficiency the vapour that passes it by.  At steady state the
    // liquid leaves in the flash's split of that mix, and so does the
    // equilibrium vapour; the weeping, none while the vapour keeps above
    // its weep point, breaks the loop of the liquid's level through the
    // weir, so that the level follows from the outflow rather than from
    // the orifice's head at the type's level.  The efficiency's split,
    // the mixed streams and the holdups follow from there.
    orificeFirst(pressureToCome, nullptr);
    const double bypass = vapourEff ? 1.0 - EFF_THERMAL_VAP.v() : 0.0;
    auto equilibrium = [&](vandor::Entering& in) {
      enters(in);
      if (!vapourEff) return;
      in.stream(s, ComponentList, IN_VAP.F, IN_VAP.Z, IN_VAP.H, -bypass);
      for (const char* p : vandor::dsl::each(ONSVAP)) {
        auto& c = FON.CONNECTION(p);
        in.stream(s, ComponentList, c.F, c.Z, c.H, -bypass);
      }
      for (const char* j : vandor::dsl::each(ONS))
        in.stream(s, ComponentList, FV_ON(j), [&](const char* c) -> auto& { return Y_ON(c, j); }, HV_ON(j), -bypass);
    };
    auto& flash = PFLASH2EQ(1);
    vandor::StartFlashAtWhatEnters(s, flash, equilibrium);
    vandor::Entering in;
    equilibrium(in);
    if (s.known(flash.LF)) in.leaves(s, flash.LF.v(), FL_OUT);
    if (vapourEff && s.known(flash.VF)) in.leaves(s, flash.VF.v(), FV_OUT_EQ);
    weep();
    s.follow();
  }
  // Holdups given (a run's initial ones, not all of them empty) at a
  // temperature given, the pressure free: the walk's order from them,
  // which gives their total and walks the stage's own flash among its
  // sub-models; the list gives such a stage nothing after this, and
  // standing alone it would keep its types' starts.
  if (VapourLiquid() && NoThermalEfficiency() && !vandor::dsl::is(EFFTYPE, "Murphree") && s.known(T) && !s.known(P)) {
    auto& f = PFLASH2(1);
    bool held = true, holds = false;
    for (const char* c : vandor::dsl::each(ComponentList)) {
      held = held && s.known(MC(c));
      holds = holds || MC(c).v() > 0.0;
    }
    for (const char* c : vandor::dsl::each(f.ComponentList)) held = held && !s.known(f.Z(c));
    if (held && holds) s.follow();
  }
  // The stage's own flash without an efficiency (PFLASH2, on the stage's
  // T, X, Y and fractions) has no statement that gives its state before
  // the solve: from the types' starts, all of it at 25 C and half vapour,
  // trays settle slowly, a tray of panels more slowly still.  Where the
  // user gives neither T nor the contents, the flash starts at the mix of
  // what enters with the duty (the vapour from below through the orifice
  // at the head as it stands), and the phases leave in its split; the
  // weeping breaks the level's loop through the weir as under an
  // efficiency.  A Murphree flash mixes the vapour that enters into its
  // own and keeps its order.
  bool contentsOpen =
      VapourLiquid() && NoThermalEfficiency() && !vandor::dsl::is(EFFTYPE, "Murphree") && !s.known(T);
  for (const char* c : vandor::dsl::each(ComponentList)) contentsOpen = contentsOpen && !s.known(MC(c));
  if (contentsOpen)
    for (const char* c : vandor::dsl::each(PFLASH2(1).ComponentList))
      contentsOpen = contentsOpen && !s.known(PFLASH2(1).Z(c));
  if (contentsOpen) {
    // Both inlets' flows first (the vapour from below through the
    // orifice): a mix without one of them would hand the balances an
    // inlet at no flow.
    vandor::Entering in;
    auto flashAtWhatEnters = [&] {
      if (s.known(P))
        keepRunningBack(
            [&](const vandor::Entering& mix) { return vandor::VapourShareOf(ComponentList, mix, P.v(), T.v()); });
      in = vandor::Entering{};
      enters(in);
      if (s.known(IN_LIQ.F) && s.known(IN_VAP.F) && vandor::StartAtWhatEnters(s, PFLASH2(1), T, P, in)) {
        if (s.known(LF)) in.leaves(s, LF.v(), FL_OUT);
        if (s.known(VF)) in.leaves(s, VF.v(), FV_OUT);
      }
    };
    // On a shot's trial the weeping as below, then the walk's order to the
    // vapour's density.
    if (!orificeFirst(pressureToCome, [&] {
          flashAtWhatEnters();
          weep();
          s.follow();
        }))
      flashAtWhatEnters();
    // One component fed nothing stands at saturation at its P, nothing
    // leaving (vandor::SaturatedStart): from the types' 25 C, water,
    // methanol and propane on a tray ended singular and water in the
    // bottom vessel at no step that lowered the residuals.  A tray passes
    // its liquid on over the weir and through its weep, both at 0: the
    // weep's statement then gives the level.
    if (!in.any() && in.complete && s.known(P) && !s.known(T) && !s.known(VF) && !s.known(M)) {
      const bool tray = NotLastStage() && vandor::dsl::is(TOTALLIQDRAW, "No");
      auto& flash = PFLASH2(1);
      vandor::SaturatedStart(
          s, ComponentList, T, P, VF, 46,
          [&] {
            vandor::SetWhereUnknown(s, FL_OUT, 0.0);
            vandor::SetWhereUnknown(s, FV_OUT, 0.0);
            if (tray && NHYPASS.v() < 5) vandor::SetWhereUnknown(s, FL_WEEP, 0.0);
            if (!NotLastStage())
              for (const char* d : vandor::dsl::each(LIQDRAW.ConnectionNames()))
                vandor::SetWhereUnknown(s, LIQDRAW.CONNECTION(d).F, 0.0);
          },
          [&] {
            for (const char* c : vandor::dsl::each(flash.ComponentList)) s.set(flash.Z(c), 1.0);
            s.sub(flash);
          });
    }
    weep();
    // On a tray of panels the level is the panels' liquid over the stage's
    // area (VL = LEVEL STAGEAREA), and the panels' levels a block: the
    // outflow split over their weirs at the ratios of their levels.  The
    // first panel's level is shot on the panels' total flow, each trial
    // the walk's order giving the others' levels and their weirs' flows,
    // and the stage's level on its volume, each trial running the walk's
    // order and that shot: without it the weeping's statement (none at any
    // level) leaves the level at the type's 1 m, from which two to four
    // panels settle only slowly.
    const int panels = NHYPASS.v();
    if (panels >= 1 && panels <= 4 && NotLastStage() && !s.known(LEVEL)) {
      s.shoot(LEVEL, VL, [&] {
        s.follow();
        shotOnTheWalk(212, LEVELPM(1));  // why: a shot; what the panels' total reads, others read first
        s.follow();
      });
    }
    s.follow();
  }
  if (TrayFlooding() || PackingFlooding()) {
    // Flooding reads the hydraulic vapour, the vapour from below through
    // the orifice with the named feeds' vapour: the orifice's drop first at
    // the liquid's head as it stands, then the equations' own order through
    // the feeds' flashes and the hydraulic vapour's property model.  The
    // liquid's side is the stage's own state, which no statement gives
    // before the solve: where the walk has not started it, its current
    // values stand (the defaults at a first solve) and the order runs on
    // through the liquid's properties to the flooding model.  From the
    // types' starts the hydraulic vapour's temperature runs to absolute
    // zero with a named feed, Fair's row settles slowly, and Eckert's
    // flood line does not solve.
    orificeFirst(pressureToCome, nullptr);
    auto keep = [&](ZQ_VarParam& x) { vandor::column::StartAt(s, x, x.Value()); };
    for (ZQ_VarParam* x : std::initializer_list<ZQ_VarParam*>{&T, &RHOL, &MWL, &FL_OUT}) keep(*x);
    for (const char* i : vandor::dsl::each(ComponentList)) {
      keep(X(i));
      keep(Y(i));
    }
    s.follow();
  }
  // The failed solve's note of a vessel held at a given LEVEL below its
  // bubble point, from what the walk found entering (under free water
  // again below, once the flash's start has walked the feeds).
  NoteAtGivenLevel(s);
  if (!FreeWater() || !NoThermalEfficiency()) return;
  // The vapour from below through the orifice reads the liquid's head,
  // which the split gives: its drop first at the head as it stands.
  // Where the vapour's flow is given and P left to the orifice, the
  // vapour's drop is shot on the orifice's relation through the drop's
  // limit, and P follows from it at the head as it stands: without it P
  // keeps its default and the flash its types' start (25 C, X1 half
  // water), from which Newton sends the free water's wide fraction far
  // below 0, where its column vanishes, and stops singular.
  if (s.known(IN_VAP.F) && !s.known(P) && !s.known(P_DIFFVP)) {
    s.shoot(P_DIFFV, P_DIFFVP, P_DIFFV.v(), [&] { s.follow(); });
    dropThroughTheLimit();
  }
  s.follow();
  // The split's vapour share VF is the flash's clipped fraction, which
  // the walk's order gives from the wide one the start set: without it
  // here the outflows kept the types' 10 kmol/h.
  vandor::Entering in;
  bool started = false;
  auto splitAtWhatEnters = [&] {
    if (s.known(P))
      keepRunningBack([&](const vandor::Entering& mix) {
        vandor::Entering at = mix;
        const ferrant_detail::LiquidsSplit split = vandor::SplitOfWhatEnters(ComponentList, PFLASH2W(1), at, P.v());
        return split.ok ? split.vf : NAN;
      });
    in = vandor::Entering{};
    enters(in);
    started = vandor::StartAtWhatEnters(s, PFLASH2W(1), T, P, in);
  };
  // The phases leave in the split's shares, the weeping as above, and the
  // walk's order from there.
  auto splitLeaves = [&] {
    in.leaves(s, 1.0 - VF.v(), FL_OUT);
    in.leaves(s, VF.v(), FV_OUT);
    // The last stage holds its liquid as a vessel, which leaves by its
    // one draw: the draw's flow the liquid's share too (at its type's
    // 10 kmol/h beside the split's outflow the level's overflow takes up
    // the difference, and Newton does not find the way back).
    if (!NotLastStage() && vandor::SizeOfSet(LIQDRAW.ConnectionNames().v()) == 1)
      for (const char* d : vandor::dsl::each(LIQDRAW.ConnectionNames())) in.leaves(s, 1.0 - VF.v(), LIQDRAW.CONNECTION(d).F);
    weep();
    s.follow();
  };
  // On a shot's trial, where the split started, the walk's order from it
  // and the phases leaving as below: the stage's vapour density and the
  // liquid's head (the level over the weir) DP_RHO reads.
  if (!orificeFirst(false, [&] {
        splitAtWhatEnters();
        if (!started) return;
        s.follow();
        if (s.known(VF)) splitLeaves();
      }))
    splitAtWhatEnters();
  // Where the duty is free (the top stage's QR) the mix has no enthalpy
  // to split at; where nothing leaves as vapour either, its liquid stands
  // at its bubble point, with free water the heteroazeotrope.  Without it
  // the flash keeps the types' 25 C and half vapour, and Newton runs T
  // below -130 C to a singular Jacobian.
  //
  // On a tray the vapour space above the liquids holds the incipient
  // vapour at its density (at 20 bar as much as the liquid), which the
  // split's shares, the flows' (no vapour), do not weigh.  There the split
  // gives the phases alone and the holdups' shares are shot, before the
  // walk's order reaches the flash's own start (which would split at T,
  // the vapour incipient): all that enters leaves as liquid, and the
  // flash's wide vapour fraction is shot on the stage's volume V = VL +
  // VV, each trial the walk's order from it, the wide free water's shot on
  // the liquids' share BETA (which the balances give from the outflow's
  // mix), and M on the liquid's layers as below; the vapour's holdup and
  // volume follow from M.  From
  // the flows' shares Newton leaves the split's state (the wide vapour
  // fraction runs to 2) before it comes back.
  auto& flash = PFLASH2W(1);
  const bool tray = NotLastStage() && vandor::dsl::is(TOTALLIQDRAW, "No");
  // M shot on the liquids' layers, each trial the walk's order through the
  // liquids' holdups, volumes and layers.
  auto holdupOnLayers = [&] { shotOnTheWalk(201, M); };
  bool heldVapour = false;
  if (!started && !in.dutyKnown && s.known(FV_OUT) && FV_OUT.v() == 0.0) {
    started = vandor::StartAtBubblePointOfWhatEnters(s, flash, in, !tray);
    heldVapour = started && tray;
  }
  if (heldVapour) {
    in.leaves(s, 1.0, FL_OUT);
    weep();
    s.shoot(65, flash.VFW, 0.0, [&] {
      shotOnTheWalk(50, flash.LFW, 0.0);
      holdupOnLayers();
      s.follow();
    });
    s.follow();
  }
  if (started) s.follow();
  if (started && s.known(VF)) {
    splitLeaves();
    // The holdups: the level (given, or over the weir the outflow's) is
    // the two liquids' layers LEVELL1 and LEVELL2, each holding its
    // liquid's volume, and the liquids' holdups the fractions of M, a
    // block of the phases' holdups and volumes that no statement gives
    // alone.  At steady state the liquids held part as the liquids that
    // leave, the split's; so M is shot on the layers' sum, each trial
    // taking it through the liquids' holdups, volumes and layers, and the
    // component holdups follow.  On a tray each layer is its volume over
    // the stage's area, which the walk's order gives.  In a vessel the
    // layers' volumes come from the level routine, which gives a volume
    // of a level and not the reverse: there liquid 1's layer is shot on
    // the layers' sum, each trial its volume by the routine, its holdup,
    // M by liquid 1's fraction and liquid 2's holdup, and liquid 2's
    // layer shot on that holdup's volume.  Left at the types' 10 kmol of
    // each component, a vessel of 1 m3 is full of liquid (water and
    // benzene boiled at LEVEL 0.3 m run from there to all vapour), and a
    // tray many times what its weir holds.
    if (s.known(LEVEL) && !s.known(M) && s.known(LF1) && s.known(LF2)) {
      if (tray) {
        holdupOnLayers();
      } else {
        s.shoot(253, LEVELL1, [&] {
          s.call(251);
          s.give(59, ML1);
          s.give(56, M);
          s.give(57, ML2);
          s.shoot(60, LEVELL2, [&] { s.call(252); });
        });
      }
      s.follow();
    }
  }
  s.follow();
  NoteAtGivenLevel(s);
}

VR_SHARED_MODEL_HOME(ZQ_STAGEZOR)

// For the side stripper, which holds the stage as its stage array.
template class ZQ_External<ZQ_STAGEZOR>;
template class ZQ_Virtual<ZQ_STAGEZOR>;

// Held at a given LEVEL above 0 a vessel holds liquid at or below the dew
// point at P of all that enters, at a steady state all that leaves: a
// duty past the one that brings it there leaves no liquid at the level
// (models/common/dry_at_level.h); and with room above the level, vapour
// at its bubble point or above: a duty below the one that brings it there
// leaves no vapour in that room.  Either is decided where the vessel is
// steady by its given values, at equilibrium and its duty given
// ("Constant duty", no heat streams in, no heat from the environment),
// its P and LEVEL given, and every stream that enters by its flow,
// composition and enthalpy, a feed named in ONS by its H_ONC where its
// enthalpy is not given (one given by its flash temperature alone is
// left to the solve): GivenAtLevel, `in` what enters.  The dew and bubble
// points the package's, with free water by the stage's flash (the
// liquids apart).
template <class Given>
bool ZQ_STAGEZOR::HeldAtGivenLevel(Given&& given) {
  using vandor::dsl::is;
  const bool vessel = !(NotLastStage() && is(TOTALLIQDRAW, "No"));
  const bool heatStreams = vandor::SizeOfSet(IN_HS.ConnectionNames().v()) > 0 && !OUT_HS.LINKED.v();
  return vessel && (VapourLiquid() || FreeWater()) && is(HEATOPT, "Constant duty") && !heatStreams && given(QR) &&
         !is(ENVHTTRANS, "Yes") && NoThermalEfficiency() && !is(EFFTYPE, "Murphree") && given(P) && given(LEVEL) &&
         LEVEL.v() > 0.0 && P.v() > 0.0;
}

bool ZQ_STAGEZOR::GivenAtLevel(const ZQ_GivenTest& given, vandor::GivenInflow& in) {
  using vandor::dsl::each;
  auto isGiven = [&](const ZQ_VarParam& v) { return given.Given(v); };
  if (!HeldAtGivenLevel(isGiven) || !vandor::SteadyByGiven(*this, given)) return false;
  auto enter = [&](auto& f, auto&& z, auto& h) { return vandor::EnterGiven(ComponentList, given, f, z, h, in); };
  if (!enter(IN_LIQ.F, IN_LIQ.Z, IN_LIQ.H) || !enter(IN_VAP.F, IN_VAP.Z, IN_VAP.H)) return false;
  for (const char* j : each(FAB.ConnectionNames()))
    if (!enter(FAB.CONNECTION(j).F, FAB.CONNECTION(j).Z, FAB.CONNECTION(j).H)) return false;
  for (const char* j : each(FON.ConnectionNames())) {
    auto& c = FON.CONNECTION(j);
    bool named = false;
    for (const char* k : each(ONS)) named = named || std::string(k) == j;
    if (!(named && !isGiven(c.H) ? enter(c.F, c.Z, H_ONC(j)) : enter(c.F, c.Z, c.H))) return false;
  }
  return in.complete && in.total > 0.0;
}

// The level sets a draw's flow on LIQDRAW.
bool ZQ_STAGEZOR::RefusesDryAtGivenLevel(std::string& why, const ZQ_GivenTest& given) {
  auto isGiven = [&](const ZQ_VarParam& v) { return given.Given(v); };
  vandor::GivenInflow in;
  if (!GivenAtLevel(given, in)) return false;
  double dew = NAN;
  const double dry = vandor::HolderDutyPastDewPoint(*this, in, dew);
  if (std::isnan(dry)) return false;
  const double p = P.v();
  why += "\n  " + vandor::DryAtGivenLevelNote(PathName(), LEVEL.v(), in.total, dew, p, QR.v(), dry,
                                              vandor::DrawTheLevelSets(LIQDRAW, "LIQDRAW", isGiven,
                                                                       "its draw on LIQDRAW"),
                                              {});
  return true;
}

bool ZQ_STAGEZOR::RefusesBelowBubblePointAtGivenLevel(std::string& why, const ZQ_GivenTest& given) {
  vandor::GivenInflow in;
  if (!GivenAtLevel(given, in)) return false;
  const std::string note =
      vandor::BelowBubblePointAtGivenLevel(*this, in, "stage", [&](const ZQ_VarParam& v) { return given.Given(v); });
  if (!note.empty()) why += "\n  " + note;
  return !note.empty();
}

// Where the given values did not decide it (what enters not the user's
// own: a feed from another model, its flow, composition and enthalpy the
// walk's), the failed solve says the same of what the walk found
// entering, P as the walk found it: the vessel standing dry at a duty
// past the dew point of all that enters, or, with room above the level,
// its contents below their bubble point.
void ZQ_STAGEZOR::NoteAtGivenLevel(vandor::Starter& s) {
  const auto given = vandor::GivenValue;
  auto held = [&](const ZQ_VarParam& v) { return &v == &P ? s.known(P) : given(v); };
  vandor::Entering in;
  if (HeldAtGivenLevel(held)) {
    in.stream(s, ComponentList, IN_LIQ.F, IN_LIQ.Z, IN_LIQ.H);
    in.stream(s, ComponentList, IN_VAP.F, IN_VAP.Z, IN_VAP.H);
    in.connections(s, ComponentList, FAB);
    in.connections(s, ComponentList, FON);
  }
  std::string note;
  if (in.complete && in.any()) {
    vandor::GivenInflow entering;
    entering.flows = in.flows;
    entering.total = in.total;
    entering.enthalpy = in.enthalpy;
    double dew = NAN;
    const double dry = vandor::HolderDutyPastDewPoint(*this, entering, dew);
    if (std::isfinite(dry))
      note = vandor::DryAtGivenLevelNote(PathName(), LEVEL.v(), in.total, dew, P.v(), QR.v(), dry,
                                         vandor::DrawTheLevelSets(LIQDRAW, "LIQDRAW", given, "its draw on LIQDRAW"),
                                         {});
    else
      note = vandor::BelowBubblePointAtGivenLevel(*this, in, "stage", given, s.known(VL) ? VL.v() : NAN);
  }
  s.noAnswer(note);
}
