// The firm's booking dialogs at work in a booking file: opened on an empty line, the
// editor protected while one is open, the template's lines inserted when it closes, the
// loop for the next booking, and one dialog window serving one editor at a time. The
// element behaviour's outcome (last button, complete) is set directly, as the dialog's
// buttons leave it.
#include "bookeditor/bookdialog/booking_dialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/basic_chart.h"
#include "accounts/chart/chart_loader.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "bookeditor/editor/editor_links.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "dialogs/registry/dialog_registry.h"
#include "dialogs/settings_record.h"
#include "dialogs/window/kmform.h"
#include "editor/initialisation.h"
#include "forms/control_helpers.h"
#include "forms/fake_backend.h"
#include "forms/initialisation.h"
#include "support/firm_fixture.h"
#include "support/own_config_dir.h"

namespace km {
namespace {

const std::string Dialog =
    "DIALOG;DIALOG;100;100;300;200;Porto\r\n"
    "Beleg;BELEGNR;10;150;90;24;P-7;;clDefault;clDefault;;-1;Pflicht;sichtbar;\r\n"
    "Text;EINGABE;10;110;150;24;Briefmarken;;clDefault;clDefault;;-1;Pflicht;sichtbar;\r\n"
    "Betrag;BETRAG;10;70;90;24;0,00;;clDefault;clDefault;;-1;Pflicht;sichtbar;\r\n"
    "Ok;BUTTONNAECH;10;20;90;24;+nächster;;clDefault;clDefault;;-1;;sichtbar;\r\n";
// Two lines per booking, as a dialog with VAT would make them.
const std::string Schablone =
    "<Beleg> 05.03.24 <Text> 4910:K <Betrag>\r\n"
    "<Beleg> 05.03.24 Vorsteuer <Text> 1576:K 0,00\r\n";

class Buchungsdialoge : public test::FirmaTest {
  protected:
    tFensterschichtAttrappe Attrappe;
    std::vector<std::unique_ptr<tEditorForm>> Fenster;
    std::optional<test::tEigeneKonfiguration> Konfiguration;

    void SetUp() override {
        FirmaTest::SetUp();
        Konfiguration.emplace(Firma / "konfig");
        FensterschichtInitialisieren();
        EditorbereichInitialisieren();
        EinstellungenInitialisieren();
        EditorVerbindungen = {};
        Editorschalter = {};
        Editorschalter.Geladen = true;
        DialogregisterInitialisieren();
        IndividuelleDialoge.clear();
        DateiSchreiben("KONTPLAN", test::Grundplan);
        ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
        DateiSchreiben("Buchungsdialoge/Porto.DLG", Dialog);
        DateiSchreiben("Buchungsdialoge/Porto.TXT", Schablone);
    }
    void TearDown() override {
        Attrappe.NachrichtenVerarbeiten();
        Fenster.clear();
        AlleDialogeFreigeben();
        Dialogregister = tDialogregister{};
        IndividuelleDialoge.clear();
        EditorVerbindungen = {};
        EinstellungenInitialisieren();
        FirmaTest::TearDown();
        Konfiguration.reset();
    }

    tKalmorenEditor& Editor(const std::string& name, const std::vector<std::string>& zeilen) {
        std::string inhalt;
        for (const std::string& z : zeilen) inhalt += (inhalt.empty() ? "" : "\r\n") + z;
        const std::string pfad = DateiSchreiben(name, inhalt);
        tKalmorenEditor* e = EditorfensterErzeugen(nullptr, EditortypBuchungen);
        Fenster.emplace_back(e->Wirtsfenster);
        e->Wirtsfenster->GrenzenSetzen(0, 0, 600, 400);
        EXPECT_TRUE(e->DateiLaden(pfad));
        e->Wirtsfenster->Show();
        Attrappe.NachrichtenVerarbeiten();
        e->Buchungsjahr = 2024;
        e->Buchungsdialogliste = {"Porto.DLG"};
        return *e;
    }

    void Starten(tKalmorenEditor& e, std::int32_t zeile) {
        e.GeheZuOhneBlock({zeile, 1});
        BuchungsdialogStarten(e, 1);
        Attrappe.NachrichtenVerarbeiten();
    }

