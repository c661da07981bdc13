// Reads the sample edition back: article stores through the database layer and zlib,
// presence strings against the discs, the program file's version through the system
// layer, the settings through the registry layer, relocatability and determinism.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gfx/Gfx.h"
#include "platform/jet/Database.h"
#include "platform/registry/Registry.h"
#include "platform/richtext/RichTextEngine.h"
#include "platform/system/Version.h"
#include "support/VersoFreccia.h"
#include "sample/Content.h"
#include "sample/ExternalTools.h"
#include "sample/SampleEdition.h"
#include "sample/Schema.h"

namespace fs = std::filesystem;
using vek::jet::Database;
using vek::jet::Exclusive;
using vek::jet::ReadOnly;
using vek::jet::RecordsetType;

namespace {

const std::string kConnect = "MS Access;pwd=Tembrusco";

fs::path Edition() { return vek::sample::SharedSampleEdition(VEK_BINARY_DIR); }

// A folder of this test process alone (tests of several builds may run at once).
fs::path ScratchFolder(const std::string& name) {
    return fs::path(::testing::TempDir()) / (name + "-" + std::to_string(::getpid()));
}

fs::path DiscRoot(int disc) { return Edition() / "CdImages" / ("CD" + std::to_string(disc)); }

std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::unique_ptr<Database> OpenReadOnly(const fs::path& p) {
    return Database::Open(p.string(), Exclusive::No, ReadOnly::Yes, kConnect);
}

struct IndexRow {
    std::string prefix, code;
    std::int32_t start, compressed, decompressed;
};

std::vector<IndexRow> ArticleIndex(int disc) {
    auto db = OpenReadOnly(DiscRoot(disc) / "Dati/Lib" / (std::to_string(disc) + "_Lemmario.mdb"));
    auto rs = db->OpenRecordset("Lemmario", RecordsetType::Table);
    rs->SetIndex("CodiceConPrefisso");
    std::vector<IndexRow> rows;
    for (; !rs->Eof(); rs->MoveNext()) {
        rows.push_back({(*rs)["Prefisso"].AsString(), (*rs)["Codice"].AsString(), (*rs)["StartOffset"].AsLong(),
                        (*rs)["LenTestoCompresso"].AsLong(), (*rs)["LenTestoDecompresso"].AsLong()});
    }
    return rows;
}

// Inflates as the article store does: a buffer of the stated size plus one byte.
bool Inflate(const std::string& packed, std::int32_t expected, std::string& out) {
    std::vector<Bytef> buffer(static_cast<std::size_t>(expected) + 1);
    uLongf size = static_cast<uLongf>(buffer.size());
    if (uncompress(buffer.data(), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK) {
        return false;
    }
    out.assign(reinterpret_cast<const char*>(buffer.data()), size);
    return true;
}

// Braces balance outside escapes ("\{", "\}", "\\") and never close below zero.
bool BalancedBraces(const std::string& rtf) {
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') { ++i; continue; }
        if (rtf[i] == '{') ++depth;
        if (rtf[i] == '}' && --depth < 0) return false;
    }
    return depth == 0;
}

struct Tag {
    char type;
    std::vector<std::string> fields;
};

// The in-text tags of a body, found as the article parser finds them: "@", any character
// and a digit open a tag, the first "@-" and the same digit after it close it.
std::vector<Tag> Tags(const std::string& body, std::string& error) {
    std::vector<Tag> tags;
    std::size_t p = body.find('@');
    while (p != std::string::npos) {
        if (p + 2 < body.size() && std::isdigit(static_cast<unsigned char>(body[p + 2]))) {
            const char type = body[p + 2];
            const std::string close = std::string("@-") + type;
            const auto q = body.find(close, p + 3);
            if (q == std::string::npos) {
                error = "no closing mark after offset " + std::to_string(p);
                return tags;
            }
            Tag t{type, {}};
            const std::string content = body.substr(p + 3, q - p - 3);
            std::size_t start = 0;
            for (;;) {
                const auto hash = content.find('#', start);
                t.fields.push_back(content.substr(start, hash == std::string::npos ? std::string::npos : hash - start));
                if (hash == std::string::npos) break;
                start = hash + 1;
            }
            tags.push_back(std::move(t));
            p = body.find('@', q + 3);
        } else {
            p = body.find('@', p + 1);
        }
    }
    return tags;
}

bool IsHeadingCode(const std::string& s) {
    return s.size() == 15 && s.find_first_not_of("0123456789") == std::string::npos;
}

std::set<std::string> MainTableKeys(const std::string& table) {
    auto db = OpenReadOnly(Edition() / "Mdb/0_VEK2002.mdb");
    auto rs = db->OpenRecordset(table, RecordsetType::Table);
    std::set<std::string> keys;
    for (; !rs->Eof(); rs->MoveNext()) keys.insert((*rs)["Prefisso"].AsString() + "|" + (*rs)["Codice"].AsString());
    return keys;
}

// Media files on a disc, by code (name without extension), found by walking the media folder.
std::set<std::string> MediaCodesOnDisc(int disc) {
    std::set<std::string> codes;
    const fs::path media = DiscRoot(disc) / "Dati/Media";
    if (!fs::exists(media)) return codes;
    for (const auto& e : fs::recursive_directory_iterator(media)) {
        if (e.is_regular_file()) codes.insert(e.path().stem().string());
    }
    return codes;
}

// The header the article store writes in front of every extracted body (text size 24).
const std::string kArticleHeader =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Arial;}{\\f1\\froman Symbol;}{\\f2\\fnil Lucida Bright Math "
    "Symbol;}{\\f3\\fnil Lucida Bright Math Extension;}{\\f4\\fnil Lucida Bright Math Italic;}{\\f5\\froman Lucida "
    "Blackletter;}{\\f6\\fnil Wingdings;}{\\f7\\fnil ZELAA;}{\\f8\\fnil ZELAB;}{\\f9\\fnil ZELAC;}{\\f10\\fnil "
    "ZELAL;}{\\f11\\fnil ZELBD;}{\\f12\\fnil ZELBV;}{\\f13\\fnil ZELF;}{\\f14\\fnil ZELP;}{\\f15\\fnil ZELPS;}"
    "{\\f16\\fnil ZELVAR;}{\\f17\\fnil Arial Narrow;}{\\f18\\fnil ZELCED;}{\\f19\\fnil ZELPSP;}{\\f20\\fnil "
    "ZELALAC;}{\\f21\\fnil ZELACER;}}  \\plain\\fs24\\f0 ";

TEST(SampleEdition, EveryStoredTextInflatesToItsStatedLengthWithWellFormedTags) {
    const auto catalogue = MainTableKeys("OGGE_TabellaPivot");
    const auto media = MainTableKeys("MEDI_Mediateca");
    int texts = 0;
    for (int disc = 1; disc <= 9; ++disc) {
        const std::string library = ReadFile(DiscRoot(disc) / "Dati/Lib" / (std::to_string(disc) + "_Lib.lib"));
        const auto rows = ArticleIndex(disc);
        ASSERT_FALSE(rows.empty()) << "disc " << disc;
        for (const auto& row : rows) {
            SCOPED_TRACE("disc " + std::to_string(disc) + " " + row.prefix + " " + row.code);
            ASSERT_GE(row.start, 1);
            ASSERT_GT(row.compressed, 0);
            ASSERT_LE(static_cast<std::size_t>(row.start - 1 + row.compressed), library.size());
            std::string body;
            ASSERT_TRUE(Inflate(library.substr(row.start - 1, row.compressed), row.decompressed, body));
            EXPECT_EQ(static_cast<std::int32_t>(body.size()), row.decompressed);
            EXPECT_TRUE(BalancedBraces(body));
            EXPECT_EQ(body.find("\\rtf"), std::string::npos) << "a body carries no document header";
            std::string error;
            const auto tags = Tags(body, error);
            EXPECT_EQ(error, "");
            ASSERT_FALSE(tags.empty());
            // The first tag is the text's own, naming its code.
            EXPECT_EQ(tags.front().type, '1');
            EXPECT_EQ(tags.front().fields.front(), row.code);
            // The full parse, as the text view loads the extracted file: the article header,
            // the body and the closing brace. Nothing is damaged and every tag stands in the
            // text as plain characters, where the tag interpreter will look for it.
            vek::richtext::RichTextEngine engine;
            vek::CollectingReporter damage;
            engine.SetReporter(&damage);
            engine.SetFText(kArticleHeader + body + "}");
            EXPECT_TRUE(damage.entries.empty()) << damage.entries.front().what;
            const std::string shown = engine.Text();
            for (const auto& t : tags) {
                std::string content;
                for (std::size_t f = 0; f < t.fields.size(); ++f) content += (f ? "#" : "") + t.fields[f];
                // The tag's own characters are RTF too (\\'e0): read them the same way.
                vek::richtext::RichTextEngine tag_text;
                tag_text.SetFText("{\\rtf1 " + content + "@-" + t.type + "}");
                EXPECT_NE(shown.find(tag_text.Text()), std::string::npos) << content;
            }
            vek::richtext::RichTextEngine again;
            again.SetFText(engine.FText());
            EXPECT_EQ(again.Text(), shown);
            for (const auto& t : tags) {
                if (t.type == '1') {
                    ASSERT_EQ(t.fields.size(), 5u);
                    EXPECT_TRUE(IsHeadingCode(t.fields[0])) << t.fields[0];
                    EXPECT_EQ(t.fields[0].substr(0, 6), row.code.substr(0, 6));
                    EXPECT_FALSE(t.fields[4].empty());
                } else {
                    ASSERT_EQ(t.type, '2');
                    ASSERT_EQ(t.fields.size(), 3u);
                    const std::string& prefix = t.fields[0];
                    if (prefix == "M") {
                        // One medium is shown on purpose that the media table lacks.
                        if (t.fields[1] != vek::sample::kMediumMissingFromMedia) {
                            EXPECT_TRUE(media.count("M|" + t.fields[1])) << "medium " << t.fields[1];
                        }
                    } else if (prefix == "L") {
                        // A link to a chapter names its article's code with the chapter groups.
                        EXPECT_TRUE(catalogue.count("L|" + t.fields[1].substr(0, 6) + "000000000"))
                            << "article " << t.fields[1];
                    } else {
                        EXPECT_TRUE(prefix == "F1" || prefix == "F2" || prefix[0] == 'A') << prefix;
                    }
                    EXPECT_FALSE(t.fields[2].empty());
                }
            }
            ++texts;
        }
    }
    EXPECT_GE(texts, 60 * 2);  // every text is on its CD and on the DVD
}

TEST(SampleEdition, TheDvdHoldsEveryStoredText) {
    std::set<std::string> on_cds, on_dvd;
    for (int disc = 1; disc <= 8; ++disc) {
        for (const auto& r : ArticleIndex(disc)) on_cds.insert(r.prefix + "|" + r.code);
    }
    for (const auto& r : ArticleIndex(9)) on_dvd.insert(r.prefix + "|" + r.code);
    // The articles of the DVD alone.
    for (const auto& a : vek::sample::Articles()) {
        if (a.discs != vek::sample::Disc(9)) continue;
        EXPECT_EQ(on_dvd.erase("L|" + vek::sample::ArticleCode(a.number)), 1u) << a.number;
        EXPECT_EQ(on_cds.count("L|" + vek::sample::ArticleCode(a.number)), 0u) << a.number;
    }
    EXPECT_EQ(on_cds, on_dvd);
    EXPECT_GE(on_dvd.size(), 60u);
}

// Presence strings the start-up corrections write; the discs hold other values there.
const std::map<std::string, std::string> kCorrectedPresence = {
    {"PERC|001303000000000", "NNN4NNN89"}, {"PERC|001401000000000", "NN3NNNN89"},
    {"M|40056", "NN3NN6NN9"},              {"M|40058", "NN3NN6NN9"},
    {"M|40061", "NN3NN6NN9"},              {"M|40062", "NN34N6NN9"},
    {"TSTO|0001", "NNNNN6N89"},            {"TSTO|0005", "NNNNN6N89"},
    {"TSTO|0010", "NNNNN6N89"},
};

TEST(SampleEdition, PresenceStringsMatchTheDiscsThatHoldTheObject) {
    std::map<std::string, std::string> held;  // key -> presence built from the discs
    for (int disc = 1; disc <= 9; ++disc) {
        std::set<std::string> here;
        for (const auto& r : ArticleIndex(disc)) here.insert(r.prefix + "|" + r.code);
        for (const auto& code : MediaCodesOnDisc(disc)) here.insert("M|" + code);
        for (const auto& key : here) {
            auto& s = held.try_emplace(key, "NNNNNNNNN").first->second;
            s[disc - 1] = static_cast<char>('0' + disc);
        }
    }
    auto db = OpenReadOnly(Edition() / "Mdb/0_VEK2002.mdb");
    auto rs = db->OpenRecordset("OGGE_TabellaPivot", RecordsetType::Table);
    int checked = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        const std::string prefix = (*rs)["Prefisso"].AsString();
        const std::string key = prefix + "|" + (*rs)["Codice"].AsString();
        const std::string stored = (*rs)["PresenzaCD"].AsString();
        SCOPED_TRACE(key);
        // One medium is listed on purpose with no presence at all.
        if (key == std::string("M|") + vek::sample::kMediumWithoutPresence) {
            EXPECT_EQ(stored, "");
            continue;
        }
        ASSERT_EQ(stored.size(), 9u);
        EXPECT_EQ(stored[8], '9') << "the DVD holds everything";
        const auto corrected = kCorrectedPresence.find(key);
        const std::string expected = corrected != kCorrectedPresence.end() ? corrected->second : stored;
        if (corrected != kCorrectedPresence.end()) {
            EXPECT_NE(stored, corrected->second) << "held as before the start-up corrections";
        }
        // Media catalogued on purpose with no file on any disc.
        if (prefix == "M" && std::find(std::begin(vek::sample::kMediaWithoutFiles),
                                       std::end(vek::sample::kMediaWithoutFiles),
                                       key.substr(2)) != std::end(vek::sample::kMediaWithoutFiles)) {
            EXPECT_FALSE(held.count(key)) << "a file of it is on a disc";
            continue;
        }
        if (prefix == "L" || prefix == "PERC" || prefix == "M") {
            ASSERT_TRUE(held.count(key)) << "no disc holds it";
            EXPECT_EQ(held[key], expected);
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

TEST(SampleEdition, ProgramFilesCarryTheProgramsVersion) {
    const auto installed = vek::system::ReadFileVersion(Edition() / "Vek2002.exe");
    ASSERT_TRUE(installed.has_value());
    EXPECT_EQ(*installed, vek::system::ProgramVersion());
    EXPECT_EQ(installed->ToString(), std::to_string(VEK_VERSION_MAJOR) + "." + std::to_string(VEK_VERSION_MINOR) +
                                         "." + std::to_string(VEK_VERSION_BUILD) + "." +
                                         std::to_string(VEK_VERSION_REVISION));
    for (int disc = 1; disc <= 9; ++disc) {
        const auto on_disc =
            vek::system::ReadFileVersion(DiscRoot(disc) / "Setup/Program Files/Quendar New Media/Vek2002/Vek2002.exe");
        ASSERT_TRUE(on_disc.has_value()) << disc;
        EXPECT_EQ(*on_disc, *installed) << disc;
        EXPECT_TRUE(fs::exists(DiscRoot(disc) / "Upd/SetupUpd.exe"));
    }
}

TEST(SampleEdition, SettingsHoldTheInstallationKeyAndTheDvdDrive) {
    vek::registry::Registry settings(Edition() / "registry.ini");
    vek::registry::RegKey key;
    ASSERT_EQ(settings.OpenKey(vek::registry::RootKey::LocalMachine,
                               "Software\\ZEL\\Rozuvodazire Quendar Moravent 2002\\1.0", key),
              vek::registry::RegStatus::Ok);
    const std::pair<const char*, const char*> kValues[] = {
        {"BaseDir", "C:\\"}, {"TipoZorv", "1"}, {"FontSize", "2"}, {"NonVisualizzaPromozione", "0"}};
    for (const auto& [name, value] : kValues) {
        std::string text;
        EXPECT_EQ(settings.QueryString(key, name, text), vek::registry::RegStatus::Ok) << name;
        EXPECT_EQ(text, value) << name;
    }
    for (int n = 1; n <= 9; ++n) {
        std::string colour;
        EXPECT_EQ(settings.QueryString(key, "RGB_CD" + std::to_string(n) + "_Principale", colour),
                  vek::registry::RegStatus::Ok);
        EXPECT_EQ(colour.size(), 9u);
    }
    std::map<std::string, std::string> drives;
    for (const auto& e : settings.Section(vek::registry::kDrivesSection)) drives[e.name] = e.value;
    EXPECT_EQ(drives["C"], ".,fixed");
    EXPECT_EQ(drives["D"], "CdImages/CD9,cdrom");
    EXPECT_TRUE(fs::exists(Edition() / "CdImages/CD9/Ico/VEK2002_DVD.ICO"));
    EXPECT_TRUE(fs::exists(Edition() / "Vek2002.exe"));  // what BaseDir C:\ must hold
}

TEST(SampleEdition, EveryTableOfTheSchemaIsInItsDatabase) {
    const std::map<std::string, fs::path> kFiles = {
        {"0_VEK2002.mdb", "Mdb/0_VEK2002.mdb"},
        {"0_Cronol.mdb", "Mdb/0_Cronol.mdb"},
        {"0_Dizion.mdb", "Mdb/0_Dizion.mdb"},
        {"<n>_Lemmario.mdb", "CdImages/CD9/Dati/Lib/9_Lemmario.mdb"},
        {"AGeo.mdb", "CdImages/CD9/Dati/Atlanti/Geografico/AGeo.mdb"},
        {"ASto.mdb", "CdImages/CD9/Dati/Atlanti/Storico/ASto.mdb"},
        {"ctem.mdb", "CdImages/CD9/Dati/Atlanti/CarteTematiche/ctem.mdb"},
        {"ACOR.mdb", "CdImages/CD9/Dati/Atlanti/CorpoUmano/ACOR.mdb"},
    };
    for (const auto* schema : vek::sample::AllSchemas()) {
        SCOPED_TRACE(schema->file_name);
        auto db = OpenReadOnly(Edition() / kFiles.at(schema->file_name));
        for (const auto& t : schema->tables) {
            const auto fields = db->Fields(t.name);
            ASSERT_EQ(fields.size(), t.fields.size()) << t.name;
            for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i].name, t.fields[i].name) << t.name;
            auto rs = db->OpenRecordset(t.name, RecordsetType::Table);
            for (const auto& idx : t.indexes) {
                EXPECT_NO_THROW(rs->SetIndex(idx.name)) << t.name << "." << idx.name;
            }
        }
        for (const auto& q : schema->queries) {
            EXPECT_NO_THROW(db->OpenRecordset("Select * from " + q.name)) << q.name;
        }
    }
}

TEST(SampleEdition, StartUpCorrectionTargetsAreHeldUncorrected) {
    auto db = OpenReadOnly(Edition() / "Mdb/0_VEK2002.mdb");
    {
        auto rs = db->OpenRecordset("ATLA_OggettiCollegati", RecordsetType::Table);
        rs->SetIndex("CodiceUnivoco");
        rs->Seek("=", {"AMUS", "0226", "M", "33887"});
        EXPECT_TRUE(rs->NoMatch());
    }
    {
        auto rs = db->OpenRecordset("TLIN_Immagini", RecordsetType::Table);
        rs->SetIndex("CodiceConPrefisso");
        rs->Seek("=", {"TDSP", "0001"});
        EXPECT_TRUE(rs->NoMatch());
    }
    {
        auto rs = db->OpenRecordset("MEDI_Mediateca", RecordsetType::Table);
        rs->SetIndex("CodiceConPrefisso");
        rs->Seek("=", {"M", "33873"});
        ASSERT_FALSE(rs->NoMatch());
        EXPECT_NE((*rs)["ImmagineDiSupporto"].AsString(), "29629");
    }
    {
        auto rs = db->OpenRecordset("Mediateche", RecordsetType::Table);
        rs->SetIndex("Id");
        rs->Seek("=", {14});
        EXPECT_FALSE(rs->NoMatch());
        rs->Seek("=", {154});
        EXPECT_TRUE(rs->NoMatch());
        rs->MoveLast();
        EXPECT_EQ((*rs)["Id"].AsLong(), 153);  // the items the corrections add take 154 on
    }
    auto chronology = OpenReadOnly(Edition() / "Mdb/0_Cronol.mdb");
    auto rs = chronology->OpenRecordset("Cronologia", RecordsetType::Table);
    rs->SetIndex("Contatore");
    rs->Seek("=", {22188});
    EXPECT_FALSE(rs->NoMatch());
}

TEST(SampleEdition, PicturesDecodeAndFontsNameTheirFaces) {
    int pictures = 0;
    for (const auto& e : fs::recursive_directory_iterator(Edition())) {
        if (!e.is_regular_file()) continue;
        std::string ext = e.path().extension().string();
        for (auto& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (ext == ".JPG" || ext == ".BMP") {
            const auto bmp = vek::gfx::LoadPicture(e.path().string());
            EXPECT_FALSE(bmp.IsEmpty()) << e.path();
            ++pictures;
        } else if (ext == ".ZEL" && e.path().stem() != "40415") {  // 40415: a text file, to be refused
            EXPECT_EQ(ReadFile(e.path()).substr(0, 4), "\xD0\xCF\x11\xE0") << "an OLE2 workbook: " << e.path();
        }
    }
    EXPECT_GT(pictures, 300);
    const fs::path fonts = DiscRoot(9) / "Setup/Fonts";
    for (const char* face : {"ZELAA", "ZELAB", "ZELAC", "ZELAL", "ZELBD", "ZELBV", "ZELF", "ZELP", "ZELPS", "ZELVAR",
                             "ZELCED", "ZELPSP", "ZELALAC", "ZELACER", "VEK", "Vuvoro2001"}) {
        std::string upper = face;
        for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const fs::path file = fonts / (upper + ".TTF");
        ASSERT_TRUE(fs::exists(file)) << face;
        EXPECT_GT(vek::gfx::AddFontResource(file.string()), 0) << face;
        // The family name, as the Macintosh name record holds it in plain bytes.
        EXPECT_NE(ReadFile(file).find(face), std::string::npos) << face;
    }
}

// The round menu's pictures are on the CDs only: the DVD, and disc 8 with it, have none.
TEST(SampleEdition, OnlyTheCdsBeforeTheEighthCarryTheRoundMenu) {
    for (int n = 1; n <= 9; ++n) {
        const fs::path bmp = DiscRoot(n) / "Dati/Bmp";
        for (const char* nome : {"_CentraleN.bmp", "_CentraleR.bmp"}) {
            EXPECT_EQ(fs::exists(bmp / (std::to_string(n) + nome)), n < 8) << n << nome;
        }
    }
}

// The window buttons' strip: its first two cells, counted from the left as the program
// reads a strip, are the timeline's sideways scroll buttons, so they point left and right,
// in every state row.
TEST(SampleEdition, TheTimelinesScrollCellsPointLeftAndRight) {
    using vek::testsupport::Verso;
    for (int disco : {1, 9}) {
        const vek::gfx::Bitmap strip =
            vek::gfx::LoadPicture((DiscRoot(disco) / ("Dati/Bmp/" + std::to_string(disco) + "_Icone15x15.bmp")).string());
        ASSERT_EQ(strip.Width(), 14 * 15);
        for (int riga = 0; riga < 4; ++riga) {
            EXPECT_EQ(vek::testsupport::VersoFreccia(strip, vek::gfx::Rect::FromXYWH(0, riga * 15, 15, 15)), Verso::Sinistra)
                << disco << " " << riga;
            EXPECT_EQ(vek::testsupport::VersoFreccia(strip, vek::gfx::Rect::FromXYWH(15, riga * 15, 15, 15)), Verso::Destra)
                << disco << " " << riga;
        }
    }
}

TEST(SampleEdition, SoundsAndVideosAreReadableMedia) {
    // One file of each kind, found where the discs keep them; ffprobe fails on a damaged one.
    const std::pair<const char*, const char*> kFiles[] = {
        {"Dati/Media/Audio", ".MP3"}, {"Dati/Media/Filmati", ".AVI"}, {"Dati/Media/Filmati", ".MOV"}};
    for (const auto& [folder, ext] : kFiles) {
        fs::path found;
        for (const auto& e : fs::directory_iterator(DiscRoot(9) / folder)) {
            if (e.path().extension() == ext) found = e.path();
        }
        ASSERT_FALSE(found.empty()) << ext;
        EXPECT_NO_THROW(vek::sample::RunTool({"ffprobe", "-v", "error", "-show_format", "-o", "/dev/null",
                                              found.string()}))
            << found;
    }
    EXPECT_NO_THROW(vek::sample::RunTool({"ffprobe", "-v", "error", "-o", "/dev/null",
                                          (DiscRoot(9) / "Dati/9_Sigla.avi").string()}));
}

// Every byte string of this machine's folders that could leak into the edition.
TEST(SampleEdition, NoFileNamesAnAbsolutePathOfThisMachine) {
    const std::vector<std::string> kPaths = {fs::absolute(Edition()).string(), VEK_SOURCE_DIR, VEK_BINARY_DIR};
    for (const auto& e : fs::recursive_directory_iterator(Edition())) {
        if (e.is_symlink()) ADD_FAILURE() << "a link in the edition: " << e.path();
        if (!e.is_regular_file()) continue;
        const std::string bytes = ReadFile(e.path());
        for (const auto& p : kPaths) EXPECT_EQ(bytes.find(p), std::string::npos) << e.path() << " names " << p;
    }
}

TEST(SampleEdition, PrivateCopyHasItsOwnInstallationAndSharesTheDiscs) {
    const fs::path folder = ScratchFolder("sample-copy");
    fs::remove_all(folder);
    const auto copy = vek::sample::CopySampleEdition(VEK_BINARY_DIR, folder);
    EXPECT_TRUE(fs::is_regular_file(copy.settings));
    EXPECT_TRUE(fs::is_regular_file(copy.root / "Mdb/0_VEK2002.mdb"));
    EXPECT_TRUE(fs::is_directory(copy.root / "ZLemmi"));
    for (int n = 1; n <= 9; ++n) {
        const fs::path disc = copy.root / "CdImages" / ("CD" + std::to_string(n));
        EXPECT_TRUE(fs::is_symlink(disc)) << n;
        EXPECT_TRUE(fs::exists(disc / "Ico"));
    }
    const auto perms = fs::status(copy.root / "CdImages/CD9/Dati/Lib/9_Lib.lib").permissions();
    EXPECT_EQ(perms & fs::perms::owner_write, fs::perms::none);
    // A write to the copy's catalogue leaves the shared one alone.
    {
        auto db = Database::Open((copy.root / "Mdb/0_VEK2002.mdb").string(), Exclusive::No, ReadOnly::No, kConnect);
        db->Execute("DELETE FROM OGGE_TabellaPivot");
        // A media-library item added without an Id takes the next number, as the
        // start-up corrections expect (154 and on).
        auto rs = db->OpenRecordset("Mediateche", RecordsetType::Table);
        rs->AddNew();
        rs->SetField("PrefissoAmbiente", vek::jet::Value("ASMD"));
        rs->SetField("Titolo", vek::jet::Value("Roma contro Cartagine"));
        rs->Update();
        rs->SetIndex("Id");
        rs->Seek("=", {154});
        EXPECT_FALSE(rs->NoMatch());
    }
    auto shared = OpenReadOnly(Edition() / "Mdb/0_VEK2002.mdb");
    EXPECT_GT(shared->OpenRecordset("OGGE_TabellaPivot", RecordsetType::Table)->RecordCount(), 0);
    fs::remove_all(folder);
}

// While alive, this thread, and every process it starts, runs on one processor of those it
// may use (the one it is on), as on a machine of one processor.
class OnOneProcessor {
public:
    OnOneProcessor() {
        CPU_ZERO(&m_all);
        if (::sched_getaffinity(0, sizeof m_all, &m_all) != 0) throw std::runtime_error("no processor set");
        const int here = ::sched_getcpu();
        int one = here >= 0 && CPU_ISSET(here, &m_all) ? here : -1;
        for (int cpu = 0; one < 0 && cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &m_all)) one = cpu;
        }
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(one, &set);
        if (::sched_setaffinity(0, sizeof set, &set) != 0) throw std::runtime_error("cannot keep to one processor");
    }
    ~OnOneProcessor() { ::sched_setaffinity(0, sizeof m_all, &m_all); }
    OnOneProcessor(const OnOneProcessor&) = delete;
    OnOneProcessor& operator=(const OnOneProcessor&) = delete;
    // How many processors the thread had before.
    int Before() const { return CPU_COUNT(&m_all); }

private:
    cpu_set_t m_all;
};

