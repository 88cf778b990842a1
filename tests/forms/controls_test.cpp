/*
 * Runs the control layer on the fake window layer: painting, set-up order, the editor in its host
 * window, messages, menus, scroll bars, modal results, focus, and the closing and freeing of
 * forms. Small subclasses override the hooks and log each call, so a test can compare the whole
 * sequence, not just the final state. Posted messages wait in the fake until
 * NachrichtenVerarbeiten runs, which lets a test look at the state before and after delivery.
 * Forms held by a unique_ptr live to the end of the test; those held by a raw pointer are
 * destroyed within it, by delete or through Freigeben.
 */
#include <gtest/gtest.h>

#include <thread>

#include "base/text/cp1252_literal.h"
#include "forms/control_helpers.h"
#include "forms/controls.h"
#include "forms_fixture.h"

namespace km {
namespace {

class Steuerelemente : public test::FensterTest {};

// Counts the set-up and paint hooks and logs double clicks, so a test sees whether the base class
// passed an event on or held it back.
class ZaehlControl : public tVuvurControl {
  public:
    using tVuvurControl::tVuvurControl;
    int setupShow = 0;
    int neuzeichnen = 0;
    std::vector<std::string> doppel;
    void SetupShow() override { ++setupShow; }
    void Neuzeichnen(const tRechteck&) override { ++neuzeichnen; }
    void Doppelklick(tMaustaste t, tUmschaltzustand u, std::int32_t x, std::int32_t y) override {
        // One entry reads button, shift state, x and y, separated by spaces.
        doppel.push_back(std::to_string(static_cast<int>(t)) + " " + std::to_string(u) + " " + std::to_string(x) +
                         " " + std::to_string(y));
    }
};

TEST_F(Steuerelemente, SetupShowEinmalUndZeichnenErstNachDemZeigen) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    auto* c = Erzeugen<ZaehlControl>(f.get());
    c->ElternSetzen(f.get());
    f->Show();
    // The form is already visible here, but the control has not had its own Show, and that is what
    // painting depends on.
    c->BeiZeichnen({0, 0, 10, 10});
    EXPECT_EQ(c->neuzeichnen, 0);  // not shown yet: painting is skipped
    c->Show();
    c->Show();
    // Two calls of Show, one set-up: repeating Show must not run the hook again.
    EXPECT_EQ(c->setupShow, 1);
    c->BeiZeichnen({0, 0, 10, 10});
    EXPECT_EQ(c->neuzeichnen, 1);
    EXPECT_TRUE(c->HatHandle());
    EXPECT_NE(c->Canvas(), nullptr);
}

TEST_F(Steuerelemente, DoppelklickMitDerUmschaltungDesLetztenTastendrucks) {
    std::unique_ptr<ZaehlControl> c(Erzeugen<ZaehlControl>(nullptr));
    c->BeiTasteNieder(VK_SHIFT, ssShift);
    c->BeiMausBewegung(0, 12, 34);
    // The double click brings no arguments, so button, shift state and position must come from
    // what was remembered. The mouse move passed shift state 0, yet "0 1 12 34" has 1: the state
    // is that of the key press, the position that of the move.
    c->BeiDoppelklick();
    EXPECT_EQ(c->doppel, (std::vector<std::string>{"0 1 12 34"}));
}

// Logs the set-up steps after calling the base class, so an entry means that the base part of the
// step is done.
class ZaehlForm : public tVuvurForm {
  public:
    using tVuvurForm::tVuvurForm;
    std::vector<std::string> ablauf;
    void SetupComponent() override {
        tVuvurForm::SetupComponent();
        ablauf.push_back("SetupComponent");
    }
    void SetupShow() override {
        tVuvurForm::SetupShow();
        ablauf.push_back("SetupShow");
    }
};

TEST_F(Steuerelemente, FormularSetupVorDemErstenOnShow) {
    // Created with plain new, so that OnCreate can be attached before ErzeugungAbschliessen raises
    // it.
    std::unique_ptr<ZaehlForm> f(new ZaehlForm(nullptr));
    f->OnCreate = [&](tFormular&) { f->ablauf.push_back("OnCreate"); };
    f->OnShow = [&](tFormular&) { f->ablauf.push_back("OnShow"); };
    f->ErzeugungAbschliessen();
    // The flag stays set after creation and is cleared by the time the form has been shown.
    EXPECT_TRUE(f->ImSetup);
    f->Show();
    f->Hide();
    f->Show();
    EXPECT_FALSE(f->ImSetup);
    // The second Show adds just another OnShow; SetupShow belongs to the first and comes before
    // its OnShow.
    EXPECT_EQ(f->ablauf,
              (std::vector<std::string>{"OnCreate", "SetupComponent", "SetupShow", "OnShow", "OnShow"}));
}

// An editor that logs what its host window hands on, and whose answer to the close query the test
// can switch through darfSchliessen.
class Editor : public tEditorControl {
  public:
    using tEditorControl::tEditorControl;
    std::vector<std::string> ereignisse;
    bool darfSchliessen = true;
    void DateiFallengelassen(const std::string& name) override { ereignisse.push_back("Datei " + name); }
    void Nachricht1024(tNachricht& n) override {
        ereignisse.push_back("1024 " + std::to_string(n.WParam));
        // This value travels back to the sender as the result of NachrichtSenden.
        n.Ergebnis = 99;
    }
    void Nachricht1033(tNachricht& n) override { ereignisse.push_back("1033 " + std::to_string(n.WParam)); }
    void MenueBefehl(tMenuepunkt& p) override { ereignisse.push_back("Menue " + p.Beschriftung); }
    bool DarfSchliessen() override { return darfSchliessen; }
    void SetupShow() override { ereignisse.push_back("SetupShow"); }
};

TEST_F(Steuerelemente, EditorImWirtsfenster) {
    std::unique_ptr<tEditorForm> f(Erzeugen<tEditorForm>(nullptr));
    EXPECT_EQ(f->Editor, nullptr);
    // Naming the form as owner is enough to connect both sides: the form's Editor, the editor's
    // Wirtsfenster and its parent are all set without further calls.
    auto* e = Erzeugen<Editor>(f.get());
    EXPECT_EQ(f->Editor, e);
    EXPECT_EQ(e->Wirtsfenster, f.get());
    EXPECT_EQ(e->Eltern(), f.get());
    f->Show();
    EXPECT_EQ(e->Breite(), f->Breite());  // fills the host
    EXPECT_TRUE(e->HatFokus());
    f->Hide();
    f->Show();
    // Hiding and showing the host again must not repeat the editor's set-up.
    EXPECT_EQ(e->ereignisse, (std::vector<std::string>{"SetupShow"}));

    // Three files dropped: only the first name arrives, as internal text.
    f->BeiDateienFallengelassen({"/tmp/B\xC3\xBC" "cher.txt", "/tmp/b", "/tmp/c"});
    EXPECT_EQ(e->ereignisse.back(), "Datei /tmp/Bücher.txt"_cp);

    // The editor side works with internal text and the form with UTF-8, so the caption is
    // converted on the way in and back again on reading.
    e->CaptionSetzen("Bücher"_cp);
    EXPECT_EQ(f->Beschriftung(), "B\xC3\xBC" "cher");
    EXPECT_EQ(e->CaptionLesen(), "Bücher"_cp);
    e->FensterzustandSetzen(tFensterzustand::wsMaximized);
    EXPECT_EQ(e->FensterzustandLesen(), tFensterzustand::wsMaximized);
    EXPECT_FALSE(e->IstHauptfenster());
    // The answer follows the application's main form, so the same editor reports true once its
    // host is entered there.
    Anwendung.Hauptformular = f.get();
    EXPECT_TRUE(e->IstHauptfenster());

    // The close query is the editor's.
    e->darfSchliessen = false;
    // A refusal by the editor's DarfSchliessen leaves the window visible.
    f->Schliessen();
    EXPECT_TRUE(f->Sichtbar());
    e->darfSchliessen = true;
    // The editor closes its host from its own side. Closing hides the form but does not destroy
    // it, so f can still be queried.
    e->FensterSchliessen();
    EXPECT_FALSE(f->Sichtbar());
}

// An editor may exist without a host: the getters then return neutral values (empty caption,
// normal state, no menu), and setting the caption or closing must do no harm.
TEST_F(Steuerelemente, EditorOhneWirt) {
    std::unique_ptr<Editor> e(Erzeugen<Editor>(nullptr));
    EXPECT_EQ(e->Wirtsfenster, nullptr);
    EXPECT_EQ(e->CaptionLesen(), "");
    e->CaptionSetzen("x");
    EXPECT_EQ(e->FensterzustandLesen(), tFensterzustand::wsNormal);
    EXPECT_EQ(e->MenueLesen(), nullptr);
    e->FensterSchliessen();
    EXPECT_FALSE(e->IstHauptfenster());
}

TEST_F(Steuerelemente, NachrichtenAnDasWirtsfenster) {
    std::unique_ptr<tEditorForm> f(Erzeugen<tEditorForm>(nullptr));
    auto* e = Erzeugen<Editor>(f.get());
    f->Show();
    const tHandle h = f->Handle();
    ASSERT_NE(h, 0u);
    // Sending runs the handler before the call returns, so its result is available at once;
    // posting just queues the message.
    EXPECT_EQ(NachrichtSenden(h, 1024, 2, 0), 99);
    // Posted from another thread, delivered on the GUI thread.
    std::thread faden([h] { EXPECT_TRUE(NachrichtPosten(h, 1033, 1, 0)); });
    // Joining first guarantees that message 1033 is queued before the next one is posted and
    // before the queue is processed.
    faden.join();
    EXPECT_TRUE(NachrichtPosten(h, 1030, 5, 0));  // no handler: ignored
    // Both posted messages count as delivered, including 1030, which leaves no entry in the log.
    EXPECT_EQ(attrappe->NachrichtenVerarbeiten(), 2);
    EXPECT_EQ(e->ereignisse, (std::vector<std::string>{"SetupShow", "1024 2", "1033 1"}));
}

TEST_F(Steuerelemente, NachrichtAnEinGeschlossenesFensterVerfaellt) {
    // A raw pointer, because the test deletes the form itself while a message for it is still
    // queued.
    auto* f = Erzeugen<tEditorForm>(nullptr);
    auto* e = Erzeugen<Editor>(f);
    (void)e;
    f->Show();
    const tHandle h = f->Handle();
    EXPECT_TRUE(NachrichtPosten(h, 1024, 2, 0));
    delete f;  // the window goes while its message waits
    // Destroying the window does not remove its message from the queue; the message is discarded
    // when its turn comes, and so is not counted as delivered.
    EXPECT_EQ(attrappe->WartendeNachrichten(), 1u);
    EXPECT_EQ(attrappe->NachrichtenVerarbeiten(), 0);  // dropped, not delivered
    EXPECT_FALSE(NachrichtPosten(h, 1024, 2, 0));       // nothing to post to any more
    // Sending to a window that is gone returns 0 instead of the handler's 99.
    EXPECT_EQ(NachrichtSenden(h, 1024, 2, 0), 0);
}

TEST_F(Steuerelemente, MenuepunktRuftMenueBefehl) {
    std::unique_ptr<tEditorForm> f(Erzeugen<tEditorForm>(nullptr));
    auto* e = Erzeugen<Editor>(f.get());
    auto* wurzel = Erzeugen<tMenuepunkt>(f.get());
    e->MenueSetzen(wurzel);
    EXPECT_EQ(e->MenueLesen(), wurzel);
    tMenuepunkt* punkt = nullptr;
    MenuepunktErzeugen(*e, *wurzel, punkt, "Öffnen"_cp);
    ASSERT_NE(punkt, nullptr);
    // The new item belongs to the menu item it was placed under, not to the editor that receives
    // its clicks.
    EXPECT_EQ(punkt->Besitzer(), wurzel);
    EXPECT_EQ(wurzel->Unterpunkte().size(), 1u);
    EXPECT_EQ(punkt->Beschriftung, "\xC3\x96" "ffnen");
    punkt->Klick();
    EXPECT_EQ(e->ereignisse.back(), "Menue \xC3\x96" "ffnen");
    // A deleted item takes itself out of its parent's list; otherwise the root would keep a
    // pointer to freed memory.
    delete punkt;
    EXPECT_TRUE(wurzel->Unterpunkte().empty());
}

class Rollbar : public tVuvurScrollControl {
  public:
    using tVuvurScrollControl::tVuvurScrollControl;
    std::vector<std::string> ereignisse;
    // Logs the position as it arrives, before the tracking case replaces it through the reference.
    void ScrollbarBewegt(tScrollBar& b, std::int32_t code, std::int32_t& pos) override {
        ereignisse.push_back(b.Name + " " + std::to_string(code) + " " + std::to_string(pos));
        if (code == scTrack) pos = 3;  // the hook may change the position
    }
    void MausGehalten(bool g) override { ereignisse.push_back(g ? "gehalten" : "losgelassen"); }
};

TEST_F(Steuerelemente, RollbalkenSchaltenUndMelden) {
    std::unique_ptr<Rollbar> r(Erzeugen<Rollbar>(nullptr));
    r->GrenzenSetzen(0, 0, 200, 100);
    ASSERT_NE(r->BottomScrollbar, nullptr);
    ASSERT_NE(r->RightScrollbar, nullptr);
    EXPECT_EQ(r->BottomScrollbar->Name, "BottomScrollbar");
    EXPECT_EQ(r->RightScrollbar->Kind(), tScrollBarKind::sbVertical);
    EXPECT_FALSE(r->BottomScrollbar->Sichtbar());
    EXPECT_EQ(r->BottomScrollbar->LargeChange, 10);
    EXPECT_EQ(r->BottomScrollbar->SmallChange, 5);
    EXPECT_FALSE(r->RightScrollbar->TabStop);
    // 1 stands for the bottom bar, 2 for the right one and 3 for both. A value outside this range,
    // such as 7, is stored as given but shows no bar.
    const struct {
        int n;
        bool unten, rechts;
    } faelle[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}, {7, false, false}};
    for (const auto& f : faelle) {
        r->ScrollbarsSetzen(f.n);
        EXPECT_EQ(r->Scrollbars, f.n);
        EXPECT_EQ(r->BottomScrollbar->Sichtbar(), f.unten) << f.n;
        EXPECT_EQ(r->RightScrollbar->Sichtbar(), f.rechts) << f.n;
    }
    // Both shown: the bottom bar spans the width, the right bar stands above it.
    r->ScrollbarsSetzen(3);
    // Bars are 17 pixels thick, so in the 200 x 100 control the bottom bar starts at y 83, and the
    // right bar starts at x 183 and is 83 high, leaving the corner to the bottom bar.
    EXPECT_EQ(r->BottomScrollbar->Oben(), 100 - 17);
    EXPECT_EQ(r->BottomScrollbar->Breite(), 200);
    EXPECT_EQ(r->RightScrollbar->Links(), 200 - 17);
    EXPECT_EQ(r->RightScrollbar->Hoehe(), 100 - 17);
    EXPECT_EQ(r->ScrollbarBreiteLesen(), 17);

