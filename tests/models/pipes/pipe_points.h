// What the pipe tests share: a pressure-drop point's state as a holder
// would hand it over, a pipe model alone in a flowsheet (its external
// references then reach members the flowsheet makes for it), and the
// published friction law the pipe-point routine is checked against.
#pragma once
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_record.h"
#include "tests/support/model_sheet.h"
#include "tests/support/flood_test_support.h"

namespace pipe_test {

using Inputs = flood_test::Inputs;
using Options = std::vector<std::pair<std::string, KRValue>>;

// A list of given values with `more` after it.
inline model_sheet::Values Join(model_sheet::Values v, const model_sheet::Values& more) {
  v.insert(v.end(), more.begin(), more.end());
  return v;
}
// A pure component's vapour enthalpy at t by the package.
inline double VapourEnthalpy(const char* component, double t) {
  const double one[1] = {1.0};
  return ferrant::PropertyPackage({ferrant::FindComponent(component)}).VapourEnthalpy(t, one).v;
}
// The path of a port's (or a prefix's) fraction of `component`.
inline std::string Z(const std::string& port, const char* component) {
  return port + "Z(\"" + component + "\")";
}

// The holder's geometry: a 0.1 m pipe of 10 m, 0.3 rad upwards.
inline Inputs Geometry() {
  return {{"ANGLE", 0.3}, {"DIAM", 0.1}, {"DX", 10.0}, {"EFF", 0.9}, {"RELRUF", 4.5e-4}};
}

// A two-phase state at the point, every derived member off its solution
// so that each residual is non-zero; DP_FRIC_C inside [DPMIN, DPMAX].
// `holdup` is ML_FAC, to put it on either side of LFVOL (0.6).
inline Inputs TwoPhaseState(double holdup) {
  return {{"VEL", 1.5},      {"P_OUT", 5.0},    {"LFVOL", 0.6},    {"ML_FAC", holdup},
          {"RHOL", 40.0},    {"MWL", 18.0},     {"RHOV", 0.2},     {"MWV", 25.0},
          {"RHOML", 700.0},  {"RHOMV", 5.0},    {"RHOM", 400.0},   {"SIGMA1", 0.02},
          {"VISL", 1.0},     {"VISG", 0.015},   {"VISMX", 0.5},    {"VEL_GAS", 0.7},
          {"DP_FRIC_C", 0.5}, {"DP_FR", 0.4},   {"DP_ACC", 0.01},  {"DP_ELV", 0.3}};
}

inline Inputs PointState(double holdup = 0.3) {
  Inputs v = Geometry();
  for (const auto& x : TwoPhaseState(holdup)) v.push_back(x);
  return v;
}

// `point` in a packed bed: 0.4 voidage, 5 mm particles of sphericity 0.8.
inline Inputs PackedBed(Inputs point) {
  point.insert(point.end(), {{"VOIDAGE", 0.4}, {"DIA_PART", 0.005}, {"SPHERICITY", 0.8}});
  return point;
}

// A pipe model of `type` alone in a flowsheet as "M", its options set
// before the build; its external references reach members the flowsheet
// makes for it.  Rows and entries as the host sees them once prepared.
template <class Model>
struct Alone : model_sheet::Standalone<Model> {
  Alone(const char* type, const Options& options) : model_sheet::Standalone<Model>(type, "M", options, {}) {
    EXPECT_TRUE(this->ok && this->built.ok) << this->built.error;
    EXPECT_TRUE(this->prepare()) << this->error;
  }
  Model& m() { return *this->model; }
  void load(const Inputs& values) {
    for (const auto& [path, value] : values) {
      this->set(path, value);
      EXPECT_TRUE(this->ok) << path;
    }
  }
  // Poisoned first, so that an entry not written shows.
  std::vector<double> residuals(int block = 0) {
    std::vector<double> r(this->prepared.equations, kPoison);
    this->model->Residuals(r.data(), block == 0 ? 0 : this->model->m_firstGroup + block, 0);
    return r;
  }
  std::vector<double> jacobian() {
    std::vector<double> j(this->prepared.nonZeros, kPoison);
    this->model->Jacobian(j.data(), 0, 0);
    return j;
  }
  // The row of the first equation whose name starts with `name`.
  int row(const std::string& name) {
    for (const auto& e : this->model->EquationRecord().equations)
      if (e.name.rfind(name, 0) == 0) return e.index;
    return -1;
  }
  // The names of block k's equations.
  std::vector<std::string> block(int k) {
    std::vector<std::string> out;
    for (const auto& e : this->model->EquationRecord().equations)
      if (e.group == this->model->m_firstGroup + k) out.push_back(e.name);
    return out;
  }
  // The entries of `row`, in registration order.
  std::vector<double> entries(const std::vector<double>& jac, int row) {
    std::vector<double> out;
    const auto& nz = this->model->EquationRecord().nonZeros;
    for (size_t k = 0; k < nz.size(); ++k)
      if (nz[k].equation == row) out.push_back(jac[k]);
    return out;
  }
  // The calls the recording host logs for equation `name` (up to the next
  // equation) while the model is prepared again; its row in `index`.
  std::vector<std::string> recorded(const std::string& name, int* index) {
    zek::Recorder::instance().start();
    EXPECT_TRUE(this->prepare()) << this->error;
    zek::Recorder::instance().stop();
    return flood_test::RecordedEquation(zek::Recorder::instance().log(), name, index);
  }
  // The calls of a tree written as flood_test::TreeCalls reads it.
  static std::vector<std::string> tree(const std::string& tokens, int index,
                                       const std::vector<std::string>& globals) {
    return flood_test::TreeCalls(tokens, index, "M.", globals);
  }
  static constexpr double kPoison = 1e300;
};

// What the recording host logs while `factory` makes a pipe block of
// `type`, from the inlet port on: the members' registrations, the ports'
// types and the externals maps, in order.  The block is released.
inline std::vector<std::string> RegistrationsFromThePorts(ZQ_ModelType* (*factory)(), const std::string& type) {
  zek::Recorder::instance().start();
  ZQ_ModelType* m = factory();
  zek::Recorder::instance().stop();
  std::vector<std::string> got;
  if (m == nullptr) return got;
  bool ports = false;
  for (const std::string& l : zek::Recorder::instance().log()) {
    ports = ports || l.find("\"IN_F\"") != std::string::npos;
    if (ports && (l.rfind("AddProperty(" + type, 0) == 0 || l.rfind("HostPortType", 0) == 0 ||
                  l.rfind("ExternalsMap", 0) == 0))
      got.push_back(l);
  }
  m->Release();
  return got;
}

// The members a two-point pipe of `type` registers while `factory` makes
// it, from its first global link (DELTA_T) on, the base's own left out;
// the externals maps logged meanwhile, and how many of those members came
// before the last of them.  The pipe is released.
struct TwoPointRegistration {
  bool made = false;
  std::vector<std::string> names;
  std::vector<std::string> externalsMaps;
  int externalsMapAfter = -1;
  // The place of member `n` among `names`; -1 where it is not registered.
  int at(const std::string& n) const {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == n) return static_cast<int>(i);
    return -1;
  }
};

