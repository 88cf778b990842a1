// Reading the settings file into the settings record, and the section exchanges in
// their three modes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/settings/firm_settings.h"
#include "base/settings/ini_file.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/settings_file.h"
#include "dialogs_fixture.h"
#include "processing/export/rozedar.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

// A settings file with a value other than the default in each kind of key of every
// section this reader owns.
const char* const Fixture =
    "[D]\n"
    "Firma=Muster & Co\n"
    "[N]\n"
    "AktJahr=25\n"
    "Programmnummer=2\n"
    "AlteVersionsnummer=4500\n"
    "Hints=false\n"
    "TabReihenfolge.1.7=3\n"
    "Toolbar1Height=120\n"
    "Formpos3.Left=10\n"
    "Formpos3.Bottom=20\n"
    "Formpos3.Width=300\n"
    "Formpos3.Height=200\n"
    "Formpos3.Show=true\n"
    "KeineGrafiken=false\n"
    "SMAdatum.2.Dateiname=EINSEHRLANGERNAME.SKT\n"
    "SMAdatum.2.Time=1234\n"
    "FormularNachUnten=11\n"
    "ImmerOben=TRUE\n"
    "Abbpos.19.20.Left=7\n"
    "[NB]\n"
    "ThreadPrioritaet=1\n"
    "Girodaten.5.Bankname=Sparkasse\n"
    "Zeitraum.29.Name=Winter\n"
    "Zeitraum.29.VonD=12345\n"
    "Feeling.16=1\n"
    "RozedarPfad=/tmp/rz\n"
    "NachTOKkopieren=true\n"
    "BuchungsdialogKTextlen=80\n"
    "[Prog.1]\n"
    "Programmname=Jahr\n"
    "Schemadatei_Anz=2\n"
    "Schemadatei_0=BILANZ.SKT\n"
    "Schemadatei_1=GUV.SKT\n"
    "Buchungsdatei_Anz=1\n"
    "Buchungsdatei_0=BUCH.TXT\n"
    "ABnachEBkopieren=false\n"
    "[Prog.20]\n"
    "AusgabePfadPrg=AUS\n"
    "[Pr]\n"
    "Kopfzeile=eigene Kopfzeile\n"
    "[E.1]\n"
    "Dateiname=BUCH.TXT\n"
    "Height=300\n"
    "LinFontnummer=4\n"
    "[E.2]\n"
    "Dateiname=Konten.skt\n"
    "LinFontnummer=2\n"
    "Color=255\n"
    "[E.3]\n"
    "Dateiname=buch.txt\n"
    "Width=640\n"
    "[EditorColors]\n"
    "EdCol_51=clRed\n"
    "EdCol_74=clLime\n";

// Base of the tests below. They share global state: reading fills dngemeinsam, Notebookdaten2,
// Daten, Druck and Einstellungsstand, and attrappe records the messages the user would see and
// supplies the answers to them. A test therefore sets attrappe->Meldungsantworten before a call
// that is going to ask something.
class Einstellungen : public DialogeTest {
  protected:
    // Puts the bytes into the firm directory unchanged (binary mode) and returns the full path.
    // The stream is a temporary, so the file is closed before the path is handed on. A file of the
    // same name is replaced. Tests that name the file in another way ignore the result.
    std::string FirmenDatei(const std::string& name, const std::string& inhalt) {
        const fs::path p = Firma / name;
        std::ofstream(p, std::ios::binary) << inhalt;
        return p.string();
    }
};

