// The scripted sound engine plays the scripts the sound player's tests need.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeSoundPlayer.h"
#include "platform/base/VbError.h"

namespace vek::testsupport {
namespace {

// The answer of an open: Open says it goes on; its end tells the answer.
int Apri(FakeSoundPlayer& fake, const std::string& file) {
    int risposta = -99;
    fake.OpenEnded = [&risposta](int r) { risposta = r; };
    EXPECT_EQ(fake.Open(file, ""), player::SoundPlayer::kOpening);
    fake.OpenEnded = nullptr;
    return risposta;
}

TEST(FakeSoundPlayer, BusyAnswersThenOpensAndRecordsTheCalls) {
    FakeSoundPlayer fake;
    fake.frames_by_file["a.mp3"] = 50;
    fake.open_answers = {640, 640, 0};
    EXPECT_EQ(Apri(fake, "a.mp3"), 640);
    EXPECT_EQ(Apri(fake, "a.mp3"), 640);
    EXPECT_EQ(Apri(fake, "a.mp3"), 0);
    EXPECT_EQ(fake.Length(), 50);
    EXPECT_EQ(Apri(fake, "b.mp3"), 1) << "a file not in the script does not decode";
    EXPECT_EQ(fake.Open("", ""), 1) << "two empty names close at once";
    EXPECT_EQ(fake.opens, 4);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"Open a.mp3|", "Open a.mp3|", "Open a.mp3|", "Length",
                                                    "Open b.mp3|", "Open |"}));
}

TEST(FakeSoundPlayer, PlaysToTheEndLikeTheEngine) {
    FakeSoundPlayer fake;
    fake.frames_by_file["a.mp3"] = 10;
    std::vector<int> seen;
    fake.ActFrame = [&](std::int32_t f) { seen.push_back(f); };
    fake.ThreadEnded = [&] { seen.push_back(-1); };
    EXPECT_EQ(fake.Play(), 650);
    ASSERT_EQ(Apri(fake, "a.mp3"), 0);
    EXPECT_EQ(fake.Play(), 0);
    fake.AdvanceFrames(4);
    fake.Pause();
    fake.AdvanceFrames(4);  // paused: nothing
    EXPECT_EQ(fake.Play(), 0);
    fake.AdvanceFrames(20);
    EXPECT_EQ(seen, (std::vector<int>{4, 10, -1}));
    EXPECT_EQ(fake.Play(), 650) << "the end closed the file";
}

TEST(FakeSoundPlayer, ScriptedPlayAnswersAndRefusals) {
    FakeSoundPlayer fake;
    fake.frames_by_file["a.mp3"] = 10;
    ASSERT_EQ(Apri(fake, "a.mp3"), 0);
    fake.play_answers = {650};
    EXPECT_EQ(fake.Play(), 650);
    EXPECT_FALSE(fake.IsPlaying());
    fake.refused = {"Stop"};
    EXPECT_THROW(fake.Stop(), VbError);
    fake.GotoFrame(99);
    EXPECT_EQ(fake.Frame(), 10);
}

TEST(FakeSoundPlayer, AHeldOpenEndsWhenTheTestSaysAndAStopOrCloseDropsIt) {
    FakeSoundPlayer fake;
    fake.frames_by_file["a.mp3"] = 10;
    fake.hold_opens = true;
    std::vector<int> risposte;
    fake.OpenEnded = [&](int r) { risposte.push_back(r); };
    EXPECT_EQ(fake.Open("a.mp3", ""), player::SoundPlayer::kOpening);
    EXPECT_TRUE(fake.Opening());
    EXPECT_EQ(fake.Length(), 0) << "nothing opened yet";
    fake.EndOpen();
    EXPECT_EQ(risposte, std::vector<int>{0});
    EXPECT_EQ(fake.Length(), 10);
    for (const char* come : {"Stop", "Close"}) {
        fake.Open("a.mp3", "");
        if (std::string(come) == "Stop") fake.Stop();
        else fake.Close();
        EXPECT_FALSE(fake.Opening()) << come;
        fake.EndOpen();
        EXPECT_EQ(risposte.size(), 1u) << come << ": the open given up tells nothing";
    }
}

}  // namespace
}  // namespace vek::testsupport
