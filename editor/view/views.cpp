// Several views of one document: the first show of a view, the active view and the
// hand-over of the work line between views, and the placing of a further view's window.
#include <algorithm>
#include <cstdlib>

#include "editor/editor.h"
#include "forms/backend.h"

namespace km {

// Passes work on a shared document from one view to another. The leaving view writes back its work
// line and stores its cursor and top line; the view taking over finds its place again and enters
// itself in Dokument->AktiveAnsicht. Storing has to come before that entry changes, because a view
// that is not the active one returns without storing. Line pointers are checked on the first show
// and at each takeover, since another view may have changed the text meanwhile.
void TEditor::SetupShow() {
    tEditorControl::SetupShow();
    Beschaeftigt = true;
    FenstermasseBerechnen();
    CursorformSetzen(Cursorform);
    AutosaveZaehler = AutosaveIntervall;
    MausPunktX = MausPunktYUnten = 0;
    if (Dokument) {
        ZeilenzeigerPruefen();
        Dokument->AktiveAnsicht = this;
    }
    ZuletztAktiverEditor = this;
    Beschaeftigt = false;
}

void TEditor::ZeilenzeigerPruefen() {
    if (!Dokument || !Dokument->ErsteZeile) return;
    const std::int32_t nummer = ZeilennummerErmitteln(Cursorzeile);
    // Number 0 means the cursor line is not found in the text, so the view restarts at the first
    // line.
    if (nummer == 0) {
        Cursorzeile = ObersteZeile = Dokument->ErsteZeile;
        Zeilennummer = Fensterzeile = 1;
        return;
    }
    // Lines another view inserted or deleted above move this view's cursor line.
    Zeilennummer = nummer;
    const std::int32_t oben = ZeilennummerErmitteln(ObersteZeile);
    const std::int32_t hoehe = std::max(Fensterhoehe, 1);
    if (oben == 0 || oben > nummer || nummer - oben >= hoehe) {
        Fensterzeile = std::clamp(Fensterzeile, 1, std::min(hoehe, nummer));
        PLine p = Cursorzeile;
        for (std::int32_t i = 1; i < Fensterzeile && p->Vorgaenger; ++i) p = p->Vorgaenger;
        ObersteZeile = p;
    } else {
        Fensterzeile = nummer - oben + 1;
    }
}

// Copies bare line pointers, so both views must show the same document.
void TEditor::ZeilenzeigerUebernehmen(const TEditor& quelle) {
    Cursorzeile = quelle.Cursorzeile;
    ObersteZeile = quelle.ObersteZeile;
    Zeilennummer = quelle.Zeilennummer;
    Spalte = quelle.Spalte;
    Fensterzeile = quelle.Fensterzeile;
    Fensterspalte = quelle.Fensterspalte;
}

void TEditor::AnsichtszustandSichern() {
    if (!Dokument || Dokument->AktiveAnsicht != this) return;
    ArbeitszeileSichern();
    GesicherteCursorzeile = ZeileNachNummer(Zeilennummer);
    GesicherteZeilennummer = Zeilennummer;
    GesicherteSpalte = Spalte;
    GesicherteOberzeile = ObersteZeile;
    GesicherteOberzeilennummer = ZeilennummerErmitteln(ObersteZeile);
    FokusVerloren();
}

void TEditor::AnsichtszustandLaden(TEditor& quelle) {
    if (!Dokument) return;
    if (TastencodeGemeldet) {
        TastencodeGemeldet = false;
    } else {
        tSteuerelement::FokusSetzen();
        FokusErhalten();
    }
    ZeichnenSperren();
    ZeilenzeigerPruefen();
    ZumTextanfang();
    std::int32_t ziel = ZeilennummerErmitteln(quelle.GesicherteCursorzeile);
    if (ziel == 0) ziel = std::clamp(quelle.GesicherteZeilennummer, 1, Dokument->Zeilenanzahl);
    GeheZu({ziel, std::max(quelle.GesicherteSpalte, 1)});
    // Scroll until the same top line shows again, bounded by the length of the text.
    std::int32_t d = ZeilennummerErmitteln(ObersteZeile) - quelle.GesicherteOberzeilennummer;
    for (std::int32_t schritte = 0; d != 0 && schritte <= Dokument->Zeilenanzahl; ++schritte) {
        const PLine vorher = ObersteZeile;
        // A positive d means the top line is too far down. Top 1 with a stored top of 12 gives
        // -11, hence eleven steps down.
        if (d > 0) {
            AnsichtZeileAufwaerts();
            --d;
        } else {
            AnsichtZeileAbwaerts();
            ++d;
        }
        // A step that moves nothing ends the loop, as further ones would not help either.
        if (ObersteZeile == vorher) break;
    }
    // Zero marks this view's own stored state as used; AnsichtAktivieren tests for it. When quelle
    // is another view, its state stays for its own return.
    GesicherteSpalte = 0;
    ZeilenzeigerPruefen();
    ArbeitszeileSicherstellen();
    Dokument->AktiveAnsicht = this;
    ZuletztAktiverEditor = this;
    ZeichnenFreigeben();
}

void TEditor::AnsichtAktivieren() {
    if (!Dokument) return;
    TEditor* aktiv = Dokument->AktiveAnsicht;
    if (aktiv && aktiv != this) aktiv->AnsichtszustandSichern();
    if (Dokument->AktiveAnsicht == this) return;
    if (GesicherteSpalte > 0) {
        AnsichtszustandLaden(*this);
        return;
    }
    // A view that never handed over its state keeps its own cursor.
    ZeilenzeigerPruefen();
    // The document has one work line for its views, so another line's content is written back
    // before this view's line takes its place.
    if (Dokument->ArbeitszeilenZeile != Cursorzeile) ArbeitszeileSichern();
    ArbeitszeileSicherstellen();
    Dokument->AktiveAnsicht = this;
    ZuletztAktiverEditor = this;
}

void TEditor::MausGehalten(bool /*gehalten*/) {
    AnsichtAktivieren();
}

void TEditor::Fokussieren() {
    if (!Dokument) {
        tEditorControl::Fokussieren();
        return;
    }
    TEditor* aktiv = Dokument->AktiveAnsicht;
    // Must precede the focus change, while the other view is still the active one.
    if (aktiv && aktiv != this) aktiv->AnsichtszustandSichern();
    tEditorControl::Fokussieren();
    AnsichtAktivieren();
}

void TEditor::WeitereAnsichtEinrichten(TEditor& neu) {
    if (!Dokument || &neu == this) return;
    neu.AnsichtInitialisieren(*this);
    neu.ZeilenzeigerUebernehmen(*this);
    // Stored before the new window is shown, because SetupShow makes the new view active and this
    // call would then do nothing.
    AnsichtszustandSichern();
    tEditorForm* wirt = neu.Wirtsfenster;
    if (wirt && Wirtsfenster) {
        wirt->FensterzustandSetzen(tFensterzustand::wsNormal);
        const std::int32_t links = Wirtsfenster->Links();
        const std::int32_t oben = Wirtsfenster->Oben();
        const std::int32_t breite = Wirtsfenster->Breite();
        const std::int32_t hoehe = Wirtsfenster->Hoehe();
        const tPunkt schirm = Fensterschicht ? Fensterschicht->Bildschirmgroesse() : tPunkt{1024, 768};
        const std::int32_t abstand = 3;
        const bool zweite = Dokument->Ansichten.size() == 2;
        std::int32_t x = links + 20;
        std::int32_t y = oben + 20;
        if (zweite && links + abstand > breite) {
            x = links - breite - abstand;
            y = oben;
        } else if (zweite && schirm.X >= 2 * breite + links + abstand) {
            x = links + breite + abstand;
            y = oben;
        } else if (zweite && oben + abstand > hoehe) {
            x = links;
            y = oben - hoehe - abstand;
        } else if (zweite && schirm.Y >= 2 * hoehe + oben + abstand) {
            x = links;
            y = oben + hoehe + abstand;
        }
        wirt->GrenzenSetzen(x, y, breite, hoehe);
        neu.WirtWirdGezeigt = true;
        wirt->Show();
        neu.WirtWirdGezeigt = false;
        neu.NachVorneHolen();
    }
    neu.AnsichtszustandLaden(*this);
}

}  // namespace km
