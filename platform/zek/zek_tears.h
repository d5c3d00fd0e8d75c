// The choice of a recycle's tears on its graph alone: the models of one
// strongly connected part and the links between them, each link with
// what tearing it costs and how it flows.  The start walk builds the
// graph from the flowsheet's joins and walks the loops it leaves open.
#pragma once
#include <cstddef>
#include <vector>

namespace zek {

// A link of the part, from one of its models to another (their places in
// the part, in the flowsheet's order).
struct TearLink {
  int from = 0, to = 0;
  // The values tearing it takes a guess for: its pairs less those whose
  // downstream end is a reverse state the model downstream gives back.
  std::size_t values = 1;
  // A stream that may flow back (a column's vapour from one stage up to
  // the next): torn before any other.
  bool reversible = false;
  // All that flows into its model from other models of the flowsheet.
  bool whole = false;
  // Torn because the user named it.
  bool user = false;
};

// Loops are counted while there are no more than this many; past it, the
// links that close a loop in a depth-first search are torn.
constexpr std::size_t kMaxTearLoops = 5000;

// The links to tear (their places in `links`, ascending) so that no loop
// of the part is left: the user's first, then, while a loop is uncut, the
// link that cuts the most uncut loops per value torn, a reversible link
// before any other and a link that is not its model's whole inflow before
// one that is; ties to the link into the earlier model, then from it.
// A greedy cover: the fewest values as far as that choice finds them.
std::vector<int> ChooseTears(int models, const std::vector<TearLink>& links);

}  // namespace zek
