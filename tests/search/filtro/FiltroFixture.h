// The advanced filter on a private copy of the sample edition: the program started with a
// chosen disc in drive D:, the main window shown, and the filter's requests to the search
// window recorded. A recorded query is run on the main database with its bound values, so
// tests read the rows it selects; hiding the filter does what the search window does (the
// filter reset, then the window hidden). Reported failures are passed over and recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SessioneCampione.h"
#include "controls/PulsanteZel2001.h"
#include "lists/ListaZEL2001.h"
#include "lists/TlistZEL2001.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "search/FrmRicerca2002.h"
#include "search/FrmRicercaAvanzata2002.h"
#include "support/ProgramFixture.h"

namespace vek::test {

// One request of the filter to the search window, and the rows of its query ("prefix|code",
// in the query's order).
struct RichiestaRegistrata {
    std::string sql;
    std::string indice;
    std::vector<jet::Value> parametri;
    std::vector<std::string> righe;
    std::vector<std::int32_t> contatori;  // CounterCD9 of each row
};

class FiltroFixture : public ProgramFixture {
protected:
    void Avvia(int disco) {
        driver = std::make_unique<testsupport::HeadlessDriver>(gfx::Size{1024, 768});
        copia = PreparaCopiaCampione(env, utente, disco);
        RegistraAperture(aperture);
        RicercaPerFiltro ricerca;
        ricerca.InizializzaRicercaIndice = [this](const std::string& sql, const std::string& indice,
                                                  const std::vector<jet::Value>& parametri) {
            richieste.push_back(Esegui(sql, indice, parametri));
            return true;
        };
        ricerca.ApriFinestraRicercaAvanzata = [this](bool mostra) {
            chiusure.push_back(mostra);
            FrmRicercaAvanzata2002& f = FrmRicercaAvanzata2002::Instance();
            if (mostra) {
                f.Show(forms::Modal::No);
                return Avanti(true);
            }
            const Avanti avanti = f.AzzeraFiltro();
            if (avanti) f.Hide();
            return avanti;
        };
        ImpostaRicercaPerFiltro(ricerca);
        AvviaFinoAllaPrincipale(utente, *driver, disco);
    }

    void TearDown() override {
        ImpostaRicercaPerFiltro({});
        SetApertoreAmbienti({});
        ScaricaFinestre();
        RipristinaProgramma();
    }

    static RichiestaRegistrata Esegui(const std::string& sql, const std::string& indice,
                                      const std::vector<jet::Value>& parametri) {
        RichiestaRegistrata r{sql, indice, parametri, {}, {}};
        if (sql.empty()) return r;
        auto rs = gDatabaseSuHD->OpenRecordset(sql, parametri, jet::RecordsetType::Dynaset);
        while (!rs->Eof()) {
            r.righe.push_back(rs->GetField("Prefisso").AsText() + "|" + rs->GetField("Codice").AsText());
            r.contatori.push_back(rs->GetField("CounterCD9").AsLong());
            rs->MoveNext();
        }
        rs->Close();
        return r;
    }

    // The filter loaded as the search window loads it, then shown where it shows it.
    FrmRicercaAvanzata2002& MostraFiltro() {
        FrmRicercaAvanzata2002& f = FrmRicercaAvanzata2002::Instance();
        f.Move(3900, 900);
        f.Show(forms::Modal::No);
        driver->Pump();
        return f;
    }

    // The first theme item whose code (the first six characters of its item data) is `codice`.
    static std::int32_t ItemTema(lists::TlistZEL2001& tlist, const std::string& codice) {
        for (std::int32_t i = 1; i <= tlist.NumItem(); ++i) {
            if (tlist.ItemDataStringa(i).rfind(codice, 0) == 0) return i;
        }
        ADD_FAILURE() << "no theme " << codice;
        return 0;
    }

    // The disc's own error reports and boxes.
    std::vector<std::string> Messaggi() const { return utente.Testi(); }

    UtenteCheIgnora utente;
    std::unique_ptr<testsupport::HeadlessDriver> driver;
    sample::SampleCopy copia;
    std::vector<RichiestaAmbiente> aperture;
    std::vector<RichiestaRegistrata> richieste;
    std::vector<bool> chiusure;
};

}  // namespace vek::test
