// The distribution instance classes of the distributed coolant: the system
// library's domain, section and distribution bound to members of the
// coolant's own types (ZQ_ZQ_VXLEN on ZQ_DOMAIN, ZQ_ZQ_VSECTION on
// ZQ_SECTIONDATAMODEL, ZQ_ZQ_VP, ZQ_ZQ_VH, ZQ_ZQ_VFH and ZQ_ZQ_VFC on
// ZQ_DISTRIBUTION1D; each slot's typed member: models/reactors/README.md).
// Each class derives from a system-library model and owns one member per
// slot of that model it fills, of the concrete type wanted; in Construct it
// binds every slot to its member, in the order of its table, and only then
// lets the base build itself, so that the base registers slots already
// bound and the host leaves them alone.  The members are not registered:
// the host reaches them through the slots, and the holder through the
// base's members (VALUE, DDX, ENDNODE ...).  The classes add no sets,
// defaults or equations; every operation is the base's, with the base's
// assignments one level below the class's.  The holder links each
// distribution's XDOMAIN to its domain member with
// ExternalsMap("XDOMAIN\0XLEN\0\0") and sets the domain's method, order,
// LENGTH and SPACINGPREFERENCE; the build rounds settle the layout.
#pragma once
#include <tuple>

#include "platform/base/variable_types.h"
#include "platform/system/distribution_models.h"

namespace vandor::coolant {

// One row of a class's table: the base's slot and the member bound to it.
template <auto Slot, class Typed>
struct Bound {
  Typed member;
};

// The family: Derived's base, then its members in table order.
template <class Derived, class Base, class... Rows>
class Instance : public ZQ_Frame<Derived, Base>, public Rows... {
 public:
  // Every slot bound to its member, in table order, then the base built.
  void Construct() {
    (bind(static_cast<Rows&>(*this)), ...);
    ZQ_Frame<Derived, Base>::Construct();
  }
  // The member of row I.
  template <std::size_t I>
  auto& Own() {
    return std::get<I>(std::tie(static_cast<Rows&>(*this)...)).member;
  }

 private:
  template <auto Slot, class Typed>
  void bind(Bound<Slot, Typed>& row) {
    (static_cast<Derived&>(*this).*Slot).SetVirtual(&row.member);
  }
};

}  // namespace vandor::coolant

#define VR_INSTANCE_CLASS(STEM, BASE, ...)                                        \
  class ZQ_ZQ_##STEM                                                             \
      : public vandor::coolant::Instance<ZQ_ZQ_##STEM, BASE, __VA_ARGS__> {      \
   public:                                                                       \
    explicit ZQ_ZQ_##STEM(bool construct = true) {                               \
      if (construct) Construct();                                                \
    }                                                                            \
    static const char* ZQ_ContainerId() { return "Model ZQ_" #STEM "\t2006.5"; } \
  };

VR_INSTANCE_CLASS(VSECTION, ZQ_SECTIONDATAMODEL,
                  vandor::coolant::Bound<&ZQ_SECTIONDATAMODEL::START, ZQ_REALPARAMETER>,
                  vandor::coolant::Bound<&ZQ_SECTIONDATAMODEL::SPACINGPREFERENCE, ZQ_REALPARAMETER>,
                  vandor::coolant::Bound<&ZQ_SECTIONDATAMODEL::NODESPACING, ZQ_REALPARAMETER>)
VR_INSTANCE_CLASS(VXLEN, ZQ_DOMAIN,
                  vandor::coolant::Bound<&ZQ_DOMAIN::SECTION, ZQ_ARRAY_I<ZQ_ZQ_VSECTION>>,
                  vandor::coolant::Bound<&ZQ_DOMAIN::LENGTH, ZQ_REALPARAMETER>,
                  vandor::coolant::Bound<&ZQ_DOMAIN::SPACINGPREFERENCE, ZQ_REALPARAMETER>,
                  vandor::coolant::Bound<&ZQ_DOMAIN::VALUE, ZQ_ARRAY_I<ZQ_REALPARAMETER>>)
VR_INSTANCE_CLASS(VP, ZQ_DISTRIBUTION1D,
                  vandor::coolant::Bound<&ZQ_DISTRIBUTION1D::VALUE, ZQ_ARRAY_I<ZQ_PRESSURE>>)
VR_INSTANCE_CLASS(VH, ZQ_DISTRIBUTION1D,
                  vandor::coolant::Bound<&ZQ_DISTRIBUTION1D::VALUE, ZQ_ARRAY_I<ZQ_ENTH_MOL>>)
VR_INSTANCE_CLASS(VFH, ZQ_DISTRIBUTION1D,
                  vandor::coolant::Bound<&ZQ_DISTRIBUTION1D::VALUE, ZQ_ARRAY_I<ZQ_ENTHFLOW>>)
VR_INSTANCE_CLASS(VFC, ZQ_DISTRIBUTION1D,
                  vandor::coolant::Bound<&ZQ_DISTRIBUTION1D::VALUE, ZQ_ARRAY_I<ZQ_FLOW_MOL>>)

#undef VR_INSTANCE_CLASS
