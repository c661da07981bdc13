// The program started on a private copy of the sample edition (the DVD current), the main
// window shown, and a scripted user who passes over reported failures and presses OK on
// plain boxes, recording both.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FinestraLemmaFixture.h"
#include "SessioneCampione.h"
#include "support/ProgramFixture.h"

namespace vek::test {

class ArticoloCampioneTest : public ::testing::Test {
protected:
    void SetUp() override {
        copia = PreparaCopiaCampione(programma.env, utente);
        AvviaFinoAllaPrincipale(utente, driver);
    }
    void TearDown() override {
        ScaricaFinestre();
        RipristinaProgramma();
    }

    std::vector<std::string> Messaggi() const { return utente.Testi(); }

    // The red runs of the text shown, space-separated (letters only: a marked media icon
    // is red too, and is no word).
    static std::string ParoleRosse(richtext::RichTextEngine& e) {
        const std::u32string testo = Caratteri(e.Text());
        std::vector<std::string> parole;
        std::string corrente;
        bool dentro = false;
        const auto chiudi = [&] {
            if (!corrente.empty()) parole.push_back(corrente);
            corrente.clear();
        };
        for (int i = 0; i < static_cast<int>(testo.size()); ++i) {
            e.SetSelStart(i);
            e.SetSelLength(1);
            const bool rosso = e.SelColor() == gfx::Rgb(255, 0, 0);
            if (!rosso && dentro) chiudi();
            const char32_t c = testo[i];
            if (rosso && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) corrente += static_cast<char>(c);
            dentro = rosso;
        }
        chiudi();
        e.SetSelLength(0);
        std::string out;
        for (const auto& p : parole) out += (out.empty() ? "" : " ") + p;
        return out;
    }
    static std::u32string Caratteri(const std::string& utf8) {
        std::u32string out;
        for (std::size_t i = 0; i < utf8.size();) {
            const unsigned char c = static_cast<unsigned char>(utf8[i]);
            const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            char32_t v = n == 1 ? c : c & (0x3F >> (n - 1));
            for (int k = 1; k < n && i + k < utf8.size(); ++k) v = (v << 6) | (utf8[i + k] & 0x3F);
            out.push_back(v);
            i += n;
        }
        return out;
    }

    TestProgram programma;
    testsupport::HeadlessDriver driver;
    UtenteCheIgnoraLemma utente;
    sample::SampleCopy copia;
};

}  // namespace vek::test
