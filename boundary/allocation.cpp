// Global allocation operators of the model library: every heap block the
// library's own code makes comes from the host allocator and goes back to
// it.  They stay local to the library's shared object (see vandor.map), so
// the host's and other libraries' allocations are untouched.
//
// When the host refuses a block, the nothrow forms answer null (and the
// library's objects, whose class operator new is nothrow, come out null:
// the library is compiled with -fcheck-new).  The plain forms throw
// std::bad_alloc, as the standard containers and strings the library uses
// need them to; the frame turns that into a failed operation with a
// message at the model's entry points, so it never reaches the host.
#include <cstddef>
#include <new>

#include "platform/zek/zek_alloc.h"

namespace {
void* allocateOrThrow(std::size_t size) {
  void* p = MyAllocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return MyAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return MyAllocate(size); }
void operator delete(void* p) noexcept { MyFree(p); }
void operator delete[](void* p) noexcept { MyFree(p); }
void operator delete(void* p, std::size_t) noexcept { MyFree(p); }
void operator delete[](void* p, std::size_t) noexcept { MyFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { MyFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { MyFree(p); }
