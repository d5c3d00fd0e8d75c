/*
 * Checks a model against itself: what its set-up declared, what its residual and Jacobian code
 * writes, and what the equation trees and finite differences give for the same values. Verify sets
 * up a flowsheet, has CreateAndBuild make the model "M" in it, and hands each model container to
 * VerifyObject, which collects problems as text instead of stopping at the first mismatch. Cases
 * come from Registry, which Registration fills and the test instantiation at the end reads.
 * SetUpFlowsheet has to run before CreateAndBuild, since it registers the factory and the
 * components the model is made with.
 */
#include "tests/conformance/conformance.h"

#include "boundary/program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <sstream>

namespace conformance {

namespace {

// Entries a model must overwrite are poisoned with a value no rule gives.
const double kPoison = -7.77e307;

// The tolerance is relative for large values and absolute below 1, because the factor never drops
// under 1.0: at 1e-3, 200 and 200.1 agree (0.1 against about 0.2), and so do 0 and 0.0005. NaN
// matches NaN, an infinity matches one of the same sign, and a tolerance of 0.0 asks for equal
// values.
bool same(double a, double b, double tolerance) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  if (std::isinf(a) || std::isinf(b)) return a == b;
  return std::fabs(a - b) <= tolerance * std::max({1.0, std::fabs(a), std::fabs(b)});
}

std::string fmt(double x) {
  std::ostringstream os;
  os.precision(12);
  os << x;
  return os.str();
}

// Searches by the stored index, so the order of the equation list does not matter; a row with no
// equation is still labelled by its number.
std::string equationLabel(ZQ_EquationRecord& r, int row) {
  for (const auto& e : r.equations)
    if (e.index == row) return e.name + " (row " + std::to_string(row) + ")";
  return "row " + std::to_string(row);
}

double scaleOf(ZQ_VarParam* v) {
  if (auto* rv = dynamic_cast<ZQ_REALVARIABLE*>(v)) return std::fabs(rv->m_scale);
  return 1.0;
}

// A null quantity is an entry taken by a loop index; like other kinds that cannot be moved, it is
// checked against the tree's derivative instead.
bool perturbable(ZQ_VarParam* v) {
  return v != nullptr && (dynamic_cast<ZQ_REALVARIABLE*>(v) || dynamic_cast<ZQ_Derivative*>(v) ||
                          dynamic_cast<ZQ_REALPARAMETER*>(v));
}

}  // namespace

namespace {
// Every evaluation of the check walks the body afresh and compares the walk
// with the record the last one kept, so that an equation whose operands
// depend on values outside the equation language shows as a difference
// when the finite differences move the values.
class CheckedRecords {
 public:
  // The old setting is read before it is overwritten, and the counter is zeroed so that the total
  // read at the end of VerifyObject covers that one object.
  CheckedRecords() : m_was(vandor::eq::CheckingRecords()) {
    vandor::eq::SetCheckingRecords(true);
    vandor::eq::ResetRecordDifferences();
  }
  // Restoring in the destructor covers the early returns of VerifyObject as well.
  ~CheckedRecords() { vandor::eq::SetCheckingRecords(m_was); }
  CheckedRecords(const CheckedRecords&) = delete;
  CheckedRecords& operator=(const CheckedRecords&) = delete;

 private:
  bool m_was;
};
}  // namespace

