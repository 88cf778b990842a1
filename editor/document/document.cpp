#include "editor/document/document.h"

#include "editor/editor.h"

namespace km {

TUndo::~TUndo() {
    if (Dokument) Dokument->ZeilenketteFreigeben(ErsteZeile, Anzahl);
}

tEditorDokument::~tEditorDokument() {
    AllesFreigeben();
}

PLine tEditorDokument::ZeileNeu() {
    return new TLine;
}

void tEditorDokument::ZeileFreigeben(PLine zeile) {
    if (!zeile) return;
    for (tNummernmarke& m : Nummernmarken)
        if (m.Zeile == zeile) m = {};
    for (TEditor* ansicht : Ansichten)
        if (ansicht) ansicht->ZeileVergessen(zeile);
    if (ArbeitszeilenZeile == zeile) ArbeitszeilenZeile = nullptr;
    if (Block.Anfang.Zeile == zeile) Block.Anfang.Zeile = nullptr;
    if (Block.Ende.Zeile == zeile) Block.Ende.Zeile = nullptr;
    delete zeile;
}

void tEditorDokument::ZeilenketteFreigeben(PLine erste, std::int32_t anzahl) {
    PLine p = erste;
    for (std::int32_t i = 0; i < anzahl && p; ++i) {
        PLine naechste = p->Nachfolger;
        ZeileFreigeben(p);
        p = naechste;
    }
}

void tEditorDokument::AllesFreigeben() {
    Undoliste.clear();
    Redoliste.clear();
    PLine p = ErsteZeile;
    ErsteZeile = LetzteZeile = nullptr;
    Zeilenanzahl = 0;
    NummernVergessen();
    // Bounded by the records themselves: the list ends with a nil successor.
    while (p) {
        PLine naechste = p->Nachfolger;
        ZeileFreigeben(p);
        p = naechste;
    }
}

void tEditorDokument::NummerMerken(PLine zeile, std::int32_t nummer) {
    if (!zeile || nummer <= 0) return;
    // The line's own mark, else a free one, else the one used least recently.
    tNummernmarke* ziel = nullptr;
    for (tNummernmarke& m : Nummernmarken)
        if (m.Zeile == zeile) ziel = &m;
    for (tNummernmarke& m : Nummernmarken)
        if (!ziel && !m.Zeile) ziel = &m;
    if (!ziel) {
        ziel = &Nummernmarken[0];
        for (tNummernmarke& m : Nummernmarken)
            if (m.Benutzt < ziel->Benutzt) ziel = &m;
    }
    *ziel = {zeile, nummer, ++NummernmarkenUhr};
}

void tEditorDokument::NummernVergessen() {
    Nummernmarken.fill({});
}

std::int32_t tEditorDokument::BekannteNummer(PLine zeile) const {
    if (!zeile) return 0;
    for (const tNummernmarke& m : Nummernmarken)
        if (m.Zeile == zeile) return m.Nummer;
    return 0;
}

void tEditorDokument::NummernNachEinfuegen(std::int32_t nach, std::int32_t anzahl) {
    for (tNummernmarke& m : Nummernmarken)
        if (m.Zeile && m.Nummer > nach) m.Nummer += anzahl;
}

void tEditorDokument::NummernNachEntfernen(std::int32_t von, std::int32_t anzahl) {
    for (tNummernmarke& m : Nummernmarken) {
        if (!m.Zeile || m.Nummer < von) continue;
        if (m.Nummer < von + anzahl)
            m = {};
        else
            m.Nummer -= anzahl;
    }
}

}  // namespace km
