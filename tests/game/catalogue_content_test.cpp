// The shipped levels themselves: they all load, cover every rule, carry translated titles,
// draw erasable pictures that can be measured, and each one can be solved by a finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/erase/erasable_surface.h"
#include "engine/erase/picture_raster.h"
#include "engine/render/sprite.h"
#include "engine/ui/widgets.h"
#include "game/data_manager.h"
#include "game/erasable_part.h"
#include "game/level_catalogue.h"
#include "game/level_components.h"
#include "game/level_manager.h"
#include "game/rules/gauges/gauges.h"
#include "game/rules/level27/prefab_level_controller_level27.h"
#include "game/rules/level40/prefab_level_controller_level40.h"
#include "game/rules/type1/prefab_level_controller_type1.h"
#include "game/rules/type2/prefab_level_controller_type2.h"
#include "game/rules/type3/prefab_level_controller_type3.h"
#include "game/tutorial_hand.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string levelsDir() { return shippedDataDir() + "/levels"; }

std::vector<std::string> levelFileNames() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(levelsDir()))
        if (e.path().extension() == ".json") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every tree of a level: the level itself and each named template.
std::vector<const engine::GameObject*> treesOf(const LoadedLevel& level) {
    std::vector<const engine::GameObject*> trees{level.entry.levelPrefab.get()};
    for (auto& [name, tree] : level.templates) trees.push_back(tree.get());
    return trees;
}

void forEachObject(const engine::GameObject& root, const std::function<void(const engine::GameObject&)>& visit) {
    visit(root);
    for (auto& child : root.children()) forEachObject(*child, visit);
}

// The rule on the level's root object, by name.
std::string ruleOf(const engine::GameObject& root) {
    auto& r = const_cast<engine::GameObject&>(root);
    if (r.getComponent<PrefabLevelControllerType1>()) return "Type1";
    if (r.getComponent<PrefabLevelControllerType2>()) return "Type2";
    if (r.getComponent<PrefabLevelControllerType3>()) return "Type3";
    if (r.getComponent<PrefabLevelControllerLevel27>()) return "Level27";
    if (r.getComponent<PrefabLevelControllerLevel40>()) return "Level40";
    return "";
}

// Number of phases of a Type 3 level, following its chain of next phases.
int phaseCount(const engine::GameObject& root) {
    int phases = 0;
    const engine::GameObject* phase = &root;
    while (phase && phases < 10) {
        auto* rule = const_cast<engine::GameObject*>(phase)->getComponent<PrefabLevelControllerType3>();
        if (!rule) break;
        ++phases;
        if (rule->isThisFinalPhase) return phases;
        phase = rule->nextPhasePrefab.get();
    }
    return -1;  // a chain that does not end in a final phase
}

class ShippedLevels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game_ = new HeadlessGame();
        ComponentRegistry registry;
        registerGameComponents(registry);
        levels_ = new std::vector<LoadedLevel>(
            withPlayableRules(loadLevelCatalogue(levelsDir(), shippedDataDir(), registry)));
        loadLog_ = new std::vector<std::string>(game_->logLines());
    }
    static void TearDownTestSuite() {
        delete levels_;
        delete loadLog_;
        delete game_;
    }
    static const std::vector<LoadedLevel>& levels() { return *levels_; }

    static HeadlessGame* game_;
    static std::vector<LoadedLevel>* levels_;
    static std::vector<std::string>* loadLog_;
};
HeadlessGame* ShippedLevels::game_ = nullptr;
std::vector<LoadedLevel>* ShippedLevels::levels_ = nullptr;
std::vector<std::string>* ShippedLevels::loadLog_ = nullptr;

