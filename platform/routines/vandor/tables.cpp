// The user-table valve characteristic (spvalve): a valve coefficient,
// pressure recovery factor or pressure drop ratio factor read from a table
// of valve openings at the valve's opening.
//
// Arguments: the point count NPTS, the openings, the values, the opening
// POS, a lower and an upper bound and an option integer.  The first
// min(NPTS, table size) points are used, linear between points; outside
// the table the end value holds, since a valve opens no further than its
// table describes.  The result is then held between the bounds when the
// lower one is below the upper one (bounds left equal, such as both 0,
// bound nothing).  The option integer selects nothing here.
//
// A table without points, or with openings that do not increase, is
// refused with a message: it defines no characteristic.
#include <algorithm>
#include <string>

#include "platform/routines/routine_support.h"
#include "platform/zek/zek_record.h"

namespace {
void RefusedValve(routines::Args& a, const std::string& why) { routines::Refuse(a, "spvalve", why); }
}  // namespace

VR_ROUTINE(KR55IF_spvalve) {
  routines::Args a = VR_ROUTINE_ARGS;
  const int m = std::min({a.Integer(0), a.Dim(0), a.Dim(1)});
  if (m < 1) return RefusedValve(a, "the user table has no points");
  for (int j = 0; j + 1 < m; ++j)
    if (!(a.Real(1, j + 1) > a.Real(1, j)))
      return RefusedValve(a, "the table openings do not increase (points " + std::to_string(j + 1) +
                            " and " + std::to_string(j + 2) + ")");
  const double pos = a.Real(3), low = a.Real(4), up = a.Real(5);
  double value;
  if (pos <= a.Real(1, 0)) {
    value = a.Real(2, 0);
  } else if (pos >= a.Real(1, m - 1)) {
    value = a.Real(2, m - 1);
  } else {
    int j = 0;
    while (pos >= a.Real(1, j + 1)) ++j;
    const double x0 = a.Real(1, j), x1 = a.Real(1, j + 1);
    value = a.Real(2, j) + (pos - x0) / (x1 - x0) * (a.Real(2, j + 1) - a.Real(2, j));
  }
  if (low < up) value = std::clamp(value, low, up);
  a.Out(0) = value;
  a.Succeed();
}
