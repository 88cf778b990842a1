/*
 * Fills a table of account values for a two-digit year from a text file and answers lookups in it.
 * JahreszahlenLaden reads the file through the shared input stack, drops comments, conditional
 * commands and lines of inactive blocks, and hands what is left to JahreszeileLesen, which stores
 * amounts by way of Setzen. The finished table moves into its slot in Konten.Jahreszahlentabelle.
 * The lookups never load anything themselves, so a load has to come before them.
 */
#include "processing/sheets/prior_year.h"

#include <memory>
#include <string>
#include <string_view>

#include "accounts/chart/account_sets.h"
#include "base/files/input_files.h"
#include "base/logic/conditions.h"
#include "base/logic/longset.h"
#include "base/text/text_basics.h"

namespace km {

namespace {

constexpr tEditortyp JahreszArt = 11;

// ASCII letters only: a line that begins with an umlaut does not count as text and goes on to the
// account lookup.
bool IstBuchstabe(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Text lines are told by their first character that is not a blank: "  Summe 5" is skipped, "
// 1200 5" is kept. The dot counts only in the first column and with something after it.
bool ZeileUeberspringen(const std::string& zeile) {
    if (zeile.empty()) return true;
    if (zeile.size() >= 2 && zeile[0] == '.') return true;
    const auto erstes = zeile.find_first_not_of(' ');
    return erstes == std::string::npos || IstBuchstabe(zeile[erstes]);
}

// Accounts outside the column are dropped silently. The column number itself is not checked, so
// callers pass the Jahresspalte constants.
void Setzen(tJahreszahlen& t, std::size_t spalte, std::int32_t konto, double x) {
    auto& s = t.Spalten[spalte];
    if (konto > 0 && static_cast<std::size_t>(konto) < s.size()) s[static_cast<std::size_t>(konto)] = x;
}

// One account line: words at runs of blanks, every word counted, the last one too.
void JahreszeileLesen(tJahreszahlen& t, std::string_view zeile) {
    std::int32_t konto = 0;
    std::size_t nummer = 0;
    std::size_t p = 0;
    while (p < zeile.size()) {
        while (p < zeile.size() && zeile[p] == ' ') ++p;
        if (p >= zeile.size()) break;
        std::size_t ende = zeile.find(' ', p);
        if (ende == std::string_view::npos) ende = zeile.size();
        const std::string wort(zeile.substr(p, ende - p));
        p = ende;
        ++nummer;
        if (nummer == 1) {
            konto = KontoNachNummer(wort);
            // Without an account the rest of the line has nowhere to go; nothing has been stored
            // yet.
            if (konto <= 0) return;
            continue;
        }
        // Words 2, 5 and from 10 on hold nothing the table keeps; a script may fill them
        // with anything (often a bare 0), which must not count as an error of the year.
        if (nummer == 2 || nummer == 5 || nummer > 9) continue;
        BetragUebernehmen(wort);
        // The amount comes back in a shared field, so it is copied before the next word is
        // converted.
        const double x = Konten.Betragsvorrat;
        const bool umlaufverbind = KontoInMenge(konto, Menge::UMLAUFVERBINDKONTEN);
        switch (nummer) {
            case 3:
                Setzen(t, Jahresspalte::SOLLAB, konto, x);
                // AB comes from the side that is not zero, with its sign, and is no difference of
                // the two. Words 3 and 4 as 500 and 0 give SOLLAB 500, HABENAB 0 and AB 500; as 0
                // and 500 they give AB -500. Without the test the zero of word 4 would wipe the
                // debit balance.
                if (x != 0.0) Setzen(t, Jahresspalte::AB, konto, x);
                break;
            case 4:
                Setzen(t, Jahresspalte::HABENAB, konto, x);
                if (x != 0.0) Setzen(t, Jahresspalte::AB, konto, -x);
                break;
            case 6:
                Setzen(t, Jahresspalte::SOLLSAL, konto, x);
                if (x != 0.0) {
                    Setzen(t, Jahresspalte::SALDO, konto, x);
                    // Set 0 collects the accounts of UMLAUFVERBINDKONTEN with a debit closing
                    // balance, set 1 those with a credit one.
                    if (umlaufverbind) LongsetEinfuegen(t.Mengen[0], konto);
                }
                break;
            case 7:
                Setzen(t, Jahresspalte::HABENSAL, konto, x);
                if (x != 0.0) {
                    Setzen(t, Jahresspalte::SALDO, konto, -x);
                    if (umlaufverbind) LongsetEinfuegen(t.Mengen[1], konto);
                }
                break;
            case 8:
                Setzen(t, Jahresspalte::SOLLZUG, konto, x);
                break;
            case 9:
                Setzen(t, Jahresspalte::HABENZUG, konto, x);
                break;
            default:
                break;
        }
    }
}

}  // namespace

bool JahreszahlenLaden(std::int32_t jahr, std::uint8_t jahreZurueck, bool laden) {
    if (jahr < 0 || jahr > 99) return false;
    auto& platz = Konten.Jahreszahlentabelle[static_cast<std::size_t>(jahr)];
    // With `laden` false this is true even for an empty slot, so true alone does not promise a
    // table; Jahreszahlentabelle may still give nullptr.
    if (platz || !laden) return true;

    const std::string zeilenvorrat = Eingabe.Zeile;
    // Whatever lies above this depth later belongs to the file opened here; the loops below stop
    // at it and leave the caller's own input open.
    const std::int32_t tiefe = Eingabe.Eingabetiefe;
    const bool optionalVorher = Eingabe.OptionaleDateienErlaubt;
    Eingabe.OptionaleDateienErlaubt = true;
    tkml* datei = tkml::resetdat(JahreszArt, "JAHRESZ",
                                 {.MitAusgabepfad = true,
                                  .OptionalBeiSchalter = true,
                                  .Jahr = static_cast<std::uint8_t>(jahr)});
    // Put back right after the opening, so that files opened later are not treated as optional
    // too.
    Eingabe.OptionaleDateienErlaubt = optionalVorher;
    if (EingabeAbbruchPruefen()) {
        Eingabe.Zeile = zeilenvorrat;
        return false;
    }
    if (datei->NichtGefunden) {
        datei->Schliessen(true);
        Eingabe.Zeile = zeilenvorrat;
        return false;
    }

    tIfRec ifZustand{};
    IfStatusZuruecksetzen(ifZustand);
    // Built apart from the slot: a return on the way drops it, and the slot stays empty.
    auto tabelle = std::make_unique<tJahreszahlen>();
    JahreszahlenAnlegen(*tabelle);
    tabelle->Merker = jahreZurueck;
    while (Eingabe.Eingabetiefe > tiefe && Eingabe.Eingabestapel && !Eingabe.Eingabestapel->Dateiende) {
        ZeileLesen(Eingabe.Eingabestapel);
        // A table read only in part would pass for the year's figures; it is not kept.
        if (EingabeAbbruchPruefen()) {
            Eingabe.Zeile = zeilenvorrat;
            return false;
        }
        std::string zeile = Eingabe.Zeile;
        KommentarAbschneiden(zeile);
        if (zeile.empty()) continue;
        // Evaluated before the test for active text, since the commands inside an inactive block
        // must still be followed for its end to be found.
        if (IfBefehlAuswerten(zeile, ifZustand)) {
            if (Bedingungen.IfFehler) FehlerMelden(1, Bedingungen.IfFehlertextDeutsch);
            continue;
        }
        if (!IfTextAktiv(ifZustand) || ZeileUeberspringen(zeile)) continue;
        JahreszeileLesen(*tabelle, zeile);
    }
    // Only after the last line can it be told whether the conditions closed properly. An error is
    // reported, but the table is still kept.
    IfSchachtelungPruefen(ifZustand);
    if (Bedingungen.IfFehler) FehlerMelden(1, Bedingungen.IfFehlertextDeutsch);
    while (Eingabe.Eingabetiefe > tiefe && Eingabe.Eingabestapel) Eingabe.Eingabestapel->Schliessen(true);
    Eingabe.Zeile = zeilenvorrat;
    platz = std::move(tabelle);
    return true;
}

void JahreszahlentabellenFreigeben() {
    for (auto& t : Konten.Jahreszahlentabelle) t.reset();
}

// The table stays owned by its slot; the pointer must not be used after
// JahreszahlentabellenFreigeben.
const tJahreszahlen* Jahreszahlentabelle(std::int32_t jahr) {
    if (jahr < 0 || jahr > 99) return nullptr;
    return Konten.Jahreszahlentabelle[static_cast<std::size_t>(jahr)].get();
}

double JahreswertLesen(const tJahreszahlen& tabelle, std::size_t spalte, std::int32_t konto) {
    if (spalte >= tabelle.Spalten.size() || konto <= 0) return 0.0;
    const auto& s = tabelle.Spalten[spalte];
    // A column of 101 values serves accounts 1 to 100; account 150 reads as 0.
    return static_cast<std::size_t>(konto) < s.size() ? s[static_cast<std::size_t>(konto)] : 0.0;
}

double KontosaldoLesen(std::int32_t konto) {
    return JahreswertLesen(Konten.Jahreswerte, Jahresspalte::SALDO, konto);
}

}  // namespace km
