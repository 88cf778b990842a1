// The general editor's keys and commands: its own WordStar table in front of the
// inherited one (with a fourth prefix key, Ctrl+P, and a prompt while a prefix waits),
// the CUA and default maps handing the delete and block keys to it, block comments,
// box drawing in the DOS code page, paging all views together, the paste check for
// column-shaped text, find and replace starting with the word at the cursor, escapes
// in search texts, and deleting words and sentences into the deleted-text list.
#include <algorithm>
#include <array>

#include "editor/general/general_editor.h"
#include "editor/search/search_words.h"
#include "forms/dialogs.h"
#include "forms/language.h"

namespace km {

namespace {

constexpr std::uint32_t PraefixStrgP = 131072 + 512;

// Codes the key hook does not take as a jump: Ctrl, Shift or Alt alone, and the
// prefix keys; Ctrl+Q P itself goes back.
constexpr std::uint32_t StrgQP = 16976;
bool KeinSprung(std::uint32_t code) {
    return code == 529 || code == 1024 || code == 2066 || code == 587 || code == 592 || code == 591 ||
           code == 593;
}

// Rows: vertical arms; columns: horizontal arms (see RahmenIndex).
constexpr std::array<std::array<unsigned char, 8>, 8> Rahmentabelle{{
    {0x20, 0xC4, 0xC4, 0xC4, 0x20, 0xCD, 0xCD, 0xCD},
    {0xB3, 0xDA, 0xBF, 0xC2, 0xB3, 0xD5, 0xB8, 0xD1},
    {0xB3, 0xC0, 0xD9, 0xC1, 0xB3, 0xD4, 0xBE, 0xCF},
    {0xB3, 0xC3, 0xB4, 0xC5, 0xB3, 0xC6, 0xB5, 0xD8},
    {0x20, 0xC4, 0xC4, 0xC4, 0x20, 0xCD, 0xCD, 0xCD},
    {0xBA, 0xD6, 0xB7, 0xD2, 0xBA, 0xC9, 0xBB, 0xCB},
    {0xBA, 0xD3, 0xBD, 0xD0, 0xBA, 0xC8, 0xBC, 0xCA},
    {0xBA, 0xC7, 0xB6, 0xD7, 0xBA, 0xCC, 0xB9, 0xCE},
}};

constexpr std::uint8_t ArmOben = 1, ArmUnten = 2, ArmLinks = 4, ArmRechts = 8;
constexpr std::uint8_t Doppelt = 16;  // the double arm is the single one times 16
constexpr std::array<std::uint8_t, 8> ZeilenArme{0, 2, 1, 3, 0, 32, 16, 48};
constexpr std::array<std::uint8_t, 8> SpaltenArme{0, 8, 4, 12, 0, 128, 64, 192};

std::size_t RahmenIndex(std::uint8_t arme, const std::array<std::uint8_t, 8>& tabelle) {
    for (std::size_t i = 1; i < tabelle.size(); ++i)
        if (tabelle[i] == arme && i != 4) return i;
    return 0;
}

// The arms of every character the table holds: the last cell holding it decides.
std::array<std::uint8_t, 256> ArmtabelleBilden() {
    std::array<std::uint8_t, 256> arme{};
    for (std::size_t z = 0; z < 8; ++z)
        for (std::size_t s = 0; s < 8; ++s)
            arme[Rahmentabelle[z][s]] = static_cast<std::uint8_t>(ZeilenArme[z] | SpaltenArme[s]);
    arme[' '] = 0;
    return arme;
}
const std::array<std::uint8_t, 256> Armtabelle = ArmtabelleBilden();

bool IstZiffer(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// ---- Free routines ----

unsigned char Rahmenzeichen(std::uint8_t arme) {
    const auto senkrecht = static_cast<std::uint8_t>(arme & (ArmOben | ArmUnten | (ArmOben | ArmUnten) * Doppelt));
    const auto waagerecht =
        static_cast<std::uint8_t>(arme & (ArmLinks | ArmRechts | (ArmLinks | ArmRechts) * Doppelt));
    return Rahmentabelle[RahmenIndex(senkrecht, ZeilenArme)][RahmenIndex(waagerecht, SpaltenArme)];
}

std::uint8_t RahmenzeichenArme(unsigned char zeichen) {
    return Armtabelle[zeichen];
}

std::int32_t SpaltenformErmitteln(std::string_view text) {
    if (text.find('\r') == std::string_view::npos) return 0;
    std::int32_t laenge = 0;
    std::int32_t letzteNichtleere = -1;
    for (char c : text) {
        if (c == '\r') {
            if (laenge > 0) {
                if (letzteNichtleere >= 0 && laenge != letzteNichtleere) return 1;
                letzteNichtleere = laenge;
            }
            laenge = 0;
        } else if (c == '\n') {
            laenge = 0;
        } else if (c != '\0') {
            ++laenge;
        }
    }
    return laenge == letzteNichtleere ? 2 : 1;
}

std::string SuchtextEscapesAufloesen(std::string text) {
    for (std::size_t i = text.find('^'); i != std::string::npos; i = text.find('^', i)) {
        text.erase(i, 1);
        if (i < text.size()) {
            text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) & 31);
            ++i;
        }
    }
    // Each replacement shortens the text by three, so the loop ends.
    for (std::size_t i = text.find('#'); i != std::string::npos; i = text.find('#')) {
        if (i + 3 >= text.size() || !IstZiffer(text[i + 1]) || !IstZiffer(text[i + 2]) || !IstZiffer(text[i + 3]))
            break;
        const int code = (text[i + 1] - '0') * 100 + (text[i + 2] - '0') * 10 + (text[i + 3] - '0');
        text.replace(i, 4, 1, static_cast<char>(static_cast<unsigned char>(code % 256)));
    }
    return text;
}

// ---- Key and character hooks ----

void TGeneralEditor::ZeichenEingabe(char& zeichen, std::int32_t wiederholung) {
    Positionsmarke = false;
    TWrapEditor::ZeichenEingabe(zeichen, wiederholung);
    PraefixanzeigeAktiv = false;
    SpaltensummeBilden();
    RuheTakte = 0;
    TakteSeitZeichen = 0;
    Sicherung.Taste();
    // The key hook ran before the character went in; the status line shows where the
    // character left the cursor now, not a timer tick later.
    StatusAktualisieren(false);
}

void TGeneralEditor::TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) {
    PraefixanzeigeAktiv = false;
    Positionsmarke = false;
    const auto eigen = static_cast<std::uint32_t>(code);
    if ((eigen | Praefix) != StrgQP && !KeinSprung(eigen)) VorherigePosition = CursorLesen();
    Sicherung.Taste();
    TWrapEditor::TasteGedrueckt(code, wiederholung);
    SpaltensummeBilden();
    RuheTakte = 0;
    StatusAktualisieren(true);
}

