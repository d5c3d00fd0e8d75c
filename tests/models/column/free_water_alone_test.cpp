// A feed of water alone under "Vapor-Liquid-FreeWater": the free-water
// split holds the water as a phase of its own beside a hydrocarbon
// liquid, and with nothing but water nothing fixes that liquid.  Each type
// that offers the phases refuses such a feed by name before any Newton
// step where the feed's composition is given, and the same feed under
// "Vapor-Liquid" solves to the package's values: the liquid at 25 C (its
// enthalpy), and a condenser's duty that condenses half its vapour at the
// water's boiling point at 1 atm.  A hydrocarbon trace beside the water
// keeps solving (the two-liquid tests hold it).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/support/model_sheet.h"

namespace {

using input_list::Row;
using input_list::Values;
using model_sheet::Join;

struct Mix {
  const char* tag;
  const char* other;
  double water;
  std::vector<double> z() const { return {water, 1.0 - water}; }
  std::string list() const { return std::string("WATER\"") + other + "\""; }
  double h(double t) const {
    const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent(other)});
    return pkg.LiquidEnthalpy(t, z()).v;
  }
};
std::string Of(const std::string& m, const char* c) { return m + "(\"" + c + "\")"; }
Values Stream(const std::string& port, const Mix& m, double flow, double h, const char* sep = ".") {
  const std::string p = port + sep;
  return {{p + "F", flow}, {Of(p + "Z", "WATER"), m.water}, {Of(p + "Z", m.other), 1.0 - m.water}, {p + "H", h}};
}

// A liquid feed at 25 C given no heat or, where `hot`, a vapour at 130 C
// cooled by its duty to `outH` (the liquid at 25 C unless said).
Row Make(const std::string& type, const Mix& m, const char* phases, bool hot = false, double outH = NAN,
         double flow = 100.0) {
  const double h = m.h(25.0);
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent(m.other)});
  const double vapour = pkg.VapourEnthalpy(130.0, m.z()).v;
  const double fed = hot ? vapour : h;
  const double out = std::isnan(outH) ? h : outH;
  Row r{.name = type + "_" + m.tag + "_" + phases, .type = nullptr, .components = m.list()};
  if (type == "CONDENSER") {
    // Its feed is a vapour at 130 C and 1 atm, cooled to `out`.
    r.type = "CONDENSER";
    r.options = {{"VALIDPHASES", KRValue(phases)}};
    r.fixes = Join({Stream("VAPIN", m, flow, vapour),
                    {{"VAPIN.P", 1.01325}, {"P_DIFF", 0.0}, {"QR", (flow + 1e-5) * (out - vapour)}}});
    return r;
  }
  if (type == "PUMPAROUND") {
    r.type = "PUMPAROUND";
    r.options = {{"VALIDPHASES", KRValue(phases)}};
    r.stubs = {{"PUMPIN", ""}, {"VAPOUT", ""}, {"LIQOUT", ""}};
    r.fixes = Join({Stream("PUMPIN", m, flow, fed), {{"PUMPIN.P", 1.2}, {"QR", flow * (out - fed)}}});
    // Its README: under "Liquid-FreeWater" the user fixes LF too, at 1.
    if (std::string(phases) == "Liquid-FreeWater") r.fixes.push_back({"LF", 1.0});
  } else if (type == "THERMOSYPHON") {
    r.type = "THERMOSYPHON";
    r.options = {{"VALIDPHASES", KRValue(phases)}, {"HEATOPT", KRValue("Dynamic")}};
    r.fixes = Join({Stream("PUMPIN", m, flow, h),
                    {{"PUMPIN.P", 1.2}, {"P_DROPR", 0.0}, {"TMED_IN", 25.0}, {"UA", 8.0}, {"HEATCP", 4.2},
                     {"FL_MED", 20000.0}, {"MASS_MED", 100.0}}});
  } else if (type == "EXCHARSIDE" || type == "MEXCHARSTREAM") {
    r.type = type == "EXCHARSIDE" ? "EXCHARSIDE" : "MEXCHARSTREAM";
    // The side's duty Q is what it gives the other side.
    const double q = flow * (fed - out);
    Values v = Join({Stream("IN_F", m, flow, fed, "_"),
                     {{"IN_F_P", 1.41}, {"IN_F_T", hot ? 130.0 : 25.0}, {"IN_F_AV", 1.0}, {"PDROPR", 0.2}}});
    if (type == "EXCHARSIDE") {
      r.options = {{"VALIDPHASES", KRValue(phases)}};
      v.insert(v.end(), {{"Q", q}, {"OTHERSIDEOUTT", 150.0}});
    } else {
      r.options = {{"N0", KRValue(1)}, {"NZ", KRValue(3)}, {"VALIDPHASES", KRValue(phases)}};
      v.insert(v.end(), {{"DP_RATIO(1)", 0.3}, {"DP_RATIO(2)", 0.3}});
      for (int k = 1; k <= 3; ++k) v.push_back({"ZONE(" + std::to_string(k) + ").Q", q / 3.0});
    }
    r.fixes = v;
  } else {  // PIPE_CDP2, PIPE_CDP3
    const bool ports = type == "PIPE_CDP3";
    r.type = ports ? "PIPE_CDP3" : "PIPE_CDP2";
    r.options = {{"VALIDPHASES", KRValue(phases)}};
    const std::string in = ports ? "IN_F." : "IN_F_";
    r.fixes = {{in + "F", flow}, {in + "P", 5.0}, {in + "T", 25.0}, {in + "H", h},
               {Of(in + "Z", "WATER"), m.water}, {Of(in + "Z", m.other), 1.0 - m.water}, {in + "AV", 1.0},
               {in + "SLIP", 1.0}, {"L_EQV", 300.0}, {"DIAM", 0.1}, {"L", 300.0}, {"RUFF", 4.5e-5},
               {"ANGLE", 0.0}, {"EFF", 1.0}, {"CERO_VEL", 122.0}};
    if (ports) r.fixes.push_back({"VOIDAGE", 1.0});
  }
  return r;
}

