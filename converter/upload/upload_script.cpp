/*
 * Compares the output folder with a mirror of what was last uploaded and writes a shell script
 * that brings the server up to date with curl. UploadBatchSchreiben drives it: files found only in
 * the mirror become deletions, new or changed ones become uploads, and the matching changes to the
 * mirror are collected and placed after the transfers. The script text grows in a tSkript and
 * reaches the disk in one go; its parts must be added in order, since later lines use variables
 * and functions defined by earlier ones. The lists of names stay in the global Upload. Helpers for
 * the stored password and the closing sound stand beside this.
 */
#include "converter/upload/upload_script.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/beep.h"
#include "base/files/atomic_file.h"
#include "base/files/input_files.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "converter/run/messages.h"
#include "converter/settings/converter_settings.h"
#include "converter/settings/project_file.h"

namespace km {

namespace fs = std::filesystem;

namespace {

// Tells a stored, shifted password from plain text. Passwords already saved carry this prefix, so
// changing it would make them be read as plain text.
const std::string Marke = "encrypted:";

// Shifts within the printable ASCII characters, so the stored form stays one line of text.
char Verschieben(char c, std::size_t position, bool zurueck) {
    // The 95 characters from 32 to 126 form a ring, and the step runs from 1 to 7 with the
    // position, so both directions need the same position. 'A' (65) at position 0 gives 33 + 1 =
    // 34, which is 'B'; back, 34 + 94 = 128, modulo 95 is 33, 'A' again. Adding 95 - schritt
    // avoids a negative remainder. Characters outside the ring pass unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) return c;
    const int schritt = static_cast<int>(position % 7) + 1;
    const int v = (u - 32 + (zurueck ? 95 - schritt : schritt)) % 95;
    return static_cast<char>(v + 32);
}

// A text of this system's German or English, in the script's encoding.
std::string Sprachtext(const std::string& deutsch, const std::string& englisch) {
    return TextZuUtf8(KonverterSprache() == tLanguage::tLngGerman ? deutsch : englisch);
}

void Melden(const std::string& deutsch, const std::string& englisch, bool fehler = false) {
    KonverterMeldung(deutsch, englisch, fehler);
}

void NameMelden(const std::string& utf8Name) {
    KonverterSenke().MeldungZeile(DateinameAusUtf8(utf8Name), false);
}

// The regular files of a folder, sorted; empty when the folder cannot be read.
std::vector<std::string> Dateien(const std::string& utf8Ordner) {
    // Returns names without their path and does not enter subfolders. Directory order is
    // unspecified, so sorting keeps messages and script lines in a stable order. Errors go into
    // codes instead of exceptions.
    std::vector<std::string> namen;
    std::error_code f;
    for (fs::directory_iterator it(utf8Ordner, f), ende; !f && it != ende; it.increment(f)) {
        std::error_code g;
        if (it->is_regular_file(g)) namen.push_back(it->path().filename().string());
    }
    std::sort(namen.begin(), namen.end());
    return namen;
}

bool Vorhanden(const std::string& utf8Name) {
    std::error_code f;
    return fs::is_regular_file(utf8Name, f);
}

// A URL path segment: every byte outside the unreserved characters percent-encoded.
std::string UrlTeil(const std::string& utf8) {
    static const char Ziffern[] = "0123456789ABCDEF";
    std::string t;
    for (const char c : utf8) {
        // The unsigned value is needed for the table lookups, because a negative char would index
        // outside Ziffern. A space (0x20) becomes "%20" and the two UTF-8 bytes C3 A4 become
        // "%C3%A4". A slash is encoded too, so paths must be split into segments first.
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.' ||
            u == '_' || u == '~') {
            t += c;
        } else {
            t += '%';
            t += Ziffern[u >> 4];
            t += Ziffern[u & 15];
        }
    }
    return t;
}

std::vector<std::string> Verzeichnisteile(const std::string& verzeichnis) {
    std::vector<std::string> teile;
    std::string teil;
    // The added slash completes the last part. Empty parts are dropped, so "/a//b\c" gives a, b
    // and c, and "/" gives none; whether the path was absolute has to be checked separately.
    for (const char c : verzeichnis + "/") {
        if (c == '/' || c == '\\') {
            if (!teil.empty()) teile.push_back(teil);
            teil.clear();
        } else {
            teil += c;
        }
    }
    return teile;
}

bool HatZeilenende(const std::string& t) {
    return t.find_first_of("\r\n") != std::string::npos;
}

// Text for a comment line of the script.
std::string Kommentartext(std::string t) {
    // A line end would finish the shell comment, and the rest of the text would then run as a
    // command.
    std::replace(t.begin(), t.end(), '\r', ' ');
    std::replace(t.begin(), t.end(), '\n', ' ');
    return t;
}

// Collects the script in memory, each line closed with LF. The text is taken as given, so values
// must pass through ShellWort before they are put into a line.
class tSkript {
  public:
    void Zeile(const std::string& z) { text_ += z + "\n"; }
    // printf, not echo: some shells' echo reads backslashes in its arguments.
    void Echo(const std::string& utf8, const char* einzug = "") { Zeile(einzug + std::string("printf '%s\\n' ") + ShellWort(utf8)); }
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

bool SkriptSchreiben(const std::string& utf8Name, const std::string& inhalt) {
    tAtomareDatei datei;
    if (!datei.Oeffnen(utf8Name)) return false;
    datei.Schreiben(inhalt);
    if (!datei.Abschliessen()) return false;
    // Only its owner may read and run it.
    if (::chmod(datei.Temp().c_str(), 0700) != 0) {
        datei.Verwerfen();
        return false;
    }
    return datei.Einsetzen();
}

// The script's head: what it is, the shell variables of the run, and a pause before
// anything goes out.
void SkriptkopfSchreiben(tSkript& s, const std::string& n, const std::string& server, const std::string& benutzer,
                         const std::string& serververzeichnis, const std::string& ausgabeAbsolut,
                         const std::string& spiegelAbsolut) {
    s.Zeile("#!/bin/sh");
    s.Zeile("# Upload of " + Kommentartext(n) + " - created by " + TextZuUtf8(KonverterSenke().Versionstext()));
    s.Zeile(std::string("# curl uploads over FTP with TLS; the password comes from the environment variable ") +
            KennwortVariable + " or is asked for, and is written nowhere.");
    // Only shown in a comment of the script; the curl calls do not use these commands.
    const std::string befehle = DFPdaten.Uploadbefehl.empty() ? "binary;trace" : DFPdaten.Uploadbefehl;
    s.Zeile("# FTP commands of the project (curl always transfers binary): " + Kommentartext(TextZuUtf8(befehle)));
    // From here on the shell stops at an unset variable, which is why the password test below uses
    // the form with "-", giving an empty text instead.
    s.Zeile("set -u");
    s.Zeile("server=" + ShellWort(server));
    s.Zeile("benutzer=" + ShellWort(benutzer));
    // Absolute paths, so that the script works from whatever folder it is started in.
    s.Zeile("ausgabe=" + ShellWort(ausgabeAbsolut));
    s.Zeile("spiegel=" + ShellWort(spiegelAbsolut));
    s.Echo(Sprachtext("Versichern Sie sich, dass Sie online sind!", "make sure that you are connected to the internet"));
    if (!serververzeichnis.empty() && serververzeichnis != "/")
        s.Echo(Sprachtext("Das Verzeichnis " + DFPdaten.Serververzeichnis + " auf dem Server muss schon existieren.",
                          "The directory " + DFPdaten.Serververzeichnis + " has already to exist on the server."));
    s.Zeile("printf '%s ' " + ShellWort(Sprachtext("Weiter mit der Eingabetaste, Abbruch mit Strg-C ...",
                                                  "Press Enter to go on, Ctrl-C to stop ...")));
    // If the input has ended, read fails and the script stops before anything is sent.
    s.Zeile("read -r _ || exit 1");
}

// The server folder as a URL path (percent-encoded, "%2F" for an absolute one) and as
// FTP commands name it.
void ServerpfadZerlegen(const std::string& serververzeichnis, std::string& urlVerzeichnis, std::string& dateipfad) {
    // Both results must be empty on entry. "/web/my site" gives "%2Fweb/my%20site/" for the URL
    // and "/web/my site" for FTP commands; "web" gives "web/" and "web"; "/" gives "%2F/" and "/".
    // With no server folder both stay empty, which means the login folder.
    if (!serververzeichnis.empty()) {
        const bool absolut = serververzeichnis[0] == '/' || serververzeichnis[0] == '\\';
        if (absolut) urlVerzeichnis = "%2F";
        for (const auto& t : Verzeichnisteile(serververzeichnis)) {
            urlVerzeichnis += (urlVerzeichnis.empty() || urlVerzeichnis == "%2F" ? "" : "/") + UrlTeil(t);
            dateipfad += (dateipfad.empty() ? (absolut ? "/" : "") : "/") + t;
        }
        if (absolut && dateipfad.empty()) dateipfad = "/";
        if (!urlVerzeichnis.empty()) urlVerzeichnis += "/";
    }
}

// The password prompt and the shell functions that upload and delete one file.
void SkriptfunktionenSchreiben(tSkript& s, const std::string& urlVerzeichnis, bool spiegelVorhanden) {
    // The server name is expanded by the shell inside double quotes, while the folder follows as a
    // single-quoted word and is taken literally.
    s.Zeile("url=\"ftp://$server/\"" + ShellWort(urlVerzeichnis));
    s.Zeile("if [ -z \"${" + std::string(KennwortVariable) + "-}\" ]; then");
    s.Zeile("    printf '%s ' " + ShellWort(Sprachtext(std::string("Kennwort für"_cp), "Password for")) +
            " \"$benutzer@$server:\"");
    // Set before echo is turned off, so that a script that exits during the prompt does not leave
    // the terminal without echo.
    s.Zeile("    trap 'stty echo 2>/dev/null' EXIT INT TERM");
    s.Zeile("    stty -echo 2>/dev/null");
    // An empty IFS and -r keep spaces at the ends and backslashes of the password. If read fails,
    // the variable becomes empty, so it is set for the lines that follow.
    s.Zeile("    IFS= read -r " + std::string(KennwortVariable) + " || " + KennwortVariable + "=");
    s.Zeile("    stty echo 2>/dev/null");
    s.Zeile("    printf '\\n'");
    s.Zeile("fi");
    s.Zeile(std::string("kennwort=$") + KennwortVariable);
    // Once copied to a plain shell variable, the password no longer reaches curl and sed through
    // the environment under this name.
    s.Zeile(std::string("unset ") + KennwortVariable);
    // Puts a backslash before each backslash and double quote, as curl's quoted configuration
    // values require: a"b becomes a\"b.
    s.Zeile("maskieren() { printf '%s' \"$1\" | sed 's/[\\\\\"]/\\\\&/g'; }");
    s.Zeile("# curl reads the login from its standard input, so it never stands in an argument list.");
    s.Zeile("zugang() { printf 'user = \"%s:%s\"\\n' \"$(maskieren \"$benutzer\")\" \"$(maskieren \"$kennwort\")\"; }");
    s.Zeile("fehler=0");
    // Takes the local file name and its percent-encoded form. A failed transfer only sets fehler,
    // so the remaining files are still tried and the end of the script decides. Missing server
    // folders are created only when there is no usable mirror.
    s.Zeile("hochladen() {");
    s.Zeile("    printf '%s\\n' \"$1\"");
    s.Zeile(std::string("    zugang | curl --ssl-reqd --silent --show-error --fail ") +
            (spiegelVorhanden ? "" : "--ftp-create-dirs ") + "-K - -T \"$ausgabe/$1\" \"$url$2\" || fehler=1");
    s.Zeile("}");
    s.Zeile("loeschen() {");
    s.Zeile("    printf '%s\\n' \"$1\"");
    // curl sends the -Q command right after login, before it changes to the folder of the URL. The
    // path in $2 must therefore be absolute or relative to the login folder. The folder listing
    // that the URL itself asks for is thrown away.
    s.Zeile("    zugang | curl --ssl-reqd --silent --show-error --fail -K - -Q \"DELE $2\" -o /dev/null \"$url\" || "
            "fehler=1");
    s.Zeile("}");
}

// After the transfers: stop on a failure, else bring the mirror folder up to date.
void SkriptendeSchreiben(tSkript& s, bool spiegelVorhanden, const std::vector<std::string>& spiegelzeilen) {
    // Leaves before the mirror is touched, so the next comparison finds the same differences and
    // the transfers can be repeated.
    s.Zeile("if [ \"$fehler\" -ne 0 ]; then");
    s.Echo(Sprachtext("Das Hochladen ist fehlgeschlagen; der Spiegelordner bleibt, wie er war.",
                      "The upload failed; the mirror folder stays as it was."),
           "    ");
    s.Zeile("    exit 1");
    s.Zeile("fi");
    s.Echo(Sprachtext(std::string("Wenn der Upload erfolgreich war, drücken Sie die Eingabetaste, sonst Strg-C"_cp),
                      "if the upload succeeded, press Enter, otherwise Ctrl-C"));
    s.Zeile("read -r _ || exit 1");
    if (!spiegelVorhanden) s.Zeile("mkdir -p -- \"$spiegel\" || exit 1");
    s.Zeile("# now the mirror folder is brought up to date");
    for (const auto& z : spiegelzeilen) s.Zeile(z);
    s.Echo(Sprachtext("Hochladen beendet.", "upload process finished."));
    // fehler was 0 on reaching this part, so a value of 1 here means that copying to or deleting
    // from the mirror failed.
    s.Zeile("exit \"$fehler\"");
}

}  // namespace

void UploadInitialisieren() {
    Upload = tUploadstand{};
}

// Accepts both kinds of separator. A path that ends in one gives an empty name, so trailing
// slashes must be removed beforehand.
std::string DateinameOhnePfad(const std::string& pfad) {
    const auto p = pfad.find_last_of("/\\");
    return p == std::string::npos ? pfad : pfad.substr(p + 1);
}

// Tests by creating a file, which covers existence and write permission together. mkstemp replaces
// the six X with a unique ending in muster itself, so the unlink hits exactly the file created.
bool VerzeichnisBeschreibbar(const std::string& ordner) {
    std::string muster = DateinameZuUtf8(ordner);
    if (muster.empty() || muster.back() != '/') muster += '/';
    muster += "temp7777.XXXXXX";
    const int fd = ::mkstemp(muster.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(muster.c_str());
    return true;
}

std::string KennwortVerschleiern(const std::string& kennwort) {
    std::string t = Marke;
    for (std::size_t i = 0; i < kennwort.size(); ++i) {
        t += Verschieben(kennwort[i], i, false);
        // Inserts one extra letter after the first character, computed from that character: for
        // 'A' it is 65 modulo 26 = 13, 'n'. "AB" is thus stored as the prefix followed by "BnD".
        // An empty password gives the prefix alone.
        if (i == 0) t += static_cast<char>('a' + static_cast<unsigned char>(kennwort[0]) % 26);
    }
    return t;
}

std::string KennwortEntschleiern(const std::string& gespeichert) {
    // Text without the prefix is returned unchanged, so a password stored as plain text still
    // works.
    if (gespeichert.rfind(Marke, 0) != 0) return gespeichert;
    std::string rest = gespeichert.substr(Marke.size());
    // The extra letter has to go before shifting back; otherwise every character after it would be
    // shifted by the step of the wrong position.
    if (rest.size() >= 2) rest.erase(1, 1);
    for (std::size_t i = 0; i < rest.size(); ++i) rest[i] = Verschieben(rest[i], i, true);
    return rest;
}

// Inside single quotes the shell treats nothing but the quote itself as special. Each quote
// therefore closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
// Empty text gives '', which still counts as an argument.
std::string ShellWort(const std::string& text) {
    std::string t = "'";
    for (const char c : text) {
        if (c == '\'')
            t += "'\\''";
        else
            t += c;
    }
    return t + "'";
}

// Compares byte by byte and tolerates differences only inside a generated stamp, so that a fresh
// conversion with the same content is not uploaded again. Files of different size count as
// changed, even if only the stamp grew.
bool DateiGeaendert(const std::string& utf8Neu, const std::string& utf8Alt) {
    std::string a, b;
    // A file that cannot be read cannot be shown to be unchanged.
    if (!Utf8DateiInSpeicherLaden(utf8Neu, a) || !Utf8DateiInSpeicherLaden(utf8Alt, b)) return true;
    if (a.size() != b.size()) return true;
    const std::size_t n = a.size();
    std::size_t p = 0;
    while (p < n) {
        if (a[p] == b[p]) {
            ++p;
            continue;
        }
        if (p <= 20) return true;
        // A generated stamp differs in its figures only; the places tested must lie in the file.
        std::size_t s = 0;
        // Finds out how far into the stamp the difference lies. Counted from the letter C, the '='
        // is at offset 7, so a distance of 12, 14 or 15 back to it means offset 19, 21 or 22 and
        // gives s = 0, 2 or 3.
        if (p >= 12 && a[p - 12] == '=')
            s = 0;
        else if (p >= 14 && a[p - 14] == '=')
            s = 2;
        else if (p >= 15 && a[p - 15] == '=')
            s = 3;
        else
            return true;
        // Keeps the index p - 19 - s from going below zero.
        if (p < 19 + s) return true;
        const char c = a[p - 19 - s];
        // Checks for C at offset 0, H at 9 and a space at 18, then goes on at offset 23. With C at
        // 100 and a difference at 121, '=' is at 107, so s is 2; H is expected at 109, the space
        // at 118, and p moves to 123. Offsets 19 to 22 may thus differ; any later difference is
        // tested afresh.
        if ((c == 'C' || c == 'c') && a[p - 10 - s] == 'H' && a[p - 1 - s] == ' ')
            p += 4 - s;
        else
            return true;
    }
    return false;
}

// With schreiben false it only reports and fills the two lists in Upload; no script is written.
// The comparison is the same either way.
void UploadBatchSchreiben(const std::string& spiegelordner, const std::string& ausgabeordner, bool schreiben) {
    Upload.Zuloeschen.clear();
    Upload.Hochzuladen.clear();
    // Trailing slashes are cut because both the script name and the mirror name are made by
    // appending to this path: "out/" gives "out_ftpUpload." plus the extension, beside the folder
    // instead of in it.
    std::string ausgabe = DateinameZuUtf8(ausgabeordner);
    while (ausgabe.size() > 1 && ausgabe.back() == '/') ausgabe.pop_back();
    const std::string spiegel = DateinameZuUtf8(spiegelordner);
    const std::string n = DateinameOhnePfad(ausgabe);
    const std::string befehlsdatei = ausgabe + "_ftpUpload." + BatchErweiterung;
    std::error_code f;
    const std::string ausgabeAbsolut = fs::absolute(ausgabe, f).lexically_normal().string();
    // The script updates this folder, while the comparison below reads spiegelordner. Callers must
    // pass the same folder there, or the next comparison will not see what was uploaded.
    const std::string spiegelAbsolut = ausgabeAbsolut + "_uploaded";

    const std::string server = TextZuUtf8(DFPdaten.Servername);
    const std::string benutzer = TextZuUtf8(DFPdaten.Benutzername);
    const std::string serververzeichnis = TextZuUtf8(DFPdaten.Serververzeichnis);

    tSkript s;
    if (schreiben) {
        const std::string kurz = DateinameAusUtf8(DateinameOhnePfad(befehlsdatei));
        Melden("Schreiben der Upload-Batchdatei " + kurz, "Writing the Upload batchfile " + kurz);
        SkriptkopfSchreiben(s, n, server, benutzer, serververzeichnis, ausgabeAbsolut, spiegelAbsolut);
    }

    // Without a usable mirror there is nothing to compare with: no file is deleted and every
    // output file is uploaded. The script functions depend on this too, so it is settled before
    // they are written.
    const bool spiegelVorhanden = VerzeichnisBeschreibbar(spiegelordner);

    std::string urlVerzeichnis;
    std::string dateipfad;  // the server folder as FTP commands name it
    ServerpfadZerlegen(serververzeichnis, urlVerzeichnis, dateipfad);
    if (schreiben) SkriptfunktionenSchreiben(s, urlVerzeichnis, spiegelVorhanden);

    // Shell lines that repeat each change on the mirror. They are held back here and written by
    // SkriptendeSchreiben, after the check for failed transfers.
    std::vector<std::string> spiegelzeilen;
    bool geloescht = false;
    if (spiegelVorhanden) {
        Melden("Altes Verzeichnis: " + spiegelordner, "Old Directory: " + spiegelordner);
        Melden("Neues Verzeichnis: " + ausgabeordner, "New Directory: " + ausgabeordner);
        Melden(std::string("---Zu löschende Dateien:---"_cp), "---files to delete:---");
        const auto alte = Dateien(spiegel);
        if (alte.empty()) Melden("Keine Dateien gefunden in Verzeichnis " + spiegelordner, "no files found in directory " + spiegelordner, true);
        for (const auto& name : alte) {
            // A file still present in the output is no deletion; whether it changed is decided in
            // the second loop.
            if (Vorhanden(ausgabe + "/" + name)) continue;
            if (HatZeilenende(name)) {
                // An FTP command ends at a line end; such a name cannot be sent safely.
                Melden(std::string("Datei mit Zeilenende im Namen wird nicht gelöscht: "_cp) + DateinameAusUtf8(name),
                       "File with a line end in its name is not deleted: " + DateinameAusUtf8(name), true);
                continue;
            }
            geloescht = true;
            Upload.Zuloeschen.push_back(name);
            if (schreiben) {
                // The first word is only displayed, the second is the path on the server: a.htm
                // becomes "/web/a.htm" for the folder "/web", "/a.htm" for "/" and stays "a.htm"
                // when no folder is set.
                s.Zeile("loeschen " + ShellWort(name) + " " +
                        ShellWort(dateipfad.empty() ? name : (dateipfad == "/" ? "/" : dateipfad + "/") + name));
                spiegelzeilen.push_back("rm -f -- \"$spiegel\"/" + ShellWort(name) + " || fehler=1");
            }
            NameMelden(name);
        }
        if (!geloescht) Melden("keine", "none");
    }

    Melden(std::string("---Neue/geänderte Dateien:---"_cp), "---New/updated files:---");
    bool hochgeladen = false;
    const auto neue = Dateien(ausgabe);
    if (neue.empty()) Melden("Keine Dateien gefunden in Verzeichnis " + ausgabeordner, "no files found in directory " + ausgabeordner, true);
    for (const auto& name : neue) {
        // A file that is missing from the mirror cannot be read there, so DateiGeaendert reports
        // it as changed and new files need no test of their own.
        if (spiegelVorhanden && !DateiGeaendert(ausgabe + "/" + name, spiegel + "/" + name)) continue;
        hochgeladen = true;
        Upload.Hochzuladen.push_back(name);
        if (schreiben) {
            // The plain name finds the local file, the encoded one completes the URL.
            s.Zeile("hochladen " + ShellWort(name) + " " + ShellWort(UrlTeil(name)));
            spiegelzeilen.push_back("cp -p -- \"$ausgabe\"/" + ShellWort(name) + " \"$spiegel\"/" + ShellWort(name) +
                                    " || fehler=1");
        }
        NameMelden(name);
    }
    if (!hochgeladen) Melden("keine", "none");

    if (schreiben) {
        SkriptendeSchreiben(s, spiegelVorhanden, spiegelzeilen);
        Upload.Befehlsdatei = DateinameAusUtf8(befehlsdatei);
        if (!SkriptSchreiben(befehlsdatei, s.Text()))
            Melden("Die Upload-Datei " + Upload.Befehlsdatei + " kann nicht geschrieben werden",
                   "cannot write the upload file " + Upload.Befehlsdatei, true);
        // The script is written even when both lists are empty; this message tells the user that
        // running it would transfer nothing.
        if (!geloescht && !hochgeladen)
            Melden(std::string("Keine Dateien müssen hochgeladen bzw. gelöscht werden, Batchdatei ist ohne Wirkung."_cp),
                   "No files have to be uploaded or deleted, the command file will have no effect.", true);
    }
}

void KonverterEndsignal(bool erfolg) {
    if (!IniDaten.Piepen) return;
    // The rising tones need both the caller's success and a conversion without errors; otherwise
    // one long low tone sounds.
    if (erfolg && KonverterLauf.KonvertierungFehlerfrei) {
        Piepton(523, 90);
        Piepton(659, 60);
        Piepton(784, 60);
        Piepton(1047, 60);
    } else {
        Piepton(100, 500);
    }
}

}  // namespace km
