/*
 * Lines up the account and amount fields of booking lines with their neighbours and completes
 * dates while they are typed. Referenzspalte finds the column of a separator in a nearby line;
 * BuchungszeileAusrichten shifts a finished line to such columns, while VorZeichenAusrichten pads
 * the line just before the separator itself is typed. ZeichenEingabe joins the typing side to the
 * base editor: alignment before the character goes in, date completion after it. Columns count
 * from 1 and string positions from 0, and a reference column of 0 means that there is none.
 */
#include "bookeditor/typing/booking_line_format.h"

#include <algorithm>
#include <cctype>

#include "accounts/chart/account_tables.h"
#include "base/settings/firm_settings.h"
#include "base/text/date_codes.h"
#include "bookeditor/colouring/syntax_colouring.h"
#include "bookeditor/editor/account_snapshot.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/record/booking_record.h"

namespace km {

namespace {

// Padding that would make a line longer than this is left out altogether, not shortened.
constexpr std::size_t Zeilenhoechstlaenge = 255;

void EndblanksEntfernen(std::string& z) {
    while (!z.empty() && z.back() == ' ') z.pop_back();
}

// Cuts a "//" comment that follows some text off the line (with the blanks before it)
// and returns it; empty when there is none.
std::string KommentarAbschneiden(std::string& z) {
    // The first "//" counts. "10.01.24 Miete  // offen" is cut to "10.01.24 Miete" and gives "//
    // offen"; a line whose first text is the "//" stays whole.
    const std::size_t p = z.find("//");
    if (p == std::string::npos || z.find_first_not_of(' ') >= p) return {};
    std::string kommentar = z.substr(p);
    z.resize(p);
    EndblanksEntfernen(z);
    return kommentar;
}

// A last word right of column 10 that reads as an amount or a calculation, written as
// the amount. Only on a booking line: a comment line, or a line without the ':' of an
// account field before the word, keeps its words ("* Miete Januar 2024").
void LetztesWortAlsBetrag(std::string& z) {
    if (IstKommentarzeile(z)) return;
    const std::size_t blank = z.rfind(' ');
    // The blank has to stand in column 11 or later, so the word starts in column 12 at the
    // earliest. A blank at the very end means there is no word after it.
    if (blank == std::string::npos || blank + 1 <= 10 || blank + 1 >= z.size()) return;
    // A missing ':' gives npos, which is larger than any position, so this one test covers both no
    // colon and a colon only in the last word.
    if (z.find(':') >= blank) return;
    // The result comes back in the shared BetragsfeldFehler and BetragsfeldWert, so both have to
    // be read before anything else is evaluated. A word that is no amount leaves the line as it
    // is.
    BetragsfeldAuswerten(std::string_view(z).substr(blank + 1));
    if (BetragsfeldFehler) return;
    z = z.substr(0, blank + 1) + BetragFormatieren(0, 2, BetragsfeldWert);
}

// Moves the last `trenner` of the line to the reference column by blanks before its
// word (for the account field: before VAT letters standing in front of it).
void TrennerAusrichten(std::string& z, char trenner, std::int32_t referenz, bool kontofeld) {
    if (referenz <= 0) return;
    const std::size_t s = z.rfind(trenner);
    if (s == std::string::npos) return;
    // The word holding the separator starts after this blank. Words starting in column 11 or
    // earlier are not moved.
    const std::size_t blank = z.rfind(' ', s);
    if (blank == std::string::npos || blank + 1 <= 10) return;
    std::size_t einfuegen = blank + 1;
    if (kontofeld) {
        const std::size_t ende = z.find_last_not_of(' ', blank);
        if (ende != std::string::npos) {
            const std::size_t davor = z.rfind(' ', ende);
            const std::size_t anfang = davor == std::string::npos ? 0 : davor + 1;
            const std::string_view wort = std::string_view(z).substr(anfang, ende + 1 - anfang);
            // The word before the account counts as VAT letters when it consists of these
            // lowercase letters only and is not the first word of the line. The blanks then go in
            // front of it, so letters and account move together.
            if (davor != std::string::npos && wort.find_first_not_of("bravsohn") == std::string_view::npos)
                einfuegen = anfang;
        }
    }
    // With the separator in column 38 and a reference of 42, four blanks go in before the word.
    // Text to the right of them moves along.
    const auto spalte = static_cast<std::int32_t>(s + 1);
    if (spalte < referenz) {
        const auto mehr = static_cast<std::size_t>(referenz - spalte);
        if (z.size() + mehr <= Zeilenhoechstlaenge) z.insert(einfuegen, mehr, ' ');
    } else if (spalte > referenz) {
        // Counts the blanks that can be taken away in front of the field. With the separator in
        // column 45, a reference of 42 and two blanks, only one is removed and the separator ends
        // in column 44.
        std::size_t blanks = 0;
        while (blanks < einfuegen && z[einfuegen - blanks - 1] == ' ') ++blanks;
        // At least one blank stays between the field and what stands before it.
        const std::size_t weg = std::min<std::size_t>(static_cast<std::size_t>(spalte - referenz),
                                                      blanks > 0 ? blanks - 1 : 0);
        z.erase(einfuegen - weg, weg);
    }
}

void Ausrichtungsschritt(std::string& z, char trenner, std::int32_t referenz, bool kontofeld) {
    std::string kommentar = KommentarAbschneiden(z);
    // Needs the comment cut off, so that the last word is the amount, and comes before the
    // alignment, because rewriting the amount can shift or create its separator.
    LetztesWortAlsBetrag(z);
    // The separators of the comment never count: it is put back after the alignment.
    TrennerAusrichten(z, trenner, referenz, kontofeld);
    // The blanks before the comment were cut with it, so the gap is three blanks however often the
    // line is formatted.
    if (!kommentar.empty()) z += "   " + kommentar;
}

// The editor's text as the reference search reads it.
class tEditorzeilen : public tZeilenquelle {
  public:
    // Holds only a reference; the object is meant for a single search while the editor exists.
    explicit tEditorzeilen(const TEditor& e) : E(e) {}
    std::int32_t ZeilenanzahlLesen() const override { return E.ZeilenanzahlLesen(); }
    std::string ZeilentextLesen(std::int32_t n) const override { return E.ZeilentextLesen(n); }

