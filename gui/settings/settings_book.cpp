#include "gui/settings/settings_book.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "accounts/chart/chart_loader.h"
#include "base/settings/firm_settings.h"
#include "base/settings/ini_file.h"
#include "base/text/code_pages.h"
#include "base/text/date_codes.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/command_codes.h"
#include "dialogs/iban.h"
#include "dialogs/settings_file.h"

namespace km {

namespace {

// Gives the live record itself and not a copy, so an assignment through NB() takes effect at once.
tNeueNotebookdaten& NB() { return dngemeinsam.NeueNotebookdaten; }

std::string U(std::string_view intern) { return TextZuUtf8(intern); }
// The cut comes after the conversion: laenge counts bytes of the internal text, and no UTF-8
// sequence can be split by it.
std::string I(const std::string& utf8, std::size_t laenge = std::string::npos) {
    std::string t = TextAusUtf8(utf8);
    if (t.size() > laenge) t.resize(laenge);
    return t;
}


// A whole number typed into a field; false for anything else.
bool GanzzahlLesen(const std::string& text, std::int64_t& wert) {
    // Blanks around the number are dropped first, because from_chars does not skip them. The
    // comparison with ende rejects trailing text: "12a" stops at the "a" and gives false, although
    // wert already holds 12 by then. Callers must therefore use wert only after true.
    std::size_t a = text.find_first_not_of(' ');
    if (a == std::string::npos) return false;
    std::size_t e = text.find_last_not_of(' ');
    const char* anfang = text.data() + a;
    const char* ende = text.data() + e + 1;
    auto [p, f] = std::from_chars(anfang, ende, wert);
    return f == std::errc() && p == ende;
}

// An up/down field: the typed number within its range, else the previous value.
template <typename T>
void ZahlfeldLesen(const std::string& text, std::int64_t min, std::int64_t max, T& wert) {
    // Reads into a local so that wert stays untouched on bad input. With the range 30 to 255, "20"
    // gives 30, "300" gives 255 and "abc" keeps the old value. The range must fit T, as the cast
    // does not check it.
    std::int64_t v = 0;
    if (GanzzahlLesen(text, v)) wert = static_cast<T>(std::clamp(v, min, max));
}

// Plain ASCII, so MonatsClick can put these names into the UTF-8 cells without converting them.
const char* const Monate[12] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};

}  // namespace

// This table and the two after it share the page number as index, and SeiteNamen, SeiteProgramm
// and SeiteEdVerhalten are positions in it. A page put in between shifts all of these together.
const std::array<const char*, EinstellungsbuchSeiten> EinstellungsbuchReiter{
    "Mwst/Euro", "Namen", "Programm", "Computer", "Formate", "Mehrplatz",
    "Protok",    "Giro",  "Zeitraum", "Rozedar",  "Ed-Verhalten"};
// One literal is split after \xDC because a hex escape takes in every hex digit that follows: the
// "be" of the next word would become part of the character code.
const std::array<const char*, EinstellungsbuchSeiten> EinstellungsbuchUeberschrift{
    "Mehrwertsteuers\xE4tze, DM/Euro",
    "Firmenname",
    "Verarbeitungsprogramme",
    "computerspezifische Einstellungen",
    "Abst\xE4nde bei Ausgabe; Gegenst\xE4nde u.a.",
    "Mehrplatzumgebung, Netzwerk",
    "Protokollieren von Eingabedateien",
    "Daten zu Girokonten f\xFCr \xDC"
    "berweisungen",
    "Zeitr\xE4ume f\xFCr Monats/Quartalsabschl\xFCsse",
    "Elster-Steuererkl\xE4rungen",
    "Editor-Verhalten (Feeling)"};
const std::array<std::int32_t, EinstellungsbuchSeiten> EinstellungsbuchHilfethemen{56, 57, 58,  59,  60, 140,
                                                                                   62, 97, 64, 297, 65};

// The position in this list is what EuroUmstellung stores, except that the last item is stored as
// 255. The loop entry for nn lies at nn + 2, so "von 01 auf 02" is item 3 and the last one, "von
// 35 auf 36", is item 37. Changing the order would change the meaning of stored values.
std::vector<std::string> UmstellungsListe() {
    std::vector<std::string> l{"von 98 auf 99", "von 99 auf 00"};
    for (std::int32_t nn = 0; nn <= 35; ++nn) l.push_back("von " + Zweistellig(nn) + " auf " + Zweistellig(nn + 1));
    return l;
}

// A factor holds the rate plus one: 1.19 gives "19,0" and 1.0 gives "0,0". Only the factor 0 gives
// an empty text, which keeps an unset rate apart from a rate of zero percent.
std::string MwstSatzText(double faktor) {
    if (faktor == 0.0) return {};
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", (faktor - 1.0) * 100.0);
    std::string t = b;
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

// Both comma and point work as the decimal sign, but there is no grouping: "1.234,5" becomes
// "1.234.5", reading stops at the second point and the result is false. The isfinite test is
// needed because from_chars also accepts "inf" and "nan". As in GanzzahlLesen, wert may have
// changed even when the result is false.
bool ZahlPruefen(const std::string& text, double& wert) {
    std::string t = text;
    std::replace(t.begin(), t.end(), ',', '.');
    const std::size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos) {
        wert = 0.0;
        return true;
    }
    t = t.substr(a, t.find_last_not_of(' ') - a + 1);
    const char* ende = t.data() + t.size();
    auto [p, f] = std::from_chars(t.data(), ende, wert);
    return f == std::errc() && p == ende && std::isfinite(wert);
}

