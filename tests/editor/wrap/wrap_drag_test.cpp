// Dragging soft-wrapped text: the drag's file holds the paragraph as the file would,
// without the soft breaks of the window.
#include <gtest/gtest.h>

#include "base/text/code_pages.h"
#include "wrap_fixture.h"

namespace km {
namespace {

TEST(SoftWrapDrag, TheDraggedFileHoldsTheParagraphUnwrapped) {
    test::tWrapUmgebung u;
    const std::string absatz = "Die Buchungen vom Januar 2024 sind vollstaendig erfasst";
    auto& e = u.Geladen(20, absatz + "\r\nEnde\r\n");
    ASSERT_GT(e.ZeilenanzahlLesen(), 3);
    // The paragraph's last window line is the one before "Ende".
    std::int32_t letzte = 1;
    while (letzte < e.ZeilenanzahlLesen() && e.ZeilentextLesen(letzte + 1) != "Ende") ++letzte;
    e.BlockanfangSetzen({1, 1});
    e.BlockendeSetzen({letzte, e.Zeilenlaenge(e.ZeileNachNummer(letzte)) + 1});
    e.BlockZeigen();
    e.ZiehenBeginnen();
    ZiehenAbbrechen();
    const std::filesystem::path datei = DateinameZuUtf8(e.Ziehdateiname);
    EXPECT_EQ(datei.filename(), "Die_Buchungen_vom^Januar_2.txt");
    std::ifstream ein(datei, std::ios::binary);
    const std::string inhalt((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
    EXPECT_EQ(inhalt, absatz);
}

}  // namespace
}  // namespace km
