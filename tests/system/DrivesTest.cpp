#include "platform/system/Drives.h"

#include "SystemFixture.h"
#include "platform/base/VbError.h"

namespace vek::system {
namespace {

namespace fs = std::filesystem;

class Drives : public test::SystemFixture {};

using test::ErrorOf;

TEST_F(Drives, TableAndMountedDiscsTakeTheirLetters) {
    test::WriteText(root / "mounts",
                    "/dev/sda1 / ext4 rw,relatime 0 0\n"
                    "/dev/sr0 /media/user/CD\\040uno iso9660 ro,nosuid 0 0\n"
                    "tmpfs /tmp tmpfs rw 0 0\n"
                    "/dev/sr1 /media/user/DVD udf ro 0 0\n");
    auto drives = system::Drives().Scan();
    ASSERT_EQ(drives.size(), 4u);
    EXPECT_EQ(drives[0].letter, 'C');
    EXPECT_EQ(drives[0].folder, root / "Install");
    EXPECT_EQ(drives[1].letter, 'D');
    EXPECT_EQ(drives[1].folder, root / "CdImages/CD9");
    // D: belongs to the table, so the discs take the next free letters, in mount order.
    EXPECT_EQ(drives[2].letter, 'E');
    EXPECT_EQ(drives[2].folder, "/media/user/CD uno");
    EXPECT_EQ(drives[3].letter, 'F');
    EXPECT_EQ(drives[3].folder, "/media/user/DVD");
}

TEST_F(Drives, DriveTypesAreThoseOfGetDriveType) {
    WriteSettings("[Drives]\nC=Install,fixed\nD=cd,cdrom\nH=net,remote\nI=stick,removable\nR=ram,ramdisk\nX=plain\n");
    test::WriteText(root / "mounts", "/dev/sr0 /media/cd iso9660 ro 0 0\n");
    const std::pair<char, DriveType> cases[] = {
        {'A', DriveType::NoRootDir}, {'C', DriveType::Fixed},     {'c', DriveType::Fixed},
        {'D', DriveType::CdRom},     {'E', DriveType::CdRom},     {'H', DriveType::Remote},
        {'I', DriveType::Removable}, {'R', DriveType::RamDisk},   {'X', DriveType::Fixed},
        {'Z', DriveType::NoRootDir}, {'1', DriveType::NoRootDir},
    };
    for (auto [letter, type] : cases) EXPECT_EQ(system::Drives().GetDriveType(letter), type) << letter;
    EXPECT_EQ(static_cast<int>(DriveType::CdRom), 5);
}

TEST_F(Drives, MountLettersStayForTheRun) {
    auto& drives = system::Drives();
    test::WriteText(root / "mounts", "/dev/sr0 /media/a iso9660 ro 0 0\n/dev/sr1 /media/b udf ro 0 0\n");
    drives.Scan();
    // a is ejected, c is mounted, b is listed again: b keeps F:, c takes G:, and E:
    // stays an (empty) CD drive.
    test::WriteText(root / "mounts", "/dev/sr1 /media/b udf ro 0 0\n/dev/sr2 /media/c iso9660 ro 0 0\n");
    EXPECT_EQ(drives.Folder('F'), fs::path("/media/b"));
    EXPECT_EQ(drives.Folder('G'), fs::path("/media/c"));
    EXPECT_EQ(drives.GetDriveType('E'), DriveType::CdRom);
    EXPECT_EQ(drives.Folder('E'), fs::path("/media/a"));
}

TEST_F(Drives, TableIsReadAgainAtEveryScan) {
    auto& drives = system::Drives();
    EXPECT_EQ(drives.Folder('D'), root / "CdImages/CD9");
    WriteSettings("[Drives]\nC=Install,fixed\nD=CdImages/CD3,cdrom\n");
    EXPECT_EQ(drives.Folder('D'), root / "CdImages/CD3");
    WriteSettings("[Drives]\nC=Install,fixed\nD=/abs/disc,cdrom\n");
    EXPECT_EQ(drives.Folder('D'), fs::path("/abs/disc"));
    WriteSettings("[Drives]\nC=Install,fixed\n");
    EXPECT_FALSE(drives.Folder('D'));
    EXPECT_EQ(drives.GetDriveType('D'), DriveType::NoRootDir);
}

TEST_F(Drives, BadDriveLinesNameTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"1=x,fixed", "one letter"},
        {"DD=x", "one letter"},
        {"D=x,floppy", "unknown drive type floppy"},
        {"D=,cdrom", "no folder"},
    };
    for (auto [line, says] : cases) {
        WriteSettings(std::string("[Drives]\nC=Install\n") + line + "\n");
        try {
            system::Drives().Scan();
            ADD_FAILURE() << line;
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, registry::kInvalidFileFormat);
            EXPECT_NE(e.description.find("line 3"), std::string::npos) << e.description;
            EXPECT_NE(e.description.find(says), std::string::npos) << e.description;
        }
    }
    WriteSettings("[Drives]\nC=a\nc:=b\n");
    EXPECT_EQ(ErrorOf([] { system::Drives().Scan(); }), registry::kInvalidFileFormat);
}

