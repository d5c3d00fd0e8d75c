// A holder's row under free water fed water alone, given or found: the
// row's own feeds and given fractions made water alone (each given Z of
// water 1, of the others 0), and the same row with one feed taken from an
// upstream tee splitter given 200 kmol/h of that water and sending half
// on, so that the composition entering the holder is one the solve finds.
// What either must give is the free-water split's refusal by name, with
// advice that names only phase sets the type offers.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "tests/models/input_list.h"

namespace water_alone {

using input_list::Row;
using input_list::Values;

inline constexpr const char* kWater = "WATER";

// Whether `path` is a given mole fraction of component `c` of some
// composition (Z, ZOUT, IN_F_Z, OUT_P_ZREV, OUT_VAP.Z_REV ...): its
// member's last part begins with Z (a port's Z_REV taken whole).
inline bool IsFractionOf(const std::string& path, const std::string& c) {
  const std::string tail = "(\"" + c + "\")";
  if (path.size() <= tail.size() || path.compare(path.size() - tail.size(), tail.size(), tail) != 0) return false;
  std::string member = path.substr(0, path.size() - tail.size());
  if (member.ends_with(".Z_REV")) member.resize(member.size() - 4);
  const std::size_t cut = member.find_last_of("._)");
  const std::string last = cut == std::string::npos ? member : member.substr(cut + 1);
  return !last.empty() && last[0] == 'Z';
}

// What the advice "Vapor-Liquid" gives a holder fed 100 kmol/h of liquid
// water at 25 C and heated by `q` GJ/h at `p` bar, by hand: the feed's
// enthalpy, the package's boiling point of water there, and the outlet's
// enthalpy and vapour share, which must lie between the saturated
// liquid's and vapour's.
struct BoiledByHand {
  double feed, boiling, out, vf;
};
inline BoiledByHand Boiled(double p, double q) {
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent("TOLUENE")});
  const double z[2] = {1.0, 0.0};
  BoiledByHand b{};
  b.feed = pkg.LiquidEnthalpy(25.0, z).v;
  b.boiling = pkg.BubbleTemperature(p, z, 100.0).v;
  const double hl = pkg.LiquidEnthalpy(b.boiling, z).v, hv = pkg.VapourEnthalpy(b.boiling, z).v;
  b.out = b.feed + q / 100.0;
  EXPECT_GT(b.out, hl);
  EXPECT_LT(b.out, hv);
  b.vf = (b.out - hl) / (hv - hl);
  return b;
}

// The row with every given composition water alone.
inline Row Alone(Row r) {
  for (auto& [path, value] : r.fixes)
    for (const std::string& c : input_list::ComponentsOf(r))
      if (IsFractionOf(path, c)) value = c == kWater ? 1.0 : 0.0;
  r.name += "_water_alone";
  return r;
}

// The row's text option `name` ("" where it sets none).
inline std::string OptionOf(const Row& r, const std::string& name) {
  for (const auto& [option, value] : r.options)
    if (option == name) return value.String();
  return "";
}
inline std::string PhasesOf(const Row& r) { return OptionOf(r, "VALIDPHASES"); }

// The refusal names the holder's option (the holder M, or the part of it
// that holds the flash: a stream's zone), the water alone, and `advice`,
// the phase sets it offers that hold water alone (none: a feed with a
// hydrocarbon alone is advised).
inline void ExpectNamedRefusal(const std::string& message, const std::string& phases, const std::string& advice) {
  const std::string option = ": VALIDPHASES \"" + phases + "\"";
  const std::size_t at = message.find(option);
  const std::size_t from = at == std::string::npos ? 0 : message.find_last_of(" \n", at) + 1;
  const std::string holder = at == std::string::npos ? std::string() : message.substr(from, at - from);
  EXPECT_TRUE(holder == "M" || holder.rfind("M.", 0) == 0) << "M" << option << " in: " << message;
  const std::string give = advice.empty() ? "give a feed with a hydrocarbon present" : "give " + advice + ", or a feed";
  for (const std::string& part : {std::string("is water alone"), std::string("Z(\"WATER\") = 1"), give})
    EXPECT_NE(message.find(part), std::string::npos) << part << " in: " << message;
}

