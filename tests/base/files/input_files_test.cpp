#include "base/files/input_files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "base/text/cp1252_literal.h"
#include "base/settings/firm_settings.h"
#include "base/frontend.h"
#include "base/files/output_files.h"
#include "base/logic/thread_policy.h"
#include "base/text/code_pages.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

class EingabeTest : public test::FirmaTest {
  protected:
    struct Gelesen {
        std::vector<std::string> zeilen;
        std::vector<std::int32_t> nummern;
        bool abgebrochen = false;
    };

    static tkml* Oeffnen(const std::string& name, tEditortyp art = Edtyp::Buchungsdatei,
                         bool optional = false) {
        return tkml::resetdat(art, name, {.Optional = optional});
    }

    // The reading loop every reader of the system uses.
    static Gelesen Lesen(const std::string& name, tEditortyp art = Edtyp::Buchungsdatei) {
        Gelesen g;
        Oeffnen(name, art);
        if (EingabeAbbruchPruefen()) {
            g.abgebrochen = true;
            return g;
        }
        for (int schutz = 0; schutz < 100000 && Eingabe.Eingabestapel && !Eingabe.Eingabestapel->Dateiende;
             ++schutz) {
            ZeileLesen(Eingabe.Eingabestapel);
            g.zeilen.push_back(Eingabe.Zeile);
            g.nummern.push_back(Eingabe.LetzteEingabe ? Eingabe.LetzteEingabe->Zeilennummer : -1);
            if (EingabeAbbruchPruefen()) {
                g.abgebrochen = true;
                return g;
            }
        }
        if (Eingabe.Eingabestapel) Eingabe.Eingabestapel->Schliessen(true);
        return g;
    }
};

TEST_F(EingabeTest, ZeilenendenCrLfUndCrLfGebenDieselbenZeilen) {
    const std::vector<std::string> erwartet{"eins", "", "drei"};
    for (std::string ende : {"\r\n", "\r", "\n"}) {
        DateiSchreiben("A.TXT", "eins" + ende + ende + "drei" + ende);
        auto g = Lesen("A.TXT");
        EXPECT_EQ(g.zeilen, erwartet) << "Zeilenende "
                                      << (ende == "\r"   ? "CR"
                                          : ende == "\n" ? "LF"
                                                         : "CRLF");
        EXPECT_EQ(Eingabe.Eingabetiefe, 0);
    }
    // LF CR is two line ends; a last line without line end is delivered.
    DateiSchreiben("B.TXT", "a\n\rb");
    EXPECT_EQ(Lesen("B.TXT").zeilen, (std::vector<std::string>{"a", "", "b"}));
}

TEST_F(EingabeTest, TabulatorenBisZurNaechstenAchterspalte) {
    DateiSchreiben("T.TXT", "a\tb\nabcdefgh\tX\n\tY\n");
    auto g = Lesen("T.TXT");
    ASSERT_EQ(g.zeilen.size(), 3u);
    EXPECT_EQ(g.zeilen[0], "a       b");
    EXPECT_EQ(g.zeilen[1], "abcdefgh        X");
    EXPECT_EQ(g.zeilen[2], "        Y");
}

TEST_F(EingabeTest, ZeileMit254ZeichenGehtMit255IstFormatfehler) {
    DateiSchreiben("L.TXT", std::string(254, 'x') + "\r\nnoch eine\r\n");
    auto g = Lesen("L.TXT");
    EXPECT_FALSE(g.abgebrochen);
    ASSERT_EQ(g.zeilen.size(), 2u);
    EXPECT_EQ(g.zeilen[0].size(), 254u);
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u);

    DateiSchreiben("M.TXT", std::string(255, 'x') + "\r\nnoch eine\r\n");
    g = Lesen("M.TXT");
    EXPECT_TRUE(g.abgebrochen);
    EXPECT_EQ(g.zeilen.size(), 1u);
    EXPECT_TRUE(Schirm.Enthaelt("Format-Fehler beim Einlesen der Datei"));
    EXPECT_TRUE(Schirm.Enthaelt(std::string("Fließtext ist hier nicht erlaubt"_cp)));
    EXPECT_FALSE(Schirm.VerarbeitungOk);
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
    EXPECT_EQ(Eingabe.Eingabestapel, nullptr);

    // A tab that reaches column 255 counts as well.
    DateiSchreiben("N.TXT", std::string(250, 'x') + "\tz\r\n");
    EXPECT_TRUE(Lesen("N.TXT").abgebrochen);
}

