// What the atlas search is tested on: a small geographic-atlas database built in code
// (places with accents and apostrophes), an object atlas's pages with the resident pages and
// catalogue recordsets they are looked up in, the main window behind on a headless screen,
// a scripted user who passes over every failure report (recorded), and a recording
// environment opener.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ColoriDiscoProva.h"
#include "SessioneCampione.h"
#include "common/ColoriCD.h"
#include "platform/jet/Database.h"
#include "support/TempDir.h"

namespace vek::test {

// A place of the geographic atlas: its name, the map that holds it, its area.
struct Luogo {
    std::string descrizione;
    int codice_immagine;
    int codice_area;
};

// The places in the order the atlas's own query gives them (by the raw name).
inline const std::vector<Luogo>& LuoghiDiProva() {
    static const std::vector<Luogo> luoghi = {
        {"Adige", 3, 7},          {"Agrigento", 3, 8},     {"Città di Castello", 3, 9}, {"Cittadella", 3, 10},
        {"Forlì", 3, 11},         {"Forlimpopoli", 3, 12}, {"Italia", 3, -1},           {"Italia", 2, 1},
        {"L'Aquila", 3, 6},
        {"La Spezia", 3, 13},     {"Lago d'Iseo", 3, 14},  {"Lampedusa", 3, 15},        {"Roma", 3, 16},
        {"Sant'Antioco", 3, 17},  {"Santa Teresa", 3, 18}, {"Europa", 2, -1},
    };
    return luoghi;
}

class AtlanteFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessagePresenter(&utente);
        gNumeroCDCorrente = 9;
        gColoriCD[9] = ColoriDiscoProva();
        // Captions of the drawn buttons take this colour on the main colour's face.
        gColoriCD[9].ColoreTesto2 = RGB(255, 255, 255);
        CreaDatabase();
        RegistraAperture(aperture);
    }
    void TearDown() override {
        ScaricaFinestre();
        SetApertoreAmbienti({});
        gRsOggeTabellaPivot.reset();
        gRsAtlaStrutturaPagina.reset();
        gDatabaseSuHD.reset();
        atlante.reset();
        SetMessagePresenter(nullptr);
        forms::RenewDefaultInstances();
    }

    // The main window behind, as the window manager needs it.
    void MostraPrincipale() { MostraPrincipaleSenzaAvvio(); }

    // The geographic atlas's dynaset of its places, as the atlas opens it.
    std::unique_ptr<jet::Recordset> Luoghi() {
        return atlante->OpenRecordset("Select * from  ElementiGeografici order by Descrizione");
    }
    // An object atlas's entries: title, prefix and page code.
    std::unique_ptr<jet::Recordset> VociAtlante() {
        return gDatabaseSuHD->OpenRecordset("SELECT Titolo, Prefisso, Codice FROM VociAtlante ORDER BY Titolo");
    }

    // The failure reports shown, by routine and number as the report's text holds them.
    std::vector<std::string> Messaggi() const { return utente.Testi(); }

    testsupport::TestEnvironment ambiente;
    testsupport::HeadlessDriver driver;
    UtenteCheIgnora utente;
    TempDir dir;
    std::unique_ptr<jet::Database> atlante;
    std::vector<RichiestaAmbiente> aperture;

private:
    void CreaDatabase() {
        using jet::DataType;
        auto txt = [](std::string n, int size = 255) { return jet::FieldDef{std::move(n), DataType::Text, size, false}; };
        auto lng = [](std::string n) { return jet::FieldDef{std::move(n), DataType::Long, 4, false}; };
        auto idx = [](std::string n, std::vector<std::string> cols, bool primary = false) {
            jet::IndexDef d{std::move(n), {}, primary, primary};
            for (auto& c : cols) d.keys.push_back({c, false});
            return d;
        };
        atlante = jet::Database::Create((dir / "AGeo.mdb").string(), "");
        atlante->CreateTable(
            {"ElementiGeografici", {txt("Descrizione"), lng("CodiceImmagine"), lng("CodiceArea")}, {}});
        for (const Luogo& l : LuoghiDiProva()) {
            atlante->Execute("INSERT INTO ElementiGeografici (Descrizione, CodiceImmagine, CodiceArea) VALUES (?, ?, ?)",
                             {jet::Value(l.descrizione), jet::Value(l.codice_immagine), jet::Value(l.codice_area)});
        }

        gDatabaseSuHD = jet::Database::Create((dir / "0_VEK2002.mdb").string(), "");
        gDatabaseSuHD->CreateTable({"OGGE_TabellaPivot",
                                    {txt("Prefisso", 10), txt("Codice", 15), txt("Titolo"), lng("CounterCD9")},
                                    {idx("CodiceConPrefisso", {"Prefisso", "Codice"}, true),
                                     idx("CounterCD9", {"CounterCD9"})}});
        gDatabaseSuHD->CreateTable({"ATLA_StrutturaPagina",
                                    {txt("Prefisso", 10), txt("Codice", 15), txt("Livello", 20)},
                                    {idx("CodiceConPrefisso", {"Prefisso", "Codice"}, true),
                                     idx("Livello", {"Prefisso", "Livello"})}});
        gDatabaseSuHD->CreateTable({"VociAtlante", {txt("Titolo"), txt("Prefisso", 10), txt("Codice", 15)}, {}});
        struct Pagina {
            const char* prefisso;
            const char* codice;
            const char* livello;
            const char* titolo;  // null: not in the catalogue
        };
        const Pagina pagine[] = {
            {"AMUS", "0001", "010000", "Il Barocco"},
            {"AMUS", "0002", "010100", "Bach"},
            {"AMUS", "0003", "010200", "Vivaldi"},
            {"AMUS", "0004", "020100", "L'opera"},  // its parent page 020000 does not exist
            {"AMUS", "0005", "030000", "Il Novecento"},
            {"AMUS", "0006", "030100", "Stravinskij"},
            {"AART", "0002", "010000", nullptr},  // same code, another atlas
        };
        for (const Pagina& p : pagine) {
            gDatabaseSuHD->Execute("INSERT INTO ATLA_StrutturaPagina (Prefisso, Codice, Livello) VALUES (?, ?, ?)",
                                   {jet::Value(p.prefisso), jet::Value(p.codice), jet::Value(p.livello)});
            if (!p.titolo) continue;
            // The page of the 1900s is missing from the catalogue: its child has an empty parent title.
            if (std::string(p.codice) != "0005") {
                gDatabaseSuHD->Execute("INSERT INTO OGGE_TabellaPivot (Prefisso, Codice, Titolo) VALUES (?, ?, ?)",
                                       {jet::Value(p.prefisso), jet::Value(p.codice), jet::Value(p.titolo)});
            }
            gDatabaseSuHD->Execute("INSERT INTO VociAtlante (Titolo, Prefisso, Codice) VALUES (?, ?, ?)",
                                   {jet::Value(p.titolo), jet::Value(p.prefisso), jet::Value(p.codice)});
        }
        gRsOggeTabellaPivot = gDatabaseSuHD->OpenRecordset("OGGE_TabellaPivot", jet::RecordsetType::Table);
        gRsAtlaStrutturaPagina = gDatabaseSuHD->OpenRecordset("ATLA_StrutturaPagina", jet::RecordsetType::Table);
    }
};

}  // namespace vek::test
