// A media library of 2,000 items, read and listed as the libraries window does at its
// first activation (the query, the painters' catalogue titles, the rows appended with the
// repaint off, one repaint and the opening row selected), beside the floor measured in the
// same run: the bare query reading the same rows and fields.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "ListeProva.h"
#include "lists/ListaZEL2001.h"
#include "mediawindows/ElencoMediateca.h"
#include "platform/forms/Application.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "support/TempDir.h"

namespace vek {
namespace {

// Items per library. It is also the modulus for the titles and the width of each library's Id
// range, and it must stay above 1000 because Riempi asks for the Id of item 1000.
constexpr int kVoci = 2000;

// Members are built in this order and destroyed in reverse: the list and form go before the
// driver, then the recordset closes before its database, and the database before the folder that
// holds its file.
struct Banco {
    test::TempDir dir;
    std::unique_ptr<jet::Database> db;
    std::unique_ptr<jet::Recordset> catalogo;
    testsupport::HeadlessDriver driver{gfx::Size{800, 600}};
    std::shared_ptr<forms::Form> form = lists::prova::NuovaForm(800, 600);
    std::shared_ptr<lists::ListaZEL2001> lista = form->Add<lists::ListaZEL2001>("ListaZEL");

    Banco() {
        db = jet::Database::Create((dir.Path() / "mediateche.mdb").string(), "");
        const auto txt = [](const char* nome, int n) { return jet::FieldDef{nome, jet::DataType::Text, n}; };
        db->CreateTable({"Mediateche",
                         {jet::FieldDef{"Id", jet::DataType::Long, 0}, txt("PrefissoAmbiente", 4), txt("Titolo", 200),
                          txt("TitoloNormalizzato", 200), txt("PrefissoMedia", 10), txt("CodiceMedia", 20),
                          txt("PrefissoAutore", 10), txt("CodiceAutore", 20), txt("PrefissoOpera", 10),
                          txt("CodiceOpera", 20)},
                         {{"Id", {{"Id"}}, true, true}, {"PrefissoAmbiente", {{"PrefissoAmbiente"}}, false, false}}});
        db->CreateTable({"OGGE_TabellaPivot",
                         {txt("Prefisso", 10), txt("Codice", 20), txt("Titolo", 200)},
                         {{"CodiceConPrefisso", {{"Prefisso"}, {"Codice"}}, true, true}}});
        // One transaction spans all 6,200 inserts: 200 painters and three libraries of 2,000
        // items.
        db->BeginTrans();
        for (int a = 0; a < 200; ++a) {
            db->Execute("INSERT INTO OGGE_TabellaPivot VALUES ('L', ?, ?)",
                        {Autore(a), "Pittore numero " + std::to_string(a)});
        }
        // All three libraries share one table, so reading one means picking 2,000 rows out of
        // 6,000.
        for (const char* prefisso : {"MCDP", "MVAR", "MALE"}) {
            for (int i = 0; i < kVoci; ++i) {
                // 7919 shares no factor with 2000, so each number from 0 to 1999 comes up once per
                // library, out of insertion order: items 0, 1 and 2 get 0, 1919 and 1838.
                const std::string titolo = "Opera " + std::to_string((i * 7919) % kVoci) + " " + prefisso;
                // Authors cycle through 250 codes but the catalogue holds only 200, so items with
                // i % 250 from 200 up, 400 in each library, name a painter it lacks. Two items in
                // three have a null CodiceOpera.
                db->Execute(
                    "INSERT INTO Mediateche VALUES (?, ?, ?, ?, 'M', ?, 'L', ?, 'L', ?)",
                    {jet::Value(static_cast<int>(Id(prefisso, i))), prefisso, titolo, titolo,
                     std::to_string(20000 + i), Autore(i % 250), i % 3 == 0 ? jet::Value("301205000000000")
                                                                              : jet::Value::Null()});
            }
        }
        db->CommitTrans();
        // Opened once and kept for every fill, so the timings include the lookups but not this
        // opening.
        catalogo = db->OpenRecordset("OGGE_TabellaPivot", jet::RecordsetType::Table);
        lista->Move(0, 0, 400 * forms::Application::Get().TwipsPerPixel(), 500 * forms::Application::Get().TwipsPerPixel());
        lists::prova::Prepara(*lista, *form, lists::prova::ColoriDisco());
    }
    // Adding 10000 keeps the number at five digits, so codes are all 15 characters long: 7 gives
    // "410007000000000". Both tables take their codes from here, which is what makes them match.
    static std::string Autore(int a) { return "4" + std::to_string(10000 + a) + "000000000"; }
    // Gives each library its own range, so no Id repeats in the shared table: MCDP has 1 to 2000,
    // MVAR 2001 to 4000, and any other prefix 4001 to 6000.
    static std::int32_t Id(const std::string& prefisso, int i) {
        return (prefisso == "MCDP" ? 0 : prefisso == "MVAR" ? 1 : 2) * kVoci + i + 1;
    }

