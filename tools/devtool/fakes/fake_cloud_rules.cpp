/*
 * Parses rule texts into expression trees once, then walks those trees against the database as it
 * is before and after a request. DatabaseRules::parse() builds the Nodes through node_of() and
 * rule_of(), and ExprParser turns each text into constant Expr nodes. A check descends the Nodes
 * along the request's path while a Scope carries the matching data path and wildcard bindings, and
 * holds() evaluates one rule in that Scope. A write needs both granted() and valid() for each
 * path. A wrong type or missing value throws RuleFailure, which unwinds the whole rule to holds().
 */
#include "tools/devtool/fakes/fake_cloud_rules.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <regex>
#include <stdexcept>
#include <variant>

namespace tovrin::devtool {

namespace {

// ---- Expressions ----------------------------------------------------------------------------

struct Expr;
using ExprPtr = std::shared_ptr<const Expr>;

// Which fields count depends on `kind`. `a.child('b')` is a Call with the text child and the parts
// {a, 'b'}, so an argument sits one place later in `parts` than in the call.
struct Expr {
    enum class Kind { Literal, Regex, List, Name, Member, Call, Unary, Binary, Ternary };
    Kind kind = Kind::Literal;
    Json literal;                // Literal
    std::string text;            // Name, Member or Call name, operator, Regex source
    std::shared_ptr<std::regex> regex;
    std::vector<ExprPtr> parts;  // operands; for Member and Call the object first
};

// Recursive descent over one rule text: ternary() calls binary(), which climbs the precedence
// levels to unary(), postfix() and primary(), and primary() returns to ternary() inside brackets.
// `pos_` only moves forward, and errors report it.
class ExprParser {
public:
    explicit ExprParser(std::string_view text) : text_(text) {}

    ExprPtr parse() {
        auto expr = ternary();
        skip();
        // Without this check `true false` would load as `true` and lose the rest.
        if (pos_ != text_.size()) fail("unexpected text");
        return expr;
    }

private:
    [[noreturn]] void fail(const char* what) const {
        throw std::runtime_error(std::string(what) + " at " + std::to_string(pos_) + " in: " +
                                 std::string(text_.substr(0, 200)));
    }

    void skip() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }

    // Consumes `op` if it comes next. On a mismatch just the blanks before it are gone, so callers
    // may try one spelling after another.
    bool take(std::string_view op) {
        skip();
        if (text_.substr(pos_, op.size()) != op) return false;
        pos_ += op.size();
        return true;
    }

    static ExprPtr node(Expr::Kind kind, std::string text, std::vector<ExprPtr> parts) {
        auto e = std::make_shared<Expr>();
        e->kind = kind;
        e->text = std::move(text);
        e->parts = std::move(parts);
        return e;
    }

    // Both branches are ternaries themselves, so `a ? b : c ? d : e` groups as `a ? b : (c ? d :
    // e)`.
    ExprPtr ternary() {
        auto condition = binary(0);
        if (!take("?")) return condition;
        auto yes = ternary();
        if (!take(":")) fail("expected ':'");
        auto no = ternary();
        return node(Expr::Kind::Ternary, "?", {condition, yes, no});
    }

    // Binary operators by precedence, loosest first; longer spellings before their prefixes.
    ExprPtr binary(std::size_t level) {
        static const std::vector<std::vector<std::string_view>> levels = {
            {"||"}, {"&&"}, {"===", "!==", "==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"},
            {"*", "/", "%"}};
        if (level == levels.size()) return unary();
        auto left = binary(level + 1);
        // Folding into `left` groups operators of one level from the left: `10 - 4 - 3` becomes
        // `(10 - 4) - 3`, which is 3. Reading the right side at the same level would give 9.
        for (;;) {
            std::string_view found;
            for (const auto op : levels[level]) {
                if (take(op)) {
                    found = op;
                    break;
                }
            }
            if (found.empty()) return left;
            auto right = binary(level + 1);
            left = node(Expr::Kind::Binary, std::string(found), {left, right});
        }
    }