// ---------------------------------------------------------------------------
// The live settings file

bool EinstellungenGeaendert() {
    // Without an open settings file nothing counts as changed, so Schliessen neither asks nor
    // saves.
    if (!Einstellungsstand.Ini) return false;
    TIniFile2& ini = *Einstellungsstand.Ini;
    ini.ModusSetzen(tIniMode::imCompare);
    EinstellungenNBAustauschen(ini);
    EinstellungenD3Austauschen(ini);
    // The result is taken out before the mode changes again, as it belongs to the comparison just
    // made.
    const bool unterschied = ini.Unterschied;
    ini.ModusSetzen(tIniMode::imRead);
    return unterschied;
}

bool EinstellungenNBundD3Speichern() {
    if (!Einstellungsstand.Ini || !EinstellungenSpeicherbar()) return false;
    TIniFile2& ini = *Einstellungsstand.Ini;  // the check may have moved it
    ini.AllesSchreiben = false;
    ini.ZwischengespeichertSetzen(true);
    ini.ModusSetzen(tIniMode::imWrite);
    EinstellungenNBAustauschen(ini);
    EinstellungenD3Austauschen(ini);
    // The result is kept while buffering and mode are put back, so both are restored after a
    // failed write too.
    const bool ok = ini.Aktualisieren();
    ini.ZwischengespeichertSetzen(false);
    ini.ModusSetzen(tIniMode::imRead);
    return ok;
}

void EinstellungenNBZuruecklesen() {
    if (!Einstellungsstand.Ini) return;
    Einstellungsstand.Ini->ModusSetzen(tIniMode::imRead);
    EinstellungenNBAustauschen(*Einstellungsstand.Ini);
}

// ---------------------------------------------------------------------------

tEinstellungsbuch::tEinstellungsbuch(tEinstellungsbuchDienste dienste) : d_(std::move(dienste)) {
    // Schliessen calls these three without testing them, so they must never be empty. The other
    // services are tested before each call and may be missing.
    if (!d_.Geaendert) d_.Geaendert = EinstellungenGeaendert;
    if (!d_.Speichern) d_.Speichern = EinstellungenNBundD3Speichern;
    if (!d_.NBZuruecklesen) d_.NBZuruecklesen = EinstellungenNBZuruecklesen;
}

void tEinstellungsbuch::Meldung(const std::string& text) const {
    if (d_.Meldung) d_.Meldung(text, 1);
}

void tEinstellungsbuch::Zeigen(std::int32_t aktuellesProgramm) {
    // While the book is shown, further calls do nothing; Schliessen sets NeuLaden again. Without
    // this a second call would replace the copies for "Abbrechen" with half-edited values and
    // overwrite what was typed.
    if (!NeuLaden) return;
    NeuLaden = false;
    Programmseite.RadioWirdGesetzt = false;
    // "Abbrechen" returns to these.
    daten_ = Daten;
    // The copies have to be made before EinstellungenAnzeigen, because GirokontenAnzeigen already
    // writes chart indexes into the live giro entries.
    daten2_ = Daten2;
    daten3_ = Daten3;
    nb_ = NB();
    nb2_ = Notebookdaten2;
    kontonummernBevorzugen_ = Einstellungsstand.KontonummernBevorzugen;
    Gezeigt = true;
    Programmseite.P = 1;
    EinstellungenAnzeigen();
    // The fields are filled for program 1 first and switched afterwards. A number below 2 stays
    // with program 1, one above ProgrammAnzahl ends at the last program.
    if (aktuellesProgramm > 1) Programmseite.ProgrammWechseln(std::clamp(aktuellesProgramm, 1, ProgrammAnzahl));
}

void tEinstellungsbuch::MwstSeiteAnzeigen() {
    for (std::size_t i = 0; i < MwstZeitraeume; ++i) {
        const tMwst& m = Daten3.MwstZeitraum[i];
        // A row without a start date is skipped and not emptied, so its cells keep their former
        // text; LandGewaehlt clears the grid beforehand for this reason. Column 0 holds the date,
        // and columns 1 to 3 match Faktoren 1 to 3.
        if (m.Beginn == 0) continue;
        Felder.MwstZellen[i][0] = U(DatumZuTTMMJJ(m.Beginn));
        for (std::size_t s = 1; s <= 3; ++s) Felder.MwstZellen[i][s] = MwstSatzText(m.Faktoren[s]);
    }
    const double k = Daten.EuroUmrechnung;
    // The rates 0 and 1 both show as an empty field. An emptied field is stored as 0 by
    // UmrechnungskursGeaendert, so it shows empty again.
    if (k == 0.0 || k == 1.0) {
        Felder.Umrechnungskurs.clear();
    } else {
        char b[40];
        std::snprintf(b, sizeof b, "%.5f", k);
        Felder.Umrechnungskurs = b;
    }
    const std::int32_t letzter = static_cast<std::int32_t>(UmstellungsListe().size()) - 1;
    // The value 255 selects the last item, and larger numbers than the list has are cut to it as
    // well. A stored 40 thus shows item 37, which the next take-over stores as 255.
    Felder.Umstellung = NB().EuroUmstellung == 255 ? letzter : std::min<std::int32_t>(NB().EuroUmstellung, letzter);
}

