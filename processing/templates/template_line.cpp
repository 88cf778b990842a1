/*
 * Expands one script template line into one output line. ZielzeileErzeugen walks the template
 * character by character; an opening bracket goes through KlammerErsetzen to VariableNachschlagen,
 * which chooses the lookup functions by line kind and bracket type, and the names resolved here
 * are appended by VariableSetzen. A tZeilenzustand made afresh for the line carries the output so
 * far, the current variable and its bracket, and the overhang of a value too long for its bracket.
 * Brackets asking for a whole output, such as an account sheet, only leave a request there;
 * ZeileAusgeben carries it out after the walk, in place of the line.
 */
#include "processing/templates/template_line.h"

#include "processing/sheets/account_sheets.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/items/items.h"
#include "accounts/items/opening_balances.h"
#include "accounts/journal/journal.h"
#include "accounts/positions/position_sums.h"
#include "accounts/positions/positions.h"
#include "accounts/year/date_patterns.h"
#include "accounts/year/periods.h"
#include "base/files/output_files.h"
#include "base/frontend.h"
#include "base/logic/longset.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/label_abbreviation.h"
#include "base/text/text_basics.h"
#include "processing/chart_hook.h"
#include "processing/export/rozedar.h"
#include "processing/script/commands_output.h"
#include "processing/script/script_engine.h"
#include "processing/script/script_messages.h"
#include "processing/sheets/sheet_helpers.h"
#include "processing/templates/output_line.h"
#include "processing/values/account_values.h"
#include "processing/values/amount_printing.h"
#include "processing/values/depreciation.h"
#include "processing/values/vat_codes.h"

