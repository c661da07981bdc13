// One database object over many queries: a disc's configuration is read again whenever
// the file changes, however it changes, and not otherwise.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "fulltext/FullTextFixture.h"
#include "platform/fulltext/detail/Config.h"

namespace vek::test {
namespace {

using Codes = std::vector<std::string>;

const std::string kGood = "CAT = E:\\Dati\\Fulcrum\\Vekcd3.cat\r\n";
const std::string kOtherDrive = "CAT = Z:\\Dati\\Fulcrum\\Vekcd3.cat\r\n";  // as long as kGood

// Moves a file's modification time by whole seconds, as a later write would.
void Touch(const std::filesystem::path& file, int seconds) {
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(seconds));
}

TEST_F(FullTextTest, TheSameDatabaseSeesEveryChangeOfTheConfiguration) {
    BuildDiscIndex();
    const auto cfg = ConfigFolder() / "Vekcd3.cfg";
    const auto twin = ConfigFolder() / "twin.tmp";
    struct Step {
        const char* name;
        std::function<void()> change;
        Codes expected;
    };
    const std::vector<Step> steps = {
        {"Unchanged", [] {}, {"101", "102"}},
        {"OtherLength", [&] { WriteText(cfg, "CAT = Z:\\Vekcd3.cat\r\n"); }, {"#80946"}},
        {"BackAgain", [&] { WriteText(cfg, kGood); }, {"101", "102"}},
        {"SameLengthLaterTime",
         [&] {
             const auto before = std::filesystem::last_write_time(cfg);
             WriteText(cfg, kOtherDrive);
             std::filesystem::last_write_time(cfg, before + std::chrono::seconds(1));
         },
         {"#80946"}},
        {"ReplacedByAnotherFileOfTheSameLengthAndTime",
         [&] {
             WriteText(twin, kGood);
             std::filesystem::last_write_time(twin, std::filesystem::last_write_time(cfg));
             std::filesystem::rename(twin, cfg);
         },
         {"101", "102"}},
        {"Removed", [&] { std::filesystem::remove(cfg); }, {"#80946"}},
        {"WrittenAgain", [&] { WriteText(cfg, kGood); }, {"101", "102"}},
    };
    auto db = Open();
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(HitCodes(*db, "arte"), step.expected) << step.name;
    }
}

// A search's rows query, right after its count, shares the count's look at the
// configuration; any other query looks again.
TEST_F(FullTextTest, ASearchLooksAtItsConfigurationOnceForItsCountAndRows) {
    BuildDiscIndex();
    const auto cfg = ConfigFolder() / "Vekcd3.cfg";
    const struct {
        const char* name;
        std::function<void(fulltext::Database&)> between;  // after the count, before the cfg changes
        const char* rows_of;
        Codes expected;
    } cases[] = {
        {"the rows of the search counted", [](fulltext::Database&) {}, "arte", {"101", "102"}},
        {"the rows of other words", [](fulltext::Database&) {}, "citta", {"#80946"}},
        {"an option set in between",
         [](fulltext::Database& db) { db.Execute("SET ANSI_NULLS ON"); }, "arte", {"#80946"}},
        {"another count in between",
         [](fulltext::Database& db) { db.OpenResultSet(CountSql("citta")); }, "arte", {"#80946"}},
        {"a failed query in between",
         [](fulltext::Database& db) { db.OpenResultSet("Select nonsense"); }, "arte", {"#80946"}},
    };
    for (const auto& c : cases) {
        WriteText(cfg, kGood);
        auto db = Open();
        auto count = db->OpenResultSet(CountSql("arte"));
        ASSERT_TRUE(count) << c.name;
        c.between(*db);
        WriteText(cfg, "CAT = Z:\\Vekcd3.cat\r\n");
        EXPECT_EQ(HitCodes(*db, c.rows_of), c.expected) << c.name;
        // The next search looks again.
        EXPECT_EQ(HitCodes(*db, "arte"), Codes{"#80946"}) << c.name;
    }
}

TEST_F(FullTextTest, AnUnchangedConfigurationIsNotReadAgain) {
    const auto cfg = ConfigFolder() / "Vekcd3.cfg";
    fulltext::detail::ConfigCache configs;
    const auto cat_path = [&] {
        std::optional<std::string> cat;
        EXPECT_TRUE(configs.CatPath(cfg, cat));
        return cat;
    };
    EXPECT_EQ(cat_path(), "E:\\Dati\\Fulcrum\\Vekcd3.cat");
    // The file loses its CAT line but keeps its place on disk, its length and its time:
    // the answer read before stands.
    const auto time = std::filesystem::last_write_time(cfg);
    {
        std::ofstream out(cfg, std::ios::binary | std::ios::in | std::ios::out);
        out << "XAT";
    }
    std::filesystem::last_write_time(cfg, time);
    EXPECT_EQ(cat_path(), "E:\\Dati\\Fulcrum\\Vekcd3.cat");
    Touch(cfg, 1);
    EXPECT_EQ(cat_path(), std::nullopt);  // no CAT line now
    std::filesystem::remove(cfg);
    std::optional<std::string> cat = "left over";
    EXPECT_FALSE(configs.CatPath(cfg, cat));
    EXPECT_EQ(cat, std::nullopt);
}

}  // namespace
}  // namespace vek::test
