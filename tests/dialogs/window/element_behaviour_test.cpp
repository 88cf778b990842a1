// The elements of a dialog at work on the fake backend: the transfer buttons with the
// mandatory check and its question, the outcome the opening editor reads after code 17,
// the script buttons, the account suggestions while typing, the input colours, and a
// designer window in edit and test mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "accounts/chart/account_sets.h"
#include "dialogs/fields/booking_fields.h"
#include "dialogs/settings_record.h"
#include "dialogs/window/element_behaviour.h"
#include "dialogs/dlgfile/element_variables.h"
#include "dialogs/window/kmform.h"
#include "editor/view/markup_colours.h"
#include "forms/control_helpers.h"
#include "forms/fake_backend.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/messages.h"
#include "support/sample_firm.h"

namespace km::test {
namespace {

// A window that records the window messages it receives.
class tEmpfaenger : public tFormular {
  public:
    explicit tEmpfaenger(tKomponente* besitzer) : tFormular(besitzer) {}
    std::vector<std::tuple<std::uint32_t, std::intptr_t, std::intptr_t>> Erhalten;
    void BeiNachricht(tNachricht& n) override { Erhalten.emplace_back(n.Nummer, n.WParam, n.LParam); }
};

// The recording front end with a main window that receives the command codes.
class tSchirmMitHauptfenster : public tBildschirmAufzeichnung {
  public:
    tHandle Haupt = 0;
    tHandle HauptfensterHandle() override { return Haupt; }
};

// Amount, note, account choice and the buttons of the tests.
constexpr const char* Pruefdialog =
    "DIALOG;DIALOG;200;300;440;320;Pruefung\n"
    "Betrag;BETRAG;10;260;100;24;;;clDefault;clDefault;;-1;Pflicht;sichtbar;\n"
    "Nebenbetrag;BETRAG;120;260;100;24;;;clDefault;clDefault;;-1;Wahlweise;sichtbar;\n"
    "Notiz;EINGABE;10;220;200;24;;;clDefault;clDefault;;-1;Wahlweise;sichtbar;\n"
    "Konto;KONTO;10;180;300;24;1200,1210,1300;;clDefault;clDefault;;-1;Wahlweise;sichtbar;\n"
    "Ok;BUTTONUEB;10;20;80;28;Uebertragen;;clDefault;clDefault;;-1;;sichtbar;\n"
    "Naechster;BUTTONNAECH;95;20;80;28;+naechster;;clDefault;clDefault;;-1;;sichtbar;\n"
    "Aehnlicher;BUTTONAEHN;180;20;80;28;+aehnlicher;;clDefault;clDefault;;-1;;sichtbar;\n"
    "Weg;BUTTONVERW;265;20;80;28;verwerfen;;clDefault;clDefault;;-1;;sichtbar;\n"
    "Steuer;BUTTONSKRIPTSCHL;10;60;120;28;Start'steuer;;clDefault;clDefault;;-1;;sichtbar;\n"
    "Nur;BUTTONSKRIPT;140;60;120;28;Los'<Notiz>;;clDefault;clDefault;;-1;;sichtbar;\n";

class Elementverhalten : public Beispielfirma {
  protected:
    void SetUp() override {
        Beispielfirma::SetUp();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        EinstellungenInitialisieren();
        ZusatzfarbenInitialisieren();
        attrappe = std::make_unique<tFensterschichtAttrappe>();
        JahrLaden();
        haupt.reset(Erzeugen<tEmpfaenger>(nullptr));
        haupt->HandleSicherstellen();
        editor.reset(Erzeugen<tEmpfaenger>(nullptr));
        editor->HandleSicherstellen();
        schirm.Haupt = haupt->Handle();
        schirm.Jahr = "25";
        Bildschirm = &schirm;
        // A dialog of the test's own, in a dialog folder of the working directory.
        std::filesystem::create_directories("Buchungsdialoge");
        std::ofstream("Buchungsdialoge/Pruefung.DLG", std::ios::binary) << Pruefdialog;
        f.reset(Erzeugen<KMForm>(nullptr));
        EXPECT_TRUE(f->DialogLaden("Pruefung.DLG", true));
        f->OeffnenderEditor = editor->Handle();
        f->Show();
    }
    void TearDown() override {
        f.reset();
        KontenwahlZeigen = nullptr;
        DialogknopfHaken = {};
        Bildschirm = &Schirm;
        editor.reset();
        haupt.reset();
        attrappe.reset();
        EinstellungenInitialisieren();
        Beispielfirma::TearDown();
    }
    tSteuerelement* Control(const char* name) {
        for (std::size_t i = 0; i < f->Dokument.Elemente.size(); ++i)
            if (f->Dokument.Elemente[i].Eig.Name == name) return f->ElementControl(i);
        ADD_FAILURE() << name;
        return nullptr;
    }
    tDialogelement& Element(const char* name) { return *ElementSuchen(f->Dokument, name); }
    void Tippen(const char* name, const char* text) { dynamic_cast<tEdit*>(Control(name))->TextVomBenutzer(text); }
    void Klicken(const char* name) { Control(name)->BeiKlick(); }
    // The codes that reached a window, in order.
    std::vector<std::intptr_t> Codes(tEmpfaenger& w, std::uint32_t nummer) {
        attrappe->NachrichtenVerarbeiten();
        std::vector<std::intptr_t> c;
        for (auto& [n, code, arg] : w.Erhalten)
            if (n == nummer) c.push_back(code);
        return c;
    }

