// Line numbers while the text changes under a re-wrap: the editor finds the number of a
// line, and the line of a number, from lines whose numbers it already knows, and each
// change of the line chain must keep those right. Every step below is followed by a
// count of its own from the first line, and undoing everything must give back the
// text, which needs the right numbers in every undo record.
#include <gtest/gtest.h>

#include <functional>

#include "wrap_fixture.h"

namespace km {
namespace {

using test::TWrapTestEditor;
using test::tWrapUmgebung;
using test::Woerter;

// Asked from the back and then from the front, so that the answers come from starts on
// either side of each line.
void NummernPruefen(TWrapTestEditor& e, const std::string& wo) {
    std::vector<PLine> zeilen;
    for (PLine p = e.ErsteZeileLesen(); p && zeilen.size() <= 100000; p = p->Nachfolger) zeilen.push_back(p);
    ASSERT_EQ(static_cast<std::int32_t>(zeilen.size()), e.ZeilenanzahlLesen()) << wo;
    const auto anzahl = static_cast<std::int32_t>(zeilen.size());
    for (std::int32_t n = anzahl; n >= 1; --n)
        ASSERT_EQ(e.ZeilennummerErmitteln(zeilen[static_cast<std::size_t>(n - 1)]), n) << wo << ", Zeile " << n;
    for (std::int32_t n = 1; n <= anzahl; n += 3)
        ASSERT_EQ(e.ZeileNachNummer(n), zeilen[static_cast<std::size_t>(n - 1)]) << wo << ", Zeile " << n;
    EXPECT_EQ(e.ZeileNachNummer(anzahl + 1), nullptr) << wo;
    EXPECT_EQ(e.ZeilennummerErmitteln(nullptr), 0) << wo;
}

void Taste(TWrapTestEditor& e, tTastencode code) {
    e.TasteGedrueckt(code, 1);
}

TEST(LineNumbers, StayRightThroughEditsRewrapsUndoAndRedo) {
    tWrapUmgebung u;
    const std::string inhalt = std::string(60, 'a') + "\r\n" + Woerter(12) + "\r\nkurz\r\n" + std::string(30, 'b') +
                               "\r\n" + Woerter(6, "ende") + "\r\n";
    TWrapTestEditor& e = u.Geladen(8, inhalt);
    ASSERT_FALSE(::testing::Test::HasFailure());
    e.UndogrenzeSetzen(-1);
    NummernPruefen(e, "geladen");

    const std::vector<std::pair<const char*, std::function<void()>>> schritte = {
        {"am Anfang des Absatzes ohne Blank getippt",
         [&] {
             e.GeheZu({1, 1});
             for (char c : std::string("xyz")) e.ZeichenGetippt(c, 1);
         }},
        {"Enter mitten im Wortabsatz",
         [&] {
             e.GeheZu({12, 3});
             Taste(e, 13);
         }},
        {"Rueckschritt am Anfang einer Zeile",
         [&] {
             e.GeheZu({15, 1});
             Taste(e, 8);
         }},
        {"Entf am Ende eines Absatzes verbindet",
         [&] {
             e.GeheZu({9, 1});
             e.CursorZeilenende();
             Taste(e, 46);
         }},
        {"Zeilen eingefuegt und geloescht",
         [&] {
             e.ZeileEinfuegen(3, "neu");
             e.ZeileEinfuegen(1, "vorn");
             e.ZeileLoeschen(e.ZeilenanzahlLesen());
             e.ZeileLoeschen(6);
         }},
        {"Block ueber Absaetze entfernt",
         [&] {
             e.BlockanfangSetzen({4, 2});
             e.BlockendeSetzen({10, 3});
             e.BlockZeigen();
             e.BlockEntfernen();
         }},
        {"Block verschoben",
         [&] {
             e.BlockanfangSetzen({2, 1});
             e.BlockendeSetzen({4, 2});
             e.BlockZeigen();
             e.GeheZu({e.ZeilenanzahlLesen() - 1, 1});
             e.BlockVerschieben();
         }},
        {"drei Schritte zurueck", [&] {
             for (int i = 0; i < 3; ++i) e.Rueckgaengig();
         }},
        {"zwei wieder her", [&] {
             e.Wiederherstellen();
             e.Wiederherstellen();
         }},
        {"am Ende getippt",
         [&] {
             e.GeheZu({e.ZeilenanzahlLesen(), 1});
             e.CursorZeilenende();
             for (char c : std::string(" mehr Text am Ende")) e.ZeichenGetippt(c, 1);
         }},
    };
    for (const auto& [name, schritt] : schritte) {
        schritt();
        NummernPruefen(e, name);
        if (::testing::Test::HasFatalFailure()) return;
    }
    for (int i = 0; i < 1000 && e.UndoAnzahl() > 0; ++i) {
        e.Rueckgaengig();
        NummernPruefen(e, "alles zurueck");
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_EQ(e.Gesamttext(), inhalt);
}

}  // namespace
}  // namespace km
