#include "boundary/program.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "boundary/krprint.h"
#include "platform/zek/zek.h"

namespace vandor::eq {

// --- storage -------------------------------------------------------------------------------

namespace {
// A store's chunks start small and double up to the largest: a flowsheet
// keeps a record per model object, most of them a few kilobytes, and a
// first chunk of the largest size was most of a small record's memory.
constexpr std::size_t kFirstChunkBytes = 1024;
constexpr std::size_t kChunkBytes = 64 * 1024;
// This library's own: the block goes back to the allocator that gave it.
void ReleaseBlock(void* p) { ::operator delete(p); }
}  // namespace

namespace {
// The objects' operand tables, and the stretches their refreshes read,
// one after another in large chunks, in the order the objects record
// them.  The first evaluation after a build, or after a solve took the
// cells into its array, records every object in the order it visits
// them (an assembly's: the flowsheet's order); each evaluation of the
// whole system after it reads the tables in that order from neighbouring
// memory, not from a block of its own for each object wherever the heap
// had room.  Each block
// begins after a header that names its chunk, and a chunk goes back when
// the last block placed in it goes.
struct TableChunk {
  std::size_t used;
  std::size_t size;
  std::size_t live;
};
constexpr std::size_t kTableAlign = 16;
constexpr std::size_t kTableChunkBytes = std::size_t{1} << 20;
constexpr std::size_t kTableChunkHeader = (sizeof(TableChunk) + kTableAlign - 1) / kTableAlign * kTableAlign;
TableChunk* g_tableChunk = nullptr;  // where the next table goes
bool g_placingTables = false;         // MakeBlock places in the chunks (Program::finish)

void ReleaseTableBlock(void* p) {
  TableChunk* c = *reinterpret_cast<TableChunk**>(static_cast<std::byte*>(p) - kTableAlign);
  if (--c->live > 0) return;
  if (c == g_tableChunk) g_tableChunk = nullptr;
  ::operator delete(c);
}

OwnedBlock MakeTableBlock(std::size_t bytes) {
  const std::size_t need = kTableAlign + (bytes + kTableAlign - 1) / kTableAlign * kTableAlign;
  TableChunk* c = g_tableChunk;
  if (c == nullptr || c->used + need > c->size) {
    const std::size_t size = std::max(kTableChunkBytes, kTableChunkHeader + need);
    auto* fresh = static_cast<TableChunk*>(::operator new(size));
    *fresh = TableChunk{kTableChunkHeader, size, 0};
    g_tableChunk = c = fresh;
  }
  std::byte* const at = reinterpret_cast<std::byte*>(c) + c->used;
  *reinterpret_cast<TableChunk**>(at) = c;
  c->used += need;
  ++c->live;
  return {at + kTableAlign, &ReleaseTableBlock};
}

// While it lives, the blocks MakeBlock makes are placed in the chunks.
struct PlacingTables {
  PlacingTables() { g_placingTables = true; }
  ~PlacingTables() { g_placingTables = false; }
  PlacingTables(const PlacingTables&) = delete;
  PlacingTables& operator=(const PlacingTables&) = delete;
};
}  // namespace

OwnedBlock MakeBlock(std::size_t bytes) {
  if (g_placingTables) return MakeTableBlock(bytes);
  return {::operator new(bytes), &ReleaseBlock};
}

namespace {
// Memory that grows by chunks, each of them an owned block; what is
// placed stays where it is until the store is cleared.
class Store {
 public:
  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store() { clear(); }
  void* place(std::size_t size, std::size_t align);
  void clear();

