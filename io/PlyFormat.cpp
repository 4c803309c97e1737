// Standard PLY (Turk 1994; the "PLY polygon file format" of the Stanford 3D
// Scanning Repository): ascii, binary_little_endian and binary_big_endian.
// Vertex x, y, z of any numeric type; face list vertex_indices (or
// vertex_index) with any integer count and index types, polygons split into
// fans; every other element and property skipped.
#include "io/ChunkedFormatting.h"
#include "io/FileAccess.h"
#include "io/Formats.h"
#include "io/LineRecords.h"
#include "io/TextScanner.h"
#include "mesh/ParallelChunks.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

namespace polyfold::io {

namespace {

// The scalar types a property can have. sizeOf, isInteger and loadAs each switch or test on these
// values, so a new type has to be added to all of them as well as to the name table.
enum class PlyType : unsigned char { Int8, UInt8, Int16, UInt16, Int32, UInt32, Float32, Float64 };

// Each type has two accepted spellings, such as "uchar" and "uint8", compared exactly and with
// case. An unknown name gives an empty result, which parseHeader reports with the line it stands
// on.
std::optional<PlyType> plyType(std::string_view s)
{
    struct Name {
        const char* name;
        PlyType type;
    };
    static const Name names[] = {
        {"char", PlyType::Int8},     {"int8", PlyType::Int8},       {"uchar", PlyType::UInt8},
        {"uint8", PlyType::UInt8},   {"short", PlyType::Int16},     {"int16", PlyType::Int16},
        {"ushort", PlyType::UInt16}, {"uint16", PlyType::UInt16},   {"int", PlyType::Int32},
        {"int32", PlyType::Int32},   {"uint", PlyType::UInt32},     {"uint32", PlyType::UInt32},
        {"float", PlyType::Float32}, {"float32", PlyType::Float32}, {"double", PlyType::Float64},
        {"float64", PlyType::Float64}};
    for (const Name& n : names)
        if (s == n.name) return n.type;
    return std::nullopt;
}

// Bytes of one stored binary value. Record sizes, property offsets and the checks against the end
// of the data are all sums or multiples of this.
constexpr std::size_t sizeOf(PlyType t)
{
    switch (t) {
    case PlyType::Int8:
    case PlyType::UInt8: return 1;
    case PlyType::Int16:
    case PlyType::UInt16: return 2;
    case PlyType::Int32:
    case PlyType::UInt32:
    case PlyType::Float32: return 4;
    case PlyType::Float64: return 8;
    }
    return 1;
}

constexpr bool isInteger(PlyType t) { return t != PlyType::Float32 && t != PlyType::Float64; }

enum class PlyFormat { Ascii, LittleEndian, BigEndian };

// For a list, `type` is the type of the items and `countType` that of the length stored before
// them. For a single value `countType` has no meaning.
struct PlyProperty {
    std::string name;
    PlyType type = PlyType::Float32;
    bool list = false;
    PlyType countType = PlyType::UInt8;
};

struct PlyElement {
    std::string name;
    // Kept in 64 bits as declared. findLayout limits the vertex and face counts to INT_MAX, and
    // checkSizes compares the count of each element that has properties with the size of the data.
    std::uint64_t count = 0;
    std::vector<PlyProperty> properties;
    // Points into the file's bytes, so the header must not be used after they are gone.
    const char* headerLine = nullptr;  // for messages
};

struct PlyHeader {
    PlyFormat format = PlyFormat::Ascii;
    std::vector<PlyElement> elements;
    // Offset of the first byte after the end_header line, from the start of the file.
    std::size_t dataOffset = 0;
};

// The words are views into `line` and share its lifetime. Runs of blanks count as one separator,
// and a blank line gives an empty vector.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !isSpace(line[i])) ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Reads the header line by line straight from the bytes and uses `at` just to report errors.
// Elements keep their file order, which matters because the data holds their records in that same
// order without any marker between them.
PlyHeader parseHeader(Bytes bytes, const TextScanner& at)
{
    PlyHeader header;
    bool haveFormat = false;
    std::size_t pos = 0;
    int lineNumber = 0;
    while (true) {
        if (pos >= bytes.size())
            at.failAt(bytes.data() + bytes.size(), "unexpected end of file in the PLY header: expected 'end_header'");
        const std::size_t nl = bytes.find('\n', pos);
        // A last line without a newline runs to the end of the file. Unless it is end_header, the
        // next round finds nothing left and reports the missing keyword.
        const std::size_t lineEnd = nl == Bytes::npos ? bytes.size() : nl;
        const char* lineStart = bytes.data() + pos;
        const std::string_view line = bytes.substr(pos, lineEnd - pos);
        pos = nl == Bytes::npos ? bytes.size() : nl + 1;
        ++lineNumber;
        const std::vector<std::string_view> w = words(line);
        if (lineNumber == 1) {
            if (w.size() != 1 || w[0] != "ply") at.failAt(lineStart, "expected 'ply' as the first line");
            continue;
        }
        if (w.empty()) continue;
        const std::string_view key = w[0];
        if (key == "comment" || key == "obj_info") continue;
        if (key == "format") {
            if (w.size() < 2) at.failAt(lineStart, "expected 'format ascii|binary_little_endian|binary_big_endian 1.0'");
            if (w[1] == "ascii") header.format = PlyFormat::Ascii;
            else if (w[1] == "binary_little_endian") header.format = PlyFormat::LittleEndian;
            else if (w[1] == "binary_big_endian") header.format = PlyFormat::BigEndian;
            else
                at.failAt(lineStart, "unknown PLY format '" + std::string(w[1]) +
                                         "', expected ascii, binary_little_endian or binary_big_endian");
            haveFormat = true;
        } else if (key == "element") {
            std::uint64_t count = 0;
            if (w.size() != 3) at.failAt(lineStart, "expected 'element NAME COUNT'");
            // Parsing into an unsigned type refuses a sign, the end pointer shows leftovers and
            // the error code shows overflow. So "-1", "12x" and a number beyond 64 bits all fail
            // here.
            const auto [ptr, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), count);
            if (ec != std::errc{} || ptr != w[2].data() + w[2].size())
                at.failAt(lineStart, "expected a non-negative element count, found '" + std::string(w[2]) + "'");
            header.elements.push_back({std::string(w[1]), count, {}, lineStart});
        } else if (key == "property") {
            if (header.elements.empty()) at.failAt(lineStart, "property before any element");
            PlyProperty p;
            if (w.size() >= 2 && w[1] == "list") {
                if (w.size() != 5) at.failAt(lineStart, "expected 'property list COUNT_TYPE ITEM_TYPE NAME'");
                const auto countType = plyType(w[2]);
                const auto itemType = plyType(w[3]);
                if (!countType || !itemType)
                    at.failAt(lineStart, "unknown PLY type '" + std::string(countType ? w[3] : w[2]) + "'");
                // loadAs gives -1 for a real read as an integer, so a real count type would make
                // each list look negative. Refusing it here lets listCount rely on an integer
                // type.
                if (!isInteger(*countType)) at.failAt(lineStart, "a list count type must be an integer type");
                // "property list uchar int vertex_indices" has five words and gives item type
                // Int32 and count type UInt8.
                p = {std::string(w[4]), *itemType, true, *countType};
            } else {
                if (w.size() != 3) at.failAt(lineStart, "expected 'property TYPE NAME'");
                const auto type = plyType(w[1]);
                if (!type) at.failAt(lineStart, "unknown PLY type '" + std::string(w[1]) + "'");
                p = {std::string(w[2]), *type, false, PlyType::UInt8};
            }
            // A property belongs to the element line most recently read, which is why one that
            // comes before any element was refused above.
            header.elements.back().properties.push_back(std::move(p));
        } else if (key == "end_header") {
            // `pos` is already past this line's newline. No blanks are skipped after it, because
            // in a binary file the first data byte may itself have the value of a blank.
            header.dataOffset = pos;
            break;
        } else {
            at.failAt(lineStart, "unknown PLY header keyword '" + std::string(key) + "'");
        }
    }
    // The format line may stand anywhere in the header, so its absence is known only at the end.
    // Without this test the default, Ascii, would be used silently.
    if (!haveFormat) at.failAt(bytes.data(), "the PLY header has no 'format' line");
    return header;
}

template <typename T>
T load(const unsigned char* p, bool swap)
{
    // One byte has no byte order, so `swap` plays no part here.
    if constexpr (sizeof(T) == 1) {
        T v;
        std::memcpy(&v, p, 1);
        return v;
    } else {
        using U = std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                     std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
        U u;
        // Copied with memcpy because a value can lie at any address: after a one-byte list count,
        // for example, a 4-byte index is not aligned.
        std::memcpy(&u, p, sizeof u);
        // The swap is done on an unsigned integer of the same width, so no float ever holds
        // swapped bits. The big-endian bytes 00 00 00 03 load as 0x03000000 on a little-endian
        // host and become 3.
        if (swap) {
            if constexpr (sizeof(T) == 2) u = __builtin_bswap16(u);
            else if constexpr (sizeof(T) == 4) u = __builtin_bswap32(u);
            else u = __builtin_bswap64(u);
        }
        return std::bit_cast<T>(u);
    }
}

// A stored value of type t as Result. Integer results take only the integer
// types: a real where an integer belongs reads as -1, an invalid index.
template <typename Result>
Result loadAs(const unsigned char* p, PlyType t, bool swap)
{
    switch (t) {
    case PlyType::Int8: return load<std::int8_t>(p, swap);
    case PlyType::UInt8: return load<std::uint8_t>(p, swap);
    case PlyType::Int16: return load<std::int16_t>(p, swap);
    case PlyType::UInt16: return load<std::uint16_t>(p, swap);
    case PlyType::Int32: return load<std::int32_t>(p, swap);
    case PlyType::UInt32: return load<std::uint32_t>(p, swap);
    case PlyType::Float32:
        if constexpr (std::is_integral_v<Result>) return -1;
        else return load<float>(p, swap);
    case PlyType::Float64:
        if constexpr (std::is_integral_v<Result>) return -1;
        else return load<double>(p, swap);
    }
    return Result{};
}

double loadAsDouble(const unsigned char* p, PlyType t, bool swap) { return loadAs<double>(p, t, swap); }
// long long holds each integer type in full, so a uint of 4294967295 stays positive here and it is
// left to toIndex to refuse it as too large.
long long loadAsInteger(const unsigned char* p, PlyType t, bool swap) { return loadAs<long long>(p, t, swap); }

// Maps a value that cannot be a vertex index to -1: both -5 and 3000000000 give -1. Whether the
// index lies below the vertex count is not checked here.
int toIndex(long long v) { return v < 0 || v > INT_MAX ? -1 : static_cast<int>(v); }

// Roles of the properties of the two elements that matter.
struct Layout {
    // -1 means absent, and a file may lack either element. When findLayout returns, a vertex
    // element has all three of `xyz` set, and a face element has `indexList` set to a list of
    // integers. The readers index `properties` with these without testing again.
    int vertexElement = -1;
    int faceElement = -1;
    int xyz[3] = {-1, -1, -1};  // property positions in the vertex element
    int indexList = -1;         // property position in the face element
};

// Finds the elements by name, so they can come in either order with others between them. Errors
// point to the element's header line.
Layout findLayout(const PlyHeader& header, const TextScanner& at)
{
    Layout layout;
    for (std::size_t e = 0; e < header.elements.size(); ++e) {
        const PlyElement& el = header.elements[e];
        if (el.name == "vertex") {
            if (layout.vertexElement >= 0) at.failAt(el.headerLine, "a second 'vertex' element");
            layout.vertexElement = static_cast<int>(e);
            static const char* axes[3] = {"x", "y", "z"};
            for (int k = 0; k < 3; ++k) {
                // The search does not stop at the first match, so of two properties with the same
                // axis name the later one is used. For the index list below it is the first match.
                for (std::size_t p = 0; p < el.properties.size(); ++p)
                    if (el.properties[p].name == axes[k]) layout.xyz[k] = static_cast<int>(p);
                if (layout.xyz[k] < 0)
                    at.failAt(el.headerLine, std::string("the vertex element has no property '") + axes[k] + "'");
                // The readers take one value per axis at the property's place, which a list does
                // not have.
                if (el.properties[layout.xyz[k]].list)
                    at.failAt(el.headerLine, std::string("vertex property '") + axes[k] + "' is a list, expected a number");
            }
            // Vertex numbers are ints, here and in the mesh, so a larger count could not be
            // indexed.
            if (el.count > static_cast<std::uint64_t>(INT_MAX))
                at.failAt(el.headerLine, "vertex count " + std::to_string(el.count) + " is larger than supported");
        } else if (el.name == "face") {
            if (layout.faceElement >= 0) at.failAt(el.headerLine, "a second 'face' element");
            layout.faceElement = static_cast<int>(e);
            for (std::size_t p = 0; p < el.properties.size(); ++p)
                if (el.properties[p].name == "vertex_indices" || el.properties[p].name == "vertex_index") {
                    layout.indexList = static_cast<int>(p);
                    break;
                }
            if (layout.indexList < 0)
                at.failAt(el.headerLine, "the face element has no list property 'vertex_indices' or 'vertex_index'");
            const PlyProperty& list = el.properties[layout.indexList];
            if (!list.list || !isInteger(list.type))
                at.failAt(el.headerLine, "face property '" + list.name + "' must be a list of integers");
            if (el.count > static_cast<std::uint64_t>(INT_MAX))
                at.failAt(el.headerLine, "face count " + std::to_string(el.count) + " is larger than supported");
        }
    }
    return layout;
}

// Every element must fit in the data: at least its minimal record size
// (binary: fixed sizes and list counts; ascii: two bytes per value) times its
// count, before anything is allocated.
void checkSizes(const PlyHeader& header, std::uint64_t dataBytes, const TextScanner& at)
{
    const bool ascii = header.format == PlyFormat::Ascii;
    std::uint64_t needed = 0;
    for (const PlyElement& el : header.elements) {
        std::uint64_t minRecord = 0;
        // In ascii a value takes at least one digit and one separator. In binary a list may be
        // empty, so just its count is certain.
        for (const PlyProperty& p : el.properties)
            minRecord += ascii ? 2 : sizeOf(p.list ? p.countType : p.type);
        // An element without properties has no data whatever its count, and would divide by zero
        // below.
        if (minRecord == 0) continue;
        // Dividing avoids the overflow that count * minRecord could have. The extra byte is there
        // because the last ascii value needs no separator: three records "0 0 0" with two newlines
        // are 17 bytes, and 18 / 6 = 3. Since a passing element claims at most what is left,
        // `needed` stays at or below dataBytes + 1 and the subtraction cannot wrap.
        const std::uint64_t limit = (dataBytes + 1 - needed) / minRecord;
        if (el.count > limit)
            at.failAt(el.headerLine, "element '" + el.name + "' count " + std::to_string(el.count) +
                                         " is larger than the file could hold: its records need at least " +
                                         std::to_string(minRecord) + " bytes each, only " +
                                         std::to_string(dataBytes - std::min(needed, dataBytes)) +
                                         " bytes of data are left");
        needed += el.count * minRecord;
    }
}

// ---------------------------------------------------------------- binary
class BinaryReader {
public:
    // `file` is kept as a reference and the bytes as plain pointers, so both must outlive the
    // reader. `offset` must not exceed the size of the bytes.
    BinaryReader(Bytes bytes, std::size_t offset, const Path& file, bool swap)
        : begin_(reinterpret_cast<const unsigned char*>(bytes.data())),
          p_(begin_ + offset),
          end_(begin_ + bytes.size()),
          file_(file),
          swap_(swap)
    {
    }

