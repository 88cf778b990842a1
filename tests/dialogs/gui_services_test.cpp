// The GUI services: message boxes with scripted answers, the function keys, window
// placements on three screens, the hand-over of a file argument, and the helpers of
// the booking and account windows.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "accounts/chart/account_tables.h"
#include "base/settings/firm_settings.h"
#include "dialogs/gui_services.h"
#include "dialogs_fixture.h"
#include "forms/dialogs.h"

namespace km::test {
namespace {

// A main window that records the commands it receives.
class Hauptfenster : public tFormular {
  public:
    using tFormular::tFormular;
    std::vector<std::pair<std::intptr_t, std::intptr_t>> Befehle;
    void BeiNachricht(tNachricht& n) override {
        if (n.Nummer == 1025) Befehle.emplace_back(n.WParam, n.LParam);
    }
};

// The front end of the test, naming the main window.
class SchirmMitFenster : public tBildschirmAufzeichnung {
  public:
    tHandle Fenster = 0;
    tHandle HauptfensterHandle() override { return Fenster; }
};

class Dienste : public DialogeTest {
  protected:
    void SetUp() override {
        DialogeTest::SetUp();
        haupt.reset(Erzeugen<Hauptfenster>(nullptr));
        haupt->Show();
        schirm.Fenster = haupt->Handle();
        Bildschirm = &schirm;
        KomplettdateiAktiv = false;
    }
    void TearDown() override {
        Bildschirm = &Schirm;
        haupt.reset();
        LaufendesHauptfensterSuchen = [] { return tHandle{0}; };
        DialogeTest::TearDown();
    }
    std::unique_ptr<Hauptfenster> haupt;
    SchirmMitFenster schirm;
};

TEST_F(Dienste, MeldungenMitGeskriptetenAntworten) {
    struct Fall {
        const char* was;
        std::function<bool()> aufruf;  // true when the call's result is what the answer means
        std::int32_t antwort;
        std::size_t knoepfe;
        const char* titel;  // the box's title follows the message's kind
    } faelle[] = {
        {"Fehler", [] { return MeldungZeigen(nullptr, "Fehler!", mtError) == mrOk; }, mrOk, 1, "Fehler"},
        {"Information", [] { return MeldungAnzeigen(nullptr, "Info", mtInformation) == mrOk; }, mrOk, 1,
         "Information"},
        {"Ja", [] { return JaNeinFragen(nullptr, "Weiter?"); }, mrYes, 2, "Bestätigung"},
        {"Nein", [] { return !JaNeinFragen(nullptr, "Weiter?"); }, mrNo, 2, "Bestätigung"},
        {"geschlossen zaehlt als Nein", [] { return !JaNeinAbfragen(nullptr, "Weiter?"); }, mrCancel, 2,
         "Bestätigung"},
        {"Ja beim Abfragen", [] { return JaNeinAbfragen(nullptr, "Weiter?"); }, mrYes, 2, "Bestätigung"},
    };
    for (const auto& f : faelle) {
        attrappe->Meldungen.clear();
        attrappe->Meldungsantworten = {f.antwort};
        EXPECT_TRUE(f.aufruf()) << f.was;
        ASSERT_EQ(attrappe->Meldungen.size(), 1u) << f.was;
        const auto& knoepfe = attrappe->Meldungen[0].Knoepfe;
        ASSERT_EQ(knoepfe.size(), f.knoepfe) << f.was;
        if (f.knoepfe == 1) { EXPECT_EQ(knoepfe[0].Beschriftung, "&OK"); }
        if (f.knoepfe == 2) {
            EXPECT_EQ(knoepfe[0].Beschriftung, "&Ja");
            EXPECT_EQ(knoepfe[1].Beschriftung, "&Nein");
        }
        EXPECT_EQ(attrappe->Meldungen[0].Titel, f.titel) << f.was;
    }
}

TEST_F(Dienste, FunktionstastenPostenIhrenBefehl) {
    struct Fall {
        tTastencode taste;
        std::intptr_t code;  // 0: not mapped
    } faelle[] = {
        {120, 4},            // F9
        {27, 155},           // Esc
        {122, 211},          // F11
        {123, 212},          // F12
        {114, 7},            // F3
        {115, 8},            // F4
        {116, 20},           // F5
        {118, 9},            // F7
        {119, 10},           // F8
        {120 + 1024, 0},     // Shift+F9
        {120 + 512, 0},      // Ctrl+F9 (the bookkeeping editor's own)
        {120 + 2048, 0},     // Alt+F9
        {120 + 1024 + 512 + 2048, 0},
        {121, 0},            // F10
        {27 + 512, 0},       // Ctrl+Esc
        {'A', 0},
    };
    for (const auto& f : faelle) {
        haupt->Befehle.clear();
        EXPECT_EQ(FunktionstasteAuswerten(f.taste), f.code != 0) << f.taste;
        // Posted: nothing arrives before the main window's queue is worked off.
        EXPECT_TRUE(haupt->Befehle.empty()) << f.taste;
        attrappe->NachrichtenVerarbeiten();
        if (f.code == 0) {
            EXPECT_TRUE(haupt->Befehle.empty()) << f.taste;
        } else {
            ASSERT_EQ(haupt->Befehle.size(), 1u) << f.taste;
            EXPECT_EQ(haupt->Befehle[0], (std::pair<std::intptr_t, std::intptr_t>{f.code, 0})) << f.taste;
        }
    }
    EXPECT_TRUE(schirm.Zeilen.empty());
    EXPECT_FALSE(KomplettdateiAktiv);
}

// While a window of ours is modal, Escape is not the window list's, which would open
// behind it: the key stays with the window, for its cancel button. The other keys
// keep their commands.
TEST_F(Dienste, EscapeBleibtBeimModalenFenster) {
    std::unique_ptr<tFormular> dialog(Erzeugen<tFormular>(nullptr));
    bool escape = true, f9 = false;
    attrappe->Modalskripte.push_back([&](tFormular&) {
        escape = FunktionstasteAuswerten(27);
        f9 = FunktionstasteAuswerten(120);
    });
    dialog->ZeigenModal();
    EXPECT_FALSE(escape);
    EXPECT_TRUE(f9);
    attrappe->NachrichtenVerarbeiten();
    EXPECT_EQ(haupt->Befehle, (std::vector<std::pair<std::intptr_t, std::intptr_t>>{{4, 0}}));
    // After the modal window, Escape opens the window list again.
    haupt->Befehle.clear();
    EXPECT_TRUE(FunktionstasteAuswerten(27));
    attrappe->NachrichtenVerarbeiten();
    EXPECT_EQ(haupt->Befehle, (std::vector<std::pair<std::intptr_t, std::intptr_t>>{{155, 0}}));
}

TEST_F(Dienste, StrgAltF9ZweimalSchaltetHinUndZurueck) {
    EXPECT_TRUE(FunktionstasteAuswerten(2680));
    EXPECT_TRUE(KomplettdateiAktiv);
    // Sent: the caption refresh has happened when the call returns.
    ASSERT_EQ(haupt->Befehle.size(), 1u);
    EXPECT_EQ(haupt->Befehle[0].first, 41);
    EXPECT_TRUE(FunktionstasteAuswerten(2680));
    EXPECT_FALSE(KomplettdateiAktiv);
    EXPECT_EQ(haupt->Befehle.size(), 2u);
    ASSERT_EQ(schirm.Zeilen.size(), 2u);
    EXPECT_EQ(schirm.Zeilen[0].text, "Komplettdatei eingeschaltet");
    EXPECT_TRUE(schirm.Zeilen[0].fehler);
    EXPECT_EQ(schirm.Zeilen[1].text, "Komplettdatei ausgeschaltet");
    EXPECT_TRUE(schirm.Zeilen[1].fehler);
    EXPECT_EQ(attrappe->NachrichtenVerarbeiten(), 0);  // nothing was posted
}

// ---------------------------------------------------------------------------
// Placements

class Platzierung : public Dienste, public ::testing::WithParamInterface<tPunkt> {};

TEST_P(Platzierung, SichernUndSetzen) {
    const tPunkt schirmgroesse = GetParam();
    attrappe->Bildschirm = schirmgroesse;
    const std::int32_t H = schirmgroesse.Y;
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(100, 50, 400, 300);
    f->Show();
    tFormPos pos;
    FormPosSichern(f.get(), pos);
    EXPECT_EQ(pos, (tFormPos{100, H - 300 - 50, 400, 300, true}));

    // Maximised (and minimised), the record keeps the last normal placement.
    f->FensterzustandSetzen(tFensterzustand::wsMaximized);
    f->GrenzenSetzen(0, 0, schirmgroesse.X, H);
    FormPosSichern(f.get(), pos);
    EXPECT_EQ(pos, (tFormPos{100, H - 300 - 50, 400, 300, true}));
    f->FensterzustandSetzen(tFensterzustand::wsMinimized);
    FormPosSichern(f.get(), pos);
    EXPECT_EQ(pos.Left, 100);

    // A new window takes the placement, shown and in its normal state.
    std::unique_ptr<tFormular> g(Erzeugen<tFormular>(nullptr));
    g->FensterzustandSetzen(tFensterzustand::wsMinimized);
    g->GrenzenSetzen(5, 5, 50, 50);
    FormPosSetzen(g.get(), false, pos);
    EXPECT_EQ(g->Links(), 100);
    EXPECT_EQ(g->Oben(), 50);
    EXPECT_EQ(g->Breite(), 400);
    EXPECT_EQ(g->Hoehe(), 300);
    EXPECT_TRUE(g->Sichtbar());
    EXPECT_EQ(g->Fensterzustand(), tFensterzustand::wsNormal);

    // With the do-not-show flag it is only placed.
    std::unique_ptr<tFormular> h(Erzeugen<tFormular>(nullptr));
    FormPosSetzen(h.get(), true, pos);
    EXPECT_EQ(h->Links(), 100);
    EXPECT_FALSE(h->Sichtbar());

    // A dialog is only moved: its lower edge goes to Bottom, its size stays.
    std::unique_ptr<tFormular> d(Erzeugen<tFormular>(nullptr));
    d->RahmenstilSetzen(tRahmenstil::bsDialog);
    d->GrenzenSetzen(0, 0, 200, 100);
    FormPosSetzen(d.get(), true, pos);
    EXPECT_EQ(d->Links(), 100);
    EXPECT_EQ(d->Breite(), 200);
    EXPECT_EQ(d->Hoehe(), 100);
    EXPECT_EQ(d->Oben() + d->Hoehe(), H - pos.Bottom);
}

// Saved on a taller screen, a placement would put the title bar above the top edge;
// shown, the window starts at the top edge instead, with its saved size.
TEST_P(Platzierung, TitelleisteBleibtAufDemSchirm) {
    const tPunkt s = GetParam();
    attrappe->Bildschirm = s;
    const tFormPos hoch{100, s.Y - 100, 400, 300, false};
    std::unique_ptr<tFormular> w(Erzeugen<tFormular>(nullptr));
    FormPosSetzen(w.get(), true, hoch);
    w->Show();
    EXPECT_EQ(w->Oben(), 0);
    EXPECT_EQ(w->Links(), 100);
    EXPECT_EQ(w->Hoehe(), 300);
    EXPECT_EQ(w->Breite(), 400);
    std::unique_ptr<tFormular> d(Erzeugen<tFormular>(nullptr));
    d->RahmenstilSetzen(tRahmenstil::bsDialog);
    d->GrenzenSetzen(0, 0, 200, 150);
    FormPosSetzen(d.get(), true, hoch);
    d->Show();
    EXPECT_EQ(d->Oben(), 0);
    EXPECT_EQ(d->Hoehe(), 150);
    // a placement that fits is kept to the pixel
    FormPosSetzen(w.get(), true, tFormPos{100, s.Y - 300, 400, 300, false});
    EXPECT_EQ(w->Oben(), 0);
    FormPosSetzen(w.get(), true, tFormPos{100, s.Y - 301, 400, 300, false});
    EXPECT_EQ(w->Oben(), 1);
}

TEST_P(Platzierung, UnplausiblesWirdNichtAngewandt) {
    const tPunkt s = GetParam();
    attrappe->Bildschirm = s;
    const tFormPos gut{100, 80, 400, 300, false};
    struct Fall {
        const char* was;
        tFormPos pos;
    } faelle[] = {
        {"nie gefuellt", tFormPos{}},
        {"am linken Rand", {0, 80, 400, 300, false}},
        {"am unteren Rand", {100, 0, 400, 300, false}},
        {"links ausserhalb", {-5, 80, 400, 300, false}},
        {"rechts ausserhalb", {s.X, 80, 400, 300, false}},
        {"oben ausserhalb", {100, s.Y, 400, 300, false}},
        {"Breite 0", {100, 80, 0, 300, false}},
        {"Hoehe 10000", {100, 80, 400, 10000, false}},
        {"Breite 10000", {100, 80, 10000, 300, false}},
    };
    for (const auto& f : faelle) {
        std::unique_ptr<tFormular> w(Erzeugen<tFormular>(nullptr));
        w->GrenzenSetzen(7, 8, 90, 60);
        FormPosSetzen(w.get(), false, f.pos);
        EXPECT_EQ(w->Links(), 7) << f.was;
        EXPECT_EQ(w->Oben(), 8) << f.was;
        EXPECT_EQ(w->Breite(), 90) << f.was;
        EXPECT_FALSE(w->Sichtbar()) << f.was;
    }
    std::unique_ptr<tFormular> w(Erzeugen<tFormular>(nullptr));
    FormPosSetzen(w.get(), false, gut);
    EXPECT_EQ(w->Links(), 100);
    FormPosSetzen(nullptr, false, gut);  // no window: nothing
    tFormPos p = gut;
    FormPosSichern(nullptr, p);
    EXPECT_EQ(p, gut);
}

INSTANTIATE_TEST_SUITE_P(DreiBildschirme, Platzierung,
                         ::testing::Values(tPunkt{800, 600}, tPunkt{1024, 768}, tPunkt{1920, 1080}));

TEST_F(Dienste, PlatzierungImElternfenster) {
    // A window with a parent measures Bottom from the parent's client area.
    std::unique_ptr<tFormular> eltern(Erzeugen<tFormular>(nullptr));
    eltern->GrenzenSetzen(0, 0, 600, 500);
    auto* kind = Erzeugen<tFormular>(eltern.get());
    kind->ElternSetzen(eltern.get());
    kind->GrenzenSetzen(30, 40, 200, 100);
    tFormPos pos;
    FormPosSichern(kind, pos);
    EXPECT_EQ(pos.Bottom, 500 - 100 - 40);
    kind->GrenzenSetzen(1, 1, 10, 10);
    FormPosSetzen(kind, true, pos);
    EXPECT_EQ(kind->Oben(), 40);
    EXPECT_EQ(kind->Hoehe(), 100);
}

// ---------------------------------------------------------------------------

TEST_F(Dienste, UebergabeAnEineLaufendeInstanz) {
    struct Fall {
        std::vector<std::string> argumente;
        std::string datei;  // empty: no hand-over
    } faelle[] = {
        {{}, ""},
        {{"-LOG", "STANDARD.KMU"}, ""},
        {{".KMU", "BUCH.TXT"}, ""},
        {{"-LOG", "Start.skt", "KONTPLAN"}, "Start.skt"},
        {{"KONTPLAN"}, "KONTPLAN"},
    };
    // No running instance found (this platform's search): never handed over.
    for (const auto& f : faelle) EXPECT_FALSE(ParameterUebergeben(f.argumente));
    EXPECT_EQ(attrappe->WartendeNachrichten(), 0u);

    LaufendesHauptfensterSuchen = [this] { return haupt->Handle(); };
    for (const auto& f : faelle) {
        haupt->Befehle.clear();
        EXPECT_EQ(ParameterUebergeben(f.argumente), !f.datei.empty()) << f.datei;
        attrappe->NachrichtenVerarbeiten();
        if (f.datei.empty()) {
            EXPECT_TRUE(haupt->Befehle.empty());
            continue;
        }
        ASSERT_EQ(haupt->Befehle.size(), f.datei.size() + 2);
        EXPECT_EQ(haupt->Befehle.front(), (std::pair<std::intptr_t, std::intptr_t>{801, 0}));
        std::string empfangen;
        for (std::size_t i = 1; i + 1 < haupt->Befehle.size(); ++i) {
            EXPECT_EQ(haupt->Befehle[i].first, 802);
            empfangen += static_cast<char>(haupt->Befehle[i].second);
        }
        EXPECT_EQ(empfangen, f.datei);  // as given, not in capitals
        EXPECT_EQ(haupt->Befehle.back(), (std::pair<std::intptr_t, std::intptr_t>{803, 0}));
    }
    EXPECT_TRUE(IstHauptfenstertitel("Buchungsjahr 25 - KALMOREN 4.53"));
    EXPECT_FALSE(IstHauptfenstertitel("KALMOREN - Buchungsjahr 25"));
}

TEST_F(Dienste, SondermwstsatzVorhanden) {
    struct Fall {
        double erster, zweiter;
        bool ergebnis;
    } faelle[] = {{1.0, 0.0, false}, {1.0, 1.0, true}, {1.1, 0.0, true}, {1.025, 1.025, true}};
    for (const auto& f : faelle) {
        Daten3.MwstZeitraum[0].Faktoren[3] = f.erster;
        Daten3.MwstZeitraum[1].Faktoren[3] = f.zweiter;
        EXPECT_EQ(SondermwstsatzVorhanden(), f.ergebnis) << f.erster << " " << f.zweiter;
    }
    // What the settings reader leaves for a firm with one VAT period: no special rate.
    Daten3Anlegen();
    Daten3.MwstZeitraum[0].Faktoren = {1.0, 1.07, 1.19, 1.0};
    EXPECT_FALSE(SondermwstsatzVorhanden());
}

TEST_F(Dienste, KontoAuswahltextMitUndOhneNummernvorrang) {
    Initialisieren(2);
    Konten.Nummern[1] = "1000";
    Konten.Erklaerungen[1] = "Kasse";
    Konten.Buchstaben[2] = 'B';
    Konten.Nummern[2] = "1200";
    Konten.Erklaerungen[2] = "Bank";
    struct Fall {
        bool vorrang;
        std::int32_t konto;
        std::string text;
    } faelle[] = {
        {false, 1, "1000  Kasse"}, {true, 1, "1000  Kasse"}, {false, 2, "B 1200  Bank"},
        {true, 2, "1200 B  Bank"}, {false, 3, "  "},
    };
    for (const auto& f : faelle) {
        Konten.VorrangNummer = f.vorrang;
        EXPECT_EQ(KontoAuswahltext(f.konto), f.text) << f.konto << f.vorrang;
    }
}

TEST_F(Dienste, Schreibschutz) {
    const std::string datei = (Firma / "BUCH.TXT").string();
    std::ofstream(datei) << "x";
    ::chmod(datei.c_str(), 0644);
    EXPECT_FALSE(SchreibschutzPruefen(datei));
    // Clearing what is not set leaves the file writable.
    EXPECT_TRUE(SchreibschutzSetzen(datei, false));
    EXPECT_FALSE(SchreibschutzPruefen(datei));
    EXPECT_TRUE(SchreibschutzSetzen(datei, true));
    EXPECT_TRUE(SchreibschutzPruefen(datei));
    struct stat st {};
    ASSERT_EQ(::stat(datei.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_TRUE(SchreibschutzSetzen(datei, false));
    EXPECT_FALSE(SchreibschutzPruefen(datei));
    ASSERT_EQ(::stat(datei.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);  // the other bits as they were
    // A missing file: nothing set, and it counts as not read-only.
    const std::string fehlt = (Firma / "FEHLT.TXT").string();
    EXPECT_FALSE(SchreibschutzSetzen(fehlt, true));
    EXPECT_FALSE(SchreibschutzPruefen(fehlt));
    EXPECT_FALSE(std::filesystem::exists(fehlt));
}

}  // namespace
}  // namespace km::test