 private:
  PlainArray<OwnedBlock> m_chunks;
  std::size_t m_used = 0;
  std::size_t m_size = 0;
};

void* Store::place(std::size_t size, std::size_t align) {
  std::size_t at = (m_used + align - 1) / align * align;
  if (m_chunks.empty() || at + size > m_size) {
    const std::size_t doubled = m_chunks.size() >= 6 ? kChunkBytes : kFirstChunkBytes << m_chunks.size();
    const std::size_t bytes = std::max(doubled, size);
    const OwnedBlock chunk = MakeBlock(bytes);
    try {
      m_chunks.push_back(chunk);
    } catch (...) {  // no room to keep it: let it go before passing the failure on
      chunk.release(chunk.data);
      throw;
    }
    m_size = bytes;
    at = 0;
  }
  m_used = at + size;
  return static_cast<std::byte*>(m_chunks.back().data) + at;
}

void Store::clear() {
  for (const OwnedBlock& b : m_chunks) b.release(b.data);
  m_chunks.release();
  m_used = m_size = 0;
}

// An object of its own owned block, which it keeps as `self`: let go
// through Unmake, by whichever library's code.
template <class T>
T* Make() {
  const OwnedBlock b = MakeBlock(sizeof(T));
  T* t = ::new (b.data) T();
  t->self = b;
  return t;
}
template <class T>
void Unmake(T* t) {
  const OwnedBlock b = t->self;
  t->~T();
  b.release(b.data);
}

// Where the table has a quantity that keeps no cell read (Program::finish).
constexpr double kNoCell = 0.0;

// The mark that stands for the object's path in a kept message.
constexpr char kPathMark = '\x1e';
}  // namespace

// What a walk recorded: the steps and the stores they point into, run by
// every object that shares it, each with its own table.
struct Record {
  PlainArray<Program::Step> steps;
  Store equations;
  Store parts;
  std::size_t operands = 0;  // the length of the tables it reads
  // The condition and call steps, in order: what the walk's questions of
  // decisions and calls visit, without the equations' steps between.
  PlainArray<int> branching;
  // Whether it holds a check of the answer: a record without one refuses
  // no state, and the check of every step reads nothing of its table.
  bool checks = false;
  std::uint64_t signature = 0;
  int users = 1;
  // Where it is offered to other objects: its set and its neighbours in
  // its bucket there.
  SharedRecords* home = nullptr;
  Record* prev = nullptr;
  Record* next = nullptr;
  OwnedBlock self;
};

// What only a walk that records needs: the region being recorded (its
// equations' bytes, one after the other), the places of the operands met
// so far, and the object's path.
struct Program::Recording {
  struct Pending {
    std::size_t at, size, align;
    ValuesFn values;
    GradFn grad;
    int terms;
    OperandsFn operands;
    SameFn same;
    RenumberFn renumber;
    Statement statement;
  };
  struct Place {
    const ZQ_VarParam* q;
    int slot;
  };
  PlainArray<std::byte> scratch;
  PlainArray<Pending> pending;
  // Open addressing on the quantity's address; a null quantity is free.
  PlainArray<Place> places;
  std::size_t placed = 0;
  // The table as it grows: where the values are, and the quantities.
  PlainArray<const void*> at;
  PlainArray<const ZQ_VarParam*> quantities;
  PlainArray<char> path;
  const char* lastName = nullptr;
  const char* lastKept = nullptr;
  OwnedBlock self;
};

namespace {
// Where a quantity's place is looked for first: its page of memory
// scattered over the table (the high bits of the page's number's product
// with a large odd number), its place within the page kept.  The
// quantities a record meets one after the other mostly lie near each
// other (an array's elements, a model's members), and so are looked for
// near each other: on a large model the look-ups stay within the cache's
// reach instead of each landing anywhere in a table many times its size.
std::size_t PlaceOf(const ZQ_VarParam* q, std::size_t mask) {
  const auto a = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(q));
  const std::uint64_t page = ((a >> 12) * 0x9E3779B97F4A7C15ULL) >> 32;
  return static_cast<std::size_t>((page << 8) | ((a >> 4) & 255)) & mask;
}

std::size_t Bucket(std::uint64_t signature, std::size_t capacity) {
  return static_cast<std::size_t>(signature) & (capacity - 1);
}

void Unlink(Record& r) {
  SharedRecords* home = r.home;
  if (home == nullptr) return;
  if (r.prev != nullptr)
    r.prev->next = r.next;
  else
    home->buckets[Bucket(r.signature, home->capacity)] = r.next;
  if (r.next != nullptr) r.next->prev = r.prev;
  r.home = nullptr;
  r.prev = r.next = nullptr;
  if (--home->count == 0) {
    home->block.release(home->block.data);
    *home = SharedRecords{};
  }
}

void Link(SharedRecords& home, Record& r) {
  Record*& first = home.buckets[Bucket(r.signature, home.capacity)];
  r.home = &home;
  r.prev = nullptr;
  r.next = first;
  if (first != nullptr) first->prev = &r;
  first = &r;
  ++home.count;
}

// Offers `r` in `home`, its buckets grown where they fill: false where
// no memory was left for them (the record stays its object's own).
bool Offer(SharedRecords& home, Record& r) {
  if (2 * (home.count + 1) > home.capacity) {
    const std::size_t capacity = home.capacity < 16 ? 16 : 2 * home.capacity;
    OwnedBlock block;
    try {
      block = MakeBlock(capacity * sizeof(Record*));
    } catch (const std::bad_alloc&) {
      return false;
    }
    auto** buckets = static_cast<Record**>(block.data);
    std::fill(buckets, buckets + capacity, nullptr);
    SharedRecords grown{buckets, block, capacity, 0};
    for (std::size_t b = 0; b < home.capacity; ++b)
      for (Record* x = home.buckets[b]; x != nullptr;) {
        Record* next = x->next;
        Link(grown, *x);
        x = next;
      }
    if (home.block.data != nullptr) home.block.release(home.block.data);
    home = grown;
    for (std::size_t b = 0; b < home.capacity; ++b)
      for (Record* x = home.buckets[b]; x != nullptr; x = x->next) x->home = &home;
  }
  Link(home, r);
  return true;
}

bool SameText(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return std::strcmp(a, b) == 0;
}

// Whether two records hold the same, step by step: what any object runs
// with either, it runs with the other.
bool SameRecords(const Record& a, const Record& b) {
  if (a.signature != b.signature || a.operands != b.operands || a.steps.size() != b.steps.size()) return false;
  for (std::size_t k = 0; k < a.steps.size(); ++k) {
    const Program::Step& x = a.steps[k];
    const Program::Step& y = b.steps[k];
    if (x.kind != y.kind || x.marked != y.marked || x.oneStatement != y.oneStatement || x.group != y.group ||
        x.next != y.next || x.otherwise != y.otherwise || x.count != y.count || x.terms != y.terms || x.eqnId != y.eqnId ||
        x.stride != y.stride || x.values != y.values || x.grad != y.grad || x.holds != y.holds ||
        x.same != y.same || x.operands != y.operands || x.ordinal != y.ordinal || !SameText(x.name, y.name))
      return false;
    if ((x.rows == nullptr) != (y.rows == nullptr) || (x.data == nullptr) != (y.data == nullptr)) return false;
    if (x.rows != nullptr && (std::memcmp(x.rows, y.rows, sizeof(int) * x.count) != 0 ||
                              std::memcmp(x.entries, y.entries, sizeof(int) * x.count) != 0))
      return false;
    const bool equations = x.kind == Program::StepKind::Equations;
    if (x.data != nullptr && (x.same == nullptr || !x.same(x.data, y.data, equations ? x.count : 1))) return false;
    if (equations)
      for (int m = 0; m < x.count; ++m)
        if (x.statement(m).number != y.statement(m).number || !SameText(x.statement(m).name, y.statement(m).name))
          return false;
    if (x.kind == Program::StepKind::Check || x.kind == Program::StepKind::Given)
      for (int m = 0; m < x.count; ++m) {
        const ShownValue& u = x.shown[m];
        const ShownValue& v = y.shown[m];
        if (u.value != v.value || u.same != v.same || !u.same(u.data, v.data, 1)) return false;
      }
  }
  return true;
}

// What tells records apart at a glance: the steps' kinds, sizes and
// types, and the tables' length.
std::uint64_t Signature(const Record& r) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  auto mix = [&](std::uint64_t x) {
    h ^= x;
    h *= 0x100000001b3ULL;
    h ^= h >> 29;
  };
  mix(r.operands);
  mix(r.steps.size());
  for (const Program::Step& s : r.steps) {
    mix(static_cast<std::uint64_t>(s.kind));
    mix(static_cast<std::uint64_t>(static_cast<unsigned>(s.count)));
    mix(static_cast<std::uint64_t>(static_cast<unsigned>(s.terms)));
    mix(reinterpret_cast<std::uintptr_t>(s.values));
    mix(reinterpret_cast<std::uintptr_t>(s.holds));
  }
  return h;
}
}  // namespace

Program::Program() = default;
Program::Program(const Program&) {}
Program& Program::operator=(const Program& other) {
  if (this != &other) forget();
  return *this;
}
Program::Program(Program&& o) noexcept
    : m_record(o.m_record),
      m_table(std::move(o.m_table)),
      m_stretches(std::move(o.m_stretches)),
      m_recording(o.m_recording),
      m_recorded(o.m_recorded) {
  o.m_record = nullptr;
  o.m_recording = nullptr;
  o.m_recorded = false;
}
Program& Program::operator=(Program&& o) noexcept {
  if (this != &o) {
    forget();
    m_record = o.m_record;
    m_table = std::move(o.m_table);
    m_stretches = std::move(o.m_stretches);
    m_recording = o.m_recording;
    m_recorded = o.m_recorded;
    o.m_record = nullptr;
    o.m_recording = nullptr;
    o.m_recorded = false;
  }
  return *this;
}
Program::~Program() { forget(); }

void Program::letGo() {
  if (m_record == nullptr) return;
  if (--m_record->users == 0) {
    Unlink(*m_record);
    Unmake(m_record);
  }
  m_record = nullptr;
}

void Program::forget() {
  letGo();
  m_table.release();
  m_stretches.release();
  if (m_recording != nullptr) Unmake(m_recording);
  m_recording = nullptr;
  m_recorded = false;
}

