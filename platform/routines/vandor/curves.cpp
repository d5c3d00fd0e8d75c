// Performance curves of pumps (sppumpcurve) and compressors (sppcurve): the
// curve value at a flow and a shaft speed, read from tabulated curves or
// from polynomial coefficients, with analytic derivatives for every input
// value.  The compressor also returns its surge and stonewall margins.
//
// Options: the curve form ("Tabular data", "Polynomials", "Extended
// Polynomials"), the interpolation method (read as linear) and the
// compressor's extrapolation switch ("No": the flow is held between surge
// and stonewall).
//
// Further notes: README.md in this folder, section "curves.cpp".
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

#include "platform/routines/routine_support.h"
#include "platform/zek/zek_record.h"

namespace {

// A value with its derivatives by input value, kept as a sparse sum.
struct Lin {
  double v = 0.0;
  std::vector<std::pair<int, double>> d;

  static Lin Input(double value, int index) { return Lin{value, {{index, 1.0}}}; }
  void Add(const Lin& o, double factor) {
    v += factor * o.v;
    for (const auto& [k, s] : o.d) d.emplace_back(k, factor * s);
  }
  void AddSlope(int index, double s) { d.emplace_back(index, s); }
};

// Where each input's values start in the input-value numbering, and the
// sizes of its dimensions.
struct Shape {
  int first = 0, count = 1, rows = 1, cols = 1;
};

std::vector<Shape> Shapes(const routines::Args& a, const unsigned char* dims, int nIn) {
  std::vector<Shape> s(static_cast<size_t>(nIn));
  int entry = 0, value = 0;
  for (int i = 0; i < nIn; ++i) {
    Shape& sh = s[static_cast<size_t>(i)];
    if (dims[i] >= 1) sh.rows = std::max(0, a.Dim(entry++));
    if (dims[i] >= 2) sh.cols = std::max(0, a.Dim(entry++));
    sh.count = sh.rows * sh.cols;
    sh.first = value;
    value += sh.count;
  }
  return s;
}

bool SameText(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Argument positions of the two routines (-1: the routine has none).
struct Positions {
  int format, nCurve, nPoint, nPoints, extrapolate, speed, curveSpeeds, values, flows, coefs,
      surge, stonewall, flow, method;
};
constexpr Positions kPump{0, 1, 2, 3, -1, 4, 5, 6, 7, 8, -1, -1, 9, 10};
constexpr unsigned char kPumpDims[] = {0, 0, 0, 1, 0, 1, 2, 2, 2, 0, 0};
constexpr Positions kCompressor{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
constexpr unsigned char kCompressorDims[] = {0, 0, 0, 1, 0, 0, 1, 2, 2, 2, 1, 1, 0, 0};

enum class Format { Tabular, Polynomial, Extended };

class CurveReader {
 public:
  CurveReader(const routines::Args& a, const Positions& p, const unsigned char* dims, int nIn)
      : m_a(a), m_p(p), m_shape(Shapes(a, dims, nIn)) {}

  // Reads and checks the curve description; false with m_error set when
  // it cannot define a curve.
  bool Prepare() {
    int total = 0;
    for (const Shape& s : m_shape) total += s.count;
    if (total != m_a.InputValueCount())
      return Refuse("the arguments do not match the declaration (" + std::to_string(total) +
                    " input values, the call has " + std::to_string(m_a.InputValueCount()) + ")");
    const std::string format = m_a.Text(m_p.format);
    if (SameText(format, "Tabular data"))
      m_format = Format::Tabular;
    else if (SameText(format, "Polynomials"))
      m_format = Format::Polynomial;
    else if (SameText(format, "Extended Polynomials"))
      m_format = Format::Extended;
    else
      return Refuse("unknown curve format \"" + format + "\"");

    const Shape& val = shape(m_p.values);
    const Shape& flo = shape(m_p.flows);
    const Shape& coef = shape(m_p.coefs);
    int n = m_a.Integer(m_p.nCurve);
    if (m_format == Format::Tabular) {
      n = std::min({n, val.rows, flo.rows, shape(m_p.nPoints).count, shape(m_p.curveSpeeds).count});
    } else if (m_format == Format::Polynomial) {
      n = std::min({n, coef.rows, shape(m_p.curveSpeeds).count});
      if (m_p.surge >= 0) n = std::min({n, shape(m_p.surge).count, shape(m_p.stonewall).count});
    } else {
      n = std::min({1, coef.rows});
      if (m_p.surge >= 0) n = std::min({n, shape(m_p.surge).count, shape(m_p.stonewall).count});
    }
    if (n < 1) return Refuse("no curve to read (check the curve count and the table sizes)");

    m_curves.resize(static_cast<size_t>(n));
    std::iota(m_curves.begin(), m_curves.end(), 0);
    if (m_format == Format::Tabular) {
      const int cols = std::min(val.cols, flo.cols);
      m_points.assign(static_cast<size_t>(n), 0);
      for (int i = 0; i < n; ++i) {
        const int m = std::min({m_a.Integer(m_p.nPoints, i), m_a.Integer(m_p.nPoint), cols});
        if (m < 2)
          return Refuse("curve " + std::to_string(i + 1) + " has fewer than two points");
        for (int j = 0; j + 1 < m; ++j)
          if (!(flow(i, j + 1) > flow(i, j)))
            return Refuse("the flows of curve " + std::to_string(i + 1) +
                          " do not increase (points " + std::to_string(j + 1) + " and " +
                          std::to_string(j + 2) + ")");
        m_points[static_cast<size_t>(i)] = m;
      }
    }
    if (m_format != Format::Extended && n > 1) {
      std::sort(m_curves.begin(), m_curves.end(),
                [&](int x, int y) { return curveSpeed(x) < curveSpeed(y); });
      for (int k = 0; k + 1 < n; ++k)
        if (!(curveSpeed(m_curves[k + 1]) > curveSpeed(m_curves[k])))
          return Refuse("curves " + std::to_string(m_curves[k] + 1) + " and " +
                        std::to_string(m_curves[k + 1] + 1) + " have the same speed");
    }
    return true;
  }

  // The flow at which the curves are read, the surge and stonewall flows.
  Lin Flow() const { return in(m_p.flow); }
  Lin Surge() const {
    if (m_format == Format::Extended) return in(m_p.surge);
    return acrossSpeeds([&](int i) {
      if (m_format == Format::Tabular) return Lin::Input(flow(i, 0), flowIndex(i, 0));
      return in(m_p.surge, i);
    });
  }
  Lin Stonewall() const {
    if (m_format == Format::Extended) return in(m_p.stonewall);
    return acrossSpeeds([&](int i) {
      if (m_format == Format::Tabular) {
        const int last = m_points[static_cast<size_t>(i)] - 1;
        return Lin::Input(flow(i, last), flowIndex(i, last));
      }
      return in(m_p.stonewall, i);
    });
  }

  // The curve value at flow q and the routine's speed.
  Lin Value(const Lin& q) const {
    if (m_format == Format::Extended) return extended(q);
    return acrossSpeeds([&](int i) {
      return m_format == Format::Tabular ? tabular(i, q) : polynomial(i, q);
    });
  }

  const std::string& Error() const { return m_error; }

  // Writes value k and, on a derivative call, its row of derivatives.
  void Put(routines::Args& out, int k, const Lin& x) const {
    out.Out(k) = x.v;
    if (!out.WantsDerivatives()) return;
    std::vector<double> row(static_cast<size_t>(m_a.InputValueCount()), 0.0);
    for (const auto& [v, s] : x.d)
      if (v >= 0 && v < static_cast<int>(row.size())) row[static_cast<size_t>(v)] += s;
    for (size_t v = 0; v < row.size(); ++v)
      if (row[v] != 0.0) out.Derivative(k, static_cast<int>(v), row[v]);
  }

 private:
  const Shape& shape(int arg) const { return m_shape[static_cast<size_t>(arg)]; }
  Lin in(int arg, int element = 0) const {
    return Lin::Input(m_a.Real(arg, element), shape(arg).first + element);
  }
  double curveSpeed(int i) const { return m_a.Real(m_p.curveSpeeds, i); }
  // Matrices run with the first index (the curve) fastest.
  int cell(int arg, int i, int j) const { return i + j * shape(arg).rows; }
  double flow(int i, int j) const { return m_a.Real(m_p.flows, cell(m_p.flows, i, j)); }
  int flowIndex(int i, int j) const { return shape(m_p.flows).first + cell(m_p.flows, i, j); }
  double coef(int i, int k) const {
    return k < shape(m_p.coefs).cols ? m_a.Real(m_p.coefs, cell(m_p.coefs, i, k)) : 0.0;
  }
  int coefIndex(int i, int k) const {
    return k < shape(m_p.coefs).cols ? shape(m_p.coefs).first + cell(m_p.coefs, i, k) : -1;
  }

  // Curve i at q: the segment that holds q, or the end segment beyond the
  // table.
  Lin tabular(int i, const Lin& q) const {
    const int m = m_points[static_cast<size_t>(i)];
    int j = 0;
    while (j < m - 2 && q.v >= flow(i, j + 1)) ++j;
    const int yv = m_p.values;
    const double x0 = flow(i, j), x1 = flow(i, j + 1);
    const double y0 = m_a.Real(yv, cell(yv, i, j)), y1 = m_a.Real(yv, cell(yv, i, j + 1));
    const double h = x1 - x0, s = (y1 - y0) / h, t = (q.v - x0) / h;
    Lin r;
    r.v = y0 + (q.v - x0) * s;
    r.Add(Lin{0.0, q.d}, s);
    r.AddSlope(shape(yv).first + cell(yv, i, j), 1.0 - t);
    r.AddSlope(shape(yv).first + cell(yv, i, j + 1), t);
    r.AddSlope(flowIndex(i, j), -s * (1.0 - t));
    r.AddSlope(flowIndex(i, j + 1), -s * t);
    return r;
  }

  Lin polynomial(int i, const Lin& q) const {
    Lin r;
    double slope = 0.0, power = 1.0;
    for (int k = 0; k < 4; ++k) {
      r.v += coef(i, k) * power;
      if (k > 0) slope += k * coef(i, k) * std::pow(q.v, k - 1);
      if (coefIndex(i, k) >= 0) r.AddSlope(coefIndex(i, k), power);
      power *= q.v;
    }
    r.Add(Lin{0.0, q.d}, slope);
    return r;
  }

  Lin extended(const Lin& q) const {
    const Lin n = in(m_p.speed);
    Lin r;
    double slopeQ = 0.0, slopeN = 0.0, power = 1.0;
    for (int k = 0; k < 4; ++k) {
      const double c = coef(0, k) + coef(0, k + 4) * n.v;
      r.v += c * power;
      if (k > 0) slopeQ += k * c * std::pow(q.v, k - 1);
      slopeN += coef(0, k + 4) * power;
      if (coefIndex(0, k) >= 0) r.AddSlope(coefIndex(0, k), power);
      if (coefIndex(0, k + 4) >= 0) r.AddSlope(coefIndex(0, k + 4), n.v * power);
      power *= q.v;
    }
    r.Add(Lin{0.0, q.d}, slopeQ);
    r.Add(Lin{0.0, n.d}, slopeN);
    return r;
  }

  // Per-curve quantities taken to the routine's speed: linear through the
  // two nearest curves, continued beyond the outer curves.
  template <class PerCurve>
  Lin acrossSpeeds(PerCurve perCurve) const {
    const int n = static_cast<int>(m_curves.size());
    if (n == 1) return perCurve(m_curves[0]);
    const Lin speed = in(m_p.speed);
    int a = 0;
    while (a < n - 2 && speed.v >= curveSpeed(m_curves[a + 1])) ++a;
    const int ia = m_curves[a], ib = m_curves[a + 1];
    const Lin va = perCurve(ia), vb = perCurve(ib);
    const double na = curveSpeed(ia), nb = curveSpeed(ib), span = nb - na;
    const double w = (speed.v - na) / span, dv = vb.v - va.v;
    Lin r;
    r.Add(va, 1.0 - w);
    r.Add(vb, w);
    r.Add(Lin{0.0, speed.d}, dv / span);
    const int first = shape(m_p.curveSpeeds).first;
    r.AddSlope(first + ia, -dv * (1.0 - w) / span);
    r.AddSlope(first + ib, -dv * w / span);
    return r;
  }

  bool Refuse(const std::string& why) {
    m_error = why;
    return false;
  }

  const routines::Args& m_a;
  Positions m_p;
  std::vector<Shape> m_shape;
  Format m_format = Format::Tabular;
  std::vector<int> m_curves;  // curve numbers (0-based) in order of speed
  std::vector<int> m_points;  // points used per curve (tabular)
  std::string m_error;
};

// 100·(x − ref)/ref with its derivatives; 0 for a zero reference.
Lin Percent(const Lin& x, const Lin& ref, double sign) {
  Lin r;
  if (ref.v == 0.0) return r;
  r.v = sign * 100.0 * (x.v - ref.v) / ref.v;
  r.Add(Lin{0.0, x.d}, sign * 100.0 / ref.v);
  r.Add(Lin{0.0, ref.d}, -sign * 100.0 * x.v / (ref.v * ref.v));
  return r;
}

}  // namespace

// Pump curve: the curve value at the flow (input 10) and shaft speed
// (input 5).  The pre-call is answered like a value call.
VR_ROUTINE(KR55IF_sppumpcurve) {
  routines::Args a = VR_ROUTINE_ARGS;
  CurveReader curves(a, kPump, kPumpDims, 11);
  if (!curves.Prepare()) return routines::Refuse(a, "sppumpcurve", curves.Error());
  curves.Put(a, 0, curves.Value(curves.Flow()));
  a.Succeed();
}

// Compressor curve: the curve value, the percentage above surge and the
// percentage below stonewall.  The pre-call is answered like a value call.
VR_ROUTINE(KR55IF_sppcurve) {
  routines::Args a = VR_ROUTINE_ARGS;
  CurveReader curves(a, kCompressor, kCompressorDims, 14);
  if (!curves.Prepare()) return routines::Refuse(a, "sppcurve", curves.Error());
  const Lin q = curves.Flow(), surge = curves.Surge(), stonewall = curves.Stonewall();
  Lin read = q;
  // "No" holds the flow inside the operating range; limits that are not
  // in order (not given, or crossed while the solver moves a free surge
  // value) leave the flow as it is.
  if (SameText(a.Text(kCompressor.extrapolate), "No") && surge.v < stonewall.v) {
    if (q.v < surge.v) read = surge;
    if (q.v > stonewall.v) read = stonewall;
  }
  curves.Put(a, 0, curves.Value(read));
  curves.Put(a, 1, Percent(q, surge, 1.0));
  curves.Put(a, 2, Percent(q, stonewall, -1.0));
  a.Succeed();
}
