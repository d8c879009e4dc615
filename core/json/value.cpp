// Value over the two representations: simdjson's tape (one 64-bit word per value, the kind in
// the top byte; containers hold the index just past their end and, up to 2^24 - 1, their count;
// numbers keep their bits in the next word; strings point into the string buffer, where a 32-bit
// length precedes the bytes) and an ordered_json tree.
#include <cstring>
#include <limits>

#include "core/json/document.h"

namespace tovrin::json {

namespace {

constexpr std::uint64_t payload_mask = 0x00FFFFFFFFFFFFFF;
// Doubles as the saturation mark: a stored count equal to it means "this many or more".
constexpr std::uint32_t count_mask = 0xFFFFFF;

char tape_type(const std::uint64_t* tape, std::uint32_t index) {
    return static_cast<char>(tape[index] >> 56);
}

template <class T>
T next_word_as(const std::uint64_t* tape, std::uint32_t index) {
    // Copying the bits avoids reading a 64-bit word through a pointer of another type. Only the
    // number kinds 'l', 'u' and 'd' have such a second word.
    T value;
    std::memcpy(&value, &tape[index + 1], sizeof value);
    return value;
}

Value::Kind tree_kind(const Json& tree) {
    switch (tree.type()) {
        case Json::value_t::boolean:
            return Value::Kind::Boolean;
        case Json::value_t::number_integer:
            return Value::Kind::Integer;
        case Json::value_t::number_unsigned:
            return Value::Kind::Unsigned;
        case Json::value_t::number_float:
            return Value::Kind::Float;
        case Json::value_t::string:
            return Value::Kind::String;
        case Json::value_t::array:
            return Value::Kind::Array;
        case Json::value_t::object:
            return Value::Kind::Object;
        // Null lands here, and so do binary and discarded values, which have no kind of their own.
        default:
            return Value::Kind::Null;
    }
}

}  // namespace

// The tree wins when there is one; a Value with neither tree nor tape counts as Null. The other
// methods choose their representation in the same order.
Value::Kind Value::kind() const {
    if (tree_) return tree_kind(*tree_);
    if (!tape_) return Kind::Null;
    switch (tape_type(tape_, index_)) {
        case 't':
        case 'f':
            return Kind::Boolean;
        case 'l':
            // The strict reader keeps every whole number that isn't negative as unsigned.
            return next_word_as<std::int64_t>(tape_, index_) < 0 ? Kind::Integer : Kind::Unsigned;
        case 'u':
            return Kind::Unsigned;
        case 'd':
            return Kind::Float;
        case '"':
            return Kind::String;
        case '[':
            return Kind::Array;
        case '{':
            return Kind::Object;
        default:
            return Kind::Null;
    }
}

bool Value::is_number_integer() const {
    const Kind k = kind();
    return k == Kind::Integer || k == Kind::Unsigned;
}

bool Value::is_number() const {
    const Kind k = kind();
    return k == Kind::Integer || k == Kind::Unsigned || k == Kind::Float;
}

// The getters do not check the kind on the tape, nor that there is a tape, so callers ask kind()
// or an is_ method first.
bool Value::get_boolean() const {
    if (tree_) return tree_->get<bool>();
    return tape_type(tape_, index_) == 't';
}

std::int64_t Value::get_int64() const {
    if (tree_) return tree_->get<std::int64_t>();
    return next_word_as<std::int64_t>(tape_, index_);
}

// A 5 stored under 'l' is reported as Unsigned by kind(); its word has the same bits in both
// integer types, so this still reads 5.
std::uint64_t Value::get_uint64() const {
    if (tree_) return tree_->get<std::uint64_t>();
    return next_word_as<std::uint64_t>(tape_, index_);
}

// Takes any number kind, so integers are converted by value rather than having their bits read as
// a double. Beyond 2^53 the result may be rounded.
double Value::get_double() const {
    if (tree_) return tree_->get<double>();
    switch (tape_type(tape_, index_)) {
        case 'l':
            return static_cast<double>(next_word_as<std::int64_t>(tape_, index_));
        case 'u':
            return static_cast<double>(next_word_as<std::uint64_t>(tape_, index_));
        default:
            return next_word_as<double>(tape_, index_);
    }
}

std::string_view Value::get_string() const {
    if (tree_) return tree_->get_ref<const std::string&>();
    // The low 56 bits of the word are an offset into the string buffer. The view returned points
    // into that buffer, so it is good only as long as the buffer is, and it may contain zero bytes
    // since the length is stored.
    const std::uint8_t* at = strings_ + (tape_[index_] & payload_mask);
    std::uint32_t length;
    std::memcpy(&length, at, sizeof length);
    return {reinterpret_cast<const char*>(at + sizeof length), length};
}

// The tape index of whatever follows this value, which lets iteration step over a nested container
// without visiting its contents. For [1,2] with its bracket at index 1, the numbers take 2-3 and
// 4-5, the closing bracket is at 6, and the result is 7.
std::uint32_t Value::after() const {
    switch (tape_type(tape_, index_)) {
        case '[':
        case '{':
            // The cast keeps the low 32 bits, the index past the end, and drops the count and the
            // type above them.
            return static_cast<std::uint32_t>(tape_[index_]);
        case 'l':
        case 'u':
        case 'd':
            return index_ + 2;
        default:
            return index_ + 1;
    }
}

std::size_t Value::size() const {
    if (tree_) return tree_->is_array() || tree_->is_object() ? tree_->size() : 0;
    if (!tape_) return 0;
    const char type = tape_type(tape_, index_);
    if (type != '[' && type != '{') return 0;
    // The count sits in bits 32 to 55; the mask removes the type byte above it.
    const auto count = static_cast<std::uint32_t>((tape_[index_] >> 32) & count_mask);
    if (count < count_mask) return count;
    std::size_t counted = 0;  // the tape's count saturates: count them
    if (type == '[')
        for ([[maybe_unused]] Value element : elements()) ++counted;
    else
        for ([[maybe_unused]] const Member& member : members()) ++counted;
    return counted;
}

std::optional<Value> Value::find(std::string_view key) const {
    if (tree_) {
        if (!tree_->is_object()) return std::nullopt;
        const auto it = tree_->find(key);
        if (it == tree_->end()) return std::nullopt;
        return Value(*it);
    }
    if (!is_object()) return std::nullopt;
    // On the tape this is a linear search that stops at the first match, so with duplicate keys
    // the earliest member is found.
    for (const Member& member : members())
        if (member.key() == key) return member.value();
    return std::nullopt;
}

// For a tree, the value must be an array that has this index. On the tape the elements are walked
// from the start, so the cost grows with the index, and running out of them, or not being an
// array, gives a Null value.
Value Value::at(std::size_t index) const {
    if (tree_) return Value((*tree_)[index]);
    for (Value element : elements())
        if (index-- == 0) return element;
    return Value();
}

// Builds a tree that owns all its data, copying strings out of the buffer and recursing once per
// level of nesting. A value already backed by a tree is copied whole.
Json Value::to_tree() const {
    if (tree_) return *tree_;
    switch (kind()) {
        case Kind::Boolean:
            return get_boolean();
        case Kind::Integer:
            return get_int64();
        case Kind::Unsigned:
            return get_uint64();
        case Kind::Float:
            return get_double();
        case Kind::String:
            return std::string(get_string());
        case Kind::Array: {
            Json array = Json::array();
            for (Value element : elements()) array.push_back(element.to_tree());
            return array;
        }
        case Kind::Object: {
            Json object = Json::object();
            // emplace leaves a key that is already there alone, so {"a":1,"a":2} becomes a tree
            // with 1, the member find() gives on the tape.
            for (const Member& member : members())
                object.emplace(std::string(member.key()), member.value().to_tree());
            return object;
        }
        case Kind::Null:
            break;
    }
    return nullptr;
}

// --- iteration ---

Value::ElementIterator Value::Elements::begin() const {
    ElementIterator it;
    it.owner_ = owner;
    // Begin equals end for anything but an array, so a loop over it runs zero times.
    if (!owner.is_array()) return end();
    // `position_` counts elements in a tree but is a word index on the tape, where the first
    // element directly follows the opening bracket. In an empty array that word is the closing
    // bracket, which is also where end() stands.
    if (!owner.tree_) it.position_ = owner.index_ + 1;
    return it;
}

Value::ElementIterator Value::Elements::end() const {
    ElementIterator it;
    it.owner_ = owner;
    if (!owner.is_array()) return it;
    if (owner.tree_)
        it.position_ = static_cast<std::uint32_t>(owner.tree_->size());
    else
        it.position_ = owner.after() - 1;  // the closing bracket
    return it;
}

Value Value::ElementIterator::operator*() const {
    if (owner_.tree_) return Value((*owner_.tree_)[position_]);
    return Value(owner_.tape_, owner_.strings_, position_);
}

// On the tape a step is as long as the element: one word for a string, two for a number, the whole
// span for a container.
Value::ElementIterator& Value::ElementIterator::operator++() {
    if (owner_.tree_)
        ++position_;
    else
        position_ = Value(owner_.tape_, owner_.strings_, position_).after();
    return *this;
}

Value::MemberIterator Value::Members::begin() const {
    MemberIterator it;
    it.owner_ = owner;
    if (!owner.is_object()) return end();
    if (!owner.tree_) it.position_ = owner.index_ + 1;
    return it;
}

Value::MemberIterator Value::Members::end() const {
    MemberIterator it;
    it.owner_ = owner;
    if (!owner.is_object()) return it;
    if (owner.tree_)
        it.position_ = static_cast<std::uint32_t>(owner.tree_->size());
    else
        it.position_ = owner.after() - 1;  // the closing brace
    return it;
}

Value::Member Value::MemberIterator::operator*() const {
    Member member;
    if (owner_.tree_) {
        const auto& object = owner_.tree_->get_ref<const Json::object_t&>();
        // The object of an ordered_json is a vector of pairs, so a member can be reached by its
        // position.
        const auto& pair = *(object.begin() + position_);
        member.key_ = pair.first;
        member.value_ = Value(pair.second);
    } else {
        // A key is a string word of its own and takes one word, so its value starts right after
        // it.
        member.key_ = Value(owner_.tape_, owner_.strings_, position_).get_string();
        member.value_ = Value(owner_.tape_, owner_.strings_, position_ + 1);
    }
    return member;
}

// Steps from key to key by asking the value where it ends. In {"a":1,"b":2} with the brace at
// index 1, the key at 2 has its value at 3-4, so the next key is at 5; the step after that reaches
// 8, the closing brace.
Value::MemberIterator& Value::MemberIterator::operator++() {
    if (owner_.tree_)
        ++position_;
    else
        position_ = Value(owner_.tape_, owner_.strings_, position_ + 1).after();
    return *this;
}

}  // namespace tovrin::json
