// Return and Escape on a form: the default button, the focused button and the cancel
// button, driven the way the native side reports keys (the form's BeiTasteNieder, while
// the form is shown modally).
#include <functional>
#include <memory>
#include <string>

#include "forms/control_helpers.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms_fixture.h"

namespace km {
namespace {

class Dialogtasten : public test::FensterTest {};

// A dialog as the program builds them: a text field, a group box with a check box, and
// the buttons "OK" (default), "Abbrechen" (cancel) and "Hilfe". Each click is noted.
struct tTestdialog {
    // `vuvur` picks the class of the form; the controls are the same for both, so one set of
    // expectations can be run against tVuvurForm and tFormular.
    explicit tTestdialog(bool vuvur = true)
        : Form(vuvur ? Erzeugen<tVuvurForm>(nullptr) : Erzeugen<tFormular>(nullptr)) {
        Form->GrenzenSetzen(100, 100, 300, 200);
        // Feld and the controls after it are kept as raw pointers that this struct never deletes;
        // Form is the one member that owns what it points to.
        Feld = EditErzeugen(Form.get(), 10, 150, 200, 24, "", "");
        Gruppe = GroupBoxErzeugen(Form.get(), 10, 60, 280, 80, "Gruppe");
        Kasten = CheckBoxErzeugen(Gruppe, 10, 10, 100, 20, "Kasten", "");
        Ok = ButtonErzeugen(Form.get(), 10, 10, 80, 27, "OK", "");
        // The modal result tells which button closed the form, so OK and Abbrechen get different
        // values. Hilfe gets none here: its click shows up in Klicks while the show still ends
        // with mrCancel.
        Ok->ModalResultWert = mrOk;
        Ok->StandardSetzen(true);
        Abbruch = ButtonErzeugen(Form.get(), 100, 10, 80, 27, "Abbrechen", "");
        // A result of its own, so that it differs from a form closed without a button.
        Abbruch->ModalResultWert = mrAbort;
        Abbruch->AbbrechenSetzen(true);
        Hilfe = ButtonErzeugen(Form.get(), 190, 10, 80, 27, "Hilfe", "");
        // The handlers capture `this`, so a tTestdialog has to stay where it was built. After a
        // move they would still write to the Klicks of the old object.
        for (tButton* b : {Ok, Abbruch, Hilfe})
            b->OnClick = [this](tSteuerelement& s) { Klicks += s.Beschriftung() + ";"; };
    }

    // Shows the form modally; `schritt` runs while it is shown.
    std::int32_t Modal(tFensterschichtAttrappe& a, const std::function<void(tFormular&)>& schritt) {
        // The script has to be queued before ZeigenModal, because that call returns only when the
        // show is over.
        a.Modalskripte.push_back(schritt);
        return Form->ZeigenModal();
    }

