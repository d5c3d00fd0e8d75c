#include "zek_placed.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "zek_alloc.h"

namespace zek {

namespace {
struct Chunk {
  std::size_t used;
  std::size_t size;
  std::size_t live;
};
constexpr std::size_t kAlign = 16;
constexpr std::size_t kHeader = kAlign;  // the chunk, or the allocator of a lone block
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
constexpr std::size_t kChunkHeader = (sizeof(Chunk) + kAlign - 1) / kAlign * kAlign;
static_assert(sizeof(Chunk*) <= kHeader);

Chunk* g_chunk = nullptr;  // where the next placed block goes
int g_scopes = 0;

std::size_t rounded(std::size_t bytes) { return (bytes + kAlign - 1) / kAlign * kAlign; }

void* inChunk(std::size_t bytes) {
  const std::size_t need = kHeader + rounded(bytes == 0 ? 1 : bytes);
  Chunk* c = g_chunk;
  if (c == nullptr || c->used + need > c->size) {
    const std::size_t size = std::max(kChunkBytes, kChunkHeader + need);
    auto* fresh = static_cast<Chunk*>(MyAllocate(size));
    if (fresh == nullptr) return nullptr;
    *fresh = Chunk{kChunkHeader, size, 0};
    // The chunk before stays while its blocks live; new blocks go on here.
    g_chunk = c = fresh;
  }
  std::byte* const at = reinterpret_cast<std::byte*>(c) + c->used;
  *reinterpret_cast<Chunk**>(at) = c;
  c->used += need;
  ++c->live;
  return at + kHeader;
}

// A lone block's header: which allocator made it, in place of a chunk.
Chunk* const kHostHeap = nullptr;
Chunk* const kHostAllocator = reinterpret_cast<Chunk*>(std::uintptr_t{1});

void* alone(std::size_t bytes, Chunk* from) {
  void* block = from == kHostAllocator ? MyAllocate(kHeader + bytes) : ::operator new(kHeader + bytes, std::nothrow);
  if (block == nullptr) return nullptr;
  auto* at = static_cast<std::byte*>(block);
  *reinterpret_cast<Chunk**>(at) = from;
  return at + kHeader;
}
}  // namespace

void* PlaceBlock(std::size_t bytes) noexcept {
  if (g_scopes > 0) return inChunk(bytes);
  return alone(bytes, kHostHeap);
}

void* PlaceObject(std::size_t bytes) noexcept {
  if (g_scopes > 0) return inChunk(bytes);
  return alone(bytes, kHostAllocator);
}

void ReleasePlaced(void* p) noexcept {
  if (p == nullptr) return;
  std::byte* const at = static_cast<std::byte*>(p) - kHeader;
  Chunk* c = *reinterpret_cast<Chunk**>(at);
  if (c == kHostHeap) {
    ::operator delete(at);
    return;
  }
  if (c == kHostAllocator) {
    MyFree(at);
    return;
  }
  if (--c->live > 0) return;
  if (c == g_chunk) g_chunk = nullptr;
  MyFree(c);
}

PlacingScope::PlacingScope() { ++g_scopes; }
PlacingScope::~PlacingScope() { --g_scopes; }

}  // namespace zek
