// The stand-in flowsheet: links, build rounds, precedence and rebuilds.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/zek/zek_assembly.h"
#include "test_models.h"
#include "tests/support/message_log.h"

VR_MODEL_EXPORTS(THOLDER)
VR_MODEL_EXPORTS(TSUB)
VR_MODEL_EXPORTS(TSUB2)
VR_MODEL_EXPORTS(TSTRUCT)
VR_MODEL_EXPORTS(TOTHERSTRUCT)

// A model whose length is a slot holding a parameter, and a parameter that
// reads it back.
class ZQ_TPARAMSLOT : public ZQ_Frame<ZQ_TPARAMSLOT, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TPARAMSLOT(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TPARAMSLOT\t2006.5"; }
  ZQ_Virtual<ZQ_REALPARAMETER> LEN;
  ZQ_REALPARAMETER TWICE;
  template <class R_>
  void members(R_& r) {
    r(LEN, "LEN", nullptr);
    r(TWICE, "TWICE", nullptr);
  }
  template <class A>
  void assignments(A& a) {
    a(1, *LEN, 1.0);
    a(2, TWICE, 2 * (*LEN).v());
  }
};
VR_MODEL_EXPORTS(TPARAMSLOT)

// A model that lays itself out in its assignments, and a model that refers
// to one and reads the layout in its own.
class ZQ_TLAYOUT : public ZQ_Frame<ZQ_TLAYOUT, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TLAYOUT(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TLAYOUT\t2006.5"; }
  ZQ_INTEGERPARAMETER WANTED;
  ZQ_INTEGERPARAMETER COUNT;
  template <class R_>
  void members(R_& r) {
    r(WANTED, "WANTED", nullptr);
    r(COUNT, "COUNT", nullptr);
  }
  template <class A>
  void assignments(A& a) {
    a(1, WANTED, 3);
    a(2, COUNT, 2 * WANTED.v());
  }
};
class ZQ_TREADER : public ZQ_Frame<ZQ_TREADER, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TREADER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TREADER\t2006.5"; }
  ZQ_External<ZQ_TLAYOUT> LAYOUT;
  ZQ_INTEGERPARAMETER SEEN;
  template <class R_>
  void members(R_& r) {
    r(LAYOUT, "LAYOUT", nullptr);
    r(SEEN, "SEEN", nullptr);
  }
  template <class A>
  void assignments(A& a) {
    a(1, SEEN, (*LAYOUT).COUNT.v());
  }
};
VR_MODEL_EXPORTS(TREADER)

namespace {

class FlowsheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zek::clearDiagnostics();
    fs.RegisterFactory("THOLDER", THOLDERFactory);
    fs.RegisterFactory("TSUB", TSUBFactory);
    fs.RegisterFactory("TSUB2", TSUB2Factory);
    fs.RegisterFactory("TSTRUCT", TSTRUCTFactory);
    fs.RegisterFactory("TOTHERSTRUCT", TOTHERSTRUCTFactory);
    ASSERT_TRUE(fs.SetComponents("Default", "WATER\"ETHANOL\"")) << fs.Error();
  }
  template <class T>
  T& at(const std::string& path) {
    ZQ_Type* t = fs.Find(path);
    EXPECT_NE(t, nullptr) << path << ": " << fs.Error();
    T* typed = dynamic_cast<T*>(t);
    EXPECT_NE(typed, nullptr) << path;
    return *typed;
  }
  zek::Flowsheet fs;
};

