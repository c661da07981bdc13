// The text view's test form.
#include "VistaProva.h"

#include "ColoriDiscoProva.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "platform/forms/Application.h"

namespace vek::vista_prova {

// Sets up a form with the text view and turns characters of its text into screen points for
// simulated clicks. The arrow strip is drawn first and handed to the view; the colours, the layout
// and the recording handlers follow. Posizione finds a word, and Punto takes such a position to a
// pixel on the screen.
std::shared_ptr<forms::PictureBox> StrisciaPulsanti(forms::Form& form) {
    gfx::Bitmap bmp(40, 40, gfx::Rgb(251, 246, 182));
    gfx::Dc dc(bmp);
    for (int riga = 0; riga < 4; ++riga) {
        const int y = riga * 10;
        const gfx::Color c = gfx::Rgb(60 + riga * 40, 20, 90);
        dc.Polygon({{32, y + 7}, {35, y + 2}, {38, y + 7}}, c, c);     // up (1st from the right)
        dc.Polygon({{22, y + 2}, {25, y + 7}, {28, y + 2}}, c, c);     // down
        dc.Polygon({{17, y + 2}, {12, y + 5}, {17, y + 8}}, c, c);     // left
        dc.Polygon({{2, y + 2}, {7, y + 5}, {2, y + 8}}, c, c);        // right
    }
    auto pic = form.Add<forms::PictureBox>("PicPulsantiIconeVarie");
    pic->SetVisible(false);
    pic->SetPicture(forms::MakePicture(std::move(bmp)));
    return pic;
}

TipoColoriCD ColoriDisco() { return test::ColoriDiscoProva(); }

VistaProva::VistaProva() {
    const int tpp = forms::Application::Get().TwipsPerPixel();
    form = std::make_shared<forms::Form>("FrmProva");
    form->Move(0, 0, 360 * tpp, 260 * tpp);
    form->SetBackColor(gfx::Rgb(236, 233, 216));
    form->Show();
    strip = StrisciaPulsanti(*form);
    vista = form->Add<VekTextCtrl>("VekText");
    vista->Move(10 * tpp, 10 * tpp, kLarghezzaPx * tpp, kAltezzaPx * tpp);
    // The window layer's text set-up.
    vista->SetAutoRefresh(false);
    vista->SetPictureBoxContenentePulsanti(strip);
    ImpostaColoriOggettoConColoriCD(*vista, ColoriDisco(), false);
    vista->SetAutoRefresh(true);
    // The host shows it and places it: the bars take their arrows, then the layout.
    vista->Refresh();
    vista->ForzaResize();
    // The handlers are attached after the set-up, and one shared list takes all three kinds of
    // event so that tests can check their order.
    vista->ClickSuLink = [this](std::int32_t tag, const std::string& tipo) {
        link.emplace_back(tag, tipo);
        ordine.push_back("ClickSuLink " + tipo + std::to_string(tag));
    };
    vista->ClickTesto = [this] {
        ++click;
        ordine.push_back("Click");
    };
    vista->DoppioClick = [this](const std::string& w) {
        parole.push_back(w);
        ordine.push_back("DoppioClick " + w);
    };
    driver.Pump();
}

gfx::Point VistaProva::Punto(int pos) const {
    const richtext::RichTextEngine& e = vista->alltext();
    const gfx::Point a = e.PointFromPosition(pos);
    const gfx::Point b = e.PointFromPosition(pos + 1);
    const gfx::Point o = vista->ScreenOrigin();
    // When the next character is on the same line and further right, the middle between the two is
    // taken: 10 and 18 give 14. Otherwise, as at a line's end, the point is 2 pixels in, here 12.
    const int x = b.y == a.y && b.x > a.x ? (a.x + b.x) / 2 : a.x + 2;
    return {o.x + x, o.y + a.y + 6};
}

int VistaProva::Posizione(const std::string& parola) const {
    const auto at = vista->alltext().Text().find(parola);
    // A missing word is recorded as a failure but the test goes on, with npos turned into -1.
    EXPECT_NE(at, std::string::npos) << parola;
    return static_cast<int>(at);
}

}  // namespace vek::vista_prova