    // Returns the address of the next n bytes and moves past them. The length is compared with
    // what is left, so no pointer beyond the end is formed. On failure p_ has not moved, and the
    // message gives the offset where the value should have begun.
    const unsigned char* need(std::size_t n, const PlyElement& el, std::uint64_t record, const PlyProperty& prop)
    {
        if (static_cast<std::size_t>(end_ - p_) < n)
            fail(el, record, "file ends early (truncated?): expected " + std::to_string(n) +
                                 " bytes for property '" + prop.name + "'");
        const unsigned char* at = p_;
        p_ += n;
        return at;
    }

    // The byte offset in the message comes from p_, so code that reads through its own pointer has
    // to set p_ to the place concerned before calling this.
    [[noreturn]] void fail(const PlyElement& el, std::uint64_t record, const std::string& message) const
    {
        throw MeshFileError(file_, displayName(file_) + ": element '" + el.name + "' record " +
                                       std::to_string(record) + " (byte offset " +
                                       std::to_string(p_ - begin_) + "): " + message);
    }

    // Reads the count and leaves p_ on the first item. A negative count can come only from a
    // signed count type.
    long long listCount(const PlyElement& el, std::uint64_t record, const PlyProperty& prop)
    {
        const long long n = loadAsInteger(need(sizeOf(prop.countType), el, record, prop), prop.countType, swap_);
        if (n < 0) fail(el, record, "negative count " + std::to_string(n) + " of list '" + prop.name + "'");
        return n;
    }

