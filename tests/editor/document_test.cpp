#include <gtest/gtest.h>

#include "fake_window.h"

namespace km {
namespace {

using test::TTestEditor;

TEST(Dokument, NeuesDokument) {
    TTestEditor e;
    e.Einrichten();
    EXPECT_EQ(e.ZeilenanzahlLesen(), 1);
    EXPECT_EQ(e.Zeilen(), std::vector<std::string>{""});
    EXPECT_TRUE(e.UnbenanntLesen());
    EXPECT_FALSE(e.GeaendertLesen());
    EXPECT_EQ(e.EditOptionsLesen(), 1117u);
}

}  // namespace
}  // namespace km
