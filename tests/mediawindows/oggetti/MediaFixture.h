// The media window's roads on a private copy of the sample edition: the main window up on
// a chosen disc, helpers to read what the shared media window was given, and a way to add
// rows to the copy's media table and catalogue (the disc images are shared: never written).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/MessagePresenter.h"
#include "platform/forms/Application.h"
#include "platform/jet/Database.h"
#include "shell/ModHistoryZEL.h"
#include "shell/principale/PrincipaleFixture.h"
#include "startup/CambioCD.h"
#include "startup/CfgDatabase.h"

namespace vek::test {

// The scripted user, who also counts every change of the screen pointer.
class UtenteContaPuntatore : public ScriptedMessagePresenter {
public:
    void SetMousePointer(std::int16_t pointer) override {
        ++cambi_puntatore;
        ScriptedMessagePresenter::SetMousePointer(pointer);
    }
    int cambi_puntatore = 0;
};

class MediaFixture : public PrincipaleFixture {
protected:
    void Avvia(int disco) {
        PrincipaleFixture::Avvia(disco);
        MostraPrincipale();
        HISTORY_Svuota();
        SetMessagePresenter(&utente);
    }
    void TearDown() override {
        // Windows go the ordinary way, the last loaded first; the shared ones outlive the test.
        const auto caricate = forms::Application::Get().Forms();
        for (auto it = caricate.rbegin(); it != caricate.rend(); ++it) {
            if ((*it)->IsLoaded()) (*it)->Unload();
        }
        SetChiusuraAmbientiSulCD({});
        SetMessagePresenter(&user);
        PrincipaleFixture::TearDown();
    }
    // The disc-change question about the old disc's windows, answered.
    void RispostaCambioCD(bool risposta) {
        SetChiusuraAmbientiSulCD([this, risposta] {
            ++richieste_cambio_cd;
            return risposta;
        });
    }
    // A row of the copy's media table.
    static void AggiungiMedio(const std::string& codice, const std::string& tipo, const std::string& supporto,
                              const std::string& didascalia) {
        gDatabaseSuHD->Execute(
            "INSERT INTO MEDI_Mediateca (Prefisso, Codice, TipoLivello1, SottoTipoLivello1, ImmagineDiSupporto, "
            "Didascalia) VALUES (?, ?, ?, ?, ?, ?)",
            {std::string("M"), codice, tipo, std::string(), supporto, didascalia});
    }
    // A row of the copy's media table whose type is Null.
    static void AggiungiMedioSenzaTipo(const std::string& codice) {
        gDatabaseSuHD->Execute(
            "INSERT INTO MEDI_Mediateca (Prefisso, Codice, TipoLivello1, SottoTipoLivello1, ImmagineDiSupporto, "
            "Didascalia) VALUES (?, ?, NULL, ?, ?, ?)",
            {std::string("M"), codice, std::string(), std::string(), std::string()});
    }
    // A row of the copy's catalogue.
    static void AggiungiOggetto(const std::string& prefisso, const std::string& codice, const std::string& titolo,
                                const std::string& presenza) {
        gDatabaseSuHD->Execute("INSERT INTO OGGE_TabellaPivot (Prefisso, Codice, Titolo, PresenzaCD) VALUES (?, ?, ?, ?)",
                               {prefisso, codice, titolo, presenza});
    }
    static bool FinisceCon(const std::string& testo, const std::string& fine) {
        return testo.size() >= fine.size() && testo.compare(testo.size() - fine.size(), fine.size(), fine) == 0;
    }

    UtenteContaPuntatore utente;
    int richieste_cambio_cd = 0;
};

}  // namespace vek::test
