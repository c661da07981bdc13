// Late binding: CallByName on a form's registered methods and properties, control
// members by name, contained controls by name, and error 438 for what is missing.
#include <gtest/gtest.h>

#include "HeadlessDriver.h"
#include "TestEnvironment.h"
#include "support/ErrorOf.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;

// The method and the property are lambdas that capture this and write plain fields, so a test can
// check the fields to see that a call by name reached the form.
class FrmPrincipaleProva : public Form {
public:
    FrmPrincipaleProva() : Form("FrmPrincipaleProva") {
        RegisterMethod("CambioCD", [this](VariantList& args) {
            cambi += 1;
            // Called without arguments the method stores 0; called with {3} it stores 3, and cambi
            // goes up by one either way.
            ultimo_cd = args.empty() ? 0 : static_cast<int>(CLng(args[0]));
            return Variant{true};
        });
        // The getter comes first and the setter second. The setter passes its value through CStr,
        // so titolo holds a string whatever type the caller gives.
        RegisterProperty(
            "TitoloFinestra", [this] { return Variant{titolo}; }, [this](const Variant& v) { titolo = CStr(v); });
    }
    int cambi = 0;
    int ultimo_cd = 0;
    std::string titolo = "Vek";
    std::shared_ptr<PictureBox> PicBarraAlta;

protected:
    // PicBarraAlta is null until Design() has run, so the tests call Load() before they touch it.
    void Design() override { PicBarraAlta = Add<PictureBox>("PicBarraAlta"); }
};


TEST(LateBindingTest, CallByNameReachesRegisteredMethodsAndProperties) {
    HeadlessDriver driver;
    auto form = std::make_shared<FrmPrincipaleProva>();
    form->Load();
    // The method was registered as "CambioCD" and is called as "cambiocd", so the lookup has to
    // ignore case.
    EXPECT_TRUE(CBool(CallByName(*form, "cambiocd", CallType::Method, {std::int64_t{3}})));
    EXPECT_EQ(form->cambi, 1);
    EXPECT_EQ(form->ultimo_cd, 3);
    EXPECT_EQ(CStr(CallByName(*form, "TitoloFinestra", CallType::Get)), "Vek");
    CallByName(*form, "TitoloFinestra", CallType::Let, {std::string("Atlante")});
    EXPECT_EQ(form->titolo, "Atlante");
    // FrmPrincipaleProva registers no Caption, so this name has to be found among the members its
    // base class provides.
    CallByName(*form, "Caption", CallType::Let, {std::string("Titolo")});
    EXPECT_EQ(form->Caption(), "Titolo");
}

TEST(LateBindingTest, MissingMembersRaise438) {
    HeadlessDriver driver;
    auto form = std::make_shared<FrmPrincipaleProva>();
    form->Load();
    auto label = form->Add<Label>("lbl");
    auto timer = form->Add<Timer>("tmr");
    auto line = form->Add<LineControl>("lin");
    // An error of 0 stands for a call that must succeed, so present and missing members share one
    // table.
    struct Case {
        Control* object;
        const char* member;
        CallType type;
        int error;
    };
    // 438 is for a member the object lacks, 450 for one it has but that is called with the wrong
    // arguments: TitoloFinestra exists, yet a Let needs a value.
    const Case cases[] = {
        {form.get(), "Start", CallType::Method, 438},
        {form.get(), "NonEsiste", CallType::Get, 438},
        {label.get(), "hWnd", CallType::Get, 438},      // a label has no window
        {label.get(), "Enabled", CallType::Get, 0},
        {timer.get(), "Visible", CallType::Get, 438},   // nor a timer Visible
        {timer.get(), "Interval", CallType::Get, 0},
        {line.get(), "Enabled", CallType::Get, 438},    // nor a line Enabled
        {form->PicBarraAlta.get(), "hWnd", CallType::Get, 0},
        {form.get(), "TitoloFinestra", CallType::Let, 450},  // no value given
    };
    for (const Case& c : cases) {
        int err = test::ErrorOf([&] { CallByName(*c.object, c.member, c.type); });
        EXPECT_EQ(err, c.error) << c.object->Name() << "." << c.member;
    }
}

TEST(LateBindingTest, WalkingEveryControlReadsWhatEachHas) {
    HeadlessDriver driver;
    auto form = std::make_shared<FrmPrincipaleProva>();
    form->Load();
    form->Add<Label>("lbl");
    // This is the one control switched off, which makes the expected count of disabled controls 1.
    form->Add<TextBox>("txt")->SetEnabled(false);
    // The old pattern: read hWnd and Enabled of every control, skipping those that lack them.
    int windows = 0, disabled = 0;
    // The walk meets three controls: the picture box made by Design(), the label and the text box.
    for (Control* c : form->Controls()) {
        try {
            // For the label GetMember throws before the count goes up. The catch sits inside the
            // loop, so the same control still gets its Enabled check below.
            if (CLng(c->GetMember("hwnd")) != 0) ++windows;
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, 438);
        }
        // HasMember is asked first because this read stands outside the try: a control without
        // Enabled would otherwise end the test with an exception.
        if (c->HasMember("Enabled") && !CBool(c->GetMember("Enabled"))) ++disabled;
    }
    EXPECT_EQ(windows, 2);  // the picture box and the text box
    EXPECT_EQ(disabled, 1);
}

