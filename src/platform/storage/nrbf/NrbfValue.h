#pragma once
#include <cstdint>
#include <string>

// The primitive kinds of the MS-NRBF format (PrimitiveTypeEnumeration).
enum class NrbfPrimitive : uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// One member or array element of a legacy stream: null, an inline primitive, or a reference to an object
// of the document (by object id).
struct NrbfValue {
    enum class Kind : uint8_t { Null, Primitive, Reference };

    Kind kind = Kind::Null;
    NrbfPrimitive primitive = NrbfPrimitive::None;
    int64_t i = 0;    // signed integers, Boolean (0/1), Char code point, TimeSpan and DateTime raw bits
    uint64_t u = 0;   // unsigned integers
    double d = 0;     // Single and Double
    std::string text; // Decimal (as written) and inline strings
    int32_t ref = 0;  // object id of a Reference

    // True for a primitive of kind `p`.
    bool Is(NrbfPrimitive p) const { return kind == Kind::Primitive && primitive == p; }
};