TEST_F(Einstellungen, FixtureWirdGelesen) {
    const std::string name = FirmenDatei("STANDARD.KMU", Fixture);
    // An ASSERT, because the checks that follow only mean something when the file was really read
    // and not replaced by defaults.
    ASSERT_EQ(KMUlesen({name}), tKmuErgebnis::Gelesen);
    const auto& n = dngemeinsam.NeueNotebookdaten;
    const auto& n2 = Notebookdaten2;
    // The directory of a settings file named with a path is the firm directory.
    EXPECT_EQ(fs::current_path(), Firma);
    // The name is kept without its directory. That works because reading has made the firm
    // directory the current one, so the bare name still leads to the file.
    EXPECT_EQ(Einstellungsstand.Einstellungsdateiname, "STANDARD.KMU");
    EXPECT_EQ(Daten.Firma, "Muster & Co");
    EXPECT_EQ(n.AktJahr, "25");
    EXPECT_EQ(n2.Programmnummer, 2);
    EXPECT_EQ(n.AlteVersionsnummer, 4500);
    EXPECT_FALSE(n.Hints);
    EXPECT_EQ(n.TabReihenfolge[1][7], 3);
    // Only the key TabReihenfolge.1.7 is in the file. The untouched neighbour shows that the first
    // number of the key picks the first index without a shift.
    EXPECT_EQ(n.TabReihenfolge[0][7], 0);
    EXPECT_EQ(n.Toolbar1Height, 120);
    // The four numbers differ from one another, so two swapped members would show up here.
    EXPECT_EQ(n.Formpos[3], (tFormPos{10, 20, 300, 200, true}));
    EXPECT_FALSE(n.KeineGrafiken);
    // The file holds 21 characters, "EINSEHRLANGERNAME.SKT"; the first 15 end after "NA", and the
    // extension is lost as well.
    EXPECT_EQ(n.SMAdatum[2].Dateiname, "EINSEHRLANGERNA");  // cut to 15
    EXPECT_EQ(n.SMAdatum[2].Time, 1234);
    EXPECT_EQ(n.FormularNachUnten, 11);
    // The file spells this value "TRUE" and others "true": both must count as true.
    EXPECT_TRUE(n2.ImmerOben);
    EXPECT_EQ(n2.Abbpos[19][20].Left, 7);
    EXPECT_EQ(n.ThreadPrioritaet, 1);
    EXPECT_EQ(n.Girodaten[5].Bankname, "Sparkasse");
    EXPECT_EQ(n.ZeitraumArray[29].Name, "Winter");
    EXPECT_EQ(n.ZeitraumArray[29].Anfang, 12345);
    EXPECT_TRUE(n.Feeling[16]);
    EXPECT_EQ(n.RozedarPfad, "/tmp/rz");
    EXPECT_TRUE(n2.NachTOKkopieren);
    EXPECT_EQ(n.BuchungsdialogKTextlen, 80);
    const auto& p1 = n2.Programm[1];
    EXPECT_EQ(p1.Name, "Jahr");
    // Schemadatei_Anz=2 announces the entries Schemadatei_0 and Schemadatei_1; the keys count from
    // 0 and their order is kept.
    EXPECT_EQ(p1.Schemadatei, (std::vector<std::string>{"BILANZ.SKT", "GUV.SKT"}));
    EXPECT_EQ(p1.Buchungsdatei, (std::vector<std::string>{"BUCH.TXT"}));
    EXPECT_FALSE(p1.ABnachEBkopieren);
    EXPECT_EQ(n2.Programm[20].AusgabePfadPrg, "AUS");
    // Section Prog.20 holds an output path but no Programmname, so the name falls back to "Prog "
    // plus the program's own number.
    EXPECT_EQ(n2.Programm[20].Name, "Prog 20");
    // The page header line is always the program's own.
    EXPECT_EQ(n.PrSettings.Kopfzeile, "[FIRMA] St.Nr.[STEUERNR], Buchungsjahr [JAHR], erstellt am [DATUM], Seite #");
    EXPECT_EQ(Druck.Druckeinstellungen.Kopfzeile, n.PrSettings.Kopfzeile);
    EXPECT_EQ(ZusatzfarbeLesen(51), clRed);
    EXPECT_EQ(ZusatzfarbeLesen(74), clLime);
    // 52 and 66 have no key in the file and show their defaults, while 51 and 74, the two ends of
    // the range, come from the file by colour name.
    EXPECT_EQ(ZusatzfarbeLesen(52), FarbeAusAnteilen(0, 0, 255));
    EXPECT_EQ(ZusatzfarbeLesen(66), clWhite);
    ASSERT_NE(Einstellungsstand.Ini, nullptr);
    // The ini object outlives the reading and stays in read mode. Whoever wants to compare with it
    // has to switch the mode first, as the tests below do.
    EXPECT_EQ(Einstellungsstand.Ini->Modus, tIniMode::imRead);
    EXPECT_TRUE(attrappe->Meldungen.empty());
}

