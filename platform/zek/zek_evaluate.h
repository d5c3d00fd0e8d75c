// One object's residuals and Jacobian as the host evaluates them for its
// user, and the names it gives equations and quantities in its reports.
//
// The frame hands back whatever values the equations give, NaN included:
// some equations give NaN on purpose (an opening outside its domain, an
// operator's rule for an undefined case), and only the host knows whether
// that value will be used.  The host therefore checks what it evaluates:
// a solve names the rows and entries that are not finite, and so does a
// single evaluation here.  A Jacobian entry can be undefined where its
// residual is not (the slope of a square root at 0, a quotient whose
// denominator overflows), so the entries are checked on their own.
#pragma once
#include <string>

class ZQ_ModelType;
class ZQ_VarParam;

namespace zek {

// A quantity's path; a time derivative is named after its variable.
std::string QuantityName(ZQ_VarParam* v);

// Equation `local` of `model` by path and name ("TOP.M: EQ7 [row 3]"),
// followed, since names repeat inside loops, by the first quantity it uses.
std::string DescribeEquation(ZQ_ModelType& model, int local);

// Residuals of `model` (prepared: JacPattern ran) into its `equations`
// entries of `out`.  The model's negative status is passed on; an entry
// that is not finite is reported as an error naming model and equation,
// and gives a negative status as well.
int EvaluateResiduals(ZQ_ModelType& model, int equations, double* out);

// Jacobian entry `entry` of `model` (prepared), by its equation and the
// quantity it is taken by ("TOP.M: EQ7 [row 3] at TOP.M.X, by TOP.M.Y").
std::string DescribeEntry(ZQ_ModelType& model, int entry);

// Jacobian of `model` (prepared) into its `entries` entries of `out`, in
// the order of its registered non-zeros.  As EvaluateResiduals: the
// model's negative status is passed on; an entry that is not finite is
// reported as an error naming model, equation and quantity, and gives a
// negative status as well.  The check is a scan of the values; names are
// built only for a report.
int EvaluateJacobian(ZQ_ModelType& model, int entries, double* out);

}  // namespace zek
