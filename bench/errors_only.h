// A message sink for the benches: the host's notes on the models (a
// structure name on its dummy instance in every stage, the members of
// options a model does not use) would bury a bench's table, so only
// errors reach standard error.
#pragma once
#include <cstdio>
#include <string>

#include "platform/zek/zek_interfaces.h"

class ErrorsOnly final : public ZEKMessageSink {
 public:
  int WriteLine(const char* line) override {
    lines_ += std::string(line) + "\n";
    return 0;
  }
  int EndMessage(int status) override {
    if (status < 0) std::fputs(lines_.c_str(), stderr);
    lines_.clear();
    return 0;
  }

 private:
  std::string lines_;
};
