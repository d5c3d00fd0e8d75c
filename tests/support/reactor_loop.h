// A reactor with a recycle: fresh benzene and methanol and a liquid
// recycle enter a tee mixer; a sump holds the liquid at 2.5 bar, heated by
// a given duty, where benzene and methanol give toluene and water at a
// power-law rate first order in benzene; the sump's liquid leaves by a
// draw through an exchanger side that cools it by a given duty into a
// flash drum at 1 atm; the drum's liquid goes to a tee splitter that
// purges a share of it and sends the rest through a pump, on a
// discharge-pressure curve over the mass flow, back to the mixer.
//
// The side and the pump's curves have no ports (sub-models of blocks the
// library leaves to their holders): the draw feeds the side, the side the
// drum's feed connection, the splitter's leg the mixer's and the pump,
// and the pump's discharge the mixer's leg pressure, by signals; the rest
// joins port to port.
//
// Made on a flowsheet `copies` times side by side, each loop on its own
// (model names L1X1, L2X1, ... where there are several), for the growth
// of a run's cost with the plant's size; the recycle test makes one.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_flowsheet.h"

namespace reactor_loop {

inline const std::vector<const char*> kNames = {"BENZENE", "METHANOL", "TOLUENE", "WATER"};
inline const std::vector<double> kFresh = {0.5, 0.5, 0.0, 0.0};
inline constexpr double kFreshFlow = 100.0, kFreshT = 25.0, kFreshP = 3.0;
inline constexpr double kSumpP = 2.5, kSumpDuty = 1.5, kCoolerDuty = 0.5, kDrumP = 1.01325, kRecycled = 0.8;
inline constexpr double kRateConstant = 0.004;  // 1/s, on the benzene's molarity
inline const double kPumpFlow[3] = {0.0, 10000.0, 20000.0}, kPumpP[3] = {6.0, 5.0, 3.0};

inline std::string Of(const std::string& member, const char* c) { return member + "(\"" + c + "\")"; }

// The list L of the plant's components, each name closed by a quote.
inline std::string List() {
  std::string list;
  for (const char* n : kNames) list += std::string(n) + "\"";
  return list;
}

// The fresh feed's liquid enthalpy at its temperature.
inline double FreshEnthalpy() {
  std::vector<const ferrant::ComponentData*> data;
  for (const char* n : kNames) data.push_back(ferrant::FindComponent(n));
  return ferrant::PropertyPackage(data).LiquidEnthalpy(kFreshT, kFresh).v;
}

// Copy `copy`'s name of the plant's model `m` (X1, R1, H1, D1, T1, PC);
// m itself for a plant alone (copy 0).
inline std::string Name(const char* m, int copy = 0) {
  return copy > 0 ? "L" + std::to_string(copy) + m : std::string(m);
}

// Makes `copies` loops (one named as the plant alone when `copies` is 1)
// on `fs`, whose list L the caller has set, at fresh feed `flow`, built
// and given as the recycle test's user gives them.  The first refusal's
// text, or empty.
inline std::string Make(zek::Flowsheet& fs, int copies = 1, double flow = kFreshFlow) {
  std::string error;
  auto check = [&](bool ok, const std::string& what) {
    if (!ok && error.empty()) error = what + ": " + fs.Error();
  };
  auto build = [&] {
    const zek::BuildResult b = fs.Build();
    if (!b.ok && error.empty()) error = b.error;
  };
  const int first = copies > 1 ? 1 : 0, last = copies > 1 ? copies : 0;
  const double hFresh = FreshEnthalpy();
  for (int c = first; c <= last; ++c) {
    auto n = [&](const char* m) { return Name(m, c); };
    for (const auto& [type, m] : std::vector<std::pair<const char*, const char*>>{
             {"TEEMIXER", "X1"}, {"STAGE", "R1"}, {"EXCHARSIDE", "H1"}, {"STAGE", "D1"}, {"TEESPLITTER", "T1"},
             {"PUMPPERFCURVE", "PC"}}) {
      check(fs.AddModel(type, n(m)) != nullptr, n(m));
      check(fs.UseList(n(m), "L"), n(m));
    }
    for (const auto& [path, text] : std::vector<std::pair<std::string, const char*>>{
             {n("X1") + ".VALIDPHASES", "Liquid-Only"}, {n("T1") + ".VALIDPHASES", "Liquid-Only"},
             {n("R1") + ".RTYPE", "POWERLAW"}, {n("R1") + ".RPHASE(1)", "L"}, {n("PC") + ".FLOWVAR", "Mass-Flow"},
             {n("PC") + ".PERFVAR", "Dis-Pressure"}, {n("PC") + ".INTERPOLATIONMETH", "Linear"}})
      check(fs.SetValue(path, KRValue(text)), path);
    for (const auto& [path, k] : std::vector<std::pair<std::string, int>>{
             {n("R1") + ".STAGENUMBER", 3}, {n("R1") + ".STAGETYPE", 3}, {n("R1") + ".NR", 1},
             {n("D1") + ".STAGENUMBER", 2}, {n("D1") + ".STAGETYPE", 2}, {n("PC") + ".NCURVE", 1},
             {n("PC") + ".NPOINT", 3}, {n("PC") + ".NPOINTE", 3}})
      check(fs.SetValue(path, KRValue(k)), path);
    check(fs.SetValue(n("D1") + ".ONS", ZQ_StrSetValue("f1\"")), "D1.ONS");
    check(fs.ConnectStub(n("X1") + ".IN_F"), "X1.IN_F");
    check(fs.ConnectStub(n("X1") + ".IN_LEG"), "X1.IN_LEG");
    check(fs.Connect(n("X1") + ".OUT_P", n("R1") + ".FON", "f1"), "X1.OUT_P");
    check(fs.ConnectStub(n("R1") + ".VAPOUT"), "R1.VAPOUT");
    check(fs.ConnectStub(n("R1") + ".LIQDRAW", "d1"), "R1.LIQDRAW");
    check(fs.ConnectStub(n("D1") + ".FON", "f1"), "D1.FON");
    check(fs.ConnectStub(n("D1") + ".VAPOUT"), "D1.VAPOUT");
    check(fs.Connect(n("D1") + ".LIQOUT", n("T1") + ".IN_F"), "D1.LIQOUT");
    check(fs.ConnectStub(n("T1") + ".OUT_P", "purge"), "T1.OUT_P");
    check(fs.ConnectStub(n("T1") + ".OUT_LEG"), "T1.OUT_LEG");
  }
  if (!error.empty()) return error;
  build();
  for (int c = first; c <= last; ++c) check(fs.SetValue(Name("R1", c) + ".POW(1).NR", KRValue(1)), "R1.POW(1).NR");
  if (!error.empty()) return error;
  build();
  for (int c = first; c <= last; ++c) {
    auto n = [&](const char* m) { return Name(m, c); };
    auto signal = [&](const std::string& source, const std::string& target) {
      check(fs.ConnectSignal(source, target), source + " -> " + target);
    };
    // The draw into the side, the side into the drum's feed.
    const std::string draw = n("R1") + ".LIQDRAW.CONNECTION(\"d1\").", feed = n("D1") + ".FON.CONNECTION(\"f1\").";
    for (const auto& [port, side] : std::vector<std::pair<std::string, std::string>>{
             {"F", "F"}, {"P", "P"}, {"H", "H"}, {"T", "T"}, {"FRAC", "AV"}})
      signal(draw + port, n("H1") + ".IN_F_" + side);
    for (const auto& [side, port] : std::vector<std::pair<std::string, std::string>>{
             {"F", "F"}, {"P", "P"}, {"H", "H"}, {"T", "T"}, {"AV", "FRAC"}, {"V", "V"}})
      signal(n("H1") + ".OUT_P_" + side, feed + port);
    // The splitter's leg through the pump into the mixer: the stream by
    // signals, the leg's flow and the liquid's molar weight into the
    // curves, their discharge pressure into the mixer's leg.
    const std::string leg = n("T1") + ".OUT_LEG.", into = n("X1") + ".IN_LEG.";
    for (const char* m : {"F", "H", "AV"}) signal(leg + m, into + m);
    for (const char* c : kNames) signal(Of(leg + "Z", c), Of(into + "Z", c));
    signal(leg + "F", n("PC") + ".F_IN");
    signal(n("T1") + ".MWL", n("PC") + ".MW_IN");
    signal(n("PC") + ".P", into + "P");
    for (const char* c : kNames) {
      signal(Of(draw + "Z", c), Of(n("H1") + ".IN_F_Z", c));
      signal(Of(n("H1") + ".OUT_P_Z", c), Of(feed + "Z", c));
    }
  }
  if (!error.empty()) return error;
  build();
  if (!error.empty()) return error;
  for (int c = first; c <= last; ++c) {
    auto n = [&](const char* m) { return Name(m, c); };
    std::vector<std::pair<std::string, double>> given = {
        {n("X1") + ".IN_F.F", flow},          {n("X1") + ".IN_F.H", hFresh},    {n("X1") + ".IN_F.P", kFreshP},
        {n("X1") + ".IN_F.AV", 1.0},          {n("R1") + ".VAPOUT.P", kSumpP},  {n("R1") + ".P_DIFF", 0.0},
        {n("R1") + ".LEVEL", 0.5},            {n("R1") + ".QR", kSumpDuty},     {n("R1") + ".LIQIN.F", 0.0},
        {n("R1") + ".LIQIN.H", 0.0},          {n("R1") + ".VAPIN.H", 0.0},      {n("H1") + ".Q", kCoolerDuty},
        {n("H1") + ".PDROPR", 0.2},           {n("H1") + ".OTHERSIDEOUTT", 20.0}, {n("D1") + ".VAPOUT.P", kDrumP},
        {n("D1") + ".P_DIFF", 0.0},           {n("D1") + ".LIQIN.F", 0.0},      {n("D1") + ".LIQIN.H", 0.0},
        {n("D1") + ".VAPIN.H", 0.0},          {n("T1") + ".SF(\"leg\")", kRecycled},
        {n("PC") + ".ACTSHAFTSPEED", 3600.0}, {n("R1") + ".POW(1).PRE_EXP(1)", kRateConstant},
        {n("R1") + ".POW(1).ACT_ENERGY(1)", 0.0}, {n("R1") + ".POW(1).TEMP_EXP(1)", 0.0}};
    const double coef[4] = {-1.0, -1.0, 1.0, 1.0}, power[4] = {1.0, 0.0, 0.0, 0.0};
    for (size_t i = 0; i < kNames.size(); ++i) {
      const double even = 1.0 / kNames.size();
      given.push_back({Of(n("X1") + ".IN_F.Z", kNames[i]), kFresh[i]});
      for (const std::string& port : {n("R1") + ".LIQIN.Z", n("R1") + ".VAPIN.Z", n("D1") + ".LIQIN.Z",
                                      n("D1") + ".VAPIN.Z"})
        given.push_back({Of(port, kNames[i]), even});
      const std::string at = "(\"" + std::string(kNames[i]) + "\",1)";
      given.push_back({n("R1") + ".POW(1).COEF" + at, coef[i]});
      given.push_back({n("R1") + ".POW(1).EXPONENT" + at, power[i]});
    }
    // The pump's curve of three points: the discharge pressures at the
    // mass flows (kg/h), the efficiencies 0.3, 0.7 and 0.6.
    const double eff[3] = {0.3, 0.7, 0.6};
    for (int j = 1; j <= 3; ++j) {
      const std::string at = "(1," + std::to_string(j) + ")";
      given.insert(given.end(), {{n("PC") + ".MASSFLOWTAB" + at, kPumpFlow[j - 1]},
                                 {n("PC") + ".MASSFLOWTABE" + at, kPumpFlow[j - 1]},
                                 {n("PC") + ".PRESTAB" + at, kPumpP[j - 1]},
                                 {n("PC") + ".EFFTAB" + at, eff[j - 1]}});
    }
    for (const auto& [path, value] : given) {
      check(fs.SetSpec(path, ZQ_Fixed), path);
      check(fs.SetValue(path, KRValue(value)), path);
    }
    check(fs.SetValue(n("R1") + ".POW(1).CBASIS(1)", KRValue("Molarity")), "R1.POW(1).CBASIS(1)");
  }
  return error;
}

}  // namespace reactor_loop
