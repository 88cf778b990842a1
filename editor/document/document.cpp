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
    // Bounded by the records themselves: the list ends with a nil successor.
    while (p) {
        PLine naechste = p->Nachfolger;
        ZeileFreigeben(p);
        p = naechste;
    }
}

}  // namespace km
