// A vector whose new elements are left as they come from memory when it grows by
// resize or by the size constructor. For arrays that are written whole right after
// they are made (sort orders, index tables): zeroing them first cost a full pass over
// memory touched for the first time, only for every element to be overwritten.
// Elements put in with a value (push_back, assign, insert) are initialised as usual.
#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace km {

template <typename T>
class tUngenullterAllokator : public std::allocator<T> {
  public:
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = tUngenullterAllokator<U>;
    };
    tUngenullterAllokator() = default;
    template <typename U>
    tUngenullterAllokator(const tUngenullterAllokator<U>&) noexcept {}

    // default-initialisation: nothing is written for trivial types
    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... A>
    void construct(U* p, A&&... a) {
        std::allocator_traits<std::allocator<T>>::construct(static_cast<std::allocator<T>&>(*this), p,
                                                            std::forward<A>(a)...);
    }
};

template <typename T, typename U>
bool operator==(const tUngenullterAllokator<T>&, const tUngenullterAllokator<U>&) noexcept {
    return true;
}

template <typename T>
using tUngenullterVektor = std::vector<T, tUngenullterAllokator<T>>;

}  // namespace km
