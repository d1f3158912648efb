#pragma once

#include "calendar-store/core/variant.h"

namespace kelmo {

// The field ResourceID holds nothing (null) for an event of no resource, the
// identifier itself for one resource, and for several a resource-array blob:
// an 8-bit string of L bytes, Integer 0x200C, Integer L, then the list as a
// tagged value.
inline constexpr int kResourceBlobMarker = 0x200C;

// The stored form of a decoded value: an array of two or more elements becomes
// a blob, a one-element array its element, an empty array Null; anything else
// is stored as it is.
Variant VariantToFieldValue(const Variant& value);

// The decoded form of a stored value: a well-formed blob becomes its list;
// every other value, a damaged blob included, is returned unchanged.
Variant FieldValueToVariant(const Variant& value);

// Identifiers compare by value; Empty is nobody's identifier.
bool SameResourceID(const Variant& a, const Variant& b);
// Whether an event whose decoded ResourceID is own belongs to the resource
// resourceID (or, for an array, to any of its elements).
bool SharesResource(const Variant& own, const Variant& resourceID);

// Empty, Null or an empty 8-bit or wide string: no resource at all.
bool IsAbsentResourceID(const Variant& id);

} // namespace kelmo
