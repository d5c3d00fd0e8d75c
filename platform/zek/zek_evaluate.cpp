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
  for (const auto& e : r.equations)
    if (e.index == local) {
      std::string out = model.PathName() + ": " + e.name + " [row " + std::to_string(local) + "]";
      for (int k = e.firstNonZero; k < e.firstNonZero + e.nonZeroCount; ++k)
        if (r.nonZeros[k].var) return out + " at " + QuantityName(r.nonZeros[k].var);
      return out;
    }
  return model.PathName() + ": row " + std::to_string(local);
}

int EvaluateResiduals(ZQ_ModelType& model, int equations, double* out) {
  const int status = model.Residuals(out, 0, 0);
  if (status < 0) return status;
  // The first few are enough to find the cause; the count says the rest.
  constexpr int kNamed = 5;
  std::string named;
  int bad = 0;
  for (int i = 0; i < equations; ++i) {
    if (std::isfinite(out[i])) continue;
    if (bad++ < kNamed) named += "\n  " + DescribeEquation(model, i) + " = " + std::to_string(out[i]);
  }
  if (bad == 0) return status;
  addDiagnostic(model.PathName() + ": " + std::to_string(bad) + " residual(s) not finite:" + named,
                MessageLevel::Error);
  return -1;
}

}  // namespace zek