// ---- The WordStar map ----

bool TGeneralEditor::WordStarTaste(tTastencode& code, std::uint32_t& praefix) {
    const std::uint32_t praefixVorher = praefix;
    Muell.TasteBeginnt(static_cast<std::int32_t>(code | praefix));
    const tTastencode k = code;
    code |= praefix;
    if (k != TasteStrgAllein && k != TasteUmschaltAllein) praefix = 0;

    switch (code) {
        case 8770: case 8773: case 8779: case 8780: BlockmarkierungLaeuft = true; break;
        case 8793: case 8776: BlockmarkierungLaeuft = false; break;
        default: break;
    }

    auto prompt = [&](std::uint32_t wert, const char* text) {
        praefix = wert;
        std::string strg;
        StrgName(strg);
        Praefixanzeige = strg + text;
        PraefixanzeigeAktiv = true;
    };

    switch (code) {
        case 8:
        case 46:
            if (BlockMarkiert() && !EntfLaesstBlock && !BlockmarkierungLaeuft && ImBlock(CursorLesen(), false))
                BlockEntfernen();
            else if (code == 8)
                Rueckschritt();
            else
                ZeichenLoeschen();
            return true;
        case 587: prompt(PraefixStrgK, "-K..."); return true;
        case 593: prompt(PraefixStrgQ, "-Q..."); return true;
        case 591: prompt(PraefixStrgO, "-O..."); return true;
        case 592: prompt(PraefixStrgP, "-P..."); return true;
        case 597: MuellEintragEinfuegen(); return true;
        case 601: AktuelleZeileLoeschen(); return true;
        case 1623: case 1626: case 2081: case 2082: case 2083: case 2084: return AlleAnsichtenTaste(code);
        case 2597: case 2598: case 2599: case 2600:
            LinieZiehen(static_cast<std::int32_t>(code) - 2560, false);
            return true;
        case 3109: case 3110: case 3111: case 3112:
            LinieZiehen(static_cast<std::int32_t>(code) - 3072, true);
            return true;
        case 8772: case 8792: SichernUndSchliessen(); return true;
        case 8773: BlockendeSetzen(CursorLesen()); return true;
        case 8775: AllesAuswaehlen(); return true;
        case 8778: BlockGross(); return true;
        case 8781: BlockEinAuskommentieren(); return true;
        case 8782: SpaltenblockUmschalten(); return true;
        case 8785: FensterSchliessen(); return true;
        case 8794: BlockKlein(); return true;
        case 16967: InkrementellSuchen(); return true;
        case 16970: WortGross(); return true;
        case StrgQP: {
            const TEditorPos von = CursorLesen();
            const TEditorPos ziel{std::clamp(VorherigePosition.Zeile, 1, ZeilenanzahlLesen()),
                                  std::clamp(VorherigePosition.Spalte, 1, MaxSpalte)};
            GeheZu(ziel);
            VorherigePosition = von;
            return true;
        }
        case 16980: SatzendeLoeschen(); return true;
        case 16981: ZumAbsatzende(); return true;
        case 16982: {
            const TLineX& gemerkt = BlockanfangVorVerschieben;
            const std::int32_t n = gemerkt.Zeile ? ZeilennummerErmitteln(gemerkt.Zeile) : 0;
            if (n > 0) GeheZu({n, std::clamp(gemerkt.Spalte, 1, MaxSpalte)});
            return true;
        }
        case 16983: WeitereAnsichtOeffnen(); return true;
        case 16986: WortKlein(); return true;
        case 33350: BefehlOF(); return true;
        case 33361: AllesUmbrechen(); return true;
        case 33367: AbsatzendeUmschalten(); return true;
        case 33368: CursorImText = !CursorImText; return true;
        default: break;
    }
    if (WordstarZusatztaste(code)) return true;
    praefix = praefixVorher;
    code = k;
    return TWrapEditor::WordStarTaste(code, praefix);
}

