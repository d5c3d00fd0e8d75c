// The assembler's structural checks on chains of tanks (the model of
// tests/support/tank_chain.h): long chains are square in every phase, a
// chain that is not square is reported with its degrees of freedom, then
// the block that holds the cause, then what the matching leaves over, and
// variables that no
// equation mentions are noted once, free and fixed ones apart; the
// system's point is where its unknowns live.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "platform/zek/zek_assembly.h"
#include "tests/support/message_log.h"
#include "tests/support/model_tests.h"
#include "tests/support/tank_chain.h"

namespace {

constexpr int kLongChain = 10000;

// A flowsheet with the chain C of `tanks` tanks, built after `prepare`.
struct Chain {
  zek::Flowsheet fs;
  std::string error;
  template <class Prepare>
  Chain(int tanks, Prepare prepare) {
    if (vandor_test::AddModel<ZQ_TCHAIN>(fs, "TCHAIN", TCHAINFactory, "C") == nullptr ||
        !fs.SetValue("C.STAGES", ZQ_IntSetValue(1, tanks)) || !prepare(fs)) {
      error = fs.Error();
      return;
    }
    const zek::BuildResult b = fs.Build();
    if (!b.ok) error = b.error;
  }
  explicit Chain(int tanks) : Chain(tanks, [](zek::Flowsheet&) { return true; }) {}
};

// Every phase of a long chain is square: the steady state in levels and
// outflows, the start in outflows and rates (the levels held), a step in
// all three with a row of the integration formula per tank.
TEST(AssemblyChain, LongChainsAreSquareInEveryPhase) {
  Chain chain(kLongChain);
  ASSERT_TRUE(chain.error.empty()) << chain.error;
  const struct {
    zek::Phase phase;
    int size;
  } cases[] = {{zek::Phase::Steady, 2 * kLongChain},
               {zek::Phase::Initial, 2 * kLongChain},
               {zek::Phase::Step, 3 * kLongChain}};
  for (const auto& c : cases) {
    zek::Assembly system(chain.fs, c.phase);
    ASSERT_TRUE(system.Assemble()) << static_cast<int>(c.phase) << ": " << system.Error().substr(0, 2000);
    EXPECT_EQ(system.Equations(), c.size) << static_cast<int>(c.phase);
    EXPECT_EQ(system.Size(), c.size) << static_cast<int>(c.phase);
  }
}

// The part of `text` from `from` to the next `to`, without either.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const size_t start = text.find(from);
  if (start == std::string::npos) return {};
  const size_t end = text.find(to, start + from.size());
  return text.substr(start + from.size(), end == std::string::npos ? std::string::npos : end - start - from.size());
}

// The names of a list "\n  a\n  b".
std::vector<std::string> Names(const std::string& list) {
  std::vector<std::string> out;
  for (size_t at = list.find("\n  "); at != std::string::npos;) {
    const size_t next = list.find("\n  ", at + 3);
    out.push_back(list.substr(at + 3, next == std::string::npos ? std::string::npos : next - at - 3));
    at = next;
  }
  return out;
}

