// Soft word wrap: paragraphs broken into lines at the wrap column, joined again on the
// way out, and wrapped again after every edit and when the wrap column changes.
#include "editor/general/wrap_editor.h"

#include <algorithm>
#include <cmath>

#include "base/beep.h"
#include "forms/language.h"

namespace km {

namespace {

// The cast makes the comparison independent of whether plain char is signed on the platform.
bool EndetMitTrennzeichen(const std::string& text) {
    return !text.empty() && static_cast<unsigned char>(text.back()) == WeichesTrennzeichen;
}

// "ab  " gives 2, a line of three blanks gives 3 and an empty text gives 0, so a text of nothing
// but blanks counts in full.
std::size_t EndblankAnzahl(const std::string& text) {
    const auto letzte = text.find_last_not_of(' ');
    return letzte == std::string::npos ? text.size() : text.size() - letzte - 1;
}

std::string OhneTrennzeichen(std::string text) {
    if (EndetMitTrennzeichen(text)) text.pop_back();
    return text;
}

// Keys after which no re-wrap is due: modifier keys alone, no key, and the undo keys
// of the WordStar map (Alt+Backspace, Ctrl+Backspace with and without Shift).
bool KeinNeuumbruchNach(tTastencode code) {
    switch (code) {
        case 529:
        case 2066:
        case 0:
        case 1024:
        case 2056:
        case 3080:
        case 520:
        case 1544: return true;
        default: return false;
    }
}
}  // namespace

// ---- Line flags ----

bool TWrapEditor::IstAbsatzende(PLine zeile) const {
    // The flag marks the soft break, so a line without flags ends a paragraph. Null counts as a
    // paragraph end too, which lets callers ask about a missing predecessor or successor without a
    // test of their own.
    return !zeile || (zeile->Flags & lfWeicherUmbruch) == 0;
}

// Changes the flag alone: no undo copy, no repaint. A caller that needs either must see to it, and
// during a re-wrap the flag has to be right before UmbruchZeileSchreiben reads it.
void TWrapEditor::AbsatzendeSetzen(PLine zeile, bool ende) {
    if (!zeile) return;
    if (ende)
        zeile->Flags &= ~lfWeicherUmbruch;
    else
        zeile->Flags |= lfWeicherUmbruch;
}

bool TWrapEditor::IstWortgetrennt(PLine zeile) const {
    // Null answers true here, so callers check the pointer or IstAbsatzende first where a missing
    // line must not pass for a split word.
    return !zeile || (zeile->Flags & lfWorttrennung) != 0;
}

void TWrapEditor::WorttrennungSetzen(PLine zeile, bool getrennt) {
    if (!zeile) return;
    if (getrennt)
        zeile->Flags |= lfWorttrennung;
    else
        zeile->Flags &= ~lfWorttrennung;
}

// The last line is left as it is, since it has no successor to take the state from.
void TWrapEditor::AbsatzendeUebernehmen(PLine zeile) {
    if (zeile && zeile->Nachfolger) AbsatzendeSetzen(zeile, IstAbsatzende(zeile->Nachfolger));
}

// ---- Paragraph navigation ----

PLine TWrapEditor::AbsatzanfangSuchen(PLine zeile) const {
    // Climbs while the line above is soft-broken. The counter limits the climb to about the number
    // of lines, so that the loop ends even if the links were to form a ring; the other walks over
    // lines carry the same kind of limit.
    std::int32_t n = 0;
    while (zeile && zeile->Vorgaenger && !IstAbsatzende(zeile->Vorgaenger) && n <= Dokument->Zeilenanzahl) {
        zeile = zeile->Vorgaenger;
        ++n;
    }
    return zeile;
}

std::int32_t TWrapEditor::AbsatzNummer(std::int32_t n) const {
    std::int32_t absatz = 1;
    std::int32_t i = 1;
    for (PLine p = Dokument->ErsteZeile; p && i < n; p = p->Nachfolger, ++i)
        if (IstAbsatzende(p)) ++absatz;
    return absatz;
}

std::int32_t TWrapEditor::AbsatzanfangZeile(std::int32_t k) const {
    if (k <= 1) return 1;
    std::int32_t absatz = 1;
    std::int32_t i = 1;
    for (PLine p = Dokument->ErsteZeile; p && i <= Dokument->Zeilenanzahl; p = p->Nachfolger, ++i) {
        if (!IstAbsatzende(p)) continue;
        ++absatz;
        if (absatz == k) return p->Nachfolger ? i + 1 : 1;
    }
    return 1;
}

// The column as if the paragraph were one long line: behind lines of 10 and 12 characters, column
// 3 of the third line is offset 25. The separator blanks are part of the line texts and are
// counted with them, which keeps offsets comparable after the line breaks have moved.
std::int32_t TWrapEditor::AbsatzOffset(PLine zeile, std::int32_t spalte) const {
    std::int32_t summe = 0;
    std::int32_t n = 0;
    for (PLine p = AbsatzanfangSuchen(zeile); p && p != zeile && n <= Dokument->Zeilenanzahl; p = p->Nachfolger, ++n)
        summe += Zeilenlaenge(p);
    return summe + spalte;
}

// The reverse of AbsatzOffset: offset 25 over lines of 10 and 12 characters becomes 15, then 3, on
// the third line. An offset equal to a line's length stays on that line, one more goes to column 1
// of the next. On the paragraph's last line an excess is kept, and PositionAusAbsatz clamps it to
// the column range.
TLineX TWrapEditor::AbsatzPosition(PLine erste, std::int32_t offset) const {
    PLine p = erste;
    std::int32_t n = 0;
    while (p && p->Nachfolger && offset > Zeilenlaenge(p) && !IstAbsatzende(p) && n <= Dokument->Zeilenanzahl) {
        offset -= Zeilenlaenge(p);
        p = p->Nachfolger;
        ++n;
    }
    return {p, offset};
}

TEditorPos TWrapEditor::PositionAusAbsatz(std::int32_t absatz, std::int32_t offset) const {
    const TLineX pos = AbsatzPosition(ZeileNachNummer(AbsatzanfangZeile(absatz)), offset);
    return {std::max(ZeilennummerErmitteln(pos.Zeile), 1), std::clamp(pos.Spalte, 1, MaxSpalte)};
}

TWrapEditor::tAbsatzstelle TWrapEditor::AbsatzstelleVon(PLine zeile, std::int32_t spalte) const {
    return {AbsatzNummer(ZeilennummerErmitteln(zeile)), AbsatzOffset(zeile, spalte)};
}

// Bookmarks are remembered by paragraph and offset, not by line pointer, because the operations
// that use this replace line records. Bookmark k, from 0 to 9, is kept under number k + 1 in the
// line flags and in the column table, which leaves 0 to mean no bookmark.
std::vector<std::pair<std::int32_t, TWrapEditor::tAbsatzstelle>> TWrapEditor::LesezeichenMerken() const {
    std::vector<std::pair<std::int32_t, tAbsatzstelle>> gemerkt;
    for (std::int32_t k = 0; k <= 9; ++k)
        if (PLine zeile = LesezeichenzeileSuchen(k + 1))
            gemerkt.emplace_back(k, AbsatzstelleVon(zeile, Dokument->Lesezeichenspalten[static_cast<std::size_t>(k + 1)]));
    return gemerkt;
}

void TWrapEditor::LesezeichenWiederherstellen(const std::vector<std::pair<std::int32_t, tAbsatzstelle>>& gemerkt,
                                              bool nurFehlende) {
    for (const auto& [k, stelle] : gemerkt) {
        // After an undo step, bookmarks still found in the text are newer than the remembered ones
        // and stay; after a full re-wrap each remembered one is set again.
        if (nurFehlende && LesezeichenzeileSuchen(k + 1)) continue;
        LesezeichenSetzen(k, PositionAusAbsatz(stelle.Absatz, stelle.Offset));
    }
}

// ---- Writing lines during a re-wrap ----

void TWrapEditor::UmbruchZeileSchreiben(PLine zeile, std::string text) {
    if (!zeile) return;
    // Gives a soft-broken line the blank that separates its last word from the next line. Hard
    // ends, split words, empty texts and texts ending in a blank or soft hyphen get none. The
    // flags of the line must therefore be set before this call.
    if (!IstAbsatzende(zeile) && !IstWortgetrennt(zeile) && !text.empty() && text.size() < 255 &&
        text.back() != ' ' && !EndetMitTrennzeichen(text))
        text += ' ';
    ZeileRohSchreiben(zeile, std::move(text));
}

void TWrapEditor::ZeileRohSchreiben(PLine zeile, std::string text) {
    if (!zeile) return;
    if (text.size() > static_cast<std::size_t>(MaxSpalte)) text.resize(MaxSpalte);
    // During a re-wrap the map holds the flags from before it; for a line not in the map the
    // present flags count as the old ones.
    const auto ur = UrspruenglicheFlags.find(zeile);
    const std::uint32_t vorher = ur != UrspruenglicheFlags.end() ? ur->second : zeile->Flags;
    const bool gleicherText = ZeilentextVon(zeile) == text;
    // Equal text with equal undo-relevant flags needs no undo record. If just the flags differ,
    // one copy per re-wrap is enough, and the next test stops a second one.
    if (gleicherText && ((zeile->Flags ^ vorher) & lfUndoMaske) == 0) return;
    if (gleicherText && GesicherteZeilen.count(zeile)) return;
    // The undo copy shows the line as it stood before the re-wrap touched its flags.
    const std::uint32_t flags = zeile->Flags;
    zeile->Flags = vorher;
    UndoZeilenSichern(zeile, zeile);
    zeile->Flags = flags;
    GesicherteZeilen.insert(zeile);
    UndoGruppeSetzen(ugReplaceLine);
    if (!gleicherText) ZeilentextSpeichern(zeile, text);
    Dokument->Geaendert = true;
    RedolisteLeeren();
    ZeileUeberallNeuZeichnen(zeile);
}

PLine TWrapEditor::UmbruchZeileEinfuegen(std::int32_t n, const std::string& text) {
    // A refused insertion yields null, on which UmbruchSchleife ends instead of writing through a
    // missing line.
    if (ZeileEinfuegen(n, text) < 0) return nullptr;
    PLine neu = ZeileNachNummer(n);
    // The insertion drops trailing blanks; a soft-broken line keeps its separator.
    ZeilentextSpeichern(neu, text);
    return neu;
}

// ---- Re-wrapping one paragraph ----

bool TWrapEditor::AbsatzUmbrechen(std::int32_t n) {
    // The result is true when drawing was locked, which the loop does before it inserts or deletes
    // lines; changed texts alone still return false. LoeschenMitFolgezeile relies on this to learn
    // that lines have moved.
    if (UmbruchUnterdrueckt || NurLesenLesen()) return false;
    const bool gruppiert = UndoGruppierung;
    UndoGruppierung = true;
    // The changed mark is put back at the end, so a re-wrap by itself does not turn an unchanged
    // text into a changed one.
    const bool m = Dokument->Geaendert;
    // The work line must be back in its record before texts and lengths are read from the lines.
    ArbeitszeileSichern();
    FensterbreiteBerechnen();
    PLine zeile = ZeileNachNummer(n);
    if (!zeile) {
        UndoGruppierung = gruppiert;
        return false;
    }
    VorUmbruch(zeile);
    UmbruchLaeuft = true;
    PLine erste = AbsatzanfangSuchen(zeile);

    // Flags as they stand before the re-wrap, for the undo copies of changed lines.
    UrspruenglicheFlags.clear();
    GesicherteZeilen.clear();
    {
        std::int32_t i = 0;
        for (PLine p = erste; p && i <= Dokument->Zeilenanzahl; p = p->Nachfolger, ++i) {
            UrspruenglicheFlags[p] = p->Flags;
            if (IstAbsatzende(p)) break;
        }
    }

    // Clean-up: at most one blank at the end of each soft-broken line.
    {
        std::int32_t i = 0;
        for (PLine p = erste; p && i <= Dokument->Zeilenanzahl; p = p->Nachfolger, ++i) {
            // The clean-up ends at the first hard end or split word. On the lines before that,
            // "word   " becomes "word ", and a text of blanks alone keeps one.
            if (IstAbsatzende(p) || IstWortgetrennt(p)) break;
            std::string text = ZeilentextVon(p);
            bool gekuerzt = false;
            while (text.size() > 1 && text.back() == ' ' && text[text.size() - 2] == ' ') {
                text.pop_back();
                gekuerzt = true;
            }
            if (gekuerzt) UmbruchZeileSchreiben(p, text);
        }
    }

    // The cursor, the block ends and the bookmarks of the paragraph go with their text.
    std::vector<tMarke> marken;
    // The order is relied on below: entry 0 is the cursor, 1 and 2 are the block's ends, and
    // bookmarks start at 3. The first three carry -1 in place of a bookmark number.
    marken.push_back({{Cursorzeile, Spalte}, -1});
    const TICB altBlock = Dokument->Block;
    const bool mitBlock = altBlock.Anfang.Zeile && altBlock.Ende.Zeile;
    marken.push_back({altBlock.Anfang, -1});
    marken.push_back({altBlock.Ende, -1});
    {
        std::int32_t i = 0;
        for (PLine p = erste; p && i <= Dokument->Zeilenanzahl; p = p->Nachfolger, ++i) {
            const auto k = static_cast<std::int32_t>(p->Flags & lfLesezeichen);
            if (k > 0) marken.push_back({{p, Dokument->Lesezeichenspalten[static_cast<std::size_t>(k)]}, k - 1});
            if (IstAbsatzende(p)) break;
        }
    }

    VorUmbruch(zeile);
    ScrollbarsAnpassen();
    bool geaendert = false;
    bool gesperrt = false;
    std::int32_t l = n;
    UmbruchSchleife(l, erste, marken, geaendert, gesperrt);

    if (PLine letzte = Dokument->LetzteZeile; letzte && !IstAbsatzende(letzte)) {
        // The flags are noted before they are changed, so that the undo copy shows the old ones;
        // an entry already made at the start of the re-wrap is kept.
        UrspruenglicheFlags.try_emplace(letzte, letzte->Flags);
        AbsatzendeSetzen(letzte, true);
        WorttrennungSetzen(letzte, false);
        UmbruchZeileSchreiben(letzte, ZeilentextVon(letzte));
    }

    // Marks back into the text.
    if (mitBlock && (!PositionenGleich(marken[1].Pos, altBlock.Anfang) ||
                     !PositionenGleich(marken[2].Pos, altBlock.Ende) || !Dokument->Block.Anfang.Zeile ||
                     !Dokument->Block.Ende.Zeile)) {
        std::int32_t i = 0;
        for (PLine p = Dokument->ErsteZeile; p && i <= Dokument->Zeilenanzahl; p = p->Nachfolger, ++i)
            p->Flags &= ~lfInBlock;
        Dokument->Block.Anfang = {marken[1].Pos.Zeile, std::clamp(marken[1].Pos.Spalte, 1, MaxSpalte)};
        Dokument->Block.Ende = {marken[2].Pos.Zeile, std::clamp(marken[2].Pos.Spalte, 1, MaxSpalte)};
        BlockzeilenSetzen();
    }
    for (std::size_t i = 3; i < marken.size(); ++i) {
        const tMarke& marke = marken[i];
        if (!marke.Pos.Zeile) continue;
        const auto kennung = static_cast<std::uint32_t>(marke.Lesezeichen + 1);
        // The number is removed from the line that has it before the new line gets it; with two
        // holders, a search by number could find the wrong one.
        if (PLine alt = LesezeichenzeileSuchen(marke.Lesezeichen + 1)) alt->Flags &= ~lfLesezeichen;
        marke.Pos.Zeile->Flags = (marke.Pos.Zeile->Flags & ~lfLesezeichen) | kennung;
        Dokument->Lesezeichenspalten[kennung] = std::clamp(marke.Pos.Spalte, 1, MaxSpalte);
    }
    if (const TLineX& c = marken[0].Pos; c.Zeile) {
        const std::int32_t nummer = ZeilennummerErmitteln(c.Zeile);
        const std::int32_t spalte = std::clamp(c.Spalte, 1, MaxSpalte);
        // The line pointer is compared as well as the number, because another record may now stand
        // at the same line number.
        if (nummer > 0 && (nummer != Zeilennummer || spalte != Spalte || Cursorzeile != c.Zeile))
            CursorSetzen({nummer, spalte});
    }

    UrspruenglicheFlags.clear();
    GesicherteZeilen.clear();
    UndoGruppierung = gruppiert;
    if (gesperrt) {
        ZeichnenFreigeben();
        AlleAnsichtenNeuZeichnen();
    } else if (geaendert) {
        AlleAnsichtenNeuZeichnen(n - Fensteroberzeile() + 1, l - Fensteroberzeile() + 1);
    }
    // Comes after the cursor and the marks are set, so that nothing done during the re-wrap leaves
    // its own changed state behind.
    GeaendertSetzen(m);
    UmbruchLaeuft = false;
    return gesperrt;
}

// Works on one line at a time, with l, zeile and text describing the same line at the start of a
// round. A line that is too short takes words from the next, one that is too long hands its tail
// on, and one of exactly the wrap width is passed over. Texts pushed down are dealt with in the
// following round, so a change runs on to the paragraph's end. On return l is the last line
// reached, which the caller uses for repainting.
bool TWrapEditor::UmbruchSchleife(std::int32_t& l, PLine erste, std::vector<tMarke>& marken, bool& geaendert,
                                  bool& gesperrt) {
    // Marks on `von` up to column `grenze` go to `links`, the others to `rechts`, each
    // shifted by its own amount.
    auto teilen = [&](PLine von, std::int32_t grenze, PLine links, std::int32_t linksUm, PLine rechts,
                      std::int32_t rechtsUm) {
        if (!von) return;
        for (tMarke& marke : marken) {
            if (marke.Pos.Zeile != von) continue;
            if (marke.Pos.Spalte <= grenze)
                marke.Pos = {links, std::max(marke.Pos.Spalte + linksUm, 1)};
            else
                marke.Pos = {rechts, std::max(marke.Pos.Spalte + rechtsUm, 1)};
        }
    };
    // Lies beyond the columns a line can have, so that teilen sends all marks of a line to the
    // left target.
    constexpr std::int32_t Alle = 1 << 20;
    auto sperren = [&] {
        if (!gesperrt) {
            ZeichnenSperren();
            gesperrt = true;
        }
    };
    PLine zeile = ZeileNachNummer(l);
    std::string text = ZeilentextVon(zeile);
    bool fertig = false;
    std::int32_t runden = 0;
    while (zeile && Dokument->Zeilenanzahl >= l && !fertig) {
        // Stops a re-wrap that does not settle: after 5000 rounds it beeps and leaves the
        // remaining lines as they are.
        if (++runden > 5000) {
            Piepton(100, 200);
            break;
        }
        const auto w = static_cast<std::size_t>(std::max<std::int32_t>(Umbruchspalte, 1));
        const std::size_t laenge = text.size();
        if (laenge < w) {
            PLine folgend = zeile->Nachfolger;
            if (!IstAbsatzende(zeile) && folgend) {
                geaendert = true;
                const std::string naechste = ZeilentextVon(folgend);
                if (laenge + 1 + naechste.size() > w) {
                    // Only the words of the next line that fit come up.
                    auto k = static_cast<std::int32_t>(w - laenge);
                    while (k > 0 && naechste[static_cast<std::size_t>(k - 1)] != ' ') --k;
                    // No blank fits, but the line ends inside a word: then as many characters of
                    // that word come up as there is room for.
                    const bool geteilt = k == 0 && IstWortgetrennt(zeile);
                    if (k == 0 && !geteilt) {
                        // Nothing fits: the line stays as it is, soft hyphen included.
                        l = l + 1;
                        zeile = folgend;
                        text = naechste;
                    } else {
                        std::string verbunden;
                        std::int32_t rest;
                        if (!geteilt) {
                            const std::string vorn = OhneTrennzeichen(text);
                            verbunden = vorn + naechste.substr(0, static_cast<std::size_t>(k - 1));
                            teilen(folgend, k, zeile, static_cast<std::int32_t>(vorn.size()), folgend, -k);
                            // The line now ends at a blank. The flag has to go before the text is
                            // written, since UmbruchZeileSchreiben puts back the separator that
                            // was left out of the joined text, and does so only for an unsplit
                            // line.
                            WorttrennungSetzen(zeile, false);
                            rest = k;
                        } else {
                            // A line of 37 characters at width 40 takes 3. It still ends inside
                            // the word, so its split flag remains and no blank is added.
                            k = static_cast<std::int32_t>(w - laenge);
                            verbunden = text + naechste.substr(0, static_cast<std::size_t>(k));
                            teilen(folgend, k, zeile, static_cast<std::int32_t>(laenge), folgend, -k);
                            rest = k;
                        }
                        UmbruchZeileSchreiben(zeile, verbunden);
                        l = l + 1;
                        zeile = folgend;
                        UmbruchZeileSchreiben(zeile, naechste.substr(static_cast<std::size_t>(rest)));
                        text = ZeilentextVon(zeile);
                    }
                } else {
                    // The whole next line fits: it joins this one and goes.
                    const std::string vorn = OhneTrennzeichen(text);
                    // The joined line ends where the next line ended and takes over both of its
                    // flags. They are read before the line is deleted and set before the joined
                    // text is written, because the writing depends on them.
                    const bool folgendEnde = IstAbsatzende(folgend);
                    const bool folgendGetrennt = !folgendEnde && IstWortgetrennt(folgend);
                    AbsatzendeSetzen(zeile, folgendEnde);
                    WorttrennungSetzen(zeile, folgendGetrennt);
                    // Marks of the next line move over while its record still exists; after the
                    // deletion they would point to a line that is gone.
                    teilen(folgend, Alle, zeile, static_cast<std::int32_t>(vorn.size()), zeile, 0);
                    UmbruchZeileSchreiben(zeile, vorn + naechste);
                    sperren();
                    // The maps are keyed by line pointer. An entry left behind could be taken for
                    // that of a new line created at the same address.
                    UrspruenglicheFlags.erase(folgend);
                    GesicherteZeilen.erase(folgend);
                    ZeileLoeschen(l + 1);
                    // The line may now take words from its new successor as well.
                    zeile = ZeileNachNummer(l);
                    text = ZeilentextVon(zeile);
                }
            } else {
                fertig = true;
            }
        } else if (laenge > w) {
            // Too long: break at the last blank that fits, else inside the word.
            geaendert = true;
            // The search begins one column past the width, so the separator blank may stand there.
            // "hello world again" breaks after "hello " at width 10, but after "hello world " at
            // width 11, where the line has 12 characters. A soft-broken line of that kind comes
            // back here with an empty rest and passes on unchanged.
            auto k = static_cast<std::int32_t>(w) + 1;
            while (k > 0 && text[static_cast<std::size_t>(k - 1)] != ' ') --k;
            const bool geteilt = k == 0;
            if (geteilt) k = static_cast<std::int32_t>(w);
            const std::string rest = text.substr(static_cast<std::size_t>(k));
            const std::string kopf = text.substr(0, static_cast<std::size_t>(k));
            PLine folgend = zeile->Nachfolger;
            if (!IstAbsatzende(zeile) && folgend) {
                WorttrennungSetzen(zeile, geteilt);
                UmbruchZeileSchreiben(zeile, kopf);
                const std::string naechste = ZeilentextVon(folgend);
                const std::string vorn = geteilt ? rest : OhneTrennzeichen(rest);
                // The tail goes to the front of the next line if the two stay under 255 characters
                // together; otherwise it gets a line of its own, so that nothing is cut off.
                if (vorn.size() + 1 + naechste.size() < 255) {
                    // The marks of the next line must be shifted first. In the other order, marks
                    // just arrived from the long line would be shifted a second time.
                    teilen(folgend, Alle, folgend, static_cast<std::int32_t>(vorn.size()), folgend, 0);
                    teilen(zeile, k, zeile, 0, folgend, -k);
                    l = l + 1;
                    zeile = folgend;
                    UmbruchZeileSchreiben(zeile, vorn + naechste);
                    text = ZeilentextVon(zeile);
                } else {
                    sperren();
                    l = l + 1;
                    PLine neu = UmbruchZeileEinfuegen(l, vorn);
                    if (!neu) break;
                    // The new line lies in the middle of the paragraph, so it must be soft-broken;
                    // as a hard end it would cut the paragraph in two.
                    AbsatzendeSetzen(neu, false);
                    teilen(zeile, k, zeile, 0, neu, -k);
                    zeile = neu;
                    text = vorn;
                }
            } else {
                sperren();
                // The long line was the paragraph's last. It becomes soft-broken before its head
                // is written, and the new line below takes over the paragraph's end.
                AbsatzendeSetzen(zeile, false);
                WorttrennungSetzen(zeile, geteilt);
                UmbruchZeileSchreiben(zeile, kopf);
                PLine neu = UmbruchZeileEinfuegen(l + 1, rest);
                if (!neu) break;
                teilen(zeile, k, zeile, 0, neu, -k);
                l = l + 1;
                zeile = neu;
                text = rest;
                AbsatzendeSetzen(zeile, true);
            }
        } else {
            // Exactly full, so nothing moves in or out. The loop ends at the paragraph's or the
            // text's last line and otherwise looks at the next one.
            if (IstAbsatzende(zeile) || l >= Dokument->Zeilenanzahl) fertig = true;
            l = l + 1;
            zeile = ZeileNachNummer(l);
            text = ZeilentextVon(zeile);
        }
        // Moving forward line by line, the paragraph ends where the previous line ends one.
        if (zeile && zeile != erste && IstAbsatzende(zeile->Vorgaenger)) fertig = true;
    }
    return geaendert;
}

void TWrapEditor::UmbruchPruefen() {
    if (!UmbruchUnterdrueckt) AbsatzUmbrechen(Zeilennummer);
}

// ---- Re-wrapping everything ----

void TWrapEditor::AllesUmbrechen() {
    if (Beschaeftigt || !Dokument) return;
    const TSelectMode modus = Dokument->Auswahlmodus;
    // The text is fetched, deleted and inserted again as running text; in column mode BlockAlsText
    // would keep the soft breaks as line ends. The user's mode comes back on both ways out.
    Dokument->Auswahlmodus = smNonInclusiveBlock;
    tTextblock block;
    if (!GesamttextHolen(block) || block.empty()) {
        Dokument->Auswahlmodus = modus;
        FensterbreiteBerechnen();
        VorUmbruch(Cursorzeile);
        // With nothing to wrap, the column is still recorded, so that UmbrechenWennBreiteGeaendert
        // does not ask for another re-wrap at the same width.
        TextUmbruchspalte = Umbruchspalte;
        return;
    }
    const bool m = Dokument->Geaendert;
    // Cursor, block and bookmarks are taken down as paragraph and offset, because the line records
    // they point to are about to be replaced.
    const tAbsatzstelle cursor = AbsatzstelleVon(Cursorzeile, Spalte);
    const bool blockMarkiert = BlockMarkiert();
    const bool blockSichtbar = Dokument->BlockSichtbar;
    tAbsatzstelle anfang, ende;
    TEditorPos altAnfang, altEnde;
    BlockanfangLesen(altAnfang);
    BlockendeLesen(altEnde);
    if (blockMarkiert) {
        anfang = AbsatzstelleVon(Dokument->Block.Anfang.Zeile, Dokument->Block.Anfang.Spalte);
        ende = AbsatzstelleVon(Dokument->Block.Ende.Zeile, Dokument->Block.Ende.Spalte);
    }
    const auto lesezeichen = LesezeichenMerken();
    const TEditorPos altCursor = CursorLesen();
    const bool ohneGeschichte = Dokument->Undoliste.empty() && Dokument->Redoliste.empty();

    ZeichnenSperren();
    const bool nurLesen = Dokument->NurLesen;
    // A read-only text has to follow the wrap column too, so the lock is lifted for the exchange
    // and put back after the insertion.
    Dokument->NurLesen = false;
    // The old lines go whole into one undo record: the history before it stays valid,
    // and one undo takes back the re-wrap together with the edit before it.
    AllesAuswaehlen();
    // Compared afterwards to see whether the deletion made a record of its own; without that test,
    // the entry of an earlier edit could be dropped or altered.
    const TUndo* vorher = Dokument->Undoliste.empty() ? nullptr : Dokument->Undoliste.back().get();
    MarkiertenBlockLoeschen();
    if (!Dokument->Undoliste.empty() && Dokument->Undoliste.back().get() != vorher) {
        // A text without history gets none from a re-wrap. Otherwise the record joins the step
        // before it and carries the cursor, block and changed mark from before the re-wrap, which
        // an undo is to bring back.
        if (ohneGeschichte) {
            Dokument->Undoliste.pop_back();
        } else {
            TUndo& eintrag = *Dokument->Undoliste.back();
            eintrag.Gruppe = ugGroup;
            eintrag.Cursor = altCursor;
            eintrag.Geaendert = m;
            eintrag.Blockanfangszeile = altAnfang.Zeile;
            eintrag.Blockanfangsspalte = altAnfang.Spalte;
            eintrag.Blockendzeile = altEnde.Zeile;
            eintrag.Blockendspalte = altEnde.Spalte;
        }
    }
    VorNeuumbruch(block);
    const bool unterdrueckt = UmbruchUnterdrueckt;
    // TextEinfuegen breaks lines at the wrap column itself, so the re-wrap of single paragraphs is
    // held back meanwhile.
    UmbruchUnterdrueckt = true;
    // The last character is left out: it is the closing zero of the block form, as BlockAlsText
    // appends it, and not text.
    TextEinfuegen(std::string_view(block.data(), block.size() - 1), false);
    UmbruchUnterdrueckt = unterdrueckt;
    TextUmbruchspalte = Umbruchspalte;
    Dokument->NurLesen = nurLesen;

    CursorSetzen(PositionAusAbsatz(cursor.Absatz, cursor.Offset));
    Dokument->Auswahlmodus = modus;
    if (blockMarkiert) {
        BlockgrenzenLoeschen();
        const TEditorPos a = PositionAusAbsatz(anfang.Absatz, anfang.Offset);
        const TEditorPos e = PositionAusAbsatz(ende.Absatz, ende.Offset);
        Dokument->Block = {{ZeileNachNummer(a.Zeile), a.Spalte}, {ZeileNachNummer(e.Zeile), e.Spalte}};
        BlockzeilenSetzen();
    } else {
        BlockgrenzenLoeschen();
    }
    BlockAnzeigeSetzen(blockSichtbar);
    LesezeichenWiederherstellen(lesezeichen, false);
    ZeichnenFreigeben();
    AlleAnsichtenNeuZeichnen();
    // Must come last, since TextEinfuegen has marked the text as changed on the way.
    GeaendertSetzen(m);
}

bool TWrapEditor::UmbrechenWennBreiteGeaendert() {
    FensterbreiteBerechnen();
    VorUmbruch(Cursorzeile);
    ScrollbarsAnpassen();
    // Compares the present column with the one the text was last wrapped at. True means that
    // AllesUmbrechen was called, not that lines have changed.
    if (Umbruchspalte == TextUmbruchspalte) return false;
    AllesUmbrechen();
    return true;
}

void TWrapEditor::FensterbreiteBerechnen() {
    if (FesteBreite || Zeichenbreite <= 0) return;
    // With a client width of 800, a scroll bar of 16 and characters of 8, 784 / 8 gives 98
    // columns, less 4 is 94. The limits 40 and 250 keep the result within the 8-bit field and
    // below the longest line. A fixed width or an unknown character width leaves the old value.
    const std::int32_t leiste = (Scrollbars & 2) != 0 ? ScrollbarBreiteLesen() : 0;
    const double spalten = static_cast<double>(ClientbreiteLesen() - leiste) / Zeichenbreite;
    const auto w = static_cast<std::int32_t>(std::nearbyint(spalten)) - 4;
    Fensterumbruchbreite = static_cast<std::uint8_t>(std::clamp(w, 40, 250));
}

void TWrapEditor::ScrollbarsAnpassen() {
    // 2 is the vertical bar alone and 3 adds the horizontal one, wanted when the text is wider
    // than the window. An unchanged choice returns at once and so causes no repaint.
    const std::int32_t gewuenscht = BreiterAlsFenster() ? 3 : 2;
    if (gewuenscht == Scrollbars) return;
    ScrollbarsSetzen(gewuenscht);
    if (SetupShowErledigt) FenstermasseBerechnen();
    const std::int32_t obergrenze = Umbruchspalte + LinkeSpalte - 1;
    if (gewuenscht == 3 && obergrenze > 0)
        LeisteBereichSetzen(tScrollbar::Horizontal, 1, obergrenze, Fensterumbruchbreite);
    Invalidieren();
}

void TWrapEditor::GroesseGeaendert() {
    TEditor::GroesseGeaendert();
    if (Beschaeftigt || Zeichenbreite <= 0 || !Dokument) return;
    // A resize that leaves the number of columns as it was ends here. Otherwise the owner of the
    // document re-wraps the shared text once, and the other views do not repeat it.
    const std::uint8_t alt = Fensterumbruchbreite;
    FensterbreiteBerechnen();
    if (alt == Fensterumbruchbreite || Dokument->Zeilenanzahl < 1) return;
    if (IstDokumenteigentuemer()) UmbrechenWennBreiteGeaendert();
    if (!Wirtsfenster) return;
    for (TEditor* ansicht : Dokument->Ansichten) {
        if (!ansicht || ansicht == this || !ansicht->Wirtsfenster || ansicht->Wirtsfenster == Wirtsfenster) continue;
        tEditorForm* wirt = ansicht->Wirtsfenster;
        // Host windows of the other views take this window's width, as they show the same line
        // breaks. Those that already have it are left alone.
        if (wirt->Breite() != Wirtsfenster->Breite())
            wirt->GrenzenSetzen(wirt->Links(), wirt->Oben(), Wirtsfenster->Breite(), wirt->Hoehe());
    }
}

void TWrapEditor::SetupComponent() {
    TEditor::SetupComponent();
    CursorImText = true;
    FesteBreite = false;
    UmbruchUnterdrueckt = false;
    BlockanfangVorVerschieben = {};
}

// ---- Text in and out ----

bool TWrapEditor::BlockAlsText(tTextblock& block) {
    block.clear();
    ArbeitszeileSichern();
    const TICB& b = Dokument->Block;
    if (!b.Anfang.Zeile || !b.Ende.Zeile) return false;
    if (b.Anfang.Zeile == b.Ende.Zeile) {
        // On one line, a block with no width or with its ends reversed gives no text.
        const std::int32_t n = b.Ende.Spalte - b.Anfang.Spalte;
        if (n <= 0) return false;
        block = TeilstueckHolen(b.Anfang.Zeile, b.Anfang.Spalte, n);
        block.push_back('\0');
        return true;
    }
    // Decides what stands between two lines in running text: a line end after a paragraph, nothing
    // inside a split word, and otherwise one blank unless the line already ends in one. Soft
    // breaks thus disappear from the text handed out.
    auto trenner = [this](PLine p) -> std::string {
        if (IstAbsatzende(p)) return "\r\n";
        if (IstWortgetrennt(p)) return {};
        const std::string_view text = *ZeilentextZeiger(p);
        return !text.empty() && text.back() == ' ' ? std::string() : std::string(" ");
    };
    std::int32_t n = 0;
    if (Dokument->Auswahlmodus == smColumnBlock) {
        // A column is what stands on the screen: one row per line, soft breaks or not.
        const std::int32_t breite = std::max(b.Ende.Spalte - b.Anfang.Spalte, 0);
        for (PLine p = b.Anfang.Zeile; p && n <= Dokument->Zeilenanzahl; p = p->Nachfolger, ++n) {
            block += TeilstueckHolen(p, b.Anfang.Spalte, breite);
            if (p == b.Ende.Zeile) break;
            block += "\r\n";
        }
    } else {
        const std::string_view erste = *ZeilentextZeiger(b.Anfang.Zeile);
        // A block that starts behind the end of its line yields an empty first piece instead of an
        // invalid substring.
        const std::int32_t ab = std::clamp(b.Anfang.Spalte, 1, static_cast<std::int32_t>(erste.size()) + 1);
        block = erste.substr(static_cast<std::size_t>(ab - 1));
        block += trenner(b.Anfang.Zeile);
        for (PLine p = b.Anfang.Zeile->Nachfolger; p && n <= Dokument->Zeilenanzahl; p = p->Nachfolger, ++n) {
            if (p == b.Ende.Zeile) {
                block += TeilstueckHolen(p, 1, b.Ende.Spalte - 1);
                break;
            }
            block += *ZeilentextZeiger(p);
            block += trenner(p);
        }
    }
    // The closing zero belongs to the block form; users of the block have to leave it out, as
    // AllesUmbrechen does.
    block.push_back('\0');
    return true;
}

TLineX TWrapEditor::TextEinfuegen(std::string_view text, bool markieren) {
    FensterbreiteBerechnen();
    VorUmbruch(Cursorzeile);
    ScrollbarsAnpassen();
    if (!Cursorzeile || text.empty()) return {Cursorzeile, Spalte};
    ArbeitszeileSichern();
    PLine start = Cursorzeile;
    // The paragraph state of the cursor line is read before its text is cut, because it belongs to
    // the rest behind the cursor and goes to the last line written.
    const bool pe0 = IstAbsatzende(start);
    const bool wt0 = !pe0 && IstWortgetrennt(start);
    const bool leeresDokument = Dokument->Zeilenanzahl == 1 && ZeilentextVon(start).empty();
    if (Dokument->Auswahlmodus == smColumnBlock) markieren = false;
    if (markieren) {
        BlockzeilenLoeschen();
        Dokument->Block.Anfang = {Cursorzeile, Spalte};
    }
    std::string vorn = ZeilentextVon(start);
    std::string rest;
    const auto schnitt = static_cast<std::size_t>(std::max(Spalte, 1) - 1);
    if (vorn.size() > schnitt) rest = vorn.substr(schnitt);
    // Cuts the line at the cursor or fills it up with blanks: column 6 in "abc" gives "abc" and
    // two blanks, so the insertion begins where the cursor stands.
    vorn.resize(schnitt, ' ');

    const auto w = static_cast<std::size_t>(std::max<std::int32_t>(Umbruchspalte, 1));
    PLine aktuell = start;
    std::string stueck;
    // Finishes the current line and opens an empty one below it. There is thus a line ready for
    // the text still to come, and vorn matters only for the first line written.
    auto ausgeben = [&](std::string_view zeilentext, bool absatzende, bool worttrennung) {
        // Handed on as it stands when nothing goes before it: a line of a file being
        // loaded then keeps pointing into the file's block.
        if (vorn.empty())
            ZeilentextSpeichern(aktuell, zeilentext);
        else
            ZeilentextSpeichern(aktuell, vorn + std::string(zeilentext));
        AbsatzendeSetzen(aktuell, absatzende);
        WorttrennungSetzen(aktuell, worttrennung);
        aktuell = ZeileAnlegen(aktuell);
        vorn.clear();
    };
    // Breaks the pending text while the line it would end up on is wider than W, so that no
    // line ever passes the wrap column and nothing is cut at 255.
    auto brechen = [&] {
        while (vorn.size() + stueck.size() > w) {
            const std::size_t platz = vorn.size() < w ? w - vorn.size() : 0;
            std::size_t k = 0;
            // The separator blank may stand one column past the width, as in UmbruchSchleife. At
            // width 10, "hello world" puts out "hello " and keeps "world"; a word without a blank
            // is cut at the free space and marked as split.
            for (std::size_t i = std::min(stueck.size(), platz + 1); i > 0; --i)
                if (stueck[i - 1] == ' ') {
                    k = i;
                    break;
                }
            if (k > 0) {
                ausgeben(stueck.substr(0, k), false, false);
                stueck.erase(0, k);
            } else if (platz > 0) {
                ausgeben(stueck.substr(0, platz), false, true);
                stueck.erase(0, platz);
            } else {
                // The text before the cursor already fills the line and goes out alone. It counts
                // as a split word when there is no blank on either side of the break.
                const bool getrennt = !vorn.empty() && vorn.back() != ' ' && stueck.front() != ' ';
                ausgeben(std::string(), false, getrennt);
            }
        }
    };
    // Where the next line end lies, found once for each line and not for each character.
    std::size_t naechstesEnde = 0;
    bool endeGesucht = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A whole line without tabs that fits goes in as it stands, in one piece; the
        // character steps below give the same lines, only slower.
        if (stueck.empty() && vorn.empty()) {
            // A position already passed is searched again, while a result of "none" stays valid to
            // the end of the text, so the rest is not scanned once more for each character.
            if (!endeGesucht || (naechstesEnde != std::string_view::npos && naechstesEnde < i)) {
                naechstesEnde = text.find("\r\n", i);
                endeGesucht = true;
            }
            if (naechstesEnde != std::string_view::npos) {
                const std::string_view zeile = text.substr(i, naechstesEnde - i);
                if (zeile.size() <= w && zeile.find('\t') == std::string_view::npos) {
                    if (!zeile.empty()) ZeileEingelesen(zeile, true);
                    ausgeben(zeile, ZeilenendeIstAbsatzende(zeile.empty() ? '\0' : zeile.back()), false);
                    // Leaves i on the line feed; the loop's own step then goes to the first
                    // character of the next line.
                    i = naechstesEnde + 1;
                    continue;
                }
            }
        }
        const char c = text[i];
        // A line ends at the pair of carriage return and line feed. Either character on its own is
        // taken as text.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            if (!stueck.empty()) ZeileEingelesen(stueck, true);
            // When nothing is pending, the text before the cursor supplies the last character,
            // from which ZeilenendeIstAbsatzende decides between a paragraph's end and a soft
            // break.
            const char davor = !stueck.empty() ? stueck.back() : (!vorn.empty() ? vorn.back() : '\0');
            ausgeben(stueck, ZeilenendeIstAbsatzende(davor), false);
            stueck.clear();
            ++i;
            continue;
        }
        if (c == '\t')
            stueck.append(8 - stueck.size() % 8, ' ');
        else
            stueck.push_back(c);
        brechen();
    }

    // The last line: the text before the cursor, the pending text, the old line's rest.
    std::size_t endOffset = vorn.size() + stueck.size();
    std::string letzte = vorn + stueck + rest;
    TLineX endpunkt{nullptr, 0};
    while (letzte.size() > w) {
        std::size_t k = 0;
        for (std::size_t i = w + 1; i > 0; --i)
            if (letzte[i - 1] == ' ') {
                k = i;
                break;
            }
        const bool getrennt = k == 0;
        if (getrennt) k = w;
        ZeilentextSpeichern(aktuell, letzte.substr(0, k));
        AbsatzendeSetzen(aktuell, false);
        WorttrennungSetzen(aktuell, getrennt);
        // An end offset of 12 with a break after 8 becomes 4, which is column 5 of the next line.
        // An offset equal to the break also goes on, to column 1 below.
        if (!endpunkt.Zeile && endOffset < k) endpunkt = {aktuell, static_cast<std::int32_t>(endOffset) + 1};
        if (!endpunkt.Zeile) endOffset -= k;
        aktuell = ZeileAnlegen(aktuell);
        letzte.erase(0, k);
    }
    if (!endpunkt.Zeile) endpunkt = {aktuell, static_cast<std::int32_t>(endOffset) + 1};
    ZeilentextSpeichern(aktuell, letzte);
    // The last line ends as the old cursor line did, so the paragraph continues into the lines
    // below as before.
    AbsatzendeSetzen(aktuell, pe0);
    WorttrennungSetzen(aktuell, wt0);
    if (markieren) Dokument->Block.Ende = endpunkt;

    BlockspaltenBegrenzen();
    BlockzeilenSetzen();
    BlockAnzeigeSetzen(true);
    AlleScrollbarsAktualisieren();
    ZeilenbereichGeaendert(start, aktuell);
    // The cursor line stays where the insertion began; callers learn the end of the inserted text
    // from the result.
    Cursorzeile = start;
    if (leeresDokument) TextUmbruchspalte = Umbruchspalte;
    AlleAnsichtenNeuZeichnen();
    GeaendertSetzen(true);
    return endpunkt;
}

