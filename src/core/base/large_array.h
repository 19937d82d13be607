// TLargeArrayAllocator: the allocator of arrays that grow to megabytes (the
// indexes of a word count). Memory of such a size is backed page by page as
// it is first touched, and on some systems every 4 KB page costs a fault of
// its own; an array of 2 MB or more is therefore aligned to 2 MB and offered
// to the system for huge pages, so that a few faults back it all. Where the
// system has no huge pages it is an ordinary allocation.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace korvane {

template <class T>
class TLargeArrayAllocator {
 public:
  using value_type = T;

  TLargeArrayAllocator() = default;
  template <class U>
  TLargeArrayAllocator(const TLargeArrayAllocator<U>&) {}

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kHugePage) return static_cast<T*>(::operator new(bytes));
    void* p = std::aligned_alloc(kHugePage, Rounded(bytes));
    if (p == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(p, Rounded(bytes), MADV_HUGEPAGE);  // only advice: failure leaves small pages
#endif
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) {
    if (n * sizeof(T) < kHugePage)
      ::operator delete(p);
    else
      std::free(p);
  }

  friend bool operator==(const TLargeArrayAllocator&, const TLargeArrayAllocator&) { return true; }

 private:
  static constexpr std::size_t kHugePage = std::size_t{2} << 20;
  static std::size_t Rounded(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }
};

}  // namespace korvane
