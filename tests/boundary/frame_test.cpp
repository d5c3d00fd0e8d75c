// The model frame: factory, construction and registration order, identity,
// SetDims order, two-pass assignments with levels and sequence numbers,
// presence sets, and allocation through the host allocator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boundary/frame.h"
#include "platform/system/ostrel.h"
#include "tests/support/message_log.h"

namespace {

std::vector<std::string> g_dimsOrder;
int g_subConstructed = 0;

// A minimal typed single-index array for these tests.
template <class T, class Base = ZQ_BASE_I>
class TestArray : public Base {
 public:
  ZQ_Type* NewElement() override { return new T(true); }
  T* at(int i) { return static_cast<T*>(this->Find(i)); }
  TestArray& operator*() { return *this; }
};

class ZQ_TESTPORT : public ZQ_GENERICPORT {
 public:
  explicit ZQ_TESTPORT(bool construct = true) : ZQ_GENERICPORT(construct) {}
};
class ZQ_TESTSIGNAL : public ZQ_GENERICPORT {
 public:
  explicit ZQ_TESTSIGNAL(bool construct = true) : ZQ_GENERICPORT(construct) {}
};

}  // namespace

template <>
struct ZQ_HostPortKind<ZQ_TESTPORT> {
  static constexpr int value = 0;
};
template <>
struct ZQ_HostPortKind<ZQ_TESTSIGNAL> {
  static constexpr int value = ZQ_NotExportedPort;
};

// A sub-model with one fixed rate constant.
class ZQ_TESTSUB : public ZQ_Frame<ZQ_TESTSUB, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TESTSUB(bool construct = true) {
    ++g_subConstructed;
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TESTSUB\t2006.5"; }

  ZQ_REALVARIABLE K;

  template <class R>
  void members(R& r) {
    r(K, "K", "Rate constant");
  }
  template <class A>
  void assignments(A& a) {
    a(1, K.SPEC(), ZQ_Fixed);
    a(2, K, 2.0);
  }
};

// A model with parameters, a set sized from a parameter, an internal index
// set sized from a value its own body assigns, an optional sub-model behind
// a presence set, and ports of three kinds.
class ZQ_TESTMODEL : public ZQ_Frame<ZQ_TESTMODEL, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TESTMODEL(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TESTMODEL\t2006.5"; }

  ZQ_INTEGERPARAMETER NR;
  ZQ_INTEGERSET REACTIONS;
  ZQ_STRINGPARAMETER FLOOD_CALC;
  ZQ_INTEGERPARAMETER ENDNODE;
  TestArray<ZQ_REALVARIABLE> QH;
  TestArray<ZQ_REALVARIABLE> VALUE;
  ZQ_INTEGERSET ZQ_VALUE_SET1;
  TestArray<ZQ_TESTSUB> SUB;
  ZQ_INTEGERSET ZQ_SUB_SET1;
  ZQ_TESTPORT IN;
  ZQ_TESTPORT OUT;
  ZQ_TESTSIGNAL SIGNAL;

  template <class R>
  void members(R& r) {
    r(NR, "NR", "Number of reactions");
    r(REACTIONS, "REACTIONS", nullptr);
    r(FLOOD_CALC, "FLOOD_CALC", "Flooding calculation");
    r(ENDNODE, "ENDNODE", nullptr);
    r(QH, "QH", "Heat of reaction");
    r(ZQ_VALUE_SET1, "ZQ_VALUE_SET1", nullptr);
    r(VALUE, "VALUE", nullptr);
    r(ZQ_SUB_SET1, "ZQ_SUB_SET1", nullptr);
    r(SUB, "SUB", nullptr);
    r.port(IN, "IN", "Inlet", ZQ_DirInput);
    r.port(OUT, "OUT", "Outlet", ZQ_DirOutput);
    r.port(SIGNAL, "SIGNAL", nullptr, ZQ_DirOutput);
  }
  void dims() {
    g_dimsOrder.push_back("TESTMODEL");
    (*QH).SetDim(*REACTIONS);
    (*VALUE).SetDim(ZQ_VALUE_SET1);
    (*SUB).SetDim(ZQ_SUB_SET1);
  }
  template <class A>
  void internalSets(A& a) {
    a.set(1, ZQ_VALUE_SET1, ZQ_IntSetValue(0, ENDNODE.v()));
    bool present = KRValue::CompareCI(FLOOD_CALC.v(), "Yes") == 0;
    a.set(2, ZQ_SUB_SET1, ZQ_IntSetValue(1, present ? 1 : 0));
  }
  template <class A>
  void assignments(A& a) {
    a(3, REACTIONS, ZQ_IntSetValue(1, NR.v()));
    a(4, ENDNODE, NR.v() + 1);
    ZQ_IntegerSetIter i(REACTIONS.v());
    while (i.Next()) a(5, *QH.at(i.v()), -1000.0 * i.v());
  }
};