TEST_F(Einstellungen, FehlendeSchluesselGebenDieVorgaben) {
    FirmenDatei("standard.kmu", "[D]\nFirma=X\n");
    // Without an argument the settings file is looked for in the current directory, and the test
    // starts in the year directory, so it has to change to the firm directory before reading.
    fs::current_path(Firma);
    ASSERT_EQ(KMUlesen({}), tKmuErgebnis::Gelesen);
    const auto& n = dngemeinsam.NeueNotebookdaten;
    const auto& n2 = Notebookdaten2;
    EXPECT_EQ(n.AktJahr, "10");
    EXPECT_EQ(n2.Programmnummer, 1);
    EXPECT_EQ(n.AlteVersionsnummer, 4530);
    EXPECT_TRUE(n.Hints);
    EXPECT_TRUE(n.Menubar);
    EXPECT_TRUE(n.WindowslikePopup);
    EXPECT_TRUE(n.KeineGrafiken);
    EXPECT_FALSE(n.KonverterAktiv);
    EXPECT_EQ(n.FormularNachLinks, 3);
    EXPECT_EQ(n.FormularNachUnten, 8);
    EXPECT_EQ(n.ThreadPrioritaet, 3);
    EXPECT_EQ(n.EuroUmstellung, 3);
    EXPECT_EQ(n.CuaWordstar, 2);
    EXPECT_EQ(n.BuchungsdialogKTextlen, 60);
    EXPECT_EQ(n.RozedarPfad, RozedarAusgangspfad());
    EXPECT_EQ(n2.AutoBackupVerzeichnis, "[FIRMENVERZ]/autobackup");
    EXPECT_EQ(n.Formpos[24], tFormPos{});
    for (int p = 1; p <= ProgrammAnzahl; ++p) {
        const auto& prog = n2.Programm[p];
        EXPECT_EQ(prog.Name, "Prog " + std::to_string(p));
        EXPECT_TRUE(prog.Schemadatei.empty());
        EXPECT_TRUE(prog.Buchungsdatei.empty());
        EXPECT_TRUE(prog.ABnachEBkopieren);
        EXPECT_FALSE(prog.JedesDatumZulassen);
        EXPECT_FALSE(prog.Meckern);
        EXPECT_EQ(prog.BuchungsdateiVorlage, "BUCHNEU.TXT");
        EXPECT_EQ(prog.AusgabePfadPrg, "AUSG[JR]");
    }
    // This loop takes its expected values from EditorfarbeStandard itself, so it proves only that
    // missing keys lead to the defaults. The fixed value for 64 further down pins one default
    // independently, and 50 and 75, just outside the range, must give 0.
    for (int i = ErsteEditorfarbe; i <= LetzteEditorfarbe; ++i)
        EXPECT_EQ(ZusatzfarbeLesen(i), EditorfarbeStandard(i)) << i;
    EXPECT_EQ(EditorfarbeStandard(50), 0);
    EXPECT_EQ(EditorfarbeStandard(75), 0);
    EXPECT_EQ(EditorfarbeStandard(64), FarbeAusAnteilen(191, 0, 0));
    EXPECT_TRUE(dngemeinsam.Editoren[1].Dateiname.empty());
}

// File names are matched without regard to case, and a later section replaces the whole entry, not
// just the keys it holds. E.1 first gives BUCH.TXT a height of 300 and font 4; E.3 then finds the
// same entry through "buch.txt", sets the width to 640 and returns height and font to their
// defaults. The first spelling stays, and entry 3 remains empty.
TEST_F(Einstellungen, EditorlisteFuehrtSchreibweisenZusammen) {
    FirmenDatei("STANDARD.KMU", Fixture);
    ASSERT_EQ(KMUlesen({(Firma / "STANDARD.KMU").string()}), tKmuErgebnis::Gelesen);
    const auto& e = dngemeinsam.Editoren;
    // "buch.txt" of E.3 is the entry of "BUCH.TXT": its keys went there.
    EXPECT_EQ(e[1].Dateiname, "BUCH.TXT");
    EXPECT_EQ(e[1].Width, 640);
    EXPECT_EQ(e[1].Height, 0);      // E.3 holds no height: its default
    EXPECT_EQ(e[1].Fontnummer, 0);  // nor a font
    EXPECT_EQ(e[2].Dateiname, "Konten.skt");
    EXPECT_EQ(e[2].Fontnummer, 2);
    EXPECT_EQ(e[2].Color, 255);
    EXPECT_TRUE(e[3].Dateiname.empty());
    // The file's second spelling of one file is merged away: a comparison finds it.
    TIniFile2& ini = *Einstellungsstand.Ini;
    // In compare mode the same exchange function leaves the records alone and checks them against
    // the file. Memory now holds height 0 for BUCH.TXT while E.1 still says 300, so a difference
    // must be reported.
    ini.ModusSetzen(tIniMode::imCompare);
    EditorlisteAustauschen(ini);
    EXPECT_TRUE(ini.Unterschied);
}

