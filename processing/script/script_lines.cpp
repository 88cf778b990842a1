/*
 * Reads the script files of a run into one line list and tells which kinds of variables a line
 * holds. SkripteLaden takes each file node through SkriptdateiLaden, which passes a marker and
 * then every line read to SkriptzeileAnhaengen. The list and its cursor live in the global
 * Skriptzeilen, and the cursor moves with each line put in. The tests for account, booking and
 * position variables look at the text of a line; the account test also leaves its findings in
 * Skriptzeilen for the caller.
 */
#include "processing/script/script_lines.h"

#include <array>
#include <string_view>

#include "base/frontend.h"

namespace km {

void SkriptzeilenInitialisieren() {
    Skriptzeilen = tSkriptzeilen{};
}

const tAusgabe* AktuelleSkriptzeile() {
    const auto& s = Skriptzeilen;
    if (s.Cursor < 0 || static_cast<std::size_t>(s.Cursor) >= s.Skriptzeilenliste.size()) return nullptr;
    return &s.Skriptzeilenliste[static_cast<std::size_t>(s.Cursor)];
}

// Moving the cursor onto the new line keeps a series of calls in order: with the cursor at 4 the
// first line goes to index 5, the next to 6. With the cursor at -1 the line goes to the front.
// Text beyond AusgabeTextlaenge is cut off, and without a reader the line number is 0.
void SkriptzeileAnhaengen(const std::string& text, const tAusgabe* skriptdatei, const tkml* leser) {
    auto& s = Skriptzeilen;
    // The cursor is the tail while loading; a line goes in right after it.
    const std::size_t stelle = s.Cursor < 0 ? 0 : static_cast<std::size_t>(s.Cursor) + 1;
    tAusgabe knoten;
    knoten.Text = text.substr(0, AusgabeTextlaenge);
    // The address is stored, not a copy, so the script-file node must stay where it is for as long
    // as the lines are used.
    knoten.Skriptdatei = skriptdatei;
    knoten.Zeilennummer = leser ? leser->Zeilennummer : 0;
    if (stelle >= s.Skriptzeilenliste.size())
        s.Skriptzeilenliste.push_back(std::move(knoten));
    else
        s.Skriptzeilenliste.insert(s.Skriptzeilenliste.begin() + static_cast<std::ptrdiff_t>(stelle),
                                   std::move(knoten));
    s.Cursor = static_cast<std::int32_t>(stelle);
}

void SkriptzeilenFreigeben() {
    StringListeFreigeben(Skriptzeilen.Skriptzeilenliste);
    // The next load starts at cursor + 1, so an old cursor must not outlive the emptied list.
    Skriptzeilen.Cursor = -1;
}

bool SkriptdateiLaden(tAusgabe* skriptdatei) {
    if (!skriptdatei) return true;
    const std::string& name = skriptdatei->Text;
    // Only a bare name is searched for in the year directory and upward from it.
    const bool nurName = name.find('/') == std::string::npos && !(name.size() > 1 && name[1] == ':');
    // Noted before the file is opened; the loop below reads while the input stack is deeper than
    // this, which covers files stacked on top of the script.
    const std::int32_t tiefe = Eingabe.Eingabetiefe;
    tkml* datei = tkml::resetdat(Edtyp::Skript, name, {.Aufwaerts = nurName, .ImJahresverzeichnis = nurName});
    if (EingabeAbbruchPruefen()) return false;
    if (!datei || datei->NichtGefunden) {
        if (datei && Eingabe.Eingabestapel == datei) datei->Schliessen(true);
        return false;
    }
    if (!datei->Warnung.empty()) WarnungZeile(datei->Warnung);

    // A line from an include carries the line number of the script file's own line
    // that included it: messages name the script file, so they must name its line.
    SkriptzeileAnhaengen(NeuesSkriptZeile, skriptdatei, nullptr);
    while (Eingabe.Eingabetiefe > tiefe && Eingabe.Eingabestapel && !Eingabe.Eingabestapel->Dateiende) {
        ZeileLesen(Eingabe.Eingabestapel);
        if (EingabeAbbruchPruefen()) return false;
        SkriptzeileAnhaengen(Eingabe.Zeile, skriptdatei, datei);
    }
    if (Eingabe.Eingabetiefe > tiefe && Eingabe.Eingabestapel == datei) datei->Schliessen(true);
    return true;
}

// Nothing is emptied here: lines go in after the cursor, and after a failure those already read
// stay in the list.
bool SkripteLaden() {
    auto& s = Skriptzeilen;
    s.Zeilenzaehler = 1;
    for (auto& knoten : s.Skriptdateiliste) {
        if (!SkriptdateiLaden(&knoten)) return false;
        knoten.Zeilennummer = s.Zeilenzaehler;
        s.Zeilenzaehler += s.ZeilenLetzterDurchlauf;
    }
    return true;
}

// ------------------------------------------------------------------ classification

namespace {

// Bit flags: Beide is 1 + 2, so one & tests either kind.
enum Klammern : unsigned { Eckig = 1, Geschweift = 2, Beide = 3 };

// Unused places in Namen stay empty and end the search, so a group holds at most 30 names. Balance
// names must come first, as they are known by their index alone.
struct tGruppe {
    std::array<std::string_view, 30> Namen;
    unsigned Erlaubt;
    bool MVarianten;
    std::size_t Saldonamen;  // the first n names are balance-type
};

constexpr std::string_view UmschliessendeZeichen = "!.[{(+-/*";
constexpr std::string_view FolgendeZeichen = " !.]})+-/*";

// One occurrence of a variable name counts only where a variable can stand: after a
// bracket or an operator, before a bracket, blank or operator, and inside a bracket kind
// the group allows.
bool NameSuchen(const std::string& b, const std::string& name, unsigned erlaubt) {
    // A rejected hit does not end the search: in "[SOLLAB+AB]" the AB at 5 follows an L and is
    // passed over, the one at 8 follows + and counts.
    for (std::size_t p = b.find(name); p != std::string::npos; p = b.find(name, p + 1)) {
        if (p < 1) continue;
        const char vor = b[p - 1];
        if (UmschliessendeZeichen.find(vor) == std::string_view::npos) continue;
        const std::size_t ende = p + name.size();
        if (ende < b.size() && FolgendeZeichen.find(b[ende]) == std::string_view::npos) continue;
        // The nearest opening bracket before the name decides its kind.
        const std::size_t klammer = b.find_last_of("[{", p);
        if (klammer == std::string::npos) continue;
        if (b[klammer] == '[' && !(erlaubt & Eckig)) continue;
        if (b[klammer] == '{' && !(erlaubt & Geschweift)) continue;
        return true;
    }
    return false;
}

// "[MSALDO]" fails for SALDO, because M may not stand before a name, and is then found as MSALDO.
// The remembered name includes the M.
bool VariablennameSuchen(const std::string& b, std::string_view name, unsigned erlaubt, bool merken) {
    std::string n(name);
    bool gefunden = NameSuchen(b, n, erlaubt);
    if (!gefunden && Skriptzeilen.MVarianten && n[0] != 'M') {
        n = "M" + n;
        gefunden = NameSuchen(b, n, erlaubt);
    }
    if (gefunden && merken) Skriptzeilen.GemerkterVariablenname = n;
    return gefunden;
}

const std::array<tGruppe, 4>& Gruppen() {
    static const std::array<tGruppe, 4> gruppen{{
        {{"AB", "SOLLAB", "HABENAB", "SALDO", "SOLLSAL", "HABENSAL", "KNZ", "SOLLZUG", "HABENZUG", "SZUG",
          "HZUG", "SOLLD", "HABEND", "SOLLDIFF", "HABENDIFF", "EINBUCHR", "EINBUCHV", "TEXT", "KONTO",
          "TKONTO"},
         Beide, true, 7},
        {{"BUDGET", "BUDPROZ", "ANZBUCH", "ANZGEG"}, Eckig, false, 0},
        {{"GEGBEZ", "BEZEICH", "GEGBOE", "GEGERKL", "FDATUM", "A", "AFAMETHODE", "AFADETAILS", "AFAJ", "SZUG",
          "MSZUG", "HZUG", "MHZUG", "DWERT", "DMENGE", "JDWERT", "JDMENGE", "SOLLD", "HABEND", "MSOLLD",
          "MHABEND"},
         Geschweift, false, 0},
        {{"POSBEZ", "POSOZ", "POSOP", "HPOSEB", "SPOSEB", "HPOSSAL", "SPOSSAL", "HPOSWERT", "SPOSWERT",
          "SPOSPLAN", "HPOSPLAN", "SPOSAB", "HPOSAB", "SPOSZUG", "HPOSZUG", "HPZ", "SPZ", "APOSDAT", "EPOSDAT",
          "POSE", "SPOSSTAB", "HPOSSTAB", "SPOSSTZUG", "HPOSSTZUG", "SPSZ", "HPSZ", "SPOSSTEB", "HPOSSTEB",
          "POSTEXT"},
         Geschweift, false, 0},
    }};
    return gruppen;
}

bool EinesEnthalten(const std::string& zeile, std::initializer_list<std::string_view> teile) {
    for (auto t : teile)
        if (Enthaelt(zeile, t)) return true;
    return false;
}

}  // namespace

// The name remembered is the first in table order, not in line order. Even without `merken` a line
// with a bracket empties the name remembered earlier.
bool KontovariablenEnthalten(const std::string& zeile, bool merken) {
    auto& s = Skriptzeilen;
    if (merken) s.Saldovariablen = false;
    s.MVarianten = false;
    if (zeile.find_first_of("{[") == std::string::npos) return false;
    s.GemerkterVariablenname.clear();

    // Every bracketed part, brackets included, one after the other.
    std::string b;
    // Plain text is left out, so a word such as TEXT outside brackets cannot match: "x [AB] y
    // {TEXT}" gives "[AB]{TEXT}". A part that is never closed runs to the end of the line.
    for (std::size_t i = zeile.find_first_of("[{"); i != std::string::npos; i = zeile.find_first_of("[{", i)) {
        const std::size_t zu = zeile.find_first_of("]}", i + 1);
        const std::size_t ende = zu == std::string::npos ? zeile.size() : zu + 1;
        b.append(zeile, i, ende - i);
        i = ende;
    }

    // A hit here returns before the table is searched, so no name is remembered and no balance
    // flag set.
    if (EinesEnthalten(zeile, {"[K]", "[KX]", "[KTEXT", "[KNUM", "[IKN", "[LISTE", "[AFABUCHUNGEN", "[AFATEST",
                               "[SPOSTAB", "[HPOSTAB"}))
        return true;

    for (const tGruppe& g : Gruppen()) {
        // VariablennameSuchen reads this flag from the shared state, so it is set per group and
        // cleared on both ways out.
        s.MVarianten = g.MVarianten;
        for (std::size_t i = 0; i < g.Namen.size() && !g.Namen[i].empty(); ++i) {
            if (!VariablennameSuchen(b, g.Namen[i], g.Erlaubt, merken)) continue;
            // The search stops at the first hit, which is why the balance names lead the first
            // group: "[KONTO] [SALDO]" still sets the flag, as SALDO is tested before KONTO.
            if (merken && i < g.Saldonamen) s.Saldovariablen = true;
            s.MVarianten = false;
            return true;
        }
    }
    s.MVarianten = false;
    return false;
}

// Entries without a closing brace also match longer names that begin the same way; {UVN} and {M}
// must stand complete.
bool BuchungsvariablenEnthalten(const std::string& zeile) {
    return EinesEnthalten(zeile, {"{BUDATUM", "{BELEG", "{BUTEXT", "{KBUTEXT", "{SKNR", "{HKNR", "{SK", "{HK",
                                  "{NBETRAG", "{BBETRAG", "{UVN}", "{M}"});
}

// The kinds overlap: a line with {POSTEXT} passes this test and KontovariablenEnthalten too, so
// the order in which a caller asks matters.
bool PositionsvariablenEnthalten(const std::string& zeile) {
    return EinesEnthalten(zeile, {"{SPOS", "{HPOS", "{APOS", "{EPOS", "{POSE", "{POSTEXT", "{KPOSTEXT", "{POSOZ",
                                  "{POSOP", "{POSBEZ"});
}

bool GruppeInAuswahl(const tHeapmenge* menge) {
    if (!menge) return false;
    auto& s = Skriptzeilen;
    // The intersection is formed in a copy, so the account selection itself stays unchanged.
    LongsetKopieren(s.Schnittmenge, Kontenauswahl());
    LongsetSchneiden(s.Schnittmenge, menge->Mitglieder);
    return !LongsetIstLeer(s.Schnittmenge);
}

}  // namespace km
