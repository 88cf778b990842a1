/*
 * Works out what a file name means to the editor windows, from the text alone; only the account
 * lookup opens a file. Name comparisons and extension tests share one folding to capitals that
 * keeps the length, so sizes and positions hold for both forms. The two-digit directory above a
 * file supplies the year both for an editor and for the period of a template file.
 */
#include "bookeditor/windows/file_names.h"

#include <charconv>
#include <fstream>

#include "base/frontend.h"
#include "base/text/code_pages.h"

namespace km {

std::string DateinameInGrossbuchstaben(std::string_view name) {
    std::string gross(name);
    for (char& c : gross) {
        // The unsigned value is needed because a signed char is negative from 128 up and would
        // fail the test for 224. Byte 228 becomes 196.
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || b >= 224) c = static_cast<char>(b - 32);
    }
    return gross;
}

bool DateinamenGleich(std::string_view a, std::string_view b) {
    return a.size() == b.size() && DateinameInGrossbuchstaben(a) == DateinameInGrossbuchstaben(b);
}

namespace {
bool Ziffer(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::optional<std::int32_t> ZweistelligesJahrDesVerzeichnisses(std::string_view name) {
    const std::size_t schraeg = name.rfind('/');
    if (schraeg == std::string_view::npos) return std::nullopt;
    const std::string_view verzeichnis = name.substr(0, schraeg);
    const std::size_t davor = verzeichnis.rfind('/');
    const std::string_view teil = davor == std::string_view::npos ? verzeichnis : verzeichnis.substr(davor + 1);
    if (teil.size() != 2 || !Ziffer(teil[0]) || !Ziffer(teil[1])) return std::nullopt;
    return (teil[0] - '0') * 10 + (teil[1] - '0');
}

std::int32_t EditorBuchungsjahr(std::string_view name, std::int32_t aktuellesJahr) {
    const auto jahr = ZweistelligesJahrDesVerzeichnisses(name);
    return jahr ? VierstelligesJahr(*jahr) : aktuellesJahr;
}

std::optional<tVorlagenzeitraum> VorlagenzeitraumErmitteln(std::string_view name) {
    const std::size_t schraeg = name.rfind('/');
    const std::string_view datei = schraeg == std::string_view::npos ? name : name.substr(schraeg + 1);
    const std::size_t punkt = datei.find('.');
    if (punkt == std::string_view::npos) return std::nullopt;
    tVorlagenzeitraum z;
    if (punkt >= 1 && Ziffer(datei[punkt - 1])) {
        std::int32_t monat = datei[punkt - 1] - '0';
        // At most two digits are read: "BUCH12.TXT" has its '.' at position 6, so 2 from position
        // 5 plus 1 * 10 from position 4 gives 12.
        if (punkt >= 2 && Ziffer(datei[punkt - 2])) monat += (datei[punkt - 2] - '0') * 10;
        z.ErsterMonat = z.LetzterMonat = monat;
    } else {
        const std::string gross = DateinameInGrossbuchstaben(datei);
        // "III." has to be tried before "II." and "I.", since it contains both. If no numeral
        // fits, the months stay 0 and the range check below rejects the name.
        if (gross.find("IV.") != std::string::npos) {
            z.ErsterMonat = 10, z.LetzterMonat = 12;
        } else if (gross.find("III.") != std::string::npos) {
            z.ErsterMonat = 7, z.LetzterMonat = 9;
        } else if (gross.find("II.") != std::string::npos) {
            z.ErsterMonat = 4, z.LetzterMonat = 6;
        } else if (gross.find("I.") != std::string::npos) {
            z.ErsterMonat = 1, z.LetzterMonat = 3;
        }
    }
    // A number that is no month ("BUCH99.TXT") names no period.
    if (z.ErsterMonat < 1 || z.LetzterMonat > 12) return std::nullopt;
    if (const auto jahr = ZweistelligesJahrDesVerzeichnisses(name)) z.Jahr = VierstelligesJahr(*jahr);
    return z;
}

bool IstJournaldatei(std::string_view name) {
    return DateinameInGrossbuchstaben(name).find(".ANE") != std::string::npos;
}

bool IstMarkupdatei(std::string_view name, std::uint8_t editortyp) {
    if (editortyp != 11 && editortyp != 14) return false;
    const std::string gross = DateinameInGrossbuchstaben(name);
    return gross.find(".XML") != std::string::npos || gross.find(".HTM") != std::string::npos;
}

std::optional<tKontoposition> KontopositionLesen(const std::string& utf8Datei, std::int32_t konto) {
    if (konto < 1) return std::nullopt;
    std::ifstream datei(utf8Datei, std::ios::binary);
    if (!datei) return std::nullopt;
    std::string zeile;
    for (std::int32_t i = 0; i <= konto; ++i)
        if (!std::getline(datei, zeile)) return std::nullopt;
    // The binary stream keeps the CR of a CR LF ending; left in place, it would stop the number
    // short of the end and reject the line.
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
    // Designation, blank, file name (which may hold blanks), blank, line number.
    const std::size_t erstes = zeile.find(' ');
    const std::size_t letztes = zeile.rfind(' ');
    if (erstes == std::string::npos || letztes == erstes) return std::nullopt;
    const std::string_view nummer = std::string_view(zeile).substr(letztes + 1);
    tKontoposition p;
    const auto [ende, fehler] = std::from_chars(nummer.data(), nummer.data() + nummer.size(), p.Zeile);
    if (fehler != std::errc() || ende != nummer.data() + nummer.size() || nummer.empty()) return std::nullopt;
    // The outermost blanks delimit the name: in "Kasse Mein Blatt.txt 17" they stand at 5 and 20,
    // so the 14 characters from 6 on give "Mein Blatt.txt".
    p.Ausgabedatei = zeile.substr(erstes + 1, letztes - erstes - 1);
    return p;
}

std::string EditorlistenZeile(std::string_view name, std::string_view firmenverzeichnis) {
    std::string firma(firmenverzeichnis);
    // The closing '/' keeps "/firma" from matching "/firma2/BUCH.TXT". An empty directory or a
    // bare "/" shortens nothing.
    if (!firma.empty() && firma.back() != '/') firma += '/';
    if (firma.size() > 1 && name.size() > firma.size() &&
        DateinameInGrossbuchstaben(name.substr(0, firma.size())) == DateinameInGrossbuchstaben(firma))
        return std::string(name.substr(firma.size()));
    return std::string(name);
}

}  // namespace km
