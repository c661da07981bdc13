// Article bodies through the tag pass: the body is loaded into a text view as an article
// file would be, and every tag is interpreted. Whatever the tags, the pass ends, the tables
// agree with the view (one bookmark per medium, positions inside the text), and nothing
// crashes. Bodies stay under the progress-bar size so runs stay fast.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "articles/CLemma.h"
#include "articles/VekTextCtrl.h"
#include "common/LogFile.h"
#include "common/MessagePresenter.h"
#include "platform/richtext/RichTextEngine.h"

namespace {

// Answers every question by going on, so a failure never ends the run.
class Continua : public vek::MessagePresenter {
public:
    std::optional<std::int32_t> MostraMessaggio(const vek::RichiestaMessaggio&) override { return 6; }
    std::optional<std::int32_t> MsgBox(std::string_view, std::int32_t, std::string_view) override { return 6; }
    std::int16_t MousePointer() const override { return 0; }
    void SetMousePointer(std::int16_t) override {}
};

constexpr std::size_t kMassimo = 16000;

const std::string& FileDiProva() {
    static const std::string file =
        (std::filesystem::temp_directory_path() / ("fuzz_tag_" + std::to_string(getpid()) + ".rtf")).string();
    return file;
}

// The failures a run reports (media tags without a media table) go to a log of its own,
// kept small.
void TieniPiccoloIlLog() {
    const std::filesystem::path log = vek::CartellaLogDiRiserva() / std::string(vek::kNomeFileLog);
    std::error_code ec;
    if (std::filesystem::file_size(log, ec) > (1u << 20)) std::filesystem::remove(log, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::filesystem::path stato =
        std::filesystem::temp_directory_path() / ("fuzz_tag_state_" + std::to_string(getpid()));
    std::filesystem::create_directories(stato);
    setenv("XDG_STATE_HOME", stato.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMassimo) return 0;
    static Continua presenter;
    vek::SetMessagePresenter(&presenter);
    {
        std::ofstream out(FileDiProva(), std::ios::binary | std::ios::trunc);
        out << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs20 ";
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        out << "}";
    }
    auto vista = std::make_shared<vek::VekTextCtrl>();
    vek::CLemma lemma;
    (void)lemma.ParseLemma(*vista, FileDiProva(), false);
    vek::richtext::RichTextEngine& e = vista->alltext();
    const int n = e.TextLength();
    if (e.SelStart() != 0 || e.SelLength() != 0) __builtin_trap();
    // Every medium has its bookmark, and every entry stands inside the text.
    std::int32_t media = 0;
    for (const auto& voce : lemma.Struttura()) {
        if (voce.Posizione < 0 || voce.Posizione > n) __builtin_trap();
        if (voce.TipoVoce == "M") ++media;
    }
    if (media != vista->MaxIndexMediaBookmark() + 1) __builtin_trap();
    vek::SetMessagePresenter(nullptr);
    TieniPiccoloIlLog();
    return 0;
}
