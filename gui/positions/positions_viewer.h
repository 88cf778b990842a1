// The positions viewer "Positionen anzeigen": the declared positions as a tree (a
// heading per marker, groups by the dots in the names), and for the selected node its
// name, explanation, period and a table of its sums. From it the user opens the
// positions file at the position's line, copies the data to the clipboard, or chooses
// a position for the booking-record dialog. One window, made on demand and hidden when
// closed. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/tree_view.h"
#include "gui/positions/positions_tree.h"

namespace km {

// The hand-over with the booking-record dialog: the designator it shows (in) and the
// position the user chose (out; empty: none chosen). At most 255 characters each.
inline std::string PositionswahlText;
inline std::string PositionswahlErgebnis;

// The window's slot in the settings' table of placements, and its help topic.
inline constexpr std::int32_t PositionsfensterFormpos = 16;
inline constexpr std::int32_t PositionsfensterHilfethema = 89;

// What the viewer asks of the program. Empty entries do nothing (the data entry reads
// the live tables when no job holds them).
struct tPositionsfensterDienste {
    std::function<void(std::int64_t code)> Befehl;                      // post a bus code
    std::function<void(std::int32_t thema)> Hilfe;                      // a help topic
    std::function<bool(const std::string&, std::int32_t zeile)> DateiOeffnen;  // positions file at a line
    std::function<void(const std::string&)> Protokoll;                  // a line in the log
    // The positions with their sums, or none while they cannot be read (a job holds them).
    std::function<std::optional<tPositionsabbild>()> Daten;
};

class tPositionsansicht : public tVuvurForm {
  public:
    explicit tPositionsansicht(tKomponente* besitzer);
    ~tPositionsansicht() override;

    tTreeView* PositionenBaum = nullptr;
    tLabel* NameAnzeige = nullptr;  // the position's name (bold)
    tLabel* ErklaerungAnzeige = nullptr;  // its explanation
    tLabel* ZeitraumAnzeige = nullptr;  // its period (maroon)
    tMemo* SummenMemo = nullptr;    // the sums
    tLabel* SchnelleingabeBeschriftung = nullptr;  // "Schnell- eingabe"
    tEdit* SchnelleingabeFeld = nullptr;    // quick entry
    tButton* OkKnopf = nullptr;  // "OK"
    tButton* HilfeKnopf = nullptr;  // "Hilfe"
    tButton* ClipKnopf = nullptr;  // ">Clip"
    tButton* AuswaehlenKnopf = nullptr;  // "Auswählen"
    tBitBtn* PositionsdateiKnopf = nullptr;  // "Positionsdatei"

    tPositionsfensterDienste Dienste;

    bool NeuAufbauen = true;  // the next showing refreshes
    bool Auswahlmodus = false;  // opened to choose a position for a booking
    // Set by the choosing opening; the first fill selects the text to select.
    bool ErsteFuellungWaehlt = false;
    std::string AuszuwaehlenderText;
    std::string GemerktePosition;  // the selection's name when the tree was last cleared

    // The nodes the tree shows, in its order, and the data they refer to.
    const std::vector<tPositionsknoten>& Knoten() const { return knoten_; }

    void OutlineAktualisieren();
    void OutlineLoeschen();
    void PositionAktualisieren();
    // Finds and selects the first node whose name contains the text; false when none.
    bool PositionAnzeigen(const std::string& text);
    void Leer();
    // The clipboard text of the selected node (internal text).
    std::string Zwischenablagetext() const;

    void AuswaehlenKnopfOnClick();
    void ClipKnopfOnClick();
    void PositionsdateiKnopfOnClick();
    void PositionenBaumOnDblClick();

    void SetupComponent() override;
    void ZeigenBehandeln() override;
    bool SchliessenErlaubt() override;
    void GroesseGeaendert() override;

  private:
    const tPositionsangabe* GewaehltePosition() const;
    void Waehlen(const tPositionsangabe& p);
    void Melden(std::int64_t code) {
        if (Dienste.Befehl) Dienste.Befehl(code);
    }
    tPositionsabbild abbild_;
    std::vector<tPositionsknoten> knoten_;
};

// The one viewer; null while it does not exist.
inline tPositionsansicht* Positionsansicht = nullptr;

// Makes the viewer when it does not exist, owned by `besitzer`.
tPositionsansicht* PositionsfensterErzeugen(tKomponente* besitzer, const tPositionsfensterDienste& dienste);

// The bus side. Code 20: the viewer for looking (asks first when no position is
// declared: `keinePositionen`); code 26: the modal chooser with PositionswahlText;
// code 23 / 24: clear or refresh the tree when the viewer exists.
void PositionsfensterZeigen(tKomponente* besitzer, const tPositionsfensterDienste& dienste, bool keinePositionen);
void PositionsfensterWaehlen(tKomponente* besitzer, const tPositionsfensterDienste& dienste);
void PositionsfensterLeeren();
void PositionsfensterAktualisieren();
// At a change of the booking year: clear the tree and close the viewer when shown.
void PositionsfensterSchliessen();

}  // namespace km
