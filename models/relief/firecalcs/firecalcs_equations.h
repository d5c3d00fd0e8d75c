// Fire relief load: the equations, in statement order.  Included only by
// firecalcs.cpp.  Lengths in m, areas in m², HEATLOAD in GJ/hr; the
// coefficients are the standards' BTU/hr laws in these units
// (10.763910416709722 ft² per m²).
#pragma once
#include "boundary/dsl.h"
#include "models/relief/firecalcs/firecalcs.h"
#include "models/common/vessel_statements.h"
#include "models/relief/relief_common.h"
#include "procedures/properties.h"

template <class M>
void ZQ_FIRECALCS::equationsBody(M& m) {
  using namespace vandor::dsl;
  const Layout& s = vandor::relief::TakeLayout(m, m_layout, m_layoutTaken,
                                                  [&](bool final) { return CurrentLayout(final); });
  ZQ_REALPARAMETER& eps = *EPS;
  ZQ_REALPARAMETER& pi = *PI;

  auto wettedArea = [&](int number, int id) {
    m.template call<ZQProc_PWETAREAVES>(number, id, 0, 0, nullptr, [&](ZQProc_PWETAREAVES& p) {
      p.Argument(FIRELEVEL);
      p.Argument(L_TANK);
      p.Argument(D_TANK);
      p.Argument(ORIENTATION);
      p.Argument(H_TYPE);
      p.Argument(AWETTED);
    });
  };
  // A vessel at ground level with a dished bottom head: the head is off
  // the wetted area (statement `first` for an elliptical head, first + 1
  // for another); else statement first + 2.
  auto bottomHead = [&](int condition, int first) {
    m.cond(
        condition, ELEVATION <= eps && "Flat" != H_TYPE,
        [&] {
          if (s.elliptical)
            m.eq(first, AFIRE == max(eps, AWETTED - 0.3450432495 * (pi * D_TANK * D_TANK)));
          else
            m.eq(first + 1, AFIRE == max(eps, AWETTED - 0.5 * (pi * D_TANK * D_TANK)));
        },
        [&] { m.eq(first + 2, AFIRE == max(eps, AWETTED)); });
  };
  // A vertical vessel under a fire reaching `height` above its base:
  // statements from `n`, conditions from `k`, three wetted-area calls.
  auto vertical = [&](double height, int n, int k, const int (&calls)[3]) {
    m.cond(
        k, ELEVATION > height,
        [&] {
          m.eq(n, AFIRE == eps);
          m.eq(n + 1, FIRELEVEL == eps);
          wettedArea(n + 2, calls[0]);
        },
        [&] {
          m.cond(
              k + 1, ELEVATION + LEVEL <= height,
              [&] {
                m.eq(n + 3, FIRELEVEL == max(eps, LEVEL));
                wettedArea(n + 4, calls[1]);
                bottomHead(k + 2, n + 5);
              },
              [&] {
                m.eq(n + 8, FIRELEVEL == max(eps, height - ELEVATION));
                wettedArea(n + 9, calls[2]);
                bottomHead(k + 4, n + 10);
              });
        });
  };

  m.block(1, [&] {
    vandor::column::RefuseLevelAboveTop(m, LEVEL, L_TANK, D_TANK, ORIENTATION, H_TYPE);
    if (s.horizontal && s.standard == Standard::Api521) {
      m.cond(
          3, ELEVATION > 7.62,
          [&] {
            m.eq(1, FIRELEVEL == eps);
            wettedArea(2, 338542280);
            m.eq(3, AFIRE == eps);
          },
          [&] {
            m.cond(
                4, ELEVATION + D_TANK <= 7.62,
                [&] {
                  m.eq(4, FIRELEVEL == max(eps, LEVEL));
                  wettedArea(5, 338544336);
                  m.eq(6, AFIRE == max(eps, AWETTED));
                },
                [&] {
                  m.eq(7, FIRELEVEL == max(eps, 7.62 - ELEVATION));
                  wettedArea(8, 338546160);
                  m.eq(9, AFIRE == max(eps, AWETTED));
                });
          });
    } else if (s.horizontal) {
      m.eq(10, FIRELEVEL == LEVEL);
      wettedArea(11, 338547888);
      m.eq(12, AFIRE == max(eps, 0.75 * AWETTED));
    } else if (s.standard == Standard::Api521) {
      vertical(7.62, 13, 6, {338550352, 338552144, 338556584});
    } else {
      vertical(9.144, 26, 12, {338561472, 338563264, 338567712});
    }
  });

  // The 0.82 law of open pool fires: k F A^0.82, A in ft².
  auto poolFire = [&](double k, double e) {
    return HEATLOAD == k * (FACTOR * pow(10.763910416709722 * AFIRE, e));
  };
  // Tiers in the area of 200, 1000 and 2800 ft²; above them a refrigerated
  // tank, or one designed above 1 psig, takes the 0.82 law, any other the
  // load of 2800 ft².
  auto tiers = [&] {
    m.cond(
        29, AFIRE <= 18.580608,
        [&] { m.eq(53, HEATLOAD == 0.2271305223166002 * (FACTOR * AFIRE)); },
        [&] {
          m.cond(
              30, AFIRE <= 92.90304,
              [&] { m.eq(54, poolFire(0.21027262094000002, 0.566)); },
              [&] {
                m.cond(
                    31, AFIRE <= 260.128512,
                    [&] { m.eq(55, poolFire(1.01644075772, 0.338)); },
                    [&] {
                      m.cond(
                          32,
                          "Yes" == REFRIGERATEDTANK ||
                              ("No" == REFRIGERATEDTANK && DESIGNP > 1.0821976),
                          [&] { m.eq(56, poolFire(0.0221561718, 0.82)); },
                          [&] {
                            m.eq(57, HEATLOAD == 1.01644075772 *
                                                     (FACTOR * pow(node(2800), 0.338)));
                          });
                    });
              });
        });
  };

  m.block(2, [&] {
    switch (s.standard) {
      case Standard::Api521:
        if (s.insulation)
          m.eq(39, FACTOR == ENVFACTOR);
        else
          m.eq(40, -1.0 + FACTOR);
        if (s.drainage)
          m.eq(41, poolFire(0.0221561718, 0.82));
        else
          m.eq(42, poolFire(0.0363994251, 0.82));
        break;
      case Standard::Api2000:
        if (s.drainage)
          m.eq(43, -0.5 + DRAINFACTOR);
        else
          m.eq(44, -1.0 + DRAINFACTOR);
        if (s.insulation)
          m.eq(45, FACTOR == ENVFACTOR * DRAINFACTOR);
        else
          m.eq(46, FACTOR == DRAINFACTOR);
        tiers();
        break;
      case Standard::Nfpa30:
        if (s.portable) {
          m.eq(47, -1.0 + FACTOR);
        } else if (s.drainage && s.spray && s.insulation) {
          m.eq(48, -0.15 + FACTOR);
        } else if (s.drainage && s.spray) {
          m.eq(49, -0.3 + FACTOR);
        } else {
          m.cond(
              27, "Yes" == DRAINCREDIT && AFIRE > 18.580606, [&] { m.eq(50, -0.5 + FACTOR); },
              [&] {
                if (s.insulation)
                  m.eq(51, -0.3 + FACTOR);
                else
                  m.eq(52, -1.0 + FACTOR);
              });
        }
        tiers();
        break;
    }
  });
}
