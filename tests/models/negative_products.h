// Regimes whose only answer would send a product backwards: a row of a
// family's list (input_list.h) with one value changed so that what leaves
// by some outlet would have to be below 0.  A model without reverse flow
// holds each such flow at 0 or above, so the solve either fails naming the
// flow held at its bound, or (where the model's equations have another
// answer, the flash's split clipped at a phase fraction of 0) solves to a
// state where every outflow is at 0 or above.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
#include "tests/models/input_list.h"

namespace negative_products {

struct Case {
  std::string name;
  input_list::Row row;
  // What the case changes on the row's list (given after it).
  input_list::Values changed;
  // The flow (below the model, named M) the failed solve names held at
  // its bound of 0; empty where the case solves.
  std::string refused;
  // Where it solves: a value of the answer, by hand.
  std::function<void(zek::Flowsheet&)> answer = {};
  // Outflows beside the flows of the model's outlet ports, checked at 0 or
  // above where it solves (a side's connection flows, a pipe's points).
  std::vector<std::string> outflows = {};
  // The flow refused is one the case gives (an internal flow the user
  // gives in place of the model's equations): refused before the solve.
  bool given = false;
  // Where the given values alone decide it, what the refusal before any
  // Newton step says of the flow (empty: the failed solve names it held
  // at its bound).
  std::string before = {};
  // That refusal is the model's start's, weighed on values no solve moves
  // (after "the start found no steady state to meet:"), not the given
  // values' check.
  bool byTheStart = false;
};
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
inline std::string NameOf(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// The flows of the model's outlet ports: each port, each connection of a
// multiport, each element of an array of ports.
inline std::vector<std::string> OutletFlows(zek::Flowsheet& fs) {
  std::vector<std::string> flows;
  auto* model = dynamic_cast<ZQ_Container*>(fs.Find("M"));
  if (model == nullptr) return flows;
  for (ZQ_Type* member : model->Properties()) {
    if (member->Direction() != ZQ_DirOutput) continue;
    auto each = [&](auto& holder) {
      for (int k = 0, n = holder.PortCount(false); k < n; ++k) {
        int at = k;
        if (ZQ_Type* port = holder.GetPort(at, false))
          if (fs.Find(port->PathName() + ".F") != nullptr) flows.push_back(port->PathName() + ".F");
      }
    };
    if (auto* port = dynamic_cast<ZQ_PortType*>(member)) each(*port);
    if (auto* array = dynamic_cast<ZQ_Matrix*>(member)) each(*array);
  }
  return flows;
}

inline void ExpectRefusedOrNotNegative(const Case& c) {
  input_list::Sheet s(c.row);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, c.row));
  for (const std::string& path : c.row.frees) ASSERT_TRUE(s.spec(path, ZQ_Free)) << path << ": " << s.error;
  for (const auto& [path, value] : c.changed) {
    ASSERT_TRUE(s.spec(path, ZQ_Fixed)) << path << ": " << s.error;
    ASSERT_TRUE(s.fs.SetValue("M." + path, KRValue(value))) << path << ": " << s.fs.Error();
  }
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  if (!c.refused.empty()) {
    ASSERT_FALSE(r.ok) << "M." << c.refused << " = " << input_list::ValueAt(s.fs, c.refused);
    if (!c.before.empty()) {
      EXPECT_EQ(r.newton.iterations, 0) << r.message;
      const char* refusal =
          c.byTheStart ? "the start found no steady state to meet:" : "given values that cannot be together:";
      EXPECT_EQ(r.message.rfind(refusal, 0), 0u) << r.message;
      EXPECT_NE(r.message.find(c.before), std::string::npos) << r.message;
      if (c.byTheStart) {
        EXPECT_NE(r.message.find(zek::kRefusedAtStart), std::string::npos) << r.message;
      }
      return;
    }
    if (c.given) {
      EXPECT_EQ(r.newton.iterations, 0) << r.message;
      EXPECT_NE(r.message.find("M." + c.refused + " = "), std::string::npos) << r.message;
      EXPECT_NE(r.message.find("must be at least 0"), std::string::npos) << r.message;
      return;
    }
    const std::string held = "held at a bound: ", named = "M." + c.refused + " (lower bound 0)";
    const size_t at = r.message.find(held);
    ASSERT_NE(at, std::string::npos) << r.message;
    EXPECT_NE(r.message.find(named, at), std::string::npos) << r.message;
    return;
  }
  ASSERT_TRUE(r.ok) << r.message;
  std::vector<std::string> flows;
  for (const std::string& path : OutletFlows(s.fs)) flows.push_back(path.substr(2));
  for (const std::string& path : c.outflows) flows.push_back(path);
  for (const std::string& path : flows) EXPECT_GE(input_list::ValueAt(s.fs, path), 0.0) << path;
  if (c.answer) c.answer(s.fs);
}

}  // namespace negative_products
