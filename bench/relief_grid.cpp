// The relief valve block's grid (tests/models/relief/psv_base_grid.h)
// solved from the block's defaults: per method how many points solve, and
// the failures by class (the solver's status and the sub-model its
// message names first), by fluid and by inlet state, so that the starts'
// progress can be measured.
//
//   relief_grid [-v] [-b] [-t] [text]   only the methods whose name holds `text`;
//                                  -v prints each failed point and its message;
//                                  -b solves with the blocks first
//                                  (NewtonOptions::blocksFirst);
//                                  -t with true components (TRUECOMPS "Yes")
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/models/relief/psv_base_grid.h"

int main(int argc, char** argv) {
  bool verbose = false, trueComponents = false;
  zek::NewtonOptions options;
  std::string only;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "-v")
      verbose = true;
    else if (arg == "-b")
      options.blocksFirst = true;
    else if (arg == "-t")
      trueComponents = true;
    else
      only = arg;
  }
  std::map<const psv_grid::Fluid*, psv_grid::Package> packages;
  for (const psv_grid::Fluid& f : psv_grid::Fluids()) packages.emplace(&f, psv_grid::Package(f));

  struct Tally {
    int solved = 0, total = 0;
    long iterations = 0;  // of the solved points
  };
  std::vector<const psv_grid::Method*> methods;
  std::map<const psv_grid::Method*, Tally> byMethod;
  std::map<std::string, std::map<const psv_grid::Method*, int>> byClass;
  std::map<std::string, std::map<const psv_grid::Method*, Tally>> byFluid, byInlet;
  std::map<const psv_grid::Method*, double> seconds;
  Tally all;
  for (const psv_grid::Method& m : psv_grid::Methods()) {
    if (std::string(m.name).find(only) == std::string::npos) continue;
    methods.push_back(&m);
    const auto start = std::chrono::steady_clock::now();
    for (const psv_grid::Point& pt : psv_grid::Points(m)) {
      const psv_grid::Inlet in = psv_grid::InletOf(packages.at(pt.fluid), pt);
      zek::Flowsheet fs;
      const zek::SolveResult r = psv_grid::Solve(fs, pt, in, options, trueComponents);
      for (Tally* t : {&byMethod[&m], &byFluid[pt.fluid->name][&m],
                       &byInlet[psv_grid::Label(pt.inlet)][&m], &all}) {
        ++t->total;
        if (r.ok) ++t->solved, t->iterations += r.newton.iterations;
      }
      if (!r.ok) ++byClass[psv_grid::FailureClass(r)][&m];
      if (!r.ok && verbose) std::printf("%s\n  %s\n", pt.label().c_str(), r.message.c_str());
    }
    seconds[&m] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  std::printf("%-22s %9s %7s %8s %11s\n", "method", "solved", "share", "seconds", "iterations");
  for (const psv_grid::Method* m : methods) {
    const Tally& t = byMethod[m];
    std::printf("%-22s %4d/%-4d %6.1f%% %8.1f %11.1f\n", m->name, t.solved, t.total,
                100.0 * t.solved / t.total, seconds[m], t.solved ? double(t.iterations) / t.solved : 0.0);
  }
  std::printf("%-22s %4d/%-4d %6.1f%% %8s %11.3f  (%ld Newton iterations in all)\n\n", "all", all.solved,
              all.total, all.total ? 100.0 * all.solved / all.total : 0.0, "",
              all.solved ? double(all.iterations) / all.solved : 0.0, all.iterations);

  // One column per method, headed by its number in the table above.
  auto header = [&](const char* first) {
    std::printf("%-56s", first);
    for (std::size_t k = 0; k < methods.size(); ++k) std::printf(" %7zu", k + 1);
    std::printf("\n");
  };
  header("failures by class");
  for (const auto& [what, counts] : byClass) {
    std::printf("%-56s", what.c_str());
    for (const psv_grid::Method* m : methods) {
      const auto it = counts.find(m);
      std::printf(" %7d", it == counts.end() ? 0 : it->second);
    }
    std::printf("\n");
  }
  auto solvedTable = [&](const char* title, const auto& table, const auto& order) {
    std::printf("\n");
    header(title);
    for (const std::string& row : order) {
      const auto it = table.find(row);
      if (it == table.end()) continue;
      std::printf("%-56s", row.c_str());
      for (const psv_grid::Method* m : methods) {
        const auto t = it->second.find(m);
        if (t == it->second.end())
          std::printf(" %7s", "-");
        else
          std::printf(" %3d/%-3d", t->second.solved, t->second.total);
      }
      std::printf("\n");
    }
  };
  std::vector<std::string> fluids, inlets;
  for (const psv_grid::Fluid& f : psv_grid::Fluids()) fluids.push_back(f.name);
  for (const psv_grid::InletKind& k : psv_grid::InletKinds()) inlets.push_back(psv_grid::Label(k));
  solvedTable("solved by fluid", byFluid, fluids);
  solvedTable("solved by inlet", byInlet, inlets);
  std::printf("\nmethods: ");
  for (std::size_t k = 0; k < methods.size(); ++k) std::printf("%s%zu %s", k ? ", " : "", k + 1, methods[k]->name);
  std::printf("\n");
  return 0;
}
