#include "dialogs/gui_services.h"

#include <algorithm>
#include <sys/stat.h>

#include "accounts/chart/account_tables.h"
#include "base/frontend.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "dialogs/command_codes.h"
#include "dialogs/help/help_topic.h"
#include "forms/backend.h"
#include "forms/control_helpers.h"
#include "forms/dialogs.h"
#include "forms/key_window.h"
#include "forms/messages.h"

namespace km {

namespace {

// The main window's command message (its codes are the command bus's).
constexpr std::uint32_t Befehlsnachricht = 1025;

tHandle Hauptfenster() {
    return Bildschirm ? Bildschirm->HauptfensterHandle() : 0;
}

void Posten(std::intptr_t code) {
    NachrichtPosten(Hauptfenster(), Befehlsnachricht, code, 0);
}

constexpr tTastencode Strg = 512;
constexpr tTastencode Alt = 2048;

}  // namespace

std::int32_t MeldungZeigen(tSteuerelement*, std::string_view text, std::int32_t art) {
    return MeldungsfensterZeigen(text, art, mbOK);
}

std::int32_t MeldungAnzeigen(tFormular*, std::string_view text, std::int32_t art) {
    return MeldungsfensterZeigen(text, art, mbOK);
}

bool JaNeinFragen(tSteuerelement*, std::string_view frage) {
    return MeldungsfensterZeigen(frage, mtConfirmation, mbYesNo) == mrYes;
}

bool JaNeinAbfragen(tFormular*, std::string_view frage) {
    return MeldungsfensterZeigen(frage, mtConfirmation, mbYesNo) == mrYes;
}

namespace {
// The window of the key being handled, else the active one.
tFormular* FensterDerTaste() {
    if (tFormular* f = Tastenfenster()) return f;
    return Fensterschicht ? Fensterschicht->AktivesFenster() : nullptr;
}
}  // namespace

void HilfeZumAktivenFenster() {
    // The topic of the control with the focus, else of the nearest control around it
    // that has one, else of its window; the contents page when none has one.
    std::int32_t thema = 0;
    if (tFormular* fenster = FensterDerTaste()) {
        for (const tSteuerelement* c = fenster->AktivesElement ? fenster->AktivesElement : fenster; c && thema == 0;
             c = c->Eltern())
            thema = c->Hilfekontext;
        if (thema == 0) thema = fenster->Hilfekontext;
    }
    if (HilfethemaOeffnen) HilfethemaOeffnen(thema > 0 ? thema : 1);
}

void KomplettdateiUmschalten() {
    const bool an = !KomplettdateiAktiv.load();
    KomplettdateiAktiv = an;
    NachrichtSenden(Hauptfenster(), Befehlsnachricht, Botschaft::CaptionSetzen, 0);  // caption and menu show the state
    ZeileMelden(an ? "Komplettdatei eingeschaltet" : "Komplettdatei ausgeschaltet", true);
}

bool FunktionstasteAuswerten(tTastencode taste) {
    struct tEintrag {
        tTastencode Taste;
        std::intptr_t Code;
    };
    static constexpr tEintrag gepostet[] = {
        {VK_F1 + 8, 4},     // F9: full run
        {VK_ESCAPE, 155},   // window list
        {VK_F1 + 10, 211},  // F11: data only
        {VK_F1 + 11, 212},  // F12: scripts only
        {VK_F1 + 2, 7},     // F3: booking search
        {VK_F1 + 3, 8},     // F4: account search
        {VK_F1 + 4, 20},    // F5: positions
        {VK_F1 + 6, 9},     // F7: hints
        {VK_F1 + 7, 10},    // F8: main window to the front
    };
    if (taste == VK_F1 + 8 + Strg + Alt) {
        KomplettdateiUmschalten();
        return true;
    }
    if (taste == VK_F1) {
        HilfeZumAktivenFenster();
        return true;
    }
    // Escape is a dialog's cancel, not the window list: the dialog's own key handling
    // clicks its cancel button or closes it. While a window of ours is modal, the window
    // list would open behind it, out of reach until it closes: Escape stays with the
    // modal window then, wherever it was pressed.
    if (taste == VK_ESCAPE) {
        const tFormular* fenster = FensterDerTaste();
        if (tFormular::ModalOffen() || (fenster && EscapeIstAbbruch(*fenster))) return false;
    }
    for (const tEintrag& e : gepostet) {
        if (e.Taste != taste) continue;
        Posten(e.Code);
        return true;
    }
    return false;
}

namespace {
// Height of the area Bottom is measured from: the parent's client area, or the screen.
std::int32_t Bezugshoehe(const tFormular& f) {
    if (f.Eltern()) return f.Eltern()->ClientHoehe();
    return Fensterschicht ? Fensterschicht->Bildschirmgroesse().Y : 768;
}
std::int32_t Bezugsbreite(const tFormular& f) {
    if (f.Eltern()) return f.Eltern()->ClientBreite();
    return Fensterschicht ? Fensterschicht->Bildschirmgroesse().X : 1024;
}
}  // namespace

void FormPosSichern(tFormular* fenster, tFormPos& pos) {
    if (!fenster || fenster->Fensterzustand() != tFensterzustand::wsNormal) return;
    // Moved onto a smaller screen only for this session, the window keeps the placement
    // it was given until the user moves it.
    const tRechteck lage = fenster->Eltern() ? RechteckAus(fenster->Links(), fenster->Oben(), fenster->Breite(),
                                                            fenster->Hoehe())
                                              : fenster->GesetzteLage();
    pos.Left = lage.Left;
    pos.Width = lage.Breite();
    pos.Height = lage.Hoehe();
    pos.Bottom = Bezugshoehe(*fenster) - lage.Hoehe() - lage.Top;
    pos.Show = fenster->Sichtbar();
}

bool FormPosSetzen(tFormular* fenster, bool nichtZeigen, const tFormPos& pos) {
    if (!fenster) return false;
    const std::int32_t hoehe = Bezugshoehe(*fenster);
    const std::int32_t breite = Bezugsbreite(*fenster);
    if (pos.Width <= 0 || pos.Width >= 10000 || pos.Height <= 0 || pos.Height >= 10000) return false;
    if (pos.Bottom <= 0 || pos.Bottom >= hoehe) return false;
    if (pos.Left <= 0 || pos.Left >= breite) return false;
    // A dialog keeps its designed size.
    const bool dialog = fenster->Rahmenstil() == tRahmenstil::bsDialog;
    const std::int32_t h = dialog ? fenster->Hoehe() : pos.Height;
    fenster->GrenzenSetzen(pos.Left, hoehe - pos.Bottom - h, dialog ? fenster->Breite() : pos.Width, h);
    // Saved on a taller screen or at another scale, the window would come back with its
    // title bar above the top edge or its lower part below the screen: the layer moves
    // it onto the screen when it is shown, and at once when it is showing already.
    if (fenster->Sichtbar()) fenster->AufDemSchirmHalten();
    if (!nichtZeigen && pos.Show) {
        fenster->FensterzustandSetzen(tFensterzustand::wsNormal);
        fenster->Show();
        fenster->NachVorneHolen();
    }
    return true;
}

bool IstHauptfenstertitel(std::string_view titel) {
    return titel.substr(0, 13) == "Buchungsjahr " && titel.find("- KALMOREN") != std::string_view::npos;
}

bool ParameterUebergeben(const std::vector<std::string>& argumente) {
    std::string datei;
    for (const std::string& roh : argumente) {
        const std::string arg = TextAusUtf8(roh);
        const std::string gross = InGrossbuchstabenMitUmlauten(arg);
        if (gross.rfind(".KMU", 0) == 0 || gross.empty() || gross[0] == '-') continue;
        const tEditortyp art = EdtypErmitteln(gross);
        if (art == Edtyp::Kontenplan || art == Edtyp::Skript) {
            datei = arg;
            break;
        }
    }
    if (datei.empty()) return false;
    const tHandle fenster = LaufendesHauptfensterSuchen ? LaufendesHauptfensterSuchen() : 0;
    if (fenster == 0) return false;
    NachrichtPosten(fenster, Befehlsnachricht, Botschaft::ExternerNameLeeren, 0);
    for (char c : datei) NachrichtPosten(fenster, Befehlsnachricht, Botschaft::ExternerNameAnhaengen, static_cast<unsigned char>(c));
    NachrichtPosten(fenster, Befehlsnachricht, Botschaft::ExternenNamenOeffnen, 0);
    return true;
}

bool SondermwstsatzVorhanden() {
    const auto sonder = static_cast<std::size_t>(tU::Sonderm);
    return !(Daten3.MwstZeitraum[0].Faktoren[sonder] == 1.0 && Daten3.MwstZeitraum[1].Faktoren[sonder] == 0.0);
}

std::string KontoAuswahltext(std::int32_t konto) {
    const std::uint8_t buchstabe = KontoBuchstabe(konto);
    const std::string nummer = KontoNummer(konto);
    const std::string erklaerung = KontoErklaerung(konto);
    if (buchstabe == 0) return nummer + "  " + erklaerung;
    const std::string b(1, static_cast<char>(buchstabe));
    if (Konten.VorrangNummer) return nummer + " " + b + "  " + erklaerung;
    return b + " " + nummer + "  " + erklaerung;
}

bool SchreibschutzSetzen(const std::string& dateiname, bool an) {
    const std::string pfad = DateinameWieAufPlatteUtf8(dateiname);
    struct stat st {};
    if (::stat(pfad.c_str(), &st) != 0) return false;
    mode_t modus = st.st_mode & 07777;
    if (an)
        modus &= static_cast<mode_t>(~(S_IWUSR | S_IWGRP | S_IWOTH));
    else
        modus |= S_IWUSR;
    if (::chmod(pfad.c_str(), modus) != 0) return false;
    return SchreibschutzPruefen(dateiname) == an;
}

bool SchreibschutzPruefen(const std::string& dateiname) {
    const std::string pfad = DateinameWieAufPlatteUtf8(dateiname);
    struct stat st {};
    if (::stat(pfad.c_str(), &st) != 0) return false;
    return (st.st_mode & S_IWUSR) == 0;
}

}  // namespace km