    std::unique_ptr<tFensterschichtAttrappe> attrappe;
    tSchirmMitHauptfenster schirm;
    std::unique_ptr<tEmpfaenger> haupt, editor;
    std::unique_ptr<KMForm> f;
};

TEST_F(Elementverhalten, UnlesbarerPflichtbetragHaeltDieUebertragungAuf) {
    Tippen("Betrag", "abc");
    // "Ja": back to the dialog, which stays open with the marks taken away.
    attrappe->Meldungsantworten = {mrYes};
    Klicken("Ok");
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_EQ(attrappe->Meldungen[0].Text,
              "Buchungsdialog war nicht vollständig ausgefüllt, die Daten werden nicht übertragen. Möchten Sie zum "
              "Buchungsdialog zurückkehren?");
    EXPECT_TRUE(f->Sichtbar());
    EXPECT_FALSE(Element("Betrag").Eig.Markiert);
    EXPECT_TRUE(Codes(*editor, 1028).empty());
    // "Nein": the dialog closes as incomplete; the editor is told and inserts nothing.
    attrappe->Meldungsantworten = {mrNo};
    Klicken("Ok");
    EXPECT_FALSE(f->Sichtbar());
    EXPECT_FALSE(f->Vollstaendig);
    EXPECT_EQ(f->LetzterKnopf, kmpTyp::kmpButtonUeb);
    EXPECT_EQ(Codes(*editor, 1028), std::vector<std::intptr_t>{17});
}

TEST_F(Elementverhalten, PflichtfeldWirdMarkiertUndBekommtSeineFarbeZurueck) {
    tSteuerelement* betrag = Control("Betrag");
    EXPECT_FALSE(PflichtfelderPruefen(*f));
    EXPECT_EQ(betrag->Farbe(), PflichtmarkeFarbe);
    // A second check keeps the colour from before the first mark.
    EXPECT_FALSE(PflichtfelderPruefen(*f));
    PflichtmarkenEntfernen(*f);
    EXPECT_EQ(betrag->Farbe(), clDefault);
    Tippen("Betrag", "12,50");
    EXPECT_TRUE(PflichtfelderPruefen(*f));
    EXPECT_EQ(betrag->Farbe(), clDefault);
}

TEST_F(Elementverhalten, TransferknoepfeSetzenDenAusgang) {
    struct Fall {
        const char* knopf;
        kmpTyp typ;
        bool vollstaendig;
        bool geschlossen;
    } faelle[] = {
        {"Ok", kmpTyp::kmpButtonUeb, true, true},
        {"Naechster", kmpTyp::kmpButtonNaech, true, true},
        {"Aehnlicher", kmpTyp::kmpButtonAehn, true, false},
        // Discarding needs no mandatory field: the amount stays empty for it.
        {"Weg", kmpTyp::kmpButtonVerw, false, true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.knopf);
        f->Show();
        if (fall.typ != kmpTyp::kmpButtonVerw) Tippen("Betrag", "12,50");
        else Tippen("Betrag", "");
        Klicken(fall.knopf);
        EXPECT_FALSE(f->Sichtbar());
        EXPECT_EQ(f->LetzterKnopf, fall.typ);
        EXPECT_EQ(f->Vollstaendig, fall.vollstaendig);
        EXPECT_EQ(f->Geschlossen, fall.geschlossen);
    }
    EXPECT_TRUE(attrappe->Meldungen.empty());
    EXPECT_EQ(Codes(*editor, 1028), (std::vector<std::intptr_t>{17, 17, 17, 17}));
}

TEST_F(Elementverhalten, WiederGezeigtUndPerSchliessfeldGeschlossenUebertraegtNichts) {
    Tippen("Betrag", "12,50");
    Klicken("Naechster");
    ASSERT_TRUE(f->Vollstaendig);
    // The editor opens the dialog again for the next booking; the user closes it with
    // the window's close box.
    f->Show();
    f->BeiSchliessknopf();
    EXPECT_FALSE(f->Sichtbar());
    EXPECT_FALSE(f->Vollstaendig);
    EXPECT_EQ(f->LetzterKnopf, kmpTyp::kmp_no);
    EXPECT_TRUE(f->Geschlossen);
    EXPECT_EQ(Codes(*editor, 1028), (std::vector<std::intptr_t>{17, 17}));
}

TEST_F(Elementverhalten, WartenderLaufBekommtLampeUndFortsetzung) {
    f->ThreadFortsetzen = true;
    schirm.VerarbeitungOk = true;
    Klicken("Weg");
    EXPECT_FALSE(f->ThreadFortsetzen);
    EXPECT_EQ(Codes(*haupt, 1025), (std::vector<std::intptr_t>{34, 32}));
    EXPECT_EQ(std::get<2>(haupt->Erhalten[0]), 1);
}

TEST_F(Elementverhalten, SkriptknopfMitPflichtpruefung) {
    f->Registerplatz = 7;
    // Incomplete, "Ja": back to the dialog, no script.
    attrappe->Meldungsantworten = {mrYes};
    Klicken("Steuer");
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_NE(attrappe->Meldungen[0].Text.find("das Skript wird nicht ausgeführt"), std::string::npos);
    EXPECT_TRUE(f->Sichtbar());
    EXPECT_TRUE(Codes(*haupt, 1025).empty());
    // Incomplete, "Nein": the dialog closes without the script.
    attrappe->Meldungsantworten = {mrNo};
    Klicken("Steuer");
    EXPECT_FALSE(f->Sichtbar());
    EXPECT_TRUE(Codes(*haupt, 1025).empty());
    EXPECT_EQ(Codes(*editor, 1028), std::vector<std::intptr_t>{17});
    // Complete: the main window runs steuer.skt for slot 7 and the dialog closes.
    f->Show();
    Tippen("Betrag", "1,00");
    Klicken("Steuer");
    EXPECT_EQ(f->Skriptname, "steuer.skt");
    EXPECT_FALSE(f->Sichtbar());
    EXPECT_EQ(Codes(*haupt, 1025), std::vector<std::intptr_t>{152});
    EXPECT_EQ(std::get<2>(haupt->Erhalten[0]), 7);
    // The plain script button needs no check, names its script by an element, stays open.
    f->Show();
    Tippen("Betrag", "");
    Tippen("Notiz", "monat.SMA");
    Klicken("Nur");
    EXPECT_EQ(f->Skriptname, "monat.SMA");
    EXPECT_TRUE(f->Sichtbar());
    EXPECT_EQ(Codes(*haupt, 1025), (std::vector<std::intptr_t>{152, 152}));
}

TEST(Skriptname, AusDerKnopfdefinition) {
    struct Fall {
        const char* definition;
        const char* name;
    } faelle[] = {
        {"Start'steuer", "steuer.skt"},
        {"Start'steuer.SKT", "steuer.SKT"},
        {"Start'alt.sma", "alt.sma"},
        {"bilanz", "bilanz.skt"},  // no part 2: the whole definition
        {"Start'", "Start'.skt"},
    };
    for (const auto& fall : faelle) EXPECT_EQ(SkriptnameAusDefinition(fall.definition), fall.name) << fall.definition;
    struct Datei {
        const char* name;
        bool skript;
    } dateien[] = {{"steuer.skt", true}, {"ALT.SMA", true}, {".SKT", true}, {"SKT", false}, {"steuer.txt", false},
                   {"steuer.skt.bak", false}};
    for (const auto& d : dateien) EXPECT_EQ(IstSkriptdatei(d.name), d.skript) << d.name;
}

TEST_F(Elementverhalten, KontoeingabeBietetKontenAn) {
    auto* box = dynamic_cast<tComboBox*>(Control("Konto"));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->Eintraege.size(), 3u);
    const auto tippen = [&](const char* text) {
        box->BeschriftungSetzen(text);
        box->OnTextChange(*box);
    };
    tippen("12");
    ASSERT_NE(f->Vorschlagsliste, nullptr);
    EXPECT_TRUE(f->Vorschlagsliste->Sichtbar());
    ASSERT_EQ(f->Vorschlagsliste->Eintraege.size(), 2u);
    EXPECT_NE(f->Vorschlagsliste->Eintraege[0].find("1200"), std::string::npos);
    EXPECT_NE(f->Vorschlagsliste->Eintraege[1].find("1210"), std::string::npos);
    EXPECT_EQ(box->ItemIndex, -1);
    // Directly below the box, as wide as it.
    EXPECT_EQ(f->Vorschlagsliste->Oben(), box->Oben() + box->Hoehe());
    EXPECT_EQ(f->Vorschlagsliste->Breite(), box->Breite());
    tippen("130");
    EXPECT_EQ(box->ItemIndex, 2);
    EXPECT_NE(Element("Konto").Beschriftung.find("1300"), std::string::npos);
    // A click into the list takes that entry and hides the list.
    tippen("121");
    f->Vorschlagsliste->AuswahlVomBenutzer(0);
    EXPECT_FALSE(f->Vorschlagsliste->Sichtbar());
    EXPECT_EQ(box->ItemIndex, 1);
    // An account letter names its account: the list goes, the entry is chosen.
    tippen("12");
    tippen("B");
    EXPECT_FALSE(f->Vorschlagsliste->Sichtbar());
    EXPECT_EQ(box->ItemIndex, 0);
}

TEST_F(Elementverhalten, KontonummerTastendruckFuerTastendruck) {
    auto* box = dynamic_cast<tComboBox*>(Control("Konto"));
    ASSERT_NE(box, nullptr);
    // Each key press adds its character where the cursor stands: at the end of what the
    // box shows, also when that is an entry chosen by the digits typed so far.
    const auto tasten = [&](const std::string& zeichen) {
        for (const char c : zeichen) {
            box->BeschriftungSetzen(box->Beschriftung() + c);
            box->OnTextChange(*box);
        }
    };
    const std::string post = box->Eintraege[2];
    ASSERT_NE(post.find("1300"), std::string::npos);
    struct Fall {
        const char* tasten;
        std::int32_t auswahl;
        const char* wert;  // what a reference to the element gives; null: the entry's designation
        bool liste;        // the suggestion list is still showing
    } faelle[] = {
        {"13", 2, nullptr, false},     // the one entry starting so is chosen and shown
        {"1300", 2, nullptr, false},   // typing on after the choice keeps the account
        {"1300 ", 2, nullptr, false},  // so does the blank that makes it exact
        {"135", -1, "135", false},    // a number no entry has stays as typed
        {"12", -1, "12", true},       // two entries start so: the list offers them
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.tasten);
        box->BeschriftungSetzen("");
        box->OnTextChange(*box);
        tasten(fall.tasten);
        EXPECT_EQ(box->ItemIndex, fall.auswahl);
        if (fall.auswahl >= 0) EXPECT_EQ(box->Beschriftung(), post);
        else EXPECT_EQ(box->Beschriftung(), fall.tasten);
        bool ok = false;
        EXPECT_EQ(VariableAufloesen(f->Dokument, "Konto", nullptr, ok, true),
                  fall.wert ? std::string(fall.wert) : post.substr(0, post.find(' ')));
        ASSERT_NE(f->Vorschlagsliste, nullptr);
        EXPECT_EQ(f->Vorschlagsliste->Sichtbar(), fall.liste);
    }
}

