// The distribution instance classes of the distributed coolant: alone
// through their factories, and held as the coolant holds them, where they
// must give what the library's own domain and distribution give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "models/reactors/coolant/instances.h"
#include "models/reactors/distribution/distribution.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/support/factory_made.h"
#include "tests/support/message_log.h"

extern "C" {
ZQ_ModelType* DOMAINREVFactory();
ZQ_ModelType* DISTRIBUTION1DREVFactory();
extern int _CompatibilityZQ_VP;
extern int _JacDataZQ_VFC;
int* ZQ_VXLENPropertyInfo();
ZQ_ModelType* ZQ_VXLENFactory();
ZQ_ModelType* ZQ_VSECTIONFactory();
ZQ_ModelType* ZQ_VPFactory();
ZQ_ModelType* ZQ_VHFactory();
ZQ_ModelType* ZQ_VFHFactory();
ZQ_ModelType* ZQ_VFCFactory();
}

// A holder as the distributed coolant builds its profiles: a domain XLEN,
// the distributions H and P and one FC per component (all made by the
// library's factories), each distribution's
// XDOMAIN mapped to XLEN; the domain set to "BFD1", first order, length 1
// and spacing 0.1.
class ZQ_TCOOLHOLDER : public ZQ_Frame<ZQ_TCOOLHOLDER, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TCOOLHOLDER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TCOOLHOLDER\t2006.5"; }
  vandor_test::FactoryMade<ZQ_ZQ_VXLEN> m_xlen{ZQ_VXLENFactory};
  ZQ_ZQ_VXLEN& XLEN = *m_xlen;
  vandor_test::FactoryMade<ZQ_ZQ_VH> m_h{ZQ_VHFactory};
  ZQ_ZQ_VH& H = *m_h;
  vandor_test::FactoryMade<ZQ_ZQ_VP> m_p{ZQ_VPFactory};
  ZQ_ZQ_VP& P = *m_p;
  ZQ_INTEGERSET ZQ_FC_SET1;
  vandor_test::FactoryMadeElements<ZQ_ARRAY_IS<ZQ_ZQ_VFC>, ZQ_VFCFactory> FC;
  template <class R>
  void members(R& r) {
    r(XLEN, "XLEN", nullptr);
    r(H, "H", nullptr)->ExternalsMap("XDOMAIN\0XLEN\0\0");
    r(P, "P", nullptr)->ExternalsMap("XDOMAIN\0XLEN\0\0");
    r(ZQ_FC_SET1, "ZQ_FC_SET1", nullptr);
    r(FC, "FC", nullptr)->ExternalsMap("XDOMAIN\0XLEN\0\0");
  }
  void dims() { FC.SetDim(ZQ_FC_SET1, *ComponentList); }
  template <class A>
  void internalSets(A& a) {
    a.set(1, ZQ_FC_SET1, ZQ_IntSetValue(1, 1));
  }
  template <class A>
  void assignments(A& a) {
    a(2, XLEN.DISCRETIZATIONMETHOD, "BFD1");
    a(3, XLEN.HIGHESTORDERDERIVATIVE, 1);
    a(4, XLEN.Own<1>(), 1.0);
    a(5, XLEN.Own<2>(), 0.1);
    a(6, H.HIGHESTORDERXDERIVATIVE, 1);
    a(7, P.HIGHESTORDERXDERIVATIVE, 1);
    for (int i = 0; i < FC.ElementCount(); ++i)
      a(8, static_cast<ZQ_ZQ_VFC*>(FC.ElementAt(i))->HIGHESTORDERXDERIVATIVE, 1);
  }
};
VR_MODEL_EXPORTS(TCOOLHOLDER)

