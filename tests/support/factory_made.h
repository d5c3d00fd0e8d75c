// Library models held by a model of the test programs, made by the
// library's own factory.
//
// A library model built inside a test program (a plain member, or an
// array element made by NewObject there) runs the test program's copy of
// its frame: blocks the library's code makes through the host allocator,
// such as a failure's message text, would then be given back to the
// process heap by the test program's code.  A factory-made object is the
// library's through and through, its destructor included.
#pragma once
#include <new>

#include "platform/zek/zek_container.h"

namespace vandor_test {

using ModelFactory = ZQ_ModelType* (*)();

// The one reference to a model of class T that `factory` made, held for
// the life of the holder.  A factory that fails throws std::bad_alloc, so
// the holder's own creation fails as one whose member could not be made.
// The holder binds a reference member to it, so its tests and its
// statements keep writing P.X:
//   vandor_test::FactoryMade<ZQ_PIPE_CDP3> m_p{PIPE_CDP3Factory};
//   ZQ_PIPE_CDP3& P = *m_p;
template <class T>
class FactoryMade {
 public:
  explicit FactoryMade(ModelFactory factory) : m_object(static_cast<T*>(factory())) {
    if (m_object == nullptr) throw std::bad_alloc();
  }
  ~FactoryMade() { m_object->Release(); }
  FactoryMade(const FactoryMade&) = delete;
  FactoryMade& operator=(const FactoryMade&) = delete;

  T& operator*() const { return *m_object; }

 private:
  T* m_object;
};

// An array of library models whose elements `Factory` makes; the array
// takes over the reference each comes with.
template <class Array, ModelFactory Factory>
class FactoryMadeElements : public Array {
 public:
  ZQ_Type* NewElement() override { return Factory(); }
};

}  // namespace vandor_test
