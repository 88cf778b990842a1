// The printed transfer: field kinds, the paper layout's positions and the print job on
// the recording printer.
#include "bookeditor/transfer/transfer_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "base/files/program_log.h"
#include "dialogs/settings_record.h"
#include "editor/printing/print_settings.h"
#include "forms/fake_backend.h"
#include "forms/initialisation.h"
#include "forms/printer.h"
#include "support/firm_fixture.h"

namespace km::test {
namespace {

using tS = tUeberweisungsschritt;

TEST(Ueberweisungsfeld, KindsAndColumns) {
    struct Fall {
        std::string text;
        std::int32_t art, spalte;
        std::string erwartet;
    } faelle[] = {
        {"Bank AG", 1, 0, "Bank AG"},
        {"Max M", 2, 0, "M a x   M "},
        {"12 34", 4, 0, "1 2 3 4 "},
        {"12", 4, 19, std::string(38, ' ') + "1 2 "},
        // '.' and ',' and the character before either get no blank; 24 wide.
        {"1.234,56", 3, 0, std::string(12, ' ') + "1.2 3 4,5 6 "},
        {"7,5", 3, 15, std::string(30, ' ') + std::string(20, ' ') + "7,5 "},
        {"01.02.2024", 5, 5, std::string(10, ' ') + "01.02.2024"},
        {"", 2, 0, ""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(UeberweisungsfeldUmformen(f.text, f.art, f.spalte), f.erwartet) << f.text << " " << f.art;
}

tUeberweisungsdaten Beispiel() {
    tUeberweisungsdaten d;
    d.Betrag = "1.234,56";
    d.Zweck1 = "Rechnung 4711";
    d.Zweck2 = "vom 05.03.";
    d.EmpfaengerName = "Papier Meier";
    d.EmpfaengerBank = "Sparkasse Ulm";
    d.EmpfaengerIban = "DE98630500000001234567";
    d.EmpfaengerBic = "COBADEFFXXX";
    d.ZahlerName = std::string(30, 'Z');
    d.ZahlerBank = "Volksbank Ulm";
    d.ZahlerIban = "DE89370400440532013000";
    d.ZahlerBic = "GENODEF1S10";
    return d;
}

std::vector<tS> Texte(const std::vector<tS>& l) {
    std::vector<tS> t;
    std::copy_if(l.begin(), l.end(), std::back_inserter(t), [](const tS& s) { return s.Art == tS::tArt::Text; });
    return t;
}

const tS* TextBei(const std::vector<tS>& l, const std::string& text, double y) {
    for (const auto& s : l)
        if (s.Art == tS::tArt::Text && s.Text == text && std::abs(s.Y1 - y) < 1e-9) return &s;
    return nullptr;
}

TEST(Ueberweisungslayout, FieldsLandOnTheirLinesAndColumns) {
    tUeberweisungslage lage;
    lage.Datum = "14.12.2026";
    const auto l = UeberweisungslayoutBilden(Beispiel(), lage);
    // Lines 44 to 64 lie within the form in the lowest 10.6 cm of the page.
    EXPECT_NEAR(UeberweisungZeileY(0, 44), 22 * 0.42336, 1e-9);
    EXPECT_NEAR(UeberweisungZeileY(0, 64), 2 * 0.42336, 1e-9);
    EXPECT_NEAR(UeberweisungZeileY(-5, 64), 2 * 0.42336 - 0.5, 1e-9);
    // The payer's bank is one text at the left edge, its BIC one text from column 19.
    const tS* bank = TextBei(l, "Volksbank Ulm", UeberweisungZeileY(0, 44));
    ASSERT_NE(bank, nullptr);
    EXPECT_DOUBLE_EQ(bank->X1, 0.0);
    EXPECT_NE(TextBei(l, std::string(38, ' ') + "GENODEF1S10", UeberweisungZeileY(0, 44)), nullptr);
    // Box mode: the recipient's IBAN from the left edge on line 49, its 22 characters
    // 0.5 cm apart (a character and a blank, each 0.25 cm); the BIC on line 51.
    std::vector<std::pair<double, std::string>> iban;
    for (const auto& s : Texte(l))
        if (std::abs(s.Y1 - UeberweisungZeileY(0, 49)) < 1e-9 && s.X1 < 14.8) iban.emplace_back(s.X1, s.Text);
    ASSERT_EQ(iban.size(), 22u);
    EXPECT_EQ(iban.front(), (std::pair<double, std::string>{0.0, "D"}));
    EXPECT_NEAR(iban.back().first, 21 * 0.5, 1e-9);
    EXPECT_EQ(iban.back().second, "7");
    const tS* bic = TextBei(l, "X", UeberweisungZeileY(0, 51));
    ASSERT_NE(bic, nullptr);
    EXPECT_NEAR(bic->X1, 8 * 0.5, 1e-9);
    // The payer's IBAN on line 61; on the receipt both IBANs in groups of four.
    EXPECT_NE(TextBei(l, "9", UeberweisungZeileY(0, 61)), nullptr);
    EXPECT_NE(TextBei(l, "DE98 6305 0000 0001 2345 67", UeberweisungZeileY(0, 49)), nullptr);
    EXPECT_NE(TextBei(l, "COBADEFFXXX Sparkasse Ulm", UeberweisungZeileY(0, 51)), nullptr);
    EXPECT_NE(TextBei(l, "DE89 3704 0044 0532 0130 00", UeberweisungZeileY(0, 61)), nullptr);
    // The amount is right-aligned in its 24 boxes from column 15: "6" is the 23rd.
    const double betragY = UeberweisungZeileY(0, 53);
    std::vector<double> xs;
    for (const auto& s : Texte(l))
        if (std::abs(s.Y1 - betragY) < 1e-9 && s.X1 < 14.8) xs.push_back(s.X1);
    ASSERT_EQ(xs.size(), 8u);  // 1 . 2 3 4 , 5 6
    EXPECT_NEAR(xs.back(), 0.25 * (30 + 22), 1e-9);
    // The payer's name is cut at 27 characters in both parts.
    std::int32_t zet = 0;
    for (const auto& s : Texte(l))
        if (std::abs(s.Y1 - UeberweisungZeileY(0, 59)) < 1e-9 && s.Text == "Z") ++zet;
    EXPECT_EQ(zet, 27);
    EXPECT_NE(TextBei(l, std::string(27, 'Z'), UeberweisungZeileY(0, 59)), nullptr);
    // Date: below the transfer part shifted 2.5 cm, and on the receipt at 14.8 cm.
    const tS* datum = TextBei(l, std::string(10, ' ') + "14.12.2026", UeberweisungZeileY(0, 64));
    ASSERT_NE(datum, nullptr);
    EXPECT_DOUBLE_EQ(datum->X1, 2.5);
    const tS* quittung = TextBei(l, "14.12.2026", UeberweisungZeileY(0, 44));
    ASSERT_NE(quittung, nullptr);
    EXPECT_DOUBLE_EQ(quittung->X1, 14.8);
    EXPECT_NE(TextBei(l, " 1.234,56", betragY), nullptr);  // no currency: a blank and the amount
    // Fonts: Courier Bold 12 for the transfer part, Sans 8 after it.
    std::vector<std::string> schriften;
    for (const auto& s : l)
        if (s.Art == tS::tArt::Schrift) schriften.push_back(s.Schrift.Name + std::to_string(s.Schrift.Groesse));
    EXPECT_EQ(schriften, (std::vector<std::string>{"Courier Bold12", "Sans8"}));
}

// An IBAN longer than the line's 27 boxes does not run into the receipt: it is one text
// at the typewriter's pitch.
TEST(Ueberweisungslayout, AnIbanLongerThanItsBoxesIsOneText) {
    tUeberweisungsdaten d = Beispiel();
    d.EmpfaengerIban = "MT84MALT011000012345MTLCAST001S";
    const auto l = UeberweisungslayoutBilden(d, tUeberweisungslage{});
    const tS* iban = TextBei(l, d.EmpfaengerIban, UeberweisungZeileY(0, 49));
    ASSERT_NE(iban, nullptr);
    EXPECT_DOUBLE_EQ(iban->X1, 0.0);
    for (const auto& s : Texte(l))
        if (std::abs(s.Y1 - UeberweisungZeileY(0, 49)) < 1e-9 && s.X1 < 14.8) EXPECT_EQ(s.Text, d.EmpfaengerIban);
}

TEST(Ueberweisungslayout, ACorrectionMovesBothPartsAndThePicture) {
    tUeberweisungslage ohne;
    ohne.Datum = "14.12.2026";
    tUeberweisungslage mit = ohne;
    mit.LinkerRand = -3;
    mit.ObererRand = 4;
    const auto a = Texte(UeberweisungslayoutBilden(Beispiel(), ohne));
    const auto b = Texte(UeberweisungslayoutBilden(Beispiel(), mit));
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(b[i].X1, a[i].X1 - 0.3, 1e-9) << a[i].Text;
        EXPECT_NEAR(b[i].Y1, a[i].Y1 + 0.4, 1e-9) << a[i].Text;
    }
    mit.Formularbild = "Formular1.bmp";
    const auto l = UeberweisungslayoutBilden(Beispiel(), mit);
    ASSERT_GE(l.size(), 5u);
    EXPECT_EQ(l[0].Art, tS::tArt::Bild);
    EXPECT_NEAR(l[0].X1, 0.5 + (-3 - 3) / 10.0, 1e-9);
    EXPECT_NEAR(l[0].Y1, (4 - 8) / 10.0, 1e-9);
    EXPECT_NEAR(l[0].X2 - l[0].X1, 21.0, 1e-9);
    EXPECT_NEAR(l[0].Y2 - l[0].Y1, 10.6, 1e-9);
    EXPECT_EQ(l[1].Art, tS::tArt::Rahmen);
    EXPECT_EQ(l[1].Stift, 10);
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(l[static_cast<std::size_t>(i)].Art, tS::tArt::Linie);
        EXPECT_EQ(l[static_cast<std::size_t>(i)].Farbe, clRed);
    }
}

class UeberweisungsdruckTest : public FirmaTest {
  protected:
    void SetUp() override {
        FirmaTest::SetUp();
        FensterschichtInitialisieren();
        EinstellungenInitialisieren();
        DruckeinstellungenInitialisieren();
        DruckerInitialisieren();
        drucker = std::make_unique<tDruckschichtAttrappe>();
        Ueberweisung = Beispiel();
    }
    void TearDown() override {
        drucker.reset();
        DruckerInitialisieren();
        Ueberweisung = {};
        FirmaTest::TearDown();
    }
    std::unique_ptr<tDruckschichtAttrappe> drucker;
};

TEST_F(UeberweisungsdruckTest, PrintsOnePageWithTheCurrentPrintersCorrection) {
    drucker->Namen = {"Erster", "Zweiter"};
    DruckerlisteAktualisieren();
    Drucker.DruckerIndex = 1;
    DruckerkorrekturSchreiben(1, {-3, 0});
    ASSERT_TRUE(UeberweisungDrucken());
    ASSERT_EQ(drucker->Blaetter.size(), 1u);
    const auto& texte = drucker->Blaetter[0].Textlaeufe;
    const auto bei = [&](const std::string& t) {
        for (const auto& r : texte)
            if (r.Text == t) return &r;
        return static_cast<const tTextlauf*>(nullptr);
    };
    // At 600 dpi: the receipt's recipient at (14.8 - 0.3) cm, its base line 19 lines
    // above the page bottom; the text's top 4/5 of a line height above the base line.
    const tTextlauf* name = bei("Papier Meier");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->X, ZentimeterNachDruckerX(14.5));
    const tSchrift sans{"Sans", 8};
    EXPECT_EQ(name->Y, 6600 - ZentimeterNachDruckerY(19 * 0.42336) - drucker->Zeichenhoehe(sans) * 4 / 5);
    const tTextlauf* bank = bei("Volksbank Ulm");
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->X, ZentimeterNachDruckerX(-0.3));
}