std::vector<std::string> VerifyObject(ZQ_ModelType& object, const Config& config) {
  std::vector<std::string> problems;
  const std::string who = object.PathName() + " (" + zek::typeLabel(object) + ")";
  auto problem = [&](const std::string& text) { problems.push_back(who + ": " + text); };
  CheckedRecords checked;

  // Global links come first among the class's members: those the case
  // declares ahead, in their order, then the rest by lower-case name.  The
  // declared ones hold for the case's type only, not for its sub-models.
  {
    const std::vector<std::string> none;
    // Both branches are named const vectors, so the reference binds without a copy; sub-models of
    // another type get the empty list.
    const std::vector<std::string>& ahead = zek::typeLabel(object) == config.type ? config.globalsAhead : none;
    bool othersSeen = false;
    size_t globals = 0;
    std::string last;
    const bool own = zek::typeLabel(object) == config.type;
    for (ZQ_Type* p : object.Properties()) {
      if (p->Kind() != ZQ_Kind::Global) {
        if (p->Name() != "ComponentList" && p->Name() != "LINKED") othersSeen = true;
        // Reaching the member named by baseLast starts the order check afresh, so global links may
        // follow again. The count of links seen is kept, so the declared ones are not expected a
        // second time.
        if (own && p->Name() == config.baseLast) othersSeen = false, last.clear();
        continue;
      }
      if (othersSeen) problem("global link " + p->Name() + " registered after other members");
      if (globals < ahead.size()) {
        if (p->Name() != ahead[globals])
          problem("global link " + p->Name() + " where " + ahead[globals] + " is declared ahead");
      } else if (!last.empty() && KRValue::CompareCI(p->Name().c_str(), last.c_str()) < 0) {
        problem("global link " + p->Name() + " out of lower-case name order");
      }
      // Links declared ahead do not enter the name comparison: with "Z" declared ahead, the order
      // Z, A, B passes, because last is still empty when A is met.
      if (globals++ >= ahead.size()) last = p->Name();
    }
    if (globals < ahead.size())
      problem("global link " + ahead[globals] + " declared ahead but not registered there");
  }

  zek::PreparedObject prep;
  std::string error;
  // Without the prepared counts the arrays below cannot be sized, so the check of this object ends
  // here.
  if (!zek::PrepareObject(object, prep, error)) {
    problem(error);
    return problems;
  }
  ZQ_EquationRecord& rec = object.EquationRecord();
  if (prep.setupEquations != prep.equations)
    problem("set-up counted " + std::to_string(prep.setupEquations) + " equations, the pattern " +
            std::to_string(prep.equations));
  if (prep.setupNonZeros != prep.nonZeros)
    problem("set-up registered " + std::to_string(prep.setupNonZeros) +
            " non-zeros, the pattern sent " + std::to_string(prep.nonZeros));
  const int rows = prep.equations, nz = prep.nonZeros;

  // Full evaluation on poisoned arrays.
  std::vector<double> res(static_cast<size_t>(rows) + 1, kPoison);
  // One element more than the model should write stays poisoned as a guard, which shows a write
  // just past the end.
  std::vector<double> jac(static_cast<size_t>(nz) + 1, kPoison);
  const int rEnd = object.Residuals(res.data(), 0, 0);
  const int jEnd = object.Jacobian(jac.data(), 0, 0);
  if (rEnd != rows) problem("Residuals returned " + std::to_string(rEnd) + ", expected " + std::to_string(rows));
  if (jEnd != nz) problem("Jacobian returned " + std::to_string(jEnd) + ", expected " + std::to_string(nz));
  // After a negative status the arrays cannot be relied on, and comparing them would only add
  // follow-on problems.
  if (rEnd < 0 || jEnd < 0) return problems;
  for (int k = 0; k < rows; ++k)
    if (res[k] == kPoison) problem("residual of " + equationLabel(rec, k) + " not written");
  for (int k = 0; k < nz; ++k)
    if (jac[k] == kPoison) problem("Jacobian entry " + std::to_string(k) + " not written");
  if (res[rows] != kPoison) problem("Residuals wrote past its entries");
  if (jac[nz] != kPoison) problem("Jacobian wrote past its entries");

  // The trees the host received give the same residuals.
  for (int k = 0; k < rows; ++k) {
    double value = 0.0;
    if (!rec.EvaluateRow(k, value, -1, nullptr)) continue;  // procedure equations
    if (!same(value, res[k], 1e-12))
      problem("tree of " + equationLabel(rec, k) + " gives " + fmt(value) + ", residual " + fmt(res[k]));
  }

  // Analytic entries against finite differences, summed per row and
  // quantity; quantities that cannot be perturbed against the tree.
  std::map<std::pair<int, ZQ_VarParam*>, double> analytic;
  // A quantity may hold several entries in one row, while a finite difference sees just their sum.
  // For x*x at x = 3, entries of 3 and 3 add up to 6, which is what the difference quotient gives.
  std::map<std::pair<int, ZQ_VarParam*>, std::vector<int>> occurrences;
  std::map<int, int> termOfRow;  // running occurrence number within a row
  std::vector<int> occurrenceInRow(static_cast<size_t>(nz), 0);
  for (int k = 0; k < nz && k < static_cast<int>(rec.nonZeros.size()); ++k) {
    const auto& n = rec.nonZeros[k];
    // Numbers the entries within their row, whatever order the rows come in: entries of rows 0, 0,
    // 1 get 0, 1, 0. EvaluateRow takes this number to pick the operand to differentiate by.
    occurrenceInRow[k] = termOfRow[n.equation]++;
    analytic[{n.equation, n.var}] += jac[k];
    occurrences[{n.equation, n.var}].push_back(k);
  }
  std::set<ZQ_VarParam*> quantities;
  for (const auto& n : rec.nonZeros)
    if (n.var) quantities.insert(n.var);
  std::vector<double> plus(static_cast<size_t>(rows) + 1), minus(static_cast<size_t>(rows) + 1);
  for (ZQ_VarParam* v : quantities) {
    if (!perturbable(v)) continue;
    const double x0 = v->Value();
    // The step follows the largest of value, scale and 1e-8, so a quantity at 0 still moves. With
    // a relativeStep of 1e-6, a value of 300 and a scale of 1, h is 3e-4.
    const double h = config.relativeStep * std::max({std::fabs(x0), scaleOf(v), 1e-8});
    v->SetValue(x0 + h);
    object.Residuals(plus.data(), 0, 0);
    v->SetValue(x0 - h);
    object.Residuals(minus.data(), 0, 0);
    // The exact old value must be back before the next quantity is moved, and the group runs below
    // compare with the first evaluation at zero tolerance.
    v->SetValue(x0);
    for (const auto& [key, entries] : occurrences) {
      if (key.second != v) continue;
      const int row = key.first;
      // The central quotient cancels the even-order terms, leaving an error of order h squared
      // plus rounding.
      const double fd = (plus[row] - minus[row]) / (2.0 * h);
      const double an = analytic[key];
      if (!same(an, fd, config.tolerance))
        problem("d " + equationLabel(rec, row) + " / d " + v->PathName() + ": analytic " + fmt(an) +
                ", finite differences " + fmt(fd) + " (at " + fmt(x0) + ")");
    }
  }
  for (int k = 0; k < nz && k < static_cast<int>(rec.nonZeros.size()); ++k) {
    const auto& n = rec.nonZeros[k];
    // These entries are compared one by one, not summed, since the tree can give the derivative
    // for a single occurrence.
    if (perturbable(n.var)) continue;
    double value = 0.0, derivative = 0.0;
    if (!rec.EvaluateRow(n.equation, value, occurrenceInRow[k], &derivative)) continue;
    if (!same(jac[k], derivative, config.tolerance))
      problem("entry " + std::to_string(k) + " of " + equationLabel(rec, n.equation) + " on " +
              (n.var ? n.var->PathName() : "loop index " + std::to_string(n.indexValue)) +
              ": analytic " + fmt(jac[k]) + ", the tree's derivative " + fmt(derivative));
  }

  // Each group alone.
  std::set<int> groups;
  for (const auto& e : rec.equations) groups.insert(e.group);
  for (int g : groups) {
    std::vector<double> r1(res.size(), kPoison), j1(jac.size(), kPoison);
    const int re = object.Residuals(r1.data(), g, 0);
    const int je = object.Jacobian(j1.data(), g, 0);
    // A group evaluated alone must still return the full counts, not the number of entries it
    // wrote.
    if (re != rEnd || je != jEnd)
      problem("group " + std::to_string(g - object.EquationRecord().equations.front().group + 1) +
              " alone returned " + std::to_string(re) + "/" + std::to_string(je));
    // Entries still poisoned belong to other groups and are skipped; those written must equal the
    // full evaluation exactly. The guard element is included, so a write there shows as a
    // difference.
    for (size_t k = 0; k < r1.size(); ++k)
      if (r1[k] != kPoison && !same(r1[k], res[k], 0.0))
        problem("group alone: residual " + std::to_string(k) + " differs");
    for (size_t k = 0; k < j1.size(); ++k)
      if (j1[k] != kPoison && !same(j1[k], jac[k], 0.0))
        problem("group alone: Jacobian entry " + std::to_string(k) + " differs");
    // The loops above pass a group that writes nothing, so its own residuals are counted
    // separately.
    int written = 0;
    for (const auto& e : rec.equations)
      if (e.group == g && r1[e.index] != kPoison) ++written;
    if (written == 0) problem("group alone wrote none of its residuals");
  }
  if (vandor::eq::RecordDifferences() > 0)
    problem(std::to_string(vandor::eq::RecordDifferences()) +
            " evaluations found the equations recorded at an earlier one changed; the last: " +
            vandor::eq::LastRecordDifference());
  return problems;
}