// ---- The CUA and default maps ----

bool TGeneralEditor::CuaZusatztasteAufrufen(tTastencode& code, std::uint32_t& praefix, bool rest) {
    const tTastencode k = code;
    code |= praefix;
    if (k != TasteStrgAllein && k != TasteUmschaltAllein) praefix = 0;
    return CuaZusatztaste(code, rest);
}

bool TGeneralEditor::CuaZusatztaste(tTastencode code, bool /*rest*/) {
    switch (code) {
        case 577: AllesAuswaehlen(); return true;
        case 579: Kopieren(); return true;
        case 583: WeiterSuchen(); return true;
        case 595: Sichern(); return true;
        case 598: Einfuegen(); return true;
        case 599: WeitereAnsichtOeffnen(); return true;
        case 600: Ausschneiden(); return true;
        case 1623: case 1626: case 2081: case 2082: case 2083: case 2084: return AlleAnsichtenTaste(code);
        default: return false;
    }
}

namespace {
// Keys the CUA and default maps leave to the WordStar handling (delete, block and
// deleted-text keys).
bool AnWordStar(tTastencode code) {
    switch (code) {
        case 578: case 597: case 601: case 596: case 8: case 46: case 2085: case 2087: return true;
        default: return false;
    }
}
}  // namespace

