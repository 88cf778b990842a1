#include "accounts/bookings/account_pairs.h"

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "base/settings/firm_settings.h"
#include "base/files/input_files.h"

namespace km {

void KontenpaarInitialisieren() {
    Kontenpaar = tKontenpaar{};
}

namespace {


bool In(std::int32_t konto, int menge) {
    return KontoInMenge(konto, menge);
}

bool IstMwstKennbuchstabe(char c) {
    return std::string_view(MwstKennbuchstaben).find(c) != std::string_view::npos;
}

// The short form at 0-based index c; on success `neu` is the index of the inserted
// pair's ':'.
bool GegenkontoEinsetzen(std::string& zeile, std::size_t c, std::size_t& neu) {
    neu = c;
    if (!(c == 0 || (c <= zeile.size() && zeile[c - 1] == ' ')) || Konten.Gegenkontoautomatik == 0)
        return true;
    std::size_t ende = zeile.find(' ', c + 1);
    if (ende == std::string::npos) ende = zeile.size();
    const std::string d = zeile.substr(c + 1, ende - (c + 1));
    const std::int32_t konto = KontoFinden(d);
    if (!In(konto, Menge::ERFOLGSKONTEN)) return false;
    const std::string automatik = KontoKurzzeichen(Konten.Gegenkontoautomatik);
    std::string paar;
    if (In(konto, Menge::ERTRAGSKONTEN)) {
        paar = automatik + ":" + d;
        neu = c + automatik.size();
    } else {
        paar = d + ":" + automatik;
        neu = c + d.size();
    }
    zeile.replace(c, ende - c, paar);
    return true;
}

}  // namespace

bool AutoGegenkontoEinsetzen(std::string& zeile, std::size_t doppelpunkt) {
    if (doppelpunkt == 0 || doppelpunkt > zeile.size()) return true;
    std::size_t neu = 0;
    return GegenkontoEinsetzen(zeile, doppelpunkt - 1, neu);
}

namespace {

bool In(const tKontentabellen& plan, std::int32_t konto, int menge) {
    return KontoInMenge(plan, konto, menge);
}

tU RelativeRegel(const tKontentabellen& plan, std::int32_t a, std::int32_t b) {
    if (In(plan, a, Menge::UMSATZSTEUERKONTEN) || In(plan, b, Menge::UMSATZSTEUERKONTEN)) return tU::Null;
    if (In(plan, a, Menge::MWSTKONTEN) == In(plan, b, Menge::MWSTKONTEN)) return tU::Null;
    if ((In(plan, a, Menge::ERFOLGSKONTEN) && In(plan, b, Menge::MWSTKONTEN)) ||
        (In(plan, b, Menge::ERFOLGSKONTEN) && In(plan, a, Menge::MWSTKONTEN) &&
         !(In(plan, a, Menge::ERFOLGSKONTEN) && In(plan, b, Menge::ERFOLGSKONTEN))))
        return tU::Null;
    if (In(plan, a, Menge::HALBEMWSTKONTEN) || In(plan, b, Menge::HALBEMWSTKONTEN)) return tU::Halb;
    if (In(plan, a, Menge::VOLLEMWSTKONTEN) || In(plan, b, Menge::VOLLEMWSTKONTEN)) return tU::Voll;
    if (In(plan, a, Menge::SONDERMWSTKONTEN) || In(plan, b, Menge::SONDERMWSTKONTEN)) return tU::Sonderm;
    return tU::Null;
}

tU AbsoluteRegel(const tKontentabellen& plan, std::int32_t a, std::int32_t b) {
    if (In(plan, a, Menge::UMSATZSTEUERKONTEN) || In(plan, b, Menge::UMSATZSTEUERKONTEN)) return tU::Null;
    if (In(plan, a, Menge::BESTANDSKONTEN) && In(plan, b, Menge::BESTANDSKONTEN)) {
        if (In(plan, a, Menge::MWSTKONTEN) != In(plan, b, Menge::MWSTKONTEN)) {
            if (In(plan, a, Menge::HALBEMWSTKONTEN) || In(plan, b, Menge::HALBEMWSTKONTEN)) return tU::Halb;
            if (In(plan, a, Menge::VOLLEMWSTKONTEN) || In(plan, b, Menge::VOLLEMWSTKONTEN)) return tU::Voll;
            if (In(plan, a, Menge::SONDERMWSTKONTEN) || In(plan, b, Menge::SONDERMWSTKONTEN))
                return tU::Sonderm;
        }
        return tU::Null;
    }
    const std::int32_t x = In(plan, a, Menge::ERFOLGSKONTEN) ? a : b;
    if (In(plan, x, Menge::HALBEMWSTKONTEN)) return tU::Halb;
    if (In(plan, x, Menge::SONDERMWSTKONTEN)) return tU::Sonderm;
    if (In(plan, x, Menge::VOLLEMWSTKONTEN)) return tU::Voll;
    return tU::Null;
}

}  // namespace

tU RelativeMwstRegel(std::int32_t a, std::int32_t b) {
    return RelativeRegel(Konten, a, b);
}

tU AbsoluteMwstRegel(std::int32_t a, std::int32_t b) {
    return AbsoluteRegel(Konten, a, b);
}

tU StandardMwstArt(std::int32_t soll, std::int32_t haben, std::string& meldung, bool /*warnen*/) {
    meldung.clear();
    return Daten.MwstAbsolut ? AbsoluteMwstRegel(soll, haben) : RelativeMwstRegel(soll, haben);
}

tU AndereMwstArt(std::int32_t soll, std::int32_t haben, std::string& meldung, bool /*warnen*/) {
    meldung.clear();
    return Daten.MwstAbsolut ? RelativeMwstRegel(soll, haben) : AbsoluteMwstRegel(soll, haben);
}

bool StandardNettoKonto(std::int32_t soll, std::int32_t haben) {
    std::int32_t konto = 0;
    if (In(soll, Menge::ERFOLGSKONTEN))
        konto = soll;
    else if (In(haben, Menge::ERFOLGSKONTEN))
        konto = haben;
    return konto != 0 && In(konto, Menge::NETTOBUCHUNGSKONTEN);
}

char MwstKennbuchstabe(tU art) {
    switch (art) {
        case tU::Null:
            return 'o';
        case tU::Halb:
            return 'h';
        case tU::Voll:
            return 'v';
        case tU::Sonderm:
            return 's';
        default:
            return '\0';
    }
}

bool MwstArtBuchbar(std::int32_t soll, std::int32_t haben, tU art, std::string_view text) {
    std::string meldung;
    const tU standard = StandardMwstArt(soll, haben, meldung, false);
    if (art == standard) return true;
    const bool sErlaubt = In(soll, Menge::ERLAUBTEMWSTKONTEN);
    const bool hErlaubt = In(haben, Menge::ERLAUBTEMWSTKONTEN);
    if (art != tU::Null) {
        const bool ausnahme = (In(soll, Menge::AUFWANDSKONTEN) && In(haben, Menge::IMMERUMLAUFKONTEN)) ||
                              (In(soll, Menge::IMMERUMLAUFKONTEN) && In(haben, Menge::ERTRAGSKONTEN));
        if (sErlaubt == hErlaubt && !ausnahme) return false;
        if (In(soll, Menge::UMSATZSTEUERKONTEN) || In(haben, Menge::UMSATZSTEUERKONTEN)) return false;
    }
    std::int32_t position = 0;
    return !((sErlaubt || hErlaubt) && In(sErlaubt ? soll : haben, Menge::RIGIDEMWSTKONTEN) &&
             !KorrekturbuchungErkennen(text, position));
}

bool KorrekturbuchungErkennen(std::string_view text, std::int32_t& position) {
    static const std::array<std::string, 13> woerter = {"Korr",
                                                        "korr",
                                                        std::string("Rückn"_cp),
                                                        std::string("rückn"_cp),
                                                        "Storn",
                                                        "storn",
                                                        "Berichti",
                                                        "berichti",
                                                        "Umbuch",
                                                        "umbuch",
                                                        "Aufl",
                                                        "Erstatt",
                                                        "erstatt"};
    bool gefunden = false;
    for (const std::string& wort : woerter) {
        const auto p = text.find(wort);
        if (p != std::string::npos) {
            gefunden = true;
            position = static_cast<std::int32_t>(p + 1);
        }
    }
    return gefunden;
}

namespace {

// Steps 1 and 2: the pair's ':', the last one that neither starts nor ends the line,
// with the short form ":4400" completed; npos when there is none. A completed short
// form depends on the chart's automatic counter account, not on the text alone.
std::size_t PaarDoppelpunktFinden(std::string& L, bool melden, bool& merkbar) {
    std::size_t c = std::string::npos;
    if (L.size() >= 3)
        if (const void* p = ::memrchr(L.data() + 1, ':', L.size() - 2))
            c = static_cast<std::size_t>(static_cast<const char*>(p) - L.data());
    if (c == std::string::npos) {
        if (melden)
            FehlerMelden(
                1,
                "X:X Buchungssatz nicht gefunden! X darf entweder ein Zeichen (Buchstabeoder Ziffer) oder "
                "eine Zahlenfolge von 2 bis 9 Ziffern sein!");
        return c;
    }
    if (L[c - 1] == ' ') {
        merkbar = false;
        std::size_t neu = c;
        if (GegenkontoEinsetzen(L, c, neu)) {
            c = neu;
        } else if (melden) {
            FehlerMelden(1,
                         std::string("Bei Bestandskonten muss immer der vollständige Soll:Haben Buchungssatz "
                                     "angegeben werden."_cp));
        }
    }
    return c;
}

// Where the parts of the pair at ':' `c` lie in the line: the pair from `Anfang`, the
// word right of it from `Wort` to `Wortende` (empty when the pair ends the line), and
// `Ende`, up to which the text decides the pair's outcome: the pair, the blanks after
// it and the letters, or the first character of an amount in their place.
struct tPaarstellen {
    std::size_t Anfang = 0;
    std::size_t Wort = 0;
    std::size_t Wortende = 0;
    std::size_t Ende = 0;
    // the word right of the pair may be VAT letters (an amount starts with a digit or '-')
    bool Buchstabenwort = false;
};

// Written into the caller's record, field by field: returned and copied, the record
// was read back in wider pieces than its fields had just been stored in, which the
// processor cannot serve from its stores, and the threads that read the journal back
// spent a third of their time waiting there.
void PaarstellenFinden(std::string_view L, std::size_t c, tPaarstellen& s) {
    const std::size_t blank = L.rfind(' ', c - 1);
    s.Anfang = blank == std::string_view::npos ? 0 : blank + 1;
    std::size_t p = c + 1;
    while (p < L.size() && L[p] != ' ') ++p;
    while (p < L.size() && L[p] == ' ') ++p;
    std::size_t e = p;
    s.Buchstabenwort = p < L.size() && L[p] != '-' && !IstZiffer(L[p]);
    if (s.Buchstabenwort)
        while (e < L.size() && L[e] != ' ') ++e;
    s.Wort = p;
    s.Wortende = e;
    s.Ende = s.Buchstabenwort ? e : std::min(p + 1, L.size());
}

bool NurMwstKennbuchstaben(std::string_view buchstaben) {
    bool gueltig = true;
    for (char b : buchstaben)
        if (!IstMwstKennbuchstabe(b)) gueltig = false;
    return gueltig;
}

// Step 3: the VAT letters after the pair.
void MwstKennbuchstabenLesen(const std::string& L, const tPaarstellen& stellen, bool melden, bool& merkbar) {
    auto& kp = Kontenpaar;
    kp.PaarKennbuchstaben.clear();
    if (!stellen.Buchstabenwort) return;
    const std::string_view buchstaben =
        std::string_view(L).substr(stellen.Wort, stellen.Wortende - stellen.Wort);
    if (NurMwstKennbuchstaben(buchstaben)) {
        kp.PaarKennbuchstaben = buchstaben;
    } else if (melden) {
        merkbar = false;
        FehlerMelden(1,
                     std::string("als Mwst-Kennbuchstaben rechts vom Buchungssatz sind nur folgende "
                                 "Buchstaben zulässig: bravsohn"_cp));
    }
}

// The account number at the start of `text`: 2 to 9 digits up to the first blank or
// ':'; empty when the text does not start so.
std::string_view Kontonummer(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && IstZiffer(text[n])) ++n;
    if (n < 2 || n > 9 || (n < text.size() && text[n] != ' ' && text[n] != ':')) return {};
    return text.substr(0, n);
}

// What one side of the pair names: an account number or an account letter.
struct tPaarseite {
    bool Gefunden = false;         // false: neither
    std::int32_t Konto = 0;        // 0 when the number or letter has no account
    std::string_view Mehrdeutig;   // a number that several accounts have (Konto 0)
};

tPaarseite PaarseiteAus(std::string_view nummer, bool buchstabe, char zeichen) {
    tPaarseite s;
    if (!nummer.empty()) {
        s.Gefunden = true;
        if (const tNummerneintrag* eintrag = Konten.Nummernindex.Finden(nummer)) {
            if (eintrag->Anzahl <= 1)
                s.Konto = eintrag->Letztes;
            else
                s.Mehrdeutig = nummer;
        }
    } else if (buchstabe) {
        s.Gefunden = true;
        s.Konto = Konten.Buchstabenkonto[static_cast<unsigned char>(zeichen)];
    }
    return s;
}

// Steps 4 and 5: the debit side ends at the ':' `c`, the credit side starts after it.
tPaarseite Sollseite(std::string_view L, std::size_t c, std::size_t anfang) {
    return PaarseiteAus(Kontonummer(L.substr(anfang, c - anfang + 1)),
                        c == anfang + 1 && IstKontobuchstabe(L[c - 1]), L[c - 1]);
}
tPaarseite Habenseite(std::string_view L, std::size_t c) {
    const bool buchstabe =
        c + 1 < L.size() && IstKontobuchstabe(L[c + 1]) && (c + 2 == L.size() || L[c + 2] == ' ');
    return PaarseiteAus(Kontonummer(L.substr(c + 1)), buchstabe, buchstabe ? L[c + 1] : '\0');
}

// The account of a side; a number that several accounts have is reported (by
// KontoNachNummer).
std::int32_t PaarseitenKonto(const tPaarseite& seite, bool& merkbar) {
    if (seite.Mehrdeutig.empty()) return seite.Konto;
    merkbar = false;
    return KontoNachNummer(seite.Mehrdeutig);
}

// Steps 4 to 6: both accounts of the pair.
void PaarkontenLesen(const std::string& L, std::size_t c, std::size_t anfang, bool nurKonten, bool& merkbar) {
    auto& kp = Kontenpaar;
    kp.Sollkonto = 0;
    kp.Habenkonto = 0;
    const tPaarseite soll = Sollseite(L, c, anfang);
    kp.Sollkonto = PaarseitenKonto(soll, merkbar);
    if (!soll.Gefunden && !nurKonten) {
        merkbar = false;
        FehlerMelden(1, "Soll-Kontoangabe nicht OK");
    }
    const tPaarseite haben = Habenseite(L, c);
    kp.Habenkonto = PaarseitenKonto(haben, merkbar);
    if (!haben.Gefunden && !nurKonten) {
        merkbar = false;
        FehlerMelden(1, "Haben-Kontoangabe nicht OK");
    }
}

// Steps 9 and 10: the pair's default VAT kind and the one its letters choose.
void MwstArtWaehlen(bool warnen) {
    auto& kp = Kontenpaar;
    std::string meldung;
    kp.StandardMwstArtDesPaares = StandardMwstArt(kp.Sollkonto, kp.Habenkonto, meldung, warnen);
    kp.GewaehlteMwstArt = kp.StandardMwstArtDesPaares;
    kp.KennbuchstabenAnzahl = 0;
    static constexpr std::pair<char, tU> wahl[] = {
        {'o', tU::Null}, {'h', tU::Halb}, {'s', tU::Sonderm}, {'v', tU::Voll}};
    for (const auto& [buchstabe, art] : wahl) {
        if (kp.PaarKennbuchstaben.find(buchstabe) != std::string::npos) {
            kp.GewaehlteMwstArt = art;
            ++kp.KennbuchstabenAnzahl;
        }
    }
}

// Steps 11 to 13: whether the chosen VAT kind fits the pair. A forced marker makes the
// outcome depend on the correction words of the whole line.
void MwstArtPruefen(const std::string& L, bool melden, bool warnen, bool& merkbar) {
    auto& kp = Kontenpaar;
    const std::int32_t s = kp.Sollkonto;
    const std::int32_t h = kp.Habenkonto;
    const bool mitBuchstaben = !kp.PaarKennbuchstaben.empty();
    const bool sErlaubt = In(s, Menge::ERLAUBTEMWSTKONTEN);
    const bool hErlaubt = In(h, Menge::ERLAUBTEMWSTKONTEN);
    const bool unbestimmt = sErlaubt == hErlaubt;

    // 11.
    bool hinweisGegeben = false;
    if (mitBuchstaben) {
        if (unbestimmt && kp.GewaehlteMwstArt != tU::Null && melden) {
            merkbar = false;
            FehlerMelden(
                2, std::string("Eine Mehrwertsteuerbehandlung ist nur möglich, wenn eines der zwei Konten im "
                               "Kontenplan mit (o) (h) (v) (s) markiert ist und das andere nicht."_cp));
            hinweisGegeben = true;
        }
    } else if (melden && Daten.MwstAltAlgoTest) {
        std::string andere;
        if (AndereMwstArt(s, h, andere, warnen) != kp.StandardMwstArtDesPaares) {
            merkbar = false;
            FehlerMelden(2,
                         "Achtung! Hier unterscheidet sich die absolute/relative Standard-Mwst-Behandlung!");
        }
    }

    // 12.
    if (mitBuchstaben && kp.GewaehlteMwstArt != tU::Null) {
        const char gewaehlt = MwstKennbuchstabe(kp.GewaehlteMwstArt);
        const bool ausnahme = (In(s, Menge::AUFWANDSKONTEN) && In(h, Menge::IMMERUMLAUFKONTEN)) ||
                              (In(s, Menge::IMMERUMLAUFKONTEN) && In(h, Menge::ERTRAGSKONTEN));
        if (unbestimmt && !ausnahme) {
            if (melden && !hinweisGegeben) {
                merkbar = false;
                FehlerMelden(2, std::string("Es ist nicht eindeutig, auf welches Konto sich das \"") +
                                    gewaehlt + "\" bezieht! Es wird gar keine Ust/Vst herausgezogen.");
            }
            kp.GewaehlteMwstArt = tU::Null;
        }
        if (In(s, Menge::UMSATZSTEUERKONTEN) || In(h, Menge::UMSATZSTEUERKONTEN)) {
            if (melden) {
                merkbar = false;
                FehlerMelden(1, std::string("Fehler: Automatisches Herausziehen von Mwst. mit \"") +
                                    gewaehlt + "\" bei einer direkten Buchung auf ein Umsatzsteuerkonto");
            }
            kp.GewaehlteMwstArt = tU::Null;
        }
    }

    // 13. A forced marker (v!) allows no other VAT unless the booking corrects one.
    if (mitBuchstaben && kp.GewaehlteMwstArt != kp.StandardMwstArtDesPaares && (sErlaubt || hErlaubt)) {
        const std::int32_t konto = sErlaubt ? s : h;
        std::int32_t position = 0;
        if (In(konto, Menge::RIGIDEMWSTKONTEN)) merkbar = false;
        if (In(konto, Menge::RIGIDEMWSTKONTEN) && !KorrekturbuchungErkennen(L, position))
            FehlerMelden(1,
                         "Da das Konto " + KontoKurzzeichen(konto) + " mit (" +
                             MwstKennbuchstabe(kp.StandardMwstArtDesPaares) +
                             "!) (Ausrufezeichen) markiert wurde, darf hier keine abweichende Mwst angegeben "
                             "werden.");
    }
}

// ---------------------------------------------------------------- remembered pairs

// The outcome of a pair's text that gave no message. Its accounts, letters and VAT
// kinds follow from that text, the chart and the VAT settings alone, and those stay as
// they are while a remembering reader lives.
struct tGemerktesPaar {
    static constexpr std::size_t Hoechstlaenge = 32;
    std::array<char, Hoechstlaenge> Text{};  // from the pair's start to tPaarstellen::Ende, zero-filled
    std::uint8_t Laenge = 0;                 // 0: the slot is free
    std::uint8_t Doppelpunkt = 0;            // the pair's ':' within Text
    std::uint8_t Buchstaben = 0;             // the VAT letters within Text
    std::uint8_t BuchstabenLaenge = 0;
    // counts up with each use, down with each other pair that wants the slot: a pair
    // of many lines keeps its slot against the pairs of single lines
    std::uint8_t Vorrang = 0;
    bool MitMwst = false;        // the VAT kinds were determined (not only the accounts)
    bool MitMeldungen = false;   // read with messages on, and none came
    tU StandardMwstArt = tU::Null;
    tU GewaehlteMwstArt = tU::Null;
    std::uint8_t KennbuchstabenAnzahl = 0;
    std::int32_t Sollkonto = 0;
    std::int32_t Habenkonto = 0;
};

struct tPaargedaechtnis {
    int Leser = 0;  // remembering readers alive
    // 4096 slots of 64 bytes (a quarter of a megabyte), one per hash: enough for the pairs of a firm's year,
    // small beside its bookings
    static constexpr std::size_t Plaetze = 4096;
    std::vector<tGemerktesPaar> Tabelle;
};

tPaargedaechtnis Paargedaechtnis;

// The text of a pair, zero-filled to its full width, and its slot.
struct tPaarschluessel {
    std::array<char, tGemerktesPaar::Hoechstlaenge> Text{};
    std::size_t Laenge = 0;
    std::size_t Doppelpunkt = 0;
    std::size_t Platz = 0;
};

// The eight bytes of a pair's key text `text` from `i` on, zero beyond its end, put
// together from the line itself.
std::uint64_t PaartextWort(std::string_view text, std::size_t i) {
    return i < text.size() ? TextwortLesen(text.substr(i)) : 0;
}

// A key text set from the line, a word at a time.
void PaartextSetzen(std::array<char, tGemerktesPaar::Hoechstlaenge>& ziel, std::string_view text) {
    for (std::size_t i = 0; i < ziel.size(); i += 8) {
        const std::uint64_t w = PaartextWort(text, i);
        std::memcpy(ziel.data() + i, &w, sizeof w);
    }
}

// The key's text is set and hashed a word at a time, each word put together from the
// line and stored whole, and compared the same way (PaartexteGleich); a slot of the
// threads' memory takes it from the line too: copied in and read back in words, or
// copied and compared as a block, it was read in other pieces than it had just been
// stored in, which the processor cannot serve from its stores; that wait was most of
// the time of working a pair out.
bool SchluesselBilden(std::string_view L, std::size_t c, const tPaarstellen& stellen, tPaarschluessel& k) {
    k.Laenge = stellen.Ende - stellen.Anfang;
    k.Doppelpunkt = c - stellen.Anfang;
    if (k.Laenge == 0 || k.Laenge > k.Text.size()) return false;
    const std::string_view text = L.substr(stellen.Anfang, k.Laenge);
    std::uint64_t h = k.Laenge;
    for (std::size_t i = 0; i < k.Text.size(); i += 8) {
        const std::uint64_t w = PaartextWort(text, i);
        std::memcpy(k.Text.data() + i, &w, sizeof w);
        h = (h ^ w) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
    }
    k.Platz = static_cast<std::size_t>(h % tPaargedaechtnis::Plaetze);
    return true;
}

// Whether the key texts are equal, read a word at a time as they were stored.
bool PaartexteGleich(const std::array<char, tGemerktesPaar::Hoechstlaenge>& a,
                     const std::array<char, tGemerktesPaar::Hoechstlaenge>& b) {
    for (std::size_t i = 0; i < a.size(); i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, sizeof x);
        std::memcpy(&y, b.data() + i, sizeof y);
        if (x != y) return false;
    }
    return true;
}

