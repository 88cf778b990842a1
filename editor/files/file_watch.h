// Keeping an editor's text and its file in step while the file is open: the file watch
// that notices when another program saved the file, and the write lock between two
// editors of one file (editor/write_lock.h), both driven by the editor's 250 ms tick.
// The editor keeps one tDateiwache and answers its questions through tDateiwacheWirt;
// its load, save, save-as, give-away and close operations tell the watch what happened.
#pragma once

#include <cstdint>
#include <string>

#include "editor/files/write_lock.h"

namespace km {

// What identifies one version of a file: the modification time to the nanosecond and
// the size. Two saves within one second, or a change that keeps the time, still differ.
struct tDateistempel {
    bool Vorhanden = false;
    std::int64_t Sekunden = 0;
    std::int64_t Nanosekunden = 0;
    std::int64_t Groesse = 0;
    friend bool operator==(const tDateistempel&, const tDateistempel&) = default;
};

// The stamp of a file (internal name); not Vorhanden when it cannot be found.
tDateistempel DateistempelLesen(const std::string& dateiname);

// What the watch asks of its editor.
class tDateiwacheWirt {
public:
    virtual ~tDateiwacheWirt() = default;
    virtual std::string WacheDateiname() const = 0;
    virtual bool WacheGeaendert() const = 0;
    virtual bool WacheNurLesen() = 0;
    virtual void WacheNurLesenSetzen(bool nurLesen) = 0;
    // Reloads the file keeping the cursor (the editor's DateiNeuLaden); true on success.
    virtual bool WacheNeuLaden() = 0;
    // Asks whether to take over the file's changes and drop the modified text (Yes).
    virtual bool WacheAenderungUebernehmen() = 0;
    // The editor's DateisperreVerwenden.
    virtual bool WacheSperreVerwenden() = 0;
    virtual void WacheStatusAktualisieren(bool /*sofort*/) {}
};

// Ticks per file-watch level: 0 every 10 s, 1 every 2 s, 2 every 0.5 s.
std::int32_t PruefintervallFuerStufe(std::int32_t stufe, std::int32_t bisher);

struct tDateiwache {
    bool DateiUeberwachen = false;
    std::int32_t Pruefintervall = 8;  // ticks
    std::int32_t Takte = 0;
    // The version of the file the text belongs to.
    tDateistempel Dateizeit;
    // Read-only: another editor holds the lock, the file is write-protected, or the
    // text was converted from a Word document.
    bool FremdGesperrt = false;
    // Read-only only because another editor holds the lock: the editor takes over as
    // soon as that lock is gone. (Write protection and Word conversion never end by
    // themselves, so those wait for nothing.)
    bool WartetAufSperre = false;
    bool SchreibrechtAbgegeben = false;
    bool GesperrtGesehen = false;
    tDateisperre Sperre;

    // After the editor loaded `name` (result true); wordKonvertiert: converted from a
    // Word document. Takes the lock when the editor uses one, records the file's stamp
    // at once, and answers whether the editor must be read-only.
    bool NachLaden(tDateiwacheWirt& wirt, const std::string& name, bool wordKonvertiert);
    // After the editor saved under `name` with result `ok`: the own file's new stamp is
    // recorded at once, so that only someone else's change is ever seen as one.
    void NachSpeichern(const std::string& name, bool ok);
    // Around a save under a new name: before it, the lock on the new file is taken (so
    // that no other editor can take that file while this one writes it); after it,
    // with the save's result, the lock moves over and the old one is released, or on
    // failure the new one is dropped and the old one kept throughout. NachSpeichernUnter
    // answers false when another editor holds the new file: the editor must then be
    // read-only until that one lets go.
    void VorSpeichernUnter(tDateiwacheWirt& wirt, const std::string& neu);
    bool NachSpeichernUnter(tDateiwacheWirt& wirt, const std::string& neu, bool ok);
    // The user gives the write right away (after the editor saved a modified text).
    void SchreibrechtAbgeben(tDateiwacheWirt& wirt);
    // The editor closes: the lock is released.
    void Schliessen() { Sperre.Freigeben(); }
    // One tick: the file watch and the lock re-check.
    void Zeittakt(tDateiwacheWirt& wirt);

private:
    tDateisperre neueSperre_;
    bool neueFremd_ = false;
    void Neuladen(tDateiwacheWirt& wirt, const tDateistempel& neu);
};

}  // namespace km
