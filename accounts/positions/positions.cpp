/*
 * Keeps the cost positions of the accounts: it reads their declarations and rules from the
 * position file, books values on them, and checks and takes apart the position words in booking
 * texts. PositionsdateiLesen passes each line to Regelzeile, which stores a rule or goes on to
 * Deklaration. Declarations and opening balances both end in PositionVerbuchen, which finds or
 * creates the position and leaves it in Positionen.LetztePosition. PositionenPruefen and
 * PositionsangabePruefen then rely on the rules and declarations read before.
 * PositionenInitialisieren has to run first, because IstMarker looks into the table it fills.
 */
#include "accounts/positions/positions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/journal/journal.h"
#include "accounts/positions/position_sums.h"
#include "accounts/bookings/vat_helpers.h"
#include "base/text/amounts.h"
#include "base/text/code_pages.h"
#include "base/logic/conditions.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/text/text_basics.h"

namespace km {

using enum tStueckzahlModusEinzeln;

// The assignment replaces the whole state, so every pointer to a position obtained before is
// invalid afterwards. The marker table has to be filled after it, or it would be wiped again.
void PositionenInitialisieren() {
    Positionen = tPositionen{};
    for (int m = 1; m <= Positionsartanzahl; ++m)
        Positionen.IstPositionszeichen[static_cast<unsigned char>(Positionszeichen[m])] = true;
}

namespace {


bool HatMitglieder(const Longset& menge) {
    return menge.Anzahl() > 0 && !LongsetIstLeer(menge);
}

// An account number of 0 or below is a member of no set, so a booking side without an account
// meets no rule.
bool Enthaelt(const Longset& menge, std::int32_t konto) {
    return konto > 0 && LongsetEnthaelt(konto, menge);
}

// Bit m for the marker of kind m (1..7), 0 for any other character.
constexpr std::array<std::uint8_t, 256> PositionsbitTabelle = [] {
    // Kinds 1 to 7 take bits 1 to 7, that is the values 2 to 128, which just fit the byte; bit 0
    // stays unused. An eighth kind would need a wider type here.
    std::array<std::uint8_t, 256> t{};
    for (int m = 1; m <= Positionsartanzahl; ++m)
        t[static_cast<unsigned char>(Positionszeichen[static_cast<std::size_t>(m)])] =
            static_cast<std::uint8_t>(1u << m);
    return t;
}();

// The markers as a C string, for strcspn.
constexpr std::array<char, Positionsartanzahl + 1> Markerkette = [] {
    // The markers move from indexes 1..n to 0..n-1. The extra last element stays zero and ends the
    // string, which strcspn needs in order to stop.
    std::array<char, Positionsartanzahl + 1> k{};
    for (int m = 1; m <= Positionsartanzahl; ++m)
        k[static_cast<std::size_t>(m - 1)] = Positionszeichen[static_cast<std::size_t>(m)];
    return k;
}();

// Bit m set for each kind m whose marker the text holds. Nearly every booking line has
// none: the C library's search for a set of characters passes such a line far faster
// than a look-up of every character. It stops at a zero byte too, which a line may
// hold, and then goes on behind it.
unsigned MarkerImText(const std::string& text, std::size_t ab = 0) {
    // The index ab may at most equal the length of the text; PositionsmarkerImText ensures this
    // for its callers.
    const char* z = text.c_str();
    unsigned vorhanden = 0;
    // With "a$b" and $ as a marker, the first search gives i = 1, the table adds the bit, and the
    // next search starts at 2 and ends at i = 3, the length of the text. A zero byte inside the
    // text also stops the search, but its table entry is 0 and adds nothing.
    for (std::size_t i = ab + std::strcspn(z + ab, Markerkette.data()); i < text.size();
         i += 1 + std::strcspn(z + i + 1, Markerkette.data()))
        vorhanden |= PositionsbitTabelle[static_cast<unsigned char>(z[i])];
    return vorhanden;
}

bool IstMarker(char c) {
    return Positionen.IstPositionszeichen[static_cast<unsigned char>(c)];
}

// A trailing "!" and letter chooses a booking type; returns the letter in capitals
// (0 when none) and cuts it off the word.
char PbtAbtrennen(std::string& wort) {
    if (wort.size() >= 2 && wort[wort.size() - 2] == '!') {
        // The letter has to be read before the word is shortened: "$A!k" returns 'K' and leaves
        // "$A". A word such as "$!k" shrinks to the bare marker, which PositionSuchen and
        // PositionVerbuchen then refuse as too short.
        const char buchstabe = GrossbuchstabeMitUmlauten(wort.back());
        wort.resize(wort.size() - 2);
        return buchstabe;
    }
    return '\0';
}

std::string Zeichen(char c) {
    return std::string(1, c);
}

void Warnung(const std::string& meldung) {
    FehlerMelden(2, meldung);
}

// The words of a line with their start index.
struct tWort {
    std::string Text;
    // Kept so that Deklaration can take the rest of the line from this index on, with its inner
    // blanks unchanged.
    std::size_t Anfang = 0;
};

// Only the blank separates words, and runs of blanks give no empty words: "a  bc" from index 0
// yields "a" at 0 and "bc" at 3.
std::vector<tWort> WoerterMitStelle(const std::string& zeile, std::size_t ab) {
    std::vector<tWort> woerter;
    std::size_t i = ab;
    while (i < zeile.size()) {
        while (i < zeile.size() && zeile[i] == ' ') ++i;
        if (i >= zeile.size()) break;
        std::size_t e = i;
        while (e < zeile.size() && zeile[e] != ' ') ++e;
        woerter.push_back({zeile.substr(i, e - i), i});
        i = e;
    }
    return woerter;
}

bool IstDatum(const std::string& wort) {
    return DatumPruefen(wort).Gueltig();
}

// An amount too large to be held to the cent is an amount all the same: it is reported
// and counts as 0, rather than as a word of the text.
bool IstBetrag(const std::string& wort, bool menge, double& wert) {
    std::string t = wort;
    tBetrag b = 0.0;
    // On a word that is no amount, wert keeps its old value, so callers may use it only after a
    // true result.
    if (BetragLesen(t, b, menge) != Betragfehler::Keiner) return false;
    if (const std::string fehler = BetragsgroesseFehler(b, menge); !fehler.empty()) {
        FehlerMelden(1, fehler);
        b = 0.0;
    }
    wert = b;
    return true;
}

// The state of one position file while it is read.
struct tPositionsdateiLeser {
    // The quantity modes by side, 0 debit and 1 credit. A quantity line changes them for the
    // declarations that follow it; positions declared earlier keep the modes they were given.
    tStueckzahlModus Modus{stz_nicht, stz_nicht};
    // The booking types gathered from "***PBT" lines. Deklaration copies them into each position
    // declared afterwards, while Vorlagetexte keeps the account-set texts from which the sets of
    // each copy are evaluated.
    tKontoGBT Vorlage;
    tKontoStGBT Vorlagetexte;
    std::int32_t Vorlagenanzahl = 0;
};

void MehrmalsVerwendet(const std::string& woerter) {
    FehlerMelden(1, "\"" + woerter +
                        "\" wurde mehrmals verwendet. Fassen Sie mit \"SOWIE\" die Kontenmengen zusammen!");
}

// Evaluates the account-set text of a rule into the set of the rule.
void RegelmengeSetzen(Longset& ziel, const std::string& text, const std::string& woerter) {
    Longset menge;
    LongsetLeeren(menge);
    std::string meldung;
    KontenmengeAuswerten(menge, text, 0, meldung);
    if (!meldung.empty()) FehlerMelden(1, meldung);
    // A second rule of the same kind is reported but still takes effect: the new set replaces the
    // old one and is not merged with it. The check has to come before the move, which overwrites
    // the old set. A first rule that gave an empty set does not count as used.
    if (HatMitglieder(ziel)) MehrmalsVerwendet(woerter);
    ziel = std::move(menge);
}

void Stueckzahlzeile(const std::string& gross, tPositionsdateiLeser& leser) {
    int seite;
    if (gross.compare(3, 4, "SOLL") == 0) {
        seite = 0;
    } else if (gross.compare(3, 5, "HABEN") == 0) {
        seite = 1;
    } else {
        Warnung(std::string("Bei ***...STÜCKZAHL wurde weder SOLL noch HABEN angegeben!"_cp));
        seite = 1;
    }
    // The order of the tests matters: "OPTIONAL0" contains "OPTIONAL" and would be taken for
    // stz_optional1 if the shorter word were tried first. A line with none of the words leaves the
    // mode of the side as it was.
    if (gross.find("VERPFLICHTEND") != std::string::npos)
        leser.Modus[seite] = stz_verpflichtend;
    else if (gross.find("OPTIONAL0") != std::string::npos)
        leser.Modus[seite] = stz_optional0;
    else if (gross.find("OPTIONAL") != std::string::npos)
        leser.Modus[seite] = stz_optional1;
    else if (gross.find("NICHT") != std::string::npos)
        leser.Modus[seite] = stz_nicht;
    else
        FehlerMelden(0,
                     std::string("Hinter ***STÜCKZAHL wird VERPFLICHTEND, OPTIONAL oder NICHT erwartet."_cp));
}

std::int32_t PositionsdateiIndex() {
    const tkml* datei = Eingabe.LetzteEingabe;
    const std::string name = datei ? datei->Dateiname : std::string();
    auto& dateien = Positionen.Positionsdateien;
    // Only the last entry is compared, so a file that is continued after an include gets a new
    // index. Declarations from files A, B and A again give the list A, B, A with the indexes 0, 1
    // and 2.
    if (dateien.empty() || dateien.back() != name) dateien.push_back(name);
    return static_cast<std::int32_t>(dateien.size()) - 1;
}

void Deklaration(const std::string& zeile, std::size_t p, const tPositionsdateiLeser& leser) {
    tDatumscode anfang = 0, ende = 0;
    bool hatAnfang = false, hatEnde = false, hatPlan1 = false, hatPlan2 = false;
    std::string name, text;
    double plan1 = 0.0, plan2 = 0.0;
    for (const tWort& w : WoerterMitStelle(zeile, p)) {
        double betrag = 0.0;
        if (!hatAnfang && IstDatum(w.Text)) {
            anfang = TTMMJJZuDatum(w.Text);
            hatAnfang = true;
        } else if (!hatEnde && IstDatum(w.Text)) {
            ende = TTMMJJZuDatum(w.Text);
            hatEnde = true;
        } else if (name.empty() && w.Text.size() >= 2 && IstMarker(w.Text[0])) {
            name = w.Text;
        } else if (!hatPlan1 && IstBetrag(w.Text, false, betrag)) {
            plan1 = betrag;
            hatPlan1 = true;
        } else if (!hatPlan2 && IstBetrag(w.Text, false, betrag)) {
            plan2 = betrag;
            hatPlan2 = true;
        } else {
            if (name.empty()) {
                FehlerMelden(1, std::string("Richtig ist: $POSBEZ TT.MM.JJ TT.MM.JJ Erläuterungstext"_cp));
            } else {
                // Leading blanks and slashes are not part of the text.
                std::size_t a = w.Anfang;
                while (a < zeile.size() && (zeile[a] == ' ' || zeile[a] == '/')) ++a;
                text = zeile.substr(a);
            }
            break;
        }
    }
    // Must come before the missing end is filled in, so that only two dates from the line are
    // compared and exchanged.
    if (hatAnfang && hatEnde && ende < anfang) {
        Warnung("Anfangs- und Ende-Datum der Position " + name + " vertauscht.");
        std::swap(anfang, ende);
    }
    // A declaration without an end is open-ended. PositionszeitraumText recognises this value
    // again when it words the period.
    if (!hatEnde) ende = DatumUltimo;
    tPositionsbetraege betraege;
    betraege.SollPlan = plan1;
    betraege.HabenPlan = plan2;
    // A declaration brings no booking, so no value is added. The quantity modes passed here are
    // stored in the position, because their second element is not stz_idle.
    PositionVerbuchen(tPositionsquelle::Deklaration, Positionen.AktuellesKonto, name, nullptr, false, false,
                      betraege, anfang, ende, text, leser.Modus, false);
    tPositionsbezeichner* pos = Positionen.LetztePosition;
    // PositionVerbuchen hands the position back through LetztePosition. It is null when the line
    // held no usable name, and then there is nothing to complete.
    if (!pos) return;
    pos->Datei = PositionsdateiIndex();
    pos->Zeilennummer = Eingabe.LetzteEingabe ? Eingabe.LetzteEingabe->Zeilennummer : 0;
    // An empty first slot means that no booking types are in force, so the first slot has to be
    // filled before the others count.
    if (leser.Vorlage.Buchstaben[0] == 0) return;
    pos->Typen = std::make_unique<tKontoGBT>(leser.Vorlage);
    // A position declared again gets fresh type totals together with the new types.
    pos->Typzuege = std::make_unique<tGBTzug>();
    for (int t = 0; t < 6; ++t) {
        const std::uint8_t buchstabe = pos->Typen->Buchstaben[t];
        if (buchstabe == 0) continue;
        Longset& menge = pos->Typen->Mengen[t];
        // The set copied from the template is emptied and evaluated again from its text, so each
        // position owns its sets. An empty result is reported, since no account could then select
        // this type by itself.
        LongsetLeeren(menge);
        std::string meldung;
        const std::string& mengentext = leser.Vorlagetexte.Texte[t];
        KontenmengeAuswerten(menge, mengentext, 0, meldung);
        if (!meldung.empty()) FehlerMelden(1, meldung);
        if (!HatMitglieder(menge))
            Warnung("In der Positionsdatei ist CBT " + Zeichen(static_cast<char>(buchstabe)) +
                    " Konto bzw. Kontenmenge \"" + mengentext + "\" leer oder falsch definiert.");
    }
}

// One line of the position file that is no "***" line.
void Regelzeile(std::string zeile, tPositionsdateiLeser& leser) {
    // The added blank lets a phrase that ends in a blank, such as " SIND ", match at the end of
    // the line too. It also ends up behind a declaration text, where PositionVerbuchen removes it.
    zeile += ' ';
    const std::size_t p = zeile.find_first_not_of(' ');
    if (p == std::string::npos) return;
    const char c = zeile[p];
    const int m = Positionsartnummer(c);
    // Keywords are searched in the capitals, but the texts are cut from the original line with the
    // same indexes. This only works while the conversion keeps one byte per character.
    const std::string gross = InGrossbuchstabenMitUmlauten(zeile);
    auto& P = Positionen;
    if (m != 0) {
        if (gross.compare(p + 1, 6, " SIND ") == 0) {
            if (P.Positionsartnamen[m].empty()) {
                // The marker stands at p and " SIND " fills p+1 to p+6, so the name starts at p+7.
                // It is cut to 80 characters before the blanks at its end go.
                std::string name = zeile.substr(p + 7, 80);
                while (!name.empty() && name.back() == ' ') name.pop_back();
                P.Positionsartnamen[m] = name;
            } else {
                FehlerMelden(0, std::string("Name für Bezeichner "_cp) + c + " wird zweimal definiert");
            }
            return;
        }
        if (gross.find(std::string(" AUSFÜHRLICH"_cp)) != std::string::npos) {
            P.PositionsartAusfuehrlich[m] = true;
            return;
        }
        const std::size_t zulaessig = gross.find(std::string("ZULÄSSIG BEI"_cp));
        if (zulaessig != std::string::npos) {
            // The keyword has 12 characters in the one-byte code page, so 13 also skips the blank
            // behind it. The limit to the line length keeps substr from throwing when nothing
            // follows. The two rules below use 12 and 18 in the same way.
            RegelmengeSetzen(P.ZulaessigBei[m], zeile.substr(std::min(zulaessig + 13, zeile.size())),
                             Zeichen(c) + std::string(" zulässig bei"_cp));
            return;
        }
        const std::size_t autoafa = gross.find("AUTOAFA BEI");
        if (autoafa != std::string::npos) {
            RegelmengeSetzen(P.AutoafaBei[m], zeile.substr(std::min(autoafa + 12, zeile.size())),
                             Zeichen(c) + " Autoafa bei");
            return;
        }
        const std::size_t pflicht = gross.find("VERPFLICHTEND BEI");
        if (pflicht != std::string::npos) {
            const std::size_t oder = gross.find(" ODER ");
            const std::string mengentext = zeile.substr(std::min(pflicht + 18, zeile.size()));
            // " ODER " makes a pair rule only when it stands before the keyword; behind it, it
            // belongs to the text of the account set.
            if (oder == std::string::npos || oder >= pflicht) {
                RegelmengeSetzen(P.VerpflichtendBei[m], mengentext, Zeichen(c) + " verpflichtend bei");
            } else {
                // The second marker stands one blank before the keyword. In a line that starts "$
                // ODER x VERPFLICHTEND BEI", the keyword is at 9 and the second marker at 7. The
                // pair is stored only under [m][n], in the order in which it was written.
                const int n = pflicht >= 2 ? Positionsartnummer(zeile[pflicht - 2]) : 0;
                if (n == 0)
                    FehlerMelden(0, "Es werden zwei Positionszeichen erwartet");
                else
                    RegelmengeSetzen(
                        P.VerpflichtendBeiPaar[m][n], mengentext,
                        Zeichen(c) + " oder " + Zeichen(Positionszeichen[n]) + " verpflichtend bei");
            }
            return;
        }
        const bool erlaubtKein = gross.find("ERLAUBT KEIN") != std::string::npos;
        const std::size_t verlangt = gross.find("VERLANGT");
        // VERLANGT counts only close behind the marker, at most three characters on, as in "$
        // VERLANGT", where it is at p+2. Further on it is a word in the text of a declaration.
        if (erlaubtKein || (verlangt != std::string::npos && verlangt <= p + 3)) {
            auto& tabelle = erlaubtKein ? P.ErlaubtKein[m] : P.Verlangt[m];
            bool gefunden = false;
            for (int n = 1; n <= Positionsartanzahl; ++n) {
                // Each other marker in the line is entered, so one rule can name several kinds.
                // The entry holds in one direction only: that m demands n does not mean that n
                // demands m.
                if (n != m && zeile.find(Positionszeichen[n]) != std::string::npos) {
                    tabelle[n] = true;
                    gefunden = true;
                }
            }
            if (!gefunden) FehlerMelden(0, "Es werden zwei Positionszeichen erwartet");
            return;
        }
    }
    Deklaration(zeile, p, leser);
}

// Reads the lines of the input file just opened (the .IF state included) and hands
// each line to the handler; ends early when the reader says input must stop.
template <typename Handler>
void DateiDurchlaufen(tkml* datei, std::int32_t tiefe, Handler&& handler) {
    // The condition state belongs to this one pass and covers included files as well. The caller
    // must note tiefe before it opens the file, since the loop runs while the input is deeper than
    // that.
    tIfRec ifStand;
    while (Eingabe.Eingabetiefe > tiefe && Eingabe.Eingabestapel && !Eingabe.Eingabestapel->Dateiende) {
        ZeileLesen(Eingabe.Eingabestapel);
        if (EingabeAbbruchPruefen()) return;
        std::string zeile = Eingabe.Zeile;
        KommentarAbschneiden(zeile);
        if (zeile.empty()) continue;
        // Condition commands count in both spellings, ".IF" as well as "***IF"; a
        // ".IF" line taken for a comment would make both branches count.
        if (IfBefehlAuswerten(zeile, ifStand)) {
            if (Bedingungen.IfFehler) FehlerMelden(1, Bedingungen.IfFehlertextDeutsch);
            continue;
        }
        // Lines with stars are tested before comment lines and reach the handler with true. In a
        // branch that is switched off they are dropped just like the others.
        if (zeile.rfind("***", 0) == 0) {
            if (IfTextAktiv(ifStand)) handler(zeile, true);
            continue;
        }
        if (IstKommentarzeile(zeile) || !IfTextAktiv(ifStand)) continue;
        handler(zeile, false);
    }
    // Only at the end of the input can it be seen whether a condition was left open. An early stop
    // returns above and skips this check.
    IfSchachtelungPruefen(ifStand);
    if (Bedingungen.IfFehler) FehlerMelden(1, Bedingungen.IfFehlertextDeutsch);
    if (Eingabe.Eingabetiefe > tiefe && Eingabe.Eingabestapel == datei) datei->Schliessen(true);
}

void RechteLeerzeichenEntfernen(std::string& s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

}  // namespace

int Positionsartnummer(char c) {
    for (int m = 1; m <= Positionsartanzahl; ++m)
        if (Positionszeichen[m] == c) return m;
    return 0;
}

// Adds the low five bits of each character in capitals, plus 128 when the code of the last one is
// odd, modulo 256. "AB" gives 1 + 2 = 3; "BA" has the same sum but ends in the odd 65 and gives
// 131. Different names can share a value, so it cannot identify a name.
std::uint8_t Namenspruefsumme(const std::string& name) {
    if (name.empty()) return 0;
    const std::string gross = InGrossbuchstabenMitUmlauten(name);
    unsigned summe = 0;
    for (char c : gross) summe += static_cast<unsigned char>(c) & 31u;
    if (static_cast<unsigned char>(gross.back()) % 2 == 1) summe += 128;
    return static_cast<std::uint8_t>(summe % 256);
}

// The index holds names in capitals, so the caller has to convert first; a name in small letters
// is not found. The marker alone is no name.
tPositionsbezeichner* PositionSuchen(const std::string& nameGross) {
    if (nameGross.size() < 2) return nullptr;
    const auto it = Positionen.Namensindex.find(nameGross);
    return it == Positionen.Namensindex.end() ? nullptr : it->second;
}

void PositionenFreigeben() {
    auto& P = Positionen;
    for (int m = 1; m <= Positionsartanzahl; ++m) {
        P.Positionslisten[m] = nullptr;
        P.Positionsanzahl[m] = 0;
        P.PositionsartBenutzt[m] = false;
        P.Namensfolge[m].clear();
        LongsetFreigeben(P.ZulaessigBei[m]);
        LongsetFreigeben(P.VerpflichtendBei[m]);
        LongsetFreigeben(P.AutoafaBei[m]);
        for (auto& menge : P.VerpflichtendBeiPaar[m]) LongsetFreigeben(menge);
    }
    // The dimensions are forgotten while the positions still exist. Speicher owns the positions;
    // the lists, both name maps and LetztePosition hold bare pointers into it and are therefore
    // emptied before it.
    PositionsdimensionenVergessen();
    P.LetztePosition = nullptr;
    P.Namensindex.clear();
    P.Speicher.clear();
}

// Cuts the name before its n-th dot: "$A.B.C" becomes "$A.B" at level 2 and "$A" at level 1. A
// name with fewer dots stays whole, and level 0 or below switches the cut off.
void PosebeneKuerzen(std::string& name) {
    const std::int32_t n = Positionen.Posebene;
    if (n <= 0) return;
    std::int32_t punkte = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '.' && ++punkte == n) {
            name.resize(i);
            return;
        }
    }
}

