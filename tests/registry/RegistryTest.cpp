/*
 * Checks a registry kept in an ini text file: keys are sections, values are lines, and a few plain
 * sections hold the program's own settings. Most tests write a file into a temporary folder, act
 * through a Registry on it, then compare the returned status and the file's exact text. Ordinary
 * outcomes come back as a RegStatus, while a file that cannot be read or parsed throws VbError.
 * Writes go to a temporary file that is renamed over the old one, and several tests fail or
 * interrupt that sequence at a named step. Reads must notice outside edits without reading an
 * unchanged file again.
 */
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>
#include <fstream>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/VbError.h"
#include "support/FileAssestato.h"
#include "support/FileLasciati.h"
#include "support/ReadCalls.h"
#include "support/ScopedVariable.h"
#include "support/TempDir.h"

namespace vek::registry {
namespace {

using test::ReadText;
using test::TempDir;
using test::WriteText;

// The path without its root, which callers pass apart as a RootKey; the sample's section carries
// both.
constexpr const char* kInstallKey = "Software\\ZEL\\Rozuvodazire Quendar Moravent 2002\\1.0";

const char* kSample =
    "; installation written by the setup\n"
    "[HKEY_LOCAL_MACHINE\\Software\\ZEL\\Rozuvodazire Quendar Moravent 2002\\1.0]\n"
    "BaseDir=C:\\Vek2002\\\n"
    "TipoZorv=2\n"
    "Empty=\n"
    "VistaCorrente:dword=3\n"
    "\n"
    "[HKLM\\SOFTWARE\\Apple Computer, Inc.\\QuickTime\\Components]\n"
    "[Drives]\n"
    "D=CdImages/CD9,cdrom\n"
    "[Settings]\n"
    "ExeRunner=wine\n";

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failure
// the caller gets the key as OpenKey left it.
RegKey Open(Registry& r, const char* path = kInstallKey) {
    RegKey key;
    EXPECT_EQ(r.OpenKey(RootKey::LocalMachine, path, key), RegStatus::Ok);
    return key;
}

TEST(Registry, ReadsValuesOfAKeyWithoutRegardToCase) {
    TempDir dir;
    WriteText(dir / "registry.ini", kSample);
    Registry r(dir / "registry.ini");
    RegKey key;
    ASSERT_EQ(r.OpenKey(RootKey::LocalMachine, "software\\zel\\ROZUVODAZIRE QUENDAR MORAVENT 2002\\1.0", key),
              RegStatus::Ok);
    std::string text;
    EXPECT_EQ(r.QueryString(key, "basedir", text), RegStatus::Ok);
    EXPECT_EQ(text, "C:\\Vek2002\\");
    // A number without a type mark is a string like any other and comes back as text.
    EXPECT_EQ(r.QueryString(key, "TipoZorv", text), RegStatus::Ok);
    EXPECT_EQ(text, "2");
}

TEST(Registry, MissingKeyMissingValueAndNonStringAreDistinct) {
    TempDir dir;
    WriteText(dir / "registry.ini", kSample);
    Registry r(dir / "registry.ini");
    RegKey key;
    EXPECT_EQ(r.OpenKey(RootKey::LocalMachine, "Software\\Nobody", key), RegStatus::KeyNotFound);
    EXPECT_FALSE(key.IsOpen());
    // The path exists under the other root, so a lookup that ignored the root would find it.
    EXPECT_EQ(r.OpenKey(RootKey::CurrentUser, kInstallKey, key), RegStatus::KeyNotFound);

    key = Open(r);
    std::string text = "previous";
    EXPECT_EQ(r.QueryString(key, "NonVisualizzaPromozione", text), RegStatus::ValueNotFound);
    EXPECT_EQ(text, "previous");  // left unchanged, as the callers rely on
    // The ":dword" after the name in the file makes it a typed value. The name is asked for
    // without that mark, and the value is refused instead of being turned into text.
    EXPECT_EQ(r.QueryString(key, "VistaCorrente", text), RegStatus::NotAString);
    EXPECT_EQ(text, "previous");
    EXPECT_EQ(r.QueryString(key, "Empty", text), RegStatus::Ok);
    EXPECT_EQ(text, "");  // present and empty is not absent
}

TEST(Registry, AKeyExistsWhenOnlyASubKeyHasASection) {
    TempDir dir;
    WriteText(dir / "registry.ini", kSample);
    Registry r(dir / "registry.ini");
    RegKey key;
    // No section has this path; the one for its Components subkey implies it. That section is
    // written with HKLM and must match the same root.
    EXPECT_EQ(r.OpenKey(RootKey::LocalMachine, "SOFTWARE\\Apple Computer, Inc.\\QuickTime", key), RegStatus::Ok);
    // "Quick" begins "QuickTime" as text but is no whole part of the path, so parents must be
    // matched up to a backslash.
    EXPECT_EQ(r.OpenKey(RootKey::LocalMachine, "SOFTWARE\\Apple Computer, Inc.\\Quick", key),
              RegStatus::KeyNotFound);
}

TEST(Registry, MissingFileHoldsNoKeysAndTheFirstWriteCreatesIt) {
    TempDir dir;
    // The folder "sub" does not exist either: the first write has to make it as well.
    auto file = dir / "sub" / "registry.ini";
    Registry r(file);
    RegKey key;
    EXPECT_EQ(r.OpenKey(RootKey::LocalMachine, kInstallKey, key), RegStatus::KeyNotFound);
    EXPECT_EQ(r.SetSetting("ExeRunner", "wine"), RegStatus::Ok);
    EXPECT_EQ(r.Setting("exerunner"), "wine");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask keeps the nine permission bits: read and write for the owner, nothing for group and
    // others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // may hold the database password
}

TEST(Registry, RoundTripOfTextsThatNeedQuoting) {
    // Each text would be lost or changed if written bare: blanks at the ends, line breaks, quotes,
    // a byte that is not valid UTF-8. The one with a nul gives its length of 10, since a string
    // built from the bare literal would stop at the nul. The result must match byte for byte.
    const std::string texts[] = {
        "",
        "plain",
        "C:\\Vek2002\\",
        "two\r\nlines",
        "  leading and trailing  ",
        "\"quoted\"",
        "tab\there",
        "back\\slash \"and\" quote",
        "Età dell'oro",
        std::string("nul\0inside", 10),
        "\xE8 latin-1 byte",
        "=; # [not a section]",
    };
    TempDir dir;
    WriteText(dir / "registry.ini", kSample);
    {
        // This store is gone before the next one is made, so what is read back can come from the
        // file alone.
        Registry r(dir / "registry.ini");
        RegKey key = Open(r);
        for (std::size_t i = 0; i < std::size(texts); ++i)
            ASSERT_EQ(r.SetString(key, "V" + std::to_string(i), texts[i]), RegStatus::Ok);
    }
    Registry again(dir / "registry.ini");  // a fresh reader of the written file
    RegKey key = Open(again);
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        // Fresh for each value, so one text cannot pass for the next. The empty text at index 0
        // would match even if nothing were read, so there it is the status that proves the value
        // was found.
        std::string text;
        ASSERT_EQ(again.QueryString(key, "V" + std::to_string(i), text), RegStatus::Ok) << i;
        EXPECT_EQ(text, texts[i]) << i;
    }
}

TEST(Registry, WriteReplacesOneLineAndKeepsCommentsAndOrder) {
    TempDir dir;
    WriteText(dir / "registry.ini", kSample);
    Registry r(dir / "registry.ini");
    RegKey key = Open(r);
    // Asked for in lower case, but the line keeps the spelling already in the file.
    ASSERT_EQ(r.SetString(key, "tipozorv", "3"), RegStatus::Ok);
    ASSERT_EQ(r.SetString(key, "NonVisualizzaPromozione", "1"), RegStatus::Ok);
    std::string expected = kSample;
    // 10 is the length of "TipoZorv=2".
    expected.replace(expected.find("TipoZorv=2"), 10, "TipoZorv=3");
    // 22 is the length of the line with its line break, so `after` is the start of the blank line
    // that follows it.
    std::size_t after = expected.find("VistaCorrente:dword=3\n") + 22;
    expected.insert(after, "NonVisualizzaPromozione=1\n");  // after the key's last value
    EXPECT_EQ(ReadText(dir / "registry.ini"), expected);
}

TEST(Registry, WriteKeepsWindowsLineEnds) {
    TempDir dir;
    // The added line must end in \r\n like the others, or the file would mix both kinds of line
    // end.
    WriteText(dir / "registry.ini", "; note\r\n[Settings]\r\nA=1\r\n");
    Registry r(dir / "registry.ini");
    ASSERT_EQ(r.SetSetting("B", "2"), RegStatus::Ok);
    EXPECT_EQ(ReadText(dir / "registry.ini"), "; note\r\n[Settings]\r\nA=1\r\nB=2\r\n");
}

TEST(Registry, WriteToANewKeyAppendsItsSection) {
    TempDir dir;
    WriteText(dir / "registry.ini", "[Settings]\nA=1");  // no final line break
    Registry r(dir / "registry.ini");
    RegKey key;
    // The empty path names the root itself, which opens although the file has no section for it.
    ASSERT_EQ(r.OpenKey(RootKey::LocalMachine, "", key), RegStatus::Ok);  // the root exists
    // A value with an empty name is the key's default and is written as "@". The write also has to
    // end the unfinished last line first, or the new section would run into "A=1".
    ASSERT_EQ(r.SetString(key, "", "default"), RegStatus::Ok);
    EXPECT_EQ(ReadText(dir / "registry.ini"), "[Settings]\nA=1\n\n[HKEY_LOCAL_MACHINE]\n@=default\n");
    std::string text;
    EXPECT_EQ(r.QueryString(key, "", text), RegStatus::Ok);
    EXPECT_EQ(text, "default");
}

TEST(Registry, ClosedOrNeverOpenedKeyIsABadHandle) {
    TempDir dir;
    WriteText(dir / "registry.ini", kSample);
    Registry r(dir / "registry.ini");
    RegKey never;
    std::string text;
    // The name exists in the file, so the status can only come from the handle.
    EXPECT_EQ(r.QueryString(never, "BaseDir", text), RegStatus::BadHandle);
    EXPECT_EQ(r.SetString(never, "BaseDir", "x"), RegStatus::BadHandle);
    RegKey key = Open(r);
    EXPECT_EQ(r.CloseKey(key), RegStatus::Ok);
    // The first close marks the caller's key as closed, so closing it twice is reported and not
    // ignored.
    EXPECT_EQ(r.CloseKey(key), RegStatus::BadHandle);
    EXPECT_EQ(r.QueryString(key, "BaseDir", text), RegStatus::BadHandle);
}

TEST(Registry, NamesTheFileCannotHoldAreRefused) {
    TempDir dir;
    WriteText(dir / "registry.ini", kSample);
    Registry r(dir / "registry.ini");
    RegKey key = Open(r);
    // Each name clashes with the file's own syntax: "=" ends a name, a line break ends the line,
    // "@" stands for the default value, "[" opens a section, ";" a comment, and ":dword" marks a
    // type. Written as they are, they could be read back as something else.
    for (const char* name : {"a=b", "line\nbreak", "@", " padded", "[x", ";x", "n:dword"})
        EXPECT_EQ(r.SetString(key, name, "x"), RegStatus::BadName) << name;
    // A refused name must not cause a rewrite, not even one that changes nothing.
    EXPECT_EQ(ReadText(dir / "registry.ini"), kSample);
}

TEST(Registry, SeesEditsMadeWhileItRuns) {
    TempDir dir;
    WriteText(dir / "registry.ini", kSample);
    Registry r(dir / "registry.ini");
    EXPECT_EQ(r.Section(kDrivesSection).at(0).value, "CdImages/CD9,cdrom");
    std::string edited = kSample;
    edited.replace(edited.find("CD9"), 3, "CD3");
    WriteText(dir / "registry.ini.new", edited);
    // The rename puts a different file under the same name, with the same size as the old one:
    // "CD3" for "CD9".
    std::filesystem::rename(dir / "registry.ini.new", dir / "registry.ini");
    auto drives = r.Section(kDrivesSection);
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].name, "D");
    EXPECT_EQ(drives[0].value, "CdImages/CD3,cdrom");
    // Lines are counted from 1, comments and blank lines included.
    EXPECT_EQ(drives[0].line, 10);
}