// The same over the library's own domain and distribution.
class ZQ_TREVHOLDER : public ZQ_Frame<ZQ_TREVHOLDER, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TREVHOLDER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TREVHOLDER\t2006.5"; }
  vandor_test::FactoryMade<ZQ_DOMAINREV> m_xdomain{DOMAINREVFactory};
  ZQ_DOMAINREV& XDOMAIN = *m_xdomain;
  vandor_test::FactoryMade<ZQ_DISTRIBUTION1DREV> m_h{DISTRIBUTION1DREVFactory};
  ZQ_DISTRIBUTION1DREV& H = *m_h;
  template <class R>
  void members(R& r) {
    r(XDOMAIN, "XDOMAIN", nullptr);
    r(H, "H", nullptr);
  }
  template <class A>
  void assignments(A& a) {
    a(2, XDOMAIN.DISCRETIZATIONMETHOD, "BFD1");
    a(3, XDOMAIN.HIGHESTORDERDERIVATIVE, 1);
    a(4, *XDOMAIN.LENGTH, 1.0);
    a(5, *XDOMAIN.SPACINGPREFERENCE, 0.1);
    a(6, H.HIGHESTORDERXDERIVATIVE, 1);
  }
};
VR_MODEL_EXPORTS(TREVHOLDER)

// A holder that maps XDOMAIN to a member it does not have.
class ZQ_TBADMAPHOLDER : public ZQ_Frame<ZQ_TBADMAPHOLDER, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TBADMAPHOLDER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TBADMAPHOLDER\t2006.5"; }
  vandor_test::FactoryMade<ZQ_ZQ_VXLEN> m_xlen{ZQ_VXLENFactory};
  ZQ_ZQ_VXLEN& XLEN = *m_xlen;
  vandor_test::FactoryMade<ZQ_ZQ_VH> m_h{ZQ_VHFactory};
  ZQ_ZQ_VH& H = *m_h;
  template <class R>
  void members(R& r) {
    r(XLEN, "XLEN", nullptr);
    r(H, "H", nullptr)->ExternalsMap("XDOMAIN\0XLENGTH\0\0");
  }
};
VR_MODEL_EXPORTS(TBADMAPHOLDER)

namespace {

// A gently curved profile on every distribution of a built flowsheet.
template <class X>
void SetProfile(X& x) {
  for (int k = 0; k <= (*x.XDOMAIN).ENDNODE.v(); ++k) {
    const double s = 0.05 * k;
    if (auto* v = (*x.VALUE).Element(k)) v->SetValue(1.0 + s + 0.5 * s * s * s);
    if (auto* v = x.DDX.Element(k)) v->SetValue(1.0 + 1.5 * s * s);
  }
}

void ProfileEverywhere(zek::Flowsheet& fs) {
  for (ZQ_Container* c : fs.Containers())
    if (auto* x = dynamic_cast<ZQ_DISTRIBUTION1D*>(c)) SetProfile(*x);
}

conformance::Config Holder(const std::string& name, const char* method) {
  conformance::Config c;
  c.name = name;
  c.type = "TCOOLHOLDER";
  c.factory = TCOOLHOLDERFactory;
  if (method != nullptr) c.options = {{"XLEN.DISCRETIZATIONMETHOD", KRValue(method)}};
  c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (built) ProfileEverywhere(fs);
  };
  return c;
}

conformance::Config Alone(const char* stem) {
  conformance::Config c;
  c.name = std::string(stem) + "_alone";
  c.type = stem;
  c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (built) ProfileEverywhere(fs);
  };
  return c;
}

// The holder as the coolant sets it, then with the central and the
// collocation blocks; each class alone.
const bool kRegistered = [] {
  auto& registry = conformance::Registry();
  registry.push_back(Holder("TCOOLHOLDER_BFD1", nullptr));
  registry.push_back(Holder("TCOOLHOLDER_CFD2", "CFD2"));
  registry.push_back(Holder("TCOOLHOLDER_OCFE3", "OCFE3"));
  for (const char* stem : {"ZQ_VXLEN", "ZQ_VSECTION", "ZQ_VP", "ZQ_VH", "ZQ_VFH", "ZQ_VFC"})
    registry.push_back(Alone(stem));
  return true;
}();

std::vector<int> Members(const ZQ_Set& s) {
  std::vector<int> out;
  for (ZQ_IntegerSetIter it(s.v()); it.Next();) out.push_back(it.v());
  return out;
}

