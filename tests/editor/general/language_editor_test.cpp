// The language layer: the texts of both languages, the behaviour options' text form,
// their exchange with a check list and the settings file, and applying them to an editor.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "base/settings/ini_file.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "editor/initialisation.h"
#include "editor/general/language_editor.h"
#include "forms/controls.h"
#include "forms/language.h"
#include "wrap/wrap_fixture.h"

namespace km {
namespace {

using test::tWrapUmgebung;

// Opening a further view gets an empty body, so a call to it has no effect during a test. The rest
// of the behaviour is inherited from TGeneralLanguageEditor.
class TSprachTestEditor : public TGeneralLanguageEditor {
public:
    using TGeneralLanguageEditor::TGeneralLanguageEditor;
    void WeitereAnsichtOeffnen() override {}
};

// The base part is built before EditorbereichInitialisieren runs, and the destructor body runs
// before the base is taken down. So the editors go first, while their environment still stands,
// and the language returns to the default afterwards, which keeps one test's SpracheSetzen from
// reaching the next.
struct tSprachUmgebung : tWrapUmgebung {
    tSprachUmgebung() { EditorbereichInitialisieren(); }
    ~tSprachUmgebung() {
        sprachEditoren.clear();
        SpracheSetzen(tLanguage::tLngDefault);
    }
    // A shown editor on the recording backend with 8 x 16 cells.
    TSprachTestEditor& Editor() { return test::ZellenEditorZeigen(sprachEditoren); }
    // Held through pointers, so a reference handed out by Editor() stays valid when the vector
    // grows.
    std::vector<std::unique_ptr<TSprachTestEditor>> sprachEditoren;
};

tFeeling Alle(bool wert) {
    tFeeling f;
    f.fill(wert);
    return f;
}

// What an editor shows of each option, read from the place the option table names; entry
// n is true when the editor behaves as option n on.
tFeeling Beobachten(TSprachTestEditor& e) {
    const TEditOpt o = e.EditOptionsLesen();
    // The position in this list is the option number, so no entry may move. Two are inverted:
    // entry 6 is true when eoOverwriteBlock is clear, and entry 14 is true when Einfuegemodus is
    // off. A set that is false throughout therefore describes an editor in insert mode with
    // eoOverwriteBlock set.
    return {e.Cursorform == csUnderline,
            (o & eoInvertInsOvrCursor) != 0,
            e.EinfuegungMarkiertLassen,
            e.EinfuegungCursorAmAnfang,
            e.CursorHinterZeilenende,
            (o & eoPersistentBlocks) != 0,
            (o & eoOverwriteBlock) == 0,
            e.KlickHebtLeerblockAuf,
            e.BlockkopieUnmarkiert,
            e.EntfLaesstBlock,
            (o & eoCreateBackups) != 0,
            e.Dokumentfelder().SuchwortSprung,
            e.SuchwortUebernehmen,
            (o & eoJumpWordSpace) != 0,
            !e.Einfuegemodus,
            e.SteuerzeichenZeigen,
            e.ZiehenMitLinks};
}

// ---- The eleven texts ----

TEST(LanguageLayer, EachOpenOperationGivesTheTextOfTheLanguage) {
    tSprachUmgebung u;
    TSprachTestEditor& e = u.Editor();
    e.EditorBezeichnung = "KALMOREN";
    using tHolen = std::function<std::string(TSprachTestEditor&)>;
    // Turns a method that fills a string by reference into the form Fall needs. The string starts
    // as "alt", so a method that appends to it or leaves it alone fails the comparison. op is
    // captured by value because the inner function outlives this call.
    auto text = [](void (TGeneralLanguageEditor::*op)(std::string&)) -> tHolen {
        return [op](TSprachTestEditor& ed) {
            std::string t = "alt";
            (ed.*op)(t);
            return t;
        };
    };
    struct Fall {
        const char* name;
        tHolen holen;
        std::string deutsch;
        std::string englisch;
    };
    // The two separators come as single characters and are wrapped into strings of length one.
    // German texts with umlauts carry _cp, because the methods deliver code page bytes, one for
    // each letter, and not UTF-8.
    const std::vector<Fall> faelle{
        {"Tausendertrennzeichen", [](TSprachTestEditor& ed) { return std::string(1, ed.Tausendertrennzeichen()); },
         ".", ","},
        {"Dezimaltrennzeichen", [](TSprachTestEditor& ed) { return std::string(1, ed.Dezimaltrennzeichen()); }, ",",
         "."},
        {"MeldungSpalteEinfuegen", text(&TGeneralLanguageEditor::MeldungSpalteEinfuegen),
         std::string("Der einzufügende Text stellt eine Spalte dar, der Editor ist aber nicht auf Spaltenblock "
                     "gesetzt. Jetzt auf Spaltenblock umschalten?"_cp),
         "The text to insert represents a column, but the editor is not set to column block mode. Switch to "
         "column block mode now?"},
        {"MeldungKeineSpalte", text(&TGeneralLanguageEditor::MeldungKeineSpalte),
         std::string("Der einzufügende Text stellt keine Spalte dar. Spaltenblock wird abgeschaltet!"_cp),
         "The text to insert does not represent a column. Turning column block mode off!"},
        {"MeldungDateiGeaendert", text(&TGeneralLanguageEditor::MeldungDateiGeaendert),
         std::string("Die Datei wurde von einem anderen Editor abgespeichert, in KALMOREN sind aber auch "
                     "Änderungen gemacht worden! Sollen die Änderungen vom externen Editor in KALMOREN "
                     "übernommen werden?"_cp),
         "The file was saved by another editor, and in KALMOREN also changes were made! Do you want to get a "
         "refresh with the changes of the other editor?"},
        {"MeldungKeineTextdatei", text(&TGeneralLanguageEditor::MeldungKeineTextdatei),
         "Die Datei ist vermutlich keine Textdatei. Trotzdem Inhalt der Datei in den Editor kopieren?",
         "The file is probably not a text file. Copy the content of the file into the editor anyway?"},
        {"MeldungNichtVeraendert", text(&TGeneralLanguageEditor::MeldungNichtVeraendert),
         std::string("Datei wurde nicht verändert."_cp), "File has not been changed."},
        {"StrgName", text(&TGeneralLanguageEditor::StrgName), "Strg", "Ctrl"},
        {"MeldungSchreibgeschuetzt", text(&TGeneralLanguageEditor::MeldungSchreibgeschuetzt),
         std::string("Die Datei ist schreibgeschützt !"_cp), "The file is write-protected !"},
        {"MeldungDocNurLesen", text(&TGeneralLanguageEditor::MeldungDocNurLesen),
         std::string("MS-DOC-Dateien können mit diesem Editor nur gelesen, nicht aber geschrieben werden."_cp),
         "This editor can only read and not write MS DOC files."},
        {"MeldungDruckfehler", text(&TGeneralLanguageEditor::MeldungDruckfehler),
         "Das Ausdrucken ist fehlgeschlagen.", "Printing has failed."},
    };
    ASSERT_EQ(faelle.size(), 11u);
    // One editor answers in three languages in turn, so a text has to be chosen when the method is
    // called, not when the editor is built.
    for (const Fall& f : faelle) {
        SpracheSetzen(tLanguage::tLngGerman);
        EXPECT_EQ(f.holen(e), f.deutsch) << f.name;
        SpracheSetzen(tLanguage::tLngDefault);
        EXPECT_EQ(f.holen(e), f.englisch) << f.name;
        // Every language other than German gets the English texts.
        SpracheSetzen(tLanguage::tLngDutch);
        EXPECT_EQ(f.holen(e), f.englisch) << f.name;
    }
}

TEST(LanguageLayer, TheChangedFileQuestionIsCutAt255Characters) {
    tSprachUmgebung u;
    TSprachTestEditor& e = u.Editor();
    e.EditorBezeichnung = std::string(200, 'E');
    // The fixed text before the name has 59 characters, so with a name of 200 the limit falls
    // inside the first name: 59 + 196 = 255. The rest of the question, including the second name,
    // is cut off.
    const std::string voll = std::string("Die Datei wurde von einem anderen Editor abgespeichert, in "_cp) +
                             e.EditorBezeichnung +
                             std::string(" sind aber auch Änderungen gemacht worden! Sollen die Änderungen "
                                         "vom externen Editor in "_cp) +
                             e.EditorBezeichnung + std::string(" übernommen werden?"_cp);
    SpracheSetzen(tLanguage::tLngGerman);
    std::string text;
    e.MeldungDateiGeaendert(text);
    ASSERT_EQ(text.size(), 255u);
    EXPECT_EQ(text, voll.substr(0, 255));

    SpracheSetzen(tLanguage::tLngDefault);
    e.MeldungDateiGeaendert(text);
    ASSERT_EQ(text.size(), 255u);
    // The fixed part is 45 characters long, so character 46 is the first letter of the name. The
    // name ends at 245 and the cut comes ten characters later.
    EXPECT_EQ(text.substr(0, 46), "The file was saved by another editor, and in E");

    // A short name stays whole.
    e.EditorBezeichnung = "X";
    // text still holds 255 characters from the call before. The closing question mark and the
    // smaller size show that they were replaced, not added to.
    e.MeldungDateiGeaendert(text);
    EXPECT_EQ(text.back(), '?');
    EXPECT_LT(text.size(), 255u);
}

TEST(LanguageLayer, HintsTakeTheTextOfTheLanguage) {
    tSprachUmgebung u;
    std::unique_ptr<tCheckBox> feld(Erzeugen<tCheckBox>(nullptr));
    SpracheSetzen(tLanguage::tLngGerman);
    // The German text goes in as code page bytes and the hint comes out as UTF-8, so a conversion
    // has to happen on the way: the ö is one byte in Windows-1252 and two in UTF-8.
    SprachHinweisSetzen(*feld, "Größe"_cp, "size");
    EXPECT_EQ(feld->Hinweis(), "Größe");
    EXPECT_TRUE(feld->HinweisZeigen());
    SpracheSetzen(tLanguage::tLngRussian);
    SprachHinweisSetzen(*feld, "Größe"_cp, "size");
    EXPECT_EQ(feld->Hinweis(), "size");
}

// ---- Text form ----

TEST(BehaviourOptions, TextFormReadsOnlyTheLettersItHas) {
    // Entries 3 and 16 start on while the others start off, so clearing the options that the text
    // does not reach would be noticed.
    tFeeling f = Alle(false);
    f[3] = true;
    f[16] = true;
    // A small x counts as on just like a capital one.
    VerhaltenAusText("xOX", f);
    EXPECT_TRUE(f[0]);
    EXPECT_FALSE(f[1]);
    EXPECT_TRUE(f[2]);
    // Beyond the text: unchanged.
    EXPECT_TRUE(f[3]);
    EXPECT_TRUE(f[16]);
    for (int n = 4; n < 16; ++n) EXPECT_FALSE(f[n]) << n;

    // An empty text reaches no entry. It must not be taken as a request to switch the options off.
    const tFeeling vorher = f;
    VerhaltenAusText("", f);
    EXPECT_EQ(f, vorher);

    // Anything but an X is off, whatever it is; letters after the 17th are not read.
    VerhaltenAusText("X-o1 XXXXXXXXXXXXOOOOOOOOOOOOO", f);
    // The first five characters give X, O, O, O, O, because the hyphen, the o, the 1 and the space
    // are not an X. The twelve X after them fill entries 5 to 16, and the trailing O letters have
    // no entry left.
    EXPECT_EQ(VerhaltenAlsText(f), "XOOOOXXXXXXXXXXXX");
}

TEST(BehaviourOptions, TextFormNeverReadsPastItsText) {
    // A three-letter value in a buffer of exactly three bytes: the sanitizer sees a read
    // beyond it.
    auto puffer = std::make_unique<char[]>(3);
    puffer[0] = 'O';
    puffer[1] = 'X';
    puffer[2] = 'x';
    // Entries 0 and 1 start opposite to their letters, so both have to be written. Entries 3 to 16
    // have no letter and must stay on.
    tFeeling f = Alle(true);
    f[1] = false;
    // The length is given explicitly, since the buffer has no terminating zero.
    VerhaltenAusText(std::string_view(puffer.get(), 3), f);
    EXPECT_EQ(VerhaltenAlsText(f), "OXXXXXXXXXXXXXXXX");
}

TEST(BehaviourOptions, TextFormRoundTrip) {
    tFeeling gemischt = Alle(false);
    // Switches on 0, 3, 6, 9, 12 and 15.
    for (int n = 0; n < VerhaltenAnzahl; n += 3) gemischt[n] = true;
    tFeeling letzte = Alle(false);
    letzte[16] = true;
    struct Fall {
        tFeeling optionen;
        std::string text;
    };
    const Fall faelle[] = {
        {Alle(false), "OOOOOOOOOOOOOOOOO"},
        {Alle(true), "XXXXXXXXXXXXXXXXX"},
        {gemischt, "XOOXOOXOOXOOXOOXO"},
        {letzte, "OOOOOOOOOOOOOOOOX"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(VerhaltenAlsText(f.optionen), f.text);
        // The target starts opposite to option 0 throughout, and entry 5 opposite to option 5. For
        // the mixed set this is all off except entry 5, so a letter X that is skipped shows at
        // entry 3 and a skipped O shows at entry 5.
        tFeeling zurueck = Alle(!f.optionen[0]);
        zurueck[5] = !f.optionen[5];
        VerhaltenAusText(f.text, zurueck);
        EXPECT_EQ(zurueck, f.optionen) << f.text;
    }
}

TEST(BehaviourOptions, TheDefaultSetSwitchesOnItsSevenOptionsOnlyAndApplies) {
    tSprachUmgebung u;
    TSprachTestEditor& e = u.Editor();
    tFeeling f = Alle(false);
    // The editor works on the array this pointer names, so what VerhaltenVorbelegen sets can be
    // read straight from f.
    e.Feeling = &f;
    e.VerhaltenVorbelegen();
    EXPECT_EQ(VerhaltenAlsText(f), "XOXXXXXOXOOOOOOOO");
    // Applied to a fresh editor.
    e.VerhaltenAnwenden();
    EXPECT_EQ(e.Cursorform, csUnderline);
    EXPECT_FALSE(e.OptionGesetzt(eoInvertInsOvrCursor));
    EXPECT_TRUE(e.EinfuegungMarkiertLassen);
    EXPECT_TRUE(e.EinfuegungCursorAmAnfang);
    EXPECT_TRUE(e.CursorHinterZeilenende);
    EXPECT_TRUE(e.OptionGesetzt(eoPersistentBlocks));
    // Option 6 is on here, and on means that this bit is clear.
    EXPECT_FALSE(e.OptionGesetzt(eoOverwriteBlock));
    EXPECT_FALSE(e.KlickHebtLeerblockAuf);
    EXPECT_TRUE(e.BlockkopieUnmarkiert);
    EXPECT_FALSE(e.EntfLaesstBlock);
    EXPECT_FALSE(e.OptionGesetzt(eoCreateBackups));
    EXPECT_FALSE(e.Dokumentfelder().SuchwortSprung);
    EXPECT_FALSE(e.SuchwortUebernehmen);
    EXPECT_FALSE(e.OptionGesetzt(eoJumpWordSpace));
    // Option 14 is off, which leaves the editor in insert mode.
    EXPECT_TRUE(e.Einfuegemodus);
    EXPECT_FALSE(e.SteuerzeichenZeigen);
    EXPECT_FALSE(e.ZiehenMitLinks);
    // The options it does not name keep what they had.
    f = Alle(false);
    f[1] = f[10] = f[16] = true;
    // Presetting switches its seven options on and clears none of the others: 1, 10 and 16
    // survive, and the remaining options stay off.
    e.VerhaltenVorbelegen();
    EXPECT_EQ(VerhaltenAlsText(f), "XXXXXXXOXOXOOOOOX");
}

TEST(BehaviourOptions, WithoutOptionsTheEditorKeepsItsOwnSettings) {
    tSprachUmgebung u;
    TSprachTestEditor& e = u.Editor();
    tIniDatei datei(u.Name("editor.ini"));
    // Feeling is not set in this test, yet a file with each letter X is at hand. A read that went
    // through in spite of that would switch options on and show in the comparison below.
    datei.WertSchreiben("Ed", "FeelingArray", "XXXXXXXXXXXXXXXXX");
    Sprachebene.EditorEinstellungen = &datei;
    const tFeeling vorher = Beobachten(e);
    // The whole bit set is kept as well, because Beobachten looks at just five of its bits.
    const TEditOpt optionen = e.EditOptionsLesen();
    e.VerhaltenVorbelegen();
    e.VerhaltenAnwenden();
    e.VerhaltenLesen("Ed");
    e.VerhaltenSchreiben("Neu");
    EXPECT_EQ(Beobachten(e), vorher);
    EXPECT_EQ(e.EditOptionsLesen(), optionen);
    EXPECT_FALSE(datei.AbschnittVorhanden("Neu"));
    // The pointer is shared by the tests and names a local object, so it has to be cleared before
    // that object goes. A later test also asserts that it starts out null.
    Sprachebene.EditorEinstellungen = nullptr;
}

// ---- Check list ----

class tTestCheckliste : public tCheckliste {
public:
    // Eintraege and Haken run in parallel, one tick for each text, so whatever changes the length
    // of one has to change the other.
    void EintraegeLeeren() override {
        Eintraege.clear();
        Haken.clear();
    }
    void EintragHinzufuegen(std::string_view utf8) override {
        Eintraege.emplace_back(utf8);
        Haken.push_back(false);
    }
    std::int32_t EintragAnzahl() const override { return static_cast<std::int32_t>(Eintraege.size()); }
    // at() throws for an index outside the list, also for a negative one, which the cast turns
    // into a very large number. Code that runs past a short list therefore fails its test instead
    // of reading foreign memory.
    bool Angehakt(std::int32_t n) const override { return Haken.at(static_cast<std::size_t>(n)); }
    void AngehaktSetzen(std::int32_t n, bool an) override { Haken.at(static_cast<std::size_t>(n)) = an; }
    std::vector<std::string> Eintraege;
    std::vector<bool> Haken;
};

TEST(BehaviourOptions, TheCheckListGetsTheTextsOfTheLanguageInUtf8) {
    tSprachUmgebung u;
    struct Fall {
        tLanguage sprache;
        std::size_t n;
        const char* text;
    };
    const Fall faelle[] = {
        {tLanguage::tLngGerman, 0, "Unterstreichungscursor statt Blockcursor für \"Einfg\""},
        {tLanguage::tLngGerman, 4, "Cursor außerhalb des Textbereichs zulassen"},
        {tLanguage::tLngGerman, 8, "Strg-KC  Blockmarkierung verbleibt bei Quelle"},
        {tLanguage::tLngGerman, 14, "Editor in Überschreibe-Modus starten"},
        {tLanguage::tLngGerman, 16, "Drag and Drop von Text mit linker statt rechter Maustaste"},
        {tLanguage::tLngDefault, 1, "interchange cusor shape for Insert/Overwrite"},
        {tLanguage::tLngDefault, 8, "Ctrl-KC  block marker remains at source"},
        {tLanguage::tLngDefault, 11, "auto jump to first occurence of locate string"},
        {tLanguage::tLngItalien, 16, "Drag and Drop text with left instead of right mouse button"},
    };
    for (const Fall& f : faelle) {
        tTestCheckliste liste;
        // An entry left from before must be removed: with it still there the list would have 18
        // entries, and "alt" would turn up in the loop below.
        liste.EintragHinzufuegen("alt");
        SpracheSetzen(f.sprache);
        VerhaltenstexteEintragen(liste);
        ASSERT_EQ(liste.Eintraege.size(), 17u);
        EXPECT_EQ(liste.Eintraege[f.n], f.text);
        for (const std::string& t : liste.Eintraege) EXPECT_FALSE(t.empty() || t == "alt");
    }
}

TEST(BehaviourOptions, CheckListExchangeBothWays) {
    tSprachUmgebung u;
    tTestCheckliste liste;
    VerhaltenstexteEintragen(liste);
    tFeeling f = Alle(false);
    VerhaltenAusText("XOOXXOXOOOXXOOOXX", f);
    VerhaltenInCheckliste(liste, f);
    for (int n = 0; n < VerhaltenAnzahl; ++n) EXPECT_EQ(liste.Haken[n], f[n]) << n;

    liste.Haken[0] = false;
    liste.Haken[1] = true;
    liste.Haken[16] = false;
    // Starts with each option on, so the ones that are not ticked have to be written as off and
    // not merely skipped.
    tFeeling zurueck = Alle(true);
    VerhaltenAusCheckliste(liste, zurueck);
    EXPECT_EQ(VerhaltenAlsText(zurueck), "OXOXXOXOOOXXOOOXO");
}

TEST(BehaviourOptions, AShortCheckListIsNeitherOverrunNorMistakenForUnchecked) {
    tSprachUmgebung u;
    tTestCheckliste liste;
    // Five entries stand against seventeen options. Writing the ticks has to stop at the fifth, or
    // AngehaktSetzen throws.
    for (int n = 0; n < 5; ++n) liste.EintragHinzufuegen("x");
    tFeeling f = Alle(true);
    VerhaltenInCheckliste(liste, f);
    EXPECT_EQ(liste.Haken, std::vector<bool>(5, true));
    liste.Haken[2] = false;
    // Only entry 2 was unticked, so only option 2 goes off. Options 5 to 16 have no entry and keep
    // their value; a missing entry does not count as an unticked one.
    VerhaltenAusCheckliste(liste, f);
    EXPECT_EQ(VerhaltenAlsText(f), "XXOXXXXXXXXXXXXXX");
}

// ---- Settings file ----

TEST(BehaviourOptions, SettingsFileRoundTrip) {
    tSprachUmgebung u;
    const std::string name = u.Name("editor.ini");
    tFeeling geschrieben = Alle(false);
    VerhaltenAusText("XOXOOXXOXOXXOXOOX", geschrieben);
    {
        // The block ends the first file object before the text is checked and a second object
        // opens the same name. What is read later therefore comes from the disk and not from
        // values still held in memory.
        tIniDatei datei(name);
        Sprachebene.EditorEinstellungen = &datei;
        TSprachTestEditor& e = u.Editor();
        e.Feeling = &geschrieben;
        e.VerhaltenSchreiben("Editor");
        Sprachebene.EditorEinstellungen = nullptr;
    }
    EXPECT_NE(u.Lesen("editor.ini").find("FeelingArray=XOXOOXXOXOXXOXOOX"), std::string::npos);

    tIniDatei datei(name);
    Sprachebene.EditorEinstellungen = &datei;
    TSprachTestEditor& e = u.Editor();
    // Starts with each option on, so the O letters must really arrive from the file.
    tFeeling gelesen = Alle(true);
    e.Feeling = &gelesen;
    e.VerhaltenLesen("Editor");
    EXPECT_EQ(gelesen, geschrieben);
    // Reading applies the options at once.
    EXPECT_EQ(Beobachten(e), geschrieben);
    Sprachebene.EditorEinstellungen = nullptr;
}

TEST(BehaviourOptions, MissingShortAndDamagedSettingsValues) {
    tSprachUmgebung u;
    tIniDatei datei(u.Name("editor.ini"));
    Sprachebene.EditorEinstellungen = &datei;
    datei.WertSchreiben("Kurz", "FeelingArray", "xX");
    // Ten characters long, so it decides options 0 to 9. X, x and X switch on 0, 4 and 5, the
    // other seven characters switch off, and options 10 to 16 keep the alternating start pattern.
    datei.WertSchreiben("Kaputt", "FeelingArray", "X\x01?OxX  ja");
    // Far longer than the option set; the first seventeen letters count and the surplus must not
    // be written past the array.
    datei.WertSchreiben("Lang", "FeelingArray", std::string(300, 'X'));
    datei.WertSchreiben("Leer", "FeelingArray", "");
    datei.WertSchreiben("Anderes", "Schluessel", "XXXXXXXXXXXXXXXXX");
    struct Fall {
        const char* abschnitt;
        std::string erwartet;
    };
    // Every case starts from "OXOXOXOXOXOXOXOXO".
    const Fall faelle[] = {
        {"Fehlt", "OOOOOOOOOOOOOOOOO"},    // no section: every option off
        {"Anderes", "OOOOOOOOOOOOOOOOO"},  // section without the key
        {"Kurz", "XXOXOXOXOXOXOXOXO"},     // two letters set two options
        {"Kaputt", "XOOOXXOOOOOXOXOXO"},
        {"Lang", "XXXXXXXXXXXXXXXXX"},
        {"Leer", "OXOXOXOXOXOXOXOXO"},     // an empty value changes nothing
    };
    for (const Fall& f : faelle) {
        TSprachTestEditor& e = u.Editor();
        tFeeling optionen = Alle(false);
        VerhaltenAusText("OXOXOXOXOXOXOXOXO", optionen);
        e.Feeling = &optionen;
        // A missing key and an empty value are different cases: the first clears the options, the
        // second leaves them alone. In both, the editor must match the resulting set afterwards.
        e.VerhaltenLesen(f.abschnitt);
        EXPECT_EQ(VerhaltenAlsText(optionen), f.erwartet) << f.abschnitt;
        EXPECT_EQ(Beobachten(e), optionen) << f.abschnitt;
    }
    Sprachebene.EditorEinstellungen = nullptr;
}

TEST(BehaviourOptions, WithoutASettingsFileNothingIsReadOrWritten) {
    tSprachUmgebung u;
    TSprachTestEditor& e = u.Editor();
    // Starts with each option on because reading a missing key would clear them. Without a file
    // object that must not happen either.
    tFeeling f = Alle(true);
    e.Feeling = &f;
    ASSERT_EQ(Sprachebene.EditorEinstellungen, nullptr);
    e.VerhaltenSchreiben("Editor");
    e.VerhaltenLesen("Editor");
    EXPECT_EQ(f, Alle(true));
}

// ---- Applying the options ----

TEST(BehaviourOptions, EachOptionReachesItsOwnPlaceAndNoOther) {
    tSprachUmgebung u;
    TSprachTestEditor& e = u.Editor();
    // These bits belong to no option, so VerhaltenAnwenden must carry them over when it rewrites
    // the editor's bit set.
    const TEditOpt fremdeBits = eoAppendBAK | eoAutoIndent | eoUnindent | eoUndoGroups | eoCursorClimb | eoAutoSave |
                                eo2ClickLine | eoSmartTabs | eoHomeFirstWord;
    tFeeling f;
    e.Feeling = &f;
    // With true, one option at a time is on among options that are off; with false it is the
    // reverse. An option that writes to a neighbour's place, or ignores one direction, fails in
    // one of the two passes.
    for (bool wert : {true, false}) {
        for (int n = 0; n < VerhaltenAnzahl; ++n) {
            // The bits no option owns stay as they are, set or clear.
            const TEditOpt fremde = wert ? fremdeBits : TEditOpt{0};
            e.EditOptionsSetzen((e.EditOptionsLesen() & ~fremdeBits) | fremde);
            f = Alle(!wert);
            e.VerhaltenAnwenden();
            // Checks the starting state first, so that a failure after the next call can be blamed
            // on option n.
            ASSERT_EQ(Beobachten(e), f) << "option " << n;
            f[n] = wert;
            e.VerhaltenAnwenden();
            EXPECT_EQ(Beobachten(e), f) << "option " << n << (wert ? " on" : " off");
            EXPECT_EQ(e.EditOptionsLesen() & fremdeBits, fremde) << "option " << n;
        }
    }
}

TEST(BehaviourOptions, CaretShapeAndOverwriteModeTakeEffectAtOnce) {
    tSprachUmgebung u;
    TSprachTestEditor& e = u.Editor();
    // The caret is dereferenced below, so the test has to stop here if there is none.
    ASSERT_TRUE(e.Caret);
    tFeeling f = Alle(false);
    e.Feeling = &f;
    // Insert mode with a vertical line: a thin caret of the cell's height.
    e.VerhaltenAnwenden();
    EXPECT_EQ(e.Caret->Breite, 2);
    EXPECT_EQ(e.Caret->Hoehe, 16);
    // Underline: a flat caret of the cell's width.
    f[0] = true;
    e.VerhaltenAnwenden();
    EXPECT_EQ(e.Caret->Breite, 8);
    EXPECT_EQ(e.Caret->Hoehe, 3);

    // Overwrite mode: typing replaces the character under the cursor.
    f[14] = true;
    e.VerhaltenAnwenden();
    // Gives the typed character something to replace. In insert mode the line would end up as
    // "Xabc".
    e.TextEinfuegen("abc", false);
    e.GeheZu(TEditorPos{1, 1});
    char c = 'X';
    e.ZeichenGetippt(c, 1);
    EXPECT_EQ(e.ZeilentextLesen(1), "Xbc");
}

}  // namespace
}  // namespace km
