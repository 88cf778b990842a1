#include "accounts/bookings/booking_reader.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "accounts/bookings/account_pairs.h"
#include "accounts/bookings/foreign_formats.h"
#include "accounts/journal/journal_format.h"
#include "accounts/journal/journal_store.h"
#include "accounts/journal/journal_files.h"
#include "accounts/year/periods.h"
#include "accounts/positions/positions.h"
#include "base/text/amounts.h"
#include "base/text/code_pages.h"
#include "base/logic/conditions.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "base/frontend.h"
#include "base/files/input_files.h"
#include "base/files/line_reader.h"
#include "base/files/processing_log.h"
#include "base/text/text_basics.h"
#include "base/files/output_files.h"
#include "base/logic/thread_policy.h"

namespace km {

namespace {

constexpr tEditortyp ArtStueckliste = 10;

bool BeginntMit(const std::string& text, std::size_t ab, std::string_view wort) {
    return text.size() >= ab + wort.size() && text.compare(ab, wort.size(), wort) == 0;
}

// An error (severity 0 or 1) of one line skips that line's later checks; for the
// whole read it stays remembered in FehlerGemeldet.
class tZeilenfehler {
  public:
    tZeilenfehler() : vorher_(Konten.FehlerGemeldet) { Konten.FehlerGemeldet = false; }
    ~tZeilenfehler() { Konten.FehlerGemeldet = vorher_ || Konten.FehlerGemeldet; }
    bool Gemeldet() const { return Konten.FehlerGemeldet; }
    tZeilenfehler(const tZeilenfehler&) = delete;
    tZeilenfehler& operator=(const tZeilenfehler&) = delete;

  private:
    bool vorher_;
};

// The reading state of an input file that a nested file (list, import) interrupts.
// The files are kept by number: the one read last may be released meanwhile.
struct tEingabeMerker {
    std::uint64_t Stapel = Eingabe.Eingabestapel ? Eingabe.Eingabestapel->Kennung : 0;
    std::uint64_t Letzte = Eingabe.LetzteEingabe ? Eingabe.LetzteEingabe->Kennung : 0;
    std::uint64_t Vorherige = Eingabe.VorherigeEingabe ? Eingabe.VorherigeEingabe->Kennung : 0;
    std::string Zeile = Eingabe.Zeile;
    std::int32_t Tiefe = Eingabe.Eingabetiefe;

    // The file read last when the nested file was opened, or the interrupted one when
    // that is gone.
    tkml* LetzteDatei() const {
        tkml* d = EingabedateiSuchen(Letzte);
        return d ? d : EingabedateiSuchen(Stapel);
    }

