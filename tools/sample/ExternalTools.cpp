// Child processes for the media the generator does not write itself.
#include "ExternalTools.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

// Produces the sample's sounds, videos, workbooks and fonts by running ffmpeg or Python as child
// processes. Each Make function assembles an argument list and hands it to RunTool, which blocks
// until the child has ended and throws if it failed, so the output is written by the time the call
// returns. No shell is involved, so spaces and quotes in paths or cells need no escaping. For
// ffmpeg the order of the arguments carries meaning: common options, inputs, filters and encoders,
// bit-exact options, then the output path. The two Python scripts travel as text after "-c" and
// take their data from the arguments that follow.
extern char** environ;

namespace vek::sample {

namespace {

// Debian's interpreter, where python3-xlwt and python3-fonttools live; a python3 earlier
// in PATH may lack them.
std::string Python() {
    // The bare fallback name has no slash, so posix_spawnp looks it up in PATH; the absolute path
    // is used as it stands.
    return ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

// The workbook writer. Arguments: the output file, then for each sheet "--sheet NAME",
// optionally "--widths 18,12,..." (characters from the first column; default 18 then 12
// for sixteen columns) and "--bold ROW" (the bold row, default 0, -1 none), then one
// argument a row, its cells separated by tabs. A cell "=FORMULA|VALUE" is a formula with
// its result stored as Excel stores it (xlwt stores none of its own), "@YYYY-MM-DD" a
// date shown DD/MM/YYYY, a text that reads as a number (decimal comma) a number.
const char* const kWorkbookScript = R"PY(
import sys, datetime, struct, xlwt
from xlwt import BIFFRecords, Cell

results = {}

def formula_data(self):
    record = BIFFRecords.FormulaRecord(self.rowx, self.colx, self.xf_idx, self.frmla.rpn(), self.calc_flags)
    value = results.get(id(self.frmla))
    if value is not None:
        data = record._rec_data
        record._rec_data = data[:6] + struct.pack('<d', value) + data[14:]
    return record.get()

Cell.FormulaCell.get_biff_data = formula_data

out, args = sys.argv[1], sys.argv[2:]
book = xlwt.Workbook(encoding='utf-8')
plain = xlwt.Style.default_style
bold = xlwt.easyxf('font: bold on')
date = xlwt.easyxf(num_format_str='DD/MM/YYYY')
bold_date = xlwt.easyxf('font: bold on', num_format_str='DD/MM/YYYY')
sheet = None

def finish(s):
    if s is None:
        return
    ws, widths = s['ws'], s['widths']
    if widths is None:
        widths = [18] + [12] * 15
    for c, w in enumerate(widths):
        ws.col(c).width = 256 * w

i = 0
while i < len(args):
    a = args[i]
    if a == '--sheet':
        finish(sheet)
        sheet = {'ws': book.add_sheet(args[i + 1]), 'row': 0, 'bold': 0, 'widths': None}
        i += 2
        continue
    if a == '--widths':
        sheet['widths'] = [int(w) for w in args[i + 1].split(',')]
        i += 2
        continue
    if a == '--bold':
        sheet['bold'] = int(args[i + 1])
        i += 2
        continue
    r = sheet['row']
    strong = r == sheet['bold']
    for c, cell in enumerate(a.split('\t')):
        if cell == '':
            continue
        if cell.startswith('=') and '|' in cell:
            text, value = cell[1:].rsplit('|', 1)
            f = xlwt.Formula(text)
            results[id(f)] = float(value.replace(',', '.'))
            sheet['ws'].write(r, c, f, bold if strong else plain)
            continue
        if cell.startswith('@'):
            sheet['ws'].write(r, c, datetime.date.fromisoformat(cell[1:]), bold_date if strong else date)
            continue
        try:
            value = float(cell.replace(',', '.'))
        except ValueError:
            value = cell
        sheet['ws'].write(r, c, value, bold if strong else plain)
    sheet['row'] = r + 1
    i += 1
finish(sheet)
book.save(out)
)PY";

// Text faces are Liberation fonts (SIL Open Font License) cut to the Windows-1252
// repertoire the discs' texts are written in (Latin-1 and the typographic quotes, dashes,
// euro sign... of 0x80-0x9F) and renamed, so their text stays legible; the icon face is
// drawn here. Time stamps are fixed.
const char* const kFontScript = R"PY(
import sys, os, logging
logging.getLogger('fontTools').setLevel(logging.ERROR)
from fontTools.ttLib import TTFont
from fontTools import subset
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

STAMP = 3061152000  # 2001-01-01, seconds since 1904
folder, icon_face = sys.argv[1], sys.argv[2]
faces = sys.argv[3:]
LIB = '/usr/share/fonts/truetype/liberation/'

def rename(font, family):
    name = font['name']
    keep = [r for r in name.names if r.nameID in (0, 13, 14)]
    name.names = keep
    for nid, text in ((1, family), (2, 'Regular'), (3, family + ' 1.0'), (4, family), (5, 'Version 1.0'),
                      (6, family.replace(' ', ''))):
        name.setName(text, nid, 3, 1, 0x409)
        name.setName(text, nid, 1, 0, 0)

WINDOWS_1252_HIGH = [ord(bytes([b]).decode('cp1252')) for b in range(0x80, 0xA0)
                     if b not in (0x81, 0x8D, 0x8F, 0x90, 0x9D)]

for face in faces:
    source = LIB + ('LiberationSans-Bold.ttf' if face.upper() == 'VEK' else 'LiberationSerif-Regular.ttf')
    font = TTFont(source, recalcTimestamp=False)
    options = subset.Options()
    options.name_IDs = ['*']
    options.name_languages = ['*']
    options.notdef_outline = True
    options.layout_features = []
    options.hinting = False
    sub = subset.Subsetter(options)
    sub.populate(unicodes=list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)) + WINDOWS_1252_HIGH)
    sub.subset(font)
    for table in ('FFTM', 'DSIG'):
        if table in font:
            del font[table]
    rename(font, face)
    font['head'].created = STAMP
    font['head'].modified = STAMP
    font.save(os.path.join(folder, face.upper() + '.TTF'))

