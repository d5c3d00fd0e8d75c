// The Ziegler-Natta kinetics model: registration, dimensions, default
// assignments, copy, exports, and the one file that instantiates its
// equations.
#include "models/polymers/ziegler_natta/ziegler_natta4.h"

#include <cstdio>
#include <string_view>

#include "models/polymers/global_roles.h"
#include "models/polymers/ziegler_natta/ziegler_natta4_equations.h"

using namespace vandor::zn;

// Prepares a Ziegler-Natta kinetics model for its equations and answers the yes-or-no questions
// about its set-up. Data enters from two sides: the structure behind ZN supplies catalysts,
// monomers and reaction types, while the options of the component list supply sites, segments and
// selected attributes. From these come the index sets that size the arrays and steer the loops
// over starting values. Statement numbers run on through globalDefaults, internalSets and
// assignments, and within assignments the sets are formed before the loops that walk them.
template class ZQ_ARRAY_I<ZQ_ZIEGLERNATTA4, ZQ_ZIEGLERNATTA4>;
template class ZQ_External<ZQ_ZIEGLERNATTA4>;
template class ZQ_Virtual<ZQ_ZIEGLERNATTA4>;
template class ZQ_External<ZQ_ARRAY_I<ZQ_ZIEGLERNATTA4, ZQ_ZIEGLERNATTA4>>;
template class ZQ_Virtual<ZQ_ARRAY_I<ZQ_ZIEGLERNATTA4, ZQ_ZIEGLERNATTA4>>;

namespace {

// The position of the TDB type in the type table, needed to pick its set in TerminalDoubleBonds.
// The assertion below stops the build if the table is reordered, where otherwise another type's
// set would be tested unnoticed.
constexpr int kTdbType = 25;
static_assert(std::string_view(kTypes[kTdbType].code) == "TDB");

// Texts made of a code are formed in place: library code makes no
// standard-library strings (a failed allocation would not come back as null).
struct Text32 {
  // Holds 31 characters and the closing zero; snprintf cuts anything longer. "ZQ_K_TDB_SET1" takes
  // 13, and the fixed parts of that form leave 21 for the code.
  char text[32];
  Text32(const char* a, const char* b, const char* c = "") {
    std::snprintf(text, sizeof text, "%s%s%s", a, b, c);
  }
};

// Gives a rate-constant array its index sets: its code, then the sets its
// type lists, with the model's own sites.
template <std::size_t T, class Array>
void DimRateConstant(Array& k, ZQ_STRINGSET& code, ZQ_INTEGERSET& sites, ZQ_ZNGLOBAL& zn) {
  // Gives the set of the d-th index after the code. Types that differ in their sets thus share one
  // function, with the table deciding.
  auto set = [&](int d) -> ZQ_Set& { return InnerSet(kTypes[T].after[d], zn, sites); };
  // The count includes the code itself, so 2 means the code and one further set. Any count other
  // than 2 or 3 falls to the last branch and is taken as 4.
  constexpr int n = kTypes[T].indexCount();
  if constexpr (n == 2)
    k.SetDim(code, set(0));
  else if constexpr (n == 3)
    k.SetDim(code, set(0), set(1));
  else
    k.SetDim(code, set(0), set(1), set(2));
}

}  // namespace

