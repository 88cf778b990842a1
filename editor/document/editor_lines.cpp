// The line list, the work line and the small position helpers of one view.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <tuple>

#include "base/text/text_basics.h"
#include "editor/document/case_conversion.h"
#include "editor/editor.h"

namespace km {

TEditor::TEditor(tKomponente* besitzer) : tEditorControl(besitzer) {}

void TEditor::SetupComponent() {
    Beschaeftigt = true;
    tEditorControl::SetupComponent();
    Zeichenbreite = 0;
    ScrollbarsSetzen(3);
    Caret = std::make_unique<TCaret>(this);
    Caret->BeimZeigen = [this](TCaret&) { CaretZeigenEreignis(); };
    Caret->BeimVerbergen = [this](TCaret&) { CaretVerbergenEreignis(); };
    CaretGezeigt = 0;
    CaretGezeichnet = CaretUnterdrueckt = false;
    NeuzeichnenAusstehend = WirtWirdGezeigt = false;
    TeilAnfang = TeilEnde = 0;
    RandlinieX = -1;
    ZiehenAnstehend = GezogenUeber = false;
    Ablageposition = {0, 0};
    // Both timers belong to the view, so no tick reaches a view that is gone.
    Autoscroll = std::make_unique<tVuvurTimer>(nullptr);
    Autoscroll->AktivSetzen(false);
    Autoscroll->OnTimer = [this](tVuvurTimer&) { AutoscrollZeitschritt(); };
    Ziehaufraeumer = std::make_unique<tVuvurTimer>(nullptr);
    Ziehaufraeumer->AktivSetzen(false);
    Ziehaufraeumer->IntervallSetzen(100);
    // The timer turns itself off in its first tick, so each start leads to one call of
    // ZiehdateiLoeschen.
    Ziehaufraeumer->OnTimer = [this](tVuvurTimer& t) {
        t.AktivSetzen(false);
        ZiehdateiLoeschen();
    };
    Wiederholung = 1;
    LetzteSuchaktion = faNothing;
    Dateimaske = "*";
    ZeichenfarbeSetzen(clBlack);
    tSteuerelement::FarbeSetzen(clWhite);
    Farben[0] = clBlack;
    Farben[2] = Farben[4] = clWhite;
    Farben[3] = Farben[5] = clBlack;
    Farben[6] = clLtGray;
    Ctl3D = true;
    Randbreite = 2;
    Cursorform = csUnderline;
    Beschaeftigt = false;
}

TEditor::~TEditor() {
    if (ZuletztAktiverEditor == this) ZuletztAktiverEditor = nullptr;
    ZiehdateiLoeschen();
    // No timer or caret event may reach the half-destroyed view.
    Autoscroll.reset();
    Ziehaufraeumer.reset();
    if (Caret) {
        Caret->BeimZeigen = nullptr;
        Caret->BeimVerbergen = nullptr;
    }
    if (!Dokument) return;
    // The held line's text exists only in the shared work line, so it goes back into its record
    // while this view still has the document.
    if (Dokument->ArbeitszeileGeladen) ArbeitszeileSpeichern();
    auto& ansichten = Dokument->Ansichten;
    // The view leaves the list before it lets go of the document: freeing the lines calls
    // ZeileVergessen on every listed view, and that must not reach a destroyed one.
    ansichten.erase(std::remove(ansichten.begin(), ansichten.end(), this), ansichten.end());
    if (Dokument->AktiveAnsicht == this) Dokument->AktiveAnsicht = nullptr;
    // The owner that goes first hands the document to the next view, so the views
    // left keep a document with an owner; the lines go when the last view lets go.
    if (Dokument->Eigentuemer == this) Dokument->Eigentuemer = ansichten.empty() ? nullptr : ansichten.front();
}

// Gives the view a fresh document that has no line yet and does not list the view;
// AnsichtInitialisieren, called with the view itself as owner, adds both.
void TEditor::DokumentInitialisieren() {
    auto dokument = std::make_shared<tEditorDokument>();
    dokument->Eigentuemer = this;
    dokument->ArbeitszeileGeladen = true;
    dokument->EditOptions = EditOptionsVorgabe;
    dokument->KeystrokeMap = kmWordStar;
    dokument->Undogrenze = 128;
    if (Dokument) {
        auto& alt = Dokument->Ansichten;
        alt.erase(std::remove(alt.begin(), alt.end(), this), alt.end());
    }
    Dokument = std::move(dokument);
    Cursorzeile = ObersteZeile = nullptr;
}

// Joins the view to the owner's document or, when the view is its own owner, sets up the document
// from DokumentInitialisieren. Its first line starts as the held line with an empty work line, so
// the text begins with the one line that ZeileEntfernen refuses to remove.
void TEditor::AnsichtInitialisieren(TEditor& eigentuemer) {
    if (&eigentuemer != this) {
        if (Dokument && Dokument != eigentuemer.Dokument) {
            auto& alt = Dokument->Ansichten;
            alt.erase(std::remove(alt.begin(), alt.end(), this), alt.end());
        }
        Dokument = eigentuemer.Dokument;
    }
    if (!Dokument) return;
    auto& ansichten = Dokument->Ansichten;
    if (std::find(ansichten.begin(), ansichten.end(), this) == ansichten.end()) ansichten.push_back(this);
    if (&eigentuemer == this) {
        PLine erste = ZeileAnlegen(nullptr);
        Dokument->ArbeitszeilenZeile = erste;
        Dokument->Arbeitszeile.clear();
        Dokument->ArbeitszeileGeladen = true;
    }
    Cursorzeile = ObersteZeile = Dokument->ErsteZeile;
    LinkerRand = 3;
    ObererRand = 3;
    RechterFensterrand = UntererFensterrand = ScrollbarBreiteLesen() + 3;
    Fensterbreite = Fensterhoehe = 0;
    Zeilennummer = Spalte = Fensterzeile = Fensterspalte = 1;
    TabSizeSetzen(8);
    Zeichensperre = 0;
    if (&eigentuemer == this) {
        // ZeileAnlegen has just marked the document as changed; a new text starts unchanged.
        GeaendertSetzen(false);
        BlockAnzeigeSetzen(true);
    }
    Einfuegemodus = true;
}

// ZeileFreigeben calls this for every listed view before the record goes back for reuse. A new
// field that holds a line has to be added here, or it would go on pointing at a record that may
// later serve another line.
void TEditor::ZeileVergessen(PLine zeile) {
    if (GesicherteCursorzeile == zeile) GesicherteCursorzeile = nullptr;
    if (GesicherteOberzeile == zeile) GesicherteOberzeile = nullptr;
    if (CaretLinie == zeile) CaretLinie = nullptr;
    if (Cursorzeile == zeile) Cursorzeile = nullptr;
    if (ObersteZeile == zeile) ObersteZeile = nullptr;
    if (Suchtreffer == zeile) Suchtreffer = nullptr;
}

PLine TEditor::ZeileNachNummer(std::int32_t n) const {
    const std::int32_t c = Dokument->Zeilenanzahl;
    if (n <= 0 || n > c) return nullptr;
    // From the nearest line of known number: the first, the last or a mark.
    PLine p = Dokument->ErsteZeile;
    std::int32_t von = 1;
    if (c - n < n - 1) {
        p = Dokument->LetzteZeile;
        von = c;
    }
    for (const tEditorDokument::tNummernmarke& m : Dokument->Nummernmarken)
        if (m.Zeile && std::abs(m.Nummer - n) < std::abs(von - n)) {
            p = m.Zeile;
            von = m.Nummer;
        }
    for (; von < n && p; ++von) p = p->Nachfolger;
    for (; von > n && p; --von) p = p->Vorgaenger;
    if (p) Dokument->NummerMerken(p, n);
    return p;
}

std::int32_t TEditor::ZeilennummerErmitteln(PLine zeile) const {
    if (!zeile) return 0;
    tEditorDokument& d = *Dokument;
    if (const std::int32_t n = d.BekannteNummer(zeile); n > 0) {
        // Marking the line again renews its time stamp, so a mark in use is not the next one
        // replaced.
        d.NummerMerken(zeile, n);
        return n;
    }
    // Outwards from every mark and inwards from both ends of the text, one step each
    // in turn: the nearest start finds the line first.
    struct tWeg {
        PLine Zeile;
        std::int32_t Nummer;
        bool Vorwaerts;
    };
    std::array<tWeg, 2 * std::tuple_size_v<decltype(d.Nummernmarken)> + 2> wege{};
    std::size_t anzahl = 0;
    wege[anzahl++] = {d.ErsteZeile, 1, true};
    wege[anzahl++] = {d.LetzteZeile, d.Zeilenanzahl, false};
    for (const tEditorDokument::tNummernmarke& m : d.Nummernmarken)
        if (m.Zeile) {
            wege[anzahl++] = {m.Zeile->Nachfolger, m.Nummer + 1, true};
            wege[anzahl++] = {m.Zeile->Vorgaenger, m.Nummer - 1, false};
        }
    for (std::int32_t schritt = 0; schritt <= d.Zeilenanzahl; ++schritt) {
        bool weiter = false;
        for (std::size_t i = 0; i < anzahl; ++i) {
            tWeg& w = wege[i];
            // A path that has left the text rests here. Once all of them have, weiter stays false
            // and the search ends.
            if (!w.Zeile || w.Nummer < 1 || w.Nummer > d.Zeilenanzahl) continue;
            if (w.Zeile == zeile) {
                d.NummerMerken(zeile, w.Nummer);
                return w.Nummer;
            }
            w.Zeile = w.Vorwaerts ? w.Zeile->Nachfolger : w.Zeile->Vorgaenger;
            w.Nummer += w.Vorwaerts ? 1 : -1;
            weiter = true;
        }
        if (!weiter) break;
    }
    return 0;
}

// Counts both end lines and gives the direction by the sign: 1 for the same line, 2 when q follows
// p directly, -2 when it stands directly before. 0 means that a line is null or q is not reachable
// from p. The step limit ends the walk even if the chain had a loop.
std::int32_t TEditor::Zeilenabstand(PLine p, PLine q) const {
    if (!p || !q) return 0;
    const std::int32_t grenze = Dokument->Zeilenanzahl;
    std::int32_t schritte = 0;
    for (PLine z = p; z && schritte <= grenze; z = z->Nachfolger, ++schritte)
        if (z == q) return schritte + 1;
    schritte = 0;
    for (PLine z = p; z && schritte <= grenze; z = z->Vorgaenger, ++schritte)
        if (z == q) return -(schritte + 1);
    return 0;
}

// Makes a and b neighbours; a null on one side makes the other the first or last line of the text.
// Zeilenanzahl is not touched, so the caller has to adjust it.
bool TEditor::Verketten(PLine a, PLine b) {
    // Nothing is known of where this changes the chain: the known numbers go. The
    // operations below that know it keep them and move them instead.
    Dokument->NummernVergessen();
    if (a)
        a->Nachfolger = b;
    else
        Dokument->ErsteZeile = b;
    if (b)
        b->Vorgaenger = a;
    else
        Dokument->LetzteZeile = a;
    return true;
}

PLine TEditor::ZeileAnlegen(PLine nach) {
    PLine neu = Dokument->ZeileNeu();
    PLine danach = nach ? nach->Nachfolger : Dokument->ErsteZeile;
    // The number of `nach` when it is known without a walk; -1 when not.
    std::int32_t vorher = -1;
    if (!nach)
        vorher = 0;
    else if (!danach)
        vorher = Dokument->Zeilenanzahl;
    else if (const std::int32_t n = Dokument->BekannteNummer(nach); n > 0)
        vorher = n;
    else if (const std::int32_t n = Dokument->BekannteNummer(danach); n > 0)
        vorher = n - 1;
    const auto marken = Dokument->Nummernmarken;
    Verketten(nach, neu);
    Verketten(neu, danach);
    ++Dokument->Zeilenanzahl;
    if (vorher >= 0) {
        Dokument->Nummernmarken = marken;
        Dokument->NummernNachEinfuegen(vorher, 1);
    }
    Dokument->Geaendert = true;
    return neu;
}

// Returns the line before the removed one. Null therefore means either that nothing was removed
// (no line given, or the only line of the text) or that the first line went. The number is taken
// from the line itself, the ends of the text or a marked neighbour, never from a walk; without one
// the marks stay dropped.
PLine TEditor::ZeileEntfernen(PLine zeile) {
    if (!zeile || Dokument->Zeilenanzahl == 1) return nullptr;
    PLine vorher = zeile->Vorgaenger;
    std::int32_t nummer = Dokument->BekannteNummer(zeile);
    if (nummer == 0 && !vorher) nummer = 1;
    if (nummer == 0 && !zeile->Nachfolger) nummer = Dokument->Zeilenanzahl;
    if (const std::int32_t n = Dokument->BekannteNummer(vorher); nummer == 0 && n > 0) nummer = n + 1;
    if (const std::int32_t n = Dokument->BekannteNummer(zeile->Nachfolger); nummer == 0 && n > 0) nummer = n - 1;
    const auto marken = Dokument->Nummernmarken;
    Verketten(vorher, zeile->Nachfolger);
    --Dokument->Zeilenanzahl;
    if (nummer > 0) {
        Dokument->Nummernmarken = marken;
        Dokument->NummernNachEntfernen(nummer, 1);
    }
    Dokument->Geaendert = true;
    // Freed only after it is unlinked. Views that had it as cursor or top line now hold null
    // there, and if it was the held line, the work line belongs to no line any more.
    Dokument->ZeileFreigeben(zeile);
    return vorher;
}

// Finds the text wherever it lies: in the record, in the work line for the held line, or empty for
// a record that has none yet. Only a null line gives nullopt. The view points into that storage,
// so it must not be used after the line or the work line changes.
std::optional<std::string_view> TEditor::ZeilentextZeiger(PLine zeile) const {
    if (!zeile) return std::nullopt;
    if (zeile->Text) return *zeile->Text;
    if (zeile == Dokument->ArbeitszeilenZeile) return std::string_view(Dokument->Arbeitszeile);
    return std::string_view();
}

std::uint8_t TEditor::Zeilenlaenge(PLine zeile) const {
    const auto text = ZeilentextZeiger(zeile);
    return text ? static_cast<std::uint8_t>(std::min<std::size_t>(text->size(), MaxSpalte)) : 0;
}

void TEditor::ZeilentextSpeichern(PLine zeile, std::string_view text) {
    if (!zeile) return;
    text = text.substr(0, MaxSpalte);
    // A piece of the file being loaded is shown where it lies.
    if (Dokument->Ladeblock && Dokument->Ladeblock->Enthaelt(text))
        zeile->Text.Verweisen(*Dokument->Ladeblock, text);
    else
        zeile->Text = text;
    if (ZeileSichtbar(zeile))
        zeile->Flags &= ~lfVerborgen;
    else
        zeile->Flags |= lfVerborgen;
}

std::string TEditor::ZeilentextLesen(std::int32_t n) const {
    const auto text = ZeilentextZeiger(ZeileNachNummer(n));
    return text ? std::string(*text) : std::string();
}

// k is the value in the flag bits, which is the bookmark number plus 1; 0 would match lines
// without a bookmark and is refused.
PLine TEditor::LesezeichenzeileSuchen(std::int32_t k) const {
    if (k < 1 || k > 10) return nullptr;
    std::int32_t n = 0;
    for (PLine p = Dokument->ErsteZeile; p && n < Dokument->Zeilenanzahl; p = p->Nachfolger, ++n)
        if (static_cast<std::int32_t>(p->Flags & lfLesezeichen) == k) return p;
    return nullptr;
}

// Columns count from 1, and a negative count means up to column 255. A line too short for the
// range is filled with blanks: columns 2 to 6 of "abc" give "bc" and three blanks. A range that
// passes column 255 comes back shorter.
std::string TEditor::TeilstueckHolen(PLine zeile, std::int32_t anfang, std::int32_t anzahl) const {
    if (!zeile) return {};
    std::string text(*ZeilentextZeiger(zeile));
    if (anfang < 1) anfang = 1;
    if (anzahl < 0) anzahl = MaxSpalte - anfang + 1;
    if (static_cast<std::int32_t>(text.size()) < anfang + anzahl - 1) text.resize(MaxSpalte, ' ');
    if (anfang > static_cast<std::int32_t>(text.size()) || anzahl <= 0) return {};
    return text.substr(static_cast<std::size_t>(anfang - 1), static_cast<std::size_t>(anzahl));
}

void TEditor::ArbeitszeileLaden() {
    Dokument->ArbeitszeileGeladen = true;
    // A cursor line without text is normally the one already held, so there is nothing to move.
    if (!Cursorzeile || !Cursorzeile->Text) return;
    // Only one line can be held; another one goes back first, so no edit is lost.
    PLine gehalten = Dokument->ArbeitszeilenZeile;
    if (gehalten && gehalten != Cursorzeile && !gehalten->Text) {
        std::string text = Dokument->Arbeitszeile;
        EndeLeerzeichenEntfernen(text);
        ZeilentextSpeichern(gehalten, text);
    }
    // The characters are copied before reset lets them go; the empty Text then marks the line as
    // held.
    Dokument->Arbeitszeile = *Cursorzeile->Text;
    Cursorzeile->Text.reset();
    Dokument->ArbeitszeilenZeile = Cursorzeile;
}

void TEditor::ArbeitszeileSpeichern() {
    Dokument->ArbeitszeileGeladen = false;
    PLine gehalten = Dokument->ArbeitszeilenZeile;
    // If the held line has been given a text directly in the meantime, that text stays and the
    // work line is not written over it.
    if (!gehalten || gehalten->Text) return;
    EndeLeerzeichenEntfernen(Dokument->Arbeitszeile);
    ZeilentextSpeichern(gehalten, Dokument->Arbeitszeile);
    Dokument->ArbeitszeilenZeile = nullptr;
}

void TEditor::ArbeitszeileSichern() {
    if (Dokument->ArbeitszeileGeladen) ArbeitszeileSpeichern();
}

// Looks only at the flag, not at which line is held. Code that moves the cursor to another line
// has to store or load the work line itself, or the next edit lands in the old one.
void TEditor::ArbeitszeileSicherstellen() {
    if (!Dokument->ArbeitszeileGeladen) ArbeitszeileLaden();
}

// Returns false when not all of the text found room. Ten characters at column 250 are cut to the
// six that fit into 250 to 255; a start behind 255 changes nothing.
bool TEditor::ArbeitszeileUeberschreiben(std::int32_t spalte, std::string_view text) {
    ArbeitszeileSicherstellen();
    if (text.empty()) return true;
    if (spalte < 1) spalte = 1;
    if (spalte > MaxSpalte) return false;
    std::string& zeile = Dokument->Arbeitszeile;
    bool ganz = true;
    if (static_cast<std::int32_t>(text.size()) + spalte > MaxSpalte + 1) {
        text = text.substr(0, static_cast<std::size_t>(MaxSpalte + 1 - spalte));
        ganz = false;
    }
    const auto anfang = static_cast<std::size_t>(spalte - 1);
    if (zeile.size() < anfang + text.size()) zeile.resize(anfang + text.size(), ' ');
    zeile.replace(anfang, text.size(), text);
    Dokument->Geaendert = true;
    return ganz;
}

bool TEditor::ArbeitszeileEinfuegen(std::int32_t spalte, std::string_view text) {
    ArbeitszeileSicherstellen();
    if (text.empty()) return true;
    if (spalte < 1) spalte = 1;
    if (spalte > MaxSpalte + 1) spalte = MaxSpalte + 1;
    std::string& zeile = Dokument->Arbeitszeile;
    const auto anfang = static_cast<std::size_t>(spalte - 1);
    if (zeile.size() < anfang) zeile.resize(anfang, ' ');
    // Worked out after the filling and before the insertion, since the cut below hides whether
    // anything was lost. A line of 250 characters that takes 10 more loses its last 5, and the
    // result is false.
    const bool ganz = zeile.size() + text.size() <= static_cast<std::size_t>(MaxSpalte);
    zeile.insert(anfang, text);
    if (zeile.size() > static_cast<std::size_t>(MaxSpalte)) zeile.resize(MaxSpalte);
    Dokument->Geaendert = true;
    return ganz;
}

// A count beyond the end of the line removes just what is there. The document counts as changed
// even when nothing was removed.
bool TEditor::ArbeitszeileLoeschen(std::int32_t spalte, std::int32_t anzahl) {
    ArbeitszeileSicherstellen();
    std::string& zeile = Dokument->Arbeitszeile;
    if (anzahl > 0 && spalte >= 1 && static_cast<std::int32_t>(zeile.size()) >= spalte)
        zeile.erase(static_cast<std::size_t>(spalte - 1), static_cast<std::size_t>(anzahl));
    Dokument->Geaendert = true;
    return true;
}

bool TEditor::HorizontalVerschiebungPruefen() {
    // With the cursor in text column 100 and window column 80, the window starts at column 21.
    const std::int32_t neu = Spalte - Fensterspalte + 1;
    const bool geaendert = neu != LinkeSpalte;
    LinkeSpalte = neu;
    return geaendert;
}

bool TEditor::IstWortzeichen(char zeichen) const {
    if (OptionGesetzt(eoJumpWordSpace)) return zeichen != ' ';
    // The cast keeps characters above 127 from becoming a negative index.
    return Wortzeichentabelle()[Codeseite()][static_cast<std::uint8_t>(zeichen)];
}

// Takes its stops from the words of the nearest line that is not empty, from `zeile` upwards; if
// there is none, "!" stands in as a line of one character.
std::int32_t TEditor::TabulatorZielspalte(PLine zeile, std::int32_t spalte) {
    ArbeitszeileSichern();
    const std::int32_t weite = Dokument->Tabulatorweite;
    if (weite == 0) return 1;
    std::string bezug = "!";
    std::int32_t n = 0;
    for (PLine p = zeile; p && n < Dokument->Zeilenanzahl; p = p->Vorgaenger, ++n) {
        const auto text = ZeilentextZeiger(p);
        if (!text->empty()) {
            bezug = *text;
            break;
        }
    }
    if (bezug[0] != ' ' && spalte == 1) return 1;
    std::int32_t ziel;
    const auto laenge = static_cast<std::int32_t>(bezug.size());
    if (laenge < spalte) {
        // Behind the end of that line the fixed tab grid applies. With a width of 8, columns 2 to
        // 9 give 9 and column 10 gives 17.
        ziel = ((spalte - 2) / weite + 1) * weite + 1;
    } else {
        // Starts one column back, passes the rest of a word and then the blanks: in "ab  cd"
        // column 3 leads to 5. Without a further word the target is the column behind the line's
        // end.
        std::int32_t i = std::max(spalte - 1, 1);
        while (i <= laenge && bezug[static_cast<std::size_t>(i - 1)] != ' ') ++i;
        while (i <= laenge && bezug[static_cast<std::size_t>(i - 1)] == ' ') ++i;
        ziel = i;
    }
    return std::min(ziel, MaxSpalte);
}

// A line that is not in the text has number 0 and so counts as standing before every line that is.
bool TEditor::PositionVor(const TLineX& p, const TLineX& q) const {
    if (p.Zeile == q.Zeile) return p.Spalte < q.Spalte;
    return ZeilennummerErmitteln(p.Zeile) < ZeilennummerErmitteln(q.Zeile);
}

}  // namespace km