bool TGeneralEditor::CuaTaste(tTastencode& code, std::uint32_t& praefix) {
    const tTastencode eigen = code;
    const std::uint32_t praefixVorher = praefix;
    if (CuaZusatztasteAufrufen(code, praefix, false)) return true;
    if (AnWordStar(code) || code == 8782 || code == 8786 || code == 8791 || code == 8781 || code == 33350)
        return WordStarTaste(code, praefix);
    // The inherited map sees the key as it came, with the prefix it found.
    code = eigen;
    praefix = praefixVorher;
    return TWrapEditor::CuaTaste(code, praefix);
}

bool TGeneralEditor::StandardTaste(tTastencode& code, std::uint32_t& praefix) {
    const tTastencode eigen = code;
    const std::uint32_t praefixVorher = praefix;
    if (CuaZusatztasteAufrufen(code, praefix, true)) return true;
    if (AnWordStar(code) || (code >= 8769 && code <= 8794) || (code >= 33345 && code <= 33370))
        return WordStarTaste(code, praefix);
    code = eigen;
    praefix = praefixVorher;
    return TWrapEditor::StandardTaste(code, praefix);
}

// ---- Block comments, column mode, paragraph end ----

void TGeneralEditor::BlockEinAuskommentieren() {
    if (!BlockMarkiert() || AuswahlmodusLesen() == smColumnBlock || NurLesenPruefen()) return;
    if (Kommentarzeichen.empty()) return;
    const TICB block = BlockgrenzenLesen();
    const std::int32_t erste = ZeilennummerErmitteln(block.Anfang.Zeile);
    const std::int32_t ende = ZeilennummerErmitteln(block.Ende.Zeile);
    if (erste < 1 || ende <= erste) return;
    std::int32_t kommentiert = 0;
    std::int32_t andere = 0;
    for (std::int32_t n = erste; n < ende; ++n)
        (ZeilentextLesen(n).starts_with(Kommentarzeichen) ? kommentiert : andere) += 1;
    const bool einkommentieren = kommentiert < andere;
    std::string zuLang;
    // One undo step: the first replacement stands alone, the others join it.
    const bool gruppiert = UndoGruppierung;
    bool ersteErsetzt = false;
    for (std::int32_t n = erste; n < ende; ++n) {
        std::string text = ZeilentextLesen(n);
        if (text.starts_with(Kommentarzeichen)) text.erase(0, Kommentarzeichen.size());
        if (einkommentieren) text.insert(0, Kommentarzeichen);
        // A line that would pass the last column stays as it is.
        if (text.size() > static_cast<std::size_t>(MaxSpalte)) {
            zuLang = Sprachtext(SprachtextZeileZuLang) + ".";
            continue;
        }
        ZeileErsetzen(ZeileNachNummer(n), text);
        if (!ersteErsetzt) {
            UndoGruppeSetzen(ugNoGroup);
            UndoGruppierung = true;
            ersteErsetzt = true;
        }
    }
    UndoGruppierung = gruppiert;
    AlleAnsichtenNeuZeichnen();
    if (!zuLang.empty()) FehlerZeigen(zuLang);
}

void TGeneralEditor::AbsatzendeUmschalten() {
    if (!Cursorzeile || NurLesenPruefen()) return;
    AbsatzendeSetzen(Cursorzeile, !IstAbsatzende(Cursorzeile));
    GeaendertSetzen(true);
    CursorzeileNeuZeichnen();
}

// ---- Box drawing ----