// A long chain that is not square.  The report opens with the degrees of
// freedom of the chain's model and what a user can change there, then the
// block the imbalance points to: an outflow fixed in the middle makes the
// first half an over-determined block whose given values are the feed and
// that outflow (the rate constant lies outside: the outlets of the block's
// tanks only give their levels), one of which is to be freed; a free feed
// leaves the whole chain one under-determined block, whose unknowns (the
// feed among them) are the values one of which is to be given, with the
// rate constant as the one given value.
TEST(AssemblyChain, NotSquareLeadsWithTheDegreesOfFreedomThenTheBlock) {
  const int half = kLongChain / 2;
  const std::string outflow = "F(" + std::to_string(half) + ")";
  auto count = [](int n) { return std::to_string(n); };
  const struct {
    const char* name;
    std::string path;
    ZQ_SpecType spec;
    int degrees;
    std::string opening, block;
    std::set<std::string> given;
    const char* leftovers;
  } cases[] = {
      {"an outflow fixed", "C." + outflow, ZQ_Fixed, -1,
       "the system is not square: " + count(2 * kLongChain) + " equations, " + count(2 * kLongChain - 1) +
           " unknowns; degrees of freedom -1: C -1 (" + count(2 * kLongChain - 1) + " unknowns, " +
           count(2 * kLongChain) + " equations): free one of ",
       "; the over-determined block, " + count(half) + " equation(s) in " + count(half - 1) +
           " unknown(s); its fixed or specified variables:\n  ",
       {"C.FIN (fixed)", "C." + outflow + " (fixed)"}, "; surplus equations:"},
      {"the feed free", "C.FIN", ZQ_Free, 1,
       "the system is not square: " + count(2 * kLongChain) + " equations, " + count(2 * kLongChain + 1) +
           " unknowns; degrees of freedom 1: C 1 (" + count(2 * kLongChain + 1) + " unknowns, " +
           count(2 * kLongChain) + " equations): give one of ",
       "; the under-determined block, " + count(2 * kLongChain) + " equation(s) in " +
           count(2 * kLongChain + 1) + " unknown(s); its unknowns, any of which a specification could take:\n  ",
       {"C.K (fixed)"}, "; variables without an equation:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Chain chain(kLongChain, [&](zek::Flowsheet& fs) { return fs.SetSpec(c.path, c.spec); });
    ASSERT_TRUE(chain.error.empty()) << chain.error;
    zek::Assembly system(chain.fs);
    ASSERT_FALSE(system.Assemble());
    const zek::FreedomReport freedom = system.Freedom();
    ASSERT_TRUE(freedom.ok) << freedom.error;
    EXPECT_EQ(freedom.Degrees(), c.degrees);
    ASSERT_EQ(freedom.models.size(), 1u);
    const zek::ModelFreedom& model = freedom.models[0];
    EXPECT_EQ(model.model, "C");
    EXPECT_EQ(model.Degrees(), c.degrees);
    const std::vector<std::string>& candidates = model.candidates;
    if (c.spec == ZQ_Fixed)
      EXPECT_EQ(std::set<std::string>(candidates.begin(), candidates.end()),
                (std::set<std::string>{"FIN", outflow}));
    else
      EXPECT_NE(std::find(candidates.begin(), candidates.end(), "FIN"), candidates.end());
    const std::string& said = system.Error();
    ASSERT_EQ(said.compare(0, c.opening.size(), c.opening), 0) << said.substr(0, 2000);
    const size_t block = said.find(c.block);
    ASSERT_NE(block, std::string::npos) << said.substr(0, 2000);
    EXPECT_EQ(said.find(c.spec == ZQ_Fixed ? "under-determined" : "over-determined"), std::string::npos);
    const std::vector<std::string> given = Names(Between(said, "its fixed or specified variables:", ";"));
    EXPECT_EQ(std::set<std::string>(given.begin(), given.end()), c.given);
    EXPECT_EQ(given.size(), c.given.size());
    // What the matching leaves over comes after the block and lies in it:
    // a holdup of the first half, or the unknown the block's list starts
    // from.
    const size_t equations = said.find("; its equations:\n  C: ");
    const size_t leftovers = said.find(c.leftovers);
    ASSERT_NE(equations, std::string::npos);
    ASSERT_NE(leftovers, std::string::npos);
    EXPECT_LT(equations, leftovers);
    const std::vector<std::string> left = Names(said.substr(leftovers));
    ASSERT_EQ(left.size(), 1u);
    if (c.spec == ZQ_Fixed) {
      int row = -1;
      ASSERT_EQ(std::sscanf(left[0].c_str(), "C: holdup [row %d]", &row), 1) << left[0];
      EXPECT_LT(row, half) << left[0];
    } else {
      const std::vector<std::string> unknowns = Names(Between(said, "any of which a specification could take:", ";"));
      ASSERT_FALSE(unknowns.empty());
      EXPECT_EQ(left[0], unknowns[0]);
    }
  }
}

// The degrees of freedom a user asks for before solving: the chain square
// as built, a value short or a value too many, each by the chain's model.
TEST(AssemblyChain, DegreesOfFreedomBeforeTheSolve) {
  const struct {
    const char* name;
    const char* path;
    ZQ_SpecType spec;
    int degrees;
  } cases[] = {{"square", nullptr, ZQ_Fixed, 0}, {"the feed free", "C.FIN", ZQ_Free, 1},
               {"an outflow fixed", "C.F(2)", ZQ_Fixed, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Chain chain(3, [&](zek::Flowsheet& fs) { return c.path == nullptr || fs.SetSpec(c.path, c.spec); });
    ASSERT_TRUE(chain.error.empty()) << chain.error;
    const zek::FreedomReport r = zek::DegreesOfFreedom(chain.fs);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.Degrees(), c.degrees) << r.Text();
    ASSERT_EQ(r.models.size(), 1u);
    EXPECT_EQ(r.models[0].Degrees(), c.degrees);
    EXPECT_EQ(r.models[0].candidates.empty(), c.degrees == 0) << r.Text();
    EXPECT_EQ(r.Text().rfind("degrees of freedom " + std::to_string(c.degrees) + ": C " + std::to_string(c.degrees) + " (", 0), 0u)
        << r.Text();
  }
}

// What `sink` said about `condition`.
std::vector<std::string> Notes(const vandor_test::MessageLog& sink, const char* condition) {
  std::vector<std::string> out;
  for (size_t k = 0; k < sink.texts.size(); ++k)
    if (sink.texts[k].find(condition) != std::string::npos) {
      out.push_back(sink.texts[k]);
      EXPECT_EQ(sink.statuses[k], zek::LevelStatus(zek::MessageLevel::Information)) << sink.texts[k];
    }
  return out;
}

// Fixed values that no equation reads are one note, as free variables in
// no equation are another: said once while the list stays the same (two
// solves each time), again when a variable rejoins it, with the count, the
// first paths and the call that gives them all.  A variable read by a
// signal's row alone is read: C.AREA(7) feeds D.FIN.  A variable freed
// moves from the one note to the other; the fixed note, which lost one,
// has no news.
TEST(AssemblyChain, VariablesInNoEquationAreNotedOnceByKind) {
  struct Installed : vandor_test::MessageLog {
    Installed() { zek::SetMessageSink(this); }
    ~Installed() override { zek::SetMessageSink(nullptr); }
  } sink;
  Chain chain(7, [](zek::Flowsheet& fs) {
    return vandor_test::AddModel<ZQ_TCHAIN>(fs, "TCHAIN", TCHAINFactory, "D") != nullptr &&
           fs.SetValue("D.STAGES", ZQ_IntSetValue(1, 1)) && fs.SetSpec("D.FIN", ZQ_Free) &&
           fs.ConnectSignal("C.AREA(7)", "D.FIN");
  });
  ASSERT_TRUE(chain.error.empty()) << chain.error;
  zek::Flowsheet& fs = chain.fs;
  auto solveTwice = [&] {
    for (int solve = 0; solve < 2; ++solve) {
      const zek::SolveResult r = zek::SolveSteadyState(fs);
      ASSERT_TRUE(r.ok) << r.message;
    }
  };
  const std::vector<std::string> sevenFixed{"C.AREA(1)", "C.AREA(2)", "C.AREA(3)", "C.AREA(4)",
                                            "C.AREA(5)", "C.AREA(6)", "D.AREA(1)"};
  const std::string fixedNote =
      "host information: fixed variable(s) in no equation (7 in 2 model(s)): C.AREA(1) C.AREA(2) "
      "C.AREA(3) C.AREA(4) C.AREA(5) and 2 more; all of them: "
      "Flowsheet::ReportedPaths(\"fixed variable(s) in no equation\")";

  ASSERT_NO_FATAL_FAILURE(solveTwice());
  EXPECT_EQ(Notes(sink, zek::kUnreadFixedVariables), std::vector<std::string>{fixedNote}) << sink.Said();
  EXPECT_EQ(fs.ReportedPaths(zek::kUnreadFixedVariables), sevenFixed);
  EXPECT_TRUE(Notes(sink, zek::kIdleVariables).empty()) << sink.Said();

  ASSERT_TRUE(fs.SetSpec("C.AREA(3)", ZQ_Free));
  ASSERT_NO_FATAL_FAILURE(solveTwice());
  EXPECT_EQ(Notes(sink, zek::kUnreadFixedVariables).size(), 1u) << sink.Said();
  std::vector<std::string> sixFixed = sevenFixed;
  sixFixed.erase(sixFixed.begin() + 2);
  EXPECT_EQ(fs.ReportedPaths(zek::kUnreadFixedVariables), sixFixed);
  EXPECT_EQ(Notes(sink, zek::kIdleVariables),
            std::vector<std::string>{"host information: C.AREA(3): free variable(s) in no equation"})
      << sink.Said();

  ASSERT_TRUE(fs.SetSpec("C.AREA(3)", ZQ_Fixed));
  ASSERT_NO_FATAL_FAILURE(solveTwice());
  EXPECT_EQ(Notes(sink, zek::kUnreadFixedVariables), (std::vector<std::string>{fixedNote, fixedNote}))
      << sink.Said();
  EXPECT_EQ(fs.ReportedPaths(zek::kUnreadFixedVariables), sevenFixed);
  EXPECT_TRUE(fs.ReportedPaths(zek::kIdleVariables).empty());
  EXPECT_EQ(Notes(sink, zek::kIdleVariables).size(), 1u) << sink.Said();
}

// The note follows the chain's length through its builds: the elements a
// shorter chain keeps are no news, though each build makes them anew, and
// every solve in between (an initialisation and a run's step system, each
// assembled) leaves the note as it stands; the elements a longer chain
// gains are news again.
TEST(AssemblyChain, VariablesInNoEquationFollowEachBuild) {
  struct Installed : vandor_test::MessageLog {
    Installed() { zek::SetMessageSink(this); }
    ~Installed() override { zek::SetMessageSink(nullptr); }
  } sink;
  Chain chain(5);
  ASSERT_TRUE(chain.error.empty()) << chain.error;
  zek::Flowsheet& fs = chain.fs;
  auto areas = [](int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back("C.AREA(" + std::to_string(i) + ")");
    return out;
  };
  const struct {
    int tanks;
    size_t notes;  // said so far
  } steps[] = {{5, 1}, {3, 1}, {3, 1}, {6, 2}, {6, 2}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.tanks);
    ASSERT_TRUE(fs.SetValue("C.STAGES", ZQ_IntSetValue(1, step.tanks)));
    for (int run = 0; run < 2; ++run) {
      zek::Integrator integrator(fs);
      ASSERT_TRUE(integrator.Start()) << integrator.Report().message;
    }
    EXPECT_EQ(fs.ReportedPaths(zek::kUnreadFixedVariables), areas(step.tanks));
    EXPECT_EQ(Notes(sink, zek::kUnreadFixedVariables).size(), step.notes) << sink.Said();
  }
}

