// The main example: a host that loads the model library, initialises it
// with the sink its own messages go to as well, and creates every model
// type it knows by name; then, through the exported factories, a control
// valve's characteristic solved at a few openings, and a flash drum (a
// packed column stage with one feed): its steady state solved for the
// temperature at which a hot feed under pressure flashes at the drum's
// pressure, then a run in time after a step in the feed, recorded as CSV
// and checked against the steady state of the new feed.
//
//   vandor_example            the summary of the model types in one line
//   vandor_example --list     every model type, its description and members
//   vandor_example --verbose  the host's information notes too
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_integrator.h"

#include "platform/zek/zek.h"

namespace {

// The model types of the library, by the names of their exports.
const char* const kModelTypes[] = {
    "BBH", "COMPRINTEGRATION", "COMPRPERFCURVE", "CONDENSER", "CONDENSERZOR", "CUSTOMREACTION",
    "DECANTERCVN", "DISTRIBUTION1DREV", "DOMAINREV", "EXCHARDYNVOL", "EXCHARSIDE", "FIRECALCS",
    "FREERADICAL", "FREERADICAL2", "FRGLOBAL", "FRGLOBAL2", "FRMECH", "FRMECH2", "FURNACE",
    "INLETMIXER", "INLETMIXERFWD", "LENGTHDOMAINREV", "LHHW", "MATERIALSTREAMCVN",
    "MCOMPRCOOLER", "MEXCHARSTREAM", "PACK_FLOOD", "PIPEFITTINGS", "PIPEPRESCALC", "PIPE_CDP",
    "PIPE_CDP2", "PIPE_CDP3", "PIPE_INT", "PIPE_INT2", "POLPLUG", "POLPLUGPDE", "POWERLAW",
    "PSV_BASE", "PSV_DIENER", "PSV_HEMD", "PSV_HEMS", "PSV_HFF", "PSV_SIMPLE", "PSV_SPECVOLC",
    "PSV_SUBCOOLED", "PSV_SW", "PSV_VAP", "PUMPAROUND", "PUMPPERFCURVE", "REACTORBASE",
    "REACTORBASE2", "REBOILERZOR", "REFLUXDRUM", "STAGE", "STAGEZOR", "STRIPPER", "TEEMIXER",
    "TEESPLITTER", "THERMOSYPHON", "TRAY_FLOOD", "TUBREX_COOLANT", "TUBREX_COOLANT1",
    "TUBREX_TCOOL", "TUBREX_TCOOL1", "TUBREX_USERREACTION", "USERREACTION", "VALTYPE",
    "ZIEGLERNATTA4", "ZNGLOBAL", "ZQ_VFC", "ZQ_VFH", "ZQ_VH", "ZQ_VP", "ZQ_VSECTION", "ZQ_VXLEN",
};

// Message lines of the library and of the host go to standard output.  A
// message's level comes with its end (status 0: information, positive: a
// warning, negative: an error), so its lines wait for it; information is
// counted and shown only when asked for, warnings and errors always.
class PrintingSink : public ZEKMessageSink {
 public:
  explicit PrintingSink(bool verbose) : m_verbose(verbose) {}
  int WriteLine(const char* line) override {
    m_lines.emplace_back(line);
    return 0;
  }
  int EndMessage(int status) override {
    if (status == 0 && !m_verbose) {
      ++m_heldBack;
    } else {
      for (const std::string& line : m_lines) std::printf("  message: %s\n", line.c_str());
    }
    m_lines.clear();
    return status;
  }
  int HeldBack() const { return m_heldBack; }