bool Gleich(const tGemerktesPaar& g, const tPaarschluessel& k) {
    return g.Laenge == k.Laenge && g.Doppelpunkt == k.Doppelpunkt && PaartexteGleich(g.Text, k.Text);
}

const tGemerktesPaar* PaarFinden(const tPaarschluessel& k, bool melden, bool nurKonten) {
    auto& tabelle = Paargedaechtnis.Tabelle;
    if (tabelle.empty()) return nullptr;
    tGemerktesPaar& g = tabelle[k.Platz];
    if (!Gleich(g, k)) return nullptr;
    // a pair read without messages may draw one when they are on; one read for its
    // accounts alone has no VAT kinds
    if ((melden && !g.MitMeldungen) || (!nurKonten && !g.MitMwst)) return nullptr;
    if (g.Vorrang < 255) ++g.Vorrang;
    return &g;
}

void PaarMerken(const tPaarschluessel& k, const tPaarstellen& stellen, bool melden, bool nurKonten) {
    auto& tabelle = Paargedaechtnis.Tabelle;
    if (tabelle.empty()) tabelle.resize(tPaargedaechtnis::Plaetze);
    tGemerktesPaar& g = tabelle[k.Platz];
    if (g.Laenge != 0 && g.Vorrang > 0 && !Gleich(g, k)) {
        --g.Vorrang;
        return;
    }
    const auto& kp = Kontenpaar;
    g.Text = k.Text;
    g.Laenge = static_cast<std::uint8_t>(k.Laenge);
    g.Doppelpunkt = static_cast<std::uint8_t>(k.Doppelpunkt);
    g.Buchstaben = static_cast<std::uint8_t>(stellen.Wort - stellen.Anfang);
    g.BuchstabenLaenge = static_cast<std::uint8_t>(kp.PaarKennbuchstaben.size());
    g.Vorrang = 1;
    g.MitMwst = !nurKonten;
    g.MitMeldungen = melden;
    g.StandardMwstArt = kp.StandardMwstArtDesPaares;
    g.GewaehlteMwstArt = kp.GewaehlteMwstArt;
    g.KennbuchstabenAnzahl = kp.KennbuchstabenAnzahl;
    g.Sollkonto = kp.Sollkonto;
    g.Habenkonto = kp.Habenkonto;
}