// Cuts like PosebeneKuerzen, but to a given level and into a new string. With n at 0 or below the
// dot count never matches, so the whole name comes back.
std::string PositionsnameBisEbene(const std::string& name, std::int32_t n) {
    std::int32_t punkte = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (name[i] == '.' && ++punkte == n) return name.substr(0, i);
    return name;
}

// Finds or creates the position of the word, adds the amounts and takes over the given data. The
// second element of modus chooses between two uses: stz_idle means that quantities are added,
// anything else means a declaration whose modes are stored. LetztePosition is set to null first
// and to the position last, so callers can tell that a word was refused.
void PositionVerbuchen(tPositionsquelle quelle, std::int32_t konto, std::string wort, const DirGlied* buchung,
                       bool sollseite, bool negativ, const tPositionsbetraege& a, tDatumscode anfang,
                       tDatumscode ende, const std::string& text, const tStueckzahlModus& modus,
                       bool stueckzahlGegeben) {
    auto& P = Positionen;
    P.LetztePosition = nullptr;
    if (wort.size() < 2) return;
    const int m = Positionsartnummer(wort[0]);
    if (m == 0) return;
    const char buchstabe = PbtAbtrennen(wort);
    // Search and creation use the same (cut) name, so words that cut to one name share
    // one position.
    PosebeneKuerzen(wort);
    const std::string schluessel = InGrossbuchstabenMitUmlauten(wort);

    // Only a booking carries a value, and it is booked net of the value added tax that applies at
    // its date. For declarations and opening balances the amount stays 0, so the additions below
    // change nothing.
    double betrag = 0.0;
    if (quelle == tPositionsquelle::Buchung && buchung)
        betrag = NettoAusBrutto(buchung->Rappenrundung, buchung->Betrag,
                                MwstFaktor(buchung->Datum, buchung->Mwstart));

    tPositionsbezeichner* pos = PositionSuchen(schluessel);
    // After the type letter and the deeper levels have been cut off, only the marker may be left;
    // no position is created then, and the call ends below.
    if (!pos && schluessel.size() >= 2) {
        P.Speicher.push_back(std::make_unique<tPositionsbezeichner>());
        pos = P.Speicher.back().get();
        pos->Name = wort;
        P.Namensindex.emplace(schluessel, pos);
        ++P.Positionsanzahl[m];
        auto& folge = P.Namensfolge[m];
        // The sorted map gives the place of the new name among those of its kind. The neighbours
        // are then linked, so the chain from Positionslisten stays in name order: with A and C
        // present, a new B points to C, and A is changed to point to B.
        const auto it = folge.emplace(schluessel, pos).first;
        auto danach = std::next(it);
        pos->Naechste = danach == folge.end() ? nullptr : danach->second;
        if (it == folge.begin())
            P.Positionslisten[m] = pos;
        else
            std::prev(it)->second->Naechste = pos;
    }
    if (!pos) return;

    // A negative booking lowers the opposite side instead of adding to its own. A negative debit
    // of 100 makes the credit value -100, so debit minus credit still grows by 100, while the
    // turnover of the debit side stays unchanged. Quantities and type totals follow the same
    // scheme.
    if (!negativ) {
        (sollseite ? pos->SollWert : pos->HabenWert) += betrag;
    } else {
        (sollseite ? pos->HabenWert : pos->SollWert) -= betrag;
    }

    // Take over the given values.
    if (!pos->Text && !text.empty()) {
        // The first text stays; a later one does not replace it. The single blank removed here is
        // the one that Regelzeile appended.
        std::string t = text;
        if (!t.empty() && t.back() == ' ') t.pop_back();
        pos->Text = t;
    }
    if (buchung) pos->Bebucht = true;
    // From here on, only values above 0 replace what is stored. That is why the opening balances
    // can pass 0 for both dates without losing the declared period, and why a declaration without
    // plan amounts keeps an earlier plan.
    if (anfang > 0) pos->Anfang = anfang;
    if (ende > 0) pos->Ende = ende;
    if (a.SollAB > 0) pos->SollAB = a.SollAB;
    if (a.HabenAB > 0) pos->HabenAB = a.HabenAB;
    if (a.SollMengeAB > 0) pos->SollMengeAB = a.SollMengeAB;
    if (a.HabenMengeAB > 0) pos->HabenMengeAB = a.HabenMengeAB;
    if (a.SollPlan > 0) pos->SollPlan = a.SollPlan;
    if (a.HabenPlan > 0) pos->HabenPlan = a.HabenPlan;
    if (modus[1] == stz_idle) {
        double q1 = a.SollMenge, q2 = a.HabenMenge;
        if (!stueckzahlGegeben) {
            // Without a stated quantity the declared mode decides: stz_optional1 counts as one
            // piece, stz_optional0 as none.
            if (pos->Stueckzahlmodus[0] == stz_optional1) q1 = 1.0;
            if (pos->Stueckzahlmodus[0] == stz_optional0) q1 = 0.0;
            if (pos->Stueckzahlmodus[1] == stz_optional1) q2 = 1.0;
            if (pos->Stueckzahlmodus[1] == stz_optional0) q2 = 0.0;
        }
        if (!negativ) {
            pos->SollMenge += q1;
            pos->HabenMenge += q2;
        } else {
            pos->HabenMenge -= q1;
            pos->SollMenge -= q2;
        }
        if (pos->Typen && pos->Typzuege) {
            int t = 0;
            // The first matching slot wins. A letter given in the word decides alone; without one,
            // the first type whose set holds the account is taken, so the order of the slots
            // matters when sets overlap. If no slot matches, only the position itself gets the
            // amounts.
            for (int k = 0; k < 6 && t == 0; ++k) {
                const std::uint8_t b = pos->Typen->Buchstaben[k];
                if (b == 0) continue;
                if (buchstabe != '\0' ? b == static_cast<std::uint8_t>(buchstabe)
                                      : Enthaelt(pos->Typen->Mengen[k], konto))
                    t = k + 1;
            }
            if (t != 0) {
                tGBTzug& z = *pos->Typzuege;
                // t counts from 1 so that 0 can mean "no type"; the arrays count from 0.
                const int i = t - 1;
                if (!negativ) {
                    z.SollMenge[i] += q1;
                    z.HabenMenge[i] += q2;
                    (sollseite ? z.SollWert[i] : z.HabenWert[i]) += betrag;
                } else {
                    z.HabenMenge[i] -= q1;
                    z.SollMenge[i] -= q2;
                    (sollseite ? z.HabenWert[i] : z.SollWert[i]) -= betrag;
                }
            }
        }
    } else {
        pos->Stueckzahlmodus = modus;
    }
    P.LetztePosition = pos;
}

