// What the movie in motion does for the built-in objects and the loading actions: clip
// colours, the keyboard (clips' key events, buttons' key presses, listeners), the
// pointer shown or hidden, the sounds that scripts start and their mix, the text field
// with the focus, and the levels that loaded movies stand on.
#include <algorithm>
#include <cmath>

#include "platform/player/flash/SwfPlayback.h"
#include "platform/player/flash/SwfTextField.h"
#include "platform/player/flash/detail/SwfObjectKit.h"
#include "platform/player/flash/detail/SwfStrings.h"

namespace vek::player {

namespace {

constexpr std::size_t kMaxSounding = 256;  // Sound objects waiting for their sounds' ends

// The key code a button's key press names for a key: the keys without a character
// have codes of their own, the others are their character.
struct ButtonKey {
    int code, button;
};
constexpr ButtonKey kButtonKeys[] = {{37, 1},  {39, 2},  {36, 3},  {35, 4},  {45, 5},  {46, 6},  {8, 8},
                                     {13, 13}, {38, 14}, {40, 15}, {33, 16}, {34, 17}, {9, 18}, {27, 19}};
// A button action's conditions hold its key in the bits from the ninth up, counted from 0: key 13
// stands there as 13 << 9 = 6656, and 6656 >> 9 gives 13 again, whatever the lower nine bits say.
constexpr int kButtonKeyShift = 9;

// The table is asked first, so a key listed there ignores its character: code 37 gives 1 whatever
// `ascii` is. Any other key gives its character if that lies in 32 to 127 (code 65 with ascii 97
// gives 97), and 0 otherwise, which callers take as no button key.
int ButtonKeyOf(int code, int ascii) {
    for (const auto& k : kButtonKeys) {
        if (k.code == code) return k.button;
    }
    return ascii >= 32 && ascii < 128 ? ascii : 0;
}

// A product of 2x2 matrices laid out as GainOf returns them: left from left, left from right,
// right from left, right from right. `inner` acts on the sound first and `outer` on its result, so
// the arguments can't be swapped once channels are crossed.
std::array<float, 4> Multiply(const std::array<float, 4>& outer, const std::array<float, 4>& inner) {
    return {outer[0] * inner[0] + outer[1] * inner[2], outer[0] * inner[1] + outer[1] * inner[3],
            outer[2] * inner[0] + outer[3] * inner[2], outer[2] * inner[1] + outer[3] * inner[3]};
}

// Pan only ever lowers the side it moves away from. With volume 80, pan 50, ll and rr 100, lr and
// rl 0, left is 0.8 * 0.5 = 0.4 and right stays 0.8, giving {0.4, 0, 0, 0.8}.
std::array<float, 4> Gain(const SwfSoundMix& mix) {
    const double volume = mix.volume / 100;
    const double left = volume * (mix.pan > 0 ? (100 - mix.pan) / 100 : 1);
    const double right = volume * (mix.pan < 0 ? (100 + mix.pan) / 100 : 1);
    return {static_cast<float>(left * mix.ll / 100), static_cast<float>(left * mix.lr / 100),
            static_cast<float>(right * mix.rl / 100), static_cast<float>(right * mix.rr / 100)};
}

// Null for an object that is no text field, so callers use the result both as the type test and as
// the definition, which belongs to the field.
const SwfEditText* EditTextOf(const SwfClip&, const SwfObject& object) {
    const auto* field = dynamic_cast<const SwfTextField*>(&object);
    return field ? &field->Definition() : nullptr;
}

}  // namespace

void SwfPlayback::ResetObjects() {
    m_keys.clear();
    m_last_code = m_last_ascii = 0;
    m_pointer_shown = true;
    m_mixes.clear();
    m_sounding.clear();
    m_focus.reset();
    m_loads.clear();
    m_levels.clear();
}

// Sound objects waiting for their end and the variables of loaded levels are held here by plain
// pointers or outside the main clip's tree, so they must be named as roots to outlive a
// collection.
void SwfPlayback::AddObjectRoots(std::vector<SwfScriptObject*>& roots) const {
    for (const auto& [token, sound] : m_sounding) roots.push_back(sound.object);
    for (const auto& [n, level] : m_levels) {
        if (level->HasVariables()) roots.push_back(level->Variables());
    }
}

// The map is ordered by level number, which gives the drawing order. The pointers own nothing: a
// load or unload that replaces a level leaves them dangling, so they are not to be kept.
std::vector<const SwfClip*> SwfPlayback::Levels() const {
    std::vector<const SwfClip*> out;
    if (m_root) out.push_back(m_root.get());
    for (const auto& [n, level] : m_levels) out.push_back(level.get());
    return out;
}

// ---- colours ----

std::optional<SwfCxform> SwfPlayback::ColorOf(SwfScriptClip& clip) {
    auto* c = dynamic_cast<SwfClip*>(&clip);
    if (!c || c->Removed()) return std::nullopt;
    return c->cxform;
}

void SwfPlayback::SetColorOf(SwfScriptClip& clip, const SwfCxform& cxform) {
    auto* c = dynamic_cast<SwfClip*>(&clip);
    if (!c || c->Removed()) return;
    c->cxform = cxform;
    c->scripted = true;
    m_changed = true;
}

// ---- the keyboard ----

void SwfPlayback::Broadcast(const char* object, const char* method) {
    if (!m_machine) return;
    // Looked up anew at each event, since a script may have put something else under the name;
    // what is not an object then hears nothing.
    const SwfValue* holder = m_machine->Global()->Own(object);
    if (!holder || holder->type != SwfValue::Type::Object) return;
    detail::SwfTellListeners(*m_machine, holder->object, method, m_root);
}

// Only queues: the caller must call RunQueue afterwards. For each clip its key-down event comes
// first, then its own key-press actions, then those of the buttons on its list.
void SwfPlayback::KeyActions(int code, int ascii) {
    const int button_key = ButtonKeyOf(code, ascii);
    for (const auto& clip : Clips()) {
        if (clip->Removed()) continue;
        QueueClipEvent(clip, kSwfEventKeyDown);
        for (const auto& action : clip->events) {
            // Without the test of `button_key`, a key that maps to 0 would match actions whose key
            // is 0.
            if ((action.events & kSwfEventKeyPress) && button_key && action.key == button_key) {
                QueueActions(action.code, clip);
            }
        }
        if (!button_key) continue;
        // Buttons hear their key presses wherever they stand, without the focus.
        for (const auto& [depth, object] : clip->List()) {
            // Character numbers are particular to a movie, so they are looked up in the clip's own
            // source, which for a loaded clip is not the main movie.
            auto it = clip->Source().characters.find(object->character);
            if (it == clip->Source().characters.end()) continue;
            const auto* button = std::get_if<SwfButton>(it->second.get());
            if (!button) continue;
            for (const auto& action : button->actions) {
                // Conditions that name no key shift down to 0 and can't match, as `button_key` is
                // not 0 here.
                if ((action.conditions >> kButtonKeyShift) == button_key) QueueActions(action.code, clip);
            }
        }
    }
}

// The order matters to scripts: the key counts as down and the focused field has its new text
// before any action runs, and Key's listeners hear of the press after the clips' and buttons'
// actions.
void SwfPlayback::KeyPress(int code, int ascii) {
    if (!m_root) return;
    BeginFrame();
    m_keys.insert(code);
    m_last_code = code;
    m_last_ascii = ascii;
    Type(code, ascii);
    KeyActions(code, ascii);
    RunQueue();
    Broadcast("Key", "onKeyDown");
    Settle();
}

void SwfPlayback::KeyRelease(int code) {
    if (!m_root) return;
    BeginFrame();
    // Taken out before the events run, so that KeyDown already answers false in them. The last
    // character stays that of the last press.
    m_keys.erase(code);
    m_last_code = code;
    for (const auto& clip : Clips()) {
        if (!clip->Removed()) QueueClipEvent(clip, kSwfEventKeyUp);
    }
    RunQueue();
    Broadcast("Key", "onKeyUp");
    Settle();
}

// ---- sounds ----

std::optional<int> SwfPlayback::ExportedSound(SwfScriptClip* clip, const std::string& name) {
    // Only the movie's own sounds play (SwfSounds reads no loaded movie's).
    auto* c = dynamic_cast<SwfClip*>(clip);
    // A null clip passes this test and searches the main movie.
    if (c && &c->Source() != m_movie.get()) return std::nullopt;
    const SwfMovie& movie = *m_movie;
    const SwfConvert& cv = m_machine->Convert();
    for (const auto& [exported, id] : movie.exports) {
        if (!cv.SameName(exported, name)) continue;
        auto it = movie.characters.find(id);
        // An exported name may belong to something other than a sound; the search then goes on to
        // the next export.
        if (it != movie.characters.end() && std::holds_alternative<SwfSound>(*it->second)) return id;
    }
    return std::nullopt;
}

void SwfPlayback::StartSound(SwfScriptObject* sound, SwfScriptClip* owner, int id, double offset, int loops) {
    SwfSoundStart start;
    start.id = id;
    start.loops = loops;
    start.owner = owner;
    start.offset = offset;
    // Past the bound the sound still starts, but without a token, so its object never hears
    // onSoundComplete.
    if (sound && m_sounding.size() < kMaxSounding) {
        start.token = m_next_token++;
        m_sounding[start.token] = SwfValue::Object(sound);
    }
    StartSound(start);
}

// A stop travels the same way as a start, with `stop` set. Any waiting Sound object stays in
// m_sounding until SoundsEnded brings its token.
void SwfPlayback::StopSound(SwfScriptClip* owner, int id) {
    SwfSoundStart stop;
    stop.id = id;
    stop.stop = true;
    stop.owner = owner;
    StartSound(stop);
}

std::shared_ptr<SwfClip> SwfPlayback::ClipOf(const void* owner) const {
    if (!owner) return nullptr;
    for (const auto& clip : Clips()) {
        // Owners are known by the address of their SwfScriptClip part, which may differ from that
        // of the whole SwfClip; hence the cast before comparing. The pointer is only compared,
        // never followed, so an owner already gone simply isn't found.
        if (static_cast<const void*>(static_cast<SwfScriptClip*>(clip.get())) == owner) return clip;
    }
    return nullptr;
}

// Mixes multiply outwards: a clip at volume 50 in a movie at volume 50, both unpanned and
// uncrossed, plays at 0.25. An owner that is null or no longer among the clips gets the whole
// movie's mix alone.
std::array<float, 4> SwfPlayback::GainOf(const void* owner) {
    std::array<float, 4> gain{1, 0, 0, 1};
    if (m_mixes.empty()) return gain;
    // The clip's own mix first, then each clip around it, then the whole movie's.
    for (auto clip = ClipOf(owner); clip; clip = clip->parent.lock()) {
        auto it = m_mixes.find(static_cast<SwfScriptClip*>(clip.get()));
        if (it != m_mixes.end()) gain = Multiply(Gain(it->second), gain);
    }
    if (auto it = m_mixes.find(nullptr); it != m_mixes.end()) gain = Multiply(Gain(it->second), gain);
    return gain;
}

void SwfPlayback::SoundsEnded(const std::vector<std::pair<int, bool>>& ended) {
    if (!m_machine || !m_root) return;
    BeginFrame();
    for (const auto& [token, complete] : ended) {
        auto it = m_sounding.find(token);
        if (it == m_sounding.end()) continue;
        // Copied and erased before the handler runs: a handler that starts the sound again adds an
        // entry under a new token, and the old one must not be reported twice.
        const SwfValue sound = it->second;
        m_sounding.erase(it);
        // A sound cut short is forgotten without telling its object.
        if (!complete) continue;
        const SwfValue fn = m_machine->GetMember(sound, "onSoundComplete");
        if (fn.type == SwfValue::Type::Object && fn.object->IsFunction()) m_machine->Call(fn, sound, {}, m_root);
        m_changed = true;
    }
    RunQueue();
    Settle();
}

// ---- the focus ----

std::string SwfPlayback::Focus() {
    auto field = m_focus.lock();
    if (!field) return "";
    auto clip = field->parent.lock();
    if (!clip || clip->Removed()) return "";
    const SwfEditText* edit = EditTextOf(*clip, *field);
    std::string path = m_machine->Convert().ToString(SwfValue::Clip(clip));
    // The instance name wins over the variable, in line with SetFocus, which accepts either, so
    // the path returned here can be given back to it.
    const std::string name = !field->name.empty() ? field->name : edit ? edit->variable : "";
    return path + "." + name;
}

// An empty path clears the focus and succeeds. On failure the focus stays where it was.
bool SwfPlayback::SetFocus(const std::string& path, const std::shared_ptr<SwfScriptClip>& from) {
    if (path.empty()) {
        m_focus.reset();
        return true;
    }
    // "clip.field", "/clip:field" or "field": the clip, then the field by instance name or
    // by the variable it shows.
    const std::size_t cut = path.find_last_of(".:");
    // Cut at the last separator: "_root.form.city" becomes the clip "_root.form" and the field
    // "city". A bare name is sought in `from`.
    auto holder = cut == std::string::npos ? from : m_machine->ResolveTarget(path.substr(0, cut), from);
    auto clip = std::dynamic_pointer_cast<SwfClip>(holder);
    if (!clip) return false;
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    const SwfConvert& cv = m_machine->Convert();
    for (const auto& [depth, object] : clip->List()) {
        const SwfEditText* edit = EditTextOf(*clip, *object);
        if (!edit) continue;
        // Empty names are skipped so that an unnamed field is never matched. The list runs from
        // the lowest depth, so the lowest of several matches takes the focus.
        if ((!object->name.empty() && cv.SameName(object->name, name)) || (!edit->variable.empty() && cv.SameName(edit->variable, name))) {
            m_focus = object;
            return true;
        }
    }
    return false;
}

std::shared_ptr<SwfObject> SwfPlayback::InputFieldAt(double x, double y) const {
    std::shared_ptr<SwfObject> found;
    // Clips come parents first, lists lowest depth first: the last found lies on top.
    for (const auto& clip : Clips()) {
        if (clip->Removed() || !clip->visible) continue;
        const SwfMatrix to_stage = clip->ToStage();
        for (const auto& [depth, object] : clip->List()) {
            const SwfEditText* edit = EditTextOf(*clip, *object);
            if (!edit || edit->read_only || !object->visible) continue;
            // The definition's box goes through the field's own matrix, then its clip's, to reach
            // stage twips, where the pointer is given. The edges count as inside.
            const SwfRect r = SwfRect{edit->xmin, edit->xmax, edit->ymin, edit->ymax}.Through(object->matrix.Then(to_stage));
            if (x >= r.xmin && x <= r.xmax && y >= r.ymin && y <= r.ymax) found = object;
        }
    }
    return found;
}

void SwfPlayback::Type(int code, int ascii) {
    constexpr int kBackspace = 8, kEnter = 13, kFirstPrintable = 32, kDelete = 127;
    auto field = m_focus.lock();
    auto clip = field ? field->parent.lock() : nullptr;
    const SwfEditText* edit = clip && !clip->Removed() ? EditTextOf(*clip, *field) : nullptr;
    // Past this point `field` is known to be a SwfTextField, which the cast at the end relies on.
    if (!edit || edit->read_only) return;
    // Edited as code points, not bytes, so that a backspace takes away a whole character even
    // where UTF-8 spends several bytes on it.
    std::u32string text = detail::Utf8ToCodePoints(field->text);
    if (code == kBackspace) {
        if (text.empty()) return;
        text.pop_back();
    } else if (ascii == kEnter && edit->multiline) {
        text.push_back(U'\r');
    } else if (ascii >= kFirstPrintable && ascii != kDelete) {
        // A limit of 0 or less means none. With a limit of 5, a sixth character is dropped and the
        // text stays as it was.
        if (edit->max_length > 0 && text.size() >= static_cast<std::size_t>(edit->max_length)) return;
        text.push_back(static_cast<char32_t>(ascii));
    } else {
        return;
    }
    // As a script's `text` would: the field shows it and its variable takes it.
    static_cast<SwfTextField&>(*field).SetOwnMember("text", SwfValue::String(detail::CodePointsToUtf8(text)));
    m_changed = true;
}

// Counted in code points, as Type counts against the limit. -1 tells no focus apart from an empty
// field, which gives 0.
int SwfPlayback::FocusTextLength() {
    auto field = m_focus.lock();
    return field ? static_cast<int>(detail::Utf8ToCodePoints(field->text).size()) : -1;
}

}  // namespace vek::player
