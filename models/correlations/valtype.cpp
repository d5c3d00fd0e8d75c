// The valve characteristic's equations and exports.
#include "models/correlations/valtype.h"

#include "boundary/dsl.h"
#include "procedures/properties.h"

template class ZQ_External<ZQ_VALTYPE>;
template class ZQ_Virtual<ZQ_VALTYPE>;

namespace {
const char* text(const ZQ_STRINGPARAMETER& option, bool final) {
  return final ? option.fv() : option.v();
}
bool same(const ZQ_STRINGPARAMETER& option, const char* value, bool final) {
  return KRValue::CompareCI(text(option, final), value) == 0;
}
}  // namespace

bool ZQ_VALTYPE::VersionTwenty(bool final) const {
  return vandor::StringToInteger(text(BLOCKVERSION, final)) >= 20;
}

ZQ_VALTYPE::Factors ZQ_VALTYPE::FactorsOf(bool final) const {
  if (!VersionTwenty(final))
    return same(CHAR_EQN, "USRTAB", final) ? Factors::BothEarlier : Factors::None;
  const bool xtNo = same(XT_DAT, "No", final), flNo = same(FL_DAT, "No", final);
  if (xtNo && flNo) return Factors::None;
  if (same(XT_DAT, "yes", final) && flNo) return Factors::XtOnly;
  if (xtNo && same(FL_DAT, "Yes", final)) return Factors::FlOnly;
  // Any other pair, an unknown text included, asks for both tables.
  return Factors::Both;
}

ZQ_VALTYPE::Selection ZQ_VALTYPE::CurrentSelection(bool final) const {
  Selection s;
  s.factors = FactorsOf(final);
  static const struct {
    const char* text;
    Characteristic c;
  } kNames[] = {{"LINEAR", Characteristic::Linear},
                {"PARABOLIC", Characteristic::Parabolic},
                {"HYPERBOLIC", Characteristic::Hyperbolic},
                {"SQUARE-ROOT", Characteristic::SquareRoot},
                {"QUICK-OPENING", Characteristic::QuickOpening},
                {"EQUAL-PERCENTAGE", Characteristic::EqualPercentage},
                {"USRTAB", Characteristic::UserTable}};
  for (const auto& n : kNames)
    if (same(CHAR_EQN, n.text, final)) {
      s.characteristic = n.c;
      break;
    }
  return s;  // "NONE" and any other text: no characteristic equation
}

template <class M>
void ZQ_VALTYPE::equationsBody(M& m) {
  using namespace vandor::dsl;
  using Kind = vandor::eq::Kind;
  // Set-up decides; the other operations keep its choice until the next
  // set-up, so their entries fall on the registered places.
  if (m.kind == Kind::SetUp) {
    m_selection = CurrentSelection(false);
    m_selected = true;
  } else if (!m_selected) {
    m_selection = CurrentSelection(true);
  }
  const Selection s = m_selection;

  // NPTS, the openings, the call's value table, POS, its two bounds, its
  // option integer and its output: the same shape for every call.
  auto binding = [&](auto& values, ZQ_VarParam& low, ZQ_VarParam& up, ZQ_VarParam& option,
                     ZQ_VarParam& out) {
    return [this, table = &values, low = &low, up = &up, option = &option,
            out = &out](ZQProc_PUSRVAL& p) {
      using vandor::dsl::each;
      const int n = NPOINTS.fv().SetSize();
      p.Argument(NPTS);
      p.Argument();
      p.SetDimensionSize(n);
      for (int i : each(NPOINTS)) p.Element(POSX(i));
      p.Argument();
      p.SetDimensionSize(n);
      for (int i : each(NPOINTS)) p.Element((*table)(i));
      p.Argument(POS);
      p.Argument(*low);
      p.Argument(*up);
      p.Argument(*option);
      p.Argument(*out);
    };
  };
  auto flCall = [&](int number, int id) {
    m.template call<ZQProc_PUSRVAL>(number, id, 0, 0, nullptr,
                                    binding(FLVAL, FLLOW, FLUP, FLOPT, *FL));
  };
  auto xtCall = [&](int number, int id) {
    m.template call<ZQProc_PUSRVAL>(number, id, 0, 0, nullptr,
                                    binding(XTVAL, XTLOW, XTUP, XTOPT, *XT));
  };

  m.block(1, [&] {
    switch (s.factors) {
      case Factors::None: break;
      case Factors::XtOnly: xtCall(1, 332659048); break;
      case Factors::FlOnly: flCall(2, 332660568); break;
      case Factors::Both:
        flCall(3, 332661936);
        xtCall(4, 332662920);
        break;
      case Factors::BothEarlier:
        flCall(5, 332664512);
        xtCall(6, 332665496);
        break;
    }
  });

  // Every built-in curve passes through CV = CVMAX at POS = 100.
  m.block(2, [&] {
    switch (s.characteristic) {
      case Characteristic::None: break;
      case Characteristic::Linear: m.eq(7, 100 * CV == CVMAX * POS); break;
      case Characteristic::Parabolic: m.eq(8, 100 * CV == 0.01 * (CVMAX * sqr(POS))); break;
      case Characteristic::Hyperbolic:
        m.eq(9, 100 * CV == CVMAX * (0.1 * POS) / sqrt(1.0 - 0.000099 * sqr(POS)));
        break;
      case Characteristic::SquareRoot: m.eq(10, 100 * CV == 10.0 * (CVMAX * sqrt(POS))); break;
      case Characteristic::QuickOpening:
        m.eq(11, 100 * CV == CVMAX * (10.0 * POS) / sqrt(1.0 + 0.0099 * sqr(POS)));
        break;
      case Characteristic::EqualPercentage:
        m.eq(12, 100 * CV == CVMAX * (0.01 * sqr(POS)) / sqrt(2.0 - 1e-8 * pow(POS, 4)));
        break;
      case Characteristic::UserTable:
        m.template call<ZQProc_PUSRVAL>(13, 332672488, 0, 0, nullptr,
                                        binding(CVAL, CVLOW, CVUP, CVOPT, CV));
        break;
    }
  });
}

VR_DEFINE_EQUATIONS(ZQ_VALTYPE)
VR_MODEL_EXPORTS(VALTYPE)
