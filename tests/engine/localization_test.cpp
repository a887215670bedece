/*
 * Checks how Localization builds its table from JSON, from a folder of files or a single text, and
 * what it answers for missing terms and languages.
 */
#include <gtest/gtest.h>

#include "engine/i18n/localization.h"
#include "support/temp_dir.h"

namespace {

TEST(Localization, TablesOfAFolderAddUpAndMissingTermsTranslateToNothing) {
    TempDir dir;
    dir.write(
        "a-game.json",
        R"({"languages": ["English", "Arabic"], "terms": {"LOADING": {"English": "LOADING", "Arabic": "جار التحميل"}}})");
    dir.write("b-levels.json",
              R"({"languages": ["English", "French"], "terms": {"T1": {"English": "Sun", "French": "Soleil"}}})");
    dir.write("c-broken.json", R"({"languages": "English"})");
    engine::Localization loc;
    // One bad file does not stop the others: the error names it, while the terms of the two good
    // files are there below.
    const std::string faults = loc.loadFolder(dir.str()).error();
    EXPECT_NE(faults.find("c-broken.json"), std::string::npos) << faults;
    // English is declared in both files but listed once, and the rest follow in the order in which
    // the files name them.
    EXPECT_EQ(loc.languages(), (std::vector<std::string>{"English", "Arabic", "French"}));
    EXPECT_EQ(loc.translate("LOADING"), "LOADING");
    EXPECT_EQ(loc.translate("T1"), "Sun");
    EXPECT_EQ(loc.translate("NO_SUCH_TERM"), "");
    int changes = 0;
    loc.subscribe([&] { ++changes; });
    ASSERT_TRUE(loc.setCurrentLanguage("French"));
    EXPECT_EQ(loc.translate("T1"), "Soleil");
    EXPECT_EQ(loc.translate("LOADING"), "");  // no French text for it
    EXPECT_FALSE(loc.setCurrentLanguage("Klingon"));
    EXPECT_EQ(loc.currentLanguage(), "French");
    // The switch to French counts; the refused one to Klingon leaves the language alone and
    // notifies nobody.
    EXPECT_EQ(changes, 1);
}

TEST(Localization, ATableNamingAnUndeclaredLanguageIsRefusedWhole) {
    engine::Localization loc;
    const std::string err =
        loc.loadText(R"({"languages": ["English"], "terms": {"X": {"English": "x", "Dutch": "y"}}})").error();
    EXPECT_NE(err.find("unknown language Dutch"), std::string::npos) << err;
    // Even the valid English text of X is dropped, so no half of a faulty table is kept.
    EXPECT_FALSE(loc.hasTerm("X"));
}

}  // namespace
