// The main window's command bus: every action that starts work or must run on the GUI
// thread reaches the main window as UserMessage with a code and an argument. The bus is
// a table of (code, posted or sent, action); the action calls one operation of the
// main window's action interface, so the table is tested without a window. Codes the
// table does not hold are processing jobs (the default rule).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace km {

inline constexpr std::uint32_t UserMessage = 1025;
inline constexpr std::uint32_t EditorenMessage = 1028;

inline constexpr const char* VerarbeitungLaeuftText =
    "Verarbeitung l\xE4uft noch. Vor einem erneuten Job muss der alte erst beendet sein!";

// What the bus can ask of the main window. Operations whose windows come with later
// work have a default that writes a program-log line naming the code, so the code is
// seen to arrive; the main window replaces what it already has.
class tHauptfensterAktionen {
  public:
    virtual ~tHauptfensterAktionen() = default;

    // The default rule's two questions and its two outcomes.
    virtual bool JobLaeuft() const = 0;
    // Refuses the command with the text (an information box: nothing went wrong).
    virtual void Ablehnen(const std::string& text) = 0;
    virtual void VerarbeitenStarten(std::uint8_t modus, std::int32_t argument) = 0;
    // A code whose window is not there yet (program-log line).
    virtual void NochNichtVorhanden(std::int64_t code);

    virtual void MenuepunkteNeuAnlegen() { NochNichtVorhanden(0); }                    // 0
    virtual void LayoutNeu() = 0;                                                       // 1
    virtual void Editordruck(std::int32_t nurBlock) = 0;                                // 5
    virtual void BuchungssatzSuchenDialog() { NochNichtVorhanden(7); }                 // 7
    virtual void KontosuchenDialog() { NochNichtVorhanden(8); }                        // 8
    virtual void HinweiseUmschalten() = 0;                                             // 9
    virtual void HauptfensterZeigen() = 0;                                             // 10
    virtual void KontoInAusgabedateiZeigen() { NochNichtVorhanden(11); }               // 11
    virtual void AfaInfoAnzeigen() { NochNichtVorhanden(12); }                         // 12
    virtual void TabReihenfolgeBearbeiten(std::int32_t) { NochNichtVorhanden(13); }    // 13
    virtual void Kontenwahl() { NochNichtVorhanden(15); }                              // 15
    virtual void BuchungsdialogSchleife() { NochNichtVorhanden(16); }                  // 16
    virtual void BuchungsdialogGeschlossen() { NochNichtVorhanden(17); }               // 17
    virtual void AlleEditorenVerhaltenAktualisieren() { NochNichtVorhanden(18); }      // 18
    virtual void ZeitraumcomboLaden() = 0;                                             // 19
    virtual void PositionsDialog() { NochNichtVorhanden(20); }                         // 20
    virtual void GespeicherteDateiOeffnen() { NochNichtVorhanden(21); }                // 21
    virtual void PositionsDialogLoeschen() { NochNichtVorhanden(23); }                 // 23
    virtual void PositionsDialogAktualisieren() { NochNichtVorhanden(24); }            // 24
    virtual void AktiviereEditor() = 0;                                                // 25
    virtual void Positionswahl() { NochNichtVorhanden(26); }                           // 26
    virtual void AusgabedateiInMenue() = 0;                                            // 27
    virtual void FormularAnzeigen(std::int32_t, bool modal) { NochNichtVorhanden(modal ? 31 : 28); }  // 28, 31
    virtual void AlleEditorenMenuesAktualisieren() { NochNichtVorhanden(29); }         // 29
    virtual void NeuesFormularInMenu(std::int32_t) { NochNichtVorhanden(30); }         // 30
    virtual void ThreadFortsetzen() = 0;                                               // 32
    virtual void FormulardialogEditor() { NochNichtVorhanden(33); }                    // 33
    virtual void LampenfarbeSetzen(std::int32_t farbe) = 0;                            // 34
    // The program chooser refilled when it is shown (the settings book's close).
    virtual void ProgrammwahlErneuern() { NochNichtVorhanden(35); }                     // 35
    virtual void LetztesJahrAnmelden() { NochNichtVorhanden(36); }                     // 36
    virtual void SkriptAufruf(std::int32_t art) = 0;                                   // 37
    virtual void RtfInZwischenablage() = 0;                                            // 38
    virtual void SkriptSuchenDialog() { NochNichtVorhanden(39); }                      // 39
    virtual void TaxonomieDialogOeffnen() { NochNichtVorhanden(40); }                  // 40
    virtual void CaptionSetzen() = 0;                                                  // 41
    virtual void HauptfensterNormal() = 0;                                                    // 42
    virtual void HauptfensterObenKlein() = 0;                                                 // 43
    virtual void AbbildungsbefehlAusfuehren() { NochNichtVorhanden(101); }             // 101
    virtual void IfbedingungenZeigen() { NochNichtVorhanden(126); }                    // 126
    virtual void KontenwahlIndexWaehlen() { NochNichtVorhanden(131); }                 // 131
    virtual void KontenplanWaehlen() { NochNichtVorhanden(140); }                      // 140
    virtual void KontoAufrufenAktualisieren_Hauptthread() = 0;                         // 151
    virtual void FormularskriptAusfuehren(std::int32_t platz) = 0;                     // 152
    virtual void TaxonomieAktualisieren() { NochNichtVorhanden(153); }                 // 153
    virtual void TaxonomieDialogStarten() { NochNichtVorhanden(154); }                 // 154
    virtual void FensterlisteZeigen() { NochNichtVorhanden(155); }                     // 155
    virtual void ExternerNameLeeren() = 0;                                             // 801
    virtual void ExternerNameAnhaengen(std::int32_t zeichen) = 0;                      // 802
    virtual void ExternenNamenOeffnen() = 0;                                           // 803
    virtual void PositionsBitButtonAktualisieren() { NochNichtVorhanden(804); }        // 804
    virtual void ThreadVergessen() = 0;                                                // 999
};

enum class tZustellart : std::uint8_t { gepostet, gesendet };

struct tBusbefehl {
    std::int64_t Code;
    tZustellart Zustellung;  // how the senders deliver the code
    void (*Aktion)(tHauptfensterAktionen&, std::int64_t argument);
};

// The whole table, in code order.
std::span<const tBusbefehl> Bustabelle();
// The entry of a code; null for a code the default rule takes.
const tBusbefehl* BusbefehlSuchen(std::int64_t code);

// The handler of UserMessage: the table's action, or the default rule (refusal while a
// job runs, else a job with the code's low byte as mode).
void BearbeiteUserMessage(tHauptfensterAktionen& fenster, std::int64_t code, std::int64_t argument);

}  // namespace km