TEST_F(FlowsheetTest, SubModelExternalsReachTheirHolderAndAssignmentsLandNextRound) {
  ASSERT_NE(fs.AddModel("THOLDER", "H1"), nullptr);
  ASSERT_TRUE(fs.AddStructure("TSTRUCT", "S1"));
  ASSERT_TRUE(fs.SetValue("H1.WITHSUB", KRValue("Yes")));
  zek::BuildResult r = fs.Build();
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_GE(r.rounds, 2);

  auto& holder = *dynamic_cast<ZQ_THOLDER*>(fs.Model("H1"));
  ASSERT_EQ(holder.SUB.ElementCount(), 1);
  ZQ_TSUB& sub = holder.SUB(1);
  EXPECT_EQ(&*sub.T, &holder.T);
  EXPECT_EQ(&*sub.MODE, &holder.MODE);
  EXPECT_STREQ((*sub.MODE).v(), "Fast");
  // The holder's assignment into the sub-model outranks the sub-model's own.
  EXPECT_DOUBLE_EQ(sub.GAIN.v(), 2.0);
  // A structure named by the holder's assignment.
  EXPECT_TRUE(sub.ST.IsResolved());
  EXPECT_EQ(&*sub.ST, fs.Structure("S1"));
  EXPECT_EQ((*sub.ST).SPECIES.v().SetSize(), 2);
  // The sub-model takes its holder's component list.
  EXPECT_EQ(sub.X.ElementCount(), 2);
  EXPECT_DOUBLE_EQ(sub.X("water").v(), 0.5);
  EXPECT_EQ(&at<ZQ_REALVARIABLE>("H1.SUB(1).X(\"ETHANOL\")"), &sub.X("ETHANOL"));
}

TEST_F(FlowsheetTest, GlobalLinksShareOneValueAndComeFirst) {
  ZQ_ModelType* h1 = fs.AddModel("THOLDER", "H1");
  ZQ_ModelType* h2 = fs.AddModel("THOLDER", "H2");
  ASSERT_TRUE(h1 && h2);
  fs.SetValue("H2.WITHSUB", KRValue("Yes"));
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  auto& a = *dynamic_cast<ZQ_THOLDER*>(h1);
  auto& b = *dynamic_cast<ZQ_THOLDER*>(h2);
  EXPECT_EQ(&*a.R, &*b.R);
  EXPECT_EQ(&*a.R, &*b.SUB(1).R);
  EXPECT_EQ(&*a.R, fs.Global("r"));
  EXPECT_DOUBLE_EQ((*a.R).v(), 8.31433);
  EXPECT_STREQ((*a.GLOBALLIQHEAD).v(), "Yes");
  // A user's value of a global wins over every model's default.
  ASSERT_TRUE(fs.SetValue("R", KRValue(8.314)));
  ASSERT_TRUE(fs.Build().ok);
  EXPECT_DOUBLE_EQ((*b.SUB(1).R).v(), 8.314);
  // Registration: global links first, by lower-case name.
  EXPECT_EQ(a.Properties()[1]->Name(), "GLOBALLIQHEAD");
  EXPECT_EQ(a.Properties()[2]->Name(), "R");
}

TEST_F(FlowsheetTest, TopLevelExternalsGetMembersOfTheirOwn) {
  ZQ_ModelType* s1 = fs.AddModel("TSUB", "A");
  ZQ_ModelType* s2 = fs.AddModel("TSUB", "B");
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  auto& a = *dynamic_cast<ZQ_TSUB*>(s1);
  auto& b = *dynamic_cast<ZQ_TSUB*>(s2);
  EXPECT_NE(&*a.T, &*b.T);  // never shared
  EXPECT_EQ(&*a.T, fs.StandIn("A", "T"));
  EXPECT_FALSE((*a.T).IsSentinel());
  ASSERT_TRUE(fs.SetValue("A.T", KRValue(80.0)));
  EXPECT_DOUBLE_EQ((*a.T).v(), 80.0);
  EXPECT_DOUBLE_EQ((*b.T).v(), 25.0);
  // A structure name that never resolves: the dummy, and a diagnostic.
  EXPECT_FALSE(a.ST.IsResolved());
  EXPECT_TRUE((*a.ST).ContainerDerivesFrom("Structure TSTRUCT\t2006.5"));
}

