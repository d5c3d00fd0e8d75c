// The catalogue of the free-radical global structures: the component roles
// and the fourteen reaction types.  The members of both structures, their
// registration, dimensions and default assignments are generated from these
// tables, and the tests read them.
#pragma once
#include <array>
#include <string_view>

namespace vandor::fr {

// --- component roles ----------------------------------------------------------

struct Role {
  const char* count;      // "NINI"
  const char* countText;  // its description
  int defaultCount;       // 1 for initiators, 0 for the others
  const char* names;      // "INITIATOR": the name array
  const char* namesText;
  const char* indexSet;   // "ZQ_INITIATOR_SET1": the name array's internal index set
  const char* nameSet;    // "INISET"
};

// The seven roles in declaration order; kMonSi names the special-initiation
// monomers, a role of its own declared among the special-initiation members.
enum RoleId : int { kIni, kAg, kInh, kCini, kMon, kCat, kSol, kRoleCount, kMonSi = kRoleCount };

inline constexpr std::array<Role, kRoleCount> kRoles{{
    {"NINI", "Number of initiators", 1, "INITIATOR", "Initiator Name", "ZQ_INITIATOR_SET1", "INISET"},
    {"NAG", "Number of Agents", 0, "AGENT", "Agent Name", "ZQ_AGENT_SET1", "AGSET"},
    {"NINH", "Number of Inhibitors", 0, "INHIBITOR", "Inhibitor Name", "ZQ_INHIBITOR_SET1",
     "INHSET"},
    {"NCINI", "Number of co-initiators", 0, "COINITIATOR", "Co-initiator Name",
     "ZQ_COINITIATOR_SET1", "CINISET"},
    {"NMON", "Number of Monomers", 0, "MONOMER", "Monomer Name", "ZQ_MONOMER_SET1", "MONSET"},
    {"NCAT", "Number of Catalysts", 0, "CATALYST", "Catalyst Name", "ZQ_CATALYST_SET1", "CATSET"},
    {"NSOL", "Number of Solvents", 0, "SOLVENT", "Solvent Name", "ZQ_SOLVENT_SET1", "SOLSET"},
}};
inline constexpr Role kMonSiRole{"N_SI", "Number of special initiation reactions", 0, "MONSI",
                                 "Monomer Name", "ZQ_MONSI_SET1", "MONSISET"};

// --- reaction types -----------------------------------------------------------

// The rate-parameter kinds of a type, in declaration order.
enum RateKind : int { kK0, kAE, kAV, kTR, kKindCount };
inline constexpr std::array<const char*, kKindCount> kKindPrefix{"K0_", "AE_", "AV_", "TR_"};

inline constexpr int kNone = -1;

struct ReactionType {
  const char* keyword;  // "INIT-DEC"
  const char* code;     // "ID"
  std::array<int, 2> after;  // the role sets after the type's own set (kNone: none)
  int setSlot;          // position of the type's set among the type sets
  int codeSeq;          // the statement giving RXNCODE(keyword) its code
  std::array<const char*, kKindCount> text;  // K0_, AE_, AV_, TR_ descriptions

