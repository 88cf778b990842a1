/*
 * Collects and writes the numbers that tie an application to its help panels. PanelIdSchreiben
 * opens the panel-ID files at the first ID it has to write and adds one entry per call;
 * PanelIdDateienAbschliessen completes and closes them and, for IPF, has HelptableSchreiben write
 * the table gathered by HelptableEintragen. In the other direction, PanelIdDateiLesen loads the
 * IDs of another help project and PanelIdSuchen looks them up. Everything shares the state in
 * Hilfetabellen, whose flag PanelIdDateienOffen decides whether there is anything to close or to
 * include.
 */
#include "converter/run/help_tables.h"

#include <charconv>

#include "base/files/input_files.h"
#include "converter/run/help_projects.h"
#include "converter/run/messages.h"
#include "converter/run/run_state.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/source/scanner.h"
#include "converter/source/source_loading.h"

namespace km {

namespace {

bool Pascal() {
    return IniDaten.PascalHilfetabellen;
}

// A file name setting: "*.EXT" gives the main file with that extension, a name
// without '*' stands as it is; false for a '*' anywhere else.
bool DateinameAusEinstellung(const std::string& einstellung, std::string& name) {
    // With the setting "*.PAN", substr(2) leaves "PAN", which replaces the extension of the main
    // file. An empty setting succeeds with an empty name, so callers must test for that
    // themselves.
    if (einstellung.rfind("*.", 0) == 0) {
        name = EndungTauschen(KonverterNamen.Hauptdatei, einstellung.substr(2));
        return true;
    }
    if (einstellung.find('*') != std::string::npos) return false;
    name = einstellung;
    return true;
}

bool IstZiffer(char c) {
    return c >= '0' && c <= '9';
}

void Zeile(tTextdatei& datei, const std::string& text) {
    datei.Schreiben(text);
    datei.Zeilenende();
}

// The heading's text, at most 51 characters, as the target writes characters.
void UeberschriftKommentar(tTextdatei& datei, int knoten) {
    // An index of -1 or beyond the tree writes nothing; the caller's comment marks then enclose an
    // empty text.
    const auto& u = Lauf.Ueberschriften;
    if (knoten >= 0 && static_cast<std::size_t>(knoten) < u.size())
        QuelltextAusgeben(datei, u[static_cast<std::size_t>(knoten)].Position, true, false, false);
}

// Falls back to "1", the first panel, for an index outside the tree, so that the help table always
// gets a number at this place.
std::string UeberschriftNummer(int knoten) {
    const auto& u = Lauf.Ueberschriften;
    if (knoten < 0 || static_cast<std::size_t>(knoten) >= u.size()) return "1";
    return std::to_string(u[static_cast<std::size_t>(knoten)].Nummer);
}

}  // namespace

// Reads both forms that PanelIdSchreiben produces, "#define NAME 12" and "NAME = 12;", and skips
// lines that have neither "#define" at the start nor an equals sign. The list is cleared before
// loading, so after a failure no IDs of an earlier file can be found.
bool PanelIdDateiLesen(const std::string& name) {
    auto& liste = Hilfetabellen.PanelIdListe;
    liste.clear();
    std::string inhalt;
    if (!DateiInSpeicherLaden(name, inhalt)) {
        KonverterStelleMelden("Datei " + name + " nicht gefunden", "file " + name + " not found", 0);
        KonverterLauf.KonverterErgebnis = 11;
        return false;
    }
    for (std::string zeile : TextdateiZeilen(inhalt)) {
        const bool define = zeile.rfind("#define", 0) == 0;
        if (!define && zeile.find('=') == std::string::npos) continue;
        while (!zeile.empty() && (zeile.back() == ' ' || zeile.back() == ';')) zeile.pop_back();
        // Walks back over the digits at the end of the line: "HELP_A = 12;" has lost its semicolon
        // by now and yields 12. A line that does not end in a digit gives the number 0.
        std::size_t z = zeile.size();
        while (z > 0 && IstZiffer(zeile[z - 1])) --z;
        std::uint32_t nummer = 0;
        // Wrapping arithmetic keeps the low 16 bits of a larger number exact.
        for (std::size_t i = z; i < zeile.size(); ++i) nummer = nummer * 10u + static_cast<std::uint32_t>(zeile[i] - '0');
        std::string eintragName;
        if (define) {
            // The name starts at index 8, after the seven characters of "#define" and one
            // separator, and must be followed by a blank or tab. A line without that is reported
            // and skipped, and the reading goes on.
            const std::size_t ende = zeile.find_first_of("\t ", 8);
            if (zeile.size() <= 8 || ende == std::string::npos) {
                KonverterStelleMelden("Fehler beim Einlesen von " + name, "error reading " + name, 0);
                continue;
            }
            eintragName = zeile.substr(8, ende - 8);
        } else {
            // The equals sign is certain to be in the line, so both searches find something. In "
            // HELP_A = 12" the name runs from index 2 up to index 8.
            const std::size_t anfang = zeile.find_first_not_of("\t ");
            const std::size_t ende = zeile.find_first_of("\t =", anfang);
            eintragName = zeile.substr(anfang, ende - anfang);
        }
        // Numbers are cut to 16 bits, so 65537 is stored as 1. Duplicate names are all kept, and
        // the search returns the first.
        liste.push_back({static_cast<std::uint16_t>(nummer & 0xFFFFu), eintragName});
    }
    return true;
}

// The pointer leads into PanelIdListe and becomes invalid when PanelIdDateiLesen refills the list,
// so callers should copy what they need at once.
const tPanelIdEintrag* PanelIdSuchen(const std::string& name) {
    for (const auto& e : Hilfetabellen.PanelIdListe)
        if (e.Name == name) return &e;
    return nullptr;
}

// Takes one .RC line in the forms "MAIN", "MAIN, SUB" or ", SUB", where the last one reuses the
// main ID of an earlier line. The entry points to Lauf.GeschriebenerKnoten, so the call has to
// come while the heading it belongs to is the current one.
void HelptableEintragen(const std::string& eingabe) {
    auto& h = Hilfetabellen;
    std::string zeile = eingabe;
    // Splitting needs a blank between the words: "MAIN,SUB" becomes "MAIN, SUB" and ",SUB" becomes
    // ", SUB". A comma at the line end or before a blank is left alone.
    if (const std::size_t k = zeile.find(','); k != std::string::npos && k + 1 < zeile.size() && zeile[k + 1] != ' ')
        zeile.insert(k + 1, " ");
    BefehlszeileZerlegen(zeile);
    const auto& w = KonverterSchalter.Wortliste;
    std::string erstes = KonverterSchalter.WortAnzahl >= 1 ? w[1] : std::string();
    const std::string zweites = KonverterSchalter.WortAnzahl >= 2 ? w[2] : std::string();
    if (erstes.empty()) {
        KonverterStelleMelden("Parameter hinter RC-Befehl fehlt", "parameter behind RC wanted", 0);
        return;
    }
    if (erstes == ",") {
        if (h.MainId.empty())
            KonverterStelleMelden("RC , -Befehl: bislang noch keine Main ID definiert", "RC , -command: no Main ID defined yet",
                                  0);
        erstes = h.MainId;
    } else {
        if (erstes.back() == ',') erstes.pop_back();
        h.MainId = erstes.substr(0, 50);
    }
    tHelptableHaupt* haupt = nullptr;
    for (auto& e : h.Helptableliste)
        if (e.Name == erstes) haupt = &e;
    // The pointer is taken from back() only after push_back, since growing the vector may move its
    // elements.
    if (haupt == nullptr) {
        h.Helptableliste.push_back({});
        haupt = &h.Helptableliste.back();
        haupt->Name = erstes;
    }
    // Without a second word the line links the main entry itself, and a later line of that kind
    // replaces the link. With a second word it adds a subitem.
    if (zweites.empty())
        haupt->Ueberschrift = Lauf.GeschriebenerKnoten;
    else
        haupt->Unterpunkte.push_back({Lauf.GeschriebenerKnoten, zweites});
}

// Writes one .ID line as a constant for the application. True also stands for "nothing to write",
// as in URL or external mode, where .ID describes the target of links and not a panel of this
// help.
bool PanelIdSchreiben(const std::string& zeile) {
    auto& h = Hilfetabellen;
    const auto& z = Ziele();
    if (Lauf.UrlModus || Lauf.ExternModus) return true;
    const std::size_t blank = zeile.find(' ');
    const std::string name = zeile.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : zeile.substr(blank + 1);
    // Without a file name for them the IDs are not wanted; a run never fails on that.
    if (IniDaten.PanelIdDatei.empty()) return true;
    // The files are created by the first ID that gets this far, so a source without IDs leaves no
    // empty files behind. The headers are written once, guarded by the flag.
    if (!h.PanelIdDateienOffen) {
        std::string dateiname;
        if (!DateinameAusEinstellung(IniDaten.PanelIdDatei, dateiname)) {
            KonverterStelleMelden("falscher Panel-ID-Dateiname in Ini-Datei", "wrong Panel ID filename in Ini file", 0);
            KonverterLauf.KonverterErgebnis = 21;
            return false;
        }
        h.PanelIdDatei.Anlegen(dateiname);
        h.UnitDatei.Anlegen(EndungTauschen(dateiname, "") + "_unit.pas");
        h.Fallliste.clear();
        if (Pascal()) {
            // A "*.EXT" setting names no unit; the unit takes the panel-ID file's name.
            const std::string einheit = IniDaten.PanelIdDatei.rfind("*.", 0) == 0
                                            ? DateinameOhneVerzeichnis(EndungTauschen(dateiname, ""))
                                            : EndungTauschen(IniDaten.PanelIdDatei, "");
            Zeile(h.UnitDatei, "Unit " + einheit + ";");
            Zeile(h.UnitDatei, "");
            for (tTextdatei* d : {&h.PanelIdDatei, &h.UnitDatei}) Zeile(*d, "{     Help Panel ID's created by Docuforge     }");
            for (tTextdatei* d : {&h.PanelIdDatei, &h.UnitDatei}) Zeile(*d, "");
            Zeile(h.UnitDatei, "interface");
            Zeile(h.UnitDatei, "");
            for (tTextdatei* d : {&h.PanelIdDatei, &h.UnitDatei}) Zeile(*d, "const");
        } else {
            Zeile(h.PanelIdDatei, "/*****Help Panel ID's created by Docuforge*****/");
            Zeile(h.PanelIdDatei, "");
        }
        h.PanelIdDateienOffen = true;
    }
    const std::string zaehler = std::to_string(Scanner.Ueberschriftzaehler);
    // HTML Help is addressed by page, not by number: "manual.CHM", the name "start" and the ending
    // ".htm" give "manual.CHM::/start.htm". The Pascal unit gets the heading counter as well,
    // because its case list needs integers.
    if (z.HtmlHelp) {
        const std::string adresse =
            Hilfeprojekt.ChmName + "::/" + name + KonverterNamen.HtmlEndung;
        if (Pascal()) {
            Zeile(h.PanelIdDatei, "  " + name + " = '" + adresse + "';");
            Zeile(h.UnitDatei, "  " + name + " = " + zaehler + ";");
        } else {
            Zeile(h.PanelIdDatei, "#define " + name + "\t    \"" + adresse + "\"");
            return true;
        }
    } else if (z.Ipf || z.Rtf) {
        std::string wert = zaehler;
        // For RTF a number after the name replaces the heading counter; IPF ignores it. The whole
        // rest must be a number, as from_chars skips no blanks: "12a" or a second blank before the
        // number is reported and written as 0.
        if (z.Rtf && !rest.empty()) {
            std::int64_t v = 0;
            const auto [ende, fehler] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
            if (fehler != std::errc{} || ende != rest.data() + rest.size()) {
                KonverterStelleMelden("Falsche Verwendung von .ID. Richtig ist: .ID WORT ZAHL",
                                      "Wrong usage of .ID command. Correct is: .ID WORD NUMBER", 0);
                v = 0;
            }
            wert = std::to_string(v);
        }
        if (Pascal()) {
            Zeile(h.PanelIdDatei, "  " + name + " = " + wert + ";");
            Zeile(h.UnitDatei, "  " + name + " = " + wert + ";");
        } else {
            Zeile(h.PanelIdDatei, "#define " + name + "\t    " + wert);
        }
    }
    // The line ends are part of the string because the whole list goes out later in a single
    // Schreiben call.
    if (Pascal()) h.Fallliste += "      " + name + " : result := '" + name + "';\r\n";
    return true;
}

// Passes over Helptableliste three times, for the constants, the main table and the subtables. The
// name SUBTABLE_ plus the main ID ties the three together, so it must be built alike in each.
void HelptableSchreiben() {
    auto& h = Hilfetabellen;
    std::string name;
    if (!DateinameAusEinstellung(IniDaten.Hilfetabellendatei, name)) {
        KonverterStelleMelden("falscher Helptable-Dateiname in Ini-Datei", "wrong helptable filename in Ini file", 0);
        return;  // the table is skipped: there is no sound name for it
    }
    if (name.empty()) return;
    KonverterMeldung("Schreiben des Helptables in die Datei " + name + " ...", "Writing Helptable in file " + name + " ...",
                     false);
    tTextdatei d;
    d.Anlegen(name);
    Zeile(d, "/*****HelpTable created by Docuforge*****/");
    Zeile(d, "");
    std::uint32_t n = IniDaten.HilfeUntertabelleStart;
    if (Pascal()) Zeile(d, "CONST");
    for (const auto& e : h.Helptableliste) {
        // Counted up before use: with a start value of 1000 the first subtable gets 1001 and the
        // second 1002, in the order in which the main IDs first appeared.
        ++n;
        Zeile(d, (Pascal() ? "  SUBTABLE_" + e.Name + " = " : "#define SUBTABLE_" + e.Name + " ") + std::to_string(n));
    }
    if (Pascal()) Zeile(d, "END");
    Zeile(d, "");
    if (Pascal()) {
        Zeile(d, "HELPTABLE 1000");
        Zeile(d, "BEGIN");
    } else {
        Zeile(d, "HELPTABLE HELP_TABLE {");
    }
    for (const auto& e : h.Helptableliste) {
        d.Schreiben("  HELPITEM " + e.Name + ", SUBTABLE_" + e.Name + ", ");
        // An entry known only through its subitems still has -1 here. It is linked to panel 1 with
        // a message, so that the table stays complete.
        if (e.Ueberschrift >= 0) {
            d.Schreiben(UeberschriftNummer(e.Ueberschrift) + "  /* ");
            UeberschriftKommentar(d, e.Ueberschrift);
            d.Schreiben("*/");
        } else {
            d.Schreiben("1  /* no explicit link in Docuforge source file */");
            KonverterMeldung(".RC " + e.Name + " ohne Subitem fehlt, es wird zum ersten Kapitel verbunden.",
                             ".RC " + e.Name + " without subitem missing, it will be linked to the first Panel", true);
        }
        d.Zeilenende();
    }
    Zeile(d, Pascal() ? "END" : "}");
    Zeile(d, "");
    // An entry without subitems gets an empty subtable too, because its HELPITEM line above
    // already refers to it.
    for (const auto& e : h.Helptableliste) {
        d.Schreiben("HELPSUBTABLE SUBTABLE_" + e.Name);
        if (Pascal()) {
            d.Zeilenende();
            Zeile(d, "BEGIN");
        } else {
            Zeile(d, " {");
        }
        for (const auto& u : e.Unterpunkte) {
            d.Schreiben("  HELPSUBITEM " + u.Name + ", " + UeberschriftNummer(u.Ueberschrift) + "  /* ");
            UeberschriftKommentar(d, u.Ueberschrift);
            Zeile(d, "*/");
        }
        Zeile(d, Pascal() ? "END" : "}");
        Zeile(d, "");
    }
    AusgabedateiSchliessen(d);
}

bool PanelIdDateienAbschliessen() {
    auto& h = Hilfetabellen;
    const auto& z = Ziele();
    bool ok = true;
    if ((z.Ipf || z.Rtf || z.HtmlHelp) && h.PanelIdDateienOffen) {
        KonverterMeldung("Schreiben der Panel ID's in die Datei " + h.PanelIdDatei.Name() + " ...",
                         "Writing Panel ID's in file " + h.PanelIdDatei.Name() + " ...", false);
        auto& u = h.UnitDatei;
        // Empty strings give blank lines. The function heading comes twice on purpose: as
        // declaration in the interface part and again under implementation.
        for (const char* t : {"", "function StringFromPanelID (ID : integer) : string;", "", "implementation", "",
                              "function StringFromPanelID (ID : integer) : string;", "  begin", "    result := '';",
                              "    case ID of"})
            Zeile(u, t);
        u.Schreiben(h.Fallliste);
        for (const char* t : {"    end;{case}", "  end;", "", "end."}) Zeile(u, t);
        h.Fallliste.clear();
        // The closing call stands before "&& ok" so that it runs in any case; the other way round,
        // a failure on the first file would leave the unit open.
        ok = AusgabedateiSchliessen(h.PanelIdDatei) && ok;
        ok = AusgabedateiSchliessen(u) && ok;
        // From here on HilfetabellenKopfdatei returns an empty name, so an HPJ that is to include
        // the header must already be written.
        h.PanelIdDateienOffen = false;
    }
    if (z.Ipf && !h.Helptableliste.empty()) HelptableSchreiben();
    return ok;
}

std::string HilfetabellenKopfdatei() {
    const auto& h = Hilfetabellen;
    return h.PanelIdDateienOffen && !Pascal() ? h.PanelIdDatei.Name() : std::string();
}

void HilfetabellenInitialisieren() {
    Hilfetabellen = tHilfetabellenstand{};
}

}  // namespace km