    ExprPtr unary() {
        skip();
        if (pos_ < text_.size() && text_[pos_] == '!' && text_.substr(pos_, 2) != "!=") {
            ++pos_;
            return node(Expr::Kind::Unary, "!", {unary()});
        }
        if (take("-")) return node(Expr::Kind::Unary, "-", {unary()});
        return postfix(primary());
    }

    // Wraps the object so far in one Member or Call per dot, so `data.child('a').val()` ends as a
    // Call of val whose first part is the Call of child.
    ExprPtr postfix(ExprPtr object) {
        while (take(".")) {
            const auto name = identifier();
            if (take("(")) {
                std::vector<ExprPtr> parts = {object};
                if (!take(")")) {
                    do parts.push_back(ternary());
                    while (take(","));
                    if (!take(")")) fail("expected ')'");
                }
                object = node(Expr::Kind::Call, name, std::move(parts));
            } else {
                object = node(Expr::Kind::Member, name, {object});
            }
        }
        return object;
    }

    std::string identifier() {
        skip();
        const auto begin = pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
                                       text_[pos_] == '_' || text_[pos_] == '$'))
            ++pos_;
        if (pos_ == begin) fail("expected a name");
        return std::string(text_.substr(begin, pos_ - begin));
    }

    ExprPtr primary() {
        skip();
        if (pos_ >= text_.size()) fail("unexpected end");
        const char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            auto inner = ternary();
            if (!take(")")) fail("expected ')'");
            return inner;
        }
        if (c == '\'' || c == '"') return literal(Json(quoted()));
        // A slash where an operand starts opens a regular expression. Division is taken by
        // binary() after a complete operand, so the two can't be confused.
        if (c == '/') return regex();
        if (c == '[') {
            ++pos_;
            std::vector<ExprPtr> items;
            if (!take("]")) {
                do items.push_back(ternary());
                while (take(","));
                if (!take("]")) fail("expected ']'");
            }
            return node(Expr::Kind::List, "[", std::move(items));
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t used = 0;
            // std::stod reports how many characters it used, so `12.5 < x` moves `pos_` by 4. A
            // minus sign isn't part of the literal: unary() has read it before.
            const double value = std::stod(std::string(text_.substr(pos_)), &used);
            pos_ += used;
            return literal(Json(value));
        }
        const auto name = identifier();
        if (name == "true") return literal(Json(true));
        if (name == "false") return literal(Json(false));
        if (name == "null") return literal(Json(nullptr));
        return node(Expr::Kind::Name, name, {});
    }

    static ExprPtr literal(Json value) {
        auto e = std::make_shared<Expr>();
        e->literal = std::move(value);
        return e;
    }

    std::string quoted() {
        const char quote = text_[pos_++];
        std::string out;
        while (pos_ < text_.size() && text_[pos_] != quote) {
            // The backslash is dropped and the character after it kept as it is, so `'it\'s'`
            // doesn't end at the inner quote.
            if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) ++pos_;
            out.push_back(text_[pos_++]);
        }
        if (pos_ >= text_.size()) fail("unclosed text");
        ++pos_;
        return out;
    }

    ExprPtr regex() {
        ++pos_;
        std::string source;
        while (pos_ < text_.size() && text_[pos_] != '/') {
            // Unlike in quoted(), the backslash stays, because std::regex needs its escapes.
            // Copying the pair together keeps `\/` from ending the source.
            if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) source.push_back(text_[pos_++]);
            source.push_back(text_[pos_++]);
        }
        if (pos_ >= text_.size()) fail("unclosed regular expression");
        ++pos_;
        auto e = std::make_shared<Expr>();
        e->kind = Expr::Kind::Regex;
        e->text = source;
        e->regex = std::make_shared<std::regex>(source, std::regex::ECMAScript);
        return e;
    }

    // A view, so the rule's text must outlive the parser; the Expr nodes hold copies of what they
    // need.
    std::string_view text_;
    std::size_t pos_ = 0;
};

// ---- Values ---------------------------------------------------------------------------------

