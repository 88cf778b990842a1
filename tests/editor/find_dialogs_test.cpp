// The find and replace dialogs, the editor commands that show them, and closing an
// editor window while one of them or a replace-all runs a nested loop.
#include <gtest/gtest.h>

#include <functional>

#include "base/text/cp1252_literal.h"
#include "editor/search/find_dialogs.h"
#include "fake_window.h"
#include "key_names.h"
#include "forms/language.h"

namespace km {
namespace {

using test::StrgQ;
using test::TextSetzen;
using test::tUmgebung;
using Zeilen = std::vector<std::string>;

// The members stand in the order of the brace lists in the layout tables, so {20, 65, 180, 75}
// reads as left, top, width, height. Swapping two members would silently change the meaning of
// those tables. The defaulted comparison needs all four numbers to match.
struct Lage {
    std::int32_t Links, Oben, Breite, Hoehe;
    bool operator==(const Lage&) const = default;
};
Lage LageVon(const tSteuerelement* c) {
    return {c->Links(), c->Oben(), c->Breite(), c->Hoehe()};
}
// GoogleTest picks this operator up when a comparison fails and prints "20,65,180,75"; without it
// the message would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& o, const Lage& l) {
    return o << l.Links << "," << l.Oben << "," << l.Breite << "," << l.Hoehe;
}

// One control of the layout: where it stands and what it says.
struct Platz {
    // May be null: the table copies the pointer without following it, and the check for null comes
    // in LayoutPruefen.
    const tSteuerelement* c;
    Lage lage;
    std::string text;
};
// Checks the rows in order, with the expected text as the trace that tells which control failed. A
// null control ends this function at once, because ASSERT_NE returns from it; the rows after it go
// unchecked, but the calling test carries on.
void LayoutPruefen(const std::vector<Platz>& faelle) {
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        ASSERT_NE(f.c, nullptr);
        EXPECT_EQ(LageVon(f.c), f.lage);
        EXPECT_EQ(f.c->Beschriftung(), f.text);
    }
}

// Zero-based position of `kind` among the children of `eltern`. A control that is not a direct
// child gives the number of children, not an error, so the caller has to pass the real parent.
std::int32_t Stelle(const tSteuerelement& eltern, const tSteuerelement* kind) {
    const auto& k = eltern.Kinder();
    return static_cast<std::int32_t>(std::find(k.begin(), k.end(), kind) - k.begin());
}