// Counterpart of EinstellungenUebernehmen. A field read back there must be filled here too, or
// closing with OK stores the field's initial value over the live setting.
void tEinstellungsbuch::EinstellungenAnzeigen() {
    tEinstellungsfelder& f = Felder;
    MwstSeiteAnzeigen();
    f.Rappenrundung = Daten.Rappenrundung;
    f.MwstAltAlgoTest = Daten.MwstAltAlgoTest;
    f.MwstAbsolut = Daten.MwstAbsolut;
    f.Firma = U(Daten.Firma);
    f.Steuerberater = U(Daten.Steuerberater);
    f.SteuerNr = U(Daten.SteuerNr);
    f.DatevBerater = U(Daten2.DatevBerater);
    f.DatevMandant = U(Daten2.DatevMandant);
    f.Benutzerkennung = U(Daten2.Benutzerkennung);
    f.Prioritaet = NB().ThreadPrioritaet;
    f.AlteUnterpunkteLoeschen = NB().AlteUnterpunkteLoeschen;
    f.KontonummernBevorzugen = NB().KontonummernBevorzugen;
    f.SortiereAnzbuch = NB().Buchungsdialog_SortiereAnzbuch;
    f.NurBebuchteKonten = NB().Buchungsdialog_NurBebuchteKonten;
    // Zero means no limit and shows as "alle". On the way back "alle" is no number and becomes 0
    // again.
    f.AnzahlKonten = NB().Buchungsdialog_AnzahlKonten == 0 ? std::string("alle")
                                                           : std::to_string(NB().Buchungsdialog_AnzahlKonten);
    f.KTextlen = std::to_string(NB().BuchungsdialogKTextlen);
    f.ZeriBinary = U(Daten2.ZeriBinary);
    f.PlatzBuchungstexte = std::to_string(Daten.PlatzBuchungstexte);
    f.DMStellen = std::to_string(Daten.DMStellen);
    f.Gegenstandsstellen = std::to_string(Daten.Gegenstandsstellen);
    f.Hochkomma = Daten.Hochkomma;
    f.GegIgnoriereGrossKlein = Daten.GegIgnoriereGrossKlein;
    f.GegAusfuehrlich = Daten.GegAusfuehrlich;
    f.BelegnummerVerpflichtend = Daten2.BelegnummerVerpflichtend;
    f.WinTrotzdemIBM = Daten2.WinTrotzdemIBM;
    f.Anfangstext.clear();
    for (const std::string& z : Daten3.Kontenanfang[0]) f.Anfangstext.push_back(U(z));
    f.EditorWorkgroups = NB().EditorWorkgroups;
    f.Leseversuche = std::to_string(std::max<std::int32_t>(1, Daten.resetdatTrials));
    f.NachTOKkopieren = Notebookdaten2.NachTOKkopieren;
    f.EditorAutoAktualisieren = Daten3.EditorAutoAktualisieren;
    f.AutoFrequenz = Daten3.EditorAutoFrequenz <= 2 ? Daten3.EditorAutoFrequenz : 1;
    f.Protokollfunktion = std::min<std::int32_t>(Daten.Protokollfunktion, 5);
    // The record counts the editor types from 1 and the fields from 0: field 0 belongs to entry 1,
    // field 6 to entry 7.
    for (std::size_t k = 0; k < f.ProtokollEdtyp.size(); ++k) f.ProtokollEdtyp[k] = Daten.ProtokollEdtyp[k + 1];
    f.Protokollkommentar = Daten.Protokollkommentar;
    f.Vergleichsprogramm = U(NB().Dateivergleichsprogramm);
    f.VergleichViaZeri = NB().VergleichViaZeri;
    Programmseite.RadioWirdGesetzt = true;
    Programmseite.ProgrammseiteAnzeigen();
    Programmseite.RadioWirdGesetzt = false;
    GirokontenAnzeigen();
    ZeitraeumeAnzeigen();
    // The record counts from 1 and the list from 0, so 7 shows as item 6. A stored 0 shows item 2,
    // which the next take-over writes as 3.
    f.Sitzungsperiode = Daten.Sitzungsperiode == 0 ? 2 : std::min<std::int32_t>(Daten.Sitzungsperiode, 7) - 1;
    char b[16];
    // Padded to four digits: 815 shows as "0815", and 0 as "0000", which reads back as 0 without
    // an error line.
    std::snprintf(b, sizeof b, "%04d", Daten.FinanzamtNr);
    f.FinanzamtNr = b;
    f.UstZeitraum = Daten.Ust_Zeitraum;
    f.LstZeitraum = Daten.Lst_Zeitraum;
    f.RozedarPfad = U(NB().RozedarPfad);
    f.AnzahlArbeitnehmer = std::to_string(Daten.AnzahlArbeitnehmer);
    f.UstAuchVorStichtag = NB().UstAuchVorStichtag;
    f.LstAuchVorStichtag = NB().LstAuchVorStichtag;
    f.Feeling = NB().Feeling;
    f.AutoBackupVerzeichnis = U(Notebookdaten2.AutoBackupVerzeichnis);
}

