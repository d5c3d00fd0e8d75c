#include "zek_object.h"

#include "zek_alloc.h"

void* ZQ_Object::operator new(std::size_t size) noexcept { return MyAllocate(size); }
void* ZQ_Object::operator new[](std::size_t size) noexcept { return MyAllocate(size); }
void ZQ_Object::operator delete(void* p) noexcept { MyFree(p); }
void ZQ_Object::operator delete[](void* p) noexcept { MyFree(p); }

unsigned long ZQ_Object::Release() {
  unsigned long left = m_refs > 0 ? --m_refs : 0;
  if (left == 0) delete this;
  return left;
}
