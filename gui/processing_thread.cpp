#include "gui/processing_thread.h"
#include "dialogs/command_codes.h"
#include "gui/transfer/transfer_wiring.h"

#include <chrono>
#include <exception>
#include <new>
#include <thread>

#include "accounts/chart/account_tables.h"
#include "accounts/year/periods.h"
#include "base/files/atomic_file.h"
#include "base/files/converter_handover.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/files/program_log.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "converter/run/conversion_run.h"
#include "forms/printer.h"
#include "forms/controls.h"
#include "forms/panels.h"
#include "dialogs/gui_services.h"
#include "gui/records/tok_copies.h"
#include "gui/search/search_dialog.h"
#include "gui/years/booking_years.h"
#include "gui/years/carry_forward.h"
#include "processing/run/run_driver.h"

namespace km {

void LaufFunktionenZuruecksetzen() {
    LaufFunktion = [] { return Verarbeiten(); };
    KonverterFunktion = [](const std::string& q, const std::string& i, const std::string& z) {
        return Konvertieren(q, i, z);
    };
}

// The thread is made with a 4 MiB stack, as deep script nesting needs.
tBearbeitungsThread::tBearbeitungsThread(tThreadFenster& fenster, tBildschirmMemo& frontend,
                                         tBildschirmMemoDF* senke, tKerndaten* kerndaten,
                                         std::int32_t prioritaetsstufe)
    : tAuftragsThread(0x400000, prioritaetsstufe),
      fenster_(fenster),
      frontend_(frontend),
      senke_(senke),
      kerndaten_(kerndaten) {}

void tBearbeitungsThread::Execute() {
    // The core tables are the job's until its end; it lets go only while it waits on the GUI.
    if (kerndaten_) kerndaten_->JobBeginnt();
    frontend_.Beschaeftigt = true;
    frontend_.KeinSprung = true;
    // A job that throws ends as one that reported an error: the program, and whatever
    // its editors hold unsaved, goes on.
    try {
        Auftrag();
    } catch (const std::bad_alloc&) {
        NachAusnahme(std::string("Nicht genug Arbeitsspeicher. Abbruch."_cp));
    } catch (const std::exception& e) {
        NachAusnahme("Interner Fehler: " + TextAusUtf8(e.what()) + ". Abbruch.");
    } catch (...) {
        NachAusnahme("Interner Fehler. Abbruch.");
    }
    frontend_.Beschaeftigt = false;
    if (kerndaten_) kerndaten_->JobEndet();
    frontend_.VerarbeitungBeendet();
}

void tBearbeitungsThread::NachAusnahme(const std::string& meldung) {
    NachAusnahmeAufraeumen();
    frontend_.KontopositionenErfassen = false;
    frontend_.KeinSprung = false;
    Ausgabe.AusgabeErlaubt = true;
    // the search dialog takes the next search
    if (SucheSkripte || SucheBuchungen) SucheBeendet();
    frontend_.ZeileZeigen(meldung, true);
}

void tBearbeitungsThread::Auftrag() {
    if (NeuesJahr) {
        InFolgejahrVortragen(fenster_.Vorgaben().LetztesJahr, false);
        fenster_.Posten(Botschaft::LetztesJahrAnmelden, 0);
    } else if (EBnachAB) {
        InFolgejahrVortragen(JahrAusVerzeichnisname(fenster_.Vorgaben().AktJahr) + 1, false);
    } else if (SucheSkripte || SucheBuchungen) {
        Suchen();
    } else if (Druckjob) {
        DruckjobAusfuehren(Modus, Argument);
    } else if (PositionenNeu) {
        fenster_.Synchron([this] { fenster_.NachLauf(); });
        frontend_.KeinSprung = false;
    } else {
        Vollauf();
    }
}

void tBearbeitungsThread::Vollauf() {
    fenster_.Posten(Botschaft::LampenfarbeSetzen, 1);
    bool vorlaufOk = true;
    fenster_.Synchron([&] { vorlaufOk = fenster_.VorLauf(); });
    if (!vorlaufOk) return;
    frontend_.KtoposLeeren(Konten.Kontenanzahl);
    fenster_.Posten(Botschaft::PositionsDialogLoeschen, 0);
    Verarbeitung.Startlauf = Modus == 2;
    Verarbeitung.DatenNeuLaden = Modus != 212 && Modus != 213;
    Verarbeitung.MitSkripten = Modus != 211;
    fenster_.Synchron([this] { fenster_.IfbedingungenVorLauf(); });
    // The output pass reports the accounts' lines; the front end records them for KTOPOS.
    frontend_.KontopositionenErfassen = true;
    const bool ok = LaufFunktion ? LaufFunktion() : false;
    frontend_.KontopositionenErfassen = false;
    Ausgabe.AusgabeErlaubt = true;
    if (!ok) return;
    if (kerndaten_ && Verarbeitung.DatenNeuLaden) kerndaten_->Veroeffentlichen();
    // A start-up run never reports success, so KTOPOS and the converter follow full runs only.
    KtoposSchreiben();
    const tJobvorgaben& v = fenster_.Vorgaben();
    const std::int32_t jahr = JahrAusVerzeichnisname(v.AktJahr);
    if (v.ABnachEBkopieren && jahr != 0 && jahr < v.LetztesJahr && v.Zeitraum.empty() &&
        !InFolgejahrVortragen(jahr + 1, true))
        frontend_.ZeileZeigen("Endbestand nach Anfangsbestand des Folgejahres kopieren fehlgeschlagen", true);
    // The booking files of a run without errors are kept as TOK copies.
    if (v.NachTOKkopieren && frontend_.VerarbeitungOk)
        TokKopienErzeugen(frontend_, frontend_.AktJahrName,
                          [this](const std::string& n) { return frontend_.BenutzerdatenPfad(n, true); },
                          [this](const std::string& n) { return frontend_.BenutzerdatenPfad(n, false); });
    fenster_.Synchron([this] { fenster_.NachLauf(); });
    frontend_.KeinSprung = false;
    Konverterjobs();
    if (fenster_.TaxonomieNachLaufAbholen()) fenster_.Posten(Botschaft::TaxonomieDialogOeffnen, 0);
}

bool tBearbeitungsThread::InFolgejahrVortragen(std::int32_t zieljahr, bool automatisch) {
    const tJobvorgaben& v = fenster_.Vorgaben();
    const auto auftrag = [&] {
        if (!automatisch) {
            // A carry-forward job runs without a run: the year and its output path first.
            frontend_.AktJahrName = v.AktJahr;
            Ausgabe.AktJahrVerzeichnis = v.AktJahr;
            frontend_.JahrBasiscode();
        }
        tVortrag a;
        a.AktJahr = JahrAusVerzeichnisname(v.AktJahr);
        a.Zieljahr = zieljahr;
        a.Quellverzeichnis = AusgabeverzeichnisErmitteln() + "/";
        a.Zielverzeichnis = JahrVerzeichnisname(zieljahr) + "/";
        a.EuroUmstellung = v.EuroUmstellung;
        a.Listenkonten = ListenkontenVorhanden();
        a.Automatisch = automatisch;
        a.Ersetzen = [this](const std::string& frage) {
            bool ja = false;
            fenster_.Synchron([&] { ja = JaNeinFragen(nullptr, frage); });
            return ja;
        };
        return a;
    };
    tVortrag a = auftrag();
    if (!automatisch && NeuesJahr && !EndbestandVorhanden(a)) {
        // A new year after a year never run: that year is run first, so that it has
        // closing balances to carry (and its output directory is the chart's).
        frontend_.ZeileZeigen("Das Jahr " + std::to_string(a.AktJahr) +
                                  " hat noch keine Endbest\xE4nde (EB.TXT): es wird zuerst verarbeitet.",
                              false);
        Vollauf();
        a = auftrag();
    }
    if (!automatisch && !EndbestandVorhanden(a)) {
        // The closing balances of a run in complete-file mode stand only in the complete
        // file; a year whose run failed or never ran has none. Either way nothing is copied.
        const std::string text =
            "Es gibt keine Endbest\xE4nde " + a.Quellverzeichnis + "EB.TXT, die nach " + a.Zielverzeichnis +
            "AB.TXT kopiert werden k\xF6nnten: " +
            (Zeitraeume.Komplettdatei
                 ? std::string("Im Komplettdatei-Modus schreiben die Skripte sie nur in die Komplettdatei. "
                               "Schalten Sie \"Komplettdatei\" aus (Strg+Alt+F9), verarbeiten Sie das Jahr mit "
                               "F9 und w\xE4hlen Sie dann erneut \"EB nach AB kopieren\".")
                 : std::string("Verarbeiten Sie das Jahr fehlerfrei (F9) und w\xE4hlen Sie dann \"EB nach AB "
                               "kopieren\"."));
        frontend_.ZeileZeigen(text, true);
        fenster_.Synchron([&] { MeldungZeigen(nullptr, text, 1); });
        return false;
    }
    return UebertragInFolgejahr(a);
}

void tBearbeitungsThread::Konverterjobs() {
    if (!KonverterFunktion) return;
    const std::string verzeichnis = AusgabeverzeichnisErmitteln();
    const std::vector<tKonverterliste> jobs = Konverter.Konverterliste;
    for (const tKonverterliste& job : jobs) {
        // The run wrote the source where the front end maps its outputs (the user-data
        // directory in a shared program directory); the converter writes beside it.
        const std::string quelle = frontend_.BenutzerdatenPfad(
            (verzeichnis.empty() ? std::string(".") : verzeichnis) + "/" + job.Quelldatei, false);
        const std::pair<bool, const char*> ziele[] = {{job.Html, "html"},         {job.RtfText, "rtftext"},
                                                      {job.Winhelp3, "winhelp3"}, {job.Winhelp4, "winhelp4"},
                                                      {job.Ipf, "ipf"},           {job.HtmlHelp, "htmlhelp"}};
        for (const auto& [an, wort] : ziele) {
            if (!an) continue;
            if (senke_) {
                senke_->Quelle = quelle;
                senke_->KonverterjobLaeuft = true;
            }
            const bool gelungen = KonverterFunktion(quelle, job.Inidatei, wort);
            if (senke_) senke_->KonverterjobLaeuft = false;
            if (!gelungen) {
                frontend_.ZeileZeigen("Konvertierung von " + quelle + " fehlgeschlagen", true);
                break;
            }
            if (std::string(wort) == "rtftext" && job.Zwischenablage) {
                frontend_.ZeileZeigen("Kopiere RTF-Datei in Zwischenablage", false);
                fenster_.RtfDateiMerken(EndungErsetzen(quelle, "rtf"));
                fenster_.Posten(Botschaft::RtfInZwischenablage, 0);
            }
        }
    }
}

void tBearbeitungsThread::KtoposSchreiben() {
    const std::string verzeichnis = AusgabeverzeichnisErmitteln();
    // In the program directory the file goes into the user-data directory.
    const std::string name = frontend_.BenutzerdatenPfad(
        (verzeichnis.empty() ? std::string() : verzeichnis + "/") + "KTOPOS" +
            std::to_string(fenster_.Vorgaben().Programm) + ".TXT",
        true);
    tAtomareDatei datei;
    if (!datei.Oeffnen(TextZuUtf8(name))) {
        frontend_.ZeileZeigen("Fehler beim Schreiben von " + name, true);
        return;
    }
    std::string text =
        "Diese Datei enth\xE4lt interne Angaben, in welchen Ausgabedateien sich Konten befinden. Bitte nicht "
        "editieren.\n";
    for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const std::int32_t nummer = k < frontend_.KtoposDatei.size() ? frontend_.KtoposDatei[k] : 0;
        const std::int32_t zeile = k < frontend_.KtoposZeile.size() ? frontend_.KtoposZeile[k] : 0;
        // An account on no sheet stands with the first announced file; with none
        // announced its name is empty.
        const std::size_t position = nummer > 0 ? static_cast<std::size_t>(nummer - 1) : 0;
        const std::string datei0 =
            position < frontend_.Ausgabedateien.size() ? frontend_.Ausgabedateien[position] : std::string();
        text += KontoKurzzeichen(i) + " " + datei0 + " " + std::to_string(zeile) + "\n";
    }
    datei.Schreiben(text);
    if (!datei.Fertigstellen()) frontend_.ZeileZeigen("Fehler beim Schreiben von " + name, true);
}

