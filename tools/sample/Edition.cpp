// The layout of the sample edition and the order in which it is written.
#include "Edition.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ArticleLibrary.h"
#include "Content.h"
#include "ExternalTools.h"
#include "GeographicMaps.h"
#include "Panorama.h"
#include "Pictures.h"
#include "RtfBody.h"
#include "Swf.h"
#include "SwfShowcase.h"
#include "Tables.h"
#include "TimelinePictures.h"
#include "WorkbookTables.h"
#include "pe/PeWriter.h"
#include "platform/fulltext/FullText.h"
#include "platform/gfx/Gfx.h"
#include "search/SorgenteDocumentiFulcrum.h"
#include "shell/LayoutBarraMenu.h"

namespace vek::sample {

namespace fs = std::filesystem;

namespace {

// One row less than the 169 that the insert-disc window leaves above its button. Raising it past
// that room would push the window's title out of place.
constexpr int kInserisciCdAltezza = 168;  // pixels: the insert-disc pictures' height

// Relative to the edition's root, with forward slashes and no slash at the end: disc 9 gives
// "CdImages/CD9", the same folder that the settings map to drive D.
std::string DiscFolder(int disc) { return "CdImages/CD" + std::to_string(disc); }

// Bit n of a DiscSet stands for disc n and bit 0 is unused, so 0x220 (bits 5 and 9) gives {5, 9}.
// The numbers come out in ascending order; an empty set gives an empty list, and bits above 9 are
// ignored.
std::vector<int> DiscsOf(DiscSet discs) {
    std::vector<int> out;
    for (int n = 1; n <= 9; ++n) {
        if (discs & (1u << n)) out.push_back(n);
    }
    return out;
}

// The 32-bit FNV-1a hash, used to derive picture colours, tones and shapes from a name. The same
// text gives the same seed on each run, so the sample content can be reproduced; changing a seed
// string changes the picture drawn from it.
unsigned Seed(const std::string& s) {
    unsigned h = 2166136261u;
    // The characters are taken as unsigned so that accented bytes above 127 enter the hash as 128
    // to 255 whatever the sign of plain char. The product wraps modulo 2^32, as the hash expects.
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Ties writing to one root folder: callers pass paths relative to it, with "/" between parts, and
// the writing methods create the parent folders themselves. It holds only the root, so the methods
// can be const although they change the disk.
class Output {
public:
    explicit Output(fs::path root) : m_root(std::move(root)) {}

    fs::path Path(const std::string& relative) const { return m_root / relative; }

    // Also creates the missing parents and accepts a folder that is already there, so a step may
    // ask again for a folder made by an earlier one.
    fs::path Dir(const std::string& relative) const {
        const fs::path p = Path(relative);
        fs::create_directories(p);
        return p;
    }

    // Replaces a file that already exists. Binary mode keeps Windows from turning line feeds into
    // CR LF pairs, which would corrupt the programs, movies and article stores written through
    // here.
    void Bytes(const std::string& relative, const std::string& bytes) const {
        const fs::path p = Path(relative);
        fs::create_directories(p.parent_path());
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A stream that failed to open stays in the failed state through write, so this one test
        // covers both a file that could not be opened and a write that was refused.
        if (!f) throw std::runtime_error("cannot write " + p.string());
    }

    void Bytes(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
        Bytes(relative, std::string(bytes.begin(), bytes.end()));
    }

    // Copies a produced file to every relative target.
    void Copy(const fs::path& produced, const std::vector<std::string>& targets) const {
        // The first failing copy throws and leaves the targets before it in place. An empty target
        // list does nothing, which the callers rely on for media whose first target was written
        // directly.
        for (const auto& t : targets) {
            const fs::path p = Path(t);
            fs::create_directories(p.parent_path());
            fs::copy_file(produced, p, fs::copy_options::overwrite_existing);
        }
    }

    const fs::path& Root() const { return m_root; }

private:
    fs::path m_root;
};

// Where the file locator looks for a medium's file on a disc.
std::string MediaFolder(const std::string& code, const std::string& ext) {
    // The extension must come in capitals with its dot, because it is compared as it stands:
    // ".jpg" would fall through to the static tables. Callers that name their file in lower case
    // still pass ".JPG" here.
    if (ext == ".JPG" || ext == ".BMP") {
        if (!code.empty() && (code[0] == 'A' || code[0] == 'a')) return "Dati/Media/Bandiere";
        // Pictures are spread over folders named by the first three characters of their code:
        // "12052" goes to "Dati/Media/Immagini/120". A shorter code gives its whole text.
        return "Dati/Media/Immagini/" + code.substr(0, 3);
    }
    if (ext == ".MP3") return "Dati/Media/Audio";
    if (ext == ".AVI" || ext == ".MOV") return "Dati/Media/Filmati";
    if (ext == ".SWF") return "Dati/Media/Animazioni";
    // The remaining extensions land here; in this program that is the ".ZEL" table files.
    return "Dati/Media/TabelleStatiche";
}

// Turns one path on a disc into one path per disc, lowest disc first: discs 5 and 9 with "a/b.jpg"
// give "CdImages/CD5/a/b.jpg" and "CdImages/CD9/a/b.jpg". An empty set gives no targets, so
// nothing is written.
std::vector<std::string> OnDiscs(DiscSet discs, const std::string& relative) {
    std::vector<std::string> out;
    for (int n : DiscsOf(discs)) out.push_back(DiscFolder(n) + "/" + relative);
    return out;
}

std::string ColourString(gfx::Color c) {
    char buf[16];
    // Three decimal digits per channel, red first and padded with zeros, so the nine digits can be
    // split by position: Rgb(0, 128, 0) gives "000128000".
    std::snprintf(buf, sizeof buf, "%03d%03d%03d", gfx::RedOf(c), gfx::GreenOf(c), gfx::BlueOf(c));
    return buf;
}

// Encodes the picture once, at the first target, and copies that file to the others, so the discs
// hold identical bytes and the encoder runs only once.
void SaveBmpTo(const Output& out, const gfx::Bitmap& bmp, const std::vector<std::string>& targets) {
    // A medium that lies on no disc arrives with an empty list, and front() on an empty vector is
    // undefined.
    if (targets.empty()) return;
    const fs::path first = out.Path(targets.front());
    fs::create_directories(first.parent_path());
    gfx::SaveBmp(bmp, first.string());
    // With a single target this range is empty and nothing more is copied.
    out.Copy(first, {targets.begin() + 1, targets.end()});
}

// The JPEG counterpart of SaveBmpTo, with the same rule for an empty list. Copying the file also
// avoids compressing the same picture again for each disc.
void SaveJpegTo(const Output& out, const gfx::Bitmap& bmp, const std::vector<std::string>& targets) {
    if (targets.empty()) return;
    const fs::path first = out.Path(targets.front());
    fs::create_directories(first.parent_path());
    gfx::SaveJpeg(bmp, first.string());
    out.Copy(first, {targets.begin() + 1, targets.end()});
}

// Builds a movie of three shapes on a pale ground: a grey bar along the bottom, a hexagon at the
// left and a triangle in the middle. The seed changes only the hexagon's colour. The positions
// suit the sizes used here, from 320 x 240 up; the caller may still change fields, such as the
// frame count, before building the file.
SwfMovie Animation(unsigned seed, int width, int height) {
    SwfMovie m;
    m.width = width;
    m.height = height;
    m.background = 0xF8F4E0;
    // Multiplying by 0x10101 adds the same amount to red, green and blue. The amount is at most
    // 0x5F, so the largest channel becomes 0x80 + 0x5F = 0xDF and no channel carries into the
    // next.
    const std::uint32_t colour = 0x203080 + (seed % 0x60) * 0x10101;
    m.shapes.push_back({{{10, height - 40}, {width - 10, height - 40}, {width - 10, height - 10}, {10, height - 10}},
                        0x808080, 0, 0});
    m.shapes.push_back({{{20, 40}, {60, 20}, {100, 40}, {100, 80}, {60, 100}, {20, 80}}, colour, (width - 120) / 24, 0});
    m.shapes.push_back({{{width / 2, 30}, {width / 2 + 40, 110}, {width / 2 - 40, 110}}, 0xC04020, 0, 2});
    return m;
}

// ---------------------------------------------------------------------------------------

void WriteSettings(const Output& out) {
    // Assembles the settings as text: a registry section, then the drive table, then the program's
    // own settings. The colours are written by ColourString, and the folders named under
    // [Settings] are created at the end, so that the paths lead somewhere.
    std::string s;
    s += "; Settings of the sample edition. Windows-form paths; the drive table maps letters to\n";
    s += "; folders relative to this file.\n";
    s += "[HKEY_LOCAL_MACHINE\\Software\\ZEL\\Rozuvodazire Quendar Moravent 2002\\1.0]\n";
    s += "BaseDir=C:\\\n";
    s += "TipoZorv=1\n";
    s += "NonVisualizzaPromozione=0\n";
    s += "VistaCorrente=1\n";
    s += "FontSize=2\n";
    s += "RGB_ColoreNeutroFinestre=" + ColourString(gfx::Rgb(236, 233, 216)) + "\n";
    s += "RGB_ColoreSfondo1=" + ColourString(gfx::Rgb(255, 255, 255)) + "\n";
    s += "RGB_ColoreSfondo2=" + ColourString(gfx::Rgb(245, 240, 225)) + "\n";
    s += "RGB_ColoreTesto1=" + ColourString(gfx::Rgb(0, 0, 0)) + "\n";
    s += "RGB_ColoreTesto2=" + ColourString(gfx::Rgb(255, 255, 255)) + "\n";
    s += "RGB_ColoreHyperLinkLemma=" + ColourString(gfx::Rgb(0, 0, 255)) + "\n";
    s += "RGB_ColoreHyperLinkAmbiente=" + ColourString(gfx::Rgb(0, 128, 0)) + "\n";
    s += "RGB_ColoreHyperLinkMedia=" + ColourString(gfx::Rgb(192, 0, 0)) + "\n";
    // The loop includes 9, the DVD, so each disc has its pair of colours. They come from the same
    // DiscPrimary and DiscSecondary that the skins are drawn with, which keeps the settings and
    // the pictures in agreement.
    for (int n = 1; n <= 9; ++n) {
        s += "RGB_CD" + std::to_string(n) + "_Principale=" + ColourString(DiscPrimary(n)) + "\n";
        s += "RGB_CD" + std::to_string(n) + "_Secondario=" + ColourString(DiscSecondary(n)) + "\n";
    }
    s += "UPD_URL=\nUPD_UserName=\nUPD_Password=\nSitiURL=\nUPD_TempPath=\n";
    s += "[Drives]\n";
    // Drive C is the edition's root itself, so "C:\WINDOWS\FONTS" below means the folder
    // "WINDOWS/FONTS" next to this file.
    s += "C=.,fixed\n";
    s += "D=CdImages/CD9,cdrom\n";
    s += "[Settings]\n";
    s += "DatabasePassword=Tembrusco\n";
    s += "FullTextSource=RH3.8\n";
    s += "FullTextPassword=Ybs4715\n";
    s += "WindowsDir=C:\\WINDOWS\n";
    s += "SystemDir=C:\\WINDOWS\\SYSTEM\n";
    s += "FontsDir=C:\\WINDOWS\\FONTS\n";
    out.Bytes(kSettingsFileName, s);
    // The folders that FontsDir and SystemDir name once drive C is mapped to the root. Creating
    // them also creates their parent, WindowsDir.
    out.Dir("WINDOWS/FONTS");
    out.Dir("WINDOWS/SYSTEM");
}

// Gives the programs built here one version and one set of names; only the description differs.
// The version goes in twice, as four numbers and as the text "major.minor.build.revision", and
// both come from the same macros so that they cannot disagree.
pe::ProgramFile ProgramFileOf(const std::string& description) {
    pe::ProgramFile p;
    p.file_version = {VEK_VERSION_MAJOR, VEK_VERSION_MINOR, VEK_VERSION_BUILD, VEK_VERSION_REVISION};
    p.product_version = p.file_version;
    const std::string v = std::to_string(VEK_VERSION_MAJOR) + "." + std::to_string(VEK_VERSION_MINOR) + "." +
                          std::to_string(VEK_VERSION_BUILD) + "." + std::to_string(VEK_VERSION_REVISION);
    p.strings = {{"CompanyName", "Quendar New Media"},
                 {"FileDescription", description},
                 {"FileVersion", v},
                 {"InternalName", "Vek2002"},
                 {"OriginalFilename", "Vek2002.exe"},
                 {"ProductName", "Rozuvodazire Quendar Moravent 2002"},
                 {"ProductVersion", v}};
    return p;
}

// Each program image is built once in memory and written to all its places. The main program goes
// to the root, as if installed, and to each disc's setup tree; the updater goes to each disc.
void WriteProgramFiles(const Output& out) {
    const auto program = pe::BuildProgramFile(ProgramFileOf("Rozuvodazire Quendar Moravent 2002"));
    out.Bytes("Vek2002.exe", program);
    const auto updater = pe::BuildProgramFile(ProgramFileOf("Aggiornamento di Rozuvodazire Quendar Moravent 2002"));
    for (int n = 1; n <= 9; ++n) {
        out.Bytes(DiscFolder(n) + "/Setup/Program Files/Quendar New Media/Vek2002/Vek2002.exe", program);
        out.Bytes(DiscFolder(n) + "/Upd/SetupUpd.exe", updater);
    }
    // Companion programs: small programs that end at once, where the file locator looks.
    // The simulations are on disc 5, the reference programs on every disc.
    for (const char* name : {"Labo_EvoluzioneStellare.exe", "Labo_EffettoTunnel.exe", "Labo_CordeVibranti.exe",
                             "Labo_CelleVoltaiche.exe", "Labo_Antibiotici.exe", "Labo_Genetica.exe",
                             "Labo_PredaPredatore.exe", "Labo_Sismografia.exe", "Labo_Hanoi.exe", "Labo_Frattali.exe",
                             "Labo_Satelliti.exe", "Labo_Diffusione.exe"}) {
        // Adding 5 to the pointer skips "Labo_", so "Labo_Hanoi.exe" gets the description
        // "Simulazione Hanoi.exe". A name added to this list must begin with a prefix of that
        // length.
        const auto bytes = pe::BuildProgramFile(ProgramFileOf(std::string("Simulazione ") + (name + 5)));
        for (const auto& t : OnDiscs(Disc(5), std::string("Dati/Laboratorio/") + name)) out.Bytes(t, bytes);
    }
    // Folder on the disc, then file name. They are joined without a separator, so the folder must
    // end in a slash; the file name alone goes into the program's description.
    const char* const kReference[][2] = {{"Dati/Laboratorio/", "LABO_EreGeologiche.EXE"},
                                         {"Dati/Laboratorio/", "LABO_FontiEnergetiche.EXE"},
                                         {"Dati/Laboratorio/", "LABO_Simulazioni.EXE"},
                                         {"Dati/Laboratorio/", "LABO_TavolaPeriodica.EXE"},
                                         {"Dati/Atlanti/Biodiversita/", "BIOD_VEK2002.EXE"},
                                         {"Dati/Atlanti/Mitologico/", "AMIT_Dei.EXE"},
                                         {"Dati/Atlanti/Sport/", "ASPO_Sport.EXE"},
                                         {"Dati/", "CREDI_Credits.EXE"}};
    for (const auto& r : kReference) {
        const auto bytes = pe::BuildProgramFile(ProgramFileOf(std::string("Programma ") + r[1]));
        for (int n = 1; n <= 9; ++n) out.Bytes(DiscFolder(n) + "/" + r[0] + r[1], bytes);
    }
}

// A 16x16 icon with one 32-bit image: the disc identity file (only its presence counts).
std::string IdentityIcon(int disc) {
    // The icon is put together byte by byte: a 6-byte file header, a 16-byte directory entry, a
    // 40-byte bitmap header, the pixels and the mask.
    std::string ico;
    // Both helpers append in little-endian order, as the icon format requires, whatever the
    // machine's own byte order: u16(22) adds 0x16, 0x00, and u32 sends its low half first.
    auto u16 = [&](int v) { ico.push_back(static_cast<char>(v & 0xFF)); ico.push_back(static_cast<char>((v >> 8) & 0xFF)); };
    auto u32 = [&](std::uint32_t v) { u16(static_cast<int>(v & 0xFFFF)); u16(static_cast<int>(v >> 16)); };
    // A 32-bit pixel takes 4 bytes, so the pixels are 1024 bytes. A mask row has 16 bits, or 2
    // bytes, padded to 4, so the mask is 64 bytes. With the 40-byte header the image is 1128
    // bytes.
    const int pixels = 16 * 16 * 4, mask = 16 * 4, image = 40 + pixels + mask;
    // The file header: a reserved zero, type 1 for an icon, and one image.
    u16(0); u16(1); u16(1);
    // The directory entry begins with width and height, then zero for the palette size, as a
    // 32-bit image has none, and a reserved zero.
    ico.push_back(16); ico.push_back(16); ico.push_back(0); ico.push_back(0);
    // One plane, 32 bits per pixel, the image's length and its offset. The offset is 22 because
    // the 6-byte header and this 16-byte entry come before it.
    u16(1); u16(32); u32(image); u32(22);
    // The bitmap header gives the height as 32, twice the icon's, because in an icon it counts the
    // colour rows and the mask rows together.
    u32(40); u32(16); u32(32); u16(1); u16(32); u32(0); u32(pixels + mask); u32(0); u32(0); u32(0); u32(0);
    const gfx::Color c = DiscPrimary(disc);
    // Pixels are stored blue, green, red, alpha, with alpha 0xFF for opaque. All 256 are the same
    // colour, so the bottom-up order of the rows makes no difference here.
    for (int i = 0; i < 256; ++i) {
        ico.push_back(static_cast<char>(gfx::BlueOf(c)));
        ico.push_back(static_cast<char>(gfx::GreenOf(c)));
        ico.push_back(static_cast<char>(gfx::RedOf(c)));
        ico.push_back(static_cast<char>(0xFF));
    }
    // A zero bit in the mask means that the pixel is drawn, so the whole square shows even where
    // the alpha channel is not used.
    ico.append(static_cast<std::size_t>(mask), '\0');
    return ico;
}

// Lays down each disc's identity icon and the folders that have to exist even if little or nothing
// is put in them. The DVD's icon is "VEK2002_DVD.ICO"; a CD's carries its number, as in
// "VEK2002_3.ICO".
void WriteDiscSkeleton(const Output& out) {
    for (int n = 1; n <= 9; ++n) {
        const std::string root = DiscFolder(n);
        out.Bytes(root + "/Ico/VEK2002_" + (n == kDvdNumber ? std::string("DVD") : std::to_string(n)) + ".ICO",
                  IdentityIcon(n));
        out.Dir(root + "/Dati/Fulcrum");
        out.Dir(root + "/Dati/Laboratorio");
    }
    out.Dir("Fultext");
    out.Dir("ZLemmi");
}

// Builds for each disc a store of the article texts that belong to it, and a database that indexes
// that store. The index is made from the finished library and not from the texts, so the two files
// must be written as a pair; changing one alone would break the match.
void WriteArticleStores(const Output& out) {
    // Fetched once for the nine discs, which then each pick their own texts from it.
    const auto texts = StoredTexts();
    for (int n = 1; n <= 9; ++n) {
        ArticleLibrary library;
        for (const auto& t : texts) {
            // The same bit rule as in DiscsOf: a text whose set has bits 3 and 9 goes into the
            // third and the ninth store.
            if (!(t.discs & (1u << n))) continue;
            // The body is turned from markup into RTF on its way in. The callback lets the RTF
            // builder ask for a medium's caption by its code, without knowing the media list
            // itself.
            library.Add(t.prefix, t.code,
                        BuildRtfBody(t.prefix, t.code, t.title, t.body_markup, [](const std::string& code) {
                            return MediumCaption(code);
                        }));
        }
        const std::string lib = DiscFolder(n) + "/Dati/Lib/";
        // Writing the store first also creates the Dati/Lib folder, in which the database of the
        // next line is placed.
        out.Bytes(lib + std::to_string(n) + "_Lib.lib", library.Bytes());
        WriteDatabase(ArticleIndexContent(library), out.Path(lib + std::to_string(n) + "_Lemmario.mdb"));
    }
}

// Each disc's full-text index where its configuration's CAT line names it
// ("<drive>:\Dati\Fulcrum\Vekcd<n>.cat"), built from the disc's article store and the
// catalogue by the program's own document source.
void WriteFullTextIndexes(const Output& out) {
    // Reads files that earlier steps wrote: the catalogue from WriteDatabases and the two Dati/Lib
    // files from WriteArticleStores. It has to run after both.
    for (int n = 1; n <= 9; ++n) {
        const std::string lib = DiscFolder(n) + "/Dati/Lib/";
        PercorsiSorgenteFulcrum percorsi;
        percorsi.catalogo = out.Path("Mdb/0_VEK2002.mdb");
        percorsi.lemmario = out.Path(lib + std::to_string(n) + "_Lemmario.mdb");
        percorsi.libreria = out.Path(lib + std::to_string(n) + "_Lib.lib");
        std::string scartate;
        // The source reports through this callback, which gathers the lines instead of stopping at
        // the first, so that one failure shows them all. The callback holds a reference to the
        // string, which is therefore declared before the source and outlives it.
        SorgenteDocumentiFulcrum source(std::move(percorsi), [&](const std::string& line) { scartate += line + "\n"; });
        fulltext::BuildIndex(source, out.Dir(DiscFolder(n) + "/Dati/Fulcrum") / ("Vekcd" + std::to_string(n) + ".cat"));
        // One reported line is enough to fail the build. The test comes after BuildIndex because
        // the source is still being read until then.
        if (!scartate.empty()) throw std::runtime_error("disc " + std::to_string(n) + ": " + scartate);
    }
}

// The three databases shared by all discs go to the Mdb folder at the root; the atlas databases go
// on the discs where their atlas is opened.
void WriteDatabases(const Output& out) {
    out.Dir("Mdb");
    WriteDatabase(MainDatabaseContent(), out.Path("Mdb/0_VEK2002.mdb"));
    WriteDatabase(ChronologyContent(), out.Path("Mdb/0_Cronol.mdb"));
    WriteDatabase(DictionaryContent(), out.Path("Mdb/0_Dizion.mdb"));
    // The content is held as a pointer to the function that makes it, so each database is built in
    // memory only when its turn comes in the loop.
    struct Atlas {
        DatabaseContent (*content)();
        const char* path;
        DiscSet discs;
    };
    const Atlas kAtlases[] = {
        {&GeographicAtlasContent, "Dati/Atlanti/Geografico/AGeo.mdb", Disc(5)},
        {&HistoricalAtlasContent, "Dati/Atlanti/Storico/ASto.mdb", Disc(6)},
        {&ThematicMapsContent, "Dati/Atlanti/CarteTematiche/ctem.mdb", Disc(5)},
        {&HumanBodyAtlasContent, "Dati/Atlanti/CorpoUmano/ACOR.mdb", Disc(1)},
    };
    for (const auto& a : kAtlases) {
        const auto content = a.content();
        const auto targets = OnDiscs(a.discs, a.path);
        // The first target is written directly by WriteDatabase, not through Output, so its folder
        // is made here. front() needs at least one disc: a row added to the table with an empty
        // disc set would be undefined behaviour.
        out.Dir(fs::path(targets.front()).parent_path().string());
        WriteDatabase(content, out.Path(targets.front()));
        // The other discs get a copy of the finished file, so the atlas is identical wherever it
        // lies.
        out.Copy(out.Path(targets.front()), {targets.begin() + 1, targets.end()});
    }
}

// Draws the pictures that do not depend on the disc in the drive: the disc icons, the insert-disc
// pictures, the splash, the dialog backgrounds and the media previews. They lie in the Bmp folder
// at the root, with "0" in the place where a disc's own skins carry its number.
void WriteSharedBitmaps(const Output& out) {
    out.Dir("Bmp/IconeMedia/Icone");
    // Nine cells side by side, each 19 pixels wide, make a strip of 171 x 18.
    gfx::Bitmap icons(9 * 19, 18, gfx::Rgb(255, 255, 255));
    {
        // The inner block ends the drawing context before the bitmap is saved; the other pictures
        // drawn by hand in these functions follow the same pattern.
        gfx::Dc dc(icons);
        dc.SetFont({"Arial", 7, true, false, false, false});
        for (int n = 1; n <= 9; ++n) {
            // Disc n has cell n - 1, so disc 3 starts at x = 38. Whoever cuts an icon out of the
            // strip must use the same step.
            const gfx::Rect cell = gfx::Rect::FromXYWH((n - 1) * 19, 0, 19, 18);
            dc.Ellipse(cell, DiscPrimary(n), gfx::Rgb(0, 0, 0));
            const std::string label = n == kDvdNumber ? "D" : std::to_string(n);
            const auto size = dc.MeasureText(label);
            // Centres the label in its cell: a label 7 pixels wide starts (19 - 7) / 2 = 6 pixels
            // in. White is used for the text because the disc's own colour fills the circle.
            dc.TextOut(cell.left + (19 - size.cx) / 2, (18 - size.cy) / 2, label, gfx::Rgb(255, 255, 255));
        }
    }
    SaveBmpTo(out, icons, {"Bmp/0_IconeCD.bmp"});
    // The insert-disc window's pictures fill the room its frame leaves above its button (202
    // x 169 pixels) without passing it, so the window's title stays whole; the disc icons go
    // at 145 pixels from the top.
    for (int n = 1; n <= 9; ++n) {
        SaveBmpTo(out,
                  LabelledPicture(180, kInserisciCdAltezza,
                                  "Inserire il " + std::string(n == kDvdNumber ? "DVD" : "CD " + std::to_string(n)),
                                  DiscSubject(n), Seed("ins" + std::to_string(n))),
                  {"Bmp/0_Inser_CD" + std::to_string(n) + ".bmp"});
    }
    // Number 99 stands beside the nine real discs as the picture that names no particular one.
    SaveBmpTo(out, LabelledPicture(180, kInserisciCdAltezza, "Inserire un disco", "", Seed("ins99")),
              {"Bmp/0_Inser_CD99.bmp"});
    SaveBmpTo(out, LabelledPicture(180, kInserisciCdAltezza, "Inserire uno dei dischi", "", Seed("insgen")),
              {"Bmp/0_Inser_CD_Generica.bmp"});
    // The splash writes the program's version in white in its bottom right corner: the
    // subtitle's white band stays above it.
    SaveBmpTo(out, LabelledPicture(480, 320, "Rozuvodazire Quendar Moravent 2002", "Enciclopedia multimediale",
                                   Seed("splash"), 30),
              {"Bmp/0_spl_bkg.bmp"});
    // The wait window and the message box draw their own white text over these: dark
    // backgrounds the size of the wait window and of the message box's inner area.
    SaveBmpTo(out, gfx::Bitmap(202, 111, gfx::Rgb(62, 72, 94)), {"Bmp/0_attendere.bmp"});
    SaveBmpTo(out, gfx::Bitmap(398, 260, gfx::Rgb(84, 92, 110)), {"Bmp/0_dialog_back.bmp"});
    // The first text is both the end of the file name and the seed, the second is the caption.
    // They differ where the caption has a space, which the file name leaves out.
    const char* const kPreviews[][2] = {{"Immagini", "Immagini"},       {"Audio", "Audio"},
                                        {"Animazioni", "Animazioni"},   {"Filmati", "Filmati"},
                                        {"Cartine", "Cartine"},         {"Tabelle", "Tabelle"},
                                        {"TabelleClimatiche", "Tabelle climatiche"},
                                        {"TabelleEconomiche", "Tabelle economiche"},
                                        {"VisiteVirtuali", "Visite virtuali"}};
    for (const auto& p : kPreviews) {
        SaveBmpTo(out, LabelledPicture(120, 90, p[1], "", Seed(p[0])), {std::string("Bmp/0_Preview") + p[0] + ".bmp"});
    }
}

// Draws for each disc, in its own colours, the pictures that the shell is put together from. The
// menu pictures depend on the order of the name lists: a band's position is what links it to a
// command, so an item moved in a list would show a name over the wrong command.
void WriteDiscSkins(const Output& out) {
    // One band per main-menu item, in the order the program reads them: the CDs show items
    // 0 to 30; the DVD has the thematic maps after item 5 and the dynamic maps after item 9.
    const std::vector<std::string> kCdMenu = {
        "Atlante dell'arte",     "Biodiversità",          "Corpo umano",
        "Ere geologiche",        "Fonti energetiche",     "Atlante geopolitico",
        "Mitologia",             "Atlante della musica",  "Sport",
        "Atlante storico",       "Tempo: arte e musica",  "Tempo: letteratura",
        "Tempo: religione",      "Tempo: scienze",        "Tempo: sport",
        "Tempo: storia",         "Tempo: generale",       "Cronologia",
        "Antologia del teatro",  "Antologia della poesia", "Audioteca letteraria",
        "Capolavori della pittura", "Simulazioni",        "Percorsi tematici",
        "Tavola periodica",      "Visite archeologiche",  "Glossari",
        "Dizionari",             "Aggiornamento on line", "Presentazione",
        "Riconoscimenti"};
    const std::string kCarteTematiche = "Carte tematiche", kCarteDinamiche = "Carte dinamiche";
    // Builds the DVD's list from the CDs' so that the names are written only once. Items 0 to 5
    // keep their place, the thematic maps become 6, the old 6 to 9 move to 7 to 10, the dynamic
    // maps become 11, and the old 10 to 30 move to 12 to 32: 33 bands in all.
    std::vector<std::string> dvd_menu(kCdMenu.begin(), kCdMenu.begin() + 6);
    dvd_menu.push_back(kCarteTematiche);
    dvd_menu.insert(dvd_menu.end(), kCdMenu.begin() + 6, kCdMenu.begin() + 10);
    dvd_menu.push_back(kCarteDinamiche);
    dvd_menu.insert(dvd_menu.end(), kCdMenu.begin() + 10, kCdMenu.end());
    // A CD's round menu names, band by band, the main-menu item that its item runs on that
    // disc, and has a band only for the items that run one. The CDs' main menu takes the
    // index as it stands; the two indices past its end are the DVD's thematic and dynamic
    // maps, which the round menus of discs 5 and 6 reach.
    const auto voci_tonde = [&](int disco) {
        std::vector<std::string> voci;
        // The loop has no bound of its own: it ends at the first item for which the program's own
        // table gives a negative index. Asking that table keeps the drawn bands in step with what
        // the items run.
        for (int item = 0;; ++item) {
            const std::int16_t indice = IndiceMenuDaElementoCentrale(item, disco);
            if (indice < 0) return voci;
            const auto i = static_cast<std::size_t>(indice);
            // The CD list has 31 names, so indices 0 to 30 name an item directly, 31 means the
            // thematic maps and a higher one the dynamic maps. These are positions in the CDs'
            // numbering, not in the DVD's list built above.
            voci.push_back(i < kCdMenu.size() ? kCdMenu[i] : i == kCdMenu.size() ? kCarteTematiche : kCarteDinamiche);
        }
    };
    // The main menu hangs under the bar's 180-pixel menu button and fits under the bar on
    // an 800 x 600 screen.
    constexpr int kLarghezzaMenu = 180, kAltezzaVoceMenu = 16;
    for (int n = 1; n <= 9; ++n) {
        // Not a folder but the beginning of a file name, with the disc's number:
        // "CdImages/CD3/Dati/Bmp/3", to which each suffix adds its underscore and name.
        const std::string dir = DiscFolder(n) + "/Dati/Bmp/" + std::to_string(n);
        SaveBmpTo(out, MenuBar(n, false), {dir + "_BarraMenuPulsantiSu.bmp"});
        SaveBmpTo(out, MenuBar(n, true), {dir + "_BarraMenuPulsantiGiu.bmp"});
        // The window buttons; the first two scroll a timeline's strips sideways and step to
        // the previous and the next medium or topic.
        SaveBmpTo(out, ButtonStrip(n, 14, 5, 15, 15, {Glifo::Sinistra, Glifo::Destra}), {dir + "_Icone15x15.bmp"});
        SaveBmpTo(out, ButtonStrip(n, 4, 4, 10, 10), {dir + "_icone10x10.bmp"});
        SaveBmpTo(out, ButtonStrip(n, 20, 6, 17, 17), {dir + "_Icone17x17.bmp"});
        gfx::Bitmap bar(40, 768, DiscSecondary(n));
        {
            // The disc's colours from the top down to a darker bottom, with a faint line
            // every 32 rows.
            gfx::Dc dc(bar);
            // Mixes two colours in whole numbers: t256 is the weight of the second colour out of
            // 256, so 0 gives a and 256 gives b. From 200 to 100 with a weight of 128 the result
            // is 200 - 100 * 128 / 256 = 150.
            auto mix = [](gfx::Color a, gfx::Color b, int t256) {
                auto m = [t256](int x, int y) { return x + (y - x) * t256 / 256; };
                return gfx::Rgb(m(gfx::RedOf(a), gfx::RedOf(b)), m(gfx::GreenOf(a), gfx::GreenOf(b)),
                                m(gfx::BlueOf(a), gfx::BlueOf(b)));
            };
            for (int y = 0; y < 768; ++y) {
                // The weight grows from 0 in the top row to 767 * 200 / 768 = 199 in the last, so
                // the bottom comes close to the primary colour without reaching it.
                const gfx::Color base = mix(DiscSecondary(n), DiscPrimary(n), y * 200 / 768);
                // Rows 0, 32, 64 and so on are moved 40/256 of the way to white, which draws the
                // faint lines.
                dc.FillRect({0, y, 40, y + 1}, y % 32 ? base : mix(base, gfx::Rgb(255, 255, 255), 40));
            }
        }
        SaveBmpTo(out, bar, {dir + "_BarraVerticalePerSfondo.BMP"});
        SaveBmpTo(out, LabelledPicture(320, 60, DiscSubject(n), "", Seed("top" + std::to_string(n))),
                  {dir + "_ElementoSopraCentralePerSfondo.bmp"});
        // Discs 8 and 9 have no round menu: the main window hides it there.
        if (n < 8) {
            const std::vector<std::string> tonde = voci_tonde(n);
            SaveBmpTo(out, PictureMenu(n, tonde, 201, 24, false, true), {dir + "_CentraleN.bmp"});
            SaveBmpTo(out, PictureMenu(n, tonde, 201, 24, true, true), {dir + "_CentraleR.bmp"});
        }
        // The DVD needs its own list because its main menu has two more items; with the CDs' list
        // the bands from the sixth on would name the wrong item.
        const auto& menu = n == kDvdNumber ? dvd_menu : kCdMenu;
        SaveBmpTo(out, PictureMenu(n, menu, kLarghezzaMenu, kAltezzaVoceMenu, false, false), {dir + "_menuN.bmp"});
        SaveBmpTo(out, PictureMenu(n, menu, kLarghezzaMenu, kAltezzaVoceMenu, true, false), {dir + "_menuR.bmp"});
        SaveBmpTo(out, LabelledPicture(160, 60, DiscSubject(n), "", Seed("logo" + std::to_string(n))),
                  {dir + "_LogoColor.bmp"});
    }
}

// Makes a file for each medium on the discs that hold it, then the formula pictures and the
// credits backgrounds. Sounds, videos, tables and panoramas are first made in the work folder and
// then brought to the discs; pictures and movies go there directly. The captions are drawn into
// the pictures, so a medium can be recognised on screen by its title and code.
void WriteMedia(const Output& out, const fs::path& work) {
    std::map<int, fs::path> sounds;  // by tone
    // Sounds are shared: the code's hash picks one of eight tones, and a tone is made the first
    // time it is asked for. However many sound media there are, MakeSound runs at most eight
    // times.
    auto sound = [&](const std::string& code) {
        const int tone = static_cast<int>(Seed(code) % 8);
        auto it = sounds.find(tone);
        if (it == sounds.end()) {
            const fs::path p = work / ("tone" + std::to_string(tone) + ".mp3");
            // The eight notes of a C major scale in whole hertz, from middle C to the C above it.
            // The tone number is the index, so the modulus above and the length of this array must
            // stay equal.
            static const int kNotes[8] = {262, 294, 330, 349, 392, 440, 494, 523};
            MakeSound(p, kNotes[tone], 2);
            it = sounds.emplace(tone, p).first;
        }
        return it->second;
    };
    for (const auto& m : Media()) {
        // A medium with no disc has nowhere to be written; stopping here also saves making its
        // file for nothing.
        if (!m.discs) continue;
        // Media listed as having no file are left out on purpose, although the catalogue knows
        // them.
        if (std::find(std::begin(kMediaWithoutFiles), std::end(kMediaWithoutFiles), m.code) !=
            std::end(kMediaWithoutFiles)) {
            continue;
        }
        const std::string title = m.caption;
        const std::string subtitle = "n. " + m.code;
        // The type decides the kind of file and so the extension, from which MediaFolder finds the
        // folder. The extension in the file name and the one passed to MediaFolder must agree.
        switch (m.type) {
            case '1': case '2': case '7': case '8':
                SaveJpegTo(out, LabelledPicture(320, 240, title, subtitle, Seed(m.code)),
                           OnDiscs(m.discs, MediaFolder(m.code, ".JPG") + "/" + m.code + ".JPG"));
                break;
            case 'A':
                // Codes that begin with "A" are the flags: they are drawn at 96 x 64 and without
                // the code below the title. The other pictures of this type have the usual 320 x
                // 240. MediaFolder looks at the same letter when it chooses the flags' folder.
                SaveBmpTo(out, LabelledPicture(m.code[0] == 'A' ? 96 : 320, m.code[0] == 'A' ? 64 : 240, title,
                                               m.code[0] == 'A' ? "" : subtitle, Seed(m.code)),
                          OnDiscs(m.discs, MediaFolder(m.code, ".BMP") + "/" + m.code + ".BMP"));
                break;
            case '3': case '9': case 'B':
                out.Copy(sound(m.code), OnDiscs(m.discs, MediaFolder(m.code, ".MP3") + "/" + m.code + ".MP3"));
                break;
            case '4': {
                // For this type the subtype chooses the container: "2" gives a QuickTime file, the
                // others an AVI. Both are made from a still picture saved in the work folder.
                const bool mov = m.subtype == '2';
                const fs::path card = work / (m.code + ".bmp");
                gfx::SaveBmp(LabelledPicture(320, 240, title, subtitle, Seed(m.code)), card.string());
                const std::string ext = mov ? ".MOV" : ".AVI";
                const fs::path video = work / (m.code + ext);
                MakeVideo(video, card, 3, mov);
                out.Copy(video, OnDiscs(m.discs, MediaFolder(m.code, ext) + "/" + m.code + ext));
                break;
            }
            case '5':
                // Only subtype "2" is a Flash movie; the other animations become an AVI, which
                // MediaFolder puts among the films and not among the animations.
                if (m.subtype != '2') {
                    // An animation stored as a video.
                    const fs::path card = work / (m.code + ".bmp");
                    gfx::SaveBmp(LabelledPicture(320, 240, title, subtitle, Seed(m.code)), card.string());
                    const fs::path video = work / (m.code + ".AVI");
                    MakeVideo(video, card, 3, false);
                    out.Copy(video, OnDiscs(m.discs, MediaFolder(m.code, ".AVI") + "/" + m.code + ".AVI"));
                    break;
                }
                for (const auto& t : OnDiscs(m.discs, MediaFolder(m.code, ".SWF") + "/" + m.code + ".SWF")) {
                    out.Bytes(t, BuildSwf(Animation(Seed(m.code), 320, 240)));
                }
                break;
            case 'Q': {
                // A virtual visit lies where the media window looks for a panorama.
                auto visita = SamplePanorama(960, 320, true, false);
                visita.display_width = 400;
                visita.display_height = 300;
                visita.tiles = 8;
                // The panorama has the same content for each visit; only the file name carries the
                // medium's code. It is built once and its bytes are written to each disc.
                const auto bytes = WriteQtvr(LayoutPanorama(visita, work / "panorama"));
                for (const auto& t : OnDiscs(m.discs, "Dati/Media/Qtvr/" + m.code + ".MOV")) out.Bytes(t, bytes);
                break;
            }
            case '6': {
                const fs::path table = work / (m.code + ".ZEL");
                MakeTableFile(m.code, table);
                out.Copy(table, OnDiscs(m.discs, MediaFolder(m.code, ".ZEL") + "/" + m.code + ".ZEL"));
                break;
            }
            // Types not named above get no file.
            default:
                break;
        }
    }
    // Formula pictures, by the codes of the formula tags.
    const char* const kFormulas[][3] = {{"0001", "d' = d / k", "205"},
                                        {"0002", "F = G m1 m2 / r²", "502"},
                                        {"0003", "6 CO2 + 6 H2O = C6H12O6 + 6 O2", "504"},
                                        {"0004", "a² + b² = c²", "505"}};
    for (const auto& f : kFormulas) {
        // A formula goes on the discs of the article that shows it, found by the article number in
        // the third column. If no article has that number the set stays empty and SaveJpegTo
        // writes nothing.
        DiscSet discs = 0;
        for (const auto& a : Articles()) {
            if (a.number == std::stoi(f[2])) discs = a.discs;
        }
        gfx::Bitmap bmp(300, 60, gfx::Rgb(255, 255, 255));
        {
            gfx::Dc dc(bmp);
            dc.SetFont({"Times New Roman", 16, false, true, false, false});
            dc.TextOut(10, 18, f[1], gfx::Rgb(0, 0, 0));
        }
        SaveJpegTo(out, bmp, OnDiscs(discs, std::string("Dati/Media/Formule/") + f[0] + ".jpg"));
    }
    // Credits backgrounds.
    for (const char* code : {"11983", "12052", "12986", "13859", "14252", "16894", "22965"}) {
        // The folder is asked for with ".JPG" in capitals, as MediaFolder needs, while the file
        // itself ends in ".jpg": code 11983 becomes "Dati/Media/Immagini/119/11983.jpg".
        SaveJpegTo(out, LabelledPicture(640, 480, "Riconoscimenti", code, Seed(code)),
                   OnDiscs(kDvd, MediaFolder(code, ".JPG") + "/" + code + ".jpg"));
    }
}

// Draws the pictures of the geographic, historical, thematic and human-body atlases, with their
// legends, layers and texts. File names are derived from the same map codes and button numbers
// that the shared tables hold.
void WriteAtlasPictures(const Output& out) {
    // Left, top, right and bottom in pixels, then the label. These boxes fit the 640 x 440
    // historical maps; the Italian ones below fit the 480 x 520 thematic maps.
    const std::vector<MapRegion> europe = {{180, 200, 300, 340, "Italia"}, {60, 140, 190, 260, "Francia"},
                                           {200, 80, 330, 190, "Germania"}, {20, 220, 150, 330, "Spagna"}};
    const std::vector<MapRegion> italy = {{120, 20, 420, 110, "Alpi"}, {150, 110, 330, 160, "Po"},
                                          {250, 160, 380, 380, "Appennini"}, {280, 420, 420, 500, "Sicilia"},
                                          {90, 260, 180, 420, "Sardegna"}};
    // The geographic atlas's maps lie on disc 5 (and the DVD), where its environment is
    // opened; each area is drawn with the outline its row holds.
    const std::string geo = "Dati/Atlanti/Geografico/";
    for (const GeoMap& m : GeographicMaps()) {
        // Drawn last to first, so that where areas overlap the one a click finds is on top.
        std::vector<MapRegion> regions;
        for (auto it = m.areas.rbegin(); it != m.areas.rend(); ++it) {
            const GeoArea& a = *it;
            // The box around the outline starts at its first point and grows to take in the
            // others, so an outline must have at least one point.
            int x1 = a.outline[0].x, y1 = a.outline[0].y, x2 = x1, y2 = y1;
            for (const gfx::Point& p : a.outline) {
                x1 = std::min(x1, p.x);
                y1 = std::min(y1, p.y);
                x2 = std::max(x2, p.x);
                y2 = std::max(y2, p.y);
            }
            // The region carries both the box and the exact outline, so the drawn shape is the one
            // that the area's row describes.
            regions.push_back({x1, y1, x2, y2, a.description, a.outline});
        }
        const gfx::Bitmap picture = MapPicture(m.width, m.height, m.description, regions, static_cast<unsigned>(m.code));
        if (m.bmp) {
            SaveBmpTo(out, picture, OnDiscs(Disc(5), geo + m.FileName()));
        } else {
            SaveJpegTo(out, picture, OnDiscs(Disc(5), geo + m.FileName()));
        }
    }

    const std::string sto = "Dati/Atlanti/Storico/";
    const auto& layer_buttons = HistoricalLayerButtons();
    for (const HistoricalMap& m : HistoricalMaps()) {
        const std::string n = std::to_string(m.code);
        const unsigned seed = static_cast<unsigned>(m.code);
        if (m.picture) {
            SaveJpegTo(out, MapPicture(640, 440, "Carta storica " + n, europe, seed),
                       OnDiscs(Disc(6), sto + "ASTO" + n + ".jpg"));
        }
        // Button numbers count from 1 and are also the last part of the layer's file name: button
        // 3 of map 12 is "ASTO12_3.bmp". In the tables here they are used less one.
        for (int b : m.buttons) {
            // A button the toolbar lacks names a layer whose picture is not on the disc.
            if (b < 1 || b > static_cast<int>(layer_buttons.size())) continue;
            const bool opaque = layer_buttons[static_cast<std::size_t>(b - 1)].opaque;
            // An opaque layer is a whole map of its own. Its seed is taken from both map and
            // button, so the layers of one map differ from each other and from the base map.
            gfx::Bitmap layer = opaque ? MapPicture(640, 440, std::string(layer_buttons[static_cast<std::size_t>(b - 1)].description) + " " + n,
                                                    europe, seed * 7 + static_cast<unsigned>(b))
                                       : gfx::Bitmap(640, 440, gfx::Rgb(255, 255, 255));  // white is transparent
            if (!opaque) {
                gfx::Dc dc(layer);
                const gfx::Color kInks[] = {gfx::Rgb(200, 0, 0), gfx::Rgb(0, 0, 160), gfx::Rgb(0, 120, 0),
                                            gfx::Rgb(0, 0, 0),   gfx::Rgb(160, 0, 160), gfx::Rgb(0, 0, 0)};
                // There are six inks, so a transparent layer must have a button number from 1 to
                // 6; a seventh transparent button would need another ink in the table.
                const gfx::Color ink = kInks[b - 1];
                for (int k = 0; k < 5; ++k) {
                    // Spreads five marks over the map. For k = 2 and button 3, x is 280 and y is
                    // 80 + (74 + 159) % 250 = 313. The largest values are x = 500 and y = 329, so
                    // a line, 100 wide and 40 high, stays inside 640 x 440.
                    const int x = 60 + k * 110, y = 80 + ((k * 37 + b * 53) % 250);
                    // Buttons 2 and 5 get dots and the other transparent ones lines, so that
                    // layers shown together can be told apart by shape as well as by ink.
                    if (b == 2 || b == 5) dc.Ellipse({x, y, x + 14, y + 14}, ink, ink);
                    else dc.Line(x, y, x + 100, y + 40, ink, 3);
                }
            }
            // Saved as a bitmap because white has to stay exactly white to count as transparent;
            // JPEG compression would tint the pixels around each mark.
            SaveBmpTo(out, layer, OnDiscs(Disc(6), sto + "ASTO" + n + "_" + std::to_string(b) + ".bmp"));
        }
        if (m.legend) {
            SaveJpegTo(out, LabelledPicture(300, 200, "Legenda", "Carta " + n, Seed("leg" + n)),
                       OnDiscs(Disc(6), sto + "Legende/ASTO_LEG" + n + ".jpg"));
        }
        if (m.synoptic) {
            SaveJpegTo(out, LabelledPicture(500, 360, "Tavola sinottica", "Carta " + n, Seed("sin" + n)),
                       OnDiscs(Disc(6), sto + "Sinossi/ASTO_SIN" + n + ".jpg"));
        }
        // The text file is made only for a map that refers to an article and is not of type "AL".
        if (m.article != 0 && std::string(m.type) != "AL") {
            const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\plain\\f0\\fs20 " +
                                    RtfText("Testo della carta storica " + n + ".") + "\\par}";
            for (const auto& t : OnDiscs(Disc(6), sto + "Rtf/ASTO" + n + ".rtf")) out.Bytes(t, rtf);
        }
    }
    // The layer buttons: 21 x 21 cells, one column per button, four state rows.
    SaveBmpTo(out, ButtonStrip(6, static_cast<int>(layer_buttons.size()), 4, 21, 21), OnDiscs(Disc(6), sto + "ASTO_ICO.bmp"));

    const std::string tem = "Dati/Atlanti/CarteTematiche/";
    const char* const kThematic[] = {"Il rilievo dell'Italia", "I fiumi e i laghi", "Le regioni climatiche",
                                     "I vulcani attivi", "Le regioni d'Italia", "L'Italia settentrionale"};
    for (int k = 1; k <= 6; ++k) {
        char map[32], legend[32];
        // Four digits with leading zeros: map 1 is "CTEM0001.jpg", and its legend is
        // "Legende/CTEM_LEG0001.jpg".
        std::snprintf(map, sizeof map, "CTEM%04d.jpg", k);
        std::snprintf(legend, sizeof legend, "Legende/CTEM_LEG%04d.jpg", k);
        SaveJpegTo(out, MapPicture(480, 520, kThematic[k - 1], italy, static_cast<unsigned>(10 + k)),
                   OnDiscs(Disc(5), tem + map));
        SaveJpegTo(out, LabelledPicture(300, 200, "Legenda", kThematic[k - 1], Seed(legend)),
                   OnDiscs(Disc(5), tem + legend));
    }
    SaveJpegTo(out, LabelledPicture(480, 520, "Il corpo umano", "Atlante", Seed("acor")),
               OnDiscs(Disc(1), "Dati/Atlanti/CorpoUmano/ACOR0001.jpg"));
}

// The home pages of the atlases: menu pictures (normal, highlighted), home picture, side
// strip and logo, each named by the page's prefix, on the discs of the page's environment
// and drawn in each disc's colours. One page has its home picture and side strip as
// ".jpg", the others as ".bmp".
void WriteAtlasHomes(const Output& out) {
    // One row per home page. The number of items sets the number of bands in the menu pictures, in
    // the order given.
    struct Home {
        const char* prefix;
        const char* folder;
        DiscSet discs;
        bool jpeg;
        const char* title;
        std::vector<std::string> items;
    };
    // Collects the single bits of discs 1 to the DVD, for the page that lies on all of them.
    DiscSet every_disc = 0;
    for (int n = 1; n <= kDvdNumber; ++n) every_disc |= OnlyDisc(n);
    const Home kHomes[] = {
        {"Labo_", "Dati/Laboratorio/", Disc(5), false, "Laboratorio interattivo",
         {"Evoluzione stellare", "Effetto tunnel", "Corde vibranti", "Celle voltaiche", "Antibiotici", "Genetica",
          "Preda e predatore", "Sismografia", "Torre di Hanoi", "Frattali", "Satelliti", "Diffusione"}},
        {"AGeo_", "Dati/Atlanti/Geografico/", Disc(5), false, "Atlante geopolitico", {"Planisfero", "Europa", "Italia"}},
        {"AMus_", "Dati/Atlanti/Musica/", Disc(7), false, "Atlante della musica",
         {"La musica in Italia", "Il melodramma", "Gli strumenti", "La canzone", "L'orchestra", "Ascolti guidati"}},
        {"ASto_", "Dati/Atlanti/Storico/", Disc(6), true, "Atlante di storia",
         {"Epoche storiche", "Aree geografiche", "Temi e argomenti", "Approfondimenti"}},
        {"AArt_", "Dati/Atlanti/Arte/", Disc(3), false, "Atlante dell'arte",
         {"Il Rinascimento fiorentino", "L'affresco", "Il Barocco romano", "L'Impressionismo"}},
        {"ACor_", "Dati/Atlanti/CorpoUmano/", Disc(1), false, "Atlante del corpo umano",
         {"Apparato locomotore", "Apparato circolatorio", "Apparato respiratorio"}},
        {"APoe_", "Dati/Antologie/Poesia/", Disc(4), false, "Antologia della poesia",
         {"Le origini", "Il Trecento", "Il Quattrocento", "Il Cinquecento", "Il Seicento", "Il Settecento",
          "L'Ottocento", "Il Novecento"}},
        {"ATea_", "Dati/Antologie/Teatro/", Disc(4), false, "Antologia del teatro",
         {"Il teatro greco", "Il teatro latino", "La commedia dell'arte", "Il melodramma"}},
        {"Codi_", "Dati/Codici/", every_disc, false, "Codici",
         {"Indice sistematico dei codici", "Indice della legislazione complementare", "Indice analitico (civile)",
          "Indice analitico (penale)"}},
    };
    for (const auto& h : kHomes) {
        const std::string base = std::string(h.folder) + h.prefix;
        // Applies only to the home picture and the side strip; the two menu pictures and the logo
        // are bitmaps for each page.
        const char* extension = h.jpeg ? ".jpg" : ".bmp";
        for (int n : DiscsOf(h.discs)) {
            const std::string at = DiscFolder(n) + "/" + base;
            // Wraps a single path in the list that the save functions expect. Each disc is saved
            // separately here because its colours differ, so one file cannot be copied to the
            // others.
            auto on = [&](const std::string& suffix) { return std::vector<std::string>{at + suffix}; };
            SaveBmpTo(out, PictureMenu(n, h.items, 241, 22, false, false), on("MenuN.bmp"));
            SaveBmpTo(out, PictureMenu(n, h.items, 241, 22, true, false), on("MenuR.bmp"));
            // The side strip: the disc's secondary colour above, its primary colour below,
            // shorter than the screen so that the band below it shows.
            gfx::Bitmap side(40, 400, DiscSecondary(n));
            {
                gfx::Dc dc(side);
                dc.FillRect({0, 200, 40, 400}, DiscPrimary(n));
                // Ten short marks, at rows 20, 60 and so on to 380. They take the primary colour
                // of disc 1, or of disc 2 on disc 1 itself, because in the lower half the disc's
                // own primary colour would not show.
                for (int y = 20; y < 400; y += 40) dc.FillRect({8, y, 32, y + 2}, DiscPrimary(n == 1 ? 2 : 1));
            }
            const gfx::Bitmap home = LabelledPicture(480, 360, h.title, DiscSubject(n), Seed(h.prefix));
            if (h.jpeg) {
                SaveJpegTo(out, home, on(std::string("Home") + extension));
                SaveJpegTo(out, side, on(std::string("Side") + extension));
            } else {
                SaveBmpTo(out, home, on(std::string("Home") + extension));
                SaveBmpTo(out, side, on(std::string("Side") + extension));
            }
            SaveBmpTo(out, LabelledPicture(160, 60, h.title, "", Seed(std::string(h.prefix) + "logo")),
                      on("LogoColor.bmp"));
        }
    }
}

// The background of the object atlases and of the human-body atlas, on the discs of each
// atlas's environment and the DVD, in each disc's colours: a bar taller than any main
// window, banded every 50 rows so that the band used shows, and the atlas's home picture.
void WriteAtlasBackgrounds(const Output& out) {
    const struct {
        const char* prefix;
        int disc;
        const char* title;
    } kAtlases[] = {{"AMUS", 7, "Atlante della musica"},
                    {"AART", 3, "Atlante dell'arte"},
                    {"APOE", 4, "Antologia della poesia"},
                    {"ATEA", 4, "Antologia del teatro"},
                    {"ACOR", 1, "Atlante del corpo umano"}};
    for (const auto& a : kAtlases) {
        // Two writes per atlas: its own disc and the DVD, each with that disc's number in the file
        // name, as in "CdImages/CD7/Dati/Bmp/7_AMUS_Home.bmp".
        for (int n : {a.disc, kDvdNumber}) {
            const std::string dir = DiscFolder(n) + "/Dati/Bmp/" + std::to_string(n) + "_" + a.prefix + "_";
            gfx::Bitmap bar(40, 900, DiscSecondary(n));
            {
                gfx::Dc dc(bar);
                // Of each 50 rows the first 25 have the primary colour and the next 25 keep the
                // secondary one of the background.
                for (int y = 0; y < 900; y += 50) dc.FillRect({0, y, 40, y + 25}, DiscPrimary(n));
            }
            SaveBmpTo(out, bar, {dir + "BarraVerticalePerSfondo.BMP"});
            SaveBmpTo(out, LabelledPicture(400, 300, a.title, DiscSubject(n), Seed(std::string(a.prefix) + "sfondo")),
                      {dir + "Home.bmp"});
        }
    }
}

void WriteTimelines(const Output& out) {
    for (const TimelineSheet& sheet : TimelineSheets()) {
        SaveJpegTo(out, DrawTimelineSheet(sheet), OnDiscs(sheet.discs, sheet.folder + "/" + sheet.file));
    }
}

// Writes the help movies for each disc and the opening title. A CD's title is a Flash movie, the
// DVD's an AVI made from a still picture.
void WriteMovies(const Output& out, const fs::path& work) {
    static const char* const kSections[] = {"presentazione", "HomeMenuRicerca", "LemmaStrutturaMedia", "Percorsi",
                                            "AtlanteMusica", "AtlanteArte", "AntologiaPoesia", "AntologiaTeatro",
                                            "AtlanteCorpoUmano", "Mediateca", "Geopolitico", "Storico",
                                            "Dizionari", "Glossari", "Cronologia", "LineeDelTempo"};
    for (int n = 1; n <= 9; ++n) {
        for (const char* section : kSections) {
            // The seed is the section's name without the disc, so a section's movie has the same
            // content on all nine discs; only the number in the file name changes.
            out.Bytes(DiscFolder(n) + "/Dati/Help/" + std::to_string(n) + "_HELP_" + section + ".swf",
                      BuildSwf(Animation(Seed(section), 400, 300)));
        }
        if (n != kDvdNumber) {
            SwfMovie intro = Animation(Seed("sigla" + std::to_string(n)), 640, 480);
            // Replaces the frame count that Animation leaves; this must happen before BuildSwf
            // turns the movie into bytes.
            intro.frames = 36;
            out.Bytes(DiscFolder(n) + "/Dati/" + std::to_string(n) + "_Sigla.swf", BuildSwf(intro));
        }
    }
    const fs::path card = work / "sigla.bmp";
    gfx::SaveBmp(LabelledPicture(640, 480, "Rozuvodazire Quendar Moravent 2002", "Enciclopedia multimediale",
                                 Seed("sigla")),
                 card.string());
    const fs::path intro = work / "9_Sigla.avi";
    MakeVideo(intro, card, 3, false);
    out.Copy(intro, {DiscFolder(kDvdNumber) + "/Dati/9_Sigla.avi"});
}

// Discs 2 and 3 both carry the losing picture, but only disc 3 has the winning one. OnlyDisc names
// just the disc itself.
void WritePrizeDraw(const Output& out) {
    SaveJpegTo(out, LabelledPicture(640, 480, "Non hai vinto", "Ritenta al prossimo avvio", Seed("nonhaivinto")),
               OnDiscs(OnlyDisc(2) | OnlyDisc(3), "NonHaiVinto.jpg"));
    SaveJpegTo(out, LabelledPicture(640, 480, "Hai vinto!", "Complimenti", Seed("haivinto")),
               OnDiscs(OnlyDisc(3), "HaiVinto.jpg"));
}

void WriteFonts(const Output& out, const fs::path& work) {
    const fs::path fonts = work / "fonts";
    fs::create_directories(fonts);
    const std::vector<std::string> faces = {"ZELAA", "ZELAB",  "ZELAC",  "ZELAL", "ZELBD",   "ZELBV",  "ZELF",
                                            "ZELP",  "ZELPS",  "ZELVAR", "ZELCED", "ZELPSP", "ZELALAC", "ZELACER",
                                            "VEK"};
    // The fonts are made in the work folder, and the loop below copies whatever files are found
    // there, so it does not depend on how MakeFonts names them.
    MakeFonts(fonts, faces, "Vuvoro2001");
    // A directory is listed in no fixed order; the sorted set makes the copying go in the same
    // order on each machine.
    std::set<fs::path> files;
    for (const auto& e : fs::directory_iterator(fonts)) files.insert(e.path());
    for (const auto& f : files) {
        // 0x3FE has bits 1 to 9 set, which means all nine discs.
        out.Copy(f, OnDiscs(0x3FE, "Setup/Fonts/" + f.filename().string()));
    }
}

void WritePanoramas(const Output& out, const fs::path& work) {
    // In a folder of their own, next to the discs: one turned with hot spots, one stored
    // as it is.
    auto turned = SamplePanorama(960, 320, true, false);
    turned.display_width = 400;
    turned.display_height = 300;
    turned.tiles = 8;
    // Built once and written twice, so the file next to the discs and the one on the DVD are the
    // same to the byte.
    const std::vector<std::uint8_t> con_punti = WriteQtvr(LayoutPanorama(turned, work / "panorama"));
    out.Bytes("Panorami/CONPUNTI.MOV", con_punti);
    // The same where the discs keep the panoramas a media window opens by file name.
    for (const auto& t : OnDiscs(kDvd, "Dati/Media/Qtvr/CONPUNTI.MOV")) out.Bytes(t, con_punti);
    auto flat = SamplePanorama(960, 320, false, true);
    flat.display_width = 400;
    flat.display_height = 300;
    flat.tiles = 6;
    out.Bytes("Panorami/ORIZZONTALE.MOV", WriteQtvr(LayoutPanorama(flat, work / "panorama")));
    // The human-body atlas: one panorama per item, with its hot spots, on disc 1 and the DVD.
    for (const HumanBodyItem& item : HumanBodyItems()) {
        // The hot spots come from the same item that names the file, so what can be clicked in a
        // panorama agrees with the item's data. The display size is the one used for the other
        // panoramas.
        auto body = HotSpotPanorama(960, 320, item.hot_spots);
        body.display_width = 400;
        body.display_height = 300;
        body.tiles = 8;
        const auto bytes = WriteQtvr(LayoutPanorama(body, work / "panorama"));
        for (const auto& t : OnDiscs(Disc(1), std::string("Dati/Atlanti/CorpoUmano/") + item.panorama)) out.Bytes(t, bytes);
    }
}

// Reads the whole file into memory. A file that cannot be opened gives an empty vector and no
// error, since the iterator of a failed stream equals the end iterator at once.
std::vector<std::uint8_t> FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// For the player layer's tests, next to the discs: a pure tone, and a movie with every
// kind of tag the Flash player reads, its sounds among them.
void WritePlayerSamples(const Output& out, const fs::path& work) {
    const fs::path tone = work / "tone440.mp3";
    MakeTone(tone, 440, 3);
    out.Copy(tone, {"Suoni/TONO440.MP3"});

    ShowcaseInputs in;
    MakeTone(work / "stream330.mp3", 330, 3);
    in.stream_mp3 = FileBytes(work / "stream330.mp3");
    MakeTone(work / "event660.mp3", 660, 1);
    in.event_mp3 = FileBytes(work / "event660.mp3");
    MakeAdpcm(work / "event.adpcm", 523, 300);
    in.event_adpcm = FileBytes(work / "event.adpcm");
    gfx::Bitmap picture(32, 32, gfx::Rgb(40, 160, 90));
    {
        gfx::Dc dc(picture);
        // Two opposite quarters in yellow over green: a picture turned or mirrored by mistake is
        // seen at once, as the yellow quarters change corners.
        dc.FillRect({0, 0, 16, 16}, gfx::Rgb(230, 200, 40));
        dc.FillRect({16, 16, 32, 32}, gfx::Rgb(230, 200, 40));
    }
    gfx::SaveJpeg(picture, (work / "picture.jpg").string());
    in.jpeg = FileBytes(work / "picture.jpg");
    // The builder is told the size separately from the JPEG bytes, so it must match the bitmap
    // made above.
    in.jpeg_width = in.jpeg_height = 32;
    out.Bytes("Animazioni/TUTTI.SWF", BuildShowcaseSwf(in));
}

}  // namespace

// The one entry point: it checks the target, prepares the fonts and the work folder, runs the
// steps one after the other and removes the work folder. An exception leaves the function at once,
// so what was written until then, ".work" included, stays on disk, and the next run refuses that
// folder until it is emptied.
void BuildEdition(const fs::path& out_dir) {
    // An existing empty folder is accepted. Existence is tested first because is_empty throws on a
    // path that is not there.
    if (fs::exists(out_dir) && !fs::is_empty(out_dir)) {
        throw std::runtime_error("the folder " + out_dir.string() + " exists and is not empty");
    }
    fs::create_directories(out_dir);
    // Text is drawn with the program's own map of Windows faces to installed fonts, so the
    // pictures look as the program would draw them, on every machine alike.
    const fs::path fonts_conf = fs::path(VEK_SOURCE_DIR) / "data/fonts/vek2002-fonts.conf";
    // Has to come before the first step that draws text. If the font map is not found the build
    // goes on without it, with whatever faces the graphics layer then picks.
    if (fs::exists(fonts_conf)) gfx::InitializeFonts(fonts_conf.string());
    const Output out(out_dir);
    const fs::path work = out_dir / ".work";
    fs::create_directories(work);

    WriteDiscSkeleton(out);
    WriteSettings(out);
    WriteProgramFiles(out);
    // The databases and the article stores must both be finished before the full-text indexes,
    // which are built by reading them back from disk.
    WriteDatabases(out);
    WriteArticleStores(out);
    WriteFullTextIndexes(out);
    WriteSharedBitmaps(out);
    WriteDiscSkins(out);
    WriteMedia(out, work);
    WriteAtlasPictures(out);
    WriteAtlasHomes(out);
    WriteAtlasBackgrounds(out);
    WriteTimelines(out);
    WriteMovies(out, work);
    WritePrizeDraw(out);
    WriteFonts(out, work);
    WritePanoramas(out, work);
    WritePlayerSamples(out, work);

    // Reached only when all the steps have succeeded, so that the finished edition holds no
    // intermediate files.
    fs::remove_all(work);
}

}  // namespace vek::sample