// The reader takes the file in blocks of 64 KiB: a line, a CR LF pair, a tab or an
// over-long line that straddles a block boundary reads as anywhere else.
TEST_F(EingabeTest, ZeilenUeberDieBlockgrenzeDesLesers) {
    constexpr std::size_t block = 65536;
    struct Fall {
        std::size_t vorn;  // bytes of the first line before its line end
        std::string ende;
    };
    for (const Fall& f : {Fall{block - 1, "\r\n"}, Fall{block - 2, "\r\n"}, Fall{block - 1, "\n"},
                          Fall{block - 1, "\r"}, Fall{block + 50, "\r\n"}}) {
        // lines of 100 characters up to the boundary, then a line across it
        std::string inhalt;
        std::vector<std::string> erwartet;
        while (inhalt.size() + 102 < f.vorn) {
            const std::string z = std::string(99, static_cast<char>('a' + erwartet.size() % 26)) + "|";
            inhalt += z + f.ende;
            erwartet.push_back(z);
        }
        const std::string kurz = std::string(f.vorn - inhalt.size(), 'k');
        inhalt += kurz + f.ende;
        erwartet.push_back(kurz);
        inhalt += "1\t" + std::string(120, 'm') + f.ende + "letzte";
        erwartet.push_back("1       " + std::string(120, 'm'));
        erwartet.push_back("letzte");
        DateiSchreiben("G.TXT", inhalt);
        const auto g = Lesen("G.TXT");
        EXPECT_FALSE(g.abgebrochen);
        EXPECT_EQ(g.zeilen, erwartet) << f.vorn << " " << f.ende.size();
    }
    // a line of 300 characters that starts 100 bytes before the boundary is still too long
    std::string inhalt;
    while (inhalt.size() + 100 < block - 100) inhalt += std::string(98, 'x') + "\r\n";
    inhalt += std::string(block - 100 - inhalt.size() - 2, 'y') + "\r\n" + std::string(300, 'z') + "\r\n";
    DateiSchreiben("H.TXT", inhalt);
    EXPECT_TRUE(Lesen("H.TXT").abgebrochen);
    EXPECT_TRUE(Schirm.Enthaelt("Format-Fehler beim Einlesen der Datei"));
}

// In UTF-8 the limit counts bytes; a line within it is delivered whole.
TEST_F(EingabeTest, Utf8ZeileZaehltBytes) {
    struct Fall {
        std::string zeile;
        bool abgebrochen;
        std::string erwartet;
    } faelle[] = {
        {std::string(254, 'x'), false, std::string(254, 'x')},
        {std::string(252, 'x') + "\xC3\xA4", false, std::string(252, 'x') + std::string("ä"_cp)},
        {std::string(253, 'x') + "\xC3\xA4", true, ""},
        {std::string(255, 'x'), true, ""},
    };
    for (const auto& f : faelle) {
        Schirm.Zeilen.clear();
        DateiSchreiben("U8.TXT", ".UTF8\r\n" + f.zeile + "\r\nnach\r\n");
        auto g = Lesen("U8.TXT");
        EXPECT_EQ(g.abgebrochen, f.abgebrochen) << f.zeile.size();
        if (f.abgebrochen) {
            EXPECT_TRUE(Schirm.Enthaelt("Format-Fehler beim Einlesen der Datei"));
        } else {
            ASSERT_EQ(g.zeilen.size(), 2u);
            EXPECT_EQ(g.zeilen[0], f.erwartet);
        }
    }
}

TEST_F(EingabeTest, KommentareWerdenAbgeschnitten) {
    struct Fall {
        std::string zeile, erwartet;
    } faelle[] = {
        {"01.01.24 1200 4400 100,00 Miete  // Januar", "01.01.24 1200 4400 100,00 Miete  "},
        {"siehe http://example.org // nicht geschnitten", "siehe http://example.org // nicht geschnitten"},
        {"// ganze Kommentarzeile", "// ganze Kommentarzeile"},
        {"\"//kein Kommentar", "\"//kein Kommentar"},
        {"x//y", "x"},
        {".dot // bleibt", ".dot // bleibt"},
    };
    std::string inhalt = "erste\r\n";
    for (const auto& f : faelle) inhalt += f.zeile + "\r\n";
    DateiSchreiben("K.TXT", inhalt);
    auto g = Lesen("K.TXT");
    ASSERT_EQ(g.zeilen.size(), std::size(faelle) + 1);
    for (std::size_t i = 0; i < std::size(faelle); ++i) EXPECT_EQ(g.zeilen[i + 1], faelle[i].erwartet) << i;
}