    // Closes the nested file and returns to the interrupted one; false when a fatal
    // report has closed every input file meanwhile.
    bool Zurueck(tkml* verschachtelt) const {
        if (Eingabe.Eingabetiefe <= Tiefe) return false;
        if (Eingabe.Eingabestapel == verschachtelt) verschachtelt->Schliessen(true);
        Eingabe.Eingabestapel = EingabedateiSuchen(Stapel);
        Eingabe.LetzteEingabe = LetzteDatei();
        Eingabe.VorherigeEingabe = EingabedateiSuchen(Vorherige);
        Eingabe.Zeile = Zeile;
        return true;
    }
};

// Reads a nested file line by line; `zeileBehandeln` returns false to stop reading.
// False when reading must stop for good (input failure, fatal report, cancel).
template <typename F>
bool VerschachtelteDateiLesen(tkml* datei, std::int32_t tiefe, F zeileBehandeln) {
    while (Eingabe.Eingabetiefe > tiefe && Eingabe.Eingabestapel && !Eingabe.Eingabestapel->Dateiende) {
        ZeileLesen(Eingabe.Eingabestapel);
        if (EingabeAbbruchPruefen()) return false;
        if (!zeileBehandeln()) return false;
    }
    (void)datei;
    return Eingabe.Eingabetiefe > tiefe;
}

bool ImportiereAusfuehren(const std::string& zeile) {
    if (ImportFormateFehlen()) {
        FehlerMelden(0, Fremdformate.Importfehlertext);
        return false;
    }
    tImportParameter parameter;
    if (!ImportiereOptionenLesen(parameter, zeile.size() > 14 ? zeile.substr(14) : std::string())) {
        FehlerMelden(0, Fremdformate.Importfehlertext);
        return false;
    }
    tEingabeMerker merker;
    // the imported lines bring their own pairs; an account block around the import
    // keeps its pair for the lines after it
    const tKontenpaar blockpaar = Kontenpaar;
    Buchungsleser.Vorgabedatum.clear();
    tkml* datei =
        tkml::resetdat(Edtyp::Sonstige, parameter.Dateiname, {.Optional = true});
    if (datei->NichtGefunden) {
        // reported at the line that names it; the file read before the failed open
        // is not that file when the directive was the last line of an include
        FehlerMeldenInDatei(merker.LetzteDatei(), 1, "Datei " + parameter.Dateiname + " nicht gefunden");
        Buchungsleser.EingebundeneDateiFehlt = true;
        merker.Zurueck(datei);
        return true;
    }
    datei->OhneUmsetzung = parameter.Windows;
    datei->Utf8Modus = parameter.Utf8;
    Konten.Leseart.Importiere = true;
    bool weiter = true;
    bool ok = VerschachtelteDateiLesen(datei, merker.Tiefe, [&] {
        if (Eingabe.Eingabestapel == nullptr) return false;
        if (Eingabe.Eingabestapel->Zeilennummer < parameter.ErsteZeile || Eingabe.Zeile.empty()) return true;
        const std::string fremd = Eingabe.Zeile;
        const bool umgewandelt = FremdformatZeileUmwandeln(Eingabe.Zeile, fremd);
        if (!BuchungssatzInterpreter(false, std::string())) {
            weiter = false;
            return false;
        }
        if (!umgewandelt) {
            FehlerMelden(0, Fremdformate.Importfehlertext);
            return false;
        }
        return true;
    });
    Konten.Leseart.Importiere = false;
    Kontenpaar = blockpaar;
    if (!merker.Zurueck(datei)) return false;
    return ok && weiter;
}

bool StuecklisteAusfuehren(std::string zeile) {
    // the price: after the last blank at position 10 or later
    std::size_t blank = zeile.rfind(' ');
    if (blank != std::string::npos && blank >= 9) {
        if (!BetragUebernehmen(zeile.substr(blank + 1))) Konten.Betragsvorrat = 1.0;
    } else {
        Konten.Betragsvorrat = 1.0;
    }
    Buchungsleser.Stueckfaktor = Konten.Betragsvorrat;
    Eingabe.Zeile = zeile;
    std::uint8_t paarposition = 1;
    KontenpaarLesen(true, false, paarposition, true);
    zeile = Eingabe.Zeile;  // the short form may have completed the pair
    std::size_t doppelpunkt = zeile.rfind(':');
    if (doppelpunkt == std::string::npos) return true;
    // back to the blank before the pair, then back over blanks: the end of the name part
    std::size_t p = doppelpunkt;
    while (p > 0 && zeile[p - 1] != ' ') --p;
    while (p > 0 && zeile[p - 1] == ' ') --p;
    // p is now the 1-based position of the name part's last character
    if (p < 15) {
        FehlerMelden(1, std::string("Falsche Schreibweise bei \"***Stückliste\""_cp));
        return true;
    }
    std::string teil = zeile.substr(14, p - 14);
    std::string dateiname;
    std::string zusatztext;
    if (!teil.empty() && teil[0] == '"') {
        std::size_t zu = teil.find('"', 1);
        if (zu == std::string::npos) {
            // against the line of the booking-record file that lacks it; a line error
            // like any other, not a missing file
            FehlerMelden(1, std::string("Zweites Gänsefüßchen für Dateiname fehlt"_cp));
            return true;
        } else {
            dateiname = teil.substr(1, zu - 1);
            if (zu + 2 < teil.size()) zusatztext = teil.substr(zu + 2, 199);
        }
    } else {
        std::size_t b = teil.find(' ');
        dateiname = teil.substr(0, b);
        if (b != std::string::npos) zusatztext = teil.substr(b + 1, 199);
    }
    tEingabeMerker merker;
    Buchungsleser.Vorgabedatum.clear();
    tkml* datei = tkml::resetdat(ArtStueckliste, dateiname, {.Optional = true});
    if (datei->NichtGefunden) {
        FehlerMeldenInDatei(merker.LetzteDatei(), 1, "Datei " + dateiname + " nicht gefunden");
        Buchungsleser.EingebundeneDateiFehlt = true;
        merker.Zurueck(datei);
        return true;
    }
    Konten.Leseart.Stueckliste = true;
    bool weiter = true;
    bool ok = VerschachtelteDateiLesen(datei, merker.Tiefe, [&] {
        KommentarAbschneiden(Eingabe.Zeile);
        if (Eingabe.Zeile.empty()) return true;
        if (!BuchungssatzInterpreter(true, zusatztext)) {
            weiter = false;
            return false;
        }
        return true;
    });
    Konten.Leseart.Stueckliste = false;
    if (!merker.Zurueck(datei)) return false;
    return ok && weiter;
}

void KontoblockAusfuehren(std::string zeile) {
    if (zeile.size() == 8) {
        Buchungsleser.Listenmodus = false;
        return;
    }
    std::size_t anfang = 9;
    if (zeile.size() > 9 && zeile[9] == ' ') anfang = 10;
    std::string konto = zeile.size() > anfang ? zeile.substr(anfang) : std::string();
    if (konto.find(':') == std::string::npos) konto = ":" + konto;
    if (!AutoGegenkontoEinsetzen(konto, konto.find(':') + 1)) {
        FehlerMelden(
            0, std::string("Falsche Schreibweise hinter \"***Konto\". Es wird ein Erfolgskonto oder ein "
                           "Buchungssatz erwartet."_cp));
        return;
    }
    Eingabe.Zeile = zeile.substr(0, anfang) + konto;
    std::uint8_t paarposition = 1;
    KontenpaarLesen(true, false, paarposition, true);
    Buchungsleser.Stueckfaktor = 1.0;
    Buchungsleser.Listenmodus = true;
}

// A directive line of a booking-record file; false when reading must stop.
bool DirektiveAuswerten(std::string zeile, tIfRec& ifStatus) {
    const bool istBefehl = IfBefehlAuswerten(zeile, ifStatus);
    if (Bedingungen.IfZeileGelesen) {
        std::string bedingung = zeile.size() > 6 ? zeile.substr(6, 199) : std::string();
        ZeileMelden("Abschnitt \"" + bedingung + "\"" +
                   (Bedingungen.IfErgebnis ? std::string(" wird ausgeführt"_cp)
                                           : std::string(" wird übersprungen"_cp)),
               false);
    }
    if (Bedingungen.IfFehler) FehlerMelden(1, Bedingungen.IfFehlertextDeutsch);
    if (istBefehl || !IfTextAktiv(ifStatus)) return true;
    const std::string gross = InGrossbuchstabenMitUmlauten(zeile);
    if (BeginntMit(gross, 3, "AUTORENKENNUNG")) {
        Buchungsleser.Autorenkennung = zeile.size() > 18 ? zeile.substr(18) : std::string();
        FuehrendeLeerzeichenEntfernen(Buchungsleser.Autorenkennung);
        EndeLeerzeichenEntfernen(Buchungsleser.Autorenkennung);
    } else if (BeginntMit(gross, 3, "FREMDFORMAT")) {
        Fremdformate.Fremdformat = zeile.size() > 15 ? zeile.substr(15) : std::string();
        TauscheListeFreigeben(Fremdformate.Tauscheliste);
    } else if (BeginntMit(gross, 3, "EIGENFORMAT")) {
        Fremdformate.Eigenformat = zeile.size() > 15 ? zeile.substr(15) : std::string();
    } else if (BeginntMit(gross, 3, "TAUSCHE")) {
        if (!TauscheBefehlAuswerten(zeile.size() > 11 ? zeile.substr(11) : std::string(), false)) {
            // the imported lines would silently keep the values meant to be replaced
            FehlerMelden(0, Fremdformate.Importfehlertext);
            return false;
        }
    } else if (BeginntMit(gross, 3, "IMPORTIERE")) {
        return ImportiereAusfuehren(zeile);
    } else if (BeginntMit(gross, 3, "STÜCKLISTE"_cp)) {
        return StuecklisteAusfuehren(zeile);
    } else if (BeginntMit(gross, 3, "KONTO")) {
        KontoblockAusfuehren(zeile);
    }
    return true;
}

// Located report of the booking-class rules.
void KlassenMeldung(const std::string& art, const std::string& meldung) {
    if (!Bildschirm) return;
    tkml* datei = Eingabe.LetzteEingabe;
    Bildschirm->FundstelleMelden(2, art, datei ? datei->Dateiname : std::string(),
                                 datei ? datei->Zeilennummer : 0, Eingabe.Zeile, meldung);
}

bool Korrekturbuchung(const std::string& zeile) {
    std::int32_t position = 0;
    return KorrekturbuchungErkennen(zeile, position);
}

}  // namespace

void BuchungsleserInitialisieren() {
    Buchungsleser = tBuchungsleser{};
}

void BedingungsvariablenVorbelegen() {
    const auto& z = Zeitraeume;
    const bool laufend = z.HeuteDatumscode >= z.JahrAnfang && z.HeuteDatumscode <= z.JahrEnde;
    BedingungsvariableSetzen("LAUFENDESJAHR", laufend, true);
    BedingungsvariableSetzen("LINUX", true, true);
    const std::string& jahr = z.BuchungsjahrText;
    BedingungsvariableSetzen("BUCHUNGSJAHR" + (jahr.size() >= 2 ? jahr.substr(jahr.size() - 2) : jahr), true,
                             true);
    BedingungsvariableSetzen("BUCHUNGSJAHR" + jahr, true, true);
}

namespace {

// What a reader thread worked out of a plain booking line outside a list, a line
// without an author code in force: everything of it up to its pair and amount that
// depends on the line alone, and its pair, which depends on the line, the chart and
// the VAT settings (they stay as they are while booking-record files are read).
struct tVorgeleseneBuchung {
    bool Belegnummer = false;  // the line had a document number in front of its date
    tDatumscode Datum = 0;
    std::int32_t Jahr = 0;     // four-digit year of the date, as the date parser leaves it
    bool BetragGelesen = false;  // the amount had the usual form and is `Betrag`
    double Betrag = 0.0;
    bool PaarGelesen = false;  // the pair is `Paar`
    tVorgelesenesPaar Paar;
    // With the pair read, what the checks and the booking text take of the line, which
    // the pair leaves as it is: the markers of positions (PositionsmarkerImText), the
    // first "[" and "]" (npos: none), whether it holds "(!)", and the booking text as
    // a part of the line.
    unsigned Positionsmarker = 0;
    std::size_t KlammerAuf = std::string_view::npos;
    std::size_t KlammerZu = std::string_view::npos;
    bool Ausrufezeichen = false;
    std::uint16_t TextAnfang = 0;
    std::uint16_t TextLaenge = 0;
    // With the amount read too: the hash of the key BuchungSpeichern will look up for
    // the line, as far as the line alone gives it, to ask for the key's slot ahead, and
    // the text's length limit it was cut to. Not for a text with "//", which the store
    // breaks; a successor account of the pair gives another key.
    // (a byte: a piece holds 512 of these, and a few pieces lie beside the whole store)
    bool SchluesselGehasht = false;
    std::uint8_t SchluesselTexthoechstens = 0;
    std::uint32_t Schluesselhash = 0;
};
static_assert(MaxZeilenlaenge < 256, "a booking text's length limit must fit a byte");

// Where the booking text lies in the line `L`: before the 0-based end `ende` (before the
// pair; list lines at the amount), without the date, and blanks around it cut.
std::pair<std::size_t, std::size_t> BuchungstextStelle(std::string_view L, std::size_t ende, bool listenmodus) {
    std::string_view t(L.data(), std::min(ende, L.size()));
    if (!listenmodus)
        while (t.size() > 9 && t.back() == ' ') t.remove_suffix(1);
    t.remove_prefix(std::min<std::size_t>(9, t.size()));
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return {static_cast<std::size_t>(t.data() - L.data()), t.size()};
}

bool Interpretieren(bool listenmodus, const std::string& zusatztext, const tVorgeleseneBuchung* vor);
bool BetragsformLesen(std::string_view text, double& wert);
bool BelegnummerVersetzt(std::string_view L, std::size_t blank, std::string_view autor,
                         tDatumPruefung& pruefung, std::string& neu);

// A line of a booking-record file as a reader thread delivers it.
struct tBuchungszeile {
    std::uint32_t Anfang = 0;  // the line as the input stack delivers it, in the piece's text
    std::uint16_t Laenge = 0;
    std::int32_t Zeilennummer = 0;
    // A plain booking line: `Satz...` is the line as the steps up to its date leave it
    // (after the delivered line in the piece's text), `Buchung` what was worked out of it.
    bool Vorgelesen = false;
    std::uint16_t SatzLaenge = 0;
    std::uint32_t SatzAnfang = 0;
    tVorgeleseneBuchung Buchung;
};

// Whether ZeileLesen treats the line `z` (number `nummer`) as one of its own: an
// include, or a code page named in the first line.
bool EigeneZeileDesEingabestapels(std::string_view z, std::int32_t nummer) {
    const auto beginnt = [z](std::string_view muster) {
        if (z.size() < muster.size()) return false;
        for (std::size_t i = 0; i < muster.size(); ++i) {
            char c = z[i];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            if (c != muster[i]) return false;
        }
        return true;
    };
    return beginnt(".FI ") || (nummer == 1 && (beginnt(".WIN") || beginnt(".IBM") || beginnt(".UTF8")));
}

// Runs on a reader's thread for each line from the input stack's bytes: the line as
// ZeileLesen delivers it, and, for a booking line that needs nothing of the run's state
// to get as far as its date and amount, the steps of EineDateiEinlesen and of the
// interpreter up to there. False for an include or a code-page line: they are the
// input stack's own, and the file is read on the ordinary way from there. Any other
// dot line is delivered as ZeileLesen delivers it, with its comment.
bool BuchungszeileVorlesen(std::string_view z, tBuchungszeile& e, std::string& text, bool hochkomma,
                           std::size_t textHoechstens, const tPaarsicht& sicht, tPaarvorrat& paare) {
    if (!z.empty() && z[0] == '.') {
        if (EigeneZeileDesEingabestapels(z, e.Zeilennummer)) return false;
        e.Anfang = static_cast<std::uint32_t>(text.size());
        e.Laenge = static_cast<std::uint16_t>(z.size());
        text.append(z);
        return true;
    }
    z = ZeilenkommentarAbschneiden(z);
    e.Anfang = static_cast<std::uint32_t>(text.size());
    e.Laenge = static_cast<std::uint16_t>(z.size());
    text.append(z);
    // EineDateiEinlesen: the comment, blanks around it, directives
    std::string_view L = z.substr(0, z.find("//"));
    L.remove_suffix(L.size() - std::min(L.find_last_not_of(' ') + 1, L.size()));
    if (L.empty()) return true;
    L.remove_prefix(std::min(L.find_first_not_of(' '), L.size()));
    if (L.empty() || L.starts_with("***")) return true;
    // the interpreter up to the date: a document number in front moves behind the date
    // (the author code in force is known only to the processing thread: none here)
    const std::size_t satz = text.size();
    tDatumPruefung pruefung = DatumBewerten(L);
    if (pruefung.Gueltig()) {
        text.append(L);
    } else {
        if (IstKommentarzeile(L)) return true;
        const std::size_t blank = L.find(' ');
        if (blank == std::string_view::npos || !BelegnummerVersetzt(L, blank, {}, pruefung, text)) {
            text.resize(satz);
            return true;
        }
        e.Buchung.Belegnummer = true;
    }
    while (text.size() > satz && text.back() == ' ') text.pop_back();
    const std::string_view S = std::string_view(text).substr(satz);
    e.Vorgelesen = true;
    e.SatzAnfang = static_cast<std::uint32_t>(satz);
    e.SatzLaenge = static_cast<std::uint16_t>(S.size());
    const auto zwei = [S](std::size_t i) { return (S[i] - '0') * 10 + (S[i + 1] - '0'); };
    std::int32_t jahr = zwei(6);
    if (jahr < 80) jahr += 100;
    e.Buchung.Jahr = jahr + 1900;
    e.Buchung.Datum = jahr * 500 + zwei(3) * 32 + zwei(0);
    // the amount as BuchungsbetragLesen finds it: after the last blank at position 10 or later
    std::size_t anfang = 9;
    if (const std::size_t blank = S.rfind(' '); blank != std::string_view::npos && blank >= 9) anfang = blank + 1;
    const std::string_view betrag = S.size() > anfang ? S.substr(anfang) : std::string_view();
    e.Buchung.BetragGelesen = !hochkomma && BetragsformLesen(betrag, e.Buchung.Betrag);
    e.Buchung.PaarGelesen = KontenpaarVorlesen(sicht, S, e.Buchung.Paar, &paare);
    if (e.Buchung.PaarGelesen) {
        // the line's text ends the piece's text so far
        e.Buchung.Positionsmarker = PositionsmarkerImText(text, satz);
        e.Buchung.KlammerAuf = S.find('[');
        e.Buchung.KlammerZu = S.find(']');
        e.Buchung.Ausrufezeichen = S.find("(!)") != std::string_view::npos;
        const std::uint8_t p = e.Buchung.Paar.Paarposition;
        const auto [anfang, laenge] = BuchungstextStelle(S, p >= 1 ? static_cast<std::size_t>(p - 1) : 0, false);
        e.Buchung.TextAnfang = static_cast<std::uint16_t>(anfang);
        e.Buchung.TextLaenge = static_cast<std::uint16_t>(laenge);
        const std::string_view buchungstext = S.substr(anfang, laenge);
        if (e.Buchung.BetragGelesen && buchungstext.find("//") == std::string_view::npos) {
            const tVorgelesenesPaar& paar = e.Buchung.Paar;
            e.Buchung.Schluesselhash = BuchungsschluesselHash(BuchungsschluesselBilden(
                e.Buchung.Datum, paar.Sollkonto, paar.Habenkonto, S.substr(paar.BuchstabenAnfang, paar.BuchstabenLaenge),
                e.Buchung.Betrag, buchungstext, textHoechstens));
            e.Buchung.SchluesselGehasht = true;
            e.Buchung.SchluesselTexthoechstens = static_cast<std::uint8_t>(textHoechstens);
        }
    }
    return true;
}

// The reader thread of the booking-record file on top of the input stack. A reader is
// started for a file whenever it is on top without one, from the byte and line after
// the ones the input stack has delivered; at most one reads at a time, for it stops
// before any include line and hands the input stack the byte where that line begins,
// so every line of a file is read once, by the reader or by the input stack.
class tBuchungsleserfaden {
  public:
    // Working a line out costs more than reading it, and more than booking it: two
    // threads work the pieces out while one reads the file.
    // Two at least; more where the machine has cores free beside the processing thread,
    // the reading thread and the one that touches fresh memory ahead. On a machine busy
    // with other work more threads only take turns with it: the load of the last
    // minute counts as cores taken. Asked when a reader starts.
    // With one processor (KM_THREADS=1 among them) no reader starts.
    static int Auswerter() { return Buchungsleserauswerter(); }

