// Opening an article to its first paint: a 200 KB body with 300 tags, extracted from a
// library of its own, loaded through the load filter and the tag pass into the article
// window, which is then painted. Beside it, in the same run, the floor: inflating that
// body and scanning its bytes once.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "TempDir.h"
#include "TestEnvironment.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/ModLemma.h"
#include "common/MessagePresenter.h"
#include "platform/forms/Application.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "platform/registry/Registry.h"
#include "sample/Tables.h"
#include "platform/system/Drives.h"
#include "shell/FrmPrincipale.h"
#include "startup/CfgDatabase.h"
#include "startup/CfgSettings.h"
#include "startup/StartupGlobals.h"
#include "windows/ModFinestre.h"

namespace {

using namespace vek;
namespace fs = std::filesystem;

constexpr const char* kCodice = "301345000000000";

// A body as the discs hold them: the article's own tag, then paragraphs of about 680
// bytes of running text, each with one tag (a heading every tenth, a link otherwise), 300
// in all. The words are drawn from a vocabulary by a fixed generator, so the text has the
// variety of real prose (and compresses like it) and every run reads the same body.
std::string Paragrafo(std::mt19937& caso, std::size_t byte) {
    static const char* const kParole[] = {
        "il",        "la",          "di",         "che",        "e",          "nel",        "della",
        "citt\\'e0", "Firenze",     "Rinascimento", "pittori",  "scultori",   "architetti", "famiglie",
        "Chiesa",    "botteghe",    "allievi",    "prospettiva", "pittura",   "profondit\\'e0", "antichit\\'e0",
        "classica",  "modello",     "armonia",    "misura",     "accademie",  "letterati",  "filosofi",
        "principi",  "stampa",      "testi",      "moderni",    "Europa",     "rapidit\\'e0", "sconosciuta",
        "secolo",    "corte",       "mercanti",   "banchieri",  "repubblica", "signoria",   "opere",
        "cupola",    "cattedrale",  "affreschi",  "ritratto",   "umanesimo",  "latino",     "greco",
        "poesia",    "commedia",    "trattato",   "scienza",    "natura",     "uomo",       "bellezza",
        "committenti", "mecenati",  "gloria",     "fama",       "vita",       "cultura",    "nuova",
        "grande",    "antica",      "pi\\'f9",     "perch\\'e9",  "cos\\'ec",    "gi\\'e0",     "per",
        "con",       "tra",         "fra",        "alla",       "degli",      "delle",      "dei",
    };
    constexpr std::size_t kNumParole = sizeof(kParole) / sizeof(kParole[0]);
    std::string testo;
    int da_ultimo_gruppo = 0;
    while (testo.size() < byte) {
        std::string parola = kParole[caso() % kNumParole];
        if (++da_ultimo_gruppo > 14 && caso() % 4 == 0) {
            parola = (caso() % 2 ? "{\\b " : "{\\i ") + parola + "}";
            da_ultimo_gruppo = 0;
        }
        testo += parola;
        const unsigned segno = caso() % 16;
        testo += segno == 0 ? ", " : segno == 1 ? "; " : segno == 2 ? ". " : " ";
    }
    return testo;
}

const std::string& Corpo() {
    static const std::string corpo = [] {
        std::mt19937 caso(2002);
        std::string rtf = "\\pard\\plain\\f0 @@1" + std::string(kCodice) + "####Rinascimento@-1";
        for (int n = 1; n < 300; ++n) {
            rtf += "\\pard\\plain\\f0 ";
            if (n % 10 == 0) {
                rtf += "@@1000345" + std::to_string(100 + n / 10) + "000000####Capitolo " + std::to_string(n / 10) +
                       "@-1\\par\r\n\\pard\\plain\\f0 ";
            }
            rtf += Paragrafo(caso, 330);
            if (n % 10 != 0) rtf += "si veda la voce @@2L#000" + std::to_string(400 + n % 50) + "000000000#Medici@-2; ";
            rtf += Paragrafo(caso, 300) + "n. " + std::to_string(n) + ".\\par\r\n";
            while (n == 299 && rtf.size() < 200 * 1024) rtf += "\\pard\\plain\\f0 Fine del testo.\\par\r\n";
        }
        return rtf;
    }();
    return corpo;
}

std::string Comprimi(const std::string& testo) {
    uLongf n = compressBound(testo.size());
    std::string out(n, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(testo.data()), testo.size(),
              Z_BEST_COMPRESSION);
    out.resize(n);
    return out;
}

// Every box answered at once: OK, or "Ignora l'errore" for a reported failure.
class UtenteSilenzioso : public ScriptedMessagePresenter {
public:
    std::optional<std::int32_t> MostraMessaggio(const RichiestaMessaggio& r) override {
        testi.push_back(r.messaggio);
        return ScriptedMessagePresenter::MostraMessaggio(r).value_or(vbIgnore);
    }
    std::optional<std::int32_t> MsgBox(std::string_view t, std::int32_t s, std::string_view ti) override {
        if (!t.starts_with("Non trovato file <")) testi.emplace_back(t);
        return ScriptedMessagePresenter::MsgBox(t, s, ti).value_or(vbOK);
    }
    std::vector<std::string> testi;  // what was said, but for missing skin pictures
};

// One installation with the DVD current, whose library holds the body above.
struct Installazione {
    testsupport::TestEnvironment env;
    test::TempDir dir;
    std::unique_ptr<jet::Database> db;
    std::string compresso = Comprimi(Corpo());

