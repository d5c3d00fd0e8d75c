// Member families on their own: typed arrays of every shape, option types,
// slots, global links and structure references outside a flowsheet, the
// multiport and the polymer port.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "boundary/dsl.h"
#include "framework/materialport_rp_si.h"
#include "framework/multiport_kinds.h"
#include "test_models.h"

namespace {

TEST(Arrays, EveryShapeBindsFindsAndFollowsItsSets) {
  ZQ_STRINGSET s1, s2, s3;
  ZQ_INTEGERSET i1, i2;
  s1.SetSetValue(ZQ_StrSetValue("A\"B\""));
  s2.SetSetValue(ZQ_StrSetValue("x\""));
  s3.SetSetValue(ZQ_StrSetValue("p\"q\"r\""));
  i1.SetSetValue(ZQ_IntSetValue(1, 2));
  i2.SetSetValue(ZQ_IntSetValue(5, 5));

  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> aI;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> aS;
  ZQ_ARRAY_II<ZQ_NOTYPE, ZQ_NOTYPE> aII;
  ZQ_ARRAY_IS<ZQ_NOTYPE, ZQ_NOTYPE> aIS;
  ZQ_ARRAY_SI<ZQ_NOTYPE, ZQ_NOTYPE> aSI;
  ZQ_ARRAY_SS<ZQ_NOTYPE, ZQ_NOTYPE> aSS;
  ZQ_ARRAY_III<ZQ_NOTYPE, ZQ_NOTYPE> aIII;
  ZQ_ARRAY_SII<ZQ_NOTYPE, ZQ_NOTYPE> aSII;
  ZQ_ARRAY_SIS<ZQ_NOTYPE, ZQ_NOTYPE> aSIS;
  ZQ_ARRAY_SSS<ZQ_NOTYPE, ZQ_NOTYPE> aSSS;
  ZQ_ARRAY_SISS<ZQ_NOTYPE, ZQ_NOTYPE> aSISS;
  aI.SetDim(i1);
  aS.SetDim(s1);
  aII.SetDim(i1, i2);
  aIS.SetDim(i1, s1);
  aSI.SetDim(s1, i1);
  aSS.SetDim(s1, s3);
  aIII.SetDim(i1, i1, i2);
  aSII.SetDim(s1, i1, i2);
  aSIS.SetDim(s1, i1, s2);
  aSSS.SetDim(s1, s2, s3);
  aSISS.SetDim(s1, i1, s2, s3);

  struct Case {
    const char* shape;
    ZQ_Matrix& array;
    int count;
    ZQ_Type* found;      // an element found with other letter case
    ZQ_Type* foundAgain; // the same element through the base's Find
  } cases[] = {
      {"I", aI, 2, &aI(2), aI.Find(2)},
      {"S", aS, 2, &aS("b"), aS.Find("B")},
      {"II", aII, 2, &aII(1, 5), aII.Find(1, 5)},
      {"IS", aIS, 4, &aIS(2, "a"), aIS.Find(2, "A")},
      {"SI", aSI, 4, &aSI("a", 2), aSI.Find("A", 2)},
      {"SS", aSS, 6, &aSS("b", "Q"), aSS.Find("B", "q")},
      {"III", aIII, 4, &aIII(2, 1, 5), aIII.Find(2, 1, 5)},
      {"SII", aSII, 4, &aSII("a", 2, 5), aSII.Find("A", 2, 5)},
      {"SIS", aSIS, 4, &aSIS("B", 1, "X"), aSIS.Find("b", 1, "x")},
      {"SSS", aSSS, 6, &aSSS("a", "X", "R"), aSSS.Find("A", "x", "r")},
      {"SISS", aSISS, 12, &aSISS("b", 2, "x", "p"), aSISS.Find("B", 2, "X", "P")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.array.ElementCount(), c.count) << c.shape;
    EXPECT_NE(c.found, nullptr) << c.shape;
    EXPECT_FALSE(c.found->IsSentinel()) << c.shape;
    EXPECT_EQ(c.found, c.foundAgain) << c.shape;
  }
  EXPECT_FALSE(vandor::HasLookupError());

  // Elements follow their sets.
  i1.SetSetValue(ZQ_IntSetValue(1, 3));
  EXPECT_EQ(aSISS.ElementCount(), 18);
  s1.SetSetValue(ZQ_StrSetValue(""));
  EXPECT_EQ(aSISS.ElementCount(), 0);
  EXPECT_EQ(aIS.ElementCount(), 0);
  EXPECT_EQ(aII.ElementCount(), 3);
  EXPECT_EQ(&*aS, &aS);
  EXPECT_EQ(&aS.v(), &aS);
}

TEST(Arrays, AMissingElementIsASentinelAndAStickyError) {
  ZQ_INTEGERSET n;
  n.SetSetValue(ZQ_IntSetValue(1, 2));
  ZQ_ARRAY_I<ZQ_TEMPERATURE, ZQ_TEMPERATURE> t;
  t.AddProperty(nullptr, "TS", nullptr, ZQ_DirNone, false);
  t.SetDim(n);
  ZQ_TEMPERATURE& missing = t(7);
  EXPECT_TRUE(missing.IsSentinel());
  EXPECT_DOUBLE_EQ(missing.v(), 25.0);  // the type's default
  ASSERT_TRUE(vandor::HasLookupError());
  EXPECT_EQ(vandor::LookupErrorText(), "no element TS(7)");
  t(8);  // the first miss is kept
  EXPECT_EQ(vandor::LookupErrorText(), "no element TS(7)");
  testing::internal::CaptureStdout();
  EXPECT_EQ(vandor::TakeLookupError(), -1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("no element TS(7)"), std::string::npos);
  EXPECT_FALSE(vandor::HasLookupError());
  EXPECT_EQ(vandor::TakeLookupError(), 0);
  EXPECT_EQ(t.Element(7), nullptr);
  EXPECT_EQ(t.Element(2), &t(2));
}

// Element access finds positions without hashing between builds; these
// change the sets under it.  Every element holds a value naming its key,
// so an element found for the wrong key shows.
double code(const char* c) { return std::toupper(static_cast<unsigned char>(c[0])) - 'A' + 1; }

TEST(Arrays, AChangedComponentListIsFoundAnewWithNoStalePosition) {
  using vandor::dsl::each;
  ZQ_COMPONENTLISTNAME list;
  ZQ_INTEGERSET stages;
  (*list).SetComponents("A\"B\"C\"");
  stages.SetSetValue(ZQ_IntSetValue(1, 2));
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> x;
  ZQ_ARRAY_IS<ZQ_NOTYPE, ZQ_NOTYPE> y;
  x.SetDim(list);
  y.SetDim(stages, list);
  for (const char* c : each(list)) {
    x(c).SetValue(code(c));
    for (int s : each(stages)) y(s, c).SetValue(10 * s + code(c));
  }
  auto expectRightElements = [&](const char* when) {
    for (const char* c : each(list)) {
      EXPECT_EQ(x(c).v(), code(c)) << when << ": " << c;
      for (int s : each(stages)) EXPECT_EQ(y(s, c).v(), 10 * s + code(c)) << when << ": " << s << c;
    }
  };
  expectRightElements("first build");

  // The same names in another order: the set keeps its storage, so the
  // address that held "A" now holds "C".  A position remembered for that
  // address would hand out A's element for C.
  const char* firstText = list.operator ZQ_STRINGSET&().v().String(0);
  (*list).SetComponents("C\"B\"A\"");
  EXPECT_EQ(list.operator ZQ_STRINGSET&().v().String(0), firstText);
  expectRightElements("reordered");

  // One component added, one taken away: the ones that stay keep their
  // elements, the new one is made, the old one is gone.
  (*list).SetComponents("C\"A\"D\"");
  stages.SetSetValue(ZQ_IntSetValue(1, 3));
  for (int s : each(stages)) y(s, "D").SetValue(10 * s + 4);
  for (const char* c : each(list)) y(3, c).SetValue(30 + code(c));
  x("d").SetValue(4);
  expectRightElements("changed");
  EXPECT_EQ(x.ElementCount(), 3);
  EXPECT_EQ(y.ElementCount(), 9);
  EXPECT_EQ(x.Element("B"), nullptr);
  EXPECT_FALSE(vandor::HasLookupError());
  EXPECT_TRUE(x("B").IsSentinel());
  EXPECT_TRUE(vandor::HasLookupError());
  testing::internal::CaptureStdout();
  EXPECT_EQ(vandor::TakeLookupError(), -1);
  testing::internal::GetCapturedStdout();
}

TEST(Arrays, KeysFromAnotherSetFindTheirOwnElements) {
  using namespace vandor::dsl;
  ZQ_STRINGSET comps, other;
  comps.SetSetValue(ZQ_StrSetValue("A\"B\"C\""));
  other.SetSetValue(ZQ_StrSetValue("c\"a\""));  // another order, other letter case
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> x;
  x.SetDim(comps);
  for (const char* c : each(comps)) x(c).SetValue(code(c));
  auto expectRightElements = [&](const char* when) {
    int seen = 0;
    auto expectOwn = [&](const char* c) {
      EXPECT_EQ(x(c).v(), code(c)) << when << ": " << c;
      ++seen;
    };
    for (const char* c : each(other)) expectOwn(c);
    for (const char* c : each(strs(Intersect(other, comps)))) expectOwn(c);
    for (const char* c : each(strs(Intersect(comps, other)))) expectOwn(c);
    EXPECT_EQ(seen, 3 * other.v().SetSize()) << when;
  };
  expectRightElements("first");
  expectRightElements("again");
  // The other set changes in place, its texts at the addresses found before.
  other.SetSetValue(ZQ_StrSetValue("b\"C\""));
  expectRightElements("other set changed");
  other.SetSetValue(ZQ_StrSetValue("a\"b\"c\"d\""));
  EXPECT_EQ(x.Element("d"), nullptr);
  EXPECT_EQ(x.Element(nullptr), nullptr);
  EXPECT_EQ(x.Element(other.v().String(3)), nullptr);
  EXPECT_EQ(x.Element(other.v().String(1))->v(), 2.0);
}

// Arrays of one set find their elements through what they know of the set
// as it stands: several arrays, one bound later, follow a change together;
// an element that outlives its place is named by the key it had; the set
// going away takes every element.
TEST(Arrays, ArraysOfOneSetFollowItTogether) {
  using vandor::dsl::each;
  // More names than are worth a scan, some longer than a set keeps inline.
  std::string names;
  for (int k = 0; k < 12; ++k)
    names += std::string(1, static_cast<char>('A' + k)) + (k % 3 == 0 ? " A NAME LONGER THAN ITS STORAGE" : "") + "\"";
  auto comps = std::make_unique<ZQ_STRINGSET>();
  comps->SetSetValue(ZQ_StrSetValue(names.c_str()));
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> x, y, z;
  x.SetDim(*comps);
  y.SetDim(*comps);
  for (const char* c : each(*comps)) {
    x(c).SetValue(code(c));
    y(c).SetValue(-code(c));
  }
  auto expectRight = [&](auto& a, double sign, const char* when) {
    ASSERT_EQ(a.ElementCount(), comps->v().SetSize()) << when;
    for (int j = 0; j < comps->v().SetSize(); ++j) {
      const char* own = comps->v().String(j);
      std::string copy(own), lower(own);
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      ASSERT_NE(a.Element(own), nullptr) << when << ": " << own;
      EXPECT_EQ(a.Element(own)->v(), sign * code(own)) << when << ": " << own;
      EXPECT_EQ(a.Element(copy.c_str()), a.Element(own)) << when << ": " << own;
      EXPECT_EQ(a.Element(lower.c_str()), a.Element(own)) << when << ": " << own;
      EXPECT_EQ(a.FindKey({ZQ_Index::of(lower.c_str())}), a.Element(own)) << when << ": " << own;
      EXPECT_EQ(a.ElementAt(j), a.Element(own)) << when << ": " << own;
    }
    EXPECT_EQ(a.Element("A"), nullptr) << when;  // only "A A NAME ..." is there
    EXPECT_EQ(a.Element("Z"), nullptr) << when;
  };
  expectRight(x, 1, "first");
  expectRight(y, -1, "first");

  // "B" leaves while something else holds its element of x; "M" comes.
  ZQ_NOTYPE* kept = x.Element("B");
  kept->AddRef();
  std::string next;
  for (const char* c : each(*comps))
    if (std::string(c) != "B") next += std::string(c) + "\"";
  comps->SetSetValue(ZQ_StrSetValue((next + "M\"").c_str()));
  x("M").SetValue(code("M"));
  y("M").SetValue(-code("M"));
  expectRight(x, 1, "changed");
  expectRight(y, -1, "changed");
  EXPECT_EQ(x.Element("B"), nullptr);
  EXPECT_NE(kept->Name().find("\"B\""), std::string::npos) << kept->Name();
  kept->Release();

  z.SetDim(*comps);
  for (const char* c : each(*comps)) z(c).SetValue(code(c));
  expectRight(z, 1, "bound after the change");

  comps.reset();
  for (auto* a : {&x, &y, &z}) {
    EXPECT_EQ(a->ElementCount(), 0);
    EXPECT_EQ(a->Element("C"), nullptr);
  }
  ZQ_STRINGSET again;
  again.SetSetValue(ZQ_StrSetValue("C\"D\""));
  x.SetDim(again);
  EXPECT_EQ(x.ElementCount(), 2);
  EXPECT_EQ(x.Element("d"), x.ElementAt(1));
}

TEST(Arrays, IntegerIndicesDenseSparseAndUnordered) {
  struct Case {
    const char* name;
    const char* set;
    std::vector<int> absent;
  } cases[] = {
      {"range", "1\":5\"", {0, 6, -1}},
      {"negative", "-3\":2\"", {-4, 3}},
      {"sparse", "1\"1000\"1000000\"", {0, 2, 999, 999999, 1000001}},
      {"unordered with gaps", "7\"3\"5\"", {4, 6, 2, 8}},
  };
  for (const auto& c : cases) {
    ZQ_INTEGERSET n;
    n.SetSetValue(ZQ_IntSetValue(c.set));
    ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> x;
    x.SetDim(n);
    for (int i : vandor::dsl::each(n)) x(i).SetValue(i);
    for (int i : vandor::dsl::each(n)) EXPECT_EQ(x.Element(i)->v(), i) << c.name;
    for (int i : c.absent) EXPECT_EQ(x.Element(i), nullptr) << c.name << " " << i;
    EXPECT_EQ(x.ElementCount(), n.v().SetSize()) << c.name;
  }
}

// Positions found from the key alone (consecutive integers, texts evenly
// spaced in the set's storage) hold for one build of the set only.
TEST(Arrays, PositionsFromTheKeyAloneFollowTheSet) {
  using vandor::dsl::each;
  ZQ_INTEGERSET n;
  n.SetSetValue(ZQ_IntSetValue(1, 3));
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> x;
  x.SetDim(n);
  for (int i : each(n)) x(i).SetValue(i);
  n.SetSetValue(ZQ_IntSetValue("3\"1\"2\"4\""));  // the same values first, in another order
  x(4).SetValue(4);
  for (int i : each(n)) EXPECT_EQ(x(i).v(), i) << i;

  // Short and long names (a long one lies outside the set's storage), and
  // a key that points into the middle of a name.
  struct Case {
    const char* name;
    const char* set;
  } cases[] = {
      {"short names", "A\"B\"C\""},
      {"long names", "A NAME LONGER THAN ITS STORAGE\"B NAME LONGER THAN ITS STORAGE\""},
      {"mixed", "A\"B NAME LONGER THAN ITS STORAGE\"C\""},
      {"one name", "A\""},
  };
  ZQ_STRINGSET other;
  other.SetSetValue(ZQ_StrSetValue("XB\"XC\"XA\""));
  for (const auto& c : cases) {
    ZQ_STRINGSET comps;
    comps.SetSetValue(ZQ_StrSetValue(c.set));
    ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> y;
    y.SetDim(comps);
    for (const char* k : each(comps)) y(k).SetValue(code(k));
    for (const char* k : each(comps)) EXPECT_EQ(y(k).v(), code(k)) << c.name << ": " << k;
    for (const char* k : each(other))
      if (ZQ_NOTYPE* e = y.Element(k + 1)) {
        EXPECT_EQ(e->v(), code(k + 1)) << c.name << ": " << k + 1;
      }
    EXPECT_EQ(y.Element(comps.v().String(0) + 1), nullptr) << c.name;
  }
}

TEST(Arrays, NewElementBuildsRegisteredObjectsOrNull) {
  ZQ_ARRAY_I<ZQ_TSUB, ZQ_TSUB> subs;
  ZQ_Type* made = subs.NewElement();
  ASSERT_NE(made, nullptr);
  auto* sub = dynamic_cast<ZQ_TSUB*>(made);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->FindProperty("GAIN"), &sub->GAIN);  // its Construct ran
  made->AddRef();
  made->Release();
  zek::failNextAllocations(1);
  EXPECT_EQ(subs.NewElement(), nullptr);
}

