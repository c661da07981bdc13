// Building index files: identical bytes for identical input, and the lazy build into the
// cache for discs whose own index is missing or not ours.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fulltext/FullTextFixture.h"
#include "platform/base/VbError.h"

namespace vek::test {
namespace {

using Codes = std::vector<std::string>;

// The error code turns a folder that doesn't exist into an empty list instead of an exception.
// Names are sorted because directory iteration has no fixed order.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `body` in a child process and answers how the child ended (as waitpid tells it),
// with its pid in `child`.
int InAChild(const std::function<void()>& body, pid_t* child = nullptr) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child leaves through _exit, so neither the fixture's destructors nor the rest of the
        // test run a second time in it.
        body();
        ::_exit(0);
    }
    // Stays -1 if fork fails, which can't be taken for a normal exit with status 0.
    int status = -1;
    // Waiting also reaps the child, so afterwards its pid no longer names a process.
    if (pid > 0) ::waitpid(pid, &status, 0);
    if (child) *child = pid;
    return status;
}

TEST_F(FullTextTest, TwoBuildsAreByteIdentical) {
    std::vector<fulltext::Document> docs = SampleDocuments();
    // With the five samples this makes 2005 documents, hence progress at 1000, 2000 and the end.
    // The numbers are scattered but repeat after 1000: i = 1 and i = 1001 both give 919.
    for (int i = 0; i < 2000; ++i)
        docs.push_back({std::to_string(i), "L", "01", "testo numero " + std::to_string(i * 7919 % 1000) + " ripetuto"});
    std::vector<long> progress;
    VectorSource a(docs, "x"), b(docs, "x");
    fulltext::BuildIndex(a, Root() / "a.cat", [&](long n) { progress.push_back(n); });
    fulltext::BuildIndex(b, Root() / "b.cat");
    const std::string bytes = ReadText(Root() / "a.cat");
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, ReadText(Root() / "b.cat"));
    EXPECT_EQ(progress, (std::vector<long>{1000, 2000, 2005}));
    // Besides the constructor's two folders only the finished indexes remain, so a build leaves no
    // side files.
    EXPECT_EQ(FilesIn(Root()), (std::vector<std::string>{"E", "Fultext", "a.cat", "b.cat"}));
}

TEST_F(FullTextTest, FailedBuildLeavesNothing) {
    VectorSource src(SampleDocuments(), "x");
    src.on_next = [](std::size_t i) {
        // Thrown after reading has begun, so the build is abandoned midway.
        if (i == 3) throw VbError(57, "test", "errore di lettura");
    };
    EXPECT_THROW(fulltext::BuildIndex(src, IndexPath()), VbError);
    // The constructor made this folder, so an empty list means neither an index nor a temporary
    // file stayed behind.
    EXPECT_TRUE(FilesIn(IndexPath().parent_path()).empty());
}

TEST_F(FullTextTest, LazyBuildIsMadeOnceAndReused) {
    WriteText(Root() / "library.lib", "one");
    source_docs = SampleDocuments();
    int read = 0;
    // Counts documents read: five for one full build, and still five after the second search if
    // the cached index was used.
    on_next = [&](std::size_t) { ++read; };
    // The disc carries another engine's file under the CAT name.
    WriteText(IndexPath(), "not an index of ours");
    EXPECT_EQ(HitCodes(*Open(), "arte"), (Codes{"101", "102"}));
    EXPECT_EQ(read, 5);
    const std::vector<std::string> built = FilesIn(CacheFolder());
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(HitCodes(*Open(), "citta"), (Codes{"100", "101", "103", "104"}));
    EXPECT_EQ(read, 5);
    EXPECT_EQ(FilesIn(CacheFolder()), built);
    // The lazy build writes to the cache and leaves the disc's own file as it was.
    EXPECT_EQ(ReadText(IndexPath()), "not an index of ours");
}



