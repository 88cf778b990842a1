// The general editor: the layer every editor of the program is built on. It decides the
// wrap column, owns the 250 ms timer, and holds the fields of the services above soft
// wrap (fonts, colours, file watch and backup, line ends, deleted lines, search words);
// its questions and notices take their texts from operations the language layer fills.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "editor/files/auto_backup.h"
#include "editor/files/code_page_commands.h"
#include "editor/document/deleted_texts.h"
#include "editor/files/file_watch.h"
#include "editor/general/font_table.h"
#include "editor/search/search_words.h"
#include "editor/general/wrap_editor.h"
#include "forms/services.h"

namespace km {

enum class tBlockType : std::uint8_t { bt_SingleLine, bt_NormalBlock, bt_ColumnBlock };

// Shape numbers of the mouse pointer.
inline constexpr std::int16_t crDefault = 0;
inline constexpr std::int16_t crHourGlass = -11;

class TGeneralEditor;

// The editor's timer: a tick never enters the editor while an earlier one is inside.
class tGeneralTimer : public tVuvurTimer {
public:
    tGeneralTimer(TGeneralEditor& editor);
    bool Beschaeftigt = false;
    void Zeitschritt() override;

private:
    TGeneralEditor& editor_;
};

class TGeneralEditor : public TWrapEditor, private tDateiwacheWirt {
public:
    explicit TGeneralEditor(tKomponente* besitzer);
    ~TGeneralEditor() override;

    // ---- Operations this layer adds, in the order of the class table ----
    virtual void NormalfarbeSetzen(tFarbe farbe);
    virtual bool DateisperreVerwenden() { return false; }
    bool SpeichernUnter(const std::string& name) override;
    virtual void NeuerDateiname();
    virtual void VorDemLaden(const std::string& /*name*/) {}
    virtual void SchriftlisteGeladen() {}
    virtual void SchriftNummerWaehlen(std::int32_t& eintrag, std::int32_t nummer);
    virtual void SchriftInAllenAnsichten(std::int32_t nummer);
    virtual void SchriftAnwenden(std::int32_t nummer);
    virtual void SchriftDialog(std::int32_t& eintrag);
    virtual void SchriftGewechselt(std::int32_t /*nummer*/) {}
    virtual void SchriftEintragNeu(std::int32_t /*nummer*/, bool /*zweiter*/) {}
    virtual void BlockfarbenSetzen();
    virtual void FarbenTauschen();
    virtual void SteuerzeichenFaerben(PLine zeile, std::vector<TColorIndex>& farben, std::int32_t erste,
                                      std::int32_t letzte);
    virtual void StandardfarbenSetzen();
    virtual void BefehlOF() {}
    virtual void SuchwortGefunden() {}
    virtual tSteuerelement* SuchwortEingabefeld() { return nullptr; }
    virtual std::string SicherungsdateinameErmitteln();
    virtual bool SicherungskopieSchreiben();
    virtual std::uint8_t MausradZeilen() const { return 3; }
    virtual char Tausendertrennzeichen() const = 0;
    virtual char Dezimaltrennzeichen() const = 0;
    virtual void Zeittakt();
    virtual bool DateiNeuLaden();
    virtual bool StatusAktualisieren(bool /*erzwingen*/) { return false; }
    virtual void FensterMinimiert() {}
    virtual bool WordstarZusatztaste(tTastencode& /*code*/) { return false; }
    virtual bool CuaZusatztaste(tTastencode code, bool rest);
    virtual void SpaltenblockUmschalten();
    virtual void ZeilenendeSetzen(tFileReturnType wert);
    virtual void MeldungSpalteEinfuegen(std::string& text) = 0;
    virtual void MeldungKeineSpalte(std::string& text) = 0;
    virtual void MeldungDateiGeaendert(std::string& text) = 0;
    virtual void MeldungKeineTextdatei(std::string& text) = 0;
    virtual void MeldungNichtVeraendert(std::string& text) = 0;
    virtual void StrgName(std::string& text) = 0;
    virtual void MeldungSchreibgeschuetzt(std::string& text) = 0;
    virtual void MeldungDocNurLesen(std::string& text) = 0;
    virtual void MeldungDruckfehler(std::string& text) = 0;
    virtual void WortAnPosition(std::string& text, PLine zeile, std::int32_t spalte, bool rest);
    virtual void WortInZeile(std::string& text, std::int32_t zeile, std::int32_t spalte, bool rest);
    virtual void MenuepunkteAktualisieren(tMenuepunkt* /*punkt*/) {}
    virtual void ZeilenumbruchSetzen(bool an);
    virtual void SchnappschussZurueckholen();

