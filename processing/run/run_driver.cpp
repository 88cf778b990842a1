#include "processing/run/run_driver.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "accounts/bookings/booking_reader.h"
#include "accounts/bookings/foreign_formats.h"
#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/items/items.h"
#include "accounts/items/opening_balances.h"
#include "accounts/journal/journal.h"
#include "accounts/journal/journal_store.h"
#include "accounts/journal/year_lock.h"
#include "accounts/positions/positions.h"
#include "accounts/year/periods.h"
#include "base/files/converter_handover.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/files/processing_log.h"
#include "base/frontend.h"
#include "base/logic/huge_pages.h"
#include "base/logic/longset.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/label_abbreviation.h"
#include "base/text/text_basics.h"
#include "processing/export/rozedar.h"
#include "processing/script/script_engine.h"
#include "processing/sheets/account_sheets.h"
#include "processing/sheets/prior_year.h"
#include "processing/sheets/sheet_helpers.h"
#include "processing/script/script_lines.h"

namespace km {

namespace {

void Spur(const std::string& text) { LogZeileSchreiben(text); }

Longset& Menge(int n) { return Konten.Kontenmengen[static_cast<std::size_t>(n)]; }

void AbgeleiteteMengenNachKontenplan() {
    LongsetKopieren(Menge(Menge::UMLAUFKONTEN), Menge(Menge::UMLAUFVERBINDKONTEN));
    LongsetKopieren(Menge(Menge::VERBINDKONTEN), Menge(Menge::UMLAUFVERBINDKONTEN));
    LongsetKopieren(Menge(Menge::AKTIVAKONTEN), Menge(Menge::BESTANDSKONTEN));
    LongsetKopieren(Menge(Menge::PASSIVAKONTEN), Menge(Menge::BESTANDSKONTEN));
}

void AbgeleiteteMengenVorAusgabe() {
    LongsetKopieren(Menge(Menge::UMLAUFKONTEN), Menge(Menge::IMMERUMLAUFKONTEN));
    LongsetKopieren(Menge(Menge::VERBINDKONTEN), Menge(Menge::IMMERVERBINDKONTEN));
    LongsetLeeren(Menge(Menge::AKTIVAKONTEN));
    LongsetKopieren(Menge(Menge::PASSIVAKONTEN), Menge(Menge::EIGENKAPITALKONTEN));
}

void Melden(const std::string& text, bool fehler) { ZeileMelden(text, fehler); }

// The account-sheet mode: the sheet of every account a program parameter names, in the
// order of the parameters. With the parameter "*.KTO" each sheet goes into a file of its
// own; otherwise, as no script chose an output file, the sheets go to the console.
bool ParameterKontoblaetterSchreiben() {
    Kontoblaetter.KontoblattDatei = ParameterVorhanden("*.KTO");
    if (!Kontoblaetter.KontoblattDatei) KonsolenausgabeBeginnen();
    bool ok = true;
    for (const auto& roh : Ausgabe.Programmparameter) {
        std::string parameter = TextAusUtf8(roh);
        if (parameter.empty() || parameter[0] == '/' || parameter[0] == '-') continue;
        if (parameter.size() > 120) parameter.resize(120);
        const std::int32_t konto = KontoFinden(parameter);
        if (konto <= 0) continue;
        Melden("Konto " + parameter, false);
        Blatthilfen.AusgabeEin = true;
        Positionen.AktuellesKonto = konto;
        if (!KontoSchreiben(false, nullptr)) {
            ok = false;
            break;
        }
    }
    AusgabedateiSchliessen();
    Kontoblaetter.KontoblattDatei = false;
    return ok;
}

// Until a period command sets them, the period placeholders of the template lines print
// as a visible "not set" rather than what an earlier run of this process left in them.
void ZeitraumPlatzhalterZuruecksetzen() {
    auto& L = Kontenladen;
    L.TTMMA = L.TTMME = L.TTMMW = L.TTMMV = L.TTMMN = "XX.XX";
    L.ZR = "XX";
    L.MON = "XXX";
    L.MONAT = "XXXXXXXXX";
}

// The steps after the data are loaded: the two script passes.
bool SkriptlaeufeAusfuehren() {
    Kontoblaetter.KontoblattDatei = false;
    if (!Eingabe.GrafischesProgramm) Melden("Ausgabeverzeichnis: " + AusgabeverzeichnisAusFirmenpfad(), false);
    if (!SkripteLaden()) return false;
    // The log files of the input files read so far, the scripts' own among them, are
    // complete before the scripts run: their syncs, left to run beside the load, would
    // otherwise still change the logging folder while a script runs, or waits
    // (***WARTE) with the year held.
    ProtokollAbwarten();
    if (Skriptzeilen.Skriptdateiliste.empty() && Verarbeitung.Kontoblattmodus) return ParameterKontoblaetterSchreiben();
    if (Skriptzeilen.Skriptdateiliste.empty()) {
        Melden("Es wurde keine Skriptdatei angegeben. Programmende", false);
        return false;
    }
    if (!SkripteAusfuehren(true)) return false;
    if (AbbruchMelden() || AbbruchGewuenscht) return false;
    AbgeleiteteMengenVorAusgabe();
    if (!SkripteAusfuehren(false)) return false;
    if (AbbruchGewuenscht) return false;
    return true;
}

// The journal of an earlier run in this process (and the item bookings made from it)
// goes before the booking files are read again: it is loaded anew from the files just
// written, and held beside the new reading it made every later run of a session need
// more memory than the first.
void VorigesJournalFreigeben() {
    AlleGegenstaendeFreigeben();
    for (Buchungsarten k : AlleKlassen) JournallisteFreigeben(k);
    Journaldaten.FruehereSpeicher.clear();
    Journaldaten.FruehereSpeicher.shrink_to_fit();
    Journaldaten.Speicher = std::make_shared<tJournalblock>();
}

bool Lauf() {
    // 1.
    if (Bildschirm) Bildschirm->VerarbeitungOk = true;
    // An error of an earlier run in this process must not stop this one.
    Konten.FehlerGemeldet = false;
    Konverter.KonverterErfassung = false;
    Konverter.Konverterliste.clear();
    Konverter.AktuelleSkriptdatei.clear();
    Konverter.AktuelleSkriptzeile = 0;
    // 2.
    auto& v = Verarbeitung;
    if (v.Startlauf) {
        Melden("KALMOREN 4.53 (2/2024)", false);
        if (Eingabe.GrafischesProgramm && Bildschirm) {
            const std::string abgebildet = Bildschirm->BenutzerdatenPfad("xyz7777.txt", false);
            if (abgebildet != "xyz7777.txt") {
                Melden("lese " + Bildschirm->IniDateiname(), false);
                Melden("Firmenverzeichnis: " + NurVerzeichnis(abgebildet), false);
            } else {
                Melden("Firmenverzeichnis: " + FirmenverzeichnisErmitteln(), false);
            }
        }
        v.DatenNeuLaden = true;
    }
    // 3.
    AusgabeformatZuruecksetzen();
    Protokoll.ProtokollAktiv = true;
    Fremdformate.Fremdformat.clear();
    Fremdformate.Eigenformat.clear();
    TauscheListeFreigeben(Fremdformate.Tauscheliste);
    // 4.
    Zeitraeume.ZeitraumName = v.GewaehlterZeitraum;
    Skriptmaschine.ZweiterZeitraumName = v.GewaehlterZeitraum;
    // The chosen period is the one ***ZEITRAUM AKTUELL and BEGRENZT apply until a script
    // names another with IST; otherwise a chosen period ("ZEITRAUM:") would change nothing.
    Skriptmaschine.AnzuwendenderZeitraum = v.GewaehlterZeitraum.substr(0, 40);
    const std::string gewaehlt = InGrossbuchstabenMitUmlauten(v.GewaehlterZeitraum);
    Ausgabe.GanzesJahr = gewaehlt == "JAHR" || gewaehlt.empty();
    TagesdatumSetzen();
    // 5.
    if (!v.DatenNeuLaden && !AneListenGeladen()) v.DatenNeuLaden = true;
    // 6.
    Kontoblaetter.TKontoVerwendet = false;
    Konten.Mengenformat = false;
    Spur("Verarbeiten 1");
    // 7.
    const bool nurJournal = ParameterVorhanden("/K");
    if (v.DatenNeuLaden && !nurJournal && !KontenLaden()) return false;
    // 8.
    AbgeleiteteMengenNachKontenplan();
    Spur("Verarbeiten 2");
    // 9.
    if (Bildschirm) Zeitraeume.Jahresbasis = Bildschirm->JahrBasiscode();
    Zeitraeume.ErstesBuchungsdatum = std::numeric_limits<std::int32_t>::max();
    Zeitraeume.LetztesBuchungsdatum = 0;
    // A full period table cannot take the year's entry: the run cannot go on.
    if (!ZeitraumJahrInit()) return false;
    AbkuerzungstabellenAnlegen();
    // 10.
    ZeitraumPlatzhalterZuruecksetzen();
    Spur("Verarbeiten 3");
    // 11.
    if (v.DatenNeuLaden) {
        // A JAHRESZ written since the last run of the process is read anew.
        JahreszahlentabellenFreigeben();
        if (!AbOderBudgetLesen("Budget.txt", false, true)) return false;
        Spur("Verarbeiten 4");
        PositionenFreigeben();
        Spur("Verarbeiten 5");
        PositionsdateiLesen("Position.txt");
        Spur("Verarbeiten 6");
        FreieVariablenFreigeben();
        Spur("Verarbeiten 7");
        if (v.Startlauf) {
            if (!AnzbuchLesen()) return false;
            SkriptzeilenFreigeben();
            if (!SkripteLaden()) return false;
            AusgabedateienAnmelden();
            if (!Skriptzeilen.Skriptdateiliste.empty() && !SkripteAusfuehren(true)) return false;
            if (Bildschirm) Bildschirm->DatenGeladen();
            return false;
        }
        Spur("Verarbeiten 8");
        if (AbbruchMelden()) return false;
        Spur("Verarbeiten 9");
        VorigesJournalFreigeben();
        Eingabe.GeleseneBuchungsdateien.clear();
        Spur("Verarbeiten 10");
        Journaldateien.Nachladezaehler = 0;
        // the journal reaches the disk while the data are loaded; it is put in place
        // before any script runs (at the latest when the run ends)
        if (!AneSchreibenAufgeschoben("")) return false;
        Spur("Verarbeiten 11");
        if (AbbruchGewuenscht) return false;
        Spur("Verarbeiten 12");
        if (AbbruchMelden()) return false;
        Spur("Verarbeiten 13");
    }
    // 12.
    if (nurJournal) return false;
    // 13.
    Spur("Verarbeiten 14");
    SkriptzeilenFreigeben();
    // 14.
    if (v.DatenNeuLaden) {
        if (!AbOderBudgetLesen("AB", false, false)) return false;
        if (AbbruchMelden()) return false;
        auto& spalte = Konten.Jahreswerte.Spalten[0];
        for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (k < spalte.size() && k < Konten.Anfangsbestaende.size()) spalte[k] = Konten.Anfangsbestaende[k];
        }
        AnfangsbestaendePruefen();
        bool listenkonten = false;
        for (std::int32_t i = 1; i <= Konten.Kontenanzahl && !listenkonten; ++i)
            listenkonten = KontoInMenge(i, Menge::LISTENKONTEN);
        if (listenkonten) {
            if (!GeglisteLesen()) return false;
            if (!AblisteLesen()) return false;
            if (AbbruchMelden()) return false;
        }
        if (!Journaldateien.Buchungsdateiliste.empty() && !Buchungsleser.BuchungsdateiGelesen)
            Melden("Es wurden keine Buchungssatz-Dateien eingelesen!", true);
    }
    // 15.
    if (!ZeitraumInit()) return false;
    // 16.
    if (v.DatenNeuLaden) {
        Journaldaten.Journalanzahl.fill(0);
        bool geladen = ANEladen();
        const bool ausErsatz = JournalAusErsatzdateienGelesen();
        if (!JournaluebernahmeAbschliessen()) return false;
        // A load that did not read every file just written (a name mapped otherwise on
        // the way) read some other journal: it is read again from the files in place.
        if (geladen && !ausErsatz) geladen = ANEladen();
        if (!geladen) {
            Spur("Bearbeiten Ende X1");
            return false;
        }
        if (AbbruchMelden()) {
            Spur("Bearbeiten Ende X2");
            return false;
        }
    }
    // 17.
    if (!v.MitSkripten) {
        Spur("Bearbeiten Ende X3");
        return true;
    }
    // 18.
    // 18. to 24.
    if (!SkriptlaeufeAusfuehren()) return false;
    // 25.
    v.LaufAbgeschlossen = true;
    return true;
}

}  // namespace

