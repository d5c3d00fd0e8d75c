#include "zek_holder_note.h"

#include <cmath>
#include <vector>

#include "zek_flowsheet.h"
#include "zek_messages.h"

namespace zek {

namespace {
// The port a variable sits in and that port's direction (its own, or its
// multiport's), or none.
ZQ_Direction PortDirection(const ZQ_VarParam& v) {
  for (const ZQ_Containable* x = v.Owner(); x != nullptr; x = x->Owner()) {
    if (dynamic_cast<const ZQ_PortType*>(x) == nullptr) continue;
    for (const ZQ_Containable* y = x; y != nullptr; y = y->Owner())
      if (y->Direction() != ZQ_DirNone) return y->Direction();
    return ZQ_DirNone;
  }
  return ZQ_DirNone;
}

// The holder whose weir `v` is the length of: a tray's L_WEIR, or a panel's
// L_WEIRM(k); null for any other unknown.
ZQ_ModelType* WeirHolder(const ZQ_VarParam& v) {
  const std::string& n = v.Name();
  if (n != "L_WEIR" && n.rfind("L_WEIRM(", 0) != 0) return nullptr;
  return dynamic_cast<ZQ_ModelType*>(v.Owner());
}

// The height of the weir `v` is the length of: the holder's HT_WEIR, or the
// panel's own HT_WEIRM(k); NaN where the holder has none.
double WeirHeight(const ZQ_VarParam& v, ZQ_ModelType& holder) {
  const std::string height = "HT" + v.Name().substr(1);
  for (ZQ_REALVARIABLE* h : RealVariables(holder))
    if (h->Name() == height) return h->Value();
  return std::nan("");
}
}  // namespace

bool HolderContent(const ZQ_VarParam& v) {
  const std::string& n = v.Name();
  return dynamic_cast<const ZQ_ModelType*>(v.Owner()) != nullptr &&
         (n == "LEVEL" || n == "LEVEL_TRAY" || n == "ML" || n == "VL" || n == "M" || n.rfind("MC(", 0) == 0);
}

bool HolderWeir(const ZQ_VarParam& v) { return WeirHolder(v) != nullptr; }

namespace {
// The layers of a holder of two liquids: its ML1, ML2, ...; none where it
// holds one, whose members no equation of the system reads (valueOf: NaN).
std::vector<ZQ_REALVARIABLE*> Layers(ZQ_ModelType& holder, const std::function<double(const ZQ_VarParam&)>& valueOf) {
  std::vector<ZQ_REALVARIABLE*> layers;
  for (ZQ_REALVARIABLE* m : RealVariables(holder)) {
    const std::string& n = m->Name();
    if (n.size() > 2 && n.rfind("ML", 0) == 0 && n.find_first_not_of("0123456789", 2) == std::string::npos &&
        !std::isnan(valueOf(*m)))
      layers.push_back(m);
  }
  if (layers.size() < 2) layers.clear();
  return layers;
}

// The note of `holder` run dry (`below`) or filled past its top; `weir`
// the length of its weir where that is what left its bounds, `v` the
// unknown that did (not shown again as held), `valueOf` its values at the
// point refused.
std::string Note(ZQ_ModelType* holder, const ZQ_VarParam* v, bool below, const ZQ_VarParam* weir,
                 const std::function<double(const ZQ_VarParam&)>& valueOf) {
  // The flows given on the holder: its ports' F, and its own flows out
  // (a tank's FOUT, F_OUT), fixed at a value.
  std::vector<ZQ_Container*> held{holder};
  for (size_t k = 0; k < held.size(); ++k) {
    if (k > 0 && dynamic_cast<ZQ_ModelType*>(held[k]) != nullptr && dynamic_cast<ZQ_PortType*>(held[k]) == nullptr)
      continue;  // a sub-model's flows are its own
    SubContainers(*held[k], held);
  }
  std::string out, in;
  for (ZQ_Container* c : held)
    for (ZQ_REALVARIABLE* f : RealVariables(*c)) {
      if (f->Spec() != ZQ_Fixed) continue;
      const std::string& n = f->Name();
      const ZQ_Direction d = PortDirection(*f);
      const bool portFlow = n == "F" && d != ZQ_DirNone;
      const bool ownOutflow = c == holder && (n == "FOUT" || n == "F_OUT" || n == "FL_OUT" || n == "FV_OUT");
      if (!portFlow && !ownOutflow) continue;
      std::string& to = (ownOutflow || d == ZQ_DirOutput) ? out : in;
      to += (to.empty() ? "" : ", ") + f->PathName() + " = " + ShownNumber(f->Value());
    }
  // A weir of no height is the tray's floor: the tray ran dry.  A panel's
  // weir names its panel.  A holder of two liquids run dry names the
  // liquid that is gone: the layer that holds least.
  const std::vector<ZQ_REALVARIABLE*> layers = valueOf ? Layers(*holder, valueOf) : std::vector<ZQ_REALVARIABLE*>{};
  std::string how = " ran dry";
  if (weir != nullptr && WeirHeight(*weir, *holder) > 0.0) {
    const std::string& n = weir->Name();
    how += n == "L_WEIR" ? " over its weir" : " over the weir of its panel " + n.substr(8, n.size() - 9);
  } else if (below && !layers.empty()) {
    size_t least = 0;
    for (size_t k = 1; k < layers.size(); ++k)
      if (valueOf(*layers[k]) < valueOf(*layers[least])) least = k;
    how += " of its liquid " + layers[least]->Name().substr(2);
  }
  std::string note = holder->PathName() + (below ? how : " filled past its top");
  // What it holds there: its holdup and each liquid's.  A holdup the last
  // step took a little past 0 holds none.
  auto shown = [&](const ZQ_REALVARIABLE& m) {
    const double x = valueOf(m);
    return ", " + m.PathName() + " = " + ShownNumber(x) + (x < 0.0 ? " (past 0 on the last step: empty)" : " held");
  };
  if (valueOf) {
    for (ZQ_REALVARIABLE* m : RealVariables(*holder))
      if (m->Name() == "M" && m != v && !std::isnan(valueOf(*m))) note += shown(*m);
    for (ZQ_REALVARIABLE* m : layers)
      if (m != v) note += shown(*m);
  }
  if (!out.empty()) note += "; given out of it: " + out;
  if (!in.empty()) note += "; given into it: " + in;
  if (out.empty() && in.empty()) return note;
  if (below)
    return note + "; a given outflow above what enters empties it: give a smaller one, or free it to follow the level";
  return note + "; a given inflow above what leaves fills it: give a smaller one" +
         (out.empty() ? "" : " or a larger given outflow") + ", or free an outflow to follow the level";
}
}  // namespace

std::string HolderNote(const ZQ_VarParam& v, bool below, const std::function<double(const ZQ_VarParam&)>& valueOf) {
  const bool weir = !below && HolderWeir(v);
  if (!HolderContent(v) && !weir) return "";
  // A weir past its length has the liquid at the weir's top: the holder
  // is dry for its outflow, and empties no further.
  ZQ_ModelType* holder = weir ? WeirHolder(v) : dynamic_cast<ZQ_ModelType*>(v.Owner());
  return Note(holder, &v, below || weir, weir ? &v : nullptr, valueOf);
}

std::string HolderNote(ZQ_ModelType& holder, bool dry, const std::function<double(const ZQ_VarParam&)>& valueOf) {
  return Note(&holder, nullptr, dry, nullptr, valueOf);
}

}  // namespace zek