    tBuchungsleserfaden() = default;
    tBuchungsleserfaden(const tBuchungsleserfaden&) = delete;
    tBuchungsleserfaden& operator=(const tBuchungsleserfaden&) = delete;

    // The next line of `datei` (on top of the stack) that the reader prepared,
    // delivered as ZeileLesen delivers it (with the end of the file after its last
    // line); nullptr when the reader has no line of that file (any more): the input
    // stack then stands where ZeileLesen reads the next line. A line for which
    // `satzGenuegt` says the prepared line is all that is needed of it is delivered as
    // that (see `Satz`) in place of the line itself, which would only be overwritten.
    template <typename F>
    const tBuchungszeile* Naechste(tkml* datei, F satzGenuegt) {
        if (datei_ != 0 && datei->Kennung != datei_) {
            // the file the reader read has ended
            faden_.Anhalten();
            datei_ = 0;
            stueck_ = nullptr;
        }
        if (datei_ == 0 && !Starten(datei)) return nullptr;
        for (;;) {
            if (stueck_ && naechste_ < stueck_->Zeilen.size()) {
                // the index slot of a line some way ahead is asked for now: a day of
                // many keys waited for memory at nearly every look-up
                if (naechste_ + Vorausschluessel < stueck_->Zeilen.size())
                    if (const tBuchungszeile& v = stueck_->Zeilen[naechste_ + Vorausschluessel];
                        v.Vorgelesen && v.Buchung.SchluesselGehasht)
                        BuchungsschluesselVorholen(v.Buchung.Datum, v.Buchung.Schluesselhash);
                const tBuchungszeile& z = stueck_->Zeilen[naechste_++];
                const bool letzte = naechste_ == stueck_->Zeilen.size() && !faden_.WeiteresStueck() &&
                                    faden_.Uebergabezeile() == 0;
                geliefert_ = z.Zeilennummer;
                leerGestartet_ = 0;
                ++Buchungsleser.VorgeleseneZeilen;
                if (!satzGenuegt(z)) {
                    VorgeleseneZeileAbgeben(datei, z.Zeilennummer, stueck_->Zeile(z), letzte);
                } else if (ProtokollOffen()) {
                    // the log gets the line as read
                    VorgeleseneZeileAbgeben(datei, z.Zeilennummer, stueck_->Zeile(z), letzte);
                    Eingabe.Zeile.assign(Satz(z));
                } else {
                    VorgeleseneZeileAbgeben(datei, z.Zeilennummer, Satz(z), letzte);
                }
                return &z;
            }
            naechste_ = 0;
            stueck_ = faden_.Naechstes();
            if (!stueck_) break;
        }
        // The input stack reads on from the line the reader left, or from the end of the
        // file: it is put where that line begins.
        const std::int32_t uebergabe = faden_.Uebergabezeile();
        const std::uint64_t stelle = faden_.Uebergabestelle();
        const bool abgelehnt = faden_.Abgelehnt();
        faden_.Anhalten();
        datei_ = 0;
        stueck_ = nullptr;
        // a reader that could not give a line of its own accord (not at an include)
        // twice in a row is not started again for the file
        if (geliefert_ < ab_ && !abgelehnt && ++leerGestartet_ >= 2) aufgegeben_.push_back(datei->Kennung);
        if (!datei->Dateiende) EingabedateiVersetzen(datei, stelle, uebergabe > 0 ? uebergabe - 1 : geliefert_);
        return nullptr;
    }