    void skipRecord(const PlyElement& el, std::uint64_t record)
    {
        for (const PlyProperty& prop : el.properties) {
            if (!prop.list) {
                need(sizeOf(prop.type), el, record, prop);
                continue;
            }
            const long long n = listCount(el, record, prop);
            // The largest count, 4294967295, times 8 bytes still fits in 64 bits. The test against
            // the remaining bytes comes before p_ moves, so p_ cannot pass the end.
            const std::uint64_t bytes = static_cast<std::uint64_t>(n) * sizeOf(prop.type);
            if (bytes > static_cast<std::uint64_t>(end_ - p_))
                fail(el, record, "list '" + prop.name + "' of " + std::to_string(n) +
                                     " items is larger than the rest of the file");
            p_ += bytes;
        }
    }

    // Public for the fast loops below.
    const unsigned char* begin_;
    // The next unread byte. The fast loops work on a copy, and must store it back before they
    // return or fail, since the next element is read from here.
    const unsigned char* p_;
    const unsigned char* end_;
    const Path& file_;
    bool swap_;
};

float coordinate(double v, BinaryReader& in, const PlyElement& el, std::uint64_t record, const PlyProperty& prop)
{
    // The test follows the conversion, so it catches a double such as 1e300, which is finite in
    // the file but not as a float, along with stored infinities and NaNs.
    const float f = static_cast<float>(v);
    if (!std::isfinite(f))
        in.fail(el, record, "property '" + prop.name + "' is not a finite number within the float range");
    return f;
}

// Without a list among the properties all records have one size, so vertex i lies at i *
// recordSize and the chunks can read independently. With a list the place of a record depends on
// those before it, and the loop at the end goes through them one by one.
void readBinaryVertices(BinaryReader& in, const PlyElement& el, const Layout& layout, MeshBuilder& out)
{
    const std::size_t n = static_cast<std::size_t>(el.count);
    bool fixed = true;
    std::size_t recordSize = 0;
    std::size_t offset[3] = {0, 0, 0};
    for (std::size_t p = 0; p < el.properties.size(); ++p) {
        const PlyProperty& prop = el.properties[p];
        if (prop.list) fixed = false;
        // An axis lies after all the properties before it. For float x, y, z and a uchar the
        // offsets are 0, 4 and 8 and the record size is 13.
        for (int k = 0; k < 3; ++k)
            if (layout.xyz[k] == static_cast<int>(p)) offset[k] = recordSize;
        recordSize += sizeOf(prop.type);
    }
    const PlyProperty* axis[3] = {&el.properties[layout.xyz[0]], &el.properties[layout.xyz[1]],
                                  &el.properties[layout.xyz[2]]};
    if (fixed) {
        // checkSizes counted lists of earlier elements at their smallest, so
        // check again with what those lists really took.
        const std::size_t left = static_cast<std::size_t>(in.end_ - in.p_);
        // With 30 bytes left, 12-byte records and n = 3, 30 / 12 = 2 records are complete. The
        // cursor moves 24 bytes on and the message names record 2, the first one cut short.
        if (recordSize > 0 && left / recordSize < n) {
            const std::size_t complete = left / recordSize;
            in.p_ += complete * recordSize;
            in.fail(el, complete, "file ends early (truncated?): expected " + std::to_string(recordSize) +
                                      "-byte vertex records for " + std::to_string(n - complete) + " more vertices");
        }
        const unsigned char* const base = in.p_;
        // The usual case, read without the switch on the type that loadAsDouble makes for each
        // value.
        const bool allFloat = axis[0]->type == PlyType::Float32 && axis[1]->type == PlyType::Float32 &&
                              axis[2]->type == PlyType::Float32;
        // Fixed-size records: every vertex is read where it lies, on every core.
        out.vertices.resize(n);
        std::atomic<bool> anyNonFinite{false};
        parallelForChunks(chunksFor(n), [&](std::size_t, std::size_t begin, std::size_t end) {
            bool finite = true;
            // Each chunk works out its own starting address, so none depends on how far another
            // has come.
            const unsigned char* record = base + begin * recordSize;
            if (allFloat) {
                for (std::size_t i = begin; i < end; ++i, record += recordSize) {
                    Vec3f& v = out.vertices[i];
                    v.x = load<float>(record + offset[0], in.swap_);
                    v.y = load<float>(record + offset[1], in.swap_);
                    v.z = load<float>(record + offset[2], in.swap_);
                    finite &= std::isfinite(v.x) & std::isfinite(v.y) & std::isfinite(v.z);
                }
            } else {
                for (std::size_t i = begin; i < end; ++i, record += recordSize)
                    for (int k = 0; k < 3; ++k) {
                        // A double holds every PLY type exactly, so a value is rounded once at
                        // most, in the conversion to float.
                        const float f = static_cast<float>(loadAsDouble(record + offset[k], axis[k]->type, in.swap_));
                        out.vertices[i][k] = f;
                        finite &= static_cast<bool>(std::isfinite(f));
                    }
            }
            if (!finite) anyNonFinite.store(true, std::memory_order_relaxed);
        });
        const bool finite = !anyNonFinite.load();
        // The chunks note just that some value is bad. This second pass in file order finds the
        // first one, so the message does not depend on which thread ran first.
        if (!finite)
            for (std::size_t i = 0; i < n; ++i)
                for (int k = 0; k < 3; ++k)
                    if (!std::isfinite(out.vertices[i][k])) {
                        // Moved to the start of the bad record, since fail takes the byte offset
                        // from p_.
                        in.p_ += i * recordSize;
                        in.fail(el, i, "property '" + axis[k]->name + "' is not a finite number within the float range");
                    }
        // The chunks read through their own pointers, so the cursor is still at the first vertex
        // and has to be moved to the next element.
        in.p_ += n * recordSize;
        return;
    }
    out.vertices.assign(n, Vec3f{});
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t p = 0; p < el.properties.size(); ++p) {
            const PlyProperty& prop = el.properties[p];
            if (prop.list) {
                // A copy of the element with this one property makes skipRecord step over just
                // this list, while messages still carry the element's name.
                PlyElement single{el.name, 1, {prop}, el.headerLine};
                in.skipRecord(single, i);
                continue;
            }
            // Done for unused properties too, since this is what moves the cursor to the next one.
            const unsigned char* at = in.need(sizeOf(prop.type), el, i, prop);
            for (int k = 0; k < 3; ++k)
                if (layout.xyz[k] == static_cast<int>(p))
                    out.vertices[i][k] = coordinate(loadAsDouble(at, prop.type, in.swap_), in, el, i, prop);
        }
    }
}

