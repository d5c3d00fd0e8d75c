// Host types: assignment values, precedence, attributes, sets and their
// listeners, iterators, arrays and the component list.
#include <gtest/gtest.h>

#include <cmath>
#include <new>

#include "platform/system/ostrel.h"
#include "platform/zek/zek.h"

namespace {

TEST(Assignments, ValuesConvertToTheirTargets) {
  ZQ_REALVARIABLE x;
  ZQ_Value fromInt(3, 0, 1, 1);  // an integer given to a real target
  EXPECT_EQ(x.Assign(&fromInt), 0);
  EXPECT_DOUBLE_EQ(x.v(), 3.0);

  ZQ_INTEGERPARAMETER n;
  ZQ_Value fromRealWhole(4.0, 0, 1, 2);
  EXPECT_EQ(n.Assign(&fromRealWhole), 0);
  EXPECT_EQ(n.v(), 4);
  ZQ_Value fromFraction(4.5, 0, 1, 3);
  EXPECT_LT(n.Assign(&fromFraction), 0);
  EXPECT_EQ(n.v(), 4);

  ZQ_STRINGPARAMETER s;
  ZQ_Value text("Yes", 0, 1, 4);
  EXPECT_EQ(s.Assign(&text), 0);
  EXPECT_STREQ(s.v(), "Yes");
  ZQ_Value notText(1.0, 0, 1, 5);
  EXPECT_LT(s.Assign(&notText), 0);

  ZQ_LOGICALPARAMETER b;
  ZQ_Value yes(true, 0, 1, 6);
  EXPECT_EQ(b.Assign(&yes), 0);
  EXPECT_TRUE(b.v());
}

TEST(Assignments, HigherOrEqualLevelWinsAndUserValuesStay) {
  ZQ_REALVARIABLE x;
  ZQ_Value holder(5.0, 0, 3, 1), own(7.0, 0, 2, 1), later(9.0, 0, 3, 2);
  EXPECT_EQ(x.Assign(&holder), 0);
  EXPECT_EQ(x.Assign(&own), 1);  // lower level: kept
  EXPECT_DOUBLE_EQ(x.v(), 5.0);
  EXPECT_EQ(x.Assign(&later), 0);  // equal level: the later statement wins
  EXPECT_DOUBLE_EQ(x.v(), 9.0);

  x.SetByUser(KRValue(1.5));
  EXPECT_EQ(x.Assign(&later), 1);
  EXPECT_DOUBLE_EQ(x.v(), 1.5);

  // A rebuild forgets ranks of assignments, not the user's value.
  ZQ_REALPARAMETER p;
  EXPECT_EQ(p.Assign(&holder), 0);
  p.ResetAssignmentLevels();
  EXPECT_EQ(p.Assign(&own), 0);
  EXPECT_DOUBLE_EQ(p.v(), 7.0);
}

TEST(Assignments, VariableAttributes) {
  ZQ_REALVARIABLE x;
  ZQ_Value spec(ZQ_Fixed, 0, 1, 1), lower(-2.0, 0, 1, 2), upper(8, 0, 1, 3), scale(10.0, 0, 1, 4),
      record(true, 0, 1, 5), badSpec(3, 0, 1, 6);
  EXPECT_EQ(x.SPEC().Assign(&spec), 0);
  EXPECT_EQ(x.Spec(), ZQ_Fixed);
  EXPECT_LT(x.SPEC().Assign(&badSpec), 0);
  EXPECT_EQ(x.Spec(), ZQ_Fixed);
  x.LOWER().Assign(&lower);
  x.UPPER().Assign(&upper);
  x.SCALE().Assign(&scale);
  x.RECORD().Assign(&record);
  EXPECT_DOUBLE_EQ(x.m_lower, -2.0);
  EXPECT_DOUBLE_EQ(x.m_upper, 8.0);
  EXPECT_DOUBLE_EQ(x.m_scale, 10.0);
  EXPECT_TRUE(x.m_record);
  x.DERIVATIVE().SetValue(0.25);
  EXPECT_DOUBLE_EQ(x.DERIVATIVE().fv(), 0.25);
  EXPECT_EQ(&x.DERIVATIVE().Of(), &x);
}

TEST(Variables, CopiesKeepWhatTheOriginalWasGiven) {
  ZQ_REALVARIABLE plain;
  EXPECT_EQ(plain.Below(), HUGE_VAL);
  {
    ZQ_REALVARIABLE x;
    x.SetValue(2.0);
    x.RequireBelow(5.0);
    x.RequireAboveLower();
    x.m_solved = true;
    x.DERIVATIVE().SetValue(0.25);
    ZQ_REALVARIABLE y(x);
    x.RequireBelow(7.0);
    EXPECT_DOUBLE_EQ(y.v(), 2.0);
    EXPECT_DOUBLE_EQ(y.Below(), 5.0);
    EXPECT_DOUBLE_EQ(x.Below(), 7.0);
    EXPECT_TRUE(y.AboveLower());
    EXPECT_TRUE(y.m_solved);
    // The copy's derivative is its own, at 0.
    EXPECT_DOUBLE_EQ(y.DERIVATIVE().v(), 0.0);
    EXPECT_EQ(&y.DERIVATIVE().Of(), &y);
    EXPECT_DOUBLE_EQ(x.DERIVATIVE().v(), 0.25);

    // Assignment takes the derivative's value, 0 where the source has none.
    plain = x;
    EXPECT_DOUBLE_EQ(plain.DERIVATIVE().v(), 0.25);
    EXPECT_EQ(&plain.DERIVATIVE().Of(), &plain);
    ZQ_REALVARIABLE none;
    plain = none;
    EXPECT_DOUBLE_EQ(plain.DERIVATIVE().v(), 0.0);
    ZQ_REALVARIABLE also;
    also = none;
    EXPECT_EQ(also.MadeDerivative(), nullptr);  // a 0 needs none made
  }
  // Limits of variables gone are not another's.
  ZQ_REALVARIABLE fresh;
  EXPECT_EQ(fresh.Below(), HUGE_VAL);
}

// The start walk tells a real variable by its flag, inline: it agrees with
// the kind of every quantity, a copy's and a derived type's included.
TEST(Variables, TheRealVariableFlagAgreesWithTheKind) {
  struct Temperature : ZQ_REALVARIABLE {};
  ZQ_REALVARIABLE x;
  const ZQ_REALVARIABLE copy(x);
  Temperature t;
  ZQ_REALPARAMETER r;
  ZQ_INTEGERPARAMETER n;
  ZQ_LOGICALPARAMETER b;
  ZQ_STRINGPARAMETER s;
  const ZQ_VarParam* all[] = {&x, &copy, &t, &x.DERIVATIVE(), &r, &n, &b, &s};
  for (const ZQ_VarParam* q : all) {
    EXPECT_EQ(q->IsRealVariable(), q->Kind() == ZQ_Kind::RealVariable);
    EXPECT_EQ(zek::AsRealVariable(*q) != nullptr, q->Kind() == ZQ_Kind::RealVariable);
  }
  EXPECT_EQ(zek::AsRealVariable(t), &t);
  EXPECT_EQ(zek::AsRealVariable(x.DERIVATIVE()), nullptr);
}

TEST(Variables, ADerivativeThatCannotBeMadeIsReportedAndMadeLater) {
  const zek::AllocStats before = zek::allocStats();
  {
    ZQ_REALVARIABLE x;
    EXPECT_EQ(x.MadeDerivative(), nullptr);
    zek::failNextAllocations(1);
    EXPECT_THROW(x.DERIVATIVE(), std::bad_alloc);
    EXPECT_EQ(x.MadeDerivative(), nullptr);
    x.DERIVATIVE().SetValue(-1.5);
    EXPECT_EQ(x.MadeDerivative(), &x.DERIVATIVE());
    EXPECT_DOUBLE_EQ(x.MadeDerivative()->v(), -1.5);
  }
  EXPECT_EQ(zek::liveMadeSince(before), 0);  // it goes with its variable
}

TEST(Members, AnElementGivenADescriptionKeepsBoth) {
  ZQ_REALPARAMETER array;  // stands for the array; its name is not asked for
  ZQ_REALVARIABLE registeredFirst, elementFirst;
  registeredFirst.AddProperty(nullptr, "E", "Energy", ZQ_DirNone, false);
  EXPECT_EQ(registeredFirst.ViaArray(), nullptr);
  registeredFirst.SetViaArray(&array, 3);
  EXPECT_EQ(registeredFirst.ViaArray(), &array);
  EXPECT_STREQ(registeredFirst.Description(), "Energy");
  registeredFirst.SetViaArray(nullptr);
  EXPECT_EQ(registeredFirst.ViaArray(), nullptr);
  EXPECT_STREQ(registeredFirst.Description(), "Energy");

  elementFirst.SetViaArray(&array, 0);
  EXPECT_EQ(elementFirst.Description(), nullptr);
  elementFirst.AddProperty(nullptr, "D", "Duty", ZQ_DirNone, false);
  EXPECT_EQ(elementFirst.ViaArray(), &array);
  EXPECT_STREQ(elementFirst.Description(), "Duty");
  elementFirst.AddProperty(nullptr, "D", nullptr, ZQ_DirNone, false);
  EXPECT_EQ(elementFirst.Description(), nullptr);
  EXPECT_EQ(elementFirst.ViaArray(), &array);
}

TEST(Assignments, ValueCopiesSetValues) {
  ZQ_StrSetValue* source = new ZQ_StrSetValue("A\"B\"");
  ZQ_Value v(*source, 0, 1, 1);
  delete source;
  EXPECT_EQ(v.value().Text(), "A\"B\"");
}

class CountingListener : public ZQ_SetListener {
 public:
  void SetChanged(ZQ_Set&) override { ++changes; }
  void SetDestroyed(ZQ_Set&) override { ++destroyed; }
  int changes = 0, destroyed = 0;
};

TEST(Sets, AssignmentsConvertAndNotify) {
  CountingListener l;
  {
    ZQ_STRINGSET s;
    s.AddListener(&l);
    ZQ_Value v("A\"B\"", 0, 1, 1);
    s.Assign(&v);
    EXPECT_EQ(s.v().Text(), "A\"B\"");
    EXPECT_EQ(l.changes, 1);
    ZQ_Value same(ZQ_StrSetValue("A\"B\""), 0, 1, 2);
    s.Assign(&same);
    EXPECT_EQ(l.changes, 1);  // no change, no notice
    ZQ_Value empty("", 0, 1, 3);  // an empty text is the empty set
    s.Assign(&empty);
    EXPECT_EQ(s.v().SetSize(), 0);
    EXPECT_EQ(l.changes, 2);
  }
  EXPECT_EQ(l.destroyed, 1);

  ZQ_INTEGERSET n;
  ZQ_Value r(ZQ_IntSetValue(1, 4), 0, 1, 1);
  n.Assign(&r);
  EXPECT_EQ(n.v().SetSize(), 4);
  ZQ_Value t("1\":3\"", 0, 1, 2);
  n.Assign(&t);
  EXPECT_EQ(n.v().Text(), "1\"2\"3\"");
}

// Listeners are told in the order they came, each once however often it
// was added, none after it left, through many comings and goings.
TEST(Sets, ListenersAreToldInTheOrderTheyCame) {
  struct Ordered : ZQ_SetListener {
    std::vector<int>* told = nullptr;
    int id = 0;
    void SetChanged(ZQ_Set&) override { told->push_back(id); }
    void SetDestroyed(ZQ_Set&) override { told->push_back(-id); }
  };
  // A few listeners are searched in the list, more through a map; the
  // extra ones leave before the set changes.
  for (int n : {10, 40}) {
    std::vector<int> told;
    std::vector<Ordered> ls(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) ls[k].told = &told, ls[k].id = k + 1;
    {
      ZQ_INTEGERSET s;
      for (Ordered& l : ls) s.AddListener(&l);
      s.AddListener(&ls[3]);
      for (int k : {1, 2, 5, 6, 7, 8}) s.RemoveListener(&ls[k]);
      for (int k = 10; k < n; ++k) s.RemoveListener(&ls[k]);
      s.RemoveListener(&ls[2]);  // not listening any more
      s.AddListener(&ls[6]);
      s.AddListener(&ls[3]);  // listening already
      s.SetSetValue(ZQ_IntSetValue(1, 2));
      EXPECT_EQ(told, (std::vector<int>{1, 4, 5, 10, 7})) << n;
      told.clear();
    }
    EXPECT_EQ(told, (std::vector<int>{-1, -4, -5, -10, -7})) << n;
  }
}

TEST(Sets, IteratorsWalkACopy) {
  ZQ_INTEGERSET n;
  n.SetSetValue(ZQ_IntSetValue(1, 3));
  ZQ_IntegerSetIter it(n);
  std::vector<int> seen;
  while (it.Next()) {
    seen.push_back(it.v());
    n.SetSetValue(ZQ_IntSetValue(1, 1));  // does not disturb the walk
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));