void GemerktesPaarUebernehmen(const tGemerktesPaar& g, bool nurKonten) {
    auto& kp = Kontenpaar;
    kp.Sollkonto = g.Sollkonto;
    kp.Habenkonto = g.Habenkonto;
    kp.PaarKennbuchstaben.assign(g.Text.data() + g.Buchstaben, g.BuchstabenLaenge);
    if (nurKonten) return;
    kp.StandardMwstArtDesPaares = g.StandardMwstArt;
    kp.GewaehlteMwstArt = g.GewaehlteMwstArt;
    kp.KennbuchstabenAnzahl = g.KennbuchstabenAnzahl;
}

}  // namespace

tKontenpaarGedaechtnis::tKontenpaarGedaechtnis() {
    ++Paargedaechtnis.Leser;
}

tKontenpaarGedaechtnis::~tKontenpaarGedaechtnis() {
    if (--Paargedaechtnis.Leser == 0) std::vector<tGemerktesPaar>().swap(Paargedaechtnis.Tabelle);
}

namespace {

// KontenpaarVorlesen from step 3 on, for the pair at ':' `c` whose parts lie at `stellen`.
bool PaarVorlesen(const tPaarsicht& sicht, std::string_view L, std::size_t c, const tPaarstellen& stellen,
                  tVorgelesenesPaar& p) {
    const tKontentabellen& plan = sicht.Plan;
    const tDaten& regel = sicht.Einstellungen;
    // 3.
    std::string_view buchstaben;
    if (stellen.Buchstabenwort) {
        buchstaben = L.substr(stellen.Wort, stellen.Wortende - stellen.Wort);
        for (char b : buchstaben)
            if (!IstMwstKennbuchstabe(b)) return false;
    }
    p.BuchstabenAnfang = static_cast<std::uint8_t>(stellen.Wort);
    p.BuchstabenLaenge = static_cast<std::uint8_t>(buchstaben.size());
    if (p.BuchstabenAnfang != stellen.Wort || p.BuchstabenLaenge != buchstaben.size()) return false;
    // 4. to 6.: an account named by a number that several accounts have is reported
    const auto konto = [&plan](std::string_view nummer, std::int32_t& k) {
        const tNummerneintrag* eintrag = plan.Nummernindex.Finden(nummer);
        if (!eintrag || eintrag->Anzahl > 1) return false;
        k = eintrag->Letztes;
        return true;
    };
    const std::size_t anfang = stellen.Anfang;
    p.Sollkonto = 0;
    p.Habenkonto = 0;
    if (const std::string_view nummer = Kontonummer(L.substr(anfang, c - anfang + 1)); !nummer.empty()) {
        if (!konto(nummer, p.Sollkonto)) return false;
    } else if (c == anfang + 1 && IstKontobuchstabe(L[c - 1])) {
        p.Sollkonto = plan.Buchstabenkonto[static_cast<unsigned char>(L[c - 1])];
    } else {
        return false;
    }
    if (const std::string_view nummer = Kontonummer(L.substr(c + 1)); !nummer.empty()) {
        if (!konto(nummer, p.Habenkonto)) return false;
    } else if (c + 1 < L.size() && IstKontobuchstabe(L[c + 1]) && (c + 2 == L.size() || L[c + 2] == ' ')) {
        p.Habenkonto = plan.Buchstabenkonto[static_cast<unsigned char>(L[c + 1])];
    } else {
        return false;
    }
    // 8.
    const std::int32_t s = p.Sollkonto;
    const std::int32_t h = p.Habenkonto;
    if (s == 0 || h == 0) return false;
    // 9. and 10.
    p.StandardMwstArt = regel.MwstAbsolut ? AbsoluteRegel(plan, s, h) : RelativeRegel(plan, s, h);
    p.GewaehlteMwstArt = p.StandardMwstArt;
    p.KennbuchstabenAnzahl = 0;
    static constexpr std::pair<char, tU> wahl[] = {
        {'o', tU::Null}, {'h', tU::Halb}, {'s', tU::Sonderm}, {'v', tU::Voll}};
    for (const auto& [buchstabe, art] : wahl) {
        if (buchstaben.find(buchstabe) != std::string_view::npos) {
            p.GewaehlteMwstArt = art;
            ++p.KennbuchstabenAnzahl;
        }
    }
    // 11. to 13.: every case that draws a message, or depends on the correction words
    const bool mitBuchstaben = !buchstaben.empty();
    const bool sErlaubt = In(plan, s, Menge::ERLAUBTEMWSTKONTEN);
    const bool hErlaubt = In(plan, h, Menge::ERLAUBTEMWSTKONTEN);
    const bool unbestimmt = sErlaubt == hErlaubt;
    if (mitBuchstaben) {
        if (p.GewaehlteMwstArt != tU::Null) {
            if (unbestimmt) return false;
            if (In(plan, s, Menge::UMSATZSTEUERKONTEN) || In(plan, h, Menge::UMSATZSTEUERKONTEN))
                return false;
        }
        if (p.GewaehlteMwstArt != p.StandardMwstArt && (sErlaubt || hErlaubt) &&
            In(plan, sErlaubt ? s : h, Menge::RIGIDEMWSTKONTEN))
            return false;
    } else if (regel.MwstAltAlgoTest &&
               (regel.MwstAbsolut ? RelativeRegel(plan, s, h) : AbsoluteRegel(plan, s, h)) !=
                   p.StandardMwstArt) {
        return false;
    }
    return true;
}

// For a reader ahead of the processing thread: the pair's ':' in `L` and the places of
// the pair around it; false for a line without pair and for the short form, which is
// completed from the chart's automatic counter account, so depends on more than the line.
bool PaarstellenVoraus(std::string_view L, std::size_t& c, tPaarstellen& stellen) {
    if (L.size() < 3) return false;
    const void* doppel = ::memrchr(L.data() + 1, ':', L.size() - 2);
    if (!doppel) return false;
    c = static_cast<std::size_t>(static_cast<const char*>(doppel) - L.data());
    if (L[c - 1] == ' ') return false;
    PaarstellenFinden(L, c, stellen);
    return true;
}

}  // namespace

