/*
 * Parses a legacy binary stream in one forward pass into a flat table of objects that refer to
 * each other by id. Parse runs a Parser, whose Run loop reads records until the end marker; nested
 * members and elements recurse through ReadValue and ReadRecord. Each object is registered in the
 * document under its id, and what stands in its parent is only a Reference. References may point
 * forward, so they are checked after the last record. Any problem is thrown as ParseError and
 * becomes an empty result in Parse.
 */
#include "platform/storage/nrbf/NrbfReader.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <unordered_set>

namespace {

// A type of its own lets Parse catch bad input without catching other runtime errors.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// Only BtPrimitive values stand inline without a record tag; values of the other types are read as
// tagged records. BtPrimitiveArray has to stay the largest value, because the range checks compare
// against it.
enum BinaryType : uint8_t {
    BtPrimitive = 0,
    BtString = 1,
    BtObject = 2,
    BtSystemClass = 3,
    BtClass = 4,
    BtObjectArray = 5,
    BtStringArray = 6,
    BtPrimitiveArray = 7,
};

// The layout of a class, shared by its first object and the later ones that name it by id. The
// three vectors run in parallel, one entry per member; primitives holds None where a member's type
// carries no primitive code.
struct ClassMeta {
    std::string name;
    int32_t libraryId = 0;
    std::vector<std::string> memberNames;
    std::vector<uint8_t> binaryTypes;
    std::vector<NrbfPrimitive> primitives; // for BtPrimitive members
};

// Decodes each sequence to its code point and rejects bad lead or continuation bytes, truncated
// sequences, overlong forms, surrogates and values above 0x10FFFF. An empty string is valid.
bool ValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last byte needed is at i + n, so that index must exist: for E2 82 alone, i is 0 and
        // n is 2, and 2 >= 2 rejects it.
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Catches code points written with more bytes than they need: C0 80 decodes to 0 with n =
        // 1, and 0 < 0x80 fails.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

// Accepts exactly the codes that have an enumerator other than None; 4 is a gap in NrbfPrimitive.
// The cast in PrimitiveType relies on this.
bool KnownPrimitive(uint8_t p) { return p >= 1 && p <= 18 && p != 4; }

// Holds the read position and the document being built. It reads straight from the caller's bytes,
// which must stay alive during Run; strings are copied out, so the document does not depend on
// them afterwards.
class Parser {
public:
    explicit Parser(std::string_view bytes)
        : p(reinterpret_cast<const uint8_t*>(bytes.data())), left(bytes.size()) {}

    // Moves the document out at the end, so a Parser is good for one Run.
    NrbfDocument Run() {
        if (U8() != SerializedStreamHeader) throw ParseError("stream does not start with a header record");
        doc.rootId = I32();
        I32(); // header id
        int32_t major = I32();
        int32_t minor = I32();
        if (major != 1 || minor != 0) throw ParseError("unsupported format version");
        for (;;) {
            uint8_t type = U8();
            if (type == MessageEnd) break;
            // The returned value is dropped because objects enter the document while they are
            // read; depth 0 marks the outermost level.
            ReadRecord(type, 0, nullptr);
        }
        // The root id comes from the header, before any object is known, so it can be checked only
        // now.
        if (!doc.Find(doc.rootId)) throw ParseError("root object missing");
        CheckReferences();
        return std::move(doc);
    }

private:
    // --- bytes ---
    void Need(size_t n) const {
        // Compares against the remaining count instead of advancing the pointer first, so a huge n
        // cannot wrap. Each read goes through this before it touches p, and p and left must move
        // together.
        if (n > left) throw ParseError("stream ends inside a record");
    }
    uint8_t U8() {
        Need(1);
        --left;
        return *p++;
    }
    template <class T> T Raw() {
        Need(sizeof(T));
        T v;
        // Copied with memcpy because p can stand at any alignment inside the stream.
        std::memcpy(&v, p, sizeof(T));
        p += sizeof(T);
        left -= sizeof(T);
        return v;
    }
    int32_t I32() { return Raw<int32_t>(); }
    // Lengths are signed in the stream. Rejecting negatives here keeps the later conversions to
    // size_t from turning -1 into an enormous length.
    int32_t Count() {
        int32_t n = I32();
        if (n < 0) throw ParseError("negative length");
        return n;
    }
    // The length comes first, seven bits per byte with the low bits first, and a set high bit
    // means another byte follows. AC 02 gives 0x2C + (2 << 7) = 300.
    std::string String() {
        uint32_t len = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) throw ParseError("string length too long");
            uint8_t b = U8();
            len |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (len > 0x7FFFFFFFu) throw ParseError("string length out of range");
        // Must come before the copy: the length is the stream's claim, and this proves the bytes
        // are there before memory is taken for them.
        Need(len);
        std::string s(reinterpret_cast<const char*>(p), len);
        p += len;
        left -= len;
        if (!ValidUtf8(s)) throw ParseError("string is not UTF-8");
        return s;
    }
    // Counts objects, members and elements together against kMaxValues. Because used never exceeds
    // the limit, the subtraction cannot wrap, while used + n could. A class object with 3 members
    // costs 4: 3 in ReadClass and 1 in NewObject.
    void Budget(size_t n) {
        if (n > NrbfReader::kMaxValues - used) throw ParseError("stream holds too many values");
        used += n;
    }