    // The line as the steps up to its date leave it.
    std::string_view Satz(const tBuchungszeile& z) const {
        return std::string_view(stueck_->Text).substr(z.SatzAnfang, z.SatzLaenge);
    }

  private:
    bool Starten(tkml* datei) {
        if (!Buchungsleserfaeden || !datei->Offen || datei->Dateiende || datei->Fatal || datei->WordDokument ||
            datei->Einschub)
            return false;
        if (std::find(aufgegeben_.begin(), aufgegeben_.end(), datei->Kennung) != aufgegeben_.end()) return false;
        // The next line is the input stack's own (an include, as every line of a file
        // that only names the month's files): a reader would stop before it at once,
        // its threads made and joined for nothing, and the next piece waited for.
        if (const std::string_view vorrat = EingabedateiGepuffert(*datei);
            EigeneZeileDesEingabestapels(vorrat.substr(0, vorrat.find_first_of("\r\n")), datei->Zeilennummer + 1))
            return false;
        if (datei->Kennung != letzteDatei_) leerGestartet_ = 0;
        letzteDatei_ = datei->Kennung;
        tDateikennung kennung;
        if (!EingabedateiKennung(*datei, kennung)) return false;
        const std::int64_t stelle = EingabedateiStelle(*datei);
        if (stelle < 0) return false;
        ab_ = datei->Zeilennummer + 1;
        geliefert_ = datei->Zeilennummer;
        const bool hochkomma = Daten.Hochkomma;
        const std::size_t textHoechstens = MaxBuchungstextlaenge();
        const bool utf8 = datei->Utf8Modus;
        // the chart and the VAT settings reach the reader threads only as this view;
        // each reader thread remembers the pairs it worked out of them while this file
        // is read, and a reading later starts them anew
        const tPaarsicht sicht = PaarsichtBilden();
        static std::atomic<std::uint64_t> lesungen{0};
        const std::uint64_t lesung = ++lesungen;
        if (!faden_.Starten(
                datei->NameAufPlatte, kennung, datei->OhneUmsetzung || utf8, Eingabe.EingabeTabelle,
                [hochkomma, textHoechstens, lesung, utf8, sicht](std::string_view z, tBuchungszeile& e,
                                                                 std::string& text) {
                    thread_local tPaarvorrat paare;
                    thread_local std::uint64_t paareLesung = 0;
                    if (paareLesung != lesung) {
                        paare = tPaarvorrat{};
                        paareLesung = lesung;
                    }
                    if (!utf8) return BuchungszeileVorlesen(z, e, text, hochkomma, textHoechstens, sicht, paare);
                    // as ZeileLesen converts a UTF-8 line: all of its bytes, then cut to the
                    // limit, then without trailing end-of-file marks and zeros
                    thread_local std::string gewandelt;
                    Utf8PufferWandeln(z, gewandelt);
                    if (gewandelt.size() > MaxZeilenlaenge) gewandelt.resize(MaxZeilenlaenge);
                    while (!gewandelt.empty() && gewandelt.back() == 26) gewandelt.pop_back();
                    while (!gewandelt.empty() && gewandelt.back() == 0) gewandelt.pop_back();
                    return BuchungszeileVorlesen(gewandelt, e, text, hochkomma, textHoechstens, sicht, paare);
                },
                ab_, Auswerter(), false, stelle, utf8))
            return false;
        datei_ = datei->Kennung;
        stueck_ = nullptr;
        naechste_ = 0;
        return true;
    }

    // Lines ahead of the one delivered whose index slot is asked for.
    static constexpr std::size_t Vorausschluessel = 8;