namespace {
// Reads `count` cells' values through their places `at` into `t`.
void ReadEach(Operand* t, const Operand* at, std::size_t count) {
  std::size_t k = 0;
  for (; k + 4 <= count; k += 4) {
    const double a = *static_cast<const double*>(at[k].q), b = *static_cast<const double*>(at[k + 1].q);
    const double c = *static_cast<const double*>(at[k + 2].q), d = *static_cast<const double*>(at[k + 3].q);
    t[k].v = a;
    t[k + 1].v = b;
    t[k + 2].v = c;
    t[k + 3].v = d;
  }
  for (; k < count; ++k) t[k].v = *static_cast<const double*>(at[k].q);
}
}  // namespace

const Operand* Program::refresh() const {
  const std::size_t n = m_table.size() / 3;
  Operand* const table = m_table.data() + n;
  if (m_stretches.empty()) {  // no neighbours: each cell through its place
    ReadEach(table, table + n, n);
    return n == 0 ? nullptr : table;
  }
  for (const Stretch& s : m_stretches) {
    Operand* const t = table + s.first;
    const Operand* const at = t + n;
    const std::size_t count = static_cast<std::size_t>(s.count);
    if (s.together)
      std::memcpy(static_cast<void*>(t), at[0].q, count * sizeof(double));
    else
      ReadEach(t, at, count);
  }
  return n == 0 ? nullptr : table;
}

void Program::refresh(const Found& f) const {
  // Every cell an equation reads is one of its operands with a term, each
  // read through its place as the whole refresh reads it.  Up to this
  // many are read alone; an equation with more refreshes the whole table.
  constexpr int kFew = 64;
  const ZQ_VarParam* quantities[kFew];
  int slots[kFew];
  const void* data = static_cast<const std::byte*>(f.step->data) + f.member * f.step->stride;
  const int count = f.step->operands(data, f.table, quantities, slots, kFew);
  if (count > kFew) {
    refresh();
    return;
  }
  const std::size_t n = m_table.size() / 3;
  Operand* const table = m_table.data() + n;
  const Operand* const at = table + n;
  for (int k = 0; k < count; ++k)
    if (slots[k] >= 0) table[slots[k]].v = *static_cast<const double*>(at[slots[k]].q);
}

int Program::places(const void** out, int capacity) const {
  const std::size_t n = m_table.size() / 3;
  const void* all[] = {this,
                       &m_stretches,
                       m_record,
                       m_record != nullptr ? m_record->steps.data() : nullptr,
                       n > 0 ? m_table.data() + 2 * n : nullptr,
                       n > 0 ? m_table.data() + n : nullptr,
                       m_stretches.data()};
  int count = 0;
  for (const void* p : all)
    if (p != nullptr && count < capacity) out[count++] = p;
  return count;
}

int Program::refreshLines(const void** out, int n, int capacity) const {
  const std::size_t m = m_table.size() / 3;
  if (m == 0) return n;
  auto lines = [&](const void* from, std::size_t bytes) {
    constexpr std::uintptr_t kLine = 64;
    const auto end = reinterpret_cast<std::uintptr_t>(from) + bytes;
    for (auto at = reinterpret_cast<std::uintptr_t>(from) & ~(kLine - 1); at < end && n < capacity; at += kLine)
      if (n == 0 || out[n - 1] != reinterpret_cast<const void*>(at)) out[n++] = reinterpret_cast<const void*>(at);
  };
  const Operand* const values = m_table.data() + m;
  const Operand* const places = values + m;
  // A stretch read together is its cells' own lines; one read cell by
  // cell, its places and the line of each cell (a neighbour's port, a
  // parameter).
  auto stretch = [&](const Operand* at, std::size_t count, bool together) {
    lines(at, (together ? 1 : count) * sizeof(Operand));
    if (together) {
      lines(at[0].q, count * sizeof(double));
      return;
    }
    for (std::size_t k = 0; k < count; ++k)
      if (at[k].q != nullptr) lines(at[k].q, sizeof(double));
  };
  if (m_stretches.empty()) stretch(places, m, false);
  for (const Stretch& s : m_stretches) stretch(places + s.first, static_cast<std::size_t>(s.count), s.together);
  lines(values, m * sizeof(Operand));
  return n;
}

bool Program::shared() const { return m_record != nullptr && m_record->users > 1; }

const Program::Step* Program::steps() const { return m_record != nullptr ? m_record->steps.data() : nullptr; }
std::size_t Program::stepCount() const { return m_record != nullptr ? m_record->steps.size() : 0; }

void* Program::place(std::size_t size, std::size_t align) { return m_record->parts.place(size, align); }

const char* Program::keepText(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t n = std::strlen(text) + 1;
  char* kept = static_cast<char*>(place(n, 1));
  std::memcpy(kept, text, n);
  return kept;
}

// --- recording -----------------------------------------------------------------------------

void Program::begin(const std::string& path) {
  forget();
  m_record = Make<Record>();
  m_recording = Make<Recording>();
  m_recording->path.resize(path.size() + 1);
  std::memcpy(m_recording->path.data(), path.c_str(), path.size() + 1);
}

int Program::operand(const ZQ_VarParam* q, const void* at) {
  Recording& r = *m_recording;
  if (2 * (r.placed + 1) > r.places.size()) {
    PlainArray<Recording::Place> grown;
    grown.resize(r.places.size() < 64 ? 64 : 2 * r.places.size());
    for (std::size_t k = 0; k < grown.size(); ++k) grown[k] = Recording::Place{nullptr, 0};
    const std::size_t mask = grown.size() - 1;
    for (const Recording::Place& p : r.places) {
      if (p.q == nullptr) continue;
      std::size_t k = PlaceOf(p.q, mask);
      while (grown[k].q != nullptr) k = (k + 1) & mask;
      grown[k] = p;
    }
    r.places = std::move(grown);
  }
  const std::size_t mask = r.places.size() - 1;
  std::size_t k = PlaceOf(q, mask);
  for (; r.places[k].q != nullptr; k = (k + 1) & mask)
    if (r.places[k].q == q) return r.places[k].slot;
  const int slot = static_cast<int>(r.at.size());
  r.at.push_back(at);
  r.quantities.push_back(q);
  r.places[k] = Recording::Place{q, slot};
  ++r.placed;
  return slot;
}

// The statements of a loop share their name: one copy serves the run.
const char* Program::keepName(const char* name) {
  if (name == nullptr) return nullptr;
  Recording& r = *m_recording;
  if (name != r.lastName || r.lastKept == nullptr || std::strcmp(name, r.lastKept) != 0) {
    r.lastName = name;
    r.lastKept = keepText(name);
  }
  return r.lastKept;
}

// A message that names its object by its path keeps a mark in its place,
// so that the objects of a class share it; one with the mark in it of its
// own stays as it is.
const char* Program::keepMessage(const char* message, bool& marked) {
  marked = false;
  const char* path = m_recording->path.data();
  const std::size_t n = std::strlen(path);
  if (message == nullptr || n == 0 || std::strchr(message, kPathMark) != nullptr ||
      std::strstr(message, path) == nullptr)
    return keepText(message);
  std::string kept;
  for (const char* c = message; *c != '\0';) {
    if (std::strncmp(c, path, n) == 0) {
      kept += kPathMark;
      c += n;
    } else {
      kept += *c++;
    }
  }
  marked = true;
  return keepText(kept.c_str());
}

