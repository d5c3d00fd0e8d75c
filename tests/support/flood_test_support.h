// What the flooding-model tests share: the closed formulas of the two
// models written out in plain arithmetic, the conversion of a token list
// as the host receives it into recorded calls, a message sink, and the
// fixture of one flooding model alone in a flowsheet.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "boundary/options_proxy.h"
#include "platform/zek/zek.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_record.h"
#include "tests/support/model_sheet.h"

// Points of the two flooding models away from their kinks, as table rows
// of (member, value); a holder's tests take them under the element's path.
#define TRAY_POINT                                                                            \
  {"HT", 0.6}, {"L_WEIR", 1.2}, {"FLOW_PARAM", 0.08}, {"SURFL", 0.02}, {"HOLE_DIA", 0.0127},  \
      {"HOLE_DIA2", 1.7e-4}, {"HOLE_AREA", 0.8}, {"ACTIVE_AREA", 10.0}, {"MWV_IN", 30.0},     \
      {"FV_IN", 1500.0}, {"FMV_IN", 44000.0}, {"MWL", 60.0}, {"FL", 250.0}, {"FML", 15500.0}, \
      {"QV_IN", 29000.0}, {"RHOV_IN", 0.05}, {"RHOMV_IN", 1.5}, {"RHOL", 12.0},             \
      {"RHOML", 720.0}, {"C_SB", 0.04}, {"C_SB_FLOOD", 0.09}, {"SYS_FOAM_FAC", 0.9},         \
      {"AUX1", 0.045}, {"AUX2", 1.45}, {"AUX3", 0.11}, {"HOLE_AREA_CORR", 0.9},              \
      {"SURFL_CORR", 1.02}, {"FLOOD_FAC", 0.4}, {"H_CT", 0.03}, {"H_CT_H2O", 0.025},         \
      {"A_F", 0.08}, {"Q_L", 1.9}, {"N", 0.15}
#define PACK_POINT                                                                              \
  {"T", 40.0}, {"P", 1.2}, {"PACK_FAC", 70.0}, {"FLOW_PARAM", 0.06}, {"ACTIVE_AREA", 3.0},      \
      {"HT", 0.5}, {"MWV_IN", 30.0}, {"FV_IN", 400.0}, {"FV_IN_FLOOD", 600.0},                 \
      {"FMV_IN", 12000.0}, {"MWL", 60.0}, {"FL", 250.0}, {"FML", 15000.0}, {"VISCL", 0.5},     \
      {"RHOV_IN", 0.05}, {"RHOMV_IN", 1.5}, {"RHOL", 12.0}, {"RHOML", 720.0},                 \
      {"RHOM_H2O", 990.0}, {"SYS_FOAM_FAC", 0.9}, {"X", -2.8}, {"Y", -2.5}, {"Y_FLOOD", 0.08}, \
      {"G_FLOOD", 2.1}, {"G_FLOOD2", 4.0}, {"G", 1.2}, {"VEL", 0.8}, {"VEL_FLOOD", 1.4},       \
      {"CS", 0.035}, {"CS_FLOOD", 0.06}, {"PHI", 1.3}, {"FLOOD_FAC", 0.6},                     \
      {"P_DROP_FLOOD_IN_H2O_PER_FT", 2.0}, {"P_DROP_FLOOD", 0.004}, {"C0", 7e-10},              \
      {"UGFLOOD", 1.1}

