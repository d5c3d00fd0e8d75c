// The Ziegler-Natta global structure (ZNGLOBAL): one flowsheet-wide object
// that defines a Ziegler-Natta reaction set for the kinetics models that
// name it through a ZQ_GLOBALSTRUCTUREREFNAME<ZQ_ZNGLOBAL>.  It has no
// ports and no equations.  It holds the component roles (catalysts,
// co-catalysts, monomers, hydrogen, poisons, pre-catalysts, solvents,
// agents, donors and byproducts: each a count, a name array, the array's
// index set and the set of the names), the polymer segments with the
// segment of each monomer and the terminal-double-bond segment, the
// catalyst sites, the 28 reaction types with a switch each, one set per
// type, and the Arrhenius parameters of every type.  The catalogue of roles
// and types, from which the members, their registration, dimensions and
// assignments are generated, stands in zn_reaction_types.h.  What a user
// supplies: models/polymers/README.md.
#pragma once
#include <cstddef>
#include <type_traits>
#include <utility>

#include "boundary/frame.h"
#include "framework/framework.h"
#include "models/polymers/global_roles.h"
#include "models/polymers/znglobal/zn_reaction_types.h"
#include "platform/base/ferrant.h"

namespace vandor::zn {

using polymer::RoleMembers;

// The array template of a shape, over element type E.
template <Shape S, class E>
using ShapeArray = std::conditional_t<
    S == Shape::SI, ZQ_ARRAY_SI<E, E>,
    std::conditional_t<S == Shape::SIS, ZQ_ARRAY_SIS<E, E>,
                       std::conditional_t<S == Shape::SISS, ZQ_ARRAY_SISS<E, E>, ZQ_ARRAY_SSS<E, E>>>>;

// A kind a type does not have: takes no room and registers nothing.
struct Absent {};

// The rate-parameter arrays of reaction type T, in declaration order.
template <std::size_t T>
struct RateArrays {
  static constexpr const ReactionType& kType = kTypes[T];
  template <class E>
  using Array = ShapeArray<kType.shape(), E>;

  Array<ZQ_POS_LARGE> K0;
  Array<ZQ_ENERGY_ACT> AE;
  [[no_unique_address]] std::conditional_t<kType.hasOrder, Array<ZQ_POS_LARGE>, Absent> ORD;
  Array<ZQ_REFTEMP> TR;
  [[no_unique_address]] std::conditional_t<kType.hasTdbf, Array<ZQ_POS_LARGE>, Absent> TDBF;

  // f(array, kind) for each array the type has, in order.
  template <class F>
  void each(F&& f) {
    f(K0, kK0);
    f(AE, kAE);
    if constexpr (kType.hasOrder) f(ORD, kORD);
    f(TR, kTR);
    if constexpr (kType.hasTdbf) f(TDBF, kTDBF);
  }
};

// The arrays of all 28 types.  Bases are built in the order listed and
// destroyed in the reverse order, as members are.
template <class Seq>
struct RatesOf;
template <std::size_t... T>
struct RatesOf<std::index_sequence<T...>> : RateArrays<T>... {
  // f(type number, that type's arrays) for every type, in type order.
  template <class F>
  void eachType(F&& f) {
    (f(static_cast<int>(T), static_cast<RateArrays<T>&>(*this)), ...);
  }
};
using Rates = RatesOf<std::make_index_sequence<kTypeCount>>;

}  // namespace vandor::zn

class ZQ_ZNGLOBAL : public ZQ_Frame<ZQ_ZNGLOBAL, ZQ_GENERICSTRUCTURE> {
 public:
  explicit ZQ_ZNGLOBAL(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Structure ZNGLOBAL\t2006.5"; }
  ZQ_ZNGLOBAL& operator*() { return *this; }
  // Member by member in declaration order, then the three counters.
  ZQ_ZNGLOBAL& operator=(const ZQ_ZNGLOBAL& o);

  // --- component roles (vandor::zn::kRoles) ---
  vandor::zn::RoleMembers ROLE[vandor::zn::kRoleCount];

  // --- segments, sites and reaction keywords ---
  ZQ_STRINGSET SEGMENTS;
  ZQ_ARRAY_S<ZQ_COMPONENTS, ZQ_COMPONENTS> SEGMON;  // over MONSET
  ZQ_COMPONENTS TDB;
  ZQ_STRINGSET TDBSEG;  // the set of TDB's one segment
  ZQ_INTEGERPARAMETER NSITES;
  ZQ_INTEGERSET SITES;
  ZQ_STRINGSET ALLZNREACTIONS;
  ZQ_ARRAY_S<ZQ_STRINGPARAMETER, ZQ_STRINGPARAMETER> RXNCODE;
  ZQ_ARRAY_S<ZQ_STRINGPARAMETER, ZQ_STRINGPARAMETER> RXNARRAY;  // codes of types in use
  ZQ_ARRAY_S<ZQ_YESNOHIDE, ZQ_YESNOHIDE> REACTION;              // the switches

  // --- reaction-type sets: RXNSET, then one per type (SSASET ... ACCSET) ---
  ZQ_STRINGSET RXNSET;
  ZQ_STRINGSET TYPESET[vandor::zn::kTypeCount];

  // --- rate-parameter arrays: K0_, AE_, ORD_, TR_, TDBF_ of each type ---
  vandor::zn::Rates RATES;

  vandor::zn::RoleMembers& Role(vandor::zn::RoleId r) { return ROLE[r]; }
  template <std::size_t T>
  vandor::zn::RateArrays<T>& RatesOf() {
    return RATES;
  }
  // The index sets of type t's arrays, in index order; the count.
  int IndexSets(int t, ZQ_Set* out[4]);

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);
};