    tZeilenfaden<tBuchungszeile> faden_;
    std::uint64_t datei_ = 0;  // the number of the file the reader reads; 0: none
    std::int32_t ab_ = 0;         // the first line it reads
    std::int32_t geliefert_ = 0;  // the last line delivered
    const tStueckAus<tBuchungszeile>* stueck_ = nullptr;
    std::size_t naechste_ = 0;
    std::vector<std::uint64_t> aufgegeben_;  // the files no reader is started for any more
    std::uint64_t letzteDatei_ = 0;          // the file a reader was started for last
    int leerGestartet_ = 0;                  // readers in a row that gave it no line
};

}  // namespace

bool EineDateiEinlesen(const std::string& dateiname) {
    LogZeileSchreiben("EineDateiEinlesen " + dateiname);
    Eingabe.BuchungsdateienSammeln = true;
    const std::int32_t tiefe = Eingabe.Eingabetiefe;
    tkml* datei = tkml::resetdat(Edtyp::Buchungsdatei, dateiname, {.OptionalBeiSchalter = true});
    if (datei->NichtGefunden) {
        // a missing file must not silently drop its bookings from the journal
        if (Eingabe.Eingabetiefe > tiefe && Eingabe.Eingabestapel == datei) datei->Schliessen(true);
        Eingabe.BuchungsdateienSammeln = false;
        return false;
    }
    Buchungsleser.BuchungsdateiGelesen = true;
    const bool fehlteVorher = std::exchange(Buchungsleser.EingebundeneDateiFehlt, false);
    tIfRec ifStatus;
    IfStatusZuruecksetzen(ifStatus);
    BedingungsvariablenVorbelegen();
    Buchungsleser.Listenmodus = false;
    Buchungsleser.Pflichtkonten = PflichtkontenVereinigen();
    Buchungsleser.MwstWechselDatum = -1;
    // valid only while this file is read, whichever way the reading ends
    struct tPflichtkontenZuruecksetzen {
        bool Vorher;
        ~tPflichtkontenZuruecksetzen() {
            Buchungsleser.PflichtkontenGueltig = Vorher;
            Buchungsleser.MwstWechselDatum = -1;
        }
    } const pflichtkontenZuruecksetzen{std::exchange(Buchungsleser.PflichtkontenGueltig, true)};
    const tKontenpaarGedaechtnis paare;

    bool ergebnis = true;
    const auto weiterlesen = [tiefe] {
        return Eingabe.Eingabetiefe > tiefe && Eingabe.Eingabestapel && !Eingabe.Eingabestapel->Dateiende;
    };
    // the lines are split, and plain booking lines checked as far as they can be without
    // the run's state, on a thread of their own; the reader is stopped on every way out
    tBuchungsleserfaden faden;
    // a plain booking line that the reader prepared goes to the interpreter as prepared,
    // unless the state of the run asks for more than the reader could know
    const auto vorbereitetBuchen = [&ifStatus](const tBuchungszeile& z) {
        return z.Vorgelesen && !Buchungsleser.Listenmodus && IfTextAktiv(ifStatus) &&
               (!z.Buchung.Belegnummer || Buchungsleser.Autorenkennung.empty());
    };
    bool vorbereitet = false;
    while (weiterlesen()) {
        const tBuchungszeile* vor = faden.Naechste(Eingabe.Eingabestapel, [&](const tBuchungszeile& z) {
            return vorbereitet = vorbereitetBuchen(z);
        });
        // after the reader's lines the input stack reads on; it stands at a line it has
        bool gelesen = vor != nullptr;
        if (!gelesen && weiterlesen()) {
            ZeileLesen(Eingabe.Eingabestapel);
            gelesen = true;
        }
        if (EingabeAbbruchPruefen()) {
            ergebnis = false;
            break;
        }
        if (!gelesen) continue;
        if (vor && vorbereitet) {
            // Eingabe.Zeile holds the prepared line already
            if (!Interpretieren(false, std::string(), &vor->Buchung)) {
                ergebnis = false;
                break;
            }
            continue;
        }
        std::string& zeile = Eingabe.Zeile;
        KommentarAbschneiden(zeile);
        if (zeile.empty()) continue;
        if (zeile.size() >= 2 && zeile[0] == '.') continue;
        FuehrendeLeerzeichenEntfernen(zeile);
        if (zeile.empty()) continue;
        if (BeginntMit(zeile, 0, "***")) {
            if (!DirektiveAuswerten(zeile, ifStatus)) {
                ergebnis = false;
                break;
            }
        } else if (IfTextAktiv(ifStatus)) {
            if (!BuchungssatzInterpreter(Buchungsleser.Listenmodus, std::string())) {
                ergebnis = false;
                break;
            }
        }
    }
    // a fatal report closes every input file: the reading did not complete
    if (Eingabe.Eingabetiefe <= tiefe) {
        Eingabe.BuchungsdateienSammeln = false;
        return false;
    }
    if (ergebnis) {
        IfSchachtelungPruefen(ifStatus);
        if (Bedingungen.IfFehler) FehlerMelden(1, Bedingungen.IfFehlertextDeutsch);
    }
    if (Eingabe.Eingabetiefe > tiefe && Eingabe.Eingabestapel == datei) datei->Schliessen(true);
    Eingabe.BuchungsdateienSammeln = false;
    if (Buchungsleser.EingebundeneDateiFehlt) ergebnis = false;
    Buchungsleser.EingebundeneDateiFehlt = Buchungsleser.EingebundeneDateiFehlt || fehlteVorher;
    return ergebnis;
}

bool StueckzahlAuswerten(const std::string& text, double& menge, bool melden) {
    menge = 0.0;
    std::string detail;
    bool fehler = false;
    int trenner = 0;
    std::size_t trennerPos = 0;
    char letzter = 0;
    bool fremd = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.' || c == ',' || c == '\'') {
            ++trenner;
            trennerPos = i;
            letzter = c;
        } else if (c < '0' || c > '9') {
            fremd = true;
        }
    }
    std::string zahl = text;
    double minuten = 0.0;
    if (fremd) {
        fehler = true;
        detail = "Es sind nur Ziffern sowie Punkt, Komma und Apostroph erlaubt";
    } else if (trenner >= 2) {
        fehler = true;
        detail = "Nur ein Punkt/Komma/Apostroph erlaubt";
    } else if (trenner == 1) {
        const std::size_t danach = text.size() - trennerPos - 1;
        if (letzter == '.' && danach == 3) {
            fehler = true;
            detail = "Verwechslungsgefahr mit Tausender-Punkt";
        } else if (letzter == ',') {
            zahl[trennerPos] = '.';
        } else if (letzter == '\'') {
            if (danach == 2 && text[trennerPos + 1] < '6') {
                minuten = ((text[trennerPos + 1] - '0') * 10 + (text[trennerPos + 2] - '0')) / 60.0;
                zahl = text.substr(0, trennerPos);
            } else {
                fehler = true;
                detail =
                    "Hinter ' wird eine zweistellige Zahl als Minuten- oder Sekundenwert bis 59 erwartet";
                zahl.clear();
            }
        }
    }
    if (!fremd && trenner < 2 && !zahl.empty()) {
        double wert = 0.0;
        auto [p, ec] = std::from_chars(zahl.data(), zahl.data() + zahl.size(), wert);
        if (ec == std::errc() && p == zahl.data() + zahl.size()) {
            menge = wert + minuten;
        } else {
            menge = 0.0;
            fehler = true;
            detail.clear();
        }
    } else if (!fehler) {
        fehler = true;  // nothing to read
    }
    if (fehler && melden)
        FehlerMelden(1, std::string("Fehlerhafte Schreibweise der Stückzahl \""_cp) + text + "\": " + detail);
    return !fehler;
}

bool GewoehnlichenBetragLesen(std::string_view text, double& wert) {
    return !Daten.Hochkomma && BetragsformLesen(text, wert);
}

namespace {

// GewoehnlichenBetragLesen without the firm's setting, which a reader thread takes
// along when it starts.
bool BetragsformLesen(std::string_view text, double& wert) {
    if (text.size() <= 3) return false;
    const std::size_t komma = text.size() - 3;
    if (text[komma] != ',' || !IstZiffer(text[0]) || !IstZiffer(text[komma + 1]) || !IstZiffer(text[komma + 2]))
        return false;
    std::uint64_t cent = 0;
    int ziffern = 0;
    for (std::size_t i = 0; i < komma; ++i) {
        const char c = text[i];
        if (c == '.') {
            if ((komma - i) % 4 != 0) return false;
        } else if (IstZiffer(c)) {
            cent = cent * 10 + static_cast<std::uint64_t>(c - '0');
            ++ziffern;
        } else {
            return false;
        }
    }
    // up to 15 digits the count of cents is exact in a double, and the quotient, rounded
    // once, is the double nearest to the decimal: what from_chars makes of it
    if (ziffern > 13) return false;
    cent = cent * 100 + static_cast<std::uint64_t>(text[komma + 1] - '0') * 10 +
           static_cast<std::uint64_t>(text[komma + 2] - '0');
    wert = static_cast<double>(cent) / 100.0;
    return true;
}

}  // namespace

