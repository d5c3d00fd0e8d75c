// Vessel geometry: the liquid volume at a level (PLEVVES), the total volume
// (PVTVOL) and the wall area wetted up to a level (PWETAREAVES), for
// vertical and horizontal cylinders with flat, 2:1 elliptical or
// hemispherical heads.
//
// HT is the cylinder's length between the head tangent lines, the heads
// come on top of it (the models' shell-plus-heads areas read it so).  A
// vertical level counts from the bottom of the lower head, a horizontal one
// from the bottom of the shell.  The slopes with respect to the level, HT
// and the diameter are carried through the formulas as forward
// derivatives.
#include <cctype>
#include <cmath>
#include <string>

#include "platform/routines/routine_support.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A value with its partials with respect to (level, HT, diameter).
struct D3 {
  double v = 0.0;
  double d[3] = {0.0, 0.0, 0.0};
};

D3 Const(double x) {
  D3 r;
  r.v = x;
  return r;
}
D3 Seed(double x, int k) {
  D3 r;
  r.v = x;
  r.d[k] = 1.0;
  return r;
}
// f(x) for a value whose slope df/dx is known.
D3 Chain(double value, double slope, const D3& x) {
  D3 r;
  r.v = value;
  for (int k = 0; k < 3; ++k) r.d[k] = slope * x.d[k];
  return r;
}
D3 operator+(D3 a, const D3& b) {
  a.v += b.v;
  for (int k = 0; k < 3; ++k) a.d[k] += b.d[k];
  return a;
}
D3 operator-(D3 a, const D3& b) {
  a.v -= b.v;
  for (int k = 0; k < 3; ++k) a.d[k] -= b.d[k];
  return a;
}
D3 operator*(const D3& a, const D3& b) {
  D3 r;
  r.v = a.v * b.v;
  for (int k = 0; k < 3; ++k) r.d[k] = a.d[k] * b.v + a.v * b.d[k];
  return r;
}
D3 operator/(const D3& a, const D3& b) {
  D3 r;
  r.v = a.v / b.v;
  for (int k = 0; k < 3; ++k) r.d[k] = (a.d[k] - r.v * b.d[k]) / b.v;
  return r;
}
D3 operator*(double s, D3 a) {
  a.v *= s;
  for (double& x : a.d) x *= s;
  return a;
}
D3 operator-(double s, const D3& a) { return Const(s) - a; }