// The types that offer "Vapor-Liquid-FreeWater", whether each takes a
// liquid feed, and whether it cools its feed by a duty given (a vapour at
// 130 C condensed to the liquid at 25 C).
struct Type {
  const char* name;
  bool liquid, cools;
};
constexpr Type kTypes[] = {{"CONDENSER", false, true},    {"PUMPAROUND", true, true}, {"THERMOSYPHON", true, false},
                           {"EXCHARSIDE", true, true},    {"MEXCHARSTREAM", true, true}, {"PIPE_CDP2", true, false},
                           {"PIPE_CDP3", true, false}};
const Mix kWaterAlone[] = {{"water_beside_toluene", "TOLUENE", 1.0}, {"water_beside_hexane", "N-HEXANE", 1.0}};

struct Case {
  std::string type;
  Mix mix;
  bool hot;
};
std::string CaseName(const ::testing::TestParamInfo<Case>& i) {
  std::string n = i.param.type + "_" + i.param.mix.tag + (i.param.hot ? "_condensed_from_130C" : "_liquid_25C");
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}
std::vector<Case> Cases() {
  std::vector<Case> v;
  for (const Type& t : kTypes)
    for (const Mix& m : kWaterAlone) {
      if (t.liquid) v.push_back({t.name, m, false});
      if (t.cools) v.push_back({t.name, m, true});
    }
  return v;
}

// The outlet's temperature, where the type keeps it.
double OutletT(zek::Flowsheet& fs, std::string& where) {
  for (const char* path : {"T", "OUT_P_T", "OUT_P.T", "ZONE(3).T"}) {
    if (auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find(std::string("M.") + path)); q != nullptr) {
      where = path;
      return q->Value();
    }
  }
  return NAN;
}

class WaterAlone : public ::testing::TestWithParam<Case> {};

TEST_P(WaterAlone, IsRefusedByNameUnderFreeWaterBeforeAnyNewtonStep) {
  const Case& c = GetParam();
  const Row r = Make(c.type, c.mix, "Vapor-Liquid-FreeWater", c.hot);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(solved.ok);
  EXPECT_EQ(solved.newton.iterations, 0) << solved.message;
  for (const char* part : {"M: VALIDPHASES \"Vapor-Liquid-FreeWater\"", "is water alone", "Z(\"WATER\") = 1",
                           "give the phases \"Vapor-Liquid\" or \"Vapor-Liquid-Liquid\""})
    EXPECT_NE(solved.message.find(part), std::string::npos) << part << " in: " << solved.message;
}

