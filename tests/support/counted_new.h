// Counts every allocation of a test program through the global operator
// new, which the runtime's values use for their storage: an evaluation
// that forms a set shows in `CountedNews()`.  (The library's own storage
// comes from the host allocator, whose accounting is zek::allocStats().)
// Replaces the program's operator new: include it in one file of the
// program only.
#pragma once
#include <cstdlib>
#include <new>

// The count is an atomic load and store by the compiler's built-ins,
// inline even in the test programs' unoptimised code (std::atomic's
// operators are calls there, on every allocation of the program), and not
// a locked increment, which costs the programs that count some tenth of
// their run: the test programs allocate from one thread, so none is lost.
namespace vandor_test {
inline long long gCountedNews = 0;
inline long long CountedNews() { return __atomic_load_n(&gCountedNews, __ATOMIC_RELAXED); }
}  // namespace vandor_test

void* operator new(std::size_t size) {
  __atomic_store_n(&vandor_test::gCountedNews, __atomic_load_n(&vandor_test::gCountedNews, __ATOMIC_RELAXED) + 1,
                   __ATOMIC_RELAXED);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
// The no-throw forms (the host allocator's blocks) are replaced too, not
// counted: every form of the family must come from the same heap as the
// deletes below, also where a sanitizer supplies the ones left alone.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