TEST_F(EingabeTest, ErsteZeileWaehltDieCodeseite) {
    const std::string dos = "\x84\x94\x81\xE1\xC4\xB3";  // äöüß and two box-drawing codes in DOS
    const std::string win = std::string("äöüß"_cp) + "-|";

    DateiSchreiben("IBM.TXT", ".IBM\r\n" + dos + "\r\n");
    auto g = Lesen("IBM.TXT");
    ASSERT_EQ(g.zeilen.size(), 1u);
    EXPECT_EQ(g.zeilen[0], win);
    EXPECT_EQ(g.nummern[0], 2);

    // Without a directive the Windows code page is taken as it is ...
    DateiSchreiben("WIN.TXT", std::string("äöü"_cp) + "\r\n");
    EXPECT_EQ(Lesen("WIN.TXT").zeilen[0], std::string("äöü"_cp));
    // ... unless the firm reads its files as DOS text.
    Daten2.WinTrotzdemIBM = true;
    DateiSchreiben("DOS.TXT", dos + "\r\n");
    EXPECT_EQ(Lesen("DOS.TXT").zeilen[0], win);
    // .win in lower case switches back, and is not delivered; line 2 keeps its number.
    DateiSchreiben("W2.TXT", ".win\r\n" + std::string("ä"_cp) + "\r\n.win\r\n");
    g = Lesen("W2.TXT");
    ASSERT_EQ(g.zeilen.size(), 2u);
    EXPECT_EQ(g.zeilen[0], std::string("ä"_cp));
    EXPECT_EQ(g.nummern[0], 2);
    EXPECT_EQ(g.zeilen[1], ".win");  // only line 1 is a directive

    Daten2.WinTrotzdemIBM = false;
    DateiSchreiben("U.TXT",
                   ".UTF8\r\nGr\xC3\xBC\xC3\x9F"
                   "e\r\n\xE2\x82\xAC 5\r\n");
    g = Lesen("U.TXT");
    ASSERT_EQ(g.zeilen.size(), 2u);
    EXPECT_EQ(g.zeilen[0], std::string("Grüße"_cp));
    EXPECT_EQ(g.zeilen[1], std::string("€ 5"_cp));
}

TEST_F(EingabeTest, SteuerzeichenAmZeilenendeFallenWeg) {
    DateiSchreiben("Z.TXT", std::string("abc\x1A\x1A", 5) + "\r\n" + std::string("de\0\0", 4) + "\r\n");
    auto g = Lesen("Z.TXT");
    EXPECT_EQ(g.zeilen, (std::vector<std::string>{"abc", "de"}));
}

