#include "zek_record.h"

#include "zek_case.h"

namespace zek {

Recorder& Recorder::instance() {
  static Recorder r;
  return r;
}

void Recorder::start() {
  m_log.clear();
  m_on = true;
}

void Recorder::stop() { m_on = false; }

void Recorder::add(std::string line) { m_log.push_back(std::move(line)); }

std::vector<std::string> Recorder::calls(const std::string& op) const {
  std::vector<std::string> out;
  for (const auto& l : m_log)
    if (l.compare(0, op.size() + 1, op + "(") == 0) out.push_back(l);
  return out;
}

std::string UpperCase(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = UpperAscii(c);
  return out;
}

std::string quoted(const char* text) {
  if (text == nullptr) return "null";
  return std::string("\"") + text + "\"";
}

}  // namespace zek