    Installazione() {
        test::WriteText(dir / "Install" / "Vek2002.exe", "MZ");
        test::WriteText(dir / "DVD" / "Ico" / "VEK2002_DVD.ICO", "");
        test::WriteText(dir / "DVD" / "Dati" / "Lib" / "9_Lib.lib", "LIBRERIA" + compresso);
        test::WriteText(dir / "registry.ini", "[Drives]\nC=Install,fixed\nD=DVD,cdrom\n[Settings]\n");
        test::WriteText(dir / "mounts", "");
        ::setenv("VEK2002_REGISTRY", (dir / "registry.ini").c_str(), 1);
        registry::ResetDefault();
        system::SetDrives(system::DriveMap::OverDefaultSettings(dir / "mounts"));
        gBaseDir = "C:\\";
        gNumeroCDCorrente = 9;
        gDimensioneTesto = 24;
        IntestazioneRTFLemma = CostruisciIntestazioneRTFLemma(24);

        db = jet::Database::Create((dir / "indici.mdb").string(), "");
        using jet::DataType;
        db->CreateTable(sample::JetTable(*sample::ArticleIndexSchema().Find("Lemmario")));
        db->Execute("INSERT INTO Lemmario VALUES (?, ?, ?, ?, ?)",
                    {jet::Value("L"), jet::Value(kCodice), jet::Value::Long(9),
                     jet::Value::Long(static_cast<std::int32_t>(compresso.size())),
                     jet::Value::Long(static_cast<std::int32_t>(Corpo().size()))});
        db->CreateTable({"OGGE_TabellaPivot",
                         {{"Prefisso", DataType::Text, 10},
                          {"Codice", DataType::Text, 20},
                          {"Titolo", DataType::Text, 100},
                          {"PresenzaCD", DataType::Text, 9}},
                         {{"CodiceConPrefisso", {{"Prefisso"}, {"Codice"}}, true, true}}});
        db->Execute("INSERT INTO OGGE_TabellaPivot VALUES (?, ?, ?, ?)",
                    {jet::Value("L"), jet::Value(kCodice), jet::Value("Rinascimento"), jet::Value("NNNNNNNN9")});
        // No related objects: the Link button stays hidden.
        db->CreateTable({"OGGE_Relazioni",
                         {{"PrefissoOggettoContenitore", DataType::Text, 10},
                          {"CodiceOggettoContenitore", DataType::Text, 20},
                          {"PrefissoOggettoContenuto", DataType::Text, 10},
                          {"CodiceOggettoContenuto", DataType::Text, 20},
                          {"CodicePadreContenitore", DataType::Text, 20},
                          {"CodicePadreContenuto", DataType::Text, 20}},
                         {{"CodiceOggettoContenitore", {{"PrefissoOggettoContenitore"}, {"CodiceOggettoContenitore"}}},
                          {"CodiceOggettoContenuto", {{"PrefissoOggettoContenuto"}, {"CodiceOggettoContenuto"}}},
                          {"CodicePadreContenitore", {{"PrefissoOggettoContenitore"}, {"CodicePadreContenitore"}}},
                          {"CodicePadreContenuto", {{"PrefissoOggettoContenuto"}, {"CodicePadreContenuto"}}}}});
        gRsOggeRelazioni = db->OpenRecordset("OGGE_Relazioni", jet::RecordsetType::Table);
        gRsLemmario = db->OpenRecordset("Lemmario", jet::RecordsetType::Table);
        gRsOggeTabellaPivot = db->OpenRecordset("OGGE_TabellaPivot", jet::RecordsetType::Table);
    }
    ~Installazione() {
        gRsLemmario.reset();
        gRsOggeTabellaPivot.reset();
        gRsOggeRelazioni.reset();
        system::SetDrives(nullptr);
        registry::ResetDefault();
    }
};

void BM_Pavimento_InflateEScansione(benchmark::State& state) {
    const std::string compresso = Comprimi(Corpo());
    std::string corpo(Corpo().size(), '\0');
    for (auto _ : state) {
        uLongf n = corpo.size();
        uncompress(reinterpret_cast<Bytef*>(corpo.data()), &n, reinterpret_cast<const Bytef*>(compresso.data()),
                   compresso.size());
        benchmark::DoNotOptimize(std::count(corpo.begin(), corpo.end(), '@'));
    }
    state.counters["body_KB"] = static_cast<double>(Corpo().size()) / 1024.0;
}
BENCHMARK(BM_Pavimento_InflateEScansione)->Unit(benchmark::kMillisecond);

void BM_VaiAlLemmaFinoAlPrimoDisegno(benchmark::State& state) {
    testsupport::HeadlessDriver driver;
    UtenteSilenzioso utente;
    SetMessagePresenter(&utente);
    {
        Installazione inst;
        FrmPrincipale& p = FrmPrincipale::Instance();
        p.Load();
        p.Show();
        FINESTRE_InizializzaFinestreePosizioni();
        FrmFinestraLemma2002& f = FrmFinestraLemma2002::Instance();
        forms::Form* owner = &p;
        if (!ApriFinestra(f, 2, -1, owner, nullptr, 2, false, 100 * 15, 80 * 15, 600 * 15, 500 * 15)) {
            state.SkipWithError("the article window did not open");
            return;
        }
        driver.Pump();
        bool aperto = true;
        for (auto _ : state) {
            aperto = Lemma_VaiAlLemma(f, "L", kCodice, &p) == EsitoApertura::Aperto && aperto;
            forms::Application::Get().PaintNow();  // the first paint of the window
            // What waits for the program to be idle (the rest of the layout) is not
            // part of opening the article.
            state.PauseTiming();
            driver.Pump();
            state.ResumeTiming();
        }
        if (!aperto || !utente.testi.empty()) {
            const std::string primo = utente.testi.empty() ? "" : utente.testi.front();
            state.SkipWithError(("the article did not open cleanly: " + primo).c_str());
        }
        state.counters["tags"] = static_cast<double>(f.DatiLemmaCorrente().UltimaVoceStruttura() + 1 +
                                                     f.DatiLemmaCorrente().UltimoLink() + 1);
        f.Unload();
        p.Unload();
    }
    SetMessagePresenter(nullptr);
}
BENCHMARK(BM_VaiAlLemmaFinoAlPrimoDisegno)->Unit(benchmark::kMillisecond);

}  // namespace
