#include "accounts/bookings/account_pairs.h"

#include <array>
#include <string_view>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "base/text/cp1252_literal.h"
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

tU RelativeMwstRegel(std::int32_t a, std::int32_t b) {
    if (In(a, Menge::UMSATZSTEUERKONTEN) || In(b, Menge::UMSATZSTEUERKONTEN)) return tU::Null;
    if (In(a, Menge::MWSTKONTEN) == In(b, Menge::MWSTKONTEN)) return tU::Null;
    if ((In(a, Menge::ERFOLGSKONTEN) && In(b, Menge::MWSTKONTEN)) ||
        (In(b, Menge::ERFOLGSKONTEN) && In(a, Menge::MWSTKONTEN) &&
         !(In(a, Menge::ERFOLGSKONTEN) && In(b, Menge::ERFOLGSKONTEN))))
        return tU::Null;
    if (In(a, Menge::HALBEMWSTKONTEN) || In(b, Menge::HALBEMWSTKONTEN)) return tU::Halb;
    if (In(a, Menge::VOLLEMWSTKONTEN) || In(b, Menge::VOLLEMWSTKONTEN)) return tU::Voll;
    if (In(a, Menge::SONDERMWSTKONTEN) || In(b, Menge::SONDERMWSTKONTEN)) return tU::Sonderm;
    return tU::Null;
}

