#include "accounts/journal/journal_commit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "accounts/journal/journal_store.h"
#include "accounts/journal/journal_store_internal.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/frontend.h"
#include "base/settings/firm_settings.h"
#include "base/text/cp1252_literal.h"

namespace km {

void Pruefpunkt(const std::string& schritt) {
    if (Journalcommit.Pruefpunkt) Journalcommit.Pruefpunkt(schritt);
}

namespace {

constexpr std::string_view CommitKopf = "kalmoren: Uebernahme der ANE-Dateien und der Historie";
constexpr std::string_view CommitEnde = "ENDE";

// The record in the file system's spelling.
std::string CommitZiel() {
    std::string name = JournalcommitDateiname();
    if (!Ausgabe.AktJahrVerzeichnis.empty()) name = Ausgabe.AktJahrVerzeichnis + "/" + name;
    if (Bildschirm) name = Bildschirm->BenutzerdatenPfad(name, true);
    return DateinameWieAufPlatteUtf8(name);
}

// A name in the record: relative to the record's directory when it lies below it, so
// that the program that finishes the commit may run in the firm or the year directory.
std::string CommitEintrag(const std::string& utf8, const std::string& verzeichnis) {
    if (!utf8.empty() && utf8[0] == '/') return utf8;
    if (verzeichnis.empty()) return utf8;
    if (utf8.size() > verzeichnis.size() && utf8.compare(0, verzeichnis.size(), verzeichnis) == 0 &&
        utf8[verzeichnis.size()] == '/')
        return utf8.substr(verzeichnis.size() + 1);
    std::error_code ec;
    const auto absolut = std::filesystem::absolute(utf8, ec);
    return ec ? utf8 : absolut.string();
}

std::string CommitPfad(const std::string& eintrag, const std::string& verzeichnis) {
    if (eintrag.empty() || eintrag[0] == '/' || verzeichnis.empty()) return eintrag;
    return verzeichnis + "/" + eintrag;
}

bool CommitsatzSchreiben(const std::vector<std::pair<std::string, std::string>>& paare) {
    const std::string ziel = CommitZiel();
    const std::string verzeichnis = VerzeichnisVon(ziel);
    tAtomareDatei satz;
    if (!satz.Oeffnen(ziel)) return false;
    satz.Schreiben(std::string(CommitKopf) + "\n");
    for (const auto& [temp, datei] : paare)
        satz.Schreiben(CommitEintrag(temp, verzeichnis) + "\t" + CommitEintrag(datei, verzeichnis) + "\n");
    satz.Schreiben(std::string(CommitEnde) + "\n");
    return satz.Fertigstellen();
}

// False when the record could not be removed, or its removal not be brought to the
// disk. A record that comes back is completed harmlessly by the next run (its files
// are in place), but the disk failed: the run must say so.
bool CommitsatzEntfernen() {
    const std::string ziel = CommitZiel();
    const bool entfernt = ::unlink(ziel.c_str()) == 0 || errno == ENOENT;
    return VerzeichnisSynchronisieren(VerzeichnisVon(ziel)) && entfernt;
}

void CommitsatzEntfernenFehlgeschlagen() {
    ZeileMelden(std::string("Die ANE-Dateien und die Historie sind übernommen, aber "_cp) + JournalcommitDateiname() +
                    std::string(" kann nicht entfernt oder ihr Verzeichnis nicht auf die Platte geschrieben werden; "
                                "der nächste Lauf entfernt sie. Abbruch."_cp),
                true);
}

// The renames of a record: false when the record is incomplete (it then never
// became the state).
bool CommitsatzLesen(const std::string& ziel, std::vector<std::pair<std::string, std::string>>& paare) {
    std::string inhalt;
    if (!Utf8DateiInSpeicherLaden(ziel, inhalt)) return false;
    const std::string kopf = std::string(CommitKopf) + "\n";
    const std::string ende = std::string(CommitEnde) + "\n";
    if (inhalt.size() < kopf.size() + ende.size() || inhalt.compare(0, kopf.size(), kopf) != 0 ||
        inhalt.compare(inhalt.size() - ende.size(), ende.size(), ende) != 0)
        return false;
    const std::string verzeichnis = VerzeichnisVon(ziel);
    std::size_t a = kopf.size();
    const std::size_t bis = inhalt.size() - ende.size();
    while (a < bis) {
        std::size_t e = inhalt.find('\n', a);
        if (e == std::string::npos || e > bis) e = bis;
        const std::string zeile = inhalt.substr(a, e - a);
        a = e + 1;
        const std::size_t tab = zeile.find('\t');
        if (tab == std::string::npos) return false;
        paare.emplace_back(CommitPfad(zeile.substr(0, tab), verzeichnis),
                           CommitPfad(zeile.substr(tab + 1), verzeichnis));
    }
    return true;
}

bool JedeZieldatei(const std::string&) {
    return true;
}

// Removes what interrupted writers left: the temporary files of every target (journal,
// history, commit record, outputs, processing logs) in the year directory, the output
// directory where the journal lies, and the sub-directories of both (the output
// directory, the periods' directories, Protok). Only names of the atomic writer's own
// pattern, only regular files, and only those no writer holds any more: a writer at
// work (the run's own processing log, an editor of the graphical program saving a
// booking file) keeps its file locked. A pending commit was completed before, so no
// file named by a record is among them.
void UebrigeTemporaereDateienEntfernen() {
    const std::string journalverzeichnis = VerzeichnisVon(DateinameWieAufPlatteUtf8(AneZielname("AUFWAND.ANE")));
    const std::string jahresverzeichnis = VerzeichnisVon(CommitZiel());
    std::vector<std::string> verzeichnisse;
    const auto aufnehmen = [&verzeichnisse](const std::string& v) {
        if (std::find(verzeichnisse.begin(), verzeichnisse.end(), v) == verzeichnisse.end()) verzeichnisse.push_back(v);
    };
    for (const std::string& wurzel : {jahresverzeichnis, journalverzeichnis}) {
        aufnehmen(wurzel);
        std::error_code ec;
        for (std::filesystem::directory_iterator it(wurzel.empty() ? std::string(".") : wurzel, ec), ende;
             !ec && it != ende; it.increment(ec)) {
            std::error_code art;
            if (it->symlink_status(art).type() != std::filesystem::file_type::directory) continue;
            const std::string name = it->path().filename().string();
            aufnehmen(wurzel.empty() ? name : wurzel + "/" + name);
        }
    }
    std::size_t entfernt = 0;
    for (const auto& v : verzeichnisse) {
        bool hier = false;
        for (const auto& t : TemporaereDateienIn(v, JedeZieldatei)) {
            if (!VerlasseneTemporaereDateiEntfernen(t)) continue;
            LogZeileSchreiben("entfernt " + DateinameAusUtf8(t));
            ++entfernt;
            hier = true;
        }
        if (hier) VerzeichnisSynchronisieren(v);
    }
    if (entfernt == 0) return;
    ZeileMelden(std::to_string(entfernt) +
                    std::string(" vorläufige Datei(en) eines unterbrochenen Laufs neben den ANE-Dateien, der "
                                "Historie bzw. den Ausgabedateien entfernt."_cp),
                false);
}

}  // namespace

std::string JahresverzeichnisUtf8() {
    return VerzeichnisVon(CommitZiel());
}

namespace {

// True when `verzeichnis` is `jahr` or lies below it, as the file system resolves both.
bool ImJahresverzeichnis(const std::string& verzeichnis, const std::string& jahr) {
    std::error_code ec;
    const auto aufgeloest = [&ec](const std::string& pfad) {
        // absolute first: a relative directory not made yet would stay relative
        return std::filesystem::weakly_canonical(std::filesystem::absolute(pfad.empty() ? "." : pfad, ec), ec);
    };
    const auto v = aufgeloest(verzeichnis);
    if (ec) return false;
    const auto j = aufgeloest(jahr);
    if (ec) return false;
    const auto [jende, vende] = std::mismatch(j.begin(), j.end(), v.begin(), v.end());
    return jende == j.end();
}

}  // namespace

bool JournalSperren(tJahressperre& sperre) {
    std::string meldung;
    const std::string jahr = JahresverzeichnisUtf8();
    bool ok = sperre.Versuchen(jahr, meldung);
    // a journal written outside the year directory (an output path of its own) is
    // locked where it lies too, or two years sharing that path could write it at once
    const std::string journalverzeichnis = VerzeichnisVon(DateinameWieAufPlatteUtf8(AneZielname("AUFWAND.ANE")));
    if (ok && !ImJahresverzeichnis(journalverzeichnis, jahr)) {
        std::error_code ec;
        std::filesystem::create_directories(journalverzeichnis, ec);
        ok = sperre.Versuchen(journalverzeichnis, meldung);
    }
    if (!ok) ZeileMelden(meldung, true);
    return ok;
}

std::string JournalcommitDateiname() {
    return "ANEUEBERNAHME" + (Bildschirm ? Bildschirm->AneZiffer : std::string()) + ".TXT";
}

bool JournalcommitAbschliessen() {
    // held already by the run that calls this; taken here for any other caller, so
    // that no temporary file is ever judged left over while its writer is at work
    tJahressperre sperre;
    if (!JournalSperren(sperre)) return false;
    const std::string ziel = CommitZiel();
    struct stat st {};
    if (::lstat(ziel.c_str(), &st) == 0) {
        std::vector<std::pair<std::string, std::string>> paare;
        if (!CommitsatzLesen(ziel, paare)) {
            // written only as a whole, so never the state: its files are left-overs
            ZeileMelden("Unvollständige Datei " + JournalcommitDateiname() + std::string(" entfernt."_cp), false);
        } else {
            for (const auto& [temp, datei] : paare) {
                struct stat t {};
                // already renamed when the run was stopped
                if (::lstat(temp.c_str(), &t) != 0) continue;
                const tEinsetzfehler f = DateiEinsetzenMitFehler(temp, datei);
                if (f != tEinsetzfehler::Keiner) {
                    // the record stays: the next run tries again
                    ZeileMelden(std::string("Die unterbrochene Übernahme der ANE-Dateien und der Historie "
                                            "kann nicht abgeschlossen werden: "_cp) +
                                    DateinameAusUtf8(datei) +
                                    (f == tEinsetzfehler::Umbenennen
                                         ? std::string(" kann nicht angelegt werden. Abbruch.")
                                         : std::string(" ist umbenannt, aber ihr Verzeichnis kann nicht auf die "
                                                       "Platte geschrieben werden. Abbruch.")),
                                true);
                    return false;
                }
                LogZeileSchreiben("eingesetzt " + DateinameAusUtf8(datei));
            }
            ZeileMelden(std::string("Der letzte Lauf wurde während der Übernahme der ANE-Dateien und der Historie "
                                    "unterbrochen; die Übernahme ist jetzt abgeschlossen."_cp),
                        false);
        }
        if (!CommitsatzEntfernen()) {
            CommitsatzEntfernenFehlgeschlagen();
            return false;
        }
    }
    UebrigeTemporaereDateienEntfernen();
    return true;
}

bool NeuesJournalEinsetzen(tNeuesJournal& neu) {
    struct tEintrag {
        std::string temp;
        std::string ziel;
        std::string name;  // internal name, for the messages and the checkpoints
    };
    std::vector<tEintrag> eintraege;
    // Every temporary file is taken from its writer before the record names it: once
    // the record is on the disk they belong to it, and a failure of any later step
    // must leave all of them for the next run, which finishes the commit. A file
    // handed over only just before its own rename was removed with its writer when
    // an earlier rename failed, and its part of the history was lost for good.
    const auto uebernehmen = [&](tAtomareDatei& datei, const std::string& name) {
        if (datei.Temp().empty()) return;
        std::string ziel = datei.Ziel();
        std::string temp = datei.TempUebergeben();
        eintraege.push_back({std::move(temp), std::move(ziel), name});
    };
    for (int k = 0; k < 4; ++k) uebernehmen(neu.Klassendateien[k], neu.Namen[k]);
    if (neu.MitHistorie) uebernehmen(neu.Historie, HistorieZielname());
    if (eintraege.empty()) return true;
    std::vector<std::pair<std::string, std::string>> paare;
    for (const auto& e : eintraege) paare.emplace_back(e.temp, e.ziel);
    if (!CommitsatzSchreiben(paare)) {
        // No record, or one renamed into place whose directory did not reach the disk:
        // it goes, and nothing has changed; the files are nobody's.
        CommitsatzEntfernen();
        for (const auto& e : eintraege) ::unlink(e.temp.c_str());
        ZeileMelden("Ausgabedatei " + JournalcommitDateiname() + " kann nicht angelegt werden. Abbruch.", true);
        return false;
    }
    Pruefpunkt("Commitsatz geschrieben");
    for (const auto& e : eintraege) {
        const tEinsetzfehler f = DateiEinsetzenMitFehler(e.temp, e.ziel);
        if (f != tEinsetzfehler::Keiner) {
            ZeileMelden("Ausgabedatei " + e.name +
                            (f == tEinsetzfehler::Umbenennen
                                 ? std::string(" kann nicht angelegt werden; der nächste Lauf schließt die "
                                               "Übernahme ab. Abbruch."_cp)
                                 : std::string(" ist umbenannt, aber ihr Verzeichnis kann nicht auf die Platte "
                                               "geschrieben werden; der nächste Lauf schließt die Übernahme ab. "
                                               "Abbruch."_cp)),
                        true);
            return false;
        }
        Pruefpunkt(NurDateiname(e.name) + " eingesetzt");
    }
    if (!CommitsatzEntfernen()) {
        CommitsatzEntfernenFehlgeschlagen();
        return false;
    }
    Pruefpunkt("Commitsatz entfernt");
    return true;
}

}  // namespace km
