// Loading a document from a file and saving it, with the code-page conversions, the
// backup, and the overwrite and close questions.
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "base/text/cp1252_literal.h"
#include "base/files/output_files.h"
#include "base/text/code_pages.h"
#include "editor/editor.h"
#include "forms/language.h"
#include "forms/messages.h"

namespace km {

namespace {

constexpr std::int32_t KnopfJa = 6;
constexpr std::int32_t KnopfNein = 7;
constexpr std::int32_t KnopfAbbrechen = 2;

bool Deutsch() {
    return SpracheLesen() == tLanguage::tLngGerman;
}

std::string Ersetzt(std::string text, const std::string& name) {
    const auto stelle = text.find("%s");
    if (stelle != std::string::npos) text.replace(stelle, 2, name);
    return text;
}

std::string Schreibfehler(std::int32_t schritt, const std::string& name) {
    return (Deutsch() ? "Schreibfehler" : "Error writing") + std::string(" (") + std::to_string(schritt) + "): " + name;
}

// The memory of a large file's block on 2 MiB pages where the system has them: its
// first touch then costs a few faults instead of one for every 4 KiB, which for a
// large file cost more than the read itself (bench/NOTES.md). Only the whole large
// pages inside the block are asked for; the block works the same without them.
void GrosseSeitenWuenschen(char* anfang, std::size_t groesse) {
    constexpr std::uintptr_t seite = 2 * 1024 * 1024;
    const auto a = reinterpret_cast<std::uintptr_t>(anfang);
    const std::uintptr_t von = (a + seite - 1) & ~(seite - 1);
    const std::uintptr_t bis = (a + groesse) & ~(seite - 1);
    if (bis > von) ::madvise(reinterpret_cast<void*>(von), bis - von, MADV_HUGEPAGE);
}

bool DateiVorhanden(const std::string& name) {
    std::error_code fehler;
    return std::filesystem::is_regular_file(std::filesystem::path(DateinameZuUtf8(name)), fehler);
}

}  // namespace

std::string VollerName(const std::string& name) {
    std::error_code fehler;
    const auto pfad = std::filesystem::absolute(std::filesystem::path(DateinameZuUtf8(name)), fehler);
    if (fehler) return name;
    return DateinameAusUtf8(pfad.lexically_normal().string());
}

std::string TEditor::BackupnameErmitteln(const std::string& name) const {
    if (OptionGesetzt(eoAppendBAK)) return name + ".bak";
    const auto schnitt = name.find_last_of('/');
    const auto punkt = name.find_last_of('.');
    if (punkt == std::string::npos || (schnitt != std::string::npos && punkt < schnitt)) return name + ".bak";
    return name.substr(0, punkt) + ".bak";
}

bool TEditor::DateiInPufferLesen(const std::string& name, tTextblock& block) {
    block.clear();
    std::ifstream datei(DateinameZuUtf8(name), std::ios::binary);
    if (!datei) return false;
    // The whole file in one piece of memory, with room for the closing zero: growing the
    // block byte by byte copied a 10 MB file some twenty times into fresh pages, which
    // cost the first open in a program most of half a second.
    datei.seekg(0, std::ios::end);
    const std::streamoff groesse = datei.tellg();
    datei.seekg(0, std::ios::beg);
    if (groesse > 0) {
        block.reserve(static_cast<std::size_t>(groesse) + 1);
        GrosseSeitenWuenschen(block.data(), block.capacity());
    }
    // Read on to the end whatever the size said: the file may change while it is read.
    std::array<char, 1 << 16> stueck;
    while (datei.read(stueck.data(), stueck.size()) || datei.gcount() > 0)
        block.append(stueck.data(), static_cast<std::size_t>(datei.gcount()));
    if (datei.bad()) {
        block.clear();
        return false;
    }
    if (block.empty()) return true;
    block.push_back('\0');
    NachDateiLesen(block);
    if (block.empty()) return true;
    // The conversions work on the text; the closing zero is put back after them.
    block.pop_back();
    if (Dokument->DateiUtf8) {
        TextpufferAusUtf8(block);
        if (!Dokument->AnzeigeAnsi) ZeichensatzWinZuIbm(block);
    } else if (!Dokument->AnzeigeAnsi && Dokument->DateiAnsi) {
        ZeichensatzWinZuIbm(block);
    } else if (Dokument->AnzeigeAnsi && !Dokument->DateiAnsi) {
        ZeichensatzIbmZuWin(block);
    }
    block.push_back('\0');
    return true;
}

bool TEditor::PufferSchreiben(const std::string& name, tTextblock& block) {
    // The block's last byte is its closing zero, not text.
    std::string text = block.empty() ? std::string() : block.substr(0, block.size() - 1);
    if (!text.empty()) {
        if (!Dokument->AnzeigeAnsi && (Dokument->DateiAnsi || Dokument->DateiUtf8))
            ZeichensatzIbmZuWin(text);
        else if (Dokument->AnzeigeAnsi && !Dokument->DateiAnsi && !Dokument->DateiUtf8)
            ZeichensatzWinZuIbm(text);
        VorDateiSchreiben(text);
        if (Dokument->DateiUtf8) TextpufferZuUtf8(text);
    }
    const std::string ziel = DateinameZuUtf8(name);
    tSichereDatei datei;
    if (!datei.Oeffnen(ziel)) {
        StatustextZeigen("");
        FehlerZeigen(Schreibfehler(1, name));
        return false;
    }
    datei.Schreiben(text);
    // The earlier file is kept under a second name before the new one takes its
    // place, and becomes the backup only once the new file is complete: a failed
    // save leaves both the file and the earlier backup as they were.
    std::string zwischenname;
    if (OptionGesetzt(eoCreateBackups) && DateiVorhanden(name)) {
        zwischenname = ziel + ".bak-neu";
        ::unlink(zwischenname.c_str());
        if (::link(ziel.c_str(), zwischenname.c_str()) != 0) zwischenname.clear();
    }
    if (!datei.Schliessen()) {
        if (!zwischenname.empty()) ::unlink(zwischenname.c_str());
        StatustextZeigen("");
        FehlerZeigen(Schreibfehler(2, name));
        return false;
    }
    if (!zwischenname.empty()) {
        const std::string backup = DateinameZuUtf8(BackupnameErmitteln(name));
        if (::rename(zwischenname.c_str(), backup.c_str()) != 0) ::unlink(zwischenname.c_str());
    }
    block.clear();
    return true;
}

bool TEditor::DateiLaden(const std::string& name) {
    if (Dokument->NurLesen) return false;
    const std::string voll = VollerName(name);
    StatustextZeigen((Deutsch() ? "Lade..." : "Loading...") + voll);
    DateinameSetzen(voll);
    tTextblock block;
    const bool gelesen = DateiInPufferLesen(voll, block);
    if (gelesen && !block.empty()) {
        if (OptionGesetzt(eoOverwriteBlock)) MarkiertenBlockLoeschen();
        // The lines point into the block read; it goes with the last of them.
        auto* geteilt = new tGeteilterText(std::move(block));
        geteilt->Festhalten();
        Dokument->Ladeblock = geteilt;
        try {
            TextEinfuegen(std::string_view(geteilt->Text().data(), geteilt->Text().size() - 1), false);
        } catch (...) {
            Dokument->Ladeblock = nullptr;
            geteilt->Loslassen();
            throw;
        }
        Dokument->Ladeblock = nullptr;
        geteilt->Loslassen();
    }
    StatustextZeigen("");
    UndolisteLeeren();
    RedolisteLeeren();
    Dokument->Unbenannt = false;
    GeaendertSetzen(false);
    AlleAnsichtenNeuZeichnen();
    return gelesen;
}

bool TEditor::DateiSpeichern(const std::string& name) {
    StatustextZeigen((Deutsch() ? "Speichere..." : "Saving...") + name);
    tTextblock block;
    bool ok = GesamttextHolen(block);
    // An empty document is an empty file.
    if (!ok && block.empty()) ok = true;
    if (ok) ok = PufferSchreiben(name, block);
    StatustextZeigen("");
    // A failed save keeps the document modified under its old name: nothing that
    // relies on a successful save may go on.
    if (ok) {
        Dokument->Unbenannt = false;
        GeaendertSetzen(false);
        UndoGespeichertenStandMerken();
        DateinameSetzen(name);
    }
    ZustandGeaendert();
    AutosaveZaehler = AutosaveIntervall;
    return ok;
}

bool TEditor::Sichern() {
    if (!Dokument->Unbenannt) return DateiSpeichern(Dokument->Dateiname);
    std::unique_ptr<tSibSaveDialog> dialog(DateiSpeichernDialogErzeugen(this));
    dialog->Title = Deutsch() ? "Datei speichern" : "Save file as";
    dialog->FileName = Dokument->Dateiname;
    const auto punkt = Dateimaske.find('.');
    dialog->DefaultExt = punkt == std::string::npos ? std::string() : Dateimaske.substr(punkt + 1);
    SpeichernDialogVorbereiten(*dialog);
    if (!dialog->Execute()) return false;
    const std::string name = dialog->DateinameLesen();
    const std::int32_t antwort = UeberschreibenBestaetigen(name);
    // "No" saves nothing, so it must not count as a successful save.
    if (antwort == KnopfAbbrechen || antwort == KnopfNein) return false;
    return DateiSpeichern(name);
}

bool TEditor::SpeichernUnter(const std::string& name) {
    const std::string voll = VollerName(name);
    const std::int32_t antwort = UeberschreibenBestaetigen(voll);
    if (antwort == KnopfAbbrechen || antwort == KnopfNein) return false;
    return DateiSpeichern(voll);
}

std::int32_t TEditor::UeberschreibenBestaetigen(const std::string& name) {
    if (!DateiVorhanden(name)) return KnopfJa;
    const std::string frage = Deutsch() ? std::string("Datei %s existiert bereits. Überschreiben?"_cp)
                                        : std::string("File %s already exists. Overwrite?");
    return FrageZeigen(Ersetzt(frage, name), mtWarning, mbYesNoCancel);
}

bool TEditor::SchliessenAbfragen() {
    if (!Dokument->Geaendert) return true;
    std::string name = Dokument->Dateiname;
    if (name.empty() && Dokument->Unbenannt) name = CaptionLesen();
    const std::string frage = Deutsch() ? "%s wurde modifiziert. Speichern?" : "%s was modified. Save?";
    switch (FrageZeigen(Ersetzt(frage, name), mtInformation, mbYesNoCancel)) {
        case KnopfJa: return Sichern();
        case KnopfNein: return true;
        default: return false;
    }
}

bool TEditor::DarfSchliessen() {
    return !IstDokumenteigentuemer() || SchliessenAbfragen();
}

void TEditor::AutosaveZaehlen() {
    if (!OptionGesetzt(eoAutoSave) || AutosaveIntervall <= 0) return;
    if (AutosaveZaehler > 0) {
        --AutosaveZaehler;
        return;
    }
    if (!Dokument->Unbenannt) Sichern();
    AutosaveZaehler = AutosaveIntervall;
}

}  // namespace km