// An assembly's point holds its unknowns: the residuals at the point
// read what was written there, the same as at a copy of it, and the
// variables keep the values when the assembly ends.
TEST(AssemblyChain, ThePointIsWhereTheUnknownsLive) {
  constexpr int kTanks = 5;
  Chain built(kTanks);
  ASSERT_TRUE(built.error.empty()) << built.error;
  zek::Flowsheet& fs = built.fs;
  auto* chain = dynamic_cast<ZQ_TCHAIN*>(fs.Find("C"));
  ASSERT_NE(chain, nullptr);
  {
    zek::Assembly system(fs, zek::Phase::Steady);
    ASSERT_TRUE(system.Assemble()) << system.Error();
    ASSERT_EQ(system.Size(), 2 * kTanks);
    double* x = system.Point();
    for (int j = 0; j < system.Size(); ++j) {
      x[j] = 1.0 + j;
      EXPECT_EQ(system.Unknowns()[static_cast<size_t>(j)]->Value(), 1.0 + j) << j;
    }
    std::vector<double> atPoint(static_cast<size_t>(system.Equations())), atCopy = atPoint;
    ASSERT_TRUE(system.Residuals(x, atPoint.data()));
    const std::vector<double> copy = system.Values();
    std::fill(x, x + system.Size(), 0.0);
    ASSERT_TRUE(system.Residuals(copy.data(), atCopy.data()));
    EXPECT_EQ(atPoint, atCopy);
    const int h = [&] {
      for (int j = 0; j < system.Size(); ++j)
        if (system.Unknowns()[static_cast<size_t>(j)] == &chain->H(3)) return j;
      return -1;
    }();
    ASSERT_GE(h, 0);
    x[h] = 9.0;
    EXPECT_EQ(chain->H(3).v(), 9.0);
  }
  EXPECT_EQ(chain->H(3).v(), 9.0);
  chain->H(3).SetValue(2.0);
  EXPECT_EQ(chain->H(3).v(), 2.0);
}

