/*
 * Sorts the lines of the chart into kinds and takes account lines apart into designation, text and
 * markers. A line is first classed by KontplanZeileEinordnen; header lines then go through the
 * command tests or on to KontplanGruppeErkennen, which turns them into a code, while account lines
 * go to KontozeileZerlegen. That parser cuts one marker after another out of its own copy of the
 * line, so what remains is designation and text. The result lies in the global Kontozeile until
 * the next call overwrites it. Konten.Leseart and Kontenladen.Sollte steer the parser and must be
 * set before it runs.
 */
#include "accounts/chart/chart_file.h"

#include <algorithm>
#include <string_view>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/chart_loader.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"

namespace km {

namespace {


// Removes `laenge` characters at `pos` and keeps the words around the gap apart, but
// never leaves two blanks where the marker was.
void MarkerEntfernen(std::string& z, std::size_t pos, std::size_t laenge) {
    // With "4400 (v) Miete" the cut at 5 leaves "4400  Miete" with a blank on both sides of the
    // gap, and one of them goes. With "4400(v)Miete" there is none, so one is put in.
    z.erase(pos, laenge);
    // At the start or end of the line there is only one neighbour, and reading z[pos - 1] or
    // z[pos] would leave the text. A blank may therefore stay at the edge; KontozeileZerlegen
    // trims both edges later.
    if (pos == 0 || pos >= z.size()) return;
    const bool linksLeer = z[pos - 1] == ' ';
    const bool rechtsLeer = z[pos] == ' ';
    if (!linksLeer && !rechtsLeer)
        z.insert(pos, 1, ' ');
    else if (linksLeer && rechtsLeer)
        z.erase(pos, 1);
}

// Takes out the first occurrence and no more: a marker written twice stays in the text once.
bool MarkerSuchen(std::string& z, std::string_view marker) {
    const auto p = z.find(marker);
    if (p == std::string::npos) return false;
    MarkerEntfernen(z, p, marker.size());
    return true;
}

struct tMarkername {
    tKK wert;
    std::string_view gross;  // in capitals; matched regardless of case
};

// Each name holds both brackets, so "(AUTOVST)" is not found inside "(AUTOVSTV)" and the order of
// the rows does not matter for names that begin alike.
constexpr tMarkername Markernamen[] = {{tKK::kkListenkonto, "(LISTE)"},
                                       {tKK::kkDListenkonto, "(DLISTE)"},
                                       {tKK::kkFixListenkonto, "(FIXLISTE)"},
                                       {tKK::kkAfaListenkonto, "(AFALISTE)"},
                                       {tKK::kkBelegnummerkonto, "(BUCHUNGSNR)"},
                                       {tKK::kkBuchungsnummerkonto, "(BELEGNR)"},
                                       {tKK::kkAutoVst, "(AUTOVST)"},
                                       {tKK::kkAutoVstV, "(AUTOVSTV)"},
                                       {tKK::kkAutoVstH, "(AUTOVSTH)"},
                                       {tKK::kkAutoVstS, "(AUTOVSTS)"},
                                       {tKK::kkAutoUst, "(AUTOUST)"},
                                       {tKK::kkAutoUstV, "(AUTOUSTV)"},
                                       {tKK::kkAutoUstH, "(AUTOUSTH)"},
                                       {tKK::kkAutoUstS, "(AUTOUSTS)"},
                                       {tKK::kkAutoVstN, "(AUTOVSTN)"},
                                       {tKK::kkAutoVstVN, "(AUTOVSTVN)"},
                                       {tKK::kkAutoVstHN, "(AUTOVSTHN)"},
                                       {tKK::kkAutoVstSN, "(AUTOVSTSN)"},
                                       {tKK::kkAutoUstN, "(AUTOUSTN)"},
                                       {tKK::kkAutoUstVN, "(AUTOUSTVN)"},
                                       {tKK::kkAutoUstHN, "(AUTOUSTHN)"},
                                       {tKK::kkAutoUstSN, "(AUTOUSTSN)"},
                                       {tKK::kkAutoGewinn, "(AUTOGEWINN)"},
                                       {tKK::kkAutoVerlust, "(AUTOVERLUST)"},
                                       {tKK::kkAutoGV, "(AUTOGV)"},
                                       {tKK::kkDatevAuto, "(DATEVAUTO)"},
                                       {tKK::kkDatevAusserEU, "(DATEVAUSSEREU)"},
                                       {tKK::kkVerrechnung, "(VERRECH)"},
                                       {tKK::kkAutoGegKto, "(AUTOGEGKTO)"},
                                       {tKK::kkSollteAktiv, "(AKTIV)"},
                                       {tKK::kkSolltePassiv, "(PASSIV)"}};

}  // namespace

void KontozeileInitialisieren() {
    Kontozeile = tKontozeile{};
}

// ---------------------------------------------------------------------------------
// Line classes

tKontplanZeilenart KontplanZeileEinordnen(const std::string& zeile) {
    if (zeile.empty()) return tKontplanZeilenart::Leer;
    // A fourth character is required and must not be a star. "***" alone and rows of stars such as
    // "*****" fall through to the next test and count as comments.
    if (zeile.size() >= 4 && zeile.compare(0, 3, "***") == 0 && zeile[3] != '*')
        return tKontplanZeilenart::Kopfzeile;
    if (zeile[0] == '.' || zeile[0] == '*') return tKontplanZeilenart::Kommentar;
    return tKontplanZeilenart::Inhalt;
}

// Compares the two counts and ignores positions. "Bank (" has one too many, "Bank (Inland)" is
// balanced and counts neither as an opening nor as an end.
bool KlammerAufUeberzaehlig(const std::string& text) {
    return std::count(text.begin(), text.end(), '(') > std::count(text.begin(), text.end(), ')');
}

bool KlammerZuUeberzaehlig(const std::string& text) {
    return std::count(text.begin(), text.end(), ')') > std::count(text.begin(), text.end(), '(');
}

// Both blanks after the stars belong to the test. "*** Bank (" with a single blank opens no
// subgroup and is looked up as a group header instead.
bool IstUntergruppenAnfang(const std::string& zeile) {
    return zeile.size() >= 5 && zeile.compare(0, 5, "***  ") == 0 && KlammerAufUeberzaehlig(zeile);
}

bool IstUntergruppenEnde(const std::string& zeile) {
    return zeile.size() >= 5 && zeile.compare(0, 5, "***  ") == 0 && KlammerZuUeberzaehlig(zeile);
}

// Looks at positions 3 to 8 and does not check the stars, so callers pass lines already classed as
// Kopfzeile.
bool IstSollteZeile(const std::string& zeile) {
    const std::string p = InGrossbuchstabenMitUmlauten(zeile);
    return p.size() >= 9 && p.compare(3, 6, "SOLLTE") == 0;
}

// The first pass of the loader uses this to keep the current code across commands, while the
// second pass tests the same words one by one in KopfzeileVerarbeiten. A command added in one
// place must be added in the other, or the two passes follow different headers.
bool IstKontplanBefehl(const std::string& zeile) {
    const std::string p = InGrossbuchstabenMitUmlauten(zeile);
    if (p.size() >= 6 && p.compare(3, 3, "GBT") == 0) return true;
    if (IstUntergruppenAnfang(zeile) || IstUntergruppenEnde(zeile)) return true;
    if (IstSollteZeile(zeile)) return true;
    if (p.size() >= 8 && p.compare(3, 5, "MWST ") == 0) return true;
    return Enthaelt(p, "BEDINGUNG") || Enthaelt(p, "BELEGNUMMER") || Enthaelt(p, "BUCHUNGSNUMMER");
}

// The same ten codes stand in the name search of KontplanGruppeErkennen. A code missing here has
// its lines handled as settings, not as accounts.
bool IstKontengruppe(std::uint8_t code) {
    switch (code) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 12:
        case 13:
        case 16:
            return true;
        default:
            return false;
    }
}

