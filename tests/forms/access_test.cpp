#include <gtest/gtest.h>

#include "forms/access.h"
#include "forms/control_helpers.h"
#include "forms_fixture.h"

namespace km {
namespace {

class Zugang : public test::FensterTest {};

TEST_F(Zugang, LabelBenenntDasElementDasEsVorAnsteht) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(0, 0, 400, 300);
    tLabel* konto = LabelErzeugen(f.get(), 10, 250, 60, 20, "&Konto:");
    tComboBox* kontofeld = ComboBoxErzeugen(f.get(), 80, 250, 200, 20, tComboBoxStil::csDropDown);
    // A label followed by another label names nothing; the second names the edit.
    tLabel* leer = LabelErzeugen(f.get(), 10, 220, 60, 20, "Hinweis");
    tLabel* betrag = LabelErzeugen(f.get(), 10, 190, 60, 20, "Betrag && Steuer:");
    tEdit* betragsfeld = EditErzeugen(f.get(), 80, 190, 100, 20, "12,50", "");
    // A label before a group box names nothing: the box has a title of its own.
    tLabel* vorBox = LabelErzeugen(f.get(), 10, 160, 60, 20, "Optionen");
    tGroupBox* box = GroupBoxErzeugen(f.get(), 10, 60, 180, 90, "&Optionen");
    tCheckBox* haken = CheckBoxErzeugen(box, 10, 10, 150, 20, "&Brutto", "");
    tButton* ok = ButtonErzeugen(f.get(), 300, 10, 80, 25, "O&K", "");
    tLabel* zuletzt = LabelErzeugen(f.get(), 10, 10, 60, 20, "Ende");

    const struct {
        const char* name;
        const tSteuerelement* label;
        const tSteuerelement* partner;
    } partner[] = {
        {"Konto", konto, kontofeld}, {"Hinweis", leer, nullptr}, {"Betrag", betrag, betragsfeld},
        {"vor der Box", vorBox, nullptr}, {"zuletzt", zuletzt, nullptr}, {"kein Label", ok, nullptr},
    };
    for (const auto& p : partner) EXPECT_EQ(LabelPartner(*p.label), p.partner) << p.name;
    EXPECT_EQ(LabelVor(*kontofeld), konto);
    EXPECT_EQ(LabelVor(*betragsfeld), betrag);
    EXPECT_EQ(LabelVor(*ok), nullptr);  // the button comes after a group box, not a label

    const struct {
        const char* name;
        const tSteuerelement* element;
        std::string erwartet;
    } namen[] = {
        {"Combo", kontofeld, "Konto:"},
        {"Edit", betragsfeld, "Betrag & Steuer:"},  // "&&" is a plain '&'
        {"Box", box, "Optionen"},
        {"Haken", haken, "Brutto"},
        {"Knopf", ok, "OK"},
        {"Label", konto, "Konto:"},
    };
    for (const auto& n : namen) EXPECT_EQ(ZugangsName(*n.element), n.erwartet) << n.name;

    // A label that shows its '&' as it is is read as it is.
    betrag->ShowAccelChar = false;
    EXPECT_EQ(ZugangsName(*betrag), "Betrag && Steuer:");
    EXPECT_EQ(LabelPartner(*betrag), nullptr);
}

// A custom-drawn control without a label is named by its window's caption.
TEST_F(Zugang, EigenesElementHeisstWieSeinFenster) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->BeschriftungSetzen("BUCH.TXT");
    auto* flaeche = Erzeugen<tVuvurControl>(f.get());
    flaeche->ElternSetzen(f.get());
    EXPECT_EQ(ZugangsName(*flaeche), "BUCH.TXT");
    flaeche->BeschriftungSetzen("Journal");
    EXPECT_EQ(ZugangsName(*flaeche), "Journal");
}

}  // namespace
}  // namespace km