namespace km {

namespace {

// Longest output line in bytes. ZeileAnhaengen cuts at it, FormelnEinsetzen trims a variable name
// to it, and the account list of [KONTONUMMERN] stops growing once it is longer.
constexpr std::size_t Zeilengrenze = 255;

std::string S(std::string_view s) {
    return std::string(s);
}

// The per-line tests depend on the template text only: an account repeat expands one
// script line for every account, so they are worked out once per line.
struct tVorlagenpruefung {
    std::string Vorlage;
    bool Gueltig = false;
    bool Fliesstext = false;
    bool KlammernUngleich = false;
};
// Remembers the last template only, so two lines used in turn are tested afresh each time.
// VorlagePruefen returns a reference to this object, whose content changes with the next different
// line.
tVorlagenpruefung Vorlagenpruefung;

bool IstBuchstabe(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IstFormeltrennzeichen(char c) {
    return c == '+' || c == '-' || c == '/' || c == '*' || c == '(' || c == ')' || c == ' ';
}

const tVorlagenpruefung& VorlagePruefen(const std::string& zeile) {
    // Gueltig keeps the initial entry, whose text is empty, from passing as the tested result of
    // an empty line.
    if (Vorlagenpruefung.Gueltig && Vorlagenpruefung.Vorlage == zeile) return Vorlagenpruefung;
    tVorlagenpruefung p;
    p.Vorlage = zeile;
    p.Gueltig = true;
    p.Fliesstext = IstFliesstextzeile(zeile);
    // A line that begins with a double quote is exempt. Only the numbers of brackets are compared,
    // not their order; a bracket that finds no partner during the walk is reported by
    // KlammerErsetzen.
    if (!zeile.empty() && zeile[0] != '"') {
        const auto n = [&](char c) { return std::count(zeile.begin(), zeile.end(), c); };
        p.KlammernUngleich = n('[') != n(']') || n('{') != n('}');
    }
    Vorlagenpruefung = std::move(p);
    return Vorlagenpruefung;
}

std::string DatumText(tDatumscode code) {
    return DatumscodeNachMuster(code);
}

// A period table entry below 500 is a day of the year.
tDatumscode AbsolutesDatum(std::int32_t code) {
    // Zero passes through unchanged, as do codes from 500 up; an entry of 32 becomes Jahresbasis +
    // 32.
    return code != 0 && code < 500 ? code + Zeitraeume.Jahresbasis : code;
}

// "V" + one or two digits + "." + "JAHR": the year that many years back.
bool VorjahrVariable(const std::string& name, std::int32_t& jahre) {
    // The shortest form, V1.JAHR, has seven characters. size() - 6 leaves out the V and the five
    // characters of .JAHR, so V12.JAHR yields 12. With at most two digits stoi cannot overflow,
    // and jahre is set only on success.
    if (name.size() < 7 || name[0] != 'V' || !name.ends_with(".JAHR")) return false;
    const std::string z = name.substr(1, name.size() - 6);
    if (z.empty() || z.size() > 2 || !std::all_of(z.begin(), z.end(), IstZiffer)) return false;
    jahre = std::stoi(z);
    return true;
}

// Today, the periods, the booking year: the variables that general and account lines share.
bool DatumsvariableWert(const std::string& name, std::string& w) {
    const auto& zr = Zeitraeume;
    if (name == "TTMMJJ") {
        w = zr.HeuteKurz;
    } else if (name == "TTMM") {
        w = zr.HeuteText.substr(0, 5);
    } else if (name == "TTMMA") {
        w = Kontenladen.TTMMA;
    } else if (name == "TTMME") {
        w = Kontenladen.TTMME;
    } else if (name == "TTMMW") {
        w = Kontenladen.TTMMW;
    } else if (name == "TTMMV") {
        w = Kontenladen.TTMMV;
    } else if (name == "TTMMN") {
        w = Kontenladen.TTMMN;
    } else if (name == "ZR") {
        w = Kontenladen.ZR;
    } else if (name == "JR") {
        w = Zweistellig(zr.Buchungsjahr % 100);
    } else if (name == "JAHR") {
        w = std::to_string(zr.Buchungsjahr);
    } else if (name == "FZEIT") {
        w = DatumText(zr.ZeitraumAnfang);
    } else if (name == "SZEIT") {
        w = DatumText(zr.ZeitraumEnde);
    } else if (name == "TAGE") {
        w = std::to_string(ZeitraumTage());
    } else {
        return false;
    }
    return true;
}

// Values for the square brackets of a general line. False means the name is unknown and w
// untouched, so the caller can try sums, formulas and free variables. w must come in empty,
// because [KONTONUMMERN] appends to it and puts a semicolon wherever it already holds text.
bool AllgemeineVariableWert(const tSkriptlauf& lauf, const std::string& name, std::string& w) {
    const auto& zr = Zeitraeume;
    std::int32_t jahre = 0;
    if (DatumsvariableWert(name, w)) return true;
    if (name == "FIRMA") {
        w = Daten.Firma;
    } else if (name == "STEUERNR") {
        w = Daten.SteuerNr;
    } else if (name == "STEUERBERATER") {
        w = Daten.Steuerberater;
    } else if (name == "DVBERATER") {
        w = Daten2.DatevBerater;
    } else if (name == "DVMANDANT") {
        w = Daten2.DatevMandant;
    } else if (name == "PROGRAMMVERZ") {
        w = ProgrammverzeichnisErmitteln();
    } else if (name == "FIRMENVERZ") {
        w = FirmenverzeichnisErmitteln();
    } else if (name == "AUSGABEVERZ") {
        w = AusgabeverzeichnisErmitteln();
    } else if (name == "VERSION") {
        w = "4.53";
    } else if (name == "FINNR") {
        w = ZahlVierstellig(Daten.FinanzamtNr);
    } else if (name == "ANEHMER") {
        w = std::to_string(Daten.AnzahlArbeitnehmer);
    } else if (name == "KNMAXST") {
        std::size_t m = 0;
        // Account indices run from 1 to Kontenanzahl inclusive, here and in the loop of
        // [KONTONUMMERN]. Without accounts the result is 0.
        for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) m = std::max(m, KontoNummer(i).size());
        w = std::to_string(m);
    } else if (name == "KONTONUMMERN") {
        const Longset& auswahl = Konten.Kontenmengen[Menge::Kontenauswahl];
        std::int32_t anzahl = 0;
        for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) {
            if (!LongsetEnthaelt(i, auswahl)) continue;
            // Counted before the number is written: 249 accounts are listed, and the 250th
            // selected one ends the list with the warning.
            if (++anzahl >= 250) {
                SkriptMeldung(SkriptWarnung,
                              "Zu viele Konten in aktueller Kontenmenge für Ausgabe bei [KONTONUMMERN]"_cp.data());
                break;
            }
            if (!w.empty()) w += ';';
            w += KontonummerFormatieren(lauf, KontoNummer(i));
            if (w.size() > Zeilengrenze) break;  // the line cannot take more
        }
        // The count decides, not w: KontonummerFormatieren can turn an account number made of
        // zeros into an empty string, so an empty w does not prove an empty set.
        if (anzahl == 0) {
            SkriptMeldung(SkriptWarnung, "Warnung: Kontenmenge für Ausgabe von [KONTONUMMERN] leer"_cp.data());
            w = "???";
        }
    } else if (name == "DATUM" || name == "TTMMJJJJ") {
        w = zr.HeuteText;
    } else if (name == "DATUMF") {
        w = DatumNachMuster(JetztLesen());
    } else if (name == "TAGESZEIT") {
        w = UhrzeitNachMuster(Datumsmusterstand.Uhrzeitmuster);
    } else if (name == "BDATUM") {
        w = DatumText(Journaldaten.Datumsgrenze);
    } else if (name == "FDATUM") {
        w = DatumText(zr.ErstesBuchungsdatum);
    } else if (name == "SDATUM") {
        w = DatumText(zr.LetztesBuchungsdatum);
    } else if (name == "SITZPERIODE") {
        // A period number beyond the table of names gives an empty value, which VariableSetzen
        // writes as a blank.
        w = Daten.Sitzungsperiode < Sitzungsperiodennamen.size() ? Sitzungsperiodennamen[Daten.Sitzungsperiode] : "";
    } else if (name == "FSITZ" || name == "SSITZ") {
        const std::int32_t k = zr.SitzungszeitraumIndex;
        // An index outside 0 to ZeitraumAnzahl - 1 is moved to the nearest entry. The entry may
        // hold a day of the year, hence the way through AbsolutesDatum.
        const auto& e = zr.Zeitraumtabelle[static_cast<std::size_t>(std::clamp(k, 0, ZeitraumAnzahl - 1))];
        w = DatumText(AbsolutesDatum(name == "FSITZ" ? e.Anfang : e.Ende));
    } else if (name == "ZNAME") {
        w = zr.ZeitraumName;
    } else if (name == "MMA" || name == "MME" || name == "MMV" || name == "MMN") {
        const std::string& t = name == "MMA"   ? Kontenladen.TTMMA
                               : name == "MME" ? Kontenladen.TTMME
                               : name == "MMV" ? Kontenladen.TTMMV
                                               : Kontenladen.TTMMN;
        // Drops the first three characters, so 31.12 leaves 12. The length test keeps substr from
        // throwing on a text that is shorter.
        w = t.size() > 3 ? t.substr(3) : "";
    } else if (VorjahrVariable(name, jahre)) {
        w = std::to_string(zr.Buchungsjahr - jahre);
    } else if (name == "\\") {
        w = "/";
    } else {
        return false;
    }
    return true;
}

// The i-th ';'-separated part of the text (0: the whole text).
std::string Textteil(const std::string& text, int teil) {
    if (teil == 0) return text;
    // For the text a;b part 1 is a and part 2 is b; for part 3 the second search finds no
    // semicolon and the result is empty.
    std::size_t a = 0;
    for (int k = 1; k < teil; ++k) {
        a = text.find(';', a);
        if (a == std::string::npos) return {};
        ++a;
    }
    const std::size_t e = text.find(';', a);
    return text.substr(a, e == std::string::npos ? std::string::npos : e - a);
}

std::string Zeichen(char c) {
    // The null character means that there is no letter. As an empty string it ends up as one blank
    // in VariableSetzen, instead of a zero byte in the output line.
    return c == '\0' ? std::string() : std::string(1, c);
}

// Notes which whole output is wanted; GanzausgabenAusfuehren acts on it once the line is expanded.
// If a line names both KONTO and TKONTO, the later one decides the form, while a conversion once
// asked for by KONTO, TKONTO or LISTE stays on.
void Ganzausgabe(tZeilenzustand& z, const std::string& name) {
    if (name == "KONTO" || name == "TKONTO") {
        z.KontoblattVerlangt = true;
        z.TKontoVerlangt = name == "TKONTO";
        z.GanzausgabeUmrechnen = z.GanzausgabeUmrechnen || z.Umrechnungswunsch;
    } else if (name == "LISTE") {
        z.ListeVerlangt = true;
        z.GanzausgabeUmrechnen = z.GanzausgabeUmrechnen || z.Umrechnungswunsch;
    } else if (name == "AFABUCHUNGEN" || name == "AFATEST") {
        z.AfaVerlangt = true;
        z.AfatestVerlangt = name == "AFATEST";
    } else if (name == "SPOSTAB" || name == "HPOSTAB") {
        z.PostabVerlangt = true;
        z.SPostab = name == "SPOSTAB";
    }
}

// Names in the square brackets of account, item and position lines that need no amount. True means
// the name is dealt with; on false VariableNachschlagen goes on to sums, account values and
// formulas. The account is the one in lauf.Konto, and in a group or sum line some names describe
// the group or set instead.
bool KontovariableSuchen(tZeilenzustand& z) {
    const tSkriptlauf& lauf = *z.Lauf;
    const std::string& name = z.Variable;
    const std::int32_t k = lauf.Konto;
    const tHeapmenge* gruppe = lauf.Gruppe;
    std::string w;
    auto setzen = [&](const std::string& wert, tAusrichtung a = tAusrichtung::Links) {
        return VariableSetzen(z, a, name, wert);
    };
    if (name == "TEXT" || name == "TEXTA" || name == "TEXTB" || name == "TEXTC" || name == "KTEXT" ||
        name == "KTEXTA") {
        // A sum line describes what it sums: the group, else the current set.
        const std::string text = gruppe              ? (gruppe->Erklaerung.empty() ? gruppe->Name : gruppe->Erklaerung)
                                 : lauf.Summenzeile ? lauf.Mengenname
                                                    : KontoErklaerung(k);
        const bool kurz = name[0] == 'K';
        // The last letter selects the part: A, B and C take the first, second and third piece
        // between semicolons. TEXT and KTEXT end in T and take the whole description.
        const char letzter = name.back();
        const int teil = letzter == 'A' ? 1 : letzter == 'B' ? 2 : letzter == 'C' ? 3 : 0;
        w = Textteil(text, teil);
        // Clamped before the cast because the width is handed over as one byte: 300 would wrap to
        // 44.
        if (kurz) w = BezeichnungAbkuerzen(w, static_cast<std::uint8_t>(std::clamp(lauf.KTextBreite, 0, 255)));
        return setzen(w);
    }
    if (name == "K") return setzen(gruppe || lauf.Summenzeile ? " " : Zeichen(static_cast<char>(KontoBuchstabe(k))));
    if (name == "IKN") return setzen(std::to_string(k));
    if (name == "M") return setzen(Zeichen(MwstArtKennbuchstabe(k)));
    if (name == "N") return setzen(Zeichen(NettoBruttoBuchstabe(k)));
    if (name == "KNUM" || name == "KNR") {
        // Here the sum line goes before the group, whereas the descriptions above ask for the
        // group first. For a single account KNUM gives the number in the set width, KNR the number
        // as stored and flush right.
        if (lauf.Summenzeile)
            w = "Summe";
        else if (gruppe)
            w = gruppe->Name;
        else
            w = name == "KNUM" ? KontonummerFormatieren(lauf, KontoNummer(k)) : KontoNummer(k);
        return setzen(w, name == "KNR" ? tAusrichtung::Rechts : tAusrichtung::Links);
    }
    if (name == "KX") return setzen(KontoKurzzeichen(k));
    if (name == "KR") return setzen(KontoKurzzeichen(k), tAusrichtung::Rechts);
    if (DatumsvariableWert(name, w)) return setzen(w);
    if (name == "KONTO" || name == "TKONTO" || name == "LISTE" || name == "AFABUCHUNGEN" || name == "AFATEST" ||
        name == "SPOSTAB" || name == "HPOSTAB") {
        // The empty value just marks the variable as found. When the line is written, the request
        // replaces it, so the blank does not show.
        Ganzausgabe(z, name);
        return setzen("");
    }
    // SPOSTAB and HPOSTAB were dealt with above, so this catches other spellings. Marking the name
    // as found ends the lookup after this one message.
    if (name.ends_with("POSTAB")) {
        SkriptMeldung(SkriptFehler, "Es wird [SPOSTAB] oder [HPOSTAB] erwartet");
        z.Gefunden = true;
        return true;
    }
    return false;
}

// Capital letters for the tax kind of a booking; MwstArtKennbuchstabe gives small ones for an
// account. A kind without a letter returns the null character, which Zeichen and VariableSetzen
// turn into a blank.
char MwstBuchstabeGross(tU art) {
    switch (art) {
        case tU::Voll:
            return 'V';
        case tU::Halb:
            return 'H';
        case tU::Sonderm:
            return 'S';
        default:
            return '\0';
    }
}

// Names in the curly brackets of a booking line. z.Buchung must be set, which VariableNachschlagen
// tests before the call; on false the name goes on to KontovariableBerechnen.
bool BuchungsvariableSuchen(tZeilenzustand& z) {
    const DirGlied& b = *z.Buchung;
    const tSkriptlauf& lauf = *z.Lauf;
    const std::string& name = z.Variable;
    auto setzen = [&](const std::string& wert, tAusrichtung a = tAusrichtung::Links) {
        return VariableSetzen(z, a, name, wert);
    };
    struct Textart {
        const char* name;
        tbText art;
    };
    static constexpr Textart texte[] = {{"BUTEXT", tbText::bu_TextNur},    {"BUTEXTG", tbText::bu_TextGeg},
                                        {"BUTEXTP", tbText::bu_TextPos},   {"BUTEXTGP", tbText::bu_TextVoll},
                                        {"BUTEXTPG", tbText::bu_TextVoll}, {"GEG", tbText::bu_Geg},
                                        {"BELEG", tbText::bu_Beleg},       {"BUNR", tbText::bu_BuNr}};
    if (name == "BUDATUM") return setzen(DatumText(b.Datum));
    for (const auto& t : texte) {
        if (name == t.name) return setzen(BuchungstextTeil(std::string(b.Text().Sicht()), t.art));
        // A leading K asks for the abbreviated form, and only for names of the BUTEXT family:
        // KBUTEXTG is BUTEXTG cut to KBuTextBreite, while KBELEG is not a name known here.
        if (name.size() > 1 && name[0] == 'K' && name.compare(1, std::string::npos, t.name) == 0 &&
            std::string_view(t.name).starts_with("BUTEXT"))
            return setzen(
                BezeichnungAbkuerzen(BuchungstextTeil(std::string(b.Text().Sicht()), t.art),
                                     static_cast<std::uint8_t>(std::clamp(lauf.KBuTextBreite, 0, 255))));
    }
    // POS, POSST and POSSTI with a position marker: that position word of the text.
    for (const auto& [praefix, art] : {std::pair{"POSSTI", tbText::bu_stki}, std::pair{"POSST", tbText::bu_stk},
                                       std::pair{"POS", tbText::bu_Pos}}) {
        const std::string_view p(praefix);
        // Exactly one character may follow the prefix, and it must be a known position marker.
        // Because of the exact length, POSST does not catch POSSTI with a marker behind it.
        if (name.size() == p.size() + 1 && name.starts_with(p) && Positionsartnummer(name.back()) > 0) {
            // BuchungstextTeil receives no marker as an argument, so it is put into the shared
            // Positionen first. It stays set after the call.
            Positionen.AktuellesPositionszeichen = name.back();
            return setzen(BuchungstextTeil(std::string(b.Text().Sicht()), art));
        }
    }
    if (name == "SKNR") return setzen(KontonummerFormatieren(lauf, KontoNummer(b.Soll)));
    if (name == "HKNR") return setzen(KontonummerFormatieren(lauf, KontoNummer(b.Haben)));
    if (name == "SK") return setzen(Zeichen(static_cast<char>(KontoBuchstabe(b.Soll))), tAusrichtung::Rechts);
    if (name == "HK") return setzen(Zeichen(static_cast<char>(KontoBuchstabe(b.Haben))));
    if (name == "M") return setzen(Zeichen(MwstBuchstabeGross(b.Mwstart)));
    if (name == "UVN") return setzen(UstKennungText(b));
    if (name == "TAGE") return setzen(std::to_string(ZeitraumTage()));
    return false;
}

bool GegenstandsvariableSuchen(tZeilenzustand& z) {
    const tSkriptlauf& lauf = *z.Lauf;
    const std::string& name = z.Variable;
    // This list decides which names are answered here; others leave for KontovariableBerechnen
    // before the branches below are reached. A new name therefore needs both an entry here and a
    // branch of its own.
    static constexpr const char* namen[] = {"TEXT",       "BEZEICH",    "GEGERKL", "GEGBEZ", "GEGBOE", "FDATUM",
                                            "AFAMETHODE", "AFADETAILS", "A",       "KONTO",  "TKONTO", "TAGE"};
    if (std::find_if(std::begin(namen), std::end(namen), [&](const char* n) { return name == n; }) ==
        std::end(namen))
        return false;
    if (name == "KONTO" || name == "TKONTO") {
        Ganzausgabe(z, name);
        return VariableSetzen(z, tAusrichtung::Links, name, "");
    }
    if (name == "TAGE") return VariableSetzen(z, tAusrichtung::Links, name, std::to_string(ZeitraumTage()));
    const tGegenstand* g = lauf.Gegenstand;
    // Without a current item the name still counts as found and shows question marks, so no
    // message about an unknown variable follows. KONTO, TKONTO and TAGE need no item and were
    // answered before.
    if (!g) return VariableSetzen(z, tAusrichtung::Links, name, name == "TEXT" ? "??????" : "????");
    std::string w;
    if (name == "TEXT") {
        GegenstandErklaerungOderName(w, lauf.Konto, g->Name);
    } else if (name == "BEZEICH") {
        w = TextVorPosition(g->Name);
    } else if (name == "GEGERKL") {
        GegenstandErklaerungstextSuchen(w, lauf.Konto, g->Name);
    } else if (name == "GEGBEZ") {
        w = g->Name;
    } else if (name == "GEGBOE") {
        w = g->Name.size() > 1 ? g->Name.substr(1) : "";
    } else if (name == "FDATUM") {
        w = DatumText(g->Datum);
    } else if (name == "AFAMETHODE" || name == "AFADETAILS") {
        // A missing type counts as L for the method letter. AFADETAILS passes the stored type on
        // as it is, and A shows a blank for a missing one.
        const char typ = g->Afatyp == '\0' ? 'L' : g->Afatyp;
        if (name == "AFAMETHODE")
            w = std::string(1, typ);
        else
            AfaTypBeschreibung(w, g->Afatyp);
    } else if (name == "A") {
        w = Zeichen(g->Afatyp);
    }
    return VariableSetzen(z, tAusrichtung::Links, name, w);
}

// Names in the curly brackets of a position line. POSBEZ, POSOZ and POSOP can be answered without
// a position, since they then name the group or the dimension; the dates, text and unit need one,
// except where they are written as blanks.
bool PositionsvariableSuchen(tZeilenzustand& z) {
    const tSkriptlauf& lauf = *z.Lauf;
    const std::string& name = z.Variable;
    const tPositionsbezeichner* pos = z.Position ? z.Position : lauf.Position;
    // The sum line of a group of positions stands for the group: it shows the group's
    // name, and blanks where a single position would show its text, unit or dates.
    const bool gruppenzeile = lauf.Summenzeile && !z.Position;
    if (name == "POSBEZ" || name == "POSOZ" || name == "POSOP") {
        // In sum mode the dimension's word names what was summed.
        std::string n = gruppenzeile && !lauf.GruppeOhneName               ? lauf.Gruppennametext
                        : pos && !gruppenzeile && !Positionssummen.Possummenmodus ? pos->Name
                                                                                  : Positionssummen.Dimensionswort[0];
        // From the name P12.3, POSOZ makes 12.3 by dropping the first character, and POSOP makes
        // P123 by removing the full stops.
        if (name == "POSOZ") n = n.size() > 1 ? n.substr(1) : "";
        if (name == "POSOP") std::erase(n, '.');
        return VariableSetzen(z, tAusrichtung::Links, name, n);
    }
    // The definitions pass checks the line without a position: the names are known.
    if (!z.Position && (gruppenzeile || lauf.Definitionslauf)) {
        for (const char* n : {"APOSDAT", "EPOSDAT", "POSTEXT", "POSE", "KPOSTEXT"})
            if (name == n) return VariableSetzen(z, tAusrichtung::Links, name, "");
        // The names of the position itself are exhausted here; amounts such as a sum line's totals
        // are left to KontovariableBerechnen.
        return false;
    }
    if (!pos) return false;
    if (name == "APOSDAT") return VariableSetzen(z, tAusrichtung::Links, name, DatumText(pos->Anfang));
    if (name == "EPOSDAT")
        return VariableSetzen(z, tAusrichtung::Links, name,
                              pos->Ende == DatumUltimo ? "ultimo" : DatumText(pos->Ende));
    // The text pointer may be null; such a position is treated like one with an empty text.
    const std::string text = pos->Text ? *pos->Text : std::string();
    if (name == "POSTEXT") return VariableSetzen(z, tAusrichtung::Links, name, PositionstextErmitteln(text));
    if (name == "POSE") return VariableSetzen(z, tAusrichtung::Links, name, PositionseinheitErmitteln(text));
    if (name == "KPOSTEXT")
        return VariableSetzen(z, tAusrichtung::Links, name,
                              BezeichnungAbkuerzen(PositionstextErmitteln(text),
                                                   static_cast<std::uint8_t>(std::clamp(lauf.KPosTextBreite, 0, 255))));
    return false;
}

// A bracket of sums, factors, special constants or set values ("AUFWAND:SALDO").
bool IstFormelvariable(const std::string& name) {
    if (name.find(':') != std::string::npos) return true;
    for (const char* wort : {"SUM", "FAK"}) {
        // Later occurrences are tried too, because the first may lack its digit or capital: in
        // SUM+SUMX the first SUM is followed by a plus sign, the second by X, and that one makes
        // the name a formula.
        for (std::size_t p = name.find(wort); p != std::string::npos; p = name.find(wort, p + 1)) {
            const std::size_t q = p + 3;
            if (q < name.size() && ((name[q] >= '0' && name[q] <= '9') || (name[q] >= 'A' && name[q] <= 'Z')))
                return true;
        }
    }
    // These words count wherever they stand in the name, even inside a longer word, so a plain
    // variable name containing one is tried as a formula as well.
    for (const char* konstante : {"EUM", "TFAK", "VMWST", "HMWST", "SMWST"})
        if (name.find(konstante) != std::string::npos) return true;
    return false;
}

// [=SUMc] in any square bracket.
bool SummeSuchen(tZeilenzustand& z) {
    if (!z.Variable.starts_with("=SUM")) return false;
    z.Gefunden = true;
    // Only the character after =SUM names the sum: [=SUMX] hands over X, a bare [=SUM] the null
    // character.
    SummeAusgeben(*z.Lauf, z, z.Variable.size() > 4 ? z.Variable[4] : '\0');
    return true;
}

// Looks the current variable up by the line's kind and bracket; false when an account
// value could not be computed.
bool VariableNachschlagen(tZeilenzustand& z, const std::string& formeltext) {
    tSkriptlauf& lauf = *z.Lauf;
    const std::string& name = z.Variable;
    const bool eckig = z.Klammer == '[';
    // Tells whether account values could be computed, not whether the name is known; an unknown
    // name shows in z.Gefunden alone and leaves the result true.
    bool ok = true;
    std::string w;
    if (eckig && z.Zeilenart == tZeilenart::Allgemein) {
        // Fixed names go first, then [=SUMc], then formulas. What none of them marks as found goes
        // on to the free variables further down, so a free variable cannot replace a fixed name.
        if (AllgemeineVariableWert(lauf, name, w))
            VariableSetzen(z, tAusrichtung::Links, name, w);
        else if (!SummeSuchen(z) && IstFormelvariable(name))
            FormelVariableAuswerten(lauf, z);
    } else if (eckig && (z.Zeilenart == tZeilenart::Konto || z.Zeilenart == tZeilenart::Gegenstand ||
                         z.Zeilenart == tZeilenart::Position)) {
        if (!KontovariableSuchen(z) && !SummeSuchen(z)) {
            // The last argument is false for square brackets and true for curly ones. A formula is
            // tried only if no fixed name, sum or account value has claimed the variable.
            ok = KontovariableBerechnen(lauf, z, false);
            if (!z.Gefunden && IstFormelvariable(name)) FormelVariableAuswerten(lauf, z);
        }
    } else if (eckig) {
        // a booking line: only the ***VAR variables below
    } else if (z.Zeilenart == tZeilenart::Buchung && z.Buchung) {
        if (!BuchungsvariableSuchen(z)) ok = KontovariableBerechnen(lauf, z, true);
    } else if (z.Zeilenart == tZeilenart::Gegenstand) {
        if (!GegenstandsvariableSuchen(z)) {
            if (z.Gegenstand) {
                ok = KontovariableBerechnen(lauf, z, true);
            } else if (lauf.Definitionslauf) {
                // The definitions pass checks an item line once, before any item is at
                // hand: an empty item stands in, so that every item value is known by
                // its name ({DWERT}, {SALDO}, {MSOLLZUG} ...) and prints as zero.
                static const tGegenstand leer{};
                z.Gegenstand = &leer;
                ok = KontovariableBerechnen(lauf, z, true);
                // Taken back at once, so that the next bracket of the line again sees that no item
                // is at hand.
                z.Gegenstand = nullptr;
            } else {
                // a sum line has no current item
                SkriptMeldung(SkriptHinweis, "{" + name + "} darf nicht zusammen mit ***SUMME verwendet werden!");
                // Counts as found, which ends the lookup after this message instead of searching
                // the free variables.
                z.Gefunden = true;
            }
        }
    } else if (z.Zeilenart == tZeilenart::Position) {
        if (!PositionsvariableSuchen(z)) ok = KontovariableBerechnen(lauf, z, true);
    }
    if (z.Gefunden) return ok;
    // Reached by names that no lookup above has claimed, including the square brackets of a
    // booking line. The value goes through VariableSetzen and so gets the usual fill.
    if (const tFreieVariable* v = FreieVariableSuchen(name)) {
        VariableSetzen(z, tAusrichtung::Links, name, v->Wert);
        return ok;
    }
    if (z.FormelErsetzt) {
        // The formula text itself, without the parentheses of one enclosed expression.
        std::string t = formeltext;
        if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
            int tiefe = 0;
            bool eins = true;
            // The last character is left out, so depth 0 inside the loop means that the first
            // parenthesis closes early. (A+B) stays at depth 1 and becomes A+B; (A)+(B) falls to 0
            // after A and is kept whole.
            for (std::size_t i = 0; i + 1 < t.size(); ++i) {
                tiefe += t[i] == '(' ? 1 : t[i] == ')' ? -1 : 0;
                if (tiefe == 0) eins = false;
            }
            if (eins) t = t.substr(1, t.size() - 2);
        }
        // formeltext still has a trailing U or blank that was cut from z.Variable. It is appended
        // directly, without being filled up to the width of the bracket.
        ZeileAnhaengen(z, t);
        z.Gefunden = true;
        return ok;
    }
    // Only the definitions pass reports an unknown name. In the other passes such a bracket
    // vanishes from the line without a message.
    if (lauf.Definitionslauf) {
        const std::string art = !eckig ? "Gegenstands-/Buchungs-/Positions"
                                : z.Zeilenart == tZeilenart::Allgemein ? "Text"
                                                                 : "Konto- oder Allgemein";
        SkriptMeldung(SkriptWarnung, "Die Variable " + name + " gibt es als " + art + "-Variable nicht");
    }
    return ok;
}

