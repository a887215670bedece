#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// jpeglib.h needs FILE declared before it.
#include <jpeglib.h>

#include "engine/http/http_client.h"
#include "engine/http/web_picture_download.h"
#include "engine/loopback_http_server.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/web_picture_decode.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"
#include "engine/ui/widgets.h"
#include "net/remote_config_manager.h"
#include "platform/cc_push.h"
#include "platform/morgame_popup_link.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

// A seed of the downloaded-picture fuzz target, made by tools/hostile-pictures.
std::string corpusFile(const std::string& name) {
    std::ifstream in(std::string(RUBOUT_SOURCE_DIR) + "/tests/fuzz/corpus/web_picture/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A server's handler that answers every request with the same file.
loopback::Server::Handler serving(const std::string& body) {
    return [&body](const loopback::ReceivedRequest&) {
        loopback::Reply r;
        r.body = body;
        return r;
    };
}

// A picture file of the given kind and size, as a server would send it.
std::string pictureFile(const TempDir& dir, int w, int h, bool jpeg) {
    // SDL surfaces must be released with SDL_FreeSurface, so the pointer carries that function as
    // its deleter.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> s(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 30, 160, 90, 255));
    // The SDL_image calls used here write to a path, so the picture takes a detour through a file.
    // The name is fixed for each kind, and a second call with the same directory overwrites the
    // first file, whose bytes have already been returned as a string.
    const std::string path = (dir.path() / (jpeg ? "p.jpg" : "p.png")).string();
    if (jpeg) IMG_SaveJPG(s.get(), path.c_str(), 90);
    else IMG_SavePNG(s.get(), path.c_str());
    // Binary mode keeps line-end translation, where a platform has it, from altering the picture's
    // bytes.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The same file claiming another size in its header.
std::string declaring(std::string file, int w, int h) {
    // Writes v with its highest byte first, the order both formats use, filling from the last
    // position backwards. For example 20000 is 0x4E20, so with two bytes 0x20 goes to at + 1 and
    // then 0x4E to at.
    auto put = [&file](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i, v >>= 8)
            file[at + static_cast<std::size_t>(i)] = static_cast<char>(v & 0xFF);
    };
    if (file.compare(1, 3, "PNG") == 0) {
        // A PNG starts with an 8-byte signature, followed by the length and type of its first
        // chunk, 4 bytes each; the width therefore sits at offset 16 and the height at 20. The
        // chunk's checksum is not recomputed.
        put(16, static_cast<std::uint32_t>(w), 4);
        put(20, static_cast<std::uint32_t>(h), 4);
        return file;
    }
    // Starts behind the two-byte start marker and walks the JPEG segments. A segment's length
    // counts its own two bytes but not the marker, hence the step of 2 + length. The loop bound
    // keeps the size fields, at + 5 to at + 8, inside the string.
    for (std::size_t at = 2; at + 9 < file.size();) {
        const auto marker = static_cast<unsigned char>(file[at + 1]);
        const std::size_t length =
            static_cast<unsigned char>(file[at + 2]) << 8 | static_cast<unsigned char>(file[at + 3]);
        // These markers open a baseline and a progressive frame. After the length and one byte of
        // sample precision comes the height and then the width, the reverse of PNG, hence offsets
        // 5 and 7.
        if (marker == 0xC0 || marker == 0xC2) {
            put(at + 5, static_cast<std::uint32_t>(h), 2);
            put(at + 7, static_cast<std::uint32_t>(w), 2);
            return file;
        }
        at += 2 + length;
    }
    return file;
}

// The promoted game's popup on a headless engine: CC_Push, and the popup
// (hidden until shown) with its icon and name.
struct PromotionRun {
    explicit PromotionRun(const std::string& remoteApiHost = "http://127.0.0.1:8080") {
        RemoteConfigManager::forgetForNewRun();
        engine::Runtime::Options o;
        o.dataDir = dir.str();
        o.fixedStep = 1.0 / 60.0;
        // Like a local backend: the icon servers of these tests are on loopback too.
        o.settings.remoteApiHost = remoteApiHost;
        rt = std::make_unique<engine::Runtime>(std::move(o));
        staticEntries.emplace(*rt);
        rt->log.setEchoToStderr(false);
        rt->log.setCapture(true);
        rt->world.setSceneBuilder([this](engine::World& w) {
            push = w.createObject("CC_Push")->addComponent<CC_Push>();
            popup = w.createObject("MoreGamesPopup");
            popup->setActive(false);
            icon = w.createObject("Icon", popup)->addComponent<engine::ui::Image>();
            icon->sprite = "art/ui/game_icon.svg";
            name = w.createObject("Name", popup)->addComponent<engine::ui::Text>();
            link = popup->addComponent<MorgamePopupLink>();
            link->icon = icon;
            link->gameName = name;
        });
        rt->world.loadScene();
        rt->frame();
    }
    ~PromotionRun() {
        rt.reset();
        RemoteConfigManager::forgetForNewRun();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->frame();
    }
    bool logHas(const std::string& text) const {
        for (const auto& line : rt->log.captured())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    int count(const std::string& text) const {
        int n = 0;
        for (const auto& line : rt->log.captured()) n += line == text;
        return n;
    }
    std::vector<std::string> opened() const { return openedLinks(rt->log); }
    // Shows the popup with the icon at the address, and waits for the download to end.
    void showWithIcon(const std::string& address) {
        push->adr_LinkIconPush = address;
        popup->setActive(true);
        // The picture decodes on a thread of its own, in real time, while bare headless frames take microseconds.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(address.empty() ? 0 : 15);
        frames(3);
        while (!logHas("more games: ") && std::chrono::steady_clock::now() < giveUp) {
            rt->frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    TempDir dir;
    std::optional<engine::StaticEntrySeam::Installation> staticEntries;  // as the assembly installs its runtime
    std::unique_ptr<engine::Runtime> rt;
    // The world owns these objects. The pointers are filled by the scene builder and are valid
    // only while the engine and the objects live.
    CC_Push* push = nullptr;
    engine::GameObject* popup = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::ui::Text* name = nullptr;
    MorgamePopupLink* link = nullptr;
};

}  // namespace

TEST(CrossPromotion, TheKeyIsTheLinkFromItsFirstIdOn) {
    // Everything behind the first "?id=" stays in the key, so the same game with another referrer
    // gets a different key. The match is case-sensitive, and a link without it gives an empty key.
    const std::pair<std::string, std::string> cases[] = {
        {"https://play.google.com/store/apps/details?id=com.example.pond", "?id=com.example.pond"},
        {"market://details?id=com.example.pond&referrer=rubout&hl=en", "?id=com.example.pond&referrer=rubout&hl=en"},
        {"https://x.example/a?id=one?id=two", "?id=one?id=two"},
        {"https://x.example/game", ""},
        {"https://x.example/?ID=upper", ""},
        {"", ""},
    };
    PromotionRun run;
    for (const auto& [link, key] : cases) {
        run.push->adr_LinkPush = link;
        EXPECT_EQ(run.push->GetPackageName(), key) << link;
    }
}

TEST(CrossPromotion, FollowingALinkRecordsItsGameOnceAndStillOpensItAfterwards) {
    PromotionRun run;
    auto& prefs = run.rt->prefs();
    run.push->adr_LinkPush = "market://details?id=com.example.pond&referrer=rubout";
    EXPECT_TRUE(run.push->DownloadGame());
    EXPECT_TRUE(run.push->isGameDownloaded);
    EXPECT_EQ(prefs.getInt("?id=com.example.pond&referrer=rubout", 0), 1);
    EXPECT_TRUE(run.logHas("==============> Packake name: ?id=com.example.pond&referrer=rubout"));
    EXPECT_EQ(run.count("===============> tai game thanh cong!"), 1);

    // DownloadGame returns true again although the game is already recorded, while
    // SaveGameDownload returns false in the same state. Both find the record, hence the count of
    // 2; the two openings come from the two DownloadGame calls, since SaveGameDownload opens
    // nothing.
    EXPECT_TRUE(run.push->DownloadGame());
    EXPECT_FALSE(run.push->SaveGameDownload());
    EXPECT_EQ(run.count("===============> game da tai roi!"), 2);
    EXPECT_EQ(run.opened(), std::vector<std::string>(2, "market://details?id=com.example.pond&referrer=rubout"));

    // Links without "?id=" share the empty key: the first one recorded counts for all.
    run.push->adr_LinkPush = "https://one.example/game";
    EXPECT_TRUE(run.push->SaveGameDownload());
    EXPECT_TRUE(prefs.hasKey(""));
    run.push->adr_LinkPush = "https://two.example/other";
    EXPECT_FALSE(run.push->SaveGameDownload());

    // No link: the button does nothing at all.
    run.rt->log.clearCaptured();
    run.push->adr_LinkPush = "";
    EXPECT_FALSE(run.push->DownloadGame());
    EXPECT_TRUE(run.rt->log.captured().empty());
}

TEST(CrossPromotion, OnlyTheSchemesThePolicyKnowsAreOpenedTheRestAreLoggedAsRefused) {
    PromotionRun run;
    run.push->adr_LinkPush = "market://details?id=com.example.pond";
    run.link->DownloadGame();
    EXPECT_EQ(run.opened(), std::vector<std::string>{"market://details?id=com.example.pond"});
    // This link has an id like the one before, so only its scheme can cause the refusal. The count
    // stays at the 1 left by the market link.
    run.push->adr_LinkPush = "intent://details?id=com.example.pond#Intent;end";
    run.link->DownloadGame();
    EXPECT_EQ(run.opened().size(), 1u);
    EXPECT_TRUE(run.logHas("open-link: refused \"intent://details?id=com.example.pond#Intent;end\""));
}

TEST(CrossPromotion, AMissingFieldKeepsTheSceneValueAnEmptyOneReplacesIt) {
    {  // one engine at a time
        PromotionRun run;
        run.push->adr_LinkPush = "https://scene.example/details?id=scene";
        run.push->adr_NameGamePush = "Scene Game";
        auto config = std::make_shared<RemoteConfigData>();
        config->data.Push_Adr_nameGame = "Doodle Pond";  // the link field is missing
        RemoteConfigManager::setConfig(config);
        // That is 122 frames, just over two seconds at 60 a second, by which time CC_Push must
        // have taken over the configuration.
        run.frames(60 * 2 + 2);
        EXPECT_EQ(run.push->adr_LinkPush, "https://scene.example/details?id=scene");
        EXPECT_EQ(run.push->adr_NameGamePush, "Doodle Pond");
        // The name is filled in during the activation itself: no frame runs before it is checked.
        run.popup->setActive(true);
        EXPECT_EQ(run.name->text, "Doodle Pond");
    }

    PromotionRun empty;
    empty.push->adr_LinkPush = "https://scene.example/details?id=scene";
    auto blank = std::make_shared<RemoteConfigData>();
    // Assigning even an empty string makes the field present, unlike the link field above, which
    // was never set. It must therefore wipe the scene's link, leaving the button nothing to open.
    blank->data.Push_Adr_linkGame = "";
    RemoteConfigManager::setConfig(blank);
    empty.frames(60 * 2 + 2);
    EXPECT_EQ(empty.push->adr_LinkPush, "");
    EXPECT_FALSE(empty.push->DownloadGame());
    EXPECT_TRUE(empty.opened().empty());
}

TEST(CrossPromotion, AHostileNameIsCutBeforeThePopupLaysItOut) {
    std::string accents, words;
    for (int i = 0; i < 300000; ++i) accents += "\xcc\x81";
    for (int i = 0; i < 200000; ++i) words += "w ";
    const struct {
        const char* what;
        std::string name;
        std::string shown;
    } cases[] = {
        {"300000 combining accents", "Pond" + accents, "Pon"},
        {"200000 words", words, words.substr(0, 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PromotionRun run;
        auto config = std::make_shared<RemoteConfigData>();
        config->data.Push_Adr_nameGame = c.name;
        RemoteConfigManager::setConfig(config);
        run.frames(60 * 2 + 2);
        run.popup->setActive(true);
        EXPECT_EQ(run.name->text, c.shown);
        EXPECT_TRUE(run.logHas("more games: the promoted game's name (" + std::to_string(c.name.size()) +
                               " bytes) is cut to its first 40 characters"));
    }
}

TEST(CrossPromotion, TheDownloadedIconReplacesThePlaceholder) {
    TempDir files;
    for (bool jpeg : {false, true}) {
        SCOPED_TRACE(jpeg ? "jpeg" : "png");
        const std::string body = pictureFile(files, 64, 48, jpeg);
        loopback::Server server(serving(body));
        PromotionRun run;
        run.showWithIcon(server.url("/promo/icon"));
        ASSERT_NE(run.icon->pixels, nullptr) << (run.rt->log.captured().empty() ? "" : run.rt->log.captured().back());
        EXPECT_EQ(run.icon->pixels->width, 64);
        EXPECT_EQ(run.icon->pixels->height, 48);
        EXPECT_TRUE(run.logHas("more games: the promoted game's icon is shown (64x48)"));
    }
}

TEST(CrossPromotion, AnIconThatCannotBeUsedLeavesThePlaceholderAndSaysWhy) {
    TempDir files;
    const std::string png = pictureFile(files, 16, 16, false);
    struct Case {
        const char* what;
        loopback::Reply reply;
        const char* why;
    };
    loopback::Reply tooLarge;
    // A valid picture followed by 3145728 zero bytes: only its length, above the limit of 2097152,
    // can cause the refusal.
    tooLarge.body = png + std::string(3 * 1024 * 1024, '\0');
    loopback::Reply notAPicture;
    notAPicture.body = "<html>not found</html>";
    loopback::Reply huge;
    // Only the header changes, so the body stays small and passes the byte limit; the limit on
    // pixels has to catch it. At 4 bytes a pixel, 20000x20000 would need 1.6 billion bytes.
    huge.body = declaring(png, 20000, 20000);
    loopback::Reply missing;
    missing.status = 404;
    // The body is a usable picture, so the status alone must decide.
    missing.body = png;
    loopback::Reply svg;
    svg.body = "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'/>";
    const std::vector<Case> cases = {
        {"too large", tooLarge, "larger than 2097152 bytes"},
        {"not a picture", notAPicture, "not a PNG or JPEG picture"},
        {"20000x20000 declared", huge, "declares 20000x20000 pixels, more than 1024x1024"},
        {"an error status", missing, "the server answered 404"},
        {"a vector picture", svg, "not a PNG or JPEG picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loopback::Server server([&c](const loopback::ReceivedRequest&) { return c.reply; });
        // A new run for each case starts with a log of its own, so a reason logged for one case
        // cannot satisfy the next.
        PromotionRun run;
        run.showWithIcon(server.url("/promo/icon"));
        EXPECT_EQ(run.icon->pixels, nullptr);
        EXPECT_EQ(run.icon->sprite, "art/ui/game_icon.svg");
        EXPECT_TRUE(run.logHas("more games: the icon at " + server.url("/promo/icon") + " is not used: "));
        EXPECT_TRUE(run.logHas(c.why));
    }
    // No address: nothing is fetched and nothing logged.
    PromotionRun run;
    run.showWithIcon("");
    EXPECT_EQ(run.icon->pixels, nullptr);
    EXPECT_FALSE(run.logHas("more games: "));
}

TEST(WebPictureDownload, ASlowAnswerIsDroppedAtTheTimeLimit) {
    loopback::Server server([](const loopback::ReceivedRequest&) {
        loopback::Reply r;
        r.neverAnswer = true;
        return r;
    });
    engine::HttpClient http;
    engine::WebPictureDownload::Limits limits;
    // Shortened from the default of 10000 ms to keep the test quick. The upper bound of 3 seconds
    // checked below leaves room for a slow machine and still lies far under that default.
    limits.timeoutMs = 300;
    auto download = engine::WebPictureDownload::start(http, server.url("/slow"), limits);
    const auto started = std::chrono::steady_clock::now();
    // The loop has its own deadline of 5 seconds, so a download that never ends fails the test and
    // does not hang it.
    while (!download->isDone() && std::chrono::steady_clock::now() - started < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(download->isDone());
    EXPECT_EQ(download->picture(), nullptr);
    EXPECT_FALSE(download->error().empty());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    // The defaults the game's icon uses.
    EXPECT_EQ(engine::WebPictureDownload::Limits{}.timeoutMs, 10000);
    EXPECT_EQ(engine::WebPictureDownload::Limits{}.maxBytes, 2u * 1024 * 1024);
    EXPECT_EQ(engine::WebPictureDownload::Limits{}.maxSide, 1024);
}

TEST(WebPictureDecode, HeadersAreReadBeforeAnyPixelIsMade) {
    TempDir files;
    const std::string png = pictureFile(files, 20, 10, false), jpeg = pictureFile(files, 20, 10, true);
    struct Case {
        const char* what;
        std::string bytes;
        bool known;
        int w, h;
    };
    // Claimed sizes come back as read, because the header reader applies no limit;
    // decodeWebPicture takes one as its second argument. Cut to 20 bytes, the PNG still has its
    // width (bytes 16 to 19) but not its height, so no size may be reported.
    const std::vector<Case> cases = {
        {"png", png, true, 20, 10},
        {"jpeg", jpeg, true, 20, 10},
        {"png claiming 20000x20000", declaring(png, 20000, 20000), true, 20000, 20000},
        {"jpeg claiming 20000x20000", declaring(jpeg, 20000, 20000), true, 20000, 20000},
        {"png cut in its header", png.substr(0, 20), false, 0, 0},
        {"jpeg cut before its frame", jpeg.substr(0, 6), false, 0, 0},
        {"empty", "", false, 0, 0},
        {"text", "GIF89a....", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto header = engine::readWebPictureHeader(c.bytes);
        ASSERT_EQ(header.has_value(), c.known);
        if (!header) continue;
        EXPECT_EQ(header->width, c.w);
        EXPECT_EQ(header->height, c.h);
    }
    EXPECT_TRUE(engine::decodeWebPicture(png, 1024));
    EXPECT_TRUE(engine::decodeWebPicture(jpeg, 1024));
    // The picture is 20 pixels wide, one more than this limit.
    EXPECT_FALSE(engine::decodeWebPicture(png, 19)) << "wider than allowed";
    // 20x11 is well within 1024, so the refusal must come from the decoding and not from the
    // limit; the real height is 10.
    EXPECT_FALSE(engine::decodeWebPicture(declaring(png, 20, 11), 1024)) << "a lying header";
    EXPECT_FALSE(engine::decodeWebPicture(declaring(png, 0, 10), 1024));
}

TEST(WebPictureDecode, TheJpegSizeIsFoundByWalkingTheMarkersAsTheDecoderDoes) {
    // A frame header of 16x16 after some lead-in; the walk must find it, or find nothing.
    const std::string frame16("\xff\xc0\x00\x0b\x08\x00\x10\x00\x10\x01\x01\x11\x00", 13);
    const std::string soi("\xff\xd8", 2);
    struct Case {
        const char* what;
        std::string bytes;
        int w, h;  // 0: no size found
    };
    const std::vector<Case> cases = {
        {"frame at once", soi + frame16, 16, 16},
        {"fill bytes before a marker", soi + std::string("\xff\xff\xff", 3) + frame16, 16, 16},
        {"restart and TEM markers have no length", soi + std::string("\xff\xd0\xff\x01\xff\xd7", 6) + frame16, 16, 16},
        {"a comment segment is skipped",
         soi +
             std::string("\xff\xfe\x00\x04"
                         "ab",
                         6) +
             frame16,
         16, 16},
        {"stray bytes between segments", soi + std::string("\x12\x34", 2) + frame16, 16, 16},
        {"a stuffed FF 00 is no segment", soi + std::string("\xff\x00\x00\x20", 4) + frame16, 16, 16},
        {"end of image before a frame", soi + std::string("\xff\xd9", 2) + frame16, 0, 0},
        {"a scan before a frame", soi + std::string("\xff\xda\x00\x02", 4) + frame16, 0, 0},
        {"a segment length below two", soi + std::string("\xff\xe0\x00\x01", 4) + frame16, 0, 0},
        {"cut in the frame header", soi + frame16.substr(0, 8), 0, 0},
        {"the decoy file", corpusFile("stuffed-zero-hides-frame.jpg"), 16000, 16000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto header = engine::readWebPictureHeader(c.bytes);
        ASSERT_EQ(header.has_value(), c.w != 0);
        if (!header) continue;
        EXPECT_EQ(header->kind, engine::WebPictureKind::Jpeg);
        EXPECT_EQ(header->width, c.w);
        EXPECT_EQ(header->height, c.h);
    }
}

TEST(WebPictureDecode, FilesThatLookSmallAndAreNotAreRefusedNamingTheLimit) {
    struct Case {
        const char* file;
        const char* why;  // empty: decoded, 16x16
    };
    const Case cases[] = {
        {"text-bomb.png", "a compressed chunk in it does not unpack within 512 KiB"},
        {"text-chunks-33.png", "it holds more than 32 ancillary chunks"},
        {"stuffed-zero-hides-frame.jpg", "it declares 16000x16000 pixels, more than 1024x1024"},
        {"progressive-many-scans.jpg", "it holds more than 100 scans"},
        {"text-chunks-32.png", ""},
        {"baseline.jpg", ""},
        {"progressive-five-scans.jpg", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = corpusFile(c.file);
        ASSERT_FALSE(bytes.empty()) << "run tools/hostile-pictures/make_hostile_pictures.py";
        EXPECT_LE(bytes.size(), engine::WebPictureDownload::Limits{}.maxBytes) << "it must pass the download's cap";
        // How quickly: bench/web_picture_bench.cpp.
        engine::PictureResult decoded = engine::decodeWebPicture(bytes, 1024);
        if (*c.why == 0) {
            ASSERT_TRUE(decoded) << decoded.error();
            EXPECT_EQ(decoded.value().width, 16);
            EXPECT_EQ(decoded.value().height, 16);
            EXPECT_TRUE(decoded.value().isConsistent());
        } else {
            ASSERT_FALSE(decoded);
            EXPECT_EQ(decoded.error(), c.why);
        }
    }
}

TEST(WebPictureDecode, ADecodingStopsWhenItsTimeIsSpentOrNobodyWaitsForIt) {
    TempDir files;
    const std::string big = pictureFile(files, 1024, 1024, false), bigJpeg = pictureFile(files, 1024, 1024, true);
    for (const std::string* file : {&big, &bigJpeg}) {
        engine::WebPictureLimits quick;
        quick.cpu = std::chrono::milliseconds(0);
        engine::PictureResult late = engine::decodeWebPicture(*file, quick);
        ASSERT_FALSE(late);
        EXPECT_EQ(late.error(), "decoding it took more than 0 ms of CPU time");

        engine::WebPictureLimits dropped;
        dropped.abandoned = std::make_shared<const std::atomic<bool>>(true);
        engine::PictureResult unwanted = engine::decodeWebPicture(*file, dropped);
        ASSERT_FALSE(unwanted);
        EXPECT_EQ(unwanted.error(), "nobody waits for it any more");

        EXPECT_TRUE(engine::decodeWebPicture(*file, engine::WebPictureLimits{}));
    }
}

TEST(CrossPromotion, AHostileIconIsRefusedInOneLineNamingTheReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"text-bomb.png", "a compressed chunk in it does not unpack within 512 KiB"},
        {"stuffed-zero-hides-frame.jpg", "it declares 16000x16000 pixels, more than 1024x1024"},
        {"progressive-many-scans.jpg", "it holds more than 100 scans"},
    };
    for (const auto& [file, why] : cases) {
        SCOPED_TRACE(file);
        const std::string body = corpusFile(file);
        loopback::Server server(serving(body));
        PromotionRun run;
        run.showWithIcon(server.url("/promo/icon"));
        EXPECT_EQ(run.icon->pixels, nullptr);
        EXPECT_EQ(run.count("warning: more games: the icon at " + server.url("/promo/icon") + " is not used: " + why),
                  1);
    }
}

TEST(CrossPromotion, AnIconOnThePlayersOwnNetworkIsNotFetchedWhenOurServerIsNotOnIt) {
    const std::string body = corpusFile("baseline.jpg");
    loopback::Server server(serving(body));
    const std::string port = std::to_string(server.port());
    const std::pair<std::string, std::string> cases[] = {
        {"http://127.0.0.1:" + port + "/icon", "request refused: 127.0.0.1 is a loopback address"},
        {"http://127.1:" + port + "/icon", "request refused: it would connect to 127.0.0.1, a loopback address"},
        {"http://user:secret@127.0.0.1:" + port + "/icon", "request refused: 127.0.0.1 is a loopback address"},
        {"file:///etc/passwd", "request refused: only http and https addresses are fetched"},
    };
    for (const auto& [address, why] : cases) {
        SCOPED_TRACE(address);
        PromotionRun run("https://203.0.113.7");
        run.showWithIcon(address);
        EXPECT_EQ(run.icon->pixels, nullptr);
        int lines = 0;
        for (const std::string& line : run.rt->log.captured()) {
            if (line.find("more games: the icon at ") == std::string::npos) continue;
            ++lines;
            EXPECT_NE(line.find(" is not used: " + why), std::string::npos) << line;
            EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        }
        EXPECT_EQ(lines, 1);
    }
    EXPECT_EQ(server.connectionsAccepted(), 0u);

    // With our own server on loopback as well (a local backend), the same icon is shown.
    PromotionRun local("http://127.0.0.1:8080");
    local.showWithIcon("http://127.1:" + port + "/icon");
    ASSERT_NE(local.icon->pixels, nullptr);
    EXPECT_EQ(local.icon->pixels->width, 16);
}

TEST(WebPictureDecode, ACmykJpegComesOutInItsColours) {
    // 8x8 of red, written as Adobe software writes CMYK: inks inverted, with its marker.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row;
    for (int x = 0; x < 8; ++x) row.insert(row.end(), {255, 0, 0, 255});  // no cyan, full magenta and yellow
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    const std::string file(reinterpret_cast<const char*>(out), outSize);
    jpeg_destroy_compress(&cinfo);
    std::free(out);

    engine::PictureResult decoded = engine::decodeWebPicture(file, 1024);
    ASSERT_TRUE(decoded) << decoded.error();
    const engine::PixelImage& picture = decoded.value();
    ASSERT_EQ(picture.width, 8);
    const std::uint8_t* p = picture.rgba.data() + (4 * 8 + 4) * 4;
    EXPECT_GT(p[0], 240);
    EXPECT_LT(p[1], 15);
    EXPECT_LT(p[2], 15);
    EXPECT_EQ(p[3], 255);
}