// A top-level model's reference to a model: the stand-in is built in every
// round just before the model, so the model reads it laid out from the
// first round on; its members take values by path through the reference.
TEST_F(FlowsheetTest, StandInModelsAreBuiltBeforeTheirModel) {
  fs.RegisterFactory("TREADER", TREADERFactory);
  auto* reader = dynamic_cast<ZQ_TREADER*>(fs.AddModel("TREADER", "R"));
  ASSERT_NE(reader, nullptr);
  ASSERT_TRUE(fs.SetValue("R.LAYOUT.WANTED", KRValue(5)));
  zek::BuildResult r = fs.Build();
  ASSERT_TRUE(r.ok) << r.error;
  auto* layout = dynamic_cast<ZQ_TLAYOUT*>(fs.StandIn("R", "LAYOUT"));
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->COUNT.v(), 10);
  EXPECT_EQ(reader->SEEN.v(), 10);
  std::vector<ZQ_Container*> all = fs.Containers();
  auto at = [&](ZQ_Container* c) { return std::find(all.begin(), all.end(), c) - all.begin(); };
  EXPECT_LT(at(layout), at(reader));
}

TEST_F(FlowsheetTest, StructureOfTheWrongTypeIsRefused) {
  ASSERT_TRUE(fs.AddStructure("TOTHERSTRUCT", "S1"));
  ASSERT_TRUE(fs.AddModel("THOLDER", "H1"));
  fs.SetValue("H1.WITHSUB", KRValue("Yes"));
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  ZQ_TSUB& sub = dynamic_cast<ZQ_THOLDER*>(fs.Model("H1"))->SUB(1);
  EXPECT_FALSE(sub.ST.IsResolved());
  EXPECT_NE(&*sub.ST, static_cast<ZQ_ModelType*>(fs.Structure("S1")));
  // The dummy got its defaults like a sub-model.
  EXPECT_EQ((*sub.ST).SPECIES.v().SetSize(), 2);
  bool noted = false;
  for (const auto& d : zek::diagnostics())
    noted = noted || d.find("of another type") != std::string::npos;
  EXPECT_TRUE(noted);
}

TEST_F(FlowsheetTest, SlotsTakeTheirDefaultOrANamedDerivedType) {
  ASSERT_TRUE(fs.AddModel("THOLDER", "H1"));
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  auto& h = *dynamic_cast<ZQ_THOLDER*>(fs.Model("H1"));
  ZQ_TSUB* first = &*h.SLOT;
  EXPECT_STREQ(first->ZQ_DefaultDESCRIPTION(), "Model TSUB\t2006.5");
  EXPECT_EQ(&*first->T, &h.T);  // the slot's object is a sub-model

  ASSERT_TRUE(fs.SetValue("H1.SLOT", KRValue("TSUB2")));
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  EXPECT_STREQ((*h.SLOT).ZQ_DefaultDESCRIPTION(), "Model TSUB2\t2006.5");
  EXPECT_NE(fs.Find("H1.SLOT.EXTRA"), nullptr);

  zek::clearDiagnostics();
  ASSERT_TRUE(fs.SetValue("H1.SLOT", KRValue("THOLDER")));  // not a TSUB
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  EXPECT_STREQ((*h.SLOT).ZQ_DefaultDESCRIPTION(), "Model TSUB2\t2006.5");
  EXPECT_FALSE(zek::diagnostics().empty());
}

// A number set on a slot by path is for the parameter the slot holds, set
// as the user's once the build links it; a text still names the slot's type.
TEST_F(FlowsheetTest, ANumberOnASlotReachesTheParameterItHolds) {
  fs.RegisterFactory("TPARAMSLOT", TPARAMSLOTFactory);
  ASSERT_TRUE(fs.AddModel("TPARAMSLOT", "P"));
  ASSERT_TRUE(fs.SetValue("P.LEN", KRValue(2.5))) << fs.Error();
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  auto& p = *dynamic_cast<ZQ_TPARAMSLOT*>(fs.Model("P"));
  EXPECT_EQ((*p.LEN).v(), 2.5);  // the user's outranks the model's 1
  EXPECT_EQ(p.TWICE.v(), 5.0);
  EXPECT_STREQ(p.LEN.v(), "");

  ASSERT_TRUE(fs.SetValue("P.LEN", KRValue(4)));  // linked now: set at once
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  EXPECT_EQ(p.TWICE.v(), 8.0);

  ASSERT_TRUE(fs.SetValue("P.LEN", KRValue("REALPARAMETER")));
  EXPECT_STREQ(p.LEN.v(), "REALPARAMETER");

  // On a slot that holds a model a number is refused, naming the path.
  ASSERT_TRUE(fs.AddModel("THOLDER", "H1"));
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  EXPECT_FALSE(fs.SetValue("H1.SLOT", KRValue(2.0)));
  EXPECT_NE(fs.Error().find("H1.SLOT"), std::string::npos) << fs.Error();
}

