// The bank-transfer form ("Überweisung drucken"): completes the transfer the
// booking-record dialog handed over, remembers recipients in EINKAUF.TXT, keeps a
// position correction per printer and hands the printing to job 105. tUeberweisungsdialog holds the
// window's state and rules with the controls' names; the window (transfer_window.h)
// only mirrors it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/colours.h"

namespace km {

inline constexpr std::int32_t HilfeUeberweisung = 97;
inline constexpr std::int32_t UeberweisungDruckCode = 105;
// Light blue for a field the form would not print as typed.
inline constexpr tFarbe UngueltigFarbe = 0xFFA0A0;  // RGB A0A0FF as $BBGGRR

// A remembered recipient (each text at most 40 characters). IBAN and BIC are kept as
// stored, without blanks.
struct tEmpfaenger {
    std::string Name, Iban, Bic, Bank;
    // The file's line the recipient was read from; written back unchanged unless the
    // form changed the recipient, so that lines written by hand or in the old form with
    // account number and bank code stay as they are.
    std::string Zeile;
};

inline constexpr std::string_view EinkaufDateiname = "EINKAUF.TXT";
inline constexpr std::string_view EinkaufKopfzeile =
    "EINKAUF.TXT: KAMOR speichert hier Name;IBAN;BIC;Bank schon getaetigter Ueberweisungen";

// The recipients of the file's lines (the first line is skipped). A line holds name,
// IBAN, BIC and bank, separated by ';'; a field holding ';' or starting with '"' is
// written in double quotes with its own quotes doubled. A line of the older form with
// account number and bank code (digits only) gets the IBAN those give.
std::vector<tEmpfaenger> EinkaufZeilenLesen(const std::vector<std::string>& zeilen);
// The line of a recipient, its fields quoted where they need it.
std::string EinkaufZeileBilden(const tEmpfaenger& e);
// The file's text: the head line and one line per recipient (its line as read, or a
// new one when it has none).
std::string EinkaufTextBilden(const std::vector<tEmpfaenger>& liste);
// The recipient `e` into the list: the one of the same name replaced, or appended.
void EmpfaengerEinfuegen(std::vector<tEmpfaenger>& liste, const tEmpfaenger& e);

// A field with its colour.
struct tUeberweisungsfeld {
    std::string Text;  // internal text
    bool Gueltig = true;
    tFarbe Farbe() const { return Gueltig ? clWindow : UngueltigFarbe; }
};

class tUeberweisungsdialog {
  public:
    // Incoming payment (a customer pays the firm) or outgoing (the firm pays); taken
    // from the booking-record dialog's hand-over when the window is shown.
    bool Eingang = false;
    bool ErsteAnzeige = true;
    // The recipients read at the showing, and those the form changed since: only these
    // reach the file, which is read again before it is written.
    std::vector<tEmpfaenger> Empfaenger;
    std::vector<tEmpfaenger> Geaendert;
    // The recipient of the transfer handed to job 105: remembered only once the job
    // printed it, never for a print that did not happen.
    std::vector<tEmpfaenger> NachDruck;

    std::string Titel;
    bool EmpfaengerGruppeSichtbar = true;   // "Empfänger"
    bool AufKontoGruppeSichtbar = false;  // "Überweisung auf Konto"
    tUeberweisungsfeld EmpfaengerWahl;    // recipient
    std::vector<std::string> EmpfaengerWahlEintraege;
    tUeberweisungsfeld BankOrtFeld;  // "Bank Ort"
    tUeberweisungsfeld BicFeld;  // "BIC"
    tUeberweisungsfeld IbanFeld;  // "IBAN", shown in groups of four
    tUeberweisungsfeld ReferenzFeld;  // "Kunden-Referenznummer"
    tUeberweisungsfeld VerwendungszweckFeld;  // "noch Verwendungszweck"
    tUeberweisungsfeld KundennameFeld;  // "Name des Kunden"
    std::string ObererRandFeld;         // "Oberer Rand mm"
    std::string LinkerRandFeld;         // "Linker Rand"
    // What is wrong with the first field the form would not print as typed, naming the
    // field; empty when every field is right.
    std::string HinweisAnzeige;
    // The firm's accounts offered for an incoming payment, and the bank entry of each.
    tUeberweisungsfeld FirmenkontoWahl;
    std::vector<std::string> FirmenkontoWahlEintraege;
    std::vector<std::int32_t> FirmenkontoWahlGirodaten;
    std::int32_t FirmenkontoWahlIndex = -1;

    // Window hooks: a message (kind 1 error, 2 hint), the platform's printer set-up,
    // posting a bus code, closing the window, the help topic.
    std::function<void(const std::string&, std::int32_t)> Meldung;
    std::function<void()> Druckereinrichtung;
    std::function<bool(std::int32_t)> Posten;
    std::function<void()> Schliessen;
    std::function<void(std::int32_t)> Hilfe;

    void UeberweisungsdialogOnSetupShow();
    void RandSetzen();
    void RandLaden();
    void TitelzeileAktualisieren();

    // A change of a field's text (the field's name: "EmpfaengerWahl", "BankOrtFeld" ... "KundennameFeld",
    // "FirmenkontoWahl"). The IBAN is shown in groups of four, the BIC in capitals.
    void FeldAendern(std::string_view name, std::string text);
    void FirmenkontoWahlWaehlen(std::int32_t index);
    void FelderPruefen();

    void DruckenStartenClick();
    void DruckerClick();
    void AbbrechenClick();
    void HilfeClick();
    // Every close, whichever way: the recipients printed to reach EINKAUF.TXT, and
    // changed corrections the settings file.
    void UeberweisungsdialogOnClose();

    // The recipient list read anew from EINKAUF.TXT.
    void EmpfaengerLesen();
    // Reads EINKAUF.TXT again and writes it with the recipients this showing changed;
    // nothing when it changed none. False after a message when it could not be written.
    bool EmpfaengerSchreiben();
    void EmpfaengerMerken(const tEmpfaenger& e);
    // Job 105 printed the transfer: its recipient reaches the list and EINKAUF.TXT.
    void EmpfaengerNachDruckSchreiben();

  private:
    void KontenFuellen();
    void EmpfaengerWaehlen();
    void EmpfaengerWieInDerDatei();
    // Whether the IBANs and BICs the print would use are right; else a message naming
    // the one that is not, and false.
    bool BankkennungenPruefen();
};

inline tUeberweisungsdialog Ueberweisungsdialog;

}  // namespace km
