// The typing aids of booking lines: the alignment of the account field and the amount
// with the lines around them, the amount written as a calculation, the date completion
// of four typed digits, and the suggestion text and placement. The rules on plain
// lines first, then through a real editor on the recording backend, as the user types.
#include "bookeditor/typing/booking_line_format.h"
#include "bookeditor/typing/suggestion_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/basic_chart.h"
#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/journal/journal.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "bookeditor/colouring/syntax_colouring.h"
#include "bookeditor/editor/account_snapshot.h"
#include "bookeditor/editor/editor_links.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/suggestions/booking_suggestions.h"
#include "dialogs/core_access.h"
#include "bookeditor/windows/editor_window.h"
#include "editor/initialisation.h"
#include "forms/fake_backend.h"
#include "forms/initialisation.h"
#include "forms/keys.h"
#include "support/firm_fixture.h"
#include "support/own_config_dir.h"

namespace km {
namespace {

class tZeilen : public tZeilenquelle {
  public:
    explicit tZeilen(std::vector<std::string> z) : Z(std::move(z)) {}
    std::int32_t ZeilenanzahlLesen() const override { return static_cast<std::int32_t>(Z.size()); }
    std::string ZeilentextLesen(std::int32_t n) const override { return Z[static_cast<std::size_t>(n - 1)]; }
    std::vector<std::string> Z;
};

std::int32_t Spalte(const std::string& zeile, char c) { return static_cast<std::int32_t>(zeile.rfind(c) + 1); }

TEST(Referenzspalte, NaechsteBuchungszeileObenDannUnten) {
    const std::string buchung = "15.03.24 Miete         4000:1200    500,00";  // ':' in 28, ',' in 39
    tZeilen t({buchung, "* Kommentar: mit, Trennern", "", ".FI andere:datei", "// auch: das", "NEU"});
    // Comment lines and empty lines between do not count.
    EXPECT_EQ(Referenzspalte(t, 6, ':'), 28);
    EXPECT_EQ(Referenzspalte(t, 6, ','), 40);
    // Nothing above: the lines below are searched.
    tZeilen unten({"NEU", "", buchung});
    EXPECT_EQ(Referenzspalte(unten, 1, ':'), 28);
    // The nearest line with the separator, its last occurrence.
    tZeilen zwei({buchung, "01.03.24 a:b c:d", "NEU"});
    EXPECT_EQ(Referenzspalte(zwei, 3, ':'), 15);
    // Ten lines up at most, then ten down; farther lines give nothing.
    std::vector<std::string> weit(23, "ohne Trenner");
    weit[0] = buchung;
    weit[22] = buchung;
    EXPECT_EQ(Referenzspalte(tZeilen(weit), 12, ':'), 0);
    weit[1] = buchung;
    EXPECT_EQ(Referenzspalte(tZeilen(weit), 12, ':'), 28);
}

TEST(BuchungszeileAusrichten, Faelle) {
    struct Fall {
        const char* name;
        std::string zeile;
        std::int32_t konto, betrag;
        std::string erwartet;
    };
    const Fall faelle[] = {
        {"Konto nach rechts bis 30", "0101 15.03.24 Miete 4000:1200", 30, 0,
         "0101 15.03.24 Miete      4000:1200"},
        {"Konto nach links, ein Blank bleibt", "0101 15.03.24 Miete Januar   4000:1200", 25, 0,
         "0101 15.03.24 Miete Januar 4000:1200"},
        {"Konto links soweit Platz", "0101 15.03.24 Miete        4000:1200", 25, 0,
         "0101 15.03.24 Miete 4000:1200"},
        {"Mwst-Buchstaben gehen mit", "0101 15.03.24 Miete v 4000:1200", 30, 0,
         "0101 15.03.24 Miete    v 4000:1200"},
        {"Betrag auf seine Spalte", "0101 15.03.24 Miete 4000:1200 500,00", 0, 45,
         "0101 15.03.24 Miete 4000:1200            500,00"},
        {"Rechnung wird Betrag", "0101 15.03.24 Miete 4000:1200 100+20,50", 0, 0,
         "0101 15.03.24 Miete 4000:1200 120,50"},
        {"ganze Zahl wird Betrag", "0101 15.03.24 Miete 4000:1200 1234", 0, 0,
         "0101 15.03.24 Miete 4000:1200 1.234,00"},
        {"Kommentar bleibt hinten", "0101 15.03.24 Miete 4000:1200 100  // Notiz, a:b", 30, 0,
         "0101 15.03.24 Miete      4000:1200 100,00   // Notiz, a:b"},
        {"Kommentarzeile bleibt", "* Miete Januar 2024", 30, 40, "* Miete Januar 2024"},
        {"Punktbefehl bleibt", ".FI Miete 2024", 30, 40, ".FI Miete 2024"},
        {"ohne Kontofeld keine Rechnung", "0101 15.03.24 Miete Januar 2024", 0, 0,
         "0101 15.03.24 Miete Januar 2024"},
        {"ohne Referenz bewegt sich nichts", "0101 15.03.24 Miete 4000:1200 500,00", 0, 0,
         "0101 15.03.24 Miete 4000:1200 500,00"},
        {"Blank vor dem Feld bis Spalte 10: nichts", "15.03 4000:1200", 30, 0, "15.03 4000:1200"},
    };
    for (const Fall& f : faelle) {
        tZeilenausrichtung a;
        a.Kontospalte = f.konto;
        a.Betragsspalte = f.betrag;
        const std::string neu = BuchungszeileAusrichten(f.zeile, a);
        EXPECT_EQ(neu, f.erwartet) << f.name;
        // Formatting twice changes nothing more.
        EXPECT_EQ(BuchungszeileAusrichten(neu, a), neu) << f.name;
    }
    // The columns reached, counted on the expected texts.
    EXPECT_EQ(Spalte(faelle[0].erwartet, ':'), 30);
    EXPECT_EQ(Spalte(faelle[3].erwartet, ':'), 30);
    EXPECT_EQ(Spalte(faelle[4].erwartet, ','), 45);
    // Switched off, the field stays where it is.
    tZeilenausrichtung aus;
    aus.Konto = false;
    aus.Kontospalte = 30;
    EXPECT_EQ(BuchungszeileAusrichten("0101 15.03.24 Miete 4000:1200", aus), "0101 15.03.24 Miete 4000:1200");
}

TEST(Tippregeln, DatumUndAuffuellen) {
    EXPECT_EQ(DatumAusTagMonat("1503", 2024), "15.03.24");
    EXPECT_EQ(DatumAusTagMonat("3102", 2024), "");
    EXPECT_EQ(DatumAusTagMonat("15a3", 2024), "");
    EXPECT_TRUE(BeginntMitDatum("15.03.24 Miete 4000"));
    EXPECT_TRUE(BeginntMitDatum("R17 15.03.24 Miete 4000"));
    EXPECT_FALSE(BeginntMitDatum("R17 Miete 15.03.24"));
    std::string z = "15.03.24 Miete 4000";
    EXPECT_TRUE(VorLetztemWortAuffuellen(z, 30));
    EXPECT_EQ(z, "15.03.24 Miete           4000");
    EXPECT_EQ(z.size(), 29u);
    EXPECT_FALSE(VorLetztemWortAuffuellen(z, 30));
}

TEST(Vorschlagsregeln, TextNachDatum) {
    struct Fall {
        const char* zeile;
        bool ok;
        const char* text;
        std::int32_t spalte;
    };
    const Fall faelle[] = {
        {"15.03.24 Miete Jan  ", true, "Miete Jan", 10},
        {"R17 15.03.24  Mie", true, "Mie", 15},
        {"15.03.24 Mi", false, "", 0},             // two characters are too few
        {"15.03.24 Miete 4000:", false, "", 0},    // the account field is there already
        {"Miete ohne Datum 12", false, "", 0},
        {"R17 Miete 15.03.24 xyz", false, "", 0},  // the date must be one of the first two words
    };
    for (const Fall& f : faelle) {
        std::string text;
        std::int32_t spalte = 0;
        EXPECT_EQ(VorschlagstextErmitteln(f.zeile, text, spalte), f.ok) << f.zeile;
        if (!f.ok) continue;
        EXPECT_EQ(text, f.text) << f.zeile;
        EXPECT_EQ(spalte, f.spalte) << f.zeile;
    }
}

// Five items for a text of 80 pixels whose caret stands at 300, on a line at 100 to
// 115 of a client area 400 high.
tVorschlagslage FuenfEintraege() {
    tVorschlagslage l;
    l.CaretX = 300;
    l.ZeileOben = 100;
    l.Zeilenhoehe = 15;
    l.Clienthoehe = 400;
    l.Textbreite = 80;
    l.Eintraege = 5;
    return l;
}

TEST(Vorschlagsregeln, Lage) {
    tVorschlagslage l = FuenfEintraege();
    l.Eintragsbreite = 40;  // narrower than 100
    l.Eintragshoehe = 16;
    // Below the line, under the start of the text, at least 100 + 10 wide.
    tRechteck r = VorschlaglisteBerechnen(l);
    EXPECT_EQ(r.Left, 220);
    EXPECT_EQ(r.Top, 115);
    EXPECT_EQ(r.Breite(), 110);
    EXPECT_EQ(r.Hoehe(), 85);
    // Not below: above the line.
    l.ZeileOben = 320;
    l.Eintragsbreite = 900;  // at most 500 + 10
    r = VorschlaglisteBerechnen(l);
    EXPECT_EQ(r.Top, 320 - 85);
    EXPECT_EQ(r.Breite(), 510);
    // Neither: the bigger side, shortened; the left edge stays 10 pixels in.
    l.Eintraege = 30;
    l.CaretX = 50;
    r = VorschlaglisteBerechnen(l);
    EXPECT_EQ(r.Left, 10);
    EXPECT_EQ(r.Top, 0);
    EXPECT_EQ(r.Hoehe(), 320);
    l.ZeileOben = 60;
    r = VorschlaglisteBerechnen(l);
    EXPECT_EQ(r.Top, 75);
    EXPECT_EQ(r.Hoehe(), 400 - 5 - 75);

    // Kept inside the client area: moved left from the text's start, narrowed only
    // when wider than the area; a list that fits stays where it was.
    struct Fall {
        std::int32_t caret, eintrag, client, links, breite;
    } faelle[] = {
        {300, 40, 1000, 220, 110},  // fits
        {300, 400, 600, 190, 410},  // would end at 630: moves left to end at 600
        {300, 900, 400, 0, 400},    // wider than the area: from its left edge, narrowed
        {50, 40, 115, 5, 110},      // the 10 pixels give way to the right edge
    };
    for (const Fall& f : faelle) {
        l.CaretX = f.caret;
        l.Eintragsbreite = f.eintrag;
        l.Clientbreite = f.client;
        r = VorschlaglisteBerechnen(l);
        EXPECT_EQ(r.Left, f.links) << f.caret << " " << f.client;
        EXPECT_EQ(r.Breite(), f.breite) << f.caret << " " << f.client;
        EXPECT_LE(r.Right, f.client);
    }
}

// The list's own measures (rows taller than the font's line, its frame) and its scroll
// bars: a shortened list is widened by the vertical bar, one capped in width gets the
// horizontal bar's height, so no amount and no last row lies under a bar.
TEST(Vorschlagsregeln, RollbalkenNebenDenEintraegen) {
    tVorschlagslage l = FuenfEintraege();
    l.Eintragsbreite = 200;
    l.Eintragshoehe = 15;
    l.Listenhoehe = 90;
    l.Rollbalken = 16;
    tRechteck r = VorschlaglisteBerechnen(l);
    EXPECT_EQ(r.Top, 115);
    EXPECT_EQ(r.Hoehe(), 95);
    EXPECT_EQ(r.Breite(), 210);
    l.Listenhoehe = 600;
    r = VorschlaglisteBerechnen(l);
    EXPECT_EQ(r.Top, 115);
    EXPECT_EQ(r.Hoehe(), 400 - 5 - 115);
    EXPECT_EQ(r.Breite(), 226);
    l.Listenhoehe = 90;
    l.Eintragsbreite = 700;
    r = VorschlaglisteBerechnen(l);
    EXPECT_EQ(r.Hoehe(), 90 + 5 + 16);
    EXPECT_EQ(r.Breite(), 510);
}

// ---- In the editor, as the user types ----

class Tippen : public test::FirmaTest {
  protected:
    tFensterschichtAttrappe Attrappe;
    std::vector<std::unique_ptr<tEditorForm>> Fenster;
    std::optional<test::tEigeneKonfiguration> Konfiguration;