// A failed evaluation: the rule is false.
struct RuleFailure {};

// A place in a tree rather than its value: it borrows the root and may name a path where nothing
// is stored. That lets child() and parent() move without a lookup.
struct Snapshot {
    const Json* root;
    Path path;
};

// What an expression yields: plain JSON, a snapshot, a regular expression borrowed from its Expr,
// or a list literal. plain() throws for the other three, so `data == 'x'` fails where `data.val()
// == 'x'` compares.
struct Value {
    std::variant<Json, Snapshot, const std::regex*, std::vector<Json>> v;

    Value(Json plain) : v(std::in_place_type<Json>, std::move(plain)) {}
    Value(Snapshot snapshot) : v(std::in_place_type<Snapshot>, std::move(snapshot)) {}
    static Value of_regex(const std::regex* re) {
        Value value{Json()};
        value.v.emplace<const std::regex*>(re);
        return value;
    }
    // Set through emplace, since a std::vector<Json> passed to the constructor would convert to a
    // JSON array, and hasChildren() looks for the list alternative.
    static Value of_list(std::vector<Json> items) {
        Value value{Json()};
        value.v.emplace<std::vector<Json>>(std::move(items));
        return value;
    }

    const Json& plain() const {
        if (const auto* j = std::get_if<Json>(&v)) return *j;
        throw RuleFailure{};
    }
    const Snapshot& snapshot() const {
        if (const auto* s = std::get_if<Snapshot>(&v)) return *s;
        throw RuleFailure{};
    }
};

// The value at the snapshot's path as the tree holds it (never copied); null when absent.
const Json& stored_value_at(const Snapshot& s) {
    // Static, because callers get a reference that has to outlive this call.
    static const Json absent = nullptr;
    const Json* node = s.root;
    for (const auto& key : s.path) {
        if (node->is_object()) {
            const auto it = node->find(key);
            if (it == node->end()) return absent;
            node = &*it;
        } else if (node->is_array()) {
            // At most nine digits, so std::stoull can't overflow. A key such as `x` or `-1` names
            // no element.
            if (key.empty() || key.size() > 9 || key.find_first_not_of("0123456789") != std::string::npos)
                return absent;
            const auto index = std::stoull(key);
            if (index >= node->size()) return absent;
            node = &(*node)[index];
        } else {
            return absent;
        }
    }
    return *node;
}

// The value a snapshot stands for; null when absent. The database stores no empty object or
// list: one written reads as absent, as it does there.
const Json& value_at(const Snapshot& s) {
    static const Json absent = nullptr;
    const Json& value = stored_value_at(s);
    return (value.is_object() || value.is_array()) && value.empty() ? absent : value;
}

// Accepts booleans alone: a number, a text or null fails the rule instead of being converted.
bool truth(const Value& value) {
    const auto& j = value.plain();
    if (!j.is_boolean()) throw RuleFailure{};
    return j.get<bool>();
}

// The reference points into `value`, so with a temporary argument it may be used only within the
// caller's full expression.
const std::string& text_of(const Value& value) {
    const auto& j = value.plain();
    if (!j.is_string()) throw RuleFailure{};
    return j.get_ref<const std::string&>();
}

double number_of(const Value& value) {
    const auto& j = value.plain();
    if (!j.is_number()) throw RuleFailure{};
    return j.get<double>();
}

// A value joined to a text as the service writes it: whole numbers without a fraction.
std::string joined_text(const Json& j) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_null()) return "null";
    if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
    if (j.is_number()) {
        const double n = j.get<double>();
        // The bound keeps the cast within long long: 3.0 becomes 3, while 0.5 and 1e20 are printed
        // through the buffer.
        if (std::floor(n) == n && std::fabs(n) < 1e15) return std::to_string(static_cast<long long>(n));
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.17g", n);
        return buffer;
    }
    throw RuleFailure{};
}

