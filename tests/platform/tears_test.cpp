// The choice of a recycle's tears on plain graphs: what is left after the
// tears has no loop, on hand-drawn recycles and on random parts of every
// density, past the count of loops the cover enumerates as well; and each
// rule in turn decides where the ones before it tie: a user's tear, a
// reversible stream, a link that is not its model's whole inflow, the
// loops cut per value torn, the earlier model.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/zek/zek_tears.h"

namespace {

using zek::TearLink;

// Whether the links less the tears leave a loop, by Kahn's method.
bool HasLoop(int n, const std::vector<TearLink>& links, const std::vector<int>& tears) {
  std::vector<char> torn(links.size(), 0);
  for (int t : tears) torn[static_cast<size_t>(t)] = 1;
  std::vector<int> into(static_cast<size_t>(n), 0);
  std::vector<std::vector<int>> out(static_cast<size_t>(n));
  for (size_t l = 0; l < links.size(); ++l)
    if (!torn[l]) {
      ++into[static_cast<size_t>(links[l].to)];
      out[static_cast<size_t>(links[l].from)].push_back(links[l].to);
    }
  std::vector<int> ready;
  for (int v = 0; v < n; ++v)
    if (into[static_cast<size_t>(v)] == 0) ready.push_back(v);
  int done = 0;
  while (!ready.empty()) {
    const int v = ready.back();
    ready.pop_back();
    ++done;
    for (int w : out[static_cast<size_t>(v)])
      if (--into[static_cast<size_t>(w)] == 0) ready.push_back(w);
  }
  return done < n;
}

TearLink L(int from, int to, std::size_t values = 1) {
  TearLink t;
  t.from = from;
  t.to = to;
  t.values = values;
  return t;
}

// Hand-drawn recycles, each with the tears the rules give.
struct Drawn {
  const char* name;
  int models;
  std::vector<TearLink> links;
  std::vector<int> tears;
};

std::vector<Drawn> DrawnRecycles() {
  std::vector<Drawn> v;
  // Two models in a loop: the link into the earlier model.
  v.push_back({"two_models", 2, {L(0, 1), L(1, 0)}, {1}});
  // Mixer 0, reactor 1, splitter 2, pump 3: the splitter's leg through
  // the pump (its pressure, 1 value) and straight back to the mixer (the
  // stream, 5 values).  The reactor's whole stream (5) cuts both loops,
  // 0.4 a value; the pump's pressure cuts one for its one value and goes
  // first, then the leg's stream into the mixer, and the mixer's fresh
  // feed reaches the reactor.
  {
    Drawn d{"mixer_reactor_splitter_pump", 4, {}, {}};
    d.links = {L(0, 1, 5), L(1, 2, 5), L(2, 3, 1), L(3, 0, 1), L(2, 0, 5)};
    d.tears = {3, 4};
    v.push_back(d);
  }
  // A reboiler 0 and its sump 1: the boil-up into the sump, which takes
  // the liquid from above as well, and the draw, all the reboiler takes
  // in.  The boil-up is torn, though the draw tears fewer values (say 1
  // against 5) and goes into the earlier model.
  {
    Drawn d{"whole_inflow_last", 2, {L(0, 1, 5), L(1, 0, 1)}, {0}};
    d.links[1].whole = true;
    v.push_back(d);
  }
  // Three stages, each one's vapour up to the one above (reversible) and
  // its liquid down: every vapour torn, none of the liquids.
  {
    Drawn d{"column_vapours", 3, {}, {}};
    for (int i = 0; i + 1 < 3; ++i) {
      d.links.push_back(L(i, i + 1, 6));
      TearLink up = L(i + 1, i, 6);
      up.reversible = true;
      d.links.push_back(up);
    }
    d.tears = {1, 3};
    v.push_back(d);
  }
  // A user's tear that cuts every loop is all there is.
  {
    Drawn d{"users_tear", 3, {L(0, 1), L(1, 2), L(2, 0), L(1, 0)}, {}};
    d.links[0].user = true;
    d.tears = {0};
    v.push_back(d);
  }
  // A user's tear that cuts one loop of two: the other takes its own.
  {
    Drawn d{"users_tear_and_one_more", 3, {L(0, 1), L(1, 0), L(1, 2), L(2, 1)}, {}};
    d.links[2].user = true;
    d.tears = {1, 2};
    v.push_back(d);
  }
  // Two loops through one link: that link, not one in each.
  v.push_back({"shared_link", 3, {L(0, 1), L(1, 2), L(2, 0), L(1, 0)}, {0}});
  return v;
}

class DrawnTears : public ::testing::TestWithParam<Drawn> {};
TEST_P(DrawnTears, LeaveNoLoopAndFollowTheRules) {
  const Drawn& d = GetParam();
  const std::vector<int> tears = zek::ChooseTears(d.models, d.links);
  EXPECT_FALSE(HasLoop(d.models, d.links, tears));
  EXPECT_EQ(tears, d.tears);
}
INSTANTIATE_TEST_SUITE_P(Recycles, DrawnTears, ::testing::ValuesIn(DrawnRecycles()),
                         [](const auto& info) { return std::string(info.param.name); });

// Random parts: a ring through every model (one strongly connected part,
// as the walk hands them over) and links at random beside it, some of
// them reversible, some the user's; sparse ones, whose loops the cover
// counts, and dense ones, with more loops than it enumerates.  None is
// left with a loop, each user's tear is among the tears, and each tear is
// a link of the part.
TEST(RandomTears, LeaveNoLoopOnAnyDensity) {
  std::mt19937 rng(7);
  for (int n : {3, 6, 12, 40})
    for (double density : {0.05, 0.2, 0.6}) {
      for (int trial = 0; trial < 10; ++trial) {
        std::vector<TearLink> links;
        for (int i = 0; i < n; ++i) links.push_back(L(i, (i + 1) % n));
        std::uniform_real_distribution<double> u(0.0, 1.0);
        for (int i = 0; i < n; ++i)
          for (int j = 0; j < n; ++j)
            if (i != j && j != (i + 1) % n && u(rng) < density) {
              TearLink t = L(i, j, 1 + static_cast<std::size_t>(u(rng) * 6));
              t.reversible = u(rng) < 0.1;
              t.whole = u(rng) < 0.3;
              t.user = u(rng) < 0.02;
              links.push_back(t);
            }
        const std::vector<int> tears = zek::ChooseTears(n, links);
        SCOPED_TRACE(std::to_string(n) + " models, density " + std::to_string(density));
        EXPECT_FALSE(HasLoop(n, links, tears));
        for (int t : tears) ASSERT_LT(static_cast<size_t>(t), links.size());
        for (size_t l = 0; l < links.size(); ++l)
          if (links[l].user) {
            EXPECT_NE(std::find(tears.begin(), tears.end(), static_cast<int>(l)), tears.end());
          }
      }
    }
}

// Every pair of 9 models joined both ways has far more simple loops than
// the cover enumerates: the links back along a depth-first search are
// torn, and no loop is left.
TEST(RandomTears, PastTheLoopsCountedTheSearchsBackLinks) {
  const int n = 9;
  std::vector<TearLink> links;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (i != j) links.push_back(L(i, j));
  const std::vector<int> tears = zek::ChooseTears(n, links);
  EXPECT_FALSE(HasLoop(n, links, tears));
  // A search from model 0 down the links in order goes 0, 1, ..., 8, and
  // each link to a model before it closes a loop: n (n - 1) / 2 of them.
  EXPECT_EQ(tears.size(), static_cast<size_t>(n * (n - 1) / 2));
}

}  // namespace