void TGeneralEditor::LinieZiehen(std::int32_t richtung, bool doppelt) {
    if (AnzeigeAnsiLesen() || !Cursorzeile || NurLesenPruefen()) return;
    const std::int32_t zeile = Zeilennummer;
    const std::int32_t spalte = Spalte;
    auto zeichenAn = [&](std::int32_t n, std::int32_t s) -> unsigned char {
        if (n < 1 || n > ZeilenanzahlLesen() || s < 1) return 0;
        const std::string text = ZeilentextLesen(n);
        return s <= static_cast<std::int32_t>(text.size()) ? static_cast<unsigned char>(text[s - 1]) : 0;
    };
    auto beginntMitPunkt = [&](std::int32_t n) { return ZeilentextLesen(n).starts_with('.'); };

    // The target cell.
    std::int32_t zielZeile = zeile;
    std::int32_t zielSpalte = spalte;
    switch (richtung) {
        case 37:
            if (spalte <= 1) return;
            --zielSpalte;
            break;
        case 39:
            if (spalte >= MaxSpalte) return;
            ++zielSpalte;
            break;
        case 38:
            if (zeile <= 1) return;
            --zielZeile;
            if (beginntMitPunkt(zielZeile)) {
                if (zielZeile <= 1) return;
                --zielZeile;
            }
            break;
        case 40:
            if (zeile >= ZeilenanzahlLesen() && ZeileAnhaengen("") < 0) return;
            ++zielZeile;
            if (beginntMitPunkt(zielZeile)) {
                if (zielZeile >= ZeilenanzahlLesen() && ZeileAnhaengen("") < 0) return;
                ++zielZeile;
            }
            break;
        default: return;
    }

    const unsigned char c0 = zeichenAn(zeile, spalte);
    std::uint8_t a0 = RahmenzeichenArme(c0);
    // A straight line left sideways keeps only the arms that meet a neighbour.
    const bool waagerecht = richtung == 37 || richtung == 39;
    if ((c0 == 0xB3 || c0 == 0xBA) && waagerecht) {
        if (!(RahmenzeichenArme(zeichenAn(zeile - 1, spalte)) & (ArmUnten | ArmUnten * Doppelt)))
            a0 &= static_cast<std::uint8_t>(~(ArmOben | ArmOben * Doppelt));
        if (!(RahmenzeichenArme(zeichenAn(zeile + 1, spalte)) & (ArmOben | ArmOben * Doppelt)))
            a0 &= static_cast<std::uint8_t>(~(ArmUnten | ArmUnten * Doppelt));
    } else if ((c0 == 0xC4 || c0 == 0xCD) && !waagerecht) {
        if (!(RahmenzeichenArme(zeichenAn(zeile, spalte - 1)) & (ArmRechts | ArmRechts * Doppelt)))
            a0 &= static_cast<std::uint8_t>(~(ArmLinks | ArmLinks * Doppelt));
        if (!(RahmenzeichenArme(zeichenAn(zeile, spalte + 1)) & (ArmLinks | ArmLinks * Doppelt)))
            a0 &= static_cast<std::uint8_t>(~(ArmRechts | ArmRechts * Doppelt));
    }
    std::uint8_t hin = 0;
    std::uint8_t zurueck = 0;
    switch (richtung) {
        case 37: hin = ArmLinks; zurueck = ArmRechts; break;
        case 38: hin = ArmOben; zurueck = ArmUnten; break;
        case 39: hin = ArmRechts; zurueck = ArmLinks; break;
        default: hin = ArmUnten; zurueck = ArmOben; break;
    }
    const auto stil = [doppelt](std::uint8_t arm) { return static_cast<std::uint8_t>(doppelt ? arm * Doppelt : arm); };
    const auto anderer = [doppelt](std::uint8_t arm) { return static_cast<std::uint8_t>(doppelt ? arm : arm * Doppelt); };
    std::uint8_t aT = RahmenzeichenArme(zeichenAn(zielZeile, zielSpalte));
    if (!(a0 & anderer(hin))) a0 |= stil(hin);
    aT |= stil(zurueck);

    auto setzen = [&](std::int32_t n, std::int32_t s, unsigned char zeichen) {
        std::string text = ZeilentextLesen(n);
        if (static_cast<std::int32_t>(text.size()) < s) text.resize(static_cast<std::size_t>(s), ' ');
        text[static_cast<std::size_t>(s - 1)] = static_cast<char>(zeichen);
        const char geschuetzt = Praefixzeichen(ZeileNachNummer(n));
        if ((zeichen == 0xB3 || zeichen == 0xBA) && geschuetzt != 0 && s > 1 && text[static_cast<std::size_t>(s - 2)] == ' ')
            text[static_cast<std::size_t>(s - 2)] = geschuetzt;
        ZeilentextSetzen(n, text);
    };
    setzen(zeile, spalte, Rahmenzeichen(a0));
    GeheZu({zielZeile, zielSpalte});
    setzen(zielZeile, zielSpalte, Rahmenzeichen(aT));
}

