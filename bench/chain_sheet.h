// The chain C of `n` tanks on a flowsheet, for the benches that run it
// beside the plain problem (tests/support/plain_problems.h).  Its AREA,
// which no equation reads, is one more fixed value per tank for the host
// to set aside.
#pragma once
#include <string>
#include <vector>

#include "platform/base/ferrant.h"
#include "platform/zek/zek_flowsheet.h"
#include "tests/support/plain_problems.h"
#include "tests/support/tank_chain.h"

struct Chain {
  zek::Flowsheet fs;
  ZQ_TCHAIN* tanks = nullptr;
  int n = 0;
  std::string error;
  explicit Chain(int length) : n(length) {
    fs.RegisterFactory("TCHAIN", TCHAINFactory);
    tanks = static_cast<ZQ_TCHAIN*>(fs.AddModel("TCHAIN", "C"));
    if (tanks == nullptr || !fs.SetValue("C.STAGES", ZQ_IntSetValue(1, n))) {
      error = fs.Error();
      return;
    }
    zek::BuildResult b = fs.Build();
    if (!b.ok) error = b.error;
  }
  // The plain problem's start; a build assigns values only once, so a run
  // that follows another puts the levels back itself.
  void Reset() {
    for (int i = 1; i <= n; ++i) {
      tanks->H(i).SetValue(PlainTanksStartLevel(i));
      tanks->H(i).DERIVATIVE().SetValue(0.0);
      tanks->F(i).SetValue(1.0);
    }
  }
  std::vector<double> Final() const {
    std::vector<double> levels;
    for (int i = 1; i <= n; ++i) levels.push_back(tanks->H(i).v());
    return levels;
  }
};
