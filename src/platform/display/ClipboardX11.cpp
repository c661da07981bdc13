// The X11 clipboard: a hidden window of this process owns the CLIPBOARD selection and
// answers other programs' requests (ICCCM, with INCR for data larger than one request),
// and reads other programs' clipboards through ConvertSelection with bounded waits.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "platform/base/Utf8.h"
#include "platform/base/VbError.h"
#include "platform/display/Clipboard.h"

namespace vek::display {
namespace {

using SteadyClock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

// Errors on our connections are expected (a requestor that went away before we wrote
// its property) and must not end the program, which is what Xlib's default handler
// does. The handler is process-wide, so it passes errors of other connections (SDL's)
// on to whatever handler was installed before it.
std::mutex g_error_mutex;
std::set<Display*> g_our_displays;
XErrorHandler g_previous_handler = nullptr;
bool g_handler_installed = false;

int OnXError(Display* display, XErrorEvent* event) {
    XErrorHandler previous = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_error_mutex);
        if (g_our_displays.count(display) != 0) return 0;
        previous = g_previous_handler;
    }
    return previous ? previous(display, event) : 0;
}

void RegisterDisplay(Display* display) {
    std::lock_guard<std::mutex> lock(g_error_mutex);
    g_our_displays.insert(display);
    if (!g_handler_installed) {
        g_previous_handler = XSetErrorHandler(OnXError);
        g_handler_installed = true;
    }
}

void UnregisterDisplay(Display* display) {
    std::lock_guard<std::mutex> lock(g_error_mutex);
    g_our_displays.erase(display);
}

// STRING is Latin-1 by convention; characters it cannot hold become '?'.
std::string Utf8ToLatin1(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = 0;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back('?');
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                ok = false;
            } else {
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            }
        }
        if (!ok) {
            out.push_back('?');
            ++i;
            continue;
        }
        out.push_back(cp <= 0xFF ? static_cast<char>(cp) : '?');
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string Latin1ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) text::AppendUtf8(out, static_cast<unsigned char>(ch));
    return out;
}

std::string StripTrailingNuls(std::string s) {
    while (!s.empty() && s.back() == '\0') s.pop_back();
    return s;
}

class X11Clipboard final : public Clipboard {
public:
    using Clipboard::GetText;
    using Clipboard::SetText;

    X11Clipboard(Display* display, const X11ClipboardOptions& options) : m_dpy(display), m_options(options) {
        RegisterDisplay(m_dpy);
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        // An input-only window that is never mapped: it exists only to own selections
        // and to receive the properties other owners write for us.
        m_win = XCreateWindow(m_dpy, DefaultRootWindow(m_dpy), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                              CopyFromParent, CWEventMask, &attributes);
        const char* names[] = {"CLIPBOARD", "TARGETS",  "TIMESTAMP",       "MULTIPLE",  "INCR",
                               "UTF8_STRING", "TEXT",   "text/rtf",        "application/rtf",
                               "image/png", "image/bmp", "image/jpeg",     "image/gif", "VEK_CLIPBOARD",
                               "VEK_CLIPBOARD_TIME"};
        Atom atoms[std::size(names)];
        XInternAtoms(m_dpy, const_cast<char**>(names), static_cast<int>(std::size(names)), False, atoms);
        m_clipboard = atoms[0];
        m_targets = atoms[1];
        m_timestamp = atoms[2];
        m_multiple = atoms[3];
        m_incr = atoms[4];
        m_utf8 = atoms[5];
        m_text = atoms[6];
        m_text_rtf = atoms[7];
        m_application_rtf = atoms[8];
        m_png = atoms[9];
        m_bmp = atoms[10];
        m_jpeg = atoms[11];
        m_gif = atoms[12];
        m_property = atoms[13];
        m_time_property = atoms[14];
        // Data larger than one request (less its header) goes out in INCR steps; steps
        // are kept to 256 KiB so that one answer never holds the connection for long.
        long max_request = XExtendedMaxRequestSize(m_dpy);
        if (max_request == 0) max_request = XMaxRequestSize(m_dpy);
        m_chunk = std::clamp<std::size_t>(static_cast<std::size_t>(max_request) * 4 - 64, 4096, 256 * 1024);
        XFlush(m_dpy);
    }

    ~X11Clipboard() override {
        XDestroyWindow(m_dpy, m_win);
        XCloseDisplay(m_dpy);
        UnregisterDisplay(m_dpy);
    }

