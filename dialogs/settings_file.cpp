/*
 * Reads the program's settings from a .kmu ini file at start and writes them back later. One set
 * of exchange functions serves reading, comparing and writing; the mode of the ini object decides
 * which way the values go. KMUlesen picks the file, fills the global records and raises values
 * from older versions. EinstellungenSpeichern runs the sections in compare mode first and writes
 * only when there is something to save. Einstellungsstand carries the ini object, the file name
 * and the write lock from one call to the next, so KMUlesen has to come before a save.
 */
#include "dialogs/settings_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "accounts/chart/chart_loader.h"
#include "base/files/atomic_file.h"
#include "base/files/output_files.h"
#include "base/files/program_log.h"
#include "base/settings/ini_file.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "editor/printing/print_settings.h"
#include "editor/view/markup_colours.h"
#include "dialogs/gui_services.h"
#include "dialogs/user_data.h"
#include "forms/dialogs.h"
#include "processing/export/rozedar.h"

namespace km {

namespace {

std::string Zahl(std::int32_t n) {
    return std::to_string(n);
}

// The file-name part of a name.
std::string Dateinamensteil(const std::string& name) {
    const std::size_t p = name.find_last_of('/');
    return p == std::string::npos ? name : name.substr(p + 1);
}

}  // namespace

// The limit counts bytes and is applied after the exchange, in each mode: a file value of 50
// characters read with `laenge` 40 keeps its first 40. Callers rely on it to keep the records
// within their field sizes.
void TextAustauschen(TIniFile2& ini, std::string& wert, const std::string& schluessel, const std::string& vorgabe,
                     std::size_t laenge) {
    ini.TextAustauschen(wert, schluessel, vorgabe);
    if (wert.size() > laenge) wert.resize(laenge);
}

// Works on a copy and stores it through HeapTextSetzen, so that a text which comes back empty also
// gives up its buffer.
void HeapTextAustauschen(TIniFile2& ini, std::string& wert, const std::string& schluessel,
                         const std::string& vorgabe) {
    std::string zwischen = HeapTextLesen(wert);
    ini.TextAustauschen(zwischen, schluessel, vorgabe);
    HeapTextSetzen(wert, zwischen);
}

// An emptied text asks for its memory back, since assigning an empty string alone would normally
// keep the old capacity.
void HeapTextSetzen(std::string& wert, const std::string& text) {
    wert = text;
    if (wert.empty()) wert.shrink_to_fit();
}

std::string HeapTextLesen(const std::string& wert) {
    return wert;
}

// Builds the keys from the prefix and works in whatever section the caller has set: the prefix
// "Formpos3" gives "Formpos3.Left", "Formpos3.Bottom" and so on. Changing a suffix here loses the
// stored positions of every window that uses it.
void FormPosAustauschen(TIniFile2& ini, tFormPos& pos, const std::string& praefix) {
    ini.LongIntAustauschen(pos.Left, praefix + ".Left", 0);
    ini.LongIntAustauschen(pos.Bottom, praefix + ".Bottom", 0);
    ini.LongIntAustauschen(pos.Width, praefix + ".Width", 0);
    ini.LongIntAustauschen(pos.Height, praefix + ".Height", 0);
    ini.BooleanAustauschen(pos.Show, praefix + ".Show", false);
}

// Goes on into section "NB" and from there into the program sections, so `ini.Abschnitt` stands at
// the last "Prog." section on return. Whoever exchanges more keys afterwards must set the section
// anew.
void EinstellungenNAustauschen(TIniFile2& ini) {
    auto& n = dngemeinsam.NeueNotebookdaten;
    auto& n2 = Notebookdaten2;
    ini.Abschnitt = "N";
    LogdateiSchreiben("Save Section N");
    // The flag is raised for the three keys below only and then goes back to what the caller had
    // set, so that the rest of the section follows the caller's choice.
    const bool allesVorher = ini.AllesSchreiben;
    ini.AllesSchreiben = true;
    TextAustauschen(ini, n.AktJahr, "AktJahr", "10", 5);
    ini.ByteAustauschen(n2.Programmnummer, "Programmnummer", 1);
    // A file without this key counts as written by the running version, which keeps Migrieren from
    // treating it as older than the program.
    ini.LongIntAustauschen(n.AlteVersionsnummer, "AlteVersionsnummer", Versionsnummer);
    ini.AllesSchreiben = allesVorher;

    ini.BooleanAustauschen(n.Hints, "Hints", true);
    for (int a = 0; a < 2; ++a)
        for (int b = 1; b <= TabEintraege; ++b)
            ini.ByteAustauschen(n.TabReihenfolge[a][b], "TabReihenfolge." + Zahl(a) + "." + Zahl(b), 0);
    ini.LongIntAustauschen(n.Toolbar1Height, "Toolbar1Height", 0);
    ini.LongIntAustauschen(n.Toolbar2Height, "Toolbar2Height", 0);
    for (int i = 1; i <= FormposAnzahl; ++i) FormPosAustauschen(ini, n.Formpos[i], "Formpos" + Zahl(i));
    ini.LongIntAustauschen(n.GespeicherteJahreszahl, "GespeicherteJahreszahl", 0);
    ini.BooleanAustauschen(n.Menubar, "Menubar", true);
    ini.BooleanAustauschen(n.WindowslikePopup, "WindowslikePopup", true);
    ini.BooleanAustauschen(n.KeineGrafiken, "KeineGrafiken", true);
    ini.BooleanAustauschen(n.KonverterAktiv, "KonverterAktiv", false);
    // The numbers in these keys start at 1 like the array indices; the bank accounts, periods and
    // Feeling entries of section "NB" start at 0. The numbers are part of the file format and
    // cannot be shifted without losing stored values.
    for (int i = 1; i <= SmaAnzahl; ++i) {
        TextAustauschen(ini, n.SMAdatum[i].Dateiname, "SMAdatum." + Zahl(i) + ".Dateiname", "", 15);
        ini.IntegerAustauschen(n.SMAdatum[i].Time, "SMAdatum." + Zahl(i) + ".Time", 0);
    }
    ini.LongIntAustauschen(n.FormularNachLinks, "FormularNachLinks", 3);
    ini.LongIntAustauschen(n.FormularNachUnten, "FormularNachUnten", 8);
    ini.BooleanAustauschen(n.KarteireiterhinweisErledigt, "KarteireiterhinweisErledigt", false);
    ini.BooleanAustauschen(n.BetragNichtZentrieren, "BetragNichtZentrieren", false);
    ini.BooleanAustauschen(n.BuchungssatzNichtZentrieren, "BuchungssatzNichtZentrieren", false);
    ini.BooleanAustauschen(n.KeinBuchungsauswahlfenster, "KeinBuchungsauswahlfenster", false);
    ini.BooleanAustauschen(n2.ImmerOben, "ImmerOben", false);
    for (int a = 0; a < AbbFensterAnzahl; ++a)
        for (int b = 1; b <= ProgrammAnzahl; ++b)
            FormPosAustauschen(ini, n2.Abbpos[a][b], "Abbpos." + Zahl(a) + "." + Zahl(b));

    EinstellungenNBAustauschen(ini);
}

void EinstellungenNBAustauschen(TIniFile2& ini) {
    auto& n = dngemeinsam.NeueNotebookdaten;
    auto& n2 = Notebookdaten2;
    ini.Abschnitt = "NB";
    ini.ByteAustauschen(n.ThreadPrioritaet, "ThreadPrioritaet", 3);
    ini.ByteAustauschen(n.EuroUmstellung, "EuroUmstellung", 3);
    ini.ByteAustauschen(n.CuaWordstar, "CuaWordstar", 2);
    ini.BooleanAustauschen(n.AlteUnterpunkteLoeschen, "AlteUnterpunkteLoeschen", false);
    // Each account spreads over five keys with a common stem, such as "Girodaten.0.Kontonummer"
    // for the first one. The lengths cut what is read, so a longer field needs its limit raised
    // here as well.
    for (int i = 0; i < GirokontenAnzahl; ++i) {
        auto& g = n.Girodaten[i];
        const std::string k = "Girodaten." + Zahl(i) + ".";
        TextAustauschen(ini, g.BuchstOderZahl, k + "BuchstOderZahl", "", 5);
        // A whole IBAN (up to 34 characters); files of the older limit read as before.
        TextAustauschen(ini, g.Kontonummer, k + "Kontonummer", "", 34);
        TextAustauschen(ini, g.Bic, k + "BIC", "", 11);
        TextAustauschen(ini, g.Bankname, k + "Bankname", "", 40);
        TextAustauschen(ini, g.Kontoeigner, k + "Kontoeigner", "", 36);
    }
    for (int i = 0; i < ZeitraumAnzahl; ++i) {
        auto& z = n.ZeitraumArray[i];
        const std::string k = "Zeitraum." + Zahl(i) + ".";
        TextAustauschen(ini, z.Name, k + "Name", "", 20);
        // The keys are "VonD" and "BisD" although the fields are Anfang and Ende; renaming the
        // keys to match would lose the stored periods.
        ini.IntegerAustauschen(z.Anfang, k + "VonD", 0);
        ini.IntegerAustauschen(z.Ende, k + "BisD", 0);
    }
    ini.BooleanAustauschen(n.KontonummernBevorzugen, "KontonummernBevorzugen", false);
    ini.TextAustauschen(n.RozedarPfad, "RozedarPfad", RozedarAusgangspfad());
    ini.BooleanAustauschen(n.UstAuchVorStichtag, "UstAuchVorStichtag", false);
    ini.BooleanAustauschen(n.LstAuchVorStichtag, "LstAuchVorStichtag", false);
    ini.BooleanAustauschen(n.Buchungsdialog_SortiereAnzbuch, "Buchungsdialog_SortiereAnzbuch", false);
    ini.BooleanAustauschen(n.Buchungsdialog_NurBebuchteKonten, "Buchungsdialog_NurBebuchteKonten", false);
    ini.IntegerAustauschen(n.Buchungsdialog_AnzahlKonten, "Buchungsdialog_AnzahlKonten", 0);
    ini.BooleanAustauschen(n.EditorWorkgroups, "EditorWorkgroups", false);
    for (int i = 0; i < VerhaltenAnzahl; ++i)
        ini.BooleanAustauschen(n.Feeling[static_cast<std::size_t>(i)], "Feeling." + Zahl(i), false);
    ini.TextAustauschen(n.Dateivergleichsprogramm, "Dateivergleichsprogramm", "");
    ini.BooleanAustauschen(n.VergleichViaZeri, "VergleichViaZeri", false);
    ini.ByteAustauschen(n.BuchungsdialogKTextlen, "BuchungsdialogKTextlen", 60);
    ini.BooleanAustauschen(n2.NachTOKkopieren, "NachTOKkopieren", false);
    ini.TextAustauschen(n2.AutoBackupVerzeichnis, "AutoBackupVerzeichnis", "[FIRMENVERZ]/autobackup");

    // Has to stay last in this function, because each call moves the ini object on to another
    // section.
    for (int p = 1; p <= ProgrammAnzahl; ++p) ProgrammAbschnittAustauschen(ini, p);
}

// Program 3 lives in section "Prog.3" and is called "Prog 3" until it is given a name. A number
// outside 1 to ProgrammAnzahl is ignored without a message and leaves the section unchanged.
void ProgrammAbschnittAustauschen(TIniFile2& ini, std::int32_t nummer) {
    if (nummer < 1 || nummer > ProgrammAnzahl) return;
    auto& p = Notebookdaten2.Programm[static_cast<std::size_t>(nummer)];
    ini.Abschnitt = "Prog." + Zahl(nummer);
    ini.TextAustauschen(p.Name, "Programmname", "Prog " + Zahl(nummer));
    ini.ListeAustauschen(p.Schemadatei, "Schemadatei", {});
    ini.ListeAustauschen(p.Buchungsdatei, "Buchungsdatei", {});
    ini.BooleanAustauschen(p.ABnachEBkopieren, "ABnachEBkopieren", true);
    ini.BooleanAustauschen(p.JedesDatumZulassen, "JedesDatumZulassen", false);
    HeapTextAustauschen(ini, p.BuchungsdateiVorlage, "BuchungsdateiVorlage", "BUCHNEU.TXT");
    HeapTextAustauschen(ini, p.AusgabePfadPrg, "AusgabePfadPrg", "AUSG[JR]");
    ini.BooleanAustauschen(p.Meckern, "Meckern", false);
}

// Comparing and writing pair section "E.i" with entry i. Reading looks for the entry by file name
// instead, so what section "E.3" holds may land in entry 1, and the numbers can differ from one
// run to the next.
void EditorlisteAustauschen(TIniFile2& ini) {
    auto& editoren = dngemeinsam.Editoren;
    for (int i = 1; i <= EditorenAnzahl; ++i) {
        ini.Abschnitt = "E." + Zahl(i);
        EditorenRecord* e = &editoren[static_cast<std::size_t>(i)];
        std::string name;
        if (ini.Modus == tIniMode::imRead) {
            ini.TextAustauschen(name, "Dateiname", "");
            // A section without a file name remembers nothing; taking an entry for it
            // would, with every entry taken, empty the last one.
            if (name.empty()) continue;
            // The entry of the same file (capitals compared), else the first free one,
            // else the last.
            e = nullptr;
            const std::string gross = InGrossbuchstabenMitUmlauten(name);
            for (int j = 1; j <= EditorenAnzahl && !e; ++j) {
                auto& k = editoren[static_cast<std::size_t>(j)];
                // Only the file-name part of the entry is compared: an entry for
                // "/firma/08/Konten.txt" matches a stored "KONTEN.TXT" and keeps its full path.
                if (!k.Dateiname.empty() && InGrossbuchstabenMitUmlauten(Dateinamensteil(k.Dateiname)) == gross)
                    e = &k;
            }
            // Free entries are looked for only after all entries were checked for the name. In a
            // single pass a free entry 1 would be taken although entry 4 already holds the file,
            // and the file would be remembered twice.
            for (int j = 1; j <= EditorenAnzahl && !e; ++j)
                if (editoren[static_cast<std::size_t>(j)].Dateiname.empty()) e = &editoren[static_cast<std::size_t>(j)];
            if (!e) e = &editoren[EditorenAnzahl];
            // An entry that already belongs to the file is not reset, so the fields not exchanged
            // here, such as Restaurieren and Zeilennummer, survive. A free entry, or the last one
            // taken over for another file, starts from an empty record.
            if (e->Dateiname.empty() || InGrossbuchstabenMitUmlauten(Dateinamensteil(e->Dateiname)) != gross) {
                *e = EditorenRecord{};
                e->Color = clWhite;
                e->Dateiname = name;
            }
        } else {
            // The exchange gets a local copy with the directory cut off, so only the bare file
            // name reaches the file while the entry keeps its path.
            name = Dateinamensteil(e->Dateiname);
            ini.TextAustauschen(name, "Dateiname", "");
            // The older key goes once the number is stored as "LinFontnummer". If it stayed, a
            // font number of 0 would be replaced by the old value at the next read.
            if (ini.Modus == tIniMode::imWrite) ini.SchluesselLoeschen(ini.Abschnitt, "Fontnummer");
        }
        ini.LongIntAustauschen(e->Height, "Height", 0);
        ini.LongIntAustauschen(e->Width, "Width", 0);
        ini.LongIntAustauschen(e->Top, "Top", 0);
        ini.LongIntAustauschen(e->Left, "Left", 0);
        ini.ByteAustauschen(e->Fontnummer, "LinFontnummer", 0);
        // Files that know only the older key still give their font number; 0 under the new key
        // counts as not set.
        if (ini.Modus == tIniMode::imRead && e->Fontnummer == 0) ini.ByteAustauschen(e->Fontnummer, "Fontnummer", 0);
        // The colours pass through signed 32-bit copies, as the integer exchange does not work on
        // tFarbe, and are put back afterwards in every mode.
        std::int32_t stift = static_cast<std::int32_t>(e->PenColor);
        std::int32_t grund = static_cast<std::int32_t>(e->Color);
        ini.IntegerAustauschen(stift, "PenColor", 0);
        ini.IntegerAustauschen(grund, "Color", 16777215);
        e->PenColor = static_cast<tFarbe>(stift);
        e->Color = static_cast<tFarbe>(grund);
    }
    LogdateiSchreiben(ini.Modus == tIniMode::imRead ? "KMUDATEN Read" : "KMUDATEN not Read");
}

// Colours are stored by name rather than by number. Each one is turned into text, exchanged and
// set again from the text, in compare and write mode too, so a colour keeps its value over a save
// only if its name converts back to the same value.
void EditorfarbenAustauschen(TIniFile2& ini) {
    ini.Abschnitt = "EditorColors";
    LogdateiSchreiben("EditorColors current value | default");
    for (int i = ErsteEditorfarbe; i <= LetzteEditorfarbe; ++i) {
        std::string text = FarbnameErmitteln(ZusatzfarbeLesen(i));
        const std::string vorgabe = FarbnameErmitteln(EditorfarbeStandard(i));
        LogdateiSchreiben(Zahl(i) + ": " + text + "  " + vorgabe);
        ini.TextAustauschen(text, "EdCol_" + Zahl(i), vorgabe);
        ZusatzfarbeSetzen(i, FarbwertErmitteln(text));
    }
}

// Switches the ini object to write mode itself and leaves it there. It replaces the whole stored
// list, so it must not run when a save is only comparing.
void RestaurierenSchreiben(TIniFile2& ini) {
    ini.Abschnitt = "restaurieren";
    ini.ModusSetzen(tIniMode::imWrite);
    for (int k = 1; k <= RestaurierenAnzahl; ++k) {
        const std::string s = "restaur." + Zahl(k) + ".";
        // All places are cleared before the list is written: when three editors were stored and
        // only one is now, "restaur.2" and "restaur.3" would otherwise stay behind and be
        // reopened.
        ini.SchluesselLoeschen(ini.Abschnitt, s + "Dateiname");
        ini.SchluesselLoeschen(ini.Abschnitt, s + "Editortyp");
        ini.SchluesselLoeschen(ini.Abschnitt, s + "Zeile");
    }
    int k = 0;
    // The list is written without gaps: with editors 2 and 5 marked, they become "restaur.1" and
    // "restaur.2". Marked editors beyond RestaurierenAnzahl are left out.
    for (int i = 1; i <= EditorenAnzahl && k < RestaurierenAnzahl; ++i) {
        EditorenRecord& e = dngemeinsam.Editoren[static_cast<std::size_t>(i)];
        if (!e.Restaurieren) continue;
        ++k;
        const std::string s = "restaur." + Zahl(k) + ".";
        LogdateiSchreiben("EditorenRestaurieren Dateiname2: " + Zahl(i) + ";" + e.Dateiname);
        // Relative below the firm: a copy of the firm reopens its own files.
        std::string name = FirmendateiRelativ(e.Dateiname);
        ini.TextAustauschen(name, s + "Dateiname", "");
        ini.ByteAustauschen(e.Editortyp, s + "Editortyp", 0);
        ini.IntegerAustauschen(e.Zeilennummer, s + "Zeile", 0);
    }
}

// The compare run does not cover the restore list, so EinstellungenSpeichern asks here whether
// that list alone is a reason to write.
bool EditorZumRestaurierenVorhanden() {
    for (int i = 1; i <= EditorenAnzahl; ++i)
        if (dngemeinsam.Editoren[static_cast<std::size_t>(i)].Restaurieren) return true;
    return false;
}

// The first argument containing ".kmu", in capitals or not, names the file; later ones are
// ignored, and without one it is "standard.kmu". This may change the process's working directory,
// so relative names mean something else before and after the call.
void EinstellungsdateiWaehlen(const std::vector<std::string>& argumente) {
    auto& name = Einstellungsstand.Einstellungsdateiname;
    name = "standard.kmu";
    for (const std::string& roh : argumente) {
        const std::string arg = TextAusUtf8(roh);
        if (InGrossbuchstabenMitUmlauten(arg).find(".KMU") == std::string::npos) continue;
        name = arg;
        const std::size_t p = arg.find_last_of('/');
        if (p != std::string::npos) {
            // The settings file's directory is the firm directory.
            const std::string verzeichnis = p == 0 ? std::string("/") : arg.substr(0, p);
            // With "/daten/firma/standard.kmu" the program moves to "/daten/firma" and keeps
            // "standard.kmu". When the directory cannot be entered the full path stays, so the
            // name still points to the same file.
            if (::chdir(DateinameZuUtf8(verzeichnis).c_str()) == 0) name = arg.substr(p + 1);
        }
        break;
    }
    // Spelled as the firm's file is: the user's copy then gets the same name, not a
    // second file beside it that differs in case.
    name = NutzerdatenpfadBilden(DateinameSchreibweiseFinden(name), false);
}

namespace {

// Renames the sample's old year "05" to "05_alt" where the shipped sample lives: the
// program directory. A firm's own year 2005 elsewhere is its data and stays.
void BeispieljahrUmbenennen() {
    if (!ImProgrammverzeichnis()) return;
    // A directory "06" beside "05" also stops the renaming.
    if (!VerzeichnisVorhanden("05") || VerzeichnisVorhanden("06")) return;
    std::rename("05", "05_alt");
    // Success is judged by the directory being gone, not by the result of the rename, so the
    // message tells what is on the disk.
    if (!VerzeichnisVorhanden("05"))
        MeldungZeigen(nullptr, "Ab sofort ist das Beispieljahr 08, der Ordner 05 wurde in 05_alt umbenannt.",
                      mtInformation);
    else
        ZeileMelden(std::string("KALMOREN scheiterte beim Versuch, den Ordner 05 im KALMOREN-Programmverzeichnis in "
                                "05_alt umzubenennen. Führen Sie bitte einmalig KALMOREN mit Administratorrechten aus "
                                "oder benennen Sie selbst das Verzeichnis um."_cp),
                    true);
}

// Each step applies to files from before its version, so a file of version 303 skips the first and
// takes the later ones. The stored number rises only when EinstellungenBeimBeendenSpeichern has
// saved; until then the steps run again at each start and must bear repetition.
void Migrieren(std::int32_t alteVersion) {
    auto& n = dngemeinsam.NeueNotebookdaten;
    if (alteVersion < 302) n.Feeling[10] = true;
    if (alteVersion < 305 && Versionsnummer >= 305) {
        Daten.MwstAbsolut = true;
        Daten.MwstAltAlgoTest = false;
        n.FormularNachLinks = 3;
        n.FormularNachUnten = 8;
    }
    if (alteVersion < 4098) BeispieljahrUmbenennen();
}

// The sections the save writes, in the ini object's current mode. Of "Pr" only the
// per-printer corrections of the bank-transfer form, which nothing else writes when the
// program ends; the print dialog writes the rest when it closes.
void AlleAbschnitteAustauschen(TIniFile2& ini) {
    // The compare run and the write run both go through this list, so a section added here is
    // checked for changes and also saved. KMUlesen keeps a list of its own, where the section has
    // to be added too.
    EinstellungenDAustauschen(ini);
    EinstellungenD3Austauschen(ini);
    EinstellungenNAustauschen(ini);
    EditorlisteAustauschen(ini);
    EditorfarbenAustauschen(ini);
    // Before they were read the record holds zeros, which would erase stored ones.
    if (Druck.KorrekturenGelesen) {
        ini.Abschnitt = "Pr";
        DruckerkorrekturenAustauschen(dngemeinsam.NeueNotebookdaten.PrSettings, ini);
    }
}

// A copy of the file's bytes under the backup name, written atomically.
bool AltesFormatSichern(const std::string& aufPlatte) {
    std::FILE* quelle = std::fopen(aufPlatte.c_str(), "rb");
    if (!quelle) return false;
    std::string inhalt;
    char puffer[4096];
    std::size_t n;
    while ((n = std::fread(puffer, 1, sizeof puffer, quelle)) > 0) inhalt.append(puffer, n);
    // The error state has to be taken before the stream is closed. A read error ends the function
    // before the target is opened, so a partial copy never takes the place of an earlier backup.
    const bool lesefehler = std::ferror(quelle) != 0;
    std::fclose(quelle);
    if (lesefehler) return false;
    tAtomareDatei ziel;
    if (!ziel.Oeffnen(AltesFormatSicherungsname(aufPlatte))) return false;
    ziel.Schreiben(inhalt);
    return ziel.Fertigstellen();
}

}  // namespace

// The ending is added, not exchanged: "standard.kmu" becomes "standard.kmu.alt". The error message
// of the save uses the same function, so it names the file that was really tried.
std::string AltesFormatSicherungsname(const std::string& name) {
    return name + ".alt";
}

// Gives Beenden when the file cannot be opened and the user does not want to go on, Vorgaben when
// the user does, and Gelesen otherwise. After Beenden there is no ini object, and
// EinstellungenSpeichern then returns false without writing.
tKmuErgebnis KMUlesen(const std::vector<std::string>& argumente) {
    auto& stand = Einstellungsstand;
    stand.Ini.reset();
    stand.Schreibsperre.clear();
    stand.AltesFormatDatei.clear();
    EinstellungsdateiWaehlen(argumente);
    tKmuErgebnis ergebnis = tKmuErgebnis::Gelesen;

    const std::string aufPlatte = DateinameWieAufPlatteUtf8(stand.Einstellungsdateiname);
    std::FILE* datei = std::fopen(aufPlatte.c_str(), "rb");
    if (!datei) {
        // Kept at once, because the question shown next can change errno before the cause is
        // looked at.
        const int fehler = errno;
        const std::string frage = std::string("Fehler: KMU-Datei mit den Benutzereinstellungen (Dateiname "_cp) +
                                  stand.Einstellungsdateiname +
                                  std::string(") nicht gefunden. Meist Netzwerkfehler oder fehlende Leserechte für "_cp) +
                                  "das Firmenverzeichnis" + ". Trotzdem fortfahren?";
        if (!JaNeinFragen(nullptr, frage)) return tKmuErgebnis::Beenden;
        // A file that does not exist sets no write lock, as there is nothing to lose and a save
        // may create it.
        if (fehler == ENOENT) {
            MeldungZeigen(nullptr, "Es wird eine neue Datei Standard.kmu angelegt.", mtInformation);
        } else {
            // The file is there but unreadable: what it holds must survive this run.
            stand.Schreibsperre = "die Datei " + stand.Einstellungsdateiname +
                                  std::string(" konnte beim Start nicht gelesen werden ("_cp) +
                                  TextAusUtf8(std::strerror(fehler)) + ")";
        }
        ergebnis = tKmuErgebnis::Vorgaben;
    } else {
        const int erstesByte = std::fgetc(datei);
        std::fclose(datei);
        // A control character as the first byte marks the old format. The byte comes as 0 to 255,
        // so a leading umlaut or a byte order mark (239) does not count, and neither does an empty
        // file. The name is only noted here; the backup is made before the first save that would
        // overwrite the file.
        if (erstesByte != EOF && erstesByte < 32) {
            stand.AltesFormatDatei = aufPlatte;
            MeldungsfensterZeigen(
                std::string("Bei KALMOREN ") + std::string(Versionstext) +
                    std::string(" hat sich STANDARD.KMU geändert, die Daten des "_cp) +
                    std::string("Einstellungen-Buches hält. Notieren Sie wichtige Einstellungen, verlassen Sie KALMOREN "
                                "und überschreiben Sie STANDARD.KMU "_cp) +
                    "mit der aus dem neuen Archiv!",
                mtWarning, mbOK);
        }
    }

    stand.Ini = std::make_unique<TIniFile2>(aufPlatte);
    TIniFile2& ini = *stand.Ini;
    // A failure while the ini object loads also locks writing; a lock already set by the failed
    // opening keeps its more exact reason.
    if (ini.Lesefehler() && stand.Schreibsperre.empty())
        stand.Schreibsperre = "die Datei " + stand.Einstellungsdateiname +
                              std::string(" konnte beim Start nicht gelesen werden"_cp);
    ini.ModusSetzen(tIniMode::imRead);
    MwstSaetzeVorbelegen(1);
    EinstellungenDAustauschen(ini);
    Daten3Anlegen();
    // Has to come before EinstellungenNAustauschen, which reads into Notebookdaten2.
    Notebookdaten2Anlegen();
    EinstellungenD3Austauschen(ini);
    // The same completion of the firm data as the command-line program's reader, so
    // that a run gives the same results in both programs.
    EinstellungenVervollstaendigen();
    EinstellungenNAustauschen(ini);
    auto& n = dngemeinsam.NeueNotebookdaten;
    // Needed because the exchange before it ended in a "Prog." section.
    ini.Abschnitt = "Pr";
    // A new settings file: its corrections are read when the printers are known.
    Druck.KorrekturenGelesen = false;
    DruckeinstellungenAustauschen(n.PrSettings, ini);
    Druck.Druckeinstellungen = n.PrSettings;
    EditorlisteAustauschen(ini);
    EditorfarbenAustauschen(ini);

    // Runs after the sections are read, since it overwrites values that came from them; run
    // earlier, the old values in the file would win again.
    Migrieren(n.AlteVersionsnummer);

    DruckeinstellungenVorbelegen(n.PrSettings);
    // Set after the file was read, so this text applies at each start whatever header the print
    // section held.
    n.PrSettings.Kopfzeile = "[FIRMA] St.Nr.[STEUERNR], Buchungsjahr [JAHR], erstellt am [DATUM], Seite #";
    // From here on the copy in Druck is the one that counts: EinstellungenSpeichern copies it back
    // over the record, so a later change made only in `n.PrSettings` would be lost.
    Druck.Druckeinstellungen = n.PrSettings;
    stand.KontonummernBevorzugen = n.KontonummernBevorzugen;
    return ergebnis;
}

// True means that the file is up to date, either written now or not in need of it. False means
// that nothing could be read or written before, that writing is refused, or that the write failed.
bool EinstellungenSpeichern() {
    auto& stand = Einstellungsstand;
    if (!stand.Ini) return false;
    auto& n = dngemeinsam.NeueNotebookdaten;
    stand.Ini->AllesSchreiben = false;
    // Print settings and program number are kept elsewhere while the program runs, so they must be
    // back in the records before the compare run, or a change to them would go unnoticed.
    n.PrSettings = Druck.Druckeinstellungen;
    Notebookdaten2.Programmnummer = static_cast<std::uint8_t>(stand.AktuellesProgramm);

    stand.Ini->ModusSetzen(tIniMode::imCompare);
    AlleAbschnitteAustauschen(*stand.Ini);
    // The restore list changes when some editor is to be reopened, or when the list the
    // file holds was taken up at this start (no restore is pending any more).
    const bool restaurierenGespeichert = !stand.Ini->SchluesselListe("restaurieren").empty();
    // If the file holds a list that was already taken up and no editor is marked now, the save
    // goes on although nothing else differs, so that the old list is removed. While the list is
    // still waiting, it does not by itself cause a write.
    if (!stand.Ini->Unterschied && !EditorZumRestaurierenVorhanden() &&
        (stand.RestaurierenAusstehend || !restaurierenGespeichert))
        return true;
    // Comes only after the compare run, so a user without write permission sees no error message
    // when there is nothing to save.
    if (!EinstellungenSpeicherbar()) return false;

    TIniFile2& ini = *stand.Ini;  // the move into the user-data directory replaced it
    // The backup is needed only when this save would overwrite the old file itself. After a move
    // to the user's copy the names differ and the firm's file stays as it is.
    if (!stand.AltesFormatDatei.empty() && stand.AltesFormatDatei == ini.Dateiname()) {
        if (!AltesFormatSichern(stand.AltesFormatDatei)) {
            MeldungZeigen(nullptr,
                          "Die Datei " + stand.Einstellungsdateiname + " im alten Format konnte nicht unter " +
                              TextAusUtf8(AltesFormatSicherungsname(stand.AltesFormatDatei)) +
                              std::string(" gesichert werden. Inhalte des Einstellungen-Buches können nicht "
                                          "abgespeichert werden."_cp),
                          mtError);
            return false;
        }
        // Cleared so that the next save does not copy the new ini text over the backup of the old
        // format.
        stand.AltesFormatDatei.clear();
    }
    ini.ZwischengespeichertSetzen(true);
    ini.ModusSetzen(tIniMode::imWrite);
    AlleAbschnitteAustauschen(ini);
    RestaurierenSchreiben(ini);
    // The result of this one call decides the return value; the buffering is switched off again
    // even after a failure.
    const bool ok = ini.Aktualisieren();
    ini.ZwischengespeichertSetzen(false);
    return ok;
}

// More than a check: it can move the settings to the user-data directory, which replaces both the
// file name and the ini object, and on success it leaves the object in write mode. A reference to
// the old ini object must not be used after the call.
bool EinstellungenSpeicherbar() {
    auto& stand = Einstellungsstand;
    // Comes before the move, because a copy made from a file that could not be read would lack its
    // contents.
    if (!stand.Schreibsperre.empty()) {
        MeldungZeigen(nullptr,
                      std::string("Die Einstellungen wurden nicht gespeichert: "_cp) + stand.Schreibsperre +
                          std::string(", und ihr Inhalt soll erhalten bleiben."_cp),
                      mtError);
        return false;
    }
    if (NutzerdatenverzeichnisEinrichten()) {
        const std::string abgebildet = NutzerdatenpfadBilden(stand.Einstellungsdateiname, true);
        if (abgebildet != stand.Einstellungsdateiname) {
            // Everything the firm's file holds goes along, the sections this save does not
            // write (the print settings, a user's own) included.
            // A file of the old format is no ini text: the copy starts empty.
            const std::string bisher =
                stand.Ini && stand.AltesFormatDatei.empty() ? stand.Ini->AlsText() : std::string();
            stand.Ini.reset();
            stand.Einstellungsdateiname = abgebildet;
            // This saves through EinstellungenSpeichern, which calls the present function again.
            // The nesting ends because the name is already the mapped one by then and is not
            // mapped to another.
            if (!EinstellungsdateiNeuAnlegen(bisher)) return false;
        }
    }
    const std::string& name = stand.Einstellungsdateiname;
    if (SchreibschutzPruefen(name)) {
        MeldungZeigen(nullptr,
                      "Datei " + name +
                          std::string(" ist schreibgeschützt. Inhalte des Einstellungen-Buches können nicht "
                                      "abgespeichert werden."_cp),
                      mtError);
        return false;
    }
    // The directory in which the file lies: "/a/b.kmu" gives "/a", "/b.kmu" gives "/", and a
    // relative name stands for the firm directory.
    const std::string verzeichnis =
        PfadIstAbsolut(name) ? (name.find_last_of('/') == 0 ? std::string("/") : name.substr(0, name.find_last_of('/')))
                             : FirmenverzeichnisErmitteln();
    // Creating a real file lets the system decide, so a read-only file system is noticed as well
    // as missing permissions. mkstemp writes the name it chose into the string, which the removal
    // afterwards depends on.
    std::string probe = DateinameZuUtf8(verzeichnis) + "/.kmschreibprobeXXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        MeldungZeigen(nullptr,
                      std::string("Sie verfügen nicht über Schreibrechte für das Verzeichnis "_cp) + verzeichnis +
                          std::string(". Inhalte des Einstellungen-Buches können nicht abgespeichert werden."_cp),
                      mtError);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    // Makes up for a missing ini object, so that a caller finds one whenever the result is true.
    if (!stand.Ini) stand.Ini = std::make_unique<TIniFile2>(DateinameWieAufPlatteUtf8(name));
    stand.Ini->ModusSetzen(tIniMode::imWrite);
    return true;
}