// ***ROZEDARDATEI: a line "Kennzahl value" becomes one Kennzahl element.
void RozedarzeileSchreiben(const std::string& zeile) {
    const std::size_t a = zeile.find_first_not_of(' ');
    // A line of blanks writes no element and is not an error.
    if (a == std::string::npos) return;
    // The Kennzahl ends at the first blank after it, whatever the width of the amount;
    // the value is the rest without blanks.
    std::size_t e = zeile.find(' ', a);
    // With a single word in the line the value becomes empty, since substr may start at the very
    // end of a string; the check below then reports it.
    if (e == std::string::npos) e = zeile.size();
    const std::string kennzahl = zeile.substr(a, e - a);
    std::string wert = zeile.substr(e);
    // Blanks within the amount go too: 81   1 234,00 gives the Kennzahl 81 and the value 1234,00.
    std::erase(wert, ' ');
    // A signed amount (" +-", which a refund needs: printed plain, its minus would be
    // lost) names a positive amount with '+', which a Kennzahl's value does not carry.
    if (wert.size() > 1 && wert[0] == '+') wert.erase(0, 1);
    const bool zahl = !kennzahl.empty() && std::all_of(kennzahl.begin(), kennzahl.end(), IstZiffer);
    if (!zahl || wert.empty()) {
        // An error of the pass: its Rozedar file is not handed over.
        SkriptMeldung(SkriptFehler,
                      S("Bei ***RozedarDatei muss in jeder Zeile zuerst eine Kennzahl und dann ein Betrag eingegeben "
                        "werden, also z.B. \"81 [SUMX]\". Kennzahl:\"") +
                          kennzahl + "\" Wert:\"" + wert + "\"");
        return;
    }
    // Written directly, so the replacements of ***TAUSCHE are not applied to the finished element.
    AusgabezeileDirektSchreiben(RozedarKennzahlzeile(kennzahl, wert));
    if (kennzahl == "66" && wert == "0,00" && Ausgabebefehle.RozedarDateiVorhanden)
        WarnungZeile(S("Warnung: Es wurde eine Rozedar-Ust-Voranmeldung mit Vorsteuer 0,00 erzeugt. Sie dürfen die "
                      "erzeugten Ust/Vst-Buchungen erst dann in Ihre Buchungsdatei übernehmen, wenn Sie mit Rozedar "
                      "die Ust-Voranmeldung durchgeführt haben !!!"_cp));
}

