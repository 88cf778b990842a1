/*
 * Carries out the chart commands of a running script, collects the chart's data row by row and
 * shows the finished chart in a window. The processing thread enters through tAbbildungenGrafisch,
 * whose AbbBefehl hands each command to AbbildungsbefehlAusfuehren, while names and values go
 * directly into the chart being built. Both sides meet in the one shared state behind A(), which
 * has no lock around it, so a command must be finished before the engine goes on. A start command
 * picks a window and a fresh chart, output rows fill it, and the end command passes it to the
 * window. Windows stay open after a run and are reused from the first one by the next.
 */
#include "gui/charts/chart_window.h"

#include <algorithm>
#include <charconv>

#include "base/frontend.h"
#include "base/files/program_log.h"
#include "base/text/code_pages.h"
#include "base/text/label_abbreviation.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "dialogs/user_data.h"
#include "forms/canvas.h"

namespace km {

namespace {

tAbbildungsstand& A() { return Abbildungsstand; }

// In bytes. Command texts, labels and row texts are cut to it before they are converted to UTF-8.
constexpr std::size_t Textgrenze = 255;

bool Beginnt(const std::string& text, std::string_view wort) { return text.rfind(wort, 0) == 0; }

// A whole number (blanks around it allowed); false when the text is none.
bool GanzeZahl(std::string text, std::int64_t& zahl) {
    const auto a = text.find_first_not_of(' ');
    if (a == std::string::npos) return false;
    text = text.substr(a, text.find_last_not_of(' ') - a + 1);
    // from_chars accepts a minus but no leading plus, so the plus is stepped over.
    const char* anfang = text.data() + (text[0] == '+' ? 1 : 0);
    const auto [ende, fehler] = std::from_chars(anfang, text.data() + text.size(), zahl);
    // The whole text must be used up, so "12a" fails although 12 was already stored; callers may
    // use zahl only after true. A number too large for 64 bits fails as well.
    return fehler == std::errc{} && ende == text.data() + text.size();
}

// TEXTLÄNGE and SÄULENBREITE: a byte; a number above 255 takes 255, below 0 gives 0.
std::uint8_t Bytewert(const std::string& text, std::uint8_t ersatz) {
    std::int64_t n = 0;
    // Text that is no number gives the caller's default and does not keep the earlier setting.
    if (!GanzeZahl(text, n)) return ersatz;
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(n, 0, 255));
}

tAbbReihe NeueReihe(const tDiagramm& d) {
    tAbbReihe r;
    // Looks at the chart before the new series is added, so only the first series starts with
    // value marks. LabelsAn has to be set before the call.
    r.MarkenSichtbar = d.Reihen.empty() && A().LabelsAn;
    return r;
}

void Logtext(const std::string& text) {
    if (Bildschirm) Bildschirm->TextZeigen(text, false);
}

// The next window of the list for a new chart, created when the list has none left.
TAbbild* NaechstesFenster() {
    tAbbildungsstand& a = A();
    // exchange reads and clears the mark of AbbAusgabeEnde in one step, so only the first chart of
    // a new run goes back to the start of the list. With two windows open, the first two charts
    // reuse them and the third makes a new one.
    if (a.LaufBeendet.exchange(false)) a.Aktuell = -1;
    ++a.Aktuell;
    if (a.Aktuell < static_cast<std::int32_t>(a.Fenster.size())) return a.Fenster[static_cast<std::size_t>(a.Aktuell)];
    auto* f = new TAbbild(AbbildungsfensterBesitzer);
    f->ErzeugungAbschliessen();
    // Fensterzaehler counts windows made, not windows open, and picks the slot for the saved
    // position. Once the slots are used up the index is -1, and PlatzierungSichern then stores
    // nothing.
    const std::int32_t n = a.Fensterzaehler;
    const std::int32_t p = std::clamp(Einstellungsstand.AktuellesProgramm, 1, ProgrammAnzahl);
    f->Programm = p;
    f->Fensterindex = n < AbbFensterAnzahl ? n : -1;
    const tFormPos* pos = n < AbbFensterAnzahl ? &Notebookdaten2.Abbpos[static_cast<std::size_t>(n)][static_cast<std::size_t>(p)]
                                               : nullptr;
    // A width of 0 means that no position was saved. The third window (n = 2) then opens 48 pixels
    // right of and below the designed place.
    if (pos && pos->Width > 0) {
        FormPosSetzen(f, true, *pos);
    } else {
        // Cascaded from the designed place by one title bar per window made before.
        constexpr std::int32_t Titelleiste = 24;
        f->GrenzenSetzen(f->Links() + n * Titelleiste, f->Oben() + n * Titelleiste, f->Breite(), f->Hoehe());
    }
    ++a.Fensterzaehler;
    a.Fenster.push_back(f);
    a.Aktuell = static_cast<std::int32_t>(a.Fenster.size()) - 1;
    return f;
}

void DiagrammBeginnen(bool torte) {
    tAbbildungsstand& a = A();
    // LabelsAn has to be reset before NeueReihe is called further down, as that reads it.
    a.LabelsAn = true;
    a.Getauscht = false;
    TAbbild* f = NaechstesFenster();
    f->Torte = torte;
    a.Ziel = f;
    // A fresh object for each chart: a reused window goes on showing its old one, which is not
    // touched, until DiagrammSetzen replaces it.
    a.Diagramm = std::make_shared<tDiagramm>();
    a.Diagramm->Torte = torte;
    Logtext(torte ? "zeichne Tortendiagramm " : "zeichne S\xE4ulendiagramm ");
    a.Diagramm->Reihen.push_back(NeueReihe(*a.Diagramm));
    a.Textlaenge = 15;
    a.Saeulenbreite = 70;
    a.Minimum = 0.0;
    a.Zeilen = 0;
    a.UeberzaehligGemeldet = false;
}

void DiagrammAbschliessen() {
    tAbbildungsstand& a = A();
    tDiagramm& d = *a.Diagramm;
    // The header labels name what varies along a row. Normally that is the series; after a swap
    // each row is a series of its own, and the labels go to the points, of which the first series
    // supplies the axis or legend texts.
    if (!a.Getauscht) {
        for (std::size_t i = 0; i < std::min(a.Labels.size(), d.Reihen.size()); ++i)
            d.Reihen[i].Titel = TextZuUtf8(a.Labels[i]);
    } else if (!d.Reihen.empty()) {
        auto& punkte = d.Reihen.front().Punkte;
        for (std::size_t i = 0; i < std::min(a.Labels.size(), punkte.size()); ++i)
            punkte[i].Text = TextZuUtf8(a.Labels[i]);
    }
    d.Legende = true;
    if (!d.Torte) {
        const std::int32_t breite = AbbSaeulenbreite(d.Reihen.size(), a.Saeulenbreite);
        d.Achsen = true;
        for (std::size_t i = 0; i < d.Reihen.size(); ++i) {
            tAbbReihe& r = d.Reihen[i];
            // Later series stand further back, and AbbGeometrie therefore puts them first in the
            // painting order.
            r.ZPosition = 20 * static_cast<std::int32_t>(i) + 10;
            // Has to read r.Tiefe before the next line overwrites it; the last series decides.
            // After 3DIM 30 the chart gets 50, and AbbGeometrie makes the bars 10 + 30 = 40 deep;
            // without 3DIM it gets 20 and the bars 10.
            d.Tiefe = r.Tiefe + 20;
            r.Tiefe = 10;
            r.BreiteProzent = breite;
            r.MarkenSichtbar = true;
        }
    } else {
        d.Achsen = false;
        if (!d.Reihen.empty()) d.Reihen.front().MarkenSichtbar = false;
    }
    d.Sichtbar = true;
    // Null when the window was closed while the chart was being built; the chart is then dropped.
    // Otherwise the window shares ownership, and the reset below gives up only this side's share.
    if (TAbbild* f = a.Ziel) {
        f->DiagrammSetzen(a.Diagramm);
        f->FensterzustandSetzen(tFensterzustand::wsNormal);
        f->Show();
        f->NachVorneHolen();
    }
    a.Ziel = nullptr;
    a.Diagramm.reset();
}

void FensterEntfernen(TAbbild* f) {
    tAbbildungsstand& a = A();
    // May run twice for one window, on closing and again in the destructor; the second time
    // nothing is found and the index stays as it is.
    const auto it = std::find(a.Fenster.begin(), a.Fenster.end(), f);
    if (it != a.Fenster.end()) {
        const auto k = static_cast<std::int32_t>(it - a.Fenster.begin());
        a.Fenster.erase(it);
        // Keeps Aktuell on the same window when an earlier one goes: with Aktuell 2, removing
        // index 1 gives 1. When the current one goes, the next chart takes the window that moved
        // into its place.
        if (k <= a.Aktuell) --a.Aktuell;
    }
    if (a.Ziel == f) a.Ziel = nullptr;
    a.MenueAuffrischen = 1;
}

}  // namespace

