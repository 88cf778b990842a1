// A text kept in a text arena, held by one pointer: its length lies in the byte just
// before the text. A record of a million that held a std::string_view paid 16 bytes
// for it; this handle pays 8. Texts of 255 bytes and more, which a journal line never
// reaches but a hand-edited file might, mark that byte 0xFF and keep their length in
// the four bytes before it. An empty text needs no storage: its pointer is empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace km {

class tKurztext {
  public:
    using size_type = std::size_t;
    static constexpr size_type npos = std::string_view::npos;
    // The length byte that says "the length lies in the four bytes before".
    static constexpr unsigned char Lang = 0xFF;
    // Bytes before the text that hold its length.
    static constexpr std::size_t Vorspann(std::size_t n) { return n < Lang ? 1 : 5; }

    constexpr tKurztext() = default;

    // Writes the length of a text of `n` bytes into the Vorspann(n) bytes at `ziel`
    // and gives the handle of the text that follows them; its bytes are the caller's
    // to copy.
    static tKurztext LaengeSchreiben(char* ziel, std::size_t n) {
        if (n < Lang) {
            *ziel = static_cast<char>(n);
            return tKurztext(ziel + 1);
        }
        const auto l = static_cast<std::uint32_t>(n);
        std::memcpy(ziel, &l, sizeof l);
        ziel[sizeof l] = static_cast<char>(Lang);
        return tKurztext(ziel + sizeof l + 1);
    }

    std::size_t size() const {
        if (!p_) return 0;
        const auto n = static_cast<unsigned char>(p_[-1]);
        if (n != Lang) return n;
        std::uint32_t l = 0;
        std::memcpy(&l, p_ - 1 - sizeof l, sizeof l);
        return l;
    }
    std::size_t length() const { return size(); }
    bool empty() const { return size() == 0; }
    const char* data() const { return p_; }
    std::string_view Sicht() const { return {p_, size()}; }
    operator std::string_view() const { return Sicht(); }

    char operator[](std::size_t i) const { return p_[i]; }
    const char* begin() const { return p_; }
    const char* end() const { return p_ + size(); }
    char front() const { return p_[0]; }
    char back() const { return p_[size() - 1]; }

    std::size_t find(char c, std::size_t ab = 0) const { return Sicht().find(c, ab); }
    std::size_t find(std::string_view s, std::size_t ab = 0) const { return Sicht().find(s, ab); }
    std::size_t rfind(char c, std::size_t ab = npos) const { return Sicht().rfind(c, ab); }
    std::size_t rfind(std::string_view s, std::size_t ab = npos) const { return Sicht().rfind(s, ab); }
    std::string_view substr(std::size_t ab = 0, std::size_t n = npos) const { return Sicht().substr(ab, n); }
    bool starts_with(std::string_view s) const { return Sicht().starts_with(s); }
    bool ends_with(std::string_view s) const { return Sicht().ends_with(s); }

    friend bool operator==(const tKurztext& a, std::string_view b) { return a.Sicht() == b; }

  private:
    explicit tKurztext(const char* p) : p_(p) {}
    const char* p_ = nullptr;
};
static_assert(sizeof(tKurztext) == sizeof(void*));

}  // namespace km