# The media-icon face: one pictogram per media type character.
def box(pen, x0, y0, x1, y1):
    pen.moveTo((x0, y0)); pen.lineTo((x0, y1)); pen.lineTo((x1, y1)); pen.lineTo((x1, y0)); pen.closePath()

def poly(pen, pts):
    pen.moveTo(pts[0])
    for p in pts[1:]:
        pen.lineTo(p)
    pen.closePath()

def picture(pen):      # a framed landscape
    box(pen, 50, 50, 950, 850); box(pen, 120, 780, 880, 120)
    poly(pen, [(150, 150), (400, 500), (550, 300), (700, 550), (850, 150)])
def camera(pen):
    box(pen, 80, 150, 920, 700); box(pen, 350, 700, 650, 800)
def note(pen):         # a musical note
    box(pen, 600, 250, 680, 850); box(pen, 300, 120, 680, 330)
def film(pen):
    box(pen, 60, 150, 940, 750)
    for x in range(120, 900, 160):
        box(pen, x, 650, x + 80, 710)
def play(pen):
    poly(pen, [(200, 100), (200, 800), (850, 450)])
def table(pen):
    for y in range(100, 800, 175):
        for x in range(80, 900, 280):
            box(pen, x, y, x + 240, y + 140)
def flag(pen):
    box(pen, 100, 50, 170, 900); box(pen, 170, 500, 850, 880)
def globe(pen):
    poly(pen, [(500, 50), (820, 180), (950, 450), (820, 720), (500, 850), (180, 720), (50, 450), (180, 180)])

drawings = {'1': picture, '2': picture, '7': picture, '8': picture, 'a': flag, '3': note, '9': note, 'b': note,
            '4': film, '5': play, '6': table, 'g': camera, 'h': picture, 'i': picture, 'j': globe}
order = ['.notdef', 'space'] + ['icon_' + c for c in sorted(drawings)]
fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder(order)
cmap = {0x20: 'space'}
for c in drawings:
    cmap[ord(c)] = 'icon_' + c
    if c.isalpha():
        cmap[ord(c.upper())] = 'icon_' + c
fb.setupCharacterMap(cmap)
glyphs = {}
for name in order:
    pen = TTGlyphPen(None)
    if name == '.notdef':
        box(pen, 100, 0, 900, 800)
    elif name.startswith('icon_'):
        drawings[name[5:]](pen)
    glyphs[name] = pen.glyph()
fb.setupGlyf(glyphs)
fb.setupHorizontalMetrics({n: (1000, 0) for n in order})
fb.setupHorizontalHeader(ascent=900, descent=-100)
fb.setupNameTable({'familyName': icon_face, 'styleName': 'Regular', 'uniqueFontIdentifier': icon_face + ' 1.0',
                   'fullName': icon_face, 'psName': icon_face, 'version': 'Version 1.0'})
fb.setupOS2(sTypoAscender=900, sTypoDescender=-100, usWinAscent=900, usWinDescent=100)
fb.setupPost()
fb.setupHead(unitsPerEm=1000, created=STAMP, modified=STAMP)
fb.font['head'].created = STAMP
fb.font['head'].modified = STAMP
fb.font.recalcTimestamp = False
fb.save(os.path.join(folder, icon_face.upper() + '.TTF'))
)PY";

}  // namespace

