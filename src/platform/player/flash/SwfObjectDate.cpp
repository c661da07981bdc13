// Flash 5's Date object: a time in milliseconds since 1 January 1970 UTC, read and set
// by its parts in local time (the machine's time zone) or in UTC. The arithmetic is
// ECMAScript's, which Flash follows: months from 0, days past a month's end roll over,
// a part that is not a number makes the date NaN.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/player/flash/detail/SwfObjectKit.h"

namespace vek::player::detail {

namespace {

// Each script Date keeps one number in its object's internal field: UTC milliseconds, with NaN
// marking an invalid date. Getters shift that number to local time when needed and split it with
// PartOf. Setters split it the same way, replace some parts, rebuild the time through MakeDay,
// MakeTime and MakeDate, and shift it back with ToUtc. All calendar arithmetic is done on doubles,
// so NaN passes through to the result. The install function at the end hangs these helpers on the
// prototype and the constructor.
constexpr double kMsPerDay = 86400000;
// The range limit in either direction: 100,000,000 days of 86,400,000 ms around the epoch.
constexpr double kMaxTime = 8.64e15;
constexpr const char* kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Floors rather than truncates, so times before 1970 fall in the right day: -1 ms is day -1, and
// TimeWithinDay then gives 86399999, never a negative.
double Day(double t) { return std::floor(t / kMsPerDay); }
double TimeWithinDay(double t) { return t - Day(t) * kMsPerDay; }

double DaysFromCivil(double y, double m, double d) {
    // Howard Hinnant's days_from_civil, for a proleptic Gregorian year, month (1..12) and day.
    y -= m <= 2 ? 1 : 0;
    const double era = std::floor(y / 400);
    const double yoe = y - era * 400;
    // Years are counted from March, which puts the leap day last: March is 0, February 11. January
    // and February therefore belong to the year before, as the adjustment of y above provides.
    const double mp = std::fmod(m + 9, 12);
    const double doy = std::floor((153 * mp + 2) / 5) + d - 1;
    const double doe = yoe * 365 + std::floor(yoe / 4) - std::floor(yoe / 100) + doy;
    // Traced for 1 January 1970: y is 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 +
    // 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    double year, month, day;  // month 0..11, day 1..31
};

// Inverse of DaysFromCivil, except that the month comes back from 0. For day 0, era is 4, doe
// 135080, yoe 369, doy 306 and mp 10, which gives 1 January 1970.
Civil CivilFromDays(double z) {
    z += 719468;
    const double era = std::floor(z / 146097);
    const double doe = z - era * 146097;
    // Takes out the leap days already passed in the era before dividing by 365, so that the last
    // day of a leap year isn't counted into the next year.
    const double yoe = std::floor((doe - std::floor(doe / 1460) + std::floor(doe / 36524) - std::floor(doe / 146096)) / 365);
    const double doy = doe - (365 * yoe + std::floor(yoe / 4) - std::floor(yoe / 100));
    const double mp = std::floor((5 * doy + 2) / 153);
    const double d = doy - std::floor((153 * mp + 2) / 5) + 1;
    const double m = mp < 10 ? mp + 3 : mp - 9;
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m - 1, d};
}

double MakeDay(double year, double month, double date) {
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date)) return NAN;
    // Whole years are carried out of the month first: month 14 of 2001 becomes month 2 of 2002,
    // and month -1 becomes December of the year before.
    year = std::trunc(year) + std::floor(std::trunc(month) / 12);
    const double m = std::fmod(std::trunc(month), 12);
    const double mn = m < 0 ? m + 12 : m;
    // The date is added to the first of the month as a plain day count, so 0 gives the last day of
    // the previous month and 29 February in a common year gives 1 March.
    return DaysFromCivil(year, mn + 1, 1) + std::trunc(date) - 1;
}

// Parts aren't held to their usual ranges: 25 hours gives 90000000 ms, which MakeDate carries into
// the next day.
double MakeTime(double h, double min, double s, double ms) {
    if (!std::isfinite(h) || !std::isfinite(min) || !std::isfinite(s) || !std::isfinite(ms)) return NAN;
    return std::trunc(h) * 3600000 + std::trunc(min) * 60000 + std::trunc(s) * 1000 + std::trunc(ms);
}

// Also serves as the range check for a plain time, when called with day 0.
double MakeDate(double day, double time) {
    const double t = day * kMsPerDay + time;
    return std::isfinite(t) && std::fabs(t) <= kMaxTime ? t : NAN;
}

// The local time zone's offset from UTC at the UTC time `t`, ms.
double LocalOffset(double t) {
    // An offset of 0 for an invalid time lets ToLocal and ToUtc hand NaN back unchanged, and keeps
    // NaN out of the cast to time_t.
    if (!std::isfinite(t)) return 0;
    const auto secs = static_cast<std::time_t>(std::floor(t / 1000));
    std::tm tm{};
    if (!localtime_r(&secs, &tm)) return 0;
    return static_cast<double>(tm.tm_gmtoff) * 1000;
}
double ToLocal(double t) { return t + LocalOffset(t); }
// The offset depends on the UTC time being sought, so a first guess finds it. Take a zone going
// from +1 to +2 hours at 01:00 UTC: local 01:30 that day, read as UTC, gives +2 and a guess of
// 23:30; the offset there is +1, so the result is 00:30 UTC.
double ToUtc(double local) { return local - LocalOffset(local - LocalOffset(local)); }