// Works in three steps: the exact set name in any case, then words typical of a header, then the
// table of later headings, which overrides the second step. An exact name returns at once and is
// never overridden.
std::uint8_t KontplanGruppeErkennen(const std::string& zeile) {
    std::string kopf =
        zeile.size() > 3 ? InGrossbuchstabenMitUmlauten(std::string_view(zeile).substr(3)) : "";
    while (!kopf.empty() && (kopf.back() == ' ' || kopf.back() == ':')) kopf.pop_back();
    for (std::uint8_t k : {1, 2, 4, 5, 6, 7, 8, 12, 13, 16})
        if (kopf == Kontenmengenname[k]) return k;

    // From here on the match is case-sensitive. Words such as "mmer" or "tatistische" lack their
    // first letter so that both spellings of it match.
    const std::string& z = zeile;
    const bool u = Enthaelt(z, "Umlaufvermögen"_cp);
    const bool v = Enthaelt(z, "Verbindlichkeiten");
    std::uint8_t code = 0;
    // The narrower test has to stand first. "Anfang der Konten-Dateien" also contains "Anfang der
    // Konten", so 105 is tested before 106, and the "mmer" cases 4 and 5 come before 6, which
    // needs both words.
    if (Enthaelt(z, "Aufwandskont"))
        code = 1;
    else if (Enthaelt(z, "Ertragskont"))
        code = 2;
    else if (Enthaelt(z, "mmer") && u)
        code = 4;
    else if (Enthaelt(z, "mmer") && v)
        code = 5;
    else if (u && v)
        code = 6;
    else if (Enthaelt(z, "Anlagevermögen"_cp))
        code = 7;
    else if (Enthaelt(z, "Eigenkapital"))
        code = 8;
    else if (Enthaelt(z, "Umsatzsteuer") && !Enthaelt(z, "nmeldung"))
        code = 12;
    else if (Enthaelt(z, "tatistische"))
        code = 13;
    else if (Enthaelt(z, "usatzkosten"))
        code = 16;
    else if (Enthaelt(z, "Mehrwertsteuer") && Enthaelt(z, "Standardwert") && !Enthaelt(z, "nftig"))
        code = 101;
    else if (Enthaelt(z, "Mehrwertsteuer") && Enthaelt(z, "Standardwert"))
        code = 201;
    else if (Enthaelt(z, "Mehrwertsteuer"))
        code = 202;
    else if (Enthaelt(z, "Firma"))
        code = 102;
    else if (Enthaelt(z, "Steuernr"))
        code = 111;
    else if (Enthaelt(z, "Steuerberater"))
        code = 109;
    else if (Enthaelt(z, "Platz"))
        code = 103;
    else if (Enthaelt(z, "Stellen"))
        code = 104;
    else if (Enthaelt(z, "Anfang der Konten-Dateien"))
        code = 105;
    else if (Enthaelt(z, "Anfang der Konten"))
        code = 106;
    else if (Enthaelt(z, "Ausgabepfad"))
        code = 107;

    // A hit here beats the code found above. "***Interpretation Mehrwertsteuer" gets 202 from the
    // chain because of its second word, then "Interpretation M" returns 124. The entry 113 needs
    // two words at once and is tested apart in the loop.
    static const std::pair<std::string_view, std::uint8_t> nachrang[] = {{"Steuerberater", 109},
                                                                         {"mrechnung", 110},
                                                                         {"mstellung", 110},
                                                                         {"Zeitr", 112},
                                                                         {"", 113} /* Umsatzst + nmeldung */,
                                                                         {"Lohnsteueranmeldung", 114},
                                                                         {"Finanzamt", 115},
                                                                         {"Ausgangskorb", 116},
                                                                         {"Arbeitnehmer", 117},
                                                                         {"Schweiz", 118},
                                                                         {"rotokoll", 119},
                                                                         {"Leseversu", 120},
                                                                         {"Gegenstände ausführlich"_cp, 121},
                                                                         {"Gegenstände unterscheide"_cp, 122},
                                                                         {"itzung", 123},
                                                                         {"Interpretation M", 124},
                                                                         {"Zeri", 125},
                                                                         {"Datev Berater", 126},
                                                                         {"Datev Mandant", 127}};
    for (const auto& [wort, c] : nachrang) {
        const bool trifft =
            c == 113 ? (Enthaelt(z, "Umsatzst") && Enthaelt(z, "nmeldung")) : Enthaelt(z, wort);
        if (trifft) return c;
    }
    return code;
}