TEST_F(ShippedLevels, EveryFileLoadsAndPlaysWithoutAFault) {
    auto files = levelFileNames();
    EXPECT_GE(files.size(), 24u);
    ASSERT_EQ(levels().size(), files.size()) << "a level file was refused:\n" << testing::PrintToString(*loadLog_);
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(levels()[i].file, files[i]);
    for (auto& line : *loadLog_) {
        EXPECT_EQ(line.find("skipped"), std::string::npos) << line;
        EXPECT_EQ(line.find("refused"), std::string::npos) << line;
    }
}

// The mix the catalogue is built to: each general rule six times or more, the special ones
// and each gauge at least twice, phased levels four times, two of them in three or more phases.
TEST_F(ShippedLevels, CoverEveryRuleAndGaugeWithPhasedLevelsOfThreePhases) {
    std::map<std::string, int> rules;
    int phased = 0, longPhased = 0, breadGauges = 0, clothGauges = 0;
    for (auto& level : levels()) {
        auto& root = *level.entry.levelPrefab;
        std::string rule = ruleOf(root);
        EXPECT_FALSE(rule.empty()) << level.file << " has no judging rule on its root";
        ++rules[rule];
        if (rule == "Type3") {
            int phases = phaseCount(root);
            EXPECT_GT(phases, 0) << level.file << ": its phases never reach a final phase";
            if (phases >= 2) ++phased;
            if (phases >= 3) ++longPhased;
        }
        auto& r = const_cast<engine::GameObject&>(root);
        if (auto* g = r.getComponent<PrefabLevelControllerLevel18Plugin>()) {
            ++breadGauges;
            EXPECT_TRUE(g->breadSmall && g->breadBig && g->number && g->kim) << level.file;
        }
        if (auto* g = r.getComponent<PrefabLevelControllerNewLevel3Plugin>()) {
            ++clothGauges;
            EXPECT_TRUE(g->cloth && g->kim) << level.file;
        }
    }
    for (const char* rule : {"Type1", "Type2", "Type3"}) EXPECT_GE(rules[rule], 6) << rule;
    for (const char* rule : {"Level27", "Level40"}) EXPECT_GE(rules[rule], 2) << rule;
    EXPECT_GE(phased, 4) << "Type 3 levels of two phases or more";
    EXPECT_GE(longPhased, 2) << "Type 3 levels of three phases or more";
    EXPECT_GE(breadGauges, 2);
    EXPECT_GE(clothGauges, 2);
}

TEST_F(ShippedLevels, FirstLevelsTeachWithTheGeneralRuleAndAHand) {
    ASSERT_GE(levels().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        auto& level = levels()[i];
        if (i < 3) {
            EXPECT_EQ(ruleOf(*level.entry.levelPrefab), "Type1") << level.file;
        }
        int hands = 0;
        forEachObject(*level.entry.levelPrefab, [&](const engine::GameObject& o) {
            if (const_cast<engine::GameObject&>(o).getComponent<DeactiveHandPrefab>()) ++hands;
        });
        EXPECT_EQ(hands, 1) << level.file;
    }
}

// A picture of a level tree: a sprite or an erasable part, where it stands and how big.
struct Picture {
    std::string name;
    engine::Vec3 position;
    engine::Vec2 size;
};

std::vector<Picture> picturesOf(const engine::GameObject& tree) {
    std::vector<Picture> out;
    std::function<void(const engine::GameObject&)> visit = [&](const engine::GameObject& o) {
        auto& obj = const_cast<engine::GameObject&>(o);
        if (auto* part = obj.getComponent<ErasablePart>()) {
            if (auto* surface = part->surface()) out.push_back({o.name(), o.position(), surface->size});
            for (size_t i = 3; i < o.childCount(); ++i) visit(*o.children()[i]);  // past Surface, Slot and Tint
            return;
        }
        if (auto* sprite = obj.getComponent<engine::Sprite>()) out.push_back({o.name(), o.position(), sprite->size});
        for (auto& child : o.children()) visit(*child);
    };
    visit(tree);
    return out;
}

const Picture* findPicture(const std::vector<Picture>& pictures, const std::string& name) {
    for (auto& p : pictures)
        if (p.name == name) return &p;
    return nullptr;
}