template <class R>
void ZQ_ZIEGLERNATTA4::members(R& r) {
  r(CATATTSET, "CATATTSET", nullptr);
  r(CATSITEATTSET, "CATSITEATTSET", nullptr);
  r(CDSFLOW_SCALE, "CDSFLOW_SCALE", nullptr);
  r(CISFLOW_SCALE, "CISFLOW_SCALE", nullptr);
  r(CPSFLOW_SCALE, "CPSFLOW_SCALE", nullptr);
  r(CVSFLOW_SCALE, "CVSFLOW_SCALE", nullptr);
  r(DISTRIBUTION, "DISTRIBUTION", "Switch for Polymer MWD");
  r(GLOBALMAX_SITES, "GLOBALMAX_SITES", nullptr);
  r(LCB_SCALE, "LCB_SCALE", nullptr);
  r(LEFLOW_SCALE, "LEFLOW_SCALE", nullptr);
  r(LSFLOW_SCALE, "LSFLOW_SCALE", nullptr);
  r(LSMOM_SCALE, "LSMOM_SCALE", nullptr);
  r(SATFLOW_SCALE, "SATFLOW_SCALE", nullptr);
  r(SCB_SCALE, "SCB_SCALE", nullptr);
  r(SFLOW_SCALE, "SFLOW_SCALE", nullptr);
  r(SITEATTSET, "SITEATTSET", nullptr);
  r(SITESEGATTSET, "SITESEGATTSET", nullptr);
  r(SMOM_SCALE, "SMOM_SCALE", nullptr);
  r(TMOM_SCALE, "TMOM_SCALE", nullptr);
  r(ZMOM_SCALE, "ZMOM_SCALE", nullptr);

  // From here to ZN the names repeat those of the selector that holds this model, which is how its
  // rates and attributes are reached without equations tying them.
  r(MWS, "MWS", nullptr);
  r(POLSITE, "POLSITE", nullptr);
  r(POLSITESEG, "POLSITESEG", nullptr);
  r(RI, "RI", nullptr);
  r(RSITE, "RSITE", nullptr);
  r(RSITESEG, "RSITESEG", nullptr);
  r(T, "T", nullptr);
  r(ZN, "ZN", nullptr);

  r(NSITES, "NSITES", nullptr);
  r(SITES, "SITES", nullptr);
  r(POLYMER, "POLYMER", nullptr);
  r(SEGMENTS, "SEGMENTS", nullptr);
  r(POLYATTSEL, "POLYATTSEL", nullptr);
  r(CATATTSEL, "CATATTSEL", nullptr);
  r(SEGLIST, "SEGLIST", nullptr);
  r(SITEATTS, "SITEATTS", nullptr);
  r(SITESEGATTS, "SITESEGATTS", nullptr);
  r(CATATTS, "CATATTS", nullptr);
  r(CATSITEATTS, "CATSITEATTS", nullptr);
  r(ZQ_POLSCALES_SET1, "ZQ_POLSCALES_SET1", nullptr);
  r(POLSCALES, "POLSCALES", nullptr);
  r(RMIN, "RMIN", nullptr);
  r(TK, "TK", nullptr);
  r(RGAS, "RGAS", nullptr);
  r(RATES, "RATES", nullptr);
  r(RHOL, "RHOL", nullptr);
  r(X, "X", nullptr);
  r(CONC, "CONC", nullptr);
  r(RCATSCALAR, "RCATSCALAR", nullptr);
  r(RCATSITE, "RCATSITE", nullptr);
  r(CATSCALAR, "CATSCALAR", nullptr);
  r(CATSITE, "CATSITE", nullptr);

  // Each reaction type adds two entries named after its code: for TDB these are ZQ_K_TDB_SET1 and
  // K_TDB.
  K.eachType([&](auto t, auto& k) {
    // The Text32 object is a temporary and its text ends with this statement, so the pointer must
    // not be kept for later use.
    r(k.SET1, Text32("ZQ_K_", kTypes[t].code, "_SET1").text, nullptr);
    r(k.K, Text32("K_", kTypes[t].code).text, nullptr);
  });

  r(MU0, "MU0", nullptr);
  r(RMU0, "RMU0", nullptr);
  r(MU1, "MU1", nullptr);
  r(RMU1, "RMU1", nullptr);
  r(CPS, "CPS", nullptr);
  r(RTCPS, "RTCPS", nullptr);
  r(CVS, "CVS", nullptr);
  r(FRACCVS, "FRACCVS", nullptr);
  r(SUMCVS, "SUMCVS", nullptr);
  r(CAS, "CAS", nullptr);
  r(RTCVS, "RTCVS", nullptr);
  r(CIS, "CIS", nullptr);
  r(FRACCIS, "FRACCIS", nullptr);
  r(SUMCIS, "SUMCIS", nullptr);
  r(RTCIS, "RTCIS", nullptr);
  r(CDS, "CDS", nullptr);
  r(RTCDS, "RTCDS", nullptr);
  r(RPOLY, "RPOLY", nullptr);
  r(CORR, "CORR", nullptr);
  r(ALPHA, "ALPHA", nullptr);
  r(FEG, "FEG", nullptr);
  r(FTDBS, "FTDBS", nullptr);
  r(MAX_SITES, "MAX_SITES", "Moles of catalytic sites per unit mass of catalyst");
  r(TAU, "TAU", nullptr);
}

