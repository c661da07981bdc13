// Files read ahead off the UI thread (ReadAhead), on a drive that stalls: the start returns
// at once and counts as one open under way until every file has been read; what the reading
// threads made is there once its read has ended, while the file is still the one read; a file
// that cannot be read leaves nothing; given up while the drive holds the reads, nothing is
// counted any more and nothing is made.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "FileAssestato.h"
#include "SlowDrive.h"
#include "StalledDriveFixture.h"
#include "TempDir.h"
#include "platform/player/OpensUnderWay.h"
#include "platform/player/ReadAhead.h"
#include "platform/player/detail/MediaRead.h"

namespace vek::player::test {
namespace {

// What a reading thread makes of a file: its size, and whether it was made there.
struct Fatto {
    std::size_t byte;
    bool sul_filo_della_lettura;
};

struct LetturaAnticipataTest : StalledDriveFixture {
    LetturaAnticipataTest() {
        std::ofstream(prima, std::ios::binary) << std::string(10000, 'x');
        std::ofstream(seconda, std::ios::binary) << std::string(300, 'y');
        // What is made of a file just written is not given: it might change again unseen.
        EXPECT_TRUE(vek::test::AttendiFileAssestato(prima) && vek::test::AttendiFileAssestato(seconda));
        detail::ReadFilesThrough(StallingOpener(log, stall));
    }
    ~LetturaAnticipataTest() override { detail::ReadFilesThrough(nullptr); }

    std::unique_ptr<ReadAhead> Leggi() {
        const std::thread::id ui = std::this_thread::get_id();
        return std::make_unique<ReadAhead>(
            std::vector<std::string>{prima, seconda, assente}, 1u << 20,
            [this, ui](const std::uint8_t*, std::size_t size) -> std::shared_ptr<const void> {
                ++fatti;
                return std::make_shared<const Fatto>(Fatto{size, std::this_thread::get_id() != ui});
            });
    }
    static const Fatto* Di(const ReadAhead& lettura, const std::string& path) {
        return static_cast<const Fatto*>(lettura.Made(path).get());
    }

    vek::test::TempDir dir;
    std::string prima = (dir.Path() / "4_CentraleN.bmp").string();
    std::string seconda = (dir.Path() / "4_icone10x10.bmp").string();
    std::string assente = (dir.Path() / "4_menuN.bmp").string();
    std::shared_ptr<Stall> stall =
        stalls.emplace_back(std::make_shared<Stall>(0, kLongestWait, Stall::Holds::Every));
    std::atomic<int> fatti{0};
};

TEST_F(LetturaAnticipataTest, WhatTheThreadsMadeIsThereOnceRead) {
    auto lettura = Leggi();
    ASSERT_TRUE(stall->WaitHeld(2));
    EXPECT_EQ(OpensUnderWay(), 1);
    EXPECT_EQ(Di(*lettura, prima), nullptr) << "nothing is there while the drive holds the read";

    ExpectTheStalledReadEnds(*stall);
    EXPECT_EQ(OpensUnderWay(), 0) << "counted until every file was read";
    const Fatto* a = Di(*lettura, prima);
    const Fatto* b = Di(*lettura, seconda);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->byte, 10000u);
    EXPECT_EQ(b->byte, 300u);
    EXPECT_TRUE(a->sul_filo_della_lettura && b->sul_filo_della_lettura) << "made on the reading threads";
    EXPECT_EQ(Di(*lettura, assente), nullptr);
    EXPECT_EQ(lettura->Made((dir.Path() / "altro.bmp").string()), nullptr) << "a file never asked for";
}

TEST_F(LetturaAnticipataTest, GivenUpWhileTheDriveHoldsItNothingIsCountedOrMade) {
    auto lettura = Leggi();
    ASSERT_TRUE(stall->WaitHeld(2));
    ExpectItComesBackWithTheDriveHeld(*stall, [&] { lettura.reset(); });
    EXPECT_EQ(OpensUnderWay(), 0) << "given up at once";
    ExpectTheStalledReadEnds(*stall);
    EXPECT_EQ(fatti, 0);
}

// A file changed at its path once it was read ahead, as a disc changed under the same folder:
// what was made of it is no longer given, and whoever wants the file reads it as it is now; a
// file left as it was is given.
struct Sostituzione {
    const char* nome;
    void (*sostituisci)(const std::string& path);  // null: the file is left as it was
};
void PrintTo(const Sostituzione& s, std::ostream* os) { *os << s.nome; }

class SostituzioneTest : public LetturaAnticipataTest, public ::testing::WithParamInterface<Sostituzione> {};

TEST_P(SostituzioneTest, WhatWasMadeOfAFileIsGivenOnlyWhileTheFileIsTheOneRead) {
    auto lettura = Leggi();
    ExpectTheStalledReadEnds(*stall);
    ASSERT_NE(Di(*lettura, prima), nullptr);
    const Sostituzione& s = GetParam();
    if (s.sostituisci) s.sostituisci(prima);
    EXPECT_EQ(Di(*lettura, prima) != nullptr, s.sostituisci == nullptr);
    EXPECT_NE(Di(*lettura, seconda), nullptr) << "the other file is the one read";
}

INSTANTIATE_TEST_SUITE_P(
    Sostituzioni, SostituzioneTest,
    ::testing::Values(Sostituzione{"lasciato", nullptr},
                      Sostituzione{"rinominato_sopra",
                                   [](const std::string& path) {
                                       std::ofstream(path + ".nuovo", std::ios::binary) << std::string(10000, 'z');
                                       std::filesystem::rename(path + ".nuovo", path);
                                   }},
                      Sostituzione{"riscritto_sul_posto",
                                   [](const std::string& path) {
                                       std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out)
                                           << std::string(10000, 'z');
                                   }}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek::player::test