void SetUpFlowsheet(zek::Flowsheet& fs, const Config& config) {
  if (config.factory) fs.RegisterFactory(config.type, config.factory);
  fs.ComponentList("Default").SetComponents(config.components.c_str());
  for (const auto& [name, value] : config.listOptions)
    fs.ComponentList("Default").OPTIONS.Set(name.c_str(), value);
}

namespace {
std::vector<std::string>& PrepareProblems() {
  static std::vector<std::string> problems;
  return problems;
}
}  // namespace

// Lets a prepare hook, which has no problem list among its arguments, report a failure.
// CreateAndBuild empties this shared list before each hook call and collects it afterwards.
void ReportProblem(std::string problem) { PrepareProblems().push_back(std::move(problem)); }

// Returns null only when the model cannot be added. Later failures are appended to problems and
// the work goes on, so callers must test both the pointer and the list. The hook runs twice, with
// false before Build and with true once the values are set.
ZQ_ModelType* CreateAndBuild(zek::Flowsheet& fs, const Config& config,
                             std::vector<std::string>& problems) {
  auto prepare = [&](ZQ_ModelType& model, bool built) {
    if (!config.prepare) return;
    PrepareProblems().clear();
    try {
      config.prepare(fs, model, built);
    } catch (const std::bad_alloc&) {
      // A time derivative is made when first asked for: one that could not
      // be made stops the run as any failed allocation does.
      problems.push_back("prepare: out of memory");
    }
    // The texts are moved out, so the list is cleared afterwards to drop the emptied strings.
    for (std::string& p : PrepareProblems()) problems.push_back("prepare: " + std::move(p));
    PrepareProblems().clear();
  };
  ZQ_ModelType* model = fs.AddModel(config.type, "M");
  if (model == nullptr) {
    problems.push_back(config.type + ": " + fs.Error());
    return nullptr;
  }
  for (const auto& [path, value] : config.options)
    if (!fs.SetValue("M." + path, value)) problems.push_back(fs.Error());
  for (const auto& [port, name] : config.stubs)
    if (!fs.ConnectStub("M." + port, name)) problems.push_back(fs.Error());
  prepare(*model, false);
  zek::BuildResult built = fs.Build();
  if (!built.ok) problems.push_back("build: " + built.error);
  for (const auto& [path, value] : config.values) {
    // The cast gives null both for a path that is not found and for an object that is not a
    // quantity, so either is reported here.
    auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("M." + path));
    if (q == nullptr)
      problems.push_back("no quantity M." + path + ": " + fs.Error());
    else
      q->SetValue(value);
  }
  prepare(*model, true);
  return model;
}