bool GanzausgabenAusfuehren(tZeilenzustand& z) {
    tSkriptlauf& lauf = *z.Lauf;
    // Only the account sheet can turn the result false; the other outputs have no influence on it.
    bool ok = true;
    if (z.KontoblattVerlangt) {
        // KontoSchreiben gets neither the form nor the account as an argument. Both are therefore
        // set in the shared state before the call.
        Kontoblaetter.TKontoVerwendet = z.TKontoVerlangt;
        Positionen.AktuellesKonto = lauf.Konto;
        ok = KontoSchreiben(z.GanzausgabeUmrechnen, lauf.Gegenstand) && ok;
    }
    if (z.ListeVerlangt) GegenstandslisteSchreiben(lauf.Konto, z.GanzausgabeUmrechnen);
    if (z.AfaVerlangt) AfaBuchungenErzeugen(lauf.Konto, z.AfatestVerlangt);
    if (z.PostabVerlangt) {
        // The reset comes before the two checks, so the previous table is gone even when one of
        // them ends in a message. PositionssummenBerechnen then starts from cleared dimensions.
        PositionsdimensionZuruecksetzen(0);
        PositionsdimensionZuruecksetzen(1);
        PositionstabelleFreigeben();
        if (LongsetIstLeer(Konten.Kontenmengen[Menge::Kontenauswahl])) {
            SkriptMeldung(SkriptFehler,
                          "Fehler bei Positionstabelle: keine Kontenmenge angemeldet oder Kontenmenge leer");
        } else if (Positionssummen.Dimensionswort[1].empty()) {
            SkriptMeldung(SkriptFehler, S("Vor Verwendung von [XPOSTAB] muss ***POSLISTE oder ***POSSUMME mit "
                                          "Semikolon ; verwendet werden"));
        } else {
            PositionssummenBerechnen();
            // Unless both dimensions have at least one entry, neither the heading nor the table is
            // written.
            if (Positionssummen.Dimensionsanzahl[0] > 0 && Positionssummen.Dimensionsanzahl[1] > 0) {
                AusgabezeileSchreiben("Positionstabelle für Konto "_cp.data() + KontoKurzzeichen(lauf.Konto));
                PositionstabelleAusgeben(z.SPostab ? 1 : 0);
            }
        }
    }
    return ok;
}