TEST_F(EingabeTest, EinschubLiefertSeineZeilenAnStelleDerFiZeile) {
    DateiSchreiben("AUSSEN.TXT", "a1\r\n.fi INNEN.TXT\r\na3\r\n");
    DateiSchreiben("INNEN.TXT", "i1\r\ni2\r\n");
    auto g = Lesen("AUSSEN.TXT");
    EXPECT_FALSE(g.abgebrochen);
    EXPECT_EQ(g.zeilen, (std::vector<std::string>{"a1", "i1", "i2", "a3"}));
    EXPECT_EQ(g.nummern, (std::vector<std::int32_t>{1, 1, 2, 3}));
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

TEST_F(EingabeTest, LetzteEingabeNenntDenEinschubAuchNachDessenEnde) {
    DateiSchreiben("AUSSEN.TXT", ".FI INNEN.TXT\r\nnach\r\n");
    DateiSchreiben("INNEN.TXT", "nur eine\r\n");
    Oeffnen("AUSSEN.TXT");
    ZeileLesen(Eingabe.Eingabestapel);
    EXPECT_EQ(Eingabe.Zeile, "nur eine");
    ASSERT_NE(Eingabe.LetzteEingabe, nullptr);
    EXPECT_NE(Eingabe.LetzteEingabe->Dateiname.find("INNEN.TXT"), std::string::npos);
    EXPECT_EQ(Eingabe.LetzteEingabe->Zeilennummer, 1);
    EXPECT_EQ(Eingabe.Eingabetiefe, 1);  // the include has ended
    ZeileLesen(Eingabe.Eingabestapel);
    EXPECT_EQ(Eingabe.Zeile, "nach");
    AlleEingabedateienSchliessen();
}

TEST_F(EingabeTest, LeererEinschubUndEinschubAmDateiende) {
    // An empty include adds no line: its ".FI" line is not handed on as text.
    DateiSchreiben("LEER.TXT", "");
    DateiSchreiben("A.TXT", "a1\r\n.FI LEER.TXT\r\na3\r\n");
    auto g = Lesen("A.TXT");
    EXPECT_FALSE(g.abgebrochen);
    EXPECT_EQ(g.zeilen, (std::vector<std::string>{"a1", "a3"}));
    EXPECT_EQ(g.nummern, (std::vector<std::int32_t>{1, 3}));
    // Two empty includes in a row, and one as the last line of a file.
    DateiSchreiben("E.TXT", ".FI LEER.TXT\r\n.fi LEER.TXT\r\ne3\r\n.FI LEER.TXT\r\n");
    g = Lesen("E.TXT");
    EXPECT_FALSE(g.abgebrochen);
    EXPECT_EQ(g.zeilen, (std::vector<std::string>{"e3", ""}));
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);

    // An include whose own last line is an include: reading returns to the outermost file.
    DateiSchreiben("B.TXT", "b1\r\n.FI C.TXT\r\nb3\r\n");
    DateiSchreiben("C.TXT", "c1\r\n.FI D.TXT\r\n");
    DateiSchreiben("D.TXT", "d1\r\n");
    g = Lesen("B.TXT");
    EXPECT_EQ(g.zeilen, (std::vector<std::string>{"b1", "c1", "d1", "b3"}));
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

// A reader that saves the file of the current line, reads a nested file and puts the
// reference back must find that file still alive, also when it was an include that
// ended with that line.
TEST_F(EingabeTest, GemerkteLetzteEingabeUeberlebtEineVerschachtelteDatei) {
    DateiSchreiben("AUSSEN.TXT", ".FI INNEN.TXT\r\nnach\r\n");
    DateiSchreiben("INNEN.TXT", "liste\r\n");
    DateiSchreiben("LISTE.TXT", "l1\r\n");
    Oeffnen("AUSSEN.TXT");
    ZeileLesen(Eingabe.Eingabestapel);
    ASSERT_EQ(Eingabe.Zeile, "liste");
    tkml* gemerkt = Eingabe.LetzteEingabe;
    tkml* stapel = Eingabe.Eingabestapel;
    tkml* liste = Oeffnen("LISTE.TXT", Edtyp::Sonstige);
    ZeileLesen(liste);
    liste->Schliessen(true);
    Eingabe.Eingabestapel = stapel;
    Eingabe.LetzteEingabe = gemerkt;
    EXPECT_NE(gemerkt->Dateiname.find("INNEN.TXT"), std::string::npos);
    EXPECT_EQ(gemerkt->Zeilennummer, 1);
    ZeileLesen(Eingabe.Eingabestapel);
    EXPECT_EQ(Eingabe.Zeile, "nach");
    AlleEingabedateienSchliessen();
}

TEST_F(EingabeTest, SelbstaufrufEndetMitSchweremFehler) {
    for (std::string inhalt : {"x\r\n.FI SELBST.TXT\r\n", ".FI SELBST.TXT\r\nx\r\n"}) {
        Schirm.Zeilen.clear();
        DateiSchreiben("SELBST.TXT", inhalt);
        auto g = Lesen("SELBST.TXT");
        EXPECT_TRUE(g.abgebrochen);
        EXPECT_TRUE(
            Schirm.Enthaelt("Schwerer Fehler: Eine Eingabedatei ruft sich mit \".FI\" (ggfs. indirekt) "
                            "selbst auf! Abbruch"));
        EXPECT_EQ(Eingabe.Eingabetiefe, 0);
        EXPECT_EQ(Eingabe.Eingabestapel, nullptr);
    }
}

TEST_F(EingabeTest, SeltsameEinschubnamenWerdenGemeldet) {
    ::mkfifo((Jahr / "ROHR").c_str(), 0600);
    for (std::string name : {"", "/", "..", "ROHR", "/dev/zero", "NICHT/DA.TXT"}) {
        Schirm.Zeilen.clear();
        DateiSchreiben("A.TXT", "a\r\n.FI " + name + "\r\nb\r\n");
        auto g = Lesen("A.TXT");
        EXPECT_TRUE(g.abgebrochen) << name;
        EXPECT_TRUE(Schirm.Enthaelt("nicht gefunden! Abbruch!") || Schirm.Enthaelt("kann aber nicht gelesen werden"))
            << name;
        EXPECT_EQ(Eingabe.Eingabetiefe, 0);
    }
}

TEST_F(EingabeTest, FehlendeDateien) {
    auto g = Lesen("FEHLT.TXT");
    EXPECT_TRUE(g.abgebrochen);
    // Not there is missing, not held by another program.
    EXPECT_TRUE(Schirm.Enthaelt("Datei FEHLT.TXT nicht gefunden! Abbruch!"));
    EXPECT_FALSE(Schirm.Enthaelt("anderem Programm"));
    EXPECT_FALSE(Schirm.VerarbeitungOk);
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);

    Schirm.Zeilen.clear();
    Schirm.VerarbeitungOk = true;
    tkml* d = Oeffnen("AUCHNICHT.TXT", Edtyp::Sonstige, true);
    EXPECT_TRUE(d->NichtGefunden);
    EXPECT_TRUE(d->Dateiende);
    EXPECT_FALSE(d->Fatal);
    EXPECT_FALSE(EingabeAbbruchPruefen());
    d->Schliessen(true);

    // Optional only while the switch allows it.
    d = tkml::resetdat(Edtyp::Positionsdatei, "POS.TXT", {.OptionalBeiSchalter = true});
    EXPECT_TRUE(d->Fatal);
    EXPECT_TRUE(EingabeAbbruchPruefen());
    Eingabe.OptionaleDateienErlaubt = true;
    d = tkml::resetdat(Edtyp::Positionsdatei, "POS.TXT", {.OptionalBeiSchalter = true});
    EXPECT_FALSE(d->Fatal);
    EXPECT_FALSE(EingabeAbbruchPruefen());
    d->Schliessen(true);
    EXPECT_EQ(Schirm.Fehlerzeilen(), 1u);
}