void VerarbeitungInitialisieren() { Verarbeitung = tVerarbeitung{}; }

void NachAusnahmeAufraeumen() {
    AusgabedateiVerwerfen();
    RozedarDateienAbschliessen(false);
    AlleEingabedateienSchliessen();
}

namespace {

void LaufNachAusnahmeAufraeumen() {
    NachAusnahmeAufraeumen();
    for (Buchungsarten k : AlleKlassen) JournallisteFreigeben(k);
}

}  // namespace

bool Verarbeiten() {
    // One run per booking year: a second one (the other program, or a second
    // kalmoren) is refused before it reads or writes anything, and the run holds the
    // lock until its last output is written. Taken here, so every caller gets it.
    //
    // In the program directory the graphical program writes the run into the user's
    // data directory (its front end maps the names), so the program directory may be
    // read-only: the front end settles that directory before the run's first write,
    // the lock file (it asks once; elsewhere it has nothing to do), and the lock lies
    // there, beside the journal, in the year's directory made for it.
    if (Bildschirm) Bildschirm->BenutzerdatenverzeichnisSichern();
    const std::string jahr = JahresverzeichnisUtf8();
    if (!jahr.empty() && Bildschirm && Bildschirm->BenutzerdatenPfad(Sperrdateiname, true) != Sperrdateiname) {
        std::error_code f;
        std::filesystem::create_directories(jahr, f);
    }
    Ausgabe.AusgabeFehlgeschlagen = false;
    tJahressperre sperre;
    std::string meldung;
    if (!sperre.Versuchen(jahr, meldung)) {
        Melden(meldung, true);
        return false;
    }
    // A run that stopped between writing its journal and loading it still puts the
    // journal in place, as one that wrote it before it went on; however it stops (an
    // exception too), while it holds the year's lock.
    struct tUebernahmeSichern {
        ~tUebernahmeSichern() {
            try {
                JournaluebernahmeAbschliessen();
            } catch (...) {
                // the journal stays as the failed commit left it, as after a crash
            }
        }
    } sichern;
    bool ergebnis = false;
    try {
        ergebnis = Lauf();
    } catch (const std::bad_alloc&) {
        // a year larger than the memory stops as an error does; the program goes on
        LaufNachAusnahmeAufraeumen();
        Melden(std::string("Nicht genug Arbeitsspeicher für diesen Lauf. Abbruch."_cp), true);
    } catch (const std::exception& e) {
        LaufNachAusnahmeAufraeumen();
        Melden("Interner Fehler: " + TextAusUtf8(e.what()) + ". Abbruch.", true);
    }
    // the log files the run closed are complete before it ends, or reported
    ProtokollAbwarten();
    if (!JournaluebernahmeAbschliessen()) ergebnis = false;
    // what the phases of the run gave back and kept for each other is not needed after it
    BlockvorratLeeren();
    // A run that reported an error, or was cancelled, is never reported as done.
    const bool fehler = Konten.FehlerGemeldet || (Bildschirm && !Bildschirm->VerarbeitungOk);
    return ergebnis && !fehler && !AbbruchGewuenscht;
}