// argv[0] is the program, so the list must not be empty. No file actions are passed, so the child
// shares this process's standard streams and its own error text appears there; the exception
// carries only the command.
void RunTool(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The pointers borrow the strings of argv, which outlive the child's start. The cast only
    // satisfies the signature of posix_spawnp, which does not write to the arguments.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The argument array has no length of its own; the child's start reads it up to this null
    // pointer.
    args.push_back(nullptr);
    pid_t pid = 0;
    // The result is itself the error number and errno is not the place to look, hence strerror(rc)
    // below. Passing environ gives the child this process's environment, PATH included.
    const int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
    int status = 0;
    // A signal handled in this process can interrupt the wait before the child has ended. Only
    // that case is retried; without the retry a running tool would be reported as failed and left
    // unreaped.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("cannot wait for " + argv[0]);
    }
    // A child killed by a signal has no exit code, so WIFEXITED must be tested before WEXITSTATUS
    // is read. Both cases count as failure, as does any exit code but 0.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string line;
        // Arguments over 80 bytes are cut, so a 200-byte one shows its first 80 and "...".
        // Otherwise the whole Python script after "-c" would fill the message.
        for (const auto& a : argv) line += (line.empty() ? "" : " ") + (a.size() > 80 ? a.substr(0, 80) + "..." : a);
        throw std::runtime_error("command failed: " + line);
    }
}

// Returns a fresh list that each caller extends. "-y" overwrites an existing output without
// asking, a question that could not be answered anyway since "-nostdin" turns off console input.
std::vector<std::string> FfmpegCommand() {
    // ffmpeg sizes its filter graphs' thread pools by the processors it may run on, and
    // their slices change the pictures' bytes.
    return {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-filter_threads", "1",
            "-filter_complex_threads", "1"};
}

// Keeps the encoder's and muxer's version marks and the inputs' metadata out of the result, so
// equal input gives equal bytes. Append it after the last input and before the output path,
// because ffmpeg applies such options to the next file named.
const std::vector<std::string>& BitExactOutput() {
    // After the inputs, "-threads" is the encoders' count.
    static const std::vector<std::string> kBitExact = {"-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a",
                                                       "+bitexact", "-map_metadata", "-1", "-threads", "1"};
    // The list is built once, on the first call, and shared by reference; callers copy from it.
    return kBitExact;
}

// Other options meant for this input, such as a loop or a time limit, must be appended before this
// list, since "-i" closes the input's options.
std::vector<std::string> FileInput(const std::string& file) {
    // Before "-i", "-threads" is the decoder's count.
    return {"-threads", "1", "-i", file};
}

namespace {
// `more` must be a different vector from `to`: inserting a vector's own range into itself is
// undefined.
void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}
}  // namespace

// Mixes two sine tones a fifth apart into a mono MP3 of 32 kbit/s, about 4000 bytes a second. The
// product is taken before the division: 440 gives 660, and 441 gives 661 because the half is
// dropped, whereas 3 / 2 on its own would be 1. With the ID3v2 tag and the Xing header switched
// off, the file begins directly with sound frames.
void MakeSound(const std::filesystem::path& out, int frequency, int seconds) {
    auto argv = FfmpegCommand();
    const std::string d = std::to_string(seconds);
    Append(argv, {"-f", "lavfi", "-i", "sine=frequency=" + std::to_string(frequency) + ":duration=" + d +
                                           ":sample_rate=22050",
                  "-f", "lavfi", "-i", "sine=frequency=" + std::to_string(frequency * 3 / 2) + ":duration=" + d +
                                           ":sample_rate=22050",
                  "-filter_complex", "amix=inputs=2", "-ac", "1", "-c:a", "libmp3lame", "-b:a", "32k",
                  "-id3v2_version", "0", "-write_xing", "0"});
    Append(argv, BitExactOutput());
    argv.push_back(out.string());
    RunTool(argv);
}

// Differs from MakeSound in having one sine and no mixing, at twice the bit rate, so a second
// takes about 8000 bytes.
void MakeTone(const std::filesystem::path& out, int frequency, int seconds) {
    auto argv = FfmpegCommand();
    Append(argv, {"-f", "lavfi", "-i",
                  "sine=frequency=" + std::to_string(frequency) + ":duration=" + std::to_string(seconds) +
                      ":sample_rate=22050",
                  "-ac", "1", "-c:a", "libmp3lame", "-b:a", "64k", "-id3v2_version", "0", "-write_xing", "0"});
    Append(argv, BitExactOutput());
    argv.push_back(out.string());
    RunTool(argv);
}

// The "data" format writes the encoder's packets with no container around them. Nothing in the
// file tells the rate or the channel count, so whoever uses it must know that it is 11025 Hz mono.
// The length is in milliseconds, passed on with ffmpeg's "ms" suffix.
void MakeAdpcm(const std::filesystem::path& out, int frequency, int ms) {
    auto argv = FfmpegCommand();
    Append(argv, {"-f", "lavfi", "-i",
                  "sine=frequency=" + std::to_string(frequency) + ":duration=" + std::to_string(ms) +
                      "ms:sample_rate=11025",
                  "-ac", "1", "-map", "0:a", "-c:a", "adpcm_swf", "-f", "data"});
    Append(argv, BitExactOutput());
    argv.push_back(out.string());
    RunTool(argv);
}

