// Every way kamor opens a firm file by name finds the same file: the user's copy where
// the user-data directory has one, else the program directory's, and a save writes the
// user's copy. Each way is driven as the user drives it (a double click on ".FI 03.TXT"
// in the user's BUCH.TXT, the Eingabe menu, a double click on an error-list line, the
// open dialog, a starter file), for a file that lies only with the user, only in the
// program directory, in both or in neither, in a program directory the user may write,
// one that belongs to root with files 0644, and one made read-only whole ("chmod -R
// a-w"), as the ordinary user 65534.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <map>

#include "base/text/code_pages.h"
#include "base/text/values.h"
#include "bookeditor/windows/editor_list.h"
#include "bookeditor/windows/editor_window.h"
#include "forms/keys.h"
#include "gui/editors/editor_connection.h"
#include "kamor_fixture.h"
#include "support/other_user.h"

namespace km {
namespace {

enum class tLage { NurNutzer, NurProgramm, Beide, Keine };
enum class tRechte { Schreibbar, RootLesbar, NurLesen };

const char* Text(tLage l) {
    switch (l) {
        case tLage::NurNutzer: return "nur beim Nutzer";
        case tLage::NurProgramm: return "nur im Programmverzeichnis";
        case tLage::Beide: return "in beiden";
        case tLage::Keine: return "in keinem";
    }
    return "";
}

// One way of opening a file: the file it is about (relative to the firm) and what the
// user does.
struct tWeg {
    const char* Name;
    const char* Datei;
};
constexpr tWeg FiZeile{".FI-Doppelklick", "25/03.TXT"};
constexpr tWeg Eingabemenue{"Eingabemenue", "25/Position.txt"};
constexpr tWeg Fehlerliste{"Fehlerliste", "25/BILANZ.SKT"};
constexpr tWeg Oeffnendialog{"Oeffnen-Dialog", "25/05.TXT"};
constexpr tWeg Starterdatei{"Starterdatei", "25/AB.TXT"};
constexpr tWeg Wege[] = {FiZeile, Eingabemenue, Fehlerliste, Oeffnendialog, Starterdatei};

// The entries below a directory that are not lock files: an editor's lock lies beside
// the copy its save will write and goes with the editor.
std::map<std::string, std::string> OhneSperren(const fs::path& wurzel) {
    std::map<std::string, std::string> stand = test::Verzeichnisstand(wurzel);
    std::erase_if(stand, [](const auto& e) { return e.first.ends_with(".sperre"); });
    return stand;
}

class Dateiaufloesung : public KamorFixture {
  protected:
    fs::path Nutzer, Konfiguration;

    void SetUp() override {
        KamorFixture::SetUp();
        fs::remove_all(Firma);
        fs::copy(fs::path(KM_BEISPIELE) / "hinz-kunz", Firma, fs::copy_options::recursive);
        // The standard template ships in the program directory, as the build puts it.
        fs::copy_file(fs::path(KM_BEISPIELE).parent_path() / "progdata" / "BUCHNEU.TXT", Firma / "BUCHNEU.TXT");
        Nutzer = Wurzel / "nutzer";
        Konfiguration = Wurzel / "konfiguration";
        fs::create_directories(Nutzer / "25");
        if (const char* alt = std::getenv("XDG_CONFIG_HOME")) fs::copy(alt, Konfiguration, fs::copy_options::recursive);
        fs::create_directories(Konfiguration);
        ::chmod(Wurzel.c_str(), 0755);
    }
    void TearDown() override {
        // The child chose the user-data directory in its own configuration.
        NutzerverzeichnisGewaehlt = false;
        test::SchreibbarMachen(Firma);
        KamorFixture::TearDown();
    }