void AnfangsbestaendePruefen() {
    double summe = 0.0;
    bool mwstOk = true;
    for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double ab = k < Konten.Anfangsbestaende.size() ? Konten.Anfangsbestaende[k] : 0.0;
        if (KontoInMenge(i, Menge::BESTANDSKONTEN)) summe += ab;
        if (KontoInMenge(i, Menge::UMSATZSTEUERKONTEN) && std::fabs(ab) > 0.005) mwstOk = false;
    }
    // Half a cent passes; the tiny slack absorbs the binary error of summing decimal amounts.
    if (std::fabs(summe) > 0.005 + 1e-9)
        Melden(std::string("Die Anfangsbestände sind nicht konsistent (S ungleich H): Es besteht eine Differenz von "_cp) +
                   OhneRandblanks(BetragFormatieren(0, 2, std::fabs(summe))) +
                   std::string(summe < 0 ? ", Summe Haben größer als Summe Soll"_cp : ", Summe Soll größer als Summe Haben"_cp),
               true);
    if (!mwstOk)
        Melden(std::string("Saldo von Umsatzsteuerkonten muss zum Anfang des Buchungsjahres Null sein, Restbeträge "
                           "müssen im alten Buchungsjahr auf das Umsatzsteuer-Verrechnungskonto gebucht werden. "
                           "Andernfalls erhalten Sie falsche Ust-Voranmeldungen."_cp),
               true);
}

