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