void TWrapEditor::ArbeitszeileSpeichern() {
    // Unlike the plain editor, trailing blanks stay: the blank at the end of a
    // soft-broken line is the separator of two words.
    Dokument->ArbeitszeileGeladen = false;
    PLine gehalten = Dokument->ArbeitszeilenZeile;
    // If the record already has its text, the work line is not its holder, and storing it would
    // overwrite that text.
    if (!gehalten || gehalten->Text) return;
    ZeilentextSpeichern(gehalten, Dokument->Arbeitszeile);
    Dokument->ArbeitszeilenZeile = nullptr;
}

void TWrapEditor::TextAnCursorEinfuegen(std::string_view text, bool markieren) {
    const std::int32_t zeile = Zeilennummer;
    TEditor::TextAnCursorEinfuegen(text, markieren);
    // The re-wrap starts at the line where the insertion began. The limit keeps the number inside
    // the text should the count have gone down.
    AbsatzUmbrechen(std::min(zeile, Dokument->Zeilenanzahl));
}

void TWrapEditor::SpaltentextEinfuegen(std::string_view text) {
    if (NurLesenPruefen()) return;
    // A row that would pass 255 characters refuses the whole column: nothing is cut.
    std::string_view rest = text;
    if (!rest.empty() && rest.back() == '\0') rest.remove_suffix(1);
    ArbeitszeileSichern();
    PLine zeile = Cursorzeile;
    std::size_t i = 0;
    for (std::int32_t n = 0; n <= Dokument->Zeilenanzahl + 1; ++n) {
        const std::size_t cr = rest.find('\r', i);
        const std::size_t breite = (cr == std::string_view::npos ? rest.size() : cr) - i;
        const std::size_t laenge = zeile ? ZeilentextVon(zeile).size() : 0;
        // A row begins at the cursor column even if its line is shorter, so the larger of line
        // length and column counts. Rows below the last line have length 0. All rows are measured
        // before the first is inserted, so a refusal leaves the text as it was.
        if (std::max<std::size_t>(laenge, static_cast<std::size_t>(Spalte - 1)) + breite >
            static_cast<std::size_t>(MaxSpalte)) {
            FehlerZeigen(Sprachtext(SprachtextZeileZuLang) + ".");
            return;
        }
        if (cr == std::string_view::npos) break;
        i = cr + 2;
        if (i > rest.size()) break;
        if (zeile) zeile = zeile->Nachfolger;
    }
    TEditor::SpaltentextEinfuegen(text);
}