// What the refusal advises: either phase set holds the water alone.
TEST_P(WaterAlone, SolvesUnderTheAdvisedPhasesToTheLiquidAt25C) {
  const Case& c = GetParam();
  for (const char* phases : {"Vapor-Liquid", "Vapor-Liquid-Liquid"}) {
    const Row r = Make(c.type, c.mix, phases, c.hot);
    input_list::Sheet s(r);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    ASSERT_TRUE(s.square()) << phases << ": " << s.error;
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(solved.ok) << phases << ": " << solved.message;
    std::string where;
    const double t = OutletT(s.fs, where);
    // The outlet's enthalpy is the liquid's at 25 C, at every pressure.
    EXPECT_NEAR(t, 25.0, 1e-6) << phases << " " << where;
  }
}
INSTANTIATE_TEST_SUITE_P(Types, WaterAlone, ::testing::ValuesIn(Cases()), CaseName);

// Half the vapour condensed at 1 atm stands at the water's boiling point
// there, the package's bubble point of pure water; under free water the
// same feed is refused as above.
TEST(WaterAloneCondenser, HalfCondensedUnderVapourLiquidStandsAtTheBoilingPoint) {
  for (const Mix& m : kWaterAlone) {
    const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent(m.other)});
    const double tb = pkg.BubbleTemperature(1.01325, m.z(), 100.0).v;
    const double half = 0.5 * (pkg.LiquidEnthalpy(tb, m.z()).v + pkg.VapourEnthalpy(tb, m.z()).v);
    const Row r = Make("CONDENSER", m, "Vapor-Liquid", true, half);
    input_list::Sheet s(r);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(solved.ok) << m.tag << ": " << solved.message;
    std::string where;
    EXPECT_NEAR(OutletT(s.fs, where), tb, 1e-6) << m.tag;
    auto* vf = dynamic_cast<ZQ_VarParam*>(s.fs.Find("M.VF"));
    ASSERT_NE(vf, nullptr);
    EXPECT_NEAR(vf->Value(), 0.5, 1e-6) << m.tag;
  }
}

}  // namespace

