#include "base/files/processing_log.h"

#include <sys/stat.h>

#include <ctime>
#include <deque>
#include <future>
#include <memory>
#include <system_error>
#include <utility>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "base/frontend.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/text/text_basics.h"
#include "base/logic/thread_policy.h"

namespace km {

namespace {

// Lines after which a log file is continued in the next one.
constexpr std::int32_t ProtokollMaxZeilen = 100000;

struct tProtokollDatei {
    std::shared_ptr<tSichereDatei> datei = std::make_shared<tSichereDatei>();
    bool offen = false;
    std::string geloggt;  // full name of the outermost input file being logged
    std::int32_t fortsetzung = 0;
    std::int32_t zeilen = 0;
    std::string name;  // the log file's own name
    // The log files being completed on threads of their own (see NebenherSchliessen),
    // oldest first, each with its name for the message when that fails.
    struct tSchliessend {
        std::future<bool> fertig;
        std::string name;
    };
    std::deque<tSchliessend> schliessend;
};

// Log files completed at once on threads of their own; at one more, the oldest is
// waited for first. Each keeps its buffer of a quarter megabyte until its sync ends:
// four of them, under way together at the end of a quickly read year's booking files,
// lay beside the whole booking store at the run's peak, and two did not wait longer
// (bench/NOTES.md).
constexpr std::size_t ProtokolleHoechstensSchliessend = 2;

tProtokollDatei& Log() {
    static tProtokollDatei log;
    return log;
}

void LogZeile(const std::string& text) {
    auto& log = Log();
    log.datei->Schreiben(text);
    log.datei->Schreiben("\n");
}

bool VerzeichnisAnlegen(const std::string& pfad) {
    return !pfad.empty() && ::mkdir(DateinameZuUtf8(pfad).c_str(), 0777) == 0;
}

void Oeffnen() {
    auto& log = Log();
    log.zeilen = 0;
    std::string name = DateinameNummerieren(log.geloggt, log.fortsetzung);
    std::string bloss = NurDateiname(name);
    std::string gross = InGrossbuchstaben(name);
    if (gross.size() >= 4 && gross.compare(gross.size() - 4, 4, ".DOC") == 0)
        bloss = EndungErsetzen(bloss, "TXT");
    std::string verzeichnis = ProtokollDateinameBilden();
    if (Eingabe.GrafischesProgramm && !Ausgabe.AktJahrVerzeichnis.empty())
        verzeichnis = Ausgabe.AktJahrVerzeichnis + "/" + verzeichnis;
    std::string voll = verzeichnis + "/" + bloss;
    if (Bildschirm) voll = Bildschirm->BenutzerdatenPfad(voll, true);
    verzeichnis = NurVerzeichnis(voll);

    if (!log.datei->Oeffnen(DateinameZuUtf8(voll))) {
        if (VerzeichnisVorhandenCp1252(verzeichnis)) {
            Fehlerzeile(
                std::string(
                    "Fehlende Schreibrechte für Protokollierdatei oder Festplatte voll in Verzeichnis "_cp) +
                verzeichnis);
            return;
        }
        if (!VerzeichnisAnlegen(verzeichnis)) {
            VerzeichnisAnlegen(NurVerzeichnis(verzeichnis));
            VerzeichnisAnlegen(verzeichnis);
        }
        if (!log.datei->Oeffnen(DateinameZuUtf8(voll))) {
            Fehlerzeile("Protokollierdatei " + voll + " kann nicht geschrieben werden.");
            return;
        }
    }
    log.name = voll;
    log.offen = true;
}

void Schliessfehler(const std::string& name) {
    Fehlerzeile("Protokollierdatei " + name + " kann nicht geschrieben werden.");
}

// Waits for the oldest log file being completed on its thread; a failure is reported
// here, on the processing thread.
void AeltestesAbwarten() {
    auto& log = Log();
    tProtokollDatei::tSchliessend s = std::move(log.schliessend.front());
    log.schliessend.pop_front();
    if (!s.fertig.get()) Schliessfehler(s.name);
}

void Schliessen() {
    auto& log = Log();
    if (!log.offen) return;
    log.offen = false;
    if (!log.datei->Schliessen()) Schliessfehler(log.name);
    log.name.clear();
}

// Completes a log file (the full one of a long input file, or the one of an input
// file read to its end) while the run goes on: its sync waits for the disk, a few
// milliseconds, and while the run's journal goes to the disk as long as that takes,
// since the file system puts the small file there only after the journal's blocks.
// The run waits for them at its end (ProtokollAbwarten), and for the oldest when
// more are under way.
void NebenherSchliessen() {
    auto& log = Log();
    if (!log.offen) return;
    if (!NebenherErlaubt()) {
        ProtokollAbwarten();
        Schliessen();
        return;
    }
    if (log.schliessend.size() >= ProtokolleHoechstensSchliessend) AeltestesAbwarten();
    log.offen = false;
    std::shared_ptr<tSichereDatei> datei = std::exchange(log.datei, std::make_shared<tSichereDatei>());
    try {
        log.schliessend.push_back({std::async(std::launch::async,
                                              [datei] {
                                                  const tFadenzaehlung zaehlung(tFadenart::Nebenarbeit);
                                                  try {
                                                      return datei->Schliessen();
                                                  } catch (...) {
                                                      return false;
                                                  }
                                              }),
                                   log.name});
    } catch (const std::system_error&) {
        if (!datei->Schliessen()) Schliessfehler(log.name);
    }
    log.name.clear();
}

std::string Regel(char fuellung, std::size_t laenge) {
    if (laenge > 109) laenge = 109;
    if (laenge < 4) laenge = 4;
    return "//" + std::string(laenge - 4, fuellung) + "//";
}

}  // namespace

std::string ProtokollDateinameBilden(int tag, int monat, int jahr, int wochentag) {
    static const char* const monate[12] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                           "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    static const char* const quartale[4] = {"I", "II", "III", "IV"};
    std::string j = std::to_string(jahr);
    switch (Daten.Protokollfunktion) {
        case 0:
            return "Protok";
        case 1:
            return "Protok/" + Zweistellig(tag) + "_" + Zweistellig(monat) + "_" + j;
        case 2:
            return "Protok/KW" + KalenderwocheText(jahr, monat, tag, wochentag) + "_" + j;
        case 3:
            return "Protok/" + std::string(monate[(monat >= 1 && monat <= 12) ? monat - 1 : 0]) + "_" + j;
        case 4:
            return "Protok/" + std::string(quartale[(monat >= 1 && monat <= 12) ? (monat - 1) / 3 : 0]) +
                   "_" + j;
        case 5:
            return "Protok/" + j;
        default:
            return "Protok/Unbekannte_Zeitangabe";
    }
}

std::string ProtokollDateinameBilden() {
    std::time_t jetzt = std::time(nullptr);
    std::tm t{};
    ::localtime_r(&jetzt, &t);
    return ProtokollDateinameBilden(t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_wday);
}

void ProtokollOeffnen(tkml& datei, bool fortsetzung) {
    auto& log = Log();
    NebenherSchliessen();
    if (!fortsetzung) {
        if (!Protokoll.ProtokollAktiv || Daten.Protokollfunktion == 0 ||
            datei.Art >= Daten.ProtokollEdtyp.size() || !Daten.ProtokollEdtyp[datei.Art])
            return;
        log.geloggt = datei.Dateiname;
        log.fortsetzung = 0;
    } else {
        ++log.fortsetzung;
    }
    Oeffnen();
}

void ProtokollKopf(tkml& datei) {
    auto& log = Log();
    if (!log.offen || !Daten.Protokollkommentar) return;
    std::int32_t j = 0, mo = 0, t = 0, h = 0, mi = 0, s = 0;
    if (DateiZeitstempelLesen(datei.Dateiname, j, mo, t, h, mi, s) != 0) j = mo = t = h = mi = 0;
    std::string z1 = "//    Datei " + datei.Dateiname + " (" + Zweistellig(t) + "." + Zweistellig(mo) + "." +
                     std::to_string(j) + " " + Zweistellig(h) + ":" + Zweistellig(mi) + ")";
    std::string z2;
    if (datei.Aufrufer)
        z2 = "//      aufgerufen aus " + datei.Aufrufer->Dateiname + ", Zeile " +
             std::to_string(datei.Aufrufer->Zeilennummer);
    if (!z2.empty()) {
        if (z1.size() < z2.size()) z1.append(z2.size() - z1.size(), ' ');
        if (z2.size() < z1.size()) z2.append(z1.size() - z2.size(), ' ');
        z2 += "    //";
    }
    z1 += "    //";
    LogZeile(Regel('=', z1.size()));
    LogZeile(z1);
    if (!z2.empty()) LogZeile(z2);
    LogZeile(Regel('-', z1.size()));
    log.zeilen += z2.empty() ? 3 : 4;
}

void ProtokollFortsetzung(tkml& aufrufer) {
    auto& log = Log();
    if (!log.offen || !Daten.Protokollkommentar) return;
    std::string z = "//    Fortsetzung " + aufrufer.Dateiname + "    //";
    LogZeile(Regel('=', z.size()));
    LogZeile(z);
    LogZeile(Regel('-', z.size()));
}

void ProtokollZeile() {
    auto& log = Log();
    if (!log.offen) return;
    ++log.zeilen;
    LogZeile(Eingabe.Zeile);
    if (log.zeilen >= ProtokollMaxZeilen) {
        NebenherSchliessen();
        ++log.fortsetzung;
        Oeffnen();
    }
}

void ProtokollSchliessen() {
    NebenherSchliessen();
}

void ProtokollAbwarten() {
    while (!Log().schliessend.empty()) AeltestesAbwarten();
}

std::string ProtokollDateiname() {
    return Log().offen ? Log().name : std::string();
}

bool ProtokollOffen() {
    return Log().offen;
}

void ProtokollInitialisieren() {
    auto& log = Log();
    // a file of a run that ended early is still completed, as it would have been there
    for (auto& s : log.schliessend) s.fertig.wait();
    log.schliessend.clear();
    log.datei->Verwerfen();
    log.offen = false;
    log.geloggt.clear();
    log.fortsetzung = 0;
    log.zeilen = 0;
    log.name.clear();
    Protokoll = tProtokoll{};
}


}  // namespace km
