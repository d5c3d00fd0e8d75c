// The catalogue of the Ziegler-Natta structure: its ten component roles and
// its 28 reaction types.  The structure's members, their registration,
// dimensions and default assignments are all generated from these two
// tables, and the tests read them.
#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace vandor::zn {

// --- component roles ----------------------------------------------------------

struct Role {
  const char* count;        // "NCAT"
  const char* countText;    // its description
  int defaultCount;         // 1 for catalysts and monomers, 0 for the others
  const char* names;        // "CATALYST": the name array
  const char* namesText;
  const char* indexSet;     // "ZQ_CATALYST_SET1": the name array's internal index set
  const char* nameSet;      // "CATSET"
};

enum RoleId : int {
  kCatalyst, kCocatalyst, kMonomer, kHydrogen, kPoison, kPrecatalyst, kSolvent, kAgent, kDonor,
  kByproduct, kRoleCount
};

inline constexpr std::array<Role, kRoleCount> kRoles{{
    {"NCAT", "Number of catalysts", 1, "CATALYST", "Catalyst Name", "ZQ_CATALYST_SET1", "CATSET"},
    {"NCOCAT", "Number of co-catalysts", 0, "COCATALYST", "Co-catalyst Name", "ZQ_COCATALYST_SET1",
     "COCATSET"},
    {"NMON", "Number of Monomers", 1, "MONOMER", "Monomer Name", "ZQ_MONOMER_SET1", "MONSET"},
    {"NH2", "Number of hydrogens", 0, "HYDROGEN", "Hydrogen Name", "ZQ_HYDROGEN_SET1", "H2SET"},
    {"NPOI", "Number of poisons", 0, "POISON", "Poison Name", "ZQ_POISON_SET1", "POISET"},
    {"NPRECAT", "Number of pre-catalysts", 0, "PRECATALYST", "Pre-catalyst Name",
     "ZQ_PRECATALYST_SET1", "PRECATSET"},
    {"NSOL", "Number of Solvents", 0, "SOLVENT", "Solvent Name", "ZQ_SOLVENT_SET1", "SOLSET"},
    {"NAG", "Number of Agents", 0, "AGENT", "Agent Name", "ZQ_AGENT_SET1", "AGSET"},
    {"NDONOR", "Number of donors", 0, "DONOR", "Donor Name", "ZQ_DONOR_SET1", "DONSET"},
    {"NBYP", "Number of byproducts", 0, "BYPRODUCT", "Byproduct Name", "ZQ_BYPRODUCT_SET1",
     "BYPSET"},
}};

// --- reaction types -----------------------------------------------------------

// An index set of the rate-parameter arrays after the type's own set: the
// sites, a role's name set or the terminal-double-bond segment.
enum class Index : unsigned char { None, Sites, Role, Tdbseg };
struct IndexSet {
  Index kind = Index::None;
  RoleId role = kCatalyst;  // for Index::Role
};
inline constexpr IndexSet kSites{Index::Sites};
inline constexpr IndexSet kTdbseg{Index::Tdbseg};
constexpr IndexSet RoleSet(RoleId r) { return {Index::Role, r}; }

// The array template follows from the index kinds: S a text index, I an
// integer one.
enum class Shape : unsigned char { SI, SIS, SISS, SSS };

// The rate-parameter kinds of a type, in declaration and assignment order.
enum RateKind : int { kK0, kAE, kORD, kTR, kTDBF, kKindCount };
inline constexpr std::array<const char*, kKindCount> kKindPrefix{"K0_", "AE_", "ORD_", "TR_",
                                                                 "TDBF_"};
inline constexpr const char* kTdbfText = "Fraction of this reaction generating TDBs";

struct ReactionType {
  const char* keyword;  // "ACT-SPON"
  const char* code;     // "SSA"
  std::array<IndexSet, 3> after;  // index sets after the type's own set
  bool hasOrder;        // only DEACT-SPON has no ORD_ array
  bool hasTdbf;         // the seven chain-transfer types
  // Descriptions of K0_, AE_, ORD_ (null without one) and TR_, as registered.
  std::array<const char*, 4> text;

