// Printing a form on the recording printer: where the picture and the captions land on
// the page (figures worked out by hand for a 600 dpi printer and a 96 dpi screen), what
// is left out, the caption that names the printer, a computer without printers and a
// form whose mandatory fields are empty.
#include "dialogs/print/form_printing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "dialogs/window/kmform.h"
#include "dialogs_fixture.h"
#include "forms/printer.h"

namespace km::test {
namespace {

// 600 dpi: round(600000 / 25.4) = 23622 dots per metre; 96 dpi: round(96000 / 25.4) =
// 3780 pixels per metre; s = 23622 / 3780 = 6.2492.
constexpr const char* Formkopf =
    ".WIN\r\n// KALMOREN Formulardialog\r\nDIALOG;DIALOG;100;100;400;300;Mahnung\r\n";
constexpr const char* Elemente =
    "Name;EINGABE;40;100;150;22;Frau Muster;;clDefault;clDefault;;-1;Pflicht;sichtbar;\r\n"
    "Versteckt;FIXTEXT;40;150;100;22;geheim;;clDefault;clDefault;;-1;;unsichtbar;\r\n"
    "Knopf;BUTTONDRUCKEN;40;20;90;25;Drucken;;clDefault;clDefault;;-1;;sichtbar;\r\n";

class Formulardruck : public DialogeTest {
  protected:
    std::optional<tDruckschichtAttrappe> Drucker_;
    std::unique_ptr<KMForm> Form;

    void SetUp() override {
        DialogeTest::SetUp();
        DruckerInitialisieren();
        Drucker_.emplace();
        std::filesystem::create_directories(Jahr / "Formulare");
    }
    void TearDown() override {
        Form.reset();
        FormularPflichtfelderPruefen = nullptr;
        Drucker_.reset();
        DialogeTest::TearDown();
    }

    // A PNG of the given size: only its header, which is all the window reads.
    void PngSchreiben(const std::string& name, std::uint32_t breite, std::uint32_t hoehe) {
        std::ofstream aus(Jahr / "Formulare" / name, std::ios::binary);
        const unsigned char kopf[] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        aus.write(reinterpret_cast<const char*>(kopf), sizeof kopf);
        for (std::uint32_t v : {breite, hoehe}) {
            const char be[] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                               static_cast<char>(v)};
            aus.write(be, 4);
        }
        aus.write("\x08\x02\x00\x00\x00", 5);
    }

    KMForm& Laden(const std::string& inhalt) {
        std::ofstream(Jahr / "Formulare" / "Mahnung.DLG", std::ios::binary) << inhalt;
        Form.reset(Erzeugen<KMForm>(nullptr));
        Form->Dokument.Art = 1;
        EXPECT_TRUE(Form->DialogLaden("Mahnung.DLG", true));
        Form->Show();
        return *Form;
    }

