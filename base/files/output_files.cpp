/*
 * Directs a run's text to one current target at a time: a replacement file, an appended file, a
 * screen target or the console. rewritedat ends the previous target, resolves the name and opens
 * the file; the text functions then go through Schreiben to the XML conversion, the converter
 * capture or the format writers, whose bytes return through AusgabedateiBytesSchreiben to the one
 * shared tSichereDatei. AusgabedateiSchliessen completes and announces the file,
 * AusgabedateiVerwerfen drops it. The global Ausgabe holds the state these functions share, and
 * its AusgabedateiOffen flag decides whether bytes are accepted.
 */
#include "base/files/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "base/text/code_pages.h"
#include "base/files/converter_handover.h"
#include "base/text/cp1252_literal.h"
#include "base/settings/firm_settings.h"
#include "base/frontend.h"
#include "base/files/input_files.h"
#include "base/files/output_formats.h"
#include "base/text/text_basics.h"

namespace km {

// ---------------------------------------------------------------- tSichereDatei

bool tSichereDatei::Oeffnen(const std::string& utf8Name, bool anhaengen) {
    FremdeAnhalten();
    // An unfinished earlier file is dropped here, not completed; whoever wants to keep it must
    // call Schliessen before opening the next.
    Verwerfen();
    fehler_ = false;
    if (!anhaengen) {
        if (!ersatz_.Oeffnen(utf8Name)) return false;
    } else {
        // Only a regular file is appended to; a pipe would block the open.
        int fd = ::open(utf8Name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0) return false;
        // O_CREAT may just have made the file; the type is checked on the open descriptor, so a
        // change of the name in between cannot matter.
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return false;
        }
        // From here the stream owns the descriptor and fclose closes it; only when fdopen fails
        // does it have to be closed by hand.
        anhang_ = ::fdopen(fd, "ab");
        if (!anhang_) {
            ::close(fd);
            return false;
        }
    }
    // Verwerfen keeps the buffer, so it may be there for reuse. Without one the limit stays 0,
    // which sends the first piece to GrossSchreiben, where the buffer is made.
    grenze_ = puffer_ ? Puffergroesse : 0;
    belegt_ = 0;
    return true;
}

void tSichereDatei::Weitergeben(std::string_view daten) {
    if (ersatz_.Offen()) {
        ersatz_.Schreiben(daten);
        return;
    }
    if (!anhang_ || daten.empty()) return;
    // A short write is only remembered. Writing goes on without a message, and Schliessen reports
    // the failure at the end.
    if (std::fwrite(daten.data(), 1, daten.size(), anhang_) != daten.size()) fehler_ = true;
}

void tSichereDatei::Leeren() {
    if (belegt_ == 0) return;
    const std::size_t n = belegt_;
    // The count is cleared before the bytes are handed on; the buffer's content stays untouched,
    // so the view remains valid.
    belegt_ = 0;
    Weitergeben(std::string_view(puffer_.get(), n));
}

// Takes what the inline Schreiben cannot place. With 65,530 bytes gathered, a piece of 10 exceeds
// the 65,536 available: the 65,530 go to the file and the 10 start the buffer anew. A piece of
// 65,536 bytes or more that arrives here goes straight through, after the gathered bytes, so the
// order is kept.
void tSichereDatei::GrossSchreiben(std::string_view daten) {
    if (!Offen() || daten.empty()) return;
    // Must come before Leeren: the others' bytes precede this piece, and the callback's
    // Zuruecknehmen sets the place from which writing continues.
    FremdeAnhalten();
    Leeren();
    if (daten.size() < Puffergroesse) {
        // made at the first short piece: a file written in one piece needs none
        if (!puffer_) puffer_ = std::make_unique_for_overwrite<char[]>(Puffergroesse);
        grenze_ = Puffergroesse;
        std::memcpy(puffer_.get(), daten.data(), daten.size());
        belegt_ = daten.size();
    } else {
        Weitergeben(daten);
    }
}

