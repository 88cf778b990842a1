/*
 * Loads the chart of accounts and offers services on the loaded settings, such as placeholder
 * replacement and arithmetic. KontenLaden reads the chart twice: the first pass counts lines so
 * that the tables can be sized, the second registers accounts and applies settings, and then come
 * the checks, the derived sets and the sort orders. What one line means for the next, such as the
 * current header code, open subgroups and switches, lives in Kontenladen, and the account line
 * just parsed in Kontozeile. Both passes start from the same condition variables, because
 * otherwise they could take different sections and the count would not fit.
 */
#include "accounts/chart/chart_loader.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <variant>

#include "base/text/amounts.h"
#include "accounts/chart/account_sets.h"
#include "accounts/chart/chart_file.h"
#include "accounts/year/periods.h"
#include "base/text/code_pages.h"
#include "base/logic/conditions.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "base/logic/formula.h"
#include "base/frontend.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/files/processing_log.h"
#include "base/text/text_basics.h"

namespace km {

namespace {


std::string T(std::string_view s) {
    return std::string(s);
}

bool IstBedingungszeile(const std::string& z);

// Without a screen the line is dropped.
void Zeile(const std::string& text) {
    if (Bildschirm) Bildschirm->ZeileZeigen(text, false);
}

// The whole text apart from outer blanks must be the number: "12a", an empty text and a value too
// large for Z all fail. On failure the target keeps its value, which callers rely on to keep an
// earlier setting.
template <typename Z>
bool GanzzahlLesen(const std::string& text, Z& wert) {
    const std::string t = OhneRandblanks(text);
    if (t.empty()) return false;
    Z w{};
    auto [ende, fehler] = std::from_chars(t.data(), t.data() + t.size(), w);
    if (fehler != std::errc() || ende != t.data() + t.size()) return false;
    wert = w;
    return true;
}

// Read as 32 bits and range-checked before the narrowing, so 300 or -1 is refused and not wrapped
// into a valid byte.
bool ByteLesen(const std::string& text, std::uint8_t& wert) {
    std::int32_t w = 0;
    if (!GanzzahlLesen(text, w) || w < 0 || w > 255) return false;
    wert = static_cast<std::uint8_t>(w);
    return true;
}

void MengeAufnehmen(std::int32_t konto, int menge) {
    KontoInMengeAufnehmen(konto, menge);
}

// ---------------------------------------------------------------------------------
// Setting lines

void NichtLesbar(std::string_view was) {
    FehlerMelden(1, "Bei \"" + T(was) + "\" kann die Zahl nicht gelesen werden.");
}

// Called from the first pass alone; the second ignores the lines of code 119. The first word found
// decides, so "vierteljährlich" must be tested before "jährlich", which it contains.
void ProtokollzeileAnwenden(const std::string& z) {
    if (Enthaelt(z, "deaktiviert"))
        Daten.Protokollfunktion = 0;
    else if (Enthaelt(z, "täglich"_cp))
        Daten.Protokollfunktion = 1;
    else if (Enthaelt(z, "wöchentlich"_cp))
        Daten.Protokollfunktion = 2;
    else if (Enthaelt(z, "monatlich"))
        Daten.Protokollfunktion = 3;
    else if (Enthaelt(z, "vierteljährlich"_cp))
        Daten.Protokollfunktion = 4;
    else if (Enthaelt(z, "jährlich"_cp))
        Daten.Protokollfunktion = 5;
    else if (Enthaelt(z, "ateiname"))
        Daten.Protokollkommentar = true;
    else if (Enthaelt(z, "rotokollier")) {
        // The added blank lets "AB " match at the end of the line too, while "ABLIST" does not
        // trigger it. The tests are independent, so one line may switch on several kinds.
        const std::string p = InGrossbuchstabenMitUmlauten(z) + " ";
        if (Enthaelt(p, "KONT")) Daten.ProtokollEdtyp[1] = true;
        if (Enthaelt(p, "BUCHUNG")) Daten.ProtokollEdtyp[2] = true;
        if (Enthaelt(p, "ABLIST")) Daten.ProtokollEdtyp[3] = true;
        if (Enthaelt(p, "AB ")) Daten.ProtokollEdtyp[4] = true;
        if (Enthaelt(p, "BUDGET")) Daten.ProtokollEdtyp[5] = true;
        if (Enthaelt(p, "SCHEMA") || Enthaelt(p, "SKRIPT")) Daten.ProtokollEdtyp[6] = true;
        if (Enthaelt(p, "ANE")) Daten.ProtokollEdtyp[7] = true;
    } else if (z.size() >= 2) {
        Fehlerzeile("Ungültige Eingabe \""_cp.data() + z + "\" bei ***Protokoll");
    }
}

// Takes either a rate such as "Voll 20,0 %" or a date line "ab 01.07.20". The row is 0 for header
// code 101 and 1 for code 201.
void StandardMwstZeile(int reihe, const std::string& z) {
    if (z.find('%') != std::string::npos) {
        // Reading the first character needs a line that is not empty; empty lines are classed as
        // Leer and do not get here.
        const char c = GrossbuchstabeMitUmlauten(z[0]);
        tU art = tU::UFehler;
        if (c == 'H') art = tU::Halb;
        if (c == 'V') art = tU::Voll;
        if (c == 'S') art = tU::Sonderm;
        if (art != tU::UFehler) {
            std::string zahl;
            // Digits and separators are gathered from the entire line, so it must hold no number
            // besides the rate. "Voll 20,0 %" gives "20,0" and is stored as the factor 1.2.
            for (char ch : z)
                if ((ch >= '0' && ch <= '9') || ch == '.' || ch == ',') zahl += ch;
            double satz = 0.0;
            if (!KommazahlLesen(zahl, satz)) {
                FehlerMelden(1, "Der Mwst-Betrag kann nicht gelesen werden.");
                return;
            }
            Daten2.tMwstDaten[static_cast<std::size_t>(reihe)][static_cast<std::size_t>(art)] =
                1.0 + satz / 100.0;
            return;
        }
    } else if (z.size() >= 2 && z.compare(0, 2, "ab") == 0) {
        // Skips "ab" and the character behind it. A line with nothing further gives an empty date,
        // which is handed on and reported if it yields code 0.
        const std::string datum = z.size() > 3 ? OhneRandblanks(z.substr(3)) : std::string();
        const tDatumscode code = TTMMJJZuDatum(datum);
        if (code == 0) {
            FehlerMelden(
                1, "Die Zeile mit dem Datum, ab dem der neue Mwstbetrag gilt, kann nicht gelesen werden.");
            return;
        }
        Daten.NeuesMwstDatumSt = datum.substr(0, 8);
        Daten.NeuesMwstDatum = code;
        return;
    }
    FehlerMelden(1, "Die Zeile mit den Mehrwertsteuerbeträgen kann nicht gelesen werden."_cp.data());
}

// Needs three words: name, first day and last day. A line of a single character is passed over
// without a report.
void ZeitraumZeile(const std::string& z) {
    if (z.size() == 1) return;
    auto& L = Kontenladen;
    const std::string falsch = "Bei \"Zeiträume\" muss \"NAME MM.TT MM.TT\" geschrieben werden."_cp.data();
    WoerterZerlegen(z, 1);
    if (Woerter[3].empty()) {
        FehlerMelden(1, falsch);
        return;
    }
    // Checked before the entry is taken, because ZeitraumZeile is the index of the next free row.
    if (L.ZeitraumZeile >= FreieZeitraumeintraege) {
        FehlerMelden(
            1, "Im Kontenplan sind höchstens 26 Zeiträume zulässig; die Zeile wird übergangen."_cp.data());
        return;
    }
    auto& e = Zeitraeume.Zeitraumtabelle[static_cast<std::size_t>(L.ZeitraumZeile)];
    e.Name = Woerter[1].substr(0, 20);
    e.Anfang = TTMMZuTagescode(Woerter[2]);
    e.Ende = TTMMZuTagescode(Woerter[3]);
    // The row is used up even if one of the dates came back as 0; the report below is the only
    // reaction to that.
    L.ZeitraumZeile += 1;
    if (e.Anfang == 0 || e.Ende == 0) FehlerMelden(1, falsch);
}

void AusgabepfadSetzen(std::string z) {
    while (!z.empty() && (z.back() == ' ' || z.back() == '/')) z.pop_back();
    if (z.empty()) return;
    Ausgabe.Ausgabepfadmuster = z;
    const auto stern = z.find('*');
    if (stern != std::string::npos && Bildschirm) z.replace(stern, 1, Bildschirm->JahrName());
    Ausgabe.AusgabepfadAktuell = z;
}

void MwstZeitraumZeile(std::uint8_t, const std::string& z) {
    auto& L = Kontenladen;
    // The limit is tested before StringToMwst gets the row number, and the counter moves on only
    // for lines that were handed over.
    if (L.MwstZeile >= MwstZeitraeume) {
        FehlerMelden(1,
                     "Im Kontenplan sind höchstens 10 Mehrwertsteuer-Zeiträume zulässig; die Zeile wird "
                     "übergangen."_cp.data());
        return;
    }
    StringToMwst(L.MwstZeile, z);
    L.MwstZeile += 1;
}

void UmrechnungskursZeile(std::uint8_t, const std::string& z) {
    // Read into a local first, so an unreadable line leaves the previous rate alone.
    double kurs = 0.0;
    if (KommazahlLesen(z, kurs))
        Daten.EuroUmrechnung = kurs;
    else
        NichtLesbar("Euro-Umrech...");
}

// The first such header gives the places of amounts, every later one those of items.
void StellenZeile(std::uint8_t, const std::string& z) {
    auto& L = Kontenladen;
    std::uint8_t& ziel = L.ErsteStellenzeile ? Daten.DMStellen : Daten.Gegenstandsstellen;
    // Cleared before the number is read: an unreadable first line still uses up the first place,
    // and the next line goes to Gegenstandsstellen.
    L.ErsteStellenzeile = false;
    if (!ByteLesen(z, ziel)) NichtLesbar("Anzahl der Stellen...");
}

// The chart's lines replace the ones the settings gave, from its first such line on.
void KontenanfangZeile(std::uint8_t code, const std::string& z) {
    auto& L = Kontenladen;
    // Both lists are emptied together, whichever of the codes 105 and 106 comes first. A chart
    // that fills only one of them leaves the other empty.
    if (!L.KontenanfangGeleert) {
        Daten3.Kontenanfang[0].clear();
        Daten3.Kontenanfang[1].clear();
        L.KontenanfangGeleert = true;
    }
    Daten3.Kontenanfang[code == 105 ? 1 : 0].push_back(z);
}

// Can switch the two options on but not off, and other lines are ignored without a report.
void SchweizZeile(std::uint8_t, const std::string& z) {
    if (Enthaelt(z, "appen"))
        Daten.Rappenrundung = true;
    else if (Enthaelt(z, "ochkomma"))
        Daten.Hochkomma = true;
}

void SitzungZeile(std::uint8_t, const std::string& z) {
    const std::string p = InGrossbuchstabenMitUmlauten(z);
    // Starts at 1, since 0 stands for a period not set and is replaced in
    // EinstellungenVervollstaendigen. The line must equal the name in full, in any case.
    for (std::size_t n = 1; n < Sitzungsperiodennamen.size(); ++n) {
        if (p == InGrossbuchstabenMitUmlauten(Sitzungsperiodennamen[n])) {
            Daten.Sitzungsperiode = static_cast<std::uint8_t>(n);
            return;
        }
    }
    if (!z.empty()) FehlerMelden(1, "Bei ***Sitzung wurde eine unbekannte Periode angegeben.");
}

// The first matching word wins. The warning switch has its own field and leaves the choice between
// relative and absolute untouched.
void MwstInterpretationZeile(std::uint8_t, const std::string& z) {
    const std::string p = InGrossbuchstabenMitUmlauten(z);
    if (Enthaelt(p, "RELATIV"))
        Daten.MwstAbsolut = false;
    else if (Enthaelt(p, "ABSOLUT"))
        Daten.MwstAbsolut = true;
    else if (Enthaelt(p, "WARN"))
        Daten.MwstAltAlgoTest = true;
    else
        Fehlerzeile("Ungültige Eingabe unterhalb von ***Interpretation Mehrwertsteuer"_cp.data());
}

// How the lines under a setting header are taken.
enum class tEinstellungsart : std::uint8_t {
    Text,             // the line, cut to `Laenge`
    Byte,             // a number from 0 to 255; else reported, naming the setting `Meldung`
    Ganzzahl,         // a whole number; else 0 and the error line `Meldung`
    JaNein,           // true when the line starts with "ja" in any case
    Anmeldezeitraum,  // "12", "4" or "1" give 0, 1, 2; else the error line `Meldung`
    Eigene,           // `Anwenden` takes the line
};

// One setting header by its code: the field its lines set and how long a text may be,
// or, for `Eigene`, the function that takes its lines.
struct tEinstellung {
    std::uint8_t Code;
    tEinstellungsart Art;
    // The pointer type must fit Art: string for Text, byte for Byte, int32 for Ganzzahl and
    // Anmeldezeitraum, bool for JaNein, none for Eigene. EinstellungszeileAnwenden fetches it with
    // std::get, which throws on a mismatch, and the compiler does not notice a wrong pairing in
    // the table.
    std::variant<std::monostate, std::string*, std::uint8_t*, std::int32_t*, bool*> Feld;
    std::size_t Laenge;
    std::string_view Meldung;
    void (*Anwenden)(std::uint8_t code, const std::string& zeile);
};

// The setting headers of the chart. The lines of a code not here are ignored: 0 (an
// unknown header), 255 (before the first header) and 119, whose lines the first pass
// reads.
const tEinstellung* EinstellungSuchen(std::uint8_t code) {
    using A = tEinstellungsart;
    // Built on the first call and kept. The rows hold addresses of fields in global objects;
    // assigning new values to those objects is fine, since their addresses stay the same.
    static const tEinstellung tabelle[] = {
        {101, A::Eigene, {}, 0, {}, [](std::uint8_t, const std::string& z) { StandardMwstZeile(0, z); }},
        {201, A::Eigene, {}, 0, {}, [](std::uint8_t, const std::string& z) { StandardMwstZeile(1, z); }},
        {202, A::Eigene, {}, 0, {}, MwstZeitraumZeile},
        {102, A::Text, &Daten.Firma, 255, {}, nullptr},
        {111, A::Text, &Daten.SteuerNr, 30, {}, nullptr},
        {109, A::Text, &Daten.Steuerberater, 255, {}, nullptr},
        {110, A::Eigene, {}, 0, {}, UmrechnungskursZeile},
        {103, A::Byte, &Daten.PlatzBuchungstexte, 0, "Platz für..."_cp, nullptr},
        {104, A::Eigene, {}, 0, {}, StellenZeile},
        {105, A::Eigene, {}, 0, {}, KontenanfangZeile},
        {106, A::Eigene, {}, 0, {}, KontenanfangZeile},
        {107, A::Eigene, {}, 0, {}, [](std::uint8_t, const std::string& z) { AusgabepfadSetzen(z); }},
        {112, A::Eigene, {}, 0, {}, [](std::uint8_t, const std::string& z) { ZeitraumZeile(z); }},
        {113, A::Anmeldezeitraum, &Daten.Ust_Zeitraum, 0,
         "nicht zulässiger Umsatzsteuer-Voranmeldungs-Zeitraum (nur 12, 4, 1 erlaubt)"_cp, nullptr},
        {114, A::Anmeldezeitraum, &Daten.Lst_Zeitraum, 0,
         "nicht zulässiger Lohnsteueranmeldungs-Zeitraum (nur 12, 4, 1 erlaubt)"_cp, nullptr},
        {115, A::Ganzzahl, &Daten.FinanzamtNr, 0, "Ungültige 4-stellige Finanzamt-Nr"_cp, nullptr},
        {116, A::Text, &Kontenladen.Ausgangskorb, 255, {}, nullptr},
        {117, A::Ganzzahl, &Daten.AnzahlArbeitnehmer, 0, "Ungültige Eingabe von Anzahl Arbeitnehmer"_cp,
         nullptr},
        {118, A::Eigene, {}, 0, {}, SchweizZeile},
        {120, A::Byte, &Daten.resetdatTrials, 0, "Leseversuche", nullptr},
        {121, A::JaNein, &Daten.GegAusfuehrlich, 0, {}, nullptr},
        {122, A::JaNein, &Daten.GegIgnoriereGrossKlein, 0, {}, nullptr},
        {123, A::Eigene, {}, 0, {}, SitzungZeile},
        {124, A::Eigene, {}, 0, {}, MwstInterpretationZeile},
        {125, A::Text, &Daten2.ZeriBinary, 99, {}, nullptr},
        {126, A::Text, &Daten2.DatevBerater, 19, {}, nullptr},
        {127, A::Text, &Daten2.DatevMandant, 19, {}, nullptr},
    };
    for (const tEinstellung& e : tabelle)
        if (e.Code == code) return &e;
    return nullptr;
}

// Called for each active line under a header that opens no account group. Several lines under one
// Text header overwrite each other, so the last one stays.
void EinstellungszeileAnwenden(std::uint8_t code, const std::string& z) {
    const tEinstellung* e = EinstellungSuchen(code);
    if (!e) return;
    switch (e->Art) {
        case tEinstellungsart::Text:
            *std::get<std::string*>(e->Feld) = z.substr(0, e->Laenge);
            break;
        case tEinstellungsart::Byte:
            // An unreadable byte keeps the old value, whereas an unreadable whole number below is
            // set to 0.
            if (!ByteLesen(z, *std::get<std::uint8_t*>(e->Feld))) NichtLesbar(e->Meldung);
            break;
        case tEinstellungsart::Ganzzahl: {
            std::int32_t& zahl = *std::get<std::int32_t*>(e->Feld);
            if (!GanzzahlLesen(z, zahl)) {
                zahl = 0;
                Fehlerzeile(std::string(e->Meldung));
            }
            break;
        }
        // Only the first two characters count: "Ja", "JA" and "jawohl" give true, anything else
        // false without a report.
        case tEinstellungsart::JaNein:
            *std::get<bool*>(e->Feld) = InGrossbuchstabenMitUmlauten(z.substr(0, 2)) == "JA";
            break;
        case tEinstellungsart::Anmeldezeitraum: {
            std::int32_t& zahl = *std::get<std::int32_t*>(e->Feld);
            // Compared as text and not as a number, so "012" is refused. A refused value leaves
            // the field as it was.
            if (z == "12")
                zahl = 0;
            else if (z == "4")
                zahl = 1;
            else if (z == "1")
                zahl = 2;
            else
                Fehlerzeile(std::string(e->Meldung));
            break;
        }
        case tEinstellungsart::Eigene:
            e->Anwenden(code, z);
            break;
    }
}

// ---------------------------------------------------------------------------------
// User sets of the chart

void GruppennameDoppeltMelden(const std::string& name) {
    FehlerMelden(
        1, "Im Kontenplan ist die Gruppe bzw. Kontenmenge mit dem Namen " + name + " schon vergeben worden!");
}

// Adds the account to the brace set of this name and creates the set on first use. With "{Auto}"
// on account 3 and "{Auto:Fuhrpark}" on account 7, the set first bears its own name as
// explanation, then gets "Fuhrpark".
void ZusatzgruppeEintragen(std::int32_t konto, const std::string& name, const std::string& erklaerung) {
    if (tHeapmenge* h = HeapmengeSuchen(name)) {
        // Brace sets and bracket subgroups share one name space. If a subgroup has the name, the
        // account is not added anywhere.
        if (h->Art != tGruppentyp::gGeschweifte) {
            GruppennameDoppeltMelden(name);
            return;
        }
        LongsetEinfuegen(h->Mitglieder, konto);
        if (!erklaerung.empty()) {
            // An explanation equal to the name means none was given yet. A later second one is
            // reported and dropped, but the account has already been added above.
            if (h->Erklaerung == h->Name)
                h->Erklaerung = erklaerung;
            else
                FehlerMelden(1, "Zweimalige Beschreibung der Zusatzgruppe {" + name + "}");
        }
        return;
    }
    tHeapmenge& h = HeapmengeAnhaengen(name);
    h.Art = tGruppentyp::gGeschweifte;
    h.Ebene = 1;
    h.Eltern = nullptr;
    h.Erklaerung = erklaerung.empty() ? h.Name : erklaerung;
    LongsetEinfuegen(h.Mitglieder, konto);
}

void UntergruppeOeffnen(const std::string& zeile) {
    auto& L = Kontenladen;
    // Raised even for a level that is refused below, so that its closing line lowers the count
    // again and the outer levels stay matched.
    L.Ebene += 1;
    const std::int32_t e = L.Ebene;
    if (e > MaxUntergruppenebenen) {
        FehlerMelden(
            1,
            "Im Kontenplan sind höchstens 12 Ebenen selbst definierter Kontenmengen zulässig; die Zeile "
            "wird übergangen."_cp.data());
        return;
    }
    const auto klammer = zeile.find('(');
    std::string name;
    // Blanks are left out of the name: "***  Bank Konten (Alle Banken" gives the name "BankKonten"
    // and the explanation "Alle Banken".
    for (std::size_t k = 3; k < klammer && k < zeile.size(); ++k)
        if (zeile[k] != ' ') name += zeile[k];
    std::string erklaerung = klammer == std::string::npos ? std::string() : zeile.substr(klammer + 1);
    // If only blanks follow the bracket, find_first_not_of returns npos, and the minimum turns
    // that into the full length, so everything is erased.
    erklaerung.erase(0, std::min(erklaerung.find_first_not_of(' '), erklaerung.size()));
    if (erklaerung.size() > 99) erklaerung.resize(99);

    // Cleared before the checks, so a refused subgroup leaves an empty slot that GruppenEintragen
    // skips and not the set of an earlier sibling.
    L.Untergruppen[static_cast<std::size_t>(e)] = nullptr;
    if (tHeapmenge* h = HeapmengeSuchen(name)) {
        // A name met again on the same level continues its set, which makes it possible to fill
        // one subgroup from several places. The set keeps the parent from its first opening.
        if (h->Ebene == e && h->Art == tGruppentyp::gRunde)
            L.Untergruppen[static_cast<std::size_t>(e)] = h;
        else if (h->Art == tGruppentyp::gGeschweifte)
            GruppennameDoppeltMelden(name);
        else
            FehlerMelden(1, "Im Kontenplan ist die Gruppe " + name +
                                " zweimal vergeben, und zwar in unterschiedlichen Ebenen");
        return;
    }
    tHeapmenge& h = HeapmengeAnhaengen(name);
    h.Art = tGruppentyp::gRunde;
    // Null on the top level, and also when the enclosing subgroup was refused.
    h.Eltern = e > 1 ? L.Untergruppen[static_cast<std::size_t>(e - 1)] : nullptr;
    h.Gruppen.reset();
    // Only an account group is a group of the members; a subgroup opened above the first
    // group header or under a setting header must not count as mixed for that alone.
    if (IstKontengruppe(L.Kopfcode)) h.Gruppen.set(L.Kopfcode);
    h.Ebene = static_cast<std::uint8_t>(e);
    h.Erklaerung = erklaerung.empty() ? h.Name : erklaerung;
    // This slot and Eltern hold plain addresses, so sets appended later must not move the existing
    // ones in memory.
    L.Untergruppen[static_cast<std::size_t>(e)] = &h;
}

// ---------------------------------------------------------------------------------
// Account lines

bool KK(tKK m) {
    return Kontozeile.Marker[static_cast<std::size_t>(m)];
}

// Puts the account into its automatic slot and the matching sets. Here richtung is 1 for input tax
// and 0 for output tax, and haelfte is 1 for the account that applies from the new VAT date.
void AutoMwstKontoEintragen(std::int32_t konto, int richtung, tU art, int haelfte) {
    // Two slots per kind and eight per direction. With kinds up to 3 the highest slot is 8 + 6 + 1
    // = 15, which must stay below 16, because AutomatikkontenEintragen uses 16 to 20 for the
    // profit accounts.
    const int slot = richtung * 8 + static_cast<int>(art) * 2 + haelfte;
    auto& a = Konten.Automatikkonten;
    // The first account keeps the slot. The second is reported and enters none of the tax sets
    // below.
    if (a[static_cast<std::size_t>(slot)] != 0) {
        const char* artname = art == tU::Halb ? "halb" : art == tU::Voll ? "voll" : "sonder";
        FehlerMelden(
            1,
            std::string("Zweites ") + (richtung == 1 ? "Vst" : "Ust") + "-" + artname +
                "-Konto definiert. Es dürfen nur maximal 2 (Schweiz 3) Auto-Umsatzsteuer- und 2 (Schweiz 3) "
                "Auto-Vorsteuerkonten definiert werden. (AutoUst) entspricht (AutoUstH) und (AutoUstV), bei "
                "Vorsteuer analog"_cp.data());
        return;
    }
    a[static_cast<std::size_t>(slot)] = konto;
    MengeAufnehmen(konto, Menge::UMSATZSTEUERKONTEN);
    if (richtung == 1) {
        MengeAufnehmen(konto, Menge::VORSTEUERKONTO);
        MengeAufnehmen(konto, art == tU::Halb      ? Menge::VORSTEUERHALBKONTO
                              : art == tU::Sonderm ? Menge::VORSTEUERSONDERKONTO
                                                   : Menge::VORSTEUERVOLLKONTO);
    } else {
        MengeAufnehmen(konto, Menge::UMSATZSTEUERKONTO);
        MengeAufnehmen(konto, art == tU::Halb      ? Menge::UMSATZSTEUERHALBKONTO
                              : art == tU::Sonderm ? Menge::UMSATZSTEUERSONDERKONTO
                                                   : Menge::UMSATZSTEUERVOLLKONTO);
    }
}

// Maps one marker to the arguments of AutoMwstKontoEintragen.
struct tAutoMarker {
    tKK marker;
    int richtung;
    tU art;
    int haelfte;
};

// The markers with a kind stand before the general ones, which register as Voll, and the search
// stops at the first hit. Both tables must keep eight rows, because AutomatikkontenEintragen
// counts to 8 for either.
constexpr tAutoMarker VorDemStichtag[] = {
    {tKK::kkAutoVstV, 1, tU::Voll, 0},    {tKK::kkAutoVstH, 1, tU::Halb, 0},
    {tKK::kkAutoVstS, 1, tU::Sonderm, 0}, {tKK::kkAutoUstV, 0, tU::Voll, 0},
    {tKK::kkAutoUstH, 0, tU::Halb, 0},    {tKK::kkAutoUstS, 0, tU::Sonderm, 0},
    {tKK::kkAutoVst, 1, tU::Voll, 0},     {tKK::kkAutoUst, 0, tU::Voll, 0}};
constexpr tAutoMarker AbDemStichtag[] = {
    {tKK::kkAutoVstVN, 1, tU::Voll, 1},    {tKK::kkAutoVstHN, 1, tU::Halb, 1},
    {tKK::kkAutoVstSN, 1, tU::Sonderm, 1}, {tKK::kkAutoUstVN, 0, tU::Voll, 1},
    {tKK::kkAutoUstHN, 0, tU::Halb, 1},    {tKK::kkAutoUstSN, 0, tU::Sonderm, 1},
    {tKK::kkAutoVstN, 1, tU::Voll, 1},     {tKK::kkAutoUstN, 0, tU::Voll, 1}};

// Registers one account line; false only after the fatal report.
// The VAT markers of the account line and the sets they put the account in.
void KontoMwstEintragen(std::int32_t i, std::uint8_t g) {
    auto& L = Kontenladen;
    const tKontozeile& k = Kontozeile;
    // A VAT marker fits groups 1, 2, 4 and 7, or any group while ***MWST EIN is in force.
    // Elsewhere it is reported, yet the sets below still receive the account.
    if (k.Mwstart != tU::Verboten && g != 1 && g != 2 && g != 4 && g != 7 && !L.Mwst)
        FehlerMelden(1,
                     "Standardwert für Mwst. darf nur bei Aufwandskonten, Ertragskonten, Anlagekonten und "
                     "ImmerUmlaufkonten angegeben werden!"_cp.data());
    if (k.Netto) {
        // Net booking needs a rate to work with, so neither a missing marker nor (o) will do, and
        // the account is then left out of the set.
        if (k.Mwstart == tU::Verboten || k.Mwstart == tU::Null)
            FehlerMelden(
                2, "(n) Nettobuchungskonten darf nur in Verbindung mit (v), (h) oder (s) gesetzt werden.");
        else
            MengeAufnehmen(i, Menge::NETTOBUCHUNGSKONTEN);
    }
    if (k.Rappen) MengeAufnehmen(i, Menge::RAPPENRUNDUNGSKONTEN);
    if (k.AnderMwst) MengeAufnehmen(i, Menge::ANDERMWSTKONTEN);
    // An account without a VAT marker is Verboten and enters none of these sets; that is different
    // from (o), which has a set of its own.
    switch (k.Mwstart) {
        case tU::Voll:
            MengeAufnehmen(i, Menge::VOLLEMWSTKONTEN);
            break;
        case tU::Halb:
            MengeAufnehmen(i, Menge::HALBEMWSTKONTEN);
            break;
        case tU::Sonderm:
            MengeAufnehmen(i, Menge::SONDERMWSTKONTEN);
            break;
        case tU::Null:
            MengeAufnehmen(i, Menge::OHNEMWSTKONTEN);
            break;
        default:
            break;
    }
    if (k.Zwingend) MengeAufnehmen(i, Menge::RIGIDEMWSTKONTEN);
}

// A twin account (N) after an account marked (A) replaces it from the new VAT date on.
void ZwillingskontoEintragen(std::int32_t i) {
    auto& L = Kontenladen;
    const tKontozeile& k = Kontozeile;
    // Looks at the account registered just before, as KontozeileVerarbeiten noted it. If account
    // 12 had (A), then 13 becomes its successor, even when the (N) is missing and reported.
    if (L.VorigesKontoAlt && KontoindexGueltig(L.VorigesKonto)) {
        Konten.Nachfolgekonto[static_cast<std::size_t>(L.VorigesKonto)] = i;
        if (!k.NeuZwilling)
            FehlerMelden(
                1,
                "Nach einem mit (A) markierten Konto muss das nächste Konto mit (N) als Zwillingskonto "
                "markiert sein"_cp.data());
    } else if (k.NeuZwilling) {
        FehlerMelden(1,
                     "Es wurde ein Zwillingskonto (N) definiert, ohne dass das vorangegangene Konto mit (A) "
                     "markiert wurde.");
    }
}

// The account letter, number and explanation.
void KontonamenEintragen(std::int32_t i) {
    auto& L = Kontenladen;
    const tKontozeile& k = Kontozeile;
    const auto ui = static_cast<std::size_t>(i);
    if (k.Buchstabe != 0) {
        // Letters are unique. On a clash the first account keeps the letter, and this one is
        // registered without it but with number and text.
        if (Konten.Buchstabenkonto[k.Buchstabe] == 0) {
            Konten.Buchstabenkonto[k.Buchstabe] = i;
            Konten.Buchstaben[ui] = k.Buchstabe;
        } else {
            FehlerMelden(1, "Der Konto-Buchstabe \"" + std::string(1, static_cast<char>(k.Buchstabe)) +
                                "\" ist zweimal verwendet!");
        }
    }

    Konten.Nummern[ui] = k.Nummer;
    Konten.Erklaerungen[ui] = k.Text;
    NummerEintragen(i, k.Nummer);
    L.LaengsteNummer = std::max(L.LaengsteNummer, k.Nummer.size());
}

// The sides, list kinds and markers of the account line.
void KontoartenEintragen(std::int32_t i) {
    auto& L = Kontenladen;
    const tKontozeile& k = Kontozeile;
    const auto ui = static_cast<std::size_t>(i);
    // Both sides are cleared first, so the account ends up on one side at most.
    LongsetEntfernen(Konten.Kontenmengen[Menge::Sollseite], i);
    LongsetEntfernen(Konten.Kontenmengen[Menge::Habenseite], i);
    if (k.Seite == 1) MengeAufnehmen(i, Menge::Sollseite);
    if (k.Seite == 2) MengeAufnehmen(i, Menge::Habenseite);

    const bool liste = KK(tKK::kkListenkonto) || KK(tKK::kkDListenkonto) || KK(tKK::kkFixListenkonto) ||
                       KK(tKK::kkAfaListenkonto);
    // One of the four list markers is enough for the general list set; the special kinds are added
    // on top, and several may apply together.
    if (liste) {
        MengeAufnehmen(i, Menge::LISTENKONTEN);
        if (KK(tKK::kkDListenkonto)) MengeAufnehmen(i, Menge::DATUMSLISTENKONTEN);
        if (KK(tKK::kkAfaListenkonto)) MengeAufnehmen(i, Menge::AFALISTENKONTEN);
        if (KK(tKK::kkFixListenkonto)) MengeAufnehmen(i, Menge::FIXLISTENKONTEN);
        // A first letter of 0 means no ***GBT types are in force here. Otherwise the account gets
        // its own copy of the template, because later ***GBT lines change the template and
        // BuchungstypmengenBilden fills the sets account by account.
        if (L.GbtVorlage.Buchstaben[0] != 0) {
            Konten.Buchungstypen[ui] = std::make_unique<tKontoGBT>(L.GbtVorlage);
            Konten.Buchungstyptexte[ui] = std::make_unique<tKontoStGBT>(L.GbtTexte);
        }
    }

    // The section switch and the account's own marker have the same effect, here as well as for
    // the two expected sides below.
    if (L.Belegnummer || KK(tKK::kkBelegnummerkonto) || KK(tKK::kkBuchungsnummerkonto))
        MengeAufnehmen(i, Menge::BELEGNUMMERKONTEN);
    if (L.Sollte == 1 || KK(tKK::kkSollteAktiv)) MengeAufnehmen(i, Menge::SOLLTEAKTIVKONTEN);
    if (L.Sollte == 2 || KK(tKK::kkSolltePassiv)) MengeAufnehmen(i, Menge::SOLLTEPASSIVKONTEN);
    if (KK(tKK::kkVerrechnung)) MengeAufnehmen(i, Menge::VERRECHNUNGSKONTEN);

    // Inside a ***MWST EIN section a VAT marker turns from optional into required. An account
    // without one is reported and stays out of the permitted set.
    if (L.Mwst) {
        if (k.Mwstart == tU::Verboten)
            FehlerMelden(
                1,
                "Hinter \"***Mwst ein\" müssen zwingend Kontenangaben mit (o) (h) (v) (s) folgen"_cp.data());
        else
            MengeAufnehmen(i, Menge::ERLAUBTEMWSTKONTEN);
    }
}

// The additional groups in brackets.
void KlammergruppenEintragen(std::int32_t i) {
    // Splits what KontozeileZerlegen joined. "Bank:Konten|Kasse" yields the name Bank with
    // explanation Konten, then the name Kasse with none.
    const tKontozeile& k = Kontozeile;
    if (!k.Klammergruppen.empty()) {
        std::size_t anfang = 0;
        for (;;) {
            const auto ende = k.Klammergruppen.find('|', anfang);
            // For the last entry ende is npos and the length becomes a huge number, which substr
            // limits to the end of the text. The same holds for a name without a colon.
            const std::string eintrag = k.Klammergruppen.substr(anfang, ende - anfang);
            const auto doppelpunkt = eintrag.find(':');
            std::string name = eintrag.substr(0, doppelpunkt);
            std::string erklaerung;
            if (doppelpunkt != std::string::npos) {
                erklaerung = eintrag.substr(doppelpunkt + 1);
                // One blank after the colon is dropped, so "{Bank: Konten}" and "{Bank:Konten}"
                // explain the set alike.
                if (!erklaerung.empty() && erklaerung[0] == ' ') erklaerung.erase(0, 1);
                if (erklaerung.size() > 199) erklaerung.resize(199);
            }
            ZusatzgruppeEintragen(i, name, erklaerung);
            if (ende == std::string::npos) break;
            anfang = ende + 1;
        }
    }
}

// The automatic accounts (VAT, profit and loss, counter account); false after a fatal report.
bool AutomatikkontenEintragen(std::int32_t i, std::uint8_t g) {
    auto& L = Kontenladen;
    const tKontozeile& k = Kontozeile;
    bool automatisch = false;
    // From each table at most one marker is taken, so an account can serve before and after the
    // new VAT date, but for one kind each.
    for (const auto* tabelle : {std::begin(VorDemStichtag), std::begin(AbDemStichtag)}) {
        for (int n = 0; n < 8; ++n) {
            const tAutoMarker& m = tabelle[n];
            if (!KK(m.marker)) continue;
            AutoMwstKontoEintragen(i, m.richtung, m.art, m.haelfte);
            automatisch = true;
            break;
        }
    }

    // A later account with this marker replaces the earlier one without a report.
    if (KK(tKK::kkAutoGegKto)) Konten.Gegenkontoautomatik = i;
    if (KK(tKK::kkDatevAuto)) MengeAufnehmen(i, Menge::DATEVAUTOKONTEN);
    if (KK(tKK::kkDatevAusserEU)) MengeAufnehmen(i, Menge::DATEVAUSSEREUKONTEN);

    const bool gewinn = KK(tKK::kkAutoGewinn), verlust = KK(tKK::kkAutoVerlust), gv = KK(tKK::kkAutoGV);
    if (gewinn || verlust || gv) {
        auto& a = Konten.Automatikkonten;
        // In groups 13 and 16 the markers mean a special account with a slot of its own, where the
        // first one stays. In the other groups the last one wins, and both cases report the
        // duplicate.
        if (g == 13 || g == 16) {
            if (a[20] == 0)
                a[20] = i;
            else
                FehlerMelden(1,
                             "Es sind zwei Sonderkonten mit (AutoGV) bzw. (AutoGewinn) zur automatischen "
                             "Verbuchung des Gewinns markiert, letzteres wird ignoriert!");
        } else {
            // Tells KontplanPruefen to look for the marked accounts in 17 and 19 rather than for
            // those found by their text in 16 and 18.
            Konten.AutomatikGewinnkonten = true;
            // Slot 19 takes the profit and slot 17 the loss; (AutoGV) fills both with the same
            // account.
            if (gewinn || gv) {
                if (a[19] != 0)
                    FehlerMelden(
                        1,
                        "Es sind zwei Konten mit (AutoGV) bzw. (AutoGewinn) zur automatischen Verbuchung "
                        "des Gewinns markiert!");
                a[19] = i;
            }
            if (verlust || gv) {
                if (a[17] != 0)
                    FehlerMelden(1,
                                 "Es sind zwei Konten mit (AutoGV) bzw. (AutoVerlust) zur automatischen "
                                 "Verbuchung des Verlustes markiert!");
                a[17] = i;
            }
            MengeAufnehmen(i, Menge::GEWINNVORTRAGSKONTO);
        }
    }

    // Without any marker an equity account is recognised by its text, which must name both
    // outcomes, profit and loss or surplus and deficit. One account then serves both slots, and
    // the last match wins.
    if (g == 8 && ((Enthaelt(k.Text, "ewinn") && Enthaelt(k.Text, "erlust")) ||
                   (Enthaelt(k.Text, "berschuß"_cp) && Enthaelt(k.Text, "ehlbetrag")))) {
        Konten.Automatikkonten[18] = i;
        Konten.Automatikkonten[16] = i;
        MengeAufnehmen(i, Menge::GEWINNVORTRAGSKONTO);
    }

    // VAT accounts without an automatic marker are sorted by their text. Marked ones skip this, so
    // they do not use up a place in the order of input tax accounts.
    if (g == 12 && !automatisch) {
        // Output VAT needs nothing more; the message below names "Mehrwertsteuer" as an
        // accepted word, so an account named that way loads as well.
        const bool umsatzsteuer = Enthaelt(k.Text, "Umsatzst") || Enthaelt(k.Text, "Mehrwertsteuer");
        if (umsatzsteuer) {
            // registered by its group alone
        } else if (Enthaelt(k.Text, "Vorst")) {
            // voll, then halb, then sonder; UFehler marks all three slots as taken
            if (L.NaechsteVorsteuerart == tU::UFehler)
                FehlerMelden(1,
                             "Es können maximal 2 x 3 Umsatzsteuer-Konten definiert werden: für Umsatz- und "
                             "Vorsteuer jeweils zuerst \"voll\", dann \"halb\" und \"sonder\" "
                             "(Schweiz/Österreich)"_cp.data());
            // The order of the lines decides the kind: the first input tax account is voll, the
            // second halb, the third sonder. A fourth is reported and then replaces the third.
            const tU art = L.NaechsteVorsteuerart == tU::UFehler ? tU::Sonderm : L.NaechsteVorsteuerart;
            // The slot formula of AutoMwstKontoEintragen with richtung 1 and haelfte 0; both have
            // to change together.
            Konten.Automatikkonten[static_cast<std::size_t>(8 + static_cast<int>(art) * 2)] = i;
            L.NaechsteVorsteuerart = art == tU::Voll ? tU::Halb : art == tU::Halb ? tU::Sonderm : tU::UFehler;
            MengeAufnehmen(i, Menge::VORSTEUERKONTO);
            MengeAufnehmen(i, Menge::IMMERUMLAUFKONTEN);
        } else {
            FehlerMelden(0,
                         "Der Erklärungstext von Umsatzsteuer-Konten muss entweder \"Umsatzsteuer\" bzw. "
                         "\"Mehrwertsteuer\" oder \"Vorsteuer\" enthalten!"_cp.data());
            // The only account line problem that ends the load: KontozeileVerarbeiten,
            // KontplanRegistrieren and KontenLaden pass the false upwards.
            return false;
        }
    }
    return true;
}

// The account group and the open subgroups.
void GruppenEintragen(std::int32_t i, std::uint8_t g) {
    auto& L = Kontenladen;
    MengeAufnehmen(i, g);

    // Ebene may exceed the limit while subgroups that are too deep are open; the array has no
    // slots for those levels, and their accounts go to the permitted ones alone.
    const std::int32_t offen = std::min(L.Ebene, MaxUntergruppenebenen);
    for (std::int32_t e = 1; e <= offen; ++e) {
        tHeapmenge* h = L.Untergruppen[static_cast<std::size_t>(e)];
        if (!h) continue;
        LongsetEinfuegen(h->Mitglieder, i);
        // A set opened under group 6 that then gets an account of group 7 is marked as mixed. A
        // set opened outside an account group has no group yet, so its first account settles it
        // without that mark.
        if (!h->Gruppen.test(g)) {
            if (h->Gruppen.any()) h->Gemischt = true;
            h->Gruppen.set(g);
        }
    }
}

// Registers one account under the next free index. The index is committed at the very end, so a
// rejected line leaves no gap and the next account takes the same number.
bool KontozeileVerarbeiten(const std::string& zeile) {
    auto& L = Kontenladen;
    const std::uint8_t g = L.Kopfcode;
    const std::int32_t i = L.Registriert + 1;
    // The tables were sized from the count of the first pass, so this is what keeps the writes
    // below within them.
    if (i >= Konten.Tabellenlaenge) {
        // The file changed between the two passes; the tables hold no further account.
        FehlerMelden(
            1, "Der Kontenplan wurde während des Einlesens verändert; das Konto wird übergangen."_cp.data());
        return true;
    }
    // A designation that cannot be read has been reported already; the line is skipped and the
    // load goes on.
    if (!KontozeileZerlegen(zeile)) return true;
    const tKontozeile& k = Kontozeile;
    const auto ui = static_cast<std::size_t>(i);

    KontoMwstEintragen(i, g);
    // Has to run before VorigesKonto is updated below, or the account would be compared with
    // itself.
    ZwillingskontoEintragen(i);
    KontonamenEintragen(i);
    KontoartenEintragen(i);
    KlammergruppenEintragen(i);
    if (!AutomatikkontenEintragen(i, g)) return false;
    GruppenEintragen(i, g);

    if (tkml* d = Eingabe.LetzteEingabe) {
        // Notes the source of the account for later reference. A file is appended whenever its
        // name differs from the current one, so returning to an earlier file lists it again.
        if (L.AktuelleKontenplandatei < 0 ||
            Konten.KontenplanDateien[static_cast<std::size_t>(L.AktuelleKontenplandatei)] != d->Dateiname) {
            Konten.KontenplanDateien.push_back(d->Dateiname);
            L.AktuelleKontenplandatei = static_cast<std::int32_t>(Konten.KontenplanDateien.size()) - 1;
        }
        Konten.Kontenplandatei[ui] = L.AktuelleKontenplandatei;
        Konten.Kontenplanzeile[ui] = d->Zeilennummer;
    }

    L.VorigesKonto = i;
    L.VorigesKontoAlt = k.AltZwilling;
    L.Registriert = i;
    return true;
}

// ---------------------------------------------------------------------------------
// Header lines of the second pass

void KopfzeileVerarbeiten(const std::string& z, tIfRec& rec) {
    // Tests the commands in a fixed order and treats what is left as a group or setting header.
    // The order matters, because the last tests look for a word anywhere in the line and would
    // also hit subgroup names.
    auto& L = Kontenladen;
    // Comes before the test for an active section: the commands that end or switch a section must
    // be seen inside a skipped one too.
    if (IfBefehlAuswerten(z, rec)) {
        if (Bedingungen.IfFehler) FehlerMelden(1, Bedingungen.IfFehlertextDeutsch);
        return;
    }
    if (!IfTextAktiv(rec)) return;
    const std::string p = InGrossbuchstabenMitUmlauten(z);
    if (p.size() >= 6 && p.compare(3, 3, "GBT") == 0) {
        BuchungstypenLesen(z, L.GbtVorlage, L.GbtTexte, L.GbtAnzahl);
    } else if (IstUntergruppenAnfang(z)) {
        UntergruppeOeffnen(z);
    } else if (IstUntergruppenEnde(z)) {
        // A closing line with nothing open is reported and ignored, so the level does not go below
        // 0.
        if (L.Ebene > 0)
            L.Ebene -= 1;
        else
            FehlerMelden(
                1,
                "Im Kontenplan fehlt eine Zeile \"***  Kontenmengenname (\". Die Zeile ***    )   wird "
                "ignoriert.");
    } else if (IstSollteZeile(z)) {
        // "***SOLLTE" has nine characters, and IstSollteZeile has made sure they exist. Any word
        // other than the two, or none, ends the section.
        const std::string rest = p.substr(9);
        const std::string wort = OhneRandblanks(rest);
        if (wort.compare(0, 5, "AKTIV") == 0)
            L.Sollte = 1;
        else if (wort.compare(0, 6, "PASSIV") == 0)
            L.Sollte = 2;
        else
            L.Sollte = 0;
    } else if (p.size() >= 8 && p.compare(3, 5, "MWST ") == 0) {
        // Allowed in groups 4, 5 and 6. The message names the current group, and codes outside the
        // named sets, such as 255 or 102, fall back to entry 0 so the name table is not read past
        // its end.
        if (L.Kopfcode != 4 && L.Kopfcode != 5 && L.Kopfcode != 6) {
            const std::string art = L.Kopfcode >= 1 && L.Kopfcode <= Menge::Benannte
                                        ? std::string(Kontenmengenname[L.Kopfcode])
                                        : std::string(Kontenmengenname[0]);
            FehlerMelden(
                1, "***MWST EIN/AUS ist nur bei UMLAUFODERVERBINDKONTEN zulässig, nicht bei Art "_cp.data() +
                       art);
        } else if (Enthaelt(p.substr(8), "EIN")) {
            L.Mwst = true;
        } else if (Enthaelt(p.substr(8), "AUS")) {
            L.Mwst = false;
        } else {
            FehlerMelden(1, "Hinter ***MWST muss EIN oder AUS geschrieben werden"_cp.data());
        }
    } else if (IstBedingungszeile(z)) {
        // "***BEDINGUNG " takes 13 characters; a shorter line passes on an empty condition.
        KontplanBedingungAuswerten(z.size() > 13 ? z.substr(13) : std::string());
    } else if (!Enthaelt(p, "BELEGNUMMER") && !Enthaelt(p, "BUCHUNGSNUMMER")) {
        std::uint8_t code = KontplanGruppeErkennen(z);
        // An unknown header is reported and becomes the current code 0, so the lines below it are
        // ignored and not booked into the previous group.
        if (code == 0) {
            if (z.find('(') != std::string::npos)
                FehlerMelden(
                    1,
                    "Unbekanntes Stern-Kommando! Hinweis: Bei Kontengruppen müssen nach *** mindestens "
                    "zwei Leerzeichen stehen."_cp.data());
            else
                FehlerMelden(1, "Unbekanntes Stern-Kommando!");
        }
        // When the settings come from elsewhere, setting headers of the chart are muted except for
        // the output path, 107.
        if (!L.EinstellungenAusKontplan && code >= 100 && code != 107) code = 0;
        // Read by KontplanPruefen. The header alone counts, whether or not lines follow it.
        if (code != 0) L.GeseheneCodes.set(code);
        L.Kopfcode = code;
        // A new header ends the expected side. The ***MWST and ***BELEGNUMMER switches are not
        // reset here and stay in force until their AUS line.
        L.Sollte = 0;
    } else {
        if (Enthaelt(p, "AUS"))
            L.Belegnummer = false;
        else if (Enthaelt(p, "EIN"))
            L.Belegnummer = true;
        else
            FehlerMelden(1, "Hinter ***BELEGNUMMER wird AUS oder EIN erwartet");
    }
}

// A ***BEDINGUNG line among the commands, in the order the second pass tests them.
bool IstBedingungszeile(const std::string& z) {
    // Without the exclusions a subgroup such as "***  Bedingungen (" would be evaluated as a
    // condition in the first pass but opened as a subgroup in the second. Keep it in step with
    // KopfzeileVerarbeiten.
    const std::string p = InGrossbuchstabenMitUmlauten(z);
    if (p.size() >= 6 && p.compare(3, 3, "GBT") == 0) return false;
    if (IstUntergruppenAnfang(z) || IstUntergruppenEnde(z) || IstSollteZeile(z)) return false;
    if (p.size() >= 8 && p.compare(3, 5, "MWST ") == 0) return false;
    return Enthaelt(p, "BEDINGUNG");
}

// Restores the reading switches whichever way the load ends.
struct tLadeklammer {
    // Taken when the object is created, so it must be created before KontenLaden switches the
    // protocol off.
    bool protokollVorher = Protokoll.ProtokollAktiv;
    ~tLadeklammer() {
        Eingabe.LeseMelden = true;
        Protokoll.ProtokollAktiv = protokollVorher;
        Konten.Leseart.Kontenplan = false;
    }
};

// Returns null on an abort or a missing file. The handle is closed here only if it is on top of
// the input stack; after success the calling pass closes it.
tkml* KontplanOeffnen() {
    tkml* d = tkml::resetdat(Edtyp::Kontenplan, "KONTPLAN", {.Aufwaerts = true, .ImJahresverzeichnis = true});
    if (EingabeAbbruchPruefen() || !d || d->NichtGefunden) {
        if (d && Eingabe.Eingabestapel == d) d->Schliessen(true);
        return nullptr;
    }
    return d;
}

}  // namespace

void KontenladenInitialisieren() {
    Kontenladen = tKontenladen{};
}

// ---------------------------------------------------------------------------------
// KontenLaden

namespace {

// First pass: counts the accounts and reads the protocol settings. `bedingungen` gets
// the condition variables as they were before it, for the second pass.
bool KontplanZaehlen(const tLadeklammer& klammer, std::int32_t& anzahl, tWoerterListeIf& bedingungenVorher) {
    auto& L = Kontenladen;
    anzahl = 0;
    tkml* d = KontplanOeffnen();
    if (!d) return false;
    if (!d->Warnung.empty()) WarnungZeile(d->Warnung);
    LogZeileSchreiben("KONTPLAN öffnen 2"_cp.data());
    // Cleared once before the lines are read, since ProtokollzeileAnwenden only adds to the kinds.
    // When the settings come from elsewhere, they are left alone.
    if (L.EinstellungenAusKontplan) {
        Daten.Protokollfunktion = 0;
        Daten.Protokollkommentar = false;
        Daten.ProtokollEdtyp.fill(false);
    }
    // The second pass starts from the same condition variables as this one, so both
    // take the same conditional sections.
    bedingungenVorher = Bedingungen.Bedingungsvariablen;
    tIfRec rec;
    IfStatusZuruecksetzen(rec);
    // 255 means no header yet, and lines before the first header are not counted.
    std::uint8_t code = 255;
    // A condition with a placeholder may read a setting that the chart sets further up
    // (***Arbeitnehmer, then [ANEHMER]); this pass does not apply settings, so from
    // such a condition on it cannot know which sections the second pass reads and
    // counts every content line, so that no account of those sections is lost.
    bool alleZaehlen = false;
    // The loop follows the top of the input stack and not d, so it ends when nothing is open or
    // the current input is at its end.
    while (Eingabe.Eingabestapel && !Eingabe.Eingabestapel->Dateiende) {
        ZeileLesen(Eingabe.Eingabestapel);
        if (EingabeAbbruchPruefen()) return false;
        std::string z = Eingabe.Zeile;
        KommentarAbschneiden(z);
        switch (KontplanZeileEinordnen(z)) {
            case tKontplanZeilenart::Inhalt:
                // Deliberately generous: lines in inactive sections and under unknown headers,
                // code 0, are counted too. Too many only leaves spare rows, as the real number
                // comes from the second pass; too few would lose accounts.
                if (code < 100 || alleZaehlen) anzahl += 1;
                if (code == 119 && L.EinstellungenAusKontplan && IfTextAktiv(rec)) ProtokollzeileAnwenden(z);
                break;
            case tKontplanZeilenart::Kopfzeile:
                // Headers in an inactive section do not change the code, just as in the second
                // pass.
                if (IfBefehlAuswerten(z, rec) || !IfTextAktiv(rec)) break;
                if (!IstKontplanBefehl(z)) {
                    code = KontplanGruppeErkennen(z);
                } else if (IstBedingungszeile(z)) {
                    // conditions decide later sections in the second pass, so this pass
                    // must know them as well to count the same accounts
                    KontplanBedingungAuswerten(z.size() > 13 ? z.substr(13) : std::string(), false);
                    // A bracket marks a possible placeholder, and the counting stays wide open
                    // until the end of the chart.
                    if (z.find('[') != std::string::npos) alleZaehlen = true;
                }
                break;
            default:
                break;
        }
    }
    if (Eingabe.Eingabestapel == d) d->Schliessen(true);
    // Undoes for the second pass what KontenLaden switched off. The protocol returns to its
    // earlier state, which may have been off.
    Eingabe.LeseMelden = true;
    Protokoll.ProtokollAktiv = klammer.protokollVorher;

    return true;
}

// Second pass: registers the accounts and applies the settings lines.
bool KontplanRegistrieren(const tWoerterListeIf& bedingungenVorher) {
    // Clears the state of the last load, then works through the lines. False means the file could
    // not be opened, the user broke off or a fatal account line was met.
    auto& L = Kontenladen;
    tIfRec rec;
    tkml* d = KontplanOeffnen();
    if (!d) return false;
    L.Sollte = 0;
    L.Belegnummer = false;
    // The slots point into the sets that HeapmengenFreigeben is about to release, so they are
    // emptied along with them.
    L.Untergruppen.fill(nullptr);
    L.Ebene = 0;
    HeapmengenFreigeben(tGruppentyp::gAlle);
    L.NaechsteVorsteuerart = tU::Voll;
    L.KontenanfangGeleert = false;
    Konten.KontenplanDateien.clear();
    L.AktuelleKontenplandatei = -1;
    L.LaengsteNummer = 0;
    for (auto& m : Konten.Kontenmengen) LongsetLeeren(m);
    for (auto& kette : Konten.Kontovariablencache) kette.clear();
    Konten.Automatikkonten.fill(0);
    Konten.AutomatikGewinnkonten = false;
    Konten.Gegenkontoautomatik = 0;
    // Index 0 stays free, as 0 means no account throughout the tables; the first account gets 1.
    L.Registriert = 0;
    L.VorigesKonto = 0;
    L.VorigesKontoAlt = false;
    L.GeseheneCodes.reset();
    // The first factor of both rows is neutral. StandardMwstZeile fills the places for H, V and S.
    Daten2.tMwstDaten[0][0] = 1.0;
    Daten2.tMwstDaten[1][0] = 1.0;
    IfStatusZuruecksetzen(rec);
    // The first pass evaluated conditions too and may have changed the variables, so the saved
    // copy is put back.
    Bedingungen.Bedingungsvariablen = bedingungenVorher;
    L.Kopfcode = 255;

    while (Eingabe.Eingabestapel && !Eingabe.Eingabestapel->Dateiende) {
        ZeileLesen(Eingabe.Eingabestapel);
        if (EingabeAbbruchPruefen()) return false;
        std::string z = Eingabe.Zeile;
        KommentarAbschneiden(z);
        switch (KontplanZeileEinordnen(z)) {
            case tKontplanZeilenart::Inhalt:
                if (!IfTextAktiv(rec)) break;
                // The header code decides the path: an account group registers the line, anything
                // else offers it to the setting table, which ignores unknown codes.
                if (IstKontengruppe(L.Kopfcode)) {
                    if (!KontozeileVerarbeiten(z)) return false;
                } else {
                    EinstellungszeileAnwenden(L.Kopfcode, z);
                }
                break;
            case tKontplanZeilenart::Kopfzeile:
                KopfzeileVerarbeiten(z, rec);
                break;
            default:
                break;
        }
    }
    if (Eingabe.Eingabestapel == d) d->Schliessen(true);
    // At the end of the chart no conditional section may be left open; this can only be judged
    // after the last line.
    IfSchachtelungPruefen(rec);
    if (Bedingungen.IfFehler) Fehlerzeile("Kontenplan: " + Bedingungen.IfFehlertextDeutsch);

    return true;
}

// The lines every chart must have, and the closing checks of what was loaded.
void KontplanPruefen() {
    // Reports what is missing or contradictory without stopping the load, so a chart with gaps can
    // still be used.
    auto& L = Kontenladen;
    struct tPflicht {
        std::uint8_t code;
        std::string_view name;
    };
    static const tPflicht pflicht[] = {{1, "Aufwandskonten"},
                                       {2, "Ertragskonten"},
                                       {6, "Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten"_cp},
                                       {7, "Bestandskonten des Anlagevermögens"_cp},
                                       {8, "Bestandskonten des Eigenkapitals"},
                                       {12, "Bestandskonten Umsatzsteuer"},
                                       {102, "Firma"},
                                       {103, "Platz für die Buchungstexte in den zweiseitigen Konten"_cp},
                                       {104, "Anzahl der Stellen für die Geldbeträge"_cp},
                                       {105, "Anfang der Konten-Dateien"},
                                       {106, "Anfang der Konten"},
                                       {107, "Ausgabepfad"},
                                       {111, "Steuernr"},
                                       {124, "Interpretation Mehrwertsteuer"},
                                       {202, "Mehrwertsteuer [Stichtag TTMMJJ;voll;halb;sonder]"}};
    for (const auto& p : pflicht) {
        // Codes from 100 on are settings and are required only if the chart is their source. The
        // names in the table serve the message; the test goes by code.
        if (p.code >= 100 && !L.EinstellungenAusKontplan) continue;
        if (!L.GeseheneCodes.test(p.code))
            Fehlerzeile("Im Kontenplan fehlt die Zeile ***" + T(p.name) + "  ");
    }

    // Each opening raised the level and each closing lowered it, so a rest above 0 means a closing
    // line is missing.
    if (L.Ebene > 0)
        Fehlerzeile(
            "In Kontenplan fehlt eine Zeile \"***   )\" für das Beenden einer selbst definierten "
            "Kontenmenge."_cp.data());

    {
        const auto& a = Konten.Automatikkonten;
        // With marked accounts, slots 17 and 19 must both be filled, otherwise 16 and 18. An
        // (AutoGewinn) account alone fills 19 but leaves 17 at 0 and is reported.
        const bool da =
            Konten.AutomatikGewinnkonten ? (a[17] != 0 && a[19] != 0) : (a[16] != 0 && a[18] != 0);
        if (!da)
            Fehlerzeile(
                "Unter \"***Bestandskonten des Eigenkapitals\" muss ein Konto mit (AutoGV) oder müssen zwei "
                "Konten mit (AutoGewinn) bzw. (AutoVerlust) markiert worden sein! Der Jahresabschluss kann "
                "daher nicht vollständig durchgeführt werden."_cp.data());
    }

    if (Daten.Rappenrundung && !LongsetIstNull(Konten.Kontenmengen[Menge::RAPPENRUNDUNGSKONTEN]))
        Fehlerzeile(
            "Sie dürfen \"Rappenrundung\" im Einstellungen-Buch nicht setzen, wenn Sie einzelne Konten im "
            "Kontenplan mit (r) markieren, da das Hakerl dem Setzen aller Konten mit (r) entspricht!"_cp
                .data());

}

// The predefined sets made of others.
void AbgeleiteteKontenmengenBilden() {
    // The numbers are indexes of sets. The calls add to their target, and a source may itself be a
    // target of an earlier call, so the order must stay as it is.
    auto& m = Konten.Kontenmengen;
    auto vereinigen = [&](int ziel, std::initializer_list<int> quellen) {
        for (int q : quellen)
            LongsetVereinigen(m[static_cast<std::size_t>(ziel)], m[static_cast<std::size_t>(q)]);
    };
    vereinigen(Menge::UMLAUFVERBINDKONTEN, {4, 5, 6});
    vereinigen(Menge::BESTANDSKONTEN, {18, 7, 8, 12});
    vereinigen(Menge::ERFOLGSKONTEN, {1, 2});
    vereinigen(Menge::KONTEN, {11, 3});
    vereinigen(Menge::MWSTKONTEN, {9, 10, 14, 52});
    vereinigen(Menge::ERLAUBTEMWSTKONTEN, {11, 7});
    vereinigen(Menge::SONDERKONTEN, {13, 16});
    // Adds to what the earlier call put into KONTEN, after the set named just above has been
    // built.
    vereinigen(Menge::KONTEN, {46});
    // These two start full rather than empty.
    LongsetFuellen(m[Menge::BEBUCHTEKONTEN]);
    LongsetFuellen(m[Menge::NEUBEBUCHTEKONTEN]);
}

// The account sets of the item-booking types, from the texts the lines gave.
void BuchungstypmengenBilden() {
    // Runs after all accounts and derived sets exist, because the text of a type may name accounts
    // further down in the chart. Resolving it while reading would miss those.
    for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        tKontoGBT* gbt = Konten.Buchungstypen[ui].get();
        if (!gbt) continue;
        const tKontoStGBT* texte = Konten.Buchungstyptexte[ui].get();
        for (std::size_t t = 0; t < 6; ++t) {
            if (gbt->Buchstaben[t] == 0) continue;
            const std::string text = texte ? texte->Texte[t] : std::string();
            // One shared work set is used for the evaluation, so the result has to be copied into
            // the account before the next text is evaluated.
            Longset& auswahl = Konten.Kontenmengen[Menge::Kontenauswahl];
            std::string meldung;
            KontenmengeAuswerten(auswahl, text, 0, meldung);
            if (!meldung.empty()) Fehlerzeile("Kontenplan: " + meldung);
            // An empty set would make the type useless, so it is reported even when the evaluation
            // gave no message of its own.
            if (LongsetIstNull(auswahl))
                Fehlerzeile("Im Kontenplan ist GBT " + std::string(1, static_cast<char>(gbt->Buchstaben[t])) +
                            " bei Konto " + KontoKurzzeichen(i) + " Konto bzw. Kontenmenge \"" + text +
                            "\" leer oder falsch definiert.");
            LongsetKopieren(gbt->Mengen[t], auswahl);
        }
        // The texts are no longer needed once the sets stand. A second run would find no texts, so
        // this belongs once into each load.
        Konten.Buchungstyptexte[ui].reset();
    }

}

}  // namespace

