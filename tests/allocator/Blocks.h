// Blocks for the allocator tests: held and freed through glibc's malloc so that what they measure is the
// allocator's own bookkeeping. The empty asm statements keep the compiler from dropping a block or its
// writes.
#pragma once

#include <cstdlib>
#include <cstring>

namespace allocator_test {

// Touches every page, so the block is resident.
inline void* Resident(size_t bytes) {
    void* block = std::malloc(bytes);
    std::memset(block, 0x5a, bytes);
    asm volatile("" : : "r"(block) : "memory");
    return block;
}

inline void Release(void* block) {
    asm volatile("" : : "r"(block) : "memory");
    std::free(block);
}

} // namespace allocator_test
