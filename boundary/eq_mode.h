// The four equation operations as modes of one walker.
//
// A class writes its equations once, in a member template
//
//   template <class M> void equationsBody(M& m);
//
// and the frame walks that body in three modes: set-up (groups, counts,
// non-zeros), pattern (names, trees, pattern) and record (the equations
// with their operands found, boundary/program.h), from which the residuals
// and the Jacobian are evaluated.  The mode is the walk's value, not its
// type: each body is compiled once, and each statement takes its mode's
// branch (the walks run at set-up, never in an evaluation).  This header holds the modes' state,
// which the frame needs; the statements and the expression operators live
// in boundary/dsl.h, included only by the files that define a class's
// equations.
#pragma once
#include <string>

#include "platform/zek/zek.h"

class ZQ_COMPONENTLISTNAME;

namespace vandor::eq {

class KeptSets;
class Program;
struct Statement;

enum class Kind { SetUp, Pattern, Record };

class Walk {
 public:
  Walk(Kind kind, ZQ_ModelType& model, ZQ_ModelExtensions* ext, int firstGroup)
      : kind(kind), model(model), ext(ext), firstGroup(firstGroup) {}

  // --- statements (boundary/dsl.h) ---
  template <class Body>
  void block(int k, Body&& body);
  template <class E>
  void eq(int number, const E& expr);
  template <class E>
  void eq(const char* name, const E& expr);
  template <class C, class Then, class Else>
  void cond(int number, const C& condition, Then&& then, Else&& otherwise);
  template <class C, class Then, class Else>
  void cond(const char* name, const C& condition, Then&& then, Else&& otherwise);
  template <class P, class Bind>
  void call(const char* name, int eqnId, int flag, int procMode, ZQ_COMPONENTLISTNAME* list,
            Bind&& bind);
  template <class P, class Bind>
  void call(int number, int eqnId, int flag, int procMode, ZQ_COMPONENTLISTNAME* list,
            Bind&& bind);
  void connect(const char* name, ZQ_Container& connection, ZQ_Container& first,
               ZQ_Container& second);
  // Stops an evaluation with the text `message()` gives while `expr` is
  // zero (a divisor the equations cannot do without).
  template <class E, class Message>
  void stopIfZero(const E& expr, Message&& message);
  // A state the solve may pass through on its way but that is no answer
  // (a velocity past the sound speed, vapour leaving a stage its liquid
  // fills): where `condition` holds once the host's solve has converged,
  // the host refuses the answer with the text `message()` gives, each "{}"
  // in it the value of the next of `shown`.  What to give instead goes
  // last, after InsteadAtAnswer (boundary/program.h): it is said where the solve converged to
  // the state refused, and left out where a failed solve's last iterate
  // is in it, a state no answer is known to be near.  No evaluation
  // reads it.
  template <class C, class Message, class... Shown>
  void refuseAnswer(const C& condition, Message&& message, const Shown&... shown);
  // Given values no answer can meet together (a level above its vessel's
  // top, a pressure drop past the inlet's pressure): where every variable
  // `condition` reads is given to a solve and `condition` holds at their
  // values, the host refuses them before any Newton step, with the text
  // `message()` gives, filled as refuseAnswer's.  Where a value it reads
  // is one the solve finds, it says nothing (a refuseAnswer may weigh the
  // answer).  Under a run-time conditional it is weighed only where the
  // conditional's values are given too.  No evaluation reads it.
  template <class C, class Message, class... Shown>
  void refuseGiven(const C& condition, Message&& message, const Shown&... shown);

  // Stops the walk with a failure; the frame reports and returns it.
  void fail(int code, const std::string& message);
  bool stopped() const { return status < 0; }

  // --- state ---
  // A conditional's name: its own text, or "ZQ_If<number>" when it has none
  // (formed only where the name is sent or reported).
  struct ConditionName {
    int number;
    const char* text;
    std::string str() const { return text ? std::string(text) : "ZQ_If" + std::to_string(number); }
  };

  const Kind kind;
  ZQ_ModelType& model;
  ZQ_ModelExtensions* ext;
  int firstGroup;
  int group = 0;           // group of the block being walked
  int status = 0;          // negative: failed
  std::string message;     // why it failed

  // set-up and pattern: the running equation count
  int count = 0;
  // pattern
  int** rows = nullptr;
  int** cols = nullptr;
  int depth = 0;
  // record: where the equations go
  Program* program = nullptr;
  // The sets the class's set-up formed (boundary/kept_sets.h); null where
  // no class keeps them.
  KeptSets* kept = nullptr;

 private:
  template <class C, class Then, class Else>
  void branches(const ConditionName& name, const C& condition, Then& then, Else& otherwise);
  // An equation: `id` as the record keeps it, `name` as the pattern sends it.
  template <class E>
  void statement(const Statement& id, const char* name, const E& expr);
};

}  // namespace vandor::eq

// Declares the equation walks of a class in its body; the class
// defines `template <class M> void equationsBody(M& m)` in its equations
// header and VR_DEFINE_EQUATIONS(class) in the one file that includes it.
#define VR_EQUATIONS                     \
  void equations(vandor::eq::Walk& m); \
  template <class M>                   \
  void equationsBody(M& m)

#define VR_DEFINE_EQUATIONS(CLASS) \
  void CLASS::equations(vandor::eq::Walk& m) { equationsBody(m); }