// The common face layout: only the index list, uchar/char count, int/uint
// items. Triangles are stored straight into a face array sized for one
// triangle per record; polygons grow it.
template <typename Count, typename Index>
void readFacesFast(BinaryReader& in, const PlyElement& el, MeshBuilder& out)
{
    // The caller has checked that there is a single property. findLayout demands an index list in
    // the face element, so this is it. `Count` must be a one-byte type, which the steps of 1 below
    // rely on.
    const PlyProperty& prop = el.properties[0];
    std::vector<int> corners;
    const unsigned char* p = in.p_;
    const unsigned char* end = in.end_;
    const bool swap = in.swap_;
    const std::size_t first = out.faces.size();
    // One slot per record. The loop further down keeps to the rule that the array has room for at
    // least one triangle for each record not yet read, so a triangle can be stored without a test.
    out.faces.resize(first + static_cast<std::size_t>(el.count));
    Face* faces = out.faces.data();
    std::size_t w = first;
    // Same result as toIndex, but for the item type known at compile time: negative values and
    // those above INT_MAX become -1.
    auto index = [swap](const unsigned char* q) {
        const Index v = load<Index>(q, swap);
        if constexpr (std::is_signed_v<Index>) return v < 0 ? -1 : static_cast<int>(v);
        else return v > static_cast<Index>(INT_MAX) ? -1 : static_cast<int>(v);
    };
    // One count byte and three 4-byte indices: 13.
    constexpr std::size_t kTriangleBytes = 1 + 3 * sizeof(Index);
    // Where every record is a triangle (as every writer writes them), record
    // r lies at r records' length and all are read on every core; a record
    // that is not gives that up for the loop below.
    const std::size_t count = static_cast<std::size_t>(el.count);
    // Reading record r at r * 13 bytes is allowed only if that many bytes exist for all records.
    // The division keeps the test free of overflow.
    if (count > 0 && static_cast<std::size_t>(end - p) / kTriangleBytes >= count) {
        std::atomic<bool> allTriangles{true};
        parallelForChunks(chunksFor(count), [&](std::size_t, std::size_t begin, std::size_t stop) {
            const unsigned char* q = p + begin * kTriangleBytes;
            for (std::size_t r = begin; r < stop; ++r, q += kTriangleBytes) {
                // Once one record has another length, the places computed for those after it are
                // wrong, and whatever was stored from them is worthless. That does no harm: the
                // loop below starts again at `first`, overwrites the slots and cuts off the rest.
                if (load<Count>(q, swap) != 3) {
                    allTriangles.store(false, std::memory_order_relaxed);
                    return;
                }
                faces[first + r] = {index(q + 1), index(q + 1 + sizeof(Index)), index(q + 1 + 2 * sizeof(Index))};
            }
        });
        if (allTriangles.load()) {
            in.p_ = p + count * kTriangleBytes;
            return;
        }
    }
    for (std::uint64_t r = 0; r < el.count; ++r) {
        // Tests the length first, so a record cut off at the end of the file goes on to the
        // general code below, which reports it.
        if (static_cast<std::size_t>(end - p) >= kTriangleBytes && load<Count>(p, swap) == 3) {
            faces[w++] = {index(p + 1), index(p + 1 + sizeof(Index)), index(p + 1 + 2 * sizeof(Index))};
            p += kTriangleBytes;
            continue;
        }
        in.p_ = p;
        // With p at the end there is not even a count to read, so this call throws.
        if (p == end) in.need(1, el, r, prop);
        const long long n = load<Count>(p, swap);
        if (n < 0) in.fail(el, r, "negative count " + std::to_string(n) + " of list '" + prop.name + "'");
        ++p;
        const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(Index);
        if (static_cast<std::size_t>(end - p) < bytes) {
            // Sets the cursor behind the count, so the message gives the offset of the missing
            // items. The call to need then throws, as `bytes` is more than what is left.
            in.p_ = p;
            in.need(bytes, el, r, prop);
        }
        corners.clear();
        for (long long k = 0; k < n; ++k) corners.push_back(index(p + k * sizeof(Index)));
        p += bytes;
        // Room for this polygon's fan and one triangle per remaining record.
        const std::size_t fan = corners.size() >= 3 ? corners.size() - 2 : 0;
        // A polygon of 5 corners gives 3 triangles. As record 0 of 10 with w = 0 it needs 0 + 3 +
        // 9 = 12 slots, two more than the 10 set aside.
        const std::size_t needed = w + fan + static_cast<std::size_t>(el.count - r - 1);
        if (needed > out.faces.size()) {
            // Growing by at least half keeps the number of reallocations small in a file of many
            // polygons. The array may move, so `faces` must be fetched again.
            out.faces.resize(std::max(needed, out.faces.size() + out.faces.size() / 2));
            faces = out.faces.data();
        }
        // All triangles share the first corner: 0 1 2 3 gives 0 1 2 and 0 2 3. Fewer than three
        // corners give no triangle.
        for (std::size_t i = 1; i + 1 < corners.size(); ++i) faces[w++] = {corners[0], corners[i], corners[i + 1]};
    }
    // Drops the slots left over from growing and from records with fewer than three corners.
    out.faces.resize(w);
    in.p_ = p;
}