namespace {
// A kept message as its object shows it: each mark the object's path.
std::string Message(const Program::Step& s, const ZQ_ModelType& model) {
  if (!s.marked) return s.name;
  const std::string path = model.PathName();
  std::string out;
  for (const char* c = s.name; *c != '\0'; ++c)
    if (*c == kPathMark)
      out += path;
    else
      out += *c;
  return out;
}
}  // namespace

void Program::addPending(const void* equation, std::size_t size, std::size_t align, ValuesFn values, GradFn grad,
                         int terms, OperandsFn operands, SameFn same, RenumberFn renumber, Statement statement) {
  Recording& r = *m_recording;
  const std::size_t at = (r.scratch.size() + align - 1) / align * align;
  r.scratch.resize(at + size);
  std::memcpy(r.scratch.data() + at, equation, size);
  statement.name = keepName(statement.name);
  r.pending.push_back(Recording::Pending{at, size, align, values, grad, terms, operands, same, renumber, statement});
}

int Program::push(const Step& s) {
  endRegion();
  m_record->steps.push_back(s);
  return static_cast<int>(m_record->steps.size()) - 1;
}

void Program::endRegion() {
  Recording& r = *m_recording;
  PlainArray<Step>& steps = m_record->steps;
  if (r.pending.empty()) return;
  Step region{StepKind::Region};
  region.count = static_cast<int>(r.pending.size());
  const int at = static_cast<int>(steps.size());
  steps.push_back(region);
  // Each equation's first row and entry in the region.
  std::vector<int> firstEntry(r.pending.size());
  int terms = 0;
  for (std::size_t k = 0; k < r.pending.size(); ++k) {
    firstEntry[k] = terms;
    terms += r.pending[k].terms;
  }
  steps[at].terms = terms;
  std::vector<bool> taken(r.pending.size(), false);
  for (std::size_t k = 0; k < r.pending.size(); ++k) {
    if (taken[k]) continue;
    const Recording::Pending& type = r.pending[k];
    std::vector<std::size_t> members;
    for (std::size_t j = k; j < r.pending.size(); ++j)
      if (!taken[j] && r.pending[j].values == type.values && r.pending[j].size == type.size) {
        members.push_back(j);
        taken[j] = true;
      }
    const int n = static_cast<int>(members.size());
    auto* data = static_cast<std::byte*>(m_record->equations.place(type.size * members.size(), type.align));
    Step g{StepKind::Equations};
    g.count = n;
    g.stride = type.size;
    g.data = data;
    g.values = type.values;
    g.grad = type.grad;
    g.operands = type.operands;
    g.same = type.same;
    g.renumber = type.renumber;
    // The equations of a loop are of one statement (one kept name): kept once.
    const Statement& first = r.pending[members[0]].statement;
    g.oneStatement = true;
    for (int m = 1; m < n && g.oneStatement; ++m) {
      const Statement& st = r.pending[members[m]].statement;
      g.oneStatement = st.number == first.number && st.name == first.name;
    }
    const std::size_t kept = g.oneStatement ? 1 : members.size();
    auto* statements = static_cast<Statement*>(place(sizeof(Statement) * kept, alignof(Statement)));
    for (std::size_t m = 0; m < kept; ++m) statements[m] = r.pending[members[m]].statement;
    g.statements = statements;
    if (members.size() != r.pending.size()) {  // not all one type: each keeps its places
      int* rows = static_cast<int*>(place(sizeof(int) * members.size(), alignof(int)));
      int* entries = static_cast<int*>(place(sizeof(int) * members.size(), alignof(int)));
      for (int m = 0; m < n; ++m) {
        rows[m] = static_cast<int>(members[m]);
        entries[m] = firstEntry[members[m]];
      }
      g.rows = rows;
      g.entries = entries;
      // Places at even steps (a loop's statements in turn) are run by
      // their first place and step, without a read of each.
      auto even = [n](const int* at) {
        const int step = n > 1 ? at[1] - at[0] : 1;
        if (step <= 0) return 0;
        for (int m = 1; m < n; ++m)
          if (at[m] - at[m - 1] != step) return 0;
        return step;
      };
      g.rowStep = even(rows);
      g.entryStep = even(entries);
    } else {
      // All one type, each equation's entries after the other's: at an
      // even step where every member has as many.
      bool even = type.terms > 0;
      for (int m = 1; m < n && even; ++m) even = r.pending[members[m]].terms == type.terms;
      if (even) g.entryStep = type.terms;
    }
    for (int m = 0; m < n; ++m)
      std::memcpy(data + m * type.size, r.scratch.data() + r.pending[members[m]].at, type.size);
    steps.push_back(g);
  }
  steps[at].next = static_cast<int>(steps.size());
  r.pending.clear();
  r.scratch.clear();
}