bool AbbZeichnenErlaubt() { return !dngemeinsam.NeueNotebookdaten.KeineGrafiken; }

// --- The window ------------------------------------------------------------------------

tAbbZeichnung::tAbbZeichnung(tKomponente* besitzer) : tVuvurControl(besitzer) {}

void tAbbZeichnung::Neuzeichnen(const tRechteck&) {
    tCanvas* c = Canvas();
    if (!c) return;
    // Without a chart an empty tDiagramm is painted; it is not visible, so AbbZeichnen only fills
    // the area white.
    if (Diagramm)
        AbbZeichnen(*c, *Diagramm, ClientBreite(), ClientHoehe());
    else
        AbbZeichnen(*c, tDiagramm{}, ClientBreite(), ClientHoehe());
}

TAbbild::TAbbild(tKomponente* besitzer) : tVuvurForm(besitzer) {}

// Also covers a window destroyed without being closed, so that neither the list nor Ziel keeps a
// pointer to it.
TAbbild::~TAbbild() { FensterEntfernen(this); }

void TAbbild::SetupComponent() {
    tVuvurForm::SetupComponent();
    Name = "Abbild";
    BeschriftungSetzen(TextZuUtf8("Abbildung ohne Titel"));
    GrenzenSetzen(200, 150, 640, 420);
    RahmenstilSetzen(tRahmenstil::bsSizeable);
    // Nothing to fit to a font: the chart draws itself into whatever size the window has,
    // down to one where bars and legend still have room.
    Eingepasst = true;
    Hilfekontext = 216;  // F1: the page on charts
    // At a client width of 320 the legend takes 160 to 310, and the bars still have 90 to 130 at
    // the usual depth of 20.
    MindestgroesseSetzen({320, 220});
    DiagrammBild = new tAbbZeichnung(this);
    DiagrammBild->Name = "DiagrammBild";
    DiagrammBild->ElternSetzen(this);
    DiagrammBild->AusrichtungSetzen(tAusrichtung::alClient);
    DiagrammBild->HinweisSetzen(TextZuUtf8("Abbildung"), false);
    DiagrammBild->Show();
}