    r->ScrollbarBereichSetzen(*r->RightScrollbar, 0, 50, 10);
    // The page size shortens the reachable range: 50 - 10 + 1 = 41.
    EXPECT_EQ(r->RightScrollbar->HoechstePosition(), 41);
    r->RightScrollbar->BeiScroll(scLineDown, 1);
    r->RightScrollbar->BeiScroll(scTrack, 30);
    r->RightScrollbar->BeiScroll(scBottom, 500);  // clamped to the range
    // The hook already receives the clamped value: the log below shows 41 for the requested 500.
    EXPECT_EQ(r->RightScrollbar->Position(), 41);
    // Pressing and releasing the left button sets and clears MaustasteUnten, and each change is
    // also reported through MausGehalten.
    r->BeiMausNieder(tMaustaste::mbLeft, ssLeft, 1, 1);
    EXPECT_TRUE(r->MaustasteUnten);
    r->BeiMausHoch(tMaustaste::mbLeft, 0, 1, 1);
    EXPECT_FALSE(r->MaustasteUnten);
    EXPECT_EQ(r->ereignisse, (std::vector<std::string>{"RightScrollbar 1 1", "RightScrollbar 5 30",
                                                        "RightScrollbar 7 41", "gehalten", "losgelassen"}));
}

TEST_F(Steuerelemente, ModalErgebnisUndSchliessen) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(0, 0, 200, 100);
    auto* ok = BitBtnErzeugen(f.get(), 10, 10, 50, 30, tKnopfart::bkOK, "OK", "");
    // A script plays the user's part while ZeigenModal is running, so it must be queued before
    // that call. Here the click on the OK button supplies the result.
    attrappe->Modalskripte.push_back([ok](tFormular&) { ok->BeiKlick(); });
    EXPECT_EQ(f->ZeigenModal(), mrOk);
    EXPECT_FALSE(f->Sichtbar());
    attrappe->Modalskripte.push_back([](tFormular& form) { form.BeiSchliessknopf(); });
    // Closing by the window's own button, without a result chosen, counts as cancelling.
    EXPECT_EQ(f->ZeigenModal(), mrCancel);
    bool gefragt = false;
    f->OnCloseQuery = [&](tFormular&, bool& erlaubt) {
        gefragt = true;
        erlaubt = false;
    };
    attrappe->Modalskripte.push_back([](tFormular& form) {
        form.BeiSchliessknopf();  // refused
        EXPECT_EQ(form.ModalResult(), mrNone);
        form.ModalResultSetzen(mrYes);
    });
    // After the refusal the result is still mrNone and the dialog goes on; the result set directly
    // then ends it, although the handler would still refuse.
    EXPECT_EQ(f->ZeigenModal(), mrYes);
    EXPECT_TRUE(gefragt);
}

