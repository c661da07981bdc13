// The sample edition's timelines as the timeline window reads them: the pictures table lists
// every timeline's pictures and the year scale's, each file lies on the discs that hold its
// timeline and is a picture 2000 px wide drawn on the window's year scale, and the areas
// table puts each area over an event's box, two of them overlapping and one pair bare.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/gfx/Gfx.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "sample/SampleEdition.h"
#include "shell/ModAmbienti.h"
#include "timeline/AreeTimeline.h"
#include "timeline/ScalaAnni.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

fs::path Edizione() { return sample::SharedSampleEdition(VEK_BINARY_DIR); }

std::unique_ptr<jet::Database> Principale() {
    return jet::Database::Open((Edizione() / "Mdb/0_VEK2002.mdb").string(), jet::Exclusive::No, jet::ReadOnly::Yes,
                               "MS Access;pwd=Tembrusco");
}

struct Timeline {
    const char* prefisso;
    const char* cartella;
    int immagini;
    std::int32_t sotto_tipo;  // 0: the year scale, on every disc
};

const Timeline kTimeline[] = {
    {"TGEN", "Generale", 3, 29}, {"TART", "Arte", 10, 30},  {"TLET", "Letteratura", 3, 31},
    {"TFIL", "Filosofia", 4, 32}, {"TSCI", "Scienze", 3, 33}, {"TSPO", "Sport", 2, 34},
    {"TSTO", "Storia", 10, 35},  {"TDAT", "Date", 10, 0},
};

std::string Cartella(const std::string& prefisso) {
    for (const Timeline& t : kTimeline) {
        if (prefisso == t.prefisso) return t.cartella;
    }
    return {};
}

struct Immagine {
    std::string prefisso, codice, file;
};

std::vector<Immagine> Immagini(jet::Database& db) {
    std::vector<Immagine> out;
    auto rs = db.OpenRecordset("SELECT * FROM TLIN_Immagini ORDER BY Prefisso, Codice");
    for (; !rs->Eof(); rs->MoveNext()) {
        out.push_back({(*rs)["Prefisso"].AsString(), (*rs)["Codice"].AsString(), (*rs)["NomeFileImmagine"].AsString()});
    }
    return out;
}

TEST(CampioneTimeline, ThePicturesTableListsEveryTimelineInCapitalsAndNoSportScale) {
    auto db = Principale();
    std::map<std::string, std::vector<std::string>> codici;
    for (const Immagine& i : Immagini(*db)) codici[i.prefisso].push_back(i.codice);
    ASSERT_EQ(codici.size(), std::size(kTimeline)) << "no other prefix, \"TDSP\" included";
    for (const Timeline& t : kTimeline) {
        ASSERT_EQ(codici[t.prefisso].size(), static_cast<std::size_t>(t.immagini)) << t.prefisso;
        for (int n = 1; n <= t.immagini; ++n) {
            char codice[16];
            std::snprintf(codice, sizeof codice, "%04d", n);
            EXPECT_EQ(codici[t.prefisso][static_cast<std::size_t>(n - 1)], codice) << t.prefisso;
        }
    }
}

TEST(CampioneTimeline, EachPictureLiesOnTheDiscsOfItsTimelineAndIs2000PixelsWide) {
    auto db = Principale();
    std::map<std::string, const Timeline*> per_prefisso;
    for (const Timeline& t : kTimeline) per_prefisso[t.prefisso] = &t;
    for (const Immagine& i : Immagini(*db)) {
        const Timeline& t = *per_prefisso.at(i.prefisso);
        for (int disco = 1; disco <= 9; ++disco) {
            const bool atteso = t.sotto_tipo == 0 || AMBIENTE_isAmbientePresenteIn(disco, 28, t.sotto_tipo);
            const fs::path file = Edizione() / "CdImages" / ("CD" + std::to_string(disco)) / "Dati/Timeline" /
                                  t.cartella / i.file;
            EXPECT_EQ(fs::exists(file), atteso) << file;
        }
        const gfx::Bitmap b = gfx::LoadPicture((Edizione() / "CdImages/CD9/Dati/Timeline" / t.cartella / i.file).string());
        EXPECT_EQ(b.Width(), 2000) << i.file;
        EXPECT_EQ(b.Height(), t.sotto_tipo == 0 ? 24 : 320) << i.file;
    }
}