 private:
  bool m_verbose;
  std::vector<std::string> m_lines;
  int m_heldBack = 0;
};

// Reports the flowsheet's error; false, for the caller to return.
bool Failed(const std::string& error) {
  std::fprintf(stderr, "error: %s\n", error.c_str());
  return false;
}

// Looks up and creates every model type: one line, and a line for each
// that is missing or not made; every one with `list`.
void CreateEveryType(const zek::Library& library, bool list) {
  const int known = static_cast<int>(sizeof kModelTypes / sizeof kModelTypes[0]);
  int created = 0;
  std::vector<std::string> missing;
  using FactoryFn = ZQ_ModelType* (*)();
  for (const char* type : kModelTypes) {
    std::string factoryName = std::string(type) + "Factory";
    auto factory = reinterpret_cast<FactoryFn>(library.Symbol(factoryName.c_str()));
    ZQ_ModelType* model = factory != nullptr ? factory() : nullptr;
    if (model == nullptr) {
      missing.push_back(std::string(type) +
                        (factory == nullptr ? " (not in this build)" : " (factory returned nothing)"));
      continue;
    }
    ++created;
    if (list)
      std::printf("  %-20s created: %s, %zu members\n", type, model->ZQ_DefaultDESCRIPTION(),
                  model->Properties().size());
    model->Release();
  }
  for (const std::string& m : missing) std::printf("  %s\n", m.c_str());
  const char* more = list ? "" : " (pass --list to list them)";
  if (created == known)
    std::printf("%d model types created%s\n", created, more);
  else
    std::printf("%d of %d model types created%s\n", created, known, more);
}

double ValueOf(zek::Flowsheet& flowsheet, const std::string& path) {
  auto* q = dynamic_cast<ZQ_VarParam*>(flowsheet.Find(path));
  return q != nullptr ? q->Value() : NAN;
}

// A valve of CVMAX 250 with an equal-percentage characteristic, solved at
// a few openings for the flow coefficient CV.  The natural order: create,
// set by path, build, solve.
bool SolveValve(const zek::Library& library) {
  zek::Flowsheet flowsheet;
  flowsheet.UseLibrary(&library);
  if (flowsheet.AddModel("VALTYPE", "V1") == nullptr) return Failed(flowsheet.Error());
  if (!flowsheet.SetValue("V1.CHAR_EQN", KRValue("EQUAL-PERCENTAGE")) ||
      !flowsheet.SetValue("V1.CVMAX", KRValue(250.0)) ||
      !flowsheet.SetSpec("V1.POS", ZQ_Fixed) || !flowsheet.SetValue("V1.POS", KRValue(10.0)))
    return Failed(flowsheet.Error());
  zek::BuildResult built = flowsheet.Build();
  if (!built.ok) return Failed(built.error);
  std::string openings, cvs;
  for (double opening : {10.0, 25.0, 50.0, 75.0, 100.0}) {
    if (!flowsheet.SetValue("V1.POS", KRValue(opening))) return Failed(flowsheet.Error());
    zek::SolveResult result = zek::SolveSteadyState(flowsheet);
    if (!result.ok) return Failed(result.message);
    char cell[32];
    std::snprintf(cell, sizeof cell, "%9.0f", opening);
    openings += cell;
    std::snprintf(cell, sizeof cell, "%9.3f", ValueOf(flowsheet, "V1.CV"));
    cvs += cell;
  }
  std::printf("\nvalve V1 (VALTYPE, equal-percentage characteristic, CVMAX 250)\n");
  std::printf("  opening %%%s\n  CV       %s\n", openings.c_str(), cvs.c_str());
  return true;
}

// --- the flash drum --------------------------------------------------------

using Values = std::vector<std::pair<std::string, double>>;

// Sets each path's value and, unless `spec` is 0, its specification.
bool SetAll(zek::Flowsheet& flowsheet, const Values& values, int spec) {
  for (const auto& [path, value] : values)
    if ((spec != 0 && !flowsheet.SetSpec(path, static_cast<ZQ_SpecType>(spec))) ||
        !flowsheet.SetValue(path, KRValue(value)))
      return Failed(path + ": " + flowsheet.Error());
  return true;
}

const std::string kFeed = "S1.FON.CONNECTION(\"f1\").";
constexpr double kDrumPressure = 1.01325;           // bar
constexpr double kFeedT = 120.0, kFeedP = 3.0;      // °C, bar: a liquid below its bubble point
constexpr double kStartT = 95.0;                    // °C, held for the first solve
constexpr double kArea = 0.6, kWeir = 0.05;         // STAGEAREA m2, HT_WEIR m
constexpr double kBefore = 100.0, kAfter = 120.0;   // feed, kmol/h

// The drum: a packed stage (STAGE) with one feed of `flow` kmol/h of
// benzene and toluene, half and half, a liquid at kFeedT and kFeedP.  The
// stage reads no feed's T or P: it flashes the feed at T_ONC and at
// P_RATON times its own pressure, here the feed's own state, for the
// enthalpy the feed brings (the port's T, P and molar volume are set alike for
// whoever reads the port).  The vapour leaves at the drum's pressure, the liquid
// over the weir; nothing comes from above (its composition and enthalpy
// given, as they enter with no flow); no heat.  The feed enters through
// an open connection end whose values are fixed here.
bool MakeDrum(zek::Flowsheet& flowsheet, const zek::Library& library, double flow) {
  flowsheet.UseLibrary(&library);
  if (!flowsheet.SetComponents("Default", "BENZENE\"TOLUENE\"") ||
      flowsheet.AddModel("STAGE", "S1") == nullptr)
    return Failed(flowsheet.Error());
  if (!flowsheet.SetValue("S1.STAGENUMBER", KRValue(2)) || !flowsheet.SetValue("S1.STAGETYPE", KRValue(2)) ||
      !flowsheet.SetValue("S1.ONS", ZQ_StrSetValue("f1\"")) || !flowsheet.ConnectStub("S1.FON", "f1"))
    return Failed(flowsheet.Error());
  zek::BuildResult built = flowsheet.Build();
  if (!built.ok) return Failed(built.error);
  if (!SetAll(flowsheet,
              {{kFeed + "F", flow}, {kFeed + "Z(\"BENZENE\")", 0.5}, {kFeed + "Z(\"TOLUENE\")", 0.5},
               {kFeed + "T", kFeedT}, {kFeed + "P", kFeedP}, {kFeed + "V", 0.1}, {kFeed + "FRAC", 1.0},
               {"S1.T_ONC(\"f1\")", kFeedT}, {"S1.P_RATON(\"f1\")", kFeedP / kDrumPressure},
               {"S1.VAPOUT.P", kDrumPressure}, {"S1.P_DIFF", 0.0}, {"S1.LIQIN.F", 0.0}, {"S1.LIQIN.H", 0.0},
               {"S1.LIQIN.Z(\"BENZENE\")", 0.5}, {"S1.LIQIN.Z(\"TOLUENE\")", 0.5}, {"S1.VAPIN.H", 0.0},
               {"S1.VAPIN.Z(\"BENZENE\")", 0.5}, {"S1.VAPIN.Z(\"TOLUENE\")", 0.5}, {"S1.DIAM", 1.0},
               {"S1.HT", 0.6}, {"S1.STAGEAREA", kArea}, {"S1.L_WEIR", 0.7}, {"S1.HT_WEIR", kWeir},
               {"S1.EFFO", 1.0}, {"S1.QR", 0.0}},
              ZQ_Fixed))
    return false;
  // A start near the split at the drum's pressure.
  return SetAll(flowsheet,
                {{"S1.LIQOUT.F", 62.0}, {"S1.FV_OUT", 38.0}, {"S1.VAPOUT.F", 38.0},
                 {"S1.X(\"BENZENE\")", 0.416}, {"S1.X(\"TOLUENE\")", 0.584}, {"S1.Y(\"BENZENE\")", 0.637},
                 {"S1.Y(\"TOLUENE\")", 0.363}, {"S1.LEVEL_TRAY", 0.0625}, {"S1.LEVEL", 0.0625},
                 {"S1.VL", 0.0375}, {"S1.QL_OUT", 6.5}},
                0);
}

// The members the end of the run is compared by with the steady state:
// the outlets, the state, the level and the holdups.
const char* const kCompared[] = {"LIQOUT.F", "VAPOUT.F", "T", "P", "LEVEL", "M", "ML",
                                 "MC(\"BENZENE\")", "MC(\"TOLUENE\")", "E", "X(\"BENZENE\")",
                                 "Y(\"BENZENE\")"};

// What the run records, and the CSV holds.
const char* const kRecorded[] = {"LIQOUT.F", "VAPOUT.F", "LEVEL", "M", "ML", "T",
                                 "X(\"BENZENE\")", "Y(\"BENZENE\")"};

// The drum's steady state, adiabatic, in two solves: first at a
// temperature held near the split with the duty free, then from there
// with the duty 0 and the temperature free.
bool SolveDrum(zek::Flowsheet& flowsheet, zek::SolveResult* adiabatic) {
  if (!SetAll(flowsheet, {{"S1.T", kStartT}}, ZQ_Fixed) || !SetAll(flowsheet, {{"S1.QR", 0.0}}, ZQ_Free))
    return false;
  zek::SolveResult held = zek::SolveSteadyState(flowsheet);
  if (!held.ok) return Failed(held.message);
  if (!flowsheet.SetSpec("S1.T", ZQ_Free) || !SetAll(flowsheet, {{"S1.QR", 0.0}}, ZQ_Fixed)) return false;
  *adiabatic = zek::SolveSteadyState(flowsheet);
  return adiabatic->ok || Failed(adiabatic->message);
}

bool FlashDrum(const zek::Library& library) {
  zek::Flowsheet drum;
  zek::SolveResult steady;
  if (!MakeDrum(drum, library, kBefore) || !SolveDrum(drum, &steady)) return false;
  std::printf("\nflash drum S1 (STAGE, packed, one feed): adiabatic flash at %.5f bar\n", ValueOf(drum, "S1.P"));
  std::printf("  feed    %9.4f kmol/h, z benzene 0.5, toluene 0.5, at %.0f C and %.1f bar (vapour fraction %.3g)\n",
              kBefore, kFeedT, kFeedP, ValueOf(drum, "S1.VFON(\"f1\")"));
  std::printf("  T       %9.4f C, found in %d Newton iterations from %.0f C (%d equations)\n", ValueOf(drum, "S1.T"),
              steady.newton.iterations, kStartT, steady.equations);
  std::printf("  liquid  %9.4f kmol/h, x benzene %.5f, toluene %.5f\n", ValueOf(drum, "S1.LIQOUT.F"),
              ValueOf(drum, "S1.X(\"BENZENE\")"), ValueOf(drum, "S1.X(\"TOLUENE\")"));
  std::printf("  vapour  %9.4f kmol/h, y benzene %.5f, toluene %.5f\n", ValueOf(drum, "S1.VAPOUT.F"),
              ValueOf(drum, "S1.Y(\"BENZENE\")"), ValueOf(drum, "S1.Y(\"TOLUENE\")"));
  std::printf("  level   %9.5f m over a weir of %.2f m, holdup %.4f kmol\n", ValueOf(drum, "S1.LEVEL"), kWeir,
              ValueOf(drum, "S1.M"));

  // The run from that steady state after the feed steps up.  The weir
  // passes L ~ (LEVEL - HW)^1.5, so the level settles with the time
  // constant RHOL A (LEVEL - HW) / (1.5 L); the holdup's composition with
  // about M / F.  The run goes on for dozens of the longer.
  const double level = ValueOf(drum, "S1.LEVEL"), liquid = ValueOf(drum, "S1.LIQOUT.F");
  const double levelTau = ValueOf(drum, "S1.RHOL") * kArea * (level - kWeir) / (1.5 * liquid);
  const double mixTau = ValueOf(drum, "S1.M") / kBefore;
  const std::vector<double> outputs = {0.0005, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2};
  const double end = outputs.back();
  zek::IntegrationOptions options;
  options.start = zek::IntegrationOptions::Start::Steady;
  zek::Integrator run(drum, options);
  for (const char* p : kRecorded)
    if (!run.Record(std::string("S1.") + p)) return Failed(run.Report().message);
  if (!run.Start()) return Failed(run.Report().message);
  if (!drum.SetValue(kFeed + "F", KRValue(kAfter))) return Failed(drum.Error());
  std::printf("\nrun: feed %.0f -> %.0f kmol/h at t = 0, from the steady state (IDA, relTol %g)\n", kBefore, kAfter,
              options.relTol);
  std::printf("  time constants: level %.2g h, residence M/F %.2g h; the run goes to %g h\n", levelTau, mixTau, end);
  std::printf("  %8s  %13s  %13s  %9s  %12s  %9s\n", "t h", "liquid kmol/h", "vapour kmol/h", "level m",
              "holdup kmol", "T C");
  auto row = [&] {
    std::printf("  %8.4f  %13.4f  %13.4f  %9.6f  %12.6f  %9.4f\n", run.Time(), ValueOf(drum, "S1.LIQOUT.F"),
                ValueOf(drum, "S1.VAPOUT.F"), ValueOf(drum, "S1.LEVEL"), ValueOf(drum, "S1.M"),
                ValueOf(drum, "S1.T"));
  };
  row();
  for (double t : outputs) {
    if (!run.IntegrateTo(t)) return Failed(run.Report().Summary());
    row();
  }
  const zek::IntegrationReport& report = run.Report();
  std::printf("  %d steps, %d rejected, %d Jacobian evaluations\n", report.steps, report.rejected,
              report.jacobianCalls);
  const char* csv = "drum_run.csv";
  if (!run.WriteCsv(csv)) return Failed(std::string("cannot write ") + csv);
  std::printf("  %zu recorded points of %zu series written to %s in the current directory\n", run.Times().size(),
              sizeof kRecorded / sizeof kRecorded[0], csv);

  // The steady state of the new feed, solved on a drum of its own from
  // the same start, against the end of the run.
  zek::Flowsheet settled;
  if (!MakeDrum(settled, library, kAfter)) return false;
  zek::SolveResult after;
  if (!SolveDrum(settled, &after)) return false;
  double largest = 0.0;
  std::string where;
  for (const char* p : kCompared) {
    const std::string path = std::string("S1.") + p;
    const double want = ValueOf(settled, path), got = ValueOf(drum, path);
    const double difference = std::fabs(got - want) / std::max(std::fabs(want), 1e-12);
    if (!(difference <= largest)) {
      largest = difference;
      where = p;
    }
  }
  // What is left of the transient after so many time constants is far
  // below the run's own tolerance; allow it a hundredfold.
  const double allowed = 100.0 * options.relTol;
  const bool agrees = largest <= allowed;
  std::printf("\nend of the run against the steady state solved afresh at %.0f kmol/h:\n", kAfter);
  std::printf("  liquid %.4f (steady %.4f) kmol/h, vapour %.4f (steady %.4f) kmol/h\n",
              ValueOf(drum, "S1.LIQOUT.F"), ValueOf(settled, "S1.LIQOUT.F"), ValueOf(drum, "S1.VAPOUT.F"),
              ValueOf(settled, "S1.VAPOUT.F"));
  std::printf("  largest relative difference over %zu members: %.2g (%s), allowed %.0e\n",
              sizeof kCompared / sizeof kCompared[0], largest, where.c_str(), allowed);
  std::printf("  %s\n", agrees ? "PASS: the run ends at the new steady state"
                              : "FAIL: the run ends away from the new steady state");
  return agrees;
}

}  // namespace

int main(int argc, char** argv) {
  bool list = false, verbose = false;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--list") == 0) {
      list = true;
    } else if (std::strcmp(argv[k], "--verbose") == 0) {
      verbose = true;
    } else {
      std::fprintf(stderr, "usage: %s [--list] [--verbose]\n", argv[0]);
      return 2;
    }
  }
  zek::Library library;
  if (!library.Open("vandor")) {
    std::fprintf(stderr, "error: %s\n", library.Error().c_str());
    return 1;
  }
  std::printf("loaded %s\n", library.Path().c_str());

  // One sink for the library's messages and the host's.
  PrintingSink sink(verbose);
  if (!library.Initialize(&sink, 3)) {
    std::fprintf(stderr, "error: %s\n", library.Error().c_str());
    return 1;
  }
  std::printf("initialised (record level 3)\n");

  CreateEveryType(library, list);
  const bool ok = SolveValve(library) && FlashDrum(library);
  if (sink.HeldBack() > 0)
    std::printf("\n(%d information notes of the host not shown; pass --verbose to see them)\n", sink.HeldBack());
  return ok ? 0 : 1;
}
