// The window layer's Qt print backend: the system's printers through Qt's print
// support, or PDF output to a file. A file is written beside its target under a
// temporary name and renamed into place only when the job ends complete; a job given up
// leaves no file. The Qt window backend makes one and installs it for as long as it
// lives; it can also live on its own (tests).
#pragma once

#include <memory>

#include "forms/printer.h"

class QPainter;
class QPrinter;

namespace km {

class tAtomareDatei;

class tQtDruckschicht : public tDruckschicht {
  public:
    // Installs itself as the print backend; the destructor gives up a running job and
    // uninstalls.
    tQtDruckschicht();
    ~tQtDruckschicht() override;

    std::vector<std::string> DruckerListe() override;
    tDruckerseite Seite(const std::string& drucker, const std::string& ausgabedatei) override;
    std::int32_t TextBreite(const std::string& drucker, const std::string& ausgabedatei, const tSchrift& schrift,
                            std::string_view utf8) override;
    tCanvas* Beginnen(const std::string& drucker, const std::string& ausgabedatei, const std::string& titel) override;
    bool NeueSeite() override;
    bool Beenden() override;
    void Abbrechen() override;
    bool EinrichtungZeigen(std::string& drucker, std::string& ausgabedatei) override;

  private:
    void Aufraeumen();
    std::unique_ptr<QPrinter> drucker_;
    std::unique_ptr<QPainter> maler_;
    std::unique_ptr<tCanvas> canvas_;
    std::unique_ptr<tAtomareDatei> datei_;
    tDruckschicht* vorherige_ = nullptr;
};

}  // namespace km
