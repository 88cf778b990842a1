// The booking-record dialog's hand-over to the transfer form and its tab order.
#include "bookeditor/record/record_transfer.h"

#include <gtest/gtest.h>

#include "base/text/cp1252_literal.h"
#include "bookeditor/editor/editor_links.h"
#include "record_fixture.h"

namespace km::test {
namespace {

TEST(Ueberweisungszweck, SplitIntoTheTwoLines) {
    const std::string mitBlanks = std::string(9, 'a') + " " + std::string(19, 'b') + " " + std::string(10, 'c');
    ASSERT_EQ(mitBlanks.size(), 40u);
    struct Fall {
        std::string zweck, zeile1, zeile2;
        bool passt;
    } faelle[] = {
        {std::string(27, 'x'), std::string(27, 'x'), "", true},
        {"Rechnung 4711 vom 05.03.2024", "Rechnung 4711 vom", "05.03.2024", true},
        // The last blank at or before 28 is at 10.
        {mitBlanks, std::string(9, 'a'), std::string(19, 'b') + " " + std::string(7, 'c'), false},
        // No blank: line 1 takes 27 characters, line 2 is cleared, the purpose marked.
        {std::string(40, 'z'), std::string(27, 'z'), "", false},
        {"", "", "", true},
    };
    for (const auto& c : faelle) {
        const tZweckzeilen z = UeberweisungszweckTeilen(c.zweck);
        EXPECT_EQ(z.Zeile1, c.zeile1) << c.zweck;
        EXPECT_EQ(z.Zeile2, c.zeile2) << c.zweck;
        EXPECT_EQ(z.Passt, c.passt) << c.zweck;
    }
}

TEST_F(BuchungssatzTest, TransferButtonAndGiroEntry) {
    Konten.Erklaerungen[Kto::Bank] = "Girokonto";
    Laden("R-1", std::string("Miete März"_cp), Kto::Waren, Kto::Bank, "", "119,00");
    EXPECT_TRUE(f.UeberweisungKnopfAktiv);
    EXPECT_TRUE(UeberweisungGiro);
    EXPECT_FALSE(UeberweisungRechnung);
    // No giro entry in the settings: the message, no form.
    int gezeigt = 0;
    UeberweisungsformularZeigen = [&] { ++gezeigt; };
    EXPECT_FALSE(UeberweisungVorbereiten(f));
    ASSERT_EQ(hinweise.size(), 1u);
    EXPECT_EQ(hinweise[0], "Sie müssen zuerst im Einstellungsbuch Seite Giro Angaben zu Ihren Girokonten machen!"_cp);
    // With the bank as entry 2, just entered in a shown settings book, the form gets
    // the booking: the book gives its fields to the settings first.
    EditorVerbindungen.EinstellungsbuchUebernehmen = [] {
        dngemeinsam.NeueNotebookdaten.Girodaten[2].Kontoindex = Kto::Bank;
    };
    UeberweisungZweck2 = "alter Zweck";
    EXPECT_TRUE(UeberweisungVorbereiten(f));
    EditorVerbindungen.EinstellungsbuchUebernehmen = nullptr;
    EXPECT_EQ(gezeigt, 1);
    EXPECT_EQ(UeberweisungGiroeintrag, 2);
    EXPECT_EQ(UeberweisungBetrag, "119,00");
    EXPECT_EQ(UeberweisungZweck1, "Miete März"_cp);
    EXPECT_EQ(UeberweisungZweck2, "");
    // Cash is no giro account: the button stays off.
    Laden("R-1", "Kauf", Kto::Waren, Kto::Kasse, "", "1,00");
    EXPECT_FALSE(f.UeberweisungKnopfAktiv);
    UeberweisungsformularZeigen = nullptr;
}

TEST(Tabreihenfolge, StoredOrderThenTheFourButtons) {
    tTabZeile zeile{};
    const std::vector<std::uint8_t> knoepfe = {TabKnopfUebertragen, TabKnopfNaechster, TabKnopfAehnlicher,
                                               TabKnopfVerwerfen};
    EXPECT_EQ(TabReihenfolgeBilden(zeile), knoepfe);
    tTabBearbeitung b;
    zeile[3] = 9;
    b.Vorbereiten(zeile);
    EXPECT_EQ(zeile[3], 0);
    for (std::uint8_t n : {2, 4, 11, 2}) b.TabmodusBearbeiten(n);
    // The control clicked twice keeps its later number.
    EXPECT_EQ(zeile[2], 4);
    std::vector<std::uint8_t> erwartet = {4, 11, 2};
    erwartet.insert(erwartet.end(), knoepfe.begin(), knoepfe.end());
    EXPECT_EQ(TabReihenfolgeBilden(zeile), erwartet);
}

}  // namespace
}  // namespace km::test