// ---- Keys ----

void TWrapEditor::ZeichenEingabe(char& zeichen, std::int32_t wiederholung) {
    TEditor::ZeichenEingabe(zeichen, wiederholung);
    UmbruchPruefen();
}

void TWrapEditor::TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) {
    // The handling clears the code of a key it used: the decision is taken on the
    // key's own code.
    const tTastencode eigenerCode = code;
    // Both flags are cleared before the key is handled and tell afterwards what it did:
    // AutosaveZaehlen and GeaendertSetzen report a text change, and OhneNeuumbruch reports an undo
    // or redo.
    TextGeaendert = false;
    UndoLief = false;
    TEditor::TasteGedrueckt(code, wiederholung);
    if (KeinNeuumbruchNach(eigenerCode)) return;
    // Undo and redo bring back a state that was wrapped already, in every key map; a
    // re-wrap after them would only cost the redo list.
    if (TextGeaendert && !UndoLief) UmbruchPruefen();
    if (CursorImText && Cursorzeile) {
        // The last place in the text is the column behind the last character; a cursor further
        // right is brought back to it.
        const std::int32_t ende = Zeilenlaenge(Cursorzeile) + 1;
        if (Spalte > ende) {
            CursorSetzen({Zeilennummer, ende});
            CaretAktualisieren();
        }
    }
}

