#include "accounts/journal/journal_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numeric>

#include "accounts/bookings/account_pairs.h"
#include "accounts/bookings/booking_reader.h"
#include "accounts/year/periods.h"
#include "base/text/amounts.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "base/frontend.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/text/text_basics.h"

namespace km {

namespace {

std::string TextOhneFuehrendeLeerzeichen(const std::string& t) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    return t.substr(i);
}

void Auffuellen(std::string& s, std::size_t laenge) {
    if (s.size() < laenge) s.append(laenge - s.size(), ' ');
}

// Full name under which a journal file is written, where the journal reader finds it.
std::string AneZielname(const std::string& name) {
    std::string verzeichnis = AusgabeverzeichnisErmitteln();
    std::string voll = verzeichnis.empty() ? name : verzeichnis + "/" + name;
    if (Bildschirm) voll = Bildschirm->BenutzerdatenPfad(voll, true);
    return voll;
}

// The history lives in the booking-year directory.
std::string HistorieZielname() {
    std::string name = BuchhistDateiname();
    if (!Ausgabe.AktJahrVerzeichnis.empty()) name = Ausgabe.AktJahrVerzeichnis + "/" + name;
    if (Bildschirm) name = Bildschirm->BenutzerdatenPfad(name, true);
    return name;
}

// Running numbers the history has seen given out: a booking dropped while it held the
// highest number of its class is no longer in the journal, and without this look the
// next new booking would get its number again.
void HoechsteLaufnummernAusHistorie() {
    std::ifstream ein(HistorieZielname(), std::ios::binary);
    if (!ein) return;
    std::string zeile;
    while (std::getline(ein, zeile)) {
        // "+! TT.MM.JJ (A123) ..." and "-! ..." only
        if (zeile.size() < 16 || (zeile[0] != '+' && zeile[0] != '-') || zeile[1] != '!' ||
            zeile.compare(11, 2, " (") != 0)
            continue;
        int k = -1;
        for (Buchungsarten klasse : AlleKlassen)
            if (zeile[13] == Klassenbuchstabe(klasse)) k = KlasseIndex(klasse);
        if (k < 0) continue;
        const std::size_t zu = zeile.find(')', 14);
        if (zu == std::string::npos) continue;
        std::int32_t nummer = 0;
        auto [p, ec] = std::from_chars(zeile.data() + 14, zeile.data() + zu, nummer);
        if (ec != std::errc() || p != zeile.data() + zu) continue;
        Buchungsspeicher.HoechsteLaufnummer[k] = std::max(Buchungsspeicher.HoechsteLaufnummer[k], nummer);
    }
}

// The sorted order of one class list: by date, equal dates in insertion order.
std::vector<std::int32_t> Reihenfolge(const std::vector<DirGlied1>& liste) {
    std::vector<std::int32_t> r(liste.size());
    std::iota(r.begin(), r.end(), 0);
    std::stable_sort(r.begin(), r.end(),
                     [&](std::int32_t a, std::int32_t b) { return liste[a].Datum < liste[b].Datum; });
    return r;
}

void SpeicherLeeren() {
    for (auto& l : Buchungsspeicher.Klassenlisten) {
        l.clear();
        l.shrink_to_fit();
    }
    Buchungsspeicher.Buchungshash.clear();
    Buchungsspeicher.Buchungshash.rehash(0);
    Buchungsspeicher.HoechsteLaufnummer.fill(0);
}

bool AlleListenLeer() {
    for (const auto& l : Buchungsspeicher.Klassenlisten)
        if (!l.empty()) return false;
    return true;
}

void InHashkette(int klasse, std::int32_t index) {
    auto& liste = Buchungsspeicher.Klassenlisten[klasse];
    const DirGlied1& b = liste[index];
    tBuchungsschluessel s{static_cast<std::uint8_t>(klasse), b.Datum, b.Soll, b.Haben,
                          BetragInCent(b.Betrag)};
    auto& kette = Buchungsspeicher.Buchungshash[s];
    if (kette.Anfang < 0) {
        kette.Anfang = index;
    } else {
        liste[kette.Ende].NaechsterImHash = index;
    }
    kette.Ende = index;
}

}  // namespace

