#include "app/core/CPolyfoldDoc.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace polyfold;

namespace {

std::string text(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return buffer;
}

TEST(Records, EveryRangedFieldAcceptsItsBoundsAndRefusesJustOutside)
{
    CPolyfoldDoc doc;
    int ranged = 0;
    for (const BoundRecord& r : doc.records()) {
        for (const ParameterField& f : r.table->fields) {
            if (!f.minimum) continue;
            ++ranged;
            const double outside = f.kind == FieldKind::Int ? 1.0 : 0.001;
            for (double ok : {*f.minimum, *f.maximum})
                EXPECT_FALSE(r.table->validate(r.record, {{f.name, text(ok)}})) << r.table->title << "/" << f.name;
            for (double bad : {*f.minimum - outside, *f.maximum + outside})
                EXPECT_TRUE(r.table->validate(r.record, {{f.name, text(bad)}})) << r.table->title << "/" << f.name;
        }
    }
    EXPECT_GE(ranged, 10);  // the ranges of the dialogs exist at all
}

TEST(Records, DefaultsMatchTheMembers)
{
    CPolyfoldDoc doc;
    for (const BoundRecord& r : doc.records())
        for (const ParameterField& f : r.table->fields)
            EXPECT_EQ(f.read(r.record), f.defaultText) << r.table->title << "/" << f.name;
}

TEST(Records, TitlesResourcesAndButtons)
{
    CPolyfoldDoc doc;
    std::vector<std::string> titles;
    for (const BoundRecord& r : doc.records()) titles.push_back(r.table->title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Smoothing", "Ridge Dialog", "Visualization", "Noise",
                                                "Adaptive Smoothing", "Progress of Computation", "Angle",
                                                "Tensor Smooth", "Decimation", "View Angle", "ﾀﾞｲｱﾛｸﾞ", "ﾀﾞｲｱﾛｸﾞ"}));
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
    EXPECT_EQ(ridge.thresholding, 2);
    EXPECT_EQ(ridge.visualization, 1);
    EXPECT_TRUE(table.assign(&ridge, {{"(5) Visualization", "Face"}}));
    EXPECT_TRUE(table.assign(&ridge, {{"Extraction", "0"}}));
    AdaptiveSmoothingDialog adaptive;
    EXPECT_FALSE(tableOf<AdaptiveSmoothingDialog>().assign(
        &adaptive, {{"Weight function", "Weight function"}, {"Similar func.", "Similar func."},
                    {"Face Normal Averaging/Inner iteration", "4"}}));
    EXPECT_EQ(adaptive.weightFunction, 0);
    EXPECT_EQ(adaptive.similarFunction, 0);
    EXPECT_EQ(adaptive.averagingInnerIteration, 4);
    EXPECT_EQ(adaptive.integrationInnerIteration, 10);
    EXPECT_TRUE(tableOf<AdaptiveSmoothingDialog>().assign(&adaptive, {{"L~2*", "0"}}));
    TensorSmoothDialog tensor;
    EXPECT_FALSE(tableOf<TensorSmoothDialog>().assign(&tensor, {{"max", "min + direction"}, {"Direction/Treshold", "2"}}));
    EXPECT_EQ(tensor.target, 3);
    EXPECT_FLOAT_EQ(tensor.directionThreshold, 2.0f);
}

TEST(Records, ReductionRateHasNoRange)
{
    DecimationDialog record;
    EXPECT_FALSE(tableOf<DecimationDialog>().assign(&record, {{"Reduction rate (0-1)", "1.5"}}));
    EXPECT_FLOAT_EQ(record.reductionRate, 1.5f);
}

} // namespace
