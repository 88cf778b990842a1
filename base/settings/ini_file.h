// Settings files in the ini form: "[Abschnitt]" lines and "Schluessel=Wert" lines.
// Sections and keys keep the order of the file, look-up ignores the case of ASCII
// letters, and comments, blank lines and keys nobody asks for survive a rewrite.
// The file is replaced atomically (temporary file in the same directory, then rename),
// so a failed write leaves the old file as it was. It is read again before each write,
// and only the changes made here since the last write are applied to what it holds
// then: lines a user wrote by hand while the program ran stay (a key changed on both
// sides takes the value written here).
//
// TIniFile2 adds the exchange operations: one routine per settings section lists every
// key once with its variable and its default, and the mode of the object decides
// whether that routine reads the section, writes it or compares it with memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace km {

class tIniDatei {
public:
    // Reads the file; a missing file gives an empty one. A file that exists but cannot
    // be read is reported through the front end and treated as empty (Lesefehler()).
    explicit tIniDatei(std::string dateiname);
    // Writes what the cache still holds.
    virtual ~tIniDatei();
    tIniDatei(const tIniDatei&) = delete;
    tIniDatei& operator=(const tIniDatei&) = delete;

    const std::string& Dateiname() const { return dateiname_; }
    bool Lesefehler() const { return lesefehler_; }

    bool AbschnittVorhanden(const std::string& abschnitt) const;
    bool SchluesselVorhanden(const std::string& abschnitt, const std::string& schluessel) const;
    // The keys of a section in file order.
    std::vector<std::string> SchluesselListe(const std::string& abschnitt) const;

    // The stored text, or the default when the key is missing.
    std::string WertLesen(const std::string& abschnitt, const std::string& schluessel,
                          const std::string& vorgabe) const;
    // The stored integer; the default when the key is missing or holds no integer.
    std::int32_t GanzzahlLesen(const std::string& abschnitt, const std::string& schluessel,
                               std::int32_t vorgabe) const;

    // Writing creates the section at the end of the file and the key at the end of its
    // section when they are missing. Without cached updates every change is written to
    // disk at once; with them, only by Aktualisieren.
    void WertSchreiben(const std::string& abschnitt, const std::string& schluessel, const std::string& wert);
    void GanzzahlSchreiben(const std::string& abschnitt, const std::string& schluessel, std::int32_t wert);
    void SchluesselLoeschen(const std::string& abschnitt, const std::string& schluessel);
    void AbschnittLoeschen(const std::string& abschnitt);

    void ZwischengespeichertSetzen(bool an);
    // Writes pending changes to disk; false (reported through the front end) when the
    // file cannot be written, or could not be read and so would lose what it holds.
    // Nothing pending: true without touching the file.
    bool Aktualisieren();
    bool Geaendert() const { return geaendert_; }

    // The file's text as it would be written.
    std::string AlsText() const;

private:
    struct Zeile {
        std::string schluessel;  // empty for comments, blank and unknown lines
        std::string wert;
        std::string roh;         // the line as read; empty once the value changed
        bool eintrag = false;
    };
    struct Abschnitt {
        std::string name;
        std::string kopf;        // the header line as read
        bool mitKopf = true;     // false for the lines before the first header
        std::vector<Zeile> zeilen;
    };

    // A change made here since the last write.
    struct Aenderung {
        enum class Art : std::uint8_t { Wert, SchluesselWeg, AbschnittWeg } art;
        std::string abschnitt, schluessel, wert;
    };

    std::string dateiname_;
    // The file as read, with the changes made here: what the program knows of it.
    std::vector<Abschnitt> abschnitte_;
    std::vector<Aenderung> aenderungen_;
    bool crlf_ = false;
    bool zwischengespeichert_ = false;
    bool geaendert_ = false;
    bool lesefehler_ = false;
    bool schreibfehlerGemeldet_ = false;

    void Einlesen();
    // What a write puts into the file.
    std::string ZuSchreibenderText() const;
    const Abschnitt* AbschnittSuchen(const std::string& name) const;
    Abschnitt* AbschnittSuchen(const std::string& name);
    static const Zeile* EintragSuchen(const Abschnitt& a, const std::string& schluessel);
    void Geaendert_();
};

enum class tIniMode : std::uint8_t { imRead, imWrite, imCompare };

class TIniFile2 : public tIniDatei {
public:
    using tIniDatei::tIniDatei;

    tIniMode Modus = tIniMode::imRead;
    bool Unterschied = false;           // a compare found a difference
    std::string UnterschiedSchluessel;  // key of the last difference found
    bool AllesSchreiben = false;        // in write mode also write values equal to their default
    std::string Abschnitt;              // section of every exchange; set before each section

    void ModusSetzen(tIniMode modus);

    virtual char IniZeichenLesen(const std::string& abschnitt, const std::string& schluessel, char vorgabe);
    virtual std::int32_t IniZahlLesen(const std::string& abschnitt, const std::string& schluessel,
                                      std::int32_t vorgabe);
    virtual void IniZahlSchreiben(const std::string& abschnitt, const std::string& schluessel, std::int32_t wert);
    virtual void Zuruecksetzen();
    virtual void TextAustauschen(std::string& wert, const std::string& schluessel, const std::string& vorgabe);
    virtual void ZeichenAustauschen(char& wert, const std::string& schluessel, char vorgabe);
    virtual void IntegerAustauschen(std::int32_t& wert, const std::string& schluessel, std::int32_t vorgabe);
    virtual void IntegerAustauschenKurzform(std::int32_t& wert, const std::string& schluessel,
                                            std::int32_t vorgabe);
    virtual void BooleanAustauschen(bool& wert, const std::string& schluessel, bool vorgabe);
    virtual void ListeAustauschen(std::vector<std::string>& liste, const std::string& schluessel,
                                  const std::vector<std::string>& vorgabe);
    virtual void LongIntAustauschen(std::int32_t& wert, const std::string& schluessel, std::int32_t vorgabe);
    virtual void SmallIntAustauschen(std::int16_t& wert, const std::string& schluessel, std::int16_t vorgabe);
    virtual void ByteAustauschen(std::uint8_t& wert, const std::string& schluessel, std::uint8_t vorgabe);
    virtual void DoubleAustauschen(double& wert, const std::string& schluessel, double vorgabe);

private:
    void UnterschiedMerken(const std::string& schluessel);
    // The one read/compare/write protocol behind every typed exchange: a value equal to
    // its default is removed on writing unless AllesSchreiben.
    template <typename T, typename Lesen, typename Schreiben>
    void Austauschen(T& wert, const std::string& schluessel, const T& vorgabe, Lesen lesen, Schreiben schreiben);
    std::vector<std::string> ListeLesen(const std::string& schluessel);
};

// Boolean text forms of the settings files: "true"/"false"; reading takes "TRUE" or "1"
// in any case as true and every other text as false.
std::string BooleanAlsText(bool wert);
bool BooleanAusText(const std::string& text);

// The text form of a Double in settings files: shortest exact digits with ',' as the
// decimal separator. Reading accepts ',' or '.'; false when the text is no number.
std::string DoubleAlsText(double wert);
bool DoubleAusText(const std::string& text, double& wert);

// True when the lists differ in count or in any item (exact comparison).
bool ListenVerschieden(const std::vector<std::string>& a, const std::vector<std::string>& b);

}  // namespace km
