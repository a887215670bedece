#include <gtest/gtest.h>

#include "engine/core/utf8.h"
#include "engine/i18n/bidi.h"
#include "engine/i18n/localization.h"

namespace {

using engine::decodeUtf8;
using engine::encodeUtf8;
using engine::prepareRightToLeft;

TEST(Utf8, MalformedBytesBecomeReplacementCharactersAndNeverOverrun) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9", U"\u00E9"},                            // é
        {"\xE1\xBA\xA1", U"\u1EA1"},                        // ạ, a Vietnamese letter
        {"\xF0\x9F\x98\x80", U"\U0001F600"},                // outside the basic plane
        {"\xC3", U"\uFFFD"},                                // cut short at the end
        {"\xE1\xBA", U"\uFFFD\uFFFD"},                      // cut short: each byte replaced
        {"\x80z", U"\uFFFDz"},                              // stray continuation byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong slash
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate half
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xFFok", U"\uFFFDok"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.bytes;
}

TEST(Utf8, EncodingIsTheInverseOfDecoding) {
    const std::string samples[] = {"", "Level 12", "Màn chơi", "المستوى", "\xF0\x9F\x8E\x89"};
    for (const std::string& s : samples) EXPECT_EQ(encodeUtf8(decodeUtf8(s)), s);
}

// Only the order changes: the letters keep their own codes (the renderer shapes them), and a
// mark stays next to its letter, so reading a run back gives the text as written.
TEST(RightToLeftText, LinesRunInVisualOrderWithTheLettersAsWritten) {
    struct Case {
        const char* what;
        std::u32string logical;
        std::u32string visual;
    };
    const Case cases[] = {
        // "Level 12": the number keeps its digit order and lands on the left.
        {"word and number", U"\u0627\u0644\u0645\u0633\u062A\u0648\u0649 12",
         U"12 \u0649\u0648\u062A\u0633\u0645\u0644\u0627"},
        // A number before the word stays on the right of it.
        {"number first", U"12 \u0628\u0627\u0628", U"\u0628\u0627\u0628 12"},
        // Lam and alef stay two letters: the font's own ligature is the shaper's business.
        {"lam-alef", U"\u0644\u0627", U"\u0627\u0644"},
        // A vowel mark follows its letter in reading order, so it precedes it once turned.
        {"vowel mark", U"\u0628\u064E\u0627", U"\u0627\u064E\u0628"},
        // Brackets are left for the shaper to mirror.
        {"brackets", U"(\u0628)", U")\u0628("},
        {"latin only", U"OK", U"OK"},
        {"latin word inside", U"\u0628 OK", U"OK \u0628"},
        {"two lines", U"\u0628\u0627\n12", U"\u0627\u0628\n12"},
        {"empty", U"", U""},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(prepareRightToLeft(encodeUtf8(c.logical))), c.visual) << c.what;
}

TEST(RightToLeftText, TranslationsOfRightToLeftLanguagesComePreparedOthersAsWritten) {
    engine::Localization loc;
    ASSERT_TRUE(loc.loadText(R"({"languages": ["English", "Arabic", "Vietnamese"],
        "terms": {"Level": {"English": "Level", "Arabic": "المستوى", "Vietnamese": "Màn"},
                  "Door": {"English": "door", "Arabic": "باب"},
                  "ArabicName": {"English": "باب OK", "Arabic": "باب"}}})"));
    EXPECT_EQ(loc.translate("Level"), "Level");
    // An Arabic word quoted in an English text is turned; the English line keeps its order.
    EXPECT_EQ(loc.translate("ArabicName"), encodeUtf8(U"\u0628\u0627\u0628 OK"));
    ASSERT_TRUE(loc.setCurrentLanguage("Arabic"));
    EXPECT_EQ(loc.translate("Level"), encodeUtf8(U"\u0649\u0648\u062A\u0633\u0645\u0644\u0627"));
    EXPECT_EQ(loc.translate("Door"), encodeUtf8(U"\u0628\u0627\u0628"));
    ASSERT_TRUE(loc.setCurrentLanguage("Vietnamese"));
    EXPECT_EQ(loc.translate("Level"), "Màn");
    EXPECT_EQ(loc.translate("Door"), "");
}

// A text is prepared once, at its first use: asking again, after other languages or
// after a later table repeats the term, never turns it a second time.
TEST(RightToLeftText, ATranslationAskedAgainComesAsItCameTheFirstTime) {
    engine::Localization loc;
    ASSERT_TRUE(loc.loadText(R"({"languages": ["English", "Arabic"],
        "terms": {"Level": {"English": "Level", "Arabic": "المستوى"},
                  "Name": {"English": "باب OK", "Arabic": "باب 12"}}})"));
    const std::string level = encodeUtf8(U"\u0649\u0648\u062A\u0633\u0645\u0644\u0627");
    const std::string quoted = encodeUtf8(U"\u0628\u0627\u0628 OK");
    const std::string numbered = encodeUtf8(U"12 \u0628\u0627\u0628");
    struct Step {
        const char* language;
        const char* term;
        std::string expected;
    };
    const Step steps[] = {
        {"Arabic", "Level", level},  {"Arabic", "Level", level},   {"English", "Name", quoted},
        {"English", "Name", quoted}, {"Arabic", "Name", numbered}, {"English", "Level", "Level"},
        {"Arabic", "Level", level},  {"English", "Name", quoted},  {"Arabic", "Name", numbered},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(loc.setCurrentLanguage(s.language));
        EXPECT_EQ(loc.translate(s.term), s.expected) << s.language << " " << s.term;
    }
    ASSERT_TRUE(loc.loadText(R"({"languages": ["Arabic"], "terms": {"Level": {"Arabic": "باب"}}})"));
    ASSERT_TRUE(loc.setCurrentLanguage("Arabic"));
    EXPECT_EQ(loc.translate("Level"), encodeUtf8(U"\u0628\u0627\u0628"));
    EXPECT_EQ(loc.translate("Level"), encodeUtf8(U"\u0628\u0627\u0628"));
}

TEST(LanguageChanges, ADroppedSubscriptionIsNotCalledAndMayOutliveItsSource) {
    auto loc = std::make_unique<engine::Localization>();
    ASSERT_TRUE(loc->loadText(R"({"languages": ["English", "French"], "terms": {}})"));
    int kept = 0, dropped = 0;
    engine::Localization::Subscription keep = loc->watch([&] { ++kept; });
    {
        engine::Localization::Subscription gone = loc->watch([&] { ++dropped; });
        loc->setCurrentLanguage("French");
    }
    loc->setCurrentLanguage("English");
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(dropped, 1);
    // A listener that ends another listener's subscription while they are notified.
    engine::Localization::Subscription victim;
    int victimCalls = 0;
    engine::Localization::Subscription killer = loc->watch([&] { victim.reset(); });
    victim = loc->watch([&] { ++victimCalls; });
    loc->setCurrentLanguage("French");
    EXPECT_EQ(victimCalls, 0);
    loc.reset();
    EXPECT_FALSE(keep.active());
    keep.reset();  // nothing left to end: must not touch the gone table
}

}  // namespace
