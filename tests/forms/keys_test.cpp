/*
 * Checks how a key press turns into a key code, typed characters or both, and how a control
 * receives them. TasteAuswerten splits a backend event into an optional key-down and a list of
 * UTF-8 characters. The control takes the key-down first, forming a key code through the rules
 * tested with TastencodeBilden, and then each character, which it converts to the internal code
 * page. The tables cover the German layout, AltGr, dead keys and control characters; the last
 * tests drive a recording control through both hooks.
 */
#include <gtest/gtest.h>

#include "base/text/cp1252_literal.h"
#include "forms/controls.h"
#include "forms/key_table.h"
#include "forms_fixture.h"

namespace km {
namespace {

// A key code is the key plus one bit for each of Ctrl (512), Shift (1024) and Alt (2048): Ctrl+A
// is 65 + 512 = 577. Keys 48 to 90 without any state bit give none, since they arrive as
// characters, and neither does a modifier key by itself. Lock keys and mouse buttons lift that
// refusal but add nothing to the code.
TEST(Tastencode, FaelleDerTabelle) {
    struct Fall {
        std::uint16_t taste;
        tUmschaltzustand umschalt;
        bool gebildet;
        tTastencode code;
    };
    const Fall faelle[] = {
        {'A', ssCtrl, true, 577},            // Ctrl+A
        {'A', ssShift, true, 1089},          // Shift+A
        {'A', 0, false, 0},                  // plain A: a typed character instead
        {'0', 0, false, 0},                  // plain digit
        {'Z', 0, false, 0},
        {VK_SHIFT, ssShift, false, 0},       // Shift alone
        {VK_CONTROL, ssCtrl, false, 0},
        {VK_MENU, ssAlt, false, 0},
        {VK_F1 + 8, 0, true, 120},           // F9
        {VK_F1 + 8, ssCtrl, true, 632},      // Ctrl+F9
        {VK_LEFT, ssShift | ssCtrl, true, 37 + 1024 + 512},
        {'X', ssAlt, true, 88 + 2048},
        {'A', ssCaps, true, 65},             // a lock key makes a plain letter a key code too
        {'7', ssLeft, true, 55},             // so does a held mouse button
        {VK_OEM_PLUS, 0, true, 187},         // punctuation keys are not in 48..90
        {VK_ESCAPE, 0, true, 27},
    };
    for (const auto& f : faelle) {
        // Starts at a value no row expects, so a success that leaves the code unwritten is
        // noticed.
        tTastencode code = -1;
        EXPECT_EQ(TastencodeBilden(f.taste, f.umschalt, code), f.gebildet) << f.taste << " " << f.umschalt;
        if (f.gebildet) {
            EXPECT_EQ(code, f.code) << f.taste;
        }
    }
}

// Both reports of AltGr must suppress the key-down, or typing @ would also trigger whatever is
// bound to Ctrl+Alt+Q.
TEST(Tastentabelle, AltGrGibtNurZeichen) {
    // A German keyboard's AltGr characters, reported as their own level or as Ctrl+Alt.
    const char* zeichen[] = {"@", "{", "[", "]", "}", "\\", "~", "|", "€"};
    for (const char* z : zeichen) {
        for (bool alsStrgAlt : {false, true}) {
            tTastenereignis e;
            e.Text = z;
            // The key comes from the German table, so each event pairs the character with the key
            // that really produces it, such as @ with Q.
            e.Taste = TasteFuerZeichen(Utf8Codepunkte(z).at(0));
            if (alsStrgAlt)
                e.Umschalt = ssCtrl | ssAlt;
            else
                e.AltGr = true;
            const tTastenfolge f = TasteAuswerten(e);
            EXPECT_FALSE(f.TasteNieder) << z;
            // Stops here on a wrong count, because the next line reads element 0.
            ASSERT_EQ(f.Zeichen.size(), 1u) << z;
            EXPECT_EQ(f.Zeichen[0], z);
        }
    }
}

TEST(Tastentabelle, TasteDannZeichenUndSonderfaelle) {
    struct Fall {
        const char* name;
        tTastenereignis ereignis;
        bool nieder;
        tUmschaltzustand umschalt;
        std::vector<std::string> zeichen;
    };
    // AltGr keeps its default here; the cases that need it are in the test above.
    auto ereignis = [](std::uint16_t taste, tUmschaltzustand u, std::string text, bool tot = false) {
        tTastenereignis e;
        e.Taste = taste;
        e.Umschalt = u;
        e.Text = std::move(text);
        e.ToteTaste = tot;
        return e;
    };
    // Text is dropped when it is a control character or comes with Alt, a dead key gives neither
    // part, and text without a key gives only characters, one entry each. Ctrl+Alt without text
    // stays an ordinary key-down, unlike the AltGr characters.
    const Fall faelle[] = {
        {"a", ereignis('A', 0, "a"), true, 0, {"a"}},
        {"Shift+a", ereignis('A', ssShift, "A"), true, ssShift, {"A"}},
        {"Ctrl+a", ereignis('A', ssCtrl, "\x01"), true, ssCtrl, {}},
        {"Alt+x", ereignis('X', ssAlt, "x"), true, ssAlt, {}},
        {"Ctrl+Alt+F1", ereignis(VK_F1, ssCtrl | ssAlt, ""), true, ssCtrl | ssAlt, {}},
        {"dead acute", ereignis(0, 0, "", true), false, 0, {}},
        {"dead circumflex", ereignis(VK_OEM_5, 0, "^", true), false, 0, {}},
        {"composed é", ereignis('E', 0, "é"), true, 0, {"é"}},
        {"input method commit", ereignis(0, 0, "ê"), false, 0, {"ê"}},
        {"Escape", ereignis(VK_ESCAPE, 0, "\x1b"), true, 0, {}},
        {"Return", ereignis(VK_RETURN, 0, "\r"), true, 0, {}},
        {"Shift+7", ereignis('7', ssShift, "/"), true, ssShift, {"/"}},
        {"two characters", ereignis(0, 0, "ab"), false, 0, {"a", "b"}},
    };
    for (const auto& f : faelle) {
        const tTastenfolge ergebnis = TasteAuswerten(f.ereignis);
        EXPECT_EQ(ergebnis.TasteNieder, f.nieder) << f.name;
        // The shift state is compared only when there is a key-down to carry it.
        if (f.nieder) {
            EXPECT_EQ(ergebnis.Umschalt, f.umschalt) << f.name;
        }
        EXPECT_EQ(ergebnis.Zeichen, f.zeichen) << f.name;
    }
}

// Characters that share a key map to the same code, as ß and the backslash do, whatever modifier
// they need. A character the layout lacks gives 0.
TEST(Tastentabelle, TastenDerDeutschenTastatur) {
    EXPECT_EQ(TasteFuerZeichen('a'), 'A');
    EXPECT_EQ(TasteFuerZeichen('!'), '1');
    EXPECT_EQ(TasteFuerZeichen('@'), 'Q');
    EXPECT_EQ(TasteFuerZeichen(U'€'), 'E');
    EXPECT_EQ(TasteFuerZeichen('{'), '7');
    EXPECT_EQ(TasteFuerZeichen('}'), '0');
    EXPECT_EQ(TasteFuerZeichen('\\'), VK_OEM_4);
    EXPECT_EQ(TasteFuerZeichen(U'ß'), VK_OEM_4);
    EXPECT_EQ(TasteFuerZeichen('|'), VK_OEM_102);
    EXPECT_EQ(TasteFuerZeichen('.'), VK_OEM_PERIOD);  // not 46, the Delete key
    EXPECT_EQ(TasteFuerZeichen(U'ő'), 0);
}

TEST(Tastentabelle, TildeWirdUndZeichen) {
    // Each tilde is replaced one for one, so a doubled tilde becomes a doubled ampersand.
    EXPECT_EQ(TildeZuUndZeichen("~Datei ~~x"), "&Datei &&x");
}

// A control that records what reaches its hooks.
class Aufzeichner : public tVuvurControl {
  public:
    using tVuvurControl::tVuvurControl;
    // Both hooks append to this one list, so a comparison checks the order of keys and characters
    // as well as their values.
    std::vector<std::string> Ereignisse;
    void TasteGedrueckt(tTastencode& code, std::int32_t n) override {
        Ereignisse.push_back("Taste " + std::to_string(code) + " " + std::to_string(n));
    }
    void ZeichenEingabe(char& z, std::int32_t n) override {
        // Without the cast to unsigned char, codes above 127 would print as negative numbers where
        // char is signed; the euro sign is 128.
        Ereignisse.push_back("Zeichen " + std::to_string(static_cast<unsigned char>(z)) + " " + std::to_string(n));
    }
};

class TastenAmSteuerelement : public test::FensterTest {};

TEST_F(TastenAmSteuerelement, ZeichenInDerInternenCodeseite) {
    std::unique_ptr<Aufzeichner> c(Erzeugen<Aufzeichner>(nullptr));
    c->BeiUtf8Zeichen("\xE2\x82\xAC");  // €
    c->BeiUtf8Zeichen("\xC5\x91");      // ő: not in the internal code page
    c->BeiUtf8Zeichen("\x01");          // control character
    c->BeiUtf8Zeichen("ab");            // two characters are not one
    c->BeiUtf8Zeichen("\xC3\xA4");      // ä
    // Only the euro sign and ä arrive, as single code page bytes; the other three inputs are
    // dropped without a call to the hook.
    EXPECT_EQ(c->Ereignisse, (std::vector<std::string>{"Zeichen 128 1", "Zeichen 228 1"}));
}

TEST_F(TastenAmSteuerelement, TasteVorZeichenUndGemeldet) {
    std::unique_ptr<Aufzeichner> c(Erzeugen<Aufzeichner>(nullptr));
    tTastenereignis e;
    e.Taste = 'A';
    e.Umschalt = ssShift;
    e.Text = "A";
    const tTastenfolge f = TasteAuswerten(e);
    // Delivers the key-down before the characters, the order the expected list relies on: 65 +
    // 1024 = 1089, then character 65.
    if (f.TasteNieder) c->BeiTasteNieder(f.Taste, f.Umschalt);
    for (const auto& z : f.Zeichen) c->BeiUtf8Zeichen(z);
    EXPECT_EQ(c->Ereignisse, (std::vector<std::string>{"Taste 1089 1", "Zeichen 65 1"}));
    EXPECT_TRUE(c->TastencodeGemeldet);
    EXPECT_EQ(c->Umschalttasten, ssShift);

    // The flag is still set from Shift+A, so it has to be cleared for the next checks to mean
    // anything.
    c->TastencodeGemeldet = false;
    c->BeiTasteNieder('B', 0);  // plain letter: no key code
    EXPECT_FALSE(c->TastencodeGemeldet);
    // The shift state is updated even when no key code is formed.
    EXPECT_EQ(c->Umschalttasten, 0);
    c->BeiTasteNieder(0x1234, 0);  // a reserved special key
    EXPECT_FALSE(c->TastencodeGemeldet);
}

}  // namespace
}  // namespace km