    // The dialog's button ends the showing and closes the window; its close reaches
    // the editor as 1028 code 17.
    static void Schliessen(KMForm& f, kmpTyp knopf, bool vollstaendig = true) {
        f.LetzterKnopf = knopf;
        f.Vollstaendig = vollstaendig;
        f.Schliessen();
    }

    std::string Meldung() const {
        return Attrappe.Meldungen.empty() ? std::string() : TextAusUtf8(Attrappe.Meldungen.back().Text);
    }
    static std::vector<std::string> Zeilen(const tKalmorenEditor& e) {
        std::vector<std::string> z;
        for (std::int32_t i = 1; i <= e.ZeilenanzahlLesen(); ++i) z.push_back(e.ZeilentextLesen(i));
        return z;
    }
    static KMForm* Porto() { return DialogSuchen(0, "Buchungsdialoge/Porto.DLG"); }
};

TEST_F(Buchungsdialoge, NurAufLeerenZeilenUndNichtZweimal) {
    tKalmorenEditor& e = Editor("25/a.txt", {"P-1 01.03.24 Porto 4910:K 1,00", "  ", ""});
    Starten(e, 1);
    EXPECT_EQ(Meldung(), "Individuelle Buchungsdialoge dürfen nur von leeren Zeilen aus aufgerufen werden."_cp);
    EXPECT_EQ(Porto(), nullptr);
    EXPECT_FALSE(e.NurLesenLesen());
    // A line of blanks counts as empty.
    Starten(e, 2);
    KMForm* f = Porto();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Sichtbar());
    EXPECT_TRUE(e.NurLesenLesen());
    EXPECT_EQ(e.Buchungsdialogzeile, 2);
    EXPECT_TRUE(IndividuellerDialogOffenFuer(e));
    // The first number shown follows the last voucher of its series above the line in
    // the booking file (P-1), not the dialog's own P-7.
    EXPECT_EQ(f->Dokument.Elemente[0].Beschriftung, "P-2");
    const std::size_t meldungen = Attrappe.Meldungen.size();
    Starten(e, 3);  // the editor is protected
    EXPECT_EQ(Attrappe.Meldungen.size(), meldungen + 1);
    EXPECT_NE(Meldung().find("NUR LESEN"), std::string::npos);
    // A second one is refused as well when the editor's protection is off.
    e.NurLesenSetzen(false);
    Starten(e, 3);
    EXPECT_EQ(Meldung(), "Es ist schon ein Buchungsdialog geöffnet!"_cp);
    e.NurLesenSetzen(true);
    // The editor keeps the dialog: its close and its reload wait.
    EXPECT_FALSE(e.DarfSchliessen());
    EXPECT_FALSE(e.DateiNeuLaden());
}

TEST_F(Buchungsdialoge, NaechsterFuegtDarueberEinUndOeffnetWieder) {
    tKalmorenEditor& e = Editor("25/a.txt", {"// Porto", ""});
    Starten(e, 2);
    KMForm& f = *Porto();
    f.Dokument.Elemente[2].Beschriftung = "2,50";
    Schliessen(f, kmpTyp::kmpButtonNaech);
    Attrappe.NachrichtenVerarbeiten();
    EXPECT_EQ(Zeilen(e), (std::vector<std::string>{"// Porto", "P-8 05.03.24 Briefmarken 4910:K 2,50",
                                                   "P-8 05.03.24 Vorsteuer Briefmarken 1576:K 0,00", ""}));
    // Open again on the empty line below, with the number advanced once.
    EXPECT_TRUE(f.Sichtbar());
    EXPECT_EQ(e.Buchungsdialogzeile, 4);
    EXPECT_TRUE(e.NurLesenLesen());
    EXPECT_EQ(f.Dokument.Elemente[0].Beschriftung, "P-9");
    EXPECT_EQ(f.LetzterKnopf, kmpTyp::kmp_no);
    // The window's close box now inserts nothing: the earlier outcome was used up.
    f.Schliessen();
    Attrappe.NachrichtenVerarbeiten();
    EXPECT_EQ(e.ZeilenanzahlLesen(), 4);
    EXPECT_FALSE(e.NurLesenLesen());
    EXPECT_EQ(e.Buchungsdialogzeile, 0);
    EXPECT_FALSE(IndividuellerDialogOffenFuer(e));
    // The next opening goes on from the file's last voucher P-8: P-9, which was shown
    // but never booked.
    Starten(e, 4);
    EXPECT_EQ(f.Dokument.Elemente[0].Beschriftung, "P-9");
}

// The user fills the dialog and presses its button: "+ähnlicher" opens it again with
// what was entered, for a booking that differs in little; "+nächster" starts afresh.
TEST_F(Buchungsdialoge, AehnlicherBehaeltDieEingabenNaechsterNicht) {
    const std::string wie =
        std::string("Wie;BUTTONAEHN;110;20;90;24;+ähnlicher;;clDefault;clDefault;;-1;;sichtbar;\r\n"_cp);
    DateiSchreiben("Buchungsdialoge/Porto.DLG", Dialog + wie);
    struct Fall {
        const char* Knopf;
        const char* Text;    // shown again in the text field
        const char* Betrag;  // and in the amount field
        const char* Beleg;   // the voucher number booked; the next one is shown
        const char* Naechste;
    } faelle[] = {{"Wie", "Paket", "4,80", "P-8", "P-9"}, {"Ok", "Briefmarken", "0,00", "P-10", "P-11"}};
    for (const Fall& c : faelle) {
        tKalmorenEditor& e = Editor(std::string("25/") + c.Knopf + ".txt", {""});
        Starten(e, 1);
        KMForm& f = *Porto();
        dynamic_cast<tEdit&>(*f.Elementcontrols[1]).TextVomBenutzer("Paket");
        dynamic_cast<tEdit&>(*f.Elementcontrols[2]).TextVomBenutzer("4,80");
        const auto knopf = c.Knopf == std::string("Wie") ? 4u : 3u;
        f.Elementcontrols[knopf]->BeiKlick();
        Attrappe.NachrichtenVerarbeiten();
        const std::string beleg = c.Beleg;
        EXPECT_EQ(Zeilen(e), (std::vector<std::string>{beleg + " 05.03.24 Paket 4910:K 4,80",
                                                       beleg + " 05.03.24 Vorsteuer Paket 1576:K 0,00", ""}))
            << c.Knopf;
        ASSERT_TRUE(f.Sichtbar()) << c.Knopf;
        EXPECT_EQ(f.Dokument.Elemente[0].Beschriftung, c.Naechste) << c.Knopf;
        EXPECT_EQ(f.Dokument.Elemente[1].Beschriftung, c.Text) << c.Knopf;
        EXPECT_EQ(f.Dokument.Elemente[2].Beschriftung, c.Betrag) << c.Knopf;
        EXPECT_EQ(TextAusUtf8(f.Elementcontrols[2]->Beschriftung()), c.Betrag) << c.Knopf;
        Schliessen(f, kmpTyp::kmpButtonVerw);
        Attrappe.NachrichtenVerarbeiten();
    }
}

// The colour the editor's window shows its text on.
tFarbe Hintergrund(const tKalmorenEditor& e) { return static_cast<const tSteuerelement&>(e).Farbe(); }

// The dialog's protection is no state of the file: the editor keeps its colour while
// the dialog is open, and when it opens again for the next booking.
TEST_F(Buchungsdialoge, DerGeschuetzteEditorBehaeltSeineFarbe) {
    tKalmorenEditor& e = Editor("25/a.txt", {"// Porto", ""});
    ASSERT_EQ(Hintergrund(e), e.Normalfarbe);
    ASSERT_NE(e.Normalfarbe, e.Schreibschutzfarbe);
    Starten(e, 2);
    KMForm& f = *Porto();
    EXPECT_TRUE(e.NurLesenLesen());
    EXPECT_EQ(Hintergrund(e), e.Normalfarbe);
    f.Dokument.Elemente[2].Beschriftung = "2,50";
    Schliessen(f, kmpTyp::kmpButtonNaech);
    Attrappe.NachrichtenVerarbeiten();
    ASSERT_TRUE(f.Sichtbar());
    EXPECT_TRUE(e.NurLesenLesen());
    EXPECT_EQ(Hintergrund(e), e.Normalfarbe);
    f.Schliessen();
    Attrappe.NachrichtenVerarbeiten();
    EXPECT_FALSE(e.NurLesenLesen());
    EXPECT_EQ(Hintergrund(e), e.Normalfarbe);
}

// Nor does the status line name it: " NUR LESEN!" stands for a file that may not be
// written, not for a dialog at work.
TEST_F(Buchungsdialoge, DieStatuszeileNenntDenSchutzDesDialogsNicht) {
    tKalmorenEditor& e = Editor("25/a.txt", {"// Porto", ""});
    Starten(e, 2);
    ASSERT_TRUE(e.NurLesenLesen());
    e.StatusAktualisieren(true);
    EXPECT_EQ(e.CaptionLesen(), e.DateinameLesen() + " (1,2)");
    Porto()->Schliessen();
    Attrappe.NachrichtenVerarbeiten();
    e.StatusAktualisieren(true);
    EXPECT_EQ(e.CaptionLesen(), e.DateinameLesen() + " (1,2)");
}

TEST_F(Buchungsdialoge, WiederGeoeffnetStehtDieEingabeImErstenFeld) {
    tKalmorenEditor& e = Editor("25/a.txt", {""});
    for (const kmpTyp knopf : {kmpTyp::kmpButtonNaech, kmpTyp::kmpButtonAehn}) {
        Starten(e, e.ZeilenanzahlLesen());
        KMForm& f = *Porto();
        EXPECT_EQ(Attrappe.Fokus, f.Elementcontrols[0]);
        // The user tabs on to the button and presses it.
        SteuerelementFokussieren(*f.Elementcontrols[3]);
        ASSERT_EQ(Attrappe.Fokus, f.Elementcontrols[3]);
        Schliessen(f, knopf);
        Attrappe.NachrichtenVerarbeiten();
        ASSERT_TRUE(f.Sichtbar()) << static_cast<int>(knopf);
        // Shown again for the next booking: typing goes into the first field, not into
        // the button that would transfer once more.
        EXPECT_EQ(Attrappe.Fokus, f.Elementcontrols[0]) << static_cast<int>(knopf);
        Schliessen(f, kmpTyp::kmpButtonVerw);
        Attrappe.NachrichtenVerarbeiten();
    }
}

TEST_F(Buchungsdialoge, SchablonentextUndEingabenBehaltenIhreUmlaute) {
    // The template is written in the Windows code page like the dialog file; the
    // editor shows the booking file in it as well.
    DateiSchreiben("Buchungsdialoge/Porto.TXT", std::string("<Beleg> 05.03.24 Gebühr <Text> 4910:K <Betrag>\r\n"_cp));
    tKalmorenEditor& e = Editor("25/a.txt", {""});
    ASSERT_TRUE(e.AnzeigeAnsiLesen());
    Starten(e, 1);
    KMForm& f = *Porto();
    f.Dokument.Elemente[1].Beschriftung = "Päckchen"_cp;
    Schliessen(f, kmpTyp::kmpButtonUeb);
    Attrappe.NachrichtenVerarbeiten();
    EXPECT_EQ(e.ZeilentextLesen(1), "P-8 05.03.24 Gebühr Päckchen 4910:K 0,00"_cp);
}

TEST_F(Buchungsdialoge, PositionsmarkeUndLeereAuswahlImUebertragenenSatz) {
    // The cost object is chosen from a list; the template writes the marker before the
    // entry's value, or the value brings its marker along.
    DateiSchreiben("Buchungsdialoge/Laden.DLG",
                   std::string("DIALOG;DIALOG;100;100;300;200;Laden\r\n"
                   "Traeger;AUSWAHL;10;110;150;24;Kostenträger|Laden'LADEN'#LADEN|Gastro'GASTRO'#GASTRO;;"
                   "clDefault;clDefault;;-1;Wahlweise;sichtbar;\r\n"
                   "Ok;BUTTONUEB;10;20;90;24;Übertragen;;clDefault;clDefault;;-1;;sichtbar;\r\n"_cp));
    DateiSchreiben("Buchungsdialoge/Laden.TXT",
                   "L-1 05.03.24 Verkauf #<Traeger.2> K:E 10,00\r\n"
                   "L-2 05.03.24 [FIRMA] <Traeger.3> K:E 1,00\r\n");
    const std::string firma = Daten.Firma;
    Daten.Firma = "Muster";
    struct Fall {
        std::int32_t Auswahl;
        std::vector<std::string> Zeilen;
    } faelle[] = {
        // No choice made: the reference gives empty text, the marker stays as written.
        {-1, {"L-1 05.03.24 Verkauf # K:E 10,00", "L-2 05.03.24 Muster  K:E 1,00", ""}},
        {1, {"L-1 05.03.24 Verkauf #GASTRO K:E 10,00", "L-2 05.03.24 Muster #GASTRO K:E 1,00", ""}},
    };
    for (const Fall& c : faelle) {
        tKalmorenEditor& e = Editor("25/l" + std::to_string(c.Auswahl + 1) + ".txt", {""});
        e.Buchungsdialogliste = {"Laden.DLG"};
        Starten(e, 1);
        KMForm* f = DialogSuchen(0, "Buchungsdialoge/Laden.DLG");
        ASSERT_NE(f, nullptr);
        tDialogelement& traeger = f->Dokument.Elemente[0];
        ASSERT_EQ(traeger.Eintraege, (std::vector<std::string>{"Laden", "Gastro"}));
        traeger.Auswahlindex = c.Auswahl;
        Schliessen(*f, kmpTyp::kmpButtonUeb);
        Attrappe.NachrichtenVerarbeiten();
        EXPECT_EQ(Zeilen(e), c.Zeilen) << c.Auswahl;
    }
    Daten.Firma = firma;
}

TEST_F(Buchungsdialoge, NurEinVollstaendigerUebertragFuegtEin) {
    struct Fall {
        kmpTyp Knopf;
        bool Vollstaendig;
        std::int32_t Zeilen;  // lines of the file afterwards
        bool Wieder;          // the dialog opens again
    } faelle[] = {
        {kmpTyp::kmpButtonUeb, true, 3, false},   {kmpTyp::kmpButtonAehn, true, 3, true},
        {kmpTyp::kmpButtonUeb, false, 1, false},  {kmpTyp::kmpButtonNaech, false, 1, false},
        {kmpTyp::kmpButtonVerw, true, 1, false},  {kmpTyp::kmpButtonSchliessen, true, 1, false},
    };
    for (const Fall& c : faelle) {
        tKalmorenEditor& e = Editor("25/f" + std::to_string(static_cast<int>(c.Knopf)) + (c.Vollstaendig ? "v" : "") +
                                        ".txt",
                                    {""});
        Starten(e, 1);
        KMForm& f = *Porto();
        Schliessen(f, c.Knopf, c.Vollstaendig);
        Attrappe.NachrichtenVerarbeiten();
        EXPECT_EQ(e.ZeilenanzahlLesen(), c.Zeilen) << static_cast<int>(c.Knopf);
        EXPECT_EQ(f.Sichtbar(), c.Wieder) << static_cast<int>(c.Knopf);
        EXPECT_EQ(IndividuellerDialogOffenFuer(e), c.Wieder);
        if (c.Wieder) Schliessen(f, kmpTyp::kmpButtonVerw);
        Attrappe.NachrichtenVerarbeiten();
        EXPECT_FALSE(IndividuellerDialogOffenFuer(e));
        EXPECT_FALSE(e.NurLesenLesen());
    }
}

TEST_F(Buchungsdialoge, DerselbeDialogAusEinemZweitenEditorWirdAbgelehnt) {
    tKalmorenEditor& a = Editor("25/a.txt", {""});
    tKalmorenEditor& b = Editor("25/b.txt", {""});
    Starten(a, 1);
    KMForm& f = *Porto();
    f.Dokument.Elemente[1].Beschriftung = "Paket";
    Starten(b, 1);
    EXPECT_EQ(Meldung(), "Es ist schon ein Buchungsdialog geöffnet!"_cp);
    EXPECT_FALSE(b.NurLesenLesen());
    EXPECT_FALSE(IndividuellerDialogOffenFuer(b));
    // The code for the second editor arriving anyway leaves the first one's dialog as it is.
    ManuellerBuchungsdialogSchleifeAnfang(b, 1);
    EXPECT_EQ(f.Dokument.Elemente[1].Beschriftung, "Paket");
    EXPECT_EQ(f.OeffnenderEditor, a.Wirtsfenster->Handle());
    // The first editor transfers and may close as usual.
    Schliessen(f, kmpTyp::kmpButtonUeb);
    Attrappe.NachrichtenVerarbeiten();
    EXPECT_EQ(a.ZeilentextLesen(1), "P-8 05.03.24 Paket 4910:K 0,00");
    EXPECT_EQ(b.ZeilenanzahlLesen(), 1);
    EXPECT_FALSE(IndividuellerDialogOffenFuer(a));
    // Now the second editor may have it.
    Starten(b, 1);
    EXPECT_TRUE(IndividuellerDialogOffenFuer(b));
    EXPECT_EQ(f.OeffnenderEditor, b.Wirtsfenster->Handle());
}

TEST_F(Buchungsdialoge, DateiaenderungWirdNachDemSchliessenUebernommen) {
    tKalmorenEditor& e = Editor("25/a.txt", {"x", ""});
    Starten(e, 2);
    KMForm& f = *Porto();
    DateiSchreiben("25/a.txt", "neu\r\nvon aussen\r\n\r\n");
    EXPECT_FALSE(e.DateiNeuLaden());
    EXPECT_EQ(e.ZeilentextLesen(1), "x");
    Schliessen(f, kmpTyp::kmpButtonUeb);
    Attrappe.NachrichtenVerarbeiten();
    EXPECT_EQ(e.ZeilentextLesen(2), "P-8 05.03.24 Briefmarken 4910:K 0,00");
    EXPECT_TRUE(e.DateiNeuLaden());
    EXPECT_EQ(e.ZeilentextLesen(2), "von aussen");
}

TEST_F(Buchungsdialoge, DialogdateiDerEintraege) {
    tKalmorenEditor& e = Editor("25/a.txt", {""});
    e.Buchungsdialogliste = {"Porto.DLG", "Kasse.DLG\tDoppelklick"};
    EditorVerbindungen.Skriptdialoge = [] { return std::vector<std::string>{"Formulare/Skript.DLG"}; };
    EXPECT_EQ(BuchungsdialogDateiname(e, 1), "Buchungsdialoge/Porto.DLG");
    EXPECT_EQ(BuchungsdialogDateiname(e, 2), "Buchungsdialoge/Kasse.DLG");
    EXPECT_EQ(BuchungsdialogDateiname(e, 3), "Formulare/Skript.DLG");
    EXPECT_EQ(BuchungsdialogDateiname(e, 4), "");
    EXPECT_EQ(BuchungsdialogDateiname(e, 0), "");
    EXPECT_EQ(BuchungsdialogIndex(e, "Formulare/Skript.DLG"), 3);
    // An entry without a file does nothing.
    BuchungsdialogStarten(e, 7);
    EXPECT_TRUE(Attrappe.Meldungen.empty());
    EXPECT_FALSE(IndividuellerDialogOffenFuer(e));
}

TEST_F(Buchungsdialoge, UnbekannteCodesAendernNichts) {
    tKalmorenEditor& e = Editor("25/a.txt", {"Porto Januar", "Miete", "Porto Februar", "Miete"});
    EditorenMessageBearbeiten(e, 15, 0);
    EditorenMessageBearbeiten(e, 99, 0);
    EXPECT_EQ(e.ZeilenanzahlLesen(), 4);
}

}  // namespace
}  // namespace km
