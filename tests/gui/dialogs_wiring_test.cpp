// A script's dialogs in kamor: a run activates a form, walks its elements, gives one a
// value and shows it modally; the GUI thread does all of it (the GUI-thread check is
// on), the run waits until the user closes the form and then reads what was entered.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <sstream>

#include "accounts/chart/account_tables.h"
#include "bookeditor/bookdialog/booking_dialogs.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/record/booking_record_form.h"
#include "bookeditor/windows/editor_list.h"
#include "bookeditor/windows/editor_window.h"
#include "dialogs/command_codes.h"
#include "dialogs/core_access.h"
#include "dialogs/dlgfile/dialog_document.h"
#include "dialogs/registry/dialog_registry.h"
#include "dialogs/window/kmform.h"
#include "forms/threads.h"
#include "gui/editors/editor_connection.h"
#include "kamor_fixture.h"
#include "support/gui_thread_check.h"
#include "support/words.h"

namespace km {
namespace {

const std::string Kasse =
    "DIALOG;DIALOG;100;100;300;200;Kassenbericht\r\n"
    "Tag;DATUM;10;150;90;24;01.01.25;;clDefault;clDefault;;-1;Pflicht;sichtbar;\r\n"
    "Bestand;BETRAG;10;110;90;24;0,00;;clDefault;clDefault;;-1;Pflicht;sichtbar;\r\n";

constexpr tFarbe Gelb = 0x00FFFF;

class Skriptdialoge : public KamorFixture {};

TEST_F(Skriptdialoge, LaufFuelltZeigtModalUndLiestDieEingabe) {
    const test::tGuiThreadPruefungEin pruefung;
    Starten();
    DateiSchreiben(Firma / "Formulare" / "Kasse.DLG", Kasse);
    std::atomic<int> schritt{0};
    std::int32_t platz = 0, nochmals = 0;
    std::vector<std::string> definitionen;
    std::string ausserhalb, gelesen = "Bestand: <Bestand>";
    LaufFunktion = [&] {
        platz = Bildschirm->DialogAktivieren(1, "Formulare/Kasse.DLG", 0);
        nochmals = Bildschirm->DialogAktivieren(1, "Formulare/Kasse.DLG", 0);
        for (int i = 0; i < 10; ++i) {
            definitionen.push_back(Bildschirm->ElementdefinitionHolen(1, platz));
            if (definitionen.back() == "!!!ENDE") break;
            if (definitionen.back() == "0,00") Bildschirm->ElementwertUebergeben(1, platz, "12,50");
        }
        // Slots outside the table touch nothing.
        ausserhalb = Bildschirm->ElementdefinitionHolen(1, 51) + Bildschirm->ElementdefinitionHolen(1, 7);
        Bildschirm->ElementwertUebergeben(1, 0, "x");
        // A form that could not be activated has no slot: the run does not wait on it.
        Bildschirm->FormularZeigen(0, true);
        schritt = 1;
        Bildschirm->FormularZeigen(platz, true);
        schritt = 2;
        Bildschirm->FormularvariablenErsetzen(gelesen);
        return false;
    };
    Fenster->Senden(Botschaft::Verarbeiten, 0);
    // Code 31 shows the form, code 34 turns the lamp yellow, and the run waits.
    ASSERT_TRUE(Abwarten([&] {
        const KMForm* f = DialogImPlatz(1, 1);
        return schritt == 1 && f && f->Sichtbar() && Fenster->Lampe->Farbe == Gelb;
    }));
    EXPECT_EQ(platz, 1);
    EXPECT_EQ(nochmals, 1);
    EXPECT_EQ(definitionen, (std::vector<std::string>{"", "", "01.01.25", "0,00", "!!!ENDE"}));
    EXPECT_EQ(ausserhalb, "!!!ENDE!!!ENDE");
    KMForm& f = *DialogImPlatz(1, 1);
    EXPECT_EQ(f.Dokument.Elemente[1].Eig.Skriptwert, "12,50");
    EXPECT_EQ(f.Dokument.Elemente[1].Beschriftung, "12,50");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Schicht->NachrichtenVerarbeiten();
    EXPECT_EQ(schritt, 1);
    // The user corrects the amount and closes the form: code 32 lets the run go on.
    auto* bestand = dynamic_cast<tEdit*>(f.ElementControl(1));
    ASSERT_NE(bestand, nullptr);
    bestand->TextVomBenutzer("80,00");
    f.Schliessen();
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_EQ(schritt, 2);
    EXPECT_EQ(gelesen, "Bestand: 80,00");
    // Code 30 gave the form its entry in the forms menu, once.
    const tMenuepunkt* formulare = Fenster->Menuepunkt("FormulareMenue");
    ASSERT_NE(formulare, nullptr);
    std::int32_t eintraege = 0;
    for (const tMenuepunkt* p : formulare->Unterpunkte()) eintraege += p->Name.rfind("Formular_", 0) == 0;
    EXPECT_EQ(eintraege, 1);
}

// A form the run waits on, chosen in the forms menu while it is open: closing it still
// lets the run go on.
TEST_F(Skriptdialoge, FormularAusDemMenueGeschlossenSetztDenLaufFort) {
    Starten();
    DateiSchreiben(Firma / "Formulare" / "Kasse.DLG", Kasse);
    std::atomic<int> schritt{0};
    LaufFunktion = [&] {
        const std::int32_t platz = Bildschirm->DialogAktivieren(1, "Formulare/Kasse.DLG", 0);
        schritt = 1;
        Bildschirm->FormularZeigen(platz, true);
        schritt = 2;
        return false;
    };
    Fenster->Senden(Botschaft::Verarbeiten, 0);
    ASSERT_TRUE(Abwarten([&] {
        const KMForm* f = DialogImPlatz(1, 1);
        return schritt == 1 && f && f->Sichtbar() && Fenster->Lampe->Farbe == Gelb;
    }));
    tMenuepunkt* eintrag = nullptr;
    for (tMenuepunkt* p : Fenster->Menuepunkt("FormulareMenue")->Unterpunkte())
        if (p->Name.rfind("Formular_", 0) == 0) eintrag = p;
    ASSERT_NE(eintrag, nullptr);
    eintrag->Klick();
    EXPECT_TRUE(DialogImPlatz(1, 1)->Sichtbar());
    DialogImPlatz(1, 1)->Schliessen();
    const bool fortgesetzt = Abwarten([&] { return schritt == 2; }, 3000);
    // A run left waiting is let go here, so that the program can end.
    if (!fortgesetzt) Fenster->Posten(Botschaft::ThreadFortsetzen, 0);
    EXPECT_TRUE(fortgesetzt);
    ASSERT_TRUE(JobEndeAbwarten());
}

TEST_F(Skriptdialoge, Code152StartetDasSkriptDesFormulars) {
    Starten();
    DateiSchreiben(Firma / "Formulare" / "Kasse.DLG", Kasse);
    const std::int32_t platz = AktiviereFormular_I("Formulare/Kasse.DLG");
    ASSERT_EQ(platz, 1);
    DialogImPlatz(1, platz)->Skriptname = "kasse.skt";
    std::string gelesen = "<Tag>";
    std::atomic<bool> gelaufen{false};
    LaufFunktion = [&] {
        gelaufen = true;
        Bildschirm->FormularvariablenErsetzen(gelesen);
        return false;
    };
    Fenster->Senden(Botschaft::FormularskriptAusfuehren, 9);  // an empty slot does nothing
    Fenster->Senden(Botschaft::FormularskriptAusfuehren, platz);
    ASSERT_TRUE(Abwarten([&] { return gelaufen.load(); }));
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_EQ(gelesen, "01.01.25");
}

}  // namespace
}  // namespace km

