// From the dialog editor to a booking: in kamor on a copy of the sample firm a new
// booking dialog is built on the surface (two fields, a transfer button), named in the
// panel, given a template and saved; a booking file's editor then opens it on its empty
// line, and the transferred lines stand in the file.
#include <gtest/gtest.h>

#include <sstream>

#include "bookeditor/bookdialog/booking_dialogs.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/windows/editor_list.h"
#include "bookeditor/windows/editor_window.h"
#include "dialogs/registry/dialog_registry.h"
#include "gui/dlgeditor/dialog_editor.h"
#include "gui/editors/editor_connection.h"
#include "../kamor_fixture.h"

namespace km {
namespace {

class DialogeditorBisZurBuchung : public KamorFixture {
  protected:
    void SetUp() override {
        KamorFixture::SetUp();
        MusterfirmaKopieren();
    }
    void EchtStarten() {
        LaufFunktionenZuruecksetzen();
        fs::current_path(Firma);
        tKamorStart s;
        s.Programmpfad = (Programm / "kamor").string();
        Fenster = KamorStarten(s);
        ASSERT_NE(Fenster, nullptr);
        ASSERT_TRUE(JobEndeAbwarten());
    }
};

TEST_F(DialogeditorBisZurBuchung, NeuerDialogWirdGespeichertUndBucht) {
    EchtStarten();
    Fenster->Menuepunkt("MenuItem60")->Klick();
    ASSERT_EQ(Dialogeditoren().size(), 1u);
    TForm19& d = *Dialogeditoren()[0];
    TFormEditor& s = *d.Flaeche;
    const auto anlegen = [&](kmpTyp typ, std::int32_t unten, const std::string& name) {
        const std::size_t i = s.NeuesElementAnlegen(typ, 10, unten, 120, 24);
        d.Flaeche->EditiermodusSetzen(true);
        s.ElementMarkieren(std::nullopt);
        s.ElementMarkieren(i);
        s.AktuellesElementSetzen(i);
        s.AktuellesElementSetzen(i);
        d.ResMessageText();
        d.Edit2->TextVomBenutzer(name);
        return i;
    };
    const std::size_t betrag = anlegen(kmpTyp::kmpBetrag, 120, "Betrag");
    const std::size_t text = anlegen(kmpTyp::kmpEingabefeld, 80, "Text");
    d.Edit1->TextVomBenutzer("Kasse");
    anlegen(kmpTyp::kmpButtonUeb, 20, "Ok");
    d.Edit3->TextVomBenutzer("Kasse");
    ASSERT_EQ(s.Dokument.Elemente[text].Eig.Definition, "Kasse");
    DateiSchreiben(Firma / "Buchungsdialoge" / "Kasse.TXT",
                   "***NULLZEILEN NICHT\r\nK9 14.01.25 <Text> 1000:8400 <Betrag>\r\n");
    Schicht->Dateidialogantworten.push_back((Firma / "Buchungsdialoge" / "Kasse.DLG").string());
    d.Speichern();
    ASSERT_TRUE(fs::exists(Firma / "Buchungsdialoge" / "Kasse.DLG"));
    EXPECT_FALSE(d.DialogVeraendert());
    EXPECT_EQ(d.Fenstereintrag->Beschriftung, "Kasse - Kasse.DLG");

    ASSERT_TRUE(HauptfensterAktiviereDatei("25/01.TXT", 0, EditortypBuchungen, 1));
    auto* eintrag = dynamic_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor);
    ASSERT_NE(eintrag, nullptr);
    tKalmorenEditor& e = eintrag->K;
    Schicht->NachrichtenVerarbeiten();
    const auto& liste = e.Buchungsdialogliste;
    const auto wo = std::find(liste.begin(), liste.end(), "Kasse.DLG");
    ASSERT_NE(wo, liste.end());
    e.ZeileAnhaengen("");
    const std::int32_t leer = e.ZeilenanzahlLesen();
    e.GeheZuOhneBlock({leer, 1});
    e.BefehlAusfuehren(tEditorbefehl::Buchungsdialog, static_cast<std::int32_t>(wo - liste.begin()));
    ASSERT_TRUE(Abwarten([] {
        const KMForm* f = DialogSuchen(0, "Buchungsdialoge/Kasse.DLG");
        return f && f->Sichtbar();
    }));
    KMForm& f = *DialogSuchen(0, "Buchungsdialoge/Kasse.DLG");
    auto* feld = dynamic_cast<tEdit*>(f.ElementControl(betrag));
    ASSERT_NE(feld, nullptr);
    feld->TextVomBenutzer("12,50");
    f.LetzterKnopf = kmpTyp::kmpButtonUeb;
    f.Vollstaendig = true;
    f.Schliessen();
    ASSERT_TRUE(Abwarten([&] { return !e.NurLesenLesen(); }));
    // The typing aids align the inserted line to the booking lines around it.
    std::istringstream ein(e.ZeilentextLesen(leer));
    std::string wort, woerter;
    while (ein >> wort) woerter += (woerter.empty() ? "" : " ") + wort;
    EXPECT_EQ(woerter, "K9 14.01.25 Kasse 1000:8400 12,50");
    // A double click on the empty line below opens the same dialog again.
    e.GeheZuOhneBlock({leer + 1, 1});
    e.Doppelklick(tMaustaste::mbLeft, 0, 0, 0);
    ASSERT_TRUE(Abwarten([&] { return f.Sichtbar(); }));
    f.Schliessen();
    ASSERT_TRUE(Abwarten([&] { return !e.NurLesenLesen(); }));
}

// The main window's entry of a closed dialog editor reopens the file the dialog was
// last written to: a new dialog saved under a name, and a loaded one saved under
// another name.
TEST_F(DialogeditorBisZurBuchung, EintragOeffnetNachDemSchliessenDieGespeicherteDatei) {
    EchtStarten();
    const fs::path ordner = Firma / "Buchungsdialoge";
    const auto schliessenUndWiederOeffnen = [&](TForm19& d) {
        tMenuepunkt* eintrag = d.Fenstereintrag;
        d.Schliessen();
        Schicht->NachrichtenVerarbeiten();
        EXPECT_TRUE(Dialogeditoren().empty());
        eintrag->Klick();
        EXPECT_EQ(Dialogeditoren().size(), 1u);
        return Dialogeditoren().empty() ? nullptr : Dialogeditoren()[0];
    };

    Fenster->Menuepunkt("MenuItem60")->Klick();
    ASSERT_EQ(Dialogeditoren().size(), 1u);
    TForm19* d = Dialogeditoren()[0];
    d->Flaeche->NeuesElementAnlegen(kmpTyp::kmpEingabefeld, 10, 40, 120, 24);
    d->VeraendertSetzen(true);
    Schicht->Meldungsantworten.push_back(mrYes);
    Schicht->Dateidialogantworten.push_back((ordner / "Neu1.DLG").string());
    d = schliessenUndWiederOeffnen(*d);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->Formular);
    EXPECT_EQ(d->Dateiname, (ordner / "Neu1.DLG").string());
    EXPECT_EQ(d->Flaeche->Dokument.Elemente.size(), 1u);

    Schicht->Dateidialogantworten.push_back((ordner / "Barverkauf.DLG").string());
    d->Oeffnen();
    const std::size_t anzahl = d->Flaeche->Dokument.Elemente.size();
    ASSERT_GT(anzahl, 1u);
    Schicht->Dateidialogantworten.push_back((ordner / "Kopie.DLG").string());
    d->SpeichernUnter();
    ASSERT_TRUE(fs::exists(ordner / "Kopie.DLG"));
    d = schliessenUndWiederOeffnen(*d);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Dateiname, (ordner / "Kopie.DLG").string());
    EXPECT_EQ(d->Flaeche->Dokument.Elemente.size(), anzahl);
}

}  // namespace
}  // namespace km