bool samePlace(const Picture& a, const Picture& b) {
    return std::abs(a.position.x - b.position.x) < 1 && std::abs(a.position.y - b.position.y) < 1 &&
           std::abs(a.size.x - b.size.x) < 1 && std::abs(a.size.y - b.size.y) < 1;
}

bool overlap(const Picture& a, const Picture& b) {
    return std::abs(a.position.x - b.position.x) * 2 < a.size.x + b.size.x &&
           std::abs(a.position.y - b.position.y) * 2 < a.size.y + b.size.y;
}

std::set<std::string> namesOf(const PartList& parts) {
    std::set<std::string> names;
    for (auto& part : parts)
        if (part) names.insert(part->gameObject()->name());
    return names;
}

// Level 1 shows the gesture on its answer; later hands show only the rubbing, away from
// every part, so that they never give the answer away.
TEST_F(ShippedLevels, TutorialHandsShowTheGestureFirstAndThenOnlyTheMechanic) {
    ASSERT_GE(levels().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        auto& level = levels()[i];
        auto& root = *level.entry.levelPrefab;
        std::vector<Picture> hands, parts;
        forEachObject(root, [&](const engine::GameObject& o) {
            auto& obj = const_cast<engine::GameObject&>(o);
            if (obj.getComponent<DeactiveHandPrefab>())
                if (auto* sprite = obj.getComponent<engine::Sprite>())
                    hands.push_back({o.name(), o.position(), sprite->size});
            if (auto* part = obj.getComponent<ErasablePart>())
                if (part->surface()) parts.push_back({o.name(), o.position(), part->surface()->size});
        });
        ASSERT_EQ(hands.size(), 1u) << level.file;
        std::set<std::string> targets;
        if (auto* t1 = root.getComponent<PrefabLevelControllerType1>()) targets = namesOf(t1->deleteThis);
        if (auto* t2 = root.getComponent<PrefabLevelControllerType2>()) targets = namesOf(t2->deleteThis);
        int onTargets = 0, onParts = 0;
        for (auto& part : parts)
            if (overlap(hands[0], part)) {
                ++onParts;
                if (targets.count(part.name)) ++onTargets;
            }
        if (i == 0) {
            EXPECT_GT(onTargets, 0) << level.file << ": the first hand rubs the answer to show the gesture";
        } else {
            EXPECT_EQ(onParts, 0) << level.file << ": the hand lies on a part and gives the answer away";
        }
    }
}

