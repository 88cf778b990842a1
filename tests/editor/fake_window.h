// A recording stand-in for the window layer and a minimal editor for the tests.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "editor/editor.h"

namespace km::test {

struct AufgezeichneteMeldung {
    std::string text;
    std::int32_t art = 0;
    std::int32_t knoepfe = 0;
    std::int32_t links = -1;
    std::int32_t oben = -1;
};

class TTestEditor : public TEditor {
public:
    // Window state the tests set and read.
    bool Handle = true;
    std::int32_t Invalidierungen = 0;
    std::int32_t Clienthoehe = 400;
    std::int32_t Clientbreite = 600;
    std::int32_t Scrollbarbreite = 16;
    std::int32_t Scrollbarmodus = 3;
    std::int32_t HBereich[3]{};
    std::int32_t VBereich[3]{};
    std::int32_t HPosition = 0;
    std::int32_t VPosition = 0;
    tSchrift Schrift;
    std::int32_t ZeichenPixel = 8;  // width of every character in pixels
    std::int32_t Zeilenpixel = 16;
    tFarbe Controlfarbe = 0xFFFFFF;
    std::int32_t CaretBreite = -1;
    std::int32_t CaretHoehe = -1;
    std::int32_t CaretX = 0;
    std::int32_t CaretY = 0;
    bool CaretSichtbar = false;
    bool Geschlossen = false;
    std::int32_t BildschirmX = 100;  // screen position of the client area
    std::int32_t BildschirmY = 100;
    std::int32_t Bildschirmbreite = 1024;
    std::vector<AufgezeichneteMeldung> Meldungen;
    std::deque<std::int32_t> Antworten;  // answers of the next message boxes
    bool Englisch = false;
    bool ZwischenablageOffen = true;
    std::string Zwischenablage;
    std::int32_t Zustandsaenderungen = 0;
    std::vector<std::pair<std::string, std::string>> Namenswechsel;

    TTestEditor() = default;
    // A new document owned by this editor, with a window of the given size.
    void Einrichten(std::int32_t breite = 80, std::int32_t hoehe = 20) {
        DokumentInitialisieren();
        AnsichtInitialisieren(*this);
        Fensterbreite = breite;
        Fensterhoehe = hoehe;
    }
    // This editor as a further view of `eigentuemer`'s document.
    void AlsWeitereAnsicht(TTestEditor& eigentuemer, std::int32_t breite = 80, std::int32_t hoehe = 20) {
        AnsichtInitialisieren(eigentuemer);
        Fensterbreite = breite;
        Fensterhoehe = hoehe;
    }
    // Lines of the text, read through the line list from both ends.
    std::vector<std::string> Zeilen() const;
    std::vector<std::string> ZeilenRueckwaerts() const;

    void WeitereAnsichtOeffnen() override {}
    void ZustandGeaendert() override { ++Zustandsaenderungen; }
    void DateinameGeaendert(const std::string& alt, const std::string& neu) override {
        Namenswechsel.emplace_back(alt, neu);
    }

    bool FensterhandleVorhanden() const override { return Handle; }
    void Invalidieren() override { ++Invalidierungen; }
    std::int32_t ClienthoeheLesen() const override { return Clienthoehe; }
    std::int32_t ClientbreiteLesen() const override { return Clientbreite; }
    std::int32_t ScrollbarBreiteLesen() const override { return Scrollbarbreite; }
    std::int32_t ScrollbarModusLesen() const override { return Scrollbarmodus; }
    void ScrollbarBereichSetzen(tScrollbar leiste, std::int32_t minimum, std::int32_t maximum,
                                std::int32_t seite) override;
    void ScrollbarPositionSetzen(tScrollbar leiste, std::int32_t position) override;
    void CanvasSchriftSetzen(const tSchrift& schrift) override { Schrift = schrift; }
    const tSchrift& CanvasSchriftLesen() const override { return Schrift; }
    std::int32_t TextbreiteLesen(std::string_view text) override {
        return static_cast<std::int32_t>(text.size()) * ZeichenPixel;
    }
    std::int32_t TexthoeheLesen() override { return Zeilenpixel; }
    tFarbe ControlfarbeLesen() const override { return Controlfarbe; }
    void ControlfarbeSetzen(tFarbe farbe) override { Controlfarbe = farbe; }
    void CaretEntfernen() override { CaretBreite = CaretHoehe = -1; }
    void CaretGroesseSetzen(std::int32_t breite, std::int32_t hoehe) override {
        CaretBreite = breite;
        CaretHoehe = hoehe;
    }
    void CaretPositionSetzen(std::int32_t x, std::int32_t y) override {
        CaretX = x;
        CaretY = y;
    }
    void CaretZeigen() override { CaretSichtbar = true; }
    void CaretVerbergen() override { CaretSichtbar = false; }
    void HostfensterSchliessen() override { Geschlossen = true; }
    void ClientZuBildschirm(std::int32_t& x, std::int32_t& y) const override {
        x += BildschirmX;
        y += BildschirmY;
    }
    std::int32_t BildschirmbreiteLesen() const override { return Bildschirmbreite; }
    std::int32_t MeldungsfensterZeigen(const std::string& text, std::int32_t art, std::int32_t knoepfe) override;
    std::int32_t MeldungsfensterZeigenBei(const std::string& text, std::int32_t art, std::int32_t knoepfe,
                                          std::int32_t links, std::int32_t oben, std::int32_t breite,
                                          std::int32_t hoehe) override;
    std::string Sprachtext(std::string_view deutsch, std::string_view englisch) const override {
        return std::string(Englisch ? englisch : deutsch);
    }
    bool ZwischenablageTextSetzen(const std::string& utf8) override;
    bool ZwischenablageTextLesen(std::string& utf8) override;
};

// A document of the given lines in a fresh editor.
void TextSetzen(TTestEditor& editor, const std::vector<std::string>& zeilen);

}  // namespace km::test