tU AbsoluteMwstRegel(std::int32_t a, std::int32_t b) {
    if (In(a, Menge::UMSATZSTEUERKONTEN) || In(b, Menge::UMSATZSTEUERKONTEN)) return tU::Null;
    if (In(a, Menge::BESTANDSKONTEN) && In(b, Menge::BESTANDSKONTEN)) {
        if (In(a, Menge::MWSTKONTEN) != In(b, Menge::MWSTKONTEN)) {
            if (In(a, Menge::HALBEMWSTKONTEN) || In(b, Menge::HALBEMWSTKONTEN)) return tU::Halb;
            if (In(a, Menge::VOLLEMWSTKONTEN) || In(b, Menge::VOLLEMWSTKONTEN)) return tU::Voll;
            if (In(a, Menge::SONDERMWSTKONTEN) || In(b, Menge::SONDERMWSTKONTEN)) return tU::Sonderm;
        }
        return tU::Null;
    }
    const std::int32_t x = In(a, Menge::ERFOLGSKONTEN) ? a : b;
    if (In(x, Menge::HALBEMWSTKONTEN)) return tU::Halb;
    if (In(x, Menge::SONDERMWSTKONTEN)) return tU::Sonderm;
    if (In(x, Menge::VOLLEMWSTKONTEN)) return tU::Voll;
    return tU::Null;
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
// with the short form ":4400" completed; npos when there is none.
std::size_t PaarDoppelpunktFinden(std::string& L, bool melden) {
    std::size_t c = std::string::npos;
    for (std::size_t i = L.size() >= 2 ? L.size() - 2 : 0; i >= 1 && i < L.size(); --i) {
        if (L[i] == ':') {
            c = i;
            break;
        }
    }
    if (c == std::string::npos) {
        if (melden)
            FehlerMelden(
                1,
                "X:X Buchungssatz nicht gefunden! X darf entweder ein Zeichen (Buchstabeoder Ziffer) oder "
                "eine Zahlenfolge von 2 bis 9 Ziffern sein!");
        return c;
    }
    if (L[c - 1] == ' ') {
        std::size_t neu = c;
        if (GegenkontoEinsetzen(L, c, neu)) {
            c = neu;
        } else if (melden) {
            FehlerMelden(1,
                         std::string("Bei Bestandskonten muß immer der vollständige Soll:Haben Buchungssatz "
                                     "angegeben werden."_cp));
        }
    }
    return c;
}

// Step 3: the VAT letters after the pair.
void MwstKennbuchstabenLesen(const std::string& L, std::size_t c, bool melden) {
    auto& kp = Kontenpaar;
    kp.PaarKennbuchstaben.clear();
    std::size_t p = c + 1;
    while (p < L.size() && L[p] != ' ') ++p;
    while (p < L.size() && L[p] == ' ') ++p;
    if (p >= L.size() || L[p] == '-' || IstZiffer(L[p])) return;
    std::size_t e = p;
    while (e < L.size() && L[e] != ' ') ++e;
    const std::string buchstaben = L.substr(p, e - p);
    bool gueltig = true;
    for (char b : buchstaben)
        if (!IstMwstKennbuchstabe(b)) gueltig = false;
    if (gueltig) {
        kp.PaarKennbuchstaben = buchstaben;
    } else if (melden) {
        FehlerMelden(1,
                     std::string("als Mwst-Kennbuchstaben rechts vom Buchungssatz sind nur folgende "
                                 "Buchstaben zulässig: bravsohn"_cp));
    }
}

// Steps 4 to 6: where the pair starts, and both accounts.
void PaarkontenLesen(const std::string& L, std::size_t c, bool nurKonten, std::uint8_t& paarposition) {
    auto& kp = Kontenpaar;
    std::size_t anfang = L.rfind(' ', c - 1);
    anfang = anfang == std::string::npos ? 0 : anfang + 1;
    paarposition = static_cast<std::uint8_t>(std::min<std::size_t>(anfang + 1, 255));
    kp.Sollkonto = 0;
    kp.Habenkonto = 0;
    // views, not copies: this runs for every booking line read
    const std::string_view vorn = std::string_view(L).substr(anfang, c - anfang + 1);
    if (KontonummerLesen(vorn)) {
        kp.Sollkonto = KontoNachNummer(Kontenmengenauswertung.GeleseneKontonummer);
    } else if (c == anfang + 1 && IstKontobuchstabe(L[c - 1])) {
        kp.Sollkonto = Konten.Buchstabenkonto[static_cast<unsigned char>(L[c - 1])];
    } else if (!nurKonten) {
        FehlerMelden(1, "Soll-Kontoangabe nicht OK");
    }
    const std::string_view hinten = std::string_view(L).substr(c + 1);
    if (KontonummerLesen(hinten)) {
        kp.Habenkonto = KontoNachNummer(Kontenmengenauswertung.GeleseneKontonummer);
    } else if (c + 1 < L.size() && IstKontobuchstabe(L[c + 1]) && (c + 2 == L.size() || L[c + 2] == ' ')) {
        kp.Habenkonto = Konten.Buchstabenkonto[static_cast<unsigned char>(L[c + 1])];
    } else if (!nurKonten) {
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

// Steps 11 to 13: whether the chosen VAT kind fits the pair.
void MwstArtPruefen(const std::string& L, bool melden, bool warnen) {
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
            FehlerMelden(
                2, std::string("Eine Mehrwertsteuerbehandlung ist nur möglich, wenn eines der zwei Konten im "
                               "Kontenplan mit (o) (h) (v) (s) markiert ist und das andere nicht."_cp));
            hinweisGegeben = true;
        }
    } else if (melden && Daten.MwstAltAlgoTest) {
        std::string andere;
        if (AndereMwstArt(s, h, andere, warnen) != kp.StandardMwstArtDesPaares)
            FehlerMelden(2,
                         "Achtung! Hier unterscheidet sich die absolute/relative Standard-Mwst-Behandlung!");
    }

    // 12.
    if (mitBuchstaben && kp.GewaehlteMwstArt != tU::Null) {
        const char gewaehlt = MwstKennbuchstabe(kp.GewaehlteMwstArt);
        const bool ausnahme = (In(s, Menge::AUFWANDSKONTEN) && In(h, Menge::IMMERUMLAUFKONTEN)) ||
                              (In(s, Menge::IMMERUMLAUFKONTEN) && In(h, Menge::ERTRAGSKONTEN));
        if (unbestimmt && !ausnahme) {
            if (melden && !hinweisGegeben)
                FehlerMelden(2, std::string("Es ist nicht eindeutig, auf welches Konto sich das \"") +
                                    gewaehlt + "\" bezieht! Es wird gar keine Ust/Vst herausgezogen.");
            kp.GewaehlteMwstArt = tU::Null;
        }
        if (In(s, Menge::UMSATZSTEUERKONTEN) || In(h, Menge::UMSATZSTEUERKONTEN)) {
            if (melden)
                FehlerMelden(1, std::string("Fehler: Automatisches Herausziehen von Mwst. mit \"") +
                                    gewaehlt + "\" bei einer direkten Buchung auf ein Umsatzsteuerkonto");
            kp.GewaehlteMwstArt = tU::Null;
        }
    }

    // 13. A forced marker (v!) allows no other VAT unless the booking corrects one.
    if (mitBuchstaben && kp.GewaehlteMwstArt != kp.StandardMwstArtDesPaares && (sErlaubt || hErlaubt)) {
        const std::int32_t konto = sErlaubt ? s : h;
        std::int32_t position = 0;
        if (In(konto, Menge::RIGIDEMWSTKONTEN) && !KorrekturbuchungErkennen(L, position))
            FehlerMelden(1,
                         "Da das Konto " + KontoKurzzeichen(konto) + " mit (" +
                             MwstKennbuchstabe(kp.StandardMwstArtDesPaares) +
                             "!) (Ausrufezeichen) markiert wurde, darf hier keine abweichende Mwst angegeben "
                             "werden.");
    }
}

}  // namespace

void KontenpaarLesen(bool melden, bool nurKonten, std::uint8_t& paarposition, bool warnen) {
    std::string& L = Eingabe.Zeile;
    const std::size_t c = PaarDoppelpunktFinden(L, melden);
    if (c == std::string::npos) return;
    MwstKennbuchstabenLesen(L, c, melden);
    PaarkontenLesen(L, c, nurKonten, paarposition);
    if (nurKonten) return;
    // 8.
    if (Kontenpaar.Sollkonto == 0 || Kontenpaar.Habenkonto == 0)
        FehlerMelden(1, Kontenpaar.Habenkonto != 0 ? "Soll-Bezeichnung gibt es nicht"
                                                   : "Haben-Bezeichnung gibt es nicht");
    MwstArtWaehlen(warnen);
    MwstArtPruefen(L, melden, warnen);
}

}  // namespace km