void Program::finish() {
  endRegion();
  PlainArray<Step>& all = m_record->steps;
  // The host receives a condition after the conditions of its first branch
  // and before those of its second (the pattern walk sends its tree once
  // the first branch is done): its ordinal counts in that order.
  int received = 0;
  auto number = [&](auto& self, int first, int last) -> void {
    for (int k = first; k < last;) {
      Step& s = all[static_cast<std::size_t>(k)];
      if (s.kind != StepKind::Condition) {
        ++k;
        continue;
      }
      self(self, k + 1, s.otherwise);
      s.ordinal = received++;
      self(self, s.otherwise, s.next);
      k = s.next;
    }
  };
  number(number, 0, static_cast<int>(all.size()));
  // The places the start walk reads.
  int places = 0;
  std::vector<std::pair<const char*, int>> calls;  // each statement's calls so far
  for (std::size_t k = 0; k < all.size(); ++k) {
    Step& s = all[k];
    if (s.kind == StepKind::Equations) {
      s.place = places;
      places += s.count;
    } else if (s.kind == StepKind::Call) {
      auto seen = std::find_if(calls.begin(), calls.end(), [&](const auto& c) { return std::strcmp(c.first, s.name) == 0; });
      if (seen == calls.end()) seen = calls.insert(calls.end(), {s.name, 0});
      s.place = seen->second++;
    }
  }
  // The steps and the table in blocks of their own size, and the
  // recording's buffers let go: a record lives as long as the structure
  // does.
  PlainArray<Step> steps;
  steps.resize(all.size());
  if (!all.empty()) std::memcpy(static_cast<void*>(steps.data()), all.data(), all.size() * sizeof(Step));
  all = std::move(steps);
  std::size_t branching = 0;
  for (const Step& s : all) branching += s.kind == StepKind::Condition || s.kind == StepKind::Call ? 1 : 0;
  m_record->branching.resize(branching);
  branching = 0;
  for (std::size_t k = 0; k < all.size(); ++k)
    if (all[k].kind == StepKind::Condition || all[k].kind == StepKind::Call)
      m_record->branching[branching++] = static_cast<int>(k);
  m_record->checks = std::any_of(all.data(), all.data() + all.size(), [](const Step& s) { return s.kind == StepKind::Check; });
  order();
  const std::size_t n = m_recording->at.size();
  {
    PlacingTables placing;
    m_table.resize(3 * n);
  }
  for (std::size_t k = 0; k < n; ++k) {
    m_table[n - 1 - k].q = m_recording->quantities[k];
    // A quantity that keeps no cell reads a place of its own; its copy in
    // the table is never read.
    const void* at = m_recording->at[k];
    m_table[2 * n + k].q = at != nullptr ? at : &kNoCell;
  }
  // Cells that are neighbours where they live are copied at once where
  // there are a few of them; the others one by one, in the stretches
  // between.
  constexpr std::size_t kTogether = 4;
  std::vector<Stretch> stretches;
  const Operand* const cells = m_table.data() + 2 * n;
  for (std::size_t k = 0; k < n;) {
    std::size_t j = k + 1;
    while (j < n && static_cast<const double*>(cells[j].q) == static_cast<const double*>(cells[j - 1].q) + 1) ++j;
    const bool together = j - k >= kTogether;
    if (!together && !stretches.empty() && !stretches.back().together)
      stretches.back().count += static_cast<int>(j - k);
    else
      stretches.push_back(Stretch{static_cast<int>(k), static_cast<int>(j - k), together});
    k = j;
  }
  // None together: the refresh reads every cell through its place.
  if (stretches.size() == 1 && !stretches[0].together) stretches.clear();
  // Right after the table: an object's refresh reads both.
  m_stretches.clear();
  if (!stretches.empty()) {
    PlacingTables placing;
    m_stretches.resize(stretches.size());
    std::memcpy(static_cast<void*>(m_stretches.data()), stretches.data(), stretches.size() * sizeof(Stretch));
  }
  refresh();
  m_record->operands = n;
  m_record->signature = Signature(*m_record);
  Unmake(m_recording);
  m_recording = nullptr;
  m_recorded = true;
}

void Program::order() {
  Recording& r = *m_recording;
  const std::size_t n = r.at.size();
  std::vector<char> held(n);
  for (std::size_t k = 0; k < n; ++k)
    held[k] = r.at[k] != nullptr && zek::ValueRun::Held(static_cast<const double*>(r.at[k]));
  std::vector<int> from(n);  // the place each new place takes its quantity from
  std::iota(from.begin(), from.end(), 0);
  std::stable_sort(from.begin(), from.end(), [&](int a, int b) {
    if (held[a] != held[b]) return held[a] > held[b];
    return held[a] && std::less<const void*>()(r.at[a], r.at[b]);
  });
  std::vector<int> to(n);
  bool moved = false;
  for (std::size_t k = 0; k < n; ++k) {
    to[from[k]] = static_cast<int>(k);
    moved = moved || from[k] != static_cast<int>(k);
  }
  if (!moved) return;
  for (const Step& s : m_record->steps) {
    if (s.data != nullptr && s.renumber != nullptr)
      s.renumber(const_cast<void*>(s.data), s.kind == StepKind::Equations ? s.count : 1, to.data());
    if (s.kind == StepKind::Check || s.kind == StepKind::Given)
      for (int m = 0; m < s.count; ++m) s.shown[m].renumber(const_cast<void*>(s.shown[m].data), 1, to.data());
  }
  PlainArray<const void*> at;
  PlainArray<const ZQ_VarParam*> quantities;
  for (std::size_t k = 0; k < n; ++k) {
    at.push_back(r.at[static_cast<std::size_t>(from[k])]);
    quantities.push_back(r.quantities[static_cast<std::size_t>(from[k])]);
  }
  r.at = std::move(at);
  r.quantities = std::move(quantities);
}

void Program::share(SharedRecords& shared) {
  if (!m_recorded || m_record == nullptr || m_record->home != nullptr || m_record->users > 1) return;
  if (shared.capacity > 0)
    for (Record* r = shared.buckets[Bucket(m_record->signature, shared.capacity)]; r != nullptr; r = r->next)
      if (SameRecords(*r, *m_record)) {
        ++r->users;
        letGo();
        m_record = r;
        return;
      }
  Offer(shared, *m_record);
}

bool Program::inForce(const Run& run, const Step& s) const {
  const int held = run.model.ConditionLock(s.ordinal);
  return held < 0 ? s.holds(s.data, table()) : held != 0;
}

int Program::beginBlock(int group) {
  Step s{StepKind::Block};
  s.group = group;
  return push(s);
}

void Program::endBlock(int at) {
  endRegion();
  m_record->steps[at].next = static_cast<int>(m_record->steps.size());
}

int Program::beginCondition(const void* data, HoldsFn holds, OperandsFn operands, SameFn same,
                            RenumberFn renumber) {
  Step s{StepKind::Condition};
  s.data = data;
  s.holds = holds;
  s.operands = operands;
  s.same = same;
  s.renumber = renumber;
  return push(s);
}

void Program::beginOtherwise(int at) {
  endRegion();
  m_record->steps[at].otherwise = static_cast<int>(m_record->steps.size());
}

void Program::endCondition(int at) {
  endRegion();
  m_record->steps[at].next = static_cast<int>(m_record->steps.size());
}

void Program::addCall(int eqnId, const char* name) {
  Step s{StepKind::Call};
  s.eqnId = eqnId;
  s.name = keepText(name);
  push(s);
}

void Program::addConnection(const char* name) {
  Step s{StepKind::Connection};
  s.name = keepText(name);
  push(s);
}

void Program::addStop(const void* data, HoldsFn stops, SameFn same, RenumberFn renumber, const char* message) {
  addTest(StepKind::Stop, data, stops, nullptr, same, renumber, message, nullptr, 0);
}

void Program::addCheck(const void* data, HoldsFn refuses, OperandsFn operands, SameFn same, RenumberFn renumber,
                       const char* message, const ShownValue* shown, int n) {
  addTest(StepKind::Check, data, refuses, operands, same, renumber, message, shown, n);
}

void Program::addGivenCheck(const void* data, HoldsFn refuses, OperandsFn operands, SameFn same,
                            RenumberFn renumber, const char* message, const ShownValue* shown, int n) {
  addTest(StepKind::Given, data, refuses, operands, same, renumber, message, shown, n);
}

void Program::addTest(StepKind kind, const void* data, HoldsFn holds, OperandsFn operands, SameFn same,
                      RenumberFn renumber, const char* message, const ShownValue* shown, int n) {
  Step s{kind};
  s.data = data;
  s.holds = holds;
  s.operands = operands;
  s.same = same;
  s.renumber = renumber;
  if (message != nullptr && (message[0] == kFilledMark || message[0] == kDriedMark)) {
    s.holder = message[0] == kFilledMark ? 1 : -1;
    ++message;
  }
  s.name = keepMessage(message, s.marked);
  s.shown = shown;
  s.count = n;
  push(s);
}