// What the player left standing stays where it was from one phase to the next and into the
// win picture, and nothing turns up out of nowhere between phases. A pick-one or a poll ends
// on its own picture: one win picture could not show every choice.
TEST_F(ShippedLevels, PropsStayWhereTheyWereAcrossPhasesAndIntoTheWin) {
    for (auto& level : levels()) {
        SCOPED_TRACE(level.file);
        const engine::GameObject* tree = level.entry.levelPrefab.get();
        for (int phase = 1; tree && phase <= 10; ++phase) {
            auto& node = const_cast<engine::GameObject&>(*tree);
            std::set<std::string> targets, kept;
            std::shared_ptr<const engine::GameObject> next, win;
            if (auto* r = node.getComponent<PrefabLevelControllerType1>()) {
                targets = namesOf(r->deleteThis), kept = namesOf(r->dontDeleteThis), win = r->winPrefab;
            } else if (auto* r = node.getComponent<PrefabLevelControllerType2>()) {
                targets = namesOf(r->deleteThis), kept = namesOf(r->dontDeleteThis), win = r->winPrefab;
            } else if (auto* r = node.getComponent<PrefabLevelControllerType3>()) {
                targets = namesOf(r->deleteThis), kept = namesOf(r->dontDeleteThis);
                (r->isThisFinalPhase ? win : next) = r->isThisFinalPhase ? r->winPrefab : r->nextPhasePrefab;
            } else if (auto* r = node.getComponent<PrefabLevelControllerLevel27>()) {
                EXPECT_FALSE(r->winPrefab) << "a pick-one level with one win picture for every choice";
            } else if (auto* r = node.getComponent<PrefabLevelControllerLevel40>()) {
                EXPECT_FALSE(r->winPrefab) << "a poll with one win picture for every choice";
            }
            auto here = picturesOf(*tree);
            if (next) {
                auto there = picturesOf(*next);
                for (auto& p : here) {
                    if (targets.count(p.name)) continue;
                    auto* q = findPicture(there, p.name);
                    EXPECT_TRUE(q && samePlace(p, *q))
                        << "phase " << phase << ": " << p.name << " is gone or moved in the next phase";
                }
                for (auto& q : there) {
                    auto* p = findPicture(here, q.name);
                    EXPECT_TRUE(p && samePlace(*p, q))
                        << "phase " << phase + 1 << ": " << q.name << " comes out of nowhere";
                }
            }
            if (win) {
                auto shown = picturesOf(*win);
                for (auto& name : kept) {
                    auto* p = findPicture(here, name);
                    auto* q = findPicture(shown, name);
                    ASSERT_NE(p, nullptr) << name;
                    EXPECT_TRUE(q && samePlace(*p, *q))
                        << name << " is kept by the player but gone or moved in the win picture";
                }
            }
            tree = next.get();
        }
    }
}

TEST_F(ShippedLevels, PollOptionsNameTheirAnalyticsEventInCapitals) {
    const std::regex caps("[A-Z][A-Z0-9_]*");
    for (auto& level : levels()) {
        auto* poll = level.entry.levelPrefab->getComponent<PrefabLevelControllerLevel40>();
        if (!poll) continue;
        EXPECT_GE(poll->deleteThis.size(), 3u) << level.file;
        for (auto& option : poll->deleteThis) {
            ASSERT_TRUE(option) << level.file;
            EXPECT_TRUE(std::regex_match(option->gameObject()->name(), caps))
                << level.file << ": option " << option->gameObject()->name();
        }
    }
}

TEST_F(ShippedLevels, TitlesAreTranslatedIntoEveryLanguage) {
    std::ifstream in(shippedDataDir() + "/i18n/terms.json");
    auto table = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(table.is_discarded());
    auto languages = table["languages"].get<std::vector<std::string>>();
    for (const char* needed : {"English", "Arabic"})
        EXPECT_NE(std::find(languages.begin(), languages.end(), needed), languages.end()) << needed;
    EXPECT_GE(languages.size(), 4u);

    std::set<std::string> titles;
    for (auto& level : levels()) {
        const std::string& term = level.entry.titleTerm;
        EXPECT_TRUE(titles.insert(term).second) << level.file << " repeats the title " << term;
        ASSERT_TRUE(table["terms"].contains(term)) << level.file << ": " << term << " has no translations";
        auto& row = table["terms"][term];
        std::string english = row.value("English", "");
        EXPECT_FALSE(english.empty()) << term;
        for (auto& language : languages) {
            std::string text = row.value(language, "");
            EXPECT_FALSE(text.empty()) << term << " in " << language;
            if (language != "English") {
                EXPECT_NE(text, english) << term << " in " << language << " is still English";
            }
        }
        // Arabic letters live in U+0600..U+06FF, whose UTF-8 lead bytes are 0xD8..0xDB.
        std::string arabic = row.value("Arabic", "");
        EXPECT_TRUE(std::any_of(arabic.begin(), arabic.end(),
                                [](char c) {
                                    auto b = static_cast<unsigned char>(c);
                                    return b >= 0xD8 && b <= 0xDB;
                                }))
            << term << " has no Arabic letters";
    }
}