void tBearbeitungsThread::DruckjobAusfuehren(std::uint8_t modus, std::int32_t argument, bool logLeeren) {
    // The printer's state belongs to the GUI thread.
    fenster_.Synchron([this, logLeeren] {
        if (logLeeren) fenster_.Protokollmemo().Leeren();
        DruckzielVergessen();
    });
    frontend_.ZeileZeigen("Ausdrucken l\xE4uft", false);
    if (modus == 5) {
        std::this_thread::sleep_for(EditordruckPause);
        std::string meldung;
        if (!EditordruckFunktion || !EditordruckFunktion(argument == 1, meldung))
            if (!meldung.empty()) frontend_.ZeileZeigen(meldung, false);
    } else if (modus == 106) {
        if (argument < 1 || argument > 50) {
            frontend_.ZeileZeigen("Formulardialog Fehler 2", true);
        } else {
            // The form is a window: it is printed on the GUI thread while the job waits.
            bool gedruckt = false;
            std::string meldung = "Formulardialog Fehler 1";
            fenster_.Synchron([&] {
                if (FormulardruckFunktion) gedruckt = FormulardruckFunktion(argument, meldung);
            });
            if (!gedruckt && !meldung.empty()) frontend_.ZeileZeigen(meldung, true);
        }
    } else if (modus == 105) {
        UeberweisungsdruckAusfuehren([this](const std::function<void()>& f) { return fenster_.Synchron(f); },
                                     frontend_);
    }
    // A PDF file is somewhere the user must find it again: the log names it.
    std::string datei;
    fenster_.Synchron([&datei] { datei = GeschriebeneDateiMeldung(); });
    if (!datei.empty()) frontend_.ZeileZeigen(datei, false);
    frontend_.ZeileZeigen("Ausdrucken beendet", false);
    frontend_.KeinSprung = false;
}

