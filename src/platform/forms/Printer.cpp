// The printer object: twips geometry over a gfx PDF document, and its delivery to the
// print command (started without a shell) or to a file.
#include "platform/forms/Printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/base/ChildSignals.h"
#include "platform/base/TemporaryFiles.h"
#include "platform/base/UserDirs.h"
#include "platform/base/VbError.h"

extern char** environ;

namespace vek::forms {

namespace {

constexpr const char* kPrinterErrorText = "Errore della stampante";
// A print command that has not finished by then is taken as hung.
constexpr int kCommandTimeoutMs = 120000;
// The printout handed to the print command: <temporary folder>/vek2002-stampa-XXXXXX.pdf.
constexpr std::string_view kPrintoutPrefix = "vek2002-stampa-";
constexpr std::string_view kPrintoutSuffix = ".pdf";
// The descriptor on which the print command holds its printout's lock.
constexpr int kPrintoutLockDescriptor = 3;

[[noreturn]] void PrinterError(const std::string& detail = {}) {
    std::string text = kPrinterErrorText;
    if (!detail.empty()) text += " (" + detail + ")";
    throw VbError(vberr::kPrinterError, "Printer", text);
}

// Splits the command of the settings into arguments: blanks separate them, double
// quotes keep blanks inside one. No other character means anything.
std::vector<std::string> SplitCommand(const std::string& command) {
    std::vector<std::string> args;
    std::string current;
    bool in_word = false;
    bool quoted = false;
    for (char c : command) {
        if (c == '"') {
            quoted = !quoted;
            in_word = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (in_word) args.push_back(current);
            current.clear();
            in_word = false;
        } else {
            current.push_back(c);
            in_word = true;
        }
    }
    if (in_word) args.push_back(current);
    return args;
}

std::string CommandName(const std::vector<std::string>& args) {
    std::string name = args.empty() ? std::string() : args.front();
    auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Waits for `pid` at most `timeout_ms`; answers its wait status, or nothing on timeout.
std::optional<int> WaitForChild(pid_t pid, int timeout_ms) {
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                            .count();
            if (left <= 0) break;
            int ready = poll(&p, 1, static_cast<int>(left));
            if (ready > 0 || (ready < 0 && errno != EINTR)) break;
        }
        close(fd);
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        if (done == 0) return std::nullopt;
    }
    // No pidfd on this kernel: wait without a bound.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return 0;
    }
    return status;
}

// Runs the print command with the PDF's path as its last argument, without a shell. The
// command gets the printout's lock (`lock_fd`, taken with flock) on descriptor 3, and a keeper
// holds it as well for as long as the command runs: an end of the program meanwhile leaves
// the file to the command (TemporaryFiles.h) until it ends, and a later start sees the file in
// use. What the command leaves running after it ends keeps the file only while it keeps its
// descriptor 3.
void RunPrintCommand(const std::vector<std::string>& command, const std::string& pdf_path, int lock_fd) {
    std::vector<std::string> args = command;
    args.push_back(pdf_path);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string name = CommandName(command);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    StartWithDefaultSignals(attr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The job id lp prints is of no use to the user; its complaints go to stderr as is.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    int first_closed = kPrintoutLockDescriptor;
    if (lock_fd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, lock_fd, kPrintoutLockDescriptor);
        first_closed = kPrintoutLockDescriptor + 1;
    }
    // Beyond that, the command holds none of the program's own files, sockets or pipes: a
    // command that outlives the program (a slow spooler, an end by a signal) would keep the
    // disc's files open and whoever waits on the program's pipes waiting.
    posix_spawn_file_actions_addclosefrom_np(&actions, first_closed);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // As a shell would: 127 when the program cannot be found or started.
    if (rc != 0) PrinterError(name + ": stato 127");

    const pid_t keeper = lock_fd >= 0 ? KeepLockWhileRunning(pid, lock_fd) : 0;
    if (lock_fd >= 0) LendTemporaryFile(pdf_path);
    std::optional<int> status = WaitForChild(pid, kCommandTimeoutMs);
    if (!status) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    // The program is here to see to the file itself.
    if (keeper > 0) {
        kill(keeper, SIGKILL);
        waitpid(keeper, nullptr, 0);
    }
    if (lock_fd >= 0) TakeBackTemporaryFile(pdf_path);
    if (!status) PrinterError(name + ": nessuna risposta");
    if (WIFEXITED(*status)) {
        if (WEXITSTATUS(*status) != 0) PrinterError(name + ": stato " + std::to_string(WEXITSTATUS(*status)));
    } else if (WIFSIGNALED(*status)) {
        PrinterError(name + ": segnale " + std::to_string(WTERMSIG(*status)));
    }
}

