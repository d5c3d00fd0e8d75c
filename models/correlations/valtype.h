// Control-valve characteristic (ZQ_VALTYPE): ties the valve coefficient CV
// to the opening POS (percent) through a built-in characteristic with
// CV = CVMAX at POS = 100, or through a user table of NPTS points that the
// procedure spvalve interpolates.  The same procedure can give the holder's
// pressure recovery factor FL and pressure drop ratio factor XT from their
// own tables:
//  - block version 20 or later (leading digits of BLOCKVERSION): FL_DAT and
//    XT_DAT say which of the two the tables give;
//  - earlier versions: both, exactly when the characteristic is "USRTAB".
//
// A holder supplies FL and XT (members of those names, reached by external
// reference) and fixes POS and CVMAX; the table data and the bounds of the
// three calls are fixed here.  FL and XT are fixed unless a call computes
// them.
//
// The equation set follows the options as they stand when the equations are
// set up; Residuals, JacPattern and Jacobian keep that choice until the next
// set-up, so a later change of option cannot move entries off their
// registered places.
#pragma once
#include "framework/framework.h"
#include "platform/base/ferrant.h"

ZQ_OPTION_TYPE(ZQ_VALVECHAR,
               "EQUAL-PERCENTAGE\"HYPERBOLIC\"LINEAR\"NONE\"PARABOLIC\"QUICK-OPENING\""
               "SQUARE-ROOT\"USRTAB\"",
               "LINEAR")