void TWrapEditor::AutosaveZaehlen() {
    // Every command that changes the text counts here first: the key handling learns
    // from it that a re-wrap is due.
    TextGeaendert = true;
    TEditor::AutosaveZaehlen();
}

void TWrapEditor::GeaendertSetzen(bool geaendert) {
    TEditor::GeaendertSetzen(geaendert);
    // Set even when the mark is being cleared, and so also at the end of a re-wrap; TasteGedrueckt
    // resets it before it handles the next key.
    TextGeaendert = true;
}

void TWrapEditor::CursorRechts() {
    if (CursorImText && Cursorzeile && Spalte > Zeilenlaenge(Cursorzeile)) {
        // From the end of a line the cursor goes to the start of the next. On the last line it
        // stays, since going further would leave the text.
        if (Cursorzeile->Nachfolger) GeheZu({Zeilennummer + 1, 1});
        return;
    }
    TEditor::CursorRechts();
}

void TWrapEditor::CursorLinks() {
    if (CursorImText && Spalte == 1 && Cursorzeile && Cursorzeile->Vorgaenger) {
        PLine vorher = Cursorzeile->Vorgaenger;
        const std::int32_t laenge = Zeilenlaenge(vorher);
        GeheZu({Zeilennummer - 1, IstAbsatzende(vorher) ? laenge + 1 : laenge + 2});
        return;
    }
    TEditor::CursorLinks();
}

