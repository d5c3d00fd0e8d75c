// The members that describe the curves, registered the same way by the
// pump and the compressor curve models: the four curve options, then the
// curve and point counts, the curve set with the points of each curve,
// and the table sizes.
#pragma once

namespace vandor::curves {

template <class R, class M>
void RegisterCurveChoice(R& r, M& m) {
  r(m.CURVEFORMAT, "CURVEFORMAT", "Performance curve format");
  r(m.PERFVAR, "PERFVAR", "Performance variable");
  r(m.EFFVAR, "EFFVAR", "Efficiency variable");
  r(m.FLOWVAR, "FLOWVAR", "Flow variable");
  r(m.NCURVE, "NCURVE", "Number of curves");
  r(m.NPOINT, "NPOINT", "Maximum number of points per performance curve");
  r(m.NPOINTE, "NPOINTE", "Maximum number of points per efficiency curve");
  r(m.NCURVES, "NCURVES", nullptr);
  r(m.NPOINTS, "NPOINTS", "Number of points per performance curve");
  r(m.NPOINTSE, "NPOINTSE", "Number of points per efficiency curve");
  r(m.NCT, "NCT", "Number of tabular data curves");
  r(m.NPT, "NPT", "Number of points per performance curve");
  r(m.NPTE, "NPTE", "Number of points per efficiency curve");
}

}  // namespace vandor::curves
