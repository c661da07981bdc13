// Flash 6's Stage and System objects: the stage's size, scale mode, alignment and menu,
// with listeners told of a resize; the player's capabilities, as Flash Player 6 for
// Linux reported them, and whether loaded variables are read in the system's code page.
#include <string>

#include "platform/player/flash/detail/SwfObjectKit.h"

namespace vek::player::detail {

namespace {

constexpr int kFirstVersion = 6;

// What System.capabilities held in Flash Player 6 for Linux. The viewer draws on any
// screen, so the screen is the common one of the time rather than the real one.
constexpr const char* kVersion = "LNX 6,0,79,0";
constexpr int kScreenWidth = 1024, kScreenHeight = 768;

struct Capability {
    const char* name;
    const char* server;  // its key in serverString
    enum class Kind { Truth, Number, Text } kind;
    const char* text;
    double number;
};

constexpr Capability kCapabilities[] = {
    {"hasAudio", "A", Capability::Kind::Truth, nullptr, 1},
    {"hasMP3", "MP3", Capability::Kind::Truth, nullptr, 1},
    {"hasAudioEncoder", "AE", Capability::Kind::Truth, nullptr, 0},
    {"hasVideoEncoder", "VE", Capability::Kind::Truth, nullptr, 0},
    {"hasAccessibility", "ACC", Capability::Kind::Truth, nullptr, 0},
    {"isDebugger", "DEB", Capability::Kind::Truth, nullptr, 0},
    {"version", "V", Capability::Kind::Text, kVersion, 0},
    {"manufacturer", "M", Capability::Kind::Text, "Macromedia Linux", 0},
    {"screenResolutionX", "R", Capability::Kind::Number, nullptr, kScreenWidth},
    {"screenResolutionY", nullptr, Capability::Kind::Number, nullptr, kScreenHeight},
    {"screenDPI", "DP", Capability::Kind::Number, nullptr, 72},
    {"screenColor", "COL", Capability::Kind::Text, "color", 0},
    {"pixelAspectRatio", "AR", Capability::Kind::Number, nullptr, 1},
    {"input", "I", Capability::Kind::Text, "point", 0},
    {"os", "OS", Capability::Kind::Text, "Linux", 0},
    {"language", "L", Capability::Kind::Text, "it", 0},
};

// A value as serverString escapes it.
std::string Escaped(const std::string& s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.') {
            out.push_back(static_cast<char>(c));
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string ServerString() {
    std::string out;
    for (const auto& c : kCapabilities) {
        if (!c.server) continue;
        std::string value;
        switch (c.kind) {
        case Capability::Kind::Truth: value = c.number != 0 ? "t" : "f"; break;
        case Capability::Kind::Text: value = Escaped(c.text); break;
        case Capability::Kind::Number:
            value = std::string(c.name) == "screenResolutionX"
                        ? std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight)
                        : SwfConvert::NumberToString(c.number);
            break;
        }
        out += (out.empty() ? "" : "&") + std::string(c.server) + "=" + value;
    }
    return out;
}

SwfScriptObject* StageOf(SwfActionMachine& m) {
    const SwfValue* v = m.Global()->Own("Stage");
    return v && v->type == SwfValue::Type::Object && v->object->internal_kind == kSwfStage ? v->object : nullptr;
}

}  // namespace

void InstallStageObjects(SwfObjectKit& kit) {
    if (kit.m.Version() < kFirstVersion) return;
    SwfScriptObject* stage = kit.Global("Stage");
    stage->internal_kind = kSwfStage;
    stage->Set("width", SwfValue::Number(0));
    stage->Set("height", SwfValue::Number(0));
    stage->Set("scaleMode", SwfValue::String("showAll"));
    stage->Set("align", SwfValue::String(""));
    stage->Set("showMenu", SwfValue::Bool(true));
    SwfAddListenerMethods(kit, stage);

    SwfScriptObject* system = kit.Global("System");
    system->Set("useCodepage", SwfValue::Bool(false));
    SwfScriptObject* capabilities = kit.m.NewObject();
    for (const auto& c : kCapabilities) {
        switch (c.kind) {
        case Capability::Kind::Truth: capabilities->Set(c.name, SwfValue::Bool(c.number != 0)); break;
        case Capability::Kind::Number: capabilities->Set(c.name, SwfValue::Number(c.number)); break;
        case Capability::Kind::Text: capabilities->Set(c.name, SwfValue::String(c.text)); break;
        }
    }
    capabilities->Set("serverString", SwfValue::String(ServerString()));
    system->Set("capabilities", SwfValue::Object(capabilities));
}

void SwfUpdateStage(SwfActionMachine& m, int movie_width, int movie_height, int view_width, int view_height,
                    bool resized) {
    SwfScriptObject* stage = StageOf(m);
    if (!stage) return;
    // Flash reports the movie's own size, but the player's in "noScale", where the movie
    // lays itself out and hears of every resize.
    const SwfValue* mode = stage->Own("scaleMode");
    const bool no_scale = mode && m.Convert().SameName(m.Convert().ToString(*mode), "noScale") && view_width > 0;
    stage->Set("width", SwfValue::Number(no_scale ? view_width : movie_width));
    stage->Set("height", SwfValue::Number(no_scale ? view_height : movie_height));
    if (no_scale && resized) SwfTellListeners(m, stage, "onResize", nullptr);
}

bool SwfUsesCodepage(SwfActionMachine& m) {
    const SwfValue system = m.GetMember(SwfValue::Object(m.Global()), "System");
    return m.Version() >= kFirstVersion && m.Convert().ToBoolean(m.GetMember(system, "useCodepage"));
}

}  // namespace vek::player::detail