TEST(Registry, SeesAnEditInPlaceAtTheSameSize) {
    // Same inode, same size, possibly the same coarse file time: still seen.
    TempDir dir;
    auto file = dir / "registry.ini";
    // Both texts are 15 bytes long. The edit below opens the file for reading and writing, which
    // does not empty it first, so the inode stays too and neither size nor inode gives the change
    // away.
    WriteText(file, "[Settings]\nA=1\n");
    Registry r(file);
    EXPECT_EQ(r.Setting("A"), "1");
    { std::ofstream(file, std::ios::binary | std::ios::in | std::ios::out) << "[Settings]\nA=2\n"; }
    EXPECT_EQ(r.Setting("A"), "2");
}

// The settings are looked at by every operation (the drive table at every scan of the
// drives): the file is read once for each change, and not again while it stays the same.
TEST(Registry, AFileIsReadOnceForEachChange) {
    TempDir dir;
    const auto file = dir / "registry.ini";
    WriteText(file, kSample);
    // A file changed a moment ago may have to be read again, since its time alone cannot rule out
    // another edit. The exact counts below need that to be over, so the wait follows each change.
    ASSERT_TRUE(test::AttendiFileAssestato(file));
    // Made before the store, so that its first read is counted.
    test::ReadCalls calls({dir.Path()});
    // The counts are looked up by full path with links resolved, as the temporary folder may
    // itself be reached through one.
    const std::string letto = std::filesystem::canonical(file).string();
    Registry r(file);
    // 64 rounds of two lookups make 128 operations, which together may cost one read. An ASSERT
    // that fails here leaves the lambda, not the test.
    auto letture = [&](const char* atteso) {
        for (int i = 0; i < 64; ++i) {
            ASSERT_EQ(r.Section(kDrivesSection).at(0).value, atteso);
            ASSERT_EQ(r.Setting("ExeRunner"), "wine");
        }
    };
    letture("CdImages/CD9,cdrom");
    EXPECT_EQ(calls.PerFile()[letto].reads, 1);

    // Another file renamed over it: read once more.
    std::string altro = kSample;
    altro.replace(altro.find("CD9"), 3, "CD3");
    WriteText(dir / "registry.ini.new", altro);
    std::filesystem::rename(dir / "registry.ini.new", file);
    ASSERT_TRUE(test::AttendiFileAssestato(file));
    letture("CdImages/CD3,cdrom");
    // The count runs on from the start: one read for the first file and one for its replacement.
    EXPECT_EQ(calls.PerFile()[letto].reads, 2);

    // Written in place at the same size: read once more.
    { std::ofstream(file, std::ios::binary | std::ios::in | std::ios::out) << kSample; }
    // The sample is back in place over the renamed file, with the inode and size unchanged, so the
    // drive reads CD9 again.
    ASSERT_TRUE(test::AttendiFileAssestato(file));
    letture("CdImages/CD9,cdrom");
    EXPECT_EQ(calls.PerFile()[letto].reads, 3);
}

