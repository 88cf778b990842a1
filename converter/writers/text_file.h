// An output text file of the converter: collected in memory and put in place as a
// whole when it is closed, so a failed run never leaves half a file over an
// earlier one.
#pragma once

#include <string>
#include <string_view>

namespace km {

class tTextdatei {
  public:
    // Starts a new file of that name (internal text); nothing is written yet.
    void Anlegen(const std::string& name);
    void Schreiben(std::string_view text) { inhalt_.append(text); }
    void Zeichen(char c) { inhalt_.push_back(c); }
    void Zeilenende() { inhalt_.append("\r\n"); }
    // Writes the file; false when it could not be written.
    bool Schliessen();
    bool Offen() const { return offen_; }
    const std::string& Name() const { return name_; }
    const std::string& Inhalt() const { return inhalt_; }

  private:
    std::string name_;
    std::string inhalt_;
    bool offen_ = false;
};

// Writes the file; when that fails the run is told so ("Ausgabedatei ... kann nicht
// angelegt werden", result code 12) and the result is false.
bool AusgabedateiSchliessen(tTextdatei& datei);

}  // namespace km