// Calls EditorlisteAustauschen directly on an ini object of its own, so that the list can be
// filled beforehand. With no free entry left, the new name takes entry 200 and displaces the file
// held there, while entry 199 keeps its own. The font number comes from the older key Fontnummer
// because LinFontnummer is missing.
TEST_F(Einstellungen, AlteSchriftnummerUndVolleListe) {
    // Only E.1 with the old font key; every entry taken by another file.
    FirmenDatei("x.kmu", "[E.1]\nDateiname=NEU.TXT\nFontnummer=4\n");
    for (int i = 1; i <= EditorenAnzahl; ++i)
        dngemeinsam.Editoren[i].Dateiname = "/firma/F" + std::to_string(i) + ".TXT";
    TIniFile2 ini((Firma / "x.kmu").string());
    ini.ModusSetzen(tIniMode::imRead);
    EditorlisteAustauschen(ini);
    const auto& e = dngemeinsam.Editoren;
    EXPECT_EQ(e[200].Dateiname, "NEU.TXT");
    EXPECT_EQ(e[200].Fontnummer, 4);
    // No Color key in the section: the default is 16777215, which is 0xFFFFFF, white.
    EXPECT_EQ(e[200].Color, 16777215);
    EXPECT_EQ(e[199].Dateiname, "/firma/F199.TXT");
}

// Takes the exchange functions through a full round trip: read, compare, compare after a change,
// write to a new file, read that into fresh records, and compare the result with the first file.
// Both oddities of the fixture have to go first, since memory would differ from the file right
// after reading.
TEST_F(Einstellungen, VergleichenUndSchreibenInDenDreiModi) {
    // Without the second spelling of one file, which a rewrite merges away, and
    // without the name longer than its key keeps.
    std::string inhalt = Fixture;
    // Cuts from the heading of E.3 up to the heading of EditorColors, so the section goes together
    // with its keys. Both positions are found before erase changes the string.
    inhalt.erase(inhalt.find("[E.3]"), inhalt.find("[EditorColors]") - inhalt.find("[E.3]"));
    // 17 is the length of the name without its extension. What remains is "KURZ.SKT", 8 characters
    // and so within the 15 that are kept.
    inhalt.replace(inhalt.find("EINSEHRLANGERNAME"), 17, "KURZ");
    const std::string name = FirmenDatei("STANDARD.KMU", inhalt);
    ASSERT_EQ(KMUlesen({name}), tKmuErgebnis::Gelesen);
    TIniFile2& ini = *Einstellungsstand.Ini;

    // One sequence serves all three modes. The mode set on the ini object decides whether the
    // calls fill the records, check them or write them out, so ModusSetzen must come before each
    // run.
    auto alle = [](TIniFile2& d) {
        EinstellungenNAustauschen(d);
        EditorlisteAustauschen(d);
        EditorfarbenAustauschen(d);
    };
    // What was read compares equal with the file...
    ini.ModusSetzen(tIniMode::imCompare);
    alle(ini);
    EXPECT_FALSE(ini.Unterschied) << ini.UnterschiedSchluessel;
    // ...and one change in a program list is found.
    Notebookdaten2.Programm[1].Schemadatei.push_back("NEU.SKT");
    ini.ModusSetzen(tIniMode::imCompare);
    alle(ini);
    EXPECT_TRUE(ini.Unterschied);
    // The reported key is the bare list name, without "_Anz" or an entry number. Memory has three
    // entries here, the file two.
    EXPECT_EQ(ini.UnterschiedSchluessel, "Schemadatei");
    // Takes the change back, because the records are written out next and must still match the
    // first file at the end.
    Notebookdaten2.Programm[1].Schemadatei.pop_back();

    // Writing into a new file leaves out the defaults, except the three always written.
    const std::string neu = (Firma / "neu.kmu").string();
    {
        TIniFile2 ziel(neu);
        ziel.ModusSetzen(tIniMode::imWrite);
        // Switches off the writing of every value; only then are values equal to their defaults
        // left out, as the checks on Menubar, Prog.2 and EdCol_52 expect.
        ziel.AllesSchreiben = false;
        alle(ziel);
        ASSERT_TRUE(ziel.Aktualisieren());
        EXPECT_EQ(ziel.WertLesen("N", "AktJahr", ""), "25");
        // The version number goes out as it was read, 4500, and is not raised to the default of
        // 4530.
        EXPECT_EQ(ziel.WertLesen("N", "AlteVersionsnummer", ""), "4500");
        EXPECT_FALSE(ziel.SchluesselVorhanden("N", "Menubar"));
        EXPECT_FALSE(ziel.SchluesselVorhanden("Prog.2", "Programmname"));
        EXPECT_EQ(ziel.WertLesen("Prog.1", "Schemadatei_1", ""), "GUV.SKT");
        EXPECT_EQ(ziel.WertLesen("E.1", "Dateiname", ""), "BUCH.TXT");
        EXPECT_FALSE(ziel.SchluesselVorhanden("EditorColors", "EdCol_52"));
        EXPECT_TRUE(ziel.SchluesselVorhanden("EditorColors", "EdCol_51"));
    }
    // Read back into fresh records, it compares equal with the first file.
    const tNeueNotebookdaten2 vorher = Notebookdaten2;
    // Clears the records so that nothing left in memory can pass for a value read back. The
    // colours have an initialisation of their own. The earlier program data survive only in the
    // copy "vorher".
    EinstellungenInitialisieren();
    ZusatzfarbenInitialisieren();
    TIniFile2 zurueck(neu);
    zurueck.ModusSetzen(tIniMode::imRead);
    Notebookdaten2Anlegen();
    alle(zurueck);
    EXPECT_EQ(Notebookdaten2.Programm[1].Schemadatei, vorher.Programm[1].Schemadatei);
    EXPECT_EQ(Notebookdaten2.Abbpos[19][20].Left, 7);
    // The new file lacks every value that equalled its default. Comparing with the first file
    // therefore also shows that the omitted keys came back with the right values.
    TIniFile2 erste(name);
    erste.ModusSetzen(tIniMode::imCompare);
    alle(erste);
    EXPECT_FALSE(erste.Unterschied) << erste.UnterschiedSchluessel;
}