// The pattern calls of one object, group numbers left out, with each path
// prefix in `renames` replaced.
std::vector<std::string> PatternOf(ZQ_ModelType& m,
                                   const std::vector<std::pair<std::string, std::string>>& renames,
                                   zek::PreparedObject& prepared) {
  std::string error;
  zek::Recorder::instance().start();
  EXPECT_TRUE(zek::PrepareObject(m, prepared, error)) << error;
  zek::Recorder::instance().stop();
  std::vector<std::string> out;
  bool in = false;
  for (std::string l : zek::Recorder::instance().log()) {
    // Each frame level resets the expression lists once.
    if (l == "ResetExpressions()") {
      in = true;
      continue;
    }
    if (!in) continue;
    if (l.rfind("AddEquation(", 0) == 0) l = l.substr(0, l.rfind(','));
    for (const auto& [from, to] : renames)
      for (size_t at; (at = l.find(from)) != std::string::npos;) l.replace(at, from.size(), to);
    out.push_back(l);
  }
  return out;
}

TEST(InstanceClasses, IdentityExportsAndBindings) {
  struct Row {
    ZQ_ModelType* (*factory)();
    const char* id;
    const char* base;
  };
  const Row rows[] = {{ZQ_VXLENFactory, "Model ZQ_VXLEN\t2006.5", "Model DOMAIN\t2006.5"},
                      {ZQ_VSECTIONFactory, "Model ZQ_VSECTION\t2006.5", "Model SECTIONDATAMODEL\t2006.5"},
                      {ZQ_VPFactory, "Model ZQ_VP\t2006.5", "Model DISTRIBUTION1D\t2006.5"},
                      {ZQ_VHFactory, "Model ZQ_VH\t2006.5", "Model DISTRIBUTION1D\t2006.5"},
                      {ZQ_VFHFactory, "Model ZQ_VFH\t2006.5", "Model DISTRIBUTION1D\t2006.5"},
                      {ZQ_VFCFactory, "Model ZQ_VFC\t2006.5", "Model DISTRIBUTION1D\t2006.5"}};
  for (const Row& r : rows) {
    ZQ_ModelType* m = r.factory();
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->ZQ_DefaultDESCRIPTION(), r.id);
    std::string lower = r.id;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(m->ContainerDerivesFrom(lower.c_str())) << lower;
    EXPECT_TRUE(m->ContainerDerivesFrom(r.base)) << r.id;
    EXPECT_TRUE(m->ContainerDerivesFrom("Model GENERICMODEL\t2006.5"));
    EXPECT_FALSE(m->ContainerDerivesFrom("Model DOMAINREV\t2006.5"));
    m->Release();
  }
  EXPECT_EQ(_CompatibilityZQ_VP, 5);
  EXPECT_EQ(_JacDataZQ_VFC, 22);
  EXPECT_EQ(*ZQ_VXLENPropertyInfo(), 0);

  // Each slot holds the class's own member, in the table's order; the
  // members are not registered, the slots are the base's.
  ZQ_ZQ_VXLEN xlen;
  EXPECT_EQ(xlen.SECTION.VirtualLink(), &xlen.Own<0>());
  EXPECT_EQ(xlen.LENGTH.VirtualLink(), &xlen.Own<1>());
  EXPECT_EQ(xlen.SPACINGPREFERENCE.VirtualLink(), &xlen.Own<2>());
  EXPECT_EQ(xlen.VALUE.VirtualLink(), &xlen.Own<3>());
  EXPECT_FALSE(xlen.LENGTH.OwnsLink());
  EXPECT_EQ(xlen.Properties().size(), ZQ_DOMAIN().Properties().size());
  ZQ_ZQ_VSECTION section;
  EXPECT_EQ(section.START.VirtualLink(), &section.Own<0>());
  EXPECT_EQ(section.SPACINGPREFERENCE.VirtualLink(), &section.Own<1>());
  EXPECT_EQ(section.NODESPACING.VirtualLink(), &section.Own<2>());
  ZQ_ZQ_VP p;
  EXPECT_EQ(p.VALUE.VirtualLink(), static_cast<ZQ_Type*>(&p.Own<0>()));
  EXPECT_EQ(p.FindProperty("VALUE"), &p.VALUE);
}

