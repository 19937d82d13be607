// A ceiling on the memory a test program may allocate, for the tests of
// running out of memory: linked into a program, it replaces the global
// operator new and delete, and once the bytes held would pass the ceiling,
// new throws std::bad_alloc (nothrow new returns null) as it does when the
// system refuses memory. The sanitizers, which the test build uses, never
// let new fail (they end the program instead), and a limit of the address
// space cannot be set under them; this stands in for both.
//
// The ceiling is the environment variable KORVANE_MEMORY_LIMIT in bytes,
// read at the first allocation; without it there is none.
#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_held{0};

std::size_t Ceiling() {
  static const std::size_t ceiling = [] {
    const char* text = std::getenv("KORVANE_MEMORY_LIMIT");
    return text != nullptr ? static_cast<std::size_t>(std::strtoull(text, nullptr, 10)) : std::size_t{0};
  }();
  return ceiling;
}

void* Allocate(std::size_t size, std::size_t alignment) {
  const std::size_t ceiling = Ceiling();
  if (ceiling != 0 && g_held.load(std::memory_order_relaxed) + size > ceiling) return nullptr;
  void* p = nullptr;
  if (alignment <= alignof(std::max_align_t)) p = std::malloc(size == 0 ? 1 : size);
  else if (::posix_memalign(&p, alignment, size == 0 ? 1 : size) != 0) p = nullptr;
  if (p != nullptr) g_held.fetch_add(::malloc_usable_size(p), std::memory_order_relaxed);
  return p;
}

void Release(void* p) {
  if (p == nullptr) return;
  g_held.fetch_sub(::malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  void* p = Allocate(size, alignment);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(a));
}

void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
