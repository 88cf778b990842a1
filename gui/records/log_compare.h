// Comparison of logged file versions: the logging folders of the current year under
// "<year>/Protok", the files of an older and a newer folder side by side with the
// result of a line-by-line comparison, either version in the editor and a pair handed
// to the user's own comparison program (tProtokollvergleich).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accounts/bookings/file_compare.h"
#include "forms/controls.h"
#include "forms/list_view.h"

namespace km {

inline constexpr std::int32_t VergleichsdialogHilfethema = 98;
inline constexpr const char* KeineProtokollverzeichnisseText =
    "Es liegen f\xFCr das aktuelle Buchungsjahr noch keine Protokoll-Verzeichnisse vor. Um diese Funktion zu "
    "nutzen, m\xFCssen Sie die Protokollieren von Eingabedateien aktivieren (Einstellungen-Buch Indexzunge "
    "\"Protok\") und mehrere Sitzungen abwarten.";

// One logging folder (tVerzeichnisliste): its name and its time.
struct tVerzeichnisliste {
    std::string Name;  // internal text
    std::int64_t Zeit = 0;
};
// One file of a logging folder (tProtokdateiListe).
struct tProtokdateiListe {
    std::string Name;  // internal text
    bool Gefunden = false;
};

// The folders below `protokverzeichnis` (internal text) that do not begin with '.', in
// ascending time; equal times keep the order of their names.
std::vector<tVerzeichnisliste> ProtokollverzeichnisseLesen(const std::string& protokverzeichnis);
// The names a folder list shows: all, or (with a name) those after that folder; none
// when it is not listed.
std::vector<std::string> VerzeichnislisteEintragen(const std::vector<tVerzeichnisliste>& liste,
                                                   const std::string* nach);
// Inserts the name before the first whose capitals sort after its own.
void DateiEinordnen(std::vector<tProtokdateiListe>& liste, const std::string& name);
// The files (not folders) of a folder, ordered by DateiEinordnen.
std::vector<tProtokdateiListe> DateilisteLesen(const std::string& verzeichnis);
// "untersch.", "identisch", "inhaltl. id.", "ergänzt"; empty for a read failure.
std::string DateivergleichText(tDateivergleich v);

// What the window needs of the program around it.
struct tVergleichsdienste {
    std::function<std::string()> AktJahr;  // the current year's directory name
    std::function<std::string()> Arbeitsverzeichnis;  // the firm directory, internal text
    std::function<std::string()> Vergleichsprogramm;  // the setting Dateivergleichsprogramm
    std::function<void(const std::string&, std::int32_t)> Meldung;
    std::function<void(std::int32_t)> Hilfe;
    std::function<void()> Piepton;
    // Opens the file (relative to the firm directory) in a bookkeeping editor.
    std::function<void(const std::string&)> Oeffnen;
    // Starts the program with its arguments without a shell and calls `fertig` on the
    // GUI thread once it has ended (false: it could not be started).
    std::function<void(const std::vector<std::string>&, std::function<void(bool)> fertig)> Starten;
    std::function<void()> Geschlossen;
};

class tProtokollvergleich : public tVuvurForm {
  public:
    tProtokollvergleich(tKomponente* besitzer, tVergleichsdienste dienste);
    ~tProtokollvergleich() override;

    tLabel* AeltereBeschriftung = nullptr;
    tListBox* AeltereListe = nullptr;  // older folders
    tLabel* NeuereBeschriftung = nullptr;
    tListBox* NeuereListe = nullptr;  // newer folders
    tListView* DateienListe = nullptr;
    tButton* AelterEditorKnopf = nullptr;  // "Editor", older file
    tButton* VergleichenKnopf = nullptr;  // "2 Dateien vergleichen"
    tButton* NeuerEditorKnopf = nullptr;  // "Editor", newer file
    tButton* HilfeKnopf = nullptr;  // "Hilfe"
    tButton* SchliessenKnopf = nullptr;  // "Schließen"

    bool Neuladen = true;
    bool Offen = false;
    std::vector<tVerzeichnisliste> Verzeichnisse;
    std::vector<tProtokdateiListe> AlteDateien, NeueDateien;
    std::string AlterOrdner, NeuerOrdner;  // chosen folders, internal text
    std::string Jahr;  // the year directory the folders were read from
    bool VergleichLaeuft = false;

    void DateivergleichAktualisieren();
    void DateienVergleichen();
    void AddItem(const std::string& alt, const std::string& status, const std::string& neu);
    void ChangeItem(std::int32_t zeile, const std::string& alt, const std::string& status, const std::string& neu);
    // The paths of a row's two files, relative to the firm directory.
    std::string _AltName(std::int32_t zeile) const;
    std::string _NeuName(std::int32_t zeile) const;
    void ZweiDateienVergleichen();
    void ColumnBreiten();
    // Before the menu shows the window: in another year than its folders', they are read anew.
    void JahrPruefen();

    void AltenOrdnerGewaehlt();
    void NeuenOrdnerGewaehlt();
    void ZeileGewaehlt();
    void EditorAlt();
    void EditorNeu();

    void SetupComponent() override;
    void ZeigenBehandeln() override;
    bool SchliessenErlaubt() override;
    void GroesseGeaendert() override;

  private:
    std::string Protokverzeichnis() const;
    void Vorbereiten();
    void KnoepfeSetzen();
    tVergleichsdienste dienste_;
    // Cleared when the window goes, so a comparison program that ends later finds it gone.
    std::shared_ptr<tProtokollvergleich*> selbst_;
    // The fitted form's distances, noted at the first showing, that a resize keeps.
    std::int32_t knopfUnten_ = -1, listeRechts_ = 0, listeAbstand_ = 0;
};

inline tProtokollvergleich* Vergleichsfenster = nullptr;

}  // namespace km
