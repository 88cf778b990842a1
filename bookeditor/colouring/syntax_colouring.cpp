/*
 * Turns one line of an editor's text into pairs of foreground and background classes, one pair per
 * 1-based column, with rules chosen by the kind of file being edited. ZeileFaerben fetches the
 * line, colours and cuts off its comment, and hands the rest to the painter for that kind, which
 * writes through tFarbziel so that only the requested columns change. Some lines depend on what
 * stands above them; ZustandAn works that state out by scanning downwards and keeps marks, so
 * edits must be reported through AbZeileVergessen or AllesVergessen. Account questions go to
 * Konten, and the checks that need it paint nothing when it is null.
 */
#include "bookeditor/colouring/syntax_colouring.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "accounts/bookings/account_pairs.h"
#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_file.h"
#include "accounts/positions/positions.h"
#include "base/text/amounts.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"

namespace km {

namespace {

// Indexed by class minus Syntaxfarbe::Erste, so the order here must follow the order of the class
// constants; a class inserted in one place only would shift the names of those after it.
constexpr std::array<std::string_view, 24> Namen = {"falsch",
                                                    "Korr",
                                                    "Kommentar",
                                                    "Sternkommando",
                                                    "ZeileProKonto",
                                                    "OK_Aufwand",
                                                    "OK_Neutral",
                                                    "OK_Ertrag",
                                                    "OK_Sonder",
                                                    "OK_Zusatzkosten",
                                                    "falschzeile",
                                                    "Hauptkontenmenge",
                                                    "Unterkontenmenge",
                                                    "Pubef",
                                                    "Pubefbk",
                                                    "BuchungsdialogzeileF",
                                                    "BuchungsdialogzeileB",
                                                    "KontenEigenschaften",
                                                    "ZeileProGegenstand",
                                                    "ZeileProBuchung",
                                                    "ZeileProPosition",
                                                    "Positionsbezeichner",
                                                    "SkriptKontenmenge",
                                                    "Ifbed"};

// Account-property markers of chart lines, in capitals.
constexpr std::array<std::string_view, 31> Eigenschaftsmarken = {
    "(LISTE)",    "(DLISTE)",    "(FIXLISTE)",      "(AFALISTE)",  "(BUCHUNGSNR)", "(BELEGNR)",
    "(AUTOVST)",  "(AUTOVSTV)",  "(AUTOVSTH)",      "(AUTOVSTS)",  "(AUTOUST)",    "(AUTOUSTV)",
    "(AUTOUSTH)", "(AUTOUSTS)",  "(AUTOVSTN)",      "(AUTOVSTVN)", "(AUTOVSTHN)",  "(AUTOVSTSN)",
    "(AUTOUSTN)", "(AUTOUSTVN)", "(AUTOUSTHN)",     "(AUTOUSTSN)", "(AUTOGEWINN)", "(AUTOVERLUST)",
    "(AUTOGV)",   "(DATEVAUTO)", "(DATEVAUSSEREU)", "(VERRECH)",   "(AUTOGEGKTO)", "(AKTIV)",
    "(PASSIV)"};

// Lines are at most this long; longer text is not coloured.
constexpr std::size_t Zeilengrenze = 255;

// Changes only the letters a to z and keeps the length, so a column found in the result is also
// valid in the original text. Umlauts stay as they are, which the callers looking for keywords
// have to allow for.
std::string Gross(std::string_view t) {
    std::string r(t);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

bool BeginntMit(std::string_view t, std::string_view anfang) {
    return t.size() >= anfang.size() && t.substr(0, anfang.size()) == anfang;
}

// Text from 1-based column `spalte` on begins with `wort`.
bool StehtAb(std::string_view t, std::size_t spalte, std::string_view wort) {
    // The size test comes first because substr throws when its start lies beyond the end; a line
    // that ends just before the column yields an empty rest and simply does not match.
    return spalte >= 1 && t.size() >= spalte - 1 && BeginntMit(t.substr(spalte - 1), wort);
}

// Sets one side of the pairs for columns von..bis, clipped to the painted columns.
void Setzen(std::vector<TColorIndex>& farben, std::int32_t von, std::int32_t bis, std::int32_t erste,
            std::int32_t letzte, std::uint8_t klasse, bool vordergrund) {
    // With painted columns 10 to 20, a request for 5 to 12 becomes 10 to 12 and one for 1 to 9
    // becomes empty. Callers rely on this and pass ranges that reach outside the line or have
    // their end before their start.
    von = std::max(von, erste);
    bis = std::min(bis, letzte);
    if (von > bis) return;
    if (farben.size() < static_cast<std::size_t>(bis) + 1) farben.resize(static_cast<std::size_t>(bis) + 1);
    for (std::int32_t i = von; i <= bis; ++i) {
        if (vordergrund)
            farben[static_cast<std::size_t>(i)].Vordergrund = klasse;
        else
            farben[static_cast<std::size_t>(i)].Hintergrund = klasse;
    }
}

// Binds the colour array and the painted columns for the duration of one call. It holds a
// reference to the array, so it must not outlive the caller's vector.
struct tFarbziel {
    std::vector<TColorIndex>& farben;
    std::int32_t erste;
    std::int32_t letzte;
    void Vorn(std::int32_t von, std::int32_t bis, std::uint8_t k) const {
        Setzen(farben, von, bis, erste, letzte, k, true);
    }
    void Hinten(std::int32_t von, std::int32_t bis, std::uint8_t k) const {
        Setzen(farben, von, bis, erste, letzte, k, false);
    }
};

// Signed, because the column arithmetic goes below 1 and compares against ends such as a - 1,
// which would wrap around in an unsigned type.
std::int32_t Laenge(const std::string& t) {
    return static_cast<std::int32_t>(t.size());
}

// Column of the first character at or after column `ab` that is (or is not) a blank;
// one past the text when there is none.
std::int32_t Suche(const std::string& t, std::int32_t ab, bool blank) {
    // For "ab  cd" a search from 3 for a non-blank gives 5, and a search from 1 for a blank gives
    // 3. A start already past the text comes back unchanged, so callers test for "greater than the
    // length" and not for one particular value.
    std::int32_t i = std::max(ab, 1);
    while (i <= Laenge(t) && (t[static_cast<std::size_t>(i - 1)] == ' ') != blank) ++i;
    return i;
}

// Expects the line in capitals and already known to start with three stars, as column 4 is the
// first one after them. ELSE, END and BEDINGUNG match as beginnings, so a longer word starting
// with them counts too.
bool IstBedingungszeile(const std::string& gross) {
    return StehtAb(gross, 4, "BEDINGUNG") || StehtAb(gross, 4, "IF ") || StehtAb(gross, 4, "DF ") ||
           StehtAb(gross, 4, "ELSE") || StehtAb(gross, 4, "END");
}

// A sub-group line of a chart: three stars, two blanks, unbalanced brackets.
int Untergruppenschritt(const std::string& t) {
    // Gives the direction only, not the number of surplus brackets: "***  Name (" opens one level
    // with +1, "***  )" closes one with -1, and a line with as many opening as closing brackets is
    // no sub-group line.
    if (t.size() < 6 || !BeginntMit(t, "***") || t[3] != ' ' || t[4] != ' ') return 0;
    const auto auf = std::count(t.begin(), t.end(), '(');
    const auto zu = std::count(t.begin(), t.end(), ')');
    return auf > zu ? 1 : (zu > auf ? -1 : 0);
}

// Needs capitals. The first eight characters, "***KONTO", are enough to decide, which is why
// ZustandFortschreiben converts no more than those.
bool IstKontozeile(const std::string& gross) {
    return gross.size() > 3 && BeginntMit(gross, "***") && StehtAb(gross, 4, "KONTO");
}

// A quantity: digits with at most one '.', ',' or apostrophe.
bool IstAnzahl(std::string_view w) {
    // "12" and "1.000" pass; "1.000,50" fails for its two separators and "," for having no digit.
    // The position of the separator is not looked at.
    if (w.empty()) return false;
    int trenner = 0, ziffern = 0;
    for (char c : w) {
        if (c >= '0' && c <= '9')
            ++ziffern;
        else if (c == '.' || c == ',' || c == '\'')
            ++trenner;
        else
            return false;
    }
    return ziffern > 0 && trenner <= 1;
}

}  // namespace

// Gives an empty name for a class outside the table, so the subtraction below can neither wrap nor
// run past the end.
std::string_view SyntaxfarbenName(std::uint8_t klasse) {
    if (klasse < Syntaxfarbe::Erste || klasse > Syntaxfarbe::Letzte) return {};
    return Namen[klasse - Syntaxfarbe::Erste];
}

std::int32_t tTabellenKontenquelle::KontoFinden(std::string_view bezeichnung) const {
    // As km::KontoFinden, without its error line for a number used twice: painting
    // would write it for every painted line on every repaint.
    if (bezeichnung.size() == 1) return Konten.Buchstabenkonto[static_cast<unsigned char>(bezeichnung[0])];
    // One character was answered above from the table of letter accounts, indexed as unsigned so
    // that bytes above 127 do not become negative. Two to nine characters go to the number index;
    // other lengths cannot be an account. The answer 0 means not found, and KontenfeldPruefen
    // treats it so.
    if (bezeichnung.size() < 2 || bezeichnung.size() > 9) return 0;
    const tNummerneintrag* e = Konten.Nummernindex.Finden(bezeichnung);
    return e ? e->Letztes : 0;
}

bool tTabellenKontenquelle::KontoInMenge(std::int32_t konto, int menge) const {
    return km::KontoInMenge(konto, menge);
}

bool tTabellenKontenquelle::AutoGegenkontoEinsetzen(std::string& zeile, std::size_t doppelpunkt) const {
    return km::AutoGegenkontoEinsetzen(zeile, doppelpunkt);
}

bool tTabellenKontenquelle::KontenmengeBekannt(const std::string& name) const {
    return km::KontenmengeBekannt(name, true);
}

bool tTabellenKontenquelle::IstPositionszeichen(char c) const {
    return Positionen.IstPositionszeichen[static_cast<unsigned char>(c)];
}

// The names are stored in capitals because VorlagenzeileFaerben compares capitals. Setting an
// empty list still counts as knowing the dialog: every closed <name> is then marked as wrong,
// whereas before the first call none is marked.
void tSyntaxfaerber::ElementnamenSetzen(std::vector<std::string> namen) {
    Elementnamen.clear();
    for (const std::string& n : namen) Elementnamen.push_back(Gross(n));
    DialogBekannt = true;
}

// ---- Line states ----

void tSyntaxfaerber::AbZeileVergessen(std::int32_t n) {
    // Merkpunkte[k] follows from the lines above k * Merkabstand + 1.
    const std::size_t behalten = n <= 1 ? 1 : static_cast<std::size_t>((n - 1) / Merkabstand + 1);
    if (Merkpunkte.size() > behalten) Merkpunkte.resize(behalten);
    if (FolgeZeile > n) FolgeZeile = 0;
    if (AnfrageZeile > n) AnfrageZeile = 0;
}

// Also drops the first mark, which AbZeileVergessen keeps. The remembered booking modes depend on
// the accounts as well as on the text, because KONTO lines are classified through Konten.
void tSyntaxfaerber::AllesVergessen() {
    Merkpunkte.clear();
    FolgeZeile = 0;
    AnfrageZeile = 0;
}

// Carries the state at the start of a line over that line, giving the state at the start of the
// next. It must see each line once and in order, which ZustandAn ensures; it works on the
// unshortened text.
void tSyntaxfaerber::ZustandFortschreiben(const std::string& zeile, tZustand& z) const {
    if (Typ == EditortypKontenplan) {
        // Clamped at 0, so a surplus closing line does not lower the level of the groups that
        // follow it.
        z.Ebene = std::max(0, z.Ebene + Untergruppenschritt(zeile));
        return;
    }
    if (Typ == EditortypSkript) {
        // Only a line that is exactly "***[" switches the per-account lines on; another line
        // starting with three stars switches them off, and the remaining lines leave the state
        // alone.
        if (BeginntMit(zeile, "***")) z.ProKonto = zeile == "***[";
        return;
    }
    if (Typ != EditortypBuchungen || zeile.size() < 8) return;
    if (!BeginntMit(zeile, "***") || !IstKontozeile(Gross(zeile.substr(0, 8)))) return;
    // The account field starts at column 10 at the earliest, after "***KONTO" and a separator. A
    // KONTO line with nothing there ends the simplified mode and returns to normal bookings.
    if (zeile.size() < 10) {
        z.Modus = tBuchungszeilentyp::bzNormal;
        return;
    }
    const std::int32_t a = Suche(zeile, 10, false);
    const std::int32_t e = Suche(zeile, a, true) - 1;
    // Only the returned side is wanted here, so painting is off and the column range is empty. A
    // field that is missing or wrong also returns false and therefore leads to the expense mode.
    std::vector<TColorIndex> ohne;
    const bool ertrag = KontenfeldPruefen(zeile, a, e, false, ohne, 0, -1);
    z.Modus = ertrag ? tBuchungszeilentyp::bzKontoErtrag : tBuchungszeilentyp::bzKontoAufwand;
}

tSyntaxfaerber::tZustand tSyntaxfaerber::ZustandAn(std::int32_t n) {
    if (n < 1) n = 1;
    if (n == AnfrageZeile) return AnfrageZustand;
    if (Merkpunkte.empty()) Merkpunkte.push_back(tZustand{});
    // Index of the last mark line at or above n. Fewer marks may exist so far, so the start below
    // is the lower of the two.
    const std::size_t k = static_cast<std::size_t>((n - 1) / Merkabstand);
    // The nearest known state above: the line after the last request, or a mark.
    std::size_t m = std::min(k, Merkpunkte.size() - 1);
    std::int32_t zeile = static_cast<std::int32_t>(m) * Merkabstand + 1;
    tZustand z = Merkpunkte[m];
    // Prefers the line after the last request when it lies closer to n than the mark does. The
    // unset value 0 fails the first comparison, as a mark line is at least 1.
    if (FolgeZeile > zeile && FolgeZeile <= n) {
        zeile = FolgeZeile;
        z = FolgeZustand;
    }
    const std::int32_t anzahl = Zeilen.ZeilenanzahlLesen();
    // Reads line `zeile` into `zustand`, which then holds the state at the next line;
    // a state at the start of a mark line not yet remembered is remembered.
    const auto weiter = [&](std::int32_t& zl, tZustand& zustand) {
        ZustandFortschreiben(Zeilen.ZeilentextLesen(zl), zustand);
        ++Gescannt;
        ++zl;
        // A mark is added only when its index equals the current number of marks. So the list
        // grows without gaps, and scanning a stretch again adds nothing twice.
        if ((zl - 1) % Merkabstand == 0 &&
            static_cast<std::size_t>((zl - 1) / Merkabstand) == Merkpunkte.size())
            Merkpunkte.push_back(zustand);
    };
    while (zeile < n && zeile <= anzahl) weiter(zeile, z);
    AnfrageZeile = n;
    AnfrageZustand = z;
    FolgeZeile = n;
    FolgeZustand = z;
    // Reads one line ahead, so that a request for n + 1 finds its state ready. FolgeZeile is
    // passed by reference and is moved on to n + 1 by the call.
    if (n <= anzahl) weiter(FolgeZeile, FolgeZustand);
    return z;
}

tBuchungszeilentyp tSyntaxfaerber::BuchungszeilentypAn(std::int32_t n) {
    if (Typ != EditortypBuchungen) return tBuchungszeilentyp::bzNormal;
    return ZustandAn(n).Modus;
}

std::int32_t tSyntaxfaerber::KontplanEbeneAn(std::int32_t n) {
    if (Typ != EditortypKontenplan) return 0;
    return ZustandAn(n).Ebene;
}

// ---- One line ----

void tSyntaxfaerber::ZeileFaerben(std::int32_t n, std::vector<TColorIndex>& farben, std::int32_t erste,
                                  std::int32_t letzte, const tToenung& toenen) {
    // Paints over what the caller left in the array and clears nothing: columns that no rule
    // touches keep their pairs. Entry 0 belongs to no column. The array is enlarged before the
    // line number is checked, so it covers the painted columns even when the line does not exist.
    if (erste < 1) erste = 1;
    if (letzte < erste) return;
    if (farben.size() < static_cast<std::size_t>(letzte) + 1)
        farben.resize(static_cast<std::size_t>(letzte) + 1);
    if (n < 1 || n > Zeilen.ZeilenanzahlLesen()) return;
    std::string text = Zeilen.ZeilentextLesen(n);
    if (text.size() > Zeilengrenze) text.resize(Zeilengrenze);
    const tFarbziel ziel{farben, erste, letzte};
    // The tint is optional, and its place in the order matters, since whatever is painted later
    // covers it. Bookings are tinted before their checks so that error marks stay visible; scripts
    // and chart lines are tinted after their own colours.
    const auto toenung = [&] {
        if (toenen) toenen(farben);
    };

    // The comment colour includes the blanks before the slashes: in "ab  // x" columns 3 to 8 are
    // coloured and "ab" remains. The text is cut there so that words in a comment are not checked
    // as dates, accounts or amounts.
    const std::size_t kommentar = text.find("//");
    if (kommentar != std::string::npos) {
        std::size_t k = kommentar;
        while (k > 0 && text[k - 1] == ' ') --k;
        ziel.Vorn(static_cast<std::int32_t>(k) + 1, Laenge(text), Syntaxfarbe::Kommentar);
        text.resize(k);
    }
    // Holds for each kind of file, therefore it is decided before the switch.
    if (!text.empty() && text[0] == '.') {
        ziel.Vorn(1, Laenge(text), Syntaxfarbe::Pubef);
        ziel.Hinten(1, Laenge(text), Syntaxfarbe::Pubefbk);
        toenung();
        return;
    }
    switch (Typ) {
        case EditortypBuchungen:
            BuchungszeileFaerben(n, text, farben, erste, letzte, toenen);
            break;
        case EditortypKontenplan:
            KontplanzeileFaerben(text, farben, erste, letzte, toenen);
            break;
        case EditortypDialogvorlage:
            VorlagenzeileFaerben(text, farben, erste, letzte);
            break;
        case EditortypSkript:
            SkriptzeileFaerben(n, text, farben, erste, letzte, toenen);
            break;
        case EditortypPositionen:
            PositionszeileFaerben(text, farben, erste, letzte, toenen);
            break;
        case EditortypPositionsbestaende:
            if (text.empty()) break;
            if (text[0] == '*')
                ziel.Vorn(1, Laenge(text), Syntaxfarbe::Kommentar);
            else
                PositionswoerterFaerben(text, farben, erste, letzte);
            toenung();
            break;
        case EditortypStueckliste:
            if (text.empty()) break;
            if (text[0] == '*')
                ziel.Vorn(1, Laenge(text), Syntaxfarbe::Kommentar);
            else
                VereinfachtPruefen(text, farben, erste, letzte);
            break;
        case EditortypGegenstaende:
        case EditortypAnfangsbestaende:
            toenung();
            break;
        default:
            break;
    }
}

void tSyntaxfaerber::BuchungszeileFaerben(std::int32_t n, const std::string& text,
                                          std::vector<TColorIndex>& farben, std::int32_t erste,
                                          std::int32_t letzte, const tToenung& toenen) {
    const tFarbziel ziel{farben, erste, letzte};
    // Comes before the test for an empty text because the dialog line is usually blank; the whole
    // painted width is filled, not just the characters present.
    if (n == Dialogzeile) {
        ziel.Vorn(erste, letzte, Syntaxfarbe::BuchungsdialogzeileF);
        ziel.Hinten(erste, letzte, Syntaxfarbe::BuchungsdialogzeileB);
        return;
    }
    if (text.empty()) return;
    const std::int32_t laenge = Laenge(text);
    if (text[0] == '*' && !BeginntMit(text, "***")) {
        ziel.Vorn(1, laenge, Syntaxfarbe::Kommentar);
        return;
    }
    if (BeginntMit(text, "***")) {
        const std::string gross = Gross(text);
        // Column 6 is left out of the comparison: it holds the umlaut of the keyword, a byte that
        // Gross does not convert. The length of 16 demands something after the keyword and its
        // blank.
        const bool stueckliste =
            gross.size() >= 16 && StehtAb(gross, 4, "ST") && StehtAb(gross, 7, "CKLISTE ");
        if (stueckliste || StehtAb(gross, 4, "TAUSCHE ") || StehtAb(gross, 4, "IMPORTIERE ") ||
            StehtAb(gross, 4, "EIGENFORMAT ") || StehtAb(gross, 4, "FREMDFORMAT ")) {
            ziel.Vorn(1, laenge, Syntaxfarbe::Korr);
            // Cuts out the word around the last colon. In "x 12:34 5" the colon has index 4, the
            // blanks have indexes 1 and 7, so the field covers columns 3 to 7. The index of the
            // blank behind is already the 1-based column of the last character before it.
            const std::size_t dp = text.rfind(':');
            if (dp != std::string::npos) {
                const std::size_t vor = text.rfind(' ', dp);
                const std::size_t nach = text.find(' ', dp);
                const std::int32_t a = vor == std::string::npos ? 1 : static_cast<std::int32_t>(vor) + 2;
                const std::int32_t e = nach == std::string::npos ? laenge : static_cast<std::int32_t>(nach);
                KontenfeldPruefen(text, a, e, true, farben, erste, letzte);
            }
        } else if (IstKontozeile(gross)) {
            ziel.Vorn(1, laenge, Syntaxfarbe::Korr);
            if (laenge >= 10) {
                const std::int32_t a = Suche(text, 10, false);
                const std::int32_t e = Suche(text, a, true) - 1;
                if (a <= e) KontenfeldPruefen(text, a, e, true, farben, erste, letzte);
            }
        } else {
            ziel.Vorn(1, laenge, Syntaxfarbe::Kommentar);
        }
        return;
    }
    // Must precede the checks below, which paint their error backgrounds over the tint.
    if (toenen) toenen(farben);
    const tBuchungszeilentyp modus = BuchungszeilentypAn(n);
    if (modus == tBuchungszeilentyp::bzNormal)
        NormaleBuchungPruefen(text, farben, erste, letzte);
    else
        VereinfachtPruefen(text, farben, erste, letzte);
}

// Checks a booking in reading order: date, account pair, position words, VAT letters, amount. The
// last colon of the line marks the pair, so colons in the booking text before it do no harm.
void tSyntaxfaerber::NormaleBuchungPruefen(const std::string& text, std::vector<TColorIndex>& farben,
                                           std::int32_t erste, std::int32_t letzte) const {
    const tFarbziel ziel{farben, erste, letzte};
    const std::int32_t laenge = Laenge(text);
    const std::size_t dp = text.rfind(':');
    // A line without a pair is a comment: its words are not checked as a date.
    if (dp == std::string::npos) {
        ziel.Vorn(1, laenge, Syntaxfarbe::Kommentar);
        return;
    }
    DatumPruefenUndMarkieren(text, false, farben, erste, letzte);
    const std::size_t vor = text.rfind(' ', dp);
    const std::size_t nach = text.find(' ', dp);
    const std::int32_t a = vor == std::string::npos ? 1 : static_cast<std::int32_t>(vor) + 2;
    const std::int32_t e = nach == std::string::npos ? laenge : static_cast<std::int32_t>(nach);
    KontenfeldPruefen(text, a, e, true, farben, erste, letzte);
    PositionswoerterFaerben(text, farben, erste, letzte);

    const auto zeichen = [&](std::int32_t i) {
        return i >= 1 && i <= laenge ? text[static_cast<std::size_t>(i - 1)] : '\0';
    };
    // In "Text 1200:8400 100,00" the pair ends at column 14 and this finds 16. VAT letters may
    // stand before the amount, with or without blanks between them and the digits.
    std::int32_t i = Suche(text, e + 1, false);
    while (i <= laenge && std::string_view(MwstKennbuchstaben).find(zeichen(i)) != std::string_view::npos)
        ++i;
    const char c = zeichen(i);
    // Another character in front of the amount is marked together with its two neighbours, and the
    // check resumes at the next digit. The lambda returns a null character past the end, so the
    // length is tested as well.
    if (i <= laenge && c != ' ' && !(c >= '0' && c <= '9')) {
        ziel.Hinten(i - 1, i + 1, Syntaxfarbe::falsch);
        while (i <= laenge && !(zeichen(i) >= '0' && zeichen(i) <= '9')) ++i;
    }
    i = Suche(text, i, false);
    // A pair with nothing after it is not marked.
    if (i > laenge) return;
    const std::int32_t wortende = Suche(text, i, true) - 1;
    // The amount has to be the last word. If it is but cannot be read, the mark runs from the
    // amount to the edge of the painted area; if more words follow, the rest of the line gets the
    // weaker-scoped class falschzeile from the second character on.
    const bool letztesWort = Suche(text, wortende + 1, false) > laenge;
    if (letztesWort) {
        std::string betrag =
            text.substr(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(wortende - i + 1));
        tBetrag wert{};
        if (BetragLesen(betrag, wert, false) != Betragfehler::Keiner)
            ziel.Hinten(i, letzte, Syntaxfarbe::falsch);
    } else {
        ziel.Hinten(i + 1, letzte, Syntaxfarbe::falschzeile);
    }
}

// For lines below a KONTO line, where the account is already given, and for parts lists. Such a
// line needs no pair; it ends in a quantity instead of an amount.
void tSyntaxfaerber::VereinfachtPruefen(const std::string& text, std::vector<TColorIndex>& farben,
                                        std::int32_t erste, std::int32_t letzte) const {
    const tFarbziel ziel{farben, erste, letzte};
    // Resets both sides across the text, which also removes a tint applied before; the marks that
    // follow then start from a uniform line.
    ziel.Vorn(1, Laenge(text), 0);
    ziel.Hinten(1, Laenge(text), 1);
    DatumPruefenUndMarkieren(text, true, farben, erste, letzte);
    PositionswoerterFaerben(text, farben, erste, letzte);
    std::int32_t ende = Laenge(text);
    while (ende >= 1 && text[static_cast<std::size_t>(ende - 1)] == ' ') --ende;
    if (ende < 1) return;
    const std::size_t blank = text.rfind(' ', static_cast<std::size_t>(ende - 1));
    const std::int32_t anfang = blank == std::string::npos ? 1 : static_cast<std::int32_t>(blank) + 2;
    // A last word starting at column 10 or before is not judged. In "01.02. Schrauben 12" the 12
    // starts at column 18 and is checked; in "01.02. 12" it starts at column 8 and is left alone.
    if (anfang > 10 && !IstAnzahl(std::string_view(text).substr(static_cast<std::size_t>(anfang - 1),
                                                                static_cast<std::size_t>(ende - anfang + 1))))
        ziel.Hinten(anfang, ende, Syntaxfarbe::falsch);
}

void tSyntaxfaerber::DatumPruefenUndMarkieren(const std::string& text, bool nachsichtig,
                                              std::vector<TColorIndex>& farben, std::int32_t erste,
                                              std::int32_t letzte) const {
    // The date may be the first or the second word, as a voucher number can precede it. If the
    // line has fewer words, the end lies before the start and the word is empty.
    const std::int32_t a1 = Suche(text, 1, false);
    const std::int32_t e1 = Suche(text, a1, true) - 1;
    const std::int32_t a2 = Suche(text, e1 + 1, false);
    const std::int32_t e2 = Suche(text, a2, true) - 1;
    const auto wort = [&](std::int32_t a, std::int32_t e) {
        return a <= e ? std::string_view(text).substr(static_cast<std::size_t>(a - 1),
                                                      static_cast<std::size_t>(e - a + 1))
                      : std::string_view();
    };
    const std::string_view w1 = wort(a1, e1), w2 = wort(a2, e2);
    const auto punkte1 = std::count(w1.begin(), w1.end(), '.');
    const auto punkte2 = std::count(w2.begin(), w2.end(), '.');
    // In the lenient form a first word without a dot means that the line carries no date, which is
    // allowed there.
    if (nachsichtig && punkte1 == 0) return;
    // DatumBewerten, not DatumPruefen: a run on its own thread writes the latter's counts.
    const auto gueltig = [](std::string_view w) { return !w.empty() && DatumBewerten(w).Gueltig(); };
    if (gueltig(w1) || gueltig(w2)) return;
    const tFarbziel ziel{farben, erste, letzte};
    // Neither word is a valid date, so the one that looks more like one is marked: the second only
    // if it has two dots and the first does not, otherwise the first.
    if (punkte1 == 2 || punkte2 != 2)
        ziel.Hinten(a1, e1, Syntaxfarbe::falsch);
    else
        ziel.Hinten(a2, e2, Syntaxfarbe::falsch);
}

// Checks the pair in columns anfang to ende and returns the side it belongs to: false for expense
// and additional costs, true for the other accepted pairs. False also stands for an unusable
// field, so the result alone does not tell whether the pair is right. With faerben off nothing is
// painted.
bool tSyntaxfaerber::KontenfeldPruefen(std::string_view text, std::int32_t anfang, std::int32_t ende,
                                       bool faerben, std::vector<TColorIndex>& farben, std::int32_t erste,
                                       std::int32_t letzte) const {
    if (!Konten || anfang < 1 || ende < anfang || ende > static_cast<std::int32_t>(text.size())) return false;
    const tFarbziel ziel{farben, erste, letzte};
    const auto markieren = [&](std::int32_t von, std::int32_t bis, std::uint8_t klasse, bool vorn) {
        if (!faerben) return;
        if (vorn)
            ziel.Vorn(von, bis, klasse);
        else
            ziel.Hinten(von, bis, klasse);
    };
    std::string feld(
        text.substr(static_cast<std::size_t>(anfang - 1), static_cast<std::size_t>(ende - anfang + 1)));
    std::size_t dp = feld.find(':');
    if (dp == std::string::npos) {
        markieren(anfang, ende, Syntaxfarbe::falsch, false);
        return false;
    }
    // Column of the colon in the line as typed: a field starting at column 3 with "12:34" has it
    // at 5. It is fixed before an account may be inserted below, because marks must refer to the
    // typed text.
    const std::int32_t dpSpalte = anfang + static_cast<std::int32_t>(dp);
    // The debit side was left out. The contra account is inserted into a copy, with 1 as the
    // colon's column there; if that fails or the copy still starts with the colon, the whole field
    // is wrong. Only the part up to the first blank is taken over.
    if (dp == 0) {
        std::string kopie = feld;
        if (!Konten->AutoGegenkontoEinsetzen(kopie, 1) || kopie.find(':') == 0) {
            markieren(anfang, ende, Syntaxfarbe::falsch, false);
            return false;
        }
        feld = kopie.substr(0, kopie.find(' '));
        dp = feld.find(':');
        if (dp == std::string::npos) {
            markieren(anfang, ende, Syntaxfarbe::falsch, false);
            return false;
        }
    }
    // A view into feld, so it may be taken only after feld has its final value.
    const std::string_view f(feld);
    const std::int32_t soll = Konten->KontoFinden(f.substr(0, dp));
    const std::int32_t haben = Konten->KontoFinden(f.substr(dp + 1));
    const bool sollGut = soll != 0 && Konten->KontoInMenge(soll, Menge::KONTEN);
    const bool habenGut = haben != 0 && Konten->KontoInMenge(haben, Menge::KONTEN);
    // Each side is marked by itself, the colon going with the credit side. Both are judged before
    // returning, so that two wrong accounts show up in one pass.
    if (!sollGut) markieren(anfang, dpSpalte - 1, Syntaxfarbe::falsch, false);
    if (!habenGut) markieren(dpSpalte, ende, Syntaxfarbe::falsch, false);
    if (!sollGut || !habenGut) return false;

    const auto in = [&](std::int32_t k, int menge) { return Konten->KontoInMenge(k, menge); };
    std::uint8_t klasse = 0;
    bool ertrag = true;
    // The first matching case wins, so the order decides for an account that belongs to several
    // sets. Debit comes first in each test: expense against balance sheet is an expense, balance
    // sheet against income is income.
    if (in(soll, Menge::BESTANDSKONTEN) && in(haben, Menge::BESTANDSKONTEN)) {
        klasse = Syntaxfarbe::OK_Neutral;
    } else if (in(soll, Menge::AUFWANDSKONTEN) && in(haben, Menge::BESTANDSKONTEN)) {
        klasse = Syntaxfarbe::OK_Aufwand;
        ertrag = false;
    } else if (in(soll, Menge::BESTANDSKONTEN) && in(haben, Menge::ERTRAGSKONTEN)) {
        klasse = Syntaxfarbe::OK_Ertrag;
    } else if (in(soll, Menge::ZUSATZKOSTENKONTEN) && in(haben, Menge::STATISTKONTEN)) {
        klasse = Syntaxfarbe::OK_Zusatzkosten;
        ertrag = false;
    } else if (in(soll, Menge::STATISTKONTEN) && in(haben, Menge::STATISTKONTEN)) {
        klasse = Syntaxfarbe::OK_Sonder;
    }
    if (klasse != 0) {
        markieren(anfang, ende, klasse, true);
        return ertrag;
    }
    std::int32_t korrektur = 0;
    // A pair that fits no case is still accepted if the line is recognised as a correction; then
    // the word at the reported column and the pair are both coloured. The loop reads the character
    // after the current column: for a word in columns 4 to 7 it stops at index 7, the blank, and
    // the end is 7.
    if (KorrekturbuchungErkennen(text, korrektur) && korrektur >= 1) {
        std::int32_t wortende = korrektur;
        while (wortende < static_cast<std::int32_t>(text.size()) &&
               text[static_cast<std::size_t>(wortende)] != ' ')
            ++wortende;
        markieren(korrektur, wortende, Syntaxfarbe::Korr, true);
        markieren(anfang, ende, Syntaxfarbe::Korr, true);
    } else {
        markieren(anfang, ende, Syntaxfarbe::falsch, false);
    }
    // Pairs outside the known cases count as the income side, whether or not they are corrections.
    return true;
}

// ---- Scripts and positions ----

void tSyntaxfaerber::MengennamenFaerben(const std::string& text, std::vector<TColorIndex>& farben,
                                        std::int32_t erste, std::int32_t letzte) const {
    if (!Konten) return;
    const tFarbziel ziel{farben, erste, letzte};
    // Goes through the words between blanks and looks each up as typed, without changing its case.
    // It paints foreground only, so callers set the colour of the whole line first.
    for (std::int32_t a = Suche(text, 1, false); a <= Laenge(text);) {
        const std::int32_t e = Suche(text, a, true) - 1;
        if (Konten->KontenmengeBekannt(
                text.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(e - a + 1))))
            ziel.Vorn(a, e, Syntaxfarbe::SkriptKontenmenge);
        a = Suche(text, e + 1, false);
    }
}

void tSyntaxfaerber::PositionswoerterFaerben(const std::string& text, std::vector<TColorIndex>& farben,
                                             std::int32_t erste, std::int32_t letzte) const {
    if (!Konten) return;
    const tFarbziel ziel{farben, erste, letzte};
    // A position name starts at its marking character, even in the middle of a word, and extends
    // to the next blank. Continuing from its end keeps further marking characters inside the name
    // from starting a new one.
    for (std::int32_t i = 1; i <= Laenge(text); ++i) {
        if (!Konten->IstPositionszeichen(text[static_cast<std::size_t>(i - 1)])) continue;
        const std::int32_t e = Suche(text, i, true) - 1;
        ziel.Vorn(i, e, Syntaxfarbe::Positionsbezeichner);
        i = e;
    }
}

void tSyntaxfaerber::SkriptzeileFaerben(std::int32_t n, const std::string& text,
                                        std::vector<TColorIndex>& farben, std::int32_t erste,
                                        std::int32_t letzte, const tToenung& toenen) {
    const tFarbziel ziel{farben, erste, letzte};
    const std::int32_t laenge = Laenge(text);
    if (!text.empty() && text[0] == '*') {
        // Exactly three stars make a command; one, two or more than three make a comment.
        if (!BeginntMit(text, "***") || BeginntMit(text, "****")) {
            ziel.Vorn(1, laenge, Syntaxfarbe::Kommentar);
        } else {
            ziel.Vorn(1, laenge,
                      IstBedingungszeile(Gross(text)) ? Syntaxfarbe::Ifbed : Syntaxfarbe::Sternkommando);
            MengennamenFaerben(text, farben, erste, letzte);
        }
    } else if (!text.empty() && !(laenge >= 2 && text.front() == '"' && text.back() == '"')) {
        // Lines entirely in quotation marks are skipped by the condition above, while a single
        // quotation mark alone is not such a line. The colour of the per-account block goes on
        // first so that set names stay visible in it.
        if (ZustandAn(n).ProKonto) ziel.Vorn(1, laenge, Syntaxfarbe::ZeileProKonto);
        // Inside square brackets, a set name directly before a ':'.
        std::int32_t tiefe = 0;
        // Depth is kept at 0 or above, so a stray closing bracket does not disturb later ones. In
        // "[Kasse:x]" the colon is at column 7, the walk back over letters stops at the bracket,
        // and columns 2 to 6 are looked up. A digit or a blank ends the name as well.
        for (std::int32_t i = 1; i <= laenge; ++i) {
            const char c = text[static_cast<std::size_t>(i - 1)];
            if (c == '[') ++tiefe;
            if (c == ']' && tiefe > 0) --tiefe;
            if (c != ':' || tiefe == 0 || !Konten) continue;
            std::int32_t a = i;
            while (a > 1 && std::isalpha(static_cast<unsigned char>(text[static_cast<std::size_t>(a - 2)])))
                --a;
            if (a < i && Konten->KontenmengeBekannt(
                             text.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(i - a))))
                ziel.Vorn(a, i - 1, Syntaxfarbe::SkriptKontenmenge);
        }
    }
    if (toenen) toenen(farben);
}

