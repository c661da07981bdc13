// The copy and print service: registrations, the copy to the clipboard, the media
// window's button states and the RTF texts copies and printouts are composed with.
#include "articles/ModCopiaeStampa.h"

#include <array>
#include <cctype>
#include <string_view>

#include "articles/FrmCopiaeStampa.h"
#include "articles/VekTextCtrl.h"
#include "common/FailureProtocol.h"
#include "common/Windows1252.h"
#include "platform/forms/Canvas.h"
#include "platform/forms/ClipboardObject.h"
#include "platform/forms/Image.h"
#include "platform/grid/Grid.h"
#include "platform/richtext/RichTextEngine.h"

namespace vek {

namespace {

// Remembers what the next copy works on and builds the RTF that goes with it. Windows register a
// text engine, a medium or a caption in one shared record; CopiaeStampa_Copia then empties the
// clipboard and goes by kind to the medium or to the text. A medium is put on the clipboard
// directly, while a text is first composed in the staging engine with heading and footer and
// leaves it through CopiaSulClipboard, which adds the page settings. Registration must come before
// the request, and weak entries are locked only when they are used.
struct Registrazioni {
    std::weak_ptr<richtext::RichTextEngine> testo;
    OggettoMultimediale media;
    std::weak_ptr<richtext::RichTextEngine> didascalia;
};

// Created on first use and shared by every registration and copy: a new registration replaces the
// earlier one in its slot and leaves the other two alone.
Registrazioni& Slot() {
    static Registrazioni r;
    return r;
}

constexpr std::string_view kIntestazioneCopia =
    "{\\rtf1\\ansi\\deff0\\deflang1040{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}{\\f1\\froman Times New "
    "Roman;}{\\f2\\froman Symbol;}}\\uc1\\pard\\ulnone\\b\\f0\\fs28 Lemma\\b0\\fs20\\par}";
constexpr std::string_view kIntestazioneStampa =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1040{\\fonttbl {\\f0\\fswiss\\fprq2\\fcharset0 "
    "Arial;}}\\uc1\\pard\\ulnone\\b\\f0\\fs28 Lemma\\b0\\fs20\\par} ";
constexpr std::string_view kAperturaPiePagina =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl {\\f0\\fswiss\\fprq2\\fcharset0 "
    "Arial;}}\\uc1\\pard\\qc\\ulnone\\b\\i\\f0\\fs16 ";
constexpr std::string_view kSeparatoreIntestazione = " \\par ";
constexpr std::string_view kSeparatorePiePagina = "\\par \\par \\par ";

std::string SenzaLemma(std::string_view rtf) {
    std::string out(rtf);
    // The search resumes at the same position because the erase has moved the rest of the text
    // there. The heading keeps its paragraph and formatting and loses just the word.
    for (std::size_t at = out.find("Lemma"); at != std::string::npos; at = out.find("Lemma", at)) out.erase(at, 5);
    return out;
}

// Plain text as RTF text: the three special characters escaped, everything past ASCII as
// a Windows-1252 \'hh.
std::string TestoInRtf(const std::string& utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Converting to Windows-1252 first makes every character one byte, which is what a \'hh escape
    // can hold.
    for (char ch : Utf8ToWindows1252(utf8)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\' || c == '{' || c == '}') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (c >= 0x80 || c < 0x20) {
            // "è" is byte E8 and becomes \'e8: the shift gives the first digit, the mask the
            // second. Control characters take the same road, so a line feed becomes \'0a.
            out += "\\'";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

// The engine's copy, with the copied document saying the page it was formatted for.
class CopiaSulClipboard : public richtext::ClipboardTarget {
public:
    void SetText(const std::string& utf8) override { forms::Clipboard().SetText(utf8); }
    void SetRtf(const std::string& rtf) override {
        // Gives "\paperw12240\margl720\margr720". The text needs no closing space, since the
        // backslash or brace that follows it ends the last number.
        static const std::string kPagina = "\\paperw" + std::to_string(kLarghezzaPaginaCopia) + "\\margl" +
                                           std::to_string(kMarginiCopia) + "\\margr" + std::to_string(kMarginiCopia);
        std::string out = rtf;
        // Document settings go after the font and colour tables, before the first paragraph.
        std::size_t at = out.find("\\pard");
        // Without a \pard the settings go before the last character, normally the document's
        // closing brace, so that they stay inside the group; an empty text takes them at 0.
        if (at == std::string::npos) at = out.empty() ? 0 : out.size() - 1;
        out.insert(at, kPagina);
        forms::Clipboard().SetText(out, forms::vbCFRTF);
    }
};

void CopiaMedia() {
    forms::ClipboardObject& clipboard = forms::Clipboard();
    const OggettoMultimediale& media = Slot().media;
    if (const auto* immagine = std::get_if<forms::Picture>(&media)) {
        // The picture of a sound player.
        if (*immagine) clipboard.SetData(*immagine);
        return;
    }
    const auto* controllo = std::get_if<std::weak_ptr<forms::Control>>(&media);
    // Locking holds the control for the whole copy. An empty slot, a text engine or a control
    // already gone all give null here, and the clipboard stays as the caller emptied it.
    std::shared_ptr<forms::Control> oggetto = controllo ? controllo->lock() : nullptr;
    if (!oggetto) return;
    if (auto* griglia = dynamic_cast<grid::Grid*>(oggetto.get())) {
        // The whole used range, from the first cell to the last column and row.
        RunSteps("CopiaeStampa_Copia", {
            [&] {
                // The corners and block mode must stand before the select action, which works on
                // them; block mode is turned off again only after the copy action.
                griglia->SetCol(1);
                griglia->SetRow(1);
                griglia->SetCol2(griglia->MaxCols());
                griglia->SetRow2(griglia->MaxRows());
                griglia->SetBlockMode(true);
            },
            [&] { griglia->SetAction(grid::kActionSelectBlock); },
            [&] { griglia->SetAction(grid::kActionNone); },
            [&] { griglia->SetAction(grid::kActionClipboardCopy); },
            [&] { griglia->SetBlockMode(false); },
        });
        return;
    }
    // Any other object: its Image, failing that its Picture; nothing when it has neither.
    IgnoraErrori([&] {
        forms::Picture picture = ImmagineDelControllo(*oggetto, PreferenzaImmagine::Image);
        if (picture) clipboard.SetData(picture);
    });
}

void CopiaTesto(std::int32_t tipo, const std::string& titolo) {
    std::shared_ptr<richtext::RichTextEngine> sorgente = Slot().testo.lock();
    // With no live text engine nothing is composed, so the staging window is not touched either.
    if (!sorgente) return;
    // Filled in by the second step and used by the later ones through their reference captures, so
    // the order of the steps matters.
    richtext::RichTextEngine* staging = nullptr;
    std::string documento;
    RunSteps("CopiaeStampa_Copia", {
        [&] { sorgente->SetSelFType(richtext::kFormatRtf); },
        [&] {
            staging = &FrmCopiaeStampa::Caricata().testo();
            // The same staging engine serves one copy after another, so what the last one left
            // must go before the new document is set.
            staging->Clear();
            staging->SetDocumentFormat(richtext::kFormatRtf);
        },
        [&] { staging->SetHeaderText(0, titolo.empty() ? std::string() : RigaTitoloCopia(titolo)); },
        [&] { staging->SetFooterText(0, std::string(kSeparatorePiePagina) + DocumentoPiePagina()); },
        [&] {
            // The order is heading, separator, source text, three paragraph ends, footer. Any kind
            // other than the selection takes the whole text, but the caller lets only the two text
            // kinds through.
            documento = IntestazioneCopia() + std::string(kSeparatoreIntestazione) +
                        (tipo == kCopiaSelezione ? sorgente->SelFText() : sorgente->FText()) +
                        std::string(kSeparatorePiePagina) + DocumentoPiePagina();
            staging->SetFText(documento);
        },
        [&] { staging->SetFText(SostituisciFs4000(staging->FText())); },
        [&] {
            staging->SetSelStart(0);
            // The length is that of the RTF text, markup included, not a count of visible
            // characters.
            staging->SetSelLength(static_cast<int>(staging->FText().size()));
        },
        [&] {
            // These are the same constants CopiaSulClipboard writes into the RTF, so the
            // formatting and the page the document declares agree. The width has to be set before
            // it is applied.
            staging->SetMargins(kMarginiCopia, kMarginiCopia);
            staging->SetFormattingWidth(kLarghezzaPaginaCopia);
            staging->ApplyFormattingWidth();
        },
        [&] {
            CopiaSulClipboard clipboard;
            staging->Copy(clipboard);
        },
    });
}

// Copy and print buttons by the first character of a medium's code.
struct VisibilitaPulsanti {
    char tipo;
    bool copia;
    bool stampa;
};
// A first character not listed here gets neither button; '6' is the one kind that can be copied
// but not printed. The array's size is written out, so a new row means raising it too.
constexpr std::array<VisibilitaPulsanti, 6> kVisibilita{{
    {'1', true, true}, {'2', true, true}, {'7', true, true}, {'8', true, true}, {'A', true, true}, {'6', true, false},
}};

// The pointer leads into the constant table, so it stays valid and must not be freed; null means
// no row matches.
const VisibilitaPulsanti* VisibilitaDi(const std::string& codice) {
    if (codice.empty()) return nullptr;
    for (const VisibilitaPulsanti& v : kVisibilita)
        if (v.tipo == codice.front()) return &v;
    return nullptr;
}

}  // namespace

std::shared_ptr<richtext::RichTextEngine> MotoreDellaVista(VekTextCtrl& vista) {
    // Asking through weak_from_this gives null for a view no shared pointer holds, where
    // shared_from_this would throw.
    std::shared_ptr<forms::Control> proprietario = vista.weak_from_this().lock();
    if (!proprietario) return nullptr;
    // This shares ownership of the view while pointing at the engine inside it. A weak pointer
    // made from it therefore expires with the view, although the engine has no count of its own.
    return std::shared_ptr<richtext::RichTextEngine>(proprietario, &vista.alltext());
}

void CopiaeStampa_OggettoTesto(std::weak_ptr<richtext::RichTextEngine> oggetto) { Slot().testo = std::move(oggetto); }
// The shared pointer lasts only for this call; the slot keeps a weak one, so registering does not
// hold the view open.
void CopiaeStampa_OggettoTesto(VekTextCtrl& vista) { CopiaeStampa_OggettoTesto(MotoreDellaVista(vista)); }
void CopiaeStampa_OggettoMultimediale(OggettoMultimediale oggetto) { Slot().media = std::move(oggetto); }
void CopiaeStampa_OggettoMultimediale(VekTextCtrl& vista) {
    // Made a weak engine pointer first, so that the variant takes its text engine alternative.
    // CopiaMedia copies pictures and controls only and passes over this one.
    CopiaeStampa_OggettoMultimediale(std::weak_ptr<richtext::RichTextEngine>(MotoreDellaVista(vista)));
}
void CopiaeStampa_OggettoDidascalia(std::weak_ptr<richtext::RichTextEngine> oggetto) {
    Slot().didascalia = std::move(oggetto);
}

std::shared_ptr<richtext::RichTextEngine> CopiaeStampa_TestoRegistrato() { return Slot().testo.lock(); }
const OggettoMultimediale& CopiaeStampa_MediaRegistrato() { return Slot().media; }
std::shared_ptr<richtext::RichTextEngine> CopiaeStampa_DidascaliaRegistrata() { return Slot().didascalia.lock(); }

void CopiaeStampa_Copia(std::int32_t tipo, const std::string& titolo) {
    // The clipboard is emptied before the kind or the source is looked at, so an unknown kind or a
    // source that has gone leaves it empty and not with an older copy.
    if (RunStep("CopiaeStampa_Copia", [] { forms::Clipboard().Clear(); }) == Flow::Exit) return;
    if (tipo == kCopiaMedia) {
        CopiaMedia();
    } else if (tipo == kCopiaTesto || tipo == kCopiaSelezione) {
        CopiaTesto(tipo, titolo);
    }
}

bool CopiaeStampa_StatoVisibilitaPulsanteCopia(const std::string& codice_media) {
    const VisibilitaPulsanti* v = VisibilitaDi(codice_media);
    return v != nullptr && v->copia;
}

bool CopiaeStampa_StatoVisibilitaPulsanteStampa(const std::string& codice_media) {
    const VisibilitaPulsanti* v = VisibilitaDi(codice_media);
    return v != nullptr && v->stampa;
}

forms::Picture ImmagineDelControllo(const forms::Control& oggetto, PreferenzaImmagine preferenza) {
    // A canvas has two pictures: the preferred one is tried first and the other stands in when it
    // is null, so null comes back only when both are missing.
    if (const auto* canvas = dynamic_cast<const forms::Canvas*>(&oggetto)) {
        forms::Picture first = preferenza == PreferenzaImmagine::Image ? canvas->Image() : canvas->GetPicture();
        if (first) return first;
        return preferenza == PreferenzaImmagine::Image ? canvas->GetPicture() : canvas->Image();
    }
    if (const auto* image = dynamic_cast<const forms::Image*>(&oggetto)) return image->GetPicture();
    if (const auto* fx = dynamic_cast<const FXImagePerStampa*>(&oggetto)) return fx->Picture();
    return nullptr;
}

std::string IntestazioneCopia() { return SenzaLemma(kIntestazioneCopia); }
std::string IntestazioneStampa() { return SenzaLemma(kIntestazioneStampa); }

// The opening constant leaves its group open and the brace added here closes it; the two must be
// changed together.
std::string DocumentoPiePagina() { return std::string(kAperturaPiePagina) + TestoInRtf(kRigaPiePagina) + "\\f1\\par}"; }

std::string RigaTitoloCopia(const std::string& titolo) {
    // A fragment without braces or font table of its own: \f0 means whatever font the receiving
    // document has under that number. \fs counts half points, so 16 is 8 points.
    return "\\uc1\\pard\\qc\\b\\i\\f0\\fs16 " + TestoInRtf(titolo) + "\\par";
}

// Takes the text by value and edits that copy, so the caller's string is unchanged. "\fs4000 abc"
// becomes "\fs20 abc".
std::string SostituisciFs4000(std::string rtf) {
    static constexpr std::string_view kDa = "\\fs4000";
    for (std::size_t at = rtf.find(kDa); at != std::string::npos; at = rtf.find(kDa, at)) {
        const std::size_t end = at + kDa.size();
        // Only the whole control word: "\fs40001" is another size.
        if (end < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[end]))) {
            // Moving past the match is needed before going on, or the next search would find the
            // same place for ever.
            at = end;
            continue;
        }
        rtf.replace(at, kDa.size(), "\\fs20");
        // Five is the length of "\fs20"; the search goes on right after it.
        at += 5;
    }
    return rtf;
}

}  // namespace vek
