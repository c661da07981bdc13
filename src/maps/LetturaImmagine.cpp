// Picture files read and decoded off the UI thread.
#include "maps/LetturaImmagine.h"

#include <algorithm>
#include <utility>

#include "maps/CacheImmaginiCarta.h"
#include "platform/gfx/Gfx.h"

namespace vek::maps {

namespace {

using Outcome = player::FileRead::Outcome;

// On the reading thread: the copies of `letta`'s picture at the sizes `ridotte` answers,
// each made once, none as large as the picture.
void Riduci(ImmagineLetta& letta, const DimensioniRidotte& ridotte) {
    if (!ridotte || !letta.immagine || letta.immagine->IsEmpty()) return;
    const gfx::Bitmap& intera = *letta.immagine;
    for (const gfx::Size& d : ridotte({intera.Width(), intera.Height()})) {
        if (d.cx <= 0 || d.cy <= 0 || (d.cx >= intera.Width() && d.cy >= intera.Height())) continue;
        const bool fatta = std::any_of(letta.ridotte.begin(), letta.ridotte.end(),
                                       [&d](const ImmagineLetta::Ridotta& r) { return r.dimensione == d; });
        if (!fatta) letta.ridotte.push_back({d, forms::MakePicture(gfx::ScaleFiltered(intera, d.cx, d.cy))});
    }
}

// On the reading thread: the picture, or the error gfx::LoadPicture raises for the same
// file.
ImmagineLetta Decodifica(const std::string& percorso, const std::uint8_t* data, std::size_t size, Outcome esito) {
    ImmagineLetta letta;
    try {
        switch (esito) {
            case Outcome::Missing:
            case Outcome::Unopenable:
                throw VbError(vberr::kFileNotFound, "LoadPicture", "File non trovato: " + percorso);
            case Outcome::Failed:
                throw VbError(vberr::kDeviceIoError, "LoadPicture", "Errore di lettura del file " + percorso);
            case Outcome::TooLarge:
                throw VbError(vberr::kInvalidPicture, "LoadPicture", "Immagine non valida (file troppo grande)");
            case Outcome::Empty:
            case Outcome::Whole:
                letta.immagine = forms::MakePicture(gfx::DecodePicture(data, size));
                break;
        }
    } catch (const VbError& e) {
        letta.errore = e;
    }
    return letta;
}

}  // namespace

forms::Picture ImmagineGiaLetta(const std::string& percorso) {
    const auto firma = CacheImmaginiCarta::FirmaDi(percorso);
    return firma ? CacheImmaginiCarta::Globale().Trova(percorso, *firma) : nullptr;
}

std::unique_ptr<player::FileRead> LeggiImmagine(const forms::Control& chi, const std::string& percorso,
                                                std::function<void(ImmagineLetta&&)> arrivo,
                                                DimensioniRidotte ridotte) {
    // The version of the file read, for the cache.
    const auto firma = CacheImmaginiCarta::FirmaDi(percorso);
    return player::FileRead::Then<ImmagineLetta>(
        chi, percorso, gfx::kMaxPictureFileBytes,
        [percorso, ridotte = std::move(ridotte)](const std::uint8_t* data, std::size_t size, Outcome esito) {
            ImmagineLetta letta = Decodifica(percorso, data, size, esito);
            Riduci(letta, ridotte);
            return letta;
        },
        [percorso, firma, arrivo = std::move(arrivo)](ImmagineLetta&& letta) {
            if (firma && letta.immagine) CacheImmaginiCarta::Globale().Tieni(percorso, *firma, letta.immagine);
            arrivo(std::move(letta));
        });
}

}  // namespace vek::maps