// ---------------------------------------------------------------------------
// Search

namespace {

std::string Grossschreibung(const std::string& s, bool dos) {
    std::string r = s;
    for (char& c : r) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 'a' && b <= 'z')
            c = static_cast<char>(b - 32);
        else if (dos ? (b >= 225) : (b >= 224 && b != 247))
            c = static_cast<char>(b - 32);
    }
    return r;
}

std::string DosZuWin(const std::string& s) {
    std::string r = s;
    for (char& c : r) c = static_cast<char>(Codeseiten.IbmZuWinTabelle[static_cast<unsigned char>(c)]);
    return r;
}

std::string WinZuDos(const std::string& s) {
    std::string r = s;
    for (char& c : r) c = static_cast<char>(Codeseiten.WinZuIbmTabelle[static_cast<unsigned char>(c)]);
    return r;
}

}  // namespace

void tBearbeitungsThread::Suchen() {
    // The search dialog refuses a second search until this one has ended.
    SucheLaeuft = true;
    frontend_.Suchmodus = true;
    gefunden_ = false;
    frontend_.TextZeigen(SucheSkripte ? "Skriptdateien durchsuchen: " : "Buchungssatz suchen: ", false);
    bool weiter = true;
    if (SucheSkripte) {
        for (const std::string& s : Suche.Skripte)
            if (!(weiter = DateiDurchsuchen(6, s))) break;
    } else {
        // The search reads each chosen year's booking files in that year's directory;
        // afterwards the current year's outputs are the ones the account jump and the
        // output files' double click find again, however the search ends.
        struct tJahrZurueck {
            tBildschirmMemo& frontend;
            const std::string name = frontend.AktJahrName;
            const std::string verzeichnis = Ausgabe.AktJahrVerzeichnis;
            ~tJahrZurueck() {
                frontend.AktJahrName = name;
                Ausgabe.AktJahrVerzeichnis = verzeichnis;
            }
        } zurueck{frontend_};
        for (const std::string& jahr : Suche.Jahre) {
            frontend_.AktJahrName = jahr;
            Ausgabe.AktJahrVerzeichnis = jahr;
            for (const std::string& b : fenster_.Vorgaben().Buchungsdateien)
                if (!(weiter = DateiDurchsuchen(2, b))) break;
            if (!weiter) break;
        }
    }
    (void)weiter;
    if (!gefunden_) frontend_.TextZeigen("Suchbegriff nicht gefunden", true);
    SucheBeendet();
}