TEST_F(EingabeTest, NameOhneEndungWirdAlsTxtGefunden) {
    DateiSchreiben("buch.txt", "zeile\r\n");
    tkml* d = Oeffnen("BUCH");
    EXPECT_TRUE(d->Offen);
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u);
    d->Schliessen(true);

    DateiSchreiben("Buch.TXT", "andere\r\n");
    d = Oeffnen("BUCH");
    EXPECT_TRUE(d->Offen);
    EXPECT_TRUE(Schirm.Enthaelt("Vorsicht: Es gibt den Dateinamen"));
    EXPECT_TRUE(Schirm.Enthaelt("(unterschiedliche Gro"));
    // The warning names both spellings, in the order the directory lists them.
    EXPECT_TRUE(Schirm.Enthaelt(std::string("Es gibt den Dateinamen \"buch.txt\" auch noch als \"Buch.TXT\" "
                                            "(unterschiedliche Groß- und Kleinschreibung)"_cp)) ||
                Schirm.Enthaelt(std::string("Es gibt den Dateinamen \"Buch.TXT\" auch noch als \"buch.txt\" "
                                            "(unterschiedliche Groß- und Kleinschreibung)"_cp)))
        << Schirm.AlsText();
    d->Schliessen(true);
}

TEST_F(EingabeTest, AufwaertssucheFindetDenKontenplanImFirmenverzeichnis) {
    {
        std::ofstream f(Firma / "KONTPLAN", std::ios::binary);
        f << "***Aufwandskonten\r\n";
    }
    tkml* d = tkml::resetdat(Edtyp::Kontenplan, "KONTPLAN", {.Aufwaerts = true, .ImJahresverzeichnis = true});
    ASSERT_TRUE(d->Offen);
    EXPECT_TRUE(d->Warnung.empty());
    ZeileLesen(d);
    EXPECT_EQ(Eingabe.Zeile, "***Aufwandskonten");
    d->Schliessen(true);

    DateiSchreiben("KONTPLAN", "***Ertragskonten\r\n");
    d = tkml::resetdat(Edtyp::Kontenplan, "KONTPLAN", {.Aufwaerts = true, .ImJahresverzeichnis = true});
    ASSERT_TRUE(d->Offen);
    EXPECT_NE(d->Warnung.find("sowohl im Jahres- als auch im Firmenverzeichnis"), std::string::npos);
    ZeileLesen(d);
    EXPECT_EQ(Eingabe.Zeile, "***Ertragskonten");
    d->Schliessen(true);
}

// The graphical program runs in the firm directory and names the year directory.
TEST_F(EingabeTest, GrafischesProgrammLiestAusDemJahresverzeichnis) {
    DateiSchreiben("BUCH.TXT", "b\r\n");
    DateiSchreiben("KONTPLAN", "k\r\n");
    std::filesystem::current_path(Firma);
    Eingabe.GrafischesProgramm = true;
    Ausgabe.AktJahrVerzeichnis = "24";
    auto g = Lesen("BUCH.TXT");
    EXPECT_EQ(g.zeilen, std::vector<std::string>{"b"});
    tkml* d = tkml::resetdat(Edtyp::Kontenplan, "KONTPLAN", {.Aufwaerts = true, .ImJahresverzeichnis = true});
    EXPECT_TRUE(d->Offen);
    EXPECT_TRUE(d->Warnung.empty());
    d->Schliessen(true);
    Eingabe.GrafischesProgramm = false;
}

// A front end that reads a firm file from its user-data directory where a copy of it
// lies there, as kamor does in its program directory.
class KopienSchirm : public test::tBildschirmAufzeichnung {
  public:
    std::filesystem::path Verzeichnis;
    std::string BenutzerdatenPfad(const std::string& name, bool schreiben) override {
        const std::filesystem::path kopie = Verzeichnis / name;
        return schreiben || std::filesystem::exists(kopie) ? kopie.string() : name;
    }
};

