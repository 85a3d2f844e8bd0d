// Replaces the global allocation functions so that running out of memory anywhere ends the
// process at once with one line naming the size asked for; nothing is unwound or released.
// Linked as an object library into programs, never into shell_core, so tests choose it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// The line is formatted into a stack buffer and written with write(2), so reporting needs no
// further allocation. _Exit then ends the process without destructors or atexit handlers.
[[noreturn]] void out_of_memory(std::size_t size) noexcept {
  char line[80];
  const int n = std::snprintf(line, sizeof line, "memory allocation of %zu bytes failed\n", size);
  if (n > 0) (void)::write(STDERR_FILENO, line, static_cast<std::size_t>(n));
  std::_Exit(101);
}

void* allocate(std::size_t size) noexcept {
  // A zero-byte request still gets a distinct non-null block, as operator new requires.
  void* p = std::malloc(size == 0 ? 1 : size);
  // out_of_memory never returns, so the nothrow forms below never yield null either; they end the
  // process like the throwing forms.
  if (p == nullptr) out_of_memory(size);
  return p;
}

void* allocate_aligned(std::size_t size, std::align_val_t align) noexcept {
  void* p = nullptr;
  const auto alignment = static_cast<std::size_t>(align);
  // posix_memalign requires an alignment that is a multiple of sizeof(void*). Alignment values are
  // powers of two, so raising smaller ones to sizeof(void*) meets that rule.
  if (posix_memalign(&p, alignment < sizeof(void*) ? sizeof(void*) : alignment,
                     size == 0 ? 1 : size) != 0)
    out_of_memory(size);
  return p;
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return allocate_aligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocate_aligned(size, a); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate_aligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate_aligned(size, a);
}

// Every block comes from malloc or posix_memalign, so free releases plain and aligned blocks
// alike, and the size and alignment arguments are not needed.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