// Builds the account list with the chart's giro accounts first and fills the rest with
// "Privatkonto" entries numbered from 1. With three chart accounts, entry 3 is "Privatkonto 1".
// The length of girokontoIndex_ marks where the chart accounts end, which BanknameGeaendert relies
// on.
void tEinstellungsbuch::GirokontenAnzeigen() {
    Felder.Girokonten.clear();
    girokontoIndex_.clear();
    if (d_.Girokonten) {
        for (const auto& [text, konto] : d_.Girokonten()) {
            if (Felder.Girokonten.size() >= GirokontenAnzahl) break;
            // The current list length serves as the position of the new entry, so this has to
            // happen before the push_back.
            NB().Girodaten[Felder.Girokonten.size()].Kontoindex = konto;
            Felder.Girokonten.push_back(U(text));
            girokontoIndex_.push_back(konto);
        }
    }
    for (std::int32_t n = 1; Felder.Girokonten.size() < GirokontenAnzahl; ++n)
        Felder.Girokonten.push_back("Privatkonto " + std::to_string(n));
    // The fields are filled afresh: nothing typed before is pending.
    Felder.Girokonto = -1;
    GirokontoGewaehlt(0);
}

void tEinstellungsbuch::GirokontoGewaehlt(std::int32_t index) {
    if (index < 0 || index >= GirokontenAnzahl) return;
    // What was typed for the entry left behind and could not be taken is said now, while
    // the user still knows which entry it was.
    if (index != Felder.Girokonto) GiroEingabePruefen();
    Felder.Girokonto = index;
    const tGirodaten& g = NB().Girodaten[static_cast<std::size_t>(index)];
    Felder.Bankname = U(g.Bankname);
    Felder.Iban = U(IbanGruppiert(g.Kontonummer));
    Felder.Bic = U(g.Bic);
    // The firm's name is only shown in place of a missing holder. Kontoeigner stays empty until
    // the field is edited, so the entry follows a later change of the firm's name.
    Felder.Kontoinhaber = U(g.Kontoeigner.empty() ? Daten.Firma : g.Kontoeigner);
    GiroFelderPruefen();
}

void tEinstellungsbuch::BanknameGeaendert(const std::string& text) {
    if (Felder.Girokonto < 0) return;
    Felder.Bankname = text;
    NB().Girodaten[static_cast<std::size_t>(Felder.Girokonto)].Bankname = I(text, 40);
    // Only chart accounts carry designators; the bank entries keep 5 characters of them.
    if (static_cast<std::size_t>(Felder.Girokonto) < girokontoIndex_.size()) {
        // The designator is the part before the first blank: "12345 Bank" has 5 characters and
        // passes, "123456 Bank" has 6 and brings the message. Without a blank the whole text
        // counts.
        const std::string& eintrag = Felder.Girokonten[static_cast<std::size_t>(Felder.Girokonto)];
        if (eintrag.substr(0, eintrag.find(' ')).size() > 5)
            Meldung("KALMOREN-interne Kontonummern bei \"Girokonten\" nur 5-stellig!");
    }
}

void tEinstellungsbuch::IbanGeaendert(const std::string& text) {
    if (Felder.Girokonto < 0) return;
    Felder.Iban = text;
    // Only a right IBAN (or none) is stored; a wrong one would be printed on every
    // transfer from this account, and no bank takes it.
    const tBankkennungPruefung p = IbanPruefen(I(text));
    // While a new number is being typed, the record keeps the last valid one. What gets stored is
    // the form returned by the check and not the typed text, which stays in Felder.Iban.
    if (p.Leer || p.Gueltig) NB().Girodaten[static_cast<std::size_t>(Felder.Girokonto)].Kontonummer = p.Kennung;
    GiroFelderPruefen();
}

void tEinstellungsbuch::BicGeaendert(const std::string& text) {
    if (Felder.Girokonto < 0) return;
    Felder.Bic = text;
    const tBankkennungPruefung p = BicPruefen(I(text));
    if (p.Leer || p.Gueltig) NB().Girodaten[static_cast<std::size_t>(Felder.Girokonto)].Bic = p.Kennung;
    GiroFelderPruefen();
}

void tEinstellungsbuch::GiroFelderPruefen() {
    const tBankkennungPruefung iban = IbanPruefen(I(Felder.Iban));
    const tBankkennungPruefung bic = BicPruefen(I(Felder.Bic));
    Felder.IbanGueltig = iban.Leer || iban.Gueltig;
    Felder.BicGueltig = bic.Leer || bic.Gueltig;
    // There is room for one hint, and the IBAN comes first: a wrong BIC is explained only once the
    // IBAN is right or empty.
    Felder.GiroHinweis = !Felder.IbanGueltig ? U("IBAN: " + iban.Fehler)
                         : !Felder.BicGueltig ? U("BIC: " + bic.Fehler)
                                              : std::string();
}