void TWrapEditor::ZumAbsatzende() {
    std::int32_t n = Zeilennummer;
    for (PLine p = Cursorzeile; p && n <= Dokument->Zeilenanzahl; p = p->Nachfolger, ++n)
        if (IstAbsatzende(p)) {
            GeheZu({n, Zeilenlaenge(p) + 1});
            return;
        }
}

void TWrapEditor::EndblanksErhalten(PLine zeile, std::size_t anzahl) {
    if (!zeile || anzahl == 0) return;
    std::string text = ZeilentextVon(zeile);
    const std::size_t vorhanden = EndblankAnzahl(text);
    // Fills up and does not shorten: "ab" with 1 wanted becomes "ab ". A line without other
    // characters is left alone, as it has no word to separate.
    if (vorhanden >= anzahl || text.size() - vorhanden == 0) return;
    // The line is new or already saved for undo by the command that made it.
    text.append(anzahl - vorhanden, ' ');
    ZeilentextSpeichern(zeile, text);
}

void TWrapEditor::Zeilenumbruch() {
    if (!Cursorzeile) return;
    const bool a = IstAbsatzende(Cursorzeile);
    const bool wt = IstWortgetrennt(Cursorzeile);
    const std::int32_t c = Spalte;
    const std::int32_t vorher = Zeilennummer;
    ArbeitszeileSichern();
    // The plain editor drops the trailing blanks of the part that moves down; the
    // separator before a soft break is text here.
    const std::size_t blanks = EndblankAnzahl(ZeilentextVon(Cursorzeile));
    TEditor::Zeilenumbruch();
    // An unchanged line number means that no break took place, and the flags must then stay as
    // they are.
    if (Zeilennummer == vorher || !Cursorzeile) return;
    EndblanksErhalten(Cursorzeile, blanks);
    if (PLine davor = Cursorzeile->Vorgaenger) {
        // The upper part now ends a paragraph, while the lower part ends as the whole line did. A
        // break at column 1 moves the text down uncut, so the re-wrap is needed only for c > 1.
        AbsatzendeSetzen(davor, true);
        WorttrennungSetzen(davor, false);
        AbsatzendeSetzen(Cursorzeile, a);
        WorttrennungSetzen(Cursorzeile, !a && wt);
        AlleAnsichtenNeuZeichnen();
        if (c > 1) AbsatzUmbrechen(Zeilennummer);
    }
}