int tSichereDatei::Abgeben(std::uint64_t& stelle, void (*anhalten)(void*), void* ziel) {
    // Refuses a file being appended to, a closed one and one already handed over; nothing has
    // changed then, and the caller can go on writing as usual.
    if (anhang_ || !ersatz_.Offen() || anhalten_) return -1;
    // The gathered bytes come before those of the others, so they must be in the file before the
    // starting place is taken.
    Leeren();
    const int fd = ersatz_.Abgeben(stelle);
    if (fd < 0) return -1;
    anhalten_ = anhalten;
    anhaltziel_ = ziel;
    // every write comes to GrossSchreiben, which stops the others first
    grenze_ = 0;
    return fd;
}

void tSichereDatei::Zuruecknehmen(std::uint64_t bis) {
    anhalten_ = nullptr;
    anhaltziel_ = nullptr;
    ersatz_.Zuruecknehmen(bis);
    // Reopens the fast path of the inline Schreiben, but only if there is a buffer to copy into
    // and a file to receive it.
    grenze_ = puffer_ && Offen() ? Puffergroesse : 0;
}

// Stops other writers, hands on the gathered bytes and then completes the file. Returns false when
// nothing is open.
bool tSichereDatei::Schliessen() {
    FremdeAnhalten();
    Leeren();
    // Set before the buffer is released, since a limit other than 0 would let the inline Schreiben
    // copy into it.
    grenze_ = 0;
    // not kept through the sync, which may wait behind the journal's megabytes (the
    // processing log's files are completed beside the run)
    puffer_.reset();
    if (ersatz_.Offen()) {
        const bool ok = ersatz_.Fertigstellen();
        if (!ok) fehler_ = true;
        return ok;
    }
    if (!anhang_) return false;
    // Buffered data may fail only when flushed or closed, so both results count, as does a short
    // write noted earlier. The stream is closed in either case.
    bool ok = !fehler_ && std::fflush(anhang_) == 0 && !std::ferror(anhang_);
    if (std::fclose(anhang_) != 0) ok = false;
    anhang_ = nullptr;
    if (!ok) fehler_ = true;
    return ok;
}

void tSichereDatei::Verwerfen() {
    FremdeAnhalten();
    // What was appended stays appended, as the stream's own buffer did when closed;
    // a replacement is dropped whole.
    if (anhang_) Leeren();
    // For a replacement this throws the gathered bytes away unwritten; for an appended file Leeren
    // has already emptied the buffer.
    belegt_ = 0;
    grenze_ = 0;
    ersatz_.Verwerfen();
    if (anhang_) {
        std::fclose(anhang_);
        anhang_ = nullptr;
    }
}

// ---------------------------------------------------------------- output file

namespace {

// Created at first use and shared by the free functions below, which is why only one output file
// can be open at a time.
tSichereDatei& DieAusgabedatei() {
    static tSichereDatei datei;
    return datei;
}

// Creates a single level. False also means that the directory already exists, so callers do not
// treat it as an error but simply try to open the file again.
bool VerzeichnisAnlegen(const std::string& pfad) {
    if (pfad.empty()) return false;
    return ::mkdir(DateinameZuUtf8(pfad).c_str(), 0777) == 0;
}

// `name` joined to a directory that may be empty (empty: the current directory).
std::string ImVerzeichnis(const std::string& verzeichnis, const std::string& name) {
    return verzeichnis.empty() ? name : verzeichnis + "/" + name;
}

}  // namespace

void AusgabedateiBytesSchreiben(const char* daten, std::size_t laenge) {
    // Without an open file the bytes are dropped silently, as with the screen targets, which leave
    // AusgabedateiOffen false.
    if (Ausgabe.AusgabedateiOffen) DieAusgabedatei().Schreiben(daten, laenge);
}

