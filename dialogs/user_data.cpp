#include "dialogs/user_data.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "accounts/chart/chart_loader.h"
#include "base/files/output_files.h"
#include "base/frontend.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/threads.h"

namespace km {

namespace {

std::unique_ptr<TIniFile2> kalmorenIni;

constexpr const char* Abschnitt = "Verzeichnisse";

std::string Programmverzeichnis() {
    return ProgrammverzeichnisLiefern ? ProgrammverzeichnisLiefern() : ProgrammverzeichnisErmitteln();
}

std::string MitSlash(std::string v) {
    if (v.empty() || v.back() != '/') v += '/';
    return v;
}

// Runs f on the GUI thread: at once there, else through a synchronised call. False
// when the call could not run (the program is closing).
bool AufGuiThread(const std::function<void()>& f) {
    if (ImGuiThread()) {
        f();
        return true;
    }
    return SynchronAufrufen(f);
}

// The stored directory as a full path; GUI thread only. A relative one (typed into
// kalmoren.ini or brought along with a copy of it) lies in the program directory: taken
// as it stands, every mapped name stayed relative and was mapped again at each use.
std::string GespeichertesVerzeichnis() {
    if (!kalmorenIni) return {};
    kalmorenIni->ModusSetzen(tIniMode::imRead);
    const std::string wert = kalmorenIni->WertLesen(Abschnitt, NutzerdatenSchluessel(Programmverzeichnis()), "");
    if (wert.empty() || PfadIstAbsolut(wert)) return wert;
    std::string voll = std::filesystem::path(MitSlash(Programmverzeichnis()) + wert).lexically_normal().string();
    if (voll.size() > 1 && voll.back() == '/') voll.pop_back();
    return voll;
}

// Whether the full name lies in the directory (which ends in '/').
bool Darunter(const std::string& name, const std::string& verzeichnis) {
    return !verzeichnis.empty() && name.size() > verzeichnis.size() &&
           name.compare(0, verzeichnis.size(), verzeichnis) == 0;
}

// The firm file's name relative to the program directory, when the mapping may take
// it: a relative name or one below the program directory, not already below the
// user-data directory `nutzer` (a relative user-data directory lies in the program
// directory). Empty for every other name.
std::string Abbildbar(const std::string& name, const std::string& nutzer) {
    if (name.empty() || !ImProgrammverzeichnis()) return {};
    if (!nutzer.empty() && Darunter(name, MitSlash(nutzer))) return {};
    const std::string relativ = ProgrammverzeichnisRelativ(name);
    return PfadIstAbsolut(relativ) ? std::string() : relativ;
}

void VerzeichnisDesNamensAnlegen(const std::string& name) {
    const auto schnitt = name.find_last_of('/');
    if (schnitt == std::string::npos || schnitt == 0) return;
    std::error_code f;
    std::filesystem::create_directories(DateinameZuUtf8(name.substr(0, schnitt)), f);
}

bool EinrichtenAufGuiThread() {
    if (!ImProgrammverzeichnis()) return true;
    std::string verzeichnis = GespeichertesVerzeichnis();
    if (verzeichnis.empty()) {
        MeldungZeigen(
            Hauptformular,
            std::string("Wenn Sie Nutzerdaten schreiben wollen, müssen Sie ein neues leeres Verzeichnis "
                        "auswählen, in dem die geänderten Beispieldateien abgespeichert werden."_cp),
            mtInformation);
        const std::string titel = std::string("Neues leeres Verzeichnis für Nutzerdaten \""_cp) +
                                  Daten.Firma + std::string("\" auswählen"_cp);
        std::string gewaehlt;
        if (!VerzeichnisAuswaehlen || !VerzeichnisAuswaehlen(titel, gewaehlt) || gewaehlt.empty())
            return false;
        if (!kalmorenIni) KalmorenIniInit();
        kalmorenIni->ModusSetzen(tIniMode::imWrite);
        kalmorenIni->WertSchreiben(Abschnitt, NutzerdatenSchluessel(Programmverzeichnis()), gewaehlt);
        // Written at once; a failed write is reported by the ini file and the choice
        // still serves this run.
        kalmorenIni->Aktualisieren();
        verzeichnis = gewaehlt;
    }
    verzeichnis = MitSlash(verzeichnis);
    // Every directory of the path from the root down; one that cannot be made stops
    // the write before it fails without a word.
    for (std::size_t p = verzeichnis.find('/', 1); p != std::string::npos; p = verzeichnis.find('/', p + 1)) {
        const std::string teil = verzeichnis.substr(0, p);
        const std::string utf8 = DateinameZuUtf8(teil);
        struct stat st {};
        if (::stat(utf8.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        if (::mkdir(utf8.c_str(), 0777) != 0) {
            ZeileMelden("Verzeichnis " + teil + " kann nicht erzeugt werden (" +
                            TextAusUtf8(std::strerror(errno)) + "), die Nutzerdaten in " + verzeichnis +
                            " werden nicht geschrieben.",
                        true);
            return false;
        }
        ZeileMelden("erzeuge Verzeichnis " + teil, false);
    }
    return true;
}

}  // namespace

std::string KalmorenIniName() {
    std::string verzeichnis;
    DatenverzeichnisErmitteln(verzeichnis);
    return MitSlash(verzeichnis) + "kalmoren.ini";
}

void KalmorenIniInit() {
    GuiThreadPruefen("KalmorenIniInit");
    kalmorenIni = std::make_unique<TIniFile2>(DateinameZuUtf8(KalmorenIniName()));
}

TIniFile2* KalmorenIni() {
    return kalmorenIni.get();
}

void KalmorenIniFreigeben() {
    kalmorenIni.reset();
}

std::string NutzerdatenSchluessel(const std::string& programmverzeichnis) {
    std::string schluessel = "DatenVerzVonProgVerz_" + programmverzeichnis;
    for (char& c : schluessel) {
        const bool ascii = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!ascii) c = '_';
    }
    return schluessel;
}

bool PfadIstAbsolut(const std::string& name) {
    return !name.empty() && name.front() == '/';
}

bool ImProgrammverzeichnis() {
    return MitSlash(FirmenverzeichnisErmitteln()) == Programmverzeichnis();
}

std::string NutzerdatenverzeichnisLesen() {
    std::string verzeichnis;
    AufGuiThread([&] {
        if (ImProgrammverzeichnis()) verzeichnis = GespeichertesVerzeichnis();
    });
    return verzeichnis;
}

std::string NutzerdatenpfadBilden(const std::string& name, bool zumSchreiben,
                                  const std::string& verzeichnis) {
    if (PfadIstAbsolut(name) || verzeichnis.empty()) return name;
    const std::string kandidat = MitSlash(verzeichnis) + name;
    if (zumSchreiben || DateiVorhanden(kandidat)) return kandidat;
    return name;
}

std::string ProgrammverzeichnisRelativ(const std::string& name) {
    const std::string programm = MitSlash(Programmverzeichnis());
    if (name.size() > programm.size() && name.compare(0, programm.size(), programm) == 0)
        return name.substr(programm.size());
    return name;
}

std::string NutzerdatenpfadBilden(const std::string& name, bool zumSchreiben) {
    if (PfadIstAbsolut(name)) return name;
    return NutzerdatenpfadBilden(name, zumSchreiben, NutzerdatenverzeichnisLesen());
}

bool NutzerdatenverzeichnisEinrichten() {
    bool ok = false;
    if (!AufGuiThread([&] { ok = EinrichtenAufGuiThread(); })) return false;
    return ok;
}

std::string FirmendateiLesename(const std::string& name) {
    const std::string nutzer = NutzerdatenverzeichnisLesen();
    if (!nutzer.empty() && Darunter(name, MitSlash(nutzer)) && !DateiVorhanden(name)) {
        // A name built beside a file of the user's copy (".FI 03.TXT" in the user's
        // BUCH.TXT) stands for the program directory's file while the user has no copy
        // of it: read there, a save still makes the copy.
        const std::string programm = MitSlash(Programmverzeichnis()) + name.substr(MitSlash(nutzer).size());
        return DateiVorhanden(programm) ? programm : name;
    }
    const std::string relativ = Abbildbar(name, nutzer);
    if (relativ.empty() || nutzer.empty()) return name;
    const std::string kandidat = NutzerdatenpfadBilden(relativ, false, nutzer);
    return kandidat == relativ ? name : kandidat;
}

std::string ProgrammdateiLesename(const std::string& relativ) {
    std::string nutzer;
    AufGuiThread([&] { nutzer = GespeichertesVerzeichnis(); });
    if (!nutzer.empty() && DateiVorhanden(MitSlash(nutzer) + relativ)) return MitSlash(nutzer) + relativ;
    return MitSlash(Programmverzeichnis()) + relativ;
}

std::string VorlageLesename(const std::string& vorlage) {
    if (PfadIstAbsolut(vorlage)) return vorlage;
    const std::string firma = MitSlash(FirmenverzeichnisErmitteln()) + vorlage;
    // In the program directory the firm's file is the shipped one, which the user's
    // copy shadows.
    if (ImProgrammverzeichnis()) return FirmendateiLesename(firma);
    return DateiVorhanden(firma) ? firma : ProgrammdateiLesename(vorlage);
}

std::string SkriptZumBearbeiten(const std::string& jahr, const std::string& name) {
    if (name.empty() || jahr.empty() || name.find('/') != std::string::npos) return name;
    const std::string imJahr = jahr + "/" + name;
    return FirmendateiVorhanden(imJahr) ? DateinameSchreibweiseFinden(imJahr) : name;
}

bool FirmendateiVorhanden(const std::string& name) {
    return DateiVorhanden(FirmendateiLesename(name));
}

std::string FirmendateiSchreibname(const std::string& name) {
    if (Abbildbar(name, NutzerdatenverzeichnisLesen()).empty()) return name;
    if (!NutzerdatenverzeichnisEinrichten()) return {};
    const std::string ziel = FirmendateiSchreibnameOhneFrage(name);
    if (!ziel.empty() && ziel != name) VerzeichnisDesNamensAnlegen(ziel);
    return ziel;
}

std::string FirmendateiSchreibnameOhneFrage(const std::string& name) {
    const std::string nutzer = NutzerdatenverzeichnisLesen();
    const std::string relativ = Abbildbar(name, nutzer);
    if (relativ.empty()) return name;
    if (nutzer.empty()) return {};
    return NutzerdatenpfadBilden(relativ, true, nutzer);
}

std::string FirmendateiRelativ(const std::string& name) {
    if (!PfadIstAbsolut(name)) return name;
    std::vector<std::string> basen;
    const std::string nutzer = NutzerdatenverzeichnisLesen();
    if (!nutzer.empty()) basen.push_back(MitSlash(nutzer));
    basen.push_back(MitSlash(FirmenverzeichnisErmitteln()));
    for (const std::string& basis : basen)
        if (basis.size() > 1 && Darunter(name, basis)) return name.substr(basis.size());
    return name;
}

std::vector<tFirmeneintrag> FirmenverzeichnisLesen(const std::string& verzeichnis) {
    std::vector<tFirmeneintrag> eintraege;
    const auto lesen = [&](const std::string& wurzel) {
        const std::string pfad = verzeichnis.empty() ? wurzel : wurzel + verzeichnis;
        std::error_code f;
        for (std::filesystem::directory_iterator it(DateinameZuUtf8(pfad.empty() ? std::string(".") : pfad), f), ende;
             !f && it != ende; it.increment(f)) {
            tFirmeneintrag e;
            e.Name = TextAusUtf8(it->path().filename().string());
            e.Pfad = (pfad.empty() ? std::string() : MitSlash(pfad)) + e.Name;
            std::error_code g;
            e.Verzeichnis = it->is_directory(g);
            const auto gleich = std::find_if(eintraege.begin(), eintraege.end(),
                                             [&](const tFirmeneintrag& a) { return a.Name == e.Name; });
            if (gleich != eintraege.end())
                *gleich = std::move(e);
            else
                eintraege.push_back(std::move(e));
        }
    };
    lesen("");
    const std::string nutzer =
        ImProgrammverzeichnis() && !PfadIstAbsolut(verzeichnis) ? NutzerdatenverzeichnisLesen() : std::string();
    if (!nutzer.empty()) lesen(MitSlash(nutzer));
    std::sort(eintraege.begin(), eintraege.end(),
              [](const tFirmeneintrag& a, const tFirmeneintrag& b) { return a.Name < b.Name; });
    return eintraege;
}

std::string AutobackupVerzeichnisErmitteln() {
    const std::string verzeichnis = MitSlash(PlatzhalterErsetzen(Notebookdaten2.AutoBackupVerzeichnis, 0, 0));
    if (verzeichnis == "/") return verzeichnis;
    // The backups are the user's: below a shared program directory they go into the
    // user-data directory, and while none is chosen there is no place for them.
    const std::string ort = FirmendateiSchreibnameOhneFrage(verzeichnis.substr(0, verzeichnis.size() - 1));
    return ort.empty() ? std::string() : MitSlash(ort);
}

std::string EditorlisteDateiname() {
    const std::string verzeichnis = AutobackupVerzeichnisErmitteln();
    return verzeichnis.empty() ? std::string() : verzeichnis + "editorliste.txt";
}

void MemoAnhaengen(tMemo& memo, const std::string& text) {
    std::string utf8 = TextZuUtf8(text);
    // A line feed at the end is no character of the line: it starts the next one.
    const bool zeilenende = !utf8.empty() && utf8.back() == '\n';
    if (zeilenende) utf8.pop_back();
    if (memo.Zeilen.empty()) memo.Zeilen.emplace_back();
    memo.Zeilen.back() += utf8;
    if (zeilenende) memo.Zeilen.emplace_back();
    memo.Geaendert();
}

void UnterHauptfensterVerschieben(tFormular& fenster) {
    const tFormular* haupt = Hauptformular;
    if (!haupt || !HauptformularKompakt) return;
    const std::int32_t hauptRechts = haupt->Links() + haupt->Breite();
    const std::int32_t hauptUnten = haupt->Oben() + haupt->Hoehe();
    if (fenster.Links() <= hauptRechts && fenster.Oben() < hauptUnten) fenster.ObenSetzen(hauptUnten + 2);
}

}  // namespace km
