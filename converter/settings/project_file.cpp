/*
 * Reads a project file line by line and spreads its values over DFPdaten, the source list, the
 * command-line switches and the graphics directories. ProjektdateiLesen resets the state, loads
 * the text and hands each usable line to ZeileAuswerten, which splits it at '=' and picks the
 * branch by its key. Conditions and parameters go on through the command-line evaluation word by
 * word. Lines take effect in file order, so a [PROJECTDIR] in "graphic path" stands for the
 * directory of a source file named before it.
 */
#include "converter/settings/project_file.h"

#include <string_view>

#include "base/text/cp1252_literal.h"
#include "base/files/input_files.h"
#include "converter/run/messages.h"
#include "converter/settings/command_line.h"
#include "converter/source/file_names.h"
#include "converter/source/source_loading.h"

namespace km {

namespace {

struct tDfpLesen {
    std::int32_t Zeilennummer = 0;
    std::string Zeile;
};

tDfpLesen Lesen;

void DfpFehlerMelden(const std::string& deutsch, const std::string& englisch) {
    KonverterZeilenfehlerMelden("Fehler in DFP-Datei Zeile:", "Error in DFP file line:", Lesen.Zeilennummer, Lesen.Zeile,
                                deutsch, englisch);
}

// Any value other than a full "yes" or "ja", in whatever case, counts as no.
bool JaWert(const std::string& wert) {
    const std::string k = KleinKopie(wert);
    return k == "yes" || k == "ja";
}

// The words of a value, each handed to the command-line evaluation with the mark it
// needs ('#' for conditions, '/' for parameters).
void WoerterWeitergeben(const std::string& wert, char marke) {
    BefehlszeileZerlegen(wert);
    // List and count are copied first, so the loop does not depend on what Befehlszeilenwort does
    // to KonverterSchalter. Words are counted from 1.
    const auto woerter = KonverterSchalter.Wortliste;
    const std::int32_t anzahl = KonverterSchalter.WortAnzahl;
    for (std::int32_t i = 1; i <= anzahl; ++i) {
        std::string w = woerter[static_cast<std::size_t>(i)];
        if (w.empty()) continue;
        if (w[0] != marke) w.insert(w.begin(), marke);
        Befehlszeilenwort(w);
    }
}

void ZeileAuswerten(const std::string& zeileRoh) {
    std::string zeile = zeileRoh;
    if (auto c = zeile.find("//"); c != std::string::npos) zeile.erase(c);
    const std::size_t gleich = zeile.find('=');
    std::size_t w = gleich == std::string::npos ? gleich : gleich + 1;
    // At most three blanks after '=' are skipped; a fourth one becomes part of the value.
    for (int i = 0; i < 3 && w != std::string::npos && w < zeile.size() && zeile[w] == ' '; ++i) ++w;
    if (gleich == std::string::npos || gleich + 1 >= zeile.size() || w >= zeile.size()) {
        DfpFehlerMelden(std::string("richtig wäre: \"Funktion = Wert"_cp), "correct input: function = value");
        return;
    }
    std::string schluessel = KleinKopie(zeile.substr(0, gleich));
    // One blank before '=' is dropped, so that "compile = yes" gives the key "compile", which is
    // compared in full further down.
    if (!schluessel.empty() && schluessel.back() == ' ') schluessel.pop_back();
    const std::string wert = zeile.substr(w);
    const std::string klein = KleinKopie(wert);
    // Matches anywhere in the key, so the order of the branches matters when a key contains two of
    // the names.
    auto hat = [&](std::string_view n) { return schluessel.find(n) != std::string::npos; };
    auto& d = DFPdaten;

    if (hat("source file")) {
        // Names keep their case: the file system distinguishes it.
        std::string liste = wert;
        for (char& c : liste)
            if (c == ';') c = ' ';
        QuelllisteFreigeben();
        BefehlszeileZerlegen(liste);
        const auto woerter = KonverterSchalter.Wortliste;
        for (std::int32_t i = 1; i <= KonverterSchalter.WortAnzahl; ++i)
            QuelldateiHinzufuegen(SchraegstrichUmsetzen(woerter[static_cast<std::size_t>(i)]));
    } else if (hat("ini file")) {
        d.Inidatei = SchraegstrichUmsetzen(wert);
    } else if (hat("server name")) {
        d.Servername = wert;
    } else if (hat("user name")) {
        d.Benutzername = wert;
    } else if (hat("password")) {
        d.Passwort = wert;
    } else if (hat("server dir")) {
        d.Serververzeichnis = wert;
    } else if (hat("ftp command")) {
        d.Uploadbefehl = wert;
    } else if (hat("target")) {
        const std::int32_t z = Zielwort(klein);
        if (z < 0)
            DfpFehlerMelden("Es wurde kein korrektes Zielformat eingegeben", "that's not a correct target format");
        else
            d.Ziel = z;
    } else if (hat("condition")) {
        WoerterWeitergeben(klein, '#');
    } else if (hat("parameter")) {
        d.Parameter = klein;
        WoerterWeitergeben(klein, '/');
    } else if (hat("winhelp3 comp") || hat("winhelp4 comp") || hat("htmlhelp comp") || hat("ipf comp") ||
               hat("command lines")) {
        // accepted; the host's compilers are not started from here
    } else if (schluessel == "compile") {
        d.Kompilieren = JaWert(wert);
    } else if (schluessel == "view") {
        // Compared in full, since "winhelp3 view" also contains "view" and belongs to the next
        // branch.
        d.Ansehen = JaWert(wert);
    } else if (hat("winhelp3 view") || hat("winhelp4 view") || hat("htmlhelp view") || hat("ipf view")) {
        // accepted
    } else if (hat("search graphic files")) {
        d.GrafikSuchen = JaWert(wert);
    } else if (hat("graphic path")) {
        d.Grafikpfad = SchraegstrichUmsetzen(wert);
        VerzeichnislisteLesen(d.Grafikpfad, 0);
        // Naming a path switches the search on, even after "search graphic files = no"; a later
        // line of that kind switches it off again.
        d.GrafikSuchen = true;
    } else if (hat("pre filename")) {
        d.PreDateiname = wert.substr(0, 40);
    } else {
        DfpFehlerMelden("unbekannter Schalter \"" + schluessel + "\"", "unknown setting \"" + schluessel + "\"");
    }
}

}  // namespace

// Returns false only if a named project file cannot be read; no name at all counts as success.
// Faulty lines are reported but do not change the result. Ziel, Parameter, Inidatei and the server
// and login data are not reset here but in ProjektdateiInitialisieren.
bool ProjektdateiLesen() {
    auto& d = DFPdaten;
    auto& s = KonverterSchalter;
    d.Leer.clear();
    d.Grafikpfad.clear();
    d.GrafikSuchen = d.Kompilieren = d.Ansehen = false;
    d.Uploadbefehl.clear();
    s.Fu1 = s.Fu2 = 0;
    s.Punkte = false;
    d.PreDateiname = "*";
    s.Meldungsdatei.clear();
    s.Fehlerdatei.clear();
    if (s.DfpDateiname.empty()) {
        s.DfpGelesen = false;
        return true;
    }
    std::string roh;
    if (!DateiLesbar(s.DfpDateiname) || !DateiInSpeicherLaden(s.DfpDateiname, roh)) {
        KonverterMeldung("DFP-Datei " + s.DfpDateiname + " nicht gefunden.", "DFP file " + s.DfpDateiname + " not found.",
                         false);
        s.DfpGelesen = false;
        KonverterLauf.KonverterErgebnis = 11;
        return false;
    }
    s.DfpGelesen = true;
    KonverterMeldung("Lese DFP-Datei " + s.DfpDateiname, "Reading DFP file " + s.DfpDateiname, false);
    // Words from a "parameter" line run through the command-line evaluation, so the name is kept
    // here and put back at the end.
    const std::string dateiname = s.DfpDateiname;
    Lesen = tDfpLesen{};
    for (const std::string& zeile : TextdateiZeilen(roh)) {
        ++Lesen.Zeilennummer;
        Lesen.Zeile = zeile;
        // Skips empty lines, section heads and comment lines; 26 is the DOS end-of-file character.
        if (zeile.empty() || zeile[0] == '[' || zeile[0] == ';' || zeile[0] == '/' || zeile[0] == 26) continue;
        ZeileAuswerten(zeile);
    }
    if (Quelle.Quellliste.empty())
        DfpFehlerMelden(std::string("Es muss mit \"source file=\" eine Quelldatei angegeben werden!"_cp),
                        "It's necessary to enter a \"source file=\"");
    s.IniDateiname = d.Inidatei;
    s.DfpDateiname = dateiname;
    return true;
}

void ProjektdateiInitialisieren() {
    DFPdaten = tDFPdaten{};
}


}  // namespace km