// A library class derived from another library class.
class ZQ_TESTDERIVED : public ZQ_Frame<ZQ_TESTDERIVED, ZQ_TESTMODEL> {
 public:
  explicit ZQ_TESTDERIVED(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TESTDERIVED\t2006.5"; }

  ZQ_REALPARAMETER GAIN;

  template <class R>
  void members(R& r) {
    r(GAIN, "GAIN", nullptr);
  }
  void dims() { g_dimsOrder.push_back("TESTDERIVED"); }
  template <class A>
  void assignments(A& a) {
    a(1, GAIN, 0.5);
    a(2, NR, 2);  // a derived class overrides its base's value
  }
};

// A model whose layout or assignments meet a host that has no memory left
// (as a standard container of the library's would).
bool g_noMemoryInDims = false;
bool g_noMemoryInAssignments = false;
class ZQ_TESTGREEDY : public ZQ_Frame<ZQ_TESTGREEDY, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TESTGREEDY(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TESTGREEDY\t2006.5"; }

  ZQ_REALPARAMETER GAIN;

  template <class R>
  void members(R& r) {
    r(GAIN, "GAIN", nullptr);
  }
  void dims() {
    if (g_noMemoryInDims) throw std::bad_alloc();
  }
  template <class A>
  void assignments(A& a) {
    a(1, GAIN, 0.5);
    if (g_noMemoryInAssignments) throw std::bad_alloc();
    a(2, GAIN, 0.75);
  }
};

VR_MODEL_EXPORTS(TESTMODEL)
VR_MODEL_EXPORTS(TESTDERIVED)
VR_MODEL_EXPORTS(TESTGREEDY)

namespace {

std::vector<std::string> addPropertyNames() {
  std::vector<std::string> names;
  for (const auto& line : zek::Recorder::instance().calls("AddProperty")) {
    auto q = line.find('"');
    names.push_back(line.substr(q + 1, line.find('"', q + 1) - q - 1));
  }
  return names;
}

class Frame : public ::testing::Test {
 protected:
  void TearDown() override { zek::Recorder::instance().stop(); }
};

TEST_F(Frame, ConstructRegistersEveryMemberOnceInOrder) {
  zek::Recorder::instance().start();
  ZQ_ModelType* m = TESTMODELFactory();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->RefCount(), 1u);
  zek::Recorder::instance().stop();
  const auto& log = zek::Recorder::instance().log();
  std::vector<std::string> expected = {
      "AddProperty(TESTMODEL, \"ComponentList\", \"Component list\", 0, 0)",
      "AddProperty(TESTMODEL, \"NR\", \"Number of reactions\", 0, 0)",
      "AddProperty(TESTMODEL, \"REACTIONS\", null, 0, 0)",
      "AddProperty(TESTMODEL, \"FLOOD_CALC\", \"Flooding calculation\", 0, 0)",
      "AddProperty(TESTMODEL, \"ENDNODE\", null, 0, 0)",
      "AddProperty(TESTMODEL, \"QH\", \"Heat of reaction\", 0, 0)",
      "AddProperty(TESTMODEL, \"ZQ_VALUE_SET1\", null, 0, 0)",
      "AddProperty(TESTMODEL, \"VALUE\", null, 0, 0)",
      "AddProperty(TESTMODEL, \"ZQ_SUB_SET1\", null, 0, 0)",
      "AddProperty(TESTMODEL, \"SUB\", null, 0, 0)",
      "AddProperty(TESTMODEL, \"IN\", \"Inlet\", 4, 0)",
      "HostPortType(IN, 0)",
      "AddProperty(TESTMODEL, \"OUT\", \"Outlet\", 8, 0)",
      "HostPortType(OUT, 0)",
      "AddProperty(TESTMODEL, \"SIGNAL\", null, 8, 0)",
      "UnsetIsToBeExported(SIGNAL)",
  };
  // The ports' own members register with the ports as owner.
  std::vector<std::string> top;
  for (const auto& l : log)
    if (l.rfind("AddProperty(TESTMODEL", 0) == 0 || l.rfind("HostPortType", 0) == 0 ||
        l.rfind("Unset", 0) == 0)
      top.push_back(l);
  EXPECT_EQ(top, expected);
  EXPECT_EQ(m->Properties().size(), 13u);
  m->Release();
}

TEST_F(Frame, BaseClassRegistersFirstAndOnlyOnce) {
  zek::Recorder::instance().start();
  ZQ_TESTDERIVED d(true);
  zek::Recorder::instance().stop();
  std::vector<std::string> names = addPropertyNames();
  int gains = 0, nrs = 0;
  for (const auto& n : names) {
    gains += n == "GAIN";
    nrs += n == "NR";
  }
  EXPECT_EQ(gains, 1);
  EXPECT_EQ(nrs, 1);
  EXPECT_EQ(d.Properties().back()->Name(), "GAIN");
  EXPECT_EQ(d.Properties().front()->Name(), "ComponentList");
}

TEST_F(Frame, ConstructFlagFalseRegistersNothing) {
  zek::Recorder::instance().start();
  ZQ_TESTMODEL m(false);
  zek::Recorder::instance().stop();
  // The members build themselves (a port registers its own members), but
  // the model registers none of them.
  for (const auto& l : zek::Recorder::instance().calls("AddProperty"))
    EXPECT_EQ(l.find("TESTMODEL"), std::string::npos) << l;
  EXPECT_TRUE(m.Properties().empty());
  EXPECT_FALSE(m.NR.IsRegistered());
}

TEST_F(Frame, IdentityTexts) {
  ZQ_TESTDERIVED d(false);
  struct Case {
    const char* name;
    bool derives;
  } cases[] = {
      {"Model TESTDERIVED\t2006.5", true},
      {"model testderived\t2006.5", true},
      {"Model TESTMODEL\t2006.5", true},  // through the base
      {"MODEL GENERICMODEL\t2006.5", true},
      {"TESTDERIVED", false},  // only the whole text counts
      {"Model TESTDERIVED 2006.5", false},
      {"Model TESTSUB\t2006.5", false},
  };
  for (const auto& c : cases) EXPECT_EQ(d.ContainerDerivesFrom(c.name), c.derives) << c.name;
  EXPECT_STREQ(d.ZQ_DefaultDESCRIPTION(), "Model TESTDERIVED\t2006.5");
  EXPECT_EQ(&*d, &d);
}

TEST_F(Frame, ExportsOfAModelType) {
  EXPECT_EQ(TESTMODELPropertyInfo(), TESTMODELPropertyInfo());
  EXPECT_EQ(*TESTMODELPropertyInfo(), 0);
  EXPECT_EQ(_CompatibilityTESTMODEL, 5);
  EXPECT_EQ(_JacDataTESTMODEL, 22);
}

TEST_F(Frame, SetDimsBindsOwnArraysBeforeTheBase) {
  ZQ_TESTDERIVED d(true);
  g_dimsOrder.clear();
  d.SetDims();
  EXPECT_EQ(g_dimsOrder, (std::vector<std::string>{"TESTDERIVED", "TESTMODEL"}));
}

TEST_F(Frame, AssignmentsRunTwoPassesWithSequenceNumbersAndLevels) {
  ZQ_TESTMODEL m(true);
  m.SetDims();
  ZQ_Value three(3, 0, 0xFFFFFFFFu, 0);
  m.NR.SetByUser(KRValue(3));
  zek::Recorder::instance().start();
  EXPECT_EQ(m.ExecuteAssignments(5, 7), 0);
  zek::Recorder::instance().stop();
  std::vector<std::string> expected = {
      // pass 0: sized from the values known at the start
      "InitialiseInternalIndexSet(ZQ_VALUE_SET1, 0\", 7, 5, 1, 0)",
      "InitialiseInternalIndexSet(ZQ_SUB_SET1, , 7, 5, 2, 0)",
      // the body
      "Assign(REACTIONS, 1\"2\"3\", 7, 5, 3)",
      "Assign(ENDNODE, 4, 7, 5, 4)",
      "Assign(QH(1), -1000, 7, 5, 5)",
      "Assign(QH(2), -2000, 7, 5, 5)",
      "Assign(QH(3), -3000, 7, 5, 5)",
      // pass 1: sized again from what the body assigned
      "InitialiseInternalIndexSet(ZQ_VALUE_SET1, 0\"1\"2\"3\"4\", 7, 5, 1, 1)",
      "InitialiseInternalIndexSet(ZQ_SUB_SET1, , 7, 5, 2, 1)",
  };
  EXPECT_EQ(zek::Recorder::instance().log(), expected);
  EXPECT_EQ(m.VALUE.ElementCount(), 5);
  EXPECT_EQ(m.QH.ElementCount(), 3);
  EXPECT_EQ(m.SUB.ElementCount(), 0);
}

TEST_F(Frame, PresenceSetCreatesAndRemovesTheSubModel) {
  zek::AllocStats before = zek::allocStats();
  {
    ZQ_TESTMODEL m(true);
    m.SetDims();
    m.ExecuteAssignments(1, 0);
    EXPECT_EQ(m.SUB.ElementCount(), 0);
    m.FLOOD_CALC.SetByUser(KRValue("YES"));
    m.ExecuteAssignments(1, 0);
    ASSERT_EQ(m.SUB.ElementCount(), 1);
    ZQ_TESTSUB* sub = m.SUB.at(1);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->Properties().size(), 2u);  // its Construct ran
    EXPECT_EQ(sub->K.PathName(), "SUB(1).K");
    m.FLOOD_CALC.SetByUser(KRValue("No"));
    m.ExecuteAssignments(1, 0);
    EXPECT_EQ(m.SUB.ElementCount(), 0);
  }
  zek::AllocStats after = zek::allocStats();
  EXPECT_EQ(after.allocations - before.allocations, after.frees - before.frees);
}