    std::unique_ptr<tFormular> Form;
    tEdit* Feld;
    tGroupBox* Gruppe;
    tCheckBox* Kasten;
    tButton* Ok;
    tButton* Abbruch;
    tButton* Hilfe;
    // Captions in click order, each closed by ";". One click on OK gives "OK;" and a doubled one
    // would give "OK;OK;", so a key handled twice is noticed.
    std::string Klicks;
};

// Runs each row of the table against both form classes: prepare the dialog, show it, focus a
// control, send one key, then compare the modal result and the noted clicks.
TEST_F(Dialogtasten, ReturnUndEscapeNachFokusUndKnopfzustand) {
    struct Fall {
        const char* name;
        std::uint16_t taste;
        // Modifier state passed along with the key; 0 means that none is set.
        tUmschaltzustand umschalt;
        // Runs before the show, so flags, parents and visibility are already changed when the key
        // arrives. The control it returns is focused later, from within the show.
        std::function<tSteuerelement*(tTestdialog&)> vorher;  // prepares; returns the control to focus
        std::int32_t ergebnis;  // mrCancel: closed without a button
        const char* klicks;
    };
    // Shared by the rows that need no preparation. The text field is no button, so Return or
    // Escape there has to find its button through the form.
    const auto feld = [](tTestdialog& d) -> tSteuerelement* { return d.Feld; };
    // Shift, Ctrl and Alt each keep the key from the buttons, while Caps Lock does not: Return in
    // the field leaves Klicks empty with ssShift but gives "OK;" with ssCaps.
    const Fall faelle[] = {
        {"Return im Feld: Standardknopf", VK_RETURN, 0, feld, mrOk, "OK;"},
        {"Return im Kasten der Gruppe", VK_RETURN, 0, [](tTestdialog& d) -> tSteuerelement* { return d.Kasten; }, mrOk,
         "OK;"},
        {"Return auf anderem Knopf: dieser", VK_RETURN, 0, [](tTestdialog& d) -> tSteuerelement* { return d.Hilfe; },
         mrCancel, "Hilfe;"},
        {"Return auf dem Abbrechen-Knopf", VK_RETURN, 0,
         [](tTestdialog& d) -> tSteuerelement* { return d.Abbruch; }, mrAbort, "Abbrechen;"},
        {"Return auf gesperrtem Knopf: Standardknopf", VK_RETURN, 0,
         [](tTestdialog& d) -> tSteuerelement* {
             // The disabled button is still the one handed back for focus. The expected "OK;"
             // shows that it does not claim Return the way the enabled Hilfe does in the row
             // before last.
             d.Hilfe->AktiviertSetzen(false);
             return d.Hilfe;
         },
         mrOk, "OK;"},
        {"Escape: Abbrechen-Knopf", VK_ESCAPE, 0, feld, mrAbort, "Abbrechen;"},
        {"Escape auf dem Standardknopf", VK_ESCAPE, 0, [](tTestdialog& d) -> tSteuerelement* { return d.Ok; }, mrAbort,
         "Abbrechen;"},
        {"Umschalt+Return", VK_RETURN, ssShift, feld, mrCancel, ""},
        {"Strg+Return", VK_RETURN, ssCtrl, feld, mrCancel, ""},
        {"Alt+Escape", VK_ESCAPE, ssAlt, feld, mrCancel, ""},
        {"Return mit Feststelltaste", VK_RETURN, ssCaps, feld, mrOk, "OK;"},
        {"Leertaste", VK_SPACE, 0, feld, mrCancel, ""},
        {"kein Standardknopf", VK_RETURN, 0,
         [](tTestdialog& d) -> tSteuerelement* {
             // With no default button left, Return from the field clicks nothing. OK keeps its
             // mrOk, so a result of mrCancel proves that it was passed over.
             d.Ok->StandardSetzen(false);
             return d.Feld;
         },
         mrCancel, ""},
        {"kein Abbrechen-Knopf", VK_ESCAPE, 0,
         [](tTestdialog& d) -> tSteuerelement* {
             d.Abbruch->AbbrechenSetzen(false);
             return d.Feld;
         },
         mrCancel, ""},
        {"Standardknopf verborgen", VK_RETURN, 0,
         [](tTestdialog& d) -> tSteuerelement* {
             // OK is still flagged as default here; being hidden is what rules it out. The next
             // two rows do the same with a disabled default and a disabled cancel button.
             d.Ok->Hide();
             return d.Feld;
         },
         mrCancel, ""},
        {"Standardknopf gesperrt", VK_RETURN, 0,
         [](tTestdialog& d) -> tSteuerelement* {
             d.Ok->AktiviertSetzen(false);
             return d.Feld;
         },
         mrCancel, ""},
        {"Abbrechen-Knopf gesperrt", VK_ESCAPE, 0,
         [](tTestdialog& d) -> tSteuerelement* {
             d.Abbruch->AktiviertSetzen(false);
             return d.Feld;
         },
         mrCancel, ""},
        {"Standardknopf in verborgener Gruppe", VK_RETURN, 0,
         [](tTestdialog& d) -> tSteuerelement* {
             // OK itself stays visible and enabled; only its new parent is hidden. The state of
             // the parents therefore counts, not just the button's own.
             d.Ok->ElternSetzen(d.Gruppe);
             d.Gruppe->Hide();
             return d.Feld;
         },
         mrCancel, ""},
        {"Standardknopf in sichtbarer Gruppe", VK_RETURN, 0,
         [](tTestdialog& d) -> tSteuerelement* {
             // Counterpart to the hidden group: the search for the default button has to descend
             // into containers, since OK is no longer a direct child of the form.
             d.Ok->ElternSetzen(d.Gruppe);
             return d.Feld;
         },
         mrOk, "OK;"},
        {"Abbrechen-Knopf in gesperrter Gruppe", VK_ESCAPE, 0,
         [](tTestdialog& d) -> tSteuerelement* {
             d.Abbruch->ElternSetzen(d.Gruppe);
             // Disabling the group rules out the cancel button inside it, just as hiding the group
             // ruled out OK, although the button's own enabled state is untouched.
             d.Gruppe->AktiviertSetzen(false);
             return d.Feld;
         },
         mrCancel, ""},
        {"OnKeyDown nimmt die Taste", VK_RETURN, 0,
         [](tTestdialog& d) -> tSteuerelement* {
             // The handler gets the key by reference, and setting it to 0 uses it up. OnKeyDown
             // therefore has to run before the buttons are considered, and the zero has to be
             // respected.
             d.Form->OnKeyDown = [](tFormular&, std::uint16_t& t, tUmschaltzustand) { t = 0; };
             return d.Feld;
         },
         mrCancel, ""},
        {"OnKeyDown laesst die Taste", VK_ESCAPE, 0,
         [](tTestdialog& d) -> tSteuerelement* {
             // Having a handler is not enough to stop the key: this one leaves it unchanged, and
             // Escape still reaches Abbrechen.
             d.Form->OnKeyDown = [](tFormular&, std::uint16_t&, tUmschaltzustand) {};
             return d.Feld;
         },
         mrAbort, "Abbrechen;"},
    };
    for (bool vuvur : {false, true}) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (vuvur ? " (tVuvurForm)" : " (tFormular)"));
            // A new dialog for each row, because `vorher` changes flags, parents and visibility
            // that would otherwise leak into the next row.
            tTestdialog d(vuvur);
            tSteuerelement* fokus = f.vorher(d);
            // Capturing by reference works because the script runs inside Modal, while `fokus` and
            // `f` still exist.
            const std::int32_t r = d.Modal(*attrappe, [&](tFormular& form) {
                fokus->FokusSetzen();
                form.BeiTasteNieder(f.taste, f.umschalt);
            });
            EXPECT_EQ(r, f.ergebnis);
            // The result alone is not enough: a click on Hilfe and no click at all both end in
            // mrCancel, and only Klicks tells them apart.
            EXPECT_EQ(d.Klicks, f.klicks);
        }
    }
}