// Whatever size the drive tells, the settings are read to their end; a file past what a
// settings file can hold is a read error, told as the others are.
TEST(Registry, TheSizeTheDriveTellsIsAHintAndAHugeFileIsAReadError) {
    TempDir dir;
    const auto file = dir / "registry.ini";
    WriteText(file, kSample);
    {
        test::ReadCalls calls({dir.Path()});
        // Every file is told to be a tebibyte, while the real one is a few hundred bytes. A reader
        // that trusted this would refuse the file or try to reserve that much memory.
        calls.TellSizeWhere([](const std::string&) { return true; }, std::int64_t{1} << 40);
        Registry r(file);
        EXPECT_EQ(r.Section(kDrivesSection).at(0).value, "CdImages/CD9,cdrom");
    }
    // Sparse, so the file really has this length without taking up the space on the disk.
    test::WriteSparse(file, std::uintmax_t{1} << 40);
    Registry r(file);
    try {
        r.Check();
        ADD_FAILURE() << "a settings file of a tebibyte was taken";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number, vberr::kPathFileAccessError);
        // The text is checked besides the number, since other access errors can carry the same
        // number.
        EXPECT_NE(e.description.find("too large"), std::string::npos) << e.description;
    }
}

TEST(Registry, ReplaceIsAtomic) {
    TempDir dir;
    auto file = dir / "registry.ini";
    WriteText(file, kSample);
    // A second name for the old file: an in-place write would change what it shows.
    std::filesystem::create_hard_link(file, dir / "old.ini");
    Registry r(file);
    RegKey key = Open(r);
    ASSERT_EQ(r.SetString(key, "TipoZorv", "1"), RegStatus::Ok);
    // The link still shows the old text, so the new text went into another file that took over the
    // name.
    EXPECT_EQ(ReadText(dir / "old.ini"), kSample);
    EXPECT_NE(ReadText(file), kSample);
    // The two entries are the settings file and its second name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);  // no temporary left
}

