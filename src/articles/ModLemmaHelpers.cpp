// The rich-text helpers shared by the article document, the text views and the panes
// that show captions and entries.
#include "articles/ModLemmaHelpers.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "articles/ModLemma.h"
#include "common/FailureProtocol.h"
#include "common/MessagePresenter.h"
#include "common/TextHelpers.h"
#include "common/Windows1252.h"
#include "platform/base/VbError.h"
#include "platform/forms/TextBox.h"
#include "platform/richtext/RichTextEngine.h"
#include "shell/FrmPrincipale.h"
#include "startup/BitmapDaFile.h"

namespace vek {

namespace {

constexpr std::array<std::int32_t, 8> kScala = {8, 12, 16, 20, 24, 28, 32, 36};

struct ColonnaIcona {
    std::string_view tipo;
    std::int16_t colonna;
};

constexpr std::array<ColonnaIcona, 12> kColonneIcone = {{
    {"1", 2}, {"2", 2}, {"3", 1}, {"4", 4}, {"5", 5}, {"6", 8},
    {"7", 9}, {"9", 12}, {"A", 10}, {"B", 11}, {"H", 7}, {"Q", 3},
}};

constexpr std::string_view kFontTabella =
    "{\\f2\\froman Symbol;}{\\f3\\fnil Lucida Bright Math Symbol;}{\\f4\\fnil Lucida Bright Math Extension;}"
    "{\\f5\\fnil Wingdings;}{\\f6\\fnil Lucida Bright Math Italic;}{\\f7\\fnil Lucida Blackletter;}}"
    "{\\colortbl;\\red255\\green0\\blue0;\\red255\\green255\\blue255;\\red191\\green0\\blue0;}";

std::string Intestazione(std::string_view carattere) {
    std::string s = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman ";
    s.append(carattere);
    s += ";}{\\f1\\froman ";
    s.append(carattere);
    s += ";}";
    s.append(kFontTabella);
    return s;
}

// The number of the failure of one insertion, 0 when it went in.
std::int32_t ProvaInserimento(richtext::RichTextEngine& engine, const std::string& testo) {
    try {
        engine.SetObjectInsert(testo);
        return 0;
    } catch (const VbError& e) {
        return e.number;
    }
}

}  // namespace

std::int32_t Lem_GetFontScale(std::int32_t base, std::int32_t passi) {
    // A base off the ladder counts as the largest entry not above it.
    const auto it = std::upper_bound(kScala.begin(), kScala.end(), base);
    const std::int64_t da = it == kScala.begin() ? 0 : std::distance(kScala.begin(), it) - 1;
    const std::int64_t a = std::clamp<std::int64_t>(da + passi, 0, static_cast<std::int64_t>(kScala.size()) - 1);
    return kScala[static_cast<std::size_t>(a)];
}

std::int16_t DaTipoMediaAIndiceIConaMedia(const std::string& tipo) {
    for (const ColonnaIcona& riga : kColonneIcone) {
        if (riga.tipo == tipo) return riga.colonna;
    }
    Presenter().MsgBox("Tipo media non supportato: " + tipo, vbOKOnly, "");
    return 1;
}

std::string TestoPianoInRTF(std::string_view testo) {
    static constexpr char kCifre[] = "0123456789abcdef";
    std::string out;
    out.reserve(testo.size() + 16);
    const auto byte_in_rtf = [&](unsigned char b) {
        if (b == '\\' || b == '{' || b == '}') {
            out.push_back('\\');
            out.push_back(static_cast<char>(b));
        } else if (b < 0x80) {
            out.push_back(static_cast<char>(b));
        } else {
            out += "\\'";
            out.push_back(kCifre[b >> 4]);
            out.push_back(kCifre[b & 15]);
        }
    };
    for (const char c : Utf8ToWindows1252(testo)) byte_in_rtf(static_cast<unsigned char>(c));
    return out;
}

std::string TrasformaInviiInBarraPar(const std::string& testo) {
    std::string out = testo;
    sostituisci(out, "\r", " \\par ");
    return out;
}

std::string TrasformaTestoInRTF(const std::string& testo, bool arial) {
    const std::string corpo = TrasformaInviiInBarraPar(TestoPianoInRTF(testo));
    if (arial) return Intestazione("Arial") + "\\f0\\fs18 " + corpo + "}";
    return Intestazione("Times New Roman") + corpo + "}";
}

std::optional<std::string> ParolaPerRicerca(std::string_view parola) {
    std::string s = TrimSpazi(std::string(parola));
    if (s.empty()) return std::nullopt;
    for (const char tolto : {'(', ')', '.', ','}) std::erase(s, tolto);
    return s;
}

void EseguiRicercaTestoDoppioClick(const std::string& parola) {
    const std::optional<std::string> testo = ParolaPerRicerca(parola);
    if (!testo) return;
    RunStep("EseguiRicercaTestoDoppioClick", [&] {
        if (!FrmPrincipale::HasInstance()) return;
        forms::TextBox* casella = FrmPrincipale::Instance().TxtRicerca();
        if (!casella) return;
        casella->SetText(*testo);
        // The caret follows the new text, as after typing it (a start past the end stops at it).
        casella->SetSelStart(static_cast<int>(casella->Text().size()));
    });
}

void InserimentoImmagineInAllText(richtext::RichTextEngine& engine, const std::string& file) {
    constexpr std::string_view kProcedura = "InserimentoImmagineInAllText";
    if (ProvaInserimento(engine, "atxpic:" + file) != vberr::kRichTextRefused) return;
    std::string immagine = file;
    const bool bitmap = immagine.size() >= 3 && UCase(immagine.substr(immagine.size() - 3)) == "BMP";
    if (!bitmap) {
        RunStep(kProcedura, [&] { immagine = DaJpgABmp(immagine); });
        if (immagine.empty()) return;
    }
    InserisciConClassiOggetto(
        engine, immagine, [&] { RunStep(kProcedura, [&] { engine.SetSelLength(1); }); },
        [](std::int32_t errore) { return errore > 0; });
}

void InserisciConClassiOggetto(richtext::RichTextEngine& engine, const std::string& file,
                               const std::function<void()>& seleziona,
                               const std::function<bool(std::int32_t)>& avanti) {
    constexpr std::array<std::string_view, 4> kClassi = {"Pbrush*", "MSPaint*", "stdpicture*", "*"};
    for (const std::string_view classe : kClassi) {
        seleziona();
        const std::int32_t errore = ProvaInserimento(engine, std::string(classe) + file);
        if (errore == 0 || !avanti(errore)) return;
    }
}

}  // namespace vek