bool AusgabedateiAbgeben(tAusgabeabgabe& abgabe, void (*anhalten)(void*), void* ziel) {
    if (!Ausgabe.AusgabedateiOffen) return false;
    abgabe.Deskriptor = DieAusgabedatei().Abgeben(abgabe.Anfang, anhalten, ziel);
    return abgabe.Deskriptor >= 0;
}

void AusgabedateiFremdGeschrieben(std::uint64_t laenge, bool fehler) {
    DieAusgabedatei().FremdGeschrieben(laenge, fehler);
}

void AusgabedateiZuruecknehmen(std::uint64_t bis) { DieAusgabedatei().Zuruecknehmen(bis); }

namespace {
// A console line left without its end still reaches the console.
void KonsolenausgabeBeenden() {
    if (!Ausgabe.AusgabeKonsole) return;
    // An unfinished line is shown once and then cleared; without a front end it is cleared unseen.
    Ausgabe.AusgabeKonsole = false;
    if (!Ausgabe.Konsolenzeile.empty() && Bildschirm) Bildschirm->ZeileZeigen(Ausgabe.Konsolenzeile, false);
    Ausgabe.Konsolenzeile.clear();
}
}  // namespace

void KonsolenausgabeBeginnen() {
    // A file or screen target is closed in the regular way first, so a finished file is still
    // announced before the console takes over.
    if (Ausgabe.AusgabedateiOffen || Ausgabe.AusgabeNUL || Ausgabe.AusgabeBLAU || Ausgabe.AusgabeROT)
        AusgabedateiSchliessen();
    KonsolenausgabeBeenden();
    Ausgabe.AusgabeKonsole = true;
    Ausgabe.ZeileAbgeschlossen = true;
}