TEST_F(FlowsheetTest, PresenceSetCreatesAndRemovesTheSubModel) {
  ASSERT_TRUE(fs.AddModel("THOLDER", "H1"));
  ASSERT_TRUE(fs.Build().ok);
  auto& h = *dynamic_cast<ZQ_THOLDER*>(fs.Model("H1"));
  EXPECT_EQ(h.SUB.ElementCount(), 0);
  fs.SetValue("H1.WITHSUB", KRValue("yes"));
  ASSERT_TRUE(fs.Build().ok);
  EXPECT_EQ(h.SUB.ElementCount(), 1);
  fs.SetValue("H1.WITHSUB", KRValue("No"));
  ASSERT_TRUE(fs.Build().ok);
  EXPECT_EQ(h.SUB.ElementCount(), 0);
}

TEST_F(FlowsheetTest, RebuildKeepsValuesAndRederivesSpecifications) {
  ASSERT_TRUE(fs.AddModel("TSUB", "A"));
  ASSERT_TRUE(fs.Build().ok);
  auto& a = *dynamic_cast<ZQ_TSUB*>(fs.Model("A"));
  EXPECT_EQ(a.K.Spec(), ZQ_Fixed);
  EXPECT_DOUBLE_EQ(a.K.v(), 10.0);
  a.K.SetValue(12.5);  // as a solve would leave it
  a.X("WATER").SetValue(0.9);
  ASSERT_TRUE(fs.SetComponents("Default", "WATER\"ETHANOL\"METHANOL\"")) << fs.Error();
  ASSERT_TRUE(fs.Build().ok);
  EXPECT_DOUBLE_EQ(a.K.v(), 12.5);               // kept
  EXPECT_DOUBLE_EQ(a.X("WATER").v(), 0.9);        // kept
  EXPECT_DOUBLE_EQ(a.X("METHANOL").v(), 0.5);     // new: takes its default
  EXPECT_EQ(a.K.Spec(), ZQ_Fixed);                // re-derived
  // A user's specification outranks the model's.
  ASSERT_TRUE(fs.SetSpec("A.K", ZQ_Free));
  ASSERT_TRUE(fs.Build().ok);
  EXPECT_EQ(a.K.Spec(), ZQ_Free);
}

// A model whose assignments never settle: it flips a set every call.
class ZQ_TFLIP : public ZQ_Frame<ZQ_TFLIP, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TFLIP(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TFLIP\t2006.5"; }
  ZQ_INTEGERSET N;
  template <class R>
  void members(R& r) {
    r(N, "N", nullptr);
  }
  template <class A>
  void assignments(A& a) {
    a(1, N, ZQ_IntSetValue(1, N.v().SetSize() == 1 ? 2 : 1));
  }
};

TEST_F(FlowsheetTest, RoundsAreBoundedWithAClearError) {
  ASSERT_TRUE(fs.AdoptModel(new ZQ_TFLIP(true), "F1"));
  fs.Model("F1")->AddRef();
  zek::BuildResult r = fs.Build(10);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.rounds, 10);
  EXPECT_NE(r.error.find("still changes after 10 build rounds"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("F1.N"), std::string::npos) << r.error;
}

// A model holding a sub-model whose external references find nothing.
class ZQ_TBARE : public ZQ_Frame<ZQ_TBARE, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TBARE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TBARE\t2006.5"; }
  ZQ_TSUB INNER;
  template <class R>
  void members(R& r) {
    r(INNER, "INNER", nullptr);
  }
};