// A compacted system (the lists only the assembly reads given back) gives
// the pattern and the Jacobian it gave before, also while a later solve
// holds its unknowns' values; the given values it reads are the held
// levels at the start and none of the states in a step, where they are
// unknowns.
TEST(AssemblyChain, ACompactedSystemKeepsItsPatternAndGivenValues) {
  constexpr int kTanks = 4;
  Chain built(kTanks);
  ASSERT_TRUE(built.error.empty()) << built.error;
  zek::Flowsheet& fs = built.fs;
  auto* chain = dynamic_cast<ZQ_TCHAIN*>(fs.Find("C"));
  ASSERT_NE(chain, nullptr);
  for (zek::Phase phase : {zek::Phase::Initial, zek::Phase::Step}) {
    const int p = static_cast<int>(phase);
    zek::Assembly system(fs, phase);
    ASSERT_TRUE(system.Assemble()) << system.Error();
    const bool heldLevels = phase == zek::Phase::Initial;
    EXPECT_EQ(system.ReadsGiven(&chain->H(2)), heldLevels) << p;
    EXPECT_TRUE(system.ReadsGiven(&chain->K)) << p;
    std::vector<int> rows, cols, compactRows, compactCols;
    system.Pattern(rows, cols);
    std::vector<double> values(rows.size()), compactValues(rows.size());
    system.SetFormula(2.0, std::vector<double>(system.States().size(), 0.5));
    ASSERT_TRUE(system.Jacobian(system.Point(), values.data())) << p;
    system.Compact();
    EXPECT_EQ(system.ReadsGiven(&chain->H(2)), heldLevels) << p;
    EXPECT_TRUE(system.ReadsGiven(&chain->K)) << p;
    EXPECT_FALSE(system.ReadsGiven(&chain->F(2))) << p;
    system.Pattern(compactRows, compactCols);
    EXPECT_EQ(compactRows, rows) << p;
    EXPECT_EQ(compactCols, cols) << p;
    ASSERT_TRUE(system.Jacobian(system.Point(), compactValues.data())) << p;
    EXPECT_EQ(compactValues, values) << p;
    {
      // A steady solve takes the levels and outflows over.
      zek::Assembly later(fs, zek::Phase::Steady);
      ASSERT_TRUE(later.Assemble()) << later.Error();
      system.Pattern(compactRows, compactCols);
      EXPECT_EQ(compactRows, rows) << p;
      EXPECT_EQ(compactCols, cols) << p;
    }
  }
}

}  // namespace