tPaarsicht PaarsichtBilden() {
    return {Konten, Daten};
}

bool KontenpaarVorlesen(const tPaarsicht& sicht, std::string_view L, tVorgelesenesPaar& p,
                        tPaarvorrat* vorrat) {
    std::size_t c = 0;
    tPaarstellen stellen;
    if (!PaarstellenVoraus(L, c, stellen)) return false;
    p.Paarposition = static_cast<std::uint8_t>(std::min<std::size_t>(stellen.Anfang + 1, 255));
    tPaarschluessel k;
    if (!vorrat || !SchluesselBilden(L, c, stellen, k)) return PaarVorlesen(sicht, L, c, stellen, p);
    // the outcome follows from the pair's text as the memory of KontenpaarLesen keys it;
    // where the pair stands in the line is the line's own
    if (vorrat->Plaetze.empty()) vorrat->Plaetze.resize(tPaarvorrat::Anzahl);
    tPaarvorrat::tPlatz& platz = vorrat->Plaetze[k.Platz % tPaarvorrat::Anzahl];
    if (platz.Laenge != k.Laenge || platz.Doppelpunkt != k.Doppelpunkt || !PaartexteGleich(platz.Text, k.Text)) {
        PaartextSetzen(platz.Text, L.substr(stellen.Anfang, k.Laenge));
        platz.Laenge = static_cast<std::uint8_t>(k.Laenge);
        platz.Doppelpunkt = static_cast<std::uint8_t>(k.Doppelpunkt);
        platz.Vorgelesen = PaarVorlesen(sicht, L, c, stellen, platz.Paar);
        if (!platz.Vorgelesen) return false;
    }
    if (!platz.Vorgelesen) return false;
    const std::uint8_t position = p.Paarposition;
    p = platz.Paar;
    p.Paarposition = position;
    p.BuchstabenAnfang = static_cast<std::uint8_t>(stellen.Wort);
    return p.BuchstabenAnfang == stellen.Wort;
}

