// A headless screen with the main window loaded, a scripted user for every message, a
// private log, and helpers: a small object catalogue built in code, a free-resources meter
// the test drives, and the environment windows standing in for the real ones.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "TestEnvironment.h"
#include "support/TempDir.h"
#include "common/LogFile.h"
#include "common/MessagePresenter.h"
#include "platform/forms/Forms.h"
#include "platform/jet/Database.h"
#include "platform/system/FreeResources.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"
#include "startup/CambioCD.h"
#include "startup/CfgDatabase.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"

namespace vek::test {

// Free resources as the test says, asked afresh at every measure.
class MisuratoreFinto : public system::FreeResources {
public:
    explicit MisuratoreFinto(std::function<float()> misura) : m_misura(std::move(misura)) {}
    float PercentFree() override { return m_misura(); }

private:
    std::function<float()> m_misura;
};

// The scripted user, who passes over every reported failure ("Ignora l'errore") and
// presses OK on every plain box unless the script says otherwise. The main window's notices
// of skin pictures missing from the test's folders are answered and not recorded, and so are
// the dictionary's and the chronology's reports of the databases these folders do not hold.
class UtenteCheIgnora : public ScriptedMessagePresenter {
public:
    std::optional<std::int32_t> MostraMessaggio(const RichiestaMessaggio& richiesta) override {
        for (const char* non_in_prova : {"InizializzaListaDizionario", "InizializzaListaCronologia"}) {
            if (richiesta.messaggio.find(non_in_prova) != std::string::npos) return vbIgnore;
        }
        return ScriptedMessagePresenter::MostraMessaggio(richiesta).value_or(vbIgnore);
    }
    std::optional<std::int32_t> MsgBox(std::string_view testo, std::int32_t stile, std::string_view titolo) override {
        if (testo.starts_with("Non trovato file <")) return vbOK;
        return ScriptedMessagePresenter::MsgBox(testo, stile, titolo).value_or(vbOK);
    }
};

struct OggettoCatalogo {
    std::string prefisso, codice, titolo, presenza_cd;
};

class AmbientiTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessagePresenter(&utente);
        gNumeroCDCorrente = 1;
        gDebug = false;
        HISTORY_Svuota();
        FrmPrincipale& p = FrmPrincipale::Instance();
        p.GlAltezzaBarraMenu = 600;
        p.Load();
        p.Show();
        FINESTRE_InizializzaFinestreePosizioni();
        // No installation in this test's folders: the program folder is looked for (and its
        // absence said) once, here, rather than when the wait window first loads its picture.
        PathProgramma();
        utente.showings.clear();
    }
    void TearDown() override {
        // Windows go the ordinary way, the last loaded first, while every object they
        // refer to is still there.
        const auto caricate = forms::Application::Get().Forms();
        for (auto it = caricate.rbegin(); it != caricate.rend(); ++it) {
            if ((*it)->IsLoaded()) (*it)->Unload();
        }
        SetChiusuraAmbientiSulCD({});
        system::SetResources(nullptr);
        gRsOggeTabellaPivot.reset();
        gRsMediMediateca.reset();
        gRsOggeRelazioni.reset();
        gDatabaseSuHD.reset();
        SetMessagePresenter(nullptr);
    }

    // Builds the object catalogue (the resident table) from `righe`.
    void Catalogo(const std::vector<OggettoCatalogo>& righe) {
        const auto file = ambiente.Root() / "catalogo.mdb";
        auto db = jet::Database::Create(file.string(), "");
        db->CreateTable({"OGGE_TabellaPivot",
                         {{"Prefisso", jet::DataType::Text, 10},
                          {"Codice", jet::DataType::Text, 20},
                          {"Titolo", jet::DataType::Text, 100},
                          {"PresenzaCD", jet::DataType::Text, 9}},
                         {{"CodiceConPrefisso", {{"Prefisso"}, {"Codice"}}, true, true}}});
        for (const auto& r : righe) {
            db->Execute("INSERT INTO OGGE_TabellaPivot (Prefisso, Codice, Titolo, PresenzaCD) VALUES (?, ?, ?, ?)",
                        {r.prefisso, r.codice, r.titolo, r.presenza_cd});
        }
        TabelleGlossario(*db);
        db->CreateTable({"MEDI_Mediateca",
                         {{"Prefisso", jet::DataType::Text, 10},
                          {"Codice", jet::DataType::Text, 20},
                          {"TipoLivello1", jet::DataType::Text, 1},
                          {"SottoTipoLivello1", jet::DataType::Text, 1},
                          {"ImmagineDiSupporto", jet::DataType::Text, 20},
                          {"Didascalia", jet::DataType::Memo, 0}},
                         {{"CodiceConPrefisso", {{"Prefisso"}, {"Codice"}}, true, true}}});
        // The relations, empty: no object has a list of related ones.
        const auto testo = [](const char* nome) { return jet::FieldDef{nome, jet::DataType::Text, 20}; };
        db->CreateTable({"OGGE_Relazioni",
                         {testo("PrefissoOggettoContenitore"), testo("CodiceOggettoContenitore"),
                          testo("PrefissoOggettoContenuto"), testo("CodiceOggettoContenuto"),
                          testo("CodicePadreContenitore"), testo("CodicePadreContenuto")},
                         {{"CodiceOggettoContenitore", {{"PrefissoOggettoContenitore"}, {"CodiceOggettoContenitore"}}, false, false},
                          {"CodiceOggettoContenuto", {{"PrefissoOggettoContenuto"}, {"CodiceOggettoContenuto"}}, false, false},
                          {"CodicePadreContenitore", {{"PrefissoOggettoContenitore"}, {"CodicePadreContenitore"}}, false, false},
                          {"CodicePadreContenuto", {{"PrefissoOggettoContenuto"}, {"CodicePadreContenuto"}}, false, false}}});
        gRsOggeTabellaPivot = db->OpenRecordset("OGGE_TabellaPivot", jet::RecordsetType::Table);
        gRsOggeRelazioni = db->OpenRecordset("OGGE_Relazioni", jet::RecordsetType::Table);
        gRsMediMediateca = db->OpenRecordset("MEDI_Mediateca", jet::RecordsetType::Table);
        gDatabaseSuHD = std::move(db);
    }

    // Pictures of the media table (after Catalogo), by code.
    static void Mediateca(const std::vector<std::string>& codici) {
        for (const auto& codice : codici) {
            gDatabaseSuHD->Execute(
                "INSERT INTO MEDI_Mediateca (Prefisso, Codice, TipoLivello1, Didascalia) VALUES (?, ?, ?, ?)",
                {std::string("M"), codice, std::string("1"), std::string("Didascalia di ") + codice});
        }
    }

    // The tables the glossary window reads at its first activation, empty, in the main
    // database (made when there is none yet): the window then lists nothing.
    void BaseGlossario() {
        if (gDatabaseSuHD) return;
        auto db = jet::Database::Create((ambiente.Root() / "glossari.mdb").string(), "");
        TabelleGlossario(*db);
        gDatabaseSuHD = std::move(db);
    }
    static void TabelleGlossario(jet::Database& db) {
        const auto txt = [](const char* nome, int n) { return jet::FieldDef{nome, jet::DataType::Text, n}; };
        db.CreateTable({"OGGE_TemiPerGlossario", {txt("Livello1", 2), txt("Livello2", 2), txt("Livello3", 2)}, {}});
        db.CreateTable({"TEMI_Livello1", {txt("Livello1", 2), txt("Descrizione", 100)}, {}});
        db.CreateTable({"TEMI_Livello2", {txt("Livello1", 2), txt("Livello2", 2), txt("Descrizione", 100)}, {}});
        db.CreateTable({"TEMI_Livello3",
                        {txt("Livello1", 2), txt("Livello2", 2), txt("Livello3", 2), txt("Descrizione", 100)}, {}});
        db.CreateTable({"OGGE_Temi",
                        {txt("Prefisso", 10), txt("Codice", 20), txt("Livello1", 2), txt("Livello2", 2),
                         txt("Livello3", 2)},
                        {}});
        db.CreateTable({"OGGE_Glossario",
                        {txt("Prefisso", 10), txt("Codice", 20), txt("Titolo", 100), txt("TitoloNormalizzato", 100),
                         txt("PresenzaCD", 9), jet::FieldDef{"CounterCD9", jet::DataType::Long, 0}},
                        {}});
        // The media libraries window lists this table at its first activation.
        db.CreateTable({"Mediateche",
                        {jet::FieldDef{"Id", jet::DataType::Long, 0}, txt("PrefissoAmbiente", 4), txt("Titolo", 100),
                         txt("TitoloNormalizzato", 100), txt("PrefissoMedia", 10), txt("CodiceMedia", 20),
                         txt("PrefissoAutore", 10), txt("CodiceAutore", 20), txt("PrefissoOpera", 10),
                         txt("CodiceOpera", 20)},
                        {}});
    }

    struct VoceMediateca {
        std::int32_t id;
        std::string prefisso, titolo;
    };
    // Items of the media libraries, without media, authors or works.
    static void Mediateche(const std::vector<VoceMediateca>& voci) {
        for (const auto& v : voci) {
            gDatabaseSuHD->Execute(
                "INSERT INTO Mediateche (Id, PrefissoAmbiente, Titolo, TitoloNormalizzato) VALUES (?, ?, ?, ?)",
                {jet::Value(v.id), v.prefisso, v.titolo, v.titolo});
        }
    }

    // The disc change's question about closing the old disc's windows: counted, and answered.
    void RispostaChiusuraCD(bool risposta) {
        SetChiusuraAmbientiSulCD([this, risposta] {
            ++richieste_cambio_cd;
            return risposta;
        });
    }

    void Risorse(std::function<float()> misura) {
        system::SetResources(std::make_unique<MisuratoreFinto>(std::move(misura)));
    }

    // The texts of the plain system boxes shown so far.
    std::vector<std::string> MessaggiSistema() const {
        std::vector<std::string> out;
        for (const auto& s : utente.showings) {
            if (s.box == ScriptedMessagePresenter::Showing::Box::Sistema) out.push_back(s.richiesta.messaggio);
        }
        return out;
    }
    // The texts of the program's own boxes (the error reports among them).
    std::vector<std::string> MessaggiProgramma() const {
        std::vector<std::string> out;
        for (const auto& s : utente.showings) {
            if (s.box == ScriptedMessagePresenter::Showing::Box::Messaggio) out.push_back(s.richiesta.messaggio);
        }
        return out;
    }

    std::string Log() const { return ReadText(CartellaLogDiRiserva() / std::string(kNomeFileLog)); }

    // Opens a window as the window layer does for the environments.
    static void ApriCome(forms::Form& f, std::int32_t tipo, std::int32_t sottotipo = 1, bool mostra = true) {
        forms::Form* owner = nullptr;
        EXPECT_TRUE(ApriFinestra(f, tipo, -1, owner, nullptr, sottotipo, mostra, -1, -1, -1, -1));
    }

    static std::int32_t TipoFinestra(forms::Form& f) { return CorniceDi(f).TipoFinestra(); }
    static std::int32_t SottoTipoFinestra(forms::Form& f) { return CorniceDi(f).SottoTipoFinestra(); }

    testsupport::TestEnvironment ambiente;
    testsupport::HeadlessDriver driver;
    UtenteCheIgnora utente;
    int richieste_cambio_cd = 0;
};

}  // namespace vek::test