// Closes the previous target, settles the name, opens the file and, if that fails, creates
// directories and tries again. The state for writing is set only after a successful open.
bool rewritedat(const std::string& gegeben, bool ohnePfad, bool ohneUnterpfad, bool anhaengen,
                bool wiederholung) {
    if (Ausgabe.AusgabedateiOffen) AusgabedateiSchliessen();
    KonsolenausgabeBeenden();
    // The comparison ignores case, so "nul" works like "NUL". These targets open no file and leave
    // the series untouched: a later "..." continues where it was.
    std::string gross = InGrossbuchstaben(gegeben);
    Ausgabe.AusgabeNUL = gross == "NUL";
    Ausgabe.AusgabeBLAU = gross == "BLAU";
    Ausgabe.AusgabeROT = gross == "ROT";
    if (Ausgabe.AusgabeNUL || Ausgabe.AusgabeBLAU || Ausgabe.AusgabeROT) {
        Ausgabe.AusgabeNichtMelden = true;
        return true;
    }

    std::string name = gegeben;
    // The second attempt gets the name already resolved, so the series goes on as it was.
    if (!wiederholung) {
        // After a start with "liste.txt" the number is 0; the first "..." asks for number 1 of
        // that name, the second for number 2. The series also brings back the path option it
        // started with, whatever this call passed.
        if (name == "...") {
            ++Ausgabe.AusgabeSerienNummer;
            ohnePfad = Ausgabe.AusgabeSerieOhnePfad;
            name = DateinameNummerieren(Ausgabe.AusgabeSerienName, Ausgabe.AusgabeSerienNummer);
        } else {
            Ausgabe.AusgabeSerienNummer = 0;
            Ausgabe.AusgabeSerienName = name;
            Ausgabe.AusgabeSerieOhnePfad = ohnePfad;
        }
    }
    // Kept before any directory is added, because the second attempt builds the path again from
    // it.
    const std::string aufgeloest = name;

    std::string sub = (Ausgabe.GanzesJahr || ohneUnterpfad) ? std::string() : Ausgabe.AusgabeZeitraumName;
    Ausgabe.AusgabeNichtMelden = false;
    const std::string ausgabeverzeichnis = AusgabeverzeichnisErmitteln();

    // Appending goes to the year directory and is not announced; ohnePfad takes the name as it is
    // and clears the announced name; an absolute name stays unchanged. Otherwise the parts are
    // joined: "Listen", "Mai" and "konto.txt" give "Listen/Mai/konto.txt", and an empty part drops
    // out along with its slash.
    if (anhaengen) {
        name = ImVerzeichnis(Ausgabe.AktJahrVerzeichnis, name);
        Ausgabe.AusgabedateiName = name;
        Ausgabe.AusgabeNichtMelden = true;
    } else if (ohnePfad) {
        Ausgabe.AusgabedateiName.clear();
    } else if (IstAbsoluterPfad(name)) {
        Ausgabe.AusgabedateiName = name;
    } else {
        name = sub.empty() ? ImVerzeichnis(ausgabeverzeichnis, name)
                           : ImVerzeichnis(ausgabeverzeichnis, sub + "/" + name);
        LogZeileSchreiben("rewritedat Name " + name + " Unterpfad " + sub + " Ausgabepfadname " +
                          ausgabeverzeichnis);
        Ausgabe.AusgabedateiName = name;
    }
    // Compared further down to tell whether the front end moved the name to another place.
    const std::string unabgebildet = name;
    if (Bildschirm) {
        name = Bildschirm->BenutzerdatenPfad(name, true);
        if (!Ausgabe.AusgabedateiName.empty())
            Ausgabe.AusgabedateiName = Bildschirm->BenutzerdatenPfad(Ausgabe.AusgabedateiName, true);
    }

    // Nothing to append to: the file is then written as a replacement and appears only when
    // completed.
    if (anhaengen && !DateiVorhanden(name)) anhaengen = false;
    const std::string utf8Name = anhaengen ? DateinameWieAufPlatteUtf8(name) : DateinameZuUtf8(name);
    tSichereDatei& datei = DieAusgabedatei();
    bool offen = datei.Oeffnen(utf8Name, anhaengen);

    if (!offen) {
        // A name mapped into the user-data directory gets its directories there, level
        // by level below; the firm's own output directory is left as it is.
        if (name == unabgebildet) {
            if (!sub.empty()) {
                // The deepest level is tried first, as its parent usually exists. If that fails,
                // the parent is made and the level tried once more; whether it helped shows in the
                // next open.
                if (!VerzeichnisAnlegen(ImVerzeichnis(ausgabeverzeichnis, sub))) {
                    VerzeichnisAnlegen(ausgabeverzeichnis);
                    VerzeichnisAnlegen(ImVerzeichnis(ausgabeverzeichnis, sub));
                }
            } else {
                VerzeichnisAnlegen(ausgabeverzeichnis);
            }
            offen = datei.Oeffnen(utf8Name, anhaengen);
        }
        if (!offen && name.find('/') != std::string::npos) {
            // Starting at position 1 skips a leading slash. "/a/b/c.txt" yields "/a" and then
            // "/a/b"; the file name itself is never made a directory. Levels that exist fail
            // quietly, so only new ones are shown.
            for (std::size_t p = name.find('/', 1); p != std::string::npos; p = name.find('/', p + 1)) {
                std::string ebene = name.substr(0, p);
                if (VerzeichnisAnlegen(ebene) && Bildschirm)
                    Bildschirm->ZeileZeigen("erzeuge Verzeichnis " + ebene, false);
            }
            offen = datei.Oeffnen(utf8Name, anhaengen);
        }
    }

    if (!offen) {
        // One further attempt, made only when the firm directory is the program directory and the
        // front end reports success with the user-data directory. Passing true for wiederholung
        // ends the recursion there and keeps a series from counting twice.
        if (!wiederholung && Bildschirm &&
            FirmenverzeichnisErmitteln() + "/" == ProgrammverzeichnisErmitteln() &&
            Bildschirm->BenutzerdatenverzeichnisSichern())
            return rewritedat(aufgeloest, ohnePfad, ohneUnterpfad, anhaengen, true);
        Ausgabe.AusgabeFehlgeschlagen = true;
        Fehlerzeile("Ausgabedatei " + name + " kann nicht angelegt werden. Abbruch.");
        return false;
    }
    Ausgabe.AusgabedateiOffen = true;
    // Fixed at opening: changing AusgabeIBM while the file is open does not alter AusgabeRoh here.
    Ausgabe.AusgabeRoh = !(Ausgabe.AusgabeIBM || Daten2.WinTrotzdemIBM);
    Ausgabe.AusgabeZeichenzahl = 0;
    Ausgabe.AusgabeZeilenzahl = 1;
    return true;
}