TEST(Suchdialog, AufbauUndTexteDeutsch) {
    tUmgebung u;
    // Has to come before the dialog is created, as the test reads the captions straight after
    // creation and sets none itself.
    SpracheSetzen(tLanguage::tLngGerman);
    std::unique_ptr<TFindDialog> d(Erzeugen<TFindDialog>(nullptr));
    EXPECT_EQ(d->Beschriftung(), "Text suchen");
    EXPECT_EQ(d->ClientBreite(), 430);
    EXPECT_EQ(d->ClientHoehe(), 310);
    EXPECT_EQ(d->Rahmenstil(), tRahmenstil::bsDialog);
    EXPECT_TRUE(d->NurSystemmenue);
    EXPECT_FALSE(d->Sichtbar());
    // The numbers fit together: the right column ends at 230 + 180 = 410, as does the help button
    // with 320 + 90, which leaves 20 of the 430 client width. The buttons end at 260 + 30 = 290,
    // again 20 short of the height of 310.
    LayoutPruefen({
        {d->FindLabel, {20, 20, 70, 20}, "Finden:"},
        {d->FindEdit, {110, 20, 300, 20}, ""},
        {d->OptionenBox, {20, 65, 180, 75}, "Optionen"},
        {d->CaseSensitiveBox, {15, 10, 160, 20}, "&Gro\xC3\x9F-/Kleinschreibung"},
        {d->WordsOnlyBox, {15, 30, 160, 20}, "Nur gan&ze W\xC3\xB6rter"},
        {d->ScopeGroup, {230, 65, 180, 75}, "Bereich"},
        {d->OriginGroup, {20, 165, 180, 75}, "Startpunkt"},
        {d->DirectionGroup, {230, 165, 180, 75}, "Richtung"},
        {d->OKButton, {20, 260, 90, 30}, "&Finden"},
        {d->CancelButton, {130, 260, 100, 30}, "Abbruch"},
        {d->HelpButton, {320, 260, 90, 30}, "Hilfe"},
    });
    // The check boxes are children of the options box, and their places in the table count from
    // its corner: a left edge of 15 would otherwise lie outside a box that starts at 20.
    EXPECT_EQ(d->CaseSensitiveBox->Eltern(), d->OptionenBox);
    EXPECT_EQ(d->ScopeGroup->Eintraege, (Zeilen{"Gesa&mter Text", "&Selektierter Text"}));
    EXPECT_EQ(d->OriginGroup->Eintraege, (Zeilen{"&Textanfang", "Ab &Cursorposition"}));
    // The literal is split after \xBC because a hex escape takes in as many hex digits as follow,
    // and the "c" of "ckw" is one.
    EXPECT_EQ(d->DirectionGroup->Eintraege, (Zeilen{"&Vorw\xC3\xA4rts", "&R\xC3\xBC" "ckw\xC3\xA4rts"}));
    EXPECT_EQ(d->OKButton->Hinweis(), "Klicken Sie hier um fortzufahren");
    EXPECT_EQ(d->CancelButton->Hinweis(), "Klicken Sie hier um abzubrechen");
    EXPECT_EQ(d->HelpButton->Hinweis(), "Klicken Sie hier um Hilfe zu erhalten");
    EXPECT_EQ(d->OKButton->ModalResultWert, mrOk);
    EXPECT_EQ(d->CancelButton->ModalResultWert, mrCancel);
    EXPECT_EQ(d->OKButton->Knopfart(), tKnopfart::bkOK);
    EXPECT_EQ(d->HelpButton->Knopfart(), tKnopfart::bkHelp);
}

TEST(Suchdialog, ErsetzenAufbauUndTexteEnglisch) {
    tUmgebung u;
    // No language is set here, so the English texts below are those of the default language.
    std::unique_ptr<TReplaceDialog> d(Erzeugen<TReplaceDialog>(nullptr));
    EXPECT_EQ(d->Beschriftung(), "Replace text");
    EXPECT_EQ(d->ClientHoehe(), 350);
    // Compared with the find dialog, the options box is 20 taller (95 instead of 75), which makes
    // room for the third check box at 50, one step of 20 below the one at 30. The button row moves
    // down by 40, from 260 to 300, just as the client height grows from 310 to 350.
    LayoutPruefen({
        {d->FindLabel, {20, 20, 70, 20}, "Find:"},
        {d->FindEdit, {110, 20, 300, 20}, ""},
        {d->ReplaceLabel, {20, 60, 70, 20}, "Replace:"},
        {d->ReplaceEdit, {110, 60, 300, 20}, ""},
        {d->OptionenBox, {20, 90, 180, 95}, "Options"},
        {d->CaseSensitiveBox, {15, 10, 160, 20}, "Case sensiti&ve"},
        {d->WordsOnlyBox, {15, 30, 160, 20}, "Words onl&y"},
        {d->ConfirmBox, {15, 50, 160, 20}, "Confir&m"},
        {d->ScopeGroup, {230, 90, 180, 75}, "Scope"},
        {d->OriginGroup, {20, 200, 180, 75}, "Origin"},
        {d->DirectionGroup, {230, 200, 180, 75}, "Direction"},
        {d->OKButton, {20, 300, 110, 30}, "&Replace"},
        {d->AllButton, {140, 300, 75, 30}, "&All"},
        {d->CancelButton, {225, 300, 95, 30}, "Cancel"},
        {d->HelpButton, {330, 300, 80, 30}, "Help"},
    });
    EXPECT_EQ(d->ScopeGroup->Eintraege, (Zeilen{"&Global", "&Selected Text"}));
    EXPECT_EQ(d->OriginGroup->Eintraege, (Zeilen{"&Entire Scope", "From &Cursor"}));
    EXPECT_EQ(d->DirectionGroup->Eintraege, (Zeilen{"&Forward", "&Backward"}));
    EXPECT_EQ(d->OKButton->Hinweis(), "Click here to accept");
    EXPECT_EQ(d->AllButton->ModalResultWert, mrAll);
    EXPECT_EQ(d->AllButton->Hinweis(), "");
    // Tab order: the replacement box right after the find box, the confirm box after
    // the whole-words box, All after OK.
    EXPECT_EQ(Stelle(*d, d->ReplaceEdit), Stelle(*d, d->FindEdit) + 2);
    // The order of the children stands for the tab order here. The distance of 2 above means that
    // one other child sits between the two edit boxes.
    EXPECT_LT(Stelle(*d, d->ReplaceEdit), Stelle(*d, d->OptionenBox));
    // Both positions are taken within the options box, since these check boxes are its children
    // and not the dialog's.
    EXPECT_EQ(Stelle(*d->OptionenBox, d->ConfirmBox), Stelle(*d->OptionenBox, d->WordsOnlyBox) + 1);
    EXPECT_EQ(Stelle(*d, d->AllButton), Stelle(*d, d->OKButton) + 1);
}