// Clears the rules of all kinds and reads them anew together with the declarations. Positions that
// already exist are not removed here; that is left to PositionenFreigeben. Without a file the rule
// sets stay empty and no defaults are set.
void PositionsdateiLesen(const std::string& dateiname) {
    auto& P = Positionen;
    Konten.Leseart.Positionen = true;
    PositionsdimensionZuruecksetzen(0);
    PositionsdimensionZuruecksetzen(1);
    for (int m = 1; m <= Positionsartanzahl; ++m) {
        // The old sets have to go before reading, because RegelmengeSetzen reports a rule whose
        // set already has members as used twice.
        LongsetFreigeben(P.ZulaessigBei[m]);
        LongsetFreigeben(P.VerpflichtendBei[m]);
        for (auto& menge : P.VerpflichtendBeiPaar[m]) LongsetFreigeben(menge);
        LongsetFreigeben(P.AutoafaBei[m]);
        P.Positionsartnamen[m].clear();
        P.ErlaubtKein[m].fill(false);
        P.Verlangt[m].fill(false);
    }
    P.Positionsdateien.clear();
    tPositionsdateiLeser leser;

    // Taken before the file is opened, so that DateiDurchlaufen can tell when this file and its
    // includes have been read to the end.
    const std::int32_t tiefe = Eingabe.Eingabetiefe;
    tkml* datei = tkml::resetdat(Edtyp::Positionsdatei, dateiname, {.Optional = true});
    const bool vorhanden = !datei->NichtGefunden;
    if (!vorhanden) {
        // A file that was not found can still lie on the input stack; it is taken off so that the
        // caller goes on in its own input.
        if (Eingabe.Eingabestapel == datei) datei->Schliessen(true);
    } else if (!EingabeAbbruchPruefen()) {
        DateiDurchlaufen(datei, tiefe, [&](const std::string& zeile, bool sterne) {
            if (!sterne) {
                Regelzeile(zeile, leser);
                return;
            }
            const std::string gross = InGrossbuchstabenMitUmlauten(zeile);
            if (gross.compare(3, 3, "PBT") == 0)
                BuchungstypenLesen(zeile, leser.Vorlage, leser.Vorlagetexte, leser.Vorlagenanzahl);
            else if (gross.find(std::string("STÜCKZAHL"_cp)) != std::string::npos)
                Stueckzahlzeile(gross, leser);
        });
    }

    // Every type gets its default before any union, so that the accounts of an
    // "m ODER n VERPFLICHTEND BEI" rule reach the allowed accounts of both types,
    // whichever of the two markers comes first.
    for (int m = 1; m <= Positionsartanzahl && vorhanden; ++m) {
        // A kind without a rule of its own is allowed at the profit and loss accounts and the
        // additional cost accounts.
        if (P.ZulaessigBei[m].Anzahl() == 0) {
            LongsetKopieren(P.ZulaessigBei[m], Konten.Kontenmengen[Menge::ERFOLGSKONTEN]);
            LongsetVereinigen(P.ZulaessigBei[m], Konten.Kontenmengen[Menge::ZUSATZKOSTENKONTEN]);
        }
    }
    for (int m = 1; m <= Positionsartanzahl && vorhanden; ++m) {
        // An account that demands a marker must also allow it. Otherwise PositionenPruefen would
        // ask for the marker and then reject it at the same account.
        if (P.VerpflichtendBei[m].Anzahl() > 0) LongsetVereinigen(P.ZulaessigBei[m], P.VerpflichtendBei[m]);
        for (int n = 1; n <= Positionsartanzahl; ++n) {
            if (P.VerpflichtendBeiPaar[m][n].Anzahl() == 0) continue;
            LongsetVereinigen(P.ZulaessigBei[m], P.VerpflichtendBeiPaar[m][n]);
            LongsetVereinigen(P.ZulaessigBei[n], P.VerpflichtendBeiPaar[m][n]);
        }
    }
    // Kinds without positions count as unused, and the checks then pass their markers over.
    for (int m = 1; m <= Positionsartanzahl; ++m) P.PositionsartBenutzt[m] = P.Positionsanzahl[m] > 0;
    // Reached after an early stop of the input as well, since that only leaves DateiDurchlaufen;
    // the flag must not stay on after reading.
    Konten.Leseart.Positionen = false;
}