// --- running -------------------------------------------------------------------------------
// Each step does what the statement it records did when the body was
// walked in the same operation, host calls included, in the same order.

namespace {
void failed(Program::Run& run, int code, const char* name) {
  if (run.status < 0) return;
  run.status = code < 0 ? code : -1;
  run.message = std::string("procedure statement ") + name + " of " + run.model.PathName() + " failed";
}
}  // namespace

void Program::stop(Run& run, const Step& s) const {
  if (!s.holds(s.data, table()) || run.status < 0) return;
  run.status = -1;
  run.message = Message(s, run.model);
}

void Program::residuals(Run& run) const {
  refresh();
  residuals(run, 0, static_cast<int>(stepCount()));
}

void Program::residuals(Run& run, int first, int last) const {
  const Step* const steps = this->steps();
  const Operand* const t = table();
  for (int k = first; k < last && run.status >= 0 && !run.finished;) {
    const Step& s = steps[k];
    switch (s.kind) {
      case StepKind::Region:
        for (int g = k + 1; g < s.next; ++g) {
          const Step& e = steps[g];
          if (e.rowStep > 0)
            e.values(e.data, t, e.count, nullptr, e.rowStep, run.values + run.i + e.rows[0]);
          else
            e.values(e.data, t, e.count, e.rows, 1, run.values + run.i);
        }
        run.i += s.count;
        k = s.next;
        break;
      case StepKind::Equations:
        ++k;  // run by its region
        break;
      case StepKind::Block:
        if (run.requestedGroup != 0 && run.requestedGroup != run.firstGroup + s.group) {
          // Another group is asked for: step over this block's entries.
          run.model.AddEqnsInGroup(run.firstGroup + s.group, run.i);
        } else {
          residuals(run, k + 1, s.next);
          if (run.requestedGroup != 0) run.finished = true;
        }
        k = s.next;
        break;
      case StepKind::Condition:
        if (inForce(run, s))
          residuals(run, k + 1, s.otherwise);
        else
          residuals(run, s.otherwise, s.next);
        k = s.next;
        break;
      case StepKind::Call:
        if (ZQ_ProcedureType* p = run.model.ProcedureEquation(run.i + 1, s.eqnId)) {
          const int r = p->Residuals(run.values, run.i);
          if (r < 0) failed(run, r, s.name);
        }
        ++k;
        break;
      case StepKind::Connection:
        if (ZQ_Connection* c = run.model.Connection(run.requestedGroup)) c->Residuals(run.i, run.values);
        ++k;
        break;
      case StepKind::Stop:
        stop(run, s);
        ++k;
        break;
      case StepKind::Check:
      case StepKind::Given:
        ++k;  // the answer's or the given values', not an evaluation's
        break;
    }
  }
}

void Program::jacobian(Run& run) const {
  refresh();
  jacobian(run, 0, static_cast<int>(stepCount()), true);
}

// `active`: the branch being run is the one in force.  A branch out of
// force writes nothing of its own; the host fills its places with zeros.
void Program::jacobian(Run& run, int first, int last, bool active) const {
  const Step* const steps = this->steps();
  const Operand* const t = table();
  for (int k = first; k < last && run.status >= 0 && !run.finished;) {
    const Step& s = steps[k];
    switch (s.kind) {
      case StepKind::Region:
        if (active) {
          for (int g = k + 1; g < s.next; ++g) {
            const Step& e = steps[g];
            if (e.entryStep > 0)
              e.grad(e.data, t, e.count, nullptr, e.entryStep,
                     run.values + run.i + (e.entries != nullptr ? e.entries[0] : 0));
            else
              e.grad(e.data, t, e.count, e.entries, 0, run.values + run.i);
          }
          run.i += s.terms;
        }
        k = s.next;
        break;
      case StepKind::Equations:
        ++k;
        break;
      case StepKind::Block:
        if (run.requestedGroup != 0 && run.requestedGroup != run.firstGroup + s.group) {
          run.model.AddNZsandProcsInGroup(run.firstGroup + s.group, run.i);
        } else {
          jacobian(run, k + 1, s.next, active);
          if (run.requestedGroup != 0) run.finished = true;
        }
        k = s.next;
        break;
      case StepKind::Condition: {
        const bool holds = inForce(run, s);
        jacobian(run, k + 1, s.otherwise, active && holds);
        run.model.SetConditionalNZCount(run.values, run.i);
        jacobian(run, s.otherwise, s.next, active && !holds);
        run.model.SetConditionalNZCount(run.values, run.i);
        k = s.next;
        break;
      }
      case StepKind::Call:
        // Also out of force, so the host's sequence stays in step.
        if (ZQ_ProcedureType* p = run.model.ProcedureEquation(0, 0); p != nullptr && active) {
          const int r = p->Jacobian(run.values, run.i);
          if (r < 0) failed(run, r, s.name);
        }
        ++k;
        break;
      case StepKind::Connection:
        if (ZQ_Connection* c = run.model.Connection(run.requestedGroup)) {
          if (active)
            c->Jacobian(run.i, run.values);
          else
            run.i += 2 * c->EquationCount();
        }
        ++k;
        break;
      case StepKind::Stop:
        stop(run, s);
        ++k;
        break;
      case StepKind::Check:
      case StepKind::Given:
        ++k;
        break;
    }
  }
}

namespace {
// The message with each "{}" the next shown value, as %.6g.
std::string Filled(const std::string& text, const ShownValue* shown, int n, const Operand* table) {
  const char* message = text.c_str();
  std::string out;
  int next = 0;
  for (const char* c = message; *c != '\0'; ++c) {
    if (c[0] == '{' && c[1] == '}' && next < n) {
      char text[32];
      std::snprintf(text, sizeof text, "%.6g", shown[next].value(shown[next].data, table));
      out += text;
      ++next;
      ++c;
    } else {
      out += *c;
    }
  }
  return out;
}
}  // namespace

