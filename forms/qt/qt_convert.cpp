// The layer's colours, fonts and keys in Qt's terms and back.
#include "forms/qt/qt_backend.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>

#include "forms/qt/qt_backend_internal.h"

namespace km {

// The flag decides only for clDefault, clNone and system colours without a case of their own; a
// plain colour is taken apart into its three components. The palette is read at every call, so a
// changed palette takes effect at the next one.
QColor QtFarbe(tFarbe farbe, bool hintergrund) {
    const QPalette p = QApplication::palette();
    if (farbe == clDefault || farbe == clNone) return hintergrund ? p.base().color() : p.text().color();
    if (IstSystemfarbe(farbe)) {
        switch (farbe) {
            case clWindow: return p.base().color();
            case clWindowText: return p.text().color();
            case clHighlight: return p.highlight().color();
            case clHighlightText: return p.highlightedText().color();
            case clBtnFace: return p.button().color();
            case clBtnText: return p.buttonText().color();
            case clInfoBk: return p.toolTipBase().color();
            case clForm: return p.window().color();
            default: return hintergrund ? p.window().color() : p.windowText().color();
        }
    }
    return QColor(RotAnteil(farbe), GruenAnteil(farbe), BlauAnteil(farbe));
}

// Starts from the application's font and changes only what the layer's font states: an empty name
// or "default" keeps the family, a size of zero or less keeps the size. The four style flags are
// set in every case, also to off.
QFont QtSchrift(const tSchrift& s) {
    QFont f = QApplication::font();
    if (s.Name != "default" && !s.Name.empty()) f.setFamily(Q(s.Name));
    if (s.FesteBreite) f.setStyleHint(QFont::Monospace);
    if (s.Groesse > 0) f.setPointSize(s.Groesse);
    f.setBold(s.Fett);
    f.setItalic(s.Kursiv);
    f.setUnderline(s.Unterstrichen);
    f.setStrikeOut(s.Durchgestrichen);
    return f;
}

// The order of the tests matters. Digits of the keypad come first, as the general digit test would
// take them too: Key_5 gives VK_NUMPAD0 + 5 with the keypad flag and the plain digit's code
// without it.
std::uint16_t QtTasteZuVirtuell(int k, bool ziffernblock) {
    if (ziffernblock && k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<std::uint16_t>(VK_NUMPAD0 + (k - Qt::Key_0));
    // Qt's codes for A to Z and 0 to 9 are the characters' ASCII codes, and the virtual keys use
    // the same numbers, so the value passes unchanged.
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<std::uint16_t>(k);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<std::uint16_t>(k);
    // Both sides number the function keys consecutively: Key_F5 is 4 above Key_F1 and becomes
    // VK_F1 + 4.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<std::uint16_t>(VK_F1 + (k - Qt::Key_F1));
    // Other keys of the keypad, such as Enter or the arrows, fall through to the general table
    // below. Without the keypad flag, plus or comma gets there as well and ends at the character
    // lookup.
    if (ziffernblock) {
        switch (k) {
            case Qt::Key_Asterisk: return VK_MULTIPLY;
            case Qt::Key_Plus: return VK_ADD;
            case Qt::Key_Minus: return VK_SUBTRACT;
            case Qt::Key_Slash: return VK_DIVIDE;
            case Qt::Key_Comma:
            case Qt::Key_Period: return VK_DECIMAL;
            default: break;
        }
    }
    switch (k) {
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return VK_TAB;
        case Qt::Key_Clear: return VK_CLEAR;
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Shift: return VK_SHIFT;
        case Qt::Key_Control: return VK_CONTROL;
        case Qt::Key_Alt: return VK_MENU;
        case Qt::Key_Pause: return VK_PAUSE;
        case Qt::Key_CapsLock: return VK_CAPITAL;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Select: return VK_SELECT;
        case Qt::Key_Print: return VK_SNAPSHOT;
        case Qt::Key_Insert: return VK_INSERT;
        case Qt::Key_Delete: return VK_DELETE;
        case Qt::Key_Help: return VK_HELP;
        case Qt::Key_Menu: return VK_APPS;
        case Qt::Key_Meta: return VK_LWIN;
        case Qt::Key_NumLock: return VK_NUMLOCK;
        case Qt::Key_ScrollLock: return VK_SCROLL;
        default: break;
    }
    // Printable keys: the key of the German keyboard that types the character.
    if (k > 0 && k < 0x110000) return TasteFuerZeichen(static_cast<char32_t>(k));
    // Qt's codes for keys without a character begin at 0x01000000, above the last Unicode
    // character 0x10FFFF, so a special key missing from the table gives 0 and is not looked up as
    // a character.
    return 0;
}

tTastenereignis QtTastenereignis(const QKeyEvent& e) {
    tTastenereignis t;
    const int k = e.key();
    t.ToteTaste = k >= Qt::Key_Dead_Grave && k <= Qt::Key_Dead_Longsolidusoverlay;
    // The AltGr key itself counts too, whether or not its own event already carries the modifier.
    t.AltGr = (e.modifiers() & Qt::GroupSwitchModifier) || k == Qt::Key_AltGr;
    // AltGr is reported in its own field, so its bit is taken out of the shift state.
    t.Umschalt = static_cast<tUmschaltzustand>(Umschaltung(e.modifiers()) & ~ssAltGr);
    t.Text = S(e.text());
    // A dead key and AltGr alone get no virtual key; Taste then keeps its initial value.
    if (!t.ToteTaste && k != Qt::Key_AltGr) t.Taste = QtTasteZuVirtuell(k, (e.modifiers() & Qt::KeypadModifier) != 0);
    return t;
}

}  // namespace km