ZQ_OPTION_TYPE(ZQ_CORRTYPES, "Correlation 1\"Correlation 2\"User Correlation\"", "Correlation 2")

TEST(OptionTypes, ValidListAndDefault) {
  ZQ_DYNEXPORTPARAM a, b;
  const ZQ_Value* valid = a.ZQ_DefaultVALID();
  EXPECT_EQ(valid, b.ZQ_DefaultVALID());  // one object for the type
  EXPECT_EQ(a.ZQ_DefaultVALUE(), b.ZQ_DefaultVALUE());
  ASSERT_EQ(valid->value().SetSize(), 4);
  const char* entries[] = {"Ignore", "MoleFractionPort", "PolymerPort", "UnknownPort"};
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(valid->value().String(i), entries[i]);
  EXPECT_STREQ(a.ZQ_DefaultVALUE()->value().String(), entries[1]);
  EXPECT_STREQ(a.v(), "MoleFractionPort");
  EXPECT_EQ(a.Valid().SetSize(), 4);

  // Values are checked against the list without regard to case.
  EXPECT_EQ(a.SetByUser(KRValue("polymerport")), 0);
  EXPECT_EQ(KRValue::CompareCI(a.v(), "PolymerPort"), 0);
  EXPECT_LT(a.SetByUser(KRValue("Sideways")), 0);

  ZQ_CORRTYPES c;
  EXPECT_STREQ(c.v(), "Correlation 2");
  EXPECT_EQ(KRValue::CompareCI("CORRELATION 1", "Correlation 1"), 0);

  ZQ_DYNEXPORTPARAM bare(false);
  EXPECT_FALSE(bare.SystemAttributesSet());
  EXPECT_STREQ(bare.v(), "");
  EXPECT_EQ(bare.Valid().SetSize(), 0);
}