  ZQ_StringSetIter s(ZQ_StrSetValue("X\"Y\""));
  ASSERT_TRUE(s.Next());
  EXPECT_STREQ(s.v(), "X");
  ASSERT_TRUE(s.Next());
  EXPECT_FALSE(s.Next());
  ZQ_StringSetIter none(ZQ_SetValue(static_cast<unsigned short>(KR_ARRAY)));
  EXPECT_FALSE(none.Next());
}

// A single-index array of real variables, as a typed array would make it.
template <class Base>
class VarArray : public Base {
 public:
  ZQ_Type* NewElement() override { return new ZQ_REALVARIABLE(true); }
};

// What a stretch of work left behind is what it made and kept: a block of
// before given back in it offsets nothing, and neither does an address
// the host's heap released unseen and gave out again.
TEST(HostAllocator, CountsWhatAStretchMadeAndKept) {
  void* old = MyAllocate(16);
  void* host = MyAllocate(16);
  ::operator delete(host);  // a library block the host's code released
  const zek::AllocStats before = zek::allocStats();
  MyFree(old);
  void* kept = MyAllocate(16);
  EXPECT_EQ(zek::allocStats().live() - before.live(), 0);
  EXPECT_EQ(zek::liveMadeSince(before), 1);
  MyFree(kept);
  EXPECT_EQ(zek::liveMadeSince(before), 0);
}