// ---------------------------------------------------------------------------------
// Account lines

bool KontozeileZerlegen(std::string z) {
    // The reset keeps markers of the previous line from leaking into this one. After a false
    // return Kontozeile holds the markers found so far but no letter and no number.
    Kontozeile = tKontozeile{};
    tKontozeile& k = Kontozeile;
    FuehrendeLeerzeichenEntfernen(z);

    // VAT markers, case-sensitive: looked for in the order v, h, o, s; the kind is
    // applied in the order v, s, h, o, so the last of that order wins.
    struct tMwstMarker {
        char buchstabe;
        tU art;
        bool gefunden = false;
        bool zwingend = false;
    };
    tMwstMarker mwst[4] = {{'v', tU::Voll}, {'h', tU::Halb}, {'o', tU::Null}, {'s', tU::Sonderm}};
    // Both spellings are looked for, since "(v)" is not part of "(v!)". Each kind found overwrites
    // Zwingend: "(v!) (h)" sets it for v and clears it again for h, and the kind applied last is
    // Halb.
    for (auto& m : mwst) {
        const std::string einfach = std::string("(") + m.buchstabe + ")";
        const std::string fest = std::string("(") + m.buchstabe + "!)";
        if (MarkerSuchen(z, einfach)) m.gefunden = true;
        if (MarkerSuchen(z, fest)) m.gefunden = m.zwingend = true;
        if (m.gefunden) k.Zwingend = m.zwingend;
    }
    for (int idx : {0, 3, 1, 2})
        if (mwst[idx].gefunden) k.Mwstart = mwst[idx].art;

    // These run on the original spelling because case carries meaning: "(a)" and "(A)" are
    // different markers, as are "(n)" and "(N)".
    k.Rappen = MarkerSuchen(z, "(r)");
    k.AnderMwst = MarkerSuchen(z, "(a)");
    k.Netto = MarkerSuchen(z, "(n)");
    // Cut out of the line without being recorded, so it does not show up in the text.
    MarkerSuchen(z, "(b)");
    k.AltZwilling = MarkerSuchen(z, "(A)");
    k.NeuZwilling = MarkerSuchen(z, "(N)");

    // Brace groups {name} or {name:explanation}; a stray brace is reported once and
    // the rest of the line is not examined for braces again.
    for (;;) {
        // Each round removes one pair, so the loop ends. "{Bank:Konten} {Kasse}" becomes
        // "Bank:Konten|Kasse", which KlammergruppenEintragen in the loader splits again at the
        // '|'.
        const auto auf = z.find('{');
        const auto zu = z.find('}');
        if (auf == std::string::npos && zu == std::string::npos) break;
        if (auf == std::string::npos || zu == std::string::npos || zu < auf) {
            FehlerMelden(1, "Falsche Verwendung von { }: richtig ist: {Kontenmenge}");
            break;
        }
        if (!k.Klammergruppen.empty()) k.Klammergruppen += '|';
        k.Klammergruppen += z.substr(auf + 1, zu - auf - 1);
        MarkerEntfernen(z, auf, zu - auf + 1);
    }

    // Bracket markers, regardless of case.
    std::string gross = InGrossbuchstabenMitUmlauten(z);
    for (const auto& m : Markernamen) {
        // The position found in the capital copy is used to cut z, so both must have the same
        // length. That is why the copy is made anew after each cut.
        const auto p = gross.find(m.gross);
        if (p == std::string::npos) continue;
        k.Marker[static_cast<std::size_t>(m.wert)] = true;
        MarkerEntfernen(z, p, m.gross.size());
        gross = InGrossbuchstabenMitUmlauten(z);
    }

    // Expected side.
    if (Konten.Leseart.Kontenplan) {
        // In the chart the side comes from the open ***SOLLTE section or from the account's own
        // marker. The second line wins if both sides apply.
        if (Kontenladen.Sollte == 1 || k.Marker[static_cast<std::size_t>(tKK::kkSollteAktiv)]) k.Seite = 1;
        if (Kontenladen.Sollte == 2 || k.Marker[static_cast<std::size_t>(tKK::kkSolltePassiv)]) k.Seite = 2;
    } else {
        // Outside the chart the side is a separate S or H, at the end of the line or between
        // blanks. "1000 S Kasse" loses the two characters " S" and becomes "1000 Kasse"; the blank
        // behind stays as separator.
        auto seite = [&](std::string_view zwei) {
            if (z.size() >= 2 && z.compare(z.size() - 2, 2, zwei) == 0) {
                z.erase(z.size() - 2);
                return true;
            }
            const auto p = z.find(std::string(zwei) + " ");
            if (p == std::string::npos) return false;
            z.erase(p, 2);
            return true;
        };
        if (seite(" S")) k.Seite = 1;
        if (seite(" H")) k.Seite = 2;
    }

    // Designation: a letter, a number, or both.
    FuehrendeLeerzeichenEntfernen(z);
    std::size_t textanfang = 0;
    // A letter counts only with a blank behind it. "K 1000 Kasse" gives letter K, number 1000 and
    // text from index 5 of the shortened line; in "K Kasse" no number follows, which is allowed,
    // and the text starts at 0.
    if (z.size() >= 2 && IstKontobuchstabe(z[0]) && z[1] == ' ') {
        k.Buchstabe = static_cast<std::uint8_t>(z[0]);
        z.erase(0, 2);
        FuehrendeLeerzeichenEntfernen(z);
        if (KontonummerLesen(z)) {
            k.Nummer = Kontenmengenauswertung.GeleseneKontonummer;
            textanfang = k.Nummer.size() + 1;
        }
    } else {
        if (!KontonummerLesen(z)) {
            FehlerMelden(
                1,
                "Falsche Angabe eines Kontos. Richtig ist: (Ust) Konto-Buchstabe Kontonummer (2-9 Stellen) "
                "Konto-Erklärung wobei zumindest Konto-Buchstabe oder Kontonummer angegeben werden muss."_cp
                    .data());
            return false;
        }
        k.Nummer = Kontenmengenauswertung.GeleseneKontonummer;
        std::size_t p = k.Nummer.size();
        while (p < z.size() && z[p] == ' ') ++p;
        // The letter may also follow the number: in "1000 K Kasse" p is 5 and the text starts at
        // 7. A text that begins with a single letter and a blank is therefore read as having an
        // account letter.
        if (p + 1 < z.size() && IstKontobuchstabe(z[p]) && z[p + 1] == ' ') {
            k.Buchstabe = static_cast<std::uint8_t>(z[p]);
            textanfang = p + 2;
        } else {
            textanfang = k.Nummer.size() + 1;
        }
    }

    // For a bare number such as "1000" the start index 5 lies behind the end, and the text is
    // empty.
    std::string text = textanfang < z.size() ? z.substr(textanfang) : std::string();
    FuehrendeLeerzeichenEntfernen(text);
    // Cut before the trailing blanks go, so a blank that ends up last through the cut is removed
    // too.
    if (text.size() > 255) text.resize(255);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    k.Text = std::move(text);

    // Only the chart defines numbers; the other readers name existing ones. A duplicate is
    // reported, yet the line still counts as read.
    if (Konten.Leseart.Kontenplan && !k.Nummer.empty() && Konten.Nummernindex.count(k.Nummer) > 0)
        FehlerMelden(1, "Die Kontonummer \"" + k.Nummer + "\" ist zweimal verwendet!");
    return true;
}

}  // namespace km
