// The program started on a private copy of the sample edition (the DVD current), the main
// window shown, and a scripted user who passes over reported failures and presses OK on
// plain boxes, recording both; helpers open the dictionary as the environment opener does
// and read what its list and text pane show.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessioneCampione.h"
#include "articles/VekTextCtrl.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "platform/forms/Forms.h"
#include "platform/forms/TextBox.h"
#include "platform/richtext/RichTextEngine.h"
#include "search/FrmFinestraDizionario.h"
#include "shell/ModAmbienti.h"
#include "support/ProgramFixture.h"
#include "windows/FinestraZEL2001.h"

namespace vek::test {

class DizionarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        copia = PreparaCopiaCampione(programma.env, utente,
                                     disco_iniziale != 9 ? std::optional<int>(disco_iniziale) : std::nullopt);
        AvviaFinoAllaPrincipale(utente, driver);
    }
    void TearDown() override {
        ScaricaFinestre();
        RipristinaProgramma();
    }

    // Opens environment 24 as a menu or a link does, and lets its first activation run.
    FrmFinestraDizionario& Apri() {
        EXPECT_EQ(AMBIENTE_ApriAmbiente(24, "", true, -99, nullptr, "", "", ""), EsitoApertura::Aperto);
        driver.Pump();
        return FrmFinestraDizionario::Instance();
    }

    static FrmFinestraDizionario& F() { return FrmFinestraDizionario::Instance(); }
    static lists::ListaZEL2001& Lista() { return *F().ListaZEL(); }
    static forms::TextBox& Casella() { return *F().TxtSelezione(); }

    // The headword of the list's current entry, as its row shows it.
    static std::string VoceCorrente() {
        lists::ListaZEL2001& l = Lista();
        return l.testo(l.vItemCorrente() - l.vPrimoItemVisibile() + 1);
    }
    // The text pane's text, lines ending in "\n" (each paragraph mark of the conversion
    // comes after a space, which is left out here).
    static std::string TestoMostrato() {
        std::string t = F().VekTextDida()->alltext().Text();
        std::string out;
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '\r') continue;
            if (t[i] == '\n' && !out.empty() && out.back() == ' ') out.pop_back();
            out.push_back(t[i]);
        }
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
    // Empties the box and types `testo` into it key by key.
    void Digita(const std::string& testo) {
        Casella().SetText("");
        Casella().SetFocus();
        driver.Pump();
        driver.Type(testo);
        driver.Pump();
    }

    std::vector<std::string> Messaggi() const { return utente.Testi(); }

    // The disc in the drive at start (the DVD unless a test says otherwise).
    int disco_iniziale = 9;
    TestProgram programma;
    testsupport::HeadlessDriver driver;
    UtenteCheIgnora utente;
    sample::SampleCopy copia;
};

}  // namespace vek::test