TEST_F(Elementverhalten, KontoeingabeRein) {
    const tDialogelement& konto = Element("Konto");
    struct Fall {
        const char* text;
        std::vector<std::int32_t> vorschlaege;
        std::int32_t auswahl;
        bool exakt;
    } faelle[] = {
        {"12", {0, 1}, -1, false}, {"130", {2}, 2, false}, {"1", {0, 1, 2}, -1, false},
        {"1200 ", {}, 0, true},   // an account typed with a blank: exact
        {"1200", {}, 0, false},   // an account: no list, the one entry starting so is chosen
        {"99", {}, -1, false},    {"V", {}, 1, false},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.text);
        const tKontoeingabe r = KontoeingabeAuswerten(konto, fall.text);
        EXPECT_EQ(r.Vorschlaege, fall.vorschlaege);
        EXPECT_EQ(r.VorschlaegeZeigen, !fall.vorschlaege.empty());
        EXPECT_EQ(r.Auswahl, fall.auswahl);
        EXPECT_EQ(r.Exakt, fall.exakt);
    }
    EXPECT_EQ(EintragKontonummer("B 1200  Bank"), "1200");
    EXPECT_EQ(EintragKontonummer("1300  Wechsel"), "1300");
}

TEST_F(Elementverhalten, LeeresWahlfeldIstNieUngueltig) {
    tSteuerelement* feld = Control("Nebenbetrag");
    struct Schritt {
        const char* text;
        tFarbe farbe;
    } schritte[] = {{"", clDefault}, {"x", FehlerfarbeUngueltig}, {"xy", FehlerfarbeUngueltig},
                    {"", clDefault}, {"3,50", clDefault},         {"", clDefault}};
    for (const auto& s : schritte) {
        Tippen("Nebenbetrag", s.text);
        EXPECT_EQ(feld->Farbe(), s.farbe) << '"' << s.text << '"';
    }
}

