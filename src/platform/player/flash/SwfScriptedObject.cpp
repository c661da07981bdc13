// The position properties every display object shares, and buttons and text fields as
// script objects.
#include "platform/player/flash/SwfScriptedObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "platform/player/flash/SwfActions.h"
#include "platform/player/flash/detail/SwfInteger.h"

namespace vek::player {

namespace {

constexpr double kTwips = 20;
// Flash keeps a position as a 32-bit count of twips: an infinite one becomes the least.
constexpr double kInfinitePosition = -2147483648.0;
// The first version that takes an infinite position (as the least) and an infinite scale;
// Flash 4 leaves the property as it was.
constexpr int kInfiniteValueVersion = 5;
constexpr int kSignedScaleVersion = 5;  // the first that reads a scale back with its sign
// The first that keeps the scales and the turn a script gives as it gave them, and reads
// them back so while the matrix they made stands; Flash 4 reads them from the matrix.
constexpr int kKeptAsGivenVersion = 5;
// Flash 4 reads the turn of a matrix whose x axis has no length as a quarter turn.
constexpr double kZeroAxisTurnFlash4 = 90;
constexpr double kFullTurn = 360, kHalfTurn = 180;  // degrees
// A turn a script gives is counted within a 32-bit integer's range (2147483647 degrees
// read back as 127). A larger one is taken as the range's end: our own choice, as no
// movie we have seen gives a turn past that range while it plays.
constexpr double kLeastTurnCounted = std::numeric_limits<std::int32_t>::min();
constexpr double kGreatestTurnCounted = std::numeric_limits<std::int32_t>::max();
// Flash keeps the alpha as a whole count of 256ths of full, cut towards 0.
constexpr double kAlphaSteps = 256;
// Flash 4 keeps a scale a script sets in 16.16 fixed point, cut towards 0.
constexpr double kFixedScaleUnit = 65536;

double ScaleSet(double percent, int version) {
    const double scale = percent / 100;
    if (version >= kSignedScaleVersion) return scale;
    // The remainder taken off exactly, so that no scale, however large, overflows.
    return scale - std::fmod(scale, 1 / kFixedScaleUnit);
}

double ScaleRead(double scale, int version) { return (version >= kSignedScaleVersion ? scale : std::abs(scale)) * 100; }

double Degrees(double radians) { return radians * kHalfTurn / std::numbers::pi; }

// The turn a script gives as Flash keeps it: within a half turn either way, a half turn
// kept on the side it was given; an infinite turn is none, and reads back as NaN.
double TurnGiven(double degrees) {
    if (std::isinf(degrees)) return std::numeric_limits<double>::quiet_NaN();
    const double turn = std::fmod(std::clamp(degrees, kLeastTurnCounted, kGreatestTurnCounted), kFullTurn);
    if (turn > kHalfTurn) return turn - kFullTurn;
    if (turn < -kHalfTurn) return turn + kFullTurn;
    return turn;
}

// Whether the scales and turn a script gives are kept as given: from Flash 5 on always;
// Flash 4 only what the matrix cannot tell, a flip or an infinite scale.
bool KeptAsGiven(double sx, double sy, int version) {
    if (version >= kKeptAsGivenVersion) return true;
    for (const double s : {sx, sy}) {
        if (s < 0 || std::isinf(s)) return true;
    }
    return false;
}

// Sets the matrix's scale and turn terms; an infinite scale or turn leaves no finite term,
// and the object shows nothing at it.
void SetScaleTurn(SwfMatrix& m, double sx, double sy, double degrees) {
    const double radians = degrees * std::numbers::pi / kHalfTurn;
    auto term = [](double v) { return std::isfinite(v) ? v : 0.0; };
    m.a = term(sx * std::cos(radians));
    m.b = term(sx * std::sin(radians));
    m.c = term(-sy * std::sin(radians));
    m.d = term(sy * std::cos(radians));
}

bool SameScaleTurn(const SwfMatrix& m, const SwfMatrix& n) { return m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d; }

// The object's scales and turn: as a script gave them while its matrix is the one they
// made (the matrix cannot tell a flip, an infinite scale or one of 0, and its turn is
// the given one only to the last bits); else, as the timeline placed it, as the matrix
// has them, both scales positive.
SwfScaleTurn ScaleTurnOf(const SwfObject& o) {
    const SwfMatrix& m = o.matrix;
    if (o.scale_turn && SameScaleTurn(o.scale_turn->made, m)) return *o.scale_turn;
    return {std::hypot(m.a, m.b), std::hypot(m.c, m.d), Degrees(std::atan2(m.b, m.a)), m};
}

}  // namespace

std::optional<SwfValue> SwfGeometryProperty(const SwfObject& o, const SwfContentBounds& content, int index,
                                            const SwfConvert& cv) {
    const SwfMatrix& m = o.matrix;
    auto size = [&](bool width) {
        const auto b = content();
        if (!b) return 0.0;
        const SwfRect r = b->Through(m);
        return (width ? r.xmax - r.xmin : r.ymax - r.ymin) / kTwips;
    };
    switch (index) {
    case 0: return SwfValue::Number(m.tx / kTwips);
    case 1: return SwfValue::Number(m.ty / kTwips);
    case 2: return SwfValue::Number(ScaleRead(ScaleTurnOf(o).xscale, cv.Version()));
    case 3: return SwfValue::Number(ScaleRead(ScaleTurnOf(o).yscale, cv.Version()));
    case 6: return SwfValue::Number(o.cxform.mul[3] * 100 + o.cxform.add[3] / 2.56);
    case 7: return cv.Version() < 5 ? SwfValue::Number(o.visible ? 1 : 0) : SwfValue::Bool(o.visible);
    case 8: return SwfValue::Number(size(true));
    case 9: return SwfValue::Number(size(false));
    case 10:
        if (cv.Version() < kKeptAsGivenVersion && m.a == 0 && m.b == 0) return SwfValue::Number(kZeroAxisTurnFlash4);
        return SwfValue::Number(ScaleTurnOf(o).degrees);
    case 13: return SwfValue::String(o.name);
    default: return std::nullopt;
    }
}

bool SwfSetGeometryProperty(SwfObject& o, const SwfContentBounds& content, int index, const SwfValue& value,
                            const SwfConvert& cv) {
    SwfMatrix& matrix = o.matrix;
    const double n = cv.ToNumber(value);
    const SwfScaleTurn held = ScaleTurnOf(o);
    const double xs = held.xscale, ys = held.yscale, turn = held.degrees;
    auto compose = [&](double sx, double sy, double degrees) {
        SetScaleTurn(matrix, sx, sy, degrees);
        if (KeptAsGiven(sx, sy, cv.Version())) {
            o.scale_turn = SwfScaleTurn{sx, sy, degrees, matrix};
        } else {
            o.scale_turn.reset();
        }
        o.scripted = true;
    };
    // A size is taken by the scale that makes it: the one kept times the size asked over
    // the size drawn. At a scale that draws the object across nothing (0, or an infinite
    // one, which leaves no term) its own bounds are measured at a scale of 1 instead, the
    // turn and the other scale kept, so that a size set after 0 is taken.
    auto resize = [&](bool width) {
        const auto b = content();
        if (!b) return;
        auto across = [&](const SwfMatrix& m) {
            const SwfRect r = b->Through(m);
            return (width ? r.xmax - r.xmin : r.ymax - r.ymin) / kTwips;
        };
        double scale = width ? xs : ys;
        double now = across(matrix);
        if (!(now > 0)) {
            scale = std::copysign(1.0, scale);
            SwfMatrix unit = matrix;
            SetScaleTurn(unit, width ? scale : xs, width ? ys : scale, turn);
            now = across(unit);
            if (!(now > 0)) return;  // nothing to show across, at any scale
        }
        if (width) compose(scale * n / now, ys, turn);
        else compose(xs, scale * n / now, turn);
    };
    // undefined, null and NaN are no number: a number property stays as it was, in every
    // version (Flash 4 reads a text that is not all a number, and its division by 0, so).
    const bool none = value.type == SwfValue::Type::Undefined || value.type == SwfValue::Type::Null;
    const bool number = !none && !std::isnan(n);
    const bool infinity_taken = cv.Version() >= kInfiniteValueVersion;
    auto place = [&](double& twips) {
        if (!number || (std::isinf(n) && !infinity_taken)) return;
        twips = std::isinf(n) ? kInfinitePosition : n * kTwips;
        o.scripted = true;
    };
    const bool taken = number && (std::isfinite(n) || infinity_taken);
    switch (index) {
    case 0: place(matrix.tx); break;
    case 1: place(matrix.ty); break;
    case 2: if (taken) compose(ScaleSet(n, cv.Version()), ys, turn); break;
    case 3: if (taken) compose(xs, ScaleSet(n, cv.Version()), turn); break;
    case 6:
        if (number) {
            // An infinite alpha is none; a finite one past the 16 bits kept is their end.
            const double steps = std::isinf(n) ? 0 : std::trunc(n / 100 * kAlphaSteps);
            o.cxform.mul[3] = detail::SwfMultiplier(steps / kAlphaSteps);
            o.cxform.add[3] = 0;
            o.scripted = true;
        }
        break;
    case 7: if (number) o.visible = n != 0; break;
    case 8: if (number && std::isfinite(n) && n >= 0) resize(true); break;
    case 9: if (number && std::isfinite(n) && n >= 0) resize(false); break;
    case 10: if (taken) compose(xs, ys, TurnGiven(n)); break;
    case 13: o.name = cv.ToString(value); break;
    default: return false;
    }
    return true;
}

SwfScriptObject* SwfScriptedObject::Variables() {
    if (!m_variables) {
        SwfActionMachine& machine = m_host.Machine();
        m_variables = machine.Heap().New();
        const SwfValue ctor = machine.GetMember(SwfValue::Object(machine.Global()), m_class);
        const SwfValue proto = machine.GetMember(ctor, "prototype");
        if (proto.type == SwfValue::Type::Object) m_variables->proto = proto.object;
        m_host.Keep(weak_from_this());
    }
    return m_variables;
}

SwfValue SwfScriptedObject::Property(int index) {
    const SwfConvert& cv = m_host.Machine().Convert();
    if (auto v = SwfGeometryProperty(*this, [this] { return ObjectBounds(Source(), *this); }, index, cv)) return *v;
    if (index == 11) return SwfValue::String(SwfTargetOf(shared_from_this()));
    if (index == 15) return SwfValue::String(m_host.Url());
    return {};
}

void SwfScriptedObject::SetProperty(int index, const SwfValue& value) {
    SwfSetGeometryProperty(*this, [this] { return ObjectBounds(Source(), *this); }, index, value,
                           m_host.Machine().Convert());
}

SwfMatrix SwfScriptedObject::ToStage() const {
    SwfMatrix m = matrix;
    if (auto p = parent.lock()) m = m.Then(p->ToStage());
    return m;
}

bool SwfScriptedObject::HitTest(double x, double y) {
    const auto b = ObjectBounds(Source(), *this);
    if (!b) return false;
    const SwfRect r = b->Through(ToStage());
    return x * kTwips >= r.xmin && x * kTwips <= r.xmax && y * kTwips >= r.ymin && y * kTwips <= r.ymax;
}

}  // namespace vek::player
