// Timelines of the tests' own, put in place of the sample's in a private copy of the edition:
// every timeline and year scale gets its rows in TLIN_Immagini and plain pictures 2000 px wide
// in the installation's picture folder, each of one colour that tells its timeline (green)
// and its number (red), so a test reads off a strip which pair it shows. Header-only.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/Gfx.h"
#include "platform/jet/Database.h"
#include "startup/CfgDatabase.h"

namespace vek::test {

struct LineaDiProva {
    const char* prefisso;
    int immagini;
    int altezza_px;
};

// Enough pictures for the pairs the tests walk: the history and art timelines ten, the others
// as few as a real disc may hold; the sport scale two.
inline const std::vector<LineaDiProva>& LineeDiProva() {
    static const std::vector<LineaDiProva> linee = {
        {"TSTO", 10, 600}, {"TART", 10, 600}, {"TGEN", 3, 600}, {"TLET", 3, 600}, {"TFIL", 4, 600},
        {"TSCI", 3, 600},  {"TSPO", 2, 600},  {"TDAT", 10, 24}, {"TDSP", 2, 24},
    };
    return linee;
}

inline int IndiceLinea(const std::string& prefisso) {
    for (std::size_t i = 0; i < LineeDiProva().size(); ++i) {
        if (prefisso == LineeDiProva()[i].prefisso) return static_cast<int>(i);
    }
    return -1;
}

inline gfx::Color ColoreImmagine(int indice_linea, int numero) {
    return gfx::Rgb(10 + 22 * numero, 20 + 25 * indice_linea, 90);
}

inline std::string NomeImmagineDiProva(const std::string& prefisso, int numero) {
    char nome[32];
    std::snprintf(nome, sizeof nome, "0_tl_%s%02d.jpg", prefisso.c_str(), numero);
    return nome;
}

// Which picture of which timeline a colour read off a strip is (nothing when none is close).
struct ImmagineRiconosciuta {
    std::string prefisso;
    int numero = 0;
    bool operator==(const ImmagineRiconosciuta&) const = default;
};
inline ImmagineRiconosciuta RiconosciImmagine(gfx::Color c) {
    const int r = gfx::RedOf(c), g = gfx::GreenOf(c);
    for (std::size_t i = 0; i < LineeDiProva().size(); ++i) {
        for (int n = 1; n <= LineeDiProva()[i].immagini; ++n) {
            const gfx::Color atteso = ColoreImmagine(static_cast<int>(i), n);
            if (std::abs(gfx::RedOf(atteso) - r) <= 6 && std::abs(gfx::GreenOf(atteso) - g) <= 6) {
                return {LineeDiProva()[i].prefisso, n};
            }
        }
    }
    return {};
}

// A picture as busy as a drawn timeline (for timing its decoding): its colour under a
// grain of small boxes and lines, 480 px high unless it is a year scale.
inline gfx::Bitmap ImmagineDettagliata(gfx::Color colore, int altezza_px) {
    const int altezza = altezza_px > 100 ? 480 : altezza_px;
    gfx::Bitmap b(2000, altezza, colore);
    std::uint32_t seme = colore;
    for (int y = 0; y < altezza; ++y) {
        for (int x = 0; x < 2000; ++x) {
            seme = seme * 1664525u + 1013904223u;
            if ((seme >> 28) < 5) b.SetPixel(x, y, gfx::Rgb(seme & 0xFF, (seme >> 8) & 0xFF, (seme >> 16) & 0xFF));
        }
    }
    return b;
}

// Replaces the timelines of the open main database with the tests' own and writes their
// pictures into `cartella_bmp` (the installation's "Bmp" folder); `dettagliate` draws busy
// pictures, 480 px high, for timing.
inline void InstallaLineeDiProva(const std::filesystem::path& cartella_bmp, bool dettagliate = false) {
    std::filesystem::create_directories(cartella_bmp);
    gDatabaseSuHD->Execute("DELETE FROM TLIN_Immagini");
    for (std::size_t i = 0; i < LineeDiProva().size(); ++i) {
        const LineaDiProva& l = LineeDiProva()[i];
        for (int n = 1; n <= l.immagini; ++n) {
            char codice[16];
            std::snprintf(codice, sizeof codice, "%04d", n);
            const std::string nome = NomeImmagineDiProva(l.prefisso, n);
            gDatabaseSuHD->Execute("INSERT INTO TLIN_Immagini (Prefisso, Codice, NomeFileImmagine) VALUES (?, ?, ?)",
                                   {jet::Value::Text(l.prefisso), jet::Value::Text(codice),
                                    jet::Value::Text("C:\\Immagini\\" + nome)});
            const gfx::Color colore = ColoreImmagine(static_cast<int>(i), n);
            gfx::SaveJpeg(dettagliate ? ImmagineDettagliata(colore, l.altezza_px) : gfx::Bitmap(2000, l.altezza_px, colore),
                          (cartella_bmp / nome).string());
        }
    }
}

}  // namespace vek::test