int Luce(gfx::Color c) { return gfx::RedOf(c) + gfx::GreenOf(c) + gfx::BlueOf(c); }

TEST(CampioneTimeline, TheYearScaleIsDrawnOnTheWindowsScale) {
    // A tick of the scale is a light column on the dark band, at the year's x.
    for (int anno : {-2000, 0, 1000, 1500, 1900}) {
        const int x = CalcolaCoordinataXAnno(static_cast<std::int16_t>(anno), false);
        const int n = x / 2000 + 1;
        char nome[32];
        std::snprintf(nome, sizeof nome, "TDat%02d.jpg", n);
        const gfx::Bitmap b = gfx::LoadPicture((Edizione() / "CdImages/CD1/Dati/Timeline/Date" / nome).string());
        const int locale = x - (n - 1) * 2000;
        EXPECT_GT(Luce(b.GetPixel(locale, 2)), Luce(b.GetPixel(locale - 6, 2)) + 150) << anno;
    }
}

struct Area {
    std::string prefisso;
    int immagine;
    int codice_area;
    AngoliArea angoli;
    std::string bersaglio, prefisso_bersaglio;
};

std::vector<Area> Aree(jet::Database& db) {
    std::vector<Area> out;
    auto rs = db.OpenRecordset("SELECT * FROM TLIN_Link ORDER BY Prefisso, Codice, CodiceArea");
    for (; !rs->Eof(); rs->MoveNext()) {
        const auto angoli = LeggiAngoliArea((*rs)["CoordinateVertici"].AsString());
        EXPECT_TRUE(angoli.has_value()) << (*rs)["CoordinateVertici"].AsString();
        out.push_back({(*rs)["Prefisso"].AsString(), std::stoi((*rs)["Codice"].AsString()), (*rs)["CodiceArea"].AsLong(),
                       angoli.value_or(AngoliArea{}), (*rs)["LinkTarget"].AsString(),
                       (*rs)["PrefissoLinkTarget"].AsString()});
    }
    return out;
}

TEST(CampioneTimeline, EveryAreaLiesOverAnEventsBoxAndLinksAnArticleOfTheCatalogue) {
    auto db = Principale();
    auto catalogo = db->OpenRecordset("OGGE_TabellaPivot", jet::RecordsetType::Table);
    catalogo->SetIndex("CodiceConPrefisso");
    std::map<std::string, std::set<int>> con_aree;
    const std::vector<Area> aree = Aree(*db);
    ASSERT_GT(aree.size(), 60u);
    for (const Area& a : aree) {
        con_aree[a.prefisso].insert(a.immagine);
        EXPECT_EQ(a.prefisso_bersaglio, "L");
        catalogo->Seek("=", {jet::Value(a.prefisso_bersaglio), jet::Value(a.bersaglio)});
        EXPECT_FALSE(catalogo->NoMatch()) << a.bersaglio;
        const AngoliArea& r = a.angoli;
        EXPECT_GE(r.x1, 0);
        EXPECT_LE(r.x3, 2000);
        EXPECT_LT(r.x1, r.x3);
        EXPECT_LT(r.y1, r.y3);
        EXPECT_LE(r.y3, 290) << "above the scale along the picture's bottom";
        // The box's frame is dark on the light ground, the box itself light.
        char nome[32];
        std::snprintf(nome, sizeof nome, "%s%04d.jpg", a.prefisso.c_str(), a.immagine);
        const gfx::Bitmap b =
            gfx::LoadPicture((Edizione() / "CdImages/CD9/Dati/Timeline" / Cartella(a.prefisso) / nome).string());
        EXPECT_LT(Luce(b.GetPixel(r.x3 - 1, (r.y1 + r.y3) / 2)), 300) << nome << " area " << a.codice_area;
        EXPECT_GT(Luce(b.GetPixel(r.x3 - 4, r.y3 - 4)), 600) << nome << " area " << a.codice_area;
    }
    // Every timeline has areas; the history timeline's last pair has none.
    for (const char* p : {"TGEN", "TART", "TLET", "TFIL", "TSCI", "TSPO", "TSTO"}) EXPECT_FALSE(con_aree[p].empty()) << p;
    EXPECT_EQ(con_aree["TSTO"].count(9), 0u);
    EXPECT_EQ(con_aree["TSTO"].count(10), 0u);
    EXPECT_EQ(con_aree["TSTO"].count(5), 1u);
    EXPECT_EQ(con_aree["TSTO"].count(6), 1u);
}