TEST(Suchdialog, Eigenschaften) {
    tUmgebung u;
    std::unique_ptr<TReplaceDialog> d(Erzeugen<TReplaceDialog>(nullptr));
    // The setters work through the radio groups: the value chosen becomes the ItemIndex of the
    // matching entry, so "From Cursor", the second entry, is index 1. Reordering the entries
    // without the mapping would turn the choices round.
    d->OriginSetzen(foCursor);
    EXPECT_EQ(d->OriginGroup->ItemIndex, 1);
    EXPECT_EQ(d->Origin(), foCursor);
    d->OriginSetzen(foEntireScope);
    EXPECT_EQ(d->OriginGroup->ItemIndex, 0);
    d->ScopeSetzen(fsSelection);
    d->DirectionSetzen(fdBackward);
    EXPECT_EQ(d->ScopeGroup->ItemIndex, 1);
    EXPECT_EQ(d->Scope(), fsSelection);
    EXPECT_EQ(d->Direction(), fdBackward);
    // The four values are all combinations of the two option bits. Going from 1 to 2 also proves
    // that setting the options clears a box that was ticked before, not just ticks new ones.
    for (TFindOptions o : {0, 1, 2, 3}) {
        d->OptionsSetzen(o);
        EXPECT_EQ(d->Options(), o);
    }
    d->CaseSensitiveBox->MarkiertSetzen(true);
    d->WordsOnlyBox->MarkiertSetzen(true);
    EXPECT_EQ(d->Options(), foCaseSensitive | foWordsOnly);
    // Pins the numeric value of the flags; the comparison with the constants would still hold if
    // their values were changed.
    EXPECT_EQ(d->Options(), 3);
    // Split for the same reason as in the German captions: "e" is a hex digit and would be drawn
    // into the escape \x9F.
    d->FindTextSetzen("Stra\xC3\x9F" "e");
    d->ReplaceTextSetzen("Weg");
    d->ConfirmSetzen(true);
    EXPECT_EQ(d->FindText(), "Stra\xC3\x9F" "e");
    EXPECT_EQ(d->ReplaceText(), "Weg");
    EXPECT_TRUE(d->Confirm());
    d->FindHistorySetzen({"a", "b"});
    d->ReplaceHistorySetzen({"c"});
    EXPECT_EQ(d->FindEdit->Eintraege, (Zeilen{"a", "b"}));
    EXPECT_EQ(d->ReplaceEdit->Eintraege, Zeilen{"c"});
}