    // The rows and fields the window reads, by the bare query.
    std::size_t Query(const std::string& prefisso) {
        // The summed text lengths make the result depend on every field read, and the caller hands
        // it to DoNotOptimize.
        std::size_t n = 0;
        auto rs = db->OpenRecordset(kSqlMediateca, {jet::Value(prefisso)});
        for (; !rs->Eof(); rs->MoveNext()) {
            for (const char* campo : {"Id", "Titolo", "PrefissoMedia", "CodiceMedia", "PrefissoAutore", "CodiceAutore",
                                      "PrefissoOpera", "CodiceOpera"}) {
                n += rs->GetField(campo).AsString().size();
            }
        }
        rs->Close();
        return n;
    }

    // The window's filling of its list.
    void Riempi(const std::string& prefisso) {
        // Each fill starts from an empty list, so the row count stays the same from one iteration
        // to the next.
        lista->Clear();
        lista->SetAutoRefresh(false);
        // The opening row is asked for by Id, as text: item 1000 of MVAR is "3001".
        const ElencoMediateca e = LeggiElencoMediateca(*db, catalogo.get(), prefisso, std::to_string(Id(prefisso, 1000)));
        AggiungiVociMediateca(*lista, e);
        // The row is selected while the automatic refresh is still off, so the one Refresh below
        // shows rows and selection together. A row number of 0 or less means no click.
        if (e.riga_da_selezionare > 0 && !lista->EseguitoClickODoppioClick(0, e.riga_da_selezionare)) {
            throw std::logic_error("the list stopped");
        }
        lista->SetAutoRefresh(true);
        lista->Refresh();
    }
};

// Built on the first call and shared by the three benchmarks. Each calls it before its timed loop,
// so creating the database is never measured.
Banco& B() {
    static Banco banco;
    return banco;
}

void BM_QueryMediateca(benchmark::State& state) {
    Banco& b = B();
    for (auto _ : state) benchmark::DoNotOptimize(b.Query("MCDP"));
    state.counters["righe"] = kVoci;
}
BENCHMARK(BM_QueryMediateca)->Unit(benchmark::kMillisecond);

// "MCDP": one catalogue seek per row.
void BM_RiempiMediatecaPittura(benchmark::State& state) {
    Banco& b = B();
    for (auto _ : state) b.Riempi("MCDP");
    // Counted from the list itself after the last fill, unlike the query's counter, which is the
    // constant.
    state.counters["righe"] = b.lista->NumItem();
}
BENCHMARK(BM_RiempiMediatecaPittura)->Unit(benchmark::kMillisecond);

// Another library: no author looked up.
void BM_RiempiMediatecaVisite(benchmark::State& state) {
    // These rows carry the same author codes as the MCDP ones and are as many, so the gap between
    // the two fills comes mostly from the catalogue lookups.
    Banco& b = B();
    for (auto _ : state) b.Riempi("MVAR");
    state.counters["righe"] = b.lista->NumItem();
}
BENCHMARK(BM_RiempiMediatecaVisite)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vek