class ZQ_VALTYPE : public ZQ_Frame<ZQ_VALTYPE, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_VALTYPE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model VALTYPE\t2006.5"; }

  // --- the holder's factors, computed here only from their tables ---
  ZQ_External<ZQ_CONSTANT> FL;
  ZQ_External<ZQ_FRACTION> XT;
  // --- options ---
  ZQ_STRINGPARAMETER BLOCKVERSION;
  ZQ_VALVECHAR CHAR_EQN;
  // --- user tables ---
  ZQ_INTEGERPARAMETER NPTS;
  ZQ_INTEGERSET NPOINTS;
  ZQ_INTEGERPARAMETER CVOPT, XTOPT, FLOPT;
  // --- the characteristic ---
  ZQ_CONSTANT CVMAX, CV;
  ZQ_PERCENT POS;
  ZQ_ARRAY_I<ZQ_PERCENT, ZQ_PERCENT> POSX;
  ZQ_ARRAY_I<ZQ_CONSTANT, ZQ_CONSTANT> CVAL, FLVAL;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> XTVAL;
  // --- bounds of the table calls ---
  ZQ_CONSTANT CVLOW, CVUP, FLLOW, FLUP;
  ZQ_FRACTION XTLOW, XTUP;
  ZQ_YESNO FL_DAT, XT_DAT;

  template <class R>
  void members(R& r) {
    r(FL, "FL", nullptr);
    r(XT, "XT", nullptr);
    r(BLOCKVERSION, "BLOCKVERSION", nullptr);
    r(CHAR_EQN, "CHAR_EQN", "Valve characteristic");
    r(NPTS, "NPTS", "No. of user points");
    r(NPOINTS, "NPOINTS", nullptr);
    r(CVOPT, "CVOPT", "CV calculation opt");
    r(XTOPT, "XTOPT", "XT calculation opt");
    r(FLOPT, "FLOPT", "FL calculation opt");
    r(CVMAX, "CVMAX", "Maximum valve coefficient");
    r(CV, "CV", "Valve coefficient");
    r(POS, "POS", "Valve open position");
    r(POSX, "POSX", "Valve % Opening");
    r(CVAL, "CVAL", "Valve coefficient");
    r(FLVAL, "FLVAL", "Pressure recovery factor");
    r(XTVAL, "XTVAL", "Pressure drop ratio factor");
    r(CVLOW, "CVLOW", nullptr);
    r(CVUP, "CVUP", nullptr);
    r(FLLOW, "FLLOW", nullptr);
    r(FLUP, "FLUP", nullptr);
    r(XTLOW, "XTLOW", nullptr);
    r(XTUP, "XTUP", nullptr);
    r(FL_DAT, "FL_DAT", "Pressure recovery factor data available");
    r(XT_DAT, "XT_DAT", "Pressure recovery factor data available");
  }
  void dims() {
    (*POSX).SetDim(NPOINTS);
    (*CVAL).SetDim(NPOINTS);
    (*FLVAL).SetDim(NPOINTS);
    (*XTVAL).SetDim(NPOINTS);
  }
  template <class A>
  void assignments(A& a) {
    // The valve's size, its coefficient at full opening, is only ever
    // above 0: at 0 no opening passes anything.
    CVMAX.RequireNotNegative(true), CVMAX.RequireAboveLower();
    a(1, BLOCKVERSION, "13.2");
    a(2, NPTS.VALUE(), 0);
    a(3, NPOINTS, ZQ_IntSetValue(1, NPTS.v()));
    a(4, CVMAX.SPEC(), ZQ_Fixed);
    for (ZQ_IntegerSetIter i(NPOINTS.v()); i.Next();) a(5, POSX(i.v()).SPEC(), ZQ_Fixed);
    for (ZQ_IntegerSetIter i(NPOINTS.v()); i.Next();) a(6, CVAL(i.v()).SPEC(), ZQ_Fixed);
    for (ZQ_IntegerSetIter i(NPOINTS.v()); i.Next();) a(7, FLVAL(i.v()).SPEC(), ZQ_Fixed);
    for (ZQ_IntegerSetIter i(NPOINTS.v()); i.Next();) a(8, XTVAL(i.v()).SPEC(), ZQ_Fixed);
    a(9, CVLOW.SPEC(), ZQ_Fixed);
    a(10, CVUP.SPEC(), ZQ_Fixed);
    a(11, FLLOW.SPEC(), ZQ_Fixed);
    a(12, FLUP.SPEC(), ZQ_Fixed);
    a(13, XTLOW.SPEC(), ZQ_Fixed);
    a(14, XTUP.SPEC(), ZQ_Fixed);
    a(15, FL_DAT, "No");
    a(16, XT_DAT, "No");
    // The holder's FL and XT are free exactly where a call computes them.
    switch (FactorsOf(false)) {
      case Factors::None:
        if (VersionTwenty(false)) {
          a(17, (*FL).SPEC(), ZQ_Fixed);
          a(18, (*XT).SPEC(), ZQ_Fixed);
        } else {
          a(27, (*FL).SPEC(), ZQ_Fixed);
          a(28, (*XT).SPEC(), ZQ_Fixed);
        }
        break;
      case Factors::XtOnly:
        a(19, (*FL).SPEC(), ZQ_Fixed);
        a(20, (*XT).SPEC(), ZQ_Free);
        break;
      case Factors::FlOnly:
        a(21, (*FL).SPEC(), ZQ_Free);
        a(22, (*XT).SPEC(), ZQ_Fixed);
        break;
      case Factors::Both:
        a(23, (*FL).SPEC(), ZQ_Free);
        a(24, (*XT).SPEC(), ZQ_Free);
        break;
      case Factors::BothEarlier:
        a(25, (*FL).SPEC(), ZQ_Free);
        a(26, (*XT).SPEC(), ZQ_Free);
        break;
    }
  }

  // Which factor calls block 1 makes.
  enum class Factors { None, XtOnly, FlOnly, Both, BothEarlier };
  // Which characteristic block 2 holds.
  enum class Characteristic {
    None,
    Linear,
    Parabolic,
    Hyperbolic,
    SquareRoot,
    QuickOpening,
    EqualPercentage,
    UserTable
  };
  struct Selection {
    Factors factors = Factors::None;
    Characteristic characteristic = Characteristic::None;
  };
  // The choice the current options make (read with fv() when `final`,
  // else with v(): the two readings of the host's protocol).
  Selection CurrentSelection(bool final) const;
  bool VersionTwenty(bool final) const;
  Factors FactorsOf(bool final) const;

  VR_EQUATIONS;

 private:
  Selection m_selection;
  bool m_selected = false;
};
