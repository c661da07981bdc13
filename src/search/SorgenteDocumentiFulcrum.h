// The documents of one disc for the full-text index: every article of the disc's article
// index ("Lemmario" in "<n>_Lemmario.mdb"), its body read from "<n>_Lib.lib", inflated and
// reduced to the text a reader sees. The catalogue ("0_VEK2002.mdb") gives the order, by
// `TitoloNormalizzato` as its index keeps it, and each object's themes (`OGGE_Temi`);
// articles the catalogue lacks come last, by code.
//
// Everything is named by path: the source reads no program global, so the sample edition's
// generator and the running program build the same index from the same files. Nothing is
// opened until the first document is asked for. A library entry that cannot be read
// (outside the file, damaged, a length missing) is left out and reported; a database that
// cannot be read fails the build (VbError from Next).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/RegularFile.h"
#include "platform/fulltext/FullText.h"

namespace vek {

struct PercorsiSorgenteFulcrum {
    std::filesystem::path catalogo;  // "0_VEK2002.mdb": OGGE_TabellaPivot, OGGE_Temi
    std::filesystem::path lemmario;  // "<n>_Lemmario.mdb": Lemmario
    std::filesystem::path libreria;  // "<n>_Lib.lib"
    std::string connessione;         // the DAO connect string of both databases
};

class SorgenteDocumentiFulcrum final : public fulltext::DocumentSource {
public:
    // Receives one line for each library entry left out.
    using Segnalazione = std::function<void(const std::string&)>;

    explicit SorgenteDocumentiFulcrum(PercorsiSorgenteFulcrum percorsi, Segnalazione segnala = {});
    ~SorgenteDocumentiFulcrum() override;

    bool Next(fulltext::Document& document) override;
    std::filesystem::path LibraryPath() const override { return m_percorsi.libreria; }

    // The number of articles of the index (entries left out included); known once the
    // first document has been asked for, 0 before.
    std::size_t Totale() const { return m_voci.size(); }

private:
    struct Voce {
        std::string prefisso, codice, temi;
        std::int64_t inizio = 0;  // 1-based
        std::int64_t compresso = -1, decompresso = -1;
    };

    void Carica();
    bool LeggiCorpo(const Voce& voce, std::string& corpo, std::string& motivo);

    PercorsiSorgenteFulcrum m_percorsi;
    Segnalazione m_segnala;
    bool m_caricata = false;
    std::vector<Voce> m_voci;  // in the index's order
    std::size_t m_prossima = 0;
    RegularFile m_libreria;
};

}  // namespace vek
