#include "editor/printing/print_editor.h"

#include <algorithm>
#include <cmath>

#include "base/beep.h"
#include "base/text/code_pages.h"
#include "editor/files/code_page_commands.h"
#include "editor/view/markup_colours.h"
#include "editor/printing/print_settings.h"
#include "forms/colours.h"
#include "forms/control_helpers.h"
#include "forms/dialogs.h"
#include "forms/printer.h"

namespace km {

namespace {

const tPrSettings& Einstellungen() { return Druck.Druckeinstellungen; }

std::int32_t Zeilenschaltung() {
    // A pitch of 0 (an old settings file) would put every line on the first.
    return Einstellungen().Zeilenschaltung > 0 ? Einstellungen().Zeilenschaltung : ZeilenschaltungVorgabe;
}

std::int32_t LinkerRandX() { return ZentimeterNachDruckerX(Einstellungen().LinkerRand / 10.0); }

}  // namespace

// ---- Unit routines ----

bool SeiteImDruckbereich() { return Druck.VonSeite <= Druck.DruckSeite && Druck.DruckSeite <= Druck.BisSeite; }

void DruckBeginnen() {
    Druck.DruckSeite = 1;
    Druck.DruckZeile = 0;
    Druck.DruckZeilenProSeite = DruckZeilenProSeiteBerechnen(Einstellungen(), Drucker.Seitenhoehe);
}

std::int32_t DruckzeilenY(double zeilen) {
    return ZentimeterNachDruckerY(Zeilenschaltung() * ZeilenschaltungCm * zeilen + Einstellungen().ObererRand / 10.0);
}

void DruckTextzeile(std::string_view text) {
    tCanvas* canvas = Drucker.Canvas;
    if (!canvas || !SeiteImDruckbereich()) return;
    const std::string utf8 = TextZuUtf8(text);
    // The text's lower edge stands on the line position.
    canvas->TextAusgeben(LinkerRandX(), DruckzeilenY(Druck.DruckZeile) - canvas->TextHoehe("X"), utf8);
}

void DruckLinieZiehen(double zeilen) {
    tCanvas* canvas = Drucker.Canvas;
    // A page outside the range draws nothing, its rules neither: they would land on
    // the sheet of a page that is printed.
    if (!canvas || !SeiteImDruckbereich()) return;
    const std::int32_t y = DruckzeilenY(zeilen);
    canvas->BewegenZu(LinkerRandX(), y);
    canvas->LinieZu(Drucker.Seitenbreite - ZentimeterNachDruckerX(Einstellungen().RechterRand / 10.0), y);
}

// ---- Set-up, page view, clipboard ----

void TGeneralPrintEditor::SetupComponent() {
    TGeneralLanguageEditor::SetupComponent();
    Beschaeftigt = true;
    DruckdialogAktiv = false;
    FarbeSetzen(FarbeSeitenanfang, 0xFFFFFF);
    FarbeSetzen(FarbeSeitenende, FarbenMischen(0x00FFFF, 0xFFFFFF));
    Seitenansicht = false;
    ZeilenProSeite = 0;
    Druck.Kopfzeilenvorgabe.clear();
    Schnappschuss.reset();
    Beschaeftigt = false;
}

std::int32_t TGeneralPrintEditor::SeiteVonZeile(PLine zeile) const {
    if (ZeilenProSeite <= 0 || !zeile) return 0;
    const std::int32_t n = ZeilennummerErmitteln(zeile);
    return n < 1 ? 0 : (n - 1) / ZeilenProSeite + 1;
}

std::int32_t TGeneralPrintEditor::ZeileAufSeite(PLine zeile) const {
    if (ZeilenProSeite <= 0 || !zeile) return 0;
    const std::int32_t n = ZeilennummerErmitteln(zeile);
    return n < 1 ? 0 : (n - 1) % ZeilenProSeite + 1;
}

void TGeneralPrintEditor::SpaltenfarbenErmitteln(PLine zeile, std::vector<TColorIndex>& farben,
                                                 std::vector<std::uint8_t>& attribute, std::int32_t erste,
                                                 std::int32_t letzte) {
    TGeneralLanguageEditor::SpaltenfarbenErmitteln(zeile, farben, attribute, erste, letzte);
    if (!Seitenansicht || ZeilenProSeite <= 0 || !zeile || erste < 0 || letzte < erste) return;
    const std::int32_t position = ZeileAufSeite(zeile);
    if (position < 1) return;
    const double t = static_cast<double>(position - 1) / ZeilenProSeite;
    // Written straight into the table: every painted line sets it again, and a repaint
    // request from here would paint for ever.
    ZusatzfarbeSetzen(FarbeSeitenzeile,
                      FarbeUeberblenden(FarbeZuIndex(FarbeSeitenanfang), FarbeZuIndex(FarbeSeitenende), t));
    if (farben.size() <= static_cast<std::size_t>(letzte)) farben.resize(static_cast<std::size_t>(letzte) + 1);
    for (std::int32_t i = erste; i <= letzte; ++i)
        farben[static_cast<std::size_t>(i)].Hintergrund = static_cast<std::uint8_t>(FarbeSeitenzeile);
}

void TGeneralPrintEditor::SeitenansichtSetzen(bool an) {
    Seitenansicht = an;
    if (!an) {
        // The wrap width follows the window again. Wrapping again only where the column
        // changed: the same column gives the same lines, and an undo record for nothing.
        FesteBreite = false;
        if (ZeilenumbruchLesen()) {
            UmbrechenWennBreiteGeaendert();
        } else {
            FensterbreiteBerechnen();
            ScrollbarsAnpassen();
        }
    }
    AlleAnsichtenNeuZeichnen(0, 0);
}

bool TGeneralPrintEditor::ZwischenablageSetzen(tTextblock& block) {
    if (!AnzeigeAnsiLesen()) ZeichensatzIbmZuWin(block);
    return TGeneralLanguageEditor::ZwischenablageSetzen(block);
}

bool TGeneralPrintEditor::ZwischenablageHolen(tTextblock& block) {
    if (!TGeneralLanguageEditor::ZwischenablageHolen(block)) return false;
    if (!AnzeigeAnsiLesen()) ZeichensatzWinZuIbm(block);
    ZeilenendenAngleichen(block);
    return true;
}

// ---- Layout ----

void TGeneralPrintEditor::DruckbreiteEinstellen() {
    if (!ZeilenumbruchLesen() || !DruckerVorhanden()) return;
    DruckSchriftWaehlen(0);
    const std::int32_t w = DruckerTextBreite(DruckSchriftErzeugen(0), "X");
    const std::int32_t raender = ZentimeterNachDruckerX((Einstellungen().LinkerRand + Einstellungen().RechterRand) / 10.0);
    DruckZeichenProZeile =
        w == 0 ? 0 : static_cast<std::int32_t>(std::nearbyint(static_cast<double>(Drucker.Seitenbreite - raender) / w));
    if (DruckZeichenProZeile <= 20 || DruckZeichenProZeile >= 250) return;
    FesteBreite = true;
    Fensterumbruchbreite = static_cast<std::uint8_t>(DruckZeichenProZeile);
    UmbrechenWennBreiteGeaendert();
    ScrollbarsSetzen(3);
}

void TGeneralPrintEditor::DruckbereichSetzen(bool nurBlock) {
    if (nurBlock && BlockMarkiert()) {
        const TICB block = BlockgrenzenLesen();
        ErsteDruckzeile = ZeilennummerErmitteln(block.Anfang.Zeile);
        LetzteDruckzeile = ZeilennummerErmitteln(block.Ende.Zeile);
        if (ErsteDruckzeile > LetzteDruckzeile) std::swap(ErsteDruckzeile, LetzteDruckzeile);
    } else {
        ErsteDruckzeile = 1;
        LetzteDruckzeile = ZeilenanzahlLesen();
    }
}

bool TGeneralPrintEditor::SeitenumbruchNach(std::int32_t n, std::int32_t erste, std::int32_t letzte) {
    const std::int32_t k = Einstellungen().ZusammenhaengendeZeilen;
    const std::int32_t p = Druck.DruckZeilenProSeite;
    std::int32_t& l = Druck.DruckZeile;
    if (IstSeitenumbruchZeile(ZeilentextLesen(n))) {
        l = p + 1;
        return true;
    }
    if (k < 2) return l >= p + 1;
    if (l <= p - k) return false;
    // The line before the first one counts as empty, as in a text that starts there.
    const bool vorigeLeer = n - 1 < erste || ZeilentextLesen(n - 1).empty();
    if (!vorigeLeer) return l > p;
    const std::int32_t bis = std::min(letzte, n + p + 1 - l);
    for (std::int32_t i = n; i <= bis; ++i)
        if (ZeilentextLesen(i).empty()) return false;
    l = p + 1;
    return true;
}

// ---- Printing ----

void TGeneralPrintEditor::KopfFusszeileAusgeben(const std::string& text) {
    std::string t = KopfFusszeileAufbereiten(text, Druck.DruckSeite, 0);
    ZeichensatzIbmZuWin(t);
    DruckTextzeile(t);
}

void TGeneralPrintEditor::KopfzeileDrucken() {
    // A page outside the range still gives its header's two lines (nothing is drawn):
    // otherwise the first page would take two more lines whenever it is skipped, and
    // every page printed after it would begin at another line than in a full print.
    if (Einstellungen().Kopfzeile.empty()) return;
    if (Einstellungen().Farbig) DruckerStiftVorbereiten();
    DruckSchriftWaehlen(1);
    KopfFusszeileAusgeben(Einstellungen().Kopfzeile);
    Druck.DruckZeile += 1;
    DruckLinieZiehen(Druck.DruckZeile - 0.7);
    Druck.DruckZeile += 1;
    DruckSchriftWaehlen(0);
}

void TGeneralPrintEditor::FusszeileDrucken() {
    if (!SeiteImDruckbereich() || Einstellungen().Fusszeile.empty()) return;
    if (Einstellungen().Farbig) DruckerStiftVorbereiten();
    Druck.DruckZeile = Druck.DruckZeilenProSeite + 1;
    DruckLinieZiehen(Druck.DruckZeile);
    Druck.DruckZeile += 1;
    DruckSchriftWaehlen(2);
    KopfFusszeileAusgeben(Einstellungen().Fusszeile);
}

void TGeneralPrintEditor::DruckFarbzeile(std::int32_t n) {
    PLine zeile = ZeileNachNummer(n);
    if (!zeile) {
        Piepton(100, 20);
        return;
    }
    std::string text = ZeilentextVon(zeile);
    if (!AnzeigeAnsiLesen()) ZeichensatzIbmZuWin(text);
    tCanvas* canvas = Drucker.Canvas;
    if (!canvas || !SeiteImDruckbereich()) return;
    canvas->BewegenZu(LinkerRandX(), DruckzeilenY(Druck.DruckZeile) - canvas->TextHoehe("X"));
    const auto laenge = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), MaxSpalte));
    if (laenge == 0) return;
    std::vector<TColorIndex> farben;
    std::vector<std::uint8_t> attribute;
    SpaltenfarbenErmitteln(zeile, farben, attribute, 1, laenge);
    if (farben.size() <= static_cast<std::size_t>(laenge)) farben.resize(static_cast<std::size_t>(laenge) + 1);
    const tFarbe textfarbe = FarbeZuIndex(0);
    const tFarbe fensterfarbe = FarbeZuIndex(1);
    const tSchrift schrift = canvas->Schrift;
    auto ausgeben = [&](std::string_view lauf, tFarbe vorne, tFarbe hinten) {
        if (lauf.empty()) return;
        canvas->Pinselstil = tPinselstil::Voll;
        canvas->Pinselfarbe = hinten == fensterfarbe ? clWhite : hinten;
        canvas->Schrift.Farbe = vorne == textfarbe ? clBlack : vorne;
        CanvasTextAusgeben(*canvas, lauf);
    };
    tFarbe vorne = textfarbe;
    tFarbe hinten = fensterfarbe;
    std::int32_t anfang = 0;
    for (std::int32_t i = 0; i < laenge; ++i) {
        const TColorIndex f = farben[static_cast<std::size_t>(i) + 1];
        const tFarbe v = FarbeZuIndex(f.Vordergrund);
        const tFarbe h = FarbeZuIndex(f.Hintergrund);
        if (v == vorne && h == hinten) continue;
        ausgeben(std::string_view(text).substr(static_cast<std::size_t>(anfang), static_cast<std::size_t>(i - anfang)),
                 vorne, hinten);
        anfang = i;
        vorne = v;
        hinten = h;
    }
    ausgeben(std::string_view(text).substr(static_cast<std::size_t>(anfang), static_cast<std::size_t>(laenge - anfang)),
             vorne, hinten);
    canvas->Schrift = schrift;
}

