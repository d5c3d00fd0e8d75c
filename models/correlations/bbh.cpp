// The Beggs-Brill holdup model's equations and exports.
#include "models/correlations/bbh.h"

#include <cmath>

#include "boundary/dsl.h"

template class ZQ_External<ZQ_BBH>;
template class ZQ_Virtual<ZQ_BBH>;

double ZQ_BBH::InclinationTerm(double theta) {
  const double s = std::sin(theta * 1.8);
  return s - std::pow(s, 3.0) * 0.3333333333333333;
}

template <class M>
void ZQ_BBH::equationsBody(M& m) {
  using namespace vandor::dsl;
  using Kind = vandor::eq::Kind;
  // Set-up reads the sign of THETA; the other operations keep it until the
  // next set-up, so their entries fall on the registered places.
  if (m.kind == Kind::SetUp) {
    m_downhill = THETA.v() < 0.0;
    m_decided = true;
  } else if (!m_decided) {
    m_downhill = THETA.fv() < 0.0;
  }
  ZQ_REALPARAMETER& nfrWidth = *NFR_BW;
  ZQ_REALPARAMETER& lamdaWidth = *LAMDA_BW;
  // The smooth step of NFR at the boundary 10^line.
  auto nfrStep = [&](auto& line) { return 0.5 * (1 + tanh((NFR - pow(10, line)) / nfrWidth)); };

  // Feet and pounds.
  m.block(1, [&] { m.eq(1, DIAM == DIAMSI / ZLCONV); });
  m.block(2, [&] { m.eq(2, VMIX == (0.00001 + abs(VELSI)) / ZLCONV); });
  m.block(3, [&] {
    m.eq(3, 0.016666666666666666 * DENL == 0.016666666666666666 * (RHOLSI * RCONV));
  });
  m.block(4, [&] { m.eq(4, SIG == max(0.00001, SIGMASI) * SCONV); });
  // Superficial liquid velocity, Froude and liquid velocity numbers.
  m.block(5, [&] { m.eq(5, VSL == VMIX * (LAMDA + EPS)); });
  m.block(6, [&] { m.eq(6, NFR == sqr(VMIX) / (PCONST_GSUBC * DIAM)); });
  m.block(7, [&] { m.eq(7, NLV == VSL * pow(DENL / (PCONST_GSUBC * SIG), 0.25)); });
  // Boundary lines: log10 of L1 = 316 λ^0.302, L2 = 0.0009252 λ^-2.4684,
  // L3 = 0.1 λ^-1.4516 and L4 = 0.5 λ^-6.738.
  m.block(8, [&] { m.eq(8, LINE1 == 2.499687083 + 0.302 * log10(LAMDA + EPS)); });
  m.block(9, [&] { m.eq(9, LINE2 + (3.033764376 + 2.4684 * log10(LAMDA + EPS))); });
  m.block(10, [&] { m.eq(10, LINE3 + (1.0 + 1.4516 * log10(LAMDA + EPS))); });
  m.block(11, [&] { m.eq(11, LINE4 + (0.301029996 + 6.738 * log10(LAMDA + EPS))); });
  // Transition pattern: interpolated between segregated and intermittent.
  m.block(12, [&] {
    m.eq(12, AX == abs(pow(10, LINE3) - NFR) / (abs(pow(10, LINE3) - pow(10, LINE2)) + EPS));
  });
  m.block(13, [&] { m.eq(13, HL4 == AX * HL1 + (1.0 - AX) * HL2); });
  // The border between intermittent and distributed: L4 above λ = 0.4,
  // else L1.
  m.block(14, [&] {
    m.cond(1, LAMDA > 0.4, [&] { m.eq(14, NFR_BORDER_AV == nfrStep(LINE4)); },
           [&] { m.eq(15, NFR_BORDER_AV == nfrStep(LINE1)); });
  });
  m.block(15, [&] { m.eq(16, NFR_LINE1_AV == nfrStep(LINE1)); });
  m.block(16, [&] { m.eq(17, NFR_LINE2_AV == nfrStep(LINE2)); });
  m.block(17, [&] { m.eq(18, NFR_LINE3_AV == nfrStep(LINE3)); });
  m.block(18, [&] { m.eq(19, LAMDA_AV == 0.5 * (1 + tanh((-0.01 + LAMDA) / lamdaWidth))); });
  // Blends: below λ = 0.01 segregated or distributed; above it by NFR
  // across the four lines.
  m.block(19, [&] { m.eq(20, HLA == (1 - NFR_LINE1_AV) * HL1 + NFR_LINE1_AV * HL3); });
  m.block(20, [&] {
    m.eq(21, HLB == ((1 - NFR_LINE2_AV) * HL1 + (NFR_LINE2_AV - NFR_LINE3_AV) * HL4) +
                        ((NFR_LINE3_AV - NFR_BORDER_AV) * HL2 + NFR_BORDER_AV * HL3));
  });
  m.block(21, [&] { m.eq(22, HL == min(1, (1 - LAMDA_AV) * HLA + LAMDA_AV * HLB)); });
  // Pattern holdups with the inclination correction: downhill through PSI,
  // otherwise through the factors K1 (segregated) and K2 (intermittent);
  // the distributed pattern is not corrected uphill.
  m.block(22, [&] {
    const auto tilt = SINPHI * (1.0 - LAMDA);
    // The horizontal holdup of each pattern, a λ^p / NFR^q, with λ (the
    // first factor) as corrected for the inclination.
    auto segregated = [&](const auto& lamda) {
      return 0.98 * (lamda * pow(LAMDA + EPS, -0.5154)) / pow(NFR, 0.0868);
    };
    auto intermittent = [&](const auto& lamda) {
      return 0.845 * (lamda * pow(LAMDA + EPS, -0.4649)) / pow(NFR, 0.0173);
    };
    auto distributed = [&](const auto& lamda) {
      return 1.065 * (lamda * pow(LAMDA + EPS, -0.4176)) / pow(NFR, 0.0609);
    };
    if (m_downhill) {
      m.eq(23, PSI == 1.0 + tilt * (((ln(node(4.7)) + 0.1244 * ln(NLV)) -
                                     0.3692 * ln(1e-10 + LAMDA)) -
                                    0.5056 * ln(NFR)));
      m.eq(24, HL1 == segregated(PSI * LAMDA));
      m.eq(25, HL3 == distributed(PSI * LAMDA));
      m.eq(26, HL2 == intermittent(PSI * LAMDA));
    } else {
      const auto k2 = 1.0 + tilt * (((ln(node(2.96)) - 0.4473 * ln(NLV)) +
                                     0.305 * ln(1e-10 + LAMDA)) +
                                    0.0978 * ln(NFR));
      const auto k1 = 1.0 + tilt * (((ln(node(0.011)) + 3.539 * ln(NLV)) -
                                     3.768 * ln(1e-10 + LAMDA)) -
                                    1.614 * ln(NFR));
      m.eq(27, HL3 == distributed(LAMDA));
      m.eq(28, HL2 == intermittent(k2 * LAMDA));
      m.eq(29, HL1 == segregated(k1 * LAMDA));
    }
  });
}

VR_DEFINE_EQUATIONS(ZQ_BBH)
VR_MODEL_EXPORTS(BBH)
