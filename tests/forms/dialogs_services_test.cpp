#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "forms/control_helpers.h"
#include "forms/dialogs.h"
#include "forms/help.h"
#include "forms/language.h"
#include "forms/services.h"
#include "forms_fixture.h"
#include "support/layout_check.h"

namespace km {
namespace {

class Dialoge : public test::FensterTest {};

// Turns the buttons into strings such as "&Ja=6", so that one comparison covers their number,
// order, caption and result.
std::vector<std::string> Beschriftungen(const tMeldung& m) {
    std::vector<std::string> b;
    for (const auto& k : m.Knoepfe) b.push_back(k.Beschriftung + "=" + std::to_string(k.Ergebnis));
    return b;
}

TEST_F(Dialoge, MeldungDeutschUndEnglisch) {
    SpracheSetzen(tLanguage::tLngGerman);
    tMeldung m = MeldungBauen("Weiter?", mtConfirmation, mbYesNoCancel);
    // Every button answers to Alt and its letter.
    EXPECT_EQ(Beschriftungen(m), (std::vector<std::string>{"&Ja=6", "&Nein=7", "&Abbrechen=2"}));
    EXPECT_EQ(Beschriftungen(MeldungBauen("x", mtWarning, mbYesNo)), (std::vector<std::string>{"&Ja=6", "&Nein=7"}));
    // Adding 8 to mbOK yields a second button, "&Abbrechen" with result 2, after OK.
    EXPECT_EQ(Beschriftungen(MeldungBauen("x", mtInformation, mbOK | 8)),
              (std::vector<std::string>{"&OK=1", "&Abbrechen=2"}));
    m = MeldungBauen("Grüße"_cp, mtError, mbOK);
    EXPECT_EQ(Beschriftungen(m), (std::vector<std::string>{"&OK=1"}));
    // The code page text arrives as UTF-8: ü as C3 BC, ß as C3 9F. The literal is split before "e"
    // because a hex escape takes in all hex digits that follow, and "e" is one.
    EXPECT_EQ(m.Text, "Gr\xC3\xBC\xC3\x9F" "e");

    // The default language gives the English titles, as "Error" and "Confirm" below show; the
    // caption "&OK" is the same in both languages.
    SpracheSetzen(tLanguage::tLngDefault);
    m = MeldungBauen("x", mtError, mbOK);
    EXPECT_EQ(m.Titel, "Error");
    EXPECT_EQ(m.Art, tMeldungsart::mtError);
    EXPECT_EQ(Beschriftungen(m), (std::vector<std::string>{"&OK=1"}));

    // A box that asks is a question, whichever notice kind it was given; a warning that
    // asks stays a warning.
    for (const std::int32_t knoepfe : {mbYesNo, mbYesNoCancel}) {
        SpracheSetzen(tLanguage::tLngGerman);
        m = MeldungBauen("Datei wurde modifiziert. Speichern?", mtInformation, knoepfe);
        EXPECT_EQ(m.Art, tMeldungsart::mtConfirmation);
        EXPECT_EQ(m.Titel, "Best\xC3\xA4tigung");
        // The unknown kind 9 becomes a question as well when Yes and No are offered. With OK
        // alone, an unknown kind ends as information, see 7 in the table below.
        EXPECT_EQ(MeldungBauen("x", 9, knoepfe).Art, tMeldungsart::mtConfirmation);
        EXPECT_EQ(MeldungBauen("x", mtWarning, knoepfe).Art, tMeldungsart::mtWarning);
        SpracheSetzen(tLanguage::tLngDefault);
        EXPECT_EQ(MeldungBauen("x", mtInformation, knoepfe).Titel, "Confirm");
    }

    // Each kind shows its own icon and title, in both languages; an unknown kind is a notice.
    const struct {
        // A plain number rather than tMeldungsart, so that a row can also pass a kind the
        // enumeration may not name.
        std::int32_t art;
        tMeldungsart symbol;
        const char* deutsch;
        const char* englisch;
    } arten[] = {
        {mtWarning, tMeldungsart::mtWarning, "Warnung", "Warning"},
        {mtError, tMeldungsart::mtError, "Fehler", "Error"},
        {mtInformation, tMeldungsart::mtInformation, "Information", "Information"},
        {mtConfirmation, tMeldungsart::mtConfirmation, "Best\xC3\xA4tigung", "Confirm"},
        {7, tMeldungsart::mtInformation, "Information", "Information"},
    };
    for (const auto& a : arten) {
        SpracheSetzen(tLanguage::tLngGerman);
        // Uses mbOK, because with Yes and No the rule for questions would turn the information
        // rows into mtConfirmation.
        m = MeldungBauen("x", a.art, mbOK);
        EXPECT_EQ(m.Art, a.symbol) << a.art;
        EXPECT_EQ(m.Titel, a.deutsch) << a.art;
        SpracheSetzen(tLanguage::tLngDefault);
        m = MeldungBauen("x", a.art, mbOK);
        EXPECT_EQ(m.Art, a.symbol) << a.art;
        EXPECT_EQ(m.Titel, a.englisch) << a.art;
    }

    // A long message is handed over whole.
    const std::string lang = std::string(400, 'p') + std::string("ü"_cp);
    // 400 letters of one byte each, plus the ü that grows from one byte to two in UTF-8, make 402.
    // A text cut short anywhere would give fewer.
    EXPECT_EQ(MeldungBauen(lang, mtError, mbOK).Text.size(), 402u);
}

TEST_F(Dialoge, MeldungsfensterGibtDasErgebnisDesKnopfes) {
    SpracheSetzen(tLanguage::tLngGerman);
    // The answers are used up in order: the first window returns mrCancel, the second mrYes.
    attrappe->Meldungsantworten = {mrCancel, mrYes};
    EXPECT_EQ(MeldungsfensterZeigen("a", mtConfirmation, mbYesNoCancel), mrCancel);
    EXPECT_EQ(MeldungsfensterZeigen("b", mtConfirmation, mbYesNoCancel), mrYes);
    // ASSERT rather than EXPECT, since the next line reads the second entry and must not run when
    // it is absent.
    ASSERT_EQ(attrappe->Meldungen.size(), 2u);
    EXPECT_EQ(attrappe->Meldungen[1].Text, "b");
}

// The box's own layout, in the design pixels SetupShow builds in; the show then fits
// it to the font (layout_fit.h), which the layout check looks at.
TEST_F(Dialoge, MeldungsboxMitAllenKnoepfenAufSchmalemSchirm) {
    SpracheSetzen(tLanguage::tLngGerman);
    // Has to be set before SetupShow, which takes the limit for the width from it: 500 - 50 = 450.
    attrappe->Bildschirm = {500, 300};
    std::unique_ptr<TVuvurMessageBox> box(Erzeugen<TVuvurMessageBox>(nullptr));
    // A new box offers OK alone and has notice kind 2, so a caller who sets just the text still
    // gets a usable box.
    EXPECT_EQ(box->Knopfsatz, KnopfBit(tMeldungsknopfNr::Ok));
    EXPECT_EQ(box->Meldungsart, 2);
    // 0x7FF has its lowest eleven bits set, which asks for all eleven buttons checked below.
    box->Knopfsatz = 0x7FF;
    box->Meldungsart = 1;
    box->Meldungstext = "Text";
    box->SetupShow();
    // SetupShow was called by hand to look at the unfitted layout, so the flag is set by hand too,
    // before DialogAusfuehren shows the same box.
    box->SetupShowErledigt = true;
    ASSERT_EQ(box->Knoepfe.size(), 11u);
    // Button widths (8 pixels a character + 20): &Ja 44, &Nein 60, &Ok 44, A&bbruch 84,
    // &Übergehen 100, &Wiederholen 116 make 448; &Ignorieren would make 556, beyond the
    // screen width - 50 = 450, so widening stops at 448.
    EXPECT_EQ(box->Breite(), 52 + 448 + 25);
    EXPECT_EQ(box->Beschriftung(), "Fehler");
    EXPECT_EQ(box->Knoepfe[0]->Beschriftung(), "&Ja");
    EXPECT_EQ(box->Knoepfe[8]->Beschriftung(), "N&o to all");  // no language entry: accelerator, no tilde
    // Entries without an access key get the first letter no other button of the box
    // uses: "Alle" has the A.
    EXPECT_EQ(box->Knoepfe[3]->Beschriftung(), "A&bbruch");
    // The H is still free in this box, so the caption keeps its first letter as access key,
    // whereas Abbruch had to move on to the b.
    EXPECT_EQ(box->Knoepfe[10]->Beschriftung(), "&Hilfe");
    // The error's symbol left of the text, level with its first line.
    ASSERT_NE(box->Symbol, nullptr);
    // The symbol number follows Meldungsart, which was set to 1 above.
    EXPECT_EQ(box->Symbol->Meldungssymbol, 1);
    EXPECT_EQ(box->Symbol->Oben(), box->Textfeld->Oben());
    EXPECT_LE(box->Symbol->Links() + box->Symbol->Breite(), box->Textfeld->Links());
    EXPECT_EQ(box->Knoepfe[0]->Links(), 10);
    EXPECT_EQ(AbstandUntenLesen(*box->Knoepfe[0]), 10);
    EXPECT_EQ(box->Knoepfe[1]->Links(), 10 + box->Knoepfe[0]->Breite() + 10);
    // These checks sit in a modal script because the fitting to the font belongs to the show;
    // before it, the box still has its design pixels.
    attrappe->Modalskripte.push_back([](tFormular& f) {
        // Fitted: the buttons stay one row, left to right, each whole.
        auto& b = static_cast<TVuvurMessageBox&>(f);
        // Starts at 1 to compare each button with its left neighbour. The strict comparison asks
        // for a gap of at least one pixel, not just no overlap.
        for (std::size_t i = 1; i < b.Knoepfe.size(); ++i) {
            EXPECT_EQ(b.Knoepfe[i]->Oben(), b.Knoepfe[0]->Oben());
            EXPECT_GT(b.Knoepfe[i]->Links(), b.Knoepfe[i - 1]->Links() + b.Knoepfe[i - 1]->Breite());
        }
        // LayoutBefunde returns its findings as strings, so comparing with an empty list prints
        // them when the check fails.
        EXPECT_EQ(test::LayoutBefunde(f, test::FesteSprachtexte()), std::vector<std::string>{});
        f.ModalResultSetzen(mrOk);
    });
    EXPECT_TRUE(box->DialogAusfuehren());
    EXPECT_FALSE(box->HatHandle());  // released after the show
}

TEST_F(Dialoge, MeldungsboxPasstSichDemTextAn) {
    std::unique_ptr<TVuvurMessageBox> box(Erzeugen<TVuvurMessageBox>(nullptr));
    // 42 characters fit a 340-pixel line: the 100 a's take three lines, the 99 b's three more.
    box->Meldungstext = std::string(100, 'a') + " " + std::string(99, 'b');
    box->SetupShow();
    box->SetupShowErledigt = true;
    ASSERT_NE(box->Textfeld, nullptr);
    // The a's break into 42 + 42 + 16 and the b's into 42 + 42 + 15, which makes six lines. At 8
    // pixels a character, 42 fill 336 of the 340 pixels and a 43rd would need 344.
    EXPECT_EQ(box->Textfeld->Hoehe(), 6 * AttrappeZeichenhoehe);
    EXPECT_EQ(box->Hoehe(), 6 * AttrappeZeichenhoehe + 105);
    // With just the OK button, the text line of 340 pixels sets the width: 52 + 340 + 25 = 417.
    EXPECT_EQ(box->Breite(), 52 + 340 + 25);
    EXPECT_EQ(AbstandUntenLesen(*box->Textfeld), 60);
    EXPECT_TRUE(box->Textfeld->WordWrap);
    // Keeps an "&" in the message visible as a character instead of turning it into an access key
    // mark.
    EXPECT_FALSE(box->Textfeld->ShowAccelChar);
    // Title of the default kind 2. No language is set in this test; the word is the same in German
    // and English.
    EXPECT_EQ(box->Beschriftung(), "Information");
    attrappe->Modalskripte.push_back([](tFormular& f) {
        // Fitted: the whole text still shows, above the buttons.
        auto& b = static_cast<TVuvurMessageBox&>(f);
        EXPECT_LE(b.Textfeld->Oben() + b.Textfeld->Hoehe(), b.Knoepfe[0]->Oben());
        EXPECT_EQ(test::LayoutBefunde(f), std::vector<std::string>{});
        // Closes the box as the window's close button does, without an answer, which
        // DialogAusfuehren reports as false below.
        f.BeiSchliessknopf();
    });
    EXPECT_FALSE(box->DialogAusfuehren());
}

TEST_F(Dialoge, DialogErgebnisse) {
    // One box serves all five shows, so this also covers showing the same box again after it was
    // closed.
    std::unique_ptr<TVuvurMessageBox> box(Erzeugen<TVuvurMessageBox>(nullptr));
    const struct {
        std::int32_t ergebnis;
        bool erwartet;
    } faelle[] = {{mrOk, true}, {mrYes, true}, {mrCancel, false}, {mrNo, false}, {mrNone, false}};
    for (const auto& f : faelle) {
        const std::int32_t e = f.ergebnis;
        // mrNone cannot be given as an answer, so that row uses the close button instead. `e` is
        // captured by value.
        attrappe->Modalskripte.push_back([e](tFormular& form) {
            if (e != mrNone) form.ModalResultSetzen(e);
            else form.BeiSchliessknopf();
        });
        EXPECT_EQ(box->DialogAusfuehren(), f.erwartet) << e;
    }
}

TEST_F(Dialoge, ErsetzenBestaetigen) {
    // A question: its title and symbol, and an access key on every answer.
    SpracheSetzen(tLanguage::tLngGerman);
    attrappe->Modalskripte.push_back([](tFormular& f) {
        auto& box = static_cast<TVuvurMessageBox&>(f);
        // The title "Bestätigen" comes from the box itself and differs from the "Bestätigung" that
        // MeldungBauen gives.
        EXPECT_EQ(box.Beschriftung(), "Best\xC3\xA4tigen");
        // Inside a lambda, ASSERT leaves only the lambda. The script would then end without
        // setting a result, and the test would go on after the show.
        ASSERT_NE(box.Symbol, nullptr);
        EXPECT_EQ(box.Symbol->Meldungssymbol, 3);
        std::vector<std::string> b;
        for (const tBitBtn* k : box.Knoepfe) b.push_back(k->Beschriftung());
        // Here the A is free, so it is "&Abbruch"; in the box with all buttons "Alle" has the A
        // and the caption becomes "A&bbruch".
        EXPECT_EQ(b, (std::vector<std::string>{"&Ja", "&Nein", "&Abbruch"}));
        f.ModalResultSetzen(mrNo);
    });
    EXPECT_EQ(ErsetzenBestaetigen(nullptr), mrNo);
    SpracheSetzen(tLanguage::tLngDefault);
    // Yes, No and Cancel come back unchanged. mrAll, a result that none of the three buttons
    // stands for, is turned into mrCancel.
    for (auto [gedrueckt, erwartet] : {std::pair{mrYes, mrYes}, {mrNo, mrNo}, {mrCancel, mrCancel}, {mrAll, mrCancel}}) {
        // A copy with a name of its own, because before C++20 a lambda cannot capture a structured
        // binding.
        const std::int32_t g = gedrueckt;
        attrappe->Modalskripte.push_back([g](tFormular& f) {
            auto& box = static_cast<TVuvurMessageBox&>(f);
            EXPECT_EQ(box.Meldungstext, "Replace this string?");
            EXPECT_EQ(box.Knoepfe.size(), 3u);
            f.ModalResultSetzen(g);
        });
        EXPECT_EQ(ErsetzenBestaetigen(nullptr), erwartet);
    }
}

TEST_F(Dialoge, DateifilterUndDateidialog) {
    std::unique_ptr<tSibOpenDialog> d(DateiOeffnenDialogErzeugen(nullptr));
    d->AddFilter("Textdateien", "*.txt");
    // The pattern is entered in upper and lower case, since file names may differ in case. "*" has
    // no case and is therefore entered once, as the next filter shows.
    EXPECT_EQ(d->Filter, "Textdateien|*.TXT;*.txt");
    d->AddFilter("Alle", "*");
    EXPECT_EQ(d->Filter, "Textdateien|*.TXT;*.txt|Alle|*");
    // Rewrites the "name|pattern" pairs: the patterns go in brackets with blanks for semicolons,
    // and ";;" separates the entries.
    EXPECT_EQ(FilterFuerDialog(d->Filter), "Textdateien (*.TXT *.txt);;Alle (*)");
    EXPECT_EQ(FilterFuerDialog(""), "");
    // A name without a pattern makes no pair, so nothing comes of it.
    EXPECT_EQ(FilterFuerDialog("Nur Name"), "");
    d->StartverzeichnisSetzen("/home/a");
    d->Title = "Datei";
    // std::nullopt plays a cancelled dialog, for which Execute returns false; the second call gets
    // the file name.
    attrappe->Dateidialogantworten = {std::nullopt, std::string("/home/a/BUCH.TXT")};
    EXPECT_FALSE(d->Execute());
    EXPECT_TRUE(d->Execute());
    EXPECT_EQ(d->DateinameLesen(), "/home/a/BUCH.TXT");
    ASSERT_EQ(attrappe->Dateidialoge.size(), 2u);
    EXPECT_EQ(attrappe->Dateidialoge[0].Startverzeichnis, "/home/a");
    EXPECT_FALSE(attrappe->Dateidialoge[0].Speichern);
    std::unique_ptr<tSibSaveDialog> s(DateiSpeichernDialogErzeugen(nullptr));
    s->DateinameSetzen("x.txt");
    attrappe->Dateidialogantworten = {std::string("/tmp/y.txt")};
    EXPECT_TRUE(s->Execute());
    EXPECT_TRUE(attrappe->Dateidialoge.back().Speichern);
    // The name set beforehand reaches the dialog as its suggestion; the answer "/tmp/y.txt" does
    // not alter what was recorded.
    EXPECT_EQ(attrappe->Dateidialoge.back().Dateiname, "x.txt");
}

class Dienste : public test::FensterTest {};

TEST_F(Dienste, CaretBlinktUeberSeineEreignisse) {
    std::unique_ptr<tVuvurControl> fenster(Erzeugen<tVuvurControl>(nullptr));
    // Declared after the window it points to, and so destroyed before it.
    TCaret caret(fenster.get());
    std::vector<std::string> ablauf;
    caret.BeimZeigen = [&](TCaret& c) { ablauf.push_back("zeigen " + std::to_string(c.X)); };
    caret.BeimVerbergen = [&](TCaret&) { ablauf.push_back("verbergen"); };
    EXPECT_EQ(caret.Blinkzeit, 600);
    EXPECT_FALSE(caret.HatForm);
    // 1200 ms at a blink time of 600 make two ticks. Phase flips twice and is false again, though
    // no event was raised.
    attrappe->ZeitVergehen(1200);  // ticks, but no shape: nothing drawn
    EXPECT_TRUE(ablauf.empty());
    EXPECT_FALSE(caret.Phase);  // two ticks
    caret.PositionSetzen(5, 6);  // no native window yet: neither shown nor hidden
    EXPECT_TRUE(ablauf.empty());
    fenster->Show();
    caret.GroesseSetzen(2, 16);
    caret.PositionSetzen(7, 8);
    // Now that the caret has a shape and the window is shown, a move hides it first and then shows
    // it at the new X.
    EXPECT_EQ(ablauf, (std::vector<std::string>{"verbergen", "zeigen 7"}));
    ablauf.clear();
    // One tick each: the first shows the caret, the second hides it again.
    attrappe->ZeitVergehen(600);
    attrappe->ZeitVergehen(600);
    EXPECT_EQ(ablauf, (std::vector<std::string>{"zeigen 7", "verbergen"}));
    ablauf.clear();
    caret.Entfernen();
    // Removal raises the hide event even though the last tick had already hidden the caret.
    EXPECT_EQ(ablauf, (std::vector<std::string>{"verbergen"}));
    caret.BlinkzeitSetzen(300);
    // The timer is switched on by hand after the removal, so that ticks do arrive: 900 ms at 300
    // make three. What keeps the log empty is the missing shape.
    TimerEinschalten(*caret.Zeitgeber);
    ablauf.clear();
    attrappe->ZeitVergehen(900);  // the timer ticks, the caret without shape draws nothing
    EXPECT_TRUE(ablauf.empty());
    EXPECT_EQ(caret.Blinkzeit, 300);
}

TEST_F(Dienste, ZeitgeberUndListe) {
    tVuvurTimer t(nullptr);
    int ticks = 0;
    t.OnTimer = [&](tVuvurTimer&) { ++ticks; };
    t.IntervallSetzen(100);
    attrappe->ZeitVergehen(350);
    // Ticks fall at 100, 200 and 300 ms; the remaining 50 ms do not make a fourth.
    EXPECT_EQ(ticks, 3);
    TimerAusschalten(t);
    attrappe->ZeitVergehen(1000);
    EXPECT_EQ(ticks, 3);

    tVuvurList liste;
    std::vector<void*> entfernt;
    liste.Aenderungsereignis = [&](tVuvurList&, void* e) { entfernt.push_back(e); };
    // The list holds bare pointers, here to local variables, so it must not free its entries.
    int a = 0, b = 0;
    liste.Hinzufuegen(&a);
    liste.Hinzufuegen(&b);
    // Index 5 lies beyond the two entries: the call returns false and raises no event, since
    // `entfernt` holds just two entries at the end.
    EXPECT_FALSE(liste.Entfernen(5));
    liste.Leeren();
    // Clearing works from the end, so &b is reported before &a. Adding raised no event.
    EXPECT_EQ(entfernt, (std::vector<void*>{&b, &a}));
}

TEST_F(Dienste, Statuslampe) {
    std::unique_ptr<tShape> form(Erzeugen<tShape>(nullptr));
    // Has to come before the lamp is built: the lamp takes the shape's colour as its lit colour
    // and starts switched off.
    form->PinselfarbeSetzen(0x00FF00);
    tUniLED lampe(form.get());
    // Switched off means each channel halved and rounded down: 0xFF becomes 0x7F.
    EXPECT_EQ(form->Pinselfarbe(), 0x007F00);
    lampe.Schalten(true);
    EXPECT_EQ(form->Pinselfarbe(), 0x00FF00);
    lampe.FarbeSetzen(0x0000FF);
    // A new colour shows at once while the lamp is on, and it also replaces the basis for the dark
    // one, 0x00007F below.
    EXPECT_EQ(form->Pinselfarbe(), 0x0000FF);
    lampe.Schalten(false);
    EXPECT_EQ(form->Pinselfarbe(), 0x00007F);
    tFarbe alt = 0;
    LampeAbdunkeln(*form, alt);
    // `alt` receives the colour the shape had before the call, so a caller can put it back.
    EXPECT_EQ(alt, 0x00007F);
    LampeRot(*form);
    EXPECT_EQ(form->Pinselfarbe(), clRed);
    LampeHalbhell(*form, 0xFFFFFF);
    // Halved channel by channel: shifting the whole number by one bit would give 0x7FFFFF instead.
    EXPECT_EQ(form->Pinselfarbe(), 0x7F7F7F);
}

TEST_F(Dienste, ZwischenablageHinUndZurueck) {
    ASSERT_TRUE(ZwischenablageOeffnen());
    ZwischenablageLeeren();
    // A copy of its own, because ZwischenablageTextSetzen converts the block it is given in place.
    std::string block(std::string_view("Größe\r\n€"_cp));
    ZwischenablageTextSetzen(block);
    EXPECT_EQ(block, "Gr\xC3\xB6\xC3\x9F" "e\r\n\xE2\x82\xAC");  // the caller's block became UTF-8
    const tZwischenablageformat rtf = RichtextFormatRegistrieren();
    // Registering the same format again gives the same number, so callers need not keep it.
    EXPECT_EQ(rtf, RichtextFormatRegistrieren());
    EXPECT_NE(rtf, ZwischenablageTextformat());
    EXPECT_FALSE(ZwischenablageFormatVorhanden(rtf));
    EXPECT_EQ(ZwischenablageTextLesen(rtf), nullptr);
    // The length is passed explicitly because the data holds a zero byte: nine characters, the
    // zero and the y make 11. Without it the string would end before the zero.
    ZwischenablageDatenSetzen(rtf, std::string("{\\rtf1 x}\0y", 11));
    EXPECT_TRUE(ZwischenablageFormatVorhanden(rtf));
    ZwischenablageSchliessen();

    // Opened a second time, to show that both formats outlast closing the clipboard.
    ZwischenablageOeffnen();
    const char* text = ZwischenablageTextLesen(ZwischenablageTextformat());
    ASSERT_NE(text, nullptr);
    std::string zurueck(text);
    // The clipboard hands out UTF-8, so the way back to the code page is a separate step, again
    // done in place.
    TextpufferAusUtf8(zurueck);
    EXPECT_EQ(zurueck, "Größe\r\n€"_cp);
    std::size_t laenge = 0;
    const char* daten = ZwischenablageDatenLesen(rtf, laenge);
    ASSERT_NE(daten, nullptr);
    EXPECT_EQ(std::string(daten, laenge), std::string("{\\rtf1 x}\0y", 11));
    EXPECT_EQ(ZwischenablageDatenLesen(ZwischenablageFormatRegistrieren("x/unbekannt"), laenge), nullptr);
    // A missing format also resets the length; otherwise the 11 from the read before would remain.
    EXPECT_EQ(laenge, 0u);
    ZwischenablageSchliessen();
}

class HilfeTest : public test::FensterTest {};

TEST_F(HilfeTest, SeitenNachKontextnummer) {
    // Has to come before HilfeEinrichten: with no help set up there is no page, not even a start
    // page.
    EXPECT_EQ(HilfeseiteErmitteln(5), "");
    HilfeEinrichten("kamor", "Kamor 1.0", "P_Intro");
    const std::string basis = ProgrammverzeichnisErmitteln() + "kamor-html/";
    EXPECT_EQ(Hilfe.Basisverzeichnis, basis);
    // Number 0 leads to the start page, and so does 17 as long as no 17.html exists.
    EXPECT_EQ(HilfeseiteErmitteln(0), basis + "P_Intro.html");
    EXPECT_EQ(HilfeseiteErmitteln(17), basis + "P_Intro.html");  // no page of its own

    // A page in a directory with a blank reaches the opener as one argument.
    const auto verzeichnis = std::filesystem::temp_directory_path() / "km hilfe test";
    std::filesystem::create_directories(verzeichnis);
    // The temporary stream is closed at the end of the statement, so the page is on disk before
    // the lookup.
    std::ofstream(verzeichnis / "17.html") << "<html></html>";
    // The page name is appended directly, hence the slash at the end.
    Hilfe.Basisverzeichnis = verzeichnis.string() + "/";
    std::vector<std::vector<std::string>> aufrufe;
    // Stands in for starting a program: it notes the arguments and reports success.
    Hilfe.Oeffner = [&](const std::vector<std::string>& a) {
        aufrufe.push_back(a);
        return true;
    };
    EXPECT_TRUE(HilfeZeigen(17, ""));
    ASSERT_EQ(aufrufe.size(), 1u);
    EXPECT_EQ(aufrufe[0], (std::vector<std::string>{"xdg-open", verzeichnis.string() + "/17.html"}));

    // The start page is missing: a message, nothing opened.
    SpracheSetzen(tLanguage::tLngGerman);
    // P_Intro.html was never written to this directory, so the contents page fails although page
    // 17 could be opened.
    EXPECT_FALSE(HilfeInhaltZeigen());
    EXPECT_EQ(aufrufe.size(), 1u);
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_NE(attrappe->Meldungen[0].Text.find("Hilfedatei konnte nicht gefunden"), std::string::npos);
    std::filesystem::remove_all(verzeichnis);
}

// The layer's own help window takes the page, with the contents page for its button:
// no desktop opener is needed. Without it and without an opener, the message names the
// opener, not a help file that is there.
TEST_F(HilfeTest, EigenesHilfefensterOderDerFehlendeOeffner) {
    // The start page is "1" here, which makes 1.html the contents page.
    HilfeEinrichten("kamor", "Kamor 1.0", "1");
    const auto verzeichnis = std::filesystem::temp_directory_path() / "km hilfe fenster";
    std::filesystem::create_directories(verzeichnis);
    std::ofstream(verzeichnis / "1.html") << "<html></html>";
    std::ofstream(verzeichnis / "17.html") << "<html></html>";
    Hilfe.Basisverzeichnis = verzeichnis.string() + "/";
    std::vector<std::vector<std::string>> aufrufe;
    // Reports failure, as when the opener cannot be started. The first half of the test never
    // calls it.
    Hilfe.Oeffner = [&](const std::vector<std::string>& a) {
        aufrufe.push_back(a);
        return false;
    };
    attrappe->Hilfefenster = true;
    EXPECT_TRUE(HilfeZeigen(17, ""));
    EXPECT_TRUE(HilfeInhaltZeigen());
    // The pages arrive in call order: 17.html for the context number, then 1.html for the
    // contents.
    EXPECT_EQ(attrappe->Hilfeseiten,
              (std::vector<std::string>{verzeichnis.string() + "/17.html", verzeichnis.string() + "/1.html"}));
    EXPECT_TRUE(aufrufe.empty());
    EXPECT_TRUE(attrappe->Meldungen.empty());

    // Without the help window the same call falls back to the opener, tries it once and ends with
    // one message.
    attrappe->Hilfefenster = false;
    EXPECT_FALSE(HilfeInhaltZeigen());
    ASSERT_EQ(aufrufe.size(), 1u);
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    const std::string& text = attrappe->Meldungen[0].Text;
    EXPECT_NE(text.find("xdg-open"), std::string::npos) << text;
    EXPECT_NE(text.find(verzeichnis.string() + "/1.html"), std::string::npos) << text;
    EXPECT_EQ(text.find("nicht gefunden"), std::string::npos) << text;
    std::filesystem::remove_all(verzeichnis);
}

}  // namespace
}  // namespace km