TEST(Registry, FailedWriteAtAnyStepKeepsTheOldFile) {
    // The steps of one write in their order. Whichever fails, the file, the folder and the values
    // the store returns must be as before.
    for (const char* step : {"create", "write", "sync", "rename"}) {
        TempDir dir;
        auto file = dir / "registry.ini";
        WriteText(file, kSample);
        Registry r(file);
        // Returning true makes the named step fail; the other steps run as usual.
        r.InjectWriteFault([&](std::string_view s) { return s == step; });
        RegKey key = Open(r);
        EXPECT_EQ(r.SetString(key, "TipoZorv", "1"), RegStatus::WriteFailed) << step;
        EXPECT_EQ(ReadText(file), kSample) << step;
        // One entry, the settings file: a failed write also removes its own temporary file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << step;
        std::string text;
        // The store must not keep the new value in memory when it did not reach the file.
        EXPECT_EQ(r.QueryString(key, "TipoZorv", text), RegStatus::Ok);
        EXPECT_EQ(text, "2");
    }
}

TEST(Registry, WriteFailsWhenTheFolderCannotBeMade) {
    TempDir dir;
    WriteText(dir / "plain-file", "x");
    // A plain file stands where the folder should be, so making the folder fails. This is reported
    // as a status, not thrown.
    Registry r(dir / "plain-file" / "registry.ini");
    EXPECT_EQ(r.SetSetting("A", "1"), RegStatus::WriteFailed);
}

