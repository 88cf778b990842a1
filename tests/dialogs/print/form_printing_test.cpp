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
    EXPECT_EQ(GeschriebeneDateiMeldung(), "Gedruckt auf Attrappe");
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

// Without any printer the print offers a PDF file, as the editor's print dialog does:
// "Nein" prints nothing and leaves the caption; "Ja" lets the user choose the file,
// proposed under the form's name and the day in the firm's directory.
TEST_F(Formulardruck, OhneDruckerWirdEinePdfDateiAngeboten) {
    Drucker_->Namen.clear();
    KMForm& f = Laden(std::string(Formkopf) + Elemente);
    const std::string titel = f.Beschriftung();
    EXPECT_EQ(titel, "Mahnung - Es ist kein gültiger Drucker ausgewählt");
    attrappe->Meldungsantworten = {mrNo};
    EXPECT_FALSE(FormularDrucken(f));
    EXPECT_EQ(Meldungstexte(), std::vector<std::string>{"Auf Ihrem Computer wurden gar keine Drucker installiert! "
                                                        "Soll in eine PDF-Datei gedruckt werden?"});
    EXPECT_TRUE(attrappe->Dateidialoge.empty());
    EXPECT_EQ(f.Beschriftung(), titel);
    EXPECT_EQ(Drucker_->Begonnen, 0);

    const std::string datei = (Jahr / "mahnung.pdf").string();
    attrappe->Meldungsantworten = {mrYes};
    attrappe->Dateidialogantworten.push_back(datei);
    EXPECT_TRUE(FormularDrucken(f));
    ASSERT_EQ(attrappe->Dateidialoge.size(), 1u);
    const tDateidialogAuftrag& wahl = attrappe->Dateidialoge[0];
    EXPECT_TRUE(wahl.Speichern);
    EXPECT_EQ(wahl.Titel, "In eine PDF-Datei drucken");
    EXPECT_EQ(std::filesystem::path(wahl.Dateiname).filename().string(), "Mahnung-" + HeuteIso() + ".pdf");
    EXPECT_EQ(Drucker_->Begonnen, 1);
    EXPECT_EQ(Drucker_->Ausgabedatei, datei);
    EXPECT_EQ(Drucker.GeschriebeneDatei, datei);
    // The caption names the file now.
    EXPECT_EQ(f.Beschriftung(), "Mahnung - drucken mit " + datei);
}

// Each kind of field keeps its alignment inside its box on the paper. The recording
// printer's letters are all as wide as 0.6 of their size (10 pt at 600 dpi: 50 dots)
// and as high as their size (83 dots); boxes from s = 6.2492: Links 40 is 250 dots,
// Breite 100 is 625 dots (right edge 875), Breite 150 is 937 (right edge 1187).
TEST_F(Formulardruck, FelderBleibenMitIhrerAusrichtungInIhremKasten) {
    KMForm& f = Laden(std::string(Formkopf) +
                      "Betrag;BETRAG;40;600;100;22;1.190,00;;clDefault;clDefault;Mono;10;;sichtbar;\r\n"
                      "Ort;FIXTEXTR;40;550;150;20;Ort, 15.12.2025;;clDefault;clDefault;Mono;10;;sichtbar;\r\n"
                      "Links;FIXTEXT;40;500;100;20;links;;clDefault;clDefault;Mono;10;;sichtbar;\r\n"
                      "Eingabe;EINGABE;40;475;100;22;Eingabe;;clDefault;clDefault;Mono;10;;sichtbar;\r\n"
                      "Lang;FIXMEHRZEIL;40;450;100;40;eins zwei drei vier fuenf sechs sieben;;clDefault;clDefault;"
                      "Mono;10;;sichtbar;\r\n"
                      "Schnitt;EINGABE;40;400;100;22;abcdefghijklmnopqrstuvwxyz;;clDefault;clDefault;Mono;10;;"
                      "sichtbar;\r\n"
                      "Gross;BETRAG;40;350;100;22;12.345.678,90;;clDefault;clDefault;Mono;10;;sichtbar;\r\n");
    ASSERT_TRUE(FormularDrucken(f));
    ASSERT_EQ(Drucker_->Blaetter.size(), 1u);
    struct Fall {
        const char* Text;
        std::int32_t X;
        std::int32_t Y;
    };
    // Y = P - round(Unten s), P = 6600; a wrapped line 83 dots below the one before.
    const Fall erwartet[] = {
        {"1.190,00", 875 - 8 * 50, 6600 - 3750},          // ends at the right edge
        {"Ort, 15.12.2025", 1187 - 15 * 50, 6600 - 3437},  // ends at the right edge
        {"links", 250, 6600 - 3125},
        {"Eingabe", 250, 6600 - 2968},
        // 12 letters fit a line; the box (round(40 s) = 250 dots) takes three lines, the
        // last of them cut at the edge.
        {"eins zwei", 250, 6600 - 2812},
        {"drei vier", 250, 6600 - 2812 + 83},
        {"fuenf sechs", 250, 6600 - 2812 + 166},
        // One line only: cut at the edge.
        {"abcdefghijkl", 250, 6600 - 2500},
        // An amount is never cut: 13 letters of 50 dots are too wide, of 9 pt (45 dots)
        // they fit, ending at the right edge.
        {"12.345.678,90", 875 - 13 * 45, 6600 - 2187},
    };
    const auto& laeufe = Drucker_->Blaetter[0].Textlaeufe;
    ASSERT_EQ(laeufe.size(), std::size(erwartet));
    for (std::size_t i = 0; i < laeufe.size(); ++i) {
        SCOPED_TRACE(erwartet[i].Text);
        EXPECT_EQ(laeufe[i].Text, erwartet[i].Text);
        EXPECT_EQ(laeufe[i].X, erwartet[i].X);
        EXPECT_EQ(laeufe[i].Y, erwartet[i].Y);
        // Printed on the paper as it is: no white ground over the picture behind it.
        EXPECT_EQ(laeufe[i].Pinselfarbe, clNone);
    }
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