// The earlier text is copied only when there is some and the target does not exist yet, so a copy
// the user already has keeps its own sections. The records are saved over it in either case, and
// the result is that of the save.
bool EinstellungsdateiNeuAnlegen(const std::string& bisher) {
    auto& stand = Einstellungsstand;
    const std::string aufPlatte = DateinameWieAufPlatteUtf8(stand.Einstellungsdateiname);
    std::error_code f;
    if (!bisher.empty() && !std::filesystem::exists(aufPlatte, f)) {
        tAtomareDatei kopie;
        bool ok = kopie.Oeffnen(aufPlatte);
        if (ok) {
            kopie.Schreiben(bisher);
            ok = kopie.Fertigstellen();
        }
        if (!ok) {
            MeldungZeigen(nullptr,
                          "Die Datei " + stand.Einstellungsdateiname +
                              std::string(" konnte nicht angelegt werden. Inhalte des Einstellungen-Buches können "
                                          "nicht abgespeichert werden."_cp),
                          mtError);
            return false;
        }
    }
    // Everything the records hold goes into the new file: its programs and remembered
    // editors are the firm's, and the new file has none of its own to offer.
    stand.Ini = std::make_unique<TIniFile2>(aufPlatte);
    return EinstellungenSpeichern();
}

bool EinstellungenBeimBeendenSpeichern() {
    // Raising the number here, and not in each save, marks the migration as done only at program
    // end. It must precede the save, whose compare run then sees the changed number.
    dngemeinsam.NeueNotebookdaten.AlteVersionsnummer = Versionsnummer;
    Notebookdaten2.Programmnummer = static_cast<std::uint8_t>(Einstellungsstand.AktuellesProgramm);
    return EinstellungenSpeichern();
}

}  // namespace km
