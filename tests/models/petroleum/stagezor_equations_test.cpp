// The petroleum-column stage: the statements each configuration sends,
// with their counts, and the trees, entries and procedure statements the
// stage fixes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "models/petroleum/stagezor/stagezor.h"
#include "platform/base/property_procedures.h"
#include "procedures/properties.h"
#include "tests/support/model_sheet.h"

namespace {
using namespace model_sheet;
using Names = std::vector<std::string>;

struct B : Built<ZQ_STAGEZOR> {
  explicit B(const conformance::Config& c) : Built<ZQ_STAGEZOR>(c, "STAGEZOR") { names(); }
  // The terms registered for `name`, by path.
  Names terms(const std::string& name) {
    const auto* e = equation(name);
    Names out;
    if (e == nullptr) return out;
    const auto& nz = model->EquationRecord().nonZeros;
    for (int k = 0; k < e->nonZeroCount; ++k) {
      std::string p = nz[static_cast<size_t>(e->firstNonZero + k)].var->PathName();
      out.push_back(p.rfind("M.", 0) == 0 ? p.substr(2) : p);
    }
    return out;
  }
};

// Statements every configuration with the defaults' options sends up to
// the outlet liquid, in order (blocks 24 to 59).
const std::string kCommon =
    "27 28 29 45 46 47 48 49 66 67 67 68 77 78 112 113 114 114 115 116 117 117 118 119 120 140 145 146 146 "
    "147 148 156 156 ";
}  // namespace

