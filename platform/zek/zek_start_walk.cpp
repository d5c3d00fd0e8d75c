// The host's start walk over the flowsheet's models (RunStartWalk): the
// models upstream first, what each starts carried across its connections
// and signals to the next, and each recycle gone round from its tear by
// direct substitution, accelerated by Wegstein's method.  The steps are
// declared in zek_start_walk.h.
#include "zek_start_walk.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <queue>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "zek_assembly.h"
#include "zek_evaluate.h"
#include "zek_start_record.h"
#include "zek_tears.h"

namespace zek {
namespace start_walk {

namespace {
// Whether the walk has started v: known, and by nothing but a start.
bool Started(const ZQ_VarParam& v) {
  const auto* real = dynamic_cast<const ZQ_REALVARIABLE*>(&v);
  return real != nullptr && StartKnown(v) && real->Spec() == ZQ_Free && !real->m_valueMark.user &&
         !real->m_solved;
}

// Whether this walk gave v a start of its own: a free value, the user's
// neither, started anew (over an answer that its model set aside for the
// walk, whose marks stand again once the model's walk is done, too).
bool Fresh(const ZQ_VarParam& v) {
  const auto* real = dynamic_cast<const ZQ_REALVARIABLE*>(&v);
  return real != nullptr && real->Spec() == ZQ_Free && !real->m_valueMark.user && StartedInWalk(v);
}

// Whether v is given: fixed (or, at a run's initialisation, an initial
// value), not a start of anyone's.
bool Given(const ZQ_VarParam& v) {
  const auto* real = dynamic_cast<const ZQ_REALVARIABLE*>(&v);
  return real != nullptr && StartKnown(v) && (real->Spec() == ZQ_Fixed || real->Spec() == ZQ_Initial) &&
         std::isfinite(real->Value());
}

// Each top-level model's place among the flowsheet's.
using Places = std::unordered_map<const ZQ_Containable*, int>;

// The top-level model that `c` belongs to, by its place, and the
// direction of the port it sits in (the port's own, or its multiport's).
int TopModelOf(const ZQ_Containable& c, const Places& places, ZQ_Direction& direction) {
  direction = ZQ_DirNone;
  for (const ZQ_Containable* x = &c; x != nullptr; x = x->Owner()) {
    if (direction == ZQ_DirNone) direction = x->Direction();
    if (const auto at = places.find(x); at != places.end()) return at->second;
  }
  return -1;
}


// Whether v is a reversible port's reverse state (FRAC_REV, T_REV, H_REV,
// the elements of Z_REV): what flows back against the stream, from the
// port's downstream model to its upstream one.
bool PortReverse(const ZQ_VarParam& v) {
  const std::string& n = v.Name();
  const size_t at = n.find("_REV");
  return at != std::string::npos && (at + 4 == n.size() || n[at + 4] == '(') &&
         dynamic_cast<const ZQ_PortType*>(v.Owner()) != nullptr;
}
}  // namespace

// A joined pair of the flowsheet: a connection's pair of like variables,
// or a signal's target and source.  `link`: the edge between two
// top-level models it belongs to, upstream to downstream, or -1 (a pair
// whose direction no port tells, within one model); `up`, `down` its ends
// that way round.
struct Pair {
  ZQ_VarParam* a;  // a connection's first end, a signal's target
  ZQ_VarParam* b;  // a connection's second end, a signal's source
  bool signal;
  int link = -1;
  ZQ_VarParam* up = nullptr;
  ZQ_VarParam* down = nullptr;
};

struct Link {
  int from, to;
  std::vector<int> pairs;
  // The joined ports it holds, upstream end then downstream end.
  std::vector<std::pair<ZQ_PortType*, ZQ_PortType*>> ports;
};

// The flowsheet's models, their joined pairs and the links between them.
struct Sheet {
  std::vector<ZQ_ModelType*> models;
  std::vector<Pair> pairs;
  std::vector<Link> links;
  std::vector<std::vector<int>> out;       // per model, its links downstream
  std::vector<std::vector<int>> touching;  // per model, the pairs with an end in it
  std::unordered_map<const ZQ_VarParam*, std::vector<int>> ofVariable;  // per variable, its pairs
  Places places;

