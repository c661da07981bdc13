// The historical atlas's and the thematic maps' database reads.
#include "atlases/AtlanteStoricoDati.h"

#include "common/FailureProtocol.h"
#include "common/LogFile.h"
#include "common/TextHelpers.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"

namespace vek {

// Builds the SQL for the map databases and copies the rows into plain structs, so callers never
// hold a recordset. Each read opens a recordset, takes its fields and closes it, and an error on
// closing is ignored because the data has already been copied. An empty optional means that no row
// was found. Other failures leave as exceptions, except for an unreadable layer row or media key
// field, which costs only that row or field.
std::string SqlLayerCarta(const std::string& query_layer, std::int32_t codice) {
    return "Select * from " + query_layer + " Where Codice = " + std::to_string(codice) +
           " order by Livello, CodiceDescrizioneLayer";
}

std::string SqlCartaTematica(std::int32_t codice) {
    return "Select * from Struttura Where Codice = " + std::to_string(codice) + " order by Descrizione";
}

// `query_carte` goes into the text as it is, since a query name cannot be a bound parameter, so it
// must be a known name and not user input. It is ignored for the thematic maps.
std::string SqlDescrizioneCarta(bool atlante_storico, const std::string& query_carte, std::int32_t codice) {
    return atlante_storico ? "Select * from " + query_carte + " Where Codice = " + std::to_string(codice)
                           : "Select * from Struttura Where Codice = " + std::to_string(codice);
}

namespace {

// Opens a dynaset and moves it to its last and back to its first row, so its count is right.
std::unique_ptr<jet::Recordset> ApriDynaset(jet::Database& db, const std::string& sql) {
    std::unique_ptr<jet::Recordset> rs = db.OpenRecordset(sql);
    // Moving in an empty recordset raises an error. It is ignored here, and the caller then finds
    // Eof at once.
    IgnoraErrori([&] {
        rs->MoveLast();
        rs->MoveFirst();
    });
    return rs;
}

}  // namespace

std::optional<CartaLetta> LeggiCartaStorica(jet::Database& db, const std::string& query_layer, std::int32_t codice) {
    std::unique_ptr<jet::Recordset> rs = ApriDynaset(db, SqlLayerCarta(query_layer, codice));
    std::optional<CartaLetta> carta;
    if (!rs->Eof()) {
        CartaLetta c;
        c.titolo = rs->GetField("DescrizioneStruttura").AsString();
        c.immagine = rs->GetField("NomeFileImmagineLayer").AsString();
        c.legenda = rs->GetField("NomeFileLegenda").AsString();
        c.sinottica = rs->GetField("NomeFileTavolaSinottica").AsString();
        // The cursor still stands on the row that gave the titles, so that row is tested as a
        // layer too.
        for (; !rs->Eof(); rs->MoveNext()) {
            try {
                RigaLayerCarta r;
                r.NumPulsante = rs->GetField("NumPulsante").AsLong();
                // `continue` inside the try still runs the loop's MoveNext, as does leaving
                // through the catch, so a skipped row cannot stall the loop.
                if (r.NumPulsante <= 0) continue;  // the map's own row, no layer
                r.Trasparenza = rs->GetField("Trasparenza").AsBool();
                r.VisibilitaIniziale = rs->GetField("VisibilitàIniziale").AsBool();
                r.NomeFileImmagineLayer = rs->GetField("NomeFileImmagineLayer").AsString();
                r.DescrizioneForzata = rs->GetField("DescrizioneForzata").AsString();
                // The row is added only after all its fields have been read, so a failure halfway
                // leaves no partly filled layer behind.
                c.layer.push_back(std::move(r));
            } catch (const VbError& e) {
                ScriviLogFile("Atlante storico: carta " + std::to_string(codice) + ", riga di layer ignorata: " +
                              e.description);
            }
        }
        carta = std::move(c);
    }
    IgnoraErrori([&] { rs->Close(); });
    return carta;
}

std::optional<CartaLetta> LeggiCartaTematica(jet::Database& db, std::int32_t codice) {
    std::unique_ptr<jet::Recordset> rs = ApriDynaset(db, SqlCartaTematica(codice));
    std::optional<CartaLetta> carta;
    // Only the first row counts; `sinottica` and `layer` stay empty for a thematic map.
    if (!rs->Eof()) {
        CartaLetta c;
        c.titolo = rs->GetField("TitoloCartaELegenda").AsString();
        c.immagine = rs->GetField("NomeFileCarta").AsString();
        c.legenda = rs->GetField("NomeFileLegenda").AsString();
        carta = std::move(c);
    }
    IgnoraErrori([&] { rs->Close(); });
    return carta;
}

std::optional<RigaStruttura> LeggiStruttura(jet::Database& db, std::int32_t codice) {
    // Seek works on an index, which needs a table-type recordset, and the index must be chosen
    // before the search. A miss shows in NoMatch, not in Eof.
    std::unique_ptr<jet::Recordset> rs = db.OpenRecordset("Struttura", jet::RecordsetType::Table);
    std::optional<RigaStruttura> riga;
    rs->SetIndex("Codice");
    rs->Seek("=", {jet::Value::Long(codice)});
    if (!rs->NoMatch()) {
        RigaStruttura r;
        r.Descrizione = rs->GetField("Descrizione").AsString();
        r.CodiceTesto = rs->GetField("CodiceTesto").AsString();
        r.PrefissoTesto = rs->GetField("PrefissoTesto").AsString();
        // Read on its own so that a database without this column still yields the other three
        // fields, with the key left empty.
        IgnoraErrori([&] { r.CodicePerCarta = rs->GetField("CodicePerCarta").AsString(); });
        riga = std::move(r);
    }
    IgnoraErrori([&] { rs->Close(); });
    return riga;
}

std::vector<DescrizioneLayerRiga> LeggiDescrizioneLayer(jet::Database& db) {
    std::unique_ptr<jet::Recordset> rs = db.OpenRecordset(kSqlDescrizioneLayer);
    std::vector<DescrizioneLayerRiga> righe;
    for (; !rs->Eof(); rs->MoveNext()) {
        // The button number is not copied, so a row's place in the vector is what carries the
        // button order. Callers must not re-sort the result if they rely on it.
        DescrizioneLayerRiga r;
        r.DescrizioneLayer = rs->GetField("DescrizioneLayer").AsString();
        r.OrdineVisualizzazione = rs->GetField("OrdineVisualizzazione").AsLong();
        righe.push_back(std::move(r));
    }
    IgnoraErrori([&] { rs->Close(); });
    return righe;
}

std::vector<std::string> LeggiMediaCarta(jet::Database& db, const std::string& codice_per_carta) {
    std::vector<std::string> media;
    // The trimmed copy serves only this test; the query receives the key with its blanks.
    // Returning here also spares opening a recordset for a map without media.
    if (TrimSpazi(codice_per_carta).empty()) return media;
    // The key is data: it is bound, so an apostrophe in it is just a character.
    std::unique_ptr<jet::Recordset> rs = db.OpenRecordset(kSqlMediaCarta, {jet::Value::Text(codice_per_carta)});
    for (; !rs->Eof(); rs->MoveNext()) media.push_back(rs->GetField("CodiceMedia").AsString());
    IgnoraErrori([&] { rs->Close(); });
    return media;
}

}  // namespace vek