// Many blocks at once, given back in a scrambled order and in waves (the
// accounting grows and shrinks with them): every one is still known, and
// one that another allocator made is counted as not the allocator's.
TEST(HostAllocator, KnowsEveryBlockOfALargeRun) {
  const zek::AllocStats before = zek::allocStats();
  std::vector<void*> blocks;
  for (int k = 0; k < 60000; ++k) blocks.push_back(MyAllocate(static_cast<std::size_t>(8 + k % 5 * 8)));
  EXPECT_EQ(zek::liveMadeSince(before), 60000);
  // A fixed scramble: steps of a number prime to the count.
  std::vector<void*> order;
  for (size_t k = 0, at = 0; k < blocks.size(); ++k, at = (at + 7919) % blocks.size()) order.push_back(blocks[at]);
  for (size_t k = 0; k < 45000; ++k) MyFree(order[k]);
  EXPECT_EQ(zek::liveMadeSince(before), 15000);
  const zek::AllocStats middle = zek::allocStats();
  std::vector<void*> more;
  for (int k = 0; k < 20000; ++k) more.push_back(MyAllocate(24));
  EXPECT_EQ(zek::liveMadeSince(middle), 20000);
  EXPECT_EQ(zek::liveMadeSince(before), 35000);
  for (size_t k = 45000; k < order.size(); ++k) MyFree(order[k]);
  for (void* p : more) MyFree(p);
  EXPECT_EQ(zek::liveMadeSince(before), 0);
  EXPECT_EQ(zek::allocStats().frees - before.frees, 80000);
  EXPECT_EQ(zek::allocStats().foreign, before.foreign);
  // A block the host's own heap made, given back here, is not the
  // allocator's.
  void* again = ::operator new(16);
  MyFree(again);
  EXPECT_EQ(zek::allocStats().foreign, before.foreign + 1);
}

