// The user's documents folder, from the desktop's own record of it down to the home folder.
#include "platform/base/UserDirs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ScopedVariable.h"
#include "support/TempDir.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

TEST(UserDirsTest, DocumentsFolderFollowsTheDesktopsRecordThenTheEnvironmentThenTheHome) {
    const struct {
        const char* caso;
        const char* file;         // user-dirs.dirs, null for none
        const char* ambiente;     // XDG_DOCUMENTS_DIR, null for unset
        const char* cartelle[3];  // made under the home
        const char* atteso;       // under the home
    } casi[] = {
        {"the file's folder", "XDG_DESKTOP_DIR=\"$HOME/Scrivania\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documenti\"\n", nullptr,
         {"Documenti", "Documents", "Scrivania"}, "Documenti"},
        {"quoted, spaced and commented", "# scritto da xdg-user-dirs\n  XDG_DOCUMENTS_DIR=\"$HOME/Miei documenti\"  \n",
         nullptr, {"Miei documenti", nullptr, nullptr}, "Miei documenti"},
        {"the file names the home", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", nullptr, {"Documents", nullptr, nullptr}, ""},
        {"the file's folder is missing", "XDG_DOCUMENTS_DIR=\"$HOME/Sparita\"\n", nullptr, {"Documents", nullptr, nullptr},
         "Documents"},
        {"no file: the environment", nullptr, "$HOME/Carte", {"Carte", "Documents", nullptr}, "Carte"},
        {"no file, no variable", nullptr, nullptr, {"Documents", nullptr, nullptr}, "Documents"},
        {"nothing at all: the home", nullptr, nullptr, {nullptr, nullptr, nullptr}, ""},
    };
    for (const auto& c : casi) {
        test::TempDir home;
        test::ScopedVariable h("HOME", home.Path().string());
        test::ScopedVariable config("XDG_CONFIG_HOME", (home / ".config").string());
        test::ScopedVariable ambiente("XDG_DOCUMENTS_DIR", c.ambiente ? c.ambiente : "");
        if (!c.ambiente) ::unsetenv("XDG_DOCUMENTS_DIR");
        if (c.file) test::WriteText(home / ".config" / "user-dirs.dirs", c.file);
        for (const char* cartella : c.cartelle) {
            if (cartella) fs::create_directories(home / cartella);
        }
        const fs::path atteso = *c.atteso ? home / c.atteso : home.Path();
        EXPECT_EQ(DocumentsFolder(), atteso) << c.caso;
    }
}

}  // namespace
}  // namespace vek
