// Fitting forms to the font they are shown in, placing dialogs over their owner, and
// the layout check of tests/support, on the recording backend's fixed metrics
// (8 x 16 pixels a character, times its Skalierung).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "forms/control_helpers.h"
#include "forms/dialogs.h"
#include "forms/language.h"
#include "forms/layout_fit.h"
#include "forms_fixture.h"
#include "support/layout_check.h"

namespace km {
namespace {

using test::LayoutBefunde;
using test::LayoutPruefen;
using test::tLayoutpruefung;
using Befunde = std::vector<std::string>;

class Einpassen : public test::FensterTest {};

// A form built in design pixels from the top-left corner, as the dialog code builds.
struct tEntwurf {
    std::unique_ptr<tVuvurForm> Form;
    explicit tEntwurf(std::int32_t breite, std::int32_t hoehe) {
        Form.reset(Erzeugen<tVuvurForm>(nullptr));
        Form->GrenzenSetzen(0, 0, breite, hoehe);
    }
    template <class T>
    T* Setzen(T* c, std::int32_t links, std::int32_t oben, std::int32_t breite, std::int32_t hoehe) {
        c->GrenzenSetzen(links, oben, breite, hoehe);
        return c;
    }
};

TEST_F(Einpassen, SkalaAusDenTextmassenDesBackends) {
    // The fake's 8 x 16 against the design font's 6 x 13; twice that at scale 2.
    tSchrift s;
    for (std::int32_t faktor : {1, 2}) {
        attrappe->Skalierung = faktor;
        const tSkala k = SchriftSkala(s);
        EXPECT_DOUBLE_EQ(k.X, 8.0 * faktor / 6.0);
        EXPECT_DOUBLE_EQ(k.Y, 16.0 * faktor / 13.0);
    }
}

TEST_F(Einpassen, BeschriftungOhneAkzeleratoren) {
    EXPECT_EQ(SichtbareBeschriftung("&Gro\xC3\x9F-/Klein"), "Gro\xC3\x9F-/Klein");
    EXPECT_EQ(SichtbareBeschriftung("A && B"), "A & B");
    EXPECT_EQ(SichtbareBeschriftung("Ende&"), "Ende");
}

TEST_F(Einpassen, SkaliertOhneZuVerschiebenWennAllesPasst) {
    // Short captions: every control keeps its scaled design place (x by 8/6, y by 16/13).
    tEntwurf e(300, 100);
    auto* links = e.Setzen(CheckBoxErzeugen(e.Form.get(), 0, 0, 0, 0, "ab", ""), 30, 13, 90, 26);
    auto* rechts = e.Setzen(ButtonErzeugen(e.Form.get(), 0, 0, 0, 0, "OK", ""), 150, 13, 60, 26);
    e.Form->Show();
    EXPECT_EQ((tRechteck{links->Links(), links->Oben(), links->Breite(), links->Hoehe()}), (tRechteck{40, 16, 120, 32}));
    EXPECT_EQ((tRechteck{rechts->Links(), rechts->Oben(), rechts->Breite(), rechts->Hoehe()}),
              (tRechteck{200, 16, 80, 32}));
    EXPECT_EQ(e.Form->Breite(), 400);
    EXPECT_EQ(e.Form->Hoehe(), 123);
    EXPECT_EQ(LayoutPruefen(*e.Form), Befunde{});
}

TEST_F(Einpassen, ZuSchmaleSteuerelementeWachsenUndSchiebenNachbarnMit) {
    // Row: a check box whose caption needs 24 + 20 * 8 = 184 pixels at design width 60
    // (80 scaled), a button 10 to its right, one 20 right of that and one far right
    // whose gap absorbs the growth. Below: a button under the check box.
    tEntwurf e(300, 100);
    auto* box = e.Setzen(CheckBoxErzeugen(e.Form.get(), 0, 0, 0, 0, std::string(20, 'x'), ""), 10, 10, 60, 20);
    auto* nah = e.Setzen(ButtonErzeugen(e.Form.get(), 0, 0, 0, 0, "A", ""), 80, 10, 30, 20);
    auto* weiter = e.Setzen(ButtonErzeugen(e.Form.get(), 0, 0, 0, 0, "B", ""), 130, 10, 30, 20);
    auto* fern = e.Setzen(ButtonErzeugen(e.Form.get(), 0, 0, 0, 0, "D", ""), 250, 10, 30, 20);
    auto* unten = e.Setzen(ButtonErzeugen(e.Form.get(), 0, 0, 0, 0, "C", ""), 10, 50, 60, 30);
    e.Form->Show();
    // 10 design pixels scale to 13; the check box (left 13) grows to 184.
    EXPECT_EQ(box->Breite(), 184);
    EXPECT_EQ(nah->Links(), 13 + 184 + 13);             // the usual gap (10 scaled) to the grown box
    EXPECT_EQ(weiter->Links(), 13 + 184 + 13 + 40 + 13);  // pushed by the pushed button
    EXPECT_EQ(fern->Links(), 333);                      // its scaled place: the gap took the growth
    EXPECT_EQ(nah->Oben(), box->Oben());                // the row stays a row
    EXPECT_EQ(weiter->Oben(), box->Oben());
    EXPECT_EQ(unten->Links(), box->Links());            // the column stays a column
    EXPECT_EQ(e.Form->Breite(), 400);
    EXPECT_EQ(e.Form->Mindestgroesse().X, 333 + 40 + 13);
    EXPECT_EQ(LayoutPruefen(*e.Form), Befunde{});
}

TEST_F(Einpassen, GruppeninhaltLiegtUnterDemTitelUndWaechstMit) {
    // The children's coordinates start at the group's inner corner; the group below
    // the grown group moves down.
    tEntwurf e(200, 160);
    auto* gruppe = e.Setzen(GroupBoxErzeugen(e.Form.get(), 0, 0, 0, 0, "Optionen"), 10, 10, 150, 50);
    auto* a = e.Setzen(CheckBoxErzeugen(gruppe, 0, 0, 0, 0, "eins", ""), 5, 0, 100, 20);
    auto* b = e.Setzen(CheckBoxErzeugen(gruppe, 0, 0, 0, 0, "zwei", ""), 5, 20, 100, 20);
    auto* darunter = e.Setzen(RadioGroupErzeugen(e.Form.get(), 0, 0, 0, 0, "Richtung"), 10, 70, 150, 50);
    darunter->Eintraege = {"vor", "zur\xC3\xBC" "ck"};
    e.Form->Show();
    const tRechteck innen = Innenbereich(*gruppe);
    EXPECT_EQ(innen.Top, 20);  // a line of 16 and 4 below the title
    EXPECT_EQ(a->Oben(), 20);
    EXPECT_EQ(a->Links(), 8 + 7);
    EXPECT_EQ(b->Oben(), 20 + 25);
    // Two rows of 25 from 20, then the frame of 8 below them.
    EXPECT_EQ(gruppe->Hoehe(), 20 + 50 + 8);
    EXPECT_GE(darunter->Oben(), gruppe->Oben() + gruppe->Hoehe());
    // The radio group needs its title line, two item lines of 20 and its frame.
    EXPECT_GE(darunter->Hoehe(), 20 + 2 * 20 + 8);
    EXPECT_EQ(LayoutPruefen(*e.Form), Befunde{});
}

TEST_F(Einpassen, NurEinmalUndMitMindestgroesse) {
    tEntwurf e(100, 50);
    auto* k = e.Setzen(ButtonErzeugen(e.Form.get(), 0, 0, 0, 0, "OK", ""), 10, 10, 60, 25);
    e.Form->Show();
    e.Form->Hide();
    e.Form->Show();
    EXPECT_EQ(k->Links(), 13);  // scaled once, not twice
    EXPECT_EQ(e.Form->Mindestgroesse(), (tPunkt{13 + 80 + 13, 12 + 31 + 12}));
    // A size below the minimum is lifted to it.
    e.Form->MindestgroesseSetzen({500, 400});
    EXPECT_EQ(e.Form->Breite(), 500);
    EXPECT_EQ(e.Form->Hoehe(), 400);
}

// A window that lays its button out at its right and bottom edge for any size.
class tRandknopfform : public tVuvurForm {
  public:
    using tVuvurForm::tVuvurForm;
    tButton* Knopf = nullptr;
    void GroesseGeaendert() override {
        tVuvurForm::GroesseGeaendert();
        if (Knopf)
            Knopf->GrenzenSetzen(ClientBreite() - Knopf->Breite() - 10, ClientHoehe() - Knopf->Hoehe() - 10,
                                 Knopf->Breite(), Knopf->Hoehe());
    }
};

TEST_F(Einpassen, EigenesMindestmassWirdSkaliertUndKleinereGrenzenAngehoben) {
    // A window that lays out its controls for any size names its own minimum: the fit
    // scales it (8/6, 16/13) instead of taking the controls' present extent, and bounds
    // below the minimum are lifted as the toolkit lifts them.
    struct tEntwurfMitRand {
        std::unique_ptr<tRandknopfform> Form{Erzeugen<tRandknopfform>(nullptr)};
    } e;
    e.Form->GrenzenSetzen(0, 0, 300, 130);
    e.Form->Knopf = ButtonErzeugen(e.Form.get(), 0, 0, 0, 0, "OK", "");
    e.Form->Knopf->GrenzenSetzen(200, 94, 90, 26);
    e.Form->MindestgroesseSetzen({150, 65});
    e.Form->Show();
    EXPECT_EQ(e.Form->Mindestgroesse(), (tPunkt{200, 80}));
    e.Form->GrenzenSetzen(0, 0, 250, 100);
    EXPECT_EQ((tPunkt{e.Form->Breite(), e.Form->Hoehe()}), (tPunkt{250, 100}));
    e.Form->GrenzenSetzen(0, 0, 120, 40);
    EXPECT_EQ((tPunkt{e.Form->Breite(), e.Form->Hoehe()}), (tPunkt{200, 80}));

    // A window whose own minimum is its design size, with a caption the fit widens past
    // its right edge: the minimum grows to hold the control.
    tEntwurf eng(100, 40);
    auto* k = eng.Setzen(ButtonErzeugen(eng.Form.get(), 0, 0, 0, 0, "ein sehr langer Knopftext", ""), 40, 5, 50, 26);
    eng.Form->MindestgroesseSetzen({100, 40});
    eng.Form->Show();
    EXPECT_GE(eng.Form->Mindestgroesse().X, k->Links() + k->Breite());
    EXPECT_GE(eng.Form->Breite(), k->Links() + k->Breite());
}

TEST_F(Einpassen, EditorfensterBehaeltSeineGroesseUndBekommtDieLeistenAlsMindestmass) {
    std::unique_ptr<tEditorForm> f(Erzeugen<tEditorForm>(nullptr));
    f->GrenzenSetzen(0, 0, 700, 500);
    auto* fuellung = Erzeugen<tVuvurScrollControl>(f.get());
    fuellung->ElternSetzen(f.get());
    fuellung->AusrichtungSetzen(tAusrichtung::alClient);
    f->Show();
    EXPECT_EQ(f->Breite(), 700);
    EXPECT_EQ(f->Hoehe(), 500);
    const tPunkt m = f->Mindestgroesse();
    EXPECT_EQ(m.X, fuellung->RightScrollbar->Breite());
    EXPECT_EQ(m.Y, fuellung->BottomScrollbar->Hoehe());
}

// ---------------------------------------------------------------------------

class Fuehrung : public test::FensterTest {};

TEST_F(Fuehrung, DialogOeffnetZentriertUeberDemAktivenFenster) {
    std::unique_ptr<tFormular> fenster(Erzeugen<tFormular>(nullptr));
    fenster->GrenzenSetzen(100, 50, 600, 400);
    fenster->Show();
    attrappe->AktivesFensterVorgabe = fenster.get();
    std::unique_ptr<TVuvurDialog> d(Erzeugen<TVuvurDialog>(nullptr));
    d->GrenzenSetzen(0, 0, 200, 100);
    d->Show();
    EXPECT_EQ(d->Fuehrungsfenster(), fenster.get());
    EXPECT_EQ(d->Links(), 100 + (600 - 200) / 2);
    EXPECT_EQ(d->Oben(), 50 + (400 - 100) / 2);
    // Shown again after the user moved it: it stays where it was moved to.
    d->Hide();
    d->GrenzenSetzen(5, 6, 200, 100);
    d->Show();
    EXPECT_EQ(d->Links(), 5);
}

// A resizable window shown modally, as the choosers from an editor are, is a dialog
// as well: it opens over the window the user works in, not in the screen's corner.
TEST_F(Fuehrung, ModalesFensterOhnePlatzOeffnetUeberDemAktivenFenster) {
    std::unique_ptr<tFormular> fenster(Erzeugen<tFormular>(nullptr));
    fenster->GrenzenSetzen(100, 50, 600, 400);
    fenster->Show();
    attrappe->AktivesFensterVorgabe = fenster.get();
    std::unique_ptr<tFormular> wahl(Erzeugen<tFormular>(nullptr));
    wahl->GrenzenSetzen(0, 0, 200, 100);
    ASSERT_FALSE(wahl->IstDialogfenster());
    tPunkt gezeigt{-1, -1};
    tFormular* fuehrung = nullptr;
    attrappe->Modalskripte.push_back([&](tFormular& f) {
        gezeigt = {f.Links(), f.Oben()};
        fuehrung = f.Fuehrungsfenster();
        f.ModalResultSetzen(mrOk);
    });
    EXPECT_EQ(wahl->ZeigenModal(), mrOk);
    EXPECT_EQ(gezeigt, (tPunkt{100 + (600 - 200) / 2, 50 + (400 - 100) / 2}));
    EXPECT_EQ(fuehrung, fenster.get());
    // The same window shown on its own afterwards belongs to no other window.
    wahl->Show();
    EXPECT_EQ(wahl->Fuehrungsfenster(), nullptr);
    wahl->Hide();
    // Shown without a modal loop it stays a window of its own, but one its caller did
    // not place (the account chooser, the positions viewer) opens over the window the
    // user works in, not in the screen's corner.
    std::unique_ptr<tFormular> frei(Erzeugen<tFormular>(nullptr));
    frei->GrenzenSetzen(0, 0, 200, 100);
    frei->Show();
    EXPECT_EQ(frei->Links(), 100 + (600 - 200) / 2);
    EXPECT_EQ(frei->Oben(), 50 + (400 - 100) / 2);
    EXPECT_EQ(frei->Fuehrungsfenster(), nullptr);
}

// Whatever its caller said, a window lies on the screen (1024 x 768 here) when it is
// shown: moved back over the right and lower edges, shrunk when it is larger.
TEST_F(Fuehrung, FensterBleibtAufDemSchirm) {
    struct Fall {
        tRechteck Gesetzt;
        tRechteck Gezeigt;
    } faelle[] = {
        {RechteckAus(900, 700, 350, 130), RechteckAus(1024 - 350, 768 - 130, 350, 130)},
        {RechteckAus(-40, -20, 300, 200), RechteckAus(0, 0, 300, 200)},
        {RechteckAus(271, 10, 1300, 900), RechteckAus(0, 0, 1024, 768)},
        {RechteckAus(10, 20, 300, 200), RechteckAus(10, 20, 300, 200)},
    };
    for (const Fall& f : faelle) {
        std::unique_ptr<TVuvurDialog> d(Erzeugen<TVuvurDialog>(nullptr));
        d->GrenzenSetzen(f.Gesetzt.Left, f.Gesetzt.Top, f.Gesetzt.Breite(), f.Gesetzt.Hoehe());
        d->Show();
        EXPECT_EQ(RechteckAus(d->Links(), d->Oben(), d->Breite(), d->Hoehe()), f.Gezeigt) << f.Gesetzt.Left;
    }
}

TEST_F(Fuehrung, BesitzerVorAktivemFensterUndPlatzDesAufrufers) {
    std::unique_ptr<tFormular> besitzer(Erzeugen<tFormular>(nullptr));
    besitzer->GrenzenSetzen(0, 0, 300, 300);
    besitzer->Show();
    std::unique_ptr<tFormular> anderes(Erzeugen<tFormular>(nullptr));
    anderes->Show();
    attrappe->AktivesFensterVorgabe = anderes.get();
    auto* d = Erzeugen<TVuvurDialog>(besitzer.get());
    d->GrenzenSetzen(400, 300, 100, 100);  // placed by its caller
    d->Show();
    EXPECT_EQ(d->Fuehrungsfenster(), besitzer.get());
    EXPECT_EQ(d->Links(), 400);
    EXPECT_EQ(d->Oben(), 300);
}

TEST_F(Fuehrung, OhneAktivesFensterDasZuletztBenutzte) {
    // Just after another dialog closed the window system may name no active window:
    // the window whose control last had the focus owns the dialog.
    std::unique_ptr<tFormular> fenster(Erzeugen<tFormular>(nullptr));
    fenster->GrenzenSetzen(100, 100, 400, 300);
    auto* feld = EditErzeugen(fenster.get(), 10, 10, 100, 20, "", "");
    fenster->Show();
    feld->FokusSetzen();
    attrappe->Fokus = nullptr;
    ASSERT_EQ(attrappe->AktivesFenster(), nullptr);
    std::unique_ptr<TVuvurDialog> d(Erzeugen<TVuvurDialog>(nullptr));
    d->GrenzenSetzen(0, 0, 100, 100);
    d->Show();
    EXPECT_EQ(d->Fuehrungsfenster(), fenster.get());
    EXPECT_EQ(d->Links(), 250);
}

TEST_F(Fuehrung, OhneFensterUndAmBildschirmrand) {
    // No owner at all: the dialog stays where it is. Over a window at the screen's
    // edge it is kept on the screen.
    std::unique_ptr<TVuvurDialog> allein(Erzeugen<TVuvurDialog>(nullptr));
    allein->GrenzenSetzen(0, 0, 200, 100);
    allein->Show();
    EXPECT_EQ(allein->Fuehrungsfenster(), nullptr);
    EXPECT_EQ(allein->Links(), 0);

    EXPECT_EQ(ZentriertUeber({900, 700, 1000, 760}, {300, 200}, {1024, 768}), (tPunkt{724, 568}));
    EXPECT_EQ(ZentriertUeber({-50, -50, 50, 50}, {300, 200}, {1024, 768}), (tPunkt{0, 0}));
    EXPECT_EQ(ZentriertUeber({0, 0, 400, 300}, {1200, 900}, {1024, 768}), (tPunkt{0, 0}));
}

TEST_F(Fuehrung, EinGeschlossenesFensterFuehrtNicht) {
    std::unique_ptr<tFormular> fenster(Erzeugen<tFormular>(nullptr));
    fenster->GrenzenSetzen(100, 100, 400, 400);
    fenster->Show();
    attrappe->AktivesFensterVorgabe = fenster.get();
    std::unique_ptr<TVuvurDialog> d(Erzeugen<TVuvurDialog>(nullptr));
    d->GrenzenSetzen(0, 0, 100, 100);
    d->Show();
    ASSERT_EQ(d->Fuehrungsfenster(), fenster.get());
    fenster.reset();
    EXPECT_EQ(d->Fuehrungsfenster(), nullptr);  // looked up by handle, never dangling
}

// Every top-level window, dialog or not, lies with its frame on the work area each
// time it is shown: a placement saved at scale 1 on a large screen (a .DLG at 935/532,
// editor windows low on the screen) ran past the edges at scale 2. What the caller gave
// is what the window keeps for the next start while the user does not move it.
TEST_F(Fuehrung, JedesFensterLiegtMitRahmenAufDemArbeitsbereich) {
    struct Fall {
        const char* name;
        tRechteck Gesetzt;
        tRechteck Gezeigt;
    } faelle[] = {
        {"fits", RechteckAus(100, 80, 300, 200), RechteckAus(100, 80, 300, 200)},
        {"past the right and lower edges", RechteckAus(935, 700, 400, 300), RechteckAus(1024 - 4 - 400, 768 - 4 - 300, 400, 300)},
        {"above the top (title bar out of reach)", RechteckAus(50, -112, 400, 300), RechteckAus(50, 30, 400, 300)},
        {"left of the screen", RechteckAus(-300, 100, 400, 300), RechteckAus(4, 100, 400, 300)},
        {"larger than the screen: shrunk", RechteckAus(10, 10, 1600, 1000), RechteckAus(4, 30, 1024 - 8, 768 - 34)},
    };
    // A window manager's frame: 4 pixels at the sides and bottom, a 30-pixel title bar.
    attrappe->Rahmen = {4, 30, 4, 4};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        std::unique_ptr<tFormular> fenster(Erzeugen<tFormular>(nullptr));
        fenster->GrenzenSetzen(f.Gesetzt.Left, f.Gesetzt.Top, f.Gesetzt.Breite(), f.Gesetzt.Hoehe());
        fenster->Show();
        EXPECT_EQ(RechteckAus(fenster->Links(), fenster->Oben(), fenster->Breite(), fenster->Hoehe()), f.Gezeigt);
        EXPECT_EQ(fenster->GesetzteLage(), f.Gesetzt);
        // Shown again after a hide it stays put and still keeps the caller's placement.
        fenster->Hide();
        fenster->Show();
        EXPECT_EQ(fenster->GesetzteLage(), f.Gesetzt);
        // Once the user moves it, where he put it is what it keeps.
        fenster->GrenzenSetzen(f.Gezeigt.Left + 1, f.Gezeigt.Top, f.Gezeigt.Breite(), f.Gezeigt.Hoehe());
        EXPECT_EQ(fenster->GesetzteLage(), RechteckAus(f.Gezeigt.Left + 1, f.Gezeigt.Top, f.Gezeigt.Breite(), f.Gezeigt.Hoehe()));
    }
    // A window that may not be shrunk (a dialog window whose elements stand at their
    // distance from its bottom edge) keeps its title bar and left edge on the screen.
    EXPECT_EQ(AufDenSchirmGelegt(RechteckAus(500, 400, 1600, 1000), {4, 30, 4, 4}, RechteckAus(0, 0, 1024, 768), {0, 0}, false),
              RechteckAus(4, 30, 1600, 1000));
    // Never below its minimum size; a work area that leaves out a panel at the top.
    EXPECT_EQ(AufDenSchirmGelegt(RechteckAus(0, 0, 1600, 1000), {}, RechteckAus(0, 24, 1024, 744), {1100, 500}, true),
              RechteckAus(0, 24, 1100, 744));
}

// A window made at start-up belongs to the main window, but it opens over the window
// that asked for it: the positions viewer, the print dialog and the transfer form
// opened from an editor stood over the main window in the screen's corner.
TEST_F(Fuehrung, FensterDesHauptfenstersOeffnetUeberDemFragendenFenster) {
    std::unique_ptr<tFormular> haupt(Erzeugen<tFormular>(nullptr));
    Anwendung.Hauptformular = haupt.get();
    haupt->GrenzenSetzen(0, 0, 500, 300);
    haupt->Show();
    std::unique_ptr<tFormular> editor(Erzeugen<tFormular>(nullptr));
    editor->GrenzenSetzen(400, 300, 600, 400);
    editor->Show();
    attrappe->AktivesFensterVorgabe = editor.get();
    auto* betrachter = Erzeugen<tFormular>(haupt.get());  // a viewer: no dialog
    betrachter->GrenzenSetzen(0, 0, 200, 100);
    betrachter->Show();
    EXPECT_EQ(betrachter->Links(), 400 + (600 - 200) / 2);
    EXPECT_EQ(betrachter->Oben(), 300 + (400 - 100) / 2);
    auto* dialog = Erzeugen<TVuvurDialog>(haupt.get());
    dialog->GrenzenSetzen(0, 0, 200, 100);
    dialog->Show();
    EXPECT_EQ(dialog->Fuehrungsfenster(), editor.get());
    EXPECT_EQ(dialog->Links(), 400 + (600 - 200) / 2);
    // Asked for from the main window itself, it opens over the main window.
    betrachter->Hide();
    dialog->Hide();
    attrappe->AktivesFensterVorgabe = haupt.get();
    auto* zweiter = Erzeugen<TVuvurDialog>(haupt.get());
    zweiter->GrenzenSetzen(0, 0, 200, 100);
    zweiter->Show();
    EXPECT_EQ(zweiter->Fuehrungsfenster(), haupt.get());
    EXPECT_EQ(zweiter->Links(), (500 - 200) / 2);
    Anwendung.Hauptformular = nullptr;
}

// ---------------------------------------------------------------------------

class Layoutpruefung : public test::FensterTest {};

bool Enthaelt(const Befunde& b, const std::string& teil) {
    for (const auto& s : b)
        if (s.find(teil) != std::string::npos) return true;
    return false;
}

TEST_F(Layoutpruefung, FindetJedeArtFehler) {
    // Each fixture breaks one rule; the check must name it. The forms are not fitted
    // (never shown), so the design pixels stand as built.
    struct Fall {
        const char* name;
        std::function<void(tFormular&, tLayoutpruefung&)> bauen;
        const char* befund;
    };
    const Fall faelle[] = {
        {"ausserhalb", [](tFormular& f, tLayoutpruefung&) {
             ButtonErzeugen(&f, 0, 0, 0, 0, "OK", "")->GrenzenSetzen(150, 10, 80, 30);
         }, "liegt nicht in Formular"},
        {"ueberlappend", [](tFormular& f, tLayoutpruefung&) {
             ButtonErzeugen(&f, 0, 0, 0, 0, "A", "")->GrenzenSetzen(10, 10, 80, 30);
             ButtonErzeugen(&f, 0, 0, 0, 0, "B", "")->GrenzenSetzen(60, 20, 80, 30);
         }, "\xC3\xBC" "berlappen (60,20 30x20)"},
        {"zu schmal", [](tFormular& f, tLayoutpruefung&) {
             CheckBoxErzeugen(&f, 0, 0, 0, 0, "Gro\xC3\x9F-/Kleinschreibung", "")->GrenzenSetzen(10, 10, 160, 20);
         }, "braucht 168 Pixel Breite, hat 160"},
        {"zu niedrig", [](tFormular& f, tLayoutpruefung&) {
             LabelErzeugen(&f, 0, 0, 0, 0, "Text")->GrenzenSetzen(10, 10, 100, 12);
         }, "Textzeile braucht 16 Pixel H\xC3\xB6he, hat 12"},
        {"im Titel der Gruppe", [](tFormular& f, tLayoutpruefung&) {
             auto* g = GroupBoxErzeugen(&f, 0, 0, 0, 0, "Optionen");
             g->GrenzenSetzen(10, 10, 180, 100);
             CheckBoxErzeugen(g, 0, 0, 0, 0, "ab", "")->GrenzenSetzen(15, 10, 100, 20);
         }, "liegt nicht in GroupBox \"Optionen\""},
        {"Optionen abgeschnitten", [](tFormular& f, tLayoutpruefung&) {
             auto* g = RadioGroupErzeugen(&f, 0, 0, 0, 0, "R");
             g->GrenzenSetzen(10, 10, 150, 40);
             g->Eintraege = {"a", "b", "c"};
         }, "RadioGroup \"R\" ist 150x40, braucht"},
        {"umbrochener Text", [](tFormular& f, tLayoutpruefung&) {
             auto* l = LabelErzeugen(&f, 0, 0, 0, 0, "eins zwei drei vier");
             l->WordWrap = true;
             l->GrenzenSetzen(10, 10, 40, 20);
         }, "umbrochener Text braucht 64 Pixel"},
        {"Zugriffstaste von Menue und Option", [](tFormular& f, tLayoutpruefung&) {
             auto* wurzel = Erzeugen<tMenuepunkt>(&f);
             auto* element = Erzeugen<tMenuepunkt>(wurzel);
             element->Beschriftung = "&Element";
             wurzel->Hinzufuegen(element);
             f.MenueSetzen(wurzel);
             auto* g = RadioGroupErzeugen(&f, 0, 0, 0, 0, "Modus");
             g->GrenzenSetzen(10, 10, 150, 80);
             g->Eintraege = {"&editieren", "te&sten"};
         }, "Zugriffstaste e doppelt: Men\xC3\xBC \"Element\" und RadioGroup \"Modus\" \"editieren\""},
        {"Zugriffstaste im Titel einer Optionsgruppe", [](tFormular& f, tLayoutpruefung&) {
             auto* g = RadioGroupErzeugen(&f, 0, 0, 0, 0, "&Konten");
             g->GrenzenSetzen(10, 10, 150, 80);
             g->Eintraege = {"Einnahmen", "Ausgaben"};
             ButtonErzeugen(&f, 0, 0, 0, 0, "&Kopieren", "")->GrenzenSetzen(10, 100, 100, 30);
         }, "Zugriffstaste k doppelt: RadioGroup \"Konten\" und Button \"Kopieren\""},
        {"Zugriffstaste ohne Ansehen der Gross- und Kleinschreibung", [](tFormular& f, tLayoutpruefung&) {
             ButtonErzeugen(&f, 0, 0, 0, 0, "&Ja", "")->GrenzenSetzen(10, 10, 80, 30);
             LabelErzeugen(&f, 0, 0, 0, 0, "&jetzt")->GrenzenSetzen(10, 50, 80, 20);
         }, "Zugriffstaste j doppelt"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
        f->GrenzenSetzen(0, 0, 200, 150);
        f->MindestgroesseSetzen({200, 150});
        tLayoutpruefung p;
        fall.bauen(*f, p);
        for (tSteuerelement* k : f->Kinder()) k->Show();
        const Befunde b = LayoutBefunde(*f, p);
        EXPECT_TRUE(Enthaelt(b, fall.befund)) << ::testing::PrintToString(b);
    }
}

// "&&" is a plain '&', and a hidden control takes no letter.
TEST_F(Layoutpruefung, ZugriffstastenOhneFehlalarm) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(0, 0, 300, 150);
    f->MindestgroesseSetzen({300, 150});
    ButtonErzeugen(f.get(), 0, 0, 0, 0, "&Ablegen", "")->GrenzenSetzen(10, 10, 100, 30);
    ButtonErzeugen(f.get(), 0, 0, 0, 0, "Soll && Haben", "")->GrenzenSetzen(120, 10, 140, 30);
    auto* verborgen = ButtonErzeugen(f.get(), 0, 0, 0, 0, "&Anders", "");
    verborgen->GrenzenSetzen(10, 60, 100, 30);
    for (tSteuerelement* k : f->Kinder()) k->Show();
    verborgen->Hide();
    EXPECT_EQ(LayoutBefunde(*f), Befunde{});
    verborgen->Show();
    EXPECT_TRUE(Enthaelt(LayoutBefunde(*f), "Zugriffstaste a doppelt"));
    EXPECT_EQ(LayoutBefunde(*f, test::FesteSprachtexte()), Befunde{});
}

TEST_F(Layoutpruefung, ErklaerteUeberlappungUndVerborgenesZaehlenNicht) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(0, 0, 200, 100);
    f->MindestgroesseSetzen({200, 100});
    auto* lampe = ButtonErzeugen(f.get(), 0, 0, 0, 0, "", "");
    lampe->GrenzenSetzen(10, 10, 40, 40);
    auto* rahmen = ButtonErzeugen(f.get(), 0, 0, 0, 0, "", "");
    rahmen->GrenzenSetzen(5, 5, 50, 50);
    auto* verborgen = ButtonErzeugen(f.get(), 0, 0, 0, 0, "", "");
    verborgen->GrenzenSetzen(20, 20, 40, 40);
    verborgen->Hide();
    lampe->Show();
    rahmen->Show();
    tLayoutpruefung p;
    EXPECT_EQ(LayoutBefunde(*f, p).size(), 1u);
    p.UeberlappungErlauben(*rahmen, *lampe);
    EXPECT_EQ(LayoutBefunde(*f, p), Befunde{});
}