TEST(Arrays, ElementsFollowTheirSetsAndKeepState) {
  zek::AllocStats before = zek::allocStats();
  {
    ZQ_STRINGSET comps;
    VarArray<ZQ_BASE_S> x;
    comps.SetSetValue(ZQ_StrSetValue("A\"B\""));
    x.SetDim(comps);
    ASSERT_EQ(x.ElementCount(), 2);
    ASSERT_NE(x.Find("a"), nullptr);  // case ignored
    static_cast<ZQ_REALVARIABLE*>(x.Find("B"))->SetValue(2.5);
    comps.SetSetValue(ZQ_StrSetValue("B\"C\""));
    EXPECT_EQ(x.ElementCount(), 2);
    EXPECT_EQ(x.Find("A"), nullptr);
    ASSERT_NE(x.Find("B"), nullptr);
    EXPECT_DOUBLE_EQ(static_cast<ZQ_REALVARIABLE*>(x.Find("B"))->v(), 2.5);
    EXPECT_EQ(x.KeyAt(1)[0].s, "C");
  }
  // Every element went back through the host allocator.
  EXPECT_EQ(zek::liveMadeSince(before), 0);
}

// The same with elements that come holding their first reference, as a
// model factory hands its objects out.
template <class Base>
class ReferencedVarArray : public Base {
 public:
  ZQ_Type* NewElement() override {
    auto* v = new ZQ_REALVARIABLE(true);
    if (v != nullptr) v->AddRef();
    return v;
  }
};