// Shown, the find box has the focus and OK is the default button: Enter accepts,
// Escape cancels.
TEST(Suchdialog, EnterUndEscape) {
    tUmgebung u;
    std::unique_ptr<TFindDialog> d(Erzeugen<TFindDialog>(nullptr));
    // A modal script is run with the form while ZeigenModal is showing it, and each showing uses
    // up one script. That is why the focus and the default button can be checked in here, and why
    // a new script is queued for the second showing.
    u.Attrappe.Modalskripte.push_back([&](tFormular& f) {
        auto& dialog = static_cast<TFindDialog&>(f);
        EXPECT_EQ(u.Attrappe.Fokus, dialog.FindEdit);
        EXPECT_TRUE(dialog.OKButton->Standard());
        // 13 is the key code of Enter. The script sets no modal result itself, so the mrOk below
        // has to come from the way the dialog handles the key.
        dialog.BeiTasteNieder(13, 0);
    });
    EXPECT_EQ(d->ZeigenModal(), mrOk);
    u.Attrappe.Modalskripte.push_back([](tFormular& f) { f.BeiTasteNieder(27, 0); });
    EXPECT_EQ(d->ZeigenModal(), mrCancel);
    EXPECT_FALSE(d->Execute());  // no script: closed without a button
}

// ---------------------------------------------------------------------------
// The commands

using Skript = std::function<void(TFindDialog&)>;
// Queues the user's part for the next modal form: `skript` fills in or checks the dialog, then
// `ergebnis` closes it. The cast is unchecked, so the next form shown must be a find dialog or one
// derived from it. The script is copied into the queue, but whatever it captures by reference must
// live until the dialog is shown.
void Antwort(tUmgebung& u, Skript skript, std::int32_t ergebnis) {
    u.Attrappe.Modalskripte.push_back([skript, ergebnis](tFormular& f) {
        skript(static_cast<TFindDialog&>(f));
        f.ModalResultSetzen(ergebnis);
    });
}

TEST(Suchbefehl, DialogFuelltUndUebernimmtDenZustand) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"eins zwei", "drei zwei"});
    e.GeheZu({1, 1});
    Antwort(u, [](TFindDialog& d) {
        EXPECT_EQ(d.FindText(), "");
        EXPECT_EQ(d.Origin(), foCursor);  // the state's starting values
        EXPECT_TRUE(d.FindEdit->Eintraege.empty());
        d.FindTextSetzen("ZWEI");
    }, mrOk);
    e.SuchenDialog();
    // Positions are line and column, counted from 1. In "eins zwei" the hit covers columns 6 to 9,
    // and a forward search leaves the cursor behind it, at 10. "ZWEI" matches "zwei" because no
    // option asks for case.
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 10}));
    EXPECT_EQ(e.Suchzustand.Suchtext, "ZWEI");
    EXPECT_EQ(e.Suchzustand.Suchliste, Zeilen{"ZWEI"});
    EXPECT_EQ(e.LetzteSuchaktion, faFind);

    // The second time the dialog shows the state and its history; Cancel changes nothing.
    Antwort(u, [](TFindDialog& d) {
        EXPECT_EQ(d.FindText(), "ZWEI");
        EXPECT_EQ(d.FindEdit->Eintraege, Zeilen{"ZWEI"});
        d.FindTextSetzen("drei");
        d.OptionsSetzen(foCaseSensitive);
    }, mrCancel);
    e.SuchenDialog();
    EXPECT_EQ(e.Suchzustand.Suchtext, "ZWEI");
    // The cancelled dialog had case sensitivity ticked; neither that nor the text "drei" may reach
    // the state.
    EXPECT_EQ(e.Suchzustand.Optionen, 0);
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 10}));

    // Backwards with case from the cursor; the history grows at the top, duplicates kept.
    Antwort(u, [](TFindDialog& d) {
        d.FindTextSetzen("ZWEI");
        d.DirectionSetzen(fdBackward);
        d.OptionsSetzen(foCaseSensitive);
    }, mrOk);
    e.GeheZu({2, 10});
    e.SuchenDialog();
    EXPECT_EQ(u.Attrappe.Meldungen.back().Text, "Search string ZWEI not found.");
    // The search text enters the history even though the search failed, and a repeated text is not
    // merged with the older entry.
    EXPECT_EQ(e.Suchzustand.Suchliste, (Zeilen{"ZWEI", "ZWEI"}));
    EXPECT_EQ(e.Suchzustand.Richtung, fdBackward);
    // F3 repeats with the state.
    e.Suchzustand.Optionen = 0;
    e.SuchenWiederholen();
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 6}));
}