// The same feeds reaching the holder through an upstream model, a tee
// splitter given 200 kmol/h of them that sends half on: the holder's
// entering composition is then one the solve finds.  Newton's iterates
// need not hold it (a line search's short step leaves the tee's copy
// partway; the singular split sends the rest astray), so the refusal is
// what the start walk finds, said before Newton's own message, or the
// converged answer's.  Under "Liquid-FreeWater" (where a type offers it)
// water alone is refused alike: liquid 1 is no more than incipient there
// and, beyond a binary, nothing fixes its composition either.  A trace of
// hydrocarbon reaching the holder the same way keeps solving to the
// liquid at 25 C the feed's enthalpy gives.
namespace {

const Mix kFoundMixes[] = {{"water_beside_toluene", "TOLUENE", 1.0},
                           {"water_beside_hexane", "N-HEXANE", 1.0},
                           {"water_beside_benzene", "BENZENE", 1.0}};
const Mix kFoundTraces[] = {{"water_with_1e_4_toluene", "TOLUENE", 1.0 - 1e-4},
                            {"water_with_5e_7_hexane", "N-HEXANE", 1.0 - 5e-7},
                            {"water_with_1e_4_benzene", "BENZENE", 1.0 - 1e-4}};

// Each type's feed: its port (joined to the tee's product) or, for a type
// without ports, its stream variables (the tee's product signalled onto
// them).
struct Inlet {
  const char* type;
  const char* port;
  bool ports;
  bool liquid, cools;
};
constexpr Inlet kInlets[] = {{"CONDENSER", "VAPIN", true, false, true},  {"PUMPAROUND", "PUMPIN", true, true, true},
                             {"THERMOSYPHON", "PUMPIN", true, true, false}, {"EXCHARSIDE", "IN_F", false, true, true},
                             {"MEXCHARSTREAM", "IN_F", false, true, true}, {"PIPE_CDP2", "IN_F", false, true, false},
                             {"PIPE_CDP3", "IN_F", false, true, false}};

struct Found {
  Inlet in;
  Mix mix;
  bool hot;
  const char* phases;
};
void PrintTo(const Found& f, std::ostream* os) { *os << f.in.type << " " << f.mix.tag << " " << f.phases; }
std::string FoundName(const ::testing::TestParamInfo<Found>& i) {
  std::string n = std::string(i.param.in.type) + "_" + i.param.mix.tag + (i.param.hot ? "_from_130C_" : "_25C_") +
                  i.param.phases;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}
std::vector<Found> FoundCases(const Mix* mixes, std::size_t n, std::vector<const char*> phases) {
  std::vector<Found> v;
  for (const Inlet& in : kInlets)
    for (std::size_t k = 0; k < n; ++k)
      for (bool hot : {false, true})
        for (const char* p : phases)
          if (hot ? in.cools : in.liquid) v.push_back({in, mixes[k], hot, p});
  return v;
}

// The type's sheet with its feed from the tee U; false where the type
// does not offer the phases.
bool MakeFound(input_list::Sheet*& out, const Found& c) {
  Row r = Make(c.in.type, c.mix, c.phases, c.hot);
  input_list::SweepOnce(r);  // the row alone, before its feed moves to the tee
  const std::string pre = std::string(c.in.port) + (c.in.ports || std::string(c.in.type) == "PIPE_CDP3" ? "." : "_");
  double h = NAN, p = NAN;
  Values kept;
  for (const auto& [path, v] : r.fixes) {
    if (path == pre + "H") h = v;
    if (path == pre + "P") p = v;
    if (path.rfind(pre, 0) != 0 || path == pre + "SLIP") kept.push_back({path, v});
  }
  r.fixes = kept;
  std::erase_if(r.stubs, [&](const auto& stub) { return stub.first == c.in.port; });
  out = new input_list::Sheet(r);
  input_list::Sheet& s = *out;
  if (!s.ok) return false;  // the type does not offer the phases
  bool ok = s.fs.AddModel("TEESPLITTER", "U") != nullptr && s.fs.UseList("U", input_list::kList) &&
            s.fs.ConnectStub("U.IN_F") && s.fs.ConnectStub("U.OUT_LEG");
  if (c.in.ports) {
    ok = ok && s.fs.Connect("U.OUT_P", "M." + std::string(c.in.port));
  } else {
    for (const char* w : {"F", "H", "P", "T", "AV"})
      ok = ok && s.fs.ConnectSignal(std::string("U.OUT_P.") + w, "M." + pre + w);
    for (const char* comp : {"WATER", c.mix.other})
      ok = ok && s.fs.ConnectSignal(Of("U.OUT_P.Z", comp), Of("M." + pre + "Z", comp));
  }
  EXPECT_TRUE(ok) << s.fs.Error();
  input_list::Give(s, r);
  for (const auto& [path, v] :
       Values{{"U.IN_F.F", 200.0}, {"U.IN_F.H", h}, {"U.IN_F.P", p}, {"U.IN_F.AV", 1.0},
              {Of("U.IN_F.Z", "WATER"), c.mix.water}, {Of("U.IN_F.Z", c.mix.other), 1.0 - c.mix.water},
              {"U.SF(\"leg\")", 0.5}}) {
    EXPECT_TRUE(s.fs.SetSpec(path, ZQ_Fixed)) << path << ": " << s.fs.Error();
    EXPECT_TRUE(s.fs.SetValue(path, KRValue(v))) << path << ": " << s.fs.Error();
  }
  return true;
}

// The refusal names the holder (the type, or the zone of a stream that
// holds the flash), its option, the water alone and what to give instead.
void ExpectNamedRefusal(const std::string& message, const char* phases) {
  const std::string option = std::string(": VALIDPHASES \"") + phases + "\"";
  EXPECT_TRUE(message.find("M" + option) != std::string::npos ||
              message.find("M.ZONE(1)" + option) != std::string::npos)
      << "M" << option << " in: " << message;
  // A holder kept to liquids is advised its liquid alone, not phases with a vapour.
  const char* advice = std::string(phases) == "Liquid-FreeWater"
                           ? "give the phases \"Liquid-Only\" (which holds water alone)"
                           : "give the phases \"Vapor-Liquid\" or \"Vapor-Liquid-Liquid\"";
  for (const char* part : {"is water alone", "Z(\"WATER\") = 1", advice})
    EXPECT_NE(message.find(part), std::string::npos) << part << " in: " << message;
}

class WaterAloneFound : public ::testing::TestWithParam<Found> {};

TEST_P(WaterAloneFound, IsRefusedByNameWhereAnUpstreamModelBringsIt) {
  input_list::Sheet* sheet = nullptr;
  const bool offered = MakeFound(sheet, GetParam());
  std::unique_ptr<input_list::Sheet> owned(sheet);
  if (!offered) GTEST_SKIP() << GetParam().in.type << " does not offer " << GetParam().phases;
  ASSERT_FALSE(HasFailure());
  const zek::SolveResult solved = zek::SolveSteadyState(sheet->fs);
  EXPECT_FALSE(solved.ok);
  ExpectNamedRefusal(solved.message, GetParam().phases);
}
INSTANTIATE_TEST_SUITE_P(Types, WaterAloneFound,
                         ::testing::ValuesIn(FoundCases(kFoundMixes, 3, {"Vapor-Liquid-FreeWater", "Liquid-FreeWater"})),
                         FoundName);

class TraceFound : public ::testing::TestWithParam<Found> {};

TEST_P(TraceFound, SolvesToTheLiquidAt25CUnderFreeWater) {
  input_list::Sheet* sheet = nullptr;
  const bool offered = MakeFound(sheet, GetParam());
  std::unique_ptr<input_list::Sheet> owned(sheet);
  ASSERT_TRUE(offered);
  ASSERT_FALSE(HasFailure());
  const zek::SolveResult solved = zek::SolveSteadyState(sheet->fs);
  ASSERT_TRUE(solved.ok) << solved.message;
  std::string where;
  EXPECT_NEAR(OutletT(sheet->fs, where), 25.0, 1e-6) << where;
}
INSTANTIATE_TEST_SUITE_P(Types, TraceFound,
                         ::testing::ValuesIn(FoundCases(kFoundTraces, 3, {"Vapor-Liquid-FreeWater"})), FoundName);

// The given feed under "Liquid-FreeWater", on the types that offer it:
// refused by name before any Newton step, as under
// "Vapor-Liquid-FreeWater".
TEST(WaterAloneGiven, IsRefusedByNameUnderLiquidFreeWater) {
  for (const Type& t : kTypes)
    for (const Mix& m : kFoundMixes)
      for (bool hot : {false, true}) {
        if (!(hot ? t.cools : t.liquid)) continue;
        const Row r = Make(t.name, m, "Liquid-FreeWater", hot);
        input_list::Sheet s(r);
        if (!s.ok) continue;  // not offered
        ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
        const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
        EXPECT_FALSE(solved.ok) << r.name;
        EXPECT_EQ(solved.newton.iterations, 0) << r.name << ": " << solved.message;
        ExpectNamedRefusal(solved.message, "Liquid-FreeWater");
      }
}

// What that refusal advises, "Liquid-Only", holds the same feed: the
// liquid at 25 C that enters.
TEST(WaterAloneGiven, SolvesUnderLiquidOnlyToTheLiquidAt25C) {
  for (const Type& t : kTypes)
    for (const Mix& m : kFoundMixes) {
      if (!t.liquid) continue;
      Row r = Make(t.name, m, "Liquid-FreeWater");
      input_list::Sheet offered(r);
      if (!offered.ok) continue;  // not offered
      r = Make(t.name, m, "Liquid-Only");
      input_list::Sheet s(r);
      ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
      ASSERT_TRUE(s.square()) << r.name << ": " << s.error;
      const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
      ASSERT_TRUE(solved.ok) << r.name << ": " << solved.message;
      std::string where;
      EXPECT_NEAR(OutletT(s.fs, where), 25.0, 1e-6) << r.name << " " << where;
    }
}

// A condenser whose feeds mix to water alone: the column's vapour given
// as toluene but at no flow, a further feed on FON of water vapour.  Its
// own feeds hold no water alone; what its flash takes in does.
TEST(WaterAloneCondenser, FeedsThatMixToWaterAloneAreRefusedByName) {
  for (const Mix& m : kFoundMixes) {
    const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent(m.other)});
    const double z[2] = {1.0, 0.0}, other[2] = {0.0, 1.0};
    const double hw = pkg.VapourEnthalpy(130.0, z).v, hc = pkg.VapourEnthalpy(130.0, other).v;
    Row r{.name = std::string("CONDENSER_") + m.tag, .type = "CONDENSER", .components = m.list()};
    r.options = {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}};
    r.stubs = {{"FON", "f1"}};
    const std::string f = "FON.CONNECTION(\"f1\").";
    r.fixes = {{"VAPIN.F", 0.0}, {Of("VAPIN.Z", "WATER"), 0.0}, {Of("VAPIN.Z", m.other), 1.0}, {"VAPIN.H", hc},
               {"VAPIN.P", 1.01325}, {"P_DIFF", 0.0}, {f + "F", 100.0}, {Of(f + "Z", "WATER"), 1.0},
               {Of(f + "Z", m.other), 0.0}, {f + "H", hw}, {"QR", 100.0 * (m.h(25.0) - hw)}};
    input_list::Sheet s(r);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    EXPECT_FALSE(solved.ok) << m.tag;
    ExpectNamedRefusal(solved.message, "Vapor-Liquid-FreeWater");
  }
}

