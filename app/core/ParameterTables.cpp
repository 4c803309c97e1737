// The control tables of every parameter dialog: labels, groups, defaults,
// ranges, combo items and radio buttons exactly as the dialogs show them.
#include "app/core/ParameterRecords.h"
#include "app/core/RecordTable.h"
#include "smoothing/SmoothingMethods.h"
#include "subdivision/SubdivisionMethod.h"

#include <string>

namespace polyfold {

// Names must match exactly. The result points into `fields`, so it is valid only while that vector
// is neither changed nor destroyed; an unknown name gives null.
const ParameterField* RecordTable::find(const std::string& name) const
{
    for (const ParameterField& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

namespace {

// Inclusive bounds of a number field. There is no one-sided form; a lower limit alone is written
// as a check() rule.
struct Range {
    double minimum;
    double maximum;
};

// Collects the controls of one record type and turns them into a RecordTable. Pointers to members
// are captured in closures that take void*, so callers can handle records without knowing their
// type; the record passed in must be the Record the table was built for, since the casts are
// unchecked. Fields keep the order of the calls, and build() comes last because it copies what has
// been collected so far.
template <typename Record>
class TableBuilder {
public:
    TableBuilder(std::string typeName, std::string title, int resource)
    {
        table_.typeName = std::move(typeName);
        table_.title = std::move(title);
        table_.resource = resource;
    }

    TableBuilder& integer(std::string name, std::string group, int Record::*member,
                          std::optional<Range> range = {})
    {
        ParameterField f = base(std::move(name), std::move(group), FieldKind::Int, range);
        // The default is read from a freshly constructed Record, so it is stated only in the
        // struct and the table cannot disagree with it.
        f.defaultText = std::to_string(Record{}.*member);
        f.read = [member](const void* r) { return std::to_string(static_cast<const Record*>(r)->*member); };
        // Writing checks neither range nor enabled state, and throws for a text that is not an
        // integer. Callers validate first, as build()'s `apply` does.
        f.write = [member](void* r, const std::string& t) { static_cast<Record*>(r)->*member = fieldInteger(t); };
        return add(std::move(f));
    }

    TableBuilder& real(std::string name, std::string group, float Record::*member,
                       std::optional<Range> range = {})
    {
        ParameterField f = base(std::move(name), std::move(group), FieldKind::Float, range);
        // The shortest form is used, so a default of 0.05f shows as "0.05".
        f.defaultText = formatFloat(Record{}.*member);
        f.read = [member](const void* r) { return formatFloat(static_cast<const Record*>(r)->*member); };
        f.write = [member](void* r, const std::string& t) { static_cast<Record*>(r)->*member = fieldFloat(t); };
        return add(std::move(f));
    }

    TableBuilder& flag(std::string name, std::string group, int Record::*member, bool enabled = true)
    {
        ParameterField f = base(std::move(name), std::move(group), FieldKind::Flag, {});
        // A disabled flag can still be read, but validation refuses every text for it, so
        // assignments cannot change the member.
        f.enabled = enabled;
        f.defaultText = std::to_string(Record{}.*member);
        f.read = [member](const void* r) { return std::to_string(static_cast<const Record*>(r)->*member); };
        // The member is a plain int; the limit to 0 and 1 comes from validateFieldText, not from
        // this write.
        f.write = [member](void* r, const std::string& t) { static_cast<Record*>(r)->*member = fieldInteger(t); };
        return add(std::move(f));
    }

    // A radio group; `title` is the group box title, or the first button's
    // label for an untitled group.
    // The member is an enum whose values follow the buttons.
    template <typename Choice>
    TableBuilder& choice(std::string title, std::string group, Choice Record::*member,
                         std::vector<std::string> buttons, std::vector<bool> enabled = {})
    {
        ParameterField f = base(title, std::move(group), FieldKind::Choice, {});
        f.options = std::move(buttons);
        f.optionEnabled = std::move(enabled);
        // The enum value is the index of its button: RidgeThresholding::Histogram is 1 and picks
        // the second label, "Histgram". Reordering either the enum or the buttons alone would pair
        // values with wrong labels.
        f.defaultText = f.options[static_cast<std::size_t>(Record{}.*member)];
        // The closures need their own copy of the labels, because `f` is moved into the table
        // below and they outlive this call.
        const std::vector<std::string> labels = f.options;
        f.read = [member, labels](const void* r) {
            // The index is unchecked, so the record must hold one of the enum's listed values.
            return labels[static_cast<std::size_t>(static_cast<const Record*>(r)->*member)];
        };
        f.write = [member, labels](void* r, const std::string& t) {
            // Only label texts match here; a position such as "1" has to pass through
            // canonicalFieldText first. An unknown text leaves the member unchanged.
            for (std::size_t i = 0; i < labels.size(); ++i)
                if (labels[i] == t) static_cast<Record*>(r)->*member = static_cast<Choice>(i);
        };
        return add(std::move(f));
    }

    TableBuilder& text(std::string name, std::string group, std::string Record::*member,
                       std::vector<std::string> items)
    {
        ParameterField f = base(std::move(name), std::move(group), FieldKind::Text, {});
        // Once items are given, validation accepts only a non-empty text equal to one of them.
        f.options = std::move(items);
        f.defaultText = Record{}.*member;
        f.read = [member](const void* r) { return static_cast<const Record*>(r)->*member; };
        f.write = [member](void* r, const std::string& t) { static_cast<Record*>(r)->*member = t; };
        return add(std::move(f));
    }

    // Text shown after the last control added.
    TableBuilder& followedBy(std::string text)
    {
        // Needs at least one field already added, since back() on an empty vector is undefined.
        table_.fields.back().suffix = std::move(text);
        return *this;
    }

    TableBuilder& cancelText(std::string text)
    {
        table_.cancelText = std::move(text);
        return *this;
    }

    // Sets a rule over the whole record, for conditions that one field's range cannot express. A
    // second call replaces the first rule.
    TableBuilder& check(std::function<std::optional<std::string>(const Record&)> rule)
    {
        table_.check = [rule](const void* r) { return rule(*static_cast<const Record*>(r)); };
        return *this;
    }

    RecordTable build()
    {
        // Fields, title and rule are captured by value, because the builder is a temporary that is
        // gone by the time the table is used. Anything added to the builder after build() would
        // not be seen by these closures.
        auto apply = [fields = table_.fields, title = table_.title, check = table_.check](
                         Record& candidate, const FieldAssignments& values) -> std::optional<std::string> {
            for (const auto& [name, text] : values) {
                const ParameterField* field = nullptr;
                // The loop ends with the last field of that name, whereas find() returns the
                // first. The two agree because names are unique within each table; the group
                // prefix in "Curvature/Iteration" serves that end.
                for (const ParameterField& f : fields)
                    if (f.name == name) field = &f;
                if (!field) return "\"" + title + "\" has no field \"" + name + "\"";
                if (auto error = validateFieldText(*field, text)) return error;
                // Validation has to come first: canonicalFieldText relies on a valid choice, and
                // write on a readable number. Turning a choice's position into its label is what
                // lets write find the button.
                field->write(&candidate, canonicalFieldText(*field, text));
            }
            // The rule runs after all the values are in, so their order does not matter: "per" set
            // to 0 together with "Animate flow" set to 0 passes, whichever comes first. An empty
            // assignment list still checks the record as it stands.
            if (check) return check(&candidate);
            return std::nullopt;
        };
        table_.assign = [apply](void* target, const FieldAssignments& values) {
            // All or nothing: the values go into a copy, and the target is overwritten only when
            // every value and the rule have passed. An error in the third value therefore leaves
            // the first two unapplied.
            Record candidate = *static_cast<Record*>(target);
            auto error = apply(candidate, values);
            if (!error) *static_cast<Record*>(target) = candidate;
            return error;
        };
        // Gives the same answer as assign for the same record and values, but the changed copy is
        // dropped and the target stays as it was.
        table_.validate = [apply](const void* target, const FieldAssignments& values) {
            Record candidate = *static_cast<const Record*>(target);
            return apply(candidate, values);
        };
        return table_;
    }

private:
    static ParameterField base(std::string name, std::string group, FieldKind kind,
                               std::optional<Range> range)
    {
        ParameterField f;
        // The label is the part after the last slash: "Curvature/Iteration" is labelled
        // "Iteration", and a name without a slash is its own label. It must be taken before the
        // name is moved from.
        const std::size_t slash = name.rfind('/');
        f.label = slash == std::string::npos ? name : name.substr(slash + 1);
        f.name = std::move(name);
        f.group = std::move(group);
        f.kind = kind;
        // Both bounds are set or neither, which validateFieldText depends on: it tests only the
        // minimum before reading the maximum.
        if (range) {
            f.minimum = range->minimum;
            f.maximum = range->maximum;
        }
        return f;
    }

    TableBuilder& add(ParameterField f)
    {
        table_.fields.push_back(std::move(f));
        return *this;
    }

    RecordTable table_;
};

// The dialog's list shows `count` empty entries after the items.
std::vector<std::string> withBlankEntries(std::vector<std::string> items, int count)
{
    // The blanks are part of the options, but validation refuses an empty text and itemList leaves
    // them out of its messages.
    items.insert(items.end(), count, std::string());
    return items;
}

// Animated runs redraw every "per" iterations; below 1 there is no batch size.
template <typename Record>
std::optional<std::string> perAtLeastOneWhenAnimated(const Record& r)
{
    // With animation off, any "per" is accepted, 0 and negatives included.
    if (r.animateFlow && r.per < 1) return std::string("\"per\" must be at least 1 when \"Animate flow\" is on");
    return std::nullopt;
}

} // namespace

// Like the other specialisations below, this builds its table on the first call and keeps it in a
// local static. The returned reference stays valid until the program's statics are destroyed, and
// C++ guarantees a single initialisation even when threads race to it.
template <>
const RecordTable& tableOf<SmoothingDialog>()
{
    // "Step Size" has no range, so any finite float passes, while "per" is limited only by the
    // rule at the end.
    static const RecordTable table =
        TableBuilder<SmoothingDialog>("SmoothingDialog", "Smoothing", 130)
            .text("Method", "", &SmoothingDialog::method, withBlankEntries(smoothingMethodLabels(), 2))
            .integer("Iteration", "", &SmoothingDialog::iteration, Range{1, 10000})
            .real("Step Size", "", &SmoothingDialog::stepSize)
            .flag("Volume prevervation by re-scaling", "", &SmoothingDialog::volumePreservation)
            .flag("Animate flow", "", &SmoothingDialog::animateFlow)
            .integer("per", "", &SmoothingDialog::per)
            .followedBy("interations")
            .check(perAtLeastOneWhenAnimated<SmoothingDialog>)
            .build();
    return table;
}

template <>
const RecordTable& tableOf<RidgeDialog>()
{
    // "Face" is listed but disabled, so both "Face" and its position "2" are refused as not
    // available. "Extraction" is disabled as a whole and keeps the record's value. Field names are
    // also the names scripts use, so correcting a spelling such as "Histgram 1" would stop
    // existing scripts from matching.
    static const RecordTable table =
        TableBuilder<RidgeDialog>("RidgeDialog", "Ridge Dialog", 131)
            .choice("(1) Pre-Smoothing", "(1) Pre-Smoothing", &RidgeDialog::preSmoothing,
                    {"None", "Common", "Adaptive"})
            .choice("(3) Thresholding", "(3) Thresholding", &RidgeDialog::thresholding,
                    {"None", "Histgram", "Constant"})
            .choice("(5) Visualization", "(5) Visualization", &RidgeDialog::visualization,
                    {"Vertex", "Edge", "Face"}, {true, true, false})
            .flag("Ridge direction", "(5) Visualization", &RidgeDialog::ridgeDirection)
            .flag("Extraction", "(5) Visualization", &RidgeDialog::extraction, false)
            .real("Constant", "(3) Thresholding", &RidgeDialog::constant)
            .flag("(2) Curvature Tensor", "(2) Curvature Tensor", &RidgeDialog::curvatureTensor)
            .flag("(4) Connectting", "(4) Connectting", &RidgeDialog::connecting)
            .flag("(6) Ridge Edge Smoothing", "(6) Ridge Edge Smoothing", &RidgeDialog::ridgeEdgeSmoothing)
            .real("Threshold", "(4) Connectting", &RidgeDialog::connectThreshold)
            .integer("Iteration", "(6) Ridge Edge Smoothing", &RidgeDialog::edgeSmoothingIteration)
            .flag("Absolute Value Comparison", "(3) Thresholding", &RidgeDialog::absoluteValueComparison)
            .real("Histgram 1", "(3) Thresholding", &RidgeDialog::histogramHigh, Range{0, 1})
            .real("Histgram 2", "(3) Thresholding", &RidgeDialog::histogramLow, Range{0, 1})
            .build();
    return table;
}

template <>
const RecordTable& tableOf<VisualizationDialog>()
{
    static const RecordTable table =
        TableBuilder<VisualizationDialog>("VisualizationDialog", "Visualization", 132)
            .real("Line width", "", &VisualizationDialog::lineWidth, Range{0, 100})
            .real("Point size", "", &VisualizationDialog::pointSize, Range{0, 100})
            .flag("Gray-Scale", "", &VisualizationDialog::grayScale)
            .build();
    return table;
}

template <>
const RecordTable& tableOf<NoiseDialog>()
{
    static const RecordTable table = TableBuilder<NoiseDialog>("NoiseDialog", "Noise", 134)
                                       .real("Noise Size", "", &NoiseDialog::noiseSize)
                                       .build();
    return table;
}

template <>
const RecordTable& tableOf<AdaptiveSmoothingDialog>()
{
    using A = AdaptiveSmoothingDialog;
    // The two "Inner iteration" controls share a label, so their names carry the group in front.
    // An untitled radio group is named after its first button: the field "Weight function" takes
    // "Weight function" or "Median", and is separate from the flag "Weighted".
    static const RecordTable table =
        TableBuilder<A>("AdaptiveSmoothingDialog", "Adaptive Smoothing", 135)
            .integer("Outer Iteration", "", &A::outerIteration)
            .integer("Face Normal Averaging/Inner iteration", "Face Normal Averaging",
                     &A::averagingInnerIteration)
            .choice("Difference of normals", "Difference of normals", &A::differenceOfNormals,
                    {"Curvature", "Angle"})
            .choice("Weight function", "", &A::weightFunction, {"Weight function", "Median"})
            .real("Threshold", "", &A::threshold)
            .real("Meet at vertex effect[0:1]", "", &A::meetAtVertexEffect, Range{0, 1})
            .choice("Similar func.", "", &A::similarFunction, {"Similar func.", "Exp. func."})
            .flag("Weighted", "", &A::weighted)
            .choice("Face Normal Integration", "Face Normal Integration", &A::integrationError,
                    {"Distance error", "Derivative error"})
            .integer("Face Normal Integration/Inner iteration", "Face Normal Integration",
                     &A::integrationInnerIteration)
            .real("Step size", "", &A::stepSize, Range{0, 1})
            .integer("L~2*", "", &A::l2)
            .flag("Animate flow", "", &A::animateFlow)
            .integer("per", "", &A::per)
            .followedBy("interations")
            .check([](const A& r) -> std::optional<std::string> {
                // This is tested before the animation rule, so when both are broken the message is
                // about "L~2*".
                if (r.l2 < 1) return std::string("\"L~2*\" must be at least 1");
                return perAtLeastOneWhenAnimated(r);
            })
            .build();
    return table;
}

template <>
const RecordTable& tableOf<ProgressDialog>()
{
    // With no fields, any named value is refused with the "has no field" message, and an empty
    // assignment list succeeds.
    static const RecordTable table =
        TableBuilder<ProgressDialog>("ProgressDialog", "Progress of Computation", 136).build();
    return table;
}

template <>
const RecordTable& tableOf<AngleDialog>()
{
    // "Threshold" is both the group title and the name of the radio group inside it. "Constant
    // Angle (0-180)" likewise names the integer field and labels the first button; fields and
    // options are looked up separately, so they do not clash.
    static const RecordTable table =
        TableBuilder<AngleDialog>("AngleDialog", "Angle", 137)
            .integer("Constant Angle (0-180)", "Threshold", &AngleDialog::constantAngle, Range{0, 180})
            .flag("Shaded Surface", "", &AngleDialog::shadedSurface)
            .flag("Pre-smoothing for enhancing creases", "", &AngleDialog::preSmoothing)
            .choice("Threshold", "Threshold", &AngleDialog::threshold,
                    {"Constant Angle (0-180)", "Histogram(0-100)"})
            .integer("Hi", "Threshold", &AngleDialog::hi, Range{0, 100})
            .integer("Low", "Threshold", &AngleDialog::low, Range{0, 100})
            .build();
    return table;
}

template <>
const RecordTable& tableOf<TensorSmoothDialog>()
{
    using T = TensorSmoothDialog;
    // The radio group has no title and goes by its first button, "max". Setting "max" to "min +
    // direction", or to "3", selects TensorTarget::MinAndDirection.
    static const RecordTable table =
        TableBuilder<T>("TensorSmoothDialog", "Tensor Smooth", 138)
            .choice("max", "", &T::target, {"max", "min", "max + direction", "min + direction"})
            .flag("Animate flow", "", &T::animateFlow)
            .integer("Curvature/Iteration", "Curvature", &T::curvatureIteration)
            .integer("Direction/Iteration", "Direction", &T::directionIteration)
            .real("Direction/Treshold", "Direction", &T::directionThreshold)
            .real("Curvature/Treshold", "Curvature", &T::curvatureThreshold)
            .integer("per", "", &T::per)
            .followedBy("interations")
            .check(perAtLeastOneWhenAnimated<T>)
            .build();
    return table;
}

template <>
const RecordTable& tableOf<DecimationDialog>()
{
    // Both ends of the range are allowed: "0" and "1" pass, "1.01" is refused.
    static const RecordTable table =
        TableBuilder<DecimationDialog>("DecimationDialog", "Decimation", 140)
            .real("Reduction rate (0-1)", "", &DecimationDialog::reductionRate, Range{0, 1})
            .cancelText("ｷｬﾝｾﾙ")
            .build();
    return table;
}

template <>
const RecordTable& tableOf<ViewAngleDialog>()
{
    // The angles have no range: negative values and values beyond a full turn are stored as typed.
    static const RecordTable table = TableBuilder<ViewAngleDialog>("ViewAngleDialog", "View Angle", 141)
                                       .real("Rx", "", &ViewAngleDialog::rx)
                                       .real("Ry", "", &ViewAngleDialog::ry)
                                       .real("Rz", "", &ViewAngleDialog::rz)
                                       .build();
    return table;
}

template <>
const RecordTable& tableOf<SubdivisionDialog>()
{
    // The accepted names are exactly the non-empty labels subdivisionSchemeLabels() returns, so
    // the list is not repeated here.
    static const RecordTable table =
        TableBuilder<SubdivisionDialog>("SubdivisionDialog", "ﾀﾞｲｱﾛｸﾞ", 144)
            .text("method", "", &SubdivisionDialog::method, subdivisionSchemeLabels())
            .build();
    return table;
}

template <>
const RecordTable& tableOf<SeedDialog>()
{
    // "1000001" is refused with the message that the field must be between 0 and 1000000.
    static const RecordTable table = TableBuilder<SeedDialog>("SeedDialog", "ﾀﾞｲｱﾛｸﾞ", 146)
                                       .integer("Amount of Seed", "", &SeedDialog::amountOfSeed,
                                                Range{0, 1000000})
                                       .build();
    return table;
}

} // namespace polyfold
