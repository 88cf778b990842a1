// The search-word box in the running program: a word typed into it is marked in every
// editor window through the main window's relay, the editor it was opened from answers
// whether the word occurs, "<" and ">" step through the hits of the editor used last,
// and closing the box removes every mark.
#include <gtest/gtest.h>

#include "base/text/code_pages.h"
#include "bookeditor/search_word/search_word_box.h"
#include "bookeditor/windows/editor_window.h"
#include "gui/editors/editor_connection.h"
#include "kamor_fixture.h"

namespace km {
namespace {

class SuchwortImProgramm : public KamorFixture {
  protected:
    void TearDown() override {
        delete Suchwortbox;
        Suchwort.clear();
        SuchwortmarkierungAktiv = false;
        SuchwortZielfenster = 0;
        KamorFixture::TearDown();
    }
    tGelisteterEditor& Oeffnen(const std::string& name) {
        EXPECT_TRUE(HauptfensterAktiviereDatei(name, 0, 2, 1));
        return static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
    }
    void Verarbeiten() {
        for (int i = 0; i < 5; ++i) Schicht->NachrichtenVerarbeiten();
    }
    static const std::string& Wort(tGelisteterEditor& k) { return k.Dokumentfelder().Suchwortzustand.Suchwoerter[1]; }
};

TEST_F(SuchwortImProgramm, MuellerInZweiEditorenMarkiertUndBeimSchliessenEntfernt) {
    Starten();
    // Windows-1252 files: 0xFC is "ü".
    DateiSchreiben(Firma / "25" / "BUCH.TXT", "01.01.25 Zahlung M\xFCller 1600:1200 10,00\r\n"
                                              "02.01.25 Meier 1600:1200 20,00\r\n"
                                              "03.01.25 M\xFCller Bau 1600:1200 30,00\r\n");
    DateiSchreiben(Firma / "25" / "ZWEI.TXT", "05.01.25 Porto M\xFCller 4910:1000 7,00\r\n");
    tGelisteterEditor& eins = Oeffnen("25/BUCH.TXT");
    tGelisteterEditor& zwei = Oeffnen("25/ZWEI.TXT");
    eins.BefehlOF();
    ASSERT_NE(Suchwortbox, nullptr);
    EXPECT_TRUE(Suchwortbox->Sichtbar());
    EXPECT_TRUE(Suchwortbox->ObenBleiben());
    EXPECT_TRUE(SuchwortmarkierungAktiv);
    Suchwortbox->SuchwortFeld->TextVomBenutzer("Müller");
    Verarbeiten();
    EXPECT_EQ(Suchwort, "M\xFCller");
    for (tGelisteterEditor* k : {&eins, &zwei}) {
        EXPECT_EQ(Wort(*k), "M\xFCller");
        EXPECT_TRUE(SuchwortImText(*k, k->Dokumentfelder().Suchwortzustand.Suchwoerter));
    }
    EXPECT_EQ(Suchwortbox->SuchwortFeld->Farbe(), tFarbe{0xFFFFFF});
    // ">" and "<" step through the hits of the editor the box was opened from.
    eins.GeheZu({1, 1});
    Suchwortbox->NaechstesKnopf->BeiKlick();
    Verarbeiten();
    EXPECT_EQ(eins.CursorLesen().Zeile, 1);
    Suchwortbox->NaechstesKnopf->BeiKlick();
    Verarbeiten();
    EXPECT_EQ(eins.CursorLesen().Zeile, 3);
    Suchwortbox->VorigesKnopf->BeiKlick();
    Verarbeiten();
    EXPECT_EQ(eins.CursorLesen().Zeile, 1);
    // A word that does not occur turns the line light red; an empty one counts as found.
    Suchwortbox->SuchwortFeld->TextVomBenutzer("Zirkus");
    Verarbeiten();
    EXPECT_EQ(Suchwortbox->SuchwortFeld->Farbe(), SuchwortFehltFarbe());
    Suchwortbox->SuchwortFeld->TextVomBenutzer("");
    Verarbeiten();
    EXPECT_EQ(Suchwortbox->SuchwortFeld->Farbe(), tFarbe{0xFFFFFF});
    Suchwortbox->SuchwortFeld->TextVomBenutzer("müller");
    Verarbeiten();
    EXPECT_TRUE(SuchwortImText(zwei, zwei.Dokumentfelder().Suchwortzustand.Suchwoerter));
    Suchwortbox->BeendenKnopf->BeiKlick();
    Verarbeiten();
    EXPECT_FALSE(Suchwortbox->Sichtbar());
    EXPECT_FALSE(SuchwortmarkierungAktiv);
    for (tGelisteterEditor* k : {&eins, &zwei}) EXPECT_EQ(Wort(*k), "");
    // The word stays for the next showing.
    EXPECT_EQ(Suchwort, "m\xFCller");
    zwei.BefehlOF();
    EXPECT_EQ(Suchwortbox->SuchwortFeld->Beschriftung(), "müller");
}

}  // namespace
}  // namespace km
