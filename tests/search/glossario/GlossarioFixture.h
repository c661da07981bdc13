// The program started on a private copy of the sample edition (the DVD current) with the
// main window shown, a scripted user who passes over reported failures and presses OK on
// plain boxes (both recorded), and helpers to open the glossary and read its lists.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessioneCampione.h"
#include "lists/ListaZEL2001.h"
#include "lists/TlistZEL2001.h"
#include "platform/forms/Forms.h"
#include "search/FrmFinestraGlossario.h"
#include "support/ProgramFixture.h"

namespace vek::test {

class GlossarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        copia = PreparaCopiaCampione(programma.env, utente);
        AvviaFinoAllaPrincipale(utente, driver);
    }
    void TearDown() override {
        SetApertoreAmbienti({});
        ScaricaFinestre();
        RipristinaProgramma();
    }

    // Opens the glossary as the menus do, and lets its first activation run.
    FrmFinestraGlossario& Apri() {
        EXPECT_EQ(AMBIENTE_ApriAmbiente(25, "", true, -99, nullptr, "", "", ""), EsitoApertura::Aperto);
        driver.Pump();
        return FrmFinestraGlossario::Instance();
    }

    // From now on the opener only records what it is asked.
    void RegistraAperture() { test::RegistraAperture(aperture); }

    // The tree's nodes as "<level> <text>".
    static std::vector<std::string> Nodi(lists::TlistZEL2001& t) {
        std::vector<std::string> out;
        for (int i = 1; i <= t.NumItem(); ++i) out.push_back(std::to_string(t.Livello(i)) + " " + t.testo(i));
        return out;
    }
    static int IndiceNodo(lists::TlistZEL2001& t, const std::string& chiave) {
        for (int i = 1; i <= t.NumItem(); ++i) {
            if (t.ItemDataStringa(i) == chiave) return i;
        }
        ADD_FAILURE() << "no node " << chiave;
        return 1;
    }
    // The texts of the list's rows on screen.
    static std::vector<std::string> Righe(lists::ListaZEL2001& l) {
        std::vector<std::string> out;
        const int n = std::min<int>(l.NumItem(), l.vNumrecordTotali());
        for (int i = 1; i <= n; ++i) out.push_back(l.testo(i));
        return out;
    }
    // The text of the row holding the list's current record.
    static std::string RigaCorrente(lists::ListaZEL2001& l) {
        return l.testo(l.vItemCorrente() - l.vPrimoItemVisibile() + 1);
    }

    std::vector<std::string> Messaggi() const { return utente.Testi(); }

    TestProgram programma;
    testsupport::HeadlessDriver driver;
    UtenteCheIgnoraFileMancanti utente;
    sample::SampleCopy copia;
    std::vector<RichiestaAmbiente> aperture;
};

}  // namespace vek::test