// The second build runs on one processor, the shared edition was built on what the tests
// were given: a tool whose output follows the processors it may use shows here.
TEST(SampleEdition, SecondBuildIsByteIdentical) {
    const fs::path second = ScratchFolder("sample-second");
    fs::remove_all(second);
    Edition();  // built, if it is not, on the processors this test was given
    const auto start = std::chrono::steady_clock::now();
    {
        const OnOneProcessor one;
        RecordProperty("processors_given", std::to_string(one.Before()));
        vek::sample::RunTool({std::string(VEK_BINARY_DIR) + "/tools/sample/sample-content", second.string()});
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("build_seconds", std::to_string(seconds));
    std::set<fs::path> first_files, second_files;
    for (const auto& e : fs::recursive_directory_iterator(Edition())) {
        first_files.insert(fs::relative(e.path(), Edition()));
    }
    for (const auto& e : fs::recursive_directory_iterator(second)) second_files.insert(fs::relative(e.path(), second));
    EXPECT_EQ(first_files, second_files);
    for (const auto& rel : first_files) {
        if (!fs::is_regular_file(Edition() / rel)) continue;
        EXPECT_TRUE(ReadFile(Edition() / rel) == ReadFile(second / rel)) << rel << " differs";
    }
    fs::permissions(second, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(second);
}

}  // namespace