// Only the booking file the user changed has a copy in the user-data directory: its
// includes are still found, each where its own newest version lies.
TEST_F(EingabeTest, EinschuebeEinerNutzerkopieKommenAusFirmaOderKopie) {
    DateiSchreiben("BUCH.TXT", ".FI 01.TXT\r\nalt\r\n");
    DateiSchreiben("01.TXT", "m1\r\n");
    DateiSchreiben("02.TXT", "m2 firma\r\n");
    KopienSchirm schirm;
    schirm.Verzeichnis = Firma / "nutzer";
    std::filesystem::create_directories(schirm.Verzeichnis / "24");
    std::ofstream(schirm.Verzeichnis / "24" / "BUCH.TXT", std::ios::binary) << ".FI 01.TXT\r\n.FI 02.TXT\r\nneu\r\n";
    std::ofstream(schirm.Verzeichnis / "24" / "02.TXT", std::ios::binary) << "m2 nutzer\r\n";
    std::filesystem::current_path(Firma);
    Eingabe.GrafischesProgramm = true;
    Ausgabe.AktJahrVerzeichnis = "24";
    Eingabe.BuchungsdateienSammeln = true;
    Bildschirm = &schirm;
    auto g = Lesen("BUCH.TXT");
    Bildschirm = &Schirm;
    Eingabe.GrafischesProgramm = false;
    EXPECT_FALSE(g.abgebrochen) << schirm.AlsText();
    EXPECT_EQ(g.zeilen, (std::vector<std::string>{"m1", "m2 nutzer", "neu"}));
    EXPECT_EQ(schirm.Fehlerzeilen(), 0u) << schirm.AlsText();
    // The log names the copies read: it named the firm's files, which the user-data
    // directory stood in for.
    EXPECT_TRUE(schirm.Enthaelt("lese " + (schirm.Verzeichnis / "24" / "BUCH.TXT").string())) << schirm.AlsText();
    EXPECT_TRUE(schirm.Enthaelt("lese " + (schirm.Verzeichnis / "24" / "02.TXT").string())) << schirm.AlsText();
    EXPECT_FALSE(schirm.Enthaelt("lese " + (schirm.Verzeichnis / "24" / "01.TXT").string())) << schirm.AlsText();
    std::vector<std::string> namen;
    for (const tGeleseneBuchungsdatei& d : Eingabe.GeleseneBuchungsdateien) namen.push_back(d.Name);
    EXPECT_EQ(namen, (std::vector<std::string>{"BUCH.TXT", "01.TXT", "02.TXT"}));
}

TEST_F(EingabeTest, AlleSchliessenErreichtAuchNacheinanderGeoeffneteDateien) {
    DateiSchreiben("A.TXT", "a\r\n");
    DateiSchreiben("B.TXT", "b\r\n");
    Oeffnen("A.TXT");
    tkml* b = Oeffnen("B.TXT");
    EXPECT_EQ(Eingabe.Eingabetiefe, 2);
    b->Schliessen(true);  // B has no including file: the stack top is empty now ...
    EXPECT_EQ(Eingabe.Eingabestapel, nullptr);
    EXPECT_EQ(Eingabe.Eingabetiefe, 1);
    AlleEingabedateienSchliessen();  // ... but A is still reached
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

TEST_F(EingabeTest, AbbruchWunschSchliesstAllesOhneFehlerzeile) {
    DateiSchreiben("A.TXT", "a\r\nb\r\n");
    Oeffnen("A.TXT");
    ZeileLesen(Eingabe.Eingabestapel);
    AbbruchGewuenscht = true;
    EXPECT_TRUE(EingabeAbbruchPruefen());
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u);
    EXPECT_TRUE(Schirm.VerarbeitungOk);
    AbbruchGewuenscht = false;
}

TEST_F(EingabeTest, BuchungsdateienWerdenGesammelt) {
    DateiSchreiben("01.TXT", ".FI 02.TXT\r\n");
    DateiSchreiben("02.TXT", "x\r\n");
    Eingabe.BuchungsdateienSammeln = true;
    Lesen("01.TXT");
    Lesen("STAMM.TXT", Edtyp::Sonstige);
    ASSERT_EQ(Eingabe.GeleseneBuchungsdateien.size(), 2u);
    EXPECT_EQ(Eingabe.GeleseneBuchungsdateien[0].Name, "01.TXT");
    EXPECT_EQ(Eingabe.GeleseneBuchungsdateien[0].Eingabetiefe, 1);
    EXPECT_EQ(Eingabe.GeleseneBuchungsdateien[1].Eingabetiefe, 2);
}

TEST_F(EingabeTest, LeseMeldungUndZeichenLesen) {
    DateiSchreiben("A.TXT", "\x84z");
    tkml* d = Oeffnen("A.TXT");
    EXPECT_TRUE(Schirm.Enthaelt("lese A.TXT"));
    d->OhneUmsetzung = false;
    EXPECT_EQ(d->ZeichenLesen(), 0xE4);
    EXPECT_FALSE(d->Dateiende);
    EXPECT_EQ(d->ZeichenLesen(), 'z');
    EXPECT_TRUE(d->Dateiende);
    d->Schliessen(true);
}

TEST_F(EingabeTest, DateiInSpeicherLaden) {
    DateiSchreiben("S.TXT", std::string("ab\0c", 4));
    std::string inhalt;
    EXPECT_TRUE(DateiInSpeicherLaden(ImJahr("S.TXT"), inhalt));
    EXPECT_EQ(inhalt, std::string("ab\0c", 4));
    EXPECT_FALSE(DateiInSpeicherLaden(ImJahr("FEHLT"), inhalt));
    EXPECT_FALSE(DateiInSpeicherLaden(Jahr.string(), inhalt));  // a directory is no file
}

