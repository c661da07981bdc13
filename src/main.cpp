// The viewer's entry point. Until the start-up sequence exists it opens the screen and
// shows one form, so the window can be seen; Escape or closing the window ends it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/VbError.h"
#include "platform/display/Display.h"
#include "platform/forms/Forms.h"
#include "platform/registry/Registry.h"

namespace {

using namespace vek;

// data/fonts/vek2002-fonts.conf beside the program, or in the checkout it was built in.
std::filesystem::path FindFontConfig() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::vector<std::filesystem::path> roots;
    if (!ec) {
        for (std::filesystem::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
            roots.push_back(p);
        }
    }
    roots.push_back(std::filesystem::current_path(ec));
    for (const auto& root : roots) {
        std::filesystem::path conf = root / "data" / "fonts" / "vek2002-fonts.conf";
        if (std::filesystem::exists(conf, ec)) return conf;
    }
    return {};
}

// The screen: "ScreenSize" in the settings, "1024x768" (the default), "800x600" or
// "fullscreen". Any other text keeps the default.
display::Settings ScreenSettings() {
    display::Settings settings;
    std::optional<std::string> value;
    try {
        value = registry::Default().Setting(registry::setting::kScreenSize);
    } catch (const VbError& e) {
        std::fprintf(stderr, "vek2002: %s\n", e.description.c_str());
    }
    if (!value) return settings;
    if (*value == "fullscreen") {
        settings.fullscreen = true;
    } else if (*value == "800x600") {
        settings.size = {800, 600};
    } else if (*value != "1024x768") {
        std::fprintf(stderr, "vek2002: ScreenSize \"%s\" is not 1024x768, 800x600 or fullscreen; using 1024x768\n",
                     value->c_str());
    }
    return settings;
}

class FrmAvvio : public forms::Form {
public:
    FrmAvvio() : Form("FrmAvvio") {}

protected:
    void Design() override {
        gfx::Size screen = forms::Application::Get().ScreenSize();
        SetBounds(gfx::Rect::FromXYWH((screen.cx - 400) / 2, (screen.cy - 260) / 2, 400, 260));
        SetBackColor(forms::vbButtonFace);
        SetKeyPreview(true);
        m_title = Add<forms::Label>("lblTitolo");
        m_title->SetBounds(gfx::Rect::FromXYWH(20, 16, 360, 30));
        m_title->SetFont({"Arial", 16, true});
        m_title->SetAlignment(forms::vbCenter);
        m_title->SetBackStyle(forms::vbTransparent);
        m_title->SetCaption(forms::App().Title());
        m_picture = Add<forms::PictureBox>("picLogo");
        m_picture->SetBounds(gfx::Rect::FromXYWH(20, 60, 360, 180));
        m_picture->SetScaleMode(forms::vbPixels);
        m_picture->SetAutoRedraw(true);
        m_picture->SetBackColor(gfx::Rgb(255, 255, 255));
        m_picture->Cls();
        double w = m_picture->ScaleWidth(), h = m_picture->ScaleHeight();
        const gfx::Color bands[] = {gfx::Rgb(0, 51, 153), gfx::Rgb(0, 102, 204), gfx::Rgb(51, 153, 255)};
        for (int i = 0; i < 3; ++i) {
            m_picture->Line(0, h * i / 3, w - 1, h * (i + 1) / 3 - 1, bands[i], forms::LineKind::FilledBox);
        }
        m_picture->SetForeColor(gfx::Rgb(255, 255, 255));
        m_picture->SetFontName("Times New Roman");
        m_picture->SetFontSize(28);
        m_picture->SetFontBold(true);
        const char* name = "Vek2002";
        m_picture->SetCurrentX((w - m_picture->TextWidth(name)) / 2);
        m_picture->SetCurrentY((h - m_picture->TextHeight(name)) / 2);
        m_picture->Print(name);
    }
    void Wire() override {
        KeyDown = [this](int& key, int) {
            if (key == forms::vbKeyEscape) {
                key = 0;
                Unload(forms::vbFormCode);
            }
        };
    }

private:
    std::shared_ptr<forms::Label> m_title;
    std::shared_ptr<forms::PictureBox> m_picture;
};

}  // namespace

int main() {
    try {
        std::filesystem::path fonts = FindFontConfig();
        if (!fonts.empty()) gfx::InitializeFonts(fonts.string());
        else std::fprintf(stderr, "vek2002: data/fonts/vek2002-fonts.conf not found; using the system fonts\n");

        forms::App().ClaimInstance();
        display::Settings settings = ScreenSettings();
        forms::Application::Initialize(display::MakeSdlBackend(settings), std::make_unique<forms::RealClock>());
        auto form = std::make_shared<FrmAvvio>();
        form->Show();
        forms::Application::Get().Run();
        forms::Application::Shutdown();
    } catch (const VbError& e) {
        std::fprintf(stderr, "vek2002: %s (%d)\n", e.description.c_str(), e.number);
        return 1;
    }
    return 0;
}