// Returns false if either pass fails, and then KontenplanGeladen is not set by this call. The
// resets at the start matter for a second load in the same session, which would otherwise continue
// the row counters of the first.
bool KontenLaden() {
    auto& L = Kontenladen;
    // Must stay the first step: it remembers the protocol switch before it changes and puts the
    // switches right on every return.
    tLadeklammer klammer;
    Konten.Leseart.Kontenplan = true;
    L.ErsteStellenzeile = true;
    L.BuchungsanzahlenGueltig = false;
    Finalisieren();
    LogZeileSchreiben("KontenLaden Anfang");
    L.GbtVorlage = tKontoGBT{};
    L.GbtTexte = tKontoStGBT{};
    L.GbtAnzahl = 0;
    // Both counters index the next free row, so a new load overwrites the rows from the beginning.
    L.MwstZeile = 0;
    L.ZeitraumZeile = 0;
    L.Mwst = false;
    Eingabe.LeseMelden = false;
    Protokoll.ProtokollAktiv = false;
    LogZeileSchreiben("KONTPLAN öffnen 1"_cp.data());

    // First pass: count the accounts, read the protocol settings.
    std::int32_t anzahl = 0;
    tWoerterListeIf bedingungenVorher;
    if (!KontplanZaehlen(klammer, anzahl, bedingungenVorher)) return false;

    // One more than counted, because index 0 is not used: 50 counted lines need the indexes 0 to
    // 50.
    Initialisieren(anzahl + 1);
    Konten.Buchstabenkonto.fill(0);

    // Second pass: register the accounts.
    if (!KontplanRegistrieren(bedingungenVorher)) return false;

    L.KontenplanGeladen = true;

    KontplanPruefen();

    // The number actually registered, which may be lower than the count. It has to be set before
    // BuchungstypmengenBilden, whose loop runs up to it.
    Konten.Kontenanzahl = L.Registriert;
    Zeile("Anzahl Konten: " + std::to_string(Konten.Kontenanzahl));

    AbgeleiteteKontenmengenBilden();

    BuchungstypmengenBilden();

    // Slot 4 is output tax of the kind with value 2 before the new date, by the formula 0 * 8 + 2
    // * 2 + 0.
    if (Konten.Automatikkonten[4] == 0) Zeile("Es wurde nicht für Mehrwertsteuer optiert."_cp.data());

    SortierfolgenBilden();
    return true;
}