    // Puts the file of every way where the case wants it. The user's copy differs from
    // the program directory's, so that the text shown tells which one was read.
    void Anordnen(tLage lage) {
        // The user works in his own copy of the year's booking file, as in the report.
        fs::copy_file(Firma / "25" / "BUCH.TXT", Nutzer / "25" / "BUCH.TXT");
        for (const tWeg& w : Wege) {
            const fs::path programm = Firma / w.Datei, nutzer = Nutzer / w.Datei;
            const std::string inhalt = DateiLesen(programm);
            const std::string ende = inhalt.find("\r\n") != std::string::npos ? "\r\n" : "\n";
            if (lage == tLage::NurNutzer || lage == tLage::Beide) DateiSchreiben(nutzer, "; beim Nutzer" + ende + inhalt);
            if (lage == tLage::NurNutzer || lage == tLage::Keine) fs::remove(programm);
        }
    }
    void RechteSetzen(tRechte r) {
        test::DemKindGeben(Nutzer);
        test::DemKindGeben(Konfiguration);
        if (r == tRechte::Schreibbar) {
            test::DemKindGeben(Firma);
            return;
        }
        test::AlsFremdesProgrammverzeichnis(Firma);
        if (r != tRechte::NurLesen) return;
        // "chmod -R a-w": the files too, as a read-only medium leaves them.
        for (const auto& e : fs::recursive_directory_iterator(Firma))
            if (e.is_regular_file()) ::chmod(e.path().c_str(), 0444);
        ::chmod(Firma.c_str(), 0555);
        for (const auto& e : fs::recursive_directory_iterator(Firma))
            if (e.is_directory()) ::chmod(e.path().c_str(), 0555);
    }

    static tGelisteterEditor* Editor() {
        auto* e = static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor);
        return e ? &e->K : nullptr;
    }
    std::string Intern(const fs::path& p) const { return TextAusUtf8(p.string()); }

    // Opens the way's file as the user does.
    void Oeffnen(const tWeg& w, tLage lage) {
        if (w.Name == FiZeile.Name) {
            HauptfensterAktiviereDatei("25/BUCH.TXT", 0, 2, 1);
            tGelisteterEditor* buch = Editor();
            if (!buch) return;
            std::int32_t zeile = 1;
            while (zeile <= buch->ZeilenanzahlLesen() && buch->ZeilentextLesen(zeile) != ".FI 03.TXT") ++zeile;
            // A booking file made from the template says so in a box with only OK.
            if (lage == tLage::Keine) Schicht->Meldungsantworten = {mrOk};
            buch->GeheZuOhneBlock({zeile, 1});
            buch->Doppelklick(tMaustaste::mbLeft, 0, 0, 0);
        } else if (w.Name == Eingabemenue.Name) {
            Fenster->Menuepunkt("PositionsdateiPunkt")->Klick();
        } else if (w.Name == Fehlerliste.Name) {
            const auto& liste = Fenster->Fehlerliste();
            std::int32_t i = static_cast<std::int32_t>(liste.size()) - 1;
            while (i > 0 && liste[static_cast<std::size_t>(i)].Datei != "BILANZ.SKT") --i;
            Fenster->Fundliste().AuswahlVomBenutzer(i);
            Fenster->Fundliste().BeiDoppelklick();
        } else if (w.Name == Oeffnendialog.Name) {
            // The dialog starts in the firm directory, where the user picks the file. One
            // that is not there: "Nein" to making it, the window shows it empty.
            Schicht->Dateidialogantworten.push_back((Firma / w.Datei).string());
            if (lage == tLage::Keine) Schicht->Meldungsantworten = {mrNo};
            Fenster->Menuepunkt("SonstigeOeffnenPunkt")->Klick();
        } else {
            // Missing everywhere: the question, and "Ja" makes the starter file.
            if (lage == tLage::Keine) Schicht->Meldungsantworten = {mrYes, mrOk};
            Fenster->Menuepunkt("BestandskontenPunkt")->Klick();
        }
    }