void AusgabedateienAnmelden() {
    if (!Bildschirm) return;
    for (const auto& z : Skriptzeilen.Skriptzeilenliste) {
        if (InGrossbuchstabenMitUmlauten(z.Text).compare(0, 8, "***DATEI") != 0) continue;
        std::string name = z.Text.size() > 9 ? z.Text.substr(9) : std::string();
        if (name.size() > 199) name.resize(199);
        name = OhneRandblanks(name);
        if (name.empty()) continue;
        const std::string unter = Ausgabe.GanzesJahr ? std::string() : Skriptmaschine.ZweiterZeitraumName;
        const std::string verzeichnis = AusgabeverzeichnisErmitteln();
        const std::string pfad = unter.empty() ? verzeichnis + "/" + name : verzeichnis + "/" + unter + "/" + name;
        const std::string gefunden = DateinameSchreibweiseFinden(pfad);
        if (DateiVorhanden(gefunden)) Bildschirm->AusgabedateiAnzeigen(gefunden, Skriptmaschine.ZweiterZeitraumName);
    }
}

bool BuchungsdateiNachtraeglichEinlesen(const std::string& dateiname) {
    ++Journaldateien.Nachladezaehler;
    if (AneSchreiben(dateiname)) return ANEladen();
    Melden("Buchungssatzdatei " + dateiname + " konnte nicht eingelesen werden.", true);
    return false;
}

}  // namespace km
