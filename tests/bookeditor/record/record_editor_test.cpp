// The editor's side of the booking-record dialog: splitting a booking line into the
// dialog's fields and its columns, and, on a booking file in an editor window of the
// recording backend, a double click that opens the dialog, the protection of the editor
// while it is open and the transfer that rewrites the line.
#include "bookeditor/record/record_editor.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/basic_chart.h"
#include "accounts/chart/account_sets.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/items/items.h"
#include "base/beep.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "bookeditor/editor/account_snapshot.h"
#include "bookeditor/editor/editor_links.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/eur/eur_accounts.h"
#include "bookeditor/eur/simplified_bookings.h"
#include "bookeditor/record/booking_record_form.h"
#include "bookeditor/record/record_transfer.h"
#include "bookeditor/transfer/transfer_window.h"
#include "dialogs/depreciation/depreciation_table.h"
#include "dialogs/fields/booking_fields.h"
#include "dialogs/settings_record.h"
#include "dialogs/user_data.h"
#include "editor/initialisation.h"
#include "forms/controls.h"
#include "forms/fake_backend.h"
#include "forms/initialisation.h"
#include "forms/keys.h"
#include "forms/layout_fit.h"
#include "support/firm_fixture.h"
#include "support/own_config_dir.h"
#include "support/layout_check.h"

namespace km {
namespace {

// The main window as far as the dialog sees it: it receives the command codes.
class tHauptAttrappe : public tFormular {
  public:
    using tFormular::tFormular;
    std::vector<std::intptr_t> Codes;
    void BeiNachricht(tNachricht& n) override {
        if (n.Nummer == 1025) Codes.push_back(n.WParam);
    }
};

class tSchirmMitHauptfenster : public test::tBildschirmAufzeichnung {
  public:
    tHandle Haupt = 0;
    tHandle HauptfensterHandle() override { return Haupt; }
};

// A booking line at the sample columns: voucher 1, date 6, text 16, ':' at 60, end 75.
const std::string Zeile1 = "R-1  05.03.24  Einkauf" + std::string(33, ' ') + "4400:K" + std::string(8, ' ') + "119,00";
const std::string Zeile2 = "R-2  06.03.24  Miete" + std::string(35, ' ') + "4400:K" + std::string(8, ' ') + "700,00";

class Buchungssatzeditor : public test::FirmaTest {
  protected:
    tFensterschichtAttrappe Attrappe;
    tSchirmMitHauptfenster MeinSchirm;
    std::unique_ptr<tHauptAttrappe> Haupt;
    std::vector<std::unique_ptr<tEditorForm>> Fenster;
    std::optional<test::tEigeneKonfiguration> Konfiguration;
    std::vector<std::string> Meldungen;
    tBuchungssatzFormular* Formular = nullptr;

    void SetUp() override {
        FirmaTest::SetUp();
        Konfiguration.emplace(Firma / "konfig");
        FensterschichtInitialisieren();
        EditorbereichInitialisieren();
        EinstellungenInitialisieren();
        Bildschirm = &MeinSchirm;
        Haupt.reset(Erzeugen<tHauptAttrappe>(nullptr));
        Haupt->HandleSicherstellen();
        MeinSchirm.Haupt = Haupt->Handle();
        EditorVerbindungen = {};
        Editorschalter = {};
        Editorschalter.Geladen = true;
        EditorKontenquelle = [] { return &LiveKontenquelle(); };
        DateiSchreiben("KONTPLAN", test::Grundplan);
        ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
        Daten3.MwstZeitraum[0].Beginn = TTMMJJZuDatum("01.01.00");
        Daten3.MwstZeitraum[0].Faktoren = {1.0, 1.07, 1.19, 1.055};
        Buchungsdialogsitzung = {};
        tBuchungssatzDialog& d = Buchungsdialog();
        d = tBuchungssatzDialog{};
        d.FensterSchliessen = [&d] { d.BuchungssatzDialogOnClose(); };
        d.Uebergeben = [] { HauptfensterBefehlPosten(BuchungssatzUebernehmenCode); };
        d.Nachfragen = [](const std::string&) { return false; };
        d.FehlerZeigen = [this](const std::string& m) { Meldungen.push_back(m); };
    }
    void TearDown() override {
        BuchungssatzFormularAbbinden();
        if (Formular) Formular->Freigeben();
        Attrappe.NachrichtenVerarbeiten();
        Fenster.clear();
        Haupt.reset();
        Buchungsdialogsitzung = {};
        Buchungsdialog() = tBuchungssatzDialog{};
        EditorVerbindungen = {};
        Bildschirm = &Schirm;
        EinstellungenInitialisieren();
        FirmaTest::TearDown();
        Konfiguration.reset();
    }

    tKalmorenEditor& Editor(const std::vector<std::string>& zeilen) {
        std::string inhalt;
        for (const std::string& z : zeilen) inhalt += (inhalt.empty() ? "" : "\r\n") + z;
        const std::string pfad = DateiSchreiben("25/buchungen.txt", inhalt);
        tKalmorenEditor* e = EditorfensterErzeugen(nullptr, EditortypBuchungen);
        Fenster.emplace_back(e->Wirtsfenster);
        e->Wirtsfenster->GrenzenSetzen(0, 0, 600, 400);
        EXPECT_TRUE(e->DateiLaden(pfad));
        e->Wirtsfenster->Show();
        Attrappe.NachrichtenVerarbeiten();
        e->Buchungsjahr = 2024;
        return *e;
    }

    // The main window's handler of the dialog's codes.
    void CodesAusfuehren() {
        for (int runde = 0; runde < 4; ++runde) {
            Attrappe.NachrichtenVerarbeiten();
            std::vector<std::intptr_t> codes;
            codes.swap(Haupt->Codes);
            if (codes.empty()) return;
            for (std::intptr_t c : codes) {
                if (c == BuchungsdialogSchleifeAnfangCode) BuchungsdialogSchleifeAnfang();
                if (c == BuchungssatzUebernehmenCode) BuchungssatzUebernehmen();
            }
        }
    }

    // The last message box's text, as internal text.
    std::string Meldung() const {
        return Attrappe.Meldungen.empty() ? std::string() : TextAusUtf8(Attrappe.Meldungen.back().Text);
    }

