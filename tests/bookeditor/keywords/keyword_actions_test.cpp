// Keyword lines, hints and the status line of the bookkeeping editor, on real editor
// windows of the window list: a double click opens the included file, the parts list
// or the script's dialog; the mouse shows the hint of the word under it once per cell;
// the caption names the file, the position and the state.
#include "bookeditor/keywords/editor_hints.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/basic_chart.h"
#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/positions/positions.h"
#include "base/files/output_files.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "bookeditor/editor/account_snapshot.h"
#include "bookeditor/editor/editor_links.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/eur/eur_accounts.h"
#include "bookeditor/eur/simplified_bookings.h"
#include "bookeditor/record/record_editor.h"
#include "bookeditor/windows/editor_list.h"
#include "bookeditor/windows/editor_window.h"
#include "dialogs/command_codes.h"
#include "dialogs/settings_record.h"
#include "editor/initialisation.h"
#include "forms/fake_backend.h"
#include "forms/initialisation.h"
#include "support/firm_fixture.h"
#include "support/own_config_dir.h"

namespace km {
namespace {

// The main window as far as the editor sees it: it receives the command codes.
class tHaupt : public tFormular {
  public:
    using tFormular::tFormular;
    // The WParam of each message 1025 in order of arrival; other messages leave no trace.
    std::vector<std::intptr_t> Codes;
    void BeiNachricht(tNachricht& n) override {
        if (n.Nummer == 1025) Codes.push_back(n.WParam);
    }
};

class tSchirmMitHaupt : public test::tBildschirmAufzeichnung {
  public:
    // Stays 0 until SetUp has created the window and its handle.
    tHandle Haupt = 0;
    tHandle HauptfensterHandle() override { return Haupt; }
};

class Schluesselwoerter : public test::FirmaTest {
  protected:
    tFensterschichtAttrappe Attrappe;
    tSchirmMitHaupt MeinSchirm;
    std::unique_ptr<tHaupt> Haupt;
    // Optional because its directory lies below Firma, which is set up only by FirmaTest::SetUp.
    std::optional<test::tEigeneKonfiguration> Konfiguration;

    void SetUp() override {
        FirmaTest::SetUp();
        // Comes before the initialisations below, so that they already find the test's own
        // configuration directory.
        Konfiguration.emplace(Firma / "konfig");
        FensterschichtInitialisieren();
        EditorbereichInitialisieren();
        EditorlisteInitialisieren();
        Bildschirm = &MeinSchirm;
        Haupt.reset(Erzeugen<tHaupt>(nullptr));
        // The handle has to exist before it is copied into MeinSchirm on the next line.
        Haupt->HandleSicherstellen();
        MeinSchirm.Haupt = Haupt->Handle();
        EditorVerbindungen = {};
        Editorschalter = {};
        Editorschalter.Geladen = true;
        // The editors read the live account tables, so they see the chart that KontenLaden loads
        // at the end of SetUp.
        EditorKontenquelle = [] { return &LiveKontenquelle(); };
        ListenfensterErzeugen = [](const tDateiauftrag& a) { return GelistetesEditorfensterErzeugen(nullptr, a); };
        std::string plan = test::Grundplan;
        // The 12 is the length of "K 1000 Kasse", so exactly this text is exchanged for the one
        // with the bracket. Should the basic chart lose that line, find gives npos and replace
        // throws, which shows at once.
        plan.replace(plan.find("K 1000 Kasse"), 12, "K 1000 Kasse (AutoGegKto)");
        DateiSchreiben("KONTPLAN", plan);
        // Without accounts no test here means anything. A failure in SetUp skips the test body,
        // TearDown still runs, and the captured screen text tells why loading failed.
        ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
    }
    void TearDown() override {
        // The editors close first, while the main window, the hooks and the screen still exist;
        // the messages this leaves behind are processed before any of them goes.
        AlleEditorenSchliessen();
        Attrappe.NachrichtenVerarbeiten();
        ListenfensterErzeugen = nullptr;
        EditorlisteInitialisieren();
        EditorVerbindungen = {};
        // A test may have put in a lambda that refers to its local variables, which are gone by
        // now.
        EuerFensterModalZeigen = nullptr;
        PositionenFreigeben();
        Ausgabe.AktJahrVerzeichnis.clear();
        Ausgabe.AusgabepfadAktuell.clear();
        Haupt.reset();
        // MeinSchirm dies with the fixture, so the global pointer must return to the usual screen
        // before then.
        Bildschirm = &Schirm;
        FirmaTest::TearDown();
        // Last, as the counterpart to its place near the start of SetUp.
        Konfiguration.reset();
    }

