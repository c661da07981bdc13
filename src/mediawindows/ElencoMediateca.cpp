// The items of a media library.
#include "mediawindows/ElencoMediateca.h"

#include <cstddef>
#include <unordered_map>

#include "lists/ListaZEL2001.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"

namespace vek {

namespace {
// Rows of one library are turned into list entries in two stages. LeggiElencoMediateca copies the
// query's rows into memory, then passes them with a caching author lookup to
// CostruisciElencoMediateca, which touches the database only through that lookup. The six fields
// travel with each entry as comma-separated text, which CampiRigaMediateca splits again, and
// AggiungiVociMediateca hands the finished entries to the list control.
constexpr const char* kPrefissoPittura = "MCDP";
// The order is tied to kPosizioneCampo: entry 3, CodiceMedia, lands in campi[1], the slot
// kParteCodiceMedia reads.
constexpr const char* kCampi[6] = {"PrefissoMedia", "PrefissoAutore", "PrefissoOpera",
                                   "CodiceMedia",   "CodiceAutore",   "CodiceOpera"};
// Where each of kCampi goes in RigaMediateca::campi.
constexpr int kPosizioneCampo[6] = {0, 2, 4, 1, 3, 5};
}  // namespace

std::string DatiRigaMediateca(const RigaMediateca& riga) {
    std::string dati;
    for (const std::string& campo : riga.campi) {
        dati += campo;
        dati += ',';
    }
    return dati;
}

std::array<std::string, kPartiRigaMediateca> CampiRigaMediateca(const std::string& dati) {
    std::array<std::string, kPartiRigaMediateca> parti;
    std::size_t parte = 0;
    for (const char c : dati) {
        if (c == ',') {
            // The index advances before the bound test, so a seventh comma ends the scan instead
            // of writing past the array. Text such as "P,1,Q,2,R,3," has six commas and leaves the
            // seventh part empty.
            if (++parte == parti.size()) break;
            continue;
        }
        parti[parte] += c;
    }
    return parti;
}

ElencoMediateca CostruisciElencoMediateca(const std::vector<RigaMediateca>& righe, const std::string& prefisso,
                                          const std::string& id_da_selezionare, const TitoloAutore& titolo_autore) {
    ElencoMediateca elenco;
    elenco.voci.reserve(righe.size());
    std::vector<std::string> codici;
    const bool pittura = prefisso == kPrefissoPittura;
    for (const RigaMediateca& riga : righe) {
        VoceMediateca voce;
        const std::string& codice_media = riga.campi[kParteCodiceMedia];
        if (!codice_media.empty()) {
            codici.push_back(codice_media);
            // Taken after the push, so it counts from 1: codes "A", "", "B" give 1, 0, 2. Repeated
            // codes each keep their own position.
            voce.numero = static_cast<std::int32_t>(codici.size());
        }
        voce.testo = riga.titolo;
        if (pittura && titolo_autore) {
            if (auto autore = titolo_autore(riga.campi[2], riga.campi[kParteCodiceAutore])) {
                voce.testo += " - " + *autore;
            }
        }
        voce.id = riga.id;
        voce.dati = DatiRigaMediateca(riga);
        elenco.voci.push_back(std::move(voce));
        // The size already includes this row, hence a position from 1. If an Id repeats, the last
        // match wins.
        if (riga.id == id_da_selezionare) elenco.riga_da_selezionare = static_cast<std::int32_t>(elenco.voci.size());
    }
    // Without codes the default single empty entry stays in place.
    if (!codici.empty()) elenco.codici = std::move(codici);
    return elenco;
}

ElencoMediateca LeggiElencoMediateca(jet::Database& db, jet::Recordset* catalogo, const std::string& prefisso,
                                     const std::string& id_da_selezionare) {
    std::vector<RigaMediateca> righe;
    {
        auto rs = db.OpenRecordset(kSqlMediateca, {jet::Value(prefisso)});
        const int ord_id = rs->FieldOrdinal("Id");
        const int ord_titolo = rs->FieldOrdinal("Titolo");
        int ord[6];
        for (int i = 0; i < 6; ++i) ord[i] = rs->FieldOrdinal(kCampi[i]);
        for (; !rs->Eof(); rs->MoveNext()) {
            RigaMediateca riga;
            riga.id = rs->GetField(ord_id).AsString();
            riga.titolo = rs->GetField(ord_titolo).AsString();
            for (int i = 0; i < 6; ++i) riga.campi[kPosizioneCampo[i]] = rs->GetField(ord[i]).AsString();
            righe.push_back(std::move(riga));
        }
        rs->Close();
    }
    TitoloAutore titolo_autore;
    // A painter stands on many rows: each one is sought once.
    std::unordered_map<std::string, std::optional<std::string>> trovati;
    if (catalogo) {
        // This changes the caller's recordset: its index, and later its position through Seek, are
        // not restored.
        catalogo->SetIndex("CodiceConPrefisso");
        const int ord_titolo = catalogo->FieldOrdinal("Titolo");
        // The lookup refers to the local cache, so it must not outlive this call.
        titolo_autore = [catalogo, ord_titolo, &trovati](const std::string& p,
                                                         const std::string& c) -> std::optional<std::string> {
            // The separator keeps the pairs "AB","C" and "A","BC" from sharing a key.
            std::string chiave = p;
            chiave += '\x1f';
            chiave += c;
            const auto it = trovati.find(chiave);
            if (it != trovati.end()) return it->second;
            catalogo->Seek("=", {jet::Value(p), jet::Value(c)});
            std::optional<std::string> titolo;
            if (!catalogo->NoMatch()) titolo = catalogo->GetField(ord_titolo).AsString();
            // A missing title is cached too, so a failed seek is not repeated.
            trovati.emplace(std::move(chiave), titolo);
            return titolo;
        };
    }
    return CostruisciElencoMediateca(righe, prefisso, id_da_selezionare, titolo_autore);
}

void AggiungiVociMediateca(lists::ListaZEL2001& lista, const ElencoMediateca& elenco) {
    // Entries go in list order, so riga_da_selezionare matches the control's rows only if it was
    // empty beforehand.
    for (const VoceMediateca& v : elenco.voci) lista.AggiungiDatoItem(0, v.testo, 0, v.id, v.numero, v.dati);
}

}  // namespace vek
