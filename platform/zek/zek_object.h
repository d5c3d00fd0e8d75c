// Root of every host object, standing in for the COM interfaces of the
// real host: reference counting and the allocator.
//
// Every object of a host class, and so every model, array element, default
// sub-model and structure, takes its storage from MyAllocate and gives it
// back through MyFree through the class-level operators below, whichever
// shared object runs the new- or delete-expression.  They are non-throwing:
// a new-expression whose storage comes back null yields null and does not
// run the constructor.
#pragma once
#include <cstddef>
#include <new>

class ZQ_Object {
 public:
  static void* operator new(std::size_t size) noexcept;
  static void* operator new[](std::size_t size) noexcept;
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void* p) noexcept;
  static void operator delete[](void* p) noexcept;
  static void operator delete(void*, void*) noexcept {}

  virtual ~ZQ_Object() = default;

  // The host owns objects made for it through their reference count; the
  // last Release destroys the object.
  unsigned long AddRef() { return ++m_refs; }
  unsigned long Release();
  unsigned long RefCount() const { return m_refs; }

 protected:
  ZQ_Object() = default;
  // A copy is a new object: it starts without references.
  ZQ_Object(const ZQ_Object&) {}
  ZQ_Object& operator=(const ZQ_Object&) { return *this; }

 private:
  // 32 bits: the members of a derived class begin in the rest of the word.
  unsigned m_refs = 0;
};
