#include "gui/user_data_wiring.h"

#include <sys/stat.h>

#include <memory>

#include "base/text/code_pages.h"
#include "dialogs/settings_file.h"
#include "dialogs/user_data.h"
#include "editor/files/write_lock.h"
#include "forms/dialogs.h"
#include "gui/main_window_hooks.h"

namespace km {

bool VerzeichnisdialogZeigen(tKomponente* besitzer, const std::string& titel, std::string& verzeichnis) {
    auto dialog = std::make_unique<tVerzeichnisdialog>(besitzer);
    dialog->Title = TextZuUtf8(titel);
    if (!dialog->Execute() || dialog->FileName.empty()) return false;
    // Only a directory that exists is taken: the user-data mapping writes into it.
    struct stat st {};
    if (::stat(dialog->FileName.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    verzeichnis = TextAusUtf8(dialog->FileName);
    return true;
}

void NutzerdatenAnschliessen(tHauptfenster& fenster) {
    // The program directory as the start routine found it (tests start kamor elsewhere).
    ProgrammverzeichnisLiefern = [&fenster] { return fenster.Programmverzeichnis; };
    Hauptformular = &fenster;
    HauptformularKompakt = false;
    VerzeichnisAuswaehlen = [&fenster](const std::string& titel, std::string& verzeichnis) {
        return VerzeichnisdialogZeigen(&fenster, titel, verzeichnis);
    };
    // An editor's lock lies beside the copy its saves write, and that copy decides
    // whether the editor may write.
    SpeicherortLiefern = [](const std::string& name) { return FirmendateiSchreibnameOhneFrage(name); };
    // Saved by comparison; a file this run must not overwrite is left, with a message
    // saying why.
    fenster.Schliessdienste.EinstellungenSchreiben = [] { EinstellungenBeimBeendenSpeichern(); };
}

void NutzerdatenTrennen(tHauptfenster& fenster) {
    if (Hauptformular == &fenster) {
        Hauptformular = nullptr;
        HauptformularKompakt = false;
        VerzeichnisAuswaehlen = nullptr;
        ProgrammverzeichnisLiefern = nullptr;
        SpeicherortLiefern = nullptr;
    }
    KalmorenIniFreigeben();
}

}  // namespace km
