// The program started on a private copy of the sample edition (the DVD current), the main
// window shown, and a scripted user who passes over reported failures and presses OK on
// plain boxes, recording both.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EdizioneCampione.h"
#include "FinestraLemmaFixture.h"
#include "HeadlessDriver.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "sample/SampleEdition.h"
#include "startup/AvvioProgramma.h"
#include "startup/CfgDatabase.h"
#include "support/ProgramFixture.h"
#include "update/FrmVintoOPerso.h"

namespace vek::test {

class ArticoloCampioneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessagePresenter(&utente);
        copia = testsupport::CopiaEdizioneCampione(programma.env);
        AvvioFinoAllaFinestraPrincipale();
        SetMessagePresenter(&utente);
        FrmPrincipale::Instance().Show();
        driver.Pump();
        // A disc holding a prize-draw picture shows it at the main window's first activation.
        if (FrmVintoOPerso::HasInstance() && FrmVintoOPerso::Instance().IsLoaded()) {
            FrmVintoOPerso::Instance().Unload();
            driver.Pump();
        }
        utente.showings.clear();
    }
    void TearDown() override {
        const auto caricate = forms::Application::Get().Forms();
        for (auto it = caricate.rbegin(); it != caricate.rend(); ++it) {
            if ((*it)->IsLoaded()) (*it)->Unload();
        }
        ChiudiDatabaseSulCD();
        ChiudiDatabaseSuHD();
        system::SetDrives(nullptr);
        registry::ResetDefault();
        SetMessagePresenter(nullptr);
    }

    std::vector<std::string> Messaggi() const {
        std::vector<std::string> out;
        for (const auto& s : utente.showings) out.push_back(s.richiesta.messaggio);
        return out;
    }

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
