// The Ziegler-Natta global structure: registration, dimensions, copy,
// default assignments and exports.
#include "models/polymers/znglobal/znglobal.h"

#include <string>

using namespace vandor::zn;

template class ZQ_GLOBALSTRUCTUREREFNAME<ZQ_ZNGLOBAL>;
template class ZQ_External<ZQ_ZNGLOBAL>;
template class ZQ_Virtual<ZQ_ZNGLOBAL>;

namespace {

// Property names made of a prefix and a code ("K0_SSA", "SSASET"): short
// enough to stay within the text's own storage.
std::string Joined(const char* a, const char* b) { return std::string(a) + b; }

// Calls f(element) for every element of `array` over `sets` (in index
// order), the first index slowest; an inner loop takes its set's value anew
// for every element of the loop around it.
template <Shape S, class Array, class F>
void EachElement(Array& array, ZQ_Set* const* sets, F&& f) {
  for (ZQ_StringSetIter t(*sets[0]); t.Next();) {
    if constexpr (S == Shape::SSS) {
      for (ZQ_StringSetIter a(*sets[1]); a.Next();)
        for (ZQ_StringSetIter b(*sets[2]); b.Next();) f(array(t.v(), a.v(), b.v()));
    } else {
      for (ZQ_IntegerSetIter i(*sets[1]); i.Next();) {
        if constexpr (S == Shape::SI) {
          f(array(t.v(), i.v()));
        } else {
          for (ZQ_StringSetIter a(*sets[2]); a.Next();) {
            if constexpr (S == Shape::SIS)
              f(array(t.v(), i.v(), a.v()));
            else
              for (ZQ_StringSetIter b(*sets[3]); b.Next();) f(array(t.v(), i.v(), a.v(), b.v()));
          }
        }
      }
    }
  }
}

}  // namespace

int ZQ_ZNGLOBAL::IndexSets(int t, ZQ_Set* out[4]) {
  out[0] = &TYPESET[t];
  int n = 1;
  for (const IndexSet& s : kTypes[t].after) {
    switch (s.kind) {
      case Index::None: continue;
      case Index::Sites: out[n++] = &SITES; break;
      case Index::Role: out[n++] = &ROLE[s.role].SET; break;
      case Index::Tdbseg: out[n++] = &TDBSEG; break;
    }
  }
  return n;
}

template <class R>
void ZQ_ZNGLOBAL::members(R& r) {
  // A role registers its count, the index set, then the array it indexes.
  for (int k = 0; k < kRoleCount; ++k) {
    r(ROLE[k].N, kRoles[k].count, kRoles[k].countText);
    r(ROLE[k].SET1, kRoles[k].indexSet, nullptr);
    r(ROLE[k].NAMES, kRoles[k].names, kRoles[k].namesText);
    r(ROLE[k].SET, kRoles[k].nameSet, nullptr);
  }
  r(SEGMENTS, "SEGMENTS", nullptr);
  r(SEGMON, "SEGMON", "Monomer-Segment mapping");
  r(TDB, "TDB", "Terminal double bond segment");
  r(TDBSEG, "TDBSEG", nullptr);
  r(NSITES, "NSITES", nullptr);
  r(SITES, "SITES", nullptr);
  r(ALLZNREACTIONS, "ALLZNREACTIONS", nullptr);
  r(RXNCODE, "RXNCODE", nullptr);
  r(RXNARRAY, "RXNARRAY", nullptr);
  r(REACTION, "REACTION", nullptr);
  r(RXNSET, "RXNSET", nullptr);
  for (int t = 0; t < kTypeCount; ++t) r(TYPESET[t], Joined(kTypes[t].code, "SET").c_str(), nullptr);
  RATES.eachType([&](int t, auto& arrays) {
    arrays.each([&](auto& array, RateKind k) {
      r(array, Joined(kKindPrefix[k], kTypes[t].code).c_str(),
        k == kTDBF ? kTdbfText : kTypes[t].text[k]);
    });
  });
}

void ZQ_ZNGLOBAL::dims() {
  for (RoleMembers& role : ROLE) role.NAMES.SetDim(role.SET1);
  SEGMON.SetDim(ROLE[kMonomer].SET);
  RXNCODE.SetDim(ALLZNREACTIONS);
  RXNARRAY.SetDim(ALLZNREACTIONS);
  REACTION.SetDim(ALLZNREACTIONS);
  RATES.eachType([&](int t, auto& arrays) {
    ZQ_Set* s[4];
    IndexSets(t, s);
    arrays.each([&](auto& array, RateKind) {
      constexpr Shape shape = std::remove_reference_t<decltype(arrays)>::kType.shape();
      if constexpr (shape == Shape::SI)
        array.SetDim(*s[0], *s[1]);
      else if constexpr (shape == Shape::SISS)
        array.SetDim(*s[0], *s[1], *s[2], *s[3]);
      else
        array.SetDim(*s[0], *s[1], *s[2]);
    });
  });
}