    void SetUp() override {
        FirmaTest::SetUp();
        Konfiguration.emplace(Firma / "konfig");
        FensterschichtInitialisieren();
        EditorbereichInitialisieren();
        EditorVerbindungen = {};
        Editorschalter = {};
        Editorschalter.BetragZentrieren = true;
        Editorschalter.BuchungssatzZentrieren = true;
        Editorschalter.AutoBuchungsauswahl = true;
        Editorschalter.Geladen = true;
        EditorKontenquelle = [] { return &LiveKontenquelle(); };
        DateiSchreiben("KONTPLAN", test::Grundplan + std::string("***Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten\r\n"
                                                                 "1200 Bank\r\n"
                                                                 "***Aufwandskonten\r\n"
                                                                 "4000 Material (v)\r\n"_cp));
        ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
        JournalInitialisieren();
        BuchungsvorschlaegeInitialisieren();
    }
    void TearDown() override {
        Fenster.clear();
        EditorVerbindungen = {};
        JournalInitialisieren();
        BuchungsvorschlaegeInitialisieren();
        FirmaTest::TearDown();
        Konfiguration.reset();
    }

    // A shown booking-file editor on the file (name relative to the year directory 24).
    tKalmorenEditor& Editor(const std::string& name, const std::vector<std::string>& zeilen,
                            std::int32_t typ = EditortypBuchungen) {
        std::string inhalt;
        for (const std::string& z : zeilen) inhalt += z + "\r\n";
        std::filesystem::create_directories((Jahr / name).parent_path());
        const std::string pfad = DateiSchreiben(name, inhalt);
        tKalmorenEditor* e = EditorfensterErzeugen(nullptr, typ);
        Fenster.emplace_back(e->Wirtsfenster);
        e->Wirtsfenster->GrenzenSetzen(0, 0, 700, 400);
        EXPECT_TRUE(e->DateiLaden(pfad));
        tSchrift schrift;
        schrift.Name = "Monospace";
        e->FontSetzen(&schrift);
        e->Wirtsfenster->Show();
        Attrappe.NachrichtenVerarbeiten();
        return *e;
    }
    // The cursor on a new line at the end of the text.
    static void NeueZeileAmEnde(tKalmorenEditor& e) {
        e.GeheZu({e.ZeilenanzahlLesen(), 1});
        e.CursorZeilenende();
        e.Zeilenumbruch();
    }
    static std::string Cursorzeile(tKalmorenEditor& e) { return e.ZeilentextLesen(e.Zeilennummer); }