void BuchungsartBestimmen(bool warnen) {
    const std::int32_t s = Kontenpaar.Sollkonto;
    const std::int32_t h = Kontenpaar.Habenkonto;
    auto in = [](std::int32_t konto, int menge) { return KontoInMenge(konto, menge); };
    if (in(s, Menge::AUFWANDSKONTEN) && in(h, Menge::BESTANDSKONTEN)) {
        Buchungsleser.Buchungsart = Buchungsarten::Aufwand;
    } else if (in(h, Menge::ERTRAGSKONTEN) && in(s, Menge::BESTANDSKONTEN)) {
        Buchungsleser.Buchungsart = Buchungsarten::Ertrag;
    } else if (in(s, Menge::BESTANDSKONTEN) && in(h, Menge::BESTANDSKONTEN)) {
        Buchungsleser.Buchungsart = Buchungsarten::Neutral;
    } else if (in(s, Menge::SONDERKONTEN) && in(h, Menge::SONDERKONTEN)) {
        Buchungsleser.Buchungsart = Buchungsarten::Sonder;
    } else if (in(s, Menge::ERFOLGSKONTEN) && in(h, Menge::ERFOLGSKONTEN)) {
        Buchungsleser.Buchungsart = Buchungsarten::Neutral;
        if (warnen && !Korrekturbuchung(Eingabe.Zeile))
            KlassenMeldung("Fehler?", "Buchungsfehler (Erfolgskonto an Erfolgskonto)");
    } else {
        if (in(h, Menge::AUFWANDSKONTEN))
            Buchungsleser.Buchungsart = Buchungsarten::Aufwand;
        else if (in(s, Menge::ERTRAGSKONTEN))
            Buchungsleser.Buchungsart = Buchungsarten::Ertrag;
        if (warnen && !Korrekturbuchung(Eingabe.Zeile)) {
            const bool sonderS = in(s, Menge::SONDERKONTEN);
            const bool sonderH = in(h, Menge::SONDERKONTEN);
            if (sonderS == sonderH)
                KlassenMeldung("Fehler?", "Korrekturbuchung oder Buchungsfehler");
            else
                KlassenMeldung(
                    "Fehler", std::string("Buchung Sonderkonto an Nicht-Sonderkonto ist nicht zulässig!"_cp));
        }
    }
}

namespace {

// The first blank-delimited word of a text, leading blanks skipped.
std::string_view ErstesWort(std::string_view t) {
    const std::size_t anfang = t.find_first_not_of(' ');
    if (anfang == std::string_view::npos) return {};
    t.remove_prefix(anfang);
    return t.substr(0, t.find(' '));
}

// A word of digits and dots with at least one of each was meant as a date.
bool DatumGemeint(std::string_view wort) {
    bool ziffer = false, punkt = false;
    for (char c : wort) {
        if (c >= '0' && c <= '9')
            ziffer = true;
        else if (c == '.')
            punkt = true;
        else
            return false;
    }
    return ziffer && punkt;
}

// "TT.MM.JJ" in form, whatever the values.
bool DatumsformRichtig(std::string_view wort) {
    if (wort.size() != 8) return false;
    for (std::size_t i = 0; i < 8; ++i) {
        const bool punktstelle = i == 2 || i == 5;
        if (punktstelle != (wort[i] == '.')) return false;
    }
    return true;
}

// A date written with one-digit day or month or a four-digit year ("1.2.26",
// "01.02.2026") as the reader wants it: "01.02.26"; empty when the word holds no
// such date (more or fewer parts, a day above 31, a month above 12).
std::string DatumsschreibweiseVorschlagen(std::string_view wort) {
    std::string_view teile[3];
    std::size_t n = 0, anfang = 0;
    for (std::size_t i = 0; i <= wort.size(); ++i) {
        if (i < wort.size() && wort[i] != '.') continue;
        if (n == 3) return {};
        teile[n++] = wort.substr(anfang, i - anfang);
        anfang = i + 1;
    }
    if (n != 3) return {};
    const auto zahl = [](std::string_view t) {
        std::int32_t z = 0;
        for (char c : t) z = z * 10 + (c - '0');
        return z;
    };
    const std::string_view tag = teile[0], monat = teile[1], jahr = teile[2];
    if (tag.empty() || tag.size() > 2 || monat.empty() || monat.size() > 2 || (jahr.size() != 2 && jahr.size() != 4))
        return {};
    if (zahl(tag) < 1 || zahl(tag) > 31 || zahl(monat) < 1 || zahl(monat) > 12) return {};
    const auto zweistellig = [](std::string_view t) { return t.size() == 1 ? "0" + std::string(t) : std::string(t); };
    return zweistellig(tag) + "." + zweistellig(monat) + "." + std::string(jahr.substr(jahr.size() - 2));
}

}  // namespace