bool tBearbeitungsThread::DateiDurchsuchen(std::uint8_t art, const std::string& name) {
    std::string voll;
    if (art == 2)
        voll = frontend_.AktJahrName + "/" + name;
    else
        voll = name.find('/') != std::string::npos ? name : FirmenverzeichnisErmitteln() + "/" + name;
    bool dos = false;
    std::optional<std::vector<std::string>> zeilen;
    fenster_.Synchron([&] { zeilen = fenster_.EditorZeilen(voll, dos); });
    if (zeilen) {
        std::int32_t nr = 0;
        for (const std::string& z : *zeilen)
            if (!ZeileVergleichen(art, z, ++nr, dos, voll)) return false;
        return true;
    }
    if (Suche.NurGeoeffnete) return true;
    tkml* d = nullptr;
    {
        // a file the search cannot open is passed over without a line; the setting comes
        // back however the open ends
        struct tStill {
            bool vorher = Eingabe.LeseMelden;
            tStill() { Eingabe.LeseMelden = false; }
            ~tStill() { Eingabe.LeseMelden = vorher; }
        } still;
        tOeffnenOptionen o;
        o.Optional = true;
        o.OhneJahrespfad = true;
        d = tkml::resetdat(art, voll, o);
    }
    if (!d) return true;
    if (d->NichtGefunden || !d->Offen) {
        if (Eingabe.Eingabestapel == d) d->Schliessen(true);
        return true;
    }
    bool weiter = true;
    while (Eingabe.Eingabestapel && !Eingabe.Eingabestapel->Dateiende) {
        tkml* aktuell = Eingabe.Eingabestapel;
        ZeileLesen(aktuell);
        if (EingabeAbbruchPruefen()) {
            // The reader stops at a cancel on its own, before the line is compared.
            if (!AbbruchGewuenscht) return true;
            frontend_.ZeileZeigen("Benutzerabbruch", false);
            return false;
        }
        const std::int32_t nr = Eingabe.LetzteEingabe ? Eingabe.LetzteEingabe->Zeilennummer : 0;
        // The line number is that of the file that delivered the line, an included one too.
        const tkml* quelle = Eingabe.LetzteEingabe;
        const std::string& datei = quelle && quelle != d ? quelle->Dateiname : voll;
        if (!ZeileVergleichen(art, Eingabe.Zeile, nr, false, datei)) {
            weiter = false;
            break;
        }
    }
    while (Eingabe.Eingabestapel && Eingabe.Eingabestapel != d) Eingabe.Eingabestapel->Schliessen(true);
    if (Eingabe.Eingabestapel == d) d->Schliessen(true);
    return weiter;
}