// Checks the field texts and not the record, since the record never receives a wrong entry from
// these fields. GirokontoGewaehlt must call this before it changes Felder.Girokonto, or the
// message would name the wrong entry. With no entry chosen yet (-1) nothing is checked.
void tEinstellungsbuch::GiroEingabePruefen() {
    if (Felder.Girokonto < 0 || Felder.Girokonto >= GirokontenAnzahl) return;
    const tGirodaten& g = NB().Girodaten[static_cast<std::size_t>(Felder.Girokonto)];
    const std::string eintrag =
        static_cast<std::size_t>(Felder.Girokonto) < Felder.Girokonten.size()
            ? I(Felder.Girokonten[static_cast<std::size_t>(Felder.Girokonto)])
            : std::to_string(Felder.Girokonto + 1);
    const auto pruefen = [&](const std::string& was, const std::string& getippt, const tBankkennungPruefung& p,
                             const std::string& gespeichert) {
        // An empty field is no error, because IbanGeaendert and BicGeaendert have already stored
        // the emptying.
        if (p.Leer || p.Gueltig) return;
        Meldung("Seite Giro, " + eintrag + ": Die " + was + " " + getippt +
                std::string(" ist ungültig und wurde nicht übernommen. "_cp) + p.Fehler +
                (gespeichert.empty() ? std::string(" Gespeichert ist keine.") : " Gespeichert bleibt " + gespeichert + "."));
    };
    pruefen("IBAN", I(Felder.Iban), IbanPruefen(I(Felder.Iban)), IbanGruppiert(g.Kontonummer));
    pruefen("BIC", I(Felder.Bic), BicPruefen(I(Felder.Bic)), g.Bic);
}

void tEinstellungsbuch::KontoinhaberGeaendert(const std::string& text) {
    if (Felder.Girokonto < 0) return;
    Felder.Kontoinhaber = text;
    NB().Girodaten[static_cast<std::size_t>(Felder.Girokonto)].Kontoeigner = I(text, 36);
}

void tEinstellungsbuch::ZeitraeumeAnzeigen() {
    for (std::size_t i = 0; i < ZeitraumAnzahl; ++i) {
        const tZeitraumEintrag& z = NB().ZeitraumArray[i];
        Felder.Zeitraumzellen[i] = {U(z.Name), DatumZuTTMM(z.Anfang), DatumZuTTMM(z.Ende)};
    }
}

void tEinstellungsbuch::ZeitraeumeUebernehmen() {
    // All rows are written, empty ones too, so names in rows that QuartalsClick cleared do not
    // survive in the record.
    for (std::size_t i = 0; i < ZeitraumAnzahl; ++i) {
        tZeitraumEintrag& z = NB().ZeitraumArray[i];
        const auto& zeile = Felder.Zeitraumzellen[i];
        z.Name = I(zeile[0], 20);
        z.Anfang = TTMMZuTagescode(zeile[1]);
        z.Ende = TTMMZuTagescode(zeile[2]);
    }
    if (d_.Posten) d_.Posten(Botschaft::ZeitraumcomboLaden, 0);
}

void tEinstellungsbuch::MonatsClick() {
    // Only the cells change here; the record follows with ZeitraeumeUebernehmen. Rows 0 to 12 are
    // filled, so ZeitraumAnzahl must be at least 13.
    Felder.Zeitraumzellen[0] = {"Jahr", "01.01", "31.12"};
    for (std::int32_t m = 1; m <= 12; ++m)
        Felder.Zeitraumzellen[static_cast<std::size_t>(m)] = {std::string(Monate[m - 1]), "01." + Zweistellig(m),
                                                              Zweistellig(TageImMonat(m, 0)) + "." + Zweistellig(m)};
}

void tEinstellungsbuch::QuartalsClick() {
    Felder.Zeitraumzellen[0] = {"Jahr", "01.01", "31.12"};
    for (std::int32_t q = 1; q <= 4; ++q) {
        // First and last month of the quarter: q = 2 gives 4 and 6, hence "01.04" to "30.06".
        const std::int32_t erster = 3 * q - 2, letzter = 3 * q;
        Felder.Zeitraumzellen[static_cast<std::size_t>(q)] = {
            "Quartal" + std::to_string(q), "01." + Zweistellig(erster),
            Zweistellig(TageImMonat(letzter, 0)) + "." + Zweistellig(letzter)};
    }
    // Clears the months May to December that MonatsClick may have left here. Rows after 12 keep
    // their entries.
    for (std::size_t z = 5; z <= 12; ++z) Felder.Zeitraumzellen[z] = {};
}

void tEinstellungsbuch::MwstTabelleUebernehmen() {
    for (std::size_t i = 0; i < MwstZeitraeume; ++i) {
        const auto& zeile = Felder.MwstZellen[i];
        // An empty date cell leaves the stored period as it is, and the rates typed in that row
        // are not read.
        if (zeile[0].find_first_not_of(' ') == std::string::npos) continue;
        const std::string nr = std::to_string(i + 1);
        const tDatumscode datum = TTMMJJZuDatumKonst(I(zeile[0]));
        if (datum == 0) {
            // The period keeps its date and rates: a typing slip must not lose them.
            Meldung("Seite Mwst/Euro falsches Datum \"ab Tag\" Zeile " + nr + ": Erwartet wird TT.MM.JJ");
            continue;
        }
        tMwst& m = Daten3.MwstZeitraum[i];
        m.Beginn = datum;
        for (std::size_t s = 1; s <= 3; ++s) {
            double v = 0.0;
            const std::string& text = zeile[s];
            // An empty rate cell is stored as factor 1.0, that is zero percent, and shows as "0,0"
            // the next time.
            if (text.find_first_not_of(' ') == std::string::npos) {
                m.Faktoren[s] = 1.0;
            } else if (ZahlPruefen(text, v)) {
                // Reverse of MwstSatzText: "7,5" becomes 1.075. A cell that is no number keeps its
                // old factor, while the other columns of the row are still taken.
                m.Faktoren[s] = v / 100.0 + 1.0;
            } else {
                Meldung("Seite Mwst/Euro falscher Wert Zeile " + nr + " Spalte " + std::to_string(s) +
                        ": Zahl wird erwartet");
            }
        }
    }
}

