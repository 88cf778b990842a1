/*
 * Three controls that paint themselves, and the factories that place and show them. The splitter
 * remembers its neighbour and the starting point when the mouse goes down, resizes the neighbour
 * on each move and reports the total change when the mouse goes up. The log memo stores lines as
 * coloured pieces of text and derives from them the wrapped rows that are scrolled and painted. A
 * change to the text ends in Auffrischen, at once or after the last hold is released; it wraps
 * what has changed, sets the scroll bar and asks for a repaint.
 */
#include "forms/panels.h"

#include <algorithm>

#include "base/text/code_pages.h"
#include "forms/backend.h"
#include "forms/control_helpers.h"
#include "forms/threads.h"

namespace km {

// ---------------------------------------------------------------------------
// Panel

tPanel::tPanel(tKomponente* besitzer) : tVuvurControl(besitzer) {
    // A container is no stop of the Tab key: the focus goes to the controls on it.
    Fokussierbar = false;
    TabBehalten = false;
    FarbeSetzen(clBtnFace);
}

void tPanel::Neuzeichnen(const tRechteck&) {
    tCanvas* c = Canvas();
    if (!c) return;
    c->Pinselstil = tPinselstil::Voll;
    c->Pinselfarbe = Farbe() == clDefault ? clBtnFace : Farbe();
    c->RechteckFuellen(ClientRechteck());
}

// ---------------------------------------------------------------------------
// Splitter

tSplitter::tSplitter(tKomponente* besitzer) : tVuvurControl(besitzer) {
    Fokussierbar = false;
    TabBehalten = false;
    FarbeSetzen(clBtnFace);
}

// True for a bar that is dragged up and down, which is one lying along the top or bottom; the size
// it changes is then a height.
bool tSplitter::Senkrecht() const {
    return Ausrichtung() == tAusrichtung::alTop || Ausrichtung() == tAusrichtung::alBottom;
}

std::int32_t tSplitter::GroesseVon(const tSteuerelement& c) const {
    return Senkrecht() ? c.Hoehe() : c.Breite();
}

// Finds the control the splitter resizes: a visible sibling of the same alignment whose edge
// touches the splitter exactly, on the side towards the parent's edge. For alTop, a sibling at top
// 0 with height 80 matches a splitter at 80, but not one at 81.
tSteuerelement* tSplitter::Nachbar() const {
    tSteuerelement* eltern = Eltern();
    if (!eltern) return nullptr;
    for (tSteuerelement* k : eltern->Kinder()) {
        if (k == this || !k->Sichtbar() || k->Ausrichtung() != Ausrichtung()) continue;
        switch (Ausrichtung()) {
            case tAusrichtung::alTop:
                if (k->Oben() + k->Hoehe() == Oben()) return k;
                break;
            case tAusrichtung::alBottom:
                if (k->Oben() == Oben() + Hoehe()) return k;
                break;
            case tAusrichtung::alLeft:
                if (k->Links() + k->Breite() == Links()) return k;
                break;
            case tAusrichtung::alRight:
                if (k->Links() == Links() + Breite()) return k;
                break;
            default: return nullptr;
        }
    }
    return nullptr;
}

std::int32_t tSplitter::Elternposition(std::int32_t x, std::int32_t y) const {
    // The splitter moves while it is dragged; the parent's coordinates stay put.
    return Senkrecht() ? Oben() + y : Links() + x;
}

std::int32_t tSplitter::HoechsteGroesse(const tSteuerelement& nachbar) const {
    // What the parent's edge-aligned children other than the attached one take, and
    // MinSize for the rest, bound the attached control.
    const tSteuerelement* eltern = Eltern();
    // The splitter is a child with the same alignment and counts as well. With a client height of
    // 400, a splitter of 5, another top-aligned child of 40 and a MinSize of 30, the neighbour may
    // be at most 325 high.
    std::int32_t belegt = 0;
    for (const tSteuerelement* k : eltern->Kinder()) {
        if (k == &nachbar || !k->Sichtbar()) continue;
        const tAusrichtung a = k->Ausrichtung();
        if (Senkrecht() && (a == tAusrichtung::alTop || a == tAusrichtung::alBottom)) belegt += k->Hoehe();
        if (!Senkrecht() && (a == tAusrichtung::alLeft || a == tAusrichtung::alRight)) belegt += k->Breite();
    }
    const std::int32_t ganz = Senkrecht() ? eltern->ClientHoehe() : eltern->ClientBreite();
    return ganz - belegt - MinSize;
}

void tSplitter::BeiMausNieder(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    tVuvurControl::BeiMausNieder(taste, umschalt, x, y);
    if (taste != tMaustaste::mbLeft) return;
    gezogen_ = Nachbar();
    if (!gezogen_) return;
    zieht_ = true;
    // Each move is reckoned from this position and size and not from the previous move, so the bar
    // meets the mouse again after the size was held at a limit.
    start_ = Elternposition(x, y);
    startGroesse_ = GroesseVon(*gezogen_);
}

void tSplitter::BeiMausBewegung(tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    tVuvurControl::BeiMausBewegung(umschalt, x, y);
    if (!zieht_ || !gezogen_) return;
    const std::int32_t versatz = Elternposition(x, y) - start_;
    const bool vorwaerts = Ausrichtung() == tAusrichtung::alTop || Ausrichtung() == tAusrichtung::alLeft;
    // At the bottom or right the neighbour grows when the mouse moves towards smaller coordinates:
    // 20 pixels up turns a bottom-aligned height of 100 into 120.
    std::int32_t neu = startGroesse_ + (vorwaerts ? versatz : -versatz);
    neu = std::min(neu, HoechsteGroesse(*gezogen_));
    // Applied after the upper limit, so MinSize wins when the parent is too small for both.
    neu = std::max(neu, MinSize);
    // Keeps OnCanResize from being asked again while the mouse moves on beyond a limit.
    if (neu == GroesseVon(*gezogen_)) return;
    bool erlaubt = true;
    if (OnCanResize) OnCanResize(*this, neu, erlaubt);
    // A refusal leaves the neighbour at its last size; the drag goes on and the next move asks
    // again.
    if (!erlaubt || neu < 0) return;
    if (Senkrecht())
        gezogen_->HoeheSetzen(neu);
    else
        gezogen_->BreiteSetzen(neu);
}

void tSplitter::BeiMausHoch(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    tVuvurControl::BeiMausHoch(taste, umschalt, x, y);
    if (!zieht_) return;
    // The drag is over before OnMoved runs, so a handler finds no drag in progress. Releasing any
    // button ends it.
    zieht_ = false;
    tSteuerelement* nachbar = gezogen_;
    gezogen_ = nullptr;
    if (!nachbar) return;
    // The change of the neighbour's size, not the way of the mouse: from 100 to 130 it is 30, on
    // whichever side the splitter lies.
    const std::int32_t versatz = GroesseVon(*nachbar) - startGroesse_;
    if (versatz != 0 && OnMoved) OnMoved(*this, versatz);
}

void tSplitter::Neuzeichnen(const tRechteck&) {
    tCanvas* c = Canvas();
    if (!c) return;
    c->Pinselstil = tPinselstil::Voll;
    c->Pinselfarbe = Farbe() == clDefault ? clBtnFace : Farbe();
    c->RechteckFuellen(ClientRechteck());
    // A grip of three dots in the middle shows where to take it.
    c->Pinselfarbe = clGray;
    const std::int32_t mx = Breite() / 2;
    const std::int32_t my = Hoehe() / 2;
    for (std::int32_t i = -1; i <= 1; ++i) {
        // The dots lie along the bar, 4 pixels from centre to centre: on a horizontal bar 100 wide
        // they are at 46, 50 and 54.
        const std::int32_t px = Senkrecht() ? mx + i * 4 : mx;
        const std::int32_t py = Senkrecht() ? my : my + i * 4;
        c->RechteckFuellen({px - 1, py - 1, px + 1, py + 1});
    }
}

// ---------------------------------------------------------------------------
// Log memo

tProtokollmemo::tProtokollmemo(tKomponente* besitzer) : tVuvurScrollControl(besitzer) {
    // The log is read, not typed into: Tab goes on to the next control.
    TabBehalten = false;
    FarbeSetzen(clWindow);
}

void tProtokollmemo::SetupComponent() {
    tVuvurScrollControl::SetupComponent();
    // Leaves bit 1 unset, the one SichtbareZeilen tests for the bottom bar; rows are wrapped to
    // the width instead of being scrolled sideways.
    ScrollbarsSetzen(2);
}

std::int32_t tProtokollmemo::Zeilenhoehe() const {
    std::int32_t h = 0;
    if (Fensterschicht) h = Fensterschicht->TextHoehe(Schrift(), "X");
    // Must stay above 0, since SichtbareZeilen divides by it.
    return h > 0 ? h : 16;
}

std::int32_t tProtokollmemo::SichtbareZeilen() const {
    const std::int32_t unten = (Scrollbars & 1) != 0 && BottomScrollbar ? BottomScrollbar->Hoehe() : 0;
    // Counts whole rows only: a height of 100 without a bottom bar and rows of 16 give 98 / 16 =
    // 6. At least 1, so that paging still moves in a very low log.
    return std::max(1, (Hoehe() - unten - 2) / Zeilenhoehe());
}

// Also true when all rows fit. The callers store the answer in folgtEnde_, which decides whether
// new text scrolls the log along.
bool tProtokollmemo::ZeigteEnde() {
    return oberste_ + SichtbareZeilen() >= Bildzeilenzahl();
}

std::int32_t tProtokollmemo::Umbruchbreite() const {
    // 0 stands for no wrapping, as nothing can be measured without a backend. A log that is merely
    // too narrow gets 1 below, so the two cases stay apart.
    if (!Fensterschicht) return 0;
    // two pixels of margin on either side, as the rows are painted
    return std::max(1, ClientBreite() - ScrollbarBreiteLesen() - 4);
}

std::int32_t tProtokollmemo::Bildzeilenzahl() {
    Umbrechen();
    return static_cast<std::int32_t>(bild_.size());
}

std::string tProtokollmemo::BildzeilenText(std::int32_t reihe) {
    Umbrechen();
    std::string text;
    if (reihe < 0 || reihe >= static_cast<std::int32_t>(bild_.size())) return text;
    const tBildzeile& r = bild_[static_cast<std::size_t>(reihe)];
    const tZeile& z = zeilen_[static_cast<std::size_t>(r.Zeile)];
    // A row holds no text of its own, only piece number, offset and length within its line.
    for (const tAbschnitt& a : r.Abschnitte) text.append(z[a.Stueck].Text, a.Von, a.Laenge);
    return text;
}

// Brings the rows up to date with as little measuring as possible. ersteBildzeile_ holds the first
// row of each wrapped line, so its size is the number of lines wrapped so far. A new width
// discards every row; otherwise wrapping resumes in the line that has gained text and goes on with
// the lines added after it.
void tProtokollmemo::Umbrechen() {
    const std::int32_t breite = Umbruchbreite();
    const auto gebrochen = [this] { return static_cast<std::int32_t>(ersteBildzeile_.size()); };
    std::int32_t ab = std::min(geaendertAb_, gebrochen());
    if (breite != umbruchbreite_) {
        umbruchbreite_ = breite;
        bild_.clear();
        ersteBildzeile_.clear();
        ab = 0;
    }
    // One past the last line means that nothing is waiting; Anhaengen lowers it again.
    geaendertAb_ = Zeilenzahl();
    if (ab < gebrochen()) {
        // Text comes only at the end of the last line, so the rows of the line before
        // its last row stay as they are: each of them ended because the word after it
        // did not fit, and that word has only grown since.
        const std::size_t letzte =
            (ab + 1 < gebrochen() ? static_cast<std::size_t>(ersteBildzeile_[static_cast<std::size_t>(ab) + 1])
                                  : bild_.size()) -
            1;
        // An empty line has one row without sections and starts over at piece 0, offset 0.
        // Otherwise the last row's first section tells where to resume. If the last wrapped line
        // fills rows 10 to 12, only row 12 is done again.
        std::uint32_t stueck = 0, von = 0;
        if (!bild_[letzte].Abschnitte.empty()) {
            stueck = bild_[letzte].Abschnitte.front().Stueck;
            von = bild_[letzte].Abschnitte.front().Von;
        }
        // Drops the last row because ZeileUmbrechen begins by adding a row. The line's own entry
        // in ersteBildzeile_ stays, since its earlier rows have not moved.
        bild_.resize(letzte);
        ersteBildzeile_.resize(static_cast<std::size_t>(ab) + 1);
        ZeileUmbrechen(ab, stueck, von, breite);
    }
    for (std::int32_t i = gebrochen(); i < Zeilenzahl(); ++i) {
        // Noted before wrapping, while the size of bild_ is still the index of the row about to be
        // added.
        ersteBildzeile_.push_back(static_cast<std::int32_t>(bild_.size()));
        ZeileUmbrechen(i, 0, 0, breite);
    }
}

// Wraps one line from the given piece and offset to its end, putting as many words into each row
// as fit. Words are looked for within a piece, so a change of colour also ends a word. With a
// width of 0 the whole line becomes one row and nothing is measured, which is needed because
// textbreite uses the backend.
void tProtokollmemo::ZeileUmbrechen(std::int32_t zeile, std::uint32_t stueck, std::uint32_t von,
                                    std::int32_t breite) {
    const tZeile& z = zeilen_[static_cast<std::size_t>(zeile)];
    const auto textbreite = [this](std::string_view intern) {
        return Fensterschicht->TextBreite(Schrift(), TextZuUtf8(std::string(intern)));
    };
    bild_.push_back({zeile, {}});
    std::int32_t x = 0;
    const auto anfuegen = [this](std::uint32_t s, std::uint32_t v, std::uint32_t n) {
        auto& a = bild_.back().Abschnitte;
        // Extends the last section when the new part follows it directly, so a row has one section
        // per piece: "ab " and "cd" from the same piece become one section of length 5.
        if (!a.empty() && a.back().Stueck == s && a.back().Von + a.back().Laenge == v)
            a.back().Laenge += n;
        else
            a.push_back({s, v, n});
    };
    const auto neueReihe = [&] {
        bild_.push_back({zeile, {}});
        x = 0;
    };
    const std::int32_t blank = breite > 0 ? textbreite(" ") : 0;
    // Only the first piece may start in its middle; the step resets von for those after it.
    for (; stueck < z.size(); ++stueck, von = 0) {
        const std::string_view t = z[stueck].Text;
        while (von < t.size()) {
            // a word and the blanks after it, which may hang over the row's end
            std::size_t wortende = t.find(' ', von);
            if (wortende == std::string_view::npos) wortende = t.size();
            std::size_t ende = t.find_first_not_of(' ', wortende);
            if (ende == std::string_view::npos) ende = t.size();
            const auto blanks = static_cast<std::int32_t>(ende - wortende);
            if (breite <= 0) {
                anfuegen(stueck, von, static_cast<std::uint32_t>(ende - von));
                von = static_cast<std::uint32_t>(ende);
                continue;
            }
            const std::int32_t wort = wortende > von ? textbreite(t.substr(von, wortende - von)) : 0;
            // With 6 pixels a character and a width of 60, "Hallo Welt heute" breaks before
            // "heute": "Welt" ends exactly at 60 and fits, and its blank takes x to 66. Testing x
            // > 0 avoids leaving an empty row before a word that is too wide.
            if (x > 0 && x + wort > breite) neueReihe();
            if (x == 0 && wort > breite) {
                // wider than the log: as much of it in each row as fits
                std::size_t p = von;
                while (p < wortende) {
                    // Searches for the longest part that fits. Starting at 1 takes at least one
                    // character per row, so the loop ends even if that one is too wide. At 6
                    // pixels a letter and a width of 60, a word of 25 letters gives rows of 10, 10
                    // and 5.
                    std::size_t unten = 1, oben = wortende - p;
                    while (unten < oben) {
                        // Rounded up, because with unten 3 and oben 4 rounding down would try 3
                        // for ever.
                        const std::size_t mitte = (unten + oben + 1) / 2;
                        if (textbreite(t.substr(p, mitte)) <= breite)
                            unten = mitte;
                        else
                            oben = mitte - 1;
                    }
                    anfuegen(stueck, static_cast<std::uint32_t>(p), static_cast<std::uint32_t>(unten));
                    // After the last part this is where the next word goes on in the same row.
                    x = textbreite(t.substr(p, unten));
                    p += unten;
                    if (p < wortende) neueReihe();
                }
            } else {
                anfuegen(stueck, von, static_cast<std::uint32_t>(wortende - von));
                x += wort;
            }
            if (blanks > 0) anfuegen(stueck, static_cast<std::uint32_t>(wortende), static_cast<std::uint32_t>(blanks));
            x += blanks * blank;
            von = static_cast<std::uint32_t>(ende);
        }
    }
}

// Continues the last line; each line feed in the text closes it and opens another. Neighbouring
// text of the same colour is joined into one piece. Pieces only grow at their end, which keeps the
// offsets in the wrapped rows valid.
void tProtokollmemo::Anhaengen(std::string_view text, tFarbe farbe) {
    GuiThreadPruefen("tProtokollmemo::Anhaengen");
    if (zeilen_.empty()) zeilen_.emplace_back();
    // The last line may grow and has to be wrapped again. The minimum keeps an earlier mark that
    // has not been dealt with yet, as happens while updates are held back.
    geaendertAb_ = std::min(geaendertAb_, Zeilenzahl() - 1);
    std::size_t anfang = 0;
    // Runs once more at the very end of the text, so "a\n" leaves the line "a" and an empty line
    // that the next call continues.
    while (anfang <= text.size()) {
        const std::size_t lf = text.find('\n', anfang);
        std::string_view stueck = text.substr(anfang, lf == std::string_view::npos ? std::string_view::npos : lf - anfang);
        if (lf != std::string_view::npos && !stueck.empty() && stueck.back() == '\r') stueck.remove_suffix(1);
        if (!stueck.empty()) {
            tZeile& z = zeilen_.back();
            if (!z.empty() && z.back().Farbe == farbe)
                z.back().Text.append(stueck);
            else
                z.push_back({std::string(stueck), farbe});
        }
        if (lf == std::string_view::npos) break;
        zeilen_.emplace_back();
        anfang = lf + 1;
    }
    Geaendert();
}

void tProtokollmemo::ZeileHinzufuegen(std::string_view text, tFarbe farbe) {
    GuiThreadPruefen("tProtokollmemo::ZeileHinzufuegen");
    // Also the first line of an empty log: Anhaengen then finds a line and does not add a second
    // one.
    zeilen_.emplace_back();
    if (!text.empty()) {
        // A text with line feeds becomes several lines, as if appended.
        Anhaengen(text, farbe);
        return;
    }
    // The empty line needs no mark in geaendertAb_, because Umbrechen wraps lines it has not seen
    // yet in any case.
    Geaendert();
}

void tProtokollmemo::Leeren() {
    GuiThreadPruefen("tProtokollmemo::Leeren");
    zeilen_.clear();
    // The rows point into zeilen_ by index and have to go together with the lines.
    bild_.clear();
    ersteBildzeile_.clear();
    geaendertAb_ = 0;
    oberste_ = 0;
    folgtEnde_ = true;
    Geaendert();
}

void tProtokollmemo::UpdatesZurueckhalten() {
    ++zurueckgehalten_;
}

void tProtokollmemo::UpdatesFreigeben() {
    // Holds nest, and a release without a hold is ignored. Only the last release refreshes, once
    // for all the changes made meanwhile.
    if (zurueckgehalten_ == 0) return;
    if (--zurueckgehalten_ == 0 && geaendert_) Auffrischen();
}

void tProtokollmemo::Geaendert() {
    if (zurueckgehalten_ > 0) {
        geaendert_ = true;
        return;
    }
    Auffrischen();
}

void tProtokollmemo::Auffrischen() {
    geaendert_ = false;
    // At a new width the line at the top stays at the top.
    std::int32_t obenZeile = -1;
    // Has to be asked before Bildzeilenzahl below, which wraps to the new width and replaces both
    // the old rows and umbruchbreite_.
    if (!folgtEnde_ && oberste_ < static_cast<std::int32_t>(bild_.size()) && Umbruchbreite() != umbruchbreite_)
        obenZeile = bild_[static_cast<std::size_t>(oberste_)].Zeile;
    const std::int32_t reihen = Bildzeilenzahl();
    if (obenZeile >= 0 && obenZeile < static_cast<std::int32_t>(ersteBildzeile_.size()))
        oberste_ = ersteBildzeile_[static_cast<std::size_t>(obenZeile)];
    const std::int32_t sichtbar = SichtbareZeilen();
    const std::int32_t hoechste = std::max(0, reihen - sichtbar);
    if (folgtEnde_) oberste_ = hoechste;
    oberste_ = std::clamp(oberste_, 0, hoechste);
    if (RightScrollbar) {
        RightScrollbar->BereichSetzen(0, std::max(0, reihen - 1), sichtbar);
        RightScrollbar->LargeChange = sichtbar;
        RightScrollbar->SmallChange = 1;
        RightScrollbar->PositionSetzen(oberste_);
    }
    // Asked anew because the clamping, for instance after the log became higher, can bring the end
    // into view; the log then follows new text again.
    folgtEnde_ = ZeigteEnde();
    ++neuzeichnungen_;
    Ungueltig();
}

// Takes a row, not a line, and accepts any number, so callers may pass values beyond either end.
// With 100 rows and 20 visible the highest is 80: going to 79 stops the log from following new
// text, going back to 80 resumes it.
void tProtokollmemo::ObersteZeileSetzen(std::int32_t zeile) {
    const std::int32_t hoechste = std::max(0, Bildzeilenzahl() - SichtbareZeilen());
    zeile = std::clamp(zeile, 0, hoechste);
    if (zeile == oberste_) return;
    oberste_ = zeile;
    folgtEnde_ = ZeigteEnde();
    if (RightScrollbar) RightScrollbar->PositionSetzen(oberste_);
    ++neuzeichnungen_;
    Ungueltig();
}

std::string tProtokollmemo::ZeilenText(std::int32_t i) const {
    std::string text;
    if (i < 0 || i >= Zeilenzahl()) return text;
    for (const tStueck& s : zeilen_[static_cast<std::size_t>(i)]) text += s.Text;
    return text;
}

const tProtokollmemo::tZeile& tProtokollmemo::Zeile(std::int32_t i) const {
    // Static, so that the returned reference stays valid after the call.
    static const tZeile leer;
    if (i < 0 || i >= Zeilenzahl()) return leer;
    return zeilen_[static_cast<std::size_t>(i)];
}

std::string tProtokollmemo::Text() const {
    std::string text;
    for (std::int32_t i = 0; i < Zeilenzahl(); ++i) {
        if (i > 0) text += '\n';
        text += ZeilenText(i);
    }
    return text;
}

void tProtokollmemo::Neuzeichnen(const tRechteck&) {
    tCanvas* c = Canvas();
    if (!c) return;
    c->Pinselstil = tPinselstil::Voll;
    c->Pinselfarbe = Farbe() == clDefault ? clWindow : Farbe();
    c->RechteckFuellen(ClientRechteck());
    c->Pinselstil = tPinselstil::Leer;
    c->Schrift = Schrift();
    const std::int32_t h = Zeilenhoehe();
    // One row more than fits entirely, for the part of a row left at the bottom edge.
    // Bildzeilenzahl also makes sure that bild_ is current before it is read.
    const std::int32_t bis = std::min(Bildzeilenzahl(), oberste_ + SichtbareZeilen() + 1);
    for (std::int32_t i = oberste_; i < bis; ++i) {
        // The same left margin that Umbruchbreite subtracts from the width.
        std::int32_t x = 2;
        const std::int32_t y = 1 + (i - oberste_) * h;
        const tBildzeile& r = bild_[static_cast<std::size_t>(i)];
        for (const tAbschnitt& a : r.Abschnitte) {
            const tStueck& s = zeilen_[static_cast<std::size_t>(r.Zeile)][a.Stueck];
            const std::string utf8 = TextZuUtf8(s.Text.substr(a.Von, a.Laenge));
            // The default colour is resolved only here, so a change of Textfarbe also applies to
            // text already in the log.
            c->Schrift.Farbe = s.Farbe == clDefault ? Textfarbe : s.Farbe;
            c->TextAusgeben(x, y, utf8);
            x += c->TextBreite(utf8);
        }
    }
    if (HatFokusSelbst()) {
        // The focus frame is drawn last, over the rows, while the brush is still empty.
        c->Stiftfarbe = clHighlight;
        c->Stiftbreite = 1;
        c->Rechteck(ClientRechteck());
    }
    c->Pinselstil = tPinselstil::Voll;
}

void tProtokollmemo::TasteGedrueckt(tTastencode& code, std::int32_t) {
    // the keys do what the scroll bar's arrows, page areas and ends do
    std::int32_t rollcode = 0;
    switch (code) {
        case VK_UP: rollcode = scLineUp; break;
        case VK_DOWN: rollcode = scLineDown; break;
        case VK_PRIOR: rollcode = scPageUp; break;
        case VK_NEXT: rollcode = scPageDown; break;
        case VK_HOME + TastencodeCtrl: rollcode = scTop; break;
        case VK_END + TastencodeCtrl: rollcode = scBottom; break;
        // Other keys keep their code; a key that scrolled is set to 0 below to mark it as used.
        default: return;
    }
    ObersteZeileSetzen(Rollziel(rollcode, oberste_));
    code = 0;
}

void tProtokollmemo::BeiFokusErhalt() {
    tVuvurScrollControl::BeiFokusErhalt();
    // Neuzeichnen draws the frame only with the focus, so both focus changes need a repaint.
    Ungueltig();
}

void tProtokollmemo::BeiFokusVerlust() {
    tVuvurScrollControl::BeiFokusVerlust();
    Ungueltig();
}

// Gives the row a scroll code leads to, without checking its range: scBottom returns the row
// count, one past the last row, and ObersteZeileSetzen brings it back to the highest allowed one.
// Codes not listed yield the caller's own value.
std::int32_t tProtokollmemo::Rollziel(std::int32_t rollcode, std::int32_t sonst) {
    switch (rollcode) {
        case scLineUp: return oberste_ - 1;
        case scLineDown: return oberste_ + 1;
        case scPageUp: return oberste_ - SichtbareZeilen();
        case scPageDown: return oberste_ + SichtbareZeilen();
        case scTop: return 0;
        case scBottom: return Bildzeilenzahl();
        default: return sonst;
    }
}

void tProtokollmemo::ScrollbarBewegt(tScrollBar&, std::int32_t code, std::int32_t& position) {
    ObersteZeileSetzen(Rollziel(code, position));
    // Hands the row actually reached back to the scroll bar, since the wish may have been beyond
    // an end.
    position = oberste_;
}

void tProtokollmemo::BeiMausrad(std::int32_t delta, tUmschaltzustand, std::int32_t, std::int32_t) {
    // Three lines a notch, away from the user scrolls up.
    ObersteZeileSetzen(oberste_ - delta * 3 / 120);
}

void tProtokollmemo::Doppelklick(tMaustaste, tUmschaltzustand, std::int32_t, std::int32_t) {
    if (OnDoppelklick) OnDoppelklick(*this);
}

void tProtokollmemo::GroesseGeaendert() {
    tVuvurScrollControl::GroesseGeaendert();
    // A new width changes the wrapping and a new height the number of visible rows, so both need
    // the full refresh.
    if (zurueckgehalten_ == 0) Auffrischen();
}

// ---------------------------------------------------------------------------
// Factories

namespace {
template <class T>
T* Einsetzen(T* neu, tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h) {
    // y counts from the parent's bottom: in a client height of 300, y 20 and h 80 give a top of
    // 200. Without a parent the reference is 0.
    const std::int32_t bezug = eltern ? eltern->ClientHoehe() : 0;
    neu->GrenzenSetzen(x, bezug - y - h, b, h);
    // The parent first: a control shown before it has its parent would get a window of
    // its own. Show runs the control's first-show set-up, after which it paints.
    neu->ElternSetzen(eltern);
    neu->Show();
    return neu;
}
}  // namespace

tPanel* PanelErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h) {
    return Einsetzen(Erzeugen<tPanel>(eltern), eltern, x, y, b, h);
}

tSplitter* SplitterErzeugen(tSteuerelement* eltern, tAusrichtung ausrichtung, std::int32_t staerke,
                            std::int32_t minSize) {
    auto* s = Erzeugen<tSplitter>(eltern);
    s->MinSize = minSize;
    const bool senkrecht = ausrichtung == tAusrichtung::alTop || ausrichtung == tAusrichtung::alBottom;
    // The thickness goes across the bar, as height for top or bottom and as width for left or
    // right; 100 is only a starting length.
    s->GrenzenSetzen(0, 0, senkrecht ? 100 : staerke, senkrecht ? staerke : 100);
    s->ElternSetzen(eltern);
    s->AusrichtungSetzen(ausrichtung);
    s->Show();
    return s;
}

tProtokollmemo* ProtokollmemoErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b,
                                      std::int32_t h, std::string_view hinweis) {
    auto* m = Erzeugen<tProtokollmemo>(eltern);
    // Set before Einsetzen, which shows the memo.
    HinweisSetzen(*m, hinweis);
    return Einsetzen(m, eltern, x, y, b, h);
}

}  // namespace km
