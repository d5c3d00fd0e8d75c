// ZQ_Virtual<T>: a replaceable sub-model slot.  Its text names the concrete
// type; the object linked to it is reached through operator*.
//
// A slot over a one-index array, ZQ_Virtual<ZQ_ARRAY_I<T>>, takes an array
// of any element type derived from T (a holder binds an array of pressures
// where the slot reads real variables).  The two array types are unrelated
// in C++, so the slot reads what it holds through the host's one-index base
// (ZQ_BASE_I), each element as a T: operator* gives that view.  Dimensioning
// through the view dimensions the linked array itself, which makes elements
// of its own type.  Binding an array of an unrelated element type does not
// compile (SetVirtual); a slot whose text names a type it cannot take keeps
// its object, with a message naming slot and type (the flowsheet's).
#pragma once
#include <type_traits>

#include "boundary/lookup.h"
#include "framework/arrays.h"
#include "platform/zek/zek_members.h"

template <class T>
class ZQ_Virtual : public ZQ_VirtualBase {
 public:
  ZQ_Virtual() { InitializeSystemAttributes(); }
  ZQ_Virtual(const ZQ_Virtual& o) = default;
  ZQ_Virtual& operator=(const ZQ_Virtual& o) {
    ZQ_VirtualBase::operator=(o);
    return *this;
  }

  T& operator*() {
    if (T* linked = dynamic_cast<T*>(VirtualLink())) return *linked;
    vandor::ReportMissing("slot " + PathName() + " holds no object");
    return vandor::Sentinel<T>();
  }

  // Binds a member of the caller's (not owned): a T or a type derived from it.
  template <class E>
  void SetVirtual(E* object) {
    static_assert(std::is_base_of_v<T, E>, "a slot takes only objects of its type or derived from it");
    ZQ_VirtualBase::SetVirtual(object);
  }

  // A default object for the slot: T built with its construct flag (a
  // container, parameter or variable type) or empty (an array, a multiport).
  ZQ_Type* NewDefaultVirtual() override { return vandor::NewObject<T>(); }
  const char* VirtualBaseType() override { return T::ZQ_ContainerId(); }
};

// The elements of the array linked to a one-index array slot, each as a T.
// An element that is missing, or not a T, is missing: operator() hands out
// the sentinel and leaves a lookup error naming the slot and the index.
template <class T>
class ZQ_ArraySlotView {
 public:
  ZQ_ArraySlotView(ZQ_BASE_I* array, const ZQ_VirtualBase& slot) : m_array(array), m_slot(slot) {}

  T& operator()(int i) {
    if (T* e = Element(i)) [[likely]]
      return *e;
    return missing(i);
  }
  T* Element(int i) const {
    return m_array != nullptr ? dynamic_cast<T*>(m_array->Find(i)) : nullptr;
  }
  // Dimensions the linked array (nothing while none is linked).
  void SetDim(ZQ_Set& set) {
    if (m_array != nullptr) m_array->SetDim(set);
  }
  ZQ_BASE_I* Array() const { return m_array; }
  int ElementCount() const { return m_array != nullptr ? m_array->ElementCount() : 0; }
  ZQ_ArraySlotView& operator*() { return *this; }
  ZQ_ArraySlotView& v() { return *this; }

 private:
  [[gnu::cold, gnu::noinline]] T& missing(int i) {
    vandor::ReportMissing(m_array != nullptr
                              ? "no element " + m_slot.PathName() + "(" + std::to_string(i) + ")"
                              : "slot " + m_slot.PathName() + " holds no object");
    return vandor::Sentinel<T>();
  }
  ZQ_BASE_I* m_array;
  const ZQ_VirtualBase& m_slot;
};

template <class T, class T2>
class ZQ_Virtual<ZQ_ARRAY_I<T, T2>> : public ZQ_VirtualBase {
 public:
  // Whether an array of element type E can be bound here.
  template <class E>
  static constexpr bool Accepts = std::is_base_of_v<T, E>;

  ZQ_Virtual() { InitializeSystemAttributes(); }
  ZQ_Virtual(const ZQ_Virtual& o) = default;
  ZQ_Virtual& operator=(const ZQ_Virtual& o) {
    ZQ_VirtualBase::operator=(o);
    return *this;
  }

  ZQ_ArraySlotView<T> operator*() {
    return ZQ_ArraySlotView<T>(dynamic_cast<ZQ_BASE_I*>(VirtualLink()), *this);
  }

  // Binds a one-index array of the caller's (not owned).
  template <class E, class E2>
  void SetVirtual(ZQ_ARRAY_I<E, E2>* array) {
    static_assert(Accepts<E>,
                  "a one-index array slot takes only arrays whose element type derives from "
                  "the slot's element type");
    ZQ_VirtualBase::SetVirtual(array);
  }

  ZQ_Type* NewDefaultVirtual() override { return vandor::NewObject<ZQ_ARRAY_I<T, T2>>(); }
  const char* VirtualBaseType() override { return ZQ_ARRAY_I<T, T2>::ZQ_ContainerId(); }
};