TEST(Slots, DefaultObjectAndIdentity) {
  ZQ_Virtual<ZQ_TSUB> slot;
  EXPECT_STREQ(slot.VirtualBaseType(), "Model TSUB\t2006.5");
  ZQ_Virtual<ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE>> arraySlot;
  ZQ_Virtual<ZQ_ARRAY_S<ZQ_TSUB, ZQ_TSUB>> otherArraySlot;
  EXPECT_STREQ(arraySlot.VirtualBaseType(), otherArraySlot.VirtualBaseType());
  ZQ_Type* made = arraySlot.NewDefaultVirtual();
  using NoTypeArray = ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE>;
  ASSERT_NE(dynamic_cast<NoTypeArray*>(made), nullptr);
  EXPECT_EQ(static_cast<ZQ_Matrix*>(made)->ElementCount(), 0);
  arraySlot.SetOwnedVirtual(made);
  EXPECT_EQ((*arraySlot).Array(), made);  // read through the one-index view
  // A member linked by a subclass stays its own.
  ZQ_TSUB member(true);
  slot.SetVirtual(&member);
  EXPECT_EQ(&*slot, &member);
  EXPECT_FALSE(slot.OwnsLink());
}

TEST(GlobalLinks, DefaultObjectsAndUnlinkedUse) {
  ZQ_Global<ZQ_REALPARAMETER> g;
  ZQ_Type* made = g.NewDefaultGlobal();
  ASSERT_NE(dynamic_cast<ZQ_REALPARAMETER*>(made), nullptr);
  made->AddRef();
  made->Release();
  zek::failNextAllocations(1);
  EXPECT_EQ(g.NewDefaultGlobal(), nullptr);
  // Unlinked: the sentinel, and a lookup error.
  EXPECT_TRUE((*g).IsSentinel());
  EXPECT_TRUE(vandor::HasLookupError());
  testing::internal::CaptureStdout();
  vandor::TakeLookupError();
  testing::internal::GetCapturedStdout();
}