void TAbbild::ZeigenBehandeln() {
    tVuvurForm::ZeigenBehandeln();
    UnterHauptfensterVerschieben(*this);
    A().MenueAuffrischen = 1;
}

// Does more than answer: once the base class agrees, the window stores its place, leaves the list
// and releases itself. The place is stored first, while the form is still there to be read, and
// nothing uses the members after Freigeben.
bool TAbbild::SchliessenErlaubt() {
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    PlatzierungSichern();
    FensterEntfernen(this);
    Freigeben();
    return true;
}

void TAbbild::BeiNativemFensterzustand(tFensterzustand z) {
    if (z == Fensterzustand()) return;
    // Has to come before the base class takes over the new state, while the window still counts as
    // normal.
    if (z == tFensterzustand::wsMinimized && Fensterzustand() == tFensterzustand::wsNormal) PlatzierungSichern();
    tVuvurForm::BeiNativemFensterzustand(z);
    A().MenueAuffrischen = 1;
}

void TAbbild::DiagrammSetzen(std::shared_ptr<const tDiagramm> d) {
    DiagrammBild->Diagramm = std::move(d);
    DiagrammBild->Ungueltig();
}

void TAbbild::PlatzierungSichern() {
    // Windows beyond the saved slots carry -1 and are passed over; the index would otherwise fall
    // outside the table.
    if (Fensterindex < 0 || Fensterindex >= AbbFensterAnzahl) return;
    FormPosSichern(this, Notebookdaten2.Abbpos[static_cast<std::size_t>(Fensterindex)]
                                              [static_cast<std::size_t>(std::clamp(Programm, 1, ProgrammAnzahl))]);
}

