// The program started on a private copy of the sample edition with the wanted disc in
// drive D:, the main window shown, the scripted full-text engine in place of the real one,
// the environment opener replaced by a recorder and a user who answers every box (OK, or
// "Ignora l'errore" for a reported failure) and is recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EdizioneCampione.h"
#include "FakeFullText.h"
#include "HeadlessDriver.h"
#include "lists/ListaZEL2001.h"
#include "platform/forms/Application.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "sample/SampleEdition.h"
#include "search/FrmRicerca2002.h"
#include "search/MotoreFulcrum.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "startup/AvvioProgramma.h"
#include "startup/CambioCD.h"
#include "startup/CfgDatabase.h"
#include "startup/CfgSettings.h"
#include "startup/StartupGlobals.h"
#include "support/ProgramFixture.h"
#include "update/FrmVintoOPerso.h"

namespace vek::test {

class UtenteRicerca : public ScriptedMessagePresenter {
public:
    std::optional<std::int32_t> MostraMessaggio(const RichiestaMessaggio& richiesta) override {
        return ScriptedMessagePresenter::MostraMessaggio(richiesta).value_or(vbIgnore);
    }
    std::optional<std::int32_t> MsgBox(std::string_view testo, std::int32_t stile, std::string_view titolo) override {
        return ScriptedMessagePresenter::MsgBox(testo, stile, titolo).value_or(vbOK);
    }
    // The texts shown, program's box and plain box alike.
    std::vector<std::string> Testi() const {
        std::vector<std::string> out;
        for (const auto& s : showings) out.push_back(s.richiesta.messaggio);
        return out;
    }
};

class RicercaFixture : public ::testing::Test {
protected:
    void Avvia(int disco = 9, gfx::Size schermo = {1024, 768}) {
        SetMessagePresenter(&utente);
        driver = std::make_unique<testsupport::HeadlessDriver>(schermo);
        copia = testsupport::CopiaEdizioneCampione(programma.env);
        testsupport::ImpostaDrive(copia, 'D', "CdImages/CD" + std::to_string(disco));
        if (usa_motore_finto) ImpostaCreatoreMotoreFulcrum(motore.Creatore());
        SetApertoreAmbienti([this](const RichiestaAmbiente& r) {
            aperture.push_back(r);
            return true;
        });
        AvvioFinoAllaFinestraPrincipale();
        SetMessagePresenter(&utente);
        ASSERT_EQ(gNumeroCDCorrente, disco);
        gMostraPromozione = false;
        FrmPrincipale::Instance().Show();
        driver->Pump();
        if (FrmVintoOPerso::HasInstance() && FrmVintoOPerso::Instance().IsLoaded()) {
            FrmVintoOPerso::Instance().Unload();
            driver->Pump();
        }
        utente.showings.clear();
    }
    void TearDown() override {
        if (driver) {
            const auto caricate = forms::Application::Get().Forms();
            for (auto it = caricate.rbegin(); it != caricate.rend(); ++it) {
                if ((*it)->IsLoaded()) (*it)->Unload();
            }
        }
        SetRichiestaInserimentoCD({});
        SetApertoreAmbienti({});
        ImpostaCreatoreMotoreFulcrum({});
        ChiudiDatabaseSulCD();
        ChiudiDatabaseSuHD();
        system::SetDrives(nullptr);
        registry::ResetDefault();
        SetMessagePresenter(nullptr);
    }

    FrmPrincipale& Principale() { return FrmPrincipale::Instance(); }
    FrmRicerca2002& Ricerca() { return FrmRicerca2002::Instance(); }
    lists::ListaZEL2001& Indice() { return *Ricerca().ListaZEL(); }
    lists::ListaZEL2001& Fulcrum() { return *Ricerca().ListaZELFulcrum(); }

    // Types into the quick-search box, as the user does.
    void Digita(const std::string& testo) {
        forms::TextBox* casella = Principale().TxtRicerca();
        if (forms::Application::Get().FocusedControl() != casella) driver->Click(*casella);
        driver->Type(testo);
    }
    // The texts of the full-text list's rows on screen.
    std::vector<std::string> RigheFulcrum() {
        std::vector<std::string> out;
        for (std::int32_t i = 1; i <= Fulcrum().NumItem(); ++i) out.push_back(Fulcrum().testo(i));
        return out;
    }
    // The catalogue's title of an object.
    static std::string Titolo(const std::string& prefisso, const std::string& codice) {
        gRsOggeTabellaPivot->SetIndex("CodiceConPrefisso");
        gRsOggeTabellaPivot->Seek("=", {jet::Value::Text(prefisso), jet::Value::Text(codice)});
        return gRsOggeTabellaPivot->NoMatch() ? std::string() : gRsOggeTabellaPivot->GetField("Titolo").AsString();
    }

    TestProgram programma;
    UtenteRicerca utente;
    std::unique_ptr<testsupport::HeadlessDriver> driver;
    sample::SampleCopy copia;
    testsupport::FakeFullText motore;
    std::vector<RichiestaAmbiente> aperture;
    // False: the program's own engine on the copy's index files.
    bool usa_motore_finto = true;
};

}  // namespace vek::test