// The two-point pipes driven by their pressures where the flow may
// reverse (PDRIVEN, GLOBALRFLOW): the outlet 0.5 bar above the inlet, so
// that what enters is the outlet's reverse state, water alone, while the
// inlet's own state (the forward feed, unread that way) holds toluene.
// Under free water refused by name; under "Vapor-Liquid" the same pipe
// solves with its flow backwards, the water leaving by the inlet as the
// liquid at 25 C it entered as (an adiabatic liquid pipe).
Row Reversed(const std::string& type, const Mix& m, const char* phases) {
  const Mix forward{"forward", m.other, 0.5};
  Row r = Make(type, forward, phases);
  const bool ports = type == "PIPE_CDP3";
  const std::string in = ports ? "IN_F." : "IN_F_", out = ports ? "OUT_P." : "OUT_P_";
  std::erase_if(r.fixes, [&](const auto& given) { return given.first == in + "F"; });
  const double h = m.h(25.0);
  r.fixes.insert(r.fixes.end(), {{out + "P", 5.5}, {out + "HREV", h}, {out + "TREV", 25.0}, {out + "AVREV", 1.0},
                                 {Of(out + "ZREV", "WATER"), m.water}, {Of(out + "ZREV", m.other), 1.0 - m.water}});
  r.options.insert(r.options.end(), {{"PDRIVEN", KRValue(true)}, {"GLOBALRFLOW", KRValue(true)}});
  r.name = type + "_backward_" + m.tag + "_" + phases;
  return r;
}

