// Global allocation operators of the model library: every heap block the
// library's own code makes comes from the host allocator and goes back to
// it.  They stay local to the library's shared object (see vandor.map), so
// the host's and other libraries' allocations are untouched.  None throws:
// failure is a null pointer, and the library is compiled with -fcheck-new
// so that a new-expression then yields null without constructing.
#include <cstddef>
#include <new>

#include "platform/zek/zek_alloc.h"

void* operator new(std::size_t size) { return MyAllocate(size); }
void* operator new[](std::size_t size) { return MyAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return MyAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return MyAllocate(size); }
void operator delete(void* p) noexcept { MyFree(p); }
void operator delete[](void* p) noexcept { MyFree(p); }
void operator delete(void* p, std::size_t) noexcept { MyFree(p); }
void operator delete[](void* p, std::size_t) noexcept { MyFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { MyFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { MyFree(p); }