// The structure's sets are taken through ZN as they stand now.
void ZQ_ZIEGLERNATTA4::dims() {
  ZQ_ZNGLOBAL& zn = *ZN;
  ZQ_STRINGSET& cat = zn.Role(kCatalyst).SET;
  ZQ_STRINGSET& mon = zn.Role(kMonomer).SET;
  POLSCALES.SetDim(ZQ_POLSCALES_SET1);
  RATES.SetDim(*ComponentList);
  X.SetDim(*ComponentList);
  CONC.SetDim(*ComponentList);
  // The catalyst is the first index of these four arrays. The selector's equations read them as
  // (catalyst, site, attribute) or (catalyst, attribute), so the order has to be kept.
  RCATSCALAR.SetDim(cat, CATATTS);
  RCATSITE.SetDim(cat, SITES, CATSITEATTS);
  CATSCALAR.SetDim(cat, CATATTS);
  CATSITE.SetDim(cat, SITES, CATSITEATTS);
  // The type number arrives as an object whose class carries the value, so decltype(t)::value can
  // serve as a template argument and the number of indexes is settled at compile time.
  K.eachType([&](auto t, auto& k) { DimRateConstant<decltype(t)::value>(k.K, k.SET1, SITES, zn); });
  MU0.SetDim(mon, SITES);
  RMU0.SetDim(mon, SITES);
  MU1.SetDim(mon, SITES);
  RMU1.SetDim(mon, SITES);
  CPS.SetDim(cat);
  RTCPS.SetDim(cat);
  CVS.SetDim(cat, SITES);
  FRACCVS.SetDim(cat, SITES);
  SUMCVS.SetDim(SITES);
  CAS.SetDim(SITES);
  RTCVS.SetDim(cat, SITES);
  CIS.SetDim(cat, SITES);
  FRACCIS.SetDim(cat, SITES);
  SUMCIS.SetDim(SITES);
  RTCIS.SetDim(cat, SITES);
  CDS.SetDim(cat);
  RTCDS.SetDim(cat);
  ALPHA.SetDim(mon, SITES);
  FEG.SetDim(mon, SITES);
  TAU.SetDim(SITES);
}

// The items are reached through links, so these statements write to the shared items themselves
// and not to copies in this model. The sets and scales given here are read again in assignments.
template <class A>
void ZQ_ZIEGLERNATTA4::globalDefaults(A& a) {
  // Every name in a set's text is closed by a quotation mark, the last one included, so this text
  // holds two names.
  a(1, *CATATTSET, ZQ_StrSetValue("CDSFLOW\"CPSFLOW\""));
  a(2, *CATSITEATTSET, ZQ_StrSetValue("CIONFLOW\"CISFLOW\"CVSFLOW\"P0FLOW\"PT0FLOW\""));
  a(3, *CDSFLOW_SCALE, 1e-6);
  a(4, *CISFLOW_SCALE, 1e-6);
  a(5, *CPSFLOW_SCALE, 1e-6);
  a(6, *CVSFLOW_SCALE, 1e-6);
  a(7, *DISTRIBUTION, "Off");
  a(8, *GLOBALMAX_SITES, 1.0);
  a(9, (*GLOBALMAX_SITES).SPEC(), ZQ_Free);
  a(10, *LCB_SCALE, 0.001);
  // The shared value is free, while the model's own MAX_SITES is fixed in statement 98 and merely
  // takes its default from it.
  a(11, *LEFLOW_SCALE, 1e-6);
  a(12, *LSFLOW_SCALE, 1e-6);
  a(13, *LSMOM_SCALE, 0.001);
  a(14, *SATFLOW_SCALE, 0.001);
  a(15, *SCB_SCALE, 0.001);
  a(16, *SFLOW_SCALE, 0.001);
  a(17, *SITEATTSET,
    ZQ_StrSetValue("ASSMOM\"ASTMOM\"DSSMOM\"DSTMOM\"LSSMOM\"LSTMOM\"SATFLOW\"SLCB\"SSCB\""
                   "SSMOM\"STMOM\"SZMOM\""));
  a(18, *SITESEGATTSET,
    ZQ_StrSetValue("ASEFLOW\"ASSFLOW\"DSEFLOW\"DSSFLOW\"LSEFLOW\"LSSFLOW\"SSFLOW\""));
  a(19, *SMOM_SCALE, 1.0);
  a(20, *TMOM_SCALE, 1000.0);
  a(21, *ZMOM_SCALE, 0.001);
}