TEST(Suchbefehl, TextAusDemDialogWirdAuf255ByteGekuerzt) {
    tUmgebung u;
    auto& e = u.Editor();
    // 130 two-byte characters: the cut falls inside the 128th, which goes whole.
    std::string lang;
    // Gives 260 bytes. The limit of 255 leaves room for 127 whole characters, 254 bytes; byte 255
    // would be the first half of the 128th, so that character is dropped and the text stays valid
    // UTF-8.
    for (int i = 0; i < 130; ++i) lang += "\xC3\xA4";
    Antwort(u, [&](TFindDialog& d) { d.FindTextSetzen(lang); }, mrOk);
    e.SuchenDialog();
    EXPECT_EQ(e.Suchzustand.Suchtext.size(), 254u);
    EXPECT_EQ(e.Suchzustand.Suchtext, lang.substr(0, 254));
}

TEST(Ersetzbefehl, AlleOderMitRueckfrage) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"a b a", "b a"});
    e.GeheZu({1, 1});
    // All without confirmation: every hit, no questions.
    Antwort(u, [](TFindDialog& d) {
        // Antwort hands over the base type; the cast holds because ErsetzenDialog is the command
        // that shows this form.
        auto& r = static_cast<TReplaceDialog&>(d);
        EXPECT_TRUE(r.Confirm());  // the state's starting value
        r.ConfirmSetzen(false);
        r.FindTextSetzen("a");
        r.ReplaceTextSetzen("x");
        r.OriginSetzen(foEntireScope);
    }, mrAll);
    e.ErsetzenDialog();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"x b x", "b x"}));
    // AlleErsetzen records which button closed the dialog: mrAll sets it here, and mrOk clears it
    // again in the next step.
    EXPECT_TRUE(e.Ersetzzustand.AlleErsetzen);
    EXPECT_EQ(e.Ersetzzustand.Suchliste, Zeilen{"a"});
    EXPECT_EQ(e.Ersetzzustand.Ersetzliste, Zeilen{"x"});
    EXPECT_EQ(e.LetzteSuchaktion, faReplace);

    // OK with confirmation: one hit, one question.
    Antwort(u, [](TFindDialog& d) {
        auto& r = static_cast<TReplaceDialog&>(d);
        EXPECT_EQ(r.FindEdit->Eintraege, Zeilen{"a"});
        EXPECT_EQ(r.ReplaceEdit->Eintraege, Zeilen{"x"});
        EXPECT_EQ(r.Origin(), foEntireScope);
        EXPECT_FALSE(r.Confirm());
        r.ConfirmSetzen(true);
        r.FindTextSetzen("b");
        r.ReplaceTextSetzen("yy");
    }, mrOk);
    // Answers the confirmation question. It must be queued after the dialog's script, since the
    // scripts are used in the order they were added, and it goes in directly because Antwort would
    // cast the form to a find dialog.
    u.Attrappe.Modalskripte.push_back([](tFormular& f) { f.ModalResultSetzen(mrYes); });
    e.ErsetzenDialog();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"x yy x", "b x"}));
    EXPECT_FALSE(e.Ersetzzustand.AlleErsetzen);
    // An empty queue shows that the question really was asked; a replacement made without asking
    // would leave its script behind.
    EXPECT_TRUE(u.Attrappe.Modalskripte.empty());
    // Repeating replaces the next one, asking again.
    u.Attrappe.Modalskripte.push_back([](tFormular& f) { f.ModalResultSetzen(mrYes); });
    // The last search action was a replacement, so this repeats the replacement and not a plain
    // search. It takes text and confirmation from the state, without the dialog, and so needs just
    // the one script for the question.
    e.WeiterSuchen();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"x yy x", "yy x"}));

    // Cancel: nothing happens.
    Antwort(u, [](TFindDialog& d) { d.FindTextSetzen("x"); }, mrCancel);
    e.Austauschen();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"x yy x", "yy x"}));
    // The "x" typed into the cancelled dialog is dropped; the state keeps the "b" of the last
    // accepted one.
    EXPECT_EQ(e.Ersetzzustand.Suchtext, "b");
}

