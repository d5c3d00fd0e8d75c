#include "zek_evaluate.h"

#include <cmath>

#include "zek_container.h"
#include "zek_equations.h"
#include "zek_messages.h"

namespace zek {

std::string QuantityName(ZQ_VarParam* v) {
  if (auto* d = dynamic_cast<ZQ_Derivative*>(v)) return "der(" + d->Of().PathName() + ")";
  return v->PathName();
}

std::string DescribeEquation(ZQ_ModelType& model, int local) {
  ZQ_EquationRecord& r = model.EquationRecord();
  // A conditional's row stands for one equation per branch: the one in
  // force at the current values is named, the others after it (naming the
  // first branch's whatever the values chose put a forward statement in
  // a report on a flow that runs backwards).
  int condition = -1;
  int shown = r.EquationInForce(local, &condition);
  if (shown < 0)
    for (size_t k = 0; k < r.equations.size() && shown < 0; ++k)
      if (r.equations[k].index == local) shown = static_cast<int>(k);
  if (shown < 0) return model.PathName() + ": row " + std::to_string(local);
  const auto& e = r.equations[static_cast<size_t>(shown)];
  std::string out = model.PathName() + ": " + e.name + " [row " + std::to_string(local) + "]";
  for (int k = e.firstNonZero; k < e.firstNonZero + e.nonZeroCount; ++k)
    if (r.nonZeros[k].var) {
      out += " at " + QuantityName(r.nonZeros[k].var);
      break;
    }
  std::string others;
  for (size_t k = 0; k < r.equations.size(); ++k)
    if (r.equations[k].index == local && static_cast<int>(k) != shown)
      others += (others.empty() ? "" : ", ") + r.equations[k].name;
  if (!others.empty()) {
    out += " (";
    if (condition >= 0) out += "the branch of " + r.conditions[static_cast<size_t>(condition)].name + " in force; ";
    out += "on another branch " + others + ")";
  }
  return out;
}

namespace {

// The first few are enough to find the cause; the count says the rest.
constexpr int kNamed = 5;

// The values of `out` that are not finite, counted and the first few named
// by `describe`, as one error of the model; -1 when there is one, else
// `status`.  The scan allocates nothing; names are built for a report only.
template <class Describe>
int ReportNotFinite(ZQ_ModelType& model, int status, const double* out, int count, const char* one,
                    const char* many, Describe describe) {
  int bad = 0;
  for (int k = 0; k < count; ++k) bad += !std::isfinite(out[k]);
  if (bad == 0) return status;
  std::string named;
  for (int k = 0, shown = 0; k < count && shown < kNamed; ++k)
    if (!std::isfinite(out[k])) {
      named += "\n  ";
      named += describe(k);
      named += " = ";
      named += std::to_string(out[k]);
      ++shown;
    }
  std::string text = model.PathName();
  text += ": ";
  text += std::to_string(bad);
  text += bad == 1 ? one : many;
  text += named;
  addDiagnostic(text, MessageLevel::Error);
  return -1;
}

}  // namespace

int EvaluateResiduals(ZQ_ModelType& model, int equations, double* out) {
  const int status = model.Residuals(out, 0, 0);
  if (status < 0) return status;
  return ReportNotFinite(model, status, out, equations, " residual(s) not finite:", " residual(s) not finite:",
                         [&](int i) { return DescribeEquation(model, i); });
}

std::string DescribeEntry(ZQ_ModelType& model, int entry) {
  const auto& nonZeros = model.EquationRecord().nonZeros;
  if (entry < 0 || entry >= static_cast<int>(nonZeros.size()))
    return model.PathName() + ": Jacobian entry " + std::to_string(entry);
  const auto& n = nonZeros[entry];
  return DescribeEquation(model, n.equation) + ", by " +
         (n.var ? QuantityName(n.var) : "loop index " + std::to_string(n.indexValue));
}

int EvaluateJacobian(ZQ_ModelType& model, int entries, double* out) {
  const int status = model.Jacobian(out, 0, 0);
  if (status < 0) return status;
  return ReportNotFinite(model, status, out, entries, " Jacobian entry not finite:", " Jacobian entries not finite:",
                         [&](int k) { return DescribeEntry(model, k); });
}

}  // namespace zek
