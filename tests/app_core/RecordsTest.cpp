/*
 * Checks the parameter records behind a document's dialogs through their tables: ranges, defaults,
 * titles, labels, and which typed text is taken or refused. The range and default tests walk
 * doc.records(), where each BoundRecord pairs a table with the record it describes, so they need
 * no list of dialogs to loop over. The assignment tests pick a table with tableOf and write to a
 * record of their own. validate and assign both return a message on refusal and nothing on
 * success, so EXPECT_FALSE on the result means accepted. The expected defaults, titles and range
 * labels are complete lists and must change along with the tables.
 */
#include "app/core/CPolyfoldDoc.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

#include <cstdio>

using namespace polyfold;

namespace {

std::string text(double value)
{
    char buffer[32];
    // Ten significant digits keep a bound such as 1000000 in full, where the six of a plain %g
    // would give 1e+06, and still print 0.1 as 0.1. The longest result, with sign, point and
    // exponent, is well under 32 characters.
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return buffer;
}

// Bounds are inclusive. Each value is tried alone, so the other fields keep the new document's
// defaults, and a rule between fields that refused a bound under those defaults would fail here
// too.
TEST(Records, EveryRangedFieldAcceptsItsBoundsAndRefusesJustOutside)
{
    CPolyfoldDoc doc;
    int ranged = 0;
    for (const BoundRecord& r : doc.records()) {
        for (const ParameterField& f : r.table->fields) {
            // A field without a minimum has no range to test; one with a minimum must also have a
            // maximum, since both are dereferenced below.
            if (!f.minimum) continue;
            ++ranged;
            // An Int field needs a whole step: 0.999 would be refused as a fraction, which says
            // nothing about the bound. Iteration, from 1 to 10000, is thus tried with 0 and 10001,
            // and a non-integer range from 0 to 1 with -0.001 and 1.001.
            const double outside = f.kind == FieldKind::Int ? 1.0 : 0.001;
            for (double ok : {*f.minimum, *f.maximum})
                EXPECT_FALSE(r.table->validate(r.record, {{f.name, text(ok)}})) << r.table->title << "/" << f.name;
            // The refusal names the bounds as they are typed: whole numbers
            // in full ("between 0 and 1000000", not 1e+06).
            const std::string range = "between " + text(*f.minimum) + " and " + text(*f.maximum);
            for (double bad : {*f.minimum - outside, *f.maximum + outside}) {
                const auto refusal = r.table->validate(r.record, {{f.name, text(bad)}});
                ASSERT_TRUE(refusal) << r.table->title << "/" << f.name;
                EXPECT_NE(refusal->find(range), std::string::npos) << *refusal;
            }
        }
    }
    // Without this the loops would pass even if no field had a range.
    EXPECT_GE(ranged, 10);  // the ranges of the dialogs exist at all
}

// The dialogs' defaults as the user sees them in a new document.
TEST(Records, ANewDocumentShowsTheDialogDefaults)
{
    // Keyed by type name, then by field name exactly as the table spells it. The values are the
    // text read() gives, so a number must match in its format as well as its size.
    const std::map<std::string, std::map<std::string, std::string>> expected = {
        {"SmoothingDialog",
         {{"Method", "Laplacian Flow"}, {"Iteration", "10"}, {"Step Size", "0.5"},
          {"Volume prevervation by re-scaling", "1"}, {"Animate flow", "1"}, {"per", "1"}}},
        {"RidgeDialog",
         {{"(1) Pre-Smoothing", "None"}, {"(3) Thresholding", "Histgram"}, {"(5) Visualization", "Vertex"},
          {"Ridge direction", "0"}, {"Extraction", "1"}, {"Constant", "2"}, {"(2) Curvature Tensor", "1"},
          {"(4) Connectting", "1"}, {"(6) Ridge Edge Smoothing", "0"}, {"Threshold", "200"}, {"Iteration", "10"},
          {"Absolute Value Comparison", "1"}, {"Histgram 1", "0.6"}, {"Histgram 2", "0.3"}}},
        {"VisualizationDialog", {{"Line width", "1"}, {"Point size", "3"}, {"Gray-Scale", "0"}}},
        {"NoiseDialog", {{"Noise Size", "0.05"}}},
        {"AdaptiveSmoothingDialog",
         {{"Outer Iteration", "10"}, {"Face Normal Averaging/Inner iteration", "1"},
          {"Difference of normals", "Angle"}, {"Weight function", "Median"}, {"Threshold", "1"},
          {"Meet at vertex effect[0:1]", "0.5"}, {"Similar func.", "Exp. func."}, {"Weighted", "1"},
          {"Face Normal Integration", "Derivative error"}, {"Face Normal Integration/Inner iteration", "10"},
          {"Step size", "0.1"}, {"L~2*", "1"}, {"Animate flow", "1"}, {"per", "1"}}},
        {"ProgressDialog", {}},
        {"AngleDialog",
         {{"Constant Angle (0-180)", "165"}, {"Shaded Surface", "1"}, {"Pre-smoothing for enhancing creases", "0"},
          {"Threshold", "Histogram(0-100)"}, {"Hi", "90"}, {"Low", "80"}}},
        {"TensorSmoothDialog",
         {{"max", "max"}, {"Animate flow", "0"}, {"Curvature/Iteration", "10"}, {"Direction/Iteration", "5"},
          {"Direction/Treshold", "5"}, {"Curvature/Treshold", "0.1"}, {"per", "1"}}},
        {"DecimationDialog", {{"Reduction rate (0-1)", "0.5"}}},
        {"ViewAngleDialog", {{"Rx", "0"}, {"Ry", "0"}, {"Rz", "0"}}},
        {"SubdivisionDialog", {{"method", "Loop"}}},
        {"SeedDialog", {{"Amount of Seed", "2000"}}},
    };
    CPolyfoldDoc doc;
    std::map<std::string, std::map<std::string, std::string>> shown;
    for (const BoundRecord& r : doc.records()) {
        // Indexing creates the entry even for a record without fields, which is how ProgressDialog
        // matches its empty map.
        auto& fields = shown[r.table->typeName];
        for (const ParameterField& f : r.table->fields) {
            fields[f.name] = f.read(r.record);
            // The default is held twice, as the table's text and as the value of a fresh record;
            // the two must agree.
            EXPECT_EQ(f.defaultText, fields[f.name]) << r.table->typeName << "/" << f.name;
        }
    }
    EXPECT_EQ(shown, expected);
}

TEST(Records, TitlesResourcesAndButtons)
{
    CPolyfoldDoc doc;
    std::vector<std::string> titles;
    // Two records share a title, so a title cannot identify a record; a vector keeps both the
    // repeats and the order.
    for (const BoundRecord& r : doc.records()) titles.push_back(r.table->title);
    // The commands' records in menu order, then the progress window's.
    EXPECT_EQ(titles, (std::vector<std::string>{"Smoothing", "Adaptive Smoothing", "Tensor Smooth", "Noise",
                                                "Ridge Dialog", "Angle", "ﾀﾞｲｱﾛｸﾞ", "Decimation", "ﾀﾞｲｱﾛｸﾞ",
                                                "Visualization", "View Angle", "Progress of Computation"}));
    EXPECT_EQ(tableOf<DecimationDialog>().cancelText, "ｷｬﾝｾﾙ");
    EXPECT_EQ(tableOf<SmoothingDialog>().cancelText, "CANCEL");
    EXPECT_EQ(tableOf<SeedDialog>().resource, 146);
}

struct AssignCase {
    const char* what;
    FieldAssignments values;
    bool accepted;
};

class SmoothingAssignments : public ::testing::TestWithParam<AssignCase> {};

// A refused assignment must leave the record untouched, including the fields whose values were
// fine. One case pairs a bad Method with a good Iteration and another a good Method with a bad
// Iteration, so a partial write shows whichever field is stored first.
TEST_P(SmoothingAssignments, AllOrNothing)
{
    SmoothingDialog record;
    const auto error = tableOf<SmoothingDialog>().assign(&record, GetParam().values);
    EXPECT_EQ(!error, GetParam().accepted) << (error ? *error : "");
    if (!GetParam().accepted) {
        EXPECT_EQ(record.iteration, 10);
        EXPECT_EQ(record.method, "Laplacian Flow");
    }
}

// The two "per" cases show that values are judged together: Animate flow defaults to 1, so per 0
// alone is refused, yet it passes when the same list turns the animation off, even though per
// comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmoothingAssignments,
    ::testing::Values(
        AssignCase{"typed method", {{"Method", "my own flow"}, {"Iteration", "3"}}, false},
        AssignCase{"zero iterations", {{"Method", "Bilaplacian (Kobbelt)"}, {"Iteration", "0"}}, false},
        AssignCase{"not a number", {{"Iteration", "ten"}}, false},
        AssignCase{"fraction for int", {{"Iteration", "2.5"}}, false},
        AssignCase{"unknown label", {{"Iterations", "5"}}, false},
        AssignCase{"flag other than 0 or 1", {{"Animate flow", "2"}}, false},
        AssignCase{"per 0 while animating", {{"per", "0"}}, false},
        AssignCase{"per 0 without animation", {{"per", "0"}, {"Animate flow", "0"}}, true}),
    [](const auto& info) {
        // GoogleTest does not take spaces in a test name, so "per 0 while animating" becomes
        // per_0_while_animating. Names must remain distinct after the replacement.
        std::string n = info.param.what;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(Records, RadioGroupsTakeButtonLabelsAndRefuseDisabledButtons)
{
    RidgeDialog ridge;
    const RecordTable& table = tableOf<RidgeDialog>();
    EXPECT_FALSE(table.assign(&ridge, {{"(3) Thresholding", "Constant"}, {"(5) Visualization", "Edge"}}));
    EXPECT_EQ(ridge.thresholding, RidgeThresholding::Constant);
    EXPECT_EQ(ridge.visualization, RidgeVisualization::Edge);
    EXPECT_TRUE(table.assign(&ridge, {{"(5) Visualization", "Face"}}));
    EXPECT_TRUE(table.assign(&ridge, {{"Extraction", "0"}}));
    AdaptiveSmoothingDialog adaptive;
    // In these two groups one button carries the same label as the group itself, so the name and
    // the value are equal text. The inner iteration fields differ only in their prefix: setting
    // the averaging one to 4 must leave the integration one at 10.
    EXPECT_FALSE(tableOf<AdaptiveSmoothingDialog>().assign(
        &adaptive, {{"Weight function", "Weight function"}, {"Similar func.", "Similar func."},
                    {"Face Normal Averaging/Inner iteration", "4"}}));
    EXPECT_EQ(adaptive.weightFunction, AdaptiveFilter::Weighted);
    EXPECT_EQ(adaptive.similarFunction, WeightFunction::Similar);
    EXPECT_EQ(adaptive.averagingInnerIteration, 4);
    EXPECT_EQ(adaptive.integrationInnerIteration, 10);
    EXPECT_TRUE(tableOf<AdaptiveSmoothingDialog>().assign(&adaptive, {{"L~2*", "0"}}));
    TensorSmoothDialog tensor;
    EXPECT_FALSE(tableOf<TensorSmoothDialog>().assign(&tensor, {{"max", "min + direction"}, {"Direction/Treshold", "2"}}));
    EXPECT_EQ(tensor.target, TensorTarget::MinAndDirection);
    EXPECT_FLOAT_EQ(tensor.directionThreshold, 2.0f);
}

// A label that states a range, "(0-1)" or "[0:1]", promises it: the field
// holds that range, and a value outside is refused with a message naming it.
TEST(Records, EveryRangeALabelStatesIsTheFieldsRange)
{
    // Matches two numbers joined by "-" or ":" inside either kind of bracket: "(0-180)" gives 0
    // and 180, while the "(2)" of "(2) Curvature Tensor" has no second number and is passed over.
    const std::regex stated(R"([\(\[](-?[0-9.]+)[-:](-?[0-9.]+)[\)\]])");
    CPolyfoldDoc doc;
    std::vector<std::string> labelled;
    for (const BoundRecord& r : doc.records()) {
        for (const ParameterField& f : r.table->fields) {
            std::smatch m;
            if (!std::regex_search(f.label, m, stated)) continue;
            labelled.push_back(f.name);
            const double low = std::stod(m[1]), high = std::stod(m[2]);
            ASSERT_TRUE(f.minimum && f.maximum) << f.name;
            EXPECT_EQ(*f.minimum, low) << f.name;
            EXPECT_EQ(*f.maximum, high) << f.name;
            const auto error = r.table->validate(r.record, {{f.name, text(high + 1)}});
            ASSERT_TRUE(error) << f.name;
            EXPECT_NE(error->find("between " + text(low) + " and " + text(high)), std::string::npos) << *error;
        }
    }
    // The exact list also proves that the pattern found something; a loop without matches would
    // check nothing.
    EXPECT_EQ(labelled, (std::vector<std::string>{"Meet at vertex effect[0:1]", "Constant Angle (0-180)",
                                                  "Reduction rate (0-1)"}));
}

// A well-formed number beyond what the field's type holds is out of range,
// not "not a number"; one that is no number at all says so.
TEST(Records, NumbersBeyondTheTypeAreOutOfRange)
{
    struct Case {
        const char* field;
        const char* value;
        const char* message;
    };
    // The largest float is about 3.4e38, so 1e39 and -4e38 are well-formed but do not fit. In
    // "1e39x" the trailing letter decides: it is no number, however large its front part is.
    const Case cases[] = {
        {"Noise Size", "1e39", "\"Noise Size\" is out of range: 1e39 is beyond the range of a float"},
        {"Noise Size", "-4e38", "\"Noise Size\" is out of range: -4e38 is beyond the range of a float"},
        {"Noise Size", "1e39x", "\"Noise Size\" needs a number, not \"1e39x\""},
        {"Noise Size", "abc", "\"Noise Size\" needs a number, not \"abc\""},
    };
    NoiseDialog noise;
    for (const Case& c : cases) {
        const auto error = tableOf<NoiseDialog>().assign(&noise, {{c.field, c.value}});
        ASSERT_TRUE(error) << c.value;
        // rfind from position 0 can match only at the start, so the message must begin with the
        // expected text but may go on after it.
        EXPECT_EQ(error->rfind(c.message, 0), 0u) << *error;
    }
    // Too small is not out of range: 1e-50 lies below the smallest positive float and is accepted
    // as 0.
    EXPECT_FALSE(tableOf<NoiseDialog>().assign(&noise, {{"Noise Size", "1e-50"}}));
    EXPECT_EQ(noise.noiseSize, 0.0f);

    SmoothingDialog smoothing;
    const auto beyondInt = tableOf<SmoothingDialog>().assign(&smoothing, {{"per", "99999999999"}});
    ASSERT_TRUE(beyondInt);
    EXPECT_NE(beyondInt->find("out of range"), std::string::npos) << *beyondInt;
    // For a field with its own range the refusal names those bounds, even when the number would
    // not fit an int either.
    const auto beyondRange = tableOf<SmoothingDialog>().assign(&smoothing, {{"Iteration", "99999999999"}});
    ASSERT_TRUE(beyondRange);
    EXPECT_NE(beyondRange->find("between 1 and 10000"), std::string::npos) << *beyondRange;
}

} // namespace
