#include "zek_holder_note.h"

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
}  // namespace

bool HolderContent(const ZQ_VarParam& v) {
  const std::string& n = v.Name();
  return dynamic_cast<const ZQ_ModelType*>(v.Owner()) != nullptr &&
         (n == "LEVEL" || n == "LEVEL_TRAY" || n == "ML" || n == "VL" || n == "M" || n.rfind("MC(", 0) == 0);
}

bool HolderWeir(const ZQ_VarParam& v) {
  return dynamic_cast<const ZQ_ModelType*>(v.Owner()) != nullptr && v.Name() == "L_WEIR";
}

std::string HolderNote(const ZQ_VarParam& v, bool below, const std::function<double(const ZQ_VarParam&)>& valueOf) {
  const bool weir = !below && HolderWeir(v);
  if (!HolderContent(v) && !weir) return "";
  // A weir past its length has the liquid at the weir's top: the holder
  // is dry for its outflow, and empties no further.
  if (weir) below = true;
  auto* holder = dynamic_cast<ZQ_ModelType*>(v.Owner());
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
  std::string note =
      holder->PathName() + (weir ? " ran dry over its weir" : below ? " ran dry" : " filled past its top");
  // What it holds there.
  if (valueOf)
    for (ZQ_REALVARIABLE* m : RealVariables(*holder))
      if (m->Name() == "M" && m != &v) note += ", " + m->PathName() + " = " + ShownNumber(valueOf(*m)) + " held";
  if (!out.empty()) note += "; given out of it: " + out;
  if (!in.empty()) note += "; given into it: " + in;
  if (out.empty() && in.empty()) return note;
  return note + (below ? "; a given outflow above what enters empties it: give a smaller one, or free it to follow "
                         "the level"
                       : "; a given inflow above what leaves fills it: give a smaller one, or free an outflow");
}

}  // namespace zek