// Where the given values alone decide it (a steady solve, every feed of
// the holder given, flow and composition), the refusal comes before any
// Newton step; where the solve finds what enters (through a tee, or a
// feed's flow its pressures drive), after the failed solve.
inline void ExpectRefusedBeforeAnyStep(const zek::SolveResult& solved) {
  EXPECT_EQ(solved.newton.iterations, 0) << solved.message;
}

// Whether the row gives the value at `path`.
inline bool Gives(const Row& r, const std::string& path) {
  for (const auto& [given, value] : r.fixes)
    if (given == path) return true;
  return false;
}

// The row on its sheet with its feed `port` (a multiport's connection
// `connection` where named; a feed's members by their prefix, "IN_F_" or
// "IN_F.", each signalled from the tee's product) joined to the straight
// product of a tee splitter U whose feed is twice what the row gives that
// feed, half of it sent down the leg: the tee takes the feed's F, Z, H and
// P (`p` bar where the row gives none), the feed's other values but
// `kept` are the tee's product's (a port's T, which the tee's H gives);
// the row's other values stand.  Where the holder finds its flow (driven
// by its pressures) the tee is given twice `flow` and its split is left
// to follow.
struct TeeSheet {
  std::unique_ptr<input_list::Sheet> sheet;
  bool ok = false;
};
inline TeeSheet ThroughTee(Row r, const std::string& port, const std::string& connection = "",
                           double p = std::nan(""), double flow = std::nan(""),
                           const std::vector<std::string>& kept = {"SLIP"}) {
  input_list::SweepOnce(r);  // the row alone, before its feed moves to the tee
  const bool signals = !port.empty() && (port.back() == '_' || port.back() == '.');
  const std::string pre = signals ? port : port + (connection.empty() ? "." : ".CONNECTION(\"" + connection + "\").");
  Values fed, own;
  for (const auto& [path, v] : r.fixes) {
    bool keep = path.rfind(pre, 0) != 0;
    for (const std::string& k : kept) keep = keep || path == pre + k;
    if (keep)
      own.push_back({path, v});
    else
      fed.push_back({path.substr(pre.size()), v});
  }
  r.fixes = own;
  TeeSheet out;
  out.sheet = std::make_unique<input_list::Sheet>(r);
  input_list::Sheet& s = *out.sheet;
  if (!s.ok) return out;
  bool joined = s.fs.AddModel("TEESPLITTER", "U") != nullptr && s.fs.UseList("U", input_list::kList) &&
                s.fs.ConnectStub("U.IN_F") && s.fs.ConnectStub("U.OUT_LEG");
  if (signals) {
    for (const auto& [member, v] : fed)
      joined = joined && s.fs.ConnectSignal("U.OUT_P." + member, "M." + pre + member);
  } else {
    joined = joined && s.fs.Connect("U.OUT_P", "M." + port, connection);
  }
  EXPECT_TRUE(joined) << r.name << ": " << s.fs.Error();
  if (!joined) return out;
  input_list::Give(s, r);
  Values given = {{"IN_F.AV", 1.0}};
  given.push_back(std::isnan(flow) ? std::pair<std::string, double>{"SF(\"leg\")", 0.5}
                                   : std::pair<std::string, double>{"IN_F.F", 2.0 * flow});
  if (!std::isnan(p)) given.push_back({"IN_F.P", p});
  for (const auto& [member, v] : fed)
    if (member == "F" || member == "H" || member == "P" || member.rfind("Z(", 0) == 0)
      given.push_back({"IN_F." + member, member == "F" ? 2.0 * v : v});
  for (const auto& [path, v] : given) {
    EXPECT_TRUE(s.fs.SetSpec("U." + path, ZQ_Fixed)) << path << ": " << s.fs.Error();
    EXPECT_TRUE(s.fs.SetValue("U." + path, KRValue(v))) << path << ": " << s.fs.Error();
  }
  out.ok = !::testing::Test::HasFailure();
  return out;
}

}  // namespace water_alone
