// A small disc of the tests' own for the full-text document source: a catalogue with its
// title index and themes, an article index and a library of zlib bodies, written in a
// folder. Rows of the article index can be altered before they are written, to make bad
// library entries.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/jet/Database.h"
#include "sample/ArticleLibrary.h"
#include "search/SorgenteDocumentiFulcrum.h"
#include "support/TempDir.h"

namespace vek::test {

// Writes a miniature disc into a folder and reads back what a document source makes of it. One
// list of articles feeds three files: the library of bodies, the article index with each body's
// offset and lengths, and the catalogue with titles and themes. Objects meant for the catalogue
// alone must be set before Scrivi, which writes everything in one call; the paths are then given
// to a source, whose documents can be collected in order. A test makes a disc inconsistent by
// leaving out a title or by altering index rows.
struct ArticoloDiProva {
    std::string prefisso, codice;
    std::optional<std::string> titolo_normalizzato;  // nothing: not in the catalogue
    std::string corpo;                               // Windows-1252 RTF without header
    std::vector<std::string> temi;                   // six-character theme codes
};

// One row of the article index before it is written. An offset or length left without a value is
// stored as Null, so a test can make incomplete entries as well as wrong ones.
struct RigaLemmario {
    std::string prefisso, codice;
    std::optional<std::int32_t> inizio, compresso, decompresso;
};

class DiscoFulcrumDiProva {
public:
    // Missing parent folders are created too, and a folder that already exists is accepted. No
    // file is written until Scrivi.
    explicit DiscoFulcrumDiProva(std::filesystem::path cartella) : m_cartella(std::move(cartella)) {
        std::filesystem::create_directories(m_cartella);
    }

    // Catalogue objects that have no article on the disc.
    std::vector<ArticoloDiProva> solo_catalogo;