class THakenEditor : public test::TTestEditor {
  public:
    using TTestEditor::TTestEditor;
    std::int32_t Vorbereitet = 0;
    // Counts the calls and leaves a visible mark, the disabled confirm box, by which a script can
    // tell that the hook ran before the dialog was shown.
    void ErsetzenDialogVorbereiten(TReplaceDialog& d) override {
        ++Vorbereitet;
        d.ConfirmBox->AktiviertSetzen(false);
    }
};

// The keys of the maps open the dialogs; the hook sees the replace dialog before it shows.
TEST(Ersetzbefehl, TastenUndHaken) {
    tUmgebung u;
    // Created directly because tUmgebung hands out plain TTestEditor objects. That makes
    // Einrichten the test's own job, and the editor has to be declared after `u` so that it is
    // destroyed while the recording window layer still exists.
    std::unique_ptr<THakenEditor> e(Erzeugen<THakenEditor>(nullptr));
    e->Einrichten();
    TextSetzen(*e, {"ab"});
    e->KeystrokeMapSetzen(kmWordStar);
    bool gezeigt = false;
    Antwort(u, [&](TFindDialog& d) {
        gezeigt = true;
        EXPECT_FALSE(static_cast<TReplaceDialog&>(d).ConfirmBox->Aktiviert());
    }, mrCancel);
    // Two strokes make up one command, the prefix first and then the letter: 512 + 'A' is 577.
    for (tTastencode code : {StrgQ, 512 + 'A'}) e->TasteGedrueckt(code, 1);  // Ctrl+Q A
    EXPECT_TRUE(gezeigt);
    EXPECT_EQ(e->Vorbereitet, 1);
    gezeigt = false;
    Antwort(u, [&](TFindDialog& d) {
        // TReplaceDialog is also a TFindDialog, so the cast in Antwort would accept either. The
        // flag becomes true only if a dialog was shown and it is the plain find dialog.
        gezeigt = dynamic_cast<TReplaceDialog*>(&d) == nullptr;
        d.FindTextSetzen("b");
        d.OriginSetzen(foEntireScope);
    }, mrOk);
    for (tTastencode code : {StrgQ, 512 + 'F'}) e->TasteGedrueckt(code, 1);  // Ctrl+Q F
    EXPECT_TRUE(gezeigt);
    // The "b" of "ab" is in column 2, so the cursor stands behind it in column 3.
    EXPECT_EQ(e->CursorLesen(), (TEditorPos{1, 3}));
    e->KeystrokeMapSetzen(kmCUA);
    Antwort(u, [](TFindDialog&) {}, mrCancel);
    // Built like the codes above: 512 + 'R' (82) = 594.
    tTastencode strgR = 594;  // Ctrl+R in the CUA map
    e->TasteGedrueckt(strgR, 1);
    // Two replace dialogs were opened, by the WordStar keys and by the CUA key; the find dialog
    // between them did not call the hook.
    EXPECT_EQ(e->Vorbereitet, 2);
    EXPECT_TRUE(u.Attrappe.Modalskripte.empty());
}

// The dialog opens centred over the editor's window, in the small font when the editor
// is hosted by the main window itself.
TEST(Suchbefehl, PlatzUndSchriftBeimHauptfenster) {
    tUmgebung u;
    std::unique_ptr<tEditorForm> wirt(Erzeugen<tEditorForm>(nullptr));
    wirt->GrenzenSetzen(100, 200, 600, 400);
    auto* e = Erzeugen<test::TTestEditor>(wirt.get());
    e->Einrichten();
    wirt->Show();
    // Anwendung is shared by the whole program, so this setting would outlast the test.
    Anwendung.Hauptformular = wirt.get();
    Antwort(u, [](TFindDialog& d) {
        // The expected place comes from the window's bounds and the dialog's own outer size. A
        // dialog 430 wide, for example, would start at 100 + (600 - 430) / 2 = 185.
        EXPECT_EQ(d.Links(), 100 + (600 - d.Breite()) / 2);
        EXPECT_EQ(d.Oben(), 200 + (400 - d.Hoehe()) / 2);
        EXPECT_EQ(d.Schrift().Groesse, 8);
    }, mrCancel);
    e->SuchenDialog();
    // Serves two ends: the host is no longer the main window, so the next dialog must not get the
    // small font, and no pointer to the form remains once `wirt` is destroyed.
    Anwendung.Hauptformular = nullptr;
    Antwort(u, [](TFindDialog& d) { EXPECT_NE(d.Schrift().Groesse, 8); }, mrCancel);
    e->SuchenDialog();
    EXPECT_TRUE(u.Attrappe.Modalskripte.empty());
}