// Circular segment area below depth y in a circle of radius r (0 < y < 2r),
// with its exact partials: dA/dy = 2s, dA/dr = 2r acos(1 - y/r) - 2s.
D3 Segment(const D3& y, const D3& r) {
  const double s = std::sqrt(y.v * (2.0 * r.v - y.v));
  const double angle = std::acos((r.v - y.v) / r.v);
  D3 out;
  out.v = r.v * r.v * angle - (r.v - y.v) * s;
  const double dy = 2.0 * s, dr = 2.0 * r.v * angle - 2.0 * s;
  for (int k = 0; k < 3; ++k) out.d[k] = dy * y.d[k] + dr * r.d[k];
  return out;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

enum class Head { kFlat, kElliptical, kHemispherical };

// The head type by the models' texts, compared without case; false for any
// other text.
bool ParseHead(const std::string& text, Head* head) {
  const std::string t = Lower(text);
  if (t == "flat") *head = Head::kFlat;
  else if (t == "elliptical") *head = Head::kElliptical;
  else if (t == "hemispherical") *head = Head::kHemispherical;
  else return false;
  return true;
}

// Anything but "Horizontal" is a vertical vessel, as the fire model reads it.
bool IsHorizontal(const std::string& text) { return Lower(text) == "horizontal"; }

// Area of one head as a multiple of pi D^2: the factors by which the fire
// model takes the lower head off the wetted area (a flat end is the disc).
// Twice these are the stage's shell-plus-heads factors, 0.69008649 to its
// eight digits.
double HeadAreaFactor(Head h) {
  return h == Head::kFlat ? 0.25 : (h == Head::kElliptical ? 0.3450432495 : 0.5);
}

// The vessel's dimensions, negative inputs taken as 0.
struct Shape {
  Head head;
  D3 r;      // radius
  D3 len;    // cylinder length HT
  D3 depth;  // depth of one head: 0, r/2 or r
  D3 heads;  // volume of both heads, 4/3 pi r^2 depth
  D3 full;   // total volume
};

Shape MakeShape(const D3& ht, const D3& diam, Head head) {
  Shape s;
  s.head = head;
  s.len = ht.v > 0.0 ? ht : Const(0.0);
  s.r = diam.v > 0.0 ? 0.5 * diam : Const(0.0);
  s.depth = head == Head::kFlat ? Const(0.0) : (head == Head::kElliptical ? 0.5 * s.r : s.r);
  s.heads = (4.0 * kPi / 3.0) * (s.r * s.r * s.depth);
  s.full = kPi * (s.r * s.r * s.len) + s.heads;
  return s;
}

// Share of the floor slope: near an empty or a full vessel the geometric
// volume's slope in the level falls to zero (the apex of a dished head,
// the bottom and top of a horizontal shell), and the level could not be
// solved from a volume there.  A term mu * Smax * y (1 - y/b)^3 over the
// end zone [0, b] (b the head depth, or the radius of a horizontal shell)
// keeps the slope at least mu times the widest cross-section Smax.  It
// vanishes at y = 0 and y = b, and at y = b so do its slope and its
// curvature: the volume at a full head, at half a horizontal shell and at
// the full level stays exact, and it joins the cylinder (or the shell's
// upper half) with the geometry's own slope and curvature.  A jump in the
// curvature there is a kink a run steps across without a root: an
// overflowing decanter whose water layer passes its lower head's tangent
// line was cut to IDA's first order there and stayed at it for some 45 h
// of model time (relTol 1e-10: 261,617 steps, 254,353 of them rejected;
// 2,055 and 84 with the curvature kept).  For mu < 2.8 the slope stays positive
// throughout (it is Smax (x + mu (1 - u)^2 (1 - 4u)) or more, x = 2u - u^2,
// u = y/b).  It moves the volume by at most 0.6 % of the vessel's.
constexpr double kFloorShare = 0.05;

// Volume below level y in the lower end zone, 0 < y <= b.
D3 VerticalEndZone(const Shape& s, const D3& y, const D3& floorSlope) {
  const D3 u = y / s.depth;
  // Head of depth b: V = (Vh) u^2 (3 - u) / 2, Vh = 2/3 pi r^2 b.
  const D3 geometric = 0.25 * (s.heads * u * u * (3.0 - u));
  const D3 w = 1.0 - u;
  return geometric + floorSlope * y * w * w * w;
}

D3 HorizontalEndZone(const Shape& s, const D3& y, const D3& floorSlope) {
  const D3 u = y / s.r;
  // Shell segment times length, and both heads together as a scaled sphere
  // cut at depth y: fraction u^2 (3 - u) / 4.
  const D3 geometric = s.len * Segment(y, s.r) + 0.25 * (s.heads * u * u * (3.0 - u));
  const D3 w = 1.0 - u;
  return geometric + floorSlope * y * w * w * w;
}

D3 LiquidVolume(const Shape& s, const D3& level, bool horizontal) {
  if (!(s.r.v > 0.0)) return Const(0.0);
  if (horizontal) {
    const D3 diam = 2.0 * s.r;
    // Widest cross-section, at mid height: shell 2 r L plus heads 3/4 Vh2 / r.
    const D3 widest = 2.0 * (s.r * s.len) + 0.75 * (s.heads / s.r);
    const D3 m = kFloorShare * widest;
    // Below empty and above full the volume goes on with the end slope.
    if (level.v <= 0.0) return m * level;
    if (level.v <= s.r.v) return HorizontalEndZone(s, level, m);
    if (level.v < diam.v) return s.full - HorizontalEndZone(s, diam - level, m);
    return s.full + m * (level - diam);
  }
  const D3 area = kPi * (s.r * s.r);
  if (s.head == Head::kFlat) return area * level;
  const D3 m = kFloorShare * area;
  const D3 top = s.len + 2.0 * s.depth;
  if (level.v <= 0.0) return m * level;
  if (level.v <= s.depth.v) return VerticalEndZone(s, level, m);
  if (level.v <= s.depth.v + s.len.v) return 0.5 * s.heads + area * (level - s.depth);
  if (level.v < top.v) return s.full - VerticalEndZone(s, top - level, m);
  return s.full + m * (level - top);
}

// Wetted share of a 2:1 elliptical head's area (vertical axis) from its
// lowest point to the fraction u of its depth: the zone of an oblate
// spheroid, whose area element grows as sqrt(1 + 3 z^2) along the axis.
D3 EllipticalZone(const D3& u) {
  auto phi = [](double z) {
    return z * std::sqrt(1.0 + 3.0 * z * z) + std::asinh(std::sqrt(3.0) * z) / std::sqrt(3.0);
  };
  const double whole = phi(1.0);
  const double z = u.v - 1.0;
  return Chain((phi(z) + whole) / whole, 2.0 * std::sqrt(1.0 + 3.0 * z * z) / whole, u);
}

// Wetted share of one head's area below the fraction u of its depth.
D3 VerticalHeadShare(Head head, const D3& u) {
  // A hemisphere's zone area grows linearly with its height.
  return head == Head::kElliptical ? EllipticalZone(u) : u;
}

// Wetted share of the area of the two heads of a horizontal vessel at
// level y: the segment's share of the disc for flat ends, y / D for a
// hemisphere (a sphere's zone); an elliptical head lies between the two
// and takes their mean (within 0.5 % of its area of the exact zone).
D3 HorizontalHeadShare(Head head, const D3& y, const D3& r) {
  const D3 flat = Segment(y, r) / (kPi * (r * r));
  const D3 sphere = y / (2.0 * r);
  if (head == Head::kFlat) return flat;
  if (head == Head::kHemispherical) return sphere;
  return 0.5 * (flat + sphere);
}

D3 WettedArea(const Shape& s, const D3& level, bool horizontal) {
  if (!(s.r.v > 0.0)) return Const(0.0);
  const D3 diam = 2.0 * s.r;
  const D3 headsArea = (2.0 * HeadAreaFactor(s.head) * kPi) * (diam * diam);
  const D3 shellArea = kPi * (diam * s.len);
  if (horizontal) {
    // The level is clamped to the shell.
    if (level.v <= 0.0) return Const(0.0);
    if (level.v >= diam.v) return shellArea + headsArea;
    const double x = (s.r.v - level.v) / s.r.v;
    const double root = std::sqrt(level.v * (diam.v - level.v));
    // Wetted angle theta = 2 acos((r - y) / r); partials from d/dy = 2 / root
    // and d/dr = -2 y / (r root).
    D3 theta;
    theta.v = 2.0 * std::acos(x);
    for (int k = 0; k < 3; ++k)
      theta.d[k] = 2.0 / root * level.d[k] - 2.0 * level.v / (s.r.v * root) * s.r.d[k];
    return s.r * theta * s.len + headsArea * HorizontalHeadShare(s.head, level, s.r);
  }
  const D3 oneHead = 0.5 * headsArea;
  const D3 circumference = kPi * diam;
  if (s.head == Head::kFlat) {
    // The bottom disc is wetted from the start; the level is clamped to the
    // shell, so the top disc never counts and the area stays continuous.
    if (level.v <= 0.0) return oneHead;
    if (level.v >= s.len.v) return oneHead + shellArea;
    return oneHead + circumference * level;
  }
  const D3 top = s.len + 2.0 * s.depth;
  if (level.v <= 0.0) return Const(0.0);
  if (level.v <= s.depth.v) return oneHead * VerticalHeadShare(s.head, level / s.depth);
  if (level.v <= s.depth.v + s.len.v) return oneHead + circumference * (level - s.depth);
  if (level.v < top.v)
    return oneHead + shellArea + oneHead * (1.0 - VerticalHeadShare(s.head, (top - level) / s.depth));
  return shellArea + headsArea;
}

bool ReadHead(routines::Args& a, int input, const char* routine, Head* head) {
  if (ParseHead(a.Text(input), head)) return true;
  routines::Refuse(a, (std::string("routine ") + routine).c_str(),
                   "head type \"" + a.Text(input) +
                       "\" is none of Flat, Elliptical, Hemispherical");
  return false;
}

// A routine of a level in a vessel, inputs (level, height or length,
// diameter, orientation, head type): the measure f of the vessel's shape
// at the level, with its slopes by the first three inputs.
using LevelMeasure = D3 (*)(const Shape& s, const D3& level, bool horizontal);
void AtLevel(routines::Args& a, const char* routine, LevelMeasure f) {
  Head head;
  if (!ReadHead(a, 4, routine, &head)) return;
  const Shape s = MakeShape(Seed(a.Real(1), 1), Seed(a.Real(2), 2), head);
  const D3 out = f(s, Seed(a.Real(0), 0), IsHorizontal(a.Text(3)));
  a.Out(0) = out.v;
  if (a.WantsDerivatives())
    for (int k = 0; k < 3; ++k) a.Derivative(0, k, out.d[k]);
  a.Succeed();
}

}  // namespace

