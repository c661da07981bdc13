// A control the program draws itself and paints in a disc's colours. The colour painter
// and the disc change reach such a control through this interface alone: each control
// keeps its own colour rule and says how it is repainted.
#pragma once

#include <string_view>

#include "common/ColoriCD.h"

namespace vek {

// The routine a refused colour property is reported under.
inline constexpr std::string_view kRoutineColoriCD = "ImpostaColoriOggettoConColoriCD";

class ControlloDisegnato {
public:
    // What the disc change does to such a control on a window without a CambioCD of its own.
    enum class RidisegnoCambioCD {
        Nessuno,                    // keeps its colours
        SoloColori,                 // colours only
        RefreshPrimaDiAutoRefresh,  // AutoRefresh off; colours; Refresh; AutoRefresh on
        AutoRefreshPrimaDiRefresh,  // AutoRefresh off; colours; AutoRefresh on; Refresh
    };

    // A control without automatic repaint answers False and ignores the setting, so the
    // painter leaves showing the new colours to its own setters.
    virtual bool AutoRefresh() const { return false; }
    virtual void SetAutoRefresh(bool) {}
    // Repaints now, whatever AutoRefresh holds.
    virtual void Refresh() = 0;
    // Whether the painter switches AutoRefresh off while the colours change (it repaints
    // once at the end either way, when AutoRefresh was on).
    virtual bool SpegniAutoRefreshDuranteColori() const { return true; }

    // The control's colour rule: sets its colour properties from `colori`, in its own order,
    // each property (or a few that stand or fall together) a step under the failure
    // protocol (kRoutineColoriCD), so a refused one is reported and the next one still set. `sfondo_colorato` asks a text view for the
    // coloured background instead of white; other controls ignore it.
    virtual void ImpostaColoriCD(const TipoColoriCD& colori, bool sfondo_colorato) = 0;

    // How the disc change repaints the control.
    virtual RidisegnoCambioCD RidisegnoDopoCambioCD() const = 0;

    virtual ~ControlloDisegnato() = default;
};

}  // namespace vek
