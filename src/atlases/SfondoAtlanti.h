// The background of the object atlases and of the human-body atlas: a vertical bar bitmap
// repeated across the host window, with the atlas's home bitmap centred over it, both
// painted on the host's window frame. The background window and the object atlas window
// compose it each on its own surface. Sizes in twips.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

namespace forms {
class PictureBox;
}
class FinestraZEL2001;

// One copy of the bar: painted at (x, y), taken from the bitmap's band that starts
// `sorgente_y` twips below its top, `larghezza` wide and `altezza` high, unscaled.
struct CopiaBarra {
    std::int32_t x = 0, y = 0;
    std::int32_t sorgente_y = 0;
    std::int32_t larghezza = 0, altezza = 0;
    bool operator==(const CopiaBarra&) const = default;
};

// The copies of a bar `w` x `h` twips across a host `larghezza_host` twips wide:
// larghezza_host \ w + 1 of them from the left edge, so the last one always reaches the
// right edge. A bar taller than the main window (`altezza_principale`) gives up its top
// and bottom evenly, so its middle band of the main window's height is used; a shorter
// one is painted whole. The copies stand `liberi_sopra` pixels (of `tppy` twips) above
// the frame's top. A bar with no width gives no copies.
std::vector<CopiaBarra> CopieBarra(std::int32_t larghezza_host, std::int32_t w, std::int32_t h,
                                   std::int32_t altezza_principale, std::int32_t tppy, std::int32_t liberi_sopra);

// Where the home bitmap `w` x `h` goes: centred across, and down the host less the
// pixels left free above the frame and one more.
struct PosizioneHome {
    double x = 0, y = 0;
};
PosizioneHome PosizioneHomeSfondo(double larghezza_host, double altezza_host, std::int32_t w, std::int32_t h,
                                  std::int32_t tppy, std::int32_t liberi_sopra);

// The names of the two bitmaps of the atlas `prefisso` on disc `disco`.
std::string NomeBarraSfondo(std::int32_t disco, const std::string& prefisso);
std::string NomeHomeSfondo(std::int32_t disco, const std::string& prefisso);

// Composes the background on `cornice` of a host `larghezza_host` x `altezza_host` twips,
// loading the two bitmaps of atlas `prefisso` on the current disc into the hidden
// self-sizing `pic_varie` one after the other. A missing bar (said by the bitmap loader)
// paints nothing; a missing home bitmap leaves the bar alone. An empty prefix, no atlas
// yet, composes nothing. The two pictures last loaded are kept while their files stay the
// ones read, so that composing the same background again (at a change of size, or on the
// other window) reads neither file again.
void InizializzaSfondo(forms::PictureBox& pic_varie, FinestraZEL2001& cornice, const std::string& prefisso,
                       double larghezza_host, double altezza_host);

}  // namespace vek
