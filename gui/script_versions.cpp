/*
 * Compares time stamps to find out which scripts an update has changed and whether the firm has
 * edited its own copies. SMAvergleich chooses by version number: an older table leads to the
 * comparison in SMAdateienVeraendert, an equal one to recording the current stamps, a newer one to
 * nothing. Both paths work on the same table SMAdatum, whose entries are used from index 1 and
 * hold file names in capitals.
 */
#include "gui/script_versions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/files/atomic_file.h"
#include "base/frontend.h"
#include "base/settings/ini_file.h"
#include "base/text/code_pages.h"
#include "base/text/text_basics.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "forms/controls.h"

namespace km {

namespace fs = std::filesystem;

std::int32_t Dateizeit(const std::string& utf8Name) {
    struct stat st {};
    if (::stat(utf8Name.c_str(), &st) != 0) return 0;
    return static_cast<std::int32_t>(st.st_mtime);
}

namespace {

// A script named in the script list of processing program 1, 2 or 3.
bool SMAbenutzt(const std::string& grossname) {
    // Only the listed name is capitalised here, so the caller must pass grossname in capitals and
    // without a directory.
    for (std::size_t p = 1; p <= 3; ++p)
        for (const std::string& s : Notebookdaten2.Programm[p].Schemadatei)
            if (InGrossbuchstaben(NurDateiname(s)) == grossname) return true;
    return false;
}

// Copies the program directory's script over the firm's copy, atomically, and gives
// it the time stamp of the source.
bool ScriptKopieren(const std::string& quelle, const std::string& ziel) {
    std::ifstream ein(quelle, std::ios::binary);
    if (!ein) return false;
    std::stringstream inhalt;
    inhalt << ein.rdbuf();
    tAtomareDatei d;
    if (!d.Oeffnen(ziel)) return false;
    d.Schreiben(inhalt.str());
    if (!d.Fertigstellen()) return false;
    std::error_code f;
    // The source's stamp marks the copy as unedited. Once SMAvergleich has recorded the same
    // stamp, the next update finds the two equal and offers the replacement again. If setting it
    // fails, the result is false although the contents are already replaced.
    fs::last_write_time(ziel, fs::last_write_time(quelle, f), f);
    return !f;
}

}  // namespace

void SMAdateienVeraendert(tSteuerelement* fenster, const std::string& programmverzeichnis) {
    std::error_code f;
    const std::string hier = TextAusUtf8(fs::current_path(f).string()) + "/";
    // In the program directory itself the firm's copy and the shipped copy are the same file, so
    // there is nothing to compare.
    if (InGrossbuchstaben(hier) == InGrossbuchstaben(programmverzeichnis)) return;
    auto& tabelle = dngemeinsam.NeueNotebookdaten.SMAdatum;
    for (std::size_t i = 1; i < tabelle.size(); ++i) {
        const tSmaDatum& e = tabelle[i];
        if (e.Dateiname.empty()) continue;
        const std::string firma = DateinameSchreibweiseFinden(e.Dateiname);
        const std::string programm = SlashAmEndeEntfernen(programmverzeichnis) + "/" + e.Dateiname;
        if (!DateiVorhanden(firma) || !DateiVorhanden(programm)) continue;
        const std::string programmUtf8 = TextZuUtf8(DateinameSchreibweiseFinden(programm));
        const std::int32_t neu = Dateizeit(programmUtf8);
        // 0 means the stamp could not be read; a stamp equal to the recorded one means the update
        // left this script alone.
        if (neu == 0 || neu == e.Time) continue;
        const std::string text =
            e.Dateiname + " wird von Ihnen verwendet und ist bei der neuen KALMOREN-Version aktualisiert worden. ";
        // Example: recorded 1000, shipped copy now 2000. A firm's copy at 1000 is unedited and may
        // be replaced after a question; one at 1500 was edited and only leads to a message.
        if (Dateizeit(TextZuUtf8(firma)) == e.Time) {
            if (JaNeinFragen(fenster, text + " Sie haben die Datei scheinbar selbst nicht ver\xE4ndert. Soll Ihre "
                                             "Version nun durch die neue Version \xFC" "berschrieben werden?")) {
                if (Bildschirm)
                    Bildschirm->TextZeigen("Kopiere " + SlashAmEndeEntfernen(programmverzeichnis) + "/" +
                                               e.Dateiname + "==>" + e.Dateiname,
                                           false);
                const bool ok = ScriptKopieren(programmUtf8, TextZuUtf8(firma));
                if (Bildschirm) Bildschirm->ZeileZeigen(ok ? "" : " IST FEHLGESCHLAGEN", false);
            }
        } else {
            MeldungZeigen(fenster,
                          text + "Da Sie diese Datei selbst ver\xE4ndert haben, m\xFCssen Sie ggfs. von Hand die "
                                 "Ver\xE4nderungen \xFC" "bertragen.",
                          2);
        }
    }
}

void SMAvergleich(tSteuerelement* fenster, const std::string& programmverzeichnis) {
    auto& n = dngemeinsam.NeueNotebookdaten;
    if (n.AlteVersionsnummer < Versionsnummer) {
        SMAdateienVeraendert(fenster, programmverzeichnis);
        return;
    }
    if (n.AlteVersionsnummer > Versionsnummer) return;
    std::error_code f;
    for (const auto& d : fs::directory_iterator(TextZuUtf8(programmverzeichnis), f)) {
        const std::string name = TextAusUtf8(d.path().filename().string());
        const std::string gross = InGrossbuchstaben(name);
        // The length test must come first: for a shorter name the subtraction would wrap around
        // and substr would throw.
        if (gross.size() < 4 || gross.substr(gross.size() - 4) != ".SKT" || !d.is_regular_file()) continue;
        const std::int32_t zeit = Dateizeit(d.path().string());
        tSmaDatum* eintrag = nullptr;
        for (std::size_t i = 1; i < n.SMAdatum.size() && !eintrag; ++i)
            if (n.SMAdatum[i].Dateiname == gross) eintrag = &n.SMAdatum[i];
        // A script already in the table gets its new stamp even if no program lists it any more;
        // the use is checked only for new entries.
        if (eintrag) {
            eintrag->Time = zeit;
            continue;
        }
        if (gross.size() > 15 || !SMAbenutzt(gross)) continue;
        // A new script takes the first free entry. If none is free, it is not recorded and later
        // comparisons pass over it.
        for (std::size_t i = 1; i < n.SMAdatum.size(); ++i)
            if (n.SMAdatum[i].Dateiname.empty()) {
                n.SMAdatum[i] = {gross, zeit};
                break;
            }
    }
}

}  // namespace km