// ---- All views of the document ----

namespace {
template <class Befehl>
void InAllenAnsichten(TEditor& selbst, Befehl befehl) {
    if (!selbst.Dokument) return;
    const std::vector<TEditor*> ansichten = selbst.Dokument->Ansichten;
    const auto n = static_cast<std::int32_t>(ansichten.size());
    for (std::int32_t i = 0; i < n; ++i) {
        // Only the active view holds its cursor line in the work line.
        ansichten[static_cast<std::size_t>(i)]->AnsichtAktivieren();
        befehl(*ansichten[static_cast<std::size_t>(i)], i, n);
    }
    selbst.AnsichtAktivieren();
}
template <class Schritt>
void Wiederholen(std::int32_t anzahl, Schritt schritt) {
    for (std::int32_t k = 0; k < anzahl; ++k) schritt();
}
}  // namespace

void TGeneralEditor::AlleAnsichtenAnfang() {
    InAllenAnsichten(*this, [](TEditor& v, std::int32_t i, std::int32_t) {
        v.CursorZeilenanfang();
        Wiederholen(i, [&] { v.SeiteAbwaerts(); });
    });
}

void TGeneralEditor::AlleAnsichtenEnde() {
    InAllenAnsichten(*this, [](TEditor& v, std::int32_t i, std::int32_t n) {
        v.CursorZeilenende();
        Wiederholen(n - 1 - i, [&] { v.SeiteAufwaerts(); });
    });
}

void TGeneralEditor::AlleAnsichtenSeiteAbwaerts() {
    InAllenAnsichten(*this, [](TEditor& v, std::int32_t, std::int32_t n) { Wiederholen(n, [&] { v.SeiteAbwaerts(); }); });
}

void TGeneralEditor::AlleAnsichtenSeiteAufwaerts() {
    InAllenAnsichten(*this, [](TEditor& v, std::int32_t, std::int32_t n) { Wiederholen(n, [&] { v.SeiteAufwaerts(); }); });
}

void TGeneralEditor::AlleAnsichtenZeileAbwaerts() {
    InAllenAnsichten(*this, [](TEditor& v, std::int32_t, std::int32_t) { v.AnsichtZeileAbwaerts(); });
}

void TGeneralEditor::AlleAnsichtenZeileAufwaerts() {
    InAllenAnsichten(*this, [](TEditor& v, std::int32_t, std::int32_t) { v.AnsichtZeileAufwaerts(); });
}

bool TGeneralEditor::AlleAnsichtenTaste(tTastencode code) {
    switch (code) {
        case 1623: AlleAnsichtenZeileAufwaerts(); return true;
        case 1626: AlleAnsichtenZeileAbwaerts(); return true;
        case 2081: AlleAnsichtenSeiteAufwaerts(); return true;
        case 2082: AlleAnsichtenSeiteAbwaerts(); return true;
        case 2083: AlleAnsichtenEnde(); return true;
        case 2084: AlleAnsichtenAnfang(); return true;
        default: return false;
    }
}

// ---- Save and close ----

void TGeneralEditor::SichernUndSchliessen() {
    if (GeaendertLesen()) {
        if (!Sichern()) {
            GeaendertSetzen(true);
            return;
        }
    } else {
        std::string text;
        MeldungNichtVeraendert(text);
        FrageZeigen(text, mtInformation, mbOK);
    }
    WeitereAnsichtenSchliessen();
    FensterSchliessen();
}

// ---- Deleting words and sentences ----