namespace {
// Common path of the three write functions. XML mode takes precedence over the converter capture,
// and that over the output formats. The returned warning can be non-empty only when a line is
// completed in XML mode.
std::string Schreiben(const std::string& text, bool zeilenende) {
    std::string warnung;
    if (Konverter.XmlModus) {
        Konverter.XmlZeile += text;
        if (zeilenende) {
            std::string zeile;
            // Takes the collected line out before converting it, so that a write during the
            // conversion would start an empty line instead of extending this one.
            zeile.swap(Konverter.XmlZeile);
            XmlZeileErzeugen(zeile, warnung);
        }
        return warnung;
    }
    if (!Konverter.KonverterErfassung) {
        if (zeilenende)
            ZeileImAusgabeformatSchreiben(text);
        else
            TextImAusgabeformatSchreiben(text);
        return warnung;
    }
    KonverterAusgabeErfassen(text, zeilenende);
    return warnung;
}
}  // namespace

void TextSchreiben(const std::string& text) {
    Schreiben(text, false);
}
// A warning from the conversion is dropped here; callers who need it use ZeileSchreibenMitMeldung.
void ZeileSchreiben(const std::string& text) {
    Schreiben(text, true);
}
std::string ZeileSchreibenMitMeldung(const std::string& text) {
    return Schreiben(text, true);
}

void AusgabedateiSchliessen() {
    KonsolenausgabeBeenden();
    if (Ausgabe.AusgabeNUL || Ausgabe.AusgabeBLAU || Ausgabe.AusgabeROT) {
        Ausgabe.AusgabeNUL = Ausgabe.AusgabeBLAU = Ausgabe.AusgabeROT = false;
        Ausgabe.AusgabeNichtMelden = true;
        return;
    }
    if (!Ausgabe.AusgabedateiOffen) return;
    // Cleared before closing, so a failed close is not attempted again by the next call and no
    // more bytes are accepted.
    Ausgabe.AusgabedateiOffen = false;
    if (!DieAusgabedatei().Schliessen()) {
        // a failed write, rename or sync of the directory: the file is named, so the
        // user knows which report may be old or missing
        Ausgabe.AusgabeFehlgeschlagen = true;
        Fehlerzeile(Ausgabe.AusgabedateiName.empty()
                        ? std::string("Ausgabedatei konnte nicht geschlossen werden")
                        : "Ausgabedatei konnte nicht geschlossen werden: " + Ausgabe.AusgabedateiName);
        return;
    }
    // Files opened for appending or with ohnePfad pass without announcement: the first set
    // AusgabeNichtMelden, the second have an empty name.
    if (!Ausgabe.AusgabedateiName.empty() && !Ausgabe.AusgabeNichtMelden && Bildschirm) {
        if (Ausgabe.RozedarDatei)
            Bildschirm->AusgabedateiAnzeigen("Rozedar:" + NurDateiname(Ausgabe.AusgabedateiName), "");
        else
            Bildschirm->AusgabedateiAnzeigen(Ausgabe.AusgabedateiName, Ausgabe.AusgabeZeitraumName);
    }
}