void AbposLesen() {
    const std::int32_t tiefe = Eingabe.Eingabetiefe;
    // ABPOS lies in the year directory. kamor reads from the firm directory and the reader
    // puts the year in front of the name by itself; a search started in the year directory
    // as well would look for 25/25/ABPOS and find nothing.
    tkml* datei =
        tkml::resetdat(Edtyp::Positionsdatei, "ABPOS", {.OptionalBeiSchalter = true, .Optional = true});
    if (datei->NichtGefunden) {
        if (Eingabe.Eingabestapel == datei) datei->Schliessen(true);
        return;
    }
    if (EingabeAbbruchPruefen()) return;
    DateiDurchlaufen(datei, tiefe, [](const std::string& zeile, bool sterne) {
        if (sterne) return;
        std::string wort;
        std::array<double, 4> werte{};
        int belegt = 0;  // amount 1, amount 2, quantity 1, quantity 2
        // The name may stand anywhere in the line, and the numbers count by their order: two
        // amounts, then two quantities. "$A 100,00 0,00 5" sets a debit balance of 100 and a debit
        // quantity of 5, and the missing fourth value stays 0. The first word that is neither is
        // reported and ends the line, but the values before it are still stored.
        for (const tWort& w : WoerterMitStelle(zeile + " ", 0)) {
            if (wort.empty() && w.Text.size() >= 2 && IstMarker(w.Text[0])) {
                wort = w.Text;
                continue;
            }
            double wert = 0.0;
            if (belegt < 4 && IstBetrag(w.Text, belegt >= 2, wert)) {
                werte[static_cast<std::size_t>(belegt++)] = wert;
                continue;
            }
            FehlerMelden(1, "Unbekannte Eingabe: " + w.Text);
            break;
        }
        tPositionsbetraege betraege;
        betraege.SollAB = werte[0];
        betraege.HabenAB = werte[1];
        betraege.SollMengeAB = werte[2];
        betraege.HabenMengeAB = werte[3];
        // The final true marks the quantity as given. Without it, a position with the mode
        // stz_optional1 would gain a piece just because its opening balance was read. A line
        // without a name passes an empty word, which is ignored.
        PositionVerbuchen(tPositionsquelle::Anfangsbestand, Positionen.AktuellesKonto, wort, nullptr, false,
                          false, betraege, 0, 0, std::string(), {stz_idle, stz_idle}, true);
    });
}

