// The simple controls' own behaviour: Label sizing and wrapping, TextBox editing,
// Image sizing, and the window functions over the forms' own windows.
#include <gtest/gtest.h>

#include "HeadlessDriver.h"
#include "platform/forms/detail/TextLayout.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;

// Checks simple controls on a shown form, and the text wrapping and window functions beside them.
// The tests with this fixture each get a new driver and form, then add the controls they need and
// compare sizes, text, events, pixels or handles. The form starts at 100, 100 on the screen, so a
// control's place on the form and its screen place differ by 100 each way. The wrapping test needs
// neither window nor driver.
struct ControlsFixture : ::testing::Test {
    HeadlessDriver driver;
    std::shared_ptr<Form> form = std::make_shared<Form>("F");
    void SetUp() override {
        form->Load();
        form->SetBounds({100, 100, 500, 400});
        form->Show();
    }
};

TEST_F(ControlsFixture, LabelAutoSizeGrowsSidewaysOrDownwards) {
    auto label = form->Add<Label>("lbl");
    label->SetBounds({0, 0, 40, 10});
    label->SetAutoSize(true);
    label->SetCaption("una riga piuttosto lunga");
    EXPECT_GT(label->Bounds().Width(), 40);
    EXPECT_EQ(label->Lines().size(), 1u);
    int one_line = label->Bounds().Height();
    label->SetWordWrap(true);
    // Sizing without wrapping has widened the label, and wrapping keeps the width it finds, so the
    // narrow width is set again first.
    label->SetBounds({0, 0, 40, 10});
    label->SetCaption("una riga piuttosto lunga e ancora");
    EXPECT_EQ(label->Bounds().Width(), 40);
    EXPECT_GT(label->Lines().size(), 1u);
    EXPECT_EQ(label->Bounds().Height(), one_line * static_cast<int>(label->Lines().size()));
    label->SetFontSize(16);  // a new font fits again
    // The line count is read anew after the font change, but one_line is still the old font's
    // height, so the label must be taller than that product.
    EXPECT_GT(label->Bounds().Height(), one_line * static_cast<int>(label->Lines().size()));
}

TEST_F(ControlsFixture, LabelDropsTheAccessKeyMark) {
    auto label = form->Add<Label>("lbl");
    label->SetBounds({0, 0, 300, 20});
    label->SetCaption("&File && altro");
    EXPECT_EQ(label->Lines(), (std::vector<std::string>{"File & altro"}));
    label->SetUseMnemonic(false);
    EXPECT_EQ(label->Lines(), (std::vector<std::string>{"&File && altro"}));
}

TEST(TextLayoutTest, WrapsBetweenWordsAndBreaksLongWordsAtSeparatorsOrAnywhere) {
    auto measure = [](std::string_view s) { return static_cast<int>(s.size()); };  // one unit per byte
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    // Widths are byte counts here. "uno due" is exactly 7 and stays whole, while "lunghissima" has
    // no separator and is cut at 4, 4 and 3. In the last case "Labo_Genetica." fills all 14, and
    // the leftover "EXE" shares its line with the next word. An empty text still gives one empty
    // line.
    const Case cases[] = {
        {"uno due tre", 7, {"uno due", "tre"}},
        {"uno due tre", 100, {"uno due tre"}},
        {"a\r\nb\nc", 100, {"a", "b", "c"}},
        {"lunghissima", 4, {"lung", "hiss", "ima"}},
        {"", 5, {""}},
        // A long word after others goes to a line of its own and is broken there too.
        {"ab cdefghij", 4, {"ab", "cdef", "ghij"}},
        // A path breaks after its separators, the last one that fits on the line.
        {"uno C:\\Dati\\Lab.exe", 9, {"uno", "C:\\Dati\\", "Lab.exe"}},
        {"a/b/c/d", 4, {"a/b/", "c/d"}},
        {"vedi C:\\Programmi\\Labo_Genetica.EXE fine", 14,
         {"vedi", "C:\\Programmi\\", "Labo_Genetica.", "EXE fine"}},
    };
    for (const Case& c : cases) EXPECT_EQ(detail::WrapText(c.text, c.width, measure), c.lines) << c.text;
}

TEST_F(ControlsFixture, TextBoxEditsWithKeysAndKeepsMaxLength) {
    auto text = form->Add<TextBox>("txt");
    text->SetBounds({10, 10, 200, 31});
    int changes = 0;
    text->Change = [&] { ++changes; };
    text->SetFocus();
    driver.Type("cane");
    EXPECT_EQ(text->Text(), "cane");
    EXPECT_EQ(text->SelStart(), 4);
    driver.PressKey(vbKeyHome);
    driver.PressKey(vbKeyRight, vbShiftMask);
    driver.PressKey(vbKeyRight, vbShiftMask);
    EXPECT_EQ(text->SelText(), "ca");
    // Typing replaces the selected "ca" in a single change. The count reaches 7 with four letters
    // typed, this replacement, one Backspace and one Delete; moving, selecting and Enter add
    // nothing.
    driver.Type("p");
    EXPECT_EQ(text->Text(), "pne");
    driver.PressKey(vbKeyBack);
    driver.PressKey(vbKeyDelete);
    EXPECT_EQ(text->Text(), "e");
    driver.PressKey(vbKeyReturn);  // one line: Enter types nothing
    EXPECT_EQ(text->Text(), "e");
    EXPECT_EQ(changes, 7);
    // The limit counts characters, not bytes: "e", the accented letter and "x" make 3 in four
    // bytes, so "y" and "z" are dropped.
    text->SetMaxLength(3);
    driver.PressKey(vbKeyEnd);
    driver.Type("\xC3\xA0xyz");  // a grave, then more than fits
    EXPECT_EQ(text->Text(), "e\xC3\xA0x");
    text->SetSelStart(1);
    // A length past the end is cut to what is left, here the 2 characters after "e".
    text->SetSelLength(10);
    EXPECT_EQ(text->SelLength(), 2);
    text->SetSelText("");
    EXPECT_EQ(text->Text(), "e");
    EXPECT_THROW(text->SetSelStart(-1), VbError);
}

