// Publishing the HTML output by FTP: the output folder is compared with a mirror
// folder that holds the state of the last upload, and a POSIX shell script is
// written that uploads what changed (curl over FTP with TLS), deletes on the server
// what is gone, and then brings the mirror up to date. The password is asked for
// when the script runs (or taken from the environment); it is never written down.
#pragma once

#include <string>
#include <vector>

namespace km {

struct tUploadstand {
    // Outcome of the last comparison, names without their folder (file-system spelling).
    std::vector<std::string> Zuloeschen;
    std::vector<std::string> Hochzuladen;
    std::string Befehlsdatei;  // the script last written
};

inline tUploadstand Upload;

inline constexpr const char* BatchErweiterung = "sh";
// The environment variable the script takes the password from before it asks.
inline constexpr const char* KennwortVariable = "KM_FTP_KENNWORT";

void UploadInitialisieren();

// Compares the output folder with the mirror folder and, when schreiben is set,
// writes the upload script beside the output folder.
void UploadBatchSchreiben(const std::string& spiegelordner, const std::string& ausgabeordner, bool schreiben);

bool VerzeichnisBeschreibbar(const std::string& ordner);
std::string DateinameOhnePfad(const std::string& pfad);
// The stored form of a password in a project file. It only keeps the password from
// being read at a glance; it is no protection.
std::string KennwortVerschleiern(const std::string& kennwort);
std::string KennwortEntschleiern(const std::string& gespeichert);

// A text as one word of a POSIX shell: nothing in it is interpreted.
std::string ShellWort(const std::string& text);
// True when the file in the output folder must be uploaded again: the mirror has no
// readable copy of it, or the two differ other than in a generated stamp.
bool DateiGeaendert(const std::string& utf8Neu, const std::string& utf8Alt);

// The tones at the end of a conversion, when the settings ask for them.
void KonverterEndsignal(bool erfolg);

}  // namespace km
