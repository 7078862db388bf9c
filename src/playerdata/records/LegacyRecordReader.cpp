/*
 * Maps the object graph of a .NET binary-serialised file onto the record types. NrbfReader::Parse
 * builds the document, Mapper then walks it by class and member name, and the first thing that
 * does not fit throws ShapeError. Each public reader catches that at its end and returns nothing
 * plus the message, so a partly filled result never gets out. Entries for languages that are not
 * content languages are skipped before their values are looked at and cannot fail the file.
 */
#include "playerdata/records/LegacyRecordReader.h"

#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "platform/storage/nrbf/NrbfReader.h"

namespace {
// A type of its own lets the readers turn only shape mismatches into "no value"; other exceptions
// pass through them.
struct ShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// .NET writes generic arguments with their assembly after a comma. The prefix stops at that comma,
// so the assembly details are not compared.
constexpr std::string_view kDictionaryPrefix = "System.Collections.Generic.Dictionary`2[[CountryType,";
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

// substr shortens to what is there, so a text shorter than the prefix compares unequal instead of
// reading past its end.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Typed access to a parsed document, where each accessor either returns what was asked for or
// throws ShapeError. It keeps only a reference and hands out pointers into the objects it walks,
// so the document must outlive both the Mapper and its results.
class Mapper {
public:
    explicit Mapper(const NrbfDocument& doc) : doc(doc) {}

    // A null pointer, a value that leads to no object and an object of another kind all end in the
    // same error, so callers can use the reference without a check.
    const NrbfObject& Object(const NrbfValue* v, NrbfObject::Kind kind, const char* what) const {
        const NrbfObject* o = v ? doc.Deref(*v) : nullptr;
        if (!o || o->kind != kind) throw ShapeError(std::string("expected ") + what);
        return *o;
    }
    const NrbfObject& Class(const NrbfValue* v, std::string_view name) const {
        const NrbfObject& o = Object(v, NrbfObject::Kind::Class, "an object");
        if (o.className != name) throw ShapeError("expected " + std::string(name) + ", found " + o.className);
        return o;
    }
    const NrbfValue* Member(const NrbfObject& o, const char* name) const {
        const NrbfValue* v = o.Member(name);
        // Only an absent member throws. One that is present but null is returned, and the caller
        // decides what null means for it.
        if (!v) throw ShapeError(std::string("member missing: ") + name);
        return v;
    }
    int32_t Int(const NrbfObject& o, const char* name) const {
        const NrbfValue* v = Member(o, name);
        // The type is tested before the value is narrowed, since the same field `i` also carries
        // the 64-bit date-time read in ReadAdVideoInfo.
        if (!v->Is(NrbfPrimitive::Int32)) throw ShapeError(std::string("not an int32: ") + name);
        return static_cast<int32_t>(v->i);
    }
    bool Bool(const NrbfObject& o, const char* name) const {
        const NrbfValue* v = Member(o, name);
        if (!v->Is(NrbfPrimitive::Boolean)) throw ShapeError(std::string("not a bool: ") + name);
        return v->i != 0;
    }
    std::string String(const NrbfValue* v) const {
        return Object(v, NrbfObject::Kind::String, "a string").text;
    }

    // The in-use elements of a List (its _items array holds spare nulls past _size).
    std::vector<const NrbfValue*> ListItems(const NrbfObject& list) const {
        if (!StartsWith(list.className, kListPrefix)) throw ShapeError("expected a list");
        int32_t size = Int(list, "_size");
        const NrbfObject& items = Object(Member(list, "_items"), NrbfObject::Kind::Array, "list items");
        // A _size of 3 over 4 slots yields the first 3 values; a _size of 5 would index past the
        // array and is refused.
        if (size < 0 || static_cast<size_t>(size) > items.values.size())
            throw ShapeError("list size out of range");
        std::vector<const NrbfValue*> out;
        for (int32_t i = 0; i < size; ++i)
            out.push_back(&items.values[i]);
        return out;
    }