TEST_F(ControlsFixture, TextBoxSetTextRaisesChangeOnlyWhenItChanges) {
    auto text = form->Add<TextBox>("txt");
    int changes = 0;
    text->Change = [&] { ++changes; };
    text->SetText("a");
    text->SetText("a");
    text->SetText("b");
    EXPECT_EQ(changes, 2);
}

TEST_F(ControlsFixture, ClickingTextPlacesTheCaret) {
    auto text = form->Add<TextBox>("txt");
    text->SetBounds({10, 10, 300, 31});
    text->SetText("mmmm mmmm");
    gfx::Rect r = text->ScreenRect();
    driver.Click({r.left + 3, r.top + 10});
    EXPECT_EQ(text->SelStart(), 0);
    EXPECT_TRUE(text->HasFocus());
    // Time passes between the clicks so that the second stands on its own and is not paired with
    // the first as a double click.
    driver.AdvanceClock(1000);
    driver.Click({r.right - 5, r.top + 10});
    EXPECT_EQ(text->SelStart(), 9);
}

TEST_F(ControlsFixture, ImageTakesItsPicturesSizeUnlessStretched) {
    auto image = form->Add<Image>("img");
    image->SetPicture(MakePicture(gfx::Bitmap(12, 7, gfx::Rgb(1, 2, 3))));
    EXPECT_EQ(image->Bounds().Width(), 12);
    // Bounds are in pixels, while Height and Move use twips, 15 to the pixel. The 600 by 600 below
    // is therefore 40 by 40 pixels, and the pixel at 39, 39 is the last one the stretched picture
    // must reach.
    EXPECT_EQ(image->Height(), 7 * 15);
    image->SetStretch(true);
    image->Move(0, 0, 600, 600);
    driver.Pump();
    EXPECT_EQ(driver.PixelAt(100 + 39, 100 + 39), gfx::Rgb(1, 2, 3));
}

TEST_F(ControlsFixture, WindowFunctionsOverTheFormsOwnWindows) {
    auto pic = form->Add<PictureBox>("pic");
    pic->SetBounds({50, 40, 150, 140});
    auto label = form->Add<Label>("lbl");
    label->SetBounds({200, 40, 300, 60});
    driver.Pump();
    EXPECT_EQ(win::WindowFromPoint({100 + 60, 100 + 50}), pic->hWnd());
    EXPECT_EQ(win::WindowFromPoint({100 + 210, 100 + 45}), form->hWnd());  // labels are no windows
    EXPECT_EQ(win::WindowFromPoint({5, 5}), 0);
    // The client area starts inside the picture box's border, 2 pixels in from its corner on each
    // side.
    EXPECT_EQ(win::ClientToScreen(pic->hWnd(), {0, 0}), (gfx::Point{100 + 50 + 2, 100 + 40 + 2}));
    EXPECT_EQ(win::ScreenToClient(form->hWnd(), {110, 120}), (gfx::Point{10, 20}));
    EXPECT_TRUE(win::IsWindow(pic->hWnd()));
    EXPECT_FALSE(win::IsWindow(label->hWnd()));
    EXPECT_EQ(win::GetParent(pic->hWnd()), form->hWnd());
    pic->SetEnabled(false);
    // A disabled window is passed over, so the same point now gives the form behind it.
    EXPECT_EQ(win::WindowFromPoint({100 + 60, 100 + 50}), form->hWnd());
    EXPECT_EQ(win::GetSystemMetrics(win::SM_CXSCREEN), 1024);
    EXPECT_EQ(win::GetSystemMetrics(win::SM_SWAPBUTTON), 0);
    // The handle is copied before the unload, so the last check asks about the very window that
    // existed.
    Hwnd gone = pic->hWnd();
    form->Unload();
    EXPECT_FALSE(win::IsWindow(gone));
}

TEST_F(ControlsFixture, ShowWindowAndTopMostThroughHandles) {
    auto tip = std::make_shared<Form>("FrmTooltip");
    tip->Load();
    win::ShowWindow(tip->hWnd(), win::SW_SHOWNOACTIVATE);
    EXPECT_TRUE(tip->Visible());
    EXPECT_EQ(driver.App().ActiveForm(), form.get());
    win::SetWindowPos(tip->hWnd(), win::HWND_TOPMOST);
    EXPECT_TRUE(tip->TopMost());
    // Bringing the ordinary form to the front must not lift it over a topmost one; the last entry
    // in the order is the frontmost window.
    form->ZOrder(vbBringToFront);
    EXPECT_EQ(driver.App().ZOrder().back(), tip.get());
    win::ShowWindow(tip->hWnd(), win::SW_HIDE);
    EXPECT_FALSE(tip->Visible());
}

}  // namespace
}  // namespace vek::forms