TEST_F(UeberweisungsdruckTest, WithoutAChosenPrinterTheFirstPrintsAndWithoutAnyNothingStarts) {
    Drucker.Druckernamen = drucker->Namen;
    Drucker.DruckerIndex = -1;
    EXPECT_TRUE(UeberweisungDrucken());
    EXPECT_EQ(drucker->Begonnen, 1);
    drucker->Namen.clear();
    DruckerlisteAktualisieren();
    EXPECT_FALSE(UeberweisungDrucken());
    EXPECT_EQ(drucker->Begonnen, 1);
}

TEST_F(UeberweisungsdruckTest, TheAlignmentPictureIsFramedAndLogged) {
    DruckerlisteAktualisieren();
    { std::ofstream(Jahr / "formular1.BMP") << "BM"; }
    ASSERT_TRUE(UeberweisungDrucken());
    const auto& aufrufe = drucker->Blaetter.at(0).Aufrufe;
    EXPECT_TRUE(std::any_of(aufrufe.begin(), aufrufe.end(),
                            [](const std::string& a) { return a.rfind("Rechteck ", 0) == 0; }));
    EXPECT_GE(std::count_if(aufrufe.begin(), aufrufe.end(),
                            [](const std::string& a) {
                                return a.rfind("Linie ", 0) == 0 && a.find("0000FF") != std::string::npos;
                            }),
              3);
}

TEST_F(UeberweisungsdruckTest, CorrectionsOutsideThe50PositionsAreIgnored) {
    DruckerkorrekturSchreiben(49, {7, -2});
    EXPECT_EQ(DruckerkorrekturLesen(49).Links, 7);
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.PrSettings.Druckerdaten[49].ObererRand, -2);
    DruckerkorrekturSchreiben(50, {5, 5});
    DruckerkorrekturSchreiben(-1, {5, 5});
    EXPECT_EQ(DruckerkorrekturLesen(50).Links, 0);
    EXPECT_EQ(DruckerkorrekturLesen(-1).Oben, 0);
}

}  // namespace
}  // namespace km::test
