// A list that grows in blocks of about 2 MB and never moves an element: its addresses
// stay valid while it grows, and growing costs one allocation a block. A vector of a
// million bookings moved every booking about twice while it doubled, and those moves
// into fresh memory were the largest single cost of reading a journal. A block is
// memory a large page can back (see huge_pages.h); an element is made only when it is
// added, so a short list touches little more than it holds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "base/logic/huge_pages.h"

namespace km {

template <typename T>
class tBlockliste {
  public:
    // Elements are only ever overwritten or forgotten, never destroyed one by one.
    static_assert(std::is_trivially_destructible_v<T>);
    static constexpr std::size_t Blocklaenge = std::max<std::size_t>(4096, GrosseSeite / sizeof(T));

    template <typename L, typename E>
    class tIterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = E*;
        using reference = E&;
        tIterator() = default;
        tIterator(L* liste, std::size_t i) : liste_(liste), i_(i) {}
        reference operator*() const { return (*liste_)[i_]; }
        pointer operator->() const { return &(*liste_)[i_]; }
        tIterator& operator++() {
            ++i_;
            return *this;
        }
        tIterator operator++(int) {
            tIterator t = *this;
            ++i_;
            return t;
        }
        bool operator==(const tIterator& o) const { return i_ == o.i_; }
        bool operator!=(const tIterator& o) const { return i_ != o.i_; }

      private:
        L* liste_ = nullptr;
        std::size_t i_ = 0;
    };
    using iterator = tIterator<tBlockliste, T>;
    using const_iterator = tIterator<const tBlockliste, const T>;

    T& operator[](std::size_t i) { return bloecke_[i / Blocklaenge][i % Blocklaenge]; }
    const T& operator[](std::size_t i) const { return bloecke_[i / Blocklaenge][i % Blocklaenge]; }
    std::size_t size() const { return anzahl_; }
    bool empty() const { return anzahl_ == 0; }
    T& back() { return (*this)[anzahl_ - 1]; }
    const T& back() const { return (*this)[anzahl_ - 1]; }

    // A new element, value-initialised.
    T& emplace_back() {
        if (anzahl_ % Blocklaenge == 0 && anzahl_ / Blocklaenge == bloecke_.size())
            bloecke_.emplace_back(static_cast<T*>(GrossenBlockHolen(Blocklaenge * sizeof(T))));
        const std::size_t i = anzahl_++;
        return *::new (&bloecke_[i / Blocklaenge][i % Blocklaenge]) T();
    }
    void push_back(T&& t) { emplace_back() = std::move(t); }
    // Gives all memory back.
    void clear() {
        bloecke_.clear();
        bloecke_.shrink_to_fit();
        anzahl_ = 0;
    }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, anzahl_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, anzahl_}; }

  private:
    std::vector<std::unique_ptr<T[], tGrossenBlockFreigeber>> bloecke_;
    std::size_t anzahl_ = 0;
};

}  // namespace km
