/*
 * Turns a message code and its argument into one call on the main window's action interface.
 * BearbeiteUserMessage looks the code up with BusbefehlSuchen, a binary search over the constant
 * table that Bustabelle hands out, and runs the action of the entry found. A code without an entry
 * is taken as a request for a processing job, which is refused while another job runs. The lookup
 * keeps no state of its own, so a new command needs only an interface operation and a table entry
 * at its sorted place.
 */
#include "gui/bus.h"

#include <algorithm>

#include "base/files/program_log.h"
#include "dialogs/command_codes.h"

namespace km {

// Reached through the interface's default bodies, which pass their fixed code: KontosuchenDialog
// without an override logs code 8 and returns normally. FormularAnzeigen serves two codes and
// passes 31 for modal, 28 otherwise.
void tHauptfensterAktionen::NochNichtVorhanden(std::int64_t code) {
    LogdateiSchreiben("UserMessage " + std::to_string(code) + ": Fenster noch nicht vorhanden");
}

namespace {

using A = tHauptfensterAktionen;
constexpr auto P = tZustellart::gepostet;
constexpr auto S = tZustellart::gesendet;

// The bus carries 64 bits, the operations take 32. The cast keeps the low 32 bits, so 4294967297
// would arrive as 1; senders have to stay within the 32-bit range.
std::int32_t I32(std::int64_t a) { return static_cast<std::int32_t>(a); }

// Must stay in ascending order of Code, because BusbefehlSuchen searches it by halving; an entry
// out of place can become unfindable, and its code would then start a processing job. The lambdas
// capture nothing, which is what lets them convert to the plain function pointer in tBusbefehl. An
// entry with an empty action still counts as found, so its code is swallowed and starts no job.
const tBusbefehl Tabelle[] = {
    {Botschaft::MenuepunkteNeuAnlegen, P, [](A& f, std::int64_t) { f.MenuepunkteNeuAnlegen(); }},
    {Botschaft::LayoutNeu, P, [](A& f, std::int64_t) { f.LayoutNeu(); }},
    {Botschaft::Editordruck, P, [](A& f, std::int64_t a) { f.Editordruck(I32(a)); }},
    {Botschaft::BuchungssatzSuchenDialog, P, [](A& f, std::int64_t) { f.BuchungssatzSuchenDialog(); }},
    {Botschaft::KontosuchenDialog, P, [](A& f, std::int64_t) { f.KontosuchenDialog(); }},
    {Botschaft::HinweiseUmschalten, P, [](A& f, std::int64_t) { f.HinweiseUmschalten(); }},
    {Botschaft::HauptfensterZeigen, P, [](A& f, std::int64_t) { f.HauptfensterZeigen(); }},
    {Botschaft::KontoInAusgabedateiZeigen, P, [](A& f, std::int64_t) { f.KontoInAusgabedateiZeigen(); }},
    {Botschaft::AfaInfoAnzeigen, P, [](A& f, std::int64_t) { f.AfaInfoAnzeigen(); }},
    {Botschaft::TabReihenfolgeBearbeiten, P, [](A& f, std::int64_t a) { f.TabReihenfolgeBearbeiten(I32(a)); }},
    {Botschaft::Unbenutzt, P, [](A&, std::int64_t) {}},
    {Botschaft::Kontenwahl, S, [](A& f, std::int64_t) { f.Kontenwahl(); }},
    {Botschaft::BuchungsdialogSchleife, P, [](A& f, std::int64_t) { f.BuchungsdialogSchleife(); }},
    {Botschaft::BuchungsdialogGeschlossen, P, [](A& f, std::int64_t) { f.BuchungsdialogGeschlossen(); }},
    {Botschaft::AlleEditorenVerhaltenAktualisieren, P, [](A& f, std::int64_t) { f.AlleEditorenVerhaltenAktualisieren(); }},
    {Botschaft::ZeitraumcomboLaden, P, [](A& f, std::int64_t) { f.ZeitraumcomboLaden(); }},
    {Botschaft::PositionsDialog, P, [](A& f, std::int64_t) { f.PositionsDialog(); }},
    {Botschaft::GespeicherteDateiOeffnen, P, [](A& f, std::int64_t) { f.GespeicherteDateiOeffnen(); }},
    {Botschaft::PositionsDialogLoeschen, P, [](A& f, std::int64_t) { f.PositionsDialogLoeschen(); }},
    {Botschaft::PositionsDialogAktualisieren, P, [](A& f, std::int64_t) { f.PositionsDialogAktualisieren(); }},
    {Botschaft::AktiviereEditor, P, [](A& f, std::int64_t) { f.AktiviereEditor(); }},
    {Botschaft::Positionswahl, S, [](A& f, std::int64_t) { f.Positionswahl(); }},
    {Botschaft::AusgabedateiInMenue, S, [](A& f, std::int64_t) { f.AusgabedateiInMenue(); }},
    {Botschaft::FormularZeigen, P, [](A& f, std::int64_t a) { f.FormularAnzeigen(I32(a), false); }},
    {Botschaft::AlleEditorenMenuesAktualisieren, P, [](A& f, std::int64_t) { f.AlleEditorenMenuesAktualisieren(); }},
    {Botschaft::NeuesFormularInMenu, P, [](A& f, std::int64_t a) { f.NeuesFormularInMenu(I32(a)); }},
    {Botschaft::FormularModalZeigen, P, [](A& f, std::int64_t a) { f.FormularAnzeigen(I32(a), true); }},
    {Botschaft::ThreadFortsetzen, P, [](A& f, std::int64_t) { f.ThreadFortsetzen(); }},
    {Botschaft::FormulardialogEditor, P, [](A& f, std::int64_t) { f.FormulardialogEditor(); }},
    {Botschaft::LampenfarbeSetzen, P, [](A& f, std::int64_t a) { f.LampenfarbeSetzen(I32(a)); }},
    {Botschaft::ProgrammwahlErneuern, P, [](A& f, std::int64_t) { f.ProgrammwahlErneuern(); }},
    {Botschaft::LetztesJahrAnmelden, P, [](A& f, std::int64_t) { f.LetztesJahrAnmelden(); }},
    {Botschaft::SkriptAufruf, P, [](A& f, std::int64_t a) { f.SkriptAufruf(I32(a)); }},
    {Botschaft::RtfInZwischenablage, P, [](A& f, std::int64_t) { f.RtfInZwischenablage(); }},
    {Botschaft::SkriptSuchenDialog, P, [](A& f, std::int64_t) { f.SkriptSuchenDialog(); }},
    {Botschaft::TaxonomieDialogOeffnen, P, [](A& f, std::int64_t) { f.TaxonomieDialogOeffnen(); }},
    {Botschaft::CaptionSetzen, S, [](A& f, std::int64_t) { f.CaptionSetzen(); }},
    {Botschaft::HauptfensterNormal, P, [](A& f, std::int64_t) { f.HauptfensterNormal(); }},
    {Botschaft::HauptfensterObenKlein, P, [](A& f, std::int64_t) { f.HauptfensterObenKlein(); }},
    {Botschaft::AbbildungsbefehlAusfuehren, P, [](A& f, std::int64_t) { f.AbbildungsbefehlAusfuehren(); }},
    {Botschaft::IfbedingungenZeigen, P, [](A& f, std::int64_t) { f.IfbedingungenZeigen(); }},
    {Botschaft::KontenwahlIndexWaehlen, P, [](A& f, std::int64_t) { f.KontenwahlIndexWaehlen(); }},
    {Botschaft::KontenplanWaehlen, P, [](A& f, std::int64_t) { f.KontenplanWaehlen(); }},
    {Botschaft::KontoAufrufenAktualisieren, P, [](A& f, std::int64_t) { f.KontoAufrufenAktualisieren_Hauptthread(); }},
    {Botschaft::FormularskriptAusfuehren, P, [](A& f, std::int64_t a) { f.FormularskriptAusfuehren(I32(a)); }},
    {Botschaft::TaxonomieAktualisieren, P, [](A& f, std::int64_t) { f.TaxonomieAktualisieren(); }},
    {Botschaft::TaxonomieDialogStarten, P, [](A& f, std::int64_t) { f.TaxonomieDialogStarten(); }},
    {Botschaft::FensterlisteZeigen, P, [](A& f, std::int64_t) { f.FensterlisteZeigen(); }},
    {Botschaft::ExternerNameLeeren, P, [](A& f, std::int64_t) { f.ExternerNameLeeren(); }},
    {Botschaft::ExternerNameAnhaengen, P, [](A& f, std::int64_t a) { f.ExternerNameAnhaengen(I32(a)); }},
    {Botschaft::ExternenNamenOeffnen, P, [](A& f, std::int64_t) { f.ExternenNamenOeffnen(); }},
    {Botschaft::PositionsBitButtonAktualisieren, P, [](A& f, std::int64_t) { f.PositionsBitButtonAktualisieren(); }},
    {Botschaft::ThreadVergessen, P, [](A& f, std::int64_t) { f.ThreadVergessen(); }},
};

}  // namespace

// The span views an array with static lifetime, so it and the entry pointers taken from it stay
// valid for the whole run and nobody frees them.
std::span<const tBusbefehl> Bustabelle() {
    return Tabelle;
}

const tBusbefehl* BusbefehlSuchen(std::int64_t code) {
    const auto t = Bustabelle();
    // lower_bound yields the first entry whose code is not below the wanted one, which need not be
    // equal: between neighbours 5 and 7, a search for 6 stops at 7. Hence the comparison
    // afterwards, and the end test before it for codes above the last entry.
    const auto it = std::lower_bound(t.begin(), t.end(), code,
                                     [](const tBusbefehl& b, std::int64_t c) { return b.Code < c; });
    return it != t.end() && it->Code == code ? &*it : nullptr;
}

void BearbeiteUserMessage(tHauptfensterAktionen& fenster, std::int64_t code, std::int64_t argument) {
    // Table actions run even while a job is active; only the default rule below asks JobLaeuft.
    if (const tBusbefehl* b = BusbefehlSuchen(code)) {
        b->Aktion(fenster, argument);
        return;
    }
    if (fenster.JobLaeuft()) {
        fenster.Ablehnen(VerarbeitungLaeuftText);
        return;
    }
    // Only the low byte survives as the mode, so code 259 would start mode 3. The argument is
    // narrowed to 32 bits as in I32.
    fenster.VerarbeitenStarten(static_cast<std::uint8_t>(code & 0xFF), static_cast<std::int32_t>(argument));
}

}  // namespace km
