// Qt's own texts in German: the buttons of standard boxes, the file and font dialogs and
// the context menus of text fields. The Qt backend loads them when the layer's language
// is set to German (SpracheSetzen); a program without the layer's language calls it once,
// right after making its QApplication.
#pragma once

namespace km {

// Installs Qt's German translations from the Qt installation (Debian package
// qt6-translations-l10n); false when they are not installed, and Qt stays English.
bool QtUebersetzungenLaden();

}  // namespace km
