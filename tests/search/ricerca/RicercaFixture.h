// The program started on a private copy of the sample edition with the wanted disc in
// drive D:, the main window shown, the scripted full-text engine in place of the real one,
// the environment opener replaced by a recorder and a user who answers every box (OK, or
// "Ignora l'errore" for a reported failure) and is recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeFullText.h"
#include "SessioneCampione.h"
#include "lists/ListaZEL2001.h"
#include "search/FrmRicerca2002.h"
#include "search/MotoreFulcrum.h"
#include "startup/CambioCD.h"
#include "support/ProgramFixture.h"

namespace vek::test {

class RicercaFixture : public ::testing::Test {
protected:
    void Avvia(int disco = 9, gfx::Size schermo = {1024, 768}) {
        driver = std::make_unique<testsupport::HeadlessDriver>(schermo);
        copia = PreparaCopiaCampione(programma.env, utente, disco);
        if (usa_motore_finto) ImpostaCreatoreMotoreFulcrum(motore.Creatore());
        RegistraAperture(aperture);
        AvviaFinoAllaPrincipale(utente, *driver, disco);
    }
    void TearDown() override {
        if (driver) ScaricaFinestre();
        SetRichiestaInserimentoCD({});
        SetApertoreAmbienti({});
        ImpostaCreatoreMotoreFulcrum({});
        RipristinaProgramma();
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
    UtenteCheIgnora utente;
    std::unique_ptr<testsupport::HeadlessDriver> driver;
    sample::SampleCopy copia;
    testsupport::FakeFullText motore;
    std::vector<RichiestaAmbiente> aperture;
    // False: the program's own engine on the copy's index files.
    bool usa_motore_finto = true;
};

}  // namespace vek::test