void AbposVorlageSchreiben(const std::string& dateiname) {
    if (!rewritedat(dateiname, true, true)) return;
    ZeileSchreiben(std::string("// Anfangsbestände der Positionen (Kostenstellen und Kostenträger)"_cp));
    ZeileSchreiben(std::string("// Name der Position, Soll-AB (Kostenseite), Haben-AB (Erlösseite)"_cp));
    ZeileSchreiben("");
    for (int m = 1; m <= Positionsartanzahl; ++m) {
        if (Positionen.Positionsanzahl[m] == 0) continue;
        ZeileSchreiben("// " + Positionen.Positionsartnamen[m]);
        ZeileSchreiben("// ");
        // The first pass finds the longest declared name and the second pads each name to that
        // width, so that the amounts stand in columns. Both passes must choose the same positions,
        // or the padding length could become negative and wrap round.
        std::size_t breite = 0;
        for (const auto* pos = Positionen.Positionslisten[m]; pos; pos = pos->Naechste)
            if (pos->Datei >= 0) breite = std::max(breite, pos->Name.size());
        for (const auto* pos = Positionen.Positionslisten[m]; pos; pos = pos->Naechste)
            if (pos->Datei >= 0)
                ZeileSchreiben(pos->Name + std::string(breite - pos->Name.size(), ' ') +
                               "          0,00          0,00");
    }
    AusgabedateiSchliessen();
}

