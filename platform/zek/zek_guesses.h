// A user's start that is only a guess (UserStartOnly), set aside for a
// model's start: while a GuessesAside lives, the walk does not count the
// variables added to it known, so its steps (a shot's trials, the walk's
// own order) give each as they give an unknown, setting out from the
// guess's value.  At its end the user's marks come back: what the walk
// gave stays known as its start, what it did not is the user's start
// again.  For a model whose start finds a state the user's guess of one
// of its parts would contradict (a layer's level guessed below an
// overflow the given draws fix).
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

}  // namespace zek
