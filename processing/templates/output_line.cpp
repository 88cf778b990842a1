#include "processing/templates/output_line.h"

#include <array>

#include "base/files/output_files.h"
#include "processing/script/script_messages.h"

namespace km {

namespace {

constexpr std::array<char, 6> Klammern{'[', ']', '{', '}', '<', '>'};

char Marker(std::size_t k) {
    return static_cast<char>(0xEC + k);
}

// A line that grows past this length is not replaced any further.
constexpr std::size_t Tauschgrenze = 226;

}  // namespace

void AusgabezeilenInitialisieren() {
    Ausgabezeilen = tAusgabezeilen{};
}

std::string KlammernSchuetzen(std::string text) {
    for (int durchgang = 0; durchgang < 2; ++durchgang) {
        for (std::size_t i = 0; i + 2 < text.size(); ++i) {
            if (text[i] != '"' || text[i + 2] != '"') continue;
            for (std::size_t k = 0; k < Klammern.size(); ++k) {
                if (text[i + 1] != Klammern[k]) continue;
                text.replace(i, 3, 2, Marker(k));
                break;
            }
        }
    }
    return text;
}

std::string GeschuetzteKlammernAufloesen(std::string text) {
    std::string s;
    s.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0xEC && b <= 0xF1 && i + 1 < text.size() && text[i + 1] == text[i]) {
            s += Klammern[b - 0xEC];
            ++i;
        } else {
            s += text[i];
        }
    }
    return s;
}

std::string TauscheAnwenden(std::string text) {
    for (const tTau& t : Ausgabezeilen.Tauscheliste) {
        if (t.Vorher.empty()) continue;
        if (t.Nachher.find(t.Vorher) != std::string::npos) {
            // The new text holds the old one: replacing the first occurrence again and
            // again would never end, so every occurrence is replaced once, left to right.
            for (std::size_t p = text.find(t.Vorher); p != std::string::npos && text.size() < Tauschgrenze;
                 p = text.find(t.Vorher, p + t.Nachher.size()))
                text.replace(p, t.Vorher.size(), t.Nachher);
            continue;
        }
        // Otherwise each replacement removes one occurrence of the old text or grows the
        // line towards the limit; the count bounds pathological texts all the same.
        for (std::size_t schritte = 0; schritte < 4 * Tauschgrenze; ++schritte) {
            const std::size_t p = text.find(t.Vorher);
            if (p == std::string::npos) break;
            text.replace(p, t.Vorher.size(), t.Nachher);
            if (text.size() >= Tauschgrenze) break;
        }
    }
    return GeschuetzteKlammernAufloesen(std::move(text));
}

void AusgabezeileSchreiben(const std::string& text) {
    AusgabezeileDirektSchreiben(TauscheAnwenden(text));
}

void AusgabezeileDirektSchreiben(const std::string& text) {
    const std::string warnung = ZeileSchreibenMitMeldung(text);
    if (!warnung.empty()) SkriptMeldung(SkriptWarnung, "(XML-Generator) " + warnung);
}

}  // namespace km
