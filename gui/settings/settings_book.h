// The logic of the settings book: the fields of its pages filled from the live settings,
// read back into them, the VAT and period grids, the fields that act at once, and the
// close with its question and the partial write of sections "NB" (with the programs)
// and "D3". Field texts are held as the controls show them (UTF-8); the book's window
// only shows them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/settings_record.h"
#include "gui/programs/program_page.h"

namespace km {

inline constexpr std::int32_t EinstellungsbuchSeiten = 11;
// Tab captions and headings of the pages, and the help topic of each.
extern const std::array<const char*, EinstellungsbuchSeiten> EinstellungsbuchReiter;     // internal text
extern const std::array<const char*, EinstellungsbuchSeiten> EinstellungsbuchUeberschrift; // internal text
extern const std::array<std::int32_t, EinstellungsbuchSeiten> EinstellungsbuchHilfethemen;
inline constexpr std::int32_t SeiteNamen = 1, SeiteProgramm = 2, SeiteEdVerhalten = 10;

inline constexpr const char* EinstellungenUebernehmenFrage = "Sollen die ver\xE4nderten Einstellungen \xFC"
                                                             "bernommen werden?";

// The change-over list: "von 98 auf 99", "von 99 auf 00", "von 00 auf 01" … "von 35 auf 36".
std::vector<std::string> UmstellungsListe();
// A VAT rate factor as the grid shows it: percentage with one decimal and a comma, empty for 0.
std::string MwstSatzText(double faktor);
// The text typed as a number (commas become points, surrounding blanks ignored); false
// when it is no number. An empty text gives 0.
bool ZahlPruefen(const std::string& text, double& wert);

struct tEinstellungsfelder {
    // Mwst/Euro.
    std::array<std::array<std::string, 4>, MwstZeitraeume> MwstZellen{};
    std::string Umrechnungskurs;
    std::int32_t Umstellung = 0;  // item index of the change-over list
    bool Rappenrundung = false, MwstAltAlgoTest = false, MwstAbsolut = false;
    std::int32_t Land = -1;
    // Namen.
    std::string Firma, Steuerberater, SteuerNr, DatevBerater, DatevMandant, Benutzerkennung;
    // Computer.
    std::int32_t Prioritaet = 3;
    bool AlteUnterpunkteLoeschen = false, KontonummernBevorzugen = false, SortiereAnzbuch = false,
         NurBebuchteKonten = false;
    std::string AnzahlKonten = "alle";
    std::string KTextlen = "60";
    std::string ZeriBinary;
    // Formate.
    std::string PlatzBuchungstexte, DMStellen, Gegenstandsstellen;
    bool Hochkomma = false, GegIgnoriereGrossKlein = false, GegAusfuehrlich = false,
         BelegnummerVerpflichtend = false, WinTrotzdemIBM = false;
    std::vector<std::string> Anfangstext;
    // Mehrplatz.
    bool EditorWorkgroups = false, NachTOKkopieren = false, EditorAutoAktualisieren = false;
    std::string Leseversuche = "1";
    std::int32_t AutoFrequenz = 1;
    // Protok.
    std::int32_t Protokollfunktion = 0;
    std::array<bool, 7> ProtokollEdtyp{};
    bool Protokollkommentar = false;
    std::string Vergleichsprogramm;
    bool VergleichViaZeri = false;
    // Giro.
    std::vector<std::string> Girokonten;
    std::int32_t Girokonto = -1;
    std::string Bankname, Iban, Bic, Kontoinhaber;
    // Whether the typed IBAN and BIC can be stored, and what is wrong when not.
    bool IbanGueltig = true, BicGueltig = true;
    std::string GiroHinweis;
    // Zeitraum.
    std::array<std::array<std::string, 3>, ZeitraumAnzahl> Zeitraumzellen{};
    std::int32_t Sitzungsperiode = 2;
    // Rozedar.
    std::string FinanzamtNr, RozedarPfad, AnzahlArbeitnehmer;
    std::int32_t UstZeitraum = 0, LstZeitraum = 0;
    bool UstAuchVorStichtag = false, LstAuchVorStichtag = false;
    // Programm: the program page's texts as shown (its lists are the window's memos).
    std::string Programmname, Vorlage, Ausgabepfad, Ifbedingungen;
    bool Meckern = false, ABnachEBkopieren = false, JedesDatumZulassen = false;
    // Ed-Verhalten.
    tFeeling Feeling{};
    std::string AutoBackupVerzeichnis;
};

// What the book needs of the program around it. Empty entries do nothing; the
// settings-file entries default to the live settings file.
struct tEinstellungsbuchDienste {
    std::function<void(const std::string&, std::int32_t)> Meldung;  // internal text, kind
    std::function<bool(const std::string&)> Frage;                   // "Ja" / "Nein"
    std::function<void(const std::string&)> Fehlerzeile;             // to the front end
    std::function<void(std::int64_t, std::int64_t)> Posten;         // main window commands
    std::function<void()> NameGeaendert;  // the firm's name or adviser changed: the caption follows
    std::function<bool()> Geaendert;      // "NB" with the programs or "D3" differ from the file
    std::function<bool()> Speichern;      // writes "NB" with the programs and "D3"
    std::function<void()> NBZuruecklesen; // reads "NB" with the programs back from the file
    // The chart's giro accounts for the bank page (list texts and chart indexes).
    std::function<std::vector<std::pair<std::string, std::int32_t>>()> Girokonten;
};

// The live-settings-file forms of the last three services.
bool EinstellungenGeaendert();
bool EinstellungenNBundD3Speichern();
void EinstellungenNBZuruecklesen();

enum class tBuchschluss : std::uint8_t { OK, Abbrechen, Fenster };

class tEinstellungsbuch {
  public:
    explicit tEinstellungsbuch(tEinstellungsbuchDienste dienste);