namespace flood_test {

// --- tray flooding ---------------------------------------------------------------------

struct TrayData {
  double HT = 0.6, L_WEIR = 1.2, SURFL = 0.02, HOLE_DIA = 0.0127, HOLE_AREA = 0.8,
         ACTIVE_AREA = 10.0, MWV_IN = 30.0, FV_IN = 1500.0, MWL = 60.0, FL = 250.0,
         RHOV_IN = 0.05, RHOL = 12.0, SYS_FOAM_FAC = 1.0;
};

struct TrayResult {
  double FLOW_PARAM = 0.0, C_SB = 0.0, C_SB_FLOOD = 0.0, FLOOD_FAC = 0.0;
};

// The flooding factor by Fair or by the transition height, straight from
// the correlations with the model's default constants and UCF1 = 3600.
inline TrayResult TrayFlooding(const TrayData& d, bool fair) {
  TrayResult r;
  const double fml = d.FL * d.MWL, rhoml = d.RHOL * d.MWL;
  const double fmv = d.FV_IN * d.MWV_IN, rhomv = d.RHOV_IN * d.MWV_IN;
  if (fair) {
    r.FLOW_PARAM = fml / std::max(1e-7, fmv) * std::sqrt(rhomv / rhoml);
    const double aux1 = 0.0192 - 0.00667 * std::log(std::max(1e-30, r.FLOW_PARAM));
    const double aux2 = -0.434 * r.FLOW_PARAM + 1.466;
    const double aux3 = std::max(0.001, aux1 * std::exp(aux2 * d.HT));
    const double holes = std::min(1.0, 0.5 + 5.0 * d.HOLE_AREA / d.ACTIVE_AREA);
    const double tension = std::pow(50.0 * d.SURFL, 0.2);
    r.C_SB_FLOOD = aux3 * holes * tension * d.SYS_FOAM_FAC;
  } else {
    const double inch = 39.37008, lbft3 = 0.062427962;
    const double gpm = fml / 3600.0 / rhoml * 15850.32324;
    const double load = gpm / (d.L_WEIR * inch);
    const double af = d.HOLE_AREA / d.ACTIVE_AREA;
    const double dh = d.HOLE_DIA * inch;
    const double waterHeight = 0.29 * 0.0254 * std::pow(af, -0.791) * std::pow(dh, 0.833) /
                               (1.0 + 0.0036 * std::pow(std::max(load, 1e-5), -0.59) *
                                          std::pow(af, -1.79));
    const double n = 0.0231 * dh / af;
    const double height = waterHeight * std::pow(62.2 / (rhoml * lbft3), 0.5 * (1.0 - n));
    const double aux1 =
        std::pow(dh * dh * d.SURFL * 1000.0 / (rhoml * lbft3), 0.125);
    const double aux2 = std::pow(rhomv / rhoml, 0.1);
    const double aux3 = std::sqrt(d.HT / height);
    r.C_SB_FLOOD = 0.144 * 0.3048 * aux1 * aux2 * aux3 * d.SYS_FOAM_FAC;
  }
  const double qv = fmv / rhomv;
  r.C_SB = qv / (d.ACTIVE_AREA * 3600.0) * std::sqrt(rhomv / (rhoml - rhomv));
  r.FLOOD_FAC = r.C_SB / r.C_SB_FLOOD;
  return r;
}

// --- packing flooding --------------------------------------------------------------------

struct PackData {
  double T = 40.0, P = 1.2, FL = 250.0, FV_IN = 400.0, RHOL = 12.0, RHOV_IN = 0.05, MWL = 60.0,
         MWV_IN = 30.0, VISCL = 0.5, PACK_FAC = 70.0, ACTIVE_AREA = 3.0, HT = 0.5, C0 = 7e-10,
         SYS_FOAM_FAC = 1.0;
};

struct PackResult {
  double G = 0.0, G_FLOOD = 0.0, FLOOD_FAC = 0.0;
};

enum class PackMethod { EckertFixedWater, EckertWaterDensity, KisterGillVN, KisterGillLeva };

// The flooding factor of each method with the model's default constants
// (UCF1 3600, UCF7 9.80665, EPS 1e-5, C2LEVA 0.75); `water` is the water
// density Eckert uses (1000 unless computed).
inline PackResult PackFlooding(const PackData& d, PackMethod method, double water = 1000.0) {
  PackResult r;
  const double fml = d.FL * d.MWL, rhoml = d.RHOL * d.MWL;
  const double fmv = d.FV_IN * d.MWV_IN, rhomv = d.RHOV_IN * d.MWV_IN;
  const double g = 9.80665;
  r.G = fmv / 3600.0 / d.ACTIVE_AREA;
  if (method == PackMethod::EckertFixedWater || method == PackMethod::EckertWaterDensity) {
    const double c[] = {-3.897876, -1.082719, -0.08062004, 0.007572277, -0.004894856,
                        -0.001011905};
    const double phi = water / rhoml;
    const double flow = fml / std::max(1e-7, fmv) * std::sqrt(rhomv / rhoml);
    const double x = std::log(std::max(1e-30, flow));
    double y = 0.0;
    for (int k = 5; k >= 0; --k) y = c[k] + x * y;
    const double ordinate = std::exp(std::min(70.0, y));
    const double g2 = std::min(
        1e10, ordinate * rhomv * rhoml * g / (d.PACK_FAC * phi * std::pow(d.VISCL, 0.2)));
    r.G_FLOOD = std::sqrt(g2);
  } else {
    const double drop = 0.115 * std::pow(d.PACK_FAC * 0.3048, 0.7);  // in H2O / ft
    const double dropFlood = d.HT * 1e-5 * drop * 0.0254 * g * 1000.0 / 0.3048;  // bar
    double vapourFlood;
    if (method == PackMethod::KisterGillVN) {
      // P RHOV = F (F + EPS) C0, the positive root.
      const double eps = 1e-5, q = dropFlood * d.RHOV_IN / d.C0;
      vapourFlood = (-eps + std::sqrt(eps * eps + 4.0 * q)) / 2.0;
    } else {
      const double a = 401.86465198521137, b = 3.280839895013123, c = 0.6719691166759927;
      const double u = std::sqrt(a * dropFlood / (b * d.HT) / (c * 0.75 * rhomv));
      vapourFlood = 3600.0 * u * d.RHOV_IN * d.ACTIVE_AREA;
    }
    r.G_FLOOD = vapourFlood * d.MWV_IN / (d.ACTIVE_AREA * 3600.0);
  }
  r.FLOOD_FAC = r.G / (r.G_FLOOD * d.SYS_FOAM_FAC);
  return r;
}

// --- recorded trees --------------------------------------------------------------------------

// The calls that send one equation's tree, from its tokens written as
// "[20] FLOW_PARAM [21] 1e-07 1 (int)": an operator code in brackets, a
// member name (`prefix` put before it, the global links named in `globals`
// without it), a real constant, or an integer constant marked "(int)".
inline std::vector<std::string> TreeCalls(const std::string& tokens, int equation,
                                          const std::string& prefix,
                                          const std::vector<std::string>& globals) {
  std::vector<std::string> out;
  std::istringstream in(tokens);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  const std::string e = ", " + std::to_string(equation) + ")";
  for (size_t k = 0; k < words.size(); ++k) {
    const std::string& w = words[k];
    if (w.front() == '[') {
      out.push_back("AddOp(" + w.substr(1, w.size() - 2) + e);
    } else if (k + 1 < words.size() && words[k + 1] == "(int)") {
      out.push_back("AddTerm(int " + w + e);
      ++k;
    } else if (std::isdigit(static_cast<unsigned char>(w.back())) &&
               (std::isdigit(static_cast<unsigned char>(w.front())) || w.front() == '-')) {
      out.push_back("AddTerm(" + KRValue(std::stod(w)).Text() + e);
    } else {
      const bool global = std::find(globals.begin(), globals.end(), w) != globals.end();
      out.push_back("AddTerm(" + (global ? w : prefix + w) + e);
    }
  }
  return out;
}

// The recorded calls of one equation: from its AddEquation to the next.
inline std::vector<std::string> RecordedEquation(const std::vector<std::string>& log,
                                                 const std::string& name, int* index) {
  std::vector<std::string> out;
  bool inside = false;
  for (const std::string& line : log) {
    const bool start = line.rfind("AddEquation(", 0) == 0;
    if (start && inside) break;
    if (start && line.rfind("AddEquation(\"" + name + "\"", 0) == 0) {
      inside = true;
      // AddEquation("name", count, group) records the count before the
      // call, which is the new equation's index.
      if (index) *index = std::stoi(line.substr(line.find(", ") + 2));
      continue;
    }
    if (inside) out.push_back(line);
  }
  return out;
}

// --- messages --------------------------------------------------------------------------------

using MessageLog = model_sheet::MessageLog;

// --- the model alone ---------------------------------------------------------------------------

using Inputs = std::vector<std::pair<std::string, double>>;

// The holder's inputs fixed at their values in `fs`, by path below "M".
inline void FixInputs(zek::Flowsheet& fs, const Inputs& inputs) {
  for (const auto& [name, value] : inputs) {
    ASSERT_TRUE(fs.SetSpec("M." + name, ZQ_Fixed)) << fs.Error();
    ASSERT_TRUE(fs.SetValue("M." + name, KRValue(value))) << fs.Error();
  }
}

// A flowsheet whose model "M" the derived fixture adds in its SetUp.
template <class Model>
class ModelAlone : public ::testing::Test {
 protected:
  void TearDown() override {
    zek::Recorder::instance().stop();
    vandor::resetInitialisationState();
  }
  Model& model() { return *static_cast<Model*>(fs.Model("M")); }
  void prepare() {
    std::string error;
    ASSERT_TRUE(zek::PrepareObject(model(), prepared, error)) << error;
  }
  // Loads the named values into the model.
  void load(const Inputs& values) {
    for (const auto& [name, value] : values) {
      auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("M." + name));
      ASSERT_NE(q, nullptr) << name;
      q->SetValue(value);
    }
  }
  // The tree of equation `name` as the host receives it while the model is
  // prepared, against `tokens` (see TreeCalls).
  void expectTree(const std::string& name, const std::string& tokens,
                  const std::vector<std::string>& globals) {
    zek::Recorder::instance().start();
    prepare();
    zek::Recorder::instance().stop();
    int index = -1;
    std::vector<std::string> got = RecordedEquation(zek::Recorder::instance().log(), name, &index);
    ASSERT_GE(index, 0);
    EXPECT_EQ(got, TreeCalls(tokens, index, "M.", globals));
  }
  // A solve that meets a value that is not finite stops, naming the
  // equation.
  void expectSolveStopsAt(const std::string& equation) {
    zek::SolveResult r = zek::SolveSteadyState(fs);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("not finite"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("M: " + equation), std::string::npos) << r.message;
  }

  // A given value the quantity cannot physically be is refused before any
  // Newton step, by its path and value.
  void expectRefused(const std::string& given) {
    zek::SolveResult r = zek::SolveSteadyState(fs);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.newton.iterations, 0);
    EXPECT_NE(r.message.find("given values outside what they can be"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("M." + given), std::string::npos) << r.message;
  }

  zek::Flowsheet fs;
  zek::PreparedObject prepared;
};

}  // namespace flood_test