    // Writes the three files; `ritocca` may change the article index's rows first.
    void Scrivi(const std::vector<ArticoloDiProva>& articoli,
                const std::function<void(std::vector<RigaLemmario>&)>& ritocca = {}) {
        sample::ArticleLibrary libreria;
        for (const auto& a : articoli) libreria.Add(a.prefisso, a.codice, a.corpo);
        // The string is built from the two ends of the byte range because compressed data can
        // contain zero bytes, at which a C string would stop.
        WriteText(Libreria(), std::string(libreria.Bytes().begin(), libreria.Bytes().end()));

        // Offsets and lengths come from the library itself, so without a change every row fits its
        // body. The library is already on disk when ritocca runs: a change makes the index
        // disagree with the bodies but never alters them.
        std::vector<RigaLemmario> righe;
        for (const auto& e : libreria.Entries())
            righe.push_back({e.prefix, e.code, e.start_offset, e.compressed_length, e.decompressed_length});
        if (ritocca) ritocca(righe);
        // Removes what an earlier call left, so that Scrivi can be repeated in the same folder; a
        // missing file is no error.
        std::filesystem::remove(Lemmario());
        auto lem = jet::Database::Create(Lemmario().string(), "");
        lem->CreateTable({"Lemmario",
                          {{"Prefisso", jet::DataType::Text, 10}, {"Codice", jet::DataType::Text, 15},
                           {"StartOffset", jet::DataType::Long}, {"LenTestoCompresso", jet::DataType::Long},
                           {"LenTestoDecompresso", jet::DataType::Long}},
                          {{"CodiceConPrefisso", {{"Prefisso"}, {"Codice"}}, true, true}}});
        // Turns a missing number into Null instead of 0, which would be a valid offset.
        auto lungo = [](std::optional<std::int32_t> v) { return v ? jet::Value::Long(*v) : jet::Value::Null(); };
        lem->BeginTrans();
        for (const auto& r : righe) {
            lem->Execute("INSERT INTO Lemmario (Prefisso, Codice, StartOffset, LenTestoCompresso, LenTestoDecompresso)"
                         " VALUES (?, ?, ?, ?, ?)",
                         {jet::Value::Text(r.prefisso), jet::Value::Text(r.codice), lungo(r.inizio),
                          lungo(r.compresso), lungo(r.decompresso)});
        }
        lem->CommitTrans();
        lem->Close();

        std::filesystem::remove(Catalogo());
        auto cat = jet::Database::Create(Catalogo().string(), "");
        cat->CreateTable({"OGGE_TabellaPivot",
                          {{"Prefisso", jet::DataType::Text, 10}, {"Codice", jet::DataType::Text, 15},
                           {"Titolo", jet::DataType::Text}, {"TitoloNormalizzato", jet::DataType::Text}},
                          {{"CodiceConPrefisso", {{"Prefisso"}, {"Codice"}}, true, true},
                           {"TitoloNormalizzato", {{"TitoloNormalizzato"}}, false, false}}});
        cat->CreateTable({"OGGE_Temi",
                          {{"Prefisso", jet::DataType::Text, 10}, {"Codice", jet::DataType::Text, 15},
                           {"Livello1", jet::DataType::Text, 3}, {"Livello2", jet::DataType::Text, 3},
                           {"Livello3", jet::DataType::Text, 3}},
                          {}});
        cat->BeginTrans();
        // The objects of solo_catalogo join only here, after the library and the article index are
        // finished. They get a title and themes, but no body and no index row, and their corpo is
        // not used.
        std::vector<ArticoloDiProva> tutti = articoli;
        tutti.insert(tutti.end(), solo_catalogo.begin(), solo_catalogo.end());
        for (const auto& a : tutti) {
            // Only the title row depends on this test. The themes below are written even for an
            // article without a title, so OGGE_Temi can hold codes that the catalogue table lacks.
            if (a.titolo_normalizzato) {
                // The normalized title fills both Titolo and TitoloNormalizzato, so the two
                // columns never differ on this disc.
                cat->Execute("INSERT INTO OGGE_TabellaPivot (Prefisso, Codice, Titolo, TitoloNormalizzato) VALUES (?, ?, ?, ?)",
                             {jet::Value::Text(a.prefisso), jet::Value::Text(a.codice),
                              jet::Value::Text(*a.titolo_normalizzato), jet::Value::Text(*a.titolo_normalizzato)});
            }
            for (const auto& t : a.temi) {
                // The code is cut into three pairs: 010203 gives 01, 02 and 03. It needs at least
                // four characters, because substr throws when it starts beyond the end; with
                // exactly four the third level is empty.
                cat->Execute("INSERT INTO OGGE_Temi (Prefisso, Codice, Livello1, Livello2, Livello3) VALUES (?, ?, ?, ?, ?)",
                             {jet::Value::Text(a.prefisso), jet::Value::Text(a.codice), jet::Value::Text(t.substr(0, 2)),
                              jet::Value::Text(t.substr(2, 2)), jet::Value::Text(t.substr(4, 2))});
            }
        }
        cat->CommitTrans();
        cat->Close();
    }

    std::filesystem::path Catalogo() const { return m_cartella / "0_VEK2002.mdb"; }
    std::filesystem::path Lemmario() const { return m_cartella / "3_Lemmario.mdb"; }
    std::filesystem::path Libreria() const { return m_cartella / "3_Lib.lib"; }

    // Only names the files, without checking them: they exist once Scrivi has run.
    PercorsiSorgenteFulcrum Percorsi() const { return {Catalogo(), Lemmario(), Libreria(), ""}; }

private:
    std::filesystem::path m_cartella;
};

// Every document of a source, in order.
inline std::vector<fulltext::Document> TuttiIDocumenti(fulltext::DocumentSource& sorgente) {
    std::vector<fulltext::Document> out;
    // One document is reused for every call and copied into the list, so the next call may
    // overwrite it. The source is read to its end.
    fulltext::Document d;
    while (sorgente.Next(d)) out.push_back(d);
    return out;
}

}  // namespace vek::test