// --- The hook (processing thread) --------------------------------------------------------

void tAbbildungenGrafisch::AbbBefehl(const std::string& parameter) {
    // A cancelled job hands nothing over; the engine is on its way out.
    if (AbbruchGewuenscht) return;
    tAbbildungsstand& a = A();
    a.Befehlstext = parameter.substr(0, Textgrenze);
    a.Erledigt = false;
    // With no Uebergabe set the command runs directly on the calling thread, and the comma
    // expression supplies the true. The shared text and flag are in place before the handover
    // because the command takes no parameters.
    const bool gelaufen = Uebergabe ? Uebergabe([] { AbbildungsbefehlAusfuehren(); })
                                    : (AbbildungsbefehlAusfuehren(), true);
    // The program closes: no window takes the command, the engine keeps its own state.
    if (!gelaufen) tAbbildungenAllgemein::AbbBefehl(parameter);
}

void tAbbildungenGrafisch::AbbVariablenname(const std::string& text) {
    tAbbildungsstand& a = A();
    // The same call serves two places: in a header line the names become labels, in a data row
    // they are joined, each after a blank, into the row's text.
    if (kopfzeile_) {
        if (a.Labels.size() < AbbLabelsHoechstzahl) {
            a.Labels.push_back(text.substr(0, Textgrenze));
        } else if (!a.UeberzaehligGemeldet) {
            a.UeberzaehligGemeldet = true;
            LogdateiSchreiben("Abbildung: mehr als 21 Beschriftungen, die weiteren entfallen");
        }
    } else {
        zeilentext_ += " " + text;
        if (zeilentext_.size() > Textgrenze) zeilentext_.resize(Textgrenze);
    }
}

void tAbbildungenGrafisch::AbbWert(double wert) {
    tAbbildungsstand& a = A();
    if (werteanzahl_ < AbbWerteHoechstzahl) {
        werte_[werteanzahl_++] = wert;
    } else if (!a.UeberzaehligGemeldet) {
        a.UeberzaehligGemeldet = true;
        LogdateiSchreiben("Abbildung: mehr als 21 Werte in einer Zeile, die weiteren entfallen");
    }
    // A pie draws one series only, so a row with a second value is turned round: its values become
    // the sectors. With one value per row, each row is a sector.
    if (a.Diagramm && a.Diagramm->Torte && werteanzahl_ == 2) a.Getauscht = true;
}

void tAbbildungenGrafisch::AbbZeileBeginn() {
    kopfzeile_ = false;
    // Has to run before the values of a row arrive, or values and text of the previous row would
    // carry over.
    werte_.fill(AbbKeinWert);
    werteanzahl_ = 0;
    zeilentext_.clear();
}