bool TGeneralPrintEditor::DruckZeileVerarbeiten(std::int32_t n) {
    const tPrSettings& e = Einstellungen();
    const std::string text = ZeilentextLesen(n);
    const bool letzte = n == LetzteDruckzeile;
    // Dot-command lines are never printed, but they fill their place for the page rules.
    if (!IstPunktzeile(text)) {
        if (e.Farbig) {
            DruckFarbzeile(n);
        } else {
            std::string t = text;
            if (!AnzeigeAnsiLesen()) ZeichensatzIbmZuWin(t);
            DruckTextzeile(t);
        }
    }
    if (!SeitenumbruchNach(n, 1, ZeilenanzahlLesen())) {
        Druck.DruckZeile += 1;
        return true;
    }
    if (!e.Fusszeile.empty()) {
        if (e.Farbig) DruckerStiftVorbereiten();
        Druck.DruckZeile += 1;
        DruckLinieZiehen(Druck.DruckZeile);
        Druck.DruckZeile += 1;
        DruckSchriftWaehlen(2);
        KopfFusszeileAusgeben(e.Fusszeile);
        DruckSchriftWaehlen(0);
    }
    Druck.DruckSeite += 1;
    Druck.DruckZeile = 0;
    if (Druck.VonSeite < Druck.DruckSeite && Druck.DruckSeite <= Druck.BisSeite && !DruckerNeueSeite()) return false;
    if (!letzte && SeiteImDruckbereich()) {
        SeiteBeginnt(std::to_string(Druck.DruckSeite) + " ", false);
        if (!e.Kopfzeile.empty()) {
            if (e.Farbig) DruckerStiftVorbereiten();
            DruckSchriftWaehlen(1);
            KopfFusszeileAusgeben(e.Kopfzeile);
            DruckSchriftWaehlen(0);
            Druck.DruckZeile = 1;
            DruckLinieZiehen(0.3);
        }
    }
    Druck.DruckZeile = 2;
    return true;
}