// ---------------------------------------------------------------------------------
// Item-booking types

void BuchungstypenLesen(const std::string& zeile, tKontoGBT& vorlage, tKontoStGBT& texte,
                        std::int32_t& anzahl) {
    // Handles one ***GBT line. The template it fills stays in force for the list accounts that
    // follow, until another such line changes or clears it. A line with fewer than two characters
    // behind the blank is ignored without a report.
    const auto b = zeile.find(' ');
    if (b == std::string::npos || b + 2 >= zeile.size()) return;
    const std::string p = InGrossbuchstabenMitUmlauten(zeile);
    const auto wortende = p.find(' ', b + 1);
    const std::string wort =
        p.substr(b + 1, wortende == std::string::npos ? std::string::npos : wortende - b - 1);
    // All three words start from an empty template. OPTIONAL and ENDE leave the same state; only
    // VERPFLICHTEND sets a flag.
    if (wort == "VERPFLICHTEND" || wort == "OPTIONAL" || wort == "ENDE") {
        vorlage = tKontoGBT{};
        texte = tKontoStGBT{};
        anzahl = 0;
        if (wort == "VERPFLICHTEND") vorlage.Verpflichtend = true;
        return;
    }
    // In "***GBT A bei 1000" the blank is at 6, the letter at 7, " BEI " at 8 to 12 and the text
    // starts at 13, which is b + 7. The letter is taken from the capital copy, the text in its
    // original spelling.
    if (BuchstabeOderUmlaut(zeile[b + 1]) && p.compare(b + 2, 5, " BEI ") == 0) {
        // Counts on beyond six, so each further type is reported and none overwrites an existing
        // place.
        anzahl += 1;
        if (anzahl <= 6) {
            const auto t = static_cast<std::size_t>(anzahl - 1);
            vorlage.Buchstaben[t] = static_cast<std::uint8_t>(p[b + 1]);
            texte.Texte[t] = zeile.size() > b + 7 ? zeile.substr(b + 7, 255) : std::string();
        } else {
            FehlerMelden(1, "Es sind nur max. " + std::string("6") + " Buchungstypen zulässig"_cp.data());
        }
        return;
    }
    FehlerMelden(1, "Falsche Verwendung von ***GBT bzw. ***PBT");
}