void tAbbildungenGrafisch::AbbZeileEnde() {
    tAbbildungsstand& a = A();
    if (!a.Diagramm) return;
    tDiagramm& d = *a.Diagramm;
    bool zeichnen = false;
    // A row is kept or dropped as a whole: with a minimum of 100, a row of 50 and 120 keeps both
    // values, a row of 50 and 60 is left out. Dropped rows are not counted, so they use up no
    // colour and no series.
    for (std::size_t i = 0; i < werteanzahl_; ++i)
        if (werte_[i] != AbbKeinWert && werte_[i] >= a.Minimum) zeichnen = true;
    if (!zeichnen) return;
    ++a.Zeilen;
    const auto zeile = static_cast<std::size_t>(a.Zeilen - 1);
    // Normally each value of a row belongs to its own series; after a swap each drawn row is one,
    // so the third row needs three.
    const std::size_t reihen = a.Getauscht ? zeile + 1 : werteanzahl_;
    while (d.Reihen.size() < reihen) d.Reihen.push_back(NeueReihe(d));
    const std::string label = TextZuUtf8(BezeichnungAbkuerzen(zeilentext_, a.Textlaenge));
    for (std::size_t i = 0; i < werteanzahl_; ++i) {
        if (werte_[i] == AbbKeinWert) continue;
        const std::size_t s = a.Getauscht ? zeile : i;
        // Bars are coloured by series and pies by sector. Whether that is the value's place or the
        // row follows from the swap: an unswapped bar chart and a swapped pie use i, the other two
        // cases the row.
        const std::size_t farbe = a.Getauscht == d.Torte ? i : zeile;
        tAbbReihe& r = d.Reihen[s];
        if (a.Getauscht) r.Titel = label;
        r.Punkte.push_back({werte_[i], label, static_cast<std::int32_t>(farbe)});
    }
}

void tAbbildungenGrafisch::AbbVorAusgabezeile() {
    kopfzeile_ = true;
    // Each output line starts its labels afresh, so the last one before the end command names the
    // series or points.
    A().Labels.clear();
}

void tAbbildungenGrafisch::AbbAusgabezeile(const std::string& zeile) {
    tAbbildungsstand& a = A();
    // Names already reported through AbbVariablenname win; the line is split at its blanks only
    // when there were none.
    if (!a.Labels.empty()) return;
    bool mehr = false;
    a.Labels = AbbLabelsTeilen(zeile, &mehr);
    if (mehr && !a.UeberzaehligGemeldet) {
        a.UeberzaehligGemeldet = true;
        LogdateiSchreiben("Abbildung: mehr als 21 Beschriftungen, die weiteren entfallen");
    }
}

void tAbbildungenGrafisch::AbbAusgabeEnde() {
    // Only marks the end of the run; NaechstesFenster acts on it when the next chart begins, and
    // the windows stay open.
    A().LaufBeendet = true;
    A().MenueAuffrischen = 1;
}

// --- Commands (GUI thread) ----------------------------------------------------------------

