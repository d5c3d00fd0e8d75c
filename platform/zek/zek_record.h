// Recording host: when switched on, every protocol operation a model calls
// on the host appends one line to a log, so tests can compare the call
// sequence of a model with the sequence it must send.
//
// Line format: the operation name, then its arguments separated by ", "
// inside parentheses; texts in double quotes, null texts as null.
// Example: AddProperty(POWERLAW, "NR", "Number of reactions", 0, 0)
#pragma once
#include <string>
#include <vector>

#include "platform/zek/zek_messages.h"

class ZQ_Container;

namespace zek {

class Recorder {
 public:
  static Recorder& instance();
  void start();                  // clears the log and switches recording on
  void stop();                   // switches recording off, keeps the log
  void resume() { m_on = true; } // switches it on again, keeps the log
  bool on() const { return m_on; }
  void add(std::string line);
  const std::vector<std::string>& log() const { return m_log; }
  // Lines whose operation name (the text before '(') is `op`.
  std::vector<std::string> calls(const std::string& op) const;

 private:
  bool m_on = false;
  std::vector<std::string> m_log;
};

// The type name of a container's identity text ("POWERLAW"); names an
// owner that has no path yet (a model under construction).
std::string typeLabel(ZQ_Container& c);

// Formats a text argument of a recorded call.
std::string quoted(const char* text);

// The text in upper case: the key of names looked up without regard to case.
std::string UpperCase(const std::string& text);

// Appends a line when recording is on; the line is built only then.
template <class F>
void record(F&& makeLine) {
  Recorder& r = Recorder::instance();
  if (r.on()) r.add(makeLine());
}

}  // namespace zek