    int ConnectionFd() const override { return ConnectionNumber(m_dpy); }

    void ProcessEvents() override {
        while (XPending(m_dpy) > 0) {
            XEvent event;
            XNextEvent(m_dpy, &event);
            Handle(event);
        }
        ExpireTransfers();
        XFlush(m_dpy);
    }

    void Clear() override {
        m_held_text.reset();
        m_held_rtf.reset();
        m_held_picture.reset();
        m_png_cache.reset();
        m_bmp_cache.reset();
        // Nobody owns the clipboard afterwards, whoever owned it before: it is empty.
        XSetSelectionOwner(m_dpy, m_clipboard, None, ServerTime());
        m_owner = false;
        // A round trip: once Clear returns, other programs find the clipboard empty.
        XSync(m_dpy, False);
    }

    void SetText(const std::string& text) override {
        TakeOverHeld();
        m_held_text = text;
        Own();
    }
    void SetRtf(const std::string& rtf) override {
        TakeOverHeld();
        m_held_rtf = rtf;
        Own();
    }
    void SetPicture(const gfx::Bitmap& picture) override {
        TakeOverHeld();
        m_held_picture = picture;
        m_png_cache.reset();
        m_bmp_cache.reset();
        Own();
    }

    std::string GetText() override {
        if (IsOwner()) return m_held_text.value_or(std::string());
        for (Atom target : ForeignCandidates({m_utf8, XA_STRING, m_text})) {
            Atom type = None;
            if (auto data = Convert(target, &type)) {
                std::string text = StripTrailingNuls(std::string(data->begin(), data->end()));
                return type == XA_STRING ? Latin1ToUtf8(text) : text;
            }
        }
        return std::string();
    }

    std::string GetRtf() override {
        if (IsOwner()) return m_held_rtf.value_or(std::string());
        for (Atom target : ForeignCandidates({m_text_rtf, m_application_rtf})) {
            Atom type = None;
            if (auto data = Convert(target, &type)) return StripTrailingNuls(std::string(data->begin(), data->end()));
        }
        return std::string();
    }

    std::optional<gfx::Bitmap> GetPicture() override {
        if (IsOwner()) return m_held_picture;
        for (Atom target : ForeignCandidates({m_png, m_bmp, m_jpeg, m_gif})) {
            Atom type = None;
            auto data = Convert(target, &type);
            if (!data || data->empty()) continue;
            try {
                return gfx::DecodePicture(data->data(), data->size());
            } catch (const VbError&) {
                // A picture we cannot decode counts as none; the next format may do.
            }
        }
        return std::nullopt;
    }

    bool HasFormat(int format) override {
        if (IsOwner()) {
            switch (format) {
                case cf::kText: return m_held_text.has_value();
                case cf::kRtf: return m_held_rtf.has_value();
                case cf::kBitmap:
                case cf::kDib: return m_held_picture.has_value();
                default: return false;
            }
        }
        std::vector<Atom> offered = ForeignTargets().value_or(std::vector<Atom>());
        auto any = [&offered](std::initializer_list<Atom> atoms) {
            return std::any_of(atoms.begin(), atoms.end(), [&offered](Atom a) { return Contains(offered, a); });
        };
        switch (format) {
            case cf::kText: return any({m_utf8, XA_STRING, m_text});
            case cf::kRtf: return any({m_text_rtf, m_application_rtf});
            case cf::kBitmap:
            case cf::kDib: return any({m_png, m_bmp, m_jpeg, m_gif});
            default: return false;
        }
    }

private:
    // One answer going out in INCR steps: the next step is written each time the
    // requestor deletes the property.
    struct Transfer {
        Window requestor;
        Atom property;
        Atom type;
        Bytes data;
        std::size_t offset = 0;
        SteadyClock::time_point deadline;
    };

    static bool Contains(const std::vector<Atom>& atoms, Atom a) {
        return std::find(atoms.begin(), atoms.end(), a) != atoms.end();
    }

    bool IsOwner() {
        ProcessEvents();  // a SelectionClear waiting in the queue ends our ownership
        if (!m_owner) return false;
        if (XGetSelectionOwner(m_dpy, m_clipboard) != m_win) {
            LoseOwnership();
            return false;
        }
        return true;
    }

    // Adding a format to a clipboard another program owns starts a new clipboard of
    // ours: what we held before that program took over is gone.
    void TakeOverHeld() {
        if (!IsOwner()) {
            m_held_text.reset();
            m_held_rtf.reset();
            m_held_picture.reset();
            m_png_cache.reset();
            m_bmp_cache.reset();
        }
    }