// The holder builds: its 0.1 outranks the domain's own 0.125 (which would
// give 8 intervals), every distribution has values over nodes 0 .. 10 of
// its own type, and the BFD1 rows are in place.
TEST(InstanceClasses, HolderBuildsTheCoolantLayout) {
  zek::Flowsheet fs;
  ASSERT_TRUE(fs.SetComponents("Default", "WATER\"N2\""));
  fs.RegisterFactory("TCOOLHOLDER", TCOOLHOLDERFactory);
  auto* h = dynamic_cast<ZQ_TCOOLHOLDER*>(fs.AddModel("TCOOLHOLDER", "FIX"));
  ASSERT_NE(h, nullptr);
  const zek::BuildResult built = fs.Build();
  ASSERT_TRUE(built.ok) << built.error;
  RecordProperty("build_rounds", built.rounds);
  EXPECT_LE(built.rounds, 6);
  EXPECT_EQ(h->XLEN.ENDNODE.v(), 10);
  EXPECT_EQ(h->XLEN.Own<1>().v(), 1.0);
  EXPECT_EQ(h->XLEN.Own<2>().v(), 0.1);
  EXPECT_NEAR((*h->XLEN.VALUE)(10).v(), 1.0, 1e-12);
  EXPECT_NEAR(h->XLEN.Own<3>()(5).v(), 0.5, 1e-12);
  auto& sections = h->XLEN.Own<0>();
  ASSERT_EQ(sections.ElementCount(), 1);
  EXPECT_EQ(sections(1).NUMINTERVALS.v(), 10);
  EXPECT_EQ(sections(1).PathName(), "FIX.XLEN.SECTION(1)");
  EXPECT_EQ(h->XLEN.Own<1>().PathName(), "FIX.XLEN.LENGTH");

  ASSERT_EQ(h->FC.ElementCount(), 2);
  ZQ_ZQ_VFC* fcB = h->FC.Element(1, "N2");
  ASSERT_NE(fcB, nullptr);
  EXPECT_EQ(&*fcB->XDOMAIN, &h->XLEN);
  EXPECT_EQ(&*h->H.XDOMAIN, &h->XLEN);
  for (ZQ_DISTRIBUTION1D* x : {static_cast<ZQ_DISTRIBUTION1D*>(&h->H),
                               static_cast<ZQ_DISTRIBUTION1D*>(&h->P),
                               static_cast<ZQ_DISTRIBUTION1D*>(fcB)}) {
    EXPECT_EQ(Members(x->ZQ_VALUE_SET1), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ((*x->VALUE).ElementCount(), 11);
    EXPECT_EQ(x->HIGHESTORDERXDERIVATIVE.v(), 1);
    EXPECT_EQ(x->DDX.ElementCount(), 11);
  }
  // The elements are the holder's types, with their defaults.
  EXPECT_EQ(&(*h->H.VALUE)(3), &h->H.Own<0>()(3));
  EXPECT_DOUBLE_EQ(h->P.Own<0>()(10).v(), ZQ_PRESSURE::kValue);
  EXPECT_DOUBLE_EQ(fcB->Own<0>()(0).UPPER().v(), ZQ_FLOW_MOL::kUpper);
  EXPECT_EQ(h->H.Own<0>()(4).PathName(), "FIX.H.VALUE(4)");
  EXPECT_NE(fs.Find("FIX.FC(1,\"N2\").VALUE(10)"), nullptr);

  // BFD1 over 10 intervals: one row per node, each holding that node's DDX.
  zek::PreparedObject prepared;
  const auto log = PatternOf(h->H, {}, prepared);
  EXPECT_EQ(prepared.equations, 11);
  for (int k = 0; k <= 10; ++k) {
    const std::string term = "AddTerm(FIX.H.DDX(" + std::to_string(k) + "), ";
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [&](const std::string& l) { return l.rfind(term, 0) == 0; }))
        << term;
  }
}