// The service measures texts in UTF-16 units.
double utf16_length(const std::string& text) {
    double units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Continuation bytes (10xxxxxx) add nothing, and a lead byte from 0xF0 starts a four-byte
        // character, which takes a surrogate pair. An ASCII letter, a two-byte letter and an emoji
        // of four bytes give 1 + 1 + 2 = 4.
        if ((c & 0xC0) == 0x80) continue;
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

bool equal(const Value& a, const Value& b) {
    const auto& x = a.plain();
    const auto& y = b.plain();
    // Null is settled before the container check, so `newData.val() != null` works when the value
    // is an object. Comparing two objects fails the rule, for `!=` as well as `==`.
    if (x.is_null() || y.is_null()) return x.is_null() && y.is_null();
    if (x.is_number() && y.is_number()) return x.get<double>() == y.get<double>();
    if (x.is_object() || x.is_array() || y.is_object() || y.is_array()) throw RuleFailure{};
    return x == y;
}

// What a rule can see. The trees and `uid` are references and must outlive the Scope; `path` and
// `variables` are its own, and the walks change them as they descend.
struct Scope {
    const Json& before;
    const Json& after;
    Path path;  // the node the rule belongs to
    std::map<std::string, std::string> variables;
    const std::string& uid;
    double now_ms;
};

// `relative` may hold several keys: `a/b` below {x} gives {x, a, b}, and an empty text leaves the
// path unchanged.
Path child_path(Path path, const std::string& relative) {
    for (auto& part : split_path(relative)) path.push_back(std::move(part));
    return path;
}

Value evaluate(const Expr& e, const Scope& scope);

// The object decides which methods exist: a snapshot has the tree methods, a text the matching
// ones, and other values fail in text_of(). An argument is evaluated when a method asks for it.
Value call(const Expr& e, const Scope& scope) {
    const Value object = evaluate(*e.parts[0], scope);
    const auto argument = [&](std::size_t i) {
        // parts[0] is the object, so argument 0 is parts[1], and a call without arguments has one
        // part.
        if (i + 1 >= e.parts.size()) throw RuleFailure{};
        return evaluate(*e.parts[i + 1], scope);
    };
    const auto& name = e.text;
    if (std::holds_alternative<Snapshot>(object.v)) {
        const auto& s = object.snapshot();
        if (name == "child") return Value{Snapshot{s.root, child_path(s.path, text_of(argument(0)))}};
        if (name == "parent") {
            // The root has no parent, and `end() - 1` would be out of range on an empty path.
            if (s.path.empty()) throw RuleFailure{};
            return Value{Snapshot{s.root, Path(s.path.begin(), s.path.end() - 1)}};
        }
        const Json& value = value_at(s);
        if (name == "val") return Value{value};
        if (name == "exists") return Value{Json(!value.is_null())};
        if (name == "isString") return Value{Json(value.is_string())};
        if (name == "isNumber") return Value{Json(value.is_number())};
        if (name == "isBoolean") return Value{Json(value.is_boolean())};
        if (name == "hasChild")
            return Value{Json(!value_at({s.root, child_path(s.path, text_of(argument(0)))}).is_null())};
        if (name == "hasChildren") {
            if (e.parts.size() == 1) return Value{Json((value.is_object() || value.is_array()) && !value.empty())};
            const auto list = argument(0);
            const auto* keys = std::get_if<std::vector<Json>>(&list.v);
            if (keys == nullptr) throw RuleFailure{};
            for (const auto& key : *keys) {
                if (!key.is_string()) throw RuleFailure{};
                if (value_at({s.root, child_path(s.path, key.get<std::string>())}).is_null())
                    return Value{Json(false)};
            }
            return Value{Json(true)};
        }
        throw RuleFailure{};
    }
    const auto& text = text_of(object);
    if (name == "matches") {
        const auto pattern = argument(0);
        const auto* const* re = std::get_if<const std::regex*>(&pattern.v);
        if (re == nullptr) throw RuleFailure{};
        // Searches instead of matching the whole text, so `/b/` accepts abc; a rule that means the
        // whole text needs `^` and `$`.
        return Value{Json(std::regex_search(text, **re))};
    }
    if (name == "beginsWith") return Value{Json(text.starts_with(text_of(argument(0))))};
    if (name == "endsWith") return Value{Json(text.ends_with(text_of(argument(0))))};
    if (name == "contains") return Value{Json(text.find(text_of(argument(0))) != std::string::npos)};
    throw RuleFailure{};
}

// The left side is evaluated first, and a failure there fails the rule even for `||`: with no
// data, `data.val().length > 3 || true` is false.
Value binary(const Expr& e, const Scope& scope) {
    const auto& op = e.text;
    const Value a = evaluate(*e.parts[0], scope);
    // The right side is evaluated only when the left doesn't decide. `!data.exists() ||
    // data.val().length > 3` holds with no data, because the part that would fail isn't reached.
    if (op == "&&") return Value{Json(truth(a) && truth(evaluate(*e.parts[1], scope)))};
    if (op == "||") return Value{Json(truth(a) || truth(evaluate(*e.parts[1], scope)))};
    const Value b = evaluate(*e.parts[1], scope);
    if (op == "==" || op == "===") return Value{Json(equal(a, b))};
    if (op == "!=" || op == "!==") return Value{Json(!equal(a, b))};
    if (op == "+") {
        const auto& x = a.plain();
        const auto& y = b.plain();
        // One text is enough to join: `'n' + 3` is n3. Without a text both sides must be numbers,
        // so `null + 1` fails.
        if (x.is_string() || y.is_string()) return Value{Json(joined_text(x) + joined_text(y))};
        return Value{Json(number_of(a) + number_of(b))};
    }
    if (op == "<" || op == "<=" || op == ">" || op == ">=") {
        int order = 0;
        const auto& x = a.plain();
        const auto& y = b.plain();
        // Two texts compare byte by byte, so `'10' < '9'` holds. A text against a number fails in
        // number_of().
        if (x.is_string() && y.is_string()) {
            order = x.get_ref<const std::string&>().compare(y.get_ref<const std::string&>());
        } else {
            const double m = number_of(a);
            const double n = number_of(b);
            order = m < n ? -1 : (m > n ? 1 : 0);
        }
        if (op == "<") return Value{Json(order < 0)};
        if (op == "<=") return Value{Json(order <= 0)};
        if (op == ">") return Value{Json(order > 0)};
        return Value{Json(order >= 0)};
    }
    const double m = number_of(a);
    const double n = number_of(b);
    if (op == "-") return Value{Json(m - n)};
    if (op == "*") return Value{Json(m * n)};
    // Only `/` and `%` get this far, and a zero divisor fails the rule. std::fmod keeps the sign
    // of the dividend: `-7 % 3` is -1.
    if (n == 0) throw RuleFailure{};
    if (op == "/") return Value{Json(m / n)};
    return Value{Json(std::fmod(m, n))};
}

Value evaluate(const Expr& e, const Scope& scope) {
    switch (e.kind) {
        case Expr::Kind::Literal: return Value{e.literal};
        case Expr::Kind::Regex: return Value::of_regex(e.regex.get());
        case Expr::Kind::List: {
            std::vector<Json> items;
            for (const auto& part : e.parts) items.push_back(evaluate(*part, scope).plain());
            return Value::of_list(std::move(items));
        }
        case Expr::Kind::Name: {
            const auto& name = e.text;
            // Signed out, `auth` is null, so `auth.uid` fails the rule while `auth != null`
            // evaluates to an ordinary false.
            if (name == "auth")
                return Value{scope.uid.empty() ? Json(nullptr) : Json{{"uid", scope.uid}}};
            if (name == "now") return Value{Json(scope.now_ms)};
            // `root` is the tree before the write, as `data` is. A rule reaches new values
            // elsewhere through `newData` and parent().
            if (name == "root") return Value{Snapshot{&scope.before, {}}};
            if (name == "data") return Value{Snapshot{&scope.before, scope.path}};
            if (name == "newData") return Value{Snapshot{&scope.after, scope.path}};
            if (const auto it = scope.variables.find(name); it != scope.variables.end())
                return Value{Json(it->second)};
            throw RuleFailure{};
        }
        case Expr::Kind::Member: {
            const Value object = evaluate(*e.parts[0], scope);
            // Members are read from plain values, as in `auth.uid` or `data.val().name`. One that
            // is missing fails the rule instead of reading as null.
            const auto& j = object.plain();
            if (e.text == "length" && j.is_string()) return Value{Json(utf16_length(j.get<std::string>()))};
            if (j.is_object() && j.contains(e.text)) return Value{j[e.text]};
            throw RuleFailure{};
        }
        case Expr::Kind::Call: return call(e, scope);
        case Expr::Kind::Unary: {
            const Value operand = evaluate(*e.parts[0], scope);
            if (e.text == "!") return Value{Json(!truth(operand))};
            return Value{Json(-number_of(operand))};
        }
        case Expr::Kind::Binary: return binary(e, scope);
        case Expr::Kind::Ternary:
            // The branch not chosen isn't evaluated, so a failure in it has no effect.
            return truth(evaluate(*e.parts[0], scope)) ? evaluate(*e.parts[1], scope)
                                                       : evaluate(*e.parts[2], scope);
    }
    throw RuleFailure{};
}

// The one place that catches RuleFailure. A failure passes over the operators around it, so with
// no data `!data.val().contains('x')` is false, not true.
bool holds(const ExprPtr& rule, const Scope& scope) {
    try {
        return truth(evaluate(*rule, scope));
    } catch (const RuleFailure&) {
        return false;
    }
}

}  // namespace