    // One case, in the child: every way opened, checked, typed in, saved and closed.
    // The report names every check that failed.
    std::string Durchlaufen(tLage lage) {
        std::string bericht;
        const auto pruefen = [&bericht](bool ok, const std::string& was) {
            if (!ok) bericht += was + "\n";
        };
        ::setenv("XDG_CONFIG_HOME", Konfiguration.c_str(), 1);
        NutzerverzeichnisVorgeben(Firma, Nutzer);
        // The run reports a warning about line 23 of the script it read.
        ImProgrammverzeichnisStarten({}, [] {
            Bildschirm->FundstelleMelden(Edtyp::Skript, "Warnung Skriptdatei", "BILANZ.SKT", 23, "",
                                         "Probewarnung");
            return true;
        });
        if (!Fenster) return "kamor startet nicht";
        if (Fenster->Fehlerliste().empty()) return "keine Fehlerzeile";
        const auto programmVorher = test::Verzeichnisstand(Firma);
        for (const tWeg& w : Wege) {
            const std::string was = std::string(w.Name) + ": ";
            const fs::path programm = Firma / w.Datei, nutzer = Nutzer / w.Datei;
            const auto nutzerVorher = OhneSperren(Nutzer);
            Oeffnen(w, lage);
            tGelisteterEditor* e = Editor();
            if (!e) {
                bericht += was + "kein Editor\n";
                continue;
            }
            const bool starter = w.Name == Starterdatei.Name && lage == tLage::Keine;
            // The file shown: the user's copy where there is one, else the program
            // directory's; one missing everywhere under the name its save will keep.
            const std::string gezeigt = e->DateinameLesen();
            if (lage == tLage::NurNutzer || lage == tLage::Beide || starter)
                pruefen(gezeigt == Intern(nutzer), was + "zeigt " + gezeigt + " statt der Kopie des Nutzers");
            else if (lage == tLage::NurProgramm)
                pruefen(gezeigt == Intern(programm), was + "zeigt " + gezeigt + " statt " + Intern(programm));
            if (lage != tLage::Keine) {
                const std::string erste = e->ZeilentextLesen(1);
                pruefen((erste == "; beim Nutzer") == (lage != tLage::NurProgramm), was + "Inhalt " + erste);
            }
            if (w.Name == Fehlerliste.Name && lage != tLage::Keine)
                pruefen(e->CursorLesen().Zeile == 23, was + "in Zeile " + std::to_string(e->CursorLesen().Zeile));
            pruefen(!e->NurLesenPruefen(), was + "nur zu lesen");
            // Nothing is written before the user saves (the starter file is what "Ja"
            // asked for).
            pruefen(test::Verzeichnisstand(Firma) == programmVorher, was + "Programmverzeichnis veraendert");
            if (!starter)
                pruefen(OhneSperren(Nutzer) == nutzerVorher,
                        was + "ohne Speichern geschrieben: " + test::Unterschiede(nutzerVorher, OhneSperren(Nutzer)));
            const std::string text = e->ZeilentextLesen(1);
            e->GeheZuOhneBlock({1, 1});
            e->BeiUtf8Zeichen("Q");
            e->BeiTasteNieder(VK_F1 + 1, 0);
            pruefen(!e->GeaendertLesen(), was + "nicht gespeichert");
            // The save lands in the user's copy of the file shown.
            std::string relativ = gezeigt;
            for (const fs::path& basis : {Firma, Nutzer})
                if (relativ.rfind(Intern(basis) + "/", 0) == 0) relativ.erase(0, Intern(basis).size() + 1);
            const std::string gespeichert = DateiLesen(Nutzer / DateinameZuUtf8(relativ));
            pruefen(gespeichert.rfind("Q" + text, 0) == 0,
                    was + "gespeichert in " + relativ + ": " + gespeichert.substr(0, 40));
            pruefen(test::Verzeichnisstand(Firma) == programmVorher, was + "Programmverzeichnis beim Speichern veraendert");
            pruefen(AlleEditorenSchliessen(false), was + "Editoren bleiben offen");
            Schicht->Meldungsantworten.clear();
        }
        Schicht->Meldungsantworten = {mrYes};
        return bericht;
    }