  private:
    const TEditor& E;
};

// Returns the next word from i on and leaves i behind it, so repeated calls walk through the line.
// At the end it returns an empty view. The result points into z.
std::string_view Wort(std::string_view z, std::size_t& i) {
    while (i < z.size() && z[i] == ' ') ++i;
    const std::size_t anfang = i;
    while (i < z.size() && z[i] != ' ') ++i;
    return z.substr(anfang, i - anfang);
}

}  // namespace

bool IstLeerzeile(std::string_view zeile) { return zeile.find_first_not_of(' ') == std::string_view::npos; }


std::int32_t Referenzspalte(const tZeilenquelle& text, std::int32_t zeile, char trenner) {
    const std::int32_t anzahl = text.ZeilenanzahlLesen();
    auto spalteIn = [&](std::int32_t n) -> std::int32_t {
        if (n < 1 || n > anzahl) return 0;
        const std::string z = text.ZeilentextLesen(n);
        if (IstLeerzeile(z) || IstKommentarzeile(z)) return 0;
        const std::size_t p = z.rfind(trenner);
        return p == std::string::npos ? 0 : static_cast<std::int32_t>(p + 1);
    };
    for (std::int32_t i = 1; i <= ReferenzzeilenHoechstens; ++i)
        if (const std::int32_t s = spalteIn(zeile - i)) return s;
    for (std::int32_t i = 1; i <= ReferenzzeilenHoechstens; ++i)
        if (const std::int32_t s = spalteIn(zeile + i)) return s;
    return 0;
}

// The account goes first, because moving it shifts everything to its right; the amount's column is
// right only when it is set afterwards. With both switches off only the blanks at the end are
// removed.
std::string BuchungszeileAusrichten(std::string zeile, const tZeilenausrichtung& a) {
    EndblanksEntfernen(zeile);
    if (a.Konto) Ausrichtungsschritt(zeile, ':', a.Kontospalte, true);
    if (a.Betrag) Ausrichtungsschritt(zeile, a.Dezimaltrenner, a.Betragsspalte, false);
    return zeile;
}

// Pads the line to one character less than the reference, so the next character typed lands on it.
// A line of 30 characters with reference 35 gets four blanks before its last word and is then 34
// long. Returns false, with the line unchanged, when it is already long enough or there is no
// reference.
bool VorLetztemWortAuffuellen(std::string& zeile, std::int32_t referenz) {
    const auto ziel = static_cast<std::size_t>(std::max(referenz - 1, 0));
    if (zeile.size() >= ziel || ziel > Zeilenhoechstlaenge) return false;
    const std::size_t blank = zeile.rfind(' ');
    const std::size_t anfang = blank == std::string::npos ? 0 : blank + 1;
    zeile.insert(anfang, ziel - zeile.size(), ' ');
    return true;
}

// The date may be the first or the second word; the second call of Wort goes on where the first
// one stopped.
bool BeginntMitDatum(std::string_view zeile) {
    std::size_t i = 0;
    const std::string_view erstes = Wort(zeile, i);
    if (!erstes.empty() && DatumBewerten(erstes).Gueltig()) return true;
    const std::string_view zweites = Wort(zeile, i);
    return !zweites.empty() && DatumBewerten(zweites).Gueltig();
}

std::string DatumAusTagMonat(std::string_view ziffern, std::int32_t jahr) {
    if (ziffern.size() != 4 ||
        !std::all_of(ziffern.begin(), ziffern.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return {};
    // Brings the year to 0..99 even if it is negative. Digits "1503" with the year 2024 give
    // "15.03.24".
    const std::int32_t jj = ((jahr % 100) + 100) % 100;
    std::string datum = std::string(ziffern.substr(0, 2)) + '.' + std::string(ziffern.substr(2, 2)) + '.' +
                        static_cast<char>('0' + jj / 10) + static_cast<char>('0' + jj % 10);
    return DatumBewerten(datum).Gueltig() ? datum : std::string();
}

char Dezimaltrenner(std::int32_t editortyp) {
    return (Daten.Hochkomma || editortyp == EditortypStueckliste) ? '.' : ',';
}

// The reference columns are searched around the editor's current line, so `zeile` has to be the
// text of that line. The decimal separator is set before the search that uses it.
std::string BuchungszeileFormatieren(tKalmorenEditor& editor, const std::string& zeile) {
    const tEditorzeilen text(editor);
    tZeilenausrichtung a;
    a.Konto = Editorschalter.BuchungssatzZentrieren;
    a.Betrag = Editorschalter.BetragZentrieren;
    a.Dezimaltrenner = Dezimaltrenner(editor.Editortyp);
    if (a.Konto) a.Kontospalte = Referenzspalte(text, editor.Zeilennummer, ':');
    if (a.Betrag) a.Betragsspalte = Referenzspalte(text, editor.Zeilennummer, a.Dezimaltrenner);
    return BuchungszeileAusrichten(zeile, a);
}

void ZeileFormatieren(tKalmorenEditor& editor) {
    if (editor.Editortyp != EditortypBuchungen || editor.NurLesenLesen()) return;
    editor.ArbeitszeileSichern();
    const std::int32_t n = editor.Zeilennummer;
    const std::string alt = editor.ZeilentextLesen(n);
    const std::string neu = BuchungszeileFormatieren(editor, alt);
    // A line that is already in shape is not replaced.
    if (neu != alt) editor.ZeileNachNummerErsetzen(n, neu);
    // The move is no undo step of its own: one undo takes the formatting back.
    if (editor.CursorSetzen({std::min(n + 1, editor.ZeilenanzahlLesen()), 1}))
        editor.AlleAnsichtenNeuZeichnen();
    else
        editor.CaretAktualisieren();
}

// ---- The typed-character hook ----

void tKalmorenEditor::ZeichenEingabe(char& zeichen, std::int32_t wiederholung) {
    // A copy, because the base receives the character by reference and may change it before the
    // date completion looks at it.
    const char getippt = zeichen;
    // A prefix key or the incremental search takes the character as a command.
    const bool alsText = Praefix == 0 && LetzteSuchaktion != faIncSearch && !NurLesenLesen() && Cursorzeile;
    // Has to run before the base inserts the character: the padding moves the cursor to the
    // reference column, and the separator is then typed there.
    if (alsText) VorZeichenAusrichten(getippt);
    TNotMEditor::ZeichenEingabe(zeichen, wiederholung);
    if (alsText) DatumVervollstaendigen(getippt);
}

// Replaces the whole cursor line as one undo step. The old line is saved for undo before the
// working line is changed, and the redo list is dropped because it no longer fits the new text.
// Text beyond MaxSpalte is cut and the cursor column is kept within 1..MaxSpalte.
void tKalmorenEditor::CursorzeileErsetzen(std::string_view text, std::int32_t spalte) {
    UndoZeilenSichern(Cursorzeile, Cursorzeile);
    ArbeitszeileSicherstellen();
    UndoGruppeSetzen(ugReplaceLine);
    std::string& arbeit = Dokument->Arbeitszeile;
    arbeit.assign(text.substr(0, std::min<std::size_t>(text.size(), MaxSpalte)));
    Dokument->Geaendert = true;
    RedolisteLeeren();
    ZeileGeaendert(Cursorzeile);
    if (CursorSetzen({Zeilennummer, std::clamp(spalte, 1, MaxSpalte)}))
        AlleAnsichtenNeuZeichnen();
    else
        CursorzeileNeuZeichnen();
}

// Pads the line when the decimal separator or the ':' of an account is about to be typed. It
// returns false and changes nothing unless the switch is on, a reference column lies ahead of the
// cursor, the line starts with a date and the last word fits the separator.
bool tKalmorenEditor::VorZeichenAusrichten(char zeichen) {
    const char dezimal = Dezimaltrenner(Editortyp);
    const bool betrag = zeichen == dezimal && Editorschalter.BetragZentrieren &&
                        (Editortyp == EditortypBuchungen || Editortyp == EditortypStueckliste);
    const bool konto = zeichen == ':' && Editorschalter.BuchungssatzZentrieren && Editortyp == EditortypBuchungen;
    if (!betrag && !konto) return false;
    std::string zeile = ZeilentextLesen(Zeilennummer);
    EndblanksEntfernen(zeile);
    // Only while the line is typed at its end.
    if (Spalte <= static_cast<std::int32_t>(zeile.size())) return false;
    const tEditorzeilen text(*this);
    const std::int32_t referenz = Referenzspalte(text, Zeilennummer, zeichen);
    if (referenz <= 0 || Spalte >= referenz || !BeginntMitDatum(zeile)) return false;
    const std::size_t blank = zeile.rfind(' ');
    const std::string_view letztes =
        std::string_view(zeile).substr(blank == std::string::npos ? 0 : blank + 1);
    if (letztes.empty()) return false;
    if (betrag) {
        // Only a word of digits and number signs is moved as an amount; on a booking line an
        // account's ':' must already stand in the line.
        if (letztes.find_first_not_of("0123456789',-.") != std::string_view::npos) return false;
        if (Editortyp == EditortypBuchungen && zeile.find(':') == std::string::npos) return false;
    } else {
        // The word has to be a known account. Without an account source nothing is aligned.
        const tKontenquelle* konten = EditorKontenquelle ? EditorKontenquelle() : nullptr;
        if (!konten || konten->KontoFinden(letztes) <= 0) return false;
    }
    // `letztes` points into `zeile`, so it must not be used after this call.
    if (!VorLetztemWortAuffuellen(zeile, referenz)) return false;
    CursorzeileErsetzen(zeile, static_cast<std::int32_t>(zeile.size()) + 1);
    return true;
}

// Turns four digits for day and month into a full date as soon as the fourth one is typed. The
// cast keeps characters above 127 within the range isdigit accepts.
bool tKalmorenEditor::DatumVervollstaendigen(char zeichen) {
    if (Editortyp != EditortypBuchungen || !std::isdigit(static_cast<unsigned char>(zeichen))) return false;
    const std::string zeile = ZeilentextLesen(Zeilennummer);
    if (zeile.size() <= 3 || Spalte <= 4 || Spalte - 1 > static_cast<std::int32_t>(zeile.size())) return false;
    // With at most one blank in the line, the digits belong to its first or second word, where
    // BeginntMitDatum expects a date.
    if (std::count(zeile.begin(), zeile.end(), ' ') > 1) return false;
    // The year of the year directory the file lies in, for relative and full names.
    const std::int32_t jahr = BuchungsjahrAusName(DateinameLesen(), 0);
    if (jahr <= 0) return false;
    // The cursor already stands behind the new digit, so the four characters before it start at
    // position Spalte - 5: for "1503" and column 5 that is 0.
    const auto anfang = static_cast<std::size_t>(Spalte - 5);
    const std::string datum = DatumAusTagMonat(std::string_view(zeile).substr(anfang, 4), jahr);
    if (datum.empty()) return false;
    const std::string neu = zeile.substr(0, anfang) + datum + " " + zeile.substr(anfang + 4);
    std::string ohneEnde = neu;
    EndblanksEntfernen(ohneEnde);
    // After "1503" alone the line is "15.03.24 " and the cursor goes to column 10, behind the
    // added blank. If text follows the date, the cursor goes behind the last word instead.
    CursorzeileErsetzen(neu, static_cast<std::int32_t>(std::max(ohneEnde.size() + 1, anfang + datum.size() + 2)));
    return true;
}

}  // namespace km