    // A booking of this year's journal, for the suggestions.
    void Buchung(const std::string& text, const char* soll, const char* haben, double betrag) {
        if (!Journaldaten.Speicher) Journaldaten.Speicher = std::make_shared<tJournalblock>();
        DirGlied& g = Journaldaten.Speicher->Anhaengen(
            Journaldaten.Journal[static_cast<std::size_t>(KlasseIndex(Buchungsarten::Aufwand))]);
        g.Soll = KontoFinden(soll);
        g.Haben = KontoFinden(haben);
        g.Mwstart = g.Standardmwstart = tU::Voll;
        g.Betrag = betrag;
        g.TextAblegen(Journaldaten.Speicher->Texte, text);
    }
    static void Taste(tKalmorenEditor& e, tTastencode code) { e.TasteGedrueckt(code, 1); }
    static constexpr tTastencode StrgF11 = TastencodeCtrl + VK_F1 + 10;
};

TEST_F(Tippen, DoppelpunktUndKommaLandenInDerReferenzspalte) {
    tKalmorenEditor& e = Editor("BUCH.TXT", {"15.01.24 Miete           4000:1200    500,00"});
    ASSERT_EQ(Spalte(e.ZeilentextLesen(1), ':'), 30);
    ASSERT_EQ(Spalte(e.ZeilentextLesen(1), ','), 42);
    NeueZeileAmEnde(e);
    e.TextEintippen("16.01.24 Bar 4000:");
    EXPECT_EQ(Cursorzeile(e), "16.01.24 Bar             4000:");
    e.TextEintippen("1200 20,");
    EXPECT_EQ(Spalte(Cursorzeile(e), ','), 42);
    e.TextEintippen("50");
    EXPECT_EQ(Cursorzeile(e), "16.01.24 Bar             4000:1200     20,50");
    // An account that does not exist, and a line without a date, stay as typed.
    NeueZeileAmEnde(e);
    e.TextEintippen("16.01.24 Bar 9999:");
    EXPECT_EQ(Cursorzeile(e), "16.01.24 Bar 9999:");
    NeueZeileAmEnde(e);
    e.TextEintippen("Bar 4000:");
    EXPECT_EQ(Cursorzeile(e), "Bar 4000:");
    // Switched off.
    Editorschalter.BuchungssatzZentrieren = false;
    NeueZeileAmEnde(e);
    e.TextEintippen("16.01.24 Bar 4000:");
    EXPECT_EQ(Cursorzeile(e), "16.01.24 Bar 4000:");
}

TEST_F(Tippen, OhneReferenzInZehnZeilenBewegtSichNichts) {
    std::vector<std::string> zeilen{"15.01.24 Miete           4000:1200    500,00"};
    for (int i = 0; i < 10; ++i) zeilen.push_back("* Kommentar " + std::to_string(i));
    zeilen.push_back("");
    tKalmorenEditor& e = Editor("BUCH.TXT", zeilen);
    // The line is the twelfth: the booking line is eleven lines up.
    e.GeheZu({12, 1});
    e.TextEintippen("16.01.24 Bar 4000:1200 20,50");
    EXPECT_EQ(Cursorzeile(e), "16.01.24 Bar 4000:1200 20,50");
    e.BefehlAusfuehren(tEditorbefehl::BuchungszeileZentrieren, 0);
    EXPECT_EQ(e.ZeilentextLesen(12), "16.01.24 Bar 4000:1200 20,50");
}

TEST_F(Tippen, StrgBFormatiertDieZeileUndGehtWeiter) {
    tKalmorenEditor& e = Editor("BUCH.TXT", {"15.01.24 Miete           4000:1200    500,00",
                                                "16.01.24 Bar 4000:1200 100+20,50  // Kasse", "* Miete Januar 2024",
                                                "ende"});
    e.GeheZu({2, 5});
    e.BefehlAusfuehren(tEditorbefehl::BuchungszeileZentrieren, 0);
    EXPECT_EQ(e.ZeilentextLesen(2), "16.01.24 Bar             4000:1200    120,50   // Kasse");
    EXPECT_EQ(e.CursorLesen().Zeile, 3);
    EXPECT_EQ(e.CursorLesen().Spalte, 1);
    // One undoable replacement.
    e.Rueckgaengig();
    EXPECT_EQ(e.ZeilentextLesen(2), "16.01.24 Bar 4000:1200 100+20,50  // Kasse");
    // A comment line below the booking stays as it is.
    e.GeheZu({3, 1});
    e.BefehlAusfuehren(tEditorbefehl::BuchungszeileZentrieren, 0);
    EXPECT_EQ(e.ZeilentextLesen(3), "* Miete Januar 2024");
}

TEST_F(Tippen, DatumAusVierZiffern) {
    struct Fall {
        const char* datei;
        const char* getippt;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {"BUCH.TXT", "1503", "15.03.24 X"},                 // full name in the year directory
        {"BUCH.TXT", "R17 1503", "R17 15.03.24 X"},         // the voucher's blank stays
        {"BUCH.TXT", "3102", "3102X"},                      // no valid date
        {"BUCH.TXT", "a b 1503", "a b 1503X"},              // two blanks before
        {"../Texte/BUCH.TXT", "1503", "1503X"},             // no year directory
    };
    for (const Fall& f : faelle) {
        Fenster.clear();
        tKalmorenEditor& e = Editor(f.datei, {"* Buchungen"});
        NeueZeileAmEnde(e);
        e.TextEintippen(f.getippt);
        e.TextEintippen("X");
        EXPECT_EQ(Cursorzeile(e), f.erwartet) << f.datei << " " << f.getippt;
    }
    // The completion is one step of its own: undo brings the digits back.
    Fenster.clear();
    tKalmorenEditor& e = Editor("BUCH.TXT", {"* Buchungen"});
    NeueZeileAmEnde(e);
    e.TextEintippen("1503");
    EXPECT_EQ(Cursorzeile(e), "15.03.24 ");
    EXPECT_EQ(e.Spalte, 10);
    e.Rueckgaengig();
    EXPECT_EQ(Cursorzeile(e), "1503");
}

TEST_F(Tippen, DatumAuchUnterRelativemNamen) {
    const std::filesystem::path vorher = std::filesystem::current_path();
    DateiSchreiben("BUCH.TXT", "* Buchungen\r\n");
    std::filesystem::current_path(Firma);
    tKalmorenEditor* e = EditorfensterErzeugen(nullptr, EditortypBuchungen);
    Fenster.emplace_back(e->Wirtsfenster);
    e->Wirtsfenster->GrenzenSetzen(0, 0, 700, 400);
    const bool geladen = e->DateiLaden("24/BUCH.TXT");
    e->Wirtsfenster->Show();
    NeueZeileAmEnde(*e);
    e->TextEintippen("1503X");
    std::filesystem::current_path(vorher);
    ASSERT_TRUE(geladen);
    EXPECT_EQ(Cursorzeile(*e), "15.03.24 X");
}

TEST_F(Tippen, VorschlagslisteMitTastenUndKlick) {
    Buchung("05.01.24 ( 1) Miete Januar", "4400", "1000", 500);
    Buchung("05.02.24 ( 2) Miete Februar", "4400", "1000", 510);
    tKalmorenEditor& e = Editor("BUCH.TXT", {"15.01.24 Miete           4000:1200    500,00"});
    ASSERT_NE(e.Vorschlagsliste, nullptr);
    EXPECT_EQ(e.Vorschlagsliste->Eltern(), e.Wirtsfenster);
    EXPECT_FALSE(e.Vorschlagsliste->Sichtbar());
    EXPECT_EQ(e.Vorschlagsliste->Farbe(), VorschlaglisteFarbe);
    NeueZeileAmEnde(e);
    const std::int32_t n = e.Zeilennummer;
    e.TextEintippen("16.01.24 Mie");
    Taste(e, StrgF11);
    ASSERT_TRUE(e.VorschlaegeSichtbar());
    EXPECT_EQ(e.Vorschlagsliste->Eintraege,
              (std::vector<std::string>{"Miete Januar  4400:K  500,00", "Miete Februar  4400:K  510,00"}));
    EXPECT_EQ(e.Vorschlagsliste->ItemIndex, -1);
    // Under the cursor line, inside the editor.
    EXPECT_GE(e.Vorschlagsliste->Oben(), e.Oben() + e.ZeilenOben(e.Fensterzeile) + e.Zeichenhoehe);
    EXPECT_GE(e.Vorschlagsliste->Links(), e.Links() + 10);
    // the text's right edge: the right scroll bar stays uncovered
    const auto textende = [&e] { return e.Links() + e.ClientBreite() - (e.Scrollbars & 2 ? e.ScrollbarBreiteLesen() : 0); };
    EXPECT_LE(e.Vorschlagsliste->Links() + e.Vorschlagsliste->Breite(), textende());
    // In a narrow window it still ends at the editor's right edge.
    Taste(e, StrgF11);
    e.Wirtsfenster->GrenzenSetzen(0, 0, 200, 400);
    Attrappe.NachrichtenVerarbeiten();
    Taste(e, StrgF11);
    ASSERT_TRUE(e.VorschlaegeSichtbar());
    ASSERT_LE(e.ClientBreite(), 200);
    EXPECT_EQ(e.Vorschlagsliste->Links() + e.Vorschlagsliste->Breite(), textende());
    // Ctrl+F11 again hides it, and brings it back.
    Taste(e, StrgF11);
    EXPECT_FALSE(e.VorschlaegeSichtbar());
    Taste(e, StrgF11);
    ASSERT_TRUE(e.VorschlaegeSichtbar());
    // The arrows move in the list and leave the text alone; Enter takes the item.
    Taste(e, VK_DOWN);
    Taste(e, VK_DOWN);
    Taste(e, VK_UP);
    Taste(e, VK_DOWN);
    EXPECT_EQ(e.Vorschlagsliste->ItemIndex, 1);
    EXPECT_EQ(e.ZeilentextLesen(n), "16.01.24 Mie");
    Taste(e, VK_RETURN);
    EXPECT_FALSE(e.VorschlaegeSichtbar());
    const std::string zeile = e.ZeilentextLesen(n);
    EXPECT_EQ(zeile, "16.01.24 Miete Februar   4400:K       510,00");
    EXPECT_EQ(Spalte(zeile, ':'), 30);
    EXPECT_EQ(Spalte(zeile, ','), 42);
    EXPECT_EQ(e.CursorLesen().Zeile, n);  // the last line: the cursor stays on it

    // Escape closes without a change; a click on an item takes it.
    NeueZeileAmEnde(e);
    const std::int32_t m = e.Zeilennummer;
    e.TextEintippen("17.01.24 miete");
    Taste(e, StrgF11);
    ASSERT_TRUE(e.VorschlaegeSichtbar());
    Taste(e, VK_ESCAPE);
    EXPECT_FALSE(e.VorschlaegeSichtbar());
    EXPECT_EQ(e.ZeilentextLesen(m), "17.01.24 miete");
    Taste(e, StrgF11);
    e.Vorschlagsliste->AuswahlVomBenutzer(0);
    EXPECT_FALSE(e.VorschlaegeSichtbar());
    EXPECT_EQ(e.ZeilentextLesen(m), "17.01.24 Miete Januar    4400:K       500,00");
}

TEST_F(Tippen, VorschlaegeNachEinerPauseUndNichtWaehrendEinesJobs) {
    Buchung("05.01.24 ( 1) Miete Januar", "4400", "1000", 500);
    tKalmorenEditor& e = Editor("BUCH.TXT", {"* Buchungen"});
    e.FokusSetzen();
    ASSERT_TRUE(e.HatFokus());
    NeueZeileAmEnde(e);
    bool jobLaeuft = true;
    KerndatenZugriff = [&](const std::function<void()>& leser) {
        if (jobLaeuft) return false;
        leser();
        return true;
    };
    e.TextEintippen("16.01.24 Miete");
    for (int i = 0; i < 8; ++i) e.Zeittakt();
    EXPECT_FALSE(e.VorschlaegeSichtbar());
    // The job has ended; the pause after the next key offers the list once.
    jobLaeuft = false;
    e.TextEintippen(" ");
    for (int i = 0; i < VorschlagRuhetakte - 1; ++i) e.Zeittakt();
    EXPECT_FALSE(e.VorschlaegeSichtbar());
    e.Zeittakt();
    EXPECT_TRUE(e.VorschlaegeSichtbar());
    // The next key typed closes it at the next tick.
    e.TextEintippen("J");
    e.Zeittakt();
    EXPECT_FALSE(e.VorschlaegeSichtbar());
    // Switched off: no list on its own, Ctrl+F11 still shows it.
    Editorschalter.AutoBuchungsauswahl = false;
    for (int i = 0; i < 8; ++i) e.Zeittakt();
    EXPECT_FALSE(e.VorschlaegeSichtbar());
    Taste(e, StrgF11);
    EXPECT_TRUE(e.VorschlaegeSichtbar());
    KerndatenZugriff = {};
}

}  // namespace
}  // namespace km