void TWrapEditor::ZeilenumbruchEinfuegen() {
    if (!Cursorzeile) return;
    const bool p = IstAbsatzende(Cursorzeile);
    const bool wt = IstWortgetrennt(Cursorzeile);
    PLine zeile = Cursorzeile;
    const std::int32_t anzahl = Dokument->Zeilenanzahl;
    ArbeitszeileSichern();
    const std::size_t blanks = EndblankAnzahl(ZeilentextVon(zeile));
    TEditor::ZeilenumbruchEinfuegen();
    // Here the line count shows whether a line was really made. The flags are shared out as in
    // Zeilenumbruch but without a re-wrap, which lets Rueckschritt change the break to a soft one
    // before the paragraph is wrapped.
    if (Dokument->Zeilenanzahl == anzahl || !zeile->Nachfolger) return;
    EndblanksErhalten(zeile->Nachfolger, blanks);
    AbsatzendeSetzen(zeile, true);
    WorttrennungSetzen(zeile, false);
    AbsatzendeSetzen(zeile->Nachfolger, p);
    WorttrennungSetzen(zeile->Nachfolger, !p && wt);
    AlleAnsichtenNeuZeichnen();
}

// True means the key is used up at a soft line end: an empty line was deleted, or the cursor was
// moved to the start of the next line. With other text than blanks right of the cursor, or at a
// paragraph's end, the answer is false and the deletion itself runs.
bool TWrapEditor::ZeilenendeVerbinden() {
    if (!Cursorzeile || IstAbsatzende(Cursorzeile)) return false;
    ArbeitszeileSichern();
    const std::string text = ZeilentextVon(Cursorzeile);
    if (text.empty()) {
        AktuelleZeileLoeschen();
        return true;
    }
    const auto ab = static_cast<std::size_t>(std::max(Spalte, 1) - 1);
    if (ab < text.size() && text.find_first_not_of(' ', ab) != std::string::npos) return false;
    CursorZeilenende();
    if (Spalte > Zeilenlaenge(Cursorzeile)) {
        CursorZeilenanfang();
        CursorAbwaerts();
        return true;
    }
    return false;
}