// ---------------------------------------------------------------------------------
// Settings services

void MwstSaetzeVorbelegen(std::uint8_t land) {
    // All rows are neutral first, so an unknown country or a short list leaves begin 0 and factor
    // 1.0.
    for (auto& z : Daten3.MwstZeitraum) {
        z.Beginn = 0;
        z.Faktoren = {1.0, 1.0, 1.0, 1.0};
    }
    struct tVorgabe {
        const char* datum;
        double voll, halb, sonder;
    };
    std::vector<tVorgabe> liste;
    // The lists run in ascending order of date. The values are factors, so 1.19 means 19 percent
    // and 1.0 no tax.
    switch (land) {
        case 1:
            liste = {{"01.04.98", 1.16, 1.07, 1.0},
                     {"01.01.07", 1.19, 1.07, 1.0},
                     {"01.07.20", 1.16, 1.05, 1.0},
                     {"01.01.21", 1.19, 1.07, 1.0}};
            break;
        case 2:
            liste = {{"01.01.00", 1.2, 1.1, 1.12}, {"01.01.16", 1.2, 1.1, 1.13}};
            break;
        case 3:
            liste = {{"01.01.01", 1.076, 1.024, 1.036},
                     {"01.01.11", 1.08, 1.025, 1.038},
                     {"01.01.18", 1.077, 1.025, 1.037}};
            break;
        case 4:
            liste = {{"01.01.00", 1.15, 1.06, 1.12}, {"01.01.15", 1.17, 1.08, 1.14}};
            break;
        case 5:
            liste = {
                {"01.01.01", 1.19, 1.06, 1.0}, {"01.10.12", 1.21, 1.06, 1.0}, {"01.10.19", 1.21, 1.09, 1.0}};
            break;
        default:
            break;
    }
    // Limited by both lengths, so a list longer than the table is cut off rather than written past
    // its end.
    for (std::size_t n = 0; n < liste.size() && n < Daten3.MwstZeitraum.size(); ++n) {
        tMwst& z = Daten3.MwstZeitraum[n];
        z.Beginn = TTMMJJZuDatum(liste[n].datum);
        z.Faktoren[static_cast<std::size_t>(tU::Voll)] = liste[n].voll;
        z.Faktoren[static_cast<std::size_t>(tU::Halb)] = liste[n].halb;
        z.Faktoren[static_cast<std::size_t>(tU::Sonderm)] = liste[n].sonder;
    }
}