// ---- The rules tree -------------------------------------------------------------------------

struct DatabaseRules::Node {
    // Null where the rules give none, which the walks test before calling holds().
    ExprPtr read, write, validate;
    std::map<std::string, std::shared_ptr<const Node>> children;
    std::string wildcard;  // "$name", or empty
    std::shared_ptr<const Node> any;

    // The rule node of `key` below this one, binding a wildcard into `variables`.
    const Node* below(const std::string& key, std::map<std::string, std::string>& variables) const {
        // An exact key wins over the wildcard and binds nothing. A wildcard's binding stays in
        // `variables` until the caller undoes it.
        if (const auto it = children.find(key); it != children.end()) return it->second.get();
        if (!any) return nullptr;
        variables[wildcard] = key;
        return any.get();
    }
};

namespace {

using Node = DatabaseRules::Node;

ExprPtr rule_of(const Json& value, const std::string& where) {
    if (value.is_boolean()) {
        auto e = std::make_shared<Expr>();
        e->literal = value;
        return e;
    }
    if (!value.is_string()) throw std::runtime_error("a rule that is no text at " + where);
    // std::regex_error derives from std::runtime_error, so its handler has to come first. The
    // parser knows just the text, so `where` is added here.
    try {
        return ExprParser(value.get_ref<const std::string&>()).parse();
    } catch (const std::regex_error& e) {
        throw std::runtime_error("a regular expression the rules can't use at " + where);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string(e.what()) + " (" + where + ")");
    }
}

