// Two-phase liquid holdup and flow pattern by Beggs and Brill (ZQ_BBH).
//
// From the no-slip liquid fraction LAMDA, the diameter DIAMSI (m), the
// mixture velocity VELSI (m/s, either sign), the liquid density RHOLSI
// (kg/m³), the surface tension SIGMASI and the inclination THETA (radians,
// negative downhill) it forms, in feet and pounds, the Froude number NFR
// and the liquid velocity number NLV, places the flow against the four
// boundary lines of the flow-pattern map (LINE1 to LINE4, base-10
// logarithms of the boundary Froude numbers), computes the holdup of the
// segregated, intermittent, distributed and transition patterns with the
// inclination correction, and blends them through smooth steps
// 0.5 (1 + tanh((x - x0) / w)) into HL, at most 1.
//
// The holder supplies the inputs above and the two step widths, real
// parameters of its own named LAMDA_BW and NFR_BW.  SINPHI follows THETA
// when the assignments run.  The sign of THETA chooses the last block's
// equations; the choice made when the equations are set up holds until
// they are set up again, so the entries always fall on the registered
// places.
#pragma once
#include "framework/framework.h"
#include "platform/base/ferrant.h"

class ZQ_BBH : public ZQ_Frame<ZQ_BBH, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_BBH(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model BBH\t2006.5"; }

  // --- the holder's step widths ---
  ZQ_External<ZQ_REALPARAMETER> LAMDA_BW, NFR_BW;
  // --- unit factors and constants ---
  ZQ_REALPARAMETER ZLCONV, RCONV, VCONV, SCONV, PCONST_GSUBC, SINPHI, EPS, THETA;
  // --- inputs ---
  ZQ_FRACTION LAMDA;
  ZQ_LENGTH DIAMSI;
  ZQ_VELOCITY_REV VELSI;
  ZQ_POS_LARGE RHOLSI, SIGMASI;
  // --- result ---
  ZQ_FRACTION HL;
  // --- converted inputs and dimensionless groups ---
  ZQ_POS_LARGE DIAM, VMIX, DENL, SIG, VSL, NFR, NLV;
  // --- the flow-pattern map ---
  ZQ_POS_LARGE LINE1, LINE2, LINE3, LINE4, AX, XTEMP;
  ZQ_NOTYPE C, PSI;
  ZQ_POS_LARGE HL1, XTEMP2;
  ZQ_NOTYPE C2, PSI2;
  ZQ_POS_LARGE HL2;
  ZQ_REALPARAMETER PI;
  ZQ_FRACTION NFR_LINE1_AV, NFR_LINE2_AV, NFR_LINE3_AV, NFR_BORDER_AV, LAMDA_AV, NFR_MIN_AV;
  ZQ_POS_LARGE HL3, XTEMP1;
  ZQ_NOTYPE C1;
  ZQ_POS_LARGE PSI1, HL4, HLA, HLB;

  template <class R>
  void members(R& r) {
    r(LAMDA_BW, "LAMDA_BW", nullptr);
    r(NFR_BW, "NFR_BW", nullptr);
    r(ZLCONV, "ZLCONV", nullptr);
    r(RCONV, "RCONV", nullptr);
    r(VCONV, "VCONV", nullptr);
    r(SCONV, "SCONV", nullptr);
    r(PCONST_GSUBC, "PCONST_GSUBC", nullptr);
    r(SINPHI, "SINPHI", nullptr);
    r(EPS, "EPS", nullptr);
    r(THETA, "THETA", nullptr);
    r(LAMDA, "LAMDA", nullptr);
    r(DIAMSI, "DIAMSI", nullptr);
    r(VELSI, "VELSI", nullptr);
    r(RHOLSI, "RHOLSI", nullptr);
    r(SIGMASI, "SIGMASI", nullptr);
    r(HL, "HL", nullptr);
    r(DIAM, "DIAM", nullptr);
    r(VMIX, "VMIX", nullptr);
    r(DENL, "DENL", nullptr);
    r(SIG, "SIG", nullptr);
    r(VSL, "VSL", nullptr);
    r(NFR, "NFR", nullptr);
    r(NLV, "NLV", nullptr);
    r(LINE1, "LINE1", nullptr);
    r(LINE2, "LINE2", nullptr);
    r(LINE3, "LINE3", nullptr);
    r(LINE4, "LINE4", nullptr);
    r(AX, "AX", nullptr);
    r(XTEMP, "XTEMP", nullptr);
    r(C, "C", nullptr);
    r(PSI, "PSI", nullptr);
    r(HL1, "HL1", nullptr);
    r(XTEMP2, "XTEMP2", nullptr);
    r(C2, "C2", nullptr);
    r(PSI2, "PSI2", nullptr);
    r(HL2, "HL2", nullptr);
    r(PI, "PI", nullptr);
    r(NFR_LINE1_AV, "NFR_LINE1_AV", nullptr);
    r(NFR_LINE2_AV, "NFR_LINE2_AV", nullptr);
    r(NFR_LINE3_AV, "NFR_LINE3_AV", nullptr);
    r(NFR_BORDER_AV, "NFR_BORDER_AV", nullptr);
    r(LAMDA_AV, "LAMDA_AV", nullptr);
    r(NFR_MIN_AV, "NFR_MIN_AV", nullptr);
    r(HL3, "HL3", nullptr);
    r(XTEMP1, "XTEMP1", nullptr);
    r(C1, "C1", nullptr);
    r(PSI1, "PSI1", nullptr);
    r(HL4, "HL4", nullptr);
    r(HLA, "HLA", nullptr);
    r(HLB, "HLB", nullptr);
  }

  template <class A>
  void assignments(A& a) {
    a(1, ZLCONV, 0.3048);
    DIAMSI.RequireAboveLower();
    a(2, RCONV, 0.062428);
    a(3, VCONV, 1488.2);
    a(4, SCONV, 2.204634);
    a(5, PCONST_GSUBC, 32.174);
    a(6, EPS, 0.00001);
    a(7, VMIX.LOWER(), 0.00001);
    a(8, VSL.LOWER(), 1e-10);
    a(9, NFR.LOWER(), 1e-12);
    a(10, NLV.LOWER(), 1e-12);
    a(11, LINE1.LOWER(), 0.9);
    a(12, LINE1.UPPER(), 3);
    a(13, LINE2.LOWER(), -3.5);
    a(14, LINE2.UPPER(), 10);
    a(15, LINE3.LOWER(), -1.5);
    a(16, LINE3.UPPER(), 7);
    a(17, LINE4.LOWER(), -0.5);
    a(18, LINE4.UPPER(), 35);
    a(19, XTEMP.LOWER(), 1e-10);
    a(20, HL1.LOWER(), -1000);
    a(21, HL1.UPPER(), 1000);
    a(22, XTEMP2.LOWER(), 1e-10);
    a(23, HL2.LOWER(), -1000);
    a(24, HL2.UPPER(), 1000);
    a(25, PI, 3.141592653);
    a(26, NFR_LINE1_AV.LOWER(), -100);
    a(27, NFR_LINE1_AV.UPPER(), 100);
    a(28, NFR_LINE2_AV.LOWER(), -100);
    a(29, NFR_LINE2_AV.UPPER(), 100);
    a(30, NFR_LINE3_AV.LOWER(), -100);
    a(31, NFR_LINE3_AV.UPPER(), 100);
    a(32, NFR_BORDER_AV.LOWER(), -100);
    a(33, NFR_BORDER_AV.UPPER(), 100);
    a(34, LAMDA_AV.LOWER(), -100);
    a(35, LAMDA_AV.UPPER(), 100);
    a(36, NFR_MIN_AV.LOWER(), -100);
    a(37, NFR_MIN_AV.UPPER(), 100);
    a(38, HL3.LOWER(), -1000);
    a(39, HL3.UPPER(), 1000);
    a(40, XTEMP1.LOWER(), 1e-10);
    a(41, HL4.LOWER(), -1000);
    a(42, HL4.UPPER(), 1000);
    a(43, HLA.LOWER(), -1000);
    a(44, HLA.UPPER(), 1000);
    a(45, HLB.LOWER(), -1000);
    a(46, HLB.UPPER(), 1000);
    a(47, SINPHI, InclinationTerm(THETA.v()));
  }

  // s - s³/3 with s = sin(1.8 θ), formed as the assignment forms it.
  static double InclinationTerm(double theta);

  // Whether the last block holds the downhill equations (THETA < 0), as
  // chosen when the equations were set up.
  bool Downhill() const { return m_downhill; }

  VR_EQUATIONS;

 private:
  bool m_downhill = false;
  bool m_decided = false;
};