  explicit Sheet(Flowsheet& flowsheet) : models(flowsheet.Models()), out(models.size()), touching(models.size()) {
    for (size_t k = 0; k < models.size(); ++k) places.emplace(models[k], static_cast<int>(k));
    auto link = [&](int from, int to) {
      for (int l : out[static_cast<size_t>(from)])
        if (links[static_cast<size_t>(l)].to == to) return l;
      links.push_back({from, to, {}, {}});
      out[static_cast<size_t>(from)].push_back(static_cast<int>(links.size()) - 1);
      return static_cast<int>(links.size()) - 1;
    };
    auto add = [&](ZQ_VarParam* a, ZQ_VarParam* b, bool signal, int from, int to, bool forward) {
      Pair p{a, b, signal};
      if (from >= 0 && to >= 0 && from != to) {
        p.link = link(from, to);
        p.up = forward ? b : a;
        p.down = forward ? a : b;
        links[static_cast<size_t>(p.link)].pairs.push_back(static_cast<int>(pairs.size()));
      }
      pairs.push_back(p);
    };
    for (const auto& [first, second] : flowsheet.JoinedPorts()) {
      ZQ_Direction d1, d2;
      const int m1 = TopModelOf(*first, places, d1), m2 = TopModelOf(*second, places, d2);
      // From the first port to the second, the other way round, or neither.
      const int way = d1 == ZQ_DirOutput || d2 == ZQ_DirInput ? 1 : d2 == ZQ_DirOutput || d1 == ZQ_DirInput ? -1 : 0;
      const ZQ_Connection joint(*first, *second);
      if (way != 0 && m1 >= 0 && m2 >= 0 && m1 != m2) {
        const int l = way > 0 ? link(m1, m2) : link(m2, m1);
        links[static_cast<size_t>(l)].ports.push_back(way > 0 ? std::make_pair(first, second) : std::make_pair(second, first));
      }
      for (const auto& [a, b] : joint.Pairs()) {
        if (way > 0)
          add(a, b, false, m1, m2, false);
        else if (way < 0)
          add(a, b, false, m2, m1, true);
        else
          add(a, b, false, -1, -1, true);
      }
    }
    for (const auto& [target, source] : flowsheet.JoinedVariables()) {
      ZQ_Direction d;
      const int from = source != nullptr ? TopModelOf(*source, places, d) : -1;
      const int to = target != nullptr ? TopModelOf(*target, places, d) : -1;
      add(target, source, true, from, to, true);
    }
    for (size_t k = 0; k < pairs.size(); ++k) {
      ZQ_Direction d;
      const int ma = pairs[k].a != nullptr ? TopModelOf(*pairs[k].a, places, d) : -1;
      const int mb = pairs[k].b != nullptr ? TopModelOf(*pairs[k].b, places, d) : -1;
      if (ma >= 0) touching[static_cast<size_t>(ma)].push_back(static_cast<int>(k));
      if (mb >= 0 && mb != ma) touching[static_cast<size_t>(mb)].push_back(static_cast<int>(k));
      for (const ZQ_VarParam* v : {pairs[k].a, pairs[k].b})
        if (v != nullptr) ofVariable[v].push_back(static_cast<int>(k));
    }
  }
};

namespace {
// A connection's (or a signal's) ends are equal at the answer: a start the
// walk gave one end is the other end's where that end has none.  The walk
// runs upstream models first, so what crosses is the upstream model's
// state.  So does a given end (fixed, or an initial value at a run's
// initialisation), either way round, where the other end has no start of
// its own (see Flowsheet::Connect: an end with one, the user's or its
// model's, keeps it): the models behind the other end walk from it as the
// answer has it.  The connection's equation carries it only in Newton's
// first step, too late for the walk: a column's top stage's given
// pressure has to reach the condenser behind its vapour outlet, and a
// draw's flow given on a stage's draw port the pumparound it feeds, or
// those walk at their types' defaults.  An end that only an earlier
// solve gave takes the start this walk gave the other end anew (a model
// that set its answer aside for a state given anew): kept, it holds the
// old state's value at the model behind it, which then finds its own
// answer still meeting what it is given there, keeps it and re-solves
// from the old state (a sump below a packing whose duty was given anew
// took 4 iterations where the defaults take 1).  A signal is another matter: its
// target is its source, whatever the source is, so a given source starts
// its target (a holder's flow given on a curve model that its downstream
// model reads through a signal would otherwise start at the target's type
// default, and so would all the walk gives from it).  Each end it starts
// goes to `reached`.
void Carry(const Pair& p, std::vector<const ZQ_VarParam*>& reached) {
  auto start = [&](ZQ_VarParam& v, ZQ_VarParam& from, bool renew = false) {
    auto give = [&] { renew ? RenewStart(v, from.Value()) : SetStart(v, from.Value()); };
    if (RecordingStarts()) {
      StartSource s;
      s.how = StartHow::Carried;
      s.from = &from;
      const StartSourceScope scope(s);
      give();
    } else {
      give();
    }
    reached.push_back(&v);
  };
  auto carry = [&](ZQ_VarParam* a, ZQ_VarParam* b) {
    if (a == nullptr || b == nullptr) return;
    if ((Started(*a) || Given(*a)) && !StartKnown(*b))
      start(*b, *a);
    else if ((Started(*b) || Given(*b)) && !StartKnown(*a))
      start(*a, *b);
    else if (Fresh(*a) && SolvedOnly(*b))
      start(*b, *a, true);
    else if (Fresh(*b) && SolvedOnly(*a))
      start(*a, *b, true);
  };
  if (p.signal && p.a != nullptr && p.b != nullptr && StartKnown(*p.b) && !StartKnown(*p.a))
    start(*p.a, *p.b);
  else
    carry(p.a, p.b);
}
}  // namespace

// Walks the models of `order` (indices into the sheet's) in turn, each
// after what `pairs` carry (all of the flowsheet's where null); a model
// already walked that a carry then reaches (a signal from one of
// its own outputs to one of its inputs, a recycle's stream back into it)
// walks again from what it was given, and so on while the walks give
// more: only what is not known yet is started, so it ends.
//
// What the flowsheet's pairs carry (`pairs` null) is taken pass by pass:
// only a pair with an end whose start changed since the pair was last
// taken can carry anything, so the first pass takes every pair, a later
// one the pairs of the models walked since, and a start a pass gives
// queues the pairs of its variable (in this pass where they come later,
// else in the next).  A pass then costs what the walked models join, not
// the flowsheet, where taking every pair after every model's walk would
// grow with the square of a column's stages.
struct Walker {
  Sheet& sheet;
  std::vector<char> walked;
  std::vector<const ZQ_VarParam*> reached;
  // The pairs to take, pass by pass: those of the whole flowsheet, and
  // those of a walk over a list of pairs (a recycle's round), within it.
  struct Passes {
    std::vector<char> queued;
    std::vector<int> now, next;  // this pass's (a heap, least first) and the next's
    void queue(int k, int at) {
      if (queued[static_cast<size_t>(k)]) return;
      queued[static_cast<size_t>(k)] = 1;
      if (at >= 0 && k > at) {
        now.push_back(k);
        std::push_heap(now.begin(), now.end(), std::greater<int>());
      } else {
        next.push_back(k);
      }
    }
  };
  Passes all, scoped;
  std::vector<char> inScope;
  bool scoping = false;

