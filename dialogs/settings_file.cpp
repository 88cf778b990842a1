#include "dialogs/settings_file.h"

#include <unistd.h>

#include <cstdio>

#include "accounts/chart/chart_loader.h"
#include "base/files/program_log.h"
#include "base/settings/ini_file.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "editor/markup_colours.h"
#include "dialogs/gui_services.h"
#include "forms/dialogs.h"
#include "processing/export/rozedar.h"

namespace km {

namespace {

std::string Zahl(std::int32_t n) {
    return std::to_string(n);
}

// Texts the file may hold longer than the record keeps are cut to their length.
void Kuerzen(std::string& text, std::size_t laenge) {
    if (text.size() > laenge) text.resize(laenge);
}

void TextMitLaenge(TIniFile2& ini, std::string& wert, const std::string& schluessel, const std::string& vorgabe,
                   std::size_t laenge) {
    ini.TextAustauschen(wert, schluessel, vorgabe);
    Kuerzen(wert, laenge);
}

// The file-name part of a name.
std::string Dateinamensteil(const std::string& name) {
    const std::size_t p = name.find_last_of('/');
    return p == std::string::npos ? name : name.substr(p + 1);
}

}  // namespace

void FormPosAustauschen(TIniFile2& ini, tFormPos& pos, const std::string& praefix) {
    ini.LongIntAustauschen(pos.Left, praefix + ".Left", 0);
    ini.LongIntAustauschen(pos.Bottom, praefix + ".Bottom", 0);
    ini.LongIntAustauschen(pos.Width, praefix + ".Width", 0);
    ini.LongIntAustauschen(pos.Height, praefix + ".Height", 0);
    ini.BooleanAustauschen(pos.Show, praefix + ".Show", false);
}

void EinstellungenNAustauschen(TIniFile2& ini) {
    auto& n = dngemeinsam.NeueNotebookdaten;
    auto& n2 = Notebookdaten2;
    ini.Abschnitt = "N";
    LogdateiSchreiben("Save Section N");
    const bool allesVorher = ini.AllesSchreiben;
    ini.AllesSchreiben = true;
    TextMitLaenge(ini, n.AktJahr, "AktJahr", "10", 5);
    ini.ByteAustauschen(n2.Programmnummer, "Programmnummer", 1);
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
    for (int i = 1; i <= SmaAnzahl; ++i) {
        TextMitLaenge(ini, n.SMAdatum[i].Dateiname, "SMAdatum." + Zahl(i) + ".Dateiname", "", 15);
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
    for (int i = 0; i < GirokontenAnzahl; ++i) {
        auto& g = n.Girodaten[i];
        const std::string k = "Girodaten." + Zahl(i) + ".";
        TextMitLaenge(ini, g.BuchstOderZahl, k + "BuchstOderZahl", "", 5);
        TextMitLaenge(ini, g.Kontonummer, k + "Kontonummer", "", 21);
        TextMitLaenge(ini, g.Bankname, k + "Bankname", "", 40);
        TextMitLaenge(ini, g.Kontoeigner, k + "Kontoeigner", "", 36);
    }
    for (int i = 0; i < ZeitraumAnzahl; ++i) {
        auto& z = n.ZeitraumArray[i];
        const std::string k = "Zeitraum." + Zahl(i) + ".";
        TextMitLaenge(ini, z.Name, k + "Name", "", 20);
        ini.IntegerAustauschen(z.VonD, k + "VonD", 0);
        ini.IntegerAustauschen(z.BisD, k + "BisD", 0);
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

    for (int p = 1; p <= ProgrammAnzahl; ++p) ProgrammAbschnittAustauschen(ini, p);
}

void ProgrammAbschnittAustauschen(TIniFile2& ini, std::int32_t nummer) {
    if (nummer < 1 || nummer > ProgrammAnzahl) return;
    auto& p = Notebookdaten2.Programm[static_cast<std::size_t>(nummer)];
    ini.Abschnitt = "Prog." + Zahl(nummer);
    ini.TextAustauschen(p.Name, "Programmname", "Prog " + Zahl(nummer));
    ini.ListeAustauschen(p.Schemadatei, "Schemadatei", {});
    ini.ListeAustauschen(p.Buchungsdatei, "Buchungsdatei", {});
    ini.BooleanAustauschen(p.ABnachEBkopieren, "ABnachEBkopieren", true);
    ini.BooleanAustauschen(p.JedesDatumZulassen, "JedesDatumZulassen", false);
    ini.TextAustauschen(p.BuchungsdateiVorlage, "BuchungsdateiVorlage", "BUCHNEU.TXT");
    ini.TextAustauschen(p.AusgabePfadPrg, "AusgabePfadPrg", "AUSG[JR]");
    ini.BooleanAustauschen(p.Meckern, "Meckern", false);
}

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
                if (!k.Dateiname.empty() && InGrossbuchstabenMitUmlauten(Dateinamensteil(k.Dateiname)) == gross)
                    e = &k;
            }
            for (int j = 1; j <= EditorenAnzahl && !e; ++j)
                if (editoren[static_cast<std::size_t>(j)].Dateiname.empty()) e = &editoren[static_cast<std::size_t>(j)];
            if (!e) e = &editoren[EditorenAnzahl];
            if (e->Dateiname.empty() || InGrossbuchstabenMitUmlauten(Dateinamensteil(e->Dateiname)) != gross) {
                *e = EditorenRecord{};
                e->Color = clWhite;
                e->Dateiname = name;
            }
        } else {
            name = Dateinamensteil(e->Dateiname);
            ini.TextAustauschen(name, "Dateiname", "");
            if (ini.Modus == tIniMode::imWrite) ini.SchluesselLoeschen(ini.Abschnitt, "Fontnummer");
        }
        ini.LongIntAustauschen(e->Height, "Height", 0);
        ini.LongIntAustauschen(e->Width, "Width", 0);
        ini.LongIntAustauschen(e->Top, "Top", 0);
        ini.LongIntAustauschen(e->Left, "Left", 0);
        ini.ByteAustauschen(e->Fontnummer, "LinFontnummer", 0);
        if (ini.Modus == tIniMode::imRead && e->Fontnummer == 0) ini.ByteAustauschen(e->Fontnummer, "Fontnummer", 0);
        std::int32_t stift = static_cast<std::int32_t>(e->PenColor);
        std::int32_t grund = static_cast<std::int32_t>(e->Color);
        ini.IntegerAustauschen(stift, "PenColor", 0);
        ini.IntegerAustauschen(grund, "Color", 16777215);
        e->PenColor = static_cast<tFarbe>(stift);
        e->Color = static_cast<tFarbe>(grund);
    }
    LogdateiSchreiben(ini.Modus == tIniMode::imRead ? "KMUDATEN Read" : "KMUDATEN not Read");
}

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
            if (::chdir(DateinameZuUtf8(verzeichnis).c_str()) == 0) name = arg.substr(p + 1);
        }
        break;
    }
}

