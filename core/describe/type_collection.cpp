/*
 * Keeps named types in a map for lookup by id and a separate id list for registration order; an
 * entry without a type marks a definition still under way, and find and both listings pass over
 * it.
 */
#include "core/describe/type_collection.h"

#include <algorithm>
#include <cassert>

namespace tovrin {

bool TypeCollection::begin_definition(TypeId id, std::string_view name, const void* owner) {
    auto [it, inserted] = entries_.try_emplace(id);
    if (!inserted) {
        // With asserts compiled out, a second owner also gets false and the first definition
        // stays.
        assert(it->second.owner == owner && "two described types share one name");
        return false;
    }
    it->second.name = std::string(name);
    it->second.owner = owner;
    order_.push_back(id);
    return true;
}

void TypeCollection::finish_definition(TypeId id, NamedType type) {
    auto it = entries_.find(id);
    assert(it != entries_.end() && !it->second.type);
    // An unknown id is ignored rather than inserted.
    if (it != entries_.end()) it->second.type = std::move(type);
}

const NamedType* TypeCollection::find(TypeId id) const {
    auto it = entries_.find(id);
    if (it == entries_.end() || !it->second.type) return nullptr;
    // Map nodes stay put when others are inserted, so this pointer remains valid through later
    // registrations.
    return &*it->second.type;
}

const NamedType* TypeCollection::find(std::string_view name) const {
    return find(type_id_for(name));
}

std::vector<const NamedType*> TypeCollection::in_registration_order() const {
    std::vector<const NamedType*> types;
    types.reserve(order_.size());
    for (TypeId id : order_) {
        if (const NamedType* type = find(id)) types.push_back(type);
    }
    return types;
}

std::vector<const NamedType*> TypeCollection::sorted_by_name() const {
    std::vector<const NamedType*> types = in_registration_order();
    std::sort(types.begin(), types.end(),
              [](const NamedType* a, const NamedType* b) { return a->name < b->name; });
    return types;
}

}  // namespace tovrin
