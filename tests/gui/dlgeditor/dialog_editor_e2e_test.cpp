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
#include "dialogs/clipboard/element_clipboard.h"
#include "dialogs/registry/dialog_registry.h"
#include "forms/fake_design.h"
#include "forms/printer.h"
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
    Fenster->Menuepunkt("BuchungsdialogEditierenPunkt")->Klick();
    ASSERT_EQ(Dialogeditoren().size(), 1u);
    tDialogeditor& d = *Dialogeditoren()[0];
    TFormEditor& s = *d.Flaeche;
    const auto anlegen = [&](kmpTyp typ, std::int32_t unten, const std::string& name) {
        const std::size_t i = s.NeuesElementAnlegen(typ, 10, unten, 120, 24);
        d.Flaeche->EditiermodusSetzen(true);
        s.ElementMarkieren(std::nullopt);
        s.ElementMarkieren(i);
        s.AktuellesElementSetzen(i);
        s.AktuellesElementSetzen(i);
        d.ResMessageText();
        d.NameFeld->TextVomBenutzer(name);
        return i;
    };
    const std::size_t betrag = anlegen(kmpTyp::kmpBetrag, 120, "Betrag");
    const std::size_t text = anlegen(kmpTyp::kmpEingabefeld, 80, "Text");
    d.DefinitionFeld->TextVomBenutzer("Kasse");
    anlegen(kmpTyp::kmpButtonUeb, 20, "Ok");
    d.TitelFeld->TextVomBenutzer("Kasse");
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
    const auto schliessenUndWiederOeffnen = [&](tDialogeditor& d) {
        tMenuepunkt* eintrag = d.Fenstereintrag;
        d.Schliessen();
        Schicht->NachrichtenVerarbeiten();
        EXPECT_TRUE(Dialogeditoren().empty());
        eintrag->Klick();
        EXPECT_EQ(Dialogeditoren().size(), 1u);
        return Dialogeditoren().empty() ? nullptr : Dialogeditoren()[0];
    };

    Fenster->Menuepunkt("BuchungsdialogEditierenPunkt")->Klick();
    ASSERT_EQ(Dialogeditoren().size(), 1u);
    tDialogeditor* d = Dialogeditoren()[0];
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

