// The command bus as a table, without a window: every code reaches its action with its
// argument, the delivery kind of the sent codes, and the default rule.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dialogs/command_codes.h"
#include "gui/bus.h"

namespace km {
namespace {

// Records which operation each code reached and with which argument.
class tAufzeichnendesFenster : public tHauptfensterAktionen {
  public:
    // One entry per action call, in call order. The tests compare these strings exactly, so
    // changing a prefix or separator in an override below means changing the expected texts too.
    std::vector<std::string> Aufrufe;
    // Stands in for the job state and starts as idle. Nothing in this class changes it, not even
    // VerarbeitenStarten, so a test has to set it before it dispatches a code.
    bool Laeuft = false;
    void Merken(const std::string& s) { Aufrufe.push_back(s); }

    // Leaves no entry on purpose: the bus may ask as often as it likes without upsetting the
    // checks for exactly one call.
    bool JobLaeuft() const override { return Laeuft; }
    void Ablehnen(const std::string& t) override { Merken("Abgelehnt:" + t); }
    // std::to_string promotes the 8-bit m to int, so it is logged as a number and not as a
    // character. The argument keeps its sign, as in "Start:106:-3".
    void VerarbeitenStarten(std::uint8_t m, std::int32_t a) override {
        Merken("Start:" + std::to_string(m) + ":" + std::to_string(a));
    }
    // Receives the code, not the argument. The rows {13, 1} and {30, 4} therefore expect
    // "spaeter:13" and "spaeter:30", and their arguments do not show up in the result.
    void NochNichtVorhanden(std::int64_t c) override { Merken("spaeter:" + std::to_string(c)); }
    void LayoutNeu() override { Merken("LayoutNeu"); }
    void Editordruck(std::int32_t a) override { Merken("Editordruck:" + std::to_string(a)); }
    void HinweiseUmschalten() override { Merken("HinweiseUmschalten"); }
    void HauptfensterZeigen() override { Merken("HauptfensterZeigen"); }
    void ZeitraumcomboLaden() override { Merken("ZeitraumcomboLaden"); }
    void AktiviereEditor() override { Merken("AktiviereEditor"); }
    void AusgabedateiInMenue() override { Merken("AusgabedateiInMenue"); }
    void ThreadFortsetzen() override { Merken("ThreadFortsetzen"); }
    void LampenfarbeSetzen(std::int32_t f) override { Merken("Lampe:" + std::to_string(f)); }
    void SkriptAufruf(std::int32_t a) override { Merken("SkriptAufruf:" + std::to_string(a)); }
    void RtfInZwischenablage() override { Merken("Rtf"); }
    void CaptionSetzen() override { Merken("CaptionSetzen"); }
    void HauptfensterNormal() override { Merken("HauptfensterNormal"); }
    void HauptfensterObenKlein() override { Merken("HauptfensterObenKlein"); }
    void KontoAufrufenAktualisieren_Hauptthread() override { Merken("KontoAufrufen"); }
    void FormularskriptAusfuehren(std::int32_t p) override { Merken("Formularskript:" + std::to_string(p)); }
    void ExternerNameLeeren() override { Merken("ExtLeeren"); }
    void ExternerNameAnhaengen(std::int32_t z) override { Merken("ExtAnh:" + std::to_string(z)); }
    void ExternenNamenOeffnen() override { Merken("ExtOeffnen"); }
    void ThreadVergessen() override { Merken("ThreadVergessen"); }
    // Codes 28 and 31 both end here and differ only in the flag, so the prefix has to record it:
    // {28, 7} gives "Formular:7" and {31, 9} gives "Modal:9".
    void FormularAnzeigen(std::int32_t p, bool modal) override {
        Merken(std::string(modal ? "Modal:" : "Formular:") + std::to_string(p));
    }
};

// One dispatch and the single log entry it must produce. Shared by the table test and the
// default-rule test.
struct tBusfall {
    std::int64_t Code;
    std::int64_t Argument;
    std::string Erwartet;
};

TEST(Befehlsbus, JederCodeErreichtSeineAktionMitArgument) {
    const std::vector<tBusfall> faelle = {
        {0, 0, "spaeter:0"},           {1, 0, "LayoutNeu"},           {5, 1, "Editordruck:1"},
        {7, 0, "spaeter:7"},           {8, 0, "spaeter:8"},           {9, 0, "HinweiseUmschalten"},
        {10, 0, "HauptfensterZeigen"}, {11, 0, "spaeter:11"},         {12, 0, "spaeter:12"},
        {13, 1, "spaeter:13"},         {15, 0, "spaeter:15"},         {16, 0, "spaeter:16"},
        {17, 0, "spaeter:17"},         {18, 0, "spaeter:18"},         {19, 0, "ZeitraumcomboLaden"},
        {20, 0, "spaeter:20"},         {21, 0, "spaeter:21"},         {23, 0, "spaeter:23"},
        {24, 0, "spaeter:24"},         {25, 0, "AktiviereEditor"},    {26, 0, "spaeter:26"},
        {27, 0, "AusgabedateiInMenue"}, {28, 7, "Formular:7"},        {29, 0, "spaeter:29"},
        {30, 4, "spaeter:30"},         {31, 9, "Modal:9"},            {32, 0, "ThreadFortsetzen"},
        {33, 0, "spaeter:33"},         {34, 2, "Lampe:2"},            {35, 0, "spaeter:35"},
        {36, 0, "spaeter:36"},         {37, 1, "SkriptAufruf:1"},     {38, 0, "Rtf"},
        {39, 0, "spaeter:39"},         {40, 0, "spaeter:40"},         {41, 0, "CaptionSetzen"},
        {42, 0, "HauptfensterNormal"},        {43, 0, "HauptfensterObenKlein"},     {101, 0, "spaeter:101"},
        {126, 0, "spaeter:126"},       {131, 0, "spaeter:131"},       {140, 0, "spaeter:140"},
        {151, 0, "KontoAufrufen"},     {152, 3, "Formularskript:3"},  {153, 0, "spaeter:153"},
        {154, 0, "spaeter:154"},       {155, 0, "spaeter:155"},       {801, 0, "ExtLeeren"},
        {802, 65, "ExtAnh:65"},        {803, 0, "ExtOeffnen"},        {804, 0, "spaeter:804"},
        {999, 0, "ThreadVergessen"},
    };
    // Collects the codes really dispatched, for the comparison with Bustabelle() at the end.
    std::set<std::int64_t> gepruefte;
    for (const auto& f : faelle) {
        // A fresh recorder for each row keeps entries of earlier codes out of the count.
        tAufzeichnendesFenster fenster;
        fenster.Laeuft = true;  // table codes are carried out during a job as well
        BearbeiteUserMessage(fenster, f.Code, f.Argument);
        // Must be an ASSERT: with an empty log, the access to Aufrufe[0] below would be out of
        // range. A failure ends the whole test, so later rows and the final comparison are not
        // reached.
        ASSERT_EQ(fenster.Aufrufe.size(), 1u) << "Code " << f.Code;
        EXPECT_EQ(fenster.Aufrufe[0], f.Erwartet) << "Code " << f.Code;
        gepruefte.insert(f.Code);
    }
    // Code 14 does nothing at all.
    tAufzeichnendesFenster fenster;
    BearbeiteUserMessage(fenster, Botschaft::Unbenutzt, 0);
    EXPECT_TRUE(fenster.Aufrufe.empty());
    // Entered by hand, because a code without any call cannot be a row above, where exactly one
    // entry is demanded.
    gepruefte.insert(14);
    // Every code of the table is covered above, and no other.
    std::set<std::int64_t> tabelle;
    for (const auto& b : Bustabelle()) tabelle.insert(b.Code);
    // Equality works in both directions: a new row in Bustabelle() fails here until it gets a case
    // above, and so does a case whose code has no row.
    EXPECT_EQ(tabelle, gepruefte);
}

TEST(Befehlsbus, NurDieFensterDerWartendenSenderWerdenGesendet) {
    std::set<std::int64_t> gesendet;
    for (const auto& b : Bustabelle())
        if (b.Zustellung == tZustellart::gesendet) gesendet.insert(b.Code);
    // Compares the whole set, so switching any other row to gesendet fails just as dropping one of
    // these four does.
    EXPECT_EQ(gesendet, (std::set<std::int64_t>{15, 26, 27, 41}));
}

TEST(Befehlsbus, StandardregelStartetJobsMitDemUnterenByte) {
    // None of these codes is in the table checked by the first test. Only the low eight bits reach
    // the start call: 257 is 0x101 and gives 1, -1 has all bits set and gives 255, while 211 fits
    // and stays as it is.
    const std::vector<tBusfall> faelle = {
        {22, 0, "Start:22:0"},  // no row: a full run when idle
        {257, 5, "Start:1:5"},  // low byte 1 takes the full-run path
        {-1, 0, "Start:255:0"}, // a negative code as well
        {4, 0, "Start:4:0"},    {211, 0, "Start:211:0"}, {106, -3, "Start:106:-3"},
    };
    for (const auto& f : faelle) {
        // Laeuft stays false here, since a running job would lead to a refusal instead of a start.
        tAufzeichnendesFenster fenster;
        BearbeiteUserMessage(fenster, f.Code, f.Argument);
        ASSERT_EQ(fenster.Aufrufe.size(), 1u);
        EXPECT_EQ(fenster.Aufrufe[0], f.Erwartet) << f.Code;
    }
}

TEST(Befehlsbus, ZweiterJobWirdAbgelehnt) {
    tAufzeichnendesFenster fenster;
    fenster.Laeuft = true;
    BearbeiteUserMessage(fenster, Botschaft::Verarbeiten, 0);
    // Exactly one entry also proves that no start was logged beside the refusal.
    ASSERT_EQ(fenster.Aufrufe.size(), 1u);
    EXPECT_EQ(fenster.Aufrufe[0], std::string("Abgelehnt:") + VerarbeitungLaeuftText);
}

}  // namespace
}  // namespace km