// Fills in defaults where a setting still has a value that counts as not given. A 0 entered for
// the places of items is treated the same way and becomes 7.
void EinstellungenVervollstaendigen() {
    if (Daten.Gegenstandsstellen == 0) Daten.Gegenstandsstellen = 7;
    if (Daten.EuroUmrechnung == 1.0 || Daten.EuroUmrechnung == 2.0) Daten.EuroUmrechnung = 1.95583;
    if (Daten.Sitzungsperiode == 0) Daten.Sitzungsperiode = 3;
}

// ---------------------------------------------------------------------------------
// Placeholders

std::string AusgabeverzeichnisAusFirmenpfad() {
    // Uses the last two digits of the booking year: for "2024" and the output path "Aus" the
    // result ends in "/24/Aus". A shorter year text is used whole.
    const std::string& jahr = Zeitraeume.BuchungsjahrText;
    std::string t =
        FirmenverzeichnisErmitteln() + "/" + (jahr.size() >= 2 ? jahr.substr(jahr.size() - 2) : jahr);
    if (!Ausgabe.AusgabepfadAktuell.empty()) t += "/" + Ausgabe.AusgabepfadAktuell;
    return t;
}

namespace {

// Replaces every occurrence of the placeholder (found in capitals). The search goes on
// behind the inserted value, so a value that contains its own placeholder ends.
template <typename Wert>
void PlatzhalterTauschen(std::string& text, std::string_view platzhalter, Wert&& wert) {
    // The search runs in capitals, so placeholders must be passed in capitals and the text may use
    // any case. Positions carry over, which needs both texts to be equally long.
    std::string gross = InGrossbuchstabenMitUmlauten(text);
    std::size_t pos = gross.find(platzhalter);
    if (pos == std::string::npos) return;
    // Called only when the placeholder occurs, and then once, so directories are not determined
    // for texts that do not ask for them.
    const std::string w = wert();
    while (pos != std::string::npos) {
        text.replace(pos, platzhalter.size(), w);
        gross = InGrossbuchstabenMitUmlauten(text);
        pos = gross.find(platzhalter, pos + w.size());
    }
}

}  // namespace

