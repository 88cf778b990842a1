// Undo and redo: records of positions or of the lines that stood in a range before a
// change, exchanged with the text in both directions.
#include <algorithm>

#include "editor/editor.h"

namespace km {

std::unique_ptr<TUndo> TEditor::UndoEintragNeu(bool mitZeilen, TUndoGroup gruppe) const {
    auto eintrag = std::make_unique<TUndo>(*Dokument);
    eintrag->MitZeilen = mitZeilen;
    eintrag->Gruppe = gruppe;
    eintrag->Geaendert = Dokument->Geaendert;
    const TICB& block = Dokument->Block;
    eintrag->Blockanfangszeile = ZeilennummerErmitteln(block.Anfang.Zeile);
    eintrag->Blockanfangsspalte = block.Anfang.Spalte;
    eintrag->Blockendzeile = ZeilennummerErmitteln(block.Ende.Zeile);
    eintrag->Blockendspalte = block.Ende.Spalte;
    eintrag->Cursor = {Zeilennummer, Spalte};
    return eintrag;
}

void TEditor::UndoCursorMerken(tUndoliste& liste) {
    UndoEintragAnfuegen(liste, UndoEintragNeu(false, ugCursorMove));
}

std::int32_t TEditor::UndoZeilenSichern(PLine p, PLine q) {
    ArbeitszeileSichern();
    std::int32_t anzahl = 0;
    if (p && q) {
        const std::int32_t abstand = Zeilenabstand(p, q);
        if (abstand > 0) anzahl = abstand;
    }
    if (Dokument->UndoGesperrt) return anzahl;
    auto eintrag = UndoEintragNeu(true, ugNoGroup);
    eintrag->Vorzeile = p ? ZeilennummerErmitteln(p) - 1 : 0;
    eintrag->Nachzeile = q ? ZeilennummerErmitteln(q) + 1 : 0;
    PLine quelle = p;
    PLine letzte = nullptr;
    for (std::int32_t i = 0; i < anzahl && quelle; ++i, quelle = quelle->Nachfolger) {
        PLine kopie = Dokument->ZeileNeu();
        // A line still showing its piece of the loaded file shares it with the copy.
        if (quelle->Text)
            kopie->Text = quelle->Text;
        else
            kopie->Text = *ZeilentextZeiger(quelle);
        kopie->Flags = quelle->Flags & lfUndoMaske;
        kopie->Vorgaenger = letzte;
        if (letzte)
            letzte->Nachfolger = kopie;
        else
            eintrag->ErsteZeile = kopie;
        letzte = kopie;
        ++eintrag->Anzahl;
        eintrag->LetzteZeile = kopie;
    }
    UndoEintragAnfuegen(Dokument->Undoliste, std::move(eintrag));
    return anzahl;
}

// Takes the lines p..q out of the text. The record that receives them owns them from
// then on; while undo is switched off there is none, and they are freed here, so no
// line is left that nobody frees.
std::unique_ptr<TUndo> TEditor::ZeilenAusTextNehmen(PLine p, PLine q, std::int32_t& anzahl) {
    ArbeitszeileSichern();
    anzahl = 0;
    if (p && q) {
        const std::int32_t abstand = Zeilenabstand(p, q);
        if (abstand > 0) anzahl = abstand;
    }
    std::unique_ptr<TUndo> eintrag;
    const std::int32_t erste = anzahl > 0 ? ZeilennummerErmitteln(p) : 0;
    if (!Dokument->UndoGesperrt) {
        eintrag = UndoEintragNeu(true, ugNoGroup);
        eintrag->Vorzeile = anzahl > 0 ? erste - 1 : ZeilennummerErmitteln(q);
    }
    if (anzahl > 0) {
        const auto marken = Dokument->Nummernmarken;
        Verketten(p->Vorgaenger, q->Nachfolger);
        Dokument->Zeilenanzahl -= anzahl;
        if (erste > 0) {
            Dokument->Nummernmarken = marken;
            Dokument->NummernNachEntfernen(erste, anzahl);
        }
        PLine z = p;
        for (std::int32_t i = 0; i < anzahl && z; ++i, z = z->Nachfolger) z->Flags &= lfUndoMaske;
        if (eintrag) {
            eintrag->ErsteZeile = p;
            eintrag->LetzteZeile = q;
            eintrag->Anzahl = anzahl;
        } else {
            Dokument->ZeilenketteFreigeben(p, anzahl);
        }
    }
    return eintrag;
}

std::int32_t TEditor::UndoZeilenUebernehmen(tUndoliste& liste, PLine p, PLine q) {
    std::int32_t anzahl = 0;
    UndoEintragAnfuegen(liste, ZeilenAusTextNehmen(p, q, anzahl));
    return anzahl;
}

void TEditor::UndoNachzeileSetzen(tUndoliste& liste, std::int32_t n) {
    if (!liste.empty()) liste.back()->Nachzeile = n;
}

void TEditor::UndoGruppeSetzen(TUndoGroup gruppe) {
    // While a compound change runs its records stay one group, whatever its steps say.
    if (UndoGruppierung || Sammelaenderung) gruppe = ugGroup;
    if (!Dokument->Undoliste.empty()) Dokument->Undoliste.back()->Gruppe = gruppe;
}

TUndoGroup TEditor::UndoGruppeLesen() const {
    return Dokument->Undoliste.empty() ? ugNoGroup : Dokument->Undoliste.back()->Gruppe;
}

void TEditor::UndoEintragAnfuegen(tUndoliste& liste, std::unique_ptr<TUndo> eintrag) {
    if (Dokument->UndoGesperrt || !eintrag) return;
    if (UndoGruppierung || Sammelaenderung) eintrag->Gruppe = ugGroup;
    liste.push_back(std::move(eintrag));
    const std::int32_t grenze = Dokument->Undogrenze;
    if (grenze >= 0 && static_cast<std::int64_t>(liste.size()) > grenze) liste.pop_front();
}

// Exchanges the range that `eintrag` replaces with its saved lines; the range goes into
// a new record of `liste`.
void TEditor::UndoAustauschen(TUndo& eintrag, tUndoliste& liste) {
    const std::int32_t anzahl = Dokument->Zeilenanzahl;
    PLine erste = ZeileNachNummer(eintrag.Vorzeile + 1);
    PLine letzte = eintrag.Nachzeile == 0 || eintrag.Nachzeile - 1 > anzahl ? Dokument->LetzteZeile
                                                                              : ZeileNachNummer(eintrag.Nachzeile - 1);
    PLine vorher = eintrag.Vorzeile > 0 ? ZeileNachNummer(eintrag.Vorzeile) : nullptr;
    std::int32_t entnommen = 0;
    std::unique_ptr<TUndo> gegenstueck = ZeilenAusTextNehmen(erste, letzte, entnommen);
    PLine nachher = vorher ? vorher->Nachfolger : Dokument->ErsteZeile;
    if (eintrag.Anzahl > 0 && eintrag.ErsteZeile) {
        const auto marken = Dokument->Nummernmarken;
        Verketten(vorher, eintrag.ErsteZeile);
        Verketten(eintrag.LetzteZeile, nachher);
        Dokument->Zeilenanzahl += eintrag.Anzahl;
        // The saved lines come in behind `vorher`, line Vorzeile (the range taken out
        // lay behind it), or at the start.
        Dokument->Nummernmarken = marken;
        Dokument->NummernNachEinfuegen(vorher ? eintrag.Vorzeile : 0, eintrag.Anzahl);
    }
    if (gegenstueck) gegenstueck->Nachzeile = nachher ? eintrag.Vorzeile + eintrag.Anzahl + 1 : 0;
    // The saved lines belong to the text now.
    eintrag.ErsteZeile = eintrag.LetzteZeile = nullptr;
    eintrag.Anzahl = 0;
    // A document never is without a line.
    if (Dokument->Zeilenanzahl == 0) ZeileAnlegen(nullptr)->Text = std::string();
    ZeilenbereichGeaendert(vorher, nachher);
    UndoEintragAnfuegen(liste, std::move(gegenstueck));
}

void TEditor::UndoZustandHerstellen(const TUndo& eintrag) {
    TICB& block = Dokument->Block;
    block.Anfang = {ZeileNachNummer(eintrag.Blockanfangszeile), eintrag.Blockanfangsspalte};
    block.Ende = {ZeileNachNummer(eintrag.Blockendzeile), eintrag.Blockendspalte};
    GeaendertSetzen(eintrag.Geaendert);
    TEditorPos ziel = eintrag.Cursor;
    ziel.Zeile = std::clamp(ziel.Zeile, 1, Dokument->Zeilenanzahl);
    ziel.Spalte = std::clamp(ziel.Spalte, 1, MaxSpalte);
    CursorSetzen(ziel);
}

void TEditor::UndoGespeichertenStandMerken() {
    for (tUndoliste* liste : {&Dokument->Undoliste, &Dokument->Redoliste}) {
        // Walked from the step taken next: once a step exchanges lines, every step
        // behind it leads to a text other than the saved one.
        bool gespeicherterText = true;
        for (auto it = liste->rbegin(); it != liste->rend(); ++it) {
            if (!*it) continue;
            if ((*it)->MitZeilen) gespeicherterText = false;
            (*it)->Geaendert = !gespeicherterText;
        }
    }
}

void TEditor::UndoSchritt(TUndo& eintrag, tUndoliste& gegenliste) {
    if (eintrag.MitZeilen)
        UndoAustauschen(eintrag, gegenliste);
    else
        UndoCursorMerken(gegenliste);
    UndoZustandHerstellen(eintrag);
}

void TEditor::Rueckgaengig() {
    if (NurLesenPruefen() || Dokument->UndoGesperrt) return;
    auto& undo = Dokument->Undoliste;
    if (undo.empty()) {
        ZustandGeaendert();
        return;
    }
    BlockzeilenLoeschen();
    while (!undo.empty()) {
        AutosaveZaehlen();
        std::unique_ptr<TUndo> eintrag = std::move(undo.back());
        undo.pop_back();
        if (!eintrag) break;
        UndoSchritt(*eintrag, Dokument->Redoliste);
        const TUndoGroup gruppe = eintrag->Gruppe;
        eintrag.reset();
        if (gruppe == ugGroup) continue;
        if (!OptionGesetzt(eoUndoGroups) || gruppe == ugNoGroup || undo.empty() || !undo.back() ||
            undo.back()->Gruppe != gruppe)
            break;
    }
    BlockzeilenSetzen();
    AlleAnsichtenNeuZeichnen();
    AlleScrollbarsAktualisieren();
    ZustandGeaendert();
}

void TEditor::Wiederherstellen() {
    if (NurLesenPruefen() || Dokument->UndoGesperrt) return;
    auto& redo = Dokument->Redoliste;
    if (redo.empty()) {
        ZustandGeaendert();
        return;
    }
    std::unique_ptr<TUndo> eintrag = std::move(redo.back());
    redo.pop_back();
    if (!eintrag) return;
    BlockzeilenLoeschen();
    AutosaveZaehlen();
    UndoSchritt(*eintrag, Dokument->Undoliste);
    BlockzeilenSetzen();
    eintrag.reset();
    AlleAnsichtenNeuZeichnen();
    AlleScrollbarsAktualisieren();
    ZustandGeaendert();
}

void TEditor::UndolisteLeeren() {
    if (!Dokument->UndoGesperrt) Dokument->Undoliste.clear();
}

void TEditor::RedolisteLeeren() {
    if (!Dokument->UndoGesperrt) Dokument->Redoliste.clear();
}

void TEditor::UndogrenzeSetzen(std::int32_t grenze) {
    Dokument->Undogrenze = grenze;
    if (grenze < 0) return;
    UndolisteLeeren();
    RedolisteLeeren();
    ZustandGeaendert();
}

}  // namespace km