TEST_F(Elementverhalten, EntwurfsflaecheAntwortetMitDemTestmodusHinweis) {
    f->Dokument.Designer = true;
    Tippen("Betrag", "5,00");
    Klicken("Ok");
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_EQ(attrappe->Meldungen[0].Art, tMeldungsart::mtInformation);
    EXPECT_EQ(attrappe->Meldungen[0].Text.rfind("Im Test-Modus steht diese Funktion nicht zur Verfügung.", 0), 0u);
    EXPECT_TRUE(f->Sichtbar());
    // Incomplete: told so, no question.
    Tippen("Betrag", "");
    Klicken("Ok");
    ASSERT_EQ(attrappe->Meldungen.size(), 2u);
    EXPECT_EQ(attrappe->Meldungen[1].Text, "Dialog war nicht vollständig ausgefüllt.");
    EXPECT_TRUE(f->Sichtbar());
    // Its script button makes it the current test form and asks for slot 0.
    Tippen("Notiz", "probe");
    Klicken("Nur");
    EXPECT_EQ(AktuellesTestformular, f.get());
    EXPECT_EQ(Codes(*haupt, 1025), std::vector<std::intptr_t>{152});
    EXPECT_EQ(std::get<2>(haupt->Erhalten[0]), 0);
    f->BeiSchliessknopf();
    EXPECT_EQ(AktuellesTestformular, nullptr);
    EXPECT_TRUE(Codes(*editor, 1028).size() == 1u);
}