bool tBearbeitungsThread::ZeileVergleichen(std::uint8_t art, const std::string& zeile, std::int32_t zeilennummer,
                                           bool dosText, const std::string& datei) {
    std::string b1 = Suche.Begriff1, b2 = Suche.Begriff2;
    if (dosText) {
        b1 = WinZuDos(b1);
        b2 = WinZuDos(b2);
    }
    std::string text = zeile;
    if (!Suche.GrossKlein) {
        text = Grossschreibung(zeile, dosText);
        b1 = Grossschreibung(b1, dosText);
        b2 = Grossschreibung(b2, dosText);
    }
    const bool t1 = !b1.empty() && text.find(b1) != std::string::npos;
    bool treffer = t1;
    if (!b2.empty()) {
        const bool t2 = text.find(b2) != std::string::npos;
        treffer = Suche.Verknuepfung == 1 ? (t1 && t2) : Suche.Verknuepfung == 2 ? (t1 || t2) : (t1 && !t2);
    }
    if (treffer) {
        gefunden_ = true;
        const std::string anzeige = dosText ? DosZuWin(zeile) : zeile;
        tFehlerlisteneintrag e;
        e.Datei = datei.substr(0, 120);
        e.Zeile = zeilennummer;
        e.Dateiart = art;
        fenster_.Synchron([this, anzeige, e] {
            fenster_.Fundliste().Eintraege.push_back(TextZuUtf8(anzeige));
            fenster_.Fundliste().Geaendert();
            fenster_.Fehlerliste().push_back(e);
        });
        fenster_.Posten(Botschaft::HauptfensterNormal, 0);
    }
    if (zeilennummer % 50 == 1 && AbbruchGewuenscht) {
        frontend_.ZeileZeigen("Benutzerabbruch", false);
        return false;
    }
    return true;
}

}  // namespace km