  constexpr int indexCount() const {
    int n = 1;
    for (const IndexSet& s : after) n += s.kind != Index::None;
    return n;
  }
  constexpr Shape shape() const {
    if (after[0].kind != Index::Sites) return Shape::SSS;
    return indexCount() == 2 ? Shape::SI : indexCount() == 3 ? Shape::SIS : Shape::SISS;
  }
  constexpr bool has(RateKind k) const { return k == kORD ? hasOrder : k == kTDBF ? hasTdbf : true; }
  constexpr int arrayCount() const { return 3 + hasOrder + hasTdbf; }
  // The default assignments: a value and a specification for K0_, AE_ and
  // TDBF_, a specification only for ORD_ and TR_.
  constexpr int assignmentCount() const { return 5 + hasOrder + 2 * hasTdbf; }
};

namespace detail {
constexpr IndexSet C = RoleSet(kCatalyst), CC = RoleSet(kCocatalyst), M = RoleSet(kMonomer),
                   H = RoleSet(kHydrogen), P = RoleSet(kPoison), PC = RoleSet(kPrecatalyst),
                   S = RoleSet(kSolvent), A = RoleSet(kAgent), D = RoleSet(kDonor), I = kSites,
                   T = kTdbseg, None{};
}  // namespace detail

inline constexpr int kTypeCount = 28;

// In type order: the order of the codes, the type sets and the arrays.
inline constexpr std::array<ReactionType, kTypeCount> kTypes = [] {
  using namespace detail;
  return std::array<ReactionType, kTypeCount>{{
      {"ACT-SPON", "SSA", {I, C, None}, true, false,
       {"Pre-exp spont site act", "Eact spont site act", "Order spont site act",
        "Tref spont site act"}},
      {"ACT-COCAT", "SAC", {I, C, CC}, true, false,
       {"Pre-exp site act by co-cat", "Eact site act by co-cat", "Order site act by Co-cat",
        "Tref site act by Co-cat"}},
      {"ACT-EDONOR", "SAE", {I, C, D}, true, false,
       {"Pre-exp site act by edonor", "Eact site act by edonor", "Order site act by edonor",
        "Tref site act by edonor"}},
      {"ACT-H2", "SAH", {I, C, H}, true, false,
       {"Pre-exp site act by hydrogen", "Eact site act by hydrogen", "Order site act by hydrogen",
        "Tref site act by hydrogen"}},
      {"ACT-MON", "SAM", {I, C, M}, true, false,
       {"Pre-exp site act by monomer", "Eact site act by monomer", "Order site act by monomer",
        "Tref site act by monomer"}},
      {"CHAIN-INI", "CI", {I, M, None}, true, false,
       {"Pre-exp chain-init", "Eact chain-init", "Order chain-init", "Tref chain-init"}},
      {"PROPAGATION", "CP", {I, M, M}, true, false,
       {"Pre-exp chain prop", "Eact chain prop", "Order chain prop", "Tref chain prop"}},
      {"CHAT-MON", "CTM", {I, M, M}, true, true,
       {"Pre-exp chain tran monomer", "Eact chain tran monomer", "Order chain tran monomer",
        "Tref chain tran monomer"}},
      {"CHAT-AGENT", "CTA", {I, M, A}, true, true,
       {"Pre-exp chain tran agent", "Eact chain tran agent", "Order chain tran agent",
        "Tref chain tran agent"}},
      {"CHAT-SOL", "CTS", {I, M, S}, true, true,
       {"Pre-exp chain tran solvent", "Eact chain tran solvent", "Order chain tran solvent",
        "Tref chain tran solvent"}},
      {"CHAT-COCAT", "CTC", {I, M, CC}, true, true,
       {"Pre-exp chain tran co-cat", "Eact chain tran co-cat", "Order chain tran co-cat",
        "Tref chain tran co-cat"}},
      {"CHAT-H2", "CTH", {I, M, H}, true, true,
       {"Pre-exp chain tran hydrogen", "Eact chain tran hydrogen", "Order chain tran hydrogen",
        "Tref chain tran hydrogen"}},
      {"CHAT-EDONOR", "CTE", {I, M, D}, true, true,
       {"Pre-exp chain tran donor", "Eact chain tran donor", "Order chain tran donor",
        "Tref chain tran donor"}},
      {"CHAT-SPON", "SCT", {I, M, None}, true, true,
       {"Pre-exp spont chain tran", "Eact spont chain tran", "Order spont chain tran",
        "Tref spont chain tran"}},
      {"DEACT-POISON", "SDP", {I, P, None}, true, false,
       {"Pre-exp site deact poison", "Eact site deact poison", "Order site deact poison",
        "Tref site deact poison"}},
      {"DEACT-COCAT", "SDC", {I, CC, None}, true, false,
       {"Pre-exp site deact co-cat", "Eact site deact co-cat", "Order site deact co-cat",
        "Tref site deact co-cat"}},
      {"DEACT-MON", "SDM", {I, M, None}, true, false,
       {"Pre-exp site deact monomer", "Eact site deact monomer", "Order site deact monomer",
        "Tref site deact monomer"}},
      {"DEACT-EDONOR", "SDE", {I, D, None}, true, false,
       {"Pre-exp site deact donor", "Eact site deact donor", "Order site deact donor",
        "Tref site deact donor"}},
      {"DEACT-H2", "SDH", {I, H, None}, true, false,
       {"Pre-exp site deact hydrogen", "Eact site deact hydrogen", "Order site deact hydrogen",
        "Tref site deact hydrogen"}},
      {"DEACT-SPON", "SSD", {I, None, None}, false, false,
       {"Pre-exp spont site deact", "Eact spont site deact", nullptr, "Tref spont site deact"}},
      {"COCAT-POISON", "CCP", {CC, P, None}, true, false,
       {"Pre-exp co-cat poison", "Eact co-cat poison", "Order co-cat poison",
        "Tref co-cat poison"}},
      {"FSINH-H2", "SIH", {I, H, None}, true, false,
       {"Pre-exp site inhib by hydrogen", "Eact site inhib by hydrogen",
        "Order site inhib by hydrogen", "Tref site inhib by hydrogen"}},
      {"RSINH-H2", "SRH", {I, H, None}, true, false,
       {"Pre-exp reverse site inhib by hydrogen", "Eact reverse site inhib by hydrogen",
        "Order reverse site inhib by hydrogen", "Tref reverse site inhib by hydrogen"}},
      {"FSINH-POISON", "SIP", {I, P, None}, true, false,
       {"Pre-exp site inhib by poison", "Eact site inhib by poison", "Order site inhib by poison",
        "Tref site inhib by poison"}},
      {"RSINH-POISON", "SRP", {I, P, None}, true, false,
       {"Pre-exp reverse site inhib by poison", "Eact reverse site inhib by poison",
        "Order reverse site inhib by poison", "Tref reverse site inhib by poison"}},
      {"TDB-POLY", "TDB", {I, M, T}, true, false,
       {"Pre-exp term double bond propagation", "Eact term double bond propagation",
        "Order term double bond propagation", "Tref term double bond propagation"}},
      {"ATACT-PROP", "ATA", {I, M, M}, true, false,
       {"Pre-exp atactic prop", "Eact atactic prop", "Order atactic prop", "Tref atactic prop"}},
      {"CAT-ACTIVATE", "ACC", {PC, C, None}, true, false,
       {"Pre-exp catalyst activation", "Eact catalyst activation", "Order catalyst activation",
        "Tref catalyst activation"}},
  }};
}();

