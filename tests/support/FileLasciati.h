// Files an earlier run may have left in a folder, of every kind a start's clean-up must tell
// apart: a regular file of this user, one of another user, a folder and a link under a name
// the clean-up looks for. The rows make them, run the clean-up and check what is left.
// Header-only.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace vek::test {

enum class Genere {
    File,        // a regular file of this user
    DiAltri,     // a regular file of another user (made as root; skipped otherwise)
    Cartella,    // a folder
    Collegamento // a link to a file of its own
};

struct Lasciato {
    const char* nome;
    Genere genere;
    bool resta;  // whether the clean-up keeps it
};

// Makes each of the files in a folder, then tells whether a clean-up left each as it should.
class FileLasciati {
public:
    FileLasciati(std::filesystem::path cartella, std::vector<Lasciato> lasciati)
        : m_cartella(std::move(cartella)), m_lasciati(std::move(lasciati)) {
        for (const Lasciato& l : m_lasciati) m_fatti.push_back(Crea(l));
    }

    void Controlla() const {
        for (std::size_t i = 0; i < m_lasciati.size(); ++i) {
            if (!m_fatti[i]) continue;
            const Lasciato& l = m_lasciati[i];
            std::error_code ec;
            const bool c_e = std::filesystem::symlink_status(m_cartella / l.nome, ec).type() !=
                             std::filesystem::file_type::not_found;
            EXPECT_EQ(c_e, l.resta) << l.nome << (l.resta ? " was removed" : " was left");
            if (l.genere == Genere::Collegamento) {
                EXPECT_TRUE(std::filesystem::exists(Bersaglio(l))) << "a link's target is never removed";
            }
        }
    }

private:
    std::filesystem::path Bersaglio(const Lasciato& l) const { return m_cartella / (std::string(l.nome) + "-bersaglio"); }

    // False when `l` cannot be made here (another user's file, not root).
    bool Crea(const Lasciato& l) const {
        constexpr uid_t kAltroUtente = 12345;
        const std::filesystem::path percorso = m_cartella / l.nome;
        switch (l.genere) {
            case Genere::File:
                std::ofstream(percorso) << "lasciato";
                return true;
            case Genere::DiAltri:
                std::ofstream(percorso) << "di altri";
                return ::geteuid() == 0 && ::chown(percorso.c_str(), kAltroUtente, kAltroUtente) == 0;
            case Genere::Cartella:
                std::filesystem::create_directory(percorso);
                return true;
            case Genere::Collegamento:
                std::ofstream(Bersaglio(l)) << "bersaglio";
                std::filesystem::create_symlink(Bersaglio(l), percorso);
                return true;
        }
        return false;
    }

    std::filesystem::path m_cartella;
    std::vector<Lasciato> m_lasciati;
    std::vector<bool> m_fatti;
};

}  // namespace vek::test