// FORMELd stands for "(" + formula d + ")"; formulas hold no FORMEL of their own (the
// command resolves them), the bound keeps a line from growing on.
void FormelnEinsetzen(tZeilenzustand& z, std::string& name) {
    const tSkriptlauf& lauf = *z.Lauf;
    // Reset for each bracket, because VariableNachschlagen prints the text of an unresolved name
    // only if a formula was put into it.
    z.FormelErsetzt = false;
    for (int schritte = 0; schritte < 64; ++schritte) {
        std::size_t p = name.find("FORMEL");
        // Passes over a FORMEL without a digit behind it, which stays in the name as ordinary
        // text.
        while (p != std::string::npos && !(p + 6 < name.size() && IstZiffer(name[p + 6])))
            p = name.find("FORMEL", p + 1);
        if (p == std::string::npos) break;
        const auto d = static_cast<std::size_t>(name[p + 6] - '0');
        // The word and its single digit make seven characters. If formula 3 is A+B, 2*FORMEL3
        // becomes 2*(A+B), and the parentheses keep the product right. Formeln needs an entry for
        // every digit from 0 to 9.
        name.replace(p, 7, "(" + lauf.Formeln[d] + ")");
        z.FormelErsetzt = true;
        if (name.size() > Zeilengrenze) name.resize(Zeilengrenze);
    }
}