// False means that the command was not run, because a re-wrap moved lines or ZeilenendeVerbinden
// used up the key.
bool TWrapEditor::LoeschenMitFolgezeile(const std::function<void()>& befehl) {
    if (Cursorzeile && AbsatzUmbrechen(Zeilennummer)) return false;
    if (ZeilenendeVerbinden()) return false;
    // Behind a paragraph's end the command joins the next line: the joined line ends
    // where that line ended, so it takes its paragraph state and its separator.
    PLine zeile = Cursorzeile;
    // The next line's flags and blanks are read beforehand. After the command, folgend is tested
    // for null only and no longer read, since the join may have removed its record.
    PLine folgend = zeile ? zeile->Nachfolger : nullptr;
    const bool ende = IstAbsatzende(folgend);
    const bool getrennt = folgend && IstWortgetrennt(folgend);
    const std::size_t blanks = folgend ? EndblankAnzahl(ZeilentextVon(folgend)) : 0;
    const std::int32_t anzahl = Dokument->Zeilenanzahl;
    befehl();
    // One line fewer with the cursor still on the same line is the sign of a join; after other
    // deletions the flags stay untouched.
    if (folgend && Dokument->Zeilenanzahl == anzahl - 1 && Cursorzeile == zeile) {
        AbsatzendeSetzen(zeile, ende);
        WorttrennungSetzen(zeile, !ende && getrennt);
        if (!ende) EndblanksErhalten(zeile, blanks);
    }
    return true;
}

void TWrapEditor::ZeichenLoeschen() {
    if (LoeschenMitFolgezeile([this] { TEditor::ZeichenLoeschen(); })) UmbruchPruefen();
}

void TWrapEditor::WortRechtsLoeschen() {
    LoeschenMitFolgezeile([this] { TEditor::WortRechtsLoeschen(); });
}

void TWrapEditor::AktuelleZeileLoeschen() {
    // When the line that goes ends a paragraph, the line before it ends that paragraph
    // now; else the paragraph would run on into the next one.
    PLine zeile = Cursorzeile;
    PLine vorher = zeile ? zeile->Vorgaenger : nullptr;
    // A predecessor that is already a paragraph end needs no change, and without a successor there
    // is no paragraph for the text to run on into.
    const bool uebernehmen = vorher && zeile->Nachfolger && IstAbsatzende(zeile) && !IstAbsatzende(vorher);
    const std::int32_t anzahl = Dokument->Zeilenanzahl;
    TEditor::AktuelleZeileLoeschen();
    if (!uebernehmen || Dokument->Zeilenanzahl != anzahl - 1) return;
    // The undo copy keeps the soft break; it joins the deletion's undo step.
    const bool gruppiert = UndoGruppierung;
    UndoGruppierung = true;
    UndoZeilenSichern(vorher, vorher);
    UndoGruppierung = gruppiert;
    AbsatzendeSetzen(vorher, true);
    WorttrennungSetzen(vorher, false);
    ZeileUeberallNeuZeichnen(vorher);
}