inline TwoPointRegistration RegisteredTwoPoint(ZQ_ModelType* (*factory)(), const std::string& type) {
  TwoPointRegistration out;
  zek::Recorder::instance().start();
  ZQ_ModelType* m = factory();
  zek::Recorder::instance().stop();
  out.made = m != nullptr;
  for (const std::string& l : zek::Recorder::instance().log()) {
    if (l.rfind("ExternalsMap", 0) == 0) {
      out.externalsMaps.push_back(l);
      out.externalsMapAfter = static_cast<int>(out.names.size());
    }
    if (l.rfind("AddProperty(" + type + ", \"", 0) != 0) continue;
    const size_t b = l.find('"') + 1;
    out.names.push_back(l.substr(b, l.find('"', b) - b));
  }
  while (!out.names.empty() && out.names.front() != "DELTA_T") {
    out.names.erase(out.names.begin());
    --out.externalsMapAfter;
  }
  if (m != nullptr) m->Release();
  return out;
}

// Churchill's (1977) Darcy friction factor, as published:
//   f = 8 [(8/Re)^12 + (A + B)^-1.5]^(1/12),
//   A = [2.457 ln(1 / ((7/Re)^0.9 + 0.27 ε))]^16,  B = (37530/Re)^16.
// Below Re = 8 it is taken as 8 (8/Re) [1 + (A + B)^-1.5 (Re/8)^12]^(1/12),
// the same factor: (8/Re)^12 itself overflows below Re of some 1e-25 (a
// flow of some 1e-26 kmol/h in a case's pipe), where f is then infinite
// and the drop with it, and a flow that stands at rest while its ends'
// pressures part would meet any bound on the drop.
inline double ChurchillFriction(double re, double relRough) {
  const double a = std::pow(2.457 * std::log(1.0 / (std::pow(7.0 / re, 0.9) + 0.27 * relRough)), 16);
  const double b = std::pow(37530.0 / re, 16);
  const double laminar = 8.0 / re, rest = std::pow(a + b, -1.5);
  if (laminar > 1.0) return 8.0 * laminar * std::pow(1.0 + rest * std::pow(1.0 / laminar, 12), 1.0 / 12.0);
  return 8.0 * std::pow(std::pow(laminar, 12) + rest, 1.0 / 12.0);
}