void readBinaryFaces(BinaryReader& in, const PlyElement& el, const Layout& layout, MeshBuilder& out)
{
    out.faces.reserve(static_cast<std::size_t>(el.count));
    // Picks the fast loop for the four common combinations of types. Faces with further properties
    // or other types fall through to the general loop, which looks up the type for each value.
    if (el.properties.size() == 1 && sizeOf(el.properties[0].countType) == 1) {
        const PlyType c = el.properties[0].countType, t = el.properties[0].type;
        if (c == PlyType::UInt8 && t == PlyType::Int32) return readFacesFast<std::uint8_t, std::int32_t>(in, el, out);
        if (c == PlyType::UInt8 && t == PlyType::UInt32) return readFacesFast<std::uint8_t, std::uint32_t>(in, el, out);
        if (c == PlyType::Int8 && t == PlyType::Int32) return readFacesFast<std::int8_t, std::int32_t>(in, el, out);
        if (c == PlyType::Int8 && t == PlyType::UInt32) return readFacesFast<std::int8_t, std::uint32_t>(in, el, out);
    }
    std::vector<int> corners;
    for (std::uint64_t r = 0; r < el.count; ++r) {
        for (std::size_t p = 0; p < el.properties.size(); ++p) {
            const PlyProperty& prop = el.properties[p];
            if (static_cast<int>(p) != layout.indexList) {
                PlyElement single{el.name, 1, {prop}, el.headerLine};
                in.skipRecord(single, r);
                continue;
            }
            const long long n = in.listCount(el, r, prop);
            const std::size_t item = sizeOf(prop.type);
            // The size test is made for the whole list before anything is stored, so a huge false
            // count does not fill `corners`. When it fails, need throws with the usual message.
            if (static_cast<std::uint64_t>(n) * item > static_cast<std::uint64_t>(in.end_ - in.p_))
                in.need(static_cast<std::size_t>(n) * item, el, r, prop);
            corners.clear();
            for (long long k = 0; k < n; ++k)
                corners.push_back(toIndex(loadAsInteger(in.p_ + k * item, prop.type, in.swap_)));
            in.p_ += static_cast<std::size_t>(n) * item;
            out.addPolygon(corners);
        }
    }
}