// The replacements run one after another over the same text, so a value inserted early is searched
// for the placeholders that follow. A firm name containing "#" would have it replaced by the
// number. A year of 0 stands for the current booking year.
std::string PlatzhalterErsetzen(std::string text, std::int32_t nummer, std::int32_t jahr) {
    const auto& L = Kontenladen;
    auto jahrText = [&] { return jahr != 0 ? std::to_string(jahr) : Zeitraeume.BuchungsjahrText; };
    PlatzhalterTauschen(text, "[FIRMA]", [] { return Daten.Firma; });
    PlatzhalterTauschen(text, "[STEUERNR]", [] { return Daten.SteuerNr; });
    PlatzhalterTauschen(text, "[STEUERBERATER]", [] { return Daten.Steuerberater; });
    PlatzhalterTauschen(text, "[DATUM]", [] { return Zeitraeume.HeuteText; });
    PlatzhalterTauschen(text, "[JAHR]", jahrText);
    // Drops the first two digits: "2024" becomes "24". A year text of two characters or fewer
    // gives an empty value.
    PlatzhalterTauschen(text, "[JR]", [&] {
        const std::string j = jahrText();
        return j.size() > 2 ? j.substr(2) : std::string();
    });
    PlatzhalterTauschen(text, "[FINNR]", [] { return ZahlVierstellig(Daten.FinanzamtNr); });
    PlatzhalterTauschen(text, "[ANEHMER]", [] { return std::to_string(Daten.AnzahlArbeitnehmer); });
    PlatzhalterTauschen(text, "[PROGRAMMVERZ]", [] { return ProgrammverzeichnisErmitteln(); });
    PlatzhalterTauschen(text, "[FIRMENVERZ]", [] { return FirmenverzeichnisErmitteln(); });
    PlatzhalterTauschen(text, "[AUSGABEVERZ]", [] { return AusgabeverzeichnisAusFirmenpfad(); });
    PlatzhalterTauschen(text, "[DVBERATER]", [] { return Daten2.DatevBerater; });
    PlatzhalterTauschen(text, "[DVMANDANT]", [] { return Daten2.DatevMandant; });
    PlatzhalterTauschen(text, "[VERSION]", [] { return std::string("4.53"); });
    PlatzhalterTauschen(text, "#", [&] { return std::to_string(nummer); });
    PlatzhalterTauschen(text, "[\\]", [] { return std::string("/"); });
    PlatzhalterTauschen(text, "[/]", [] { return std::string("/"); });
    // From here on the values are those of the last ZeitraumPlatzhalterSetzen call, which must
    // have run for the wanted period before.
    PlatzhalterTauschen(text, "[TTMMA]", [&] { return L.TTMMA; });
    PlatzhalterTauschen(text, "[TTMME]", [&] { return L.TTMME; });
    PlatzhalterTauschen(text, "[TTMMV]", [&] { return L.TTMMV; });
    PlatzhalterTauschen(text, "[TTMMN]", [&] { return L.TTMMN; });
    // Cuts the day off a "TT.MM" text: "31.03" becomes "03".
    auto monat = [](const std::string& t) { return t.size() > 3 ? t.substr(3) : std::string(); };
    PlatzhalterTauschen(text, "[MMA]", [&] { return monat(L.TTMMA); });
    PlatzhalterTauschen(text, "[MME]", [&] { return monat(L.TTMME); });
    PlatzhalterTauschen(text, "[MMV]", [&] { return monat(L.TTMMV); });
    PlatzhalterTauschen(text, "[MMN]", [&] { return monat(L.TTMMN); });
    PlatzhalterTauschen(text, "[ZR]", [&] { return L.ZR; });
    PlatzhalterTauschen(text, "[MON]", [&] { return L.MON; });
    PlatzhalterTauschen(text, "[MONAT]", [&] { return L.MONAT; });
    PlatzhalterTauschen(text, "[VMON]", [&] { return L.VMON; });
    PlatzhalterTauschen(text, "[VMONAT]", [&] { return L.VMONAT; });
    return text;
}

