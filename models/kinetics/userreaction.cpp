// User-routine kinetics: the routine call, the stage holdups and the heat
// of reaction.
#include "models/kinetics/userreaction.h"

#include "models/kinetics/kinetics_common.h"
#include "models/common/user_kinetics_args.h"
#include "procedures/kinetics.h"

namespace {

namespace uk = vandor::user_kinetics;

// Identifiers under which the host hands back each call's equations.
constexpr int kMixrexCall = 328853744;
// The three routine calls carry these identifiers next to a small index of their own, 1 to 3. They
// have to stay distinct from each other and from the two enthalpy identifiers below, or the
// equations handed back could not be told apart.
constexpr int kTubrexCall = 328856464;
constexpr int kColvaneCall = 328859488;
// The two enthalpy identifiers are not used in a call of this unit: block 2 passes them on to
// HeatStatements.
constexpr int kLiquidEnthalpyCall = 328865504;
constexpr int kVapourEnthalpyCall = 328866112;

}  // namespace

// Block 1 obtains RATE, and block 2 turns RATE into RATEU and the duty QTOT. Statement numbers run
// on across the blocks, 4 to 9 for the holdups and 10 to 19 for the rates and heats, so a new
// equation needs a number outside those ranges.
template <class M>
void ZQ_USERREACTION::equationsBody(M& m) {
  using namespace vandor::dsl;
  ZQ_COMPONENTLISTNAME& list = ComponentList;

  m.block(1, [&] {
    if (is(MODTYPE, "MIXREX")) {
      // The arguments carry no names, so a value is known to the routine only by its place in this
      // sequence; inserting or swapping a line shifts what the routine reads.
      m.template call<ZQProc_PRKUSR>(1, kMixrexCall, 0, uk::kRoutineMode, &list,
                                     [&](ZQProc_PRKUSR& p) {
                                       p.Argument(RXID);
                                       p.Argument(V);
                                       p.Argument(V_REAC_FR);
                                       p.Argument(T);
                                       p.Argument(P);
                                       // The column call uses the same helper, so a change to its
                                       // order reaches both routines.
                                       uk::StateAndUserData(p, *this);
                                       uk::VolumesAndRates(p, *this, RATE);
                                     });
    } else if (is(MODTYPE, "TUBREX")) {
      m.template call<ZQProc_PTXUSR>(2, kTubrexCall, 0, uk::kRoutineMode, &list,
                                     [&](ZQProc_PTXUSR& p) {
                                       uk::TubularReactorArguments(p, *this, RATE);
                                     });
    } else if (is(MODTYPE, "COLVANE")) {
      // Unlike the stirred tank, the column passes no V_REAC_FR, and RATE goes last, after the
      // holdups and residence times.
      m.template call<ZQProc_PCVNKUSER>(3, kColvaneCall, 0, uk::kRoutineMode, &list,
                                        [&](ZQProc_PCVNKUSER& p) {
                                          p.Argument(STAGENUMBER);
                                          p.Argument(RXID);
                                          p.Argument(V);
                                          p.Argument(T);
                                          p.Argument(P);
                                          uk::StateAndUserData(p, *this);
                                          p.Argument(DISTI_IHLBAS);
                                          p.Argument(DISTI_IHVBAS);
                                          p.Argument(DISTR_HLDLIQ);
                                          p.Argument(DISTR_HLDVAP);
                                          p.Argument(DISTR_TIMLIQ);
                                          p.Argument(DISTR_TIMVAP);
                                          vandor::ComponentVector(p, list, RATE);
                                        });
      // The stage holdups on the routine's bases: a volume, a mass or
      // moles, statements first .. first + 2 of each phase.
      auto holdup = [&](int basis, int first, auto& held, auto& moles, auto& density,
                        auto& weight, auto& ratio) {
        // At most one equation is written for a phase; a basis outside 1 to 3 writes none and
        // leaves the held amount without a relation here. With 100 moles, a molar density of 20, a
        // molecular weight of 18 and a ratio of 1, basis 1 gives 5, basis 2 gives 1800 and basis 3
        // gives 100.
        switch (basis) {
          case 1: m.eq(first, held == (*moles / *density) * ratio); break;
          case 2: m.eq(first + 1, held == (*moles * *weight) * ratio); break;
          case 3: m.eq(first + 2, held == *moles * ratio); break;
          default: break;
        }
      };
      // Starting at 4 and 7 keeps the phases apart: the liquid can use 4 to 6 and the vapour 7 to
      // 9, just below block 2's first number.
      holdup(DISTI_IHLBAS.v(), 4, DISTR_HLDLIQ, ML, RHOL, MWL, LIQHOLDRAT);
      holdup(DISTI_IHVBAS.v(), 7, DISTR_HLDVAP, MV, RHOV, MWV, VAPHOLDRAT);
    }
  });

  m.block(2, [&] {
    // The early return skips statements 10 to 18, so RATEU and the heats get no equations from
    // this block and QTOT is settled by statement 19 alone.
    if (!is(ISEXPORTEDSSMODEL, "No")) {
      m.eq(19, single(QTOT));
      return;
    }
    for (int r : each(REACTIONS))
      m.eq(10, RATEU(r) == sum(list, [&](const char* c) { return term(RATE(c)); }));
    // Statements 11 to 17: the heats of reaction as the kinetics write them.
    vandor::kinetics::HeatStatements(m, *this, 11, kLiquidEnthalpyCall, kVapourEnthalpyCall);
    // The sum takes QH, the computed heat, not the QHR a user enters, and keeps its sign: a QH of
    // -40 at a rate of 2 adds -80.
    m.eq(18, QTOT == sum(REACTIONS, [&](int r) { return QH(r) * RATEU(r); }));
  });
}

VR_DEFINE_EQUATIONS(ZQ_USERREACTION)
VR_MODEL_EXPORTS(USERREACTION)
VR_SHARED_MODEL_HOME(ZQ_USERREACTION)
