// Code-page dot commands and line-end forms.
#include "editor/files/code_page_commands.h"

#include <gtest/gtest.h>

#include "base/text/cp1252_literal.h"
#include "unit_helpers.h"

namespace km {
namespace {

using test::DateiInhalt;
using test::DateiSchreiben;
using test::tTestverzeichnis;
using test::tUmgebung;

TEST(Codeseitenbefehl, ErkanntNurAmZeilenanfangInJederSchreibweise) {
    const struct {
        const char* zeile;
        tPunktFormat erwartet;
    } faelle[] = {
        {".IBM", PunktIBM},      {".ibm Rechnungen 2026", PunktIBM}, {".Win", PunktWIN},
        {".UTF8", PunktUTF8},    {".utf8x", PunktUTF8},              {".UTF", PunktNO},
        {"x.IBM", PunktNO},      {" .IBM", PunktNO},                 {"", PunktNO},
        {".IB", PunktNO},        {"..IBM", PunktNO},
    };
    for (const auto& f : faelle) EXPECT_EQ(PunktFormatErkennen(f.zeile), f.erwartet) << f.zeile;
}

// A document that was in the DOS code page or in UTF-8 goes back to the Windows code
// page when its first line says ".WIN", and the next save writes Windows bytes.
TEST(Codeseitenbefehl, WinSchaltetZurueckUndDasNaechsteSpeichernFolgt) {
    tTestverzeichnis v;
    struct Fall {
        const char* befehl;
        bool vorherAnsi;
        bool vorherUtf8;
        std::string erwartet;  // the bytes of "ä" as written
    };
    const Fall faelle[] = {
        {".WIN", false, false, "\xE4"},      // DOS -> Windows
        {".WIN", true, true, "\xE4"},        // UTF-8 -> Windows
        {".IBM", true, true, "\x84"},        // UTF-8 -> DOS: the UTF-8 flag must not win
        {".UTF8", false, false, "\xC3\xA4"}, // DOS -> UTF-8
        {"", false, false, "\x84"},          // no command: the code page stays
    };
    for (const auto& f : faelle) {
        tUmgebung u;
        auto& e = u.Editor();
        e.DateiAnsiSetzen(f.vorherAnsi);
        e.DateiUtf8Setzen(f.vorherUtf8);
        test::TextSetzen(e, {f.befehl, std::string("ä"_cp)});
        PunktFormat(e, e.ZeilentextLesen(1));
        const std::string name = v.Name("text.txt");
        ASSERT_TRUE(e.DateiSpeichern(name));
        EXPECT_EQ(DateiInhalt(name), std::string(f.befehl) + "\r\n" + f.erwartet) << f.befehl;
    }
}

TEST(Codeseitenbefehl, ErsteZeileEinerDatei) {
    tTestverzeichnis v;
    tUmgebung u;
    auto& e = u.Editor();
    DateiSchreiben(v.Name("a.txt"), ".ibm Kassenbuch\r\nKasse 100,00\r\n");
    DateiSchreiben(v.Name("leer.txt"), "");
    DateiSchreiben(v.Name("u.txt"), ".UTF8\nText");
    EXPECT_EQ(PunktFormatErmitteln(e, v.Name("a.txt")), PunktIBM);
    EXPECT_FALSE(e.DateiAnsiLesen());
    EXPECT_EQ(PunktFormatErmitteln(e, v.Name("leer.txt")), PunktNO);
    EXPECT_EQ(PunktFormatErmitteln(e, v.Name("fehlt.txt")), PunktNO);
    EXPECT_FALSE(e.DateiAnsiLesen());
    EXPECT_EQ(PunktFormatErmitteln(e, v.Name("u.txt")), PunktUTF8);
    EXPECT_TRUE(e.DateiUtf8Lesen());
}

TEST(Zeilenenden, LesenErkenntDieFormUndBautCrLf) {
    using namespace std::string_literals;
    const struct {
        std::string block;  // as read, with the closing zero
        tFileReturnType form;
        std::string danach;
    } faelle[] = {
        {"eins\rzwei\rdrei\0"s, fr_Mac, "eins\r\nzwei\r\ndrei\0"s},
        {"eins\rzwei\r\0"s, fr_Mac, "eins\r\nzwei\r\n\0"s},
        {"eins\nzwei\ndrei\n\0"s, fr_Unix, "eins\r\nzwei\r\ndrei\r\n\0"s},
        {"eins\r\nzwei\r\n\0"s, fr_PC, "eins\r\nzwei\r\n\0"s},
        // mixed forms stay as they are
        {"eins\r\nzwei\ndrei\0"s, fr_PC, "eins\r\nzwei\ndrei\0"s},
        {"eins\nzw\rei\ndrei\0"s, fr_PC, "eins\nzw\rei\ndrei\0"s},
        {"ohne Zeilenende\0"s, fr_PC, "ohne Zeilenende\0"s},
        // control characters go in a rebuilt block, tabs stay
        {"a\tb\x01\rc\0"s, fr_Mac, "a\tb\r\nc\0"s},
    };
    for (const auto& f : faelle) {
        tTextblock block = f.block;
        EXPECT_EQ(ZeilenendenLesen(block), f.form);
        EXPECT_EQ(block, f.danach);
    }
}

TEST(Zeilenenden, SchreibenInJederForm) {
    const struct {
        tFileReturnType form;
        const char* erwartet;
    } faelle[] = {
        {fr_PC, "a\r\nb\r\n\r\nc"},
        {fr_Mac, "a\rb\r\rc"},
        {fr_Unix, "a\nb\n\nc"},
    };
    for (const auto& f : faelle) {
        std::string text = "a\r\nb\r\n\r\nc";
        ZeilenendenSchreiben(text, f.form);
        EXPECT_EQ(text, f.erwartet);
    }
    // A lone CR or LF inside the text is not a CR LF pair and stays.
    std::string text = "x\ry\nz\r\n";
    ZeilenendenSchreiben(text, fr_Unix);
    EXPECT_EQ(text, "x\ry\nz\n");
}

TEST(Zeilenenden, AngleichenNachDemErstenZeilenende) {
    using namespace std::string_literals;
    const struct {
        std::string vorher;
        std::string nachher;
    } faelle[] = {
        {"a\r\nb\nc\0"s, "a\r\nb\nc\0"s},
        {"a\rb\rc\0"s, "a\r\nb\r\nc\0"s},
        {"a\nb\r\nc\0"s, "a\r\nb\r\nc\0"s},  // the CR is a control character there
        {"abc\0"s, "abc\0"s},
        {"abc\r"s, "abc\r"s},
    };
    for (const auto& f : faelle) {
        tTextblock block = f.vorher;
        ZeilenendenAngleichen(block);
        EXPECT_EQ(block, f.nachher);
    }
}

// The hooks as the general editor sets them: read in the file's own form, write it back.
class TZeilenendenEditor : public test::TTestEditor {
public:
    using TTestEditor::TTestEditor;
    tFileReturnType Form = fr_PC;
    void NachDateiLesen(tTextblock& block) override { Form = ZeilenendenLesen(block); }
    void VorDateiSchreiben(tTextblock& block) override { ZeilenendenSchreiben(block, Form); }
};

TEST(Zeilenenden, DateienBleibenInIhrerForm) {
    tTestverzeichnis v;
    const struct {
        const char* inhalt;
        tFileReturnType form;
        const char* zweiteZeile;
        const char* gespeichert;
    } faelle[] = {
        {"Konto\rBetrag\rText", fr_Mac, "Betrag", "Konto\rBetrag\rText"},
        {"Konto\nBetrag\nText\n", fr_Unix, "Betrag", "Konto\nBetrag\nText\n"},
        // mixed: left to the plain file routines, which keep the lone LF in its line
        {"Konto\r\nBetrag\nText", fr_PC, "Betrag\nText", "Konto\r\nBetrag\nText"},
        {"Konto\r\nBetrag\r\n", fr_PC, "Betrag", "Konto\r\nBetrag\r\n"},
    };
    for (const auto& f : faelle) {
        tUmgebung u;
        auto* e = Erzeugen<TZeilenendenEditor>(nullptr);
        std::unique_ptr<TZeilenendenEditor> halter(e);
        e->GrenzenSetzen(0, 0, 600, 400);
        e->HandleSicherstellen();
        e->Einrichten();
        e->EditOptionsSetzen(e->EditOptionsLesen() & ~eoCreateBackups);
        const std::string name = v.Name("konten.txt");
        DateiSchreiben(name, f.inhalt);
        ASSERT_TRUE(e->DateiLaden(name));
        EXPECT_EQ(e->Form, f.form);
        EXPECT_EQ(e->ZeilentextLesen(1), "Konto");
        EXPECT_EQ(e->ZeilentextLesen(2), f.zweiteZeile);
        ASSERT_TRUE(e->DateiSpeichern(name));
        EXPECT_EQ(DateiInhalt(name), f.gespeichert) << f.inhalt;
    }
}

}  // namespace
}  // namespace km