void readBinary(Bytes bytes, const PlyHeader& header, const Layout& layout, const Path& file, MeshBuilder& out)
{
    const bool bigHost = std::endian::native == std::endian::big;
    // Swaps when file and host differ: a big-endian file on a little-endian host gives true !=
    // false. A little-endian file there gives false != false, so its bytes are used as they are.
    const bool swap = (header.format == PlyFormat::BigEndian) != bigHost;
    BinaryReader in(bytes, header.dataOffset, file, swap);
    // Elements are read or skipped strictly in header order, since each one starts where the one
    // before it ended.
    for (std::size_t e = 0; e < header.elements.size(); ++e) {
        const PlyElement& el = header.elements[e];
        if (static_cast<int>(e) == layout.vertexElement) {
            readBinaryVertices(in, el, layout, out);
        } else if (static_cast<int>(e) == layout.faceElement) {
            readBinaryFaces(in, el, layout, out);
        } else {
            // An element that is not needed still has to be passed. Without lists this is one jump
            // of count * size bytes; with a list each record must be walked to learn its length.
            bool fixed = true;
            std::size_t size = 0;
            for (const PlyProperty& p : el.properties) {
                fixed &= !p.list;
                size += sizeOf(p.type);
            }
            if (fixed) {
                const std::size_t left = static_cast<std::size_t>(in.end_ - in.p_);
                // A size of 0 means no properties and so nothing to skip. Dividing keeps the test
                // free of overflow, and after it the product in the jump below cannot exceed the
                // bytes left.
                if (size > 0 && left / size < el.count) {
                    const std::size_t complete = left / size;
                    in.p_ += complete * size;
                    in.fail(el, complete, "file ends early (truncated?): expected " + std::to_string(size) +
                                              "-byte records for " + std::to_string(el.count - complete) +
                                              " more records");
                }
                in.p_ += el.count * size;
            } else
                for (std::uint64_t r = 0; r < el.count; ++r) in.skipRecord(el, r);
        }
    }
}

// ---------------------------------------------------------------- ascii
// What the records of one element are for.
struct AsciiElement {
    // References into the header and the layout, which must both outlive this object.
    const PlyElement& el;
    const Layout& layout;
    bool isVertex;
    bool isFace;
    bool plainVertex;  // x y z and nothing else