// A close or free asked for while an operation holds the window's lock (as a nested
// message loop would deliver it) waits until the lock is gone and the message loop runs.
TEST_F(Steuerelemente, SchliessenUndFreigebenWartenAufDieSperre) {
    // The form is not held by a unique_ptr, because Freigeben destroys it and a second delete
    // would follow.
    auto* f = Erzeugen<tFormular>(nullptr);
    f->Show();
    int gefragt = 0;
    bool freigegeben = false;
    f->OnCloseQuery = [&](tFormular&, bool&) { ++gefragt; };
    f->OnDestroy = [&](tFormular&) { freigegeben = true; };
    {
        tSchliessensperre aussen(f);
        {
            tSchliessensperre innen(f);
            f->Schliessen();
            f->Freigeben();
            // Both requests were made under two locks; running the message loop here must carry
            // out neither.
            attrappe->NachrichtenVerarbeiten();
        }
        // The inner lock is gone, the outer one holds.
        EXPECT_EQ(attrappe->WartendeNachrichten(), 0u);
        attrappe->NachrichtenVerarbeiten();
        EXPECT_EQ(gefragt, 0);
        EXPECT_TRUE(f->Sichtbar());
        EXPECT_FALSE(freigegeben);
        // While locked, the request is remembered in the form itself and not as a waiting message,
        // so the queue above is empty although a close is pending.
        EXPECT_TRUE(f->SchliessenAusstehend());
    }
    // Unlocked: carried out from the message loop, never from the unlocking scope.
    EXPECT_FALSE(freigegeben);
    EXPECT_EQ(gefragt, 0);
    // The second call covers anything the first one leaves in the queue or adds to it. Afterwards
    // f is destroyed and must not be touched.
    attrappe->NachrichtenVerarbeiten();
    attrappe->NachrichtenVerarbeiten();
    // The query ran exactly once, so the postponed close was neither lost nor repeated, and it
    // still took place although a free was pending as well.
    EXPECT_EQ(gefragt, 1);
    EXPECT_TRUE(freigegeben);
    EXPECT_TRUE(attrappe->Nativen.empty());
}

