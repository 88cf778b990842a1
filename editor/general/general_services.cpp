// The general editor's services around painting and searching: the colours shared by
// all general editors and the colouring laid over each painted line, the search words
// with their jump, and the sum of a marked column of numbers.
#include <algorithm>

#include "base/beep.h"
#include "base/text/code_pages.h"
#include "editor/general/general_editor.h"
#include "editor/view/markup_colours.h"
#include "forms/colours.h"

namespace km {

// ---- Colours ----

void TGeneralEditor::StandardfarbenSetzen() {
    km::StandardfarbenSetzen(Normalfarbe);
}

void TGeneralEditor::BlockfarbenSetzen() {
    km::BlockfarbenSetzen(*this);
}

void TGeneralEditor::FarbenTauschen() {
    km::FarbenTauschen(*this, Normalfarbe);
    NormalfarbeSetzen(Normalfarbe);
    Invalidieren();
}

void TGeneralEditor::TextfarbeSetzen(tFarbe farbe) {
    TWrapEditor::TextfarbeSetzen(farbe);
    StandardfarbenSetzen();
    BlockfarbenSetzen();
}

void TGeneralEditor::PositionsmarkeSetzen(bool an) {
    km::PositionsmarkeSetzen(*this, Positionsmarke, an);
}

void TGeneralEditor::SteuerzeichenFaerben(PLine zeile, std::vector<TColorIndex>& farben, std::int32_t erste,
                                          std::int32_t letzte) {
    km::SteuerzeichenFaerben(*this, zeile, farben, erste, letzte, Zeilenmarkierung, SteuerzeichenZeigen);
}

void TGeneralEditor::SpaltenfarbenErmitteln(PLine zeile, std::vector<TColorIndex>& farben,
                                            std::vector<std::uint8_t>& attribute, std::int32_t erste,
                                            std::int32_t letzte) {
    TWrapEditor::SpaltenfarbenErmitteln(zeile, farben, attribute, erste, letzte);
    if (Dokumentfelder().AuszeichnungFaerben) AuszeichnungFaerben(*this, zeile, farben, attribute, erste, letzte);
    SteuerzeichenFaerben(zeile, farben, erste, letzte);
    if (Positionsmarke) PositionsmarkeFaerben(*this, zeile, farben, erste, letzte, PositionsmarkeKreuz);
    SuchwoerterFaerben(zeile, farben, erste, letzte);
}

void TGeneralEditor::AnzeigetextAnpassen(PLine zeile, std::string& text) {
    TWrapEditor::AnzeigetextAnpassen(zeile, text);
    if (SteuerzeichenZeigen) SteuerzeichenAnzeigen(text);
}

// ---- Search words ----

bool TGeneralEditor::SuchwoerterSetzen(std::string_view text) {
    tDokumentfelder& felder = Dokumentfelder();
    const bool treffer = km::SuchwoerterSetzen(*this, felder.Suchwortzustand, text);
    AlleAnsichtenNeuZeichnen();
    if (treffer && felder.SuchwortSprung) {
        ZumSuchwortSpringen(text, true);
        SuchwortGefunden();
    }
    return treffer;
}

void TGeneralEditor::ZumSuchwortSpringen(std::string_view text, bool vorwaerts) {
    PositionsmarkeSetzen(false);
    tDokumentfelder& felder = Dokumentfelder();
    SuchwoerterUebernehmen(felder.Suchwortzustand, text, AnzeigeAnsiLesen());
    if (text.empty()) {
        if (!felder.SuchwortSprung) Piepton(50, 200);
        return;
    }
    Fokussieren();
    TEditorPos ziel;
    if (SuchwortZielSuchen(*this, felder.Suchwortzustand.Suchwoerter, CursorLesen(), vorwaerts, ziel)) {
        GeheZu(ziel);
        // The marker shows where the jump went, as a cross whatever the view's setting.
        const bool kreuz = PositionsmarkeKreuz;
        PositionsmarkeKreuz = true;
        PositionsmarkeSetzen(true);
        PositionsmarkeKreuz = kreuz;
    } else if (!felder.SuchwortSprung) {
        Piepton(50, 200);
    }
    SuchwortGefunden();
}

void TGeneralEditor::SuchwoerterFaerben(PLine zeile, std::vector<TColorIndex>& farben, std::int32_t erste,
                                        std::int32_t letzte) {
    km::SuchwoerterFaerben(*this, Dokumentfelder().Suchwortzustand, zeile, farben, erste, letzte);
}

void TGeneralEditor::SuchwoerterAusEingabefeld() {
    tSteuerelement* feld = SuchwortEingabefeld();
    if (!feld) return;
    const std::string text = feld->Beschriftung();
    if (text.empty()) {
        feld->FarbeSetzen(0xFFFFFF);
        return;
    }
    // Light red: none of the words occurs in this text.
    feld->FarbeSetzen(SuchwoerterSetzen(text) ? 0xFFFFFF : FarbenMischen(FarbenMischen(0x0000FF, 0xFFFFFF), 0xFFFFFF));
}

// ---- Column sum ----

void TGeneralEditor::SpaltensummeBilden() {
    SpaltensummeGueltig = false;
    if (!BlockMarkiert() || AuswahlmodusLesen() != smColumnBlock) return;
    TEditorPos anfang, ende;
    if (!BlockanfangLesen(anfang) || !BlockendeLesen(ende)) return;
    const std::int32_t ersteZeile = std::min(anfang.Zeile, ende.Zeile);
    const std::int32_t letzteZeile = std::max(anfang.Zeile, ende.Zeile);
    const std::int32_t ersteSpalte = std::min(anfang.Spalte, ende.Spalte);
    const std::int32_t letzteSpalte = std::max(anfang.Spalte, ende.Spalte);
    if (ersteZeile < 1 || letzteZeile > ZeilenanzahlLesen() || ersteSpalte < 1) return;
    std::vector<std::string> zellen;
    zellen.reserve(static_cast<std::size_t>(letzteZeile - ersteZeile + 1));
    for (std::int32_t n = ersteZeile; n <= letzteZeile; ++n) {
        const std::string text = ZeilentextLesen(n);
        const auto von = static_cast<std::size_t>(ersteSpalte - 1);
        std::string zelle = von < text.size() ? text.substr(von, static_cast<std::size_t>(letzteSpalte - ersteSpalte))
                                              : std::string();
        // The prefix character belongs to the line, not to the number.
        if (const char praefix = Praefixzeichen(ZeileNachNummer(n)); praefix != '\0')
            std::replace(zelle.begin(), zelle.end(), praefix, ' ');
        zellen.push_back(std::move(zelle));
    }
    std::string summe;
    if (!km::SpaltensummeBilden(zellen, Zahlzeichen, Tausendertrennzeichen(), Dezimaltrennzeichen(), '\0', summe))
        return;
    Spaltensumme = summe;
    SpaltensummeGueltig = true;
    Muell.GanzeZeileFolgt = false;
    StatusAktualisieren(true);
    // The same sum is offered once, however often the block is looked at.
    if (!Muell.Eintraege.empty() && Muell.MuellEintragHolen() == summe) return;
    // Taking the entry above set the pending flags to that entry's: a sum is never a line.
    Muell.GanzeZeileFolgt = false;
    Muell.AbsatzFolgt = false;
    Muell.MuellEintragAblegen(summe);
}

}  // namespace km