template <class A>
void ZQ_ZIEGLERNATTA4::internalSets(A& a) {
  // The selected polymer and catalyst attributes together are the keys of POLSCALES, so an
  // attribute left unselected has no scale element.
  ZQ_SetValue scaled(POLYATTSEL.v());
  scaled += CATATTSEL.v();
  a.set(22, ZQ_POLSCALES_SET1, scaled);
  // One statement per type, numbered 23 plus the type's position: TDB at 25 gets 48. The numbers
  // 23 to 50 leave room for 28 types before assignments starts at 51. Each set holds just the
  // type's code, with the closing quotation mark added.
  K.eachType([&](auto t, auto& k) { a.set(23 + static_cast<int>(t), k.SET1, ZQ_StrSetValue(Text32(kTypes[t].code, "\"").text)); });
}

template <class A>
void ZQ_ZIEGLERNATTA4::assignments(A& a) {
  ZQ_ZNGLOBAL& zn = *ZN;
  ZQ_COMPONENTLIST& list = *ComponentList;
  ZQ_STRINGSET& cat = zn.Role(kCatalyst).SET;
  ZQ_STRINGSET& mon = zn.Role(kMonomer).SET;

  // The option is a text, so "3" becomes the integer 3 and SITES then becomes 1, 2, 3. The order
  // matters, as the second statement reads what the first has set.
  a(51, NSITES, vandor::OptionValueAsInteger(list.OPTIONS("SITES").v()));
  a(52, SITES, ZQ_IntSetValue(1, NSITES.v()));
  a(53, POLYMER, list.OPTIONS("POLYMER").v());
  a(54, SEGMENTS, list.OPTIONS("SEGMENTS").v());
  a(55, POLYATTSEL, list.OPTIONS("POLY-ATT").v());
  a(56, CATATTSEL, list.OPTIONS("CATA-ATT").v());
  // SEGLIST keeps the segments that are neither a TDBSEG segment nor assigned to a monomer. From
  // A, B, C, D with TDBSEG holding D and the monomers giving A and B, C alone is left. The work is
  // done on a copy, so SEGMENTS stays whole.
  ZQ_SetValue segments(SEGMENTS.v());
  segments -= zn.TDBSEG.v();
  segments -= vandor::polymer::TextsOver(mon.v(), zn.SEGMON);
  segments -= "";
  a(57, SEGLIST, segments);
  // Gives the names common to both sets, working on a copy because *= changes its left side.
  auto both = [](ZQ_Set& x, const KRValue& y) {
    ZQ_SetValue out(x.v());
    out *= y;
    return out;
  };
  // The selected names are sorted by kind through the shared sets: SZMOM goes to SITEATTS and
  // LSSFLOW to SITESEGATTS, and a selected name found in neither shared set drops out of both.
  a(58, SITEATTS, both(POLYATTSEL, (*SITEATTSET).v()));
  a(59, SITESEGATTS, both(POLYATTSEL, (*SITESEGATTSET).v()));
  a(60, CATATTS, both(CATATTSEL, (*CATATTSET).v()));
  a(61, CATSITEATTS, both(CATATTSEL, (*CATSITEATTSET).v()));

  // Keys the options did not select have no element: the statement is
  // passed over.
  const std::pair<const char*, Scale*> scales[kScaleCount] = {
      {"SZMOM", &ZMOM_SCALE},     {"SSFLOW", &SFLOW_SCALE},   {"SSMOM", &SMOM_SCALE},
      {"STMOM", &TMOM_SCALE},     {"SLCB", &LCB_SCALE},       {"SSCB", &SCB_SCALE},
      {"LSSFLOW", &LSFLOW_SCALE}, {"LSEFLOW", &LEFLOW_SCALE}, {"LSSMOM", &LSMOM_SCALE},
      {"SATFLOW", &SATFLOW_SCALE}, {"CPSFLOW", &CPSFLOW_SCALE}, {"CDSFLOW", &CDSFLOW_SCALE},
      {"CVSFLOW", &CVSFLOW_SCALE}, {"CISFLOW", &CISFLOW_SCALE}};
  // The number follows the row in the table, not the count of elements found: SZMOM is 62 and
  // CISFLOW 75, whatever was selected. A row put in the middle renumbers those after it, and a
  // fifteenth would run into 76.
  for (int k = 0; k < kScaleCount; ++k)
    if (ZQ_REALPARAMETER* scale = POLSCALES.Element(scales[k].first))
      a(62 + k, *scale, (**scales[k].second).v());
  a(76, RMIN, 1e-5);

  // Starting values and scales, each statement over its whole loop nest.
  auto perMonomerSite = [&](int seq, auto&& f) {
    // The helpers pass the same statement number for every element of the nest, so a number stands
    // for a whole loop and not for one element. The last index runs fastest.
    for (ZQ_StringSetIter m(mon); m.Next();)
      for (ZQ_IntegerSetIter s(SITES); s.Next();) f(seq, m.v(), s.v());
  };
  auto perCatalyst = [&](int seq, auto&& f) {
    for (ZQ_StringSetIter c(cat); c.Next();) f(seq, c.v());
  };
  auto perCatalystSite = [&](int seq, auto&& f) {
    for (ZQ_StringSetIter c(cat); c.Next();)
      for (ZQ_IntegerSetIter s(SITES); s.Next();) f(seq, c.v(), s.v());
  };
  auto perSite = [&](int seq, auto&& f) {
    for (ZQ_IntegerSetIter s(SITES); s.Next();) f(seq, s.v());
  };
  // value and scale of each element, as two statements
  auto valueAndScale = [&](int seq, double x, auto&& each, auto& array) {
    // The whole nest runs once for the values and again for the scales, so a call uses two
    // numbers: MU0 takes 77 and 78, and MU1 starts at 79. The index pack lets one helper serve
    // arrays with one index or two.
    each(seq, [&](int q, auto... i) { a(q, array(i...), x); });
    each(seq + 1, [&](int q, auto... i) { a(q, array(i...).SCALE(), x); });
  };
  valueAndScale(77, 1e-6, perMonomerSite, MU0);
  valueAndScale(79, 0.001, perMonomerSite, MU1);
  valueAndScale(81, 1e-6, perCatalyst, CPS);
  valueAndScale(83, 1e-6, perCatalystSite, CVS);
  // A value without a scale, hence a single number: 85 sits between the pair 83, 84 of CVS and the
  // pair 86, 87 of SUMCVS.
  perCatalystSite(85, [&](int q, const char* c, int s) { a(q, FRACCVS(c, s), 0); });
  valueAndScale(86, 1e-6, perSite, SUMCVS);
  valueAndScale(88, 1e-6, perSite, CAS);
  valueAndScale(90, 1e-6, perCatalystSite, CIS);
  perCatalystSite(92, [&](int q, const char* c, int s) { a(q, FRACCIS(c, s), 0); });
  valueAndScale(93, 1e-6, perSite, SUMCIS);
  valueAndScale(95, 1e-6, perCatalyst, CDS);
  perMonomerSite(97, [&](int q, const char* m, int s) { a(q, FEG(m, s), 0); });
  a(98, MAX_SITES.SPEC(), ZQ_Fixed);
  // Takes the shared value as it stands when this statement runs, so the model starts from the
  // common figure but holds its own.
  a(99, MAX_SITES, (*GLOBALMAX_SITES).v());
  // Uses 100 and 101, which is why RGAS follows at 102.
  valueAndScale(100, 0.0001, perSite, TAU);
  a(102, RGAS, 8.31439e-6);
}