TEST(WaterAlonePipes, EnteringBackwardsIsRefusedByName) {
  for (const char* type : {"PIPE_CDP2", "PIPE_CDP3"})
    for (const Mix& m : kFoundMixes)
      for (const char* phases : {"Vapor-Liquid-FreeWater", "Liquid-FreeWater"}) {
        const Row r = Reversed(type, m, phases);
        input_list::Sheet s(r);
        ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
        const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
        EXPECT_FALSE(solved.ok) << r.name;
        ExpectNamedRefusal(solved.message, phases);
        EXPECT_NE(solved.message.find("OUT_P"), std::string::npos) << "the reverse state named in: " << solved.message;
      }
}

// The same pipes driven forward, the outlet 0.5 bar below the inlet: what
// enters is the inlet's water alone, the outlet's reverse state (unread
// that way) holding toluene beside it.  Refused by name, naming the
// inlet's feed and not the reverse state.
Row Forward(const std::string& type, const Mix& m, const char* phases) {
  Row r = Make(type, m, phases);
  const bool ports = type == "PIPE_CDP3";
  const std::string in = ports ? "IN_F." : "IN_F_", out = ports ? "OUT_P." : "OUT_P_";
  std::erase_if(r.fixes, [&](const auto& given) { return given.first == in + "F"; });
  const Mix back{"back", m.other, 0.5};
  const double h = back.h(25.0);
  r.fixes.insert(r.fixes.end(), {{out + "P", 4.5}, {out + "HREV", h}, {out + "TREV", 25.0}, {out + "AVREV", 1.0},
                                 {Of(out + "ZREV", "WATER"), back.water}, {Of(out + "ZREV", m.other), 1.0 - back.water}});
  r.options.insert(r.options.end(), {{"PDRIVEN", KRValue(true)}, {"GLOBALRFLOW", KRValue(true)}});
  r.name = type + "_forward_" + m.tag + "_" + phases;
  return r;
}