// A straight level pipe of `length` and `diam` (m) and roughness `rough`,
// the pure `fluid` at `tC`: the molar flow (kmol/h) a pressure difference
// `drop` (bar) drives through it, its sign the difference's, from the
// package's density and viscosity, with the Reynolds number the models
// take, Re = 999.89 rho v D / mu (mu in cP), and the flowsheet's PI.
//  - A liquid (incompressible): Darcy and Weisbach with Churchill's factor,
//    drop 1e5 = f(Re) length / diam rho v^2 / 2.
//  - An ideal gas at constant temperature (its viscosity, and with it f,
//    the same all along) from `pIn` to pIn - drop (bar): its mass flux G
//    from the momentum balance dp + G^2 d(1/rho) + f G^2 / (2 diam rho) dx
//    = 0 integrated at rho = p / c, c = p / rho at the inlet,
//    (pIn^2 - pOut^2) / (2 c) - G^2 ln(pIn / pOut) = f G^2 length / (2 diam).
struct StraightPipe {
  double length, diam, rough;
};
inline double DrivenFlow(const char* fluid, bool gas, double tC, double pIn, double drop, const StraightPipe& pipe) {
  const ferrant::PropertyPackage package(std::vector<const ferrant::ComponentData*>{ferrant::FindComponent(fluid)});
  const std::vector<double> pure = {1.0};
  const double pOut = pIn - drop, high = std::max(pIn, pOut), low = std::min(pIn, pOut);
  const double rho = gas ? package.VapourMassDensity(tC, high, pure).v : package.LiquidMassDensity(tC, pure).v;
  const double mu = gas ? package.VapourViscosity(tC, pure).v : package.LiquidViscosity(tC, pure).v;
  const double mw = package.MolarWeight(pure).v, area = 3.141593 / 4 * pipe.diam * pipe.diam;
  double flux = rho;  // kg/(m2 s), from 1 m/s
  for (int k = 0; k < 200; ++k) {
    const double f = ChurchillFriction(999.89 * flux * pipe.diam / mu, pipe.rough / pipe.diam);
    if (gas) {
      const double c = high * 1e5 / rho;
      flux = std::sqrt((high * high - low * low) * 1e10 / (c * (f * pipe.length / pipe.diam + 2 * std::log(high / low))));
    } else {
      flux = std::sqrt(2 * std::fabs(drop) * 1e5 * pipe.diam * rho / (f * pipe.length));
    }
  }
  return std::copysign(flux * area * 3600 / mw, drop);
}

}  // namespace pipe_test