TEST_F(Drives, ResolvesWindowsPathsWithoutRegardToCase) {
    Touch("CdImages/CD9/Dati/LIB/9_lib.lib");
    Touch("Install/Mdb/0_VEK2002.mdb");
    Touch("CdImages/CD9/Dati/Media/Età.txt");
    const std::pair<const char*, const char*> cases[] = {
        {"d:\\dati\\LIB\\9_lib.lib", "CdImages/CD9/Dati/LIB/9_lib.lib"},
        {"D:/DATI/lib/9_LIB.LIB", "CdImages/CD9/Dati/LIB/9_lib.lib"},
        {"d:\\Dati\\\\lib\\.\\9_lib.lib", "CdImages/CD9/Dati/LIB/9_lib.lib"},
        {"d:\\dati.\\lib \\9_lib.lib", "CdImages/CD9/Dati/LIB/9_lib.lib"},  // Windows drops trailing dots and blanks
        {"d:\\dati\\Nuovo\\Sotto\\x.TXT", "CdImages/CD9/Dati/Nuovo/Sotto/x.TXT"},  // kept as given
        {"C:\\Mdb\\..\\mdb\\0_vek2002.MDB", "Install/Mdb/0_VEK2002.mdb"},
        {"\\MDB\\0_VEK2002.mdb", "Install/Mdb/0_VEK2002.mdb"},  // no letter: drive C:
        {"D:\\dati\\media\\ETÀ.TXT", "CdImages/CD9/Dati/Media/Età.txt"},
        {"d:\\", "CdImages/CD9"},
        {"D:", "CdImages/CD9"},
    };
    for (auto [path, expected] : cases) EXPECT_EQ(ResolvePath(path), root / expected) << path;
    EXPECT_EQ(ResolvePath("/already/linux"), fs::path("/already/linux"));
}

TEST_F(Drives, ExactNameWinsOverOthersThatDifferInCase) {
    Touch("Install/Dati/a.txt");
    Touch("Install/DATI/b.txt");
    EXPECT_EQ(ResolvePath("C:\\Dati\\a.txt"), root / "Install/Dati/a.txt");
    EXPECT_EQ(ResolvePath("C:\\DATI\\b.txt"), root / "Install/DATI/b.txt");
    EXPECT_EQ(ResolvePath("C:\\dati"), root / "Install/DATI");  // otherwise the first in order
}

TEST_F(Drives, SeesEntriesAddedAndRemovedSinceTheLastLookUp) {
    Touch("Install/Dati/Old.txt");
    EXPECT_EQ(ResolvePath("C:\\dati\\OLD.TXT"), root / "Install/Dati/Old.txt");
    EXPECT_EQ(ResolvePath("C:\\dati\\NEW.TXT"), root / "Install/Dati/NEW.TXT");
    Touch("Install/Dati/New.txt");
    std::filesystem::remove(root / "Install/Dati/Old.txt");
    EXPECT_EQ(ResolvePath("C:\\dati\\NEW.TXT"), root / "Install/Dati/New.txt");
    EXPECT_EQ(ResolvePath("C:\\dati\\OLD.TXT"), root / "Install/Dati/OLD.TXT");
}