// An event's box opens the article of its own subject; an event whose subject the sample
// has no article for is a box without an area.
TEST(CampioneTimeline, AnEventsAreaOpensTheArticleOfItsSubject) {
    auto db = Principale();
    const std::vector<Area> aree = Aree(*db);
    const struct {
        const char* prefisso;
        std::int16_t anno;
        const char* articolo;  // nullptr: no area
    } casi[] = {
        {"TSTO", -2900, nullptr},                // the Sumerian cities
        {"TSTO", -776, nullptr},                 // the first Olympic games
        {"TSTO", 1348, "301105000000000"},       // the Black Death: Boccaccio
        {"TSTO", -264, "301405000000000"},       // the first Punic war: Sicily
        {"TGEN", -1200, nullptr},                // the Trojan war
        {"TLET", 1000, "301102000000000"},       // the vernacular: Dante
        {"TFIL", 1274, "301303000000000"},       // Thomas Aquinas: the Middle Ages
        {"TSCI", 1202, nullptr},                 // the Liber abaci
        {"TSPO", 1934, "301803000000000"},       // football on the radio
        {"TART", 1842, "301702000000000"},       // Nabucco: Verdi
    };
    for (const auto& c : casi) {
        const int x = CalcolaCoordinataXAnno(c.anno, std::string(c.prefisso) == "TSPO");
        const int immagine = x / 2000 + 1;
        const Area* trovata = nullptr;
        for (const Area& a : aree) {
            if (a.prefisso == c.prefisso && a.immagine == immagine && a.angoli.x1 == x % 2000) trovata = &a;
        }
        if (!c.articolo) {
            EXPECT_EQ(trovata, nullptr) << c.prefisso << " " << c.anno << " links " << trovata->bersaglio;
            continue;
        }
        ASSERT_NE(trovata, nullptr) << c.prefisso << " " << c.anno;
        EXPECT_EQ(trovata->bersaglio, c.articolo) << c.prefisso << " " << c.anno;
    }
}

TEST(CampioneTimeline, TwoAreasOfTheSecondHistoryPictureOverlap) {
    auto db = Principale();
    std::vector<Area> seconda;
    for (const Area& a : Aree(*db)) {
        if (a.prefisso == "TSTO" && a.immagine == 2) seconda.push_back(a);
    }
    int sovrapposte = 0;
    for (std::size_t i = 0; i < seconda.size(); ++i) {
        for (std::size_t j = i + 1; j < seconda.size(); ++j) {
            const AngoliArea& p = seconda[i].angoli;
            const AngoliArea& q = seconda[j].angoli;
            if (p.x1 < q.x3 && q.x1 < p.x3 && p.y1 < q.y3 && q.y1 < p.y3) ++sovrapposte;
        }
    }
    EXPECT_EQ(sovrapposte, 1);
}

}  // namespace
}  // namespace vek