// The erased fraction counts visible pixels, so a part drawn half see-through would read as
// half erased long before it looks it. Edges may be soft; the body must be solid.
TEST_F(ShippedLevels, ErasablePicturesAreSolidWhereTheyShow) {
    std::set<std::string> checked;
    int parts = 0;
    for (auto& level : levels()) {
        for (auto* tree : treesOf(level)) {
            forEachObject(*tree, [&](const engine::GameObject& o) {
                auto* surface = const_cast<engine::GameObject&>(o).getComponent<engine::ErasableSurface>();
                if (!surface) return;
                ++parts;
                std::string key =
                    surface->picture + "@" + std::to_string(surface->size.x) + "x" + std::to_string(surface->size.y);
                if (!checked.insert(key).second) return;
                auto picture =
                    engine::rasterisePicture(shippedDataDir() + "/" + surface->picture,
                                             static_cast<int>(surface->size.x), static_cast<int>(surface->size.y));
                ASSERT_TRUE(picture.ok()) << level.file << ": " << picture.error();
                auto& img = picture.value();
                int visible = 0, solid = 0;
                for (int y = 0; y < img.height; ++y)
                    for (int x = 0; x < img.width; ++x) {
                        auto a = img.alphaAt(x, y);
                        if (a > 16) ++visible;
                        if (a >= 224) ++solid;
                    }
                EXPECT_GT(visible, 0) << level.file << ": " << surface->picture << " shows nothing";
                EXPECT_GE(solid, visible * 9 / 10) << level.file << ": " << surface->picture << " is see-through";
            });
        }
    }
    EXPECT_GT(parts, 0) << "no erasable part found; the surfaces are not where this test looks";
}

// Plays the shipped levels through the pointer, as a player would: press, rub, lift.
class SolvingShippedLevels : public ::testing::Test {
protected:
    void SetUp() override {
        game.startShippedGame();
        ASSERT_TRUE(game.runUntil(
            [] { return LevelManager::instance && LevelManager::instance->gameObject()->childCount() > 0; }));
    }

    engine::GameObject* levelRoot() {
        if (!LevelManager::instance) return nullptr;
        auto* holder = LevelManager::instance->gameObject();
        for (size_t i = holder->childCount(); i-- > 0;)
            if (!holder->child(i)->pendingDestroy()) return holder->child(i);
        return nullptr;
    }

    // Each level on a fresh screen, as the developer level jump gives it: the popups that
    // the last win brought up would cover the picture, and a finger on them erases nothing.
    void loadLevel(int number) {
        DataManager::setCurrentLevel(number);
        game.rt->world.requestReload();
        game.frame();
        ASSERT_TRUE(game.runUntil([this] { return levelRoot() != nullptr; })) << "level " << number << " never came";
        game.frames(2);
    }

    // A rub over the part's picture, row by row, close enough for the round brush to leave nothing.
    std::vector<engine::Vec2> rubOver(ErasablePart& part) {
        auto* surface = part.surface();
        engine::Vec3 centre = surface->gameObject()->position();
        engine::Vec3 scale = surface->gameObject()->lossyScale();
        float halfW = surface->size.x * scale.x / 2, halfH = surface->size.y * scale.y / 2;
        std::vector<engine::Vec2> path;
        float inset = 12, step = 36;
        bool leftToRight = true;
        for (float y = centre.y + halfH - inset; y >= centre.y - halfH + inset - step + 1; y -= step) {
            float row = std::max(y, centre.y - halfH + inset);
            float a = centre.x - halfW + inset, b = centre.x + halfW - inset;
            path.push_back(screenAt({leftToRight ? a : b, row}));
            path.push_back(screenAt({leftToRight ? b : a, row}));
            leftToRight = !leftToRight;
        }
        return path;
    }

    engine::Vec2 screenAt(engine::Vec2 world) { return game.rt->camera.worldToScreen({world.x, world.y, 0}); }