TEST_F(Elementverhalten, ImEditiermodusTutEinKlickNichts) {
    f->Dokument.Designer = true;
    Tippen("Betrag", "5,00");
    EditiermodusSetzen(*f, true);
    EXPECT_TRUE(IstEditiermodus(*f));
    EXPECT_FALSE(Control("Ok")->TabStop);
    Klicken("Ok");
    Klicken("Weg");
    EXPECT_EQ(f->LetzterKnopf, kmpTyp::kmp_no);
    EXPECT_TRUE(attrappe->Meldungen.empty());
    EXPECT_TRUE(f->Sichtbar());
    // The elements show their definitions; typing changes nothing.
    EXPECT_EQ(Control("Konto")->Beschriftung(), "1200,1210,1300");
    EditiermodusSetzen(*f, false);
    EXPECT_FALSE(IstEditiermodus(*f));
    EXPECT_TRUE(Control("Ok")->TabStop);
    Klicken("Weg");
    EXPECT_EQ(f->LetzterKnopf, kmpTyp::kmpButtonVerw);
}

// Account chooser, clipboard and date completion on a dialog of their own.
TEST_F(Elementverhalten, KontenknopfZwischenablageUndDatum) {
    std::ofstream("Buchungsdialoge/Knoepfe.DLG", std::ios::binary)
        << "DIALOG;DIALOG;200;300;400;220;Knoepfe\n"
           "Konto;KONTO;10;150;250;24;1200,1210,1300;;clDefault;clDefault;;-1;Wahlweise;sichtbar;\n"
           "Wahl;BUTTONKONTO;270;150;80;24;Kontendlg;;clDefault;clDefault;;-1;;sichtbar;\n"
           "Notiz;EINGABE;10;100;200;24;;;clDefault;clDefault;;-1;Wahlweise;sichtbar;\n"
           "Clip;BUTTONCLIP;220;100;60;24;Clip;;clDefault;clDefault;;-1;;sichtbar;\n"
           "Datum;DATUM;10;50;90;24;;;clDefault;clDefault;;-1;Wahlweise;sichtbar;\n";
    f.reset(Erzeugen<KMForm>(nullptr));
    ASSERT_TRUE(f->DialogLaden("Knoepfe.DLG", true));
    f->Show();
    std::string muster;
    KontenwahlZeigen = [&] {
        muster = Kontenwahl.KontenwahlMuster;
        Kontenwahl.KontenwahlErgebnis = KontoFinden("1210");
    };
    Klicken("Wahl");
    EXPECT_EQ(muster, "1200,1210,1300");
    EXPECT_EQ(dynamic_cast<tComboBox*>(Control("Konto"))->ItemIndex, 1);
    EXPECT_NE(Element("Konto").Beschriftung.find("1210"), std::string::npos);
    // The clipboard gets the caption of the nearest element.
    Tippen("Notiz", "Miete März");
    Klicken("Clip");
    bool gefunden = false;
    for (const auto& [art, daten] : attrappe->Zwischenablage) gefunden = gefunden || daten == "Miete März";
    EXPECT_TRUE(gefunden);
    // Four digits are day and month of the year being booked.
    Tippen("Datum", "1503");
    EXPECT_EQ(Control("Datum")->Beschriftung(), "15.03.25");
    EXPECT_EQ(Control("Datum")->Farbe(), clDefault);
    Tippen("Datum", "3103x");
    EXPECT_EQ(Control("Datum")->Farbe(), FehlerfarbeUngueltig);
    EXPECT_TRUE(attrappe->Meldungen.empty());
    // Without an account choice the button says so.
    std::ofstream("Buchungsdialoge/OhneKonto.DLG", std::ios::binary)
        << "DIALOG;DIALOG;200;300;300;100;Ohne\n"
           "Wahl;BUTTONKONTO;10;20;80;24;Kontendlg;;clDefault;clDefault;;-1;;sichtbar;\n";
    f.reset(Erzeugen<KMForm>(nullptr));
    ASSERT_TRUE(f->DialogLaden("OhneKonto.DLG", true));
    f->Show();
    Klicken("Wahl");
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_EQ(attrappe->Meldungen[0].Text, "Es ist kein Dialogelement \"Kontenauswahl\" in der Nähe!");
}