std::vector<std::string> Verify(const Config& config) {
  std::vector<std::string> problems;
  zek::SetTime(config.time);
  zek::SetSolutionMode(config.solutionMode);
  zek::Flowsheet fs;
  SetUpFlowsheet(fs, config);
  if (CreateAndBuild(fs, config, problems) == nullptr || !problems.empty()) return problems;
  for (ZQ_Container* c : fs.Containers())
    if (auto* m = dynamic_cast<ZQ_ModelType*>(c)) {
      auto more = VerifyObject(*m, config);
      problems.insert(problems.end(), more.begin(), more.end());
    }
  zek::SetTime(0.0);
  zek::SetSolutionMode(1);
  return problems;
}

// The function-local static is built on first use, so registrations made during static
// initialisation work in whatever order the source files are initialised.
std::vector<Config>& Registry() {
  static std::vector<Config> registry;
  return registry;
}

// Keeps registration order: cases of types A, B, A give the first A and the B.
std::vector<Config> FirstOfEachType() {
  std::vector<Config> out;
  std::set<std::string> seen;
  for (const Config& c : Registry())
    if (seen.insert(c.type).second) out.push_back(c);
  return out;
}

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// object's bytes.
void PrintTo(const Config& config, std::ostream* os) { *os << config.name; }

// The name passed here replaces any the configuration already carries.
Registration::Registration(const char* name, Config config) {
  config.name = name;
  Registry().push_back(std::move(config));
}

class Check : public ::testing::TestWithParam<Config> {};

TEST_P(Check, Model) {
  std::vector<std::string> problems = Verify(GetParam());
  // ADD_FAILURE is not fatal, so one run lists each problem as its own failure.
  for (const auto& p : problems) ADD_FAILURE() << p;
}

// Programs that register no case check none.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Check);
// GoogleTest evaluates the generator when it is initialised in main, so cases registered by static
// objects are included and later ones get no test. Case names become test names and must therefore
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(conformance, Check, ::testing::ValuesIn(Registry()),
                         [](const ::testing::TestParamInfo<Config>& info) { return info.param.name; });

}  // namespace conformance
