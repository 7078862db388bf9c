#include "platform/storage/JsonText.h"

#include <nlohmann/detail/input/json_sax.hpp>

namespace {
// The library's own tree builder with a depth count in front: a start past the limit stops the parse
// before anything of that level is built.
template <class J> class BoundedSax : public nlohmann::detail::json_sax_dom_parser<J> {
    using Base = nlohmann::detail::json_sax_dom_parser<J>;

public:
    BoundedSax(J& root, int maxDepth) : Base(root, false), maxDepth(maxDepth) {}

    bool start_object(std::size_t n) { return Enter() && Base::start_object(n); }
    bool start_array(std::size_t n) { return Enter() && Base::start_array(n); }
    bool end_object() {
        --depth;
        return Base::end_object();
    }
    bool end_array() {
        --depth;
        return Base::end_array();
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        errorAt = position;
        outOfRange = e.id == 406;
        return false;
    }

    int maxDepth;
    int depth = 0;
    bool tooDeep = false;
    bool outOfRange = false;
    std::size_t errorAt = 0;

private:
    bool Enter() {
        if (++depth <= maxDepth) return true;
        tooDeep = true;
        return false;
    }
};

template <class J>
std::optional<J> ParseAs(std::string_view text, JsonText::Failure* failure, JsonText::Limits limits) {
    std::size_t stop = 0;
    auto fail = [&](std::string reason) -> std::optional<J> {
        if (failure) *failure = JsonText::Failure{std::move(reason), stop};
        return std::nullopt;
    };
    if (text.size() > limits.maxBytes)
        return fail("larger than " + std::to_string(limits.maxBytes) + " bytes");
    J root;
    BoundedSax<J> sax(root, limits.maxDepth);
    if (J::sax_parse(text, &sax, nlohmann::detail::input_format_t::json, true)) return root;
    stop = sax.errorAt;
    // Whatever was built before the stop is taken apart here, at most `maxDepth` levels of it.
    if (sax.tooDeep) return fail("nested deeper than " + std::to_string(limits.maxDepth) + " levels");
    if (sax.outOfRange) return fail("not JSON (a number out of range)");
    // The parser wanted more than there is: the text stops inside the document, as a torn write leaves it.
    if (sax.errorAt > text.size()) return fail("cut short after " + std::to_string(text.size()) + " bytes");
    return fail("not JSON (syntax error at byte " + std::to_string(sax.errorAt) + ")");
}
} // namespace

namespace JsonText {

std::optional<nlohmann::json> Parse(std::string_view text, Failure* failure, Limits limits) {
    return ParseAs<nlohmann::json>(text, failure, limits);
}

std::optional<nlohmann::ordered_json> ParseOrdered(std::string_view text, Failure* failure, Limits limits) {
    return ParseAs<nlohmann::ordered_json>(text, failure, limits);
}

} // namespace JsonText
