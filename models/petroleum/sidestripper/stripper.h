// The side stripper (ZQ_STRIPPER): a short petroleum-column section of
// NSTAGE stages counted from the top, wired to its own ports.  The stages
// are ZQ_STAGEZOR elements of STAGE; with a reboiler (REBOILERTYPE other
// than "None", case ignored) the bottom stage is the ZQ_REBOILERZOR
// REBOILER(1) and STAGE runs 1 to NSTAGE - 1.  Feeds on IN_SF go to
// STAGE(1).FON, stripping steam (IN_STEAM) to the bottom stage's FON, the
// top vapour leaves through OUT_OVERHEAD, relief through OUT_RELIEF, the
// bottoms through OUT_B, reboiler heat through IN_RHS and OUT_RHS.  The
// stripper writes no physics: its assignments pass its options down (each
// STAGE(k) its STAGENUMBER k and NSTAGE) and join its ports and stages,
// and its equations copy reboiler settings and the stage profiles into its
// own variables.  What a user gives, what is left out and the refusals:
// models/petroleum/README.md.
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "models/petroleum/reboilerzor/reboilerzor.h"
#include "models/petroleum/stagezor/stagezor.h"
#include "models/petroleum/streamcvn.h"
#include "platform/base/option_types.h"
#include "platform/base/ports.h"
#include "platform/base/variable_types.h"
#include "platform/zek/zek_start_walk.h"

class ZQ_STRIPPER : public ZQ_Frame<ZQ_STRIPPER, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_STRIPPER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model STRIPPER\t2006.5"; }

  using Connections = ZQ_ARRAY_S<ZQ_CONNECTION, ZQ_CONNECTION>;
  using IndexedConnections = ZQ_ARRAY_I<ZQ_CONNECTION, ZQ_CONNECTION>;

  // --- flowsheet links ---
  ZQ_Global<ZQ_REALPARAMETER> EPS;
  ZQ_Global<ZQ_YESNO> GLOBALLIQHEAD;
  ZQ_Global<ZQ_LOGICALPARAMETER> GLOBALPDRIVEN;
  ZQ_Global<ZQ_REALPARAMETER> LARGE, ZERO;
  ZQ_External<ZQ_LOGICALPARAMETER> REVERSEFLOW;

  // --- options ---
  ZQ_LOGICALPARAMETER PDRIVEN;
  ZQ_INTEGERPARAMETER NSTAGE;
  ZQ_YESNO LIQUIDHEADRB, FLOOD_CALC;
  ZQ_PACKFLOODINGCALCMETHOD PACK_FLOOD_CALC_METH;
  ZQ_TRAYFLOODINGCALCMETHOD TRAY_FLOOD_CALC_METH;
  ZQ_REBOILERTYPEVAL REBOILERTYPE;

  // --- the section: the reboiler stage, the stages, their profiles ---
  ZQ_ARRAY_I<ZQ_REBOILERZOR, ZQ_REBOILERZOR> REBOILER;
  ZQ_INTEGERSET ZQ_REBOILER_SET1;
  ZQ_INTEGERSET STAGES;
  ZQ_ARRAY_I<ZQ_STAGEZOR, ZQ_STAGEZOR> STAGE;
  ZQ_ARRAY_I<ZQ_TEMPERATURE, ZQ_TEMPERATURE> STAGETEMP;
  ZQ_INTEGERSET ZQ_STAGETEMP_SET1;
  ZQ_ARRAY_I<ZQ_PRESSURE, ZQ_PRESSURE> STAGEPRES;
  ZQ_INTEGERSET ZQ_STAGEPRES_SET1;

  // --- kept for the holder, read by no equation ---
  ZQ_INTEGERSET MAINCOLDRAWSTAGES, ADDFEEDSTAGES;
  ZQ_INTEGERPARAMETER OVHDRETURNSTAGE, LIQRETURNSTAGE;
  ZQ_POS_LARGE BACKFLOW_C0;
  ZQ_PRESS_DIFF BACKFLOW_DPX;
  ZQ_PRESS_DROP BACKFLOW_DP;
  ZQ_YESNO STEAMSTRIPPER;

  // --- ports ---
  ZQ_ZQ_MIMATERIALPORT IN_SF;
  ZQ_MATERIALPORT OUT_B, OUT_OVERHEAD;
  ZQ_ZQ_MOMATERIALPORTR OUT_RELIEF;
  ZQ_MATERIALPORT IN_STEAM;
  ZQ_HEATPORT IN_RHS, OUT_RHS;
  ZQ_CONTROLPORT INPUTSIGNAL2, INPUTSIGNAL3, INPUTSIGNAL4, OUTPUTSIGNAL2, OUTPUTSIGNAL3, OUTPUTSIGNAL4;

  // --- steam pressure, product phase, streams, reboiler settings ---
  ZQ_PRESS_DIFF P_DROP;
  ZQ_STRINGPARAMETER PRODPHASEB;
  ZQ_MATERIALSTREAMCVN BACKFLOW;
  ZQ_POS_LARGE K_THERMO;
  ZQ_ENTHFLOW QREBR, QREB;
  ZQ_TEMPERATURE TMEDREB, TMED_INREB, TMED_OUTREB;
  ZQ_FLOW_MASS FL_MEDREB;
  ZQ_HOLDUP_MASS MASS_MEDREB;
  ZQ_MATERIALSTREAMCVN THIN;
  ZQ_TEMPERATURE TREB;
  ZQ_FLOW_MOL FVREB;

  // --- the connections the assignments make ---
  Connections FON;
  ZQ_CONNECTION STEAM, OVHD;
  Connections IS0;
  ZQ_CONNECTION IS1, BOT, IS2, HFR, IS3, HPR, IS4, IS5;
  IndexedConnections IS6;
  ZQ_INTEGERSET ZQ_IS6_SET1;
  IndexedConnections IS7;
  ZQ_INTEGERSET ZQ_IS7_SET1;
  ZQ_CONNECTION IS8, IS9, IS10, IS11;

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);

  // Whether the bottom stage is the reboiler (case ignored).
  bool WithReboiler() const { return !vandor::dsl::is(REBOILERTYPE, "None"); }
  int N() const { return NSTAGE.v(); }
  // The reboiler's heat option, one of kHeatOptions' positions, or -1.
  int HeatOption();
  static constexpr const char* kHeatOptions[] = {"Constant duty", "Constant temperature", "LMTD", "Dynamic"};
  enum { kConstantDuty, kConstantTemperature, kLmtd, kDynamic };
  // The two option tests as the last set-up of the equations found them.
  bool m_withReboiler = false;
  int m_heatOption = -1;

  void starts(vandor::Starter& s);
  std::string NothingEnters(const std::string& besides, const std::string& holder);
  std::string StrippedUnfed(const std::string& holder);
  double WeepingOnset(std::string& tray);
  bool TraysUnheated(vandor::Starter& s);
  std::string VapourUnderTheOnset(double vapour, const std::string& rising, const std::string& instead,
                                  double flows);
  // The start's rounds of the section over a reboiler: at most
  // kBoilupRounds, settled where a round changes the boil-up by no more
  // than kBoilupSettled of it (or of 1 kmol/h), as the host's tears settle.
  static constexpr int kBoilupRounds = zek::start_walk::kMaxTearRounds;
  static constexpr double kBoilupSettled = zek::start_walk::kTearTolerance;

  VR_EQUATIONS;
};
