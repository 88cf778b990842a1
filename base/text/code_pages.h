// The code pages at the edges of the program: internal text is Windows-1252, the file
// system and the console speak UTF-8, and files marked ".IBM" are in code page 850
// with the euro sign. Also the upper-case rule for keywords and file names, the
// file-name helpers, the wrappers around file-system calls and the program's
// directories.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text/cp1252_literal.h"

namespace km {

// Longest text the short-text conversions return.
inline constexpr std::size_t KurztextLaenge = 255;

namespace codeseiten_detail {

// DOS code page 850 with the euro sign: the codes that differ from Windows-1252.
inline constexpr std::uint8_t IbmAbweichungen[][2] = {
    {128, 199}, {129, 252}, {130, 233}, {131, 226}, {132, 228}, {133, 224}, {134, 229}, {135, 231},
    {136, 234}, {137, 235}, {138, 232}, {139, 239}, {140, 238}, {141, 236}, {142, 196}, {143, 197},
    {144, 201}, {145, 230}, {146, 198}, {147, 244}, {148, 246}, {149, 242}, {150, 251}, {151, 249},
    {152, 255}, {153, 214}, {154, 220}, {155, 248}, {156, 163}, {157, 216}, {158, 215}, {160, 225},
    {161, 237}, {162, 243}, {163, 250}, {164, 241}, {165, 209}, {166, 170}, {167, 186}, {168, 191},
    {169, 174}, {170, 172}, {171, 189}, {172, 188}, {173, 161}, {174, 171}, {175, 187}, {181, 193},
    {182, 194}, {183, 192}, {184, 169}, {190, 165}, {191, 172}, {198, 227}, {199, 195}, {207, 164},
    {208, 240}, {209, 208}, {210, 202}, {211, 203}, {212, 200}, {213, 128}, {214, 205}, {215, 206},
    {216, 207}, {221, 166}, {222, 204}, {224, 211}, {225, 223}, {226, 212}, {227, 210}, {228, 245},
    {229, 213}, {230, 181}, {231, 254}, {232, 222}, {233, 218}, {234, 219}, {235, 217}, {236, 253},
    {237, 221}, {238, 175}, {239, 180}, {240, 173}, {241, 177}, {243, 190}, {244, 182}, {245, 167},
    {246, 247}, {247, 184}, {248, 176}, {249, 168}, {250, 183}, {251, 185}, {252, 179}, {253, 178},
    {254, 149}};

struct tUtf8Folgen {
    char bytes[256][4]{};
    std::uint8_t laenge[256]{};
};

constexpr tUtf8Folgen Utf8FolgenBauen() {
    tUtf8Folgen f;
    for (int i = 0; i < 256; ++i) {
        char32_t c = static_cast<char32_t>(i);
        if (i >= 0x80 && i < 0xA0) c = cp1252_detail::Sonderzeichen[i - 0x80];
        if (i >= 0x80 && c == 0) continue;
        if (c < 0x80) {
            f.bytes[i][0] = static_cast<char>(c);
            f.laenge[i] = 1;
        } else if (c < 0x800) {
            f.bytes[i][0] = static_cast<char>(0xC0 | (c >> 6));
            f.bytes[i][1] = static_cast<char>(0x80 | (c & 0x3F));
            f.laenge[i] = 2;
        } else {
            f.bytes[i][0] = static_cast<char>(0xE0 | (c >> 12));
            f.bytes[i][1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            f.bytes[i][2] = static_cast<char>(0x80 | (c & 0x3F));
            f.laenge[i] = 3;
        }
    }
    return f;
}

inline constexpr tUtf8Folgen Utf8Folgen = Utf8FolgenBauen();

constexpr std::array<std::string_view, 256> Utf8TabelleBauen() {
    std::array<std::string_view, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = std::string_view(Utf8Folgen.bytes[i], Utf8Folgen.laenge[i]);
    return t;
}

constexpr std::array<std::uint8_t, 256> Utf8LaengenBauen() {
    std::array<std::uint8_t, 256> l{};
    for (int i = 0; i < 256; ++i)
        if (Utf8Folgen.laenge[i] > 0)
            l[static_cast<std::uint8_t>(Utf8Folgen.bytes[i][0])] = Utf8Folgen.laenge[i];
    return l;
}

constexpr std::array<std::uint8_t, 256> IbmZuWinBauen() {
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<std::uint8_t>(i);
    for (const auto& a : IbmAbweichungen) t[a[0]] = a[1];
    return t;
}

constexpr std::array<std::uint8_t, 256> WinZuIbmBauen() {
    const auto ibmZuWin = IbmZuWinBauen();
    std::array<std::uint8_t, 256> t{};
    for (auto& e : t) e = 32;
    for (int d = 0; d < 256; ++d) {
        const std::uint8_t w = ibmZuWin[d];
        // The first DOS code claims a WIN code; an identity claim yields to a later one.
        if (t[w] == 32 || t[w] == w) t[w] = static_cast<std::uint8_t>(d);
    }
    t[130] = '\'';
    t[146] = '\'';
    t[132] = '"';
    t[147] = '"';
    return t;
}

}  // namespace codeseiten_detail

// The conversion tables are constants, built at compile time, so they serve from the
// first instruction on; only the file mode changes.
struct tCodeseiten {
    // UTF-8 sequence (0 to 3 bytes) of every internal code; empty for the five codes
    // Windows-1252 leaves undefined.
    std::array<std::string_view, 256> Utf8Tabelle = codeseiten_detail::Utf8TabelleBauen();
    // Length of each table entry stored under the entry's first byte.
    std::array<std::uint8_t, 256> Utf8Laengen = codeseiten_detail::Utf8LaengenBauen();
    // Code page 850 with euro to Windows-1252, and back (unreachable codes become a blank).
    std::array<std::uint8_t, 256> IbmZuWinTabelle = codeseiten_detail::IbmZuWinBauen();
    std::array<std::uint8_t, 256> WinZuIbmTabelle = codeseiten_detail::WinZuIbmBauen();
    // Open mode for typed and untyped files: 64 read with sharing, 1 write, 2 read/write.
    std::uint8_t Dateimodus = 2;
};

inline constinit tCodeseiten Codeseiten;

void CodeseitenInitialisieren();

// Cuts a UTF-8 text to at most n bytes, back to the start of a character.
void Utf8Kuerzen(std::string& s, std::size_t n);
// Text conversions; the results are cut at 255 bytes (never inside a character).
std::string TextZuUtf8(std::string_view text);
std::string TextAusUtf8(std::string_view text);
// File names are converted whole: a cut name would name another file.
std::string DateinameZuUtf8(std::string_view name);
std::string DateinameAusUtf8(std::string_view name);

// One typed character in UTF-8 (at most 7 bytes): true and the internal character
// when it converts to exactly one character of code 32 or more.
bool Utf8ZeichenWandeln(std::string_view utf8, char& zeichen);
// The UTF-8 sequence of one internal code.
std::string ZeichenZuUtf8(std::uint8_t code);

// The bytes a UTF-8 sequence that begins before the end of `davor` (its last three bytes
// or fewer) still has after it: where a text cut in pieces continues in the next piece.
int Utf8FortsetzungNach(std::string_view davor);

// Whole-block conversions, not cut. TextpufferZuUtf8 drops the five undefined codes.
void TextpufferZuUtf8(std::string& puffer);
// UTF-8 to the internal code page; anything without an internal code becomes a blank.
// Never reads beyond the source, whatever its bytes.
void Utf8PufferWandeln(std::string_view quelle, std::string& ziel);
void TextpufferAusUtf8(std::string& puffer);

// Whether a text is UTF-8, fed in pieces of any size: every byte of 128 and up belongs
// to a well-formed sequence (no overlong form, no surrogate, nothing beyond U+10FFFF)
// and at least one such byte occurs. Text in a single-byte code page almost never
// passes: its umlauts stand alone among ASCII letters.
class tUtf8Pruefer {
  public:
    void Weiter(std::string_view stueck);
    // After the last piece: the text holds non-ASCII characters, all of them in UTF-8.
    bool Utf8() const { return gueltig_ && offen_ == 0 && nichtAscii_; }
    // A byte already broke the form: further pieces cannot change the answer.
    bool Entschieden() const { return !gueltig_; }
    // Continuation bytes of the last sequence still due.
    int Offen() const { return offen_; }
    // `danach` has checked the text that follows this one's, from a sequence's start on;
    // this one has checked its own up to there (its last sequence complete, or broken).
    // Afterwards this one stands as if it had been fed both.
    void Anschliessen(const tUtf8Pruefer& danach);

