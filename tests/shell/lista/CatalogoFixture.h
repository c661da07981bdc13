// A small main database built in code: the catalogue, the media table and the relation
// table with the indexes the program seeks on, opened as the resident recordsets, on a
// headless screen with a scripted user answering any failure report.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "common/MessagePresenter.h"
#include "platform/jet/Database.h"
#include "startup/CfgDatabase.h"
#include "startup/StartupGlobals.h"
#include "support/AvvioNuovo.h"
#include "support/ProgramFixture.h"
#include "support/TempDir.h"

namespace vek::test {

// Builds a fresh database for each test and opens it through the program's global recordsets.
// SetUp creates the tables with their indexes; a test then adds rows with Catalogo, Media and
// Relazioni, which reopen the recordsets after writing so that the program sees the new rows.
// Catalogo and Media add to what is there, while Relazioni replaces it. TearDown releases the
// globals, which would otherwise outlive the fixture.
struct Oggetto {
    Oggetto(std::string p, std::string c, std::string t, std::string pres = "123456789", bool nullo = false,
            std::string norm = "")
        : prefisso(std::move(p)), codice(std::move(c)), titolo(std::move(t)), presenza(std::move(pres)),
          titolo_nullo(nullo), normalizzato(std::move(norm)) {}
    std::string prefisso, codice, titolo, presenza;
    // Stores a null title in place of the text; the normalised title is still worked out from
    // titolo.
    bool titolo_nullo;
    std::string normalizzato;  // empty: the title in lower case
};
// One directed link, from the containing object to the contained one. The table has indexes for
// both sides, so it can be looked up from either end.
struct Relazione {
    std::string prefisso_contenitore, codice_contenitore, prefisso_contenuto, codice_contenuto;
};

class CatalogoFixture : public ProgramFixture {
protected:
    void SetUp() override {
        gNumeroCDCorrente = 5;
        using jet::DataType;
        auto txt = [](std::string n, int size = 255) { return jet::FieldDef{std::move(n), DataType::Text, size, false}; };
        // The single flag fills both flags of the definition, so an index here has both or
        // neither. The order of the columns is the order of the key: prefix first, then code.
        auto idx = [](std::string n, std::vector<std::string> cols, bool primary = false) {
            jet::IndexDef d{std::move(n), {}, primary, primary};
            for (auto& c : cols) d.keys.push_back({c, false});
            return d;
        };
        gDatabaseSuHD = jet::Database::Create((dir / "0_VEK2002.mdb").string(), "");
        gDatabaseSuHD->CreateTable({"OGGE_TabellaPivot",
                                    {txt("Prefisso", 10), txt("Codice", 15), txt("Titolo"), txt("TitoloNormalizzato"),
                                     txt("PresenzaCD", 9)},
                                    {idx("CodiceConPrefisso", {"Prefisso", "Codice"}, true)}});
        gDatabaseSuHD->CreateTable({"MEDI_Mediateca",
                                    {txt("Prefisso", 10), txt("Codice", 15), txt("TipoLivello1", 1)},
                                    {idx("CodiceConPrefisso", {"Prefisso", "Codice"}, true)}});
        // None of these indexes is primary, because one object can appear in many relations, as
        // the 80-row list of the pop-up tests does.
        gDatabaseSuHD->CreateTable(
            {"OGGE_Relazioni",
             {txt("PrefissoOggettoContenitore", 10), txt("CodiceOggettoContenitore", 15),
              txt("PrefissoOggettoContenuto", 10), txt("CodiceOggettoContenuto", 15), txt("CodicePadreContenitore", 15),
              txt("CodicePadreContenuto", 15)},
             {idx("CodiceOggettoContenitore", {"PrefissoOggettoContenitore", "CodiceOggettoContenitore"}),
              idx("CodiceOggettoContenuto", {"PrefissoOggettoContenuto", "CodiceOggettoContenuto"}),
              idx("CodicePadreContenitore", {"PrefissoOggettoContenitore", "CodicePadreContenitore"}),
              idx("CodicePadreContenuto", {"PrefissoOggettoContenuto", "CodicePadreContenuto"})}});
        // Has to come last, since it opens all three tables.
        Riapri();
    }
    void TearDown() override {
        // The recordsets go before the database they were opened from, and the database before the
        // temporary folder that holds its file, which lives until the fixture is destroyed.
        gRsOggeTabellaPivot.reset();
        gRsMediMediateca.reset();
        gRsOggeRelazioni.reset();
        gDatabaseSuHD.reset();
        StatoDiAvvioNuovo();
    }

    // The resident recordsets see the rows written since.
    void Riapri() {
        // Table-type recordsets are the kind that Jet can seek on an index.
        gRsOggeTabellaPivot = gDatabaseSuHD->OpenRecordset("OGGE_TabellaPivot", jet::RecordsetType::Table);
        gRsMediMediateca = gDatabaseSuHD->OpenRecordset("MEDI_Mediateca", jet::RecordsetType::Table);
        gRsOggeRelazioni = gDatabaseSuHD->OpenRecordset("OGGE_Relazioni", jet::RecordsetType::Table);
    }
    // Prefix and code form the primary key, so objects added by a later call need codes not used
    // before.
    void Catalogo(const std::vector<Oggetto>& oggetti) {
        for (const auto& o : oggetti) {
            std::string norm = o.normalizzato;
            if (norm.empty()) {
                norm = o.titolo;
                // The cast matters: std::tolower is undefined for a negative char, which an
                // accented letter can be. The conversion works byte by byte.
                for (auto& ch : norm) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            }
            gDatabaseSuHD->Execute(
                "INSERT INTO OGGE_TabellaPivot (Prefisso, Codice, Titolo, TitoloNormalizzato, PresenzaCD) "
                "VALUES (?, ?, ?, ?, ?)",
                {jet::Value(o.prefisso), jet::Value(o.codice),
                 o.titolo_nullo ? jet::Value::Null() : jet::Value(o.titolo), jet::Value(norm), jet::Value(o.presenza)});
        }
        Riapri();
    }
    // The type is passed as a database value rather than a string, which lets a test store a null.
    // The prefix is always M.
    void Media(const std::vector<std::pair<std::string, jet::Value>>& media) {
        for (const auto& [codice, tipo] : media) {
            gDatabaseSuHD->Execute("INSERT INTO MEDI_Mediateca (Prefisso, Codice, TipoLivello1) VALUES ('M', ?, ?)",
                                   {jet::Value(codice), tipo});
        }
        Riapri();
    }
    // Each relation's parent codes are its object codes.
    void Relazioni(const std::vector<Relazione>& relazioni) {
        // Emptying the table first lets a test put its own relations in place of those from its
        // SetUp.
        gDatabaseSuHD->Execute("DELETE FROM OGGE_Relazioni");
        for (const auto& r : relazioni) {
            gDatabaseSuHD->Execute(
                "INSERT INTO OGGE_Relazioni (PrefissoOggettoContenitore, CodiceOggettoContenitore, "
                "PrefissoOggettoContenuto, CodiceOggettoContenuto, CodicePadreContenitore, CodicePadreContenuto) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                {jet::Value(r.prefisso_contenitore), jet::Value(r.codice_contenitore), jet::Value(r.prefisso_contenuto),
                 jet::Value(r.codice_contenuto), jet::Value(r.codice_contenitore), jet::Value(r.codice_contenuto)});
        }
        Riapri();
    }

    testsupport::HeadlessDriver driver;
    TempDir dir;
};

}  // namespace vek::test