// The bracket opening at i ([variable] or {item variable}) replaced by its value; i
// moves past it. `ergebnis` turns false when an output the variable triggered failed.
void KlammerErsetzen(tZeilenzustand& z, const std::string& zeile, std::size_t& i, bool schreiben, bool& ergebnis) {
    const tSkriptlauf& lauf = *z.Lauf;
    const tZeilenart art = z.Zeilenart;
    const char c = zeile[i];
    // The wrong use is only reported. The bracket is still worked through below, so that the walk
    // gets past it.
    if (c == '{' && !lauf.Definitionslauf && art != tZeilenart::Buchung &&
        art != tZeilenart::Gegenstand && art != tZeilenart::Position)
        SkriptMeldung(SkriptFehler, "Falsche Verwendung von Gegenstandsvariablen");
    const char zu = c == '[' ? ']' : '}';
    // The nearest closing bracket ends the variable, as brackets do not nest: in [a[b]] the name
    // is a[b, and the last ] is copied as text.
    const std::size_t j = zeile.find(zu, i + 1);
    if (j == std::string::npos) {
        SkriptMeldung(SkriptWarnung, c == '[' ? "Eckige Klammer zu ] vergessen"
                                              : "Geschweifte Klammer zu } vergessen");
        // The opening bracket is dropped and the walk goes on behind it; without this step the
        // loop in ZielzeileErzeugen would meet the same bracket forever.
        ++i;
        return;
    }
    std::string name = zeile.substr(i + 1, j - i - 1);
    // Names are raised to capitals only for a line that is returned, not written. The lookups
    // compare exactly, so a line to be written must already carry its names in capitals.
    if (!schreiben) name = InGrossbuchstabenMitUmlauten(name);
    FormelnEinsetzen(z, name);
    const std::string formeltext = name;
    // A conversion asked for in one bracket is that bracket's alone.
    z.Umrechnungswunsch = false;
    // A final U asks for conversion only after a formula sign, a blank or an H. KONTO U loses the
    // U and then the blank, leaving KONTO; a name such as NEU keeps its U.
    if (name.size() > 2 && name.back() == 'U' &&
        (IstFormeltrennzeichen(name[name.size() - 2]) || name[name.size() - 2] == 'H')) {
        name.pop_back();
        z.Umrechnungswunsch = true;
    }
    if (!name.empty() && name.back() == ' ') name.pop_back();
    z.Variable = name;
    z.Klammer = c;
    // Both ends are kept because VariableSetzen derives the width of the field from them.
    z.Klammeranfang = i;
    z.Klammerende = j;
    z.Klammerspalte = static_cast<std::int32_t>(j + 1);
    // Must be cleared before the lookup: a value left over from the previous bracket would make an
    // unknown name look found.
    z.Gefunden = false;
    // A failure is only remembered; the rest of the line is still expanded.
    if (!VariableNachschlagen(z, formeltext)) ergebnis = false;
    i = j + 1;
}