void tSyntaxfaerber::PositionszeileFaerben(const std::string& text, std::vector<TColorIndex>& farben,
                                           std::int32_t erste, std::int32_t letzte,
                                           const tToenung& toenen) const {
    const tFarbziel ziel{farben, erste, letzte};
    const std::int32_t laenge = Laenge(text);
    if (text.empty()) {
        if (toenen) toenen(farben);
        return;
    }
    // The keywords below contain an umlaut, so Gross would not recognise them in small letters.
    const std::string gross = InGrossbuchstabenMitUmlauten(text);
    if (BeginntMit(gross, std::string("***SOLLSTÜCKZAHL"_cp)) ||
        BeginntMit(gross, std::string("***HABENSTÜCKZAHL"_cp))) {
        ziel.Vorn(1, laenge, Syntaxfarbe::Sternkommando);
    } else if (BeginntMit(gross, "***PBT ")) {
        ziel.Vorn(1, laenge, Syntaxfarbe::KontenEigenschaften);
        MengennamenFaerben(text, farben, erste, letzte);
    } else if (BeginntMit(gross, "***") &&
               (StehtAb(gross, 4, "IF ") || StehtAb(gross, 4, "ELSE") || StehtAb(gross, 4, "END"))) {
        // Decided before the general star test, which would otherwise turn these conditions into
        // comments.
        ziel.Vorn(1, laenge, Syntaxfarbe::Ifbed);
    } else if (text[0] == '*') {
        ziel.Vorn(1, laenge, Syntaxfarbe::Kommentar);
    } else {
        PositionswoerterFaerben(text, farben, erste, letzte);
    }
}