    // ---- Replaced operations ----
    void SetupComponent() override;
    void SetupShow() override;
    void BeiMausNieder(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void BeiMausBewegung(tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void BeiMausHoch(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void MenueBefehl(tMenuepunkt& punkt) override;
    void Nachricht1033(tNachricht& nachricht) override;
    bool BloeckeBleibend() const override;
    bool EinfuegungMarkieren() const override;
    bool MausauswahlErlaubt() const override { return !BlockmarkierungLaeuft; }
    void BlockKopieren() override;
    void NurLesenSetzen(bool nurLesen) override;
    void DokumentInitialisieren() override;
    void AnsichtInitialisieren(TEditor& eigentuemer) override;
    void VorUmbruch(PLine zeile) override;
    void FarbeSetzen(std::int32_t nummer, tFarbe farbe) override;
    tFarbe FarbeZuIndex(std::int32_t index) const override;
    bool DarfSchliessen() override;
    bool DateiLaden(const std::string& name) override;
    // Loads a template's text as the start of the new file `name`: the lock and the
    // read-only state are those of `name`, never the template's, which other windows
    // may hold or make new files from at the same time.
    bool VorlageAlsNeueDateiLaden(const std::string& vorlage, const std::string& name);
    bool DateiSpeichern(const std::string& name) override;
    bool SchliessenAbfragen() override;
    bool DateitextAnnehmen(const tTextblock& block) override;
    void AutosaveZaehlen() override;
    void TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) override;
    void ZeichenEingabe(char& zeichen, std::int32_t wiederholung) override;
    bool WordStarTaste(tTastencode& code, std::uint32_t& praefix) override;
    void AktuelleZeileLoeschen() override;
    // Line-end forms and the Word import on the file's bytes.
    void NachDateiLesen(tTextblock& block) override;
    void VorDateiSchreiben(tTextblock& text) override;
    // Markup, control characters, line-end cell, position marker and search words.
    void SpaltenfarbenErmitteln(PLine zeile, std::vector<TColorIndex>& farben, std::vector<std::uint8_t>& attribute,
                                std::int32_t erste, std::int32_t letzte) override;
    void AnzeigetextAnpassen(PLine zeile, std::string& text) override;
    // The colours derived from the text colour follow it.
    void TextfarbeSetzen(tFarbe farbe) override;
    void BisZeilenendeLoeschen() override;

    // ---- Commands and keys of this layer (general_commands.cpp) ----
    bool CuaTaste(tTastencode& code, std::uint32_t& praefix) override;
    bool StandardTaste(tTastencode& code, std::uint32_t& praefix) override;
    // The prefix joins the code (and is cleared unless the key was Ctrl or Shift
    // alone), then CuaZusatztaste decides.
    bool CuaZusatztasteAufrufen(tTastencode& code, std::uint32_t& praefix, bool rest);
    void BlockEinAuskommentieren();
    // One step of a box line from the cursor cell towards `richtung` (the virtual key
    // 37 left, 38 up, 39 right, 40 down); only while the DOS code page is shown.
    void LinieZiehen(std::int32_t richtung, bool doppelt);
    void AbsatzendeUmschalten();
    void AlleAnsichtenSeiteAbwaerts();
    void AlleAnsichtenSeiteAufwaerts();
    void AlleAnsichtenAnfang();
    void AlleAnsichtenEnde();
    void AlleAnsichtenZeileAbwaerts();
    void AlleAnsichtenZeileAufwaerts();
    // Ctrl+Shift+W and Z, Alt+PgUp, PgDn, End and Home: the commands on all views.
    bool AlleAnsichtenTaste(tTastencode code);
    // Ctrl+K D and Ctrl+K X: a changed text is saved; then all views close.
    void SichernUndSchliessen();
    // Ctrl+Q T: deletes up to the next punctuation, across the soft-broken lines of
    // the paragraph, and keeps the text for Ctrl+U.
    void SatzendeLoeschen();
    void WortRechtsLoeschen() override;
    void TextAnCursorEinfuegen(std::string_view text, bool markieren) override;
    bool Einfuegen() override;
    void SuchenDialog() override;
    void ErsetzenDialog() override;
    void SuchtextVorbereiten(std::string& text) override;
    void BlockInDateiSchreiben() override;
    void ScrollbarBereicheSetzen() override;

    // The user gives the write right away (menu command): a modified text is saved first.
    void SchreibrechtAbgeben();
    // The file-watch level: 0 every 10 s, 1 every 2 s, 2 every 0.5 s.
    void PruefintervallSetzen(std::int32_t stufe);
    // Ctrl+U: puts the next entry of the deleted-text list back at the cursor.
    void MuellEintragEinfuegen();
    // After every typed character, key and mouse release: the sum of a marked column
    // block of numbers, offered to the status display and to Ctrl+U.
    void SpaltensummeBilden();

    // ---- Fonts ----
    // The font of entry n (0: the default of the shown code page) becomes the current one.
    tSchrift SchriftWaehlen(std::int32_t n);
    // The previous / next font that suits the shown code page, in all views.
    void VorherigeSchrift(std::int32_t& n);
    void NaechsteSchrift(std::int32_t& n);

    // ---- Colours ----
    // The position marker around the cursor on or off.
    void PositionsmarkeSetzen(bool an);

    // ---- Search words (text in UTF-8, words separated by ";") ----
    bool SuchwoerterSetzen(std::string_view text);
    void ZumSuchwortSpringen(std::string_view text, bool vorwaerts);
    void SuchwoerterFaerben(PLine zeile, std::vector<TColorIndex>& farben, std::int32_t erste, std::int32_t letzte);
    // The words of the control SuchwortEingabefeld names, applied after every load.
    void SuchwoerterAusEingabefeld();

    // The wheel turned by `delta` (120 per notch); the window layer reports it here.
    void MausradGedreht(std::int32_t delta);
    void BeiMausrad(std::int32_t delta, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    // The pointer shape; the hourglass comes and goes without losing the shape before it.
    void MauszeigerSetzen(std::int16_t form);
    std::int16_t MauszeigerLesen() const { return AktuellerMauszeiger; }

    // ---- Unit routines ----
    void SchnappschussNehmen();
    void AufBlockReduzieren();

    // ---- Fields (see the class description: options, colours, file state, timer,
    // backup, fonts, commands, mouse, deleted lines, column sum, snapshot, document) ----
    bool SpaltenPruefen = true;
    bool EinfuegungMarkiertLassen = true;
    bool EinfuegungCursorAmAnfang = false;
    bool KlickHebtLeerblockAuf = false;
    bool BlockkopieUnmarkiert = false;
    bool EntfLaesstBlock = false;
    bool SuchwortUebernehmen = false;
    bool SteuerzeichenZeigen = false;
    bool ZeilenendenWandeln = false;
    bool WordErkennen = false;
    bool WordAnsiAnzeigen = true;
    bool Zeilenmarkierung = false;
    tFarbe Normalfarbe = 0xFFFFFF;
    tFarbe Schreibschutzfarbe = 0xD3D3D3;
    tFileReturnType Zeilenende = fr_PC;
    bool WordKonvertiert = false;
    // The file watch and the write lock; the automatic backup.
    tDateiwache Wache;
    tAutoSicherung Sicherung;
    std::unique_ptr<tGeneralTimer> Zeitgeber;
    std::int32_t Takte = 0;
    std::int32_t RuheTakte = 0;
    std::int32_t TakteSeitZeichen = 0;
    std::int32_t TakteSeitMausbewegung = 0;
    bool Minimiert = false;
    bool Fokussiert = false;
    // The fonts of edifonts.ini, the chosen and the current entry, the defaults.
    tSchrifttabelle Schrifttabelle;
    TEditorPos VorherigePosition{1, 1};
    std::string Kommentarzeichen = "..";
    std::uint8_t Satzzeichenmodus = 2;
    std::string Praefixanzeige;
    bool PraefixanzeigeAktiv = false;
    bool BlockmarkierungLaeuft = false;
    bool Positionsmarke = false;
    bool PositionsmarkeKreuz = true;
    TSelectMode MausAuswahlmodus = smNonInclusiveBlock;
    bool MaustasteGedrueckt = false;
    std::int16_t Mauszeiger = crDefault;
    tMenuepunkt* Popupmenue = nullptr;
    tPunkt PopupPosition{0, 0};
    // The texts the delete commands removed, for Ctrl+U; emptied when the editor may close.
    tMuellliste Muell;
    std::string Spaltensumme;
    bool SpaltensummeGueltig = false;
    std::array<bool, 256> Zahlzeichen{};
    std::unique_ptr<tTextblock> Schnappschuss;
    TEditorPos SchnappschussPosition{1, 1};
    bool BlockkopieLaeuft = false;

    // ---- Document fields: held by the document's owner view, read through it ----
    struct tDokumentfelder {
        tSuchwortzustand Suchwortzustand;
        bool SuchwortSprung = false;
        bool Zeilenumbruch = false;
        tFileReturnType DokumentZeilenende = fr_PC;
        bool DokumentWordKonvertiert = false;
        bool AuszeichnungFaerben = false;
    };
    tDokumentfelder& Dokumentfelder();
    bool ZeilenumbruchLesen() { return Dokumentfelder().Zeilenumbruch; }

private:
    // What the file watch asks of the editor.
    std::string WacheDateiname() const override;
    bool WacheGeaendert() const override;
    bool WacheNurLesen() override { return NurLesenPruefen(); }
    void WacheNurLesenSetzen(bool nurLesen) override { NurLesenSetzen(nurLesen); }
    bool WacheNeuLaden() override { return DateiNeuLaden(); }
    bool WacheAenderungUebernehmen() override;
    bool WacheSperreVerwenden() override { return DateisperreVerwenden(); }
    void WacheStatusAktualisieren(bool sofort) override { StatusAktualisieren(sofort); }
    tDokumentfelder eigeneDokumentfelder_;
    std::int16_t AktuellerMauszeiger = crDefault;
    bool BlockVorKlick = false;
};

// The shape of a text block for the paste check: 0 one line, 1 lines of different
// lengths, 2 all lines of one length.
std::int32_t SpaltenformErmitteln(std::string_view text);
// The search text after its escapes: "^" makes the next character a control character,
// "#" with three digits the character of that code.
std::string SuchtextEscapesAufloesen(std::string text);
// The box-drawing character of the DOS code page for a set of arms (1 up, 2 down,
// 4 left, 8 right single; 16, 32, 64, 128 the same double), and the arms of a character.
unsigned char Rahmenzeichen(std::uint8_t arme);
std::uint8_t RahmenzeichenArme(unsigned char zeichen);

// Path routines of the unit.
std::string TextInGrossbuchstaben(std::string text);
std::string VerzeichnisAusPfad(const std::string& pfad);
std::string DateinameAusPfad(const std::string& pfad);
std::string PfadMitDatenverzeichnis(const std::string& name);

}  // namespace km