// The character at i is covered by the last value, which ran past its bracket; text
// other than blanks lost that way is reported once.
void UeberhangVerbrauchen(tZeilenzustand& z, const std::string& zeile, std::size_t i) {
    const tSkriptlauf& lauf = *z.Lauf;
    const char c = zeile[i];
    // Each call uses up one template character without writing it, which brings the following text
    // back to its column. The message adds the 1 again: with an overhang of 3 and two blanks
    // behind the bracket, the third character reports one missing place.
    --z.Ueberhang;
    if (c != ' ' && !lauf.Definitionslauf && !z.UeberhangGemeldet) {
        z.UeberhangGemeldet = true;
        const char zu = z.Klammer == '[' ? ']' : '}';
        SkriptMeldung(SkriptWarnung,
                      "Um " + std::to_string(z.Ueberhang + 1) +
                          S(" Zeichen zu wenig Platz für den Wert der Variablen "_cp) + z.Klammer +
                          z.Variable + zu + ". " +
                          S("Mit Leerzeichen füllen, damit keine Überschneidung mit "_cp) + "\"" +
                          zeile.substr(i, 5) + "...\" entsteht.");
    }
}

// A plain template character: a counter's marker becomes the counter's text, any other
// character is copied.
void ZeichenOderZaehlerAnhaengen(tZeilenzustand& z, char c) {
    tSkriptlauf& lauf = *z.Lauf;
    bool zaehler = false;
    for (std::int32_t k = 0; k < std::min(lauf.Zaehleranzahl, ZaehlerHoechstzahl); ++k) {
        tZaehler& zr = lauf.Zaehler[static_cast<std::size_t>(k)];
        // The first counter with this marker wins. The null character is excluded because it is
        // the marker of a counter that has not been set up.
        if (zr.Zeichen != c || c == '\0') continue;
        const std::string t = ZaehlerText(zr);
        // The text ends where the marker stood.
        const std::size_t weg = std::min(z.Ausgabe.size(), t.size() - 1);
        z.Ausgabe.resize(z.Ausgabe.size() - weg);
        ZeileAnhaengen(z, t);
        zaehler = true;
        break;
    }
    if (!zaehler) ZeileAnhaengen(z, std::string(1, c));
}

// The finished line to the output: the whole outputs it asked for, or the line itself.
void ZeileAusgeben(tZeilenzustand& z, bool& ergebnis) {
    const tSkriptlauf& lauf = *z.Lauf;
    const tZeilenart art = z.Zeilenart;
    // An account's sheet is reported with the output line it begins at, the empty line
    // before its heading. Only sheets: the graphical program jumps from an account to its
    // sheet, one line below the reported one, and a plain account line of a report
    // written earlier (a balance sheet) would have taken the jump there. Only sheets in
    // a file the run announces: a sheet written to NUL (accounts closed before a report)
    // would have been taken for one in the next announced file.
    const bool kontoblatt = art == tZeilenart::Konto && !lauf.Definitionslauf &&
                            Skriptmaschine.KontopositionAufzeichnen && Bildschirm != nullptr &&
                            Ausgabe.AusgabedateiOffen && !Ausgabe.AusgabeNichtMelden &&
                            !Ausgabe.AusgabedateiName.empty();
    if (z.KontoblattVerlangt || z.ListeVerlangt || z.AfaVerlangt || z.PostabVerlangt) {
        // The line count has to be taken before the sheet is written, or it would no longer point
        // to the sheet's beginning.
        if (kontoblatt && z.KontoblattVerlangt && AusgabeAktiv())
            Bildschirm->KontoblattZeileMerken(lauf.Konto, Ausgabe.AusgabeZeilenzahl);
        // The call stands before the &&, so the outputs are produced even if an earlier bracket
        // has failed.
        if (!lauf.Definitionslauf) ergebnis = GanzausgabenAusfuehren(z) && ergebnis;
    } else if (AusgabeAktiv() && !Abbildungszustand.AbbildungAktiv &&
               (!Positionssummen.Summenmodus || art == tZeilenart::Allgemein || lauf.Summenzeile)) {
        // While sums are being gathered, only general lines and the sum line itself come this far;
        // lines of single accounts, items or positions are held back.
        const std::string& a = z.Ausgabe;
        // A line is left out only if zero lines are switched off, it printed at least one amount
        // and NurNullbetraege still holds. A line without amounts is shown, and one ending in +
        // does not ask this question.
        const bool zeigen = lauf.NullzeilenZeigen || z.GedruckteBetraege == 0 || !z.NurNullbetraege;
        // A line holding both < and > is not split into Kennzahl and value; it goes on to the
        // ordinary branches below.
        if (Ausgabe.RozedarDatei && !(a.find('<') != std::string::npos && a.find('>') != std::string::npos)) {
            // ***NULLZEILEN NICHT leaves out a Kennzahl without turnover, as a form leaves
            // its field empty: a return names only the Kennzahlen the firm has.
            if (zeigen) RozedarzeileSchreiben(a);
        } else if (!a.empty() && a.back() == '+') {
            // joined with the next output line
            TextSchreiben(TauscheAnwenden(a.substr(0, a.size() - 1)));
        } else if (zeigen) {
            AusgabezeileSchreiben(a);
        }
    }
}

}  // namespace

void ZeileAnhaengen(tZeilenzustand& z, const std::string& text) {
    // An amount printer may already have pushed the line past the limit; without this return the
    // subtraction below would wrap to a huge length.
    if (z.Ausgabe.size() >= Zeilengrenze) return;
    z.Ausgabe.append(text, 0, Zeilengrenze - z.Ausgabe.size());
}

bool IstFliesstextzeile(const std::string& zeile) {
    // Running text has single blanks, no double ones and more letters outside the square brackets
    // than inside: Der Saldo ist [SALDO] has 11 against 5. Only the letters A to Z in both cases
    // count, and names in curly brackets count as outside.
    if (zeile.find(' ') == std::string::npos || zeile.find("  ") != std::string::npos) return false;
    int innen = 0, aussen = 0, tiefe = 0;
    for (char c : zeile) {
        if (c == '[')
            ++tiefe;
        else if (c == ']' && tiefe > 0)
            --tiefe;
        else if (IstBuchstabe(c))
            ++(tiefe > 0 ? innen : aussen);
    }
    return aussen > innen;
}

std::string KontonummerFormatieren(const tSkriptlauf& lauf, const std::string& nummer) {
    std::string s = nummer;
    // Width 0 strips leading zeros, so 0400 becomes 400 and 000 becomes empty. Width 6 fills 0400
    // up to 000400; a number longer than the width is left whole. Settings beyond 0 to 9 are
    // pulled into that range.
    const auto breite = static_cast<std::size_t>(std::clamp(lauf.KNumBreite, 0, 9));
    if (breite == 0) {
        const std::size_t a = s.find_first_not_of('0');
        s.erase(0, a == std::string::npos ? s.size() : a);
    } else if (s.size() < breite) {
        s.insert(0, breite - s.size(), '0');
    }
    return s;
}

