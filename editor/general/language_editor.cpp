/*
 * Supplies the German and English wording the general editor asks for in its questions and
 * notices, and carries the user's behaviour options between settings, options page and editor. The
 * language is looked up again on each request, so a text follows the current setting while strings
 * already handed out stay as they were. Options travel as a flag array indexed by option number:
 * stored text or ticked checklist entries fill the array, and VerhaltenAnwenden turns it into
 * editor state. Until that method runs, a change to the array has no effect on the editor fields
 * it sets. The option number ties everything together, from the text table and the checklist rows
 * to the stored characters.
 */
#include "editor/general/language_editor.h"

#include <algorithm>

#include "base/settings/ini_file.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "forms/control_helpers.h"
#include "forms/language.h"

namespace km {

namespace {

// Texts the editor keeps as short strings are cut here, as the message boxes expect.
constexpr std::size_t KurztextLaenge = 255;

struct tVerhaltenstexte {
    std::string_view Deutsch;
    std::string_view Englisch;
};

// The texts of the options page, in option order. The typing slips of the English texts
// are the texts the users know; the two blanks after "KC" are part of the texts.
constexpr std::array<tVerhaltenstexte, VerhaltenAnzahl> Verhaltenstexte{{
    {"Unterstreichungscursor statt Blockcursor für \"Einfg\""_cp,
     "Underline Cursor instead of vertical line Cursor for \"ins\""},
    {"Cursorform für Überschr/Einfg vertauschen"_cp, "interchange cusor shape for Insert/Overwrite"},
    {"Block markieren nach Einfügen"_cp, "mark block after paste"},
    {"Cursor an Blockanfang nach Einfügen"_cp, "Cursor to block begin after paste"},
    {"Cursor außerhalb des Textbereichs zulassen"_cp, "Allow Cursor outside text area"},
    {"Dauerhafte Textmarkierung mit Maus"_cp, "Persistent Blocks with mouse"},
    {"Texteingabe überschreibt keinen markierten Block"_cp, "typing text does not overwrite block"},
    {"Beginn Textmarkierung nur bei Mausstillstand"_cp, "Begin text selection only if mouse does not move"},
    {"Strg-KC  Blockmarkierung verbleibt bei Quelle"_cp, "Ctrl-KC  block marker remains at source"},
    {"Nur Strg-Entf löscht flüchtigen Block, nicht Entf allein"_cp,
     "Only Ctrl-Del deletes transient block, not Del alone"},
    {"Lege BAK-Dateien beim Sichern an"_cp, "Create BAK files when saving"},
    {"Bei Suchwortmarkierung sofort an erstes Auftreten springen"_cp,
     "auto jump to first occurence of locate string"},
    {"Bei Such- bzw. Austauschdialog Wort bei Cursor als Std. übernehmen"_cp,
     "Take word under cursor for default value in search/replace dialog"},
    {"Cursor Wort rechts/links an Leerzeichen statt Buchstaben orientieren"_cp,
     "Cursor word right/left orientate to spaces instead of characters"},
    {"Editor in Überschreibe-Modus starten"_cp, "Start editor in overwrite mode"},
    {"ASCII Steuerzeichen als Buchstaben darstellen"_cp, "Show ASCII control codes as letters"},
    {"Drag and Drop von Text mit linker statt rechter Maustaste"_cp,
     "Drag and Drop text with left instead of right mouse button"},
}};

// The options the default set switches on.
constexpr std::array<std::int32_t, 7> VorbelegteOptionen{0, 2, 3, 4, 5, 6, 8};

bool IstDeutsch() {
    return SpracheLesen() == tLanguage::tLngGerman;
}

// Cuts by bytes, not by words, so a long text simply ends in mid-sentence.
std::string Kurztext(std::string text) {
    if (text.size() > KurztextLaenge) text.resize(KurztextLaenge);
    return text;
}

}  // namespace

// Replaces the whole shared record with a fresh one, so EditorEinstellungen has to be set after
// this call, not before it.
void SprachebeneInitialisieren() {
    Sprachebene = tSprachebene{};
}

std::string TGeneralLanguageEditor::SprachText(std::string_view deutsch, std::string_view englisch) {
    return std::string(IstDeutsch() ? deutsch : englisch);
}

// Forms a pair with Dezimaltrennzeichen: the two must always differ, or the column sum could not
// tell grouping from decimals. German reads 1.234,56 where English reads 1,234.56.
char TGeneralLanguageEditor::Tausendertrennzeichen() const {
    return IstDeutsch() ? '.' : ',';
}

char TGeneralLanguageEditor::Dezimaltrennzeichen() const {
    return IstDeutsch() ? ',' : '.';
}

void TGeneralLanguageEditor::MeldungSpalteEinfuegen(std::string& text) {
    text = SprachText(
        "Der einzufügende Text stellt eine Spalte dar, der Editor ist aber nicht auf Spaltenblock gesetzt. "
        "Jetzt auf Spaltenblock umschalten?"_cp,
        "The text to insert represents a column, but the editor is not set to column block mode. "
        "Switch to column block mode now?");
}

void TGeneralLanguageEditor::MeldungKeineSpalte(std::string& text) {
    text = SprachText("Der einzufügende Text stellt keine Spalte dar. Spaltenblock wird abgeschaltet!"_cp,
                      "The text to insert does not represent a column. Turning column block mode off!");
}

void TGeneralLanguageEditor::MeldungDateiGeaendert(std::string& text) {
    if (IstDeutsch())
        text = std::string("Die Datei wurde von einem anderen Editor abgespeichert, in "_cp) + EditorBezeichnung +
               std::string(" sind aber auch Änderungen gemacht worden! Sollen die Änderungen vom externen "
                           "Editor in "_cp) +
               EditorBezeichnung + std::string(" übernommen werden?"_cp);
    else
        text = "The file was saved by another editor, and in " + EditorBezeichnung +
               " also changes were made! Do you want to get a refresh with the changes of the other editor?";
    // The editor's name makes the length variable, and the German text holds it twice. Its fixed
    // part has 166 characters, so a name of 44 still fits (254), while one of 45 gives 256 and
    // loses the final question mark.
    text = Kurztext(std::move(text));
}

void TGeneralLanguageEditor::MeldungKeineTextdatei(std::string& text) {
    text = SprachText(
        "Die Datei ist vermutlich keine Textdatei. Trotzdem Inhalt der Datei in den Editor kopieren?"_cp,
        "The file is probably not a text file. Copy the content of the file into the editor anyway?");
}

void TGeneralLanguageEditor::MeldungNichtVeraendert(std::string& text) {
    text = SprachText("Datei wurde nicht verändert."_cp, "File has not been changed.");
}

void TGeneralLanguageEditor::StrgName(std::string& text) {
    text = SprachText("Strg", "Ctrl");
}

void TGeneralLanguageEditor::MeldungSchreibgeschuetzt(std::string& text) {
    text = SprachText("Die Datei ist schreibgeschützt !"_cp, "The file is write-protected !");
}

void TGeneralLanguageEditor::MeldungDocNurLesen(std::string& text) {
    text = SprachText("MS-DOC-Dateien können mit diesem Editor nur gelesen, nicht aber geschrieben werden."_cp,
                      "This editor can only read and not write MS DOC files.");
}

void TGeneralLanguageEditor::MeldungDruckfehler(std::string& text) {
    text = SprachText("Das Ausdrucken ist fehlgeschlagen.", "Printing has failed.");
}

// Only switches options on; those already set outside the default list stay set. The editor itself
// does not change until VerhaltenAnwenden is called.
void TGeneralLanguageEditor::VerhaltenVorbelegen() {
    if (!Feeling) return;
    for (std::int32_t n : VorbelegteOptionen) (*Feeling)[n] = true;
}

void TGeneralLanguageEditor::VerhaltenSchreiben(const std::string& abschnitt) {
    if (!Feeling || !Sprachebene.EditorEinstellungen) return;
    Sprachebene.EditorEinstellungen->WertSchreiben(abschnitt, std::string(VerhaltenSchluessel),
                                                   VerhaltenAlsText(*Feeling));
}

// Reads the stored options and applies them at once. Without an option array or a settings object
// nothing happens, and the editor keeps its present behaviour.
void TGeneralLanguageEditor::VerhaltenLesen(const std::string& abschnitt) {
    if (!Feeling || !Sprachebene.EditorEinstellungen) return;
    // The fallback is a row of "O", meaning all options off. It is not the default set of
    // VerhaltenVorbelegen, whose choices are overwritten when this fallback is used.
    const std::string text = Kurztext(Sprachebene.EditorEinstellungen->WertLesen(
        abschnitt, std::string(VerhaltenSchluessel), std::string(VerhaltenAnzahl, 'O')));
    VerhaltenAusText(text, *Feeling);
    VerhaltenAnwenden();
}

// Spreads the flags over three places: bits of the edit options, fields of this editor, and one
// field of the document. The indices are the positions in the text table, so inserting an option
// in the middle means renumbering here, in the default list and in texts already stored.
void TGeneralLanguageEditor::VerhaltenAnwenden() {
    if (!Feeling) return;
    const tFeeling& f = *Feeling;
    // Each bit goes through the option setter on its own, as the user would set it.
    auto bitSetzen = [this](TEditOpt bit, bool an) {
        // Read afresh for each bit, so that the previous call's result is kept and not overwritten
        // by an older copy.
        TEditOpt optionen = EditOptionsLesen();
        if (an)
            optionen |= bit;
        else
            optionen &= ~bit;
        EditOptionsSetzen(optionen);
    };
    CursorformSetzen(f[0] ? csUnderline : csVertical);
    bitSetzen(eoInvertInsOvrCursor, f[1]);
    bitSetzen(eoJumpWordSpace, f[13]);
    EinfuegungMarkiertLassen = f[2];
    EinfuegungCursorAmAnfang = f[3];
    CursorHinterZeilenende = f[4];
    KlickHebtLeerblockAuf = f[7];
    SuchwortUebernehmen = f[12];
    // Inverted: the option asks for overwrite mode, the setter takes insert mode.
    EinfuegemodusSetzen(!f[14]);
    bitSetzen(eoPersistentBlocks, f[5]);
    // Inverted as well: the option says that typing spares the block, so a set flag clears the
    // bit.
    bitSetzen(eoOverwriteBlock, !f[6]);
    BlockkopieUnmarkiert = f[8];
    EntfLaesstBlock = f[9];
    SteuerzeichenZeigen = f[15];
    ZiehenMitLinks = f[16];
    bitSetzen(eoCreateBackups, f[10]);
    // Belongs to the document, not to this view, so the view that applies its options last decides
    // for all views of the same document.
    Dokumentfelder().SuchwortSprung = f[11];
}

void SprachHinweisSetzen(tSteuerelement& control, std::string_view deutsch, std::string_view englisch) {
    HinweisSetzen(control, TGeneralLanguageEditor::SprachText(deutsch, englisch));
}

// A number outside the table gives an empty text instead of reading past its end.
std::string Verhaltenstext(std::int32_t n) {
    if (n < 0 || n >= VerhaltenAnzahl) return {};
    const tVerhaltenstexte& t = Verhaltenstexte[static_cast<std::size_t>(n)];
    return TGeneralLanguageEditor::SprachText(t.Deutsch, t.Englisch);
}

// Row n must stay option n, because both transfer routines below go by position. Fill the list
// before VerhaltenInCheckliste, which only reaches rows that already exist.
void VerhaltenstexteEintragen(tCheckliste& liste) {
    liste.EintraegeLeeren();
    for (std::int32_t n = 0; n < VerhaltenAnzahl; ++n) liste.EintragHinzufuegen(TextZuUtf8(Verhaltenstext(n)));
}

void VerhaltenInCheckliste(tCheckliste& liste, const tFeeling& optionen) {
    const std::int32_t anzahl = std::min(liste.EintragAnzahl(), VerhaltenAnzahl);
    for (std::int32_t n = 0; n < anzahl; ++n) liste.AngehaktSetzen(n, optionen[static_cast<std::size_t>(n)]);
}

// Options without a row keep their value; an empty list therefore changes nothing.
void VerhaltenAusCheckliste(const tCheckliste& liste, tFeeling& optionen) {
    const std::int32_t anzahl = std::min(liste.EintragAnzahl(), VerhaltenAnzahl);
    for (std::int32_t n = 0; n < anzahl; ++n) optionen[static_cast<std::size_t>(n)] = liste.Angehakt(n);
}

// One character per option, in option order: with only 0 and 2 on, the text starts "XOXO". This
// order is the stored format.
std::string VerhaltenAlsText(const tFeeling& optionen) {
    std::string text;
    text.reserve(VerhaltenAnzahl);
    for (bool an : optionen) text += an ? 'X' : 'O';
    return text;
}

// Any character but "X" or "x" counts as off. A short text leaves the remaining options untouched:
// "XO" sets option 0, clears option 1 and keeps option 2 as it was. Surplus characters are
// ignored.
void VerhaltenAusText(std::string_view text, tFeeling& optionen) {
    const std::size_t anzahl = std::min(text.size(), optionen.size());
    for (std::size_t i = 0; i < anzahl; ++i) optionen[i] = text[i] == 'X' || text[i] == 'x';
}

}  // namespace km