    // The (key, value) pairs of a Dictionary<CountryType, ...> root whose value type name starts with
    // `valueTypePrefix`, in stream order.
    std::vector<std::pair<CountryType, const NrbfValue*>>
    DictionaryEntries(std::string_view valueTypePrefix) const {
        const NrbfObject* root = doc.Root();
        if (!root || root->kind != NrbfObject::Kind::Class || !StartsWith(root->className, kDictionaryPrefix))
            throw ShapeError("root is not a dictionary keyed by CountryType");
        // In "[[CountryType, A],[UserInfo, A]]" the search finds the end of the first argument,
        // and skipping two characters leaves "[UserInfo, A]]". That is why the prefixes passed in
        // begin with a bracket.
        size_t split = root->className.find("],[");
        if (split == std::string::npos ||
            !StartsWith(std::string_view(root->className).substr(split + 2), valueTypePrefix))
            throw ShapeError("dictionary holds another value type");
        // Called for its check alone: a root without an int32 HashSize throws here, and the number
        // itself is not used.
        Int(*root, "HashSize");
        std::vector<std::pair<CountryType, const NrbfValue*>> out;
        // Asks the object directly because Mapper's Member would throw on absence, while here an
        // absent or null pair array simply means no entries.
        const NrbfValue* pairsValue = root->Member("KeyValuePairs");
        if (!pairsValue || pairsValue->kind == NrbfValue::Kind::Null) return out; // an empty dictionary
        const NrbfObject& pairs = Object(pairsValue, NrbfObject::Kind::Array, "key/value pairs");
        for (const NrbfValue& pv : pairs.values) {
            const NrbfObject& pair = Object(&pv, NrbfObject::Kind::Class, "a key/value pair");
            // An enum is stored as an object of its own class, with the number in the member
            // "value__".
            const NrbfObject& key = Class(Member(pair, "key"), "CountryType");
            // The number is cast without a range check, so callers must filter the key with
            // IsContentLanguage before using it.
            out.emplace_back(static_cast<CountryType>(Int(key, "value__")), Member(pair, "value"));
        }
        return out;
    }

    const NrbfDocument& doc;
};
} // namespace

