#include "editor/document/document.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "editor/editor.h"

namespace km {

TUndo::~TUndo() {
    if (Dokument) Dokument->ZeilenketteFreigeben(ErsteZeile, Anzahl);
}

namespace {

// The first piece holds some thousand records, each further one twice the one before,
// up to pieces of 4 MiB. A piece of at least 2 MiB lies on a 2 MiB boundary and asks
// for large pages: the first touch of fresh memory costs one fault per page, and with
// 4 KiB pages the faults of a large file's lines cost as much as reading it
// (bench/NOTES.md).
constexpr std::size_t ErstesStueck = 64 * 1024;
constexpr std::size_t GroesstesStueck = 4 * 1024 * 1024;
constexpr std::size_t GrosseSeite = 2 * 1024 * 1024;

void* StueckHolen(std::size_t groesse) {
    if (groesse < GrosseSeite) {
        void* p = ::mmap(nullptr, groesse, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return p == MAP_FAILED ? nullptr : p;
    }
    // Room for the boundary; what lies before and after it goes back at once.
    const std::size_t mehr = groesse + GrosseSeite;
    void* roh = ::mmap(nullptr, mehr, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (roh == MAP_FAILED) return nullptr;
    const auto anfang = reinterpret_cast<std::uintptr_t>(roh);
    const std::uintptr_t ausgerichtet = (anfang + GrosseSeite - 1) & ~(GrosseSeite - 1);
    if (ausgerichtet > anfang) ::munmap(roh, ausgerichtet - anfang);
    const std::uintptr_t ende = anfang + mehr;
    if (ende > ausgerichtet + groesse) ::munmap(reinterpret_cast<void*>(ausgerichtet + groesse), ende - ausgerichtet - groesse);
    void* p = reinterpret_cast<void*>(ausgerichtet);
    // Only a wish: without large pages the piece works as well.
    ::madvise(p, groesse, MADV_HUGEPAGE);
    return p;
}

}  // namespace

tEditorDokument::~tEditorDokument() {
    AllesFreigeben();
    for (const tStueck& stueck : Zeilenstuecke) ::munmap(stueck.Anfang, stueck.Groesse);
}

void tEditorDokument::StueckAnlegen() {
    std::size_t groesse = Zeilenstuecke.empty() ? ErstesStueck : std::min(Zeilenstuecke.back().Groesse * 2, GroesstesStueck);
    void* p = StueckHolen(groesse);
    if (!p) throw std::bad_alloc();
    Zeilenstuecke.push_back({p, groesse});
    // The sanitizers see a record only while it is handed out.
    ASAN_POISON_MEMORY_REGION(p, groesse);
    StueckFrei = static_cast<char*>(p);
    StueckEnde = StueckFrei + groesse;
}

PLine tEditorDokument::ZeileNeu() {
    void* platz;
    if (FreieZeilen) {
        platz = FreieZeilen;
        ASAN_UNPOISON_MEMORY_REGION(platz, sizeof(TLine));
        FreieZeilen = FreieZeilen->Nachfolger;
    } else {
        if (StueckEnde - StueckFrei < static_cast<std::ptrdiff_t>(sizeof(TLine))) StueckAnlegen();
        platz = StueckFrei;
        StueckFrei += sizeof(TLine);
    }
    ASAN_UNPOISON_MEMORY_REGION(platz, sizeof(TLine));
    return new (platz) TLine;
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
    zeile->~TLine();
    // The free chain runs through the successor field of the records it holds.
    PLine frei = new (zeile) TLine;
    frei->Nachfolger = FreieZeilen;
    FreieZeilen = frei;
    ASAN_POISON_MEMORY_REGION(frei, sizeof(TLine));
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
