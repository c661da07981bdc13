// What the object atlas's page toolbar and media panel read from the atlas tables.
#include "atlases/ToolbarAtlanteDati.h"

#include "common/TextHelpers.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"

namespace vek {

// Reads atlas rows into plain values. A lookup by field name is wrapped round the current row of a
// recordset. The toolbar reader opens its own recordset, hands that lookup to
// PulsantiDaRigaAtlante and closes it again, while the media reader moves through a recordset its
// caller owns and leaves it where the run of rows ended.
CampoRiga CampiDelRecordset(const jet::Recordset& rs) {
    return [&rs](std::string_view nome) -> std::string {
        const std::string cercato = UCase(nome);
        for (int i = 0; i < rs.FieldCount(); ++i) {
            if (UCase(rs.FieldName(i)) == cercato) return rs.GetField(i).AsString();
        }
        return {};
    };
}

std::vector<PulsanteAtlante> LeggiPulsantiAtlante(jet::Database& db, const std::string& prefisso_atlante) {
    auto rs = db.OpenRecordset("SELECT * FROM ATLA_StrutturaAtlante  WHERE Prefisso = ?;", {prefisso_atlante},
                               jet::RecordsetType::Dynaset);
    std::vector<PulsanteAtlante> pulsanti;
    // The lookup refers to the open recordset, so the buttons have to be built before Close.
    if (!rs->Eof()) pulsanti = PulsantiDaRigaAtlante(CampiDelRecordset(*rs));
    rs->Close();
    return pulsanti;
}

ElencoMediaPagina LeggiMediaPagina(jet::Recordset& oggetti_collegati, const std::string& codice_pagina) {
    ElencoMediaPagina elenco;
    jet::Recordset& rs = oggetti_collegati;
    rs.FindFirst("CodiceAtlante = ?", {codice_pagina});
    if (rs.NoMatch()) return elenco;
    while (!rs.Eof() && rs["CodiceAtlante"].AsString() == codice_pagina) {
        elenco.codici.push_back(rs["CodiceOggetto"].AsString());
        elenco.prefissi.push_back(rs["PrefissoOggetto"].AsString());
        rs.MoveNext();
    }
    return elenco;
}

}  // namespace vek
