// Reading and writing dialog files: the line format, the code-page switch, the
// messages of faulty lines, and round trips that must give back what was saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/text/cp1252_literal.h"
#include "dialogs/dlgfile/dialog_document.h"
#include "user_data_fixture.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

class Dialogdatei : public NutzerdatenTest {
  protected:
    void Schreiben(const fs::path& pfad, const std::string& inhalt) {
        fs::create_directories(pfad.parent_path());
        std::ofstream(pfad, std::ios::binary) << inhalt;
    }
    static std::string Lesen(const fs::path& pfad) {
        std::ifstream ein(pfad, std::ios::binary);
        std::stringstream s;
        s << ein.rdbuf();
        return s.str();
    }
};

TEST_F(Dialogdatei, FelderTrennenBehaeltDreissigFelderUndKuerztAuf255) {
    EXPECT_EQ(FelderTrennen("a;;b", ';'), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(FelderTrennen("", ';').size(), 1u);
    std::string viele;
    for (int i = 0; i < 40; ++i) viele += std::to_string(i) + ";";
    const auto f = FelderTrennen(viele, ';');
    ASSERT_EQ(f.size(), 30u);
    EXPECT_EQ(f[29], "29");  // the 31st field does not spill into the 30th
    EXPECT_EQ(FelderTrennen(std::string(300, 'x'), ';')[0].size(), 255u);
}

TEST_F(Dialogdatei, SchluesselwoerterInGrossbuchstaben) {
    EXPECT_EQ(ElementtypSuchen("eingabe"), kmpTyp::kmpEingabefeld);
    EXPECT_EQ(ElementtypSuchen("BUTTONDRUSETUP"), kmpTyp::kmpButtonDruckerSetup);
    EXPECT_EQ(ElementtypSuchen("xxxbuttonafatyp"), kmpTyp::xxxkmpButtonAfaTyp);
    EXPECT_EQ(ElementtypSuchen("DIALOG"), kmpTyp::kmp_no);
    EXPECT_EQ(ElementtypSuchen(""), kmpTyp::kmp_no);
    for (int i = 1; i <= ElementtypAnzahl; ++i)
        EXPECT_EQ(ElementtypSuchen(ElementtypSchluessel(static_cast<kmpTyp>(i))), static_cast<kmpTyp>(i)) << i;
}

TEST_F(Dialogdatei, LesenUmschaltungKommentareUndKurzeZeilen) {
    // "\x8E" is the IBM code of 'Ä'; after ".WIN" the same byte stays as it is.
    Schreiben("Buchungsdialoge/t.dlg",
              "// Kommentar\n"
              "DIALOG;dialog;1;2;3;4;falsch\n"
              "DIALOG;DIALOG;10;20;300;200;Titel   \n"
              ".IBM\n"
              "*\x8E Kommentar\n"
              "A;eingabe;1;2;3;4;\x8E\n"
              ".win\n"
              "B;FIXTEXT;5;6;7;8;\x8E;;;;;;\n"
              "C;UNBEKANNT;1;1;1;1;x\n");
    tDialogdokument d;
    ASSERT_TRUE(DialogdateiLaden(d, "t.dlg", true));
    // The blanks that end the line are the title's: a save writes them back.
    EXPECT_EQ(d.Titel, "Titel   ");
    EXPECT_EQ(d.Links, 10);
    EXPECT_EQ(d.Unten, 20);
    ASSERT_EQ(d.Elemente.size(), 2u);
    EXPECT_EQ(d.Elemente[0].Eig.Typ, kmpTyp::kmpEingabefeld);
    EXPECT_EQ(d.Elemente[0].Eig.Definition, std::string("Ä"_cp));
    EXPECT_EQ(d.Elemente[1].Eig.Definition, "\x8E");
    // A line that ends after field 12: optional, invisible, no memory text.
    EXPECT_FALSE(d.Elemente[1].Eig.Pflicht);
    EXPECT_FALSE(d.Elemente[1].Eig.Sichtbar);
    EXPECT_TRUE(d.Elemente[1].Eig.Merktext.empty());
    EXPECT_NE(d.Dateialter, 0);
    EXPECT_TRUE(attrappe->Meldungen.empty());
}

TEST_F(Dialogdatei, FalscheZahlenKostenNurIhreZeile) {
    Schreiben("Formulare/f.dlg",
              "A;EINGABE;1;x;3;4;a\n"
              "B;EINGABE;1;2;;4;b\n"
              "C;EINGABE;1;2;3;4;c\n");
    tDialogdokument d;
    d.Art = 1;
    ASSERT_TRUE(DialogdateiLaden(d, "f.dlg", true));
    ASSERT_EQ(d.Elemente.size(), 1u);
    EXPECT_EQ(d.Elemente[0].Eig.Name, "C");
    ASSERT_EQ(attrappe->Meldungen.size(), 2u);
    EXPECT_EQ(attrappe->Meldungen[0].Text, "Fehler in Zeile \"A;EINGABE;1;x;3;4;a\": Zahl fehlt an Pos. 3-6");
}

TEST_F(Dialogdatei, FehlendeDateiMeldetSich) {
    tDialogdokument d;
    EXPECT_FALSE(DialogdateiLaden(d, "fehlt.dlg", true));
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_EQ(attrappe->Meldungen[0].Text, "Dateiname fehlt.dlg nicht gefunden");
}

tDialogdokument Beispiel() {
    tDialogdokument d;
    d.Art = 1;
    d.Titel = std::string("Überweisung für Müller"_cp);
    d.Links = 100;
    d.Unten = 50;
    d.Breite = 640;
    d.Hoehe = 480;
    d.Bild = tHintergrundbild{"bild.png", 3, 4, 77};
    tDialogelement a;
    a.Eig.Name = "Betrag1";
    a.Eig.Merktext = "12,50";
    a.Eig.Definition = "<B>+1";
    a.Eig.Pflicht = a.Eig.Sichtbar = true;
    a.Eig.Links = 5;
    a.Eig.Unten = -7;
    a.Eig.Breite = 80;
    a.Eig.Hoehe = 21;
    a.Eig.Typ = kmpTyp::kmpBetrag;
    a.Farbe = clYellow;
    a.Schriftfarbe = 0x123456;
    a.Schriftname = "Arial";
    a.Schriftgroesse = 11;
    tDialogelement b;
    b.Eig.Name = "Wahl";
    b.Eig.Text2 = "zweit";
    b.Eig.Definition = "Farbe'2'3|rot'r|gr\xFCn'g";
    b.Eig.Links = 1;
    b.Eig.Unten = 2;
    b.Eig.Breite = 3;
    b.Eig.Hoehe = 4;
    b.Eig.Typ = kmpTyp::kmpRadioSonst;
    tDialogelement c;
    c.Eig.Name = "Ok";
    c.Eig.Definition = std::string("Übertragen"_cp);
    c.Eig.Sichtbar = true;
    c.Eig.Typ = kmpTyp::kmpButtonUeb;
    d.Elemente = {a, b, c};
    return d;
}

TEST_F(Dialogdatei, RundreiseGibtAllesZurueck) {
    tDialogdokument d = Beispiel();
    ASSERT_TRUE(DialogdateiSchreiben(d, "rund.dlg"));
    const std::string text = Lesen("Formulare/rund.dlg");
    // A new dialog is written with CR LF, as the firm's other text files.
    EXPECT_EQ(text.substr(0, 37), ".WIN\r\n// KALMOREN Formulardialog\r\nDIA");
    EXPECT_NE(text.find("Ok;BUTTONUEB;0;0;0;0;\xDC" "bertragen;;clDefault;clDefault;;-1;;sichtbar;\r\n"), std::string::npos)
        << text;

    tDialogdokument r;
    r.Art = 1;
    ASSERT_TRUE(DialogdateiLaden(r, "rund.dlg", true));
    EXPECT_EQ(r.Titel, d.Titel);
    EXPECT_EQ(std::tie(r.Links, r.Unten, r.Breite, r.Hoehe), std::tie(d.Links, d.Unten, d.Breite, d.Hoehe));
    ASSERT_TRUE(r.Bild);
    EXPECT_EQ(std::tie(r.Bild->Datei, r.Bild->X, r.Bild->Y, r.Bild->H), std::tie(d.Bild->Datei, d.Bild->X, d.Bild->Y, d.Bild->H));
    ASSERT_EQ(r.Elemente.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& x = d.Elemente[i];
        const auto& y = r.Elemente[i];
        EXPECT_EQ(std::tie(x.Eig.Name, x.Eig.Typ, x.Eig.Links, x.Eig.Unten, x.Eig.Breite, x.Eig.Hoehe, x.Eig.Definition,
                           x.Eig.Text2, x.Eig.Pflicht, x.Eig.Sichtbar, x.Eig.Merktext),
                  std::tie(y.Eig.Name, y.Eig.Typ, y.Eig.Links, y.Eig.Unten, y.Eig.Breite, y.Eig.Hoehe, y.Eig.Definition,
                           y.Eig.Text2, y.Eig.Pflicht, y.Eig.Sichtbar, y.Eig.Merktext))
            << i;
        EXPECT_EQ(std::tie(x.Farbe, x.Schriftfarbe, x.Schriftname, x.Schriftgroesse),
                  std::tie(y.Farbe, y.Schriftfarbe, y.Schriftname, y.Schriftgroesse))
            << i;
    }
    // The saved file reads back the same once more.
    ASSERT_TRUE(DialogdateiSchreiben(r, "rund2.dlg"));
    EXPECT_EQ(Lesen("Formulare/rund2.dlg"), text);
}

// A file read and written again unchanged keeps its bytes: its line ends (CR LF or
// LF), and the blanks that end a title or a memory text. A number or flag that ends a
// line still reads without the blanks after it.
TEST_F(Dialogdatei, LesenUndSchreibenBehaeltZeilenendenUndEndleerzeichen) {
    const std::string kopf = "DIALOG;DIALOG;10;20;300;200;Titel ";
    const std::string element = "Name;EINGABE;1;2;3;4;Vorgabe;;clDefault;clDefault;;-1;Pflicht;sichtbar;Merk  ";
    for (const std::string ende : {"\r\n", "\n"}) {
        const std::string text = ".WIN" + ende + "// KALMOREN Buchungsdialog" + ende + kopf + ende + element + ende;
        std::filesystem::create_directories("Buchungsdialoge");
        {
            std::ofstream aus("Buchungsdialoge/ende.dlg", std::ios::binary);
            aus << text;
        }
        tDialogdokument d;
        ASSERT_TRUE(DialogdateiLaden(d, "ende.dlg", true));
        EXPECT_EQ(d.Titel, "Titel ");
        ASSERT_EQ(d.Elemente.size(), 1u);
        EXPECT_EQ(d.Elemente[0].Eig.Merktext, "Merk  ");
        ASSERT_TRUE(DialogdateiSchreiben(d, "ende2.dlg"));
        EXPECT_EQ(Lesen("Buchungsdialoge/ende2.dlg"), text) << (ende.size() == 2 ? "CR LF" : "LF");
    }
    {
        std::ofstream aus("Buchungsdialoge/kurz.dlg", std::ios::binary);
        aus << "DIALOG;DIALOG;10;20;300;200  \r\nA;EINGABE;1;2;3;4 \r\nB;EINGABE;1;2;3;4;x;;;;;;Pflicht;sichtbar \r\n";
    }
    tDialogdokument d;
    ASSERT_TRUE(DialogdateiLaden(d, "kurz.dlg", true));
    EXPECT_EQ(d.Hoehe, 200);
    ASSERT_EQ(d.Elemente.size(), 2u);
    EXPECT_EQ(d.Elemente[0].Eig.Hoehe, 4);
    EXPECT_TRUE(d.Elemente[1].Eig.Sichtbar);
}

// A file written by hand, read and saved without a change, keeps every byte: its own
// comment lines, a record the reader passes over, an obligation field left empty or
// written in small letters, and a part in the IBM code page. Once an element changes,
// the file is written as the writer writes any dialog.
TEST_F(Dialogdatei, VonHandGeschriebeneDateiBleibtUnveraendertGespeichertGleich) {
    // "\x81" is the IBM code of 'ü', which the reader turns into the Windows code "\xFC".
    const std::string vonHand = "// Mahnung, von Hand geschrieben\r\n"
                                ".win\r\n"
                                "DIALOG;DIALOG;150;150;420;440;Mahnung\r\n"
                                "NOTIZ;UNBEKANNT;1;1;1;1;wird nicht gelesen\r\n"
                                "Text;FIXTEXT;20;160;380;20;Hinweis;;clDefault;clDefault;;-1;;sichtbar;\r\n"
                                ".IBM\r\n"
                                "* Gr\x81\xE1" "e\r\n"
                                "Gruss;FIXTEXT;20;75;300;20;Mit freundlichen Gr\x81\xE1" "en;;clDefault;clDefault;;-1;;sichtbar;\r\n"
                                "Betrag;BETRAG;40;100;100;22;0,00;;clDefault;clDefault;;-1;pflicht;sichtbar;\r\n";
    Schreiben("Formulare/Mahnung.DLG", vonHand);
    tDialogdokument d;
    d.Art = 1;
    ASSERT_TRUE(DialogdateiLaden(d, "Mahnung.DLG", true));
    ASSERT_EQ(d.Elemente.size(), 3u);
    EXPECT_EQ(d.Elemente[1].Eig.Definition, "Mit freundlichen Gr\xFC\xDF" "en");
    EXPECT_TRUE(d.Elemente[2].Eig.Pflicht);
    ASSERT_TRUE(DialogdateiSchreiben(d, "Mahnung.DLG"));
    EXPECT_EQ(Lesen("Formulare/Mahnung.DLG"), vonHand);
    // Saved under another name: the same bytes.
    ASSERT_TRUE(DialogdateiSchreiben(d, "Mahnung2.DLG"));
    EXPECT_EQ(Lesen("Formulare/Mahnung2.DLG"), vonHand);

    d.Elemente[0].Eig.Links = 30;
    ASSERT_TRUE(DialogdateiSchreiben(d, "Mahnung.DLG"));
    EXPECT_EQ(Lesen("Formulare/Mahnung.DLG"),
              ".WIN\r\n// KALMOREN Formulardialog\r\n"
              "DIALOG;DIALOG;150;150;420;440;Mahnung\r\n"
              "Text;FIXTEXT;30;160;380;20;Hinweis;;clDefault;clDefault;;-1;Wahlweise;sichtbar;\r\n"
              "Gruss;FIXTEXT;20;75;300;20;Mit freundlichen Gr\xFC\xDF" "en;;clDefault;clDefault;;-1;Wahlweise;sichtbar;\r\n"
              "Betrag;BETRAG;40;100;100;22;0,00;;clDefault;clDefault;;-1;Pflicht;sichtbar;\r\n");
    // The file now holds the writer's form; taking the change back writes that form,
    // since the hand-written bytes are no longer what the file holds.
    d.Elemente[0].Eig.Links = 20;
    ASSERT_TRUE(DialogdateiSchreiben(d, "Mahnung.DLG"));
    EXPECT_EQ(Lesen("Formulare/Mahnung.DLG").substr(0, 32), ".WIN\r\n// KALMOREN Formulardialog");
}

TEST_F(Dialogdatei, ZeilenDieAndersZuruecklesenWuerdenVerweigernDasSpeichern) {
    struct Fall {
        const char* was;
        void (*aendern)(tDialogdokument&);
    } faelle[] = {
        {"Semikolon im Titel", [](tDialogdokument& d) { d.Titel = "a;b"; }},
        {"Semikolon in Definition", [](tDialogdokument& d) { d.Elemente[1].Eig.Definition = "x;y"; }},
        {"zu lange Zeile", [](tDialogdokument& d) { d.Elemente[0].Eig.Definition = std::string(220, 'z'); }},
    };
    for (const auto& f : faelle) {
        tDialogdokument alt = Beispiel();
        ASSERT_TRUE(DialogdateiSchreiben(alt, "v.dlg"));
        const std::string vorher = Lesen("Formulare/v.dlg");
        attrappe->Meldungen.clear();
        tDialogdokument d = Beispiel();
        f.aendern(d);
        EXPECT_FALSE(DialogdateiSchreiben(d, "v.dlg")) << f.was;
        EXPECT_EQ(Lesen("Formulare/v.dlg"), vorher) << f.was;
        ASSERT_EQ(attrappe->Meldungen.size(), 1u) << f.was;
    }
    // The message names the element.
    EXPECT_NE(attrappe->Meldungen[0].Text.find("Betrag1"), std::string::npos);
}

TEST_F(Dialogdatei, GespeichertImProgrammverzeichnisLiestVomNutzerverzeichnis) {
    FirmaIstProgrammverzeichnis();
    const fs::path nutzer = Firma / "nutzer";
    fs::create_directories(nutzer);
    NutzerverzeichnisSpeichern(nutzer.string());
    // An older copy in the program directory must not be what reads back.
    Schreiben(Firma / "Formulare" / "n.dlg", "DIALOG;DIALOG;1;1;1;1;alt\n");
    tDialogdokument d = Beispiel();
    d.Titel = "neu";
    ASSERT_TRUE(DialogdateiSchreiben(d, "n.dlg"));
    EXPECT_TRUE(fs::exists(nutzer / "Formulare" / "n.dlg"));
    tDialogdokument r;
    r.Art = 1;
    ASSERT_TRUE(DialogdateiLaden(r, "n.dlg", true));
    EXPECT_EQ(r.Titel, "neu");
    EXPECT_EQ(r.Elemente.size(), 3u);
}

TEST_F(Dialogdatei, ElementnamenOhneRuecksichtAufGrossschreibung) {
    tDialogdokument d = Beispiel();
    EXPECT_FALSE(ElementnameFrei(d, "BETRAG1"));
    EXPECT_FALSE(ElementnameFrei(d, ""));
    EXPECT_TRUE(ElementnameFrei(d, "Betrag2"));
    EXPECT_EQ(ElementSuchen(d, "wahl"), &d.Elemente[1]);
    EXPECT_EQ(ElementSuchen(d, ""), nullptr);
    EXPECT_EQ(EindeutigerElementname(d, "BETRAG"), "BETRAG2");
    // A pasted line whose name exists gets the keyword and the next free number.
    const auto* e = DialogzeileLesen(d, "Betrag1;BETRAG;1;2;3;4;0,00", true, true);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Eig.Name, "BETRAG2");
}

}  // namespace
}  // namespace km::test