    std::vector<std::string> Meldungstexte() const {
        std::vector<std::string> t;
        for (const tMeldung& m : attrappe->Meldungen) t.push_back(m.Text);
        return t;
    }
};

TEST_F(Formulardruck, OhneBildSteht_Unten100_100MalSUeberDemSeitenende) {
    KMForm& f = Laden(std::string(Formkopf) + Elemente);
    EXPECT_EQ(f.Beschriftung(), "Mahnung - drucken mit Attrappe");
    ASSERT_TRUE(FormularDrucken(f));
    ASSERT_EQ(Drucker_->Blaetter.size(), 1u);
    const auto& blatt = Drucker_->Blaetter[0];
    // Only the visible field: the hidden text and the button are not printed.
    ASSERT_EQ(blatt.Textlaeufe.size(), 1u);
    EXPECT_EQ(blatt.Textlaeufe[0].Text, "Frau Muster");
    EXPECT_EQ(blatt.Textlaeufe[0].X, 250);       // round(40 s) = round(249.97)
    EXPECT_EQ(blatt.Textlaeufe[0].Y, 6600 - 625);  // P - round(100 s)
    EXPECT_EQ(Drucker_->Titel, "Mahnung - drucken mit Attrappe");
    // The caption names the printer again afterwards.
    EXPECT_EQ(f.Beschriftung(), "Mahnung - drucken mit Attrappe");
    EXPECT_TRUE(Meldungstexte().empty());
}

TEST_F(Formulardruck, BildUndBildelementImMassstab) {
    // 600 x 300 dots at 300 dpi are 192 x 96 screen pixels.
    PngSchreiben("Kopf.png", 600, 300);
    PngSchreiben("Logo.png", 10, 10);
    KMForm& f = Laden(std::string(Formkopf) + "HINTERGRUNDBITMAP;HINTERGRUNDBITMAP;10;50;0;20;Kopf.png\r\n" +
                      Elemente + "Logo;BITMAP;300;200;50;40;;Logo.png;clDefault;clDefault;;-1;;sichtbar;\r\n");
    ASSERT_TRUE(f.BildGeladen);
    const tFormularseite seite = FormularseiteBerechnen(f, 6600, 23622, 23622, 3780);
    EXPECT_EQ(seite.Stiftbreite, 12);  // round(23622 x 0.05 / 100) = round(11.81)
    ASSERT_EQ(seite.Schritte.size(), 3u);
    const auto& bild = seite.Schritte[0];
    EXPECT_EQ(bild.Art, tFormulardruckschritt::tArt::Bild);
    // left round((10 + 10) s) = 125; top P - round(96 s) - round((50 - 20) s) = 6600 - 600 - 187.
    EXPECT_EQ(bild.Ziel, (tRechteck{125, 5813, 125 + 1200, 5813 + 600}));
    EXPECT_EQ(bild.Datei, "Formulare/Kopf.png");
    const auto& text = seite.Schritte[1];
    EXPECT_EQ(text.Art, tFormulardruckschritt::tArt::Text);
    EXPECT_EQ(text.X, 312);          // round((10 + 40) s) = round(312.46)
    EXPECT_EQ(text.Y, 6600 - 500);   // P - round((100 - 20) s) = P - round(499.94)
    const auto& logo = seite.Schritte[2];
    EXPECT_EQ(logo.Art, tFormulardruckschritt::tArt::Bild);
    // left round(310 s) = 1937; top P - round(40 s) - round(180 s) = 6600 - 250 - 1125.
    EXPECT_EQ(logo.Ziel, (tRechteck{1937, 5225, 1937 + 312, 5225 + 250}));
    EXPECT_EQ(logo.Datei, "Formulare/Logo.png");

    // The printer draws the same list.
    ASSERT_TRUE(FormularDrucken(f));
    const auto& aufrufe = Drucker_->Blaetter.at(0).Aufrufe;
    ASSERT_EQ(aufrufe.size(), 3u);
    EXPECT_EQ(aufrufe[0].rfind("Bild ", 0), 0u);
    EXPECT_NE(aufrufe[0].find("Formulare/Kopf.png"), std::string::npos);
}

TEST_F(Formulardruck, OhneDruckerMeldungUndUnveraenderterTitel) {
    Drucker_->Namen.clear();
    KMForm& f = Laden(std::string(Formkopf) + Elemente);
    const std::string titel = f.Beschriftung();
    EXPECT_EQ(titel, "Mahnung - Es ist kein gültiger Drucker ausgewählt");
    EXPECT_FALSE(FormularDrucken(f));
    EXPECT_EQ(Meldungstexte(), std::vector<std::string>{"Kein gültiger Drucker ausgewählt!"});
    EXPECT_EQ(f.Beschriftung(), titel);
    EXPECT_EQ(Drucker_->Begonnen, 0);
}

TEST_F(Formulardruck, UnvollstaendigesFormularFragt) {
    KMForm& f = Laden(std::string(Formkopf) + Elemente);
    std::int32_t geprueft = 0;
    FormularPflichtfelderPruefen = [&](KMForm&) {
        ++geprueft;
        return false;
    };
    attrappe->Meldungsantworten = {mrNo, mrYes};
    EXPECT_FALSE(FormularDrucken(f));
    EXPECT_EQ(Drucker_->Begonnen, 0);
    EXPECT_TRUE(FormularDrucken(f));
    EXPECT_EQ(Drucker_->Begonnen, 1);
    EXPECT_EQ(geprueft, 2);
    ASSERT_EQ(attrappe->Meldungen.size(), 2u);
    EXPECT_EQ(attrappe->Meldungen[0].Text, "Das Formular wurde nicht vollständig ausgefüllt. Trotzdem ausdrucken?");
}

TEST_F(Formulardruck, DruckerwahlAendertDenTitel) {
    Drucker_->Namen = {"Erster", "Zweiter"};
    KMForm& f = Laden(std::string(Formkopf) + Elemente);
    EXPECT_EQ(f.Beschriftung(), "Mahnung - drucken mit Erster");
    Drucker_->EinrichtungWaehlt = "Zweiter";
    DruckerSetupZeigen(f);
    EXPECT_EQ(Drucker_->Einrichtungen, 1);
    EXPECT_EQ(f.Beschriftung(), "Mahnung - drucken mit Zweiter");
    // A form without a print button keeps its plain title.
    KMForm& g = Laden(std::string(Formkopf) + "Name;EINGABE;40;100;150;22;x;;clDefault;clDefault;;-1;;sichtbar;\r\n");
    EXPECT_EQ(g.Beschriftung(), "Mahnung");
}

}  // namespace
}  // namespace km::test
