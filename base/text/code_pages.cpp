/*
 * Converts text between the one-byte code page used in memory and UTF-8, and wraps the system's
 * file and directory calls for callers that hold names in that code page. The conversions look
 * characters up in the tables of the shared object Codeseiten, so these have to be filled before
 * the first call. The UTF-8 checker can be fed block by block and its partial results joined. Path
 * functions convert a name to UTF-8 just before a system call and convert what comes back. A
 * directory search runs from DateisucheAnfangen through repeated DateisucheWeiter to
 * DateisucheBeenden, with the open directory kept in the tDateisuche object.
 */
#include "base/text/code_pages.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/logic/conditions.h"
#include "base/text/cp1252_literal.h"
#include "base/frontend.h"
#include "base/text/text_basics.h"

namespace km {

namespace {

std::string Cp1252NachUtf8(std::string_view text) {
    std::string ziel;
    // A quarter more is only an estimate for the characters that take several bytes; the string
    // grows when it is too small.
    ziel.reserve(text.size() + text.size() / 4);
    for (unsigned char b : text) ziel += Codeseiten.Utf8Tabelle[b];
    return ziel;
}

// A variable that is set but empty counts as missing. Without either variable the result is
// relative, so it depends on the current directory.
std::string KonfigurationsBasis() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config";
    return ".config";
}

// Creates one level only: the parent has to exist. A directory that is already there counts as
// success, so the call can be repeated.
bool VerzeichnisAnlegen(const std::string& pfadUtf8) {
    std::string p = pfadUtf8;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (::mkdir(p.c_str(), 0777) == 0) return true;
    // mkdir also fails when a plain file has the name, so the type is checked and not just the
    // existence.
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Days from 1 January 1970 to a Gregorian date, negative before it. The year is counted from
// March, which puts the leap day at its end. For 30 December 1899: era 4, yoe 299, doy 304, doe
// 109511, so 584388 + 109511 - 719468 = -25569.
std::int64_t TageSeitZivil(std::int64_t j, unsigned m, unsigned t) {
    j -= m <= 2;
    // Division truncates towards zero; subtracting 399 first makes it round down for negative
    // years, so that yoe stays within 0 to 399.
    const std::int64_t era = (j >= 0 ? j : j - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(j - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + t - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Local time as days since 30 December 1899 with the time of day as the fraction: 1 January 1970,
// 18:00 gives 25569.75. Returns -1.0 when the time cannot be converted.
double DatumZeitWert(std::time_t zeit) {
    std::tm tm{};
    if (!::localtime_r(&zeit, &tm)) return -1.0;
    const std::int64_t tage =
        TageSeitZivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) - TageSeitZivil(1899, 12, 30);
    return static_cast<double>(tage) + (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) / 86400.0;
}

// `gefunden` tells a missing entry from one without attributes, as both return 0. `name` is the
// bare file name and serves only the test for a leading dot.
std::int32_t AttributeVon(const std::string& pfad, const std::string& name, struct stat& st, bool& gefunden) {
    gefunden = false;
    struct stat lst {};
    // lstat looks at the entry itself, so a link whose target is gone is still found.
    if (::lstat(pfad.c_str(), &lst) != 0) return 0;
    gefunden = true;
    std::int32_t a = 0;
    if (S_ISLNK(lst.st_mode)) {
        a |= Dateiattribut::Verknuepfung;
        // For a link, size, time and type are those of the target; only a dangling link is
        // described by its own data.
        if (::stat(pfad.c_str(), &st) != 0) st = lst;
    } else {
        st = lst;
    }
    if (S_ISDIR(st.st_mode)) a |= Dateiattribut::Verzeichnis;
    // The test for a link keeps a dangling one from being taken for a device or pipe.
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) a |= Dateiattribut::System;
    if (!name.empty() && name[0] == '.') a |= Dateiattribut::Versteckt;
    if (::access(pfad.c_str(), W_OK) != 0) a |= Dateiattribut::NurLesen;
    return a;
}

}  // namespace

// Cuts to at most n bytes without splitting a character. s[ende] is the first byte dropped; while
// it is a continuation byte the cut moves left. With the bytes 61 C3 A9 and n = 2 the cut moves
// from A9 to C3, and only 61 remains.
void Utf8Kuerzen(std::string& s, std::size_t n) {
    if (s.size() <= n) return;
    std::size_t ende = n;
    while (ende > 0 && (static_cast<unsigned char>(s[ende]) & 0xC0) == 0x80) --ende;
    s.resize(ende);
}

void CodeseitenInitialisieren() {
    Codeseiten.Dateimodus = 2;
}

std::string TextZuUtf8(std::string_view text) {
    std::string s = Cp1252NachUtf8(text);
    // The limit counts UTF-8 bytes, so a text with umlauts keeps fewer characters than a plain
    // ASCII one. DateinameZuUtf8 converts without a limit.
    Utf8Kuerzen(s, KurztextLaenge);
    return s;
}

std::string TextAusUtf8(std::string_view text) {
    std::string s;
    Utf8PufferWandeln(text, s);
    // One byte is one character here, so a plain cut cannot split anything.
    if (s.size() > KurztextLaenge) s.resize(KurztextLaenge);
    return s;
}

std::string DateinameZuUtf8(std::string_view name) {
    return Cp1252NachUtf8(name);
}

std::string DateinameAusUtf8(std::string_view name) {
    std::string s;
    Utf8PufferWandeln(name, s);
    return s;
}

// Searches the table backwards, from character to code. Codes below 32 are never found, and
// `zeichen` keeps its value when the result is false.
bool Utf8ZeichenWandeln(std::string_view utf8, char& zeichen) {
    if (utf8.empty() || utf8.size() > 7) return false;
    for (int code = 32; code < 256; ++code) {
        if (Codeseiten.Utf8Tabelle[code] == utf8) {
            zeichen = static_cast<char>(code);
            return true;
        }
    }
    return false;
}

std::string ZeichenZuUtf8(std::uint8_t code) {
    return std::string(Codeseiten.Utf8Tabelle[code]);
}

void TextpufferZuUtf8(std::string& puffer) {
    puffer = Cp1252NachUtf8(puffer);
}

// The state outlives the call: offen_ counts the continuation bytes still due, and untere_ and
// obere_ bound the next one. A character may therefore straddle two blocks. After the first
// invalid byte the rest is ignored. Text that ends with offen_ above 0 is incomplete, though
// gueltig_ is still true.
void tUtf8Pruefer::Weiter(std::string_view stueck) {
    const char* p = stueck.data();
    const char* const ende = p + stueck.size();
    while (p < ende && gueltig_) {
        // The fast path may run only between characters; inside a sequence it would pass over
        // ASCII bytes where continuation bytes are due.
        if (offen_ == 0) {
            // ASCII eight bytes at a time
            while (ende - p >= 8) {
                std::uint64_t w;
                // memcpy because p need not be aligned for a 64-bit read.
                std::memcpy(&w, p, sizeof w);
                if (w & 0x8080808080808080ull) break;
                p += 8;
            }
            if (p == ende) break;
        }
        const auto b = static_cast<std::uint8_t>(*p++);
        if (offen_ > 0) {
            if (b < untere_ || b > obere_) {
                gueltig_ = false;
                break;
            }
            --offen_;
            // The narrower bounds hold for the first continuation byte only; the later ones take
            // the full range again. E0 80 80 fails at its second byte, because 80 lies below A0.
            untere_ = 0x80;
            obere_ = 0xBF;
            continue;
        }
        if (b < 0x80) continue;
        nichtAscii_ = true;
        // C0 and C1 could only begin overlong forms, so they fall through to invalid, as do stray
        // continuation bytes and everything above F4.
        if (b >= 0xC2 && b <= 0xDF) {
            offen_ = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            offen_ = 2;
            if (b == 0xE0) untere_ = 0xA0;  // no overlong form
            if (b == 0xED) obere_ = 0x9F;   // no surrogate
        } else if (b >= 0xF0 && b <= 0xF4) {
            offen_ = 3;
            if (b == 0xF0) untere_ = 0x90;
            if (b == 0xF4) obere_ = 0x8F;   // nothing beyond U+10FFFF
        } else {
            gueltig_ = false;
        }
    }
}

// Joins the result for the block that follows directly, checked by an object of its own that
// started fresh. This block must end between characters, else the whole is invalid;
// Utf8FortsetzungNach tells how far to move a cut. The open state at the end is that of the later
// block.
void tUtf8Pruefer::Anschliessen(const tUtf8Pruefer& danach) {
    gueltig_ = gueltig_ && offen_ == 0 && danach.gueltig_;
    nichtAscii_ = nichtAscii_ || danach.nichtAscii_;
    offen_ = danach.offen_;
    untere_ = danach.untere_;
    obere_ = danach.obere_;
}

// How many bytes after `davor` still belong to its last character. If it ends in E2 82, the second
// step back finds E2 with length 3, and 3 - 2 = 1 byte is due. Complete characters, ASCII and
// bytes that begin no sequence give 0.
int Utf8FortsetzungNach(std::string_view davor) {
    // back over at most three continuation bytes to the byte that begins the sequence
    for (std::size_t j = 1; j <= std::min<std::size_t>(3, davor.size()); ++j) {
        const auto b = static_cast<std::uint8_t>(davor[davor.size() - j]);
        if ((b & 0xC0) == 0x80) continue;
        const int laenge = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        return std::max(0, laenge - static_cast<int>(j));
    }
    return 0;
}

void Utf8PufferWandeln(std::string_view quelle, std::string& ziel) {
    const auto& laengen = Codeseiten.Utf8Laengen;
    const auto& tabelle = Codeseiten.Utf8Tabelle;
    // Built apart from `ziel`, so `quelle` may view the same string. Every step consumes at least
    // one byte and yields exactly one, so the reserved size suffices.
    std::string ergebnis;
    ergebnis.reserve(quelle.size());
    std::size_t p = 0;
    while (p < quelle.size()) {
        const auto b = static_cast<std::uint8_t>(quelle[p]);
        const std::size_t l = laengen[b];
        // Only this one byte becomes a blank; the bytes after it are judged anew.
        if (l == 0 || l > 3) {
            ergebnis += ' ';
            p += 1;
            continue;
        }
        if (l == 1 && b < 128) {
            ergebnis += static_cast<char>(b);
            p += 1;
            continue;
        }
        char zeichen = ' ';
        // A sequence cut off by the end of the block matches nothing.
        if (p + l <= quelle.size()) {
            const std::string_view folge = quelle.substr(p, l);
            for (int code = 128; code < 256; ++code) {
                if (tabelle[code] == folge) {
                    zeichen = static_cast<char>(code);
                    break;
                }
            }
        }
        ergebnis += zeichen;
        // The whole sequence is skipped even when it matched nothing, which leaves one blank for
        // it. p may pass the end here; the loop condition allows for that.
        p += l;
    }
    ziel = std::move(ergebnis);
}

void TextpufferAusUtf8(std::string& puffer) {
    std::string ziel;
    Utf8PufferWandeln(puffer, ziel);
    puffer = std::move(ziel);
}

void ZeichensatzIbmZuWin(std::string& text) {
    // The cast to unsigned matters: where char is signed, codes from 128 up would give a negative
    // index.
    for (char& c : text) c = static_cast<char>(Codeseiten.IbmZuWinTabelle[static_cast<std::uint8_t>(c)]);
}

void ZeichensatzWinZuIbm(std::string& text) {
    for (char& c : text) c = static_cast<char>(Codeseiten.WinZuIbmTabelle[static_cast<std::uint8_t>(c)]);
}

std::uint8_t GrossbuchstabeMitUmlauten(std::uint8_t code) {
    // Lower case lies 32 above upper case in both ranges: 228 becomes 196. Codes 123 to 223 stay
    // as they are.
    if ((code >= 97 && code <= 122) || code >= 224) return static_cast<std::uint8_t>(code - 32);
    return code;
}

std::string InGrossbuchstabenMitUmlauten(std::string_view text) {
    std::string s(text);
    for (char& c : s) c = GrossbuchstabeMitUmlauten(c);
    return s;
}

// The directory keeps its separator and the extension its dot, so the three parts joined give the
// path again: "/a/b.tar.gz" splits into "/a/", "b.tar" and ".gz".
tDateinamenteile DateinameZerlegen(std::string_view pfad) {
    tDateinamenteile t;
    const std::size_t trenner = pfad.find_last_of("/\\:");
    std::string_view rest = pfad;
    if (trenner != std::string_view::npos) {
        t.Verzeichnis = std::string(pfad.substr(0, trenner + 1));
        rest = pfad.substr(trenner + 1);
    }
    const std::size_t punkt = rest.rfind('.');
    if (punkt == std::string_view::npos) {
        t.Name = std::string(rest);
    } else if (rest[0] == '.') {
        // A name that begins with a dot is all extension, even with further dots in it.
        t.Endung = std::string(rest);
    } else {
        t.Name = std::string(rest.substr(0, punkt));
        t.Endung = std::string(rest.substr(punkt));
    }
    return t;
}

std::string SlashAmEndeAbschneiden(std::string_view pfad) {
    return SlashAmEndeEntfernen(pfad);
}

// Unlike EndungErsetzen, an empty extension keeps the dot.
std::string EndungSetzen(std::string_view name, std::string_view endung) {
    const std::size_t punkt = EndungsPunkt(name);
    std::string s(punkt == std::string_view::npos ? name : name.substr(0, punkt));
    s += '.';
    s += endung;
    return s;
}

// The result has no slash at its end, so a file directly under the root gives an empty text. A
// bare name is taken to lie in the current directory.
std::string VerzeichnisteilErmitteln(std::string_view pfad) {
    const std::size_t slash = pfad.rfind('/');
    if (slash == std::string_view::npos) return SlashAmEndeAbschneiden(AktuellesVerzeichnisErmitteln());
    return std::string(pfad.substr(0, slash));
}

// One slash at the end is ignored: "/a/b/" gives "/a". Without another slash the path comes back
// unchanged.
std::string UebergeordnetesVerzeichnis(std::string_view pfad) {
    std::string_view p = pfad;
    if (!p.empty() && p.back() == '/') p.remove_suffix(1);
    const std::size_t slash = p.rfind('/');
    if (slash == std::string_view::npos) return std::string(pfad);
    return std::string(p.substr(0, slash));
}

std::string InHochkommasFassen(std::string_view text) {
    // Text that already contains a quote of either kind stays as it is, since nothing here escapes
    // one.
    if (text.find(' ') != std::string_view::npos && text.find_first_of("'\"") == std::string_view::npos)
        return "'" + std::string(text) + "'";
    return std::string(text);
}

std::string HochkommasEntfernen(std::string_view text) {
    // Quotes come off only if both ends match and at least two characters stand between them.
    if (text.size() > 3 &&
        ((text.front() == '\'' && text.back() == '\'') || (text.front() == '"' && text.back() == '"')))
        return std::string(text.substr(1, text.size() - 2));
    return std::string(text);
}

// Finds the real spelling of a path whose letter case may differ on disk. The path is rebuilt part
// by part, so each part is looked up below the already corrected ones. An exact match wins without
// reading the directory; otherwise the first entry equal in upper case is taken.
std::string DateinameWieAufPlatteUtf8(std::string_view name) {
    const std::string utf8 = DateinameZuUtf8(name);
    std::string ergebnis;
    std::size_t pos = 0;
    if (!utf8.empty() && utf8[0] == '/') {
        ergebnis = "/";
        pos = 1;
    }
    // Becomes false at the first part that is not found; the remaining parts are then copied as
    // given.
    bool aufgeloest = true;
    while (pos <= utf8.size()) {
        std::size_t ende = utf8.find('/', pos);
        if (ende == std::string::npos) ende = utf8.size();
        const std::string teil = utf8.substr(pos, ende - pos);
        std::string gefunden = teil;
        if (aufgeloest && !teil.empty() && teil != "." && teil != "..") {
            const std::string verzeichnis = ergebnis.empty() ? "." : ergebnis;
            struct stat st {};
            const std::string direkt = (ergebnis.empty() ? std::string() : ergebnis) + teil;
            if (::lstat(direkt.c_str(), &st) != 0) {
                aufgeloest = false;
                if (DIR* d = ::opendir(verzeichnis.c_str())) {
                    // Compared in the code page, where upper-casing works on single bytes and
                    // covers umlauts.
                    const std::string gesucht = InGrossbuchstabenMitUmlauten(DateinameAusUtf8(teil));
                    while (dirent* e = ::readdir(d)) {
                        if (InGrossbuchstabenMitUmlauten(DateinameAusUtf8(e->d_name)) == gesucht) {
                            // The raw bytes of the entry are kept, not their converted form, so
                            // that the path can be opened.
                            gefunden = e->d_name;
                            aufgeloest = true;
                            break;
                        }
                    }
                    ::closedir(d);
                }
            }
        }
        ergebnis += gefunden;
        if (ende == utf8.size()) break;
        ergebnis += '/';
        pos = ende + 1;
    }
    return ergebnis;
}

std::string DateinameWieAufPlatte(std::string_view name) {
    return DateinameAusUtf8(DateinameWieAufPlatteUtf8(name));
}

std::string MaskeGrossUndKlein(std::string_view maske) {
    // "*.Txt" gives "*.TXT;*.txt"; a mask without letters, such as "*.*", is returned once.
    std::string gross = InGrossbuchstabenMitUmlauten(maske);
    std::string klein = gross;
    for (char& c : klein)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (klein != gross) return gross + ";" + klein;
    return gross;
}

std::string ProgrammpfadErmitteln() {
    char puffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", puffer, sizeof puffer - 1);
    if (n <= 0) return {};
    // readlink writes no terminating zero, so the length has to come from n.
    return DateinameAusUtf8(std::string_view(puffer, static_cast<std::size_t>(n)));
}

std::string ProgrammverzeichnisErmitteln() {
    // If the program path is empty, VerzeichnisteilErmitteln falls back to the current directory.
    return VerzeichnisteilErmitteln(ProgrammpfadErmitteln()) + "/";
}

std::string AktuellesVerzeichnisErmitteln() {
    char puffer[4096];
    if (!::getcwd(puffer, sizeof puffer)) return {};
    return DateinameAusUtf8(puffer);
}

void DatenverzeichnisErmitteln(std::string& verzeichnis) {
    const tDateinamenteile programm = DateinameZerlegen(DateinameZuUtf8(ProgrammpfadErmitteln()));
    std::string utf8 = KonfigurationsBasis() + "/" + programm.Name + "/";
    if (!VerzeichnisAnlegen(utf8)) {
        std::string ohneSlash = utf8.substr(0, utf8.size() - 1);
        const std::size_t slash = ohneSlash.rfind('/');
        // VerzeichnisAnlegen makes one level only, so when the base directory is missing it is
        // created first and the full path tried again.
        if (slash != std::string::npos && slash > 0) VerzeichnisAnlegen(ohneSlash.substr(0, slash));
        if (!VerzeichnisAnlegen(utf8) && Bildschirm)
            Bildschirm->ZeileZeigen(
                "Creating data directory " + DateinameAusUtf8(utf8) + " failed. Please create it manually.",
                true);
    }
    // Set even when the creation failed, so the caller has to expect a directory that does not
    // exist.
    verzeichnis = DateinameAusUtf8(utf8);
}

bool VerzeichnisVorhanden(std::string_view name) {
    struct stat st {};
    return ::stat(std::string(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool VerzeichnisVorhandenCp1252(std::string_view name) {
    return VerzeichnisVorhanden(DateinameZuUtf8(name));
}

tDateisuche::~tDateisuche() {
    DateisucheBeenden(*this);
}

// Returns 0 with the first hit in `suche`, else ENOENT. Wildcards count only after the last slash.
// A search still open in `suche` is closed first, so the object can be reused.
std::int32_t DateisucheAnfangen(std::string_view muster, std::int32_t attributmaske, tDateisuche& suche) {
    DateisucheBeenden(suche);
    const std::size_t slash = muster.rfind('/');
    suche.Verzeichnis =
        slash == std::string_view::npos ? std::string() : std::string(muster.substr(0, slash + 1));
    suche.Muster = std::string(slash == std::string_view::npos ? muster : muster.substr(slash + 1));
    if (suche.Muster == "*.*") suche.Muster = "*";  // the customary "all files"
    suche.Maske = attributmaske;
    DIR* d = ::opendir(suche.Verzeichnis.empty() ? "." : suche.Verzeichnis.c_str());
    if (!d) return ENOENT;
    suche.Handle = d;
    return DateisucheWeiter(suche);
}

std::int32_t DateisucheWeiter(tDateisuche& suche) {
    auto* d = static_cast<DIR*>(suche.Handle);
    if (!d) return ENOENT;
    // Entries with these attributes are found only when the mask asks for them.
    constexpr std::int32_t besondere =
        Dateiattribut::Versteckt | Dateiattribut::System | Dateiattribut::Verzeichnis;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (!JokerVergleich(suche.Muster, name)) continue;
        struct stat st {};
        bool gefunden = false;
        const std::int32_t a = AttributeVon(suche.Verzeichnis + name, name, st, gefunden);
        // The entry may have been deleted between readdir and lstat.
        if (!gefunden) continue;
        // Every special attribute of the entry has to be in the mask: a hidden directory is
        // skipped when the mask asks for directories alone. Read-only files and links are never
        // held back by this.
        if ((a & ~suche.Maske & besondere) != 0) continue;
        suche.Name = name;
        suche.Attribute = a;
        suche.Groesse = st.st_size;
        suche.Zeit = DatumZeitWert(st.st_mtime);
        return 0;
    }
    return ENOENT;
}

void DateisucheBeenden(tDateisuche& suche) {
    if (suche.Handle) ::closedir(static_cast<DIR*>(suche.Handle));
    // Clearing the handle makes a second call harmless; the destructor makes one after an explicit
    // end.
    suche.Handle = nullptr;
}

std::int32_t DateiattributeLesen(std::string_view name) {
    const std::string n(name);
    struct stat st {};
    bool gefunden = false;
    const std::int32_t a = AttributeVon(n, NurDateiname(n), st, gefunden);
    // -1 for a missing file, because 0 is the valid answer for an ordinary one.
    return gefunden ? a : -1;
}

std::int32_t DateiattributeSetzen(std::string_view name, std::int32_t attribute) {
    const std::string n(name);
    struct stat st {};
    if (::stat(n.c_str(), &st) != 0) return -1;
    // Keeps the permission bits and drops the file type. Only NurLesen is acted on. Setting it
    // takes the write permission from everyone, clearing it gives it back to the owner alone: 0664
    // becomes 0444 and then 0644.
    mode_t modus = st.st_mode & 07777;
    if (attribute & Dateiattribut::NurLesen)
        modus &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        modus |= S_IWUSR;
    return ::chmod(n.c_str(), modus) == 0 ? 0 : -1;
}

double DateiDatumLesen(std::string_view name) {
    // Without O_NONBLOCK opening a named pipe waits for a writer that may never come.
    const int fd = ::open(std::string(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1.0;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0;
    ::close(fd);
    return ok ? DatumZeitWert(st.st_mtime) : -1.0;
}

// Takes the name in the code page, whereas DateiDatumLesen passes its bytes on unchanged. On -1
// the output variables keep their values.
std::int32_t DateiZeitstempelLesen(std::string_view name, std::int32_t& jahr, std::int32_t& monat,
                                   std::int32_t& tag, std::int32_t& stunde, std::int32_t& minute,
                                   std::int32_t& sekunde) {
    struct stat st {};
    if (::stat(DateinameZuUtf8(name).c_str(), &st) != 0) return -1;
    std::tm tm{};
    if (!::localtime_r(&st.st_mtime, &tm)) return -1;
    jahr = tm.tm_year + 1900;
    monat = tm.tm_mon + 1;
    tag = tm.tm_mday;
    stunde = tm.tm_hour;
    minute = tm.tm_min;
    sekunde = tm.tm_sec;
    return 0;
}

void DateimodusSetzen(std::int32_t modus) {
    switch (modus) {
        case 55217:
            Codeseiten.Dateimodus = 64;
            break;
        case 55218:
            Codeseiten.Dateimodus = 1;
            break;
        case 55219:
            Codeseiten.Dateimodus = 2;
            break;
        // An unlisted number leaves the mode as it was.
        default:
            break;
    }
}


}  // namespace km