void TWrapEditor::WortLinksLoeschen() {
    // At column 1 there is no word to the left, so the line is joined with the one above by
    // Rueckschritt, which also takes care of the flags.
    if (Spalte <= 1)
        Rueckschritt();
    else
        TEditor::WortLinksLoeschen();
    UmbruchPruefen();
}

void TWrapEditor::Rueckschritt() {
    if (!Cursorzeile) return;
    ArbeitszeileSichern();
    const bool p = IstAbsatzende(Cursorzeile);
    const bool wt = !p && IstWortgetrennt(Cursorzeile);
    PLine vorher = Cursorzeile->Vorgaenger;
    // Looked up before the join, because afterwards the blank stands in the middle of the joined
    // line and can no longer be told from others.
    const bool blankDavor = vorher && !IstAbsatzende(vorher) && !ZeilentextVon(vorher).empty() &&
                            ZeilentextVon(vorher).back() == ' ';
    const std::int32_t l0 = Zeilennummer;
    if (RueckschrittAusfuehren()) {
        if (Zeilennummer < l0 && Cursorzeile) {
            // The joined line ends where the cursor line ended.
            AbsatzendeSetzen(Cursorzeile, p);
            WorttrennungSetzen(Cursorzeile, wt);
            CursorzeileNeuZeichnen();
            // The separator blank before a soft break is the character Backspace takes.
            if (blankDavor) TEditor::Rueckschritt();
        }
        UmbruchPruefen();
        return;
    }
    // The join would pass 255 characters: only the first word goes up.
    Piepton(2000, 50);
    const std::string text = ZeilentextVon(Cursorzeile);
    const auto blank = text.find(' ');
    // The column of the first blank, or 0 without one: in "alpha beta" k is 6, and the break
    // before that column leaves "alpha" to go up. A line without a blank is cut so that the upper
    // line comes to 250 characters.
    const std::int32_t k = blank == std::string::npos ? 0 : static_cast<std::int32_t>(blank) + 1;
    std::int32_t vorlaenge = 0;
    if (vorher) {
        std::string vortext = ZeilentextVon(vorher);
        if (!vortext.empty() && vortext.back() == ' ') {
            vortext.pop_back();
            // Written raw on purpose: UmbruchZeileSchreiben would put the separator blank straight
            // back on a soft-broken line.
            ZeileRohSchreiben(vorher, vortext);
        }
        vorlaenge = static_cast<std::int32_t>(vortext.size());
        if (vorlaenge + (k > 0 ? k : static_cast<std::int32_t>(text.size())) > 250) WorttrennungSetzen(vorher, true);
    }
    GeheZuOhneBlock({Zeilennummer, std::max(k > 0 ? k : 250 - vorlaenge, 1)});
    ZeilenumbruchEinfuegen();
    // The break made for this purpose is soft, so the remainder stays in the same paragraph and
    // the re-wrap below can join it again.
    AbsatzendeSetzen(Cursorzeile, false);
    CursorZeilenanfang();
    if (!RueckschrittAusfuehren()) {
        FehlerZeigen(Sprachtext(SprachtextZeileZuLang) + ".");
        Piepton(2500, 50);
    }
    if (vorher) AbsatzUmbrechen(std::max(ZeilennummerErmitteln(vorher), 1));
}

// ---- Blocks ----

void TWrapEditor::BlockEntfernen() {
    // The line that stays ends as the block's last line ended, separator included.
    const TICB& b = Dokument->Block;
    // The block's ends may be stored in reverse order; the later one says how the remaining line
    // has to end. All of this is read before the deletion, which can remove the lines.
    PLine letzte = b.Anfang.Zeile && b.Ende.Zeile && PositionVor(b.Ende, b.Anfang) ? b.Anfang.Zeile : b.Ende.Zeile;
    const bool soft = letzte && !IstAbsatzende(letzte);
    const std::size_t blanks = letzte ? EndblankAnzahl(ZeilentextVon(letzte)) : 0;
    const bool strom = Dokument->Auswahlmodus == smNonInclusiveBlock;
    TEditor::BlockEntfernen();
    if (strom && soft && Cursorzeile && !IstAbsatzende(Cursorzeile)) EndblanksErhalten(Cursorzeile, blanks);
    PLine anfang = Dokument->Block.Anfang.Zeile ? Dokument->Block.Anfang.Zeile : Cursorzeile;
    if (anfang) AbsatzUmbrechen(ZeilennummerErmitteln(anfang));
}

void TWrapEditor::BlockVerschieben() {
    if (Dokument->Auswahlmodus == smColumnBlock) {
        TEditor::BlockVerschieben();
        return;
    }
    const TICB alt = Dokument->Block;
    if (!alt.Anfang.Zeile || !alt.Ende.Zeile || !Cursorzeile) {
        TEditor::BlockVerschieben();
        return;
    }
    // The three states are read before the move, while the lines still stand in their old places.
    const bool a = IstAbsatzende(Cursorzeile);
    const bool b = IstAbsatzende(alt.Anfang.Zeile);
    const bool c = IstAbsatzende(alt.Ende.Zeile);
    BlockanfangVorVerschieben = alt.Anfang;
    const std::int32_t alteErste = ZeilennummerErmitteln(alt.Anfang.Zeile);
    TEditor::BlockVerschieben();
    const TICB neu = Dokument->Block;
    // The block's first line keeps its old ending, and its last line now runs into the rest of the
    // cursor line and ends as that did. For a block within one line both calls meet the same line,
    // and the second, with the cursor line's state, has to win.
    if (neu.Anfang.Zeile) AbsatzendeSetzen(neu.Anfang.Zeile, b);
    if (neu.Ende.Zeile) AbsatzendeSetzen(neu.Ende.Zeile, a);
    // The old first line, if still in the text, ends as the old block did.
    PLine altErste = BlockanfangVorVerschieben.Zeile;
    // A line number above 0 shows that the old first line is still in the text. If it is gone, the
    // line now at its old number is re-wrapped instead.
    if (altErste && ZeilennummerErmitteln(altErste) > 0) {
        AbsatzendeSetzen(altErste, c);
        AbsatzUmbrechen(ZeilennummerErmitteln(altErste));
    } else if (alteErste > 0 && alteErste <= Dokument->Zeilenanzahl) {
        AbsatzUmbrechen(alteErste);
    }
    // The block is read from the document again for each end, because the re-wraps before may have
    // moved it to other lines.
    if (Dokument->Block.Anfang.Zeile) AbsatzUmbrechen(ZeilennummerErmitteln(Dokument->Block.Anfang.Zeile));
    if (Dokument->Block.Ende.Zeile) AbsatzUmbrechen(ZeilennummerErmitteln(Dokument->Block.Ende.Zeile));
}

// ---- Undo ----

void TWrapEditor::OhneNeuumbruch(const std::function<void()>& schritt) {
    UndoLief = true;
    const bool unterdrueckt = UmbruchUnterdrueckt;
    UmbruchUnterdrueckt = true;
    // Taken down before the step, while the lines an undo may remove still carry their bookmarks.
    // The re-wrap stays held back until the bookmarks are restored, and then the earlier setting
    // returns, so nested use is possible.
    const auto lesezeichen = LesezeichenMerken();
    schritt();
    // The lines an undo brings back carry no bookmarks: a bookmark on a line it took
    // out goes to the same place of its paragraph.
    LesezeichenWiederherstellen(lesezeichen, true);
    UmbruchUnterdrueckt = unterdrueckt;
}

void TWrapEditor::Rueckgaengig() {
    OhneNeuumbruch([this] { TEditor::Rueckgaengig(); });
}

void TWrapEditor::Wiederherstellen() {
    OhneNeuumbruch([this] { TEditor::Wiederherstellen(); });
}

}  // namespace km
