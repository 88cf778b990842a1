// What the editor control asks of the window layer: one narrow class, so that the
// editor's logic runs against a recording stand-in in tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace km {

using tFarbe = std::uint32_t;

// A font as the editor hands it on: face, point size and character set (255 = OEM).
struct tSchrift {
    std::string Name = "DEFAULT";
    std::int32_t Groesse = 12;
    std::int32_t Zeichensatz = 0;
};

enum class tScrollbar : std::uint8_t { Horizontal, Vertikal };

class tEditorFenster {
public:
    virtual ~tEditorFenster() = default;

    virtual bool FensterhandleVorhanden() const = 0;
    virtual void Invalidieren() = 0;
    // Client area in pixels.
    virtual std::int32_t ClienthoeheLesen() const = 0;
    virtual std::int32_t ClientbreiteLesen() const = 0;
    virtual std::int32_t ScrollbarBreiteLesen() const = 0;
    // 0 none, 1 bottom only, 2 right only, 3 both.
    virtual std::int32_t ScrollbarModusLesen() const = 0;
    virtual void ScrollbarBereichSetzen(tScrollbar leiste, std::int32_t minimum, std::int32_t maximum,
                                        std::int32_t seite) = 0;
    virtual void ScrollbarPositionSetzen(tScrollbar leiste, std::int32_t position) = 0;

    // The canvas font and the pixel metrics of a text in it.
    virtual void CanvasSchriftSetzen(const tSchrift& schrift) = 0;
    virtual const tSchrift& CanvasSchriftLesen() const = 0;
    virtual std::int32_t TextbreiteLesen(std::string_view text) = 0;
    virtual std::int32_t TexthoeheLesen() = 0;

    virtual tFarbe ControlfarbeLesen() const = 0;
    virtual void ControlfarbeSetzen(tFarbe farbe) = 0;

    // The caret (no drawing of its own; the editor paints it).
    virtual void CaretEntfernen() = 0;
    virtual void CaretGroesseSetzen(std::int32_t breite, std::int32_t hoehe) = 0;
    virtual void CaretPositionSetzen(std::int32_t x, std::int32_t y) = 0;
    virtual void CaretZeigen() = 0;
    virtual void CaretVerbergen() = 0;

    // The host window.
    virtual void HostfensterSchliessen() = 0;
    // Client point (y measured down from the top) to screen coordinates.
    virtual void ClientZuBildschirm(std::int32_t& x, std::int32_t& y) const = 0;
    virtual std::int32_t BildschirmbreiteLesen() const = 0;

    // Modal message box; kinds 0 warning, 1 error, 2 information, 3 question; button
    // sets 2, 3 Yes/No, 4 OK, 11 Yes/No/Cancel; answers 6 Yes, 7 No, 1 OK, 2 Cancel.
    virtual std::int32_t MeldungsfensterZeigen(const std::string& text, std::int32_t art, std::int32_t knoepfe) = 0;
    // The same box of a given size at a given screen place.
    virtual std::int32_t MeldungsfensterZeigenBei(const std::string& text, std::int32_t art, std::int32_t knoepfe,
                                                  std::int32_t links, std::int32_t oben, std::int32_t breite,
                                                  std::int32_t hoehe) = 0;
    // A language text: the German one, or the English one for another language.
    virtual std::string Sprachtext(std::string_view deutsch, std::string_view englisch) const = 0;

    // The clipboard's plain text in UTF-8; false when the clipboard cannot be opened.
    virtual bool ZwischenablageTextSetzen(const std::string& utf8) = 0;
    // false when it cannot be opened; an empty text when it holds none.
    virtual bool ZwischenablageTextLesen(std::string& utf8) = 0;
};

}  // namespace km
