// ZQ_ARRAY_<X><T, T>: typed arrays over the host's array bases.  X names
// the index kinds in order, I for an integer index and S for a text index.
// The base holds the index sets and owns the elements, which it creates
// through NewElement as soon as their index combination appears in the sets.
//
// operator() finds an element.  When the element does not exist it hands
// out the sentinel of T and leaves a lookup error naming the array and the
// index (see boundary/lookup.h); inside assignments that is silent.
#pragma once
#include "boundary/lookup.h"
#include "boundary/port_kind.h"
#include "platform/system/ostrel.h"

template <class Base, class T, class... Idx>
class ZQ_TypedArray : public Base {
 public:
  using ElementType = T;

  ZQ_TypedArray() = default;
  ZQ_TypedArray(const ZQ_TypedArray& o) = default;
  ZQ_TypedArray& operator=(const ZQ_TypedArray& o) {
    Base::operator=(o);
    return *this;
  }

  T& operator()(Idx... idx) {
    if (ZQ_Type* e = this->Find(idx...)) [[likely]]
      return static_cast<T&>(*e);
    return missing(idx...);
  }
  // The element or null, for code that tests for presence.
  T* Element(Idx... idx) { return static_cast<T*>(this->Find(idx...)); }

  ZQ_TypedArray& operator*() { return *this; }
  ZQ_TypedArray& v() { return *this; }

  ZQ_Type* NewElement() override { return vandor::NewObject<T>(); }
  static const char* ZQ_ContainerId() { return ZQ_Matrix::ZQ_ContainerId(); }

 private:
  // Out of the way of the element access, which the equations inline.
  [[gnu::cold, gnu::noinline]] T& missing(Idx... idx) {
    vandor::ReportMissingElement(*this, {idx...});
    return vandor::Sentinel<T>();
  }
};

#define ZQ_DECLARE_ARRAY(X, BASE, ...)                                      \
  template <class T, class T2 = T>                                          \
  class ZQ_ARRAY_##X : public ZQ_TypedArray<BASE, T, __VA_ARGS__> {         \
   public:                                                                  \
    ZQ_ARRAY_##X& operator*() { return *this; }                             \
    ZQ_ARRAY_##X& v() { return *this; }                                     \
  };

ZQ_DECLARE_ARRAY(I, ZQ_BASE_I, int)
ZQ_DECLARE_ARRAY(S, ZQ_BASE_S, const char*)
ZQ_DECLARE_ARRAY(II, ZQ_BASE_II, int, int)
ZQ_DECLARE_ARRAY(IS, ZQ_BASE_IS, int, const char*)
ZQ_DECLARE_ARRAY(SI, ZQ_BASE_SI, const char*, int)
ZQ_DECLARE_ARRAY(SS, ZQ_BASE_SS, const char*, const char*)
ZQ_DECLARE_ARRAY(III, ZQ_BASE_III, int, int, int)
ZQ_DECLARE_ARRAY(SII, ZQ_BASE_SII, const char*, int, int)
ZQ_DECLARE_ARRAY(SIS, ZQ_BASE_SIS, const char*, int, const char*)
ZQ_DECLARE_ARRAY(SSS, ZQ_BASE_SSS, const char*, const char*, const char*)
ZQ_DECLARE_ARRAY(SISS, ZQ_BASE_SISS, const char*, int, const char*, const char*)

#undef ZQ_DECLARE_ARRAY

// An array of ports asks for the port setting of its element type.
template <class A>
struct ZQ_HostPortKind<A, std::void_t<typename A::ElementType>>
    : ZQ_HostPortKind<typename A::ElementType> {};