void tEinstellungsbuch::UmrechnungskursGeaendert(const std::string& text) {
    Felder.Umrechnungskurs = text;
    double v = 0.0;
    // A wrong text stays in the field but leaves the stored rate alone. EinstellungenUebernehmen
    // does not read this field, so a change has to reach the record here.
    if (!ZahlPruefen(text, v)) {
        Meldung(I(text) + " ist eine falsche Eingabe. Es muss ein Zahlenwert eingegeben werden.");
        return;
    }
    Daten.EuroUmrechnung = v;
}

void tEinstellungsbuch::LandGewaehlt(std::int32_t index) {
    if (index < 0 || index > 4) return;
    Felder.Land = index;
    // The country's defaults go into the records first, and MwstSeiteAnzeigen then refills the
    // page from them. Dates and rates typed into the grid but not yet taken over are lost.
    MwstSaetzeVorbelegen(static_cast<std::uint8_t>(index + 1));
    // Both values follow the change-over list: 255 selects its last item, 3 is "von 01 auf 02".
    NB().EuroUmstellung = index == 2 ? 255 : 3;
    // Rows the country has no period for are emptied, not left from before.
    Felder.MwstZellen = {};
    MwstSeiteAnzeigen();
}

void tEinstellungsbuch::FirmaGeaendert(const std::string& text) {
    Felder.Firma = text;
    Daten.Firma = I(text);
    if (d_.NameGeaendert) d_.NameGeaendert();
}
void tEinstellungsbuch::SteuerberaterGeaendert(const std::string& text) {
    Felder.Steuerberater = text;
    Daten.Steuerberater = I(text);
    if (d_.NameGeaendert) d_.NameGeaendert();
}
void tEinstellungsbuch::SteuerNrGeaendert(const std::string& text) {
    Felder.SteuerNr = text;
    Daten.SteuerNr = I(text, 30);
}
void tEinstellungsbuch::PrioritaetGeaendert(std::int32_t wert) {
    // The field gets the limited value as well, so it shows what is stored: 9 becomes 6 in both.
    Felder.Prioritaet = std::clamp(wert, 0, 6);
    NB().ThreadPrioritaet = static_cast<std::uint8_t>(Felder.Prioritaet);
}
void tEinstellungsbuch::ProtokollfunktionGewaehlt(std::int32_t index) {
    if (index < 0 || index > 5) return;
    Felder.Protokollfunktion = index;
    Daten.Protokollfunktion = static_cast<std::uint8_t>(index);
}
void tEinstellungsbuch::TabReihenfolgeClick(std::int32_t modus) {
    if (d_.Posten) d_.Posten(Botschaft::TabReihenfolgeBearbeiten, modus);
}