TEST(StructureReferences, CompatibilityAndDummy) {
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_TSTRUCT> ref;
  ZQ_TSTRUCT same(true);
  ZQ_TOTHERSTRUCT other(true);
  EXPECT_TRUE(ref.CheckCompatibleStructureType(&same));
  EXPECT_FALSE(ref.CheckCompatibleStructureType(&other));
  ZQ_ModelType* dummy = ref.CreateDummyInstance();
  ASSERT_NE(dummy, nullptr);
  EXPECT_STREQ(dummy->ZQ_DefaultDESCRIPTION(), "Structure TSTRUCT\t2006.5");
  dummy->AddRef();
  dummy->Release();
  // Without a directory the reference stands on its dummy.
  EXPECT_EQ(&*ref, &static_cast<ZQ_TSTRUCT&>(ref));
  EXPECT_FALSE(ref.IsResolved());
}

TEST(Multiport, ConnectionsAndPortWalk) {
  ZQ_ZQ_MIMATERIALPORTRP_SI mp;
  EXPECT_EQ(mp.FindProperty("CONNECTION"), &mp.CONNECTION);
  EXPECT_STREQ(mp.CONNECTION.Description(), "Active Multiport connections");
  EXPECT_EQ(mp.PortCount(false), 1);
  int index = 0;
  EXPECT_EQ(mp.GetPort(index, false), &mp);
  EXPECT_EQ(index, -1);

  mp.SetDirection(ZQ_DirInput);
  mp.HostPortType(1);
  ZQ_PortType* a = mp.CreateConnectionPort("FEED1", 3);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(mp.FindConnectionPort("feed1"), a);
  EXPECT_EQ(a->HostPortTypeCode(), 1);
  EXPECT_EQ(a->Direction(), ZQ_DirInput);

  mp.UnsetIsToBeExported();
  ZQ_PortType* b = mp.CreateConnectionPort("FEED2", 3);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->IsToBeExported());
  EXPECT_EQ(mp.ConnectionNames().v().Text(), "FEED1\"FEED2\"");
  EXPECT_EQ(mp.FindConnectionPort("FEED1"), a);  // the first one stays

  EXPECT_EQ(mp.PortCount(false), 3);
  int one = 1, two = 2;
  EXPECT_EQ(mp.GetPort(one, false), a);
  EXPECT_EQ(mp.GetPort(two, false), b);
  EXPECT_EQ(mp.FindConnectionPort("FEED3"), nullptr);
}

