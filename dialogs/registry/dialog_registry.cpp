#include "dialogs/registry/dialog_registry.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "base/files/program_log.h"
#include "base/frontend.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/command_codes.h"
#include "dialogs/dlgfile/element_variables.h"
#include "dialogs/fields/booking_fields.h"
#include "dialogs/gui_services.h"
#include "dialogs/window/kmform.h"
#include "forms/messages.h"

namespace km {

namespace {

constexpr std::uint32_t HauptfensterNachricht = 1025;
constexpr std::uint32_t EditorNachricht = 1028;

bool ArtGueltig(std::uint8_t art) { return art <= 1; }
bool PlatzGueltig(std::int32_t platz) { return platz >= 1 && platz <= DialogplaetzeJeArt; }

std::int64_t AktuellesDateialter(const KMForm& fenster, const std::string& name) {
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(DialogdateinameAufloesen(fenster.Dokument, name, false), ec);
    if (ec) return 0;
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

void Posten(std::int32_t code, std::int32_t argument) {
    if (Dialogregister.HauptfensterPosten) {
        Dialogregister.HauptfensterPosten(code, argument);
        return;
    }
    const tHandle haupt = Bildschirm ? Bildschirm->HauptfensterHandle() : tHandle{0};
    if (haupt != 0) NachrichtPosten(haupt, HauptfensterNachricht, code, argument);
}

// A window a processing run waits on, or that an editor's booking loop holds, must
// stay the same object: the run needs its code 32 and the editor its window.
bool FensterInGebrauch(const KMForm& f) { return (f.ThreadFortsetzen && f.Sichtbar()) || f.OeffnenderEditor != 0; }

KMForm* FensterMachen(std::uint8_t art, std::int32_t platz) {
    KMForm* f = Dialogregister.Fensterfabrik ? Dialogregister.Fensterfabrik() : Erzeugen<KMForm>(nullptr);
    f->Dokument.Designer = false;
    f->Dokument.Art = art;
    f->Registerplatz = platz;
    f->OeffnenderEditor = 0;
    // The window leaves its slot when it goes, whoever frees it.
    f->OnDestroy = [art, platz](tFormular& weg) {
        if (Dialogregister.Fenster[art][static_cast<std::size_t>(platz)] == &weg)
            Dialogregister.Fenster[art][static_cast<std::size_t>(platz)] = nullptr;
    };
    return f;
}

}  // namespace

void DialogregisterInitialisieren() {
    for (auto& tabelle : Dialogregister.Fenster) tabelle.fill(nullptr);
    Dialogregister.AktivierteBuchungsdialoge.clear();
}

KMForm* DialogImPlatz(std::uint8_t art, std::int32_t platz) {
    if (!ArtGueltig(art) || !PlatzGueltig(platz)) return nullptr;
    return Dialogregister.Fenster[art][static_cast<std::size_t>(platz)];
}

KMForm* DialogSuchen(std::uint8_t art, const std::string& name) {
    if (!ArtGueltig(art)) return nullptr;
    for (std::int32_t p = 1; p <= DialogplaetzeJeArt; ++p) {
        KMForm* f = Dialogregister.Fenster[art][static_cast<std::size_t>(p)];
        if (!f) return nullptr;
        if (f->Dokument.Dateiname == name) return f;
    }
    return nullptr;
}

std::int32_t NeuerDialogEvtlCreate(std::uint8_t art, const std::string& name, bool& existierte) {
    existierte = false;
    if (!ArtGueltig(art)) return 0;
    LogdateiSchreiben("NeuerDialogEvtlCreate 1");
    auto& tabelle = Dialogregister.Fenster[art];
    std::int32_t platz = 1;
    while (platz <= DialogplaetzeJeArt && tabelle[static_cast<std::size_t>(platz)] &&
           tabelle[static_cast<std::size_t>(platz)]->Dokument.Dateiname != name)
        ++platz;
    LogdateiSchreiben("NeuerDialogEvtlCreate 2");
    if (platz > DialogplaetzeJeArt) {
        // Every slot holds another file: the window would have no place in the table.
        const std::string wort = art == 0 ? "Buchungsdialoge" : "Formulare";
        MeldungZeigen(nullptr,
                      "Es sind schon " + std::to_string(DialogplaetzeJeArt) + " " + wort +
                          " geladen; \"" + name + std::string("\" kann nicht mehr geöffnet werden."_cp),
                      1);
        LogdateiSchreiben("NeuerDialogEvtlCreate Ende");
        return 0;
    }
    KMForm*& fenster = tabelle[static_cast<std::size_t>(platz)];
    if (fenster) {
        existierte = true;
        LogdateiSchreiben("NeuerDialogEvtlCreate 3");
        if (AktuellesDateialter(*fenster, name) != fenster->Dokument.Dateialter) {
            if (FensterInGebrauch(*fenster)) {
                // Reloaded in place: the waiting run and the editor keep their window.
                LogdateiSchreiben("NeuerDialogEvtlCreate 4");
                fenster->DialogLaden(name, true);
                LogdateiSchreiben("NeuerDialogEvtlCreate Ende");
                return platz;
            }
            LogdateiSchreiben("NeuerDialogEvtlCreate 5");
            KMForm* alt = fenster;
            fenster = nullptr;
            alt->OnDestroy = nullptr;
            alt->OnCloseQuery = nullptr;
            if (alt->Sichtbar()) alt->Hide();
            delete alt;
        } else {
            LogdateiSchreiben("NeuerDialogEvtlCreate 6");
            fenster->DialogLaden(name, false);
            LogdateiSchreiben("NeuerDialogEvtlCreate Ende");
            return platz;
        }
    }
    LogdateiSchreiben("NeuerDialogEvtlCreate 7");
    KMForm* neu = FensterMachen(art, platz);
    if (!neu->DialogLaden(name, true) && !existierte) {
        // Nothing to show: the slot stays free for a file that can be read.
        neu->OnDestroy = nullptr;
        delete neu;
        LogdateiSchreiben("NeuerDialogEvtlCreate Ende");
        return 0;
    }
    neu->Dokument.Dateiname = name;
    fenster = neu;
    LogdateiSchreiben("NeuerDialogEvtlCreate 8");
    LogdateiSchreiben("NeuerDialogEvtlCreate Ende");
    return platz;
}

std::int32_t AktiviereBuchungsdialog_I(const std::string& name) {
    bool existierte = false;
    const std::int32_t platz = NeuerDialogEvtlCreate(0, name, existierte);
    if (platz == 0) return 0;
    auto& liste = Dialogregister.AktivierteBuchungsdialoge;
    if (std::find(liste.begin(), liste.end(), name) == liste.end()) liste.push_back(name);
    return platz;
}

std::int32_t AktiviereFormular_I(const std::string& name) {
    bool existierte = false;
    const std::int32_t platz = NeuerDialogEvtlCreate(1, name, existierte);
    if (platz == 0) return 0;
    DialogImPlatz(1, platz)->Elementzaehler = -1;
    if (!existierte) Posten(Botschaft::NeuesFormularInMenu, platz);
    return platz;
}

std::string NaechsteElementdefinition(KMForm& fenster) {
    // The two scroll bars come first among the children and carry no record.
    constexpr std::int32_t Bildlaufleisten = 2;
    const auto kinder = static_cast<std::int32_t>(fenster.Dokument.Elemente.size()) + Bildlaufleisten;
    if (fenster.Elementzaehler < kinder) ++fenster.Elementzaehler;
    if (fenster.Elementzaehler >= kinder) return std::string(ElementlisteEnde);
    if (fenster.Elementzaehler < Bildlaufleisten) return {};
    return fenster.Dokument.Elemente[static_cast<std::size_t>(fenster.Elementzaehler - Bildlaufleisten)].Eig.Definition;
}

void ElementwertSetzen(KMForm& fenster, const std::string& text) {
    const std::int32_t i = fenster.Elementzaehler - 2;
    if (i < 0 || i >= static_cast<std::int32_t>(fenster.Dokument.Elemente.size())) return;
    fenster.Dokument.Elemente[static_cast<std::size_t>(i)].Eig.Skriptwert = text;
}

void BelegnummernMerken(KMForm& fenster) {
    for (auto& e : fenster.Dokument.Elemente)
        if (e.Eig.Typ == kmpTyp::kmpBelegNr) e.Eig.Merktext = e.Beschriftung;
}

void BelegnummernWeiterzaehlen(KMForm& fenster) {
    for (auto& e : fenster.Dokument.Elemente)
        if (e.Eig.Typ == kmpTyp::kmpBelegNr && !e.Eig.Merktext.empty())
            e.Beschriftung = NaechsteBelegnummer(e.Eig.Merktext);
    fenster.AnzeigeAktualisieren();
}

void FormularAnzeigen(std::int32_t platz, bool fortsetzen) {
    KMForm* f = DialogImPlatz(1, platz);
    if (!f) return;
    AlleCaptionsSetzen(f->Dokument, true, false);
    f->AnzeigeAktualisieren();
    // A form the run waits on stays the one that lets it go on when it is closed, also
    // when the forms menu shows it again: the menu's showing had dropped that, and the
    // run waited for ever.
    f->ThreadFortsetzen = fortsetzen || (f->ThreadFortsetzen && f->Sichtbar());
    f->Buchungsjahr = Dialogregister.AktuellesJahr ? Dialogregister.AktuellesJahr() : f->Buchungsjahr;
    f->AusgangZuruecksetzen();
    f->FensterzustandSetzen(tFensterzustand::wsNormal);
    f->Show();
    f->NachVorneHolen();
    f->ElementePositionieren();
}

void FormularslotDrucken(std::int32_t platz, bool einrichten) {
    KMForm* f = DialogImPlatz(1, platz);
    if (!f) return;
    if (!Dialogregister.FormularDrucken) {
        LogdateiSchreiben("FormularslotDrucken " + std::to_string(platz) + ": Formulardruck nicht vorhanden");
        return;
    }
    if (einrichten && Dialogregister.DruckerSetupZeigen && !Dialogregister.DruckerSetupZeigen()) return;
    // Every element shows what the script gave it, as when the form is shown: computing
    // only the elements that refer to others left a plain text at its definition, and
    // the page printed "[FIRMA]" where the script had put the firm's name.
    AlleCaptionsSetzen(f->Dokument, true, false);
    f->AnzeigeAktualisieren();
    Dialogregister.FormularDrucken(*f, einrichten);
}

void AlleDialogeFreigeben() {
    for (auto& tabelle : Dialogregister.Fenster)
        for (KMForm*& f : tabelle) {
            KMForm* weg = f;
            f = nullptr;
            if (!weg) continue;
            weg->OnDestroy = nullptr;
            weg->OnCloseQuery = nullptr;
            delete weg;
        }
}

}  // namespace km
