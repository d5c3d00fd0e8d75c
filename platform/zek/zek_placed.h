// Blocks laid out one after another in the order they are made.
//
// What a step reads of each procedure call in turn (its object, its
// argument buffer and derivatives, the places of its bound values) is
// made by passes that visit the objects in the flowsheet's order: the
// assembly's pattern pass, and its pass that takes the blocks an
// evaluation asks for ahead.  Made as blocks of their own, they fall
// wherever the heap has room between what those passes make and let go
// (the calls' equations and names, the records' own lists); placed here,
// each pass leaves them one after another in large chunks, and an
// evaluation walks them in sequence, as it walks the operand tables
// (boundary/program.h).
//
// Every placed block begins after a header that names its chunk (or, for
// a block of its own, the allocator that made it), and a chunk goes back
// when the last block placed in it goes.  The chunks come from MyAllocate,
// so its accounting and its failures cover them; a block of its own comes
// from where it came from before it could be placed: an object's from
// MyAllocate (PlaceObject), the host's own lists' from the host's heap
// (PlaceBlock).  The host runs on one thread.
#pragma once
#include <cstddef>
#include <new>

namespace zek {

// At least `bytes`, aligned for any standard type: placed in the chunks
// where a PlacingScope lives, else a block of its own from the host's
// heap.  Null where there is no room.
void* PlaceBlock(std::size_t bytes) noexcept;
// The same for an object the host allocator made on its own before: a
// block of its own from MyAllocate.
void* PlaceObject(std::size_t bytes) noexcept;
// Gives back a block PlaceBlock or PlaceObject made; null is ignored.
void ReleasePlaced(void* p) noexcept;

// While one lives, PlaceBlock places every block in the chunks.
class PlacingScope {
 public:
  PlacingScope();
  ~PlacingScope();
  PlacingScope(const PlacingScope&) = delete;
  PlacingScope& operator=(const PlacingScope&) = delete;
};

// A standard container's storage through PlaceBlock.
template <class T>
struct PlacedAllocator {
  using value_type = T;
  PlacedAllocator() = default;
  template <class U>
  PlacedAllocator(const PlacedAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    void* p = PlaceBlock(n * sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) noexcept { ReleasePlaced(p); }
  template <class U>
  bool operator==(const PlacedAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace zek