// ---------------------------------------------------------------------------
// Closing the window while a nested loop runs

struct Wirt {
    tFormular* Fenster;
    test::TTestEditor* Editor;
    // Set when the window is destroyed. From then on Fenster and Editor point to freed objects, so
    // a test may look at nothing but this flag.
    bool Freigegeben = false;
};

// Fills `w` with a shown window and its editor. The destroy handler keeps a reference to `w`,
// which therefore has to outlive the window. No smart pointer holds the window, because the tests
// free it themselves through Freigeben.
void WirtErzeugen(Wirt& w) {
    auto* f = Erzeugen<tEditorForm>(nullptr);
    w.Fenster = f;
    w.Editor = Erzeugen<test::TTestEditor>(f);
    w.Editor->Einrichten();
    f->OnDestroy = [&w](tFormular&) { w.Freigegeben = true; };
    f->Show();
}

// The user closes the window while replace-all lets pending messages through; the
// program answers the close by freeing the window. Both wait until replace-all is done.
TEST(SchliessenWaehrendDerSchleife, AlleErsetzenLaeuftZuEnde) {
    tUmgebung u;
    Wirt w;
    WirtErzeugen(w);
    TextSetzen(*w.Editor, {"a a a", "a"});
    w.Editor->GeheZu({1, 1});
    std::int32_t runden = 0;
    // Runs each time the replacement lets pending messages through. The first round asks for the
    // close and the free; the check after it, repeated in the later rounds, expects the window to
    // be still there and visible.
    u.Attrappe.BeiAusstehendem = [&] {
        if (++runden == 1) {
            w.Fenster->BeiSchliessknopf();
            w.Fenster->Freigeben();
        }
        EXPECT_FALSE(w.Freigegeben);
        EXPECT_TRUE(w.Fenster->Sichtbar());
    };
    u.Attrappe.Meldungsantworten.push_back(mrNo);  // "... was modified. Save?"
    EXPECT_TRUE(w.Editor->TextErsetzen("a", "b", fdForward, foEntireScope, fsGlobal, 0, false, true));
    // Four rounds for four hits, three in "a a a" and one in "a". A lower count would mean that
    // the close request had cut the replacement short.
    EXPECT_EQ(runden, 4);  // between the passes
    EXPECT_EQ(w.Editor->Zeilen(), (Zeilen{"b b b", "b"}));
    EXPECT_FALSE(w.Freigegeben);
    EXPECT_TRUE(u.Attrappe.Meldungen.empty());  // the close question waited too
    // Must be removed first: the callback follows w.Fenster and expects it not to be freed, which
    // stops being true once the pending messages are handled.
    u.Attrappe.BeiAusstehendem = nullptr;
    u.Attrappe.NachrichtenVerarbeiten();
    EXPECT_TRUE(w.Freigegeben);
    // ASSERT and not EXPECT, because the next line reads element 0 and an empty list would make
    // that access invalid.
    ASSERT_EQ(u.Attrappe.Meldungen.size(), 1u);
    EXPECT_NE(u.Attrappe.Meldungen[0].Text.find("was modified"), std::string::npos);
}