void TGeneralEditor::WortRechtsLoeschen() {
    if (NurLesenPruefen() || !Cursorzeile) return;
    if (AbsatzUmbrechen(Zeilennummer) || ZeilenendeVerbinden()) return;
    const std::string s = ZeilentextVon(Cursorzeile);
    const auto laenge = static_cast<std::int32_t>(s.size());
    std::int32_t c = Spalte;
    // Behind the text the next line joins; an empty line counts as behind its text.
    if (c > laenge) {
        if (laenge > 0 && c == laenge + 1 && Cursorzeile->Nachfolger && Zeilenlaenge(Cursorzeile->Nachfolger) > 0)
            CursorSetzen({Zeilennummer, c + 1});
        TWrapEditor::ZeichenLoeschen();
        return;
    }
    const char praefixzeichen = Praefixzeichen(Cursorzeile);
    auto at = [&](std::int32_t i) -> char { return i >= 1 && i <= laenge ? s[static_cast<std::size_t>(i - 1)] : ' '; };
    auto leer = [&](std::int32_t i) { return at(i) == ' ' || (praefixzeichen != 0 && at(i) == praefixzeichen); };
    if (Satzzeichenmodus == 2 && IstSatzzeichen(at(c)) && c < laenge && at(c + 1) == ' ' && c > 1 &&
        (praefixzeichen == 0 || at(c - 1) != praefixzeichen)) {
        TEditor::ZeichenLoeschen();
        CursorSetzen({Zeilennummer, std::min(c + 1, MaxSpalte)});
        AbsatzUmbrechen(Zeilennummer);
        return;
    }
    std::int32_t e = c;
    bool blankDavor = false;
    while (e < laenge) {
        ++e;
        if (Satzzeichenmodus != 0 && IstSatzzeichen(at(e))) {
            --e;
            blankDavor = Satzzeichenmodus == 2;
            break;
        }
        if (leer(e) != leer(e + 1)) {
            if (!leer(e)) e = std::min(e + 1, laenge);
            break;
        }
    }
    const std::string wortteil = s.substr(static_cast<std::size_t>(c - 1), static_cast<std::size_t>(e - c + 1));
    std::string wort = wortteil;
    Loeschlaenge = e - c + 1;
    TWrapEditor::WortRechtsLoeschen();
    Loeschlaenge = 0;
    if (blankDavor && c > 1 && at(c - 1) == ' ') {
        CursorSetzen({Zeilennummer, c - 1});
        TEditor::ZeichenLoeschen();
        wort += ' ';
    }
    Muell.GanzeZeileFolgt = false;
    Muell.MuellEintragAblegen(wort);
    AbsatzUmbrechen(Zeilennummer);
}

void TGeneralEditor::SatzendeLoeschen() {
    if (NurLesenPruefen() || !Cursorzeile) return;
    const bool unterdrueckt = UmbruchUnterdrueckt;
    UmbruchUnterdrueckt = true;
    const std::int32_t c = Spalte;
    std::string t;
    // Every pass either finishes or joins one line, so the text bounds the passes.
    for (std::int32_t durchlauf = 0; durchlauf <= ZeilenanzahlLesen(); ++durchlauf) {
        const std::string zeile = ZeilentextVon(Cursorzeile);
        const auto laenge = static_cast<std::int32_t>(zeile.size());
        std::int32_t p = 0;
        for (std::int32_t i = c + 1; i <= laenge; ++i)
            if (IstSatzzeichen(zeile[static_cast<std::size_t>(i - 1)])) {
                p = i;
                break;
            }
        if (p > 0) {
            SatzteilAnhaengen(t, std::string_view(zeile).substr(static_cast<std::size_t>(c - 1),
                                                                static_cast<std::size_t>(p - c)));
            std::string neu = zeile;
            neu.erase(static_cast<std::size_t>(c - 1), static_cast<std::size_t>(p - c));
            ZeileErsetzen(Cursorzeile, neu);
            break;
        }
        if (Zeilennummer >= ZeilenanzahlLesen() || IstAbsatzende(Cursorzeile)) break;
        const std::string_view rest =
            c <= laenge ? std::string_view(zeile).substr(static_cast<std::size_t>(c - 1)) : std::string_view();
        // Once the collected text is full the command ends: it deletes no further line
        // that the list could not keep.
        if (!SatzteilAnhaengen(t, rest)) {
            if (!rest.empty()) TWrapEditor::BisZeilenendeLoeschen();
            break;
        }
        if (!rest.empty()) TWrapEditor::BisZeilenendeLoeschen();
        // The joined line ends where the next line ended.
        PLine folgend = Cursorzeile->Nachfolger;
        const bool ende = IstAbsatzende(folgend);
        const std::int32_t anzahl = ZeilenanzahlLesen();
        TEditor::ZeichenLoeschen();
        // A join that would pass the last column was refused (and said so): done.
        if (ZeilenanzahlLesen() != anzahl - 1) break;
        AbsatzendeSetzen(Cursorzeile, ende);
    }
    UmbruchUnterdrueckt = unterdrueckt;
    Muell.GanzeZeileFolgt = false;
    Muell.MuellEintragAblegen(t);
    AbsatzUmbrechen(Zeilennummer);
}