// Keeps a copy of the printout at `pdf_path` in the user's documents folder, under a name
// of its own that no file there has yet; answers the copy's path, nothing when there is no
// such folder or the copy fails.
std::optional<std::string> KeepInDocuments(const std::string& pdf_path) {
    const std::filesystem::path folder = DocumentsFolder();
    if (folder.empty()) return std::nullopt;
    for (int n = 1; n <= 999; ++n) {
        const std::string name = n == 1 ? "Stampa Vek2002.pdf" : "Stampa Vek2002 (" + std::to_string(n) + ").pdf";
        const std::filesystem::path target = folder / name;
        std::error_code ec;
        if (std::filesystem::exists(target, ec) || ec) continue;
        // Never over a file that appeared meanwhile. A copy cut short by the process's end
        // is not left behind half written.
        RegisterTemporaryFile(target.string());
        const bool copied = std::filesystem::copy_file(pdf_path, target, std::filesystem::copy_options::none, ec);
        ForgetTemporaryFile(target.string());
        if (copied) return target.string();
        if (std::filesystem::exists(target)) continue;
        return std::nullopt;
    }
    return std::nullopt;
}

std::string TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// A new empty file from `pattern` (ending in XXXXXX plus `suffix_length` characters), named
// among the process's temporary files until RemoveTempFile or its rename. With `lock_fd`, the
// file is locked (flock) from the moment it is made, the lock held by the descriptor answered
// there: a start of the program meanwhile sees the file in use.
std::string MakeTempFile(std::string pattern, int suffix_length, int* lock_fd = nullptr) {
    int fd = lock_fd ? CreateLockedTemporaryFile(pattern, suffix_length)
                     : mkostemps(pattern.data(), suffix_length, O_CLOEXEC);
    if (fd < 0) return std::string();
    if (lock_fd) {
        *lock_fd = fd;
    } else {
        close(fd);
    }
    RegisterTemporaryFile(pattern);
    return pattern;
}

void RemoveTempFile(const std::string& path) {
    unlink(path.c_str());
    ForgetTemporaryFile(path);
}

int Pixels(double twips) { return static_cast<int>(std::lround(twips / Printer::kTwipsPerPixel)); }

}  // namespace

// One open document: the PDF being written to a file of our own, where it goes at
// the end, and the orientation it was opened with.
class Printer::Document {
public:
    Document(const PrinterSettings& settings, int orientation) : m_orientation(orientation) {
        if (!settings.output_file.empty()) {
            // Written beside the target and renamed at the end, so that a document
            // dropped or failed never leaves half a file under the target's name.
            m_deliver_to = settings.output_file;
            m_path = MakeTempFile(settings.output_file + ".XXXXXX", 0);
        } else {
            m_command = SplitCommand(settings.command);
            m_path = MakeTempFile(TempFolder() + "/" + std::string(kPrintoutPrefix) + std::string(kUniqueMark) +
                                      std::string(kPrintoutSuffix),
                                  static_cast<int>(kPrintoutSuffix.size()), &m_lock_fd);
        }
        if (m_path.empty()) PrinterError(settings.output_file.empty() ? TempFolder() : settings.output_file);
        try {
            m_pdf = std::make_unique<gfx::PdfDocument>(m_path, PagePixels());
        } catch (const VbError&) {
            RemoveTempFile(m_path);
            if (m_lock_fd >= 0) close(m_lock_fd);
            PrinterError(m_deliver_to.empty() ? m_path : m_deliver_to);
        }
    }

    ~Document() {
        m_pdf.reset();
        if (!m_path.empty()) RemoveTempFile(m_path);
        if (m_lock_fd >= 0) close(m_lock_fd);
    }

    int Orientation() const { return m_orientation; }
    int PaperWidth() const { return m_orientation == vbPRORLandscape ? kPaperHeight : kPaperWidth; }
    int PaperHeight() const { return m_orientation == vbPRORLandscape ? kPaperWidth : kPaperHeight; }
    gfx::Size PagePixels() const { return {Pixels(PaperWidth()), Pixels(PaperHeight())}; }
    gfx::PdfDocument& Pdf() { return *m_pdf; }

