// Every window-layer test runs against the recording fake backend with the layer's
// state reset.
#pragma once

#include <gtest/gtest.h>

#include "base/initialisation.h"
#include "forms/fake_backend.h"
#include "forms/initialisation.h"

namespace km::test {

class FensterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BasiseinheitenInitialisieren();
        FensterschichtInitialisieren();
        attrappe = std::make_unique<tFensterschichtAttrappe>();
    }
    void TearDown() override { attrappe.reset(); }

    std::unique_ptr<tFensterschichtAttrappe> attrappe;
};

}  // namespace km::test