// Asks the set formed in statement 61, so the answer is yes only for a name that is a catalyst
// site attribute and was also selected in the options. SiteAttribute does the same with the set of
// statement 58.
bool ZQ_ZIEGLERNATTA4::CatalystSiteAttribute(const char* name) const {
  return vandor::NameInSet(name, CATSITEATTS.fv()) != 0;
}
bool ZQ_ZIEGLERNATTA4::SiteAttribute(const char* name) const {
  return vandor::NameInSet(name, SITEATTS.fv()) != 0;
}
// Case does not matter, and every text other than "On" counts as off, the default "Off" among
// them.
bool ZQ_ZIEGLERNATTA4::DistributionOn() { return KRValue::CompareCI((*DISTRIBUTION).fv(), "On") == 0; }
// Two things are needed: a segment entered in TDBSEG and at least one reaction of the TDB type.
// Either one alone gives false.
bool ZQ_ZIEGLERNATTA4::TerminalDoubleBonds() {
  ZQ_ZNGLOBAL& zn = *ZN;
  return zn.TDBSEG.fv().SetSize() > 0 && zn.TYPESET[kTdbType].fv().SetSize() > 0;
}
bool ZQ_ZIEGLERNATTA4::SeveralCatalysts() {
  return vandor::SizeOfSet((*ZN).Role(kCatalyst).SET.fv()) > 1;
}
// Looks for the first two monomers assigned to the same segment, comparing without regard to case.
// With A on S1, B on S2 and C on S1 it returns true with A, C and S1. When there is no such pair
// it returns false and leaves the three arguments untouched, so they are to be read only after
// true.
bool ZQ_ZIEGLERNATTA4::SharedSegment(const char*& first, const char*& second, const char*& segment) {
  using vandor::dsl::each;
  ZQ_ZNGLOBAL& zn = *ZN;
  ZQ_STRINGSET& mon = zn.Role(kMonomer).SET;
  for (const char* a : each(mon)) {
    const char* g = zn.SEGMON(a).v();
    if (g == nullptr || *g == 0) continue;  // no segment: the look-up names it
    // Stays false until the inner loop has passed a itself, so a monomer is never compared with
    // itself and each pair is seen once: for A, B, C the pairs are AB, AC and BC.
    bool after = false;
    for (const char* b : each(mon)) {
      if (!after) {
        after = KRValue::CompareCI(a, b) == 0;
        continue;
      }
      if (KRValue::CompareCI(g, zn.SEGMON(b).v()) != 0) continue;
      // The results are pointers and not copies of the texts, so they are good only as long as the
      // monomer set and SEGMON keep those texts.
      first = a;
      second = b;
      segment = g;
      return true;
    }
  }
  return false;
}

