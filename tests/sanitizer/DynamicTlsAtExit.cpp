// A process whose dynamic TLS block (tests/sanitizer/ThreadLocalModule) lies
// 16 bytes past a page boundary, then ends normally so that LeakSanitizer
// checks it. Up to GCC 13 the sanitizer runtime takes such a block for one
// with a header of glibc before 2.25, reads a range from the allocator's
// chunk header instead and crashes scanning it ("Tracer caught signal 11")
// unless ASAN_OPTIONS has intercept_tls_get_addr=0. Mesa's modules meet
// this by chance. Run with quarantine_size_mb=0:thread_local_quarantine_size_kb=0
// so that a freed chunk is the next one malloc returns. Exit status 0 when
// the block was placed and the process ended cleanly, 77 when the block
// could not be placed (or the build is not sanitized).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <dlfcn.h>

int main(int argc, char** argv)
{
#ifndef __SANITIZE_ADDRESS__
    std::puts("not built with AddressSanitizer");
    return 77;
#endif
    if (argc != 2) return 2;
    void* module = dlopen(argv[1], RTLD_NOW);
    if (module == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto* threadLocal = reinterpret_cast<char* (*)()>(dlsym(module, "polyfoldThreadLocal"));
    if (threadLocal == nullptr) return 2;
    // Chunks of the block's size class that start 16 bytes into a page,
    // freed last so that the next allocations of that size return them.
    std::vector<void*> held;
    std::vector<void*> placed;
    held.reserve(1 << 16);
    placed.reserve(8);
    while (placed.size() < placed.capacity() && held.size() < held.capacity()) {
        void* chunk = std::malloc(8);
        (reinterpret_cast<std::uintptr_t>(chunk) % 4096 == 16 ? placed : held).push_back(chunk);
    }
    for (void* chunk : placed) std::free(chunk);
    const std::uintptr_t block = reinterpret_cast<std::uintptr_t>(threadLocal());
    for (void* chunk : held) std::free(chunk);
    if (block % 4096 != 16) {
        std::printf("the block landed %u bytes into its page\n", static_cast<unsigned>(block % 4096));
        return 77;
    }
    return 0;
}
