// reads_variant_object<E>: an enumeration that is read not only from its name but also from an
// object whose only member is keyed by the name and holds null ({"replace": null}), the tagged
// form of a variant without data. Writing is unchanged. Specialise it to true beside the
// enumeration's description. A compile-time flag; no state.
#pragma once

namespace tovrin {

template <class E>
inline constexpr bool reads_variant_object = false;

}  // namespace tovrin