    void Fall(tRechte rechte, tLage lage) {
        SCOPED_TRACE(Text(lage));
        Anordnen(lage);
        RechteSetzen(rechte);
        const auto vorher = test::Verzeichnisstand(Firma);
        const test::tKindbericht b = test::OhneRechteAusfuehren([&] { return Durchlaufen(lage); });
        EXPECT_TRUE(b.Normal) << b.Status;
        EXPECT_EQ(b.Text, "");
        EXPECT_EQ(test::Unterschiede(vorher, test::Verzeichnisstand(Firma)), "");
    }
};

class DateiaufloesungTabelle : public Dateiaufloesung,
                               public ::testing::WithParamInterface<std::tuple<tRechte, tLage>> {};

TEST_P(DateiaufloesungTabelle, JederWegFindetDieDateiUndSpeichertBeimNutzer) {
    Fall(std::get<0>(GetParam()), std::get<1>(GetParam()));
}

std::string Fallname(const ::testing::TestParamInfo<std::tuple<tRechte, tLage>>& i) {
    static constexpr const char* rechte[] = {"Schreibbar", "Root0644", "NurLesen0444"};
    static constexpr const char* lage[] = {"NurNutzer", "NurProgramm", "Beide", "Keine"};
    return std::string(rechte[static_cast<int>(std::get<0>(i.param))]) + "_" +
           lage[static_cast<int>(std::get<1>(i.param))];
}

INSTANTIATE_TEST_SUITE_P(Faelle, DateiaufloesungTabelle,
                         ::testing::Combine(::testing::Values(tRechte::Schreibbar, tRechte::RootLesbar,
                                                              tRechte::NurLesen),
                                            ::testing::Values(tLage::NurNutzer, tLage::NurProgramm, tLage::Beide,
                                                              tLage::Keine)),
                         Fallname);

// In a firm of the user's own, new booking files come from the standard template that
// ships in the program directory: it was looked for only in the firm directory. And the
// template is no file an editor keeps: with 01.TXT made from it and still open, 02.TXT
// opened read-only and could not be saved, because 01.TXT's editor held the
// template's lock.
using Buchungsvorlage = KamorFixture;

TEST_F(Buchungsvorlage, AusDemProgrammverzeichnisUndOhneIhreSperre) {
    auto& t = *this;
    t.MusterfirmaKopieren();
    fs::copy_file(fs::path(KM_BEISPIELE).parent_path() / "progdata" / "BUCHNEU.TXT", t.Programm / "BUCHNEU.TXT");
    fs::remove(t.Firma / "25" / "01.TXT");
    fs::remove(t.Firma / "25" / "02.TXT");
    t.Starten();
    const auto vorlage = DateiLesen(t.Programm / "BUCHNEU.TXT");
    const auto neu = [&](const char* zeile) -> tGelisteterEditor* {
        HauptfensterAktiviereDatei("25/BUCH.TXT", 0, 2, 1);
        auto* buch = &static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
        std::int32_t n = 1;
        while (n <= buch->ZeilenanzahlLesen() && buch->ZeilentextLesen(n) != zeile) ++n;
        t.Schicht->Meldungen.clear();
        t.Schicht->Meldungsantworten = {mrOk};
        buch->GeheZuOhneBlock({n, 1});
        buch->Doppelklick(tMaustaste::mbLeft, 0, 0, 0);
        return &static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
    };
    tGelisteterEditor* januar = neu(".FI 01.TXT");
    ASSERT_EQ(t.Schicht->Meldungen.size(), 1u);
    EXPECT_EQ(TextAusUtf8(t.Schicht->Meldungen[0].Text).find("konnte nicht gefunden werden"), std::string::npos);
    EXPECT_EQ(januar->DateinameLesen(), TextAusUtf8((t.Firma / "25" / "01.TXT").string()));
    EXPECT_TRUE(januar->GeaendertLesen());
    EXPECT_FALSE(januar->NurLesenPruefen());
    EXPECT_GT(januar->ZeilenanzahlLesen(), 1);
    tGelisteterEditor* februar = neu(".FI 02.TXT");
    ASSERT_NE(februar, januar);
    EXPECT_EQ(februar->DateinameLesen(), TextAusUtf8((t.Firma / "25" / "02.TXT").string()));
    EXPECT_FALSE(februar->NurLesenPruefen());
    februar->BeiTasteNieder(VK_F1 + 1, 0);
    EXPECT_FALSE(februar->GeaendertLesen());
    EXPECT_TRUE(fs::exists(t.Firma / "25" / "02.TXT"));
    januar->BeiTasteNieder(VK_F1 + 1, 0);
    EXPECT_TRUE(fs::exists(t.Firma / "25" / "01.TXT"));
    // The template itself is neither changed nor locked.
    EXPECT_EQ(DateiLesen(t.Programm / "BUCHNEU.TXT"), vorlage);
    for (const auto& e : fs::recursive_directory_iterator(t.Wurzel))
        EXPECT_NE(e.path().filename(), ".BUCHNEU.TXT.sperre");
    EXPECT_TRUE(AlleEditorenSchliessen(false));
}

}  // namespace
}  // namespace km