std::string BuchungszeilenplatzhalterErsetzen(const std::string& zeile, std::int32_t jahr) {
    // no placeholder holds a '#': the pieces between the markers are replaced on their own
    std::string ergebnis;
    // "a#b" is handled as "a", the mark itself and "b". The number 0 passed along therefore shows
    // only where an inserted value brings a "#" of its own.
    std::size_t anfang = 0;
    for (;;) {
        const std::size_t raute = zeile.find('#', anfang);
        const std::size_t ende = raute == std::string::npos ? zeile.size() : raute;
        ergebnis += PlatzhalterErsetzen(zeile.substr(anfang, ende - anfang), 0, jahr);
        if (raute == std::string::npos) return ergebnis;
        ergebnis += '#';
        anfang = raute + 1;
    }
}

// Sets the period texts for the months a to b of year y. The values stay in Kontenladen for
// PlatzhalterErsetzen until the next call.
void ZeitraumPlatzhalterSetzen(std::int32_t a, std::int32_t b, std::int32_t y) {
    static const char* const kurz[] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                       "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    static const std::string_view lang[] = {"Januar",    "Februar", "März"_cp,  "April",
                                            "Mai",       "Juni",    "Juli",     "August",
                                            "September", "Oktober", "November", "Dezember"};
    auto& L = Kontenladen;
    // Months outside 1..12 are taken as the nearest month, so no table is read past its end.
    const auto m = [](std::int32_t x) { return std::clamp<std::int32_t>(x, 1, 12); };
    const auto ku = [&](std::int32_t x) { return std::string(kurz[m(x) - 1]); };
    const auto la = [&](std::int32_t x) { return std::string(lang[m(x) - 1]); };
    const auto letzterTag = [&](std::int32_t monat) {
        return Zweistellig(TageImMonat(monat, y)) + "." + Zweistellig(monat);
    };

    L.TTMME = letzterTag(b);
    // For December this is the 30th and not the last day; for the other months it equals TTMME.
    L.TTMMW = b == 12 ? std::string("30.12") : L.TTMME;
    L.TTMMA = "01." + Zweistellig(a);
    // The neighbouring months wrap around the turn of the year. For March 2024 TTMMV is "29.02"
    // and TTMMN "01.04"; for January the previous month is December, whose length is the same in
    // any year.
    const std::int32_t vorher = a == 1 ? 12 : a - 1;
    const std::int32_t nachher = b == 12 ? 1 : b + 1;
    L.TTMMV = letzterTag(vorher);
    L.TTMMN = "01." + Zweistellig(nachher);
    if (a == 1 && b == 12) {
        L.ZR = "1-12";
        L.MON = L.MONAT = L.VMON = L.VMONAT = "Jahr";
    } else if (a < b) {
        static const char* const quartal[] = {"I", "II", "III", "IV"};
        L.ZR = quartal[std::clamp<std::int32_t>(a / 3, 0, 3)];
        L.MON = L.ZR;
        L.MONAT = ku(a) + "-" + ku(b);
        L.VMON = L.VMONAT = "Jahr";
    } else {
        // One month: for March ZR is "03", MON "Mrz", MONAT "März" and the previous month "Feb"
        // and "Februar".
        L.ZR = Zweistellig(b);
        if (b >= 1 && b <= 12) {
            L.MON = ku(b);
            L.MONAT = la(b);
            const std::int32_t v = b == 1 ? 12 : b - 1;
            L.VMON = ku(v);
            // For b of 0 only MON and MONAT are set; the texts of the previous month keep what the
            // last call gave them.
            L.VMONAT = la(v);
        } else if (b == 0) {
            L.MON = L.MONAT = "Jahr";
        }
    }
}