// FEHLT.KMU is never created. Yes goes on with defaults and brings a second message, which uses up
// the queued mrOk; No and Cancel both end the program after the first message. Cancel is covered
// although the question offers only two buttons.
TEST_F(Einstellungen, FehlendeDateiFragtNach) {
    struct Fall {
        std::int32_t antwort;
        tKmuErgebnis ergebnis;
        std::size_t meldungen;
    } faelle[] = {{mrYes, tKmuErgebnis::Vorgaben, 2}, {mrNo, tKmuErgebnis::Beenden, 1}, {mrCancel, tKmuErgebnis::Beenden, 1}};
    for (const auto& f : faelle) {
        // The messages of the previous pass would otherwise be counted again and shift the indexes
        // checked below.
        attrappe->Meldungen.clear();
        attrappe->Meldungsantworten = {f.antwort, mrOk};
        EXPECT_EQ(KMUlesen({(Firma / "FEHLT.KMU").string()}), f.ergebnis);
        ASSERT_EQ(attrappe->Meldungen.size(), f.meldungen);
        EXPECT_NE(attrappe->Meldungen[0].Text.find("KMU-Datei mit den Benutzereinstellungen (Dateiname FEHLT.KMU) nicht "
                                                   "gefunden. Meist Netzwerkfehler oder fehlende Leserechte für das "
                                                   "Firmenverzeichnis. Trotzdem fortfahren?"),
                  std::string::npos);
        EXPECT_EQ(attrappe->Meldungen[0].Knoepfe.size(), 2u);
        if (f.meldungen == 2) {
            EXPECT_EQ(attrappe->Meldungen[1].Text, "Es wird eine neue Datei Standard.kmu angelegt.");
            // Going on with defaults.
            EXPECT_EQ(dngemeinsam.NeueNotebookdaten.AktJahr, "10");
            EXPECT_EQ(Notebookdaten2.Programm[3].Name, "Prog 3");
        }
    }
}