    // Finishes the PDF and sends it on; the file of our own is gone afterwards. Answers
    // where the printout was kept when the print command could not print it.
    std::optional<std::string> Deliver() {
        try {
            m_pdf->Finish();
        } catch (const VbError&) {
            PrinterError(m_deliver_to.empty() ? m_path : m_deliver_to);
        }
        m_pdf.reset();
        if (!m_deliver_to.empty()) {
            if (std::rename(m_path.c_str(), m_deliver_to.c_str()) != 0) PrinterError(m_deliver_to);
            ForgetTemporaryFile(m_path);
            m_path.clear();
            return std::nullopt;
        }
        // The destructor removes the file either way.
        try {
            RunPrintCommand(m_command, m_path, m_lock_fd);
        } catch (const VbError&) {
            // No printer (no print program, none configured, or it hung): the printout is
            // not lost, it stays as a PDF where the user keeps documents.
            if (std::optional<std::string> kept = KeepInDocuments(m_path)) return kept;
            throw;
        }
        return std::nullopt;
    }

private:
    int m_orientation;
    std::string m_path;
    std::string m_deliver_to;
    std::vector<std::string> m_command;
    int m_lock_fd = -1;  // the printout's lock, for the print command
    std::unique_ptr<gfx::PdfDocument> m_pdf;
};

Printer::Printer(PrinterSettings settings) : m_settings(std::move(settings)) {
    m_font.name = "Arial";
    m_font.size = 10;
    m_measure = std::make_unique<gfx::Dc>(m_measure_target);
}

Printer::~Printer() {
    if (!m_document) return;
    try {
        EndDoc();
    } catch (const VbError&) {
        // Nobody is left to tell.
    }
}

void Printer::SetSettings(PrinterSettings settings) { m_settings = std::move(settings); }

void Printer::Require() const {
    bool has_target = !m_settings.output_file.empty() || !SplitCommand(m_settings.command).empty();
    if (!m_settings.configured || !has_target) PrinterError();
}

Printer::Document& Printer::EnsureDocument() {
    Require();
    if (!m_document) m_document = std::make_unique<Document>(m_settings, m_orientation);
    return *m_document;
}

void Printer::ResetPosition() {
    m_current_x = 0;
    m_current_y = 0;
}

double Printer::Width() {
    Require();
    int orientation = m_document ? m_document->Orientation() : m_orientation;
    return orientation == vbPRORLandscape ? kPaperHeight : kPaperWidth;
}

double Printer::Height() {
    Require();
    int orientation = m_document ? m_document->Orientation() : m_orientation;
    return orientation == vbPRORLandscape ? kPaperWidth : kPaperHeight;
}

double Printer::ScaleWidth() { return Width() - 2 * kMargin; }
double Printer::ScaleHeight() { return Height() - 2 * kMargin; }

int Printer::Orientation() {
    Require();
    return m_orientation;
}

void Printer::SetOrientation(int orientation) {
    Require();
    if (orientation != vbPRORPortrait && orientation != vbPRORLandscape) {
        throw VbError(vberr::kInvalidPropertyValue, "Printer", "Invalid property value");
    }
    m_orientation = orientation;
}

double Printer::CurrentX() {
    Require();
    return m_current_x;
}
double Printer::CurrentY() {
    Require();
    return m_current_y;
}
void Printer::SetCurrentX(double x) {
    Require();
    m_current_x = x;
}
void Printer::SetCurrentY(double y) {
    Require();
    m_current_y = y;
}

std::string Printer::FontName() {
    Require();
    return m_font.name;
}
double Printer::FontSize() {
    Require();
    return m_font.size;
}
bool Printer::FontBold() {
    Require();
    return m_font.bold;
}
bool Printer::FontItalic() {
    Require();
    return m_font.italic;
}
bool Printer::FontUnderline() {
    Require();
    return m_font.underline;
}
void Printer::SetFontName(const std::string& name) {
    Require();
    m_font.name = name;
}
void Printer::SetFontSize(double points) {
    Require();
    if (!(points > 0) || points > 2160) throw VbError(vberr::kInvalidPropertyValue, "Printer", "Invalid property value");
    m_font.size = points;
}
void Printer::SetFontBold(bool on) {
    Require();
    m_font.bold = on;
}
void Printer::SetFontItalic(bool on) {
    Require();
    m_font.italic = on;
}
void Printer::SetFontUnderline(bool on) {
    Require();
    m_font.underline = on;
}

template <class Draw>
void Printer::DrawOnPage(Draw draw) {
    gfx::Dc& dc = EnsureDocument().Pdf().Page();
    gfx::Point origin = dc.Origin();
    std::optional<gfx::Rect> clip = dc.Clip();
    gfx::Font font = dc.GetFont();
    dc.SetOrigin({0, 0});
    dc.ClearClip();
    dc.SetFont(m_font);
    draw(dc);
    dc.SetFont(font);
    dc.SetOrigin(origin);
    if (clip) {
        dc.SetClip(*clip);
    } else {
        dc.ClearClip();
    }
}