// PLEVVES: inputs (level, HT, diameter, orientation, head type).  The
// volume is continuous, strictly increasing in the level everywhere, and
// equals PVTVOL at the full level; beyond empty and full it goes on
// linearly with the end slope.
VR_ROUTINE_CALLING(KR55IF_splevv, AtLevel, "KR55IF_splevv", LiquidVolume)

// PVTVOL: inputs (HT, diameter, head type): the cylinder and both heads,
// pi D^2/4 HT + 2 Vh with Vh = 0, pi D^3/24 or pi D^3/12.
VR_ROUTINE(KR55IF_spvtvol) {
  routines::Args a = VR_ROUTINE_ARGS;
  Head head;
  if (!ReadHead(a, 2, "KR55IF_spvtvol", &head)) return;
  // The level slot of the partials is unused here.
  const Shape s = MakeShape(Seed(a.Real(0), 1), Seed(a.Real(1), 2), head);
  a.Out(0) = s.full.v;
  if (a.WantsDerivatives()) {
    a.Derivative(0, 0, s.full.d[1]);
    a.Derivative(0, 1, s.full.d[2]);
  }
  a.Succeed();
}

// PWETAREAVES: inputs (fire level, length, diameter, orientation, head
// type).  The wall area below the level, clamped to the vessel: shell plus
// the wetted part of the heads, whose whole areas are the fire model's
// factors (0.25, 0.3450432495 or 0.5 times pi D^2 each).
VR_ROUTINE_CALLING(KR55IF_spwav, AtLevel, "KR55IF_spwav", WettedArea)