    // In the initialisers `layout` is the parameter, not the member. plainVertex needs the order
    // x, y, z: a file that stores y first takes the general path of readAsciiRecord.
    AsciiElement(const PlyHeader& header, const Layout& layout, std::size_t e)
        : el(header.elements[e]), layout(layout), isVertex(static_cast<int>(e) == layout.vertexElement),
          isFace(static_cast<int>(e) == layout.faceElement),
          plainVertex(isVertex && el.properties.size() == 3 && layout.xyz[0] == 0 && layout.xyz[1] == 1 &&
                      layout.xyz[2] == 2)
    {
    }
};

// Record i of an element: the vertex's position into vertices[i] where it is
// the vertex element, the faces of its index list into `faces` where it is
// the face element; every other value is checked to be a number.
void readAsciiRecord(TextScanner& in, const AsciiElement& element, std::uint64_t i, Vec3f* vertices,
                     MeshBuilder& faces, std::vector<int>& corners)
{
    const long long r = static_cast<long long>(i);
    if (element.plainVertex) {
        // `i` counts within the element, and `vertices` must already have room for all its
        // records. It may be null for other elements, where it is not used.
        Vec3f& v = vertices[i];
        v.x = in.readFloat({"vertex", r, "x"});
        v.y = in.readFloat({"vertex", r, "y"});
        v.z = in.readFloat({"vertex", r, "z"});
        return;
    }
    const PlyElement& el = element.el;
    for (std::size_t p = 0; p < el.properties.size(); ++p) {
        const PlyProperty& prop = el.properties[p];
        // Holds pointers into the two name strings, which live in the header and so outlast it.
        const Expect what{el.name.c_str(), r, prop.name.c_str()};
        if (!prop.list) {
            int axis = -1;
            if (element.isVertex)
                for (int k = 0; k < 3; ++k)
                    if (element.layout.xyz[k] == static_cast<int>(p)) axis = k;
            // An unused value is still read past, so that the next property starts at its own
            // number.
            if (axis >= 0) vertices[i][axis] = in.readFloat(what);
            else in.skipNumber(what);
            continue;
        }
        in.atEnd();  // to the count itself, for the line of a message
        const char* countAt = in.position();
        const int n = in.readInt(what);
        if (n < 0) in.failAt(countAt, what.text() + ": negative list count " + std::to_string(n));
        // n items take at least 2n - 1 characters, the last one needing no separator. With 5
        // characters left, as in "0 1 2", n = 3 passes (6 > 6 is false) and n = 4 fails (8 > 6),
        // before any item is stored.
        if (static_cast<std::uint64_t>(n) * 2 > in.remaining() + 1)
            in.failAt(countAt, what.text() + ": list count " + std::to_string(n) +
                                   " is larger than the rest of the file could hold");
        if (element.isFace && static_cast<int>(p) == element.layout.indexList) {
            // A triangle needs no fan, so it skips the corner list.
            if (n == 3) {
                const int a = in.readIndex(what);
                const int b = in.readIndex(what);
                const int c = in.readIndex(what);
                faces.faces.push_back({a, b, c});
            } else {
                corners.clear();
                for (int k = 0; k < n; ++k) corners.push_back(in.readIndex(what));
                faces.addPolygon(corners);
            }
        } else {
            for (int k = 0; k < n; ++k) in.skipNumber(what);
        }
    }
}

// The elements with properties (the others have no records) and the index of
// each one's first record, counting all of them in file order.
struct AsciiRecords {
    std::vector<std::size_t> elements;
    // With 8 vertices and 12 faces this is {0, 8, 20}. Record r belongs to entry k when first[k]
    // <= r < first[k + 1], and its number within the element is r - first[k].
    std::vector<std::uint64_t> first;  // one more entry: the total
};

AsciiRecords asciiRecords(const PlyHeader& header)
{
    AsciiRecords out;
    out.first.push_back(0);
    for (std::size_t e = 0; e < header.elements.size(); ++e) {
        // Such an element has no lines in the data. Counting it would shift the records of all
        // elements after it.
        if (header.elements[e].properties.empty()) continue;
        out.elements.push_back(e);
        out.first.push_back(out.first.back() + header.elements[e].count);
    }
    return out;
}

// Every record on its own line, parsed on every core (LineRecords.h); false
// when they do not stand so, `out` then untouched.
bool readAsciiInParallel(Bytes bytes, const PlyHeader& header, const Layout& layout, const TextScanner& in,
                         MeshBuilder& out)
{
    const AsciiRecords records = asciiRecords(header);
    const std::uint64_t total = records.first.back();
    const std::vector<std::size_t> starts = recordLineStarts(bytes, header.dataOffset, false);
    // Fewer lines than records means that some share a line, which only the serial reader handles.
    if (total == 0 || starts.size() < total) return false;
    // Filled apart from `out`, so that giving up halfway leaves nothing behind for the serial
    // reader to clear away.
    Vec3fArray vertices;
    if (layout.vertexElement >= 0) vertices.resize(static_cast<std::size_t>(header.elements[layout.vertexElement].count));
    const Chunking chunks = chunksFor(static_cast<std::size_t>(total));
    std::vector<MeshBuilder> faceParts(chunks.count);
    const bool parsed = parseInChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        std::vector<int> corners;
        MeshBuilder faces;  // moved to its slot at the end: no thread writes beside another
        // The element holding record `begin`, then each next one in turn.
        std::size_t k = static_cast<std::size_t>(
            std::upper_bound(records.first.begin(), records.first.end(), begin) - records.first.begin() - 1);
        // Built anew when the chunk crosses into the next element. An optional is used because the
        // reference members rule out assignment.
        std::optional<AsciiElement> element;
        for (std::size_t r = begin; r < end; ++r) {
            // A loop rather than a single test, because an element may have a count of zero. With
            // first = {0, 8, 8, 20} and r = 8, k goes from 0 past the empty element 1 to 2.
            while (r >= records.first[k + 1]) {
                ++k;
                element.reset();
            }
            if (!element) element.emplace(header, layout, records.elements[k]);
            TextScanner line(lineFrom(bytes, starts[r]), in.file());
            // The record number is turned into one within the element, which is both the slot in
            // `vertices` and the number in messages.
            readAsciiRecord(line, *element, r - records.first[k], vertices.data(), faces, corners);
            if (!line.atEnd()) return false;  // more on the line: the records run on
        }
        faceParts[c] = std::move(faces);
        return true;
    });
    if (!parsed) return false;
    // faceParts is indexed by chunk, and the chunks follow the records, so the parts stand in file
    // order whichever thread finished first.
    out.join(std::move(vertices), faceParts);
    return true;
}