namespace {

// Step 4 on its own: the line `L` with the document number before its first blank
// `blank` moved behind the date that follows it ("TT.MM.JJ autor.nr|"), appended to
// `neu`; false when no valid date follows the number and its blanks. `pruefung` gets
// the check of that date.
bool BelegnummerVersetzt(std::string_view L, std::size_t blank, std::string_view autor,
                         tDatumPruefung& pruefung, std::string& neu) {
    const std::size_t anfang = std::min(L.find_first_not_of(' ', blank + 1), L.size());
    const std::string_view rest = L.substr(anfang);
    pruefung = DatumBewerten(rest);
    if (!pruefung.Gueltig()) return false;
    const std::size_t start = neu.size();
    neu.append(rest.substr(0, 9));
    if (neu.size() - start < 9) neu.resize(start + 9, ' ');
    if (!autor.empty()) {
        neu += autor;
        neu += '.';
    }
    neu.append(L.substr(0, blank));
    neu += '|';
    if (rest.size() > 9) neu += rest.substr(9);
    return true;
}

// Step 4: a document number in front of the date moves behind it ("TT.MM.JJ nr|");
// without a date after it the line stays as it was. True when there is a number.
bool BelegnummerVersetzen(std::string& L, tDatumPruefung& pruefung) {
    if (pruefung.Gueltig() || IstKommentarzeile(L)) return false;
    const std::size_t blank = L.find(' ');
    if (blank == std::string::npos) return false;
    // the rest after the number and its blanks is judged before the line changes; a
    // line without a date after the number stays as it was. The line is built anew in
    // a buffer that keeps its capacity from line to line.
    std::string& neu = Buchungsleser.Zeilenpuffer;
    neu.clear();
    const bool versetzt = BelegnummerVersetzt(L, blank, Buchungsleser.Autorenkennung, pruefung, neu);
    Datumscodes.DatumFormfehler = pruefung.Formfehler;
    Datumscodes.DatumWertfehler = pruefung.Wertfehler;
    if (versetzt) L.swap(neu);
    return true;
}

// The code of a line that starts with a date DatumPruefen has found right (two digits,
// a point, two digits, a point, two digits): what TTMMJJZuDatum makes of it, without
// reading the fields anew.
tDatumscode GeprueftesDatum(std::string_view L) {
    const auto zweiZiffern = [L](std::size_t i) { return (L[i] - '0') * 10 + (L[i + 1] - '0'); };
    std::int32_t jahr = zweiZiffern(6);
    if (jahr < 80) jahr += 100;
    Datumscodes.LetztesVierstelligesJahr = jahr + 1900;
    return jahr * 500 + zweiZiffern(3) * 32 + zweiZiffern(0);
}

// Step 5: a line without a valid date books nothing. A comment line draws nothing; a
// line that begins (after its document number) with something written like a date is
// a booking with a mistyped date: as a mere warning it would silently leave the
// journal.
void KeineBuchungMelden(const std::string& L, bool hatBelegnummer) {
    if (IstKommentarzeile(L)) return;
    const std::string_view erstes = ErstesWort(L);
    const std::string_view zweites = hatBelegnummer ? ErstesWort(std::string_view(L).substr(erstes.size())) : "";
    for (std::string_view wort : {erstes, zweites}) {
        if (!DatumGemeint(wort)) continue;
        // A date in another form says how to write it; the comment-line hint is kept for
        // a word that is no date in any form.
        const std::string vorschlag = DatumsformRichtig(wort) ? std::string() : DatumsschreibweiseVorschlagen(wort);
        if (DatumsformRichtig(wort))
            FehlerMelden(1, "Datum nicht OK. Richtige Schreibweise z. B.: 31.12.07");
        else if (!vorschlag.empty())
            FehlerMelden(1, "Datum " + std::string(wort) + " falsch geschrieben. Richtige Schreibweise: " + vorschlag +
                                " (TT.MM.JJ, Tag und Monat zweistellig)");
        else
            FehlerMelden(1, "Datum " + std::string(wort) +
                                " falsch geschrieben. Richtige Schreibweise z. B.: 31.12.07 (TT.MM.JJ); eine "
                                "Kommentarzeile wird mit * am Zeilenanfang markiert");
        return;
    }
    FehlerMelden(2, "Kommentarzeile?: " + L);
}

// NeuesMwstDatumErreicht, remembered for the last date while a booking file is read.
bool NeuerMwstSatzAb(tDatumscode datum) {
    auto& leser = Buchungsleser;
    if (!leser.PflichtkontenGueltig) return NeuesMwstDatumErreicht(datum);
    if (datum != leser.MwstWechselDatum) {
        leser.MwstWechselErreicht = NeuesMwstDatumErreicht(datum);
        leser.MwstWechselDatum = datum;
    }
    return leser.MwstWechselErreicht;
}

// Step 8: successor accounts after a change of the VAT rate within the year. `fest`:
// what a reader found in the line, which stands as it found it.
void NachfolgekontenEinsetzen(const std::string& L, const tVorgeleseneBuchung* fest) {
    if (NeuerMwstSatzAb(Buchungsleser.Buchungsdatum) &&
        !(fest ? fest->Ausrufezeichen : L.find("(!)") != std::string::npos)) {
        auto nachfolger = [](std::int32_t& konto) {
            if (KontoindexGueltig(konto) && static_cast<std::size_t>(konto) < Konten.Nachfolgekonto.size() &&
                Konten.Nachfolgekonto[konto] != 0)
                konto = Konten.Nachfolgekonto[konto];
        };
        nachfolger(Kontenpaar.Sollkonto);
        nachfolger(Kontenpaar.Habenkonto);
    }

}

// Step 9.4: the item brackets of list accounts; `a` and `b` are the first "[" and "]"
// of the line `L`.
void GegenstandsklammernPruefen(const std::string& L, std::size_t a, std::size_t b, std::int32_t soll,
                                std::int32_t haben) {
    const bool liste =
        KontoInMenge(soll, Menge::LISTENKONTEN) || KontoInMenge(haben, Menge::LISTENKONTEN);
    if (!liste) {
        if (a != std::string::npos || b != std::string::npos)
            FehlerMelden(
                2,
                std::string("eckige Klammern nur bei Listenkonten für Gegenstandsbezeichner erlaubt"_cp));
    } else if ((a == std::string::npos) != (b == std::string::npos)) {
        FehlerMelden(2, std::string("Gegenstands-Klammer [Gegenstandname] unvollständig"_cp));
    } else if (a == std::string::npos) {
        FehlerMelden(2, std::string("Gegenstandsbezeichner fehlt"));
    } else {
        const std::string gegenstand = b > a ? L.substr(a + 1, b - a - 1) : std::string();
        const std::size_t klammeraffe = gegenstand.find('@');
        const std::size_t doppel = gegenstand.find(':');
        if (klammeraffe != std::string::npos && doppel != std::string::npos && doppel < klammeraffe)
            FehlerMelden(1, std::string("Afa-Angaben dürfen immer nur auf der Soll-Seite des "
                                        "Gegenstandsbezeichners erscheinen."_cp));
        if (klammeraffe != std::string::npos && !KontoInMenge(soll, Menge::AFALISTENKONTEN))
            FehlerMelden(1,
                         std::string("Afa-Angaben dürfen immer nur bei Konten verwendet werden, die im "
                                     "Kontenplan mit (Afaliste) markiert sind."_cp));
        if (Daten.GegAusfuehrlich && doppel == std::string::npos &&
            KontoInMenge(soll, Menge::LISTENKONTEN) && KontoInMenge(haben, Menge::LISTENKONTEN))
            FehlerMelden(
                2, std::string("Sowohl Soll- als auch Haben-Konto sind Listenkonten, deshalb müssen 2 "
                               "Gegenstandsbez. [Geg:Geg] angegeben werden"_cp));
    }
}

// Step 9.5: the amount after the last blank at position 10 or later, or the quantity
// times the list's price; `e` is the 1-based position of that blank.
double BuchungsbetragLesen(const std::string& L, bool listenmodus, std::size_t& e) {
    e = 9;
    const std::size_t blank = L.rfind(' ');
    if (blank != std::string::npos && blank >= 9) e = blank + 1;
    const std::string_view betragsstelle = L.size() > e ? std::string_view(L).substr(e) : std::string_view();
    double betrag = 0.0;
    if (!listenmodus && !Konten.Mengenformat && GewoehnlichenBetragLesen(betragsstelle, betrag)) {
        Konten.Betragsvorrat = betrag;
        return betrag;  // on a cent already: AufCentRunden gives it back unchanged
    }
    const std::string betragstext(betragsstelle);
    if (!listenmodus) {
        BetragUebernehmen(betragstext);
        betrag = Konten.Betragsvorrat;
    } else {
        double menge = 0.0;
        StueckzahlAuswerten(betragstext, menge, true);
        betrag = menge * Buchungsleser.Stueckfaktor;
        // quantity and price each in range can still give an amount that is not
        if (const std::string fehler = BetragsgroesseFehler(betrag, false); !fehler.empty()) {
            FehlerMelden(1, fehler);
            betrag = 0.0;
        }
    }
    return AufCentRunden(betrag);
}

// Step 9.7: the booking text: the line cut before the pair (list lines at the amount),
// without the date; in list mode the list's text in front. Built in `text`, which keeps
// its capacity from line to line.
void BuchungstextBilden(std::string& text, const std::string& L, bool listenmodus, std::uint8_t paarposition,
                        std::size_t e, const std::string& zusatztext) {
    // cut as a view: the text is copied once
    const std::size_t ende =
        listenmodus ? e - 1 : (paarposition >= 1 ? static_cast<std::size_t>(paarposition - 1) : 0);
    const auto [anfang, laenge] = BuchungstextStelle(L, ende, listenmodus);
    text.assign(L, anfang, laenge);
    if (listenmodus && !zusatztext.empty()) {
        text = text.empty() ? zusatztext : zusatztext + " " + text;
        EndeLeerzeichenEntfernen(text);
    }
}

}  // namespace