    // Reads the bare value of a type already known from the class layout, the array header or a
    // preceding type code. The type decides which field is filled: i for signed, u for unsigned, d
    // for floating point, text for characters and strings.
    NrbfValue Primitive(NrbfPrimitive type) {
        NrbfValue v;
        v.kind = NrbfValue::Kind::Primitive;
        v.primitive = type;
        switch (type) {
        case NrbfPrimitive::Boolean: {
            uint8_t b = U8();
            if (b > 1) throw ParseError("bad boolean");
            v.i = b;
            break;
        }
        case NrbfPrimitive::Byte:
            v.u = U8();
            break;
        case NrbfPrimitive::SByte:
            // The cast restores the sign before widening: byte FF becomes -1, not 255.
            v.i = static_cast<int8_t>(U8());
            break;
        // A character has no length prefix, so its lead byte tells how many bytes follow: C3 asks
        // for 1 more, E2 for 2. The value 9 marks a byte that cannot start a character. ValidUtf8
        // then checks the whole sequence, which is kept as text.
        case NrbfPrimitive::Char: {
            uint8_t lead = U8();
            size_t extra = lead < 0x80             ? 0
                           : (lead & 0xE0) == 0xC0 ? 1
                           : (lead & 0xF0) == 0xE0 ? 2
                           : (lead & 0xF8) == 0xF0 ? 3
                                                   : 9;
            if (extra == 9) throw ParseError("bad char");
            std::string s(1, static_cast<char>(lead));
            for (size_t k = 0; k < extra; ++k)
                s += static_cast<char>(U8());
            if (!ValidUtf8(s)) throw ParseError("bad char");
            v.text = s;
            break;
        }
        case NrbfPrimitive::Decimal:
            v.text = String();
            break;
        case NrbfPrimitive::Double:
            v.d = Raw<double>();
            break;
        case NrbfPrimitive::Single:
            v.d = Raw<float>();
            break;
        case NrbfPrimitive::Int16:
            v.i = Raw<int16_t>();
            break;
        case NrbfPrimitive::Int32:
            v.i = Raw<int32_t>();
            break;
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::TimeSpan:
        case NrbfPrimitive::DateTime:
            // TimeSpan and DateTime keep their eight bytes as a plain integer; giving them a
            // meaning is left to the user of the document.
            v.i = Raw<int64_t>();
            break;
        case NrbfPrimitive::UInt16:
            v.u = Raw<uint16_t>();
            break;
        case NrbfPrimitive::UInt32:
            v.u = Raw<uint32_t>();
            break;
        case NrbfPrimitive::UInt64:
            v.u = Raw<uint64_t>();
            break;
        case NrbfPrimitive::Null:
            // Takes no bytes from the stream and yields an ordinary null value.
            v.kind = NrbfValue::Kind::Null;
            break;
        case NrbfPrimitive::String:
            v.text = String();
            break;
        default:
            throw ParseError("unknown primitive type");
        }
        return v;
    }
    NrbfPrimitive PrimitiveType() {
        uint8_t t = U8();
        if (!KnownPrimitive(t)) throw ParseError("unknown primitive type");
        return static_cast<NrbfPrimitive>(t);
    }
    // The fewest bytes one value of the type can take. Types of varying length, such as Char and
    // Decimal, count as 1, so the result is a lower bound and never zero.
    static size_t MinSize(NrbfPrimitive t) {
        switch (t) {
        case NrbfPrimitive::Int16:
        case NrbfPrimitive::UInt16:
            return 2;
        case NrbfPrimitive::Int32:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::Single:
            return 4;
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::UInt64:
        case NrbfPrimitive::Double:
        case NrbfPrimitive::TimeSpan:
        case NrbfPrimitive::DateTime:
            return 8;
        default:
            return 1;
        }
    }

