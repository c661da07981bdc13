/*
 * Checks how ScegliFileImmagine turns a requested path into the file to open. A file directly in
 * the shared bitmap folder, or one whose name begins with 0_, is taken from under the installation
 * base; the other paths come back unchanged and marked as on the disc.
 */
#include "common/ApriImmagine.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(ApriImmagineTest, SharedBitmapsComeFromTheInstallationFolder) {
    const struct {
        const char* path;
        const char* base;
        const char* chosen;
        bool on_disc;
    } cases[] = {
        {"D:\\Dati\\Bmp\\Comuni\\0_attendere.bmp", "C:\\Vek2002\\", "C:\\Vek2002\\.\\Dati\\Bmp\\Comuni\\0_attendere.bmp", false},
        {"e:\\DATI\\bmp\\COMUNI\\Sfondo.bmp", "C:\\Vek2002\\", "C:\\Vek2002\\.\\Dati\\Bmp\\Comuni\\Sfondo.bmp", false},
        {"D:\\Dati\\Bmp\\Comuni\\Sfondo.bmp", "C:\\Vek2002", "C:\\Vek2002\\.\\Dati\\Bmp\\Comuni\\Sfondo.bmp", false},
        {"D:\\Dati\\Bmp\\0_dialog_back.bmp", "C:\\Vek2002\\", "C:\\Vek2002\\.\\Dati\\Bmp\\0_dialog_back.bmp", false},
        {"Z:\\Altro\\0_x.bmp", "C:\\Vek2002", "C:\\Vek2002\\.\\Altro\\0_x.bmp", false},
        {"D:\\Dati\\Bmp\\Comuni\\Sub\\x.bmp", "C:\\Vek2002\\", "D:\\Dati\\Bmp\\Comuni\\Sub\\x.bmp", true},  // a sub-folder
        {"D:\\Dati\\Bmp\\3_Menu.bmp", "C:\\Vek2002\\", "D:\\Dati\\Bmp\\3_Menu.bmp", true},
        {"D:\\Dati\\Img\\foto.jpg", "C:\\Vek2002\\", "D:\\Dati\\Img\\foto.jpg", true},
    };
    for (const auto& c : cases) {
        // The base gives the same result with or without its final backslash. A shared file comes
        // back with the folder spelled as in the third argument, so e:\DATI\bmp\COMUNI\Sfondo.bmp
        // ends in \Dati\Bmp\Comuni\Sfondo.bmp, whereas Z:\Altro\0_x.bmp keeps its own folder.
        const FileImmagine f = ScegliFileImmagine(c.path, c.base, "\\Dati\\Bmp\\Comuni\\");
        EXPECT_EQ(f.percorso, c.chosen) << c.path;
        EXPECT_EQ(f.su_disco, c.on_disc) << c.path;
    }
}

}  // namespace
}  // namespace vek
