/*
 * Supplies the neutral base behaviour of the front end and the helpers that give an error line its
 * severity. The virtual methods do nothing or return a fixed or unchanged value, so a subclass
 * overrides just what it can show. Notes and warnings travel through the same ZeileZeigen as
 * errors; what sets them apart is the state ArtZeile puts on the shared Bildschirm object for the
 * length of that call.
 */
#include "base/frontend.h"


namespace km {

tMeldungsschwere MeldungsartAusSchwere(std::string_view schwere) {
    if (schwere.starts_with("Hinweis")) return tMeldungsschwere::Hinweis;
    // The question mark decides: "Fehler? ..." is a warning, while a plain "Fehler ..." falls
    // through to the error below.
    if (schwere.starts_with("Warnung") || schwere.starts_with("Fehler?")) return tMeldungsschwere::Warnung;
    return tMeldungsschwere::Fehler;
}

namespace {

// Writes one error line with a temporary severity. ZeileZeigen takes no severity argument, so an
// override has to read Fehlerzeilenart and FehlerNichtWerten while it runs; both get their earlier
// values back afterwards.
void ArtZeile(const std::string& text, tMeldungsschwere art, bool nichtWerten) {
    if (!Bildschirm) return;
    const bool vorherWerten = Bildschirm->FehlerNichtWerten;
    const tMeldungsschwere vorherArt = Bildschirm->Fehlerzeilenart;
    // Combined with the earlier value, so a warning written while errors are not being counted
    // does not switch the counting back on.
    Bildschirm->FehlerNichtWerten = vorherWerten || nichtWerten;
    Bildschirm->Fehlerzeilenart = art;
    Bildschirm->ZeileZeigen(text, true);
    Bildschirm->FehlerNichtWerten = vorherWerten;
    Bildschirm->Fehlerzeilenart = vorherArt;
}

}  // namespace

void HinweisZeile(const std::string& text) { ArtZeile(text, tMeldungsschwere::Hinweis, true); }
void WarnungZeile(const std::string& text) { ArtZeile(text, tMeldungsschwere::Warnung, false); }

tBildschirmAllgemein::tBildschirmAllgemein() = default;
tBildschirmAllgemein::~tBildschirmAllgemein() = default;

void tBildschirmAllgemein::TextZeigen(const std::string&, bool) {}
void tBildschirmAllgemein::ZeileZeigen(const std::string&, bool) {}
void tBildschirmAllgemein::VerarbeitungBeendet() {}
void tBildschirmAllgemein::FundstelleMelden(std::uint8_t, const std::string&, const std::string&, std::int32_t,
                                            const std::string&, const std::string&) {}
std::string tBildschirmAllgemein::JahrName() { return "XX"; }
std::int32_t JahrBasiscodeAusJahrname(std::string_view jahrName) {
    std::int32_t jj = 0;
    for (char c : jahrName) {
        if (c < '0' || c > '9') {
            jj = 0;
            break;
        }
        jj = jj * 10 + (c - '0');
    }
    // "80" to "99" stay as they are, lower values move past 99 so that codes rise with the years:
    // "99" gives 49500, "00" gives 50000, "25" gives 62500. An empty name also ends as 50000.
    if (jj < 80) jj += 100;
    return jj * 500;
}

std::int32_t tBildschirmAllgemein::JahrBasiscode() { return BasisJahrBasiscode; }
void tBildschirmAllgemein::AusgabedateiAnzeigen(const std::string&, const std::string&) {}
void tBildschirmAllgemein::DatenGeladen() {}
void tBildschirmAllgemein::KontoblattZeileMerken(std::int32_t, std::int32_t) {}
double tBildschirmAllgemein::Waehrungsfaktor(std::uint8_t) { return 1.0; }
tHandle tBildschirmAllgemein::HauptfensterHandle() { return 0; }
void tBildschirmAllgemein::EditorOeffnen(const std::string&, bool, bool) {}
std::int32_t tBildschirmAllgemein::DialogAktivieren(std::uint8_t, const std::string&, std::uint8_t) { return -1; }
void tBildschirmAllgemein::FormularZeigen(std::int32_t, bool) {}
void tBildschirmAllgemein::FormularAusdrucken(std::int32_t, bool) {}
std::string tBildschirmAllgemein::ElementdefinitionHolen(std::uint8_t, std::int32_t) { return {}; }
void tBildschirmAllgemein::ElementwertUebergeben(std::uint8_t, std::int32_t, const std::string&) {}
std::string tBildschirmAllgemein::PlatzhalterAufloesen(const std::string& text, std::int32_t, std::int32_t) {
    return text;
}
void tBildschirmAllgemein::FormularvariablenErsetzen(std::string&) {}
void tBildschirmAllgemein::FormularVergessen() {}
void tBildschirmAllgemein::LogZeile(const std::string&) {}
std::string tBildschirmAllgemein::BenutzerdatenPfad(const std::string& dateiname, bool) { return dateiname; }
bool tBildschirmAllgemein::BenutzerdatenverzeichnisSichern() { return false; }
std::string tBildschirmAllgemein::IniDateiname() { return "?????.ini"; }

// The front-end instance belongs to the program; only the cancel request is core state.
void FrontendInitialisieren() { AbbruchGewuenscht = false; }

}  // namespace km