// A form designed as a user does in kamor: a background picture from "Ansicht", a
// BITMAP element and an input field placed with the element menu, arranged, undone,
// copied and pasted with the "Bearbeiten" menu and with Ctrl+Z/C/V. The picture is
// in the file, survives every undo, is printed by the test print, and reopening and
// saving without a change gives the same bytes; removing it leaves the elements where
// they are on screen, and undo brings it back.
TEST_F(DialogeditorBisZurBuchung, FormularMitHintergrundUndBildelement) {
    tEntwurfsschichtAttrappe entwurf;
    DruckerInitialisieren();
    tDruckschichtAttrappe drucker;
    KomponentenformatRegistrieren();
    EchtStarten();
    const fs::path ordner = Firma / "Formulare";
    Fenster->Menuepunkt("FormulardialogEditierenPunkt")->Klick();
    ASSERT_EQ(Dialogeditoren().size(), 1u);
    tDialogeditor& d = *Dialogeditoren()[0];
    ASSERT_TRUE(d.Formular);
    TFormEditor& s = *d.Flaeche;
    const auto befehl = [&](tDialogeditor& f, std::string_view anfang) {
        for (const auto& [p, code] : f.Bearbeitungsbefehle)
            if (p->Beschriftung.rfind(anfang, 0) == 0) return p->Klick();
        ADD_FAILURE() << anfang;
    };
    const auto platzieren = [&](std::size_t typ, std::int32_t x, std::int32_t y) {
        d.Elementmenue[typ]->Klick();
        s.BeiMausNieder(tMaustaste::mbLeft, 0, x, y);
        s.BeiMausHoch(tMaustaste::mbLeft, 0, x, y);
        Schicht->NachrichtenVerarbeiten();
        return s.Dokument.Elemente.size() - 1;
    };

    // Quittung.png is an A4 page of 2480 x 3508 dots, at 300 dpi on a 96 dpi screen
    // round(793.6) x round(1122.56) = 794 x 1123 pixels; shown at the lower left with the
    // bars at their start, its top offset is the client height + 1 - 1 - 1123.
    Schicht->Dateidialogantworten.push_back((ordner / "Quittung.png").string());
    d.MenuSchablone->Klick();
    ASSERT_TRUE(s.Dokument.Bild);
    EXPECT_EQ(s.Dokument.Bild->Datei, "Quittung.png");
    EXPECT_EQ(std::make_pair(s.BildBreite, s.BildHoehe), std::make_pair(794, 1123));
    EXPECT_EQ(s.Dokument.Bild->H, s.ClientHoehe() - 1123);
    EXPECT_TRUE(d.DialogVeraendert());

    // Zahlungserinnerung.png has 2480 x 3508 dots: the 90 x 90 of a new picture element
    // becomes round(90 x 2480 / 3508) x 90 = 64 x 90.
    Schicht->Dateidialogantworten.push_back((ordner / "Zahlungserinnerung.png").string());
    const std::size_t bild = platzieren(33, 100, 100);
    const tKMproperties& pb = s.Dokument.Elemente[bild].Eig;
    EXPECT_EQ(pb.Typ, kmpTyp::kmpBitmap);
    EXPECT_EQ(pb.Text2, "Zahlungserinnerung.png");
    EXPECT_EQ(std::make_pair(pb.Breite, pb.Hoehe), std::make_pair(64, 90));
    auto* image = dynamic_cast<tImage*>(s.ElementControl(bild));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->Datei().ends_with("Formulare/Zahlungserinnerung.png")) << image->Datei();
    const std::size_t feld = platzieren(1, 260, 60);
    const std::int32_t feldLinks = s.Dokument.Elemente[feld].Eig.Links;

    // Both selected, the picture first: "Links" puts the field at the picture's left.
    entwurf.Klicken(*s.ElementControl(bild), 2, 2);
    entwurf.Klicken(*s.ElementControl(feld), 2, 2, ssShift);
    Schicht->NachrichtenVerarbeiten();
    ASSERT_EQ(s.Auswahlanzahl(), 2u);
    befehl(d, "&Links");
    EXPECT_EQ(s.Dokument.Elemente[feld].Eig.Links, s.Dokument.Elemente[bild].Eig.Links);
    s.BeiTasteNieder('Z', ssCtrl);
    ASSERT_EQ(s.Dokument.Elemente.size(), 2u);
    EXPECT_EQ(s.Dokument.Elemente[feld].Eig.Links, feldLinks);
    ASSERT_TRUE(s.Dokument.Bild);
    EXPECT_TRUE(s.BildGeladen);

    // Copied with the menu, pasted with Ctrl+V, undone with the menu; copied with
    // Ctrl+C, pasted with the menu.
    befehl(d, "&Kopieren");
    s.BeiTasteNieder('V', ssCtrl);
    EXPECT_EQ(s.Dokument.Elemente.size(), 4u);
    befehl(d, "&R\xC3\xBC" "ckg\xC3\xA4ngig");
    EXPECT_EQ(s.Dokument.Elemente.size(), 2u);
    EXPECT_TRUE(s.Dokument.Bild && s.BildGeladen);
    s.BeiTasteNieder('C', ssCtrl);
    befehl(d, "&Einf\xC3\xBCgen");
    ASSERT_EQ(s.Dokument.Elemente.size(), 4u);
    EXPECT_NE(dynamic_cast<tImage*>(s.ElementControl(2)), nullptr);

    Schicht->Dateidialogantworten.push_back((ordner / "Neu.DLG").string());
    d.MenuSpeichernUnter->Klick();
    const std::string gespeichert = DateiLesen(ordner / "Neu.DLG");
    EXPECT_NE(gespeichert.find("HINTERGRUNDBITMAP;HINTERGRUNDBITMAP;" + std::to_string(s.Dokument.Bild->X) + ";" +
                               std::to_string(s.Dokument.Bild->Y) + ";0;" + std::to_string(s.Dokument.Bild->H) +
                               ";Quittung.png\r\n"),
              std::string::npos)
        << gespeichert;
    EXPECT_NE(gespeichert.find(";BITMAP;"), std::string::npos);
    EXPECT_NE(gespeichert.find(";Zahlungserinnerung.png;"), std::string::npos);
    EXPECT_EQ(gespeichert.find("\r\n") , gespeichert.find('\n') - 1);

    // The test print draws the background picture and the picture elements.
    d.MenuTestausgabe->Klick();
    ASSERT_EQ(drucker.Blaetter.size(), 1u);
    std::string bilder;
    for (const std::string& a : drucker.Blaetter[0].Aufrufe)
        if (a.rfind("Bild ", 0) == 0) bilder += a + "|";
    EXPECT_NE(bilder.find("Formulare/Quittung.png"), std::string::npos) << bilder;
    EXPECT_NE(bilder.find("Formulare/Zahlungserinnerung.png"), std::string::npos) << bilder;

    // Reopened in a second editor and saved without a change: the same bytes.
    Fenster->Menuepunkt("FormulardialogEditierenPunkt")->Klick();
    ASSERT_EQ(Dialogeditoren().size(), 2u);
    tDialogeditor& e = *Dialogeditoren()[1];
    Schicht->Dateidialogantworten.push_back((ordner / "Neu.DLG").string());
    e.MenuOeffnen->Klick();
    ASSERT_EQ(e.Flaeche->Dokument.Elemente.size(), 4u);
    EXPECT_TRUE(e.Flaeche->BildGeladen);
    EXPECT_FALSE(e.DialogVeraendert());
    e.MenuSpeichern->Klick();
    EXPECT_EQ(DateiLesen(ordner / "Neu.DLG"), gespeichert);

    // Removing the picture: the elements stay where they are on screen, the file has no
    // picture; undo brings it back.
    const std::int32_t oben = e.Flaeche->ElementControl(0)->Oben();
    Schicht->Dateidialogantworten.push_back(std::nullopt);
    Schicht->Meldungsantworten.push_back(mrYes);
    e.MenuSchablone->Klick();
    EXPECT_FALSE(e.Flaeche->Dokument.Bild);
    EXPECT_FALSE(e.Flaeche->BildGeladen);
    EXPECT_EQ(e.Flaeche->ElementControl(0)->Oben(), oben);
    e.MenuSpeichern->Klick();
    EXPECT_EQ(DateiLesen(ordner / "Neu.DLG").find("HINTERGRUNDBITMAP"), std::string::npos);
    e.Flaeche->BeiTasteNieder('Z', ssCtrl);
    ASSERT_TRUE(e.Flaeche->Dokument.Bild);
    EXPECT_TRUE(e.Flaeche->BildGeladen);
    EXPECT_EQ(e.Flaeche->Dokument.Elemente.size(), 4u);
    EXPECT_EQ(e.Flaeche->ElementControl(0)->Oben(), oben);
}

}  // namespace
}  // namespace km
