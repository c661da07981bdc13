// The print half of the copy and print service: the request, the picture printout with
// its caption, the text printout over pages, and the engine's printing into a region.
// The engine prints straight onto the program's printer, whose document opens with the
// first thing drawn and ends at EndDoc: there is no print job to start, name or finish
// apart from that document.
#include <cmath>
#include <optional>

#include "articles/FrmCopiaeStampa.h"
#include "articles/GeometriaStampa.h"
#include "articles/ModCopiaeStampa.h"
#include "common/FailureProtocol.h"
#include "common/FineStampa.h"
#include "common/FrmMessaggio.h"
#include "common/MessagePresenter.h"
#include "common/ModDoEvents.h"
#include "common/ModMsgBox.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/Printer.h"
#include "platform/richtext/RichTextEngine.h"
#include "windows/ModFinestre.h"

namespace vek {

namespace {

constexpr int kAttesaRinvioMs = 250;
constexpr std::int32_t kLeftIntestazione = 550;
constexpr std::int32_t kTopIntestazione = 1440 / 3;
constexpr int kSelezionaTutto = 30000000;

struct RichiestaStampa {
    std::int16_t tipo = 0;
    bool chiedi = false;
    std::string titolo;
};

std::optional<RichiestaStampa>& Rinviata() {
    static std::optional<RichiestaStampa> richiesta;
    return richiesta;
}

bool MessaggioAVideo() {
    return forms::DefaultInstance<FrmMessaggio>::Exists() && IsFinestraLoaded(&FrmMessaggio::Instance());
}

// Puts a request off until the program's message box has gone: asking or printing over
// a modal box would hide the question behind it, and dropping the request would lose the
// user's click without a word.
// The tick of the timer that holds a request put off: it runs once the box has gone.
void TmrStampaRinviata_Timer(forms::Timer& timer) {
    if (MessaggioAVideo()) return;
    timer.SetEnabled(false);
    std::optional<RichiestaStampa> r = std::move(Rinviata());
    Rinviata().reset();
    // The end of the tick: on a stop nothing more is touched.
    if (r && !CopiaeStampa_Stampa(r->tipo, r->chiedi, r->titolo)) return;
}

void Rinvia(RichiestaStampa richiesta) {
    Rinviata() = std::move(richiesta);
    forms::Timer* timer = FrmCopiaeStampa::Caricata().TmrStampaRinviata();
    timer->Tick = [timer] { TmrStampaRinviata_Timer(*timer); };
    timer->SetInterval(kAttesaRinvioMs);
    timer->SetEnabled(true);
}

// The picture to print and its size in twips, from what the media slot holds.
struct ImmagineDaStampare {
    forms::Picture picture;
    std::int64_t W = 0;
    std::int64_t H = 0;
};

ImmagineDaStampare ImmagineDelMedia(const OggettoMultimediale& media) {
    ImmagineDaStampare out;
    auto misura = [&out](const forms::Picture& picture, std::int64_t w, std::int64_t h) {
        out.picture = picture;
        out.W = w;
        out.H = h;
    };
    if (const auto* immagine = std::get_if<forms::Picture>(&media)) {
        if (*immagine)
            misura(*immagine, std::int64_t{(*immagine)->Width()} * kTwipsPerPixelStampa,
                   std::int64_t{(*immagine)->Height()} * kTwipsPerPixelStampa);
        return out;
    }
    const auto* controllo = std::get_if<std::weak_ptr<forms::Control>>(&media);
    std::shared_ptr<forms::Control> oggetto = controllo ? controllo->lock() : nullptr;
    if (!oggetto) return out;
    // The object's own size on the screen, in twips.
    misura(ImmagineDelControllo(*oggetto, PreferenzaImmagine::Picture), std::int64_t{oggetto->Bounds().Width()} * kTwipsPerPixelStampa,
           std::int64_t{oggetto->Bounds().Height()} * kTwipsPerPixelStampa);
    return out;
}

Avanti StampaImmagine(const std::string& titolo) {
    Avanti avanti = true;
    forms::Printer& p = forms::GetPrinter();
    FrmCopiaeStampa& form = FrmCopiaeStampa::Caricata();
    FXImagePerStampa* fx = form.FXImage();
    ImmagineDaStampare immagine;
    DimensioniStampa dimensioni;
    RunSteps("CopiaeStampa_Stampa", {
        [&] { form.testo().SetHeaderText(0, titolo); },
        [&] { CopiaeStampa_StampaIntestazione(true); },
        [&] {
            immagine = ImmagineDelMedia(CopiaeStampa_MediaRegistrato());
            fx->SetPicture(immagine.picture);
        },
        [&] {
            dimensioni = AdattaImmagineAllaPagina(immagine.W, immagine.H, std::llround(p.ScaleWidth()),
                                                  std::llround(p.ScaleHeight()));
        },
        [&] {
            const PosizioneStampa at = CentraImmagineNellaPagina(dimensioni, static_cast<std::int32_t>(p.Width()),
                                                                 static_cast<std::int32_t>(p.Height()));
            fx->SetPrinterWidth(dimensioni.w);
            fx->SetPrinterHeight(dimensioni.h);
            fx->SetPrinterLeft(at.left);
            fx->SetPrinterTop(at.top);
        },
        [&] {
            p.Print("");
            fx->SetPrinterHDC(p);
        },
        // The media slot keeps what the window registered: the print control is ours.
        [&] { avanti = StampaDida(); },
    });
    return avanti;
}

}  // namespace

bool CopiaeStampa_StampaRinviata() { return Rinviata().has_value(); }

Avanti CopiaeStampa_Stampa(std::int16_t tipo, bool chiedi, const std::string& titolo) {
    if (MessaggioAVideo()) {
        Rinvia({tipo, chiedi, titolo});
        return !FineDelProgrammaRichiesta();
    }
    if (chiedi && MSGBOX_RichiestaConferma(kDomandaStampa, "") != vbYes) return !FineDelProgrammaRichiesta();

    forms::Printer& p = forms::GetPrinter();
    bool disponibile = true;
    try {
        p.SetCurrentX(0);
    } catch (const VbError& e) {
        disponibile = e.number <= 0;
    }
    if (!disponibile) {
        MSGBOX_Avviso(kAvvisoStampante);
        return !FineDelProgrammaRichiesta();
    }

    Avanti avanti = true;
    RunSteps("CopiaeStampa_Stampa", {
        [&] { p.SetCurrentY(0); },
        [&] { p.SetOrientation(forms::vbPRORPortrait); },
        [&] {
            if (tipo == kStampaImmagine) avanti = StampaImmagine(titolo);
            if (tipo == kStampaTesto) avanti = StampaLemma(false, titolo);
            return Prosegue(avanti);
        },
    });
    return avanti && !FineDelProgrammaRichiesta();
}

void CopiaeStampa_StampaIntestazione(bool solo_vuota) {
    richtext::RichTextEngine* t = nullptr;
    RunSteps("CopiaeStampa_StampaIntestazione", {
        [&] { t = &FrmCopiaeStampa::Caricata().testo(); },
        [&] {
            t->SetFText(solo_vuota ? std::string("\\par ")
                                   : "\\par \\par \\par " + DocumentoPiePagina() + " \\par \\par \\par ");
            t->SetSelStart(0);
            t->SetSelLength(kSelezionaTutto);
            t->SetSelAlignment(richtext::Alignment::Center);
        },
        [&] { t->Move(t->Left(), t->Top(), t->FormattingWidth(), t->Height()); },
        [&] { CopiaeStampa_StampaATX(*t, kLeftIntestazione, kTopIntestazione, 1); },
    });
}

Avanti StampaDida() {
    forms::Printer& p = forms::GetPrinter();
    FrmCopiaeStampa& form = FrmCopiaeStampa::Caricata();
    std::shared_ptr<richtext::RichTextEngine> didascalia = CopiaeStampa_DidascaliaRegistrata();
    richtext::RichTextEngine& dida = form.dida();
    std::int32_t top = 0;
    if (!didascalia) {
        RunStep("StampaDida", [&] { ChiudiDocumentoStampa(); });
        return !FineDelProgrammaRichiesta();
    }
    // The printout is closed whatever the pass before it let in (the close touches no
    // window): the passes' answers go to the caller.
    Avanti avanti = true;
    RunSteps("StampaDida", {
        [&] {
            dida.SetFText(didascalia->FText());
            dida.SetSelStart(0);
            dida.SetSelLength(kSelezionaTutto);
            dida.SetFormattingWidth(static_cast<int>(p.Width()));
            dida.SetSelAlignment(richtext::Alignment::Center);
        },
        [&] {
            const FXImagePerStampa* fx = form.FXImage();
            top = InizioDidascalia(fx->PrinterTop(), fx->PrinterHeight(), static_cast<std::int32_t>(p.Height()));
        },
        [&] { StampaATX(dida, 0, top, 1); },
        [&] { avanti = SafeDoEvents(1); },
        [&] { ChiudiDocumentoStampa(); },
        [&] { avanti = SafeDoEvents(1) && avanti; },
    });
    return avanti;
}

Avanti StampaLemma(bool solo_selezione, const std::string& titolo) {
    forms::Printer& p = forms::GetPrinter();
    std::shared_ptr<richtext::RichTextEngine> sorgente = CopiaeStampa_TestoRegistrato();
    // The window whose text was registered has closed: there is nothing to print.
    if (!sorgente) return !FineDelProgrammaRichiesta();
    richtext::RichTextEngine* t = nullptr;
    // As for the caption: the printout is closed whatever the pass before it let in.
    Avanti avanti = true;
    RunSteps("StampaLemma", {
        [&] { sorgente->SetSelFType(richtext::kFormatRtf); },
        [&] {
            t = &FrmCopiaeStampa::Caricata().testo();
            t->Clear();
            t->SetDocumentFormat(richtext::kFormatRtf);
            t->SetFText(IntestazioneStampa() + " \\par " + (solo_selezione ? sorgente->SelFText() : sorgente->FText()));
        },
        [&] { t->SetFText(SostituisciFs4000(t->FText())); },
        [&] {
            // Every page's heading, as plain text; an empty title leaves none.
            t->SetHeaderText(0, titolo);
            t->SetFooterText(0, "\\par \\par \\par " + DocumentoPiePagina());
        },
        [&] {
            t->SetSelStart(0);
            t->SetSelLength(kSelezionaTutto);
            t->SetMargins(kMargineSinistroStampa, kMargineDestroStampa);
            t->SetFormattingWidth(kLarghezzaStampaTesto);
            t->ApplyFormattingWidth();
        },
        [&] {
            StampaATX(*t, static_cast<std::int32_t>(std::lround(p.CurrentX())),
                      static_cast<std::int32_t>(std::lround((p.CurrentY() + 1) * 1000)), 2);
        },
        [&] { avanti = NormalDoEvents(1); },
        [&] { ChiudiDocumentoStampa(); },
        [&] { avanti = NormalDoEvents(1) && avanti; },
    });
    return avanti;
}

std::int32_t StampaATX(richtext::RichTextEngine& engine, std::int32_t left, std::int32_t top, std::int16_t fattore,
                       bool /*tutto*/) {
    forms::Printer& p = forms::GetPrinter();
    std::int32_t pagine = 0;
    RunSteps("StampaATX", {
        [&] { Presenter().SetMousePointer(vbHourglass); },
        [&] { p.Print(""); },
        [&] {
            const RegioneStampa r = CalcolaRegioneStampa(left, top, fattore, p.ScaleHeight(), p.Width());
            pagine = engine.PrintRegion(p, r.left, r.top, r.Right(), r.Bottom());
        },
        [&] { Presenter().SetMousePointer(vbDefault); },
    });
    return pagine;
}

}  // namespace vek
