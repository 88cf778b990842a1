// The automatic backup copy of an editor's text: after a change, once the backup
// interval has passed and the user has rested for a while, the whole text is written
// to the document's own backup file, through the atomic-file unit, so that a backup
// never replaces a good one with half a text. The editor keeps one tAutoSicherung, tells
// it of every change (from its change counter, which every editing command, paste,
// block command and undo step runs) and of every key, and asks it on every tick.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace km {

struct tAutoSicherung {
    bool SicherungAktiv = false;
    std::int32_t SicherungIntervall = 180;  // seconds after the last backup or save
    std::int32_t SicherungRuhezeit = 5;     // seconds without a key
    std::string Sicherungsdatei = "temp_bk.txt";
    std::int32_t TakteSeitSicherung = 0;
    bool GetipptSeitSicherung = false;  // the text changed since the last backup
    std::int32_t RuheTakte = 0;

    // The text changed (any kind of change).
    void Aenderung() { GetipptSeitSicherung = true; }
    // A key or a typed character.
    void Taste() { RuheTakte = 0; }
    // The document was saved: the next backup waits a whole interval.
    void Gespeichert() { TakteSeitSicherung = 0; }
    // One tick of 250 ms; true when a backup is due now (the caller writes it when
    // SicherungAktiv). The counters start over either way.
    bool Zeittakt(bool dokumentGeaendert);
};

// The backup file of a document: a Sicherungsdatei with "/" is used as it is; otherwise
// each document has its own, the document's name followed by "." and Sicherungsdatei, in
// the document's directory, or for an untitled document (or one without directory) in
// the data directory (which ends with "/").
std::string SicherungsdateinameErmitteln(const std::string& sicherungsdatei, const std::string& dokumentname,
                                         bool unbenannt, const std::string& datenverzeichnis);

struct tSicherungsergebnis {
    bool Geschrieben = false;
    // For the status line when the backup failed; empty otherwise.
    std::string Fehlermeldung;
};

// Writes the text (without the block's closing zero) as the backup `name`. A text
// shorter than 100 bytes without any letter is not written, so that an emptied document
// never replaces a good backup. Missing directories are made.
tSicherungsergebnis SicherungskopieSchreiben(const std::string& name, std::string_view text);

// Makes every missing directory on the path of the file; false when one cannot be made.
bool VerzeichnisseAnlegen(const std::string& dateiname);

}  // namespace km