// True with a null pos means "nothing to check": the word is too short, or its kind has no
// positions. Callers therefore have to test pos even after a true result. A position counts as
// declared only once Deklaration has given it a file index; one that merely came from ABPOS or a
// booking does not.
bool PositionswortPruefen(const std::string& wort, tPositionsbezeichner*& pos) {
    pos = nullptr;
    if (wort.size() < 2) return true;
    const int m = Positionsartnummer(wort[0]);
    if (m == 0) return false;
    if (!Positionen.PositionsartBenutzt[m]) return true;
    pos = PositionSuchen(InGrossbuchstabenMitUmlauten(wort));
    return pos && pos->Datei >= 0;
}

// Compares the letter as it is, so it should be the capital that PbtAbtrennen returns. A position
// without types knows no letter at all.
bool PbtDefiniert(const tPositionsbezeichner* pos, char buchstabe) {
    if (!pos || !pos->Typen || buchstabe == '\0') return false;
    for (std::uint8_t b : pos->Typen->Buchstaben)
        if (b != 0 && b == static_cast<std::uint8_t>(buchstabe)) return true;
    return false;
}

// A letter is demanded only if the types of the position are marked as mandatory and one of their
// sets holds the account.
bool PbtVerlangt(const tPositionsbezeichner* pos, std::int32_t konto) {
    if (!pos || !pos->Typen || !pos->Typen->Verpflichtend) return false;
    for (int k = 0; k < 6; ++k)
        if (pos->Typen->Buchstaben[k] != 0 && Enthaelt(pos->Typen->Mengen[k], konto)) return true;
    return false;
}

bool PositionenVorhanden() {
    for (int m = 1; m <= Positionsartanzahl; ++m)
        if (Positionen.Positionsanzahl[m] > 0) return true;
    return false;
}

// Builds the union of all accounts at which a marker is demanded, alone or in a pair, by joining
// the sets word by word. PositionenPruefen uses it to skip the rules for most lines. It is a copy,
// so it must be built again after the rules change, or newly named accounts would be passed over.
Longset PflichtkontenVereinigen() {
    const auto& P = Positionen;
    Longset alle;
    auto dazu = [&alle](const Longset& menge) {
        auto& w = alle.pLongsetValue;
        const auto& q = menge.pLongsetValue;
        if (w.size() < q.size()) w.resize(q.size(), 0);
        for (std::size_t i = 0; i < q.size(); ++i) w[i] |= q[i];
    };
    for (int m = 1; m <= Positionsartanzahl; ++m) {
        dazu(P.VerpflichtendBei[m]);
        for (int n = 1; n <= Positionsartanzahl; ++n) dazu(P.VerpflichtendBeiPaar[m][n]);
    }
    return alle;
}

unsigned PositionsmarkerImText(const std::string& text, std::size_t ab) {
    return ab < text.size() ? MarkerImText(text, ab) : 0;
}

void PositionenPruefen(tDatumscode datum, const std::string& text, std::int32_t soll, std::int32_t haben,
                       const Longset* pflichtkonten) {
    // This runs for every booking line: the markers of the line are found in one pass
    PositionenPruefen(datum, text, soll, haben, pflichtkonten, MarkerImText(text));
}