    // --- objects ---
    NrbfObject& NewObject(int32_t id, NrbfObject::Kind kind) {
        if (doc.index.count(id)) throw ParseError("object id used twice");
        Budget(1);
        // Taken before the append, the size is the slot the new object is about to get.
        doc.index[id] = doc.objects.size();
        doc.objects.emplace_back();
        NrbfObject& o = doc.objects.back();
        o.id = id;
        o.kind = kind;
        return o;
    }
    // Looks the object up again by id, for use after nested reads may have moved doc.objects.
    NrbfObject& ObjectAt(int32_t id) { return doc.objects[doc.index.at(id)]; }

    void ReadLibrary() {
        int32_t id = I32();
        std::string name = String();
        if (doc.libraries.count(id)) throw ParseError("library id used twice");
        doc.libraries[id] = std::move(name);
    }

    std::shared_ptr<ClassMeta> ReadClassInfo(bool hasTypes, int32_t& objectId) {
        auto meta = std::make_shared<ClassMeta>();
        objectId = I32();
        meta->name = String();
        int32_t n = Count();
        // Each member name takes at least its one length byte, so a count above the remaining
        // bytes cannot be honest. Checking it here keeps the reserve below from following a
        // made-up number.
        if (static_cast<size_t>(n) > left) throw ParseError("member count past the end");
        meta->memberNames.reserve(n);
        for (int32_t i = 0; i < n; ++i)
            meta->memberNames.push_back(String());
        if (!hasTypes) throw ParseError("classes without member types are not supported");
        meta->binaryTypes.resize(n);
        meta->primitives.assign(n, NrbfPrimitive::None);
        for (int32_t i = 0; i < n; ++i) {
            uint8_t bt = U8();
            if (bt > BtPrimitiveArray) throw ParseError("unknown member type");
            meta->binaryTypes[i] = bt;
        }
        // The type codes of all members come first and their extra data follows in a second run,
        // so two loops are needed. Class names and library ids must be consumed to keep the
        // position right, though they are not kept.
        for (int32_t i = 0; i < n; ++i) {
            switch (meta->binaryTypes[i]) {
            case BtPrimitive:
            case BtPrimitiveArray:
                meta->primitives[i] = PrimitiveType();
                break;
            case BtSystemClass:
                String();
                break;
            case BtClass:
                String();
                I32();
                break;
            default:
                break;
            }
        }
        return meta;
    }