TEST_F(Frame, BaseAssignsOneLevelLowerAndDerivedValuesWin) {
  ZQ_TESTDERIVED d(true);
  d.SetDims();
  zek::Recorder::instance().start();
  d.ExecuteAssignments(5, 0);
  zek::Recorder::instance().stop();
  auto assigns = zek::Recorder::instance().calls("Assign");
  ASSERT_FALSE(assigns.empty());
  // The base's statements carry level 4, the derived class's level 5.
  EXPECT_EQ(assigns.front(), "Assign(REACTIONS, , 0, 4, 3)");
  EXPECT_EQ(assigns[assigns.size() - 2], "Assign(GAIN, 0.5, 0, 5, 1)");
  EXPECT_EQ(assigns.back(), "Assign(NR, 2, 0, 5, 2)");
  EXPECT_EQ(d.NR.v(), 2);
  // The next call: the base now sizes from NR = 2, and its own default for
  // NR (none) cannot undo the derived class's value.
  d.ExecuteAssignments(5, 0);
  EXPECT_EQ(d.QH.ElementCount(), 2);
}

TEST_F(Frame, FailedAllocationMakesTheFactoryReturnNull) {
  int constructedBefore = g_subConstructed;
  zek::AllocStats before = zek::allocStats();
  zek::failNextAllocations(1);
  EXPECT_EQ(TESTMODELFactory(), nullptr);
  EXPECT_EQ(zek::allocStats().failures, before.failures + 1);
  EXPECT_EQ(zek::allocStats().allocations, before.allocations);
  EXPECT_EQ(g_subConstructed, constructedBefore);
  // The next allocation works again.
  ZQ_ModelType* m = TESTMODELFactory();
  ASSERT_NE(m, nullptr);
  m->Release();
}

