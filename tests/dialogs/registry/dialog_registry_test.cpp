// The dialog registry: one window per file and kind in tables of 50 slots, found again
// while the file is unchanged, made afresh in the same slot when it changed, kept in
// place while a run or an editor holds it, and the script's walk over a form's elements.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "base/text/code_pages.h"
#include "dialogs/command_codes.h"
#include "dialogs/registry/dialog_registry.h"
#include "dialogs/window/element_behaviour.h"
#include "dialogs/window/kmform.h"
#include "tests/dialogs/dialogs_fixture.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

const std::string Formular =
    "DIALOG;DIALOG;100;100;300;200;Kasse\r\n"
    "Tag;DATUM;10;150;90;24;01.01.24;;clDefault;clDefault;;-1;Pflicht;sichtbar;\r\n"
    "Summe;BETRAG;10;110;90;24;0,00;;clDefault;clDefault;;-1;Pflicht;sichtbar;\r\n"
    "Beleg;BELEGNR;10;70;90;24;K-09;;clDefault;clDefault;;-1;Wahlweise;sichtbar;\r\n";

class Register : public DialogeTest {
  protected:
    void SetUp() override {
        DialogeTest::SetUp();
        DialogregisterInitialisieren();
        Dialogregister.HauptfensterPosten = [this](std::int32_t code, std::int32_t arg) {
            Gepostet.emplace_back(code, arg);
        };
        DialogknopfHaken.HauptfensterPosten = Dialogregister.HauptfensterPosten;
        Dialogregister.Fensterfabrik = [this] {
            ++Gemacht;
            return Erzeugen<KMForm>(nullptr);
        };
        DateiSchreiben("Formulare/Kasse.DLG", Formular);
    }
    void TearDown() override {
        AlleDialogeFreigeben();
        Dialogregister = tDialogregister{};
        DialogknopfHaken = tDialogknopfHaken{};
        DialogeTest::TearDown();
    }
    // Gives the file another modification time, as an edit on disk does.
    void Aendern(const std::string& name, const std::string& inhalt) {
        const fs::path p = Jahr / name;
        const auto vorher = fs::last_write_time(p);
        DateiSchreiben(name, inhalt);
        fs::last_write_time(p, vorher + std::chrono::seconds(5));
    }
    std::int32_t Anzahl(std::int32_t code) const {
        std::int32_t n = 0;
        for (const auto& [c, a] : Gepostet) n += c == code;
        return n;
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> Gepostet;
    std::int32_t Gemacht = 0;
};

TEST_F(Register, DasselbeFormularZweimalEinPlatzEinCode30) {
    EXPECT_EQ(AktiviereFormular_I("Kasse.DLG"), 1);
    KMForm* erstes = DialogImPlatz(1, 1);
    ASSERT_NE(erstes, nullptr);
    EXPECT_EQ(erstes->Registerplatz, 1);
    EXPECT_EQ(erstes->Dokument.Art, 1);
    // The user changed a value; asking again re-initialises the same window and keeps
    // the value (showing a form computes it anew; a booking dialog only after it was
    // closed, so that "+ähnlicher" offers the last entries).
    erstes->Dokument.Elemente[1].Beschriftung = "99,00";
    bool existierte = false;
    EXPECT_EQ(NeuerDialogEvtlCreate(1, "Kasse.DLG", existierte), 1);
    EXPECT_TRUE(existierte);
    EXPECT_EQ(AktiviereFormular_I("Kasse.DLG"), 1);
    EXPECT_EQ(DialogImPlatz(1, 1), erstes);
    EXPECT_EQ(erstes->Dokument.Elemente[1].Beschriftung, "99,00");
    EXPECT_EQ(Gemacht, 1);
    EXPECT_EQ(Anzahl(Botschaft::NeuesFormularInMenu), 1);
    EXPECT_EQ(Gepostet.front(), std::make_pair(Botschaft::NeuesFormularInMenu, 1));
    // The kinds have tables of their own.
    DateiSchreiben("Buchungsdialoge/Kasse.DLG", Formular);
    EXPECT_EQ(AktiviereBuchungsdialog_I("Kasse.DLG"), 1);
    EXPECT_NE(DialogImPlatz(0, 1), erstes);
    EXPECT_EQ(Anzahl(Botschaft::NeuesFormularInMenu), 1);
}

TEST_F(Register, GeaenderteDateiGibtNeuesFensterImSelbenPlatz) {
    ASSERT_EQ(AktiviereFormular_I("Kasse.DLG"), 1);
    Aendern("Formulare/Kasse.DLG", Formular + "Neu;EINGABE;10;30;90;24;x;;clDefault;clDefault;;-1;;sichtbar;\r\n");
    bool existierte = false;
    EXPECT_EQ(NeuerDialogEvtlCreate(1, "Kasse.DLG", existierte), 1);
    EXPECT_TRUE(existierte);
    EXPECT_EQ(Gemacht, 2);
    EXPECT_EQ(DialogImPlatz(1, 1)->Dokument.Elemente.size(), 4u);
    EXPECT_EQ(DialogImPlatz(1, 1)->Registerplatz, 1);
}

TEST_F(Register, NamenMitAnderenGrossbuchstabenSindZweiPlaetze) {
    DateiSchreiben("Formulare/KASSE.DLG", Formular);
    EXPECT_EQ(AktiviereFormular_I("Kasse.DLG"), 1);
    EXPECT_EQ(AktiviereFormular_I("KASSE.DLG"), 2);
    EXPECT_EQ(AktiviereFormular_I("Kasse.DLG"), 1);
    EXPECT_EQ(Anzahl(Botschaft::NeuesFormularInMenu), 2);
    EXPECT_EQ(DialogSuchen(1, "KASSE.DLG"), DialogImPlatz(1, 2));
    EXPECT_EQ(DialogSuchen(1, "kasse.dlg"), nullptr);
}

TEST_F(Register, ElementdefinitionenMitBildlaufleistenUndEnde) {
    const std::int32_t platz = AktiviereFormular_I("Kasse.DLG");
    KMForm& f = *DialogImPlatz(1, platz);
    std::vector<std::string> gelesen;
    for (int i = 0; i < 7; ++i) gelesen.push_back(NaechsteElementdefinition(f));
    EXPECT_EQ(gelesen, (std::vector<std::string>{"", "", "01.01.24", "0,00", "K-09", "!!!ENDE", "!!!ENDE"}));
    // Activating again starts the walk anew; a value goes to the element at the iterator.
    AktiviereFormular_I("Kasse.DLG");
    NaechsteElementdefinition(f);
    ElementwertSetzen(f, "an der Bildlaufleiste");
    NaechsteElementdefinition(f);
    NaechsteElementdefinition(f);
    NaechsteElementdefinition(f);
    ElementwertSetzen(f, "123,45");
    EXPECT_EQ(f.Dokument.Elemente[1].Eig.Skriptwert, "123,45");
    for (std::size_t i : {0u, 2u}) EXPECT_EQ(f.Dokument.Elemente[i].Eig.Skriptwert, "");
    while (NaechsteElementdefinition(f) != "!!!ENDE") {}
    ElementwertSetzen(f, "hinter dem Ende");
    for (const auto& e : f.Dokument.Elemente) EXPECT_NE(e.Eig.Skriptwert, "hinter dem Ende");
}

// A script's print (***FORMULARDRUCK) prints what the script gave the elements: the
// values of plain elements too, not only of those that refer to others.
TEST_F(Register, SkriptdruckZeigtDieWerteDesSkripts) {
    DateiSchreiben("Formulare/Brief.DLG",
                   "DIALOG;DIALOG;100;100;300;200;Brief\r\n"
                   "Firma;FIXTEXT;10;150;200;20;[FIRMA];;clDefault;clDefault;;-1;Wahlweise;sichtbar;\r\n"
                   "Betrag;BETRAG;10;110;90;24;0,00;;clDefault;clDefault;;-1;Pflicht;sichtbar;\r\n"
                   "Doppelt;FIXTEXT;10;70;200;20;<Betrag> EUR;;clDefault;clDefault;;-1;Wahlweise;sichtbar;\r\n");
    const std::int32_t platz = AktiviereFormular_I("Brief.DLG");
    KMForm& f = *DialogImPlatz(1, platz);
    // The script engine walks the definitions and gives each its expanded value.
    for (const char* wert : {"", "", "Muster und Partner", "12,50", "<Betrag> EUR"}) {
        NaechsteElementdefinition(f);
        ElementwertSetzen(f, wert);
    }
    std::vector<std::string> beimDruck;
    Dialogregister.FormularDrucken = [&](KMForm& g, bool) {
        for (std::size_t i = 0; i < g.Dokument.Elemente.size(); ++i)
            beimDruck.push_back(TextAusUtf8(g.ElementControl(i)->Beschriftung()));
    };
    FormularslotDrucken(platz, false);
    EXPECT_EQ(beimDruck, (std::vector<std::string>{"Muster und Partner", "12,50", "12,50 EUR"}));
}

TEST_F(Register, Die51teDateiWirdAbgelehnt) {
    for (int i = 1; i <= 51; ++i) DateiSchreiben("Formulare/F" + std::to_string(i) + ".DLG", Formular);
    for (int i = 1; i <= 50; ++i) ASSERT_EQ(AktiviereFormular_I("F" + std::to_string(i) + ".DLG"), i);
    attrappe->Meldungen.clear();
    EXPECT_EQ(AktiviereFormular_I("F51.DLG"), 0);
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_NE(attrappe->Meldungen[0].Text.find("F51.DLG"), std::string::npos);
    EXPECT_EQ(Anzahl(Botschaft::NeuesFormularInMenu), 50);
    EXPECT_EQ(Gemacht, 50);
    // The files already there are still served.
    EXPECT_EQ(AktiviereFormular_I("F50.DLG"), 50);
    // A booking dialog of a missing file takes no slot either.
    EXPECT_EQ(AktiviereBuchungsdialog_I("fehlt.DLG"), 0);
    EXPECT_EQ(DialogImPlatz(0, 1), nullptr);
    EXPECT_TRUE(Dialogregister.AktivierteBuchungsdialoge.empty());
}

TEST_F(Register, GeaenderteDateiWaehrendEinLaufWartetBehaeltDasFenster) {
    const std::int32_t platz = AktiviereFormular_I("Kasse.DLG");
    FormularAnzeigen(platz, true);
    KMForm* wartend = DialogImPlatz(1, platz);
    ASSERT_TRUE(wartend->Sichtbar());
    Aendern("Formulare/Kasse.DLG", Formular + "Neu;EINGABE;10;30;90;24;x;;clDefault;clDefault;;-1;;sichtbar;\r\n");
    EXPECT_EQ(AktiviereFormular_I("Kasse.DLG"), platz);
    EXPECT_EQ(DialogImPlatz(1, platz), wartend);
    EXPECT_EQ(wartend->Dokument.Elemente.size(), 4u);
    EXPECT_EQ(Gemacht, 1);
    EXPECT_EQ(Anzahl(Botschaft::ThreadFortsetzen), 0);
    // Its close lets the run go on, once.
    wartend->Schliessen();
    EXPECT_FALSE(wartend->Sichtbar());
    EXPECT_EQ(Anzahl(Botschaft::ThreadFortsetzen), 1);
    wartend->Show();
    wartend->Schliessen();
    EXPECT_EQ(Anzahl(Botschaft::ThreadFortsetzen), 1);
    // An editor's dialog is kept in the same way.
    KMForm* buchung = DialogImPlatz(0, AktiviereBuchungsdialog_I("Formulare/Kasse.DLG"));
    ASSERT_NE(buchung, nullptr);
    buchung->OeffnenderEditor = 77;
    Aendern("Formulare/Kasse.DLG", Formular);
    bool existierte = false;
    NeuerDialogEvtlCreate(0, "Formulare/Kasse.DLG", existierte);
    EXPECT_EQ(DialogImPlatz(0, 1), buchung);
    EXPECT_EQ(buchung->Dokument.Elemente.size(), 3u);
    buchung->OeffnenderEditor = 0;
}

TEST_F(Register, FormularAnzeigenRechnetUndZeigt) {
    Dialogregister.AktuellesJahr = [] { return 2024; };
    const std::int32_t platz = AktiviereFormular_I("Kasse.DLG");
    KMForm& f = *DialogImPlatz(1, platz);
    f.LetzterKnopf = kmpTyp::kmpButtonUeb;
    f.Vollstaendig = true;
    FormularAnzeigen(platz, false);
    EXPECT_TRUE(f.Sichtbar());
    EXPECT_EQ(f.Buchungsjahr, 2024);
    EXPECT_EQ(f.LetzterKnopf, kmpTyp::kmp_no);
    EXPECT_FALSE(f.Vollstaendig);
    f.Schliessen();
    EXPECT_EQ(Anzahl(Botschaft::ThreadFortsetzen), 0);
}

TEST_F(Register, BelegnummernMerkenUndWeiterzaehlen) {
    KMForm& f = *DialogImPlatz(1, AktiviereFormular_I("Kasse.DLG"));
    BelegnummernWeiterzaehlen(f);
    EXPECT_EQ(f.Dokument.Elemente[2].Beschriftung, "K-09");  // nothing remembered yet
    BelegnummernMerken(f);
    BelegnummernWeiterzaehlen(f);
    EXPECT_EQ(f.Dokument.Elemente[2].Beschriftung, "K-10");
    EXPECT_EQ(f.Dokument.Elemente[2].Eig.Merktext, "K-09");
    EXPECT_EQ(f.Dokument.Elemente[0].Eig.Merktext, "");
}

TEST_F(Register, DruckenUeberDenHakenUndFreigeben) {
    const std::int32_t platz = AktiviereFormular_I("Kasse.DLG");
    FormularslotDrucken(platz, false);  // no printing yet: only a log line
    std::vector<std::pair<KMForm*, bool>> gedruckt;
    Dialogregister.FormularDrucken = [&](KMForm& f, bool einrichten) { gedruckt.emplace_back(&f, einrichten); };
    bool abbrechen = true;
    Dialogregister.DruckerSetupZeigen = [&] { return !abbrechen; };
    FormularslotDrucken(platz, true);
    EXPECT_TRUE(gedruckt.empty());
    abbrechen = false;
    FormularslotDrucken(platz, true);
    FormularslotDrucken(platz + 1, false);
    ASSERT_EQ(gedruckt.size(), 1u);
    EXPECT_EQ(gedruckt[0].first, DialogImPlatz(1, platz));
    AlleDialogeFreigeben();
    EXPECT_EQ(DialogImPlatz(1, platz), nullptr);
    // A window freed elsewhere leaves its slot.
    KMForm* f = DialogImPlatz(1, AktiviereFormular_I("Kasse.DLG"));
    delete f;
    EXPECT_EQ(DialogImPlatz(1, 1), nullptr);
}

}  // namespace
}  // namespace km::test
