// The atlases' background composition.
#include "atlases/SfondoAtlanti.h"

#include "common/FailureProtocol.h"
#include "common/PathHelpers.h"
#include "platform/base/FileIdentity.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/PictureBox.h"
#include "platform/system/Drives.h"
#include "shell/FrmPrincipale.h"
#include "startup/BitmapDaFile.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"
#include "windows/FinestraZEL2001.h"

namespace vek {

namespace {

// A background picture as last loaded, kept while its file stays the one read: the
// background window and the atlas's own window compose the same background, each again at
// every change of its size, and would otherwise read both files anew each time, on a drive
// that may answer each read late.
struct ImmagineTenuta {
    std::string locale;  // the file read
    FileIdentity letta;  // looked at before it was read
    forms::Picture immagine;
};

ImmagineTenuta& BarraTenuta() {
    static ImmagineTenuta tenuta;
    return tenuta;
}

ImmagineTenuta& HomeTenuta() {
    static ImmagineTenuta tenuta;
    return tenuta;
}

// `pic_varie` takes the picture of `nome_file` as ApriBitmap loads it, or as `tenuta` keeps it
// while its file is the one read; the picture it then holds.
forms::Picture ApriTenuta(forms::PictureBox& pic_varie, ImmagineTenuta& tenuta, const std::string& nome_file) {
    const std::string percorso = RitornaPathNameCompletoDaNomeFile(nome_file);
    // A file that is not there is left to the load, which says so.
    if (!IsFile(percorso)) {
        tenuta = {};
        ApriBitmap(pic_varie, nome_file);
        return pic_varie.GetPicture();
    }
    const std::string locale = system::ResolvePath(percorso).string();
    const FileIdentity ora = FileIdentity::At(locale);
    if (tenuta.immagine && tenuta.locale == locale && tenuta.letta.StillIn(ora)) {
        RunStep("ApriBitmap", [&] { pic_varie.SetPicture(tenuta.immagine); });
        return pic_varie.GetPicture();
    }
    ApriBitmap(pic_varie, nome_file);
    tenuta = {locale, ora, pic_varie.GetPicture()};
    return tenuta.immagine;
}

// The main window's inner height, the reference for the bar's band; the screen's height
// while there is no main window.
std::int32_t AltezzaPrincipale() {
    if (FrmPrincipale::HasInstance() && FrmPrincipale::Instance().IsLoaded()) {
        return static_cast<std::int32_t>(FrmPrincipale::Instance().ScaleHeight());
    }
    return forms::Screen().Height();
}

}  // namespace

std::vector<CopiaBarra> CopieBarra(std::int32_t larghezza_host, std::int32_t w, std::int32_t h,
                                   std::int32_t altezza_principale, std::int32_t tppy, std::int32_t liberi_sopra) {
    std::vector<CopiaBarra> copie;
    if (w <= 0 || h <= 0) return copie;
    const std::int32_t eccesso = h - altezza_principale;
    CopiaBarra c;
    if (eccesso > 0) {
        // Integer division truncated toward zero: an odd excess loses its extra twip below.
        c.sorgente_y = eccesso / 2;
        c.altezza = h - eccesso;
    } else {
        // A bar no taller than the main window is painted whole from its top; the frame's
        // own colour shows below it.
        c.sorgente_y = 0;
        c.altezza = h;
    }
    c.larghezza = w;
    c.y = -(tppy * liberi_sopra);
    const std::int32_t k = larghezza_host / w + 1;
    for (std::int32_t i = 1; i <= k; ++i) {
        c.x = (i - 1) * w;
        copie.push_back(c);
    }
    return copie;
}

PosizioneHome PosizioneHomeSfondo(double larghezza_host, double altezza_host, std::int32_t w, std::int32_t h,
                                  std::int32_t tppy, std::int32_t liberi_sopra) {
    return {(larghezza_host - w) / 2, (altezza_host - h - static_cast<double>(tppy) * (liberi_sopra + 1)) / 2};
}

std::string NomeBarraSfondo(std::int32_t disco, const std::string& prefisso) {
    return std::to_string(disco) + "_" + prefisso + "_BarraVerticalePerSfondo.BMP";
}

std::string NomeHomeSfondo(std::int32_t disco, const std::string& prefisso) {
    return std::to_string(disco) + "_" + prefisso + "_Home.bmp";
}

void InizializzaSfondo(forms::PictureBox& pic_varie, FinestraZEL2001& cornice, const std::string& prefisso,
                       double larghezza_host, double altezza_host) {
    if (prefisso.empty()) return;
    const forms::ScreenObject& schermo = forms::Screen();
    const std::int32_t tppx = schermo.TwipsPerPixelX();
    const std::int32_t tppy = schermo.TwipsPerPixelY();
    const std::int32_t liberi = cornice.NumPixelDaLasciareLiberiSopra();

    const forms::Picture barra = ApriTenuta(pic_varie, BarraTenuta(), NomeBarraSfondo(gNumeroCDCorrente, prefisso));
    if (!barra) return;
    const std::int32_t w = barra->Width() * tppx;
    const std::int32_t h = barra->Height() * tppy;
    for (const CopiaBarra& c :
         CopieBarra(static_cast<std::int32_t>(larghezza_host), w, h, AltezzaPrincipale(), tppy, liberi)) {
        cornice.PaintPicture(barra, c.x, c.y, c.larghezza, c.altezza, 0, c.sorgente_y, c.larghezza, c.altezza);
    }

    const forms::Picture home = ApriTenuta(pic_varie, HomeTenuta(), NomeHomeSfondo(gNumeroCDCorrente, prefisso));
    if (!home) return;
    const std::int32_t hw = home->Width() * tppx;
    const std::int32_t hh = home->Height() * tppy;
    const PosizioneHome p = PosizioneHomeSfondo(larghezza_host, altezza_host, hw, hh, tppy, liberi);
    cornice.PaintPicture(home, p.x, p.y);
}

}  // namespace vek
