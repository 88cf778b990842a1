/*
 * Writes the project files that steer the help compilers, line by line through tTextdatei: an HPJ
 * for WinHelp and an HHP in the output folder for HTML Help. The file names derive from
 * KonverterNamen, which must be filled first. ChmNameBestimmen has to run before
 * HhpDateiSchreiben, which pastes Hilfeprojekt.ChmName into its output without checking it.
 * HpjDateiSchreiben must run while the panel-ID files of help_tables are still open, because
 * HilfetabellenKopfdatei returns an empty name once they are closed and the [MAP] section would be
 * missing.
 */
#include "converter/run/help_projects.h"

#include "base/text/cp1252_literal.h"
#include "converter/run/help_tables.h"
#include "converter/run/messages.h"
#include "converter/run/run_state.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/writers/characters.h"
#include "converter/writers/text_file.h"

namespace km {

namespace {

void Zeile(tTextdatei& d, const std::string& text) {
    d.Schreiben(text);
    d.Zeilenende();
}

// The placeholder "(undefined title)" counts as no title. The HPJ then has no TITLE line at all,
// while the HHP keeps an empty "title=" line.
bool HatTitel() {
    return !Lauf.Titel.empty() && Lauf.Titel != "(undefined title)";
}

}  // namespace

void ChmNameBestimmen() {
    // The directory is dropped because the users of the name put their own text around it: "../"
    // in front for the HHP, "::/" behind for the panel addresses.
    Hilfeprojekt.ChmName = DateinameOhneVerzeichnis(DateinameFormen(EndungTauschen(KonverterNamen.Hauptdatei, "CHM")));
}

bool HpjDateiSchreiben() {
    const auto& z = Ziele();
    const std::string& hauptdatei = KonverterNamen.Hauptdatei;
    tTextdatei d;
    d.Anlegen(EndungTauschen(hauptdatei, "HPJ"));
    Zeile(d, "; HPJ file created by " + KonverterSenke().Versionstext());
    Zeile(d, "");
    Zeile(d, "[OPTIONS]");
    if (HatTitel()) {
        d.Schreiben("TITLE=");
        if (z.Winhelp4) {
            TextCodiertSchreiben(d, Lauf.Titel, false, false);
        } else {
            // Each character is mapped singly here. The cast to unsigned char keeps characters
            // above 127 from becoming negative table indexes.
            for (char c : Lauf.Titel)
                d.Zeichen(IniDaten.IsoCodeseite
                              ? static_cast<char>(KonverterCodeseiten.Rueckcodetabelle[static_cast<unsigned char>(c)])
                              : c);
            // A title of 51 characters already brings the message, but it has been written in full
            // by then and the run goes on.
            if (Lauf.Titel.size() > 50)
                KonverterMeldung(std::string("Titel bei Winhelp darf nicht länger als 50 Zeichen sein"_cp),
                                 "Title in Winhelp must not exceed 50 chars", true);
        }
        d.Zeilenende();
    }
    Zeile(d, z.Winhelp4 ? "COMPRESS=high" : "COMPRESS=off");
    Zeile(d, "");
    if (IniDaten.InhaltErstellen && IniDaten.InhaltEbene != 0 && IniDaten.InhaltIntern && !IniDaten.InhaltCnt)
        Zeile(d, "CONTENTS=INDEX");
    if (z.Winhelp4) {
        Zeile(d, "");
        Zeile(d, "[WINDOWS]");
        Zeile(d, "main=\"\",(350,,600,800),20736,(r14876671),(r12632256)");
        if (Lauf.MitFenstergruppen) Zeile(d, "navi=\"\",(0,,350,550),20736,(r14876671),(r12632256)");
    }
    Zeile(d, "");
    Zeile(d, "[CONFIG]");
    if (Lauf.Blaettern) Zeile(d, "BrowseButtons()");
    if (z.Winhelp4)
        Zeile(d, std::string("CreateButton(\"BTN_HISTORY\", \"") +
                     (KonverterSprache() == tLanguage::tLngGerman ? "Bisher" : "History") + "\", \"History()\")");
    Zeile(d, "");
    Zeile(d, "[FILES]");
    // The HPJ lies beside the RTF file, and the compiler looks for it there.
    Zeile(d, DateinameOhneVerzeichnis(EndungTauschen(hauptdatei, "RTF")));
    // The name is empty for Pascal output and when no panel-ID file is open, so an #include never
    // names a missing or a Pascal file.
    const std::string kopf = HilfetabellenKopfdatei();
    if (!kopf.empty()) {
        Zeile(d, "");
        Zeile(d, "[MAP]");
        Zeile(d, "#include <" + DateinameOhneVerzeichnis(kopf) + ">");
    }
    return AusgabedateiSchliessen(d);
}

bool HhpDateiSchreiben(const std::vector<std::string>& dateien) {
    const auto& n = KonverterNamen;
    tTextdatei d;
    d.Anlegen(n.Basisname + "/" + DateinameFormen(EndungTauschen(DateinameOhneVerzeichnis(n.Hauptdatei), "HHP")));
    Zeile(d, "; HHP file created by " + KonverterSenke().Versionstext());
    Zeile(d, "");
    Zeile(d, "[OPTIONS]");
    // The compiled file lands in the folder above the output folder; '/' names that
    // folder here, where a backslash would be part of a file name.
    Zeile(d, "Compiled file=../" + Hilfeprojekt.ChmName);
    Zeile(d, "Contents file=" + DateinameFormen(n.Dateipraefix + DateinameOhneVerzeichnis(InhaltsdateiName())));
    Zeile(d, "Display compile progress=No");
    Zeile(d, "Full-text search=Yes");
    Zeile(d, "Index file=" + DateinameFormen(n.Dateipraefix + DateinameOhneVerzeichnis(IndexdateiName())));
    d.Schreiben("title=");
    if (HatTitel()) TextCodiertSchreiben(d, Lauf.Titel, false, false);
    d.Zeilenende();
    Zeile(d, "");
    Zeile(d, "[FILES]");
    for (const auto& datei : dateien) {
        // A page may come with or without the prefix. With the prefix "a_", "a_1.htm" stays as it
        // is and "1.htm" becomes "a_1.htm", so it is never doubled.
        const bool mitPraefix = !n.Dateipraefix.empty() && datei.rfind(n.Dateipraefix, 0) == 0;
        Zeile(d, mitPraefix ? datei : n.Dateipraefix + datei);
    }
    Zeile(d, "");
    return AusgabedateiSchliessen(d);
}

void HilfeprojektInitialisieren() {
    Hilfeprojekt = tHilfeprojektstand{};
}

}  // namespace km
