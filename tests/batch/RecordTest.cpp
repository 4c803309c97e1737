// The pieces of a run over many meshes that the process tests cannot pin
// down one by one: statistics of recorded values, CSV cells that need
// quoting, and the progress line's estimate.
#include "app/batch/PoolProgress.h"
#include "app/session/RecordedValue.h"
#include "app/session/ResultTable.h"
#include "app/session/Session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace polyfold;

namespace {

// Feeds small hand-made inputs to the code that turns a mesh's attributes and info into recorded
// text, and compares the exact strings. Two builders wrap plain vectors as attribute data, so the
// statistics run without opening a mesh. Further tests take the path a recorded value follows: its
// command words are parsed, a session runs them and keeps the result, and CSV cells are written
// and read back. The last test checks the progress text of a run from its counts and elapsed
// seconds.
AttributeData doubles(const std::vector<double>& values, std::size_t columns = 1)
{
    AttributeData data;
    data.type = AttributeType::Float64;
    data.columns = columns;
    // Values lie row after row, so six values in 3 columns make 2 rows. The division needs a
    // nonzero column count and drops an incomplete last row.
    data.rows = values.size() / columns;
    data.ownedDoubles = values;
    // Must follow the assignment above, which may allocate the buffer this pointer refers to.
    data.values = data.ownedDoubles.data();
    return data;
}

AttributeData ints(const std::vector<int>& values)
{
    AttributeData data;
    data.type = AttributeType::Int32;
    data.rows = values.size();
    data.ownedInts = values;
    data.values = data.ownedInts.data();
    return data;
}

TEST(RecordedValue, StatisticsOverEveryRowInElementOrder)
{
    // One row serves the integer cases too; the element type comes from each case's data.
    const AttributeRow& row = *attributeRow("maxCurvature");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        AttributeData data;
        RecordStatistic statistic;
        const char* expected;
    };
    // Expected texts carry up to 17 significant digits: 2.5 / 3 gives 0.83333333333333337. The sum
    // of two 2147483647 would overflow a 32-bit int. Without rows, mean and minimum are blank
    // while sum and count are 0. A NaN blanks the result wherever it stands, and count gives rows,
    // not values.
    const Case cases[] = {
        {doubles({1.0, -2.5, 4.0}), RecordStatistic::Mean, "0.83333333333333337"},
        {doubles({1.0, -2.5, 4.0}), RecordStatistic::Min, "-2.5"},
        {doubles({1.0, -2.5, 4.0}), RecordStatistic::Max, "4"},
        {doubles({1.0, -2.5, 4.0}), RecordStatistic::Sum, "2.5"},
        {doubles({1.0, -2.5, 4.0}), RecordStatistic::Count, "3"},
        // Summed in order: 1e16 + 1 + -1e16 is 0 in doubles, not 1.
        {doubles({1e16, 1.0, -1e16}), RecordStatistic::Sum, "0"},
        {ints({0, 1, 1, 0, 1}), RecordStatistic::Sum, "3"},
        {ints({0, 1, 1, 0, 1}), RecordStatistic::Mean, "0.59999999999999998"},
        {ints({7, -3, 5}), RecordStatistic::Min, "-3"},
        {ints({2147483647, 2147483647}), RecordStatistic::Sum, "4294967294"},
        {doubles({}), RecordStatistic::Mean, ""},
        {doubles({}), RecordStatistic::Min, ""},
        {doubles({}), RecordStatistic::Sum, "0"},
        {doubles({}), RecordStatistic::Count, "0"},
        {doubles({1.0, nan, 3.0}), RecordStatistic::Max, ""},
        {doubles({nan, 1.0}), RecordStatistic::Min, ""},
        {doubles({1.0, nan}), RecordStatistic::Mean, ""},
        {doubles({1, 2, 3, 4, 5, 6}, 3), RecordStatistic::Count, "2"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.expected);
        EXPECT_EQ(attributeStatistic(row, k.data, k.statistic), k.expected);
    }
    // Three columns are refused for a mean, though the count above accepts them.
    EXPECT_THROW(attributeStatistic(row, doubles({1, 2, 3}, 3), RecordStatistic::Mean), SessionError);
}