TEST(WaterAlonePipes, EnteringForwardIsRefusedByName) {
  for (const char* type : {"PIPE_CDP2", "PIPE_CDP3"})
    for (const Mix& m : kFoundMixes)
      for (const char* phases : {"Vapor-Liquid-FreeWater", "Liquid-FreeWater"}) {
        const Row r = Forward(type, m, phases);
        input_list::Sheet s(r);
        ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
        const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
        EXPECT_FALSE(solved.ok) << r.name;
        ExpectNamedRefusal(solved.message, phases);
        const bool ports = std::string(type) == "PIPE_CDP3";
        EXPECT_NE(solved.message.find(ports ? "the feed IN_F.Z" : "the feed IN_F_Z"), std::string::npos)
            << r.name << ": the inlet's feed named in: " << solved.message;
        EXPECT_EQ(solved.message.find("ZREV"), std::string::npos) << r.name << ": " << solved.message;
      }
}

TEST(WaterAlonePipes, EnteringBackwardsSolvesUnderVapourLiquid) {
  for (const char* type : {"PIPE_CDP2", "PIPE_CDP3"})
    for (const Mix& m : kFoundMixes) {
      const Row r = Reversed(type, m, "Vapor-Liquid");
      input_list::Sheet s(r);
      ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
      const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
      ASSERT_TRUE(solved.ok) << r.name << ": " << solved.message;
      const bool ports = std::string(type) == "PIPE_CDP3";
      EXPECT_LT(input_list::ValueAt(s.fs, ports ? "IN_F.F" : "IN_F_F"), 0.0) << r.name;
      EXPECT_NEAR(input_list::ValueAt(s.fs, ports ? "IN_F.TREV" : "IN_F_TREV"), 25.0, 1e-6) << r.name;
    }
}

// A packed stage used as a flash drum (the README's first flowsheet) fed
// water alone at 95 C and 1 atm on FON, its duty QR boiling half of it:
// the stage mixes its feeds itself, so its flash's composition is one the
// solve finds.  Under free water refused by name; under "Vapor-Liquid" and
// "Vapor-Liquid-Liquid" the drum stands at the package's boiling point of
// water at 1 atm with half the feed leaving as vapour.
struct Boiled {
  double tb, qr;
};
Boiled HalfBoiled(const Mix& m) {
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent(m.other)});
  const double tb = pkg.BubbleTemperature(1.01325, m.z(), 100.0).v;
  const double half = 0.5 * (pkg.LiquidEnthalpy(tb, m.z()).v + pkg.VapourEnthalpy(tb, m.z()).v);
  return {tb, 100.0 * (half - m.h(95.0))};
}
Row Drum(const Mix& m, const char* phases) {
  const std::string f = "FON.CONNECTION(\"f1\").";
  Row r{.name = std::string("STAGE_") + m.tag + "_" + phases, .type = "STAGE", .components = m.list()};
  r.options = {{"STAGENUMBER", KRValue(2)}, {"STAGETYPE", KRValue(2)}, {"ONS", ZQ_StrSetValue("f1\"")},
               {"VALIDPHASES", KRValue(phases)}};
  r.stubs = {{"FON", "f1"}};
  r.fixes = {{f + "F", 100.0}, {Of(f + "Z", "WATER"), m.water}, {Of(f + "Z", m.other), 1.0 - m.water},
             {"T_ONC(\"f1\")", 95.0}, {"VAPOUT.P", 1.01325}, {"P_DIFF", 0.0}, {"LIQIN.F", 0.0}, {"LIQIN.H", 0.0},
             {"VAPIN.H", 0.0}, {Of("LIQIN.Z", "WATER"), m.water}, {Of("LIQIN.Z", m.other), 1.0 - m.water},
             {Of("VAPIN.Z", "WATER"), m.water}, {Of("VAPIN.Z", m.other), 1.0 - m.water}, {"DIAM", 1.0},
             {"HT", 0.6}, {"STAGEAREA", 0.6}, {"L_WEIR", 0.7}, {"HT_WEIR", 0.05}, {"EFFO", 1.0},
             {"QR", HalfBoiled(m).qr}};
  return r;
}

TEST(WaterAloneStage, FedWaterAloneIsRefusedByNameUnderFreeWater) {
  for (const Mix& m : kFoundMixes)
    for (const char* phases : {"Vapor-Liquid-FreeWater", "Liquid-FreeWater"}) {
      const Row r = Drum(m, phases);
      input_list::Sheet s(r);
      if (!s.ok) continue;  // not offered
      ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
      const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
      EXPECT_FALSE(solved.ok) << r.name;
      ExpectNamedRefusal(solved.message, phases);
    }
}