std::optional<UserInfoDic> LegacyRecordReader::ReadUserInfoDic(std::string_view bytes, std::string* error) {
    auto doc = NrbfReader::Parse(bytes, error);
    if (!doc) return std::nullopt;
    try {
        Mapper m(*doc);
        UserInfoDic out;
        // Keyed by object id, so languages that pointed to one object in the file share one
        // UserInfo again: if two entries both refer to id 7, it is read once and a change through
        // either shows in both.
        std::unordered_map<int32_t, std::shared_ptr<UserInfo>> byId;
        for (auto [ct, value] : m.DictionaryEntries("[UserInfo,")) {
            if (!IsContentLanguage(ct)) continue;
            // The language is left out of the result; LegacyFiles::Records later gives it a new
            // UserInfo.
            if (value->kind == NrbfValue::Kind::Null) continue;
            const NrbfObject& uo = m.Class(value, "UserInfo");
            auto& shared = byId[uo.id];
            if (!shared) {
                auto u = std::make_shared<UserInfo>();
                u->coin = m.Int(uo, "coin");
                const NrbfObject& sl = m.Class(m.Member(uo, "lastSL"), "StageLevel");
                u->lastSL.stageIdx = m.Int(sl, "stageIdx");
                u->lastSL.levelIdx = m.Int(sl, "levelIdx");
                const NrbfValue* hints = m.Member(uo, "hintInfo");
                if (hints->kind == NrbfValue::Kind::Null) {
                    // A null hint array is kept distinct from an empty one: no value here, an
                    // empty vector below.
                    u->hintInfo.reset();
                } else {
                    const NrbfObject& arr = m.Object(hints, NrbfObject::Kind::Array, "a hint array");
                    std::vector<int32_t> h;
                    for (const NrbfValue& e : arr.values) {
                        if (!e.Is(NrbfPrimitive::Int32)) throw ShapeError("hint is not an int32");
                        h.push_back(static_cast<int32_t>(e.i));
                    }
                    u->hintInfo = std::move(h);
                }
                u->isAllClear = m.Bool(uo, "isAllClear");
                // Stored only once all members have been read; until then the entry in byId is a
                // null pointer.
                shared = std::move(u);
            }
            out[ct] = shared;
        }
        return out;
    } catch (const ShapeError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<CollectionDic> LegacyRecordReader::ReadCollectionDic(std::string_view bytes,
                                                                   std::string* error) {
    auto doc = NrbfReader::Parse(bytes, error);
    if (!doc) return std::nullopt;
    try {
        Mapper m(*doc);
        CollectionDic out;
        // The value type is itself generic, so the prefix runs through the list's name and its
        // opening brackets up to the element type.
        for (auto [ct, value] : m.DictionaryEntries("[System.Collections.Generic.List`1[[Category,")) {
            if (!IsContentLanguage(ct)) continue;
            std::vector<Category> list;
            // A null list still produces an entry with no categories, unlike a null UserInfo
            // above. LegacyFiles::Collection therefore sees the language as present and does not
            // put the default in its place.
            if (value->kind != NrbfValue::Kind::Null) {
                const NrbfObject& lo = m.Object(value, NrbfObject::Kind::Class, "a category list");
                for (const NrbfValue* cv : m.ListItems(lo)) {
                    // A null category rejects the whole file, whereas a null word list further
                    // down just leaves the category without words.
                    if (cv->kind == NrbfValue::Kind::Null) throw ShapeError("null category");
                    const NrbfObject& co = m.Class(cv, "Category");
                    Category c;
                    c.name = m.String(m.Member(co, "name"));
                    const NrbfValue* words = m.Member(co, "elementList");
                    if (words->kind != NrbfValue::Kind::Null) {
                        const NrbfObject& wl = m.Object(words, NrbfObject::Kind::Class, "a word list");
                        for (const NrbfValue* wv : m.ListItems(wl))
                            c.elementList.push_back(m.String(wv));
                    }
                    list.push_back(std::move(c));
                }
            }
            out[ct] = std::move(list);
        }
        return out;
    } catch (const ShapeError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<AdVideoInfo> LegacyRecordReader::ReadAdVideoInfo(std::string_view bytes, std::string* error) {
    auto doc = NrbfReader::Parse(bytes, error);
    if (!doc) return std::nullopt;
    try {
        Mapper m(*doc);
        const NrbfObject* root = doc->Root();
        if (!root || root->kind != NrbfObject::Kind::Class || root->className != "AdVideoInfo")
            throw ShapeError("root is not AdVideoInfo");
        AdVideoInfo info;
        info.isFirstShowAd = m.Bool(*root, "isFirstShowAd");
        info.todayAdCount = m.Int(*root, "todayAdCount");
        const NrbfValue* t = m.Member(*root, "resetTime");
        if (!t->Is(NrbfPrimitive::DateTime)) throw ShapeError("resetTime is not a date-time");
        // The top two bits hold the kind and the lower 62 the ticks. Going through uint64_t keeps
        // the shift from copying the sign bit: 0x4000000000000064 gives 100 ticks and kind 1, Utc.
        uint64_t raw = static_cast<uint64_t>(t->i);
        int64_t ticks = static_cast<int64_t>(raw & 0x3FFFFFFFFFFFFFFFull);
        unsigned kindBits = static_cast<unsigned>(raw >> 62);
        // The mask has removed the sign bit, so ticks cannot be negative and only the upper limit
        // needs a test.
        if (ticks > DateTime::kMaxTicks) throw ShapeError("resetTime out of range");
        info.resetTime.ticks = ticks;
        // Both remaining values, 2 and 3, become Local; .NET uses 3 for a local time in the
        // repeated hour when daylight saving ends.
        info.resetTime.kind = kindBits == 0   ? DateTimeKind::Unspecified
                              : kindBits == 1 ? DateTimeKind::Utc
                                              : DateTimeKind::Local;
        return info;
    } catch (const ShapeError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}