// Builds the node and, by recursion, those below it. `where` grows with each key, as in
// `/users/$uid/.read`, to locate errors.
std::shared_ptr<const Node> node_of(const Json& value, const std::string& where) {
    if (!value.is_object()) throw std::runtime_error("a rules node that is no object at " + where);
    auto node = std::make_shared<Node>();
    for (const auto& [key, child] : value.items()) {
        const auto at = where + "/" + key;
        if (key == ".read") node->read = rule_of(child, at);
        else if (key == ".write") node->write = rule_of(child, at);
        else if (key == ".validate") node->validate = rule_of(child, at);
        else if (key == ".indexOn") continue;
        else if (key.starts_with(".")) throw std::runtime_error("an unknown rule " + at);
        else if (key.starts_with("$")) {
            // Node has one wildcard slot, so a second `$` key would replace the first and its
            // subtree.
            if (node->any) throw std::runtime_error("two wildcards at " + where);
            node->wildcard = key;
            node->any = node_of(child, at);
        } else {
            node->children[key] = node_of(child, at);
        }
    }
    return node;
}

// Whether one rule of the nodes from the root down to `path` grants access (the cascade).
bool granted(const Node* top, const Path& path, ExprPtr Node::*rule, Scope scope) {
    const Node* node = top;
    scope.path.clear();
    for (std::size_t depth = 0;; ++depth) {
        if (node->*rule && holds(node->*rule, scope)) return true;
        if (depth == path.size()) return false;
        node = node->below(path[depth], scope.variables);
        if (node == nullptr) return false;
        // Grows in step with `node`, so `data` in a rule means the node that holds the rule, not
        // the path requested.
        scope.path.push_back(path[depth]);
    }
}