void AusgabedateiVerwerfen() {
    KonsolenausgabeBeenden();
    // Neither announces the file nor sets AusgabeFehlgeschlagen; dropping is not counted as a
    // failed report.
    DieAusgabedatei().Verwerfen();
    Ausgabe.AusgabedateiOffen = false;
    Ausgabe.AusgabeNUL = Ausgabe.AusgabeBLAU = Ausgabe.AusgabeROT = false;
}

void AusgabeformatZuruecksetzen() {
    // Line-end mode, separator and character set are not part of this reset; they keep their
    // values.
    Ausgabe.TabDatei = Ausgabe.HtmlTabelle = Ausgabe.RozedarDatei = Ausgabe.WordstarDatei = false;
    Ausgabe.OhneZeilenende = false;
    Ausgabe.AbsatzAnfang.clear();
    Ausgabe.AbsatzEnde.clear();
    Ausgabe.ImAbsatz = false;
    Ausgabe.ZeileAbgeschlossen = true;
}

void AusgabeZeichensatzZuruecksetzen() {
    Ausgabe.AusgabeIBM = Ausgabe.AusgabeWIN = Ausgabe.AusgabeUTF8 = Ausgabe.AusgabeHTML = false;
}

// Year directory "2024" and path "Listen" give "2024/Listen"; if one is empty the other stands
// alone, and if both are, the result is empty and means the current directory. Placeholders are
// resolved only with a front end.
std::string AusgabeverzeichnisErmitteln() {
    std::string r;
    if (Ausgabe.AktJahrVerzeichnis.empty())
        r = Ausgabe.AusgabepfadAktuell;
    else if (!Ausgabe.AusgabepfadAktuell.empty())
        r = Ausgabe.AktJahrVerzeichnis + "/" + Ausgabe.AusgabepfadAktuell;
    else
        r = Ausgabe.AktJahrVerzeichnis;
    return Bildschirm ? Bildschirm->PlatzhalterAufloesen(r, 0, 0) : r;
}

std::string SternDurchJahrErsetzen(const std::string& name) {
    std::string s = name;
    auto p = s.find('*');
    // Replaces the first '*' only; further ones stay in the name. Without a front end "XX" stands
    // in for the year.
    if (p != std::string::npos) s.replace(p, 1, Bildschirm ? Bildschirm->JahrName() : std::string("XX"));
    return s;
}

std::string FirmenverzeichnisErmitteln() {
    std::string v = SlashAmEndeAbschneiden(AktuellesVerzeichnisErmitteln());
    // Outside the graphical program the last three characters are cut, a slash and a two-character
    // directory: "/daten/firma/24" becomes "/daten/firma". Results of three characters or fewer
    // stay whole.
    if (!Eingabe.GrafischesProgramm && v.size() > 3) v.resize(v.size() - 3);
    return v;
}

bool IstAbsoluterPfad(const std::string& name) {
    return name.size() > 3 && name[0] == '/';
}

void ProgrammparameterSetzen(int argc, const char* const* argv) {
    auto& p = Ausgabe.Programmparameter;
    p.clear();
    // Starts at 1 to leave out the program name; the list is rebuilt from scratch, and null
    // entries are skipped.
    for (int i = 1; i < argc; ++i)
        if (argv[i]) p.emplace_back(argv[i]);
}

bool ParameterVorhanden(const std::string& schalter) {
    for (const auto& p : Ausgabe.Programmparameter)
        if (InGrossbuchstaben(TextAusUtf8(p)) == schalter) return true;
    return false;
}

void LogZeileSchreiben(const std::string& text) {
    if (Bildschirm) Bildschirm->LogZeile(text);
}

void AusgabeInitialisieren() {
    // Must come before the state is replaced: afterwards AusgabedateiOffen is false and nothing
    // would point to a file still open. A console line begun is lost here without being shown.
    DieAusgabedatei().Verwerfen();
    Ausgabe = tAusgabezustand{};
    AusgabeformatZuruecksetzen();
    AusgabeZeichensatzZuruecksetzen();
}


}  // namespace km