// Makes a film from one still picture, a steady tone and the moving box. At 10 frames a second the
// box advances 9 pixels a frame; on a card 320 wide it wraps after 280 pixels, so at 4 seconds it
// stands at 360 mod 280 = 80.
void MakeVideo(const std::filesystem::path& out, const std::filesystem::path& card_bmp, int seconds, bool mov) {
    auto argv = FfmpegCommand();
    const std::string d = std::to_string(seconds);
    // A red box 40x16 runs along the bottom at 90 pixels a second, so every frame differs
    // (drawbox cannot move: it reads its place once).
    Append(argv, {"-loop", "1", "-framerate", "10", "-t", d});
    // The options just appended belong to the card: the still is repeated at 10 frames a second,
    // the rate of the box's source, and stops after `seconds`.
    Append(argv, FileInput(card_bmp.string()));
    // The filter and the maps refer to inputs by position: 0 is the card, 1 the tone, 2 the red
    // box. Adding or moving an input means renumbering them. The box's source has no end of its
    // own, so "shortest=1" is what ends the overlay with the card.
    Append(argv, {"-f", "lavfi", "-i",
                  "sine=frequency=392:duration=" + d + ":sample_rate=22050", "-f", "lavfi", "-i",
                  "color=c=red:s=40x16:r=10", "-filter_complex",
                  "[0:v][2:v]overlay=x='mod(t*90,W-w)':y=H-30:shortest=1,format=yuv420p[v]", "-map", "[v]", "-map",
                  "1:a", "-c:v", "mpeg4", "-q:v", "5", "-c:a", "libmp3lame", "-b:a", "32k", "-shortest"});
    Append(argv, BitExactOutput());
    // Forces the QuickTime container whatever the file's extension; otherwise ffmpeg chooses by
    // the extension of `out`. It must come before the output path.
    if (mov) Append(argv, {"-f", "mov"});
    argv.push_back(out.string());
    RunTool(argv);
}

void MakeWorkbook(const std::filesystem::path& out, const std::string& sheet,
                  const std::vector<std::vector<std::string>>& rows) {
    // Empty widths leave the script's default columns in force, and row 0 is the bold one.
    MakeWorkbook(out, std::vector<WorkbookSheet>{{sheet, rows, {}, 0}});
}

// Everything goes over the command line, so a workbook too large for the system's argument limit
// fails at the start of the child. "--bold" has to precede the rows because the script picks the
// style while writing each row; the widths are applied only when the sheet is finished.
void MakeWorkbook(const std::filesystem::path& out, const std::vector<WorkbookSheet>& sheets) {
    std::vector<std::string> argv = {Python(), "-c", kWorkbookScript, out.string()};
    for (const auto& sheet : sheets) {
        Append(argv, {"--sheet", sheet.name, "--bold", std::to_string(sheet.bold_row)});
        if (!sheet.widths.empty()) {
            std::string widths;
            // {18, 12, 9} becomes "18,12,9". The list replaces the default widths entirely, so
            // columns past its end keep the library's own width.
            for (std::size_t i = 0; i < sheet.widths.size(); ++i) widths += (i ? "," : "") + std::to_string(sheet.widths[i]);
            Append(argv, {"--widths", widths});
        }
        for (const auto& row : sheet.rows) {
            std::string line;
            // {"a", "", "3,5"} becomes a, two tabs, 3,5: the empty cell is skipped but keeps its
            // place, and the third column gets the number 3.5. A tab inside a cell would shift the
            // rest of the row. An empty row is passed as an empty argument and leaves a blank line
            // in the sheet.
            for (std::size_t i = 0; i < row.size(); ++i) line += (i ? "\t" : "") + row[i];
            argv.push_back(line);
        }
    }
    RunTool(argv);
}

// Writes one file per face and one for the icon face into `folder`, which must already exist. File
// names are the face names in upper case plus ".TTF", so names differing only in case would
// overwrite each other. The face VEK, in any case, is cut from the bold sans font and the others
// from the serif; a missing source font makes the script fail and this call throw.
void MakeFonts(const std::filesystem::path& folder, const std::vector<std::string>& faces,
               const std::string& icon_face) {
    // The icon face goes ahead of the text faces because the script takes everything from its
    // third argument on as faces, so that list may have any length, even none.
    std::vector<std::string> argv = {Python(), "-c", kFontScript, folder.string(), icon_face};
    argv.insert(argv.end(), faces.begin(), faces.end());
    RunTool(argv);
}

}  // namespace vek::sample