// The parts of a time: 0 year, 1 month, 2 date, 3 hours, 4 minutes, 5 seconds, 6 ms, 7 weekday.
enum Part { kYear, kMonth, kDate, kHours, kMinutes, kSeconds, kMs, kWeekday };

// Splits `t` as it stands; a caller wanting local parts must pass it through ToLocal first.
double PartOf(double t, int part) {
    if (!std::isfinite(t)) return NAN;
    const double in_day = TimeWithinDay(t);
    switch (part) {
    case kYear: return CivilFromDays(Day(t)).year;
    case kMonth: return CivilFromDays(Day(t)).month;
    case kDate: return CivilFromDays(Day(t)).day;
    case kHours: return std::floor(in_day / 3600000);
    case kMinutes: return std::fmod(std::floor(in_day / 60000), 60);
    case kSeconds: return std::fmod(std::floor(in_day / 1000), 60);
    case kMs: return std::fmod(in_day, 1000);
    default: {
        // Day 0 was a Thursday, hence the 4. fmod keeps the sign, so day -5 gives -1, corrected to
        // 6, Saturday.
        const double w = std::fmod(Day(t) + 4, 7);
        return w < 0 ? w + 7 : w;
    }
    }
}

// The time with parts from `first` on replaced by the arguments given (the others kept).
double WithParts(double t, int first, const SwfObjectKit& kit, const SwfCall& c) {
    if (std::isnan(t)) t = 0;  // a setter on an invalid date starts from the epoch, as Flash does
    double p[7];
    for (int i = 0; i < 7; ++i) p[i] = PartOf(t, i);
    // Arguments run on within one group only: year to date, or hours to milliseconds.
    // setMinutes(30, 15) sets minutes and seconds, while a third argument to setMonth is ignored.
    const std::size_t last = first <= kDate ? kDate : kMs;
    for (std::size_t i = static_cast<std::size_t>(first); i <= last && i - first < c.args.size(); ++i) {
        p[i] = kit.Num(c, i - first);
    }
    return MakeDate(MakeDay(p[kYear], p[kMonth], p[kDate]), MakeTime(p[kHours], p[kMinutes], p[kSeconds], p[kMs]));
}

// A time from constructor-style arguments: year, month[, date, hours, minutes, seconds, ms].
double FromArguments(const SwfObjectKit& kit, const SwfCall& c) {
    double p[7] = {0, 0, 1, 0, 0, 0, 0};
    for (std::size_t i = 0; i < 7 && i < c.args.size(); ++i) p[i] = kit.Num(c, i);
    // Two-digit years mean the 1900s: 99 becomes 1999.
    if (std::isfinite(p[kYear]) && p[kYear] >= 0 && p[kYear] <= 99) p[kYear] += 1900;
    return MakeDate(MakeDay(p[kYear], p[kMonth], p[kDate]), MakeTime(p[kHours], p[kMinutes], p[kSeconds], p[kMs]));
}

double Now() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

std::string Text(double t) {
    if (!std::isfinite(t)) return "Invalid Date";
    const double local = ToLocal(t);
    // Minutes east of UTC. The sign is printed apart from the absolute value, so 330 reads +0530
    // and -210 reads -0330.
    const int offset = static_cast<int>(LocalOffset(t) / 60000);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %s %d %02d:%02d:%02d GMT%c%02d%02d %d", kDays[static_cast<int>(PartOf(local, kWeekday))],
                  kMonths[static_cast<int>(PartOf(local, kMonth))], static_cast<int>(PartOf(local, kDate)),
                  static_cast<int>(PartOf(local, kHours)), static_cast<int>(PartOf(local, kMinutes)),
                  static_cast<int>(PartOf(local, kSeconds)), offset < 0 ? '-' : '+', std::abs(offset) / 60,
                  std::abs(offset) % 60, static_cast<int>(PartOf(local, kYear)));
    return buf;
}

struct Accessor {
    const char* name;  // after "get", "set", "getUTC", "setUTC"
    int part;
};
constexpr Accessor kAccessors[] = {{"FullYear", kYear}, {"Month", kMonth},     {"Date", kDate},
                                   {"Hours", kHours},   {"Minutes", kMinutes}, {"Seconds", kSeconds},
                                   {"Milliseconds", kMs}};

}  // namespace