TEST(WaterAloneStage, FedWaterAloneBoilsHalfUnderTheAdvisedPhases) {
  for (const Mix& m : kFoundMixes)
    for (const char* phases : {"Vapor-Liquid", "Vapor-Liquid-Liquid"}) {
      const Row r = Drum(m, phases);
      input_list::Sheet s(r);
      ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
      const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
      ASSERT_TRUE(solved.ok) << r.name << ": " << solved.message;
      EXPECT_NEAR(input_list::ValueAt(s.fs, "T"), HalfBoiled(m).tb, 1e-6) << r.name;
      EXPECT_NEAR(input_list::ValueAt(s.fs, "VAPOUT.F"), 50.0, 1e-6) << r.name;
    }
}

}  // namespace

namespace {

// The exchanger's side and the multistream exchanger's stream where the
// flow may reverse (PDRIVEN, GLOBALRFLOW), their flow given backwards:
// what enters is the outlet's reverse state, water alone, while the
// inlet's own state (the forward feed, unread that way) holds toluene or
// n-hexane beside it.  Under free water refused by name before any Newton
// step, naming the reverse state; under "Vapor-Liquid" the same side
// solves with its flow backwards, the water leaving by the inlet as the
// liquid at 25 C it entered as (no duty given).
Row ExchangerBackwards(const std::string& type, const Mix& m, const char* phases) {
  const Mix forward{"forward", m.other, 0.5};
  Row r = Make(type, forward, phases);
  std::erase_if(r.fixes, [&](const auto& given) { return given.first == "IN_F_F" || given.first == "IN_F_P"; });
  const double h = m.h(25.0);
  r.fixes.insert(r.fixes.end(), {{"IN_F_F", -100.0}, {"OUT_P_P", 1.21}, {"OUT_P_HREV", h}, {"OUT_P_TREV", 25.0},
                                 {"OUT_P_AVREV", 1.0}, {Of("OUT_P_ZREV", "WATER"), m.water},
                                 {Of("OUT_P_ZREV", m.other), 1.0 - m.water}});
  // The stream's zones are pressure driven by the global option.
  r.options.insert(r.options.end(), {{"PDRIVEN", KRValue(true)}, {"GLOBALPDRIVEN", KRValue(true)},
                                     {"GLOBALRFLOW", KRValue(true)}});
  r.name = type + "_backward_" + m.tag + "_" + phases;
  return r;
}

TEST(WaterAloneExchangers, EnteringBackwardsIsRefusedByNameOrSolvesUnderVapourLiquid) {
  for (const char* type : {"EXCHARSIDE", "MEXCHARSTREAM"})
    for (const Mix& m : kWaterAlone)
      for (const char* phases : {"Vapor-Liquid-FreeWater", "Liquid-FreeWater", "Vapor-Liquid"}) {
        const Row r = ExchangerBackwards(type, m, phases);
        SCOPED_TRACE(r.name);
        input_list::Sheet s(r);
        ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
        const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
        if (std::string(phases) != "Vapor-Liquid") {
          EXPECT_FALSE(solved.ok);
          EXPECT_EQ(solved.newton.iterations, 0) << solved.message;
          EXPECT_NE(solved.message.find("given values that cannot be together:"), std::string::npos) << solved.message;
          ExpectNamedRefusal(solved.message, phases);
          EXPECT_NE(solved.message.find("the feed OUT_P_ZREV, entering as the flow runs back,"), std::string::npos)
              << solved.message;
          EXPECT_EQ(solved.message.find("the feed IN_F_Z"), std::string::npos) << solved.message;
          continue;
        }
        ASSERT_TRUE(solved.ok) << solved.message;
        EXPECT_NEAR(input_list::ValueAt(s.fs, "IN_F_F"), -100.0, 1e-9);
        EXPECT_NEAR(input_list::ValueAt(s.fs, "IN_F_TREV"), 25.0, 1e-6);
        EXPECT_NEAR(input_list::ValueAt(s.fs, "IN_F_HREV"), m.h(25.0), 1e-9 * std::fabs(m.h(25.0)));
      }
}

}  // namespace
