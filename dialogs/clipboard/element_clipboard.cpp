/*
 * Turns dialog elements into text lines and back, which serves copy and paste as well as undo. A
 * new snapshot is appended when it differs from the current one; undo and redo move Aktuell, empty
 * the window and read the lines stored at that place. The selection has two possible homes: the
 * elements' marks with Markierungsfolge, or the window itself when AuswahlLesen and AuswahlSetzen
 * are filled, so those two hooks belong together. Neuaufbau holds off snapshots while the old
 * elements are removed.
 */
#include "dialogs/clipboard/element_clipboard.h"

#include <algorithm>

#include "base/files/program_log.h"
#include "base/text/code_pages.h"
#include "dialogs/dlgfile/element_variables.h"
#include "forms/dialogs.h"

namespace km {

void KomponentenformatRegistrieren() {
    CF_KALMOREN_COMPONENTS = ZwischenablageFormatRegistrieren(std::string(KomponentenformatName));
}

namespace {

void Beschriftungen(tElementfenster& f) {
    if (f.AlleCaptionsSetzen)
        f.AlleCaptionsSetzen();
    else
        AlleCaptionsSetzen(f.Dokument, false, false);
}

void Abschliessen(tElementfenster& f) {
    if (f.MarkierungAbgeschlossen) f.MarkierungAbgeschlossen();
}

// Marks `e`, or, for a window with a selection of its own, adds its index to
// `auswahl`, which goes to the window's AuswahlSetzen afterwards.
void Aufnehmen(tElementfenster& f, tDialogelement& e, std::vector<std::size_t>& auswahl) {
    // `e` must be an element of f.Dokument.Elemente, since its index is its distance from the
    // first one.
    if (f.AuswahlSetzen)
        auswahl.push_back(static_cast<std::size_t>(&e - f.Dokument.Elemente.data()));
    else
        ElementMarkieren(f, e);
}

}  // namespace

void ElementMarkieren(tElementfenster& f, tDialogelement& e) {
    // An element already marked keeps its place, so its name is not entered twice.
    if (!e.Eig.Markiert) f.Markierungsfolge.push_back(e.Eig.Name);
    e.Eig.Markiert = true;
}

void MarkierungAufheben(tElementfenster& f) {
    for (auto& e : f.Dokument.Elemente) e.Eig.Markiert = false;
    f.Markierungsfolge.clear();
}

// The pointers lead into Dokument.Elemente and hold until that list changes.
std::vector<tDialogelement*> MarkierteElemente(tElementfenster& f) {
    std::vector<tDialogelement*> liste;
    if (f.AuswahlLesen) {
        for (const std::size_t i : f.AuswahlLesen()) {
            if (i >= f.Dokument.Elemente.size()) continue;
            tDialogelement* e = &f.Dokument.Elemente[i];
            if (std::find(liste.begin(), liste.end(), e) == liste.end()) liste.push_back(e);
        }
        return liste;
    }
    auto aufnehmen = [&](tDialogelement* e) {
        if (e && e->Eig.Markiert && std::find(liste.begin(), liste.end(), e) == liste.end()) liste.push_back(e);
    };
    // A name whose element is gone or no longer marked is passed over.
    for (const auto& name : f.Markierungsfolge) aufnehmen(ElementSuchen(f.Dokument, name));
    // Elements marked without going through ElementMarkieren follow in child order.
    for (auto& e : f.Dokument.Elemente) aufnehmen(&e);
    return liste;
}

std::string MarkierungszeileBilden(tElementfenster& f) {
    const auto markiert = MarkierteElemente(f);
    if (markiert.empty()) return "";
    std::string zeile(Markierungskennung);
    std::size_t namen = 0;
    for (const tDialogelement* e : markiert) {
        // Only 30 fields are read back, and a block line holds 255 characters.
        if (namen == MarkierungsnamenMax || zeile.size() + e->Eig.Name.size() + 1 > BlockzeileMax) break;
        zeile += e->Eig.Name + ";";
        ++namen;
    }
    return zeile;
}

bool MarkierungszeileLesen(tElementfenster& f, std::string_view zeile) {
    if (zeile.substr(0, Markierungskennung.size()) != Markierungskennung) return false;
    const auto felder = FelderTrennen(zeile, ';');
    std::vector<std::size_t> auswahl;
    // A window with its own selection gets the new one as a whole further down, even when no name
    // was found. Here the old marks have to go first, as Aufnehmen just adds.
    if (!f.AuswahlSetzen) MarkierungAufheben(f);
    // Field 0 is the keyword; the empty field after the last semicolon is skipped.
    for (std::size_t i = 1; i < felder.size(); ++i) {
        if (felder[i].empty()) continue;
        if (tDialogelement* e = ElementSuchen(f.Dokument, felder[i])) Aufnehmen(f, *e, auswahl);
    }
    if (f.AuswahlSetzen) f.AuswahlSetzen(auswahl);
    Abschliessen(f);
    return true;
}

// The lines a and b become a CR LF b CR LF and a zero, 7 bytes; an empty list still gives the zero
// byte.
std::string ZeilenblockBilden(const std::vector<std::string>& zeilen) {
    std::string block;
    for (const auto& z : zeilen) block += z + "\r\n";
    block.push_back('\0');
    return block;
}

std::vector<std::string> ZeilenblockZerlegen(std::string_view block) {
    const auto null = block.find('\0');
    if (null != std::string_view::npos) block = block.substr(0, null);
    std::vector<std::string> zeilen;
    std::size_t anfang = 0;
    // An LF at the very end starts no further line, while a blank line between two others comes
    // out as an empty string.
    while (anfang < block.size()) {
        auto ende = block.find('\n', anfang);
        if (ende == std::string_view::npos) ende = block.size();
        std::string_view z = block.substr(anfang, ende - anfang);
        if (!z.empty() && z.back() == '\r') z.remove_suffix(1);
        zeilen.emplace_back(z);
        anfang = ende + 1;
    }
    return zeilen;
}

void ElementeKopieren(tElementfenster& f) {
    const auto markiert = MarkierteElemente(f);
    if (markiert.empty()) return;
    std::vector<std::string> zeilen;
    // The lines are finished before the clipboard is opened and emptied, so a refused element
    // costs none of its contents.
    for (const tDialogelement* e : markiert) {
        std::string fehler;
        std::string z = ElementzeileSchreiben(f.Dokument, *e, &fehler);
        if (!fehler.empty()) {
            MeldungsfensterZeigen(fehler, mtError, mbOK);
            return;
        }
        if (!z.empty()) zeilen.push_back(std::move(z));
    }
    if (!ZwischenablageOeffnen()) {
        MeldungsfensterZeigen("Fehler bei Schreiben in die Zwischenablage", mtError, mbOK);
        return;
    }
    ZwischenablageLeeren();
    const std::string block = ZeilenblockBilden(zeilen);
    ZwischenablageDatenSetzen(CF_KALMOREN_COMPONENTS, block);
    // The plain text goes without the block's closing zero byte.
    std::string text = block.substr(0, block.size() - 1);
    ZwischenablageTextSetzen(text);
    ZwischenablageSchliessen();
    f.Einfuegezaehler = 0;
}

void ElementeEinfuegen(tElementfenster& f) {
    if (CF_KALMOREN_COMPONENTS == 0 || !ZwischenablageFormatVorhanden(CF_KALMOREN_COMPONENTS)) return;
    if (!ZwischenablageOeffnen()) return;
    std::size_t laenge = 0;
    const char* daten = ZwischenablageDatenLesen(CF_KALMOREN_COMPONENTS, laenge);
    if (!daten) {
        ZwischenablageSchliessen();
        return;
    }
    const std::string block(daten, laenge);
    ++f.Einfuegezaehler;
    if (!f.AuswahlSetzen) MarkierungAufheben(f);
    // The first paste after a copy shifts by 10, the second by 20; ElementeKopieren sets the
    // counter back to 0.
    const std::int32_t versatz = 10 * f.Einfuegezaehler;
    std::vector<std::size_t> neu;
    for (const auto& zeile : ZeilenblockZerlegen(block)) {
        LogdateiSchreiben("Lese Clipboard: " + zeile);
        tDialogelement* e = DialogzeileLesen(f.Dokument, zeile, true, true);
        if (!e) continue;
        e->Eig.Links += versatz;
        // Unten counts from the bottom of the window: down is less.
        e->Eig.Unten -= versatz;
        Aufnehmen(f, *e, neu);
    }
    Beschriftungen(f);
    if (f.AuswahlSetzen) f.AuswahlSetzen(neu);
    Abschliessen(f);
    // Set directly because SchnappschussMerken leaves Geaendert alone while it is held; if it were
    // held at false, the paste would get no snapshot.
    f.Geaendert = true;
    SchnappschussMerken(f, true);
    ZwischenablageSchliessen();
}

tSchnappschuss SchnappschussErstellen(tElementfenster& f) {
    tSchnappschuss s;
    const tDialogdokument& d = f.Dokument;
    // An empty window gives an empty block without an error, and SchnappschussAnhaengen stores
    // that as a state of its own, so undo can return to it.
    if (d.Elemente.empty() && !d.Bild) return s;
    std::vector<std::string> zeilen;
    std::string fehler;
    if (d.Bild) {
        zeilen.push_back(HintergrundbildzeileSchreiben(*d.Bild, &fehler));
        if (!fehler.empty()) {
            s.Fehler = fehler;
            return s;
        }
    }
    for (const auto& e : d.Elemente) {
        std::string z = ElementzeileSchreiben(d, e, &fehler);
        if (!fehler.empty()) {
            s.Fehler = fehler;
            return s;
        }
        if (!z.empty()) zeilen.push_back(std::move(z));
    }
    // Comes last in the block, as reading it looks up the names among elements that must already
    // exist.
    const std::string markierung = MarkierungszeileBilden(f);
    if (!markierung.empty()) zeilen.push_back(markierung);
    s.Block = ZeilenblockBilden(zeilen);
    s.Laenge = s.Block.size();
    return s;
}

void SchnappschussAnhaengen(tElementfenster& f) {
    tSchnappschuss s = SchnappschussErstellen(f);
    if (!s.Fehler.empty()) {
        // A state that cannot be read back must not become an undo step.
        LogdateiSchreiben("Kein Schnappschuss: " + s.Fehler);
        return;
    }
    auto& liste = f.Schnappschuesse;
    if (liste.Aktuell >= 0) {
        if (liste.Knoten[static_cast<std::size_t>(liste.Aktuell)] == s.Block) return;
        // Cuts off the redo states: with four snapshots and Aktuell 1, two remain, the new one
        // follows and Aktuell becomes 2.
        liste.Knoten.resize(static_cast<std::size_t>(liste.Aktuell) + 1);
    }
    liste.Knoten.push_back(std::move(s.Block));
    liste.Aktuell = static_cast<std::int32_t>(liste.Knoten.size()) - 1;
}

// While Geaendert is held, the argument is ignored and the present value decides. Otherwise false
// clears the flag and takes no snapshot, and a pending one stays pending.
void SchnappschussMerken(tElementfenster& f, bool geaendert) {
    if (f.Neuaufbau) return;
    if (!f.GeaendertHalten) f.Geaendert = geaendert;
    if (f.Geaendert) {
        f.SchnappschussAusstehend = false;
        SchnappschussAnhaengen(f);
    }
}

void AusstehendenSchnappschussMerken(tElementfenster& f) {
    if (f.SchnappschussAusstehend) SchnappschussMerken(f, true);
}

namespace {

void Neuaufbauen(tElementfenster& f) {
    f.Neuaufbau = true;
    if (f.AlleElementeEntfernen)
        f.AlleElementeEntfernen();
    else {
        f.Dokument.Elemente.clear();
        f.Dokument.Bild.reset();
    }
    f.Markierungsfolge.clear();
    // Must be false again before the snapshot is read, or the SchnappschussMerken that ends
    // SchnappschussEinlesen would return at once and not mark the dialog as changed.
    f.Neuaufbau = false;
    const auto& liste = f.Schnappschuesse;
    // With no snapshot (-1) the window stays empty.
    if (liste.Aktuell >= 0) SchnappschussEinlesen(f, liste.Knoten[static_cast<std::size_t>(liste.Aktuell)]);
    Beschriftungen(f);
}

}  // namespace

void Rueckgaengig(tElementfenster& f) {
    // A change under way becomes a snapshot first, so that this undo steps back over it and redo
    // can bring it back.
    AusstehendenSchnappschussMerken(f);
    auto& liste = f.Schnappschuesse;
    // At the oldest state the index stays, yet the window is still rebuilt from it.
    if (liste.Aktuell > 0)
        --liste.Aktuell;
    else if (f.Diagnoseton)
        f.Diagnoseton(3);
    Neuaufbauen(f);
}

void Wiederherstellen(tElementfenster& f) {
    auto& liste = f.Schnappschuesse;
    if (liste.Aktuell >= 0 && liste.Aktuell + 1 < static_cast<std::int32_t>(liste.Knoten.size()))
        ++liste.Aktuell;
    else if (f.Diagnoseton)
        f.Diagnoseton(4);
    Neuaufbauen(f);
}

void SchnappschussEinlesen(tElementfenster& f, std::string_view block) {
    for (const auto& zeile : ZeilenblockZerlegen(block)) {
        // MarkierungszeileLesen uses up a selection line; false means the line describes something
        // else and goes to DialogzeileLesen.
        if (zeile.empty() || MarkierungszeileLesen(f, zeile)) continue;
        DialogzeileLesen(f.Dokument, zeile, false, true);
    }
    // Its snapshot equals the current one and is dropped, so the redo states stay.
    SchnappschussMerken(f, true);
}

void SchnappschuesseFreigeben(tElementfenster& f, std::int32_t knoten) {
    if (!f.Dokument.Designer) return;
    auto& liste = f.Schnappschuesse;
    if (knoten < 0 || knoten >= static_cast<std::int32_t>(liste.Knoten.size())) {
        if (knoten < 0) {
            liste.Knoten.clear();
            liste.Aktuell = -1;
        }
        return;
    }
    liste.Knoten.resize(static_cast<std::size_t>(knoten) + 1);
    // With five snapshots, Aktuell 4 and knoten 2, three remain and Aktuell becomes 2; a smaller
    // Aktuell is kept.
    liste.Aktuell = std::min(liste.Aktuell, knoten);
}

}  // namespace km
