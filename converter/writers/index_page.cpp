/*
 * Sorts the listed keyword entries into one list per first letter of their sort key and writes
 * them as nested index markup; separately, it follows a heading's own chain of entries to write
 * that heading's keywords. StichwortverzeichnisSchreiben calls StichwortverzeichnisAufbauen, which
 * fills the global Stichwortverzeichnis once and then reuses it until
 * StichwortverzeichnisInitialisieren resets it. The lists hold positions in Verweise.Eintraege, so
 * that table must not be reordered or shortened between building and writing. External entries are
 * sorted in but not written to the index. The keyword functions for one heading read Verweise
 * directly and need no built index.
 */
#include "converter/writers/index_page.h"

#include "converter/run/auto_links.h"
#include "converter/run/link_table.h"
#include "converter/run/messages.h"
#include "converter/run/run_state.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/writers/characters.h"
#include "converter/writers/fonts.h"

namespace km {

namespace {

bool Winhelp() {
    return Ziele().Winhelp3 || Ziele().Winhelp4;
}

bool Gueltig(int eintrag) {
    return eintrag >= 0 && static_cast<std::size_t>(eintrag) < Verweise.Eintraege.size();
}

// Does no range check of its own, so callers pass only positions that Gueltig has accepted, or
// ones taken from the lists, which were checked while building.
const tQuer& Eintrag(int i) {
    return Verweise.Eintraege[static_cast<std::size_t>(i)];
}

void Text(tTextdatei& d, const std::string& t) {
    for (char c : t) SonderzeichenSchreiben(d, c);
}

// The page of an entry: of a page with a footnote frame its text part, which holds the
// heading's anchor (the frame-set variant of a window group is another file).
std::string Verweisziel(const tQuer& e) {
    std::string ziel = VerweisSeite(e.Datei);
    // Without the #hd anchor the link leads to the top of the page; heading 12 otherwise gives the
    // page name followed by #hd12.
    if (!e.Fensterueberschrift) ziel += "#hd" + std::to_string(e.Ueberschrift);
    return ziel;
}

void VerweisOeffnen(tTextdatei& d, const tQuer& e) {
    d.Schreiben("<a href=\"" + HtmlAttributText(Verweisziel(e)) + "\">");
}

// The flag only adds three spaces to the lines. The actual nesting comes from the <UL> that the
// caller has opened before.
void HhkEintrag(tTextdatei& d, const std::string& text, const tQuer& e, bool eingerueckt) {
    const std::string i = eingerueckt ? "   " : "";
    d.Schreiben(i + "   <LI> <OBJECT type=\"text/sitemap\">");
    d.Zeilenende();
    d.Schreiben(i + "           <param name=\"Name\" value=\"");
    TextCodiertSchreiben(d, text, true, true);
    d.Schreiben("\">");
    d.Zeilenende();
    d.Schreiben(i + "           <param name=\"Local\" value=\"" + HtmlAttributText(Verweisziel(e)) + "\">");
    d.Zeilenende();
    d.Schreiben(i + "        </OBJECT>");
    d.Zeilenende();
}

// The entries of a heading, along its chain; bounded by the table size.
template <typename F>
void EintraegeDerUeberschrift(std::uint16_t h, F&& f) {
    const auto& v = Verweise;
    if (h >= v.ErsterDerUeberschrift.size()) return;
    int i = v.ErsterDerUeberschrift[h];
    // Each round uses up one of as many steps as the table has entries, so a chain that loops back
    // on itself still ends. A negative or too large successor ends it through Gueltig.
    for (std::size_t schutz = v.Eintraege.size(); Gueltig(i) && schutz-- > 0; i = Eintrag(i).NaechsterDerUeberschrift) {
        if (Eintrag(i).Ueberschrift != h) break;
        // The callback returns false to stop the walk early and true to go on.
        if (!f(Eintrag(i))) break;
    }
}

// One keyword word: its first character as written, the rest filtered.
void Stichwortwort(tTextdatei& d, char erst, const std::string& wort) {
    if (wort.empty()) return;
    SonderzeichenSchreiben(d, erst);
    // Takes at most 98 characters after the first, counted before the filter removes anything. A
    // word of one character gives an empty rest, since substr allows a start equal to the length.
    Text(d, IndexfilterEntfernen(wort.substr(1, 98)));
}

}  // namespace

std::string IndexSortierschluessel(int eintrag) {
    if (!Gueltig(eintrag)) return {};
    const tQuer& e = Eintrag(eintrag);
    std::string k;
    const std::size_t n = e.Nachwoerter.size();
    if (e.Mehrwort && n > 0) {
        // With Wort "red" and the following words "sports" and "car", a phrase gets the key "car
        // red sports"; without Mehrwort the same words give "red sports car".
        k = e.Nachwoerter.back().Wort + " " + e.Wort;
        for (std::size_t i = 0; i + 1 < n; ++i) k += " " + e.Nachwoerter[i].Wort;
    } else {
        k = e.Wort;
        for (const auto& w : e.Nachwoerter) k += " " + w.Wort;
    }
    if (k.size() > 255) k.resize(255);
    // The cast to unsigned char keeps characters above 127 from becoming negative table positions
    // where char is signed. The mapping works byte by byte, so the length cut above still holds.
    for (char& c : k) c = static_cast<char>(Verweise.Sortierschluessel[static_cast<unsigned char>(c)]);
    return k;
}

void StichwortverzeichnisAufbauen() {
    auto& s = Stichwortverzeichnis;
    if (s.Aufgebaut) return;
    for (auto& l : s.Listen) l.clear();
    s.BuchstabeBenutzt.fill(false);
    s.InterneEintraege = 0;
    // Buckets from Dateiwortfach on are left out of the index.
    for (std::size_t fach = 0; fach < Dateiwortfach; ++fach) {
        for (int i : Verweise.Fach[fach]) {
            if (!Gueltig(i)) continue;
            const tQuer& e = Eintrag(i);
            if (e.NichtGelistet) continue;
            // Stops at the largest 16-bit value instead of wrapping to 0, which would switch the
            // letter anchors off for a very large index. Entries skipped below for their key are
            // counted as well.
            if (!e.Extern && s.InterneEintraege < UINT16_MAX) ++s.InterneEintraege;
            std::string k = IndexSortierschluessel(i);
            if (k.empty()) continue;
            // Copied before the key is moved into the list. 'A' gives list 0, 'Z' list 25 and '['
            // list 26; an entry with another first character gets into no list.
            const char b = k[0];
            if (b < 'A' || b > '[') continue;
            auto& liste = s.Listen[static_cast<std::size_t>(b - 'A')];
            // Before the first key that is not smaller: of equal keys the later comes first.
            auto stelle = liste.begin();
            while (stelle != liste.end() && stelle->Schluessel < k) ++stelle;
            liste.insert(stelle, tQuerZeiger{i, std::move(k)});
        }
    }
    // A letter counts as used only with at least one internal entry; otherwise its row link would
    // have no target and its block would be empty. The '[' list is not looked at.
    for (std::size_t b = 0; b < 26; ++b)
        for (const auto& z : s.Listen[b])
            if (!Eintrag(z.Eintrag).Extern) s.BuchstabeBenutzt[b] = true;
    s.Aufgebaut = true;
}

void StichwortverzeichnisSchreiben() {
    auto& s = Stichwortverzeichnis;
    auto& d = KonverterDatei();
    const bool hilfe = Ziele().HtmlHelp;
    StichwortverzeichnisAufbauen();
    s.BuchstabenAnker = s.InterneEintraege >= IniDaten.ErweiterterIndexEintraege;
    // The letter row jumps to the letters' anchors, which only the index page has: the
    // HTML Help index file holds its entries as objects and gets no row of dead links.
    if (s.BuchstabenAnker && !hilfe) {
        d.Schreiben("<font size=5>");
        for (std::size_t b = 0; b < 26; ++b) {
            if (!s.BuchstabeBenutzt[b]) continue;
            const std::string L(1, static_cast<char>('A' + b));
            d.Schreiben("<a href=\"#ix-" + L + "\">" + L + "</a> ");
        }
        d.Schreiben("</font><p>");
        d.Zeilenende();
    }
    // The value '@' means that no font change is written.
    if (Ziele().Html && IniDaten.HtmlStandardSchrift != '@') SchriftWechseln(d, IniDaten.HtmlStandardSchrift, false);
    if (hilfe) {
        d.Schreiben("<UL>");
        d.Zeilenende();
    }
    // Lives outside the letter loop because a sublist left open by the last entry of one letter is
    // closed by the first entry of the next, or after the loop.
    bool unterliste = false;
    for (std::size_t b = 0; b < 26; ++b) {
        if (!s.BuchstabeBenutzt[b]) continue;
        const char L = static_cast<char>('A' + b);
        if (!hilfe) {
            d.Schreiben("<dl>");
            d.Zeilenende();
        }
        const auto& liste = s.Listen[b];
        bool erstes = true;
        // Holds the last entry written for this letter, not simply the one before it in the list,
        // because external entries are skipped. The first entry written for a letter therefore
        // never takes form 4.
        int vorige = KeinEintrag;
        for (std::size_t n = 0; n < liste.size(); ++n) {
            const int i = liste[n].Eintrag;
            const tQuer& e = Eintrag(i);
            if (e.Extern) continue;
            const std::string kopf = Kopfwort(e, false);
            const bool wieNaechster = n + 1 < liste.size() && Kopfwort(Eintrag(liste[n + 1].Eintrag), false) == kopf;
            const bool wieVoriger = vorige != KeinEintrag && Kopfwort(Eintrag(vorige), false) == kopf;
            // Form 1 is a head word alone, 2 head and rest on one line, 3 a head that opens a
            // group, 4 a further member of a group. If Kopfwort gives the same head for two
            // neighbouring entries with following words, they get 3 and 4; a plain entry of that
            // head before them gets 1, and both then get 4.
            const int form = e.Nachwoerter.empty() ? 1 : wieVoriger ? 4 : wieNaechster ? 3 : 2;
            const std::string kopfGeschrieben = Kopfwort(e, true);
            const std::string rest = Resttext(e, true);
            const bool mehrwort = e.Mehrwort && !e.Nachwoerter.empty();
            if (hilfe) {
                // After form 1 no sublist is open yet, so the first form 4 entry has to open it.
                // Form 3 opens its own further down.
                if (!unterliste && form == 4) {
                    d.Schreiben("   <UL>");
                    d.Zeilenende();
                }
                if (unterliste && form != 4) {
                    d.Schreiben("   </UL>");
                    d.Zeilenende();
                }
                if (form == 1) {
                    HhkEintrag(d, kopfGeschrieben, e, false);
                } else if (form == 2) {
                    HhkEintrag(d, kopfGeschrieben + (mehrwort ? ", " : " ") + rest, e, false);
                } else if (form == 3) {
                    d.Schreiben("   <LI>");
                    Text(d, kopfGeschrieben);
                    d.Zeilenende();
                    d.Schreiben("   <UL>");
                    d.Zeilenende();
                    HhkEintrag(d, rest, e, true);
                } else {
                    HhkEintrag(d, rest, e, true);
                }
                unterliste = form == 3 || form == 4;
            } else {
                d.Schreiben(form == 4 ? "<dd>" : "<dt>");
                // Only the first entry written for a letter carries the jump target of the letter
                // row.
                const bool anker = erstes && s.BuchstabenAnker && form != 4;
                // Exactly one link is opened on each path to match the single closing tag below:
                // here for plain entries, after the letter anchor for forms 1 and 2, and after the
                // <dd> for form 3. The letter anchor is closed first because HTML does not allow
                // nested <a> elements.
                if (form != 3 && !anker) VerweisOeffnen(d, e);
                if (form != 4) {
                    const char erst = kopfGeschrieben.empty() ? ' ' : kopfGeschrieben[0];
                    if (anker) {
                        d.Schreiben("<font size=6><a name=\"ix-" + std::string(1, L) + "\">");
                        SonderzeichenSchreiben(d, erst);
                        d.Schreiben("</a></font>");
                        if (form != 3) VerweisOeffnen(d, e);
                    } else {
                        SonderzeichenSchreiben(d, erst);
                    }
                    if (kopfGeschrieben.size() > 1) Text(d, kopfGeschrieben.substr(1));
                    if (form == 2) {
                        if (mehrwort) d.Schreiben(",");
                        SonderzeichenSchreiben(d, ' ');
                    }
                }
                if (form == 3) {
                    d.Schreiben("<dd>");
                    VerweisOeffnen(d, e);
                }
                if (form != 1) Text(d, rest);
                d.Schreiben("</a>");
            }
            erstes = false;
            vorige = i;
        }
        if (!hilfe) {
            d.Schreiben("</dl><p>");
            d.Zeilenende();
        }
    }
    if (hilfe) {
        if (unterliste) {
            d.Schreiben("   </UL>");
            d.Zeilenende();
        }
        d.Schreiben("</UL>");
        d.Zeilenende();
    }
}

bool KWortlisteSchreiben(std::uint16_t h) {
    if (Ziele().RtfText) return true;
    auto& d = KonverterDatei();
    const bool winhelp = Winhelp();
    bool erstes = true;
    bool ok = true;
    // Entries that are not listed are passed over without a separator, so the first one written
    // decides whether a footnote is opened.
    EintraegeDerUeberschrift(h, [&](const tQuer& e) {
        if (e.NichtGelistet) return true;
        // The WinHelp branch below reads the last following word, and calling back() on an empty
        // list is undefined. The run is given result 33 and the walk stops.
        if (e.Mehrwort && winhelp && e.Nachwoerter.empty()) {
            KonverterMeldung("Fehler im Programm bei Stichwortverzeichnis", "bug in program (index)", true);
            KonverterLauf.KonverterErgebnis = 33;
            ok = false;
            return false;
        }
        if (winhelp)
            d.Schreiben(erstes ? "K{\\footnote  " : ";");
        else if (!erstes)
            d.Schreiben(", ");
        erstes = false;
        const std::size_t n = e.Nachwoerter.size();
        if (e.Mehrwort && winhelp) {
            // For WinHelp a phrase is turned round: "red", "sports", "car" becomes "car, red
            // sports". Other targets keep the natural order in the branch below.
            Stichwortwort(d, e.Nachwoerter.back().Erstzeichen, e.Nachwoerter.back().Wort);
            d.Schreiben(", ");
            Stichwortwort(d, e.Erstzeichen, e.Wort);
            for (std::size_t i = 0; i + 1 < n; ++i) {
                SonderzeichenSchreiben(d, ' ');
                Stichwortwort(d, e.Nachwoerter[i].Erstzeichen, e.Nachwoerter[i].Wort);
            }
        } else {
            Stichwortwort(d, e.Erstzeichen, e.Wort);
            for (const auto& w : e.Nachwoerter) {
                SonderzeichenSchreiben(d, ' ');
                Stichwortwort(d, w.Erstzeichen, w.Wort);
            }
        }
        return true;
    });
    if (!ok) return false;
    // The bracket is closed only if an entry opened it; a heading without listed keywords writes
    // nothing.
    if (winhelp && !erstes) {
        d.Schreiben("}");
        d.Zeilenende();
    }
    return true;
}

bool UeberschriftHatStichworte(std::uint16_t h) {
    bool hat = false;
    EintraegeDerUeberschrift(h, [&](const tQuer& e) {
        // Ends the walk at the first listed entry; a heading whose entries are all unlisted, or
        // that has none, gives false.
        hat = !e.NichtGelistet;
        return !hat;
    });
    return hat;
}

// Also clears Aufgebaut, so the next build reads the table again. Needed whenever Verweise has
// been filled anew.
void StichwortverzeichnisInitialisieren() {
    Stichwortverzeichnis = tStichwortverzeichnis{};
}

}  // namespace km
