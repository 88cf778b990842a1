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
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/logic/block_source.h"

namespace km {

// The blocks come from a block source (tBlockquelle): the list's own, or one it shares
// with lists that grow beside it, which gives its pieces back only when it is cleared
// itself.
template <typename T>
class tBlockliste {
  public:
    static constexpr std::size_t Blocklaenge = 4096;

    tBlockliste() = default;
    // A list whose blocks come from `quelle`, which must outlive its use and hand out
    // blocks of this list's Blockbytes. clear() forgets the blocks; their memory goes
    // back with the source's.
    explicit tBlockliste(tBlockquelle& quelle) : quelle_(&quelle) {
        if (quelle.Blockbytes() != Blockbytes) throw std::logic_error("tBlockliste: block size of the source");
    }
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

    // The blocks as they stand, for a reader on another thread that keeps its own copy
    // of their addresses: the table of them moves as the list grows, the blocks never.
    std::size_t Blockzahl() const { return bloecke_.size(); }
    const T* Block(std::size_t b) const { return bloecke_[b]; }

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
    // Gives the pages of the last block that no element lies in yet back to the system
    // (tBlockquelle::SeitenZurueckgeben); they count again once elements fill them.
    void UngenutztesZurueckgeben() {
        const std::size_t belegt = anzahl_ % Blocklaenge;
        if (belegt == 0) return;
        (quelle_ ? *quelle_ : eigene_)
            .SeitenZurueckgeben(reinterpret_cast<char*>(bloecke_.back() + belegt), (Blocklaenge - belegt) * sizeof(T));
    }
    // Gives all memory back.
    void clear() {
        for (std::size_t i = 0; i < bloecke_.size(); ++i)
            std::destroy_n(bloecke_[i], std::min(Blocklaenge, anzahl_ - i * Blocklaenge));
        bloecke_.clear();
        bloecke_.shrink_to_fit();
        eigene_.clear();
        anzahl_ = 0;
    }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, anzahl_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, anzahl_}; }

    static constexpr std::size_t Blockbytes = (Blocklaenge * sizeof(T) + 15) / 16 * 16;

  private:
    static_assert(alignof(T) <= 16, "blocks lie 16 bytes apart");
    void BlockAnlegen() {
        bloecke_.reserve(bloecke_.size() + 1);
        bloecke_.push_back(reinterpret_cast<T*>((quelle_ ? *quelle_ : eigene_).Holen()));
    }
    void Tauschen(tBlockliste& o) noexcept {
        std::swap(bloecke_, o.bloecke_);
        std::swap(eigene_, o.eigene_);
        std::swap(quelle_, o.quelle_);
        std::swap(anzahl_, o.anzahl_);
    }
    std::vector<T*> bloecke_;
    tBlockquelle eigene_{Blockbytes};  // the blocks' memory, without a shared source
    tBlockquelle* quelle_ = nullptr;   // the shared source, if any
    std::size_t anzahl_ = 0;
};

}  // namespace km