// What each configuration sends, in order, with its equation and non-zero
// counts: configurations on benzene-toluene.
TEST(StagezorEquations, StatementsPerConfiguration) {
  struct Row {
    const char* config;
    std::string statements;
    int equations, nonZeros;
  };
  const std::string middle = "159 164 165 166 167 168 198 202 204 246 247 248[1] 255 256[1] 257 ";
  const std::string last = "164 165 166 167 168 249 250[1] ";
  // The feeds f1 and f2 on the stage: their splits, then their two-phase
  // flashes one after the other.
  const std::string flash = "361 362 363 363 364 365 364 365 366 367 368 369 370 ";
  const std::string twoFeeds = "357 357 358 358 359 359 360 360 " + flash + flash;
  const std::vector<Row> rows = {
      {"STAGEZOR_defaults", kCommon + "157 " + middle + "281[1] 298 382 383", 53, 171},
      {"STAGEZOR_two_feeds", kCommon + "157 " + middle + "281[1] 298 " + twoFeeds + "382 383", 87, 257},
      {"STAGEZOR_packing",
       kCommon + "157 159 164 165 166 167 168 198 203 208 255 256[1] 257 281[1] 298 " + twoFeeds + "382 383", 84,
       244},
      {"STAGEZOR_last_stage_with_head", kCommon + "157 163 165 166 167 168 249 250[1] 281[1] 298 382 383", 45,
       138},
      {"STAGEZOR_last_stage", kCommon + "157 " + last + "281[1] 298 382 383", 45, 133},
      {"STAGEZOR_total_draw", kCommon + "157 159 " + last + "255 256[1] 257 281[1] 298 382 383", 49, 151},
      {"STAGEZOR_single_stage", kCommon + "157 " + last + "281[1] 298 382 383", 45, 133},
      {"STAGEZOR_equipment_heat", kCommon + "158 " + middle + "281[1] 298 382 383", 53, 175},
      {"STAGEZOR_environment_middle", kCommon + "157 " + middle + "281[1] 296 297 382 383", 54, 180},
      {"STAGEZOR_environment_flat_heads", kCommon + "157 " + last + "281[1] 293 297 382 383", 46, 145},
      {"STAGEZOR_environment_elliptical_heads", kCommon + "157 " + last + "281[1] 294 297 382 383", 46, 145},
      {"STAGEZOR_environment_hemispherical_heads", kCommon + "157 " + last + "281[1] 295 297 382 383", 46, 145},
      {"STAGEZOR_heat_in_without_outlet", kCommon + "157 " + middle + "279 280 281[1] 298 382 383", 55, 175},
      {"STAGEZOR_heat_outlet", kCommon + "157 " + middle + "281[1] 282 298 382 383", 54, 173},
      {"STAGEZOR_heat_in_and_outlet", kCommon + "157 " + middle + "281[1] 282 298 382 383", 54, 174},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    B b(Case(r.config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    EXPECT_EQ(b.numbers(), Split(r.statements));
    EXPECT_EQ(b.prepared.equations, r.equations);
    EXPECT_EQ(b.prepared.nonZeros, r.nonZeros);
  }
}

// The balances with one feed and one relief connection: the trees as sent,
// the empty sum over ABOVES as [44] [0]; with TIMESCALER 3600 the entry of
// $MC(c) is 1 and that of TIMESCALER -$MC(c)/3600.
TEST(StagezorEquations, BalanceTrees) {
  conformance::Config c = Case("STAGEZOR_defaults");
  c.stubs = {{"FON", "f1"}, {"RELIEF", "r1"}};
  B b(c);
  ASSERT_TRUE(b.result.ok) << b.result.error;
  const std::string f = "FON.CONNECTION(\"f1\").", r = "RELIEF.CONNECTION(\"r1\").";
  EXPECT_EQ(b.tree("ZQ_Eqn67"),
            "19 19 44 21 " + r + "F " + r + "Z(\"BENZENE\") 0 21 der(M.MC(\"BENZENE\")) 22 i3600 TIMESCALER 19 21 "
            "FV_OUT Y(\"BENZENE\") 20 21 FL_OUT X(\"BENZENE\") 19 19 21 IN_LIQ.F IN_LIQ.Z(\"BENZENE\") 21 IN_VAP.F "
            "IN_VAP.Z(\"BENZENE\") 19 44 21 " + f + "F " + f + "Z(\"BENZENE\") 0 44 0");
  EXPECT_EQ(b.tree("ZQ_Eqn68"),
            "19 21 der(M.E) 22 i3600 TIMESCALER 20 21 44 " + r + "F 0 HV 19 19 20 20 19 19 20 Q QENV 21 IN_LIQ.F "
            "IN_LIQ.H 21 IN_VAP.F IN_VAP.H 21 FL_OUT HL 21 FV_OUT HV 44 21 " + f + "F " + f + "H 0 44 0");
  b.set("MC(\"BENZENE\")", 10.0);
  auto* mc = dynamic_cast<ZQ_Variable*>(b.fs.Find("M.MC(\"BENZENE\")"));
  ASSERT_NE(mc, nullptr);
  mc->DERIVATIVE().SetValue(7.2);
  const std::vector<double> e = b.entries("ZQ_Eqn67");
  ASSERT_GE(e.size(), 4u);
  EXPECT_EQ(e[2], 1.0);
  EXPECT_NEAR(e[3], -7.2 / 3600.0, 1e-15);
}

// The weir below its height writes 1 for QL_OUT and 0 for the five other
// terms, with no message; above it the full entries.
TEST(StagezorEquations, WeirEntries) {
  B b(Case("STAGEZOR_defaults"));
  EXPECT_EQ(b.terms("ZQ_Eqn204"), (Names{"QL_OUT", "UEC7", "L_WEIR", "LEVEL", "HT_WEIR", "UCF2"}));
  b.set("LEVEL", 0.03);
  {
    vandor_test::InstalledMessageLog log;
    EXPECT_EQ(b.entries("ZQ_Eqn204"), (std::vector<double>{1.0, 0.0, 0.0, 0.0, 0.0, 0.0}));
    EXPECT_TRUE(log.texts.empty()) << log.texts.front();
  }
  b.set("LEVEL", 0.3);
  const double c = (0.3 - 0.05) * 1000.0, w = std::pow(c, 1.5);
  const std::vector<double> e = b.entries("ZQ_Eqn204");
  ASSERT_EQ(e.size(), 6u);
  EXPECT_NEAR(e[1], -1.2 * w, 1e-9 * w);
  EXPECT_NEAR(e[2], -0.2104 * w, 1e-9 * w);
  const double g = w / c * 1.5 * -(1.2 * 0.2104);
  EXPECT_NEAR(e[3], 1000.0 * g, 1e-9 * std::abs(1000.0 * g));
  EXPECT_NEAR(e[4], -1000.0 * g, 1e-9 * std::abs(1000.0 * g));
  EXPECT_NEAR(e[5], 0.25 * g, 1e-9 * std::abs(0.25 * g));
}

// Non-zeros the stage fixes: 157 eight, 158 twelve, 163 six, 293 the
// vessel's area with PI at each occurrence.
TEST(StagezorEquations, RegisteredTerms) {
  B plain(Case("STAGEZOR_defaults"));
  EXPECT_EQ(plain.terms("ZQ_Eqn157").size(), 8u);
  B heat(Case("STAGEZOR_equipment_heat"));
  EXPECT_EQ(heat.terms("ZQ_Eqn158").size(), 12u);
  B head(Case("STAGEZOR_last_stage_with_head"));
  EXPECT_EQ(head.terms("ZQ_Eqn163"), (Names{"PHEAD", "RHOML", "UEC1", "VESHEAD", "LEVEL", "UCF8"}));
  B flat(Case("STAGEZOR_environment_flat_heads"));
  EXPECT_EQ(flat.terms("ZQ_Eqn293"), (Names{"AENV", "PI", "DIAM", "HT", "PI", "DIAM", "DIAM"}));
}

// The procedure statements: identifiers, flags, modes and bindings; the
// vessel's texts bound by reference.
TEST(StagezorEquations, ProcedureStatements) {
  struct Row {
    const char* config;
    const char* name;
    int id, flag, mode;
    Names terms;
  };
  const std::vector<Row> rows = {
      {"STAGEZOR_defaults", "ZQ_Eqn248[1]", 338364088, 1, 0, {"RATIO_FV_IN", "RATIO_FV_INX"}},
      {"STAGEZOR_defaults", "ZQ_Eqn256[1]", 338370448, 0, 0, {"P_DIFFVP", "P_DIFFV"}},
      {"STAGEZOR_defaults", "ZQ_Eqn281[1]", 338396008, 0, 5, {"Q", "QR", "T"}},
      {"STAGEZOR_last_stage", "ZQ_Eqn250[1]", 338365416, 0, 0, {"VL", "LEVEL", "HT", "DIAM"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    B b(Case(r.config));
    const auto* e = b.equation(r.name);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->procedure);
    EXPECT_EQ(e->eqnId, r.id);
    EXPECT_EQ(e->flag, r.flag);
    ASSERT_NE(e->procedureObject, nullptr);
    EXPECT_EQ(e->procedureObject->Mode(), r.mode);
    EXPECT_EQ(b.terms(r.name), r.terms);
  }
  B b(Case("STAGEZOR_last_stage"));
  auto* vessel = dynamic_cast<ZQProc_PLEVVES*>(b.equation("ZQ_Eqn250[1]")->procedureObject);
  ASSERT_NE(vessel, nullptr);
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(vessel->ByReference(k)) << k;
  EXPECT_EQ(vessel->OutputVar(0), &b.model->VL);
}

// --- draws, relief, "Constant temperature" and "LMTD" --------------------------------

// What the draws, the relief and the other heat options send, in order.
TEST(StagezorEquations, DrawReliefAndHeatStatements) {
  struct Row {
    const char* config;
    std::string statements;
    int equations, nonZeros;
  };
  const std::string draw = "299 300[1] 300[2] 302 308 308 309 310 ";
  const std::string relief = "325 325 326 326 327 327 327 327 328 328 329 329 330 330 331 331 ";
  const std::vector<Row> rows = {
      {"STAGEZOR_draws_and_relief",
       kCommon + "157 159 164 165 166 167 168 198 202 204 246 247 248[1] 255 256[1] 257 281[1] 298 " + draw + draw +
           "317[1] 317[2] 318 321 321 322 323 324 " + relief + "382 383",
       93, 266},
      {"STAGEZOR_draws_sharing_no_component",
       kCommon + "157 159 164 165 166 167 168 198 202 204 246 247 248[1] 255 256[1] 257 281[1] 298 "
                 "299 300[1] 300[2] 302 309 310 317[1] 317[2] 318 322 323 324 382 383",
       65, 200},
      {"STAGEZOR_constant_temperature", kCommon + "157 " + "159 164 165 166 167 168 198 202 204 246 247 248[1] 255 "
                                                          "256[1] 257 284 285 298 382 383",
       54, 175},
      {"STAGEZOR_constant_temperature_heat_outlet",
       kCommon + "157 159 164 165 166 167 168 198 202 204 246 247 248[1] 255 256[1] 257 284 285 286 298 382 383", 55, 178},
      {"STAGEZOR_lmtd",
       kCommon + "157 159 164 165 166 167 168 198 202 204 246 247 248[1] 255 256[1] 257 287 288 289 290 291[1] 298 "
                 "382 383",
       57, 188},
      {"STAGEZOR_lmtd_heat_outlet_low_medium_flow",
       kCommon + "157 159 164 165 166 167 168 198 202 204 246 247 248[1] 255 256[1] 257 287 288 289 290 291[1] 292 "
                 "298 382 383",
       58, 190},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    B b(Case(r.config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    EXPECT_EQ(b.numbers(), Split(r.statements));
    EXPECT_EQ(b.prepared.equations, r.equations);
    EXPECT_EQ(b.prepared.nonZeros, r.nonZeros);
  }
}

// The draws' chair procedures: one object per connection under the
// statement's identifier, the constants bound as constants, the globals
// and members by reference; found again in order by the residuals.
TEST(StagezorEquations, DrawProcedureBindings) {
  B b(Case("STAGEZOR_draws_and_relief"));
  ZQ_STAGEZOR& s = *b.model;
  struct Row {
    const char* name;
    int id;
    std::vector<bool> byReference;
    double ratio;
    int form;
    std::vector<std::pair<ZQ_VarParam*, ZQ_VarParam*>> outputs;  // per connection: fraction, overflow
  };
  const std::vector<Row> rows = {
      {"ZQ_Eqn300", 338410368, {false, true, true, true, true, true, true, false, true, true}, 1.0, 1,
       {{&s.LIQDRAW.CONNECTION("d1").FRAC, &s.FL_OVER("d1")}, {&s.LIQDRAW.CONNECTION("d2").FRAC, &s.FL_OVER("d2")}}},
      {"ZQ_Eqn317", 338149016, {false, true, true, true, true, true, true, false, true, true}, 1.0, 0,
       {{&s.VAPDRAW.CONNECTION("v1").FRAC, &s.FV_OVER("v1")}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<const ZQ_EquationRecord::Equation*> first;
    for (const auto& e : s.EquationRecord().equations)
      if (e.name == std::string(r.name) + "[1]") first.push_back(&e);
    ASSERT_EQ(first.size(), r.outputs.size());
    for (size_t k = 0; k < first.size(); ++k) {
      const auto& e = *first[k];
      EXPECT_EQ(e.eqnId, r.id);
      EXPECT_EQ(e.flag, 0);
      auto* chair = dynamic_cast<ZQProc_PCHAIRX*>(e.procedureObject);
      ASSERT_NE(chair, nullptr);
      EXPECT_EQ(chair->Mode(), 5);
      for (size_t a = 0; a < r.byReference.size(); ++a)
        EXPECT_EQ(chair->ByReference(static_cast<int>(a)), r.byReference[a]) << a;
      EXPECT_EQ(chair->GetRealArg(0), r.ratio);
      EXPECT_EQ(chair->GetIntegerArg(7), r.form);
      EXPECT_EQ(chair->OutputVar(0), r.outputs[k].first);
      EXPECT_EQ(chair->OutputVar(1), r.outputs[k].second);
      if (k > 0) { EXPECT_NE(chair, first[k - 1]->procedureObject); }
    }
  }
  // At a normal level the routine gives no overflow: the residuals of the
  // two overflows are the values set, in the connections' order.
  std::vector<double> res(static_cast<size_t>(b.prepared.equations), -99.0);
  ASSERT_EQ(s.Residuals(res.data(), 0, 0), b.prepared.equations);
  std::vector<double> overflows;
  for (const auto& e : s.EquationRecord().equations)
    if (e.name == "ZQ_Eqn300[2]") overflows.push_back(res[static_cast<size_t>(e.index)]);
  EXPECT_EQ(overflows, (std::vector<double>{0.2, 0.1}));
}

// The log mean's binding: the flow direction a text by reference, the
// stage's own temperature as the process outlet.
TEST(StagezorEquations, LogMeanBinding) {
  B b(Case("STAGEZOR_lmtd"));
  const auto* e = b.equation("ZQ_Eqn291[1]");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->eqnId, 338402464);
  EXPECT_EQ(e->flag, 0);
  auto* lmtd = dynamic_cast<ZQProc_PLMTD*>(e->procedureObject);
  ASSERT_NE(lmtd, nullptr);
  EXPECT_EQ(lmtd->Mode(), 20);
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(lmtd->ByReference(k)) << k;
  EXPECT_EQ(lmtd->OutputVar(0), &b.model->LMTD);
  EXPECT_EQ(b.terms("ZQ_Eqn291[1]"), (Names{"LMTD", "T", "TMED_IN", "T_STAGE", "TMED_OUT"}));
}

// The medium balance's max(FL_MED, EPS): at the tie both get the full
// entry, below EPS FL_MED none, above it EPS none.
TEST(StagezorEquations, MediumFlowKeptOffZero) {
  B b(Case("STAGEZOR_lmtd"));
  EXPECT_EQ(b.terms("ZQ_Eqn289"), (Names{"Q", "FL_MED", "EPS", "HEATCP", "TMED_IN", "TMED_OUT", "UCF18"}));
  const double full = -0.004 * (160.0 - 140.0) / 1e6;
  struct Row {
    double flow, flowEntry, epsEntry;
  };
  for (const Row& r : {Row{1e-5, full, full}, Row{1e-6, 0.0, full}, Row{1e-4, full, 0.0}}) {
    SCOPED_TRACE(r.flow);
    b.set("FL_MED", r.flow);
    const std::vector<double> e = b.entries("ZQ_Eqn289");
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0], 1.0);
    EXPECT_NEAR(e[1], r.flowEntry, 1e-20);
    EXPECT_NEAR(e[2], r.epsEntry, 1e-20);
  }
}

// A vapour draw between 1 and 50 bar, within the default limits with their
// absolute margins: fraction 1 and no overflow satisfy the chair.
TEST(StagezorEquations, VapourDrawWithinItsPressureLimits) {
  B b(Case("STAGEZOR_draws_and_relief"));
  b.set("VAPDRAW.CONNECTION(\"v1\").FRAC", 1.0);
  b.set("FV_OVER(\"v1\")", 0.0);
  for (double p : {1.0, 10.0, 50.0}) {
    SCOPED_TRACE(p);
    b.set("P", p);
    EXPECT_NEAR(b.residual("ZQ_Eqn317[1]"), 0.0, 1e-12);
    EXPECT_NEAR(b.residual("ZQ_Eqn317[2]"), 0.0, 1e-12);
  }
}
