// A user's start that is only a guess (UserStartOnly), set aside for a
// model's start: while a GuessesAside lives, the walk does not count the
// variables added to it known, so its steps (a shot's trials, the walk's
// own order) give each as they give an unknown, setting out from the
// guess's value.  At its end the user's marks come back: what the walk
// gave stays known as its start, what it did not is the user's start
// again.  For a model whose start finds a state the user's guess of one
// of its parts would contradict (a layer's level guessed below an
// overflow the given draws fix).  A solve's values are set aside the same
// way (SolvesAside, below).
#pragma once
#include <vector>

class ZQ_VarParam;
class ZQ_REALVARIABLE;

namespace zek {

class GuessesAside {
 public:
  GuessesAside() = default;
  GuessesAside(const GuessesAside&) = delete;
  GuessesAside& operator=(const GuessesAside&) = delete;
  ~GuessesAside();
  // v set aside where its start is only the user's guess; whether it was.
  bool add(ZQ_VarParam& v);
  bool any() const { return !m_aside.empty(); }

 private:
  std::vector<ZQ_REALVARIABLE*> m_aside;
};

// The same of a solve's values: an unknown (free, or initial in a steady
// solve) that an earlier solve gave and this walk has not started, set
// aside for a model's start where the model finds the answer it holds to
// be of a state other than the one given now (its duty or its
// temperature given anew since).  While a SolvesAside lives the walk
// counts none of them known, and the model's start takes the way it takes
// from its defaults; at its end the marks come back, and what the walk
// did not give is the solve's value again.
class SolvesAside {
 public:
  SolvesAside() = default;
  SolvesAside(const SolvesAside&) = delete;
  SolvesAside& operator=(const SolvesAside&) = delete;
  ~SolvesAside();
  // v set aside where a solve gave its value as above; whether it did.
  bool add(ZQ_VarParam& v);
  bool any() const { return !m_aside.empty(); }

 private:
  struct Marks {
    ZQ_REALVARIABLE* real;
    bool user;
  };
  std::vector<Marks> m_aside;
};

}  // namespace zek