    // Reads one class object and returns its id. A ClassWithId record brings only an id and the id
    // of an earlier object of the same class; the other kinds bring the layout themselves and
    // store it for reuse.
    int32_t ReadClass(uint8_t type, int depth) {
        int32_t id = 0;
        std::shared_ptr<ClassMeta> meta;
        if (type == ClassWithId) {
            id = I32();
            int32_t metaId = I32();
            auto it = metas.find(metaId);
            if (it == metas.end()) throw ParseError("class reuse names an unknown class");
            meta = it->second;
        } else {
            meta = ReadClassInfo(true, id);
            if (type == ClassWithMembersAndTypes) {
                meta->libraryId = I32();
                // The library record has to come earlier in the stream than the class that names
                // it.
                if (!doc.libraries.count(meta->libraryId)) throw ParseError("class names an unknown library");
            }
            if (metas.count(id)) throw ParseError("class id used twice");
            // Stored before the members are read, so a nested object can already reuse the layout
            // of the class around it.
            metas[id] = meta;
        }
        size_t n = meta->memberNames.size();
        Budget(n);
        {
            // The block ends the life of this reference before the member reads, which can grow
            // doc.objects and leave it dangling.
            NrbfObject& o = NewObject(id, NrbfObject::Kind::Class);
            o.className = meta->name;
            o.libraryId = meta->libraryId;
            o.memberNames = meta->memberNames;
        }
        std::vector<NrbfValue> values;
        values.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            if (meta->binaryTypes[i] == BtPrimitive)
                values.push_back(Primitive(meta->primitives[i]));
            else
                values.push_back(ReadValue(depth + 1, nullptr));
        }
        // Values are gathered in a local vector and attached only now, through a fresh lookup.
        ObjectAt(id).values = std::move(values);
        return id;
    }

    // Fills the already registered array id with exactly length values: bare ones when primitive
    // is set, otherwise one record per element or per run of nulls.
    void ReadElements(int32_t id, size_t length, int depth, bool primitive, NrbfPrimitive ptype) {
        if (primitive) {
            // Null would take no bytes at all, so the length check below could not bound such an
            // array.
            if (ptype == NrbfPrimitive::Null || ptype == NrbfPrimitive::String)
                throw ParseError("bad primitive array type");
            // Dividing avoids the overflow that multiplying the length could cause. With 10 bytes
            // left and Int32, 10 / 4 = 2, so a length of 3 is refused.
            if (length > left / MinSize(ptype)) throw ParseError("array length past the end");
        }
        Budget(length);
        std::vector<NrbfValue> values;
        // A run of nulls stands for many elements in a few bytes, so a length above the remaining
        // bytes can be valid. The budget bounds it, and the reserve stays modest until elements
        // really arrive.
        values.reserve(primitive ? length : std::min<size_t>(length, left));
        while (values.size() < length) {
            if (primitive) {
                values.push_back(Primitive(ptype));
                continue;
            }
            // Stays 0 unless ReadValue meets a null run; a single ObjectNull therefore goes
            // through the ordinary push.
            int32_t nulls = 0;
            NrbfValue v = ReadValue(depth + 1, &nulls);
            if (nulls > 0) {
                // With length 5 and 2 values read, a run of 3 just fits and a run of 4 is refused.
                if (static_cast<size_t>(nulls) > length - values.size())
                    throw ParseError("nulls run past the array");
                values.resize(values.size() + nulls);
            } else {
                values.push_back(std::move(v));
            }
        }
        ObjectAt(id).values = std::move(values);
    }

    int32_t ReadArray(uint8_t type, int depth) {
        int32_t id = I32();
        if (type == ArraySinglePrimitive) {
            int32_t length = Count();
            NrbfPrimitive t = PrimitiveType();
            NewObject(id, NrbfObject::Kind::Array);
            ReadElements(id, length, depth, true, t);
        } else if (type == ArraySingleObject || type == ArraySingleString) {
            int32_t length = Count();
            NewObject(id, NrbfObject::Kind::Array);
            ReadElements(id, length, depth, false, NrbfPrimitive::None);
        } else {
            uint8_t arrayType = U8();
            if (arrayType > 5) throw ParseError("unknown array shape");
            int32_t rank = I32();
            if (rank != 1) throw ParseError("only one-dimensional arrays are supported");
            int32_t length = Count();
            // The lower bound is consumed and dropped, so elements are numbered from 0 whatever it
            // says.
            if (arrayType >= 3) I32(); // lower bound
            uint8_t bt = U8();
            if (bt > BtPrimitiveArray) throw ParseError("unknown element type");
            NrbfPrimitive pt = NrbfPrimitive::None;
            // For an array of primitive arrays the code is read only to move past it: its elements
            // are records, and ReadElements ignores pt then.
            if (bt == BtPrimitive || bt == BtPrimitiveArray) pt = PrimitiveType();
            if (bt == BtSystemClass) String();
            if (bt == BtClass) {
                String();
                I32();
            }
            NewObject(id, NrbfObject::Kind::Array);
            ReadElements(id, length, depth, bt == BtPrimitive, pt);
        }
        return id;
    }

    // Reads one record where a value stands; `nulls` (arrays only) receives the length of a null run.
    NrbfValue ReadValue(int depth, int32_t* nulls) {
        for (;;) {
            uint8_t type = U8();
            // A library record may stand in front of the value it serves. It is not a value
            // itself, so the loop goes on to the next record.
            if (type == BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            // Null runs are handled only here, so one at the top level falls to the default case
            // of ReadRecord and is refused. Class members pass no nulls pointer, since a run could
            // not fit in one member.
            if (type == ObjectNullMultiple256 || type == ObjectNullMultiple) {
                if (!nulls) throw ParseError("null run outside an array");
                int32_t n = type == ObjectNullMultiple256 ? U8() : I32();
                if (n <= 0) throw ParseError("empty null run");
                *nulls = n;
                return {};
            }
            return ReadRecord(type, depth, nulls);
        }
    }

    NrbfValue ReadRecord(uint8_t type, int depth, int32_t*) {
        // Bounds the recursion, and with it the call stack, for hostile nesting. Depth 64 is still
        // read and 65 throws; inline primitive members do not count, as they never come here.
        if (depth > NrbfReader::kMaxDepth) throw ParseError("objects nested too deep");
        NrbfValue v;
        switch (type) {
        case BinaryLibrary:
            ReadLibrary();
            return v;
        case ClassWithId:
        case SystemClassWithMembersAndTypes:
        case ClassWithMembersAndTypes:
            v.kind = NrbfValue::Kind::Reference;
            v.ref = ReadClass(type, depth);
            return v;
        case SystemClassWithMembers:
        case ClassWithMembers:
            throw ParseError("classes without member types are not supported");
        case BinaryObjectString: {
            int32_t id = I32();
            std::string s = String();
            // A string becomes an object of its own, so a value holding it is a Reference; only a
            // typed primitive string stays inline.
            NewObject(id, NrbfObject::Kind::String).text = std::move(s);
            v.kind = NrbfValue::Kind::Reference;
            v.ref = id;
            return v;
        }
        case BinaryArray:
        case ArraySinglePrimitive:
        case ArraySingleObject:
        case ArraySingleString:
            v.kind = NrbfValue::Kind::Reference;
            v.ref = ReadArray(type, depth);
            return v;
        case MemberPrimitiveTyped:
            return Primitive(PrimitiveType());
        case MemberReference:
            v.kind = NrbfValue::Kind::Reference;
            // The id may belong to an object further on in the stream, so it is not looked up
            // until CheckReferences.
            v.ref = I32();
            return v;
        case ObjectNull:
            return v;
        default:
            throw ParseError("unexpected record type " + std::to_string(type));
        }
    }

    // Every reference names an object, and following references never comes back to where it started.
    void CheckReferences() {
        const size_t n = doc.objects.size();
        for (const auto& o : doc.objects)
            for (const auto& v : o.values)
                if (v.kind == NrbfValue::Kind::Reference && !doc.index.count(v.ref))
                    throw ParseError("reference to a missing object");
        std::vector<uint8_t> state(n, 0); // 0 new, 1 on the path, 2 done
        std::vector<std::pair<size_t, size_t>> stack;
        for (size_t start = 0; start < n; ++start) {
            if (state[start]) continue;
            stack.push_back({start, 0});
            state[start] = 1;
            while (!stack.empty()) {
                // These are references into the stack's top entry. The push below can invalidate
                // them, so next is advanced before it and neither is used after it.
                auto& [obj, next] = stack.back();
                const auto& values = doc.objects[obj].values;
                if (next == values.size()) {
                    state[obj] = 2;
                    stack.pop_back();
                    continue;
                }
                const NrbfValue& v = values[next++];
                if (v.kind != NrbfValue::Kind::Reference) continue;
                size_t to = doc.index.at(v.ref);
                // State 1 means the target is still on the current path: for A to B to A, both are
                // 1 when A comes up again. An object merely shared by two others is already 2 the
                // second time and is skipped.
                if (state[to] == 1) throw ParseError("objects refer to themselves in a cycle");
                if (state[to] == 0) {
                    state[to] = 1;
                    stack.push_back({to, 0});
                }
            }
        }
    }

    const uint8_t* p;
    size_t left;
    size_t used = 0;
    NrbfDocument doc;
    // Class layouts by the id of the object that introduced them; ClassWithId looks them up here.
    std::unordered_map<int32_t, std::shared_ptr<ClassMeta>> metas;
};

} // namespace

// The document is returned only when the whole stream passed; after a failure the partial one goes
// away with the parser. Running out of memory is reported like bad input, and error may be null.
std::optional<NrbfDocument> NrbfReader::Parse(std::string_view bytes, std::string* error) {
    try {
        Parser parser(bytes);
        return parser.Run();
    } catch (const ParseError& e) {
        if (error) *error = e.what();
    } catch (const std::bad_alloc&) {
        if (error) *error = "out of memory";
    }
    return std::nullopt;
}
