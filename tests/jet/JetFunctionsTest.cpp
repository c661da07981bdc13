// Jet SQL's expression functions and constants, each against what the old runtime gives:
// halves to the even neighbour, Null in and Null out, dates before 1900.
#include "TestDb.h"

#include <cmath>
#include <string>

namespace vek::jet {
namespace {

using testing::TempDir;

// Evaluates Jet SQL expressions in a real, newly created database and compares each result with a
// literal expected value. Most tests are tables of cases: ExpectAll passes each expression to
// Eval, which runs it as a one-column SELECT, and compares the outcome with the case's Value. Day
// supplies the expected dates as OLE day counts, where 0 is 30 December 1899 and the fraction is
// the time of day. The tests for failures call Eval directly and inspect the VbError.
double Day(int y, int m, int d, int h = 0, int mi = 0, int s = 0) { return ToOleDate({y, m, d, h, mi, s}).days; }

// The SELECT has no FROM, so it gives a single row and the tests need no table. A VbError from
// parsing or evaluating passes through to the caller.
Value Eval(Database& db, const std::string& expression) {
    auto rs = db.OpenRecordset("SELECT " + expression + " AS v", RecordsetType::Snapshot);
    return rs->GetField(0);
}

class JetFunctions : public ::testing::Test {
protected:
    // Must stay declared before m_db: members are built in this order and destroyed in reverse, so
    // the folder exists when the database is created and outlives it.
    TempDir m_dir;
    std::unique_ptr<Database> m_db = Database::Create(m_dir.File("f.mdb"), "");
};

struct Case {
    const char* expression;
    Value expected;
};

// Catching the error inside the loop turns it into a failure of that one case, and the remaining
// cases still run. SCOPED_TRACE puts the expression into the failure message.
void ExpectAll(Database& db, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        try {
            EXPECT_EQ(Describe(Eval(db, c.expression)), Describe(c.expected));
        } catch (const VbError& e) {
            ADD_FAILURE() << e.number << " " << e.description;
        }
    }
}

// CCur keeps four decimals: 1.23445 lies halfway between 1.2344 and 1.2345 and goes to the even
// 1.2344, while 1.23455 goes up to 1.2346. CInt does the same with whole numbers, so 2.5 gives 2
// and 3.5 gives 4. The string '30/12/1899 06:00' is day zero plus a quarter of a day, hence 0.25.
TEST_F(JetFunctions, ConversionsRoundHalvesToEvenAndPassNullThrough) {
    ExpectAll(*m_db, {
        {"CCur(1.23445)", Value::Double(1.2344)},
        {"CCur(1.23455)", Value::Double(1.2346)},
        {"CCur(-2.00005)", Value::Double(-2.0)},
        {"CCur('3.25')", Value::Double(3.25)},
        {"CCur(Null)", Value::Null()},
        {"CInt(2.5)", Value::Long(2)},
        {"CInt(3.5)", Value::Long(4)},
        {"CInt(-2.5)", Value::Long(-2)},
        {"CInt(' 7.5 ')", Value::Long(8)},
        {"CInt(Null)", Value::Null()},
        {"CLng(123456.5)", Value::Long(123456)},
        {"CLng(-0.5)", Value::Long(0)},
        {"CLng(Null)", Value::Null()},
        {"CDbl('1.5')", Value::Double(1.5)},
        {"CDbl(7)", Value::Double(7)},
        {"CDbl(Null)", Value::Null()},
        {"CStr(12)", Value::Text("12")},
        {"CStr(0.1)", Value::Text("0.1")},
        {"CStr(2.5)", Value::Text("2.5")},
        {"CStr(1E+20)", Value::Text("1E+20")},
        {"CStr('già')", Value::Text("già")},
        {"CStr(Null)", Value::Null()},
        {"CDate('1850-07-14')", Value::Double(Day(1850, 7, 14))},
        {"CDate('30/12/1899 06:00')", Value::Double(0.25)},
        {"CDate(Null)", Value::Null()},
    });
}

// Unlike the conversions, these two do not simply hand Null on. IIf takes a Null condition as
// false and returns Null only when the chosen branch is Null. Nz replaces Null with its second
// argument, or with empty text when there is none.
TEST_F(JetFunctions, IIfAndNzDecideOnNullThemselves) {
    ExpectAll(*m_db, {
        {"IIf(1 > 0, 'a', 'b')", Value::Text("a")},
        {"IIf(Null, 'a', 'b')", Value::Text("b")},
        {"IIf(0, 'a', 'b')", Value::Text("b")},
        {"IIf(True, Null, 'b')", Value::Null()},
        {"Nz(Null, 0)", Value::Long(0)},
        {"Nz(Null)", Value::Text("")},
        {"Nz('x', 'y')", Value::Text("x")},
        {"Nz(5)", Value::Long(5)},
    });
}

// The zeros set a minimum number of digits, not a maximum: 123456 with '00' stays whole, and the
// minus sign of -12 comes on top of the four digits. Text that reads as a number is formatted like
// one; other text comes back unchanged.
TEST_F(JetFunctions, FormatWithZerosAsTheProgramWritesCodes) {
    ExpectAll(*m_db, {
        {"Format(7, '0000')", Value::Text("0007")},
        {"Format(2.5, '000')", Value::Text("003")},  // Format rounds halves away from zero
        {"Format(-12, '0000')", Value::Text("-0012")},
        {"Format('12', '0000')", Value::Text("0012")},
        {"Format('abc', '0000')", Value::Text("abc")},
        {"Format(123456, '00')", Value::Text("123456")},
        {"Format(Null, '00')", Value::Null()},
    });
}

// 'Città' has 5 characters but 6 bytes in UTF-8, so counting bytes would give a wrong length or
// cut à in half. InStr ignores case unless its fourth argument is 0, and that is why 'B' is then
// found at 5 and not at 2. Positions count from the start of the text even when the search begins
// later. An empty search text is found at the starting position, but not beyond the end of the
// text.
TEST_F(JetFunctions, TextFunctionsCountCharactersNotBytes) {
    ExpectAll(*m_db, {
        {"Left('Città', 4)", Value::Text("Citt")},
        {"Left('abc', 10)", Value::Text("abc")},
        {"Right('Città', 2)", Value::Text("tà")},
        {"Right('abc', 0)", Value::Text("")},
        {"Mid('Città', 3)", Value::Text("ttà")},
        {"Mid('Città', 2, 2)", Value::Text("it")},
        {"Mid('abc', 5)", Value::Text("")},
        {"Len('Città')", Value::Long(5)},
        {"Len(1234)", Value::Long(4)},
        {"InStr('Città', 'TÀ')", Value::Long(4)},
        {"InStr(3, 'abcabc', 'a')", Value::Long(4)},
        {"InStr(1, 'abcABC', 'B', 0)", Value::Long(5)},
        {"InStr('abc', '')", Value::Long(1)},
        {"InStr(2, 'abc', '')", Value::Long(2)},
        {"InStr(4, 'abc', '')", Value::Long(0)},
        {"InStr('', '')", Value::Long(0)},
        {"InStr('abc', 'x')", Value::Long(0)},
        {"UCase('città è')", Value::Text("CITTÀ È")},
        {"LCase('ÈRA Ŝ')", Value::Text("èra ŝ")},
        {"Trim('  a b  ')", Value::Text("a b")},
        {"Left(Null, 2)", Value::Null()},
        {"Left('abc', Null)", Value::Null()},
        {"Len(Null)", Value::Null()},
        {"InStr(Null, 'a')", Value::Null()},
        {"UCase(Null)", Value::Null()},
        {"Trim(Null)", Value::Null()},
    });
}

// Before day zero the whole part counts backwards but the fraction still runs forwards: -1.25 is
// 29 December 1899 at 06:00. One day later is therefore 0.25, not -0.25, and DateDiff in minutes
// between the two is 1440 although the numbers differ by 1.5. Adding months or years falls back to
// the last day of a shorter month, as from 31 January to 28 February 2001.
TEST_F(JetFunctions, DatesAreDayCountsBeforeAndAfter1900) {
    // DateDiff counts the boundaries crossed, not the time elapsed: 23:59 to 00:01 is one hour,
    // and 31 December to 1 January is one year. 'ww' counts a new week at each Sunday, while 'w'
    // counts full weeks of seven days. DatePart numbers weekdays from Sunday as 1, so a Saturday
    // is 7, or 6 when the third argument makes Monday the first day.
    ExpectAll(*m_db, {
        {"Year(#2/29/2000#)", Value::Long(2000)},
        {"Month(#2/29/2000#)", Value::Long(2)},
        {"Day(#2/29/2000#)", Value::Long(29)},
        {"Year(#7/14/1850#)", Value::Long(1850)},
        {"Day(-1.25)", Value::Long(29)},  // 29 December 1899, 6 in the morning
        {"Year(Null)", Value::Null()},
        {"Year('2001-05-03')", Value::Long(2001)},
        {"DateAdd('m', 1, #1/31/2001#)", Value::Double(Day(2001, 2, 28))},
        {"DateAdd('yyyy', -1, #2/29/2000#)", Value::Double(Day(1999, 2, 28))},
        {"DateAdd('d', 1, -1.25)", Value::Double(Day(1899, 12, 30, 6))},
        {"DateAdd('d', -2, #12/31/1899#)", Value::Double(Day(1899, 12, 29))},
        {"DateAdd('h', 30, #7/14/1850#)", Value::Double(Day(1850, 7, 15, 6))},
        {"DateAdd('q', 1, #11/30/1899#)", Value::Double(Day(1900, 2, 28))},
        {"DateAdd('ww', 1, #12/30/1899#)", Value::Double(7)},
        {"DateAdd('d', 1, Null)", Value::Null()},
        {"DateDiff('d', #12/25/1899#, #1/5/1900#)", Value::Long(11)},
        {"DateDiff('d', #1/5/1900#, #12/25/1899#)", Value::Long(-11)},
        {"DateDiff('m', #1/31/2001#, #2/1/2001#)", Value::Long(1)},
        {"DateDiff('yyyy', #12/31/1899#, #1/1/1900#)", Value::Long(1)},
        {"DateDiff('q', #3/31/2001#, #4/1/2001#)", Value::Long(1)},
        {"DateDiff('ww', #1/6/2001#, #1/7/2001#)", Value::Long(1)},  // a Saturday, then a Sunday
        {"DateDiff('w', #1/6/2001#, #1/7/2001#)", Value::Long(0)},
        {"DateDiff('h', #1/1/2001 23:59#, #1/2/2001 00:01#)", Value::Long(1)},
        {"DateDiff('n', -1.25, 0.25)", Value::Long(24 * 60)},
        {"DateDiff('d', Null, #1/1/2001#)", Value::Null()},
        {"DatePart('w', #12/30/1899#)", Value::Long(7)},  // a Saturday
        {"DatePart('w', #12/30/1899#, 2)", Value::Long(6)},
        {"DatePart('q', #8/15/2001#)", Value::Long(3)},
        {"DatePart('y', #3/1/2000#)", Value::Long(61)},
        {"DatePart('ww', #1/7/2001#)", Value::Long(2)},
        {"DatePart('yyyy', #1/1/1800#)", Value::Long(1800)},
        {"DatePart('h', #1/1/2001 13:45:10#)", Value::Long(13)},
        {"DatePart('s', #1/1/2001 13:45:10#)", Value::Long(10)},
        {"DatePart('d', Null)", Value::Null()},
    });
}

TEST_F(JetFunctions, TodayAndNowAgree) {
    // Date() must be evaluated before Now(). The other way round, a midnight between the two calls
    // would make today greater than now and break the comparison below.
    const double today = Eval(*m_db, "Date()").AsDouble();
    const double now = Eval(*m_db, "Now()").AsDouble();
    // Date() carries no time of day, so its day count is a whole number.
    EXPECT_EQ(today, std::floor(today));
    EXPECT_LE(today, now);
    EXPECT_LT(now, today + 1.0 + 1.0 / 86400.0);  // the clock may pass midnight in between
}

TEST_F(JetFunctions, YesNoOnOffAreTrueAndFalse) {
    // True is -1 in Jet, not 1, and the bare words must give the same numbers as the comparisons
    // do.
    ExpectAll(*m_db, {
        {"Yes", Value::Long(-1)},
        {"No", Value::Long(0)},
        {"On", Value::Long(-1)},
        {"Off", Value::Long(0)},
        {"IIf(1 = 1, Yes, No)", Value::Long(-1)},
    });
    m_db->CreateTable({"Voci", {{"Nome", DataType::Text, 20}, {"Attiva", DataType::Boolean}}, {}});
    m_db->CreateTable({"Altre", {{"Nome", DataType::Text, 20}}, {}});
    m_db->Execute("INSERT INTO Voci VALUES ('a', Yes), ('b', No), ('c', On)");
    // Every name in Voci has a partner here, so the join drops nothing and the WHERE alone decides
    // which rows remain.
    m_db->Execute("INSERT INTO Altre VALUES ('a'), ('b'), ('c')");
    // "On" after a table name stays the join's ON.
    auto rs = m_db->OpenRecordset("SELECT Voci.Nome FROM Voci INNER JOIN Altre On Voci.Nome = Altre.Nome "
                                  "WHERE Voci.Attiva = On OR Voci.Attiva = Yes ORDER BY Voci.Nome");
    std::vector<std::string> names;
    for (; !rs->Eof(); rs->MoveNext()) names.push_back(rs->GetField(0).AsString());
    // 'a' was stored with Yes and 'c' with On; both must match whichever of the two words the
    // query uses.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(m_db->OpenRecordset("SELECT Nome FROM Voci WHERE Attiva = Off")->GetField(0).AsString(), "b");
}

TEST_F(JetFunctions, FailuresNameTheFunctionAndTheRuntimeError) {
    // The message is only a part of the error's description: the runtime's wording for some cases,
    // the function's name or the refused pattern for others. CInt(40000) overflows because CInt is
    // held to the 16-bit range, which ends at 32767. Adding 9000 years to 2001 goes past the year
    // 9999, the last a date can hold.
    const struct {
        const char* expression;
        const char* message;
    } cases[] = {
        {"CInt(40000)", "Overflow"},
        {"CLng('abc')", "Tipo non corrispondente"},
        {"Format(1, '#,##0')", "#,##0"},
        {"Left('abc', -1)", "Left"},
        {"DateAdd('x', 1, #1/1/2001#)", "DateAdd"},
        {"DateAdd('yyyy', 9000, #1/1/2001#)", "DateAdd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        try {
            Eval(*m_db, c.expression);
            // Reached only if the expression returned a value, which is itself the failure.
            ADD_FAILURE() << "no error";
        } catch (const VbError& e) {
            EXPECT_NE(e.description.find(c.message), std::string::npos) << e.description;
        }
    }
    // A call with the wrong number of arguments fails before any row.
    testing::ExpectVbError(err::kSyntaxError, [&] { Eval(*m_db, "Left('abc')"); });
}

}  // namespace
}  // namespace vek::jet