// Gross and net refer to each other. The field the user types in breaks the circle:
// its value is what is typed, and the other is computed from it, both ways round.
TEST_F(Elementverhalten, DasFeldMitDemFokusBrichtDenKreis) {
    std::ofstream("Buchungsdialoge/Kreis.DLG", std::ios::binary)
        << "DIALOG;DIALOG;200;300;300;140;Kreis\n"
           "Brutto;BETRAG;10;80;100;24;<Netto>*1,19;;clDefault;clDefault;;-1;Wahlweise;sichtbar;\n"
           "Netto;BETRAG;120;80;100;24;<Brutto>/1,19;;clDefault;clDefault;;-1;Wahlweise;sichtbar;\n";
    f.reset(Erzeugen<KMForm>(nullptr));
    ASSERT_TRUE(f->DialogLaden("Kreis.DLG", true));
    f->Show();
    struct Fall {
        const char* feld;
        const char* getippt;
        const char* anderes;
        const char* ergebnis;
    };
    for (const Fall& fall : {Fall{"Brutto", "119,00", "Netto", "100,00"}, Fall{"Netto", "50,00", "Brutto", "59,50"}}) {
        SCOPED_TRACE(fall.feld);
        SteuerelementFokussieren(*Control(fall.feld));
        Tippen(fall.feld, fall.getippt);
        EXPECT_EQ(Control(fall.anderes)->Beschriftung(), fall.ergebnis);
        EXPECT_EQ(Control(fall.feld)->Beschriftung(), fall.getippt);
    }
}