void readAscii(Bytes bytes, const PlyHeader& header, const Layout& layout, TextScanner& in, MeshBuilder& out)
{
    if (readInParallel(bytes.size()) && readAsciiInParallel(bytes, header, layout, in, out)) return;
    // parseHeader worked on the bytes and did not move this scanner, so it has to be placed at the
    // data. From here records may share lines or run over several.
    in.setPosition(bytes.data() + header.dataOffset);
    std::vector<int> corners;
    for (std::size_t e = 0; e < header.elements.size(); ++e) {
        const PlyElement& el = header.elements[e];
        if (el.properties.empty()) continue;
        const AsciiElement element(header, layout, e);
        // Sized before the loop, since readAsciiRecord writes by index and does not append as it
        // does for faces.
        if (element.isVertex) out.vertices.assign(static_cast<std::size_t>(el.count), Vec3f{});
        if (element.isFace) out.faces.reserve(static_cast<std::size_t>(el.count));
        for (std::uint64_t i = 0; i < el.count; ++i) readAsciiRecord(in, element, i, out.vertices.data(), out, corners);
    }
}

} // namespace

TriangleMesh readStandardPly(Bytes bytes, const Path& file, Warnings&)
{
    TextScanner in(bytes, file);
    // The order matters. The layout needs the parsed header, and checkSizes has to come before the
    // readers, because these size their arrays by the declared counts.
    const PlyHeader header = parseHeader(bytes, in);
    const Layout layout = findLayout(header, in);
    checkSizes(header, bytes.size() - header.dataOffset, in);
    MeshBuilder out;
    if (header.format == PlyFormat::Ascii) readAscii(bytes, header, layout, in, out);
    else readBinary(bytes, header, layout, file, out);
    // findLayout limited the number of face records, but a polygon becomes several triangles, so
    // the total can still be too large.
    if (out.faces.size() > static_cast<std::size_t>(INT_MAX))
        throw MeshFileError(file, displayName(file) + ": more than " + std::to_string(INT_MAX) + " triangles");
    return out.finish();
}

TriangleMesh readPly(Bytes bytes, const Path& file, Warnings& warnings)
{
    // Standard PLY starts with the line "ply"; the legacy layout with a number.
    std::size_t i = 0;
    while (i < bytes.size() && isSpace(bytes[i])) ++i;
    // The word must end after "ply", so that a longer word starting with these letters is not
    // taken for the standard format.
    const bool standard = bytes.substr(i, 3) == "ply" && (i + 3 == bytes.size() || isSpace(bytes[i + 3]));
    return standard ? readStandardPly(bytes, file, warnings) : readLegacyPly(bytes, file, warnings);
}

void writeBinaryPly(const TriangleMesh& mesh, const CompactNumbering& map, OutputBuffer& out)
{
    // The properties named here fix the record layout written below: three floats make 12 bytes,
    // and a uchar count with three ints makes 13. A change to one needs the same change in the
    // other.
    out.append("ply\nformat binary_little_endian 1.0\ncomment written by Polyfold\nelement vertex ");
    out.append(std::to_string(map.usedVertices));
    out.append("\nproperty float x\nproperty float y\nproperty float z\nelement face ");
    out.append(std::to_string(map.liveFaces));
    out.append("\nproperty list uchar int vertex_indices\nend_header\n");
    // Announces the final size: the header so far plus the records. A cube with 8 vertices and 12
    // triangles adds 96 + 156 = 252 bytes.
    out.expect(out.view().size() + 12 * static_cast<std::size_t>(map.usedVertices) +
               13 * static_cast<std::size_t>(map.liveFaces));
    // The header promises little-endian data, so a big-endian host must swap each value.
    const bool swap = std::endian::native == std::endian::big;
    auto put32 = [swap](char* p, std::uint32_t u) {
        if (swap) u = __builtin_bswap32(u);
        std::memcpy(p, &u, 4);
        return p + 4;
    };
    // A negative new index marks a vertex that is left out. The vertices kept here must be as many
    // as map.usedVertices, the count already in the header.
    appendRecords(
        out, static_cast<std::size_t>(mesh.vertexCount), 12, [&](std::size_t v) { return map.newIndex[v] >= 0; },
        [&](std::size_t v, char* p) {
            for (int k = 0; k < 3; ++k) p = put32(p, std::bit_cast<std::uint32_t>(map.positions[v][k]));
            return p;
        });
    // Writes the 13-byte records that readFacesFast can read in parallel. The count byte 3 comes
    // first, and the corners are translated to the new numbering because the vertices were written
    // without gaps.
    appendRecords(
        out, mesh.faces.size(), 13, [&](std::size_t f) { return map.keepFace[f] != 0; },
        [&](std::size_t f, char* p) {
            *p++ = 3;
            for (int k = 0; k < 3; ++k) p = put32(p, static_cast<std::uint32_t>(map.newIndex[mesh.faces[f][k]]));
            return p;
        });
}

} // namespace polyfold::io