// A byte 5 on a line before the first section brings up the warning about the changed format. It
// offers only "OK" and does not stop the reading: the result is Gelesen, and AktJahr comes from
// the file, not from the default "10".
TEST_F(Einstellungen, AltesFormatWarntUndLiestWeiter) {
    const std::string name = FirmenDatei("ALT.KMU", std::string("\x05") + "\n[N]\nAktJahr=24\n");
    attrappe->Meldungsantworten = {mrOk};
    EXPECT_EQ(KMUlesen({name}), tKmuErgebnis::Gelesen);
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_EQ(attrappe->Meldungen[0].Knoepfe.size(), 1u);  // "OK"
    EXPECT_NE(attrappe->Meldungen[0].Text.find("Bei KALMOREN 4.53 hat sich STANDARD.KMU geändert"), std::string::npos);
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.AktJahr, "24");
}

// The first argument ending in ".kmu" names the settings file. Other arguments are passed over, a
// second settings file is ignored, and without any the name is "standard.kmu".
TEST_F(Einstellungen, DateinamenAusDenArgumenten) {
    struct Fall {
        std::vector<std::string> argumente;
        std::string name;
    } faelle[] = {
        {{}, "standard.kmu"},
        {{"-LOG", "BUCH.TXT"}, "standard.kmu"},
        {{"BUCH.TXT", "firma2.kmu", "andere.KMU"}, "firma2.kmu"},
    };
    for (const auto& f : faelle) {
        EinstellungsdateiWaehlen(f.argumente);
        EXPECT_EQ(Einstellungsstand.Einstellungsdateiname, f.name);
    }
    EXPECT_EQ(fs::current_path(), Jahr);  // no directory named: no change
}

TEST_F(Einstellungen, BeispielfirmaWieDieDateiSieHaelt) {
    // The sample firm's settings: every value this reader takes from it equals what a
    // plain look-up of the same file gives.
    const fs::path quelle = fs::path(KM_BEISPIELE) / "hinz-kunz" / "STANDARD.KMU";
    // Works on a copy, which keeps the sample itself out of reach of the test. copy_file throws if
    // the sample is missing, and the test fails at this point.
    fs::copy_file(quelle, Firma / "STANDARD.KMU");
    ASSERT_EQ(KMUlesen({(Firma / "STANDARD.KMU").string()}), tKmuErgebnis::Gelesen);
    // A second, plain reader on the same file. It bypasses the exchange functions, so a mistake in
    // them cannot appear on both sides of the comparison.
    tIniDatei roh((Firma / "STANDARD.KMU").string());
    EXPECT_EQ(Daten.Firma, "HINZ und KUNZ GmbH");
    // Compared exactly and not with a tolerance: the factor must be the very double that the
    // literal 1.16 gives.
    EXPECT_EQ(Daten3.MwstZeitraum[1].Faktoren[2], 1.16);
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.AktJahr, roh.WertLesen("N", "AktJahr", "10"));
    EXPECT_EQ(Notebookdaten2.Programmnummer, roh.GanzzahlLesen("N", "Programmnummer", 1));
    for (int p = 1; p <= ProgrammAnzahl; ++p) {
        const std::string abschnitt = "Prog." + std::to_string(p);
        const auto& prog = Notebookdaten2.Programm[p];
        // The counts must agree before the entries are compared, because the loop runs over the
        // list in memory and would not notice entries missing from it.
        ASSERT_EQ(static_cast<std::int32_t>(prog.Schemadatei.size()), roh.GanzzahlLesen(abschnitt, "Schemadatei_Anz", 0));
        for (std::size_t i = 0; i < prog.Schemadatei.size(); ++i)
            EXPECT_EQ(prog.Schemadatei[i], roh.WertLesen(abschnitt, "Schemadatei_" + std::to_string(i), ""));
        ASSERT_EQ(static_cast<std::int32_t>(prog.Buchungsdatei.size()),
                  roh.GanzzahlLesen(abschnitt, "Buchungsdatei_Anz", 0));
        for (std::size_t i = 0; i < prog.Buchungsdatei.size(); ++i)
            EXPECT_EQ(prog.Buchungsdatei[i], roh.WertLesen(abschnitt, "Buchungsdatei_" + std::to_string(i), ""));
    }
    EXPECT_TRUE(attrappe->Meldungen.empty());
}

}  // namespace
}  // namespace km::test