void TGeneralPrintEditor::Drucken(bool nurBlock) {
    const bool markierung = Zeilenmarkierung;
    SeitenansichtSetzen(false);
    bool ok = DruckauftragBeginnen(DateinameZuUtf8(DateinameLesen()));
    if (ok) {
        Zeilenmarkierung = false;
        DruckerStiftVorbereiten();
        DruckBeginnen();
        DruckbreiteEinstellen();
        DruckbereichSetzen(nurBlock);
        std::int32_t& kopien = Druck.Druckeinstellungen.Kopien;
        if (kopien == 0) kopien = 1;
        for (std::int32_t c = 1; ok && c <= kopien; ++c) {
            Druck.DruckSeite = 1;
            Druck.DruckZeile = 0;
            if (kopien > 1) KopieBeginnt("Kopie " + std::to_string(c), false);
            if (SeiteImDruckbereich()) SeiteBeginnt(std::to_string(Druck.DruckSeite) + " ", false);
            DruckSchriftWaehlen(0);
            KopfzeileDrucken();
            for (std::int32_t n = ErsteDruckzeile; ok && n <= LetzteDruckzeile; ++n) ok = DruckZeileVerarbeiten(n);
            if (!ok) break;
            FusszeileDrucken();
            if (c < kopien) ok = DruckerNeueSeite();
        }
        // A job that failed part-way is given up, so that no printer or file is left
        // holding half a print.
        if (ok)
            ok = DruckauftragBeenden();
        else
            DruckauftragAbbrechen();
    }
    // A print the user called off at the question about its output file did not fail.
    if (!ok && !Drucker.Abgelehnt) {
        std::string text;
        MeldungDruckfehler(text);
        FrageZeigen(text, mtError, mbOK);
    }
    Zeilenmarkierung = markierung;
}

