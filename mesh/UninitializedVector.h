// A std::vector whose resize() leaves new elements of trivially copyable
// aggregates and trivially constructible types unwritten (Vec3's member
// initialisers are skipped too). For arrays that a loop then writes in full:
// the zero fill would cost a pass over the memory on one thread, and with it
// every first-touch page fault, which the writing loop takes spread over its
// threads. Elements given a value (assign(n, value), push_back) get it.
#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace polyfold {

template <typename T>
inline constexpr bool livesInRawBytes =
    std::is_trivially_default_constructible_v<T> ||
    (std::is_aggregate_v<T> && std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

template <typename T>
class NoFillAllocator : public std::allocator<T> {
public:
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = NoFillAllocator<U>;
    };

    NoFillAllocator() noexcept = default;
    template <typename U>
    NoFillAllocator(const NoFillAllocator<U>&) noexcept
    {
    }

    // Value-less construction leaves the bytes as allocated where a type may
    // live in them (the allocation creates such objects implicitly).
    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        if constexpr (!livesInRawBytes<U>) ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <typename T>
using UninitializedVector = std::vector<T, NoFillAllocator<T>>;

} // namespace polyfold