    void Own() {
        if (m_owner) return;
        Time time = ServerTime();
        XSetSelectionOwner(m_dpy, m_clipboard, m_win, time);
        m_owner = XGetSelectionOwner(m_dpy, m_clipboard) == m_win;
        m_owned_since = time;
    }

    void LoseOwnership() {
        m_owner = false;
        m_held_text.reset();
        m_held_rtf.reset();
        m_held_picture.reset();
        m_png_cache.reset();
        m_bmp_cache.reset();
    }

    // A server timestamp, taken from the PropertyNotify of an empty append to our own
    // window: ICCCM asks owners and requestors not to use CurrentTime.
    Time ServerTime() {
        XChangeProperty(m_dpy, m_win, m_time_property, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XEvent event;
        auto matches = [this](const XEvent& e) {
            return e.type == PropertyNotify && e.xproperty.window == m_win && e.xproperty.atom == m_time_property;
        };
        if (WaitFor(matches, &event, SteadyClock::now() + std::chrono::milliseconds(m_options.reply_timeout_ms))) {
            return event.xproperty.time;
        }
        return CurrentTime;
    }

    template <class Pred>
    bool WaitFor(Pred pred, XEvent* out, SteadyClock::time_point deadline) {
        for (;;) {
            while (XPending(m_dpy) > 0) {
                XEvent event;
                XNextEvent(m_dpy, &event);
                if (pred(event)) {
                    *out = event;
                    return true;
                }
                Handle(event);
            }
            auto now = SteadyClock::now();
            if (now >= deadline) return false;
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
            pollfd fd{ConnectionNumber(m_dpy), POLLIN, 0};
            int ready = poll(&fd, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
            if (ready < 0 && errno != EINTR) return false;
            if (ready > 0 && (fd.revents & (POLLERR | POLLHUP))) return false;
        }
    }

    // Reads a property of our window, deleting it (which, during INCR, asks for more).
    // Answers false when there is no such property.
    bool ReadProperty(Atom* type, int* format, Bytes* data) {
        Atom actual_type = None;
        int actual_format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* raw = nullptr;
        int status = XGetWindowProperty(m_dpy, m_win, m_property, 0, 0x1FFFFFFF, True, AnyPropertyType,
                                        &actual_type, &actual_format, &items, &after, &raw);
        if (status != Success || actual_type == None) {
            if (raw) XFree(raw);
            return false;
        }
        *type = actual_type;
        *format = actual_format;
        data->clear();
        if (raw) {
            if (actual_format == 32) {
                // Xlib hands 32-bit items over as longs.
                const long* items32 = reinterpret_cast<const long*>(raw);
                for (unsigned long i = 0; i < items; ++i) {
                    auto v = static_cast<std::uint32_t>(items32[i]);
                    for (int b = 0; b < 4; ++b) data->push_back(static_cast<std::uint8_t>(v >> (8 * b)));
                }
            } else {
                std::size_t size = items * static_cast<std::size_t>(actual_format / 8);
                data->assign(raw, raw + size);
            }
            XFree(raw);
        }
        return true;
    }

    // Asks the clipboard's owner for `target` and waits, bounded, for the answer.
    std::optional<Bytes> Convert(Atom target, Atom* type) {
        m_last_answered = false;
        if (XGetSelectionOwner(m_dpy, m_clipboard) == None) return std::nullopt;
        Time time = ServerTime();
        XDeleteProperty(m_dpy, m_win, m_property);
        XConvertSelection(m_dpy, m_clipboard, target, m_property, m_win, time);
        XFlush(m_dpy);
        auto start = SteadyClock::now();
        auto reply_wait = std::chrono::milliseconds(m_options.reply_timeout_ms);
        auto give_up = start + std::chrono::milliseconds(m_options.transfer_timeout_ms);
        XEvent event;
        auto notified = [&](const XEvent& e) {
            // The time tells our current request from a late answer to an earlier one.
            return e.type == SelectionNotify && e.xselection.requestor == m_win &&
                   e.xselection.selection == m_clipboard && e.xselection.target == target &&
                   e.xselection.time == time;
        };
        if (!WaitFor(notified, &event, std::min(give_up, start + reply_wait))) return std::nullopt;
        m_last_answered = true;
        if (event.xselection.property == None) return std::nullopt;

        int format = 0;
        Bytes data;
        if (!ReadProperty(type, &format, &data)) return std::nullopt;
        if (*type != m_incr) return data;

        // INCR: every new value of the property is one step; an empty one ends it.
        Bytes whole;
        auto new_value = [this](const XEvent& e) {
            return e.type == PropertyNotify && e.xproperty.window == m_win && e.xproperty.atom == m_property &&
                   e.xproperty.state == PropertyNewValue;
        };
        for (;;) {
            auto step_deadline = std::min(give_up, SteadyClock::now() + reply_wait);
            if (!WaitFor(new_value, &event, step_deadline)) return std::nullopt;
            Bytes step;
            if (!ReadProperty(type, &format, &step)) continue;
            XFlush(m_dpy);  // the delete asks the owner for the next step
            if (step.empty()) return whole;
            whole.insert(whole.end(), step.begin(), step.end());
        }
    }

    // The targets another program offers: none when nobody owns the clipboard or the
    // owner does not answer, an empty list when it answers but will not tell.
    std::optional<std::vector<Atom>> ForeignTargets() {
        Atom type = None;
        auto data = Convert(m_targets, &type);
        if (!data) {
            if (!m_last_answered) return std::nullopt;
            return std::vector<Atom>();
        }
        std::vector<Atom> atoms;
        if (type != XA_ATOM) return atoms;
        for (std::size_t i = 0; i + 4 <= data->size(); i += 4) {
            std::uint32_t v = (*data)[i] | ((*data)[i + 1] << 8) | ((*data)[i + 2] << 16) |
                              (static_cast<std::uint32_t>((*data)[i + 3]) << 24);
            atoms.push_back(static_cast<Atom>(v));
        }
        return atoms;
    }

    // Which of `wanted` to ask for, best first: those the owner offers, or all of them
    // when it does not list its targets; none when it does not answer at all, so that
    // a hung owner costs one wait, not one per format.
    std::vector<Atom> ForeignCandidates(std::initializer_list<Atom> wanted) {
        std::optional<std::vector<Atom>> offered = ForeignTargets();
        std::vector<Atom> out;
        if (!offered) return out;
        for (Atom a : wanted) {
            if (offered->empty() || Contains(*offered, a)) out.push_back(a);
        }
        return out;
    }

    void Handle(const XEvent& event) {
        switch (event.type) {
            case SelectionRequest: Answer(event.xselectionrequest); break;
            case SelectionClear:
                if (event.xselectionclear.selection == m_clipboard && event.xselectionclear.window == m_win) {
                    LoseOwnership();
                }
                break;
            case PropertyNotify:
                if (event.xproperty.state == PropertyDelete) ContinueTransfer(event.xproperty.window, event.xproperty.atom);
                break;
            default: break;
        }
    }

    // The data of one target, with its type; false for a target we do not hold.
    bool DataFor(Atom target, Atom* type, Bytes* data) {
        auto assign = [data](const std::string& s) { data->assign(s.begin(), s.end()); };
        if (target == m_utf8 || target == m_text) {
            if (!m_held_text) return false;
            *type = m_utf8;
            assign(*m_held_text);
            return true;
        }
        if (target == XA_STRING) {
            if (!m_held_text) return false;
            *type = XA_STRING;
            assign(Utf8ToLatin1(*m_held_text));
            return true;
        }
        if (target == m_text_rtf || target == m_application_rtf) {
            if (!m_held_rtf) return false;
            *type = target;
            assign(*m_held_rtf);
            return true;
        }
        if (target == m_png || target == m_bmp) {
            if (!m_held_picture) return false;
            std::optional<Bytes>& cache = target == m_png ? m_png_cache : m_bmp_cache;
            if (!cache) {
                try {
                    cache = target == m_png ? gfx::EncodePng(*m_held_picture) : gfx::EncodeBmp(*m_held_picture);
                } catch (const VbError&) {
                    return false;
                }
            }
            *type = target;
            *data = *cache;
            return true;
        }
        return false;
    }

    std::vector<long> OfferedTargets() const {
        std::vector<long> atoms{static_cast<long>(m_targets), static_cast<long>(m_timestamp)};
        if (m_held_text) {
            for (Atom a : {m_utf8, XA_STRING, m_text}) atoms.push_back(static_cast<long>(a));
        }
        if (m_held_rtf) {
            for (Atom a : {m_text_rtf, m_application_rtf}) atoms.push_back(static_cast<long>(a));
        }
        if (m_held_picture) {
            for (Atom a : {m_png, m_bmp}) atoms.push_back(static_cast<long>(a));
        }
        return atoms;
    }

    void Answer(const XSelectionRequestEvent& request) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = request.display;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        // Clients of the oldest kind name no property: the target serves as one.
        reply.property = request.property == None ? request.target : request.property;

        bool ours = request.selection == m_clipboard && m_owner &&
                    (request.time == CurrentTime || m_owned_since == CurrentTime || request.time >= m_owned_since);
        Atom type = None;
        Bytes data;
        if (!ours || request.target == m_multiple) {
            reply.property = None;
        } else if (request.target == m_targets) {
            std::vector<long> atoms = OfferedTargets();
            XChangeProperty(m_dpy, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
        } else if (request.target == m_timestamp) {
            long time = static_cast<long>(m_owned_since);
            XChangeProperty(m_dpy, request.requestor, reply.property, XA_INTEGER, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&time), 1);
        } else if (DataFor(request.target, &type, &data)) {
            if (data.size() > m_chunk && request.requestor != m_win) {
                // Too large for one request: announce the size and send it in steps,
                // each when the requestor has deleted the previous one.
                XSelectInput(m_dpy, request.requestor, PropertyChangeMask);
                long size = static_cast<long>(data.size());
                XChangeProperty(m_dpy, request.requestor, reply.property, m_incr, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&size), 1);
                Transfer transfer{request.requestor, reply.property, type, std::move(data), 0,
                                  SteadyClock::now() + std::chrono::milliseconds(m_options.transfer_timeout_ms)};
                m_transfers.push_back(std::move(transfer));
            } else {
                XChangeProperty(m_dpy, request.requestor, reply.property, type, 8, PropModeReplace, data.data(),
                                static_cast<int>(data.size()));
            }
        } else {
            reply.property = None;
        }
        XSendEvent(m_dpy, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(m_dpy);
    }

    void ContinueTransfer(Window window, Atom property) {
        auto it = std::find_if(m_transfers.begin(), m_transfers.end(), [&](const Transfer& t) {
            return t.requestor == window && t.property == property;
        });
        if (it == m_transfers.end()) return;
        std::size_t step = std::min(m_chunk, it->data.size() - it->offset);
        XChangeProperty(m_dpy, window, property, it->type, 8, PropModeReplace, it->data.data() + it->offset,
                        static_cast<int>(step));
        it->offset += step;
        it->deadline = SteadyClock::now() + std::chrono::milliseconds(m_options.transfer_timeout_ms);
        // The empty step that ends the transfer has just been written.
        if (step == 0) FinishTransfer(it);
        XFlush(m_dpy);
    }

    void FinishTransfer(std::vector<Transfer>::iterator it) {
        Window window = it->requestor;
        m_transfers.erase(it);
        bool more = std::any_of(m_transfers.begin(), m_transfers.end(),
                                [window](const Transfer& t) { return t.requestor == window; });
        if (!more) XSelectInput(m_dpy, window, NoEventMask);
    }

    // A requestor that stopped reading (or went away) does not keep its data here forever.
    void ExpireTransfers() {
        auto now = SteadyClock::now();
        for (auto it = m_transfers.begin(); it != m_transfers.end();) {
            if (it->deadline <= now) {
                FinishTransfer(it);
                it = m_transfers.begin();
            } else {
                ++it;
            }
        }
    }

    Display* m_dpy;
    X11ClipboardOptions m_options;
    Window m_win = None;
    Atom m_clipboard, m_targets, m_timestamp, m_multiple, m_incr, m_utf8, m_text, m_text_rtf, m_application_rtf,
        m_png, m_bmp, m_jpeg, m_gif, m_property, m_time_property;
    std::size_t m_chunk = 65536;

    bool m_owner = false;
    Time m_owned_since = CurrentTime;
    bool m_last_answered = false;
    std::optional<std::string> m_held_text;
    std::optional<std::string> m_held_rtf;
    std::optional<gfx::Bitmap> m_held_picture;
    std::optional<Bytes> m_png_cache;
    std::optional<Bytes> m_bmp_cache;
    std::vector<Transfer> m_transfers;
};

}  // namespace

std::unique_ptr<Clipboard> MakeX11Clipboard(const X11ClipboardOptions& options) {
    Display* display = XOpenDisplay(options.display.empty() ? nullptr : options.display.c_str());
    if (!display) return nullptr;
    return std::make_unique<X11Clipboard>(display, options);
}

}  // namespace vek::display