TEST_F(FullTextTest, LazyBuildIsRedoneWhenTheLibraryChanges) {
    WriteText(Root() / "library.lib", "one");
    source_docs = SampleDocuments();
    EXPECT_EQ(HitCodes(*Open(), "zeno"), Codes{"104"});
    const std::vector<std::string> first = FilesIn(CacheFolder());
    // The new text differs in length as well as in content, 11 characters against 3.
    WriteText(Root() / "library.lib", "two, longer");
    source_docs->back().text = "Zeno cambiato";
    source_docs->push_back({"105", "L", "", "Zeno di nuovo"});
    EXPECT_EQ(HitCodes(*Open(), "zeno"), (Codes{"104", "105"}));
    const std::vector<std::string> second = FilesIn(CacheFolder());
    // The index of the old library is gone, and the new one has another name, so the name alone
    // tells the two apart.
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second, first);
}

TEST_F(FullTextTest, LazyBuildThatFailsLeavesNothingAndIsTriedAgain) {
    WriteText(Root() / "library.lib", "one");
    source_docs = SampleDocuments();
    on_next = [](std::size_t i) {
        if (i == 2) throw VbError(57, "test", "disco illeggibile");
    };
    auto db = Open();
    // The reader's exception doesn't leave the search: it comes back as a failed result set with a
    // state, and its message is kept in LastError.
    EXPECT_EQ(HitCodes(*db, "arte"), Codes{"#80900"});
    EXPECT_NE(db->LastError().text.find("disco illeggibile"), std::string::npos);
    EXPECT_TRUE(FilesIn(CacheFolder()).empty());
    // The engine is still the same one, so this also shows that it doesn't hold on to the earlier
    // failure.
    on_next = nullptr;
    EXPECT_EQ(HitCodes(*Open(), "arte"), (Codes{"101", "102"}));
}

TEST_F(FullTextTest, KilledLazyBuildLeavesNoIndex) {
    WriteText(Root() / "library.lib", "one");
    source_docs = SampleDocuments();
    const int status = InAChild([&] {
        // Set in the child's own memory, so the parent's hook stays empty and its later search can
        // build to the end.
        on_next = [](std::size_t i) {
            // SIGKILL can't be caught, so no destructor or handler gets to tidy up.
            if (i == 3) ::raise(SIGKILL);
        };
        HitCodes(*Open(), "arte");
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    // Passes on an empty folder too; what it rules out is a file under a final name.
    for (const std::string& name : FilesIn(CacheFolder())) EXPECT_NE(name.find(".tmp"), std::string::npos) << name;
    EXPECT_EQ(HitCodes(*Open(), "arte"), (Codes{"101", "102"}));
    const std::vector<std::string> left = FilesIn(CacheFolder());
    // The parent's build leaves one finished index, and whatever the killed child had left is
    // gone.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].find(".tmp"), std::string::npos);
}

// The disc searched next has its index in the cache already, so nothing is built: the
// half-written file of another disc's killed build goes all the same.
TEST_F(FullTextTest, AKilledBuildsFileGoesWhenTheCacheIsFirstOpened) {
    WriteText(Root() / "library.lib", "one");
    source_docs = SampleDocuments();
    pid_t builder = 0;
    // Building in a child gives a pid that has ended, and keeps the parent's engine unmade until
    // the search below, which is then its first use of the cache.
    ASSERT_EQ(InAChild([&] { HitCodes(*Open(), "arte"); }, &builder), 0);
    const std::vector<std::string> built = FilesIn(CacheFolder());
    ASSERT_EQ(built.size(), 1u);
    // The builder has gone: its pid stands for a writer that was killed.
    const std::string abandoned = "0123456789abcdef-9-1.2.fts.tmp" + std::to_string(builder);
    // This pid is the running test itself, so the file counts as still being written and has to
    // stay.
    const std::string being_written = "fedcba9876543210-9-1.2.fts.tmp" + std::to_string(::getpid());
    WriteText(CacheFolder() / abandoned, "half");
    WriteText(CacheFolder() / being_written, "half");
    int read = 0;
    on_next = [&](std::size_t) { ++read; };
    EXPECT_EQ(HitCodes(*Open(), "arte"), (Codes{"101", "102"}));
    EXPECT_EQ(read, 0) << "the cached index serves";
    std::vector<std::string> expected = {built[0], being_written};
    // FilesIn sorts its names, so the expected ones must be in the same order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(CacheFolder()), expected);
}

}  // namespace
}  // namespace vek::test
