// What the polymer kinetics' README rows list as given, per configuration that
// changes it, checked on the kinetics in the holders that offer them their
// members (the Ziegler-Natta model in the holder of its array, the
// plug-flow selectors in the holder of theirs): exactly those values make
// a square system that solves from the models' defaults, with every value
// read and needed (input_list.h).  Polymerisation makes and consumes moles:
// each row checks a rate by hand instead of a molar balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "models/polymers/znglobal/zn_reaction_types.h"
#include "platform/zek/zek_procedure.h"
#include "tests/models/input_list.h"
#include "tests/models/polymers/fixtures/polplug_holder.h"
#include "tests/models/polymers/fixtures/zn_holder.h"

namespace {

using input_list::Row;
using input_list::Values;
using input_list::ValueAt;
using Settings = std::vector<std::pair<std::string, KRValue>>;

std::string Quoted(const char* s) { return std::string("\"") + s + "\""; }
// member("a", 1, "b") as a path: MEMBER("a",1,"b").
template <class... I>
std::string At(const std::string& member, I... index) {
  std::string out = member + "(";
  bool first = true;
  auto one = [&](auto i) {
    if (!first) out += ",";
    first = false;
    if constexpr (std::is_integral_v<decltype(i)>)
      out += std::to_string(i);
    else
      out += Quoted(i);
  };
  (one(index), ...);
  return out + ")";
}

// The gas constant in GJ/(kmol K), as the kinetics take it.
constexpr double kRgas = 8.31439e-6;

// An Arrhenius rate constant per hour from K0 per second.
struct Arrhenius {
  double k0, ae, tr, ord = 1.0;
  double at(double tc) const { return 3600.0 * k0 * std::exp(-(ae / kRgas) * (1.0 / (tc + 273.15) - 1.0 / tr)); }
};

// ---------------------------------------------------------------------------------------------
// ZIEGLERNATTA4 as element 1 of its holder's array.  The holder gives T, the
// molar weights and the polymer attributes; what the element's holder would
// tie (X, RHOL and the catalyst attributes) is the user's here.

// The catalyst CAT (and a second, ARGON, where a row names it), the
// monomer ETHANE on its segment ETHANE-R, HYDROGEN and the polymer PE; the
// terminal-double-bond segment ETHANE-E.
struct Species {
  const char* name;
  double x, mw;
};
const Species kZnSpecies[] = {
    {"CAT", 0.01, 100.0}, {"ARGON", 0.02, 120.0}, {"ETHANE", 0.5, 30.07}, {"HYDROGEN", 0.05, 2.016}, {"PE", 0.42, 28.05}};
constexpr double kZnT = 60.0, kZnRhoL = 10.0;
const Species& ZnSpecies(const char* c) {
  for (const Species& s : kZnSpecies)
    if (std::string(s.name) == c) return s;
  static const Species none{"", NAN, NAN};
  return none;
}
// Concentration and mass concentration of a component.
double Conc(const char* c) { return ZnSpecies(c).x * kZnRhoL; }
double MassConc(const char* c) { return Conc(c) * ZnSpecies(c).mw; }

// The structure ZN: the catalysts, ETHANE, HYDROGEN, the monomer's segment,
// the terminal double bond, every type off but `on`, and the rate
// parameters given.
struct ZnRates {
  std::string type;             // the code: "CI"
  std::vector<std::string> at;  // the indices after the code, as written: "1,\"ETHANE\""
  Arrhenius rate;
};
Settings ZnStructure(const std::vector<const char*>& catalysts, const std::vector<const char*>& on,
                     const std::vector<ZnRates>& rates) {
  using namespace vandor::zn;
  Settings out;
  std::vector<std::vector<const char*>> roles(kRoleCount);
  roles[kCatalyst] = catalysts;
  roles[kMonomer] = {"ETHANE"};
  roles[kHydrogen] = {"HYDROGEN"};
  for (int k = 0; k < kRoleCount; ++k) {
    out.emplace_back(kRoles[k].count, KRValue(static_cast<int>(roles[k].size())));
    for (size_t i = 0; i < roles[k].size(); ++i)
      out.emplace_back(std::string(kRoles[k].names) + "(" + std::to_string(i + 1) + ")", KRValue(roles[k][i]));
  }
  out.emplace_back("SEGMON(\"ETHANE\")", KRValue("ETHANE-R"));
  out.emplace_back("TDB", KRValue("ETHANE-E"));
  std::vector<std::string> codes;  // of the types on: only theirs have rate parameters
  for (const ReactionType& t : kTypes) {
    bool yes = false;
    for (const char* k : on) yes = yes || std::string(k) == t.keyword;
    out.emplace_back(std::string("REACTION(\"") + t.keyword + "\")", KRValue(yes ? "Yes" : "No"));
    if (yes) codes.push_back(t.code);
  }
  for (const ZnRates& r : rates) {
    if (std::find(codes.begin(), codes.end(), r.type) == codes.end()) continue;
    std::string index = "(" + Quoted(r.type.c_str());
    for (const std::string& a : r.at) index += "," + a;
    index += ")";
    out.emplace_back("K0_" + r.type + index, KRValue(r.rate.k0));
    out.emplace_back("AE_" + r.type + index, KRValue(r.rate.ae));
    out.emplace_back("TR_" + r.type + index, KRValue(r.rate.tr));
    out.emplace_back("ORD_" + r.type + index, KRValue(r.rate.ord));
  }
  return out;
}

// The component list's options and the structure, then the holder's type.
std::function<bool(zek::Flowsheet&)> ZnSetup(Settings list, Settings structure, Settings globals) {
  return [list, structure, globals](zek::Flowsheet& fs) {
    zn_holder::RegisterHolder(fs);
    for (const auto& [name, value] : list) fs.ComponentList(input_list::kList).OPTIONS.Set(name.c_str(), value);
    if (fs.AddStructure("ZNGLOBAL", "ZN") == nullptr || !fs.UseList("ZN", input_list::kList)) return false;
    bool ok = true;
    for (const auto& [path, value] : structure) ok = fs.SetValue("ZN." + path, value) && ok;
    for (const auto& [path, value] : globals) ok = fs.SetValue(path, value) && ok;
    return ok;
  };
}
Settings ZnList(const char* sites, const std::string& polymerAtts, const std::string& catalystAtts,
               const std::string& segments) {
  return {{"SITES", KRValue(sites)},
          {"POLYMER", ZQ_StrSetValue("PE\"")},
          {"SEGMENTS", ZQ_StrSetValue(segments.c_str())},
          {"POLY-ATT", ZQ_StrSetValue(polymerAtts.c_str())},
          {"CATA-ATT", ZQ_StrSetValue(catalystAtts.c_str())}};
}

Values Joined(Values a, const Values& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A parameter's value at a path below the model.
double ParameterAt(zek::Flowsheet& fs, const std::string& path) {
  auto* v = dynamic_cast<ZQ_VarParam*>(fs.Find("M." + path));
  return v != nullptr ? v->Value() : std::nan("");
}
double ZnScale(zek::Flowsheet& fs, const char* attribute) {
  return ParameterAt(fs, At("ZN(1).POLSCALES", attribute));
}

void ExpectClose(double got, double want, double relative, const std::string& what) {
  EXPECT_NEAR(got, want, relative * std::fabs(want)) << what;
}

// Chain initiation, propagation and transfer to hydrogen on site 1, and
// the hydrogen's inhibition of vacant sites and its reverse.
const Arrhenius kCi{10.0, 0.02, 340.0}, kCp{500.0, 0.03, 340.0}, kCth{20.0, 0.01, 340.0, 0.8},
    kSih{2.0, 0.01, 330.0}, kSrh{0.5, 0.0, 298.15}, kTdb{40.0, 0.02, 340.0};
const std::vector<ZnRates> kChainRates = {{"CI", {"1", "\"ETHANE\""}, kCi},
                                          {"CP", {"1", "\"ETHANE\"", "\"ETHANE\""}, kCp},
                                          {"CTH", {"1", "\"ETHANE\"", "\"HYDROGEN\""}, kCth},
                                          {"SIH", {"1", "\"HYDROGEN\""}, kSih},
                                          {"SRH", {"1", "\"HYDROGEN\""}, kSrh},
                                          {"TDB", {"1", "\"ETHANE\"", "\"ETHANE-E\""}, kTdb}};
const std::vector<const char*> kChain = {"CHAIN-INI", "PROPAGATION", "CHAT-H2"};

// One configuration of the Ziegler-Natta model and the values its list
// gives; the attribute values are those of site 1.
struct ZnCase {
  std::string name;
  const char* sites = "1";
  std::vector<const char*> catalysts = {"CAT"};
  std::vector<const char*> on = kChain;
  std::string polymerAtts = "SZMOM\"SSMOM\"LSEFLOW\"LSSFLOW\"SSFLOW\"";
  std::string catalystAtts = "CPSFLOW\"CDSFLOW\"CVSFLOW\"";
  std::vector<const char*> segments = {"ETHANE-R", "ETHANE-E"};
  Settings globals;
  std::string segmentList() const {
    std::string out;
    for (const char* g : segments) out += std::string(g) + "\"";
    return out;
  }
};
constexpr double kCpsFlow = 2.0, kCisFlow = 0.3;  // per catalyst, per catalyst and site
constexpr double kLseFlow = 0.5, kLssFlow = 0.2, kSsFlow = 1.0, kTdbSsFlow = 0.5, kSzMom = 1.0, kLssMom = 0.3;
// The vacant sites' attribute of the n-th catalyst.
double CvsFlow(int n) { return 1.0 + 0.5 * n; }

// The row's components: its catalysts, the monomer, hydrogen, the polymer.
std::vector<const char*> ZnComponents(const ZnCase& c) {
  std::vector<const char*> out = c.catalysts;
  out.insert(out.end(), {"ETHANE", "HYDROGEN", "PE"});
  return out;
}

// T and the molar weights of the holder, X and RHOL of the element; per
// catalyst its potential sites and, per site, its vacant (and inhibited)
// sites; per site the live ends and segments of the monomer's segment, the
// segments and live segments of every segment, the zeroth moment; FTDBS.
Values ZnGiven(const ZnCase& c) {
  Values v = {{"T", kZnT}, {"ZN(1).RHOL", kZnRhoL}};
  for (const char* s : ZnComponents(c)) {
    v.emplace_back(At("MWS", s), ZnSpecies(s).mw);
    v.emplace_back(At("ZN(1).X", s), ZnSpecies(s).x);
  }
  const bool inhibition = c.catalystAtts.find("CISFLOW") != std::string::npos;
  for (size_t n = 0; n < c.catalysts.size(); ++n) {
    const char* k = c.catalysts[n];
    v.emplace_back(At("ZN(1).CATSCALAR", k, "CPSFLOW"), kCpsFlow);
    if (std::string(c.sites) == "0") continue;
    v.emplace_back(At("ZN(1).CATSITE", k, 1, "CVSFLOW"), CvsFlow(static_cast<int>(n)));
    if (inhibition) v.emplace_back(At("ZN(1).CATSITE", k, 1, "CISFLOW"), kCisFlow);
  }
  if (std::string(c.sites) == "0") return v;
  // FTDBS has its equation only with terminal double bonds.
  if (std::find_if(c.on.begin(), c.on.end(), [](const char* k) { return std::string(k) == "TDB-POLY"; }) == c.on.end())
    v.emplace_back("ZN(1).FTDBS", 0.0);
  v.insert(v.end(), {{At("POLSITESEG", "ETHANE-R", 1, "LSEFLOW"), kLseFlow},
                     {At("POLSITESEG", "ETHANE-R", 1, "LSSFLOW"), kLssFlow},
                     {At("POLSITESEG", "ETHANE-R", 1, "SSFLOW"), kSsFlow},
                     {At("POLSITE", 1, "SZMOM"), kSzMom}});
  // The terminal double bond's segment and any other.
  for (const char* g : c.segments) {
    if (std::string(g) == "ETHANE-R") continue;
    v.emplace_back(At("POLSITESEG", g, 1, "LSSFLOW"), 0.1);
    v.emplace_back(At("POLSITESEG", g, 1, "SSFLOW"), std::string(g) == "ETHANE-E" ? kTdbSsFlow : 0.2);
  }
  return v;
}

Row ZnRow(const ZnCase& c, Values more = {}) {
  std::string components;
  for (const char* s : ZnComponents(c)) components += std::string(s) + "\"";
  return Row{.name = "ZIEGLERNATTA4_" + c.name, .type = "TZNHOLDER", .components = components,
             .fixes = Joined(ZnGiven(c), more), .balanced = false,
             .setup = ZnSetup(ZnList(c.sites, c.polymerAtts, c.catalystAtts, c.segmentList()),
                              ZnStructure(c.catalysts, c.on, kChainRates), c.globals)};
}

// Live ends and vacant sites of catalyst n from their attributes:
// attribute * scale * mass concentration.
double LiveEnds(zek::Flowsheet& fs) { return kLseFlow * ZnScale(fs, "LSEFLOW") * MassConc("PE"); }
double Vacant(zek::Flowsheet& fs, int n, const char* catalyst) {
  return CvsFlow(n) * ZnScale(fs, "CVSFLOW") * MassConc(catalyst);
}
// The rate of the vacant sites of catalyst n: made by transfer to hydrogen
// in the catalyst's share, taken by initiation (and inhibition).
double VacantSiteRate(zek::Flowsheet& fs, int n, const char* catalyst, double share, double inhibited) {
  const double cM = Conc("ETHANE"), cH = Conc("HYDROGEN"), cvs = Vacant(fs, n, catalyst);
  return kCth.at(kZnT) * LiveEnds(fs) * std::pow(cH, kCth.ord) * share - kCi.at(kZnT) * cvs * cM - inhibited;
}
void ExpectVacantSiteRate(zek::Flowsheet& fs, int n, const char* catalyst, double share, double inhibited = 0.0) {
  ExpectClose(ValueAt(fs, At("ZN(1).RCATSITE", catalyst, 1, "CVSFLOW")) * ZnScale(fs, "CVSFLOW"),
              VacantSiteRate(fs, n, catalyst, share, inhibited), 1e-9, std::string("vacant sites of ") + catalyst);
}

std::vector<Row> ZnRows() {
  std::vector<Row> rows;
  // One site, one catalyst: the rate constants at T, the monomer's rate
  // (propagation kp [M] mu0 and initiation) and the vacant sites'.
  Row one = ZnRow({.name = "one_site"});
  one.answer = [](zek::Flowsheet& fs) {
    ExpectClose(ValueAt(fs, "ZN(1).TK"), kZnT + 273.15, 1e-12, "TK");
    ExpectClose(ValueAt(fs, "ZN(1).K_CP(\"CP\",1,\"ETHANE\",\"ETHANE\")"), kCp.at(kZnT), 1e-10, "K_CP");
    const double cM = Conc("ETHANE");
    ExpectClose(ValueAt(fs, "ZN(1).RATES(\"ETHANE\")"),
                -(kCp.at(kZnT) * cM * LiveEnds(fs) + kCi.at(kZnT) * Vacant(fs, 0, "CAT") * cM), 1e-9, "monomer");
    ExpectVacantSiteRate(fs, 0, "CAT", 1.0);
  };
  rows.push_back(one);
  // The distribution on: TAU, transfer over propagation.
  Row distribution = ZnRow({.name = "distribution_on", .globals = {{"DISTRIBUTION", KRValue("On")}}});
  distribution.answer = [](zek::Flowsheet& fs) {
    const double mu0 = LiveEnds(fs);
    const double transfer = kCth.at(kZnT) * mu0 * std::pow(Conc("HYDROGEN"), kCth.ord);
    ExpectClose(ValueAt(fs, "ZN(1).TAU(1)"), transfer / (1e-10 + kCp.at(kZnT) * mu0 * Conc("ETHANE")), 1e-9, "TAU");
  };
  rows.push_back(distribution);
  // Two catalysts on one site: each its own vacant sites, the transfer
  // shared in proportion to them.
  Row two = ZnRow({.name = "two_catalysts", .catalysts = {"CAT", "ARGON"}});
  two.answer = [](zek::Flowsheet& fs) {
    const double first = Vacant(fs, 0, "CAT"), second = Vacant(fs, 1, "ARGON");
    ExpectClose(ValueAt(fs, "ZN(1).FRACCVS(\"ARGON\",1)"), second / (first + second), 1e-10, "FRACCVS");
    ExpectVacantSiteRate(fs, 0, "CAT", first / (first + second));
    ExpectVacantSiteRate(fs, 1, "ARGON", second / (first + second));
  };
  rows.push_back(two);
  // Site inhibition by hydrogen: the inhibited sites' attribute given; the
  // vacant sites lose k [H] CVS to them and get k CIS back.
  std::vector<const char*> inhibiting = kChain;
  inhibiting.insert(inhibiting.end(), {"FSINH-H2", "RSINH-H2"});
  Row inhibition = ZnRow({.name = "site_inhibition", .on = inhibiting,
                          .catalystAtts = "CPSFLOW\"CDSFLOW\"CVSFLOW\"CISFLOW\""});
  inhibition.answer = [](zek::Flowsheet& fs) {
    const double cis = kCisFlow * ZnScale(fs, "CISFLOW") * MassConc("CAT");
    const double net = kSih.at(kZnT) * Vacant(fs, 0, "CAT") * Conc("HYDROGEN") - kSrh.at(kZnT) * cis;
    ExpectClose(ValueAt(fs, "ZN(1).RCATSITE(\"CAT\",1,\"CISFLOW\")") * ZnScale(fs, "CISFLOW"), net, 1e-9,
                "inhibited sites");
    ExpectVacantSiteRate(fs, 0, "CAT", 1.0, net);
  };
  rows.push_back(inhibition);
  // Terminal-double-bond propagation: FTDBS follows from the attributes,
  // the double bonds' segments per chain.
  std::vector<const char*> tdb = kChain;
  tdb.push_back("TDB-POLY");
  Row bonds = ZnRow({.name = "terminal_double_bonds", .on = tdb});
  bonds.answer = [](zek::Flowsheet& fs) {
    ExpectClose(ValueAt(fs, "ZN(1).FTDBS"),
                kTdbSsFlow * ZnScale(fs, "SSFLOW") / (kSzMom * ZnScale(fs, "SZMOM")), 1e-12, "FTDBS");
  };
  rows.push_back(bonds);
  // Every site attribute carried: the live and the whole second moments
  // given as well (the third moment's and the live second moment's rates
  // read them).
  Row every = ZnRow({.name = "every_site_attribute",
                     .polymerAtts = "SZMOM\"SSMOM\"LSEFLOW\"LSSFLOW\"SSFLOW\"LSSMOM\"STMOM\"SATFLOW\"SLCB\""},
                    {{"POLSITE(1,\"LSSMOM\")", kLssMom}, {"POLSITE(1,\"SSMOM\")", 1.0}});
  every.answer = [](zek::Flowsheet& fs) {
    // The polymer's segments grow by propagation and initiation.
    const double cM = Conc("ETHANE");
    ExpectClose(ValueAt(fs, "RSITESEG(\"ETHANE-R\",1,\"SSFLOW\")") * ZnScale(fs, "SSFLOW"),
                kCp.at(kZnT) * cM * LiveEnds(fs) + kCi.at(kZnT) * Vacant(fs, 0, "CAT") * cM, 1e-9, "segments");
  };
  rows.push_back(every);
  // A segment neither the monomer nor the terminal double bond forms: its
  // rates are zero, its segments and live segments read all the same.
  Row free = ZnRow({.name = "segment_no_monomer_forms", .segments = {"ETHANE-R", "ETHANE-E", "FREE"}});
  free.answer = [](zek::Flowsheet& fs) {
    EXPECT_EQ(ValueAt(fs, "RSITESEG(\"FREE\",1,\"SSFLOW\")"), 0.0);
    ExpectVacantSiteRate(fs, 0, "CAT", 1.0);
  };
  rows.push_back(free);
  // No sites: nothing reacts on a site; the potential sites are the
  // catalyst's alone.
  Row none = ZnRow({.name = "no_sites", .sites = "0", .on = {}});
  none.answer = [](zek::Flowsheet& fs) {
    ExpectClose(ValueAt(fs, "ZN(1).CPS(\"CAT\")"), kCpsFlow * ZnScale(fs, "CPSFLOW") * MassConc("CAT"), 1e-12, "CPS");
    EXPECT_EQ(ValueAt(fs, "ZN(1).RATES(\"ETHANE\")"), 0.0);
  };
  rows.push_back(none);
  return rows;
}

// ---------------------------------------------------------------------------------------------
// The plug-flow selectors in the holder that offers them the reactor's
// sets, options and molar weights (fixed at the component table's).  The
// reactor gives the mixture's state (T, P, Z, RHOL, and VL for the lumped
// selector) and the polymer and catalyst attributes it carries.

template <class H>
ZQ_ModelType* MadeHolder() {
  return vandor::NewModel<H>();
}
struct Selector {
  const char* holder;  // the holder's type
  bool lumped;         // POLPLUG (with VL) rather than POLPLUGPDE
  ZQ_ModelType* (*factory)();
};
const Selector kPolplug{"TPOLHOLDER", true, MadeHolder<ZQ_TPOLHOLDER>};
const Selector kPolplugPde{"TPOLHOLDERPDE", false, MadeHolder<ZQ_TPOLHOLDERPDE>};
constexpr double kVl = 2.0;

// The selector's Ziegler-Natta kinetics: the list of the Ziegler-Natta
// rows with the catalyst CAT named for the holder; ZN(1) ties its X and
// RHOL to the selector's Z and RHOL and its catalyst attributes to the
// selector's CATSCALAR (CPSFLOW, CDSFLOW: one value for the catalyst) and
// CATSITE (CVSFLOW: per site).
Row SelectorZnRow(const Selector& sel) {
  const ZnCase c{.name = "one_site"};
  Settings list = ZnList(c.sites, c.polymerAtts, c.catalystAtts, c.segmentList());
  list.emplace_back("CATALYST", ZQ_StrSetValue("CAT\""));
  auto setup = ZnSetup(list, ZnStructure(c.catalysts, c.on, kChainRates), {});
  Values given = {{"PK(1).T", kZnT}, {"PK(1).RHOL", kZnRhoL}, {"PK(1).ZN(1).FTDBS", 0.0},
                  {"PK(1).CATSCALAR(\"CPSFLOW\")", kCpsFlow}, {"PK(1).CATSCALAR(\"CDSFLOW\")", 0.0},
                  {"PK(1).CATSITE(1,\"CVSFLOW\")", CvsFlow(0)},
                  {"PK(1).POLSITESEG(\"ETHANE-R\",1,\"LSEFLOW\")", kLseFlow},
                  {"PK(1).POLSITESEG(\"ETHANE-R\",1,\"LSSFLOW\")", kLssFlow},
                  {"PK(1).POLSITESEG(\"ETHANE-R\",1,\"SSFLOW\")", kSsFlow},
                  {"PK(1).POLSITESEG(\"ETHANE-E\",1,\"LSSFLOW\")", 0.1},
                  {"PK(1).POLSITESEG(\"ETHANE-E\",1,\"SSFLOW\")", kTdbSsFlow},
                  {"PK(1).POLSITE(1,\"SZMOM\")", kSzMom}};
  if (sel.lumped) given.emplace_back("PK(1).VL", kVl);
  std::string components;
  for (const char* s : ZnComponents(c)) {
    components += std::string(s) + "\"";
    given.emplace_back(At("PK(1).Z", s), ZnSpecies(s).x);
  }
  Row r{.name = std::string(sel.lumped ? "POLPLUG" : "POLPLUGPDE") + "_ziegler_natta", .type = sel.holder,
        .components = components,
        .options = {{"POLMETHOD", KRValue("Equation")}, {"POLKINETICS", KRValue("Zeigler Natta")}},
        .fixes = given, .balanced = false};
  r.setup = [setup, sel](zek::Flowsheet& fs) {
    fs.RegisterFactory(sel.holder, sel.factory);
    return setup(fs);
  };
  return r;
}

// The selector's free-radical kinetics: METHANOL decomposing into two
// radicals, ETHANE initiated, propagating and terminated by combination,
// the polymer PE.  The structure FRGLOBAL is of the selector's type; the
// polymer's zeroth moment and its segments' flow are carried.
const char* const kFrComponents = "METHANOL\"ETHANE\"PE\"";
const std::pair<const char*, double> kFrZ[] = {{"METHANOL", 0.01}, {"ETHANE", 0.6}, {"PE", 0.39}};
constexpr double kFrT = 80.0, kFrP = 20.0, kFrRhoL = 12.0;
const Arrhenius kId{1e-5, 0.0, 298.15}, kFrCi{100.0, 0.0, 298.15}, kFrCp{3.0, 0.02, 340.0}, kTc{5e6, 0.0, 298.15};

// The gel effect on termination by the user's correlation: by category
// (FRGLOBAL) or by number 1 (FRGLOBAL2); the factor the user fixes.
struct FrGel {
  Settings structure;
  std::string factor;  // below the selector
};
FrGel UserGelOnTermination(bool lumped) {
  if (lumped)
    return {{{"GELEFFECT(\"TERMINATION\")", KRValue("Yes")}, {"GELCORR(\"TERMINATION\")", KRValue("User Correlation")}},
            "FR(1).GF(\"TERMINATION\")"};
  return {{{"NGEL", KRValue(1)},
           {"GELEFFECTS", KRValue("Yes")},
           {"GELCORRELATION(1)", KRValue("User Correlation")},
           {"GEL_TC(\"TC\",\"ETHANE\",\"ETHANE\")", KRValue(1)}},
          "FR(1).GF(1)"};
}
constexpr double kGel = 0.25;

// Transfer to the polymer: its segments' flow and second moment read.
constexpr double kCtpK0 = 0.5;
constexpr double kFrSflow = 0.4, kFrSmom = 0.2;

Settings FrStructure(const Settings& gel, bool polymerTransfer) {
  Settings out = {{"NINI", KRValue(1)}, {"INITIATOR(1)", KRValue("METHANOL")}, {"NMON", KRValue(1)},
                  {"MONOMER(1)", KRValue("ETHANE")}, {"SEGMON(\"ETHANE\")", KRValue("ETH-SEG")}};
  for (const char* k : {"INIT-DEC", "CHAIN-INI", "PROPAGATION", "TERM-COMB"})
    out.emplace_back(std::string("REACTION(\"") + k + "\")", KRValue("Yes"));
  if (polymerTransfer) {
    out.emplace_back("REACTION(\"CHAT-POL\")", KRValue("Yes"));
    out.emplace_back("K0_CTP(\"CTP\",\"ETHANE\",\"ETHANE\")", KRValue(kCtpK0));
  }
  const std::pair<const char*, Arrhenius> rates[] = {{"ID(\"ID\",\"METHANOL\")", kId},
                                                     {"CI(\"CI\",\"ETHANE\")", kFrCi},
                                                     {"CP(\"CP\",\"ETHANE\",\"ETHANE\")", kFrCp},
                                                     {"TC(\"TC\",\"ETHANE\",\"ETHANE\")", kTc}};
  for (const auto& [at, rate] : rates) {
    out.emplace_back(std::string("K0_") + at, KRValue(rate.k0));
    out.emplace_back(std::string("AE_") + at, KRValue(rate.ae));
    out.emplace_back(std::string("TR_") + at, KRValue(rate.tr));
  }
  out.insert(out.end(), gel.begin(), gel.end());
  return out;
}

enum class FrVariant { Plain, UserGel, PolymerTransfer, Distribution };

Row SelectorFrRow(const Selector& sel, FrVariant variant) {
  const bool gel = variant == FrVariant::UserGel, transfer = variant == FrVariant::PolymerTransfer;
  const FrGel g = gel ? UserGelOnTermination(sel.lumped) : FrGel{};
  Values given = {{"PK(1).T", kFrT}, {"PK(1).P", kFrP}, {"PK(1).RHOL", kFrRhoL}};
  if (sel.lumped) given.emplace_back("PK(1).VL", kVl);
  for (const auto& [c, z] : kFrZ) given.emplace_back(At("PK(1).Z", c), z);
  if (gel) given.emplace_back("PK(1)." + g.factor, kGel);
  if (transfer)
    given.insert(given.end(), {{"PK(1).POLSEG(\"ETH-SEG\",\"SFLOW\")", kFrSflow}, {"PK(1).POLSCALAR(\"SMOM\")", kFrSmom}});
  const Settings list = {{"SEGMENTS", ZQ_StrSetValue("ETH-SEG\"")}, {"POLYMER", ZQ_StrSetValue("PE\"")},
                         {"POLY-ATT", ZQ_StrSetValue(transfer ? "ZMOM\"SFLOW\"SMOM\"" : "ZMOM\"SFLOW\"")}};
  const char* const suffix[] = {"", "_user_gel", "_polymer_transfer", "_distribution_on"};
  Row r{.name = std::string(sel.lumped ? "POLPLUG" : "POLPLUGPDE") + "_free_radical" + suffix[static_cast<int>(variant)],
        .type = sel.holder, .components = kFrComponents,
        .options = {{"POLMETHOD", KRValue("Equation")}, {"POLKINETICS", KRValue("Free-Radical")}},
        .fixes = given, .balanced = false};
  const Settings structure = FrStructure(g.structure, transfer);
  const bool distribution = variant == FrVariant::Distribution;
  r.setup = [sel, list, structure, distribution](zek::Flowsheet& fs) {
    if (distribution && !fs.SetValue("DISTRIBUTION", KRValue("On"))) return false;
    fs.RegisterFactory(sel.holder, sel.factory);
    for (const auto& [name, value] : list) fs.ComponentList(input_list::kList).OPTIONS.Set(name.c_str(), value);
    if (fs.AddStructure(sel.lumped ? "FRGLOBAL" : "FRGLOBAL2", "FRGLOBAL") == nullptr ||
        !fs.UseList("FRGLOBAL", input_list::kList))
      return false;
    bool ok = true;
    for (const auto& [path, value] : structure) ok = fs.SetValue("FRGLOBAL." + path, value) && ok;
    return ok;
  };
  const double volume = sel.lumped ? kVl : 1.0, factor = gel ? kGel : 1.0;
  // The numbered-gel mechanism's offset on the monomer of chain initiation
  // in the small radicals' balance.
  const double offset = sel.lumped ? 0.0 : 1e-5;
  r.answer = [volume, factor, offset, transfer, distribution](zek::Flowsheet& fs) {
    // Radicals at quasi-steady state: initiation 2 kd [I] = termination
    // kt lambda0^2 (the factor on kt); the monomer taken by propagation
    // kp [M] lambda0 and by initiation, its share [M]/([M] + offset) of
    // the small radicals' consumption.
    auto conc = [](const char* c) {
      for (const auto& [name, z] : kFrZ)
        if (std::string(name) == c) return z * kFrRhoL;
      return std::nan("");
    };
    const double ri = 2.0 * kId.at(kFrT) * conc("METHANOL");
    const double lambda0 = std::sqrt(ri / (factor * kTc.at(kFrT)));
    ExpectClose(ValueAt(fs, "PK(1).FR(1).FRM.SMU0"), lambda0, 1e-9, "lambda0");
    ExpectClose(ValueAt(fs, "PK(1).RATEPOL(\"ETHANE\")"), -(kFrCp.at(kFrT) * conc("ETHANE") * lambda0 + ri * conc("ETHANE") / (conc("ETHANE") + offset)) * volume,
                1e-9, "RATEPOL of the monomer");
    // Combination over propagation, ktc lambda0 / (kp [M]); nothing else
    // stops a chain.
    if (distribution) {
      ExpectClose(ValueAt(fs, "PK(1).FR(1).BETA"), kTc.at(kFrT) * lambda0 / (kFrCp.at(kFrT) * conc("ETHANE")), 1e-9,
                  "BETA");
      EXPECT_EQ(ValueAt(fs, "PK(1).FR(1).TAU"), 0.0);
    }
    // The polymer's segments from their flow: attribute * scale * mass
    // concentration.
    if (transfer)
      ExpectClose(ValueAt(fs, "PK(1).FR(1).FRM.LAM1(\"ETHANE\")"),
                  kFrSflow * ParameterAt(fs, "PK(1).FR(1).FRM.POLSCALES(\"SFLOW\")") * conc("PE") *
                      ValueAt(fs, "MWS(\"PE\")"),
                  1e-12, "LAM1");
  };
  return r;
}

// The selector's procedures: the holder's reaction text names a routine
// of the user's, here one whose component mass rates are RI(c_k) =
// (k + 1)·T/100 at the inputs' first value, T.
int RatesFromTemperature(const char*, const double* inputs, int, double* outputs, int n) {
  for (int k = 0; k < n; ++k) outputs[k] = (k + 1) * inputs[0] / 100.0;
  return 0;
}
const char* const kProcedureRoutine = "POLYMER-FIXES-RATES";
constexpr double kProcedureT = 70.0;

// The procedure the sites and the catalyst attributes choose: the polymer
// and segment attributes without sites; with sites the site and
// site-segment attributes, the catalyst-site ones and, where selected,
// the catalyst's own.
Row SelectorProcedureRow(const Selector& sel, const char* sites, bool catalyst) {
  const bool perSite = std::string(sites) != "0";
  const Settings list = {{"SEGMENTS", ZQ_StrSetValue("ETH-SEG\"")},
                         {"POLYMER", ZQ_StrSetValue("PE\"")},
                         {"POLY-ATT", ZQ_StrSetValue("ZMOM\"SFLOW\"SZMOM\"SSFLOW\"")},
                         {"CATA-ATT", ZQ_StrSetValue(catalyst ? "CPSFLOW\"CVSFLOW\"" : "CVSFLOW\"")},
                         {"SITES", KRValue(sites)},
                         {"REACTIONS", ZQ_StrSetValue((std::string(kProcedureRoutine) + "\"").c_str())}};
  Values given = {{"PK(1).T", kProcedureT}, {"PK(1).P", 3.0}, {"PK(1).Z(\"ETHANE\")", 0.7}, {"PK(1).Z(\"PE\")", 0.3}};
  if (sel.lumped) given.emplace_back("PK(1).VL", kVl);
  if (!perSite) {
    given.insert(given.end(), {{"PK(1).POLSCALAR(\"ZMOM\")", 1.0}, {"PK(1).POLSEG(\"ETH-SEG\",\"SFLOW\")", 1.0}});
  } else {
    given.insert(given.end(), {{"PK(1).POLSITE(1,\"SZMOM\")", 1.0},
                               {"PK(1).POLSITESEG(\"ETH-SEG\",1,\"SSFLOW\")", 1.0},
                               {"PK(1).CATSITE(1,\"CVSFLOW\")", 1.0}});
    if (catalyst) given.emplace_back("PK(1).CATSCALAR(\"CPSFLOW\")", 1.0);
  }
  std::string name = std::string(sel.lumped ? "POLPLUG" : "POLPLUGPDE") + "_procedure_";
  name += !perSite ? "without_sites" : catalyst ? "sites_and_catalyst" : "sites_only";
  Row r{.name = name, .type = sel.holder, .components = "ETHANE\"PE\"",
        .options = {{"POLMETHOD", KRValue("Procedure")}}, .fixes = given, .balanced = false};
  r.setup = [sel, list](zek::Flowsheet& fs) {
    fs.RegisterFactory(sel.holder, sel.factory);
    zek::RegisterUserRoutine(kProcedureRoutine, RatesFromTemperature);
    for (const auto& [option, value] : list) fs.ComponentList(input_list::kList).OPTIONS.Set(option.c_str(), value);
    return true;
  };
  const double volume = sel.lumped ? kVl : 1.0;
  r.answer = [volume](zek::Flowsheet& fs) {
    // The molar rates: the routine's mass rates over the holder's molar
    // weights, times the volume.
    ExpectClose(ValueAt(fs, "PK(1).RATEPOL(\"PE\")"), 2.0 * kProcedureT / 100.0 * volume / ValueAt(fs, "MWS(\"PE\")"),
                1e-12, "RATEPOL of the polymer");
  };
  return r;
}

std::vector<Row> SelectorRows() {
  std::vector<Row> rows;
  for (const Selector* sel : {&kPolplug, &kPolplugPde}) {
    Row zn = SelectorZnRow(*sel);
    const double volume = sel->lumped ? kVl : 1.0;
    zn.answer = [volume](zek::Flowsheet& fs) {
      // The monomer's molar rate over the volume, from the catalyst's
      // attributes as the selector holds them.
      const double cM = Conc("ETHANE");
      // The holder's molar weights are the component table's.
      auto massConc = [&fs](const char* c) { return Conc(c) * ValueAt(fs, At("MWS", c)); };
      const double mu0 = kLseFlow * ParameterAt(fs, "PK(1).ZN(1).POLSCALES(\"LSEFLOW\")") * massConc("PE");
      const double cvs = CvsFlow(0) * ParameterAt(fs, "PK(1).ZN(1).POLSCALES(\"CVSFLOW\")") * massConc("CAT");
      ExpectClose(ValueAt(fs, "PK(1).RATEPOL(\"ETHANE\")"),
                  -(kCp.at(kZnT) * cM * mu0 + kCi.at(kZnT) * cvs * cM) * volume, 1e-9, "RATEPOL of the monomer");
    };
    rows.push_back(zn);
    for (FrVariant v : {FrVariant::Plain, FrVariant::UserGel, FrVariant::PolymerTransfer, FrVariant::Distribution})
      rows.push_back(SelectorFrRow(*sel, v));
    rows.push_back(SelectorProcedureRow(*sel, "0", false));
    rows.push_back(SelectorProcedureRow(*sel, "1", true));
    rows.push_back(SelectorProcedureRow(*sel, "1", false));
  }
  return rows;
}

class PolymerFixes : public ::testing::TestWithParam<Row> {};
TEST_P(PolymerFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}
TEST_P(PolymerFixes, AreWhatTheModelNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(ZieglerNatta, PolymerFixes, ::testing::ValuesIn(ZnRows()), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(Selector, PolymerFixes, ::testing::ValuesIn(SelectorRows()), input_list::NameOf);

}  // namespace
