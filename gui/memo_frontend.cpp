#include "gui/memo_frontend.h"

#include <cstdlib>

#include "accounts/chart/chart_loader.h"
#include "accounts/year/periods.h"
#include "base/files/output_files.h"
#include "base/files/program_log.h"
#include "base/text/code_pages.h"
#include "base/text/text_basics.h"
#include "converter/run/messages.h"
#include "dialogs/command_codes.h"
#include "dialogs/dlgfile/element_variables.h"
#include "dialogs/registry/dialog_registry.h"
#include "dialogs/user_data.h"
#include "dialogs/window/kmform.h"
#include "forms/controls.h"
#include "forms/panels.h"
#include "forms/printer.h"
#include "forms/threads.h"
#include "gui/bus.h"

namespace km {

tBildschirmMemo::tBildschirmMemo(tFrontendFenster& fenster) : fenster_(fenster) {}

void tBildschirmMemo::KtoposLeeren(std::int32_t kontenanzahl) {
    const std::size_t n = static_cast<std::size_t>(std::max(kontenanzahl, 0)) + 1;
    KtoposDatei.assign(n, 0);
    KtoposZeile.assign(n, 0);
    Ausgabedateien.clear();
    seitAnmeldung_.clear();
}

void tBildschirmMemo::Schreiben(const std::string& text, bool rot, bool zeile) {
    auto schreiben = [this, text, rot, zeile] {
        tProtokollmemo& memo = rot ? fenster_.Fehlermemo() : fenster_.Protokollmemo();
        memo.UpdatesZurueckhalten();
        memo.Anhaengen(text);
        if (zeile) memo.Anhaengen(" - ");
        memo.UpdatesFreigeben();
    };
    fenster_.Synchron(schreiben);
    // Outside a job the line is only shown: neither the ok flag nor the lamp change.
    if (zeile && rot && !FehlerNichtWerten && fenster_.ThreadVorhanden()) {
        FehlerWerten();
        fenster_.Posten(Botschaft::LampenfarbeSetzen, 0);
    }
    if (rot) fenster_.Posten(Botschaft::HauptfensterNormal, 0);
}

void tBildschirmMemo::TextZeigen(const std::string& text, bool rot) { Schreiben(text, rot, false); }

void tBildschirmMemo::ZeileZeigen(const std::string& text, bool fehler) {
    // A cancel is reported once, at the first line after it was asked for.
    if (AbbruchGewuenscht && !abbruchGemeldet_ && fenster_.ThreadVorhanden()) {
        abbruchGemeldet_ = true;
        Schreiben("Benutzerabbruch", false, true);
    }
    Schreiben(text, fehler, true);
}

void tBildschirmMemo::VerarbeitungBeendet() {
    const bool nachbereiten = Startlauf || Datumslauf;
    fenster_.Synchron([this, nachbereiten] { fenster_.LaufNachbereiten(nachbereiten); });
    fenster_.Synchron([this] { fenster_.JobBeendet(); });
    // The positions button (code 804) reads the positions only when no job runs: posted
    // before the end of the job is marked, it could find the job still running and drop.
    fenster_.Posten(Botschaft::PositionsBitButtonAktualisieren, 0);
    AbbruchGewuenscht = false;
    abbruchGemeldet_ = false;
    Suchmodus = false;
    FormularVergessen();
    // A waiting account display (code 11) is posted by the window's JobBeendet.
    fenster_.Posten(Botschaft::ThreadVergessen, 0);
}

void tBildschirmMemo::FundstelleMelden(std::uint8_t dateiart, const std::string& schwere,
                                       const std::string& dateiname, std::int32_t zeilennummer,
                                       const std::string& /*zeilentext*/, const std::string& meldung) {
    tFehlerlisteneintrag e;
    e.Art = schwere.substr(0, 50);
    e.Datei = dateiname.substr(0, 120);
    e.Zeile = zeilennummer;
    e.Meldung = meldung.substr(0, 150);
    e.Dateiart = dateiart;
    const std::string zeile = schwere + " " + dateiname + " " + std::to_string(zeilennummer) + ": " + meldung;
    fenster_.Synchron([this, e, zeile] {
        fenster_.Fundliste().Eintraege.push_back(TextZuUtf8(zeile));
        fenster_.Fundliste().Geaendert();
        fenster_.Fehlerliste().push_back(e);
    });
    if (!FehlerNichtWerten) {
        FehlerWerten();
        fenster_.Posten(Botschaft::LampenfarbeSetzen, 0);
    }
    fenster_.Posten(Botschaft::HauptfensterNormal, 0);
}

std::string tBildschirmMemo::JahrName() { return AktJahrName; }

std::int32_t tBildschirmMemo::JahrBasiscode() {
    // A chart that names the output directory wins over the program's setting; the end
    // of the job keeps it as program 1's.
    std::string muster = Ausgabe.Ausgabepfadmuster;
    if (!muster.empty()) {
        AusgabepfadVomKontenplan = muster;
    } else {
        muster = fenster_.Vorgaben().AusgabePfadPrg;
        if (muster.empty()) muster = "AUSG[JR]";
        if (const auto p = muster.find("[JR]"); p != std::string::npos) muster.replace(p, 4, "*");
        Ausgabe.Ausgabepfadmuster = muster;
    }
    std::string pfad = muster;
    if (const auto stern = pfad.find('*'); stern != std::string::npos) pfad.replace(stern, 1, AktJahrName);
    Ausgabe.AusgabepfadAktuell = pfad;
    return JahrBasiscodeAusJahrname(AktJahrName);
}

void tBildschirmMemo::AusgabedateiAnzeigen(const std::string& dateiname, const std::string& zweiterText) {
    fenster_.Synchron([this, dateiname, zweiterText] {
        fenster_.AusgabedateiMerken(dateiname, zweiterText);
        fenster_.Senden(Botschaft::AusgabedateiInMenue, 0);
        // Accounts written since the last announcement lie in this file. The table holds
        // the file's number from 1, so that the first file is told from none: with its
        // position 0 an account of the first file was taken again by the next file that
        // wrote it, and the jump to the account landed in the wrong file.
        Ausgabedateien.push_back(dateiname);
        const std::int32_t nummer = static_cast<std::int32_t>(Ausgabedateien.size());
        for (std::int32_t k : seitAnmeldung_)
            if (k > 0 && static_cast<std::size_t>(k) < KtoposDatei.size() && KtoposDatei[k] == 0)
                KtoposDatei[k] = nummer;
        seitAnmeldung_.clear();
    });
}

void tBildschirmMemo::DatenGeladen() {
    if (Kerndaten) Kerndaten->Veroeffentlichen();
    fenster_.Posten(Botschaft::KontoAufrufenAktualisieren, 0);
}

void tBildschirmMemo::KontoblattZeileMerken(std::int32_t konto, std::int32_t zeile) {
    if (!KontopositionenErfassen || konto <= 0) return;
    seitAnmeldung_.insert(konto);
    if (Startlauf) return;
    if (static_cast<std::size_t>(konto) < KtoposZeile.size() && KtoposZeile[konto] == 0) KtoposZeile[konto] = zeile;
}

double tBildschirmMemo::Waehrungsfaktor(std::uint8_t zweistelligesJahr) {
    const tJobvorgaben& v = fenster_.Vorgaben();
    const std::int32_t jahr = VierstelligesJahr(zweistelligesJahr);
    const std::int32_t umstellung = v.EuroUmstellung + 1998;
    const std::int32_t buchungsjahr = Zeitraeume.Buchungsjahr;
    if (v.EuroUmrechnung <= 0) return 1.0;
    if (jahr <= umstellung && umstellung < buchungsjahr) return 1.0 / v.EuroUmrechnung;
    if (buchungsjahr <= umstellung && umstellung < jahr) return v.EuroUmrechnung;
    return 1.0;
}

tHandle tBildschirmMemo::HauptfensterHandle() { return Handle; }

void tBildschirmMemo::EditorOeffnen(const std::string& dateiname, bool ansi, bool ausgabedatei) {
    fenster_.Synchron([this, dateiname, ansi, ausgabedatei] {
        fenster_.EditoranfrageMerken(dateiname, ansi, ausgabedatei);
    });
    fenster_.Posten(Botschaft::AktiviereEditor, 0);
}

// The dialog windows belong to the GUI thread: the script's requests run there in
// synchronised calls while the run waits. A slot outside 1 to 50, or a call the
// closing program no longer serves, touches no table.
std::int32_t tBildschirmMemo::DialogAktivieren(std::uint8_t art, const std::string& dateiname, std::uint8_t) {
    std::int32_t platz = 0;
    fenster_.Synchron([&] { platz = art == 0 ? AktiviereBuchungsdialog_I(dateiname) : AktiviereFormular_I(dateiname); });
    return platz;
}

void tBildschirmMemo::FormularZeigen(std::int32_t platz, bool modal) {
    // No slot (a dialog that could not be activated) has no form whose close would
    // let the run go on: it would wait for ever.
    if (platz < 1 || platz > DialogplaetzeJeArt) return;
    if (!modal) {
        fenster_.Posten(Botschaft::FormularZeigen, platz);
        return;
    }
    fenster_.Posten(Botschaft::FormularModalZeigen, platz);
    AktuellesFormular = platz;
    fenster_.Posten(Botschaft::LampenfarbeSetzen, 2);
    fenster_.AufFormularWarten();
}

void tBildschirmMemo::FormularAusdrucken(std::int32_t platz, bool mitDruckereinrichtung) {
    if (platz < 1 || platz > DialogplaetzeJeArt) return;
    std::string datei;
    fenster_.Synchron([&] {
        DruckzielVergessen();
        FormularslotDrucken(platz, mitDruckereinrichtung);
        datei = GeschriebeneDateiMeldung();
    });
    // The script's print went into a file: the log says which, below the run's lines.
    if (!datei.empty()) ZeileZeigen(datei, false);
}

std::string tBildschirmMemo::ElementdefinitionHolen(std::uint8_t art, std::int32_t platz) {
    // Outside the 50 slots, and for an empty slot, the definition loop of the script
    // ends at once.
    std::string definition(ElementlisteEnde);
    if (art > 1 || platz < 1 || platz > DialogplaetzeJeArt) return definition;
    fenster_.Synchron([&] {
        if (KMForm* f = DialogImPlatz(art, platz)) definition = NaechsteElementdefinition(*f);
    });
    return definition;
}

void tBildschirmMemo::ElementwertUebergeben(std::uint8_t art, std::int32_t platz, const std::string& text) {
    if (art > 1 || platz < 1 || platz > DialogplaetzeJeArt) return;
    fenster_.Synchron([&] {
        if (KMForm* f = DialogImPlatz(art, platz)) ElementwertSetzen(*f, text);
    });
}

std::string tBildschirmMemo::PlatzhalterAufloesen(const std::string& text, std::int32_t nummer, std::int32_t jahr) {
    return PlatzhalterErsetzen(text, nummer, jahr);
}

void tBildschirmMemo::FormularvariablenErsetzen(std::string& text) {
    // Only a line naming an element in angle brackets needs the form.
    const std::int32_t platz = AktuellesFormular;
    if (platz == 0 || text.find('<') == std::string::npos) return;
    fenster_.Synchron([&] {
        if (KMForm* f = DialogImPlatz(1, platz)) text = ElementvariablenErsetzen(f->Dokument, nullptr, text, false);
    });
}

void tBildschirmMemo::FormularVergessen() { AktuellesFormular = 0; }

void tBildschirmMemo::LogZeile(const std::string& text) { LogdateiSchreiben(text); }

// A job maps with the directory it was given at its start; kalmoren.ini itself is read
// on the GUI thread only.
std::string tBildschirmMemo::BenutzerdatenPfad(const std::string& dateiname, bool zumSchreiben) {
    if (ImGuiThread()) return NutzerdatenpfadBilden(dateiname, zumSchreiben);
    return NutzerdatenpfadBilden(dateiname, zumSchreiben, Nutzerdatenverzeichnis);
}

// The question for a directory runs on the GUI thread (a synchronised call from the
// job); the job then maps with what was chosen.
bool tBildschirmMemo::BenutzerdatenverzeichnisSichern() {
    const bool ok = NutzerdatenverzeichnisEinrichten();
    if (ok && !ImGuiThread()) Nutzerdatenverzeichnis = NutzerdatenverzeichnisLesen();
    return ok;
}

std::string tBildschirmMemo::IniDateiname() { return KalmorenIniName(); }

// ---------------------------------------------------------------------------

void tBildschirmMemoDF::TextOhneZeilenende(const std::string& text, bool fehler) {
    frontend_.TextZeigen("(Konverter) " + text, fehler);
}

void tBildschirmMemoDF::MeldungZeile(const std::string& text, bool fehler) {
    frontend_.ZeileZeigen("(Konverter) " + text, fehler);
}

void tBildschirmMemoDF::MeldungMitStelle(const std::string& deutsch, const std::string&, std::uint8_t typ) {
    if (!KonverterjobLaeuft) return;
    if (KonverterMeldungInFehlerliste(typ)) {
        ZeilennummerUmrechnen(Quelle, KonverterQuellzeile());
        frontend_.FundstelleMelden(6, "(Konverter) Skriptdatei", SkriptdateiGemappt, SkriptzeileGemappt, "",
                                   deutsch);
    }
    if (KonverterMeldungIstFehler(typ)) KonverterLauf.KonvertierungFehlerfrei = false;
}

void tBildschirmMemoDF::LaufBeginnt() {
    if (karte_.is_open()) karte_.close();
    karteOffen_ = false;
    offeneQuelle_.clear();
    gelesen_ = 0;
    letzteZeile_.clear();
}

void tBildschirmMemoDF::LaufEnde() {
    if (karte_.is_open()) karte_.close();
    karteOffen_ = false;
}

std::string tBildschirmMemoDF::Versionstext() {
    return "KALMOREN 4.53/" + tBildschirmAllgemeinDF::Versionstext();
}

namespace {

void KartenzeileAuswerten(const std::string& zeile, std::string& datei, std::int32_t& nummer) {
    const std::size_t blank = zeile.rfind(' ');
    const std::string zahl = blank == std::string::npos ? zeile : zeile.substr(blank + 1);
    if (blank != std::string::npos) datei = zeile.substr(0, blank);
    nummer = 0;
    bool gueltig = !zahl.empty();
    for (char c : zahl) {
        if (c < '0' || c > '9') {
            gueltig = false;
            break;
        }
        nummer = nummer * 10 + (c - '0');
        if (nummer > 100000000) break;
    }
    if (!gueltig) nummer = 0;
}

}  // namespace

void tBildschirmMemoDF::ZeilennummerUmrechnen(const std::string& quelle, std::int32_t n) {
    const std::string kartenname = EndungErsetzen(quelle, "dfz");
    if (quelle != offeneQuelle_ || n <= 0 || n < gelesen_ || !karteOffen_) {
        offeneQuelle_ = quelle;
        if (karte_.is_open()) karte_.close();
        karte_.clear();
        karte_.open(TextZuUtf8(kartenname), std::ios::binary);
        karteOffen_ = karte_.is_open();
        gelesen_ = 0;
        letzteZeile_.clear();
        std::string kopf;
        if (!karteOffen_ || !std::getline(karte_, kopf)) {
            if (karteOffen_) karte_.close();
            karteOffen_ = false;
            frontend_.ZeileZeigen("Datei " + NurDateiname(kartenname) + " nicht gefunden.", true);
            SkriptzeileGemappt = 0;
            SkriptdateiGemappt = "(unbekannte SKT-Datei)";
            return;
        }
    }
    if (n <= 0) {
        // Line 0 belongs to no script line.
        SkriptzeileGemappt = 0;
        SkriptdateiGemappt = "(unbekannte SKT-Datei)";
        return;
    }
    std::string zeile;
    while (gelesen_ < n && std::getline(karte_, zeile)) {
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        ++gelesen_;
        letzteZeile_ = zeile;
    }
    // Beyond the map's end the last line read stands; nothing is read past the end.
    if (!karte_) karte_.clear(std::ios::eofbit);
    std::string datei = SkriptdateiGemappt;
    KartenzeileAuswerten(letzteZeile_, datei, SkriptzeileGemappt);
    SkriptdateiGemappt = datei;
}

}  // namespace km