// Memory running out inside an operation ends that operation, never the
// host: an operation that returns a status fails with a message at once;
// SetDims and the assignments leave the report to the next one; after
// that the model works as before.
TEST_F(Frame, MemoryRunningOutFailsTheOperationWithAMessage) {
  vandor_test::InstalledMessageLog log;
  ZQ_ModelType* m = TESTGREEDYFactory();
  ASSERT_NE(m, nullptr);
  auto& g = *static_cast<ZQ_TESTGREEDY*>(m);
  g.SetIdentity(nullptr, "G");
  struct Case {
    bool dims, assignments;
    const char* said;
  } cases[] = {{true, false, "G: not enough memory in SetDims"},
               {false, true, "G: not enough memory in ExecuteAssignments"}};
  for (const Case& c : cases) {
    log.clear();
    g_noMemoryInDims = c.dims;
    g_noMemoryInAssignments = c.assignments;
    g.SetDims();
    EXPECT_EQ(g.ExecuteAssignments(1, 0) < 0, c.assignments) << c.said;
    EXPECT_TRUE(log.texts.empty()) << c.said;  // reported by the next status
    EXPECT_LT(g.SetUpEquations(), 0) << c.said;
    EXPECT_EQ(log.Said(), std::string(c.said) + "\n");
    if (c.assignments) { EXPECT_EQ(g.GAIN.v(), 0.5); }  // what ran before stays
    g_noMemoryInDims = g_noMemoryInAssignments = false;
    log.clear();
    g.SetDims();
    g.ExecuteAssignments(1, 0);
    EXPECT_EQ(g.GAIN.v(), 0.75);
    EXPECT_GE(g.SetUpEquations(), 0) << log.Said();
    EXPECT_TRUE(log.texts.empty()) << log.Said();
  }
  m->Release();
}

TEST_F(Frame, ObjectsGoBackToTheAllocatorThatMadeThem) {
  zek::AllocStats before = zek::allocStats();
  ZQ_ModelType* m = TESTDERIVEDFactory();
  ASSERT_NE(m, nullptr);
  auto* d = static_cast<ZQ_TESTDERIVED*>(m);
  d->SetDims();
  d->FLOOD_CALC.SetByUser(KRValue("Yes"));
  d->ExecuteAssignments(1, 0);
  ASSERT_EQ(d->SUB.ElementCount(), 1);
  EXPECT_GT(zek::allocStats().allocations, before.allocations + 1);
  m->AddRef();
  EXPECT_EQ(m->Release(), 1u);
  EXPECT_EQ(m->Release(), 0u);
  zek::AllocStats after = zek::allocStats();
  EXPECT_EQ(after.allocations - before.allocations, after.frees - before.frees);
}

}  // namespace