// Only the form's own buttons count: not those of another window, nor those of a form
// placed within it.
TEST_F(Dialogtasten, NurKnoepfeDesEigenenFormulars) {
    tTestdialog d;
    // The dialog gives up its own default and cancel buttons, so a click noted below could only
    // come from a wrongly chosen button.
    d.Ok->StandardSetzen(false);
    d.Abbruch->AbbrechenSetzen(false);
    std::unique_ptr<tFormular> anderes(Erzeugen<tFormular>(nullptr));
    tButton* fremd = ButtonErzeugen(anderes.get(), 0, 0, 80, 27, "fremd", "");
    // One button with both flags serves for Return and Escape alike. It is also shown, so being
    // hidden cannot be the reason it is skipped.
    fremd->StandardSetzen(true);
    fremd->AbbrechenSetzen(true);
    anderes->Show();
    auto* innen = Erzeugen<tFormular>(d.Form.get());
    // Makes the inner form a child within the dialog's form. A search that descends into
    // containers, as the group rows require, has to stop at a nested form.
    innen->ElternSetzen(d.Form.get());
    innen->GrenzenSetzen(0, 0, 100, 50);
    tButton* innenKnopf = ButtonErzeugen(innen, 0, 0, 80, 27, "innen", "");
    innenKnopf->StandardSetzen(true);
    innenKnopf->AbbrechenSetzen(true);
    innen->Show();
    std::string geklickt;
    for (tButton* b : {fremd, innenKnopf}) b->OnClick = [&](tSteuerelement& s) { geklickt += s.Beschriftung(); };

    // The same form is shown modally twice, once for each key, with a new script queued each time.
    for (std::uint16_t taste : {VK_RETURN, VK_ESCAPE}) {
        EXPECT_EQ(d.Modal(*attrappe,
                          [&](tFormular& form) {
                              d.Feld->FokusSetzen();
                              form.BeiTasteNieder(taste, 0);
                          }),
                  mrCancel);
    }
    EXPECT_EQ(geklickt, "");
    EXPECT_EQ(d.Klicks, "");

    // The inner form takes its own keys.
    EXPECT_TRUE(innen->DialogtasteAuswerten(VK_RETURN, 0));
    // Return called directly on the inner form clicks its button once. A stray click from the loop
    // above would have left a longer string.
    EXPECT_EQ(geklickt, "innen");
}

// A form whose key scan takes the key (as the windows do that hand Escape to the main
// window's window list) leaves it to no button.
class tScanFormular : public tVuvurForm {
  public:
    using tVuvurForm::tVuvurForm;
    // The key this form takes for itself.
    tTastencode Genommen = 0;
    std::string Gesehen;
    // The code is noted before it may be cleared, so Gesehen lists taken keys too. Setting the
    // reference to 0 is what withholds the key from the buttons.
    void TasteGedrueckt(tTastencode& code, std::int32_t) override {
        Gesehen += std::to_string(code) + ";";
        if (code == Genommen) code = 0;
    }
};

