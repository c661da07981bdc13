// One keystroke in the quick-search box on a catalogue of 60,000 objects: the search
// window's index finds the record to land on and reads one screen of rows, in table mode
// (the counter index) and in filtered mode (a query of the advanced filter), against the
// database layer's own floor on the same keys: a Seek on the title index and the reading
// of the same rows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "CatalogoProva.h"
#include "common/TextHelpers.h"
#include "platform/jet/Database.h"
#include "search/RicercaIndice.h"
#include "startup/CfgDatabase.h"

namespace vek {
namespace {

constexpr int kOggetti = 60000;
constexpr int kRigheSchermo = 20;
constexpr int kDisco = 3;

std::filesystem::path CartellaBanco() {
    static const std::filesystem::path dir = [] {
        auto p = std::filesystem::temp_directory_path() / ("vek-ricerca-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        std::atexit([] {
            std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                        ("vek-ricerca-bench-" + std::to_string(getpid())));
        });
        return p;
    }();
    return dir;
}

struct Oggetto {
    std::string prefisso, codice, titolo, normalizzato, presenza;
    std::int32_t cd9 = 0, cd3 = 0;
};

// Titles of two words and a number from a vocabulary of Italian-looking syllables, some
// accented; articles, media, atlas pages and paths in the catalogue's proportions.
std::vector<Oggetto> Catalogo() {
    std::mt19937 caso(2002);
    const char* sillabe[] = {"ro", "ma", "cit", "tà", "fi", "ren", "ze", "ve", "ne", "zia", "mi", "la", "no",
                             "pa", "lér", "mo", "to", "ri", "ge", "nò", "va", "ba", "ri", "ca", "glia", "ri"};
    const auto parola = [&] {
        std::string p;
        const int n = 2 + static_cast<int>(caso() % 3);
        for (int i = 0; i < n; ++i) p += sillabe[caso() % std::size(sillabe)];
        p[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
        return p;
    };
    const char* prefissi[] = {"L", "L", "L", "M", "M", "AART", "PERC"};
    std::vector<Oggetto> oggetti(kOggetti);
    for (int i = 0; i < kOggetti; ++i) {
        Oggetto& o = oggetti[static_cast<std::size_t>(i)];
        o.prefisso = prefissi[i % std::size(prefissi)];
        o.codice = std::to_string(300000000 + i);
        o.titolo = parola() + " " + parola() + " " + std::to_string(i);
        o.normalizzato = FUNCVB_Normalize(o.titolo);
        o.presenza = i % 3 == 0 ? "NN3NNNNN9" : "NNNNNNNN9";
    }
    std::vector<Oggetto*> ordine;
    for (auto& o : oggetti) ordine.push_back(&o);
    std::stable_sort(ordine.begin(), ordine.end(), [](const Oggetto* a, const Oggetto* b) {
        return jet::CompareText(a->normalizzato, b->normalizzato) < 0;
    });
    std::int32_t n9 = 0, n3 = 0;
    for (Oggetto* o : ordine) {
        o->cd9 = ++n9;
        if (o->presenza[2] == '3') o->cd3 = ++n3;
    }
    return oggetti;
}

struct Banco {
    std::vector<Oggetto> oggetti = Catalogo();
    std::unique_ptr<jet::Database> db;
    std::vector<std::string> chiavi;

    Banco() {
        const std::string file = (CartellaBanco() / "0_VEK2002.mdb").string();
        db = jet::Database::Create(file, "");
        test::CreaTabelleCatalogo(*db);
        db->CreateTable({"MEDI_Mediateca",
                         {{"Prefisso", jet::DataType::Text, 10},
                          {"Codice", jet::DataType::Text, 20},
                          {"TipoLivello1", jet::DataType::Text, 1}},
                         {{"CodiceConPrefisso", {{"Prefisso"}, {"Codice"}}, true, true}}});
        db->BeginTrans();
        int pagina = 0;
        for (const Oggetto& o : oggetti) {
            db->Execute("INSERT INTO OGGE_TabellaPivot (Prefisso, Codice, Titolo, TitoloNormalizzato, PresenzaCD, "
                        "CounterCD3, CounterCD9) VALUES (?, ?, ?, ?, ?, ?, ?)",
                        {o.prefisso, o.codice, o.titolo, o.normalizzato, o.presenza,
                         o.cd3 ? jet::Value::Long(o.cd3) : jet::Value::Null(), jet::Value::Long(o.cd9)});
            if (o.prefisso == "M") {
                db->Execute("INSERT INTO MEDI_Mediateca (Prefisso, Codice, TipoLivello1) VALUES (?, ?, ?)",
                            {o.prefisso, o.codice, "1"});
            } else if (o.prefisso == "AART") {
                // Pages of one atlas, two levels deep: every page has a parent but the first.
                char livello[16];
                std::snprintf(livello, sizeof livello, "%02d%02d00", pagina / 90 + 1, pagina % 90);
                db->Execute("INSERT INTO ATLA_StrutturaPagina (Prefisso, Codice, Livello) VALUES (?, ?, ?)",
                            {o.prefisso, o.codice, std::string(livello)});
                ++pagina;
            }
        }
        db->CommitTrans();
        gRsOggeTabellaPivot = db->OpenRecordset("OGGE_TabellaPivot", jet::RecordsetType::Table);
        gRsAtlaStrutturaPagina = db->OpenRecordset("ATLA_StrutturaPagina", jet::RecordsetType::Table);
        gRsMediMediateca = db->OpenRecordset("MEDI_Mediateca", jet::RecordsetType::Table);
        // What a user types: the first letters of titles, spread over the alphabet.
        std::mt19937 caso(7);
        for (int i = 0; i < 1000; ++i) {
            const Oggetto& o = oggetti[caso() % oggetti.size()];
            chiavi.push_back(FUNCVB_Normalize(o.titolo.substr(0, 1 + caso() % 6)));
        }
    }
};

Banco& IlBanco() {
    static Banco banco;
    return banco;
}

// The database layer's floor: a Seek on the title index and one screen of rows read.
void BM_SeekERighe(benchmark::State& state) {
    Banco& b = IlBanco();
    auto rs = b.db->OpenRecordset("OGGE_TabellaPivot", jet::RecordsetType::Table);
    rs->SetIndex("TitoloNormalizzato");
    std::size_t k = 0;
    for (auto _ : state) {
        rs->Seek(">=", {jet::Value::Text(b.chiavi[k++ % b.chiavi.size()])});
        std::size_t letti = 0;
        for (int r = 0; r < kRigheSchermo && !rs->NoMatch() && !rs->Eof(); ++r) {
            letti += rs->GetField("Titolo").AsString().size() + rs->GetField("Prefisso").AsString().size() +
                     rs->GetField("Codice").AsString().size() + rs->GetField("PresenzaCD").AsString().size();
            rs->MoveNext();
        }
        benchmark::DoNotOptimize(letti);
    }
}
BENCHMARK(BM_SeekERighe)->Unit(benchmark::kMicrosecond);

// A keystroke on the whole catalogue in the order of the disc's counter index.
void BM_TastoTabella(benchmark::State& state) {
    Banco& b = IlBanco();
    RicercaIndice indice;
    indice.ApriTabella(*b.db, state.range(0) == 9 ? "CounterCD9" : "CounterCD3");
    std::size_t k = 0;
    for (auto _ : state) {
        const auto n = indice.Posiziona(b.chiavi[k++ % b.chiavi.size()]);
        if (n) benchmark::DoNotOptimize(indice.Righe(*n, kRigheSchermo, *n, kDisco));
    }
    indice.Chiudi();
}
BENCHMARK(BM_TastoTabella)->Arg(9)->Arg(3)->Unit(benchmark::kMicrosecond);

// A keystroke on the articles the filter kept, in its query's order.
void BM_TastoFiltrato(benchmark::State& state) {
    Banco& b = IlBanco();
    RicercaIndice indice;
    indice.ApriQuery(*b.db, "SELECT * FROM OGGE_TabellaPivot WHERE Prefisso = ? ORDER BY CounterCD9",
                     {jet::Value::Text("L")});
    std::size_t k = 0;
    for (auto _ : state) {
        const auto n = indice.Posiziona(b.chiavi[k++ % b.chiavi.size()]);
        if (n) benchmark::DoNotOptimize(indice.Righe(*n, kRigheSchermo, *n, kDisco));
    }
    indice.Chiudi();
}
BENCHMARK(BM_TastoFiltrato)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vek
