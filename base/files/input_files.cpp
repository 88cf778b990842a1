#include "base/files/input_files.h"
#include "base/files/read_redirect.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/settings/firm_settings.h"
#include "base/frontend.h"
#include "base/files/line_reader.h"
#include "base/files/output_files.h"
#include "base/files/processing_log.h"
#include "base/files/program_log.h"
#include "base/logic/thread_policy.h"
#include "base/text/text_basics.h"

namespace km {

// Private helpers of the stack; a friend of tkml.
struct EingabeIntern {
    // Every pushed, not yet popped file, in the order they were pushed. The stack
    // discipline follows `Aufrufer`, but outermost files opened one after another
    // are only reachable through this list.
    static std::vector<tkml*>& Offene() {
        static std::vector<tkml*> offene;
        return offene;
    }
    // A released file that `LetzteEingabe` still names stays alive here, so an
    // error report about the line just read can still name its file, also after a
    // reader has kept its number, read a nested file and put it back. They are let
    // go when the next outermost file is opened on an empty stack, and the oldest
    // ones when there are very many: a reader that kept such a file's number then
    // finds nothing (EingabedateiSuchen), never a released object.
    static std::vector<std::unique_ptr<tkml>>& Aufbewahrt() {
        static std::vector<std::unique_ptr<tkml>> aufbewahrt;
        return aufbewahrt;
    }
    static void Freigeben(tkml* d) {
        if (Eingabe.VorherigeEingabe == d) Eingabe.VorherigeEingabe = nullptr;
        for (tkml* o : Offene()) {
            if (o->Einschub == d) o->Einschub = nullptr;
            if (o->Aufrufer == d) o->Aufrufer = nullptr;
        }
        if (Eingabe.LetzteEingabe == d) {
            d->Einschub = nullptr;
            d->Aufrufer = nullptr;
            auto& a = Aufbewahrt();
            // Bounded: a reference saved that many files ago is no longer put back.
            if (a.size() >= 1024) a.erase(a.begin(), a.begin() + 512);
            a.emplace_back(d);
        } else {
            delete d;
        }
    }
    static void Austragen(tkml* d) {
        auto& o = Offene();
        auto it = std::find(o.begin(), o.end(), d);
        if (it != o.end()) o.erase(it);
    }
};

namespace {

bool RegulaereDateiVorhanden(const std::string& utf8Name) {
    struct stat st {};
    return ::stat(Lesename(utf8Name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string AktuellesVerzeichnis() {
    return SlashAmEndeAbschneiden(AktuellesVerzeichnisErmitteln());
}

// The name a front end reads a firm file under. The reader names files below the
// current (firm) directory by their full path; the user-data directory mirrors the
// firm directory, so such a name is mapped by its part relative to it.
std::string GelesenerPfad(const std::string& pfad) {
    if (!Bildschirm) return pfad;
    const std::string hier = AktuellesVerzeichnis() + "/";
    if (pfad.size() > hier.size() && pfad.compare(0, hier.size(), hier) == 0) {
        const std::string relativ = pfad.substr(hier.size());
        const std::string abgebildet = Bildschirm->BenutzerdatenPfad(relativ, false);
        return abgebildet == relativ ? pfad : abgebildet;
    }
    return Bildschirm->BenutzerdatenPfad(pfad, false);
}

std::string Utf8ZeileWandeln(const std::string& roh) {
    std::string z;
    Utf8PufferWandeln(roh, z);
    return z;
}

std::string ZweiStellen(std::uint8_t jahr) {
    std::string s(2, '0');
    s[0] = static_cast<char>('0' + (jahr / 10) % 10);
    s[1] = static_cast<char>('0' + jahr % 10);
    return s;
}

// Where resetdat looks for `name` first: the name below the directory, the directory
// (empty for a name that stands for itself) and whether the search goes on upwards.
struct tEingabeort {
    std::string Name;
    std::string Verzeichnis;
    bool Aufwaerts = false;
};

tEingabeort EingabeortBestimmen(const std::string& name, const tOeffnenOptionen& optionen) {
    const std::string& jahrVerz = Ausgabe.AktJahrVerzeichnis;
    const std::uint8_t jahr = optionen.Jahr;
    tEingabeort ort{name, {}, optionen.Aufwaerts};
    std::string& n = ort.Name;
    bool absolut = (!n.empty() && n[0] == '/') || (n.size() > 1 && n[1] == ':');
    if (absolut) {
    } else if (jahrVerz.empty()) {
        // Without a configured output path the output directory is the year directory itself.
        if (optionen.MitAusgabepfad && !AusgabepfadFuerJahr(jahr).empty()) n = AusgabepfadFuerJahr(jahr) + "/" + n;
        // An output path configured as an absolute path is read where it was written.
        if (!n.empty() && n[0] == '/')
            absolut = true;
        else if (jahr != 255)
            n = "../" + ZweiStellen(jahr) + "/" + n;
    } else {
        std::string prefix;
        if (!optionen.Aufwaerts && !optionen.OhneJahrespfad)
            prefix = (jahr == 255 ? jahrVerz : ZweiStellen(jahr)) + "/";
        if (!optionen.ImJahresverzeichnis) ort.Aufwaerts = false;
        if (optionen.MitAusgabepfad) {
            std::string pfad = AusgabepfadFuerJahr(jahr);
            n = pfad.empty() ? prefix + n : prefix + pfad + "/" + n;
        } else {
            n = prefix + n;
        }
    }
    if (!absolut) {
        if (optionen.ImJahresverzeichnis && !jahrVerz.empty())
            ort.Verzeichnis = AktuellesVerzeichnis() + "/" + jahrVerz + "/";
        else
            ort.Verzeichnis = AktuellesVerzeichnis() + "/";
    }
    return ort;
}

bool BeginntMitGross(const std::string& zeile, std::string_view muster) {
    if (zeile.size() < muster.size()) return false;
    for (std::size_t i = 0; i < muster.size(); ++i) {
        char c = zeile[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != muster[i]) return false;
    }
    return true;
}

// Drops the last directory level of a directory ending in '/'.
void VerzeichnisKuerzen(std::string& v) {
    if (!v.empty() && v.back() == '/') v.pop_back();
    auto p = v.rfind('/');
    if (p == std::string::npos)
        v.clear();
    else
        v.erase(p + 1);
}

// Opens a regular file for reading; directories, devices and pipes do not count
// (a pipe without a writer would block the open itself).
std::FILE* LesendOeffnen(const std::string& utf8Name) {
    int fd = ::open(Lesename(utf8Name, true).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) ::close(fd);
    return f;
}

// Closes the finished includes on top of the stack: a file at its end that has an
// including file hands reading back to it. Fatal files stay, so the next abort
// test sees them.
void BeendeteEinschuebeSchliessen() {
    int schutz = MaxEingabetiefe + 2;
    while (schutz-- > 0) {
        tkml* d = Eingabe.Eingabestapel;
        if (!d || !d->Dateiende || !d->Aufrufer || d->Fatal) return;
        ProtokollFortsetzung(*d->Aufrufer);
        d->Schliessen(true);
    }
}

bool AsciiUnveraendert(const std::array<unsigned char, 256>& tabelle) {
    static constexpr auto gleich = [] {
        std::array<unsigned char, 128> t{};
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<unsigned char>(i);
        return t;
    }();
    return std::memcmp(tabelle.data(), gleich.data(), gleich.size()) == 0;
}

}  // namespace

tkml::~tkml() {
    if (datei_) std::fclose(datei_);
}

bool tkml::PufferFuellen() {
    if (!datei_) return false;
    constexpr std::size_t groesse = 1 << 16;
    if (!puffer_) puffer_ = std::make_unique<char[]>(groesse);
    pufferPos_ = pufferEnde_ = 0;
    // the stream only opened the file; its own buffer stays empty, so the bytes are
    // read straight from the descriptor
    const int fd = ::fileno(datei_);
    for (;;) {
        const ::ssize_t n = ::read(fd, puffer_.get(), groesse);
        if (n > 0) {
            pufferEnde_ = static_cast<std::size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

int tkml::ByteLesen() {
    if (pufferPos_ >= pufferEnde_ && !PufferFuellen()) return -1;
    return static_cast<unsigned char>(puffer_[pufferPos_++]);
}

bool tkml::AmEnde() {
    if (Vorgriff >= 0) return false;
    return pufferPos_ >= pufferEnde_ && !PufferFuellen();
}

void tkml::GewoehnlicheZeichenAnhaengen(std::string& ziel, bool roh, std::size_t hoechstens) {
    if (pufferPos_ >= pufferEnde_) return;
    const char* anfang = puffer_.get() + pufferPos_;
    const char* grenze = anfang + std::min(hoechstens, pufferEnde_ - pufferPos_);
    // eight bytes at a time up to the word that holds a byte below 14 (CR, LF and tab
    // are among them; a word has one exactly when the bit trick below is not 0), noting
    // any byte of 128 and up; the rest goes byte by byte
    constexpr std::uint64_t eins = 0x0101010101010101ull, hoch = 0x8080808080808080ull;
    const auto steuerzeichen = [](std::uint64_t w) { return (w - eins * 14) & ~w & hoch; };
    std::uint64_t bits = 0;
    const char* p = anfang;
    while (grenze - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        if (steuerzeichen(w)) break;
        bits |= w;
        p += 8;
    }
    while (p < grenze && *p != '\r' && *p != '\n' && *p != '\t') bits |= static_cast<unsigned char>(*p++);
    const std::size_t n = static_cast<std::size_t>(p - anfang);
    pufferPos_ += n;
    // plain ASCII passes the table unchanged where the table keeps it
    if (roh || ((bits & hoch) == 0 && AsciiUnveraendert(Eingabe.EingabeTabelle))) {
        ziel.append(anfang, n);
        return;
    }
    const std::size_t alt = ziel.size();
    ziel.resize(alt + n);
    for (std::size_t i = 0; i < n; ++i)
        ziel[alt + i] = static_cast<char>(Eingabe.EingabeTabelle[static_cast<unsigned char>(anfang[i])]);
}

namespace {

// pread, again where a signal cut it short before it read anything
::ssize_t LesenAn(int fd, char* ziel, std::size_t n, ::off_t stelle) {
    ::ssize_t gelesen = 0;
    do {
        gelesen = ::pread(fd, ziel, n, stelle);
    } while (gelesen < 0 && errno == EINTR);
    return gelesen;
}

// Feeds `pruefer` the bytes of `fd` from `von` up to `bis` (-1: the end of the file),
// then the few after `bis` that complete a sequence begun before it. Stops once the
// form is broken, here or (`halt`) in another piece.
void BereichPruefen(int fd, ::off_t von, ::off_t bis, tUtf8Pruefer& pruefer, const std::atomic<bool>& halt) {
    std::array<char, std::size_t{1} << 16> stueck;
    for (::off_t stelle = von; !pruefer.Entschieden() && (bis < 0 || stelle < bis);) {
        if (halt.load(std::memory_order_relaxed)) return;
        const std::size_t n = bis < 0 ? stueck.size() : std::min<std::size_t>(stueck.size(), bis - stelle);
        const ::ssize_t gelesen = LesenAn(fd, stueck.data(), n, stelle);
        if (gelesen <= 0) return;
        pruefer.Weiter(std::string_view(stueck.data(), static_cast<std::size_t>(gelesen)));
        stelle += gelesen;
    }
    if (bis < 0 || pruefer.Entschieden() || pruefer.Offen() == 0) return;
    const ::ssize_t gelesen = LesenAn(fd, stueck.data(), static_cast<std::size_t>(pruefer.Offen()), bis);
    if (gelesen > 0) pruefer.Weiter(std::string_view(stueck.data(), static_cast<std::size_t>(gelesen)));
}

}  // namespace

// A booking file of megabytes was read through once on the processing thread before
// its lines could go to the reader threads (bench/NOTES.md); a large file is checked in
// pieces side by side, each from the first sequence that begins in it, and each piece
// completes the sequence begun at its end.
void Utf8RestPruefen(int fd, std::int64_t von, tUtf8Pruefer& pruefer) {
    std::atomic<bool> gebrochen{false};
    struct stat st {};
    constexpr ::off_t Teilmindestens = ::off_t{1} << 20;
    unsigned teile = 1;
    if (NebenherErlaubt() && ::fstat(fd, &st) == 0 && st.st_size > von)
        teile = static_cast<unsigned>(
            std::min<::off_t>(std::min<unsigned>(NutzbareProzessoren(), 4u), (st.st_size - von) / Teilmindestens));
    if (teile <= 1) {
        BereichPruefen(fd, von, -1, pruefer, gebrochen);
        return;
    }
    // the last piece reads to the end of the file, as the check of the whole file did
    std::vector<::off_t> grenzen(teile + 1, -1);
    for (unsigned i = 0; i < teile; ++i) grenzen[i] = von + (st.st_size - von) * i / teile;
    std::vector<tUtf8Pruefer> teilpruefer(teile);
    const auto teil = [&](unsigned i) {
        ::off_t anfang = grenzen[i];
        std::array<char, 3> davor{};
        const ::ssize_t n = LesenAn(fd, davor.data(), davor.size(), anfang - 3);
        anfang += Utf8FortsetzungNach(std::string_view(davor.data(), n > 0 ? static_cast<std::size_t>(n) : 0));
        BereichPruefen(fd, anfang, grenzen[i + 1], teilpruefer[i], gebrochen);
        if (teilpruefer[i].Entschieden()) gebrochen.store(true, std::memory_order_relaxed);
    };
    std::vector<std::thread> faeden;
    std::vector<unsigned> hier;
    faeden.reserve(teile - 1);
    for (unsigned i = 1; i < teile; ++i) {
        try {
            faeden.emplace_back([&teil, i] {
                const tFadenzaehlung zaehlung(tFadenart::Nebenarbeit);
                teil(i);
            });
        } catch (const std::system_error&) {
            hier.push_back(i);
        }
    }
    BereichPruefen(fd, von, grenzen[1], pruefer, gebrochen);
    if (pruefer.Entschieden()) gebrochen.store(true, std::memory_order_relaxed);
    for (const unsigned i : hier) teil(i);
    for (std::thread& f : faeden) f.join();
    for (unsigned i = 1; i < teile; ++i) pruefer.Anschliessen(teilpruefer[i]);
}

// Every editor of a Linux desktop saves UTF-8 unless told otherwise: a file that begins
// with the UTF-8 byte order mark, or whose bytes of 128 and up all form UTF-8
// sequences, is read as UTF-8, and the run says so. A first line that names the code
// page (.WIN, .IBM, .UTF8) decides by itself, as /IBM does for a file without the mark;
// a single byte that is no part of a UTF-8 sequence leaves the file in the Windows code
// page.
void tkml::Utf8Erkennen() {
    if (!datei_) return;
    std::string_view anfang(puffer_ ? puffer_.get() + pufferPos_ : nullptr, pufferEnde_ - pufferPos_);
    const bool bom = anfang.starts_with(Utf8Bom);
    if (bom) {
        pufferPos_ += Utf8Bom.size();
        anfang.remove_prefix(Utf8Bom.size());
        Dateiende = AmEnde();
    }
    const std::string kopf = InGrossbuchstaben(std::string(anfang.substr(0, 5)));
    const bool utf8Zeile = kopf.starts_with(".UTF8");
    const bool ausdruecklich = utf8Zeile || kopf.starts_with(".WIN") || kopf.starts_with(".IBM");
    if (!bom) {
        if (ausdruecklich || Daten2.WinTrotzdemIBM) return;
        tUtf8Pruefer pruefer;
        pruefer.Weiter(anfang);
        // the rest of the file without moving the position the lines are read from
        if (!pruefer.Entschieden()) Utf8RestPruefen(::fileno(datei_), static_cast<::off_t>(pufferEnde_), pruefer);
        if (!pruefer.Utf8()) return;
    }
    Utf8Modus = true;
    if (!utf8Zeile)
        HinweisZeile(std::string("Hinweis: "_cp) + Dateiname +
                     std::string(" ist in UTF-8 geschrieben und wird als UTF-8 gelesen."_cp));
}

bool tkml::DateiOeffnenProbieren(std::string& name) {
    Bezugsname = Verzeichnis + name;
    std::string pfad = GelesenerPfad(Bezugsname);
    Dateiname = pfad;
    pufferPos_ = pufferEnde_ = 0;
    datei_ = LesendOeffnen(DateinameWieAufPlatteUtf8(pfad));
    Offen = datei_ != nullptr;
    if (!Offen && RegulaereDateiVorhanden(DateinameWieAufPlatteUtf8(pfad))) gesperrt_ = true;
    LogZeileSchreiben("DateiOeffnenProbieren " + name);
    if (!Offen && name.find('.', 2) == std::string::npos) {
        std::string mitTxt = GelesenerPfad(Verzeichnis + name + ".TXT");
        mitTxt = DateinameSchreibweiseFinden(mitTxt);
        Dateiname = mitTxt;
        Bezugsname = Verzeichnis + name + ".TXT";
        if (Textbasis.SchreibweisenAnzahl == 2)
            WarnungZeile(std::string("Vorsicht: Es gibt den Dateinamen \""_cp) + NurDateiname(mitTxt) +
                        "\" auch noch als \"" + Textbasis.ZweiteSchreibweise +
                        std::string("\" (unterschiedliche Groß- und Kleinschreibung)"_cp));
        datei_ = LesendOeffnen(DateinameWieAufPlatteUtf8(mitTxt));
        Offen = datei_ != nullptr;
        if (!Offen && RegulaereDateiVorhanden(DateinameWieAufPlatteUtf8(mitTxt))) gesperrt_ = true;
        if (Offen) name += ".TXT";
        LogZeileSchreiben((Offen ? "Datei gefunden: " : "Datei nicht gefunden: ") + name);
    }
    if (Offen)
        NameAufPlatte = DateinameWieAufPlatteUtf8(Dateiname);
    else
        LogZeileSchreiben(std::string("Fehlschlag Öffnen: "_cp) + Dateiname);
    return Offen;
}

std::string EingabedateiVoraus(const std::string& name, const tOeffnenOptionen& optionen) {
    const tEingabeort ort = EingabeortBestimmen(name, optionen);
    return DateinameWieAufPlatteUtf8(GelesenerPfad(ort.Verzeichnis + ort.Name));
}

tkml* tkml::resetdat(tEditortyp art, const std::string& name, const tOeffnenOptionen& optionen,
                     tkml* aufrufer) {
    const bool aufwaerts = optionen.Aufwaerts;
    const bool imJahresverzeichnis = optionen.ImJahresverzeichnis;
    const bool mitAusgabepfad = optionen.MitAusgabepfad;
    const bool optionalBeiSchalter = optionen.OptionalBeiSchalter;
    const bool optional = optionen.Optional;
    const bool ohneJahrespfad = optionen.OhneJahrespfad;
    const std::uint8_t jahr = optionen.Jahr;
    if (Eingabe.Eingabetiefe == 0 && EingabeIntern::Offene().empty()) {
        Eingabe.LetzteEingabe = nullptr;
        EingabeIntern::Aufbewahrt().clear();
    }
    auto* d = new tkml();
    d->Kennung = ++Eingabe.LetzteKennung;
    Eingabe.VorherigeEingabe = Eingabe.Eingabestapel;
    Eingabe.Eingabestapel = d;
    Eingabe.LetzteEingabe = d;
    ++Eingabe.Eingabetiefe;
    EingabeIntern::Offene().push_back(d);
    d->Aufrufer = aufrufer;
    d->Art = art;
    d->Aufwaerts = aufwaerts;
    d->ImJahresverzeichnis = imJahresverzeichnis;
    d->MitAusgabepfad = mitAusgabepfad;
    d->OptionalBeiSchalter = optionalBeiSchalter;
    d->Optional = optional;
    d->OhneJahrespfad = ohneJahrespfad;
    d->Jahr = jahr;

    const std::string& jahrVerz = Ausgabe.AktJahrVerzeichnis;
    if (Eingabe.BuchungsdateienSammeln && art == Edtyp::Buchungsdatei) {
        std::string n = name;
        // An included file is named by its full path when the including one was read
        // from below the firm directory; the list names files below the year directory.
        const std::string firma = AktuellesVerzeichnis() + "/";
        if (n.size() > firma.size() && n.compare(0, firma.size(), firma) == 0) n.erase(0, firma.size());
        if (!jahrVerz.empty() && n.size() > jahrVerz.size() && n.compare(0, jahrVerz.size(), jahrVerz) == 0 &&
            n[jahrVerz.size()] == '/')
            n.erase(0, jahrVerz.size() + 1);
        Eingabe.GeleseneBuchungsdateien.push_back({Eingabe.Eingabetiefe, n});
    }

    int versuche = std::max<int>(1, Daten.resetdatTrials);
    bool aufwaertsGesucht = false;
    std::string n;
    for (int versuch = 1; versuch <= versuche; ++versuch) {
        if (versuch > 1) {
            // A file that does not exist is answered at once; waiting is only for a
            // file that another program holds.
            if (!d->gesperrt_) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        d->gesperrt_ = false;
        LogZeileSchreiben("resetdat Trials " + std::to_string(versuch) + " AktZeitraumPfadSt " +
                          Ausgabe.AusgabeZeitraumName + " XAusgabePfad " + AusgabepfadFuerJahr(jahr));
        tEingabeort ort = EingabeortBestimmen(name, optionen);
        n = std::move(ort.Name);
        const bool aufw = ort.Aufwaerts;
        d->Zeilennummer = 0;
        d->Verzeichnis = std::move(ort.Verzeichnis);

        if (aufw && n.find('/') == std::string::npos) {
            aufwaertsGesucht = true;
            for (int j = 1;; ++j) {
                if (d->DateiOeffnenProbieren(n)) {
                    if (j == 1 && imJahresverzeichnis) {
                        std::string oben = d->Verzeichnis;
                        VerzeichnisKuerzen(oben);
                        if (!oben.empty() && DateiVorhanden(GelesenerPfad(oben + NurDateiname(n))))
                            d->Warnung =
                                "Warnung: Die Datei " + NurDateiname(n) +
                                std::string(
                                    " befindet sich sowohl im Jahres- als auch im Firmenverzeichnis. "
                                    "Es wird die Datei im Jahresverz. verwendet."_cp);
                    }
                    break;
                }
                LogZeileSchreiben("bislang " + d->Verzeichnis);
                VerzeichnisKuerzen(d->Verzeichnis);
                LogZeileSchreiben("Unterverz " + d->Verzeichnis);
                d->NichtGefunden = true;
                d->Geschlossen = true;
                if (d->Verzeichnis.size() < 3 || j > 4096) break;
            }
        } else {
            aufwaertsGesucht = false;
            d->DateiOeffnenProbieren(n);
        }
        if (d->Offen) break;
    }

    if (!d->Offen) {
        d->NichtGefunden = true;
        d->Geschlossen = true;
        if ((Eingabe.OptionaleDateienErlaubt && optionalBeiSchalter) || optional) return d;
        LogZeileSchreiben((aufwaertsGesucht ? "nicht gefunden 1 " : "nicht gefunden 2 ") + n);
        // A file that is simply not there is called missing; only one that is there and
        // cannot be read may be held by another program.
        if (d->gesperrt_)
            Fehlerzeile("Datei " + n +
                        std::string(" ist vorhanden, kann aber nicht gelesen werden (von anderem Programm geöffnet "
                                    "oder keine Leserechte)! Abbruch!"_cp));
        else
            Fehlerzeile("Datei " + n + " nicht gefunden! Abbruch!");
        d->Fatal = true;
        return d;
    }

    if (Eingabe.LeseMelden && !(Eingabe.GrafischesProgramm && n.find(".ANE") != std::string::npos) &&
        Bildschirm)
        // The user's copy read in place of the firm's file is named: the log said the
        // firm's file, which the user may not even have.
        Bildschirm->ZeileZeigen("lese " + (d->Dateiname != d->Bezugsname ? d->Dateiname : n), false);
    d->Dateiende = d->AmEnde();
    d->OhneUmsetzung = !Daten2.WinTrotzdemIBM;
    d->Utf8Modus = false;
    if (n.size() > 4 && InGrossbuchstaben(n.substr(n.size() - 4)) == ".DOC") {
        d->WordDokument = true;
        d->OhneUmsetzung = true;
    }
    // the journal is the program's own, in its own code page
    if (!d->WordDokument && art != Edtyp::Journal) d->Utf8Erkennen();
    d->Geschlossen = false;
    d->NichtGefunden = false;
    if (Eingabe.Eingabetiefe == 1) ProtokollOeffnen(*d, false);
    ProtokollKopf(*d);
    return d;
}

void tkml::Schliessen(bool freigeben) {
    if (!Geschlossen) {
        if (datei_) std::fclose(datei_);
        datei_ = nullptr;
        pufferPos_ = pufferEnde_ = 0;
        // a file closed and kept on the input stack's list (each booking file of a
        // year) does not keep its buffer: they stayed beside the booking store at the
        // height of its memory; a file read again gets a new one
        puffer_.reset();
        Geschlossen = true;
        if (Eingabe.Eingabetiefe == 1) ProtokollSchliessen();
    }
    bool warOffen = std::find(EingabeIntern::Offene().begin(), EingabeIntern::Offene().end(), this) !=
                    EingabeIntern::Offene().end();
    if (warOffen) {
        EingabeIntern::Austragen(this);
        if (Eingabe.Eingabestapel == this) Eingabe.Eingabestapel = Aufrufer;
        if (Eingabe.Eingabetiefe > 0) --Eingabe.Eingabetiefe;
        if (Aufrufer && Aufrufer->Einschub == this) Aufrufer->Einschub = nullptr;
    }
    if (freigeben) EingabeIntern::Freigeben(this);
}

int tkml::ZeichenLesen() {
    int c = ByteLesen();
    Dateiende = AmEnde();
    if (c < 0) return -1;
    if (!OhneUmsetzung) c = Eingabe.EingabeTabelle[static_cast<unsigned char>(c)];
    return c;
}

namespace {

// False when the include was found but has no line: it is closed again, and the
// including file has to deliver its own next line in place of the ".FI" line.
bool EinschubOeffnen(tkml* datei, std::string name) {
    VerzeichnisErgaenzen(name, datei->Bezugsname);
    tkml* e = tkml::resetdat(datei->Art, name,
                             {.Aufwaerts = datei->Aufwaerts, .MitAusgabepfad = datei->MitAusgabepfad,
                              .OhneJahrespfad = true, .Jahr = datei->Jahr},
                             datei);
    datei->Einschub = e;
    // A file that includes itself would recurse here through its first line; the
    // next abort test reports the loop.
    if (Eingabe.Eingabetiefe > MaxEingabetiefe) return true;
    if (!e->Dateiende) {
        ZeileLesen(e);
        return true;
    }
    if (!e->Offen || e->Fatal || Eingabe.Eingabestapel != e) return true;
    ProtokollFortsetzung(*datei);
    Eingabe.LetzteEingabe = datei;
    e->Schliessen(true);
    return false;
}

}  // namespace

void ZeileLesen(tkml* datei) {
    if (!datei) return;
    std::string& zeile = Eingabe.Zeile;
    ++datei->Zeilennummer;
    bool utf8Gefunden = false;
    bool weiter = true;
    // Raw bytes of a UTF-8 line, converted once at its end.
    std::string roh;
    while (!datei->Dateiende && weiter) {
        weiter = false;
        zeile.clear();
        roh.clear();
        if (utf8Gefunden) datei->Utf8Modus = true;
        const bool utf8 = datei->Utf8Modus;
        const bool roheZeichen = datei->OhneUmsetzung || utf8;
        std::string& ziel = utf8 ? roh : zeile;
        int zeilenende = -1;
        for (;;) {
            int c;
            if (datei->Vorgriff >= 0) {
                c = datei->Vorgriff;
                datei->Vorgriff = -1;
            } else {
                // the plain characters in one run; the limit below counts them as one by one
                if (ziel.size() < 255) datei->GewoehnlicheZeichenAnhaengen(ziel, roheZeichen, 255 - ziel.size());
                if (ziel.size() >= 255) c = -2;
                else {
                    c = datei->ByteLesen();
                    if (c < 0) break;
                }
            }
            if (c == -2) {
                // the limit was reached inside the run
            } else if (c == '\r' || c == '\n') {
                zeilenende = c;
                break;
            } else if (c == '\t') {
                do ziel.push_back(' ');
                while (ziel.size() % 8 != 0 && ziel.size() < 255);
            } else {
                ziel.push_back(
                    roheZeichen ? static_cast<char>(c)
                                : static_cast<char>(Eingabe.EingabeTabelle[static_cast<unsigned char>(c)]));
            }
            if (ziel.size() >= 255) {
                Fehlerzeile(
                    "Format-Fehler beim Einlesen der Datei " + datei->Dateiname +
                    std::string(": Fließtext ist hier nicht erlaubt, sondern nur Text mit festen Returns "
                                "(ggfs. ***RETURN AUS verwenden). Abbruch"_cp));
                datei->Fatal = true;
                datei->Dateiende = true;
                if (utf8) zeile = Utf8ZeileWandeln(roh);
                // The part read so far stays for the error report, within the limit.
                if (zeile.size() > MaxZeilenlaenge) zeile.resize(MaxZeilenlaenge);
                Eingabe.LetzteEingabe = datei;
                return;
            }
        }
        if (zeilenende >= 0) {
            int c = datei->ByteLesen();
            if (c >= 0 && !(zeilenende == '\r' && c == '\n')) datei->Vorgriff = c;
        }
        if (utf8) {
            // A UTF-8 line keeps the same limit as any other: all of its up to 254
            // bytes are converted, none is dropped without a word.
            zeile = Utf8ZeileWandeln(roh);
            if (zeile.size() > MaxZeilenlaenge) zeile.resize(MaxZeilenlaenge);
        }
        datei->Dateiende = datei->AmEnde() || datei->Fatal;
        while (!zeile.empty() && zeile.back() == 26) zeile.pop_back();
        while (!zeile.empty() && zeile.back() == 0) zeile.pop_back();

        if (!zeile.empty() && zeile[0] == '.') {
            if (datei->Zeilennummer == 1 &&
                (BeginntMitGross(zeile, ".WIN") || BeginntMitGross(zeile, ".IBM") ||
                 BeginntMitGross(zeile, ".UTF8"))) {
                if (BeginntMitGross(zeile, ".WIN"))
                    datei->OhneUmsetzung = true;
                else if (BeginntMitGross(zeile, ".IBM"))
                    datei->OhneUmsetzung = false;
                else
                    utf8Gefunden = true;
                ++datei->Zeilennummer;
                weiter = true;
                // A directive as the last line delivers nothing.
                if (datei->Dateiende) zeile.clear();
                continue;
            }
            if (BeginntMitGross(zeile, ".FI ")) {
                std::string name = zeile.substr(4);
                name = SternDurchJahrErsetzen(name);
                if (Bildschirm) name = Bildschirm->PlatzhalterAufloesen(name, 0, 0);
                Eingabe.LetzteEingabe = datei;
                const bool geliefert = EinschubOeffnen(datei, name);
                LogdateiSchreiben(".fi Aktiviere UTF8");
                if (utf8Gefunden) datei->Utf8Modus = true;
                if (geliefert) {
                    BeendeteEinschuebeSchliessen();
                    return;
                }
                // An empty include gives no line; the including file goes on, and
                // when it has nothing more either, an empty line is delivered.
                zeile.clear();
                if (!datei->Dateiende) {
                    ++datei->Zeilennummer;
                    weiter = true;
                    continue;
                }
                break;
            }
            break;
        }
        zeile.resize(ZeilenkommentarAbschneiden(zeile).size());
    }
    Eingabe.LetzteEingabe = Eingabe.Eingabestapel ? Eingabe.Eingabestapel : datei;
    ProtokollZeile();
    if (datei == Eingabe.Eingabestapel) BeendeteEinschuebeSchliessen();
    if (utf8Gefunden) datei->Utf8Modus = true;
}

std::string_view ZeilenkommentarAbschneiden(std::string_view zeile) {
    const auto p = zeile.find("//");
    if (p != std::string_view::npos && p >= 1 && zeile.find("://") == std::string_view::npos &&
        !(p == 1 && zeile[0] == '"'))
        zeile = zeile.substr(0, p);
    return zeile;
}

bool EingabedateiKennung(const tkml& datei, tDateikennung& kennung) {
    return datei.Offen && datei.datei_ && DateikennungLesen(::fileno(datei.datei_), kennung);
}

std::int64_t EingabedateiStelle(const tkml& datei) {
    if (!datei.Offen || !datei.datei_) return -1;
    const ::off_t gelesen = ::lseek(::fileno(datei.datei_), 0, SEEK_CUR);
    if (gelesen < 0) return -1;
    // the bytes in the buffer and the one read ahead after a line end are not read yet
    const auto ungelesen = static_cast<::off_t>(datei.pufferEnde_ - datei.pufferPos_) + (datei.Vorgriff >= 0 ? 1 : 0);
    return gelesen >= ungelesen ? static_cast<std::int64_t>(gelesen - ungelesen) : -1;
}

std::string_view EingabedateiGepuffert(const tkml& datei) {
    if (!datei.Offen || !datei.datei_ || !datei.puffer_ || datei.Vorgriff >= 0) return {};
    return {datei.puffer_.get() + datei.pufferPos_, datei.pufferEnde_ - datei.pufferPos_};
}

void EingabedateiVersetzen(tkml* datei, std::uint64_t stelle, std::int32_t zeilen) {
    datei->Zeilennummer = zeilen;
    if (!datei->Offen || !datei->datei_) return;
    if (::lseek(::fileno(datei->datei_), static_cast<::off_t>(stelle), SEEK_SET) < 0) {
        // cannot happen on a regular file; the reading ends as at a read error
        datei->Dateiende = true;
        return;
    }
    datei->pufferPos_ = datei->pufferEnde_ = 0;
    datei->Vorgriff = -1;
    datei->Dateiende = datei->AmEnde();
}

void VorgeleseneZeileAbgeben(tkml* datei, std::int32_t nummer, std::string_view zeile, bool letzte) {
    datei->Zeilennummer = nummer;
    Eingabe.Zeile.assign(zeile);
    if (letzte) datei->Dateiende = true;
    Eingabe.LetzteEingabe = Eingabe.Eingabestapel ? Eingabe.Eingabestapel : datei;
    ProtokollZeile();
    if (datei == Eingabe.Eingabestapel) BeendeteEinschuebeSchliessen();
}

tkml* EingabedateiSuchen(std::uint64_t kennung) {
    if (kennung == 0) return nullptr;
    for (tkml* d : EingabeIntern::Offene())
        if (d->Kennung == kennung) return d;
    for (const auto& d : EingabeIntern::Aufbewahrt())
        if (d->Kennung == kennung) return d.get();
    return nullptr;
}

bool EingabeAbbruchPruefen() {
    if (Eingabe.Eingabetiefe > MaxEingabetiefe)
        Fehlerzeile(
            "Schwerer Fehler: Eine Eingabedatei ruft sich mit \".FI\" (ggfs. indirekt) selbst auf! Abbruch");
    if ((Eingabe.Eingabestapel && Eingabe.Eingabestapel->Fatal) || Eingabe.Eingabetiefe > MaxEingabetiefe ||
        AbbruchGewuenscht) {
        AlleEingabedateienSchliessen();
        return true;
    }
    return false;
}

void AlleEingabedateienSchliessen() {
    auto& offene = EingabeIntern::Offene();
    std::size_t schutz = offene.size() + 1;
    while (!offene.empty() && schutz-- > 0) {
        tkml* d = offene.back();
        Eingabe.Eingabestapel = d;
        d->Schliessen(true);
    }
    Eingabe.Eingabestapel = nullptr;
    Eingabe.Eingabetiefe = 0;
}

bool DateiInSpeicherLaden(const std::string& name, std::string& inhalt) {
    return Utf8DateiInSpeicherLaden(DateinameZuUtf8(name), inhalt);
}

bool Utf8DateiInSpeicherLaden(const std::string& utf8Name, std::string& inhalt) {
    inhalt.clear();
    std::FILE* f = LesendOeffnen(utf8Name);
    if (!f) return false;
    char puffer[65536];
    bool ok = true;
    for (;;) {
        std::size_t n = std::fread(puffer, 1, sizeof puffer, f);
        inhalt.append(puffer, n);
        if (n < sizeof puffer) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    return ok;
}

std::string AusgabepfadFuerJahr(std::uint8_t jahr) {
    if (jahr == 255 || Ausgabe.Ausgabepfadmuster.empty()) return Ausgabe.AusgabepfadAktuell;
    std::string s = Ausgabe.Ausgabepfadmuster;
    auto p = s.find('*');
    if (p != std::string::npos) s.replace(p, 1, ZweiStellen(jahr));
    return s;
}

void EingabeInitialisieren() {
    AlleEingabedateienSchliessen();
    EingabeIntern::Aufbewahrt().clear();
    bool grafisch = Eingabe.GrafischesProgramm;  // set by the program before any initialisation
    const std::uint64_t kennung = Eingabe.LetzteKennung;  // numbers are never given twice
    Eingabe = tEingabe{};
    Eingabe.GrafischesProgramm = grafisch;
    Eingabe.LetzteKennung = kennung;
    for (int i = 0; i < 256; ++i) {
        Eingabe.EingabeTabelle[i] = Codeseiten.IbmZuWinTabelle[i];
        Eingabe.AusgabeTabelle[i] = Codeseiten.WinZuIbmTabelle[i];
    }
    Eingabe.EingabeTabelle[0xC4] = '-';
    Eingabe.EingabeTabelle[0xC2] = '-';
    Eingabe.EingabeTabelle[0xB3] = '|';
}

namespace {
// Copies the code-page tables, so it runs after the other base units.
}  // namespace

}  // namespace km