tKmuErgebnis KMUlesen(const std::vector<std::string>& argumente) {
    auto& stand = Einstellungsstand;
    stand.Ini.reset();
    EinstellungsdateiWaehlen(argumente);
    tKmuErgebnis ergebnis = tKmuErgebnis::Gelesen;

    const std::string aufPlatte = DateinameWieAufPlatteUtf8(stand.Einstellungsdateiname);
    std::FILE* datei = std::fopen(aufPlatte.c_str(), "rb");
    if (!datei) {
        const std::string frage = std::string("Fehler: KMU-Datei mit den Benutzereinstellungen (Dateiname "_cp) +
                                  stand.Einstellungsdateiname +
                                  std::string(") nicht gefunden. Meist Netzwerkfehler oder fehlende Leserechte für "_cp) +
                                  "das Firmenverzeichnis" + ". Trotzdem fortfahren?";
        if (!JaNeinFragen(nullptr, frage)) return tKmuErgebnis::Beenden;
        MeldungZeigen(nullptr, "Es wird eine neue Datei Standard.kmu angelegt.", mtInformation);
        ergebnis = tKmuErgebnis::Vorgaben;
    } else {
        const int erstesByte = std::fgetc(datei);
        std::fclose(datei);
        if (erstesByte != EOF && erstesByte < 32)
            MeldungsfensterZeigen(
                std::string("Bei KALMOREN ") + std::string(Versionstext) +
                    std::string(" hat sich STANDARD.KMU geändert, die Daten des "_cp) +
                    std::string("Einstellungen-Buches hält. Notieren Sie wichtige Einstellungen, verlassen Sie KAMOR "
                                "und überschreiben Sie STANDARD.KMU "_cp) +
                    "mit der aus dem neuen Archiv!",
                mtWarning, mbOK);
    }

    stand.Ini = std::make_unique<TIniFile2>(aufPlatte);
    TIniFile2& ini = *stand.Ini;
    ini.ModusSetzen(tIniMode::imRead);
    MwstSaetzeVorbelegen(1);
    EinstellungenDAustauschen(ini);
    Daten3Anlegen();
    Notebookdaten2Anlegen();
    EinstellungenD3Austauschen(ini);
    // The same completion of the firm data as the command-line program's reader, so
    // that a run gives the same results in both programs.
    EinstellungenVervollstaendigen();
    EinstellungenNAustauschen(ini);
    auto& n = dngemeinsam.NeueNotebookdaten;
    ini.Abschnitt = "Pr";
    DruckeinstellungenAustauschen(n.PrSettings, ini);
    Druck.Druckeinstellungen = n.PrSettings;
    EditorlisteAustauschen(ini);
    EditorfarbenAustauschen(ini);

    DruckeinstellungenVorbelegen(n.PrSettings);
    n.PrSettings.Kopfzeile = "[FIRMA] St.Nr.[STEUERNR], Buchungsjahr [JAHR], erstellt am [DATUM], Seite #";
    Druck.Druckeinstellungen = n.PrSettings;
    stand.KontonummernBevorzugen = n.KontonummernBevorzugen;
    return ergebnis;
}

}  // namespace km
