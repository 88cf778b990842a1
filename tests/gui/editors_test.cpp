// The main window with its editor windows on the recording backend: a run first saves
// the modified booking files it reads, and does not start while one cannot be saved.
#include <gtest/gtest.h>

#include <atomic>

#include "accounts/chart/chart_loader.h"
#include "base/settings/firm_settings.h"
#include "bookeditor/colouring/syntax_colouring.h"
#include "bookeditor/windows/editor_window.h"
#include "base/text/code_pages.h"
#include "dialogs/help/help_topic.h"
#include "editor/files/file_watch.h"
#include "forms/keys.h"
#include "gui/editors/editor_connection.h"
#include "gui/settings/settings_window.h"
#include "kamor_fixture.h"

namespace km {
namespace {

using EditorenImHauptfenster = KamorFixture;

TEST_F(EditorenImHauptfenster, DerLaufLiestDenGesichertenTextOderStartetNicht) {
    Starten();
    const fs::path unter = Firma / "25" / "unter";
    DateiSchreiben(unter / "BUCH.TXT", "alt\r\n");
    ASSERT_TRUE(HauptfensterAktiviereDatei("25/unter/BUCH.TXT", 0, 2, 1));
    tGelisteterEditor& k = static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
    k.ZeileNachNummerErsetzen(1, "neu");
    ASSERT_TRUE(k.GeaendertLesen());
    // The file's directory is gone: the save fails, the run never starts.
    fs::remove_all(unter);
    bool gelaufen = false;
    Job(4, [&] { return gelaufen = true; });
    EXPECT_FALSE(gelaufen);
    const std::string rot = Zeilen(Fenster->Fehlermemo()) + Zeilen(Fenster->Protokollmemo());
    EXPECT_NE(rot.find("unter/BUCH.TXT konnte nicht gespeichert werden"), std::string::npos) << rot;
    EXPECT_TRUE(k.GeaendertLesen());
    // With the directory back the text is saved first and the run reads it.
    fs::create_directories(unter);
    std::string gelesen;
    Job(4, [&] {
        gelesen = DateiLesen(unter / "BUCH.TXT");
        return gelaufen = true;
    });
    EXPECT_TRUE(gelaufen);
    EXPECT_EQ(gelesen.substr(0, 3), "neu");
    EXPECT_FALSE(k.GeaendertLesen());
}

// The file watch follows the settings: a new window takes the switch and the level, and
// open windows take a change when all windows are redrawn (as the settings book's close
// asks). A stored level beyond the three offered counts as the middle one.
tMenuepunkt* PunktMitBeschriftung(tMenuepunkt* p, std::string_view teil) {
    if (!p) return nullptr;
    if (p->Beschriftung.find(teil) != std::string::npos && p->Unterpunkte().empty()) return p;
    for (tMenuepunkt* u : p->Unterpunkte())
        if (tMenuepunkt* t = PunktMitBeschriftung(u, teil)) return t;
    return nullptr;
}

// The backup copy offered after a crash shows the read-only colour, as a booking file
// does that may not be written; it showed the white of an ordinary file.
TEST_F(EditorenImHauptfenster, SicherungskopieZeigtDieSchreibschutzfarbe) {
    Starten();
    DateiSchreiben(Firma / "25" / "BUCH.TXT", "01.03.25 Verkauf 8400:1000 10,00\r\n");
    ASSERT_TRUE(HauptfensterAktiviereDatei("25/BUCH.TXT", 0, 2, 1));
    tGelisteterEditor& b = static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
    EXPECT_EQ(b.Farbe(), b.Normalfarbe);
    ASSERT_NE(b.Schreibschutzfarbe, b.Normalfarbe);
    DateiSchreiben(Firma / "25" / "SICHER.TXT", "01.03.25 Verkauf 8400:1000 10,00\r\n");
    ASSERT_TRUE(HauptfensterAktiviereDatei("25/SICHER.TXT", 0, EditortypSicherungskopie, 1));
    tGelisteterEditor& s = static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
    ASSERT_NE(&s, &b);
    EXPECT_EQ(s.Farbe(), s.Schreibschutzfarbe);
    EXPECT_EQ(s.Normalfarbe, s.Schreibschutzfarbe);
    // activated again, it keeps it
    ASSERT_TRUE(HauptfensterAktiviereDatei("25/BUCH.TXT", 0, 2, 1));
    ASSERT_TRUE(HauptfensterAktiviereDatei("25/SICHER.TXT", 0, EditortypSicherungskopie, 1));
    EXPECT_EQ(s.Farbe(), s.Schreibschutzfarbe);
    EXPECT_EQ(b.Farbe(), b.Normalfarbe);
}

// "Variablen ausführen" in a booking file fills in the period its name stands for (the
// third month here), in the marked lines only when lines are marked; the position
// markers of the booking lines stay as they are.
TEST_F(EditorenImHauptfenster, VariablenAusfuehrenSetztDenZeitraumDerDateiEin) {
    Starten();
    DateiSchreiben(Firma / "25" / "BUCH03.TXT",
                   "// Monat [MMA]\r\n"
                   "[TTMMA].25 Verkauf #LADEN 8400:1000 10,00\r\n"
                   "[TTMME].25 Verkauf #GASTRO 8400:1000 20,00\r\n"
                   "// [ZR]\r\n");
    ASSERT_TRUE(HauptfensterAktiviereDatei("25/BUCH03.TXT", 0, 2, 1));
    tGelisteterEditor& k = static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
    tMenuepunkt* punkt = PunktMitBeschriftung(k.Hauptmenue, "Variablen ausf");
    ASSERT_NE(punkt, nullptr);
    // lines 2 and 3, marked as whole lines: the block ends at the start of line 4
    k.BlockanfangSetzen({2, 1});
    k.BlockendeSetzen({4, 1});
    punkt->Klick();
    EXPECT_EQ(k.ZeilentextLesen(1), "// Monat [MMA]");
    EXPECT_EQ(k.ZeilentextLesen(2), "01.03.25 Verkauf #LADEN 8400:1000 10,00");
    EXPECT_EQ(k.ZeilentextLesen(3), "31.03.25 Verkauf #GASTRO 8400:1000 20,00");
    EXPECT_EQ(k.ZeilentextLesen(4), "// [ZR]");
    k.BlockAufheben();
    punkt->Klick();
    EXPECT_EQ(k.ZeilentextLesen(1), "// Monat 03");
    EXPECT_EQ(k.ZeilentextLesen(4), "// 03");
    EXPECT_TRUE(k.GeaendertLesen());
}

// The editor's own commands reach the program: the chart's free account letters and
// extra accounts, the settings book on its editor page, the help topics of its "Hilfe"
// menu and the script "Dieses Skript starten" hands to the main window. Each did nothing.
TEST_F(EditorenImHauptfenster, MenuebefehleDesEditorsErreichenDasProgramm) {
    Starten();
    std::vector<std::int32_t> themen;
    HilfethemaOeffnen = [&](std::int32_t thema) { themen.push_back(thema); };
    DateiSchreiben(Programm / "ZusKont.txt", "***Aufwandskonten\r\n4999 Zusatz\r\n");
    DateiSchreiben(Firma / "25" / "KONTPLAN", "***Bestandskonten\r\nB 1200 Bank\r\n");
    ASSERT_TRUE(HauptfensterAktiviereDatei("25/KONTPLAN", 0, 1, 1));
    tGelisteterEditor& plan = static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
    const auto klick = [](tKalmorenEditor& k, std::string_view teil) {
        tMenuepunkt* p = PunktMitBeschriftung(k.Hauptmenue, teil);
        ASSERT_NE(p, nullptr) << teil;
        p->Klick();
    };

    Schicht->Meldungsantworten = {mrOk};
    klick(plan, "freie Konto-Buchst");
    ASSERT_EQ(Schicht->Meldungen.size(), 1u);
    EXPECT_EQ(Schicht->Meldungen[0].Text.rfind("noch nicht verwendete m\xC3\xB6gliche Konto-Buchstaben: ", 0), 0u)
        << Schicht->Meldungen[0].Text;
    EXPECT_NE(Schicht->Meldungen[0].Text.find("A "), std::string::npos);

    klick(plan, "tzl. Konten f");
    ASSERT_NE(Editorliste.AktuellerEditor, nullptr);
    EXPECT_EQ(fs::path(DateinameZuUtf8(Editorliste.AktuellerEditor->Dateiname())), Programm / "ZusKont.txt");

    klick(plan, "Verhalten");
    ASSERT_NE(Einstellungsfenster, nullptr);
    EXPECT_TRUE(Einstellungsfenster->Sichtbar());

    klick(plan, "Editor allgemein");
    klick(plan, "Inhalt");
    EXPECT_EQ(themen, (std::vector<std::int32_t>{65, 1}));

    DateiSchreiben(Firma / "25" / "A.SKT", "***KONTEN\r\n");
    ASSERT_TRUE(HauptfensterAktiviereDatei("25/A.SKT", 0, 6, 1));
    tGelisteterEditor& skript = static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
    klick(skript, "Dieses &Skript starten");
    EXPECT_EQ(Fenster->TaxonomieSkriptname, skript.DateinameLesen());
    HilfethemaOeffnen = nullptr;
}

// While a job holds the chart, the chart's free account letters are those of the copy
// the job published when its data load was complete. They listed nothing.
TEST_F(EditorenImHauptfenster, FreieKontobuchstabenAuchWaehrendEinesJobs) {
    MitKontenplanStarten(KleinerKontenplan);
    ASSERT_TRUE(HauptfensterAktiviereDatei("25/KONTPLAN.TXT", 0, 1, 1));
    tGelisteterEditor& k = static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
    // Looked up at each use: the messages delivered meanwhile may build the menus anew.
    const auto klicken = [&k] {
        tMenuepunkt* punkt = PunktMitBeschriftung(k.Hauptmenue, "freie Konto-Buchst");
        ASSERT_NE(punkt, nullptr);
        punkt->Klick();
    };
    const std::string ohne = "noch nicht verwendete m\xC3\xB6gliche Konto-Buchstaben: 1 2 3 4 5 6 7 8 9 A B C D E F G H "
                             "I J L M N O P Q R S T U V X Y Z";
    Schicht->Meldungsantworten = {mrOk};
    klicken();
    ASSERT_EQ(Schicht->Meldungen.size(), 1u);
    EXPECT_EQ(Schicht->Meldungen[0].Text.rfind(ohne, 0), 0u) << Schicht->Meldungen[0].Text;

    std::atomic<int> schritt{0};
    JobHalten(schritt);
    ASSERT_TRUE(Fenster->Kerndaten.JobHaeltDaten());
    Schicht->Meldungsantworten = {mrOk};
    klicken();
    ASSERT_EQ(Schicht->Meldungen.size(), 2u);
    EXPECT_EQ(Schicht->Meldungen[1].Text, Schicht->Meldungen[0].Text);
    schritt = 2;
    ASSERT_TRUE(JobEndeAbwarten());
}

// "Schreibrecht abgeben" is offered once the multi-user switch of the settings book's
// page "Mehrplatz" is on (a file open elsewhere opens read-only), and never in the view
// of a run's output. It saves the modified text; the window becomes read-only and lets
// go of its file. The entry never showed.
TEST_F(EditorenImHauptfenster, SchreibrechtAbgebenNachDerMehrplatzeinstellung) {
    Starten();
    DateiSchreiben(Firma / "25" / "BUCH.TXT", "alt\r\n");
    DateiSchreiben(Firma / "25" / "LISTE.TXT", "x\r\n");
    ASSERT_TRUE(HauptfensterAktiviereDatei("25/BUCH.TXT", 0, 2, 1));
    tGelisteterEditor& k = static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
    EXPECT_EQ(PunktMitBeschriftung(k.Hauptmenue, "Schreibrecht"), nullptr);

    Fenster->EinstellungsbuchZeigen(5);
    ASSERT_NE(Einstellungsfenster, nullptr);
    tCheckBox* mehrplatz = nullptr;
    for (tSteuerelement* e : Einstellungsfenster->TabSheet[5]->Kinder())
        if (auto* c = dynamic_cast<tCheckBox*>(e); c && c->Beschriftung().find("nur lesen") != std::string::npos)
            mehrplatz = c;
    ASSERT_NE(mehrplatz, nullptr);
    mehrplatz->BeiKlick();
    Einstellungsfenster->OkKnopf->BeiKlick();
    ASSERT_TRUE(Abwarten([&] { return PunktMitBeschriftung(k.Hauptmenue, "Schreibrecht") != nullptr; }, 2000));

    ASSERT_TRUE(HauptfensterAktiviereDatei("25/LISTE.TXT", 0, 14, 1));
    tGelisteterEditor& ausgabe = static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
    ASSERT_NE(&ausgabe, &k);
    EXPECT_NE(PunktMitBeschriftung(ausgabe.Hauptmenue, "Drucken"), nullptr);
    EXPECT_EQ(PunktMitBeschriftung(ausgabe.Hauptmenue, "Schreibrecht"), nullptr);

    k.ZeileNachNummerErsetzen(1, "neu");
    ASSERT_TRUE(k.Wache.Sperre.Gehalten());
    PunktMitBeschriftung(k.Hauptmenue, "Schreibrecht")->Klick();
    EXPECT_TRUE(k.NurLesenLesen());
    EXPECT_FALSE(k.GeaendertLesen());
    EXPECT_EQ(DateiLesen(Firma / "25" / "BUCH.TXT").substr(0, 3), "neu");
    EXPECT_FALSE(k.Wache.Sperre.Gehalten());
}

TEST_F(EditorenImHauptfenster, DieDateiwacheFolgtDenEinstellungen) {
    Starten();
    const tDaten3 vorher = Daten3;
    Daten3.EditorAutoAktualisieren = false;
    Daten3.EditorAutoFrequenz = 2;
    DateiSchreiben(Firma / "25" / "BUCH.TXT", "x\r\n");
    ASSERT_TRUE(HauptfensterAktiviereDatei("25/BUCH.TXT", 0, 2, 1));
    tGelisteterEditor& k = static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
    EXPECT_FALSE(k.Wache.DateiUeberwachen);
    Daten3.EditorAutoAktualisieren = true;
    Daten3.EditorAutoFrequenz = 7;
    EditorenNeuZeichnen(0);
    EXPECT_TRUE(k.Wache.DateiUeberwachen);
    EXPECT_EQ(k.Wache.Pruefintervall, PruefintervallFuerStufe(1, 0));
    Daten3.EditorAutoFrequenz = 0;
    EditorenNeuZeichnen(0);
    EXPECT_EQ(k.Wache.Pruefintervall, PruefintervallFuerStufe(0, 0));
    Daten3 = vorher;
}

// A window shows its text in a font: a new one in the font table's default font, and
// one opened again, whose remembered font number is 0, in that font as well. Without a
// font its character cells had no size, and it painted no line of its text.
TEST_F(EditorenImHauptfenster, JedesFensterZeigtSeinenTextInEinerSchrift) {
    Starten();
    DateiSchreiben(Firma / "25" / "BUCH.TXT", "x\r\n");
    for (const char* fall : {"neu", "erinnert"}) {
        SCOPED_TRACE(fall);
        ASSERT_TRUE(HauptfensterAktiviereDatei("25/BUCH.TXT", 0, 2, 1));
        auto* eintrag = static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor);
        EXPECT_GT(eintrag->K.Zeichenhoehe, 0);
        EXPECT_GT(eintrag->K.Zeichenbreite, 0.0);
        EXPECT_GT(eintrag->K.Fensterhoehe, 0);
        EXPECT_EQ(eintrag->Fontnummer(), 0);
        // a further view of the text, in the same font
        tGelisteterEditor& k = eintrag->K;
        k.WeitereAnsichtOeffnen();
        ASSERT_EQ(k.Dokument->Ansichten.size(), 2u);
        for (const TEditor* ansicht : k.Dokument->Ansichten) {
            EXPECT_EQ(ansicht->Zeichenhoehe, k.Zeichenhoehe);
            EXPECT_EQ(ansicht->Zeichenbreite, k.Zeichenbreite);
            EXPECT_GT(ansicht->Fensterhoehe, 0);
        }
        ASSERT_TRUE(eintrag->Schliessen());
        ASSERT_EQ(EditorZuDateiSuchen("25/BUCH.TXT"), nullptr);
    }
}

// The keys of a user: Ctrl+Home, "X", Ctrl+S, Ctrl+Z. The undo leaves the text the file
// does not hold; the title shows the star again and the window asks before it closes.
// After the save the undo brought back the flag from before the change, and the window
// closed without a word.
TEST_F(EditorenImHauptfenster, RueckgaengigNachDemSichernFragtBeimSchliessen) {
    Starten();
    DateiSchreiben(Firma / "25" / "01.TXT", "01.01.25 Kasse 1000:0800 10,00\r\nzweite Zeile");
    ASSERT_TRUE(HauptfensterAktiviereDatei("25/01.TXT", 2, 2, 1));
    tGelisteterEditor& k = static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
    // The title follows the text at the window's next ticks.
    auto stern = [&] {
        Schicht->NachrichtenVerarbeiten();
        Schicht->ZeitVergehen(600);
        return k.CaptionLesen().find('*') != std::string::npos;
    };
    k.BeiTasteNieder(VK_HOME, ssCtrl);
    k.BeiUtf8Zeichen("X");
    EXPECT_TRUE(stern()) << k.CaptionLesen();
    k.BeiTasteNieder('S', ssCtrl);
    EXPECT_FALSE(stern()) << k.CaptionLesen();
    EXPECT_EQ(DateiLesen(Firma / "25" / "01.TXT").substr(0, 9), "X01.01.25");
    k.BeiTasteNieder('Z', ssCtrl);
    EXPECT_EQ(k.ZeilentextLesen(1).substr(0, 8), "01.01.25");
    EXPECT_TRUE(k.GeaendertLesen());
    EXPECT_TRUE(stern()) << k.CaptionLesen();
    // Closing asks; "Abbrechen" keeps the window, "Ja" writes the undone text.
    Schicht->Meldungen.clear();
    Schicht->Meldungsantworten = {mrCancel, mrYes};
    k.Wirtsfenster->Schliessen();
    ASSERT_EQ(Schicht->Meldungen.size(), 1u);
    EXPECT_NE(Schicht->Meldungen[0].Text.find("wurde modifiziert. Speichern?"), std::string::npos);
    ASSERT_EQ(Editorliste.Dateiliste.size(), 1u);
    k.Wirtsfenster->Schliessen();
    EXPECT_TRUE(Editorliste.Dateiliste.empty());
    EXPECT_EQ(DateiLesen(Firma / "25" / "01.TXT").substr(0, 8), "01.01.25");
}

// The program's close with two changed texts asks once. "Nein" saves neither and no
// window asks again; "Abbrechen" keeps both open with their texts; "Ja" saves both.
// "Nein" asked again for each window.
TEST_F(EditorenImHauptfenster, SchliessfrageDesProgrammsGiltFuerAlleTexte) {
    for (const std::int32_t antwort : {mrNo, mrCancel, mrYes}) {
        SCOPED_TRACE(antwort);
        Starten();
        DateiSchreiben(Firma / "25" / "A.TXT", "a");
        DateiSchreiben(Firma / "25" / "B.TXT", "b");
        for (const char* name : {"25/A.TXT", "25/B.TXT"}) {
            ASSERT_TRUE(HauptfensterAktiviereDatei(name, 1, 2, 1));
            tGelisteterEditor& k = static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
            k.BeiTasteNieder(VK_END, 0);
            k.BeiUtf8Zeichen("!");
            ASSERT_TRUE(k.GeaendertLesen());
        }
        Schicht->Meldungen.clear();
        Schicht->Meldungsantworten = {antwort};
        const bool geschlossen = Fenster->HauptfensterOnCloseQuery();
        ASSERT_EQ(Schicht->Meldungen.size(), 1u);
        EXPECT_EQ(Schicht->Meldungen[0].Text, TextZuUtf8(TextdateienGeaendertFrage));
        EXPECT_EQ(geschlossen, antwort != mrCancel);
        const std::string a = DateiLesen(Firma / "25" / "A.TXT"), b = DateiLesen(Firma / "25" / "B.TXT");
        if (antwort == mrYes) {
            EXPECT_EQ(a.substr(0, 2), "a!");
            EXPECT_EQ(b.substr(0, 2), "b!");
        } else {
            EXPECT_EQ(a, "a");
            EXPECT_EQ(b, "b");
        }
        if (antwort == mrCancel) {
            ASSERT_EQ(Editorliste.Dateiliste.size(), 2u);
            for (const tDateilisteEintrag& e : Editorliste.Dateiliste) EXPECT_TRUE(e.Editor->Geaendert());
            Schicht->Meldungsantworten = {mrNo};
            ASSERT_TRUE(Fenster->HauptfensterOnCloseQuery());
        }
        EXPECT_TRUE(Editorliste.Dateiliste.empty());
        KamorBeenden(Fenster);
        Fenster = nullptr;
        fs::current_path(Vorher);
    }
}

// A window restored at the start is painted while the start-up run still reads the
// chart, without account colours. Once the chart is read it is painted again, and its
// booking lines show the colours of their accounts; it stayed as it was until the user
// clicked into it.
TEST_F(EditorenImHauptfenster, WiederhergestelltesFensterFaerbtSichNachDemKontenplan) {
    for (const fs::path& d : {Firma, Firma / "25"}) DateiSchreiben(d / "KONTPLAN.TXT", KleinerKontenplan);
    DateiSchreiben(Firma / "25" / "BUCH.TXT", "01.03.25 Ware 4400:1000 10,00\r\n");
    DateiSchreiben(Firma / "STANDARD.KMU", DateiLesen(Firma / "STANDARD.KMU") +
                                               "[restaurieren]\r\nrestaur.1.Dateiname=25/BUCH.TXT\r\n"
                                               "restaur.1.Editortyp=2\r\n");
    std::atomic<bool> weiter{false};
    LaufFunktion = [&weiter] {
        while (!weiter) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const bool ok = KontenLaden();
        Bildschirm->DatenGeladen();
        return ok;
    };
    fs::current_path(Firma);
    tKamorStart s;
    s.Programmpfad = (Programm / "kamor").string();
    Fenster = KamorStarten(s);
    ASSERT_NE(Fenster, nullptr);
    ASSERT_EQ(Editorliste.Dateiliste.size(), 1u);
    tGelisteterEditor& k = static_cast<tListeneintragEditor*>(Editorliste.Dateiliste[0].Editor)->K;
    Schicht->NachrichtenVerarbeiten();
    tNativAttrappe* nativ = Schicht->NativVon(k);
    ASSERT_NE(nativ, nullptr);
    // The colour in which the window last drew the account pair; clDefault: not drawn.
    auto kontenfarbe = [nativ] {
        tFarbe farbe = clDefault;
        for (const tTextlauf& t : nativ->Leinwand.Textlaeufe)
            if (t.Text.find("4400") != std::string::npos) farbe = t.Schriftfarbe;
        return farbe;
    };
    // The window shows itself, as the toolkit has it paint when it appears.
    k.BeiZeichnen(k.ClientRechteck());
    const tFarbe ohneKonten = kontenfarbe();
    ASSERT_NE(ohneKonten, clDefault);
    nativ->Leinwand.Textlaeufe.clear();
    weiter = true;
    ASSERT_TRUE(JobEndeAbwarten());
    const tFarbe mitKonten = kontenfarbe();
    EXPECT_NE(mitKonten, clDefault);
    EXPECT_NE(mitKonten, ohneKonten);
    // Those are the colours of an expense booking.
    std::vector<TColorIndex> farben;
    std::vector<std::uint8_t> stile;
    k.AnzeigefarbenErmitteln(k.ZeileNachNummer(1), farben, stile);
    ASSERT_GT(farben.size(), 15u);
    EXPECT_EQ(farben[15].Vordergrund, Syntaxfarbe::OK_Aufwand);
}

}  // namespace
}  // namespace km
