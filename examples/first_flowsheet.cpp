// A first flowsheet: a flash drum (a packed column stage, STAGE, with one feed of benzene and
// toluene), its steady state solved from the model's defaults, then a run in time after the
// feed steps from 100 to 120 kmol/h.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_integrator.h"

// The library's and the host's messages: warnings and errors shown, information notes not.
struct Sink : ZEKMessageSink {
  std::string text;
  int WriteLine(const char* line) override { return text += line + std::string("\n"), 0; }
  int EndMessage(int status) override { return std::fputs(status ? text.c_str() : "", stderr), text.clear(), status; }
};

int main() {
  Sink sink;
  zek::Library library;  // libvandor.so, from beside the host runtime
  if (!library.Open("vandor") || !library.Initialize(&sink)) return std::puts(library.Error().c_str()), 1;
  zek::Flowsheet fs;
  fs.UseLibrary(&library);
  bool ok = fs.SetComponents("Default", "BENZENE\"TOLUENE\"") && fs.AddModel("STAGE", "D1") &&
            fs.SetValue("D1.STAGENUMBER", KRValue(2)) && fs.SetValue("D1.STAGETYPE", KRValue(2)) &&  // packing
            fs.SetValue("D1.ONS", ZQ_StrSetValue("f1\"")) && fs.ConnectStub("D1.FON", "f1") && fs.Build().ok;
  // What a user gives: the feed f1 (flashed at T_ONC and the drum's pressure), the outlet's
  // pressure, nothing from above.  QR (no heat), DIAM, HT and the weir are fixed by default.
  const std::string feed = "D1.FON.CONNECTION(\"f1\").";
  for (auto [path, value] : {std::pair<std::string, double>{feed + "F", 100.0}, {feed + "Z(\"BENZENE\")", 0.5},
                             {feed + "Z(\"TOLUENE\")", 0.5}, {"D1.T_ONC(\"f1\")", 95.0}, {"D1.VAPOUT.P", 1.01325},
                             {"D1.P_DIFF", 0.0}, {"D1.LIQIN.F", 0.0}, {"D1.LIQIN.H", 0.0}, {"D1.VAPIN.H", 0.0},
                             {"D1.LIQIN.Z(\"BENZENE\")", 0.5}, {"D1.LIQIN.Z(\"TOLUENE\")", 0.5},
                             {"D1.VAPIN.Z(\"BENZENE\")", 0.5}, {"D1.VAPIN.Z(\"TOLUENE\")", 0.5}})
    ok = ok && fs.SetSpec(path, ZQ_Fixed) && fs.SetValue(path, KRValue(value));
  if (!ok) return std::puts(fs.Error().c_str()), 1;
  auto value = [&](const std::string& path) {
    auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find(path));
    return q != nullptr ? q->Value() : NAN;  // NaN for a path that names no value
  };

  zek::SolveResult steady = zek::SolveSteadyState(fs);  // from the defaults, started by the start walk
  if (!steady.ok) return std::puts(steady.message.c_str()), 1;
  std::printf("steady state: T %.2f C, liquid %.3f kmol/h (x benzene %.4f), vapour %.3f kmol/h (y benzene %.4f)\n",
              value("D1.T"), value("D1.LIQOUT.F"), value("D1.X(\"BENZENE\")"), value("D1.VAPOUT.F"),
              value("D1.Y(\"BENZENE\")"));

  zek::IntegrationOptions options;
  options.start = zek::IntegrationOptions::Start::Steady;  // from the steady state; time in hours
  zek::Integrator run(fs, options);
  if (!run.Start()) return std::puts(run.Report().message.c_str()), 1;
  fs.SetValue(feed + "F", KRValue(120.0));  // the step, at t = 0
  std::printf("%7s %14s %14s %9s\n", "t h", "liquid kmol/h", "vapour kmol/h", "level m");
  for (double t : {0.0, 0.0005, 0.001, 0.002, 0.005, 0.05}) {
    if (!run.IntegrateTo(t)) return std::puts(run.Report().Summary().c_str()), 1;
    std::printf("%7.4f %14.3f %14.3f %9.5f\n", t, value("D1.LIQOUT.F"), value("D1.VAPOUT.F"), value("D1.LEVEL"));
  }
}