TEST_F(Steuerelemente, FreigebenOhneSperreUeberDieNachrichtenschleife) {
    bool freigegeben = false;
    auto* f = Erzeugen<tFormular>(nullptr);
    f->OnDestroy = [&](tFormular&) { freigegeben = true; };
    f->Show();
    f->Freigeben();
    f->Freigeben();  // asked twice, freed once
    // The form is still alive after both requests, so code further up the call stack may go on
    // using it until the message loop runs.
    EXPECT_FALSE(freigegeben);
    attrappe->NachrichtenVerarbeiten();
    EXPECT_TRUE(freigegeben);
    // A form that never had a window goes at once.
    auto* ohne = Erzeugen<tFormular>(nullptr);
    bool weg = false;
    ohne->OnDestroy = [&](tFormular&) { weg = true; };
    ohne->Freigeben();
    // OnDestroy has already run inside Freigeben, so the pointer is invalid as soon as that call
    // returns.
    EXPECT_TRUE(weg);
}

// The close query may run a nested loop of its own: a free arriving there waits for it.
TEST_F(Steuerelemente, FreigabeWaehrendDerSchliessabfrage) {
    auto* f = Erzeugen<tFormular>(nullptr);
    f->Show();
    bool freigegeben = false;
    f->OnDestroy = [&](tFormular&) { freigegeben = true; };
    // The handler runs in the middle of Schliessen, which still needs the form when the handler
    // returns; destroying it in the nested loop would leave Schliessen working on freed memory.
    f->OnCloseQuery = [&](tFormular& form, bool&) {
        form.Freigeben();
        attrappe->NachrichtenVerarbeiten();
        EXPECT_FALSE(freigegeben);
    };
    f->Schliessen();
    EXPECT_FALSE(freigegeben);
    // Reading the form here relies on the free still being postponed; the next run of the message
    // loop carries it out.
    EXPECT_FALSE(f->Sichtbar());
    attrappe->NachrichtenVerarbeiten();
    EXPECT_TRUE(freigegeben);
}

