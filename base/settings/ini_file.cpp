/*
 * Keeps a settings file in memory as sections of lines and writes it back so that lines nobody
 * changed retain their text. tIniDatei parses the file, answers lookups without regard to ASCII
 * case and records each effective change in a list. When saving, it reads the file again, replays
 * that list on the fresh copy and replaces the file with the result, so edits made by others in
 * the meantime survive. TIniFile2 adds exchange methods on top, which read, compare or write one
 * typed value depending on Modus, using the section named in Abschnitt. Both must therefore be set
 * before an exchange method is called.
 */
#include "base/settings/ini_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "base/files/atomic_file.h"
#include "base/files/input_files.h"
#include "base/text/cp1252_literal.h"
#include "base/frontend.h"

namespace km {

namespace {

// Texts of the file are bounded like every other text of the system.
constexpr std::size_t TextHoechstlaenge = 255;

// Folds ASCII letters only, independent of the locale; other characters, umlauts included, must
// match exactly in section and key names.
char Gross(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool GleichOhneGross(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Gross(a[i]) != Gross(b[i])) return false;
    return true;
}

std::string Beschnitten(const std::string& s) {
    const auto anfang = s.find_first_not_of(" \t");
    if (anfang == std::string::npos) return {};
    const auto ende = s.find_last_not_of(" \t");
    return s.substr(anfang, ende - anfang + 1);
}

// Values with blanks at either end, or that are themselves in quotes, are written in
// quotes, and one pair of enclosing quotes is removed on reading, so every value comes
// back as it was written.
std::string WertFuerDatei(const std::string& wert) {
    const bool blankAmRand = !wert.empty() && (wert.front() == ' ' || wert.front() == '\t' ||
                                               wert.back() == ' ' || wert.back() == '\t');
    // A value that is itself "a" in quotes gets a second pair, and reading strips just the outer
    // one. A lone quote character is shorter than two and is written as it is.
    const bool inAnfuehrung = wert.size() >= 2 && wert.front() == '"' && wert.back() == '"';
    return (blankAmRand || inAnfuehrung) ? "\"" + wert + "\"" : wert;
}

std::string WertAusDatei(const std::string& roh) {
    std::string w = Beschnitten(roh);
    // Trimming comes first, so blanks outside the quotes vanish while those inside are kept.
    if (w.size() >= 2 && w.front() == '"' && w.back() == '"') w = w.substr(1, w.size() - 2);
    return w;
}

// Without a frontend the message is dropped; callers carry on either way.
void Melden(const std::string& text) {
    if (Bildschirm != nullptr) Bildschirm->ZeileZeigen(text, true);
}

bool DateiAtomarSchreiben(const std::string& dateiname, const std::string& inhalt) {
    tAtomareDatei datei;
    if (!datei.Oeffnen(dateiname)) return false;
    datei.Schreiben(inhalt);
    return datei.Fertigstellen();
}

// The integer read of the settings files: decimal with an optional sign, or hexadecimal
// with a leading '$' or "0x"; anything else is no integer.
bool GanzzahlAusText(const std::string& roh, std::int32_t& wert) {
    // The output is assigned only on success, so a caller's value survives a failed parse.
    const std::string t = Beschnitten(roh);
    if (t.empty()) return false;
    std::size_t pos = 0;
    bool negativ = false;
    // The sign stands before the prefix: "-$10" gives -16, "0x1F" gives 31.
    if (t[pos] == '+' || t[pos] == '-') {
        negativ = t[pos] == '-';
        ++pos;
    }
    int basis = 10;
    if (pos < t.size() && t[pos] == '$') {
        basis = 16;
        ++pos;
    } else if (pos + 1 < t.size() && t[pos] == '0' && (t[pos + 1] == 'x' || t[pos + 1] == 'X')) {
        basis = 16;
        pos += 2;
    }
    if (pos >= t.size()) return false;
    std::int64_t betrag = 0;
    const auto r = std::from_chars(t.data() + pos, t.data() + t.size(), betrag, basis);
    // The number must reach the end of the text; "12a" is refused rather than read as 12.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
    // The magnitude is held in 64 bits because 2147483648 does not fit in 32, although its
    // negative is a valid result.
    const std::int64_t v = negativ ? -betrag : betrag;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    wert = static_cast<std::int32_t>(v);
    return true;
}

std::string GanzzahlAlsText(std::int64_t wert) {
    char puffer[24];
    const auto r = std::to_chars(puffer, puffer + sizeof puffer, wert);
    return std::string(puffer, r.ptr);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// tIniDatei

tIniDatei::tIniDatei(std::string dateiname) : dateiname_(std::move(dateiname)) { Einlesen(); }

tIniDatei::~tIniDatei() {
    // Changes still held in the cache are not lost with the object.
    if (geaendert_) Aktualisieren();
}

void tIniDatei::Einlesen() {
    abschnitte_.clear();
    // The first section has no header and takes the lines before the first "[...]". They are
    // written back in place, but lookups by name pass them over.
    abschnitte_.push_back(Abschnitt{"", "", false, {}});
    struct stat st {};
    // A file that does not exist is no error: the object starts empty, and the first change that
    // is saved creates the file.
    if (::stat(dateiname_.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return;
    // A file that exists but is no regular file, or cannot be read, counts as unreadable.
    std::string text;
    if (!Utf8DateiInSpeicherLaden(dateiname_, text)) {
        // This flag also blocks saving in Aktualisieren for the life of the object.
        lesefehler_ = true;
        Melden(std::string("Die Einstellungsdatei "_cp) + dateiname_ +
               std::string(" kann nicht gelesen werden."_cp));
        return;
    }
    // A single CRLF anywhere makes the whole file be written with CRLF.
    crlf_ = text.find("\r\n") != std::string::npos;
    std::size_t anfang = 0;
    // A final line break adds no empty line: "a\nb\n" gives two lines. AlsText ends each line with
    // a break, so a file without a final one gains it when saved.
    while (anfang < text.size()) {
        std::size_t ende = text.find('\n', anfang);
        if (ende == std::string::npos) ende = text.size();
        std::string zeile = text.substr(anfang, ende - anfang);
        anfang = ende + 1;
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        // A carriage return inside a line is read as the writer writes it, a blank, so a
        // value comes back from the file as it is held in memory.
        std::replace(zeile.begin(), zeile.end(), '\r', ' ');

        const std::string b = Beschnitten(zeile);
        if (!b.empty() && b.front() == '[' && b.find(']') != std::string::npos) {
            // The name ends at the first ']' and is trimmed, while the whole line is kept as the
            // header text. "[ D2 ] x" is found as "D2" and written back unchanged.
            abschnitte_.push_back(Abschnitt{Beschnitten(b.substr(1, b.find(']') - 1)), zeile, true, {}});
            continue;
        }
        Zeile z;
        // Comments, blank lines and lines without '=' live on in roh alone, which is how they get
        // through a save.
        z.roh = zeile;
        const auto gleich = zeile.find('=');
        if (!b.empty() && b.front() != ';' && b.front() != '#' && gleich != std::string::npos) {
            // The first '=' separates, so "a=b=c" has the key "a" and the value "b=c". A line with
            // nothing before the '=' is kept but is no entry.
            z.schluessel = Beschnitten(zeile.substr(0, gleich));
            z.wert = WertAusDatei(zeile.substr(gleich + 1));
            z.eintrag = !z.schluessel.empty();
        }
        abschnitte_.back().zeilen.push_back(std::move(z));
    }
}

// If a section name occurs twice, the first one is used for reading and writing.
const tIniDatei::Abschnitt* tIniDatei::AbschnittSuchen(const std::string& name) const {
    for (const auto& a : abschnitte_)
        if (a.mitKopf && GleichOhneGross(a.name, name)) return &a;
    return nullptr;
}

tIniDatei::Abschnitt* tIniDatei::AbschnittSuchen(const std::string& name) {
    return const_cast<Abschnitt*>(static_cast<const tIniDatei*>(this)->AbschnittSuchen(name));
}

// With duplicate keys the first entry counts; comment and blank lines are skipped through the
// eintrag flag.
const tIniDatei::Zeile* tIniDatei::EintragSuchen(const Abschnitt& a, const std::string& schluessel) {
    for (const auto& z : a.zeilen)
        if (z.eintrag && GleichOhneGross(z.schluessel, schluessel)) return &z;
    return nullptr;
}

bool tIniDatei::AbschnittVorhanden(const std::string& abschnitt) const {
    return AbschnittSuchen(abschnitt) != nullptr;
}

bool tIniDatei::SchluesselVorhanden(const std::string& abschnitt, const std::string& schluessel) const {
    const Abschnitt* a = AbschnittSuchen(abschnitt);
    return a != nullptr && EintragSuchen(*a, schluessel) != nullptr;
}

// Keys come in file order with duplicates included, so the size counts entries, not distinct
// names.
std::vector<std::string> tIniDatei::SchluesselListe(const std::string& abschnitt) const {
    std::vector<std::string> liste;
    if (const Abschnitt* a = AbschnittSuchen(abschnitt))
        for (const auto& z : a->zeilen)
            if (z.eintrag) liste.push_back(z.schluessel);
    return liste;
}

// The default stands in for a missing section or key only. A key with nothing after the '=' yields
// the empty text.
std::string tIniDatei::WertLesen(const std::string& abschnitt, const std::string& schluessel,
                                 const std::string& vorgabe) const {
    const Abschnitt* a = AbschnittSuchen(abschnitt);
    if (a == nullptr) return vorgabe;
    const Zeile* z = EintragSuchen(*a, schluessel);
    return z != nullptr ? z->wert : vorgabe;
}

std::int32_t tIniDatei::GanzzahlLesen(const std::string& abschnitt, const std::string& schluessel,
                                      std::int32_t vorgabe) const {
    std::int32_t wert = vorgabe;
    // A missing key arrives here as an empty text, which is no integer, so missing and malformed
    // values both end at the default.
    if (!GanzzahlAusText(WertLesen(abschnitt, schluessel, ""), wert)) return vorgabe;
    return wert;
}

void tIniDatei::WertSchreiben(const std::string& abschnitt, const std::string& schluessel,
                              const std::string& wertEingabe) {
    // A line break in a value would start a line of its own, a key or a section the
    // value never meant: it is written as a blank.
    std::string wert = wertEingabe;
    for (char& c : wert)
        if (c == '\r' || c == '\n') c = ' ';
    Abschnitt* a = AbschnittSuchen(abschnitt);
    if (a == nullptr) {
        abschnitte_.push_back(Abschnitt{abschnitt, "[" + abschnitt + "]", true, {}});
        // The pointer is taken after the insertion, since push_back may move the sections in
        // memory.
        a = &abschnitte_.back();
    }
    auto* z = const_cast<Zeile*>(EintragSuchen(*a, schluessel));
    if (z != nullptr) {
        // An equal value is no change: nothing is recorded and no save is triggered. Writing all
        // settings unchanged therefore leaves the file alone.
        if (z->wert == wert) return;
        z->wert = wert;
        // An empty roh tells AlsText to rebuild the line from key and value. The key keeps the
        // spelling it has in the file.
        z->roh.clear();
    } else {
        // After the last entry of the section, so blank lines between sections stay there.
        auto nach = a->zeilen.end();
        // Steps back over trailing blank lines and stops at an entry or a comment. With an entry
        // followed by two blank lines, the new key goes right below the entry.
        while (nach != a->zeilen.begin() && !std::prev(nach)->eintrag && Beschnitten(std::prev(nach)->roh).empty())
            --nach;
        a->zeilen.insert(nach, Zeile{schluessel, wert, "", true});
    }
    // Recorded before Geaendert_, which may save at once and needs the change in the list to
    // replay it.
    aenderungen_.push_back(Aenderung{Aenderung::Art::Wert, abschnitt, schluessel, wert});
    Geaendert_();
}

void tIniDatei::GanzzahlSchreiben(const std::string& abschnitt, const std::string& schluessel, std::int32_t wert) {
    WertSchreiben(abschnitt, schluessel, GanzzahlAlsText(wert));
}

void tIniDatei::SchluesselLoeschen(const std::string& abschnitt, const std::string& schluessel) {
    Abschnitt* a = AbschnittSuchen(abschnitt);
    if (a == nullptr) return;
    const auto vorher = a->zeilen.size();
    // Removes every entry of that name; if only the first went, a duplicate further down would
    // take effect.
    std::erase_if(a->zeilen,
                  [&](const Zeile& z) { return z.eintrag && GleichOhneGross(z.schluessel, schluessel); });
    // Deleting what is not there must not cause a save, as the exchange methods delete the key of
    // each default value they meet.
    if (a->zeilen.size() == vorher) return;
    aenderungen_.push_back(Aenderung{Aenderung::Art::SchluesselWeg, abschnitt, schluessel, ""});
    Geaendert_();
}

void tIniDatei::AbschnittLoeschen(const std::string& abschnitt) {
    const auto vorher = abschnitte_.size();
    // All sections of this name go together, for the same reason as duplicate keys. The part
    // without a header cannot be deleted this way.
    std::erase_if(abschnitte_, [&](const Abschnitt& a) { return a.mitKopf && GleichOhneGross(a.name, abschnitt); });
    if (abschnitte_.size() == vorher) return;
    aenderungen_.push_back(Aenderung{Aenderung::Art::AbschnittWeg, abschnitt, "", ""});
    Geaendert_();
}

void tIniDatei::Geaendert_() {
    geaendert_ = true;
    // Without the cache each single change rewrites the file, so a run of many changes is cheaper
    // with it switched on.
    if (!zwischengespeichert_) Aktualisieren();
}

void tIniDatei::ZwischengespeichertSetzen(bool an) {
    // Switching the cache off writes what it held, as the changes would have been written
    // one by one without it.
    zwischengespeichert_ = an;
    if (!an && geaendert_) Aktualisieren();
}

std::string tIniDatei::AlsText() const {
    const char* zeilenende = crlf_ ? "\r\n" : "\n";
    std::string text;
    for (const auto& a : abschnitte_) {
        if (a.mitKopf) {
            text += a.kopf.empty() ? "[" + a.name + "]" : a.kopf;
            text += zeilenende;
        }
        for (const auto& z : a.zeilen) {
            // Entries read from the file and not changed still have their raw line, so their
            // spacing and quotes are preserved. Only new or changed ones are put together and
            // quoted where needed.
            text += (z.eintrag && z.roh.empty()) ? z.schluessel + "=" + WertFuerDatei(z.wert) : z.roh;
            text += zeilenende;
        }
    }
    return text;
}

std::string tIniDatei::ZuSchreibenderText() const {
    struct stat st {};
    // With no regular file at the path there is nothing to merge with, and the picture in memory
    // is written out whole.
    if (lesefehler_ || ::stat(dateiname_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return AlsText();
    // The file as it is now, which a user may have changed since it was read, with the
    // changes made here applied to it once more. The program's own picture of the file
    // stays as it was: its next comparison finds only what it changes itself.
    tIniDatei jetzt(dateiname_);
    if (jetzt.lesefehler_) return AlsText();
    // Keeps the replay in memory; otherwise each repeated change would make the temporary object
    // save the file itself.
    jetzt.zwischengespeichert_ = true;
    // The order of the list matters: a section deleted and then filled again must end up holding
    // just the new keys.
    for (const Aenderung& a : aenderungen_) {
        if (a.art == Aenderung::Art::Wert)
            jetzt.WertSchreiben(a.abschnitt, a.schluessel, a.wert);
        else if (a.art == Aenderung::Art::SchluesselWeg)
            jetzt.SchluesselLoeschen(a.abschnitt, a.schluessel);
        else
            jetzt.AbschnittLoeschen(a.abschnitt);
    }
    // The destructor saves when this flag is set, so it is cleared before the temporary object
    // goes out of scope.
    jetzt.geaendert_ = false;
    return jetzt.AlsText();
}

bool tIniDatei::Aktualisieren() {
    if (!geaendert_) return true;
    // A file that exists but could not be read would be replaced by the few keys written
    // here, and every other section of it would be lost.
    if (lesefehler_ || !DateiAtomarSchreiben(dateiname_, ZuSchreibenderText())) {
        // Without the cache every change tries again; one message says it.
        if (!schreibfehlerGemeldet_)
            Melden(std::string("Die Einstellungsdatei "_cp) + dateiname_ +
                   std::string(" kann nicht geschrieben werden; sie bleibt, wie sie war."_cp));
        schreibfehlerGemeldet_ = true;
        // The flag and the list of changes stay, so the next attempt carries these changes as
        // well.
        return false;
    }
    schreibfehlerGemeldet_ = false;
    geaendert_ = false;
    // Emptied only after a successful save. A change replayed a second time could undo what a user
    // has since edited in the file.
    aenderungen_.clear();
    return true;
}

// ---------------------------------------------------------------------------------------
// Text forms

std::string BooleanAlsText(bool wert) { return wert ? "true" : "false"; }

// Anything other than "true" in any case or "1" is false, "yes" included.
bool BooleanAusText(const std::string& text) { return GleichOhneGross(text, "TRUE") || text == "1"; }

std::string DoubleAlsText(double wert) {
    char puffer[64];
    // This form of to_chars gives the shortest digits that read back as the same double, so
    // 1.95583 becomes "1,95583" and loses nothing on the way through the file.
    const auto r = std::to_chars(puffer, puffer + sizeof puffer, wert);
    std::string s(puffer, r.ptr);
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

bool DoubleAusText(const std::string& text, double& wert) {
    std::string t = Beschnitten(text);
    // With both characters present, as in "1.234,56", one would have to be a thousands separator;
    // such texts are refused instead of interpreted.
    if (t.find(',') != std::string::npos && t.find('.') != std::string::npos) return false;
    std::replace(t.begin(), t.end(), ',', '.');
    // from_chars accepts no leading '+', so it is skipped here.
    std::size_t pos = (!t.empty() && t[0] == '+') ? 1 : 0;
    // Only digits may start the number: no "inf", "nan" or hexadecimal floats.
    const std::size_t ziffer = (pos < t.size() && t[pos] == '-') ? pos + 1 : pos;
    if (ziffer >= t.size() || !((t[ziffer] >= '0' && t[ziffer] <= '9') || t[ziffer] == '.')) return false;
    double v = 0;
    const auto r = std::from_chars(t.data() + pos, t.data() + t.size(), v, std::chars_format::general);
    // A second separator ends the number early and is caught here: "1,2,3" is no number.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
    wert = v;
    return true;
}

bool ListenVerschieden(const std::vector<std::string>& a, const std::vector<std::string>& b) { return a != b; }

// ---------------------------------------------------------------------------------------
// TIniFile2

void TIniFile2::ModusSetzen(tIniMode modus) {
    Modus = modus;
    // Each comparison starts clean, so the mode is set first, then the values are exchanged, and
    // Unterschied holds the result. The key of an earlier difference stays until it is overwritten
    // or Zuruecksetzen is called.
    if (modus == tIniMode::imCompare) Unterschied = false;
}

void TIniFile2::Zuruecksetzen() {
    ModusSetzen(tIniMode::imRead);
    AllesSchreiben = true;
    Abschnitt = "Main";
    // Needed besides ModusSetzen, which clears the flag only when a comparison begins.
    Unterschied = false;
    UnterschiedSchluessel.clear();
}

void TIniFile2::UnterschiedMerken(const std::string& schluessel) {
    Unterschied = true;
    // A later difference replaces the key, so after several scalar values the last one that
    // differed is named.
    UnterschiedSchluessel = schluessel.substr(0, TextHoechstlaenge);
}

char TIniFile2::IniZeichenLesen(const std::string& abschnitt, const std::string& schluessel, char vorgabe) {
    const std::string s = WertLesen(abschnitt, schluessel, std::string(1, vorgabe));
    // An empty stored text has no first character: the default stands for it.
    return s.empty() ? vorgabe : s[0];
}

std::int32_t TIniFile2::IniZahlLesen(const std::string& abschnitt, const std::string& schluessel,
                                     std::int32_t vorgabe) {
    return GanzzahlLesen(abschnitt, schluessel, vorgabe);
}

void TIniFile2::IniZahlSchreiben(const std::string& abschnitt, const std::string& schluessel, std::int32_t wert) {
    GanzzahlSchreiben(abschnitt, schluessel, wert);
}

// The common core of the exchange methods for scalar values other than double. The two callables
// hide how a type is stored and run only in the mode that needs them; comparing leaves the value
// in memory unchanged.
template <typename T, typename Lesen, typename Schreiben>
void TIniFile2::Austauschen(T& wert, const std::string& schluessel, const T& vorgabe, Lesen lesen,
                            Schreiben schreiben) {
    switch (Modus) {
        case tIniMode::imRead:
            wert = lesen();
            break;
        case tIniMode::imCompare:
            if (lesen() != wert) UnterschiedMerken(schluessel);
            break;
        case tIniMode::imWrite:
            // Unless everything is to be written, a value equal to its default loses its key. It
            // comes back only if reading is given the same default, so both directions must pass
            // the same one.
            if (!AllesSchreiben && wert == vorgabe)
                SchluesselLoeschen(Abschnitt, schluessel);
            else
                schreiben();
            break;
    }
}

// Reading and comparing see at most the first 255 bytes of the stored text.
void TIniFile2::TextAustauschen(std::string& wert, const std::string& schluessel, const std::string& vorgabe) {
    Austauschen(
        wert, schluessel, vorgabe,
        [&] { return WertLesen(Abschnitt, schluessel, vorgabe).substr(0, TextHoechstlaenge); },
        [&] { WertSchreiben(Abschnitt, schluessel, wert); });
}

void TIniFile2::ZeichenAustauschen(char& wert, const std::string& schluessel, char vorgabe) {
    Austauschen(
        wert, schluessel, vorgabe, [&] { return IniZeichenLesen(Abschnitt, schluessel, vorgabe); },
        [&] { WertSchreiben(Abschnitt, schluessel, std::string(1, wert)); });
}

void TIniFile2::IntegerAustauschen(std::int32_t& wert, const std::string& schluessel, std::int32_t vorgabe) {
    Austauschen(
        wert, schluessel, vorgabe, [&] { return GanzzahlLesen(Abschnitt, schluessel, vorgabe); },
        [&] { GanzzahlSchreiben(Abschnitt, schluessel, wert); });
}

void TIniFile2::IntegerAustauschenKurzform(std::int32_t& wert, const std::string& schluessel,
                                           std::int32_t vorgabe) {
    Austauschen(
        wert, schluessel, vorgabe, [&] { return IniZahlLesen(Abschnitt, schluessel, vorgabe); },
        [&] { IniZahlSchreiben(Abschnitt, schluessel, wert); });
}

void TIniFile2::LongIntAustauschen(std::int32_t& wert, const std::string& schluessel, std::int32_t vorgabe) {
    IntegerAustauschen(wert, schluessel, vorgabe);
}

void TIniFile2::SmallIntAustauschen(std::int16_t& wert, const std::string& schluessel, std::int16_t vorgabe) {
    // The value read is cut to 16 bits, in the compare as in the read.
    Austauschen(
        wert, schluessel, vorgabe,
        [&] {
            // For example, 70000 in the file becomes 4464, that is 70000 - 65536.
            return static_cast<std::int16_t>(
                static_cast<std::uint16_t>(GanzzahlLesen(Abschnitt, schluessel, vorgabe)));
        },
        [&] { GanzzahlSchreiben(Abschnitt, schluessel, wert); });
}

// Only the low eight bits of the stored number count, when reading and when comparing: 300 becomes
// 44.
void TIniFile2::ByteAustauschen(std::uint8_t& wert, const std::string& schluessel, std::uint8_t vorgabe) {
    Austauschen(
        wert, schluessel, vorgabe,
        [&] { return static_cast<std::uint8_t>(GanzzahlLesen(Abschnitt, schluessel, vorgabe)); },
        [&] { GanzzahlSchreiben(Abschnitt, schluessel, wert); });
}

// The default applies when the key is missing. A key that is present with an unknown text reads as
// false even if the default is true.
void TIniFile2::BooleanAustauschen(bool& wert, const std::string& schluessel, bool vorgabe) {
    Austauschen(
        wert, schluessel, vorgabe,
        [&] { return BooleanAusText(WertLesen(Abschnitt, schluessel, BooleanAlsText(vorgabe))); },
        [&] { WertSchreiben(Abschnitt, schluessel, BooleanAlsText(wert)); });
}

void TIniFile2::DoubleAustauschen(double& wert, const std::string& schluessel, double vorgabe) {
    // Exchanged as texts, so the default test and the compare see what the file holds;
    // a stored text in either decimal form counts by its number.
    const std::string text = DoubleAlsText(wert);
    const std::string vorgabeText = DoubleAlsText(vorgabe);
    switch (Modus) {
        case tIniMode::imRead: {
            if (!SchluesselVorhanden(Abschnitt, schluessel)) {
                wert = vorgabe;
                break;
            }
            const std::string gelesen = WertLesen(Abschnitt, schluessel, vorgabeText);
            double v = 0;
            if (DoubleAusText(gelesen, v)) {
                wert = v;
            } else {
                // Unlike the integer methods, an unreadable number is reported, with section, key
                // and text, before work goes on with the default.
                wert = vorgabe;
                Melden(std::string("Die Einstellungsdatei "_cp) + Dateiname() + ", Abschnitt [" + Abschnitt +
                       "], " + schluessel + "=" + gelesen +
                       std::string(": keine Zahl, es gilt "_cp) + vorgabeText);
            }
            break;
        }
        case tIniMode::imCompare: {
            const std::string gelesen = WertLesen(Abschnitt, schluessel, vorgabeText);
            double v = 0;
            // Both sides are brought to the same text form first: a stored "1.50" and 1.5 in
            // memory both give "1,5" and count as equal. A stored text that is no number counts as
            // a difference.
            if (!DoubleAusText(gelesen, v) || DoubleAlsText(v) != text) UnterschiedMerken(schluessel);
            break;
        }
        case tIniMode::imWrite:
            if (!AllesSchreiben && text == vorgabeText)
                SchluesselLoeschen(Abschnitt, schluessel);
            else
                WertSchreiben(Abschnitt, schluessel, text);
            break;
    }
}

std::vector<std::string> TIniFile2::ListeLesen(const std::string& schluessel) {
    std::vector<std::string> liste;
    // The list is stored as a count under "_Anz" and items under "_0", "_1" and so on. A missing
    // count gives -1, so the loop does not run and the list is empty.
    std::int32_t anzahl = GanzzahlLesen(Abschnitt, schluessel + "_Anz", -1);
    // Every item that was written has its key, so a count beyond the keys of the
    // section only names missing items; it is not followed into the millions.
    const auto schluesselzahl = static_cast<std::int32_t>(SchluesselListe(Abschnitt).size());
    // With five keys in the section and a count of 1000000, at most five items are read. An item
    // without a key inside that range becomes an empty text.
    anzahl = std::min(anzahl, schluesselzahl);
    for (std::int32_t i = 0; i < anzahl; ++i)
        liste.push_back(WertLesen(Abschnitt, schluessel + "_" + GanzzahlAlsText(i), "").substr(0, TextHoechstlaenge));
    return liste;
}

void TIniFile2::ListeAustauschen(std::vector<std::string>& liste, const std::string& schluessel,
                                 const std::vector<std::string>& vorgabe) {
    switch (Modus) {
        case tIniMode::imRead:
            // The default plays no part in reading: without a count the result is an empty list.
            liste = ListeLesen(schluessel);
            break;
        case tIniMode::imCompare:
            // Once a difference is known the list is not read at all, so the key already noted
            // stays.
            if (!Unterschied && ListenVerschieden(ListeLesen(schluessel), liste)) UnterschiedMerken(schluessel);
            break;
        case tIniMode::imWrite:
            if (!AllesSchreiben && !ListenVerschieden(liste, vorgabe)) {
                for (int i = 0; i <= 20; ++i) SchluesselLoeschen(Abschnitt, schluessel + "_" + GanzzahlAlsText(i));
                // Removing the count is what makes the list read as empty, whatever item keys
                // remain.
                SchluesselLoeschen(Abschnitt, schluessel + "_Anz");
            } else {
                // The count also limits reading after a list has shrunk: item keys left from a
                // longer one lie beyond it and are ignored.
                GanzzahlSchreiben(Abschnitt, schluessel + "_Anz", static_cast<std::int32_t>(liste.size()));
                for (std::size_t i = 0; i < liste.size(); ++i)
                    WertSchreiben(Abschnitt, schluessel + "_" + GanzzahlAlsText(static_cast<std::int64_t>(i)),
                                  liste[i]);
            }
            break;
    }
}

}  // namespace km