namespace {
// Whether `given` holds every operand of a recorded condition given (a
// loop index, null, is no quantity and always known).
bool AllGiven(const Program::Step& s, const Operand* table, const ZQ_GivenTest& given) {
  if (s.operands == nullptr) return false;
  std::vector<const ZQ_VarParam*> operands(16);
  int n = s.operands(s.data, table, operands.data(), nullptr, static_cast<int>(operands.size()));
  if (n > static_cast<int>(operands.size())) {
    operands.resize(static_cast<std::size_t>(n));
    n = s.operands(s.data, table, operands.data(), nullptr, n);
  }
  for (int k = 0; k < n; ++k)
    if (operands[static_cast<std::size_t>(k)] != nullptr && !given.Given(*operands[static_cast<std::size_t>(k)]))
      return false;
  return true;
}

// Each step in force among `steps` that is no condition, visited in
// order: a condition's branch taken as it holds now, where `decided` says
// the condition is decided (neither searched where it is not).
template <class Decided, class Visit>
void EachInForce(const Program::Step* steps, std::size_t n, const Operand* table, const Decided& decided,
                 const Visit& visit) {
  auto search = [&](auto& self, int first, int last) -> void {
    for (int k = first; k < last;) {
      const Program::Step& s = steps[static_cast<std::size_t>(k)];
      if (s.kind == Program::StepKind::Condition) {
        if (decided(s)) {
          if (s.holds(s.data, table))
            self(self, k + 1, s.otherwise);
          else
            self(self, s.otherwise, s.next);
        }
        k = s.next;
        continue;
      }
      visit(s);
      ++k;
    }
  };
  search(search, 0, static_cast<int>(n));
}

// The refusals of `kind` in force among `steps`, each a line of `why`
// after "\n  " (the first alone where `firstOnly`): a condition's branch
// searched and a refusal weighed only where `known` says its values are.
template <class Known>
bool Refusals(const Program::Step* steps, std::size_t n, const Operand* table, const ZQ_ModelType& model,
              Program::StepKind kind, bool firstOnly, bool instead, std::string& why, const Known& known) {
  bool refused = false;
  EachInForce(steps, n, table, known, [&](const Program::Step& s) {
    if (s.kind == kind && !(firstOnly && refused) && known(s) && s.holds(s.data, table)) {
      why += "\n  ";
      std::string message = Message(s, model);
      if (const std::size_t at = message.find(kInsteadMark); at != std::string::npos) {
        if (instead)
          message.erase(at, 1);
        else
          message.erase(at);
      }
      why += Filled(message, s.shown, s.count, table);
      refused = true;
    }
  });
  return refused;
}
}  // namespace

bool Program::refusesAnswer(std::string& why, const ZQ_ModelType& model, bool converged) const {
  if (!hasChecks()) return false;
  return Refusals(steps(), stepCount(), refresh(), model, StepKind::Check, true, converged, why,
                  [](const Step&) { return true; });
}

int Program::refusedHolder(bool& refused) const {
  refused = false;
  if (!hasChecks()) return 0;
  const Operand* t = refresh();
  int holder = 0;
  EachInForce(steps(), stepCount(), t, [](const Step&) { return true; }, [&](const Step& s) {
    if (refused || s.kind != StepKind::Check || !s.holds(s.data, t)) return;
    refused = true;
    holder = s.holder;
  });
  return holder;
}

bool Program::refusesAnswerOf(std::string& why, const ZQ_GivenTest& known, const ZQ_ModelType& model) const {
  const Operand* t = refresh();
  return Refusals(steps(), stepCount(), t, model, StepKind::Check, true, true, why,
                  [&](const Step& s) { return AllGiven(s, t, known); });
}

bool Program::refusesAnswerOf(std::string& why, const ZQ_GivenTest& known, const ZQ_ModelType& model,
                              std::vector<const ZQ_VarParam*>& operands) const {
  const Operand* t = refresh();
  // The refusing check's operands, and those of every condition decided
  // on the way to it (the branches that put it in force among them).
  std::vector<const Step*> read;
  bool found = false;
  const bool refused = Refusals(steps(), stepCount(), t, model, StepKind::Check, true, true, why, [&](const Step& s) {
    if (!AllGiven(s, t, known)) return false;
    if (!found && s.kind == StepKind::Condition) read.push_back(&s);
    if (!found && s.kind == StepKind::Check && s.holds(s.data, t)) {
      read.push_back(&s);
      found = true;
    }
    return true;
  });
  if (!found) return refused;
  operands.clear();
  std::vector<const ZQ_VarParam*> of(16);
  for (const Step* s : read) {
    if (s->operands == nullptr) continue;
    int n = s->operands(s->data, t, of.data(), nullptr, static_cast<int>(of.size()));
    if (n > static_cast<int>(of.size())) {
      of.resize(static_cast<std::size_t>(n));
      n = s->operands(s->data, t, of.data(), nullptr, n);
    }
    for (int k = 0; k < n; ++k)
      if (of[static_cast<std::size_t>(k)] != nullptr) operands.push_back(of[static_cast<std::size_t>(k)]);
  }
  return refused;
}

bool Program::refusesGiven(std::string& why, const ZQ_GivenTest& given, const ZQ_ModelType& model) const {
  // A branch that values the solve finds may turn is not known yet.
  const Operand* t = refresh();
  return Refusals(steps(), stepCount(), t, model, StepKind::Given, false, true, why,
                  [&](const Step& s) { return AllGiven(s, t, given); });
}

// --- the start walk ------------------------------------------------------------------------

namespace {
bool SameStatement(const Statement& a, const Statement& b) {
  if (a.name == nullptr || b.name == nullptr) return a.name == b.name && a.number == b.number;
  return std::strcmp(a.name, b.name) == 0;
}
}  // namespace

Program::Found Program::find(const Statement& statement, const ZQ_VarParam& unknown) const {
  return find(statement, &unknown);
}

Program::Found Program::find(const Statement& statement, const ZQ_VarParam* unknown) const {
  // Asked on every trial of a start: the steps in force are searched in
  // place, and an equation's operands read onto the stack where they fit.
  const Operand* t = refresh();
  auto reads = [&](const Step& s, int m) {
    if (unknown == nullptr) return true;
    const void* data = static_cast<const std::byte*>(s.data) + m * s.stride;
    constexpr int kOnStack = 64;
    const ZQ_VarParam* onStack[kOnStack];
    const int n = s.operands(data, t, onStack, nullptr, kOnStack);
    if (n <= kOnStack) return std::find(onStack, onStack + n, unknown) != onStack + n;
    std::vector<const ZQ_VarParam*> all(static_cast<std::size_t>(n));
    s.operands(data, t, all.data(), nullptr, n);
    return std::find(all.begin(), all.end(), unknown) != all.end();
  };
  auto search = [&](auto& self, int first, int last) -> Found {
    for (int k = first; k < last;) {
      const Step& s = steps()[static_cast<std::size_t>(k)];
      if (s.kind == StepKind::Condition) {
        const Found f = s.holds(s.data, t) ? self(self, k + 1, s.otherwise) : self(self, s.otherwise, s.next);
        if (f) return f;
        k = s.next;
        continue;
      }
      if (s.kind == StepKind::Equations)
        for (int m = 0; m < s.count; ++m)
          if (SameStatement(s.statement(m), statement) && reads(s, m)) return Found{&s, m, s.place + m, t, this};
      ++k;
    }
    return Found{};
  };
  return search(search, 0, static_cast<int>(stepCount()));
}

void Program::inForce(std::vector<Found>& found) const {
  found.clear();
  const Operand* t = refresh();
  EachInForce(steps(), stepCount(), t, [](const Step&) { return true; }, [&](const Step& s) {
    if (s.kind == StepKind::Equations)
      for (int m = 0; m < s.count; ++m) found.push_back(Found{&s, m, s.place + m, t, this});
  });
}

void Program::allEquations(std::vector<Found>& found) const {
  found.clear();
  for (std::size_t k = 0; k < stepCount(); ++k) {
    const Step& s = steps()[k];
    if (s.kind == StepKind::Equations)
      for (int m = 0; m < s.count; ++m) found.push_back(Found{&s, m, s.place + m, table(), this});
  }
}

