// The date-search panel shared by the timelines and the chronology.
#include "timeline/PannelloData.h"

#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "windows/FinestraZEL2001.h"

namespace vek {

// Builds the hidden date-search panel and returns shared pointers to its parts. The picture box is
// created first because the label, text box, toolbar and button are added to it rather than to the
// window, so their coordinates count from its corner. The button gets no position here and the
// toolbar gets no size, so the caller has to finish both before showing the panel.
PannelloData AggiungiPannelloData(FinestraZEL2001& finestra, gfx::Color testo_evidenziato) {
    PannelloData p;
    p.pannello = finestra.Add<forms::PictureBox>("PicSfondoSelezioni");
    p.pannello->SetVisible(false);
    p.pannello->SetBorderStyle(0);
    p.pannello->Move(0, 0, 1845, 1095);

    p.etichetta = p.pannello->Add<forms::Label>("Label1");
    p.etichetta->SetCaption("Data:");
    p.etichetta->SetFontName("Arial");
    p.etichetta->SetFontSize(9);
    p.etichetta->SetForeColor(gfx::Rgb(0, 0, 0));
    p.etichetta->SetBackStyle(forms::vbTransparent);
    p.etichetta->SetAutoSize(true);
    // With AutoSize on, the label takes its size from caption and font, so only left and top are
    // given.
    p.etichetta->Move(150, 90);

    p.data = p.pannello->Add<forms::TextBox>("TxtData");
    p.data->SetText("");
    // Five characters leave room for a four-digit year and a sign, as in "-3000".
    p.data->SetMaxLength(5);
    p.data->Move(660, 60, 885, 285);

    p.acdc = p.pannello->Add<controls::ToolbarZel2001>("ToolbarZelACDC");
    p.acdc->Move(150, 360);

    p.avvia = p.pannello->Add<controls::PulsanteZel2001>("PulsanteZelAvvia");
    p.avvia->SetCaption("Avvia");
    p.avvia->SetAutoRefresh(false);
    p.avvia->SetGestioneDirettaMouse(true);
    p.avvia->SetColoreBordo(gfx::Rgb(0, 0, 0));
    p.avvia->SetColoreTestoHighlight(testo_evidenziato);
    return p;
}

}  // namespace vek