// ---- Charts and templates ----

void tSyntaxfaerber::KontplanzeileFaerben(const std::string& text, std::vector<TColorIndex>& farben,
                                          std::int32_t erste, std::int32_t letzte,
                                          const tToenung& toenen) const {
    const tFarbziel ziel{farben, erste, letzte};
    const auto toenung = [&] {
        if (toenen) toenen(farben);
    };
    const std::int32_t laenge = Laenge(text);
    if (text.empty()) {
        toenung();
        return;
    }
    if (text[0] == '*' && (!BeginntMit(text, "***") || BeginntMit(text, "****"))) {
        ziel.Vorn(1, laenge, Syntaxfarbe::Kommentar);
        return;
    }
    const std::string gross = Gross(text);
    if (BeginntMit(text, "***")) {
        // Tested ahead of the keywords: unbalanced brackets after the two blanks make the line a
        // group boundary, in step with the level that ZustandFortschreiben counts.
        if (Untergruppenschritt(text) != 0) {
            ziel.Vorn(1, laenge, Syntaxfarbe::Unterkontenmenge);
            return;
        }
        if (IstSollteZeile(gross) || StehtAb(gross, 4, "BELEGNUMMER") || StehtAb(gross, 4, "GBT ") ||
            StehtAb(gross, 4, "MWST ")) {
            ziel.Vorn(1, laenge, Syntaxfarbe::KontenEigenschaften);
            MengennamenFaerben(text, farben, erste, letzte);
            toenung();
        } else if (KontplanGruppeErkennen(text) != 0) {
            ziel.Vorn(1, laenge, Syntaxfarbe::Hauptkontenmenge);
            toenung();
        } else if (IstBedingungszeile(gross)) {
            ziel.Vorn(1, laenge, Syntaxfarbe::Ifbed);
        } else {
            // A command line that none of the tests recognises is marked across its whole text, so
            // a misspelt keyword stands out.
            ziel.Vorn(1, laenge, 0);
            ziel.Hinten(1, laenge, Syntaxfarbe::falschzeile);
        }
        return;
    }
    // Compared in capitals, so the markers may be typed in any case; the first occurrence of each
    // is coloured. The closing bracket is part of the marker, which keeps "(AUTOVST)" from
    // matching inside "(AUTOVSTV)".
    for (std::string_view marke : Eigenschaftsmarken) {
        const std::size_t p = gross.find(marke);
        if (p != std::string::npos)
            ziel.Vorn(static_cast<std::int32_t>(p) + 1, static_cast<std::int32_t>(p + marke.size()),
                      Syntaxfarbe::KontenEigenschaften);
    }
    // Colours each pair of braces with its content, over any marker inside. Without a closing
    // brace the colour runs to the end of the line and the search stops.
    for (std::size_t auf = text.find('{'); auf != std::string::npos; auf = text.find('{', auf + 1)) {
        const std::size_t zu = text.find('}', auf);
        const std::int32_t bis = zu == std::string::npos ? laenge : static_cast<std::int32_t>(zu) + 1;
        ziel.Vorn(static_cast<std::int32_t>(auf) + 1, bis, Syntaxfarbe::Unterkontenmenge);
        if (zu == std::string::npos) break;
        auf = zu;
    }
    toenung();
}