TEST_F(Drives, RefusesPathsThatLeaveTheirFolderOrMeanNothing) {
    const std::pair<const char*, int> cases[] = {
        {"D:\\..\\registry.ini", vberr::kPathNotFound},
        {"d:\\Dati\\..\\..\\..\\etc\\passwd", vberr::kPathNotFound},
        {"D:..", vberr::kPathNotFound},
        {"\\..\\x", vberr::kPathNotFound},
        {"Q:\\x", vberr::kPathNotFound},  // no such drive
        {"", vberr::kBadFileNameOrNumber},
        {"\\\\server\\share\\x", vberr::kBadFileNameOrNumber},
        {"D:\\a:b", vberr::kBadFileNameOrNumber},
        {"1:\\x", vberr::kBadFileNameOrNumber},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf([&] { ResolvePath(c.first); }), c.second) << c.first;
    EXPECT_EQ(ErrorOf([] { ResolvePath(std::string_view("D:\\a\0b", 7)); }), vberr::kBadFileNameOrNumber);
}

TEST_F(Drives, RelativePathsStayUnderTheirBase) {
    Touch("base/Sub/File.txt");
    auto& drives = system::Drives();
    EXPECT_EQ(drives.ResolveUnder(root / "base", "sub\\FILE.TXT"), root / "base/Sub/File.txt");
    EXPECT_EQ(drives.ResolveUnder(root / "base", "Sub\\..\\sub\\file.txt"), root / "base/Sub/File.txt");
    EXPECT_EQ(ErrorOf([&] { drives.ResolveUnder(root / "base", "Sub\\..\\..\\x"); }), vberr::kPathNotFound);
    EXPECT_EQ(ErrorOf([&] { drives.ResolveUnder(root / "base", "C:\\x"); }), vberr::kBadFileNameOrNumber);
    // Without a drive, relative to the current folder, which it cannot leave either.
    fs::path before = fs::current_path();
    fs::current_path(root / "base");
    EXPECT_EQ(ResolvePath("SUB\\file.TXT"), root / "base/Sub/File.txt");
    EXPECT_EQ(ErrorOf([] { ResolvePath("..\\x"); }), vberr::kPathNotFound);
    fs::current_path(before);
}

TEST_F(Drives, ProgramDrivesFollowTheProgramSettings) {
    SetDrives(DriveMap::OverDefaultSettings(root / "mounts"));
    EXPECT_EQ(system::Drives().Folder('D'), root / "CdImages/CD9");
    test::WriteText(root / "other.ini", "[Drives]\nD=Other,cdrom\n");
    ::setenv("VEK2002_REGISTRY", (root / "other.ini").c_str(), 1);
    registry::ResetDefault();
    EXPECT_EQ(system::Drives().Folder('D'), root / "Other");
}

TEST_F(Drives, FoldersAreUnderTheSettingsFileEvenWhenItIsNamedRelatively) {
    fs::path before = fs::current_path();
    fs::current_path(root);
    registry::Registry relative("registry.ini");
    DriveMap drives(relative, root / "mounts");
    fs::current_path("/");
    EXPECT_EQ(drives.Folder('D'), root / "CdImages/CD9");
    fs::current_path(before);
}

TEST(NameFolding, LatinLettersFoldButNothingElse) {
    EXPECT_TRUE(SameNameIgnoringCase("VEK2002_DVD.ICO", "vek2002_dvd.ico"));
    EXPECT_TRUE(SameNameIgnoringCase("ÀÉÌÒÙ", "àéìòù"));
    EXPECT_FALSE(SameNameIgnoringCase("×", "÷"));  // U+00D7 and U+00F7 are not a pair
    EXPECT_FALSE(SameNameIgnoringCase("a", "b"));
    EXPECT_EQ(FoldName("\xFF\xC3"), "\xFF\xC3");  // stray bytes stand for themselves
}

}  // namespace
}  // namespace vek::system