bool tErsatzdatei::Oeffnen(const std::string& ziel) {
    Ziel = ziel;
    std::error_code ec;
    auto verzeichnis = std::filesystem::path(ziel).parent_path();
    if (!verzeichnis.empty()) std::filesystem::create_directories(verzeichnis, ec);
    Temp = ziel + ".~" + std::to_string(::getpid()) + ".tmp";
    datei_ = std::fopen(Temp.c_str(), "wb");
    ok_ = datei_ != nullptr;
    if (!ok_) Temp.clear();
    return ok_;
}

void tErsatzdatei::Zeile(const std::string& text) {
    if (!datei_) return;
    if (Daten2.WinTrotzdemIBM) {
        std::string umgesetzt = text;
        for (auto& c : umgesetzt)
            c = static_cast<char>(Eingabe.AusgabeTabelle[static_cast<unsigned char>(c)]);
        Schreiben(umgesetzt);
    } else {
        Schreiben(text);
    }
    Schreiben("\r\n");
}

void tErsatzdatei::Kopieren(const std::string& quelle) {
    if (!datei_) return;
    std::FILE* ein = std::fopen(quelle.c_str(), "rb");
    if (!ein) {
        ok_ = false;
        return;
    }
    char puffer[65536];
    std::size_t n;
    while ((n = std::fread(puffer, 1, sizeof puffer, ein)) > 0) {
        if (std::fwrite(puffer, 1, n, datei_) != n) ok_ = false;
    }
    if (std::ferror(ein)) ok_ = false;
    std::fclose(ein);
}

bool tErsatzdatei::Schliessen() {
    if (datei_) {
        if (std::fflush(datei_) != 0) ok_ = false;
        if (std::ferror(datei_)) ok_ = false;
        if (std::fclose(datei_) != 0) ok_ = false;
        datei_ = nullptr;
    }
    return ok_;
}

bool tErsatzdatei::Einsetzen() {
    if (Temp.empty() || datei_) return false;
    std::error_code ec;
    std::filesystem::rename(Temp, Ziel, ec);
    if (ec) return false;
    Temp.clear();
    return true;
}

void tErsatzdatei::Verwerfen() {
    if (datei_) {
        std::fclose(datei_);
        datei_ = nullptr;
    }
    if (!Temp.empty()) {
        std::error_code ec;
        std::filesystem::remove(Temp, ec);
        Temp.clear();
    }
}

tErsatzdatei::~tErsatzdatei() {
    Verwerfen();
}

void tErsatzdatei::Schreiben(const std::string& s) {
    if (std::fwrite(s.data(), 1, s.size(), datei_) != s.size()) ok_ = false;
}