char MwstArtKennbuchstabe(std::int32_t konto) {
    // The order decides for an account that is in several sets: o is reached only by one that is
    // in none of the first three.
    if (KontoInMenge(konto, Menge::VOLLEMWSTKONTEN)) return 'v';
    if (KontoInMenge(konto, Menge::HALBEMWSTKONTEN)) return 'h';
    if (KontoInMenge(konto, Menge::SONDERMWSTKONTEN)) return 's';
    if (KontoInMenge(konto, Menge::ERLAUBTEMWSTKONTEN)) return 'o';
    return ' ';
}

char NettoBruttoBuchstabe(std::int32_t konto) {
    // An account in both sets shows n, because this test comes first.
    if (KontoInMenge(konto, Menge::NETTOBUCHUNGSKONTEN)) return 'n';
    if (KontoInMenge(konto, Menge::ERLAUBTEMWSTKONTEN)) return 'b';
    return ' ';
}

// Appends the value of the current variable, fitted to the width of its bracket, and marks it as
// found. If name is not the current variable, it writes nothing and returns false.
bool VariableSetzen(tZeilenzustand& z, tAusrichtung ausrichtung, const std::string& name, const std::string& wert) {
    if (z.Variable != name) return false;
    z.Gefunden = true;
    const tSkriptlauf& lauf = *z.Lauf;
    // An empty value takes one blank in the line, while the call for the figure output below still
    // receives the empty text.
    std::string w = wert.empty() ? " " : wert;
    if (!lauf.Definitionslauf && Abbildungszustand.AbbildungAktiv) Abbildungen().AbbVariablenname(wert);
    std::int32_t jahre = 0;
    // General lines take their values without fill, so the text closes up behind them. The Vn.JAHR
    // names are the exception; jahre is needed only for the call.
    const bool fuellen = z.Zeilenart != tZeilenart::Allgemein || VorjahrVariable(name, jahre);
    if (name.size() > 1) z.Aufgeschoben = 0;  // a longer name cancels a pending one-letter fill
    if (fuellen && lauf.VariablenFuellen) {
        const auto feld = static_cast<std::int32_t>(z.Klammerende - z.Klammeranfang + 1);
        // The field includes both brackets: [KTEXT] is 7 wide, so Kasse gets 2 blanks. A value of
        // 10 characters gives d = -3, and the next 3 template characters are used up by
        // UeberhangVerbrauchen.
        const std::int32_t d = feld - static_cast<std::int32_t>(w.size());
        z.Ueberhang = 0;
        z.UeberhangGemeldet = false;
        if (d > 0) {
            // The fill of a one-letter name is held back, so text directly behind the bracket
            // stays attached to the value; ZielzeileErzeugen writes it at the next blank.
            if (name.size() == 1)
                z.Aufgeschoben = d;
            else if (ausrichtung == tAusrichtung::Rechts)
                w.insert(0, static_cast<std::size_t>(d), ' ');
            else
                w.append(static_cast<std::size_t>(d), ' ');
        } else {
            z.Ueberhang = -d;
        }
    }
    ZeileAnhaengen(z, w);
    return true;
}

// Entry point for one template line. With schreiben false the text is left in lauf.Rueckgabezeile
// and nothing is output, but the counters in the line move on all the same. The result is false if
// an account value could not be computed or an account sheet failed.
bool ZielzeileErzeugen(tSkriptlauf& lauf, const std::string& zeile, tZeilenart art, const DirGlied* buchung,
                       tPositionsbezeichner* position, bool schreiben) {
    const bool abbildung = Abbildungszustand.AbbildungAktiv && art != tZeilenart::Allgemein;
    if (schreiben && abbildung) Abbildungen().AbbZeileBeginn();

    // A fresh state for each line, so a pending fill, an overhang or a request for a whole output
    // cannot reach the next one.
    tZeilenzustand z;
    z.Lauf = &lauf;
    z.Zeilenart = art;
    z.Konto = lauf.Konto;
    z.Buchung = buchung;
    z.Gegenstand = lauf.Gegenstand;
    // A position handed over by the caller goes before the one the run stands at.
    z.Position = position ? position : lauf.Position;
    z.Vorlage = zeile;
    const tVorlagenpruefung& pruefung = VorlagePruefen(zeile);
    z.Fliesstext = pruefung.Fliesstext;
    // Only a message: the line is expanded all the same.
    if (pruefung.KlammernUngleich) SkriptMeldung(SkriptFehler, "Fehler in Klammerung von Variablen");

    bool ergebnis = true;
    const std::size_t n = zeile.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = zeile[i];
        // Brackets are tested before the overhang, so a value running into the next bracket pushes
        // that one to the right instead of swallowing it.
        if (c == '[' || c == '{') {
            KlammerErsetzen(z, zeile, i, schreiben, ergebnis);
            continue;
        }
        // Pays out the fill held back by a one-letter name. [K]12 x becomes the letter, 12 and
        // three blanks, two held back and one from the template, so x keeps its seventh column.
        if (c == ' ' && z.Aufgeschoben > 0) {
            ZeileAnhaengen(z, std::string(static_cast<std::size_t>(z.Aufgeschoben), ' ') + " ");
            z.Aufgeschoben = 0;
            ++i;
            continue;
        }
        if (z.Ueberhang > 0) {
            UeberhangVerbrauchen(z, zeile, i);
            ++i;
            continue;
        }
        ZeichenOderZaehlerAnhaengen(z, c);
        ++i;
    }

    // Amounts are appended by their own printer; the line limit holds for them too.
    if (z.Ausgabe.size() > Zeilengrenze) z.Ausgabe.resize(Zeilengrenze);
    if (!schreiben) {
        // Whole outputs requested by the line are dropped here, since only ZeileAusgeben carries
        // them out.
        lauf.Rueckgabezeile = z.Ausgabe;
        return ergebnis;
    }
    ZeileAusgeben(z, ergebnis);
    // Asked after the walk, when the brackets have left their marks in z. A line that itself
    // requests the sheet is exempt, and so are accounts in KontenMitKontoblatt.
    if (art == tZeilenart::Konto && !lauf.Definitionslauf && !z.KontoblattVerlangt && z.OhneWertetabelle &&
        !KontoInMenge(lauf.Konto, Menge::KontenMitKontoblatt))
        SkriptMeldung(SkriptWarnung, "Konten-Variablen des Kontos " + KontoKurzzeichen(lauf.Konto) +
                                         " werden verwendet, ohne dass es vorher mit [Konto] aufgestellt wurde. "
                                         "Salden usw. sind Null");
    if (abbildung && !lauf.Definitionslauf) Abbildungen().AbbZeileEnde();
    return ergebnis;
}

}  // namespace km