// Written out by hand, so a member added to the class needs a line here too; without one the
// target would silently keep its old value.
ZQ_ZIEGLERNATTA4& ZQ_ZIEGLERNATTA4::operator=(const ZQ_ZIEGLERNATTA4& o) {
  if (this == &o) return *this;
  ZQ_GENERICMODEL::operator=(o);
  CATATTSET = o.CATATTSET;
  CATSITEATTSET = o.CATSITEATTSET;
  CDSFLOW_SCALE = o.CDSFLOW_SCALE;
  CISFLOW_SCALE = o.CISFLOW_SCALE;
  CPSFLOW_SCALE = o.CPSFLOW_SCALE;
  CVSFLOW_SCALE = o.CVSFLOW_SCALE;
  DISTRIBUTION = o.DISTRIBUTION;
  GLOBALMAX_SITES = o.GLOBALMAX_SITES;
  LCB_SCALE = o.LCB_SCALE;
  LEFLOW_SCALE = o.LEFLOW_SCALE;
  LSFLOW_SCALE = o.LSFLOW_SCALE;
  LSMOM_SCALE = o.LSMOM_SCALE;
  SATFLOW_SCALE = o.SATFLOW_SCALE;
  SCB_SCALE = o.SCB_SCALE;
  SFLOW_SCALE = o.SFLOW_SCALE;
  SITEATTSET = o.SITEATTSET;
  SITESEGATTSET = o.SITESEGATTSET;
  SMOM_SCALE = o.SMOM_SCALE;
  TMOM_SCALE = o.TMOM_SCALE;
  ZMOM_SCALE = o.ZMOM_SCALE;
  MWS = o.MWS;
  POLSITE = o.POLSITE;
  POLSITESEG = o.POLSITESEG;
  RI = o.RI;
  RSITE = o.RSITE;
  RSITESEG = o.RSITESEG;
  T = o.T;
  ZN = o.ZN;
  NSITES = o.NSITES;
  SITES = o.SITES;
  POLYMER = o.POLYMER;
  SEGMENTS = o.SEGMENTS;
  POLYATTSEL = o.POLYATTSEL;
  CATATTSEL = o.CATATTSEL;
  SEGLIST = o.SEGLIST;
  SITEATTS = o.SITEATTS;
  SITESEGATTS = o.SITESEGATTS;
  CATATTS = o.CATATTS;
  CATSITEATTS = o.CATSITEATTS;
  POLSCALES = o.POLSCALES;
  ZQ_POLSCALES_SET1 = o.ZQ_POLSCALES_SET1;
  RMIN = o.RMIN;
  TK = o.TK;
  RGAS = o.RGAS;
  RATES = o.RATES;
  RHOL = o.RHOL;
  X = o.X;
  CONC = o.CONC;
  RCATSCALAR = o.RCATSCALAR;
  RCATSITE = o.RCATSITE;
  CATSCALAR = o.CATSCALAR;
  CATSITE = o.CATSITE;
  // One assignment covers the rate constants of all reaction types, as K holds their arrays and
  // code sets together.
  K = o.K;
  MU0 = o.MU0;
  RMU0 = o.RMU0;
  MU1 = o.MU1;
  RMU1 = o.RMU1;
  CPS = o.CPS;
  RTCPS = o.RTCPS;
  CVS = o.CVS;
  FRACCVS = o.FRACCVS;
  SUMCVS = o.SUMCVS;
  CAS = o.CAS;
  RTCVS = o.RTCVS;
  CIS = o.CIS;
  FRACCIS = o.FRACCIS;
  SUMCIS = o.SUMCIS;
  RTCIS = o.RTCIS;
  CDS = o.CDS;
  RTCDS = o.RTCDS;
  RPOLY = o.RPOLY;
  CORR = o.CORR;
  ALPHA = o.ALPHA;
  FEG = o.FEG;
  FTDBS = o.FTDBS;
  MAX_SITES = o.MAX_SITES;
  TAU = o.TAU;
  // From here on the members are not registered by name, so this copy is the place where they are
  // carried over. m_hidden is taken entry by entry, one for each reaction type, because a built-in
  // array cannot be assigned whole.
  m_withoutRole = o.m_withoutRole;
  for (int t = 0; t < kTypeCount; ++t) m_hidden[t] = o.m_hidden[t];
  m_site = o.m_site;
  m_tdbSegmentAtts = o.m_tdbSegmentAtts;
  m_firstGroup = o.m_firstGroup;
  m_eqnCount = o.m_eqnCount;
  m_nzCount = o.m_nzCount;
  return *this;
}

VR_DEFINE_EQUATIONS(ZQ_ZIEGLERNATTA4)
VR_MODEL_EXPORTS(ZIEGLERNATTA4)
VR_SHARED_MODEL_HOME(ZQ_ZIEGLERNATTA4)