namespace {

// The lines of a printed text: CR LF, a lone LF or a lone CR end a line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

void Printer::Print(std::string_view text, bool newline) {
    Require();
    std::vector<std::string_view> lines = SplitLines(text);
    DrawOnPage([&](gfx::Dc& dc) {
        const double line_height = dc.Metrics().height * kTwipsPerPixel;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            gfx::Rect at = PageRect(m_current_x, m_current_y, 0, 0);
            if (!lines[i].empty()) dc.TextOut(at.left, at.top, lines[i], gfx::Rgb(0, 0, 0));
            bool last = i + 1 == lines.size();
            if (!last || newline) {
                m_current_x = 0;
                m_current_y += line_height;
            } else {
                m_current_x += dc.MeasureText(lines[i]).cx * kTwipsPerPixel;
            }
        }
    });
}

double Printer::TextWidth(std::string_view text) {
    Require();
    m_measure->SetFont(m_font);
    int widest = 0;
    for (std::string_view line : SplitLines(text)) widest = std::max(widest, m_measure->MeasureText(line).cx);
    return static_cast<double>(widest) * kTwipsPerPixel;
}

double Printer::TextHeight(std::string_view text) {
    Require();
    m_measure->SetFont(m_font);
    return static_cast<double>(SplitLines(text).size()) * m_measure->Metrics().height * kTwipsPerPixel;
}

void Printer::Line(double x1, double y1, double x2, double y2, std::optional<gfx::Color> color, LineKind kind) {
    Require();
    gfx::Color c = color.value_or(gfx::Rgb(0, 0, 0));
    DrawOnPage([&](gfx::Dc& dc) {
        gfx::Rect a = PageRect(x1, y1, 0, 0);
        gfx::Rect b = PageRect(x2, y2, 0, 0);
        if (kind == LineKind::Line) {
            dc.Line(a.left, a.top, b.left, b.top, c);
            return;
        }
        // Boxes include both corners.
        gfx::Rect box{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.left, b.left) + 1,
                      std::max(a.top, b.top) + 1};
        if (kind == LineKind::FilledBox) {
            dc.FillRect(box, c);
        } else {
            dc.FrameRect(box, c);
        }
    });
    m_current_x = x2;
    m_current_y = y2;
}

void Printer::PaintPicture(const gfx::Bitmap& picture, double x, double y, std::optional<double> width,
                           std::optional<double> height) {
    Require();
    if (picture.IsEmpty()) throw VbError(vberr::kInvalidPicture, "Printer", "Invalid picture");
    double w = width.value_or(static_cast<double>(picture.Width()) * kTwipsPerPixel);
    double h = height.value_or(static_cast<double>(picture.Height()) * kTwipsPerPixel);
    DrawOnPage([&](gfx::Dc& dc) {
        gfx::Rect dst = PageRect(x, y, w, h);
        if (!dst.IsEmpty()) dc.StretchBlt(dst, picture, picture.Bounds());
    });
}

void Printer::PaintPicture(const Picture& picture, double x, double y, std::optional<double> width,
                           std::optional<double> height) {
    if (!picture) {
        Require();
        throw VbError(vberr::kInvalidPicture, "Printer", "Invalid picture");
    }
    PaintPicture(*picture, x, y, width, height);
}

void Printer::NewPage() {
    EnsureDocument().Pdf().NewPage();
    ResetPosition();
}

std::optional<std::string> Printer::EndDoc() {
    Require();
    ResetPosition();
    if (!m_document) return std::nullopt;
    std::unique_ptr<Document> document = std::move(m_document);
    return document->Deliver();
}

void Printer::KillDoc() {
    Require();
    ResetPosition();
    m_document.reset();
}

int Printer::Page() {
    Require();
    if (!m_document) return 1;
    return std::max(1, m_document->Pdf().PageCount());
}

gfx::Dc& Printer::PageDc() { return EnsureDocument().Pdf().Page(); }

gfx::Rect Printer::PageRect(double x, double y, double width, double height) const {
    const int margin = kMargin / kTwipsPerPixel;
    int left = margin + Pixels(x);
    int top = margin + Pixels(y);
    return {left, top, margin + Pixels(x + width), margin + Pixels(y + height)};
}

void RemoveLeftPrintouts() { RemoveLeftTemporaryFiles(TempFolder(), kPrintoutPrefix, kPrintoutSuffix); }

Printer& GetPrinter() {
    static Printer printer;
    return printer;
}

}  // namespace vek::forms
