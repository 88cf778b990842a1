// A list that grows in blocks of 4,096 elements and never moves an element: its
// addresses stay valid while it grows, and growing costs one allocation a block. A
// vector of a million bookings moved every booking about twice while it doubled, and
// those moves into fresh memory were the largest single cost of reading a journal.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "base/logic/huge_pages.h"

namespace km {

// The blocks after the first are cut from pieces of whole large pages (BlockHolen): a
// million records then take a few dozen page faults instead of tens of thousands.
template <typename T>
class tBlockliste {
  public:
    static constexpr std::size_t Blocklaenge = 4096;

    tBlockliste() = default;
    tBlockliste(const tBlockliste&) = delete;
    tBlockliste& operator=(const tBlockliste&) = delete;
    tBlockliste(tBlockliste&& o) noexcept { Tauschen(o); }
    tBlockliste& operator=(tBlockliste&& o) noexcept {
        if (this != &o) {
            clear();
            Tauschen(o);
        }
        return *this;
    }
    ~tBlockliste() { clear(); }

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

    // A new element, value-initialised. It is made only now, not with its block: a
    // block made whole first wrote every byte of fresh memory twice.
    T& emplace_back() {
        if (anzahl_ % Blocklaenge == 0 && anzahl_ / Blocklaenge == bloecke_.size()) BlockAnlegen();
        const std::size_t i = anzahl_;
        T* t = ::new (static_cast<void*>(&bloecke_[i / Blocklaenge][i % Blocklaenge])) T();
        ++anzahl_;
        return *t;
    }
    void push_back(T&& t) { emplace_back() = std::move(t); }
    // Gives all memory back.
    void clear() {
        for (std::size_t i = 0; i < bloecke_.size(); ++i)
            std::destroy_n(bloecke_[i], std::min(Blocklaenge, anzahl_ - i * Blocklaenge));
        bloecke_.clear();
        bloecke_.shrink_to_fit();
        stuecke_.clear();
        stuecke_.shrink_to_fit();
        frei_ = nullptr;
        rest_ = 0;
        anzahl_ = 0;
    }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, anzahl_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, anzahl_}; }

  private:
    static constexpr std::size_t Blockbytes = (Blocklaenge * sizeof(T) + alignof(T) - 1) / alignof(T) * alignof(T);
    // the first piece holds one block, so that a short list stays small
    void BlockAnlegen() {
        if (rest_ < Blockbytes) {
            const std::size_t groesse =
                stuecke_.empty() ? Blockbytes : (Blockbytes + GrosseSeite - 1) / GrosseSeite * GrosseSeite;
            stuecke_.emplace_back(static_cast<char*>(BlockHolen(groesse)), tBlockFreigabe{groesse});
            frei_ = stuecke_.back().get();
            rest_ = groesse;
        }
        bloecke_.push_back(reinterpret_cast<T*>(frei_));
        frei_ += Blockbytes;
        rest_ -= Blockbytes;
    }
    void Tauschen(tBlockliste& o) noexcept {
        std::swap(bloecke_, o.bloecke_);
        std::swap(stuecke_, o.stuecke_);
        std::swap(frei_, o.frei_);
        std::swap(rest_, o.rest_);
        std::swap(anzahl_, o.anzahl_);
    }
    std::vector<T*> bloecke_;
    std::vector<std::unique_ptr<char, tBlockFreigabe>> stuecke_;  // the memory the blocks lie in
    char* frei_ = nullptr;
    std::size_t rest_ = 0;
    std::size_t anzahl_ = 0;
};

}  // namespace km