TEST_F(FlowsheetTest, MissingExternalTargetsAreNamed) {
  auto* bare = new ZQ_TBARE(true);
  bare->AddRef();
  ASSERT_TRUE(fs.AdoptModel(bare, "B1"));
  zek::BuildResult r = fs.Build();
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("B1.INNER (TSUB): external reference \"T\" has no target"),
            std::string::npos)
      << r.error;
  EXPECT_NE(r.error.find("\"MODE\""), std::string::npos) << r.error;
}

TEST_F(FlowsheetTest, PathsAndErrors) {
  ASSERT_TRUE(fs.AddModel("THOLDER", "H1"));
  EXPECT_EQ(fs.AddModel("THOLDER", "h1"), nullptr);  // names ignore case
  EXPECT_EQ(fs.AddModel("NOSUCH", "X"), nullptr);
  EXPECT_NE(fs.Error().find("unknown model type"), std::string::npos);
  ASSERT_TRUE(fs.Build().ok);
  EXPECT_EQ(fs.Find("H1.NOPE"), nullptr);
  EXPECT_NE(fs.Error().find("has no member \"NOPE\""), std::string::npos);
  EXPECT_EQ(fs.Find("H1.SUB(1)"), nullptr);
  EXPECT_FALSE(fs.SetValue("H1.WITHSUB", KRValue("Maybe")));  // not a valid option
  EXPECT_NE(fs.Find("h1.t"), nullptr);
}

// The natural order: everything set by path before the one build, links,
// globals and elements the build makes included.
TEST_F(FlowsheetTest, ValuesSetBeforeTheFirstBuildReachWhatTheBuildMakes) {
  ASSERT_TRUE(fs.AddModel("TSUB", "A"));
  ASSERT_TRUE(fs.AddModel("THOLDER", "H1"));
  ASSERT_TRUE(fs.SetValue("A.T", KRValue(80.0)));         // a top-level model's reference
  ASSERT_TRUE(fs.SetValue("R", KRValue(8.314)));          // a global value
  ASSERT_TRUE(fs.SetValue("H1.WITHSUB", KRValue("Yes")));
  ASSERT_TRUE(fs.SetValue("H1.SUB(1).GAIN", KRValue(7.0)));  // an element the build makes
  ASSERT_TRUE(fs.SetSpec("H1.SUB(1).K", ZQ_Free));
  zek::BuildResult r = fs.Build();
  ASSERT_TRUE(r.ok) << r.error;
  auto& a = *dynamic_cast<ZQ_TSUB*>(fs.Model("A"));
  auto& h = *dynamic_cast<ZQ_THOLDER*>(fs.Model("H1"));
  EXPECT_DOUBLE_EQ((*a.T).v(), 80.0);
  EXPECT_DOUBLE_EQ((*a.R).v(), 8.314);  // the user's, over every model's default
  ASSERT_EQ(h.SUB.ElementCount(), 1);
  EXPECT_DOUBLE_EQ(h.SUB(1).GAIN.v(), 7.0);  // over the holder's assignment
  EXPECT_EQ(h.SUB(1).K.Spec(), ZQ_Free);
  // Still the user's after a rebuild.
  ASSERT_TRUE(fs.SetValue("H1.MODE", KRValue("Slow")));
  ASSERT_TRUE(fs.Build().ok);
  EXPECT_DOUBLE_EQ(h.SUB(1).GAIN.v(), 7.0);
}