    // The file of the year directory opened through the window list as the type.
    tKalmorenEditor& Oeffnen(const std::string& name, const std::vector<std::string>& zeilen, std::int32_t typ) {
        // Each line ends in CRLF on disk, the last one too.
        std::string inhalt;
        for (const std::string& z : zeilen) inhalt += z + "\r\n";
        DateiSchreiben(name, inhalt);
        EXPECT_TRUE(AktiviereDatei(Voll(name), 0, static_cast<std::uint8_t>(typ), 3));
        tKalmorenEditor& e = Aktuell();
        // A known size and a fixed-width font make the mouse positions computed by Maus fall on
        // the intended cells. The messages this causes are worked off before the test goes on.
        e.Wirtsfenster->GrenzenSetzen(0, 0, 900, 500);
        tSchrift schrift;
        schrift.Name = "Monospace";
        e.FontSetzen(&schrift);
        Attrappe.NachrichtenVerarbeiten();
        return e;
    }
    // Dereferences the current editor at once, so a window must be open. The cast relies on the
    // window maker that SetUp installs. After an action that opens a file this is the new window,
    // not the one clicked in.
    static tKalmorenEditor& Aktuell() { return static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K; }
    std::string Voll(const std::string& n) const { return TextAusUtf8((Jahr / n).string()); }
    static void Doppelklick(tKalmorenEditor& e, std::int32_t zeile) {
        // Only the line matters to these tests, so the cursor goes to column 1; the double click
        // is evaluated directly, without a mouse message.
        e.GeheZu({zeile, 1});
        e.DoppelklickAuswerten();
    }
    // The mouse inside the cell of line and column (the window shows the text from its top).
    static void Maus(tKalmorenEditor& e, std::int32_t zeile, std::int32_t spalte) {
        // One pixel right of and below the cell's corner, so rounding at the edge cannot pick the
        // neighbour. The leading 0 says that no button is held.
        e.MausBewegt(0, e.SpalteLinks(spalte) + 1, e.ZeilenOben(zeile) + 1);
    }
    // The hint as the editor set it; the service breaks texts of 50 characters or more
    // into lines at blanks, which are joined here again.
    static std::string Hinweis(const tKalmorenEditor& e) {
        // "(aus)" sets a hidden hint apart from a shown but empty one. The text is converted back
        // from UTF-8 so that it compares with the _cp literals.
        if (!e.HinweisZeigen()) return "(aus)";
        std::string h = TextAusUtf8(e.Hinweis());
        // Each "\r\n" becomes one blank, the one at which the line was broken.
        for (std::size_t p; (p = h.find("\r\n")) != std::string::npos;) h.replace(p, 2, " ");
        return h;
    }
};

TEST_F(Schluesselwoerter, PunktFiOeffnetDieDateiAusDemVerzeichnisDerBuchungsdatei) {
    DateiSchreiben("teil.txt", "05.03.24 Teil 4400:K 1,00\r\n");
    tKalmorenEditor& buch = Oeffnen("BUCH.TXT", {".FI teil.txt", "05.03.24 Papier 4400:K 10,00"}, EditortypBuchungen);
    Doppelklick(buch, 1);
    tKalmorenEditor& teil = Aktuell();
    // If nothing had opened, Aktuell() would still return buch, and the checks below would test
    // the wrong window.
    ASSERT_NE(&teil, &buch);
    EXPECT_EQ(teil.DateinameLesen(), Voll("teil.txt"));
    EXPECT_EQ(teil.Editortyp, EditortypBuchungen);
    // The same number with which Oeffnen opened the including file.
    EXPECT_EQ(teil.Programmnummer, 3);
    EXPECT_EQ(teil.ZeilentextLesen(1), "05.03.24 Teil 4400:K 1,00");
}

TEST_F(Schluesselwoerter, StuecklisteMitDerArtDesSollkontos) {
    DateiSchreiben("teile.txt", "x\r\n");
    DateiSchreiben("ertrag.txt", "x\r\n");
    tKalmorenEditor& buch = Oeffnen("BUCH.TXT",
                                    {std::string("***STÜCKLISTE teile.txt 4400:K"_cp), std::string("***STÜCKLISTE ertrag.txt K:E"_cp),
                                     std::string("***STÜCKLISTE kurz"_cp)},
                                    EditortypBuchungen);
    Doppelklick(buch, 1);
    EXPECT_EQ(Aktuell().DateinameLesen(), Voll("teile.txt"));
    EXPECT_EQ(Aktuell().Editortyp, EditortypStueckliste);
    EXPECT_EQ(Aktuell().Unterart, 0);  // an expense account books the parts
    // The first double click made the parts list current, but buch is still open and its reference
    // still valid.
    Doppelklick(buch, 2);
    EXPECT_EQ(Aktuell().DateinameLesen(), Voll("ertrag.txt"));
    // In K:E the debit side is K, the cash account, not an expense account as 4400 is, so the
    // subtype is 1.
    EXPECT_EQ(Aktuell().Unterart, 1);
    // Without an account field nothing opens.
    const std::size_t fenster = Editorliste.Dateiliste.size();
    Doppelklick(buch, 3);
    EXPECT_EQ(Editorliste.Dateiliste.size(), fenster);
}

TEST_F(Schluesselwoerter, ImportdateiUndAusgabedateiDesSkripts) {
    DateiSchreiben("bank.csv", "1;2;3\r\n");
    tKalmorenEditor& buch = Oeffnen("BUCH.TXT", {"***IMPORTIERE bank.csv AB ZEILE 2"}, EditortypBuchungen);
    Doppelklick(buch, 1);
    // The file name ends at the blank: "AB ZEILE 2" is not part of it.
    EXPECT_EQ(Aktuell().DateinameLesen(), Voll("bank.csv"));
    EXPECT_EQ(Aktuell().Editortyp, EditortypSonstige);
    // The script's output file lies in the output directory and opens read-only.
    Ausgabe.AktJahrVerzeichnis = TextAusUtf8(Jahr.string());
    // The year directory and this relative path together give the output directory. The ASSERT
    // below makes sure of it before files are created there.
    Ausgabe.AusgabepfadAktuell = "Ausgabe";
    const std::string ausgabe = AusgabeverzeichnisErmitteln();
    ASSERT_EQ(ausgabe, Voll("Ausgabe"));
    std::filesystem::create_directories(DateinameZuUtf8(ausgabe));
    std::ofstream(DateinameZuUtf8(ausgabe + "/liste.txt")) << "Ausgabe\r\n";
    tKalmorenEditor& skript = Oeffnen("S.SKT", {"***DATEI liste.txt"}, EditortypSkript);
    Doppelklick(skript, 1);
    EXPECT_EQ(Aktuell().DateinameLesen(), ausgabe + "/liste.txt");
    EXPECT_EQ(Aktuell().Editortyp, EditortypAusgabe);
    // Not the 3 with which the script itself was opened.
    EXPECT_EQ(Aktuell().Programmnummer, 1);
}

TEST_F(Schluesselwoerter, KontoMitZweiBlanksWirdVorgewaehlt) {
    tKalmorenEditor& buch = Oeffnen("BUCH.TXT", {"***KONTO  4400", "05.03.24 Papier 10,00"}, EditortypBuchungen);
    std::string vorgewaehlt;
    // Stands in for showing the window modally: it notes the preselected row and cancels at once.
    // With no row selected vorgewaehlt stays empty and the comparison below fails.
    EuerFensterModalZeigen = [&](tEuerKonten& w) {
        if (w.KontenListe->ItemIndex >= 0) vorgewaehlt = w.KontenListe->Eintraege[static_cast<std::size_t>(w.KontenListe->ItemIndex)];
        w.AbbrechenKnopf->BeiKlick();
    };
    Doppelklick(buch, 1);
    EXPECT_EQ(vorgewaehlt, "4400  Wareneinkauf");
    // Cancelling must leave the line as it was, including its two blanks.
    EXPECT_EQ(buch.ZeilentextLesen(1), "***KONTO  4400");
}

TEST_F(Schluesselwoerter, SkriptdialogImDialogeditor) {
    tKalmorenEditor& skript = Oeffnen("S.SKT", {"***FORMULAR Kassenbericht", "***BUCHUNGSDIALOG Barverkauf"}, EditortypSkript);
    std::vector<std::string> texte;
    EditorVerbindungen.GemeinsamerText = [&](const std::string& t) { texte.push_back(t); };
    // A missing file: the question; "Nein" ends here.
    Attrappe.Meldungsantworten.push_back(mrNo);
    Doppelklick(skript, 1);
    Attrappe.NachrichtenVerarbeiten();
    ASSERT_EQ(Attrappe.Meldungen.size(), 1u);
    // The keyword chooses the directory: ***FORMULAR looks in "Formulare", ***BUCHUNGSDIALOG in
    // "Buchungsdialoge", both below the firm directory and with ".dlg" added.
    const std::string formular = TextAusUtf8((Firma / "Formulare" / "Kassenbericht.dlg").string());
    EXPECT_EQ(TextAusUtf8(Attrappe.Meldungen[0].Text),
              "Dialogdatei " + formular + " nicht gefunden. Wollen Sie jetzt den Dialogeditor aufrufen?");
    EXPECT_TRUE(texte.empty());
    EXPECT_TRUE(Haupt->Codes.empty());
    // An existing booking dialog opens without a question.
    std::filesystem::create_directories(Firma / "Buchungsdialoge");
    std::ofstream(Firma / "Buchungsdialoge" / "Barverkauf.dlg") << "x\n";
    Doppelklick(skript, 2);
    Attrappe.NachrichtenVerarbeiten();
    // Still the one message from the first double click, so no second question came.
    EXPECT_EQ(Attrappe.Meldungen.size(), 1u);
    // The dialog editor learns its file through the shared text, which carries the full path; the
    // main window receives only the command code.
    EXPECT_EQ(texte, std::vector<std::string>{TextAusUtf8((Firma / "Buchungsdialoge" / "Barverkauf.dlg").string())});
    EXPECT_EQ(Haupt->Codes, std::vector<std::intptr_t>{Botschaft::FormulardialogEditor});
}

TEST_F(Schluesselwoerter, KontenplanzeileInDieZwischenablage) {
    tKalmorenEditor& plan = Oeffnen("PLAN.TXT", {"***Aufwandskonten", "4400 Wareneinkauf (v)"}, EditortypKontenplan);
    Doppelklick(plan, 2);
    // Ends the test on an empty clipboard, since the next line dereferences begin().
    ASSERT_FALSE(Attrappe.Zwischenablage.empty());
    EXPECT_EQ(Attrappe.Zwischenablage.begin()->second, "4400 Wareneinkauf (v)\r\n");
    // The line is copied without leaving a marked block behind.
    EXPECT_FALSE(plan.BlockMarkiert());
}

TEST_F(Schluesselwoerter, HinweiseEinerBuchungsdatei) {
    tKalmorenEditor& e = Oeffnen("BUCH.TXT",
                                 {"05.03.24 Papier 4400:K 10,00", "* Kommentar", "05.03.24 Tisch [Stuhl] :E 5,00",
                                  "05.03.24 Bank :0400 5,00", "***KONTO 4400", "05.03.24 Lager $LAGER 4400:K 5,00"},
                                 EditortypBuchungen);
    DateiSchreiben("Position.txt", "$LAGER Lager Nord\n$BUERO Verwaltung\n");
    // Drops positions read earlier, so that only the two from this file are known.
    PositionenFreigeben();
    PositionsdateiLesen("Position.txt");
    const std::string lager = PositionsBeschreibung(PositionSuchen("$LAGER"), 0);
    // An empty description would make the last row of the table say nothing about positions.
    ASSERT_FALSE(lager.empty()) << Schirm.AlsText();
    struct Fall {
        std::int32_t zeile, spalte;
        std::string hinweis;
    };
    // Built from the loaded accounts instead of spelled out, so the wording of the basic chart may
    // change without breaking the test.
    const std::string paar = "Aufwandsbuchung. \"" + KontoVolltext(KontoFinden("4400")) + "\" an \"" +
                             KontoVolltext(KontoFinden("K")) + "\".  ";
    const Fall faelle[] = {
        {1, 1, "Korrekt geschriebenes Datum in der Schreibweise TT.MM.JJ"},
        {1, 20, paar},
        {1, 26, "korrekt geschriebener Geldbetrag"},
        {1, 12, "(aus)"},   // a plain word
        {1, 9, "(aus)"},    // a blank
        {1, 40, "(aus)"},   // beyond the line's end
        {2, 4, "Kommentarzeile, beginnt mit Stern oder Punkt"},
        {3, 18, "Gegenstandsbezeichner"},
        {4, 17, std::string("Fehler: Bei Bestandskonten muss immer der vollständige Soll:Haben Buchungssatz angegeben werden."_cp)},
        {5, 3, std::string("***KONTO X gibt ein Einnahmenkonto oder ein Ausgabenkonto (oder einen Soll:Haben Buchungssatz) an; "
               "folgende Buchungen benötigen keine Konto-Angaben mehr bis zu einem ***KONTO ohne Parameter; "
               "Doppelklick= Einnahmen-Ausgaben- Dialog"_cp)},
        {6, 17, lager},
    };
    for (const Fall& f : faelle) {
        Maus(e, f.zeile, f.spalte);
        EXPECT_EQ(Hinweis(e), f.hinweis) << f.zeile << "," << f.spalte;
    }
}

TEST_F(Schluesselwoerter, ZweimalDieselbeZelleAendertNichts) {
    tKalmorenEditor& e = Oeffnen("BUCH.TXT", {"05.03.24 Papier 4400:K 10,00"}, EditortypBuchungen);
    Maus(e, 1, 25);
    EXPECT_EQ(Hinweis(e), "korrekt geschriebener Geldbetrag");
    // A marker: were the hint computed again, this text would be overwritten.
    e.HinweisSetzen("anders", true);
    Maus(e, 1, 25);
    EXPECT_EQ(Hinweis(e), "anders");
    // Another cell of the same word computes the same hint again.
    Maus(e, 1, 26);
    EXPECT_EQ(Hinweis(e), "korrekt geschriebener Geldbetrag");
    // While the mouse marks text no hint is computed.
    e.HinweisSetzen("anders", true);
    // Column 1 is another cell, on the date, and would normally bring the date's hint. That
    // "anders" survives is due to the held left button alone.
    e.MausBewegt(ssLeft, e.SpalteLinks(1) + 1, e.ZeilenOben(1) + 1);
    EXPECT_EQ(Hinweis(e), "anders");
}

TEST_F(Schluesselwoerter, AllgemeinerSkripthinweisEinmalProFenster) {
    const std::string allgemein = std::string(
        "In der Skriptdatei wird in einer Makrosprache angegeben, wie KALMOREN die Daten verarbeiten soll. Bevor Sie "
        "hier Änderungen vornehmen, lesen Sie das Kapitel über Skriptdateien in der Doku."_cp);
    tKalmorenEditor& e = Oeffnen("S.SKT", {"Summe! weiter"}, EditortypSkript);
    Maus(e, 1, 6);  // on the '!'
    EXPECT_EQ(Hinweis(e), allgemein);
    // The step to the blank in column 7 is needed: a second move within the same cell changes
    // nothing, so going straight back to column 6 would not prove that the general hint is used
    // up.
    Maus(e, 1, 7);
    EXPECT_EQ(Hinweis(e), "(aus)");
    Maus(e, 1, 6);
    EXPECT_EQ(Hinweis(e), "(aus)");
    // Another window gives it once more.
    tKalmorenEditor& zweites = Oeffnen("T.SKT", {"Summe! weiter"}, EditortypSkript);
    Maus(zweites, 1, 6);
    EXPECT_EQ(Hinweis(zweites), allgemein);
}

TEST_F(Schluesselwoerter, HinweiseAndererDateiarten) {
    tKalmorenEditor& plan = Oeffnen("PLAN.TXT", {"***Aufwandskonten", "4400 Wareneinkauf (v)"}, EditortypKontenplan);
    Maus(plan, 2, 2);
    EXPECT_EQ(Hinweis(plan).substr(0, 14), "Kontonummern: ");
    Maus(plan, 2, 20);
    EXPECT_EQ(Hinweis(plan).substr(0, 38), "Wenn im Buchungssatz nicht anders ange");
    Maus(plan, 1, 2);
    EXPECT_EQ(Hinweis(plan).substr(0, 40), "In der Datei Kontplan.txt werden Konten ");
    // Opening balances accept only balance sheet accounts: 1000 passes, while 4400 is well formed
    // but an expense account and gets the remark.
    tKalmorenEditor& ab = Oeffnen("AB.TXT", {"1000 5,00", "4400 1,00", "K 2,00"}, EditortypAnfangsbestaende);
    Maus(ab, 1, 2);
    EXPECT_EQ(Hinweis(ab), "Korrekte Kontonummer");
    Maus(ab, 2, 2);
    EXPECT_EQ(Hinweis(ab), "Korrekt geschriebene Kontonummer mit 2 bis 9 Ziffern, ist jedoch kein Bestandkonto!");
    Maus(ab, 3, 1);
    EXPECT_EQ(Hinweis(ab), "korrekter Konto-Buchstabe");
    Maus(ab, 3, 4);
    EXPECT_EQ(Hinweis(ab), "korrekt geschriebener DM/Euro-Betrag");
    // The budget turns this round: the income account E is right, and the cash account K draws the
    // remark.
    tKalmorenEditor& budget = Oeffnen("BUDGET.TXT", {"E 5,00", "K 1,00"}, EditortypBudget);
    Maus(budget, 1, 1);
    EXPECT_EQ(Hinweis(budget), "korrekter Konto-Buchstabe");
    Maus(budget, 2, 1);
    EXPECT_EQ(Hinweis(budget), "Konto-Buchstabe - das Konto ist aber kein Erfolgskonto");
    Maus(budget, 2, 4);
    EXPECT_EQ(Hinweis(budget), "korrekt geschriebener (Euro-)Betrag");
    tKalmorenEditor& journal = Oeffnen("ANE.TXT", {"05.03.24 Papier 4400:K 10,00"}, EditortypJournal);
    Maus(journal, 1, 3);
    EXPECT_EQ(Hinweis(journal).substr(0, 40), "ANE-Dateien (Aufwand, Neutral, Ertrag) e");
    Maus(journal, 1, 9);
    EXPECT_EQ(Hinweis(journal), "(aus)");  // a blank
    // An account set in a script: its description, and whether it is empty now.
    tKalmorenEditor& skript = Oeffnen("M.SKT", {"SUMME AUFWANDSKONTEN RAPPENRUNDUNGSKONTEN"}, EditortypSkript);
    Maus(skript, 1, 8);
    EXPECT_EQ(Hinweis(skript), "Kontenmenge: " + KontenmengeErklaerungNachName("AUFWANDSKONTEN"));
    Maus(skript, 1, 25);
    EXPECT_EQ(Hinweis(skript),
              "Kontenmenge: " + KontenmengeErklaerungNachName("RAPPENRUNDUNGSKONTEN") + " (ist derzeit leer)");
}

TEST_F(Schluesselwoerter, StatuszeileMitNurLesen) {
    tKalmorenEditor& e = Oeffnen("BUCH.TXT", {"eins", "zwei"}, EditortypBuchungen);
    e.GeheZu({2, 3});
    // Changes the text so that the caption gets its "*"; done before the window becomes read-only.
    e.ZeileNachNummerErsetzen(1, "neu");
    e.NurLesenSetzen(true);
    e.StatusAktualisieren(true);
    EXPECT_EQ(TextAusUtf8(e.Wirtsfenster->Beschriftung()), Voll("BUCH.TXT") + " (3,2 *) NUR LESEN!");
    // Read-only only because the booking-record dialog edits one of its lines.
    Buchungsdialogsitzung.Editor = &e;
    Buchungsdialogsitzung.NurLesenDurchDialog = true;
    e.StatusAktualisieren(true);
    // Reset before the check, so the global session keeps no pointer to an editor that TearDown
    // closes.
    Buchungsdialogsitzung = {};
    EXPECT_EQ(TextAusUtf8(e.Wirtsfenster->Beschriftung()), Voll("BUCH.TXT") + " (3,2 *)");
    // The window closes at the end without asking.
    e.NurLesenSetzen(false);
    e.GeaendertSetzen(false);
}

}  // namespace
}  // namespace km
