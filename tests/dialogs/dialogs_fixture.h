// Tests of the graphical program's services and settings: a fresh temporary firm
// directory with the core state reset, the settings records reset, and the recording
// fake window backend that answers every message box from a script.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "dialogs/settings_record.h"
#include "editor/markup_colours.h"
#include "forms/fake_backend.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "support/firm_fixture.h"

namespace km::test {

class DialogeTest : public FirmaTest {
  protected:
    void SetUp() override {
        FirmaTest::SetUp();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        EinstellungenInitialisieren();
        ZusatzfarbenInitialisieren();
        attrappe = std::make_unique<tFensterschichtAttrappe>();
    }
    void TearDown() override {
        attrappe.reset();
        EinstellungenInitialisieren();
        FirmaTest::TearDown();
    }
    std::unique_ptr<tFensterschichtAttrappe> attrappe;
};

}  // namespace km::test