void InstallDateObject(SwfObjectKit& kit) {
    SwfActionMachine& m = kit.m;
    SwfScriptObject* proto = m.NewObject();
    SwfScriptObject* ctor = kit.Constructor("Date", proto, [kit, proto](SwfCall& c) {
        SwfScriptObject* date = kit.Made(proto, kSwfDate);
        // The argument count picks the meaning: new Date(99) is 99 ms after the epoch, while new
        // Date(99, 0) is local midnight on 1 January 1999.
        if (c.args.empty()) date->internal = Now();
        else if (c.args.size() == 1) date->internal = MakeDate(0, kit.Num(c, 0));
        else date->internal = ToUtc(FromArguments(kit, c));
        if (std::isfinite(date->internal)) date->internal = std::trunc(date->internal);
        return SwfValue::Object(date);
    });
    // Sits on the constructor and returns a number, not a Date; the parts are taken as UTC, so
    // there is no ToUtc here.
    kit.Method(ctor, "UTC", [kit](SwfCall& c) { return SwfValue::Number(FromArguments(kit, c)); });

    // A getter or setter over `this` Date's time, local or UTC.
    auto getter = [](bool utc, int part) {
        return [utc, part](SwfCall& c) {
            SwfScriptObject* d = SwfObjectKit::Self(c, kSwfDate);
            if (!d) return SwfValue{};
            return SwfValue::Number(PartOf(utc ? d->internal : ToLocal(d->internal), part));
        };
    };
    auto setter = [kit](bool utc, int part) {
        return [kit, utc, part](SwfCall& c) {
            SwfScriptObject* d = SwfObjectKit::Self(c, kSwfDate);
            if (!d) return SwfValue{};
            const double base = utc || std::isnan(d->internal) ? d->internal : ToLocal(d->internal);
            const double t = WithParts(base, part, kit, c);
            // WithParts worked in the zone of `base`, so a local result must be turned back before
            // it is stored.
            d->internal = utc ? t : ToUtc(t);
            return SwfValue::Number(d->internal);
        };
    };
    for (const auto& a : kAccessors) {
        const std::string name = a.name;
        kit.Method(proto, ("get" + name).c_str(), getter(false, a.part));
        kit.Method(proto, ("getUTC" + name).c_str(), getter(true, a.part));
        kit.Method(proto, ("set" + name).c_str(), setter(false, a.part));
        kit.Method(proto, ("setUTC" + name).c_str(), setter(true, a.part));
    }
    // The weekday follows from the date, so it has getters but no setters and stays out of
    // kAccessors.
    kit.Method(proto, "getDay", getter(false, kWeekday));
    kit.Method(proto, "getUTCDay", getter(true, kWeekday));
    kit.Method(proto, "getYear", [](SwfCall& c) {
        SwfScriptObject* d = SwfObjectKit::Self(c, kSwfDate);
        return d ? SwfValue::Number(PartOf(ToLocal(d->internal), kYear) - 1900) : SwfValue{};
    });
    kit.Method(proto, "setYear", [kit](SwfCall& c) {
        SwfScriptObject* d = SwfObjectKit::Self(c, kSwfDate);
        if (!d) return SwfValue{};
        double y = kit.Num(c, 0);
        if (std::isfinite(y) && y >= 0 && y <= 99) y += 1900;
        const double local = std::isnan(d->internal) ? 0 : ToLocal(d->internal);
        // Month, date and time of day are kept in local time, with the epoch's standing in when
        // the date was invalid.
        d->internal = ToUtc(MakeDate(MakeDay(y, PartOf(local, kMonth), PartOf(local, kDate)), TimeWithinDay(local)));
        return SwfValue::Number(d->internal);
    });
    kit.Method(proto, "getTime", [](SwfCall& c) {
        SwfScriptObject* d = SwfObjectKit::Self(c, kSwfDate);
        return d ? SwfValue::Number(d->internal) : SwfValue{};
    });
    kit.Method(proto, "valueOf", [](SwfCall& c) {
        SwfScriptObject* d = SwfObjectKit::Self(c, kSwfDate);
        return d ? SwfValue::Number(d->internal) : SwfValue{};
    });
    kit.Method(proto, "setTime", [kit](SwfCall& c) {
        SwfScriptObject* d = SwfObjectKit::Self(c, kSwfDate);
        if (!d) return SwfValue{};
        const double t = MakeDate(0, kit.Num(c, 0));
        d->internal = std::isfinite(t) ? std::trunc(t) : NAN;
        return SwfValue::Number(d->internal);
    });
    kit.Method(proto, "getTimezoneOffset", [](SwfCall& c) {
        SwfScriptObject* d = SwfObjectKit::Self(c, kSwfDate);
        // The sign is reversed from LocalOffset: a zone one hour ahead of UTC gives -60.
        return d ? SwfValue::Number(-LocalOffset(d->internal) / 60000) : SwfValue{};
    });
    kit.Method(proto, "toString", [](SwfCall& c) {
        SwfScriptObject* d = SwfObjectKit::Self(c, kSwfDate);
        return SwfValue::String(d ? Text(d->internal) : "[object Object]");
    });
}

}  // namespace vek::player::detail