TEST(PolymerPort, MembersDimensionsAndSpecifications) {
  zek::Recorder::instance().start();
  ZQ_MATERIALPORTRP_SI port(true);
  zek::Recorder::instance().stop();
  std::vector<std::string> names;
  for (ZQ_Type* p : port.Properties()) names.push_back(p->Name());
  std::vector<std::string> expected = {
      "ComponentList", "LINKED", "EXPORTAS", "F", "T", "P", "H", "V", "Z", "SEGMENTS", "SITES",
      "ATTS", "SEGATTS", "SITEATTS", "SITESEGATTS", "CATATTS", "CATSITEATTS", "POLSCALAR",
      "POLSEG", "POLSITE", "POLSITESEG", "CATSCALAR", "CATSITE"};
  EXPECT_EQ(names, expected);
  EXPECT_STREQ(port.F.Description(), "Molar flow rate");
  EXPECT_EQ(port.EXPORTAS.Description(), nullptr);
  EXPECT_TRUE(port.ContainerDerivesFrom("port materialportrp_si\t2006.5"));
  EXPECT_TRUE(port.ContainerDerivesFrom("Port GENERICPORT\t2006.5"));

  (*port.ComponentList).SetComponents("A\"B\"");
  port.SEGMENTS.SetSetValue(ZQ_StrSetValue("S1\""));
  port.SITES.SetSetValue(ZQ_IntSetValue(1, 2));
  port.ATTS.SetSetValue(ZQ_StrSetValue("ZMOM\"FMOM\""));
  port.SEGATTS.SetSetValue(ZQ_StrSetValue("SFLOW\""));
  port.SITESEGATTS.SetSetValue(ZQ_StrSetValue("X\""));
  port.SetDims();
  EXPECT_EQ(port.Z.ElementCount(), 2);
  EXPECT_EQ(port.POLSCALAR.ElementCount(), 2);
  EXPECT_EQ(port.POLSEG.ElementCount(), 1);
  EXPECT_EQ(port.POLSITE.ElementCount(), 0);  // SITEATTS empty
  EXPECT_EQ(port.POLSITESEG.ElementCount(), 2);
  EXPECT_EQ(port.CATSITE.ElementCount(), 0);

  port.EXPORTAS.SetByUser(KRValue("Ignore"));
  port.EXPORTAS.ResetAssignmentLevels();  // a user value stays the user's
  zek::Recorder::instance().start();
  EXPECT_EQ(port.ExecuteAssignments(4, 2), 0);
  zek::Recorder::instance().stop();
  std::vector<int> sequences;
  for (const auto& line : zek::Recorder::instance().calls("Assign")) {
    auto last = line.rfind(", ");
    sequences.push_back(std::stoi(line.substr(last + 2)));
    EXPECT_NE(line.find(", 2, 4, "), std::string::npos) << line;  // context 2, level 4
  }
  // One statement per number; loops repeat theirs once per element.
  std::vector<int> expectedSeq = {1, 2, 3, 4, 5, 6, 7, 7, 8, 8, 9, 11, 11};
  EXPECT_EQ(sequences, expectedSeq);
  EXPECT_STREQ(port.EXPORTAS.v(), "Ignore");
  EXPECT_EQ(port.Z("b").Spec(), ZQ_Fixed);
  EXPECT_EQ(port.POLSITESEG("S1", 2, "X").Spec(), ZQ_Fixed);
  EXPECT_EQ(port.F.Spec(), ZQ_Fixed);
}