    tEinstellungsfelder Felder;
    tProgrammseite Programmseite;
    bool Gezeigt = false;
    bool NeuLaden = true;
    std::int32_t Seite = 0;

    // First showing after a reload: keeps the values to return to on "Abbrechen" and
    // fills every field.
    void Zeigen(std::int32_t aktuellesProgramm);
    void EinstellungenAnzeigen();
    void MwstSeiteAnzeigen();
    void GirokontenAnzeigen();
    void ZeitraeumeAnzeigen();
    void EinstellungenUebernehmen();
    void MwstTabelleUebernehmen();
    void ZeitraeumeUebernehmen();
    void Schliessen(tBuchschluss wie);

    // The fields that act at once.
    void UmrechnungskursGeaendert(const std::string& text);
    void LandGewaehlt(std::int32_t index);
    void FirmaGeaendert(const std::string& text);
    void SteuerberaterGeaendert(const std::string& text);
    void SteuerNrGeaendert(const std::string& text);
    void PrioritaetGeaendert(std::int32_t wert);
    void ProtokollfunktionGewaehlt(std::int32_t index);
    void GirokontoGewaehlt(std::int32_t index);
    void BanknameGeaendert(const std::string& text);
    // An IBAN or BIC is stored only when it is right (or empty); the field shows why not.
    void IbanGeaendert(const std::string& text);
    void BicGeaendert(const std::string& text);
    void KontoinhaberGeaendert(const std::string& text);
    // The buttons.
    void StandardPrioritaetClick() { PrioritaetGeaendert(3); }
    void MonatsClick();
    void QuartalsClick();
    void TabReihenfolgeClick(std::int32_t modus);

  private:
    tEinstellungsbuchDienste d_;
    // The live values when the book was shown, for "Abbrechen".
    tDaten daten_;
    tDaten2 daten2_;
    tDaten3 daten3_;
    tNeueNotebookdaten nb_;
    tNeueNotebookdaten2 nb2_;
    bool kontonummernBevorzugen_ = false;
    std::vector<std::int32_t> girokontoIndex_;

    void Meldung(const std::string& text) const;
    // "Abbrechen": every setting the book writes gets its value from when it was shown.
    void WerteBeimZeigenHerstellen();
    void GiroFelderPruefen();
    // A message naming the entry when its IBAN or BIC field holds what was not stored.
    void GiroEingabePruefen();
};

}  // namespace km
