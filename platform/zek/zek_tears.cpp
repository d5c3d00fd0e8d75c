#include "zek_tears.h"

#include <algorithm>
#include <utility>

namespace zek {

namespace {

// The links back to a model on a depth-first search's path: each closes a
// loop, and without them none is left.
void BackLinks(int n, const std::vector<TearLink>& links, const std::vector<std::vector<int>>& out,
               std::vector<int>& tears) {
  std::vector<char> state(static_cast<size_t>(n), 0);  // 0 not met, 1 on the path, 2 done
  std::vector<std::pair<int, size_t>> calls;
  for (int s = 0; s < n; ++s) {
    if (state[static_cast<size_t>(s)] != 0) continue;
    calls.assign(1, {s, 0});
    state[static_cast<size_t>(s)] = 1;
    while (!calls.empty()) {
      auto& [v, at] = calls.back();
      const std::vector<int>& from = out[static_cast<size_t>(v)];
      if (at == from.size()) {
        state[static_cast<size_t>(v)] = 2;
        calls.pop_back();
        continue;
      }
      const int l = from[at++];
      const int w = links[static_cast<size_t>(l)].to;
      if (state[static_cast<size_t>(w)] == 1) {
        tears.push_back(l);
      } else if (state[static_cast<size_t>(w)] == 0) {
        state[static_cast<size_t>(w)] = 1;
        calls.push_back({w, 0});
      }
    }
  }
}

}  // namespace

std::vector<int> ChooseTears(int models, const std::vector<TearLink>& links) {
  const size_t n = static_cast<size_t>(models);
  // Per model, its links not torn by the user.
  std::vector<std::vector<int>> out(n);
  std::vector<int> tears;
  for (size_t l = 0; l < links.size(); ++l) {
    if (links[l].user)
      tears.push_back(static_cast<int>(l));
    else
      out[static_cast<size_t>(links[l].from)].push_back(static_cast<int>(l));
  }
  // The simple loops, each as its links: those whose least model is s,
  // found from s through models after it.  A loop a user's tear cuts is
  // not among them: it needs no other tear.
  std::vector<std::vector<int>> loops;
  bool tooMany = false;
  std::vector<char> onPath(n, 0);
  std::vector<int> path;
  std::vector<std::pair<int, size_t>> calls;
  for (size_t s = 0; s < n && !tooMany; ++s) {
    calls.assign(1, {static_cast<int>(s), 0});
    onPath[s] = 1;
    while (!calls.empty() && !tooMany) {
      auto& [v, at] = calls.back();
      const std::vector<int>& from = out[static_cast<size_t>(v)];
      if (at == from.size()) {
        onPath[static_cast<size_t>(v)] = 0;
        calls.pop_back();
        if (!path.empty()) path.pop_back();
        continue;
      }
      const int l = from[at++];
      const int w = links[static_cast<size_t>(l)].to;
      if (w == static_cast<int>(s)) {
        loops.push_back(path);
        loops.back().push_back(l);
        tooMany = loops.size() > kMaxTearLoops;
      } else if (w > static_cast<int>(s) && !onPath[static_cast<size_t>(w)]) {
        onPath[static_cast<size_t>(w)] = 1;
        path.push_back(l);
        calls.push_back({w, 0});
      }
    }
    std::fill(onPath.begin(), onPath.end(), 0);
    path.clear();
  }
  if (tooMany) {
    BackLinks(models, links, out, tears);
    std::sort(tears.begin(), tears.end());
    return tears;
  }
  std::vector<char> cut(loops.size(), 0);
  for (;;) {
    int best = -1;
    double bestShare = 0.0;
    // Per link, the loops not yet cut it is on.
    std::vector<int> count(links.size(), 0);
    for (size_t k = 0; k < loops.size(); ++k)
      if (!cut[k])
        for (int l : loops[k]) ++count[static_cast<size_t>(l)];
    for (size_t l = 0; l < links.size(); ++l) {
      if (count[l] == 0) continue;
      const TearLink& a = links[l];
      const double share = static_cast<double>(count[l]) / static_cast<double>(std::max<size_t>(a.values, 1));
      const TearLink* b = best >= 0 ? &links[static_cast<size_t>(best)] : nullptr;
      const bool better =
          b == nullptr || (a.reversible && !b->reversible) ||
          (a.reversible == b->reversible &&
           ((!a.whole && b->whole) ||
            (a.whole == b->whole &&
             (share > bestShare || (share == bestShare && (a.to < b->to || (a.to == b->to && a.from < b->from)))))));
      if (better) best = static_cast<int>(l), bestShare = share;
    }
    if (best < 0) break;
    tears.push_back(best);
    for (size_t k = 0; k < loops.size(); ++k)
      if (!cut[k] && std::find(loops[k].begin(), loops[k].end(), best) != loops[k].end()) cut[k] = 1;
  }
  std::sort(tears.begin(), tears.end());
  return tears;
}

}  // namespace zek
