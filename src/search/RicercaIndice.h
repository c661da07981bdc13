// The alphabetical index behind the search window's upper list: the catalogue
// OGGE_TabellaPivot in the order of one disc's counter index (table mode), or the rows of
// the advanced filter's query (filtered mode). It finds the record to land on for a typed
// text and reads a window of rows by record number, so the catalogue is never loaded as a
// whole. Failures of the database layer come back as VbError to the caller, which runs
// these members as steps of its own operations.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/jet/Value.h"

namespace vek::jet {
class Database;
class Recordset;
}  // namespace vek::jet

namespace vek {

inline constexpr std::string_view kIndiceContatorePredefinito = "CounterCD9";

// One row of the list, as the window writes it into the list.
struct RigaIndice {
    std::int32_t stato = 0;  // 0, 3 off the current disc; 2, 5 on the current record
    std::string testo;       // title, " - ", the parent page's title and " - ", environment name
    std::int16_t icona = 0;
    std::string prefisso;
    std::int32_t record = 0;
    std::string codice;
};

class RicercaIndice {
public:
    RicercaIndice();
    ~RicercaIndice();
    RicercaIndice(const RicercaIndice&) = delete;
    RicercaIndice& operator=(const RicercaIndice&) = delete;

    // Table mode on the counter index `indice` ("" is CounterCD9): the record count is the
    // highest ordinal, read from the last record in that order.
    std::int32_t ApriTabella(jet::Database& database, const std::string& indice);
    // Filtered mode on the query `sql`, whose `?` take `parametri`: its record count, 0
    // when it holds nothing.
    std::int32_t ApriQuery(jet::Database& database, const std::string& sql, const std::vector<jet::Value>& parametri);
    // Closes the recordset; nothing open is no failure.
    void Chiudi();

    bool Aperto() const { return static_cast<bool>(m_recordset); }
    bool Filtrato() const { return m_filtrato; }
    // The counter index in use: empty before the first table mode, kept by filtered modes.
    const std::string& NomeIndice() const { return m_nome_indice; }
    std::int32_t NumeroRecord() const { return m_numero_record; }

    // The record of the first object, in the list's order, whose normalised title is not
    // smaller than `chiave` (already normalised); nothing when the key sorts after every
    // title. In table mode objects without an ordinal in the index in use are passed over,
    // and when none follows, the last record is taken.
    std::optional<std::int32_t> Posiziona(const std::string& chiave);

    // Up to `numero` rows from record `primo`; record `premuto` is the current one. Nothing
    // when no record has the number `primo`. `disco` is the current disc.
    std::optional<std::vector<RigaIndice>> Righe(std::int32_t primo, std::int32_t numero, std::int32_t premuto,
                                                 std::int32_t disco);

private:
    std::int32_t Contatore(const jet::Recordset& recordset) const;
    void IndicizzaTitoliFiltro();

    // The catalogue in the counter order (rows) and, in table mode, a second view of it in
    // title order (positioning): each keeps its index, so neither reads its order again.
    std::unique_ptr<jet::Recordset> m_recordset;
    std::unique_ptr<jet::Recordset> m_titoli;
    // Filtered mode: the query's normalised titles in title order, and for each of them the
    // first record (0-based, in the query's order) whose title is not smaller: a typed
    // text finds its record by one binary search instead of a pass over the rows.
    std::vector<std::string> m_titoli_filtro;
    std::vector<std::int32_t> m_primo_non_minore;
    // The atlas structure in Livello order, a clone of the resident table's recordset.
    std::unique_ptr<jet::Recordset> m_pagine_per_livello;
    const jet::Recordset* m_pagine_clonate = nullptr;
    std::string m_nome_indice;
    bool m_filtrato = false;
    std::int32_t m_numero_record = 0;
};

// Whether the object is on disc `disco`: the disc's digit stands first at its own place
// in the presence string.
bool PresenteSulDisco(std::string_view presenza, std::int32_t disco);

// The Livello of an atlas page's parent: the last two-character group that is not "00"
// becomes "00"; nothing when every group is "00" or fewer than two characters are left.
std::optional<std::string> LivelloPaginaPadre(std::string_view livello);

// The title of the parent page of atlas page (prefisso, codice) followed by " - ", from
// the resident tables; empty when it has none or it cannot be found. The catalogue's resident
// recordset must be on its index CodiceConPrefisso. `pagine_per_livello`, when given, is a
// recordset of ATLA_StrutturaPagina on its index Livello, used in place of switching the
// resident one to that index.
std::string ParteGenitore(const std::string& prefisso, const std::string& codice,
                          jet::Recordset* pagine_per_livello = nullptr);

}  // namespace vek
