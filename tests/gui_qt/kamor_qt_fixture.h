// kamor in-process on the Qt backend, in a renamed copy of the sample firm below a
// temporary directory of the test's own, started through the program's own start
// routine with the build's program directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "forms/qt/qt_backend.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/record/booking_record_form.h"
#include "gui/main_window.h"

namespace km {

class KamorQtTest : public ::testing::Test {
  protected:
    std::filesystem::path Wurzel, Firma, Vorher;
    tQtFensterschicht* Schicht = nullptr;
    tKamorHauptfenster* Fenster = nullptr;

    // A new temporary directory `Wurzel` (its name begins with `vorsilbe`), the renamed
    // copy of the sample firm in it as `Firma`, and the Qt window layer. An immediate end
    // of kamor ends nothing; a test that wants its status sets `SofortBeenden` after this.
    void MusterfirmaAnlegen(const std::string& vorsilbe);
    // kamor started in the firm directory; the start-up job, which runs at the first
    // showing, is waited for.
    void KamorStartenUndAbwarten();
    // Events handled until no job runs and its thread is gone. A real run of the sample
    // firm under the sanitizers on a loaded machine takes far longer than a window takes
    // to react.
    bool JobEndeAbwarten(int sekunden = 120);
    // The booking file `name` (below the firm) opened in the bookkeeping editor as the
    // main window opens it, the events of its showing handled; nullptr when it did not
    // open.
    tKalmorenEditor* BuchungsdateiOeffnen(const std::string& name);
    // A double click of the mouse on the editor's line (from 1) opens the booking-record
    // dialog on it; the dialog, made the active window, or nullptr when it did not open.
    static tBuchungssatzFormular* BuchungssatzdialogPerDoppelklick(tKalmorenEditor& e, std::int32_t zeile);
    // kamor closed as the user closes it, the window layer and the run functions as
    // before, the directory back and the temporary one removed.
    void TearDown() override;
};

}  // namespace km
