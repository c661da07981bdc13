// Reading one disc's articles for the full-text index, in the catalogue's title order.
#include "search/SorgenteDocumentiFulcrum.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "articles/ModLemma.h"
#include "common/DecompressString.h"
#include "platform/base/VbError.h"
#include "platform/jet/Database.h"

namespace vek {

namespace {

// Hands out one disc's articles one at a time. The first Next runs Carica, which joins the article
// index with the catalogue into m_voci, and each Next then walks that list through m_prossima.
// Carica keys the articles by prefix and code, adds their themes, moves them out of the map in
// title order and appends what is left. The databases are released when Carica ends, while
// m_libreria stays open, because LeggiCorpo reads and inflates a body only when its turn comes.
constexpr const char* kOrigine = "SorgenteDocumentiFulcrum";

// Jet matches prefixes and codes without regard to letter case.
std::string Chiave(const std::string& prefisso, const std::string& codice) {
    // The separator keeps the two parts apart: "A" with "BC" and "AB" with "C" give different
    // keys. Only a-z are raised; other bytes, accented letters included, stay as they are.
    std::string k = prefisso + '\x1f' + codice;
    for (char& c : k) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return k;
}

std::string Spazi(std::string s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    // For "  AB " the first letter is at 2 and the last at 3, so 3 - 2 + 1 = 2 characters are
    // kept.
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::unique_ptr<jet::Database> Apri(const std::filesystem::path& file, const std::string& connessione) {
    return jet::Database::Open(file.string(), jet::Exclusive::No, jet::ReadOnly::Yes, connessione);
}

// A Long field that may be Null or hold no number: -1 then.
std::int64_t Lungo(const jet::Value& v) {
    if (v.IsNull()) return -1;
    try {
        return v.AsLong();
    } catch (const VbError&) {
        return -1;
    }
}

}  // namespace

SorgenteDocumentiFulcrum::SorgenteDocumentiFulcrum(PercorsiSorgenteFulcrum percorsi, Segnalazione segnala)
    : m_percorsi(std::move(percorsi)), m_segnala(std::move(segnala)) {}

SorgenteDocumentiFulcrum::~SorgenteDocumentiFulcrum() = default;

void SorgenteDocumentiFulcrum::Carica() {
    m_caricata = true;
    // The articles of the disc, by key.
    std::unordered_map<std::string, Voce> articoli;
    std::vector<std::string> ordine_indice;  // keys in the article index's own order
    {
        auto db = Apri(m_percorsi.lemmario, m_percorsi.connessione);
        auto rs = db->OpenRecordset("Lemmario", jet::RecordsetType::Table);
        const int prefisso = rs->FieldOrdinal("Prefisso"), codice = rs->FieldOrdinal("Codice"),
                  inizio = rs->FieldOrdinal("StartOffset"), compresso = rs->FieldOrdinal("LenTestoCompresso"),
                  decompresso = rs->FieldOrdinal("LenTestoDecompresso");
        for (; !rs->Eof(); rs->MoveNext()) {
            Voce v;
            v.prefisso = Spazi(rs->GetField(prefisso).AsString());
            v.codice = Spazi(rs->GetField(codice).AsString());
            // A field without a usable number becomes -1, which LeggiCorpo refuses later: a bad
            // row costs one article, not the build.
            v.inizio = Lungo(rs->GetField(inizio));
            v.compresso = Lungo(rs->GetField(compresso));
            v.decompresso = Lungo(rs->GetField(decompresso));
            const std::string k = Chiave(v.prefisso, v.codice);
            // emplace refuses a key already present, so of two rows that differ only in letter
            // case the first read stays, and ordine_indice holds each key once.
            if (articoli.emplace(k, std::move(v)).second) ordine_indice.push_back(k);
        }
    }

    auto catalogo = Apri(m_percorsi.catalogo, m_percorsi.connessione);
    {
        // The set drops a theme repeated for the same article and gives the codes sorted, so the
        // joined text does not depend on the order of the rows.
        std::unordered_map<std::string, std::set<std::string>> temi;
        auto rs = catalogo->OpenRecordset("OGGE_Temi", jet::RecordsetType::Table);
        const int prefisso = rs->FieldOrdinal("Prefisso"), codice = rs->FieldOrdinal("Codice"),
                  l1 = rs->FieldOrdinal("Livello1"), l2 = rs->FieldOrdinal("Livello2"),
                  l3 = rs->FieldOrdinal("Livello3");
        for (; !rs->Eof(); rs->MoveNext()) {
            const std::string k = Chiave(Spazi(rs->GetField(prefisso).AsString()), Spazi(rs->GetField(codice).AsString()));
            // Objects this disc's index does not hold are passed over, so articoli[k] further down
            // always finds an entry and never creates an empty one.
            if (!articoli.count(k)) continue;
            temi[k].insert(Spazi(rs->GetField(l1).AsString()) + Spazi(rs->GetField(l2).AsString()) +
                           Spazi(rs->GetField(l3).AsString()));
        }
        for (auto& [k, codici] : temi) {
            std::string& t = articoli[k].temi;
            for (const std::string& c : codici) t += (t.empty() ? "" : " ") + c;
        }
    }

    m_voci.reserve(articoli.size());
    {
        auto rs = catalogo->OpenRecordset("OGGE_TabellaPivot", jet::RecordsetType::Table);
        // The rows now come in title order, and the order in which they are pushed is the order of
        // the documents.
        rs->SetIndex("TitoloNormalizzato");
        const int prefisso = rs->FieldOrdinal("Prefisso"), codice = rs->FieldOrdinal("Codice");
        for (; !rs->Eof(); rs->MoveNext()) {
            auto it = articoli.find(Chiave(Spazi(rs->GetField(prefisso).AsString()), Spazi(rs->GetField(codice).AsString())));
            if (it == articoli.end()) continue;
            m_voci.push_back(std::move(it->second));
            // Once taken, an article leaves the map: a second catalogue row with its key finds
            // nothing, and what remains at the end is what the catalogue lacks.
            articoli.erase(it);
        }
    }
    // What the catalogue lacks, by code (then prefix), as the article index had it.
    std::vector<Voce> resto;
    // Walked by the row order of Lemmario, since a hash map promises no order of its own.
    for (const std::string& k : ordine_indice) {
        auto it = articoli.find(k);
        if (it != articoli.end()) resto.push_back(std::move(it->second));
    }
    std::stable_sort(resto.begin(), resto.end(), [](const Voce& a, const Voce& b) {
        // The byte comparison parts codes that CompareText holds equal; the prefix counts only
        // when the codes are identical.
        if (const int c = jet::CompareText(a.codice, b.codice)) return c < 0;
        if (a.codice != b.codice) return a.codice < b.codice;
        if (const int c = jet::CompareText(a.prefisso, b.prefisso)) return c < 0;
        return a.prefisso < b.prefisso;
    });
    for (Voce& v : resto) m_voci.push_back(std::move(v));

    // Opened without waiting: a FIFO or a device in the library's place is refused at once.
    if (!m_libreria.Open(m_percorsi.libreria)) {
        // No body can be read without the library, so this stops the build, unlike a single bad
        // entry.
        throw VbError(vberr::kFileNotFound, kOrigine, "Impossibile aprire la libreria '" + m_percorsi.libreria.string() + "'.");
    }
}

bool SorgenteDocumentiFulcrum::LeggiCorpo(const Voce& voce, std::string& corpo, std::string& motivo) {
    // The start counts from 1, so 0 fails here along with the -1 of a missing field. A length of 0
    // passes.
    if (voce.inizio < 1 || voce.compresso < 0 || voce.decompresso < 0) {
        motivo = "posizione o lunghezze mancanti";
        return false;
    }
    // Refused before the library is read, so a damaged length costs neither the reading nor the
    // inflating.
    if (voce.decompresso > kMassimaLunghezzaDecompressa) {
        motivo = "lunghezza decompressa eccessiva";
        return false;
    }
    // The bytes decide where the library ends, not the size the drive tells.
    if (!m_libreria.ReadAt(static_cast<std::uint64_t>(voce.inizio - 1), static_cast<std::size_t>(voce.compresso), corpo)) {
        motivo = "blocco oltre la fine della libreria o lettura non riuscita";
        return false;
    }
    // The text is inflated in place: corpo goes in compressed and comes out as the body the caller
    // uses.
    const std::int32_t esito = DecompressString(corpo, static_cast<std::int32_t>(voce.decompresso));
    if (esito != kZOk) {
        motivo = "testo compresso danneggiato (" + std::to_string(esito) + ")";
        return false;
    }
    return true;
}

bool SorgenteDocumentiFulcrum::Next(fulltext::Document& document) {
    if (!m_caricata) Carica();
    while (m_prossima < m_voci.size()) {
        // The position moves on before the body is read, so an entry that fails is left behind and
        // not tried again.
        const Voce& voce = m_voci[m_prossima++];
        std::string corpo, motivo;
        if (!LeggiCorpo(voce, corpo, motivo)) {
            if (m_segnala) m_segnala("Indice del testo: voce " + voce.prefisso + " " + voce.codice + " esclusa: " + motivo);
            continue;
        }
        // The document is written only once its body has been read; when Next answers false it is
        // as the caller passed it.
        document.code = voce.codice;
        document.prefix = voce.prefisso;
        document.themes = voce.temi;
        document.text = TestoVisibileDelCorpo(corpo);
        return true;
    }
    return false;
}

}  // namespace vek