void TGeneralPrintEditor::SeitenZaehlen(bool nurBlock) {
    // The count needs no job: the page is measured and the lines laid out as a print
    // would lay them out. The text is not reduced to the block, only its lines counted.
    if (!DruckerseiteErmitteln()) {
        FrageZeigen("Calculation Failed", mtError, mbOK);
        return;
    }
    DruckBeginnen();
    DruckbreiteEinstellen();
    DruckbereichSetzen(nurBlock);
    Druck.DruckSeite = 1;
    Druck.DruckZeile = Einstellungen().Kopfzeile.empty() ? 0 : 2;
    // Further pages start at line 2, as the print starts them: a count that started
    // them at 0 would fit two more lines on every page and show fewer pages than print.
    std::int32_t zeilenAufSeite = 0;
    for (std::int32_t n = ErsteDruckzeile; n <= LetzteDruckzeile; ++n) {
        if (SeitenumbruchNach(n, ErsteDruckzeile, LetzteDruckzeile)) {
            Druck.DruckSeite += 1;
            Druck.DruckZeile = 2;
            zeilenAufSeite = 0;
        } else {
            Druck.DruckZeile += 1;
            ++zeilenAufSeite;
        }
    }
    Druck.DruckZeile = zeilenAufSeite;
}

}  // namespace km