// Every ".validate" of the new value at `scope.path` and below it.
bool valid_below(const Node* node, Scope& scope) {
    const Json& value = value_at({&scope.after, scope.path});
    if (value.is_null()) return true;
    if (node->validate && !holds(node->validate, scope)) return false;
    if (!value.is_object() && !value.is_array()) return true;
    // Array positions become texts such as `0` and `1`, so elements can match rule keys and
    // wildcards like object keys do.
    std::vector<std::string> keys;
    if (value.is_object())
        for (const auto& [key, child] : value.items()) keys.push_back(key);
    else
        for (std::size_t i = 0; i < value.size(); ++i) keys.push_back(std::to_string(i));
    for (const auto& key : keys) {
        // below() may bind a wildcard that the next sibling must not see, so the bindings are put
        // back after each key.
        auto variables = scope.variables;
        const Node* child = node->below(key, scope.variables);
        if (child != nullptr) {
            scope.path.push_back(key);
            const bool ok = valid_below(child, scope);
            scope.path.pop_back();
            if (!ok) return false;
        }
        scope.variables = std::move(variables);
    }
    return true;
}

// The ".validate" rules above `path` (whose new values are not null) and at and below it.
bool valid(const Node* top, const Path& path, Scope scope) {
    const Node* node = top;
    scope.path.clear();
    for (std::size_t depth = 0; depth < path.size(); ++depth) {
        // Above the written path the nodes on the way are checked, not their other children.
        // Writing {rooms, r1, name} tests the root, rooms and r1 here, then name and its subtree
        // in valid_below().
        if (node->validate && !value_at({&scope.after, scope.path}).is_null() &&
            !holds(node->validate, scope))
            return false;
        node = node->below(path[depth], scope.variables);
        // The rules end above the path, so no `.validate` is left to test.
        if (node == nullptr) return true;
        scope.path.push_back(path[depth]);
    }
    return valid_below(node, scope);
}

}  // namespace

DatabaseRules DatabaseRules::parse(const std::string& text) {
    // The arguments ask for no callback, no exceptions and ignored comments. Malformed text then
    // gives a discarded value, which is no object and ends in the error below.
    const auto file = Json::parse(text, nullptr, false, true);
    if (!file.is_object() || !file.contains("rules"))
        throw std::runtime_error("the rules file holds no \"rules\" object");
    DatabaseRules rules;
    rules.top_ = node_of(file["rules"], "");
    return rules;
}

bool DatabaseRules::may_read(const Json& root, const Path& path, const std::string& uid,
                             double now_ms) const {
    // A read changes nothing, so both trees of the Scope are `root` and `newData` equals `data`.
    return granted(top_.get(), path, &Node::read, Scope{root, root, {}, {}, uid, now_ms});
}

bool DatabaseRules::may_write(const Json& before, const Json& after, const std::vector<Path>& paths,
                              const std::string& uid, double now_ms) const {
    // Each path is judged against the complete `after`, so a rule for one path can see through
    // `newData` what another path of the request writes. One refusal rejects the request.
    for (const auto& path : paths) {
        const Scope scope{before, after, {}, {}, uid, now_ms};
        if (!granted(top_.get(), path, &Node::write, scope) || !valid(top_.get(), path, scope))
            return false;
    }
    return true;
}

}  // namespace tovrin::devtool
