// Document::parse: simdjson's validating DOM parser first, our strict reader wherever the two
// could differ. simdjson's header is large, so it is included here alone.
#include <algorithm>
#include <cstring>
#include <vector>

#include <simdjson.h>

#include "core/json/document.h"
#include "core/json/dispose.h"

namespace tovrin::json {

struct Document::Tape {
    simdjson::dom::document document;
};

namespace {

// simdjson reads "-0" as the integer 0, where our reader keeps a double -0. A "-0" that ends a
// number can only be that literal or text inside a string; either way the strict reader decides.
bool may_hold_negative_zero(std::string_view text) {
    for (std::size_t at = text.find("-0"); at != std::string_view::npos;
         at = text.find("-0", at + 2)) {
        if (at + 2 == text.size()) return true;
        const char next = text[at + 2];
        if (next != '.' && next != 'e' && next != 'E' && !(next >= '0' && next <= '9')) return true;
    }
    return false;
}

constexpr std::uint32_t few_keys = 16;

bool keys_repeat(std::vector<std::string_view>& keys) {
    if (keys.size() <= few_keys) {
        for (std::size_t i = 1; i < keys.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (keys[i] == keys[j]) return true;
        return false;
    }
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

// Whether any object of the document names a key twice: one pass over the tape, each object's
// keys compared among themselves.
bool any_key_repeats(Value root) {
    std::vector<Value> pending{root};
    std::vector<std::string_view> keys;
    while (!pending.empty()) {
        const Value value = pending.back();
        pending.pop_back();
        if (value.is_array()) {
            for (Value element : value.elements())
                if (element.is_array() || element.is_object()) pending.push_back(element);
        } else if (value.is_object()) {
            keys.clear();
            for (const Value::Member& member : value.members()) {
                keys.push_back(member.key());
                const Value inner = member.value();
                if (inner.is_array() || inner.is_object()) pending.push_back(inner);
            }
            if (keys_repeat(keys)) return true;
        }
    }
    return false;
}

}  // namespace

Result<Document, JsonError> Document::parse(std::string_view text, DuplicateKeys duplicates) {
    Document read;
    if (!may_hold_negative_zero(text)) {
        simdjson::dom::parser parser;
        // simdjson refuses a nesting as deep as our bound (it allows one level less), so a text
        // at the bound goes to the strict reader, which holds the bound.
        if (parser.allocate(text.size(), max_nesting_depth) == simdjson::SUCCESS &&
            parser.parse(text.data(), text.size(), true).error() == simdjson::SUCCESS) {
            auto tape = std::make_unique<Tape>();
            tape->document = std::move(parser.doc);
            read.tape_ = std::move(tape);
            if (!any_key_repeats(read.root())) return read;
            read.tape_.reset();
        }
    }
    auto tree = parse_json(text, duplicates);
    if (!tree) return Err{std::move(tree).error()};
    read.tree_ = std::make_unique<Json>(std::move(tree).value());
    return read;
}

Document::Document(Document&&) noexcept = default;

Document& Document::operator=(Document&& other) noexcept {
    if (tree_) dispose(*tree_);
    tape_ = std::move(other.tape_);
    tree_ = std::move(other.tree_);
    return *this;
}

// A tree is taken apart without allocating: a document is often let go of because memory ran
// out, and a failure in a destructor would end the process.
Document::~Document() {
    if (tree_) dispose(*tree_);
}

Value Document::root() const {
    if (tree_) return Value(*tree_);
    // The tape's first word is the root marker; the value follows it.
    return Value(tape_->document.tape.get(), tape_->document.string_buf.get(), 1);
}

bool Document::on_tape() const { return tape_ != nullptr; }

}  // namespace tovrin::json