TEST_F(FlowsheetTest, PathsThatNeverExistAreErrorsNamingThem) {
  ASSERT_TRUE(fs.AddModel("THOLDER", "H1"));
  // A member the model does not have: at once.
  EXPECT_FALSE(fs.SetValue("H1.NOPE", KRValue(1.0)));
  EXPECT_NE(fs.Error().find("H1 has no member \"NOPE\""), std::string::npos) << fs.Error();
  EXPECT_FALSE(fs.SetValue("H1.T.X", KRValue(1.0)));
  // What the build does not make: at the build, every one named.
  ASSERT_TRUE(fs.SetValue("H1.SUB(2).GAIN", KRValue(1.0)));
  ASSERT_TRUE(fs.SetValue("NOWHERE.X", KRValue(1.0)));
  zek::BuildResult r = fs.Build();
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("\"H1.SUB(2).GAIN\": no element SUB(2)"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("\"NOWHERE\""), std::string::npos) << r.error;
  // Reported once: the next build is clean.
  EXPECT_TRUE(fs.Build().ok) << fs.Error();
}

TEST_F(FlowsheetTest, ComponentListsAreCheckedAgainstTheTable) {
  ASSERT_TRUE(fs.AddModel("TSUB", "A"));
  ASSERT_TRUE(fs.Build().ok);
  EXPECT_FALSE(fs.NeedsBuild());
  EXPECT_FALSE(fs.SetComponents("Default", "WATER\"UNOBTAINIUM\""));
  EXPECT_NE(fs.Error().find("unknown component \"UNOBTAINIUM\""), std::string::npos) << fs.Error();
  EXPECT_FALSE(fs.NeedsBuild());  // a refused list changes nothing
  ASSERT_TRUE(fs.SetComponents("Default", "water\"ETHANOL\"METHANOL\"")) << fs.Error();
  EXPECT_TRUE(fs.NeedsBuild());
  ASSERT_TRUE(fs.Build().ok);
  auto& a = *dynamic_cast<ZQ_TSUB*>(fs.Model("A"));
  EXPECT_EQ(a.X.ElementCount(), 3);
  EXPECT_NE(fs.Find("A.X(\"METHANOL\")"), nullptr);
}

// A note about what the build made goes to the host's sink, at the level
// of information, once however often it is built and solved, and again
// when a variable newly joins it.
TEST_F(FlowsheetTest, FreeVariablesInNoEquationAreNotedOnceThroughTheSink) {
  vandor_test::MessageLog sink;
  zek::SetMessageSink(&sink);
  ASSERT_TRUE(fs.AddModel("TSUB", "A"));
  auto assembleTwice = [&] {
    ASSERT_TRUE(fs.Build().ok) << fs.Error();
    for (int solve = 0; solve < 2; ++solve) {
      zek::Assembly system(fs);
      ASSERT_TRUE(system.Assemble()) << system.Error();
    }
  };
  ASSERT_NO_FATAL_FAILURE(assembleTwice());
  ASSERT_TRUE(fs.SetValue("A.GAIN", KRValue(2.0)));  // a rebuild that changes nothing here
  ASSERT_NO_FATAL_FAILURE(assembleTwice());
  ASSERT_TRUE(fs.SetSpec("A.K", ZQ_Free));
  ASSERT_NO_FATAL_FAILURE(assembleTwice());
  zek::SetMessageSink(nullptr);
  std::vector<std::string> notes;
  for (size_t k = 0; k < sink.texts.size(); ++k)
    if (sink.texts[k].find(zek::kIdleVariables) != std::string::npos) {
      notes.push_back(sink.texts[k]);
      EXPECT_EQ(sink.statuses[k], zek::LevelStatus(zek::MessageLevel::Information));
    }
  ASSERT_EQ(notes.size(), 2u) << sink.Said();  // the first, and the one A.K joins
  EXPECT_EQ(notes[0],
            "host information: free variable(s) in no equation (2 in 1 model(s)): "
            "A.X(\"WATER\") A.X(\"ETHANOL\")");
  EXPECT_EQ(notes[1],
            "host information: free variable(s) in no equation (3 in 1 model(s)): "
            "A.K A.X(\"WATER\") A.X(\"ETHANOL\")");
}

}  // namespace