TEST(Registry, CorruptFileIsAClearErrorAndIsNeverOverwritten) {
    TempDir dir;
    auto file = dir / "registry.ini";
    const std::string corrupt = "[Settings]\nA=1\nthis line means nothing\n";
    WriteText(file, corrupt);
    Registry r(file);
    try {
        // A write has to parse the file first to find the line to replace, so the error comes
        // before anything is written.
        r.SetSetting("A", "2");
        FAIL() << "no error";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number, kInvalidFileFormat);
        EXPECT_NE(e.description.find(file.string()), std::string::npos);
        EXPECT_NE(e.description.find("line 3"), std::string::npos);
    }
    RegKey key;
    // The second call fails as well: a file that could not be parsed is not taken for an empty one
    // afterwards.
    EXPECT_THROW(r.OpenKey(RootKey::LocalMachine, kInstallKey, key), VbError);
    EXPECT_EQ(ReadText(file), corrupt);
    // Mended by hand: the next call reads it.
    WriteText(file, "[Settings]\nA=1\n");
    EXPECT_EQ(r.Setting("A"), "1");
}

TEST(Registry, SettingsFileThatIsAFolderIsAReadError) {
    TempDir dir;
    std::filesystem::create_directory(dir / "registry.ini");
    Registry r(dir / "registry.ini");
    // A missing file counts as an empty store, but something unreadable under that name must not.
    EXPECT_THROW(r.Check(), VbError);
}

