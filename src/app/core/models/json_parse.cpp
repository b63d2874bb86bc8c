/*
 * Parses JSON text into an ordered_json tree through nlohmann's SAX interface, using a builder
 * that wraps the library's own tree builder and counts nesting as arrays and objects open and
 * close. The QString and QByteArray overloads funnel into the string_view one: QString becomes
 * UTF-8 bytes, and those bytes are viewed without copying. A result is returned only when the
 * whole text was consumed, no container went past the limit and the builder recorded no error.
 */
#include "core/models/json_parse.h"

namespace jsonparse {

namespace {

// nlohmann's own tree builder, stopped as soon as an array or object opens
// below the limit. Stopping early also means a deep document is never built,
// so nothing recursive ever runs over it.
class BoundedTreeBuilder {
public:
    // The builder's second argument turns off its exceptions, so a syntax error is recorded and
    // later seen through is_errored() instead of being thrown.
    BoundedTreeBuilder(json &result, int maxDepth) : m_builder(result, false), m_maxDepth(maxDepth) {}

    bool null() { return m_builder.null(); }
    bool boolean(bool value) { return m_builder.boolean(value); }
    bool number_integer(json::number_integer_t value) { return m_builder.number_integer(value); }
    bool number_unsigned(json::number_unsigned_t value) { return m_builder.number_unsigned(value); }
    bool number_float(json::number_float_t value, const json::string_t &text)
    {
        return m_builder.number_float(value, text);
    }
    bool string(json::string_t &value) { return m_builder.string(value); }
    bool binary(json::binary_t &value) { return m_builder.binary(value); }
    bool key(json::string_t &value) { return m_builder.key(value); }
    // The depth check runs before forwarding, so a container past the limit is never created, and
    // returning false stops sax_parse at once.
    bool start_object(std::size_t length) { return open() && m_builder.start_object(length); }
    bool end_object() { return close() && m_builder.end_object(); }
    bool start_array(std::size_t length) { return open() && m_builder.start_array(length); }
    bool end_array() { return close() && m_builder.end_array(); }
    bool parse_error(std::size_t position, const std::string &token, const nlohmann::detail::exception &error)
    {
        return m_builder.parse_error(position, token, error);
    }

    bool failed() const { return m_tooDeep || m_builder.is_errored(); }

private:
    bool open()
    {
        // With maxDepth 2, "[[1]]" reaches depth 2 and is accepted, while "[[[1]]]" fails at the
        // third "[" (depth 3). A bare scalar never calls open() and stays at depth 0.
        if (++m_depth > m_maxDepth) {
            m_tooDeep = true;
            return false;
        }
        return true;
    }
    bool close()
    {
        // Parsing stops at the first refusal, so every close follows an open that succeeded.
        --m_depth;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<json> m_builder;
    int m_maxDepth;
    int m_depth = 0;
    bool m_tooDeep = false;
};

} // namespace

std::optional<json> parse(std::string_view text, int maxDepth)
{
    json result;
    BoundedTreeBuilder builder(result, maxDepth);
    bool complete = false;
    try {
        // sax_parse is strict by default, so text left over after one value makes it return false.
        complete = json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const json::exception &) {
        // Only a container too large to allocate throws here.
        return std::nullopt;
    }
    // complete is false whenever any callback returned false; failed() tells too deep and syntax
    // errors apart from a clean stop.
    if (!complete || builder.failed())
        return std::nullopt;
    return result;
}

std::optional<json> parse(const QByteArray &text, int maxDepth)
{
    // The size is never negative, so the cast is exact.
    return parse(std::string_view(text.constData(), std::size_t(text.size())), maxDepth);
}

std::optional<json> parse(const QString &text, int maxDepth)
{
    return parse(text.toUtf8(), maxDepth);
}

} // namespace jsonparse