void AbbildungsbefehlAusfuehren() {
    tAbbildungsstand& a = A();
    // Makes a repeated call for the same command do nothing, until AbbBefehl clears the flag for
    // the next one.
    if (a.Erledigt) return;
    const std::string t = a.Befehlstext;
    // Keywords are compared in capitals, while titles are cut from t and keep their spelling. The
    // positions given to rest are keyword lengths with the blank, counting an umlaut as one byte.
    const std::string g = InGrossbuchstabenMitUmlauten(t);
    const bool erlaubt = AbbZeichnenErlaubt();
    const auto rest = [&](std::size_t n) { return t.size() > n ? t.substr(n) : std::string(); };
    bool& aktiv = Abbildungszustand.AbbildungAktiv;
    // SÄULENBREITE begins with the same letters as the start command and has to be kept out, or
    // setting a width would begin a new chart.
    if ((Beginnt(g, "S\xC4ULE") && !Beginnt(g, "S\xC4ULENBREITE")) || Beginnt(g, "SAEULE") || Beginnt(g, "TORTE")) {
        // Set even when charts are switched off, so the commands that follow are passed over
        // quietly and not reported as lacking a start.
        aktiv = true;
        if (erlaubt)
            DiagrammBeginnen(Beginnt(g, "TORTE"));
        else
            a.Diagramm.reset();
    } else if (!aktiv) {
        ZeileMelden("Vor ***Abb " + t + " muss ***Abb S\xE4ule oder ***Abb Torte geschrieben werden!", true);
    } else if (Beginnt(g, "ENDE")) {
        if (erlaubt && a.Diagramm) DiagrammAbschliessen();
        a.Diagramm.reset();
        aktiv = false;
    } else if (erlaubt && a.Diagramm) {
        tDiagramm& d = *a.Diagramm;
        std::int64_t n = 0;
        if (Beginnt(g, "TAUSCH")) {
            // Bars only; for a pie AbbWert decides on the swap from the number of values.
            if (!d.Torte) a.Getauscht = true;
        } else if (Beginnt(g, "LABEL ")) {
            // Anything after LABEL without AUS switches the marks on. LabelsAn is kept because the
            // first series may be made again through NeueReihe.
            a.LabelsAn = g.find("AUS", 6) == std::string::npos;
            for (std::size_t i = 0; i < d.Reihen.size(); ++i) d.Reihen[i].MarkenSichtbar = i == 0 && a.LabelsAn;
        } else if (Beginnt(g, "MINDESTENS ")) {
            // An unreadable number, such as one with decimals, leaves the earlier minimum in
            // force.
            if (GanzeZahl(rest(11), n)) a.Minimum = static_cast<double>(n);
        } else if (Beginnt(g, "TITEL ")) {
            if (a.Ziel) a.Ziel->BeschriftungSetzen(TextZuUtf8(rest(6)));
            ZeileMelden("\"" + rest(6) + "\"", false);
        } else if (Beginnt(g, "3DIM ")) {
            if (GanzeZahl(rest(5), n)) {
                const auto tiefe = static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 0, 1000));
                for (std::size_t i = 0; i < d.Reihen.size(); ++i) {
                    d.Reihen[i].Tiefe = tiefe;
                    // Runs over the series made so far, and the last one leaves its value. For
                    // bars DiagrammAbschliessen works out the chart's depth again; for a pie the
                    // first series' depth becomes its thickness.
                    d.Tiefe = (tiefe + 10) * static_cast<std::int32_t>(i);
                }
            }
        } else if (Beginnt(g, "TEXTL\xC4NGE ")) {
            a.Textlaenge = Bytewert(rest(10), 15);
        } else if (Beginnt(g, "S\xC4ULENBREITE ")) {
            a.Saeulenbreite = Bytewert(rest(13), 70);
        } else {
            ZeileMelden("unbekannter Befehl: ***Abb " + t, true);
        }
    }
    a.Erledigt = true;
}

void AbbildungenSchliessen() {
    tAbbildungsstand& a = A();
    // Works on a copy with the member list already empty, because each destructor calls
    // FensterEntfernen, which would otherwise erase from the list being walked.
    const std::vector<TAbbild*> fenster = a.Fenster;
    a.Fenster.clear();
    a.Aktuell = -1;
    a.Ziel = nullptr;
    for (TAbbild* f : fenster) {
        f->PlatzierungSichern();
        delete f;
    }
    a.MenueAuffrischen = 1;
}

bool AbbildungMinimiert() {
    for (const TAbbild* f : A().Fenster)
        if (f->Fensterzustand() == tFensterzustand::wsMinimized) return true;
    return false;
}

void AbbildungenZeigen(bool zeigen) {
    for (TAbbild* f : A().Fenster) {
        // Windows already in the wanted state are left alone, so a position is stored only on the
        // way to minimized, before the state changes.
        if (zeigen && f->Fensterzustand() == tFensterzustand::wsMinimized) {
            f->FensterzustandSetzen(tFensterzustand::wsNormal);
            f->Show();
            f->NachVorneHolen();
        } else if (!zeigen && f->Fensterzustand() != tFensterzustand::wsMinimized) {
            f->PlatzierungSichern();
            f->FensterzustandSetzen(tFensterzustand::wsMinimized);
        }
    }
    A().MenueAuffrischen = 1;
}

std::int32_t AbbildungsmenueZustand() {
    // 0 means no chart window, 1 at least one minimized, 2 none minimized.
    if (A().Fenster.empty()) return 0;
    return AbbildungMinimiert() ? 1 : 2;
}

}  // namespace km
