// A message sink for tests: collects the messages KrPrint hands to the
// host, one text per message, with the status each ended with.
#pragma once
#include <string>
#include <vector>

#include "boundary/exports.h"
#include "platform/zek/zek_interfaces.h"

namespace vandor_test {

// Whoever uses it installs it.
class MessageLog : public ZEKMessageSink {
 public:
  int WriteLine(const char* line) override {
    open += line;
    return 0;
  }
  int EndMessage(int status) override {
    texts.push_back(open);
    statuses.push_back(status);
    open.clear();
    return 0;
  }
  // Every text, each ending a line.
  std::string Said() const {
    std::string all;
    for (const std::string& t : texts) all += t + "\n";
    return all;
  }
  void clear() {
    texts.clear();
    statuses.clear();
    open.clear();
  }
  std::vector<std::string> texts;
  std::vector<int> statuses;
  std::string open;
};

// The message log, installed as the library's sink while it lives.
class InstalledMessageLog : public MessageLog {
 public:
  InstalledMessageLog() { install(this); }
  ~InstalledMessageLog() override { install(nullptr); }

 private:
  static void install(ZEKMessageSink* sink) {
    DLLInitializationData record{1, sink, nullptr, nullptr};
    VRInitialize(&record);
  }
};

}  // namespace vandor_test