// Checks one line in two parts: first whether a demanded marker is absent, then whether each
// marker present is allowed and its word correct. The bits in vorhanden must come from this same
// text, because a set bit is taken as proof that the marker can be found in it. A null
// pflichtkonten means that the rules are always asked.
void PositionenPruefen(tDatumscode datum, const std::string& text, std::int32_t soll, std::int32_t haben,
                       const Longset* pflichtkonten, unsigned vorhanden) {
    auto& P = Positionen;
    // a rule is asked only about the two accounts (a set that holds one of them has
    // members), not scanned whole for members
    const bool irgendeines = vorhanden != 0;
    auto hat = [vorhanden](int m) { return ((vorhanden >> m) & 1u) != 0; };
    // nearly every line of a journal books between accounts no rule names
    const bool regeln = !pflichtkonten || Enthaelt(*pflichtkonten, soll) || Enthaelt(*pflichtkonten, haben);
    for (int m = 1; regeln && m <= Positionsartanzahl; ++m) {
        if (hat(m)) continue;
        const bool beiSoll = Enthaelt(P.VerpflichtendBei[m], soll);
        const bool beiHaben = Enthaelt(P.VerpflichtendBei[m], haben);
        if (!beiSoll && !beiHaben) continue;
        const std::string c = Zeichen(Positionszeichen[m]);
        if (beiSoll) Warnung("Positionszeichen " + c + " wird erwartet");
        if (beiHaben) Warnung("Positionszeichen " + c + " wird erwartet!");
    }
    for (int m = 1; regeln && m <= Positionsartanzahl; ++m) {
        if (hat(m)) continue;
        for (int n = 1; n <= Positionsartanzahl; ++n) {
            const Longset& paar = P.VerpflichtendBeiPaar[m][n];
            // One marker of the pair is enough. The outer loop has already passed over the kinds
            // that are present, so only a line without both gets this far.
            if (hat(n)) continue;
            const bool beiSoll = Enthaelt(paar, soll);
            const bool beiHaben = Enthaelt(paar, haben);
            if (!beiSoll && !beiHaben) continue;
            const std::string woerter =
                "Positionszeichen " + Zeichen(Positionszeichen[m]) + " oder " + Zeichen(Positionszeichen[n]);
            if (beiSoll) Warnung(woerter + " wird erwartet");
            if (beiHaben) Warnung(woerter + " wird erwartet!");
        }
    }
    if (!irgendeines) return;

    for (int m = 1; m <= Positionsartanzahl; ++m) {
        if (!P.PositionsartBenutzt[m] || !hat(m)) continue;
        const char marker = Positionszeichen[m];
        const std::string c = Zeichen(marker);
        const std::size_t p = text.find(marker);
        // A set of the AUTOAFA rule widens the debit side only; on the credit side ZULÄSSIG BEI
        // alone counts.
        const bool sd = Enthaelt(P.ZulaessigBei[m], soll) || Enthaelt(P.AutoafaBei[m], soll);
        const bool sc = Enthaelt(P.ZulaessigBei[m], haben);
        // Exactly one of the two accounts has to allow the marker, because that account decides
        // whether the value goes to the debit or the credit side of the position. With none or
        // both, the side is unknown and the word is not checked further.
        if (!sd && !sc) {
            Warnung("Positionszeichen " + c +
                    std::string(" weder bei Soll- noch bei Haben-Konto zulässig."_cp));
            continue;
        }
        if (sd && sc) {
            Warnung("Positionszeichen " + c +
                    std::string(
                        " bei Soll- und Haben-Konto gleichzeitig zulässig; somit ist unklar, ob Buchung ins "
                        "Positions-Soll oder -Haben."_cp));
            continue;
        }
        const std::int32_t konto = sd ? soll : haben;
        // Besides reporting, the check records the account in the shared state, where
        // PositionsangabePruefen reads it for the question whether a letter is demanded.
        P.AktuellesKonto = konto;
        const int seite = sd ? 0 : 1;

        std::string wort = WortAb(text, p);
        const char buchstabe = PbtAbtrennen(wort);
        const tPositionsbezeichner* pos = PositionSuchen(InGrossbuchstabenMitUmlauten(wort));
        if (!pos) {
            Warnung("Position \"" + wort + "\" ist nicht in Positionsdatei enthalten.");
        } else if ((pos->Anfang > 0 && datum < pos->Anfang) || (pos->Ende > 0 && pos->Ende < datum)) {
            Warnung("Position \"" + wort + "\" (" + wort + std::string(") außerhalb Positionszeitraum"_cp));
        }
        if (buchstabe == '\0' && PbtVerlangt(pos, konto))
            Warnung("PBT von Position \"" + wort + "\" erwartet");
        if (buchstabe != '\0' && !PbtDefiniert(pos, buchstabe))
            Warnung("Position \"" + wort + "\": PBT erfordert Deklaration in Positionsdatei");
        for (int n = 1; n <= Positionsartanzahl; ++n) {
            if (n == m) continue;
            const std::string d = Zeichen(Positionszeichen[n]);
            // Here m is present, so its own rules apply. The opposite direction is checked when
            // the loop reaches n, provided that n is present too.
            if (!hat(n) && P.Verlangt[m][n])
                Warnung("Positionszeichen " + c + std::string(" muss immer mit "_cp) + d +
                        " kombiniert werden.");
            if (hat(n) && P.ErlaubtKein[m][n])
                Warnung("Positionszeichen " + d + " darf nicht zusammen mit " + c + " verwendet werden.");
        }
        // The quantity is written directly before the marker, without a blank. A marker at the
        // start of a word therefore has none.
        if (p == 0 || text[p - 1] == ' ') {
            if (pos && pos->Stueckzahlmodus[seite] == stz_verpflichtend)
                Warnung("Position " + wort + std::string(" verlangt die Angabe einer Stückzahl!"_cp));
        } else {
            // In "ab 3,5$A" the marker is at 6 and the last blank before it at 2, so the quantity
            // is the text from 3 to 5, "3,5". Without a blank the quantity starts at the beginning
            // of the text.
            const std::size_t blank = text.rfind(' ', p - 1);
            const std::size_t anfang = blank == std::string::npos ? 0 : blank + 1;
            double menge = 0.0;
            if (!KommazahlLesen(text.substr(anfang, p - anfang), menge))
                Warnung("Position " + wort + std::string(": Positions-Stückzahl nicht OK"_cp));
            else if (!pos)
                Warnung(std::string("Für Stückzahlen muss Position "_cp) + wort +
                        " in Positionsdatei deklariert sein!");
            else if (pos->Stueckzahlmodus[seite] == stz_nicht)
                Warnung("Position " + wort +
                        std::string(
                            " lässt keine Angabe einer Stückzahl zu! Befehl ***STÜCKZAHL in Positionsdatei "
                            "verwenden!"_cp));
        }
    }
}

tPositionsfehler PositionsangabePruefen(const std::string& text, std::int32_t p, std::uint8_t seite,
                                        std::int32_t& stueckzahlAnfang, std::int32_t& wortEnde,
                                        tPositionsbezeichner*& pos, bool& stueckzahlGegeben) {
    stueckzahlGegeben = false;
    pos = nullptr;
    const auto n = static_cast<std::int32_t>(text.size());
    // On this return neither wortEnde nor stueckzahlAnfang is set. On pf_bezFehler below only
    // wortEnde is, so callers must look at the result before they use the indexes.
    if (p < 1 || p > n) return tPositionsfehler::pf_undefiniert;
    const int s = seite == 0 ? 0 : 1;
    // 1-based positions as the dialog and the editor count them.
    auto zeichen = [&text](std::int32_t i) { return text[static_cast<std::size_t>(i - 1)]; };
    wortEnde = p;
    while (wortEnde < n && zeichen(wortEnde + 1) != ' ') ++wortEnde;
    std::string wort =
        text.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(wortEnde - p + 1));
    const char buchstabe = PbtAbtrennen(wort);
    if (!PositionswortPruefen(wort, pos)) return tPositionsfehler::pf_bezFehler;

    tPositionsfehler ergebnis = tPositionsfehler::pf_OK;
    // Walks back from the character before the marker to the last blank and then one step forward.
    // In "Text 12$A" with p = 8 it goes from 7 to the blank at 5 and ends at 6, so the quantity is
    // "12". If a blank stands directly before the marker, it ends at p, and for p = 1 it is 0;
    // both mean that there is no quantity.
    stueckzahlAnfang = p - 1;
    while (stueckzahlAnfang > 1 && zeichen(stueckzahlAnfang) != ' ') --stueckzahlAnfang;
    if (stueckzahlAnfang >= 1 && zeichen(stueckzahlAnfang) == ' ') ++stueckzahlAnfang;
    if (stueckzahlAnfang < p && stueckzahlAnfang != 0) {
        double menge = 0.0;
        const bool zahl = KommazahlLesen(text.substr(static_cast<std::size_t>(stueckzahlAnfang - 1),
                                                      static_cast<std::size_t>(p - stueckzahlAnfang)),
                                          menge);
        // A readable number at a position that takes none is refused, and stueckzahlGegeben stays
        // false. An unreadable one does set the flag, along with pf_stzFehler, so the flag says
        // that something stands there, not that it is valid.
        if (zahl && (!pos || pos->Stueckzahlmodus[s] == stz_nicht || pos->Stueckzahlmodus[s] == stz_idle)) {
            ergebnis = tPositionsfehler::pf_stzNichtErlaubt;
        } else {
            stueckzahlGegeben = true;
            ergebnis = zahl ? tPositionsfehler::pf_OK : tPositionsfehler::pf_stzFehler;
        }
    } else if (pos && pos->Stueckzahlmodus[s] == stz_verpflichtend) {
        ergebnis = tPositionsfehler::pf_stzFehlt;
    }
    // An error in the booking type takes precedence over the result for the quantity, since only
    // one result can be returned.
    if (buchstabe == '\0' && PbtVerlangt(pos, Positionen.AktuellesKonto))
        return tPositionsfehler::pf_pbtFehlt;
    if (buchstabe != '\0' && !PbtDefiniert(pos, buchstabe)) return tPositionsfehler::pf_pbtFalsch;
    return ergebnis;
}

