/*
 * Writes an HTML report about a run into the current converter file, using global data that the
 * run has collected: names, settings, sources, graphics, numbering and links. Roh passes markup
 * through unchanged, while Text and SprachtextSchreiben send their text through the
 * special-character writer, so markup must not go through them. ProjektinfoInitialisieren comes
 * first, then ProjektinfoStartzeitNehmen at the start of the run; the page counters in Projektinfo
 * must be filled before ProjektinfoSchreiben. That function runs through the sections in order,
 * hands graphics and web addresses to GrafikberichtSchreiben and UrlListeSchreiben, and closes the
 * file at the end.
 */
#include "converter/writers/info_page.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "base/text/cp1252_literal.h"
#include "converter/run/auto_links.h"
#include "converter/run/link_table.h"
#include "converter/run/messages.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/settings/project_file.h"
#include "converter/source/file_names.h"
#include "converter/source/scanner.h"
#include "converter/source/source_loading.h"
#include "converter/writers/characters.h"
#include "converter/writers/graphics_files.h"

namespace km {

namespace {

// Green marks values and red marks warnings. Each opened colour needs its own Ende, since the tags
// are written separately from the text between them.
constexpr const char* Gruen = "<font color=green>";
constexpr const char* Rot = "<font color=red>";
constexpr const char* Ende = "</font>";

tTextdatei& D() {
    return KonverterDatei();
}

void Roh(const std::string& t) {
    D().Schreiben(t);
}

void Text(const std::string& t) {
    SonderzeichenTextSchreiben(D(), t);
}

// Writes nothing for a language other than these two, so surrounding markup must stay valid with
// an empty text. German texts with umlauts are given as _cp literals, plain ones as ordinary
// strings; new texts should follow this.
void SprachtextSchreiben(const std::string& deutsch, const std::string& englisch) {
    if (KonverterSprache() == tLanguage::tLngGerman)
        Text(deutsch);
    else if (KonverterSprache() == tLanguage::tLngDefault)
        Text(englisch);
}

void InfoZeilenumbruchSchreiben() {
    Roh("<br>");
    D().Zeilenende();
}

std::string ZweistelligeZahl(std::int32_t n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// A number with one decimal, without the C locale.
std::string EineStelle(double x) {
    // Rounds to whole tenths first, so the carry comes out right: 1.96 becomes 20 tenths and is
    // shown as 2.0. The sign is added separately, because -0.3 has the whole part 0 and would
    // otherwise lose it.
    const long long zehntel = std::llround(x * 10.0);
    const long long ganz = std::llabs(zehntel) / 10;
    return std::string(zehntel < 0 ? "-" : "") + std::to_string(ganz) + "." + std::to_string(std::llabs(zehntel) % 10);
}

// Rounds to the nearest whole number: 1536 bytes give 2 kB, 500 bytes give 0 kB.
std::string KiloByte(std::uint64_t bytes) {
    return std::to_string(std::llround(static_cast<double>(bytes) / 1024.0)) + " kB";
}

// The value goes through Text, so file names with special characters are converted too; callers
// pass plain text without tags.
void Wertzeile(const std::string& deutsch, const std::string& englisch, const std::string& wert) {
    SprachtextSchreiben(deutsch, englisch);
    Roh(Gruen);
    Text(wert);
    Roh(Ende);
    InfoZeilenumbruchSchreiben();
}

void Ueberschrift2(const std::string& deutsch, const std::string& englisch) {
    D().Zeilenende();
    Roh("<h2>");
    SprachtextSchreiben(deutsch, englisch);
    Roh("</h2>");
    D().Zeilenende();
    D().Zeilenende();
}

std::string Projektname() {
    return DateinameOhneVerzeichnis(KonverterNamen.Basisname);
}

// Builds the names of generated pages from the file prefix, the given name and the HTML extension,
// and must agree with the names under which those pages were written.
std::string Geformt(const std::string& name) {
    return DateinameFormen(KonverterNamen.Dateipraefix + name + KonverterNamen.HtmlEndung);
}

// The page lies beside the output folder, so the address begins with the project name as folder,
// while the reader sees only the file name.
void Linkzeile(const std::string& deutsch, const std::string& englisch, const std::string& datei) {
    SprachtextSchreiben(deutsch, englisch);
    Roh("<a href=\"" + HtmlAttributText(Projektname() + "/" + datei) + "\">");
    Text(datei);
    Roh("</a><br>");
    D().Zeilenende();
}

void UrlZeile(const std::string& url) {
    Roh("<a href=\"" + HtmlAttributText(url) + "\">");
    Text(url);
    Roh("</a><br>");
    D().Zeilenende();
}

void VerzeichnisseSchreiben() {
    Roh(Gruen);
    for (const auto& liste : KonverterNamen.Verzeichnislisten)
        for (const auto& v : liste) {
            Text(v);
            Roh("<br>");
        }
    Roh(Ende);
}

}  // namespace

// Must run after ProjektinfoInitialisieren, which would erase the values again, and before the
// work to be timed. If it is left out, the compile time is counted from the zero point of the
// steady clock and the date shows zeros.
void ProjektinfoStartzeitNehmen() {
    auto& p = Projektinfo;
    p.Start = std::chrono::steady_clock::now();
    const std::time_t jetzt = std::time(nullptr);
    std::tm t{};
    // Fills the local structure instead of the shared one that localtime uses, so another call
    // elsewhere cannot change it.
    localtime_r(&jetzt, &t);
    // The C library counts years from 1900 and months from 0.
    p.Jahr = t.tm_year + 1900;
    p.Monat = t.tm_mon + 1;
    p.Tag = t.tm_mday;
    p.Stunde = t.tm_hour;
    p.Minute = t.tm_min;
}

std::string ProjektinfoDateiname() {
    return DateinameFormen(KonverterNamen.Basisname + KonverterNamen.HtmlEndung);
}

// Goes through all buckets of the link table, including those the keyword index leaves out.
void UrlListeSchreiben() {
    std::vector<std::string> geschrieben;
    for (const auto& fach : Verweise.Fach)
        for (int i : fach) {
            if (i < 0 || static_cast<std::size_t>(i) >= Verweise.Eintraege.size()) continue;
            const tQuer& e = Verweise.Eintraege[static_cast<std::size_t>(i)];
            if (!e.Extern || !IstUrl(e.Ziel)) continue;
            // Several keywords may lead to the same address, which is then listed once. Only
            // identical spelling counts as equal, and the search is linear, which suits short
            // lists.
            if (std::find(geschrieben.begin(), geschrieben.end(), e.Ziel) != geschrieben.end()) continue;
            geschrieben.push_back(e.Ziel);
            UrlZeile(e.Ziel);
        }
    for (const auto& url : Grafiken.URLListe) UrlZeile(url);
}

void GrafikberichtSchreiben() {
    const auto& g = Grafiken;
    // Either the project file or the ini file can switch the check on.
    const bool kontrolle = DFPdaten.GrafikSuchen || IniDaten.GrafikSuchen;
    // This case must come before the test for a check that is switched off, because here the user
    // asked for it and is told why no data is available.
    if (kontrolle && g.BildverzeichnisGesetzt) {
        Roh(Rot);
        SprachtextSchreiben(
            std::string("Die automatische Kontrolle von Grafik-Dateien (Ini- oder DFP-Datei \"graphic path\") wurde "
                        "abgeschaltet, da die Verwendung zusammen mit .BD Bitmap Directory nicht möglich ist. Es liegen "
                        "daher keine Daten vor."_cp),
            "Control graphics files (ini or dfp file \"graphic path\") was disabled, because the usage of .BD Bitmap "
            "Directory is not possible with this setting. There is no graphic files data available.");
        Roh(Ende);
        InfoZeilenumbruchSchreiben();
        return;
    }
    if (!kontrolle) {
        SprachtextSchreiben("Die automatische Kontrolle von Grafik-Dateien (Ini- oder DFP-Datei \"graphic path\") ist "
                            "ausgeschaltet. Es liegen daher keine Daten vor.",
                            "Control graphics files (ini or dfp file \"graphic path\") is disabled. There is no graphic "
                            "files data available.");
        InfoZeilenumbruchSchreiben();
        return;
    }
    bool fehlt = false;
    for (const auto& e : g.Grafikliste) {
        if (e.Vorhanden) continue;
        // The searched directories and the warning title are written once, at the first missing
        // file. A run with all files present shows neither.
        if (!fehlt) {
            const auto& l = KonverterNamen.Verzeichnislisten;
            if (!l[0].empty() || !l[1].empty()) {
                SprachtextSchreiben("Es wurden folgende Verzeichnisse nach Grafikdateien durchsucht:",
                                    "The graphic files were searched in the following directories:");
                Roh("<br>");
                VerzeichnisseSchreiben();
            } else {
                Roh(Rot);
                SprachtextSchreiben("Es sind unter \"graphic path\" keine Verzeichnisse angegeben, deshalb konnten die "
                                    "Grafik-Dateien nicht gefunden werden.",
                                    "There are no \"graphic path\" entries, so graphics files coudln't be found.");
                Roh(Ende);
                Roh("<br>");
            }
            Roh("<br>");
            // This red stays open across the rest of the loop, so that all missing files appear in
            // it. It is closed after the loop, only if something was missing.
            Roh(Rot);
            SprachtextSchreiben("Warnung:", "Warning:");
            Roh("<br>");
        }
        fehlt = true;
        SprachtextSchreiben("Grafik-Datei " + e.Name + " ist noch nicht vorhanden.", "graphics file " + e.Name + " missing.");
        Roh("<br>");
    }
    if (!fehlt)
        SprachtextSchreiben("Alle erforderlichen Grafiken befinden sich im Zielverzeichnis.",
                            "All necessary graphics files are available in the target directory.");
    else
        Roh(Ende);
    Roh("<br>");
    Wertzeile("Anzahl der verwendeten Grafik-Dateien: ", "Number of used graphic files: ", std::to_string(g.GrafikAnzahl));
    Roh("<br>");
    // With no entries there is nothing to list, so the heading of the list is left out as well.
    if (g.Grafikliste.empty()) {
        InfoZeilenumbruchSchreiben();
        return;
    }
    SprachtextSchreiben("Liste verwendeter Grafik-Dateien (Download-Zeit bei 7 kB/sec)",
                        "List of used graphic files (download time at 7 kB/sec)");
    Roh("<br>");
    // Sorts pointers, so the order of Grafikliste itself stays as it was. The list must not grow
    // while they are in use, or they would point to freed memory.
    std::vector<const tGrafikdatei*> sortiert;
    for (const auto& e : g.Grafikliste) sortiert.push_back(&e);
    // Largest files first; files of equal size keep their order from the list.
    std::stable_sort(sortiert.begin(), sortiert.end(),
                     [](const tGrafikdatei* a, const tGrafikdatei* b) { return a->Groesse > b->Groesse; });
    for (const tGrafikdatei* e : sortiert) {
        if (e->Vorhanden) {
            // A negative size counts as 0. For 10240 bytes the line shows 10.0 kB and, at 7 kB per
            // second, 1.4 sec.
            const double kb = static_cast<double>(std::max(e->Groesse, 0)) / 1024.0;
            // The time is worked out from the rounded size, so it can be checked against the
            // figure shown beside it.
            const double kbGerundet = std::llround(kb * 10.0) / 10.0;
            Roh("<a href=\"" + HtmlAttributText(KonverterNamen.Basisname + "/" + e->Name) + "\">");
            Text(e->Name);
            Roh("</a> " + EineStelle(kb) + " kB (" + EineStelle(kbGerundet / 7.0) + " sec)");
        } else {
            // A missing file has no target to link to and no size to show, so only its name is
            // written.
            Text(e->Name);
        }
        InfoZeilenumbruchSchreiben();
    }
}

bool ProjektinfoSchreiben() {
    auto& d = D();
    const auto& p = Projektinfo;
    const bool hilfe = Ziele().HtmlHelp;
    // Picks the address and the date format, where any language but German takes the English form.
    // SprachtextSchreiben is stricter and stays empty for a third language.
    const bool deutsch = KonverterSprache() == tLanguage::tLngGerman;
    const std::string projekt = Projektname();

    Roh("<HTML><BODY>");
    d.Zeilenende();
    Roh("<title>");
    SprachtextSchreiben("Projekt ", "Project ");
    Text(projekt);
    Roh("</title>");
    d.Zeilenende();
    Roh(std::string("<h1>") + (hilfe ? "MS HTML-Help" : "HTML"));
    SprachtextSchreiben(" Projekt ", " Project ");
    Roh(Gruen);
    Text(projekt);
    Roh(std::string(Ende) + "</h1>");
    d.Zeilenende();

    Roh(deutsch ? "<a href=\"https://kalmoren.example/de/konverter/\">" : "<a href=\"https://kalmoren.example/en/converter/\">");
    SprachtextSchreiben("Zur", "To");
    Roh(" Docuforge Homepage</a>");
    InfoZeilenumbruchSchreiben();
    InfoZeilenumbruchSchreiben();

    const bool popup = IniDaten.JavaFussnoten;
    // Only the two mismatched combinations get a notice: footnotes by activex in plain HTML, and
    // HTML Help without them. The other two write nothing here.
    if (!hilfe && popup) {
        Roh(Rot);
        SprachtextSchreiben(std::string("Diese HTML-Dateien eignen sich nicht zur Veröffentlichung im Web, "_cp),
                            "These HTML pages shouldn't be published in the Web, ");
        SprachtextSchreiben("weil die Einstellung \"footnotes = activex\" nur von Microsoft Produkten gelesen werden kann.",
                            "because the setting \"footnotes = activex\" can only be used together with Microsoft products.");
        Roh(Ende);
        InfoZeilenumbruchSchreiben();
        InfoZeilenumbruchSchreiben();
    } else if (hilfe && !popup) {
        SprachtextSchreiben(
            std::string("Tip: Microsoft HTML-Help verfügt über Popup-Fußnoten, die Sie über \"footnotes = activex\" erstellen können."_cp),
            "Hint: Microsoft HTML-Help offers popup footnotes which you can create with \"footnotes = activex\".");
        InfoZeilenumbruchSchreiben();
        InfoZeilenumbruchSchreiben();
    }

    Ueberschrift2("Links zum erzeugten HTML-Text", "Links to generated HTML text");
    // In an HTML Help run the project, contents and index files are named after the main file with
    // a changed extension; plain HTML uses the fixed names INDEX and IDX_W instead.
    const std::string stamm = DateinameOhneVerzeichnis(KonverterNamen.Hauptdatei);
    // The project file carries no file prefix, unlike the contents and index files below.
    if (hilfe)
        Linkzeile("HTML-Help Projektdatei: ", "HTML-Help Project File: ", DateinameFormen(EndungTauschen(stamm, "HHP")));
    if (p.RahmenseiteGeschrieben) Linkzeile("Homeframe (Start-Rahmen): ", "Homeframe: ", Geformt("INDXF"));
    // The link appears only if a contents page is wanted and its depth is above 0, so it does not
    // point to a page the settings exclude.
    if (IniDaten.InhaltErstellen && IniDaten.InhaltEbene > 0)
        Linkzeile("Inhaltsverzeichnis: ", "Contents file: ",
                  hilfe ? DateinameFormen(KonverterNamen.Dateipraefix + EndungTauschen(stamm, "HHC")) : Geformt("INDEX"));
    if (Verweise.IndexdateiErwartet)
        Linkzeile("Stichwortverzeichnis: ", "Index file: ",
                  hilfe ? DateinameFormen(KonverterNamen.Dateipraefix + EndungTauschen(stamm, "HHK")) : Geformt("IDX_W"));
    Linkzeile("Erste Seite: ", "First page: ", SeitendateiName(0, false, 0));

    Ueberschrift2("Technische Angaben", "Technical review");
    SprachtextSchreiben("HTML-Dateien ", "HTML files ");
    Roh(Gruen);
    Text(projekt + "/" + DateinameFormen(KonverterNamen.Dateipraefix + "*" + KonverterNamen.HtmlEndung));
    Roh(Ende);
    SprachtextSchreiben(" erstellt am ", " created at ");
    Roh(Gruen);
    const std::string tag = ZweistelligeZahl(p.Tag);
    const std::string monat = ZweistelligeZahl(p.Monat);
    // Day 7 and month 3 give "07.03." in German and "03-07-" otherwise, followed by the year and
    // the time with two digits each for hour and minute.
    Roh((deutsch ? tag + "." + monat + "." : monat + "-" + tag + "-") + std::to_string(p.Jahr) + " " +
        ZweistelligeZahl(p.Stunde) + ":" + ZweistelligeZahl(p.Minute) + " ");
    Roh(Ende);
    SprachtextSchreiben("mit ", "with ");
    Roh(Gruen);
    Text(KonverterSenke().Versionstext());
    SprachtextSchreiben(std::string(" für "_cp), " for ");
    Roh(std::string("Linux 32 bit (GTK2)") + Ende);
    InfoZeilenumbruchSchreiben();

    std::string quellen;
    // The separator is put before each name except the first, so a single source file has no comma
    // and an empty list gives an empty value.
    for (const auto& q : Quelle.Quellliste) quellen += (quellen.empty() ? "" : ", ") + q->Dateiname;
    Wertzeile("Quelltext-Datei(en): ", "Source file(s): ", quellen);
    Wertzeile("Ini-Datei: ", "Ini file: ", KonverterSchalter.IniDateiname);
    Wertzeile(std::string("Länge der Quelltext-Datei(en): "_cp), "Length of of source file(s): ",
              KiloByte(Quelle.Quellpuffer.size()));
    Wertzeile("Anzahl der erzeugten HTML-Dateien: ", "Number of generated HTML files: ", std::to_string(p.HtmlDateien));
    Wertzeile(std::string("Gesamtlänge der erzeugten HTML-Dateien: "_cp), "Size of all generated HTML files: ",
              KiloByte(p.HtmlBytes));
    // Measured at this point, so the sections written below, such as the graphics report, are not
    // part of the time shown.
    const double sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - p.Start).count();
    SprachtextSchreiben("Kompilierzeit: ", "Compile time: ");
    Roh(Gruen);
    Roh(EineStelle(sekunden));
    SprachtextSchreiben(" sek ", " sec ");
    Roh(Ende);
    InfoZeilenumbruchSchreiben();
    // Only a title for the next two lines, which give the internal and external counts.
    SprachtextSchreiben(std::string("Automatisch gezogene Links (ohne Buttons und Überschriften): "_cp),
                        "Automatically generated links (without buttons and headings): ");
    InfoZeilenumbruchSchreiben();
    Wertzeile("- Intern: ", "- internal: ", std::to_string(Linkfilter.InterneLinks));
    Wertzeile("- Extern: ", "- external: ", std::to_string(Linkfilter.ExterneLinks));

