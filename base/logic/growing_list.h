// A list for many lists of very different lengths (the item bookings of each list
// account): its blocks double from 8 elements up to half a large page, so a short list
// stays small and a list of a hundred thousand elements takes a few dozen allocations,
// where a deque of item records takes one every two records (bench/NOTES.md for what
// that cost a journal load). No element ever moves, and memory is
// touched only as far as elements are added: the blocks stay below a large page, which
// the system would make present whole at its first use, and the mostly empty last
// block of each of a journal's long item lists counted fully in the run's peak.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "base/logic/block_list.h"
#include "base/logic/huge_pages.h"

namespace km {

template <typename T>
class tWachsendeListe {
  public:
    tWachsendeListe() = default;
    tWachsendeListe(const tWachsendeListe&) = delete;
    tWachsendeListe& operator=(const tWachsendeListe&) = delete;
    tWachsendeListe(tWachsendeListe&& o) noexcept { Tauschen(o); }
    tWachsendeListe& operator=(tWachsendeListe&& o) noexcept {
        if (this != &o) {
            clear();
            Tauschen(o);
        }
        return *this;
    }
    ~tWachsendeListe() { clear(); }

    // the block list's iterator: it walks by index through operator[]
    using iterator = typename tBlockliste<T>::template tIterator<tWachsendeListe, T>;
    using const_iterator = typename tBlockliste<T>::template tIterator<const tWachsendeListe, const T>;

    T& operator[](std::size_t i) { return bloecke_[Block(i)][i - Anfang(Block(i))]; }
    const T& operator[](std::size_t i) const { return bloecke_[Block(i)][i - Anfang(Block(i))]; }
    std::size_t size() const { return anzahl_; }
    bool empty() const { return anzahl_ == 0; }
    T& front() { return bloecke_[0][0]; }
    const T& front() const { return bloecke_[0][0]; }
    T& back() { return (*this)[anzahl_ - 1]; }
    const T& back() const { return (*this)[anzahl_ - 1]; }

    void push_back(T&& t) {
        const std::size_t b = Block(anzahl_);
        if (b == bloecke_.size()) BlockAnlegen(b);
        ::new (static_cast<void*>(bloecke_[b] + (anzahl_ - Anfang(b)))) T(std::move(t));
        ++anzahl_;
    }
    // Gives all memory back.
    void clear() {
        for (std::size_t b = 0; b < bloecke_.size(); ++b) {
            const std::size_t anfang = Anfang(b);
            if (anzahl_ > anfang) std::destroy_n(bloecke_[b], std::min(Laenge(b), anzahl_ - anfang));
            BlockFreigeben(bloecke_[b], Bytes(b));
        }
        bloecke_.clear();
        bloecke_.shrink_to_fit();
        anzahl_ = 0;
    }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, anzahl_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, anzahl_}; }

  private:
    static constexpr std::size_t Erste = 8;
    // as many elements as fit into half a large page, at least Erste
    static constexpr std::size_t Halbe = GrosseSeite / 2;
    static constexpr std::size_t Groesste = Halbe / sizeof(T) >= Erste ? Halbe / sizeof(T) : Erste;
    // blocks 0..Verdopplungen-1 double from Erste, the later ones hold Groesste
    static constexpr std::size_t Verdopplungen = std::bit_width(Groesste / Erste) - 1;
    static constexpr std::size_t Verdoppelt = Erste * ((std::size_t{1} << Verdopplungen) - 1);

    static std::size_t Block(std::size_t i) {
        if (i < Verdoppelt) return static_cast<std::size_t>(std::bit_width(i / Erste + 1)) - 1;
        return Verdopplungen + (i - Verdoppelt) / Groesste;
    }
    static std::size_t Anfang(std::size_t b) {
        if (b < Verdopplungen) return Erste * ((std::size_t{1} << b) - 1);
        return Verdoppelt + (b - Verdopplungen) * Groesste;
    }
    static std::size_t Laenge(std::size_t b) { return b < Verdopplungen ? Erste << b : Groesste; }

    static std::size_t Bytes(std::size_t b) { return Laenge(b) * sizeof(T); }
    void BlockAnlegen(std::size_t b) {
        bloecke_.reserve(bloecke_.size() + 1);
        bloecke_.push_back(static_cast<T*>(BlockHolen(Bytes(b))));
    }
    void Tauschen(tWachsendeListe& o) noexcept {
        std::swap(bloecke_, o.bloecke_);
        std::swap(anzahl_, o.anzahl_);
    }

    std::vector<T*> bloecke_;
    std::size_t anzahl_ = 0;
};

}  // namespace km