std::string PositionszeitraumText(const tPositionsbezeichner* pos) {
    if (!pos) return {};
    if (pos->Anfang == 0 && pos->Ende == DatumUltimo) return std::string("ohne Zeitraum-Beschränkung"_cp);
    std::string s = "Zeitraum:";
    if (pos->Anfang > 0) s += " von " + DatumZuTTMMJJ(pos->Anfang);
    return s + " bis " + DatumZuTTMMJJOderUltimo(pos->Ende);
}

// The stored text holds the description and, behind a semicolon, the unit: "Halle; m2" gives
// "Halle" here and "m2" in PositionseinheitErmitteln. Without a semicolon the whole text is the
// description and the unit is empty.
std::string PositionstextErmitteln(const std::string& text) {
    return text.substr(0, text.find(';'));
}

std::string PositionseinheitErmitteln(const std::string& text) {
    const std::size_t p = text.find(';');
    if (p == std::string::npos) return {};
    const std::size_t a = text.find_first_not_of(' ', p + 1);
    return a == std::string::npos ? std::string() : text.substr(a);
}

std::string PositionseinheitAnzeigetext(const tPositionsbezeichner* pos, bool mitEinheit) {
    if (!mitEinheit || !pos || !pos->Text) return {};
    const std::string einheit = PositionseinheitErmitteln(*pos->Text);
    return einheit.empty() ? std::string() : " (Einheit: " + einheit + ")";
}

std::string PositionsBeschreibung(const tPositionsbezeichner* pos, std::uint8_t seite) {
    if (!pos || pos->Name.size() < 2) return {};
    const int m = Positionsartnummer(pos->Name[0]);
    if (m == 0) return {};
    std::string art = Positionen.Positionsartnamen[m];
    // Turns this one plural into the singular "Kostenstelle"; other names are used as the position
    // file gives them.
    if (art == "Kostenstellen") art.pop_back();
    std::string s = art + " " + pos->Name;
    if (pos->Text) s += ": \"" + PositionstextErmitteln(*pos->Text) + "\"";
    // The unit is shown only where the side can take a quantity.
    const auto modus = pos->Stueckzahlmodus[seite == 0 ? 0 : 1];
    if (modus == stz_verpflichtend || modus == stz_optional0 || modus == stz_optional1)
        s += PositionseinheitAnzeigetext(pos, true);
    return s;
}

// Returns one part of a booking text built as "(number) voucher|[item] text quantity$position".
// For "(12) R5|[Auto] Reise 3$A", bu_BuNr gives "12", bu_Beleg "R5", bu_Geg "Auto" and bu_TextNur
// "Reise". The parts are cut off from left to right, and each step relies on the earlier ones
// being gone. Parts that are absent are simply skipped or come back empty.
std::string BuchungstextZerlegen(char fuehrend, const std::string& text, tbText art) {
    using enum tbText;
    const std::size_t klammerZu = text.find(')');
    // The number is returned at once. Without a closing bracket there is no number, and bu_BuNr
    // falls through to the plain text with the position words removed.
    if (art == bu_BuNr && klammerZu != std::string::npos) {
        const std::size_t auf = text.find('(');
        std::string nummer;
        if (auf != std::string::npos && auf < klammerZu) nummer = text.substr(auf + 1, klammerZu - auf - 1);
        return fuehrend != '\0' ? fuehrend + nummer : nummer;
    }
    std::string s;
    if (klammerZu == std::string::npos) {
        s = text;
    } else {
        const std::size_t a = text.find_first_not_of(' ', klammerZu + 1);
        s = a == std::string::npos ? std::string() : text.substr(a);
    }
    const std::size_t strich = s.find('|');
    if (art == bu_Beleg) {
        s = strich == std::string::npos ? std::string() : s.substr(0, strich);
    } else {
        if (strich != std::string::npos) s.erase(0, strich + 1);
        if (art != bu_TextVoll && art != bu_TextGeg) {
            const std::size_t auf = s.find('[');
            const std::size_t zu = s.find(']');
            const bool gegenstand = auf != std::string::npos && zu != std::string::npos && auf < zu;
            if (art == bu_Geg) {
                // Without an item part there is no item name.
                s = gegenstand ? s.substr(auf + 1, zu - auf - 1) : std::string();
            } else if (gegenstand) {
                s.erase(auf, zu - auf + 1);
            }
        }
        if (art == bu_Pos || art == bu_stk || art == bu_stki) {
            // Here the marker to look for comes from the shared state and has to be set before the
            // call; with a zero marker the result is empty.
            const char marker = Positionen.AktuellesPositionszeichen;
            const std::size_t p = marker != '\0' ? s.find(marker) : std::string::npos;
            if (p == std::string::npos) return {};
            if (art == bu_Pos) {
                s = WortAb(s, p);
            } else {
                const std::size_t blank = p == 0 ? std::string::npos : s.rfind(' ', p - 1);
                const std::size_t anfang = blank == std::string::npos ? 0 : blank + 1;
                s = s.substr(anfang, p - anfang);
                // Both decimal signs are accepted, so "2.5" comes out as "2,5"; bu_stki then cuts
                // at the comma and gives "2". The replacement has to come first, or the cut would
                // miss the dot.
                std::replace(s.begin(), s.end(), '.', ',');
                if (art == bu_stki) s = s.substr(0, s.find(','));
            }
        }
        if (art == bu_TextNur || art == bu_TextGeg || art == bu_BuNr) {
            for (int m = 1; m <= Positionsartanzahl; ++m) {
                const std::size_t p = s.find(Positionszeichen[m]);
                if (p == std::string::npos) continue;
                const std::size_t vorher = p == 0 ? std::string::npos : s.rfind(' ', p - 1);
                // The erased part begins with the blank before the quantity and ends before the
                // blank after the word, so one blank remains: "Miete 3$A Mai" becomes "Miete Mai".
                // For each kind only the first marker is removed.
                const std::size_t anfang = vorher == std::string::npos ? 0 : vorher;
                std::size_t ende = s.find(' ', p);
                if (ende == std::string::npos) ende = s.size();
                s.erase(anfang, ende - anfang);
                RechteLeerzeichenEntfernen(s);
            }
        }
    }
    const std::size_t a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a);
}

std::string BuchungstextTeil(const std::string& text, tbText art) {
    return BuchungstextZerlegen('\0', text, art);
}

// A text without any marker comes back unchanged. As soon as there is one, bu_TextNur applies, and
// the number, voucher and item go along with the position words.
std::string PositionsangabenEntfernen(const std::string& text) {
    for (int m = 1; m <= Positionsartanzahl; ++m)
        if (text.find(Positionszeichen[m]) != std::string::npos)
            return BuchungstextTeil(text, tbText::bu_TextNur);
    return text;
}

// Returns the word from p up to the next blank or the end of the text, as a string of its own; a
// start behind the end gives an empty word. It does not look for the beginning of the word, so p
// has to point at the marker.
std::string WortAb(std::string_view text, std::size_t p) {
    if (p >= text.size()) return {};
    std::size_t e = text.find(' ', p);
    if (e == std::string_view::npos) e = text.size();
    return std::string(text.substr(p, e - p));
}

}  // namespace km