void VorgelesenesPaarUebernehmen(std::string_view L, const tVorgelesenesPaar& p, std::uint8_t& paarposition) {
    auto& kp = Kontenpaar;
    kp.Sollkonto = p.Sollkonto;
    kp.Habenkonto = p.Habenkonto;
    kp.PaarKennbuchstaben.assign(L.substr(p.BuchstabenAnfang, p.BuchstabenLaenge));
    kp.StandardMwstArtDesPaares = p.StandardMwstArt;
    kp.GewaehlteMwstArt = p.GewaehlteMwstArt;
    kp.KennbuchstabenAnzahl = p.KennbuchstabenAnzahl;
    paarposition = p.Paarposition;
}

void KontenpaarLesen(bool melden, bool nurKonten, std::uint8_t& paarposition, bool warnen) {
    std::string& L = Eingabe.Zeile;
    bool merkbar = Paargedaechtnis.Leser > 0;
    const std::size_t c = PaarDoppelpunktFinden(L, melden, merkbar);
    if (c == std::string::npos) return;
    tPaarstellen stellen;
    PaarstellenFinden(L, c, stellen);
    paarposition = static_cast<std::uint8_t>(std::min<std::size_t>(stellen.Anfang + 1, 255));
    tPaarschluessel schluessel;
    if (merkbar && SchluesselBilden(L, c, stellen, schluessel)) {
        if (const tGemerktesPaar* g = PaarFinden(schluessel, melden, nurKonten)) {
            GemerktesPaarUebernehmen(*g, nurKonten);
            return;
        }
    } else {
        merkbar = false;
    }
    MwstKennbuchstabenLesen(L, stellen, melden, merkbar);
    PaarkontenLesen(L, c, stellen.Anfang, nurKonten, merkbar);
    if (!nurKonten) {
        // 8.
        if (Kontenpaar.Sollkonto == 0 || Kontenpaar.Habenkonto == 0) {
            merkbar = false;
            FehlerMelden(1, Kontenpaar.Habenkonto != 0 ? "Soll-Bezeichnung gibt es nicht"
                                                       : "Haben-Bezeichnung gibt es nicht");
        }
        MwstArtWaehlen(warnen);
        MwstArtPruefen(L, melden, warnen, merkbar);
    }
    if (merkbar) PaarMerken(schluessel, stellen, melden, nurKonten);
}

bool PaarkontenVorauslesen(std::string_view L, tVorausgeleseneKonten& paar) {
    std::size_t c = 0;
    tPaarstellen stellen;
    if (!PaarstellenVoraus(L, c, stellen)) return false;
    paar.Position = static_cast<std::uint8_t>(std::min<std::size_t>(stellen.Anfang + 1, 255));
    paar.Buchstabenanfang = 0;
    paar.Buchstabenlaenge = 0;
    if (stellen.Buchstabenwort) {
        const std::string_view buchstaben = L.substr(stellen.Wort, stellen.Wortende - stellen.Wort);
        if (NurMwstKennbuchstaben(buchstaben)) {
            paar.Buchstabenanfang = static_cast<std::uint8_t>(stellen.Wort);
            paar.Buchstabenlaenge = static_cast<std::uint8_t>(buchstaben.size());
        }
    }
    const tPaarseite soll = Sollseite(L, c, stellen.Anfang);
    const tPaarseite haben = Habenseite(L, c);
    if (!soll.Mehrdeutig.empty() || !haben.Mehrdeutig.empty()) return false;
    paar.Soll = soll.Konto;
    paar.Haben = haben.Konto;
    return true;
}

}  // namespace km