TEST(RecordedValue, RecordLinesAreCheckedBeforeTheyRun)
{
    struct Case {
        std::vector<std::string> words;
        const char* error;  // null: accepted
    };
    // An info key stands alone, while an attribute also needs a statistic. boxMinZ is a known key
    // but boxMin is not.
    const Case cases[] = {
        {{"record", "k", "maxCurvature", "mean"}, nullptr},
        {{"record", "ridge-edges.n_1", "ridgeLines", "count"}, nullptr},
        {{"record", "box", "info.boxMinZ"}, nullptr},
        {{"record", "k", "maxCurvature"}, "usage: record NAME"},
        {{"record", "k"}, "usage: record NAME"},
        {{"record", "k m", "info.liveFaces"}, "may hold only letters"},
        {{"record", "k,m", "info.liveFaces"}, "may hold only letters"},
        {{"record", "status", "info.liveFaces"}, "is a column of every results table"},
        {{"record", "usedVertices", "info.usedVertices"}, "is a column of every results table"},
        {{"record", "k", "info.boxMin"}, "unknown info key \"boxMin\"; known: usedVertices"},
        {{"record", "k", "curvature", "mean"}, "unknown attribute \"curvature\""},
        {{"record", "k", "maxCurvature", "average"}, "unknown statistic \"average\""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.words[1]);
        if (!k.error) {
            EXPECT_NO_THROW(parseRecord(k.words));
            continue;
        }
        try {
            parseRecord(k.words);
            // Reached only if parseRecord returns normally. It notes the failure without throwing,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const SessionError& e) {
            EXPECT_NE(std::string(e.what()).find(k.error), std::string::npos) << e.what();
        }
    }
}

TEST(RecordedValue, SessionPrintsNameValueAndKeepsTheValue)
{
    Session session;
    std::ostringstream out;
    session.execute({"record", "faces", "info.liveFaces"}, out);
    session.execute({"record", "scale", "info.fileScale"}, out);
    // No mesh is open: the face count is 0 and the file scale is blank, yet both are kept.
    EXPECT_EQ(out.str(), "faces=0\nscale=\n");
    ASSERT_EQ(session.recorded.size(), 2u);
    EXPECT_EQ(session.recorded[1].name, "scale");
    // parseRecord accepts these same words above, so the error comes from running them without a
    // mesh.
    EXPECT_THROW(session.execute({"record", "k", "maxCurvature", "mean"}, out), SessionError);
}

TEST(ResultTable, CellsWithSeparatorsQuotesAndLineBreaksReadBackAsWritten)
{
    const std::vector<std::string> cells{"plain", "", "a,b", "say \"hi\"", "two\nlines", "cr\rhere", "\""};
    const std::string line = csvLine(cells);
    // Quotes inside a cell are doubled and the cell is wrapped, so a lone quote becomes four. The
    // empty cell stays unquoted.
    EXPECT_EQ(line, "plain,,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\rhere\",\"\"\"\"\n");
    // Each line holds a break inside quotes, so splitting at every newline would give more than
    // two records.
    const auto records = parseCsv(line + line);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], cells);
    EXPECT_EQ(records[1], cells);
    // A record cut short by a crash is not read, nor one inside an open quote.
    EXPECT_EQ(parseCsv(line + "x,y").size(), 1u);
    EXPECT_EQ(parseCsv(line + "x,\"y\nz\n").size(), 1u);
    // A carriage return before the newline belongs to the record's end, not to the last cell.
    EXPECT_EQ(parseCsv("a,b\r\n"), (std::vector<std::vector<std::string>>{{"a", "b"}}));
}

TEST(PoolProgress, CountsFailuresAndTheTimeLeftFromTheMeshesDone)
{
    struct Case {
        PoolCounts counts;
        double elapsed;
        const char* text;
    };
    // Time left is elapsed time × meshes remaining / meshes finished in this run: 30 s × 150 / 50
    // = 90 s, shown as 1:30. Failures count as done. No estimate appears before the first mesh
    // finishes or once none remain.
    const Case cases[] = {
        {{200, 0, 0, 0, 4}, 0.0, "0/200 done, 0 failed, 4 running"},
        {{200, 0, 50, 2, 4}, 30.0, "50/200 done, 2 failed, 4 running, 1:30 left"},
        // Meshes finished before this run do not count towards its speed.
        {{200, 100, 10, 0, 4}, 10.0, "110/200 done (100 before), 0 failed, 4 running, 1:30 left"},
        {{10, 0, 1, 0, 1}, 4000.0, "1/10 done, 0 failed, 1 running, 10:00:00 left"},
        {{3, 1, 2, 1, 0}, 5.0, "3/3 done (1 before), 1 failed, 0 running"},
    };
    for (const Case& k : cases) EXPECT_EQ(progressText(k.counts, k.elapsed), k.text);
}

} // namespace