int Program::equationCount() const {
  int n = 0;
  for (std::size_t k = 0; k < stepCount(); ++k)
    if (steps()[k].kind == StepKind::Equations) n += steps()[k].count;
  return n;
}

template <class Visit>
void Program::eachCall(Visit&& visit) const {
  if (m_record == nullptr) return;
  const PlainArray<int>& branching = m_record->branching;
  // From the list's entry `at`, the steps before step `last`; returns the
  // first entry not walked.
  auto search = [&](auto& self, std::size_t at, int last, bool active) -> std::size_t {
    while (at < branching.size() && branching[at] < last) {
      const Step& s = steps()[static_cast<std::size_t>(branching[at])];
      if (s.kind == StepKind::Condition) {
        const bool holds = active && s.holds(s.data, table());
        at = self(self, at + 1, s.otherwise, holds);
        at = self(self, at, s.next, active && !holds);
        continue;
      }
      visit(s, active);
      ++at;
    }
    return at;
  };
  search(search, 0, static_cast<int>(stepCount()), true);
}

void Program::callsInForce(const char* name, std::vector<int>& places) const {
  places.clear();
  refresh();
  int place = 0;
  eachCall([&](const Step& s, bool active) {
    if (std::strcmp(s.name, name) != 0) return;
    if (active) places.push_back(place);
    ++place;
  });
}

bool Program::hasConditions() const {
  return std::any_of(steps(), steps() + stepCount(), [](const Step& s) { return s.kind == StepKind::Condition; });
}

void Program::decisions(std::vector<char>& held) const {
  held.clear();
  refresh();
  for (std::size_t k = 0; k < stepCount(); ++k) {
    const Step& s = steps()[k];
    if (s.kind == StepKind::Condition) held.push_back(s.holds(s.data, table()) ? 1 : 0);
  }
}

bool Program::sameDecisions(const std::vector<char>& held) const {
  refresh();
  if (m_record == nullptr) return held.empty();
  std::size_t at = 0;
  for (const int k : m_record->branching) {
    const Step& s = steps()[static_cast<std::size_t>(k)];
    if (s.kind != StepKind::Condition) continue;
    if (at == held.size() || held[at++] != (s.holds(s.data, table()) ? 1 : 0)) return false;
  }
  return at == held.size();
}

bool Program::hasChecks() const { return m_record != nullptr && m_record->checks; }

bool Program::hasCalls() const {
  return std::any_of(steps(), steps() + stepCount(), [](const Step& s) { return s.kind == StepKind::Call; });
}

void Program::callsInForce(std::vector<CallPlace>& calls) const {
  calls.clear();
  refresh();
  eachCall([&](const Step& s, bool active) {
    if (active) calls.push_back({s.name, s.place});
  });
}

double Program::residual(const Found& f) {
  f.program->refresh(f);
  double r = 0.0;
  f.step->values(static_cast<const std::byte*>(f.step->data) + f.member * f.step->stride, f.table, 1, nullptr, 1, &r);
  return r;
}

void Program::entries(const Found& f, std::vector<const ZQ_VarParam*>& operands, std::vector<double>& values) {
  Program::operands(f, operands);
  values.assign(operands.size(), 0.0);
  f.program->refresh(f);
  const void* data = static_cast<const std::byte*>(f.step->data) + f.member * f.step->stride;
  f.step->grad(data, f.table, 1, nullptr, 0, values.data());
}

void Program::operands(const Found& f, std::vector<const ZQ_VarParam*>& operands) {
  const void* data = static_cast<const std::byte*>(f.step->data) + f.member * f.step->stride;
  // One call where the buffer already holds them all, as it mostly does.
  operands.resize(std::max<std::size_t>(operands.capacity(), 16));
  const int n = f.step->operands(data, f.table, operands.data(), nullptr, static_cast<int>(operands.size()));
  if (static_cast<std::size_t>(n) > operands.size()) {
    operands.resize(static_cast<std::size_t>(n));
    f.step->operands(data, f.table, operands.data(), nullptr, n);
  }
  operands.resize(static_cast<std::size_t>(n));
}

// --- the check mode ------------------------------------------------------------------------

bool Program::sameAs(const Program& other, std::string& where) const {
  auto differ = [&](int k, const char* what) {
    where = "statement " + std::to_string(k + 1) + " of the record: " + what;
    return false;
  };
  if (stepCount() != other.stepCount())
    return differ(static_cast<int>(std::min(stepCount(), other.stepCount())), "one record has more statements");
  const Operand* ta = refresh();
  const Operand* tb = other.refresh();
  for (std::size_t k = 0; k < stepCount(); ++k) {
    const Step& a = steps()[k];
    const Step& b = other.steps()[k];
    const int at = static_cast<int>(k);
    if (a.kind != b.kind || a.group != b.group || a.next != b.next || a.otherwise != b.otherwise ||
        a.count != b.count || a.terms != b.terms || a.eqnId != b.eqnId || a.values != b.values ||
        a.grad != b.grad || (a.rows == nullptr) != (b.rows == nullptr) ||
        a.holds != b.holds || a.stride != b.stride || !SameText(a.name, b.name))
      return differ(at, "a different statement");
    if ((a.kind == StepKind::Condition || a.kind == StepKind::Stop || a.kind == StepKind::Check ||
         a.kind == StepKind::Given) &&
        a.holds(a.data, ta) != b.holds(b.data, tb))
      return differ(at, "a conditional decided differently");
    if (a.kind != StepKind::Equations) continue;
    if (a.rows != nullptr &&
        (std::memcmp(a.rows, b.rows, sizeof(int) * a.count) != 0 ||
         std::memcmp(a.entries, b.entries, sizeof(int) * a.count) != 0))
      return differ(at, "equations in a different order");
    std::vector<double> va(a.count), vb(b.count);
    a.values(a.data, ta, a.count, nullptr, 1, va.data());
    b.values(b.data, tb, b.count, nullptr, 1, vb.data());
    if (std::memcmp(va.data(), vb.data(), va.size() * sizeof(double)) != 0)
      return differ(at, "a different residual");
  }
  return true;
}

namespace {
bool g_checking = [] {
  const char* v = std::getenv("VANDOR_CHECK_RECORD");
  return v != nullptr && std::strcmp(v, "1") == 0;
}();
int g_differences = 0;
std::string g_lastDifference;
}  // namespace

bool CheckingRecords() { return g_checking; }
void SetCheckingRecords(bool on) { g_checking = on; }
int RecordDifferences() { return g_differences; }
const std::string& LastRecordDifference() { return g_lastDifference; }
void ResetRecordDifferences() {
  g_differences = 0;
  g_lastDifference.clear();
}

void ReportRecordDifference(const std::string& path, const std::string& where) {
  ++g_differences;
  g_lastDifference = path + ": " + where;
  KrPrint(0, "%s: the equations recorded at the last build differ from a walk at the current values "
             "(%s); the walk's are used",
          path.c_str(), where.c_str());
}

}  // namespace vandor::eq