  explicit Walker(Sheet& s) : sheet(s), walked(s.models.size(), 0), inScope(s.pairs.size(), 0) {
    all.queued.assign(s.pairs.size(), 1);
    scoped.queued.assign(s.pairs.size(), 0);
    for (size_t k = 0; k < s.pairs.size(); ++k) all.next.push_back(static_cast<int>(k));
  }
  // Pair q may carry again: after pair k (-1: none) of the passes taking it.
  void changed(int q, int k, const Passes* taking) {
    all.queue(q, taking == &all ? k : -1);
    if (scoping && inScope[static_cast<size_t>(q)]) scoped.queue(q, taking == &scoped ? k : -1);
  }
  // A model walked: its pairs are taken at the next pass.
  void touched(int model) {
    for (int k : sheet.touching[static_cast<size_t>(model)]) changed(k, -1, nullptr);
  }
  void carry(const std::vector<int>* pairs) {
    reached.clear();
    Passes& p = pairs != nullptr ? scoped : all;
    p.now.swap(p.next);
    p.next.clear();
    std::make_heap(p.now.begin(), p.now.end(), std::greater<int>());
    while (!p.now.empty()) {
      std::pop_heap(p.now.begin(), p.now.end(), std::greater<int>());
      const int k = p.now.back();
      p.now.pop_back();
      p.queued[static_cast<size_t>(k)] = 0;
      const size_t before = reached.size();
      Carry(sheet.pairs[static_cast<size_t>(k)], reached);
      for (size_t r = before; r < reached.size(); ++r)
        if (const auto it = sheet.ofVariable.find(reached[r]); it != sheet.ofVariable.end())
          for (int q : it->second)
            if (q != k) changed(q, k, &p);
    }
  }
  // A walk over the list `pairs` takes them all at its first pass, then
  // those that changed; the flowsheet's passes hear of every change too.
  void scope(const std::vector<int>* pairs, bool on) {
    if (pairs == nullptr) return;
    for (int k : *pairs) {
      inScope[static_cast<size_t>(k)] = on ? 1 : 0;
      scoped.queued[static_cast<size_t>(k)] = 0;
    }
    scoped.now.clear();
    scoped.next.clear();
    scoping = on;
    if (on)
      for (int k : *pairs) scoped.queue(k, -1);
  }
  // `partOf`, `part`: only a model of that part walks again (null: any).
  void walk(const std::vector<int>& order, const std::vector<int>* pairs, const std::vector<int>* partOf = nullptr,
            int part = -1) {
    scope(pairs, true);
    for (int m : order) {
      carry(pairs);
      std::vector<int> next = {m};
      while (!next.empty()) {
        for (int w : next) {
          sheet.models[static_cast<size_t>(w)]->ExecuteStarts();
          walked[static_cast<size_t>(w)] = 1;
          touched(w);
        }
        carry(pairs);
        next.clear();
        for (const ZQ_VarParam* v : reached) {
          ZQ_Direction d;
          const int k = TopModelOf(*v, sheet.places, d);
          if (k >= 0 && walked[static_cast<size_t>(k)] &&
              (partOf == nullptr || (*partOf)[static_cast<size_t>(k)] == part) &&
              std::find(next.begin(), next.end(), k) == next.end())
            next.push_back(k);
        }
      }
    }
    scope(pairs, false);
  }
};

namespace {
// The strongly connected parts of the sheet's graph of links (Tarjan's,
// without recursion: a chain of thousands of models is a chain of
// thousands of calls), each part's models in the order added.
std::vector<std::vector<int>> StrongParts(const Sheet& sheet) {
  const int n = static_cast<int>(sheet.models.size());
  std::vector<int> index(static_cast<size_t>(n), -1), low(static_cast<size_t>(n), 0);
  std::vector<char> onStack(static_cast<size_t>(n), 0);
  std::vector<int> stack;
  std::vector<std::pair<int, size_t>> calls;  // model, next of its links
  std::vector<std::vector<int>> parts;
  int counter = 0;
  for (int root = 0; root < n; ++root) {
    if (index[static_cast<size_t>(root)] >= 0) continue;
    calls.push_back({root, 0});
    index[static_cast<size_t>(root)] = low[static_cast<size_t>(root)] = counter++;
    stack.push_back(root);
    onStack[static_cast<size_t>(root)] = 1;
    while (!calls.empty()) {
      auto& [v, at] = calls.back();
      const std::vector<int>& links = sheet.out[static_cast<size_t>(v)];
      if (at < links.size()) {
        const int w = sheet.links[static_cast<size_t>(links[at++])].to;
        if (index[static_cast<size_t>(w)] < 0) {
          index[static_cast<size_t>(w)] = low[static_cast<size_t>(w)] = counter++;
          stack.push_back(w);
          onStack[static_cast<size_t>(w)] = 1;
          calls.push_back({w, 0});
        } else if (onStack[static_cast<size_t>(w)]) {
          low[static_cast<size_t>(v)] = std::min(low[static_cast<size_t>(v)], index[static_cast<size_t>(w)]);
        }
        continue;
      }
      const int done = v;
      calls.pop_back();
      if (!calls.empty())
        low[static_cast<size_t>(calls.back().first)] =
            std::min(low[static_cast<size_t>(calls.back().first)], low[static_cast<size_t>(done)]);
      if (low[static_cast<size_t>(done)] == index[static_cast<size_t>(done)]) {
        std::vector<int> part;
        for (int w = -1; w != done;) {
          w = stack.back();
          stack.pop_back();
          onStack[static_cast<size_t>(w)] = 0;
          part.push_back(w);
        }
        std::sort(part.begin(), part.end());
        parts.push_back(std::move(part));
      }
    }
  }
  return parts;
}

// The tears of a recycle (a part of more than one model), chosen on its
// graph (ChooseTears): the fewest values torn as far as a greedy cover
// finds them.  A whole stream into a reactor cuts both loops of a
// recycle whose pressure comes back through a pump, but the pump's
// pressure and the recycle's stream into the mixer tear fewer values,
// and the mixer's fresh feed then reaches the reactor.  A reversible
// stream between two models (a column's vapour from one stage up to the
// next, whose reverse state the stage above gives back, and whose
// pressure the stage above gives the stage below through the orifice) is
// torn before any other: walked along it, the stage below would stand
// without its pressure, and the stage above's orifice would give the
// vapour's flow from a type's default pressure; torn, each stage reads
// the round's vapour from below, and the pressures follow from it top
// down.  Its reverse state counts as no torn value (it is not torn).
// Next, a link that is not all that flows into its model from others:
// torn, a model's only inlet from the loop leaves it nothing the walk
// gives but the tear's guess (a reboiler's draw from the sump, which cuts
// the reboiler's loop and a recycle of the bottoms at once, torn at the
// sump's guessed draw, boils it all away, and the rounds settle on a
// column whose vapour has died out), where the sump, its boil-up torn
// instead, still takes the liquid from above.  A user's tears come first.
// `local`: each model's place in its part.
std::vector<int> Tears(const Sheet& sheet, const std::vector<int>& inside, const std::vector<int>& local,
                       const std::vector<char>& userTorn, int models) {
  // Per model of the sheet, the links into it.
  std::vector<int> into(sheet.models.size(), 0);
  for (const Link& k : sheet.links) ++into[static_cast<size_t>(k.to)];
  std::vector<TearLink> graph;
  graph.reserve(inside.size());
  for (int l : inside) {
    const Link& a = sheet.links[static_cast<size_t>(l)];
    TearLink t;
    t.from = local[static_cast<size_t>(a.from)];
    t.to = local[static_cast<size_t>(a.to)];
    t.values = 0;
    for (int q : a.pairs) {
      const Pair& pr = sheet.pairs[static_cast<size_t>(q)];
      if (pr.signal || pr.down == nullptr || !PortReverse(*pr.down))
        ++t.values;
      else
        t.reversible = true;
    }
    t.whole = into[static_cast<size_t>(a.to)] == 1;
    t.user = userTorn[static_cast<size_t>(l)] != 0;
    graph.push_back(t);
  }
  std::vector<int> tears = ChooseTears(models, graph);
  for (int& t : tears) t = inside[static_cast<size_t>(t)];
  return tears;
}

// Model names as the flowsheet takes them: in any case.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Whether v is a port's flow (its member F).
bool PortFlow(const ZQ_REALVARIABLE& v) {
  return v.Name() == "F" && dynamic_cast<const ZQ_PortType*>(v.Owner()) != nullptr;
}
bool PortPressure(const ZQ_REALVARIABLE& v) {
  return v.Name() == "P" && dynamic_cast<const ZQ_PortType*>(v.Owner()) != nullptr;
}

// Whether every model of `part` and every sub-model of one evaluates
// finitely at the values it holds.
bool Evaluable(const Sheet& sheet, const std::vector<int>& part) {
  std::vector<ZQ_Container*> held;
  std::vector<double> residuals;
  for (int m : part) {
    held.assign(1, sheet.models[static_cast<size_t>(m)]);
    for (size_t k = 0; k < held.size(); ++k) SubContainers(*held[k], held);
    for (ZQ_Container* c : held) {
      auto* model = dynamic_cast<ZQ_ModelType*>(c);
      if (model == nullptr) continue;
      int equations = 0;
      for (const auto& e : model->EquationRecord().equations) equations = std::max(equations, e.index + 1);
      if (equations == 0) continue;
      residuals.assign(static_cast<size_t>(equations), 0.0);
      if (EvaluateResiduals(*model, equations, residuals.data()) < 0) return false;
    }
  }
  return true;
}

// The largest stream that enters a recycle as it stands before its
// rounds: an input port of one of its models (a sub-model's, a
// multiport's connection) whose flow is known above 0 and whose
// composition and enthalpy are known, a fresh feed the user gives or one
// the walk carried from upstream.  A port joined to a model of the loop
// (`inside`, its links) is the loop's own stream, not what enters it: on
// a trial round a column's top vapour, at the state its top stage took
// from its types' defaults, can be larger than the column's feed.  Null
// where none enters.
ZQ_PortType* RecycleFeed(const Sheet& sheet, const std::vector<int>& part, const std::vector<int>& inside) {
  std::vector<const ZQ_PortType*> own;
  for (int l : inside)
    for (const auto& ends : sheet.links[static_cast<size_t>(l)].ports) own.push_back(ends.second);
  std::sort(own.begin(), own.end());
  auto known = [](const ZQ_VarParam& v) {
    const auto* real = dynamic_cast<const ZQ_REALVARIABLE*>(&v);
    return real != nullptr && (StartKnown(v) || real->Spec() != ZQ_Free) && std::isfinite(real->Value());
  };
  ZQ_PortType* best = nullptr;
  double largest = 0.0;
  std::vector<ZQ_Container*> held;
  for (int m : part) {
    held.assign(1, sheet.models[static_cast<size_t>(m)]);
    for (size_t k = 0; k < held.size(); ++k) SubContainers(*held[k], held);
    for (ZQ_Container* c : held) {
      auto* port = dynamic_cast<ZQ_PortType*>(c);
      if (port == nullptr) continue;
      ZQ_Direction d = ZQ_DirNone;
      for (const ZQ_Containable* x = port; x != nullptr && d == ZQ_DirNone; x = x->Owner()) d = x->Direction();
      if (d != ZQ_DirInput || std::binary_search(own.begin(), own.end(), port)) continue;
      double flow = NAN;
      bool all = true;
      for (ZQ_REALVARIABLE* v : RealVariables(*port)) {
        if (v->Name() == "F") flow = known(*v) ? v->Value() : NAN;
        else if (v->Name() == "H" || v->Name() == "Z") all = all && known(*v);
      }
      if (all && flow > largest) best = port, largest = flow;
    }
  }
  return best;
}

// The members of a torn stream that start as the recycle's feed where the
// loop gives them no value: its flow, composition, enthalpy and
// temperature (its pressure and the rest stay the stream's own).  A
// composition's elements are named Z("N-HEXANE") and so on, so they are
// matched by the prefix "Z(", or the fractions would keep their type's
// default while the flow and enthalpy start as the feed's.
bool StartsAsTheFeed(const ZQ_VarParam& v) {
  const std::string& n = v.Name();
  return n == "F" || n == "H" || n == "T" || n.rfind("Z(", 0) == 0;
}

// A loop walked once without rounds: each model once the models of the
// loop that feed it have walked, else the first (in the order added) that
// one walked feeds, else the first left; every pair carried after each.
void WalkOnce(Walker& walker, const std::vector<int>& part, const std::vector<int>& inside) {
  const Sheet& sheet = walker.sheet;
  std::vector<char> done(sheet.models.size(), 0);
  for (size_t left = part.size(); left > 0; --left) {
    auto feeds = [&](int m, bool all) {
      bool any = false, every = true;
      for (int l : inside) {
        const Link& k = sheet.links[static_cast<size_t>(l)];
        if (k.to != m) continue;
        if (done[static_cast<size_t>(k.from)])
          any = true;
        else
          every = false;
      }
      return all ? every : any;
    };
    int next = -1;
    for (int m : part)
      if (next < 0 && !done[static_cast<size_t>(m)] && feeds(m, true)) next = m;
    for (int m : part)
      if (next < 0 && !done[static_cast<size_t>(m)] && feeds(m, false)) next = m;
    for (int m : part)
      if (next < 0 && !done[static_cast<size_t>(m)]) next = m;
    done[static_cast<size_t>(next)] = 1;
    walker.walk({next}, nullptr);
  }
}

std::string LinkName(const Sheet& sheet, const Link& l) {
  return sheet.models[static_cast<size_t>(l.from)]->Name() + " -> " + sheet.models[static_cast<size_t>(l.to)]->Name();
}
}  // namespace

// One variable of a tear: the downstream end the rounds set, the upstream
// end the round gives, and the values.
struct TearValue {
  ZQ_REALVARIABLE* down;
  ZQ_VarParam* up;
  double x = 0.0;  // the value the round starts from
  double first = 0.0;  // the first guess
  bool upKnown = false;  // the upstream end was known before the rounds
  bool asTheFeed = false;  // guessed as the recycle's feed
};

// Each model's part (strongly connected, in the order added) and its
// place in it.
struct Parts {
  std::vector<std::vector<int>> parts;
  std::vector<int> partOf, local;
  explicit Parts(const Sheet& sheet)
      : parts(StrongParts(sheet)), partOf(sheet.models.size(), -1), local(sheet.models.size(), -1) {
    for (size_t p = 0; p < parts.size(); ++p)
      for (size_t k = 0; k < parts[p].size(); ++k) {
        partOf[static_cast<size_t>(parts[p][k])] = static_cast<int>(p);
        local[static_cast<size_t>(parts[p][k])] = static_cast<int>(k);
      }
  }
};

// A recycle torn: its part (its models, sorted, and their part's index),
// its links inside, its tears, the order its models walk in with the
// tears open, and the pairs a round carries (those of its models, but the
// torn values').
struct Recycle {
  const std::vector<int>* part;
  const std::vector<int>* partOf;
  int p;
  std::vector<int> inside, tears, order, carried;
};

std::vector<int> PartOrder(const std::vector<std::vector<int>>& parts, const std::vector<Edge>& links) {
  size_t models = 0;
  for (const std::vector<int>& part : parts)
    for (int m : part) models = std::max(models, static_cast<size_t>(m) + 1);
  std::vector<int> partOf(models, -1);
  std::vector<std::vector<int>> out(models);
  for (size_t p = 0; p < parts.size(); ++p)
    for (int m : parts[p]) partOf[static_cast<size_t>(m)] = static_cast<int>(p);
  std::vector<int> feeds(parts.size(), 0);
  for (const Edge& l : links) {
    out[static_cast<size_t>(l.from)].push_back(l.to);
    if (partOf[static_cast<size_t>(l.from)] != partOf[static_cast<size_t>(l.to)])
      ++feeds[static_cast<size_t>(partOf[static_cast<size_t>(l.to)])];
  }
  auto first = [&](int a, int b) { return parts[static_cast<size_t>(a)][0] > parts[static_cast<size_t>(b)][0]; };
  std::priority_queue<int, std::vector<int>, decltype(first)> ready(first);
  for (size_t p = 0; p < parts.size(); ++p)
    if (feeds[p] == 0) ready.push(static_cast<int>(p));
  std::vector<int> order;
  while (!ready.empty()) {
    const int p = ready.top();
    ready.pop();
    order.push_back(p);
    for (int m : parts[static_cast<size_t>(p)])
      for (int to : out[static_cast<size_t>(m)]) {
        const int q = partOf[static_cast<size_t>(to)];
        if (q != p && --feeds[static_cast<size_t>(q)] == 0) ready.push(q);
      }
  }
  return order;
}

std::vector<int> LoopOrder(const std::vector<int>& part, const std::vector<Edge>& open) {
  auto local = [&](int m) {
    return static_cast<size_t>(std::lower_bound(part.begin(), part.end(), m) - part.begin());
  };
  std::vector<int> feeds(part.size(), 0);
  std::vector<std::vector<size_t>> out(part.size());
  for (const Edge& l : open) {
    ++feeds[local(l.to)];
    out[local(l.from)].push_back(local(l.to));
  }
  std::priority_queue<size_t, std::vector<size_t>, std::greater<size_t>> ready;
  for (size_t k = 0; k < part.size(); ++k)
    if (feeds[k] == 0) ready.push(k);
  std::vector<int> order;
  while (!ready.empty()) {
    const size_t k = ready.top();
    ready.pop();
    order.push_back(part[k]);
    for (size_t to : out[k])
      if (--feeds[to] == 0) ready.push(to);
  }
  // A loop the tears left uncut: its models last.
  for (int m : part)
    if (std::find(order.begin(), order.end(), m) == order.end()) order.push_back(m);
  return order;
}

double WegsteinFactor(const TornValue& v, double g) {
  if (std::isnan(v.previousX) || v.x == v.previousX) return 0.0;
  const double slope = (g - v.previousG) / (v.x - v.previousX);
  if (!std::isfinite(slope) || slope == 1.0) return 0.0;
  return std::clamp(slope / (slope - 1.0), kWegsteinLowest, kWegsteinHighest);
}

double WegsteinNext(const TornValue& v, double g, double q) {
  // A step without a value is the round's own.
  const double x = q * v.x + (1.0 - q) * g;
  return std::isfinite(x) ? std::clamp(x, v.lower, v.upper) : g;
}

bool GrowsSteadily(const std::vector<double>& came, double& perRound) {
  const size_t n = came.size();
  if (n < static_cast<size_t>(kGrowthRounds) + 1) return false;
  double least = INFINITY, most = 0.0;
  for (size_t k = n - static_cast<size_t>(kGrowthRounds); k < n; ++k) {
    const double rise = came[k] - came[k - 1];
    if (!(rise > 0.0)) return false;
    least = std::min(least, rise);
    most = std::max(most, rise);
  }
  perRound = (came[n - 1] - came[n - 1 - static_cast<size_t>(kGrowthRounds)]) / kGrowthRounds;
  return least >= kGrowthSteadiness * most;
}

void GoRound(std::vector<TornValue>& values, const TearRound& round, TearReport& report, double tolerance,
             int maxRounds) {
  double previousChange = INFINITY;
  bool accelerated = false, substituting = false;
  std::vector<double> came(values.size()), next(values.size());
  for (report.rounds = 1;; ++report.rounds) {
    const bool gave = round(report.rounds, values, came);
    double change = 0.0;
    for (size_t k = 0; k < values.size(); ++k) {
      const double x = values[k].x;
      change = std::max(change, std::fabs(came[k] - x) / std::max({1.0, std::fabs(x), std::fabs(came[k])}));
    }
    // Wegstein's step made it worse: back to what the round before the
    // step gave, and direct substitution from there on.
    if (accelerated && change > previousChange && report.rounds < maxRounds) {
      for (TornValue& v : values) {
        v.x = v.previousG;
        v.previousX = v.previousG = NAN;
      }
      substituting = true;
      accelerated = false;
      report.change = change;
      continue;
    }
    previousChange = change;
    accelerated = false;
    for (size_t k = 0; k < values.size(); ++k) {
      TornValue& v = values[k];
      const double q = substituting ? 0.0 : WegsteinFactor(v, came[k]);
      accelerated = accelerated || q != 0.0;
      next[k] = WegsteinNext(v, came[k], q);
      v.previousX = v.x;
      v.previousG = came[k];
    }
    report.change = change;
    // Nothing come round leaves every value as it was: a change of 0 that
    // says nothing of the loop.
    report.outcome = !gave                ? TearOutcome::NothingCameRound
                     : change <= tolerance ? TearOutcome::Settled
                                           : TearOutcome::NotSettled;
    // Settled (or nothing came round, or no more rounds): at the round's
    // own values, not a step beyond them.
    if (report.outcome != TearOutcome::NotSettled || report.rounds >= maxRounds) {
      for (TornValue& v : values) v.x = v.previousG;
      break;
    }
    for (size_t k = 0; k < values.size(); ++k) values[k].x = next[k];
  }
}

std::vector<char> UserTears(const Flowsheet& flowsheet, const Sheet& sheet) {
  std::vector<char> torn(sheet.links.size(), 0);
  for (const auto& [from, to] : flowsheet.Tears())
    for (size_t l = 0; l < sheet.links.size(); ++l) {
      const Link& k = sheet.links[l];
      if (SameName(sheet.models[static_cast<size_t>(k.from)]->Name(), from) &&
          SameName(sheet.models[static_cast<size_t>(k.to)]->Name(), to))
        torn[l] = 1;
    }
  return torn;
}

Recycle TornLoop(const Sheet& sheet, const Parts& parts, int p, const std::vector<char>& userTorn,
                 std::vector<char>& open) {
  Recycle loop{&parts.parts[static_cast<size_t>(p)], &parts.partOf, p, {}, {}, {}, {}};
  const std::vector<int>& part = *loop.part;
  for (int m : part)
    for (int l : sheet.out[static_cast<size_t>(m)])
      if (parts.partOf[static_cast<size_t>(sheet.links[static_cast<size_t>(l)].to)] == p) loop.inside.push_back(l);
  std::sort(loop.inside.begin(), loop.inside.end());
  loop.tears = Tears(sheet, loop.inside, parts.local, userTorn, static_cast<int>(part.size()));
  for (int l : loop.tears) open[static_cast<size_t>(l)] = 0;
  std::vector<Edge> carriedLinks;
  for (int l : loop.inside)
    if (open[static_cast<size_t>(l)])
      carriedLinks.push_back({sheet.links[static_cast<size_t>(l)].from, sheet.links[static_cast<size_t>(l)].to});
  loop.order = LoopOrder(part, carriedLinks);
  for (int m : part)
    for (int k : sheet.touching[static_cast<size_t>(m)]) {
      const Pair& q = sheet.pairs[static_cast<size_t>(k)];
      if (q.link < 0 || open[static_cast<size_t>(q.link)]) loop.carried.push_back(k);
    }
  std::sort(loop.carried.begin(), loop.carried.end());
  loop.carried.erase(std::unique(loop.carried.begin(), loop.carried.end()), loop.carried.end());
  return loop;
}

namespace {
// The tears' variables the walk is to start: the downstream ends not
// known, from the upstream end's value where that is known (the user's, a
// given one), else from their own (the user's start or the type's
// default).  A torn link's pairs whose value is not torn (a pressure left
// to the walk) carry as the loop's others do.
std::vector<TearValue> TornVariables(const Sheet& sheet, Recycle& loop, TearReport& report) {
  std::vector<TearValue> values;
  std::unordered_set<const ZQ_REALVARIABLE*> torn;
  for (int l : loop.tears) {
    const Link& k = sheet.links[static_cast<size_t>(l)];
    report.streams.push_back(LinkName(sheet, k));
    for (int q : k.pairs) {
      const Pair& pr = sheet.pairs[static_cast<size_t>(q)];
      ZQ_REALVARIABLE* down = pr.down != nullptr ? AsRealVariable(*pr.down) : nullptr;
      if (down == nullptr || pr.up == nullptr || StartKnown(*down) || torn.count(down) != 0) continue;
      // A stream's pressure nothing upstream gives is left to the walk: a
      // column's vapour from below has its pressure from the stage above,
      // on the profile, not its type's default.
      if (!pr.signal && !StartKnown(*pr.up) && PortPressure(*down)) continue;
      // A reversible port's reverse state flows against the stream: the
      // downstream model gives it (a stage's vapour inlet carries the
      // stage's own T and H back), where a tear would hold it at its
      // type's default.
      if (!pr.signal && PortReverse(*down)) continue;
      TearValue t{down, pr.up};
      t.upKnown = StartKnown(*pr.up);
      t.x = t.first = t.upKnown ? pr.up->Value() : down->Value();
      values.push_back(t);
      torn.insert(down);
    }
  }
  for (int l : loop.tears)
    for (int q : sheet.links[static_cast<size_t>(l)].pairs) {
      const Pair& pr = sheet.pairs[static_cast<size_t>(q)];
      const ZQ_REALVARIABLE* down = pr.down != nullptr ? AsRealVariable(*pr.down) : nullptr;
      if (down != nullptr && torn.count(down) == 0) loop.carried.push_back(q);
    }
  std::sort(loop.carried.begin(), loop.carried.end());
  loop.carried.erase(std::unique(loop.carried.begin(), loop.carried.end()), loop.carried.end());
  return values;
}

// A torn member's own port, by the owners of the member (a composition's
// element sits in its array); none for a model's own member.
const ZQ_PortType* PortOf(const ZQ_REALVARIABLE& v) {
  for (const ZQ_Containable* x = v.Owner(); x != nullptr; x = x->Owner())
    if (const auto* port = dynamic_cast<const ZQ_PortType*>(x)) return port;
  return nullptr;
}

// Each torn member of a port not yet guessed takes the feed's member of
// its name; whether any did.
bool GuessByName(ZQ_PortType& feed, std::vector<TearValue>& values) {
  const std::vector<ZQ_REALVARIABLE*> given = RealVariables(feed);
  bool guessed = false;
  for (TearValue& t : values) {
    if (t.upKnown || t.asTheFeed || !StartsAsTheFeed(*t.down) || PortOf(*t.down) == nullptr) continue;
    for (const ZQ_REALVARIABLE* f : given)
      if (f->Name() == t.down->Name() && std::isfinite(f->Value())) {
        t.x = t.first = f->Value();
        t.asTheFeed = guessed = true;
      }
  }
  return guessed;
}

// A torn stream the loop gives nothing for starts as the recycle's feed
// (StartsAsTheFeed), not at its type's defaults: a column torn at its
// liquids, each tray's liquid at a type's flow with an enthalpy of 0,
// would have mixes without a temperature and no stage would start; from
// the feed, the rounds go towards the column's own state.  A stream
// carried into a port by signals (a machine's curves between a splitter's
// leg and a mixer) is torn member by member: each takes the feed's
// member of its name.  At its type's defaults a recycled liquid's
// enthalpy of 0 is a stream far hotter than any in the loop: a column's
// first round from it boils off its feed tray, and its reboiler, at its
// duty, then boils its sump dry and the recycle dies out.
void GuessAsTheFeed(const Sheet& sheet, const Recycle& loop, ZQ_PortType& feed, std::vector<TearValue>& values) {
  std::unordered_map<const ZQ_VarParam*, TearValue*> byDown;
  for (TearValue& t : values) byDown.emplace(t.down, &t);
  for (int l : loop.tears)
    for (const auto& ends : sheet.links[static_cast<size_t>(l)].ports) {
      const ZQ_Connection like(feed, *ends.second);
      for (const auto& [f, d] : like.Pairs()) {
        if (!StartsAsTheFeed(*d)) continue;
        const auto torn = byDown.find(d);
        if (torn == byDown.end()) continue;
        TearValue& t = *torn->second;
        if (!t.upKnown && std::isfinite(f->Value())) {
          t.x = t.first = f->Value();
          t.asTheFeed = true;
        }
      }
    }
  GuessByName(feed, values);
}

// A walk of the loop's models in order from the tears' values, each
// model's walked mark cleared first; `torn`: the starts the tears get are
// recorded as a tear's.
void Round(Walker& walker, const Recycle& loop, const std::vector<TearValue>& values, bool torn) {
  StartSource source;
  source.how = StartHow::Tear;
  std::optional<StartSourceScope> scope;
  if (torn) scope.emplace(source);
  for (const TearValue& t : values) SetStart(*t.down, t.x);
  scope.reset();
  for (int m : *loop.part) walker.walked[static_cast<size_t>(m)] = 0;
  walker.walk(loop.order, &loop.carried, loop.partOf, loop.p);
}

// The feed is a flow and a composition the loop carries, not the state of
// each of its streams: a column's vapour streams guessed as its liquid
// feed would leave every tray all liquid, and the reflux would die out
// with the vapour.  A round on trial from the feed's guesses tells which:
// a torn stream whose flow dies out in it starts, at the feed's flow, in
// the state that comes round to it (a vapour at the state of the stage
// below).  One whose flow comes round keeps the feed's guesses: a
// recycle's liquid at the trial round's state could cool the reactor it
// feeds below its boiling point.  A trial tells only of the streams whose
// upstream model it started: where the top tray's vapour dies, the
// condenser, the reflux and all that the distillate's recycle feeds start
// nothing, down to the column's feed and the trays below it, and their
// torn vapours keep the liquid feed's state.  So the trials go on, each
// from the states the ones before found, while one finds a stream that
// died and had none yet; each stream takes its state once, so they end.
// Takes the trials back.
void StateWhereFlowDied(Walker& walker, const Recycle& loop, std::vector<TearValue>& values) {
  std::vector<char> stated(values.size(), 0);
  for (bool more = true; more;) {
    more = false;
    BeginStartTrial();
    Round(walker, loop, values, false);
    std::unordered_set<const ZQ_Containable*> died;
    for (const TearValue& t : values)
      if (t.asTheFeed && PortFlow(*t.down) && t.first > 0.0 && StartKnown(*t.up) && !(t.up->Value() > 0.0))
        died.insert(t.down->Owner());
    for (size_t k = 0; k < values.size(); ++k) {
      TearValue& t = values[k];
      if (stated[k] || t.upKnown || PortFlow(*t.down) || !StartKnown(*t.up) || !std::isfinite(t.up->Value())) continue;
      if (died.count(t.down->Owner()) == 0) continue;
      t.x = t.first = t.up->Value();
      stated[k] = 1;
      more = true;
    }
    EndStartTrial();
  }
}
}  // namespace

std::vector<TearValue> FirstTearValues(Walker& walker, Recycle& loop, TearReport& report) {
  const Sheet& sheet = walker.sheet;
  std::vector<TearValue> values = TornVariables(sheet, loop, report);
  if (ZQ_PortType* feed = RecycleFeed(sheet, *loop.part, loop.inside)) {
    GuessAsTheFeed(sheet, loop, *feed, values);
  } else if (!values.empty()) {
    // A feed whose enthalpy its model gives (a stage's feed given by its
    // flash temperature) is known only once that model has walked: a
    // round on trial walks it, and the feed it finds there is the
    // recycle's.
    BeginStartTrial();
    Round(walker, loop, values, false);
    if (ZQ_PortType* walkedFeed = RecycleFeed(sheet, *loop.part, loop.inside))
      GuessAsTheFeed(sheet, loop, *walkedFeed, values);
    EndStartTrial();
  }
  if (std::any_of(values.begin(), values.end(), [](const TearValue& t) { return t.asTheFeed; }))
    StateWhereFlowDied(walker, loop, values);
  return values;
}

void TearRounds(Walker& walker, const Recycle& loop, std::vector<TearValue>& values, TearReport& report) {
  if (values.empty()) return;
  BeginStartTrial();
  std::vector<TornValue> torn(values.size());
  for (size_t k = 0; k < values.size(); ++k) {
    torn[k].x = values[k].x;
    torn[k].lower = values[k].down->Floor();
    torn[k].upper = values[k].down->m_upper;
  }
  // Each round from the tears' values; what came round is the upstream
  // ends' values, where the round gave them.  The torn flows' values as
  // they came round, round by round, tell a loop that grows.
  std::vector<std::vector<double>> flows(values.size());
  GoRound(
      torn,
      [&](int round, const std::vector<TornValue>& at, std::vector<double>& came) {
        if (round > 1) NextStartTrial();
        for (size_t k = 0; k < values.size(); ++k) values[k].x = at[k].x;
        Round(walker, loop, values, true);
        bool gave = false;
        for (size_t k = 0; k < values.size(); ++k) {
          const TearValue& t = values[k];
          const bool given = StartKnown(*t.up) && std::isfinite(t.up->Value());
          came[k] = given ? t.up->Value() : t.x;
          gave = gave || given;
          if (PortFlow(*t.down)) flows[k].push_back(came[k]);
        }
        return gave;
      },
      report);
  for (size_t k = 0; k < values.size(); ++k) values[k].x = torn[k].x;
  // The flow that grew the most per round, where one grew steadily.
  if (report.outcome == TearOutcome::NotSettled)
    for (size_t k = 0; k < values.size(); ++k) {
      double rise = 0.0;
      if (!GrowsSteadily(flows[k], rise) || rise <= report.growth) continue;
      report.grows = QuantityName(values[k].down);
      report.growth = rise;
      report.grewFrom = flows[k].front();
      report.grewTo = flows[k].back();
    }
  // The rounds are no start where a model of the loop has no residuals at
  // their values, or where a torn stream's flow, guessed positive, died
  // out in them: a small column torn at its vapour streams can go round to
  // no vapour at all, the loop's empty state, from which nothing boils.
  // The loop then walks once, as without rounds, from the tears' own
  // values.
  report.takenBack = !Evaluable(walker.sheet, *loop.part);
  for (const TearValue& t : values)
    if (PortFlow(*t.down) && t.first > 0.0 && t.x <= 0.0) report.takenBack = true;
  EndStartTrial();
}

void RoundsFromTheFeed(Walker& walker, Recycle& loop, std::vector<TearValue>& values, TearReport& report) {
  if (report.outcome != TearOutcome::NothingCameRound) return;
  ZQ_PortType* feed = RecycleFeed(walker.sheet, *loop.part, loop.inside);
  if (feed == nullptr) return;
  std::vector<TearValue> tried = values;
  if (!GuessByName(*feed, tried)) return;
  StateWhereFlowDied(walker, loop, tried);
  TearReport again;
  again.streams = report.streams;
  TearRounds(walker, loop, tried, again);
  if (again.outcome == TearOutcome::NothingCameRound) return;
  values = std::move(tried);
  report = std::move(again);
}

void FinalWalk(Walker& walker, const Recycle& loop, const std::vector<TearValue>& values,
               const TearReport& report) {
  if (report.takenBack)
    WalkOnce(walker, *loop.part, loop.inside);
  else
    Round(walker, loop, values, true);
}

}  // namespace start_walk

std::vector<TearReport> RunStartWalk(Flowsheet& flowsheet, bool initialGiven) {
  using namespace start_walk;
  std::vector<TearReport> reports;
  ClearNoAnswerNotes();
  if (!UsingModelStarts()) return reports;
  BeginStartWalk(initialGiven);
  BeginStartRecord();
  Sheet sheet(flowsheet);
  Walker walker(sheet);
  const Parts parts(sheet);
  std::vector<Edge> links;
  for (const Link& l : sheet.links) links.push_back({l.from, l.to});
  const std::vector<char> userTorn = UserTears(flowsheet, sheet);
  // Per link, whether a round carries it (its loop's tears do not).
  std::vector<char> open(sheet.links.size(), 1);
  for (int p : PartOrder(parts.parts, links)) {
    const std::vector<int>& part = parts.parts[static_cast<size_t>(p)];
    if (part.size() == 1) {
      walker.walk(part, nullptr);
      continue;
    }
    Recycle loop = TornLoop(sheet, parts, p, userTorn, open);
    // What enters the recycle from upstream, as before any model's walk.
    walker.carry(nullptr);
    TearReport report;
    std::vector<TearValue> values = FirstTearValues(walker, loop, report);
    TearRounds(walker, loop, values, report);
    RoundsFromTheFeed(walker, loop, values, report);
    FinalWalk(walker, loop, values, report);
    reports.push_back(std::move(report));
  }
  return reports;
}

bool WalkAfterStep(Flowsheet& flowsheet, const Assembly& system, const std::vector<ZQ_VarParam*>& stepped,
                   bool statesHeld) {
  using namespace start_walk;
  if (!UsingModelStarts() || stepped.empty()) return false;
  Sheet sheet(flowsheet);
  const size_t n = sheet.models.size();
  ZQ_Direction d;
  std::vector<char> holds(n, 0), chosen(n, 0);
  for (const Assembly::State& st : system.States())
    if (const int m = TopModelOf(*st.variable, sheet.places, d); m >= 0) holds[static_cast<size_t>(m)] = 1;
  // The models that read a stepped value, then those their links reach,
  // none that holds a state: a state holds its model's values to their
  // balances, which the restart's own start follows.  With the states
  // held, those that hold states walk too, each state known at its value.
  std::vector<int> reached;
  auto choose = [&](int m) {
    if (m < 0 || (holds[static_cast<size_t>(m)] && !statesHeld) || chosen[static_cast<size_t>(m)]) return;
    chosen[static_cast<size_t>(m)] = 1;
    reached.push_back(m);
  };
  for (const ZQ_VarParam* v : stepped) choose(TopModelOf(*v, sheet.places, d));
  for (size_t q = 0; q < reached.size(); ++q)
    for (int l : sheet.out[static_cast<size_t>(reached[q])]) choose(sheet.links[static_cast<size_t>(l)].to);
  if (reached.empty()) return false;
  const auto holding = [&](int m) { return holds[static_cast<size_t>(m)] != 0; };
  if (statesHeld && std::none_of(reached.begin(), reached.end(), holding)) return false;
  const Parts parts(sheet);
  std::vector<Edge> links;
  for (const Link& l : sheet.links) links.push_back({l.from, l.to});
  std::vector<int> order;
  for (int p : PartOrder(parts.parts, links))
    for (int m : parts.parts[static_cast<size_t>(p)])
      if (chosen[static_cast<size_t>(m)]) order.push_back(m);
  // Their unknowns are not known for the walk: what a solve gave them, or
  // the user's start, is the point before the step.  The marks come back
  // after it (the restart solves them again).  A state held is known, as
  // a solve gave it.
  struct Marks {
    ZQ_REALVARIABLE* v;
    bool solved, user;
  };
  std::vector<char> state;
  if (statesHeld) {
    state.assign(system.Unknowns().size(), 0);
    for (const Assembly::State& st : system.States())
      if (st.valueColumn >= 0) state[static_cast<size_t>(st.valueColumn)] = 1;
  }
  std::vector<Marks> aside;
  for (size_t j = 0; j < system.Unknowns().size(); ++j) {
    ZQ_VarParam* v = system.Unknowns()[j];
    ZQ_REALVARIABLE* real = AsRealVariable(*v);
    const int m = real != nullptr ? TopModelOf(*v, sheet.places, d) : -1;
    if (m < 0 || !chosen[static_cast<size_t>(m)]) continue;
    const bool held = !state.empty() && state[j];
    aside.push_back({real, real->m_solved, real->m_valueMark.user});
    real->m_solved = held;
    real->m_valueMark.user = false;
  }
  BeginStartWalk();
  Walker walker(sheet);
  walker.walk(order, nullptr);
  for (const Marks& k : aside) {
    k.v->m_solved = k.solved;
    k.v->m_valueMark.user = k.user;
  }
  return true;
}

std::string TearText(const TearReport& report) {
  std::string torn;
  for (const std::string& s : report.streams) torn += (torn.empty() ? "" : ", ") + s;
  std::string text = "the recycle torn at " + torn;
  auto rounds = [&] {
    char change[32];
    std::snprintf(change, sizeof change, "%.3g", report.change);
    return std::to_string(report.rounds) + (report.rounds == 1 ? " round" : " rounds") + " (change " + change + ")";
  };
  switch (report.outcome) {
    case TearOutcome::Known:
      text += " had its tears' values known: no rounds";
      break;
    case TearOutcome::Settled:
      text += " settled in " + rounds();
      break;
    case TearOutcome::NotSettled:
      text += " did not settle in " + rounds();
      if (!report.grows.empty()) {
        char grew[160];
        std::snprintf(grew, sizeof grew, ": %.4g to %.4g over the rounds, %.3g more each round", report.grewFrom,
                      report.grewTo, report.growth);
        text += "; the flow " + report.grows + " grew steadily" + grew +
                ": more enters the loop than leaves it at the state the rounds reach, as where a recycle has no "
                "purge or a condenser cannot condense what rises to it, and a loop that grows without end has no "
                "steady state";
      }
      break;
    case TearOutcome::NothingCameRound:
      text += " had nothing come round it (no model of the loop gave a value at its tears' upstream ends), its tears "
              "kept their first values";
      break;
  }
  if (report.takenBack) text += "; its rounds were taken back, the loop walked once from its tears' own values";
  return text;
}

std::string UnsettledTears(const std::vector<TearReport>& reports) {
  std::string text;
  for (const TearReport& r : reports)
    if (r.outcome == TearOutcome::NotSettled || r.outcome == TearOutcome::NothingCameRound)
      text += (text.empty() ? "" : "; ") + TearText(r);
  return text;
}

}  // namespace zek
