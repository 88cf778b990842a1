/*
 * Keeps deleted texts so that they can be taken back newest first, and builds sentence texts and
 * column sums as strings. TasteBeginnt has to run before a key does its work: it closes a series
 * by moving the push counter into Serienlaenge, and a counter of 0 makes the next push start a
 * fresh list. Takes then cycle through Serienlaenge entries. The helpers after the class keep no
 * state between calls.
 */
#include "editor/document/deleted_texts.h"

#include <charconv>

namespace km {

namespace {

constexpr std::size_t SatzHoechstlaenge = 252;

}  // namespace

void tMuellliste::MuellEintragAblegen(std::string_view text) {
    if (Schiebezaehler == 0) MuellListeFreigeben();
    tMuelleintrag eintrag;
    eintrag.Absatz = AbsatzFolgt;
    eintrag.GanzeZeile = GanzeZeileFolgt;
    eintrag.Text.assign(text.substr(0, 255));
    Eintraege.push_front(std::move(eintrag));
    if (Eintraege.size() > MuellHoechstzahl) Eintraege.pop_back();
    AbgelegtDurchLetzten = true;
    // The counter stops at the list's bound, so a closed series is never longer than the entries
    // kept.
    if (Schiebezaehler < static_cast<std::int32_t>(MuellHoechstzahl)) ++Schiebezaehler;
    Holposition = 0;
}

const tMuelleintrag* tMuellliste::NaechsterEintrag() const {
    if (Holposition < 0 || static_cast<std::size_t>(Holposition) >= Eintraege.size()) return nullptr;
    return &Eintraege[static_cast<std::size_t>(Holposition)];
}

std::string tMuellliste::MuellEintragHolen() {
    if (Eintraege.empty()) {
        AbsatzFolgt = false;
        return {};
    }
    std::string text;
    if (const tMuelleintrag* e = NaechsterEintrag()) {
        text = e->Text;
        GanzeZeileFolgt = e->GanzeZeile;
        AbsatzFolgt = e->Absatz;
    }
    ++Holposition;
    // Behind the end of the series the position returns to the newest entry: with Serienlaenge 3
    // the takes read 0, 1, 2, 0.
    if (Holposition >= Serienlaenge || static_cast<std::size_t>(Holposition) >= Eintraege.size()) Holposition = 0;
    GeholtDurchLetzten = true;
    return text;
}

void tMuellliste::MuellListeFreigeben() { Eintraege.clear(); }

void tMuellliste::TasteBeginnt(std::int32_t code) {
    // A series closes one key late. After a push, a letter key still finds AbgelegtDurchLetzten
    // set and only clears it; the key after that finds both flags false and closes the series
    // before its own push.
    if (code == TasteStrgU || (code != TasteStrgAllein && !AbgelegtDurchLetzten && !GeholtDurchLetzten)) {
        if (Schiebezaehler > 0) {
            Serienlaenge = Schiebezaehler;
            Schiebezaehler = 0;
        }
    }
    if (code != TasteStrgAllein && code != TasteUmschaltAllein) {
        AbgelegtDurchLetzten = false;
        GeholtDurchLetzten = false;
    }
}

bool IstSatzzeichen(char zeichen) {
    return zeichen == '!' || zeichen == ',' || zeichen == '.' || zeichen == ':' || zeichen == '?';
}

bool SatzteilAnhaengen(std::string& text, std::string_view teil) {
    if (text.size() >= SatzHoechstlaenge) return false;
    if (!text.empty() && text.back() != ' ' && !teil.empty()) text += ' ';
    // With 200 characters collected and a part of 80, the blank makes 201, 51 more characters fill
    // up to 252, and the marker ends the text at 255.
    if (text.size() + teil.size() >= 256) {
        const std::size_t platz = SatzHoechstlaenge > text.size() ? SatzHoechstlaenge - text.size() : 0;
        text.append(teil.substr(0, platz));
        text.resize(std::min(text.size(), SatzHoechstlaenge));
        text += "***";
        return false;
    }
    text.append(teil);
    return true;
}

std::array<bool, 256> ZahlzeichenBilden(char tausender, char dezimal) {
    std::array<bool, 256> t{};
    for (char c = '0'; c <= '9'; ++c) t[static_cast<unsigned char>(c)] = true;
    t[static_cast<unsigned char>('-')] = true;
    t[static_cast<unsigned char>(tausender)] = true;
    t[static_cast<unsigned char>(dezimal)] = true;
    return t;
}

bool SpaltensummeBilden(const std::vector<std::string>& zellen, const std::array<bool, 256>& zahlzeichen,
                        char tausender, char dezimal, char praefixzeichen, std::string& summe) {
    // All cells are checked before any is added, so a bad one returns false with summe untouched.
    std::vector<std::string> bereinigt;
    bereinigt.reserve(zellen.size());
    for (const std::string& zelle : zellen) {
        std::string z = zelle;
        for (char& c : z) {
            const auto u = static_cast<unsigned char>(c);
            if (c == praefixzeichen || u < 32 || c == '+') c = ' ';
            else if (c != ' ' && !zahlzeichen[u]) return false;
        }
        bereinigt.push_back(std::move(z));
    }
    double wert = 0;
    int dezimalen = 0;
    for (std::string& z : bereinigt) {
        // A thousands separator with at least three characters after it is removed.
        for (std::size_t p = z.find(tausender); p != std::string::npos; p = z.find(tausender, p)) {
            // With "." for thousands and "," for decimals, "1.234,56" becomes "1234,56", then
            // "1234.56", and counts two decimals.
            if (z.size() - p - 1 >= 3) z.erase(p, 1);
            else ++p;
        }
        const auto anfang = z.find_first_not_of(' ');
        if (anfang == std::string::npos) continue;
        z = z.substr(anfang, z.find_last_not_of(' ') - anfang + 1);
        if (dezimal != '.')
            for (char& c : z)
                if (c == dezimal) c = '.';
        if (const auto punkt = z.find('.'); punkt != std::string::npos)
            dezimalen = std::max(dezimalen, static_cast<int>(z.size() - punkt - 1));
        double zahl = 0;
        // from_chars knows only the point and skips no blanks, hence the steps before. A cell it
        // cannot read to its end, such as "1-2", adds nothing.
        const auto [ende, fehler] = std::from_chars(z.data(), z.data() + z.size(), zahl);
        if (fehler == std::errc() && ende == z.data() + z.size()) wert += zahl;
    }
    dezimalen = std::min(dezimalen, 20);
    // The largest double has 309 digits before the point; with sign, point and 20 decimals that is
    // 331 characters.
    char puffer[400];
    const auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::fixed, dezimalen);
    if (fehler != std::errc()) return false;
    summe.assign(puffer, ende);
    if (dezimal != '.')
        for (char& c : summe)
            if (c == '.') c = dezimal;
    return true;
}

}  // namespace km