std::size_t tBuchungsschluesselHash::operator()(const tBuchungsschluessel& s) const noexcept {
    std::uint64_t h = 1469598103934665603ull;
    auto mischen = [&h](std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mischen(s.Klasse);
    mischen(static_cast<std::uint32_t>(s.Datum));
    mischen(static_cast<std::uint32_t>(s.Soll));
    mischen(static_cast<std::uint32_t>(s.Haben));
    mischen(static_cast<std::uint64_t>(s.Cent));
    return static_cast<std::size_t>(h);
}

void JournalspeicherInitialisieren() {
    SpeicherLeeren();
    Journaldateien = tJournaldateien{};
}

namespace {
}

std::size_t JournalBetragsbreite() {
    // a wider column (the setting is a byte) would push the line past what the
    // reader accepts, and the next run would fail on its own journal
    constexpr std::size_t grenze = 100;
    return std::min<std::size_t>(Daten.DMStellen, grenze);
}

std::int64_t BetragInCent(double betrag) {
    if (!std::isfinite(betrag)) return 0;
    const double cent = std::round(betrag * 100.0);
    // beyond the range of the cent count the sign at least must stay right
    constexpr double grenze = 9.2e18;
    if (cent >= grenze) return std::numeric_limits<std::int64_t>::max();
    if (cent <= -grenze) return -std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(cent);
}

double AufCentRunden(double betrag) {
    return static_cast<double>(BetragInCent(betrag)) / 100.0;
}

std::size_t MaxBuchungstextlaenge() {
    // date and blank 9, "(" + up to 10 digits + ") " 13, blank + debit:credit + blank +
    // letters 25, a blank before the amount, the amount as wide as the largest cent
    // count prints ("-92.233.720.368.547.758,07")
    const int betragsbreite = std::max<int>(JournalBetragsbreite(), 26);
    const int rest = static_cast<int>(MaxZeilenlaenge) - 9 - 13 - 25 - 1 - betragsbreite;
    return static_cast<std::size_t>(std::max(rest, 0));
}

bool KlasseHatJournaldatei(Buchungsarten k) {
    if (k != Buchungsarten::Sonder) return true;
    return !LongsetIstLeer(Konten.Kontenmengen[Menge::SONDERKONTEN]);
}

std::string JournalbetragFormatieren(double betrag) {
    std::int64_t cent = BetragInCent(betrag);
    bool negativ = cent < 0;
    std::uint64_t c =
        negativ ? static_cast<std::uint64_t>(-(cent + 1)) + 1 : static_cast<std::uint64_t>(cent);
    std::string ganz = std::to_string(c / 100);
    std::string mitPunkten;
    int stellen = static_cast<int>(ganz.size());
    for (int i = 0; i < stellen; ++i) {
        if (i > 0 && (stellen - i) % 3 == 0) mitPunkten += '.';
        mitPunkten += ganz[i];
    }
    std::string s = (negativ ? "-" : "") + mitPunkten + "," + Zweistellig(static_cast<int>(c % 100));
    const std::size_t breite = JournalBetragsbreite();
    if (s.size() < breite) s.insert(0, breite - s.size(), ' ');
    return s;
}

std::string JournalzeileBilden(const DirGlied1& b) {
    std::string s = DatumZuTTMMJJ(b.Datum);
    s += " (";
    std::string nummer = std::to_string(b.Laufnummer);
    if (nummer.size() < 2) nummer.insert(0, 2 - nummer.size(), ' ');
    s += nummer;
    s += ") ";
    s += b.Text;
    std::string soll = KontoKurzzeichen(b.Soll);
    if (soll.size() < 80) Auffuellen(s, 80 - soll.size());
    s += ' ';
    s += soll;
    s += ':';
    std::string rest = KontoKurzzeichen(b.Haben) + " " + b.Kennbuchstaben;
    Auffuellen(rest, 8);
    s += rest;
    std::string betrag = JournalbetragFormatieren(b.Betrag);
    // an amount wider than its column must not run into the VAT letters
    if (s.back() != ' ' && betrag.front() != ' ') s += ' ';
    s += betrag;
    return s;
}

std::string HistorienzeileBilden(const DirGlied1& b, Buchungsarten k, bool neu) {
    std::string s = neu ? "+! " : "-! ";
    s += DatumZuTTMMJJ(b.Datum);
    s += " (";
    s += Klassenbuchstabe(k);
    s += std::to_string(b.Laufnummer);
    s += ") ";
    s += b.Text;
    std::string soll = KontoKurzzeichen(b.Soll);
    if (soll.size() < 70) Auffuellen(s, 70 - soll.size());
    s += ' ';
    s += soll;
    s += ':';
    s += KontoKurzzeichen(b.Haben);
    s += ' ';
    std::string buchstaben = b.Kennbuchstaben;
    Auffuellen(buchstaben, 3);
    s += buchstaben;
    s += JournalbetragFormatieren(b.Betrag);
    return s;
}

std::string BuchhistDateiname() {
    return "BUCHHIST" + (Bildschirm ? Bildschirm->AneZiffer : std::string()) + ".TXT";
}

bool BuchungSpeichern(tDatumscode datum, std::int32_t soll, std::int32_t haben,
                      const std::string& kennbuchstaben, double betrag, Buchungsarten klasse,
                      const std::string& text) {
    const int k = KlasseIndex(klasse);
    std::string buchstaben = kennbuchstaben.substr(0, 4);
    std::string t = text;
    // "//" would start a comment in the journal line; only imported lines can carry it
    for (std::size_t p = t.find("//"); p != std::string::npos; p = t.find("//", p + 2)) t.insert(p + 1, " ");
    if (t.size() > MaxBuchungstextlaenge()) t.resize(MaxBuchungstextlaenge());
    while (!t.empty() && t.back() == ' ') t.pop_back();
    const std::int64_t cent = BetragInCent(betrag);
    auto& liste = Buchungsspeicher.Klassenlisten[k];
    tBuchungsschluessel s{static_cast<std::uint8_t>(k), datum, soll, haben, cent};
    auto it = Buchungsspeicher.Buchungshash.find(s);
    if (it != Buchungsspeicher.Buchungshash.end()) {
        for (std::int32_t i = it->second.Anfang; i >= 0 && i < static_cast<std::int32_t>(liste.size());
             i = liste[i].NaechsterImHash) {
            DirGlied1& alt = liste[i];
            if (alt.Kennbuchstaben == buchstaben && TextOhneFuehrendeLeerzeichen(alt.Text) == t) {
                if (alt.Zustand == ZustandBestaetigt)
                    FehlerMelden(
                        2,
                        std::string("Buchungssatz kommt hier ein zweites Mal vor, dieser wird ignoriert"_cp));
                alt.Zustand = ZustandBestaetigt;
                return true;
            }
        }
    }
    DirGlied1 neu;
    neu.Datum = datum;
    neu.Soll = soll;
    neu.Haben = haben;
    neu.Kennbuchstaben = std::move(buchstaben);
    neu.Betrag = static_cast<double>(cent) / 100.0;
    neu.Text = std::move(t);
    neu.Zustand = ZustandNeu;
    liste.push_back(std::move(neu));
    return true;
}

bool AlteAneEinlesen() {
    std::int32_t gelesen = 0;
    for (Buchungsarten klasse : AlleKlassen) {
        if (!KlasseHatJournaldatei(klasse)) continue;
        const int k = KlasseIndex(klasse);
        const std::int32_t tiefe = Eingabe.Eingabetiefe;
        tkml* datei =
            tkml::resetdat(Edtyp::Journal, AneDateiname(klasse, 0), false, false, true, false, true, false);
        while (Eingabe.Eingabestapel && !Eingabe.Eingabestapel->Dateiende) {
            ZeileLesen(Eingabe.Eingabestapel);
            if (EingabeAbbruchPruefen()) return false;
            std::string& zeile = Eingabe.Zeile;
            KommentarAbschneiden(zeile);
            if (zeile.size() < 2 || zeile[0] == '.' || !IstZiffer(zeile[0])) continue;
            if (zeile.find(':') == std::string::npos) continue;
            DirGlied1 b;
            b.Datum = TTMMJJZuDatum(zeile);
            std::uint8_t paarposition = 1;
            KontenpaarLesen(false, true, paarposition, false);
            b.Soll = Kontenpaar.Sollkonto;
            b.Haben = Kontenpaar.Habenkonto;
            b.Kennbuchstaben = Kontenpaar.PaarKennbuchstaben.substr(0, 4);
            // amount: after the last blank at position 10 or later
            std::size_t blank = zeile.rfind(' ');
            if (blank != std::string::npos && blank >= 9) {
                std::string betragstext = zeile.substr(blank + 1);
                tBetrag wert = 0.0;
                if (BetragLesen(betragstext, wert, false) == Betragfehler::Keiner)
                    b.Betrag = AufCentRunden(wert);
            }
            // running number: position 11 up to the first ')'
            std::size_t zu = zeile.find(')');
            std::size_t ende = zu == std::string::npos ? zeile.size() : zu;
            if (ende > 10) {
                std::size_t a = 10;
                while (a < ende && zeile[a] == ' ') ++a;
                std::size_t e = ende;
                while (e > a && zeile[e - 1] == ' ') --e;
                std::int32_t nummer = 0;
                auto [p, ec] = std::from_chars(zeile.data() + a, zeile.data() + e, nummer);
                b.Laufnummer = (ec == std::errc() && p == zeile.data() + e) ? nummer : 0;
            }
            // text: from the second character after ')' up to the pair
            if (zu != std::string::npos) {
                std::size_t anfang = zu + 2;
                std::size_t bis = paarposition >= 1 ? static_cast<std::size_t>(paarposition - 1) : 0;
                if (bis > zeile.size()) bis = zeile.size();
                if (anfang < bis) {
                    b.Text = zeile.substr(anfang, bis - anfang);
                    while (!b.Text.empty() && b.Text.back() == ' ') b.Text.pop_back();
                }
            }
            BuchungsartBestimmen(false);
            b.Zustand = ZustandAlt;
            auto& liste = Buchungsspeicher.Klassenlisten[k];
            liste.push_back(std::move(b));
            InHashkette(k, static_cast<std::int32_t>(liste.size() - 1));
            Buchungsspeicher.HoechsteLaufnummer[k] =
                std::max(Buchungsspeicher.HoechsteLaufnummer[k], liste.back().Laufnummer);
            ++gelesen;
            if (gelesen % 20000 == 0) {
                if (gelesen == 20000) ZeileMelden("Einlesen alte ANE-Dateien", false);
                ZeileMelden(std::to_string(gelesen), false);
            }
        }
        if (Eingabe.Eingabetiefe > tiefe && Eingabe.Eingabestapel == datei)
            datei->Schliessen(true);
        else if (Eingabe.Eingabetiefe <= tiefe)
            return false;
    }
    return true;
}

namespace {

// Opens the history, writes header and separator in front of the lines of this run.
bool HistorieOeffnen(tErsatzdatei& datei) {
    const std::string ziel = HistorieZielname();
    const tZeitpunkt jetzt = JetztLesen();
    std::error_code ec;
    const bool vorhanden = std::filesystem::exists(ziel, ec);
    bool heute = false;
    if (vorhanden) {
        struct stat st {};
        if (::stat(ziel.c_str(), &st) == 0) {
            std::tm tm{};
            std::time_t t = st.st_mtime;
            if (::localtime_r(&t, &tm)) {
                heute = tm.tm_year + 1900 == jetzt.Jahr && tm.tm_mon + 1 == jetzt.Monat &&
                        tm.tm_mday == jetzt.Tag;
            }
        }
    }
    if (!datei.Oeffnen(ziel)) {
        ZeileMelden("Ausgabedatei " + ziel + " kann nicht angelegt werden. Abbruch.", true);
        return false;
    }
    if (vorhanden) {
        datei.Kopieren(ziel);
    } else {
        datei.Zeile("Datei " + BuchhistDateiname() +
                    std::string(": Historie der Buchungssätze des Jahres "_cp) + Zeitraeume.BuchungsjahrText +
                    ", Programm " + (Bildschirm ? Bildschirm->AneZiffer : std::string()));
        datei.Zeile("+! bedeutet ein neu eingegebener Buchungssatz");
        datei.Zeile(std::string("-! bedeutet ein gelöschter Buchungsatz"_cp));
    }
    const std::string uhrzeit = Zweistellig(jetzt.Stunde) + ":" + Zweistellig(jetzt.Minute);
    if (!vorhanden || !heute) {
        datei.Zeile("===== " + Zweistellig(jetzt.Tag) + "." + Zweistellig(jetzt.Monat) + "." +
                    std::to_string(jetzt.Jahr) + " == " + uhrzeit + " " + std::string(64, '='));
    } else {
        datei.Zeile("----- " + uhrzeit + " " + std::string(78, '-'));
    }
    return true;
}

// Writes the history lines of the store into `datei` (opened on the first line only).
// `geoeffnet` tells whether anything was recorded. False when opening failed.
bool HistorieInDatei(tErsatzdatei& datei, bool& geoeffnet,
                     const std::array<std::vector<std::int32_t>, 4>& folgen) {
    geoeffnet = false;
    std::array<std::size_t, 4> pos{};
    for (;;) {
        // the smallest date among the heads; equal dates in class order
        int beste = -1;
        for (int k = 0; k < 4; ++k) {
            if (pos[k] >= folgen[k].size()) continue;
            const auto& b = Buchungsspeicher.Klassenlisten[k][folgen[k][pos[k]]];
            if (beste < 0 || b.Datum < Buchungsspeicher.Klassenlisten[beste][folgen[beste][pos[beste]]].Datum)
                beste = k;
        }
        if (beste < 0) break;
        const auto& b = Buchungsspeicher.Klassenlisten[beste][folgen[beste][pos[beste]]];
        ++pos[beste];
        if (b.Zustand == ZustandBestaetigt) continue;
        if (!geoeffnet) {
            if (!HistorieOeffnen(datei)) return false;
            geoeffnet = true;
        }
        datei.Zeile(HistorienzeileBilden(b, AlleKlassen[beste], b.Zustand == ZustandNeu));
    }
    return true;
}

std::array<std::vector<std::int32_t>, 4> AlleReihenfolgen() {
    std::array<std::vector<std::int32_t>, 4> folgen;
    for (int k = 0; k < 4; ++k) folgen[k] = Reihenfolge(Buchungsspeicher.Klassenlisten[k]);
    return folgen;
}

}  // namespace

bool HistorieSchreiben() {
    tErsatzdatei datei;
    bool geoeffnet = false;
    if (!HistorieInDatei(datei, geoeffnet, AlleReihenfolgen())) return false;
    if (!geoeffnet) return true;
    if (!datei.Schliessen() || !datei.Einsetzen()) {
        ZeileMelden("Ausgabedatei " + datei.Ziel + " konnte nicht geschrieben werden", true);
        return false;
    }
    return true;
}

bool AneSchreiben(const std::string& dateiname) {
    LogZeileSchreiben("AneSchreiben Anfang 1");
    LogZeileSchreiben("AneSchreiben Anfang 2");
    SpeicherLeeren();
    LogZeileSchreiben("AneSchreiben Anfang 3");
    LogZeileSchreiben("AneSchreiben Anfang 4");
    LogZeileSchreiben("AneSchreiben Anfang 5");
    LogZeileSchreiben("AlteAneEinlesen Anfang");
    if (!AlteAneEinlesen()) {
        // the bookings not read would come back as new ones with new numbers
        ZeileMelden(std::string("Die bisherigen ANE-Dateien konnten nicht vollständig eingelesen werden und "
                           "bleiben unverändert."_cp),
               true);
        SpeicherLeeren();
        return false;
    }
    LogZeileSchreiben("AlteAneEinlesen Ende");
    Buchungsleser.Buchungszaehler = 0;
    Buchungsleser.Autorenkennung.clear();

    auto einlesen = [](const std::string& name) {
        if (EineDateiEinlesenJoker(name, false)) return true;
        ZeileMelden(
            "Buchungssatzdatei " + name +
                std::string(
                    " konnte nicht vollständig eingelesen werden; die bisherigen ANE-Dateien bleiben unverändert."_cp),
            true);
        return false;
    };
    if (dateiname.empty()) {
        for (const auto& name : Journaldateien.Buchungsdateiliste) {
            if (!einlesen(name)) {
                SpeicherLeeren();
                return false;
            }
        }
    } else if (!einlesen(dateiname)) {
        SpeicherLeeren();
        return false;
    }
    LogZeileSchreiben("AneSchreiben 10");

    if (AlleListenLeer()) {
        if (!ParameterVorhanden("/K") && !Konten.FehlerGemeldet)
            ZeileMelden("Keine Buchungssatzlisten angegeben, bisherige ANE-Dateien werden verwendet", false);
        SpeicherLeeren();
        return true;
    }

    const bool mitNeuen = std::any_of(
        Buchungsspeicher.Klassenlisten.begin(), Buchungsspeicher.Klassenlisten.end(), [](const auto& liste) {
            return std::any_of(liste.begin(), liste.end(),
                               [](const DirGlied1& b) { return b.Zustand == ZustandNeu; });
        });
    if (mitNeuen) HoechsteLaufnummernAusHistorie();

    const auto folgen = AlleReihenfolgen();
    std::array<tErsatzdatei, 4> dateien;
    std::int64_t geschrieben = 0;
    bool ok = true;
    for (Buchungsarten klasse : AlleKlassen) {
        if (!KlasseHatJournaldatei(klasse)) continue;
        const int k = KlasseIndex(klasse);
        const std::string name = AneDateiname(klasse, Journaldateien.Nachladezaehler);
        LogZeileSchreiben("AneSchreiben 2" + std::to_string(k));
        if (!Eingabe.GrafischesProgramm || Buchungsleser.Buchungszaehler > 10000)
            ZeileMelden("schreibe " + name, false);
        LogZeileSchreiben("AneSchreiben 3" + std::to_string(k) + " " + name);
        const std::string ziel = AneZielname(name);
        if (!dateien[k].Oeffnen(ziel)) {
            ZeileMelden("Ausgabedatei " + ziel + " kann nicht angelegt werden. Abbruch.", true);
            ok = false;
            break;
        }
        auto& liste = Buchungsspeicher.Klassenlisten[k];
        for (std::int32_t i : folgen[k]) {
            DirGlied1& b = liste[i];
            if (b.Zustand == ZustandAlt) continue;
            if (b.Zustand == ZustandNeu) b.Laufnummer = ++Buchungsspeicher.HoechsteLaufnummer[k];
            dateien[k].Zeile(JournalzeileBilden(b));
            ++geschrieben;
            if (geschrieben % 20000 == 0) ZeileMelden(std::to_string(geschrieben), false);
            if (AbbruchGewuenscht) {
                ok = false;
                break;
            }
        }
        LogZeileSchreiben("AneSchreiben 4" + std::to_string(k));
        if (!ok) break;
        if (!dateien[k].Schliessen()) {
            ZeileMelden("Ausgabedatei " + ziel + " konnte nicht geschrieben werden", true);
            ok = false;
            break;
        }
    }

    tErsatzdatei historie;
    bool historieGeoeffnet = false;
    // a journal of ***EINLESEN holds only that file's bookings: the run's own bookings
    // it lacks were not deleted, so it records no history
    if (ok && Journaldateien.Nachladezaehler == 0 && !HistorieInDatei(historie, historieGeoeffnet, folgen))
        ok = false;
    if (ok && historieGeoeffnet && !historie.Schliessen()) {
        ZeileMelden("Ausgabedatei " + historie.Ziel + " konnte nicht geschrieben werden", true);
        ok = false;
    }
    if (!ok) {
        // nothing is replaced: the previous journal and history stay as they were
        SpeicherLeeren();
        return false;
    }
    for (auto& d : dateien) {
        if (d.Temp.empty()) continue;
        if (!d.Einsetzen()) {
            ZeileMelden("Ausgabedatei " + d.Ziel + " kann nicht angelegt werden. Abbruch.", true);
            ok = false;
        }
    }
    if (historieGeoeffnet && !historie.Einsetzen()) {
        ZeileMelden("Ausgabedatei " + historie.Ziel + " kann nicht angelegt werden. Abbruch.", true);
        ok = false;
    }
    LogZeileSchreiben("AneSchreiben 5");
    SpeicherLeeren();
    LogZeileSchreiben("AneSchreiben 6");
    return ok;
}

}  // namespace km