  private:
    bool gueltig_ = true;
    bool nichtAscii_ = false;
    int offen_ = 0;                 // continuation bytes still due
    std::uint8_t untere_ = 0x80;    // bounds of the next continuation byte
    std::uint8_t obere_ = 0xBF;
};

// The three bytes a UTF-8 text may begin with.
inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// Code page 850 with euro, in place.
void ZeichensatzIbmZuWin(std::string& text);
void ZeichensatzWinZuIbm(std::string& text);

// The comparison rule for keywords, file names and commands.
std::uint8_t GrossbuchstabeMitUmlauten(std::uint8_t code);
inline char GrossbuchstabeMitUmlauten(char c) {
    return static_cast<char>(GrossbuchstabeMitUmlauten(static_cast<std::uint8_t>(c)));
}
std::string InGrossbuchstabenMitUmlauten(std::string_view text);

struct tDateinamenteile {
    std::string Verzeichnis;  // with its final separator; empty when none
    std::string Name;
    std::string Endung;  // with its dot; empty when none
};
// The last '/', '\' or ':' ends the directory; the last '.' of the rest starts the extension.
tDateinamenteile DateinameZerlegen(std::string_view pfad);
std::string SlashAmEndeAbschneiden(std::string_view pfad);
// Sets the extension of the last path component.
std::string EndungSetzen(std::string_view name, std::string_view endung);
// The part before the last '/'; without one the current directory.
std::string VerzeichnisteilErmitteln(std::string_view pfad);
std::string UebergeordnetesVerzeichnis(std::string_view pfad);
std::string InHochkommasFassen(std::string_view text);
std::string HochkommasEntfernen(std::string_view text);
// The name in UTF-8, each component resolved against the disk ignoring case.
std::string DateinameWieAufPlatteUtf8(std::string_view name);
std::string DateinameWieAufPlatte(std::string_view name);
// The mask in capitals, followed by ";" and its lower-case form when that differs.
std::string MaskeGrossUndKlein(std::string_view maske);

std::string ProgrammpfadErmitteln();
std::string ProgrammverzeichnisErmitteln();
std::string AktuellesVerzeichnisErmitteln();
// The per-user configuration directory of the program, ending in '/'; created when missing.
void DatenverzeichnisErmitteln(std::string& verzeichnis);
bool VerzeichnisVorhanden(std::string_view name);
bool VerzeichnisVorhandenCp1252(std::string_view name);

// File attributes as the directory search reports them.
namespace Dateiattribut {
inline constexpr std::int32_t NurLesen = 0x01;
inline constexpr std::int32_t Versteckt = 0x02;
inline constexpr std::int32_t System = 0x04;
inline constexpr std::int32_t Datentraeger = 0x08;
inline constexpr std::int32_t Verzeichnis = 0x10;
inline constexpr std::int32_t Archiv = 0x20;
inline constexpr std::int32_t Verknuepfung = 0x400;
inline constexpr std::int32_t Alle = 0x3F;
}  // namespace Dateiattribut

struct tDateisuche {
    std::string Name;  // the entry found
    std::int32_t Attribute = 0;
    std::int64_t Groesse = 0;
    double Zeit = 0.0;  // modification time as date-time value
    // the search itself
    std::string Verzeichnis;
    std::string Muster;
    std::int32_t Maske = 0;
    void* Handle = nullptr;
    tDateisuche() = default;
    tDateisuche(const tDateisuche&) = delete;
    tDateisuche& operator=(const tDateisuche&) = delete;
    ~tDateisuche();
};
// 0 when an entry matching the pattern ('*' and '?' in the last component) was found.
std::int32_t DateisucheAnfangen(std::string_view muster, std::int32_t attributmaske, tDateisuche& suche);
std::int32_t DateisucheWeiter(tDateisuche& suche);
void DateisucheBeenden(tDateisuche& suche);

// -1 when the file does not exist.
std::int32_t DateiattributeLesen(std::string_view name);
std::int32_t DateiattributeSetzen(std::string_view name, std::int32_t attribute);
// Date-time value: days since 30.12.1899 with the time as fraction, local time; -1 on failure.
double DateiDatumLesen(std::string_view name);
std::int32_t DateiZeitstempelLesen(std::string_view name, std::int32_t& jahr, std::int32_t& monat,
                                   std::int32_t& tag, std::int32_t& stunde, std::int32_t& minute,
                                   std::int32_t& sekunde);
void DateimodusSetzen(std::int32_t modus);

}  // namespace km