// ---- Paste ----

void TGeneralEditor::TextAnCursorEinfuegen(std::string_view text, bool markieren) {
    if (SpaltenPruefen) {
        const std::int32_t form = SpaltenformErmitteln(text);
        if (AuswahlmodusLesen() != smColumnBlock) {
            if (form == 2) {
                std::string frage;
                MeldungSpalteEinfuegen(frage);
                if (FrageZeigen(frage, mtConfirmation, mbYesNo) == mrYes) AuswahlmodusSetzen(smColumnBlock);
            }
        } else if (form == 1) {
            std::string hinweis;
            MeldungKeineSpalte(hinweis);
            FrageZeigen(hinweis, mtInformation, mbOK);
            AuswahlmodusSetzen(smNonInclusiveBlock);
        }
        TWrapEditor::TextAnCursorEinfuegen(text, markieren);
        return;
    }
    if (AuswahlmodusLesen() == smColumnBlock) {
        AuswahlmodusSetzen(smNonInclusiveBlock);
        TWrapEditor::TextAnCursorEinfuegen(text, markieren);
        AuswahlmodusSetzen(smColumnBlock);
        return;
    }
    TWrapEditor::TextAnCursorEinfuegen(text, markieren);
}

bool TGeneralEditor::Einfuegen() {
    ZeichnenSperren();
    const bool ok = TWrapEditor::Einfuegen();
    TEditorPos pos;
    if (BlockMarkiert() && (EinfuegungCursorAmAnfang ? BlockanfangLesen(pos) : BlockendeLesen(pos)))
        CursorSetzen({std::clamp(pos.Zeile, 1, ZeilenanzahlLesen()), std::clamp(pos.Spalte, 1, MaxSpalte)});
    if (!EinfuegungMarkiertLassen) BlockAufheben();
    AbsatzUmbrechen(Zeilennummer);
    ZeichnenFreigeben();
    return ok;
}

// ---- Find and replace ----

namespace {
// The word at the cursor as the find and replace dialogs take it (UTF-8).
std::string SuchwortAmCursor(TGeneralEditor& editor) {
    std::string wort;
    editor.WortAnPosition(wort, editor.Cursorzeile, editor.Spalte, false);
    return AnzeigetextZuUtf8(wort, editor.AnzeigeAnsiLesen());
}
}  // namespace

void TGeneralEditor::SuchenDialog() {
    if (SuchwortUebernehmen) Suchzustand.Suchtext = SuchwortAmCursor(*this);
    TWrapEditor::SuchenDialog();
}

void TGeneralEditor::ErsetzenDialog() {
    if (SuchwortUebernehmen) Ersetzzustand.Suchtext = SuchwortAmCursor(*this);
    TWrapEditor::ErsetzenDialog();
}

void TGeneralEditor::SuchtextVorbereiten(std::string& text) {
    text = SuchtextEscapesAufloesen(std::move(text));
}

// ---- Other replaced operations ----

void TGeneralEditor::BlockInDateiSchreiben() {
    if (!BlockMarkiert()) AllesAuswaehlen();
    TWrapEditor::BlockInDateiSchreiben();
}

void TGeneralEditor::ScrollbarBereicheSetzen() {
    if (Zeichensperre > 0) return;
    TWrapEditor::ScrollbarBereicheSetzen();
    ScrollbarPositionenSetzen();
}

}  // namespace km