// Computes an expression with or without enclosing brackets. Each failure returns 0.0, so callers
// cannot tell it from a true zero by the result alone.
double RechenausdruckAuswerten(std::string text, bool melden) {
    if (text.size() > 2) {
        if (text.front() == '[') text.erase(0, 1);
        if (!text.empty() && text.back() == ']') text.pop_back();
    }
    const std::string ergebnis = FormelAufloesen(text);
    // Errors in the formula and a division by zero are not reported here, even with melden set;
    // they remain readable in Formeln.
    if (!Formeln.FormelFehlertext.empty() || Formeln.FormelDivisionDurchNull) return 0.0;
    double wert = 0.0;
    const std::string t = OhneRandblanks(ergebnis);
    auto [ende, fehler] = std::from_chars(t.data(), t.data() + t.size(), wert);
    // The result must be a number from start to end. A rest such as a name that could not be
    // resolved makes it fail and, if wanted, be reported.
    if (t.empty() || fehler != std::errc() || ende != t.data() + t.size()) {
        if (melden) Fehlerzeile("Fehlerhafte Berechnung: " + text);
        return 0.0;
    }
    return wert;
}

// Takes the start parameters that begin with "#" as condition variables: "#test" becomes "TEST".
// Others and a lone "#" are skipped. The variables of an earlier call are cleared first, and
// KontplanZaehlen later saves the list as the starting point of both passes.
bool DefinitionsparameterSammeln(const std::vector<std::string>& parameter) {
    auto& liste = Bedingungen.Bedingungsvariablen;
    for (auto& e : liste) e.clear();
    std::size_t platz = 0;
    for (const auto& roh : parameter) {
        const std::string p = InGrossbuchstabenMitUmlauten(TextAusUtf8(roh));
        if (p.size() < 2 || p[0] != '#') continue;
        // On overflow the parameters already taken remain in the list, and the caller learns of it
        // through false.
        if (platz >= liste.size()) {
            Fehlerzeile("Zu viele Def-Parameter.");
            return false;
        }
        liste[platz++] = p.substr(1, 99);
    }
    return true;
}

}  // namespace km
