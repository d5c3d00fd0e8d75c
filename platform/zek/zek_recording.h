// The recorded results of a dynamic run: chosen variables and parameters,
// by path, at every point the run keeps (its start and each accepted
// step), written out as CSV.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "zek_flowsheet.h"

namespace zek {

class Recording {
 public:
  // Adds the variable at `path`; a series begun after the first time has
  // no values (NaN) for the times before it.  False with `error` when the
  // path names no variable or parameter.
  bool Add(Flowsheet& flowsheet, const std::string& path, std::string& error);
  // Finds the members again after a build made them anew.
  bool Refind(Flowsheet& flowsheet, std::string& error);
  // Drops every time kept (the series stay chosen).
  void Clear();
  // The current values at time t; a second sample at the same time
  // replaces the first, unless it stands `alongside` it.
  void Sample(double t, bool alongside = false);
  // Forgets the samples after t (a point the run went back to).
  void ForgetAfter(double t);
  // Whether time t has been sampled last.
  bool Holds(double t) const { return !m_times.empty() && m_times.back() == t; }
  bool Empty() const { return m_recorded.empty(); }

  const std::vector<double>& Times() const { return m_times; }
  const std::vector<double>& Series(int k) const { return m_series[static_cast<size_t>(k)]; }
  // A header "time,<path>,...", then a row per time, numbers with 17
  // significant digits.
  void WriteCsv(std::ostream& out) const;

 private:
  std::vector<std::string> m_paths;
  std::vector<ZQ_VarParam*> m_recorded;
  std::vector<double> m_times;
  std::vector<std::vector<double>> m_series;
};

}  // namespace zek
