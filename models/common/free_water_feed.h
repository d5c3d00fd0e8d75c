// The refusal of a feed of water alone to a holder whose phases hold free
// water (ferrant_detail::RefuseWaterAlone): the holder's feed is given
// where the flash's own Z is a link the solve finds, so the holder names
// it, before any Newton step where it is given, and at the answer or a
// failed solve's last iterate where the solve finds it (the flash refuses
// its own Z there too).
#pragma once
#include <string>

#include "platform/base/free_water_models.h"

namespace vandor::column {

// `flashes` the holder's free-water flashes (the first one's WATERID
// names the water), `feed` the name the message gives the given
// composition Z of `list`.  Only the record keeps refusals: the other
// walks do not look.
template <class M, class Flashes, class List, class Zs>
void RefuseWaterAloneFed(M& m, Flashes& flashes, List& list, Zs& Z, const std::string& feed) {
  if (m.kind != vandor::eq::Kind::Record) return;
  auto& flash = flashes(1);
  ferrant_detail::RefuseWaterAlone(m, flash, flash.WATERID, list, Z, "the feed " + feed, true, &m.model);
}
// The same where Z enters only while `enters` holds (a reverse state
// while the flow runs back): given, refused where the flow's sign is
// given too; at the answer or a failed solve's last iterate, where the
// flow runs that way there.
template <class M, class Flashes, class List, class Zs, class C>
void RefuseWaterAloneFedWhile(M& m, Flashes& flashes, List& list, Zs& Z, const std::string& feed, const C& enters) {
  if (m.kind != vandor::eq::Kind::Record) return;
  auto& flash = flashes(1);
  ferrant_detail::RefuseWaterAloneWhere(m, flash, flash.WATERID, list, Z, "the feed " + feed, true, &m.model,
                                        [&](const auto& alone) { return enters && alone; });
}

// A feed of water alone given to a holder whose flow may reverse
// (`reverse`): the inlet's `Z` (`feed`) while `flow` runs forward, read by
// `flashes`, and the outlet's reverse state `ZREV` (`feedRev`) while it
// runs back, read by `backFlashes` (the flashes at the end it enters by);
// without reverse flow the inlet's alone.
template <class M, class Flashes, class BackFlashes, class List, class Flow, class Zs, class ZsRev>
void RefuseWaterAloneFedEitherWay(M& m, Flashes& flashes, BackFlashes& backFlashes, List& list, bool reverse,
                                  const Flow& flow, Zs& Z, const std::string& feed, ZsRev& ZREV,
                                  const std::string& feedRev) {
  using namespace vandor::dsl;
  if (!reverse) return RefuseWaterAloneFed(m, flashes, list, Z, feed);
  RefuseWaterAloneFedWhile(m, flashes, list, Z, feed, flow >= 0.0);
  RefuseWaterAloneFedWhile(m, backFlashes, list, ZREV, feedRev + ", entering as the flow runs back,", flow < 0.0);
}

}  // namespace vandor::column
