// The conformance check every model passes, under each configuration that
// changes its equations:
//  1. created through its factory in a flowsheet, options set, built
//     (links, SetDims, assignments);
//  2. for the model and each of its sub-models: set-up counts equal pattern
//     counts; registered non-zeros equal the terms the pattern sends and the
//     entries the Jacobian writes (on a poisoned array);
//  3. the trees the host received evaluate to the model's residuals;
//  4. the analytic Jacobian equals central finite differences (entries
//     summed per row and column where a quantity occurs more than once);
//     entries on integer parameters and loop indices, which cannot be
//     perturbed, are compared with the host's derivative of the tree;
//  5. each group alone writes the same values at the same places as the
//     full evaluation, and returns the same index.
//
// More on it: README.md in this folder, section "conformance.h".
#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/zek/zek.h"

namespace conformance {

struct Config {
  std::string name;
  std::string type;                    // model type, found by its factory
  zek::ModelFactory factory = nullptr;  // the factory, where it is not exported
  std::string components = "A\"B\"";   // the default component list
  // Component-list options ("KBASE" -> "1").
  std::vector<std::pair<std::string, KRValue>> listOptions;
  // Values set as the user's before the build, by path below the model
  // ("NR", "CBASIS(1)", "SUB(1).GAIN").
  std::vector<std::pair<std::string, KRValue>> options;
  // Open connection ends (stubs), by port path below the model and
  // connection name: the port, or a new connection port of a multiport,
  // reports connected and gets no connection equation.
  std::vector<std::pair<std::string, std::string>> stubs;
  // Values of variables and parameters after the build, by path.
  std::vector<std::pair<std::string, double>> values;
  // Anything else the case needs (structures, holders, connections, fixed
  // values computed from others); runs after the options, before the build,
  // and again (with built = true) after the build.
  std::function<void(zek::Flowsheet&, ZQ_ModelType& model, bool built)> prepare;
  // Global links the class declares on purpose ahead of the others, in
  // this order; the others follow in lower-case name order.
  std::vector<std::string> globalsAhead;
  double time = 0.0;
  int solutionMode = 1;
  double relativeStep = 1e-7;  // finite-difference step, relative to size and scale
  double tolerance = 1e-5;     // relative, with an absolute floor of the same size
  // A class built on another model class of the library: the base's last
  // member, after which the order of global links is checked anew (the
  // class's own links come first among its own members).
  std::string baseLast;
};

// Runs the checks; returns the problems found (empty when the model
// conforms), each naming the model, equation and quantity by path.
std::vector<std::string> Verify(const Config& config);

// Checks of one object already built (the model or one sub-model).
std::vector<std::string> VerifyObject(ZQ_ModelType& object, const Config& config);

// The two halves of a case's set-up: the flowsheet's factories and
// component list; then the model created, its options set and built, its
// values set.  Null when the model could not be created; problems
// collects what went wrong.
void SetUpFlowsheet(zek::Flowsheet& fs, const Config& config);
ZQ_ModelType* CreateAndBuild(zek::Flowsheet& fs, const Config& config,
                             std::vector<std::string>& problems);
// What a case's `prepare` could not do (a structure not made, a second
// build that failed): CreateAndBuild collects it with its own problems, so
// a failure there ends the case's set-up as any other does, also where an
// allocation was made to fail on purpose.
void ReportProblem(std::string problem);

std::vector<Config>& Registry();
// The first configuration of each model type in the registry, in order.
std::vector<Config> FirstOfEachType();
void PrintTo(const Config& config, std::ostream* os);
struct Registration {
  Registration(const char* name, Config config);
};

}  // namespace conformance

#define VR_CONFORMANCE(NAME, ...)                                                         \
  static ::conformance::Registration vr_conformance_##NAME(#NAME, ::conformance::Config __VA_ARGS__)
