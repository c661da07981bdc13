// The reads of the historical atlas's and the thematic maps' databases ("ASto.mdb",
// "ctem.mdb"): the SQL texts as sent, and the rows the window and its side windows take
// from them. Map numbers go into the text as decimal numbers; the one text value from the
// data, the media key, is bound with `?`. Failures of the database layer come back as
// VbError for the caller's failure protocol.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "atlases/LayerCarta.h"

namespace vek {

namespace jet {
class Database;
}

// "Select * from <QueryLayer> Where Codice = n order by Livello, CodiceDescrizioneLayer".
std::string SqlLayerCarta(const std::string& query_layer, std::int32_t codice);
// "Select * from Struttura Where Codice = n order by Descrizione" (thematic maps).
std::string SqlCartaTematica(std::int32_t codice);
// The description of a map for a history entry: the map-list query in the historical atlas,
// table Struttura in the thematic maps.
std::string SqlDescrizioneCarta(bool atlante_storico, const std::string& query_carte, std::int32_t codice);
inline constexpr const char* kSqlDescrizioneLayer =
    "Select * from DescrizioneLayer Where NumPulsante > 0 order by NumPulsante";
inline constexpr const char* kSqlMediaCarta = "Select * from Immagini Where CodicePerCarta = ?";

// A layer row of a historical map.
struct RigaLayerCarta {
    std::int32_t NumPulsante = 0;
    bool Trasparenza = false;
    bool VisibilitaIniziale = false;
    std::string NomeFileImmagineLayer;
    std::string DescrizioneForzata;
};

// A map as its first row gives it, with its layer rows (every row with a button number).
struct CartaLetta {
    std::string titolo;  // the subtitle, before its trailing blank
    std::string immagine;
    std::string legenda;
    std::string sinottica;
    std::vector<RigaLayerCarta> layer;
};
// The historical map `codice` through the type's layer query; nothing when it has no row. A
// row whose button number, transparency or initial visibility cannot be read is left out
// with a log line.
std::optional<CartaLetta> LeggiCartaStorica(jet::Database& db, const std::string& query_layer, std::int32_t codice);
// The thematic map `codice` (the first row in Descrizione order); nothing when it has none.
std::optional<CartaLetta> LeggiCartaTematica(jet::Database& db, std::int32_t codice);

// One map's row of table Struttura, found by the index "Codice".
struct RigaStruttura {
    std::string Descrizione;
    std::string CodiceTesto;
    std::string PrefissoTesto;
    std::string CodicePerCarta;  // empty in the thematic maps, which have no media
};
// Nothing when the map has no row.
std::optional<RigaStruttura> LeggiStruttura(jet::Database& db, std::int32_t codice);

// The layer buttons' rows, in button order.
std::vector<DescrizioneLayerRiga> LeggiDescrizioneLayer(jet::Database& db);

// The media codes of a media key, in the rows' order (empty for a blank key).
std::vector<std::string> LeggiMediaCarta(jet::Database& db, const std::string& codice_per_carta);

}  // namespace vek