TEST_F(EingabeTest, AusgabepfadFuerJahr) {
    EXPECT_EQ(AusgabepfadFuerJahr(255), "");
    Ausgabe.Ausgabepfadmuster = "AUSG*";
    Ausgabe.AusgabepfadAktuell = "AUSG24";
    EXPECT_EQ(AusgabepfadFuerJahr(255), "AUSG24");
    EXPECT_EQ(AusgabepfadFuerJahr(23), "AUSG23");
    EXPECT_EQ(AusgabepfadFuerJahr(5), "AUSG05");
}

TEST_F(EingabeTest, JournalOhneAusgabepfadLiegtImJahresverzeichnis) {
    DateiSchreiben("1.ANE", "x\r\n");
    tkml* d = tkml::resetdat(Edtyp::Journal, "1.ANE", {.MitAusgabepfad = true});
    EXPECT_TRUE(d->Offen);
    d->Schliessen(true);
}

// A journal written into an output path given as an absolute path is read from
// there again, also for a prior year.
TEST_F(EingabeTest, AbsoluterAusgabepfadWirdDortGelesen) {
    const std::string pfad = (Firma / "AUSGABE").string();
    Ausgabe.Ausgabepfadmuster = pfad + "/J*";
    Ausgabe.AusgabepfadAktuell = pfad + "/J24";
    ASSERT_TRUE(rewritedat("1.ANE"));
    ZeileSchreiben("gebucht");
    AusgabedateiSchliessen();
    tkml* d = tkml::resetdat(Edtyp::Journal, "1.ANE", {.MitAusgabepfad = true});
    ASSERT_TRUE(d->Offen) << Schirm.AlsText();
    ZeileLesen(d);
    EXPECT_EQ(Eingabe.Zeile, "gebucht");
    d->Schliessen(true);

    std::filesystem::create_directories(Firma / "AUSGABE" / "J23");
    {
        std::ofstream f(Firma / "AUSGABE" / "J23" / "JAHRESZ", std::ios::binary);
        f << "1200 100,00\r\n";
    }
    d = tkml::resetdat(Edtyp::Sonstige, "JAHRESZ",
                       {.MitAusgabepfad = true, .OptionalBeiSchalter = true, .Jahr = 23});
    EXPECT_TRUE(d->Offen) << Schirm.AlsText();
    d->Schliessen(true);
}

TEST_F(EingabeTest, VorjahresdateiMitAusgabepfad) {
    Ausgabe.Ausgabepfadmuster = "AUSG*";
    Ausgabe.AusgabepfadAktuell = "AUSG24";
    std::filesystem::create_directories(Firma / "23" / "AUSG23");
    {
        std::ofstream f(Firma / "23" / "AUSG23" / "JAHRESZ", std::ios::binary);
        f << "1200 100,00\r\n";
    }
    tkml* d = tkml::resetdat(Edtyp::Sonstige, "JAHRESZ",
                             {.MitAusgabepfad = true, .OptionalBeiSchalter = true, .Jahr = 23});
    EXPECT_TRUE(d->Offen);
    d->Schliessen(true);
}

// Random bytes in every code-page mode: the reader neither hangs nor crashes, and
// every delivered line keeps the length limit.
TEST_F(EingabeTest, ZufallsbytesInJedemModus) {
    std::mt19937 zufall(4711);
    const std::string anfaenge[] = {"", ".WIN\r\n", ".IBM\r\n", ".UTF8\r\n"};
    for (int runde = 0; runde < 200; ++runde) {
        std::string inhalt = anfaenge[runde % 4];
        std::size_t laenge = zufall() % 3000;
        for (std::size_t i = 0; i < laenge; ++i) {
            auto b = static_cast<char>(zufall() % 256);
            // Now and then a line end, so most lines stay short enough to be read.
            if (zufall() % 40 == 0) b = '\n';
            inhalt.push_back(b);
            // Now and then an include: an empty one, one of the other file, or itself.
            if (b == '\n' && zufall() % 25 == 0) {
                static const char* const einschuebe[] = {".FI LEER.TXT\n", ".fi ANDERS.TXT\n",
                                                         ".FI ZUFALL.TXT\n"};
                inhalt += einschuebe[zufall() % 3];
            }
        }
        DateiSchreiben("LEER.TXT", "");
        DateiSchreiben("ANDERS.TXT", inhalt.substr(0, inhalt.size() / 2));
        DateiSchreiben("ZUFALL.TXT", inhalt);
        Schirm.Zeilen.clear();
        auto g = Lesen("ZUFALL.TXT");
        for (const auto& z : g.zeilen) EXPECT_LE(z.size(), MaxZeilenlaenge);
        EXPECT_EQ(Eingabe.Eingabetiefe, 0);
        Eingabe.Zeile.clear();
    }
}