    // Finger down at the first point and along the rest, in small steps so every frame
    // erases a short stretch; the finger stays down.
    void rub(const std::vector<engine::Vec2>& points) {
        ASSERT_FALSE(points.empty());
        auto& pointer = game.rt->pointer;
        pointer.pushDown(points.front());
        game.frame();
        for (size_t i = 1; i < points.size(); ++i) {
            engine::Vec2 from = points[i - 1], to = points[i];
            float dx = to.x - from.x, dy = to.y - from.y;
            int steps = std::max(1, static_cast<int>(std::sqrt(dx * dx + dy * dy) / 20));
            for (int k = 1; k <= steps; ++k) {
                pointer.pushMove({from.x + dx * k / steps, from.y + dy * k / steps});
                game.frame();
            }
        }
        lastPoint_ = points.back();
    }
    void lift() {
        game.rt->pointer.pushUp(lastPoint_);
        game.frame();
    }
    void stroke(const std::vector<engine::Vec2>& points) {
        rub(points);
        lift();
    }

    std::vector<engine::Vec2> rubAll(const PartList& parts) {
        std::vector<engine::Vec2> path;
        for (auto& part : parts) {
            auto rub = rubOver(*part);
            path.insert(path.end(), rub.begin(), rub.end());
        }
        return path;
    }

    // The solution that the rule on the loaded level asks for. Between targets of one stroke
    // the finger goes straight, so a layout must keep its protected parts off those lines.
    void playSolution() {
        auto* root = levelRoot();
        ASSERT_NE(root, nullptr);
        if (auto* rule = root->getComponent<PrefabLevelControllerType1>()) return stroke(rubAll(rule->deleteThis));
        if (auto* rule = root->getComponent<PrefabLevelControllerType2>()) {
            PartList targets = rule->deleteThis;
            for (auto& target : targets) stroke(rubOver(*target));
            return;
        }
        if (root->getComponent<PrefabLevelControllerType3>()) {
            for (int phase = 0; phase < 5; ++phase) {
                auto* current = levelRoot();
                auto* rule = current ? current->getComponent<PrefabLevelControllerType3>() : nullptr;
                if (!rule) return;
                bool last = rule->isThisFinalPhase;
                stroke(rubAll(rule->deleteThis));
                game.frame();  // the next phase takes the place of this one
                if (last) return;
            }
            return;
        }
        if (auto* rule = root->getComponent<PrefabLevelControllerLevel27>())
            return stroke(rubOver(*rule->deleteOneOfThis.front()));
        if (auto* rule = root->getComponent<PrefabLevelControllerLevel40>())
            return stroke(rubOver(*rule->deleteThis.front()));
        FAIL() << "no rule on " << root->name();
    }

    // The catalogue position of the first level whose root carries T, or -1.
    template <class T>
    int levelWith() {
        for (size_t i = 0; i < game.catalogue().size(); ++i)
            if (game.catalogue()[i].entry.levelPrefab->getComponent<T>()) return static_cast<int>(i);
        return -1;
    }

    HeadlessGame game{1.0 / 60.0};
    engine::Vec2 lastPoint_{};
};

TEST_F(SolvingShippedLevels, EachLevelIsSolvedByRubbingItsSolutionAndCountsOnce) {
    int count = static_cast<int>(levelFileNames().size());
    for (int number = 1; number <= count; ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        loadLevel(number);
        int played = DataManager::levelPlayed();
        playSolution();
        game.frames(3);
        EXPECT_EQ(DataManager::currentLevel(), number + 1);
        EXPECT_EQ(DataManager::levelPlayed(), played + 1);
        // More lifts on the finished picture must not count the level again.
        game.rt->pointer.pushDown(screenAt({0, 0}));
        game.frame();
        game.rt->pointer.pushUp(screenAt({0, 0}));
        game.frames(3);
        EXPECT_EQ(DataManager::currentLevel(), number + 1);
        EXPECT_EQ(DataManager::levelPlayed(), played + 1);
    }
}