TEST_F(Layoutpruefung, FormOhneMindestgroesseUndBeiKleinsterGroesse) {
    // A form that was never fitted has no minimum; one whose minimum is too small is
    // caught at that size, not at its present one.
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(0, 0, 300, 100);
    auto* k = ButtonErzeugen(f.get(), 0, 0, 0, 0, "OK", "");
    k->GrenzenSetzen(200, 10, 80, 30);
    k->Show();
    EXPECT_TRUE(Enthaelt(LayoutBefunde(*f), "keine Mindestgr\xC3\xB6\xC3\x9F" "e"));
    f->MindestgroesseSetzen({250, 50});
    EXPECT_EQ(LayoutBefunde(*f), Befunde{});
    const Befunde b = LayoutPruefen(*f);
    EXPECT_TRUE(Enthaelt(b, "250x50: Button \"OK\"")) << ::testing::PrintToString(b);
    EXPECT_EQ(f->Breite(), 300);  // the size is given back
}

// ---------------------------------------------------------------------------
// The layer's message box at both scales and in both languages.

class Meldungsboxlayout : public test::FensterTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(Meldungsboxlayout, JederKnopfsatzUndLangerText) {
    attrappe->Skalierung = GetParam();
    attrappe->Bildschirm = {1024 * GetParam(), 768 * GetParam()};
    const struct {
        std::uint16_t knoepfe;
        std::int32_t art;
        std::string text;
    } faelle[] = {
        {KnopfBit(tMeldungsknopfNr::Ok), 2, "Kurz."},
        {KnopfBit(tMeldungsknopfNr::Yes) | KnopfBit(tMeldungsknopfNr::No) | KnopfBit(tMeldungsknopfNr::Cancel), 3,
         "Diese Zeichenkette ersetzen?"},
        {0x7FF, 1, std::string(100, 'a') + " " + std::string(99, 'b')},
        {KnopfBit(tMeldungsknopfNr::Ok) | KnopfBit(tMeldungsknopfNr::Help), 4,
         "Eine Meldung mit vielen W\xC3\xB6rtern, die umbrochen werden m\xC3\xBCssen, weil sie l\xC3\xA4nger ist als "
         "eine Zeile des Fensters."},
    };
    for (tLanguage sprache : {tLanguage::tLngGerman, tLanguage::tLngDefault})
        for (const auto& fall : faelle) {
            SCOPED_TRACE(fall.text);
            SpracheSetzen(sprache);
            std::unique_ptr<TVuvurMessageBox> box(Erzeugen<TVuvurMessageBox>(nullptr));
            box->Knopfsatz = fall.knoepfe;
            box->Meldungsart = fall.art;
            box->Meldungstext = fall.text;
            box->Show();
            EXPECT_EQ(LayoutPruefen(*box, test::FesteSprachtexte()), Befunde{});
        }
}

INSTANTIATE_TEST_SUITE_P(Skalierung, Meldungsboxlayout, ::testing::Values(1, 2));

}  // namespace
}  // namespace km