// The keywords in ascending character order: the order of ALLZNREACTIONS.
inline constexpr std::array<const char*, kTypeCount> kKeywordsAscending = [] {
  std::array<const char*, kTypeCount> out{};
  for (int i = 0; i < kTypeCount; ++i) out[i] = kTypes[i].keyword;
  for (int i = 1; i < kTypeCount; ++i)
    for (int j = i; j > 0 && std::string_view(out[j]) < std::string_view(out[j - 1]); --j) {
      const char* t = out[j];
      out[j] = out[j - 1];
      out[j - 1] = t;
    }
  return out;
}();

// Sequence numbers of the assignments.
inline constexpr int kFirstRoleSeq = 11;     // three per role
inline constexpr int kSegmentsSeq = 41;      // 41 .. 46
inline constexpr int kCatalogueSeq = 47;     // ALLZNREACTIONS, then one code per type
inline constexpr int kSwitchesSeq = 76;      // 76 .. 79
inline constexpr int kTypeSetSeq = 80;       // one per type
inline constexpr int kFirstRateSeq = 108;    // 181 in all

// The first sequence number of each type's rate-parameter defaults.
inline constexpr std::array<int, kTypeCount + 1> kRateSeq = [] {
  std::array<int, kTypeCount + 1> out{};
  out[0] = kFirstRateSeq;
  for (int t = 0; t < kTypeCount; ++t) out[t + 1] = out[t] + kTypes[t].assignmentCount();
  return out;
}();
static_assert(kRateSeq[kTypeCount] == 289, "the rate defaults end with assignment 288");

inline constexpr int kRateArrayCount = [] {
  int n = 0;
  for (const ReactionType& t : kTypes) n += t.arrayCount();
  return n;
}();
static_assert(kRateArrayCount == 118, "118 rate-parameter arrays");

}  // namespace vandor::zn
