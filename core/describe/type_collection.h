// TypeCollection: every named type that the page can see, each registered once under its TypeId.
//
// Registering a type (core/describe/register.h) first stores a placeholder under its id, so
// that a type that refers back to itself, directly or through others, finds the placeholder and
// stops there; then it builds the definition, registering the types it uses, and replaces the
// placeholder. The collection owns its entries. It is built on one thread at start-up and only
// read afterwards; it takes no lock.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/describe/data_type.h"

namespace tovrin {

class TypeCollection {
public:
    // Stores a placeholder for `name` under `id` and returns true; returns false when the id is
    // already present (defined or still being built). `owner` identifies the declaration: two
    // different declarations with the same name are a programming error (checked by assert).
    bool begin_definition(TypeId id, std::string_view name, const void* owner);
    // Replaces the placeholder under `id` with the finished type.
    void finish_definition(TypeId id, NamedType type);

    bool contains(TypeId id) const { return entries_.count(id) != 0; }
    // The finished type, or nullptr when the id is unknown or still a placeholder.
    const NamedType* find(TypeId id) const;
    const NamedType* find(std::string_view name) const;

    std::size_t size() const { return entries_.size(); }
    // The finished types in the order in which they were first registered.
    std::vector<const NamedType*> in_registration_order() const;
    // The finished types ordered by name (byte order).
    std::vector<const NamedType*> sorted_by_name() const;

private:
    struct Entry {
        std::string name;
        const void* owner = nullptr;
        std::optional<NamedType> type;  // empty while a placeholder
    };
    std::map<TypeId, Entry> entries_;
    std::vector<TypeId> order_;
};

}  // namespace tovrin
