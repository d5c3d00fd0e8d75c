// What the two tees' tests share: element paths, a single-phase
// sub-model's state, the property package of benzene-toluene, and a built
// case with its residuals and entries at the values set.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/support/model_sheet.h"

namespace tee_test {

using model_sheet::Values;

inline std::string Of(const std::string& member, const char* c) {
  return member + "(\"" + c + "\")";
}

// A single-phase sub-model's state, its composition named `z`.
inline Values Single(const char* z) {
  return {{"T", 95.0}, {"P", 1.5}, {Of(z, "BENZENE"), 0.5}, {Of(z, "TOLUENE"), 0.5}};
}

inline ferrant::PropertyPackage BenzeneToluene() {
  return ferrant::PropertyPackage(
      {ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
}

using Options = std::vector<std::pair<std::string, KRValue>>;
inline KRValue Names(const char* quoted) { return KRValue(ZQ_StrSetValue(quoted)); }
// The list's polymer description for the polymer and catalyst cases: PE
// with one segment, `sites` sites, the attributes selected, CAT as the
// catalyst where it has attributes.
inline Options PolymerList(int sites, const char* polyAtts, const char* cataAtts) {
  Options o = {{"POLYMER", Names("PE\"")},
               {"SEGMENTS", Names("PE-SEG\"")},
               {"SITES", KRValue(sites)},
               {"POLY-ATT", Names(polyAtts)},
               {"CATA-ATT", Names(cataAtts)}};
  if (*cataAtts) o.push_back({"CATALYST", Names("CAT\"")});
  return o;
}
// Attribute selections: without sites, with sites, of the catalyst.
inline constexpr const char* kNoSiteAtts = "ZMOM\"SFLOW\"SMOM\"LCB\"";
inline constexpr const char* kSiteAtts = "SZMOM\"SSFLOW\"SSMOM\"";
inline constexpr const char* kCatAtts = "CDSFLOW\"CIONFLOW\"";

// The velocity-head loss of a leg flow, as "Pdrop_corr" states it.
inline double Drop(double kh, double rho, double mw, double vel) {
  return kh * rho * mw * vel * (std::fabs(vel) + 1e-5) * 1e-5 / 2.0;
}

// A built case prepared, with its residuals and entries at the values set
// (entries a branch does not write keep -99).
template <class Model>
struct Evaluated : model_sheet::Built<Model> {
  Evaluated(const conformance::Config& c, const char* type) : model_sheet::Built<Model>(c, type) {}
  void evaluate() {
    if (res.empty()) this->names();
    res.assign(this->prepared.equations, -99.0);
    jac.assign(this->prepared.nonZeros, -99.0);
    ASSERT_GE(this->model->Residuals(res.data(), 0, 0), 0);
    ASSERT_GE(this->model->Jacobian(jac.data(), 0, 0), 0);
  }
  double residual(const std::string& name) {
    const auto* e = this->equation(name);
    EXPECT_NE(e, nullptr) << name;
    return e ? res[e->index] : NAN;
  }
  std::vector<double> entries(const std::string& name) {
    const auto* e = this->equation(name);
    EXPECT_NE(e, nullptr) << name;
    if (!e) return {};
    return {jac.begin() + e->firstNonZero, jac.begin() + e->firstNonZero + e->nonZeroCount};
  }
  std::string tree(const std::string& name) {
    const auto* e = this->equation(name);
    EXPECT_NE(e, nullptr) << name;
    return e ? model_sheet::Tree(*e) : "";
  }
  std::vector<double> res, jac;
};

// The entries the standard density's row adds to those of the written
// form (FVLSTD, RHOML_STD, FMASS) over n components: it reads RHOML_STD,
// each Z twice (the mean standard volume's two sums) and VLSTDC, and MW.
constexpr int StandardDensityEntries(int n) { return (3 * n + 2) - 3; }

// A built case to solve: values fixed by path, Newton from the values set.
template <class Model>
struct Solved : model_sheet::Built<Model> {
  Solved(const conformance::Config& c, const char* type) : model_sheet::Built<Model>(c, type) {
    EXPECT_TRUE(this->result.ok) << this->result.error;
  }
  void fix(const std::string& path, double v) {
    EXPECT_TRUE(this->fs.SetSpec("M." + path, ZQ_Fixed)) << this->fs.Error() << " " << path;
    this->set(path, v);
  }
  bool solve() {
    zek::SolveResult r = zek::SolveSteadyState(this->fs);
    EXPECT_TRUE(r.ok) << r.message;
    return r.ok;
  }
};

// The names a tee registers, in order, without the frame's own.
inline std::vector<std::string> MemberNames(ZQ_Container& tee) {
  std::vector<std::string> names;
  for (ZQ_Type* p : tee.Properties())
    if (p->Name() != "ComponentList" && p->Name() != "LINKED") names.push_back(p->Name());
  return names;
}

// A tee whose port `port` lists benzene alone, in the forward and the
// reverse-flow formulation: the set-up fails, and what it reports names
// the tee, the port's composition and the missing toluene.
template <class Model>
void ExpectPortWithoutComponentRefused(const char* type, const std::string& port) {
  for (bool rf : {false, true}) {
    SCOPED_TRACE(rf);
    std::vector<std::pair<std::string, KRValue>> options = {{port + ".ComponentList", KRValue("Short")}};
    if (rf) options.insert(options.end(), {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}});
    model_sheet::Built<Model> b({.components = "BENZENE\"TOLUENE\"",
                                 .options = options,
                                 .prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
                                   if (!built) fs.ComponentList("Short").SetComponents("BENZENE\"");
                                 }},
                                type);
    ASSERT_TRUE(b.result.ok) << b.result.error;
    vandor_test::InstalledMessageLog log;
    EXPECT_FALSE(zek::PrepareObject(*b.model, b.prepared, b.error));
    std::string all = b.error;
    for (const auto& t : log.texts) all += "\n" + t;
    for (const std::string& part : {std::string("M"), port + ".Z", std::string("TOLUENE")})
      EXPECT_NE(all.find(part), std::string::npos) << all;
  }
}

// A polymer feed whose attribute selection lacks what the scaled relations
// read ("ZMOM" or "SFLOW" without sites, "SZMOM" with them): the set-up
// fails, naming the tee, the missing attribute and the list option.  `options`
// make the feed carry polymer.
template <class Model>
void ExpectMissingScaledAttributeNamed(const char* type, const Options& options) {
  const struct { int sites; const char* atts; const char* missing; } rows[] = {
      {0, "SFLOW\"SMOM\"", "ZMOM"}, {0, "ZMOM\"SMOM\"", "SFLOW"}, {2, "SSFLOW\"SSMOM\"", "SZMOM"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.missing);
    model_sheet::Built<Model> b(
        {.components = "BENZENE\"PE\"", .listOptions = PolymerList(r.sites, r.atts, ""), .options = options},
        type);
    ASSERT_TRUE(b.result.ok) << b.result.error;
    vandor_test::InstalledMessageLog log;
    EXPECT_FALSE(zek::PrepareObject(*b.model, b.prepared, b.error));
    std::string all = b.error;
    for (const auto& t : log.texts) all += "\n" + t;
    EXPECT_NE(all.find(std::string("M: the polymer attribute \"") + r.missing +
                       "\" is not selected (list option \"POLY-ATT\")"),
              std::string::npos)
        << all;
  }
}

}  // namespace tee_test