TEST_F(Elementverhalten, DruckknoepfeEinesFormulars) {
    std::filesystem::create_directories("Formulare");
    std::ofstream("Formulare/Zettel.DLG", std::ios::binary)
        << "DIALOG;DIALOG;200;300;300;200;Zettel\n"
           "Text;EINGABE;10;120;200;24;;;clDefault;clDefault;;-1;Wahlweise;sichtbar;\n"
           "Druck;BUTTONDRUCKEN;10;20;80;28;Drucken;;clDefault;clDefault;;-1;;sichtbar;\n"
           "Setup;BUTTONDRUSETUP;100;20;80;28;Druckerwahl;;clDefault;clDefault;;-1;;sichtbar;\n";
    f.reset(Erzeugen<KMForm>(nullptr));
    f->Dokument.Art = 1;
    ASSERT_TRUE(f->DialogLaden("Zettel.DLG", true));
    f->Show();
    std::vector<std::string> haken;
    DialogknopfHaken.FormularDrucken = [&](KMForm& x) { haken.push_back(x.Dokument.Titel + " drucken"); };
    DialogknopfHaken.DruckerEinrichten = [&](KMForm& x) { haken.push_back(x.Dokument.Titel + " einrichten"); };
    // A test form without slot prints itself; a registry form through the main window.
    Klicken("Druck");
    f->Registerplatz = 4;
    Klicken("Druck");
    Klicken("Setup");
    EXPECT_EQ(haken, (std::vector<std::string>{"Zettel drucken", "Zettel einrichten"}));
    EXPECT_EQ(Codes(*haupt, 1025), std::vector<std::intptr_t>{106});
    EXPECT_EQ(std::get<2>(haupt->Erhalten[0]), 4);
    EXPECT_TRUE(f->Sichtbar());
    EXPECT_EQ(f->LetzterKnopf, kmpTyp::kmpButtonDruckerSetup);
    // A registry form that a waiting run showed (***FORMULAREINGABE) prints itself: the
    // run holds the one job, so job 106 would be refused.
    f->ThreadFortsetzen = true;
    Klicken("Druck");
    EXPECT_EQ(haken.back(), "Zettel drucken");
    EXPECT_EQ(Codes(*haupt, 1025), std::vector<std::intptr_t>{106});
}

