/*
 * Redirects reads of certain file names to replacement files through one table shared by the whole
 * process. Setzen fills the table, Lesename looks each name up in it and notes which replacements
 * were opened, and AlleGeoeffnet reads those notes. The mutex guards the table, while the atomic
 * flag lets Lesename return early when it is empty.
 */
#include "base/files/read_redirect.h"

#include <atomic>
#include <filesystem>
#include <mutex>

namespace km {

namespace {

std::mutex Sperre;
struct tUmleitung {
    std::string Ziel;  // absolute
    std::string Ersatz;
    bool Geoeffnet = false;
};
std::vector<tUmleitung> Umleitungen;
// read without the lock: most opens of a run happen while nothing is redirected
std::atomic<bool> Umgeleitet{false};

std::string Absolut(const std::string& utf8Name) {
    std::error_code ec;
    // Purely textual apart from the current directory: with /d current, "a/../b" becomes /d/b, and
    // symbolic links are not resolved.
    const std::filesystem::path p = std::filesystem::absolute(utf8Name, ec);
    return ec ? utf8Name : p.lexically_normal().string();
}

}  // namespace

void tLeseumleitung::Setzen(const std::vector<std::pair<std::string, std::string>>& zielUndErsatz) {
    std::lock_guard<std::mutex> s(Sperre);
    Umleitungen.clear();
    for (const auto& [ziel, ersatz] : zielUndErsatz) Umleitungen.push_back({Absolut(ziel), ersatz, false});
    aktiv_ = true;
    Umgeleitet = !Umleitungen.empty();
}

void tLeseumleitung::Aufheben() {
    // An object that set nothing must not empty the table, since another one may have filled it.
    if (!aktiv_) return;
    aktiv_ = false;
    std::lock_guard<std::mutex> s(Sperre);
    Umleitungen.clear();
    Umgeleitet = false;
}

bool tLeseumleitung::AlleGeoeffnet() const {
    std::lock_guard<std::mutex> s(Sperre);
    for (const tUmleitung& u : Umleitungen)
        if (!u.Geoeffnet) return false;
    return true;
}

std::string Lesename(const std::string& utf8Name, bool oeffnen) {
    if (!Umgeleitet) return utf8Name;
    const std::string absolut = Absolut(utf8Name);
    std::lock_guard<std::mutex> s(Sperre);
    for (tUmleitung& u : Umleitungen)
        if (u.Ziel == absolut) {
            u.Geoeffnet = u.Geoeffnet || oeffnen;
            return u.Ersatz;
        }
    return utf8Name;
}

}  // namespace km