namespace {

// The messages of `sink` that contain `part`, with their statuses.
std::vector<std::pair<std::string, int>> MessagesWith(const vandor_test::MessageLog& sink,
                                                       const std::string& part) {
  std::vector<std::pair<std::string, int>> out;
  for (size_t k = 0; k < sink.texts.size(); ++k)
    if (sink.texts[k].find(part) != std::string::npos) out.emplace_back(sink.texts[k], sink.statuses[k]);
  return out;
}

// Where a report shows the first paths only, the call it ends with, read
// from its text; empty when it names none.
std::string WhereAll(const std::string& text) {
  const std::string call = "all of them: Flowsheet::ReportedPaths(\"";
  const size_t from = text.find(call);
  if (from == std::string::npos || text.compare(text.size() - 2, 2, "\")") != 0) return {};
  const size_t start = from + call.size();
  return text.substr(start, text.size() - 2 - start);
}

// A condition that many models meet is said once, not once per model nor
// once per build: at its own level with how many, in how many models, the
// first few paths and the call that gives them all.  Eight models, each
// with a structure reference that names nothing and two free variables in
// no equation (X over the two components), built and solved twice, the
// second build after a change that leaves both conditions as they were.
TEST_F(FlowsheetTest, ConditionsOfManyModelsAreSaidOnceWithTheirCount) {
  vandor_test::MessageLog sink;
  zek::SetMessageSink(&sink);
  for (int k = 1; k <= 8; ++k) ASSERT_TRUE(fs.AddModel("TSUB", "T" + std::to_string(k))) << fs.Error();
  for (int build = 0; build < 2; ++build) {
    if (build == 1) {
      ASSERT_TRUE(fs.SetValue("T1.GAIN", KRValue(3.0))) << fs.Error();
    }
    ASSERT_TRUE(fs.Build().ok) << fs.Error();
    for (int solve = 0; solve < 2; ++solve) {
      zek::Assembly system(fs);
      ASSERT_TRUE(system.Assemble()) << system.Error();
    }
  }
  zek::SetMessageSink(nullptr);
  const auto dummy = MessagesWith(sink, "using a dummy instance");
  ASSERT_EQ(dummy.size(), 1u) << sink.Said();
  EXPECT_EQ(dummy[0].first,
            "host information: no structure named; using a dummy instance (8 in 8 model(s)): "
            "T1.ST T2.ST T3.ST T4.ST T5.ST and 3 more; "
            "all of them: Flowsheet::ReportedPaths(\"no structure named; using a dummy instance\")");
  // No name is what a model without such a structure has: a note.
  EXPECT_EQ(dummy[0].second, zek::LevelStatus(zek::MessageLevel::Information));
  EXPECT_EQ(fs.ReportedPaths(WhereAll(dummy[0].first)),
            (std::vector<std::string>{"T1.ST", "T2.ST", "T3.ST", "T4.ST", "T5.ST", "T6.ST", "T7.ST", "T8.ST"}));
  const auto idle = MessagesWith(sink, zek::kIdleVariables);
  ASSERT_EQ(idle.size(), 1u) << sink.Said();
  EXPECT_EQ(idle[0].first,
            "host information: free variable(s) in no equation (16 in 8 model(s)): "
            "T1.X(\"WATER\") T1.X(\"ETHANOL\") T2.X(\"WATER\") T2.X(\"ETHANOL\") T3.X(\"WATER\") "
            "and 11 more; all of them: Flowsheet::ReportedPaths(\"free variable(s) in no equation\")");
  EXPECT_EQ(idle[0].second, zek::LevelStatus(zek::MessageLevel::Information));
  const std::vector<std::string>& all = fs.ReportedPaths(WhereAll(idle[0].first));
  ASSERT_EQ(all.size(), 16u);
  EXPECT_EQ(all.back(), "T8.X(\"ETHANOL\")");
}

// A condition is said again when it went away and came back, for the
// models it came back for (with those it stands for), or for a new
// flowsheet; never while it stands.  Two models whose structure names are
// mended and broken build by build, each build solved twice.
TEST_F(FlowsheetTest, AConditionMendedAndBrokenAgainIsSaidAgain) {
  const std::string unnamed = "no structure named; using a dummy instance";
  struct Step {
    const char *t1, *t2;
    std::vector<std::string> said;      // the notes and warnings this build adds
    std::vector<std::string> standing;  // the references on their dummies, unnamed
  };
  const std::vector<Step> steps = {
      {"", "", {"(2 in 2 model(s)): T1.ST T2.ST"}, {"T1.ST", "T2.ST"}},
      {"", "", {}, {"T1.ST", "T2.ST"}},  // a rebuild, as a solve after a changed option does
      {"S1", "", {}, {"T2.ST"}},
      {"", "", {"(2 in 2 model(s)): T1.ST T2.ST"}, {"T1.ST", "T2.ST"}},  // T1 back
      {"S1", "S1", {}, {}},
      {"S1", "", {"T2.ST: "}, {"T2.ST"}},
      {"S9", "", {"T1.ST: no structure \"S9\"; using a dummy instance"}, {"T2.ST"}},  // another condition
      {"S1", "", {}, {"T2.ST"}},
      {"S9", "", {"T1.ST: no structure \"S9\""}, {"T2.ST"}},  // gone and back
  };
  auto run = [&](zek::Flowsheet& sheet, const std::vector<Step>& table) {
    vandor_test::MessageLog sink;
    zek::SetMessageSink(&sink);
    for (size_t k = 0; k < table.size(); ++k) {
      const Step& step = table[k];
      SCOPED_TRACE("step " + std::to_string(k));
      sink.clear();
      ASSERT_TRUE(sheet.SetValue("T1.ST", KRValue(step.t1))) << sheet.Error();
      ASSERT_TRUE(sheet.SetValue("T2.ST", KRValue(step.t2))) << sheet.Error();
      ASSERT_TRUE(sheet.SetValue("T1.GAIN", KRValue(1.0 + k))) << sheet.Error();
      ASSERT_TRUE(sheet.Build().ok) << sheet.Error();
      for (int solve = 0; solve < 2; ++solve) {
        zek::Assembly system(sheet);
        ASSERT_TRUE(system.Assemble()) << system.Error();
      }
      const auto warned = MessagesWith(sink, "using a dummy instance");
      ASSERT_EQ(warned.size(), step.said.size()) << sink.Said();
      for (size_t w = 0; w < warned.size(); ++w) {
        EXPECT_NE(warned[w].first.find(step.said[w]), std::string::npos) << warned[w].first;
        // A name that finds nothing is a warning, no name a note.
        const bool named = step.said[w].find("no structure \"") != std::string::npos;
        EXPECT_EQ(warned[w].second,
                  zek::LevelStatus(named ? zek::MessageLevel::Warning : zek::MessageLevel::Information));
      }
      EXPECT_EQ(sheet.ReportedPaths(unnamed), step.standing);
    }
    zek::SetMessageSink(nullptr);
  };
  ASSERT_TRUE(fs.AddStructure("TSTRUCT", "S1"));
  for (const char* m : {"T1", "T2"}) ASSERT_TRUE(fs.AddModel("TSUB", m));
  ASSERT_NO_FATAL_FAILURE(run(fs, steps));
  // A new flowsheet: said again.
  zek::Flowsheet other;
  other.RegisterFactory("TSUB", TSUBFactory);
  for (const char* m : {"T1", "T2"}) ASSERT_TRUE(other.AddModel("TSUB", m));
  ASSERT_NO_FATAL_FAILURE(run(other, {{"", "", {"(2 in 2 model(s)): T1.ST T2.ST"}, {"T1.ST", "T2.ST"}}}));
}

// A single model meeting a condition is named as before.
TEST(GroupedReports, OnePathIsNamedWithItsCondition) {
  EXPECT_EQ(zek::GroupedReport("no structure named", {"A.ST"}, "W"), "A.ST: no structure named");
  // Every path shown: no call for the whole list.
  EXPECT_EQ(zek::GroupedReport("c", {"A.X", "A.Y", "B(2).Z"}, "W"), "c (3 in 2 model(s)): A.X A.Y B(2).Z");
}

}  // namespace