// A write cut short (a kill, an end whose removal a drive held) leaves its temporary file
// beside the settings file; the start removes those, and nothing else there: not one of the
// reader's that looks like one (".registry.ini.backup"), nor one named as the program named
// them before its own ending, nor one a write under way holds locked.
TEST(Registry, WritesLeftBesideTheFileAreRemovedAndNothingElse) {
    using test::Genere;
    TempDir dir;
    WriteText(dir / "registry.ini", kSample);
    // Each row gives a name, what is created under it, and whether it must still be there
    // afterwards. A leftover's name is ".registry.ini.", six letters or digits, then
    // ".vek2002-tmp", and the names that stay break this in one place each: "bak" is too short,
    // "Ab12C-" has a dash. Usr123, Dir123 and Lnk123 fit the pattern and stay because of what they
    // are, InUso1 because it is locked.
    const test::FileLasciati lasciati(dir.Path(), {
                                                      {".registry.ini.Ab12Cd.vek2002-tmp", Genere::File, false},
                                                      {".registry.ini.q9Z0xW.vek2002-tmp", Genere::File, false},
                                                      {".registry.ini.InUso1.vek2002-tmp", Genere::File, true},
                                                      {".registry.ini.backup", Genere::File, true},
                                                      {".registry.ini.Ab12Cd", Genere::File, true},
                                                      {".registry.ini.bak.vek2002-tmp", Genere::File, true},
                                                      {".registry.ini.Ab12C-.vek2002-tmp", Genere::File, true},
                                                      {".registry.ini.Ab12Cd.vek2002-tmp~", Genere::File, true},
                                                      {".registry.ini.Ab12Cd.vek2002", Genere::File, true},
                                                      {".altro.ini.Ab12Cd.vek2002-tmp", Genere::File, true},
                                                      {"registry.ini.Ab12Cd.vek2002-tmp", Genere::File, true},
                                                      {".registry.ini.Usr123.vek2002-tmp", Genere::DiAltri, true},
                                                      {".registry.ini.Dir123.vek2002-tmp", Genere::Cartella, true},
                                                      {".registry.ini.Lnk123.vek2002-tmp", Genere::Collegamento, true},
                                                  });
    // A write under way, of this copy or of another, holds its file's lock.
    const int in_uso = ::open((dir / ".registry.ini.InUso1.vek2002-tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(in_uso, 0);
    ASSERT_EQ(::flock(in_uso, LOCK_EX), 0);
    Registry r(dir / "registry.ini");
    r.RemoveLeftWrites();
    ::close(in_uso);
    // The lock is already released here, which changes nothing: the removal ran while it was held.
    lasciati.Controlla();
    EXPECT_EQ(ReadText(dir / "registry.ini"), kSample);
}

// Another copy starts (its own store on the same file removes the writes left) at each step
// of a write: the write's file is not taken for a leftover, and the change lands.
class StartDuringAWrite : public ::testing::TestWithParam<const char*> {};

TEST_P(StartDuringAWrite, TheWriteKeepsItsFileAndTheChangeLands) {
    TempDir dir;
    const auto file = dir / "registry.ini";
    WriteText(file, kSample);
    Registry r(file);
    // The hook is used as a way into the middle of a write: at the chosen step a second store
    // cleans up, and returning false lets the write go on.
    r.InjectWriteFault([&](std::string_view step) {
        if (step == GetParam()) Registry(file).RemoveLeftWrites();
        return false;
    });
    EXPECT_EQ(r.SetSetting("ScreenSize", "800x600"), RegStatus::Ok);
    // Read by a new store, so the value has to be in the file and not just in the memory of the
    // one that wrote it.
    EXPECT_EQ(Registry(file).Setting("ScreenSize"), "800x600");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no temporary left
}

// The step also names the test, which works because gtest accepts names made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Registry, StartDuringAWrite, ::testing::Values("write", "sync", "rename"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(Registry, DefaultFileFollowsTheEnvironment) {
    // Each variable is set for the test alone; an empty one counts as none.
    const test::ScopedVariable home("HOME", "/home/u");
    const test::ScopedVariable no_config("XDG_CONFIG_HOME", "");
    const test::ScopedVariable no_file("VEK2002_REGISTRY", "");
    // With the other two empty, the path is built from HOME and ".config". XDG_CONFIG_HOME
    // replaces that base folder, and VEK2002_REGISTRY gives the whole file name and wins over
    // both. The environment is read at each call, so the changes show at once.
    EXPECT_EQ(DefaultFile(), "/home/u/.config/vek2002/registry.ini");
    const test::ScopedVariable config("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(DefaultFile(), "/cfg/vek2002/registry.ini");
    const test::ScopedVariable file("VEK2002_REGISTRY", "/x/settings.ini");
    EXPECT_EQ(DefaultFile(), "/x/settings.ini");
}

// The default store is shared by the whole program: a test that makes one starts from
// none and leaves none, so that the next use reads the environment again.
struct NoDefaultStore {
    NoDefaultStore() { ResetDefault(); }
    ~NoDefaultStore() { ResetDefault(); }
    // A copy would reset the shared store once more when it went, possibly in the middle of a
    // test.
    NoDefaultStore(const NoDefaultStore&) = delete;
    NoDefaultStore& operator=(const NoDefaultStore&) = delete;
};

TEST(Registry, DefaultStoreIsMadeOnceAndReset) {
    TempDir dir;
    WriteText(dir / "a.ini", "[Settings]\nWho=a\n");
    WriteText(dir / "b.ini", "[Settings]\nWho=b\n");
    const test::ScopedVariable a("VEK2002_REGISTRY", (dir / "a.ini").string());
    // Declared after the folder and the first variable, so at the end the store is dropped before
    // that variable is put back and the folder removed.
    const NoDefaultStore none;
    EXPECT_EQ(Default().Setting("Who"), "a");
    const test::ScopedVariable b("VEK2002_REGISTRY", (dir / "b.ini").string());
    // The store made by the first call stays on its file; a changed variable has no effect until
    // the reset.
    EXPECT_EQ(Default().Setting("Who"), "a");
    ResetDefault();
    EXPECT_EQ(Default().Setting("Who"), "b");
}

}  // namespace
}  // namespace vek::registry