// Controls the factories place on a form without a window yet get theirs with the
// form's, inside it, not windows of their own beforehand.
TEST_F(Steuerelemente, FabrikenAufEinemFormularOhneFenster) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(0, 0, 200, 100);
    auto* box = GroupBoxErzeugen(f.get(), 10, 10, 100, 60, "Box");
    auto* knopf = CheckBoxErzeugen(box, 5, 5, 50, 20, "k", "");
    EXPECT_FALSE(box->HatHandle());
    EXPECT_FALSE(knopf->HatHandle());
    EXPECT_TRUE(attrappe->Nativen.empty());
    // Visibility is a property of the control and does not need a window, so it holds before the
    // form has been shown.
    EXPECT_TRUE(knopf->Sichtbar());
    f->Show();
    EXPECT_TRUE(box->HatHandle());
    EXPECT_TRUE(knopf->HatHandle());
    // One window each for the form, the group box and the check box inside it.
    ASSERT_EQ(attrappe->Nativen.size(), 3u);
    EXPECT_EQ(&attrappe->Nativen[0]->Element, f.get());  // the form first, then its children
}

TEST_F(Steuerelemente, FokusAbgeben) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    auto* c = Erzeugen<ZaehlControl>(f.get());
    c->ElternSetzen(f.get());
    f->Show();
    c->Show();
    c->FokusSetzen();
    EXPECT_EQ(f->AktivesElement, c);
    EXPECT_TRUE(c->HatFokusSelbst());
    // Giving up the focus clears both records of it, the form's AktivesElement and the control's
    // own state.
    c->FokusAbgeben(false);
    EXPECT_EQ(f->AktivesElement, nullptr);
    EXPECT_FALSE(c->HatFokusSelbst());
}