template <class A>
void ZQ_ZNGLOBAL::internalSets(A& a) {
  for (int k = 0; k < kRoleCount; ++k)
    a.set(1 + k, ROLE[k].SET1, ZQ_IntSetValue(1, ROLE[k].N.v()));
}

template <class A>
void ZQ_ZNGLOBAL::assignments(A& a) {
  ZQ_COMPONENTLIST& list = *ComponentList;
  // Component roles: the count, the names' valid values, the set of names.
  for (int k = 0; k < kRoleCount; ++k)
    vandor::polymer::AssignRole(a, kFirstRoleSeq + 3 * k, ROLE[k], kRoles[k].defaultCount,
                                list.Components.v());

  // Segments and sites.
  a(kSegmentsSeq, SEGMENTS, list.OPTIONS("SEGMENTS").v());
  for (ZQ_StringSetIter m(ROLE[kMonomer].SET); m.Next();)
    a(kSegmentsSeq + 1, SEGMON(m.v()).VALID(), SEGMENTS.v());
  a(kSegmentsSeq + 2, TDB.VALID(), SEGMENTS.v());
  a(kSegmentsSeq + 3, TDBSEG, TDB.v());
  a(kSegmentsSeq + 4, NSITES, vandor::OptionValueAsInteger(list.OPTIONS("SITES").v()));
  a(kSegmentsSeq + 5, SITES, ZQ_IntSetValue(1, NSITES.v()));

  // The catalogue: every keyword and its code.
  ZQ_SetValue keywords(static_cast<unsigned short>(KR_STRSET));
  for (const char* k : kKeywordsAscending) keywords.AddString(k);
  a(kCatalogueSeq, ALLZNREACTIONS, keywords);
  for (int t = 0; t < kTypeCount; ++t)
    a(kCatalogueSeq + 1 + t, RXNCODE(kTypes[t].keyword), kTypes[t].code);

  // Switches: every type off by default; the codes of the types in use.
  for (ZQ_StringSetIter r(ALLZNREACTIONS); r.Next();) a(kSwitchesSeq, REACTION(r.v()), "No");
  a(kSwitchesSeq + 1, RXNSET, ZQ_SetValue(static_cast<unsigned short>(KR_ARRAY)));
  for (ZQ_StringSetIter r(ALLZNREACTIONS); r.Next();)
    if (KRValue::CompareCI(REACTION(r.v()).v(), "No") != 0)
      a(kSwitchesSeq + 2, RXNARRAY(r.v()), RXNCODE(r.v()).v());
  a(kSwitchesSeq + 3, RXNSET, vandor::polymer::TextsOver(ALLZNREACTIONS.v(), RXNARRAY));

  // One set per type: its code while the type is in use.
  for (int t = 0; t < kTypeCount; ++t) {
    ZQ_SetValue own(kTypes[t].code);
    own *= RXNSET.v();
    a(kTypeSetSeq + t, TYPESET[t], own);
  }

  // Rate parameters: K0_, AE_ and TDBF_ take 0, every kind is fixed; one
  // sequence number per statement, whatever its element count.
  RATES.eachType([&](int t, auto& arrays) {
    constexpr Shape shape = std::remove_reference_t<decltype(arrays)>::kType.shape();
    ZQ_Set* s[4];
    IndexSets(t, s);
    int seq = kRateSeq[t];
    arrays.each([&](auto& array, RateKind k) {
      if (k == kK0 || k == kAE || k == kTDBF) {
        EachElement<shape>(array, s, [&](auto& e) { a(seq, e, 0); });
        ++seq;
      }
      EachElement<shape>(array, s, [&](auto& e) { a(seq, e.SPEC(), ZQ_Fixed); });
      ++seq;
    });
  });
}

ZQ_ZNGLOBAL& ZQ_ZNGLOBAL::operator=(const ZQ_ZNGLOBAL& o) {
  if (this == &o) return *this;
  ZQ_GENERICSTRUCTURE::operator=(o);
  for (int k = 0; k < kRoleCount; ++k) ROLE[k] = o.ROLE[k];
  SEGMENTS = o.SEGMENTS;
  SEGMON = o.SEGMON;
  TDB = o.TDB;
  TDBSEG = o.TDBSEG;
  NSITES = o.NSITES;
  SITES = o.SITES;
  ALLZNREACTIONS = o.ALLZNREACTIONS;
  RXNCODE = o.RXNCODE;
  RXNARRAY = o.RXNARRAY;
  REACTION = o.REACTION;
  RXNSET = o.RXNSET;
  for (int t = 0; t < kTypeCount; ++t) TYPESET[t] = o.TYPESET[t];
  RATES = o.RATES;
  m_firstGroup = o.m_firstGroup;
  m_eqnCount = o.m_eqnCount;
  m_nzCount = o.m_nzCount;
  return *this;
}

VR_MODEL_EXPORTS(ZNGLOBAL)
