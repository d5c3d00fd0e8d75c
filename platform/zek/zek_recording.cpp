#include "zek_recording.h"

#include <cmath>
#include <ostream>

namespace zek {

namespace {
ZQ_VarParam* findRecorded(Flowsheet& flowsheet, const std::string& path, std::string& error) {
  auto* v = dynamic_cast<ZQ_VarParam*>(flowsheet.Find(path));
  if (v == nullptr) error = "cannot record " + path + ": no variable or parameter there";
  return v;
}
}  // namespace

bool Recording::Add(Flowsheet& flowsheet, const std::string& path, std::string& error) {
  ZQ_VarParam* v = findRecorded(flowsheet, path, error);
  if (v == nullptr) return false;
  m_paths.push_back(path);
  m_recorded.push_back(v);
  m_series.emplace_back(m_times.size(), std::nan(""));
  return true;
}

bool Recording::Refind(Flowsheet& flowsheet, std::string& error) {
  for (size_t k = 0; k < m_recorded.size(); ++k) {
    m_recorded[k] = findRecorded(flowsheet, m_paths[k], error);
    if (m_recorded[k] == nullptr) return false;
  }
  return true;
}

void Recording::Clear() {
  m_times.clear();
  for (auto& s : m_series) s.clear();
}

void Recording::Sample(double t, bool alongside) {
  if (m_recorded.empty()) return;
  if (!alongside && Holds(t)) {
    m_times.pop_back();
    for (auto& s : m_series) s.pop_back();
  }
  m_times.push_back(t);
  for (size_t k = 0; k < m_recorded.size(); ++k) m_series[k].push_back(m_recorded[k]->Value());
}

void Recording::ForgetAfter(double t) {
  while (!m_times.empty() && m_times.back() > t) {
    m_times.pop_back();
    for (auto& s : m_series) s.pop_back();
  }
}

void Recording::WriteCsv(std::ostream& out) const {
  out << "time";
  for (const auto& p : m_paths) {
    // Paths hold quotes of their own; a CSV field doubles them.
    std::string field;
    for (char c : p) field += c == '"' ? std::string("\"\"") : std::string(1, c);
    out << ",\"" << field << '"';
  }
  out << '\n';
  const auto old = out.precision(17);
  for (size_t i = 0; i < m_times.size(); ++i) {
    out << m_times[i];
    for (const auto& s : m_series) out << ',' << s[i];
    out << '\n';
  }
  out.precision(old);
}

}  // namespace zek