// The dialog editor's element list selects elements and loses the names of removed ones.
TEST_F(Elementverhalten, ElementlisteWaehltAusUndEntfernteGehen) {
    auto* g = Erzeugen<KMForm>(editor.get());  // owned by the window standing in for the dialog editor
    g->Elementliste = ListBoxErzeugen(editor.get(), 0, 0, 100, 200, "");
    ASSERT_TRUE(g->DialogLaden("Pruefung.DLG", true));
    auto& namen = g->Elementliste->Eintraege;
    ASSERT_EQ(namen.size(), g->Dokument.Elemente.size());
    EXPECT_EQ(namen[2], "Notiz");
    g->Elementliste->ItemIndex = 2;
    g->ElementeAusListeMarkieren();
    ASSERT_EQ(g->Auswahl.size(), 1u);
    EXPECT_EQ(g->Auswahl[0], g->ElementControl(2));
    EXPECT_EQ(g->EinzelAuswahl, g->ElementControl(2));
    EXPECT_EQ(Codes(*editor, 1027), std::vector<std::intptr_t>{0});
    // Two selected: removed from the last selected on; a name the list lacks beeps.
    g->Auswahl = {g->ElementControl(0), g->ElementControl(2)};
    namen.erase(namen.begin());  // "Betrag" is no longer listed
    g->MarkierteElementeEntfernen();
    EXPECT_TRUE(g->Auswahl.empty());
    EXPECT_EQ(g->EntfernteElemente, 2);
    EXPECT_EQ(ElementSuchen(g->Dokument, "Betrag"), nullptr);
    EXPECT_EQ(ElementSuchen(g->Dokument, "Notiz"), nullptr);
    EXPECT_EQ(g->Elementcontrols.size(), g->Dokument.Elemente.size());
    EXPECT_EQ(std::find(namen.begin(), namen.end(), "Notiz"), namen.end());
    ASSERT_EQ(attrappe->Pieptoene.size(), 1u);
    EXPECT_EQ(attrappe->Pieptoene[0], (std::pair<std::int32_t, std::int32_t>{100, 50}));
}

TEST_F(Elementverhalten, PieptonMitCodeSchreibtDenCode) {
    PieptonMitCode(100, 50, PiepNameFehlt);
    ASSERT_EQ(attrappe->Pieptoene.size(), 1u);
    EXPECT_EQ(attrappe->Pieptoene[0], (std::pair<std::int32_t, std::int32_t>{100, 50}));
}

// The mandatory check on a document of its own: what counts as missing per kind.
TEST(Pflichtfelder, JedeArtVonFehlen) {
    tDialogdokument d;
    const auto neu = [&](kmpTyp typ, const char* caption, bool pflicht = true) -> tDialogelement& {
        tDialogelement e;
        e.Eig.Typ = typ;
        e.Eig.Pflicht = pflicht;
        e.Beschriftung = caption;
        d.Elemente.push_back(e);
        return d.Elemente.back();
    };
    neu(kmpTyp::kmpRadioSonst, "Art");                       // 0 no selection: missing
    neu(kmpTyp::kmpVergleichZahl, "Summe stimmt nicht");      // 1 condition false: missing, in the message
    neu(kmpTyp::kmpBetrag, "abc");                            // 2 not an amount
    neu(kmpTyp::kmpBetragFrei, "1,5");                        // 3 a number: filled
    neu(kmpTyp::kmpEingabefeld, "");                          // 4 empty
    neu(kmpTyp::kmpEingabefeld, "", false);                   // 5 optional
    neu(kmpTyp::kmpButtonUeb, "");                            // 6 buttons are never checked
    neu(kmpTyp::kmpVergleichText, "gleich").Eig.VergleichWahr = true;  // 7 condition held
    std::string meldung;
    EXPECT_FALSE(PflichtfelderPruefen(d, meldung));
    const bool erwartet[] = {true, true, true, false, true, false, false, false};
    for (std::size_t i = 0; i < d.Elemente.size(); ++i) EXPECT_EQ(d.Elemente[i].Eig.Markiert, erwartet[i]) << i;
    EXPECT_EQ(meldung, "Summe stimmt nicht; ");
    d.Elemente[0].Auswahlindex = 0;
    d.Elemente[1].Eig.VergleichWahr = true;
    d.Elemente[2].Beschriftung = "2*3";
    d.Elemente[4].Beschriftung = "x";
    PflichtmarkenEntfernen(d);
    EXPECT_TRUE(PflichtfelderPruefen(d, meldung));
    EXPECT_EQ(meldung, "");
    // The message stops growing before 250 characters.
    d.Elemente[1].Eig.VergleichWahr = false;
    d.Elemente[1].Beschriftung = std::string(100, 'a');
    for (int i = 0; i < 5; ++i) neu(kmpTyp::kmpVergleichBetrag, std::string(100, 'b').c_str());
    EXPECT_FALSE(PflichtfelderPruefen(d, meldung));
    EXPECT_LT(meldung.size(), PflichtmeldungGrenze);
    EXPECT_EQ(meldung, std::string(100, 'a') + "; " + std::string(100, 'b') + "; ");
}

}  // namespace
}  // namespace km::test