void tSyntaxfaerber::VorlagenzeileFaerben(const std::string& text, std::vector<TColorIndex>& farben,
                                          std::int32_t erste, std::int32_t letzte) const {
    // Without the dialog's element names no placeholder can be judged, so none is marked.
    if (!DialogBekannt) return;
    const tFarbziel ziel{farben, erste, letzte};
    for (std::size_t auf = text.find('<'); auf != std::string::npos; auf = text.find('<', auf + 1)) {
        const std::size_t zu = text.find('>', auf + 1);
        if (zu == std::string::npos) break;
        // Capitals on both sides, so <betrag> finds an element called Betrag. The brackets are
        // left out of the name but are coloured with it; an opening bracket without a closing one
        // ends the search.
        const std::string name = Gross(std::string_view(text).substr(auf + 1, zu - auf - 1));
        const auto von = static_cast<std::int32_t>(auf) + 1, bis = static_cast<std::int32_t>(zu) + 1;
        if (std::find(Elementnamen.begin(), Elementnamen.end(), name) != Elementnamen.end())
            ziel.Vorn(von, bis, Syntaxfarbe::Hauptkontenmenge);
        else
            ziel.Hinten(von, bis, Syntaxfarbe::falsch);
        auf = zu;
    }
}

}  // namespace km