namespace km {
namespace {

using test::Woerter;

// The sample firm's form with the real run: the script shows the form modally, the
// user's entry reaches the script's output, and the form's script button runs the
// second script on the open form.
class Kassenbericht : public KamorFixture {
  protected:
    void SetUp() override {
        KamorFixture::SetUp();
        MusterfirmaKopieren();
    }
    // kamor with the real start-up run, which loads the chart and the VAT rates.
    void EchtStarten() {
        LaufFunktionenZuruecksetzen();
        fs::current_path(Firma);
        tKamorStart s;
        s.Programmpfad = (Programm / "kamor").string();
        Fenster = KamorStarten(s);
        ASSERT_NE(Fenster, nullptr);
        ASSERT_TRUE(JobEndeAbwarten());
    }
    // January's booking file opened in the bookkeeping editor, as the main window opens it.
    void JanuarImEditor(tKalmorenEditor*& editor) {
        ASSERT_TRUE(HauptfensterAktiviereDatei("25/01.TXT", 0, EditortypBuchungen, 1));
        auto* eintrag = dynamic_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor);
        ASSERT_NE(eintrag, nullptr);
        editor = &eintrag->K;
        Schicht->NachrichtenVerarbeiten();
    }
    static std::string Suchen(const fs::path& wo, const std::string& name) {
        for (const auto& e : fs::recursive_directory_iterator(wo))
            if (e.path().filename() == name) return DateiLesen(e.path());
        return {};
    }
};

TEST_F(Kassenbericht, FormularEingabeErreichtDieAusgabeDesSkripts) {
    EchtStarten();
    Fenster->EinSkriptAusfuehren("Formulare/Kassenbericht.SKT");
    ASSERT_TRUE(Abwarten([&] {
        const KMForm* f = DialogImPlatz(1, 1);
        return f && f->Sichtbar();
    })) << Zeilen(Fenster->Protokollmemo()) << Zeilen(Fenster->Fehlermemo());
    KMForm& f = *DialogImPlatz(1, 1);
    EXPECT_EQ(f.Dokument.Elemente[0].Beschriftung, "Muster und Partner");
    auto* gezaehlt = dynamic_cast<tEdit*>(f.ElementControl(4));
    ASSERT_NE(gezaehlt, nullptr);
    gezaehlt->TextVomBenutzer("1.234,56");
    f.Schliessen();
    ASSERT_TRUE(JobEndeAbwarten());
    const std::string bericht = Suchen(Firma, "KASSENBERICHT.TXT");
    EXPECT_NE(bericht.find("Kassenbericht zum 31.12.25"), std::string::npos) << bericht;
    EXPECT_NE(bericht.find("Kassenbestand: 1.234,56"), std::string::npos) << bericht;

    // The form shown again from its menu entry; its script button names the second
    // script (as the button's click leaves it), and code 152 runs it on the open form.
    Fenster->FormularAnzeigen(1, false);
    ASSERT_TRUE(f.Sichtbar());
    gezaehlt->TextVomBenutzer("99,00");
    const tDialogelement* knopf = ElementSuchen(f.Dokument, "Beleg");
    ASSERT_NE(knopf, nullptr);
    f.Skriptname = knopf->Eig.Definition.substr(knopf->Eig.Definition.find('\'') + 1);
    Fenster->Senden(Botschaft::FormularskriptAusfuehren, 1);
    ASSERT_TRUE(Abwarten([&] { return !Suchen(Firma, "KASSENBELEG.TXT").empty() && !Fenster->JobLaeuft(); }));
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_NE(Suchen(Firma, "KASSENBELEG.TXT").find("vom 31.12.25: 99,00"), std::string::npos)
        << Zeilen(Fenster->Fehlermemo());
}

// The sample's booking dialog from a booking file: chosen in the editor's menu it opens
// on the empty cursor line and becomes the double-click dialog; filled and transferred,
// the template's line stands where the empty line was, and a double click on the
// next empty line opens it again with the next voucher number.
TEST_F(Kassenbericht, BarverkaufAusDerBuchungsdatei) {
    EchtStarten();
    tKalmorenEditor* januar = nullptr;
    ASSERT_NO_FATAL_FAILURE(JanuarImEditor(januar));
    tKalmorenEditor& e = *januar;
    ASSERT_EQ(e.Buchungsdialogliste, std::vector<std::string>{"Barverkauf.DLG"});
    const std::int32_t n = e.ZeileAnhaengen("");
    ASSERT_GT(n, 0);
    const std::int32_t leer = e.ZeilenanzahlLesen();
    e.GeheZuOhneBlock({leer, 1});
    e.BefehlAusfuehren(tEditorbefehl::Buchungsdialog, 0);
    EXPECT_EQ(e.Doppelklickdialog, "Barverkauf.DLG");
    ASSERT_TRUE(Abwarten([] {
        const KMForm* f = DialogSuchen(0, "Buchungsdialoge/Barverkauf.DLG");
        return f && f->Sichtbar();
    }));
    KMForm& f = *DialogSuchen(0, "Buchungsdialoge/Barverkauf.DLG");
    EXPECT_EQ(e.Buchungsdialogzeile, leer);
    EXPECT_TRUE(e.NurLesenLesen());
    auto* brutto = dynamic_cast<tEdit*>(f.ElementControl(3));
    ASSERT_NE(brutto, nullptr);
    brutto->TextVomBenutzer("238,00");
    auto* erloes = dynamic_cast<tComboBox*>(f.ElementControl(6));
    ASSERT_NE(erloes, nullptr);
    std::int32_t konto8400 = -1;
    for (std::size_t i = 0; i < erloes->Eintraege.size(); ++i)
        if (erloes->Eintraege[i].find(" 8400 ") != std::string::npos) konto8400 = static_cast<std::int32_t>(i);
    ASSERT_GE(konto8400, 0);
    erloes->AuswahlVomBenutzer(konto8400);
    f.LetzterKnopf = kmpTyp::kmpButtonUeb;
    f.Vollstaendig = true;
    f.Schliessen();
    ASSERT_TRUE(Abwarten([&] { return !e.NurLesenLesen(); }));
    // 238,00 at the full rate, gross, to 8400, which books the tax itself; the booking
    // file's last cash voucher K01-3 advanced once (not the dialog's own K01-9); the
    // revenue account by its letter E (8400 in the sample chart); the date of the
    // booking line above (10.01.25). The inserted line is aligned to the booking lines
    // above; its words:
    EXPECT_EQ(Woerter(e.ZeilentextLesen(leer)), "K01-4 10.01.25 Barverkauf Laden 1000:E vb 238,00");
    EXPECT_EQ(e.ZeilentextLesen(leer + 1), "");
    EXPECT_FALSE(IndividuellerDialogOffenFuer(e));
    // The double click on the empty line below opens the chosen dialog.
    e.GeheZuOhneBlock({leer + 1, 1});
    e.Doppelklick(tMaustaste::mbLeft, 0, 0, 0);
    ASSERT_TRUE(Abwarten([&] { return f.Sichtbar(); }));
    EXPECT_EQ(e.Buchungsdialogzeile, leer + 1);
    EXPECT_EQ(f.Dokument.Elemente[1].Beschriftung, "K01-5");
    f.Schliessen();
    ASSERT_TRUE(Abwarten([&] { return !e.NurLesenLesen(); }));
    EXPECT_EQ(e.ZeilenanzahlLesen(), leer + 1);
}

// While a job holds the chart, neither the booking dialog of the menu nor the
// booking-record dialog of a double click opens: both say why; after the job they do.
TEST_F(Kassenbericht, BuchungsdialogeWartenAufDasEndeDesJobs) {
    EchtStarten();
    tKalmorenEditor* januar = nullptr;
    ASSERT_NO_FATAL_FAILURE(JanuarImEditor(januar));
    tKalmorenEditor& e = *januar;
    ASSERT_GT(e.ZeileAnhaengen(""), 0);
    const std::int32_t leer = e.ZeilenanzahlLesen();
    std::atomic<int> schritt{0};
    JobHalten(schritt);
    const std::string text = TextZuUtf8(KerndatenBelegtDialogText);
    Schicht->Meldungen.clear();
    e.GeheZuOhneBlock({leer, 1});
    e.BefehlAusfuehren(tEditorbefehl::Buchungsdialog, 0);
    Schicht->NachrichtenVerarbeiten();
    ASSERT_EQ(Schicht->Meldungen.size(), 1u);
    EXPECT_EQ(Schicht->Meldungen[0].Text, text);
    const KMForm* f = DialogSuchen(0, "Buchungsdialoge/Barverkauf.DLG");
    EXPECT_TRUE(!f || !f->Sichtbar());
    EXPECT_FALSE(e.NurLesenLesen());
    // A booking line's double click.
    Schicht->Meldungen.clear();
    e.GeheZuOhneBlock({3, 1});
    e.Doppelklick(tMaustaste::mbLeft, 0, 0, 0);
    Schicht->NachrichtenVerarbeiten();
    ASSERT_EQ(Schicht->Meldungen.size(), 1u);
    EXPECT_EQ(Schicht->Meldungen[0].Text, text);
    EXPECT_TRUE(!BuchungssatzFormular() || !BuchungssatzFormular()->Sichtbar());
    EXPECT_FALSE(e.NurLesenLesen());
    schritt = 2;
    ASSERT_TRUE(JobEndeAbwarten());

    Schicht->Meldungen.clear();
    e.GeheZuOhneBlock({leer, 1});
    e.BefehlAusfuehren(tEditorbefehl::Buchungsdialog, 0);
    ASSERT_TRUE(Abwarten([] {
        const KMForm* d = DialogSuchen(0, "Buchungsdialoge/Barverkauf.DLG");
        return d && d->Sichtbar();
    }));
    EXPECT_TRUE(Schicht->Meldungen.empty());
    DialogSuchen(0, "Buchungsdialoge/Barverkauf.DLG")->Schliessen();
    ASSERT_TRUE(Abwarten([&] { return !e.NurLesenLesen(); }));
}

// A job that starts while the dialog is open holds the chart, and may be reloading it
// (here it has emptied it): the dialog reads none of it meanwhile. An account list that
// is computed again keeps its entries, and an account typed by its number is taken from
// the entry that shows it. After the job the chart is read again.
TEST_F(Kassenbericht, OffenerBuchungsdialogLiestDenKontenplanDesJobsNicht) {
    // A second account list whose accounts the text field names.
    {
        std::ofstream d(Firma / "Buchungsdialoge" / "Barverkauf.DLG", std::ios::binary | std::ios::app);
        d << "Satz;EINGABE;10;50;100;24;8300,8400;;clDefault;clDefault;;-1;Wahlweise;sichtbar;\r\n"
             "Konto2;KONTO;120;50;210;24;<Satz>;;clDefault;clDefault;;-1;Wahlweise;sichtbar;\r\n";
        // An empty line at the end of January, saved: the job does not stop to save it.
        std::ofstream(Firma / "25" / "01.TXT", std::ios::binary | std::ios::app) << "\r\n";
    }
    EchtStarten();
    tKalmorenEditor* januar = nullptr;
    ASSERT_NO_FATAL_FAILURE(JanuarImEditor(januar));
    tKalmorenEditor& e = *januar;
    ASSERT_EQ(e.ZeilentextLesen(e.ZeilenanzahlLesen()), "");
    e.GeheZuOhneBlock({e.ZeilenanzahlLesen(), 1});
    e.BefehlAusfuehren(tEditorbefehl::Buchungsdialog, 0);
    KMForm* f = nullptr;
    ASSERT_TRUE(Abwarten([&] { return (f = DialogSuchen(0, "Buchungsdialoge/Barverkauf.DLG")) && f->Sichtbar(); }));
    tDialogelement* erloes = ElementSuchen(f->Dokument, "Erloes");
    tDialogelement* konto2 = ElementSuchen(f->Dokument, "Konto2");
    ASSERT_NE(erloes, nullptr);
    ASSERT_NE(konto2, nullptr);
    ASSERT_EQ(erloes->Eintraege.size(), 2u);
    ASSERT_EQ(konto2->Eintraege.size(), 2u);
    const std::vector<std::string> eintraege = erloes->Eintraege;
    const auto box = [&](const tDialogelement& el) {
        return dynamic_cast<tComboBox*>(f->ElementControl(static_cast<std::size_t>(&el - f->Dokument.Elemente.data())));
    };
    const auto feld = [&](const char* name) {
        return dynamic_cast<tEdit*>(f->ElementControl(
            static_cast<std::size_t>(ElementSuchen(f->Dokument, name) - f->Dokument.Elemente.data())));
    };
    ASSERT_NE(box(*erloes), nullptr);
    ASSERT_NE(feld("Satz"), nullptr);

    std::atomic<int> schritt{0};
    LaufFunktion = [&schritt] {
        const std::int32_t anzahl = Konten.Kontenanzahl;
        Konten.Kontenanzahl = 0;
        schritt = 1;
        while (schritt == 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Konten.Kontenanzahl = anzahl;
        return true;
    };
    Fenster->Senden(Botschaft::Verarbeiten, 0);
    ASSERT_TRUE(Abwarten([&] { return schritt == 1; }));
    // The typed number names the entry "8300 ...".
    box(*erloes)->TextVomBenutzer("8300 ");
    const bool erloesGewaehlt = erloes->Auswahlindex == 1 && erloes->Beschriftung == eintraege[1];
    // The field the second list depends on changes: the list stays as it was.
    feld("Satz")->TextVomBenutzer("8300,8400,1000");
    const std::size_t konto2Eintraege = konto2->Eintraege.size();
    schritt = 2;
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_TRUE(erloesGewaehlt) << erloes->Auswahlindex << " " << erloes->Beschriftung;
    EXPECT_EQ(konto2Eintraege, 2u);

    // After the job: the chart again, its letter E names 8400; the list follows its field.
    box(*erloes)->TextVomBenutzer("E ");
    EXPECT_EQ(erloes->Auswahlindex, 0);
    feld("Satz")->TextVomBenutzer("8300,8400,1000");
    EXPECT_EQ(konto2->Eintraege.size(), 3u);
    f->Schliessen();
    ASSERT_TRUE(Abwarten([&] { return !e.NurLesenLesen(); }));
}

}  // namespace
}  // namespace km