// Runs through to the end whatever was typed. Number fields with a range keep their old value on
// bad input, the two Rozedar numbers become 0 with an error line, and a wrong IBAN or BIC is only
// reported. It can run while the book stays open, so it must not depend on being called once.
void tEinstellungsbuch::EinstellungenUebernehmen() {
    const tEinstellungsfelder& f = Felder;
    MwstTabelleUebernehmen();
    // The list is built anew without its empty lines, so a blank line between two others
    // disappears.
    Daten3.Kontenanfang[0].clear();
    for (const std::string& z : f.Anfangstext)
        if (!z.empty()) Daten3.Kontenanfang[0].push_back(I(z));
    const std::int32_t letzter = static_cast<std::int32_t>(UmstellungsListe().size()) - 1;
    // Without a selection (-1) the live value stays. The last item is turned back into 255, as
    // MwstSeiteAnzeigen expects it.
    if (f.Umstellung >= 0 && f.Umstellung <= letzter)
        NB().EuroUmstellung = f.Umstellung == letzter ? 255 : static_cast<std::uint8_t>(f.Umstellung);
    Daten.Rappenrundung = f.Rappenrundung;
    Daten.MwstAltAlgoTest = f.MwstAltAlgoTest;
    Daten.MwstAbsolut = f.MwstAbsolut;
    Daten.Firma = I(f.Firma);
    Daten.Steuerberater = I(f.Steuerberater);
    Daten.SteuerNr = I(f.SteuerNr, 30);
    Daten2.DatevBerater = I(f.DatevBerater, 19);
    Daten2.DatevMandant = I(f.DatevMandant, 19);
    Daten2.Benutzerkennung = I(f.Benutzerkennung, 19);
    NB().ThreadPrioritaet = static_cast<std::uint8_t>(std::clamp(f.Prioritaet, 0, 6));
    NB().AlteUnterpunkteLoeschen = f.AlteUnterpunkteLoeschen;
    NB().KontonummernBevorzugen = f.KontonummernBevorzugen;
    // This switch is held in two places. Both must be set together here, and "Abbrechen" puts both
    // back.
    Einstellungsstand.KontonummernBevorzugen = f.KontonummernBevorzugen;
    NB().Buchungsdialog_SortiereAnzbuch = f.SortiereAnzbuch;
    NB().Buchungsdialog_NurBebuchteKonten = f.NurBebuchteKonten;
    std::int64_t anzahl = 0;
    // Anything but a number from 1 to 1000000 means no limit: "alle", an empty field, "0" and "-5"
    // all give 0.
    NB().Buchungsdialog_AnzahlKonten =
        GanzzahlLesen(f.AnzahlKonten, anzahl) && anzahl > 0 && anzahl <= 1000000 ? static_cast<std::int32_t>(anzahl) : 0;
    ZahlfeldLesen(f.KTextlen, 30, 255, NB().BuchungsdialogKTextlen);
    ZahlfeldLesen(f.PlatzBuchungstexte, 20, 150, Daten.PlatzBuchungstexte);
    ZahlfeldLesen(f.DMStellen, 8, 20, Daten.DMStellen);
    ZahlfeldLesen(f.Gegenstandsstellen, 5, 15, Daten.Gegenstandsstellen);
    Daten.Hochkomma = f.Hochkomma;
    Daten.GegIgnoriereGrossKlein = f.GegIgnoriereGrossKlein;
    Daten.GegAusfuehrlich = f.GegAusfuehrlich;
    Daten2.BelegnummerVerpflichtend = f.BelegnummerVerpflichtend;
    Daten2.WinTrotzdemIBM = f.WinTrotzdemIBM;
    NB().EditorWorkgroups = f.EditorWorkgroups;
    ZahlfeldLesen(f.Leseversuche, 1, 20, Daten.resetdatTrials);
    Notebookdaten2.NachTOKkopieren = f.NachTOKkopieren;
    Daten3.EditorAutoAktualisieren = f.EditorAutoAktualisieren;
    Daten3.EditorAutoFrequenz = static_cast<std::uint8_t>(f.AutoFrequenz >= 0 && f.AutoFrequenz <= 2 ? f.AutoFrequenz : 1);
    for (std::size_t k = 0; k < f.ProtokollEdtyp.size(); ++k) Daten.ProtokollEdtyp[k + 1] = f.ProtokollEdtyp[k];
    Daten.Protokollkommentar = f.Protokollkommentar;
    NB().Dateivergleichsprogramm = I(f.Vergleichsprogramm);
    Daten2.ZeriBinary = I(f.ZeriBinary, 99);
    NB().VergleichViaZeri = f.VergleichViaZeri;
    ZeitraeumeUebernehmen();
    // Shifts the item back to the record's count from 1, so the result lies between 1 and 7 and
    // never is 0.
    Daten.Sitzungsperiode = static_cast<std::uint8_t>(std::clamp(f.Sitzungsperiode, 0, 6) + 1);
    Daten.Ust_Zeitraum = std::clamp(f.UstZeitraum, 0, 2);
    Daten.Lst_Zeitraum = std::clamp(f.LstZeitraum, 0, 2);
    NB().RozedarPfad = I(f.RozedarPfad);
    NB().UstAuchVorStichtag = f.UstAuchVorStichtag;
    NB().LstAuchVorStichtag = f.LstAuchVorStichtag;
    std::int64_t v = 0;
    // Unlike ZahlfeldLesen, a bad entry here does not keep the old number: "0815" gives 815, while
    // "12345" or an empty field gives 0 and an error line.
    if (GanzzahlLesen(f.FinanzamtNr, v) && v >= 0 && v <= 9999) {
        Daten.FinanzamtNr = static_cast<std::int32_t>(v);
    } else {
        Daten.FinanzamtNr = 0;
        if (d_.Fehlerzeile) d_.Fehlerzeile("Ung\xFCltige 4-stellige Finanzamt-Nr");
    }
    if (GanzzahlLesen(f.AnzahlArbeitnehmer, v) && v >= 0 && v <= 100000000) {
        Daten.AnzahlArbeitnehmer = static_cast<std::int32_t>(v);
    } else {
        Daten.AnzahlArbeitnehmer = 0;
        if (d_.Fehlerzeile) d_.Fehlerzeile("Ung\xFCltige Anzahl Arbeitnehmer");
    }
    // The giro fields were stored as they were typed, so all that remains is to report a wrong
    // text in the entry now selected. Entries left earlier were reported by GirokontoGewaehlt.
    GiroEingabePruefen();
    NB().Feeling = f.Feeling;
    // Posted after Feeling is stored, so that the editors pick up the new behaviour.
    if (d_.Posten) d_.Posten(Botschaft::AlleEditorenVerhaltenAktualisieren, 0);
    Notebookdaten2.AutoBackupVerzeichnis = I(f.AutoBackupVerzeichnis);
    if (Programmseite.Angezeigt) Programmseite.ProgrammseiteUebernehmen();
    if (d_.NameGeaendert) d_.NameGeaendert();
}