TEST_F(Steuerelemente, FreigabeMitDemBesitzer) {
    auto* f = Erzeugen<tFormular>(nullptr);
    auto* a = ButtonErzeugen(f, 0, 0, 10, 10, "a", "");
    auto* b = CheckBoxErzeugen(f, 0, 0, 10, 10, "b", "");
    f->Show();
    EXPECT_TRUE(a->HatHandle());
    EXPECT_TRUE(b->HatHandle());
    // A child deleted early signs off from its form, leaving just a in the list, so that deleting
    // the form does not free b a second time.
    delete b;
    EXPECT_EQ(f->Kinder().size(), 1u);
    delete f;  // frees a as well; the sanitizer watches for anything left or freed twice
    EXPECT_TRUE(attrappe->Nativen.empty());
}

TEST_F(Steuerelemente, OptionsfelderSchliessenEinanderAus) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    auto* a = RadioButtonErzeugen(f.get(), 0, 0, 10, 10, "a", "");
    auto* b = RadioButtonErzeugen(f.get(), 0, 0, 10, 10, "b", "");
    auto* c = CheckBoxErzeugen(f.get(), 0, 0, 10, 10, "c", "");
    a->BeiKlick();
    // The check box sits on the same form but is not part of the radio group: its click must not
    // clear a, nor may the click on b clear it.
    c->BeiKlick();
    EXPECT_TRUE(a->Markiert());
    b->BeiKlick();
    EXPECT_FALSE(a->Markiert());
    EXPECT_TRUE(b->Markiert());
    EXPECT_TRUE(c->Markiert());
    // A second click takes the check box's mark away again, whereas a radio button loses its mark
    // through a click on another one.
    c->BeiKlick();
    EXPECT_FALSE(c->Markiert());
}

}  // namespace
}  // namespace km
