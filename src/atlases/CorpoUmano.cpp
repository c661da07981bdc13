// The human-body atlas's rules that need no window.
#include "atlases/CorpoUmano.h"

#include <array>

namespace vek {

namespace {

// A row covers a whole range of ids, so hot spots 41 to 46 of panorama 3 share one row that leads
// to 550. A lone hot spot has the same id in both ends.
struct SaltoHotSpot {
    std::int32_t id2;
    std::int32_t primo, ultimo;  // the hot spots' ids, both included
    std::int32_t destinazione;
};

// The hot spots that open another entry, by the panorama they lie on.
constexpr std::array<SaltoHotSpot, 7> kSalti = {{
    {3, 41, 46, 550},
    {4, 254, 254, 150},
    {7, 216, 216, 720},
    {7, 227, 227, 760},
    {7, 236, 236, 740},
    {12, 1, 1, 960},
    {12, 17, 17, 930},
}};

// Cuts the space character only: tabs and line breaks at the ends stay and count as text. A text
// made of spaces alone becomes empty.
std::string SenzaSpaziAgliEstremi(const std::string& testo) {
    const auto inizio = testo.find_first_not_of(' ');
    if (inizio == std::string::npos) return {};
    const auto fine = testo.find_last_not_of(' ');
    return testo.substr(inizio, fine - inizio + 1);
}

}  // namespace

std::optional<std::int32_t> DestinazioneHotSpot(std::int32_t id2, std::int32_t hotspot) {
    for (const SaltoHotSpot& s : kSalti) {
        if (s.id2 == id2 && hotspot >= s.primo && hotspot <= s.ultimo) return s.destinazione;
    }
    return std::nullopt;
}

DisposizioneCorpoUmano DisponiCorpoUmano(std::int32_t scale_left, std::int32_t scale_top, std::int32_t scale_width,
                                         std::int32_t altezza_barra_menu, std::int32_t altezza_utile,
                                         std::int32_t tppx, std::int32_t tppy) {
    const std::int32_t top = scale_top + altezza_barra_menu;
    const std::int32_t disponibile = altezza_utile - top;
    // With 15 twips per pixel, a useful height of 9000 and a top of 600, 8400 twips are left and
    // the panorama is 8400 - 750 = 7650 wide.
    const std::int32_t panorama = disponibile - 50 * tppx;
    DisposizioneCorpoUmano d;
    d.struttura.Left = scale_left;
    d.struttura.Top = top;
    // Integer division truncates toward zero, as the halving must.
    d.struttura.Height = (disponibile - 4 * tppx) / 2;
    // The 9 pixels are the 3 between tree and panorama plus 6 left free at the right edge.
    d.struttura.Width = scale_width - panorama - 9 * tppx;
    d.media.Left = d.struttura.Left + d.struttura.Width + 3 * tppx;
    d.media.Top = top;
    d.media.Width = panorama;
    d.media.Height = disponibile;
    d.testo.Left = d.struttura.Left;
    d.testo.Top = d.struttura.Top + d.struttura.Height + 3 * tppy;
    d.testo.Width = d.struttura.Width;
    d.testo.Height = d.struttura.Height;
    return d;
}

std::vector<std::int32_t> StatiNodo(const std::vector<std::int32_t>& livelli) {
    std::vector<std::int32_t> stati(livelli.size(), 0);
    // Written as i + 1 < size because size() - 1 would wrap around on an empty list. Levels 1, 2,
    // 2, 1 give 1, 0, 0, 0.
    for (std::size_t i = 0; i + 1 < livelli.size(); ++i) {
        if (livelli[i + 1] > livelli[i]) stati[i] = 1;
    }
    return stati;
}

std::optional<std::size_t> IndiceVoce(const std::vector<VoceCorpoUmano>& voci, const std::string& codice) {
    for (std::size_t i = 0; i < voci.size(); ++i) {
        // The position counts from 1, so callers subtract one before indexing. With duplicate
        // codes the first entry wins.
        if (voci[i].Ctr == codice) return i + 1;
    }
    return std::nullopt;
}

std::optional<std::string> DescrizioneDaMostrare(const std::string& corpo) {
    std::string testo = SenzaSpaziAgliEstremi(corpo);
    // Exactly 257 characters still give nothing; 258 are shown.
    if (NumeroCaratteri(testo) <= kLunghezzaMassimaSenzaTesto) return std::nullopt;
    return testo;
}

bool NascondiTestoAlCambio(const std::string& testo_semplice, bool cambio_da_hotspot) {
    return !cambio_da_hotspot || NumeroCaratteri(testo_semplice) < kCaratteriTestoDaTenere;
}

std::size_t NumeroCaratteri(const std::string& testo) {
    std::size_t n = 0;
    for (unsigned char c : testo) {
        // Bytes of the form 10xxxxxx continue a character already counted, so an accented letter
        // stored in two bytes counts once.
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

}  // namespace vek