    Ueberschrift2("Grafiken", "Graphics");
    GrafikberichtSchreiben();

    // The section is left out if no numbering was recorded.
    if (!Scanner.Numerierungsprotokoll.empty()) {
        Ueberschrift2("Numerierung", "Enumeration");
        for (const auto& r : Scanner.Numerierungsprotokoll) {
            // A requested number below the automatic one means that the numbering had already
            // passed it, and the whole line turns red. Requested 10 with automatic 12 is shown as
            // exceeding by 2; requested 20 leaves room for 8 more.
            const bool zuNiedrig = r.Angefordert < r.Automatisch;
            if (zuNiedrig) Roh(Rot);
            SprachtextSchreiben("Bei ", "At ");
            Text(std::string(r.IstNr ? ".NR" : ".HD") + std::to_string(r.Angefordert) + " ");
            SprachtextSchreiben("(Zeile ", "(line ");
            Text(std::to_string(r.Quellzeile) + ") ");
            if (zuNiedrig)
                SprachtextSchreiben(std::string("Überschreitung um "_cp), "exceeding by ");
            else
                SprachtextSchreiben(std::string("Platz für weitere "_cp), "room for additional ");
            // Both numbers are made signed before subtracting, so 10 minus 12 is -2 and its
            // absolute value 2. The text before it already tells the direction.
            Text(std::to_string(std::abs(static_cast<std::int32_t>(r.Angefordert) - static_cast<std::int32_t>(r.Automatisch))) +
                 " ");
            if (r.IstNr)
                SprachtextSchreiben("Dateien", "files");
            else
                SprachtextSchreiben(std::string("Überschriften"_cp), "headings");
            if (zuNiedrig) Roh(Ende);
            InfoZeilenumbruchSchreiben();
        }
    }

    // The counter of external links decides whether the section appears; the addresses themselves
    // come from the link table and the graphics data.
    if (Linkfilter.ExterneLinks > 0) {
        Ueberschrift2("Verwendete Externe Links", "Used external links");
        SprachtextSchreiben(std::string("Hier können Sie die externen Links überprüfen."_cp), "Here you can test the exteral links.");
        InfoZeilenumbruchSchreiben();
        InfoZeilenumbruchSchreiben();
        UrlListeSchreiben();
    }

    Roh("</BODY></HTML>");
    // Nothing may be written to this file afterwards. The result of closing is the only success
    // value the caller gets, as single writes are not checked here.
    return d.Schliessen();
}

// Clears the start time and the page counters together, so figures from an earlier run do not
// carry over into the next report.
void ProjektinfoInitialisieren() {
    Projektinfo = tProjektinfo{};
}

}  // namespace km