void tEinstellungsbuch::WerteBeimZeigenHerstellen() {
    // The records belong to the book except the values others set in them: the date of
    // the next VAT change (the chart's), the OS/2 switch and the list that starts each
    // account file, which no page shows.
    const std::string mwstDatumText = Daten.NeuesMwstDatumSt;
    // The date and its text belong together and have to be saved before the assignment of daten_
    // overwrites them.
    const tDatumscode mwstDatum = Daten.NeuesMwstDatum;
    Daten = daten_;
    Daten.NeuesMwstDatumSt = mwstDatumText;
    Daten.NeuesMwstDatum = mwstDatum;
    const bool os2 = Daten2.OS2TrotzdemAnsi;
    Daten2 = daten2_;
    Daten2.OS2TrotzdemAnsi = os2;
    // Daten3 and the notebook records are restored value by value and not as a whole. A setting
    // newly written by the book needs its own line here, or it survives "Abbrechen".
    Daten3.Kontenanfang[0] = daten3_.Kontenanfang[0];
    Daten3.EditorAutoAktualisieren = daten3_.EditorAutoAktualisieren;
    Daten3.EditorAutoFrequenz = daten3_.EditorAutoFrequenz;
    Daten3.MwstZeitraum = daten3_.MwstZeitraum;
    // Of sections "N" and "NB" only the book's values: window places, the year, the
    // program number and the rest are the main window's.
    tNeueNotebookdaten& n = NB();
    n.EuroUmstellung = nb_.EuroUmstellung;
    n.ThreadPrioritaet = nb_.ThreadPrioritaet;
    n.AlteUnterpunkteLoeschen = nb_.AlteUnterpunkteLoeschen;
    n.KontonummernBevorzugen = nb_.KontonummernBevorzugen;
    n.Buchungsdialog_SortiereAnzbuch = nb_.Buchungsdialog_SortiereAnzbuch;
    n.Buchungsdialog_NurBebuchteKonten = nb_.Buchungsdialog_NurBebuchteKonten;
    n.Buchungsdialog_AnzahlKonten = nb_.Buchungsdialog_AnzahlKonten;
    n.BuchungsdialogKTextlen = nb_.BuchungsdialogKTextlen;
    n.EditorWorkgroups = nb_.EditorWorkgroups;
    n.Dateivergleichsprogramm = nb_.Dateivergleichsprogramm;
    n.VergleichViaZeri = nb_.VergleichViaZeri;
    // Also takes back the chart indexes that GirokontenAnzeigen wrote while the page was being
    // filled.
    n.Girodaten = nb_.Girodaten;
    n.ZeitraumArray = nb_.ZeitraumArray;
    n.RozedarPfad = nb_.RozedarPfad;
    n.UstAuchVorStichtag = nb_.UstAuchVorStichtag;
    n.LstAuchVorStichtag = nb_.LstAuchVorStichtag;
    n.Feeling = nb_.Feeling;
    Notebookdaten2.Programm = nb2_.Programm;
    Notebookdaten2.NachTOKkopieren = nb2_.NachTOKkopieren;
    Notebookdaten2.AutoBackupVerzeichnis = nb2_.AutoBackupVerzeichnis;
    Einstellungsstand.KontonummernBevorzugen = kontonummernBevorzugen_;
}

void tEinstellungsbuch::Schliessen(tBuchschluss wie) {
    // A second call must do nothing: with "Abbrechen" it would put old copies over settings
    // changed since the book was closed.
    if (!Gezeigt) return;
    if (wie == tBuchschluss::Abbrechen) {
        // Everything the book may have changed since it was shown goes back: the fields
        // that acted at once and what a take-over before a run or the transfer form
        // wrote. The file is neither asked about nor written.
        WerteBeimZeigenHerstellen();
        if (d_.NameGeaendert) d_.NameGeaendert();
        // The editors and the period field follow the values put back.
        if (d_.Posten) {
            d_.Posten(Botschaft::AlleEditorenVerhaltenAktualisieren, 0);
            d_.Posten(Botschaft::ZeitraumcomboLaden, 0);
        }
    } else {
        // The take-over comes before the comparison, since that compares the records with the file
        // and would miss what is still only in the fields.
        EinstellungenUebernehmen();
        const bool geaendert = d_.Geaendert();
        bool uebernehmen = false;
        if (geaendert) {
            // OK saves without asking; only closing by the window asks, and without a Frage
            // service the answer counts as no.
            uebernehmen = wie == tBuchschluss::OK || (d_.Frage && d_.Frage(EinstellungenUebernehmenFrage));
            if (uebernehmen) d_.Speichern();
        }
        // After a refusal the records already hold the values just taken over, so section "NB" is
        // read back from the file. The same happens when nothing differed; only a requested save
        // skips it.
        if (!geaendert || !uebernehmen) d_.NBZuruecklesen();
    }
    if (d_.Posten) {
        // Posted on each way of closing, after the records have their final values, because
        // "Abbrechen" can change the programs as well.
        d_.Posten(Botschaft::MenuepunkteNeuAnlegen, 0);
        d_.Posten(Botschaft::ProgrammwahlErneuern, 0);
    }
    // Together these allow the next Zeigen to take fresh copies and fill the fields again.
    Gezeigt = false;
    NeuLaden = true;
}

}  // namespace km