    void Doppelklick(tKalmorenEditor& e, std::int32_t zeile) {
        e.GeheZuOhneBlock({zeile, 3});
        e.Doppelklick(tMaustaste::mbLeft, 0, 0, 0);
        CodesAusfuehren();
    }
};

TEST(Buchungskommentar, CutWithTheBlanksBeforeIt) {
    struct Fall {
        std::string zeile, rest, kommentar;
    } faelle[] = {
        {"R-1 05.03.24 Kauf   // bar", "R-1 05.03.24 Kauf", "   // bar"},
        {"R-1 05.03.24 Kauf", "R-1 05.03.24 Kauf", ""},
        {"     ", "", ""},
        {"// nur Kommentar", "", "// nur Kommentar"},
    };
    for (const auto& c : faelle) {
        std::string z = c.zeile;
        EXPECT_EQ(KommentarAbtrennen(z), c.kommentar);
        EXPECT_EQ(z, c.rest);
    }
}

TEST(Layoutspalten, FromTheWordsOfTheLayoutLine) {
    tSpalten s{};
    ASSERT_TRUE(LayoutspaltenErmitteln(Zeile1, s));
    EXPECT_EQ(s, (tSpalten{1, 6, 16, 60, 75}));
    // No voucher: the date column is the first.
    ASSERT_TRUE(LayoutspaltenErmitteln("  05.03.24 Einkauf    4400:K   9,00", s));
    EXPECT_EQ(s, (tSpalten{3, 3, 12, 27, 35}));
    EXPECT_FALSE(LayoutspaltenErmitteln("R-1 05.03.24", s));
}

TEST_F(Buchungssatzeditor, LinesSplitIntoTheDialogsFields) {
    const std::int32_t k = KontoFinden("K"), waren = KontoFinden("4400");
    struct Fall {
        std::string zeile;
        tBuchungszeilenfelder f;
    } faelle[] = {
        {Zeile1, {"R-1", "05.03.24", "Einkauf", "", "119,00", waren, k}},
        {"05.03.24 Einkauf Papier   4400:K v  119,00", {"", "05.03.24", "Einkauf Papier", "v", "119,00", waren, k}},
        {"R-2 05.03.24 Miete bar  100,00", {"R-2", "05.03.24", "Miete bar", "", "100,00", 0, 0}},
        {"R-2 05.03.24 Miete bar", {"R-2", "05.03.24", "Miete bar", "", "", 0, 0}},
        {"R-2 05.03.24 4400:K 10,00", {"R-2", "05.03.24", "", "", "10,00", 0, 0}},
        {"R-2 05.03.24 Kauf  4400: 10,00", {"R-2", "05.03.24", "", "", "10,00", 0, 0}},
        {"R-2 05.03.24", {}},
    };
    for (const auto& c : faelle) {
        const tBuchungszeilenfelder f = BuchungszeileZerlegen(c.zeile);
        EXPECT_EQ(f.Beleg, c.f.Beleg) << c.zeile;
        EXPECT_EQ(f.Datum, c.f.Datum) << c.zeile;
        EXPECT_EQ(f.Text, c.f.Text) << c.zeile;
        EXPECT_EQ(f.Kennbuchstaben, c.f.Kennbuchstaben) << c.zeile;
        EXPECT_EQ(f.Betrag, c.f.Betrag) << c.zeile;
        EXPECT_EQ(f.Soll, c.f.Soll) << c.zeile;
        EXPECT_EQ(f.Haben, c.f.Haben) << c.zeile;
    }
}

TEST_F(Buchungssatzeditor, DoubleClickOpensTheDialogAndTheTransferRewritesTheLine) {
    tKalmorenEditor& e = Editor({Zeile1 + "   // Beleg fehlt", "R-2  06.03.24  Miete"});
    Doppelklick(e, 1);
    tBuchungssatzDialog& d = Buchungsdialog();
    ASSERT_TRUE(BuchungsdialogOffenFuer(e));
    EXPECT_TRUE(e.NurLesenLesen());
    EXPECT_EQ(d.BelegnummerFeld, "R-1");
    EXPECT_EQ(d.BuchungstextFeld, "Einkauf");
    EXPECT_EQ(d.BetragFeld, "119,00");
    EXPECT_EQ(d.Titel, "Bestehenden Buchungssatz ändern"_cp);
    // Closing the editor is refused while the dialog is open.
    EXPECT_FALSE(e.DarfSchliessen());
    EXPECT_EQ(Meldung(), "Bitte schließen Sie zuerst den Buchungsdialog"_cp);
    // A second dialog is refused too.
    Doppelklick(e, 2);
    EXPECT_EQ(Meldung(), "Bitte schließen Sie zuerst den aktuell geöffneten Buchungsdialog"_cp);

    d.BuchungstextFeld = "Einkauf Papier";
    d.UebertragenKnopfOnClick();
    CodesAusfuehren();
    EXPECT_FALSE(BuchungsdialogOffenFuer(e));
    EXPECT_FALSE(e.NurLesenLesen());
    EXPECT_EQ(e.ZeilentextLesen(1), "R-1  05.03.24  Einkauf Papier" + std::string(26, ' ') + "4400:K" +
                                        std::string(8, ' ') + "119,00   // Beleg fehlt");
    EXPECT_EQ(e.ZeilentextLesen(2), "R-2  06.03.24  Miete");
}

// The dialog opened on a line that is a comment alone: the booking takes the line and the
// comment stays after it, a blank apart.
TEST_F(Buchungssatzeditor, ACommentLineKeepsItsCommentAfterTheBooking) {
    tKalmorenEditor& e = Editor({"// Kasse M\xE4rz", "R-2  06.03.24  Miete"});
    BuchungssatzDialogOeffnen(e, 1, 1);
    tBuchungssatzDialog& d = Buchungsdialog();
    ASSERT_TRUE(BuchungsdialogOffenFuer(e));
    EXPECT_EQ(d.Titel, "Neuer Buchungssatz");
    d.Laden("K-1", "01.03.24", "Porto", KontoFinden("4400"), KontoFinden("K"), "", "5,00", d.Spalten);
    d.UebertragenKnopfOnClick();
    CodesAusfuehren();
    const std::string zeile = e.ZeilentextLesen(1);
    EXPECT_EQ(zeile.substr(0, 9), "K-1  01.0") << zeile;
    EXPECT_TRUE(zeile.ends_with("5,00 // Kasse M\xE4rz")) << zeile;
    EXPECT_EQ(e.ZeilentextLesen(2), "R-2  06.03.24  Miete");
}

TEST_F(Buchungssatzeditor, NextBookingInsertsTheLineAndReopensWithTheNextNumber) {
    tKalmorenEditor& e = Editor({Zeile1});
    dngemeinsam.NeueNotebookdaten.TabReihenfolge[0][1] = 1;
    Doppelklick(e, 1);
    tBuchungssatzDialog& d = Buchungsdialog();
    d.BelegnummerFeld = "R-17";
    d.NaechsterKnopfOnClick();
    CodesAusfuehren();
    EXPECT_EQ(e.ZeilentextLesen(1).substr(0, 5), "R-17 ");
    ASSERT_EQ(e.ZeilenanzahlLesen(), 2);
    EXPECT_EQ(e.ZeilentextLesen(2), "");
    // Open again on the new line with the number advanced once.
    EXPECT_TRUE(BuchungsdialogOffenFuer(e));
    EXPECT_EQ(Buchungsdialogsitzung.Zeile, 2);
    EXPECT_EQ(d.BelegnummerFeld, "R-18");
    EXPECT_EQ(d.DatumFeld, "05.03.24");
    EXPECT_TRUE(d.BuchungstextFeld.empty());
    EXPECT_EQ(d.Titel, "Neuer Buchungssatz");
    // The new line takes the columns of the line above.
    d.BuchungstextFeld = "Porto";
    d.ComboBoxWaehlen(d.SollkontoWahl, d.SollkontoWahl.Eintrag(KontoFinden("4400")));
    d.ComboBoxWaehlen(d.HabenkontoWahl, d.HabenkontoWahl.Eintrag(KontoFinden("K")));
    d.BetragFeld = "5,00";
    d.BetragFeldChange();
    d.UebertragenKnopfOnClick();
    CodesAusfuehren();
    EXPECT_EQ(e.ZeilentextLesen(2),
              "R-18 05.03.24  Porto" + std::string(35, ' ') + "4400:K" + std::string(10, ' ') + "5,00");
    EXPECT_FALSE(BuchungsdialogOffenFuer(e));
}

TEST_F(Buchungssatzeditor, DialogLineBeyondTheEndGetsAnEmptyLine) {
    tKalmorenEditor& e = Editor({Zeile1});
    BuchungssatzDialogOeffnen(e, 5);
    CodesAusfuehren();
    EXPECT_EQ(e.ZeilenanzahlLesen(), 2);
    EXPECT_EQ(Buchungsdialogsitzung.Zeile, 2);
    // The empty line takes its layout from the line above.
    EXPECT_EQ(Buchungsdialog().Spalten, (tSpalten{1, 6, 16, 60, 75}));
    EXPECT_FALSE(Buchungsdialog().SpaltenFehlen);
    Buchungsdialog().VerwerfenKnopfOnClick();
    CodesAusfuehren();
    EXPECT_EQ(e.ZeilentextLesen(2), "");
}

TEST_F(Buchungssatzeditor, SimplifiedBookingBlockGivesTheMessage) {
    tKalmorenEditor& e = Editor({"***KONTO 4400", "05.03.24 Papier 10,00"});
    Doppelklick(e, 2);
    EXPECT_FALSE(BuchungsdialogOffenFuer(e));
    EXPECT_EQ(Meldung().rfind("Für vereinfachte Buchungssätze steht kein Kontendialog zur Verfügung!"_cp, 0),
              0u);
}

TEST_F(Buchungssatzeditor, ReloadWaitsUntilTheDialogHasClosed) {
    tKalmorenEditor& e = Editor({Zeile1, Zeile2});
    Doppelklick(e, 2);
    ASSERT_TRUE(BuchungsdialogOffenFuer(e));
    // Another program puts a line in front of the file meanwhile.
    DateiSchreiben("25/buchungen.txt", "R-0  01.03.24  Neu\r\n" + Zeile1 + "\r\n" + Zeile2);
    EXPECT_FALSE(e.DateiNeuLaden());
    EXPECT_EQ(e.ZeilentextLesen(2), Zeile2);
    tBuchungssatzDialog& d = Buchungsdialog();
    d.BetragFeld = "800,00";
    d.BetragFeldChange();
    d.UebertragenKnopfOnClick();
    CodesAusfuehren();
    // The transfer lands in the line the dialog was opened on.
    EXPECT_EQ(e.ZeilentextLesen(2), Zeile2.substr(0, 69) + "800,00");
    EXPECT_EQ(e.ZeilentextLesen(1), Zeile1);
    // Now the reload is taken.
    e.GeaendertSetzen(false);
    EXPECT_TRUE(e.DateiNeuLaden());
    EXPECT_EQ(e.ZeilentextLesen(1), "R-0  01.03.24  Neu");
}

TEST_F(Buchungssatzeditor, TheWindowEditsTheLineFieldByField) {
    BuchungssatzFormularAnbinden(nullptr);
    tKalmorenEditor& e = Editor({Zeile1});
    Doppelklick(e, 1);
    Formular = BuchungssatzFormular();
    ASSERT_NE(Formular, nullptr);
    EXPECT_TRUE(Formular->Sichtbar());
    EXPECT_EQ(Formular->Beschriftung(), TextZuUtf8("Bestehenden Buchungssatz ändern"_cp));
    EXPECT_EQ(Formular->BuchungstextFeld->Beschriftung(), "Einkauf");
    EXPECT_TRUE(Formular->AufwandOption->Markiert());
    EXPECT_TRUE(Formular->MwstVollOption->Markiert());
    EXPECT_EQ(Formular->MwstAnzeige->Beschriftung(), "zzgl. 19% Mwst 19,00");
    EXPECT_FALSE(Formular->GegenkontoFeld->Sichtbar());
    EXPECT_EQ(test::LayoutPruefen(*Formular), std::vector<std::string>{});

    // The user types a text and an amount, then transfers.
    Formular->BuchungstextFeld->TextVomBenutzer("Einkauf Papier");
    Formular->BetragFeld->TextVomBenutzer("238,00");
    EXPECT_EQ(Formular->BetragAnzeige->Beschriftung(), "Netto 200,00");
    Formular->UebertragenKnopf->BeiKlick();
    CodesAusfuehren();
    EXPECT_FALSE(Formular->Sichtbar());
    EXPECT_EQ(e.ZeilentextLesen(1), "R-1  05.03.24  Einkauf Papier" + std::string(26, ' ') + "4400:K" +
                                        std::string(8, ' ') + "238,00");
    EXPECT_FALSE(e.NurLesenLesen());
}

// A new booking shows the captions of its own empty amount, not the figures of the
// booking edited before; the captions follow the accounts and the amount kind chosen.
TEST_F(Buchungssatzeditor, ANewBookingShowsItsOwnCaptions) {
    BuchungssatzFormularAnbinden(nullptr);
    tKalmorenEditor& e = Editor({Zeile1, ""});
    Doppelklick(e, 1);
    Formular = BuchungssatzFormular();
    ASSERT_NE(Formular, nullptr);
    ASSERT_EQ(Formular->BetragAnzeige->Beschriftung(), "Netto 100,00");
    Formular->VerwerfenKnopf->BeiKlick();
    CodesAusfuehren();
    Doppelklick(e, 2);
    ASSERT_TRUE(Formular->Sichtbar());
    const auto beschriftungen = [this] {
        return std::vector<std::string>{Formular->BetragBeschriftung->Beschriftung(), Formular->BetragAnzeige->Beschriftung(),
                                        Formular->MwstAnzeige->Beschriftung()};
    };
    // No accounts yet: no VAT.
    EXPECT_EQ(beschriftungen(), (std::vector<std::string>{"Betrag", "", ""}));
    const auto waehlen = [](tComboBox& liste, const std::string& anfang) {
        for (std::size_t i = 0; i < liste.Eintraege.size(); ++i)
            if (liste.Eintraege[i].starts_with(anfang)) return liste.AuswahlVomBenutzer(static_cast<std::int32_t>(i));
        ADD_FAILURE() << anfang;
    };
    waehlen(*Formular->SollkontoWahl, "4400");
    waehlen(*Formular->HabenkontoWahl, "K 1000");
    EXPECT_TRUE(Formular->BruttoOption->Markiert());
    EXPECT_EQ(beschriftungen(), (std::vector<std::string>{"Bruttobetrag", "Nettobetrag", "Mwst"}));
    Formular->NettoOption->BeiKlick();
    EXPECT_EQ(beschriftungen(), (std::vector<std::string>{"Nettobetrag", "Bruttobetrag", "Mwst"}));
    Formular->MwstOhneOption->BeiKlick();
    EXPECT_EQ(beschriftungen(), (std::vector<std::string>{"Betrag", "", ""}));
    Formular->VerwerfenKnopf->BeiKlick();
    CodesAusfuehren();
}

// "übertragen" on an incomplete dialog names what is missing in its question; an account
// typed that names none is missing.
TEST_F(Buchungssatzeditor, AnIncompleteDialogNamesWhatIsMissing) {
    BuchungssatzFormularAnbinden(nullptr);
    tKalmorenEditor& e = Editor({Zeile1});
    Doppelklick(e, 1);
    Formular = BuchungssatzFormular();
    ASSERT_NE(Formular, nullptr);
    struct Fall {
        std::function<void()> eingabe;
        std::string fehlt;
    };
    const Fall faelle[] = {
        {[this] { Formular->HabenkontoWahl->TextVomBenutzer("zz"); }, " (es fehlt: Habenkonto)"},
        {[this] { Formular->BetragFeld->TextVomBenutzer(""); }, " (es fehlen: Habenkonto, Betrag)"},
        {[this] { Formular->HabenkontoWahl->TextVomBenutzer("K "); }, " (es fehlt: Betrag)"},
        {[this] { Formular->BetragFeld->TextVomBenutzer("12,x"); }, std::string(" (es fehlt: gültiger Betrag)"_cp)},
    };
    for (const Fall& f : faelle) {
        f.eingabe();
        SCOPED_TRACE(f.fehlt);
        Attrappe.Meldungsantworten.push_back(mrYes);  // back to the dialog
        Formular->UebertragenKnopf->BeiKlick();
        CodesAusfuehren();
        EXPECT_TRUE(Formular->Sichtbar());
        EXPECT_EQ(Meldung(), std::string("Buchungsdialog war nicht vollständig ausgefüllt"_cp) + f.fehlt +
                                 std::string(", die Daten werden nicht übertragen. Möchten Sie zum Buchungsdialog "
                                             "zurückkehren?"_cp));
    }
    EXPECT_EQ(e.ZeilentextLesen(1), Zeile1);
    Formular->VerwerfenKnopf->BeiKlick();
    CodesAusfuehren();
}

// The transfer form opens over the booking-record dialog it was asked for from: owned by
// the main window, it would raise the main window over that dialog.
TEST_F(Buchungssatzeditor, TheTransferFormOpensOverTheBookingRecordDialog) {
    BuchungssatzFormularAnbinden(nullptr);
    tKalmorenEditor& e = Editor({Zeile1});
    Doppelklick(e, 1);
    Formular = BuchungssatzFormular();
    ASSERT_NE(Formular, nullptr);
    ASSERT_TRUE(Formular->Sichtbar());
    Haupt->Show();
    Attrappe.AktivesFensterVorgabe = Formular;
    UeberweisungsformularAnbinden(Haupt.get());
    tFormular* fuehrung = nullptr;
    Attrappe.Modalskripte.push_back([&fuehrung](tFormular& f) {
        fuehrung = f.Fuehrungsfenster();
        f.Schliessen();
    });
    ASSERT_TRUE(UeberweisungsformularZeigen);
    UeberweisungsformularZeigen();
    ASSERT_NE(Ueberweisungsformular(), nullptr);
    EXPECT_EQ(fuehrung, Formular);
    UeberweisungsformularAbbinden();
    Ueberweisungsdialog = tUeberweisungsdialog{};
}

// "Afa" opens the depreciation-period table on the period field: the table starts from
// the field's letter and years, and the method and years chosen there go into the field
// and into the booking the dialog composes.
TEST_F(Buchungssatzeditor, TheAfaButtonChoosesMethodAndYears) {
    const std::filesystem::path programm = Firma / "programm";
    std::filesystem::create_directories(programm);
    std::ofstream(programm / "AFAINFO.TXT", std::ios::binary) << "!Tabelle\r\nFahrzeuge\r\n  Pkw 6\r\n";
    struct Aufraeumen {
        ~Aufraeumen() {
            ProgrammverzeichnisLiefern = nullptr;
            Gegenstandsdaten.Afatypen = {};
        }
    } aufraeumen;
    ProgrammverzeichnisLiefern = [programm] { return programm.string() + "/"; };
    Gegenstandsdaten.Afatypen = {};
    Gegenstandsdaten.Afatypen['D' - 'A'].Art = 2;
    BuchungssatzFormularAnbinden(nullptr);
    tKalmorenEditor& e = Editor({Zeile1});
    Doppelklick(e, 1);
    Formular = BuchungssatzFormular();
    ASSERT_NE(Formular, nullptr);
    Buchungsdialog().SetzeAfaModus(true);
    Formular->Anzeigen();
    ASSERT_TRUE(Formular->AfaKnopf->Sichtbar());
    Formular->AfaZeitraumFeld->TextVomBenutzer("D8");

    bool gezeigt = false;
    Attrappe.Modalskripte.push_back([&gezeigt](tFormular& fenster) {
        auto* tabelle = dynamic_cast<tAfaTabelle*>(&fenster);
        ASSERT_NE(tabelle, nullptr);
        gezeigt = true;
        EXPECT_EQ(tabelle->JahreFeld->Beschriftung(), "8");
        EXPECT_EQ(tabelle->MethodenListe->ItemIndex, 0);
        tabelle->JahreFeld->TextVomBenutzer("10");
        tabelle->OkKnopf->BeiKlick();
    });
    Formular->AfaKnopf->BeiKlick();
    EXPECT_TRUE(gezeigt);
    EXPECT_EQ(Formular->AfaZeitraumFeld->Beschriftung(), "D10");
    EXPECT_EQ(Buchungsdialog().AfaZeitraumFeld, "D10");
}

// A date typed into the window is checked as it is typed: TTMM is completed with the
// booking year and written back, and the field's colour says whether the date is valid.
TEST_F(Buchungssatzeditor, TheDateFieldChecksWhatIsTyped) {
    BuchungssatzFormularAnbinden(nullptr);
    tKalmorenEditor& e = Editor({Zeile1});
    Doppelklick(e, 1);
    Formular = BuchungssatzFormular();
    ASSERT_NE(Formular, nullptr);
    struct Fall {
        const char* getippt;
        const char* gezeigt;
        tFeldart art;
    };
    for (const Fall& f : {Fall{"3112", "31.12.24", tFeldart::Gueltig}, Fall{"01-04-24", "01.04.24", tFeldart::Gueltig},
                          Fall{"3113", "31.13.24", tFeldart::Ungueltig}, Fall{"31.1", "31.1", tFeldart::Ungueltig},
                          Fall{"", "", tFeldart::Leer}}) {
        SCOPED_TRACE(f.getippt);
        Formular->DatumFeld->TextVomBenutzer(f.getippt);
        EXPECT_EQ(Formular->DatumFeld->Beschriftung(), f.gezeigt);
        EXPECT_EQ(Formular->DatumFeld->Farbe(), FeldartFarbe(f.art));
        EXPECT_EQ(Buchungsdialog().Datumscode != 0, f.art == tFeldart::Gueltig);
    }
    // The completed date is the one the line gets.
    Formular->DatumFeld->TextVomBenutzer("0604");
    Formular->UebertragenKnopf->BeiKlick();
    CodesAusfuehren();
    EXPECT_EQ(e.ZeilentextLesen(1).substr(0, 14), "R-1  06.04.24 ");
}

// A blank typed into the voucher number is refused with the error box and taken out:
// in the line it would split the voucher number and push its rest in front of the date.
TEST_F(Buchungssatzeditor, TheVoucherNumberFieldRefusesBlanks) {
    BuchungssatzFormularAnbinden(nullptr);
    tKalmorenEditor& e = Editor({Zeile1});
    Doppelklick(e, 1);
    Formular = BuchungssatzFormular();
    ASSERT_NE(Formular, nullptr);
    Formular->BelegnummerFeld->TextVomBenutzer("R-7");
    EXPECT_TRUE(Attrappe.Meldungen.empty());
    Formular->BelegnummerFeld->TextVomBenutzer("R 1 2");
    ASSERT_EQ(Attrappe.Meldungen.size(), 1u);
    EXPECT_EQ(Meldung(), "Belegnummern dürfen Zahlen, Buchstaben, aber KEINE Leerzeichen enthalten!"_cp);
    EXPECT_EQ(Formular->BelegnummerFeld->Beschriftung(), "R12");
    Formular->UebertragenKnopf->BeiKlick();
    CodesAusfuehren();
    EXPECT_EQ(e.ZeilentextLesen(1).substr(0, 14), "R12  05.03.24 ");
}

// The number pop-up is as high as its entries need, however often the window is shown
// again while it stays open.
TEST_F(Buchungssatzeditor, TheNumberPopupFitsItsEntries) {
    BuchungssatzFormularAnbinden(nullptr);
    tKalmorenEditor& e = Editor({Zeile1});
    Doppelklick(e, 1);
    Formular = BuchungssatzFormular();
    ASSERT_NE(Formular, nullptr);
    // Typed as the backend reports it: the caption, then the text change.
    Formular->SollkontoWahl->BeschriftungSetzen("44");
    Formular->SollkontoWahl->OnTextChange(*Formular->SollkontoWahl);
    ASSERT_TRUE(Formular->VorschlagsListe->Sichtbar());
    const auto eintraege = static_cast<std::int32_t>(Formular->VorschlagsListe->Eintraege.size());
    ASSERT_GE(eintraege, 1);
    const std::int32_t hoehe = Formular->VorschlagsListe->Hoehe();
    // 16 design pixels a line, in the form's fitted scale.
    const double zeile = 16.0 * SchriftSkala(Formular->VorschlagsListe->Schrift()).Y;
    EXPECT_EQ(hoehe, static_cast<std::int32_t>(std::lround(eintraege * zeile)) + 8);
    // Shown again with the same entries, as after any typing elsewhere.
    Formular->BuchungstextFeld->TextVomBenutzer("Einkauf Papier");
    Formular->BuchungstextFeld->TextVomBenutzer("Einkauf Karton");
    EXPECT_TRUE(Formular->VorschlagsListe->Sichtbar());
    EXPECT_EQ(Formular->VorschlagsListe->Hoehe(), hoehe);
}

TEST_F(Buchungssatzeditor, ExpertModeInTheWindow) {
    BuchungssatzFormularAnbinden(nullptr);
    tKalmorenEditor& e = Editor({Zeile1});
    Doppelklick(e, 1);
    Formular = BuchungssatzFormular();
    ASSERT_NE(Formular, nullptr);
    Formular->BestandskontoKaestchen->BeiKlick();
    EXPECT_TRUE(Formular->Dialog.Profimodus);
    EXPECT_TRUE(Formular->GegenkontoFeld->Sichtbar());
    EXPECT_FALSE(Formular->HabenkontoWahl->Sichtbar());
    EXPECT_EQ(Formular->GegenkontoFeld->Beschriftung(), "4400");
    EXPECT_EQ(Formular->BetragFeld->Beschriftung(), "-119,00");
    // The minus is the direction, not a fault of the amount.
    EXPECT_EQ(Formular->BetragFeld->Farbe(), FeldartFarbe(tFeldart::Gueltig));
    EXPECT_EQ(Formular->SollKnopf->Beschriftung(), "Bst.kto");
    EXPECT_EQ(test::LayoutPruefen(*Formular), std::vector<std::string>{});
    // A positive amount books the other way round.
    Formular->BetragFeld->TextVomBenutzer("119,00");
    EXPECT_EQ(Formular->KontenGruppe->Beschriftung(), "Buchungssatz K:4400");
    Formular->VerwerfenKnopf->BeiKlick();
    CodesAusfuehren();
    EXPECT_EQ(e.ZeilentextLesen(1), Zeile1);
    ProfimodusMerken = false;
}


// The booking-dialog menu's "Standard" opens the booking-record dialog on the cursor
// line, here the empty line below a booking.
TEST_F(Buchungssatzeditor, StandardMenuEntryOpensTheDialogOnTheEmptyLine) {
    BuchungssatzFormularAnbinden(nullptr);
    tKalmorenEditor& e = Editor({Zeile1, ""});
    e.GeheZuOhneBlock({2, 1});
    tMenuepunkt* standard = nullptr;
    const std::function<tMenuepunkt*(tMenuepunkt*)> suchen = [&](tMenuepunkt* w) -> tMenuepunkt* {
        for (tMenuepunkt* u : w->Unterpunkte()) {
            if (u->Beschriftung.starts_with("&Standard")) return u;
            if (tMenuepunkt* t = suchen(u)) return t;
        }
        return nullptr;
    };
    ASSERT_NE(e.Wirtsfenster->Menue(), nullptr);
    standard = suchen(e.Wirtsfenster->Menue());
    ASSERT_NE(standard, nullptr);
    standard->Klick();
    CodesAusfuehren();
    Formular = BuchungssatzFormular();
    ASSERT_NE(Formular, nullptr);
    EXPECT_TRUE(Formular->Sichtbar());
    EXPECT_EQ(Buchungsdialogsitzung.Zeile, 2);
    EXPECT_EQ(Formular->Beschriftung(), "Neuer Buchungssatz");
    EXPECT_EQ(Formular->BuchungstextFeld->Beschriftung(), "");
    EXPECT_TRUE(e.NurLesenLesen());
    Formular->VerwerfenKnopf->BeiKlick();
    CodesAusfuehren();
    EXPECT_FALSE(e.NurLesenLesen());
}

// The colour the editor's window shows its text on.
tFarbe Hintergrund(const tKalmorenEditor& e) { return static_cast<const tSteuerelement&>(e).Farbe(); }

// The dialog makes the editor read-only only while it edits the line: the file may be
// written all the same, so the window keeps its colour, also across a reload the file
// watch tries meanwhile. An editor that was read-only before (its file is) stays grey.
TEST_F(Buchungssatzeditor, TheEditorKeepsItsColourWhileTheDialogIsOpen) {
    BuchungssatzFormularAnbinden(nullptr);
    const auto standardKlicken = [this](tKalmorenEditor& e) {
        const std::function<tMenuepunkt*(tMenuepunkt*)> suchen = [&](tMenuepunkt* w) -> tMenuepunkt* {
            for (tMenuepunkt* u : w->Unterpunkte()) {
                if (u->Beschriftung.starts_with("&Standard")) return u;
                if (tMenuepunkt* t = suchen(u)) return t;
            }
            return nullptr;
        };
        tMenuepunkt* standard = e.Wirtsfenster->Menue() ? suchen(e.Wirtsfenster->Menue()) : nullptr;
        ASSERT_NE(standard, nullptr);
        standard->Klick();
        CodesAusfuehren();
        Formular = BuchungssatzFormular();
        ASSERT_NE(Formular, nullptr);
        ASSERT_TRUE(Formular->Sichtbar());
    };

    tKalmorenEditor& e = Editor({Zeile1, ""});
    ASSERT_EQ(Hintergrund(e), e.Normalfarbe);
    ASSERT_NE(e.Normalfarbe, e.Schreibschutzfarbe);
    e.GeheZuOhneBlock({1, 1});
    standardKlicken(e);
    EXPECT_TRUE(e.NurLesenLesen());
    EXPECT_EQ(Hintergrund(e), e.Normalfarbe);
    // The file changes on disk: the watch's reload waits, and the protection it lifts
    // and sets again around its try keeps the colour too.
    DateiSchreiben("25/buchungen.txt", Zeile1 + "\r\n" + Zeile2);
    for (int i = 0; i < 16; ++i) e.Zeittakt();
    EXPECT_TRUE(e.NurLesenLesen());
    EXPECT_EQ(e.ZeilentextLesen(2), "");
    EXPECT_EQ(Hintergrund(e), e.Normalfarbe);
    Formular->VerwerfenKnopf->BeiKlick();
    CodesAusfuehren();
    EXPECT_FALSE(e.NurLesenLesen());
    EXPECT_EQ(Hintergrund(e), e.Normalfarbe);

    // A write-protected file: read-only and grey before the dialog, and after it.
    const std::string pfad = DateiSchreiben("25/gesperrt.txt", Zeile1 + "\r\n");
    std::filesystem::permissions(pfad, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    tKalmorenEditor* g = EditorfensterErzeugen(nullptr, EditortypBuchungen);
    Fenster.emplace_back(g->Wirtsfenster);
    ASSERT_TRUE(g->DateiLaden(pfad));
    g->Wirtsfenster->Show();
    Attrappe.NachrichtenVerarbeiten();
    ASSERT_TRUE(g->NurLesenLesen());
    ASSERT_EQ(Hintergrund(*g), g->Schreibschutzfarbe);
    g->GeheZuOhneBlock({1, 1});
    standardKlicken(*g);
    EXPECT_EQ(Hintergrund(*g), g->Schreibschutzfarbe);
    Formular->VerwerfenKnopf->BeiKlick();
    CodesAusfuehren();
    EXPECT_TRUE(g->NurLesenLesen());
    EXPECT_EQ(Hintergrund(*g), g->Schreibschutzfarbe);
    std::filesystem::permissions(pfad, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

// A Tab that reaches the window itself (no control took it) sounds the short beep.
TEST_F(Buchungssatzeditor, TabAtTheWindowItselfBeeps) {
    struct tAufnahme : tPiepser {
        std::vector<std::int32_t> Frequenzen;
        void Piepton(std::int32_t frequenz, std::int32_t) override { Frequenzen.push_back(frequenz); }
    } aufnahme;
    tPiepser* vorher = Piepser;
    Piepser = &aufnahme;
    BuchungssatzFormularAnbinden(nullptr);
    tKalmorenEditor& e = Editor({Zeile1});
    Doppelklick(e, 1);
    Formular = BuchungssatzFormular();
    ASSERT_NE(Formular, nullptr);
    Formular->BeiTasteNieder(VK_TAB, 0);
    Piepser = vorher;
    EXPECT_EQ(aufnahme.Frequenzen, std::vector<std::int32_t>{2000});
    Formular->VerwerfenKnopf->BeiKlick();
    CodesAusfuehren();
}

TEST_F(Buchungssatzeditor, TabFollowsTheStoredOrderAcrossGroupBoxes) {
    auto& zeile = dngemeinsam.NeueNotebookdaten.TabReihenfolge[0];
    // Text, then gross amount (another group box), then the debit list (a third one).
    zeile[3] = 1;
    zeile[27] = 2;
    zeile[11] = 3;
    BuchungssatzFormularAnbinden(nullptr);
    tKalmorenEditor& e = Editor({Zeile1});
    Doppelklick(e, 1);
    Formular = BuchungssatzFormular();
    ASSERT_NE(Formular, nullptr);
    // The field with position 1 has the focus on the first showing.
    EXPECT_TRUE(Formular->BuchungstextFeld->HatFokusSelbst());
    const std::vector<tSteuerelement*> folge = {Formular->BuchungstextFeld,   Formular->BruttoOption, Formular->SollkontoWahl,
                                                Formular->UebertragenKnopf, Formular->NaechsterKnopf,      Formular->AehnlicherKnopf,
                                                Formular->VerwerfenKnopf};
    EXPECT_EQ(Formular->Tabfolge, folge);
    EXPECT_FALSE(Formular->BelegnummerFeld->TabStop);
    for (std::size_t i = 1; i <= folge.size(); ++i) {
        ASSERT_TRUE(Formular->TabSchritt(true));
        EXPECT_TRUE(folge[i % folge.size()]->HatFokusSelbst()) << i;
    }
    ASSERT_TRUE(Formular->TabSchritt(false));
    EXPECT_TRUE(Formular->VerwerfenKnopf->HatFokusSelbst());
    // A disabled control is passed by.
    Formular->BuchungstextFeld->BeiFokusErhalt();
    Formular->BruttoOption->AktiviertSetzen(false);
    Formular->BuchungstextFeld->FokusSetzen();
    Formular->TabSchritt(true);
    EXPECT_TRUE(Formular->SollkontoWahl->HatFokusSelbst());
    Formular->VerwerfenKnopf->BeiKlick();
    CodesAusfuehren();
}

TEST_F(Buchungssatzeditor, AnEmptyRowReachesOnlyTheFourButtons) {
    BuchungssatzFormularAnbinden(nullptr);
    tKalmorenEditor& e = Editor({Zeile1});
    Doppelklick(e, 1);
    Formular = BuchungssatzFormular();
    ASSERT_NE(Formular, nullptr);
    EXPECT_EQ(Formular->Tabfolge,
              (std::vector<tSteuerelement*>{Formular->UebertragenKnopf, Formular->NaechsterKnopf, Formular->AehnlicherKnopf, Formular->VerwerfenKnopf}));
    EXPECT_TRUE(Formular->BelegnummerFeld->HatFokusSelbst());
    Formular->VerwerfenKnopf->BeiKlick();
    CodesAusfuehren();
}

TEST_F(Buchungssatzeditor, TabOrderEditedInTheWindow) {
    BuchungssatzFormularAnbinden(nullptr);
    auto& zeile = dngemeinsam.NeueNotebookdaten.TabReihenfolge[0];
    zeile[1] = 5;
    bool geprueft = false;
    Attrappe.Modalskripte.push_back([&](tFormular& fenster) {
        auto& f = static_cast<tBuchungssatzFormular&>(fenster);
        EXPECT_TRUE(f.Dialog.TabBearbeitung);
        // No booking line was loaded: the window keeps the form's own caption.
        EXPECT_EQ(f.Beschriftung(), "Buchungssatz");
        EXPECT_EQ(f.NaechsterKnopf->Beschriftung(), "OK");
        EXPECT_FALSE(f.UebertragenKnopf->Sichtbar());
        EXPECT_FALSE(f.VerwerfenKnopf->Sichtbar());
        EXPECT_FALSE(f.HilfeKnopf->Sichtbar());
        EXPECT_FALSE(f.AehnlicherKnopf->Sichtbar());
        EXPECT_FALSE(f.PositionsrechteAnzeige->Sichtbar());
        // Clicks number the controls; the same one twice keeps the later number.
        f.BruttoOption->BeiKlick();
        f.InEuroKaestchen->BeiKlick();
        f.BruttoOption->BeiKlick();
        f.BetragFeld->BeiKlick();
        EXPECT_EQ(f.BruttoOption->Beschriftung(), "3 Br&uttobetrag");
        EXPECT_EQ(f.InEuroKaestchen->Beschriftung(), "2 &in Euro");
        EXPECT_EQ(f.BetragFeld->Beschriftung(), "4");
        // Nothing was computed or chosen by the clicks.
        EXPECT_FALSE(f.InEuroKaestchen->Markiert());
        EXPECT_EQ(test::LayoutPruefen(f), std::vector<std::string>{});
        f.NaechsterKnopf->BeiKlick();
        geprueft = true;
    });
    Attrappe.Meldungsantworten.push_back(mrOk);
    TabReihenfolgeBearbeiten(nullptr, false);
    Formular = BuchungssatzFormular();
    ASSERT_NE(Formular, nullptr);
    EXPECT_TRUE(geprueft);
    ASSERT_FALSE(Attrappe.Meldungen.empty());
    EXPECT_EQ(TextAusUtf8(Attrappe.Meldungen[0].Text).rfind("Klicken Sie jeweils einmal", 0), 0u);
    EXPECT_FALSE(Formular->Dialog.TabBearbeitung);
    EXPECT_EQ(zeile[1], 0);
    EXPECT_EQ(zeile[27], 3);
    EXPECT_EQ(zeile[15], 2);
    EXPECT_EQ(zeile[4], 4);
    EXPECT_EQ(Formular->BruttoOption->Beschriftung(), "Br&uttobetrag");
    EXPECT_EQ(Formular->NaechsterKnopf->Beschriftung(), TextZuUtf8("+nächster"_cp));
    EXPECT_TRUE(Formular->UebertragenKnopf->Sichtbar());
    // The next opening follows the new order and nothing went to the editor.
    EXPECT_TRUE(Haupt->Codes.empty());
    tKalmorenEditor& e = Editor({Zeile1});
    Doppelklick(e, 1);
    ASSERT_EQ(Formular->Tabfolge.size(), 7u);
    EXPECT_EQ(Formular->Tabfolge[0], Formular->InEuroKaestchen);
    EXPECT_EQ(Formular->Tabfolge[1], Formular->BruttoOption);
    EXPECT_EQ(Formular->Tabfolge[2], Formular->BetragFeld);
    // No field has position 1 any more: the voucher number takes the focus.
    EXPECT_TRUE(Formular->BelegnummerFeld->HatFokusSelbst());
    Formular->VerwerfenKnopf->BeiKlick();
    CodesAusfuehren();
}

TEST_F(Buchungssatzeditor, ExpertRowEditingLaysOutAndEndsInNormalMode) {
    BuchungssatzFormularAnbinden(nullptr);
    Attrappe.Modalskripte.push_back([&](tFormular& fenster) {
        auto& f = static_cast<tBuchungssatzFormular&>(fenster);
        EXPECT_TRUE(f.Dialog.Profimodus);
        EXPECT_TRUE(f.GegenkontoFeld->Sichtbar());
        f.GegenkontoFeld->BeiKlick();
        EXPECT_EQ(test::LayoutPruefen(f), std::vector<std::string>{});
        f.NaechsterKnopf->BeiKlick();
    });
    Attrappe.Meldungsantworten.push_back(mrOk);
    TabReihenfolgeBearbeiten(nullptr, true);
    Formular = BuchungssatzFormular();
    ASSERT_NE(Formular, nullptr);
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.TabReihenfolge[1][6], 1);
    EXPECT_FALSE(Formular->Dialog.Profimodus);
    EXPECT_FALSE(Formular->GegenkontoFeld->Sichtbar());
}

TEST_F(Buchungssatzeditor, PlacementIsKeptAcrossOpenings) {
    BuchungssatzFormularAnbinden(nullptr);
    tKalmorenEditor& e = Editor({Zeile1});
    Doppelklick(e, 1);
    Formular = BuchungssatzFormular();
    ASSERT_NE(Formular, nullptr);
    Formular->GrenzenSetzen(120, 90, Formular->Breite(), Formular->Hoehe());
    Formular->VerwerfenKnopf->BeiKlick();
    CodesAusfuehren();
    const tFormPos gespeichert = dngemeinsam.NeueNotebookdaten.Formpos[3];
    EXPECT_EQ(gespeichert.Left, 120);
    Formular->GrenzenSetzen(10, 10, Formular->Breite(), Formular->Hoehe());
    Doppelklick(e, 1);
    EXPECT_EQ(Formular->Links(), 120);
    EXPECT_EQ(Formular->Oben(), 90);
    Formular->VerwerfenKnopf->BeiKlick();
    CodesAusfuehren();
}

// With no saved placement the dialog opens centred over the editor whose line it edits,
// wholly on the screen; it opened in the screen's top-left corner, away from that line.
TEST_F(Buchungssatzeditor, WithoutASavedPlacementTheDialogOpensOverItsEditor) {
    BuchungssatzFormularAnbinden(nullptr);
    tKalmorenEditor& e = Editor({Zeile1});
    struct Fall {
        const char* name;
        tRechteck editor;
        bool amRand;  // the editor near the screen's bottom-right corner
    } faelle[] = {
        {"unten rechts", RechteckAus(800, 600, 400, 300), true},
        {"mitten", RechteckAus(300, 100, 640, 600), false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        dngemeinsam.NeueNotebookdaten.Formpos[3] = tFormPos{};
        e.Wirtsfenster->GrenzenSetzen(f.editor.Left, f.editor.Top, f.editor.Breite(), f.editor.Hoehe());
        Doppelklick(e, 1);
        Formular = BuchungssatzFormular();
        ASSERT_NE(Formular, nullptr);
        ASSERT_TRUE(Formular->Sichtbar());
        const tPunkt schirm = Attrappe.Bildschirm;
        ASSERT_LE(Formular->Breite(), schirm.X);
        ASSERT_LE(Formular->Hoehe(), schirm.Y);
        if (f.amRand) {
            EXPECT_EQ(Formular->Links(), schirm.X - Formular->Breite());
            EXPECT_EQ(Formular->Oben(), schirm.Y - Formular->Hoehe());
        } else {
            EXPECT_EQ(Formular->Links(), f.editor.Left + (f.editor.Breite() - Formular->Breite()) / 2);
            EXPECT_EQ(Formular->Oben(), f.editor.Top + (f.editor.Hoehe() - Formular->Hoehe()) / 2);
        }
        Formular->VerwerfenKnopf->BeiKlick();
        CodesAusfuehren();
        ASSERT_FALSE(Formular->Sichtbar());
    }
    // The placement saved on closing (over the editor in the middle) wins over the
    // editor's place at the next opening.
    const tFormPos gespeichert = dngemeinsam.NeueNotebookdaten.Formpos[3];
    ASSERT_GT(gespeichert.Left, 0);
    e.Wirtsfenster->GrenzenSetzen(10, 20, 640, 600);
    Doppelklick(e, 1);
    EXPECT_EQ(Formular->Links(), gespeichert.Left);
    EXPECT_EQ(Formular->Oben() + Formular->Hoehe(), Attrappe.Bildschirm.Y - gespeichert.Bottom);
    Formular->VerwerfenKnopf->BeiKlick();
    CodesAusfuehren();
}

// The placement saved on closing is the size the user saw, already fitted to the font:
// the window of a later session shows it at that size, not scaled by the fit again, and
// its controls stay where the fit put them.
TEST_F(Buchungssatzeditor, ASavedPlacementIsNotScaledAgainInTheNextSession) {
    Attrappe.Skalierung = 2;
    // A screen that holds the window at that scale, so that its placement is restored.
    Attrappe.Bildschirm = {8000, 6000};
    BuchungssatzFormularAnbinden(nullptr);
    tKalmorenEditor& e = Editor({Zeile1});
    Doppelklick(e, 1);
    Formular = BuchungssatzFormular();
    ASSERT_NE(Formular, nullptr);
    ASSERT_NE(Formskala(*Formular).X, 1.0);
    Formular->GrenzenSetzen(40, 60, Formular->Breite() + 30, Formular->Hoehe() + 20);
    const std::int32_t breite = Formular->Breite(), hoehe = Formular->Hoehe();
    const auto platz = [](const tSteuerelement& c) {
        return std::vector<std::int32_t>{c.Links(), c.Oben(), c.Breite(), c.Hoehe()};
    };
    const auto knopf = platz(*Formular->VerwerfenKnopf), mwst = platz(*Formular->MwstOhneOption);
    Formular->VerwerfenKnopf->BeiKlick();
    CodesAusfuehren();
    // The program ends and starts again: a new window of the kept settings.
    BuchungssatzFormularAbbinden();
    Formular->Freigeben();
    Formular = nullptr;
    Attrappe.NachrichtenVerarbeiten();
    BuchungssatzFormularAnbinden(nullptr);
    Doppelklick(e, 1);
    Formular = BuchungssatzFormular();
    ASSERT_NE(Formular, nullptr);
    EXPECT_EQ(Formular->Links(), 40);
    EXPECT_EQ(Formular->Breite(), breite);
    EXPECT_EQ(Formular->Hoehe(), hoehe);
    EXPECT_EQ(platz(*Formular->VerwerfenKnopf), knopf);
    EXPECT_EQ(platz(*Formular->MwstOhneOption), mwst);
    EXPECT_EQ(test::LayoutPruefen(*Formular), std::vector<std::string>{});
    Formular->VerwerfenKnopf->BeiKlick();
    CodesAusfuehren();
}

TEST(Kontozeile, AccountAndVatLetterOfTheSimplifiedBookingsLine) {
    struct Fall {
        const char* text;
        const char* konto;
        std::int32_t mwst;
    } faelle[] = {
        {"4400", "4400", 4},          {"4400 v", "4400", 2},        {"W h //Ware", "W", 1},
        {"  8300 s //x", "8300", 3},  {"4400 o/", "4400", 0},       {"4400 x", "4400", 4},
        {"4400 vo", "4400", 4},       {"4400  v", "4400", 4},       {"", "", 4},
    };
    for (const Fall& f : faelle) {
        const tKontozeilenangabe a = KontozeileZerlegen(f.text);
        EXPECT_EQ(a.Konto, f.konto) << f.text;
        EXPECT_EQ(a.MwstWahl, f.mwst) << f.text;
    }
}

// A chart whose cash account is the simplified bookings' counter account.
class Vereinfacht : public Buchungssatzeditor {
  protected:
    void SetUp() override {
        Buchungssatzeditor::SetUp();
        std::string plan = test::Grundplan;
        plan.replace(plan.find("K 1000 Kasse"), 12, "K 1000 Kasse (AutoGegKto)");
        DateiSchreiben("KONTPLAN", plan);
        ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
    }
    void TearDown() override {
        EuerFensterModalZeigen = nullptr;
        Buchungssatzeditor::TearDown();
    }
};

TEST_F(Buchungssatzeditor, SimplifiedAccountLineWithoutCounterAccountGivesTheMessage) {
    tKalmorenEditor& e = Editor({"***KONTO 4400", "05.03.24 Papier 10,00"});
    bool gezeigt = false;
    EuerFensterModalZeigen = [&gezeigt](tEuerKonten&) { gezeigt = true; };
    Doppelklick(e, 1);
    EuerFensterModalZeigen = nullptr;
    EXPECT_FALSE(gezeigt);
    EXPECT_EQ(Meldung(), std::string(KeinAutoGegenkontoText));
    EXPECT_EQ(e.ZeilentextLesen(1), "***KONTO 4400");
}

TEST_F(Vereinfacht, DoubleClickOnTheAccountLineChoosesInTheEuerWindow) {
    tKalmorenEditor& e = Editor({"***KONTO 4400 h", "05.03.24 Papier 10,00"});
    EuerFensterModalZeigen = [](tEuerKonten& w) {
        // The line's account and letter are preselected: the expense list, "halb".
        EXPECT_EQ(w.KontenartAuswahl->ItemIndex, 1);
        ASSERT_GE(w.KontenListe->ItemIndex, 0);
        EXPECT_EQ(w.KontenListe->Eintraege[static_cast<std::size_t>(w.KontenListe->ItemIndex)], "4400  Wareneinkauf");
        EXPECT_EQ(w.MwstAuswahl->ItemIndex, 1);
        w.MwstAuswahl->AuswahlVomBenutzer(2);
        w.UebertragenKnopf->BeiKlick();
    };
    Doppelklick(e, 1);
    // Full VAT is the account's default: no letter; the comment names the default.
    EXPECT_EQ(e.ZeilentextLesen(1),
              "***KONTO 4400 //Wareneinkauf (Standardmäßig mit voller Mwst. (Mwst-Buchung S ist erlaubt, H nicht "
              "erlaubt))"_cp);
    EXPECT_EQ(e.ZeilentextLesen(2), "05.03.24 Papier 10,00");
    // The change can be undone like any edit.
    e.Rueckgaengig();
    EXPECT_EQ(e.ZeilentextLesen(1), "***KONTO 4400 h");
}

TEST_F(Vereinfacht, EmptyLineOfTheBlockChoosesAndCancelChangesNothing) {
    tKalmorenEditor& e = Editor({"***KONTO 4400", "", "05.03.24 Papier 10,00"});
    EuerFensterModalZeigen = [](tEuerKonten& w) { w.AbbrechenKnopf->BeiKlick(); };
    Doppelklick(e, 2);
    EXPECT_EQ(e.ZeilentextLesen(2), "");
    EuerFensterModalZeigen = [](tEuerKonten& w) {
        // An income account with half VAT: the letter, and the pair's note.
        w.KontenartAuswahl->AuswahlVomBenutzer(0);
        w.KontenListe->AuswahlVomBenutzer(0);
        w.MwstAuswahl->AuswahlVomBenutzer(1);
        w.UebertragenKnopf->BeiKlick();
    };
    Doppelklick(e, 2);
    // The cash account is the debit of an income pair: VAT may be split off on the credit only.
    EXPECT_EQ(e.ZeilentextLesen(2),
              "***KONTO E h //Erlöse (Standardmäßig mit voller Mwst. (Mwst-Buchung S nicht erlaubt, H ist "
              "erlaubt))"_cp);
}

TEST_F(Vereinfacht, VatNoteOfThePair) {
    const std::int32_t kasse = KontoFinden("K"), ware = KontoFinden("4400"), kapital = KontoFinden("0800");
    // The default of the pair, then on which side VAT may be split off: an expense
    // account may carry it, the cash and the equity account (no ***MWST EIN) may not.
    EXPECT_EQ(MwstHinweis(ware, kasse),
              "Standardmäßig mit voller Mwst. (Mwst-Buchung S ist erlaubt, H nicht erlaubt)"_cp);
    EXPECT_EQ(MwstHinweis(kasse, ware),
              "Standardmäßig mit voller Mwst. (Mwst-Buchung S nicht erlaubt, H ist erlaubt)"_cp);
    EXPECT_EQ(MwstHinweis(kapital, kasse),
              "Mwst-Buchungen grundsätzlich nicht erlaubt (Mwst-Buchung S nicht erlaubt, H nicht erlaubt)"_cp);
    Daten3.MwstZeitraum[0].Beginn = 0;
    EXPECT_EQ(MwstHinweis(ware, kasse), "");
}

}  // namespace
}  // namespace km
