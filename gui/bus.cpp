#include "gui/bus.h"

#include <algorithm>

#include "base/files/program_log.h"

namespace km {

void tHauptfensterAktionen::NochNichtVorhanden(std::int64_t code) {
    LogdateiSchreiben("UserMessage " + std::to_string(code) + ": Fenster noch nicht vorhanden");
}

namespace {

using A = tHauptfensterAktionen;
constexpr auto P = tZustellart::gepostet;
constexpr auto S = tZustellart::gesendet;

std::int32_t I32(std::int64_t a) { return static_cast<std::int32_t>(a); }

const tBusbefehl Tabelle[] = {
    {0, P, [](A& f, std::int64_t) { f.MenuepunkteNeuAnlegen(); }},
    {1, P, [](A& f, std::int64_t) { f.LayoutNeu(); }},
    {5, P, [](A& f, std::int64_t a) { f.Editordruck(I32(a)); }},
    {7, P, [](A& f, std::int64_t) { f.BuchungssatzSuchenDialog(); }},
    {8, P, [](A& f, std::int64_t) { f.KontosuchenDialog(); }},
    {9, P, [](A& f, std::int64_t) { f.HinweiseUmschalten(); }},
    {10, P, [](A& f, std::int64_t) { f.HauptfensterZeigen(); }},
    {11, P, [](A& f, std::int64_t) { f.KontoInAusgabedateiZeigen(); }},
    {12, P, [](A& f, std::int64_t) { f.AfaInfoAnzeigen(); }},
    {13, P, [](A& f, std::int64_t a) { f.TabReihenfolgeBearbeiten(I32(a)); }},
    {14, P, [](A&, std::int64_t) {}},
    {15, S, [](A& f, std::int64_t) { f.Kontenwahl(); }},
    {16, P, [](A& f, std::int64_t) { f.BuchungsdialogSchleife(); }},
    {17, P, [](A& f, std::int64_t) { f.BuchungsdialogGeschlossen(); }},
    {18, P, [](A& f, std::int64_t) { f.AlleEditorenVerhaltenAktualisieren(); }},
    {19, P, [](A& f, std::int64_t) { f.ZeitraumcomboLaden(); }},
    {20, P, [](A& f, std::int64_t) { f.PositionsDialog(); }},
    {21, P, [](A& f, std::int64_t) { f.GespeicherteDateiOeffnen(); }},
    {23, P, [](A& f, std::int64_t) { f.PositionsDialogLoeschen(); }},
    {24, P, [](A& f, std::int64_t) { f.PositionsDialogAktualisieren(); }},
    {25, P, [](A& f, std::int64_t) { f.AktiviereEditor(); }},
    {26, S, [](A& f, std::int64_t) { f.Positionswahl(); }},
    {27, S, [](A& f, std::int64_t) { f.AusgabedateiInMenue(); }},
    {28, P, [](A& f, std::int64_t a) { f.FormularAnzeigen(I32(a), false); }},
    {29, P, [](A& f, std::int64_t) { f.AlleEditorenMenuesAktualisieren(); }},
    {30, P, [](A& f, std::int64_t a) { f.NeuesFormularInMenu(I32(a)); }},
    {31, P, [](A& f, std::int64_t a) { f.FormularAnzeigen(I32(a), true); }},
    {32, P, [](A& f, std::int64_t) { f.ThreadFortsetzen(); }},
    {33, P, [](A& f, std::int64_t) { f.FormulardialogEditor(); }},
    {34, P, [](A& f, std::int64_t a) { f.LampenfarbeSetzen(I32(a)); }},
    {35, P, [](A& f, std::int64_t) { f.ProgrammwahlErneuern(); }},
    {36, P, [](A& f, std::int64_t) { f.LetztesJahrAnmelden(); }},
    {37, P, [](A& f, std::int64_t a) { f.SkriptAufruf(I32(a)); }},
    {38, P, [](A& f, std::int64_t) { f.RtfInZwischenablage(); }},
    {39, P, [](A& f, std::int64_t) { f.SkriptSuchenDialog(); }},
    {40, P, [](A& f, std::int64_t) { f.TaxonomieDialogOeffnen(); }},
    {41, S, [](A& f, std::int64_t) { f.CaptionSetzen(); }},
    {42, P, [](A& f, std::int64_t) { f.Form1Normal(); }},
    {43, P, [](A& f, std::int64_t) { f.Form1ObenKlein(); }},
    {101, P, [](A& f, std::int64_t) { f.AbbildungsbefehlAusfuehren(); }},
    {126, P, [](A& f, std::int64_t) { f.IfbedingungenZeigen(); }},
    {131, P, [](A& f, std::int64_t) { f.KontenwahlIndexWaehlen(); }},
    {140, P, [](A& f, std::int64_t) { f.KontenplanWaehlen(); }},
    {151, P, [](A& f, std::int64_t) { f.KontoAufrufenAktualisieren_Hauptthread(); }},
    {152, P, [](A& f, std::int64_t a) { f.FormularskriptAusfuehren(I32(a)); }},
    {153, P, [](A& f, std::int64_t) { f.TaxonomieAktualisieren(); }},
    {154, P, [](A& f, std::int64_t) { f.TaxonomieDialogStarten(); }},
    {155, P, [](A& f, std::int64_t) { f.FensterlisteZeigen(); }},
    {801, P, [](A& f, std::int64_t) { f.ExternerNameLeeren(); }},
    {802, P, [](A& f, std::int64_t a) { f.ExternerNameAnhaengen(I32(a)); }},
    {803, P, [](A& f, std::int64_t) { f.ExternenNamenOeffnen(); }},
    {804, P, [](A& f, std::int64_t) { f.PositionsBitButtonAktualisieren(); }},
    {999, P, [](A& f, std::int64_t) { f.ThreadVergessen(); }},
};

}  // namespace

std::span<const tBusbefehl> Bustabelle() {
    return Tabelle;
}

const tBusbefehl* BusbefehlSuchen(std::int64_t code) {
    const auto t = Bustabelle();
    const auto it = std::lower_bound(t.begin(), t.end(), code,
                                     [](const tBusbefehl& b, std::int64_t c) { return b.Code < c; });
    return it != t.end() && it->Code == code ? &*it : nullptr;
}

void BearbeiteUserMessage(tHauptfensterAktionen& fenster, std::int64_t code, std::int64_t argument) {
    if (const tBusbefehl* b = BusbefehlSuchen(code)) {
        b->Aktion(fenster, argument);
        return;
    }
    if (fenster.JobLaeuft()) {
        fenster.Ablehnen(VerarbeitungLaeuftText);
        return;
    }
    fenster.VerarbeitenStarten(static_cast<std::uint8_t>(code & 0xFF), static_cast<std::int32_t>(argument));
}

}  // namespace km