// Tree by tree, count by count and value by value, the holder's H is the
// library's distribution over the library's domain with the same settings.
TEST(InstanceClasses, SameEquationsAsTheLibrarysDistribution) {
  for (const char* method : {"BFD1", "CFD2", "OCFE3"}) {
    SCOPED_TRACE(method);
    zek::Flowsheet fix, ref;
    fix.RegisterFactory("TCOOLHOLDER", TCOOLHOLDERFactory);
    ref.RegisterFactory("TREVHOLDER", TREVHOLDERFactory);
    auto* a = dynamic_cast<ZQ_TCOOLHOLDER*>(fix.AddModel("TCOOLHOLDER", "FIX"));
    auto* b = dynamic_cast<ZQ_TREVHOLDER*>(ref.AddModel("TREVHOLDER", "REF"));
    ASSERT_TRUE(a != nullptr && b != nullptr);
    ASSERT_TRUE(fix.SetValue("FIX.XLEN.DISCRETIZATIONMETHOD", KRValue(method)));
    ASSERT_TRUE(ref.SetValue("REF.XDOMAIN.DISCRETIZATIONMETHOD", KRValue(method)));
    ASSERT_TRUE(fix.Build().ok) << fix.Error();
    ASSERT_TRUE(ref.Build().ok) << ref.Error();
    EXPECT_EQ(a->XLEN.ENDNODE.v(), b->XDOMAIN.ENDNODE.v());
    SetProfile(a->H);
    SetProfile(b->H);
    zek::PreparedObject pa, pb;
    const auto treesA = PatternOf(a->H, {}, pa);
    const auto treesB = PatternOf(b->H, {{"REF.XDOMAIN.", "FIX.XLEN."}, {"REF.", "FIX."}}, pb);
    EXPECT_EQ(pa.equations, pb.equations);
    EXPECT_EQ(pa.nonZeros, pb.nonZeros);
    EXPECT_EQ(treesA, treesB);
    std::vector<double> ra(pa.equations, NAN), rb(pb.equations, NAN);
    EXPECT_EQ(a->H.Residuals(ra.data(), 0, 0), b->H.Residuals(rb.data(), 0, 0));
    EXPECT_EQ(ra, rb);
  }
}

// A distribution alone stands on the flowsheet's domain, and its sections
// are checked as the library distribution's are.
TEST(InstanceClasses, AloneOnTheFlowsheetsDomainWithTheSectionChecks) {
  zek::Flowsheet fs;
  fs.RegisterFactory("ZQ_VH", ZQ_VHFactory);
  auto* v = dynamic_cast<ZQ_ZQ_VH*>(fs.AddModel("ZQ_VH", "V"));
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(fs.SetValue("V.XDOMAIN.DISCRETIZATIONMETHOD", KRValue("BFD2")));
  ASSERT_TRUE(fs.SetValue("V.XDOMAIN.SPACINGPREFERENCE", KRValue(0.5)));
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  ZQ_DOMAIN& dom = *v->XDOMAIN;
  EXPECT_STREQ(dom.ZQ_DefaultDESCRIPTION(), "Model DOMAIN\t2006.5");
  EXPECT_EQ(dom.ENDNODE.v(), 2);
  EXPECT_EQ((*v->VALUE).ElementCount(), 3);
  vandor_test::InstalledMessageLog log;
  zek::PreparedObject prepared;
  std::string error;
  EXPECT_FALSE(zek::PrepareObject(*v, prepared, error));
  EXPECT_NE(log.Said().find("V: section 1 has 2 intervals, which method BFD2 cannot discretise"),
            std::string::npos)
      << log.Said();
}

// A holder mapping XDOMAIN to a member it lacks: the build fails and names
// the model and the unlinked reference.
TEST(InstanceClasses, MapToAMissingMemberFailsTheBuild) {
  zek::Flowsheet fs;
  fs.RegisterFactory("TBADMAPHOLDER", TBADMAPHOLDERFactory);
  ASSERT_NE(fs.AddModel("TBADMAPHOLDER", "BAD"), nullptr);
  vandor_test::InstalledMessageLog log;
  const zek::BuildResult built = fs.Build();
  EXPECT_FALSE(built.ok);
  EXPECT_NE(built.error.find("BAD.H"), std::string::npos) << built.error;
  EXPECT_NE(built.error.find("XDOMAIN"), std::string::npos) << built.error;
}

}  // namespace
