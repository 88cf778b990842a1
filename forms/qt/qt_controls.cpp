/*
 * Shows a field's text from its start while the focus is elsewhere, and marks the focus-taking
 * control so that tTextanfangFilter acts once at its next focus-in.
 */
#include "forms/qt/qt_controls.h"

namespace km {

void TextanfangZeigen(QLineEdit* feld, QWidget* steuerelement) {
    if (!feld || feld->hasFocus() || steuerelement->hasFocus()) return;
    const QWidget* fokus = feld->window()->focusWidget();
    if (fokus && (fokus == feld || fokus == steuerelement)) return;
    feld->setCursorPosition(0);
    steuerelement->setProperty("kmTextanfang", true);
}

void KombitextSetzen(QComboBox* c, const QString& text) {
    c->setEditText(text);
    TextanfangZeigen(c->lineEdit(), c);
}

}  // namespace km
