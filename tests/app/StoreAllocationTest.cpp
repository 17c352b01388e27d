// Real play with the real store touches no heap once it is warm: the bot plays on an SQLite save
// file and every frame (input, the game's step, the frame's commit) is counted at operator new and
// at malloc, where SQLite and the C library allocate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "app/bot/PlayBot.h"
#include "engine/core/Runtime.h"
#include "engine/storage/SqliteMemory.h"
#include "engine/storage/SqliteStore.h"
#include "tests/engine/AllocationCounter.h"
#include "tests/support/TempDir.h"

namespace {

// The counter sees an allocation made in this program and one made inside another library.
TEST(StoreAllocationTest, TheCounterSeesMallocInsideLibrariesAndOperatorNew) {
    if (!CountAllocations::CountsMalloc()) {
        GTEST_SKIP() << "malloc belongs to the address sanitizer here; the ci build counts it";
    }
    long news = 0;
    long mallocs = 0;
    {
        CountAllocations count;
        char* copy = strdup("a text the C library copies with malloc");
        auto number = std::make_unique<int>(7);
        news = count.Count();
        mallocs = count.MallocCount();
        std::free(copy);
    }
    EXPECT_EQ(news, 1);
    EXPECT_EQ(mallocs, 2);
}

// Frames that change a few keys, as play does (money text, a wave, a tower's tier), and a last good
// copy among them: once the first frames have run, neither the store nor SQLite allocates.
TEST(StoreAllocationTest, SteadyFramesOfTheSqliteStoreAllocateNothing) {
    engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
    TempDir saves("tierfall-store-allocations");
    engine::SqliteStore::Options options;
    options.goodCopyFrames = 100;
    std::string error;
    auto store =
        engine::SqliteStore::Open((saves.Path() / "prefs.sqlite3").string(), error, options);
    ASSERT_NE(store, nullptr) << error;
    ASSERT_TRUE(engine::SqliteMemory::Installed());
    std::string money;
    auto frame = [&](int i) {
        money = std::to_string(1000 + i % 97) + ".25";
        store->SetString("Money", money);
        store->SetInt("Wave", i / 60);
        store->SetInt("TowerTier" + std::to_string(i % 8), i % 5);
        store->EndFrame();
    };
    for (int i = 0; i < 300; ++i) {
        frame(i);
    }
    const long commitsBefore = store->Commits();
    long news = 0;
    long mallocs = 0;
    for (int i = 300; i < 900; ++i) {
        // The key's text is made before counting: the caller's string is not the store's.
        const std::string key = "TowerTier" + std::to_string(i % 8);
        money = std::to_string(1000 + i % 97) + ".25";
        CountAllocations count;
        store->SetString("Money", money);
        store->SetInt("Wave", i / 60);
        store->SetInt(key, i % 5);
        store->EndFrame();
        news += count.Count();
        mallocs += count.MallocCount();
    }
    EXPECT_EQ(news, 0);
    EXPECT_EQ(mallocs, 0);
    EXPECT_EQ(store->Commits() - commitsBefore, 600);
    EXPECT_EQ(engine::SqliteMemory::CurrentUsage().fallbackAllocations, 0);
    EXPECT_TRUE(runtime.GetLog().Lines().empty());
}

// A key reserved at start (the sixth tower's, a box's, the plot price's text longer than a short
// string holds) is written in play without allocating, and stays out of the store until then; a
// key never reserved allocates at its first write.
TEST(StoreAllocationTest, AReservedKeyIsWrittenWithoutAllocatingAndStaysAbsentUntilThen) {
    if (!CountAllocations::CountsMalloc()) {
        GTEST_SKIP() << "malloc belongs to the address sanitizer here; the ci build counts it";
    }
    engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
    TempDir saves("tierfall-store-allocations");
    const std::string path = (saves.Path() / "prefs.sqlite3").string();
    std::string error;
    auto store = engine::SqliteStore::Open(path, error);
    ASSERT_NE(store, nullptr) << error;
    const std::string reserved = "TowerTier16";
    const std::string reservedText = "SlotPrice";
    const std::string unreserved = "TowerSlot16";
    const std::string price = "1234567.89012345";
    store->ReserveKey(reserved);
    store->ReserveKey(reservedText);
    store->SetInt("Wave", 1);
    store->EndFrame();
    EXPECT_FALSE(store->HasKey(reserved));
    EXPECT_EQ(store->GetInt(reserved, -1), -1);
    for (const engine::PreferenceEntry& entry : store->AllEntries()) {
        EXPECT_NE(entry.key, reserved);
    }

    struct Write {
        const std::string& key;
        bool text;
        bool allocates;
    };
    for (const Write& write : {Write{reserved, false, false}, Write{reservedText, true, false},
                               Write{unreserved, false, true}}) {
        long blocks = 0;
        {
            CountAllocations count;
            if (write.text) {
                store->SetString(write.key, price);
            } else {
                store->SetInt(write.key, 5);
            }
            store->EndFrame();
            blocks = count.MallocCount();
        }
        EXPECT_EQ(blocks > 0, write.allocates) << write.key << ": " << blocks << " blocks";
    }
    store.reset();
    auto reopened = engine::SqliteStore::Open(path, error);
    ASSERT_NE(reopened, nullptr) << error;
    EXPECT_EQ(reopened->GetInt(reserved), 5);
    EXPECT_EQ(reopened->GetString(reservedText), price);
    EXPECT_EQ(reopened->GetInt(unreserved), 5);
}

// The bot plays on a real save file. Its steady frames (input, the game's step, the frame's
// commit, the last good copy) allocate nothing, neither in the game nor below operator new in
// SQLite and the C library, and the frames did save.
TEST(StoreAllocationTest, BotPlayOnTheSqliteStoreAllocatesNothing) {
    if (!CountAllocations::CountsMalloc()) {
        GTEST_SKIP() << "malloc belongs to the address sanitizer here; the ci build counts it";
    }
    TempDir saves("tierfall-store-allocations");
    GameApp::Config config;
    config.contentDir = TIERFALL_CONTENT_DIR;
    config.saveDir = saves.Path().string();
    config.seed = 5;
    config.echoLog = false;
    auto created = GameApp::Create(config);
    ASSERT_TRUE(created.Ok()) << created.Error();
    std::unique_ptr<GameApp> app = std::move(created.Value());
    auto* store = dynamic_cast<engine::SqliteStore*>(&app->Runtime().Prefs());
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(engine::SqliteMemory::Installed());
    app->Start();
    PlayBot bot(app->Runtime());
    // Warm: the waves have begun, towers are bought, boxes opened and merged.
    for (int i = 0; i < 240 * 60; ++i) {
        bot.Step();
        app->Step(HeadlessRunner::kStep);
    }
    ASSERT_TRUE(app->GameSceneStarted());

    // Two minutes that hold the five-minute last good copy. The bot's choices are the player's;
    // the frame that takes its input is the game's and is counted.
    const long commitsBefore = store->Commits();
    long news = 0;
    long mallocs = 0;
    // The frames that allocated, named so that a failure says where to look (run that frame
    // under a tracing allocator).
    struct Culprit {
        int frame;
        long news;
        long mallocs;
    };
    std::vector<Culprit> culprits;
    culprits.reserve(64);
    for (int i = 0; i < 120 * 60; ++i) {
        bot.Step();
        long frameNews = 0;
        long frameMallocs = 0;
        {
            CountAllocations count;
            app->Step(HeadlessRunner::kStep);
            frameNews = count.Count();
            frameMallocs = count.MallocCount();
        }
        news += frameNews;
        mallocs += frameMallocs;
        if (frameMallocs > 0 && culprits.size() < culprits.capacity()) {
            culprits.push_back({240 * 60 + i, frameNews, frameMallocs});
        }
    }
    std::string named;
    for (const Culprit& c : culprits) {
        named += "\n  frame " + std::to_string(c.frame) + ": " + std::to_string(c.news) +
                 " from operator new, " + std::to_string(c.mallocs) + " from malloc";
    }
    EXPECT_EQ(news, 0) << "blocks from operator new in" << named;
    EXPECT_EQ(mallocs, 0) << "blocks from malloc in" << named;
    // Frames saved: how many depends on the play (a lost wave holds the game under its view, and
    // a bot that powers its towers reaches the first boss, and loses there, within these minutes).
    EXPECT_GT(store->Commits() - commitsBefore, 0);
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_EQ(engine::SqliteMemory::CurrentUsage().fallbackAllocations, 0);
    RecordProperty("framesThatAllocated", named);
}

}  // namespace