TEST_F(Dialogtasten, TastenscanDesFormularsZuerst) {
    std::unique_ptr<tScanFormular> f(Erzeugen<tScanFormular>(nullptr));
    tButton* ok = ButtonErzeugen(f.get(), 0, 0, 80, 27, "OK", "");
    ok->StandardSetzen(true);
    ok->ModalResultWert = mrOk;
    tButton* abbruch = ButtonErzeugen(f.get(), 90, 0, 80, 27, "Abbrechen", "");
    abbruch->AbbrechenSetzen(true);
    abbruch->ModalResultWert = mrAbort;
    f->Genommen = VK_ESCAPE;
    attrappe->Modalskripte.push_back([](tFormular& form) { form.BeiTasteNieder(VK_ESCAPE, 0); });
    // The cancel button is flagged and would give mrAbort; mrCancel shows that it was never
    // clicked.
    EXPECT_EQ(f->ZeigenModal(), mrCancel);
    attrappe->Modalskripte.push_back([](tFormular& form) { form.BeiTasteNieder(VK_RETURN, 0); });
    EXPECT_EQ(f->ZeigenModal(), mrOk);
    // 27 is VK_ESCAPE and 13 is VK_RETURN. Each appears once, so a key that goes on to a button is
    // not scanned a second time.
    EXPECT_EQ(f->Gesehen, "27;13;");
}

TEST_F(Dialogtasten, KnopfartenGebenStandardUndAbbrechen) {
    const struct {
        tKnopfart art;
        bool standard, abbrechen;
    } faelle[] = {
        {tKnopfart::bkOK, true, false},      {tKnopfart::bkYes, true, false},     {tKnopfart::bkCancel, false, true},
        {tKnopfart::bkNo, false, true},      {tKnopfart::bkHelp, false, false},   {tKnopfart::bkClose, false, false},
        {tKnopfart::bkAbort, false, false},  {tKnopfart::bkRetry, false, false},  {tKnopfart::bkIgnore, false, false},
        {tKnopfart::bkAll, false, false},    {tKnopfart::bkNoToAll, false, false}, {tKnopfart::bkYesToAll, false, false},
        {tKnopfart::bkCustom, false, false},
    };
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    // The buttons pile up on one form, but each is set back to bkCustom before the next is made,
    // so no earlier default or cancel flag remains.
    for (const auto& fall : faelle) {
        SCOPED_TRACE(static_cast<int>(fall.art));
        tBitBtn* b = BitBtnErzeugen(f.get(), 0, 0, 80, 27, fall.art, "", "");
        EXPECT_EQ(b->Standard(), fall.standard);
        EXPECT_EQ(b->Abbrechen(), fall.abbrechen);
        // A kind set anew replaces what the former kind gave.
        b->KnopfartSetzen(tKnopfart::bkCustom);
        EXPECT_FALSE(b->Standard());
        EXPECT_FALSE(b->Abbrechen());
    }
}

// The layer's own message box: Return takes the focused first button; Escape answers
// Cancel where the box has it, else No.
TEST_F(Dialogtasten, MeldungsformJaNeinAbbrechen) {
    const struct {
        // A bit set with one bit for each button the box should show, combined from KnopfBit.
        std::uint16_t knopfsatz;
        std::uint16_t taste;
        std::int32_t ergebnis;
    } faelle[] = {
        {static_cast<std::uint16_t>(KnopfBit(tMeldungsknopfNr::Yes) | KnopfBit(tMeldungsknopfNr::No) |
                                    KnopfBit(tMeldungsknopfNr::Cancel)),
         VK_ESCAPE, mrCancel},
        {static_cast<std::uint16_t>(KnopfBit(tMeldungsknopfNr::Yes) | KnopfBit(tMeldungsknopfNr::No)), VK_ESCAPE, mrNo},
        {static_cast<std::uint16_t>(KnopfBit(tMeldungsknopfNr::Yes) | KnopfBit(tMeldungsknopfNr::No)), VK_RETURN, mrYes},
        {static_cast<std::uint16_t>(KnopfBit(tMeldungsknopfNr::Ok) | KnopfBit(tMeldungsknopfNr::Cancel)), VK_ESCAPE,
         mrCancel},
        {static_cast<std::uint16_t>(KnopfBit(tMeldungsknopfNr::Ok) | KnopfBit(tMeldungsknopfNr::Cancel)), VK_RETURN, mrOk},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(std::to_string(fall.knopfsatz) + " " + std::to_string(fall.taste));
        std::unique_ptr<TVuvurMessageBox> box(Erzeugen<TVuvurMessageBox>(nullptr));
        box->Meldungstext = "Frage?";
        box->Knopfsatz = fall.knopfsatz;
        const std::uint16_t taste = fall.taste;
        // No control is focused here, unlike in the table above, so Return depends on the focus
        // the box sets itself when shown.
        attrappe->Modalskripte.push_back([taste](tFormular& form) { form.BeiTasteNieder(taste, 0); });
        box->DialogAusfuehren();
        // Reads ModalResult rather than the return value of DialogAusfuehren, which is a bool and
        // could not tell mrNo from mrCancel.
        EXPECT_EQ(box->ModalResult(), fall.ergebnis);
    }
}

}  // namespace
}  // namespace km