// Closed and freed while the find dialog is open: the search still runs on the live
// editor, and the window goes afterwards. A refused close query keeps it; the free
// still follows.
TEST(SchliessenWaehrendDerSchleife, SuchdialogUndErsetzdialog) {
    tUmgebung u;
    Wirt w;
    WirtErzeugen(w);
    TextSetzen(*w.Editor, {"x ab"});
    w.Editor->GeheZu({1, 1});
    Antwort(u, [&](TFindDialog& d) {
        // Only the close is requested in this first half, not the free. Handling the messages
        // right here, inside the dialog's loop, must not carry it out yet.
        w.Fenster->BeiSchliessknopf();
        u.Attrappe.NachrichtenVerarbeiten();
        EXPECT_TRUE(w.Fenster->Sichtbar());
        d.FindTextSetzen("ab");
    }, mrOk);
    w.Editor->SuchenDialog();
    // "ab" covers columns 3 and 4 of "x ab", so the cursor ends at 5: the search ran after the
    // dialog, on an editor that was still alive.
    EXPECT_EQ(w.Editor->CursorLesen(), (TEditorPos{1, 5}));
    EXPECT_TRUE(w.Fenster->Sichtbar());
    u.Attrappe.NachrichtenVerarbeiten();
    EXPECT_FALSE(w.Fenster->Sichtbar());  // not modified: no question

    // The close has merely hidden the window, not destroyed it, so it can be shown again for the
    // second half.
    w.Fenster->Show();
    Antwort(u, [&](TFindDialog& d) {
        // Here the free is requested before the close, the reverse of the replace-all test; both
        // still have to wait for the command to end.
        w.Fenster->Freigeben();
        w.Fenster->BeiSchliessknopf();
        u.Attrappe.NachrichtenVerarbeiten();
        EXPECT_FALSE(w.Freigegeben);
        d.FindTextSetzen("ab");
        static_cast<TReplaceDialog&>(d).ReplaceTextSetzen("cd");
        d.OriginSetzen(foEntireScope);
        static_cast<TReplaceDialog&>(d).ConfirmSetzen(false);
    }, mrOk);
    u.Attrappe.Meldungsantworten.push_back(mrCancel);  // the close question: stay open
    w.Editor->ErsetzenDialog();
    EXPECT_EQ(w.Editor->Zeilen(), Zeilen{"x cd"});
    EXPECT_FALSE(w.Freigegeben);
    u.Attrappe.NachrichtenVerarbeiten();
    // The replacement has modified the text, so this close does ask, once. The answer mrCancel
    // refuses the close but does not hold up the free that was requested separately.
    EXPECT_EQ(u.Attrappe.Meldungen.size(), 1u);
    EXPECT_TRUE(w.Freigegeben);
}

// A macro that opens the find dialog holds the window until the macro is played.
TEST(SchliessenWaehrendDerSchleife, MakroMitDialog) {
    tUmgebung u;
    Wirt w;
    WirtErzeugen(w);
    TextSetzen(*w.Editor, {"ab ab"});
    w.Editor->GeheZu({1, 1});
    w.Editor->KeystrokeMapSetzen(kmCUA);
    // The same call starts and ends the recording; the second one below ends it.
    w.Editor->MakroAufzeichnen();
    // Keys are carried out while they are recorded, so the dialog really opens here and needs an
    // answer of its own, besides the one for the playback.
    Antwort(u, [](TFindDialog& d) { d.FindTextSetzen("ab"); }, mrCancel);
    tTastencode strgF = 582;  // Ctrl+F: find
    w.Editor->TasteGedrueckt(strgF, 1);
    char x = 'x';
    w.Editor->ZeichenGetippt(x, 1);
    w.Editor->MakroAufzeichnen();
    // One entry for the find command and one for the typed "x". The typed "x" is already in the
    // text at this point, which now reads "xab ab".
    ASSERT_EQ(w.Editor->MakrolisteLesen()->size(), 2u);
    Antwort(u, [&](TFindDialog&) {
        // Frees the window in the middle of the playback, with the second macro step still to
        // come.
        w.Fenster->Freigeben();
        u.Attrappe.NachrichtenVerarbeiten();
    }, mrCancel);
    w.Editor->MakroAbspielen();
    EXPECT_FALSE(w.Freigegeben);
    // The second "x" was typed after the dialog had closed, so the playback finished on a live
    // editor despite the pending free.
    EXPECT_EQ(w.Editor->Zeilen(), Zeilen{"xxab ab"});
    u.Attrappe.NachrichtenVerarbeiten();
    EXPECT_TRUE(w.Freigegeben);
}

}  // namespace
}  // namespace km