// A large file is checked for UTF-8 in pieces on threads side by side: each piece
// begins at the first sequence that starts in it and completes the one cut at its end.
// Whatever lies across a piece's border, a sequence whole or broken, the answer is that
// of one check from the first byte to the last, with four processors and with one.
TEST_F(EingabeTest, Utf8PruefungInStueckenGibtDieAntwortDerGanzenDatei) {
    std::string inhalt;
    while (inhalt.size() < (std::size_t{17} << 18)) inhalt += "B1 01.01.24 Vorgang Kunde 4930:1000 1,00\r\n";
    inhalt.replace(10, 2, "\xC3\xA4");  // a first non-ASCII character, in UTF-8
    DateiSchreiben("GROSS.TXT", inhalt);
    const int fd = ::open((Jahr / "GROSS.TXT").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string_view folgen[] = {
        "\xF0\x9F\x98\x80",  // whole: four bytes, three bytes, two bytes
        "\xE2\x82\xAC",
        "\xC3\xBC",
        "\xE2\x82",            // cut short
        "\x80",                // a continuation byte alone
        "\xE0\x80\x80",        // an overlong form
        "\xF4\x90\x80\x80",    // beyond U+10FFFF
        "\xE4",                // an umlaut in the Windows code page
    };
    const auto pruefen = [&](std::int64_t von) {
        tUtf8Pruefer ganz;
        ganz.Weiter(inhalt);
        tUtf8Pruefer p;
        p.Weiter(std::string_view(inhalt).substr(0, static_cast<std::size_t>(von)));
        Utf8RestPruefen(fd, von, p);
        return std::pair(p.Utf8(), ganz.Utf8());
    };
    NutzbareProzessorenFestlegen(4);
    FadenHoechststaendeZuruecksetzen();
    for (const std::int64_t von : {0, 3}) {
        const std::int64_t rest = static_cast<std::int64_t>(inhalt.size()) - von;
        for (int grenze = 1; grenze < 4; ++grenze) {
            const std::int64_t b = von + rest * grenze / 4;
            for (int abstand = -3; abstand <= 0; ++abstand) {
                for (const std::string_view folge : folgen) {
                    const auto stelle = static_cast<std::size_t>(b + abstand);
                    const std::string alt = inhalt.substr(stelle, folge.size());
                    inhalt.replace(stelle, folge.size(), folge);
                    ASSERT_EQ(::pwrite(fd, folge.data(), folge.size(), static_cast<::off_t>(stelle)),
                              static_cast<::ssize_t>(folge.size()));
                    const auto [stuecke, ganz] = pruefen(von);
                    EXPECT_EQ(stuecke, ganz) << "von " << von << " Grenze " << grenze << " Abstand " << abstand
                                             << " Folge " << folge.size() << " Bytes";
                    inhalt.replace(stelle, folge.size(), alt);
                    ASSERT_EQ(::pwrite(fd, alt.data(), alt.size(), static_cast<::off_t>(stelle)),
                              static_cast<::ssize_t>(alt.size()));
                }
            }
        }
    }
    EXPECT_GT(FadenGestartet(tFadenart::Nebenarbeit), 0);
    // the whole file is UTF-8 and so answered, with one processor too; cut at its very
    // end it is not
    NutzbareProzessorenFestlegen(1);
    EXPECT_EQ(pruefen(0), std::pair(true, true));
    NutzbareProzessorenFestlegen(4);
    EXPECT_EQ(pruefen(0), std::pair(true, true));
    ASSERT_EQ(::ftruncate(fd, static_cast<::off_t>(inhalt.size() + 2)), 0);
    ASSERT_EQ(::pwrite(fd, "\xE2\x82", 2, static_cast<::off_t>(inhalt.size())), 2);
    inhalt += "\xE2\x82";
    EXPECT_EQ(pruefen(0), std::pair(false, false));
    NutzbareProzessorenFestlegen(0);
    ::close(fd);
}

// The read attempts of the chart setting wait for a file another program holds; a file
// that does not exist is answered after the first attempt, optional or not.
TEST_F(EingabeTest, FehlendeDateiWirdNichtWiederholtVersucht) {
    Daten.resetdatTrials = 20;
    for (bool optional : {true, false}) {
        SCOPED_TRACE(optional);
        Schirm.LogZeilen.clear();
        tkml* d = Oeffnen("GIBTESNICHT.ANE", Edtyp::Journal, optional);
        EXPECT_TRUE(d->NichtGefunden);
        std::size_t versuche = 0;
        for (const auto& z : Schirm.LogZeilen)
            if (z.rfind("resetdat Trials", 0) == 0) ++versuche;
        EXPECT_EQ(versuche, 1u);
        AlleEingabedateienSchliessen();
    }
}

}  // namespace
}  // namespace km