namespace {

// `vor`: the input line is the one a reader prepared as the steps up to the date would
// leave it, with what it worked out of it; those steps are taken from there.
bool Interpretieren(bool listenmodus, const std::string& zusatztext, const tVorgeleseneBuchung* vor) {
    tZeilenfehler zeilenfehler;
    std::string& L = Eingabe.Zeile;
    auto& leser = Buchungsleser;
    bool hatBelegnummer = false;
    if (vor) {
        // as DatumPruefen and GeprueftesDatum leave them for a valid date
        Datumscodes.DatumFormfehler = 0;
        Datumscodes.DatumWertfehler = 0;
        hatBelegnummer = vor->Belegnummer;
        Datumscodes.LetztesVierstelligesJahr = vor->Jahr;
        leser.Buchungsdatum = vor->Datum;
    } else {
        if (listenmodus) FuehrendeLeerzeichenEntfernen(L);

        tDatumPruefung pruefung = DatumPruefen(L);
        if (listenmodus && pruefung.Gueltig() &&
            std::all_of(L.begin() + std::min<std::size_t>(8, L.size()), L.end(),
                        [](char c) { return c == ' '; })) {
            leser.Vorgabedatum = L;
            return true;
        }

        // document number in front of the date
        hatBelegnummer = BelegnummerVersetzen(L, pruefung);

        const bool vonVorgabe = !pruefung.Gueltig() && listenmodus && !leser.Vorgabedatum.empty();
        if (!pruefung.Gueltig() && !vonVorgabe) {
            KeineBuchungMelden(L, hatBelegnummer);
            return true;
        }

        EndeLeerzeichenEntfernen(L);
        if (vonVorgabe) {
            leser.Buchungsdatum = TTMMJJZuDatum(leser.Vorgabedatum);
            L = leser.Vorgabedatum + " " + L;
        } else {
            leser.Buchungsdatum = GeprueftesDatum(L);
        }
    }

    std::uint8_t paarposition = 1;
    if (vor && vor->PaarGelesen) {
        VorgelesenesPaarUebernehmen(L, vor->Paar, paarposition);
    } else if (!listenmodus) {
        KontenpaarLesen(true, false, paarposition, true);
    } else {
        int klammer = 0;
        for (char c : L) {
            if (c == '[')
                ++klammer;
            else if (c == ']')
                --klammer;
            else if (c == ':' && klammer <= 0)
                FehlerMelden(
                    2,
                    std::string(
                        "In Stücklisten bzw. unterhalb ***Konto darf kein Buchungssatz eingegeben werden."_cp));
        }
    }

    // a line whose pair the reader read stands as the reader found it: what it found
    // in it holds
    const tVorgeleseneBuchung* fest = vor && vor->PaarGelesen ? vor : nullptr;
    NachfolgekontenEinsetzen(L, fest);

    if (zeilenfehler.Gemeldet()) return true;

    const std::int32_t soll = Kontenpaar.Sollkonto;
    const std::int32_t haben = Kontenpaar.Habenkonto;
    // a list whose directive named no valid pair (reported there) books nothing
    if (listenmodus && (soll == 0 || haben == 0)) return true;
    const auto& z = Zeitraeume;
    if ((leser.Buchungsdatum < z.JahrAnfang || leser.Buchungsdatum > z.JahrEnde) &&
        !leser.JahresgrenzeIgnorieren)
        FehlerMelden(2, std::string("Datum außerhalb des Buchungsjahres!"_cp));
    if (!hatBelegnummer && Daten2.BelegnummerVerpflichtend) FehlerMelden(2, "Belegnummer nicht vorhanden.");
    const Longset* pflichtkonten = leser.PflichtkontenGueltig ? &leser.Pflichtkonten : nullptr;
    PositionenPruefen(leser.Buchungsdatum, L, soll, haben, pflichtkonten,
                      fest ? fest->Positionsmarker : PositionsmarkerImText(L, 0));

    GegenstandsklammernPruefen(L, fest ? fest->KlammerAuf : L.find('['), fest ? fest->KlammerZu : L.find(']'), soll,
                               haben);

    std::size_t e = 9;
    const bool betragVorgelesen = vor && vor->BetragGelesen && !Konten.Mengenformat && !Daten.Hochkomma;
    if (betragVorgelesen) {
        // as BuchungsbetragLesen reads an amount of the usual form
        Konten.Betragsvorrat = vor->Betrag;
        leser.Buchungsbetrag = vor->Betrag;
    } else {
        leser.Buchungsbetrag = BuchungsbetragLesen(L, listenmodus, e);
    }

    BuchungsartBestimmen(true);
    // a line with an error is not booked: an unreadable amount would enter as 0
    if (zeilenfehler.Gemeldet()) return true;

    if (fest)
        leser.Textpuffer.assign(L, fest->TextAnfang, fest->TextLaenge);
    else
        BuchungstextBilden(leser.Textpuffer, L, listenmodus, paarposition, e, zusatztext);

    // The reader thread's hash of the key is the store's own where the line went as the
    // reader read it: its date, pair, letters, amount and text, none of them changed here
    // (a successor account changes the pair), and the same length limit of the text.
    const bool schluesselWieVorgelesen =
        fest && fest->SchluesselGehasht && betragVorgelesen && leser.Buchungsbetrag == fest->Betrag &&
        leser.Buchungsdatum == fest->Datum && soll == fest->Paar.Sollkonto && haben == fest->Paar.Habenkonto &&
        fest->SchluesselTexthoechstens == MaxBuchungstextlaenge();
    if (!BuchungSpeichern(leser.Buchungsdatum, soll, haben, Kontenpaar.PaarKennbuchstaben,
                          leser.Buchungsbetrag, leser.Buchungsart, leser.Textpuffer,
                          schluesselWieVorgelesen ? &fest->Schluesselhash : nullptr))
        return false;
    ++leser.Buchungszaehler;
    if (leser.Buchungszaehler % 20000 == 0) ZeileMelden(std::to_string(leser.Buchungszaehler), false);
    return true;
}

}  // namespace

bool BuchungssatzInterpreter(bool listenmodus, const std::string& zusatztext) {
    return Interpretieren(listenmodus, zusatztext, nullptr);
}

bool EineDateiEinlesenJoker(const std::string& dateiname, bool kopieren) {
    auto einzeln = [kopieren](const std::string& name) {
        return kopieren ? BuchungssatzdateiUmschreiben(name) : EineDateiEinlesen(name);
    };
    if (dateiname.find_first_of("*?") == std::string::npos) return einzeln(dateiname);
    const std::string verzeichnis = NurVerzeichnis(dateiname);
    const std::string muster = InGrossbuchstabenMitUmlauten(NurDateiname(dateiname));
    std::vector<std::string> treffer;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(verzeichnis.empty() ? "." : verzeichnis, ec), ende;
         !ec && it != ende; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = DateinameAusUtf8(it->path().filename().string());
        if (JokerVergleich(muster, InGrossbuchstabenMitUmlauten(name)))
            treffer.push_back(verzeichnis.empty() ? name : verzeichnis + "/" + name);
    }
    if (treffer.empty()) {
        ZeileMelden("Keine Dateien " + dateiname + " gefunden. Programmende.", true);
        return false;
    }
    std::sort(treffer.begin(), treffer.end());
    for (const auto& name : treffer)
        if (!einzeln(name)) return false;
    return true;
}

bool BuchungssatzdateiUmschreiben(const std::string& dateiname) {
    std::vector<std::string> zeilen;
    const std::int32_t tiefe = Eingabe.Eingabetiefe;
    tkml* datei = tkml::resetdat(Edtyp::Buchungsdatei, dateiname);
    while (Eingabe.Eingabetiefe > tiefe && Eingabe.Eingabestapel && !Eingabe.Eingabestapel->Dateiende) {
        ZeileLesen(Eingabe.Eingabestapel);
        if (EingabeAbbruchPruefen()) return false;
        zeilen.push_back(Eingabe.Zeile);
    }
    if (Eingabe.Eingabetiefe <= tiefe) return false;
    const bool fehlt = datei->NichtGefunden;
    if (Eingabe.Eingabestapel == datei) datei->Schliessen(true);
    if (fehlt) return false;
    const std::string gross = InGrossbuchstabenMitUmlauten(dateiname);
    const std::string ziel =
        (gross.find(".SMA") != std::string::npos || gross.find(".SKT") != std::string::npos)
            ? dateiname
            : EndungErsetzen(dateiname, "TXT");
    ZeileMelden("Es wird eine Datei " + ziel + " neu angelegt.", false);
    tAtomareDatei aus;
    if (!ErsatzdateiOeffnen(aus, Bildschirm ? Bildschirm->BenutzerdatenPfad(ziel, true) : ziel)) {
        ZeileMelden("Ausgabedatei " + ziel + " kann nicht angelegt werden. Abbruch.", true);
        return false;
    }
    for (const auto& z : zeilen) JournalzeileSchreiben(aus, z);
    if (!aus.Fertigstellen()) {
        ZeileMelden("Ausgabedatei " + ziel + " konnte nicht geschrieben werden", true);
        return false;
    }
    return true;
}

}  // namespace km