TEST(Arrays, ElementsHoldOneReferenceHoweverMade) {
  auto check = [](auto& x, const char* kind) {
    const zek::AllocStats before = zek::allocStats();
    {
      ZQ_INTEGERSET presence;
      x.SetDim(presence);
      presence.SetSetValue(ZQ_IntSetValue(1, 2));
      ASSERT_EQ(x.ElementCount(), 2) << kind;
      for (int k = 0; k < 2; ++k) EXPECT_EQ(x.ElementAt(k)->RefCount(), 1u) << kind;
      presence.SetSetValue(ZQ_IntSetValue(1, 1));  // element 2 leaves, element 1 with its set
    }
    EXPECT_EQ(zek::liveMadeSince(before), 0) << kind;
  };
  VarArray<ZQ_BASE_I> plain;
  ReferencedVarArray<ZQ_BASE_I> referenced;
  check(plain, "made without a reference");
  check(referenced, "made with one");
}

TEST(Arrays, ElementsAreNamedByPlaceUntilGivenANameOfTheirOwn) {
  const zek::AllocStats before = zek::allocStats();
  {
    ZQ_STRINGSET comps;
    VarArray<ZQ_BASE_S> x;
    x.AddProperty(nullptr, "X", "Holdups", ZQ_DirNone, false);
    x.HostPortType(2);
    comps.SetSetValue(ZQ_StrSetValue("A\"B\""));
    x.SetDim(comps);
    ZQ_Type* a = x.Find("A");
    ZQ_Type* b = x.Find("B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->Name(), "X(\"A\")");
    EXPECT_EQ(b->HostPortTypeCode(), 2);  // the array's port setting
    EXPECT_EQ(a->Description(), nullptr);
    b->SetIdentity(nullptr, "OWN");
    EXPECT_EQ(b->Name(), "OWN");
    EXPECT_EQ(b->ViaArray(), &x);
    b->SetIdentity(nullptr);  // no name of its own: its place's again
    EXPECT_EQ(b->Name(), "X(\"B\")");
    // Held elsewhere when the array drops it, it keeps the name it had.
    b->AddRef();
    comps.SetSetValue(ZQ_StrSetValue("A"));
    EXPECT_EQ(b->Name(), "X(\"B\")");
    EXPECT_EQ(a->Name(), "X(\"A\")");
    EXPECT_STREQ(x.Description(), "Holdups");
    b->Release();
  }
  EXPECT_EQ(zek::liveMadeSince(before), 0);
}

TEST(Arrays, MultiIndexOrderAndLookup) {
  ZQ_STRINGSET comps;
  ZQ_INTEGERSET reactions;
  comps.SetSetValue(ZQ_StrSetValue("A\"B\""));
  reactions.SetSetValue(ZQ_IntSetValue(1, 3));
  VarArray<ZQ_BASE_SI> coef;
  coef.SetDim(comps, reactions);
  ASSERT_EQ(coef.ElementCount(), 6);
  EXPECT_EQ(coef.KeyAt(0)[0].s, "A");
  EXPECT_EQ(coef.KeyAt(1)[1].i, 2);  // last index fastest
  EXPECT_EQ(coef.Find("b", 3), coef.ElementAt(5));
  EXPECT_EQ(coef.Find("B", 4), nullptr);
  reactions.SetSetValue(ZQ_IntSetValue(1, 0));
  EXPECT_EQ(coef.ElementCount(), 0);
}

// The walks for a flowsheet's containers ask an array whether an element
// of it is one, and pass an array of variables without visiting each: the
// answer follows the elements as the set makes and drops them.
struct SubModel : ZQ_Container {};
template <class Base>
class SubArray : public Base {
 public:
  ZQ_Type* NewElement() override { return new SubModel(); }
};
TEST(Arrays, KnowWhetherAnElementIsAContainer) {
  const zek::AllocStats before = zek::allocStats();
  {
    ZQ_INTEGERSET n;
    VarArray<ZQ_BASE_I> x;
    SubArray<ZQ_BASE_I> subs;
    x.SetDim(n);
    subs.SetDim(n);
    EXPECT_FALSE(subs.HoldsContainers());  // none yet
    n.SetSetValue(ZQ_IntSetValue(1, 3));
    ASSERT_EQ(subs.ElementCount(), 3);
    EXPECT_FALSE(x.HoldsContainers());
    EXPECT_TRUE(subs.HoldsContainers());
    n.SetSetValue(ZQ_IntSetValue(1, 0));
    EXPECT_EQ(subs.ElementCount(), 0);
    EXPECT_FALSE(subs.HoldsContainers());
    n.SetSetValue(ZQ_IntSetValue(1, 1));
    EXPECT_TRUE(subs.HoldsContainers());
  }
  EXPECT_EQ(zek::liveMadeSince(before), 0);
}

TEST(Arrays, FailedElementCreationIsReported) {
  ZQ_INTEGERSET presence;
  VarArray<ZQ_BASE_I> sub;
  sub.SetDim(presence);
  zek::failNextAllocations(1);
  presence.SetSetValue(ZQ_IntSetValue(1, 1));
  EXPECT_EQ(sub.ElementCount(), 0);
  EXPECT_TRUE(sub.CreationFailed());
  sub.NewElements();
  EXPECT_EQ(sub.ElementCount(), 1);
}

TEST(ComponentList, OptionsAndComponentSet) {
  ZQ_COMPONENTLISTNAME list;
  (*list).SetComponents("WATER\"ETHANOL\"");
  (*list).OPTIONS.Set("KBASE", KRValue("1"));
  ZQ_STRINGSET& set = list;
  EXPECT_EQ(set.v().SetSize(), 2);
  EXPECT_STREQ((*list).OPTIONS("kbase").v().String(0), "1");
  EXPECT_EQ((*list).OPTIONS("SITES").v().SetSize(), 0);

  ZQ_COMPONENTLIST shared;
  shared.SetComponents("X\"");
  list.UseList(&shared);
  EXPECT_EQ(static_cast<ZQ_STRINGSET&>(list).v().Text(), "X\"");
}

}  // namespace