TEST(PolymerPort, FreshPortWithEmptySets) {
  ZQ_MATERIALPORTRP_SI port;
  port.SetDims();
  zek::Recorder::instance().start();
  port.ExecuteAssignments(1, 0);
  zek::Recorder::instance().stop();
  EXPECT_EQ(zek::Recorder::instance().calls("Assign").size(), 6u);
  EXPECT_STREQ(port.EXPORTAS.v(), "MoleFractionPort");
  EXPECT_EQ(port.Z.ElementCount(), 0);
}

}  // namespace

// Members by name in a container of many (the polymer port's 23): each
// found in any case, nothing under a name it does not have, and a member
// renamed after the first look-up found under its new name alone.
TEST(PolymerPort, MembersFoundByNameAfterARename) {
  ZQ_MATERIALPORTRP_SI port(true);
  ASSERT_GT(port.Properties().size(), 8u);
  for (ZQ_Type* p : port.Properties()) {
    std::string lower = p->Name();
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(port.FindProperty(p->Name().c_str()), p) << p->Name();
    EXPECT_EQ(port.FindProperty(lower.c_str()), p) << lower;
  }
  for (const char* absent : {"", "FF", "Z(1)", "COMPONENTLISTS"}) EXPECT_EQ(port.FindProperty(absent), nullptr) << absent;
  port.T.SetIdentity(&port, "TEMPERATURE");
  EXPECT_EQ(port.FindProperty("temperature"), &port.T);
  EXPECT_EQ(port.FindProperty("T"), nullptr);
  EXPECT_EQ(port.FindProperty("P"), &port.P);
}
