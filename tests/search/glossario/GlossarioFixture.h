// The program started on a private copy of the sample edition (the DVD current) with the
// main window shown, a scripted user who passes over reported failures and presses OK on
// plain boxes (both recorded), and helpers to open the glossary and read its lists.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EdizioneCampione.h"
#include "HeadlessDriver.h"
#include "common/MessagePresenter.h"
#include "lists/ListaZEL2001.h"
#include "lists/TlistZEL2001.h"
#include "platform/forms/Forms.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "sample/SampleEdition.h"
#include "search/FrmFinestraGlossario.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "startup/AvvioProgramma.h"
#include "startup/CfgDatabase.h"
#include "support/ProgramFixture.h"
#include "update/FrmVintoOPerso.h"

namespace vek::test {

class UtenteCheIgnoraGlossario : public ScriptedMessagePresenter {
public:
    std::optional<std::int32_t> MostraMessaggio(const RichiestaMessaggio& richiesta) override {
        return ScriptedMessagePresenter::MostraMessaggio(richiesta).value_or(vbIgnore);
    }
    std::optional<std::int32_t> MsgBox(std::string_view testo, std::int32_t stile, std::string_view titolo) override {
        if (testo.starts_with("Non trovato file <")) return vbOK;
        return ScriptedMessagePresenter::MsgBox(testo, stile, titolo).value_or(vbOK);
    }
};

class GlossarioTest : public ::testing::Test {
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
        SetApertoreAmbienti({});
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

    // Opens the glossary as the menus do, and lets its first activation run.
    FrmFinestraGlossario& Apri() {
        EXPECT_TRUE(AMBIENTE_ApriAmbiente(25, "", true, -99, nullptr, "", "", ""));
        driver.Pump();
        return FrmFinestraGlossario::Instance();
    }

    // From now on the opener only records what it is asked.
    void RegistraAperture() {
        SetApertoreAmbienti([this](const RichiestaAmbiente& r) {
            aperture.push_back(r);
            return true;
        });
    }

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

    std::vector<std::string> Messaggi() const {
        std::vector<std::string> out;
        for (const auto& s : utente.showings) out.push_back(s.richiesta.messaggio);
        return out;
    }

    TestProgram programma;
    testsupport::HeadlessDriver driver;
    UtenteCheIgnoraGlossario utente;
    sample::SampleCopy copia;
    std::vector<RichiestaAmbiente> aperture;
};

}  // namespace vek::test