TEST(LateBindingTest, ControlsAndFormsByName) {
    HeadlessDriver driver;
    auto form = std::make_shared<FrmPrincipaleProva>();
    form->Load();
    // A control is also a member of its form. The value is an object that must be the very control
    // the form holds, not a copy.
    Variant v = form->GetMember("picbarraalta");
    ASSERT_TRUE(IsObject(v));
    EXPECT_EQ(CObj(v).get(), form->PicBarraAlta.get());
    EXPECT_EQ(&form->ControlByName("PicBarraAlta"), form->PicBarraAlta.get());
    // The two lookups fail differently: ControlByName returns a reference and raises 438 for an
    // unknown name, while FormByName returns a null pointer.
    EXPECT_EQ(test::ErrorOf([&] { form->ControlByName("VekText"); }), 438);
    EXPECT_EQ(FormByName("FrmPrincipaleProva"), form.get());
    EXPECT_EQ(FormByName("FrmRicerca"), nullptr);
    // Move gets just left and top here. Both are read back in the unit they were given in,
    // directly and by name.
    CallByName(*form->PicBarraAlta, "Move", CallType::Method, {std::int64_t{150}, std::int64_t{300}});
    EXPECT_EQ(form->PicBarraAlta->Left(), 150);
    EXPECT_EQ(form->PicBarraAlta->Top(), 300);
    EXPECT_EQ(CLng(CallByName(*form->PicBarraAlta, "Left", CallType::Get)), 150);
}

}  // namespace
}  // namespace vek::forms

namespace vek::forms {
namespace {

TEST(LateBindingTest, ControlsAddedByClassName) {
    testsupport::HeadlessDriver driver;
    auto form = std::make_shared<Form>("F");
    form->Load();
    auto label = form->AddByClass("VB.Label", "lblNuova");
    EXPECT_EQ(label->TypeName(), "Label");
    EXPECT_EQ(form->FindControl("lblNuova"), label.get());
    // A class registered at run time is made by its factory. The lookup ignores case, as the
    // lower-case name on the next line shows.
    Control::RegisterClass("VoredovaRizadida.FlashZEL2001", [] { return std::make_shared<UserControl>("FlashZEL2001"); });
    EXPECT_EQ(form->AddByClass("voredovarizadida.flashzel2001", "Flash1")->TypeName(), "FlashZEL2001");
    try {
        form->AddByClass("Nessuna.Classe", "x");
        // FAIL() returns from the test instead of throwing, so the catch below sees nothing but
        // what AddByClass raises; 711 is the number for an unknown class.
        FAIL() << "no error";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number, 711);
    }
}

TEST(AppObjectTest, ASecondCopySeesPrevInstance) {
    testsupport::TestEnvironment env;  // its own lock folder
    // Objects in one process play the copies of the program: the first claim wins, the second is
    // refused and reports a previous instance.
    AppObject first, second;
    EXPECT_TRUE(first.ClaimInstance());
    EXPECT_FALSE(first.PrevInstance());
    EXPECT_FALSE(second.ClaimInstance());
    EXPECT_TRUE(second.PrevInstance());
    // Once the first gives its claim up, a later copy can take it, so the claim must not outlast
    // its release.
    first.ReleaseInstance();
    AppObject third;
    EXPECT_TRUE(third.ClaimInstance());
    EXPECT_EQ(first.EXEName(), "Vek2002");
}

TEST(ClipboardObjectTest, TextAndPicturesThroughTheBackendsClipboard) {
    testsupport::HeadlessDriver driver;
    // Starting from an empty clipboard keeps the check for a missing bitmap independent of earlier
    // content.
    Clipboard().Clear();
    Clipboard().SetText("{\\rtf1 x}", vbCFRTF);
    // Plain text and RTF are separate entries: setting the one must leave the other as it was.
    Clipboard().SetText("x");
    EXPECT_EQ(Clipboard().GetText(), "x");
    EXPECT_EQ(Clipboard().GetText(vbCFRTF), "{\\rtf1 x}");
    EXPECT_FALSE(Clipboard().GetFormat(vbCFBitmap));
    Clipboard().SetData(MakePicture(gfx::Bitmap(3, 2, gfx::Rgb(9, 8, 7))));
    Picture back = Clipboard().GetData();
    ASSERT_TRUE(back);
    // Pixel (2, 1) is the far corner of the 3 by 2 picture, so a cropped copy or swapped sides
    // would show.
    EXPECT_EQ(back->GetPixel(2, 1), gfx::Rgb(9, 8, 7));
    EXPECT_EQ(Clipboard().GetText(), "x");  // the other formats stay
}

}  // namespace
}  // namespace vek::forms
