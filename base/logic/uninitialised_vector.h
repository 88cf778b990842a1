// A vector whose new elements are left as they come from memory when it grows by
// resize or by the size constructor. For arrays that are written whole right after
// they are made (sort orders, index tables): zeroing them first cost a full pass over
// memory touched for the first time, only for every element to be overwritten.
// Elements put in with a value (push_back, assign, insert) are initialised as usual.
// From one large page on the storage lies on a large-page boundary and its whole large
// pages are asked for as such: a table of a million entries then takes a few page
// faults instead of thousands. The part after the last whole large page keeps small
// pages, so that no more memory is touched than the table fills.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/logic/huge_pages.h"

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

    T* allocate(std::size_t n) {
        if (n < GrosseSeite / sizeof(T)) return std::allocator<T>::allocate(n);
        if (n > std::allocator_traits<std::allocator<T>>::max_size(*this)) throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        const std::size_t ganze = bytes / GrosseSeite * GrosseSeite;
        // aligned_alloc wants a multiple of the alignment; the pages beyond `bytes` are
        // never touched
        void* p = std::aligned_alloc(GrosseSeite, (bytes + GrosseSeite - 1) / GrosseSeite * GrosseSeite);
        if (!p) throw std::bad_alloc();
        GrosseSeitenErbitten(p, ganze);
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n < GrosseSeite / sizeof(T))
            std::allocator<T>::deallocate(p, n);
        else
            std::free(p);
    }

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