// Where a needle points, as a compass angle: 0 straight up, positive to the right.
float needleAngle(const engine::GameObject& needle) {
    engine::Vec3 up = needle.rotation().rotate({0, 1, 0});
    return std::atan2(up.x, up.y) * 180.0f / 3.14159265f;
}

// The dials are drawn for the gauges' formulas: the scale's marks run from 0 g at -100
// degrees to 100 g at +100 degrees, the small part weighing 20 g and the big one 80 g; the
// washing meter runs from dirty at +50 degrees to clean at -50. While the finger rubs the
// level's answer the needle moves to the mark the answer stands for, and a win picture
// that shows the weight shows the weight the player made.
TEST_F(SolvingShippedLevels, NeedlesPointAtTheMarksDrawnOnTheirDials) {
    int scales = 0, meters = 0;
    for (size_t i = 0; i < game.catalogue().size(); ++i) {
        auto& prefab = *game.catalogue()[i].entry.levelPrefab;
        bool scale = prefab.getComponent<PrefabLevelControllerLevel18Plugin>() != nullptr;
        bool meter = prefab.getComponent<PrefabLevelControllerNewLevel3Plugin>() != nullptr;
        if (!scale && !meter) continue;
        SCOPED_TRACE(game.catalogue()[i].file);
        loadLevel(static_cast<int>(i) + 1);
        auto* rule = levelRoot()->getComponent<PrefabLevelControllerType1>();
        ASSERT_NE(rule, nullptr) << "a gauge beside the erase-these rule";
        std::set<std::string> answer = namesOf(rule->deleteThis);
        if (auto* gauge = levelRoot()->getComponent<PrefabLevelControllerLevel18Plugin>()) {
            ++scales;
            ASSERT_TRUE(gauge->kim && gauge->number && gauge->breadBig && gauge->breadSmall);
            EXPECT_NEAR(needleAngle(*gauge->kim), 100, 2);  // at rest: the full 100 g
            int grams = 100 - (answer.count(gauge->breadSmall->gameObject()->name()) ? 20 : 0) -
                        (answer.count(gauge->breadBig->gameObject()->name()) ? 80 : 0);
            rub(rubAll(rule->deleteThis));
            EXPECT_NEAR(needleAngle(*gauge->kim), grams * 2 - 100, 2);
            auto* weight = gauge->number->getComponent<engine::ui::Text>();
            ASSERT_NE(weight, nullptr);
            EXPECT_EQ(weight->text, std::to_string(grams) + " g");
            std::string numberName = gauge->number->name();
            bool hasWinPicture = rule->winPrefab != nullptr;
            lift();
            game.frames(2);
            ASSERT_EQ(DataManager::currentLevel(), static_cast<int>(i) + 2) << "the answer solves the level";
            engine::ui::Text* shown = nullptr;
            forEachObject(*levelRoot(), [&](const engine::GameObject& o) {
                if (o.name() == numberName) shown = const_cast<engine::GameObject&>(o).getComponent<engine::ui::Text>();
            });
            if (hasWinPicture) {
                ASSERT_NE(shown, nullptr) << "the win picture shows no weight on the scale's label";
                EXPECT_EQ(shown->text, std::to_string(grams) + " g");
            }
        } else if (auto* washing = levelRoot()->getComponent<PrefabLevelControllerNewLevel3Plugin>()) {
            ++meters;
            ASSERT_TRUE(washing->kim && washing->cloth);
            EXPECT_TRUE(answer.count(washing->cloth->gameObject()->name())) << "the meter follows the answer";
            EXPECT_NEAR(needleAngle(*washing->kim), 50, 2);  // at rest: dirty
            rub(rubOver(*washing->cloth));
            EXPECT_NEAR(needleAngle(*washing->kim), -50, 2);
            lift();
        }
    }
    EXPECT_GT(scales, 0);
    EXPECT_GT(meters, 0);
}

}  // namespace