  constexpr int indexCount() const { return 2 + (after[1] != kNone); }
};

inline constexpr int kTypeCount = 14;
// The types by their place in the family order of kTypes.
enum TypeId : int { kID, kSI, kCI, kCP, kCTM, kTC, kTD, kCTA, kCX, kIDC, kCTP, kCTS, kBS, kSCB };

// In the order of the rate-parameter families.  The type sets stand in
// another order (setSlot: CTA and CX before TC and TD), and so do the code
// statements (codeSeq).
inline constexpr std::array<ReactionType, kTypeCount> kTypes{{
    {"INIT-DEC", "ID", {kIni, kNone}, 0, 39,
     {"ID pre-exp", "ID Act energy", "ID Act volume", "ID Tref"}},
    {"INIT-SP", "SI", {kMonSi, kCini}, 1, 40,
     {"SI pre-exp", "SI Act energy", "SI Act volume", "SI Tref"}},
    {"CHAIN-INI", "CI", {kMon, kNone}, 2, 34,
     {"CI pre-exp", "CI Act energy", "CI Act volume", "CI Tref"}},
    {"PROPAGATION", "CP", {kMon, kMon}, 3, 35,
     {"CP pre-exp, 1st dimension is active segment", "CP Act energy, 1st dimension is active segment",
      "CP Act volume", "CP Tref"}},
    {"CHAT-MON", "CTM", {kMon, kMon}, 4, 38,
     {"CTM pre-exp, 1st dimension is active segment",
      "CTM Act energy, 1st dimension is active segment", "CTM Act volume", "CTM Tref"}},
    {"TERM-COMB", "TC", {kMon, kMon}, 7, 41,
     {"TC pre-exp, 1st dimension is active segment", "TC Act energy, 1st dimension is active segment",
      "TC Act volume", "TC Tref"}},
    {"TERM-DIS", "TD", {kMon, kMon}, 8, 42,
     {"TD pre-exp, 1st dimension is active segment", "TD Act energy, 1st dimension is active segment",
      "TD Act volume", "TD Tref"}},
    {"CHAT-AGENT", "CTA", {kMon, kAg}, 5, 36,
     {"CTA pre-exp, 1st dimension is active segment",
      "CTA Act energy, 1st dimension is active segment", "CTA Act volume", "CTA Tref"}},
    {"INHIBITION", "CX", {kMon, kInh}, 6, 37,
     {"Inhibition pre-exp, 1st dimension is active segment",
      "Inhibition Act energy, 1st dimension is active segment", "Inhibition Act volume",
      "Inhibition Tref"}},
    {"INIT-CAT", "IDC", {kIni, kCat}, 9, 43,
     {"Catalyzed initiation pre-exp, 1st dimension is active segment",
      "Catalyzed initiation Act energy, 1st dimension is active segment",
      "Catalyzed initiation Act volume", "Catalyzed initiation Tref"}},
    {"CHAT-POL", "CTP", {kMon, kMon}, 10, 44,
     {"CTP pre-exp, 1st dimension is active segment",
      "CTP Act energy, 1st dimension is active segment", "CTP Act volume", "CTP Tref"}},
    {"CHAT-SOL", "CTS", {kMon, kSol}, 11, 45,
     {"CTS pre-exp, 1st dimension is active segment",
      "CTS Act energy, 1st dimension is active segment", "CTS Act volume", "CTS Tref"}},
    {"B-SCISSION", "BS", {kMon, kNone}, 12, 46,
     {"Beta Scission pre-exp", "Beta Scission Act energy", "Beta Scission Act volume",
      "Beta Scission Tref"}},
    {"SC-BRANCH", "SCB", {kMon, kMon}, 13, 47,
     {"Short Chain Branching pre-exp, 1st dimension is active segment",
      "Short Chain Branching Act energy, 1st dimension is active segment",
      "Short Chain Branching Act volume", "Short Chain Branching Tref"}},
}};

// The type in each set slot: the declaration order of the type sets.
inline constexpr std::array<int, kTypeCount> kTypeInSlot = [] {
  std::array<int, kTypeCount> out{};
  for (int t = 0; t < kTypeCount; ++t) out[kTypes[t].setSlot] = t;
  return out;
}();

// The keywords in ascending character order: the order of ALLREACTIONS.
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

// --- sequence numbers ---------------------------------------------------------

inline constexpr int kFirstRoleSeq = 9;   // three per role
inline constexpr int kSegmentsSeq = 30;   // SEGMENTS, SEGMON valid values, AMON
inline constexpr int kCatalogueSeq = 33;  // ALLREACTIONS; the codes 34 .. 47
inline constexpr int kSwitchesSeq = 48;   // 48 .. 51
inline constexpr int kTypeSetSeq = 52;    // one per set slot
inline constexpr int kInitiatorSeq = 66;  // NRAD, EFF specification, EFF
inline constexpr int kMonSiSeq = 75;      // N_SI, MONSI valid values, MONSISET
inline constexpr int kSiExponentSeq = 84; // A_SI, B_SI, C_SI, HNU_SI value and specification
inline constexpr int kStatementsPerFamily = 6;

// The first statement of each type's rate-parameter family.
inline constexpr std::array<int, kTypeCount> kFamilySeq = [] {
  std::array<int, kTypeCount> out{};
  out[0] = 69;
  out[1] = 78;
  for (int t = 2; t < kTypeCount; ++t) out[t] = 89 + kStatementsPerFamily * (t - 2);
  return out;
}();
static_assert(kFamilySeq[kTypeCount - 1] + kStatementsPerFamily == 161,
              "the common statements end with 160");
inline constexpr int kTailSeq = 161;

// --- gel effect ---------------------------------------------------------------

inline constexpr const char* kGelCategories =
    "CHAT-AGENT\"CHAT-MON\"CHAT-POL\"CHAT-SOL\"INIT-EFF\"INITIATION\"PROPAGATION\"TERMINATION\"";
inline constexpr const char* kGelParameterNames = "a1\"a10\"a2\"a3\"a4\"a5\"a6\"a7\"a8\"a9\"";

}  // namespace vandor::fr
